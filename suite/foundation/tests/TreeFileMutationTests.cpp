// Damaged tree files: real files of every tree kind, cut short, with bytes
// flipped, and with counts, lengths and offsets set to extremes inside the
// unscrambled body (then scrambled again under a header that matches, so the
// reader's checks of the body are what meets them). Each copy must load or be
// refused without a crash or a hang, whatever a load accepts must lie inside
// the body it read, and no load takes more memory than its body bounds: one
// node per byte of the body at most, the body and its nodes in one block.
#include "TreeTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <psapi.h>
#include <cstring>
#include <random>

using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;

namespace {

class BodyBounds {
public:
    BodyBounds(const suite::CBalBSTOpt& tree, size_t bodySize)
        : m_begin(tree.Block()), m_end(tree.Block() ? tree.Block() + bodySize : nullptr)
    {
    }
    bool Holds(const void* address, size_t size) const
    {
        auto p = static_cast<const uint8_t*>(address);
        return p >= m_begin && p <= m_end && size <= static_cast<size_t>(m_end - p);
    }
    bool HoldsText(const wchar_t* text) const
    {
        for (auto p = reinterpret_cast<const uint8_t*>(text); Holds(p, 2); p += 2)
            if (p[0] == 0 && p[1] == 0)
                return true;
        return false;
    }

private:
    const uint8_t* m_begin;
    const uint8_t* m_end;
};

bool ItemsInside(suite::TreeNode* root, const BodyBounds& body)
{
    bool inside = true;
    suite::ForEachInOrder(root, [&](suite::TreeNode* node) {
        auto r = static_cast<const suite::FoundItemRecord*>(node->data);
        if (!body.Holds(r, sizeof(*r))) {
            inside = false;
            return;
        }
        for (const wchar_t* text : r->texts)
            inside = inside && (!text || body.HoldsText(text));
        inside = inside && (!r->bufferA || body.Holds(r->bufferA, r->bufferALength));
        inside = inside && (!r->bufferB || body.Holds(r->bufferB, r->bufferBLength));
    });
    return inside;
}

bool HistoryInside(suite::TreeNode* texts, const BodyBounds& body)
{
    bool inside = true;
    suite::ForEachInOrder(texts, [&](suite::TreeNode* text) {
        inside = inside && body.HoldsText(reinterpret_cast<const wchar_t*>(text->key));
        suite::ForEachInOrder(static_cast<suite::TreeNode*>(text->data), [&](suite::TreeNode* time) {
            inside = inside && body.Holds(reinterpret_cast<const void*>(time->key), 8);
            suite::ForEachInOrder(static_cast<suite::TreeNode*>(time->data), [&](suite::TreeNode* number) {
                inside = inside && ItemsInside(static_cast<suite::TreeNode*>(number->data), body);
            });
        });
    });
    return inside;
}

enum Kind { History, Items, Records };

// What a load of a body of that size may take: the body rounded up to 8
// bytes and a 32-byte node for each of its bytes.
size_t MostMemoryOfALoad(size_t body) { return ((body + 7) & ~size_t(7)) + 32 * body; }

// The most memory this process has committed at any time since it started.
size_t PeakCommit()
{
    PROCESS_MEMORY_COUNTERS counters{sizeof(counters)};
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)) ? counters.PeakPagefileUsage : 0;
}

// A loaded tree's own block and nodes, held against its body.
template <class Tree>
bool WithinItsBody(const Tree& tree, size_t body)
{
    return tree.BlockLength() <= MostMemoryOfALoad(body) && tree.Count() <= body;
}

std::vector<BYTE> SavedFile(Kind kind, const CString& path)
{
    suite::CSUUU2Info history;
    suite::CU2Info items;
    suite::CBufferToStructure records(4, 52, suite::CBufferToStructure::KeyOrder::DoubleWord);
    if (kind == History) {
        treetest::FillHistory(history);
        EXPECT_TRUE(history.Save(path, true));
    } else if (kind == Items) {
        for (uint32_t round = 0; round < 5; ++round)
            for (treetest::Item item : treetest::SampleItems()) {
                item.key = item.key * 10 + round;
                items.AddItem(item.key, treetest::RecordOf(item));
            }
        EXPECT_TRUE(items.Save(path, true));
    } else {
        for (uint32_t key = 0; key < 20; ++key) {
            uint8_t record[52] = {};
            record[0] = static_cast<uint8_t>(key);
            records.Add(&key, record);
        }
        EXPECT_TRUE(records.Save(path, true));
    }
    return ReadFileBytes(path);
}

// The header made to match the bytes again: their size and the file's name.
void MatchHeader(std::vector<BYTE>& bytes, const CString& path)
{
    if (bytes.size() < 48)
        return;
    const uint64_t size = bytes.size(), checksum = suite::GetNameCrc64(path);
    std::memcpy(&bytes[24], &size, 8);
    std::memcpy(&bytes[32], &checksum, 8);
}

