// Regeneration, display points, drawing, transforms, copies, explosion, picking, extents and undo
// of dimensions. Every operation does the work all kinds share and reaches the kind's code
// through one switch on the subtype; kinds whose code is not built yet act as "any other".
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimaligned.h"
#include "model/dimensions/ndimgdt.h"
#include "model/dimensions/ndimgdtdata.h"
#include "model/dimensions/ndimkinds.h"
#include "model/dimensions/ndimlinear.h"
#include "model/dimensions/ndimordinate.h"

#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/mat.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/text.h"
#include "model/annotations/varrelations.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/v3view.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

Pt3D Mul(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The kinds of the dispatch table. Rows whose code belongs to another kind's build answer as
// "any other" until that code is filled in.
enum class Kind {
    linear,
    textOnly,
    centre,
    angular,
    balloon,
    radial,
    ordinate,
    ordinateCode,
    section,
    detail,
    gdt,
    length,
    alignedSection,
    other
};

// The range tests run first and the switch handles the single subtypes. An unknown subtype becomes
// Kind::other, which KindRegen treats as a success.
Kind KindOf(unsigned char subtype) {
    if (DIMEN_IsLinearKind(subtype)) return Kind::linear;
    if (DIMEN_IsBalloonKind(subtype)) return Kind::balloon;
    if (DIMEN_IsRadialKind(subtype)) return Kind::radial;
    if (DIMEN_IsSectionKind(subtype)) return Kind::section;
    switch (subtype) {
    case kDimSubTextOnly:
    case kDimSubTextOnly2:
        return Kind::textOnly;
    case kDimSubCentreMark:
        return Kind::centre;
    case kDimSubAngular:
        return Kind::angular;
    case kDimSubOrdinateH:
    case kDimSubOrdinateV:
        return Kind::ordinate;
    case kDimSubOrdinateCode:
        return Kind::ordinateCode;
    case kDimSubDetail:
        return Kind::detail;
    case kDimSubGDT:
        return Kind::gdt;
    case kDimSubLength:
        return Kind::length;
    case kDimSubAlignedSection:
        return Kind::alignedSection;
    default:
        return Kind::other;
    }
}

// Projection parameter of p on the line a-b (0 at a, 1 at b).
double Param(Pt3D const& p, Pt3D const& a, Pt3D const& b) {
    // The result is not clamped: a value below 0 or above 1 means that p projects beyond a or b.
    // If a and b practically coincide, the answer is 0 instead of a division by zero.
    const Pt3D d = b - a;
    const double l = Dot(d, d);
    return l > 1e-24 ? Dot(p - a, d) / l : 0.0;
}

// The inverse of Param: t = 0 gives a, t = 1 gives b, and values outside that range extend the
// line.
Pt3D At(Pt3D const& a, Pt3D const& b, double t) {
    return a + Mul(b - a, t);
}

// The saved record of the current edit: one buffer for the run, copied at once by the caller.
DimenStruct gSaved;

} // namespace

// A kind with an entry in the operations table is served there, and the switch is reached only
// without one. Zero means failure and makes Regen stop before it touches the display points.
short DimenClass::KindRegen() {
    if (DimenKindOps const* k = DIMEN_KindOps(m_flags.IsSubType(255))) return k->regen(*this, 1);
    switch (KindOf(m_flags.IsSubType(255))) {
    case Kind::linear:
        return HVP_Regen(this, 1);
    case Kind::ordinate:
    case Kind::ordinateCode:
        return ORD_Regen(this);
    case Kind::alignedSection:
        return AS_Regen(this);
    case Kind::textOnly:
    case Kind::other:
    default:
        // Nothing of their own to lay out: a success.
        return 1;
    }
}

