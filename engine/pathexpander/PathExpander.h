// CPathExpander: tells whether a text found in the registry names a file or
// folder that exists. Such texts are command lines, resource references,
// quoted paths with arguments, texts with folder tokens ("%programfiles%"),
// lists of paths, or bare file names; the expander derives candidates from the
// text by a fixed chain of rules and answers present (1) when one of them
// exists, missing (0) otherwise. A doubtful path counts as present: a fault or
// an unreadable disk never makes a finding.
//
// The scan driver owns one expander and shares it with every category list of
// its scans; it is used by one thread at a time. Only the stop flag is written
// from another thread (the Stop button); while it is set every test answers
// present at once.
//
// Source files: PathExpander.cpp (construction, folders, ignore paths),
// PathExpanderChain.cpp (the test entry and the chain of rules),
// PathExpanderDisk.cpp (the tests of one candidate against the disk),
// PathExpanderAnswers.h/.cpp (the looks at the disk, remembered in a scope),
// FolderListings.h/.cpp (paths answered from one listing per folder).
#pragma once
#include "classlib/Collections.h"
#include "engine/pathexpander/PathExpanderAnswers.h"
#include <atomic>

class CPathExpander {
public:
    // The ignore paths come from IgnorePath.ini in the install folder: the
    // one named by AppFolder, or the one given (an empty text: none).
    explicit CPathExpander(LPCWSTR installFolder = nullptr);
    CPathExpander(const CPathExpander&) = delete;
    CPathExpander& operator=(const CPathExpander&) = delete;

    // Present (1) or missing (0). CheckFilePath asks for a file (an existing
    // folder is not enough by itself), CheckPath for a file or a folder.
    BYTE CheckFilePath(LPCWSTR text);
    BYTE CheckPath(LPCWSTR text);
    // Whether the last test saw the text as a path at all (a token, a drive,
    // a command line, a prefix ...); meaningful only right after a test.
    BYTE WasPathRecognised() const { return m_bPathRecognised; }

    // The folder tokens replaced by their folders (the first token found, every
    // occurrence), then the result looked up as the run-time library's
    // environment search does (as written, then the folders of PATH), trimmed.
    // The token part must be lower case.
    CString _ExpandPath(const CString& text);

    // The folders, lower case.
    const CString& GetWindowsFolder() const { return m_strWindows; }
    const CString& GetStartMenuFolder() const { return m_strStartMenu; }
    const CString& GetCommonStartMenuFolder() const { return m_strCommonStartMenu; }

    // Set by the font category for its scan: bare names are then looked up in
    // the Windows fonts folder.
    BYTE m_bFontMode = 0;
    // A copy of the scan driver's stop flag, written from the stopping thread.
    std::atomic<BYTE> m_bStopFlag{0};
    // While a scope is open the disk is taken as unchanged: a question asked
    // again about the same path, and a test of the same text in the same
    // modes, gets the answer of the first time. A category list keeps one
    // open for its life (WormList.cpp). Scopes nest; opening one forgets
    // every answer, and so does closing the last one.
    void OpenAnswerScope() { m_objAnswers.OpenScope(); }
    void CloseAnswerScope() { m_objAnswers.CloseScope(); }

    // Results of bare names looked up elsewhere; nothing is looked up
    // elsewhere, so it stays empty. The scan driver empties it per scan.
    CMapStringToString m_objBareNameCache;

private:
    // A test answered from the scope's answers when it was made before.
    BYTE _CheckRemembered(const CString& text);
    // The chain (PathExpanderChain.cpp).
    BYTE _CheckPath(const CString& text);
    bool _IsPathToSkip(const CString& text);
    BYTE _CheckSeparatedParts(const CString& text, wchar_t separator);
    BYTE _CheckForExistance(const CString& text);
    CString _ExtractFromCommandLine(const CString& text);
    // The text with a Windows folder token that begins its program (quoted or
    // not) replaced by the folder; otherwise the text.
    CString _ExpandProgramToken(const CString& text) const;
    void _ApplyPrefixRule(CString& text);
    // Extraction rule number rule (0 to 11): false when it does not apply,
    // otherwise the candidate to test.
    bool _ExtractByRule(int rule, const CString& text, CString& candidate);

    // One candidate against the disk (PathExpanderDisk.cpp).
    BYTE _CheckPathOnDrive(const CString& path, bool searchElsewhere);
    bool _SwapWow64Folder(CString& path) const;
    BYTE _CheckOnDrive(const CString& path, bool searchElsewhere);
    BYTE _DecideOnDrive(CString& path, bool searchElsewhere);
    bool _IsOnFixedDrive(const CString& path);
    bool _CheckInOtherPaths(CString& path);
    bool _ProbeLibrary(const CString& path) const;
    BYTE _VerifyParentFolderRights(const CString& path);
    bool _HasSubfolder(const CString& folder) const;

    // Construction (PathExpander.cpp).
    static CString _GetSpecialFolder(int csidl);
    void _LoadFolders();
    void _LoadFixedDrives();
    void _LoadIgnorePathList(LPCWSTR installFolder);

    BYTE m_bFileMode = 0;
    BYTE m_bPathRecognised = 0;
    mutable CPathAnswers m_objAnswers;
    CStringArray m_arrFixedDrives;     // "C:\" and the like, upper case
    CStringArray m_arrIgnorePaths;     // lower case, none shorter than a path root

    CString m_strProgramFiles, m_strProgramFilesX86;
    CString m_strCommonFiles, m_strCommonFilesX86;
    CString m_strWindows, m_strSystem, m_strSysWow64;
    CString m_strAppData, m_strLocalAppData, m_strResources;
    CString m_strSystemDrive;
    CString m_strStartMenu, m_strCommonStartMenu;
    CString m_strInternetCache, m_strTemporary, m_strWeb;
    CString m_strProfile, m_strAllUsers;
};
