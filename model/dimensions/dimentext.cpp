// The dimension's text items: the user's text split into value, prefix and suffix, each item
// made and styled, the value and tolerance items rebuilt from the measured value, the names of
// placements and subtypes.
#include "model/dimensions/ndim.h"

#include "foundation/base/strutil.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/units/units.h"
#include "model/annotations/text.h"
#include "model/dimensions/dimenformat.h"
#include "model/drafting/auxview.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/initable.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_fonttable.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

namespace {

// Characters kept of an item's text; SetTextStr passes one more to snprintf for the closing zero,
// so longer text is cut.
constexpr size_t kItemRoom = 250;

// Indexed by textPlacement, so the order must match the stored values 0 to 4.
char const* const kPlacements[] = {"<unknown>", "Horizontal", "Break In", "Over", "Under"};

// The string table id of a subtype's name. 0 means that it has none, which makes
// DIMEN_SubTypeToStr keep its default word.
unsigned SubtypeString(unsigned char subtype) {
    switch (subtype) {
    case 76:
        return 4323;
    case 77:
        return 3932;
    case 78:
        return 3933;
    case 79:
        return 3934;
    case 80:
        return 3935;
    case 82:
        return 3936;
    case 83:
        return 3937;
    case 84:
        return 3938;
    case 85:
        return 3940;
    case 86:
        return 3942;
    case 87:
        return 3943;
    case 88:
        return 3944;
    case 89:
        return 3945;
    case 90:
        return 3939;
    case 91:
        return 3941;
    case 103:
        return 3946;
    case 104:
        return 3958;
    case 105:
        return 3959;
    case 106:
        return 5307;
    default:
        // 92 to 102 run on from 3947.
        if (subtype >= kDimSubRadius && subtype <= kDimSubDetail)
            return 3947u + (subtype - unsigned(kDimSubRadius));
        return 0;
    }
}

} // namespace

// Makes the item of slot n, or refreshes the one already there. Null text removes the item, while
// an empty string keeps an item without characters. The font style is set at creation only;
// height, pen, axes and text are taken anew from the dimension on each call.
TextClass* DimenClass::SetTextStr(short n, char const* text) {
    if (n < 0) return nullptr;
    if (!text) {
        // Removed items are destroyed at once: nothing else holds them.
        FreeTextPtr(n);
        return nullptr;
    }
    TextClass* t = n < kDimTextSlots ? dimData.textPtr[n] : nullptr;
    if (!t) {
        t = new (std::nothrow) TextClass();
        if (!t) return nullptr;
        t->SetStyle(dimData.fontStyle);
        if (n < kDimTextSlots) dimData.textPtr[n] = t;
    }
    t->m_flags.membership = 1;
    // Placement 1 makes a text that faces the screen; other placements lie in the dimension's
    // plane.
    t->m_flags.SetSubType(dimData.textPlacement == 1 ? TEXT_SUB_SCREEN : TEXT_SUB_PLANE);
    t->SetTextType(dimData.fontId);
    t->SetHeight(float(dimData.textHeight), 1);
    t->m_flags.pen.SetRGB(m_flags.pen.GetRGB());
    t->SetAngle(0);
    const Pt3D origin(0, 0, 0);
    // The item gets a single definition point at the origin; CalcText and AssignDimenText move it
    // through Place.
    t->AssignPts(&origin, 1);
    std::snprintf(t->m_text, kItemRoom + 1, "%s", text);
    t->m_xAxis = dimData.xAxis;
    t->m_yAxis = dimData.yAxis;
    t->m_normal = dimData.zAxis;
    // The contours belong to the former string, so they are dropped and the item is marked as due.
    t->FreeContours();
    LINK_SetDueMark(t, 1);
    return t;
}

