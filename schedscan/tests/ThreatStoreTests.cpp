// The threat-name store's trees and their files.
#include "schedscan/ThreatStore.h"
#include "suite/foundation/TreeFile.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>

using namespace testsupport;
using schedscan::BstNode;
using schedscan::CS2UA;
using schedscan::CU2SA;

namespace {

// Counts nodes, not links: an empty tree is 0 and a lone root is 1, which is the scale the
// expected heights below use.
int Height(const BstNode* node)
{
    return node ? 1 + std::max(Height(node->left), Height(node->right)) : 0;
}

// Every node's children point back at it.
bool ParentsHold(const BstNode* node)
{
    if (!node)
        return true;
    for (const BstNode* child : {node->left, node->right})
        if (child && (child->parent != node || !ParentsHold(child)))
            return false;
    return true;
}

// For the numbers used here the suffix has four digits (1000 to 1049), so the names sort as text
// in the same order as their numbers.
std::string Name(int i) { return "Threat.Name." + std::to_string(1000 + i); }

} // namespace

TEST(ThreatStore, BalanceMakesACompleteTreeOfAChain)
{
    for (int count : {1, 2, 7, 100, 255}) {
        CU2SA tree;
        // Ascending keys put each new node to the right of the last one, the worst shape for
        // Balance to repair.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(tree.Add(i, "x"));
        ASSERT_TRUE(tree.Balance());
        // The least height h whose full tree, 2^h - 1 nodes, holds count: 100 nodes need 7, since
        // 63 is too few and 127 is enough; 255 fill 8 levels exactly.
        int expected = 0;
        while ((1 << expected) - 1 < count)
            ++expected;
        EXPECT_EQ(expected, Height(tree.Root())) << count;
        EXPECT_TRUE(ParentsHold(tree.Root())) << count;
        EXPECT_EQ(static_cast<size_t>(count), tree.Count());
        // Height and parent links could hold in a tree that lost or swapped nodes, so every key is
        // looked up again after the relinking.
        for (int i = 0; i < count; ++i)
            EXPECT_STREQ("x", tree.Find(i)) << i;
    }
}

TEST(ThreatStore, BothMapsComeBackFromTheirFiles)
{
    ScratchFolder folder;
    for (bool scramble : {false, true}) {
        const CString names = folder / (scramble ? L"names-s.db" : L"names.db");
        const CString ids = folder / (scramble ? L"ids-s.db" : L"ids.db");
        {
            CS2UA byName;
            CU2SA byId;
            // 37 shares no factor with 50, so i * 37 % 50 gives each number from 0 to 49 once, in
            // scattered order: 0, 37, 24, 11, 48 and so on.
            for (int i = 0; i < 50; ++i) {
                ASSERT_TRUE(byName.Add(Name((i * 37) % 50).c_str(), (i * 37) % 50));
                ASSERT_TRUE(byId.Add((i * 37) % 50, Name((i * 37) % 50).c_str()));
            }
            // The refused value 9 must not replace the first one: the lookups after loading still
            // expect 3 for this name.
            EXPECT_FALSE(byName.Add(Name(3).c_str(), 9)) << "a key twice";
            ASSERT_TRUE(byName.Save(names, scramble));
            ASSERT_TRUE(byId.Save(ids, scramble));
        }
        const std::vector<BYTE> bytes = ReadFileBytes(names);
        ASSERT_GE(bytes.size(), 48u);
        // The text has 23 characters, so comparing 24 bytes covers its terminating zero too. The
        // header stays readable in both modes.
        EXPECT_EQ(0, std::memcmp(bytes.data(), "KELDBVERSION00.00.00.08", 24));
        const std::string body(bytes.begin() + 48, bytes.end());
        // The names must be readable in the plain body and absent from the scrambled one, hence
        // the comparison with !scramble.
        EXPECT_EQ(!scramble, body.find(Name(7)) != std::string::npos) << "scramble " << scramble;
        // Every load undoes the scrambling: only a scrambled file reads back.
        if (!scramble)
            continue;

        CS2UA byName;
        CU2SA byId;
        ASSERT_TRUE(byName.Load(names, true));
        ASSERT_TRUE(byId.Load(ids, true));
        EXPECT_TRUE(byName.Balanced());
        // Six is the least height for 50 nodes, as five levels hold only 31.
        EXPECT_EQ(6, Height(byName.Root()));
        for (int i = 0; i < 50; ++i) {
            // 99 is no stored value, so a lookup that reports success without writing its result
            // fails the check.
            uint32_t value = 99;
            EXPECT_TRUE(byName.Find(Name(i).c_str(), value) && value == static_cast<uint32_t>(i)) << i;
            EXPECT_STREQ(Name(i).c_str(), byId.Find(i)) << i;
        }
        EXPECT_EQ(nullptr, byId.Find(50));
    }
}

