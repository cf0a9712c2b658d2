// Messages about a child reach the child first (reflection); subclassing
// leaves the window's own procedure under the map.
#include "testsupport/windows/WindowTestSupport.h"
#include <gtest/gtest.h>

namespace {

const UINT WM_APP_ANSWER = WM_APP + 10;

// A parent that records what reaches it.
class ParentWnd : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    int drawItems = 0, measureItems = 0, ctlColors = 0, notifies = 0, clicks = 0;
    CWnd* ctlColorFrom = nullptr;
    UINT ctlColorKind = 0;
    // Keeps the brush the base handling returned apart from the one the parent answers with, so a
    // test can see both when they differ.
    HBRUSH fromBase = nullptr, overriding = nullptr;

protected:
    void OnDrawItem(int id, LPDRAWITEMSTRUCT) { ++drawItems; }
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT) { ++measureItems; }
    // The call of the base is what asks the child for its brush; without it the child's CtlColor
    // would not run. A brush set in overriding then wins over the result.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind)
    {
        ++ctlColors;
        ctlColorFrom = wnd;
        ctlColorKind = kind;
        fromBase = CWnd::OnCtlColor(dc, wnd, kind);
        return overriding ? overriding : fromBase;
    }
    // The parent answers 5 and the button 9, so the result of a notification tells who answered
    // it.
    void OnNotifyClick(NMHDR*, LRESULT* result) { ++notifies; *result = 5; }
    void OnClicked() { ++clicks; }
};

// Both child ids have a click entry, but there is none for NM_DBLCLK, and a button click is taken
// for id 10 alone.
BEGIN_MESSAGE_MAP(ParentWnd, CWnd)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_NOTIFY(NM_CLICK, 10, &ParentWnd::OnNotifyClick)
    ON_NOTIFY(NM_CLICK, 11, &ParentWnd::OnNotifyClick)
    ON_BN_CLICKED(10, &ParentWnd::OnClicked)
END_MESSAGE_MAP()

// An owner-drawn button that paints itself, colours itself, takes its clicks
// (NM_CLICK) and lets NM_DBLCLK pass to the parent as well.
class SelfDrawnButton : public CButton {
    DECLARE_MESSAGE_MAP()
public:
    int draws = 0, notifies = 0, passes = 0;
    // A stock brush, so nobody has to delete it.
    HBRUSH brush = (HBRUSH)::GetStockObject(BLACK_BRUSH);
    void DrawItem(LPDRAWITEMSTRUCT draw) override { ++draws; }

protected:
    // A null brush means that the child leaves the colours to the default handling; the test sets
    // one later on.
    HBRUSH CtlColor(CDC*, UINT) { return brush; }
    void OnClick(NMHDR*, LRESULT* result) { ++notifies; *result = 9; }
    // FALSE says the notification is not finished, so it goes on to the parent. The result is left
    // as it was.
    BOOL OnDoubleClick(NMHDR*, LRESULT*) { ++passes; return FALSE; }
};

BEGIN_MESSAGE_MAP(SelfDrawnButton, CButton)
    ON_WM_CTLCOLOR_REFLECT()
    ON_NOTIFY_REFLECT(NM_CLICK, &SelfDrawnButton::OnClick)
    ON_NOTIFY_REFLECT_EX(NM_DBLCLK, &SelfDrawnButton::OnDoubleClick)
END_MESSAGE_MAP()

// An owner-drawn list box that measures its items.
class MeasuredList : public CListBox {
public:
    int measures = 0;
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override
    {
        ++measures;
        // A height that is given nowhere else, so reading 23 back from the list shows that this
        // answer was used.
        measure->itemHeight = 23;
    }
    void DrawItem(LPDRAWITEMSTRUCT) override {}
};

// A parent with two owner-drawn buttons: one with reflection entries and one plain CButton for
// comparison. The parent is declared first and so is destroyed last, after both button objects.
struct Family {
    ParentWnd parent;
    SelfDrawnButton button;
    CButton plain;
    Family()
    {
        windowtests::CreateHost(parent, CRect(0, 0, 300, 200), L"Parent");
        button.Create(L"Drawn", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 100, 40), &parent, 10);
        plain.Create(L"Plain", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 50, 100, 80), &parent, 11);
    }
    // Sends what a control would send: the header names the window, its id and the code, and
    // wParam repeats the id. SendMessage returns after the handling, so a header on the stack
    // lives long enough.
    LRESULT Notify(CWnd& from, UINT code)
    {
        NMHDR header{from.m_hWnd, (UINT_PTR)from.GetDlgCtrlID(), code};
        return parent.SendMessage(WM_NOTIFY, header.idFrom, (LPARAM)&header);
    }
};