short DimenClass::Regen() {
    // The parents come first because the layout reads their geometry. If they cannot be updated,
    // the global regeneration state is cleared and the dimension keeps its old layout.
    if (!LINK_RegenUpdateParents(this)) {
        if (globals) globals->m_regenState = 0;
        return 0;
    }
    UpdateClues();
    // Section kinds get their display points before KindRegen as well as after it.
    if (KindOf(m_flags.IsSubType(255)) == Kind::section) CalcDisplayPts(kDimFromRegen, 0);
    const short result = KindRegen();
    if (!result) return 0;
    AttachClues();
    // Display points come before the extents, because GetExtents reads them. The kDimFromRegen
    // argument stops CalcDisplayPts from running the linear layout a second time.
    CalcDisplayPts(kDimFromRegen, 0);
    CalcExtents(17);
    // The snap cache holds the dimension's points: stale ones would snap to where it was.
    ENTSNAP_UpdateEntity(this);
    // The due mark is cleared only at the end, so neither early return above clears it.
    LINK_SetDueMark(this, 0);
    return result;
}

void DimenClass::CalcDisplayPts(short resolution, double) {
    // Called from outside a regeneration (a new display resolution, a moved view): the linear
    // layout runs again, without following the parents.
    if (resolution != kDimFromRegen && KindOf(m_flags.IsSubType(255)) == Kind::linear)
        HVP_Regen(this, 0);
    if (DIMEN_IsOrdinateKind(m_flags.IsSubType(255))) ORD_CalcDisplayPts(this);
    if (m_flags.IsSubType(255) == kDimSubAlignedSection) AS_CalcDisplayPts(this);
    // A text is regenerated only if it is marked due or has no contours yet. RestoreDimData relies
    // on this: it marks the texts it brings back, and they are rebuilt here.
    for (TextClass* t : dimData.textPtr)
        if (t && (t->m_flags.IsRegenDue(255) || !t->m_contours)) {
            t->Regen();
            LINK_SetDueMark(t, 0);
        }
    // The kind's own points come last, after the texts have been brought up to date. The flag
    // tells the kind whether the call came from a regeneration.
    if (DimenKindOps const* k = DIMEN_KindOps(m_flags.IsSubType(255)))
        k->displayPts(*this, resolution == kDimFromRegen);
}

void DimenClass::Draw(short mode) {
    if (!m_dpts || m_numDPts <= 0) CalcDisplayPts(kDimFromRegen, 0);
    // The request is cleared before Regen runs, so it is served once, even if Regen fails or leads
    // back to Draw.
    if (regenOnDraw) {
        regenOnDraw = 0;
        Regen();
    }
    short m = mode;
    // A selected dimension drawn in normal mode, or one with picked points in whatever mode, is
    // drawn in mode 10. Everything below uses m, not the caller's mode.
    if ((m_flags.selected && mode == kDrawNormal) || (m_numSelectPIds > 0 && SelectPIds())) m = 10;
    ENTU_SetColor(this, m, nullptr);
    ENTU_SetLineWidth(this, m);
    if (KindOf(m_flags.IsSubType(255)) == Kind::linear) HVP_Draw(this, m);
    if (KindOf(m_flags.IsSubType(255)) == Kind::ordinate) ORD_Draw(this, m);
    if (KindOf(m_flags.IsSubType(255)) == Kind::alignedSection) AS_Draw(this, m);
    Pt3D outline[5];
    // The outline serves only the level texts and the fraction bar.
    const bool needOutline =
        dimData.textPlacement == 5 || StackedFraction() || dimData.toleranceType == 10;
    const bool haveOutline = needOutline && GetCornerPoints(0, outline) != 0;
    if (DimenKindOps const* k = DIMEN_KindOps(m_flags.IsSubType(255))) k->draw(*this, m);
    // In the XOR modes the texts and the fraction bar are left out; only the lines are drawn.
    if (m != kDrawXor && m != -kDrawXor) {
        const RGB8 colour = m_flags.pen.GetRGB();
        for (TextClass* t : dimData.textPtr) {
            if (!t) continue;
            if (dimData.textPlacement == 5 && haveOutline && t->m_pts && t->NumDefPts > 0) {
                const double w = (outline[3] - outline[0]).length();
                Pt3D s(1, 0, 0);
                if (DIMEN_ViewHooks().screenX) DIMEN_ViewHooks().screenX(&s);
                s.normalize();
                // Level text is centred on the midpoint of these two dimension line points by
                // stepping back half the outline's width along the screen's X: a width of 4 starts
                // the text 2 before the midpoint. The text's stored point is overwritten, so the
                // new place outlasts this draw.
                const Pt3D c = Mul(dimLinePts[1] + dimLinePts[3], 0.5);
                t->m_pts[0] = c - Mul(s, w / 2);
            }
            // Texts take the dimension's layer and colour at each draw, so a change to the
            // dimension reaches them without a regeneration.
            t->m_flags.layerId = m_flags.layerId;
            t->m_flags.pen.SetRGB(colour);
            // Bit 0 asks for highlighting. It is cleared on the texts because the dimension
            // highlights itself as a whole further down.
            t->m_flags.displayBits &= static_cast<unsigned char>(~1u);
            t->Draw(m);
        }
        TextClass* den = dimData.textPtr[kDimTextDenominator];
        if ((StackedFraction() || dimData.toleranceType == 10) && den && den->m_text[0] &&
            haveOutline && den->m_pts && DIMEN_ViewHooks().drawLine) {
            // The bar lies on the line joining the middles of the outline's left and right edges
            // and is cut to the denominator's width. With an outline from (0,0) to (10,4) and a
            // denominator from x = 6 to 9, Param gives 0.6 and 0.9 and the bar runs from (6,2) to
            // (9,2).
            const Pt3D a = Mul(outline[0] + outline[1], 0.5);
            const Pt3D b = Mul(outline[2] + outline[3], 0.5);
            Pt3D c[5];
            den->GetCornerPoints(0, den->m_pts[0], c);
            DIMEN_ViewHooks().drawLine(At(a, b, Param(c[0], a, b)), At(a, b, Param(c[3], a, b)), m);
        }
    }
    if (m_flags.displayBits & 1) Hilite(2, m);
    if (DIMEN_ViewHooks().drawEnds && (std::abs(m) == 10 || m_flags.selected))
        DIMEN_ViewHooks().drawEnds(this, m);
    if (m_numSelectPIds > 0) ENTU_DrawSelectMarkers(this, m);
}

