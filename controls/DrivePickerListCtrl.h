// CDrivePickerListCtrl: a list of the computer's drives of chosen types, with
// check boxes, the shell's display name and drive icon. Each row's item data
// is its drive letter; the owner reads the ticks with GetCheck.
#pragma once
#include "classlib/CommonControls.h"

// The drive types InitList lists.
enum : UINT {
    DRIVEPICKER_FIXED = 0x01,
    DRIVEPICKER_CDROM = 0x02,
    DRIVEPICKER_REMOVABLE = 0x04,
    DRIVEPICKER_REMOTE = 0x08,
    DRIVEPICKER_RAMDISK = 0x10,
};

class CDrivePickerListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CDrivePickerListCtrl)
public:
    CDrivePickerListCtrl() = default;
    // The system image list is shared: it is detached, never destroyed.
    ~CDrivePickerListCtrl() override;

    // Fills the list with the drives whose types the flags name; icon size
    // 32 gives large icons, any other small ones. The column sizing's result.
    BOOL InitList(int iconSize, UINT flags);

    // The InitList bit of a drive type (GetDriveTypeW), 0 for none.
    static UINT TypeBit(UINT driveType);

private:
    CImageList m_imageList;
};
