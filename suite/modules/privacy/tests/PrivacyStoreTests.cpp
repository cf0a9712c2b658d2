// The found-items store merged into its history file: what a reader of the
// file finds after runs of the page, and a damaged file set aside.
#include "suite/modules/privacy/PrivacyFoundItems.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace suite;
using namespace suite::privacy;

namespace {

// Runs are written through CPrivacyFoundItems (SetOption, then Add, then SaveTo) and read back
// through CSUUU2Info, so the checks look at the file itself and not at the store's memory.
// ReadHistory walks the nested levels of the tree and flattens them into text lines that can be
// compared in one step. LocalTime supplies fixed local times, and Day gives the day key expected
// for them. The tests cover three runs merged into one file, damaged bytes put in the file's
// place, and a file that is held open while a run is saved. Each test uses a scratch folder of its
// own, so no history carries over between them.
std::wstring Text(const wchar_t* text) { return text ? text : L"(null)"; }

// Every record of the file: "<day>/<second>/<key> <option> | <detail>".
std::vector<std::wstring> ReadHistory(const std::wstring& path)
{
    CSUUU2Info history;
    EXPECT_TRUE(history.Load(path.c_str(), true));
    std::vector<std::wstring> lines;
    // A node's data pointer leads to the next level's tree, and only the innermost nodes carry a
    // FoundItemRecord. The casts rely on exactly this nesting: text, day, second, item.
    ForEachInOrder(history.Root(), [&](TreeNode* text) {
        EXPECT_EQ(std::wstring(TextKey::Text(text->key)), L"");
        ForEachInOrder(static_cast<TreeNode*>(text->data), [&](TreeNode* day) {
            ForEachInOrder(static_cast<TreeNode*>(day->data), [&](TreeNode* second) {
                ForEachInOrder(static_cast<TreeNode*>(second->data), [&](TreeNode* item) {
                    const auto* record = static_cast<const FoundItemRecord*>(item->data);
                    // A null text is printed as "(null)", so a record without texts can be told
                    // from one with blank texts. The slots 0 and 3 are expected to be unset; if
                    // either is set, " extra" is appended and the comparison of the line fails.
                    lines.push_back(std::to_wstring(TimeKey::Value(day->key)) + L"/" + std::to_wstring(second->key) +
                                    L"/" + std::to_wstring(item->key) + L" " + Text(record->texts[1]) + L" | " +
                                    Text(record->texts[2]) + (record->texts[0] || record->texts[3] ? L" extra" : L""));
                });
            });
        });
    });
    return lines;
}

// A time of this prefix's local day: its midnight plus the seconds given.
time_t LocalTime(int dayOffset, uint32_t second)
{
    tm local{};
    // tm counts years from 1900 and months from 0, so 126 and 5 mean June 2026, and dayOffset 1
    // gives 11 June.
    local.tm_year = 126;
    local.tm_mon = 5;
    local.tm_mday = 10 + dayOffset;
    // For second 3725 this gives hour 1, minute 62 % 60 = 2 and second 5.
    local.tm_hour = second / 3600;
    local.tm_min = second / 60 % 60;
    local.tm_sec = second % 60;
    // A negative value lets mktime work out itself whether daylight saving time applies, so the
    // wall clock time stays the one asked for.
    local.tm_isdst = -1;
    return mktime(&local);
}

// The day key expected in the file: the time with its second of the day taken off. For 01:02:05
// the 3725 seconds come off and local midnight is left.
std::wstring Day(time_t at) { return std::to_wstring(uint64_t(at) - CPrivacyFoundItems::SecondOfDay(at)); }

} // namespace

TEST(PrivacyStore, RunsMergeIntoTheHistoryUnderTheirDayAndSecondWithGrowingKeys)
{
    testsupport::ScratchFolder folder;
    const std::wstring path(static_cast<LPCWSTR>(folder / L"PrivacyGuard.DB"));
    // Two runs fall on the same day, at the seconds 3725 and 7200, and the third on the next day
    // at second 59. This shows both a second added under an existing day and a new day.
    const time_t first = LocalTime(0, 3600 + 120 + 5), second = LocalTime(0, 7200), third = LocalTime(1, 59);

    CPrivacyFoundItems store;
    store.SetOption(L"Windows Temporary Files");
    ASSERT_TRUE(store.Add(L""));
    ASSERT_TRUE(store.Add(L"<File Deleted:> C:\\x\\a.tmp"));
    ASSERT_TRUE(store.Add(L"Windows Temporary files: There is no files or folders to delete"));
    // Saving empties the store but does not reset its key counter, which is why the same store
    // object is used for all three runs.
    ASSERT_TRUE(store.SaveTo(path, first));
    EXPECT_EQ(store.Count(), 0u);

    // A run that recorded nothing leaves its empty entry.
    ASSERT_TRUE(store.SaveTo(path, second));
    store.SetOption(L"Privacy Guard : Recycle Bin Option");
    ASSERT_TRUE(store.Add(L"<Folder Deleted:> C:\\RECYCLER\\x"));
    ASSERT_TRUE(store.SaveTo(path, third));
    // The first run took the keys 1 to 3 and the last one key 4. The run without records in
    // between used up no key.
    EXPECT_EQ(store.RunningKey(), 4u);

    const std::wstring day1 = Day(first), day2 = Day(third);
    // The order is that of the tree walk: day, second, key. The run without records shows up under
    // second 7200 with the key 4294967295, the largest 32-bit value, and with null texts.
    EXPECT_EQ(ReadHistory(path), (std::vector<std::wstring>{
                                      day1 + L"/3725/1 Windows Temporary Files | ",
                                      day1 + L"/3725/2 Windows Temporary Files | <File Deleted:> C:\\x\\a.tmp",
                                      day1 + L"/3725/3 Windows Temporary Files | Windows Temporary files: There is no "
                                             L"files or folders to delete",
                                      day1 + L"/7200/4294967295 (null) | (null)",
                                      day2 + L"/59/4 Privacy Guard : Recycle Bin Option | <Folder Deleted:> C:\\RECYCLER\\x",
                                  }));
    // Two neighbouring midnights lie 86400 seconds apart as long as the zone has no clock change
    // between 10 and 11 June.
    EXPECT_EQ(std::stoull(day2) - std::stoull(day1), 86400u);
}

