#include "controls/TGroupBox.h"

IMPLEMENT_DYNAMIC(CTGroupBox, CButton)

BEGIN_MESSAGE_MAP(CTGroupBox, CButton)
    ON_MESSAGE(WM_LBUTTONDOWN, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_LBUTTONUP, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_LBUTTONDBLCLK, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_RBUTTONDOWN, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_RBUTTONUP, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_RBUTTONDBLCLK, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_MBUTTONDOWN, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_MBUTTONUP, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_MBUTTONDBLCLK, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCLBUTTONDOWN, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCLBUTTONUP, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCRBUTTONDOWN, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCRBUTTONUP, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCRBUTTONDBLCLK, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCMBUTTONDOWN, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCMBUTTONUP, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCMBUTTONDBLCLK, &CTGroupBox::OnSwallowedMouseMessage)
END_MESSAGE_MAP()

LRESULT CTGroupBox::OnSwallowedMouseMessage(WPARAM, LPARAM)
{
    return 0;
}
