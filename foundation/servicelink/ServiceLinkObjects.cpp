// The service link's object sets: their creation and closing.
#include "foundation/servicelink/ServiceLinkObjects.h"
#include "foundation/logs/Log.h"

namespace service_link {

// Makes and releases kernel objects from a table. CreateSet walks the rows in order and stores
// each handle through the row's pointer; CloseSet walks the same rows to close them. A mapping row
// goes through CreateOrOpenMapping, which also hands back the view that CloseSet later unmaps.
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

void CreateSet(std::span<const LinkObject> set, LPSECURITY_ATTRIBUTES security, DWORD mappingSize, void*& view)
{
    for (const LinkObject& object : set) {
        switch (object.kind) {
        case ObjectKind::Mutex: *object.handle = CreateMutexW(security, FALSE, object.name); break;
        case ObjectKind::Event: *object.handle = CreateEventW(security, FALSE, FALSE, object.name); break;
        case ObjectKind::Mapping:
            *object.handle = CreateOrOpenMapping(object.name, mappingSize, security, view);
            break;
        }
        // A failed object does not stop the loop, so a set can end up partly made.
        if (!*object.handle && object.failureText)
            AddLogEntry(object.failureText);
    }
}

void CloseSet(std::span<const LinkObject> set, void*& view)
{
    if (view)
        UnmapViewOfFile(view);
    view = nullptr;
    for (const LinkObject& object : set) {
        // Skipping null handles lets a partly made set be closed, and makes a second close do
        // nothing.
        if (*object.handle)
            CloseHandle(*object.handle);
        *object.handle = nullptr;
    }
}

} // namespace service_link
