// CPathExpander: the test entry and the chain that derives candidates from a
// text (command lines, prefixes, the extraction rules, token expansion).
#include "engine/pathexpander/PathExpander.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"
#include <cwctype>

namespace {

bool BeginsWith(const CString& text, LPCWSTR start)
{
    return text.str().rfind(start, 0) == 0;
}

bool EndsWith(const CString& text, LPCWSTR end)
{
    const size_t length = wcslen(end);
    return text.str().size() >= length && text.str().compare(text.str().size() - length, length, end) == 0;
}

bool Contains(const CString& text, LPCWSTR part)
{
    return text.Find(part) >= 0;
}

// The text cut at the first blank at or after position from.
CString CutAtBlankAfter(const CString& text, int from)
{
    const int blank = text.Find(L' ', from);
    return blank >= 0 ? text.Left(blank) : text;
}

// The characters after the opening quote, up to the first of stops.
CString QuotedPart(const CString& text, LPCWSTR stops)
{
    return text.Mid(1).SpanExcluding(stops);
}

// Whether the text begins with name + " " or with folder + "\" + name + " ",
// for name and name + ".exe", the folder's form also in quotes.
bool IsCommandOf(const CString& text, const CString& systemFolder, LPCWSTR name)
{
    const CString plain = CString(name) + L" ", exe = CString(name) + L".exe ";
    return BeginsWith(text, plain) || BeginsWith(text, exe) || BeginsWith(text, systemFolder + L"\\" + plain) ||
           BeginsWith(text, systemFolder + L"\\" + exe) ||
           BeginsWith(text, L"\"" + systemFolder + L"\\" + CString(name) + L".exe\" ");
}

// The first argument of a command line (its blank already cut off the
// program): the text inside its quotes, else up to the first comma.
CString FirstArgument(const CString& arguments)
{
    CString rest(arguments);
    rest.Trim();
    if (BeginsWith(rest, L"\"")) {
        const int close = rest.Find(L'"', 1);
        return close > 0 ? rest.Mid(1, close - 1) : rest.Mid(1);
    }
    return rest.SpanExcluding(L",");
}

// Whether the part of a ':'-separated list ends in a drive letter that the
// separator took off its path ("@c", "\"c"): a letter alone or after a mark.
bool EndsInDriveLetter(const CString& part)
{
    const int length = part.GetLength();
    if (length == 0 || !std::iswalpha(part[length - 1]))
        return false;
    return length == 1 || !(std::iswalpha(part[length - 2]) || std::iswdigit(part[length - 2]));
}

// Texts with one of these are never paths to test.
const wchar_t* const kNeverPaths[] = {
    L"hkey_local_machine", L"hkey_current_user", L"hkey_users", L",hkcu,", L"hkcu\\", L"\\device\\",
    L"ide\\disk", L"ide\\cdrom", L"usbstor\\disk", L"..\\", L"file://", L"http://", L"\\\\?\\", L"\\*",
    L"\\r\\n",
};

// The separators of lists of paths, in the order they are tried.
const wchar_t kSeparators[] = {L';', L',', L':', L'^', L'|', L'=', L'"'};

constexpr int kRuleCount = 12;

// The suffixes the shell puts after a program's path in the names of its
// cache values (MuiCache: "c:\app\app.exe.FriendlyAppName").
const wchar_t* const kShellCacheSuffixes[] = {L".friendlyappname", L".applicationcompany"};

// The path inside the quotes of a text that begins with a quoted path (what
// follows the closing quote are arguments); otherwise the text itself.
CString QuotedPathOrText(const CString& text)
{
    CString trimmed(text);
    trimmed.Trim();
    const int close = trimmed.Find(L'"', 1);
    return BeginsWith(trimmed, L"\"") && close > 1 ? trimmed.Mid(1, close - 1) : text;
}

} // namespace

BYTE CPathExpander::_CheckPath(const CString& original)
{
    CString text(original);
    text.MakeLower();
    for (LPCWSTR suffix : kShellCacheSuffixes)
        if (EndsWith(text, suffix))
            text = text.Left(text.GetLength() - int(wcslen(suffix)));
    if (_IsPathToSkip(text) || _CheckForExistance(text))
        return 1;
    // A rundll32 command names its program, the library, alone: its other
    // parts (rundll32 itself, the entry point) are no list of paths.
    CString command(text);
    if (IsCommandOf(_ExpandProgramToken(command.Trim()), m_strSystem, L"rundll32"))
        return 0;
    const CString listed = QuotedPathOrText(text);
    for (wchar_t separator : kSeparators)
        if (listed.Find(separator) >= 0 && _CheckSeparatedParts(listed, separator))
            return 1;
    return 0;
}

