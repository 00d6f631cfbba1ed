// Tolerance callouts: the text items built from the data, their layout on the leader with
// decimal points lined up, and the frame's lines drawn and exploded from the cell data.
#include "model/dimensions/ndimgdt.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/dimenformat.h"
#include "model/dimensions/ndimgeom.h"
#include "model/entities/entutil.h"
#include "model/entities/linkdue.h"
#include "model/preferences/prefs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

using namespace dimgeom;

namespace {

// Built on the first call and then shared, so the font lookups and the symbol strings below all
// work on one table.
CharIdTable& Table() {
    static CharIdTable table;
    return table;
}

// Character ids of the symbol codes.
constexpr short kFeatureChar[12] = {-1, 3, 6, 8, 4, 7, 34, 2, 19, 18, 36, 35};
// Indexed by geomCharac, with slot 0 as a filler: codes 1 to 14 give ids 20 to 33. Callers check
// the code's range before they index these arrays.
constexpr short kCharacChar[15] = {-1, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33};
constexpr short kMatCondChar[4] = {-1, 10, 9, 13};
constexpr short kModOtherChar[4] = {-1, 5, 14, 15};
constexpr short kDiameterChar = 3;
constexpr short kProjZoneChar = 12;

// An axis with no length, as in a record that was never filled in, is replaced by the fallback, so
// the layout always has a direction to move along.
Pt3D Axis(Pt3D const& a, Pt3D const& fallback) {
    const Pt3D u = Unit(a);
    return Len(u) > 0 ? u : fallback;
}
Pt3D X(DimenClass const& d) {
    return Axis(d.dimData.xAxis, Pt3D(1, 0, 0));
}
Pt3D Y(DimenClass const& d) {
    return Axis(d.dimData.yAxis, Pt3D(0, 1, 0));
}
Pt3D Z(DimenClass const& d) {
    return Axis(d.dimData.zAxis, Pt3D(0, 0, 1));
}

// True just when the item uses the symbol font and the dimension itself does not. If the whole
// dimension is set in the symbol font, its symbols and numbers are placed alike, with no extra
// lift.
bool IsSymbolText(DimenClass const& d, TextClass const* t) {
    const short font = GDTDim::GetFontId();
    return t && t->GetTextType() == font && d.dimData.fontId != font;
}

// Item i as the symbol of character id c, in the symbol font at 1.2 times the height.
void SetSymbol(DimenClass& d, short i, short c) {
    // An id outside the table gives null and leaves the slot as it is. The string has to be set
    // first, because that call yields the text whose font and height are changed next.
    char const* s = GDTDim::CharId2Str(c);
    if (!s) return;
    TextClass* t = d.SetTextStr(i, s);
    if (!t) return;
    t->SetTextType(GDTDim::GetFontId());
    t->SetHeightPts(t->GetHeightPts(nullptr, 1) * 1.2f, 1);
}

// Picks the formatting path in Number: dim uses the dimension's own value formatting, tol uses its
// decimals with the separate leading and trailing zero settings for tolerances.
enum class Zeros { dim, tol };

std::string Number(DimenClass const& d, double v, Zeros z) {
    char buf[96] = {};
    if (z == Zeros::dim) {
        DIMEN_GetStrFromValue(const_cast<DimenClass*>(&d), v, buf);
        return buf;
    }
    DIMEN_ValueToString(d.GetDisplayUnits(1), 0, v, kDimValueLinear, d.DimNumDecimals(), buf,
                        d.TolLeadingZeros(), d.TolTrailingZeros());
    return buf;
}

void PutText(DimenClass& d, short i, std::string const& s) {
    d.SetTextStr(i, s.c_str());
}

// The font's ascent A and descent D for the height H.
void Metrics(DimenClass const& d, double* A, double* D) {
    // Splits H in the ratio the font reports, so A + D is H again. With H = 4, ascent 9 and
    // descent 3, A is 3 and D is 1. Without the hook both extents stay 0 and the fixed split below
    // applies.
    const double H = d.dimData.textHeight;
    short a = 0, ds = 0;
    if (TEXT_ViewHooks().fontInfo) {
        TextData font(d.dimData.fontId, d.dimData.fontStyle, float(H), 0);
        font.GetSize();
        TEXT_ViewHooks().fontInfo(font, &a, &ds);
    }
    // A font that reports no extent would make every cell NaN: take a common split.
    if (a + ds <= 0) {
        *A = 0.8 * H;
        *D = 0.2 * H;
        return;
    }
    *A = H * double(a) / double(a + ds);
    *D = H - *A;
}

} // namespace

