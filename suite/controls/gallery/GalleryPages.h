// The suite gallery's pages: each page is a file of pages/ that shows one
// group of the suite's controls in a dialog of the suite's look, and adds
// itself to the table when the program starts:
//
//   const suite::gallery::PageRegistration registration{L"buttons", &ShowButtonsPage};
//
// The page's window title is PageTitle(name), so that a picture script or a
// test finds the window by the page's name.
#pragma once
#include <string>
#include <vector>

namespace suite::gallery {

// Shows the page's window until it is closed; the program's exit code.
using ShowPage = int (*)();

struct GalleryPage {
    const wchar_t* name;
    ShowPage show;
};

struct PageRegistration {
    PageRegistration(const wchar_t* name, ShowPage show);
};

// Every registered page, sorted by name.
std::vector<GalleryPage> Pages();
// The page of that name (case ignored), or null.
const GalleryPage* FindPage(const std::wstring& name);
// "Suite gallery - <name>".
std::wstring PageTitle(const wchar_t* name);

}  // namespace suite::gallery