// The subtype decides how the text is spread over the slots: whole into slot 0, split at a bar,
// the same text twice, or parsed into value, prefix and suffix. The result is the item written
// last, not necessarily the value.
TextClass* DimenClass::SetText(char const* text) {
    if (!text) return nullptr;
    const unsigned char sub = m_flags.IsSubType(255);
    if ((DIMEN_IsBalloonKind(sub) && !DIMEN_IsTwoTextBalloon(sub)) || sub == kDimSubDetail)
        return SetTextStr(0, text);
    if (DIMEN_IsTwoTextBalloon(sub)) {
        char copy[255];
        std::snprintf(copy, sizeof copy, "%s", text);
        // Only the first bar splits: "A|B|C" puts "A" into slot 0 and "B|C" into slot 1.
        if (char* bar = std::strchr(copy, '|')) {
            *bar = '\0';
            SetTextStr(0, copy);
            return SetTextStr(1, bar + 1);
        }
        return SetTextStr(0, copy);
    }
    if (DIMEN_IsSectionLabel(sub)) {
        SetTextStr(0, text);
        return SetTextStr(1, text);
    }
    char copy[255], main[255] = {}, prefix[255] = {}, suffix[255] = {};
    std::snprintf(copy, sizeof copy, "%s", text);
    DIMEN_ParseString(copy, main, prefix, suffix);
    // A '#' in the value part means that the measured value fills slot 0. Without it valueInText
    // is 0, and CalcText and AssignDimenText leave the typed text as it is.
    dimData.valueInText = std::strchr(main, '#') ? 1 : 0;
    TextClass* last = SetTextStr(kDimTextValue, main);
    // An empty part is passed as null, so that a prefix or suffix from an earlier text is removed
    // and not left as an empty item.
    SetTextStr(kDimTextPrefix, prefix[0] ? prefix : nullptr);
    if (prefix[0]) last = GetTextPtr(kDimTextPrefix);
    SetTextStr(kDimTextSuffix, suffix[0] ? suffix : nullptr);
    if (suffix[0]) last = GetTextPtr(kDimTextSuffix);
    return last;
}

namespace {

short Units(DimenStruct const& d) {
    return d.displayUnits == -1 ? UNIT_GetDefUnits() : d.displayUnits;
}

// A tolerance or limit in the tolerance settings.
std::string TolText(DimenStruct const& d, double value) {
    char out[100] = {};
    DIMEN_ValueToString(Units(d), 0, value, kDimValueLinear, d.tolNumDecimals, out,
                        d.tolLeadingZeros, d.tolTrailingZeros);
    return out;
}

// Moves the text's first definition point; a null item or one without points is skipped, so
// callers need not test.
void Place(TextClass* t, Pt3D const& p) {
    if (t && t->m_pts && t->NumDefPts > 0) t->m_pts[0] = p;
}

// The direction d is not normalised, so f counts lengths of d: 0.5 is the middle of an edge when d
// is the whole edge.
Pt3D Along(Pt3D const& from, Pt3D const& d, double f) {
    return Pt3D(from.x + d.x * f, from.y + d.y * f, from.z + d.z * f);
}

// Replaces the string alone. Unlike SetTextStr it keeps height, angle, axes and position, so
// callers can set those before or after it.
void SetString(TextClass* t, std::string const& s) {
    if (!t) return;
    std::snprintf(t->m_text, 251, "%s", s.c_str());
    t->FreeContours();
    LINK_SetDueMark(t, 1);
}

} // namespace

