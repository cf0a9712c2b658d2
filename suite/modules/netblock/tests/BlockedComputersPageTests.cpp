// The blocked computers page in the library's frame (module type 5), driven at
// the screen: rules added and deleted, saved to FWDATA\NetBlocker.DB and read
// back with the suite's tree class; the apply request to the stand-in firewall
// object and its answer, whose result the frame's sink converts to a number
// before it tells success from failure; the network block switched through the
// stand-in service with the one request it takes, and other requests refused.
#include "suite/foundation/BufferToStructure.h"
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/modules/netblock/BlockedComputerRules.h"
#include "suite/modules/netblock/NetBlockIds.h"
#include "testsupport/windows/SuiteFrameSession.h"
#include <commctrl.h>
#include <shlwapi.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using namespace suiteframe;

const wchar_t kProductKey[] = L"SOFTWARE\\VeltrixTests\\NetBlockProduct";
const wchar_t kFirewallKey[] = L"SOFTWARE\\Sieveline";
// Must equal kNetworkBlockKey, since NetworkBlock reads here what the service writes on the page's
// request.
const wchar_t kServiceKey[] = L"SYSTEM\\CurrentControlSet\\Services\\SievelineIM";

// getline splits at the line feed only, so a carriage return is cut off by hand. Blank lines and
// the "listening" line are dropped, which lets the tests count and compare the remaining entries
// directly.
std::vector<std::string> Lines(const std::wstring& path)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadText(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line != "listening")
            lines.push_back(line);
    }
    return lines;
}

// Creates the key when it is missing, so SetUp can write right after deleting a tree. The size is
// in bytes.
void SetValue(const wchar_t* keyPath, const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    ::RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    ::RegCloseKey(key);
}

