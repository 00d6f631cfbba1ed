// The dimension, balloon, centre-mark, section-label and tolerance-frame pages of the Edit
// Object palette.

#include "interaction/dialogs/enteditdim.h"

#include "foundation/base/strutil.h"
#include "foundation/geometry/mathu.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/gdtdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/annotations/dcmsolve.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/text.h"
#include "model/annotations/varrelations.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimballoon.h"
#include "model/dimensions/ndimcentre.h"
#include "model/dimensions/ndimsection.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "model/solids/solid.h"
#include "platform/system/sys_toolkit.h"

#include <cstring>

namespace {

// Labels that no later code addresses share this id. The balloon page gives its width and
// lower-text labels ids of their own because _ShowHideControls enables and shows them by id.
constexpr unsigned kNone = static_cast<unsigned>(-1);
// The value a three-state pair holds while its box shows the mixed state: no click gives it.
constexpr short kMixedMarker = 99;
// Lies outside the values the units list can yield (-1 and the listed units), so after a mixed
// load whatever the user picks differs from it and EntEditUnits::Read takes it as a change.
constexpr short kUnitsMixed = -1000;
constexpr unsigned kStrDrawingUnit = 2408;

// An unchecked cast: the entity must already have passed its page's type test. The AddEntity
// methods run that test before they call this, and the ApplyChanges loops walk m_entities, which
// holds what AddEntity let through.
DimenClass* Dim(EntData* e) {
    return static_cast<DimenClass*>(e);
}

kvoTextControl* Label(kvoEntEditOwner* owner, unsigned id, unsigned caption, kvoRect r,
                      unsigned flags = 4) {
    return new kvoTextControl(owner, id, flags, ENTEDIT_Text(caption).c_str(), r);
}

// Shows one pair: the mixed state with the marker, else the value; from here on the pair's
// first short records a click.
void InitChk(EntEditTriState& pair, kvoCheckBtnControl* box, short marker) {
    if (!box) return;
    // At this point changed still has the meaning Merge gave it, that the entities differ. The box
    // and the marker have to be set from it before it is cleared below.
    if (pair.changed) {
        box->SetUnknown();
        pair.value = marker;
    } else {
        box->SetChecked(pair.value);
    }
    // Without this reset a mixed pair would look clicked, and Apply would write the marker into
    // the dimensions.
    pair.changed = 0;
}

// A click on a three-state box: a mixed box ends unchecked.
short EvtChk(kvoEvent& event, EntEditTriState& pair, kvoCheckBtnControl* box) {
    if (event.Reason() != kEvCheckClick || !box) return 0;
    // The mixed state has to be resolved before the box is read, since a dimension can only be
    // given 0 or 1. Example: a mixed pair holds 99, the click leaves the box unchecked, 0 differs
    // from 99, and the pair becomes value 0 with changed set.
    if (box->IsUnknown()) box->SetUnchecked();
    const short checked = box->IsChecked() ? 1 : 0;
    // changed is not taken back when a second click restores the loaded value: 1, then 0, then 1
    // again leaves it set. That does no harm, because ApplyPair and ApplyScaleWithText compare
    // with the dimension's own value and write nothing when it is equal.
    if (checked != pair.value) {
        pair.value = checked;
        pair.changed = 1;
    }
    event.SetHandled();
    return 1;
}

// Writes a pair into a dimension when the user changed it; true when written.
bool ApplyPair(const EntEditTriState& pair, short own, void (DimenClass::*set)(short),
               DimenClass* d) {
    // The caller reads own from the same dimension, so in a mixed selection the dimensions that
    // already hold the chosen value are left alone and ask for no regeneration. The getters and
    // setters share a name; the type of the set parameter picks the overload that takes a short.
    if (!pair.changed || pair.value == own) return false;
    (d->*set)(pair.value);
    return true;
}

// Does for this flag what ApplyPair does for the others, with an additional undo record. The
// record is taken after the test, so an unchanged dimension gets none, and before the setter, so
// it holds the old flag.
bool ApplyScaleWithText(const EntEditTriState& pair, DimenClass* d) {
    if (!pair.changed || pair.value == d->GetScaleWithText()) return false;
    // The flag lives in the entity's flags as well, which the record's undo does not hold.
    d->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
    d->SetScaleWithText(pair.value);
    return true;
}

// The strings must match those ENTEDIT_LoadUnitsList puts in the list, because EntEditUnits::Show
// selects the item by its name. Both take unit -1 from the drawing unit caption and the other
// units from UNIT_GetSymbol with the same arguments.
std::string UnitName(short unit) {
    if (unit == -1) return ENTEDIT_Text(kStrDrawingUnit);
    char name[64] = {};
    UNIT_GetSymbol(unit, 1, name, sizeof name, 1);
    return name;
}

// Reads the text of an edit field (at most 255 characters); false when it cannot be read.
bool FieldText(kvoEditControl* field, char (&out)[256]) {
    // Clearing the whole buffer keeps the text terminated at the full 255 characters and leaves an
    // empty string when the field is null. Callers rely on that when they copy the buffer whole or
    // use it without a change.
    std::memset(out, 0, sizeof out);
    return field && field->GetText(out, 255) != 0;
}

// A length shown in the display unit.
double Shown(double inches) {
    // Unit -1 is the display unit. ApplyChanges goes the other way with UNIT_ConvertFrom(x, -1);
    // the two have to stay a pair, or an edited value would come back scaled.
    return UNIT_ConvertTo(inches, -1);
}

} // namespace

// Folds one entity's value into the pair. While entities are being added, changed means that they
// differ, and it stays set once a difference is seen: 1, 1, 0 gives value 1 and changed 1. The
// first entity sets the value but does not clear changed, so the page's Reset has to run before a
// new selection.
void EntEditTriState::Merge(bool first, short v) {
    if (first) {
        value = v;
        return;
    }
    if (!changed && v != value) changed = 1;
}

// Works as the three-state merge does: the first entity's unit is the reference and one differing
// unit sets mixed for good. The flag is cleared by the page's Reset, not here.
void EntEditUnits::Merge(bool first, short v) {
    if (first) {
        units = v;
        return;
    }
    if (!mixed && v != units) mixed = 1;
}

void EntEditUnits::Show(kvoDropDownControl* list) {
    if (!list) return;
    // The units are replaced by the marker along with the blank item, so that Read later sees a
    // pick of the very unit the first entity had as a change too.
    if (mixed) {
        list->SetCurItem(0xFFFFFFFFu);
        units = kUnitsMixed;
        return;
    }
    // A unit the list does not name shows no item, as mixed ones do.
    if (!list->SetCurItem(UnitName(units).c_str())) list->SetCurItem(0xFFFFFFFFu);
}

