// Restore points through the system folder's SrClient.dll, which in this
// test's prefix is our stand-in: its points are lines of RestorePoints.txt
// beside it.
#include "service/options/tests/OptionsTestSupport.h"
#include "service/options/CreatedRestorePoints.h"
#include "service/options/RestorePoints.h"
#include <gtest/gtest.h>
#include <srrestoreptapi.h>

using namespace testsupport;

namespace {

CString SystemFolder()
{
    // The buffer starts zeroed, so a failed call gives an empty string. The path comes back
    // without a closing backslash, which is why callers add their own.
    wchar_t folder[MAX_PATH] = {};
    GetSystemDirectoryW(folder, MAX_PATH);
    return folder;
}

// The stand-in's line of a point; empty when it has none.
std::string PointLine(const CString& number)
{
    std::string text = ReadFileText(SystemFolder() + L"\\RestorePoints.txt");
    // The space after the number makes it match as a whole: "1 " finds the line of point 1 but not
    // one that starts with "12 ".
    std::string start = ToUtf8(number) + " ";
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        if (line.rfind(start, 0) == 0)
            return line;
        // A last line without a line feed leaves end at npos. Adding 1 to that would wrap to 0 and
        // start the search over without end, so at goes to the end of the text instead.
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return std::string();
}

// A point made straight through the client, as another program makes one.
CString ForeignPoint()
{
    HMODULE client = LoadLibraryW(SystemFolder() + L"\\SrClient.dll");
    auto setPoint = reinterpret_cast<BOOL(WINAPI*)(PRESTOREPOINTINFOW, PSTATEMGRSTATUS)>(
        reinterpret_cast<void*>(GetProcAddress(client, "SRSetRestorePointW")));
    // The point is begun here and its number is not recorded with CCreatedRestorePoints, which is
    // what makes it foreign to the service.
    RESTOREPOINTINFOW point{BEGIN_SYSTEM_CHANGE, APPLICATION_INSTALL, 0, L"foreign"};
    STATEMGRSTATUS status{};
    CString number;
    // The number stays empty when the export is missing or the call fails, and the caller asserts
    // on that.
    if (setPoint && setPoint(&point, &status))
        number.Format(L"%ld", static_cast<long>(status.llSequenceNumber));
    FreeLibrary(client);
    return number;
}

} // namespace

// A point begun and closed, described by 63 characters, recorded as the service's.
TEST(RestorePoints, CreateMakesAClosedPointAndRecordsIt)
{
    // The letters a to z repeat up to 100 characters, more than the 63 that are kept. The expected
    // text ends at index 62, and 62 % 26 = 10 gives 'k'.
    CString description;
    for (int i = 0; i < 100; ++i)
        description += static_cast<wchar_t>(L'a' + i % 26);
    CString sequence;
    ASSERT_EQ(1, serviceoptions::CreateSystemRestorePoint(description, sequence));
    ASSERT_FALSE(sequence.IsEmpty());
    // wcsspn counts the leading digits, so it equals the length only when the whole text is
    // digits.
    EXPECT_EQ(sequence.GetLength(), static_cast<int>(wcsspn(sequence, L"0123456789"))) << ToUtf8(sequence);
    EXPECT_EQ(ToUtf8(sequence) + " closed 0 " + ToUtf8(description.Left(63)), PointLine(sequence));
    // A new object is asked, so the number has to be found by one that did not add it itself.
    EXPECT_TRUE(CCreatedRestorePoints().Contains(wcstoul(sequence, nullptr, 10)));

    // An empty description is accepted too, and the point gets a number of its own.
    CString second;
    ASSERT_EQ(1, serviceoptions::CreateSystemRestorePoint(L"", second));
    EXPECT_NE(sequence, second);
}

TEST(RestorePoints, RemoveTakesOnlyThePointsTheServiceMade)
{
    CString own;
    ASSERT_EQ(1, serviceoptions::CreateSystemRestorePoint(L"own", own));
    CString foreign = ForeignPoint();
    ASSERT_FALSE(foreign.IsEmpty());
    // The first text is a proper number that fails on ownership; the others fail on their form.
    // wcstoul alone would read a number from own followed by x, or after a minus sign or a space,
    // and 4294967296 is one more than 32 bits hold.
    struct Case {
        CString text;
        std::string reason;
    } refused[] = {
        {foreign, "the restore point was not made by the service"},
        {L"", "the sequence number is no decimal number"},
        {L"x", "the sequence number is no decimal number"},
        {own + L"x", "the sequence number is no decimal number"},
        {L"-" + own, "the sequence number is no decimal number"},
        {L" " + own, "the sequence number is no decimal number"},
        {L"4294967296", "the sequence number is no decimal number"},
    };
    // Each case gets a new watch because OneRefusal accepts exactly one line added since the watch
    // was made.
    for (const Case& c : refused) {
        ServiceLogWatch log;
        EXPECT_EQ(0, serviceoptions::RemoveSystemRestorePoint(c.text)) << ToUtf8(c.text);
        EXPECT_TRUE(log.OneRefusal("options 7 (remove restore point)", c.reason)) << ToUtf8(c.text) << "\n" << log.Added();
    }
    EXPECT_FALSE(PointLine(foreign).empty()) << "the foreign point is gone";
    // The number of this point stood inside three of the refused texts, yet none of them may
    // remove it.
    EXPECT_FALSE(PointLine(own).empty());

    // Removing takes the point and its record together, so the second request for the same number
    // is answered with 0.
    EXPECT_EQ(1, serviceoptions::RemoveSystemRestorePoint(own));
    EXPECT_TRUE(PointLine(own).empty());
    EXPECT_FALSE(CCreatedRestorePoints().Contains(wcstoul(own, nullptr, 10)));
    EXPECT_EQ(0, serviceoptions::RemoveSystemRestorePoint(own)) << "removed twice";
}

TEST(CreatedRestorePoints, KeepsItsNumbersInItsFile)
{
    ScratchFolder folder;
    CCreatedRestorePoints points(folder / L"points.db");
    EXPECT_FALSE(points.Contains(7));
    EXPECT_TRUE(points.Add(7));
    EXPECT_TRUE(points.Add(4294967295u));
    // Adding a number that is already there succeeds but writes no second line, and the order of
    // the first additions is kept.
    EXPECT_TRUE(points.Add(7));
    EXPECT_EQ("7\n4294967295\n", ReadFileText(folder / L"points.db"));
    EXPECT_TRUE(points.Remove(7));
    EXPECT_FALSE(points.Contains(7));
    EXPECT_TRUE(points.Contains(4294967295u));
}
