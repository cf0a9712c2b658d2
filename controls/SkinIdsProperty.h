// The bitmap ids a skinned button was last given (SetSkin), kept on its
// window as two properties, so that a program outside (a test's probe) can
// read which faces a window gave its buttons: "VeltrixSkinFaces" holds the
// normal, down, over and disabled ids and "VeltrixSkinFocusMask" the focus
// and mask ids, 16 bits each from the lowest (0: none).
#pragma once
#include <windows.h>

inline constexpr wchar_t kSkinFacesProperty[] = L"VeltrixSkinFaces";
inline constexpr wchar_t kSkinFocusMaskProperty[] = L"VeltrixSkinFocusMask";
// Set (to 1) on an owner-drawn button while it writes its caption on its
// face on one line; a button without it draws a picture only, or its caption
// below the picture.
inline constexpr wchar_t kDrawsCaptionProperty[] = L"VeltrixDrawsCaption";

inline HANDLE PackSkinIds(UINT first, UINT second, UINT third = 0, UINT fourth = 0)
{
    const ULONGLONG packed = (ULONGLONG)(first & 0xFFFF) | (ULONGLONG)(second & 0xFFFF) << 16 |
                             (ULONGLONG)(third & 0xFFFF) << 32 | (ULONGLONG)(fourth & 0xFFFF) << 48;
    return (HANDLE)(ULONG_PTR)packed;
}

inline UINT UnpackSkinId(HANDLE packed, int index)
{
    return (UINT)(((ULONGLONG)(ULONG_PTR)packed >> (16 * index)) & 0xFFFF);
}