// Turns the list's state into an instruction for ApplyChanges. After this call mixed no longer
// means that the entities differ but that there is no unit to write; it is 0 just when the picked
// unit differs from the one held.
void EntEditUnits::Read(kvoDropDownControl* list) {
    mixed = 1;
    short chosen = -1;
    unsigned item = 0;
    char text[64] = {};
    if (!list || !list->GetCurItem(&item, text, sizeof text)) return;
    // Item 0 is the drawing unit, whose caption is not a unit symbol; it keeps the -1 set above.
    // Other items are mapped back from the symbol they show.
    if (item != 0) UNIT_MapSymbolToId(text, chosen);
    // Example: units loaded as 3 and the drawing unit picked gives chosen -1, so units becomes -1
    // and mixed 0, and the page writes it. A second Apply with the same item finds them equal and
    // writes nothing.
    if (chosen != units) {
        units = chosen;
        mixed = 0;
    }
}

// Fills the list in the order Read depends on: the drawing unit as item 0, then units 1 to 6 with
// the item value equal to the unit number. The dimension and tolerance-frame pages share it.
void ENTEDIT_LoadUnitsList(kvoDropDownControl* list) {
    if (!list) return;
    list->AddItem(ENTEDIT_Text(kStrDrawingUnit).c_str(), 0);
    for (short unit = 1; unit <= 6; ++unit) {
        char name[32] = {};
        UNIT_GetSymbol(unit, 1, name, sizeof name, 1);
        list->AddItem(name, static_cast<unsigned>(unit));
    }
}

// ----- Dimension page

namespace {
// The five check boxes take the ids from kDimScale to kDimScale + 4, that is 2059 to 2063, and
// kDimPercent follows directly. DispatchEvent turns an id into a box index by subtraction, so the
// run must stay unbroken.
constexpr unsigned kDimText = 2050, kDimUnits = 2058, kDimScale = 2059, kDimPercent = 2064;
} // namespace

// Leaves this page the ENT_DIMEN subtypes that the balloon, centre-mark, section-label and
// tolerance-frame pages do not accept. A subtype given a page of its own has to be excluded here
// too, or both pages would take it.
short kvoDimEditPage::_IsDimension(EntData* e) {
    if (!e || e->m_flags.type != ENT_DIMEN) return 0;
    const unsigned char s = e->m_flags.subtype;
    return !(s == kDimSubCentreMark || DIMEN_IsBalloonKind(s) || DIMEN_IsSectionLabel(s) ||
             s == kDimSubGDT);
}

kvoDimEditPage::kvoDimEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 47, ENTEDIT_GeometryCaption().c_str(), flags) {
    AddHidden(Label(m_owner, kNone, 2394, kvoRect(0, 3, 85, 16)));
    m_textField = new kvoEditControl(m_owner, kDimText, 0, "", kvoRect(88, 0, 194, 21));
    AddHidden(m_textField);
    struct Row {
        unsigned caption;
        kvoRect label, field;
    };
    // The row order fixes what m_fields[0] to m_fields[4] mean: text offset, arrow leader, witness
    // overshoot, witness gap, first offset. AddEntity's values and the get and set tables in
    // ApplyChanges use the same indices, so a row moved here must be moved there as well.
    const Row rows[] = {
        {2399, kvoRect(0, 25, 85, 38), kvoRect(88, 22, 194, 41)},
        {2400, kvoRect(0, 45, 85, 58), kvoRect(88, 42, 194, 61)},
        {2401, kvoRect(0, 65, 85, 78), kvoRect(88, 62, 127, 81)},
        {2402, kvoRect(128, 65, 153, 78), kvoRect(155, 62, 194, 81)},
        {2403, kvoRect(0, 85, 85, 98), kvoRect(88, 82, 194, 101)},
    };
    for (int i = 0; i < 5; ++i) {
        AddHidden(Label(m_owner, kNone, rows[i].caption, rows[i].label));
        // The ids run on from the text field's 2050: row 0 gets 2051 and row 4 gets 2055. The two
        // tolerance fields below continue with 2056 and 2057, up to the units list at 2058.
        m_fields[i] = new kvoFloatControl(m_owner, 2051u + unsigned(i), 0, 0.0, rows[i].field);
        AddHidden(m_fields[i]);
    }
    AddHidden(Label(m_owner, kNone, 2405, kvoRect(0, 105, 85, 118)));
    // Fields 5 and 6 are the upper and lower tolerance, side by side with a slash between them.
    // They are created outside the row table but take part in the same loops over seven fields.
    m_fields[5] = new kvoFloatControl(m_owner, 2056, 0, 0.0, kvoRect(88, 102, 135, 121));
    AddHidden(m_fields[5]);
    AddHidden(new kvoTextControl(m_owner, kNone, 2, "/", kvoRect(136, 105, 146, 118)));
    m_fields[6] = new kvoFloatControl(m_owner, 2057, 0, 0.0, kvoRect(147, 102, 194, 121));
    AddHidden(m_fields[6]);
    AddHidden(Label(m_owner, kNone, 2407, kvoRect(0, 125, 85, 138)));
    m_unitsList =
        new kvoDropDownControl(m_owner, kDimUnits, 0x10000000, kvoRect(88, 122, 194, 306));
    AddHidden(m_unitsList);
    _LoadUnitsDD();
    // The order of m_boxes is that of the pairs arrays in Manage and DispatchEvent: scale with
    // text, dimension leading and trailing zeros, tolerance leading and trailing zeros. Swapping
    // two boxes would show and store one flag under the other's caption.
    m_boxes[0] = new kvoCheckBtnControl(m_owner, kDimScale, 0x10000001,
                                        ENTEDIT_Text(kStr4064_ScaleWithText).c_str(),
                                        kvoRect(23, 145, 194, 159), nullptr);
    AddHidden(m_boxes[0]);
    AddHidden(Label(m_owner, kNone, 5040, kvoRect(0, 161, 63, 174)));
    m_boxes[1] =
        new kvoCheckBtnControl(m_owner, 2060, 0x10000001, ENTEDIT_Text(kStr5042_Leading).c_str(),
                               kvoRect(68, 161, 131, 175), nullptr);
    AddHidden(m_boxes[1]);
    m_boxes[2] =
        new kvoCheckBtnControl(m_owner, 2061, 0x10000001, ENTEDIT_Text(kStr5043_Trailing).c_str(),
                               kvoRect(132, 161, 194, 175), nullptr);
    AddHidden(m_boxes[2]);
    AddHidden(Label(m_owner, kNone, 5041, kvoRect(0, 176, 63, 189)));
    m_boxes[3] =
        new kvoCheckBtnControl(m_owner, 2062, 0x10000001, ENTEDIT_Text(kStr5042_Leading).c_str(),
                               kvoRect(68, 176, 131, 190), nullptr);
    AddHidden(m_boxes[3]);
    m_boxes[4] =
        new kvoCheckBtnControl(m_owner, 2063, 0x10000001, ENTEDIT_Text(kStr5043_Trailing).c_str(),
                               kvoRect(132, 176, 194, 190), nullptr);
    AddHidden(m_boxes[4]);
    AddHidden(Label(m_owner, kNone, 5306, kvoRect(0, 196, 85, 209)));
    m_percent = new kvoFloatControl(m_owner, kDimPercent, 0, 0.0, kvoRect(88, 193, 139, 212));
    m_percent->SetDisplay(1, 255);
    AddHidden(m_percent);
    AddHidden(new kvoTextControl(m_owner, kNone, 4, "%", kvoRect(141, 196, 151, 209)));
}

