// The profile feature pages: each merges the parameters of its solids, and on Apply writes
// what was typed, records each solid for undo and marks it due; the palette regenerates.

#include "interaction/dialogs/enteditprofile.h"

#include "foundation/geometry/mathu.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "platform/system/sys_alert.h"

#include <cmath>
#include <initializer_list>

namespace {

// Edits the parameters that solids keep in their SolidStruct slots, through three page designs:
// one for extrusions of two subtypes, one driven by a table of rows, and one that takes a single
// cut-out or add-on. AddEntity merges a solid's slots into the fields, with lengths passed through
// UNIT_ConvertTo, and ApplyChanges converts them back and writes them. What a slot means depends
// on the subtype, so it is picked through Carries, a row or the page's own class. The two
// constants mark a thin kind not yet set and one that differs among the solids.
constexpr int32_t kNoThinKind = 9999, kMixedThinKind = -1;

// Scales to length 1: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A zero vector comes back
// as zero, which avoids dividing by 0.
Pt3D Normalised(Pt3D p) {
    const double n = p.length();
    return n > 0 ? Pt3D(p.x / n, p.y / n, p.z / n) : Pt3D(0, 0, 0);
}

// Returns a reference, so one function serves both reading in AddEntity and writing in
// ApplyChanges. Numbers without a case, 4 among them, end at D7.
double& Parameter(SolidStruct& d, int i) {
    switch (i) {
    case 1:
        return d.D1;
    case 2:
        return d.D2;
    case 3:
        return d.D3;
    case 5:
        return d.D5;
    case 6:
        return d.D6;
    default:
        return d.D7;
    }
}

kvoTextControl* Label(kvoEntEditOwner* owner, unsigned id, unsigned text, kvoRect r) {
    return new kvoTextControl(owner, id, 4, ENTEDIT_Text(text).c_str(), r);
}

// An extrusion's draft is refused within 1e-4 degree of a right angle, in either sense.
bool RightAngleDraft(double a) {
    // The angle is folded into one half turn and compared with 90. For 270, trunc(270 / 180) is 1,
    // so 270 - 180 - 90 gives 0 and it is refused; -90 becomes 90 first, and 180 gives -90 and
    // passes.
    const double m = std::fabs(a);
    const double r = m - 180 * std::trunc(m / 180) - 90;
    return std::fabs(r) < 1e-4;
}

// What an extrusion carries beside its distance, by its subtype and mode.
struct ExtrudeCarries {
    bool draft = false, direction = false, thin = false;
};

// Decides which slots of a solid may be shown or written. Modes 1 to 3 of kSolidExtrude carry
// draft and direction, mode 4 draft alone; kSolidThin in mode 0 carries direction and wall. Draft
// and wall both live in D2, and no solid carries both, so ignoring this answer could write a wall
// thickness over an angle.
ExtrudeCarries Carries(const SolidClass* s) {
    ExtrudeCarries c;
    const short mode = s->data.S2;
    if (s->m_flags.subtype == kSolidExtrude) {
        c.draft = mode >= 1 && mode <= 4;
        c.direction = mode >= 1 && mode <= 3;
    } else if (s->m_flags.subtype == kSolidThin && mode == 0) {
        c.direction = c.thin = true;
    }
    return c;
}

} // namespace

// ----- The extrusion's view

double SolidExtrude::_GetDistance() const {
    return m_solid->data.D1;
}

// A distance of zero is ignored and the stored one stays. Returns the earlier value in either
// case.
double SolidExtrude::_SetDistance(double d) {
    const double was = m_solid->data.D1;
    if (!MATHU_ValIsZero(d)) m_solid->data.D1 = d;
    return was;
}

double SolidExtrude::_GetDraft() const {
    return m_solid->data.D2;
}

double SolidExtrude::_SetDraft(double a) {
    const double was = m_solid->data.D2;
    m_solid->data.D2 = a;
    return was;
}

Pt3D SolidExtrude::_GetDirection() const {
    const SolidStruct& d = m_solid->data;
    return Normalised(Pt3D(d.D5, d.D6, d.D7));
}

// Stores the vector as given, without scaling it: (0, 0, 2) is kept, and _GetDirection returns (0,
// 0, 1). A vector of zero length is ignored, since it points nowhere. Returns the direction before
// the call.
Pt3D SolidExtrude::_SetDirection(double x, double y, double z) {
    const Pt3D was = _GetDirection();
    if (!MATHU_ValIsZero(Pt3D(x, y, z).length())) {
        m_solid->data.D5 = x;
        m_solid->data.D6 = y;
        m_solid->data.D7 = z;
    }
    return was;
}