// The allocation may yield null instead of throwing, which is why the routines that use the data
// test it before they go on.
GDTDim::GDTDim() {
    m_flags.SetSubType(kDimSubGDT);
    dimData.xAxis = Pt3D(1, 0, 0);
    dimData.yAxis = Pt3D(0, 1, 0);
    dimData.zAxis = Pt3D(0, 0, 1);
    dimData.gdtData = new (std::nothrow) GDTDimData();
}

// The callout gets a block of its own and the contents are copied into it. Sharing the source's
// pointer would have two dimensions free the same block.
GDTDim::GDTDim(DimenStruct* s) : DimenClass(s) {
    m_flags.SetSubType(kDimSubGDT);
    dimData.gdtData = new (std::nothrow) GDTDimData();
    if (s && s->gdtData && dimData.gdtData) *dimData.gdtData = *s->gdtData;
}

// The dimension frees the data with its other belongings, so copies made as plain dimensions
// free theirs too.
GDTDim::~GDTDim() = default;

short GDTDim::GetFontId() {
    return Table().GetFontId();
}

char const* GDTDim::GetFontName(char* buf, unsigned len) {
    return Table().GetFontName(buf, len);
}

// Each id has its own static two-byte buffer, so strings of different ids can be held at the same
// time and the caller must not free them. The cast to unsigned turns -1 into 65535, so one
// comparison rejects both negative and too large ids.
char const* GDTDim::CharId2Str(short id) {
    static char strings[CharIdTable::kSymbols][2];
    if (static_cast<unsigned short>(id) >= CharIdTable::kSymbols) return nullptr;
    CharIdTable& t = Table();
    // A code of -1 in the first entry marks a table that has not been filled yet; it is filled
    // here on first need.
    if (t[0].code == -1) t.InitCharIdTable();
    strings[id][0] = t[id].code > 0 ? char(t[id].byte) : '\0';
    strings[id][1] = '\0';
    return strings[id];
}

short GDTDim::WriteGDTData(DimenClass const& d, long file, char mode, short version) {
    return GDT_WriteBlock(d.dimData.gdtData, file, mode, version);
}

short GDTDim::ReadGDTData(DimenClass& d, long file, char mode) {
    // The old block is freed and the pointer cleared before reading, so a read that fails cannot
    // leave the dimension pointing at freed memory.
    delete d.dimData.gdtData;
    d.dimData.gdtData = nullptr;
    return GDT_ReadBlock(file, mode, &d.dimData.gdtData);
}

// Counts the frame's rows from the style, then corrects for unset characteristics. Style 2 with no
// second characteristic drops to one row, but style 3 keeps two, because its second row shares the
// first row's symbol. Without a first characteristic there is no frame at all, and composite is
// reported as false.
short GDTDim::RowCount(GDTDimData const& g, bool* composite) {
    short n = g.frameStyle == 1 ? 1 : (g.frameStyle == 2 || g.frameStyle == 3) ? 2 : 0;
    bool comp = g.frameStyle == 3;
    if (g.features[0].geomCharac == -1) {
        n = 0;
        comp = false;
    } else if (!comp && g.features[1].geomCharac == -1) {
        n = 1;
    }
    if (composite) *composite = comp;
    return n;
}

// Extends the leader from its knee by arrowLeader along the x axis, away from the tip. With points
// (0,0) and (3,4), x axis (1,0) and length 2, dot is 0.6 and the result is (5,4); with the knee at
// (-3,4), dot is -0.6 and the result is (-5,4). A leader at right angles to the x axis goes to the
// positive side.
Pt3D GetGDTLeaderStartPt(DimenClass const& d, double* dotOut) {
    if (!d.m_pts || d.NumDefPts < 2) {
        // With fewer than two points there is no direction; a dot of 1 makes the layout run to the
        // positive side.
        if (dotOut) *dotOut = 1;
        return d.m_pts && d.NumDefPts > 0 ? d.m_pts[0] : Pt3D(0, 0, 0);
    }
    const Pt3D p0 = d.m_pts[0], p1 = d.m_pts[1];
    const double dot = Dot(Unit(p1 - p0), X(d));
    if (dotOut) *dotOut = dot;
    const double L = d.dimData.arrowLeader;
    return dot >= 0 ? p1 + Mul(X(d), L) : p1 - Mul(X(d), L);
}

void GDTDim::GDTCalcDisplayPts(DimenClass& d, short) {
    if (!d.m_pts || d.NumDefPts < 2) return;
    // The order is tip, knee, end of the short horizontal piece. GDT_Lines reads the display
    // points by these positions.
    const Pt3D pts[3] = {d.m_pts[0], d.m_pts[1], GetGDTLeaderStartPt(d, nullptr)};
    d.AssignDPts(pts, 1, 3);
}

