#include "tools/InternetOptimizerStatus.h"
#include "foundation/CPUInfo.h"

namespace {
constexpr LPCWSTR kSection = L"Optimization";
constexpr DWORD kBuffer = 255;
} // namespace

CInternetOptimizerStatus::CInternetOptimizerStatus() : m_path(CCPUInfo().GetInstallPath() + L"InternetOptimizer.ini") {}

CString CInternetOptimizerStatus::Read(LPCWSTR key, LPCWSTR fallback) const
{
    wchar_t text[kBuffer] = {};
    GetPrivateProfileStringW(kSection, key, fallback, text, kBuffer, m_path);
    return text;
}

int CInternetOptimizerStatus::PictureFor(LPCWSTR key, int mode, int current) const
{
    if (mode == 1) {
        CString status = Read(key, L"");
        if (status.IsEmpty())
            return kPictureNotScanned;
        if (status == L"YES")
            return kPictureOptimized;
        if (status == L"NO")
            return kPictureNotOptimized;
        return current;
    }
    return Read(key, L"NO") == L"YES" ? kPictureOptimized : kPictureNotOptimized;
}

bool CInternetOptimizerStatus::NeedsChange(const InternetChoice& choice, BYTE mode) const
{
    for (int i = 0; i < kInternetSettingCount; ++i) {
        if (!choice[i])
            continue;
        CString status = Read(kInternetSettings[i].statusKey, L"NO");
        if (mode == 1 ? status != L"YES" : status != L"NO")
            return true;
    }
    return false;
}