// ----- Extrusions

namespace {

constexpr unsigned kExtrudeKind = 1863;

} // namespace

kvoSolExtrudeEditPage::kvoSolExtrudeEditPage(kvoEntEditOwner* owner, unsigned userData)
    : kvoSolidEditPage(owner, 43, EDIT_GEOMETRY_NAME, userData) {
    const unsigned texts[7] = {236, 1030, 2469, 151, 152, 1054, 1809};
    const short tops[7] = {6, 32, 58, 80, 102, 128, 154};
    // Labels take the even ids from 1850 and their fields the next odd ones: the wall's label, i =
    // 5, is 1860 and its field 1861. The labels are kept in an array because Activate shows them
    // one by one.
    for (int i = 0; i < 7; ++i) {
        m_labels[i] = Label(m_owner, 1850u + 2u * unsigned(i), texts[i],
                            kvoRect(2, tops[i], 72, short(tops[i] + 13)));
        AddHidden(m_labels[i]);
    }
    m_distance = new kvoFloatControl(m_owner, 1851, 0, 0.0, kvoRect(77, 3, 195, 24));
    AddHidden(m_distance);
    m_draft = new kvoFloatControl(m_owner, 1853, 0, 0.0, kvoRect(77, 29, 195, 50));
    m_draft->DisplayAsAngle(1);
    AddHidden(m_draft);
    m_direction.X = new kvoEditControl(m_owner, 1855, 0, "", kvoRect(77, 55, 195, 76));
    m_direction.Y = new kvoEditControl(m_owner, 1857, 0, "", kvoRect(77, 77, 195, 98));
    m_direction.Z = new kvoEditControl(m_owner, 1859, 0, "", kvoRect(77, 99, 195, 120));
    AddHidden(m_direction.X);
    AddHidden(m_direction.Y);
    AddHidden(m_direction.Z);
    m_wall = new kvoFloatControl(m_owner, 1861, 0, 0.0, kvoRect(77, 125, 195, 146));
    AddHidden(m_wall);
    // The open list needs room below the field.
    m_kind = new kvoDropDownControl(m_owner, kExtrudeKind, 4, kvoRect(77, 151, 195, 271));
    AddHidden(m_kind);
    for (unsigned k = 1; k <= 3; ++k)
        m_kind->AddItem(ENTEDIT_Text(kStr5043_Trailing + k).c_str(), k);
}

// A merge count above 0 means that at least one solid supplied that parameter. With an ordinary
// and a thin extrusion selected, both draft and wall can appear; ApplyChanges then sorts out by
// solid which of them applies.
short kvoSolExtrudeEditPage::Activate(short show, short focus) {
    const short r = kvoSolidEditPage::Activate(show, focus);
    if (!show) return r;
    const bool distance = m_distance->MergeCnt() > 0, draft = m_draft->MergeCnt() > 0;
    const bool direction = m_direction.count > 0, wall = m_wall->MergeCnt() > 0;
    m_labels[0]->Show(distance);
    m_labels[1]->Show(draft);
    m_direction.Activate(1, 0, 0, 0);
    for (int i = 2; i < 5; ++i)
        m_labels[i]->Show(direction);
    m_labels[5]->Show(wall);
    m_labels[6]->Show(wall);
    m_kind->Show(wall);
    return r;
}

short kvoSolExtrudeEditPage::Manage() {
    const short r = kvoSolidEditPage::Manage();
    m_direction.Manage();
    unsigned index = 0;
    m_kind->SetCurItemByUserData(m_thinKind == kNoThinKind || m_thinKind == kMixedThinKind
                                     ? 0xFFFFFFFFu
                                     : static_cast<unsigned>(m_thinKind),
                                 index);
    return r;
}

short kvoSolExtrudeEditPage::Reset() {
    kvoSolidEditPage::Reset();
    m_direction.Reset();
    unsigned index = 0;
    m_kind->SetCurItemByUserData(0xFFFFFFFFu, index);
    m_thinKind = kNoThinKind;
    return 1;
}

short kvoSolExtrudeEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    const unsigned char sub = e->m_flags.subtype;
    if (e->m_flags.type != ENT_SOLID || (sub != kSolidExtrude && sub != kSolidThin))
        return Refuse();
    auto* s = static_cast<SolidClass*>(e);
    SolidExtrude x(s);
    m_distance->MergeVal(UNIT_ConvertTo(x._GetDistance(), -1));
    const ExtrudeCarries c = Carries(s);
    if (c.draft) m_draft->MergeVal(x._GetDraft());
    if (c.direction) m_direction.MergePt(x._GetDirection());
    // The first thin solid sets the kind, and a differing one makes it mixed: kinds 1, 1, 3 give
    // 1, 1 and then kMixedThinKind. D2 is the wall here, not the draft.
    if (c.thin) {
        m_wall->MergeVal(UNIT_ConvertTo(s->data.D2, -1));
        if (m_thinKind == kNoThinKind)
            m_thinKind = s->data.S1;
        else if (m_thinKind != s->data.S1)
            m_thinKind = kMixedThinKind;
    }
    Hold(e);
    return 1;
}

