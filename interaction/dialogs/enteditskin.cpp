// The skin, deformation, face-operation, bend, twist, stretch and stitch pages.

#include "interaction/dialogs/enteditskin.h"

#include "foundation/geometry/mathu.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/tapersolid.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfsubtypes.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cmath>

namespace {

// Lets the palette show and change the parameters of skins, deformations, face moves and offsets,
// bends, twists, stretches and stitches. A page's AddEntity checks the entity's kind and merges
// its values into the controls, Manage shows the merged state, and ApplyChanges writes changed
// values back, takes an undo record before the entity is touched and marks it for regeneration.
// The two skin pages share SkinPageCore, which reaches solids and surfaces through a pair of load
// and store functions. The two deformation pages share DeformRows, and the bend, twist, stretch
// and stitch pages differ only in the rows they hand to kvoSolParamEditPage.
constexpr unsigned char kDeformedSurface = 58;
constexpr unsigned char kDeformedSolid = 244;

short IsSolidOf(EntData* e, unsigned char kind) {
    return e && e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kind ? 1 : 0;
}

// The cast is unchecked, so the caller must know that e is a solid; the pages make sure of it in
// AddEntity before they hold an entity.
SolidStruct& Data(EntData* e) {
    return static_cast<SolidClass*>(e)->data;
}

// Parameter n runs from 1 to 7 and is not range-checked; 3 gives D3. The result refers straight
// into the solid, so an undo record must be taken before writing through it.
double& Param(EntData* e, int n) {
    SolidStruct& d = Data(e);
    double* p[7] = {&d.D1, &d.D2, &d.D3, &d.D4, &d.D5, &d.D6, &d.D7};
    return *p[n - 1];
}

// Cuts toward zero and limits to the range of a short: 2.9 gives 2, -2.9 gives -2 and 40000 gives
// 32767. The negated test also catches NaN, which ends up as -32768.
short Truncated(double v) {
    if (!(v > -32768.0 && v < 32768.0)) return v > 0 ? 32767 : -32768;
    return static_cast<short>(std::trunc(v));
}

// A stored draft angle counts as drafted outside -180 to 180.
bool Drafted(SkinOptions const& o) {
    // Angles are stored with 360 added, which keeps an entered 0 (stored as 360) apart from no
    // draft (stored as 0). One angle outside the range is enough.
    return o.startAngle > 180 || o.startAngle < -180 || o.endAngle > 180 || o.endAngle < -180;
}

// The options sit in the solid's general-purpose fields, the two magnitudes in the x and y of
// XAxis. This mapping and the one in StoreSolidSkin must mirror each other, or an Apply would move
// values between options.
SkinOptions LoadSolidSkin(EntData* e) {
    const SolidStruct& d = Data(e);
    SkinOptions o;
    o.arcLength = d.D1;
    o.noTwist = d.D2;
    o.align = d.D3;
    o.simplify = d.D4;
    o.startAngle = d.D5;
    o.endAngle = d.D6;
    o.perpendicular = d.D7;
    o.kind = d.S1;
    o.closing = d.S2;
    o.startMagnitude = d.XAxis.x;
    o.endMagnitude = d.XAxis.y;
    return o;
}

// Writes the whole set of options, changed or not, so o must come from LoadSolidSkin on the same
// solid. The z of XAxis is left alone.
void StoreSolidSkin(EntData* e, SkinOptions const& o) {
    SolidStruct& d = Data(e);
    d.D1 = o.arcLength;
    d.D2 = o.noTwist;
    d.D3 = o.align;
    d.D4 = o.simplify;
    d.D5 = o.startAngle;
    d.D6 = o.endAngle;
    d.D7 = o.perpendicular;
    d.S1 = o.kind;
    d.S2 = o.closing;
    d.XAxis.x = o.startMagnitude;
    d.XAxis.y = o.endMagnitude;
}

// The surface counterpart of LoadSolidSkin. The cast's result is used without a test, so e must
// have passed _IsSurfSkin. The integer m_intA is widened to a double so that both kinds of skin
// fit one SkinOptions.
SkinOptions LoadSurfSkin(EntData* e) {
    const ASurfClass* s = ASURF_Cast(e);
    SkinOptions o;
    o.arcLength = s->m_constructDoubles[0];
    o.noTwist = s->m_constructDoubles[1];
    o.align = s->m_constructDoubles[2];
    o.simplify = s->m_constructDoubles[3];
    o.startAngle = s->m_constructDoubles[4];
    o.endAngle = s->m_constructDoubles[5];
    o.perpendicular = s->m_intA;
    o.kind = s->m_s1;
    o.closing = s->m_s2;
    o.startMagnitude = s->m_xAxis.x;
    o.endMagnitude = s->m_xAxis.y;
    return o;
}

void StoreSurfSkin(EntData* e, SkinOptions const& o) {
    ASurfClass* s = ASURF_Cast(e);
    s->m_constructDoubles[0] = o.arcLength;
    s->m_constructDoubles[1] = o.noTwist;
    s->m_constructDoubles[2] = o.align;
    s->m_constructDoubles[3] = o.simplify;
    s->m_constructDoubles[4] = o.startAngle;
    s->m_constructDoubles[5] = o.endAngle;
    // Nothing is lost in the cast: the value was either read from this same integer or set to 0 or
    // 1 from a box.
    s->m_intA = static_cast<int32_t>(o.perpendicular);
    s->m_s1 = o.kind;
    s->m_s2 = o.closing;
    s->m_xAxis.x = o.startMagnitude;
    s->m_xAxis.y = o.endMagnitude;
}

// The value of a box in a skin: 0 or 1 for the plain options, the raw closing value.
short BoxValue(SkinOptions const& o, SkinPageCore::Box b) {
    switch (b) {
    case SkinPageCore::CHK_CloseLastWithFirst:
        return o.closing;
    case SkinPageCore::CHK_SimplifySurf:
        return Truncated(o.simplify);
    case SkinPageCore::CHK_AutoAlignSections:
        return Truncated(o.align);
    case SkinPageCore::CHK_ArcLenParam:
        return Truncated(o.arcLength);
    case SkinPageCore::CHK_MinimizeTwist:
        return Truncated(o.noTwist);
    case SkinPageCore::CHK_SkinPerp:
        return Truncated(o.perpendicular);
    default:
        // The draft box has no stored field of its own; its state follows from the two angles.
        return Drafted(o) ? 1 : 0;
    }
}

// The four draft values as entered: angles without their offset, 0 without draft.
void DraftValues(SkinOptions const& o, double* v) {
    // A stored 365 is shown as 5 and a stored 357 as -3. Without draft the magnitudes read 1, not
    // 0, whatever the skin has stored.
    const bool on = Drafted(o);
    v[SkinPageCore::kStartAngle] = on ? o.startAngle - 360 : 0;
    v[SkinPageCore::kEndAngle] = on ? o.endAngle - 360 : 0;
    v[SkinPageCore::kStartMag] = on ? o.startMagnitude : 1;
    v[SkinPageCore::kEndMag] = on ? o.endMagnitude : 1;
}

// Where a box shows checked, unchecked or mixed.
void ShowBox(kvoCheckBtnControl* box, short mixed, short value) {
    // Any nonzero value shows as checked, which matters for the closing value: ApplyChanges stores
    // 2 for a closed skin.
    if (box) box->SetChecked(mixed ? -1 : value ? 1 : 0);
}

// A click that left a box mixed leaves it unchecked.
void Definite(kvoCheckBtnControl* box) {
    if (box && box->IsUnknown()) box->SetUnchecked();
}

} // namespace

