// The solid feature pages' fields and the primitive pages.

#include "modeling/dialogs/enteditsolid.h"

#include "modeling/base/strformat/strformat.h"
#include "modeling/base/units/units.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/core/undotypes.h"
#include "modeling/cad_entities/solids/shellsolid.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solidhist.h"
#include "modeling/cad_entities/solids/solidu_data.h"
#include "modeling/cad_entities/solids/solidu_primitive.h"
#include "modeling/dialogs/entedit.h"
#include "modeling/macfiles/sys_alert.h"
#include "modeling/math/mathu.h"
#include "modeling/ui/ctrlbtn.h"
#include "modeling/ui/ctrledit.h"
#include "modeling/ui/ctrllist.h"
#include "modeling/ui/ctrlslider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Moves the dimensions of solids between their stored data and the fields of the edit pages. On a
// primitive page AddEntity merges each solid into the fields, Manage shows the result, and
// ApplyChanges reads back what was typed, reloads each solid's own values and overwrites just the
// changed ones. The hole and shell pages take a single solid, and their lists decide which fields
// are live or which faces a thickness applies to. Fields work in display units and diameters, the
// solids in stored units and radii. Edits are recorded for undo before any data changes, and the
// solid is then marked for regeneration.
constexpr unsigned kStrRefused = 4652;
// Compared with the magnitude in stored units, after a diameter has been halved: a stored diameter
// of 0.00015 becomes the radius 0.000075 and is refused, while -5 passes.
constexpr double kSmallestSize = 0.0001;

// A polygon needs at least three sides, so this is the acceptance test handed to
// SolidEditCount::Read.
bool MoreThanTwo(long n) {
    return n > 2;
}

} // namespace

void ENTEDIT_SolidRefused(unsigned title) {
    SYS_AlertDialog(1, ENTEDIT_Text(kStrRefused).c_str(), ENTEDIT_Text(title).c_str());
}

// ----- Fields

void SolidEditField::Merge(bool first, double v) {
    // Solids store radii but the page shows diameters, so a radius of 2.5 is merged as 5. Read
    // halves it again.
    if (kind == kDiameter) v *= 2;
    if (first) {
        loaded = v;
        differs = 0;
        return;
    }
    // Later solids are compared with the first one's value, and once differs is set it stays set
    // until a new first merge or a reset. Angles have their own comparison.
    if (!differs && (kind == kAngle ? MATHU_AngleChanged(v, loaded) : MATHU_ValChanged(v, loaded)))
        differs = 1;
}

void SolidEditField::Show() {
    if (!field) return;
    if (differs) {
        field->SetText("");
        // A mixed selection shows an empty field, and 0 becomes the baseline that Read compares
        // the typed text with.
        loaded = 0;
        return;
    }
    if (kind == kAngle) {
        field->SetAngleText(loaded, 6);
        return;
    }
    // The baseline is converted in place so that Read compares typed text with a number in the
    // same units. Show therefore expects a freshly merged value, because a second call would
    // convert it again.
    if (kind == kLength || kind == kDiameter) loaded = UNIT_ConvertTo(loaded, -1);
    field->SetText(loaded, 0, 16);
}

short SolidEditField::Read(double* storage) {
    double typed = 0;
    // Returning 0 means nothing to apply, and storage is then left untouched. This covers both a
    // missing field and unchanged text.
    if (!field) return 0;
    if (!(kind == kAngle ? EditAngleChanged(field, loaded, &typed)
                         : EditValChanged(field, loaded, &typed)))
        return 0;
    // Undoes Show and Merge in reverse order: first back to stored units, then from diameter to
    // radius, so a typed diameter of 5 stored units yields 2.5.
    if (kind == kLength || kind == kDiameter) typed = UNIT_ConvertFrom(typed, -1);
    if (kind == kDiameter) typed /= 2;
    if (storage) *storage = typed;
    return 1;
}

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
        // No side count that passes MoreThanTwo equals -1, so whatever valid count is typed over a
        // mixed selection registers as a change.
        loaded = -1;
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", loaded);
    field->SetText(text);
}

