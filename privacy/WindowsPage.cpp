/*
 * Supplies the Windows tab's option table and control ids to CPrivacyOptionPage and lays the
 * options out in two columns, the second placed by measuring the labels of the first.
 */
#include "privacy/WindowsPage.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "controls/PageLook.h"
#include "foundation/logs/Guard.h"
#include "resources/PrivacyIds.h"
#include <algorithm>

IMPLEMENT_DYNAMIC(CWindowsPage, CPrivacyOptionPage)

CWindowsPage::CWindowsPage(CWnd* parent)
    : CPrivacyOptionPage(IDD, parent, kWindowsPageOptions,
                         {L"CWindowsPage", 1026, true, 1113, IDS_PRIVACY_WINDOWS_DESCRIPTION, false,
                          {1193, 1194, 1195, 1196, 1197, 1198, 1199, 1200, 1201, 1202, 1203, 1240},
                          {1300, 1301, 1302, 1303}, {}, false})
{
}

void CWindowsPage::AdjustControls()
{
    Guarded({L"CWindowsPage::AdjustControls()"}, [&] {
        CRect client;
        GetClientRect(&client);
        const int left = client.left + 10, labelGap = 15;
        // The right column starts after the widest label of the left one, so
        // that no label runs into a check box at any screen DPI.
        int widest = 0;
        // The labels of the left column's six rows; one added there must be listed here too, or it
        // could run under the right column. Each is measured in its own font, and a missing
        // control is passed over.
        for (UINT label : {1193, 1194, 1195, 1199, 1200, 1201})
            if (CWnd* control = GetDlgItem(label))
                widest = std::max<int>(widest, pagelook::TextExtentInOwnFont(*control).cx);
        // 310 is the least distance from the left edge. With a client left of 0 the label end plus
        // gap is 10 + 15 + widest + 12, so a widest label of 200 gives 237 and the column stays at
        // 310, while 300 moves it to 337.
        const int right = std::max<int>(client.left + 310, left + labelGap + widest + 12);
        CDeferWindowPos batch(30);
        // Unlike the Start menu tab's helper this one leaves y alone, because two calls share each
        // line; y is advanced between the lines.
        const auto row = [&](int x, int y, UINT box, UINT label) {
            Place(batch, box, x, y);
            Place(batch, label, x + labelGap, y);
        };
        int y = client.top + 10;
        Place(batch, 1300, left, y);
        Place(batch, 1302, right, y);
        y += 30;
        row(left, y, 1012, 1193);
        row(right, y, 1015, 1196);
        y += 25;
        row(left, y, 1013, 1194);
        row(right, y, 1017, 1197);
        y += 25;
        row(left, y, 1014, 1195);
        row(right, y, 1016, 1198);
        y += 35;
        Place(batch, 1301, left, y);
        Place(batch, 1303, right, y);
        y += 30;
        row(left, y, 1018, 1199);
        row(right, y, 1022, 1202);
        y += 25;
        row(left, y, 1020, 1200);
        row(right, y, 1023, 1203);
        y += 25;
        // The last line has an option in the left column only; 1240 stands beside it without a
        // check box of its own.
        row(left, y, 1021, 1201);
        Place(batch, 1240, client.left + 360, y);
        Place(batch, 1113, client.left + 12, client.bottom - (CCPUInfo().GetDpiValue() <= 84 ? 65 : 70));
        Place(batch, 1026, 230, client.bottom - 100);
    });
}
