// The group box swallows the mouse buttons: neither its window procedure
// nor its parent sees a click, a double click or a right click.
#include "testsupport/windows/WindowTestSupport.h"
#include "controls/TGroupBox.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {

// Records what reaches the procedure behind the class library's handling.
template <class Base>
class ProbeButton : public Base {
public:
    std::vector<UINT> reachedProcedure;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        reachedProcedure.push_back(message);
        return Base::DefWindowProc(message, wParam, lParam);
    }
};

// Records the parent's messages about its children.
class ProbeParent : public CWnd {
public:
    std::vector<UINT> received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message == WM_CONTEXTMENU || message == WM_PARENTNOTIFY)
            received.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

bool Contains(const std::vector<UINT>& messages, UINT message)
{
    return std::find(messages.begin(), messages.end(), message) != messages.end();
}

// A mouse or non-client mouse message, or the context menu a right click makes.
bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_CONTEXTMENU;
}

bool AnyMouseMessage(const std::vector<UINT>& messages)
{
    return std::any_of(messages.begin(), messages.end(), IsMouseMessage);
}

const LPARAM kInside = MAKELPARAM(5, 5);

// A left click and a right click on button; what the parent and the focus show.
void Click(CWnd& button)
{
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, kInside);
    button.SendMessage(WM_LBUTTONUP, 0, kInside);
    button.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, kInside);
    button.SendMessage(WM_LBUTTONUP, 0, kInside);
    button.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, kInside);
    button.SendMessage(WM_RBUTTONUP, 0, kInside);
    windowtests::PumpPending();
}

TEST(TGroupBoxTest, ClicksReachNeitherTheProcedureNorTheParent)
{
    ProbeParent parent;
    ASSERT_TRUE(windowtests::CreateHost(parent, CRect(0, 0, 300, 200), L"Group box"));
    const DWORD styles[] = {BS_GROUPBOX, BS_PUSHBUTTON | BS_NOTIFY};
    for (DWORD style : styles) {
        // A plain button of the style shows that the probes see a click.
        ProbeButton<CButton> plain;
        ASSERT_TRUE(plain.Create(L"Plain", WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 140, 90), &parent, 100));
        parent.received.clear();
        Click(plain);
        EXPECT_TRUE(Contains(plain.reachedProcedure, WM_LBUTTONDOWN)) << "style " << style;
        EXPECT_TRUE(Contains(parent.received, WM_CONTEXTMENU)) << "style " << style;
        if (style & BS_NOTIFY) {
            EXPECT_TRUE(Contains(parent.received, WM_COMMAND)) << "style " << style;
        }

        ProbeButton<CTGroupBox> box;
        ASSERT_TRUE(box.Create(L"Group", WS_CHILD | WS_VISIBLE | style, CRect(150, 10, 290, 90), &parent, 101));
        parent.received.clear();
        Click(box);
        EXPECT_TRUE(parent.received.empty()) << "style " << style << ": the parent got message " << parent.received[0];
        EXPECT_NE(box.m_hWnd, ::GetFocus()) << "style " << style;
        EXPECT_NE(box.m_hWnd, ::GetCapture()) << "style " << style;
        EXPECT_EQ(0u, box.GetState() & BST_PUSHED) << "style " << style;
        EXPECT_FALSE(AnyMouseMessage(box.reachedProcedure)) << "style " << style;
    }
}

