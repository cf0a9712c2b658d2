// The updater tests' helper inside the prefix:
//   FreshlineProbe trust-root <certificate.cer>   adds it to the machine's Root store
//   FreshlineProbe signer <file>                  prints the verified signer's thumbprint
//   FreshlineProbe check <file> <thumbprint>      prints Verified, NotVerified, OtherPublisher or UnsignedData
//   FreshlineProbe download <url> <file> <size>    one package download; prints its milliseconds
//   FreshlineProbe window                         "WINDOW" TAB visible TAB width TAB height TAB ex-style
//   FreshlineProbe lines                          "LINE" TAB each row's three cells
//   FreshlineProbe text <control id>              the control's text
//   FreshlineProbe enabled <control id>           1 or 0
//   FreshlineProbe click <control id>             a left click at the control's centre, at the screen
//   FreshlineProbe box | answer ok|cancel         the suite's message box: its text, a click on OK or on Cancel
//   FreshlineProbe key <virtual key>              the key pressed and released at the keyboard
//   FreshlineProbe aboutok                        a click on the about box's OK
//   FreshlineProbe sysabout                       the window's system menu opened with Alt+Space, its last item
//                                                 (the about box) chosen with Up and Enter
//   FreshlineProbe aboutplace                     "ABOUT" TAB the about box's centre's distance from the
//                                                 updater's centre, x TAB y
// The window is the updater's, "Freshline - Kel Veltrix"; exit 1 without it.
// Exit 0 done, 1 failed, 2 wrong arguments.
#include "controls/tests/probes/ForeignWindows.h"
#include "updater/Downloader.h"
#include "updater/PackageSignature.h"
#include <wincrypt.h>
#include <string>
#include <cstdio>
#include <vector>

