/*
 * Draws and runs a vertical navigation bar: folder buttons stacked at the bottom, the selected
 * folder's items and command rows above them, a title band on top. Callers add a folder, then its
 * items, then their sub-items, as each call appends to the last entry made. Painting is also the
 * layout: it stores the rectangles that hit testing, hover redraws and clicks read later. The
 * owner window is asked for a row's state, and a click sends the row's command. The bar's width is
 * kept in the profile.
 */
#include "suite/controls/Outlook2Ctrl.h"
#include "classlib/Exception.h"
#include "classlib/WinApp.h"
#include "suite/controls/OMemDC.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteUiContext.h"
#include <string>

namespace suite {

namespace {

constexpr LPCWSTR kProfileSection = L"Settings";
constexpr LPCWSTR kProfileWidth = L"OutbarSize";
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
constexpr int kSplitterWidth = 5;
constexpr int kBandStep = 3;
constexpr int kBandHeight = 36;
constexpr int kSlideSteps = 8;
constexpr DWORD kSlideDelayMs = 30;

LOGFONTW DefaultGuiLogFont()
{
    LOGFONTW font = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    return font;
}

// A height given in pixels at 96 DPI, at the screen's DPI: beside the GUI
// font (which the system scales) the navigation's fonts keep their sizes.
LONG ScaledHeight(LONG height96)
{
    // Without a screen DC or a usable resolution 96 DPI is assumed, which leaves the height
    // unchanged. At 144 DPI a height of 14 becomes 14 * 144 / 96 = 21. The result stays positive,
    // which GDI reads as the cell height.
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return ::MulDiv(height96, dpi > 0 ? dpi : 96, 96);
}

// Frees the old handle first, so the same CFont can be built again. The LOGFONTW comes by value,
// and callers go on changing their own copy for the next font.
void MakeFont(CFont& font, LOGFONTW logFont)
{
    font.DeleteObject();
    font.CreateFontIndirect(&logFont);
}

COLORREF ButtonFace() { return ::GetSysColor(COLOR_BTNFACE); }

}  // namespace

// The sub-item owns its icon: DrawSubItem stores an unshared one here, which has to be destroyed
// with it.
COL2SubItem::~COL2SubItem()
{
    if (icon)
        ::DestroyIcon(icon);
}

void COL2CCmdUI::Enable(BOOL) { m_nState |= kEnabled; }

// Flags are only added. A zero leaves the state as it was, so an answer builds on the state the
// query started with.
void COL2CCmdUI::SetCheck(int check)
{
    if (check)
        m_nState |= kChecked;
}

void COL2CCmdUI::SetRadio(BOOL on)
{
    if (on)
        m_nState |= kRadio;
}

// Writes through to the sub-item being queried, so the new name outlives the query and is what
// later drawing shows.
void COL2CCmdUI::SetText(LPCWSTR text) { m_pSubItem->name = text; }

// Finds the row by position, so the table's order has to follow the module types 0 to 5. Any other
// value gets the pair 130 and 132; the constructor passes -1 to ask for just that.
NavFolderBitmaps NavFolderBitmapsFor(int moduleType)
{
    static const NavFolderBitmaps kByModule[] = {
        {9352, 9351},  // registry cleaner
        {9338, 9355},  // privacy guard
        {9340, 9339},  // RAM and internet optimizer
        {9540, 9541},  // virtual keyboard
        {9546, 9545},  // scheduler
        {9549, 9548},  // blocked computers
    };
    if (moduleType >= 0 && moduleType < (int)std::size(kByModule))
        return kByModule[moduleType];
    return {130, 132};
}

IMPLEMENT_DYNAMIC(COutlook2Ctrl, CWnd)

BEGIN_MESSAGE_MAP(COutlook2Ctrl, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

COutlook2Ctrl::COutlook2Ctrl()
{
    SuiteGuarded({L"COutlook2Ctrl::COutlook2Ctrl"}, [&] {
        // Without a profile path the width keeps its initial value; with one, a missing entry
        // gives kDefaultWidth.
        const std::wstring& profile = UiContext().applicationProfile;
        if (!profile.empty())
            SetWidth((int)::GetPrivateProfileIntW(kProfileSection, kProfileWidth, kDefaultWidth, profile.c_str()));
        m_hHandCursor = ::LoadCursorW(nullptr, IDC_HAND);
        SetDefaultColors();
        // One LOGFONTW is altered step by step, and each MakeFont takes the settings reached so
        // far. Moving a line therefore changes which fonts it affects.
        LOGFONTW font = DefaultGuiLogFont();
        MakeFont(m_subItemFont, font);
        MakeFont(m_hoverFont, font);
        font.lfWeight = 600;
        MakeFont(m_folderFont, font);
        font = DefaultGuiLogFont();
        ::lstrcpynW(font.lfFaceName, L"Verdana", LF_FACESIZE);
        font.lfWeight = FW_BOLD;
        font.lfHeight = ScaledHeight(14);
        font.lfUnderline = FALSE;
        MakeFont(m_captionFont, font);
        font = DefaultGuiLogFont();
        font.lfUnderline = TRUE;
        font.lfWeight = 610;
        font.lfHeight = ScaledHeight(12);
        MakeFont(m_selectedSubItemFont, font);
        HINSTANCE resources = UiContext().resourceLibrary;
        // These default pictures serve until DrawFolders loads the pair for the current module
        // type.
        NavFolderBitmaps other = NavFolderBitmapsFor(-1);
        m_normalBitmap.Attach(::LoadBitmapW(resources, MAKEINTRESOURCEW(other.normal)));
        m_selectedBitmap.Attach(::LoadBitmapW(resources, MAKEINTRESOURCEW(other.selected)));
    });
}

COutlook2Ctrl::~COutlook2Ctrl()
{
    SuiteGuarded({L"COutlook2Ctrl::~COutlook2Ctrl"}, [&] {
        // The folders own their items and sub-items, so this frees the whole tree with the icons
        // in it.
        m_folders.clear();
        const std::wstring& profile = UiContext().applicationProfile;
        if (!profile.empty())
            ::WritePrivateProfileStringW(kProfileSection, kProfileWidth, std::to_wstring(m_nWidth).c_str(),
                                         profile.c_str());
    });
}

BOOL COutlook2Ctrl::Create(CWnd* parent)
{
    return SuiteGuarded({L"COutlook2Ctrl::Create"}, FALSE, [&] {
        m_hOwner = parent ? parent->GetSafeHwnd() : nullptr;
        return CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, kControlId);
    });
}

int COutlook2Ctrl::OnCreate(LPCREATESTRUCTW cs)
{
    return CWnd::OnCreate(cs);
}

// Prefers the window noted in Create, even if the bar has been given another parent since; with
// none noted it asks for the present parent.
CWnd* COutlook2Ctrl::GetBarOwner() const
{
    return m_hOwner ? CWnd::FromHandle(m_hOwner) : GetParent();
}

// Returns the new folder's index. The title takes the name only while it is still empty; after
// that SetSelFolder changes it.
int COutlook2Ctrl::AddFolder(LPCWSTR name)
{
    auto folder = std::make_unique<COL2Folder>();
    folder->name = name;
    m_folders.push_back(std::move(folder));
    if (m_strCaption.IsEmpty())
        m_strCaption = name;
    return (int)m_folders.size() - 1;
}

// Appends to the folder added last and throws if there is none. An empty name makes the item a
// thin separator when drawn. The index returned counts within that folder.
int COutlook2Ctrl::AddFolderItem(LPCWSTR name)
{
    if (m_folders.empty())
        AfxThrowInvalidArgException();
    auto item = std::make_unique<COL2Item>();
    item->name = name;
    auto& items = m_folders.back()->items;
    items.push_back(std::move(item));
    return (int)items.size() - 1;
}

// Needs a folder with at least one item and appends to the last item of the last folder. The third
// sub-item of that item returns 2, whatever the other items hold.
int COutlook2Ctrl::AddSubItem(LPCWSTR name, UINT commandId)
{
    if (m_folders.empty() || m_folders.back()->items.empty())
        AfxThrowInvalidArgException();
    auto subItem = std::make_unique<COL2SubItem>();
    subItem->name = name;
    subItem->commandId = commandId;
    auto& subItems = m_folders.back()->items.back()->subItems;
    subItems.push_back(std::move(subItem));
    return (int)subItems.size() - 1;
}

// An index outside a filled list throws, and so does a bad folder index. An empty item or sub-item
// list gives null instead, without a look at the indexes that would go into it, so callers must be
// ready for both.
COL2SubItem* COutlook2Ctrl::GetSubItem(int folder, int item, int subItem) const
{
    if (folder < 0 || folder >= (int)m_folders.size())
        AfxThrowInvalidArgException();
    const auto& items = m_folders[folder]->items;
    if (items.empty())
        return nullptr;
    if (item < 0 || item >= (int)items.size())
        AfxThrowInvalidArgException();
    const auto& subItems = items[item]->subItems;
    if (subItems.empty())
        return nullptr;
    if (subItem < 0 || subItem >= (int)subItems.size())
        AfxThrowInvalidArgException();
    return subItems[subItem].get();
}

// Tests the rectangles of the last layout; an empty one contains no point, so undrawn elements
// cannot be hit. The indexes are written during the search: a folder hit makes only folder
// meaningful, an item hit folder and item, and kHitNothing none of them.
int COutlook2Ctrl::HitTest(CPoint point, int& folder, int& item, int& subItem) const
{
    for (int f = 0; f < (int)m_folders.size(); ++f) {
        const COL2Folder& current = *m_folders[f];
        folder = f;
        if (current.rect.PtInRect(point))
            return kHitFolder;
        for (int i = 0; i < (int)current.items.size(); ++i) {
            const COL2Item& currentItem = *current.items[i];
            item = i;
            if (currentItem.rect.PtInRect(point))
                return kHitItem;
            for (int s = 0; s < (int)currentItem.subItems.size(); ++s) {
                subItem = s;
                if (currentItem.subItems[s]->rect.PtInRect(point))
                    return kHitSubItem;
            }
        }
    }
    return kHitNothing;
}

// Ignores an index out of range. The hovered row belongs to the old folder, so it is forgotten
// before the new one is drawn. The selected item and sub-item indexes are left alone and have to
// suit the new folder, because DrawSubItem looks them up.
void COutlook2Ctrl::SetSelFolder(int folder)
{
    SuiteGuarded({L"COutlook2Ctrl::SetSelFolder"}, [&] {
        if (folder < 0 || folder >= (int)m_folders.size())
            return;
        m_nSelFolder = folder;
        m_pHoverSubItem = nullptr;
        m_strCaption = m_folders[folder]->name;
        // A bar of 4 pixels or less is painted as a plain strip, so there is nothing to slide in.
        if (m_nWidth > 4 && IsWindow())
            PlaySlideIn();
        if (IsWindow())
            Invalidate(TRUE);
    });
}

// Only the width is the bar's own; 32767, the largest signed 16-bit value, stands for as much
// height as there is.
CSize COutlook2Ctrl::CalcFixedLayout(BOOL, BOOL) const
{
    return CSize(m_nWidth, 32767);
}

void COutlook2Ctrl::SetDefaultColors()
{
    m_crTitleBack = RGB(150, 150, 150);
    m_crTitleText = RGB(255, 255, 255);
    m_crSubItemText = RGB(0, 0, 0);
    m_crSlideBack = RGB(250, 250, 250);
}

// FromHandlePermanent yields the C++ object attached to the handle rather than a temporary
// wrapper, on which the dynamic_cast could not succeed. If the owner does not implement
// CNavCommandOwner, the query's starting state comes back. Through SetText the call can also
// rename the sub-item.
UINT COutlook2Ctrl::QueryState(COL2SubItem* subItem)
{
    COL2CCmdUI query(subItem);
    CWnd* owner = GetBarOwner();
    if (auto* answering = dynamic_cast<CNavCommandOwner*>(owner ? CWnd::FromHandlePermanent(*owner) : nullptr))
        answering->OnUpdateNavCommand(query);
    return query.m_nState;
}

void COutlook2Ctrl::OnUpdateCmdUI()
{
    SuiteGuarded({L"COutlook2Ctrl::OnUpdateCmdUI"}, [&] {
        if (m_nSelFolder < 0 || m_nSelFolder >= (int)m_folders.size())
            return;
        for (auto& item : m_folders[m_nSelFolder]->items)
            for (auto& subItem : item->subItems) {
                // The new state is only compared here; DrawSubItem stores it when the invalidated
                // row is painted. A row with an empty rectangle is not on screen and needs no
                // repaint.
                UINT state = QueryState(subItem.get());
                if (state != subItem->state && !subItem->rect.IsRectEmpty())
                    InvalidateRect(&subItem->rect, TRUE);
            }
    });
}

// Goes to the main window, or to the bar's owner if there is no main window with a handle. A high
// word of 0 and the bar's handle in lParam give it the form of a button click. SendMessageW
// returns only when the handler is done.
void COutlook2Ctrl::SendCommand(COL2SubItem* subItem)
{
    CWnd* target = AfxGetMainWnd();
    if (!target || !target->GetSafeHwnd())
        target = GetBarOwner();
    if (target)
        ::SendMessageW(*target, WM_COMMAND, MAKEWPARAM(subItem->commandId, 0), (LPARAM)m_hWnd);
}

// Does nothing for a folder without items or whose first item has no sub-items. The item area is
// repainted afterwards, so its rows pick up the state the command left.
void COutlook2Ctrl::SendFirstCommand(int folder)
{
    if (COL2SubItem* first = GetSubItem(folder, 0, 0)) {
        SendCommand(first);
        InvalidateRect(&m_rcItems, FALSE);
    }
}

void COutlook2Ctrl::EmptyHitAreas()
{
    for (auto& folder : m_folders) {
        folder->rect.SetRectEmpty();
        for (auto& item : folder->items) {
            item->rect.SetRectEmpty();
            for (auto& subItem : item->subItems)
                subItem->rect.SetRectEmpty();
        }
    }
}

// The old bitmaps are freed before the new handles are attached. As DrawFolders calls this each
// time, a change of module type shows at the next paint.
void COutlook2Ctrl::LoadFolderBitmaps()
{
    HINSTANCE resources = UiContext().resourceLibrary;
    NavFolderBitmaps ids = NavFolderBitmapsFor(UiContext().moduleType);
    m_normalBitmap.DeleteObject();
    m_selectedBitmap.DeleteObject();
    m_normalBitmap.Attach(::LoadBitmapW(resources, MAKEINTRESOURCEW(ids.normal)));
    m_selectedBitmap.Attach(::LoadBitmapW(resources, MAKEINTRESOURCEW(ids.selected)));
}

// Reads the cursor's present position, so a full repaint can give the element under it the hover
// look without a mouse move.
BOOL COutlook2Ctrl::CursorInside(const CRect& rect) const
{
    POINT cursor;
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    return rect.PtInRect(cursor);
}

// Stacks the buttons upwards from the bottom edge, the last folder lowest, and shortens the
// caller's rect by each button and a one-pixel gap. What remains is the item area. When the next
// button would not fit, the loop ends and folders with lower indexes stay undrawn. Callers check
// beforehand that the first button fits.
void COutlook2Ctrl::DrawFolders(CDC* dc, CRect& rect)
{
    LoadFolderBitmaps();
    for (int f = (int)m_folders.size() - 1; f >= 0; --f) {
        CRect button(rect.left, rect.bottom - kFolderHeight, rect.right, rect.bottom);
        DrawFolder(dc, f, button, f == m_nSelFolder, CursorInside(button));
        m_folders[f]->rect = button;
        rect.bottom -= kFolderHeight + 1;
        if (rect.top >= rect.bottom - kFolderHeight)
            break;
    }
}

void COutlook2Ctrl::DrawShadedItemArea(CDC* dc, const CRect& rect)
{
    // Bands 3 pixels apart, each 36 tall and one grey level darker than the
    // one above, kept inside the frame and above the folder buttons.
    CRect inside(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom);
    int grey = 255;
    // Each band paints over all but the top three rows of the one before. With rect.top at 0 the
    // bands start at 0, 3 and 6 in greys 255, 254 and 253; after grey 0 the shades begin again at
    // 255.
    for (int top = rect.top; top < rect.bottom - kFolderHeight; top += kBandStep) {
        CRect band(inside.left, top, inside.right, top + kBandHeight);
        band.IntersectRect(&band, &inside);
        dc->FillSolidRect(&band, RGB(grey, grey, grey));
        grey = grey == 0 ? 255 : grey - 1;
    }
}

// Lays out the selected folder from the top down and stores the rectangles that HitTest reads.
// Without a valid selection, or with less room than one heading needs, it draws nothing.
void COutlook2Ctrl::DrawItems(CDC* dc, const CRect& rect)
{
    if (m_nSelFolder < 0 || m_nSelFolder >= (int)m_folders.size() || rect.bottom - kItemHeight < rect.top)
        return;
    CFont* oldFont = dc->SelectObject(&m_subItemFont);
    COL2Folder& folder = *m_folders[m_nSelFolder];
    int top = rect.top;
    for (int i = 0; i < (int)folder.items.size(); ++i) {
        COL2Item& item = *folder.items[i];
        if (i > 0)
            top += kItemGap;
        if (!item.name.IsEmpty()) {
            item.rect.SetRect(rect.left + 1, top, rect.right - 1, top + kItemHeight);
            top += kItemHeight;
        } else {
            // An unnamed item becomes a two-pixel line, one pixel below top, and the position
            // moves on by kSeparatorStep instead of a heading's height.
            item.rect.SetRect(rect.left + 1, top + 1, rect.right - 1, top + 3);
            top += kSeparatorStep;
        }
        DrawItem(dc, m_nSelFolder, item.rect, i);
        if (rect.bottom - kSubItemHeight >= top) {
            for (int s = 0; s < (int)item.subItems.size(); ++s) {
                CRect row(rect.left + 1, top, rect.right - 1, top + kSubItemHeight);
                item.subItems[s]->rect = row;
                DrawSubItem(dc, m_nSelFolder, i, s, row, CursorInside(row));
                top += kSubItemHeight;
                // Rows after this point keep the rectangles they had, which OnPaint has emptied,
                // so a row cut off for lack of room cannot be clicked.
                if (top >= rect.bottom - kSubItemHeight)
                    break;
            }
        }
        if (top >= rect.bottom - kItemHeight)
            break;
    }
    dc->SelectObject(oldFont);
}

void COutlook2Ctrl::OnPaint()
{
    SuiteGuarded({L"COutlook2Ctrl::OnPaint"}, [&] {
        // Emptying the rectangles first means that only what this paint draws can be hit. The
        // narrow bar, which returns early below, is left with no hit areas at all.
        EmptyHitAreas();
        CPaintDC paint(this);
        CRect rect;
        GetClientRect(&rect);
        if (m_nWidth <= 4) {
            paint.FillSolidRect(&rect, ButtonFace());
            return;
        }
        {
            // The inner block ends this buffer, and so puts the picture on the window, before the
            // first command further down is sent.
            COMemDC dc(&paint);
            // The title band with the selected folder's name.
            CRect band(rect.left, rect.top, rect.right, rect.top + kTitleHeight);
            dc.FillSolidRect(&band, ButtonFace());
            CRect title(band.left, band.top + 1, band.right, band.bottom - 2);
            dc.FillSolidRect(&title, m_crTitleBack);
            CFont* oldFont = dc.SelectObject(&m_captionFont);
            dc.SetTextColor(m_crTitleText);
            dc.SetBkMode(TRANSPARENT);
            CRect text(title.left + 8, title.top, title.right - kRightStrip, title.bottom);
            dc.DrawText(m_strCaption, &text, kTextFormat);
            dc.SelectObject(oldFont);
            CRect strip(rect.right - kRightStrip, band.top + 1, rect.right, rect.bottom);
            dc.FillSolidRect(&strip, ButtonFace());
            rect.top += kTitleHeight;
            rect.right -= kRightStrip;
            // DrawFolders shortens rect, but the border has to enclose items and buttons together,
            // so the full area is kept here.
            CRect framed = rect;

            if (rect.bottom - kFolderHeight >= rect.top)
                DrawFolders(&dc, rect);
            dc.Draw3dRect(&framed, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
            // The part the folder buttons left over; clicks and commands invalidate just this
            // area.
            m_rcItems = rect;
            DrawShadedItemArea(&dc, rect);
            DrawItems(&dc, rect);
        }
        // The first paint opens the module's first page.
        if (m_nSelFolder == 0 && !m_bAutoOpened && !m_folders.empty()) {
            // Set before the command goes out: its handler runs inside SendMessageW, and
            // SetSelFolder invalidates the bar again, so a further paint would otherwise open the
            // page a second time.
            m_bAutoOpened = true;
            SendFirstCommand(0);
            SetSelFolder(0);
        }
    });
}

BOOL COutlook2Ctrl::OnEraseBkgnd(CDC*)
{
    return (BOOL)Default();
}

void COutlook2Ctrl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The splitter lies along the right edge: at a width of 200 it covers x from 195 to 199.
    m_rcSplitter.SetRect(cx - kSplitterWidth, 0, cx, cy);
}

// Draws the new folder into a bitmap with the layout methods OnPaint uses, then copies it in
// growing slices so that it seems to rise from below. With an empty client area or no bitmap it
// returns at once, and the Invalidate in SetSelFolder still shows the folder.
void COutlook2Ctrl::PlaySlideIn()
{
    CClientDC client(this);
    CRect clientRect;
    GetClientRect(&clientRect);
    if (clientRect.IsRectEmpty())
        return;
    CDC memory;
    CBitmap picture;
    if (!memory.CreateCompatibleDC(&client) ||
        !picture.CreateCompatibleBitmap(&client, clientRect.Width(), clientRect.Height()))
        return;
    CBitmap* oldBitmap = memory.SelectObject(&picture);
    CRect rect = clientRect;
    rect.DeflateRect(1, 1);
    if (rect.bottom - kFolderHeight >= rect.top)
        DrawFolders(&memory, rect);
    memory.Draw3dRect(&clientRect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    m_rcItems = rect;
    memory.FillSolidRect(&rect, m_crSlideBack);
    DrawItems(&memory, rect);
    const int bottom = rect.bottom;
    const int step = bottom / kSlideSteps;
    // With bottom at 400 the step is 50: slices 10 high at y = 390, 60 at 340 and so on to 360 at
    // 40, eight in all. Each starts from the picture's top. The pauses hold up the UI thread for
    // about 240 ms. A bottom of 10 or less gives no slice.
    for (int y = bottom - 10, height = 10; y > 0 && step > 0; y -= step, height += step) {
        client.BitBlt(0, y, rect.Width(), height, &memory, 0, 0, SRCCOPY);
        ::Sleep(kSlideDelayMs);
    }
    // The bitmap has to leave the DC before it is destroyed, and picture, declared after memory,
    // is destroyed first.
    memory.SelectObject(oldBitmap);
    // The layout above has no title band, so the rectangles it stored do not match the normal view
    // until this repaint sets them anew.
    Invalidate(TRUE);
}

// Selected and hovered buttons share one picture and differ in text colour; the selected one also
// gets a line along its lower edge. If the picture did not load, the text is still drawn.
void COutlook2Ctrl::DrawFolder(CDC* dc, int folder, CRect rect, BOOL selected, BOOL hover)
{
    SuiteGuarded({L"COutlook2Ctrl::DrawFolder"}, [&] {
        dc->SetBkMode(TRANSPARENT);
        CFont* oldFont = dc->SelectObject(&m_folderFont);
        CBitmap* picture = &m_normalBitmap;
        if (selected) {
            dc->SetTextColor(kSelectedText);
            picture = &m_selectedBitmap;
        } else if (hover) {
            dc->SetTextColor(RGB(0x32, 0x32, 0x32));
            picture = &m_selectedBitmap;
        } else {
            dc->SetTextColor(RGB(0x57, 0x57, 0x57));
        }
        if (picture->GetSafeHandle()) {
            CDC source;
            source.CreateCompatibleDC(dc);
            CBitmap* old = source.SelectObject(picture);
            dc->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &source, 0, 0, SRCCOPY);
            // GDI allows a bitmap in only one DC at a time, so the shared picture is taken out for
            // the next button to use.
            source.SelectObject(old);
        }
        if (selected)
            dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, kSelectedText);
        CString text;
        text.Format(L"   %s", (LPCWSTR)m_folders.at(folder)->name);
        CRect textRect(rect.left + 24, rect.top, rect.right, rect.bottom);
        dc->DrawText(text, &textRect, kTextFormat);
        dc->SelectObject(oldFont);
    });
}