// Fills the text slots by a fixed plan that the layout and the line builder share: 0 to 7 hold the
// size line, 8 to 26 the first frame row, 27 to 45 the second. A change of a slot's meaning has to
// be made in all three places.
void GDTDim::GDTSetTextItems(DimenClass& d) {
    GDTDimData* g = Data(d);
    if (!g) return;
    // Old texts go first, since later code takes the mere presence of a text as the sign that a
    // compartment is used. A leftover would keep an empty cell in the frame.
    for (short i = 0; i < kDimTextSlots; ++i)
        d.FreeTextPtr(i);
    if (!g->suppressSize) {
        if (g->repeatQty > 1) {
            char q[32];
            std::snprintf(q, sizeof q, "%dX ", int(g->repeatQty));
            PutText(d, 0, q);
        }
        if (g->feature >= 1 && g->feature <= 11) SetSymbol(d, 1, kFeatureChar[g->feature]);
        // Formats 2 and 13 hold a nominal value in slot 2 and tolerances after it, so those use
        // the tolerance zeros. In 5 and 6 the two values are limits: they are formatted as
        // dimensions and slot 2 stays empty.
        switch (g->tolFormat) {
        case 1:
            PutText(d, 2, Number(d, g->sizeValue1, Zeros::dim));
            break;
        case 2:
            PutText(d, 2, Number(d, g->sizeValue1, Zeros::dim));
            PutText(d, 3, "\xB1" + Number(d, g->sizeValue2, Zeros::tol));
            break;
        case 13:
            PutText(d, 2, Number(d, g->sizeValue1, Zeros::dim));
            PutText(d, 3, "+" + Number(d, g->sizeValue2, Zeros::tol));
            PutText(d, 4, "-" + Number(d, g->sizeValue3, Zeros::tol));
            break;
        case 5:
            PutText(d, 3, Number(d, g->sizeValue2, Zeros::dim));
            PutText(d, 4, Number(d, g->sizeValue3, Zeros::dim));
            break;
        case 6:
            PutText(d, 3, Number(d, g->sizeValue2, Zeros::dim));
            PutText(d, 4, " - " + Number(d, g->sizeValue3, Zeros::dim));
            break;
        default:
            break;
        }
        static char const* const kQualifier[5] = {"", " MIN", " MAX", " AVG", " THRU"};
        if (g->minMaxAvg >= 1 && g->minMaxAvg <= 4) PutText(d, 5, kQualifier[g->minMaxAvg]);
        if (g->tolType == 1 || g->tolType == 2) SetSymbol(d, 6, kModOtherChar[g->tolType]);
        if (g->isRef) PutText(d, 7, " REF");
    }
    bool composite = false;
    const short rows = RowCount(*g, &composite);
    for (short r = 0; r < rows; ++r) {
        // A row takes 19 slots, so the same offset from b reaches the same field in either row:
        // the tolerance value is slot 10 in the first and slot 29 in the second.
        const short b = short(19 * r);
        GDTFeatureData const& f = g->features[r];
        // The second row of a composite frame sets no symbol of its own; the first row's symbol is
        // later centred over both.
        if (!(composite && r == 1)) {
            if (f.geomCharac == -1) continue;
            if (f.geomCharac >= 1 && f.geomCharac <= 14)
                SetSymbol(d, short(b + 8), kCharacChar[f.geomCharac]);
        }
        if (f.tolShape == 1) SetSymbol(d, short(b + 9), kDiameterChar);
        std::string tol = Number(d, f.tolValue, Zeros::tol);
        // The interval is added to the tolerance text itself: type 1 gives the form "t / a", type
        // 2 the form "t / a X b".
        if (f.unitBasis.intervalType == 1 || f.unitBasis.intervalType == 2) {
            tol += " / " + Number(d, f.unitBasis.interval1, Zeros::dim);
            if (f.unitBasis.intervalType == 2)
                tol += " X " + Number(d, f.unitBasis.interval2, Zeros::dim);
        }
        PutText(d, short(b + 10), tol);
        if (f.matCond >= 1 && f.matCond <= 3) SetSymbol(d, short(b + 11), kMatCondChar[f.matCond]);
        if (f.modOther >= 1 && f.modOther <= 3)
            SetSymbol(d, short(b + 12), kModOtherChar[f.modOther]);
        if (f.projZone == 1) {
            SetSymbol(d, short(b + 13), kProjZoneChar);
            PutText(d, short(b + 14), Number(d, f.projHeight, Zeros::tol));
        }
        for (short k = 0; k < 3; ++k) {
            GDTDatumRefs const& ref = f.datums[k];
            // References are filled from the left, so the first unset one ends the row and later
            // ones are ignored.
            if (ref.layout == -1) break;
            // A reference owns four slots: name, its condition, second name, its condition. The
            // third one in the second row takes 42 to 45.
            const short at = short(b + 15 + 4 * k);
            // The stored names can fill all three bytes without a terminator; the zeroed fourth
            // byte supplies it.
            char r1[4] = {}, r2[4] = {};
            std::memcpy(r1, ref.ref1, 3);
            std::memcpy(r2, ref.ref2, 3);
            PutText(d, at, r1);
            if (ref.matCond1 >= 1 && ref.matCond1 <= 3)
                SetSymbol(d, short(at + 1), kMatCondChar[ref.matCond1]);
            if (ref.layout == 2) {
                PutText(d, short(at + 2), std::string(" - ") + r2);
                if (ref.matCond2 >= 1 && ref.matCond2 <= 3)
                    SetSymbol(d, short(at + 3), kMatCondChar[ref.matCond2]);
            }
        }
    }
}

