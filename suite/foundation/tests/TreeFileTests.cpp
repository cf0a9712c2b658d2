/*
 * Checks the tree files from the bottom up: first the checksum, the scrambling and the path rules
 * alone, then whole files in a scratch folder. A typical test fills a tree, saves it, inspects the
 * raw bytes on disk, loads them into a second tree and compares the two through the text lines of
 * treetest. The refusal tests copy, damage or block a file, then look at the call's result and at
 * what is left in the folder.
 */
#include "TreeTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <cstring>

using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;

namespace {

// Gives an all-zero header for fewer than 48 bytes, so a truncated file fails the field checks
// instead of being read past its end.
suite::BalBSTFileHeader HeaderOf(const std::vector<BYTE>& bytes)
{
    suite::BalBSTFileHeader header{};
    if (bytes.size() >= 48)
        std::memcpy(&header, bytes.data(), 48);
    return header;
}

TEST(TreeFileChecksum, MatchesTheCheckValueAndFeedsWideUnitsAsStored)
{
    const uint8_t digits[] = "123456789";
    // Crc64 leaves out the final inversion, so the caller applies it; GetNameCrc64 has it built
    // in.
    EXPECT_EQ(0x62EC59E3F1A4F00Aull, ~suite::Crc64(digits, 9));
    EXPECT_EQ(0x62EC59E3F1A4F00Aull, suite::GetNameCrc64(L"123456789"));
    // The name part from the last backslash, lower-cased.
    EXPECT_EQ(suite::GetNameCrc64(L"C:\\A\\PrivacyGuard.DB"), suite::GetNameCrc64(L"D:\\other\\privacyguard.db"));
    EXPECT_NE(suite::GetNameCrc64(L"C:\\A\\PrivacyGuard.DB"), suite::GetNameCrc64(L"PrivacyGuard.DB"));
    // The backslash is hashed as part of the name: 16 bytes here against 15 for the bare name,
    // which is why the two differ above.
    const uint8_t slashName[] = "\\privacyguard.db";
    EXPECT_EQ(~suite::Crc64(slashName, 16), suite::GetNameCrc64(L"C:\\A\\PrivacyGuard.DB"));
    // U+0141: its low byte 0x41, then bits 4-11, 0x14.
    const uint8_t wide[] = {0x41, 0x14};
    // The second byte is the unit shifted right by 4; a shift by 8 would give 0x01. The letter is
    // not lower-cased either, since U+0142 would begin with 0x42.
    EXPECT_EQ(~suite::Crc64(wide, 2), suite::GetNameCrc64(L"\x0141"));
}

TEST(TreeFileScrambling, IsItsOwnInverseAndKeepsTheLength)
{
    std::vector<uint8_t> plain(1000);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i % 13);
    std::vector<uint8_t> bytes = plain;
    ASSERT_TRUE(suite::ScrambleBuffer(bytes.data(), bytes.size()));
    size_t same = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        same += bytes[i] == plain[i];
    // Evenly spread output matches the input in about 1000 / 256, roughly 4 places by chance, so
    // 30 allows for coincidence but not for a buffer left largely unchanged.
    EXPECT_LT(same, 30u);
    suite::ScrambleBuffer(bytes.data(), bytes.size());
    EXPECT_EQ(plain, bytes);
}

TEST(TreeFilePlacement, ABareNameLiesInDataBesideTheProgramAndLongPathsAreRefused)
{
    std::wstring path;
    ASSERT_TRUE(suite::ResolveTreeFilePath(L"RegFound.DB", path));
    EXPECT_EQ(std::wstring(testsupport::ProgramFolder()) + L"Data\\RegFound.DB", path);
    EXPECT_FALSE(suite::ResolveTreeFilePath(L"", path));
    // The length of the full path decides: 3 + 255 = 258 characters pass, 3 + 257 = 260 do not.
    // The bare name below has 259, but the folder put in front of it takes it past the limit.
    EXPECT_TRUE(suite::ResolveTreeFilePath((L"C:\\" + std::wstring(255, L'x')).c_str(), path));
    EXPECT_FALSE(suite::ResolveTreeFilePath((L"C:\\" + std::wstring(257, L'x')).c_str(), path));
    EXPECT_FALSE(suite::ResolveTreeFilePath(std::wstring(259, L'y').c_str(), path));
}

TEST(TreeFiles, AnEmptyTreeSavesAs52BytesThatLoadBackEmpty)
{
    ScratchFolder folder;
    const CString path = folder / L"Empty.DB";
    suite::CU2Info tree;
    ASSERT_TRUE(tree.Save(path, true));
    const auto bytes = ReadFileBytes(path);
    ASSERT_EQ(52u, bytes.size());
    const auto header = HeaderOf(bytes);
    EXPECT_EQ(0, std::memcmp(header.version, "VIZOVIRAZAVI00.00.00.09", 24));
    EXPECT_EQ(52u, header.fileSize);
    EXPECT_EQ(suite::GetNameCrc64(path), header.nameChecksum);
    EXPECT_EQ(0u, header.nodeCount);
    suite::CU2Info loaded;
    // The root is null after a failed load too, so only the returned true tells an empty tree from
    // a refused file.
    EXPECT_TRUE(loaded.Load(path, true));
    EXPECT_EQ(nullptr, loaded.Root());
}