// Writes the measured value into slot 0, and for stacked fractions also into slots 3 and 4. When
// valueInText is 0 the strings stay and slot 0 is merely moved back to the origin. CalcText calls
// this first and then adds the tolerances.
void AssignDimenText(DimenClass* dim) {
    if (!dim) return;
    DimenStruct& d = dim->dimData;
    if (!d.textPtr[0] && !dim->SetTextStr(0, "")) return;
    if (d.valueInText) {
        const double v = dim->GetDimValue();
        const short u = Units(d);
        const short feetInches = u == 2 || u == 3 ? 1 : 0;
        char whole[100] = {}, num[100] = {}, den[100] = {};
        if (d.IsInlineFraction()) {
            CalcFractionString(u, d.dimNumDecimals, whole, v, num, den, feetInches);
            std::string s = whole;
            // With whole "3", numerator "1" and denominator "4" the text is "3 1/4 "; with an
            // empty whole part it is "1/4 ". An empty numerator leaves the whole part alone.
            if (num[0]) s += std::string(whole[0] ? " " : "") + num + "/" + den + " ";
            SetString(d.textPtr[0], s);
            Place(d.textPtr[0], Pt3D(0, 0, 0));
        } else if (d.IsStackedFraction() || d.toleranceType == 10) {
            // Missing items are made before the strings are set, because SetString does nothing
            // for a null item.
            for (short i : {short(0), short(3), short(4)})
                if (!d.textPtr[i]) dim->SetTextStr(i, "");
            CalcFractionString(u, d.dimNumDecimals, whole, v, num, den, feetInches);
            SetString(d.textPtr[0], whole);
            SetString(d.textPtr[3], num);
            SetString(d.textPtr[4], den);
            for (short i : {short(0), short(3), short(4)})
                if (d.textPtr[i]) {
                    // Numerator and denominator get about two thirds of the text height, for
                    // example 1.9998 for a height of 3; the whole part in slot 0 keeps its own.
                    if (i) d.textPtr[i]->SetHeight(float(0.6666 * d.textHeight), 1);
                    Place(d.textPtr[i], Pt3D(0, 0, 0));
                }
        } else {
            char out[100] = {};
            // Angles are formatted as kDimValueAngular with a fixed first argument, so the
            // dimension's length units have no effect on them.
            if (dim->m_flags.IsSubType(255) == kDimSubAngular)
                DIMEN_ValueToString(1, 0, v, kDimValueAngular, d.dimNumDecimals, out,
                                    d.dimLeadingZeros, d.dimTrailingZeros);
            else
                DIMEN_ValueToString(u, 0, v, kDimValueLinear, d.dimNumDecimals, out,
                                    d.dimLeadingZeros, d.dimTrailingZeros);
            SetString(d.textPtr[0], out);
        }
        if (d.IsInlineFraction() || d.IsStackedFraction() || d.toleranceType == 10)
            for (short i : {short(0), short(3), short(4)})
                if (TextClass* t = d.textPtr[i]) {
                    // Screen texts that are not aligned with the dimension lose their angle before
                    // the glyphs are made again.
                    if (d.textPlacement == 1 && !(d.dimFlags & kDimFlagAlignedText)) {
                        t->m_flags.SetSubType(TEXT_SUB_SCREEN);
                        t->SetAngle(0);
                    }
                    t->Regen();
                }
    }
    Place(d.textPtr[0], Pt3D(0, 0, 0));
}

// Rebuilds the texts for the current tolerance type. Types 3, 4 and 13 fill slots 1 and 2 beside
// the value, type 5 fills slots 0 and 1 with the two limits, and the other handled types put
// everything into slot 0 and free the tolerance slots at the end. Typed text without a '#' is not
// touched.
void DimenClass::CalcText() {
    DimenStruct& d = dimData;
    if (!d.valueInText) return;
    // Tolerance type 10 also shows a stacked fraction. If the record has no stacked standard or
    // bit, its two items are freed here and made again by AssignDimenText.
    if (!d.IsStackedFraction()) {
        FreeTextPtr(kDimTextNumerator);
        FreeTextPtr(kDimTextDenominator);
    }
    FreeTextPtr(kDimTextDualValue);
    // Each item goes back to the origin, unturned and in the dimension's axes, so that the corner
    // points measured below are not shifted by an earlier layout.
    for (TextClass* t : d.textPtr)
        if (t) {
            Place(t, Pt3D(0, 0, 0));
            t->SetAngle(0);
            t->m_xAxis = d.xAxis;
            t->m_yAxis = d.yAxis;
            t->m_normal = d.zAxis;
        }
    const short type = d.toleranceType;
    // Type 0 and types above 13 end here, with slot 0 and the tolerance slots keeping their
    // strings.
    if (type == 0 || type > 13) return;
    // The text is regenerated first, because its string has just changed and the corners must be
    // those of the new glyphs.
    auto corners = [](TextClass* t, Pt3D c[5]) {
        t->Regen();
        t->GetCornerPoints(0, t->m_pts[0], c);
    };
    if (type == 1 || (type >= 7 && type <= 12)) {
        AssignDimenText(this);
    } else if (type == 2) {
        AssignDimenText(this);
        // The string already carries the sign character, so the absolute value follows it: an
        // upper tolerance of -0.1 is written as 0.1.
        if (TextClass* t = d.textPtr[0])
            SetString(t, std::string(t->m_text) + " \xB1" + TolText(d, std::fabs(d.tolUpper)));
    } else if (type == 3 || type == 4 || type == 13) {
        AssignDimenText(this);
        for (short i : {short(1), short(2)})
            if (!d.textPtr[i] && !SetTextStr(i, "")) return;
        // The formatter supplies a minus but no plus. Zero and positive values therefore get a "+"
        // here, so 0.2 is shown with a plus and -0.1 with its own minus.
        SetString(d.textPtr[1], (d.tolUpper >= 0 ? "+" : "") + TolText(d, d.tolUpper));
        SetString(d.textPtr[2], (d.tolLower >= 0 ? "+" : "") + TolText(d, d.tolLower));
        Pt3D c[5];
        corners(d.textPtr[0], c);
        // Both positions are measured along the edge between corners 3 and 2. With corner 3 at 0
        // and corner 2 at 10, the upper tolerance goes to 7.5 and the lower one to 10 - 13.5 =
        // -3.5, which is beyond corner 3.
        Place(d.textPtr[1], Along(c[3], c[2] - c[3], 0.75));
        Place(d.textPtr[2], Along(c[2], c[3] - c[2], 1.35));
        // Leaves before the calls at the end, which would free the two items just filled.
        return;
    } else if (type == 5) {
        for (short i : {short(0), short(1)})
            if (!d.textPtr[i] && !SetTextStr(i, "")) return;
        const double v = GetDimValue();
        // The two limits replace the value: 10 with tolerances 0.2 and -0.1 gives 10.2 in slot 0
        // and 9.9 in slot 1. tolLower is added, not subtracted, because it is signed.
        SetString(d.textPtr[0], TolText(d, v + d.tolUpper));
        SetString(d.textPtr[1], TolText(d, v + d.tolLower));
        Place(d.textPtr[0], Pt3D(0, 0, 0));
        Pt3D c[5];
        corners(d.textPtr[0], c);
        // The second limit is shifted from the origin by the full edge from corner 3 to corner 2
        // of the first one, so its place depends on the size of that text.
        Place(d.textPtr[1], Along(Pt3D(0, 0, 0), c[2] - c[3], 1.0));
        FreeTextPtr(kDimTextLowerTol);
        return;
    } else if (type == 6) {
        if (!d.textPtr[0] && !SetTextStr(0, "")) return;
        const double v = GetDimValue();
        const double high = v + d.tolUpper;
        // The second term comes down to the value plus tolLower, so 10 with 0.2 and -0.1 reads as
        // 10.2, a dash and 9.9 in one item.
        SetString(d.textPtr[0],
                  TolText(d, high) + " - " + TolText(d, high - d.tolUpper + d.tolLower));
        Place(d.textPtr[0], Pt3D(0, 0, 0));
    }
    // Reached by the types that use slot 0 alone; tolerance items left from another type are
    // removed.
    FreeTextPtr(kDimTextUpperTol);
    FreeTextPtr(kDimTextLowerTol);
}

