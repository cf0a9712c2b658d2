// The skinned buttons' state at the message level: the kind from the style,
// the check state of all kinds, the space bar, radio groups, hover and the
// pushed look that follows the cursor.
#include "controls/tests/SkinButtonTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace skintests;

// Gives a client area of 100 x 30, so points such as (10, 10) are inside.
const CRect kPlace(20, 20, 120, 50);
// Bit 30 says that the key was down already; the low word is a repeat count of 1.
const LPARAM kRepeat = 0x40000001; // a key-down that is an auto-repeat

CPoint CenterOnScreen(CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect.CenterPoint();
}

TEST(SkinButtonTest, KindComesFromTheStyleAndTheTypeBecomesOwnerDrawn)
{
    // In this table the two automatic styles alone have a kind other than 0. The last row has a
    // flag outside the type bits: 0x23 (type 3 with BS_LEFTTEXT) must end as 0x2B, the type
    // replaced by 0xB and the 0x20 kept.
    const struct { DWORD style; int kind; } cases[] = {
        {BS_PUSHBUTTON, 0}, {BS_DEFPUSHBUTTON, 0}, {BS_AUTOCHECKBOX, 2}, {BS_AUTORADIOBUTTON, 4},
        {BS_CHECKBOX, 0},   {BS_RADIOBUTTON, 0},   {BS_3STATE, 0},       {BS_AUTOCHECKBOX | BS_LEFTTEXT, 2},
    };
    Host host;
    for (const auto& c : cases) {
        Probe<CxSkinButton> button;
        ASSERT_TRUE(Bind(button, host.wnd, c.style, kPlace, 100));
        EXPECT_EQ(c.kind, button.m_nKind) << "style " << c.style;
        EXPECT_EQ((UINT)BS_OWNERDRAW, button.GetButtonStyle() & BS_TYPEMASK) << "style " << c.style;
        EXPECT_EQ(c.style & ~BS_TYPEMASK, button.GetButtonStyle() & ~BS_TYPEMASK) << "style " << c.style;
    }
    CxSkinButton button;
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CxSkinButton)));
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CSkinButtonBase)));
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CButton)));
    // IsKindOf would also hold with a class in between; these two pin the direct parents.
    EXPECT_EQ(RUNTIME_CLASS(CSkinButtonBase), RUNTIME_CLASS(CxSkinButton)->m_pBaseClass);
    EXPECT_EQ(RUNTIME_CLASS(CButton), RUNTIME_CLASS(CSkinButtonBase)->m_pBaseClass);
}

template <class Button>
void ExpectCheckStates(const char* name)
{
    const struct { DWORD style; int afterSet; } cases[] = {
        {BS_PUSHBUTTON, 0}, {BS_AUTOCHECKBOX, 1}, {BS_AUTORADIOBUTTON, 1}};
    Host host;
    for (const auto& c : cases) {
        Button button;
        ASSERT_TRUE(Bind(button, host.wnd, c.style, kPlace, 100));
        EXPECT_EQ(0, button.GetCheck()) << name << " style " << c.style;
        button.SetCheck(1);
        EXPECT_EQ(c.afterSet, button.GetCheck()) << name << " style " << c.style;
        // BST_INDETERMINATE is 2, yet a check box or radio must report 1: there is no third state.
        button.SetCheck(BST_INDETERMINATE);
        EXPECT_EQ(c.afterSet, button.GetCheck()) << name << " any non-zero checks, style " << c.style;
        // Leaves the check box and the radio checked, so that the uncheck below has something to
        // clear.
        EXPECT_EQ(0, button.SendMessage(BM_SETCHECK, 1)) << name;
        button.SetCheck(0);
        EXPECT_EQ(0, button.GetCheck()) << name << " style " << c.style;
    }
}

TEST(SkinButtonTest, SetCheckAndGetCheckOnEveryKindOfEveryVariant)
{
    ExpectCheckStates<CxSkinButton>("CxSkinButton");
    ExpectCheckStates<CxSkinButtonNew>("CxSkinButtonNew");
    ExpectCheckStates<CxSkinButtonGreen>("CxSkinButtonGreen");
}

