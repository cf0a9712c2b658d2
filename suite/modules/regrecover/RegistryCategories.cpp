/*
 * Turns a category id into the name and images the pages show for it, by position in one fixed
 * table.
 */
#include "RegistryCategories.h"
#include <iterator>

namespace suite::regrecover {

namespace {

// The position is the id, so a row moved or inserted shifts the categories after it: id 11 is
// Empty Registry Key, images 6 and 1.
const ShownCategory kCategories[] = {
    {L"Startup Program", 17, 0},   {L"Start Menu Item", 16, 1},
    {L"Shared DLL", 13, 0},        {L"Font", 8, 1},
    {L"Application Info", 0, 1},   {L"Sound & App Events", 15, 1},
    {L"Logged On User", 10, 2},    {L"File Extension", 7, 0},
    {L"Shared Folder", 14, 0},     {L"Help File", 9, 1},
    {L"MRU Entries", 11, 2},       {L"Empty Registry Key", 6, 1},
    {L"COM/ActiveX", 3, 0},        {L"Deep Scan", 5, 0},
    {L"Cookie", 4, 0},             {L"URL History", 20, 0},
    {L"Recycle Bin File", 12, 0},  {L"Windows Application Log", 1, 0},
};

} // namespace

ShownCategory CategoryOf(int id)
{
    if (id < 0 || id >= static_cast<int>(std::size(kCategories)))
        return {L"", kUnknownImage, kUnknownImage};
    return kCategories[id];
}

} // namespace suite::regrecover
