/*
 * Fills a report list with one checkable row per drive that Windows reports and whose type the
 * flags name. InitList sets styles and column, borrows the shell's image list, then walks the
 * letters and filters them through TypeBit. It can run again: the rows are cleared and the image
 * list is attached anew, while the column stays.
 */
#include "controls/DrivePickerListCtrl.h"
#include <shellapi.h>

IMPLEMENT_DYNAMIC(CDrivePickerListCtrl, CListCtrl)

namespace {

// A file that need not exist: its extension gives the system image list.
constexpr LPCWSTR kProgramFileName = L"DrivePicker.exe";

} // namespace

CDrivePickerListCtrl::~CDrivePickerListCtrl()
{
    if (m_imageList.m_hImageList)
        m_imageList.Detach();
}

// The 0 of other types matches no flags, so InitList skips such a drive even with every flag set.
UINT CDrivePickerListCtrl::TypeBit(UINT driveType)
{
    switch (driveType) {
    case DRIVE_FIXED:
        return DRIVEPICKER_FIXED;
    case DRIVE_CDROM:
        return DRIVEPICKER_CDROM;
    case DRIVE_REMOVABLE:
        return DRIVEPICKER_REMOVABLE;
    case DRIVE_REMOTE:
        return DRIVEPICKER_REMOTE;
    case DRIVE_RAMDISK:
        return DRIVEPICKER_RAMDISK;
    default:
        return 0;
    }
}

BOOL CDrivePickerListCtrl::InitList(int iconSize, UINT flags)
{
    const UINT sizeFlag = iconSize == 32 ? 0 : SHGFI_SMALLICON;
    // LVS_SHAREIMAGELISTS keeps the control from destroying the system's image list; without the
    // sort styles a new row stays at the index asked for.
    ModifyStyle(LVS_TYPEMASK | LVS_SORTASCENDING | LVS_SORTDESCENDING | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED,
                LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS | LVS_NOCOLUMNHEADER);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_CHECKBOXES);

    DeleteAllItems();
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    if (!GetColumn(0, &column))
        InsertColumn(0, L"", LVCFMT_LEFT);

    SHFILEINFOW info{};
    auto systemList = (HIMAGELIST)::SHGetFileInfoW(kProgramFileName, FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                                                   SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | sizeFlag);
    if (m_imageList.m_hImageList)
        m_imageList.Detach();
    if (systemList) {
        m_imageList.Attach(systemList);
        SetImageList(&m_imageList, LVSIL_SMALL);
    }

    DWORD present = ::GetLogicalDrives();
    int row = 0;
    for (int letter = 0; letter < 26; ++letter) {
        // Bit 0 is drive A, so bit 2 (mask 4) gives L'A' + 2, the root of drive C.
        if (!(present & (1u << letter)))
            continue;
        WCHAR root[] = {(WCHAR)(L'A' + letter), L':', L'\\', 0};
        if (!(TypeBit(::GetDriveTypeW(root)) & flags))
            continue;
        SHFILEINFOW drive{};
        ::SHGetFileInfoW(root, 0, &drive, sizeof(drive), SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_ICON | sizeFlag);
        int index = CListCtrl::InsertItem(row, drive.szDisplayName, drive.iIcon);
        // SHGFI_ICON hands over an icon the caller must destroy; the row needs only iIcon.
        if (drive.hIcon)
            ::DestroyIcon(drive.hIcon);
        if (index >= 0) {
            SetItemData(index, (DWORD_PTR)(L'A' + letter));
            ++row;
        }
    }
    return SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
}
