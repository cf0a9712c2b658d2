// CCleanerEmptyPage: the place of a registry cleaner tab whose page is not in
// this build; a blank page of the window's look.
#pragma once
#include "cleaner/CleanerPage.h"

class CCleanerEmptyPage : public CCleanerPage {
    DECLARE_MESSAGE_MAP()
public:
    explicit CCleanerEmptyPage(CWnd* parent);

protected:
    void OnPaint();
};
