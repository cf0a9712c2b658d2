// The registry cleaner's categories as its recover and ignore list pages show
// them: name and tree-list images by suite category id (0-17).
#pragma once
#include <windows.h>

namespace suite::regrecover {

struct ShownCategory {
    const wchar_t* name;
    int entryImage;
    int groupImage;   // the recover page's group rows; the ignore list takes the record's
};

// The highest id each page shows.
inline constexpr int kLastRecoverCategory = 13;
inline constexpr int kLastIgnoreCategory = 17;
// The image of the rows of an id the tables do not hold.
inline constexpr int kUnknownImage = 255;

// The category of an id from 0 to 17; any other id: an empty name, images 255.
ShownCategory CategoryOf(int id);

} // namespace suite::regrecover
