/*
 * Plays a list of dialog steps on a worker thread while the test's own thread sits inside the
 * dialogs' modal loops. Only the worker writes the missed captions and the message texts. Both
 * getters and the destructor join it before going on, so the results are read after the worker has
 * ended and need no lock. A getter therefore blocks until the steps and the final look for a stray
 * box are done.
 */
#include "testsupport/windows/DialogAnswers.h"
#include "testsupport/windows/WindowTestSupport.h"
#include "resources/MessageBoxIds.h"

namespace dialoganswers {

DialogAnswers::DialogAnswers(std::vector<DialogStep> steps) : m_steps(std::move(steps))
{
    m_thread = std::thread([this] {
        for (const DialogStep& step : m_steps) {
            HWND dialog = windowtests::WaitForDialog(step.caption.c_str(), 10000);
            if (!dialog) {
                // A missing dialog does not stop the run: its caption is kept and the later steps
                // still get their turn.
                m_missed.push_back(step.caption);
                continue;
            }
            if (step.act)
                step.act(dialog);
            // The text has to be read before the button's command is posted, because the dialog
            // may be gone right after.
            if (::GetDlgItem(dialog, IDC_MESSAGE_TEXT) && step.caption == L"Kel Veltrix")
                m_messages.push_back(ControlText(dialog, IDC_MESSAGE_TEXT));
            ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(step.button, BN_CLICKED),
                           (LPARAM)::GetDlgItem(dialog, step.button));
            // The next step looks for a dialog shown after this one.
            for (int i = 0; i < 250 && ::IsWindow(dialog) && ::IsWindowVisible(dialog); ++i)
                ::Sleep(20);
        }
        // A message box no step expected is answered too, so that the click
        // returns and the test sees its message.
        if (HWND stray = windowtests::WaitForDialog(L"Kel Veltrix", 500)) {
            m_messages.push_back(L"(unexpected) " + ControlText(stray, IDC_MESSAGE_TEXT));
            ::PostMessageW(stray, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
    });
}

DialogAnswers::~DialogAnswers()
{
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<std::wstring> DialogAnswers::Missed()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_missed;
}

std::vector<std::wstring> DialogAnswers::Messages()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_messages;
}

DialogStep MessageBoxOk()
{
    return {L"Kel Veltrix", IDOK, {}};
}

std::wstring ControlText(HWND dialog, int id)
{
    wchar_t text[4096] = {};
    ::SendMessageW(::GetDlgItem(dialog, id), WM_GETTEXT, 4096, (LPARAM)text);
    return text;
}

} // namespace dialoganswers
