// A stand-in of ours for the maker's on-screen keyboard program Autoweft. It
// appends one line to "Autoweft.starts.txt" beside itself for each start:
// "started <command line> in <current directory>", then ends.
#include <windows.h>
#include <fstream>
#include <string>

namespace {

std::string Utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

} // namespace

int wmain()
{
    wchar_t self[MAX_PATH] = {}, current[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    GetCurrentDirectoryW(MAX_PATH, current);
    std::wstring folder = self;
    folder.erase(folder.rfind(L'\\') + 1);
    std::ofstream((folder + L"Autoweft.starts.txt").c_str(), std::ios::app)
        << "started " << Utf8(GetCommandLineW()) << " in " << Utf8(current) << "\n";
    return 0;
}