TEST(ReflectionTest, DrawItemReachesTheOwnerDrawnChildNotTheParent)
{
    Family f;
    ASSERT_NE(nullptr, f.button.m_hWnd);
    f.button.RedrawWindow();
    // At least one and not exactly one, because Windows may ask for further drawing on its own,
    // for example during creation.
    EXPECT_GE(f.button.draws, 1);
    // A child without its own drawing (the base DrawItem) still answers for itself.
    int before = f.parent.drawItems;
    f.plain.RedrawWindow();
    EXPECT_EQ(before, f.parent.drawItems);
    // Counts from the creation of the fixture on, so it also covers drawing requested before the
    // first redraw.
    EXPECT_EQ(0, f.parent.drawItems);
}

TEST(ReflectionTest, CtlColorReachesTheChildThroughTheParentsBaseHandling)
{
    Family f;
    CClientDC dc(&f.button);
    // The parent's handler runs and its base asks the child.
    EXPECT_EQ((LRESULT)f.button.brush, f.parent.SendMessage(WM_CTLCOLORBTN, (WPARAM)dc.m_hDC, (LPARAM)f.button.m_hWnd));
    EXPECT_EQ(1, f.parent.ctlColors);
    EXPECT_EQ(&f.button, f.parent.ctlColorFrom);
    EXPECT_EQ((UINT)CTLCOLOR_BTN, f.parent.ctlColorKind);

    // The parent may put its own brush over the child's.
    f.parent.overriding = (HBRUSH)::GetStockObject(GRAY_BRUSH);
    // The kind follows from the message, so the same button can be announced as a static control
    // here; the base still gets the child's brush, as the next check shows.
    EXPECT_EQ((LRESULT)f.parent.overriding,
              f.parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc.m_hDC, (LPARAM)f.button.m_hWnd));
    EXPECT_EQ(f.button.brush, f.parent.fromBase);
    EXPECT_EQ((UINT)CTLCOLOR_STATIC, f.parent.ctlColorKind);

    // A child that gives no brush leaves the base to the default colours.
    f.button.brush = nullptr;
    // Has to be cleared as well, or the parent would answer with the grey brush and hide what the
    // base returned.
    f.parent.overriding = nullptr;
    EXPECT_EQ(f.parent.fromBase, (HBRUSH)f.parent.SendMessage(WM_CTLCOLORBTN, (WPARAM)dc.m_hDC, (LPARAM)f.button.m_hWnd));
    EXPECT_NE(nullptr, f.parent.fromBase);
}

TEST(ReflectionTest, CtlColorGoesToTheChildFirstWhenTheParentHasNoColourHandler)
{
    CWnd parent;
    // A plain CWnd has no entry for colours, so the answer can only come from the reflection in
    // the base class.
    ASSERT_TRUE(windowtests::CreateHost(parent, CRect(0, 0, 200, 100), L"Plain parent"));
    SelfDrawnButton button;
    button.Create(L"Drawn", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 100, 40), &parent, 10);
    CClientDC dc(&button);
    EXPECT_EQ((LRESULT)button.brush, parent.SendMessage(WM_CTLCOLORBTN, (WPARAM)dc.m_hDC, (LPARAM)button.m_hWnd));
    // Child windows are destroyed with their parent, so the button's window goes here too, while
    // both objects still exist.
    parent.DestroyWindow();
}