void COutlook2Ctrl::DrawItem(CDC* dc, int folder, CRect rect, int item)
{
    SuiteGuarded({L"COutlook2Ctrl::DrawItem"}, [&] {
        const COL2Item& current = *m_folders.at(folder)->items.at(item);
        // Gradient corners take 16-bit colour channels, hence the shift: 243 becomes 62208.
        TRIVERTEX vertices[2] = {
            {rect.left, rect.top, 243 << 8, 242 << 8, 242 << 8, 0},
            {rect.right, rect.bottom, 221 << 8, 221 << 8, 220 << 8, 0},
        };
        GRADIENT_RECT mesh = {0, 1};
        bool named = !current.name.IsEmpty();
        // Named headings shade from top to bottom, separators from left to right.
        dc->GradientFill(vertices, 2, &mesh, 1, named ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
        if (named) {
            dc->SetTextColor(RGB(0, 0, 0));
            CRect text(rect.left + 4, rect.top, rect.right, rect.bottom);
            dc->DrawText(current.name, &text, kTextFormat);
        }
    });
}

// Without hover the row is drawn in whatever font the DC holds, so DrawItems and RedrawSubItem
// select m_subItemFont before calling.
void COutlook2Ctrl::DrawSubItem(CDC* dc, int folder, int item, int subItem, CRect rect, BOOL hover)
{
    SuiteGuarded({L"COutlook2Ctrl::DrawSubItem"}, [&] {
        COL2SubItem& current = *m_folders.at(folder)->items.at(item)->subItems.at(subItem);
        dc->SetTextColor(m_crSubItemText);
        dc->SetBkMode(TRANSPARENT);
        CFont* oldFont = hover ? dc->SelectObject(&m_hoverFont) : nullptr;
        if (current.commandId) {
            // The stored answer is what OnUpdateCmdUI compares with later. The query may also
            // rename the row, so it comes before the name is compared and drawn.
            UINT state = QueryState(&current);
            if (state & COL2CCmdUI::kChecked)
                dc->FillSolidRect(&rect, ButtonFace());
            current.state = state;
        }
        // Rows are matched by name, so a second row of the same name takes on the selected look
        // too. Null, from a folder or item without entries, selects no row.
        COL2SubItem* chosen = GetSubItem(m_nSelFolder, m_nSelItem, m_nSelSubItem);
        bool selected = chosen && chosen->name == current.name;
        // The selection may have changed since the last drawing, so the icon is loaded afresh.
        // Loaded without LR_SHARED, the old one belongs to the sub-item and is destroyed first.
        if (current.icon)
            ::DestroyIcon(current.icon);
        current.icon = (HICON)::LoadImageW(UiContext().resourceLibrary,
                                           MAKEINTRESOURCEW(selected ? kIconSelected : kIconNormal),
                                           IMAGE_ICON, 32, 32, 0);
        // The icon spans 8 to 24 pixels from the left; a row 25 pixels wide or less goes without.
        if (current.icon && rect.left + 25 < rect.right)
            dc->DrawIconEx(rect.left + 8, rect.top + 1, current.icon, 16, 16, DI_NORMAL);
        CRect text(rect.left + 28, rect.top, rect.right, rect.bottom);
        if (selected) {
            dc->SetTextColor(kSelectedText);
            CFont* previous = dc->SelectObject(&m_selectedSubItemFont);
            dc->DrawText(current.name, &text, kTextFormat);
            // The previous font may be the hover font, so it goes back first and oldFont after it.
            dc->SelectObject(previous);
        } else {
            dc->DrawText(current.name, &text, kTextFormat);
        }
        if (oldFont)
            dc->SelectObject(oldFont);
    });
}

void COutlook2Ctrl::OnLButtonDown(UINT flags, CPoint point)
{
    SuiteGuarded({L"COutlook2Ctrl::OnLButtonDown"}, [&] {
        if (m_nWidth <= 4)
            return;
        int folder = -1, item = -1, subItem = -1;
        switch (HitTest(point, folder, item, subItem)) {
        case kHitFolder:
            // Reset before SetSelFolder, whose slide already draws the new folder and looks these
            // indexes up; the old values could lie outside its lists.
            m_nSelItem = 0;
            m_nSelSubItem = 0;
            if (folder != m_nSelFolder) {
                SetSelFolder(folder);
                Invalidate(TRUE);
            }
            // Runs for the folder already selected as well, so clicking it again returns to its
            // first command.
            SendFirstCommand(folder);
            break;
        case kHitSubItem: {
            COL2SubItem* clicked = GetSubItem(folder, item, subItem);
            // A checked row does not send its command again, yet it still becomes the selected
            // one.
            if (!(QueryState(clicked) & COL2CCmdUI::kChecked))
                SendCommand(clicked);
            m_nSelItem = item;
            m_nSelSubItem = subItem;
            InvalidateRect(&m_rcItems, FALSE);
            break;
        }
        default:
            break;
        }
    });
    CWnd::OnLButtonDown(flags, point);
}

void COutlook2Ctrl::OnLButtonUp(UINT flags, CPoint point)
{
    CWnd::OnLButtonUp(flags, point);
}

// Draws a hover change straight onto the window, without waiting for a paint. The range test also
// absorbs the -1 that OnMouseMove passes when no folder was hovered.
void COutlook2Ctrl::RedrawFolder(int folder, BOOL hover)
{
    if (folder < 0 || folder >= (int)m_folders.size() || m_folders[folder]->rect.IsRectEmpty())
        return;
    CClientDC dc(this);
    DrawFolder(&dc, folder, m_folders[folder]->rect, folder == m_nSelFolder, hover);
}

// Unlike RedrawFolder this throws on a bad index, through GetSubItem. Rows that are not on screen
// are left out.
void COutlook2Ctrl::RedrawSubItem(int folder, int item, int subItem, BOOL hover)
{
    COL2SubItem* target = GetSubItem(folder, item, subItem);
    if (!target || target->rect.IsRectEmpty())
        return;
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&m_subItemFont);
    DrawSubItem(&dc, folder, item, subItem, target->rect, hover);
    dc.SelectObject(oldFont);
}