// Collects the typed values first, then compares them with each solid in turn, because a field may
// have been mixed and a solid may already hold the typed value. Each held solid is recorded for
// undo, but a solid with no accepted change is not marked due.
void kvoSolExtrudeEditPage::ApplyChanges() {
    double distance = 0, draft = 0, wall = 0;
    const bool distanceChanged = m_distance->ValChanged(distance) != 0;
    distance = UNIT_ConvertFrom(distance, -1);
    const bool draftChanged = m_draft->ValChanged(draft) != 0;
    if (draftChanged && RightAngleDraft(draft)) {
        // Nothing of the page is written: the other fields wait for a draft that can be.
        SYS_AlertDialog(1, ENTEDIT_Text(kStr4125_ExtrusionCannotBeMade).c_str(),
                        ENTEDIT_Text(kStr1038_DraftAngle).c_str());
        return;
    }
    Pt3D typed;
    // Marks by component: 1 says that the user left it alone, so an edited X does not spread Y and
    // Z over the other solids.
    short same[3] = {1, 1, 1};
    const bool directionEdited = m_direction.ExtractPt(typed, &same[0], &same[1], &same[2]) != 0;
    const bool wallChanged = m_wall->ValChanged(wall) != 0;
    wall = UNIT_ConvertFrom(wall, -1);
    unsigned kind = 0, index = 0;
    // Compared with the merged kind: when that is mixed, each of the kinds in the list differs
    // from it and counts as a change; an empty choice does not.
    const bool kindChanged =
        m_kind->GetCurItemUserData(kind, index) && static_cast<int32_t>(kind) != m_thinKind;
    if (!distanceChanged && !draftChanged && !directionEdited && !wallChanged && !kindChanged)
        return;
    for (EntData* e : m_entities) {
        auto* s = static_cast<SolidClass*>(e);
        SolidStruct& d = s->data;
        SolidExtrude x(s);
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        const ExtrudeCarries c = Carries(s);
        bool modified = false;
        if (distanceChanged && MATHU_ValChanged(distance, x._GetDistance())) {
            x._SetDistance(distance);
            modified = true;
        }
        if (c.draft && draftChanged && MATHU_ValChanged(draft, x._GetDraft())) {
            x._SetDraft(draft);
            modified = true;
        }
        if (c.direction && directionEdited) {
            // Each solid by itself: only its components that differ are replaced.
            const Pt3D own = x._GetDirection();
            Pt3D to = own;
            bool replaced = false;
            const double typedAt[3] = {typed.x, typed.y, typed.z};
            double* at[3] = {&to.x, &to.y, &to.z};
            for (int i = 0; i < 3; ++i)
                if (!same[i] && MATHU_ValChanged(typedAt[i], *at[i])) {
                    *at[i] = typedAt[i];
                    replaced = true;
                }
            if (replaced) {
                x._SetDirection(to.x, to.y, to.z);
                modified = true;
            }
        }
        if (c.thin && wallChanged && MATHU_ValChanged(wall, d.D2)) {
            d.D2 = wall;
            modified = true;
        }
        if (c.thin && kindChanged && static_cast<short>(kind) != d.S1) {
            if (kind >= 1 && kind <= 3) d.S1 = static_cast<short>(kind);
            modified = true;
        }
        if (modified) LINK_SetRegenDue(1, s);
    }
}

// ----- Pages of plain feature parameters

kvoSolProfileValuePage::kvoSolProfileValuePage(kvoEntEditOwner* owner, unsigned pageId,
                                               unsigned char subtype, Writes writes,
                                               std::initializer_list<Row> rows)
    : kvoSolidEditPage(owner, pageId, EDIT_GEOMETRY_NAME, 0), m_subtype(subtype), m_writes(writes) {
    // Rows beyond kMaxRows are dropped. Each row is copied to m_rows at the same index as its
    // field, which AddEntity and ApplyChanges rely on to match a field with its slot.
    for (const Row& r : rows) {
        if (m_count == kMaxRows) break;
        m_rows[m_count] = r;
        AddHidden(Label(m_owner, static_cast<unsigned>(-1), r.label, r.labelRect));
        auto* f = new kvoFloatControl(m_owner, r.fieldId, 0, 0.0, r.fieldRect);
        if (r.kind == kAngle) f->DisplayAsAngle(1);
        AddHidden(f);
        m_fields[m_count++] = f;
    }
}

