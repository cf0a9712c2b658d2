// SuiteGallery.exe: the suite library's controls, one group per page, in
// dialogs of the suite's look, for looking at and for the pixel checks.
//   SuiteGallery.exe [page]
// Without a page it shows the first page by name; an unknown page ends the
// program with exit code 2, the pages named on its standard error. Like the
// suite library, it takes its skin bitmaps from "KelTQResourceDll.dll" of its
// own folder and the default colours of the colour table.
#include "GalleryPages.h"
#include "classlib/Afx.h"
#include "suite/foundation/SuiteUiContext.h"
#include <commctrl.h>
#include <shellapi.h>

namespace {

std::wstring OwnFolder()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

void FillUiContext()
{
    suite::SuiteUiContext& context = suite::UiContext();
    context.ownModule = ::GetModuleHandleW(nullptr);
    context.resourceLibrary = ::LoadLibraryW((OwnFolder() + L"KelTQResourceDll.dll").c_str());
    context.SetDefaultColours();
}

std::wstring ChosenPage()
{
    int count = 0;
    LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::wstring page = count > 1 ? args[1] : L"";
    ::LocalFree(args);
    return page;
}

class CSuiteGalleryApp : public CWinApp {
public:
    CSuiteGalleryApp() : CWinApp(L"Suite gallery") {}

    BOOL InitInstance() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
        FillUiContext();
        const std::vector<suite::gallery::GalleryPage> pages = suite::gallery::Pages();
        std::wstring name = ChosenPage();
        if (name.empty() && !pages.empty())
            name = pages.front().name;
        const suite::gallery::GalleryPage* page = suite::gallery::FindPage(name);
        if (!page) {
            std::string known = "SuiteGallery: no page of that name; the pages:";
            for (const suite::gallery::GalleryPage& each : pages) {
                const std::wstring pageName = each.name;   // page names are ASCII
                known += ' ';
                for (wchar_t c : pageName)
                    known += static_cast<char>(c);
            }
            known += "\n";
            DWORD written = 0;
            ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), known.data(), static_cast<DWORD>(known.size()), &written,
                        nullptr);
            m_exitCode = 2;
            return FALSE;
        }
        m_exitCode = page->show();
        return FALSE;
    }
    int ExitInstance() override { return m_exitCode; }

private:
    int m_exitCode = 0;
};

CSuiteGalleryApp theApp;

}  // namespace
