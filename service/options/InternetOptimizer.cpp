// The service's network settings requests.
#include "service/options/InternetOptimizer.h"
#include "service/options/OptionsRefusal.h"
#include "foundation/logs/Guard.h"
#include <atomic>

namespace {

// Kept per process, not per object, so a new CInternetOptimizer does not schedule the files again.
std::atomic<bool> g_indexDatCleared{false};

// Looks at the first nine flags only; the tenth asks for index.dat and is no setting.
bool AnySettingChosen(const BYTE (&flags)[CInternetOptimizer::kFlagCount])
{
    for (int i = 0; i < 9; ++i)
        if (flags[i])
            return true;
    return false;
}

} // namespace

// m_library is declared before m_setAllProperties and so is built first; the export lookup depends
// on that order.
CInternetOptimizer::CInternetOptimizer()
    : m_library(L"Netbriskx64.dll"), m_setAllProperties(m_library.Export<SetAllPropertiesFn>("SetAllProperties"))
{
}

bool CInternetOptimizer::SetAll(const BYTE (&flags)[kFlagCount], BYTE mode)
{
    return m_setAllProperties(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6], flags[7],
                              flags[8], mode) == kNetbriskChanged;
}

BYTE CInternetOptimizer::Optimize(const BYTE (&flags)[kFlagCount])
{
    return Guarded({L"CInternetOptimizer::Optimize"}, BYTE(0), [&]() -> BYTE {
        if (!m_setAllProperties) {
            LogOptionsRefusal(L"options request (code 4, optimize network settings)", L"Netbriskx64.dll or its export is missing");
            return 0;
        }
        const bool settings = AnySettingChosen(flags);
        const bool indexDat = flags[9] && !g_indexDatCleared;
        if (!settings && !indexDat)
            return 0;
        // Without a chosen setting this step counts as done. With only flags[9] set, done starts
        // as true and the answer rests on ClearIndexDatFile alone.
        bool done = !settings || SetAll(flags, 1);
        if (indexDat) {
            auto clear = m_library.Export<ClearIndexDatFileFn>("ClearIndexDatFile");
            bool cleared = clear && clear() == kIndexDatScheduled;
            // Set once the export was called, even when it did not answer kIndexDatScheduled. A
            // missing export leaves it false, so a later request tries again.
            if (clear)
                g_indexDatCleared = true;
            done = done && cleared;
        }
        return done ? 1 : 0;
    });
}

BYTE CInternetOptimizer::Rollback(const BYTE (&flags)[kFlagCount])
{
    return Guarded({L"CInternetOptimizer::Rollback"}, BYTE(0), [&]() -> BYTE {
        if (!m_setAllProperties) {
            LogOptionsRefusal(L"options request (code 5, restore network settings)", L"Netbriskx64.dll or its export is missing");
            return 0;
        }
        // With no setting chosen the library is not called and the answer is 0.
        return AnySettingChosen(flags) && SetAll(flags, 0) ? 1 : 0;
    });
}
