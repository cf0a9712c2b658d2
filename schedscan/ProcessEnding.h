// Ends running processes of the session by their executable: by the whole
// path, or by the file name alone (case ignored either way).
#pragma once
#include <string>

namespace schedscan {

void EndProcessesAt(const std::wstring& path);
void EndProcessesNamed(const std::wstring& fileName);

} // namespace schedscan
