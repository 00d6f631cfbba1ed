// The solid feature pages' fields and the primitive pages.

#include "interaction/dialogs/enteditsolid.h"

#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/mathu.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/enteditptlist.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_draw.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/preferences/prefs.h"
#include "model/solids/blendsolid.h"
#include "model/solids/shellsolid.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/solidu_data.h"
#include "model/solids/solidu_primitive.h"
#include "model/solids/tapersolid.h"
#include "model/views/dsp.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The message text of a refusal is this one string; callers vary just the title through
// ENTEDIT_SolidRefused.
constexpr unsigned kStrRefused = 4652;
// Compared with the magnitude of a value after Read has brought it back to storage form, so the
// limit does not move with the display unit. For a diameter it applies to the radius: a stored
// radius of 0.00005 is refused even though its diameter is 0.0001.
constexpr double kSmallestSize = 0.0001;

// Has the signature SolidEditCount::Read expects for its check. A count of 2 is turned down and 3
// is the smallest one taken.
bool MoreThanTwo(long n) {
    return n > 2;
}

} // namespace

void ENTEDIT_SolidRefused(unsigned title) {
    SYS_AlertDialog(1, ENTEDIT_Text(kStrRefused).c_str(), ENTEDIT_Text(title).c_str());
}

// ----- Fields

void SolidEditField::Merge(bool first, double v) {
    // Solids store radii while the field shows a diameter, so the value is doubled before it is
    // kept or compared. A stored radius of 2.5 gives loaded = 5, and Read halves what is typed on
    // the way back.
    if (kind == kDiameter) v *= 2;
    // The first solid starts the merge afresh, overwriting whatever an earlier selection left in
    // loaded and differs.
    if (first) {
        loaded = v;
        differs = 0;
        return;
    }
    // Once set, differs stays set until the next first value, while loaded keeps the first solid's
    // value. With 3, 4, 3 the second value sets the flag and the third does not clear it. Angles
    // go through their own comparison.
    if (!differs && (kind == kAngle ? MATHU_AngleChanged(v, loaded) : MATHU_ValChanged(v, loaded)))
        differs = 1;
}

// Call this once after the last Merge. It rewrites loaded from storage units to display units,
// because Read compares the typed text with what was shown; a second call without a new merge
// would convert twice.
void SolidEditField::Show() {
    if (!field) return;
    if (differs) {
        field->SetText("");
        // The field is blank for differing values, so Read must compare a typed entry with 0 and
        // not with the value of whichever solid came first.
        loaded = 0;
        return;
    }
    if (kind == kAngle) {
        field->SetAngleText(loaded, 6);
        return;
    }
    // Lengths and diameters are the kinds with a unit. Plain values, such as ratios, are shown
    // just as stored.
    if (kind == kLength || kind == kDiameter) loaded = UNIT_ConvertTo(loaded, -1);
    field->SetText(loaded, 0, 16);
}

// Undoes Show for a value the user changed: first back to storage units, then from diameter to
// radius. Returns 0 and leaves storage untouched when there is no control or the entry equals
// loaded, so the caller's own default survives.
short SolidEditField::Read(double* storage) {
    double typed = 0;
    if (!field) return 0;
    if (!(kind == kAngle ? EditAngleChanged(field, loaded, &typed)
                         : EditValChanged(field, loaded, &typed)))
        return 0;
    if (kind == kLength || kind == kDiameter) typed = UNIT_ConvertFrom(typed, -1);
    if (kind == kDiameter) typed /= 2;
    if (storage) *storage = typed;
    return 1;
}

// Same merge rule as SolidEditField::Merge, but with exact comparison, since counts are whole
// numbers.
void SolidEditCount::Merge(bool first, short v) {
    if (first) {
        loaded = v;
        differs = 0;
        return;
    }
    if (v != loaded) differs = 1;
}

void SolidEditCount::Show() {
    if (!field) return;
    if (differs) {
        field->SetText("");
        // No count the pages accept equals -1, so any valid count typed into the blank field is
        // seen as a change.
        loaded = -1;
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", loaded);
    field->SetText(text);
}

// Returns 1 only for a new, acceptable count; blank, malformed, out of range, unchanged and
// rejected entries all give 0 and leave typed alone. " 12 " reads as 12, while "12.5" and "6+2"
// fail because the parse stops before the end of the text.
short SolidEditCount::Read(short* typed, bool (*ok)(long)) {
    if (!field) return 0;
    char text[64] = {};
    field->GetText(text, sizeof text);
    // Only a whole number counts: a count is never an expression.
    const char* p = text;
    while (*p == ' ')
        ++p;
    if (!*p) return 0;
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    while (end && *end == ' ')
        ++end;
    // The range is tested before the cast to short, which would otherwise turn 70000 into 4464. It
    // also catches numbers too long for strtol, which then returns its largest or smallest long.
    if (!end || *end || n < -32768 || n > 32767) return 0;
    if (n == loaded || (ok && !ok(n))) return 0;
    if (typed) *typed = static_cast<short>(n);
    return 1;
}

// ----- The primitive pages' skeleton

kvoSolPrimitiveEditPage::kvoSolPrimitiveEditPage(kvoEntEditOwner* owner, unsigned pageId,
                                                 unsigned char firstSubtype,
                                                 std::vector<Row> const& rows,
                                                 std::vector<int> order)
    : kvoSolidEditPage(owner, pageId, EDIT_GEOMETRY_NAME, 0), m_first(firstSubtype),
      m_order(std::move(order)) {
    // The position of a kValue row among the other kValue rows becomes its index in m_fields, in
    // the v array of Load and Write, and in m_order. Moving or inserting such a row therefore
    // means changing all three. A page can have at most eight of them, the size of the arrays in
    // AddEntity and ApplyChanges.
    for (const Row& r : rows) {
        AddHidden(new kvoTextControl(m_owner, static_cast<unsigned>(-1), 4,
                                     ENTEDIT_Text(r.label).c_str(),
                                     kvoRect(r.labelLeft, r.labelTop, 62, r.labelBottom)));
        auto* field = new kvoEditControl(m_owner, r.fieldId, 0, "",
                                         kvoRect(68, r.fieldTop, 194, r.fieldBottom));
        AddHidden(field);
        switch (r.shows) {
        case kCentreX:
            m_centre.X = field;
            // The X row alone switches on centre handling for the page, so a page that edits a
            // centre must include it along with Y and Z.
            m_hasCentre = true;
            break;
        case kCentreY:
            m_centre.Y = field;
            break;
        case kCentreZ:
            m_centre.Z = field;
            break;
        case kCount:
            m_count.field = field;
            m_hasCount = true;
            break;
        case kValue: {
            SolidEditField f;
            f.field = field;
            f.kind = r.kind;
            m_fields.push_back(f);
            // Pushed together with the field so that m_checks[i] belongs to m_fields[i]. Centre
            // and count rows do not record their check; the count is tested by MoreThanTwo in
            // ApplyChanges.
            m_checks.push_back(r.check);
            break;
        }
        }
    }
}

short kvoSolPrimitiveEditPage::AddEntity(EntData* e) {
    // After a refusal m_accept is 0 and further entities are turned away without being looked at.
    // A null entity leaves the current state as it is.
    if (!e || !m_accept) return m_accept;
    const unsigned char sub = e->m_flags.subtype;
    // A primitive owns three consecutive subtypes starting at m_first: a page built with 100 takes
    // 100, 101 and 102. An entity outside that range refuses the whole page.
    if (e->m_flags.type != ENT_SOLID || sub < m_first || sub > m_first + 2) return Refuse();
    auto* s = static_cast<SolidClass*>(e);
    // Must be read before Hold, because an empty m_entities is what marks the first solid of the
    // merge.
    const bool first = m_entities.empty();
    double values[8] = {};
    Pt3D centre;
    short sides = 0;
    // Load fills only the slots its primitive has; the rest keep their zeros and are never merged,
    // since the loop runs over m_fields.
    Load(s, values, &centre, &sides);
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i].Merge(first, values[i]);
    if (m_hasCentre) m_centre.MergePt(centre);
    if (m_hasCount) m_count.Merge(first, sides);
    Hold(e);
    return 1;
}

short kvoSolPrimitiveEditPage::Reset() {
    kvoSolidEditPage::Reset();
    for (SolidEditField& f : m_fields)
        f.Reset();
    m_centre.Reset();
    m_count.Reset();
    return 1;
}

// Runs after the last AddEntity, when differs is final for each field. Show converts loaded in
// place, so merging another solid after this point would compare display units with storage units.
short kvoSolPrimitiveEditPage::Manage() {
    if (!kvoSolidEditPage::Manage()) return 0;
    for (SolidEditField& f : m_fields)
        f.Show();
    if (m_hasCount) m_count.Show();
    if (m_hasCentre && !m_centre.Manage()) return 0;
    return 1;
}

void kvoSolPrimitiveEditPage::ApplyChanges() {
    // The centre is read first, then the values in the page's order, one alert per refusal.
    Pt3D typedCentre;
    // Starts as "same" for all axes, so a page without a centre comes out as unchanged when
    // ExtractPt is not called.
    short same[3] = {1, 1, 1};
    if (m_hasCentre) m_centre.ExtractPt(typedCentre, &same[0], &same[1], &same[2]);
    const bool centreChanged = !same[0] || !same[1] || !same[2];
    std::vector<double> typed(m_fields.size(), 0.0);
    bool changed[8] = {};
    bool sizeChanged = false;
    // The order decides which refusal the user sees first and need not follow the rows. The
    // cylinder's {1, 2, 0} checks diameter and ratio before height. An index without a field is
    // skipped.
    for (int i : m_order) {
        if (i < 0 || static_cast<size_t>(i) >= m_fields.size()) continue;
        double v = 0;
        if (!m_fields[i].Read(&v)) continue;
        // A refused size is handled as if it had not been typed: one alert appears, the solid's
        // own value stays, and the remaining entries are still applied.
        if (m_checks[i] == kSize && std::fabs(v) < kSmallestSize) {
            ENTEDIT_SolidRefused();
            continue;
        }
        typed[i] = v;
        changed[i] = true;
        sizeChanged = true;
    }
    short sides = 0;
    // A rejected count raises no alert here; it counts as unchanged.
    const bool countChanged = m_hasCount && m_count.Read(&sides, &MoreThanTwo);
    // Leaves before the loop so that an Apply without edits records no undo step and regenerates
    // nothing.
    if (!sizeChanged && !centreChanged && !countChanged) return;
    for (EntData* e : m_entities) {
        auto* s = static_cast<SolidClass*>(e);
        // Recorded before the first write to this solid, so that undo restores the data as it was.
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        double values[8] = {};
        Pt3D centre;
        short own = 0;
        Load(s, values, &centre, &own);
        // Each solid starts from its own values and takes over just the typed ones. With blocks 2
        // x 3 x 4 and 5 x 3 x 4 and a 6 typed in the second field, the results are 2 x 6 x 4 and 5
        // x 6 x 4.
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (changed[i]) values[i] = typed[i];
        if (!same[0]) centre.x = typedCentre.x;
        if (!same[1]) centre.y = typedCentre.y;
        if (!same[2]) centre.z = typedCentre.z;
        if (sizeChanged || centreChanged) Write(s, values, changed, centre, sizeChanged);
        // The side count does not pass through Write. It goes straight into S1, so a change of
        // count alone only stores it and asks for regeneration.
        if (countChanged) s->data.S1 = sides;
        LINK_SetRegenDue(1, s);
    }
}

// ----- The pages

namespace {

using Page = kvoSolPrimitiveEditPage;
using F = SolidEditField;

} // namespace

// Page 25 takes subtypes 100 to 102. The diameter is the fourth row but the only kValue one, so it
// is value 0 and the order list is {0}. Each row gives field id, label string, label left, top and
// bottom, field top and bottom, then what it shows, its kind and its check.
kvoSolSphereEditPage::kvoSolSphereEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolPrimitiveEditPage(
          owner, 25, 100,
          {
              {950, 2365, 8, 9, 22, 6, 29, Page::kCentreX, F::kLength, Page::kNone},
              {951, 135, 8, 34, 46, 30, 53, Page::kCentreY, F::kLength, Page::kNone},
              {952, 136, 8, 56, 69, 53, 76, Page::kCentreZ, F::kLength, Page::kNone},
              {953, 378, 2, 93, 106, 90, 113, Page::kValue, F::kDiameter, Page::kSize},
          },
          {0}) {}

// v[0] must be the radius, as the row's kDiameter kind doubles it for display.
void kvoSolSphereEditPage::Load(SolidClass* s, double* v, Pt3D* centre, short*) {
    SOLIDU_GetSphereData(s, &v[0], centre);
}

void kvoSolSphereEditPage::Write(SolidClass* s, const double* v, const bool*, Pt3D centre, bool) {
    // Radius and centre are written together. If just one was typed, the other is the value Load
    // read from this same sphere.
    SOLIDU_EditSphere(s, centre, v[0]);
}

// Rows and sizes share one order, 0 to 2, in Load, Write and the field list. Swapping two rows
// here without changing those two methods would swap the block's dimensions.
kvoSolBlockEditPage::kvoSolBlockEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolPrimitiveEditPage(
          owner, 27, 120,
          {
              {1052, 70, 8, 9, 22, 6, 29, Page::kValue, F::kLength, Page::kSize},
              {1051, 2203, 8, 34, 46, 30, 53, Page::kValue, F::kLength, Page::kSize},
              {1050, 1139, 8, 56, 69, 53, 76, Page::kValue, F::kLength, Page::kSize},
          },
          {0, 1, 2}) {}