TEST(SkinButtonTest, SpaceBarTogglesACheckBoxOnEveryRepeatAndSetsARadio)
{
    Host host;
    CxSkinButton check, radio, push;
    ASSERT_TRUE(Bind(check, host.wnd, BS_AUTOCHECKBOX, kPlace, 100));
    // WS_GROUP here and on the push button gives the radio a group of its own, so no other control
    // can clear its check.
    ASSERT_TRUE(Bind(radio, host.wnd, BS_AUTORADIOBUTTON | WS_GROUP, CRect(20, 60, 120, 90), 101));
    ASSERT_TRUE(Bind(push, host.wnd, BS_PUSHBUTTON | WS_GROUP, CRect(20, 100, 120, 130), 102));
    // The check box flips at each key-down, repeats included, with no key-up in between. The radio
    // is set by the first and stays at 1.
    const int expected[] = {1, 0, 1, 0};
    for (int press = 0; press < 4; ++press) {
        check.SendMessage(WM_KEYDOWN, VK_SPACE, press ? kRepeat : 1);
        radio.SendMessage(WM_KEYDOWN, VK_SPACE, press ? kRepeat : 1);
        push.SendMessage(WM_KEYDOWN, VK_SPACE, press ? kRepeat : 1);
        EXPECT_EQ(expected[press], check.GetCheck()) << "key-down " << press;
        EXPECT_EQ(1, radio.GetCheck()) << "key-down " << press;
        EXPECT_EQ(0, push.GetCheck()) << "key-down " << press;
    }
    // The loop left the check box at 0, so a toggle by the Return key would show as 1.
    check.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(0, check.GetCheck()) << "only the space bar toggles";
    check.SendMessage(WM_KEYUP, VK_SPACE, 0xC0000001);
    windowtests::PumpPending();
}

TEST(SkinButtonTest, RadioInfoMessageOfEachVariantClearsItsCheck)
{
    Host host;
    CxSkinButton plain;
    CxSkinButtonNew reduced;
    CxSkinButtonGreen green;
    // own must clear the variant's check, other must be ignored. WM_USER is 0x400, so 0x400 +
    // 0x100 gives 0x500; the end of the test ties the class constants to these numbers.
    const struct { CSkinButtonBase* button; UINT own; UINT other; } cases[] = {
        {&plain, 0x500, 0x1400}, {&reduced, 0x1400, 0x500}, {&green, 0x1401, 0x1400}};
    int id = 100;
    for (const auto& c : cases) {
        // The three buttons exist side by side, so each has its own id and group. That their
        // places overlap (y 20, 21 and 22) does not matter, as the messages are sent straight to
        // each window.
        ASSERT_TRUE(Bind(*c.button, host.wnd, BS_AUTORADIOBUTTON | WS_GROUP, CRect(20, id - 80, 120, id - 50), id));
        ++id;
        c.button->SetCheck(1);
        EXPECT_EQ(0, c.button->SendMessage(c.other, 0, 0));
        EXPECT_EQ(1, c.button->GetCheck()) << "message " << c.other << " is another variant's";
        EXPECT_EQ(0, c.button->SendMessage(c.own, 0, 0));
        EXPECT_EQ(0, c.button->GetCheck()) << "message " << c.own;
    }
    EXPECT_EQ(CxSkinButton::kRadioInfoMessage, (UINT)WM_USER + 0x100);
    EXPECT_EQ(CxSkinButtonNew::kRadioInfoMessage, (UINT)WM_USER + 0x1000);
    EXPECT_EQ(CxSkinButtonGreen::kRadioInfoMessage, (UINT)WM_USER + 0x1001);
}

// Two groups: WS_GROUP on a opens one that runs through b and c, and WS_GROUP on alone ends it and
// opens the next. A radio added between them joins the first group unless it has WS_GROUP too.
struct RadioGroup {
    // Must stay ahead of the buttons: members are destroyed in reverse order, so the parent window
    // goes last.
    Host host;
    CxSkinButton a, b, c, alone;
    RadioGroup()
    {
        Bind(a, host.wnd, BS_AUTORADIOBUTTON | WS_GROUP, CRect(20, 20, 120, 40), 100);
        Bind(b, host.wnd, BS_AUTORADIOBUTTON, CRect(20, 50, 120, 70), 101);
        Bind(c, host.wnd, BS_AUTORADIOBUTTON, CRect(20, 80, 120, 100), 102);
        Bind(alone, host.wnd, BS_AUTORADIOBUTTON | WS_GROUP, CRect(20, 110, 120, 130), 103);
    }
    // One digit a radio, in the order a, b, c, alone: "0101" means that b and alone are checked.
    std::string Checks() const
    {
        std::string text;
        for (const CxSkinButton* button : {&a, &b, &c, &alone})
            text += std::to_string(button->GetCheck());
        return text;
    }
};