short _IsSolSkin(EntData* e) {
    return IsSolidOf(e, kSolidSkin);
}
short _IsSurfSkin(EntData* e) {
    return e && e->m_flags.type == ENT_ASURF && e->m_flags.subtype == kASurfSkin ? 1 : 0;
}
short _IsSolDeform(EntData* e) {
    return IsSolidOf(e, kDeformedSolid);
}
short _IsSurfDeform(EntData* e) {
    return e && e->m_flags.type == ENT_ASURF && e->m_flags.subtype == kDeformedSurface ? 1 : 0;
}
short _IsSolFaceMove(EntData* e) {
    return IsSolidOf(e, kSolidMoveFaces);
}
short _IsSolOffsetFace(EntData* e) {
    return IsSolidOf(e, kSolidOffsetFaces);
}
short _IsSolBend(EntData* e) {
    return IsSolidOf(e, kSolidBend);
}
short _IsSolTwist(EntData* e) {
    return IsSolidOf(e, kSolidTwist);
}
short _IsSolStretch(EntData* e) {
    return IsSolidOf(e, kSolidStretch);
}
short _IsSolStitch(EntData* e) {
    return IsSolidOf(e, kSolidStitch);
}

// ----- Skins

SkinPageCore::SkinPageCore(kvoEntEditCtlPage* page, kvoEntEditOwner* owner, unsigned firstId,
                           short guideLink, SkinOptions (*load)(EntData*),
                           void (*store)(EntData*, SkinOptions const&))
    : m_page(page), m_owner(owner), m_first(firstId), m_guideLink(guideLink), m_load(load),
      m_store(store) {}

// The ids do not follow the order of the Box values: with a first id of 4380, box 2 has id 4383
// and box 5 has id 4382. DispatchEvent finds the clicked box through this same function, so the
// table must hold no offset twice.
unsigned SkinPageCore::BoxId(Box b) const {
    static const unsigned kOffsets[kBoxes] = {0, 1, 3, 4, 5, 2, 6};
    return m_first + kOffsets[b];
}

// The page passes in how a control is added to it, so this code serves both skin pages. The other
// methods use the boxes and fields without testing for null, so this has to run first.
void SkinPageCore::Build(std::function<void(kvoControl*)> const& add) {
    static const unsigned kLabels[kBoxes] = {3555, 3556, 3557, 3558, 3559, 4701, 4702};
    for (int b = 0; b < kBoxes; ++b) {
        const short top = static_cast<short>(3 + 15 * b);
        m_boxes[b] =
            new kvoCheckBtnControl(m_owner, BoxId(Box(b)), 0, ENTEDIT_Text(kLabels[b]).c_str(),
                                   kvoRect(4, top, 194, short(top + 15)), nullptr);
        add(m_boxes[b]);
    }
    // Start angle, start magnitude, end angle, end magnitude from the top.
    static const Value kRows[kValues] = {kStartAngle, kStartMag, kEndAngle, kEndMag};
    // These labels are indexed by Value, while kRows gives the order on screen; the loop goes by
    // row and looks up the label through v.
    static const unsigned kValueLabels[kValues] = {2117, 2118, 4703, 4704};
    for (int r = 0; r < kValues; ++r) {
        const Value v = kRows[r];
        // The seven boxes of 15 units starting at 3 end at 108, where the first value row begins.
        // Another box would have to push these rows down.
        const short top = static_cast<short>(108 + 21 * r);
        // The label takes the id just below its field's id, so that id has to stay free.
        add(new kvoTextControl(m_owner, FieldId(v) - 1, 4, ENTEDIT_Text(kValueLabels[v]).c_str(),
                               kvoRect(14, short(top + 3), 94, short(top + 17))));
        m_fields[v] =
            new kvoEditControl(m_owner, FieldId(v), 0, "", kvoRect(104, top, 184, short(top + 21)));
        add(m_fields[v]);
    }
}