// Shifts an already placed text along the dimension's axes and returns 1; a slot with no text or
// no point is left alone and gives 0.
short _OffsetGDTTextItemBy(DimenClass& d, short i, double dx, double dy) {
    TextClass* t = d.GetTextPtr(i);
    if (!t || !t->m_pts || t->NumDefPts < 1) return 0;
    t->m_pts[0] = t->m_pts[0] + Mul(X(d), dx) + Mul(Y(d), dy);
    LINK_SetDueMark(t, 1);
    return 1;
}

double _GetTextWidth(DimenClass const& d, short i) {
    TextClass const* t = d.GetTextPtr(i);
    return t ? t->GetTextWidth() : 0.0;
}

// Measures the text up to and including the decimal separator by cutting it in place and restoring
// it afterwards, so the text's own font and height apply. A number without a separator gets one
// added for the measurement, which lets "5" line up with "5.25".
double _GetTextWidthToDecimalPoint(TextClass* t) {
    if (!t) return 0.0;
    const char sep = prefs && prefs->m_local && prefs->m_local->m_commaAsDecimal ? ',' : '.';
    char saved[sizeof t->m_text];
    // The whole buffer is saved, not just the string, so both the cut and the added separator are
    // undone exactly.
    std::memcpy(saved, t->m_text, sizeof saved);
    if (char* at = std::strchr(t->m_text, sep)) {
        at[1] = '\0';
    } else {
        const size_t n = std::strlen(t->m_text);
        if (n + 1 < sizeof t->m_text) {
            t->m_text[n] = sep;
            t->m_text[n + 1] = '\0';
        }
    }
    const double w = t->GetTextWidth();
    std::memcpy(t->m_text, saved, sizeof saved);
    return w;
}

// Places one item with its middle on the cursor's line and moves the cursor past it. For an ascent
// of 10 the text starts 5 below the line, a symbol 3.5 below. The advance is at least minWidth,
// while widthOut gets the real width so the caller can centre the text. An empty slot returns 0
// and moves nothing, even with a minWidth.
double _VAlignGDTTextItem(DimenClass& d, short i, Pt3D* cursor, double minWidth, double* widthOut) {
    TextClass* t = d.GetTextPtr(i);
    if (!t || !cursor) return 0.0;
    float ascent = 0;
    t->GetHtInfo(&ascent, nullptr, 1);
    const double h = ascent;
    const double lift = IsSymbolText(d, t) ? 0.15 * h : 0.0;
    const Pt3D at = *cursor - Mul(Y(d), 0.5 * h - lift);
    t->AssignPts(&at, 1);
    LINK_SetDueMark(t, 1);
    const double w = t->GetTextWidth();
    if (widthOut) *widthOut = w;
    const double advance = std::max(minWidth, w);
    *cursor = *cursor + Mul(X(d), advance);
    return advance;
}