void kvoSolBlockEditPage::Load(SolidClass* s, double* v, Pt3D*, short*) {
    SOLIDU_GetBlockData(s, v, nullptr);
}

void kvoSolBlockEditPage::Write(SolidClass* s, const double* v, const bool*, Pt3D, bool) {
    double sizes[3] = {v[0], v[1], v[2]};
    SOLIDU_EditBlock(s, sizes);
}

// The rows show height first, while the alerts come in the order diameter, ratio, height. The
// numbers in the order list are still row positions, so 0 is the height.
kvoSolCylinderEditPage::kvoSolCylinderEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolPrimitiveEditPage(
          owner, 28, 140,
          {
              {1101, 1139, 1, 9, 22, 6, 29, Page::kValue, F::kLength, Page::kSize},
              {1100, 378, 1, 34, 46, 30, 53, Page::kValue, F::kDiameter, Page::kSize},
              {1102, 2448, 1, 56, 69, 53, 76, Page::kValue, F::kPlain, Page::kSize},
          },
          {1, 2, 0}) {}

// Values: height (parameter 4), radius (1), ratio (2).
void kvoSolCylinderEditPage::Load(SolidClass* s, double* v, Pt3D*, short*) {
    v[0] = s->data.D4;
    v[1] = s->data.D1;
    v[2] = s->data.D2;
}

void kvoSolCylinderEditPage::Write(SolidClass* s, const double* v, const bool*, Pt3D, bool) {
    // The second radius always follows the radius.
    double values[4] = {v[0], v[1], v[2], v[1]};
    // The array runs height, radius, ratio, second radius. Height 10, radius 2 and ratio 1 are
    // passed as {10, 2, 1, 2}; leaving the old second radius in the last slot would break the link
    // between the two.
    SOLIDU_EditCylinder(s, values);
}

// The top diameter has no size check, so 0 can be typed for a cone that ends in a point. The other
// three values must reach kSmallestSize.
kvoSolConeEditPage::kvoSolConeEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolPrimitiveEditPage(
          owner, 29, 160,
          {
              {1150, 1139, 1, 9, 22, 6, 29, Page::kValue, F::kLength, Page::kSize},
              {1151, 2449, 1, 34, 47, 30, 53, Page::kValue, F::kDiameter, Page::kNone},
              {1152, 2448, 1, 56, 69, 53, 76, Page::kValue, F::kPlain, Page::kSize},
              {1153, 2450, 1, 79, 92, 76, 99, Page::kValue, F::kDiameter, Page::kSize},
          },
          {0, 1, 2, 3}) {}

// Values: height (parameter 4), top radius (3), base ratio (2), base radius (1).
void kvoSolConeEditPage::Load(SolidClass* s, double* v, Pt3D*, short*) {
    v[0] = s->data.D4;
    v[1] = s->data.D3;
    v[2] = s->data.D2;
    v[3] = s->data.D1;
}

void kvoSolConeEditPage::Write(SolidClass* s, const double* v, const bool* changed, Pt3D, bool) {
    // A typed value is written as its magnitude; the cone's own ones as they are.
    auto pick = [&](int i) { return changed[i] ? std::fabs(v[i]) : v[i]; };
    // The page lists the top radius before the base radius, while SOLIDU_EditCone takes height,
    // base radius, ratio, top radius, so values 1 and 3 change places. A page array of {10, 1, 1,
    // 4} is passed as {10, 4, 1, 1}.
    double values[4] = {pick(0), pick(3), pick(2), pick(1)};
    SOLIDU_EditCone(s, values);
}

// Both value rows come before the centre rows here, unlike on the sphere page; the indices 0 and 1
// hold either way, since centre rows are not counted.
kvoSolTorusEditPage::kvoSolTorusEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolPrimitiveEditPage(
          owner, 30, 150,
          {
              {1200, 2368, 1, 9, 22, 6, 29, Page::kValue, F::kDiameter, Page::kSize},
              {1201, 2369, 1, 34, 46, 30, 53, Page::kValue, F::kDiameter, Page::kSize},
              {1202, 2365, 1, 68, 81, 64, 89, Page::kCentreX, F::kLength, Page::kNone},
              {1203, 135, 1, 93, 106, 90, 113, Page::kCentreY, F::kLength, Page::kNone},
              {1204, 136, 1, 117, 130, 114, 137, Page::kCentreZ, F::kLength, Page::kNone},
          },
          {0, 1}) {}

void kvoSolTorusEditPage::Load(SolidClass* s, double* v, Pt3D* centre, short*) {
    SOLIDU_GetTorusData(s, centre, v);
}

void kvoSolTorusEditPage::Write(SolidClass* s, const double* v, const bool*, Pt3D centre, bool) {
    // Both values are radii at this point, because Read has halved the typed diameters.
    SOLIDU_EditTorus(s, centre, v[0], v[1]);
}

// Has the cone's four values plus a side count. The count row is not a kValue row, so it has no
// index in v and does not appear in the order list. As on the cone, the top diameter may be 0.
kvoSolPyramidEditPage::kvoSolPyramidEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolPrimitiveEditPage(
          owner, 31, 130,
          {
              {1250, 1139, 1, 9, 22, 6, 29, Page::kValue, F::kLength, Page::kSize},
              {1251, 2449, 1, 34, 47, 30, 53, Page::kValue, F::kDiameter, Page::kNone},
              {1252, 2448, 1, 56, 69, 53, 76, Page::kValue, F::kPlain, Page::kSize},
              {1253, 2450, 1, 79, 92, 76, 99, Page::kValue, F::kDiameter, Page::kSize},
              {1254, 2451, 1, 102, 115, 99, 122, Page::kCount, F::kPlain, Page::kSides},
          },
          {0, 1, 2, 3}) {}

// Values: height (parameter 1), top radius (4), base ratio (3), base radius (2).
void kvoSolPyramidEditPage::Load(SolidClass* s, double* v, Pt3D*, short* sides) {
    v[0] = s->data.D1;
    v[1] = s->data.D4;
    v[2] = s->data.D3;
    v[3] = s->data.D2;
    *sides = s->data.S1;
}

void kvoSolPyramidEditPage::Write(SolidClass* s, const double* v, const bool*, Pt3D,
                                  bool sizeChanged) {
    if (!sizeChanged) return;
    // Puts the values back in the order of parameters D1 to D4: height, base radius, ratio, top
    // radius. The page's top radius at index 1 goes last and its base radius at index 3 goes
    // second.
    double values[4] = {v[0], v[3], v[2], v[1]};
    SOLIDU_EditPyramid(s, values);
}

// Uses the pyramid's layout without the top and base pair, with the count kept at the same height
// on the page. The values are checked as diameter, ratio, height.
kvoSolPrismEditPage::kvoSolPrismEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolPrimitiveEditPage(
          owner, 32, 135,
          {
              {1303, 1139, 1, 9, 22, 6, 29, Page::kValue, F::kLength, Page::kSize},
              {1300, 378, 1, 34, 46, 30, 53, Page::kValue, F::kDiameter, Page::kSize},
              {1301, 2448, 1, 56, 69, 53, 76, Page::kValue, F::kPlain, Page::kSize},
              {1302, 2451, 1, 102, 115, 99, 122, Page::kCount, F::kPlain, Page::kSides},
          },
          {1, 2, 0}) {}

// Values: height (parameter 1), radius (2), ratio (3).
void kvoSolPrismEditPage::Load(SolidClass* s, double* v, Pt3D*, short* sides) {
    v[0] = s->data.D1;
    v[1] = s->data.D2;
    v[2] = s->data.D3;
    *sides = s->data.S1;
}

void kvoSolPrismEditPage::Write(SolidClass* s, const double* v, const bool*, Pt3D,
                                bool sizeChanged) {
    if (!sizeChanged) return;
    // Page order and parameter order D1, D2, D3 agree here, so nothing is swapped.
    double values[3] = {v[0], v[1], v[2]};
    SOLIDU_EditPrism(s, values);
}

// Takes subtypes 163 to 165, directly after the cone's 160 to 162. The two ranges must not
// overlap, or both pages would accept the same solid.
kvoSolEllipsoidEditPage::kvoSolEllipsoidEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolPrimitiveEditPage(
          owner, 81, 163,
          {
              {3750, 2365, 8, 9, 22, 6, 29, Page::kCentreX, F::kLength, Page::kNone},
              {3751, 135, 8, 34, 46, 30, 53, Page::kCentreY, F::kLength, Page::kNone},
              {3752, 136, 8, 56, 69, 53, 76, Page::kCentreZ, F::kLength, Page::kNone},
              {3753, 2482, 2, 93, 106, 90, 113, Page::kValue, F::kDiameter, Page::kSize},
              {3754, 2483, 2, 118, 131, 115, 138, Page::kValue, F::kDiameter, Page::kSize},
              {3755, 2484, 2, 143, 156, 140, 163, Page::kValue, F::kDiameter, Page::kSize},
          },
          {0, 1, 2}) {}

void kvoSolEllipsoidEditPage::Load(SolidClass* s, double* v, Pt3D* centre, short*) {
    // The three values are half axes; the kDiameter kind shows each one doubled and Read halves it
    // again.
    SOLIDU_GetEllipsoidData(s, &v[0], &v[1], &v[2], centre);
}

void kvoSolEllipsoidEditPage::Write(SolidClass* s, const double* v, const bool*, Pt3D centre,
                                    bool) {
    SOLIDU_EditEllipsoid(*s, v[0], v[1], v[2], centre);
}

// ----- Holes

namespace {

// Control ids of the hole page. The kDiameter here is an id and has nothing to do with
// SolidEditField::kDiameter, which is a kind of field.
constexpr unsigned kHoleType = 1500, kThruType = 1501, kDepthLabel = 1502, kDepth = 1503,
                   kDiameter = 1504, kDraft = 1505, kBoreGroup = 1506, kBoreDiameterLabel = 1507,
                   kBoreDiameter = 1508, kBoreValueLabel = 1509, kBoreValue = 1510;
// These subtypes double as the user data of the type list, so a chosen item is written to the
// flags unchanged. AddEntity's range test relies on kSimple being the lowest and kCountersink the
// highest of the three.
constexpr short kSimple = 212, kCounterbore = 213, kCountersink = 214;

double Shown(double inches) {
    return UNIT_ConvertTo(inches, -1);
}

// A value the user has not typed but Apply writes: an edit over a field value of 0.
void Propose(kvoFloatControl* f, double v) {
    // The baseline is set to 0 first and the proposal is then entered as text over it. With
    // SetVal(v) alone, ValChanged would report no edit and ApplyChanges would leave the parameter
    // at its old value.
    f->SetVal(0.0);
    f->SetText(v, static_cast<unsigned char>(255), static_cast<unsigned char>(255));
}

} // namespace

kvoSolHoleEditPage::kvoSolHoleEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolidEditPage(owner, 36, EDIT_GEOMETRY_NAME, 0) {
    auto label = [&](unsigned id, unsigned text, kvoRect r) {
        auto* t = new kvoTextControl(m_owner, id, 4, ENTEDIT_Text(text).c_str(), r);
        AddHidden(t);
        return t;
    };
    auto number = [&](unsigned id, short top) {
        auto* f = new kvoFloatControl(m_owner, id, 0, 0.0, kvoRect(68, top, 194, short(top + 23)));
        AddHidden(f);
        return f;
    };
    label(static_cast<unsigned>(-1), 2462, kvoRect(1, 8, 62, 21));
    m_type = new kvoDropDownControl(m_owner, kHoleType, 0x4, kvoRect(68, 4, 194, 100));
    AddHidden(m_type);
    // The list order differs from the numbering, with the countersink before the counterbore.
    // Selection goes by user data and not by position, so items can be moved freely.
    for (auto [text, sub] :
         {std::pair{1229u, kSimple}, {1231u, kCountersink}, {1230u, kCounterbore}})
        m_type->AddItem(ENTEDIT_Text(text).c_str(), static_cast<unsigned>(sub));
    label(static_cast<unsigned>(-1), 2463, kvoRect(1, 34, 62, 47));
    m_thru = new kvoDropDownControl(m_owner, kThruType, 0x4, kvoRect(68, 30, 194, 130));
    AddHidden(m_thru);
    // The four captions must be consecutive strings starting at kStr2309_Depth. The user data 0 to
    // 3 is what S4 stores, and 0 is the kind whose depth is typed.
    for (unsigned t = 0; t < 4; ++t)
        m_thru->AddItem(ENTEDIT_Text(kStr2309_Depth + t).c_str(), t);
    m_depthLabel = label(kDepthLabel, 1218, kvoRect(4, 72, 62, 85));
    m_depth = number(kDepth, 68);
    label(static_cast<unsigned>(-1), 378, kvoRect(4, 96, 62, 109));
    m_diameter = number(kDiameter, 92);
    label(static_cast<unsigned>(-1), 1030, kvoRect(4, 120, 62, 133));
    m_draft = number(kDraft, 116);
    m_draft->DisplayAsAngle(1);
    m_boreDiameterLabel = label(kBoreDiameterLabel, 378, kvoRect(4, 160, 62, 173));
    m_boreDiameter = number(kBoreDiameter, 156);
    m_boreValueLabel = label(kBoreValueLabel, 1218, kvoRect(4, 184, 62, 197));
    m_boreValue = number(kBoreValue, 180);
    // The frames last: a click finds the first control under it.
    AddHidden(new kvoGroupControl(m_owner, static_cast<unsigned>(-1), 0,
                                  ENTEDIT_Text(kStr1312_Hole).c_str(), kvoRect(1, 56, 199, 140)));
    // Created without a caption, which HoleTypeChange sets to the bore kind that is chosen.
    m_boreGroup = new kvoGroupControl(m_owner, kBoreGroup, 0, "", kvoRect(1, 146, 199, 206));
    AddHidden(m_boreGroup);
}

