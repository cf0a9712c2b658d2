// The dialog of a gallery page: its template from the page's resource script,
// its title the page's title, its background the suite's dialog skin with the
// inner panel (controls go inside (16, 42) to (width - 19, height - 18)), and
// the page's controls placed in pixels by the page (so pictures are the same
// at every dialog font).
#pragma once
#include "classlib/Afx.h"
#include "controls/tests/gallery/GalleryLook.h"
#include "suite/controls/LoomwatchDlgBitmaps.h"

namespace suite::gallery {

// Where a control goes, in client pixels (the 2013 gallery's placement).
using ::gallery::Placement;

class CGalleryPageDialog : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    CGalleryPageDialog(UINT templateId, const wchar_t* pageName, CSize clientSize);

protected:
    BOOL OnInitDialog() override;
    // The page's own set-up, after the client area has its size.
    virtual void SetUpPage() {}
    // The background: the suite's dialog skin and its white inner panel.
    virtual void PaintBackground(CDC* dc);
    // Moves each control to its place (and gives it font, if any).
    void PlaceControls(const Placement* places, size_t count, CFont* font = nullptr)
    {
        ::gallery::PlaceControls(*this, places, count, font);
    }

    BOOL OnEraseBkgnd(CDC* dc);

    const wchar_t* m_pageName;
    CSize m_clientSize;
    suite::CLoomwatchDlgBitmaps m_painter{this, 0, 0, 0, 0, 0};
};

}  // namespace suite::gallery
