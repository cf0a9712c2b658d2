// The optimizer windows shown for looking at (scripts/capture.sh):
//   OptimizerWindowsDemo.exe ram|internet|details
// "ram" first records a few samples, so the graph replays before going live;
// "internet" and "details" show the status file of the program folder as it is.
#include "classlib/Afx.h"
#include "controls/KelFont.h"
#include "tools/InternetOptimizer.h"
#include "tools/InternetOptimizerDetails.h"
#include "tools/RamOptimizer.h"
#include <shellapi.h>

namespace {

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp(L"Veltrix optimizer windows") {}
    BOOL InitInstance() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&controls);
        CKelFont::Initialize(0);
        int count = 0;
        LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        CString which = count > 1 ? args[1] : L"ram";
        ::LocalFree(args);
        if (which == L"internet") {
            CInternetOptimizer page(nullptr);
            page.DoModal();
        } else if (which == L"details") {
            CInternetOptimizerDetails details(nullptr);
            details.DoModal();
        } else {
            CRamOptimizer ram(nullptr);
            for (int i = 0; i < 3; ++i)
                ram.Run().RecordRAMStatus();
            ram.SetSettingsMode(true);
            ram.DoModal();
        }
        return FALSE;
    }
};

CDemoApp theApp;

} // namespace