// Carries the record's font settings to the existing items without changing their strings or
// positions. The angle of the first item found is given to all of them, so the texts of one
// dimension stay parallel.
void DimenClass::UpdateFonts() {
    TextClass* first = nullptr;
    for (TextClass* t : dimData.textPtr)
        if (t && !first) first = t;
    if (!first) return;
    const float angle = first->GetAngle(nullptr);
    const unsigned char p = dimData.textPlacement;
    // Texts face the screen for placement 1, and for placements 3 and 4 on a horizontal dimension.
    // The aligned flag overrides both.
    const bool level =
        !(dimData.dimFlags & kDimFlagAlignedText) &&
        (p == 1 || ((p == 3 || p == 4) && m_flags.IsSubType(255) == kDimSubHorizontal));
    for (TextClass* t : dimData.textPtr) {
        if (!t) continue;
        t->m_flags.SetSubType(level ? TEXT_SUB_SCREEN : TEXT_SUB_PLANE);
        t->SetAngle(angle);
        t->SetTextType(dimData.fontId);
        t->SetStyle(dimData.fontStyle);
        t->SetHeight(float(dimData.textHeight), 1);
    }
    const short tt = dimData.toleranceType;
    TextClass** items = dimData.textPtr;
    // Must follow the loop, which has just given each item the full height. Despite its name
    // tolTextPercent is a factor: 0.5 with a text height of 4 gives tolerances of height 2.
    if (dimData.tolTextPercent != 1.0 && (tt == 3 || tt == 4 || tt == 13) && items[0] && items[1] &&
        items[2]) {
        items[1]->SetHeight(float(dimData.tolTextPercent * dimData.textHeight), 1);
        items[2]->SetHeight(float(dimData.tolTextPercent * dimData.textHeight), 1);
    }
}

namespace {

// The direction v through the upper 3x3 of m (points are row vectors: v x M).
Pt3D Direction(Matrix4 const& m, Pt3D const& v) {
    return Pt3D(v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0),
                v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1),
                v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2));
}

