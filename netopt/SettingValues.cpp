/*
 * Saves a registry value in the restore file before a tuned one replaces it, and later puts the
 * saved one back. OptimizeSetting writes three entries under the value's saved key (the data,
 * whether the value existed, and a typed record of what was read), notes the topmost registry key
 * it is about to make, and only then changes the registry. RollbackSetting reads the three
 * entries, checks them against each other and against the value's range, and then either deletes
 * the value, with the keys made for it, or writes the old data. The restore file is thus the only
 * link between the two.
 */
#include "netopt/SettingValues.h"
#include "foundation/files/AdministratorsOnlyFile.h"
#include "foundation/files/InternetOptimizerFile.h"
#include "netopt/NetbriskApp.h"
#include "netopt/NetbriskLog.h"
#include "netopt/NetbriskRegistry.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

using File = CInternetOptimizerFile;

// A negative low also makes IsInSettingRange read the number as signed.
struct SettingRange {
    const char* valueName;
    long long low, high;   // signed bounds for the values Windows reads as signed
};

// Windows' documented ranges; a name not listed takes any DWORD.
const SettingRange kRanges[] = {
    {"GlobalMaxTcpWindowSize", 0, 0x3FFFFFFF},
    {"TcpWindowSize", 0, 0x3FFFFFFF},
    {"DefaultRcvWindow", 0, 0x3FFFFFFF},
    {"Tcp1323Opts", 0, 3},
    {"DefaultTTL", 1, 255},
    {"EnablePMTUBHDetect", 0, 1},
    {"PMTUBlackHoleDetect", 0, 1},
    {"SackOpts", 0, 1},
    {"TcpMaxDupAcks", 1, 3},
    {"MaxDupAcks", 1, 3},
    {"LocalPriority", -32768, 32767},
    {"HostsPriority", -32768, 32767},
    {"DnsPriority", -32768, 32767},
    {"NetbtPriority", -32768, 32767},
    {"MTU", 68, 0xFFFF},
    {"MaxMTU", 68, 0xFFFF},
};

// Cannot be mistaken for a value's record, since those start with "dword:" or "sz:"; a text
// "missing" is recorded as "sz:missing".
const char kReadMissing[] = "missing";

// Eight hex digits in lower case: 64 gives "dword:00000040". RollbackSetting compares the record
// as exact text, so a changed format would make it refuse the files already written.
std::string ReadRecordOfNumber(DWORD number)
{
    char text[32];
    _snprintf(text, sizeof(text), "dword:%08lx", static_cast<unsigned long>(number));
    return text;
}

std::string ReadRecordOfText(const std::string& text) { return "sz:" + text; }

// Any failed write gives false, and OptimizeSetting then leaves the registry alone. A missing
// number is saved as "0" and a missing text as empty; the found-state is what tells these from
// real data.
bool SaveCurrent(CNetbriskApp& app, netbrisk::CRegistry& registry, const SettingValue& value)
{
    const char* key = value.SavedKey().c_str();
    bool found = false;
    std::string saved, read;
    if (value.kind == SettingKind::Number) {
        DWORD number = 0;
        found = registry.Get(value.keyPath.c_str(), value.valueName.c_str(), number, value.root);
        char text[16];
        // Signed decimal, so 0xFFFFFFFF is saved as "-1"; ParseSavedNumber turns it back into the
        // same DWORD.
        _snprintf(text, sizeof(text), "%d", static_cast<int>(number));
        saved = text;
        read = ReadRecordOfNumber(number);
    } else {
        found = registry.Get(value.keyPath.c_str(), value.valueName.c_str(), saved, value.root);
        read = ReadRecordOfText(saved);
    }
    return app.WriteString(File::kSettingSection, key, saved.c_str()) &&
           app.WriteString(File::kSettingFoundSection, key, found ? "YES" : "NO") &&
           app.WriteString(File::kSettingReadSection, key, found ? read.c_str() : kReadMissing);
}

// The restore file's entry of a key the optimisation makes.
std::string CreatedKeyEntry(HKEY root, const std::string& path)
{
    // The root is part of the entry, so equal paths under the two roots stay apart.
    return (root == HKEY_CURRENT_USER ? "HKCU\\" : "HKLM\\") + path;
}

