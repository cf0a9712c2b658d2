// The request kinds the service stand-in accepts, one table: each kind is a
// code, a check of the whole record and the work it does. A kind registers
// itself from a file of its own in kinds/ (SUITE_SERVICE_REQUEST_KIND), so a
// new kind is a new file; a record whose code has no kind, or that its kind's
// check refuses, is refused and logged, and nothing is done.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

namespace servicestandin {

struct RequestKind {
    int32_t code;
    const char* name;
    // Empty when the record has exactly the kind's form; else why it is refused.
    std::string (*check)(const BYTE* record);
    // Does the work of an accepted record; returns what the log line says of it.
    std::string (*serve)(const BYTE* record);
};

std::vector<RequestKind>& RequestKinds();

// Whether the stand-in speaks only the suite's own records (--parts-only).
bool& PartsOnly();

struct RequestKindRegistration {
    explicit RequestKindRegistration(const RequestKind& kind) { RequestKinds().push_back(kind); }
};

#define SUITE_SERVICE_REQUEST_KIND(id, ...) \
    static const ::servicestandin::RequestKindRegistration id##_registration{::servicestandin::RequestKind{__VA_ARGS__}}

// Checks shared by the kinds' checks.
// Whether the wide text at offset, of at most units characters, ends inside
// its field and equals expected (case ignored).
bool TextFieldIs(const BYTE* record, size_t offset, size_t units, const wchar_t* expected);
// Whether every byte of [from, to) is zero.
bool ZeroBetween(const BYTE* record, size_t from, size_t to);

} // namespace servicestandin
