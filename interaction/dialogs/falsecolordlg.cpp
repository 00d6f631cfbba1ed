// The false-colour analysis dialogs: the colour bar, its histogram and range, and the curvature
// and draft-angle plots.
#include "interaction/dialogs/falsecolordlg.h"

#include "display/views/docwindow.h"
#include "display/views/falsecolor.h"
#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "foundation/geometry/mathu.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/events/events.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/surfanal.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_surface_eval.h"
#include "model/surfaces/surfutil.h"
#include "model/views/view.h"
#include "model/windows/drawsettings.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/views/renderoptions.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>

namespace {

// The unset range is deliberately inverted: the first finite curvature replaces both ends,
// SetFalseColorMap refuses it because min exceeds max, and MapK2RGB answers grey for it.
// FindMinMax compares with these exact values to decide on a scan, and the starting values of the
// shown and found ranges in the class must stay equal to them.
constexpr double kUnsetMin = 1.0e12, kUnsetMax = -1.0e12;

bool Analysable(EntData const* e) {
    return e && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF);
}

bool Live(EntData const* e) {
    return e && !e->m_flags.deleted && e->m_flags.membership == 0;
}

struct FacetArrays {
    FacetStruct* facets = nullptr;
    long nv = 0, nf = 0, nn = 0;
    DPt3D *verts = nullptr, *norms = nullptr;
};

// Callers test the counts and not the pointers, so a count is cleared when its array is absent.
// Missing facets or vertices clear both the facet and the vertex count; missing normals clear only
// their own, which still lets FindMinMax make the buffers, while the colouring methods refuse the
// body.
FacetArrays FacetsOf(EntData* e) {
    FacetArrays f;
    SURFU_GetFacetPtr(e, &f.facets, &f.nv, &f.nf, &f.nn, &f.verts, &f.norms, 2);
    if (!f.facets || !f.verts) f.nf = f.nv = 0;
    if (!f.norms) f.nn = 0;
    return f;
}

