// The polygon page of the Edit Object palette.

#include "interaction/dialogs/enteditpoly.h"

#include "foundation/geometry/mathu.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/annotations/poly.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "platform/system/sys_toolkit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Merges the selected polygons into one set of values, shows them and writes the user's changes
// back to each polygon. AddEntity folds in one polygon at a time, Manage fills the controls from
// the result, Activate shows the group of controls that fits, and ApplyChanges reads the controls
// again. m_kind steers all four: it holds the subtype the polygons share, or 255 once they differ,
// which leaves just frame and fill to edit. The ids below are grouped by kind, because Activate
// shows and hides them as unbroken ranges.
constexpr unsigned kFrame = 550, kFill = 551, kDiameter = 552, kSides = 553, kKind = 554;
constexpr unsigned kLength = 558, kWidth = 559, kVertices = 562, kX = 563, kY = 564, kZ = 565;
constexpr unsigned kList = 569, kOuter = 570, kInner = 571, kPoints = 572;

bool IsRegular(unsigned char k) {
    return k == POLY_INSCRIBED || k == POLY_CIRCUMSCRIBED;
}
// Relies on the rectangle subtypes being numbered without a gap from POLY_RECT_CENTRE to
// POLY_RECT_3PT; another subtype numbered between them would be taken for a rectangle.
bool IsRect(unsigned char k) {
    return k >= POLY_RECT_CENTRE && k <= POLY_RECT_3PT;
}

// Gives the index of the chosen item, or 0xFFFFFFFF for a null list or one that reports no item.
// The item's text is fetched just because the call takes a buffer, and is dropped.
unsigned CurItem(kvoDropDownControl* list) {
    unsigned item = 0xFFFFFFFFu;
    char text[8];
    if (!list || !list->GetCurItem(&item, text, sizeof text)) return 0xFFFFFFFFu;
    return item;
}

// Point 1 (or 2) kept in its direction from the centre at radius r.
void PlaceAtRadius(EntData* e, long index, double r) {
    const Pt3D c = e->GetPts(0);
    e->RefPts(index) = c + (e->GetPts(index) - c) * r;
}

} // namespace

bool kvoPolygonEditPage::_IsPolygon(EntData* e) {
    return e && e->m_flags.type == ENT_POLY && !ENTEDIT_IsViewGenerated(e);
}

// Places the controls of different kinds on the same spots: diameter, length and outer diameter
// all sit at top 55. They are added hidden, and Activate must keep the groups apart or they would
// overlap.
kvoPolygonEditPage::kvoPolygonEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 17, ENTEDIT_GeometryCaption().c_str(), flags) {
    auto label = [this](unsigned id, unsigned text, kvoRect r) {
        AddHidden(new kvoTextControl(m_owner, id, 4, ENTEDIT_Text(text).c_str(), r));
    };
    auto edit = [this](unsigned id, kvoRect r) {
        auto* f = new kvoEditControl(m_owner, id, 0, "", r);
        AddHidden(f);
        return f;
    };
    // No is item 0 and Yes is item 1. Manage and ApplyChanges work with these positions, so the
    // order of the two AddItem calls must stay.
    auto yesNo = [this](unsigned id, kvoRect r) {
        auto* d = new kvoDropDownControl(m_owner, id, 0x10000000, r);
        AddHidden(d);
        d->AddItem(ENTEDIT_Text(kStr2379_No).c_str(), 0);
        d->AddItem(ENTEDIT_Text(kStr2380_Yes).c_str(), 0);
        return d;
    };
    const unsigned none = static_cast<unsigned>(-1);
    label(none, 2377, kvoRect(1, 8, 62, 21));
    m_frameList = yesNo(kFrame, kvoRect(68, 4, 194, 84));
    label(none, 2378, kvoRect(1, 29, 62, 42));
    m_fillList = yesNo(kFill, kvoRect(68, 26, 194, 105));
    label(573, 5761, kvoRect(1, 58, 62, 71));
    m_outerField = edit(kOuter, kvoRect(68, 55, 194, 77));
    label(574, 5762, kvoRect(1, 82, 62, 95));
    m_innerField = edit(kInner, kvoRect(68, 79, 194, 102));
    label(575, 5760, kvoRect(1, 106, 62, 119));
    edit(kPoints, kvoRect(68, 103, 194, 125));
    label(555, 378, kvoRect(1, 58, 62, 71));
    m_diameterField = edit(kDiameter, kvoRect(68, 55, 194, 77));
    label(556, 2381, kvoRect(1, 82, 62, 95));
    edit(kSides, kvoRect(68, 79, 194, 102));
    label(557, 2382, kvoRect(1, 106, 62, 119));
    m_kindList = new kvoDropDownControl(m_owner, kKind, 0x10000000, kvoRect(68, 103, 194, 215));
    AddHidden(m_kindList);
    m_kindList->AddItem(ENTEDIT_Text(kStr2383_Circumscribed).c_str(), 0);
    m_kindList->AddItem(ENTEDIT_Text(kStr2384_Inscribed).c_str(), 0);
    label(560, 70, kvoRect(1, 58, 62, 71));
    m_lengthField = edit(kLength, kvoRect(68, 55, 194, 77));
    label(561, 2203, kvoRect(1, 82, 62, 95));
    m_widthField = edit(kWidth, kvoRect(68, 79, 194, 102));
    m_pts.Build(this, m_owner, kVertices, kX, 566, kList, 48, 64, 26, 44, 133);
}