// Clears the merged state but not the controls, which keep their old look until the next Manage.
void SkinPageCore::Reset() {
    m_guided = m_unguided = 0;
    for (int b = 0; b < kBoxes; ++b)
        m_loaded[b] = m_differs[b] = 0;
    for (EntEditValue& v : m_values)
        v = EntEditValue{};
}

bool SkinPageCore::HasGuides(EntData* e) const {
    return LINK_CountLinks(e, LINK_DIR_PARENT, m_guideLink) > 0;
}

// The first skin sets the values that later ones are compared with. A difference stays marked
// until Reset: values 1, 0, 1 still leave the box mixed.
void SkinPageCore::Merge(EntData* e, bool first) {
    const SkinOptions o = m_load(e);
    double draft[kValues];
    DraftValues(o, draft);
    for (int b = 0; b < kBoxes; ++b) {
        const short v = BoxValue(o, Box(b));
        if (first)
            m_loaded[b] = v;
        else if (v != m_loaded[b])
            m_differs[b] = 1;
    }
    // The draft merges like every other option: a skin drafted otherwise shows blank.
    for (int v = 0; v < kValues; ++v)
        m_values[v].Merge(first, draft[v], false);
    // EnableTwistAndArc needs to know whether any of the skins has guide curves, so they are
    // counted here rather than searched for later.
    if (HasGuides(e))
        ++m_guided;
    else
        ++m_unguided;
}

short SkinPageCore::Manage() {
    for (int b = 0; b < kBoxes; ++b) {
        // -1 equals neither 0 nor 1, so whichever definite state the user gives a mixed box counts
        // as a change in ApplyChanges.
        if (m_differs[b]) m_loaded[b] = -1;
        ShowBox(m_boxes[b], m_differs[b], m_loaded[b]);
    }
    for (int v = 0; v < kValues; ++v)
        ENTEDIT_ShowValue(m_fields[v], m_values[v], false, false, 0);
    EnableValues(false);
    EnableTwistAndArc();
    return 1;
}

// The draft values can be edited only with the draft box checked and CHK_SkinPerp unchecked. The
// draft box itself is switched only when draftBox is set, which a click on CHK_SkinPerp asks for.
void SkinPageCore::EnableValues(bool draftBox) {
    const bool perp = m_boxes[CHK_SkinPerp]->IsChecked();
    const bool draft = m_boxes[CHK_Draft]->IsChecked();
    if (draftBox) m_boxes[CHK_Draft]->Enable(perp ? 0 : 1);
    for (kvoEditControl* f : m_fields)
        f->Enable(!perp && draft ? 1 : 0);
}

void SkinPageCore::EnableTwistAndArc() {
    // Twist and arc length are closed off only when the skins are closed and none has guide
    // curves; a single guided skin in the selection keeps both boxes enabled.
    const bool closedOwnFit = m_boxes[CHK_CloseLastWithFirst]->IsChecked() && m_guided == 0;
    m_boxes[CHK_MinimizeTwist]->Enable(closedOwnFit ? 0 : 1);
    m_boxes[CHK_ArcLenParam]->Enable(closedOwnFit ? 0 : 1);
}

// The pages call this after the base Activate, so the hiding comes last. ApplyChanges skips the
// closing box under the same condition, so a hidden box cannot write.
void SkinPageCore::Activate(short show) {
    if (show && AllHaveGuideCurves()) m_boxes[CHK_CloseLastWithFirst]->Show(0);
}

short SkinPageCore::DispatchEvent(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvCheckClick) return 0;
    int box = -1;
    for (int b = 0; b < kBoxes; ++b)
        if (BoxId(Box(b)) == id) box = b;
    if (box < 0) return 0;
    // A mixed box is settled first because the enabling code below reads its checked state.
    Definite(m_boxes[box]);
    if (box == CHK_CloseLastWithFirst) EnableTwistAndArc();
    if (box == CHK_SkinPerp) EnableValues(true);
    if (box == CHK_Draft) EnableValues(false);
    // The loaded value is set to the opposite of the new state: a click that leaves the box
    // checked stores 0, and ApplyChanges then sees 1 against 0.
    if (box == CHK_Draft) {
        // Every click on the draft box counts as a change at the next Apply.
        m_loaded[CHK_Draft] = m_boxes[CHK_Draft]->IsChecked() ? 0 : 1;
        // The click has given the box a definite state, so the difference found while merging no
        // longer holds.
        m_differs[CHK_Draft] = 0;
        event.SetHandled();
    }
    return 1;
}

