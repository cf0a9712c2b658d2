// CProgressCtrlX: a progress bar window that paints itself through the
// drawing core CProgress: a gradient over the done part and a text across
// the bar. It answers the progress-bar messages itself, so it is driven like
// an ordinary progress bar; its style bits are its window's style bits.
#pragma once
#include "classlib/CommonControls.h"
#include "controls/Progress.h"

class CProgressCtrlX : public CProgressCtrl, public CProgress {
    DECLARE_DYNAMIC(CProgressCtrlX)
    DECLARE_MESSAGE_MAP()
public:
    using CProgress::GetPos;
    using CProgress::GetRange;
    using CProgress::OffsetPos;
    using CProgress::SetBkColor;
    using CProgress::SetPos;
    using CProgress::SetRange;
    using CProgress::SetStep;
    using CProgress::StepIt;

protected:
    DWORD GetBarStyle() const override;
    void ModifyBarStyle(DWORD remove, DWORD add) override;
    void Redraw() override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnSetRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetRange32(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeltaPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetStep(WPARAM wParam, LPARAM lParam);
    LRESULT OnStepIt(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetBarColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetBkColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);

private:
    // The range as PBM_SETRANGE answers it: lower bound low, upper high.
    LRESULT PackedRange() const;
};
