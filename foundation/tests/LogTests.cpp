#include "testsupport/TestSupport.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/files/FileOperations.h"
#include "foundation/logs/Log.h"
#include "foundation/sysinfo/ProductInfo.h"
#include <gtest/gtest.h>
#include <atomic>
#include <regex>
#include <thread>
#include <vector>

using namespace testsupport;

namespace {

// The program log of the installed suite, and what the test has added to it.
class ProgramLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(CCPUInfo().GetRCInstallPath().IsEmpty()) << "the installer stand-in sets AppFolder";
    }
    std::string Added() const { return m_log.Added(); }
    static std::string Marker() { return ToUtf8(UniqueName(L"marker-")); }

    ProgramLogWatch m_log;
};

const std::regex kStampedLine(R"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\]([^\r\n]*)\r\n?)");

// The lines of text that hold tag (other programs of the run log into the
// same file meanwhile), each expected to be a stamped entry whose text
// matches entry: how many there are.
int WholeLines(const std::string& text, const std::string& tag, const std::string& entry)
{
    const std::regex whole(R"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\])" + entry + "\r");
    int lines = 0;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
        const std::string line = text.substr(start, end - start);
        if (line.find(tag) == std::string::npos)
            continue;
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
        ++lines;
    }
    return lines;
}

} // namespace

TEST_F(ProgramLogTest, StampsEachEntryWithLocalDateAndTime)
{
    std::string marker = Marker();
    AddLogEntry(CString(marker.c_str()));

    SYSTEMTIME now;
    GetLocalTime(&now);
    char date[16];
    snprintf(date, sizeof(date), "[%02u/%02u/%02u ", now.wMonth, now.wDay, now.wYear % 100);
    std::string added = Added();
    size_t end = added.find(marker + "\r\n");
    ASSERT_NE(std::string::npos, end) << added;
    ASSERT_GE(end, 19u) << added;
    std::string line = added.substr(end - 19, 19 + marker.size() + 2);
    EXPECT_TRUE(std::regex_match(line, kStampedLine)) << line;
    EXPECT_EQ(0u, line.find(date)) << line;
}

TEST_F(ProgramLogTest, TextOneIsAFormatOnlyWhenMoreTextsAreGiven)
{
    struct Case {
        LPCWSTR text1, text2, text3;
        const char* written;
    } cases[] = {
        {L"alone 100% %s %d", nullptr, nullptr, "alone 100% %s %d"},
        {L"Exception caught in CRegistry::EnumSubKeys: %s", L"SOFTWARE\\Key", nullptr,
         "Exception caught in CRegistry::EnumSubKeys: SOFTWARE\\Key"},
        {L"first %s, second %s", L"two", L"three", "first two, second three"},
        {L"only the third: %s", nullptr, L"three", "only the third: three"},
    };
    for (const Case& c : cases)
        AddLogEntry(c.text1, c.text2, c.text3);
    std::string added = Added();
    for (const Case& c : cases)
        EXPECT_NE(std::string::npos, added.find(std::string("]") + c.written + "\r\n")) << c.written << "\n" << added;
}

TEST_F(ProgramLogTest, UnstampedEntryIsTheBareText)
{
    std::string marker = Marker();
    AddLogEntry(CString((marker + "abc").c_str()), nullptr, nullptr, 0);
    AddLogEntry(L"after");
    std::string added = Added();
    EXPECT_NE(std::string::npos, added.find(marker + "abc[")) << "no line end after the bare text: " << added;
}

TEST_F(ProgramLogTest, ClosingAndWritingAgainAppends)
{
    AddLogEntry(L"before close");
    AddLogEntry(nullptr, nullptr, nullptr);
    AddLogEntry(L"after close");
    std::string added = Added();
    size_t before = added.find("]before close\r\n");
    size_t after = added.find("]after close\r\n");
    ASSERT_NE(std::string::npos, before) << added;
    ASSERT_NE(std::string::npos, after) << added;
    EXPECT_LT(before, after);
}

TEST_F(ProgramLogTest, EntriesFromManyThreadsStayWhole)
{
    const int threads = 8, entries = 100;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < entries; ++i) {
                CString text;
                text.Format(L"thread %d entry %d of a line long enough to be torn if writes were split", t, i);
                AddLogEntry(text);
            }
        });
    }
    for (auto& writer : writers)
        writer.join();
    EXPECT_EQ(threads * entries,
              WholeLines(Added(), "]thread ", "thread \\d entry \\d+ of a line long enough to be torn if writes were split"));
}