// Works in two passes. The first finds out which controls changed and makes their new states the
// baseline for the next Apply. The second loads the options of each skin, changes the local copy
// and stores it only if something had to be written.
void SkinPageCore::ApplyChanges(std::vector<EntData*> const& skins) {
    bool changed[kBoxes] = {};
    bool any = false;
    for (int b = 0; b < kBoxes; ++b) {
        if (b == CHK_CloseLastWithFirst && AllHaveGuideCurves()) continue;
        kvoCheckBtnControl* box = m_boxes[b];
        // A box still mixed was not decided by the user, so each skin keeps its own setting.
        if (box->IsUnknown()) continue;
        const short state = box->IsChecked() ? 1 : 0;
        if (m_loaded[b] == state) continue;
        // From here on the loaded value is the new state; the second pass writes it into the
        // skins.
        m_loaded[b] = state;
        changed[b] = any = true;
    }
    bool valueChanged[kValues] = {};
    bool draftValues = false;
    for (int v = 0; v < kValues; ++v) {
        valueChanged[v] = ENTEDIT_ReadValue(m_fields[v], m_values[v], false, false);
        draftValues |= valueChanged[v];
    }
    any |= draftValues;
    if (!any) return;
    // With the box still mixed, each skin's own draft state decides below whether typed values are
    // stored for it.
    const bool boxMixed = m_boxes[CHK_Draft]->IsUnknown() != 0;
    const bool boxOn = m_boxes[CHK_Draft]->IsChecked() != 0;
    for (EntData* e : skins) {
        SkinOptions o = m_load(e);
        bool recorded = false;
        // Takes at most one undo record per skin. The entity is not touched until m_store, so the
        // record holds the old options even when it is taken halfway through the changes to o.
        auto record = [&] {
            if (!recorded) e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            recorded = true;
        };
        // Compares by whole number: a stored 1.0 with a box now checked is left alone, and that
        // skin gets no undo record or regeneration on this account.
        const auto plain = [&](Box b, double& slot) {
            if (changed[b] && Truncated(slot) != m_loaded[b]) {
                record();
                slot = m_loaded[b];
            }
        };
        // In a mixed selection the closing value is written only to the skins without guide
        // curves.
        if (changed[CHK_CloseLastWithFirst] && !HasGuides(e) &&
            o.closing != m_loaded[CHK_CloseLastWithFirst]) {
            record();
            // Closed is stored as 2 and open as 0, so the box state of 1 is never stored itself.
            o.closing = m_loaded[CHK_CloseLastWithFirst] == 1 ? 2 : 0;
        }
        plain(CHK_AutoAlignSections, o.align);
        plain(CHK_SimplifySurf, o.simplify);
        plain(CHK_SkinPerp, o.perpendicular);
        // Skins of any other kind keep their arc length, twist and draft settings even when those
        // controls were changed.
        if (o.kind == 0) {
            plain(CHK_ArcLenParam, o.arcLength);
            plain(CHK_MinimizeTwist, o.noTwist);
            // The draft is written only where its box or a value was changed; a blank value
            // keeps this skin's own.
            if (changed[CHK_Draft] || draftValues) {
                const bool on = boxMixed ? Drafted(o) : boxOn;
                // Typing a start angle of 5 on a skin stored with 365 and 357 starts from 5 and -3
                // here. For a skin without draft the starting values are 0 for the angles and 1
                // for the magnitudes.
                double own[kValues];
                DraftValues(o, own);
                double v[kValues];
                for (int i = 0; i < kValues; ++i)
                    v[i] = valueChanged[i] ? m_values[i].value : own[i];
                record();
                if (on) {
                    // The offset removed by DraftValues goes back on: 5 is stored as 365, and an
                    // untouched -3 returns to 357.
                    o.startAngle = v[kStartAngle] + 360;
                    o.endAngle = v[kEndAngle] + 360;
                    o.startMagnitude = v[kStartMag];
                    o.endMagnitude = v[kEndMag];
                } else {
                    // Zero angles alone mark the skin as undrafted; its stored magnitudes stay but
                    // are not shown while there is no draft.
                    o.startAngle = o.endAngle = 0;
                }
            }
        }
        // A skin that already had all the new settings is neither stored nor regenerated.
        if (!recorded) continue;
        m_store(e, o);
        LINK_SetRegenDue(1, e);
    }
}

// The core is told how guide curves are linked to solids and how solids store the options. Its box
// ids run from 4380 to 4386.
kvoSolSkinEditPage::kvoSolSkinEditPage(kvoEntEditOwner* owner, unsigned userData)
    : kvoSolidEditPage(owner, 100, EDIT_GEOMETRY_NAME, userData),
      m_core(this, owner, 4380, LINK_SOLID_GUIDECURVE, LoadSolidSkin, StoreSolidSkin) {
    m_core.Build([this](kvoControl* c) { AddHidden(c); });
}

short kvoSolSkinEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsSolSkin(e)) return Refuse();
    // Merging comes before Hold, because the empty list is what marks the first skin.
    m_core.Merge(e, m_entities.empty());
    Hold(e);
    return 1;
}

short kvoSolSkinEditPage::Reset() {
    kvoSolidEditPage::Reset();
    m_core.Reset();
    return 1;
}

short kvoSolSkinEditPage::Manage() {
    const short r = kvoSolidEditPage::Manage();
    // When the base page reports nothing to show, the boxes and fields are left as they were.
    return r ? m_core.Manage() : 0;
}

short kvoSolSkinEditPage::Activate(short show, short focus) {
    const short r = kvoSolidEditPage::Activate(show, focus);
    m_core.Activate(show);
    return r;
}

short kvoSolSkinEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    return m_core.DispatchEvent(id, event);
}

void kvoSolSkinEditPage::ApplyChanges() {
    m_core.ApplyChanges(m_entities);
}

// The same core as on the solid page, with ids from 3900, the guide link of surfaces and the
// surface's own storage.
kvoSurfSkinEditPage::kvoSurfSkinEditPage(kvoEntEditOwner* owner, unsigned userData)
    : kvoEntEditCtlPage(owner, 84, EDIT_GEOMETRY_NAME, userData),
      m_core(this, owner, 3900, LINK_SURFACE_GUIDECURVE, LoadSurfSkin, StoreSurfSkin) {
    m_core.Build([this](kvoControl* c) { AddHidden(c); });
}

short kvoSurfSkinEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsSurfSkin(e)) return Refuse();
    // As on the solid page, the merge must see the list before this skin is added to it.
    m_core.Merge(e, m_entities.empty());
    Hold(e);
    return 1;
}

short kvoSurfSkinEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_core.Reset();
    return 1;
}

short kvoSurfSkinEditPage::Manage() {
    const short r = kvoEntEditCtlPage::Manage();
    return r ? m_core.Manage() : 0;
}

