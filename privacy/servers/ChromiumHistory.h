// Chromium's History database keeps the list of downloads beside the visited
// history: the downloads option erases the list inside it, and the visited
// history stays for its own option.
#pragma once
#include "privacy/servers/DatabaseRows.h"

namespace chromium {

// The downloads with the addresses they came from and their pieces.
extern const DatabaseRows kDownloadList;

} // namespace chromium
