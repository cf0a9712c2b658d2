// CWipeProgressDlg: the modal box "Wiping in Progress" that stands over the
// module frame while the drive-wiping server wipes: it asks the server four
// times a second how its wipe goes, on the thread that made the server, and
// ends when the wipe has ended, with what the server says it did. It cannot
// be closed before (the server's wipe cannot be stopped). Its title is what
// a second secure delete looks for before it starts.
#pragma once
#include "classlib/Dialog.h"
#include "suite/modules/privacytools/DriveWipeServer.h"
#include <string>

namespace suite {

inline constexpr wchar_t kWipeInProgressTitle[] = L"Wiping in Progress";

struct WipeOutcome {
    LONG wiped = 0;
    LONG notWiped = 0;
    bool answered = false;  // false: the server could not be asked
};

class CWipeProgressDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    CWipeProgressDlg(IDriveWipeServer* server, std::wstring drives, CWnd* parent);

    const WipeOutcome& Outcome() const { return m_outcome; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnTimer(UINT_PTR id);

private:
    // True once the wipe has ended (or the server cannot say).
    bool WipeEnded();

    IDriveWipeServer* m_server;
    std::wstring m_drives;
    WipeOutcome m_outcome;
    DWORD m_started = 0;
    int m_step = 0;
};

} // namespace suite
