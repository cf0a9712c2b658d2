#include "GalleryPages.h"
#include <algorithm>
#include <windows.h>

namespace suite::gallery {
namespace {

// A function-local table: the pages' registrations run during static
// initialisation, in no fixed order among the files.
std::vector<GalleryPage>& Table()
{
    static std::vector<GalleryPage> table;
    return table;
}

}  // namespace

PageRegistration::PageRegistration(const wchar_t* name, ShowPage show) { Table().push_back({name, show}); }

std::vector<GalleryPage> Pages()
{
    std::vector<GalleryPage> pages = Table();
    std::sort(pages.begin(), pages.end(),
              [](const GalleryPage& a, const GalleryPage& b) { return lstrcmpiW(a.name, b.name) < 0; });
    return pages;
}

const GalleryPage* FindPage(const std::wstring& name)
{
    for (const GalleryPage& page : Table())
        if (lstrcmpiW(page.name, name.c_str()) == 0)
            return &page;
    return nullptr;
}

std::wstring PageTitle(const wchar_t* name) { return std::wstring(L"Suite gallery - ") + name; }

}  // namespace suite::gallery
