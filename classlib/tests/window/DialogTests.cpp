// Dialogs from the test templates: modal (also from a worker thread) and
// modeless, data exchange both ways, OK and Cancel.
#include "testsupport/windows/WindowTestSupport.h"
#include "WindowTestIds.h"
#include <gtest/gtest.h>
#include <functional>
#include <thread>
#include <vector>

using windowtests::WaitForDialog;

namespace {

// Runs real dialogs from resource templates and checks their data exchange, ownership, key
// handling and controls. DataDialog ties its members to control IDs, and its OnInitDialog calls
// the test's onInit once the controls are loaded. DoModal blocks, so the modal tests act as the
// user from such a hook, or from another thread, and compare the results after it returns.
// Modeless dialogs are made with Create and ended with DestroyWindow. The application's m_pMainWnd
// is shared between tests: those that set it must put it back to null before their window goes out
// of scope.
class DataDialog : public CDialog {
    DECLARE_DYNAMIC(DataDialog)
    DECLARE_MESSAGE_MAP()
public:
    DataDialog() : CDialog(IDD_DATA) {}

    // These starting values are also what the tests expect to find in the controls after loading,
    // so changing one means changing the expectations.
    CString m_name = L"first";
    int m_count = 12;
    double m_ratio = 0.5;
    int m_flag = BST_CHECKED;
    // A zero-based index within the radio group: 1 stands for the second button, -1 for none
    // checked.
    int m_radio = 1;
    CEdit m_nameEdit;
    CListBox m_list;
    int m_clicks = 0;
    // Runs inside DoModal, on the thread that called it. It may be left empty.
    std::function<void(DataDialog&)> onInit;

    BOOL OnInitDialog() override
    {
        // The base class comes first because it attaches the control members and loads the values.
        // A hook run before it would find empty controls, and its edits would be overwritten by
        // the load.
        CDialog::OnInitDialog();
        if (onInit)
            onInit(*this);
        // TRUE leaves it to the dialog manager to set the first focus.
        return TRUE;
    }

protected:
    // One function serves both directions: dx says whether members go to the controls or come back
    // from them. An ID paired with the wrong member would therefore go wrong both ways.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IDC_NAME, m_nameEdit);
        DDX_Control(dx, IDC_LIST, m_list);
        DDX_Text(dx, IDC_NAME, m_name);
        // A check belongs directly after the exchange of the same control. While loading, it also
        // sets the edit's own limit to 20, which the first test reads back.
        DDV_MaxChars(dx, m_name, 20);
        DDX_Text(dx, IDC_COUNT, m_count);
        DDX_Text(dx, IDC_RATIO, m_ratio);
        DDX_Check(dx, IDC_FLAG, m_flag);
        // Names only the first button of the group; the others are found from it.
        DDX_Radio(dx, IDC_RADIO1, m_radio);
    }
    void OnPlainClicked() { ++m_clicks; }
};

IMPLEMENT_DYNAMIC(DataDialog, CDialog)

BEGIN_MESSAGE_MAP(DataDialog, CDialog)
    ON_BN_CLICKED(IDC_FLAG, &DataDialog::OnPlainClicked)
END_MESSAGE_MAP()

CString ItemText(CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text;
}

