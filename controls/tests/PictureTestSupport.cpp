/*
 * Gives the tests their picture bytes, a count of the process's threads and a view of the pixels a
 * window shows. WindowPixels copies the client area once, so a later change on screen needs a new
 * copy. WaitForPixels and ColourOnsets therefore take a fresh copy on each look under PumpUntil
 * until their condition holds or the time is up. The fixture's SetUp creates the host first, as
 * the picture control is its child.
 */
#include "PictureTestSupport.h"
#include <tlhelp32.h>
#include <algorithm>
#include <chrono>
#include <cstring>

namespace picturetests {

std::vector<BYTE> ResourceBytes(UINT id, LPCWSTR type)
{
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!resource)
        return {};
    auto* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(module, resource)));
    return std::vector<BYTE>(bytes, bytes + ::SizeofResource(module, resource));
}

BOOL LoadBytes(CPictureExLogo& picture, const std::vector<BYTE>& bytes)
{
    // GlobalAlloc of 0 movable bytes gives a block without memory, so empty data gets one byte;
    // Load is still told the true size, 0.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
    if (!block)
        return FALSE;
    memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    BOOL loaded = picture.Load(block, (DWORD)bytes.size());
    ::GlobalFree(block);
    return loaded;
}

std::vector<DWORD> ThreadIdsOfThisProcess()
{
    std::vector<DWORD> ids;
    // The snapshot holds the threads of the whole system whatever process id is passed, hence the
    // owner check in the loop.
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    THREADENTRY32 entry{sizeof(entry)};
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId())
            ids.push_back(entry.th32ThreadID);
    ::CloseHandle(snapshot);
    return ids;
}

int ThreadsOfThisProcess()
{
    return (int)ThreadIdsOfThisProcess().size();
}

WindowPixels::WindowPixels(HWND window)
{
    CRect client;
    ::GetClientRect(window, &client);
    m_size = CSize(client.Width(), client.Height());
    m_pixels.resize((size_t)m_size.cx * m_size.cy);
    if (m_pixels.empty())
        return;
    HDC screen = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, m_size.cx, m_size.cy);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, m_size.cx, m_size.cy, screen, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    // GetDIBits needs the bitmap selected into no DC, so it was taken out of memory first. The
    // negative height puts the top row first: in a window 40 wide, At(3, 2) reads element 2 * 40 +
    // 3 = 83.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), m_size.cx, -m_size.cy, 1, 32, BI_RGB};
    ::GetDIBits(memory, bitmap, 0, m_size.cy, m_pixels.data(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, screen);
}

COLORREF WindowPixels::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_size.cx || y >= m_size.cy)
        return CLR_INVALID;
    const RGBQUAD& pixel = m_pixels[(size_t)y * m_size.cx + x];
    return RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue);
}

WindowPixels WaitForPixels(HWND window, const std::function<bool(const WindowPixels&)>& done, DWORD timeoutMs)
{
    WindowPixels last(window);
    windowtests::PumpUntil([&] {
        last = WindowPixels(window);
        return done(last);
    }, timeoutMs);
    // After a timeout this is the last copy looked at, so a failed expectation reports the colour
    // really seen.
    return last;
}

std::vector<Onset> ColourOnsets(HWND window, int x, int y, const std::vector<COLORREF>& colours, size_t count,
                                DWORD timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::vector<Onset> onsets;
    // No listed colour equals CLR_INVALID, so one already showing at the first look counts as an
    // onset.
    COLORREF shown = CLR_INVALID;
    windowtests::PumpUntil([&] {
        COLORREF now = WindowPixels(window).At(x, y);
        bool listed = std::find(colours.begin(), colours.end(), now) != colours.end();
        if (listed && now != shown)
            onsets.push_back({now, std::chrono::duration<double, std::milli>(Clock::now() - start).count()});
        // Unlisted colours are remembered too: with only red listed, red, yellow, red gives two
        // onsets, while red seen twice running gives one.
        shown = now;
        return onsets.size() >= count;
    }, timeoutMs);
    return onsets;
}

void PictureTest::SetUp()
{
    ASSERT_TRUE(windowtests::CreateHost(m_host, CRect(0, 0, 240, 160), L"Pictures"));
    ASSERT_TRUE(m_picture.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &m_host));
}

} // namespace picturetests