TEST(TGroupBoxTest, EveryButtonMessageButTheNonClientLeftDoubleClickIsSwallowed)
{
    ProbeParent parent;
    ASSERT_TRUE(windowtests::CreateHost(parent, CRect(0, 0, 200, 120), L"Group box messages"));
    ProbeButton<CTGroupBox> box;
    ASSERT_TRUE(box.Create(L"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 190, 110), &parent, 102));
    const UINT swallowed[] = {
        WM_LBUTTONDOWN,    WM_LBUTTONUP,     WM_LBUTTONDBLCLK,   WM_RBUTTONDOWN,   WM_RBUTTONUP,   WM_RBUTTONDBLCLK,
        WM_MBUTTONDOWN,    WM_MBUTTONUP,     WM_MBUTTONDBLCLK,   WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCRBUTTONDOWN,
        WM_NCRBUTTONUP,    WM_NCRBUTTONDBLCLK, WM_NCMBUTTONDOWN, WM_NCMBUTTONUP,   WM_NCMBUTTONDBLCLK,
    };
    for (UINT message : swallowed) {
        box.reachedProcedure.clear();
        parent.received.clear();
        // Client messages take client points, non-client ones screen points and a hit-test code.
        BOOL nonClient = message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK;
        EXPECT_EQ(0, box.SendMessage(message, nonClient ? HTCLIENT : 0, kInside)) << "message " << message;
        windowtests::PumpPending();
        EXPECT_FALSE(AnyMouseMessage(box.reachedProcedure)) << "message " << message << " reached the procedure";
        EXPECT_TRUE(parent.received.empty()) << "message " << message << " reached the parent";
    }
    box.reachedProcedure.clear();
    box.SendMessage(WM_NCLBUTTONDBLCLK, HTCLIENT, kInside);
    EXPECT_TRUE(Contains(box.reachedProcedure, WM_NCLBUTTONDBLCLK));
}

} // namespace

namespace {

// A parent that counts the click notifications of its child 103.
class ClickCountingParent : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    int clicks = 0;
    void OnBoxClicked() { ++clicks; }
};

BEGIN_MESSAGE_MAP(ClickCountingParent, CWnd)
    ON_BN_CLICKED(103, &ClickCountingParent::OnBoxClicked)
    ON_BN_DOUBLECLICKED(103, &ClickCountingParent::OnBoxClicked)
END_MESSAGE_MAP()

TEST(TGroupBoxTest, ClickNotificationsNeverReachTheParentsHandlers)
{
    ClickCountingParent parent;
    ASSERT_TRUE(windowtests::CreateHost(parent, CRect(0, 0, 200, 120), L"Group box notifications"));
    CButton plain;
    ASSERT_TRUE(plain.Create(L"Plain", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40), &parent, 103));
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(103, BN_CLICKED), (LPARAM)plain.m_hWnd);
    ASSERT_EQ(1, parent.clicks) << "the parent's handler is bound";
    plain.DestroyWindow();

    CTGroupBox box;
    ASSERT_TRUE(box.Create(L"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 190, 110), &parent, 103));
    parent.clicks = 0;
    for (WORD code : {BN_CLICKED, BN_DOUBLECLICKED})
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(103, code), (LPARAM)box.m_hWnd);
    box.SendMessage(BM_CLICK);
    windowtests::PumpPending();
    EXPECT_EQ(0, parent.clicks);
}

} // namespace

namespace {

using windowtests::ClickAtScreen;

// A box made before the controls it frames lies above them, as in a dialog
// template: a click on a framed control still reaches that control.
TEST(TGroupBoxTest, RealClicksReachTheControlsTheBoxFrames)
{
    ClickCountingParent parent;
    ASSERT_TRUE(windowtests::CreateHost(parent, CRect(40, 40, 260, 180), L"Group box frames"));
    for (DWORD style : {DWORD(BS_GROUPBOX), DWORD(BS_GROUPBOX | BS_FLAT)}) {
        CTGroupBox box;
        ASSERT_TRUE(box.Create(L"Group", WS_CHILD | WS_VISIBLE | style, CRect(5, 5, 210, 130), &parent, 104));
        CButton framed;
        ASSERT_TRUE(framed.Create(L"Framed", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(30, 40, 130, 80), &parent, 103));
        ASSERT_EQ(box.m_hWnd, ::GetWindow(framed.m_hWnd, GW_HWNDPREV)) << "the box lies above the button";
        parent.clicks = 0;
        CRect place;
        framed.GetWindowRect(&place);
        ClickAtScreen(place.CenterPoint());
        EXPECT_TRUE(windowtests::PumpUntil([&] { return parent.clicks > 0; })) << "style " << style;

        // A point of the box that frames no control still does nothing.
        parent.clicks = 0;
        box.GetWindowRect(&place);
        ClickAtScreen(CPoint(place.left + 20, place.bottom - 10));
        windowtests::PumpUntil([] { return false; }, 300);
        EXPECT_EQ(0, parent.clicks) << "style " << style;
    }
}

} // namespace
