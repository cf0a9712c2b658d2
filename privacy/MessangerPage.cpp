/*
 * Supplies the shared option page with this tab's control numbers and option table, and positions
 * two controls from the client area's edges.
 */
#include "privacy/MessangerPage.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "resources/PrivacyIds.h"

IMPLEMENT_DYNAMIC(CMessangerPage, CPrivacyOptionPage)

CMessangerPage::CMessangerPage(CWnd* parent)
    : CPrivacyOptionPage(IDD, parent, kMessengerPageOptions,
                         {L"CMessangerPage", 1026, true, 1116, IDS_PRIVACY_MESSENGER_DESCRIPTION, false,
                          {1204, 1205}, {1308}, {}, false})
{
}

void CMessangerPage::AdjustControls()
{
    Guarded({L"CMessangerPage::AdjustControls()"}, [&] {
        CRect client;
        GetClientRect(&client);
        CDeferWindowPos batch(2);
        // In a client area 400 high, 96 DPI gives y = 400 - 70 = 330, and anything below 85 DPI
        // gives 313.
        Place(batch, 1116, client.left + 12, client.bottom - (CCPUInfo().GetDpiValue() >= 85 ? 70 : 87));
        Place(batch, 1026, client.left + 230, client.bottom - 180);
    });
}