// Gives -1 for a list without a current item. Callers treat any negative result as a reason to do
// nothing, so 0 remains usable as a real choice.
long kvoSolHoleEditPage::Chosen(kvoDropDownControl* list) {
    unsigned value = 0, index = 0;
    if (!list || !list->GetCurItemUserData(value, index)) return -1;
    return static_cast<long>(value);
}

short kvoSolHoleEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    const unsigned char sub = e->m_flags.subtype;
    // The page edits one hole at a time: a second entity is refused even if it is a hole.
    if (e->m_flags.type != ENT_SOLID || sub < kSimple || sub > kCountersink || !m_entities.empty())
        return Refuse();
    auto* s = static_cast<SolidClass*>(e);
    // The kinds are kept in members because the two lists are set later, by SelectRemembered from
    // Manage and Activate.
    m_holeType = sub;
    m_thruType = s->data.S4;
    // D1 is a radius, hence the doubling, and D3 is an angle, which takes no unit conversion. A
    // stored radius of 5 appears as 10 in the unit it is stored in.
    m_diameter->SetVal(Shown(2 * s->data.D1));
    m_depth->SetVal(Shown(s->data.D2));
    m_draft->SetVal(s->data.D3);
    Hold(e);
    return 1;
}

void kvoSolHoleEditPage::SelectRemembered() {
    unsigned index = 0;
    m_type->SetCurItemByUserData(static_cast<unsigned>(m_holeType), index);
    m_thru->SetCurItemByUserData(static_cast<unsigned>(m_thruType), index);
}

short kvoSolHoleEditPage::Activate(short show, short focus) {
    const short r = kvoSolidEditPage::Activate(show, focus);
    // Showing the page puts both lists back to the kinds read in AddEntity and refills the
    // dependent fields. A kind that was chosen but not applied does not survive hiding the page.
    if (show) {
        SelectRemembered();
        HoleTypeChange();
        ThruTypeChange();
    }
    return r;
}

short kvoSolHoleEditPage::Manage() {
    const short r = kvoSolidEditPage::Manage();
    // The kinds are chosen before the fields that depend on them are filled.
    SelectRemembered();
    HoleTypeChange();
    ThruTypeChange();
    return r;
}

// Refills and enables the bore fields for the kind now chosen in the list, which may differ from
// the hole's own subtype. Called after each change of the type list and whenever the page is
// filled or shown.
void kvoSolHoleEditPage::HoleTypeChange() {
    if (m_entities.size() != 1) return;
    const long chosen = Chosen(m_type);
    if (chosen < 0) return;
    const SolidClass* s = static_cast<SolidClass*>(m_entities.front());
    const double boreDiameter = Shown(2 * s->data.D4);
    if (chosen == kCounterbore || chosen == kCountersink) {
        const bool bore = chosen == kCounterbore;
        m_owner->SetControlText(kBoreGroup, ENTEDIT_Text(bore ? 1230 : 1231).c_str());
        m_boreValueLabel->SetText(ENTEDIT_Text(bore ? 1218 : 623).c_str());
        for (kvoControl* c :
             {static_cast<kvoControl*>(m_boreGroup), static_cast<kvoControl*>(m_boreDiameterLabel),
              static_cast<kvoControl*>(m_boreDiameter), static_cast<kvoControl*>(m_boreValueLabel),
              static_cast<kvoControl*>(m_boreValue)})
            c->Enable(1);
        // The same field holds a depth for a counterbore and an angle for a countersink, so its
        // display mode has to be set before a value goes in.
        m_boreValue->DisplayAsAngle(bore ? 0 : 1);
        // The hole already is of this kind, so its stored values become the baseline and count as
        // unedited.
        if (s->m_flags.subtype == chosen) {
            m_boreDiameter->SetVal(boreDiameter);
            m_boreValue->SetVal(bore ? Shown(s->data.D5) : s->data.D5);
        } else {
            // A simple hole has no bore diameter to start from, so 1.1 times the hole diameter is
            // proposed: 10 gives 11. Between the two bore kinds D4 keeps its meaning and the
            // stored diameter is shown.
            if (s->m_flags.subtype == kSimple)
                Propose(m_boreDiameter, 1.1 * Shown(2 * s->data.D1));
            else
                m_boreDiameter->SetVal(boreDiameter);
            // D5 changes meaning between depth and angle, so the old number cannot be carried
            // over. The proposal is a fifth of the hole depth for a counterbore, such as 10 for a
            // depth of 50, or an angle of 45 for a countersink.
            Propose(m_boreValue, bore ? 0.2 * Shown(s->data.D2) : 45.0);
        }
        return;
    }
    for (kvoControl* c :
         {static_cast<kvoControl*>(m_boreGroup), static_cast<kvoControl*>(m_boreDiameterLabel),
          static_cast<kvoControl*>(m_boreValueLabel)})
        c->Enable(0);
    // For a simple hole the fields are emptied and disabled. The qualified SetText sets plain text
    // directly, where the control's own overload formats a number.
    for (kvoFloatControl* f : {m_boreDiameter, m_boreValue}) {
        f->SetVal(0.0);
        f->kvoUserObj::SetText("");
        f->Enable(0);
    }
}

void kvoSolHoleEditPage::ThruTypeChange() {
    if (m_entities.size() != 1) return;
    const long chosen = Chosen(m_thru);
    if (chosen < 0) return;
    const SolidClass* s = static_cast<SolidClass*>(m_entities.front());
    // Only thru kind 0 has a depth of its own. For the other kinds the field is disabled and then
    // blanked.
    const short on = chosen == 0;
    m_depthLabel->Enable(on);
    m_depth->Enable(on);
    // Puts the stored depth back as the baseline on each change of kind, which discards a depth
    // typed before the change.
    m_depth->SetVal(Shown(s->data.D2));
    if (!on) m_depth->kvoUserObj::SetText("");
}

short kvoSolHoleEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if ((id == kHoleType || id == kThruType) && event.m_reason == 3584) {
        if (id == kHoleType)
            HoleTypeChange();
        else
            ThruTypeChange();
        event.SetHandled();
        return 1;
    }
    // Only the two kind lists are handled here; everything else goes to the base page.
    return kvoSolidEditPage::DispatchEvent(id, event);
}

void kvoSolHoleEditPage::ApplyChanges() {
    if (m_entities.size() != 1) return;
    const long type = Chosen(m_type), thru = Chosen(m_thru);
    if (type < 0 || thru < 0) return;
    auto* s = static_cast<SolidClass*>(m_entities.front());
    s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    // The kind lives in the flags: recorded too, so that one undo step turns it back.
    if (s->m_flags.subtype != type) s->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
    s->m_flags.SetSubType(static_cast<unsigned char>(type));
    double v = 0;
    if (m_diameter->ValChanged(v)) s->data.D1 = UNIT_ConvertFrom(v, -1) / 2;
    // The depth is taken only for kind 0. For the other kinds the field has been blanked, and its
    // content must not reach D2.
    if (thru == 0 && m_depth->ValChanged(v)) s->data.D2 = UNIT_ConvertFrom(v, -1);
    if (m_draft->ValChanged(v)) s->data.D3 = v;
    // The kind guards this write and the two below, so that blanked bore fields of a simple hole
    // leave D4 and D5 alone. After a change from simple to a bore kind, the proposed values count
    // as edits and are written here.
    if (type != kSimple && m_boreDiameter->ValChanged(v)) s->data.D4 = UNIT_ConvertFrom(v, -1) / 2;
    if (type == kCounterbore && m_boreValue->ValChanged(v)) s->data.D5 = UNIT_ConvertFrom(v, -1);
    // For a countersink D5 is an angle and is stored as read, without the unit conversion the
    // counterbore depth gets in the line above.
    if (type == kCountersink && m_boreValue->ValChanged(v)) s->data.D5 = v;
    if (thru != m_thruType) s->data.S4 = static_cast<short>(thru);
    LINK_SetRegenDue(1, s);
}

// ----- Shells

namespace {

constexpr unsigned kShellGroup = 1350, kShellLabel = 1351, kShellThickness = 1352,
                   kShellSelect = 1353, kShellList = 1354;

} // namespace

kvoSolShellEditPage::kvoSolShellEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolidEditPage(owner, 33, EDIT_GEOMETRY_NAME, 0) {
    m_label = new kvoTextControl(m_owner, kShellLabel, 4, ENTEDIT_Text(kStr2453_Offset).c_str(),
                                 kvoRect(4, 22, 62, 35));
    AddHidden(m_label);
    m_thickness = new kvoFloatControl(m_owner, kShellThickness, 0, 0.0, kvoRect(68, 18, 194, 41));
    AddHidden(m_thickness);
    // Shown while no face is chosen, but not to be typed into.
    m_thickness->CtrlPgHideIfEmpty(0);
    m_thickness->CtrlPgDisableIfEmpty(1);
    m_select = new kvoPushBtnControl(m_owner, kShellSelect, 0, "", kvoRect(68, 46, 194, 69));
    AddHidden(m_select);
    m_list = new kvoListControl(m_owner, kShellList, 1, kvoRect(6, 76, 194, 230), 0);
    AddHidden(m_list);
    // The frame last: a click finds the first control under it, and the frame holds them all.
    m_group =
        new kvoGroupControl(m_owner, kShellGroup, 0, ENTEDIT_Text(kStr2452_ShellFaces).c_str(),
                            kvoRect(1, 2, 199, 236));
    AddHidden(m_group);
    // Gives the select button its first caption and starts its cycle at 0.
    SetSelAllCnt(0);
}

// Null unless exactly one shell is held. The methods that touch the solid go through this and stop
// on null.
SolidClass* kvoSolShellEditPage::Shell() const {
    return m_entities.size() == 1 ? static_cast<SolidClass*>(m_entities.front()) : nullptr;
}

// Faces with a thickness of their own come first, then those using the shell's default, each group
// by face id. Own faces 9 and 4 and a default face 2 give the order 4, 9, 2.
bool kvoSolShellEditPage::RowBefore(const FaceRow& a, const FaceRow& b) {
    if (a.isDefault != b.isDefault) return a.isDefault < b.isDefault;
    return a.faceId < b.faceId;
}

short kvoSolShellEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_SOLID || e->m_flags.subtype != kSolidShell || !m_entities.empty())
        return Refuse();
    Hold(e);
    return 1;
}

short kvoSolShellEditPage::Reset() {
    kvoSolidEditPage::Reset();
    m_rows.clear();
    return 1;
}

// Builds one row per face of the parent solid the shell was made from, and not of the shell's
// result. Returns false when there is no single shell, no linked parent solid or no face, and
// Manage then leaves the list empty.
bool kvoSolShellEditPage::LoadFaces() {
    m_rows.clear();
    SolidClass* shell = Shell();
    if (!shell) return false;
    EntData* parent = nullptr;
    if (!LINK_GetPLink(shell->m_links, LINK_SOLID_SHELL, 1, &parent) || !parent ||
        parent->m_flags.type != ENT_SOLID)
        return false;
    const kvoList* faces = static_cast<SolidClass*>(parent)->data.FaceIds;
    if (!faces) return false;
    // The selected flag is dropped just while the windows are invalidated and set again straight
    // after. The faces chosen in the list are highlighted separately by HilightFaces.
    if (SolidClass* last = SOLIDU_GetLastHistory(shell, 0, 1, 0)) {
        last->m_flags.selected = 0;
        last->DrawAllWindows(kDrawInvalidate);
        last->m_flags.selected = 1;
    }
    for (long i = 0; i < faces->Qty(); ++i) {
        FaceRow r;
        r.faceId = *static_cast<const int32_t*>(faces->Data(i));
        double t = 0;
        short flag = 0;
        if (SOLIDU_GetShellFace(shell, r.faceId, &t, &flag)) {
            r.flag = flag;
        } else {
            // A face without an entry uses the shell's own thickness D1 and is marked as default,
            // which sorts it to the end.
            t = shell->data.D1;
            r.isDefault = 1;
        }
        // Both copies are in display units, so edited can be compared directly with the thickness
        // field. Conversion back happens in ApplyChanges, and just for rows where the two differ.
        r.loaded = r.edited = UNIT_ConvertTo(t, -1);
        m_rows.push_back(r);
    }
    std::sort(m_rows.begin(), m_rows.end(), &RowBefore);
    return !m_rows.empty();
}