// Just lengths are converted; angles and plain numbers go to the fields as stored, and
// ApplyChanges makes the same distinction on the way back.
short kvoSolProfileValuePage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_SOLID || e->m_flags.subtype != m_subtype) return Refuse();
    SolidStruct& d = static_cast<SolidClass*>(e)->data;
    for (int i = 0; i < m_count; ++i) {
        const double v = Parameter(d, m_rows[i].parameter);
        m_fields[i]->MergeVal(m_rows[i].kind == kLength ? UNIT_ConvertTo(v, -1) : v);
    }
    Hold(e);
    return 1;
}

// m_writes chooses between two policies: kWhereDiffers skips a slot that already holds the typed
// value and leaves an unaltered solid unmarked, while kEverywhere writes the changed fields to
// each held solid and marks it due regardless.
void kvoSolProfileValuePage::ApplyChanges() {
    double typed[kMaxRows] = {};
    bool changed[kMaxRows] = {};
    bool any = false;
    for (int i = 0; i < m_count; ++i) {
        if (!m_fields[i]->ValChanged(typed[i])) continue;
        if (m_rows[i].kind == kLength) typed[i] = UNIT_ConvertFrom(typed[i], -1);
        changed[i] = any = true;
    }
    if (!any) return;
    for (EntData* e : m_entities) {
        auto* s = static_cast<SolidClass*>(e);
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        bool written = false;
        for (int i = 0; i < m_count; ++i) {
            if (!changed[i]) continue;
            double& slot = Parameter(s->data, m_rows[i].parameter);
            if (m_writes == kWhereDiffers && !MATHU_ValChanged(typed[i], slot)) continue;
            slot = typed[i];
            written = true;
        }
        if (written || m_writes == kEverywhere) LINK_SetRegenDue(1, s);
    }
}

namespace {

using V = kvoSolProfileValuePage;

} // namespace

// The second constructor argument has no name because it is unused: the base page gets 0 whatever
// is passed. The last number of a row picks the slot, here D1 and D2.
kvoSolLatheEditPage::kvoSolLatheEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolProfileValuePage(
          owner, 42, kSolidLathe, kWhereDiffers,
          {{2471, kvoRect(2, 4, 62, 17), 1800, V::kAngle, kvoRect(67, 1, 195, 24), 1},
           {1555, kvoRect(2, 29, 62, 42), 1801, V::kAngle, kvoRect(67, 25, 195, 48), 2}}) {}

kvoSolSweepEditPage::kvoSolSweepEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolProfileValuePage(
          owner, 44, kSolidSweep, kWhereDiffers,
          {{1023, kvoRect(2, 4, 62, 17), 1900, V::kAngle, kvoRect(67, 1, 195, 24), 1},
           {1030, kvoRect(2, 29, 62, 42), 1901, V::kAngle, kvoRect(67, 26, 195, 49), 2}}) {}

kvoSolLoftEditPage::kvoSolLoftEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolProfileValuePage(
          owner, 80, kSolidLoft, kEverywhere,
          {{2467, kvoRect(2, 4, 62, 17), 3701, V::kPlain, kvoRect(67, 1, 195, 24), 1},
           {2468, kvoRect(2, 29, 62, 42), 3702, V::kPlain, kvoRect(67, 25, 195, 48), 2}}) {}

kvoSolPartingEditPage::kvoSolPartingEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolProfileValuePage(
          owner, 39, kSolidPartingLine, kEverywhere,
          {{2465, kvoRect(2, 4, 62, 17), 1651, V::kAngle, kvoRect(67, 1, 195, 24), 1},
           {2466, kvoRect(2, 29, 62, 42), 1652, V::kAngle, kvoRect(67, 25, 195, 48), 2}}) {}

kvoSolThickenEditPage::kvoSolThickenEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolProfileValuePage(
          owner, 68, kSolidThicken, kEverywhere,
          {{1054, kvoRect(2, 4, 62, 17), 3100, V::kLength, kvoRect(67, 1, 195, 24), 1}}) {}

// The single length sits in D3, not in D1 as on the thicken page.
kvoSolSketchEditPage::kvoSolSketchEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolProfileValuePage(
          owner, 91, kSolidSketch, kWhereDiffers,
          {{2453, kvoRect(2, 9, 62, 22), 4200, V::kLength, kvoRect(68, 6, 194, 29), 3}}) {}

// ----- One cut-out or add-on