short SolidEditCount::Read(short* typed, bool (*ok)(long)) {
    if (!field) return 0;
    char text[64] = {};
    field->GetText(text, sizeof text);
    // Only a whole number counts: a count is never an expression.
    const char* p = text;
    while (*p == ' ')
        ++p;
    // An empty or blank field means the user left the counts alone, not that they typed zero.
    if (!*p) return 0;
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    while (end && *end == ' ')
        ++end;
    // Anything but spaces after the digits rejects the text, so "12 " is read as 12 while "12.5"
    // and "6+2" are refused. The bounds keep the later cast to short exact, and strtol's saturated
    // result for a huge number falls outside them too.
    if (!end || *end || n < -32768 || n > 32767) return 0;
    // An unacceptable count is treated like an unchanged one: the caller gets 0 and no alert is
    // raised.
    if (n == loaded || (ok && !ok(n))) return 0;
    if (typed) *typed = static_cast<short>(n);
    return 1;
}

// ----- The primitive pages' skeleton

kvoSolPrimitiveEditPage::kvoSolPrimitiveEditPage(kvoEntEditDlgC* owner, unsigned pageId,
                                                 unsigned char firstSubtype,
                                                 std::vector<Row> const& rows,
                                                 std::vector<int> order)
    : kvoSolidEditPage(owner, pageId, ENTEDIT_GeometryCaption().c_str(), 0), m_first(firstSubtype),
      m_order(std::move(order)) {
    // Rows are built in page order, label before field. A row's place in this table is not its
    // value index, because centre and count rows go to their own members.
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
            // The X row alone switches centre handling on, so a page with a centre must include a
            // kCentreX row.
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
        // m_fields and m_checks grow together, so one index serves both. That index counts kValue
        // rows only and is also the one used by m_order and by the arrays of Load and Write. On
        // the sphere page the diameter is the fourth row but value 0.
        case kValue: {
            SolidEditField f;
            f.field = field;
            f.kind = r.kind;
            m_fields.push_back(f);
            m_checks.push_back(r.check);
            break;
        }
        }
    }
}