TEST(SkinButtonTest, CheckingARadioUnchecksItsGroupOnceThePostedMessagesArrive)
{
    RadioGroup group;
    group.a.SetCheck(1);
    // Needed before the next check: a's messages to its group would otherwise still be queued and
    // would clear c on arrival.
    windowtests::PumpPending();
    group.c.SetCheck(1);
    group.alone.SetCheck(1);
    // a still shows 1 although c is checked, because the message is posted, not sent. The pump
    // below delivers it, and 1011 becomes 0011.
    EXPECT_EQ("1011", group.Checks()) << "the others change only after the sender";
    windowtests::PumpPending();
    EXPECT_EQ("0011", group.Checks());
    group.b.SetCheck(1);
    windowtests::PumpPending();
    EXPECT_EQ("0101", group.Checks()) << "the radio alone in its group keeps its check";
    group.b.SetCheck(0);
    windowtests::PumpPending();
    EXPECT_EQ("0001", group.Checks()) << "unchecking posts nothing";
}

TEST(SkinButtonTest, ADisabledOrHiddenRadioStillClearsItsGroup)
{
    // The group walk passes over disabled and hidden members, the sender too.
    RadioGroup group;
    group.a.SetCheck(1);
    windowtests::PumpPending();
    group.c.SetCheck(1);
    windowtests::PumpPending();
    ASSERT_EQ("0010", group.Checks());
    // The disabled b is the sender now, and c must lose its check all the same: 0010 becomes 0100.
    group.b.EnableWindow(FALSE);
    group.b.SetCheck(1);
    windowtests::PumpPending();
    EXPECT_EQ("0100", group.Checks());
    group.b.EnableWindow(TRUE);
    group.c.ShowWindow(SW_HIDE);
    group.c.SetCheck(1);
    windowtests::PumpPending();
    EXPECT_EQ("0010", group.Checks());
}

TEST(SkinButtonTest, ARadioOfAnotherVariantIgnoresTheGroupsMessage)
{
    Host host;
    CxSkinButton a;
    CxSkinButtonNew b;
    Bind(a, host.wnd, BS_AUTORADIOBUTTON | WS_GROUP, CRect(20, 20, 120, 40), 100);
    Bind(b, host.wnd, BS_AUTORADIOBUTTON, CRect(20, 50, 120, 70), 101);
    // Both radios of the group are checked before the pump, so whatever either has posted arrives
    // while the other's check is set. Each answers its own number alone, 0x500 or 0x1400, so both
    // stay checked.
    b.SetCheck(1);
    a.SetCheck(1);
    windowtests::PumpPending();
    EXPECT_EQ(1, b.GetCheck()) << "CxSkinButtonNew clears on its own message only";
    b.SetCheck(1);
    windowtests::PumpPending();
    EXPECT_EQ(1, a.GetCheck()) << "and CxSkinButton on its own";
    EXPECT_EQ(1, b.GetCheck());
}

// hovers is what a move must lead to; for the reduced variant it is false, and the flag must stay
// off throughout.
template <class Button>
void HoverFollowsMoveAndLeave(Probe<Button>& button, bool hovers, const char* name)
{
    ::SetCursorPos(CenterOnScreen(button).x, CenterOnScreen(button).y);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(hovers, (bool)button.m_bHover) << name << " after a move";
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(button.m_bHover) << name << " after the leave";
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(11, 10));
    EXPECT_EQ(hovers, (bool)button.m_bHover) << name << " after the next move";
    // The leave notification comes once the cursor is gone.
    ::SetCursorPos(5, 5);
    // Here the leave message comes from Windows in its own time, hence the wait with a limit. A
    // variant that does not hover has nothing to wait for.
    if (hovers) {
        EXPECT_TRUE(windowtests::PumpUntil([&] { return !button.m_bHover; }, 10000)) << name;
    }
}

TEST(SkinButtonTest, HoverStartsOnAMoveAndEndsOnLeaveButNotInTheReducedVariant)
{
    Host host;
    Probe<CxSkinButton> plain;
    Probe<CxSkinButtonNew> reduced;
    Probe<CxSkinButtonGreen> green;
    ASSERT_TRUE(Bind(plain, host.wnd, BS_PUSHBUTTON, CRect(20, 20, 120, 50), 100));
    ASSERT_TRUE(Bind(reduced, host.wnd, BS_PUSHBUTTON, CRect(20, 60, 120, 90), 101));
    ASSERT_TRUE(Bind(green, host.wnd, BS_PUSHBUTTON, CRect(20, 100, 120, 130), 102));
    HoverFollowsMoveAndLeave(plain, true, "CxSkinButton");
    HoverFollowsMoveAndLeave(reduced, false, "CxSkinButtonNew");
    HoverFollowsMoveAndLeave(green, true, "CxSkinButtonGreen");
}