void kvoDimEditPage::_LoadUnitsDD() {
    ENTEDIT_LoadUnitsList(m_unitsList);
}

// Clears just the flags that mark a difference or a change. The text, the units and the pair
// values need no clearing, since the first entity added overwrites them.
short kvoDimEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_textMixed = 0;
    m_units.mixed = 0;
    for (EntEditTriState* p :
         {&m_scaleWithText, &m_dimLeading, &m_dimTrailing, &m_tolLeading, &m_tolTrailing})
        p->changed = 0;
    return 1;
}

// Merges one dimension into what the page shows. The first dimension sets each field and later
// ones are merged with it; an entity that is no plain dimension makes the page refuse. A null
// entity, or a page that already refuses, changes nothing.
short kvoDimEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsDimension(e)) return Refuse();
    DimenClass* d = Dim(e);
    // Has to be read before Hold(e) at the end, which takes the entity into the page; read
    // afterwards, no entity would count as the first.
    const bool first = m_entities.empty();
    // Taken in the display unit because the fields keep the numbers the user sees. The order is
    // that of m_fields, with the tolerances last.
    const double values[7] = {Shown(d->TextOffset(0)),  Shown(d->ArrowLeader(0)),
                              Shown(d->WitnessOver(0)), Shown(d->WitnessGap(0)),
                              Shown(d->FirstOffset(0)), Shown(d->TolUpper()),
                              Shown(d->TolLower())};
    if (first) {
        std::snprintf(m_text, sizeof m_text, "%s", d->GetText().c_str());
        for (int i = 0; i < 7; ++i)
            m_fields[i]->SetVal(values[i]);
        // The dimension stores a fraction and the field shows a percentage: 0.5 appears as 50.
        // ApplyChanges divides by 100 again.
        m_percent->SetVal(d->TolTextPercent() * 100.0);
    } else {
        // A second dimension counts as mixed text even if both texts are equal, so a dimension's
        // text can be edited for a single dimension only.
        m_textMixed = 1;
        for (int i = 0; i < 7; ++i)
            m_fields[i]->MergeVal(values[i]);
        m_percent->MergeVal(d->TolTextPercent() * 100.0);
    }
    m_units.Merge(first, d->GetDisplayUnits(0));
    m_scaleWithText.Merge(first, d->GetScaleWithText());
    m_dimLeading.Merge(first, d->DimLeadingZeros());
    m_dimTrailing.Merge(first, d->DimTrailingZeros());
    m_tolLeading.Merge(first, d->TolLeadingZeros());
    m_tolTrailing.Merge(first, d->TolTrailingZeros());
    Hold(e);
    return m_accept;
}

// Shows the merged state once the selection is complete. It must come after the last AddEntity,
// because InitChk gives the pairs their second meaning, recording clicks, and a later merge would
// be taken for a click.
short kvoDimEditPage::Manage() {
    const short r = kvoEntEditCtlPage::Manage();
    if (!r) return 0;
    if (m_textField) {
        // With several dimensions the field is disabled and blank. m_textMixed stays 1, so
        // ApplyChanges does not take the blank for a typed text.
        m_textField->Enable(m_textMixed == 0);
        m_textField->SetText(m_textMixed ? "" : m_text);
    }
    m_units.Show(m_unitsList);
    EntEditTriState* pairs[5] = {&m_scaleWithText, &m_dimLeading, &m_dimTrailing, &m_tolLeading,
                                 &m_tolTrailing};
    for (int i = 0; i < 5; ++i)
        InitChk(*pairs[i], m_boxes[i], kMixedMarker);
    return r;
}

short kvoDimEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    EntEditTriState* pairs[5] = {&m_scaleWithText, &m_dimLeading, &m_dimTrailing, &m_tolLeading,
                                 &m_tolTrailing};
    // Handles the check boxes alone. The text, the numbers and the units are not tracked by event;
    // ApplyChanges reads them from their controls.
    if (id < kDimScale || id > kDimScale + 4) return 0;
    // Example: id 2061 gives index 2, which is m_dimTrailing and m_boxes[2].
    const unsigned i = id - kDimScale;
    return EvtChk(event, *pairs[i], m_boxes[i]);
}