short kvoSolPrimitiveEditPage::AddEntity(EntData* e) {
    // Once the page has refused a solid, m_accept makes later ones return at once without being
    // loaded.
    if (!e || !m_accept) return m_accept;
    const unsigned char sub = e->m_flags.subtype;
    // A primitive owns three consecutive subtypes starting at m_first: the sphere page, with 100,
    // accepts 100 to 102.
    if (e->m_flags.type != ENT_SOLID || sub < m_first || sub > m_first + 2) return Refuse();
    auto* s = static_cast<SolidClass*>(e);
    // Must be read before Hold(e), since an empty list is what tells the fields to take this
    // solid's values as their baseline.
    const bool first = m_entities.empty();
    // Eight slots here and in ApplyChanges limit a page to eight kValue rows.
    double values[8] = {};
    Pt3D centre;
    short sides = 0;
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

short kvoSolPrimitiveEditPage::Manage() {
    if (!kvoSolidEditPage::Manage()) return 0;
    // Show runs after all solids have been merged, so it knows whether to print a common value or
    // leave the field blank.
    for (SolidEditField& f : m_fields)
        f.Show();
    if (m_hasCount) m_count.Show();
    if (m_hasCentre && !m_centre.Manage()) return 0;
    return 1;
}

void kvoSolPrimitiveEditPage::ApplyChanges() {
    // The centre is read first, then the values in the page's order, one alert per refusal.
    Pt3D typedCentre;
    // A flag of 1 means that coordinate was not edited. Keeping them per axis lets the user move
    // several solids to one X while each keeps its own Y and Z.
    short same[3] = {1, 1, 1};
    if (m_hasCentre) m_centre.ExtractPt(typedCentre, &same[0], &same[1], &same[2]);
    const bool centreChanged = !same[0] || !same[1] || !same[2];
    std::vector<double> typed(m_fields.size(), 0.0);
    bool changed[8] = {};
    bool sizeChanged = false;
    // An index missing from m_order would never be read, so each value row needs its entry there.
    // The order also decides which refusal alert comes up first.
    for (int i : m_order) {
        if (i < 0 || static_cast<size_t>(i) >= m_fields.size()) continue;
        double v = 0;
        if (!m_fields[i].Read(&v)) continue;
        // A refusal drops this value alone, and the other edits still go through. Rows marked
        // kNone skip the test, which is how a top diameter of zero is accepted.
        if (m_checks[i] == kSize && std::fabs(v) < kSmallestSize) {
            ENTEDIT_SolidRefused();
            continue;
        }
        typed[i] = v;
        changed[i] = true;
        sizeChanged = true;
    }
    short sides = 0;
    // The side count is checked by its predicate here, not through m_checks, which holds entries
    // for value rows only.
    const bool countChanged = m_hasCount && m_count.Read(&sides, &MoreThanTwo);
    // Leaves before any Undo call, so pressing Apply without an edit records nothing and
    // regenerates nothing.
    if (!sizeChanged && !centreChanged && !countChanged) return;
    for (EntData* e : m_entities) {
        auto* s = static_cast<SolidClass*>(e);
        // Has to precede every write, since it records the data as it stands now.
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        double values[8] = {};
        Pt3D centre;
        short own = 0;
        // Starting from the solid's own values keeps unedited ones distinct in a multiple
        // selection: typing 9 as the first size of blocks 1 x 2 x 3 and 4 x 5 x 6 gives 9 x 2 x 3
        // and 9 x 5 x 6.
        Load(s, values, &centre, &own);
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (changed[i]) values[i] = typed[i];
        if (!same[0]) centre.x = typedCentre.x;
        if (!same[1]) centre.y = typedCentre.y;
        if (!same[2]) centre.z = typedCentre.z;
        if (sizeChanged || centreChanged) Write(s, values, changed, centre, sizeChanged);
        // The count is stored directly because Write is skipped when nothing but the count has
        // changed.
        if (countChanged) s->data.S1 = sides;
        LINK_SetRegenDue(1, s);
    }
}

// ----- The pages

namespace {

using Page = kvoSolPrimitiveEditPage;
using F = SolidEditField;

} // namespace

// The base call takes the page id, the first accepted subtype, the rows and the reading order. A
// row lists field id, label text, label left, top and bottom, field top and bottom, what it shows,
// its kind and its check.
kvoSolSphereEditPage::kvoSolSphereEditPage(kvoEntEditDlgC* owner, unsigned)
    : kvoSolPrimitiveEditPage(
          owner, 25, 100,
          {
              {950, 2365, 8, 9, 22, 6, 29, Page::kCentreX, F::kLength, Page::kNone},
              {951, 135, 8, 34, 46, 30, 53, Page::kCentreY, F::kLength, Page::kNone},
              {952, 136, 8, 56, 69, 53, 76, Page::kCentreZ, F::kLength, Page::kNone},
              {953, 378, 2, 93, 106, 90, 113, Page::kValue, F::kDiameter, Page::kSize},
          },
          {0}) {}

void kvoSolSphereEditPage::Load(SolidClass* s, double* v, Pt3D* centre, short*) {
    // v[0] is a radius. The kDiameter row doubles it for display and Read halves it before Write
    // sees it.
    SOLIDU_GetSphereData(s, &v[0], centre);
}

void kvoSolSphereEditPage::Write(SolidClass* s, const double* v, const bool*, Pt3D centre, bool) {
    SOLIDU_EditSphere(s, centre, v[0]);
}

// There is no centre row, so ApplyChanges never reports a centre change here and Load and Write
// ignore that argument.
kvoSolBlockEditPage::kvoSolBlockEditPage(kvoEntEditDlgC* owner, unsigned)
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

// The reading order {1, 2, 0} takes the radius first, then the ratio, then the height, though the
// height is the top row.
kvoSolCylinderEditPage::kvoSolCylinderEditPage(kvoEntEditDlgC* owner, unsigned)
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
    // The array follows parameters 4, 1, 2 and 3, so a radius typed as 2 is written as both radii.
    SOLIDU_EditCylinder(s, values);
}

// The top diameter carries no size check, so zero can be entered for a cone that ends in a point.
kvoSolConeEditPage::kvoSolConeEditPage(kvoEntEditDlgC* owner, unsigned)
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
    // Reorders from the page's height, top, ratio, base to height, base, ratio, top. A typed
    // height of -3 passes the size check, which looks at the magnitude, and is written as 3.
    double values[4] = {pick(0), pick(3), pick(2), pick(1)};
    SOLIDU_EditCone(s, values);
}

kvoSolTorusEditPage::kvoSolTorusEditPage(kvoEntEditDlgC* owner, unsigned)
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

// Values 0 and 1 are the torus's two radii, and both rows double them for display.
void kvoSolTorusEditPage::Load(SolidClass* s, double* v, Pt3D* centre, short*) {
    SOLIDU_GetTorusData(s, centre, v);
}

