// CVirtualKeyboard: the virtual keyboard page (command 812, dialog 9552), an
// empty framed page with its title. The view starts the on-screen keyboard
// program Autoweft each time it shows the page.
#pragma once
#include "suite/frame/ModulePage.h"

namespace suite {

class CVirtualKeyboard : public CModulePage {
public:
    CVirtualKeyboard() = default;
    ~CVirtualKeyboard() override;

    BOOL CreatePage(CWnd* view) override;
    void RefreshStrings() override;

protected:
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    HBRUSH m_whiteBrush = nullptr;
};

} // namespace suite