// Buttons clicked one after the other with the mouse, as a person goes from
// page to page: once the mouse has left them, only the one with the focus
// shows its focus face, the others their normal face; also push buttons
// that a template makes owner-drawn.
void ClickInTurnAndLeave(DWORD style)
{
    Host host;
    Probe<CxSkinButton> buttons[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Bind(buttons[i], host.wnd, style, CRect(20, 20 + 40 * i, 60, 40 + 40 * i), 100 + i));
        // The colours checked below rely on this order: the first picture is the normal face, the
        // fifth the focus face.
        buttons[i].SetSkin(IDB_TEST_RED, IDB_TEST_GREEN, IDB_TEST_BLUE, IDB_TEST_GREY, IDB_TEST_YELLOW, 0, 0, 0, 0);
    }
    for (auto& button : buttons) {
        windowtests::ClickAtScreen(CenterOnScreen(button));
        // The condition never holds, so this keeps messages flowing for the full time and lets
        // each click finish before the next.
        windowtests::PumpUntil([] { return false; }, 300);
    }
    // Outside the host window, which ends at (540, 400), so no button keeps the cursor.
    windowtests::MoveMouseTo(CPoint(700, 600));
    // Reads what the window really shows, through its own DC. One pixel is enough, as each face
    // has a single colour.
    auto face = [](CWnd& button) {
        HDC dc = ::GetDC(button.m_hWnd);
        const COLORREF at = ::GetPixel(dc, 3, 3);
        ::ReleaseDC(button.m_hWnd, dc);
        return at;
    };
    const COLORREF want[] = {kRed, kRed, kYellow};
    for (int i = 0; i < 3; ++i) {
        // Polls, because the leave message and the repaint come some time after the move; the
        // third button was clicked last and keeps the focus.
        EXPECT_TRUE(windowtests::PumpUntil([&] { return !buttons[i].m_bHover && face(buttons[i]) == want[i]; }, 3000))
            << "style " << style << ", button " << i << ": colour " << std::hex << face(buttons[i]) << ", hover "
            << buttons[i].m_bHover << ", checked " << buttons[i].m_bCheck;
    }
}

TEST(SkinButtonTest, ButtonsClickedInTurnShowTheirNormalFaceOnceTheMouseAndFocusHaveLeft)
{
    // BS_PUSHBUTTON becomes owner-drawn through the binding, while BS_OWNERDRAW is so before it.
    for (DWORD style : {DWORD(BS_PUSHBUTTON), DWORD(BS_OWNERDRAW)})
        ClickInTurnAndLeave(style);
}

TEST(SkinButtonTest, ReleaseOverACheckBoxTogglesItWhereverThePressBegan)
{
    Host host;
    Probe<CxSkinButton> check, radio;
    ASSERT_TRUE(Bind(check, host.wnd, BS_AUTOCHECKBOX, CRect(20, 20, 120, 50), 100));
    ASSERT_TRUE(Bind(radio, host.wnd, BS_AUTORADIOBUTTON | WS_GROUP, CRect(20, 60, 120, 90), 101));
    // No button-down is sent at all. The client area is 100 wide, so the release at x 300 is
    // outside and changes nothing: the check box runs 1, 0, 0, 1.
    const struct { LPARAM point; int check; int radio; } releases[] = {
        {MAKELPARAM(10, 10), 1, 1}, {MAKELPARAM(50, 15), 0, 1}, {MAKELPARAM(300, 15), 0, 1}, {MAKELPARAM(5, 5), 1, 1}};
    for (const auto& r : releases) {
        check.SendMessage(WM_LBUTTONUP, 0, r.point);
        radio.SendMessage(WM_LBUTTONUP, 0, r.point);
        EXPECT_EQ(r.check, check.GetCheck()) << "release at " << LOWORD(r.point);
        EXPECT_EQ(r.radio, radio.GetCheck()) << "release at " << LOWORD(r.point);
    }
    // In the loop the radio was already checked when the outside release came, so it takes an
    // unchecked one to show that such a release sets nothing.
    radio.SetCheck(0);
    radio.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 15));
    EXPECT_EQ(0, radio.GetCheck()) << "a release outside the radio";
}

// The mouse messages a move of the cursor to the point (client coordinates) gives:
// the button's drawing reads the cursor too.
void MoveTo(CWnd& button, UINT message, UINT flags, CPoint point)
{
    CPoint screen(point);
    button.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    button.SendMessage(message, flags, MAKELPARAM(point.x, point.y));
}