TEST(PrivacyStore, ADamagedHistoryIsSetAsideAndTheRunStillSaved)
{
    testsupport::ScratchFolder folder;
    const std::wstring path(static_cast<LPCWSTR>(folder / L"PrivacyGuard.DB"));
    struct Damage {
        const char* what;
        std::vector<BYTE> bytes;
    };
    // A file the store wrote itself is the raw material for the truncated cases, so these differ
    // from a good file only in their length.
    CPrivacyFoundItems good;
    good.SetOption(L"o");
    good.Add(L"d");
    ASSERT_TRUE(good.SaveTo(path, LocalTime(0, 10)));
    using Bytes = std::vector<BYTE>;
    const Bytes valid = testsupport::ReadFileBytes(path.c_str());
    // The cases below cut 7 bytes off the end and take the first 48 bytes, so a shorter file would
    // put the iterators out of range.
    ASSERT_GT(valid.size(), 48u);
    const Damage damages[] = {
        {"garbage", Bytes(300, 'x')},
        {"cut short", Bytes(valid.begin(), valid.end() - 7)},
        {"another file's history", [&] {
             // These bytes are a complete file the store wrote, but under another name. Put under
             // PrivacyGuard.DB they must still be refused, so a well-formed tree alone is not
             // enough to be accepted.
             const std::wstring other(static_cast<LPCWSTR>(folder / L"Other.DB"));
             CPrivacyFoundItems store;
             store.SaveTo(other, LocalTime(0, 30));
             return testsupport::ReadFileBytes(other.c_str());
         }()},
        {"header only", Bytes(valid.begin(), valid.begin() + 48)},
    };
    // The file set aside in the round before is deleted first. Otherwise a leftover could be taken
    // for the result of this round.
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        ::DeleteFileW((path + L".bkp.wr").c_str());
        testsupport::WriteFileBytes(path.c_str(), damage.bytes);
        CPrivacyFoundItems store;
        store.SetOption(L"Shred Recycle Bin Option");
        store.Add(L"Shredded Folder: C:\\$Recycle.Bin\\S-1\\$R1");
        ASSERT_TRUE(store.SaveTo(path, LocalTime(0, 20)));
        // The damaged bytes must be found unchanged beside the new file, so setting aside may
        // neither repair nor shorten them.
        EXPECT_EQ(testsupport::ReadFileBytes((path + L".bkp.wr").c_str()), damage.bytes);
        const auto lines = ReadHistory(path);
        // One line means that nothing of the damaged file was merged in, and the key 1 below shows
        // that the numbering started afresh. The text is searched for and not compared whole
        // because the line begins with the day key.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(L"/20/1 Shred Recycle Bin Option | Shredded Folder: C:\\$Recycle.Bin\\S-1\\$R1"),
                  std::wstring::npos);
    }
}

namespace {

// A history another program holds without sharing is not read: the run is not
// saved over it and the file keeps its bytes (Windows would let a rewrite
// replace the held file; Wine refuses it, so the log tells whether one was
// tried).
TEST(PrivacyStore, AHistoryThatCannotBeReadIsNotReplaced)
{
    testsupport::ScratchFolder folder;
    const std::wstring path(static_cast<LPCWSTR>(folder / L"PrivacyGuard.DB"));
    CPrivacyFoundItems first;
    first.SetOption(L"o");
    first.Add(L"kept");
    ASSERT_TRUE(first.SaveTo(path, LocalTime(0, 10)));
    const std::vector<BYTE> before = testsupport::ReadFileBytes(path.c_str());
    // A share mode of 0 makes further attempts to open the file fail with a sharing violation
    // until this handle is closed.
    HANDLE held = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::wstring log = std::wstring(testsupport::ProgramFolder()) + L"Log\\Log.txt";
    ::CreateDirectoryW((std::wstring(testsupport::ProgramFolder()) + L"Log").c_str(), nullptr);
    // The log may already hold lines of earlier tests, so its length is noted and only the text
    // added after it is examined.
    const size_t logged = testsupport::ReadFileText(log.c_str()).size();
    CPrivacyFoundItems store;
    store.SetOption(L"o");
    store.Add(L"not saved over it");
    EXPECT_FALSE(store.SaveTo(path, LocalTime(0, 20)));
    ::CloseHandle(held);
    // The handle has to be closed by now, as the file's bytes and its history are read again
    // below.
    const std::string added = testsupport::ReadFileText(log.c_str()).substr(logged);
    EXPECT_EQ(added.find("Error saving file"), std::string::npos) << "a rewrite over it was tried: " << added;
    EXPECT_NE(added.find("File in use, kept"), std::string::npos) << added;
    EXPECT_EQ(testsupport::ReadFileBytes(path.c_str()), before);
    // One record means that only the first run is in the file; the second run was neither merged
    // in nor written in its place.
    EXPECT_EQ(ReadHistory(path).size(), 1u);
}

} // namespace
