// What the optimizer windows share besides their controls: the boost run's
// status text, the see-through colours of their labels, sizes and the row of
// the status legend.
#pragma once
#include "classlib/Afx.h"
#include "foundation/state/RunProgressSink.h"
#include <initializer_list>

// Reports text, without its leading line breaks, as the status line of sink
// (null: nowhere). On the step's thread.
void WriteBoostStatus(IRunProgressSink* sink, LPCWSTR text);

// For the labels that show the window's background: a transparent text
// background and the hollow brush when the control's id is one of ids, else null.
HBRUSH SeeThroughBrush(CDC* dc, CWnd* control, std::initializer_list<int> ids);

CSize WindowSize(CWnd& control);

// The legend of the status pictures: the three pictures (1040 not scanned,
// 1041 not optimized, 1042 optimized) and their texts (1043, 1044, 1045).
struct StatusLegend {
    CStatic notScanned, notOptimized, optimized;
    CStatic pictureNotScanned, pictureNotOptimized, pictureOptimized;

    void Bind(CDataExchange* dx);
    // One row at top y, laid from right towards the left: gaps[0] before
    // "Optimized", gaps[1] before its tick, gaps[2] before "Not Optimized",
    // gaps[3] before its cross, gaps[4] before "Not Scanned", gaps[5] before
    // its triangle.
    void Place(CDeferWindowPos& batch, int right, int y, const int (&gaps)[6]);
};
