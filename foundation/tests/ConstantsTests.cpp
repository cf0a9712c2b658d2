#include "foundation/Constants.h"
#include <gtest/gtest.h>

TEST(SharedConstants, KeepTheirExactTexts)
{
    struct Case {
        const CString& constant;
        LPCWSTR text;
    } cases[] = {
        {CSTR_IGNORE_FILE_STARTUP, L"IgnoreData\\RC0.DB"},
        {CSTR_IGNORE_FILE_SHORTCUT, L"IgnoreData\\RC14.DB"},
        {CSTR_IGNORE_FILE_TEMP_FILE, L"IgnoreData\\RC15.DB"},
        {CSTR_IGNORE_FILE_COOKIE, L"IgnoreData\\RC17.DB"},
        {CSTR_IGNORE_FILE_URL_HISTORY, L"IgnoreData\\RC18.DB"},
        {CSTR_CATEGORY_SOUND_EVENTS, L"Sound & App Events"},
        {CSTR_CATEGORY_APPLICATION_LOG, L"Windows Application Log"},
        {CSTR_TITLE_UPDATER, L"Freshline - Kel Veltrix"},
        {CSTR_MSG_SELECT_ENTRY, L"\n\n\nPlease select an entry"},
        {CSTR_MRU_KEY_0, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU"},
        {CSTR_MRU_KEY_30, L"Software\\Microsoft\\MSDN\\9.0\\ProjectMRUList"},
        {CSTR_PROGRAM_LOG_FILE, L"Log\\VeltrixLog.Log"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, c.constant);
}

TEST(SharedConstants, UpdateAddressesAreBuiltFromTheBaseAddress)
{
    ASSERT_EQ(L'/', CSTR_UPDATE_SERVER_URL.Right(1)[0]);
    EXPECT_EQ(CSTR_UPDATE_SERVER_URL + L"/VTRFreshlinex64/", CSTR_UPDATE_FOLDER_URL);
    EXPECT_NE(-1, CSTR_UPDATE_FOLDER_URL.Find(L"//VTRFreshlinex64/")) << "two slashes in a row, used unchanged";
    EXPECT_EQ(CSTR_UPDATE_SERVER_URL + L"VTRFreshlineX64/", CSTR_UPDATE_FOLDER_X64_URL);
    EXPECT_EQ(CSTR_UPDATE_FOLDER_URL + L"ServerVersion.txt", CSTR_SERVER_VERSION_URL);
}

TEST(SharedConstants, TheTwoBackupTextsAreSeparateConstants)
{
    EXPECT_EQ(CSTR_PAGE_BACKUP, CSTR_BACKUP_FOLDER);
    EXPECT_NE(&CSTR_PAGE_BACKUP, &CSTR_BACKUP_FOLDER);
}
