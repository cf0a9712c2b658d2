/*
 * Checks how time-stamped log entries are worded and appended to a file, what a guarded call
 * returns and reports when its body throws, and how optimizer settings are written and read back.
 * The log and settings tests work on real files in a scratch folder, whereas the guard test
 * catches its line in a global string.
 */
#include "testsupport/TestSupport.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/InternetOptimizerFile.h"
#include "foundation/logs/TimeOfDayLog.h"
#include <gtest/gtest.h>
#include <stdexcept>

using namespace testsupport;

TEST(TimeOfDayLog, EntryForms)
{
    SYSTEMTIME time{};
    time.wHour = 7;
    time.wMinute = 5;
    time.wSecond = 9;
    // Only stamp 1 adds the time and the line end; 0 and 2 both leave the bare text. The first
    // text serves as a format only if a second one is given, so a lone "%s" comes out unchanged.
    struct Case {
        LPCSTR text1, text2, text3;
        BYTE stamp;
        std::string entry;
    } cases[] = {
        {"Clean File%s", nullptr, nullptr, 1, "[07:05:09] Clean File%s\n"},   // no argument: not a format
        {"Clean File%s", "C:\\a", nullptr, 1, "[07:05:09] Clean FileC:\\a\n"},
        {"%s and %s", "one", "two", 1, "[07:05:09] one and two\n"},
        {"plain", nullptr, nullptr, 0, "plain"},
        {"plain", nullptr, nullptr, 2, "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeOfDayEntry(time, c.text1, c.text2, c.text3, c.stamp), c.entry) << c.text1;
}

TEST(TimeOfDayLog, AppendsWholeEntriesAndNeedsItsFolder)
{
    ScratchFolder folder;
    const CString file = folder / L"Log.txt";
    AppendTimeOfDayEntry(file, "first", nullptr, nullptr, 0);
    AppendTimeOfDayEntry(file, "|second", nullptr, nullptr, 0);
    // A null first text writes nothing, even with a second text and a stamp. The two entries
    // before it join without a separator because stamp 0 adds no line end.
    AppendTimeOfDayEntry(file, nullptr, "ignored", nullptr, 1);
    EXPECT_EQ(ReadFileText(file), "first|second");
    const CString missing = folder / L"NoSuchFolder\\Log.txt";
    // The missing folder is not created and the entry is dropped without an error reaching the
    // caller.
    AppendTimeOfDayEntry(missing, "lost", nullptr, nullptr, 1);
    EXPECT_EQ(GetFileAttributesW(missing), INVALID_FILE_ATTRIBUTES);
}

namespace {

// The sink is a plain function with no context argument, so the line it receives can reach the
// test only through a global.
CString g_guardLine;
void KeepGuardLine(LPCWSTR line) noexcept { g_guardLine = line; }

} // namespace

TEST(GuardedTo, TheLineGoesToTheSink)
{
    g_guardLine.Empty();
    // The throw is swallowed and the third argument becomes the result. The lambda has to name
    // bool as its return type, since a body that only throws would be deduced as void.
    EXPECT_EQ(GuardedTo(&KeepGuardLine, {L"CNetbriskApp::SetDefaultTTL"}, false, []() -> bool {
                  throw std::runtime_error("x");
              }),
              false);
    EXPECT_EQ(g_guardLine, CString(L"Exception caught in CNetbriskApp::SetDefaultTTL"));
    // Emptied again, or the line of the first call would still be there and fail the check that a
    // body without an exception reports nothing. The result 7 differs from the fallback 0, so it
    // must come from the body.
    g_guardLine.Empty();
    EXPECT_EQ(GuardedTo(&KeepGuardLine, {L"unused"}, 0, [] { return 7; }), 7);
    EXPECT_TRUE(g_guardLine.IsEmpty());
}

TEST(InternetOptimizerFile, EntriesAndPathLimit)
{
    ScratchFolder folder;
    CInternetOptimizerFile file(ToAnsi(folder / L"InternetOptimizer.ini"));
    EXPECT_FALSE(file.IsOptimized("SetDefaultTTL")) << "a missing entry reads NO";
    EXPECT_TRUE(file.WriteString("Optimization", "SetDefaultTTL", "YES"));
    EXPECT_TRUE(file.WriteInteger("Setting", "DefaultTTL", -1));
    EXPECT_TRUE(file.IsOptimized("SetDefaultTTL"));
    EXPECT_EQ(file.ReadString("Setting", "DefaultTTL", "none"), "-1");
    EXPECT_EQ(file.ReadInteger("Setting", "Missing", 42), 42);
    EXPECT_TRUE(file.WriteString("Optimization", "SetDefaultTTL", "yes"));
    EXPECT_FALSE(file.IsOptimized("SetDefaultTTL")) << "the comparison is exact";

    // 254 characters is the longest path taken. A refused path also clears the one accepted before
    // it, after which writes fail and reads return the caller's default.
    CInternetOptimizerFile tooLong;
    EXPECT_TRUE(tooLong.SetPath(std::string(254, 'a')));
    EXPECT_FALSE(tooLong.SetPath(std::string(255, 'a')));
    EXPECT_TRUE(tooLong.Path().empty());
    EXPECT_FALSE(tooLong.WriteString("Optimization", "SetDefaultTTL", "YES"));
    EXPECT_EQ(tooLong.ReadString("Optimization", "SetDefaultTTL", "NO"), "NO");
}
