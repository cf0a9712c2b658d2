// The suite library's log writer and its crash handlers.
//
// AddLogEntry appends one line to a log below the product folder: kind 2
// "Log//RCScanner.txt", 3 "Log//Optimizer.txt", 4 "Log//PrivGard.txt", any
// other "Log//Log.txt". With stamp 1 the line is "[MM/DD/YY HH:MM:SS] (KelTQUI) "
// and the message, otherwise "(KelTQUI) " and the message. The text is a format
// only when an argument is given; callers pass a constant text then. The folder
// Log is not created: without it nothing is written, and no failure shows.
#pragma once
#include <windows.h>
#include <string>

namespace suite {

void AddLogEntry(const wchar_t* text, const wchar_t* argument1 = nullptr, const wchar_t* argument2 = nullptr,
                 int kind = 0, int stamp = 1);
// The log file of a kind, below a product folder ending with a backslash.
std::wstring LogFilePath(const std::wstring& productFolder, int kind);
// The line AddLogEntry writes, without its line end.
std::wstring LogLineText(const wchar_t* text, const wchar_t* argument1, const wchar_t* argument2, int stamp);

// The product folder for the module that holds a path: its folder with a
// trailing backslash, or the folder above for a module in a "Tools" folder.
std::wstring ProductFolderOfModule(const std::wstring& modulePath);
// The path of the module this code is linked into.
std::wstring OwnModulePath();

} // namespace suite
