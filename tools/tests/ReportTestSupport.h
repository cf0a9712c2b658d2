// Helpers of the report tests: the log texts as the files hold them, and the
// layout checks. (Values planted for one test: testsupport::TemporaryValue.)
#pragma once
#include "classlib/Afx.h"
#include <string>
#include <vector>

namespace reporttests {

// The current folder of the process for one test.
class CurrentFolder {
public:
    explicit CurrentFolder(LPCWSTR folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    CString m_previous;
};

// A text as a text file of the logs holds it: each "\n" as CR LF, one byte a character.
std::string AsFileText(const CString& text);
// The file's bytes after a CHijackLog has appended to it.
std::string HijackLogOf(LPCWSTR path);
// One entry line as it stands in the file, with the line break that follows it.
std::string EntryLine(LPCWSTR tag, const CString& name, const CString& value);
// The dashes, "End Registry Info Log" and the dashes again, as the file holds them.
std::string EndBlock();
int CountOf(const std::string& text, const std::string& part);

// A text file written in binary.
void WriteTextFile(LPCWSTR path, const std::string& text);
CString ShortPathOf(LPCWSTR path);
CString WindowsFolder();

// The entries between what a file held and the end block, checked for the
// log's layout (each entry one line "\r\n | TQ.. : ->> name #@# value", each
// section ended by one more line break, the sections in their order, each at
// most once). The tags of the sections found, or a description of the fault
// in problem.
std::vector<std::string> SectionTags(const std::string& entries, std::string& problem);

// Whether text is the pieces one after the other, where a piece kAnyText
// stands for any text (of the host's figures).
extern const std::string kAnyText;
bool MatchesPieces(const std::string& text, const std::vector<std::string>& pieces);

} // namespace reporttests