// Clears the mixed marks and value flags but not the kept numbers or m_kind: the first polygon
// added to an empty page overwrites those it needs.
short kvoPolygonEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_pts.Reset();
    m_frameMixed = m_fillMixed = m_sidesMixed = m_pointsMixed = 0;
    m_diameter.flag = m_outer.flag = m_inner.flag = m_length.flag = m_width.flag = 0;
    return 1;
}

// Once two subtypes differ, m_kind becomes 255 and stays so until a first polygon comes again. An
// inscribed and a circumscribed polygon already count as different, although both are regular, so
// their diameters are not merged.
void kvoPolygonEditPage::_MergeData(PolyClass* poly, bool first) {
    const unsigned char sub = poly->m_flags.subtype;
    if (first) {
        m_kind = sub;
    } else {
        if (m_kind == 255) return;
        if (sub != m_kind) {
            m_kind = 255;
            return;
        }
    }
    const short count = static_cast<short>(poly->m_shapeParam);
    auto mergeCount = [first, count](short& kept, short& mixed) {
        if (first)
            kept = count;
        else if (!mixed && count != kept)
            mixed = 1;
    };
    const Pt3D c = poly->GetPts(0);
    if (IsRegular(sub)) {
        mergeCount(m_sides, m_sidesMixed);
        // Point 0 is the centre and the distance to point 1 is the radius, so points (0, 0, 0) and
        // (5, 0, 0) give a diameter of 10.
        m_diameter.Merge(first, 2 * V3Dist2Pts(c, poly->GetPts(1)), false);
    } else if (IsRect(sub)) {
        m_length.Merge(first, poly->m_length, false);
        m_width.Merge(first, poly->m_width, false);
    } else if (sub == POLY_STAR) {
        mergeCount(m_points, m_pointsMixed);
        m_outer.Merge(first, 2 * V3Dist2Pts(c, poly->GetPts(1)), false);
        m_inner.Merge(first, 2 * V3Dist2Pts(c, poly->GetPts(2)), false);
    }
}

short kvoPolygonEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!m_pts.list || !_IsPolygon(e)) return Refuse();
    auto* poly = static_cast<PolyClass*>(e);
    // Reduced to 0 or 1 before comparing, so polygons with fill patterns 1 and 3 agree on being
    // filled and the field is not mixed.
    const short frame = poly->m_frame != 0, fill = poly->m_fillPattern != 0;
    const bool first = m_entities.empty();
    if (first) {
        m_frame = frame;
        m_fill = fill;
    } else {
        if (!m_frameMixed && frame != m_frame) m_frameMixed = 1;
        if (!m_fillMixed && fill != m_fill) m_fillMixed = 1;
    }
    _MergeData(poly, first);
    Hold(e);
    return m_accept;
}

