// The folder of per-run report files: one boost run leaves its registry part
// under a name made of its start time, "DD-MM-YYYY_HH-MM-SS" (19 characters,
// no extension), and its privacy part under the same name followed by "_PC".
// The folder keeps at most a given number of files: the oldest runs, by the
// date and time in their names, go first, each with its "_PC" companion.
#pragma once
#include "classlib/String.h"
#include <vector>
#include <windows.h>

inline constexpr int kRunNameLength = 19;
inline constexpr LPCWSTR kPrivacyPartSuffix = L"_PC";
inline constexpr int kReportFolderLimit = 100;

// "<folder>\\DD-MM-YYYY_HH-MM-SS" for the local time given; folder without a
// closing backslash.
CString RunReportFileName(const CString& folder, const SYSTEMTIME& localTime);

// The privacy part of a run's file: its folder, a backslash, the first 19
// characters of its name and "_PC". A "_PC" file's companion is its registry
// part, never a "_PC_PC" file.
CString PrivacyPartOf(const CString& runFile);
CString RegistryPartOf(const CString& runFile);
bool IsPrivacyPart(const CString& path);

// YYYYMMDDHHMMSS from a run file's name (its first 19 characters); 0 when the
// name is not a run name.
ULONGLONG RunStampOf(const CString& fileName);

// The number of files (not folders) that a search for pattern finds, for
// example a folder followed by "\\*.*"; 0 when none matches.
int FileCountForDelete(const CString& pattern);

// Deletes the oldest runs (both parts of each) until the folder holds at most
// limit files; with companions false every file stands alone (the duplicate
// finder's reports). Files whose names are not run names count as the oldest.
void TrimReportFolder(const CString& folder, int limit, bool companions);

// The run files of the folder to list, oldest first: the registry parts, and
// no "_PC" file; with companions false every file. Full paths.
std::vector<CString> ListReportFolder(const CString& folder, bool companions);

// Deletes a listed run's file and its "_PC" companion.
void DeleteRunReport(const CString& runFile);
