// The icons the browsers keep of the pages they showed (Firefox's
// favicons.sqlite, Chromium's Favicons) name every page visited. The visited
// history option erases the icons and page addresses inside them; those of
// bookmarked pages stay, so that the bookmarks keep their icons.
#pragma once
#include "privacy/servers/DatabaseRows.h"

namespace pageicons {

// Firefox: the pages, icons and links of favicons.sqlite that no bookmark of
// places.sqlite (beside it) names; a site's own icon stays while a bookmark
// names a page of that site.
extern const DatabaseRows kFirefoxIcons;
// Chromium: the page links, icons and pictures of Favicons that no bookmark
// of the profile's Bookmarks file names.
extern const DatabaseRows kChromiumIcons;

// The "url" texts of a Chromium Bookmarks file (JSON), unescaped, as UTF-8;
// false when the file is there but cannot be read.
bool ReadChromiumBookmarkUrls(const std::wstring& path, std::vector<std::string>& urls);

} // namespace pageicons