// Works in two steps. It first reads the controls into marks and values and leaves if there is
// nothing to write; then it goes through the dimensions, recording undo, writing what differs and
// requesting regeneration. A dimension that drives a sketch also has its new text tested against
// the sketch, and the text is put back if that fails.
void kvoDimEditPage::ApplyChanges() {
    bool changed = false;
    if (!m_textMixed) {
        char typed[256];
        if (!FieldText(m_textField, typed) || std::strcmp(typed, m_text) == 0) {
            // From here m_textMixed says that there is no text to write, whether the reason is
            // several dimensions, an unreadable field or an unchanged text. The loop below tests
            // this one flag.
            m_textMixed = 1;
        } else {
            // Copies sizeof m_text bytes out of a 256-byte buffer, so m_text must not be made
            // longer than typed. The new text also becomes the reference for the next comparison.
            std::memcpy(m_text, typed, sizeof m_text);
            changed = true;
        }
    }
    bool marked[7] = {};
    double value[7] = {};
    for (int i = 0; i < 7; ++i) {
        if (!m_fields[i] || !m_fields[i]->ValChanged(value[i])) continue;
        // Converted once, before the loop, so that the values can be compared with the getters
        // directly; those work in inches.
        value[i] = UNIT_ConvertFrom(value[i], -1);
        marked[i] = changed = true;
    }
    m_units.Read(m_unitsList);
    if (!m_units.mixed) changed = true;
    double percent = 0;
    // A tolerance text of no size cannot be drawn: it counts as left alone.
    const bool percentMarked = m_percent && m_percent->ValChanged(percent) && percent > 0;
    // Done after the test for a size above zero, which looks at the number as typed. From here
    // percent is the stored fraction: 80 has become 0.8.
    percent /= 100.0;
    const EntEditTriState* pairs[5] = {&m_scaleWithText, &m_dimLeading, &m_dimTrailing,
                                       &m_tolLeading, &m_tolTrailing};
    bool clicked = false;
    for (const EntEditTriState* p : pairs)
        clicked = clicked || p->changed;
    // Leaving here keeps an Apply with nothing edited from recording undo or marking dimensions
    // for regeneration.
    if (!percentMarked && !changed && !clicked) return;
    // Plain functions, not member pointers: the sanitizers' bounds check misreads a call through
    // an array of member pointers.
    using Getter = double (*)(DimenClass const*);
    using Setter = void (*)(DimenClass*, double);
    // Reads the stored values for fields 0 to 4, in the order of the rows in the constructor. The
    // setter table below must keep the same order, or a value would be compared with one property
    // and written to another.
    const Getter get[5] = {[](DimenClass const* d) { return d->TextOffset(0); },
                           [](DimenClass const* d) { return d->ArrowLeader(0); },
                           [](DimenClass const* d) { return d->WitnessOver(0); },
                           [](DimenClass const* d) { return d->WitnessGap(0); },
                           [](DimenClass const* d) { return d->FirstOffset(0); }};
    const Setter set[5] = {[](DimenClass* d, double v) { d->TextOffset(v, 0); },
                           [](DimenClass* d, double v) { d->ArrowLeader(v, 0); },
                           [](DimenClass* d, double v) { d->WitnessOver(v, 0); },
                           [](DimenClass* d, double v) { d->WitnessGap(v, 0); },
                           [](DimenClass* d, double v) { d->FirstOffset(v, 0); }};
    for (EntData* e : m_entities) {
        if (!e) continue;
        DimenClass* d = Dim(e);
        // Must come before the first setter, so that undo returns to the values from before this
        // Apply.
        d->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // Kept for the sketch test at the end of the loop, which may have to put the old text
        // back.
        const std::string before = d->GetText();
        bool due = false;
        if (!m_textMixed) {
            d->SetText(m_text);
            due = true;
        }
        // A field the user edited is written only where it differs from this dimension's own
        // value. In a mixed selection the dimensions that already have the number are not touched.
        for (int i = 0; i < 5; ++i)
            if (marked[i] && MATHU_ValChanged(value[i], get[i](d))) {
                set[i](d, value[i]);
                due = true;
            }
        if (marked[5] && MATHU_ValChanged(value[5], d->TolUpper())) {
            d->TolUpper(value[5]);
            due = true;
        }
        if (marked[6] && MATHU_ValChanged(value[6], d->TolLower())) {
            d->TolLower(value[6]);
            due = true;
        }
        // Written without a comparison: Read has already established that the pick differs from
        // the common unit, or that the units were mixed.
        if (!m_units.mixed) {
            d->SetDisplayUnits(m_units.units);
            due = true;
        }
        if (ApplyScaleWithText(m_scaleWithText, d)) due = true;
        if (ApplyPair(m_dimLeading, d->DimLeadingZeros(), &DimenClass::DimLeadingZeros, d))
            due = true;
        if (ApplyPair(m_dimTrailing, d->DimTrailingZeros(), &DimenClass::DimTrailingZeros, d))
            due = true;
        if (ApplyPair(m_tolLeading, d->TolLeadingZeros(), &DimenClass::TolLeadingZeros, d))
            due = true;
        if (ApplyPair(m_tolTrailing, d->TolTrailingZeros(), &DimenClass::TolTrailingZeros, d))
            due = true;
        if (percentMarked && MATHU_ValChanged(percent, d->TolTextPercent())) {
            d->TolTextPercent(percent);
            due = true;
        }
        // Asked for once, after the properties are written, rather than once for each of them. For
        // a sketch dimension it comes before the test below, so it stands even if the text is put
        // back.
        if (due) LINK_SetRegenDue(1, e);
        // A sketch's driving dimension given another value reshapes its sketch.
        if (due && !m_textMixed && (d->dimData.dimFlags & kDimFlagSketch)) {
            // The order matters: the variable behind the dimension takes the new value first, and
            // then the sketches are solved with it. The other way round they would be solved with
            // the old value.
            DCM_UpdateVarFromDim(d);
            DCM_UpdateAllSketches(d);
            // A value the sketch cannot be solved for is not kept: the dimension would show a
            // size its sketch does not have.
            auto* sketch = dynamic_cast<SolidClass*>(DCM_GetSketchSurface(d));
            // A surface that is null or not a SolidClass skips the test, and the new text stays.
            if (sketch && !DCMTestSketch(sketch, nullptr)) {
                // Only the text goes back; offsets, units and flags written in the same Apply
                // remain. The variable and the sketches have to be updated again, because they
                // already carry the rejected value.
                d->SetText(before.c_str());
                DCM_UpdateVarFromDim(d);
                DCM_UpdateAllSketches(d);
            }
        }
    }
}

// ----- Balloon page

namespace {
constexpr unsigned kBalloonFrame = 3301, kBalloonWidthLabel = 3302, kBalloonWidth = 3303,
                   kBalloonLowerLabel = 3306, kBalloonLower = 3307, kBalloonScale = 3310;
// The subtypes offered as frames, in list order. The list shows the name DIMEN_SubTypeToStr gives,
// and evtDD_Frame gets the subtype back from that name through DIMEN_StrToSubType, so an added
// subtype needs a name that both functions know.
constexpr unsigned char kFrames[9] = {84, 85, 86, 87, 88, 89, 90, 91, 103};

// The string of a balloon's text item, empty without the item.
const char* ItemText(DimenClass* d, short item) {
    // The empty string lets callers compare and copy without a null test. The result points into
    // the text item, so it has to be used before that item is changed or freed.
    TextClass* t = d->GetTextPtr(item);
    return t ? t->m_text : "";
}
} // namespace

short kvoDimBalloonEditPage::_IsDimBalloon(EntData* e) {
    return e && e->m_flags.type == ENT_DIMEN && DIMEN_IsBalloonKind(e->m_flags.subtype);
}

kvoDimBalloonEditPage::kvoDimBalloonEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 72, ENTEDIT_GeometryCaption().c_str(), flags) {
    AddHidden(Label(m_owner, 3300, 2202, kvoRect(4, 6, 65, 19)));
    m_frameList =
        new kvoDropDownControl(m_owner, kBalloonFrame, 0x10000000, kvoRect(70, 2, 195, 262));
    AddHidden(m_frameList);
    for (unsigned char s : kFrames) {
        char name[64] = {};
        DIMEN_SubTypeToStr(s, name);
        m_frameList->AddItem(name, s);
    }
    AddHidden(Label(m_owner, kBalloonWidthLabel, 2203, kvoRect(4, 28, 65, 41)));
    m_width = new kvoFloatControl(m_owner, kBalloonWidth, 0, 0.0, kvoRect(70, 24, 133, 45));
    AddHidden(m_width);
    AddHidden(Label(m_owner, 3308, 2206, kvoRect(4, 50, 65, 63)));
    m_leader = new kvoFloatControl(m_owner, 3309, 0, 0.0, kvoRect(70, 46, 133, 67));
    AddHidden(m_leader);
    AddHidden(Label(m_owner, 3304, 2204, kvoRect(4, 72, 65, 85)));
    m_textField = new kvoEditControl(m_owner, 3305, 0, "", kvoRect(70, 68, 196, 89));
    AddHidden(m_textField);
    AddHidden(Label(m_owner, kBalloonLowerLabel, 2205, kvoRect(4, 94, 65, 107)));
    m_lowerField = new kvoEditControl(m_owner, kBalloonLower, 0, "", kvoRect(70, 90, 196, 111));
    AddHidden(m_lowerField);
    m_scaleBox = new kvoCheckBtnControl(m_owner, kBalloonScale, 0x10000001,
                                        ENTEDIT_Text(kStr4064_ScaleWithText).c_str(),
                                        kvoRect(23, 116, 194, 129), nullptr);
    AddHidden(m_scaleBox);
}

