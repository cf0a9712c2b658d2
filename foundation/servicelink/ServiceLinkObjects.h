// Creating, opening and closing the kernel objects of both service-link sets.
#pragma once
#include "classlib/Types.h"

namespace service_link {

// Creates the paging-file mapping of size bytes, or opens it for writing when
// it exists and cannot be created, and maps it once for writing over its whole
// length. Gives the mapping (null on failure) and sets view (null on failure).
HANDLE CreateOrOpenMapping(LPCWSTR name, DWORD size, LPSECURITY_ATTRIBUTES security, void*& view);

void CloseIfSet(HANDLE& handle);
void UnmapIfSet(void*& view);

template <class Record>
void UnmapIfSet(Record*& view)
{
    void* plain = view;
    UnmapIfSet(plain);
    view = nullptr;
}

} // namespace service_link