TEST(ThreatStore, AnEmptyTreeIsTheHeaderAlone)
{
    ScratchFolder folder;
    const CString path = folder / L"empty.db";
    CS2UA empty;
    ASSERT_TRUE(empty.Save(path, true));
    EXPECT_EQ(48u, ReadFileBytes(path).size());
    CS2UA loaded;
    ASSERT_TRUE(loaded.Load(path, true));
    EXPECT_EQ(0u, loaded.Count());
}

TEST(ThreatStore, ALoadRefusesAFileThatIsNotAsSaved)
{
    ScratchFolder folder;
    // The damaged-link cases read the log from this folder. The result is ignored because the
    // folder may already exist.
    CreateDirectoryW(ProgramFolder() + L"Log", nullptr);
    const CString path = folder / L"threats.db";
    {
        CU2SA tree;
        for (int i = 0; i < 5; ++i)
            tree.Add(i, Name(i).c_str());
        ASSERT_TRUE(tree.Save(path, true));
    }
    const std::vector<BYTE> saved = ReadFileBytes(path);
    // True only when Load fails and also leaves nothing in the tree, so a half-read file does not
    // count as refused. Cases other than the renaming one must keep the name threats.db, or the
    // name checksum would refuse them before the damage under test matters.
    auto refused = [&](const std::vector<BYTE>& bytes, const wchar_t* name, bool checkVersion) {
        const CString other = folder / name;
        WriteFileBytes(other, bytes);
        CU2SA tree;
        return !tree.Load(other, checkVersion) && tree.Count() == 0;
    };
    // Another name: the header's name checksum no longer matches.
    EXPECT_TRUE(refused(saved, L"renamed.db", true));
    // A byte more than the header says.
    std::vector<BYTE> longer = saved;
    longer.push_back(0);
    EXPECT_TRUE(refused(longer, L"threats.db", true));
    // Another version: refused with the check, taken without it.
    std::vector<BYTE> otherVersion = saved;
    otherVersion[22] = '9';
    EXPECT_TRUE(refused(otherVersion, L"threats.db", true));
    EXPECT_FALSE(refused(otherVersion, L"threats.db", false));
    // A child position that names no record (here: into the root's own text),
    // and a child linked back to the root: refused, and the refusal logged.
    for (uint64_t position : {uint64_t(48 + 48 + 2), uint64_t(48)}) {
        std::vector<BYTE> damaged = saved;
        // The same call undoes and redoes the scrambling, so the position is patched in plain
        // bytes. Both calls must cover the same range, everything after the 48-byte header.
        suite::ScrambleBuffer(&damaged[48], damaged.size() - 48);
        std::memcpy(&damaged[48 + 24], &position, 8);
        suite::ScrambleBuffer(&damaged[48], damaged.size() - 48);
        // Deleted before each load, so the message found afterwards comes from this position's
        // refusal.
        DeleteFileW(ProgramFolder() + L"Log\\Log.txt");
        EXPECT_TRUE(refused(damaged, L"threats.db", true)) << position;
        EXPECT_NE(std::string::npos, ReadFileText(ProgramFolder() + L"Log\\Log.txt").find("Error in loading: "))
            << position;
    }
}

TEST(ThreatStore, TheThreatInfoStartsAndEndsEmpty)
{
    schedscan::CThreatInfo info;
    EXPECT_EQ(0u, info.m_names.Count());
    EXPECT_EQ(0u, info.m_ids.Count());
    info.m_names.Add("a", 1);
    info.CleanUp();
    EXPECT_EQ(0u, info.m_names.Count());
}