// A number typed into a range field: the whole text must read, and finitely.
bool ReadNumber(const char* text, double* value) {
    // On failure the value is left untouched. " 2.5 " reads as 2.5, while "", "-", "3x" and "inf"
    // are refused, as is "1e400", which strtod turns into infinity.
    if (!text) return false;
    while (*text == ' ')
        ++text;
    if (!*text) return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    while (end && *end == ' ')
        ++end;
    if (!end || *end || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

std::string Number(double v) {
    char text[64] = {};
    STR_Format(v, text, sizeof text, 0, 16);
    // Trailing zeros go; the point too when nothing follows it.
    std::string s = text;
    // The zeros may go only after a decimal point, or "100" would shrink to "1". "2.500" becomes
    // "2.5", "3.000" becomes "3", and "-0.000" becomes "-0" and then "0".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

// Gives null when the allocation fails, so the buffer has to be tested before use;
// SetEntFalseColorMap does so before it writes colours.
RGB8* ZeroedColours(long count) {
    auto* p = reinterpret_cast<RGB8*>(SafeMalloc(count * long(sizeof(RGB8)), SAFE_TAG_BLOCK));
    if (p) std::memset(static_cast<void*>(p), 0, size_t(count) * sizeof(RGB8));
    return p;
}

// Each vertex takes two doubles, its principal curvatures, at 2 * i and 2 * i + 1.
double* ZeroedPairs(long count) {
    auto* p =
        reinterpret_cast<double*>(SafeMalloc(count * 2 * long(sizeof(double)), SAFE_TAG_BLOCK));
    if (p) std::memset(static_cast<void*>(p), 0, size_t(count) * 2 * sizeof(double));
    return p;
}

// The window is made current before the view repaints in it. A negative window index skips that
// step but not the repaint.
void RepaintCurrentView() {
    if (!globals || !curview) return;
    if (globals->m_curWindow >= 0) {
        WINDOW_SetCurrentWindow(globals->m_curWindow, 1);
        SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
    }
    curview->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
}

// Makes sure of the entity's colour buffer of one analysis and of its principal curvatures.
void MakeBuffers(EntData* e, long count, DPt3D* vertices, bool draft) {
    SurfAnalData* a = RND_AnalData(e);
    if (!a || count <= 0) return;
    // Buffers of another faceting are stale.
    if (a->m_count != count) a->cleanUp();
    // A reference to the pointer inside the analysis data, taken after the clean-up above so that
    // the test below sees what the clean-up left.
    RGB8*& colours = draft ? a->m_draftColors : a->m_curvatureColors;
    // An existing colour buffer means this faceting has been prepared. FindMinMax and
    // SetEntFalseColorMap both come here for the same body, and the modeler is not asked again on
    // the second call.
    if (colours) return;
    colours = ZeroedColours(count);
    // The curvature pairs serve both analyses: turning on the second plot for an unchanged
    // faceting adds only its colours. They are attached after they are filled.
    if (!a->m_curvatures) {
        if (double* k = ZeroedPairs(count)) {
            RND_PrincipalCurvatures(e, count, vertices, k);
            a->m_curvatures = k;
        }
    }
    a->m_count = int32_t(count);
}

} // namespace

// ---------------------------------------------------------------------------------------------

kvoFalseColorDlgC::kvoFalseColorDlgC(unsigned id, const char* caption, kvoList* entities,
                                     const kvoRect& dialogRect, const kvoRect& contentRect,
                                     const char* iniName, short reversed, unsigned flagsA,
                                     unsigned flagsB)
    : kvoUpdateTimerDlgC(id, caption, dialogRect, 1, iniName, flagsA, flagsB), m_reversed(reversed),
      m_entities(entities) {
    // An inverted content rectangle stands for the whole dialog, with a wider inset. The curvature
    // dialog passes a real one to leave room above for its radio buttons.
    kvoRect c = contentRect;
    if (c.left > c.right || c.top > c.bottom) {
        c = dialogRect;
        c.InsetBy(6, 6, 0);
    } else {
        c.InsetBy(2, 4, 0);
    }
    kvoRect r(short(c.left - 2), c.top, c.right, short(c.top + 15));
    auto* only =
        new kvoCheckBtnControl(this, kSelectedOnly, 0x10000000, "Selected Only", r, nullptr);
    AddControl(only);
    only->SetChecked(SelectedOnly() ? 1 : 0);
    r.OffsetBy(0, 19);
    r.bottom = short(r.top + 31);
    AddControl(new kvoPushBtnControl(this, kRecalc, 0x10000000, "Recalculate", r));
    r.OffsetBy(0, 35);
    AddControl(new kvoPushBtnControl(this, kRecalcAll, 0x10000000, "Recalculate All", r));
    m_content = c;
    c.top = short(r.bottom + 3);

    // The width is shared between histogram, bar and number column. For w = 85, a is 55, d is
    // min(27 / 3, 20) = 9 and e is 21, so the histogram spans offsets 0 to 18, the bar 20 to 29,
    // and the edit boxes begin at offset 32.
    const int w = c.right - c.left + 1;
    const int a = std::min(3 * w / 4, 55);
    const int d = std::min((w - a - 3) / 3, 20);
    const int e = w - a - d;
    m_hist = kvoRect(c.left, c.top, short(c.left + e - 3), c.bottom);
    m_bar = kvoRect(short(c.left + e - 1), c.top, short(c.left + e - 1 + d), c.bottom);
    // There is one band for each pixel row of the bar, both edges included. Counts and colours are
    // indexed by the same band number, so the two vectors must keep the same length.
    const int n = std::max(0, m_bar.bottom - m_bar.top + 1);
    m_counts.assign(size_t(n), 0);
    m_colors.assign(size_t(n), RGB8(0, 0, 0));

    const kvoRect maxRect(short(m_bar.right + 3), m_bar.top, c.right, short(m_bar.top + 20));
    AddControl(new kvoEditControl(this, kMaxEdit, 0x30000000, "", maxRect));
    kvoRect mid = maxRect;
    mid.OffsetBy(0, short(n / 2 - 6));
    AddControl(new kvoTextControl(this, kMidLabel, 0, SS_Text(kStr3561_0).c_str(), mid));
    AddControl(new kvoEditControl(
        this, kMinEdit, 0x10000000, "",
        kvoRect(short(m_bar.right + 3), short(m_bar.bottom - 20), c.right, m_bar.bottom)));
    // This has to follow the sizing of m_colors, since the ramp takes its number of bands from
    // that vector.
    makeCurvatureColorMap();
}

kvoFalseColorDlgC::~kvoFalseColorDlgC() {
    // The timer stops before anything else. The derived part of the dialog is already destroyed
    // here, so an update check would reach pure virtual methods.
    m_timer.Disable();
    SavePosition();
    if (SurfAnalSettings* s = WindowSettings()) s->checkBox = SelectedOnly();
}

// The result points into the current window's own settings and is null when there are none, which
// the callers test.
SurfAnalSettings* kvoFalseColorDlgC::WindowSettings() {
    DrawingSettings* d = WINDOW_CurrentSettings();
    return d ? &d->surfAnal : nullptr;
}

// The box decides once it exists, and a state other than 1, such as the unknown one, counts as
// off. Before that the window's setting is used, and without settings the answer is true.
bool kvoFalseColorDlgC::SelectedOnly() const {
    if (auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kSelectedOnly)))
        return box->IsChecked() == 1;
    SurfAnalSettings* s = WindowSettings();
    return s ? s->checkBox : true;
}

short kvoFalseColorDlgC::Manage() {
    if (auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kSelectedOnly))) {
        // The box is set from the window's settings each time the dialog is shown, and is checked
        // when there are no settings.
        SurfAnalSettings* s = WindowSettings();
        box->SetChecked(!s || s->checkBox ? 1 : 0);
    }
    return kvoDialog::Manage();
}

void kvoFalseColorDlgC::makeCurvatureColorMap() {
    const int n = Bands();
    if (n <= 0) return;
    const int q = n / 4, r = n % 4;
    // The remainder goes to the first segments so that the four sizes add up to n. For n = 10 they
    // are 3, 3, 2 and 2. A size of zero skips its loop, so the division by it below is not
    // reached.
    const int sizes[4] = {q + (r >= 1), q + (r >= 2), q + (r >= 3), q};
    int k = 0;
    for (int seg = 0; seg < 4; ++seg)
        for (int t = 0; t < sizes[seg]; ++t, ++k) {
            // The step stops short of 255, because the next segment opens with that full colour. A
            // segment of 3 bands gives 0, 85 and 170. The four segments run blue to cyan, cyan to
            // green, green to yellow and yellow towards red.
            const int up = 255 * t / sizes[seg];
            RGB8 c;
            switch (seg) {
            case 0:
                c = RGB8(0, (unsigned char)up, 255);
                break;
            case 1:
                c = RGB8(0, 255, (unsigned char)(255 - up));
                break;
            case 2:
                c = RGB8((unsigned char)up, 255, 0);
                break;
            default:
                c = RGB8(255, (unsigned char)(255 - up), 0);
                break;
            }
            // A reversed map is filled from the far end, so the low values get the red end. The
            // draft-angle dialog asks for this.
            m_colors[size_t(m_reversed ? n - 1 - k : k)] = c;
        }
}