short DimenClass::Modify(short mode, Matrix4 m, Pt3D* pick) {
    (void)pick;
    // Scaling the stored values comes before the choice of path, so it applies to each kind,
    // including those that return early below.
    if (m.Type() == MAT_TYPE_SCALE) ScaleValues(m.Scale(), 0, 0);
    if (KindOf(m_flags.IsSubType(255)) == Kind::alignedSection)
        return AS_Modify(this, mode, m, pick);
    if (KindOf(m_flags.IsSubType(255)) == Kind::linear) {
        const short result = HVP_Modify(this, mode, m, pick);
        if (mode != 3) LINK_SetRegenDue(0, this);
        return result;
    }
    if (DimenKindOps const* k = DIMEN_KindOps(m_flags.IsSubType(255)))
        return k->modify(*this, mode, m, pick);
    // Every kind with a modify of its own is still to be built: the generic path serves all.
    const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    // Moving single points needs both points and a selection; without either, the edit becomes a
    // move of the whole dimension.
    if (!m_pts || NumDefPts <= 0 || !SelectPIds() || m_numSelectPIds <= 0) {
        if (mode == 1) mode = 2;
    }
    if (mode == 1) {
        for (int32_t i = 0; i < m_numSelectPIds; ++i) {
            // A picked index is checked against the current points, because the selection may hold
            // other kinds of picks or a number out of range. Only the translation part of the
            // matrix is applied here.
            const int32_t id = SelectPIds()[i].id;
            if (SelectPIds()[i].kind == 1 && id >= 0 && id < NumDefPts) m_pts[id] = m_pts[id] + t;
        }
    } else if (mode == 2 || mode == 3) {
        if (m_pts && NumDefPts > 0) MAT_MultPts(NumDefPts, m_pts, m);
        // The axes are directions, so they go through MAT_MultNormals; treating them as points
        // would add the translation to them.
        Pt3D axes[3] = {dimData.xAxis, dimData.yAxis, dimData.zAxis};
        MAT_MultNormals(3, axes, m);
        dimData.xAxis = axes[0];
        dimData.yAxis = axes[1];
        dimData.zAxis = axes[2];
        for (TextClass* text : dimData.textPtr)
            if (text) text->Modify(mode, m, pick);
    }
    Regen();
    // Mode 3 leaves out the LINK_SetRegenDue call, though the dimension itself has been
    // regenerated.
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

// The copy is a plain DimenClass whatever the source's class is; the subtype in its flags selects
// the behaviour. The caller owns the result, which is null if memory runs out.
EntData* DimenClass::Copy(Matrix4 const& m) {
    auto* copy = new (std::nothrow) DimenClass();
    if (!copy) return nullptr;
    if (m_pts && NumDefPts > 0) copy->AssignPts(m_pts, NumDefPts);
    // This assignment copies the text and callout pointers too. The lines below must replace each
    // of them, or two dimensions would own and delete the same objects.
    copy->dimData = dimData;
    // A copied callout carries its own data.
    copy->dimData.gdtData =
        dimData.gdtData ? new (std::nothrow) GDTDimData(*dimData.gdtData) : nullptr;
    const Matrix4 identity;
    for (short i = 0; i < kDimTextSlots; ++i) {
        copy->dimData.textPtr[i] = nullptr;
        // Copied in place: the copy's Modify below moves them with the dimension, once.
        if (TextClass* t = dimData.textPtr[i])
            copy->dimData.textPtr[i] = static_cast<TextClass*>(t->Copy(identity));
    }
    // The flags have to be in place before Modify, which picks its path by the subtype. The
    // selection is cleared so that the copy does not start out selected.
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->m_flags.SetSelected(0);
    copy->Modify(2, m, nullptr);
    return copy;
}

void DimenClass::Explode(kvoList& out) {
    const Matrix4 identity;
    const Kind kind = KindOf(m_flags.IsSubType(255));
    // A callout gives its texts as curves.
    if (kind == Kind::gdt) GDTDim::GDTExplodeTexts(*this, out, false);
    // The pieces are copies, so the dimension keeps its own texts. A copy that fails is left out
    // without stopping the rest.
    for (TextClass* t : dimData.textPtr) {
        if (!t || kind == Kind::gdt) continue;
        auto* piece = static_cast<TextClass*>(t->Copy(identity));
        if (!piece) continue;
        // The membership is reset so that the piece stands as an entity of its own, no longer part
        // of the dimension.
        piece->m_flags.membership = 0;
        out.Add(piece);
    }
    if (kind == Kind::linear) HVP_Explode(this, out);
    if (kind == Kind::ordinate) ORD_Explode(this, out);
    if (kind == Kind::alignedSection) AS_Explode(this, out);
    // The kinds' own lines and arrows join here as their code is built.
    if (DimenKindOps const* k = DIMEN_KindOps(m_flags.IsSubType(255))) k->explode(*this, out);
}

short DimenClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) {
    if (DIMEN_ViewHooks().select) return DIMEN_ViewHooks().select(this, request, box, info);
    return 0;
}

