// CWipeProgressDlg: the modal box "Wiping in Progress" that stands over the
// module frame while the drive-wiping server wipes, a view of the secure
// delete's wait: it shows what the run wipes, asks the run four times a
// second whether the wipe has ended, on the run's thread, and ends when it
// has. It cannot be closed before (the server's wipe cannot be stopped). Its
// title is what a second secure delete looks for before it starts.
#pragma once
#include "classlib/Dialog.h"
#include <functional>
#include <string>

namespace suite {

inline constexpr wchar_t kWipeInProgressTitle[] = L"Wiping in Progress";

class CWipeProgressDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    // text: what the run wipes; ended: whether the wipe has ended.
    CWipeProgressDlg(std::wstring text, std::function<bool()> ended, CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnTimer(UINT_PTR id);

private:
    std::wstring m_text;
    std::function<bool()> m_ended;
    int m_step = 0;
};

} // namespace suite