short kvoSurfSkinEditPage::Activate(short show, short focus) {
    const short r = kvoEntEditCtlPage::Activate(show, focus);
    m_core.Activate(show);
    return r;
}

short kvoSurfSkinEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    return m_core.DispatchEvent(id, event);
}

void kvoSurfSkinEditPage::ApplyChanges() {
    m_core.ApplyChanges(m_entities);
}

// ----- Deformations

void DeformRows::Build(kvoEntEditOwner* owner, unsigned first, unsigned gap,
                       std::function<void(kvoControl*)> const& add) {
    firstLabel = first;
    static const unsigned kLabels[4] = {2477, 2478, 2479, 2111};
    // The magnitude takes two ids and each later row three: label, field, slider. From 3200 with
    // no gap the rows start at 3200, 3202, 3205 and 3208 and end at 3210, just below the option
    // buttons. From 4050 with a gap of 1 they end at 4061, just below the tangent box.
    for (int r = 0; r < 4; ++r) {
        const short top = static_cast<short>(25 * r);
        // The surface page leaves one id unused after its magnitude field.
        const unsigned label = r == 0 ? first : first + 3u * unsigned(r) - 1u + gap;
        add(new kvoTextControl(owner, label, 4, ENTEDIT_Text(kLabels[r]).c_str(),
                               kvoRect(2, short(top + 4), 77, short(top + 17))));
        // The magnitude has no slider, so the arrays of fields and sliders start at the second
        // row, at index r - 1.
        if (r == 0) {
            magnitude = new kvoFloatControl(owner, label + 1, 0, 0.0, kvoRect(82, 1, 162, 24));
            add(magnitude);
            continue;
        }
        fields[r - 1] = new kvoFloatControl(owner, label + 1, 0x10000000, 0.0,
                                            kvoRect(82, short(top + 1), 132, short(top + 24)));
        add(fields[r - 1]);
        kvoSliderControl* s = new kvoSliderControl(
            owner, label + 2, 0, kvoRect(134, short(top + 1), 194, short(top + 24)));
        s->SetMinMax(0.0, 100.0, 100);
        s->SetStepIncr(1.0);
        s->SetPageIncr(10.0);
        sliders[r - 1] = s;
        add(s);
    }
}

// The slider shows whole steps from 0 to 100: 37.8 is placed at 37, 140 at 100 and -5 at 0. NaN
// and infinity go to 0. The number in the field is not changed by this.
void DeformRows::Place(kvoSliderControl* slider, double v) {
    if (!slider) return;
    if (!std::isfinite(v)) v = 0;
    slider->SetValue(std::trunc(std::clamp(v, 0.0, 100.0)));
}

// A field that yields no number, such as a blank one, puts its slider at 0. The sliders must exist
// already, so this runs after Build.
void DeformRows::PlaceAll() {
    for (int i = 0; i < 3; ++i) {
        double v = 0;
        if (!fields[i]->kvoUserObj::GetText(&v)) v = 0;
        Place(sliders[i], v);
    }
}

// Keeps each field and its slider in step. Moving a slider sets the field's text, and the text
// event this causes must not move the slider back, since truncation could shift it. With
// apiTextIsSliders the field is asked whether its text was set by the program; otherwise a flag
// per row remembers it. Returns 0 for events that belong to neither.
short DeformRows::Dispatch(unsigned id, kvoEvent& event, bool apiTextIsSliders) {
    for (int i = 0; i < 3; ++i) {
        if (sliders[i] && id == sliders[i]->GetId()) {
            if (event.Reason() < 2304 || event.Reason() > 2309) return 0;
            auto* s = dynamic_cast<kvoEventSlider*>(&event);
            if (!s) return 0;
            // Set before SetText, because the text event may arrive while that call is still
            // running.
            if (!apiTextIsSliders) sliderWriting[i] = 1;
            fields[i]->SetText(s->m_dValue, static_cast<unsigned char>(255),
                               static_cast<unsigned char>(255));
            event.SetHandled();
            return 1;
        }
        if (fields[i] && id == fields[i]->GetId()) {
            if (event.Reason() != 2048) return 0;
            event.SetHandled();
            double v = 0;
            if (apiTextIsSliders) {
                // Text set by the program came from the slider, which already stands in the right
                // place.
                if (fields[i]->QryAPISetText()) return 1;
                fields[i]->GetText(v);
            } else {
                if (sliderWriting[i]) {
                    // The mark covers one text event; the next one is taken as typed and moves the
                    // slider.
                    sliderWriting[i] = 0;
                    return 1;
                }
                if (!fields[i]->kvoUserObj::GetText(&v)) v = 0;
            }
            Place(sliders[i], v);
            return 1;
        }
    }
    return 0;
}

kvoSolDeformEditPage::kvoSolDeformEditPage(kvoEntEditOwner* owner, unsigned userData)
    : kvoSolidEditPage(owner, 70, EDIT_GEOMETRY_NAME, userData) {
    m_rows.Build(owner, 3200, 0, [this](kvoControl* c) { AddHidden(c); });
    m_set = new kvoRadioBtnSet();
    // AddEntity and ApplyChanges turn these ids, 3211 to 3216, into stored values, and the
    // captions count up from kStr5238_PushAndPull. The order of the buttons therefore cannot be
    // changed here alone.
    for (int i = 0; i < 6; ++i) {
        const short top = static_cast<short>(75 + 30 + 16 * i);
        m_options[i] =
            new kvoRadioBtnControl(owner, 3211u + unsigned(i), 0x10000000,
                                   ENTEDIT_Text(kStr5238_PushAndPull + unsigned(i)).c_str(),
                                   kvoRect(2, top, 197, short(top + 13)));
        m_set->AddRadioBtn(m_options[i]);
        AddHidden(m_options[i]);
    }
}