TEST(SkinButtonTest, PushedLookFollowsTheCursorWhileTheButtonIsHeld)
{
    Host host;
    Probe<CxSkinButton> button;
    ASSERT_TRUE(Bind(button, host.wnd, BS_PUSHBUTTON, CRect(20, 20, 120, 50), 100));
    auto pushed = [&] { return (button.GetState() & BST_PUSHED) != 0; };
    MoveTo(button, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(10, 10));
    ASSERT_TRUE(button.m_bLButtonDown);
    // The capture keeps mouse messages coming after the cursor has left the button, which the
    // moves below depend on in real use.
    ASSERT_EQ(button.m_hWnd, ::GetCapture());
    EXPECT_TRUE(pushed());
    // With a width of 100, x 200 and 210 are outside. Two moves on each side show that the look
    // changes at the crossing and then holds.
    const struct { CPoint point; bool pushed; } moves[] = {
        {CPoint(200, 10), false}, {CPoint(210, 12), false}, {CPoint(10, 10), true}, {CPoint(50, 5), true}};
    for (const auto& m : moves) {
        MoveTo(button, WM_MOUSEMOVE, MK_LBUTTON, m.point);
        EXPECT_EQ(m.pushed, pushed()) << "move to " << m.point.x;
        EXPECT_FALSE(button.m_bHover) << "no hover while held";
    }
    // Losing the focus ends the press without a release: the held flag is cleared and the capture
    // given up.
    button.SendMessage(WM_KILLFOCUS);
    EXPECT_FALSE(button.m_bLButtonDown);
    EXPECT_NE(button.m_hWnd, ::GetCapture());

    // Windows reports the second press of a quick pair as a double click in place of a
    // button-down, so ignoring it would lose that press.
    MoveTo(button, WM_LBUTTONDBLCLK, MK_LBUTTON, CPoint(10, 10));
    EXPECT_TRUE(button.m_bLButtonDown) << "a double click is another press";
    MoveTo(button, WM_LBUTTONUP, 0, CPoint(10, 10));
    EXPECT_FALSE(button.m_bLButtonDown);
    EXPECT_FALSE(pushed());
    ::SetCursorPos(5, 5);
    windowtests::PumpPending();
}

TEST(SkinButtonTest, ToolTipIsMadeOnceAndItsTextUpdated)
{
    Host host;
    Probe<CxSkinButton> button;
    ASSERT_TRUE(Bind(button, host.wnd, BS_PUSHBUTTON, kPlace, 100));
    EXPECT_EQ(nullptr, button.m_tooltip.m_hWnd);
    button.SetToolTipText(L"Scan now");
    ASSERT_NE(nullptr, button.m_tooltip.m_hWnd);
    // The second text must reach the same window and tool: a new window would change the handle, a
    // second tool would raise the count to 2.
    HWND tip = button.m_tooltip.m_hWnd;
    EXPECT_EQ(1, button.m_tooltip.GetToolCount());
    EXPECT_EQ(CString(L"Scan now"), button.m_tooltip.GetText(&button));
    button.SetToolTipText(L"Clean");
    EXPECT_EQ(tip, button.m_tooltip.m_hWnd);
    EXPECT_EQ(1, button.m_tooltip.GetToolCount());
    EXPECT_EQ(CString(L"Clean"), button.m_tooltip.GetText(&button));
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)); // relayed to the tip
}

template <class Button>
std::string GuardedFailure(int& result)
{
    testsupport::ProgramLogWatch log;
    Probe<Button> button;
    // Guard must catch the exception and return the fallback, 7. The lambda names its return type
    // because a body that only throws would be deduced as void.
    result = button.Guard(L"SetSkin", 7, []() -> int { throw std::runtime_error("lost"); });
    return log.Added();
}

TEST(SkinButtonTest, OnlyCxSkinButtonLogsWhatItsGuardCatches)
{
    int result = 0;
    std::string added = GuardedFailure<CxSkinButton>(result);
    EXPECT_EQ(7, result);
    EXPECT_NE(std::string::npos, added.find("Exception caught in CxSkinButton::SetSkin\r\n")) << added;
    added = GuardedFailure<CxSkinButtonNew>(result);
    EXPECT_EQ(7, result);
    // Looks for the shorter text, so a line under any class name would fail the test.
    EXPECT_EQ(std::string::npos, added.find("Exception caught in")) << added;
    added = GuardedFailure<CxSkinButtonGreen>(result);
    EXPECT_EQ(7, result);
    EXPECT_EQ(std::string::npos, added.find("Exception caught in")) << added;
}

} // namespace
