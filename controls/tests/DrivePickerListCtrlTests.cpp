// The drive picker lists the drives of the types its flags name, in letter
// order, with check boxes, the shell's names and the system image list; a
// second InitList rebuilds it. The drives are this prefix's own (a prefix
// with drives of more types: tests/DrivePicker.sh).
#include "testsupport/windows/WindowTestSupport.h"
#include "controls/DrivePickerListCtrl.h"
#include <gtest/gtest.h>
#include <shellapi.h>

namespace {

// The letters of the present drives whose type bits are in flags.
CString DrivesOfTypes(UINT flags)
{
    CString letters;
    DWORD present = ::GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        WCHAR root[] = {(WCHAR)(L'A' + letter), L':', L'\\', 0};
        if ((present & (1u << letter)) && (CDrivePickerListCtrl::TypeBit(::GetDriveTypeW(root)) & flags))
            letters += root[0];
    }
    return letters;
}

CString ListedLetters(CDrivePickerListCtrl& list)
{
    CString letters;
    for (int row = 0; row < list.GetItemCount(); ++row)
        letters += (WCHAR)list.GetItemData(row);
    return letters;
}

int ColumnCount(CDrivePickerListCtrl& list)
{
    return list.GetHeaderCtrl() ? list.GetHeaderCtrl()->GetItemCount() : -1;
}

class DrivePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowtests::CreateHost(m_host, CRect(0, 0, 300, 200), L"Drive picker"));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SORTASCENDING | LVS_SHOWSELALWAYS,
                                  CRect(0, 0, 280, 180), &m_host, 100));
    }
    CWnd m_host;
    CDrivePickerListCtrl m_list;
};

TEST(DrivePickerTypes, EachTypeHasItsBitAndTheOthersNone)
{
    struct Case {
        UINT type, bit;
    } cases[] = {{DRIVE_FIXED, 0x01},  {DRIVE_CDROM, 0x02},  {DRIVE_REMOVABLE, 0x04}, {DRIVE_REMOTE, 0x08},
                 {DRIVE_RAMDISK, 0x10}, {DRIVE_UNKNOWN, 0},   {DRIVE_NO_ROOT_DIR, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.bit, CDrivePickerListCtrl::TypeBit(c.type)) << c.type;
}

TEST_F(DrivePickerTest, ListsTheDrivesOfTheFlagsTypesWithTheShellsNamesAndIcons)
{
    const UINT flags = DRIVEPICKER_FIXED | DRIVEPICKER_REMOVABLE | DRIVEPICKER_REMOTE | DRIVEPICKER_RAMDISK;
    m_list.InitList(16, flags);
    CString expected = DrivesOfTypes(flags);
    ASSERT_FALSE(expected.IsEmpty()) << "no fixed drive in this prefix";
    EXPECT_EQ(expected, ListedLetters(m_list));

    // Wine's list view keeps a later LVS_SHAREIMAGELISTS out of its style; that
    // the shared list outlives the control is tested below.
    DWORD style = m_list.GetStyle() & ~LVS_SHAREIMAGELISTS;
    EXPECT_EQ((DWORD)(LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER), style & 0x443F);
    EXPECT_EQ(0u, style & (LVS_SORTASCENDING | LVS_SHOWSELALWAYS));
    EXPECT_TRUE(m_list.GetExtendedStyle() & LVS_EX_CHECKBOXES);
    EXPECT_EQ(1, ColumnCount(m_list));

    SHFILEINFOW small{};
    auto systemSmall = (HIMAGELIST)::SHGetFileInfoW(L"x.exe", FILE_ATTRIBUTE_NORMAL, &small, sizeof(small),
                                                    SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    EXPECT_EQ(systemSmall, m_list.GetImageList(LVSIL_SMALL)->m_hImageList);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        WCHAR root[] = {(WCHAR)m_list.GetItemData(row), L':', L'\\', 0};
        SHFILEINFOW drive{};
        ::SHGetFileInfoW(root, 0, &drive, sizeof(drive), SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_SMALLICON);
        EXPECT_EQ(CString(drive.szDisplayName), m_list.GetItemText(row, 0)) << root;
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        m_list.GetItem(&item);
        EXPECT_EQ(drive.iIcon, item.iImage) << root;
        // The owner ticks and reads the rows with the check-box state.
        EXPECT_FALSE(m_list.GetCheck(row));
        m_list.SetCheck(row, TRUE);
        EXPECT_TRUE(m_list.GetCheck(row));
    }
    EXPECT_GE(m_list.GetColumnWidth(0), 20);
}

TEST_F(DrivePickerTest, ASecondInitListRebuildsTheListAndKeepsTheSharedImageList)
{
    m_list.InitList(16, DRIVEPICKER_FIXED);
    CString first = ListedLetters(m_list);
    HIMAGELIST smallList = m_list.GetImageList(LVSIL_SMALL)->m_hImageList;
    m_list.InitList(32, DRIVEPICKER_FIXED);
    EXPECT_EQ(first, ListedLetters(m_list));
    EXPECT_EQ(1, ColumnCount(m_list));
    HIMAGELIST largeList = m_list.GetImageList(LVSIL_SMALL)->m_hImageList;
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(largeList, &cx, &cy));
    EXPECT_EQ(::GetSystemMetrics(SM_CXICON), cx);
    // Neither system list was destroyed, nor is it with the control.
    m_list.InitList(16, 0);
    EXPECT_EQ(0, m_list.GetItemCount());
    m_list.DestroyWindow();
    {
        CDrivePickerListCtrl other;
        ASSERT_TRUE(other.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 100, 100), &m_host, 101));
        other.InitList(16, DRIVEPICKER_FIXED);
    }
    EXPECT_GT(ImageList_GetImageCount(smallList), 0);
    EXPECT_GT(ImageList_GetImageCount(largeList), 0);
}

} // namespace