// Widens the box the caller passes in and does not reset it, so min and max must hold usable
// values on entry.
void DimenClass::GetExtents(short mode, Pt3D* min, Pt3D* max) {
    if (!min || !max) return;
    auto widen = [&](Pt3D const* pts, long n) {
        if (!pts || n <= 0) return;
        // The extents are taken into local copies and merged by minimum and maximum, so whatever
        // the call returns, the caller's box can only grow.
        Pt3D lo = *min, hi = *max;
        V3GetDExtents(const_cast<Pt3D*>(pts), n, 0, mode, &lo, &hi);
        min->x = std::min(min->x, lo.x), min->y = std::min(min->y, lo.y);
        min->z = std::min(min->z, lo.z);
        max->x = std::max(max->x, hi.x), max->y = std::max(max->y, hi.y);
        max->z = std::max(max->z, hi.z);
    };
    if (m_dpts && m_numDPts > 0) {
        std::vector<Pt3D> d(m_dpts, m_dpts + m_numDPts);
        widen(d.data(), long(d.size()));
    }
    const unsigned char sub = m_flags.IsSubType(255);
    if (DIMEN_IsOrdinateKind(sub)) {
        // For ordinate kinds only P1 counts among the definition points; the others add nothing to
        // the extents.
        if (m_pts && NumDefPts > 1) widen(&m_pts[1], 1);
    } else {
        widen(m_pts, NumDefPts);
    }
    Pt3D outline[5];
    // Four points are enough, as the fifth corner only repeats the first.
    if (GetCornerPoints(0, outline)) widen(outline, 4);
    if (DIMEN_IsLinearKind(sub)) HVP_GetExtents(this, mode, min, max);
}