bool CPathExpander::_IsPathToSkip(const CString& original)
{
    for (INT_PTR i = 0; i < m_arrIgnorePaths.GetSize(); ++i)
        if (m_bStopFlag || Contains(original, m_arrIgnorePaths[i]))
            return true;
    CString text(original);
    text.Remove(L'"');
    text.Trim();
    if (BeginsWith(text, L"%") && text.Mid(1).SpanIncluding(L"0123456789").GetLength() == text.GetLength() - 1)
        return true;
    for (LPCWSTR part : kNeverPaths)
        if (Contains(text, part))
            return true;
    return BeginsWith(text, L"<") || BeginsWith(text, L">") || BeginsWith(text, L"\\\\");
}

BYTE CPathExpander::_CheckSeparatedParts(const CString& text, wchar_t separator)
{
    if (m_bStopFlag)
        return 1;
    CStringArray parts;
    int start = 0;
    const wchar_t separators[] = {separator, 0};
    for (CString part = text.Tokenize(separators, start); start >= 0; part = text.Tokenize(separators, start))
        if (!part.IsEmpty())
            parts.Add(part);
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        CString part = parts[i];
        // "c:\a.exe:d:\b.exe" and "@c:\a.dll,-1" keep their drive letters.
        if (separator == L':' && EndsInDriveLetter(part) && i + 1 < parts.GetSize() &&
            (part.GetLength() == 1 || BeginsWith(parts[i + 1], L"\\")))
            part += L":" + parts[++i];
        if (_CheckForExistance(part))
            return 1;
    }
    return 0;
}

BYTE CPathExpander::_CheckForExistance(const CString& original)
{
    return EngineGuarded({L"CPathExpander::_CheckForExistance : ", original}, BYTE(1), [&]() -> BYTE {
        if (m_bStopFlag)
            return 1;
        CString text(original);
        text.Trim().MakeLower();
        text = _ExtractFromCommandLine(text);
        if (_CheckPathOnDrive(text, m_bFontMode != 0))
            return 1;
        const CString expanded = _ExpandPath(text);
        if (expanded != text && _CheckPathOnDrive(expanded, false))
            return 1;
        _ApplyPrefixRule(text);
        CString candidate;
        for (int rule = 0; rule < kRuleCount; ++rule)
            if (_ExtractByRule(rule, text, candidate) && _CheckPathOnDrive(candidate, true))
                return 1;
        return 0;
    });
}

CString CPathExpander::_ExpandProgramToken(const CString& text) const
{
    const bool quoted = BeginsWith(text, L"\"");
    const CString program = quoted ? text.Mid(1) : text;
    const std::pair<const CString*, const CString*> tokens[] = {
        {&CSTR_TOKEN_SYSTEMROOT, &m_strWindows},
        {&CSTR_TOKEN_WINDIR, &m_strWindows},
    };
    for (const auto& [token, folder] : tokens)
        if (BeginsWith(program, *token))
            return (quoted ? L"\"" : L"") + *folder + program.Mid(token->GetLength());
    return text;
}

CString CPathExpander::_ExtractFromCommandLine(const CString& text)
{
    // "%systemroot%\system32\rundll32.exe ...", the form Windows writes, is
    // the same command as the one with the folder written out.
    const CString command = _ExpandProgramToken(text);
    const bool rundll = IsCommandOf(command, m_strSystem, L"rundll32");
    if (rundll || IsCommandOf(command, m_strSystem, L"regsvr32")) {
        m_bPathRecognised = 1;
        CString rest = command.Mid(command.Find(L' ', command.Find(L".exe\"") + 1));
        if (rundll) {
            rest = FirstArgument(rest);
            // A library named without an extension is a ".dll".
            if (rest.Mid(rest.ReverseFind(L'\\') + 1).Find(L'.') < 0)
                rest += L".dll";
        } else {
            rest.Replace(L"/u", L"");
            rest.Replace(L"/s", L"");
        }
        return _ExpandPath(rest.Trim());
    }
    const int exe = text.Find(L".exe"), rundllAt = text.Find(L"rundll32");
    if (exe >= 0 && rundllAt >= 0 && exe < rundllAt)
        return text.Left(exe + 4);
    return text;
}

void CPathExpander::_ApplyPrefixRule(CString& text)
{
    const bool res = BeginsWith(text, L"res://"), file = BeginsWith(text, L"file://");
    const bool driveMark = text.Find(L"?\\") == 1, device = BeginsWith(text, L"\\??\\");
    if (text.Find(L'.') <= 0 || !(res || file || driveMark || device))
        return;
    if (res)
        text.Replace(L"res://", L"");
    if (file)
        text.Replace(L"file://", L"");
    if (driveMark)
        text.SetAt(1, L':');
    if (device)
        text.Replace(L"\\??\\", L"");
    m_bPathRecognised = 1;
}