// This also counts the value in the histogram, so it should run once for each vertex and only
// after SetFalseColorMap has cleared the counts. Grey answers are not counted.
RGB8 kvoFalseColorDlgC::MapK2RGB(double value, double min, double max) {
    const int n = Bands();
    const RGB8 grey(128, 128, 128);
    // A value that is not a number (a cone's apex) passes every comparison: no band takes it.
    if (n <= 0 || std::isnan(value) || std::isnan(min) || std::isnan(max)) return grey;
    // With 101 bands and a range of -1 to 1, the value 0.5 gives 0.75 * 100, band 75. Values at or
    // beyond an end go to the end band, and a range narrower than 1e-6 puts everything in the
    // middle band.
    const int last = n - 1;
    int index = 0;
    // An inverted range maps nothing, wherever the value lies beside it.
    if (std::fabs(max - min) < 1e-6)
        index = last / 2;
    else if (max < min)
        return grey;
    else if (value >= max)
        index = last;
    else if (value <= min)
        index = 0;
    else
        // The modeler's last bits do not move a value into the band below.
        index = int((value - min) / (max - min) * last + 1e-9);
    index = std::clamp(index, 0, last);
    // The marked band is painted black on the bodies themselves, so a change of mark needs the
    // vertices coloured again. It is still counted like the others.
    const RGB8 colour = index == m_marked ? RGB8(0, 0, 0) : m_colors[size_t(index)];
    const uint32_t count = ++m_counts[size_t(index)];
    // The end bands gather everything outside the range, and a narrow range would let them dwarf
    // the rest, so they do not set the scale. If only end bands are filled the largest count stays
    // 0 and no histogram is drawn.
    if (index != 0 && index != last && count > m_largest) m_largest = count;
    return colour;
}

void kvoFalseColorDlgC::getEntList(std::vector<EntData*>& list) {
    list.clear();
    // An empty list is a signal: SetFalseColorMap and FindMinMax then fall back to the bodies the
    // dialog was given.
    if (SelectedOnly() || !thelist) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (Live(e) && Analysable(e) && curSurfAnalIsEnabled(e)) list.push_back(e);
    }
}

void kvoFalseColorDlgC::SetFalseColorMap(double min, double max) {
    // An inverted range leaves the earlier colours and counts as they were; equal ends are
    // accepted.
    if (min > max) return;
    std::fill(m_counts.begin(), m_counts.end(), 0u);
    m_largest = 0;
    std::vector<EntData*> list;
    auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kSelectedOnly));
    const short checked = box ? box->IsChecked() : 0;
    // While a repaint is pending, the box is cleared for the length of the call, so that
    // getEntList returns the drawing's analysed bodies even under "Selected Only". The user's
    // choice is put back straight afterwards.
    if (m_repaintPending && box) box->SetChecked(0);
    getEntList(list);
    if (m_repaintPending && box) box->SetChecked(checked);
    if (list.empty() && m_entities)
        for (long i = 0; i < m_entities->Qty(); ++i)
            if (auto* e = static_cast<EntData*>(m_entities->Data(i))) list.push_back(e);
    for (EntData* e : list)
        SetEntFalseColorMap(*e, min, max);
    // The histogram is drawn from the new counts when the dialog window next repaints.
    if (m_sysObj) SYS_InvalidateRect(m_sysObj, 1);
}

// A range stored for the window wins over the one in the bodies; they are scanned only when either
// stored end is unset. The buffers of each live body are prepared in both cases.
void kvoFalseColorDlgC::FindMinMax(double& min, double& max) {
    min = kUnsetMin;
    max = kUnsetMax;
    getCurDrawWindowMinMax(min, max);
    // Decided before the loop, because FindEntMinMax overwrites min and max. A test inside the
    // loop would see them set after the first body and leave out the others.
    const bool scan = min == kUnsetMin || max == kUnsetMax;
    std::vector<EntData*> list;
    getEntList(list);
    if (list.empty() && m_entities)
        for (long i = 0; i < m_entities->Qty(); ++i)
            if (auto* e = static_cast<EntData*>(m_entities->Data(i))) list.push_back(e);
    for (EntData* e : list) {
        if (!Live(e)) continue;
        const FacetArrays f = FacetsOf(e);
        if (f.nf <= 0 || f.nv <= 0) continue;
        RND_CurvatureEntMethod(f.nv, f.verts, e);
        SurfAnalData* a = RND_AnalData(e);
        // The pairs are read by vertex number, so their count must match the current faceting.
        if (scan && a && a->m_curvatures && a->m_count == f.nv)
            FindEntMinMax(min, max, f.nv, a->m_curvatures);
    }
}

void kvoFalseColorDlgC::SetMiddleLabel() {
    SetControlText(kMidLabel, Number((m_shownMax + m_shownMin) / 2).c_str());
}

