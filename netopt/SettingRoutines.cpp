// The setting routines: one table of fixed groups of values (the NT column, or
// the Windows 98/ME column), each handled in order, with its entry in the
// section "Optimization" of the restore file; and the MTU of every interface.
#include "foundation/files/InternetOptimizerFile.h"
#include "netopt/NetbriskApp.h"
#include "netopt/NetbriskLog.h"
#include "netopt/NetbriskRegistry.h"
#include "netopt/SettingNames.h"
#include "netopt/SettingValues.h"

namespace {

using File = CInternetOptimizerFile;
using Values = std::vector<SettingValue>;

struct NamedNumber {
    const char* name;
    DWORD number;
};

// A number under HKEY_LOCAL_MACHINE (NT values, and both columns of row 8).
Values Numbers(const char* keyPath, std::initializer_list<NamedNumber> entries, HKEY root = HKEY_LOCAL_MACHINE)
{
    Values values;
    for (const NamedNumber& entry : entries)
        values.push_back({root, keyPath, entry.name, SettingKind::Number, entry.number, {}, {}});
    return values;
}

// A text of the Windows 98/ME column.
Values Text(const char* keyPath, const char* name, const char* text)
{
    return {{HKEY_LOCAL_MACHINE, keyPath, name, SettingKind::Text, 0, text, {}}};
}

// Optimise: every value in order, then the entry "YES"; a value that cannot
// be optimised puts back those written before it and ends the routine with
// false, its entry untouched. Restore: every value, then the entry "NO" when
// all came back; otherwise false, the entry left "YES" for a later restore.
bool RunValues(CNetbriskApp& app, const char* entry, const Values& values, bool optimise)
{
    if (optimise) {
        for (size_t done = 0; done < values.size(); ++done) {
            if (OptimizeSetting(app, values[done]))
                continue;
            netbrisk::AddLogEntry("Optimising failed: %s", values[done].valueName.c_str());
            while (done-- > 0)
                RollbackSetting(app, values[done]);
            return false;
        }
        return !entry || app.WriteString(File::kOptimizationSection, entry, "YES");
    }
    bool restored = true;
    for (const SettingValue& value : values)
        if (!RollbackSetting(app, value)) {
            netbrisk::AddLogEntry("Restoring failed: %s", value.valueName.c_str());
            restored = false;
        }
    return restored && (!entry || app.WriteString(File::kOptimizationSection, entry, "NO"));
}

template <class Body>
bool GuardedRoutine(LPCWSTR where, Body&& body)
{
    return netbrisk::Guarded({where}, false, std::forward<Body>(body));
}

struct NamedText {
    const char* name;
    const char* text;
};

// A routine of fixed values: numbers under key of root (the NT column); on
// Windows 98/ME the same numbers under nineXKey, or one text under MSTCP.
struct FixedRoutine {
    CNetbriskApp::Routine routine;
    LPCWSTR where;
    const char* entry;   // its entry in "Optimization"; null: none of its own
    HKEY root;
    const char* key;
    std::initializer_list<NamedNumber> numbers;
    const char* nineXKey = nullptr;
    NamedText nineXText = {};
    bool needsUser = false;   // values of the logged-on user's HKEY_CURRENT_USER
};

using R = CNetbriskApp::Routine;
const FixedRoutine kFixedRoutines[] = {
    {R::TcpWindowSize, L"CNetbriskApp::SetTcpWindowSize", kSetTcpWindowSize, HKEY_LOCAL_MACHINE,
     kTcpipParametersKey, {{"GlobalMaxTcpWindowSize", 256960}, {"TcpWindowSize", 256960}}, nullptr,
     {"DefaultRcvWindow", kText64240}},
    {R::Tcp1323Opts, L"CNetbriskApp::SetTCP1323Opts", nullptr, HKEY_LOCAL_MACHINE, kTcpipParametersKey,
     {{"Tcp1323Opts", 1}}, nullptr, {"Tcp1323Opts", kText1}},
    {R::DefaultTTL, L"CNetbriskApp::SetDefaultTTL", kSetDefaultTTL, HKEY_LOCAL_MACHINE, kTcpipParametersKey,
     {{"DefaultTTL", 64}}, nullptr, {"DefaultTTL", kText64}},
    {R::BlackHoleDetect, L"CNetbriskApp::SetBlackHoleDetect", kSetBlackHoleDetect, HKEY_LOCAL_MACHINE,
     kTcpipParametersKey, {{"EnablePMTUBHDetect", 0}}, nullptr, {"PMTUBlackHoleDetect", kText0}},
    {R::SackOpts, L"CNetbriskApp::SetSackOpts", kSetSackOpts, HKEY_LOCAL_MACHINE, kTcpipParametersKey,
     {{"SackOpts", 1}}, nullptr, {"SackOpts", kText1}},
    {R::TcpMaxDupAck, L"CNetbriskApp::SetTcpMaxDupAck", kSetTcpMaxDupAck, HKEY_LOCAL_MACHINE, kTcpipParametersKey,
     {{"TcpMaxDupAcks", 2}}, nullptr, {"MaxDupAcks", kText2}},
    {R::HTTPPatch, L"CNetbriskApp::SetHTTPPatch", kSetHTTPPatch, HKEY_CURRENT_USER, kInternetSettingsKey,
     {{"MaxConnectionsPerServer", 4}, {"MaxConnectionsPer1_0Server", 4}}, nullptr, {}, true},
    {R::DNSErrorCaching, L"CNetbriskApp::SetDNSErrorCaching", kSetDNSErrorCaching, HKEY_LOCAL_MACHINE,
     kDnscacheParametersKey,
     {{"MaxNegativeCacheTtl", 0}, {"NegativeCacheTime", 0}, {"NetFailureCacheTime", 0},
      {"NegativeSOACacheTime", 0}, {"CacheHashTableBucketSize", 1}, {"CacheHashTableSize", 384},
      {"MaxCacheEntryTtlLimit", 65280}, {"MaxSOACacheEntryTtlLimit", 301}}},
    {R::HostResolutionPriority, L"CNetbriskApp::SetHostResolutionPriority", kSetHostResolutionPriority,
     HKEY_LOCAL_MACHINE, kTcpipServiceProviderKey,
     {{"LocalPriority", 5}, {"HostsPriority", 6}, {"DnsPriority", 7}, {"NetbtPriority", 8}},
     kMstcpServiceProviderKey},
};

Values ValuesOf(const FixedRoutine& routine, bool is9x)
{
    if (is9x && routine.nineXText.name)
        return Text(kMstcpKey, routine.nineXText.name, routine.nineXText.text);
    return Numbers(is9x && routine.nineXKey ? routine.nineXKey : routine.key, routine.numbers, routine.root);
}

} // namespace

