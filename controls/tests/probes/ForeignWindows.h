// What a probe reads of, and sets in, the windows of another process: their
// texts, and the rows of a list view, whose messages carry pointers that must
// point into that process's memory.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <string>

namespace foreignwindows {

// The text on one line: line breaks become '|'.
inline std::wstring Flat(std::wstring text)
{
    for (auto& c : text)
        if (c == L'\n' || c == L'\r')
            c = L'|';
    return text;
}

inline std::wstring WindowText(HWND window)
{
    wchar_t text[2048] = {};
    if (window)
        SendMessageTimeoutW(window, WM_GETTEXT, 2048, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, nullptr);
    return Flat(text);
}

// Memory in the window's process for a message that carries a pointer.
class RemoteBuffer {
public:
    RemoteBuffer(HWND window, size_t size)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (m_process)
            m_remote = VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBuffer()
    {
        if (m_remote)
            VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
        if (m_process)
            CloseHandle(m_process);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    void* Remote() const { return m_remote; }
    void Write(const void* data, size_t size, size_t at = 0)
    {
        WriteProcessMemory(m_process, (BYTE*)m_remote + at, data, size, nullptr);
    }
    void Read(void* data, size_t size, size_t at = 0)
    {
        ReadProcessMemory(m_process, (BYTE*)m_remote + at, data, size, nullptr);
    }

private:
    HANDLE m_process = nullptr;
    void* m_remote = nullptr;
};

// The text of one cell of a list view (at most 2000 characters, on one line).
inline std::wstring ListViewText(HWND list, int row, int column)
{
    constexpr int kCharacters = 2000;
    RemoteBuffer buffer(list, sizeof(LVITEMW) + (kCharacters + 1) * sizeof(wchar_t));
    LVITEMW item = {};
    item.iSubItem = column;
    item.cchTextMax = kCharacters;
    item.pszText = (LPWSTR)((BYTE*)buffer.Remote() + sizeof(LVITEMW));
    buffer.Write(&item, sizeof(item));
    SendMessageW(list, LVM_GETITEMTEXTW, row, (LPARAM)buffer.Remote());
    wchar_t text[kCharacters + 1] = {};
    buffer.Read(text, kCharacters * sizeof(wchar_t), sizeof(LVITEMW));
    return Flat(text);
}

// LVM_SETITEMSTATE of a row (-1: every row).
inline void SetListViewState(HWND list, int row, UINT state, UINT mask)
{
    RemoteBuffer buffer(list, sizeof(LVITEMW));
    LVITEMW item = {};
    item.stateMask = mask;
    item.state = state;
    buffer.Write(&item, sizeof(item));
    SendMessageW(list, LVM_SETITEMSTATE, row, (LPARAM)buffer.Remote());
}

// The suite's message box, found by the probe (null: none): "box" prints
// "BOX" TAB <its text>, "answer" presses OK (ok) or Cancel; "NOBOX" and 1
// without one.
constexpr int kSuiteMessageText = 1039;
inline int ShowOrAnswerMessageBox(HWND box, bool show, bool ok)
{
    if (!box) {
        wprintf(L"NOBOX\n");
        return 1;
    }
    if (show)
        wprintf(L"BOX\t%ls\n", WindowText(GetDlgItem(box, kSuiteMessageText)).c_str());
    else
        PostMessageW(box, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
    return 0;
}

} // namespace foreignwindows