// Rebuilds the list from m_rows and keeps the scroll position by reading the top item before Reset
// and setting it at the end. List position i must stay equal to row index i, because SelChange
// looks up the selection by that index.
void kvoSolShellEditPage::LoadList() {
    unsigned top = 0;
    m_list->GetTopItem(&top);
    m_list->Reset();
    if (!Shell()) return;
    const std::string face = ENTEDIT_Text(kStr2270_Face);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const FaceRow& r = m_rows[i];
        char number[80] = {};
        std::string value;
        // A thickness of zero means the face is open, so a word replaces the number. The same
        // limit of 1e-8 decides this in DispatchEvent and ApplyChanges.
        if (std::fabs(r.edited) < 1e-8)
            value = ENTEDIT_Text(kStr2486_Open);
        else
            value = STR_Format(r.edited, number, 64, 0, 0);
        char line[200];
        std::snprintf(line, sizeof line, "%s_%04ld  %s", face.c_str(), static_cast<long>(r.faceId),
                      value.c_str());
        m_list->AddItem(line, static_cast<unsigned>(i));
        // Reset drops the list's selection, so it is restored from the flags in the rows.
        if (r.selected) m_list->SelectItem(static_cast<unsigned>(i), 1);
    }
    m_list->SetTopItem(top);
}

// Moves the typed thickness into the rows flagged as selected and tells whether any row changed.
// The flags are those set before this call, so SelChange has to call it before reading the new
// selection from the list.
bool kvoSolShellEditPage::ProcessFaces() {
    double v = 0;
    if (!m_thickness->ValChanged(v)) return false;
    bool changed = false;
    for (FaceRow& r : m_rows)
        if (r.selected && MATHU_ValChanged(r.edited, v)) {
            r.edited = v;
            changed = true;
        }
    return changed;
}

void kvoSolShellEditPage::HilightFaces() {
    SolidClass* shell = Shell();
    SolidClass* last = shell ? SOLIDU_GetLastHistory(shell, 0, 1, 0) : nullptr;
    if (!last) return;
    std::vector<long> ids;
    for (const FaceRow& r : m_rows)
        if (r.selected) ids.push_back(r.faceId);
    // An empty selection is passed as a count of 0 with a null pointer.
    last->SetSelectPIds(static_cast<long>(ids.size()), ids.empty() ? nullptr : ids.data(), 6);
    last->DrawAllWindows(kDrawInvalidate);
}

// Order matters here. The typed thickness is first stored for the faces that were selected while
// it was typed, and only then is the field reset and the new selection read. The other way round,
// clicking another face would give that face the value meant for the previous one.
void kvoSolShellEditPage::SelChange() {
    const bool changed = ProcessFaces();
    long selected = 0, first = -1;
    m_thickness->CtrlPgReset();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        short on = 0;
        m_list->ItemIsSelected(static_cast<unsigned>(i), &on);
        m_rows[i].selected = on ? 1 : 0;
        if (!on) continue;
        // Remembers the position of the first selected row for the caption; the post-increment
        // makes the test true once.
        if (selected++ == 0) first = static_cast<long>(i);
        m_thickness->MergeVal(m_rows[i].edited);
    }
    HilightFaces();
    // Runs after the flags are updated, since LoadList selects rows from them. It is skipped when
    // no thickness changed, as the texts are then still right.
    if (changed) LoadList();
    char caption[128];
    const long n = static_cast<long>(m_rows.size());
    if (selected == 1) {
        // The number shown is the row's place in the sorted list and not its face id: the third of
        // twelve rows reads 3 / 12.
        std::snprintf(caption, sizeof caption, "%s %ld / %ld", ENTEDIT_Text(kStr2270_Face).c_str(),
                      first + 1, n);
    } else if (selected == 0) {
        m_thickness->kvoUserObj::SetText("");
        std::snprintf(caption, sizeof caption, "%s", ENTEDIT_Text(kStr2178_PlanarFaces).c_str());
    } else {
        std::snprintf(caption, sizeof caption, "%ld of %ld Selected", selected, n);
    }
    m_owner->SetControlText(kShellGroup, caption);
    m_label->Enable(selected > 0);
    m_thickness->Enable(selected > 0);
}

void kvoSolShellEditPage::SetSelAllCnt(short n) {
    // -1 steps to the next state and any other value sets it: 0, 1, 2 and back to 0, since (2 + 1)
    // % 3 is 0. The three captions must be consecutive strings from kStr2495_SelectWalls.
    m_selAll = static_cast<short>((n == -1 ? m_selAll + 1 : n) % 3);
    m_select->SetText(ENTEDIT_Text(kStr2495_SelectWalls + static_cast<unsigned>(m_selAll)).c_str());
}

short kvoSolShellEditPage::Manage() {
    if (!kvoSolidEditPage::Manage()) return 0;
    if (LoadFaces()) {
        LoadList();
        SelChange();
    } else {
        m_list->Reset();
    }
    return 1;
}

short kvoSolShellEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kShellSelect && event.m_reason == 1280) {
        // State 0 selects the walled faces, 1 selects all and 2 the open ones. With thicknesses 0,
        // 2 and 2, successive presses pick the last two rows, all three, then the first.
        for (FaceRow& r : m_rows) {
            const bool open = std::fabs(r.edited) < 1e-8;
            r.selected = m_selAll == 1 ? 1 : (m_selAll == 0 ? !open : open);
        }
        // LoadList first carries the new flags into the list control, because SelChange reads the
        // selection back from there.
        LoadList();
        SelChange();
        m_thickness->SetFocus(true);
        SetSelAllCnt(-1);
        event.SetHandled();
        return 1;
    }
    if (id == kShellList && (event.m_reason == 513 || event.m_reason == 3584)) {
        if (event.m_reason == 513)
            m_thickness->SetFocus(true);
        else
            SelChange();
        // Any event handled from the list restarts the button's cycle, so its next press selects
        // the walls again.
        SetSelAllCnt(0);
        event.SetHandled();
        return 1;
    }
    return kvoSolidEditPage::DispatchEvent(id, event);
}

void kvoSolShellEditPage::ApplyChanges() {
    SolidClass* shell = Shell();
    if (!shell) return;
    // Takes in a thickness that was typed without changing the selection afterwards.
    ProcessFaces();
    // Compares the rows with what was loaded and returns before the undo record, so an Apply
    // without changes leaves no undo step.
    if (std::none_of(m_rows.begin(), m_rows.end(),
                     [](const FaceRow& r) { return MATHU_ValChanged(r.edited, r.loaded); }))
        return;
    shell->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    for (const FaceRow& r : m_rows)
        if (MATHU_ValChanged(r.edited, r.loaded))
            SOLIDU_SetShellFace(shell, r.faceId, UNIT_ConvertFrom(r.edited, -1), r.flag);
    // One wall thickness left on every walled face becomes the shell's own.
    double common = -1;
    // Stays true for zero or one walled face; in the first case common stays negative and the test
    // below rejects it.
    bool same = true;
    for (const FaceRow& r : m_rows) {
        // Open faces have no wall and do not take part. Faces of 2, 2 and 0 make 2 the shell's own
        // thickness, while 2, 3 and 0 leave D1 as it was.
        if (std::fabs(r.edited) < 1e-8) continue;
        if (common < 0)
            common = r.edited;
        else if (MATHU_ValChanged(common, r.edited))
            same = false;
    }
    if (same && common > 0) shell->data.D1 = UNIT_ConvertFrom(common, -1);
    LINK_SetRegenDue(1, shell);
}

// ----- Blends with values per edge

namespace {

// The value fields use the ids below these: labels 1400, 1402, 1404 and 1406, each with its field
// one higher.
constexpr unsigned kBlendGroup = 1411, kBlendList = 1410, kSetbackLabel = 1408, kSetback = 1409;
constexpr uint32_t kConstRadius = 0xD00001, kElliptical = 0x500002, kFixedWidth = 0x400800,
                   kVarRadius = 0x400200, kVarChamfer = 0x600800, kFixedChamfer = 0x601000,
                   kVarLength = 0xE00100, kVarTwoLengths = 0xE00200, kVarLengthAngle = 0xE00400,
                   kConstLength = 0xF00001, kConstTwoLengths = 0xF00002,
                   kConstLengthAngle = 0xF00004;

// The label of value field i for the type: a string id, or a literal text; empty when unused.
std::string FieldLabel(uint32_t type, int i) {
    // A literal text wins over the string id, and an id of 0 with no literal marks the field as
    // unused. In the row for kVarLengthAngle, fields 1 and 3 get their texts from the literals and
    // 0 and 2 from the ids.
    struct Labels {
        uint32_t type;
        unsigned ids[4];
        const char* literal[4];
    };
    static const Labels kLabels[] = {
        {kConstRadius, {67, 0, 0, 0}, {}},
        {kElliptical, {1160, 1161, 0, 0}, {}},
        {kFixedWidth, {2203, 0, 0, 0}, {}},
        {kVarRadius, {67, 2458, 0, 0}, {}},
        {kVarChamfer, {2203, 2458, 0, 0}, {}},
        {kFixedChamfer, {2203, 0, 0, 0}, {}},
        {kVarLength, {256, 257, 0, 0}, {}},
        {kVarTwoLengths, {256, 257, 3105, 3106}, {}},
        {kVarLengthAngle, {256, 0, 257, 0}, {nullptr, "Angle 1", nullptr, "Angle 2"}},
        {kConstLength, {618, 0, 0, 0}, {}},
        {kConstTwoLengths, {256, 257, 0, 0}, {}},
        {kConstLengthAngle, {618, 0, 0, 0}, {nullptr, "Angle", nullptr, nullptr}},
    };
    // A type that is not in the table gives an empty label for each field, and Used then reports
    // none of them in use.
    for (const Labels& l : kLabels) {
        if (l.type != type) continue;
        if (l.literal[i]) return l.literal[i];
        return l.ids[i] ? ENTEDIT_Text(l.ids[i]) : std::string();
    }
    return {};
}

// Together with the three tests below this sorts the blend types into four groups, each with its
// own pair of get and set calls in LoadEdges and ApplyChanges. Each type of the label table
// belongs to exactly one group; a new type needs a place in both.
bool IsPointRows(uint32_t t) {
    return t == kVarRadius || t == kVarChamfer;
}
bool IsOneValue(uint32_t t) {
    return t == kConstRadius || t == kConstLength || t == kFixedWidth || t == kFixedChamfer;
}
bool IsTwoValue(uint32_t t) {
    return t == kElliptical || t == kVarLength || t == kConstTwoLengths || t == kConstLengthAngle;
}
bool IsFourValue(uint32_t t) {
    return t == kVarTwoLengths || t == kVarLengthAngle;
}

std::string Number(double v) {
    char text[64] = {};
    return STR_Format(v, text, 32, 1, 0);
}

std::string Angle(double v) {
    char text[64] = {};
    STR_FormatAngle(v, 6, text, sizeof text);
    return text;
}

} // namespace

kvoSolBlendMultiEdgeEditPage::kvoSolBlendMultiEdgeEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolidEditPage(owner, 34, EDIT_GEOMETRY_NAME, 0) {
    for (int i = 0; i < 4; ++i) {
        // Two columns and two rows: i % 2 picks the column and i < 2 the row. The lower row, 41 to
        // 64, lies over the top of the list as built here, so Activate moves the list down when
        // fields 2 or 3 are in use.
        const short left = i % 2 ? 100 : 4, top = i < 2 ? 16 : 41;
        m_labels[i] =
            new kvoTextControl(m_owner, 1400u + 2u * unsigned(i), 4, "",
                               kvoRect(left, short(top + 4), short(left + 36), short(top + 17)));
        AddHidden(m_labels[i]);
        m_fields[i] =
            new kvoFloatControl(m_owner, 1401u + 2u * unsigned(i), 0, 0.0,
                                kvoRect(short(left + 38), top, short(left + 96), short(top + 23)));
        AddHidden(m_fields[i]);
    }
    m_list = new kvoListControl(m_owner, kBlendList, 0, kvoRect(6, 44, 194, 200), 0);
    AddHidden(m_list);
    m_setbackLabel =
        new kvoTextControl(m_owner, kSetbackLabel, 4, ENTEDIT_Text(kStr2455_Setback).c_str(),
                           kvoRect(4, 214, 62, 227));
    AddHidden(m_setbackLabel);
    m_setback = new kvoFloatControl(m_owner, kSetback, 0, 0.0, kvoRect(68, 210, 194, 233));
    AddHidden(m_setback);
    // The frame last: a click finds the first control under it.
    m_group = new kvoGroupControl(m_owner, kBlendGroup, 0, ENTEDIT_Text(kStr2129_Edges).c_str(),
                                  kvoRect(1, 2, 199, 207));
    AddHidden(m_group);
}

SolidClass* kvoSolBlendMultiEdgeEditPage::Blend() const {
    return m_entities.size() == 1 ? static_cast<SolidClass*>(m_entities.front()) : nullptr;
}

// Read from the solid on each call and not cached. Without a single blend it is 0, which has no
// labels and so no used fields.
uint32_t kvoSolBlendMultiEdgeEditPage::Type() const {
    const SolidClass* s = Blend();
    return s ? BlendSolidClass::GetBlendType(*s, nullptr, nullptr) : 0;
}

bool kvoSolBlendMultiEdgeEditPage::Used(int i) const {
    return !FieldLabel(Type(), i).empty();
}

bool kvoSolBlendMultiEdgeEditPage::IsAngle(int i) const {
    const uint32_t t = Type();
    return (t == kVarLengthAngle && (i == 1 || i == 3)) || (t == kConstLengthAngle && i == 1);
}