// Writers keep writing while another thread closes the stream, which the
// next entry opens again: no entry is lost or torn, and the program lives.
TEST(LogWriters, EntriesWrittenWhileAnotherThreadClosesTheStreamAreAllKept)
{
    struct Writer {
        const char* name;
        void (*write)(LPCWSTR text);
        void (*close)();
    } writers[] = {
        {"program log", [](LPCWSTR text) { AddLogEntry(text); }, [] { AddLogEntry(nullptr, nullptr, nullptr); }},
        {"engine log", [](LPCWSTR text) { engine::AddLogEntry(text); },
         [] { engine::AddLogEntry(nullptr, nullptr, nullptr); }},
    };
    const CString engineFolder = ProgramFolder() + L"Log";
    RemoveTree(engineFolder);
    ASSERT_TRUE(CreateDirectoryW(engineFolder, nullptr));
    const CString paths[] = {ProgramLogWatch().Path(), engineFolder + L"\\VeltrixLog.Log"};
    for (int w = 0; w < 2; ++w) {
        const Writer& writer = writers[w];
        const size_t before = ReadFileText(paths[w]).size();
        const CString marker = UniqueName(L"close-race-");
        const int threads = 4, entries = 300;
        std::atomic<int> writing{threads};
        std::thread closer([&] {
            while (writing > 0)
                writer.close();
        });
        std::vector<std::thread> writerThreads;
        for (int t = 0; t < threads; ++t)
            writerThreads.emplace_back([&, t] {
                for (int i = 0; i < entries; ++i) {
                    CString text;
                    text.Format(L"%s thread %d entry %d", marker.GetString(), t, i);
                    writer.write(text);
                }
                --writing;
            });
        for (auto& thread : writerThreads)
            thread.join();
        closer.join();
        writer.close();
        const std::string added = ReadFileText(paths[w]).substr(before);
        EXPECT_EQ(threads * entries, WholeLines(added, ToUtf8(marker), ToUtf8(marker) + " thread \\d entry \\d+"))
            << writer.name;
    }
    RemoveTree(engineFolder);
}

// The engine's writer logs into the folder of the running program.
TEST(EngineLog, WritesOnlyWhenTheLogFolderExists)
{
    CString folder = ProgramFolder() + L"Log";
    CString path = folder + L"\\VeltrixLog.Log";
    RemoveTree(folder);

    engine::AddLogEntry(L"no folder, no log");
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path));

    ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
    engine::AddLogEntry(L"Exception caught in CWormList::__Scan: %s", L"C:\\Temp\\100%");
    engine::AddLogEntry(L"C:\\Temp\\100% %s");
    engine::AddLogEntry(nullptr, nullptr, nullptr);   // closes, so the folder can go

    std::string text = ReadFileText(path);
    std::smatch first;
    ASSERT_TRUE(std::regex_search(text, first, kStampedLine)) << text;
    EXPECT_EQ("Exception caught in CWormList::__Scan: C:\\Temp\\100%", first[1].str());
    EXPECT_NE(std::string::npos, text.find("]C:\\Temp\\100% %s\r\n")) << text;
    RemoveTree(folder);
}

TEST(ProgramFolder, IsTheExecutablesFolderWithItsBackslash)
{
    struct Case {
        LPCWSTR path, folder;
    } cases[] = {
        {L"C:\\Tools\\app.exe", L"C:\\Tools\\"},
        {L"C:\\app.exe", L"C:\\"},
        {L"app.exe", L"app.exe\\"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.folder, FolderOfPath(c.path)) << ToUtf8(c.path);
    EXPECT_STREQ(ProgramFolder(), CProductInfo::GetInstallPath());
    EXPECT_STREQ(ProgramFolder(), CCPUInfo().GetInstallPath());
}

TEST(FileOperations, AppendsToWhatTheFileHeld)
{
    ScratchFolder folder;
    CString path = folder / L"exported.txt";
    WriteFileBytes(path, {'o', 'l', 'd', '\r', '\n'});

    CFileOperations file;
    ASSERT_TRUE(file.OpenLogFile(path));
    file.WriteLog(L"block\n");
    file.WriteLine();
    EXPECT_TRUE(file.CloseLogFile());
    file.WriteLog(L"after close\n");   // nothing: the file is closed
    EXPECT_TRUE(file.CloseLogFile());

    EXPECT_EQ("old\r\nblock\r\n" + std::string(76, '-') + "\r\n", ReadFileText(path));
}
