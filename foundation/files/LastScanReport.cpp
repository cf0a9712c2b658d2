/*
 * Keeps a date and a result text per section of one INI file. Both forms of Write end in the one
 * that takes a date, and both readers go through Read. Nothing is cached, so each call works on
 * the file as it is then. An exception is logged by the guard and becomes false or an empty text.
 */
#include "foundation/files/LastScanReport.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include <ctime>

namespace {
constexpr LPCWSTR kFileName = L"LastScanReport.db";
constexpr DWORD kReadBuffer = 260;
}

CLastScanReport::CLastScanReport()
{
    m_path = CCPUInfo().GetInstallPath() + kFileName;
}

CLastScanReport::CLastScanReport(const CString& path) : m_path(path) {}

CString CLastScanReport::Today()
{
    return Guarded({L"CLastScanReport::Today"}, CString(), [] {
        __time64_t now = _time64(nullptr);
        tm local{};
        if (_localtime64_s(&local, &now) != 0)
            return CString();
        wchar_t text[64] = {};
        wcsftime(text, 64, L"%x", &local);
        return CString(text);
    });
}

bool CLastScanReport::Write(LPCWSTR section, const CString& details)
{
    return Write(section, Today(), details);
}

bool CLastScanReport::Write(LPCWSTR section, const CString& date, const CString& details)
{
    return Guarded({L"CLastScanReport::Write: ", section}, false, [&] {
        // Both writes are tried even if the first fails, so false can still mean that one of the
        // two entries has changed.
        bool dateWritten = WritePrivateProfileStringW(section, L"DATE", date, m_path) != FALSE;
        bool detailsWritten = WritePrivateProfileStringW(section, L"DETAILS", details, m_path) != FALSE;
        return dateWritten && detailsWritten;
    });
}

bool CLastScanReport::CanWrite() const
{
    return Guarded({L"CLastScanReport::CanWrite"}, false, [&] {
        HANDLE file = ::CreateFileW(m_path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        // OPEN_ALWAYS succeeds either way and reports ERROR_ALREADY_EXISTS for a file that was
        // there. The error must be read before CloseHandle can change it, since it decides whether
        // the file is deleted below.
        const bool made = ::GetLastError() != ERROR_ALREADY_EXISTS;
        ::CloseHandle(file);
        if (made)
            ::DeleteFileW(m_path);
        return true;
    });
}

CString CLastScanReport::ReadDate(LPCWSTR section) const { return Read(section, L"DATE"); }
CString CLastScanReport::ReadDetails(LPCWSTR section) const { return Read(section, L"DETAILS"); }

CString CLastScanReport::Read(LPCWSTR section, LPCWSTR key) const
{
    return Guarded({L"CLastScanReport::Read: ", section, L" ", key}, CString(), [&] {
        wchar_t text[kReadBuffer] = {};
        // The buffer includes the terminating null, so a text longer than 259 characters comes
        // back cut to 259.
        GetPrivateProfileStringW(section, key, L"", text, kReadBuffer, m_path);
        return CString(text);
    });
}