short kvoPolygonEditPage::Manage() {
    if (!m_pts.list || !kvoEntEditCtlPage::Manage()) return 0;
    // A mixed field shows no choice and keeps 99, which is neither 0 nor 1, so whichever answer
    // the user picks counts as a change in ApplyChanges.
    auto showYesNo = [](kvoDropDownControl* d, short mixed, short& kept) {
        if (mixed) {
            d->SetCurItem(0xFFFFFFFFu);
            kept = 99;
        } else {
            d->SetCurItem(kept ? 1u : 0u);
        }
    };
    if (!m_frameList) return 0;
    showYesNo(m_frameList, m_frameMixed, m_frame);
    if (!m_fillList) return 0;
    showYesNo(m_fillList, m_fillMixed, m_fill);
    // Mixed counts show as empty and keep -1. That lies below the range ReadCount accepts, so a
    // valid number typed later always differs from it.
    auto showCount = [this](unsigned id, short mixed, short& kept) {
        if (mixed) {
            m_owner->SetControlText(id, "");
            kept = -1;
        } else {
            m_owner->SetControlText(id, kept);
        }
    };
    if (m_kind == POLY_ARBITRARY) {
        // The closing copy of vertex 0 is not a row.
        if (m_entities.size() == 1 &&
            m_pts.Load(m_entities[0], m_entities[0]->GetNumDefPts() - 1)) {
            m_pts.LoadList();
            m_pts.list->SetCurItem(0u);
            m_pts.SelChange(true);
        }
    } else if (IsRegular(m_kind)) {
        ENTEDIT_ShowValue(m_diameterField, m_diameter, true, false, 0);
        showCount(kSides, m_sidesMixed, m_sides);
        if (!m_kindList) return 0;
        m_kindList->SetCurItem(m_kind == POLY_INSCRIBED ? 1u : 0u);
    } else if (IsRect(m_kind)) {
        ENTEDIT_ShowValue(m_lengthField, m_length, true, false, 0);
        ENTEDIT_ShowValue(m_widthField, m_width, true, false, 0);
    } else if (m_kind == POLY_STAR) {
        ENTEDIT_ShowValue(m_outerField, m_outer, true, false, 0);
        ENTEDIT_ShowValue(m_innerField, m_inner, true, false, 0);
        showCount(kPoints, m_pointsMixed, m_points);
    }
    return 1;
}

// With two or more arbitrary polygons m_kind still matches, but one list cannot show the vertices
// of several, so it stays hidden.
bool kvoPolygonEditPage::_VertexListShown() const {
    return m_kind == POLY_ARBITRARY && m_entities.size() == 1;
}

// Each range takes in the labels as well as the fields: 552 to 557 is diameter, sides and kind
// with their three labels. With a mixed kind all four ranges are hidden. Focus goes to the first
// field of a rectangle or of a vertex list; regular polygons and stars get none here.
short kvoPolygonEditPage::Activate(short show, short focus) {
    kvoEntEditCtlPage::Activate(show, focus);
    if (!show || !m_owner) return 1;
    auto range = [this](unsigned from, unsigned to, bool on) {
        for (unsigned id = from; id <= to; ++id)
            m_owner->ShowControl(id, on);
    };
    range(552, 557, IsRegular(m_kind));
    range(570, 575, m_kind == POLY_STAR);
    range(558, 561, IsRect(m_kind));
    range(562, 569, _VertexListShown());
    kvoEditControl* target = IsRect(m_kind)       ? m_lengthField
                             : _VertexListShown() ? m_pts.coords.X
                                                  : nullptr;
    if (target) {
        target->SetFocus(true);
        target->SelectAll();
    }
    return 1;
}

short kvoPolygonEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id != kList || event.Reason() != kEvSelChange) return 0;
    m_pts.SelChange(!m_entities.empty());
    event.SetHandled();
    return 1;
}

void kvoPolygonEditPage::_ApplyPts(PolyClass* poly) {
    if (m_kind != POLY_ARBITRARY || m_entities.size() != 1) return;
    const long n = static_cast<long>(m_pts.rows.size());
    // A polygon of four vertices has four rows and five points, the fifth closing it. If the
    // polygon's point count does not fit the rows, nothing is written, because rows and points
    // could not be paired.
    if (poly->GetNumDefPts() != n + 1) return;
    // The closing point follows vertex 0 so that the outline stays closed.
    m_pts.Apply(poly, [poly, n](long i) {
        if (i == 0) poly->RefPts(n) = poly->GetPts(0);
    });
}