void SetString(const wchar_t* key, const wchar_t* name, const std::wstring& value)
{
    // REG_SZ data counts its ending null: a text of two characters is stored as (2 + 1) * 2 = 6
    // bytes.
    SetValue(key, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

DWORD NetworkBlock()
{
    // While the value is missing this mark stays, so an absent value passes neither for on (1) nor
    // for off (0).
    DWORD value = 0xDEAD, size = 4;
    ::RegGetValueW(HKEY_LOCAL_MACHINE, kServiceKey, L"EnableNetworkBlock", RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

// The rules file as the suite's tree class reads it: address and action by key.
std::vector<std::pair<uint32_t, suite::BlockedComputerRule>> StoredRules()
{
    // The sizes describe the stored nodes: a four-byte key, read below as uint32_t, and 52 bytes
    // of rule, the last of which, at offset 51, the first test checks.
    suite::CBufferToStructure tree(4, 52, suite::CBufferToStructure::KeyOrder::DoubleWord);
    tree.SetCheckSizeAndName(false);
    std::vector<std::pair<uint32_t, suite::BlockedComputerRule>> rules;
    // A file that does not load gives an empty list, and the callers' ASSERT_EQ on the size then
    // stops them before they index it.
    if (!tree.Load((Folder() + L"FWDATA\\NetBlocker.DB").c_str(), true))
        return rules;
    for (suite::TreeNode* node = tree.GetFirst(); node; node = tree.GetNext(node)) {
        suite::BlockedComputerRule rule;
        // Copied out, because the tree and its nodes are gone when this function returns.
        std::memcpy(&rule, node->data, sizeof(rule));
        rules.push_back({*reinterpret_cast<const uint32_t*>(node->key), rule});
    }
    return rules;
}

std::wstring Cell(HWND page, int row, int column)
{
    // Stays empty when the row does not exist. List view messages carry pointers unconverted
    // between processes, so this buffer works only with a list in the test's own process.
    wchar_t text[128] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 128;
    ::SendMessageW(::GetDlgItem(page, IDC_BLOCKED_LIST), LVM_GETITEMTEXTW, row, (LPARAM)&item);
    return text;
}

int Rows(HWND page) { return static_cast<int>(::SendDlgItemMessageW(page, IDC_BLOCKED_LIST, LVM_GETITEMCOUNT, 0, 0)); }

// The rows the list shows selected, one bit a row (bit n: row n).
unsigned SelectedRows(HWND page)
{
    HWND list = ::GetDlgItem(page, IDC_BLOCKED_LIST);
    // Rows 1 and 3 selected give 2 + 8 = 10. Rows from 32 on have no bit, so the loop ends there.
    unsigned rows = 0;
    for (int row = ListView_GetNextItem(list, -1, LVNI_SELECTED); row >= 0 && row < 32;
         row = ListView_GetNextItem(list, row, LVNI_SELECTED))
        rows |= 1u << row;
    return rows;
}

// A click at a list row, with Ctrl held when adding to the selection, sent
// at the screen in one go; returns once the list shows the selection that
// click makes.
void ClickRow(HWND page, int row, bool control)
{
    HWND list = ::GetDlgItem(page, IDC_BLOCKED_LIST);
    // LVM_GETITEMRECT reads the wanted part of the row from the left member before it overwrites
    // the rectangle.
    RECT rect{LVIR_BOUNDS};
    ::SendMessageW(list, LVM_GETITEMRECT, row, (LPARAM)&rect);
    POINT at{rect.left + 20, (rect.top + rect.bottom) / 2};
    ::ClientToScreen(list, &at);
    // Worked out before the click: row 1 selected (2) and row 3 clicked with Ctrl (8) must give
    // 10. Ctrl on a row already selected would clear it instead, so such a click is not for this
    // helper.
    const unsigned selected = (control ? SelectedRows(page) : 0u) | (1u << row);
    windowtests::MoveMouseTo(at);
    // At most four events: Ctrl down, button down, button up, Ctrl up. SendInput keeps them
    // together, so no other input falls between pressing Ctrl and letting it go. Without Ctrl only
    // the first two slots are used.
    INPUT input[4]{};
    UINT count = 0;
    if (control) {
        input[count].type = INPUT_KEYBOARD;
        input[count++].ki.wVk = VK_CONTROL;
    }
    for (DWORD button : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
        input[count].type = INPUT_MOUSE;
        input[count++].mi.dwFlags = button;
    }
    if (control) {
        input[count].type = INPUT_KEYBOARD;
        input[count].ki.wVk = VK_CONTROL;
        input[count++].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    ::SendInput(count, input, sizeof(INPUT));
    EXPECT_TRUE(WaitFor([&] { return SelectedRows(page) == selected; }))
        << "row " << row << " clicked: selected " << std::hex << SelectedRows(page) << ", not " << selected;
}

// The keyboard's focus, on the thread of control, is in control.
bool FocusIn(HWND control)
{
    // The size member must be set or the call fails. GetFocus would see only the calling thread's
    // own focus, hence the query by the control's thread. A child counts as well, since the
    // address control's fields are windows inside it.
    GUITHREADINFO info{sizeof(info)};
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(control, nullptr), &info) &&
           (info.hwndFocus == control || ::IsChild(control, info.hwndFocus));
}

// Types an address into the rule dialog's address control, from its first
// field, once the click there has put the focus in it.
void TypeAddress(HWND dialog, const std::wstring& address)
{
    HWND field = ::GetDlgItem(dialog, IDC_EDIT_RULE_ADDRESS);
    EXPECT_TRUE(windowtests::WaitUntilReachable(field)) << "the address control";
    RECT rect{};
    ::GetWindowRect(field, &rect);
    // Six pixels from the left edge is inside the first field, so typing fills the address from
    // its start.
    windowtests::ClickAtScreen(POINT{rect.left + 6, (rect.top + rect.bottom) / 2});
    // Keys typed before the focus arrives would go to another window.
    EXPECT_TRUE(WaitFor([&] { return FocusIn(field); })) << "the click puts the focus in the address control";
    Type(address);
}

// How many of the firewall's answers the frame has handled (the stand-in
// notes each once the frame's sink has returned from it).
size_t HandledAnswers()
{
    // rfind from position 0 matches only at the start of a line, so other logged calls, such as
    // "apply", are not counted.
    const auto calls = Lines(Folder() + L"SievelineFirewall.calls.txt");
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [](const std::string& line) { return line.rfind("answer ", 0) == 0; }));
}

class BlockedComputersPage : public FrameSession {
protected:
    void SetUp() override
    {
        ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kProductKey);
        ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kServiceKey);
        // The settings written below name this key as the product's, and its AppFolder names the
        // test folder, where the tests look for FWDATA.
        SetString(kProductKey, L"AppFolder", Folder());
        // The firewall is installed: its program path names a file that exists.
        SetString(kFirewallKey, L"AppPath", Folder() + L"SievelineFirewall.dll");
        WriteSettings({{L"PRODUCT_REG", kProductKey}});
        ::DeleteFileW((Folder() + L"FWDATA\\NetBlocker.DB").c_str());
        ::DeleteFileW((Folder() + L"SievelineFirewall.calls.txt").c_str());
        ::DeleteFileW((Folder() + L"SuiteServiceStandIn.requests.txt").c_str());
        // Started once the old request log is gone, so the log holds this test's requests only,
        // and before the frame, because the page sends a request without retries.
        m_service = std::make_unique<testsupport::RunningProgram>(
            (L"\"" + Folder() + L"SuiteServiceStandIn.exe\"").c_str());
        ASSERT_TRUE(m_service->Started());
        FrameSession::SetUp();
    }

    void TearDown() override
    {
        // The frame closes first and the service after it; the keys go last, when neither is using
        // them.
        FrameSession::TearDown();
        m_service.reset();
        ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kProductKey);
        ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kFirewallKey);
        ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kServiceKey);
    }

    void Answers(const char* lines)
    {
        std::ofstream((Folder() + L"SievelineFirewall.answers.txt").c_str()) << lines;
    }

    HWND ThePage(HWND frame)
    {
        HWND page = nullptr;
        // Being visible is not enough: the page must also hold the blocked list, which tells it
        // from another module's page.
        WaitFor([&] {
            page = VisiblePage(frame);
            return page && ::GetDlgItem(page, IDC_BLOCKED_LIST);
        });
        Check(page != nullptr, "the blocked computers page is shown");
        return page;
    }

    // Add: the rule dialog, an address typed, the action picked, then OK.
    HWND AddRule(HWND page, const std::wstring& address, bool block)
    {
        ClickControl(page, IDC_BLOCKED_ADD);
        HWND dialog = windowtests::WaitForDialog(L"Blocked Computers", 10000);
        Check(dialog != nullptr, "the rule dialog");
        if (!dialog)
            return nullptr;
        // Index 0 is Allow, so only a Block rule needs a pick from the list below.
        Check(::SendDlgItemMessageW(dialog, IDC_EDIT_RULE_ACTION, CB_GETCURSEL, 0, 0) == 0, "a new rule starts Allow");
        TypeAddress(dialog, address);
        if (block)
            Check(PickListItem(dialog, IDC_EDIT_RULE_ACTION, 1), "Block picked");
        ClickControl(dialog, IDC_EDIT_RULE_OK);
        // The row is checked by the callers straight afterwards, so the dialog gets up to five
        // seconds to go. The handle returned is normally that of a closed window.
        WaitFor([&] { return !::IsWindow(dialog); }, 5000);
        return dialog;
    }

    std::unique_ptr<testsupport::RunningProgram> m_service;
};

