// The screen DPI that the programs read from the registry (CCPUInfo::GetDpiValue:
// the desktop's LogPixels on Windows 7 and 8, the hardware profile's fonts
// elsewhere), set for a test and put back as it was afterwards.
#pragma once
#include "classlib/Afx.h"
#include <optional>
#include <vector>

namespace panetests {

class ScreenDpiSetting {
public:
    explicit ScreenDpiSetting(DWORD dpi);
    ~ScreenDpiSetting();
    ScreenDpiSetting(const ScreenDpiSetting&) = delete;
    ScreenDpiSetting& operator=(const ScreenDpiSetting&) = delete;
    void Set(DWORD dpi) const;

private:
    struct Place {
        HKEY root;
        LPCWSTR key;
        std::optional<DWORD> previous;
    };
    std::vector<Place> m_places;
};

} // namespace panetests