// Returns 1 if a text gives an outline and 0 otherwise. Corners run bottom left, top left, top
// right, bottom right in the text's own directions, so rotated text gets a rotated box. A caller
// that passes an array needs room for five points.
short DimenClass::GetCornerPoints(unsigned flags, Pt3D* out) const {
    Pt3D b[4];
    bool any = false;
    double margin = -1;
    for (short i = 0; i < kDimTextSlots; ++i) {
        // Five flag bits each leave out one slot: 0x04 slot 3, 0x08 slot 4, 0x02 slot 5, 0x01 slot
        // 6 and 0x10 slot 7. Slots 0 to 2 cannot be left out this way.
        if ((i == 3 && (flags & 0x04)) || (i == 4 && (flags & 0x08)) ||
            (i == 5 && (flags & 0x02)) || (i == 6 && (flags & 0x01)) || (i == 7 && (flags & 0x10)))
            continue;
        TextClass* t = dimData.textPtr[i];
        if (!t) continue;
        // The margin comes from the first text present, even an empty one, and is half its height.
        if (margin < 0) margin = t->GetHeight(nullptr, 1) / 2;
        // An empty text is ignored except in slot 0, which still gives the outline a place and a
        // direction.
        if (i != 0 && !t->m_text[0]) continue;
        if (!t->m_pts || t->NumDefPts < 1) continue;
        Pt3D c[5];
        t->GetCornerPoints(0, t->m_pts[0], c);
        if (!any) {
            std::copy(c, c + 4, b);
            any = true;
            continue;
        }
        // Grow the box along its own edges to cover the text.
        const Pt3D bottom = b[3] - b[0], left = b[1] - b[0];
        for (Pt3D const& p : {c[0], c[3]}) {
            const double s = Param(p, b[0], b[3]);
            if (s > 1) {
                const Pt3D d = Mul(bottom, s - 1);
                b[3] = b[3] + d, b[2] = b[2] + d;
            } else if (s < 0) {
                const Pt3D d = Mul(bottom, s);
                b[0] = b[0] + d, b[1] = b[1] + d;
            }
        }
        for (Pt3D const& p : {c[0], c[1]}) {
            const double s = Param(p, b[0], b[1]);
            if (s > 1) {
                const Pt3D d = Mul(left, s - 1);
                b[1] = b[1] + d, b[2] = b[2] + d;
            } else if (s < 0) {
                const Pt3D d = Mul(left, s);
                b[0] = b[0] + d, b[3] = b[3] + d;
            }
        }
    }
    // With a null array the call only tells whether there is an outline.
    if (!any || !out) return any ? 1 : 0;
    std::copy(b, b + 4, out);
    if (flags & 0x60) {
        // Either bit of 0x60 pushes the corners outward by the margin on all sides, with 0.07
        // standing in when no positive height was found. A text height of 0.2 gives 0.1, so a 2 by
        // 0.2 box becomes 2.2 by 0.4.
        const double g = margin > 0 ? margin : 0.07;
        Pt3D u = b[3] - b[0], v = b[1] - b[0];
        u.normalize();
        v.normalize();
        out[0] = b[0] - Mul(u, g) - Mul(v, g);
        out[1] = b[1] - Mul(u, g) + Mul(v, g);
        out[2] = b[2] + Mul(u, g) + Mul(v, g);
        out[3] = b[3] + Mul(u, g) - Mul(v, g);
    }
    // Repeating the first corner closes the outline, so it can be followed as one polyline.
    out[4] = out[0];
    return 1;
}

