// What the registry job makes of `RCScanOption` and of the scanner's records.
#include "schedscan/RegistryJob.h"
#include "suite/foundation/PipeRecords.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>

using schedscan::ChosenCategories;

// Pieces are split at commas, blanks around a number are dropped, and a piece counts only if all
// of it is a number from 0 to 19. So "x,3y,,5" gives 5 alone: 3y is not read as 3, and the empty
// piece does not become category 0.
TEST(RegistryJob, TheOptionTextChoosesItsCategoriesAndNothingElse)
{
    struct Case {
        const wchar_t* option;
        std::vector<int> ids;
        uint8_t mask[3];
    } cases[] = {
        {L"0,3,17,", {0, 3, 17}, {0x09, 0x00, 0x08}},
        {L"10", {10}, {0x00, 0x04, 0x00}},
        {L"  14 , 15,16, 18,19 ", {14, 15, 16, 18, 19}, {0x00, 0x80, 0x33}},
        {L"", {}, {0, 0, 0}},
        {L"20,-1,99,", {}, {0, 0, 0}},
        // A damaged value: pieces that are not numbers choose nothing (never Startup).
        {L"a,", {}, {0, 0, 0}},
        {L"x,3y,,5", {5}, {0x20, 0, 0}},
        {L"+2,2,", {2}, {0x04, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<int> ids = ChosenCategories(c.option);
        EXPECT_EQ(c.ids, ids) << ToUtf8(c.option);
        uint8_t mask[3] = {};
        // An id is not always its own bit number in the mask. Ids 0, 3, 5 and 10 are, but 17 sets
        // 0x08 in the third byte, which is bit 19, so the two numberings must not be mixed.
        suite::EncodeCategoryMask(ids, mask);
        EXPECT_EQ(0, std::memcmp(c.mask, mask, 3)) << ToUtf8(c.option);
    }
}

// A category's finish code is its start code plus 20, as with 3 and 23 for fonts. The finish takes
// the current scan off the line and keeps the count, while 38 and 39 replace the whole line, count
// included.
TEST(RegistryJob, ProgressCodesSetTheStatusLine)
{
    struct Case {
        int code;
        const wchar_t* log;
        const wchar_t* status;
    } cases[] = {
        {3, L"Starting Font scan", L"Total invalid entries: 7, Current Scan: Fonts"},
        {0, L"Starting Startup scan", L"Total invalid entries: 7, Current Scan: Windows Startup"},
        {23, L"Finished Font scan", L"Total invalid entries: 7"},
        {36, L"Finished Recyle bin scan", L"Total invalid entries: 7"},
        {18, L"Starting Temp file scan", L"Total invalid entries: 7"},
        {38, L"Finished Temporary file cleanup", L"Finished Temporary file cleanup"},
        {39, L"Finished Temporary Internet file cleanup", L"Finished Temporary Internet file cleanup"},
        {40, L"", L"Total invalid entries: 7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::wstring(c.log), schedscan::ProgressLogText(c.code)) << c.code;
        EXPECT_EQ(std::wstring(c.status),
                  schedscan::RegistryStatusLine(schedscan::CategoryAfterProgress(c.code), 7))
            << c.code;
    }
}

TEST(RegistryJob, ARowShowsTheEntrysTextsAsText)
{
    suite::RCPipeRecord entry{};
    entry.categoryId = 0;
    // Each of the three texts holds characters that HTML reads as markup, so a column written
    // without escaping would fail the comparison.
    wcscpy(entry.key, L"HKEY_LOCAL_MACHINE\\Software\\<script>alert(1)</script>");
    wcscpy(entry.valueName, L"a&b");
    wcscpy(entry.data, L"C:\\x \"y\".exe");
    EXPECT_EQ(L"<tr class=\"row1\"><td>&nbsp;File 0</td><td>&nbsp;HKEY_LOCAL_MACHINE\\Software\\&lt;script&gt;"
              L"alert(1)&lt;/script&gt;</td><td>&nbsp;a&amp;b</td><td>&nbsp;C:\\x &quot;y&quot;.exe</td>"
              L"<td>&nbsp;Delete</td></tr>",
              schedscan::RegistryReportRow(entry, L"Delete"));
}

TEST(RegistryJob, ATextThatFillsItsFieldIsShownWhole)
{
    suite::RCPipeRecord entry{};
    // All 260 units are used and no NUL ends the name, so the reader has to stop at the field's
    // width.
    std::fill_n(entry.valueName, 260, L'v');
    entry.data[0] = L'x'; // the data starts right after the value name's last unit
    const std::wstring row = schedscan::RegistryReportRow(entry, L"Delete");
    // The pattern spans both cells: a name cut short fails it, and so does one that runs on into
    // the data's x.
    EXPECT_NE(std::wstring::npos, row.find(L"<td>&nbsp;" + std::wstring(260, L'v') + L"</td><td>&nbsp;x</td>")) << row.size();
}

TEST(RegistryJob, TheReplyPipeTravelsInTheEnvelope)
{
    uint8_t envelope[suite::kRequestRecordSize] = {};
    const std::wstring name = L"\\\\.\\pipe\\{01234567-89AB-CDEF-0123-456789ABCDEF}";
    suite::SetReplyPipe(envelope, name);
    EXPECT_EQ(name, suite::ReplyPipeOf(envelope));
    // Not a pipe name, or without its NUL inside the field: none.
    suite::SetReplyPipe(envelope, L"C:\\file");
    // The envelope held a good name just before, so this also shows that the earlier name does not
    // survive a refused one.
    EXPECT_EQ(L"", suite::ReplyPipeOf(envelope));
    // Fills the field up to the record's end, so a search for the NUL must be bounded by the
    // record size.
    std::memset(envelope + suite::kReplyPipeOffset, 'A', suite::kRequestRecordSize - suite::kReplyPipeOffset);
    EXPECT_EQ(L"", suite::ReplyPipeOf(envelope));
}