double Dot3(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// v turned by degrees counterclockwise about the unit axis n, as the text turns its baseline.
Pt3D TurnAbout(Pt3D const& v, Pt3D const& n, double degrees) {
    // Rodrigues' rotation formula. The term along n vanishes when v is perpendicular to n, as a
    // text's baseline is.
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const Pt3D k = n ^ v;
    const double d = Dot3(n, v) * (1 - c);
    return Pt3D(v.x * c + k.x * s + n.x * d, v.y * c + k.y * s + n.y * d,
                v.z * c + k.z * s + n.z * d);
}

// The frame the text's glyphs were laid out in: baseline x, up y, normal n (unit).
bool GlyphFrame(TextClass const* t, Pt3D* x, Pt3D* y, Pt3D* n) {
    Pt3D N = t->m_normal;
    if (!N.normalize()) N = Pt3D(0, 0, 1);
    Pt3D X = t->m_xAxis;
    // An x axis that is zero or not perpendicular to the normal cannot serve as a baseline. The
    // substitute is the world x axis for a normal close to z, otherwise z cross N: a normal of (1,
    // 0, 0) gives the baseline (0, 1, 0).
    if (!X.normalize() || std::fabs(Dot3(X, N)) > 1e-6) {
        X = std::fabs(N.z) > 0.999 ? Pt3D(1, 0, 0) : (Pt3D(0, 0, 1) ^ N);
        if (!X.normalize()) return false;
    }
    if (t->GetAngle(nullptr) != 0.0f) X = TurnAbout(X, N, t->GetAngle(nullptr));
    *x = X;
    *y = N ^ X;
    *n = N;
    return true;
}

} // namespace

// Mirrors the stroke glyphs of texts that would read backwards or upside down through the linked
// view. The contour points are changed in place, so a second run on the same contours turns them
// back. The result is true on each path, including when there is nothing to do.
bool DimenClass::RotatePlotterText() {
    // Only texts of a dimension on a drawing view are mirrored; without its link nothing is.
    EntData* linked = nullptr;
    if (!LINK_GetPLink(m_links, kDimLinkViewDepend, 1, &linked) || !linked ||
        linked->m_flags.type != ENT_AUXVIEW)
        return true;
    // The cast relies on the entity type tested just above.
    auto* view = static_cast<AuxViewClass*>(linked);
    if (!view->OwnView()) return true;
    Matrix4 const& m = view->OwnView()->ViewMatrix();
    for (TextClass* t : dimData.textPtr) {
        if (!t || !t->IsStroke() || !t->m_contours || !t->m_pts || t->NumDefPts < 1) continue;
        Pt3D X, Y, N;
        if (!GlyphFrame(t, &X, &Y, &N)) continue;
        // The signs of the summed axis directions decide the flips. With unit axes along x, y and
        // z an unturned view gives (1, 1, 1) and no flip; a view that reverses x gives (-1, 1, 1)
        // and flips the text left to right.
        const Pt3D D =
            Direction(m, t->m_xAxis) + Direction(m, t->m_yAxis) + Direction(m, t->m_normal);
        const bool flipX = D.x < 0, flipY = D.y < 0;
        if (!flipX && !flipY) continue;
        // Mirrored within the text box: about its vertical and horizontal centre lines, in the
        // text's own frame, so that the text reads the right way through the view.
        const Pt3D R = t->m_pts[0];
        const double w = t->GetTextWidth(), h = double(t->m_height);
        for (short c = 0; c < t->m_contourCount; ++c) {
            CharContours& cc = t->m_contours[c];
            for (int32_t k = 0; cc.contours && k < cc.count; ++k) {
                Contour& contour = cc.contours[k];
                for (int32_t j = 0; contour.points && j < contour.pointCount; ++j) {
                    DPt3D& dp = contour.points[j];
                    const Pt3D d = Pt3D(dp.x, dp.y, dp.z) - R;
                    // The point is split into parts along the text's own baseline, up direction
                    // and normal, so the mirroring also works for turned or tilted texts. The part
                    // along the normal is kept.
                    double u = Dot3(d, X), v = Dot3(d, Y);
                    const double s = Dot3(d, N);
                    // In a text 10 wide, a point at 2 from the start moves to 8, so the glyphs
                    // stay within the same box.
                    if (flipX) u = w - u;
                    if (flipY) v = h - v;
                    dp = DPt3D(R + X * u + Y * v + N * s);
                }
            }
        }
    }
    return true;
}