// Fills the shared record with deep copies of the texts and callout data. The next call overwrites
// it without freeing them, so before then the caller must have handed them over or released them.
// A null dimension gives an empty record.
DimenStruct* SaveDimData(DimenClass* dim) {
    gSaved = DimenStruct{};
    if (!dim) return &gSaved;
    gSaved = dim->dimData;
    gSaved.gdtData =
        dim->dimData.gdtData ? new (std::nothrow) GDTDimData(*dim->dimData.gdtData) : nullptr;
    const Matrix4 identity;
    for (short i = 0; i < kDimTextSlots; ++i) {
        TextClass* t = dim->dimData.textPtr[i];
        auto* saved = t ? static_cast<TextClass*>(t->Copy(identity)) : nullptr;
        // The saved text comes back in the text's place: it keeps the text's flags and id.
        if (saved) saved->m_flags = t->m_flags;
        gSaved.textPtr[i] = saved;
    }
    return &gSaved;
}

// Releases what a saved record owns but not the record itself, which may be the static buffer. The
// pointers are nulled so that a second call does no harm.
void DIMEN_FreeSavedData(long* saved) {
    auto* s = reinterpret_cast<DimenStruct*>(saved);
    if (!s) return;
    for (TextClass*& t : s->textPtr) {
        delete t;
        t = nullptr;
    }
    delete s->gdtData;
    s->gdtData = nullptr;
}

// Answers 0 and changes nothing unless the entity is a dimension and the record is at least as
// large as a DimenStruct.
short RestoreDimData(EntData* e, long* saved, long size) {
    auto* dim = e && e->m_flags.type == ENT_DIMEN ? dynamic_cast<DimenClass*>(e) : nullptr;
    if (!dim || !saved || size < long(sizeof(DimenStruct))) return 0;
    // The record and the dimension change places, so that the same record serves undo and
    // redo and every text has one owner.
    auto* s = reinterpret_cast<DimenStruct*>(saved);
    std::swap(dim->dimData, *s);
    // The flag is read after the swap, so the restored state decides whether the sketch's variable
    // is updated and its sketches solved again.
    if (dim->dimData.dimFlags & kDimFlagSketch) {
        DCM_UpdateVarFromDim(dim);
        LINK_SetRegenDue(0, dim);
        DCM_UpdateAllSketches(dim);
    }
    // The returned texts are marked due, so the next CalcDisplayPts rebuilds them.
    for (TextClass* t : dim->dimData.textPtr)
        if (t) LINK_SetDueMark(t, 1);
    return 1;
}

void DimenClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, "modeling/dimensions/ndimdraw", __LINE__)) return;
    if (!undo) return;
    switch (action) {
    case UNDO_PTS:
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_FLAG:
        EntData::Undo(action, flag);
        break;
    // If the undo store does not take the record, the copies just made still belong to this method
    // and are freed here. The definition points are not in the record, so they are saved
    // separately.
    case UNDO_MISC_DATA: {
        DimenStruct* s = SaveDimData(this);
        if (!undo->SaveMiscData(this, reinterpret_cast<long*>(s), long(sizeof *s), RestoreDimData,
                                DIMEN_FreeSavedData, true))
            DIMEN_FreeSavedData(reinterpret_cast<long*>(s));
        undo->SavePts(this);
        break;
    }
    default:
        break;
    }
}

// Index -1 moves all the texts and answers 1 even if some slots are empty or a text fails. A
// single index answers with that text's own result, or 0 when the index is out of range or the
// text is missing or has no point.
short DimenClass::TranslateTextPtr(short index, Pt3D const& d) {
    auto move = [&](TextClass* t) -> short {
        if (!t || !t->m_pts || t->NumDefPts < 1) return 0;
        t->m_pts[0] = t->m_pts[0] + d;
        return t->Regen();
    };
    if (index == -1) {
        for (TextClass* t : dimData.textPtr)
            move(t);
        return 1;
    }
    if (index < 0 || index >= kDimTextSlots) return 0;
    return move(dimData.textPtr[index]);
}

// The slot is nulled because drawing, copying and saving all take a non-null pointer for a live
// text. An empty slot is harmless here.
void DimenClass::FreeTextPtr(short index) {
    if (index < 0 || index >= kDimTextSlots) return;
    delete dimData.textPtr[index];
    dimData.textPtr[index] = nullptr;
}