// Decides whether a value is converted between storage and display units. Field 1 of the point
// rows is a position along the edge: it is not an angle, yet has no unit either and must pass
// through unchanged.
bool kvoSolBlendMultiEdgeEditPage::IsLength(int i) const {
    return !IsAngle(i) && !(IsPointRows(Type()) && i == 1);
}

short kvoSolBlendMultiEdgeEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_SOLID || !m_entities.empty()) return Refuse();
    const uint32_t t =
        BlendSolidClass::GetBlendType(*static_cast<SolidClass*>(e), nullptr, nullptr);
    // The page is only for blends whose type carries the multi-valued bit. Like the other list
    // pages it holds a single entity.
    if (!(t & kBlendMultiValued)) return Refuse();
    Hold(e);
    return 1;
}

short kvoSolBlendMultiEdgeEditPage::Reset() {
    kvoSolidEditPage::Reset();
    m_current = -1;
    m_rows.clear();
    return 1;
}

// Reads one row per record of the blend into display units. False means there is no blend or no
// record list; an existing list without usable records still returns true and gives an empty page.
bool kvoSolBlendMultiEdgeEditPage::LoadEdges() {
    m_rows.clear();
    SolidClass* s = Blend();
    if (!s || !s->data.MiscList) return false;
    if (SolidClass* last = SOLIDU_GetLastHistory(s, 0, 1, 0)) {
        last->m_flags.selected = 0;
        last->DrawAllWindows(kDrawInvalidate);
        last->m_flags.selected = 1;
    }
    double setback = 0;
    if (!BlendSolidClass::GetSetback(*s, setback)) setback = 0;
    m_setback->SetVal(UNIT_ConvertTo(setback, -1));
    const uint32_t t = Type();
    const long n = s->data.MiscList->Qty();
    for (long i = 0; i < n; ++i) {
        const auto* rec = static_cast<const SolidMiscClass*>(s->data.MiscList->Data(i));
        EdgeRow r;
        r.edgeId = static_cast<int32_t>(rec->Id);
        double v[4] = {0, 0, 0, 0};
        bool ok = false;
        if (IsOneValue(t)) {
            ok = BlendSolidClass::GetEdgeProperties(*s, rec->Id, nullptr, nullptr, &v[0], nullptr);
        } else if (IsTwoValue(t)) {
            ok = BlendSolidClass::GetLinearEdgeProperties(*s, rec->Id, nullptr, nullptr, &v[0],
                                                          &v[1], nullptr);
        } else if (IsFourValue(t)) {
            ok = BlendSolidClass::GetChamferEdgeProperties(*s, rec->Id, &v[0], &v[1], &v[2], &v[3]);
        } else if (IsPointRows(t)) {
            long edge = 0;
            // Variable blends are addressed by a point number starting at 1, and the call returns
            // the edge that point lies on. Several rows can therefore share an edge id.
            ok = BlendSolidClass::GetVariableEdgeProperties(*s, i + 1, &edge, &v[0], &v[1]);
            r.edgeId = static_cast<int32_t>(edge);
        }
        // A record whose values cannot be read gets no row, so row numbers can fall behind record
        // numbers.
        if (!ok) continue;
        for (int k = 0; k < 4; ++k) {
            // Angles and edge positions are copied as stored; just the lengths are converted.
            // ApplyChanges relies on the same IsLength test to convert back.
            r.loaded[k] = r.edited[k] = IsLength(k) ? UNIT_ConvertTo(v[k], -1) : v[k];
        }
        m_rows.push_back(r);
    }
    return true;
}

// Builds the list text of a row from its edited values, so pending changes show before Apply.
// Lengths are printed as they are because the row already holds display units.
std::string kvoSolBlendMultiEdgeEditPage::FmtItem(const EdgeRow& r) const {
    const uint32_t t = Type();
    const std::string p = ENTEDIT_Text(kStr2487_Edge);
    const long n = r.edgeId;
    char line[400];
    auto one = [&](const std::string& label) {
        std::snprintf(line, sizeof line, "%s_%ld  %s=%s", p.c_str(), n, label.c_str(),
                      Number(r.edited[0]).c_str());
    };
    auto two = [&](const std::string& a, const std::string& b, bool angle) {
        std::snprintf(line, sizeof line, "%s_%ld  %s=%s %s=%s", p.c_str(), n, a.c_str(),
                      Number(r.edited[0]).c_str(), b.c_str(),
                      (angle ? Angle(r.edited[1]) : Number(r.edited[1])).c_str());
    };
    auto four = [&](unsigned a, unsigned b, unsigned c, unsigned d, bool angles) {
        // With angles set, the odd fields 1 and 3 are printed as angles and the even ones as
        // lengths, matching IsAngle.
        auto v = [&](int k) { return angles && k % 2 ? Angle(r.edited[k]) : Number(r.edited[k]); };
        std::snprintf(line, sizeof line, "%s_%ld  %s=%s %s=%s %s=%s %s=%s", "E", n,
                      ENTEDIT_Text(a).c_str(), v(0).c_str(), ENTEDIT_Text(b).c_str(), v(1).c_str(),
                      ENTEDIT_Text(c).c_str(), v(2).c_str(), ENTEDIT_Text(d).c_str(), v(3).c_str());
    };
    switch (t) {
    case kConstRadius:
        one(ENTEDIT_Text(kStr153_Radius));
        break;
    case kElliptical:
        two(ENTEDIT_Text(kStr1160_FirstRadius), ENTEDIT_Text(kStr1161_SecondRadius), false);
        break;
    case kVarRadius:
        two(ENTEDIT_Text(kStr153_Radius), ENTEDIT_Text(kStr2493_Pos), false);
        break;
    case kVarChamfer:
        two(ENTEDIT_Text(kStr647_Width), ENTEDIT_Text(kStr2493_Pos), false);
        break;
    case kFixedWidth:
    case kFixedChamfer:
        one(ENTEDIT_Text(kStr647_Width));
        break;
    case kVarLength:
    case kConstTwoLengths:
        two(ENTEDIT_Text(kStr256_Major), ENTEDIT_Text(kStr257_Minor), false);
        break;
    case kConstLengthAngle:
        two(ENTEDIT_Text(kStr256_Major), ENTEDIT_Text(kStr154_Angle), true);
        break;
    case kConstLength:
        one("L");
        break;
    case kVarTwoLengths:
        four(256, 257, 3105, 3106, false);
        break;
    case kVarLengthAngle:
        four(256, 258, 257, 259, true);
        break;
    default:
        // A type without a case gives an empty line and not an uninitialised buffer.
        line[0] = 0;
        break;
    }
    return line;
}

// Does not restore the chosen line, so a caller that needs it has to set the current item again,
// as SelChange does.
void kvoSolBlendMultiEdgeEditPage::LoadList() {
    unsigned top = 0;
    m_list->GetTopItem(&top);
    m_list->Reset();
    if (!Blend()) return;
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_list->AddItem(FmtItem(m_rows[i]).c_str(), static_cast<unsigned>(i));
    m_list->SetTopItem(top);
}

// Drawing a row a second time removes its highlight, so calls must come in pairs. The markers
// depend on the row's edited position, which means the row has to be drawn off before ProcessEdge
// changes it; otherwise the second marker would be drawn in another place and the old one left on
// screen.
void kvoSolBlendMultiEdgeEditPage::HilightEdge(long row) {
    SolidClass* s = Blend();
    if (!s || row < 0 || row >= static_cast<long>(m_rows.size())) return;
    EntData* parent = nullptr;
    if (!LINK_GetPLink(s->m_links, 53, 1, &parent) || !parent) return;
    if (!globals || globals->m_curWindow < 0) return;
    WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    G2D_setRGBcolor(prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8(0, 0, 0));
    G2D_pendrawmode(2, 1, 1);
    // Drawn through the window's port, so that drawing it again puts the pixels back.
    short draw3D = 0;
    // Swapped to 0 for the drawing and restored below. No return may be placed between the two
    // points.
    std::swap(draw3D, globals->m_draw3D);
    GEI_DrawEntityId(m_rows[size_t(row)].edgeId, parent, 0);
    if (IsPointRows(Type())) {
        const EdgeRow& r = m_rows[size_t(row)];
        Pt3D a, b;
        // A point row also marks where the point lies on its edge: once at the loaded position,
        // and again at the edited one if it is more than 1e-6 away on any axis.
        if (GEI_EdgeParamToPoint(parent, r.edgeId, r.loaded[1], &a)) {
            DSP_DrawMarker(&a, 2);
            if (GEI_EdgeParamToPoint(parent, r.edgeId, r.edited[1], &b) &&
                (std::fabs(a.x - b.x) > 1e-6 || std::fabs(a.y - b.y) > 1e-6 ||
                 std::fabs(a.z - b.z) > 1e-6))
                DSP_DrawMarker(&b, 2);
        }
    }
    globals->m_draw3D = draw3D;
    G2D_pendrawmode(1, 1, 1);
    ++m_highlights;
}

// Stores the fields in the row of m_current, which may no longer be the line chosen in the list.
// Returns true if a used field was edited, so that the caller knows the list texts are out of
// date.
bool kvoSolBlendMultiEdgeEditPage::ProcessEdge() {
    if (m_current < 0 || m_current >= static_cast<long>(m_rows.size())) return false;
    EdgeRow& r = m_rows[size_t(m_current)];
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        double v = 0;
        if (Used(i) && m_fields[i]->ValChanged(v)) {
            r.edited[i] = v;
            changed = true;
        }
    }
    return changed;
}

void kvoSolBlendMultiEdgeEditPage::SelChange() {
    // The list leaves the index alone when no line is chosen.
    unsigned k = 0xFFFFFFFFu;
    char text[8];
    // The bound also covers an index the list left untouched, since 0xFFFFFFFF is larger than any
    // row count.
    const bool chosen = m_list->GetCurItem(&k, text, sizeof text) && k < m_rows.size();
    if (!chosen) {
        for (kvoFloatControl* f : m_fields) {
            f->CtrlPgReset();
            f->kvoUserObj::SetText("");
        }
        // Takes the old highlight off while m_current still names its row.
        if (m_current >= 0) HilightEdge(m_current);
        m_current = -1;
        m_owner->SetControlText(kBlendGroup, ENTEDIT_Text(kStr2489_NoEdgeSelected).c_str());
        return;
    }
    // Choosing the current row again must not draw it, as that would remove its highlight. For a
    // new row the sequence is: old highlight off, typed values into the old row, new values into
    // the fields, new highlight on.
    if (static_cast<long>(k) != m_current) {
        if (m_current >= 0) HilightEdge(m_current);
        if (ProcessEdge()) {
            LoadList();
            // LoadList has emptied the list and with it the choice the user just made.
            m_list->SetCurItem(k);
        }
        for (int i = 0; i < 4; ++i)
            if (Used(i)) m_fields[i]->SetVal(m_rows[k].edited[i]);
        m_current = static_cast<long>(k);
        HilightEdge(m_current);
    }
    short chamfer = 0;
    // The chamfer flag only selects the word used in the caption.
    BlendSolidClass::GetBlendType(*Blend(), &chamfer, nullptr);
    char caption[128];
    std::snprintf(caption, sizeof caption, "%s %ld / %ld",
                  ENTEDIT_Text(chamfer ? 3108 : 2488).c_str(), static_cast<long>(k) + 1,
                  static_cast<long>(m_rows.size()));
    m_owner->SetControlText(kBlendGroup, caption);
}

short kvoSolBlendMultiEdgeEditPage::Manage() {
    if (!kvoSolidEditPage::Manage()) return 0;
    if (LoadEdges()) {
        LoadList();
        // No row is chosen until the user clicks one.
        m_list->SetCurItem(0xFFFFFFFFu);
        SelChange();
    } else {
        m_list->Reset();
    }
    return 1;
}

short kvoSolBlendMultiEdgeEditPage::Activate(short show, short focus) {
    // On hiding, the highlight is drawn off and m_current cleared, so that showing the page again
    // starts without a chosen row.
    if (!show && m_current >= 0) {
        HilightEdge(m_current);
        m_current = -1;
        m_list->SetCurItem(0xFFFFFFFFu);
    }
    const short r = kvoSolidEditPage::Activate(show, focus);
    if (!show || !Blend()) return r;
    // The rectangles are taken once and serve as the origin of all later placements. Reading them
    // anew each time would add another 25 to the height on each activation.
    if (!m_boundsTaken) {
        m_list->GetBounds(m_listBounds, 0);
        m_group->GetBounds(m_groupBounds, 0);
        m_boundsTaken = true;
    }
    const uint32_t t = Type();
    for (int i = 0; i < 4; ++i) {
        const std::string label = FieldLabel(t, i);
        m_labels[i]->SetText(label.c_str());
        m_labels[i]->Show(!label.empty());
        m_fields[i]->Show(!label.empty());
        m_fields[i]->DisplayAsAngle(IsAngle(i) ? 1 : 0);
    }
    const bool setback = BlendSolidClass::HasSetback(*Blend(), t) != 0;
    const bool second = Used(2) || Used(3);
    // Moves a control by the difference between where it is and where it should be, so repeating
    // the call with the same target changes nothing.
    auto place = [](kvoControl* c, kvoRect want) {
        kvoRect now;
        if (!c->GetBounds(now, 0)) return;
        c->Slide(kvoPoint(short(want.left - now.left), short(want.top - now.top)));
        c->SetSize(kvoPoint(short(want.right - want.left), short(want.bottom - want.top)));
    };
    // Without a setback, group and list grow by 25 into its space; with a second row of fields the
    // list starts 25 lower. In the coordinates of the constructor, the list at 44 to 200 becomes
    // 69 to 225 when both apply.
    kvoRect g = m_groupBounds;
    if (!setback) g.bottom = short(g.bottom + 25);
    place(m_group, g);
    kvoRect l = m_listBounds;
    if (second) l.top = short(l.top + 25);
    if (!setback) l.bottom = short(l.bottom + 25);
    place(m_list, l);
    m_setbackLabel->Show(setback);
    m_setback->Show(setback);
    return r;
}

short kvoSolBlendMultiEdgeEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kBlendList && (event.m_reason == 513 || event.m_reason == 3584)) {
        if (event.m_reason == 513)
            m_fields[0]->SetFocus(true);
        else
            SelChange();
        event.SetHandled();
        return 1;
    }
    return kvoSolidEditPage::DispatchEvent(id, event);
}

void kvoSolBlendMultiEdgeEditPage::ApplyChanges() {
    SolidClass* s = Blend();
    if (!s) return;
    // Drawn off before ProcessEdge, because the position markers have to be repeated with the
    // values they were drawn with.
    if (m_current >= 0) HilightEdge(m_current);
    ProcessEdge();
    // Its highlight is gone: the regenerated page draws it anew.
    m_current = -1;
    bool recorded = false;
    // Makes a single undo record just before the first write, however many rows change. If no
    // write happens, nothing is recorded and no regeneration is asked for.
    auto record = [&] {
        if (!recorded) s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        recorded = true;
    };
    double v = 0;
    if (BlendSolidClass::HasSetback(*s) && m_setback->ValChanged(v)) {
        record();
        BlendSolidClass::SetSetback(*s, UNIT_ConvertFrom(v, -1));
    }
    const uint32_t t = Type();
    for (size_t k = 0; k < m_rows.size(); ++k) {
        const EdgeRow& r = m_rows[k];
        bool changed[4] = {};
        bool any = false;
        for (int i = 0; i < 4; ++i)
            any |= changed[i] = MATHU_ValChanged(r.loaded[i], r.edited[i]) != 0;
        if (!any) continue;
        // An unedited field passes back the stored number itself. Sending it through display units
        // and back could alter it slightly.
        auto value = [&](int i, double own) {
            if (!changed[i]) return own;
            return IsLength(i) ? UNIT_ConvertFrom(r.edited[i], -1) : r.edited[i];
        };
        if (IsOneValue(t)) {
            long f1 = 0, f2 = 0;
            double a = 0;
            short chain = 0;
            // The record is read first so that both face ids and the chain flag can be written
            // back as they are; just the value changes. If it cannot be read, the row is skipped
            // before anything is recorded.
            if (!BlendSolidClass::GetEdgeProperties(*s, r.edgeId, &f1, &f2, &a, &chain)) continue;
            record();
            BlendSolidClass::SetEdgeProperties(*s, r.edgeId, f1, f2, value(0, a), chain);
        } else if (IsTwoValue(t)) {
            long f1 = 0, f2 = 0;
            double a = 0, b = 0;
            short chain = 0;
            if (!BlendSolidClass::GetLinearEdgeProperties(*s, r.edgeId, &f1, &f2, &a, &b, &chain))
                continue;
            record();
            BlendSolidClass::SetLinearEdgeProperties(*s, r.edgeId, f1, f2, value(0, a), value(1, b),
                                                     chain);
        } else if (IsFourValue(t)) {
            double a[4] = {};
            if (!BlendSolidClass::GetChamferEdgeProperties(*s, r.edgeId, &a[0], &a[1], &a[2],
                                                           &a[3]))
                continue;
            record();
            BlendSolidClass::SetChamferEdgeProperties(*s, r.edgeId, value(0, a[0]), value(1, a[1]),
                                                      value(2, a[2]), value(3, a[3]));
        } else if (IsPointRows(t)) {
            long edge = 0;
            double a = 0, b = 0;
            // The point number is rebuilt from the row index. As LoadEdges leaves out unreadable
            // records, the two can drift apart, and the edge returned is compared with the row's
            // so that a different edge's point is not overwritten.
            const long point = static_cast<long>(k) + 1;
            if (!BlendSolidClass::GetVariableEdgeProperties(*s, point, &edge, &a, &b) ||
                edge != r.edgeId)
                continue;
            record();
            BlendSolidClass::SetVariableEdgeProperties(*s, point, edge, value(0, a), value(1, b));
        }
    }
    if (recorded) LINK_SetRegenDue(1, s);
}

// ----- Bosses

kvoSolBossEditPage::kvoSolBossEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolidEditPage(owner, 37, EDIT_GEOMETRY_NAME, 0) {
    // The four rows are height, diameter, fillet radius and draft, in the order used by the value
    // arrays in AddEntity and ApplyChanges. They start at 6, 30, 54 and 78.
    const unsigned labels[4] = {1139, 378, 1233, 1030};
    for (int i = 0; i < 4; ++i) {
        const short top = static_cast<short>(6 + 24 * i);
        AddHidden(new kvoTextControl(m_owner, static_cast<unsigned>(-1), 4,
                                     ENTEDIT_Text(labels[i]).c_str(),
                                     kvoRect(1, short(top + 3), 62, short(top + 16))));
        m_fields[i] = new kvoFloatControl(m_owner, 1550u + unsigned(i), 0, 0.0,
                                          kvoRect(68, top, 194, short(top + 23)));
        AddHidden(m_fields[i]);
    }
    m_fields[3]->DisplayAsAngle(1);
}

short kvoSolBossEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_SOLID || e->m_flags.subtype != kSolidBoss) return Refuse();
    const SolidStruct& d = static_cast<SolidClass*>(e)->data;
    // D1 is the radius and is shown doubled; D4 is the draft angle and has no unit. Several bosses
    // can be merged, unlike on the hole page.
    const double values[4] = {UNIT_ConvertTo(d.D2, -1), UNIT_ConvertTo(2 * d.D1, -1),
                              UNIT_ConvertTo(d.D3, -1), d.D4};
    for (int i = 0; i < 4; ++i)
        m_fields[i]->MergeVal(values[i]);
    Hold(e);
    return 1;
}

void kvoSolBossEditPage::ApplyChanges() {
    double typed[4] = {};
    bool changed[4] = {};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        double v = 0;
        if (!m_fields[i]->ValChanged(v)) continue;
        // Brings the entry to the form it is stored in, so that it can be compared with the
        // parameters below: field 3 is an angle and stays as typed, and field 1 is halved from
        // diameter to radius.
        typed[i] = i == 3 ? v : UNIT_ConvertFrom(v, -1);
        if (i == 1) typed[i] /= 2;
        changed[i] = any = true;
    }
    if (!any) return;
    for (EntData* e : m_entities) {
        auto* s = static_cast<SolidClass*>(e);
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // Height, radius, fillet radius, draft: parameters 2, 1, 3, 4.
        double* slots[4] = {&s->data.D2, &s->data.D1, &s->data.D3, &s->data.D4};
        bool set = false;
        for (int i = 0; i < 4; ++i)
            if (changed[i] && MATHU_ValChanged(typed[i], *slots[i])) {
                *slots[i] = typed[i];
                set = true;
            }
        if (set) LINK_SetRegenDue(1, s);
    }
}

// ----- Blends with feature-wide values

namespace {

// The types of the page with one field. For these AddEntity reads the value from D1 and
// ApplyChanges writes it there.
bool IsOneValueBlend(uint32_t t) {
    return t == 0x100004 || t == 0x100008 || t == 0x100010 || t == 0x100020 || t == 0x100040 ||
           t == 0x300008;
}

} // namespace

// Serves both derived pages; values is the number of fields and must be 1 or 2. Labels and fields
// alternate in id: 2550 to 2553 on the page with two values, 2600 and 2601 on the page with one.
kvoSolBlendValueEditPage::kvoSolBlendValueEditPage(kvoEntEditOwner* owner, unsigned pageId,
                                                   int values)
    : kvoSolidEditPage(owner, pageId, EDIT_GEOMETRY_NAME, 0), m_count(values) {
    const unsigned first = values == 2 ? 2550 : 2600;
    for (int i = 0; i < values; ++i) {
        const short top = static_cast<short>(6 + 24 * i);
        AddHidden(new kvoTextControl(m_owner, first + 2u * unsigned(i), 4,
                                     ENTEDIT_Text(kStr2456_Radius1 + unsigned(i)).c_str(),
                                     kvoRect(1, short(top + 3), 62, short(top + 16))));
        m_fields[i] = new kvoFloatControl(m_owner, first + 1u + 2u * unsigned(i), 0, 0.0,
                                          kvoRect(68, top, 194, short(top + 23)));
        AddHidden(m_fields[i]);
    }
}

kvoSolBlend2ValueEditPage::kvoSolBlend2ValueEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolBlendValueEditPage(owner, 57, 2) {}

kvoSolBlend1ValueEditPage::kvoSolBlend1ValueEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolBlendValueEditPage(owner, 58, 1) {}

short kvoSolBlendValueEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_SOLID) return Refuse();
    auto* s = static_cast<SolidClass*>(e);
    const uint32_t t = BlendSolidClass::GetBlendType(*s, nullptr, nullptr);
    if (m_count == 1) {
        if (!IsOneValueBlend(t)) return Refuse();
        m_fields[0]->MergeVal(UNIT_ConvertTo(s->data.D1, -1));
        Hold(e);
        return 1;
    }
    // The page with two values takes exactly one type and shows the radii of the first edge
    // record, standing in for the whole blend.
    if (t != 0x100) return Refuse();
    // A blend without edge records is left out, without refusing the others.
    if (!s->data.MiscList || s->data.MiscList->Qty() == 0) return 1;
    const auto* rec = static_cast<const SolidMiscClass*>(s->data.MiscList->Data(0));
    double a = 0, b = 0;
    if (!BlendSolidClass::GetLinearEdgeProperties(*s, rec->Id, nullptr, nullptr, &a, &b, nullptr))
        return 1;
    m_fields[0]->MergeVal(UNIT_ConvertTo(a, -1));
    m_fields[1]->MergeVal(UNIT_ConvertTo(b, -1));
    Hold(e);
    return 1;
}

void kvoSolBlendValueEditPage::ApplyChanges() {
    double v[2] = {};
    bool changed[2] = {};
    // Runs over the fields in use, so changed[1] stays false on the page with one value.
    for (int i = 0; i < m_count; ++i)
        if (m_fields[i]->ValChanged(v[i])) {
            changed[i] = true;
            v[i] = UNIT_ConvertFrom(v[i], -1);
        }
    if (!changed[0] && !changed[1]) return;
    for (EntData* e : m_entities) {
        auto* s = static_cast<SolidClass*>(e);
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (m_count == 1) {
            s->data.D1 = v[0];
            LINK_SetRegenDue(1, s);
            continue;
        }
        bool set = false;
        // The feature's own radii are updated first, and the edge loop below reads them from D1
        // and D2.
        if (changed[0] && MATHU_ValChanged(v[0], s->data.D1)) {
            s->data.D1 = v[0];
            set = true;
        }
        if (changed[1] && MATHU_ValChanged(v[1], s->data.D2)) {
            s->data.D2 = v[1];
            set = true;
        }
        if (!set) continue;
        // Every edge record takes the radii that changed.
        for (long k = 0; s->data.MiscList && k < s->data.MiscList->Qty(); ++k) {
            const long id = static_cast<const SolidMiscClass*>(s->data.MiscList->Data(k))->Id;
            long f1 = 0, f2 = 0;
            double a = 0, b = 0;
            short flip = 0;
            if (!BlendSolidClass::GetLinearEdgeProperties(*s, id, &f1, &f2, &a, &b, &flip))
                continue;
            // Faces, flag and an untouched radius go back as they were read from this edge. If
            // only the first radius was typed, edges with different second radii keep them.
            BlendSolidClass::SetLinearEdgeProperties(*s, id, f1, f2, changed[0] ? s->data.D1 : a,
                                                     changed[1] ? s->data.D2 : b, flip);
        }
        LINK_SetRegenDue(1, s);
    }
}

// ----- Ribs

namespace {

constexpr unsigned kRibSecond = 4221, kRibKind = 4222;

} // namespace