kvoSolDeformEditPage::~kvoSolDeformEditPage() {
    // The set was created by this page and is not handed to the dialog, so it is deleted here.
    delete m_set;
}

short kvoSolDeformEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsSolDeform(e)) return Refuse();
    const SolidStruct& d = Data(e);
    m_rows.magnitude->MergeVal(d.D1);
    m_rows.fields[0]->MergeVal(d.D2);
    m_rows.fields[1]->MergeVal(d.D3);
    m_rows.fields[2]->MergeVal(static_cast<double>(d.S3));
    // One button stands for two stored fields. S2 wins when it is nonzero and gives 3212;
    // otherwise S4 from 1 to 4 gives 3213 to 3216, so 3 selects 3215. Anything else falls back to
    // 3211.
    unsigned id = 3211;
    if (d.S2 != 0)
        id = 3212;
    else if (d.S4 >= 1 && d.S4 <= 4)
        id = 3212u + unsigned(d.S4);
    m_set->MergeVal(id);
    Hold(e);
    return 1;
}

short kvoSolDeformEditPage::Manage() {
    const short r = kvoSolidEditPage::Manage();
    // The sliders are not merged themselves; they are placed from the fields once the base page
    // has been set up.
    if (r) m_rows.PlaceAll();
    return r;
}

short kvoSolDeformEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    return m_rows.Dispatch(id, event, true);
}

// Reads the controls once, then writes to each solid only what differs there, so solids that
// already match are not regenerated.
void kvoSolDeformEditPage::ApplyChanges() {
    double v[4] = {};
    bool changed[4] = {};
    changed[0] = m_rows.magnitude->ValChanged(v[0]) != 0;
    for (int i = 0; i < 3; ++i)
        changed[i + 1] = m_rows.fields[i]->ValChanged(v[i + 1]) != 0;
    // The resolution is stored as a short: 12.7 becomes 12. One that is still negative after
    // truncation is ignored, while -0.5 becomes 0 and is kept.
    const short resolution = Truncated(v[3]);
    if (changed[3] && resolution < 0) changed[3] = false;
    unsigned id = 0;
    const bool option = m_set->ValChanged(id) && id >= 3211 && id <= 3216;
    // The reverse of the mapping in AddEntity: 3211 gives flag 0 and mode 0, 3212 gives flag 1 and
    // mode 0, and 3215 gives flag 0 and mode 3.
    const short flag = id == 3212 ? 1 : 0;
    const short mode = id >= 3213 && id <= 3216 ? short(id - 3212) : 0;
    if (!changed[0] && !changed[1] && !changed[2] && !changed[3] && !option) return;
    for (EntData* e : m_entities) {
        SolidStruct& d = Data(e);
        // d refers to the solid's own data, so the undo record has to come before the first
        // assignment.
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        bool written = false;
        if (changed[0] && MATHU_ValChanged(v[0], d.D1)) {
            d.D1 = v[0];
            written = true;
        }
        // Negative resistances are dropped.
        if (changed[1] && v[1] >= 0 && MATHU_ValChanged(v[1], d.D2)) {
            d.D2 = v[1];
            written = true;
        }
        if (changed[2] && v[2] >= 0 && MATHU_ValChanged(v[2], d.D3)) {
            d.D3 = v[2];
            written = true;
        }
        if (changed[3] && resolution != d.S3) {
            d.S3 = resolution;
            written = true;
        }
        // Both fields are written together, so a flag left from the old option cannot override the
        // new mode.
        if (option && (d.S2 != flag || d.S4 != mode)) {
            d.S2 = flag;
            d.S4 = mode;
            written = true;
        }
        if (written) LINK_SetRegenDue(1, e);
    }
}

kvoSurfDeformEditPage::kvoSurfDeformEditPage(kvoEntEditOwner* owner, unsigned userData)
    : kvoEntEditCtlPage(owner, 87, EDIT_GEOMETRY_NAME, userData) {
    // The gap of 1 places the last slider at id 4061, and the tangent box follows at 4062.
    m_rows.Build(owner, 4050, 1, [this](kvoControl* c) { AddHidden(c); });
    m_tangent =
        new kvoCheckBtnControl(owner, 4062, 0x10000001, ENTEDIT_Text(kStr2480_Tangent).c_str(),
                               kvoRect(2, 100, 197, 115), nullptr);
    AddHidden(m_tangent);
}

short kvoSurfDeformEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsSurfDeform(e)) return Refuse();
    const ASurfClass* s = ASURF_Cast(e);
    // The fourth value lives at index 5, not 3; ApplyChanges writes it back to the same place.
    const double values[4] = {s->m_constructDoubles[0], s->m_constructDoubles[1],
                              s->m_constructDoubles[2], s->m_constructDoubles[5]};
    kvoFloatControl* fields[4] = {m_rows.magnitude, m_rows.fields[0], m_rows.fields[1],
                                  m_rows.fields[2]};
    const bool first = m_entities.empty();
    // The first surface sets the fields outright, so nothing from an earlier selection is merged
    // in.
    for (int i = 0; i < 4; ++i)
        if (first)
            fields[i]->SetVal(values[i]);
        else
            fields[i]->MergeVal(values[i]);
    if (first)
        m_tangentState = s->m_s2;
    else if (s->m_s2 != m_tangentState)
        m_tangentDiffers = 1;
    Hold(e);
    return 1;
}

short kvoSurfDeformEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    // A mark left standing would swallow the first text event of the next selection and leave its
    // slider behind.
    for (short& w : m_rows.sliderWriting)
        w = 0;
    // The tangent state itself needs no clearing, since the first surface added overwrites it.
    m_tangentDiffers = 0;
    return 1;
}

