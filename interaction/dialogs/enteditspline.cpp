// The spline, Bezier spline and vector spline pages of the Edit Object palette.

#include "interaction/dialogs/enteditspline.h"

#include "foundation/geometry/mathu.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/curves/bspline.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "platform/system/sys_toolkit.h"

namespace {

// The list's id is the last of the run 504 to 511 that Activate hides as a block, so the point
// controls must keep their ids inside that run.
constexpr unsigned kStartBox = 501, kStartAngle = 500, kEndBox = 503, kEndAngle = 502;
constexpr unsigned kSplineList = 511;
// A kept angle no typed angle equals, so that any typed one counts as a change.
constexpr double kNoAngle = 99999.0;

// False for null, for another entity type or subtype, and for view-generated entities, so callers
// can refuse on this one test.
bool IsSplineOf(EntData* e, unsigned char subtype) {
    return e && e->m_flags.type == ENT_BSPL && e->m_flags.subtype == subtype &&
           !ENTEDIT_IsViewGenerated(e);
}

} // namespace

// ----- Spline through points

kvoSplineEditPage::kvoSplineEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 16, ENTEDIT_GeometryCaption().c_str(), flags) {
    AddHidden(new kvoGroupControl(m_owner, static_cast<unsigned>(-1), 0,
                                  ENTEDIT_Text(kStr2371_EndTangents).c_str(),
                                  kvoRect(0, 1, 194, 45)));
    m_start.box =
        new kvoCheckBtnControl(m_owner, kStartBox, 0x10000001, ENTEDIT_Text(kStr2372_Start).c_str(),
                               kvoRect(3, 21, 49, 37), nullptr);
    AddHidden(m_start.box);
    m_start.field = new kvoEditControl(m_owner, kStartAngle, 0, "", kvoRect(51, 17, 99, 40));
    AddHidden(m_start.field);
    m_end.box =
        new kvoCheckBtnControl(m_owner, kEndBox, 0x10000001, ENTEDIT_Text(kStr2373_End).c_str(),
                               kvoRect(103, 21, 140, 37), nullptr);
    AddHidden(m_end.box);
    m_end.field = new kvoEditControl(m_owner, kEndAngle, 0, "", kvoRect(142, 17, 190, 40));
    AddHidden(m_end.field);
    m_pts.Build(this, m_owner, 504, 505, 508, kSplineList, 46, 63, 68, 85, 132);
}

// Only the mixed flags need clearing here: the first spline added afterwards overwrites both
// angles and both frozen states.
short kvoSplineEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_pts.Reset();
    m_start.angleMixed = m_start.frozenMixed = m_end.angleMixed = m_end.frozenMixed = 0;
    return 1;
}

// Merges the spline into both ends. The first one supplies the values and later ones can only
// raise the mixed flags: with start angles 30, 30 and 45 the third sets angleMixed while angle
// stays 30. Null, or a page that no longer accepts, returns the current state unchanged.
short kvoSplineEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!m_pts.list || !IsSplineOf(e, 1)) return Refuse();
    auto* s = static_cast<BSplClass*>(e);
    const double a[2] = {s->StartAngle(), s->EndAngle()};
    End* ends[2] = {&m_start, &m_end};
    for (int i = 0; i < 2; ++i) {
        End& end = *ends[i];
        // Any status other than 1 loads as not frozen. Apply writes the status only when the box
        // was changed, so such a value survives an Apply that leaves the box alone.
        const short frozen = s->m_slopeStatus[i] == 1;
        if (m_entities.empty()) {
            end.angle = a[i];
            end.frozen = frozen;
        } else {
            if (!end.angleMixed && MATHU_ValChanged(end.angle, a[i])) end.angleMixed = 1;
            if (!end.frozenMixed && end.frozen != frozen) end.frozenMixed = 1;
        }
    }
    // Comes after the loop, because an empty m_entities is what marks the first spline there.
    Hold(e);
    return m_accept;
}

