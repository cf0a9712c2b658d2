// CDrivePickerListCtrl of the suite library: the kit's check-box list of the
// computer's drives, listing every drive but CD-ROM drives and drives of
// unknown type or without a root (removable, fixed, network and RAM drives),
// with the shell's name and icon; each row's item data is its drive letter.
#pragma once
#include "controls/DrivePickerListCtrl.h"

namespace suite {

class CDrivePickerListCtrl : public ::CDrivePickerListCtrl {
public:
    static constexpr UINT kListedTypes = DRIVEPICKER_FIXED | DRIVEPICKER_REMOVABLE | DRIVEPICKER_REMOTE |
                                         DRIVEPICKER_RAMDISK;

    // (Re)fills the list with the drives it can read.
    void InitList(bool largeIcons);
    // How many rows are ticked.
    BYTE GetCheckedCount() const;
};

}  // namespace suite