// Works in a fixed sequence: place the size line, derive the cell widths from the texts' widths,
// shift everything if the leader points to the negative side, then place the frame's texts from
// the final origin.
void GDTDim::GDTPositionTextItems(DimenClass& d) {
    GDTDimData* g = Data(d);
    if (!g) return;
    double A = 0, D = 0;
    Metrics(d, &A, &D);
    double dot = 1;
    const Pt3D S = GetGDTLeaderStartPt(d, &dot);
    const Pt3D x = X(d), y = Y(d);
    const double H = d.dimData.textHeight;
    double calloutLength = 0, drop = 0;
    const Pt3D C0 = S + Mul(x, H / 3);
    if (!g->suppressSize) {
        Pt3D cursor = C0;
        _VAlignGDTTextItem(d, 0, &cursor, 0, nullptr);
        _VAlignGDTTextItem(d, 1, &cursor, 0, nullptr);
        // Sets slots 3 and 4 above each other, half an ascent up and down, with the separators in
        // line. If the widths up to the separator are 12 and 9, the upper text starts at the
        // cursor and the lower one 3 further on, so both separators end at 12.
        auto stacked = [&] {
            TextClass* t3 = d.GetTextPtr(3);
            TextClass* t4 = d.GetTextPtr(4);
            if (!t3 || !t4) return;
            const double w3 = _GetTextWidthToDecimalPoint(t3);
            const double w4 = _GetTextWidthToDecimalPoint(t4);
            const double m = std::max(w3, w4);
            Pt3D c3 = cursor + Mul(x, m - w3) + Mul(y, A / 2);
            Pt3D c4 = cursor + Mul(x, m - w4) - Mul(y, A / 2);
            const double a3 = _VAlignGDTTextItem(d, 3, &c3, 0, nullptr);
            const double a4 = _VAlignGDTTextItem(d, 4, &c4, 0, nullptr);
            cursor = cursor + Mul(x, std::max(a3, a4));
        };
        switch (g->tolFormat) {
        case 1:
            _VAlignGDTTextItem(d, 2, &cursor, 0, nullptr);
            break;
        case 2:
            _VAlignGDTTextItem(d, 2, &cursor, 0, nullptr);
            _VAlignGDTTextItem(d, 3, &cursor, 0, nullptr);
            break;
        case 6:
            _VAlignGDTTextItem(d, 3, &cursor, 0, nullptr);
            _VAlignGDTTextItem(d, 4, &cursor, 0, nullptr);
            break;
        case 13:
            _VAlignGDTTextItem(d, 2, &cursor, 0, nullptr);
            stacked();
            break;
        case 5:
            stacked();
            break;
        default:
            break;
        }
        for (short i = 5; i <= 7; ++i)
            _VAlignGDTTextItem(d, i, &cursor, 0, nullptr);
        calloutLength = Len(cursor - S);
        // Distance from the leader's line down to the frame's top: half the ascent plus the
        // descent, and another half ascent when the values are stacked. With A = 8 and D = 2 that
        // is 6, or 10 when stacked.
        drop = D + A / 2;
        if (g->tolFormat == 5 || g->tolFormat == 13) drop += A / 2;
    }
    g->cellOrigin = Pt3D(0, 0, 0);
    // The widths must start at zero, because the loop over the references stops early and leaves
    // the remaining cells untouched.
    std::fill(std::begin(g->cellWidth), std::end(g->cellWidth), 0.0);
    g->rowHeight = 0;
    bool composite = false;
    const short rows = RowCount(*g, &composite);
    if (!g->suppressSize)
        g->cellOrigin = C0 - Mul(y, drop);
    else
        g->cellOrigin = S + Mul(y, composite ? 2 * A : A);
    g->rowHeight = 2 * A;
    g->cellWidth[0] = 1.5 * g->rowHeight;
    auto w = [&](int i) { return _GetTextWidth(d, short(i)); };
    // Each width is the larger of the two rows' needs, so the columns agree between rows. The
    // extra A / 2 is split by the shift of A / 4 given to these texts further down.
    g->cellWidth[1] = std::max(w(9) + w(10), w(28) + w(29)) + A / 2;
    g->cellWidth[2] = std::max(w(11) + w(12), w(30) + w(31)) + A / 4;
    double p[2];
    for (int r = 0; r < 2; ++r)
        p[r] = g->features[r].projZone == 1 ? w(19 * r + 13) + w(19 * r + 14) + A / 4 : 0.0;
    g->cellWidth[3] = std::max(p[0], p[1]);
    for (int k = 0; k < 3; ++k) {
        const int b0 = 15 + 4 * k, b1 = 34 + 4 * k;
        const double s0 = w(b0) + w(b0 + 1) + w(b0 + 2) + w(b0 + 3);
        const double s1 = w(b1) + w(b1 + 1) + w(b1 + 2) + w(b1 + 3);
        if (s0 <= 0 && s1 <= 0) break;
        // The added A leaves A / 2 on either side of the reference, as the texts start A / 2
        // inside the cell.
        g->cellWidth[4 + k] = std::max(s0, s1) + A;
    }
    double frame = 0;
    for (double c : g->cellWidth)
        frame += c;
    // When the leader runs to the negative side, size line and frame move by the wider of the two.
    // With a frame of 30 and a size line of 22 both move by 30. Slots from 8 on need no shift
    // here, as they are placed afterwards from the moved origin.
    const double W = std::max(frame, calloutLength);
    if (W > 0 && dot < 0) {
        for (short i = 0; i <= 7; ++i)
            _OffsetGDTTextItemBy(d, i, -W, 0);
        g->cellOrigin = g->cellOrigin - Mul(x, W);
    }
    // The origin is the frame's top left corner; A below it is the middle of the first row, the
    // line on which the texts are centred.
    Pt3D R = g->cellOrigin - Mul(y, A);
    Pt3D cursor = R;
    for (short r = 0; r < rows; ++r) {
        const short b = short(19 * r);
        double wi = 0;
        const Pt3D before = cursor;
        const double adv = _VAlignGDTTextItem(d, short(b + 8), &cursor, g->cellWidth[0], &wi);
        Pt3D c = cursor;
        // Centres the symbol in its cell: a cell of 24 and a symbol of 14 give a shift of 5.
        if (adv > 0) _OffsetGDTTextItemBy(d, short(b + 8), (g->cellWidth[0] - wi) / 2, 0);
        (void)before;
        // Half a row down puts the shared symbol on the line between the two rows.
        if (composite && r == 0) _OffsetGDTTextItemBy(d, 8, 0, -A);
        for (short i = short(b + 9); i <= b + 10; ++i)
            if (_VAlignGDTTextItem(d, i, &cursor, 0, nullptr) > 0 || d.GetTextPtr(i))
                _OffsetGDTTextItemBy(d, i, A / 4, 0);
        // The cursor is reset from the cell's start plus its width, not from where the texts
        // ended, so short texts or empty slots do not pull the next column to the left.
        cursor = c + Mul(x, g->cellWidth[1]);
        c = cursor;
        _VAlignGDTTextItem(d, short(b + 11), &cursor, 0, nullptr);
        _VAlignGDTTextItem(d, short(b + 12), &cursor, 0, nullptr);
        cursor = c + Mul(x, g->cellWidth[2]);
        c = cursor;
        _VAlignGDTTextItem(d, short(b + 13), &cursor, 0, nullptr);
        _VAlignGDTTextItem(d, short(b + 14), &cursor, 0, nullptr);
        // The A / 2 here is the left margin of the first reference cell. It carries on to the
        // later cells, since they are reached by adding whole cell widths.
        cursor = c + Mul(x, A / 2 + g->cellWidth[3]);
        c = cursor;
        for (short i = short(b + 15); i <= b + 18; ++i)
            _VAlignGDTTextItem(d, i, &cursor, 0, nullptr);
        cursor = c + Mul(x, g->cellWidth[4]);
        c = cursor;
        for (short i = short(b + 19); i <= b + 22; ++i)
            _VAlignGDTTextItem(d, i, &cursor, 0, nullptr);
        cursor = c + Mul(x, g->cellWidth[5]);
        for (short i = short(b + 23); i <= b + 26; ++i)
            _VAlignGDTTextItem(d, i, &cursor, 0, nullptr);
        R = R - Mul(y, g->rowHeight);
        // The second row of a composite frame has no symbol to advance the cursor, so it starts
        // past that cell directly.
        cursor = composite ? R + Mul(x, g->cellWidth[0]) : R;
    }
}

