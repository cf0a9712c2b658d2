// The folder of the engine's stored files (ignore files, recover databases,
// the backup folder, the ignore lines): the running program's folder unless a
// folder was set (the scan library and the suite's library set their product
// folder).
#pragma once
#include "classlib/String.h"

namespace engine {

CString FilesFolder();
// A folder ending with a backslash; empty: the program's folder again.
void SetFilesFolder(const CString& folder);

} // namespace engine