// Shows the end's angle, blank when the splines differ, and opens the field only for a known,
// frozen slope. The state is a parameter because LockChange passes the box's new state while
// end.frozen still holds the loaded one.
void kvoSplineEditPage::ManageAngle(End& end, short frozen) {
    if (!end.field) return;
    if (end.angleMixed) {
        end.field->SetText("");
        end.angle = kNoAngle;
    } else {
        end.field->SetAngleText(end.angle, 6);
    }
    end.field->Enable(end.frozenMixed ? 0 : frozen == 1);
}

short kvoSplineEditPage::Manage() {
    if (!m_pts.list || !kvoEntEditCtlPage::Manage()) return 0;
    for (End* end : {&m_start, &m_end}) {
        if (end->box) {
            if (end->frozenMixed) {
                end->box->SetUnknown();
                // Neither 0 nor 1, so in ReadEnd a box the user then checks or unchecks counts as
                // a change either way.
                end->frozen = -1;
            } else {
                end->box->SetChecked(end->frozen);
            }
        }
        ManageAngle(*end, end->frozen);
    }
    // The slope points, the last two, are no rows.
    if (m_entities.size() == 1 && m_pts.Load(m_entities[0], m_entities[0]->GetNumDefPts() - 2)) {
        m_pts.LoadList();
        m_pts.list->SetCurItem(0u);
        m_pts.SelChange(true);
    }
    return 1;
}

// Several splines have no common point list, so its controls are hidden, after the base call has
// done its own showing. With one spline or none they stay as the base call left them.
short kvoSplineEditPage::Activate(short show, short focus) {
    kvoEntEditCtlPage::Activate(show, focus);
    if (show && m_owner && !m_entities.empty() && m_entities.size() != 1)
        for (unsigned id = 504; id <= 511; ++id)
            m_owner->ShowControl(id, 0);
    return 1;
}

// Follows a click on an end's box. An undecided box settles on unchecked, and the field is then
// rewritten from end.angle and enabled or disabled to match. end.frozen is left alone so that
// ReadEnd can still tell whether the box differs from the loaded state.
void kvoSplineEditPage::LockChange(End& end) {
    if (!end.box) return;
    short state;
    if (end.box->IsUnknown()) {
        end.box->SetUnchecked();
        state = 0;
    } else {
        state = end.box->IsChecked() ? 1 : 0;
    }
    // Must be cleared before ManageAngle, which keeps the field disabled while it is set.
    end.frozenMixed = 0;
    ManageAngle(end, state);
    if (state == 1 && end.field) {
        end.field->SetFocus(true);
        end.field->SelectAll();
    }
}

short kvoSplineEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if ((id == kStartBox || id == kEndBox) && event.Reason() == kEvCheckClick) {
        LockChange(id == kStartBox ? m_start : m_end);
        return 0;
    }
    if (id == kSplineList && event.Reason() == kEvSelChange) {
        m_pts.SelChange(!m_entities.empty());
        event.SetHandled();
        return 1;
    }
    return 0;
}

// Turns the two mixed flags into "leave alone" flags for ApplyChanges: each starts at 1 and drops
// to 0 only for a real change. With frozen loaded as 1, an unchecked box gives frozen 0 and
// frozenMixed 0, so 0 is written; a box still undecided matches neither branch and writes nothing.
void kvoSplineEditPage::ReadEnd(End& end) {
    end.frozenMixed = 1;
    if (end.box && end.box->IsChecked() && end.frozen != 1) {
        end.frozen = 1;
        end.frozenMixed = 0;
    } else if (end.box && end.box->IsUnchecked() && end.frozen != 0) {
        end.frozen = 0;
        end.frozenMixed = 0;
    }
    end.angleMixed = 1;
    double typed = 0;
    if (end.field && EditAngleChanged(end.field, end.angle, &typed)) {
        end.angle = typed;
        end.angleMixed = 0;
    }
}

