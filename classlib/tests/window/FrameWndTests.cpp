// The frame window: loading by resource id, the layout of its bars and view,
// the routing of commands (view first, then the frame) and of the update
// requests that keep a bar's controls enabled and checked.
#include "testsupport/windows/WindowTestSupport.h"
#include "WindowTestIds.h"
#include <gtest/gtest.h>
#include <vector>

using windowtests::App;

namespace {

// Shared by the view's and the frame's handlers, so one list shows both which handler ran and how
// many did. SetUp clears it, and the routing test clears it again before each command, because a
// leftover entry would make the count of one fail.
std::vector<CString> g_taken;

class TestView : public CWnd {
public:
    void OnViewOnly() { g_taken.push_back(L"view:viewonly"); }
    void OnBoth() { g_taken.push_back(L"view:both"); }
    // The enabled state comes from a flag the test sets, so a change of the button proves that the
    // update request travelled from the bar to the view.
    void OnUpdateGo(CCmdUI* state) { state->Enable(goEnabled); }
    bool goEnabled = false;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestView, CWnd)
    ON_COMMAND(ID_VIEW_ONLY, &TestView::OnViewOnly)
    ON_COMMAND(ID_BOTH, &TestView::OnBoth)
    ON_UPDATE_COMMAND_UI(IDC_BAR_GO, &TestView::OnUpdateGo)
END_MESSAGE_MAP()

class TestFrame : public CFrameWnd {
public:
    explicit TestFrame(bool* deleted) : m_deleted(deleted) {}
    // Writes through a pointer into the fixture, so the flag has to outlive the frame. It can be
    // read after the frame object is gone.
    ~TestFrame() override { *m_deleted = true; }
    TestView view;
    CControlBar top, bottom;
    CButton go, mark;
    int marked = BST_UNCHECKED;

