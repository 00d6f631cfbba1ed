// The symbol lists and the frame-style button of the geometric tolerance dialogs.

#include "interaction/dialogs/gdtlists.h"

#include "foundation/strings/istring.h"
#include "foundation/units/units.h"
#include "interaction/ui/kvoevent.h"
#include "model/dimensions/ndimgdt.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_toolkit.h"

#include <cstdio>
#include <cstring>

namespace {

// The buffer is static so that the pointer handed to the base constructor outlives this call;
// every call refills the same 64 bytes.
const char* FontName() {
    static char name[64];
    return GDTDim::GetFontName(name, sizeof name);
}

// In these tables the position counts: entry k - 1 becomes list item k, and k is what the callout
// data stores. In kMatCond the stored value 2 stands for character 9. Reordering a table or
// inserting in the middle changes the meaning of stored values; appending does not.
constexpr short kGeomCharac[] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33};
constexpr short kTolShape[] = {3};
constexpr short kMatCond[] = {10, 9, 13};
constexpr short kModOther[] = {5, 14, 15};
constexpr short kProjZone[] = {12};
constexpr short kFeature[] = {3, 6, 8, 4, 7, 34, 2, 19, 18, 36, 35};
constexpr short kTolType[] = {5, 14};

// Takes the length from the array type, so a table can grow without a second number to keep in
// step.
template <size_t N> constexpr short Count(const short (&)[N]) {
    return static_cast<short>(N);
}

} // namespace

kvoGDTListControl::kvoGDTListControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                     const kvoRect& rect, const short* symbols, short count,
                                     bool symbolFont)
    : kvoDropDownControl(dialog, id, flags, rect, symbolFont ? FontName() : nullptr,
                         symbolFont ? 18 : 0, symbolFont ? 1 : 0) {
    // The blank item goes in first and past AddTextItem, so it takes index 0 and stays out of
    // m_count.
    AddItem("", 0);
    for (short i = 0; symbols && i < count; ++i) {
        // A character without a glyph still gets an empty item; skipping it would move all later
        // symbols down by one value.
        const char* glyph = GDTDim::CharId2Str(symbols[i]);
        AddTextItem(glyph ? glyph : "");
    }
    // Without a symbol table the derived constructor still has its texts to add, so it makes the
    // first selection itself.
    if (symbols) SetCurItem(short(-1));
}

// Counts the items after the blank one, which makes m_count the highest value the list accepts as
// well as their number.
void kvoGDTListControl::AddTextItem(const char* text) {
    AddItem(text, 0);
    ++m_count;
}

// Values outside 1 to m_count, and those the base refuses, end at item 0. With the three entries
// of kMatCond, 3 selects item 3 while 4 and -1 select the blank. The result can be that of the
// fallback, so nonzero does not prove that the value was taken.
short kvoGDTListControl::SetCurItem(short value) {
    if (value > 0 && value <= m_count && kvoDropDownControl::SetCurItem(unsigned(value))) return 1;
    return kvoDropDownControl::SetCurItem(0u);
}

short kvoGDTListControl::GetCurValue() {
    unsigned index = 0;
    if (!kvoDropDownControl::GetCurItem(&index, nullptr, 0)) return -1;
    return index >= 1 && index <= unsigned(m_count) ? short(index) : short(-1);
}

DDGeomCharac::DDGeomCharac(kvoDialog* d, unsigned id, unsigned f, const kvoRect& r)
    : kvoGDTListControl(d, id, f, r, kGeomCharac, Count(kGeomCharac), true) {}
DDTolShape::DDTolShape(kvoDialog* d, unsigned id, unsigned f, const kvoRect& r)
    : kvoGDTListControl(d, id, f, r, kTolShape, Count(kTolShape), true) {}
DDTolModMatCond::DDTolModMatCond(kvoDialog* d, unsigned id, unsigned f, const kvoRect& r)
    : kvoGDTListControl(d, id, f, r, kMatCond, Count(kMatCond), true) {}