kvoSolRibEditPage::kvoSolRibEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolidEditPage(owner, 92, EDIT_GEOMETRY_NAME, 0) {
    auto label = [&](const std::string& text, kvoRect r) {
        AddHidden(new kvoTextControl(m_owner, static_cast<unsigned>(-1), 4, text.c_str(), r));
    };
    auto number = [&](unsigned id, kvoRect r) {
        auto* f = new kvoFloatControl(m_owner, id, 0, 0.0, r);
        AddHidden(f);
        return f;
    };
    const std::string thickness = ENTEDIT_Text(kStr1054_Thickness);
    label(thickness + " 1", kvoRect(2, 4, 69, 17));
    m_first = number(4220, kvoRect(73, 1, 195, 24));
    label(thickness + " 2", kvoRect(2, 33, 69, 46));
    m_second = number(kRibSecond, kvoRect(73, 30, 195, 53));
    label(ENTEDIT_Text(kStr1030_Taper), kvoRect(2, 62, 69, 75));
    m_draft = number(4224, kvoRect(73, 59, 195, 82));
    m_draft->DisplayAsAngle(1);
    label(ENTEDIT_Text(kStr5340_Continuity), kvoRect(2, 91, 69, 104));
    m_kind = new kvoDropDownControl(m_owner, kRibKind, 0x10000000, kvoRect(73, 88, 195, 157));
    AddHidden(m_kind);
    // The items carry no user data, so the kind is identified by position: list index 0 to 2
    // stands for S1 values 1 to 3. Reordering the items would change what gets stored.
    for (unsigned s : {5333u, 5334u, 5335u})
        m_kind->AddItem(ENTEDIT_Text(s).c_str(), 0);
    m_extend =
        new kvoCheckBtnControl(m_owner, 4223, 0, ENTEDIT_Text(kStr5339_ExtendProfile).c_str(),
                               kvoRect(73, 113, 195, 136), nullptr);
    AddHidden(m_extend);
    const unsigned axes[3] = {2469, 151, 152};
    for (int i = 0; i < 3; ++i) {
        const short top = static_cast<short>(138 + 25 * i);
        label(ENTEDIT_Text(axes[i]), kvoRect(2, short(top + 3), 69, short(top + 16)));
        m_direction[i] = number(4225u + unsigned(i), kvoRect(73, top, 195, short(top + 23)));
    }
}

short kvoSolRibEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_SOLID || e->m_flags.subtype != kSolidRib) return Refuse();
    const SolidStruct& d = static_cast<SolidClass*>(e)->data;
    m_first->MergeVal(UNIT_ConvertTo(d.D1, -1));
    // The slots depend on the kind. Kind 2 keeps its second thickness in D2 and the draft in D3;
    // the other kinds keep the draft in D2. ApplyChanges has to follow the same layout.
    if (d.S1 == 2) {
        m_second->MergeVal(UNIT_ConvertTo(d.D2, -1));
        m_draft->MergeVal(d.D3);
    } else {
        m_draft->MergeVal(d.D2);
        m_second->MergeVal(d.D3);
    }
    // The kind and the extension are not merged: the last rib offered shows.
    m_kind->SetCurItem(static_cast<unsigned>(d.S1 - 1));
    unsigned index = 0;
    char text[8];
    // Read back from the control and not taken from S1, so that ApplyChanges compares like with
    // like. It is -1 when the list has no current item.
    m_loadedKind = m_kind->GetCurItem(&index, text, sizeof text) ? static_cast<long>(index) : -1;
    m_extend->SetChecked(d.S3 == 1 ? 1 : 0);
    m_loadedExtend = m_extend->IsChecked();
    m_direction[0]->MergeVal(d.XAxis.x);
    m_direction[1]->MergeVal(d.XAxis.y);
    m_direction[2]->MergeVal(d.XAxis.z);
    Hold(e);
    return 1;
}

short kvoSolRibEditPage::Manage() {
    const short r = kvoSolidEditPage::Manage();
    // Index 1 is kind 2, the kind that reads a second thickness.
    m_second->Enable(m_loadedKind == 1);
    return r;
}

short kvoSolRibEditPage::Activate(short show, short focus) {
    const short r = kvoSolidEditPage::Activate(show, focus);
    unsigned index = 0;
    char text[8];
    // Uses the current choice in the list and not the loaded kind, so a pending change of kind
    // keeps the field in the right state when the page is shown again.
    if (show) m_second->Enable(m_kind->GetCurItem(&index, text, sizeof text) && index == 1);
    return r;
}

short kvoSolRibEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id != kRibKind) return 0;
    unsigned index = 0;
    char text[8];
    if (event.m_reason == kEvSelChange && m_kind->GetCurItem(&index, text, sizeof text))
        m_second->Enable(index == 1);
    return 1;
}

void kvoSolRibEditPage::ApplyChanges() {
    double t1 = 0, t2 = 0, a = 0, v = 0;
    // t1 and t2 are converted whether or not the field was edited; they are used below only
    // together with their flags.
    const bool firstChanged = m_first->ValChanged(v) != 0;
    t1 = UNIT_ConvertFrom(v, -1);
    const bool secondChanged = m_second->ValChanged(v) != 0;
    t2 = UNIT_ConvertFrom(v, -1);
    unsigned index = 0;
    char text[8];
    const bool kindChanged =
        m_kind->GetCurItem(&index, text, sizeof text) && static_cast<long>(index) != m_loadedKind;
    // Meaningful only when kindChanged is true, since index is 0 if the list has no current item.
    const short newKind = static_cast<short>(index + 1);
    const short extend = m_extend->IsChecked();
    const bool extendChanged = extend != m_loadedExtend;
    const bool draftChanged = m_draft->ValChanged(a) != 0;
    double dir[3] = {};
    bool dirChanged[3] = {};
    for (int i = 0; i < 3; ++i)
        dirChanged[i] = m_direction[i]->ValChanged(dir[i]) != 0;
    const bool directionEdited = dirChanged[0] || dirChanged[1] || dirChanged[2];
    if (!firstChanged && !secondChanged && !kindChanged && !extendChanged && !draftChanged &&
        !directionEdited)
        return;
    for (EntData* e : m_entities) {
        auto* s = static_cast<SolidClass*>(e);
        SolidStruct& d = s->data;
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        bool written = false;
        if (kindChanged && newKind != d.S1) {
            // The draft moves to the slot the new kind reads; a rib of two thicknesses gets
            // its first as its second unless one was typed.
            if (newKind == 2) {
                // The draft has to leave D2 before D2 takes the first thickness. With D1 = 4 and a
                // draft of 3 in D2, the result is D2 = 4 and D3 = 3; in the opposite order the
                // draft would be lost.
                d.D3 = d.D2;
                d.D2 = d.D1;
            } else if (d.S1 == 2) {
                // Leaving kind 2, the draft returns to D2. Between kinds 1 and 3 the layout is the
                // same and nothing moves.
                d.D2 = d.D3;
            }
            // Set before the values below are written, because the test that picks the draft's
            // slot reads S1 and has to see the new kind.
            d.S1 = newKind;
            written = true;
        }
        if (extendChanged) {
            d.S3 = extend ? 1 : 0;
            written = true;
        }
        if (firstChanged && MATHU_ValChanged(t1, d.D1)) {
            d.D1 = t1;
            written = true;
        }
        double* draftSlot = &d.D2;
        if (d.S1 == 2) {
            // A typed second thickness is taken only for kind 2; for the others D2 holds the draft
            // and would be overwritten.
            if (secondChanged && MATHU_ValChanged(t2, d.D2)) {
                d.D2 = t2;
                written = true;
            }
            draftSlot = &d.D3;
        }
        if (draftChanged && MATHU_ValChanged(a, *draftSlot)) {
            *draftSlot = a;
            written = true;
        }
        if (directionEdited) {
            // Starts from the rib's own direction, so components that were not typed keep each
            // rib's value.
            Pt3D to = d.XAxis;
            if (dirChanged[0]) to.x = dir[0];
            if (dirChanged[1]) to.y = dir[1];
            if (dirChanged[2]) to.z = dir[2];
            if (std::fabs(to.x - d.XAxis.x) >= 1e-6 || std::fabs(to.y - d.XAxis.y) >= 1e-6 ||
                std::fabs(to.z - d.XAxis.z) >= 1e-6) {
                d.XAxis = to;
                written = true;
            }
        }
        if (written) LINK_SetRegenDue(1, s);
    }
}

// ----- Drafts

namespace {

constexpr unsigned kDraftGroup = 1600, kDraftAngle = 1601, kDraftList = 1602;

} // namespace

kvoSolDraftEditPage::kvoSolDraftEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolidEditPage(owner, 38, EDIT_GEOMETRY_NAME, 0) {
    AddHidden(new kvoTextControl(m_owner, static_cast<unsigned>(-1), 4,
                                 ENTEDIT_Text(kStr1555_Draft).c_str(), kvoRect(4, 22, 62, 35)));
    m_angle = new kvoFloatControl(m_owner, kDraftAngle, 0, 0.0, kvoRect(68, 18, 194, 41));
    m_angle->DisplayAsAngle(1);
    AddHidden(m_angle);
    m_list = new kvoListControl(m_owner, kDraftList, 0, kvoRect(6, 50, 194, 230), 0);
    AddHidden(m_list);
    // The frame last: a click finds the first control under it.
    AddHidden(new kvoGroupControl(m_owner, kDraftGroup, 0, ENTEDIT_Text(kStr2464_Draft).c_str(),
                                  kvoRect(1, 2, 199, 236)));
}

SolidClass* kvoSolDraftEditPage::Draft() const {
    return m_entities.size() == 1 ? static_cast<SolidClass*>(m_entities.front()) : nullptr;
}

// Takes a single draft feature. Its angles belong to the faces and are read later by LoadFaces, so
// the field just starts at 0 here.
short kvoSolDraftEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_SOLID || e->m_flags.subtype != kSolidTaper || !m_entities.empty())
        return Refuse();
    m_angle->SetVal(0.0);
    Hold(e);
    return 1;
}

short kvoSolDraftEditPage::Reset() {
    kvoSolidEditPage::Reset();
    m_current = -1;
    m_rows.clear();
    return 1;
}

bool kvoSolDraftEditPage::LoadFaces() {
    m_rows.clear();
    SolidClass* draft = Draft();
    if (!draft || draft->MiscCount() == 0) return false;
    if (SolidClass* last = SOLIDU_GetLastHistory(draft, 0, 1, 0)) {
        last->m_flags.selected = 0;
        last->DrawAllWindows(kDrawInvalidate);
        last->m_flags.selected = 1;
    }
    for (long i = 0; i < draft->MiscCount(); ++i) {
        const SolidMiscClass* m = draft->MiscAt(i);
        if (!m) continue;
        FaceRow r;
        r.faceId = static_cast<int32_t>(m->Id);
        double a = 0;
        // A face whose angle cannot be read still gets a row, with an angle of 0.
        if (!SOLIDU_GetTaperFace(draft, r.faceId, nullptr, &a)) a = 0;
        r.loaded = r.edited = a;
        m_rows.push_back(r);
    }
    return !m_rows.empty();
}

void kvoSolDraftEditPage::LoadList() {
    unsigned top = 0;
    m_list->GetTopItem(&top);
    m_list->Reset();
    if (!Draft()) return;
    const std::string face = ENTEDIT_Text(kStr2270_Face);
    for (const FaceRow& r : m_rows) {
        // A zero angle leaves the line with the face name alone.
        const std::string angle = std::fabs(r.edited) < 1e-8 ? std::string() : Angle(r.edited);
        char line[200];
        std::snprintf(line, sizeof line, "%s_%04ld  %s", face.c_str(), static_cast<long>(r.faceId),
                      angle.c_str());
        m_list->AddItem(line, 0);
    }
    m_list->SetTopItem(top);
}

// Stores the typed angle in the row of m_current and returns true only if that row really changed,
// which is when SelChange has to rebuild the list.
bool kvoSolDraftEditPage::ProcessFace() {
    if (m_current < 0 || static_cast<size_t>(m_current) >= m_rows.size()) return false;
    double v = 0;
    if (!m_angle->ValChanged(v)) return false;
    FaceRow& r = m_rows[static_cast<size_t>(m_current)];
    if (!MATHU_AngleChanged(v, r.edited)) return false;
    r.edited = v;
    return true;
}

void kvoSolDraftEditPage::HilightFace(long row) {
    SolidClass* draft = Draft();
    SolidClass* last = draft ? SOLIDU_GetLastHistory(draft, 0, 1, 0) : nullptr;
    if (!last) return;
    long id = 0;
    // Any row outside the list, such as -1, clears the highlight. Unlike the edge highlight of the
    // blend page this sets a selection and does not toggle pixels, so repeating a call does no
    // harm.
    const bool on = row >= 0 && static_cast<size_t>(row) < m_rows.size();
    if (on) id = m_rows[static_cast<size_t>(row)].faceId;
    last->SetSelectPIds(on ? 1 : 0, on ? &id : nullptr, 6);
    last->DrawAllWindows(kDrawInvalidate);
}

void kvoSolDraftEditPage::SelChange() {
    unsigned k = 0;
    char text[4];
    if (!m_list->GetCurItem(&k, text, sizeof text) || k >= m_rows.size()) {
        m_angle->kvoUserObj::SetText("");
        m_current = -1;
        m_owner->SetControlText(kDraftGroup, ENTEDIT_Text(kStr2178_PlanarFaces).c_str());
        return;
    }
    char caption[128];
    std::snprintf(caption, sizeof caption, "%s %ld / %ld", ENTEDIT_Text(kStr2270_Face).c_str(),
                  static_cast<long>(k) + 1, static_cast<long>(m_rows.size()));
    m_owner->SetControlText(kDraftGroup, caption);
    // For the same row the field is left alone, so an angle still being typed is not overwritten.
    if (static_cast<long>(k) == m_current) return;
    HilightFace(-1);
    // m_current still names the previous row here, which is the one the typed angle belongs to. It
    // moves to the new row after the field has been refilled.
    if (ProcessFace()) {
        LoadList();
        m_list->SetCurItem(k);
    }
    m_angle->SetVal(m_rows[k].edited);
    m_current = static_cast<long>(k);
    HilightFace(m_current);
}

