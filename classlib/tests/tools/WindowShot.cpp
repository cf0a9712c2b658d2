// WindowShot.exe <title> <picture.bmp> [--close] [settle ms] [wait ms]
// Waits for the visible top-level window with that title (another program's;
// "class:<name>" names a window class instead, for windows without a title),
// lets it settle, copies the whole window from its window DC, frame and
// children included, into a 24-bit BMP, and with --close then asks it to
// close. Exit code 0 when the picture was written, 1 otherwise.
#include <windows.h>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// The first visible top-level window of that title, or of that class.
HWND FindVisibleWindow(LPCWSTR title)
{
    const wchar_t classPrefix[] = L"class:";
    const bool byClass = wcsncmp(title, classPrefix, wcslen(classPrefix)) == 0;
    LPCWSTR className = byClass ? title + wcslen(classPrefix) : nullptr;
    for (HWND window = FindWindowExW(nullptr, nullptr, className, byClass ? nullptr : title); window;
         window = FindWindowExW(nullptr, window, className, byClass ? nullptr : title))
        if (IsWindowVisible(window))
            return window;
    return nullptr;
}

HWND WaitForWindow(LPCWSTR title, DWORD waitMs)
{
    for (DWORD start = GetTickCount();; Sleep(50)) {
        HWND window = FindVisibleWindow(title);
        if (window)
            return window;
        if (GetTickCount() - start > waitMs)
            return nullptr;
    }
}

bool SaveWindow(HWND window, LPCWSTR path)
{
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC source = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(source);
    HBITMAP picture = CreateCompatibleBitmap(source, width, height);
    HGDIOBJ old = SelectObject(memory, picture);
    bool copied = BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY) != FALSE;
    SelectObject(memory, old);

    BITMAPINFOHEADER info{sizeof(info), width, height, 1, 24, BI_RGB};
    const DWORD stride = (width * 3 + 3) & ~3u;
    std::vector<BYTE> pixels(stride * height);
    copied = copied && GetDIBits(memory, picture, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
                                 DIB_RGB_COLORS) == height;
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(window, source);
    if (!copied)
        return false;

    BITMAPFILEHEADER file{0x4D42, DWORD(sizeof(file) + sizeof(info) + pixels.size()), 0, 0,
                          DWORD(sizeof(file) + sizeof(info))};
    HANDLE out = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(out, &file, sizeof(file), &written, nullptr) &&
              WriteFile(out, &info, sizeof(info), &written, nullptr) &&
              WriteFile(out, pixels.data(), DWORD(pixels.size()), &written, nullptr);
    CloseHandle(out);
    return ok;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fputs("usage: WindowShot.exe <title> <picture.bmp> [--close] [settle ms] [wait ms]\n", stderr);
        return 1;
    }
    bool close = false;
    DWORD numbers[2] = {1000, 30000};
    int next = 0;
    for (int i = 3; i < argc; ++i) {
        if (wcscmp(argv[i], L"--close") == 0)
            close = true;
        else if (next < 2)
            numbers[next++] = wcstoul(argv[i], nullptr, 10);
    }
    HWND window = WaitForWindow(argv[1], numbers[1]);
    if (!window) {
        std::fprintf(stderr, "WindowShot: no window \"%ls\"\n", argv[1]);
        return 1;
    }
    Sleep(numbers[0]);
    bool saved = SaveWindow(window, argv[2]);
    if (!saved)
        std::fprintf(stderr, "WindowShot: the window could not be copied to %ls\n", argv[2]);
    if (close)
        PostMessageW(window, WM_CLOSE, 0, 0);
    return saved ? 0 : 1;
}