// Follows one session from an unset switch to a saved file: switch on, one rule added, the same
// one refused, a second added, a failed apply, switch off. The file is read after the frame has
// closed, and the service is then sent two requests it must refuse.
TEST_F(BlockedComputersPage, RulesAreSavedToTheFileAppliedAndTheNetworkBlockSwitchedThroughTheService)
{
    // The firewall answers the apply with a text "0": a failure, once read as a number.
    Answers("bstr 0 1\ni4 1 1\n");
    OpenAndDrive(5, [&](HWND frame) {
        HWND page = ThePage(frame);
        // Even without a page the frame has to be closed, so that the session can end.
        if (!page)
            return CloseFrame(frame);
        // SetUp deleted the service key, so the page opens with the network block unset.
        Check(!::IsWindowEnabled(::GetDlgItem(page, IDC_BLOCKED_ADD)), "the buttons start disabled");
        ClickControl(page, IDC_BLOCKED_NETWORK_BLOCK);
        // The value is written by another process after the click, so it has to be waited for.
        Check(WaitFor([&] { return NetworkBlock() == 1; }), "the service switched the block on");
        Check(::IsWindowEnabled(::GetDlgItem(page, IDC_BLOCKED_ADD)) != FALSE, "ticking enables the buttons");

        AddRule(page, L"192.168.1.20", true);
        // Column 0 holds the address and column 2 the action.
        Check(Rows(page) == 1 && Cell(page, 0, 0) == L"192.168.1.20" && Cell(page, 0, 2) == L"Block",
              "the first rule's row");
        // The same address again is refused, and the dialog comes back.
        ClickControl(page, IDC_BLOCKED_ADD);
        HWND again = windowtests::WaitForDialog(L"Blocked Computers", 10000);
        if (again) {
            TypeAddress(again, L"192.168.1.20");
            ClickControl(again, IDC_EDIT_RULE_OK);
        }
        Check(AnswerMessageBox() == LanguageText(L"IDS_THIS_RULE_ALREADY_EXISTS"), "a repeated address is refused");
        HWND reopened = nullptr;
        Check(WaitFor([&] {
                  // Each look lasts 200 ms at most, so WaitFor can try again while the refused
                  // dialog, told apart by its handle, is still closing.
                  reopened = windowtests::WaitForDialog(L"Blocked Computers", 200);
                  return reopened && reopened != again;
              }) || reopened,
              "the dialog opens again");
        if (reopened)
            ClickControl(reopened, IDC_EDIT_RULE_CANCEL);
        // With no reopened dialog the handle is null, which is no window, and the wait ends at
        // once.
        WaitFor([&] { return !::IsWindow(reopened); }, 5000);
        AddRule(page, L"10.0.0.1", false);
        Check(Rows(page) == 2 && Cell(page, 1, 2) == L"Allow", "the second rule's row");

        ClickControl(page, IDC_BLOCKED_SAVE);
        Check(AnswerMessageBox() == LanguageText(L"IDS_FAILED_TO_APPLY"), "the text result \"0\" is a failure");
        // The script's second answer is a success. Only when both answers are handled does the
        // lack of another message prove that the first one settled the apply.
        Check(NoMessageBoxUntil([] { return HandledAnswers() == 2; }), "one message per apply");
        // Cleared, the switch goes off and the buttons stay.
        ClickControl(page, IDC_BLOCKED_NETWORK_BLOCK);
        Check(WaitFor([&] { return NetworkBlock() == 0; }), "the service switched the block off");
        Check(::IsWindowEnabled(::GetDlgItem(page, IDC_BLOCKED_ADD)) != FALSE, "the buttons stay enabled");
        CloseFrame(frame);
    });
    const auto rules = StoredRules();
    ASSERT_EQ(2u, rules.size());
    const uint8_t* first = reinterpret_cast<const uint8_t*>(&rules[0].second);
    EXPECT_EQ(0u, rules[0].first);
    EXPECT_EQ((std::vector<int>{192, 168, 1, 20, 1}),
              (std::vector<int>{first[25], first[24], first[23], first[22], first[51]}));
    EXPECT_EQ(1u, rules[1].first);
    EXPECT_EQ(0x0A000001u, rules[1].second.address);
    EXPECT_EQ(0, rules[1].second.block);
    const auto calls = Lines(Folder() + L"SievelineFirewall.calls.txt");
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "apply"));
    // Forged records to the service: another value by request 415, another request.
    suite::ThreatRecord forged{};
    // Code, root and value type are those of a proper request; only the key and value names
    // differ, so the refusal must come from them.
    forged.code = suite::kSetServiceDword;
    forged.threatIdOrDword = 1;
    wcscpy(forged.firstText, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    wcscpy(forged.secondText, L"Forged");
    forged.registryRoot = static_cast<int64_t>(0xFFFFFFFF80000002ull);
    forged.valueType = REG_DWORD;
    suite::ThreatRecord other{};
    other.code = 416;
    for (const suite::ThreatRecord* record : {&forged, &other}) {
        suite::CKelCommunicator client(suite::kSuiteServicePipe, false, Folder());
        // Sending succeeds for a refused record too, since only the write is reported. The refusal
        // shows in the service's log alone.
        EXPECT_TRUE(client.SendData(record));
    }
    // Two lines come from the page's switch and two from the records above; the service logs them
    // in its own time.
    WaitFor([&] { return Lines(Folder() + L"SuiteServiceStandIn.requests.txt").size() >= 4; }, 5000);
    EXPECT_EQ((std::vector<std::string>{"accepted 415 network block EnableNetworkBlock=1 written",
                                        "accepted 415 network block EnableNetworkBlock=0 written",
                                        "refused 415 key is not the network block's", "refused 416 no such request"}),
              Lines(Folder() + L"SuiteServiceStandIn.requests.txt"));
}

