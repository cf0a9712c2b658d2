/*
 * Turns the cleaning server's log events into rows of a result list. For each log event OnLogPlay
 * reads the current line from the shared source, RowsOfLogLine sorts it by its markers into rows
 * with a look, and AppendRow adds them to the owner's list; the callback set by the page runs
 * last. Helpers report trouble by throwing, and the guard around each event turns that into the
 * return value 1, so no exception passes into the calling server.
 */
#include "suite/frame/EventHandler.h"
#include "suite/controls/MessageBox.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/frame/ArdentisApp.h"
#include <stdexcept>

namespace suite {

IUnknown*& CleaningLogSource()
{
    static IUnknown* source = nullptr;
    return source;
}

namespace {

constexpr COLORREF kHeaderBackground = RGB(211, 223, 249);
constexpr COLORREF kHeaderText = RGB(62, 92, 188);
constexpr DWORD kHeaderStyle = 0xF1;
constexpr COLORREF kDetailBackground = RGB(255, 246, 221);
constexpr COLORREF kDetailText = RGB(75, 75, 75);
constexpr DWORD kDetailStyle = 0x30;

const wchar_t kDoneText[] = L"                                Done!";

bool Holds(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

// The search resumes where the text was cut, so a match formed by the cut itself stays: "aabb"
// without "ab" gives "ab". The part must not be empty, since an empty one is found again and again
// and the loop would not end.
std::wstring WithoutEvery(std::wstring text, const std::wstring& part)
{
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

// The source's current log line; throws when there is no source or it fails.
std::wstring CurrentLogLine()
{
    IUnknown* source = CleaningLogSource();
    if (!source)
        throw std::runtime_error("no cleaning log source");
    using Method = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, BSTR*);
    // A COM object begins with the pointer to its method table; the index must name a method of
    // exactly this signature, as nothing checks it.
    void** table = *reinterpret_cast<void***>(source);
    BSTR line = nullptr;
    const HRESULT hr = reinterpret_cast<Method>(table[kGetLogLineMethod])(source, &line);
    // The text is copied and the BSTR freed before the result is tested, so a failed call leaks
    // nothing. A null BSTR reads as an empty line.
    std::wstring text = line ? std::wstring(line, ::SysStringLen(line)) : std::wstring();
    ::SysFreeString(line);
    if (FAILED(hr))
        throw std::runtime_error("the log line could not be read");
    // The line is taken as a C string, as a "%s" format takes it.
    return text.substr(0, text.find(L'\0'));
}

} // namespace

// The order of the tests matters: a line with "***" also holds "**", so the longer marker comes
// first. "***Cookies***" becomes the header "Privacy Guard : Cookies", followed by an empty row.
std::vector<CleaningLogRow> RowsOfLogLine(const std::wstring& line)
{
    using Look = CleaningLogRow::Look;
    if (Holds(line, L"***")) {
        std::wstring text;
        if (Holds(line, L"Custom"))
            text = L"Shredded Files And Folders";
        else if (Holds(line, L"Drive") || Holds(line, L"Shred"))
            text = line;
        else
            text = L"Privacy Guard : " + line;
        return {{WithoutEvery(text, L"***"), L"OPTION", Look::Header, true}};
    }
    if (Holds(line, L"**")) {
        if (Holds(line, L"Recycle"))
            return {{WithoutEvery(L"Privacy Guard: " + line + L"Option", L"**"), L"OPTION", Look::Header, true}};
        return {{WithoutEvery(line, L"**"), L"SUBOPTION", Look::Detail, false}};
    }
    // The marker is removed with its blank: "FILENAME C:\a.txt" gives "C:\a.txt".
    if (Holds(line, L"FILENAME"))
        return {{WithoutEvery(line, L"FILENAME "), L"FILENAME", Look::Default, false}};
    if (Holds(line, L"Finished"))
        return {};
    // Only what follows the last dollar sign is shown: "Files$3$12" gives " : 12". Without a
    // dollar sign the whole line is taken.
    const size_t dollar = line.rfind(L'$');
    const std::wstring total = dollar == std::wstring::npos ? line : line.substr(dollar + 1);
    return {{L" : " + total, L"TOTAL", Look::Detail, true}};
}

CEventHandler::CEventHandler(CListCtrlStyled* owner) : m_owner(owner) {}

CEventHandler* CEventHandler::ConnectToServer(IUnknown* server, CListCtrlStyled* owner)
{
    return ConnectNewSink(
        server, [&] { return new CEventHandler(owner); },
        [] { SuiteGuardLine(L"Exception caught in CEventHandler::ConnectToServer fuction"); });
}

void CEventHandler::DeleteConnector(CEventHandler* sink)
{
    DisconnectSink(sink, [] { SuiteGuardLine(L"Exception caught in CEventHandler::DeleteConnector fuction"); });
}

void CEventHandler::AppendRow(const CleaningLogRow& row)
{
    const int item = m_owner->InsertItem(LVIF_TEXT, m_owner->GetItemCount(), row.text.c_str());
    // The throw ends the whole event: rows already added stay, while the remaining rows and the
    // page's callback are skipped.
    if (item < 0)
        throw std::runtime_error("the row could not be added");
    m_owner->SetItemText(item, 1, row.kind.c_str());
    if (row.look == CleaningLogRow::Look::Header) {
        m_owner->SetItemBgColor(item, kHeaderBackground);
        m_owner->SetItemTextColor(item, kHeaderText);
        m_owner->SetItemStyle(item, kHeaderStyle);
    } else if (row.look == CleaningLogRow::Look::Detail) {
        m_owner->SetItemBgColor(item, kDetailBackground);
        m_owner->SetItemTextColor(item, kDetailText);
        m_owner->SetItemStyle(item, kDetailStyle);
    }
    if (row.emptyRowAfter)
        m_owner->InsertItem(LVIF_TEXT, m_owner->GetItemCount(), L"");
}

long CEventHandler::OnLogPlay()
{
    return SuiteGuarded({L"CEventHandler::OnLogPlay fuction"}, 1L, [&] {
        if (!AfxGetMainWnd())
            return 0L;
        // Read before any message is pumped, so handlers run by the pump cannot change the text in
        // hand.
        const std::wstring line = CurrentLogLine();
        if (::GetWindowThreadProcessId(AfxGetMainWnd()->m_hWnd, nullptr) == ::GetCurrentThreadId())
            PumpWaitingMessages();
        for (const CleaningLogRow& row : RowsOfLogLine(line))
            AppendRow(row);
        if (m_afterLogLine)
            m_afterLogLine();
        return 0L;
    });
}

long CEventHandler::OnFinishPlay()
{
    return SuiteGuarded({L"CEventHandler::OnFinishPlay fuction"}, 1L, [&] {
        if (!m_finishNotice)
            return 0L;
        // The box is modal, so the event returns to its caller only after the user has closed it.
        CMessageBox box(AfxGetMainWnd());
        box.m_strMessage = kDoneText;
        box.DoModal();
        return 0L;
    });
}

} // namespace suite