namespace {

int TrustRoot(LPCWSTR certificatePath)
{
    HANDLE file = ::CreateFileW(certificatePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::vector<BYTE> bytes(::GetFileSize(file, nullptr));
    DWORD read = 0;
    ::ReadFile(file, bytes.data(), (DWORD)bytes.size(), &read, nullptr);
    ::CloseHandle(file);
    HCERTSTORE store = ::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    if (!store) return 1;
    const BOOL added = ::CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, bytes.data(), read,
                                                          CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    ::CertCloseStore(store, 0);
    return added ? 0 : 1;
}

using namespace foreignwindows;

// The updater's window and its about box share their title; the window is
// the one with the progress list.
HWND TitledWindow(bool withList)
{
    for (HWND w = ::FindWindowW(L"#32770", L"Freshline - Kel Veltrix"); w;
         w = ::FindWindowExW(nullptr, w, L"#32770", L"Freshline - Kel Veltrix"))
        if ((::GetDlgItem(w, 1007) != nullptr) == withList) return w;
    return nullptr;
}
HWND Updater() { return TitledWindow(true); }

// A real click: the cursor moved to the point and the button pressed and
// released at the screen, as a person's mouse does.
void ClickAt(POINT at)
{
    ::SetCursorPos(at.x, at.y);
    ::Sleep(100);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &input[0], sizeof(INPUT));
    ::Sleep(80);
    ::SendInput(1, &input[1], sizeof(INPUT));
}

void ClickCentre(HWND control)
{
    RECT r{};
    ::GetWindowRect(control, &r);
    ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void PressKey(WORD key)
{
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = key;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, keys, sizeof(INPUT));
}

// The updater's message box: the suite's box titled "Kel Veltrix - Freshline".
HWND MessageBoxWindow() { return ::FindWindowW(L"#32770", L"Kel Veltrix - Freshline"); }

int WindowCommand(int argc, wchar_t** argv)
{
    const std::wstring command = argv[1];
    if (command == L"box" || command == L"answer") {
        HWND box = MessageBoxWindow();
        if (!box) { std::printf("NOBOX\n"); return 1; }
        if (command == L"box") {
            std::printf("BOX\t%ls\n", Flat(WindowText(::GetDlgItem(box, 1039))).c_str());
            return 0;
        }
        if (argc < 3) return 2;
        if (wcscmp(argv[2], L"ok") == 0) {
            ClickCentre(::GetDlgItem(box, IDOK));
            return 0;
        }
        if (wcscmp(argv[2], L"cancel") != 0) return 2;
        HWND cancel = ::GetDlgItem(box, IDCANCEL);
        if (!cancel || !::IsWindowVisible(cancel)) { std::printf("NOCANCEL\n"); return 1; }
        ClickCentre(cancel);
        return 0;
    }
    HWND window = Updater();
    if (!window) { std::printf("NOWINDOW\n"); return 1; }
    const int id = argc > 2 ? _wtoi(argv[2]) : 0;
    if (command == L"window") {
        RECT r{};
        ::GetWindowRect(window, &r);
        std::printf("WINDOW\t%d\t%ld\t%ld\t%08lx\n", ::IsWindowVisible(window) ? 1 : 0, r.right - r.left,
                    r.bottom - r.top, (unsigned long)::GetWindowLongW(window, GWL_EXSTYLE));
    } else if (command == L"lines") {
        HWND list = ::GetDlgItem(window, 1007);
        const int rows = (int)::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        for (int row = 0; row < rows; ++row)
            std::printf("LINE\t%ls\t%ls\t%ls\n", ListViewText(list, row, 0).c_str(),
                        ListViewText(list, row, 1).c_str(), ListViewText(list, row, 2).c_str());
    } else if (command == L"text" && id) {
        std::printf("%ls\n", Flat(WindowText(::GetDlgItem(window, id))).c_str());
    } else if (command == L"enabled" && id) {
        std::printf("%d\n", ::IsWindowEnabled(::GetDlgItem(window, id)) ? 1 : 0);
    } else if (command == L"click" && id) {
        HWND control = ::GetDlgItem(window, id);
        if (!control) return 1;
        ClickCentre(control);
    } else if (command == L"key" && id) {
        ::SetForegroundWindow(window);
        ::Sleep(200);
        PressKey(static_cast<WORD>(id));
    } else if (command == L"aboutok") {
        HWND about = TitledWindow(false);
        if (!about) return 1;
        ClickCentre(::GetDlgItem(about, IDOK));
    } else if (command == L"sysabout") {
        ::SetForegroundWindow(window);
        ::Sleep(200);
        INPUT keys[4] = {};
        for (INPUT& key : keys) key.type = INPUT_KEYBOARD;
        keys[0].ki.wVk = VK_MENU;
        keys[1].ki.wVk = VK_SPACE;
        keys[2].ki.wVk = VK_SPACE;
        keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
        keys[3].ki.wVk = VK_MENU;
        keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(4, keys, sizeof(INPUT));
        ::Sleep(500);
        PressKey(VK_UP);
        ::Sleep(200);
        PressKey(VK_RETURN);
    } else if (command == L"aboutplace") {
        HWND about = TitledWindow(false);
        if (!about) return 1;
        RECT a{}, u{};
        ::GetWindowRect(about, &a);
        ::GetWindowRect(window, &u);
        std::printf("ABOUT\t%ld\t%ld\n", (a.left + a.right) / 2 - (u.left + u.right) / 2,
                    (a.top + a.bottom) / 2 - (u.top + u.bottom) / 2);
    } else {
        return 2;
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && wcscmp(argv[1], L"trust-root") == 0) return TrustRoot(argv[2]);
    if (argc == 3 && wcscmp(argv[1], L"signer") == 0) {
        const CString signer = freshline::SignerThumbprint(argv[2]);
        std::printf("%ls\n", signer.GetString());
        return signer.IsEmpty() ? 1 : 0;
    }
    if (argc == 4 && wcscmp(argv[1], L"check") == 0) {
        static const char* const names[] = {"Verified", "NotVerified", "OtherPublisher", "UnsignedData"};
        const auto result = freshline::CheckPackageSignature(argv[2], argv[3]);
        std::printf("%s\n", names[static_cast<int>(result)]);
        return 0;
    }
    if (argc == 5 && wcscmp(argv[1], L"download") == 0) {
        freshline::DownloadRequest request;
        request.url = argv[2];
        request.localPath = argv[3];
        request.expectedSize = _wtoi64(argv[4]);
        const ULONGLONG start = ::GetTickCount64();
        const int stored = freshline::DownloadFile(request, freshline::ProxyCredentials());
        std::printf("%llu\n", ::GetTickCount64() - start);
        return stored ? 0 : 1;
    }
    if (argc >= 2) return WindowCommand(argc, argv);
    return 2;
}