// The controls exist only while DoModal runs, so the hook copies what it sees into locals, which
// are compared afterwards.
TEST(DialogTest, ModalDialogLoadsTheControlsAndSavesThemOnOk)
{
    DataDialog dialog;
    CString loadedName, loadedCount, loadedRatio;
    UINT loadedFlag = 0, loadedRadio = 0;
    bool controlsAttached = false;
    dialog.onInit = [&](DataDialog& d) {
        loadedName = ItemText(d, IDC_NAME);
        loadedCount = ItemText(d, IDC_COUNT);
        loadedRatio = ItemText(d, IDC_RATIO);
        loadedFlag = d.IsDlgButtonChecked(IDC_FLAG);
        EXPECT_EQ(20, d.SendDlgItemMessage(IDC_NAME, EM_GETLIMITTEXT));
        loadedRadio = d.GetCheckedRadioButton(IDC_RADIO1, IDC_RADIO3);
        // The permanent lookup finds only wrappers attached to a window. Getting the member's own
        // address back shows that the exchange attached it, and that no temporary wrapper stands
        // in.
        controlsAttached = CWnd::FromHandlePermanent(::GetDlgItem(d, IDC_NAME)) == &d.m_nameEdit &&
                           d.m_nameEdit.IsKindOf(RUNTIME_CLASS(CEdit));
        EXPECT_EQ(&d, CWnd::FromHandlePermanent(d.m_hWnd));
        wchar_t className[16];
        ::GetClassNameW(d, className, 16);
        // This is the class name Windows gives its standard dialogs.
        EXPECT_STREQ(L"#32770", className);

        // The user's edits, then OK.
        d.SetDlgItemText(IDC_NAME, L"second");
        // The blanks around the number are deliberate: the save must still read -40.
        d.SetDlgItemText(IDC_COUNT, L" -40 ");
        d.SetDlgItemText(IDC_RATIO, L"2.25");
        d.CheckDlgButton(IDC_FLAG, BST_UNCHECKED);
        d.CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO3);
        // Posted, not sent: the dialog is still initialising here, and OK should arrive once the
        // modal loop runs.
        d.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(IDOK, dialog.DoModal());

    EXPECT_EQ(CString(L"first"), loadedName);
    EXPECT_EQ(CString(L"12"), loadedCount);
    EXPECT_EQ(CString(L"0.5"), loadedRatio);
    EXPECT_EQ((UINT)BST_CHECKED, loadedFlag);
    EXPECT_EQ((UINT)IDC_RADIO2, loadedRadio);
    EXPECT_TRUE(controlsAttached);

    EXPECT_EQ(CString(L"second"), dialog.m_name);
    EXPECT_EQ(-40, dialog.m_count);
    EXPECT_DOUBLE_EQ(2.25, dialog.m_ratio);
    EXPECT_EQ(BST_UNCHECKED, dialog.m_flag);
    EXPECT_EQ(2, dialog.m_radio);
    // The windows are gone and both wrappers are detached, while the saved values stay in the
    // members.
    EXPECT_EQ(nullptr, dialog.m_hWnd);
    EXPECT_EQ(nullptr, dialog.m_nameEdit.m_hWnd);
}

TEST(DialogTest, RadioGroupWithNoneCheckedSavesMinusOne)
{
    DataDialog dialog;
    dialog.m_radio = -1;
    // Starts at 1 so that the 0 expected below, meaning no button checked, must come from the
    // hook.
    UINT checked = 1;
    dialog.onInit = [&](DataDialog& d) {
        checked = d.GetCheckedRadioButton(IDC_RADIO1, IDC_RADIO3);
        // EndDialog only marks the dialog to end. Its controls still exist when the next line
        // saves from them.
        d.EndDialog(IDOK);
        d.UpdateData(TRUE);
    };
    dialog.m_radio = -1;
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(0u, checked);
    EXPECT_EQ(-1, dialog.m_radio);
}

