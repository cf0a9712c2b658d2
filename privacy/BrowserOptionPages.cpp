/*
 * Supplies the browser option pages as data over one shared class: each constructor hands its
 * dialog template, option table, look and OK button distance to CBrowserOptionPage. The only
 * behaviour added here is the placing of that button.
 */
#include "privacy/BrowserOptionPages.h"
#include "foundation/logs/Guard.h"

// The five pages declare no runtime class of their own, so run-time type checks see each as
// CBrowserOptionPage; className in the look tells them apart.
IMPLEMENT_DYNAMIC(CBrowserOptionPage, CPrivacyOptionPage)

CBrowserOptionPage::CBrowserOptionPage(UINT templateId, CWnd* parent, const PrivacyPageOptions& options,
                                       PrivacyPageLook look, int okFromBottom)
    : CPrivacyOptionPage(templateId, parent, options, std::move(look)), m_nOkFromBottom(okFromBottom)
{
}

void CBrowserOptionPage::AdjustControls()
{
    Guarded({m_look.className, L"::AdjustControls()"}, [&] {
        CRect client;
        GetClientRect(&client);
        CDeferWindowPos batch(1);
        // The distance counts upwards from the client area's bottom: with a height of 300,
        // Netscape's 32 asks for y = 268 and Firefox's 50 for y = 250.
        Place(batch, IDOK, client.left + 230, client.bottom - m_nOkFromBottom);
    });
}

// The braces fill the look by position, so a list a page has no ids for must stay as {}, as on the
// Opera page; dropping it would shift what follows.
CIEAOLBrowser::CIEAOLBrowser(CWnd* parent)
    : CBrowserOptionPage(IDD, parent, kInternetExplorerPageOptions,
                         {L"CIEAOLBrowser", IDOK, false, 0, 0, false,
                          {1216, 1217, 1218, 1219, 1220, 1221, 1222}, {1307}, {1031, 1034}, false},
                         36)
{
}

CNetscapeBrowser::CNetscapeBrowser(CWnd* parent)
    : CBrowserOptionPage(IDD, parent, kNetscapePageOptions,
                         {L"CNetscapeBrowser", IDOK, false, 0, 0, false, {1223, 1224, 1225, 1226}, {1214}, {1119},
                          false},
                         32)
{
}

COperaBrowser::COperaBrowser(CWnd* parent)
    : CBrowserOptionPage(IDD, parent, kOperaPageOptions,
                         {L"COperaBrowser", IDOK, false, 0, 0, false, {1227, 1228, 1229, 1230, 1231}, {1215}, {},
                          false},
                         40)
{
}

CChromeBrowser::CChromeBrowser(CWnd* parent)
    : CBrowserOptionPage(IDD, parent, kChromePageOptions,
                         {L"CChromeBrowser", IDOK, false, 0, 0, false, {1245, 1246, 1247, 1248, 1249}, {1237}, {},
                          true},
                         45)
{
}

CFirefoxBrowser::CFirefoxBrowser(CWnd* parent)
    : CBrowserOptionPage(IDD, parent, kFirefoxPageOptions,
                         {L"CFirefoxBrowser", IDOK, false, 0, 0, false, {1257, 1258, 1259, 1260, 1261}, {1238}, {},
                          true},
                         50)
{
}
