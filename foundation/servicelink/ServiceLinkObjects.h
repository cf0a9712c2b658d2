// The kernel objects of both service-link sets: each set is one table of its
// objects (kind, name, the member that holds the handle, the log line when it
// cannot be made), created in the table's order and closed by the same table.
#pragma once
#include "classlib/Types.h"
#include <span>

namespace service_link {

enum class ObjectKind { Mutex, Event, Mapping };

struct LinkObject {
    ObjectKind kind;
    LPCWSTR name;
    HANDLE* handle;
    // Logged when the object cannot be made; null: nothing is logged.
    LPCWSTR failureText = nullptr;
};

// Creates the set in order: mutexes not owned, auto-reset events not
// signalled, the mapping of mappingSize bytes (CreateOrOpenMapping) mapped
// into view. An object that cannot be made leaves its handle null.
void CreateSet(std::span<const LinkObject> set, LPSECURITY_ATTRIBUTES security, DWORD mappingSize, void*& view);
// Closes every handle of the set (null after) and unmaps view first.
void CloseSet(std::span<const LinkObject> set, void*& view);

template <class Record>
void CreateSet(std::span<const LinkObject> set, LPSECURITY_ATTRIBUTES security, Record*& view)
{
    void* plain = nullptr;
    CreateSet(set, security, sizeof(Record), plain);
    view = static_cast<Record*>(plain);
}

template <class Record>
void CloseSet(std::span<const LinkObject> set, Record*& view)
{
    void* plain = view;
    CloseSet(set, plain);
    view = nullptr;
}

// Creates the paging-file mapping of size bytes, or opens it for writing when
// it exists and cannot be created, and maps it once for writing over its whole
// length. Gives the mapping (null on failure) and sets view (null on failure).
HANDLE CreateOrOpenMapping(LPCWSTR name, DWORD size, LPSECURITY_ATTRIBUTES security, void*& view);

} // namespace service_link
