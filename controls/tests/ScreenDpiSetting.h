// The screen DPI that the programs read from the registry (CCPUInfo::GetDpiValue:
// the desktop's LogPixels on Windows 7 and 8, the hardware profile's fonts
// elsewhere), set in both places for a test and put back afterwards.
#pragma once
#include "testsupport/TestSupport.h"

namespace panetests {

struct ScreenDpiSetting {
    explicit ScreenDpiSetting(DWORD dpi)
        : desktop(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", dpi),
          machine(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts",
                  L"LogPixels", dpi)
    {
    }
    testsupport::TemporaryValue desktop, machine;
};

} // namespace panetests
