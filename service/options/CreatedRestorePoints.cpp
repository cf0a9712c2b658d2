// The record of the restore points the service made.
#include "service/options/CreatedRestorePoints.h"
#include "foundation/files/FileReplace.h"
#include "foundation/sysinfo/ProductInfo.h"
#include <algorithm>
#include <cstdlib>
#include <string>

CCreatedRestorePoints::CCreatedRestorePoints() : m_path(CProductInfo::GetInstallPath() + L"CreatedRestorePoints.db") {}

// The result of reading the file is not looked at: while the text stays empty the loop does not
// run and the list is empty.
std::vector<DWORD> CCreatedRestorePoints::Read() const
{
    std::vector<DWORD> numbers;
    std::string text;
    ReadFileContents(m_path, text);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A last line without a line feed runs to the end of the text, and setting at to the size
        // ends the loop.
        at = end == std::string::npos ? text.size() : end + 1;
        // Lines that are empty, longer than 10 characters or hold anything but digits are skipped.
        // The next Write leaves them out of the file.
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos && line.size() <= 10)
            numbers.push_back(static_cast<DWORD>(std::strtoull(line.c_str(), nullptr, 10)));
    }
    return numbers;
}

bool CCreatedRestorePoints::Write(const std::vector<DWORD>& numbers) const
{
    std::string text;
    for (DWORD number : numbers)
        text += std::to_string(number) + "\n";
    return ReplaceFileContents(m_path, text.data(), text.size());
}

bool CCreatedRestorePoints::Contains(DWORD sequence) const
{
    const std::vector<DWORD> numbers = Read();
    return std::find(numbers.begin(), numbers.end(), sequence) != numbers.end();
}

bool CCreatedRestorePoints::Add(DWORD sequence)
{
    std::vector<DWORD> numbers = Read();
    if (std::find(numbers.begin(), numbers.end(), sequence) == numbers.end())
        numbers.push_back(sequence);
    // Written even when the number was listed already, so the result tells only whether the file
    // could be rewritten.
    return Write(numbers);
}

bool CCreatedRestorePoints::Remove(DWORD sequence)
{
    std::vector<DWORD> numbers = Read();
    numbers.erase(std::remove(numbers.begin(), numbers.end(), sequence), numbers.end());
    return Write(numbers);
}