void kvoSolTorusEditPage::Write(SolidClass* s, const double* v, const bool*, Pt3D centre, bool) {
    SOLIDU_EditTorus(s, centre, v[0], v[1]);
}

// The count row adds nothing to the value indexes, so the four dimensions keep indexes 0 to 3 as
// used by Load and Write.
kvoSolPyramidEditPage::kvoSolPyramidEditPage(kvoEntEditDlgC* owner, unsigned)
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
    // A new side count does not pass through here, because ApplyChanges puts it in S1 itself.
    if (!sizeChanged) return;
    // Swaps the page's top and base radius so the array runs in the order of parameters 1 to 4:
    // height, base radius, ratio, top radius.
    double values[4] = {v[0], v[3], v[2], v[1]};
    SOLIDU_EditPyramid(s, values);
}

// As on the cylinder page, radius and ratio are read before the height, so their refusals are
// reported first.
kvoSolPrismEditPage::kvoSolPrismEditPage(kvoEntEditDlgC* owner, unsigned)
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
    // Page order and parameter order agree here, so the values need no rearranging as they do for
    // the pyramid.
    double values[3] = {v[0], v[1], v[2]};
    SOLIDU_EditPrism(s, values);
}

// The centre rows come first in the table, yet the three diameters are still values 0 to 2. First
// subtype 163 begins right after the cone's range of 160 to 162.
kvoSolEllipsoidEditPage::kvoSolEllipsoidEditPage(kvoEntEditDlgC* owner, unsigned)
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
    SOLIDU_GetEllipsoidData(s, &v[0], &v[1], &v[2], centre);
}

void kvoSolEllipsoidEditPage::Write(SolidClass* s, const double* v, const bool*, Pt3D centre,
                                    bool) {
    SOLIDU_EditEllipsoid(*s, v[0], v[1], v[2], centre);
}

// ----- Holes

namespace {

constexpr unsigned kHoleType = 1500, kThruType = 1501, kDepthLabel = 1502, kDepth = 1503,
                   kDiameter = 1504, kDraft = 1505, kBoreGroup = 1506, kBoreDiameterLabel = 1507,
                   kBoreDiameter = 1508, kBoreValueLabel = 1509, kBoreValue = 1510;
// These are the solid subtypes themselves. They double as the type list's item data, so
// ApplyChanges can store the chosen item as the subtype without a mapping, and AddEntity relies on
// them being consecutive.
constexpr short kSimple = 212, kCounterbore = 213, kCountersink = 214;

double Shown(double inches) {
    return UNIT_ConvertTo(inches, -1);
}

// A value the user has not typed but Apply writes: an edit over a field value of 0.
void Propose(kvoFloatControl* f, double v) {
    f->SetVal(0.0);
    f->SetText(v, static_cast<unsigned char>(255), static_cast<unsigned char>(255));
}

} // namespace

kvoSolHoleEditPage::kvoSolHoleEditPage(kvoEntEditDlgC* owner, unsigned)
    : kvoSolidEditPage(owner, 36, ENTEDIT_GeometryCaption().c_str(), 0) {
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
    // The list order differs from the numeric order of the subtypes, so selections go by item data
    // and not by position.
    for (auto [text, sub] :
         {std::pair{1229u, kSimple}, {1231u, kCountersink}, {1230u, kCounterbore}})
        m_type->AddItem(ENTEDIT_Text(text).c_str(), static_cast<unsigned>(sub));
    label(static_cast<unsigned>(-1), 2463, kvoRect(1, 34, 62, 47));
    m_thru = new kvoDropDownControl(m_owner, kThruType, 0x4, kvoRect(68, 30, 194, 130));
    AddHidden(m_thru);
    // The item data 0 to 3 is what ends up in S4. Only item 0 uses the depth field.
    for (unsigned t = 0; t < 4; ++t)
        m_thru->AddItem(ENTEDIT_Text(2309 + t).c_str(), t);
    AddHidden(new kvoGroupControl(m_owner, static_cast<unsigned>(-1), 0, ENTEDIT_Text(1312).c_str(),
                                  kvoRect(1, 56, 199, 140)));
    m_depthLabel = label(kDepthLabel, 1218, kvoRect(4, 72, 62, 85));
    m_depth = number(kDepth, 68);
    label(static_cast<unsigned>(-1), 378, kvoRect(4, 96, 62, 109));
    m_diameter = number(kDiameter, 92);
    label(static_cast<unsigned>(-1), 1030, kvoRect(4, 120, 62, 133));
    m_draft = number(kDraft, 116);
    m_draft->DisplayAsAngle(1);
    // The group has no caption yet, because HoleTypeChange fills it in once a counterbore or
    // countersink is chosen.
    m_boreGroup = new kvoGroupControl(m_owner, kBoreGroup, 0, "", kvoRect(1, 146, 199, 206));
    AddHidden(m_boreGroup);
    m_boreDiameterLabel = label(kBoreDiameterLabel, 378, kvoRect(4, 160, 62, 173));
    m_boreDiameter = number(kBoreDiameter, 156);
    m_boreValueLabel = label(kBoreValueLabel, 1218, kvoRect(4, 184, 62, 197));
    m_boreValue = number(kBoreValue, 180);
}