TEST(DialogTest, CancelKeepsTheMembersAndNotificationsReachTheMap)
{
    DataDialog dialog;
    dialog.onInit = [&](DataDialog& d) {
        d.SetDlgItemText(IDC_NAME, L"not saved");
        ::SendMessageW(::GetDlgItem(d, IDC_FLAG), BM_CLICK, 0, 0);
        // Cancel closes without a save, so "not saved" stays in the control and m_name keeps
        // "first".
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(CString(L"first"), dialog.m_name);
    // BM_CLICK was sent, so the flag's click notification had gone through the message map before
    // the hook went on.
    EXPECT_EQ(1, dialog.m_clicks);
}

TEST(DialogTest, TextThatIsNoNumberFailsTheSaveAndKeepsTheDialogOpen)
{
    DataDialog dialog;
    // Starts as TRUE, so the FALSE expected below has to come from UpdateData.
    BOOL saved = TRUE;
    HWND focusAfter = nullptr;
    dialog.onInit = [&](DataDialog& d) {
        d.SetDlgItemText(IDC_COUNT, L"12x");
        // The complaint is a message box of the dialog's thread: answer it from another.
        std::thread closer([] {
            HWND box = WaitForDialog(L"Veltrix window tests");
            if (box)
                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        // Does not return until the message box is answered, so the closing thread has to be
        // started before this call.
        saved = d.UpdateData(TRUE);
        // A std::thread destroyed while still joinable ends the program, so it is joined before
        // the hook returns.
        closer.join();
        focusAfter = ::GetFocus();
        // The failed save leaves the dialog open; without this DoModal would not return.
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_FALSE(saved);
    EXPECT_EQ(12, dialog.m_count);
    EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, IDC_COUNT), nullptr);   // the dialog is gone
    EXPECT_NE(nullptr, focusAfter);
}

TEST(DialogTest, ModalDialogRunsOnAWorkerThread)
{
    // The main window belongs to this thread: the worker's dialog does not take it as owner.
    CWnd main;
    ASSERT_TRUE(windowtests::CreateHost(main, CRect(0, 0, 100, 100), L"Main"));
    windowtests::App().m_pMainWnd = &main;
    DataDialog dialog;
    INT_PTR result = 0;
    DWORD dialogThread = 0;
    // A window belongs to the thread that creates it, so the dialog is made and its messages are
    // handled on the worker.
    std::thread worker([&] {
        dialogThread = ::GetCurrentThreadId();
        result = dialog.DoModal();
    });
    HWND hwnd = WaitForDialog(L"Data exchange");
    ASSERT_NE(nullptr, hwnd);
    EXPECT_EQ(dialogThread, ::GetWindowThreadProcessId(hwnd, nullptr));
    // This thread goes on to block in join and handles no messages there, so an owner window of
    // its own could hold up the worker's dialog.
    EXPECT_EQ(nullptr, ::GetWindow(hwnd, GW_OWNER));
    // Another thread types into it and presses OK.
    ::SendMessageW(::GetDlgItem(hwnd, IDC_NAME), WM_SETTEXT, 0, (LPARAM)L"from outside");
    ::PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
    // The text was sent, so it was in the control before OK was posted. After the join, result and
    // the members can be read without racing the worker.
    worker.join();
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(CString(L"from outside"), dialog.m_name);
    // main is destroyed at the end of this test, and later tests must not find a pointer to it.
    windowtests::App().m_pMainWnd = nullptr;
}

// A dialog that opens another on a command posted to it, as a window opens a
// module window on a message it takes while a dialog of its own is modal.
struct NestingDialog : DataDialog {
    // Must fit in 16 bits, as OnCommand compares it with the low word of wParam.
    static constexpr UINT kOpenInner = 0x7F00;
    std::function<void()> onOpenInner;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Other commands, OK and Cancel among them, go on to the base class, so the dialog can
        // still be closed.
        if (LOWORD(wParam) != kOpenInner)
            return DataDialog::OnCommand(wParam, lParam);
        // Returns only when the inner dialog has closed, so the outer dialog's command handler
        // stays on the stack all that time.
        onOpenInner();
        return TRUE;
    }
};

TEST(DialogTest, ADialogOpenedUnderAModalOneStandsOverItAndEachDepthIsDisabledInTurn)
{
    CWnd main;
    ASSERT_TRUE(windowtests::CreateHost(main, CRect(0, 0, 100, 100), L"Main"));
    windowtests::App().m_pMainWnd = &main;
    NestingDialog outer;
    HWND innerOwner = nullptr, outerWindow = nullptr;
    // Each flag starts as the opposite of what is expected, so a hook that never ran makes the
    // test fail.
    BOOL outerEnabledUnderInner = TRUE, mainEnabledUnderInner = TRUE, outerEnabledAfter = FALSE,
         mainEnabledAfterInner = TRUE, mainEnabledUnderOuter = TRUE;
    outer.onInit = [&](DataDialog& d) {
        mainEnabledUnderOuter = main.IsWindowEnabled();
        outerWindow = d.m_hWnd;
        // As a person sees it: the outer dialog is shown before anything opens over it.
        d.ShowWindow(SW_SHOW);
        // Posted so that the inner dialog opens from the outer one's running modal loop and not
        // from within its initialisation.
        d.PostMessage(WM_COMMAND, NestingDialog::kOpenInner);
    };
    outer.onOpenInner = [&] {
        // No parent: the main window is the owner it is given.
        DataDialog inner;
        inner.onInit = [&](DataDialog& d) {
            innerOwner = ::GetWindow(d, GW_OWNER);
            outerEnabledUnderInner = outer.IsWindowEnabled();
            mainEnabledUnderInner = main.IsWindowEnabled();
            d.PostMessage(WM_COMMAND, IDOK);
        };
        // Runs a second modal loop inside the outer one. The two lines after it look at the moment
        // when just one level has been undone: outer enabled, main still disabled.
        inner.DoModal();
        outerEnabledAfter = outer.IsWindowEnabled();
        mainEnabledAfterInner = main.IsWindowEnabled();
        // Nobody presses a button in the outer dialog, so it is ended here.
        outer.EndDialog(IDOK);
    };
    EXPECT_EQ(IDOK, outer.DoModal());
    EXPECT_FALSE(mainEnabledUnderOuter);
    EXPECT_EQ(outerWindow, innerOwner) << "the inner dialog stands over the outer one, not beside it";
    EXPECT_FALSE(outerEnabledUnderInner);
    EXPECT_FALSE(mainEnabledUnderInner);
    EXPECT_TRUE(outerEnabledAfter) << "the outer dialog takes input again";
    EXPECT_FALSE(mainEnabledAfterInner) << "the main window stays disabled under the outer dialog";
    EXPECT_TRUE(main.IsWindowEnabled()) << "and takes input once the outer dialog is closed";
    windowtests::App().m_pMainWnd = nullptr;
}

TEST(DialogTest, MissingTemplateGivesMinusOne)
{
    // There is no template with this number, so DoModal has to report the failure without running
    // a dialog.
    CDialog dialog(4242);
    EXPECT_EQ(-1, dialog.DoModal());
}

TEST(DialogTest, ModelessDialogLivesUntilDestroyed)
{
    struct Modeless : CDialog {
        bool ended = false;
        // Called last, after the window is gone. The dialog is a local variable, so this only sets
        // a flag and must not delete the object.
        void PostNcDestroy() override { ended = true; }
    } dialog;
    // Unlike DoModal, Create returns with the window in place and runs no loop, so the test hands
    // over messages itself.
    ASSERT_TRUE(dialog.Create(IDD_EMPTY));
    ASSERT_NE(nullptr, dialog.m_hWnd);
    EXPECT_EQ(&dialog, CWnd::FromHandlePermanent(dialog.m_hWnd));
    dialog.ShowWindow(SW_SHOWNOACTIVATE);
    EXPECT_TRUE(dialog.IsWindowVisible());

    // The dialog's keys go through its PreTranslateMessage: Escape becomes IDCANCEL.
    MSG escape{::GetDlgItem(dialog, IDOK), WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(dialog.PreTranslateMessage(&escape));
    MSG other{dialog.m_hWnd, WM_MOUSEMOVE, 0, 0};
    // False means not handled: the calling loop still has to dispatch the mouse move.
    EXPECT_FALSE(dialog.PreTranslateMessage(&other));

    // Escape closed nothing for good: the window still exists here, and a modeless dialog has to
    // be destroyed explicitly.
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_TRUE(dialog.ended);
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

// A window that records the keys offered to its PreTranslateMessage; it
// takes Escape when told to, and passes the rest on to its base.
template <class Base>
struct KeyRecorder : Base {
    using Base::Base;
    // Keys in the order they were offered, including those the window then takes.
    std::vector<WPARAM> keys;
    bool takeEscape = false;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message != WM_KEYDOWN)
            return Base::PreTranslateMessage(msg);
        keys.push_back(msg->wParam);
        // When Escape is taken the base class is not called at all, and true tells the loop to go
        // no further with the key.
        return (takeEscape && msg->wParam == VK_ESCAPE) || Base::PreTranslateMessage(msg);
    }
};

// Posting matters: only messages fetched by a message loop pass through PreTranslateMessage. A
// sent one would go straight to the window procedure.
void PostKey(HWND window, WPARAM key) { ::PostMessageW(window, WM_KEYDOWN, key, 0); }

TEST(DialogTest, ModalDialogOffersItsKeysToItsWindowsButNotToItsOwner)
{
    KeyRecorder<CWnd> owner;
    ASSERT_TRUE(windowtests::CreateHost(owner, CRect(0, 0, 100, 100), L"Owner"));
    struct Dialog : KeyRecorder<CDialog> {
        Dialog(CWnd* owner) : KeyRecorder<CDialog>(IDD_DATA, owner) {}
        KeyRecorder<CDialog> page{IDD_PAGE};
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            // The page is a dialog within the dialog, so a key in its edit has two candidates, the
            // page and then the dialog around it.
            page.Create(IDD_PAGE, this);
            HWND pageEdit = ::GetDlgItem(page, IDC_PAGE_EDIT);
            ::SetFocus(pageEdit);
            // Tab in the page is offered to the page first, whose own
            // IsDialogMessage takes it (and calls the filter again, which lets it pass).
            PostKey(pageEdit, VK_TAB);
            // Escape in the dialog's own edit: the dialog takes it, the dialog manager never sees it.
            PostKey(::GetDlgItem(m_hWnd, IDC_NAME), VK_ESCAPE);
            // Posted after both keys, and posted messages keep their order, so the keys are
            // handled before the dialog closes.
            PostMessage(WM_COMMAND, IDOK);
            // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the
            // first control.
            return FALSE;
        }
    } dialog(&owner);
    dialog.takeEscape = true;
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ((std::vector<WPARAM>{VK_TAB}), dialog.page.keys);
    EXPECT_EQ((std::vector<WPARAM>{VK_ESCAPE}), dialog.keys); // Tab was the page's
    // The owner is a window outside the dialog, so the offering of keys must stop at the dialog.
    EXPECT_TRUE(owner.keys.empty());
    owner.DestroyWindow();
}

