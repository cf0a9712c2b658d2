// The clipboard's size: the bytes of the data of its formats.
#include "engine/categories/traces/SystemTraceLists.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"

void CClipboardWormList::Scan()
{
    EngineGuarded({L"CClipboardWormList ::Scan"}, [&] { DoClipBoardScan(); });
}

void CClipboardWormList::DoClipBoardScan()
{
    EngineGuarded({L"CClipboardWormList::DoClipBoardScan()"}, [&] {
        CloseClipboard();
        if (CountClipboardFormats() == 0)
            return;
        // Vista and later give the bitmap format as a GDI handle, which has
        // no global memory size; its device-independent forms are measured.
        const bool passOverBitmap = CCPUInfo().IsVistaNormalBoot();
        if (!OpenClipboard(s_hOwnerWindow))
            return;
        double total = 0;
        {
            struct Closer {
                ~Closer() { CloseClipboard(); }
            } closer;
            for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
                if (passOverBitmap && format == CF_BITMAP)
                    continue;
                HANDLE data = GetClipboardData(format);
                if (!data || GlobalFlags(data) == GMEM_INVALID_HANDLE)
                    break;
                const SIZE_T size = GlobalSize(data);
                if (size == 0)
                    break;
                total += double(size);
            }
        }
        if (total == 0)
            return;
        CString key;
        key.Format(L"%.2f KB space is consumed by Clipboard.", total / 1024);
        _ReportWalked(key, L"", L"", 0);
    });
}
