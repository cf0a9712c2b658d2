// CStartUpList::ExportStartUpEntries: the startup list report, a text file
// whose every line ends in CR CR LF. A report whose characters all fit one
// byte is written a byte per character; one holding any other character is
// written whole in UTF-8 behind its byte order mark, so no name or path is cut.
#include "tools/startup/StartUpList.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"
#include "foundation/processes/Impersonation.h"
#include "foundation/handles/KernelHandle.h"
#include <optional>
#include <string>

namespace {

const wchar_t kLineEnd[] = L"\r\r\n";

std::string ReportBytes(const std::wstring& text)
{
    bool oneByte = true;
    for (wchar_t ch : text)
        oneByte = oneByte && ch <= 0xFF;
    if (oneByte)
        return std::string(text.begin(), text.end());
    return "\xEF\xBB\xBF" + ToUtf8(text.c_str());
}

} // namespace

BOOL CStartUpList::ExportStartUpEntries(CString reportPath, CString sid, HANDLE userToken)
{
    return Guarded({L"CStartUpList::ExportStartUpEntries"}, FALSE, [&]() -> BOOL {
        CStringArray labels, names, values;
        GetAllStartupEntries(labels, names, values, sid, userToken);
        std::wstring text = (CSTR_TITLE_MAIN + L" Startup List Report," + CCPUInfo().GetDate()).str();
        text += kLineEnd;
        text += kLineEnd;
        for (INT_PTR i = 0; i < labels.GetSize(); ++i) {
            text += (L"[Key]\t" + labels[i] + kLineEnd + L"\t" + names[i] + kLineEnd + L"\t" + values[i] + kLineEnd)
                        .str();
            text += kLineEnd;
        }
        const std::string bytes = ReportBytes(text);
        // The file is the user's: made and written with the user's rights, where a token is given.
        std::optional<Impersonation> asUser;
        if (userToken && !asUser.emplace(userToken))
            return FALSE;
        KernelHandle file(
            CreateFileW(reportPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            return FALSE;
        DWORD written = 0;
        BOOL complete = WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size();
        return complete && labels.GetSize() > 0;
    });
}