// The order matters: the tolerance format steers both later steps, and positions depend on the
// widths of the texts just set. Returns 0 without callout data.
short GDTDim::RegenGDT(DimenClass& d) {
    GDTDimData* g = Data(d);
    if (!g) return 0;
    g->tolFormat = d.ToleranceType();
    GDTCalcDisplayPts(d, 0);
    GDTSetTextItems(d);
    GDTPositionTextItems(d);
    return 1;
}

// Tells whether compartment j of row r holds a text: 0 is the symbol, 1 the tolerance with its
// modifiers and projected zone, 2 to 4 the references. Compartment 0 looks at slot 8 for both
// rows, so the second row of a composite frame counts the shared symbol in its width.
short _CompartmentIsUsed(DimenClass const& d, short j, short r) {
    GDTDimData const* g = GDTDim::Data(d);
    if (!g || r < 0 || r >= GDTDim::RowCount(*g, nullptr)) return 0;
    const short b = short(19 * r);
    auto any = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            if (d.GetTextPtr(short(i))) return short(1);
        return short(0);
    };
    switch (j) {
    case 0:
        return d.GetTextPtr(8) ? 1 : 0;
    case 1:
        return any(b + 9, b + 14);
    case 2:
        return any(b + 15, b + 18);
    case 3:
        return any(b + 19, b + 22);
    case 4:
        return any(b + 23, b + 26);
    default:
        return 0;
    }
}