long kvoSolHoleEditPage::Chosen(kvoDropDownControl* list) {
    unsigned value = 0, index = 0;
    // -1 stands for a missing list or no current item. Real item data starts at 0, so callers test
    // for a negative value.
    if (!list || !list->GetCurItemUserData(value, index)) return -1;
    return static_cast<long>(value);
}

short kvoSolHoleEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    const unsigned char sub = e->m_flags.subtype;
    // The page edits one hole at a time: a second solid is refused even if it is a hole as well.
    if (e->m_flags.type != ENT_SOLID || sub < kSimple || sub > kCountersink || !m_entities.empty())
        return Refuse();
    auto* s = static_cast<SolidClass*>(e);
    m_holeType = sub;
    // Kept to reselect the list item later, and so that ApplyChanges can tell whether the through
    // kind was changed.
    m_thruType = s->data.S4;
    // A stored radius of 0.25 is shown as the diameter 0.5 in the same units. The draft below is
    // an angle and gets no unit conversion, and the bore fields wait for HoleTypeChange.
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
    if (show) {
        // Showing the page sets both lists back to the kinds read in AddEntity. The two handlers
        // then run after the base call, so their enabling and disabling of fields has the last
        // word.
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

void kvoSolHoleEditPage::HoleTypeChange() {
    if (m_entities.size() != 1) return;
    const long chosen = Chosen(m_type);
    // With nothing chosen the fields stay as they are.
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
        // display mode is switched before a value goes in.
        m_boreValue->DisplayAsAngle(bore ? 0 : 1);
        // The hole already is of the chosen kind, so its stored numbers are loaded as the baseline
        // and count as unedited.
        if (s->m_flags.subtype == chosen) {
            m_boreDiameter->SetVal(boreDiameter);
            m_boreValue->SetVal(bore ? Shown(s->data.D5) : s->data.D5);
        } else {
            // A simple hole has no bore diameter worth keeping, so one tenth more than the hole is
            // proposed: a diameter of 1 suggests 1.1. Switching between the two bore kinds keeps
            // the stored diameter.
            if (s->m_flags.subtype == kSimple)
                Propose(m_boreDiameter, 1.1 * Shown(2 * s->data.D1));
            else
                m_boreDiameter->SetVal(boreDiameter);
            // D5 means a depth in one kind and an angle in the other, so the old number cannot
            // carry over. A hole 2 deep gets a proposed counterbore depth of 0.4, a countersink
            // gets 45 degrees.
            Propose(m_boreValue, bore ? 0.2 * Shown(s->data.D2) : 45.0);
        }
        return;
    }
    for (kvoControl* c :
         {static_cast<kvoControl*>(m_boreGroup), static_cast<kvoControl*>(m_boreDiameterLabel),
          static_cast<kvoControl*>(m_boreValueLabel)})
        c->Enable(0);
    for (kvoFloatControl* f : {m_boreDiameter, m_boreValue}) {
        f->SetVal(0.0);
        // The qualified name picks the plain text setter of kvoUserObj instead of the float
        // control's numeric SetText that Propose uses.
        f->kvoUserObj::SetText("");
        f->Enable(0);
    }
}

