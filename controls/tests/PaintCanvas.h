// A memory DC drawing into a DIB section of its own, for reading painted
// pixels back exactly.
#pragma once
#include "classlib/Afx.h"
#include <vector>

namespace paintingtests {

class PaintCanvas {
public:
    // A width x height canvas of bitsPerPixel (4: the 16 VGA colours), filled with fill.
    PaintCanvas(int width, int height, WORD bitsPerPixel = 32, COLORREF fill = RGB(255, 255, 255))
    {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[16];
        } info{};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = width;
        info.header.biHeight = -height;
        info.header.biPlanes = 1;
        info.header.biBitCount = bitsPerPixel;
        info.header.biCompression = BI_RGB;
        if (bitsPerPixel == 4) {
            static const COLORREF vga[16] = {
                RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
                RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
                RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
            info.header.biClrUsed = 16;
            for (int i = 0; i < 16; ++i)
                info.colors[i] = {GetBValue(vga[i]), GetGValue(vga[i]), GetRValue(vga[i]), 0};
        }
        void* bits = nullptr;
        bitmap.Attach(::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0));
        dc.CreateCompatibleDC(nullptr);
        original = ::SelectObject(dc, bitmap);
        dc.FillSolidRect(0, 0, width, height, fill);
    }
    ~PaintCanvas() { ::SelectObject(dc, original); }

    // The colours of row y from x = 0 to width - 1.
    std::vector<COLORREF> Row(int y, int width) const
    {
        std::vector<COLORREF> row;
        for (int x = 0; x < width; ++x)
            row.push_back(dc.GetPixel(x, y));
        return row;
    }

    CDC dc;
    CBitmap bitmap;

private:
    HGDIOBJ original = nullptr;
};

} // namespace paintingtests
