// The service link's mapping and the closing of its handles.
#include "foundation/servicelink/ServiceLinkObjects.h"

namespace service_link {

HANDLE CreateOrOpenMapping(LPCWSTR name, DWORD size, LPSECURITY_ATTRIBUTES security, void*& view)
{
    view = nullptr;
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, security, PAGE_READWRITE, 0, size, name);
    if (!mapping)
        mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
    if (mapping)
        view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size);
    return mapping;
}

void CloseIfSet(HANDLE& handle)
{
    if (handle)
        CloseHandle(handle);
    handle = nullptr;
}

void UnmapIfSet(void*& view)
{
    if (view)
        UnmapViewOfFile(view);
    view = nullptr;
}

} // namespace service_link
