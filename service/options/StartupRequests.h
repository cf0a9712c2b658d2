// Options codes 0 to 3: the startup entries of the console user and of the
// machine. Each entry point takes the record's texts as they stand (the SID
// text only to compare: a request naming another user is refused) and gives
// the result byte: 1 done, 0 not done or refused (a refusal is logged, see
// OptionsRefusal.h). The user's sections, Startup folder and report file are
// always the console user's. A machine-wide entry (HK_LM, the all-users
// Startup folder) is inserted, changed or deleted only for a console user who
// is an administrator (directly or through a linked administrator token);
// the user's own entries are the user's, written only while no registry link
// lies on the way to the user's startup keys.
#pragma once
#include "classlib/Types.h"

namespace serviceoptions {

// Code 0: label (0x3638), value name (text 2), data (0x3700), SID text (0x39A0).
BYTE ChangeStartupEntry(LPCWSTR label, LPCWSTR name, LPCWSTR data, LPCWSTR requestSid);
// Code 1: entry text (text 1), SID text.
BYTE InsertStartupEntry(LPCWSTR entryText, LPCWSTR requestSid);
// Code 2: entry text (text 1), SID text.
BYTE DeleteStartupEntry(LPCWSTR entryText, LPCWSTR requestSid);
// Code 3: report path (0x3418), SID text; the file is written as the console user.
BYTE ExportStartUpEntries(LPCWSTR reportPath, LPCWSTR requestSid);

} // namespace serviceoptions
