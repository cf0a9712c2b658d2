// The mutations of a tree file that know its layout (a 48-byte header, then a
// scrambled body), shared by the fuzz programs of the files made of trees.
#pragma once
#include "classlib/String.h"
#include "suite/foundation/TreeFile.h"
#include "testsupport/fuzz/FuzzDriver.h"
#include <cstring>
#include <vector>

namespace treefuzz {

inline constexpr size_t kHeader = 48;

// The header made to match the bytes again: their size and the file's name.
inline void MatchHeader(std::vector<BYTE>& bytes, const CString& path)
{
    if (bytes.size() < 48)
        return;
    const uint64_t size = bytes.size(), checksum = suite::GetNameCrc64(path);
    std::memcpy(&bytes[24], &size, 8);
    std::memcpy(&bytes[32], &checksum, 8);
}

inline void Scramble(std::vector<BYTE>& bytes)
{
    if (bytes.size() > 48)
        suite::ScrambleBuffer(bytes.data() + 48, bytes.size() - 48);
}

// One mutation: the file cut short with the header left as it was or made to
// match again, bytes flipped, a count, length or reference in the unscrambled
// body set to an extreme (then scrambled again under a header that matches,
// so the reader's checks of the body are what meets them), the header's count
// or size set to an extreme, a byte of the body changed.
inline void MutateTreeFile(std::vector<BYTE>& bytes, fuzz::Random& random, const CString& path)
{
    if (bytes.size() <= kHeader + 8)
        return;
    const size_t size = bytes.size();
    switch (random.Below(6)) {
    case 0:  // cut short, the header left as it was
        bytes.resize(random.Below(size));
        break;
    case 1:  // cut short under a header that matches
        Scramble(bytes);
        bytes.resize(kHeader + random.Below(size - kHeader));
        Scramble(bytes);
        MatchHeader(bytes, path);
        break;
    case 2:  // bytes flipped anywhere
        for (size_t flips = 1 + random.Below(4); flips > 0; --flips)
            bytes[random.Below(size)] ^= static_cast<BYTE>(1 + random.Below(255));
        break;
    case 3: {  // a count, length or reference in the body set to an extreme
        Scramble(bytes);
        const size_t width = random.OneIn(2) ? 4 : 8;
        fuzz::Poke(bytes, kHeader + random.Below(size - kHeader - width + 1), random.Extreme(), width);
        Scramble(bytes);
        break;
    }
    case 4:  // the header's count or size set to an extreme
        fuzz::Poke(bytes, random.OneIn(2) ? 40 : 24, random.Extreme(), 8);
        break;
    default:  // a byte of the unscrambled body changed
        Scramble(bytes);
        bytes[kHeader + random.Below(size - kHeader)] = static_cast<BYTE>(random.Next());
        Scramble(bytes);
        break;
    }
}

} // namespace treefuzz
