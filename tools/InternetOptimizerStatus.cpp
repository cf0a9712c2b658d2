/*
 * Turns the status text stored for a setting into the picture index of its row. The constructors
 * only set the path of m_file, and both lookups go through it with the key converted to ANSI.
 */
#include "tools/InternetOptimizerStatus.h"
#include "foundation/sysinfo/CPUInfo.h"

CInternetOptimizerStatus::CInternetOptimizerStatus()
    : CInternetOptimizerStatus(CCPUInfo().GetInstallPath() + L"InternetOptimizer.ini")
{
}

CInternetOptimizerStatus::CInternetOptimizerStatus(const CString& path)
{
    m_file.SetPath(ToAnsi(path));
}

int CInternetOptimizerStatus::PictureFor(LPCWSTR key, int mode, int current) const
{
    // Mode 1 defaults to an empty text so that a missing key can be told from "NO".
    std::string status = m_file.ReadString(CInternetOptimizerFile::kOptimizationSection, ToAnsi(key).c_str(),
                                           mode == 1 ? "" : "NO");
    if (status == "YES")
        return kPictureOptimized;
    if (mode != 1)
        return kPictureNotOptimized;
    if (status.empty())
        return kPictureNotScanned;
    // In mode 1 a text such as "yes" ends here and leaves current as it was.
    return status == "NO" ? kPictureNotOptimized : current;
}

bool CInternetOptimizerStatus::IsOptimized(LPCWSTR key) const
{
    return m_file.IsOptimized(ToAnsi(key).c_str());
}