// Builds the polylines that both drawing and exploding use, so the two agree. With the leader
// shown, the first two entries are the leader and the knee line, and callers rely on index 1 for
// the all-around mark; allAround is set just in that case. The texts must be laid out before, as
// the cell sizes come from there.
std::vector<GDTLine> GDT_Lines(DimenClass const& d, bool* allAround) {
    std::vector<GDTLine> lines;
    if (allAround) *allAround = false;
    GDTDimData const* g = GDTDim::Data(d);
    if (!g || !d.m_dpts || d.m_numDPts < 3) return lines;
    const Pt3D dp0(d.m_dpts[0]), dp1(d.m_dpts[1]), dp2(d.m_dpts[2]);
    if (g->showLeader) {
        lines.push_back({{dp1, dp0}, true});
        lines.push_back({{dp1, dp2}, false});
        if (allAround) *allAround = g->allAround != 0;
    }
    const short rows = GDTDim::RowCount(*g, nullptr);
    if (rows == 0 || g->features[0].geomCharac == -1) return lines;
    bool composite = false;
    GDTDim::RowCount(*g, &composite);
    const Pt3D x = X(d), y = Y(d), O = g->cellOrigin;
    const double h = g->rowHeight;
    // Tolerance, modifiers and projected zone are three widths in the data but one compartment in
    // the frame, with no line between them.
    const double comp[5] = {g->cellWidth[0], g->cellWidth[1] + g->cellWidth[2] + g->cellWidth[3],
                            g->cellWidth[4], g->cellWidth[5], g->cellWidth[6]};
    double wr[2] = {0, 0};
    for (short r = 0; r < 2; ++r)
        for (short j = 0; j < 5; ++j)
            if (_CompartmentIsUsed(d, j, r)) wr[r] += comp[j];
    const double w0 = wr[0], w1 = wr[1];
    // Walks the outline from the first row's lower left corner, up, right and down, then along the
    // step to the second row's right end and round it. p7 falls on p0, so the two-row outline
    // closes by itself.
    const Pt3D p0 = O - Mul(y, h), p1 = O, p2 = O + Mul(x, w0), p3 = p2 - Mul(y, h);
    const Pt3D p4 = p3 + Mul(x, w1 - w0), p5 = p4 - Mul(y, h), p6 = p5 - Mul(x, w1),
               p7 = p6 + Mul(y, h);
    if (rows == 1)
        lines.push_back({{p0, p1, p2, p3, p0}, false});
    else
        lines.push_back({{p0, p1, p2, p3, p4, p5, p6, p7}, false});
    if (rows == 2) {
        const double c0 = composite && _CompartmentIsUsed(d, 0, 0) ? g->cellWidth[0] : 0.0;
        // The outline already draws the step between p3 and p4, so the dividing line stops at the
        // nearer of them: with row widths 80 and 64 it ends at 64. In a composite frame it starts
        // after the symbol cell, leaving that cell undivided.
        lines.push_back({{p7 + Mul(x, c0), w1 <= w0 ? p4 : p3}, false});
    }
    const double s = _CompartmentIsUsed(d, 0, 0) ? g->cellWidth[0] : 0.0;
    const Pt3D bottom = rows == 1 ? O - Mul(y, h) : p6;
    // One line to the right of the symbol runs through the full height of the frame.
    lines.push_back({{O + Mul(x, s), bottom + Mul(x, s)}, false});
    const double t =
        _CompartmentIsUsed(d, 1, 0) ? g->cellWidth[1] + g->cellWidth[2] + g->cellWidth[3] : 0.0;
    const Pt3D T = O + Mul(x, s + t);
    // Rows can hold different numbers of references, so these separators are drawn row by row. The
    // first unused compartment ends the row, and the outline supplies the right edge.
    for (short r = 0; r < rows; ++r) {
        const Pt3D top = T - Mul(y, r * h), bot = top - Mul(y, h);
        if (!_CompartmentIsUsed(d, 2, r)) continue;
        lines.push_back({{top, bot}, false});
        if (!_CompartmentIsUsed(d, 3, r)) continue;
        const Pt3D m1 = Mul(x, g->cellWidth[4]);
        lines.push_back({{top + m1, bot + m1}, false});
        if (!_CompartmentIsUsed(d, 4, r)) continue;
        const Pt3D m2 = Mul(x, g->cellWidth[4] + g->cellWidth[5]);
        lines.push_back({{top + m2, bot + m2}, false});
    }
    return lines;
}

// Draws through the installed hooks; without a polyline hook nothing is drawn, and without an
// arrow hook just the arrowheads and the mark are left out. Lines get the mode with its sign,
// arrowheads its absolute value.
void GDTDim::DrawGDT(DimenClass& d, short mode) {
    DimenKindDrawHooks const& hk = DIMEN_KindDrawHooks();
    GDTDimData const* g = Data(d);
    if (!g || !hk.polyline) return;
    bool allAround = false;
    const std::vector<GDTLine> lines = GDT_Lines(d, &allAround);
    const short absMode = static_cast<short>(std::abs(mode));
    DimenStruct const& s = d.dimData;
    for (size_t i = 0; i < lines.size(); ++i) {
        GDTLine const& l = lines[i];
        hk.polyline(l.pts.data(), long(l.pts.size()), mode);
        if (l.arrow && hk.arrow)
            hk.arrow(l.pts.back(), l.pts.front(), Z(d), s.arrowWidth, s.arrowHeight,
                     short(s.arrowType & 0xFF), absMode);
        // The mark sits after the knee line.
        if (i == 1 && allAround && hk.arrow)
            hk.arrow(Pt3D(d.m_dpts[1]), Pt3D(d.m_dpts[0]), Z(d), g->rowHeight / 2, 0, 8, absMode);
    }
}

