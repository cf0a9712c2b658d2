// CConsoleUserScope: what the service may act on for the console session's
// user: the machine's keys, that user's own hive and files. Keys of any other
// user's hive under HKEY_USERS, files inside another user's profile folder
// or recycle bin folder are outside it, whatever a scan of a category finds.
#pragma once
#include "classlib/String.h"
#include <vector>

// The folders of the profile list, long form, without a final backslash.
struct ProfileFolders {
    CString own;                  // the console user's profile
    CString root;                 // the folder of the profiles
    std::vector<CString> shared;  // the profiles every user shares
    std::vector<CString> others;  // every other user's profile
};

class CConsoleUserScope {
public:
    CConsoleUserScope() = default;
    CConsoleUserScope(const CString& sid, const ProfileFolders& folders) : m_sid(sid), m_folders(folders) {}

    // Reads the console user's SID and, when that changed or they are older
    // than kProfilesLifetimeMs, the profile folders of the profile list;
    // false when nobody is logged on at the console.
    bool Load();
    static constexpr ULONGLONG kProfilesLifetimeMs = 2000;

    const CString& Sid() const { return m_sid; }
    // The console user's profile folder, long form, without a final
    // backslash; empty when the profile list does not name it.
    const CString& ProfileFolder() const { return m_folders.own; }

    // Whether the entry (a registry key with its root's name, or a file
    // path) belongs to another user: a key of another hive under HKEY_USERS
    // (the ".DEFAULT" hive and any not loaded for the console user
    // included), a file inside another profile of the profile list, inside
    // the profiles folder but outside the console user's and the shared
    // profiles, or in another SID's recycle bin folder.
    bool IsOtherUsersEntry(const CString& entry) const;
    // Whether the file path lies inside the console user's profile folder.
    bool IsInOwnProfile(const CString& path) const;

private:
    bool IsOtherUsersKey(const CString& key) const;
    bool IsOtherUsersFile(const CString& path) const;

    void LoadProfileFolders();

    CString m_sid;
    ProfileFolders m_folders;
    ULONGLONG m_foldersReadAt = 0;
};