TEST(DialogTest, ModalDialogKeysNobodyTakesReachTheDialogManager)
{
    struct Dialog : KeyRecorder<CDialog> {
        Dialog() : KeyRecorder<CDialog>(IDD_DATA) {}
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            PostKey(::GetDlgItem(m_hWnd, IDC_NAME), VK_ESCAPE);
            return TRUE;
        }
    } dialog;
    // takeEscape is off, so the key is recorded and then passed on, and the dialog manager turns
    // it into Cancel.
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ((std::vector<WPARAM>{VK_ESCAPE}), dialog.keys);
}

} // namespace

namespace {

// What a control shows of itself: class, styles, place, text, font and picture size.
struct ControlLook {
    CString className, text;
    LONG_PTR style = 0, exStyle = 0;
    CRect place;
    HFONT font = nullptr; // the dialog's own font (each dialog has one of its own)
    // Font handles differ between dialogs, so fonts are compared by their description.
    LOGFONTW fontLook{};
    // Stays zero when the control has no bitmap.
    CSize picture;
};

ControlLook LookOf(CWnd& dialog, int id)
{
    ControlLook look;
    CWnd* control = dialog.GetDlgItem(id);
    // A missing control gives an empty look, which the caller recognises by its empty class name.
    if (!control)
        return look;
    wchar_t name[64] = {};
    ::GetClassNameW(control->m_hWnd, name, 64);
    look.className = name;
    control->GetWindowText(look.text);
    look.style = ::GetWindowLongPtrW(control->m_hWnd, GWL_STYLE);
    look.exStyle = ::GetWindowLongPtrW(control->m_hWnd, GWL_EXSTYLE);
    look.place = windowtests::PlaceInParent(*control);
    look.font = reinterpret_cast<HFONT>(control->SendMessage(WM_GETFONT));
    ::GetObjectW(look.font, sizeof(look.fontLook), &look.fontLook);
    BITMAP bitmap{};
    // Controls without an image answer 0 and skip the size. The bitmap still belongs to the
    // control, so it is not deleted here.
    if (auto image = reinterpret_cast<HBITMAP>(control->SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
        image && ::GetObjectW(image, sizeof(bitmap), &bitmap))
        look.picture = CSize(bitmap.bmWidth, bitmap.bmHeight);
    return look;
}

std::vector<int> ChildIdsInOrder(CWnd& dialog)
{
    std::vector<int> ids;
    // Walks the children from the top of the Z order down, which is also the order in which Tab
    // visits them.
    for (HWND child = ::GetWindow(dialog.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ids.push_back(::GetDlgCtrlID(child));
    return ids;
}

} // namespace

// One dialog gets all its controls from a single template, the other gets part of them and adds
// the rest afterwards. The two must match control by control and in tab order.
TEST(DialogTest, ControlsOfATemplateMadeLaterLookAsTheDialogManagerMakesThem)
{
    CDialog whole, first;
    ASSERT_TRUE(whole.Create(IDD_PARTS_WHOLE));
    ASSERT_TRUE(first.Create(IDD_PARTS_FIRST));
    EXPECT_FALSE(first.CreateTemplateControls(9999)) << "a missing template";
    ASSERT_TRUE(first.CreateTemplateControls(IDD_PARTS_REST));

    for (int id : {IDC_PART_ALWAYS, IDC_PART_BUTTON, IDC_PART_PICTURE, IDC_PART_EDIT, IDC_PART_LIST, IDC_PART_ODD}) {
        const ControlLook expected = LookOf(whole, id), made = LookOf(first, id);
        // Two missing controls would compare as equal, so the control must be shown to exist
        // first.
        ASSERT_FALSE(expected.className.IsEmpty()) << id;
        EXPECT_EQ(expected.className, made.className) << id;
        EXPECT_EQ(expected.text, made.text) << id;
        EXPECT_EQ(expected.style, made.style) << id;
        EXPECT_EQ(expected.exStyle, made.exStyle) << id;
        EXPECT_EQ(expected.place, made.place) << id;
        // The dialog's font where the dialog manager gave one (a picture keeps none).
        EXPECT_EQ(expected.font ? first.SendMessage(WM_GETFONT) : 0, reinterpret_cast<LRESULT>(made.font)) << id;
        EXPECT_EQ(expected.fontLook.lfHeight, made.fontLook.lfHeight) << id;
        EXPECT_EQ(expected.fontLook.lfWeight, made.fontLook.lfWeight) << id;
        EXPECT_EQ(expected.fontLook.lfCharSet, made.fontLook.lfCharSet) << id;
        EXPECT_STREQ(expected.fontLook.lfFaceName, made.fontLook.lfFaceName) << id;
        EXPECT_EQ(expected.picture, made.picture) << id;
    }
    // If neither dialog had loaded the bitmap, the sizes would be equal at zero and the loop would
    // not notice.
    EXPECT_NE(CSize(), LookOf(first, IDC_PART_PICTURE).picture) << "the picture static loaded its bitmap";
    EXPECT_EQ(ChildIdsInOrder(whole), ChildIdsInOrder(first)) << "the tab order";
    whole.DestroyWindow();
    first.DestroyWindow();
}