DDTolModOther::DDTolModOther(kvoDialog* d, unsigned id, unsigned f, const kvoRect& r)
    : kvoGDTListControl(d, id, f, r, kModOther, Count(kModOther), true) {}
DDProjTolZone::DDProjTolZone(kvoDialog* d, unsigned id, unsigned f, const kvoRect& r)
    : kvoGDTListControl(d, id, f, r, kProjZone, Count(kProjZone), true) {}
DDFeature::DDFeature(kvoDialog* d, unsigned id, unsigned f, const kvoRect& r)
    : kvoGDTListControl(d, id, f, r, kFeature, Count(kFeature), true) {}
DDTolType::DDTolType(kvoDialog* d, unsigned id, unsigned f, const kvoRect& r)
    : kvoGDTListControl(d, id, f, r, kTolType, Count(kTolType), true) {}

DDMinMaxAvg::DDMinMaxAvg(kvoDialog* d, unsigned id, unsigned f, const kvoRect& r)
    : kvoGDTListControl(d, id, f, r, nullptr, 0, false) {
    // The order of these string ids fixes the stored values 1 to 4, as the table positions do for
    // the symbol lists.
    for (unsigned s : {3699u, 3700u, 3701u, 4620u})
        AddTextItem(SS_Text(s).c_str());
    SetCurItem(short(-1));
}

kvoFrameBtnControl::kvoFrameBtnControl(kvoDialog* dialog, unsigned id, unsigned radioId,
                                       const kvoRect& rect, unsigned flags)
    : kvoDrawnBtnControl(dialog, id, flags, rect), m_radioId(radioId) {}

short kvoFrameBtnControl::_HandleEvent(kvoDialog* dialog, kvoEvent& event) {
    if (event.m_group != 5) return 0;
    if (event.m_reason == kEvPushPaint) {
        // The drawing calls name no target, so the dialog's port has to be current before
        // DrawSketch runs.
        if (dialog) SYS_SetDialogPort(dialog->GetSysObj());
        DrawSketch(static_cast<kvoEventPushBtn&>(event).m_bounds);
        event.SetHandled();
        return 1;
    }
    if (event.m_reason == kEvPushClick) {
        // The page stores the style: the click goes on.
        if (dialog) {
            // The loop below covers the three layout radios, so the one for no frame is cleared
            // separately. For m_radioId 307 the outcome is 307 checked and 304, 305 and 309 clear.
            if (auto* none = dynamic_cast<kvoRadioBtnControl*>(dialog->FindCtl(304)))
                none->SetChecked(0);
            for (unsigned radio : {305u, 307u, 309u})
                if (auto* r = dynamic_cast<kvoRadioBtnControl*>(dialog->FindCtl(radio)))
                    r->SetChecked(radio == m_radioId ? 1 : 0);
        }
        return 1;
    }
    event.SetHandled();
    return 1;
}

