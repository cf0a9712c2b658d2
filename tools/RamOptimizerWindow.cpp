// CRamOptimizer's window: dialog 359 in its report layout, its graph, bars,
// numbers and slider.
#include "classlib/DataExchange.h"
#include "controls/WindowPos.h"
#include "foundation/logs/Guard.h"
#include "resources/OptimizerIds.h"
#include "foundation/HelpFile.h"
#include "tools/OptimizerFonts.h"
#include "tools/OptimizerWindowParts.h"
#include "tools/RamOptimizer.h"
#include "tools/RamRun.h"

BEGIN_MESSAGE_MAP(CRamOptimizer, COptimizerDialog)
    ON_WM_HSCROLL()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_RAM_SLIDER, &CRamOptimizer::OnSliderCustomDraw)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kHelpContext = 4004;
// Pixels: how far each listed control moves up, and how much height the window loses.
constexpr int kReportLift = 70;
constexpr int kReportHeightCut = 170;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBackground = RGB(159, 183, 250);
constexpr COLORREF kEdge = RGB(45, 75, 145);
constexpr COLORREF kPhysColor = RGB(0, 153, 51);
constexpr COLORREF kPageColor = RGB(204, 0, 0);

// The controls the report layout moves up, and those it gives the size-15 font.
constexpr int kLiftedControls[] = {1105, 1108, 1091, 1093, 1109, 1092, 1094, 1106, 1110, 1095,
                                   1097, 1111, 1096, 1098, 1123, 1292, 1293, 1294, 1133, 1134};
constexpr int kNumberFontControls[] = {1108, 1091, 1093, 1109, 1092, 1094, 1110, 1095,
                                       1097, 1111, 1096, 1098, 1292, 1293, 1294};
// WM_CTLCOLOR: white behind the numbers, the slider and the groups (the labels are see-through).
constexpr int kWhiteControls[] = {1091, 1092, 1095, 1096, 1100, 1105, 1106};

// N is deduced from the array, so a list can grow without a count to keep in step.
template <size_t N>
bool IsOneOf(int id, const int (&ids)[N])
{
    for (int candidate : ids)
        if (candidate == id)
            return true;
    return false;
}

// The share of part in whole, in percent (0 for an empty whole).
int Percent(ULONGLONG part, ULONGLONG whole)
{
    // Multiplies before dividing, as part / whole alone would be 0 for any part below the whole:
    // 1500 of 4000 gives 150000 / 4000 = 37, rounded down.
    return whole ? static_cast<int>(part * 100 / whole) : 0;
}

} // namespace

