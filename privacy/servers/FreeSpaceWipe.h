// The secure wipe of a drive's free space: a file of our own fills the free
// space, is overwritten in kPasses passes of fixed and random patterns (each
// flushed to the disk before the next), and is deleted (it is opened delete-on-close, so it goes even when the wipe
// breaks off). Existing files are never opened.
#pragma once
#include <windows.h>
#include <string>

namespace freespace {

constexpr int kPasses = 7;

struct WipeResult {
    bool wiped = false;
    ULONGLONG bytes = 0;  // the free space filled
};

// drive: "C:\". The file's name starts with "VeltrixWipe" at the drive's root.
WipeResult WipeDrive(const std::wstring& drive);

// "C:\" for "c", "C:" or "C:\..."; empty for anything that is not a letter and
// a colon.
std::wstring DriveRoot(const std::wstring& text);

} // namespace freespace