void kvoSplineEditPage::ApplyChanges() {
    ReadEnd(m_start);
    ReadEnd(m_end);
    m_pts.Release();
    // Points are editable only with a single spline; the size test also guards the access to
    // element 0.
    const bool points = m_entities.size() == 1 && m_pts.AnyMoved(m_entities[0]);
    if (m_start.frozenMixed && m_start.angleMixed && m_end.frozenMixed && m_end.angleMixed &&
        !points)
        return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        auto* s = static_cast<BSplClass*>(e);
        // Recorded before the first change below, so that undo gets the spline's earlier state.
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // The flag first: a new angle then holds the slope whatever the box said.
        if (!m_start.frozenMixed) s->m_slopeStatus[0] = m_start.frozen ? 1 : 0;
        if (!m_start.angleMixed) s->ModifyStartAngle(m_start.angle);
        if (!m_end.frozenMixed) s->m_slopeStatus[1] = m_end.frozen ? 1 : 0;
        if (!m_end.angleMixed) s->ModifyEndAngle(m_end.angle);
        if (points) m_pts.Apply(e, [](long) {});
        LINK_SetRegenDue(1, e);
    }
}

// ----- Bezier and vector splines

kvoPointsSplinePage::kvoPointsSplinePage(kvoEntEditOwner* owner, unsigned pageId, unsigned firstId,
                                         unsigned char subtype, unsigned flags)
    : kvoEntEditCtlPage(owner, pageId, ENTEDIT_GeometryCaption().c_str(), flags),
      m_subtype(subtype), m_listId(firstId + 7) {
    // The list id passed here must equal the one DispatchEvent compares with, firstId + 7.
    m_pts.Build(this, m_owner, firstId, firstId + 1, firstId + 4, m_listId, 1, 18, 68, 85, 87);
}

short kvoPointsSplinePage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_pts.Reset();
    return 1;
}

short kvoPointsSplinePage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    // One spline of the kind at a time.
    if (!m_pts.list || !IsSplineOf(e, m_subtype) || !m_entities.empty()) return Refuse();
    Hold(e);
    return m_accept;
}

short kvoPointsSplinePage::Manage() {
    if (!m_pts.list || !kvoEntEditCtlPage::Manage()) return 0;
    EntData* e = m_entities.empty() ? nullptr : m_entities[0];
    // No entity gives 0 rows. For subtype 4 with 8 definition points, the halving below leaves 4
    // rows while the show-points bit is off.
    long rows = e ? e->GetNumDefPts() : 0;
    // A Bezier spline lists its slope points only while it shows its points.
    if (e && m_subtype == 4 && !(e->m_flags.displayBits & ENT_SHOW_POINTS)) rows /= 2;
    const bool loaded = m_entities.size() == 1 && m_pts.Load(e, rows);
    if (loaded) {
        m_pts.LoadList();
        m_pts.list->SetCurItem(0u);
        m_pts.SelChange(true);
    }
    // Subtype 3 keeps its page even when no points could be loaded; other subtypes report failure.
    return loaded || m_subtype == 3;
}

short kvoPointsSplinePage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id != m_listId || event.Reason() != kEvSelChange) return 0;
    m_pts.SelChange(!m_entities.empty());
    event.SetHandled();
    return 1;
}

void kvoPointsSplinePage::ApplyChanges() {
    m_pts.Release();
    // Leaves before Undo, so an Apply without a moved point records nothing.
    if (m_entities.size() != 1 || !m_pts.AnyMoved(m_entities[0])) return;
    EntData* e = m_entities[0];
    e->Undo(m_subtype == 3 ? UNDO_PTS : UNDO_MISC_DATA, UNDO_FLG_NONE);
    // Apply must stay on the left of the ||: on the right it would be skipped for every subtype
    // but 3 and the points never written. Subtype 3 regenerates only when Apply returns nonzero,
    // the others always.
    if (m_pts.Apply(e, [](long) {}) || m_subtype != 3) LINK_SetRegenDue(1, e);
}
