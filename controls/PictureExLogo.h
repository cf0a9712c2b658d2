// CPictureExLogo: a static control that shows a picture from the program's
// resources, a file or memory. A GIF of several frames is split into one
// picture per frame and animated on a thread of the control's own; every
// other picture (and every frame) is decoded by the system's picture loader.
//
//   m_picture.Load(MAKEINTRESOURCEW(IDR_SCANNING), L"GIF");
//   m_picture.Draw();
//   ...
//   m_picture.Stop();
//   m_picture.UnLoad();
#pragma once
#include "classlib/Controls.h"
#include "classlib/Sync.h"
#include "classlib/Thread.h"
#include "foundation/handles/KernelHandle.h"
#include <ocidl.h>
#include <atomic>
#include <mutex>
#include <vector>

class CPictureExLogo : public CStatic {
    DECLARE_DYNAMIC(CPictureExLogo)
public:
    // One frame of an animated GIF.
    struct TFrame {
        IPicture* m_pPicture = nullptr;
        CSize m_frameSize;
        CSize m_frameOffset;
        UINT m_nDelay = 0;       // hundredths of a second; 0 without a graphic control extension
        UINT m_nDisposal = 0;    // the disposal method; 0 without a graphic control extension
    };

    CPictureExLogo();
    ~CPictureExLogo() override;

    // Every Load first unloads what the last one made; a failed one leaves
    // the control unloaded. The control's window must exist: it takes the
    // picture's size.
    // A resource of the program's own module (a name or MAKEINTRESOURCEW number).
    BOOL Load(LPCWSTR resourceName, LPCWSTR resourceType);
    // size bytes of a global memory block (the caller keeps the block).
    BOOL Load(HGLOBAL block, DWORD size);
    BOOL Load(LPCWSTR fileName);
    // A GIF resource of the program's own module, sized and placed at once
    // but decoded by the first Draw: a picture that is never shown costs no
    // decoding. Until then the control shows nothing and holds no frames.
    // FALSE when the resource is missing or no GIF.
    BOOL LoadWhenShown(UINT resourceId, LPCWSTR resourceType);

    // Shows the still picture, or starts the animation (while it plays: nothing
    // more). FALSE before a successful Load.
    BOOL Draw();
    // Ends the animation; the frame being shown stays.
    void Stop();
    // Stops and frees everything the last Load made.
    void UnLoad();

    int GetFrameCount() const;
    // After a Load: the background colour, and the whole surface filled with it.
    void SetBkColor(COLORREF color);
    // The part of the picture shown at the window's top left; empty: all of it.
    void SetPaintRect(const RECT* rect);
    void GetPaintRect(RECT* rect) const;

    // What the control holds: the picture's size, a frame (null past the
    // last), and whether the animation thread runs.
    CSize GetSize() const { return m_PictureSize; }
    const TFrame* GetFrame(int index) const;
    BOOL IsPlaying() const { return m_bIsPlaying; }
    // How long the animation shows a frame: its delay, with delays of 0 to 4
    // hundredths (and none) shown for 100 ms.
    static DWORD ShowTimeMs(const TFrame& frame) { return frame.m_nDelay > 4 ? frame.m_nDelay * 10u : 100u; }

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    void OnDestroy();

private:
    // The kinds of block that follow one another after the global colour table.
    enum GIFBlockTypes {
        BLOCK_UNKNOWN,
        BLOCK_APPEXT,
        BLOCK_COMMEXT,
        BLOCK_CONTROLEXT,
        BLOCK_PLAINTEXT,
        BLOCK_IMAGE,
        BLOCK_TRAILER
    };
    struct TGIFControlExt;
    struct TGIFLSDescriptor;
    struct TGIFImageDescriptor;
    // One stand-alone GIF of a single graphic block, and what it shows.
    struct TGraphicBlock;

    BOOL LoadFromData(HGLOBAL block, DWORD size);
    BOOL DecodeResource(UINT resourceId, LPCWSTR resourceType);
    BOOL LoadFrames();
    BOOL PrepareDC(int width, int height);
    void FreeSurfaces();
    static BOOL LoadPicture(HGLOBAL block, DWORD size, BOOL freeBlock, IPicture** picture);
    static BOOL RenderPicture(IPicture* picture, CDC* dc, int x, int y, int cx, int cy);

    // The parser over the locked data.
    void ResetDataPointer();
    GIFBlockTypes GetNextBlock() const;
    int GetNextBlockLen() const;
    int GetSubBlocksLen(UINT offset) const;
    BOOL SkipNextBlock();
    BOOL SkipNextGraphicBlock();
    BOOL GetNextGraphicBlock(TGraphicBlock* result);

    // The animation.
    static UINT _ThreadAnimation(LPVOID param);
    void ThreadAnimation();
    void ShowFrame(const TFrame& frame);
    void DisposeFrame(const TFrame& frame);
    void SaveArea(const TFrame& frame);
    void FreeSavedArea();
    BOOL IsThreadRunning() const;

    CRect m_PaintRect;
    CSize m_PictureSize;
    COLORREF m_clrBackground = RGB(255, 255, 255);
    size_t m_nCurrFrame = 0;
    UINT m_nDataSize = 0;
    UINT m_nCurrOffset = 0;
    UINT m_nGlobalCTSize = 0;
    BOOL m_bIsGIF = FALSE;
    std::atomic<BOOL> m_bIsPlaying{FALSE};
    std::atomic<BOOL> m_bExitThread{FALSE};
    BOOL m_bIsInitialized = FALSE;

    CDC m_MemDC;                         // the drawing surface
    CBitmap m_Bitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
    CDC m_SavedDC;                       // the area under a frame of disposal method 3
    CBitmap m_SavedBitmap;
    HGDIOBJ m_hSavedOldBitmap = nullptr;

    KernelHandle m_thread;   // the animation thread
    CEvent m_evExit{FALSE, TRUE};
    std::mutex m_csSurface;              // drawing into the surfaces against copying them

    IPicture* m_pPicture = nullptr;      // the still picture
    const BYTE* m_pRawData = nullptr;
    std::vector<TFrame> m_arrFrames;
    UINT m_nPendingResource = 0;         // LoadWhenShown's resource, until the first Draw decodes it
    CString m_strPendingType;
};