void kvoFalseColorDlgC::ShowRange(double min, double max) {
    SetControlText(kMaxEdit, Number(max).c_str());
    SetControlText(kMidLabel, Number((max + min) / 2).c_str());
    SetControlText(kMinEdit, Number(min).c_str());
    // The program's own text is the shown range as it stands.
    m_shownMin = min;
    m_shownMax = max;
}

void kvoFalseColorDlgC::CheckForUpdate(short repaint) {
    double min = 0, max = 0;
    FindMinMax(min, max);
    // The comparison is with the last range found, not the one shown. A number the user typed
    // therefore survives later checks until the found range itself changes.
    if (MATHU_ValChanged(min, m_foundMin) || MATHU_ValChanged(max, m_foundMax)) {
        // Set before the mapping, because SetFalseColorMap reads it to choose which bodies to
        // colour.
        m_repaintPending = repaint;
        m_foundMin = min;
        m_foundMax = max;
        m_shownMin = min;
        m_shownMax = max;
        SetFalseColorMap(min, max);
        ShowRange(min, max);
    }
    // A zero argument also drops a repaint that was already pending. Otherwise a request left by
    // typing or by the mouse is carried out here, even when the range found has not changed.
    m_repaintPending = short(m_repaintPending && repaint);
    if (m_repaintPending) {
        RepaintCurrentView();
        m_repaintPending = 0;
    }
}

void kvoFalseColorDlgC::drawColorMap() {
    const int n = Bands();
    if (n <= 0 || !m_sysObj) return;
    SYS_SetDialogPort(m_sysObj);
    for (int h = 0; h < n; ++h) {
        // The top row shows the highest band, n - 1, and the bottom row band 0.
        G2D_setRGBcolor(m_colors[size_t(n - 1 - h)]);
        G2D_line2d(m_bar.left, short(m_bar.top + h), m_bar.right, short(m_bar.top + h));
    }
    const short q = short((m_bar.right - m_bar.left + 1) / 4);
    const int height = m_hist.bottom - m_hist.top + 1;
    G2D_setRGBcolor(m_colors[0]);
    const short midY = short(m_bar.top + n / 2);
    G2D_line2d(m_bar.right, midY, short(m_bar.right - q), midY);
    // With no counts to scale by, the drawing ends after the bar and its middle tick.
    if (m_largest <= 0) return;
    if (m_marked >= 0) {
        // The three lines form an arrowhead whose tip, at y - 1, lies on the marked band's row.
        // With 100 rows and band 30, that is top + 69, the same row as bottom - 30, which is how
        // MouseInDialog numbers the bands.
        const short y = short(m_bar.top + height - m_marked);
        const short x = short(m_bar.right - q);
        G2D_line2d(m_bar.left, short(y - 1), x, short(y - 4));
        G2D_line2d(x, short(y + 2), x, short(y - 3));
        G2D_line2d(m_bar.left, short(y - 1), x, short(y + 2));
    }
    const int width = m_hist.right - m_hist.left + 1;
    for (int i = 0; i < height && i < n; ++i) {
        const int band = height - 1 - i;
        const uint32_t c = m_counts[size_t(band)];
        if (c == 0) continue;
        // The lines grow leftwards from the right edge. With a largest count of 100 and a width of
        // 19, a count of 25 gives 4 pixels. An end band of 400 would give 76, so it is cut to 19
        // and drawn in another colour.
        int length = int(double(c) / m_largest * width);
        size_t colour = 0;
        if (band == m_marked)
            colour = 8;
        else if (length > width)
            colour = 2, length = width;
        // The index is limited to the table because a very short bar may have fewer than nine
        // bands.
        G2D_setRGBcolor(m_colors[std::min(colour, m_colors.size() - 1)]);
        G2D_line2d(short(m_hist.right - length), short(m_hist.top + i), m_hist.right,
                   short(m_hist.top + i));
    }
}

void kvoFalseColorDlgC::RangeTyped(unsigned id, kvoEvent& event) {
    // The timer is held while the range changes and started again at the end, whether or not the
    // text was accepted.
    m_timer.Disable();
    kvoControl* c = FindCtl(id);
    char text[256] = {};
    double v = 0;
    if (c && GetControlText(id, text, short(sizeof text)) && ReadNumber(text, &v)) {
        const bool isMax = id == kMaxEdit;
        // The program writes its texts together with the shown range itself; a typed number
        // counts when it changes the range and keeps it ordered.
        const bool ordered = isMax ? v >= m_shownMin : v <= m_shownMax;
        if (!c->QryAPISetText() && ordered &&
            MATHU_ValChanged(v, isMax ? m_shownMax : m_shownMin)) {
            (isMax ? m_shownMax : m_shownMin) = v;
            SetFalseColorMap(m_shownMin, m_shownMax);
            SetMiddleLabel();
            // The drawing is not repainted here but at the next CheckForUpdate with a nonzero
            // argument, so several keystrokes can share one repaint.
            m_repaintPending = 1;
        }
    }
    m_timer.Enable(1);
    event.SetHandled();
}