// Records the topmost key of the value's path that is missing (none when the
// key exists), before the write makes it.
bool RecordKeyToBeMade(CNetbriskApp& app, netbrisk::CRegistry& registry, const SettingValue& value)
{
    // Tries the path from the top: "A\B\C" is tested as "A", "A\B" and "A\B\C". On the last round
    // end is npos and substr takes the whole path; the loop must end there, as end + 1 would wrap
    // to 0 and start again.
    for (size_t end = value.keyPath.find('\\');; end = value.keyPath.find('\\', end + 1)) {
        const std::string prefix = value.keyPath.substr(0, end);
        // One entry is enough: whatever lies below a missing key is missing too.
        if (!registry.KeyExists(prefix.c_str(), value.root))
            return app.WriteString(File::kKeyCreatedSection, CreatedKeyEntry(value.root, prefix).c_str(), "YES");
        if (end == std::string::npos)
            return true;
    }
}

// Deletes the keys of the value's path that an optimisation made, once
// nothing below them holds a value.
void RemoveKeysMadeByOptimising(CNetbriskApp& app, netbrisk::CRegistry& registry, const SettingValue& value)
{
    std::string prefix = value.keyPath;
    // Climbs from the full path to its first part, going on past keys without an entry, because
    // only the topmost made key was recorded.
    for (;;) {
        const std::string entry = CreatedKeyEntry(value.root, prefix);
        // A key shared by several values survives until the last is rolled back. If LocalPriority
        // found its key missing, the key stays while HostsPriority is still in it, and its entry
        // stays too, so that a later rollback can remove it.
        if (app.ReadString(File::kKeyCreatedSection, entry.c_str(), "") == "YES" &&
            registry.DeleteIfEmptyTree(prefix.c_str(), value.root))
            app.WriteString(File::kKeyCreatedSection, entry.c_str(), nullptr);
        const size_t slash = prefix.rfind('\\');
        if (slash == std::string::npos)
            return;
        prefix.erase(slash);
    }
}

// A value that is already absent counts as success, so a rollback can be repeated.
bool DeleteIfPresent(netbrisk::CRegistry& registry, const SettingValue& value)
{
    if (!registry.ValueExists(value.keyPath.c_str(), value.valueName.c_str(), value.root))
        return true;
    return registry.DeleteValue(value.keyPath.c_str(), value.valueName.c_str(), value.root) != FALSE;
}

// Like the two functions after it, logs the reason and returns false, so that RollbackSetting can
// return the call itself. The text passed may also be a found-state that is neither "YES" nor
// "NO".
bool Refuse(const SettingValue& value, const std::string& saved)
{
    netbrisk::AddLogEntry("Restore refused for %s: saved data \"%s\" is no value it takes", value.valueName.c_str(),
                          saved.c_str());
    return false;
}

bool RefuseDamaged(const SettingValue& value, const std::string& saved)
{
    netbrisk::AddLogEntry("Restore refused for %s: saved data \"%s\" is not what was read", value.valueName.c_str(),
                          saved.c_str());
    return false;
}

bool RefuseOpenFile(const SettingValue& value, const std::string& saved)
{
    netbrisk::AddLogEntry("Restore refused for %s: saved data \"%s\" is outside the value's range and the restore "
                          "file is one a standard user could have written",
                          value.valueName.c_str(), saved.c_str());
    return false;
}

bool IsRestoreFileClosed(const CNetbriskApp& app)
{
    const std::string& path = app.RestoreFilePath();
    std::wstring wide(path.size() + 1, L'\0');
    // The length -1 converts the terminator as well, so a result of 0 can only mean failure, which
    // counts as not closed.
    const int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), int(wide.size()));
    return length > 0 && IsWritableOnlyByAdministrators(wide.c_str());
}

} // namespace

// Accepts decimal digits with an optional minus, from -2147483648 (the longest, 11 characters) to
// 4294967295. On false, number is left as it was.
bool ParseSavedNumber(const std::string& text, DWORD& number)
{
    if (text.empty() || text.size() > 11)
        return false;
    // The digit check is needed because strtoll would skip leading blanks and stop quietly at the
    // first other character.
    const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
    if (!*digits || strspn(digits, "0123456789") != strlen(digits))
        return false;
    errno = 0;
    const long long parsed = strtoll(text.c_str(), nullptr, 10);
    if (errno || parsed < INT_MIN || parsed > UINT_MAX)
        return false;
    // Negative numbers wrap: "-1" and "4294967295" both give 0xFFFFFFFF.
    number = static_cast<DWORD>(parsed);
    return true;
}