// Gives the measured value, or for a sketch dimension the value typed into its text, taken from
// the first line that evaluates. text receives the value item, or null when there is none.
double DIMEN_GetDimensionValue(DimenClass* dim, TextClass** text, short halfDiameter) {
    if (text) *text = nullptr;
    if (!dim) return 0.0;
    const double value = dim->GetDimValue();
    TextClass* item = dim->GetTextPtr(kDimTextValue);
    if (text) *text = item;
    if (!(dim->dimData.dimFlags & kDimFlagSketch) || !item) return value;
    std::string typed = item->m_text;
    for (char& c : typed)
        if (c == 'R' || static_cast<unsigned char>(c) == 0xAF) c = ' ';
    char lines[20][STR_TOKEN_SIZE];
    short count = 0;
    STR_ParseStr(typed.c_str(), lines, &count, "\n");
    // Text that yields no lines gives 0, unlike lines that fail to evaluate, which give the
    // measured value.
    if (count <= 0) return 0.0;
    const unsigned char sub = dim->m_flags.IsSubType(255);
    for (short i = 0; i < count; ++i) {
        std::string kept;
        // Units and other words are dropped before evaluation: "12.5 mm" becomes "12.5".
        for (char const* c = lines[i]; *c; ++c)
            if ((*c >= '0' && *c <= '9') || std::strchr(".-+,/*", *c)) kept += *c;
        double v = 0;
        // The evaluator is a replaceable function pointer. While it is null no line evaluates and
        // the measured value is returned.
        if (kept.empty() || !DIMEN_EvaluateProc || !DIMEN_EvaluateProc(kept.c_str(), &v)) continue;
        // Typed lengths are in the default units and are converted; angles are returned as typed.
        if (sub != kDimSubAngular) v = UNIT_ConvertFrom(v, UNIT_GetDefUnits());
        // The halving applies to typed diameters: 20 gives 10. The measured value is returned as
        // GetDimValue gives it.
        if ((sub == kDimSubDiameter || sub == kDimSubDiameterLeader) && halfDiameter) v /= 2;
        return v;
    }
    // No line evaluates: the measured value stands.
    return value;
}

// Joins the subtype's name and a general word, and on request the entity id. Without a buffer the
// result is the static one, which the next call on any dimension overwrites, so callers must copy
// what they want to keep.
char* DimenClass::GetSubName(char* out, short len, short withId) {
    static char kept[128];
    char name[96];
    DIMEN_SubTypeToStr(m_flags.IsSubType(255), name);
    const unsigned char sub = m_flags.IsSubType(255);
    const bool balloon = DIMEN_IsBalloonKind(sub);
    const std::string word = SS_Text(balloon ? 3929 : 3931);
    char joined[128];
    std::snprintf(joined, sizeof joined, "%s %s", name, word.c_str());
    STR_SetCase(joined, kept, 1);
    if (withId) {
        // Too long a name loses its end, never the id's digits.
        char number[24];
        // For id 1234 the suffix "_1234" takes 5 of the 127 usable characters, which leaves 122
        // for the name.
        const int digits = std::snprintf(number, sizeof number, "_%ld", long(m_flags.entityId));
        char id[sizeof kept];
        // Composed in a second buffer, because snprintf must not read from the buffer it writes
        // to.
        if (std::snprintf(id, sizeof id, "%.*s%s", int(sizeof kept) - 1 - digits, kept, number) > 0)
            std::memcpy(kept, id, sizeof kept);
    }
    if (out && len > 0) {
        std::snprintf(out, size_t(len), "%s", kept);
        return out;
    }
    return kept;
}

// Null for a placement above 4. Without a buffer the result is the constant table entry itself.
char const* DIMEN_TxtPlacement2Text(unsigned char placement, char* out, unsigned len) {
    if (placement > 4) return nullptr;
    if (!out || !len) return kPlacements[placement];
    std::snprintf(out, len, "%s", kPlacements[placement]);
    return out;
}

// Letter case is ignored, so "break in" gives 2. Null and unknown names give 0, the index of
// "<unknown>".
unsigned char DIMEN_Text2TxtPlacement(char const* name) {
    if (!name) return 0;
    for (unsigned char i = 1; i <= 4; ++i)
        if (strcasecmp(name, kPlacements[i]) == 0) return i;
    return 0;
}

