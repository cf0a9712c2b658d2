/*
 * Starts the driver as a separate process and turns its output into records that tests can search.
 * Arguments are quoted on the way in, and fields are unescaped on the way out only when a text is
 * compared. The fixtures put the program folder and one registry value into a known state and
 * clear them when they go out of scope.
 */
#include "console/tests/DriverTestSupport.h"
#include "testsupport/DriverOutput.h"
#include <gtest/gtest.h>
#include <sstream>

using testsupport::ProgramFolder;
using testsupport::RemoveTree;

namespace drivertest {

namespace {

// One argument as CommandLineToArgvW and the C run time read it back.
CString Quote(const CString& text)
{
    CString quoted = L"\"";
    int backslashes = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t c = text[i];
        // Backslashes are held back until the next character is known, since they are doubled only
        // before a quote. One backslash and a quote become three backslashes and the quote, while
        // those in C:\a stay single.
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        for (int b = 0; b < (c == L'"' ? 2 * backslashes + 1 : backslashes); ++b)
            quoted += L'\\';
        backslashes = 0;
        quoted += c;
    }
    for (int b = 0; b < 2 * backslashes; ++b)   // before the closing quote
        quoted += L'\\';
    return quoted + L"\"";
}

} // namespace

std::vector<Record> DriverRun::Tagged(const std::string& tag) const { return testsupport::TaggedRecords(records, tag); }

const Record* DriverRun::Find(const std::string& tag, size_t index, const CString& text) const
{
    // Reads the first field unchecked, so each record must have at least one. A record too short
    // for the index is passed over.
    for (const Record& r : records)
        if (r[0] == tag && r.size() > index && Unescape(r[index]) == text)
            return &r;
    return nullptr;
}

DriverRun RunDriverLine(LPCWSTR arguments, DWORD timeoutMs)
{
    DriverRun run;
    CString line = L"\"" + ProgramFolder() + L"VeltrixScan.exe\" " + arguments;
    run.exitCode = testsupport::RunProgram(line, &run.output, timeoutMs);
    run.records = testsupport::SplitDriverOutput(run.output);
    return run;
}

DriverRun RunDriver(const std::vector<CString>& arguments, DWORD timeoutMs)
{
    CString line;
    // An empty argument becomes a pair of quotes and so still reaches the driver as a word.
    for (const CString& argument : arguments)
        line += Quote(argument) + L" ";
    return RunDriverLine(line, timeoutMs);
}

CString Unescape(const std::string& field)
{
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        // "\x09" takes four characters and gives one tab: i moves on by 3 here and by 1 in the
        // loop. An escape cut short at the end of the field is copied as it stands.
        if (field.compare(i, 2, "\\x") == 0 && i + 4 <= field.size()) {
            text += char(std::stoi(field.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            text += field[i];
        }
    }
    CString wide;
    // Decoding waits until all bytes are restored, so a multi-byte character is converted whole.
    // This first call only measures the length the buffer needs.
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.GetBufferSetLength(length), length);
    wide.ReleaseBuffer(length);
    return wide;
}

ProgramFolderState::ProgramFolderState()
{
    // Clears what an earlier test run may have left if it ended before its destructor.
    Clear();
    CreateDirectoryW(ProgramFolder() + L"IgnoreData", nullptr);
    CreateDirectoryW(ProgramFolder() + L"Backup", nullptr);
}

ProgramFolderState::~ProgramFolderState() { Clear(); }

void ProgramFolderState::Clear()
{
    for (LPCWSTR folder : {L"IgnoreData", L"Backup", L"NewBackupDB"})
        RemoveTree(ProgramFolder() + folder);
    DeleteFileW(ProgramFolder() + L"NewRecoverDB.db");
    DeleteFileW(ProgramFolder() + L"RecoverDB.db");
}

PlantedRunValue::PlantedRunValue()
    : m_name(testsupport::UniqueName(L"VeltrixDriverTest-")), m_data(L"C:\\missing\\" + m_name + L".exe"),
      m_value(HKEY_CURRENT_USER, kRunKey, m_name, m_data)
{
}

} // namespace drivertest