void kvoSolHoleEditPage::ThruTypeChange() {
    if (m_entities.size() != 1) return;
    const long chosen = Chosen(m_thru);
    if (chosen < 0) return;
    const SolidClass* s = static_cast<SolidClass*>(m_entities.front());
    const short on = chosen == 0;
    m_depthLabel->Enable(on);
    m_depth->Enable(on);
    // The stored depth is put back at each change of kind, which discards a depth typed but not
    // yet applied. For the other through kinds it is then blanked.
    m_depth->SetVal(Shown(s->data.D2));
    if (!on) m_depth->kvoUserObj::SetText("");
}

short kvoSolHoleEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    // Both lists steer other fields, so their change events are consumed here, and everything else
    // goes on to the base page.
    if ((id == kHoleType || id == kThruType) && event.m_reason == 3584) {
        if (id == kHoleType)
            HoleTypeChange();
        else
            ThruTypeChange();
        event.SetHandled();
        return 1;
    }
    return kvoSolidEditPage::DispatchEvent(id, event);
}

void kvoSolHoleEditPage::ApplyChanges() {
    if (m_entities.size() != 1) return;
    const long type = Chosen(m_type), thru = Chosen(m_thru);
    // Both choices are needed before anything is touched, so this check stands ahead of Undo.
    if (type < 0 || thru < 0) return;
    auto* s = static_cast<SolidClass*>(m_entities.front());
    s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    s->m_flags.SetSubType(static_cast<unsigned char>(type));
    double v = 0;
    if (m_diameter->ValChanged(v)) s->data.D1 = UNIT_ConvertFrom(v, -1) / 2;
    // The depth is read for through kind 0 only. In the other kinds the field was blanked, and
    // that blank must not be taken as an edit.
    if (thru == 0 && m_depth->ValChanged(v)) s->data.D2 = UNIT_ConvertFrom(v, -1);
    if (m_draft->ValChanged(v)) s->data.D3 = v;
    // Values put in by Propose count as changed here, so a simple hole turned into a counterbore
    // receives its suggested bore without the user typing it.
    if (type != kSimple && m_boreDiameter->ValChanged(v)) s->data.D4 = UNIT_ConvertFrom(v, -1) / 2;
    if (type == kCounterbore && m_boreValue->ValChanged(v)) s->data.D5 = UNIT_ConvertFrom(v, -1);
    // The countersink angle is stored as shown, whereas the counterbore depth above goes through
    // the unit conversion.
    if (type == kCountersink && m_boreValue->ValChanged(v)) s->data.D5 = v;
    if (thru != m_thruType) s->data.S4 = static_cast<short>(thru);
    LINK_SetRegenDue(1, s);
}

// ----- Shells

namespace {

constexpr unsigned kShellGroup = 1350, kShellLabel = 1351, kShellThickness = 1352,
                   kShellSelect = 1353, kShellList = 1354;

} // namespace

kvoSolShellEditPage::kvoSolShellEditPage(kvoEntEditDlgC* owner, unsigned)
    : kvoSolidEditPage(owner, 33, ENTEDIT_GeometryCaption().c_str(), 0) {
    m_group = new kvoGroupControl(m_owner, kShellGroup, 0, ENTEDIT_Text(2452).c_str(),
                                  kvoRect(1, 2, 199, 236));
    AddHidden(m_group);
    m_label = new kvoTextControl(m_owner, kShellLabel, 4, ENTEDIT_Text(2453).c_str(),
                                 kvoRect(4, 22, 62, 35));
    AddHidden(m_label);
    m_thickness = new kvoFloatControl(m_owner, kShellThickness, 0, 0.0, kvoRect(68, 18, 194, 41));
    AddHidden(m_thickness);
    m_select = new kvoPushBtnControl(m_owner, kShellSelect, 0, "", kvoRect(68, 46, 194, 69));
    AddHidden(m_select);
    m_list = new kvoListControl(m_owner, kShellList, 0, kvoRect(6, 76, 194, 230), 1);
    AddHidden(m_list);
    // Gives the select button, created without text, its first caption.
    SetSelAllCnt(0);
}

SolidClass* kvoSolShellEditPage::Shell() const {
    // Null unless exactly one solid is held, which the other methods use as their test for having
    // something to edit.
    return m_entities.size() == 1 ? static_cast<SolidClass*>(m_entities.front()) : nullptr;
}

bool kvoSolShellEditPage::RowBefore(const FaceRow& a, const FaceRow& b) {
    // Faces with a thickness of their own come before those using the shell's, then ids ascend:
    // with 9 set individually, faces 3, 7 and 9 are listed as 9, 3, 7.
    if (a.isDefault != b.isDefault) return a.isDefault < b.isDefault;
    return a.faceId < b.faceId;
}

short kvoSolShellEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_SOLID || e->m_flags.subtype != 230 || !m_entities.empty())
        return Refuse();
    Hold(e);
    return 1;
}

short kvoSolShellEditPage::Reset() {
    kvoSolidEditPage::Reset();
    m_rows.clear();
    return 1;
}

bool kvoSolShellEditPage::LoadFaces() {
    m_rows.clear();
    auto* shell = static_cast<ShellSolidClass*>(Shell());
    if (!shell) return false;
    EntData* parent = nullptr;
    // The list of faces comes from the solid the shell was made from, reached through the shell
    // link. Without that parent or its ids the method returns false with m_rows already emptied.
    if (!LINK_GetPLink(shell->m_links, LINK_SOLID_SHELL, 1, &parent) || !parent ||
        parent->m_flags.type != ENT_SOLID)
        return false;
    const kvoList* faces = static_cast<SolidClass*>(parent)->data.FaceIds;
    if (!faces) return false;
    // The selected flag is dropped just for this redraw and set again afterwards, so the solid is
    // drawn unselected while still counting as selected.
    if (SolidClass* last = SOLIDU_GetLastHistory(shell, 0, 1, 0)) {
        last->m_flags.selected = 0;
        last->DrawAllWindows(5);
        last->m_flags.selected = 1;
    }
    for (long i = 0; i < faces->Qty(); ++i) {
        FaceRow r;
        r.faceId = *static_cast<const int32_t*>(faces->Data(i));
        double t = 0;
        short flag = 0;
        // A face without its own entry takes the shell's thickness D1 and is marked as default,
        // which affects only the sorting.
        if (shell->GetFaceProperties(r.faceId, &t, &flag)) {
            r.flag = flag;
        } else {
            t = shell->data.D1;
            r.isDefault = 1;
        }
        // loaded remains the baseline while edited follows the user. ApplyChanges writes the faces
        // where the two differ.
        r.loaded = r.edited = UNIT_ConvertTo(t, -1);
        m_rows.push_back(r);
    }
    // Sorting happens before the list is filled, because list row i and m_rows[i] are matched by
    // index from then on.
    std::sort(m_rows.begin(), m_rows.end(), &RowBefore);
    return !m_rows.empty();
}

void kvoSolShellEditPage::LoadList() {
    unsigned top = 0;
    // The scroll position is saved and restored around the rebuild, so the list does not jump when
    // a thickness changes.
    m_list->GetTopItem(&top);
    m_list->Reset();
    if (!Shell()) return;
    const std::string face = ENTEDIT_Text(2270);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const FaceRow& r = m_rows[i];
        char number[80] = {};
        std::string value;
        // A thickness of practically zero marks an open face, shown with a word in place of a
        // number.
        if (std::fabs(r.edited) < 1e-8)
            value = ENTEDIT_Text(2486);
        else
            value = STR_Format(r.edited, number, 64, 0, 0);
        char line[200];
        std::snprintf(line, sizeof line, "%s_%04ld  %s", face.c_str(), static_cast<long>(r.faceId),
                      value.c_str());
        m_list->AddItem(line, static_cast<unsigned>(i));
        // The refilled list takes its selection from the rows, which are the lasting record of it.
        if (r.selected) m_list->SelectItem(static_cast<unsigned>(i), 1);
    }
    m_list->SetTopItem(top);
}

bool kvoSolShellEditPage::ProcessFaces() {
    double v = 0;
    // An untouched thickness field must not overwrite the rows, particularly when several with
    // different values are selected.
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
    // An empty selection is passed as a count of 0 with a null pointer, since an empty vector has
    // no element to point to.
    last->SetSelectPIds(static_cast<long>(ids.size()), ids.empty() ? nullptr : ids.data(), 6);
    last->DrawAllWindows(5);
}