bool IsInSettingRange(const std::string& valueName, DWORD number)
{
    for (const SettingRange& range : kRanges) {
        if (_stricmp(range.valueName, valueName.c_str()) != 0)
            continue;
        // For LocalPriority 0xFFFFFFFF is read as -1 and passes; for MTU it is 4294967295 and
        // fails.
        const long long value = range.low < 0 ? static_cast<long long>(static_cast<int>(number))
                                              : static_cast<long long>(number);
        return value >= range.low && value <= range.high;
    }
    return true;
}

bool OptimizeSetting(CNetbriskApp& app, const SettingValue& value)
{
    return netbrisk::Guarded({L"OptimizeSetting"}, false, [&] {
        netbrisk::CRegistry registry(app.UserSid());
        // Both records must be in the restore file before the write: afterwards the old data and
        // the missing key could no longer be seen.
        if (!SaveCurrent(app, registry, value) || !RecordKeyToBeMade(app, registry, value))
            return false;
        if (value.kind == SettingKind::Number)
            return registry.Set(value.keyPath.c_str(), value.valueName.c_str(), value.number, value.root) != FALSE;
        return registry.Set(value.keyPath.c_str(), value.valueName.c_str(), value.text.c_str(), value.root) != FALSE;
    });
}

// Checks everything before it changes anything, so a refused restore leaves the registry as it
// was.
bool RollbackSetting(CNetbriskApp& app, const SettingValue& value)
{
    return netbrisk::Guarded({L"RollbackSetting"}, false, [&] {
        netbrisk::CRegistry registry(app.UserSid());
        const char* key = value.SavedKey().c_str();
        const std::string saved = app.ReadString(File::kSettingSection, key, "");
        const std::string found = app.ReadString(File::kSettingFoundSection, key, "");
        const bool savedAsNumber = value.kind == SettingKind::Number;
        // Without the found-state (a file of an earlier version), 0 and the
        // empty text stood for a missing value.
        if (!found.empty() && found != "YES" && found != "NO")
            return Refuse(value, found);
        // For a number saved as "0", the found-state "YES" means a real 0 to write back, while no
        // found-state at all means that the value was missing and is to be deleted.
        const bool existed = found.empty() ? !(saved.empty() || (savedAsNumber && saved == "0")) : found == "YES";
        // What was read, when the file records it, must agree with the saved
        // data: then that is what the registry held, in range or not.
        const std::string read = app.ReadString(File::kSettingReadSection, key, "");
        // The record must be "missing" exactly when the value did not exist.
        if (!read.empty() && (existed ? read == kReadMissing : read != kReadMissing))
            return RefuseDamaged(value, saved);
        if (!existed) {
            if (!DeleteIfPresent(registry, value))
                return false;
            // Only after the value is gone, since a key that still holds it would not be deleted.
            RemoveKeysMadeByOptimising(app, registry, value);
            return true;
        }
        DWORD number = 0;
        // Texts are parsed too: without a read record, a saved text must also be a number within
        // its range.
        const bool parsed = ParseSavedNumber(saved, number);
        if (!read.empty()) {
            // Rebuilds the record from the saved data: "-1" gives "dword:ffffffff". A number that
            // does not parse gives an empty text, which cannot equal the non-empty record.
            if (read != (savedAsNumber ? (parsed ? ReadRecordOfNumber(number) : std::string()) : ReadRecordOfText(saved)))
                return RefuseDamaged(value, saved);
            // A number outside what the library itself writes comes back only
            // from a file no standard user could have written, as it stands now.
            if (savedAsNumber && !IsInSettingRange(value.valueName, number) && !IsRestoreFileClosed(app))
                return RefuseOpenFile(value, saved);
        } else if (!parsed || !IsInSettingRange(value.valueName, number)) {
            // With no record to compare, the range holds whoever can write the restore file.
            return Refuse(value, saved);
        }
        if (savedAsNumber)
            return registry.Set(value.keyPath.c_str(), value.valueName.c_str(), number, value.root) != FALSE;
        return registry.Set(value.keyPath.c_str(), value.valueName.c_str(), saved.c_str(), value.root) != FALSE;
    });
}