void kvoFalseColorDlgC::MouseInDialog(kvoEvent& event) {
    kvoPoint p = event.m_pos;
    ScreenToClient(p);
    // The bar's rectangle is in client coordinates, so the test needs the converted point.
    const bool overBar = m_bar.Contains(p);
    if (event.m_reason == 1 && (event.m_metaFlags & kvoEvtSetCursor)) {
        SYS_SetCursor(overBar ? 122 : 0);
        if (overBar) event.SetHandled();
        return;
    }
    if (event.m_reason != 2 || (event.m_metaFlags & kvoEvtOnEdge)) return;
    if (event.m_metaFlags & kvoEvtRightDown) {
        if (!overBar) return;
        const int h = m_bar.bottom - m_bar.top + 1;
        // Rows are counted from 1 at the top. The value under the pointer becomes the new end
        // nearest to it: with 100 rows and a range of 0 to 10, a right click on row 20 lowers the
        // maximum to 8, and one on row 80 raises the minimum to 2.
        const int y = p.y - m_bar.top + 1;
        const double span = m_shownMax - m_shownMin;
        if (h * 0.5 > y) {
            m_shownMax = m_shownMax - span * y / h;
            SetControlText(kMaxEdit, Number(m_shownMax).c_str());
        } else {
            m_shownMin = m_shownMin + span * (h - y) / h;
            SetControlText(kMinEdit, Number(m_shownMin).c_str());
        }
        SetFalseColorMap(m_shownMin, m_shownMax);
        SetMiddleLabel();
        m_repaintPending = 1;
        event.SetHandled();
    } else if (event.m_metaFlags & kvoEvtLeftDown) {
        // The bottom row is band 0. A left click away from the bar gives -1, which removes the
        // mark; a click on the band already marked changes nothing.
        const short band = overBar ? short(m_bar.bottom - p.y) : short(-1);
        if (band == m_marked) return;
        m_marked = band;
        SetFalseColorMap(m_shownMin, m_shownMax);
        m_repaintPending = 1;
        event.SetHandled();
    }
}

void kvoFalseColorDlgC::Recalculate(bool all) {
    // Clearing the stored range makes FindMinMax scan the bodies again. The found range must be
    // cleared as well, or CheckForUpdate would see an unchanged result and leave a typed range on
    // show.
    setCurDrawWindowMinMax(kUnsetMin, kUnsetMax, all);
    m_foundMin = m_shownMin = kUnsetMin;
    m_foundMax = m_shownMax = kUnsetMax;
    CheckForUpdate(1);
}

short kvoFalseColorDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    // The dialog's own window: its events, its repaint under its handle, pointer events away
    // from every control.
    const bool own =
        id == 1 || id == GetId() || event.m_group == 1 || (event.m_group == 0 && !FindCtl(id));
    if (own) {
        // The dialog window itself.
        if (event.m_group == 1) {
            switch (r) {
            case 257:
                CheckForUpdate(1);
                break;
            case 259:
            case 265:
                // Terminating the dialog is not enough to leave RunModeless, whose loop ends when
                // NewOption is set.
                Terminate(0);
                NewOption = 1;
                event.SetHandled();
                return 1;
            case 260:
                drawColorMap();
                return 0;
            default:
                break;
            }
        } else if (event.m_group == 0) {
            MouseInDialog(event);
            return event.m_handled;
        }
        return kvoUpdateTimerDlgC::DispatchEvent(1, event);
    }
    switch (id) {
    case kMaxEdit:
    case kMinEdit:
        if (r == kEvTextChange) RangeTyped(id, event);
        return event.m_handled;
    case kSelectedOnly:
        if (r == kEvCheckClick) {
            // A click must leave the box on or off, so the unknown state becomes off.
            if (auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(id)); box && box->IsUnknown())
                box->SetChecked(0);
            event.SetHandled();
        }
        return event.m_handled;
    case kRecalc:
    case kRecalcAll:
        if (r == kEvPushClick) {
            Recalculate(id == kRecalcAll);
            event.SetHandled();
        }
        return event.m_handled;
    // There is nothing to confirm, as changes take effect at once; the event stops here and the
    // dialog stays open.
    case kvoIdOK:
        return 0;
    case kvoIdCancel:
        if (r == kEvPushClick) {
            Terminate(0);
            event.SetHandled();
        } else if (r == 2 && (event.m_metaFlags & (kvoEvtLeftDown | kvoEvtRightDown))) {
            event.SetHandled();
        }
        return event.m_handled;
    default:
        return kvoUpdateTimerDlgC::DispatchEvent(1, event);
    }
}

// ---------------------------------------------------------------------------------------------

kvoCrvPlotSettingsDlgC::kvoCrvPlotSettingsDlgC(kvoList* entities, unsigned flagsA, unsigned flagsB)
    : kvoFalseColorDlgC(kvoIdDialog, SS_Text(kStr3562_CurvaturePlotSettings).c_str(), entities,
                        kvoRect(0, 0, 100, 350), kvoRect(6, 90, 94, 350), "Curvature Plot Settings",
                        0, flagsA, flagsB) {
    AddControl(new kvoGroupControl(this, 101, 0x20000000, SS_Text(kStr3563_PlotStyle).c_str(),
                                   kvoRect(6, 2, 94, 90)));
    kvoRect r(12, 17, 88, 34);
    // The button ids, the captions' string ids and the curvature kinds run in step: id 104 is kind
    // 2 and takes the third string. Reordering one means reordering all three.
    for (unsigned id = 102; id <= 105; ++id, r.OffsetBy(0, 18))
        AddControl(new kvoRadioBtnControl(this, id, 0,
                                          SS_Text(kStr3564_Gaussian + (id - 102)).c_str(), r));
    PlaceBesideDrawing();
    SurfAnalSettings* s = WindowSettings();
    // The stored kind is limited to 0 to 3 before it becomes a button id, so a value out of range
    // still selects one of the buttons.
    m_style = 102 + unsigned(s ? std::clamp(int(s->curvatureKind), 0, 3) : 0);
    for (unsigned id = 102; id <= 105; ++id)
        if (auto* radio = dynamic_cast<kvoRadioBtnControl*>(FindCtl(id)))
            radio->SetChecked(id == m_style);
}