TEST(TreeFiles, FoundItemsRoundTripWithTheirTextsAndBuffers)
{
    ScratchFolder folder;
    const CString path = folder / L"Items.DB";
    suite::CU2Info tree;
    treetest::Fill(tree, treetest::SampleItems());
    ASSERT_TRUE(tree.Save(path, true));
    const auto header = HeaderOf(ReadFileBytes(path));
    EXPECT_EQ(4u, header.nodeCount);
    EXPECT_EQ(ReadFileBytes(path).size(), header.fileSize);
    suite::CU2Info loaded;
    ASSERT_TRUE(loaded.Load(path, true));
    EXPECT_EQ(treetest::Describe(tree), treetest::Describe(loaded));
    EXPECT_NE(nullptr, loaded.Block());
    EXPECT_TRUE(loaded.InBlock(loaded.Find(3)));
    // An item added after the load lives on the heap and is saved with the others.
    treetest::Item added{5, {L"added", nullptr, nullptr, nullptr}, {}, {}};
    ASSERT_TRUE(loaded.AddItem(5, treetest::RecordOf(added)));
    EXPECT_FALSE(loaded.InBlock(loaded.Find(5)));
    ASSERT_TRUE(loaded.Save(path, true));
    suite::CU2Info again;
    ASSERT_TRUE(again.Load(path, true));
    EXPECT_EQ(treetest::Describe(loaded), treetest::Describe(again));
}

TEST(TreeFiles, AnItemWithoutTextsOneAndFourOrBuffersStoresZeroReferences)
{
    ScratchFolder folder;
    const CString path = folder / L"One.DB";
    suite::CU2Info tree;
    treetest::Item item{1, {nullptr, L"ab", L"c", nullptr}, {}, {}};
    suite::FoundItemRecord record = treetest::RecordOf(item);
    uint8_t unused = 0;
    record.bufferA = &unused;  // set, but with no length: not stored
    ASSERT_TRUE(tree.AddItem(1, record));
    ASSERT_TRUE(tree.Save(path, false));
    const auto bytes = ReadFileBytes(path);
    // header, count, key, item, "ab\0", "c\0"
    ASSERT_EQ(48u + 4 + 4 + 85 + 6 + 4, bytes.size());
    // The six references are the last 48 of the item's 85 bytes, behind 37 bytes of other fields;
    // the 8 skipped first are count and key. They start at byte 93, which is not aligned for
    // 8-byte reads, hence the copy.
    uint64_t references[6];
    std::memcpy(references, &bytes[48 + 8 + 37], sizeof(references));
    EXPECT_EQ(0u, references[0]);
    // References count from the start of the file: 48 + 8 + 85 = 141, then 6 bytes on at 147. Zero
    // is free to mean absent because the header lies there.
    EXPECT_EQ(48u + 8 + 85, references[1]);
    EXPECT_EQ(48u + 8 + 85 + 6, references[2]);
    EXPECT_EQ(0u, references[3]);
    EXPECT_EQ(0u, references[4]);
    EXPECT_EQ(0u, references[5]);
}

TEST(TreeFiles, FixedRecordsRoundTripAndTheirKeyOrderFollowsTheMode)
{
    ScratchFolder folder;
    const CString path = folder / L"NetBlocker.DB";
    suite::CBufferToStructure rules(4, 52, suite::CBufferToStructure::KeyOrder::DoubleWord);
    for (uint32_t key : {256u, 2u, 70000u}) {
        uint8_t record[52] = {};
        // Key 256 fills its record with 1, key 2 with 3 and key 70000 with 113, so a record found
        // under the wrong key shows.
        std::memset(record, static_cast<int>(key & 0xFF) + 1, sizeof(record));
        ASSERT_TRUE(rules.Add(&key, record));
    }
    std::vector<uint32_t> order;
    suite::ForEachInOrder(rules.Root(), [&](suite::TreeNode* node) {
        order.push_back(*reinterpret_cast<const uint32_t*>(node->key));
    });
    EXPECT_EQ((std::vector<uint32_t>{2, 256, 70000}), order);
    ASSERT_TRUE(rules.Save(path, true));
    EXPECT_EQ(0, std::memcmp(HeaderOf(ReadFileBytes(path)).version, "KELDBVERSION00.00.00.10", 24));
    suite::CBufferToStructure loaded(4, 52, suite::CBufferToStructure::KeyOrder::DoubleWord);
    ASSERT_TRUE(loaded.Load(path, true));
    const uint32_t key = 256;
    ASSERT_NE(nullptr, loaded.Find(&key));
    EXPECT_EQ(1, loaded.Find(&key)[51]);

    // Without a mode the keys compare byte by byte: 256 (00 01 00 00) first.
    suite::CBufferToStructure bytewise(4, 1, suite::CBufferToStructure::KeyOrder::Bytes);
    for (uint32_t k : {2u, 256u}) {
        uint8_t r = 0;
        bytewise.Add(&k, &r);
    }
    EXPECT_EQ(256u, *reinterpret_cast<const uint32_t*>(bytewise.GetFirst()->key));
}

