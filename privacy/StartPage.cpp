/*
 * Supplies the Start menu tab's option table and control ids to CPrivacyOptionPage and places its
 * controls in one column of three groups.
 */
#include "privacy/StartPage.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "resources/PrivacyIds.h"

IMPLEMENT_DYNAMIC(CStartPage, CPrivacyOptionPage)

CStartPage::CStartPage(CWnd* parent)
    : CPrivacyOptionPage(IDD, parent, kStartPageOptions,
                         {L"CStartPage", 1026, true, 1114, IDS_PRIVACY_START_DESCRIPTION, true,
                          {1206, 1207, 1208, 1209, 1210, 1211, 1212}, {1304, 1305, 1306}, {}, false})
{
}

void CStartPage::AdjustControls()
{
    Guarded({L"CStartPage::AdjustControls()"}, [&] {
        CRect client;
        GetClientRect(&client);
        const int boxX = client.left + 10, labelX = client.left + 25;
        CDeferWindowPos batch(20);
        int y = client.top + 10;
        // Moves y down by step before placing, so each call continues from the row above and
        // changing one step shifts everything below it. From a client top of 0 the headings land
        // at 10, 104 and 170, and the options at 35, 57, 79, then 126, 148, then 192, 214.
        const auto option = [&](int step, UINT box, UINT label) {
            y += step;
            Place(batch, box, boxX, y);
            Place(batch, label, labelX, y);
        };
        Place(batch, 1306, boxX, y);
        option(25, 1000, 1206);
        option(22, 1003, 1207);
        option(22, 1004, 1208);
        y += 25;
        Place(batch, 1305, boxX, y);
        option(22, 1006, 1209);
        option(22, 1007, 1210);
        y += 22;
        Place(batch, 1304, boxX, y);
        option(22, 1008, 1211);
        option(22, 1009, 1212);
        // These two hang from the bottom edge and don't follow y: at a height of 400 the text sits
        // at 340 from 85 DPI up and at 331 below that.
        Place(batch, 1114, client.left + 12, client.bottom - (CCPUInfo().GetDpiValue() >= 85 ? 60 : 69));
        Place(batch, 1026, 230, client.bottom - 100);
    });
}
