/*
 * Helpers for status text, label colours and legend layout. The legend's controls must be bound by
 * Bind before Place can measure and move them.
 */
#include "tools/OptimizerWindowParts.h"
#include "classlib/DataExchange.h"
#include "resources/OptimizerIds.h"

void WriteBoostStatus(IRunProgressSink* sink, LPCWSTR text)
{
    if (!sink)
        return;
    // The optimizers' messages open with line breaks that place them in the
    // message box; the one-line status shows the text itself.
    CString shown(text);
    // Only leading breaks go; breaks inside the text stay.
    shown.TrimLeft(L"\r\n");
    sink->ShowRunText(RunLine::Status, shown);
}

HBRUSH SeeThroughBrush(CDC* dc, CWnd* control, std::initializer_list<int> ids)
{
    // A null control counts as id 0 and so normally matches nothing.
    int id = control ? control->GetDlgCtrlID() : 0;
    for (int candidate : ids) {
        if (candidate == id) {
            dc->SetBkMode(TRANSPARENT);
            return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
        }
    }
    return nullptr;
}

CSize WindowSize(CWnd& control)
{
    CRect place;
    control.GetWindowRect(&place);
    return place.Size();
}

void StatusLegend::Bind(CDataExchange* dx)
{
    DDX_Control(dx, IDC_IO_LEGEND_OPTIMIZED, optimized);
    DDX_Control(dx, IDC_IO_LEGEND_NOT_OPTIMIZED, notOptimized);
    DDX_Control(dx, IDC_IO_LEGEND_NOT_SCANNED, notScanned);
    DDX_Control(dx, IDC_IO_PICTURE_OPTIMIZED, pictureOptimized);
    DDX_Control(dx, IDC_IO_PICTURE_NOT_OPTIMIZED, pictureNotOptimized);
    DDX_Control(dx, IDC_IO_PICTURE_NOT_SCANNED, pictureNotScanned);
}

void StatusLegend::Place(CDeferWindowPos& batch, int right, int y, const int (&gaps)[6])
{
    // This order has to match gaps: each text comes before its own picture because the row is laid
    // from the right.
    CStatic* fromRight[6] = {&optimized, &pictureOptimized, &notOptimized,
                             &pictureNotOptimized, &notScanned, &pictureNotScanned};
    int x = right;
    for (int i = 0; i < 6; ++i) {
        // With right 500, gap 10 and a text 60 wide, x is 430; a gap of 5 and a 20-wide picture
        // then give 405.
        x -= gaps[i] + WindowSize(*fromRight[i]).cx;
        batch.Move(fromRight[i], nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