short kvoSurfDeformEditPage::Manage() {
    const short r = kvoEntEditCtlPage::Manage();
    if (!r) return 0;
    m_rows.PlaceAll();
    // As with the skin boxes, -1 makes either definite state count as a change later.
    if (m_tangentDiffers) m_tangentState = -1;
    ShowBox(m_tangent, m_tangentDiffers, m_tangentState);
    return r;
}

short kvoSurfDeformEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == 4062) {
        if (event.Reason() != kEvCheckClick) return 0;
        Definite(m_tangent);
        return 1;
    }
    return m_rows.Dispatch(id, event, false);
}

void kvoSurfDeformEditPage::ApplyChanges() {
    double v[4] = {};
    bool changed[4] = {};
    changed[0] = m_rows.magnitude->ValChanged(v[0]) != 0;
    for (int i = 0; i < 3; ++i)
        changed[i + 1] = m_rows.fields[i]->ValChanged(v[i + 1]) != 0;
    // -1 means leave the tangent setting alone, which covers a box still mixed and one that
    // matches the loaded state.
    short tangent = -1;
    if (!m_tangent->IsUnknown()) {
        const short state = m_tangent->IsChecked() ? 1 : 0;
        if (state != m_tangentState) tangent = state;
    }
    if (!changed[0] && !changed[1] && !changed[2] && !changed[3] && tangent < 0) return;
    // Changed values go to every held surface without comparing them first, so all of them are
    // regenerated, unlike on the solid page.
    for (EntData* e : m_entities) {
        ASurfClass* s = ASURF_Cast(e);
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (changed[0]) s->m_constructDoubles[0] = v[0];
        if (changed[1]) s->m_constructDoubles[1] = v[1];
        if (changed[2]) s->m_constructDoubles[2] = v[2];
        // Stored as a double but cut to a whole number first: 12.7 is kept as 12.
        if (changed[3]) s->m_constructDoubles[5] = Truncated(v[3]);
        if (tangent >= 0) s->m_s2 = tangent;
        LINK_SetRegenDue(1, e);
    }
}

// ----- Face moves and offsets

kvoSolFaceMoveEditPage::kvoSolFaceMoveEditPage(kvoEntEditOwner* owner, unsigned userData)
    : kvoSolidEditPage(owner, 67, EDIT_GEOMETRY_NAME, userData) {
    struct Row {
        unsigned label;
        unsigned id;
        short top;
    };
    // Row 0 is the length of the move and rows 1 to 3 are its direction in x, y and z; AddEntity
    // and ApplyChanges rely on this order.
    const Row rows[4] = {{236, 3050, 1}, {2469, 3051, 67}, {151, 3052, 91}, {152, 3053, 115}};
    for (int i = 0; i < 4; ++i) {
        const short top = rows[i].top;
        AddHidden(new kvoTextControl(owner, static_cast<unsigned>(-1), 4,
                                     ENTEDIT_Text(rows[i].label).c_str(),
                                     kvoRect(2, short(top + 3), 62, short(top + 16))));
        m_fields[i] =
            new kvoFloatControl(owner, rows[i].id, 0, 0.0, kvoRect(67, top, 195, short(top + 23)));
        AddHidden(m_fields[i]);
    }
}

short kvoSolFaceMoveEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    // One feature alone: its move is not merged with another's.
    if (!_IsSolFaceMove(e) || !m_entities.empty() || e->GetNumDefPts() < 2) return Refuse();
    // The move runs from point 0 to point 1 and is shown as a length and a unit direction. Points
    // (0,0,0) and (0,3,4) give length 5 and direction (0, 0.6, 0.8), before conversion to display
    // units.
    Pt3D v = e->GetPts(1) - e->GetPts(0);
    // The length has to be read before normalize, which reduces it to 1.
    m_fields[0]->SetVal(UNIT_ConvertTo(v.length(), -1));
    v.normalize();
    m_fields[1]->SetVal(UNIT_ConvertTo(v.x, -1));
    m_fields[2]->SetVal(UNIT_ConvertTo(v.y, -1));
    m_fields[3]->SetVal(UNIT_ConvertTo(v.z, -1));
    Hold(e);
    return 1;
}

// Rebuilds the move from the stored points and replaces only the parts that were edited. With a
// stored move of (0,3,4), a typed length of 10 gives (0,6,8), while a typed z of 0 gives (0,5,0).
void kvoSolFaceMoveEditPage::ApplyChanges() {
    if (m_entities.size() != 1) return;
    EntData* e = m_entities[0];
    const Pt3D p0 = e->GetPts(0);
    Pt3D u = e->GetPts(1) - p0;
    const double d = u.length();
    u.normalize();
    e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    double typed[4] = {};
    bool changed[4] = {};
    for (int i = 0; i < 4; ++i)
        changed[i] = m_fields[i]->ValChanged(typed[i]) != 0;
    if (!changed[0] && !changed[1] && !changed[2] && !changed[3]) return;
    const double r = changed[0] ? UNIT_ConvertFrom(typed[0], -1) : d;
    // The direction passes through the unit conversion because AddEntity showed it that way; the
    // two must match for an untouched part to fit an edited one.
    if (changed[1]) u.x = UNIT_ConvertFrom(typed[1], -1);
    if (changed[2]) u.y = UNIT_ConvertFrom(typed[2], -1);
    if (changed[3]) u.z = UNIT_ConvertFrom(typed[3], -1);
    // The typed parts rarely form a unit vector, so the direction is normalised again before the
    // length is applied.
    u.normalize();
    u.scale(r);
    // Point 0 stays where it is; only the end of the move shifts.
    e->RefPts(1) = p0 + u;
    LINK_SetRegenDue(1, e);
}