short kvoSolDraftEditPage::Manage() {
    if (!kvoSolidEditPage::Manage()) return 0;
    // Makes the call of SelChange below see row 0 as a new choice; with a stale 0 it would return
    // early and leave the angle field unfilled.
    m_current = -1;
    if (LoadFaces()) {
        LoadList();
        m_list->SetCurItem(0u);
        SelChange();
    } else {
        m_list->Reset();
    }
    return 1;
}

short kvoSolDraftEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kDraftList && (event.m_reason == 513 || event.m_reason == 3584)) {
        if (event.m_reason == 513)
            m_angle->SetFocus(true);
        else
            SelChange();
        event.SetHandled();
        return 1;
    }
    return kvoSolidEditPage::DispatchEvent(id, event);
}

void kvoSolDraftEditPage::ApplyChanges() {
    // Takes in an angle that was typed without choosing another face afterwards.
    ProcessFace();
    SolidClass* draft = Draft();
    if (!draft) return;
    // Recorded and regenerated on every Apply, changed or not.
    draft->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    for (const FaceRow& r : m_rows)
        if (MATHU_AngleChanged(r.edited, r.loaded))
            SOLIDU_SetTaperFace(draft, r.faceId, -1, r.edited);
    LINK_SetRegenDue(1, draft);
}

// ----- Pipes

namespace {

constexpr unsigned kPipeOuter = 1950, kPipeInner = 1951, kPipeWall = 1952;

} // namespace

kvoSolPipeEditPage::kvoSolPipeEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolidEditPage(owner, 45, EDIT_GEOMETRY_NAME, 0) {
    struct Row {
        unsigned label;
        kvoRect labelRect;
        unsigned id;
        kvoRect fieldRect;
    };
    const Row rows[3] = {
        {2473, kvoRect(2, 4, 62, 17), kPipeOuter, kvoRect(67, 1, 195, 24)},
        {2474, kvoRect(2, 37, 62, 50), kPipeInner, kvoRect(67, 34, 195, 57)},
        {2475, kvoRect(2, 62, 62, 75), kPipeWall, kvoRect(67, 59, 195, 81)},
    };
    for (int i = 0; i < 3; ++i) {
        AddHidden(new kvoTextControl(m_owner, static_cast<unsigned>(-1), 4,
                                     ENTEDIT_Text(rows[i].label).c_str(), rows[i].labelRect));
        m_fields[i] = new kvoFloatControl(m_owner, rows[i].id, 0, 0.0, rows[i].fieldRect);
        AddHidden(m_fields[i]);
    }
}

short kvoSolPipeEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_SOLID || e->m_flags.subtype != kSolidPipe) return Refuse();
    const SolidStruct& d = static_cast<SolidClass*>(e)->data;
    m_fields[0]->MergeVal(UNIT_ConvertTo(2 * d.D1, -1));
    m_fields[1]->MergeVal(UNIT_ConvertTo(2 * d.D2, -1));
    // The wall is not stored but derived from the two radii. An outer radius of 10 and an inner
    // one of 8 appear as 20, 16 and 2.
    m_fields[2]->MergeVal(UNIT_ConvertTo(d.D1 - d.D2, -1));
    Hold(e);
    return 1;
}

short kvoSolPipeEditPage::DispatchEvent(unsigned, kvoEvent&) {
    return 0;
}

// Keeps the inner diameter and the wall in step while either is typed; editing the outer diameter
// moves neither. With an outer diameter of 20, an inner one of 14 sets the wall to 3, and a wall
// of 2.5 sets the inner diameter to 15.
void kvoSolPipeEditPage::SyncEdits(unsigned fieldId) {
    // A call that arrives while a field is being filled in here returns at once, so the two fields
    // cannot keep updating each other.
    if (m_syncing) return;
    m_syncing = 1;
    double outer = 0, inner = 0, wall = 0;
    m_fields[0]->ValChanged(outer);
    if (fieldId == kPipeInner && m_fields[1]->ValChanged(inner)) {
        // The wall is left as it is until the inner diameter describes a real section: not
        // negative, and smaller than the outer one by at least 1e-8.
        if (outer > inner && inner >= 0 && std::fabs(outer - inner) >= 1e-8)
            m_fields[2]->SetText((outer - inner) / 2, static_cast<unsigned char>(255),
                                 static_cast<unsigned char>(255));
    } else if (fieldId == kPipeWall && m_fields[2]->ValChanged(wall)) {
        const double d = outer - 2 * wall;
        // A wall of half the outer diameter gives 0, a pipe without a bore; a thicker wall leaves
        // the inner field unchanged.
        if (d >= 0)
            m_fields[1]->SetText(d, static_cast<unsigned char>(255),
                                 static_cast<unsigned char>(255));
    }
    m_syncing = 0;
}

void kvoSolPipeEditPage::ApplyChanges() {
    double typed[3] = {};
    bool changed[3] = {};
    for (int i = 0; i < 3; ++i)
        changed[i] = m_fields[i]->ValChanged(typed[i]) != 0;
    if (!changed[0] && !changed[1] && !changed[2]) return;
    // Diameters are halved to the radii D1 and D2 hold; the wall is used in full. Each is valid
    // only with its changed flag.
    const double ro = UNIT_ConvertFrom(0.5 * typed[0], -1);
    const double ri = UNIT_ConvertFrom(0.5 * typed[1], -1);
    const double t = UNIT_ConvertFrom(typed[2], -1);
    // A section that cannot be is refused as a whole, before any pipe is touched.
    if (changed[0] && (std::fabs(ro) < 1e-8 || ro < 0)) return;
    if (changed[1] && ri < 0) return;
    if (changed[0] && changed[1] && ri > ro) return;
    if (changed[2] && (std::fabs(t) < 1e-8 || t < 0)) return;
    for (EntData* e : m_entities) {
        auto* s = static_cast<SolidClass*>(e);
        SolidStruct& d = s->data;
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        bool outerSet = false;
        // The outer radius is stored first, because both the inner radius and the wall are then
        // measured against the new one.
        if (changed[0] && MATHU_ValChanged(ro, d.D1)) {
            d.D1 = ro;
            outerSet = true;
        }
        // An inner diameter that differs from this pipe's own takes precedence over the wall, so a
        // wall that SyncEdits filled in from it is not applied a second time.
        if (changed[1] && MATHU_ValChanged(ri, d.D2)) {
            // An inner diameter this pipe cannot take leaves its wall alone too.
            if (d.D1 > ri && std::fabs(d.D1 - ri) >= 1e-8) {
                d.D2 = ri;
                LINK_SetRegenDue(1, s);
                continue;
            }
        } else if (changed[2] && MATHU_ValChanged(t, d.D1 - d.D2)) {
            // Each pipe keeps its outer radius and moves the inner one: a wall of 2 gives 8 for a
            // radius of 10 and 4 for a radius of 6. A wall as thick as the radius or thicker gives
            // 0 and not a negative radius.
            d.D2 = t >= d.D1 ? 0 : d.D1 - t;
            LINK_SetRegenDue(1, s);
            continue;
        }
        // Reached when neither inner radius nor wall was written. The inner radius then stays, so
        // the wall changes along with the outer radius.
        if (outerSet) LINK_SetRegenDue(1, s);
    }
}

// ----- Slabs

namespace {

// The ids from kSlabGroup to kSlabList must stay consecutive, as Activate walks through them to
// hide the point controls.
constexpr unsigned kSlabHeight = 1000, kSlabDraft = 1001, kSlabGroup = 1002, kSlabList = 1009;
constexpr double kMixedAngle = 9999.99;

// Within 0.0001 degree of 90 plus a whole number of half turns: no slab leans that far.
bool RightAngle(double a) {
    // Folding makes 90, -90 and 270 all come out as 90. An angle of 89.99995 is refused, 89.9 is
    // not.
    const double folded = std::fmod(std::fabs(a), 180.0);
    return std::fabs(folded - 90) < 0.0001;
}

} // namespace

kvoSolSlabEditPage::kvoSolSlabEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolidEditPage(owner, 26, EDIT_GEOMETRY_NAME, 0), m_points(new EntEditPointList) {
    m_height.kind = SolidEditField::kLength;
    m_draft.kind = SolidEditField::kAngle;
    m_height.field = AddLabelledEdit(1139, kSlabHeight, 6, 1, 62, 68, 194);
    m_draft.field = AddLabelledEdit(1030, kSlabDraft, 31, 1, 62, 68, 194);
    EntEditPointListLayout layout;
    layout.groupCaption = 2447;
    layout.group = kvoRect(0, 56, 194, 217);
    layout.fieldTops[0] = 72;
    layout.fieldTops[1] = 96;
    layout.fieldTops[2] = 119;
    layout.fieldHeight = 23;
    layout.labelLeft = 26;
    layout.fieldLeft = 44;
    layout.list = kvoRect(2, 144, 190, 213);
    // The list gets the page, its owner and the ids 1002, 1003, 1006 and 1009, the span that
    // kSlabGroup to kSlabList covers.
    m_points->Build(this, m_owner, kSlabGroup, 1003, 1006, kSlabList, layout);
}

kvoSolSlabEditPage::~kvoSolSlabEditPage() {
    // The page owns the point list object it created in the constructor.
    delete m_points;
}

short kvoSolSlabEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_SOLID || e->m_flags.subtype != kSolidSlab) return Refuse();
    const auto* s = static_cast<SolidClass*>(e);
    // Has to be read before Hold, as on the primitive pages. Height and draft merge over any
    // number of slabs; the points are offered only for a single one.
    const bool first = m_entities.empty();
    m_height.Merge(first, s->data.D1);
    m_draft.Merge(first, s->data.D2);
    Hold(e);
    return 1;
}

short kvoSolSlabEditPage::Reset() {
    kvoSolidEditPage::Reset();
    m_height.Reset();
    m_draft.Reset();
    m_points->Reset();
    return 1;
}

bool kvoSolSlabEditPage::LoadPoints() {
    m_points->rows.clear();
    if (m_entities.size() != 1) return false;
    EntData* slab = m_entities.front();
    // The last point closes the outline on the first.
    return slab->NumDefPts > 1 && m_points->Load(slab, slab->NumDefPts - 1);
}

short kvoSolSlabEditPage::Manage() {
    const short r = kvoSolidEditPage::Manage();
    if (!r) return r;
    m_height.Show();
    m_draft.Show();
    // No typed angle equals the blank field's value.
    if (m_draft.differs) m_draft.loaded = kMixedAngle;
    if (LoadPoints()) {
        m_points->LoadList();
        m_points->list->SetCurItem(0u);
        m_points->SelChange(true);
    } else if (m_points->list) {
        m_points->list->Reset();
    }
    return 1;
}

short kvoSolSlabEditPage::Activate(short show, short focus) {
    const short r = kvoSolidEditPage::Activate(show, focus);
    // Done after the base page has been shown, so that the point controls end up hidden when
    // several slabs are selected.
    if (show && m_entities.size() != 1)
        for (unsigned id = kSlabGroup; id <= kSlabList; ++id)
            if (kvoControl* c = m_owner->FindCtl(id)) c->Show(0);
    return r;
}

short kvoSolSlabEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id != kSlabList) return 0;
    if (event.m_reason == 3584) {
        m_points->SelChange(m_entities.size() == 1);
        event.SetHandled();
    }
    return 1;
}

bool kvoSolSlabEditPage::ApplyPts() {
    if (m_entities.size() != 1) return false;
    EntData* slab = m_entities.front();
    const long n = slab->NumDefPts;
    // The closing point goes with the first: an outline whose first point moved alone would
    // keep a corner where the first point was.
    const Pt3D first = n > 1 ? slab->GetPts(0) : Pt3D();
    // Decided before Apply moves anything; afterwards the first and last points would no longer
    // coincide. The tolerance is 1e-6, and an outline that is open keeps its last point where it
    // is.
    const bool closed = n > 1 && (slab->GetPts(n - 1) - first).length() < 1e-6;
    // The callback receives the index of a point, and for index 0 it copies the slab's first point
    // onto the closing one.
    return m_points->Apply(slab, [&](long i) {
        if (i == 0 && closed) slab->RefPts(n - 1) = slab->GetPts(0);
    });
}

void kvoSolSlabEditPage::ApplyChanges() {
    m_points->Release();
    double height = 0, angle = 0;
    // Edited and taken are kept apart: a refused entry raises its alert and is not written, but
    // still counts as an edit when deciding whether to go on.
    const bool heightEdited = m_height.Read(&height) != 0;
    bool heightTaken = heightEdited;
    if (heightEdited && std::fabs(height) < kSmallestSize) {
        ENTEDIT_SolidRefused();
        heightTaken = false;
    }
    const bool angleEdited = m_draft.Read(&angle) != 0;
    bool angleTaken = angleEdited;
    if (angleEdited && RightAngle(angle)) {
        ENTEDIT_SolidRefused(1038);
        angleTaken = false;
    }
    // With several slabs there is nothing to do unless height or angle was typed. A single slab
    // always goes on, because its points may have been edited.
    if (!heightEdited && !angleEdited && m_entities.size() != 1) return;
    for (EntData* e : m_entities) {
        auto* s = static_cast<SolidClass*>(e);
        // Recorded before the parameters and before ApplyPts, so that the slab's data is captured
        // ahead of both.
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (heightTaken) s->data.D1 = height;
        if (angleTaken) s->data.D2 = angle;
        if (m_entities.size() == 1) ApplyPts();
        LINK_SetRegenDue(1, s);
    }
}