void Scramble(std::vector<BYTE>& bytes)
{
    if (bytes.size() > 48)
        suite::ScrambleBuffer(bytes.data() + 48, bytes.size() - 48);
}

TEST(DamagedTreeFiles, TwentyThousandCopiesLoadOrAreRefusedWithinTheirBody)
{
    ScratchFolder folder;
    const CString path = folder / L"Damaged.DB";
    const std::vector<BYTE> originals[] = {SavedFile(History, path), SavedFile(Items, path), SavedFile(Records, path)};
    const uint64_t extremes[] = {0, 1, 2, 47, 48, 0x7F, 0xFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
                                 0x100000000ull, 0x7FFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull};
    std::mt19937 random(20161);
    int loaded = 0, refused = 0;
    const size_t peakBefore = PeakCommit();
    for (int copy = 0; copy < 20000; ++copy) {
        const Kind kind = static_cast<Kind>(copy % 3);
        std::vector<BYTE> bytes = originals[kind];
        const size_t size = bytes.size();
        switch (random() % 6) {
        case 0:  // cut short, the header left as it was
            bytes.resize(random() % size);
            break;
        case 1:  // cut short under a header that matches
            Scramble(bytes);
            bytes.resize(48 + random() % (size - 48));
            Scramble(bytes);
            MatchHeader(bytes, path);
            break;
        case 2:  // bytes flipped anywhere
            for (int flips = 1 + random() % 4; flips > 0; --flips)
                bytes[random() % size] ^= static_cast<BYTE>(1 + random() % 255);
            break;
        case 3: {  // a count, length or reference in the body set to an extreme
            Scramble(bytes);
            const size_t width = random() % 2 ? 4 : 8;
            const size_t at = 48 + random() % (size - 48 - width + 1);
            const uint64_t value = extremes[random() % std::size(extremes)];
            std::memcpy(&bytes[at], &value, width);
            Scramble(bytes);
            break;
        }
        case 4: {  // the header's count or size set to an extreme
            const uint64_t value = extremes[random() % std::size(extremes)];
            std::memcpy(&bytes[random() % 2 ? 40 : 24], &value, 8);
            break;
        }
        default: {  // a byte of the unscrambled body changed
            Scramble(bytes);
            bytes[48 + random() % (size - 48)] = static_cast<BYTE>(random());
            Scramble(bytes);
            break;
        }
        }
        WriteFileBytes(path, bytes);
        bool ok, inside = true, bounded = true;
        const size_t body = bytes.size() > 48 ? bytes.size() - 48 : 0;
        if (kind == History) {
            suite::CSUUU2Info tree;
            ok = tree.Load(path, true);
            if (ok)
                inside = HistoryInside(tree.Root(), BodyBounds(tree, body)), bounded = WithinItsBody(tree, body);
        } else if (kind == Items) {
            suite::CU2Info tree;
            ok = tree.Load(path, true);
            if (ok)
                inside = ItemsInside(tree.Root(), BodyBounds(tree, body)), bounded = WithinItsBody(tree, body);
        } else {
            suite::CBufferToStructure tree(4, 52, suite::CBufferToStructure::KeyOrder::DoubleWord);
            ok = tree.Load(path, true);
            BodyBounds bounds(tree, body);
            suite::ForEachInOrder(tree.Root(), [&](suite::TreeNode* node) {
                inside = inside && bounds.Holds(reinterpret_cast<const void*>(node->key), 4) &&
                         bounds.Holds(node->data, 52);
            });
            bounded = !ok || WithinItsBody(tree, body);
        }
        ASSERT_TRUE(inside) << "copy " << copy << " loaded something outside its body";
        ASSERT_TRUE(bounded) << "copy " << copy << " took more memory than its body of " << body << " bytes bounds";
        if (ok) {
            ++loaded;
        } else {
            ++refused;
            // A refused file is kept aside, never left to be loaded half.
            ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path)) << "copy " << copy;
            DeleteFileW(path + L".bkp.wr");
        }
    }
    std::printf("damaged copies: %d loaded, %d refused\n", loaded, refused);
    EXPECT_GT(refused, 10000);
    EXPECT_GT(loaded, 100);  // text bytes changed in place still load
    // Nor did a refused copy commit more on the way: the largest body (a few
    // kilobytes) bounds every load.
    size_t largestBody = 0;
    for (const auto& original : originals)
        largestBody = std::max(largestBody, original.size() - 48);
    EXPECT_LE(PeakCommit(), peakBefore + MostMemoryOfALoad(largestBody) + (16u << 20))
        << "a load committed memory its body does not bound";
}

} // namespace
