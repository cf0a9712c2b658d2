// CChildView: the frame's client window. It runs the library's pipe server,
// on which the scanner sends its records, creates the module pages when their
// commands first arrive, shows one at a time, routes each record to the page
// of its range of codes, and runs the close handshake with the pages and the
// scanner.
//
// Records arrive on the server's listener threads. There a record is only
// copied, with the process that sent it, and posted to the view's thread; a
// page gets it from the view on that thread, once the page's window exists,
// and only when it answers a request the library has outstanding and comes
// from the process the request went to. Anything else is dropped. A page takes
// the records of its range of codes; the scanner's confirmations of the recover
// page's requests (904, 1007) go to the recover page.
#pragma once
#include "classlib/Afx.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/frame/ModulePage.h"
#include <array>
#include <memory>

namespace suite {

inline constexpr UINT WM_SCANNER_RECORD = WM_APP + 0x300;

class CChildView : public CWnd {
public:
    CChildView();
    ~CChildView() override;

    // Creates the view as the frame's pane and starts the pipe server.
    BOOL CreateView(CWnd* frame);
    BOOL OnCmdMsg(UINT id, UINT code, void* extra) override;
    // The close's steps, on the window's thread: every page is asked to stop
    // its work; AllPagesEnded then tells, without waiting, whether each has
    // ended; SendExit tells the scanner to exit.
    void AskPagesToStop();
    bool AllPagesEnded() const;
    BOOL SendExit();
    void DeletePages();
    // The page of a command, or null before the command came.
    CModulePage* Page(UINT command) const;
    // The bound of the close handshake's wait for the pages.
    static constexpr DWORD kPageWaitMs = 10000;

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    LRESULT OnScannerRecordPosted(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    struct Slot {
        UINT command;
        CModulePage* page;
    };
    void ShowPage(Slot& slot);
    Slot* SlotOf(UINT command);
    const Slot* SlotOf(UINT command) const;
    // On a listener thread: copies the record and posts it to the view's thread.
    void OnScannerRecord(const BYTE* record);
    void StopServer();

    std::unique_ptr<CKelCommunicatorServer> m_server;
    std::array<Slot, 11> m_slots;
};

// The page command that takes the records of an event code (0: none).
UINT PageCommandOfRecord(int32_t code);

} // namespace suite
