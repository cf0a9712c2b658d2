/*
 * Draws a blank registry cleaner page by handing each WM_PAINT to the shared PaintPage of
 * CCleanerPage.
 */
#include "cleaner/CleanerEmptyPage.h"
#include "resources/RegistryCleanerIds.h"

BEGIN_MESSAGE_MAP(CCleanerEmptyPage, CCleanerPage)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CCleanerEmptyPage::CCleanerEmptyPage(CWnd* parent) : CCleanerPage(IDD_CLEANER_EMPTY_PAGE, parent) {}

void CCleanerEmptyPage::OnPaint()
{
    CPaintDC dc(this);
    PaintPage(dc);
}