// Returns the page to the state of no balloon seen. Width and lower text start out disabled and
// hidden and are switched on by the balloons that have them.
short kvoDimBalloonEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_frameMixed = 0;
    // 255 stands for no frame known. ApplyChanges refuses to write it as a subtype.
    m_frame = 255;
    m_widthEnabled = 0;
    m_textMixed = 0;
    m_text[0] = 0;
    m_lowerMixed = 0;
    m_lower[0] = 0;
    m_lowerShown = 0;
    m_scaleWithText.changed = 0;
    return 1;
}

// Merges one balloon into the page. Unlike a dimension's text, a balloon's text is compared, so
// several balloons with equal text can be edited together. STR_ICompare and STR_Compare are used
// here as yielding nonzero for equal strings, hence the negations.
short kvoDimBalloonEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsDimBalloon(e)) return Refuse();
    DimenClass* d = Dim(e);
    const unsigned char s = e->m_flags.subtype;
    const bool first = m_entities.empty();
    const bool twoText = DIMEN_IsTwoTextBalloon(s);
    if (first) {
        m_frame = s;
        m_width->SetVal(Shown(BalloonDim::GetWidth(*d)));
        m_leader->SetVal(Shown(d->ArrowLeader(1)));
        STR_NZCopy(m_text, ItemText(d, 0), 255);
        m_lowerShown = twoText;
        if (twoText) STR_NZCopy(m_lower, ItemText(d, 1), 255);
    } else {
        if (!m_frameMixed && s != m_frame) m_frameMixed = 1;
        m_width->MergeVal(Shown(BalloonDim::GetWidth(*d)));
        m_leader->MergeVal(Shown(d->ArrowLeader(1)));
        // A balloon without a first text item is not counted as differing; it has nothing to
        // compare.
        if (!m_textMixed && d->GetTextPtr(0) && !STR_ICompare(ItemText(d, 0), m_text, 0))
            m_textMixed = 1;
        if (twoText) {
            if (!m_lowerMixed && d->GetTextPtr(1)) {
                // m_lowerShown also tells whether a two-text balloon has been seen. Example: a
                // one-text balloon, then one with lower text B, then one with C: the second finds
                // the flag 0 and copies B, the third finds it 1, compares C with B and sets
                // m_lowerMixed.
                if (m_lowerShown) {
                    if (!STR_ICompare(ItemText(d, 1), m_lower, 0)) m_lowerMixed = 1;
                } else {
                    STR_NZCopy(m_lower, ItemText(d, 1), 255);
                }
            }
            m_lowerShown = 1;
        }
    }
    m_scaleWithText.Merge(first, d->GetScaleWithText());
    // One balloon other than a rounded one is enough to enable the width field. Rounded balloons
    // take their width from their text, so ApplyChanges skips them when a width is typed.
    if (s != kDimSubRoundedBalloon) m_widthEnabled = 1;
    Hold(e);
    return m_accept;
}

short kvoDimBalloonEditPage::Manage() {
    const short r = kvoEntEditCtlPage::Manage();
    if (!r) return 0;
    if (m_frameList) {
        if (m_frameMixed) {
            m_frameList->SetCurItem(0xFFFFFFFFu);
            // With 255 held, a pick of the first balloon's own frame still counts as a change in
            // evtDD_Frame.
            m_frame = 255;
        } else {
            char name[64] = {};
            DIMEN_SubTypeToStr(m_frame, name);
            m_frameList->SetCurItem(name);
        }
    }
    // Emptied along with the field, so that ApplyChanges compares the typed text with what is
    // really shown. With the first balloon's text kept here, the blank field would look like an
    // edit that erases the texts.
    if (m_textMixed) m_text[0] = 0;
    if (m_textField) m_textField->SetText(m_text);
    if (m_lowerMixed) m_lower[0] = 0;
    if (m_lowerField) m_lowerField->SetText(m_lower);
    InitChk(m_scaleWithText, m_scaleBox, kMixedMarker);
    // The flags have done their work as signs of a difference. From now on m_frameMixed records
    // that the user picked a frame, which evtDD_Frame sets and ApplyChanges reads; left set, it
    // would suggest a pick that was not made.
    m_frameMixed = m_textMixed = m_lowerMixed = 0;
    return r;
}

short kvoDimBalloonEditPage::Activate(short show, short focus) {
    kvoEntEditCtlPage::Activate(show, focus);
    // Comes after the base class has acted, so that the page's own choice of hidden and disabled
    // controls has the last word.
    if (show) _ShowHideControls();
    return 1;
}

// Brings the controls in line with m_widthEnabled and m_lowerShown, which come from the selection
// at first and from the picked frame after that. The width is greyed and stays visible; the lower
// text disappears together with its label.
void kvoDimBalloonEditPage::_ShowHideControls() {
    if (!m_owner) return;
    m_owner->EnableControl(kBalloonWidthLabel, m_widthEnabled);
    m_owner->EnableControl(kBalloonWidth, m_widthEnabled);
    m_owner->ShowControl(kBalloonLowerLabel, m_lowerShown);
    m_owner->ShowControl(kBalloonLower, m_lowerShown);
}

short kvoDimBalloonEditPage::evtDD_Frame(kvoEvent& event) {
    if (event.Reason() != kEvSelChange || !m_frameList) return 0;
    char name[32] = {};
    if (!m_frameList->GetCurItem(name, sizeof name)) return 0;
    const unsigned char s = DIMEN_StrToSubType(name);
    // A name that maps to no subtype, or the frame already held, is no pick. With a mixed
    // selection m_frame is 255, so a known frame passes.
    if (s == 0 || s == m_frame) return 0;
    m_frame = s;
    // Marks the frame for writing; the balloons themselves change in ApplyChanges. The width and
    // lower-text controls follow the pick at once, so that the user can fill in the fields the new
    // frame needs.
    m_frameMixed = 1;
    m_lowerShown = DIMEN_IsTwoTextBalloon(s);
    m_widthEnabled = s != kDimSubRoundedBalloon;
    _ShowHideControls();
    return 0;
}

short kvoDimBalloonEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kBalloonFrame) return evtDD_Frame(event);
    if (id == kBalloonScale) return EvtChk(event, m_scaleWithText, m_scaleBox);
    return 0;
}