// The buffer must hold 96 characters, although its size is not passed. The default word is written
// first and stays when the subtype has no name of its own.
char const* DIMEN_SubTypeToStr(unsigned char subtype, char* out) {
    if (!out) return "Dimension";
    std::snprintf(out, 32, "%s", "Dimension");
    if (const unsigned id = SubtypeString(subtype)) {
        const std::string text = SS_Text(id);
        std::snprintf(out, 96, "%s", text.c_str());
    }
    return out;
}

// Searches by building each subtype's name and comparing it exactly, letter case included. The
// names come from the string table, so the result depends on its current texts. If several
// subtypes share a name the highest one wins; 0 means no match.
unsigned char DIMEN_StrToSubType(char const* name) {
    unsigned char found = 0;
    if (!name) return 0;
    char buf[96];
    for (unsigned char s = 77; s <= 105; ++s)
        if (std::strcmp(DIMEN_SubTypeToStr(s, buf), name) == 0) found = s;
    return found;
}

namespace {

constexpr short kGdtIni = 9;
constexpr short kGdtFolder = 2;
// Used when the ini file has no font name and also when its entry is empty.
constexpr char const* kGdtDefaultFont = "ZevedUvuruzaGDT";

// These are the keys looked up in the ini file as well as the names of the symbols. A changed
// spelling no longer finds its code, and the position in the list is the symbol's index.
char const* const kSymbolNames[CharIdTable::kSymbols] = {
    "PlusMinus",        "Between",      "CtrBore",     "Diameter",      "ContRadius",
    "ModFreeState",     "SphDiameter",  "SphRadius",   "Radius",        "ModLeastMC",
    "ModMaxMC",         "DimOrigin",    "ProjTolZone", "RegardlessFS",  "StatTol",
    "TangentPln",       "NumTimes",     "AllAround",   "DepthDeep",     "CtrSink",
    "Flatness",         "Straightness", "Circularity", "Cylindricity",  "Angularity",
    "Perpendicularity", "Parallelism",  "Position",    "ProfileSurf",   "ProfileLine",
    "CircRunout",       "TotRunout",    "Symmetry",    "Concentricity", "Square",
    "ConicalTaper",     "Slope"};

} // namespace

// A code of -1 marks a table not yet loaded; InitCharIdTable tests for it.
CharIdTable::CharIdTable() {
    for (int i = 0; i < kSymbols; ++i) {
        std::snprintf(symbols_[i].name, sizeof symbols_[i].name, "%s", kSymbolNames[i]);
        symbols_[i].code = -1;
        symbols_[i].byte = 0xFF;
    }
}

// Reads the file on the first call and keeps the name for later ones. The returned pointer is the
// table's own buffer, whether or not out is filled.
char const* CharIdTable::GetFontName(char* out, unsigned len) {
    if (!fontName_[0]) {
        IniFile file(FILE_BuildIniFile(kGdtFolder, kGdtIni), false);
        file.GetStr("_Header_", "FontName", kGdtDefaultFont, fontName_, sizeof fontName_);
        if (!fontName_[0]) std::snprintf(fontName_, sizeof fontName_, "%s", kGdtDefaultFont);
    }
    if (out && len) std::snprintf(out, len, "%s", fontName_);
    return fontName_;
}

// A negative id means that the font has not been found yet, so the lookup is repeated on the next
// call; other ids are kept.
short CharIdTable::GetFontId() {
    if (fontId_ < 0) fontId_ = SYS_GetFontNumber(GetFontName(nullptr, 0));
    return fontId_;
}

// Loads all the codes once. Testing the first symbol is enough because the loop sets every one,
// and a missing key gives 0, not -1, so it does not cause another load.
void CharIdTable::InitCharIdTable() {
    if (symbols_[0].code != -1) return;
    IniFile file(FILE_BuildIniFile(kGdtFolder, kGdtIni), false);
    // The font name is also the section name, so each font has its own set of codes in the file.
    char const* font = GetFontName(nullptr, 0);
    for (Symbol& s : symbols_) {
        short code = file.GetINT16(font, s.name, 0);
        // The file's 59 stands for the apostrophe.
        if (code == 59) code = 39;
        s.code = code;
        // Only the low byte is kept here: a code of 300 gives 44, while code still holds 300.
        s.byte = static_cast<unsigned char>(code & 0xFF);
    }
}
