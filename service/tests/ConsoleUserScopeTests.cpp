// What the service may act on for the console user: the machine's keys, the
// user's own hive, profile and recycle bin folder; never another user's.
#include "service/ConsoleUserScope.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Cuts each wide character to one char, so the failure label reads right only for ASCII text, as
// in all the rows here. The text must not be null, since wcslen reads it at once.
std::string Narrow(LPCWSTR text) { return std::string(text, text + wcslen(text)); }

// The SIDs in the rows are chosen against this one: the one ending in 1001 differs in its last
// digit, while the one ending in 10000 begins with the whole of it, so a bare prefix compare would
// take it for the user's own.
const LPCWSTR kSid = L"S-1-5-21-7-7-7-1000";

CConsoleUserScope ScopeOfTwoUsers()
{
    ProfileFolders folders;
    folders.own = L"C:\\users\\me";
    folders.root = L"C:\\users";
    folders.shared = {L"C:\\users\\Public"};
    folders.others = {L"C:\\users\\other", L"D:\\profiles\\third"};
    return CConsoleUserScope(kSid, folders);
}

} // namespace

TEST(ConsoleUserScope, AnotherUsersKeysAndFilesAreOutside)
{
    const CConsoleUserScope scope = ScopeOfTwoUsers();
    struct Case {
        LPCWSTR entry;
        bool others;
    } cases[] = {
        {L"HKEY_USERS\\S-1-5-21-7-7-7-1001\\Software\\Gone", true},
        {L"hkey_users\\s-1-5-21-7-7-7-1001\\Software", true},
        {L"HKU\\S-1-5-21-7-7-7-1001\\Software", true},
        {L"HKEY_USERS\\S-1-5-21-7-7-7-1001_Classes\\CLSID", true},
        {L"HKEY_USERS\\.DEFAULT\\Software\\Gone", true},
        {L"HKEY_USERS\\S-1-5-21-7-7-7-10000\\Software", true},
        {L"HKEY_USERS", true},
        {L"HKEY_USERS\\", true},
        {L"HKEY_USERS\\S-1-5-21-7-7-7-1000\\Software\\Gone", false},
        {L"HKEY_USERS\\s-1-5-21-7-7-7-1000_classes\\CLSID", false},
        {L"HKEY_CURRENT_USER\\Software\\Gone", false},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone", false},
        {L"HKEY_CLASSES_ROOT\\.gone", false},
        {L"C:\\users\\other\\AppData\\Local\\Temp\\a.tmp", true},
        {L"c:\\USERS\\OTHER", true},
        {L"D:\\profiles\\third\\Desktop\\gone.lnk", true},
        {L"D:\\profiles", true},
        {L"C:\\users\\never-listed\\a.tmp", true},
        {L"C:\\users", true},
        {L"C:\\", true},
        {L"C:\\$Recycle.Bin\\S-1-5-21-7-7-7-1001\\$R1.txt", true},
        {L"E:\\RECYCLER\\S-1-5-21-7-7-7-1001\\Dc1.txt", true},
        {L"C:\\$Recycle.Bin\\S-1-5-21-7-7-7-1000\\$R1.txt", false},
        {L"C:\\users\\me\\AppData\\Local\\Temp\\a.tmp", false},
        {L"C:\\users\\me", false},
        {L"C:\\users\\Public\\Desktop\\gone.lnk", false},
        {L"C:\\users\\meX\\a.tmp", true},
        {L"C:\\windows\\Temp\\a.tmp", false},
        {L"C:\\Program Files\\Gone\\gone.exe", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.others, scope.IsOtherUsersEntry(c.entry)) << Narrow(c.entry);
}

TEST(ConsoleUserScope, OwnProfileIsTheUsersFolderOnly)
{
    const CConsoleUserScope scope = ScopeOfTwoUsers();
    struct Case {
        LPCWSTR path;
        bool own;
    } cases[] = {
        {L"C:\\users\\me\\AppData\\Local\\Temp\\a.tmp", true},
        {L"C:\\Users\\ME\\AppData", true},
        {L"C:\\users\\meX\\a.tmp", false},
        {L"C:\\users\\Public\\a.tmp", false},
        {L"C:\\windows\\Temp\\a.tmp", false},
        {L"C:\\users\\me\\..\\other\\a.tmp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.own, scope.IsInOwnProfile(c.path)) << Narrow(c.path);
}