bool CPathExpander::_ExtractByRule(int rule, const CString& text, CString& candidate)
{
    const int dot = text.Find(L'.'), comma = text.Find(L','), slash = text.Find(L'/');
    const int dash = text.Find(L'-'), quote = text.Find(L'"', 1);
    bool expand = true;
    switch (rule) {
    case 0:  // quoted path
        if (text.Find(L'\\') <= 0 || !BeginsWith(text, L"\"") || quote < 0)
            return false;
        m_bPathRecognised = 1;
        candidate = QuotedPart(text, L"\",");
        if (candidate.IsEmpty())
            return false;
        break;
    case 1:  // resource reference
        if (dot <= 0 || !(BeginsWith(text, L"@") || BeginsWith(text, L"#")))
            return false;
        m_bPathRecognised = 1;
        candidate = text;
        candidate.Remove(L'"');
        candidate = candidate.Mid(1).SpanExcluding(L",");
        break;
    case 2:  // dot before comma
        if (dot <= 0 || comma <= dot)
            return false;
        candidate = text.Left(comma);
        break;
    case 3:  // switch
        if (slash < 0)
            return false;
        if (dot > 0 && dot < slash) {
            candidate = text.Left(slash);
        } else {
            candidate = _ExpandPath(text.Left(slash)).Trim() + L".exe";
            expand = false;
        }
        break;
    case 4:  // dot before last backslash
        if (dot <= 0 || text.ReverseFind(L'\\') <= dot)
            return false;
        candidate = text.Left(text.ReverseFind(L'\\'));
        break;
    case 5:  // dot then blank
        if (dot <= 0)
            return false;
        candidate = CutAtBlankAfter(text, dot);
        break;
    case 6:  // application-data token
        if (dot <= 0 || !BeginsWith(text, L"%1a%\\"))
            return false;
        m_bPathRecognised = 1;
        candidate = text;
        candidate.Replace(L"%1a%", m_strAppData);
        break;
    case 7: {  // bracket
        const int open = text.Find(L'['), close = text.Find(L']');
        if (dot <= 0 || open <= dot || close <= open)
            return false;
        m_bPathRecognised = 1;
        candidate = text.Left(open);
        break;
    }
    case 8:  // percent command
        if (dot >= 0 || !BeginsWith(text, L"%") || dash <= 0)
            return false;
        if (_HasSubfolder(_ExpandPath(text))) {
            candidate = text;
        } else {
            m_bPathRecognised = 1;
            candidate = text.Left(dash).Trim() + L".exe";
        }
        break;
    case 9:  // quoted command
        if (dot >= 0 || dash <= 0 || !BeginsWith(text, L"\"") || quote < 0)
            return false;
        m_bPathRecognised = 1;
        candidate = QuotedPart(text, L"\"").Trim() + L".exe";
        break;
    case 10: {  // switch with braces
        const int open = text.Find(L'{'), close = text.Find(L'}');
        if (dot >= 0 || slash < 0 || open <= slash || close <= open)
            return false;
        m_bPathRecognised = 1;
        candidate = text.Left(slash).Trim() + L".exe";
        break;
    }
    case 11: {  // last dot then blank
        const int lastDot = text.ReverseFind(L'.');
        if (lastDot <= 0)
            return false;
        candidate = CutAtBlankAfter(text, lastDot);
        break;
    }
    default:
        return false;
    }
    if (expand)
        candidate = _ExpandPath(candidate);
    return true;
}

CString CPathExpander::_ExpandPath(const CString& text)
{
    return EngineGuarded({L"CPathExpander::_ExpandPath : ", text}, CString(), [&] {
        const std::pair<const CString*, const CString*> tokens[] = {
            {&CSTR_TOKEN_COMMONPROGRAMFILES, &m_strCommonFiles},
            {&CSTR_TOKEN_PROGRAMFILES, &m_strProgramFiles},
            {&CSTR_TOKEN_USERPROFILE, &m_strProfile},
            {&CSTR_TOKEN_USERAPPDATA, &m_strAppData},
            {&CSTR_TOKEN_LOCALAPPDATA, &m_strLocalAppData},
            {&CSTR_TOKEN_RESOURCEDIR, &m_strResources},
            {&CSTR_TOKEN_WINDIR, &m_strWindows},
            {&CSTR_TOKEN_SYSTEMROOT, &m_strWindows},
            {&CSTR_TOKEN_SYSTEMDRIVE, &m_strSystemDrive},
            {&CSTR_TOKEN_WEBDIR, &m_strWeb},
            {&CSTR_TOKEN_TEMP, &m_strTemporary},
            {&CSTR_TOKEN_PROGRAMFILES_X86, &m_strProgramFilesX86},
            {&CSTR_TOKEN_SYSWOW64, &m_strSysWow64},
            {&CSTR_TOKEN_COMMONPROGRAMFILES_X86, &m_strCommonFilesX86},
            {&CSTR_TOKEN_PROGRAMW6432, &m_strProgramFiles},
            {&CSTR_TOKEN_COMMONPROGRAMW6432, &m_strCommonFiles},
            {&CSTR_TOKEN_ALLUSERSPROFILE, &m_strAllUsers},
        };
        CString result(text);
        for (const auto& [token, folder] : tokens) {
            if (Contains(result, *token)) {
                result.Replace(*token, *folder);
                m_bPathRecognised = 1;
                break;
            }
        }
        if (!result.IsEmpty() && m_objAnswers.SearchPath(result, result))
            m_bPathRecognised = 1;
        return result.Trim();
    });
}