    int OnCreate(LPCREATESTRUCTW cs)
    {
        // The base handling of the creation message goes first; -1 from it, or from this handler,
        // makes Windows give up the window.
        if (Default() == -1)
            return -1;
        // The view starts with an empty rectangle because the frame's layout sizes it.
        // AFX_IDW_PANE_FIRST marks it as the pane that receives what the bars leave over. The last
        // arguments give the bars heights of 30 and 20.
        if (!view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, AFX_IDW_PANE_FIRST) ||
            !top.Create(this, CBRS_TOP, 1, 30) || !bottom.Create(this, CBRS_BOTTOM, 2, 20))
            return -1;
        // The buttons are children of the bars, not of the frame, so their updates have to pass
        // from a bar's child to the frame's routing.
        go.Create(L"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(2, 2, 60, 26), &top, IDC_BAR_GO);
        mark.Create(L"Mark", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(2, 0, 80, 18), &bottom, IDC_BAR_MARK);
        return 0;
    }
    void OnFrameOnly() { g_taken.push_back(L"frame:frameonly"); }
    void OnBoth() { g_taken.push_back(L"frame:both"); }
    void OnUpdateMark(CCmdUI* state) { state->SetCheck(marked); }

private:
    bool* m_deleted;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_FRAME_ONLY, &TestFrame::OnFrameOnly)
    ON_COMMAND(ID_BOTH, &TestFrame::OnBoth)
    ON_UPDATE_COMMAND_UI(IDC_BAR_MARK, &TestFrame::OnUpdateMark)
END_MESSAGE_MAP()

struct FrameFixture : ::testing::Test {
    bool deleted = false;
    // Allocated on the heap because the frame deletes itself when its window is destroyed; a
    // delete in the fixture would free it twice.
    TestFrame* frame = new TestFrame(&deleted);
    void SetUp() override
    {
        g_taken.clear();
        ASSERT_TRUE(frame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW, nullptr));
        // The new size makes the frame lay out its bars and view again, and it gives the tests a
        // client area larger than the two bars together.
        frame->SetWindowPos(nullptr, 10, 10, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    void TearDown() override
    {
        // The flag is tested first because the pointer dangles once the frame has deleted itself;
        // reading m_hWnd then would touch freed memory.
        if (!deleted && frame->m_hWnd)
            frame->DestroyWindow();
        // The application object outlives the fixture, so a pointer left here would reach into the
        // next test.
        App().m_pMainWnd = nullptr;
    }
};

TEST_F(FrameFixture, LoadsItsTitleAndPlacesBarsOnTheirEdgesAndTheViewBetween)
{
    CString title;
    frame->GetWindowText(title);
    EXPECT_STREQ(L"Frame of the tests", title);
    EXPECT_EQ(&frame->view, frame->GetActiveView());
    CRect client;
    frame->GetClientRect(&client);
    const CRect top = windowtests::PlaceInParent(frame->top);
    const CRect bottom = windowtests::PlaceInParent(frame->bottom);
    const CRect view = windowtests::PlaceInParent(frame->view);
    EXPECT_EQ(CRect(0, 0, client.right, 30), top);
    EXPECT_EQ(CRect(0, client.bottom - 20, client.right, client.bottom), bottom);
    // The view gets the rest: with a client height of 250 the top bar takes 0 to 30, the bottom
    // bar 230 to 250 and the view 30 to 230.
    EXPECT_EQ(CRect(0, 30, client.right, client.bottom - 20), view);
}

TEST_F(FrameFixture, ACommandGoesToTheViewFirstAndToTheFrameWhenTheViewHasNoEntry)
{
    // ID_BOTH has an entry in both maps, so it shows the order of the routing; the other two ids
    // have one entry each.
    const struct {
        UINT id;
        const wchar_t* taken;
    } cases[] = {
        {ID_VIEW_ONLY, L"view:viewonly"},
        {ID_FRAME_ONLY, L"frame:frameonly"},
        {ID_BOTH, L"view:both"},
    };
    for (const auto& c : cases) {
        g_taken.clear();
        // As a control outside the frame's children (a navigation bar) sends it.
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        // An assertion that ends the test, since the next line reads element 0. A size of 2 would
        // mean the command went on to the frame after the view had taken it.
        ASSERT_EQ(1u, g_taken.size()) << c.id;
        EXPECT_STREQ(c.taken, g_taken[0]) << c.id;
    }
    g_taken.clear();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(4242, 0), 0);
    EXPECT_TRUE(g_taken.empty());
}

TEST_F(FrameFixture, IdleUpdatesTheBarsControlsThroughTheRoutingAndLeavesUnhandledOnesAlone)
{
    App().m_pMainWnd = frame;
    frame->view.goEnabled = false;
    // Both states start opposite to what the second pass sets, so a control that ignored one of
    // the passes would fail one of the checks.
    frame->marked = BST_CHECKED;
    App().OnIdle(0);
    EXPECT_FALSE(frame->go.IsWindowEnabled());
    EXPECT_EQ(BST_CHECKED, frame->mark.SendMessage(BM_GETCHECK));
    frame->view.goEnabled = true;
    frame->marked = BST_UNCHECKED;
    App().OnIdle(0);
    EXPECT_TRUE(frame->go.IsWindowEnabled());
    EXPECT_EQ(BST_UNCHECKED, frame->mark.SendMessage(BM_GETCHECK));

    CCmdUI state;
    state.m_nID = 4242;
    // DoUpdate tells whether a handler took the request. 4242 is in neither map, while IDC_BAR_GO
    // is found although its entry belongs to the view and the frame is the target passed in.
    EXPECT_FALSE(state.DoUpdate(frame));
    state.m_nID = IDC_BAR_GO;
    EXPECT_TRUE(state.DoUpdate(frame));
}

TEST_F(FrameFixture, TheFrameDeletesItselfWhenItsWindowIsDestroyedAndLeavesTheMainWindow)
{
    App().m_pMainWnd = frame;
    frame->DestroyWindow();
    // From here the frame pointer is dead; the test looks at the flag in the fixture and at the
    // application's main window instead.
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, AfxGetMainWnd());
}

} // namespace
