// Answering the modal dialogs a page's button opens, from a thread of the
// test: each step waits for the next dialog of this process with its caption,
// runs its action there, keeps the text of the message box's message and
// ends the dialog with its button's command. The click runs on the test's
// thread meanwhile, inside the dialog's modal loop.
#pragma once
#include "classlib/Afx.h"
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace dialoganswers {

struct DialogStep {
    std::wstring caption;
    // The command that ends the dialog (a button's id).
    int button;
    std::function<void(HWND)> act;
};

class DialogAnswers {
public:
    explicit DialogAnswers(std::vector<DialogStep> steps);
    ~DialogAnswers();
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // Waits for the steps; the captions of those whose dialog never came.
    std::vector<std::wstring> Missed();
    // The message of each message box answered, in order.
    std::vector<std::wstring> Messages();

private:
    std::vector<DialogStep> m_steps;
    std::vector<std::wstring> m_missed;
    std::vector<std::wstring> m_messages;
    std::thread m_thread;
};

// A step for the suite's message box: its OK.
DialogStep MessageBoxOk();

// A control's text in a window of another thread.
std::wstring ControlText(HWND dialog, int id);

} // namespace dialoganswers