bool CNetbriskApp::RunRoutine(Routine routine, bool is9x, bool optimise)
{
    if (routine == Routine::MTUSize)
        return SetMTUSize(is9x, optimise);
    for (const FixedRoutine& fixed : kFixedRoutines) {
        if (fixed.routine != routine)
            continue;
        return GuardedRoutine(fixed.where, [&] {
            if (fixed.needsUser && m_userSid.empty()) {
                netbrisk::AddLogEntry("No logged-on user: the Internet Explorer settings were not changed");
                return false;
            }
            return RunValues(*this, fixed.entry, ValuesOf(fixed, is9x), optimise);
        });
    }
    return false;
}

// Each interface keeps its own saved data ("MTU:<interface>"); the entry
// "MTU" (or "MaxMTU") also holds the last interface's, as earlier versions
// kept it. An interface without an entry of its own was not changed by this
// library and is left as it is on restore.
bool CNetbriskApp::SetMTUSize(bool is9x, bool optimise)
{
    return GuardedRoutine(L"CNetbriskApp::SetMTUSize", [&] {
        const char* listKey = is9x ? kNetTransKey : kInterfacesKey;
        const char* name = is9x ? "MaxMTU" : "MTU";
        std::vector<std::string> interfaces;
        netbrisk::CRegistry(m_userSid).EnumSubKeys(listKey, interfaces, HKEY_LOCAL_MACHINE);
        // With no interface there is nothing to tune: the state is still
        // recorded, so that the next call finds nothing to do.
        if (interfaces.empty())
            return WriteString(File::kOptimizationSection, kSetMTUSize, optimise ? "YES" : "NO");
        Values values;
        for (const std::string& subKey : interfaces) {
            SettingValue value{HKEY_LOCAL_MACHINE, std::string(listKey) + "\\" + subKey, name,
                               is9x ? SettingKind::Text : SettingKind::Number, 1500, kText1500,
                               std::string(name) + ":" + subKey};
            if (!optimise && ReadString(File::kSettingFoundSection, value.savedAs.c_str(), "").empty())
                continue;
            values.push_back(value);
        }
        if (!RunValues(*this, kSetMTUSize, values, optimise))
            return false;
        if (optimise) {
            const char* last = values.back().savedAs.c_str();
            WriteString(File::kSettingSection, name, ReadString(File::kSettingSection, last, "").c_str());
            WriteString(File::kSettingFoundSection, name, ReadString(File::kSettingFoundSection, last, "").c_str());
        }
        return true;
    });
}