TEST(ReflectionTest, NotifyReflectsAndTheExFormCanPassItOn)
{
    Family f;
    // The expected results tell the paths apart: 9 is the child's answer, 5 the parent's and 0
    // means neither set one. In the second row the parent's count stays 0 because its map has no
    // NM_DBLCLK entry, so the row proves the child's call and its unanswered result.
    struct Case {
        const char* what;
        CWnd* from;
        UINT code;
        LRESULT result;
        int childTakes, childPasses, parentGets;
    } cases[] = {
        {"reflected click: the child answers", &f.button, (UINT)NM_CLICK, 9, 1, 0, 0},
        {"EX form returning FALSE: both see it", &f.button, (UINT)NM_DBLCLK, 0, 0, 1, 0},
        {"a child without entries: the parent answers", &f.plain, (UINT)NM_CLICK, 5, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // The fixture serves all the rows, so the counters start again for each of them.
        f.button.notifies = f.button.passes = f.parent.notifies = 0;
        EXPECT_EQ(c.result, f.Notify(*c.from, c.code)) << c.what;
        EXPECT_EQ(c.childTakes, f.button.notifies) << c.what;
        EXPECT_EQ(c.childPasses, f.button.passes) << c.what;
        EXPECT_EQ(c.parentGets, f.parent.notifies) << c.what;
    }
}

TEST(ReflectionTest, ButtonClickReachesTheParentsCommandEntry)
{
    Family f;
    // The button has no reflecting entry for BN_CLICKED, so the command passes it by and reaches
    // the parent's entry for id 10.
    f.button.Click();
    EXPECT_EQ(1, f.parent.clicks);
}

TEST(ReflectionTest, MeasureItemReachesTheChildDuringItsCreation)
{
    ParentWnd parent;
    windowtests::CreateHost(parent, CRect(0, 0, 300, 200), L"Parent");
    MeasuredList list;
    // Windows asks for the item height while the list box is still being created. The object must
    // already be tied to its handle by then, or the request could not find it.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 100, 100), &parent, 12));
    EXPECT_GE(list.measures, 1);
    EXPECT_EQ(0, parent.measureItems);
    EXPECT_EQ(23, list.GetItemHeight(0));
}

// A window class of its own whose procedure answers WM_APP_ANSWER with 42
// and counts what reaches it.
int g_originalCalls = 0;
// Counts before it looks at the message, so messages that go on to the default handling are
// included. DefWindowProcW gives 0 for a private message, which leaves 42 as the mark of this
// procedure.
LRESULT CALLBACK OriginalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++g_originalCalls;
    if (message == WM_APP_ANSWER)
        return 42;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Creates a window that no C++ object knows. With a parent it becomes a child, and the id travels
// in the menu argument as Windows expects for child windows; without one it is a popup.
HWND MakeForeignWindow(HWND parent = nullptr, int id = 0)
{
    // A class can be registered once under its name, so the static initialiser does it on the
    // first call and later calls reuse the atom.
    static ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = OriginalProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VeltrixTestForeign";
        return ::RegisterClassW(&wc);
    }();
    HWND hwnd = ::CreateWindowExW(0, MAKEINTATOM(atom), L"foreign", parent ? WS_CHILD : WS_POPUP, 0, 0, 100, 50,
                                  parent, (HMENU)(INT_PTR)id, nullptr, nullptr);
    ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return hwnd;
}

class Subclasser : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    bool presubclassed = false;
    int lbuttons = 0;

protected:
    // Records whether the handle was already attached at the time of the call, which an override
    // needs if it wants to work with the window.
    void PreSubclassWindow() override { presubclassed = m_hWnd != nullptr; }
    // Does not call the base handler, so the click ends here and the original procedure does not
    // see it.
    void OnLButtonDown(UINT, CPoint) { ++lbuttons; }
};

BEGIN_MESSAGE_MAP(Subclasser, CWnd)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST(SubclassTest, TheMapComesFirstAndTheOriginalProcedureServesTheRest)
{
    HWND hwnd = MakeForeignWindow();
    ASSERT_NE(nullptr, hwnd);
    Subclasser wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hwnd));
    EXPECT_TRUE(wnd.presubclassed);
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hwnd));
    // The window now runs the library's procedure; the original one is kept by the object and
    // called for what the map does not take.
    EXPECT_EQ((LONG_PTR)AfxWndProc, ::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));

    // Creating, showing and subclassing the window have already sent messages through the
    // procedure, so counting starts here.
    g_originalCalls = 0;
    EXPECT_EQ(42, ::SendMessageW(hwnd, WM_APP_ANSWER, 0, 0));
    EXPECT_EQ(1, g_originalCalls);
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(1, wnd.lbuttons);
    // Still 1 from the message before, so the click was taken by the map and not passed down.
    EXPECT_EQ(1, g_originalCalls);

    // A second object cannot take a window that has one.
    Subclasser other;
    EXPECT_FALSE(other.SubclassWindow(hwnd));

    // Gives back the handle and puts the original procedure in place again. The window itself goes
    // on living, so the test destroys it below.
    EXPECT_EQ(hwnd, wnd.UnsubclassWindow());
    EXPECT_EQ((LONG_PTR)OriginalProc, ::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hwnd));
    ::DestroyWindow(hwnd);
}

TEST(SubclassTest, SubclassDlgItemTakesTheChildByIdAndLetsGoAtItsEnd)
{
    CWnd parent;
    parent.CreateEx(0, nullptr, L"Parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0);
    HWND child = MakeForeignWindow(parent.m_hWnd, 33);
    Subclasser wnd;
    ASSERT_TRUE(wnd.SubclassDlgItem(33, &parent));
    EXPECT_EQ(child, wnd.m_hWnd);
    EXPECT_EQ(&wnd, parent.GetDlgItem(33));
    // A temporary object is enough, as there is no child with id 34 and nothing gets attached.
    EXPECT_FALSE(Subclasser().SubclassDlgItem(34, &parent));

    // The child goes down with its parent, and the object must drop its handle without an explicit
    // unsubclassing.
    parent.DestroyWindow();
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_FALSE(::IsWindow(child));
}

} // namespace