// Reads the fields, leaves if nothing was edited, then updates the balloons one by one. Within a
// balloon the order counts: the frame first, because it decides which later steps apply, then
// width, leader and texts, and after the first text the width of a rounded balloon, which is
// measured from it.
void kvoDimBalloonEditPage::ApplyChanges() {
    double width = 0, leader = 0;
    const bool widthChanged = m_width && m_width->ValChanged(width);
    const bool leaderChanged = m_leader && m_leader->ValChanged(leader);
    char typed[256], lowerTyped[256];
    const bool textChanged = FieldText(m_textField, typed) && !STR_Compare(typed, m_text, 0);
    // FieldText runs whether or not the text changed, so lowerTyped is filled or empty in either
    // case. The loop needs it even without an edit, for a balloon that has just become a two-text
    // one.
    const bool lowerChanged =
        FieldText(m_lowerField, lowerTyped) && !STR_Compare(lowerTyped, m_lower, 0);
    if (!textChanged) std::memcpy(typed, m_text, sizeof typed);
    if (!m_frameMixed && !widthChanged && !textChanged && !leaderChanged && !lowerChanged &&
        !m_scaleWithText.changed)
        return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        DimenClass* d = Dim(e);
        // A copy that follows the new frame, so that the steps below treat the balloon as what it
        // has become.
        unsigned char s = e->m_flags.subtype;
        d->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        bool due = false;
        if (m_frameMixed && m_frame != 255 && m_frame != s) {
            // The frame is the subtype, which lives in the flags the record's undo leaves.
            d->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
            e->m_flags.SetSubType(m_frame);
            s = m_frame;
            due = true;
        }
        // The typed width is compared in the display unit and converted just for the setter.
        // Rounded balloons are left out, since the step below sets their width.
        if (s != kDimSubRoundedBalloon && widthChanged &&
            MATHU_ValChanged(width, Shown(BalloonDim::GetWidth(*d)))) {
            BalloonDim::SetWidth(*d, UNIT_ConvertFrom(width, -1));
            due = true;
        }
        if (leaderChanged && MATHU_ValChanged(leader, Shown(d->ArrowLeader(1)))) {
            d->ArrowLeader(UNIT_ConvertFrom(leader, -1), 1);
            due = true;
        }
        if (textChanged && d->GetTextPtr(0) && !STR_Compare(ItemText(d, 0), typed, 0)) {
            d->SetTextStr(0, typed);
            due = true;
        }
        // Comes after the new text is set, so that the new text is measured. It also runs when
        // just the frame or another property was edited, which gives a balloon turned into a
        // rounded one its fitting width.
        if (s == kDimSubRoundedBalloon && d->GetTextPtr(0)) {
            BalloonDim::SetWidth(*d, d->GetTextPtr(0)->GetTextWidth());
            due = true;
        }
        if (DIMEN_IsTwoTextBalloon(s)) {
            // A balloon that has just been given a two-text frame may lack its second item. It is
            // created from the field even if the user typed nothing there, because the two-text
            // frame expects one.
            if (!d->GetTextPtr(1)) {
                d->SetTextStr(1, lowerTyped);
                due = true;
            } else if (lowerChanged && !STR_ICompare(ItemText(d, 1), lowerTyped, 0)) {
                d->SetTextStr(1, lowerTyped);
                due = true;
            }
        } else {
            // A one-text balloon keeps no second item. After a change from a two-text frame this
            // drops the old lower text.
            d->FreeTextPtr(1);
        }
        if (ApplyScaleWithText(m_scaleWithText, d)) due = true;
        if (due) LINK_SetRegenDue(1, e);
    }
}

// ----- Centre-mark page

short kvoDimCenterEditPage::_IsDimCenter(EntData* e) {
    return e && e->m_flags.type == ENT_DIMEN && e->m_flags.subtype == kDimSubCentreMark;
}

kvoDimCenterEditPage::kvoDimCenterEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 73, ENTEDIT_GeometryCaption().c_str(), flags) {
    AddHidden(Label(m_owner, 3350, 2197, kvoRect(8, 9, 92, 22)));
    m_overlap = new kvoFloatControl(m_owner, 3351, 0, 0.0, kvoRect(98, 6, 194, 29));
    AddHidden(m_overlap);
}

// The page has one value, and its control keeps track of both mixing and editing. That is why the
// page needs no flags of its own for either.
short kvoDimCenterEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsDimCenter(e)) return Refuse();
    const double v = Shown(CenterMark::AxisOverlap(*Dim(e), 1));
    if (m_entities.empty())
        m_overlap->SetVal(v);
    else
        m_overlap->MergeVal(v);
    Hold(e);
    return m_accept;
}

// Writes the overlap to the held centre marks without comparing it with their own values, so an
// edit also marks those that already had it for regeneration.
void kvoDimCenterEditPage::ApplyChanges() {
    double v = 0;
    if (!m_overlap || !m_overlap->ValChanged(v)) return;
    const double inches = UNIT_ConvertFrom(v, -1);
    for (EntData* e : m_entities) {
        if (!e) continue;
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // The same name reads and writes: with a value between the dimension and the last argument
        // it sets the overlap. The value has to be in inches, as converted above.
        CenterMark::AxisOverlap(*Dim(e), inches, 1);
        LINK_SetRegenDue(1, e);
    }
}

// ----- Section label page

namespace {
constexpr unsigned kSectionText = 3500, kSectionFlip = 3501, kSectionOffset = 3502,
                   kSectionScale = 3503, kSectionArrows = 3504;

// The flag the page calls arrows outside: the legs drawn beyond the line's ends.
short& ArrowsOutside(DimenClass* d) {
    return d->dimData.legacySectionStyle;
}

// For a section label the page reads the flip state from toleranceType and reduces it to 0 or 1,
// to be compared with m_flip. Writing goes through SectionDimen::SetFlipDirection, not through
// this field.
short Flipped(DimenClass* d) {
    return d->dimData.toleranceType ? 1 : 0;
}

// Reads a box at apply time into a kept flag; true when it is to be written.
bool ReadBox(kvoCheckBtnControl* box, short& kept) {
    if (!box) return false;
    if (box->IsChecked() && kept != 1) {
        kept = 1;
        return true;
    }
    if (box->IsUnchecked() && kept != 0) {
        kept = 0;
        return true;
    }
    return false;
}
} // namespace

short kvoDimSectionEditPage::_IsDimSection(EntData* e) {
    return e && e->m_flags.type == ENT_DIMEN && DIMEN_IsSectionLabel(e->m_flags.subtype);
}

kvoDimSectionEditPage::kvoDimSectionEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 76, ENTEDIT_GeometryCaption().c_str(), flags) {
    AddHidden(Label(m_owner, kNone, 439, kvoRect(8, 9, 70, 22)));
    m_textField = new kvoEditControl(m_owner, kSectionText, 0, "", kvoRect(76, 6, 194, 29));
    AddHidden(m_textField);
    AddHidden(Label(m_owner, kNone, 2403, kvoRect(8, 29, 70, 52)));
    m_offset = new kvoFloatControl(m_owner, kSectionOffset, 0, 0.0, kvoRect(76, 29, 194, 52));
    AddHidden(m_offset);
    m_flipBox = new kvoCheckBtnControl(m_owner, kSectionFlip, 0x10000001,
                                       ENTEDIT_Text(kStr2201_FlipView).c_str(),
                                       kvoRect(8, 59, 102, 82), nullptr);
    AddHidden(m_flipBox);
    m_arrowsBox = new kvoCheckBtnControl(m_owner, kSectionArrows, 0x10000001,
                                         ENTEDIT_Text(kStr5607_ArrowsOutside).c_str(),
                                         kvoRect(8, 79, 102, 102), nullptr);
    AddHidden(m_arrowsBox);
    m_scaleBox = new kvoCheckBtnControl(m_owner, kSectionScale, 0x10000001,
                                        ENTEDIT_Text(kStr4064_ScaleWithText).c_str(),
                                        kvoRect(8, 99, 194, 122), nullptr);
    AddHidden(m_scaleBox);
}

short kvoDimSectionEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_textMixed = m_flipMixed = m_arrowsMixed = 0;
    m_scaleWithText.changed = 0;
    return 1;
}

// Merges one section label into the page. As with dimensions, a second label makes the text mixed
// whatever it says, while the flip and arrow flags are compared and become mixed only when they
// differ.
short kvoDimSectionEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsDimSection(e)) return Refuse();
    DimenClass* d = Dim(e);
    const double offset = Shown(d->FirstOffset(0));
    if (m_entities.empty()) {
        std::snprintf(m_text, sizeof m_text, "%s", d->GetText().c_str());
        m_flip = Flipped(d);
        m_arrows = ArrowsOutside(d) ? 1 : 0;
        m_offset->SetVal(offset);
    } else {
        m_textMixed = 1;
        if (!m_flipMixed && m_flip != Flipped(d)) m_flipMixed = 1;
        if (!m_arrowsMixed && m_arrows != (ArrowsOutside(d) ? 1 : 0)) m_arrowsMixed = 1;
        m_offset->MergeVal(offset);
    }
    // Tests for the first label again, so it must stay above Hold(e).
    m_scaleWithText.Merge(m_entities.empty(), d->GetScaleWithText());
    Hold(e);
    return m_accept;
}

short kvoDimSectionEditPage::Manage() {
    const short r = kvoEntEditCtlPage::Manage();
    if (!r) return 0;
    if (m_textField) {
        m_textField->Enable(m_textMixed == 0);
        m_textField->SetText(m_textMixed ? "" : m_text);
    }
    if (m_flipBox) {
        if (m_flipMixed) {
            m_flipBox->SetUnknown();
            // Neither 0 nor 1, so that ReadBox takes either state of the box as a change once the
            // user has resolved it.
            m_flip = -1;
        } else {
            m_flipBox->SetChecked(m_flip);
        }
    }
    if (m_arrowsBox) {
        if (m_arrowsMixed) {
            m_arrowsBox->SetUnknown();
            m_arrows = -1;
        } else {
            m_arrowsBox->SetChecked(m_arrows);
        }
    }
    // The marker -1 serves as kMixedMarker does on the other pages: a click yields 0 or 1, and
    // both differ from it.
    InitChk(m_scaleWithText, m_scaleBox, -1);
    return r;
}

short kvoDimSectionEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kSectionScale) return EvtChk(event, m_scaleWithText, m_scaleBox);
    // These two boxes record nothing on a click; a mixed one is just turned to unchecked. Their
    // state is read in ApplyChanges through ReadBox, while the scale box keeps its click in its
    // pair.
    if ((id == kSectionFlip || id == kSectionArrows) && event.Reason() == kEvCheckClick) {
        kvoCheckBtnControl* box = id == kSectionFlip ? m_flipBox : m_arrowsBox;
        if (box && box->IsUnknown()) box->SetUnchecked();
    }
    return 0;
}

void kvoDimSectionEditPage::ApplyChanges() {
    bool changed = false;
    if (!m_textMixed) {
        char typed[256];
        if (!FieldText(m_textField, typed) || std::strcmp(typed, m_text) == 0) {
            m_textMixed = 1;
        } else {
            std::memcpy(m_text, typed, sizeof m_text);
            changed = true;
        }
    }
    // From here the two mixed flags mean that there is nothing to write for the box. ReadBox has
    // to run before the early return, because its answer helps decide whether anything changed.
    m_flipMixed = ReadBox(m_flipBox, m_flip) ? 0 : 1;
    m_arrowsMixed = ReadBox(m_arrowsBox, m_arrows) ? 0 : 1;
    changed = changed || !m_flipMixed || !m_arrowsMixed;
    double offset = 0;
    const bool offsetMarked = m_offset && m_offset->ValChanged(offset);
    if (offsetMarked) {
        offset = UNIT_ConvertFrom(offset, -1);
        changed = true;
    }
    if (!changed && !m_scaleWithText.changed) return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        DimenClass* d = Dim(e);
        d->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        const std::string before = d->GetText();
        bool due = false;
        if (!m_textMixed) {
            d->SetText(m_text);
            due = true;
        }
        // Compared label by label, so in a mixed selection the labels that already face the chosen
        // way are not flipped or regenerated on this account.
        if (!m_flipMixed && m_flip != Flipped(d)) {
            SectionDimen::SetFlipDirection(*d, m_flip);
            due = true;
        }
        if (!m_arrowsMixed && m_arrows != (ArrowsOutside(d) ? 1 : 0)) {
            ArrowsOutside(d) = m_arrows;
            due = true;
        }
        if (offsetMarked && offset != d->FirstOffset(0)) {
            d->FirstOffset(offset, 0);
            due = true;
        }
        if (ApplyScaleWithText(m_scaleWithText, d)) due = true;
        if (due) LINK_SetRegenDue(1, e);
    }
}

// ----- Tolerance frame page

namespace {
constexpr unsigned kGDTLeader = 4001, kGDTUnits = 4003, kGDTAdvanced = 4010;
// The ids are not consecutive: 4007 belongs to a label between the two rows. DispatchEvent
// therefore searches this table and does not subtract a base id. The order matches m_boxes and the
// pairs arrays.
constexpr unsigned kGDTBoxes[4] = {4005, 4006, 4008, 4009};
} // namespace

short kvoDimGDTEditPage::_IsDimGDT(EntData* e) {
    return e && e->m_flags.type == ENT_DIMEN && e->m_flags.subtype == kDimSubGDT;
}

kvoDimGDTEditPage::kvoDimGDTEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 86, ENTEDIT_GeometryCaption().c_str(), flags) {
    AddHidden(Label(m_owner, 4000, 2206, kvoRect(4, 9, 65, 22)));
    m_leader = new kvoFloatControl(m_owner, kGDTLeader, 0, 0.0, kvoRect(70, 5, 133, 26));
    AddHidden(m_leader);
    AddHidden(Label(m_owner, 4002, 2407, kvoRect(4, 31, 65, 44)));
    m_unitsList = new kvoDropDownControl(m_owner, kGDTUnits, 0x10000000, kvoRect(70, 27, 196, 224));
    AddHidden(m_unitsList);
    ENTEDIT_LoadUnitsList(m_unitsList);
    AddHidden(Label(m_owner, 4004, 5040, kvoRect(4, 53, 63, 66)));
    m_boxes[0] = new kvoCheckBtnControl(m_owner, kGDTBoxes[0], 0x10000001,
                                        ENTEDIT_Text(kStr5042_Leading).c_str(),
                                        kvoRect(68, 53, 132, 67), nullptr);
    AddHidden(m_boxes[0]);
    m_boxes[1] = new kvoCheckBtnControl(m_owner, kGDTBoxes[1], 0x10000001,
                                        ENTEDIT_Text(kStr5043_Trailing).c_str(),
                                        kvoRect(133, 53, 196, 67), nullptr);
    AddHidden(m_boxes[1]);
    AddHidden(Label(m_owner, 4007, 5041, kvoRect(4, 68, 63, 81)));
    m_boxes[2] = new kvoCheckBtnControl(m_owner, kGDTBoxes[2], 0x10000001,
                                        ENTEDIT_Text(kStr5042_Leading).c_str(),
                                        kvoRect(68, 68, 132, 82), nullptr);
    AddHidden(m_boxes[2]);
    m_boxes[3] = new kvoCheckBtnControl(m_owner, kGDTBoxes[3], 0x10000001,
                                        ENTEDIT_Text(kStr5043_Trailing).c_str(),
                                        kvoRect(133, 68, 196, 82), nullptr);
    AddHidden(m_boxes[3]);
    m_advanced =
        new kvoPushBtnControl(m_owner, kGDTAdvanced, 0, ENTEDIT_Text(kStr2435_Advanced).c_str(),
                              kvoRect(70, 127, 154, 149));
    AddHidden(m_advanced);
}