void kvoFrameBtnControl::DrawSketch(const kvoRect& bounds) const {
    short l = bounds.left, t = short(bounds.top + 2), r = short(bounds.right - 1),
          b = short(bounds.bottom - 1 - 2);
    // Bounds too flat for the margins collapse to a single line, which keeps height at 1 or more.
    if (b < t) b = t;
    const short height = short(b - t + 1);
    G2D_SetPenPattern(-2);
    SYS_SetFont(GDTDim::GetFontId(), 14, 129);
    const char* glyph = GDTDim::CharId2Str(3);
    if (!glyph) glyph = "";
    short textHeight = 0;
    const short w = G2D_getstrwidth(glyph, &textHeight);
    const short ascent = short(textHeight * 3 / 4);
    // c is the width of the first cell, h the offset of the middle line, and q the distance from a
    // row's bottom up to the baseline that centres the glyph. Bounds from 15 to 52 give t 17, b
    // 49, height 33, c 24 and h 16.
    const short c = short(3 * height / 4), q = short(height / 4 - ascent / 2 + 1),
                h = short(height / 2);
    const short gx = short(l + (c - w) / 2);
    if (m_radioId == 305) {
        // The single row takes the middle half of the height: t 17 and b 49 become 25 and 41. The
        // outline and torn edge below use the moved values too.
        t = short(t + height / 4);
        b = short(b - height / 4);
        G2D_writes(gx, short(b - q), glyph);
        G2D_line2d(short(l + c), t, short(l + c), b);
    } else if (m_radioId == 307) {
        G2D_writes(gx, short(b - q), glyph);
        G2D_writes(gx, short(b - h - q), glyph);
        G2D_line2d(short(l + c), t, short(l + c), b);
        G2D_line2d(l, short(t + h), short(r - 3), short(t + h));
    } else if (m_radioId == 309) {
        // One glyph, raised by half a row, serves both rows; the middle line therefore starts at
        // the cell border and not at the left edge.
        G2D_writes(gx, short(b - h / 2 - q), glyph);
        G2D_line2d(short(l + c), t, short(l + c), b);
        G2D_line2d(short(l + c), short(t + h), short(r - 3), short(t + h));
    }
    G2D_MoveTo(short(r - 3), t);
    G2D_LineTo(l, t);
    G2D_LineTo(l, b);
    G2D_LineTo(short(r - 3), b);
    // The torn right end.
    t = short(t - 2);
    b = short(b + 2);
    // The tear overshoots the frame by 2 at both ends and is mirrored about its middle through
    // fractions of its height. For t 15 and b 51, h2 is 37 and the offsets are 7, 11 and 14.
    const short h2 = short(b - t + 1), f1 = short(h2 / 5), f3 = short(3 * h2 / 10),
                f4 = short(4 * h2 / 10);
    const short xs[] = {
        short(r - 6), short(r - 3), r,           r, short(r - 1), short(r - 4), short(r - 6),
        short(r - 6), short(r - 3), short(r + 1)};
    const short ys[] = {t,
                        short(t + 2),
                        short(t + f1),
                        short(t + f3),
                        short(t + f4),
                        short(b - f4),
                        short(b - f3),
                        short(b - f1),
                        short(b - 2),
                        short(b + 1)};
    G2D_MoveTo(xs[0], ys[0]);
    for (int i = 1; i < 10; ++i)
        G2D_LineTo(xs[i], ys[i]);
}

const char* GDT_FormatValue(double value, char* text, unsigned size) {
    if (!text || !size) return "";
    std::snprintf(text, size, "%.16f", value);
    // Zeros are stripped only behind a decimal point, so a text such as "inf" stays whole. 2.5 is
    // cut back to "2.5", and 3 first to "3." and then to "3".
    if (std::strchr(text, '.')) {
        size_t n = std::strlen(text);
        while (n > 0 && text[n - 1] == '0')
            text[--n] = '\0';
        if (n > 0 && text[n - 1] == '.') text[--n] = '\0';
    }
    // Negative zero, or a negative value too small for 16 decimals such as -1e-20, arrives here as
    // "-0".
    if (!std::strcmp(text, "-0")) std::snprintf(text, size, "0");
    return text;
}

const char* GDT_FormatLength(double inches, char* text, unsigned size) {
    return GDT_FormatValue(UNIT_ConvertTo(inches, -1), text, size);
}

// Returns a reference to the one shared slot, so callers can set or clear the script through it;
// an empty function means no script.
DLG_GDTScript& DLG_GDTScriptSlot() {
    static DLG_GDTScript script;
    return script;
}

short GDT_RunDialog(kvoDialog& dialog) {
    DLG_GDTScript& script = DLG_GDTScriptSlot();
    if (!script) return dialog.Manage();
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(&dialog, kvoIdDialog, shown);
    script(dialog);
    // A script that returns without having ended the dialog counts as not accepted.
    return dialog.IsDone() ? dialog.Result() : 0;
}
