// The hatch and picture pages of the Edit Object palette.

#include "interaction/dialogs/entedithatch.h"

#include "foundation/geometry/mathu.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/xhatchdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/annotations/hatch.h"
#include "model/annotations/pict.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "platform/system/sys_toolkit.h"

namespace {
constexpr unsigned kStrInvalidValue = 2387, kStrInvalidTitle = 2388;
constexpr unsigned kScaleWithView = 2901;
} // namespace

// ----- Hatch page

kvoHatchEditPage::kvoHatchEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 75, ENTEDIT_GeometryCaption().c_str(), flags) {
    // Both rows are added hidden. The label and field of a row have ids of their own, 3450 and
    // 3451 for the scale, 3452 and 3453 for the rotation.
    AddHidden(new kvoTextControl(m_owner, 3450, 4, ENTEDIT_Text(kStr873_Scale).c_str(),
                                 kvoRect(5, 7, 62, 20)));
    m_scale = new kvoFloatControl(m_owner, 3451, 0, 0.0, kvoRect(68, 2, 194, 25));
    AddHidden(m_scale);
    AddHidden(new kvoTextControl(m_owner, 3452, 4, ENTEDIT_Text(kStr2229_Angle).c_str(),
                                 kvoRect(5, 33, 62, 46)));
    m_rotation = new kvoFloatControl(m_owner, 3453, 0, 0.0, kvoRect(68, 28, 194, 51));
    m_rotation->DisplayAsAngle(1, 0);
    AddHidden(m_rotation);
}

short kvoHatchEditPage::AddEntity(EntData* e) {
    // A null entity changes nothing, and once m_accept is zero later entities are turned away
    // without being looked at.
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_HATCH) return Refuse();
    auto* h = static_cast<HatchClass*>(e);
    // The first hatch replaces the 0.0 the fields were built with; merging it instead would mix
    // that placeholder into the result.
    if (m_entities.empty()) {
        m_scale->SetVal(h->GetScale(1));
        m_rotation->SetVal(h->GetRotation());
    } else {
        m_scale->MergeVal(h->GetScale(1));
        m_rotation->MergeVal(h->GetRotation());
    }
    // Held last, because an empty m_entities is what marks the first hatch above.
    Hold(e);
    return m_accept;
}

void kvoHatchEditPage::ApplyChanges() {
    double scale = 0, rotation = 0;
    // scale and rotation stay 0 when their field was not changed, so the two flags must guard
    // every later use of them.
    const bool scaled = m_scale && m_scale->ValChanged(scale);
    const bool turned = m_rotation && m_rotation->ValChanged(rotation);
    if (!scaled && !turned) return;
    // A pattern of no spacing cannot be drawn, nor one turned inside out.
    if (scaled && scale <= 0) {
        if (m_owner)
            m_owner->ShowMsgBox(1, ENTEDIT_Text(kStrInvalidValue).c_str(),
                                ENTEDIT_Text(kStrInvalidTitle).c_str());
        // Nothing is written at all: a new rotation typed together with a scale of -2 is dropped
        // with it.
        return;
    }
    for (EntData* e : m_entities) {
        if (!e) continue;
        auto* h = static_cast<HatchClass*>(e);
        // Called before the setters, while the hatch still has its old values.
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // Compared again for each hatch, since the field speaks for all of them: with scales 1 and
        // 2 and a typed 2, only the first is rescaled.
        if (scaled && MATHU_ValChanged(scale, h->GetScale(1))) h->SetScale(scale, 1);
        if (turned) h->SetRotation(rotation);
        LINK_SetRegenDue(1, e);
    }
    XHATCHDLG_Update();
}

// ----- Picture page

kvoImageEditPage::kvoImageEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 64, ENTEDIT_GeometryCaption().c_str(), flags) {
    m_box = new kvoCheckBtnControl(m_owner, kScaleWithView, 0x10000001,
                                   ENTEDIT_Text(kStr2207_ScaleWithView).c_str(),
                                   kvoRect(14, 21, 190, 37), nullptr);
    AddHidden(m_box);
}

short kvoImageEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    // Left set, it would make the next selection show as mixed. m_scaleWithView needs no clearing,
    // as the first picture overwrites it.
    m_mixed = 0;
    return 1;
}

short kvoImageEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (e->m_flags.type != ENT_PICT) return Refuse();
    // Each picture is compared with the first one, and a difference sticks: values 1, 0, 1 end as
    // mixed.
    const unsigned char v = static_cast<PictClass*>(e)->Data().scaleToCorners;
    if (m_entities.empty())
        m_scaleWithView = v;
    else if (!m_mixed && v != m_scaleWithView)
        m_mixed = 1;
    Hold(e);
    return m_accept;
}

short kvoImageEditPage::Manage() {
    const short r = kvoEntEditCtlPage::Manage();
    if (!r || !m_box) return r;
    if (m_mixed) {
        m_box->SetUnknown();
        // 255 equals neither 0 nor 1, so ApplyChanges takes either answer of the user as a change.
        m_scaleWithView = 255;
    } else {
        m_box->SetChecked(m_scaleWithView ? 1 : 0);
    }
    return r;
}

short kvoImageEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id != kScaleWithView || event.Reason() != kEvCheckClick || !m_box) return 0;
    // A click on a box in the unknown state settles it as unchecked. No picture is touched here;
    // ApplyChanges reads the box later.
    if (m_box->IsUnknown()) m_box->SetUnchecked();
    event.SetHandled();
    return 1;
}

void kvoImageEditPage::ApplyChanges() {
    if (!m_box) return;
    // m_scaleWithView is both the value shown and the last one written, so a second call without a
    // new click falls through to the return.
    if (m_box->IsChecked() && m_scaleWithView != 1)
        m_scaleWithView = 1;
    else if (m_box->IsUnchecked() && m_scaleWithView != 0)
        m_scaleWithView = 0;
    else
        return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // Once the value has changed, every held picture gets it, including those that already had
        // it.
        static_cast<PictClass*>(e)->Data().scaleToCorners = m_scaleWithView;
        LINK_SetRegenDue(1, e);
    }
}
