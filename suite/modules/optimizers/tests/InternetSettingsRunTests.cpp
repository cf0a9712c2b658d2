// The internet run without a window, against a scanner the test stands in
// for (a sender that keeps each payload it was handed): the request's bytes
// for the checked settings, the answers and the states read from the file,
// what the run says and in which order, a stop, and a request the scanner
// never got reported as failure.
#include "suite/modules/optimizers/InternetSettingsRun.h"
#include "suite/foundation/PipeRecords.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using suite::CInternetSettingsRun;
using suite::InternetRunEnd;
using suite::kInternetOptionCount;

// What happened, in order: "sending", "sent <bytes 0-6 in hex>", "ended
// <result>", "text <key>" (the texts are the keys themselves).
class Journal : public IRunProgressSink {
public:
    // Narrows each character by a plain cast, which loses nothing here because the fixture's text
    // lookup hands back the ASCII key itself. The RunLine is not recorded.
    void ShowRunText(RunLine, const CString& text) override
    {
        std::string narrow;
        for (const wchar_t* c = text.GetString(); *c; ++c)
            narrow += static_cast<char>(*c);
        entries.push_back("text " + narrow);
    }
    std::vector<std::string> entries;
};

// These words become part of the "ended ..." entries that the tests compare literally, so a
// changed word must change there too.
const char* NameOf(InternetRunEnd::Result result)
{
    switch (result) {
    case InternetRunEnd::Result::Changed:
        return "changed";
    case InternetRunEnd::Result::NothingToChange:
        return "nothing to change";
    case InternetRunEnd::Result::NotDelivered:
        return "not delivered";
    }
    // Reached only by a value outside the three enumerators; the journal then shows "ended ?" and
    // the comparison fails visibly.
    return "?";
}

// Wires a real run to recording callbacks. Sender, events and texts all write to the one journal,
// so a single vector comparison checks both what happened and in which order. Each test gets a
// fresh fixture, so a requested stop or a changed m_delivers does not carry over.
class InternetSettingsRun : public ::testing::Test {
protected:
    InternetSettingsRun()
        : m_file(m_folder / L"InternetOptimizer.ini"),
          m_run([this](const void* payload, size_t size) { return Deliver(payload, size); },
                [](const wchar_t* key) { return std::wstring(key); }, m_file.GetString(), m_stop, m_journal,
                CInternetSettingsRun::Events{[this] { m_journal.entries.push_back("sending"); },
                                             [this](const InternetRunEnd& end) {
                                                 m_journal.entries.push_back(std::string("ended ") +
                                                                             NameOf(end.result));
                                                 // The journal keeps just the result's name; the
                                                 // whole end is stored as well so that a test can
                                                 // check its applied states.
                                                 m_ends.push_back(end);
                                             }})
    {
    }

    // Logs the payload before answering, so a refused delivery still leaves a "sent" entry.
    bool Deliver(const void* payload, size_t size)
    {
        std::string hex;
        for (size_t i = 0; i < size; ++i) {
            char byte[3];
            // Two digits and the terminator fill the three bytes. The cast to unsigned char
            // matters from 0x80 up: a negative char for BC would be widened to FFFFFFBC and cut to
            // "FF".
            std::snprintf(byte, sizeof(byte), "%02X", static_cast<const unsigned char*>(payload)[i]);
            hex += byte;
        }
        m_journal.entries.push_back("sent " + hex);
        return m_delivers;
    }

    // An answer of the scanner: the code, and the result byte at offset 6.
    bool Answer(int32_t code, uint8_t result)
    {
        suite::InternetOptimizerRecord record{};
        record.code = code;
        // The bits are the same in every answer, so what the tests see differ comes from the code
        // and the result alone.
        record.optionBits = 0x03FF;
        record.result = result;
        // The record is copied to the front of a zeroed buffer, so the bytes behind it are zero
        // and not leftovers of the stack.
        BYTE bytes[3776] = {};
        std::memcpy(bytes, &record, sizeof(record));
        return m_run.OnRecord(bytes);
    }