kvoSolFeatureExtrudePage::kvoSolFeatureExtrudePage(kvoEntEditOwner* owner, unsigned pageId,
                                                   unsigned firstId, bool addOn)
    : kvoSolidEditPage(owner, pageId, EDIT_GEOMETRY_NAME, 0), m_addOn(addOn) {
    struct Row {
        unsigned label;
        short labelTop, labelBottom, fieldTop, fieldBottom;
    };
    // The order is fixed by the code that follows: row 0 is D1, row 1 is D2 and shown as an angle,
    // rows 2 to 4 are D5 to D7. Field ids count up from firstId, so the cut-out page uses 1700 to
    // 1704.
    const Row rows[5] = {{236, 4, 17, 1, 24},
                         {1030, 37, 50, 34, 57},
                         {2469, 70, 83, 67, 89},
                         {151, 94, 107, 91, 114},
                         {152, 118, 131, 115, 138}};
    for (int i = 0; i < 5; ++i) {
        const Row& r = rows[i];
        AddHidden(Label(m_owner, static_cast<unsigned>(-1), r.label,
                        kvoRect(2, r.labelTop, 62, r.labelBottom)));
        m_fields[i] = new kvoFloatControl(m_owner, firstId + unsigned(i), 0, 0.0,
                                          kvoRect(67, r.fieldTop, 195, r.fieldBottom));
        AddHidden(m_fields[i]);
    }
    m_fields[1]->DisplayAsAngle(1);
}

kvoSolCutoutEditPage::kvoSolCutoutEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolFeatureExtrudePage(owner, 40, 1700, false) {}

kvoSolAddonEditPage::kvoSolAddonEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolFeatureExtrudePage(owner, 41, 1750, true) {}

short kvoSolFeatureExtrudePage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    // One feature only: a second, even of the same kind, takes the page away.
    const unsigned char want = m_addOn ? kSolidAddOn : kSolidCutOut;
    if (e->m_flags.type != ENT_SOLID || e->m_flags.subtype != want || !m_entities.empty())
        return Refuse();
    const SolidStruct& d = static_cast<SolidClass*>(e)->data;
    m_fields[0]->MergeVal(UNIT_ConvertTo(d.D1, -1));
    m_fields[1]->MergeVal(d.D2);
    // A cut-out shows its direction at length 1, an add-on its stored vector converted like a
    // length.
    Pt3D dir(d.D5, d.D6, d.D7);
    dir = m_addOn ? Pt3D(UNIT_ConvertTo(dir.x, -1), UNIT_ConvertTo(dir.y, -1),
                         UNIT_ConvertTo(dir.z, -1))
                  : Normalised(dir);
    m_fields[2]->MergeVal(dir.x);
    m_fields[3]->MergeVal(dir.y);
    m_fields[4]->MergeVal(dir.z);
    Hold(e);
    return 1;
}

void kvoSolFeatureExtrudePage::ApplyChanges() {
    if (m_entities.size() != 1) return;
    double typed[5] = {};
    bool changed[5] = {};
    bool any = false;
    // The assignment stands left of ||, so each field is read even after an earlier one has
    // changed; the other way round the reading would stop at the first change.
    for (int i = 0; i < 5; ++i)
        any = (changed[i] = m_fields[i]->ValChanged(typed[i]) != 0) || any;
    if (!any) return;
    auto* s = static_cast<SolidClass*>(m_entities[0]);
    SolidStruct& d = s->data;
    s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    bool modified = false;
    if (changed[0]) {
        d.D1 = UNIT_ConvertFrom(typed[0], -1);
        modified = true;
    }
    if (changed[1]) {
        d.D2 = typed[1];
        modified = true;
    }
    if (changed[2] || changed[3] || changed[4]) {
        // Fields left alone keep the stored components. On a cut-out with (0, 0, 1), typing 1 in X
        // gives (1, 0, 1), stored at length 1 as about (0.707, 0, 0.707).
        Pt3D dir(d.D5, d.D6, d.D7);
        if (!m_addOn) dir = Normalised(dir);
        double* at[3] = {&dir.x, &dir.y, &dir.z};
        for (int i = 0; i < 3; ++i)
            if (changed[2 + i])
                *at[i] = m_addOn ? UNIT_ConvertFrom(typed[2 + i], -1) : typed[2 + i];
        // A vector too short to point anywhere is no direction: the stored one stays.
        if (dir.length() >= 1e-7) {
            dir = Normalised(dir);
            d.D5 = dir.x;
            d.D6 = dir.y;
            d.D7 = dir.z;
            modified = true;
        }
    }
    if (modified) LINK_SetRegenDue(1, s);
}