// Hovered folder and hovered row are tracked apart, and drawing happens only when one of them
// changes, so moving about within an element costs no redraw.
void COutlook2Ctrl::OnMouseMove(UINT flags, CPoint point)
{
    SuiteGuarded({L"COutlook2Ctrl::OnMouseMove"}, [&] {
        int folder = -1, item = -1, subItem = -1;
        switch (HitTest(point, folder, item, subItem)) {
        case kHitFolder:
            if (m_nHoverFolder != folder) {
                RedrawFolder(m_nHoverFolder, FALSE);
                m_nHoverFolder = folder;
                RedrawFolder(folder, TRUE);
            }
            break;
        case kHitSubItem: {
            COL2SubItem* hovered = GetSubItem(folder, item, subItem);
            if (m_pHoverSubItem && m_pHoverSubItem != hovered)
                RedrawSubItem(m_nHoverSubFolder, m_nHoverSubItemItem, m_nHoverSubItemIndex, FALSE);
            if (m_pHoverSubItem != hovered) {
                m_pHoverSubItem = hovered;
                m_nHoverSubFolder = folder;
                m_nHoverSubItemItem = item;
                m_nHoverSubItemIndex = subItem;
                RedrawSubItem(folder, item, subItem, TRUE);
            }
            break;
        }
        case kHitNothing:
            if (m_nHoverFolder != -1) {
                RedrawFolder(m_nHoverFolder, FALSE);
                m_nHoverFolder = -1;
            }
            if (m_pHoverSubItem) {
                // The indexes kept beside the pointer still name the row, so the redraw works
                // after the pointer is cleared.
                m_pHoverSubItem = nullptr;
                RedrawSubItem(m_nHoverSubFolder, m_nHoverSubItemItem, m_nHoverSubItemIndex, FALSE);
            }
            break;
        default:
            break;
        }
    });
    CWnd::OnMouseMove(flags, point);
}

// WM_SETCURSOR carries no position, so the cursor is asked for it. Returning TRUE ends the
// handling; passing the message on could replace the hand with the default cursor. Only folder
// buttons get the hand.
BOOL COutlook2Ctrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (hitTest == HTCLIENT) {
        POINT cursor;
        ::GetCursorPos(&cursor);
        ::ScreenToClient(m_hWnd, &cursor);
        int folder = -1, item = -1, subItem = -1;
        if (HitTest(cursor, folder, item, subItem) == kHitFolder) {
            ::SetCursor(m_hHandCursor);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

}  // namespace suite