void kvoSolShellEditPage::SelChange() {
    // Runs before the new selection is read. On a list click the rows still hold the previous one,
    // so 0.25 typed for faces 1 and 2 goes to them and not to the face just clicked.
    const bool changed = ProcessFaces();
    long selected = 0, first = -1;
    // Clears the merged state, so the loop below merges the values of the current selection alone.
    m_thickness->CtrlPgReset();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        short on = 0;
        m_list->ItemIsSelected(static_cast<unsigned>(i), &on);
        m_rows[i].selected = on ? 1 : 0;
        if (!on) continue;
        if (selected++ == 0) first = static_cast<long>(i);
        m_thickness->MergeVal(m_rows[i].edited);
    }
    HilightFaces();
    // The list is rebuilt only when a thickness changed, and after the selected flags were
    // updated, because LoadList reselects from them.
    if (changed) LoadList();
    char caption[128];
    const long n = static_cast<long>(m_rows.size());
    // A single face is captioned with its place in the sorted list, such as 3 / 12, and not with
    // its face id.
    if (selected == 1) {
        std::snprintf(caption, sizeof caption, "%s %ld / %ld", ENTEDIT_Text(2270).c_str(),
                      first + 1, n);
    } else if (selected == 0) {
        m_thickness->kvoUserObj::SetText("");
        std::snprintf(caption, sizeof caption, "%s", ENTEDIT_Text(2178).c_str());
    } else {
        std::snprintf(caption, sizeof caption, "%ld of %ld Selected", selected, n);
    }
    m_owner->SetControlText(kShellGroup, caption);
    m_label->Enable(selected > 0);
    m_thickness->Enable(selected > 0);
}

void kvoSolShellEditPage::SetSelAllCnt(short n) {
    // -1 steps through the states 0, 1, 2 and back to 0, and any other argument sets the state
    // directly. The caption follows the state and so announces what the next press selects.
    m_selAll = static_cast<short>((n == -1 ? m_selAll + 1 : n) % 3);
    m_select->SetText(ENTEDIT_Text(2495 + static_cast<unsigned>(m_selAll)).c_str());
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
        for (FaceRow& r : m_rows) {
            const bool open = std::fabs(r.edited) < 1e-8;
            // State 1 selects every face, state 0 the walled ones and state 2 the open ones.
            r.selected = m_selAll == 1 ? 1 : (m_selAll == 0 ? !open : open);
        }
        // The list must be refilled first, because SelChange reads the selection back from the
        // control.
        LoadList();
        SelChange();
        m_owner->ActivateInputSet(kShellThickness);
        // Advanced only after the current state has been used, so repeated presses go from walled
        // faces to all faces to open ones.
        SetSelAllCnt(-1);
        event.SetHandled();
        return 1;
    }
    if (id == kShellList && (event.m_reason == 513 || event.m_reason == 3584)) {
        if (event.m_reason == 513)
            m_owner->ActivateInputSet(kShellThickness);
        else
            SelChange();
        // Working in the list by hand restarts the button's cycle at the walled faces.
        SetSelAllCnt(0);
        event.SetHandled();
        return 1;
    }
    return kvoSolidEditPage::DispatchEvent(id, event);
}

void kvoSolShellEditPage::ApplyChanges() {
    auto* shell = static_cast<ShellSolidClass*>(Shell());
    if (!shell) return;
    // Picks up a thickness that was typed without a selection change afterwards, which the rows
    // would otherwise not yet contain.
    ProcessFaces();
    if (std::none_of(m_rows.begin(), m_rows.end(),
                     [](const FaceRow& r) { return MATHU_ValChanged(r.edited, r.loaded); }))
        return;
    shell->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    // Only edited faces get an entry of their own, so the rest keep following the shell's
    // thickness. The flag read in LoadFaces is passed back along with the new value.
    for (const FaceRow& r : m_rows)
        if (MATHU_ValChanged(r.edited, r.loaded))
            shell->SetFaceProperties(r.faceId, UNIT_ConvertFrom(r.edited, -1), r.flag);
    // One wall thickness left on every walled face becomes the shell's own.
    double common = -1;
    bool same = true;
    for (const FaceRow& r : m_rows) {
        // Open faces have no wall and do not count: 0.1, 0.1 and an open face make D1 0.1, while
        // 0.1 and 0.2 leave it alone. If all faces are open, common stays -1 and D1 is kept.
        if (std::fabs(r.edited) < 1e-8) continue;
        if (common < 0)
            common = r.edited;
        else if (MATHU_ValChanged(common, r.edited))
            same = false;
    }
    if (same && common > 0) shell->data.D1 = UNIT_ConvertFrom(common, -1);
    LINK_SetRegenDue(1, shell);
}
