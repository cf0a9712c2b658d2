// What the scanner keeps of each entry a scan found, for the quarantine's
// check: a 128-bit digest of the entry's four texts (key, value, data,
// category name) in place of the texts, so that the findings of a scan cost a
// few dozen bytes each. The digest is SipHash-2-4 with 128-bit output under a
// key drawn at random when the library is loaded: no caller can make two
// entries share a digest, and each text is fed with its length, so texts that
// join alike ("a\n" + "b", "a" + "\nb") stay apart.
#pragma once
#include "classlib/String.h"
#include <cstddef>
#include <cstdint>
#include <functional>

namespace hivecomb {

struct FoundDigest {
    uint64_t low = 0, high = 0;
    bool operator==(const FoundDigest& other) const { return low == other.low && high == other.high; }
};

struct FoundDigestHash {
    size_t operator()(const FoundDigest& digest) const { return static_cast<size_t>(digest.low); }
};

// SipHash-2-4 with 128-bit output of the bytes under the 16-byte key.
FoundDigest SipHash128(const uint8_t key[16], const void* bytes, size_t size);

// The digest of an entry under the library's key.
FoundDigest DigestOfFound(const CString& key, const CString& value, const CString& data, const CString& name);

} // namespace hivecomb
