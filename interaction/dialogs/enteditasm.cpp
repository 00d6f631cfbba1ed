// The assembly offset, drawing-view scale and constraint offset pages of the Edit Object palette.

#include "interaction/dialogs/enteditasm.h"

#include "foundation/geometry/mathu.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmsketch.h"
#include "model/drafting/auxview.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "model/solids/assembly.h"

namespace {

// Shows one number of the selected entities in one edit field and writes an edited number back to
// them. On each page, AddEntity accepts entities of a single kind and feeds their value to the
// field; ApplyChanges reads the field and writes the number to the held entities, with an undo
// record before each write and a regeneration mark after it. Offsets pass through a unit
// conversion in both directions, while a view scale is used as it is. Row builds the label and the
// field, and the page keeps only the field.
constexpr unsigned kStrInvalidValue = 2387, kStrInvalidTitle = 2388;
constexpr unsigned char kAssemblySubtype = 45;
// Built from two picked connection points: it has no offset.
constexpr short kConnectionAssembly = 5;

// An assembly read from a file is a plain solid with the same fields (kind in S1, offset in
// D1, as AssemblyClass keeps them).
short AsmType(EntData* e) {
    return static_cast<SolidClass*>(e)->data.S1;
}
double& AsmOffset(EntData* e) {
    return static_cast<SolidClass*>(e)->data.D1;
}

// Registers the label and then the field, each with the owner first and the page second. Only the
// field is returned, because the pages have no further use for the label.
kvoFloatControl* Row(kvoEntEditCtlPage* page, kvoEntEditOwner* owner, unsigned labelId,
                     unsigned caption, kvoRect label, unsigned fieldId, kvoRect field) {
    auto add = [page, owner](kvoControl* c) {
        owner->AddControl(c);
        page->AddControl(c, 0);
    };
    add(new kvoTextControl(owner, labelId, 4, ENTEDIT_Text(caption).c_str(), label));
    auto* f = new kvoFloatControl(owner, fieldId, 0, 0.0, field);
    add(f);
    return f;
}

} // namespace

// ----- Assembly page

kvoAssemblyEditPage::kvoAssemblyEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoSolidEditPage(owner, 74, ENTEDIT_GeometryCaption().c_str(), flags) {
    m_offset = Row(this, m_owner, 3400, 222, kvoRect(8, 9, 92, 22), 3401, kvoRect(98, 6, 194, 29));
}

short kvoAssemblyEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    // The order of these tests matters: AsmType casts to SolidClass and reads its data, so it may
    // run only once the type is known to be a solid.
    if (e->m_flags.type != ENT_SOLID || e->m_flags.subtype != kAssemblySubtype ||
        AsmType(e) == kConnectionAssembly)
        return Refuse();
    const double v = UNIT_ConvertTo(AsmOffset(e), -1);
    // The first entity sets the field and later ones merge into it. Hold must stay last: holding
    // the entity earlier would make the list non-empty and send even the first value to the merge.
    if (m_entities.empty())
        m_offset->SetVal(v);
    else
        m_offset->MergeVal(v);
    Hold(e);
    return m_accept;
}

void kvoAssemblyEditPage::ApplyChanges() {
    double v = 0;
    if (!m_offset || !m_offset->ValChanged(v)) return;
    // Converted once, outside the loop, because all held assemblies get the same offset, in the
    // units the model stores.
    const double inches = UNIT_ConvertFrom(v, -1);
    for (EntData* e : m_entities) {
        if (!e) continue;
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        AsmOffset(e) = inches;
        LINK_SetRegenDue(1, e);
    }
}

// ----- Drawing view page

kvoAuxViewEditPage::kvoAuxViewEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 77, ENTEDIT_GeometryCaption().c_str(), flags) {
    m_scale = Row(this, m_owner, 3550, 873, kvoRect(5, 15, 62, 28), 3551, kvoRect(68, 11, 194, 34));
}

short kvoAuxViewEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_AUXVIEW) return Refuse();
    const double s = static_cast<AuxViewClass*>(e)->Scale();
    if (m_entities.empty())
        m_scale->SetVal(s);
    else
        m_scale->MergeVal(s);
    Hold(e);
    return m_accept;
}

void kvoAuxViewEditPage::ApplyChanges() {
    double s = 0;
    const bool changed = m_scale && m_scale->ValChanged(s);
    if (MATHU_ValIsZero(s)) {
        if (m_owner)
            m_owner->ShowMsgBox(1, ENTEDIT_Text(kStrInvalidValue).c_str(),
                                ENTEDIT_Text(kStrInvalidTitle).c_str());
        return;
    }
    if (!changed) return;
    for (EntData* e : m_entities) {
        auto* view = static_cast<AuxViewClass*>(e);
        // A view already at the typed scale is passed over, so it gets neither an undo record nor
        // a needless regeneration.
        if (!view || !MATHU_ValChanged(s, view->Scale())) continue;
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        view->Scale(s);
        LINK_SetRegenDue(1, e);
    }
}

// ----- Constraint offset page

kvoDcmOffsetEditPage::kvoDcmOffsetEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoSolidEditPage(owner, 93, ENTEDIT_GeometryCaption().c_str(), flags) {
    m_offset = Row(this, m_owner, static_cast<unsigned>(-1), 2453, kvoRect(2, 9, 62, 22), 4240,
                   kvoRect(68, 6, 194, 29));
}

short kvoDcmOffsetEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_DCM || static_cast<DCMClass*>(e)->kind != DCM_OFFSET)
        return Refuse();
    // The first merge after a reset sets the field.
    m_offset->MergeVal(UNIT_ConvertTo(static_cast<DCMClass*>(e)->value, -1));
    Hold(e);
    return m_accept;
}

void kvoDcmOffsetEditPage::ApplyChanges() {
    double v = 0;
    if (!m_offset || !m_offset->ValChanged(v)) return;
    const double inches = UNIT_ConvertFrom(v, -1);
    for (EntData* e : m_entities) {
        if (!e) continue;
        auto* c = static_cast<DCMClass*>(e);
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (!MATHU_ValChanged(inches, c->value)) continue;
        c->value = inches;
        LINK_SetRegenDue(1, e);
        // A new distance also affects the sketch the constraint belongs to, so that is marked as
        // well; a null result leaves nothing more to mark.
        if (EntData* sketch = DCM_GetSketchSurface(e)) LINK_SetRegenDue(1, sketch);
    }
}
