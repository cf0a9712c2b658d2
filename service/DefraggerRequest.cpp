// The hive defragmenter: an analysis, or the compacted hives put in place at
// the next start of Windows.
#include "service/VistaServiceApp.h"
#include "service/LinkWorker.h"
#include "service/ServiceLog.h"

void CVTRVistaServiceApp::StartDefragger()
{
    ServeLinkRequests(m_link, kServiceRequestDefragment, L"CVTRVistaServiceApp::StartDefragger",
                      [&](const SERVICE_SHARED_BLOCK& request, SERVICE_SHARED_BLOCK& live) {
                          return ServeDefragger(request, live);
                      });
}

// Any nonzero byDefragMode compacts the hives and zero only analyses them. The mode is read from
// request, while the figures go into live.
BYTE CVTRVistaServiceApp::ServeDefragger(const SERVICE_SHARED_BLOCK& request, SERVICE_SHARED_BLOCK& live)
{
    // Cleared before the work starts, so a stop asked of an earlier run does not end this one.
    m_defragger.SetStopFlag(0);
    AddServiceLogEntry(request.byDefragMode ? L"Defragmenter request: defragment the hives"
                                            : L"Defragmenter request: analyse the hives");
    BYTE result = request.byDefragMode ? m_defragger.Defrag() : m_defragger.Analyze();
    // On a zero result the three size fields of live keep their earlier contents, so they describe
    // this run only when the result is nonzero.
    if (result) {
        UINT64 before = 1, after = 0, percent = 0;
        m_defragger.GetAnalysisResult(&before, &after, &percent);
        live.ullSizeBefore = before;
        live.ullSizeAfter = after;
        live.ullPercentSaved = percent;
    }
    OutputDebugStringW(L"Set event m_hRCResultEvent");
    return result;
}
