// The nine setting routines: each a fixed group of values (the NT column, or
// the Windows 98/ME column), handled in order, and its entry in the section
// "Optimization" of the restore file.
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
bool Routine(LPCWSTR where, Body&& body)
{
    return netbrisk::Guarded({where}, false, std::forward<Body>(body));
}

} // namespace

bool CNetbriskApp::SetTcpWindowSize(bool is9x, bool optimise)
{
    return Routine(L"CNetbriskApp::SetTcpWindowSize", [&] {
        const Values values = is9x ? Text(kMstcpKey, "DefaultRcvWindow", kText64240)
                                   : Numbers(kTcpipParametersKey, {{"GlobalMaxTcpWindowSize", 256960},
                                                                   {"TcpWindowSize", 256960}});
        return RunValues(*this, kSetTcpWindowSize, values, optimise);
    });
}

bool CNetbriskApp::SetTCP1323Opts(bool is9x, bool optimise)
{
    return Routine(L"CNetbriskApp::SetTCP1323Opts", [&] {
        const Values values = is9x ? Text(kMstcpKey, "Tcp1323Opts", kText1)
                                   : Numbers(kTcpipParametersKey, {{"Tcp1323Opts", 1}});
        return RunValues(*this, nullptr, values, optimise);
    });
}

bool CNetbriskApp::SetDefaultTTL(bool is9x, bool optimise)
{
    return Routine(L"CNetbriskApp::SetDefaultTTL", [&] {
        const Values values = is9x ? Text(kMstcpKey, "DefaultTTL", kText64)
                                   : Numbers(kTcpipParametersKey, {{"DefaultTTL", 64}});
        return RunValues(*this, kSetDefaultTTL, values, optimise);
    });
}

bool CNetbriskApp::SetBlackHoleDetect(bool is9x, bool optimise)
{
    return Routine(L"CNetbriskApp::SetBlackHoleDetect", [&] {
        const Values values = is9x ? Text(kMstcpKey, "PMTUBlackHoleDetect", kText0)
                                   : Numbers(kTcpipParametersKey, {{"EnablePMTUBHDetect", 0}});
        return RunValues(*this, kSetBlackHoleDetect, values, optimise);
    });
}

bool CNetbriskApp::SetSackOpts(bool is9x, bool optimise)
{
    return Routine(L"CNetbriskApp::SetSackOpts", [&] {
        const Values values = is9x ? Text(kMstcpKey, "SackOpts", kText1)
                                   : Numbers(kTcpipParametersKey, {{"SackOpts", 1}});
        return RunValues(*this, kSetSackOpts, values, optimise);
    });
}

bool CNetbriskApp::SetTcpMaxDupAck(bool is9x, bool optimise)
{
    return Routine(L"CNetbriskApp::SetTcpMaxDupAck", [&] {
        const Values values = is9x ? Text(kMstcpKey, "MaxDupAcks", kText2)
                                   : Numbers(kTcpipParametersKey, {{"TcpMaxDupAcks", 2}});
        return RunValues(*this, kSetTcpMaxDupAck, values, optimise);
    });
}

bool CNetbriskApp::SetHTTPPatch(bool optimise)
{
    return Routine(L"CNetbriskApp::SetHTTPPatch", [&] {
        if (m_userSid.empty()) {
            netbrisk::AddLogEntry("No logged-on user: the Internet Explorer settings were not changed");
            return false;
        }
        const Values values = Numbers(kInternetSettingsKey, {{"MaxConnectionsPerServer", 4},
                                                             {"MaxConnectionsPer1_0Server", 4}},
                                      HKEY_CURRENT_USER);
        return RunValues(*this, kSetHTTPPatch, values, optimise);
    });
}

bool CNetbriskApp::SetDNSErrorCaching(bool optimise)
{
    return Routine(L"CNetbriskApp::SetDNSErrorCaching", [&] {
        const Values values = Numbers(kDnscacheParametersKey, {{"MaxNegativeCacheTtl", 0},
                                                               {"NegativeCacheTime", 0},
                                                               {"NetFailureCacheTime", 0},
                                                               {"NegativeSOACacheTime", 0},
                                                               {"CacheHashTableBucketSize", 1},
                                                               {"CacheHashTableSize", 384},
                                                               {"MaxCacheEntryTtlLimit", 65280},
                                                               {"MaxSOACacheEntryTtlLimit", 301}});
        return RunValues(*this, kSetDNSErrorCaching, values, optimise);
    });
}

bool CNetbriskApp::SetHostResolutionPriority(bool is9x, bool optimise)
{
    return Routine(L"CNetbriskApp::SetHostResolutionPriority", [&] {
        const Values values = Numbers(is9x ? kMstcpServiceProviderKey : kTcpipServiceProviderKey,
                                      {{"LocalPriority", 5}, {"HostsPriority", 6}, {"DnsPriority", 7},
                                       {"NetbtPriority", 8}});
        return RunValues(*this, kSetHostResolutionPriority, values, optimise);
    });
}

// Each interface keeps its own saved data ("MTU:<interface>"); the entry
// "MTU" (or "MaxMTU") also holds the last interface's, as earlier versions
// kept it. An interface without an entry of its own was not changed by this
// library and is left as it is on restore.
bool CNetbriskApp::SetMTUSize(bool is9x, bool optimise)
{
    return Routine(L"CNetbriskApp::SetMTUSize", [&] {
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