// The number must fill the field, apart from blanks: "8 " is read as 8, while "6.5" and an empty
// field are turned down. kept changes just on success.
bool kvoPolygonEditPage::ReadCount(unsigned id, short& kept, short lo, short hi) {
    char text[64] = {};
    if (!m_owner || !m_owner->GetControlText(id, text, sizeof text)) return false;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text) return false;
    while (*end == ' ')
        ++end;
    if (*end) return false;
    // Tested while still a long, so that 65542 is refused here and not narrowed to 6 by the cast.
    if (v == kept || v < lo || v > hi) return false;
    kept = static_cast<short>(v);
    return true;
}

// Reads the controls first and touches the polygons just when something counts as changed;
// otherwise no undo record is made and nothing is marked due. Each value is written under its own
// flag, so fields left alone, mixed ones included, keep what each polygon had.
void kvoPolygonEditPage::ApplyChanges() {
    bool any = false;
    auto yesNo = [&any](kvoDropDownControl* d, short& kept) {
        const unsigned item = CurItem(d);
        if (item == 0xFFFFFFFFu) return false;
        const short v = item != 0;
        if (v == kept) return false;
        kept = v;
        any = true;
        return true;
    };
    const bool frame = yesNo(m_frameList, m_frame);
    const bool fill = yesNo(m_fillList, m_fill);
    bool diameter = false, sides = false, kind = false, length = false, width = false;
    bool outer = false, inner = false, points = false;
    // A size of 0 or below would collapse the polygon: it counts as unchanged.
    auto size = [](kvoEditControl* f, EntEditValue& v) {
        return ENTEDIT_ReadValue(f, v, true, false) && v.value > 0;
    };
    if (m_kind == POLY_ARBITRARY) {
        // A chosen row counts as a change whether or not its coordinates moved, so the polygon is
        // recorded and marked due in that case too.
        if (m_pts.selected != 0xFFFFFFFFu) {
            m_pts.Release();
            any = true;
        } else if (m_entities.size() == 1 && m_pts.AnyMoved(m_entities[0])) {
            // A vertex edited before the list lost its chosen row is still the user's edit.
            any = true;
        }
    } else if (IsRegular(m_kind)) {
        diameter = size(m_diameterField, m_diameter);
        sides = ReadCount(kSides, m_sides, 3, 100);
        const unsigned item = CurItem(m_kindList);
        if (item != 0xFFFFFFFFu) {
            const unsigned char k = item == 0 ? POLY_CIRCUMSCRIBED : POLY_INSCRIBED;
            if (k != m_kind) {
                m_kind = k;
                kind = true;
            }
        }
    } else if (IsRect(m_kind)) {
        length = size(m_lengthField, m_length);
        width = size(m_widthField, m_width);
    } else if (m_kind == POLY_STAR) {
        outer = size(m_outerField, m_outer);
        inner = size(m_innerField, m_inner);
        points = ReadCount(kPoints, m_points, 3, 50);
    }
    any = any || diameter || sides || kind || length || width || outer || inner || points;
    if (!any) return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        auto* poly = static_cast<PolyClass*>(e);
        // Has to precede the writes, or the record would hold the new values in place of the old.
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (frame) poly->m_frame = m_frame ? 1 : 0;
        // Switched on, a polygon filled already keeps its pattern.
        if (fill)
            poly->m_fillPattern = m_fill ? (poly->m_fillPattern ? poly->m_fillPattern : 1) : 0;
        if (diameter) PlaceAtRadius(e, 1, m_diameter.value / 2);
        if (sides) poly->m_shapeParam = m_sides;
        if (kind) poly->m_flags.SetSubType(m_kind);
        if (length) poly->SetLength(m_length.value);
        if (width) poly->SetWidth(m_width.value);
        if (outer) PlaceAtRadius(e, 1, m_outer.value / 2);
        if (inner) PlaceAtRadius(e, 2, m_inner.value / 2);
        if (points) poly->m_shapeParam = m_points;
        _ApplyPts(poly);
        LINK_SetRegenDue(1, e);
    }
}