TEST_F(BlockedComputersPage, DeletingRowsRenumbersTheRestAndANumberResultShowsSuccessOnce)
{
    {
        suite::CBlockedComputerRules planted;
        for (uint32_t i = 0; i < 5; ++i)
            planted.Append(suite::MakeRule(0x0A000000u + i, i % 2 == 0));
        ::CreateDirectoryW((Folder() + L"FWDATA").c_str(), nullptr);
        ASSERT_TRUE(planted.Save(Folder() + L"FWDATA\\NetBlocker.DB"));
    }
    DWORD on = 1;
    // With the switch already on, the page opens ticked and its buttons work without a click.
    SetValue(kServiceKey, L"EnableNetworkBlock", REG_DWORD, &on, 4);
    // One success followed by two failures: only the first may show a message.
    Answers("i4 1 1\ni4 0 1\ni4 0 6\n");
    OpenAndDrive(5, [&](HWND frame) {
        HWND page = ThePage(frame);
        if (!page)
            return CloseFrame(frame);
        Check(Rows(page) == 5 && Cell(page, 4, 0) == L"10.0.0.4", "the five stored rules are listed");
        Check(::IsDlgButtonChecked(page, IDC_BLOCKED_NETWORK_BLOCK) == BST_CHECKED &&
                  ::IsWindowEnabled(::GetDlgItem(page, IDC_BLOCKED_ADD)),
              "the stored switch is on");
        ClickRow(page, 1, false);
        // Rows 1 and 3 are now selected. Edit refuses the pair but leaves the selection, which
        // Delete then takes as a whole.
        ClickRow(page, 3, true);
        ClickControl(page, IDC_BLOCKED_EDIT);
        Check(AnswerMessageBox() == LanguageText(L"IDS_STARTUPLIST_SELECTSINGLEENTRYMSG_EN"), "Edit takes one row");
        ClickControl(page, IDC_BLOCKED_DELETE);
        HWND question = windowtests::WaitForDialog(L"Ardentis Yes/No Message", 10000);
        Check(question != nullptr, "Delete asks");
        if (question)
            ClickControl(question, IDOK);
        Check(WaitFor([&] { return Rows(page) == 3; }), "two rows deleted");
        Check(Cell(page, 0, 0) == L"10.0.0.0" && Cell(page, 1, 0) == L"10.0.0.2" && Cell(page, 2, 0) == L"10.0.0.4",
              "rows 0, 2 and 4 remain");
        ClickControl(page, IDC_BLOCKED_SAVE);
        Check(AnswerMessageBox() == LanguageText(L"IDS_APPLY_DONE_SUCCESSFULLY"), "the result 1 is a success");
        Check(NoMessageBoxUntil([] { return HandledAnswers() == 3; }), "the later answers show nothing");
        CloseFrame(frame);
    });
    const auto rules = StoredRules();
    ASSERT_EQ(3u, rules.size());
    const uint32_t expected[] = {0x0A000000u, 0x0A000002u, 0x0A000004u};
    for (uint32_t key = 0; key < 3; ++key) {
        EXPECT_EQ(key, rules[key].first);
        EXPECT_EQ(expected[key], rules[key].second.address);
    }
}

} // namespace
