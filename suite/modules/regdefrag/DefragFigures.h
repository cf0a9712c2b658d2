// What the defragmenter page shows of an answer's sizes: the size before (the
// larger of the two, so that a compaction that would grow the hives saves
// nothing), the size after and the space freed with its share of the size
// before. All in 64-bit numbers.
#pragma once
#include <cstdint>
#include <string>

namespace suite {

struct DefragFigures {
    std::wstring before;      // "960 KB"
    std::wstring after;       // "840 KB"
    std::wstring freed;       // "120 KB  ( 12.50 %)", or "0 KB " when the size before is 0
    bool notRequired = false; // nothing would be freed
};

DefragFigures FiguresOf(uint64_t beforeKb, uint64_t afterKb);

} // namespace suite