// m_data is not cleared, because the first frame added replaces it. m_dataChanged must be, or the
// next selection would be given the frame edited for the last one.
short kvoDimGDTEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_dataChanged = 0;
    m_units.mixed = 0;
    for (EntEditTriState* p : {&m_dimLeading, &m_dimTrailing, &m_tolLeading, &m_tolTrailing})
        p->changed = 0;
    return 1;
}

// Merges the leader, units and zero flags of the frames. The frame contents come from the first
// entity alone and are not compared with the others, which fits the Advanced button being enabled
// for a single entity.
short kvoDimGDTEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsDimGDT(e)) return Refuse();
    DimenClass* d = Dim(e);
    const bool first = m_entities.empty();
    const double leader = Shown(d->ArrowLeader(1));
    if (first) {
        // The page works on a copy, so the dialog does not touch the dimension before Apply. A
        // dimension without frame data gives the dialog a default record.
        m_data = d->dimData.gdtData ? *d->dimData.gdtData : GDTDimData();
        m_leader->SetVal(leader);
    } else {
        m_leader->MergeVal(leader);
    }
    m_units.Merge(first, d->GetDisplayUnits(0));
    m_dimLeading.Merge(first, d->DimLeadingZeros());
    m_dimTrailing.Merge(first, d->DimTrailingZeros());
    m_tolLeading.Merge(first, d->TolLeadingZeros());
    m_tolTrailing.Merge(first, d->TolTrailingZeros());
    Hold(e);
    return m_accept;
}

short kvoDimGDTEditPage::Manage() {
    const short r = kvoEntEditCtlPage::Manage();
    if (!r) return 0;
    m_units.Show(m_unitsList);
    EntEditTriState* pairs[4] = {&m_dimLeading, &m_dimTrailing, &m_tolLeading, &m_tolTrailing};
    for (int i = 0; i < 4; ++i)
        InitChk(*pairs[i], m_boxes[i], kMixedMarker);
    return r;
}

short kvoDimGDTEditPage::Activate(short show, short focus) {
    kvoEntEditCtlPage::Activate(show, focus);
    // The dialog edits one frame's data, and m_data holds that of the first entity; with several
    // selected the button is disabled. evtBTN_Advanced tests the count once more.
    if (show && m_owner) m_owner->EnableControl(kGDTAdvanced, m_entities.size() == 1);
    return 1;
}

short kvoDimGDTEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kGDTAdvanced) return evtBTN_Advanced(event);
    EntEditTriState* pairs[4] = {&m_dimLeading, &m_dimTrailing, &m_tolLeading, &m_tolTrailing};
    for (int i = 0; i < 4; ++i)
        if (id == kGDTBoxes[i]) return EvtChk(event, *pairs[i], m_boxes[i]);
    return 0;
}

// Runs the frame dialog on the page's copy and applies an accepted result at once. The owner is
// disabled while the dialog is open and enabled again whether the dialog was accepted or
// cancelled.
short kvoDimGDTEditPage::evtBTN_Advanced(kvoEvent& event) {
    if (event.Reason() != kEvPushClick || m_entities.size() != 1) return 0;
    auto* dialog = new kvoGDTDlgC(&m_data, 0, 0x4000001);
    if (m_owner) m_owner->Disable();
    const short accepted = dialog->Manage();
    if (m_owner) m_owner->Enable(1);
    if (accepted && dialog->ReadGDTData(m_data)) {
        // Set before ForceApply, because ApplyChanges writes m_data to the dimension only when
        // this flag is set.
        m_dataChanged = 1;
        // The dialog is gone before the apply starts. Setting the pointer to null makes the delete
        // further down do nothing on this path, while it still frees a cancelled dialog.
        delete dialog;
        dialog = nullptr;
        // The dialog's frame is applied at once, with whatever else the pages hold.
        if (m_owner) m_owner->ForceApply();
    }
    delete dialog;
    return 0;
}

// Follows the plan of the dimension page: read the controls, leave if nothing was edited, then
// record undo, write and request regeneration frame by frame. The frame contents come from m_data,
// which the Advanced dialog filled.
void kvoDimGDTEditPage::ApplyChanges() {
    double leader = 0;
    const bool leaderChanged = m_leader && m_leader->ValChanged(leader);
    m_units.Read(m_unitsList);
    const EntEditTriState* pairs[4] = {&m_dimLeading, &m_dimTrailing, &m_tolLeading,
                                       &m_tolTrailing};
    bool clicked = false;
    for (const EntEditTriState* p : pairs)
        clicked = clicked || p->changed;
    // m_units.mixed has its meaning from Read here: set means that no new unit was picked.
    if (!m_dataChanged && !leaderChanged && m_units.mixed && !clicked) return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        DimenClass* d = Dim(e);
        d->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        bool due = false;
        // Both sides are in the display unit; the typed value is converted to inches for the
        // setter.
        if (leaderChanged && MATHU_ValChanged(leader, Shown(d->ArrowLeader(1)))) {
            d->ArrowLeader(UNIT_ConvertFrom(leader, -1), 1);
            due = true;
        }
        if (!m_units.mixed) {
            d->SetDisplayUnits(m_units.units);
            due = true;
        }
        if (ApplyPair(m_dimLeading, d->DimLeadingZeros(), &DimenClass::DimLeadingZeros, d))
            due = true;
        if (ApplyPair(m_dimTrailing, d->DimTrailingZeros(), &DimenClass::DimTrailingZeros, d))
            due = true;
        if (ApplyPair(m_tolLeading, d->TolLeadingZeros(), &DimenClass::TolLeadingZeros, d))
            due = true;
        if (ApplyPair(m_tolTrailing, d->TolTrailingZeros(), &DimenClass::TolTrailingZeros, d))
            due = true;
        // The contents are copied into the record the dimension already has, so its pointer and
        // ownership stay as they are. A dimension without a record is skipped and gets none.
        if (m_dataChanged && d->dimData.gdtData) {
            *d->dimData.gdtData = m_data;
            // The dimension holds a tolerance type of its own beside the frame data, so it is set
            // from the same tolFormat to keep the two in agreement.
            d->ToleranceType(m_data.tolFormat);
            due = true;
        }
        if (due) LINK_SetRegenDue(1, e);
    }
}