void DimenClass::SetTextAngle(double degrees) {
    const unsigned char sub = m_flags.IsSubType(255);
    const unsigned char p = dimData.textPlacement;
    // Text faces the screen with placement 1 unless aligned text is asked for, and with placements
    // 3 and 4 only on horizontal dimensions. In all other cases it lies in the dimension's plane.
    const bool level = (!(dimData.dimFlags & kDimFlagAlignedText) && p == 1) ||
                       ((p == 3 || p == 4) && sub == kDimSubHorizontal);
    for (TextClass* t : dimData.textPtr) {
        if (!t) continue;
        t->SetAngle(float(degrees));
        t->m_flags.SetSubType(level ? TEXT_SUB_SCREEN : TEXT_SUB_PLANE);
        if (t->IsTrueType()) t->SetHorizontal(0);
    }
}

std::string DimenClass::GetText() const {
    const unsigned char sub = m_flags.IsSubType(255);
    auto str = [&](short i) -> std::string {
        TextClass const* t = dimData.textPtr[i];
        return t ? t->m_text : "";
    };
    // Single-text kinds give slot 0 alone, and two-text balloons join their texts with a bar, as
    // in "A|B". The rest give prefix, value and suffix, with "#" for the value when it is embedded
    // in the text: a prefix "R" gives "R#", or "R5" with a plain value text of 5.
    if ((DIMEN_IsBalloonKind(sub) && !DIMEN_IsTwoTextBalloon(sub)) || DIMEN_IsSectionLabel(sub) ||
        sub == kDimSubDetail)
        return str(0);
    if (DIMEN_IsTwoTextBalloon(sub)) return str(0) + "|" + str(1);
    return str(kDimTextPrefix) + (dimData.valueInText ? "#" : str(0)) + str(kDimTextSuffix);
}

void DimenClass::FirstOffset(double value, short raw) {
    dimData.firstOffset = value / BaseScale(raw);
    // The offset is stored for every kind, but only a linear dimension with exactly three points
    // also has its dimension line moved.
    if (!DIMEN_IsLinearKind(m_flags.IsSubType(255)) || NumDefPts != 3 || !m_pts) return;
    Pt3D e = HVP_GetExtensionAxis(this);
    if (!e.normalize()) return;
    Pt3D& p2 = m_pts[2];
    // The offset is measured from the measured point nearer the dimension line (ties: P1), as
    // DIMEN_UpdateFirstOffset measures it: setting the offset it gave leaves the line in place.
    auto distance = [&](Pt3D const& p) { return std::fabs(Dot(p2 - p, e)); };
    // With the extension axis along Y, P0 (0,0), P1 (10,2) and P2 (4,6), the distances are 6 and
    // 4, so P1 is the base. An offset of 3 aims at y = 5, and P2 moves to (4,5).
    Pt3D const& from = distance(m_pts[1]) > distance(m_pts[0]) ? m_pts[0] : m_pts[1];
    const double f = dimData.firstOffset;
    Pt3D const q(from.x + e.x * f, from.y + e.y * f, from.z + e.z * f);
    // Only the component along the extension axis is applied, so P2 keeps its position along the
    // dimension line.
    const double t = Dot(q - p2, e);
    p2 = Pt3D(p2.x + e.x * t, p2.y + e.y * t, p2.z + e.z * t);
}

// A kind in the operations table answers through its value entry, or 0 if that is null, and never
// reaches the switch. Zero can therefore mean either a measured zero or a kind that measures
// nothing.
double DimenClass::GetDimValue() {
    // The measuring kinds fill their rows as they are built; the others measure nothing.
    if (DimenKindOps const* k = DIMEN_KindOps(m_flags.IsSubType(255)))
        return k->value ? k->value(*this) : 0.0;
    switch (m_flags.IsSubType(255)) {
    case kDimSubMinDistance:
    case kDimSubHorizontal:
    case kDimSubVertical:
    case kDimSubParallel:
        return HVP_GetValue(this);
    case kDimSubOrdinateH:
    case kDimSubOrdinateV:
    case kDimSubOrdinateCode:
        return ORD_GetValue(this);
    default:
        return 0.0;
    }
}