// Turns the same lines into separate entities added to out, leaving the callout as it is. A piece
// that cannot be allocated is skipped and the rest still come out.
void GDTDim::GDTExplode(DimenClass& d, kvoList& out) {
    GDTDimData const* g = Data(d);
    if (!g) return;
    bool allAround = false;
    const std::vector<GDTLine> lines = GDT_Lines(d, &allAround);
    DimenStruct const& s = d.dimData;
    for (size_t i = 0; i < lines.size(); ++i) {
        GDTLine const& l = lines[i];
        auto* line = new (std::nothrow) LineClass(l.pts.data(), long(l.pts.size()));
        if (!line) continue;
        ENTU_CopyLayerFonts(&d, line);
        pwLineFont& pen = line->m_flags.pen;
        // Arrowheads are turned off first so that frame lines carry none. The leader runs from
        // knee to tip, so its arrow belongs at the end of the line.
        pen.ShowArrowStart(0).ShowArrowEnd(0);
        if (l.arrow) {
            // The arrow as drawn: the record's kind and sizes.
            pen.SetArrowEnd(static_cast<unsigned char>(s.arrowType & 0x7F)).ShowArrowEnd(1);
            pen.SetArrowLength(float(s.arrowWidth)).SetArrowWidth(float(s.arrowHeight));
        }
        line->m_flags.membership = 0;
        line->Regen();
        out.Add(line);
        if (i == 1 && allAround && d.m_dpts) {
            // A radius of a quarter row height matches the mark in DrawGDT, which is given half a
            // row height as its size.
            auto* c = new (std::nothrow) CircleClass(Pt3D(d.m_dpts[1]), g->rowHeight / 4, Z(d));
            if (c) {
                ENTU_CopyLayerFonts(&d, c);
                c->m_flags.membership = 0;
                c->Regen();
                out.Add(c);
            }
        }
    }
}

// Works on copies, so the dimension keeps its texts. With keepTexts, ordinary texts come out as
// texts, but those in the symbol font still become curves; without it everything is turned into
// curves.
void GDTDim::GDTExplodeTexts(DimenClass const& d, kvoList& out, bool keepTexts) {
    const Matrix4 identity;
    const short symbols = GetFontId();
    for (TextClass* t : d.dimData.textPtr) {
        if (!t) continue;
        auto* piece = static_cast<TextClass*>(t->Copy(identity));
        if (!piece) continue;
        piece->m_flags.membership = 0;
        if (keepTexts && piece->GetTextType() != symbols) {
            out.Add(piece);
            continue;
        }
        kvoList curves;
        TEXT_ToCurveList(piece, &curves, nullptr);
        // The copy has served its purpose once the curves exist. On the branch above it went into
        // out instead and must not be deleted.
        delete piece;
        for (long i = 0; i < curves.Qty(); ++i)
            if (auto* e = static_cast<EntData*>(curves.Data(i))) {
                e->Regen();
                out.Add(e);
            }
    }
}

void GDTDim::GDTExplodeKeepingTexts(DimenClass& d, kvoList& out) {
    GDTExplodeTexts(d, out, true);
    GDTExplode(d, out);
}

namespace {

short RowRegen(DimenClass& d, short) {
    return GDTDim::RegenGDT(d);
}
void RowDisplayPts(DimenClass& d, bool) {
    GDTDim::GDTCalcDisplayPts(d, 0);
}
// No rule of its own: the whole callout or its picked points move.
short RowModify(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick) {
    // The translation sits in the matrix's fourth row.
    const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    // Moving picked points makes no sense with none picked, so mode 1 becomes a move of the whole
    // callout.
    if (!d.m_pts || d.NumDefPts <= 0 || !d.SelectPIds() || d.m_numSelectPIds <= 0)
        if (mode == 1) mode = 2;
    if (mode == 1) {
        for (int32_t i = 0; i < d.m_numSelectPIds; ++i) {
            const int32_t id = d.SelectPIds()[i].id;
            // Picks of another kind, or with an index beyond the definition points, are passed
            // over, which keeps the write inside m_pts.
            if (d.SelectPIds()[i].kind == 1 && id >= 0 && id < d.NumDefPts)
                d.m_pts[id] = d.m_pts[id] + t;
        }
    } else if (mode == 2 || mode == 3) {
        DIMEN_TransformWhole(d, mode, m, pick);
    }
    // Display points, texts and frame derive from the definition points, so they are rebuilt after
    // the move; moving the knee to the other side of the tip also flips the layout.
    d.Regen();
    return 1;
}

} // namespace

DimenKindOps const GDTDim::kOps = {RowRegen,  RowDisplayPts,      GDTDim::DrawGDT,
                                   RowModify, GDTDim::GDTExplode, nullptr};