kvoCrvPlotSettingsDlgC::~kvoCrvPlotSettingsDlgC() {
    SavePosition();
    if (SurfAnalSettings* s = WindowSettings(); s && Kind() >= 0) {
        s->setCurvatureCurAnalys(Kind());
        // An unset range is inverted and is not stored, so it cannot replace a good one. This has
        // to happen here, since Kind() belongs to the derived class and is gone in the base
        // destructor.
        if (m_shownMin <= m_shownMax) s->setMinMax(Kind(), m_shownMin, m_shownMax);
    }
}

void kvoCrvPlotSettingsDlgC::RND_CurvatureEntMethod(long n, DPt3D* vertices, EntData* e) {
    if (Analysable(e)) MakeBuffers(e, n, vertices, false);
}

void kvoCrvPlotSettingsDlgC::FindEntMinMax(double& min, double& max, long count, const double* k) {
    // The range passed in is widened, so successive bodies add to one result. From the unset
    // range, the values 3 and -1 give -1 to 3. Values that are not numbers, or lie at or beyond
    // 1e12 either way, are left out.
    for (long i = 0; i < count; ++i) {
        const double v = Kind() < 0 ? 0 : RND_CurvatureValue(Kind(), k[2 * i], k[2 * i + 1]);
        if (std::isnan(v)) continue;
        if (v > max && v < 1e12) max = v;
        if (v < min && v > -1e12) min = v;
    }
}

void kvoCrvPlotSettingsDlgC::getCurDrawWindowMinMax(double& min, double& max) {
    // Without settings or a valid kind the range stays unset, which makes FindMinMax scan.
    min = kUnsetMin;
    max = kUnsetMax;
    if (SurfAnalSettings* s = WindowSettings(); s && Kind() >= 0) s->getMinMax(Kind(), min, max);
}

void kvoCrvPlotSettingsDlgC::setCurDrawWindowMinMax(double min, double max, bool all) {
    SurfAnalSettings* s = WindowSettings();
    if (!s) return;
    // This covers the four curvature kinds only; slot 4 holds the draft angle's range and is left
    // alone.
    if (all)
        for (int k = 0; k < 4; ++k)
            s->setMinMax(k, min, max);
    else if (Kind() >= 0)
        s->setMinMax(Kind(), min, max);
}

unsigned char kvoCrvPlotSettingsDlgC::curSurfAnalIsEnabled(EntData* e) {
    SurfAnalData* a = Analysable(e) ? RND_AnalData(e) : nullptr;
    return a ? a->m_curvaturePlot : 0;
}

void kvoCrvPlotSettingsDlgC::SetEntFalseColorMap(EntData& e, double min, double max) {
    const FacetArrays f = FacetsOf(&e);
    if (f.nf <= 0 || f.nv <= 0 || f.nn <= 0) return;
    // The buffers are brought to the current vertex count before the loop, which indexes them by
    // f.nv.
    RND_CurvatureEntMethod(f.nv, f.verts, &e);
    SurfAnalData* a = RND_AnalData(&e);
    if (!Analysable(&e) || !a || !a->m_curvatureColors || !a->m_curvatures) return;
    const int kind = Kind();
    for (long i = 0; i < f.nv; ++i) {
        // The two principal curvatures are kept and the kind is applied at each colouring, so
        // changing the plot style needs no new evaluation by the modeler.
        const double v =
            kind < 0 ? (min + max) / 2
                     : RND_CurvatureValue(kind, a->m_curvatures[2 * i], a->m_curvatures[2 * i + 1]);
        a->m_curvatureColors[i] = MapK2RGB(v, min, max);
    }
}

void kvoCrvPlotSettingsDlgC::evtPlotStyle(unsigned id) {
    // The old kind is read before the style changes, because the numbers in the boxes belong to it
    // and are stored under it.
    const int old = Kind();
    m_style = id;
    double storedMin = kUnsetMin, storedMax = kUnsetMax;
    SurfAnalSettings* s = WindowSettings();
    if (s && old >= 0) s->getMinMax(old, storedMin, storedMax);
    char text[256] = {};
    double lo = storedMin, hi = storedMax;
    if (!(GetControlText(kMinEdit, text, short(sizeof text)) && ReadNumber(text, &lo)))
        lo = storedMin;
    if (!(GetControlText(kMaxEdit, text, short(sizeof text)) && ReadNumber(text, &hi)))
        hi = storedMax;
    // A box that does not read falls back to its stored end. If the two then disagree in order,
    // both stored ends are taken together.
    if (lo > hi) {
        lo = storedMin;
        hi = storedMax;
    }
    if (s && old >= 0) s->setMinMax(old, lo, hi);
    // Forgetting the found range makes CheckForUpdate colour by the new kind even when its range
    // happens to equal the old one.
    m_foundMin = m_shownMin = kUnsetMin;
    m_foundMax = m_shownMax = kUnsetMax;
    CheckForUpdate(1);
}

short kvoCrvPlotSettingsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (event.m_group == 1) {
        if (event.m_reason == 259) Terminate(1);
        return kvoFalseColorDlgC::DispatchEvent(1, event);
    }
    if (id == kvoIdDialog) return kvoFalseColorDlgC::DispatchEvent(1, event);
    if (id >= 102 && id <= 105 && event.m_reason == kEvRadioClick) {
        // The buttons are made exclusive here by setting each one.
        for (unsigned r = 102; r <= 105; ++r)
            if (auto* radio = dynamic_cast<kvoRadioBtnControl*>(FindCtl(r)))
                radio->SetChecked(r == id);
        evtPlotStyle(id);
        event.SetHandled();
        return 1;
    }
    // Other events of the group box and the radio buttons end here and do not reach the base
    // class's default handling.
    if (id == 101 || (id >= 102 && id <= 105)) return 0;
    return kvoFalseColorDlgC::DispatchEvent(id, event);
}

// ---------------------------------------------------------------------------------------------

kvoDraftAnglePlotSettingsDlgC::kvoDraftAnglePlotSettingsDlgC(kvoList* entities, unsigned flagsA,
                                                             unsigned flagsB)
    : kvoFalseColorDlgC(kvoIdDialog, SS_Text(kStr1030_Taper).c_str(), entities,
                        kvoRect(0, 0, 100, 275), kvoRect(), "Draft Angle", 1, flagsA, flagsB) {
    PlaceBesideDrawing();
}

kvoDraftAnglePlotSettingsDlgC::~kvoDraftAnglePlotSettingsDlgC() {
    SavePosition();
    // Slot 4 follows the four curvature kinds in the window's settings. As above, an inverted
    // range is not stored.
    if (SurfAnalSettings* s = WindowSettings(); s && m_shownMin <= m_shownMax)
        s->setMinMax(4, m_shownMin, m_shownMax);
}

void kvoDraftAnglePlotSettingsDlgC::RND_CurvatureEntMethod(long n, DPt3D* vertices, EntData* e) {
    if (Analysable(e)) MakeBuffers(e, n, vertices, true);
}

void kvoDraftAnglePlotSettingsDlgC::FindEntMinMax(double& min, double& max, long, const double*) {
    // The starting range is one degree either side of zero, whatever the bodies hold; the vertices
    // are not examined.
    min = -1.0;
    max = 1.0;
}

void kvoDraftAnglePlotSettingsDlgC::getCurDrawWindowMinMax(double& min, double& max) {
    if (SurfAnalSettings* s = WindowSettings()) s->getMinMax(4, min, max);
}

void kvoDraftAnglePlotSettingsDlgC::setCurDrawWindowMinMax(double min, double max, bool) {
    if (SurfAnalSettings* s = WindowSettings()) s->setMinMax(4, min, max);
}

unsigned char kvoDraftAnglePlotSettingsDlgC::curSurfAnalIsEnabled(EntData* e) {
    SurfAnalData* a = Analysable(e) ? RND_AnalData(e) : nullptr;
    return a ? a->m_draftPlot : 0;
}

void kvoDraftAnglePlotSettingsDlgC::SetEntFalseColorMap(EntData& e, double min, double max) {
    const FacetArrays f = FacetsOf(&e);
    // The loop pairs normal j with colour j, so it needs exactly one normal for each vertex.
    if (f.nf <= 0 || f.nv <= 0 || f.nn <= 0 || f.nn != f.nv) return;
    RND_CurvatureEntMethod(f.nv, f.verts, &e);
    SurfAnalData* a = RND_AnalData(&e);
    if (!Analysable(&e) || !a || !a->m_draftColors) return;
    // Without a work plane the pull direction is the Z axis.
    const Pt3D pull = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
    const float d[3] = {float(pull.x), float(pull.y), float(pull.z)};
    for (long j = 0; j < f.nv; ++j) {
        const DPt3D& n = f.norms[j];
        const float dot = float(n.x) * d[0] + float(n.y) * d[1] + float(n.z) * d[2];
        // This is 90 degrees less the angle between normal and pull. A face looking along the pull
        // gives 90, a wall parallel to it gives 0, and a face looking against it gives -90.
        const double value = MATHU_acos(dot) * -57.29577951308232 + 90;
        a->m_draftColors[j] = MapK2RGB(value, min, max);
    }
}

short kvoDraftAnglePlotSettingsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kvoIdDialog) return kvoFalseColorDlgC::DispatchEvent(1, event);
    return kvoFalseColorDlgC::DispatchEvent(id, event);
}

// ---------------------------------------------------------------------------------------------

