/*
 * Fills the drive list through the kit's InitList with an icon size of 32 or 16, and counts its
 * ticked rows.
 */
#include "suite/controls/DrivePickerListCtrl.h"
#include "suite/foundation/SuiteGuard.h"

namespace suite {

void CDrivePickerListCtrl::InitList(bool largeIcons)
{
    SuiteGuarded({L"CDrivePickerListCtrl::InitList"},
                 [&] { ::CDrivePickerListCtrl::InitList(largeIcons ? 32 : 16, kListedTypes); });
}

BYTE CDrivePickerListCtrl::GetCheckedCount() const
{
    // Asks each row for its tick at every call, so no stored count can go stale.
    return SuiteGuarded({L"CDrivePickerListCtrl::GetCheckedCount"}, (BYTE)0, [&] {
        BYTE count = 0;
        for (int row = 0; row < GetItemCount(); ++row)
            if (GetCheck(row))
                ++count;
        return count;
    });
}

}  // namespace suite