// m_ownRun is declared before m_run and so is initialized first; m_run can then take its pointer.
// A run passed in is only borrowed, and m_run is set either way.
CRamOptimizer::CRamOptimizer(CRamRun* run, CWnd* parent)
    : COptimizerDialog(IDD_RAM_OPTIMIZER, parent, L"CRamOptimizer", {1032, 0, 1032, 0, 0, 0, 0, 0, -1, -1}),
      m_ownRun(run ? nullptr : std::make_unique<CRamRun>()), m_run(run ? run : m_ownRun.get())
{
    // The same view as CRamRun uses, so the MemoryToFree written here is the value the RAM step
    // reads.
    m_registry.Set64BitView(TRUE);
    Guarded({L"CRamOptimizer::CRamOptimizer"}, [&] {
        // Escapement and orientation are in tenths of a degree: 900 turns the bars' text by 90
        // degrees.
        m_barFont.CreateFont(12, 0, 900, 900, 50, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Arial");
    });
}

CRamOptimizer::~CRamOptimizer() = default;

// 90 % of the memory, rounded down, in line with the cap in PlanClaim: 8192 gives 8192 - 819.2 =
// 7372.
int CRamOptimizer::SliderMaximum(ULONGLONG totalPhysMegabytes)
{
    double total = static_cast<double>(totalPhysMegabytes);
    return static_cast<int>(total - total * 0.1);
}

// Half of the memory, rounded down: 8191 gives 4095.
int CRamOptimizer::SliderStart(ULONGLONG totalPhysMegabytes)
{
    return static_cast<int>(static_cast<double>(totalPhysMegabytes) * 0.5);
}

CString CRamOptimizer::SliderText(ULONGLONG megabytes)
{
    CString text;
    // The cast matches %d, which reads an int from the variable arguments; a 64-bit value doesn't
    // fit that format.
    text.Format(L"Optimize %d MB of Physical Memory", static_cast<int>(megabytes));
    return text;
}

// Ties the members to the dialog's controls. Until this has run they have no window, so code that
// uses them has to come later.
void CRamOptimizer::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RAM_TOTAL_PHYS, m_totalPhys);
    DDX_Control(dx, IDC_RAM_AVAIL_PHYS, m_availPhys);
    DDX_Control(dx, IDC_RAM_TOTAL_PAGE, m_totalPage);
    DDX_Control(dx, IDC_RAM_AVAIL_PAGE, m_availPage);
    DDX_Control(dx, IDC_RAM_PHYS_GROUP, m_physGroup);
    DDX_Control(dx, IDC_RAM_PAGE_GROUP, m_pageGroup);
    DDX_Control(dx, IDC_WINDOW_TITLE, m_title);
    DDX_Control(dx, IDC_RAM_SLIDER_TEXT, m_sliderText);
    DDX_Control(dx, IDC_RAM_NOTE, m_note);
    DDX_Control(dx, IDC_RAM_GRAPH, m_graphFrame);
    DDX_Control(dx, IDC_WINDOW_HELP, m_help);
    DDX_Control(dx, IDC_WINDOW_CLOSE, m_close);
    DDX_Control(dx, IDC_RAM_SLIDER, m_slider);
    DDX_Control(dx, IDC_RAM_PHYS_BAR, m_physBar);
    DDX_Control(dx, IDC_RAM_PAGE_BAR, m_pageBar);
}