    // Clears all items before setting the listed ones, so callers may pass an uninitialised array.
    // The items must lie within 0 to kInternetOptionCount - 1, as they are used as indexes
    // unchecked.
    static void Only(bool (&checked)[kInternetOptionCount], std::initializer_list<int> items)
    {
        for (bool& item : checked)
            item = false;
        for (const int item : items)
            checked[item] = true;
    }

    testsupport::ScratchFolder m_folder;
    const CString m_file;
    CStopToken m_stop;
    Journal m_journal;
    std::vector<InternetRunEnd> m_ends;
    bool m_delivers = true;
    // Declared last because members are initialised in declaration order and the constructor
    // passes it the file's path, the stop token and the journal, which must exist by then.
    CInternetSettingsRun m_run;
};

TEST_F(InternetSettingsRun, TheRequestCarriesTheCheckedSettingsInThePayloadsBits)
{
    const struct {
        const char* name;
        int32_t request;
        std::initializer_list<int> items;
        // Code 700 is 0x02BC, hence BC020000. Items 0 and 6 give 0x01 + 0x40 = 41 in byte 4. The
        // last two items are crossed: item 7 is bit 0 of byte 5 and item 8 is bit 7 of byte 4.
        // Byte 5 has bit 1 set in each case, so item 7 alone gives 03 and item 8 alone gives 80
        // 02.
        const char* sent;   // code (little-endian), byte 4, byte 5, byte 6
    } cases[] = {
        {"the MTU size alone, optimise", suite::kOptimizeNetwork, {7}, "sent BC020000000300"},
        {"the host resolution priority alone, roll back", suite::kRollBackNetwork, {8}, "sent BD020000800200"},
        {"all nine", suite::kOptimizeNetwork, {0, 1, 2, 3, 4, 5, 6, 7, 8}, "sent BC020000FF0300"},
        {"the first and the seventh", suite::kRollBackNetwork, {0, 6}, "sent BD020000410200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One run serves all cases, so the entries of the case before must go. It also shows that
        // a new request is accepted while the previous one is unanswered.
        m_journal.entries.clear();
        bool checked[kInternetOptionCount];
        Only(checked, c.items);
        EXPECT_EQ(CInternetSettingsRun::Start::Sent, m_run.Begin(c.request, checked));
        EXPECT_EQ((std::vector<std::string>{"sending", c.sent}), m_journal.entries)
            << "the page's progress starts before the request goes out; nothing is said until the answer";
    }
}

TEST_F(InternetSettingsRun, NoSettingCheckedSendsNothingAndSaysSo)
{
    bool none[kInternetOptionCount] = {};
    EXPECT_EQ(CInternetSettingsRun::Start::NothingChosen, m_run.Begin(suite::kOptimizeNetwork, none));
    EXPECT_EQ(CInternetSettingsRun::Start::NothingChosen, m_run.Begin(suite::kRollBackNetwork, none));
    // No "sending" entry appears, so the page's progress is never started for an empty choice. The
    // text depends on the request: one for optimising, one for rolling back.
    EXPECT_EQ((std::vector<std::string>{"text IDS_SELECT_2_OPTIMIZE_MSG_EN", "text IDS_SELECT_2_ROLLBACK_MSG_EN"}),
              m_journal.entries);
}

// The answers: a change shows each setting's state as the file tells it
// ("YES" exactly), before the text; nothing to change reads no file.
TEST_F(InternetSettingsRun, AnAnswerEndsTheRunWithTheStatesOfTheFile)
{
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // run reads it. Binary mode keeps the line ends exactly as written.
    std::ofstream(m_file.GetString(), std::ios::binary)
        << "[Optimization]\r\nSetTcpWindowSize=YES\r\nSetDefaultTTL=yes\r\nSetBlackHoleDetect=NO\r\n"
           "SetMTUSize=YES\r\n";
    bool all[kInternetOptionCount];
    Only(all, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    const struct {
        const char* name;
        int32_t request, answer;
        uint8_t result;
        const char* ended;
        const char* text;
    } cases[] = {
        {"optimised", suite::kOptimizeNetwork, suite::kOptimizeNetworkResult, 1, "ended changed",
         "text IDS_OPTIMIZE_SUCCESS_MSG_EN"},
        {"already optimised", suite::kOptimizeNetwork, suite::kOptimizeNetworkResult, 0, "ended nothing to change",
         "text IDS_ALREADY_OPTIMIZE_MSG_EN"},
        {"rolled back", suite::kRollBackNetwork, suite::kRollBackNetworkResult, 1, "ended changed",
         "text IDS_ROLLBACK_SUCCESS_MSG_EN"},
        {"nothing to roll back (result 2)", suite::kRollBackNetwork, suite::kRollBackNetworkResult, 2,
         "ended nothing to change", "text IDS_ALREADY_ROLLBACK_MSG_EN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ends.clear();
        ASSERT_EQ(CInternetSettingsRun::Start::Sent, m_run.Begin(c.request, all));
        // Cleared after Begin, which drops its "sending" and "sent" entries and leaves those the
        // answer causes.
        m_journal.entries.clear();
        EXPECT_TRUE(Answer(c.answer, c.result));
        EXPECT_EQ((std::vector<std::string>{c.ended, c.text}), m_journal.entries);
        // An ASSERT, since m_ends[0] is read below and must exist.
        ASSERT_EQ(1u, m_ends.size());
        std::array<bool, kInternetOptionCount> expected{};
        // All nine were checked, yet two count as applied: "yes" in lower case, "NO" and the keys
        // absent from the file all read as not applied. With result 0 or 2 the states stay false
        // although the file says YES twice.
        if (c.result == 1)
            expected[0] = expected[7] = true;   // SetTcpWindowSize, SetMTUSize
        EXPECT_EQ(expected, m_ends[0].applied);
    }
}

TEST_F(InternetSettingsRun, RecordsThatAnswerNoRequestOfThePageAreLeftAlone)
{
    // The two request codes are not answers even when they come back, and 704 and 899 belong to
    // neither answer. OnRecord returns false for them and raises no event.
    for (const int32_t code : {int32_t(suite::kOptimizeNetwork), int32_t(suite::kRollBackNetwork), 704, 899})
        EXPECT_FALSE(Answer(code, 1)) << code;
    EXPECT_TRUE(m_journal.entries.empty());
}

TEST_F(InternetSettingsRun, AStopKeepsTheRequestFromGoingOutAndALaterAnswerIsNotActedOn)
{
    bool first[kInternetOptionCount];
    Only(first, {0});
    ASSERT_EQ(CInternetSettingsRun::Start::Sent, m_run.Begin(suite::kOptimizeNetwork, first));
    m_stop.Request();
    // Drops the entries of the first request, so the empty journal below proves that nothing was
    // announced, sent or said after the stop.
    m_journal.entries.clear();
    EXPECT_FALSE(Answer(suite::kOptimizeNetworkResult, 1)) << "the answer of the request sent before the stop";
    EXPECT_EQ(CInternetSettingsRun::Start::Stopped, m_run.Begin(suite::kRollBackNetwork, first));
    EXPECT_TRUE(m_journal.entries.empty());
    EXPECT_TRUE(m_ends.empty());
}

// The scanner could not be reached: the run ends at once as failed and says
// so, rather than waiting for an answer that will never come.
TEST_F(InternetSettingsRun, ARequestTheScannerNeverGotIsReportedAsFailure)
{
    m_delivers = false;
    bool first[kInternetOptionCount];
    Only(first, {0});
    EXPECT_EQ(CInternetSettingsRun::Start::NotDelivered, m_run.Begin(suite::kOptimizeNetwork, first));
    // The failure shows twice, as Begin's return value and as an end event, and the event comes
    // before the text. Item 0 alone gives byte 4 as 01, with 02 in byte 5.
    EXPECT_EQ((std::vector<std::string>{"sending", "sent BC020000010200", "ended not delivered",
                                        "text IDS_NET_SCANNER_NOT_REACHED_EN"}),
              m_journal.entries);
}

} // namespace
