// Fuzz program of the suite's tree files (RegFound.DB and the other history
// and record trees: a 48-byte header, then a scrambled body). An input is one
// byte naming the tree kind (its value modulo 3: history, items, records)
// followed by the file. Seeds: files of every kind the tree classes saved. Its
// own mutations know the layout: the file cut short with the header left as
// it was or made to match again, bytes flipped, a count, length or reference
// in the unscrambled body set to an extreme (then scrambled again under a
// header that matches, so the reader's checks of the body are what meets
// them), the header's count or size set to an extreme, a byte of the body
// changed. Rules: each file loads or is refused without a crash or a hang,
// whatever a load accepts lies inside the body it read, no load takes more
// memory than its body bounds (one node per byte of the body at most, the body
// and its nodes in one block), and a refused file is set aside, never left to
// be loaded half. A history also takes a run merged into it without a load:
// the merge refuses (and sets aside) exactly the files the load refuses, and
// leaves a file that loads and holds the run.
#include "suite/foundation/tests/TreeTestSupport.h"
#include "testsupport/TestSupport.h"
#include "testsupport/fuzz/FuzzDriver.h"
#include "suite/foundation/tests/fuzz/TreeFileMutations.h"
#include <cstring>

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

std::vector<BYTE> SavedFile(Kind kind, const CString& path)
{
    suite::CSUUU2Info history;
    suite::CU2Info items;
    suite::CBufferToStructure records(4, 52, suite::CBufferToStructure::KeyOrder::DoubleWord);
    if (kind == History) {
        treetest::FillHistory(history);
        history.Save(path, true);
    } else if (kind == Items) {
        for (uint32_t round = 0; round < 5; ++round)
            for (treetest::Item item : treetest::SampleItems()) {
                item.key = item.key * 10 + round;
                items.AddItem(item.key, treetest::RecordOf(item));
            }
        items.Save(path, true);
    } else {
        for (uint32_t key = 0; key < 20; ++key) {
            uint8_t record[52] = {};
            record[0] = static_cast<uint8_t>(key);
            records.Add(&key, record);
        }
        records.Save(path, true);
    }
    return ReadFileBytes(path);
}

using fuzz::Input;

constexpr size_t kHeader = treefuzz::kHeader;

Kind KindOf(const Input& input) { return static_cast<Kind>(input.empty() ? 0 : input[0] % 3); }

void Mutate(Input& input, fuzz::Random& random, const CString& path)
{
    std::vector<BYTE> bytes(input.begin() + (input.empty() ? 0 : 1), input.end());
    treefuzz::MutateTreeFile(bytes, random, path);
    input.resize(std::min<size_t>(input.size(), 1));
    input.insert(input.end(), bytes.begin(), bytes.end());
}

// What a load of a body of that size may take: the body rounded up to 8
// bytes and a 32-byte node for each of its bytes.
size_t MostMemoryOfALoad(size_t body) { return ((body + 7) & ~size_t(7)) + 32 * body; }

// A loaded tree's own block and nodes, held against its body.
template <class Tree>
bool WithinItsBody(const Tree& tree, size_t body)
{
    return tree.BlockLength() <= MostMemoryOfALoad(body) && tree.Count() <= body;
}

// A run merged into the file as it was loaded: refused when the load refused
// it, and leaving a history that loads and holds the run either way.
void MergeARun(const std::vector<BYTE>& bytes, const CString& path, bool loaded)
{
    WriteFileBytes(path, bytes);
    suite::CSUUU2Info run;
    treetest::FillRun(run, 133000864000000000ull, 4000, treetest::SampleItems());
    const suite::TreeLoad merged = run.MergeIntoFile(path, true, true);
    if (merged != (loaded ? suite::TreeLoad::Loaded : suite::TreeLoad::Refused))
        fuzz::Fail(loaded ? "a merge refused a file the load took" : "a merge took a file the load refused");
    if (!loaded && ReadFileBytes(path + L".bkp.wr") != bytes)
        fuzz::Fail("a file the merge refused was not set aside whole");
    suite::CSUUU2Info result;
    if (!result.Load(path, true) || !result.Search(run, true))
        fuzz::Fail("a merge left a history without the run");
    DeleteFileW(path);
    DeleteFileW(path + L".bkp.wr");
}

fuzz::Outcome Load(const Input& input, const CString& path)
{
    const Kind kind = KindOf(input);
    const std::vector<BYTE> bytes(input.empty() ? input.end() : input.begin() + 1, input.end());
    WriteFileBytes(path, bytes);
    bool ok, inside = true, bounded = true;
    const size_t body = bytes.size() > kHeader ? bytes.size() - kHeader : 0;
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
            inside = inside && bounds.Holds(reinterpret_cast<const void*>(node->key), 4) && bounds.Holds(node->data, 52);
        });
        bounded = !ok || WithinItsBody(tree, body);
    }
    if (!inside)
        fuzz::Fail("a load took something outside its body");
    if (!bounded)
        fuzz::Fail("a load took more memory than its body bounds");
    if (!ok && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
        fuzz::Fail("a refused file was left in its place");
    DeleteFileW(path + L".bkp.wr");
    if (kind == History)
        MergeARun(bytes, path, ok);
    return ok ? fuzz::Outcome::Read : fuzz::Outcome::Refused;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    ScratchFolder folder;
    const CString path = folder / L"Damaged.DB";
    std::vector<Input> seeds;
    for (Kind kind : {History, Items, Records}) {
        Input seed{static_cast<BYTE>(kind)};
        const std::vector<BYTE> saved = SavedFile(kind, path);
        seed.insert(seed.end(), saved.begin(), saved.end());
        if (saved.size() > kHeader + 8)
            seeds.push_back(seed);
    }
    fuzz::Target target{"tree-file", seeds, [&](Input& input, fuzz::Random& random) { Mutate(input, random, path); },
                        [&](const Input& input) { return Load(input, path); }};
    return fuzz::Main(argc, argv, target);
}
