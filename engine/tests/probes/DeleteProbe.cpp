// DeleteProbe folder <path> <0|1> | file <path>: the engine's deletions, for
// the host-side test that puts links in their way.
#include "testsupport/TestSupport.h"
#include "engine/scan/CategoryWorm.h"
#include <cstdio>
#include <cwchar>

namespace {

class CProbeFileWorm : public TCategoryWorm<CProbeFileWorm, CATEGORY_TEMP_FILE> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override { return __DeleteWinFile(m_strKey, m_strValue, m_strData, GetValueType()); }
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    testsupport::TakeXpPathsWhenAsked();
    if (argc == 4 && wcscmp(argv[1], L"folder") == 0) {
        CProbeFileWorm item(L"", L"", L"", 0, 0);
        std::printf("RESULT=%d\n", item.DeleteFolder(argv[2], BYTE(_wtoi(argv[3]))));
        return 0;
    }
    if (argc == 3 && wcscmp(argv[1], L"file") == 0) {
        std::printf("RESULT=%d\n", CProbeFileWorm(argv[2], L"", L"", 0, 0).Quarantine());
        return 0;
    }
    std::printf("usage: DeleteProbe folder <path> <0|1> | file <path>\n");
    return 2;
}