// The order matters: the base class sets up the dialog first, the layout is settled before the
// graph is measured, and the sample is read before the slider is scaled to it. An exception on the
// way gives FALSE.
BOOL CRamOptimizer::OnInitDialog()
{
    return Guarded({L"CRamOptimizer::OnInitDialog"}, FALSE, [&] {
        COptimizerDialog::OnInitDialog();
        // Rewinds the run before the first CurrentRAMStatus below, which then already takes the
        // oldest recorded sample if there is one.
        m_run->StartReplay();
        m_groupFont.CreateFont(9, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
        m_physGroup.SetFont(&m_groupFont);
        m_pageGroup.SetFont(&m_groupFont);
        m_physGroup.SetWindowText(L"Physical Memory");
        m_pageGroup.SetWindowText(L"Page Files");
        // Despite its name, this flag chooses the report layout.
        if (m_bSettingsMode)
            ApplyReportLayout();

        // The graph is painted on the dialog itself, in the place of the frame control, so the
        // screen rectangle is converted to client coordinates. It is read after ApplyReportLayout,
        // which may have moved controls.
        CRect graph;
        m_graphFrame.GetWindowRect(&graph);
        ScreenToClient(&graph);
        m_graph.SetRect(graph);
        // A strip 30 pixels high, 15 below the graph. The 140 pixels left free on the right make
        // room for the labels. With the graph's bottom at 200 it spans 215 to 245, and its lines
        // lie at 220 and 237.
        m_legendRect = CRect(graph.left, graph.bottom + 15, graph.right - 140, graph.bottom + 45);
        PlaceLegendLabels();
        // DrawGraph selects these pens at each tick, so they are kept as members instead of being
        // made anew.
        m_framePen.CreatePen(PS_SOLID, 1, RGB(140, 140, 140));
        m_physPen.CreatePen(PS_SOLID, 1, kPhysColor);
        m_pagePen.CreatePen(PS_SOLID, 1, kPageColor);

        SetTimer(kGraphTimer, kGraphPeriodMs);
        m_run->CurrentRAMStatus();
        InsertToolTips();

        // In megabytes, from the sample just taken, be it a recorded or a live one.
        ULONGLONG total = m_run->CurrentSample().totalPhys;
        // With 16384 MB the slider runs from 10 to 14745 and starts at 8192. The lower end also
        // keeps 0 out of the registry, which the RAM step takes for "not set".
        m_slider.SetRange(10, SliderMaximum(total), TRUE);
        m_slider.SetPos(SliderStart(total));
        // Only the run gets the start value; the registry value changes when the slider is moved.
        m_run->SetMemoryToFree(static_cast<ULONGLONG>(SliderStart(total)));
        m_sliderText.SetWindowText(SliderText(m_run->MemoryToFree()));

        // A member, because OnCtlColor returns its handle and Windows paints with it after the
        // handler has returned.
        m_whiteBrush.CreateSolidBrush(kWhite);
        SkinCloseButton(m_close);
        SkinHelpButton(m_help);
        m_graph.Clear();
        m_bFirstPaint = TRUE;
        // SetFont wants a non-const pointer. The font belongs to the shared set, so this window
        // must not delete it.
        m_title.SetFont(const_cast<CFont*>(&SharedOptimizerFonts().caption));
        m_title.SetTextColor(kWhite);
        AdjustControls();
        CenterWindow();
        return TRUE;
    });
}

// Turns the dialog into the shorter report: moves controls up, shows the bars, hides the note and
// cuts the height. Runs before CenterWindow, so the reduced size is what gets centered.
void CRamOptimizer::ApplyReportLayout()
{
    for (int id : kLiftedControls) {
        CWnd* control = GetDlgItem(id);
        // A control missing from the dialog is passed over, and the others still move.
        if (!control || !control->m_hWnd)
            continue;
        CRect place;
        control->GetWindowRect(&place);
        // SetWindowPos takes a child's place in client coordinates of its parent, while
        // GetWindowRect gives screen ones. A control at y 200 ends up at 130.
        ScreenToClient(&place);
        control->SetWindowPos(nullptr, place.left, place.top - kReportLift, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // A control keeps only the font's handle, so the font has to outlive the window's use of it.
    CFont* numbers = SharedOptimizerFonts().size15.get();
    for (int id : kNumberFontControls)
        if (CWnd* control = GetDlgItem(id); control && control->m_hWnd)
            control->SetFont(numbers);
    m_physBar.ShowWindow(SW_SHOW);
    m_pageBar.ShowWindow(SW_SHOW);
    struct BarLook {
        CProgressCtrlX* bar;
        COLORREF from, to;
    } bars[] = {{&m_physBar, RGB(0, 153, 0), RGB(0, 204, 0)}, {&m_pageBar, RGB(204, 0, 0), RGB(255, 0, 0)}};
    for (const BarLook& look : bars) {
        // The range fits Percent, whose result goes straight to SetPos.
        look.bar->SetRange(0, 100);
        look.bar->SetStep(1);
        look.bar->SetTextFormat(L"%d%%", 0x100);
        look.bar->SetBkColor(RGB(240, 240, 240));
        look.bar->SetGradientColors(look.from, look.to);
        look.bar->SetTextFont(&m_barFont);
    }
    CRect window;
    GetWindowRect(&window);
    // SWP_NOMOVE makes the two zeros for the position count for nothing; only the height changes,
    // say from 600 to 430.
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - kReportHeightCut,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_note.ShowWindow(SW_HIDE);
    m_title.SetWindowText(L"RAM Optimizer Report - Kel Veltrix");
    SetWindowText(L"RAM Optimizer Report - Kel Veltrix");
}

// Each label beside its line, right of the legend.
void CRamOptimizer::PlaceLegendLabels()
{
    // The heights are those of the lines in DrawLegend; a change to one has to be made in both.
    struct Label {
        int id, lineY;
    } labels[] = {{IDC_RAM_LEGEND_PHYS, m_legendRect.top + 5}, {IDC_RAM_LEGEND_PAGE, m_legendRect.bottom - 8}};
    for (const Label& label : labels) {
        CWnd* control = GetDlgItem(label.id);
        if (!control || !control->m_hWnd)
            continue;
        // Only the height is used, so the screen coordinates need no conversion. A label 14 high
        // for a line at 220 gets its top at 213, which centers it on the line.
        CRect place;
        control->GetWindowRect(&place);
        control->SetWindowPos(nullptr, m_legendRect.right + 5, label.lineY - place.Height() / 2, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CRamOptimizer::InsertToolTips()
{
    Guarded({L"CRamOptimizer::InsertToolTips"}, [&] {
        m_pToolTip = std::make_unique<CToolTipCtrlEx>();
        if (!m_pToolTip->Create(this, 0))
            return;
        // Guarded on its own, so that a failure to add the text doesn't keep the tooltip control
        // from being activated.
        Guarded({L"CRamOptimizer::AttachToolTip"}, [&] {
            wchar_t text[260] = {};
            ::LoadStringW(AfxGetResourceHandle(), IDS_RAM_TIP_HELP, text, 260);
            m_pToolTip->AddTool(&m_help, text);
        });
        m_pToolTip->Activate(TRUE);
    });
}

// Puts both buttons at the top right by the client width. If that is 600 and the close button is
// 21 wide, close goes to x 572 and help to 544. Help's place is also reckoned from the close
// button's width, which keeps them 28 apart.
void CRamOptimizer::AdjustControls()
{
    Guarded({L"CRamOptimizer::AdjustControls"}, [&] {
        CRect client;
        GetClientRect(&client);
        CRect close;
        m_close.GetWindowRect(&close);
        CRect help;
        m_help.GetWindowRect(&help);
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        m_close.SetWindowPos(nullptr, client.right - close.Width() - 7, client.top + 5, 0, 0, keep);
        m_help.SetWindowPos(nullptr, client.right - close.Width() - 35, client.top + 5, 0, 0, keep);
        CWindowPos::AdjustForOS(&m_title);
    });
}

void CRamOptimizer::OnBnClickedBtnHelp()
{
    Guarded({L" CRamOptimizer::OnBnClickedBtnHelp"}, [&] { OpenHelpTopic(m_hWnd, kHelpContext); });
}

void CRamOptimizer::OnBnClickedBtnClose()
{
    Guarded({L"CRamOptimizer::OnBnClickedBtnClose"}, [&] {
        // The timer goes first, since a tick's DrawGraph selects the pens that are deleted next.
        KillTimer(kGraphTimer);
        ReleaseDrawingObjects();
        EndDialog(1);
    });
}

// Deleting through the members also empties them, so OnInitDialog can create the objects again if
// the dialog is opened once more.
void CRamOptimizer::ReleaseDrawingObjects()
{
    m_whiteBrush.DeleteObject();
    m_groupFont.DeleteObject();
    m_framePen.DeleteObject();
    m_physPen.DeleteObject();
    m_pagePen.DeleteObject();
}

// Takes the position from the slider, as pos is meaningful only for some scroll codes. The run,
// the text and the registry are all updated at each message, so also while the thumb is being
// dragged.
void CRamOptimizer::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    Guarded({L"CRamOptimizer::OnHScroll"}, [&] {
        int position = m_slider.GetPos();
        m_run->SetMemoryToFree(static_cast<ULONGLONG>(position));
        m_sliderText.SetWindowText(SliderText(m_run->MemoryToFree()));
        // Has the dialog repaint the area under the label, background included; a label without a
        // background of its own would otherwise keep the old text beneath the new. A failure here
        // doesn't stop the value from being stored below.
        Guarded({L"CRamOptimizer::RefreshSliderText"}, [&] {
            CRect place;
            m_sliderText.GetWindowRect(&place);
            ScreenToClient(&place);
            InvalidateRect(&place, TRUE);
        });
        // ExecuteRAMOptimization reads this value when it starts, so a run over another CRamRun
        // follows the slider too.
        m_registry.Set(kRamSettingsKey, kMemoryToFreeValue, static_cast<DWORD>(position));
    });
}

void CRamOptimizer::ShowNumbers(const MemorySample& sample)
{
    struct Number {
        CColorStatic* control;
        ULONGLONG value;
    } numbers[] = {{&m_totalPhys, sample.totalPhys}, {&m_availPhys, sample.availPhys},
                   {&m_totalPage, sample.totalPageFile}, {&m_availPage, sample.availPageFile}};
    for (const Number& number : numbers) {
        CString text;
        text.Format(L"%d", static_cast<int>(number.value));
        number.control->SetWindowText(text);
    }
}

// The bars show the available share, not the used one: 2048 of 8192 MB gives 25.
void CRamOptimizer::ShowBars(const MemorySample& sample)
{
    m_physBar.SetPos(Percent(sample.availPhys, sample.totalPhys));
    m_pageBar.SetPos(Percent(sample.availPageFile, sample.totalPageFile));
}

void CRamOptimizer::OnTimer(UINT_PTR id)
{
    Guarded({L"CRamOptimizer::OnTimer"}, [&] {
        if (id == kGraphTimer) {
            // Shows the sample the previous step took. DrawGraph then takes the next one, which
            // the bars below show.
            ShowNumbers(m_run->CurrentSample());
            DrawGraph();
            ShowBars(m_run->CurrentSample());
        }
    });
    Default();
}

// One step of the graph: takes a sample, turns both values into heights, wipes the area and draws
// the two curves whole. While recorded samples last, CurrentRAMStatus also pauses after each,
// which holds up this window's thread.
void CRamOptimizer::DrawGraph()
{
    Guarded({L"CRamOptimizer::DrawGraph"}, [&] {
        m_run->CurrentRAMStatus();
        MemorySample sample = m_run->CurrentSample();
        int physY = m_graph.PointY(sample.availPhys);
        int pageY = m_graph.PointY(sample.availPageFile);
        CClientDC dc(this);
        // Wipes the earlier curves, so it has to come before the new ones are drawn.
        CreateRectangle(&dc);
        // n is the index of the newest point. With n = 0 the loop below doesn't run, and no line
        // appears until there are two points.
        int n = m_graph.AddPoints(physY, pageY);
        struct Curve {
            CPen* pen;
            // Pointers to the two point methods let one loop draw both curves.
            CPoint (CRamGraph::*point)(int) const;
        } curves[] = {{&m_physPen, &CRamGraph::PhysPoint}, {&m_pagePen, &CRamGraph::PagePoint}};
        for (const Curve& curve : curves) {
            CPen* old = dc.SelectObject(curve.pen);
            dc.MoveTo((m_graph.*curve.point)(n));
            for (int entry = n - 1; entry >= 0; --entry)
                dc.LineTo((m_graph.*curve.point)(entry));
            // The old pen goes back before the DC is released, so the member pen isn't left
            // selected.
            dc.SelectObject(old);
        }
    });
}

void CRamOptimizer::CreateRectangle(CDC* dc)
{
    Guarded({L"CRamOptimizer::CreateRectangle"}, [&] {
        const CRect& graph = m_graph.Rect();
        CPen* oldPen = dc->SelectObject(&m_framePen);
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        // Rectangle leaves out its right and bottom edges. For a graph from x 20 to 320 the frame
        // lies in columns 19 and 320, just outside the fill of 20 to 319, so filling doesn't touch
        // it.
        dc->Rectangle(graph.left - 1, graph.top - 1, graph.right + 1, graph.bottom + 1);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
        dc->FillSolidRect(&graph, kWhite);
    });
}

// Called from both erasing and painting, so the lines are there after either. Its pens are 2
// pixels wide, in the colors of the 1-pixel curves.
void CRamOptimizer::DrawLegend(CDC* dc)
{
    struct Line {
        COLORREF color;
        int y;
    } lines[] = {{kPhysColor, m_legendRect.top + 5}, {kPageColor, m_legendRect.bottom - 8}};
    for (const Line& line : lines) {
        CPen pen(PS_SOLID, 2, line.color);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(m_legendRect.left, line.y);
        dc->LineTo(m_legendRect.right, line.y);
        // Deselects the pen before its destructor deletes it at the end of the round.
        dc->SelectObject(old);
    }
}

// Paints from back to front: background, rounded edges, white panel, legend. TRUE tells Windows
// that the background is done.
BOOL CRamOptimizer::OnEraseBkgnd(CDC* dc)
{
    return Guarded({L"CRamOptimizer::OnEraseBkgnd"}, FALSE, [&] {
        if (m_pDlgBitmaps)
            m_pDlgBitmaps->OnSize();
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, kBackground);
        CPen edge(PS_SOLID, 1, kEdge);
        CBrush fill(kBackground);
        CPen* oldPen = dc->SelectObject(&edge);
        CBrush* oldBrush = dc->SelectObject(&fill);
        dc->RoundRect(client.left, client.top, client.right, client.bottom, 11, 11);
        // A second edge, 3 pixels further in at the right and bottom only.
        dc->RoundRect(client.left, client.top, client.right - 3, client.bottom - 3, 11, 11);
        CPen white(PS_SOLID, 3, kWhite);
        CBrush whiteFill(kWhite);
        dc->SelectObject(&white);
        dc->SelectObject(&whiteFill);
        // The panel behind the controls: in a client area of 600 x 400 it runs from (10, 30) to
        // (587, 386).
        dc->RoundRect(client.left + 10, client.top + 30, client.right - 13, client.bottom - 14, 15, 15);
        // oldBrush and oldPen hold what the DC had at the start, so restoring them once frees all
        // four local objects for deletion.
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
        DrawLegend(dc);
        return TRUE;
    });
}

void CRamOptimizer::OnPaint()
{
    Guarded({L"CRamOptimizer::OnPaint"}, [&] {
        // Has to be constructed even if little is drawn: it validates the window, and without that
        // WM_PAINT would keep coming.
        CPaintDC dc(this);
        if (m_pDlgBitmaps)
            m_pDlgBitmaps->DoGradientFill(&dc, 1);
        // The first tick comes only after 500 ms; until then this shows an empty graph. Later the
        // ticks redraw it.
        if (m_bFirstPaint) {
            m_bFirstPaint = FALSE;
            CreateRectangle(&dc);
        }
        DrawLegend(&dc);
    });
}

HBRUSH CRamOptimizer::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CRamOptimizer::OnCtlColor"}, HBRUSH(nullptr), [&] {
        // Called first, for its color settings and for the default brush, which is returned when
        // neither list claims the control.
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        int id = wnd ? wnd->GetDlgCtrlID() : 0;
        if (IsOneOf(id, kWhiteControls)) {
            dc->SetBkMode(TRANSPARENT);
            return static_cast<HBRUSH>(m_whiteBrush.m_hObject);
        }
        HBRUSH seeThrough = SeeThroughBrush(dc, wnd, {1048, 1093, 1094, 1097, 1098, 1101, 1108, 1109, 1110,
                                                      1111, 1120, 1292, 1293, 1294});
        return seeThrough ? seeThrough : brush;
    });
}

// A result of 0 (CDRF_DODEFAULT) lets the slider draw itself.
void CRamOptimizer::OnSliderCustomDraw(NMHDR*, LRESULT* result)
{
    *result = 0;
}
