// The drive-wiping server "TWDriveOps.TWDriveOps" as the secure delete page
// calls it: an in-process COM object whose methods stand at fixed places of
// its function table (0-2 IUnknown's, 3-6 IDispatch's). Only the places the
// page uses are named; the others are held free.
#pragma once
#include <oaidl.h>

namespace suite {

inline constexpr wchar_t kDriveWipeProgId[] = L"TWDriveOps.TWDriveOps";
inline constexpr IID kDriveWipeInterface = {0x7E17F634, 0xF2EA, 0x4E03, {0xA5, 0xDB, 0xE6, 0xC8, 0x76, 0x11, 0x40, 0xFF}};
// The privacy servers' coordinator: it must exist for a wipe; nothing is
// called on it but Release.
inline constexpr wchar_t kCoordinatorProgId[] = L"Tracewipe.Tracewipe";
inline constexpr IID kCoordinatorInterface = {0x414C32C6, 0x9576, 0x4657, {0x91, 0x5A, 0x97, 0xD8, 0xBD, 0x4B, 0xCA, 0xEB}};

struct IDriveWipeServer : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE Place7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Place8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Place9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Place10() = 0;
    // 11: starts the wipe of the drives given, when the mode flag is 1, on a
    // thread of the server; S_OK when it started, S_FALSE when there was
    // nothing to wipe.
    virtual HRESULT STDMETHODCALLTYPE Start() = 0;
    // 12: 1 while any wipe of the process runs.
    virtual HRESULT STDMETHODCALLTYPE GetWipeState(BYTE* running) = 0;
    // 13: what this object's last Start did: running, drives wiped, drives not wiped.
    virtual HRESULT STDMETHODCALLTYPE GetLastWipe(BYTE* running, LONG* wiped, LONG* notWiped) = 0;
    virtual HRESULT STDMETHODCALLTYPE Place14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Place15() = 0;
    virtual HRESULT STDMETHODCALLTYPE Place16() = 0;
    virtual HRESULT STDMETHODCALLTYPE Place17() = 0;
    virtual HRESULT STDMETHODCALLTYPE Place18() = 0;
    virtual HRESULT STDMETHODCALLTYPE Place19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Place20() = 0;
    virtual HRESULT STDMETHODCALLTYPE Place21() = 0;
    virtual HRESULT STDMETHODCALLTYPE Place22() = 0;
    // 23: the mode flag; a wipe starts only when it is 1.
    virtual HRESULT STDMETHODCALLTYPE SetModeFlag(BYTE flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE Place24() = 0;
    // 25: the drives to wipe, "C:" each, in the array form of StringArrayToVariant.
    virtual HRESULT STDMETHODCALLTYPE SetDrives(VARIANT drives) = 0;
};

} // namespace suite