namespace {

template <class Dialog> void RunModeless(std::vector<EntData*> const& bodies, bool draft) {
    kvoList list;
    // The bodies the command is chosen on show the plot.
    for (EntData* e : bodies) {
        list.Add(e);
        // The plot flags are set before the dialog exists, because getEntList keeps only bodies
        // whose flag is on.
        if (SurfAnalData* a = Analysable(e) ? RND_AnalData(e) : nullptr)
            (draft ? a->m_draftPlot : a->m_curvaturePlot) = 1;
    }
    NewOption = 0;
    {
        // The dialog keeps a pointer to the list, so the list is declared outside this block and
        // outlives it. Leaving the block runs the destructor, which stores the range.
        Dialog dialog(&list, 0, 0x8000000u);
        dialog.Manage();
        short x = 0, y = 0, button = 0, window = 0;
        char key = 0;
        // Events are served inside EVT_GetMouse until NewOption is set, as the dialog's close
        // event does. It is cleared beforehand so that an earlier value does not end the loop at
        // once.
        while (!NewOption)
            EVT_GetMouse(&x, &y, &key, &button, 0, &window);
        WINDOW_SetFileChanged(1);
    }
}

void Plot(short kind, std::vector<EntData*> const& bodies) {
    if (kind == 6)
        rnd_Gaussian(bodies);
    else if (kind == 7)
        rnd_DraftAngle(bodies);
}

// The shaded display's unseen use: the body's colours by the window's stored range.
void Colour(short kind, EntData* e) {
    // The dialog is built but not managed, and the zero argument colours the body without asking
    // for a repaint of the view. Its destructor stores the range found, so the next body is
    // coloured by the same one.
    kvoList list;
    list.Add(e);
    if (kind == 6) {
        kvoCrvPlotSettingsDlgC dialog(&list, 0, 0);
        dialog.CheckForUpdate(0);
    } else if (kind == 7) {
        kvoDraftAnglePlotSettingsDlgC dialog(&list, 0, 0);
        dialog.CheckForUpdate(0);
    }
}

// The modeler stops at the first point it cannot evaluate (a pole of the surface's
// parameters): the rest are asked again, and that point a little way towards its neighbour,
// where the surface is regular.
void ModelerCurvatures(EntData* e, long n, double* k, DPt3D* points) {
    if (n <= 0) return;
    // A body the modeler does not know writes nothing, not even its marks.
    const double first = k[0];
    // The mark shows whether the first call wrote anything. If it is still there, the old value is
    // put back and the buffer is left as it came.
    k[0] = std::numeric_limits<double>::quiet_NaN();
    std::map<std::array<float, 3>, std::array<double, 2>> nudged;
    long start = 0;
    while (start < n) {
        GEI_SurfaceCurvature(e, n - start, k + 2 * start, nullptr, points + start, nullptr);
        if (start == 0 && std::isnan(k[0])) {
            k[0] = first;
            return;
        }
        // The first entry that still reads as not computed is where the modeler stopped. If that
        // is vertex 2 of 5, vertices 0 and 1 are done and the next call starts at vertex 3.
        long failed = start;
        while (failed < n && k[2 * failed] != kGEICurvatureNotComputed)
            ++failed;
        if (failed >= n) break;
        const DPt3D& p = points[failed];
        // A pole is one point that many vertices share: nudged once.
        if (const auto same = nudged.find({p.x, p.y, p.z}); same != nudged.end()) {
            k[2 * failed] = same->second[0];
            k[2 * failed + 1] = same->second[1];
            start = failed + 1;
            continue;
        }
        // The neighbour is the next vertex, or the previous one for the last. A single vertex is
        // its own neighbour, which gives a length of zero and no attempt.
        const DPt3D& q = points[failed + 1 < n ? failed + 1 : (failed > 0 ? failed - 1 : failed)];
        const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
        const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
        for (double step : {1e-4, 1e-3, 1e-2}) {
            if (len <= 0 || k[2 * failed] != kGEICurvatureNotComputed) break;
            // The steps grow until one is answered, and the cap keeps the point within the first
            // half of the way. At a length of 0.001, the first step gives t = 0.1 and the later
            // two give 0.5.
            const double t = std::min(step / len, 0.5);
            Pt3D nudged(p.x + t * dx, p.y + t * dy, p.z + t * dz);
            double pair[2] = {kGEICurvatureNotComputed, kGEICurvatureNotComputed};
            GEI_SurfaceCurvature(e, 1, pair, &nudged, nullptr, nullptr);
            k[2 * failed] = pair[0];
            k[2 * failed + 1] = pair[1];
        }
        // Failures are remembered too, so other vertices at the same coordinates do not repeat the
        // attempts.
        nudged[{p.x, p.y, p.z}] = {k[2 * failed], k[2 * failed + 1]};
        // Moving past the failed vertex whatever the outcome is what guarantees that the loop
        // ends.
        start = failed + 1;
    }
    // What no nudge reached takes the curvatures of the nearest vertex the modeler answered.
    for (long j = 0; j < n; ++j) {
        if (k[2 * j] != kGEICurvatureNotComputed) continue;
        long best = -1;
        double bestD = 0;
        for (long i = 0; i < n; ++i) {
            // Vertices filled by this pass count as answered for the later ones. Squared distances
            // are enough to find the nearest, and if no vertex has an answer the marks stay.
            if (i == j || k[2 * i] == kGEICurvatureNotComputed) continue;
            const double dx = points[i].x - points[j].x, dy = points[i].y - points[j].y,
                         dz = points[i].z - points[j].z, d = dx * dx + dy * dy + dz * dz;
            if (best < 0 || d < bestD) best = i, bestD = d;
        }
        if (best < 0) return;
        k[2 * j] = k[2 * best];
        k[2 * j + 1] = k[2 * best + 1];
    }
}

} // namespace

void rnd_Gaussian(std::vector<EntData*> const& bodies) {
    RunModeless<kvoCrvPlotSettingsDlgC>(bodies, false);
}

void rnd_DraftAngle(std::vector<EntData*> const& bodies) {
    RunModeless<kvoDraftAnglePlotSettingsDlgC>(bodies, true);
}

void DLG_InstallFalseColor() {
    // The shaded display reaches the dialogs through these function pointers, which take the
    // analysis as kind 6 for curvature or 7 for draft angle; Plot and Colour ignore other kinds.
    RND_FalseColorServices& hooks = RND_FalseColorHooks();
    hooks.curvatures = &ModelerCurvatures;
    hooks.plot = &Plot;
    hooks.colour = &Colour;
}