kvoSolOffsetFacePage::kvoSolOffsetFacePage(kvoEntEditOwner* owner, unsigned userData)
    : kvoSolidEditPage(owner, 82, EDIT_GEOMETRY_NAME, userData) {
    AddHidden(new kvoTextControl(owner, static_cast<unsigned>(-1), 4,
                                 ENTEDIT_Text(kStr2453_Offset).c_str(), kvoRect(2, 4, 62, 17)));
    m_distance = new kvoFloatControl(owner, 3800, 0, 0.0, kvoRect(67, 1, 195, 24));
    AddHidden(m_distance);
}

short kvoSolOffsetFacePage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsSolOffsetFace(e)) return Refuse();
    // Several offset solids can be held at once; their distances are merged in the display unit.
    m_distance->MergeVal(UNIT_ConvertTo(Data(e).D1, -1));
    Hold(e);
    return 1;
}

void kvoSolOffsetFacePage::ApplyChanges() {
    double typed = 0;
    if (!m_distance->ValChanged(typed)) return;
    // Converted once, since every held solid receives the same distance.
    const double value = UNIT_ConvertFrom(typed, -1);
    for (EntData* e : m_entities) {
        auto* s = static_cast<SolidClass*>(e);
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        s->data.D1 = value;
        // Each face keeps the distance too; the regeneration reads it there.
        for (long k = 0; s->data.MiscList && k < s->data.MiscList->Qty(); ++k) {
            const long id = static_cast<const SolidMiscClass*>(s->data.MiscList->Data(k))->Id;
            SOLIDU_SetTaperFace(s, id, -1, value);
        }
        LINK_SetRegenDue(1, s);
    }
}

// ----- Bends, twists, stretches, stitches

kvoSolParamEditPage::kvoSolParamEditPage(kvoEntEditOwner* owner, unsigned pageId,
                                         short (*accepts)(EntData*), std::vector<Row> rows)
    : kvoSolidEditPage(owner, pageId, EDIT_GEOMETRY_NAME, 0), m_accepts(accepts),
      m_rows(std::move(rows)) {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows[i];
        // A label number of 0 means the row brings its own text, as the stitch rows do.
        const std::string label = r.label ? ENTEDIT_Text(r.label) : std::string(r.text);
        // There are places for two rows only; a third would land on top of the second.
        const short top = i == 0 ? 6 : 30;
        const short labelTop = i == 0 ? 9 : 34;
        AddHidden(new kvoTextControl(owner, static_cast<unsigned>(-1), 4, label.c_str(),
                                     kvoRect(8, labelTop, 62, short(labelTop + 13))));
        SolidEditField f;
        f.field =
            new kvoEditControl(owner, r.fieldId, 0, "", kvoRect(68, top, 194, short(top + 23)));
        f.kind = r.kind;
        AddHidden(f.field);
        // The fields stand in the same order as the rows, and the other methods use one index for
        // both.
        m_fields.push_back(f);
    }
}

short kvoSolParamEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!m_accepts(e)) return Refuse();
    // Must be read before Hold, after which the list is no longer empty.
    const bool first = m_entities.empty();
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_fields[i].Merge(first, Param(e, m_rows[i].parameter));
    Hold(e);
    return 1;
}

short kvoSolParamEditPage::Reset() {
    kvoSolidEditPage::Reset();
    for (SolidEditField& f : m_fields)
        f.Reset();
    return 1;
}

short kvoSolParamEditPage::Manage() {
    const short r = kvoSolidEditPage::Manage();
    if (!r) return 0;
    for (SolidEditField& f : m_fields)
        f.Show();
    return r;
}

// Reads all fields before touching a solid, so without a change there is no undo record and no
// regeneration. A field that reports no change leaves each solid its own value.
void kvoSolParamEditPage::ApplyChanges() {
    std::vector<double> typed(m_fields.size(), 0);
    std::vector<bool> changed(m_fields.size(), false);
    bool any = false;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        double v = 0;
        if (!m_fields[i].Read(&v)) continue;
        typed[i] = v;
        changed[i] = any = true;
    }
    if (!any) return;
    for (EntData* e : m_entities) {
        // Param gives direct access to the solid's numbers, so the old ones must be recorded
        // first.
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (changed[i]) Param(e, m_rows[i].parameter) = typed[i];
        LINK_SetRegenDue(1, e);
    }
}

// The last number in a row picks the stored parameter, here D1 and D2. The second constructor
// argument is ignored, and the base page gets 0 instead.
kvoSolBendEditPage::kvoSolBendEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolParamEditPage(owner, 83, _IsSolBend,
                          {{67, "", 3950, SolidEditField::kLength, 1},
                           {623, "", 3951, SolidEditField::kPlain, 2}}) {}

kvoSolTwistEditPage::kvoSolTwistEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolParamEditPage(owner, 98, _IsSolTwist,
                          {{2117, "", 4341, SolidEditField::kPlain, 1},
                           {2118, "", 4342, SolidEditField::kPlain, 2}}) {}

// The single value is kept in D2, not D1.
kvoSolStretchEditPage::kvoSolStretchEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolParamEditPage(owner, 99, _IsSolStretch,
                          {{4322, "", 4361, SolidEditField::kLength, 2}}) {}

// The second value is kept in D3, so D2 is neither shown nor changed on this page.
kvoSolStitchEditPage::kvoSolStitchEditPage(kvoEntEditOwner* owner, unsigned)
    : kvoSolParamEditPage(owner, 84, _IsSolStitch,
                          {{0, "Stitch Tol", 4000, SolidEditField::kLength, 1},
                           {0, "Heal Tol", 4001, SolidEditField::kPlain, 3}}) {}