TEST(TreeFiles, AFileCopiedToAnotherNameIsRefusedAndKeptAside)
{
    ScratchFolder folder;
    const CString path = folder / L"PrivacyGuard.DB", copy = folder / L"Copied.DB";
    suite::CSUUU2Info history;
    treetest::FillHistory(history);
    ASSERT_TRUE(history.Save(path, true));
    ASSERT_TRUE(CopyFileW(path, copy, FALSE));
    suite::CSUUU2Info loaded;
    // The header holds the checksum of the name the file was saved under, which does not fit the
    // copy. The refused file is moved, not deleted: its bytes turn up unchanged under the longer
    // name.
    EXPECT_FALSE(loaded.Load(copy, true));
    EXPECT_EQ(nullptr, loaded.Root());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(copy));
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(copy + L".bkp.wr"));

    // The fixed-record tree checks the name only when asked to.
    const CString rulesPath = folder / L"NetBlocker.DB", rulesCopy = folder / L"Other.DB";
    suite::CBufferToStructure rules(4, 4, suite::CBufferToStructure::KeyOrder::DoubleWord);
    const uint32_t key = 1, data = 2;
    rules.Add(&key, &data);
    ASSERT_TRUE(rules.Save(rulesPath, true));
    ASSERT_TRUE(CopyFileW(rulesPath, rulesCopy, FALSE));
    suite::CBufferToStructure unchecked(4, 4, suite::CBufferToStructure::KeyOrder::DoubleWord);
    unchecked.SetCheckSizeAndName(false);
    EXPECT_TRUE(unchecked.Load(rulesCopy, true));
    // Checking is on in a new tree, so this one refuses without being told. It comes after the
    // unchecked load because a refusal can move the file away, as above.
    suite::CBufferToStructure checked(4, 4, suite::CBufferToStructure::KeyOrder::DoubleWord);
    EXPECT_FALSE(checked.Load(rulesCopy, true));
}

TEST(TreeFiles, TheVersionTextIsCheckedInAll24BytesOnlyWhenAsked)
{
    ScratchFolder folder;
    const CString path = folder / L"Items.DB";
    suite::CU2Info tree;
    treetest::Fill(tree, treetest::SampleItems());
    ASSERT_TRUE(tree.Save(path, true));
    const auto good = ReadFileBytes(path);
    // First letter, last letter, last digit and terminator; each round flips one bit in a fresh
    // copy of the good bytes.
    for (size_t at : {0u, 11u, 22u, 23u}) {
        auto bytes = good;
        bytes[at] ^= 0x01;
        WriteFileBytes(path, bytes);
        suite::CU2Info unchecked;
        EXPECT_TRUE(unchecked.Load(path, false)) << "byte " << at;
        suite::CU2Info checked;
        EXPECT_FALSE(checked.Load(path, true)) << "byte " << at;
        DeleteFileW(path + L".bkp.wr");
    }
    // A fixed-record tree with a tag carries it in bytes 5-22.
    suite::CBufferToStructure tagged(1, 1, suite::CBufferToStructure::KeyOrder::Byte);
    // The tag has 18 characters, exactly the room between the five letters KELDB and the
    // terminator in byte 23.
    tagged.SetVersionTag("TAGTAGTAGTAGTAGTAG");
    ASSERT_TRUE(tagged.Save(path, true));
    EXPECT_EQ(0, std::memcmp(HeaderOf(ReadFileBytes(path)).version, "KELDBTAGTAGTAGTAGTAGTAG", 24));
}

TEST(TreeFiles, AMissingFileLoadsNothingAndIsNotLogged)
{
    ScratchFolder folder;
    suite::CSUUU2Info history;
    EXPECT_FALSE(history.Load(folder / L"Missing.DB", true));
    EXPECT_TRUE(testsupport::FileNames(folder.Path()).empty());
}

TEST(TreeFiles, AFailedSaveKeepsTheOldFile)
{
    ScratchFolder folder;
    const CString path = folder / L"PrivacyGuard.DB";
    suite::CSUUU2Info history;
    treetest::FillHistory(history);
    ASSERT_TRUE(history.Save(path, true));
    const auto before = ReadFileBytes(path);
    suite::CSUUU2Info more;
    treetest::FillHistory(more);
    // The extra text makes this tree differ from the saved one; with equal trees an overwritten
    // file would look untouched.
    more.AddNode(suite::TextKey::Make(L"more"), nullptr);
    // Save needs the .new name before it replaces the old file, and a folder standing there makes
    // that step fail.
    testsupport::BlockedFile blocked(path + L".new", testsupport::BlockedFile::FolderInPlace);
    ASSERT_TRUE(blocked.Blocked());
    EXPECT_FALSE(more.Save(path, true));
    EXPECT_EQ(before, ReadFileBytes(path));
}

} // namespace
