// Folders the product's settings name are taken only inside the product's
// own folder.
#include "suite/modules/privacy/ProductBoundPaths.h"
#include <gtest/gtest.h>

using suite::privacy::IsInsideFolder;

// Checks a table of folder names against one root. Comparing the beginning of the name is not
// enough: a sibling whose name merely starts like the root is refused. Case and a missing final
// backslash do not matter.
TEST(ProductBoundPaths, OnlyFoldersInsideTheProductFolderAreTaken)
{
    const std::wstring root = L"C:\\Program Files\\Kel Veltrix\\";
    struct Case {
        const wchar_t* folder;
        bool taken;
    };
    // Dot segments, forward slashes, device prefixes and stream names are refused outright, even
    // where the path would resolve to a place inside the root, as with "\.\".
    const Case cases[] = {
        {L"C:\\Program Files\\Kel Veltrix\\", true},
        {L"C:\\Program Files\\Kel Veltrix", true},
        {L"c:\\program files\\kel veltrix\\Suite\\", true},
        {L"C:\\Program Files\\Kel Veltrix\\..\\..\\Windows\\", false},
        {L"C:\\Program Files\\Kel Veltrix\\.\\", false},
        {L"C:\\Program Files\\Kel Veltrix Other\\", false},
        {L"C:\\Program Files\\", false},
        {L"C:\\Windows\\", false},
        {L"D:\\Program Files\\Kel Veltrix\\", false},
        {L"\\\\server\\share\\Kel Veltrix\\", false},
        {L"\\\\?\\C:\\Program Files\\Kel Veltrix\\", false},
        {L"C:\\Program Files\\Kel Veltrix\\x:stream", false},
        {L"C:/Program Files/Kel Veltrix/", false},
        {L"Kel Veltrix\\", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInsideFolder(c.folder, root), c.taken) << testing::PrintToString(std::wstring(c.folder));
}
