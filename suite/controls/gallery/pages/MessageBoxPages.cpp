// The "message" and "yesno" pages: the suite's message box and yes/no box
// over the desktop, as the library shows them (the window title is the
// page's, so a picture can find it).
#include "suite/controls/MessageBox.h"
#include "suite/controls/YesNoMsgBoxDlg.h"
#include "suite/controls/gallery/GalleryPages.h"

namespace {

template <class Box>
class CTitledBox : public Box {
public:
    explicit CTitledBox(const wchar_t* pageName) : m_pageName(pageName) {}
    BOOL OnInitDialog() override
    {
        Box::OnInitDialog();
        this->SetWindowText(suite::gallery::PageTitle(m_pageName).c_str());
        return TRUE;
    }

private:
    const wchar_t* m_pageName;
};

int ShowMessagePage()
{
    CTitledBox<suite::CMessageBox> box(L"message");
    box.m_strMessage = L"The scan found 12 entries.\nThey were removed.";
    return box.DoModal() == -1 ? 1 : 0;
}

int ShowYesNoPage()
{
    CTitledBox<suite::CYesNoMsgBoxDlg> box(L"yesno");
    box.m_strMessage = L"Do you want to Close?";
    return box.DoModal() == -1 ? 1 : 0;
}

const suite::gallery::PageRegistration messageRegistration{L"message", &ShowMessagePage};
const suite::gallery::PageRegistration yesNoRegistration{L"yesno", &ShowYesNoPage};

}  // namespace
