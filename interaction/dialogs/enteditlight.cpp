// The light page of the Edit Object palette.

#include "interaction/dialogs/enteditlight.h"

#include "foundation/base/strutil.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/mathu.h"
#include "interaction/dialogs/filesdropdown.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "model/undo/undo.h"
#include "model/views/light.h"
#include "platform/system/sys_toolkit.h"

#include <cstring>

namespace {

// Merges the settings of the selected lights into one set of fields and writes back what the user
// changed. Reset clears the merged values, AddEntity folds in one light at a time, and Manage
// shows the result and clears the mixed flags. From then on the same flags mean that the user
// changed the value: the event handlers set them and ApplyChanges reads them, so Manage has to run
// between the last AddEntity and the first event. Number fields report their own changes through
// ValChanged. Flip Direction bypasses all this and alters the lights at once.
constexpr unsigned kOn = 2456, kFlip = 2470, kKindLabel = 2450, kKind = 2451,
                   kIntensityLabel = 2452, kIntensity = 2453, kAttenuationLabel = 2454,
                   kAttenuation = 2455, kShadows = 2457, kShadowKind = 2458, kVolumetric = 2460,
                   kVisualize = 2469, kConeLabel = 2461, kCone = 2462, kDeltaLabel = 2463,
                   kDelta = 2464, kBeamLabel = 2465, kBeam = 2466, kUseSlide = 2467, kSlide = 2468;
// The undo name of Flip Direction.
constexpr unsigned kStrChangeDirection = 1727;

// The cast is unchecked, so e must be a light; AddEntity asks _IsLight before it casts or holds
// anything.
LightClass* Light(EntData* e) {
    return static_cast<LightClass*>(e);
}

// A file name whose first character is the terminator counts as no image.
bool HasImage(LightClass* l) {
    return l->m_imageFile[0] != 0;
}

// Loads a pair from the first light, or marks it mixed when a later light differs.
void MergePair(short& mixed, short& value, bool first, short v) {
    // The first light's value stays while later ones only raise the flag: values 1, 1, 0 give
    // value 1 with mixed 1, and Manage then turns that value into -1.
    if (first)
        value = v;
    else if (!mixed && v != value)
        mixed = 1;
}

// Ends the merging phase for one check box. Lights that disagree give the unknown state and the
// value -1, which stands for no common setting. The flag is cleared either way, so that only a
// later click sets it again.
void ShowBox(kvoCheckBtnControl* box, short& mixed, short& value) {
    if (box) {
        if (mixed) {
            box->SetUnknown();
            value = -1;
        } else {
            box->SetChecked(value);
        }
    }
    mixed = 0;
}

} // namespace

// A null pointer gives 0 rather than being read.
short kvoLightEditPage::_IsLight(EntData* e) {
    return e && e->m_flags.type == ENT_LIGHT;
}

// Only zero and below are lifted to 2, so a typed 1 stays 1, while 200 becomes 180 and -5 becomes
// 2.
double kvoLightEditPage::ClampCone(double degrees) {
    if (degrees >= 180) return 180;
    if (degrees <= 0) return 2;
    return degrees;
}

// With a cone of 40, a typed 30 gives 20 and -3 gives 0. The cone passed in must be the one the
// light will keep, which is why ApplyChanges writes the cone before it calls this.
double kvoLightEditPage::ClampDelta(double degrees, double cone) {
    if (degrees > cone / 2) return cone / 2;
    if (degrees < 0) return 0;
    return degrees;
}

// Holds the beam between 0 and 10, so 12 becomes 10 and -1 becomes 0.
double kvoLightEditPage::ClampBeam(double beam) {
    if (beam > 10) return 10;
    if (beam < 0) return 0;
    return beam;
}

// Builds the controls at fixed positions and adds them hidden. The visualize box overlaps the cone
// row, so the two are not meant to be visible together; _ShowHideControls decides which appears.
// The kind list stays empty here because its items depend on the lights.
kvoLightEditPage::kvoLightEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 55, ENTEDIT_GeometryCaption().c_str(), flags) {
    auto box = [this](unsigned id, unsigned caption, kvoRect r) {
        auto* b = new kvoCheckBtnControl(m_owner, id, 0x10000001, ENTEDIT_Text(caption).c_str(), r,
                                         nullptr);
        AddHidden(b);
        return b;
    };
    auto label = [this](unsigned id, unsigned caption, kvoRect r) {
        AddHidden(new kvoTextControl(m_owner, id, 4, ENTEDIT_Text(caption).c_str(), r));
    };
    auto list = [this](unsigned id, kvoRect r) {
        auto* d = new kvoDropDownControl(m_owner, id, 0x10000000, r, nullptr, 0, 0);
        AddHidden(d);
        return d;
    };
    auto number = [this](unsigned id, kvoRect r) {
        auto* f = new kvoFloatControl(m_owner, id, 0, 0.0, r);
        AddHidden(f);
        return f;
    };
    m_onBox = box(kOn, 2420, kvoRect(9, 6, 89, 19));
    m_flip = new kvoPushBtnControl(m_owner, kFlip, 0x10000000, "Flip Direction",
                                   kvoRect(109, 0, 194, 23));
    AddHidden(m_flip);
    label(kKindLabel, 2417, kvoRect(4, 29, 34, 42));
    m_kindList = list(kKind, kvoRect(39, 25, 97, 155));
    label(kIntensityLabel, 2418, kvoRect(102, 29, 148, 42));
    m_intensity = number(kIntensity, kvoRect(153, 25, 195, 46));
    label(kAttenuationLabel, 2419, kvoRect(4, 52, 65, 65));
    m_attenuationList = list(kAttenuation, kvoRect(70, 48, 195, 178));
    // An identifier without a text is left out. Selection in this list goes by text, so positions
    // need not match identifiers.
    for (unsigned short id = 1; id <= 5; ++id)
        if (const char* t = LIGHT_AttenuationIdToStr(id, nullptr, 0))
            m_attenuationList->AddItem(t, id);
    m_shadowsBox = box(kShadows, 2421, kvoRect(9, 75, 107, 88));
    m_shadowKindList = list(kShadowKind, kvoRect(112, 71, 195, 201));
    // Shadow types are read until an identifier has no text, so no count is kept here. Manage
    // relies on the identifiers starting at 1 without gaps, since it selects by position.
    for (unsigned short id = 1;; ++id) {
        const char* t = LIGHT_ShadowTypeIdToStr(id, nullptr, 0);
        if (!t) break;
        m_shadowKindList->AddItem(t, id);
    }
    m_volumetricBox = box(kVolumetric, 3037, kvoRect(9, 98, 195, 111));
    m_visualizeBox = box(kVisualize, 5713, kvoRect(9, 129, 195, 142));
    label(kConeLabel, 2422, kvoRect(4, 126, 65, 139));
    m_cone = number(kCone, kvoRect(70, 122, 112, 143));
    m_cone->DisplayAsAngle(1, 0);
    label(kDeltaLabel, 2423, kvoRect(4, 149, 65, 162));
    m_delta = number(kDelta, kvoRect(70, 145, 112, 166));
    m_delta->DisplayAsAngle(1, 0);
    label(kBeamLabel, 2424, kvoRect(4, 172, 65, 185));
    m_beam = number(kBeam, kvoRect(70, 168, 112, 189));
    m_useSlideBox = box(kUseSlide, 2425, kvoRect(9, 195, 65, 208));
    m_slideList = new kvoFilesDropDownControl(m_owner, kSlide, 0x10000000,
                                              kvoRect(70, 191, 195, 321), nullptr, 0, 0, 12, "");
    AddHidden(m_slideList);
}

// Has to run before a new selection is offered: m_spotShown and the slide name would otherwise
// carry over, and the first spot light would be compared with the old values instead of loaded.
short kvoLightEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    for (Pair* p : {&m_kind, &m_attenuation, &m_on, &m_shadows, &m_shadowKind, &m_volumetric,
                    &m_useSlide, &m_visualize}) {
        p->mixed = 0;
        p->value = -1;
    }
    // Without a spot light the box is plainly unticked, so this starts at 0 and not at -1;
    // AddEntity replaces it with the state of the first spot light.
    m_useSlide.value = 0;
    m_slideMixed = 0;
    std::memset(m_slide, 0, sizeof m_slide);
    m_spotShown = 0;
    return 1;
}

// Returns the accept state for null or while m_accept is 0, and refuses an entity that is not a
// light. Each light is merged before Hold, because an empty m_entities is what marks the first
// one.
short kvoLightEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsLight(e)) return Refuse();
    LightClass* l = Light(e);
    const bool first = m_entities.empty();
    MergePair(m_kind.mixed, m_kind.value, first, l->Kind());
    MergePair(m_attenuation.mixed, m_attenuation.value, first, short(l->m_attenuation));
    MergePair(m_on.mixed, m_on.value, first, l->m_on);
    MergePair(m_visualize.mixed, m_visualize.value, first, l->m_geometryVisible);
    MergePair(m_shadows.mixed, m_shadows.value, first, l->m_castsShadows);
    MergePair(m_shadowKind.mixed, m_shadowKind.value, first, short(l->m_shadowType));
    MergePair(m_volumetric.mixed, m_volumetric.value, first, l->m_scattering);
    if (first) {
        m_intensity->SetVal(l->m_intensity);
    } else {
        m_intensity->MergeVal(l->m_intensity);
        // Set to -1 at once because _ShowHideControls takes any non-zero value as on. With the
        // first light off and the second on, the merged 0 would disable the fields, while -1
        // leaves them open.
        if (m_on.mixed) m_on.value = -1;
        if (m_shadows.mixed) m_shadows.value = -1;
    }
    if (l->Kind() == kLightSpot) {
        // MergeVal takes the first value as SetVal does.
        m_cone->MergeVal(l->m_coneAngle);
        m_delta->MergeVal(l->m_coneDelta);
        m_beam->MergeVal(l->m_beam);
        // m_spotShown doubles as the mark that an earlier spot light was loaded, since the first
        // light held need not be a spot. STR_ICompare is non-zero for equal names, so the negation
        // below means that the slides differ.
        if (m_spotShown) {
            if (!m_slideMixed && !STR_ICompare(l->m_imageFile, m_slide, 0)) m_slideMixed = 1;
            if (!m_useSlide.mixed && m_useSlide.value != (HasImage(l) ? 1 : 0))
                m_useSlide.mixed = 1;
        } else {
            STR_NZCopy(m_slide, l->m_imageFile, sizeof m_slide);
            m_useSlide.value = HasImage(l) ? 1 : 0;
        }
        m_spotShown = 1;
    }
    Hold(e);
    return 1;
}

// Puts the merged state on the controls and turns the flags from mixed to unchanged. A zero from
// the base call returns before that and leaves the flags in their merging sense.
short kvoLightEditPage::Manage() {
    const short r = kvoEntEditCtlPage::Manage();
    if (m_onBox) m_onBox->SetFocus(false);
    if (!r) return 0;
    ShowBox(m_onBox, m_on.mixed, m_on.value);
    ShowBox(m_visualizeBox, m_visualize.mixed, m_visualize.value);
    ShowBox(m_shadowsBox, m_shadows.mixed, m_shadows.value);
    ShowBox(m_volumetricBox, m_volumetric.mixed, m_volumetric.value);
    ShowBox(m_useSlideBox, m_useSlide.mixed, m_useSlide.value);
    // Only the mixed case is handled here; a common kind is selected by _ShowHideControls, which
    // refills the list.
    if (m_kind.mixed) {
        if (m_kindList) m_kindList->SetCurItem(0xFFFFFFFFu);
        m_kind.value = -1;
    }
    m_kind.mixed = 0;
    if (m_attenuationList) {
        if (m_attenuation.mixed) {
            m_attenuationList->SetCurItem(0xFFFFFFFFu);
            // With -1 stored, whichever attenuation the user picks differs from it, so evtDD
            // records the pick even when some of the lights already have it.
            m_attenuation.value = -1;
        } else if (const char* t = LIGHT_AttenuationIdToStr(
                       static_cast<unsigned short>(m_attenuation.value), nullptr, 0)) {
            m_attenuationList->SetCurItem(t);
        }
    }
    m_attenuation.mixed = 0;
    if (m_shadowKindList) {
        // Positions start at 0 and shadow types at 1, so type 2 selects item 1. A type below 1 or
        // beyond the list shows the first item and becomes 1 in the page only; with the flag
        // cleared below, ApplyChanges does not write it to the lights.
        if (m_shadowKind.mixed) {
            m_shadowKindList->SetCurItem(0xFFFFFFFFu);
            m_shadowKind.value = -1;
        } else if (m_shadowKind.value < 1 ||
                   !m_shadowKindList->SetCurItem(unsigned(m_shadowKind.value - 1))) {
            m_shadowKind.value = 1;
            m_shadowKindList->SetCurItem(0u);
        }
    }
    m_shadowKind.mixed = 0;
    if (m_slideList) {
        if (m_slideMixed) {
            m_slideList->SetCurItem(0xFFFFFFFFu);
            std::memset(m_slide, 0, sizeof m_slide);
        } else if (m_slide[0]) {
            m_slideList->SetCurItem(m_slide);
        }
    }
    m_slideMixed = 0;
    return r;
}

// The base call comes first, so that the choices made per control in _ShowHideControls are applied
// last.
short kvoLightEditPage::Activate(short show, short focus) {
    kvoEntEditCtlPage::Activate(show, focus);
    if (show) _ShowHideControls();
    return 1;
}

// Works from the page's values and not from the lights, so it can run again after a pick or click
// on which other fields depend. It sets no change flag itself.
void kvoLightEditPage::_ShowHideControls() {
    if (!m_owner) return;
    kvoEntEditOwner& d = *m_owner;
    const short on = m_on.value != 0;
    const short kind = m_kind.value;
    const bool lineOrArea = kind == kLightLine || kind == kLightArea;
    d.ShowControl(kVisualize, lineOrArea);
    if (lineOrArea) {
        d.EnableControl(kVisualize, on);
        if (m_visualizeBox) m_visualizeBox->SetChecked(m_visualize.value);
    }
    d.ShowControl(kFlip, kind == kLightDistant || kind == kLightSpot || kind == kLightArea);
    for (unsigned id : {kKindLabel, kKind, kIntensityLabel, kIntensity})
        d.EnableControl(id, on);
    if (m_attenuationList) {
        // A distant light shows attenuation 1 whatever the page holds. m_attenuation.value is left
        // alone, so going back to a point light brings the former choice back.
        const short a = kind == kLightDistant ? 1 : m_attenuation.value;
        if (const char* t =
                a > 0 ? LIGHT_AttenuationIdToStr(static_cast<unsigned short>(a), nullptr, 0)
                      : nullptr)
            m_attenuationList->SetCurItem(t);
    }
    d.EnableControl(kAttenuationLabel, on && kind != kLightDistant);
    d.EnableControl(kAttenuation, on && kind != kLightDistant);
    d.EnableControl(kShadows, on);
    // Shadow type and volumetric need both the light and its shadows on. They are disabled rather
    // than hidden, so their values stay in view.
    d.EnableControl(kShadowKind, on && m_shadows.value != 0);
    d.EnableControl(kVolumetric, on && m_shadows.value != 0);
    if (m_volumetricBox) m_volumetricBox->SetChecked(m_volumetric.value);
    // Visibility follows m_spotShown and not the kind, so a selection of mixed kinds that includes
    // a spot light still offers these fields; ApplyChanges writes them to the spot lights alone.
    for (unsigned id : {kConeLabel, kCone, kDeltaLabel, kDelta, kBeamLabel, kBeam, kUseSlide}) {
        d.ShowControl(id, m_spotShown);
        d.EnableControl(id, on);
    }
    d.ShowControl(kSlide, m_spotShown);
    d.EnableControl(kSlide, on && m_useSlide.value != 0);
    if (m_kindList) {
        // Refilled on each call because line or area is offered only while it is the current kind.
        // Once an area light is switched to point, the rebuilt list holds distant, point and spot
        // alone. Redrawing is off meanwhile, so that the single steps are not painted.
        m_kindList->SetRedraw(0);
        m_kindList->Reset();
        for (unsigned short id : {kLightDistant, kLightPoint, kLightSpot})
            m_kindList->AddItem(LIGHT_LightTypeIdToStr(id, nullptr, 0), id);
        if (lineOrArea) m_kindList->AddItem(LIGHT_LightTypeIdToStr(kind, nullptr, 0), kind);
        // An ambient light and the -1 of mixed kinds get no text here, so nothing is selected for
        // them.
        const char* t = kind >= 0 && kind != kLightAmbient
                            ? LIGHT_LightTypeIdToStr(static_cast<unsigned short>(kind), nullptr, 0)
                            : nullptr;
        if (t)
            m_kindList->SetCurItem(t);
        else
            m_kindList->SetCurItem(0xFFFFFFFFu);
        m_kindList->SetRedraw(1);
    }
}

short kvoLightEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    switch (id) {
    case kKind:
    case kAttenuation:
    case kShadowKind:
    case kSlide:
        return evtDD(id, event);
    case kOn:
    case kShadows:
    case kVolumetric:
    case kUseSlide:
    case kVisualize:
        return evtCHK(id, event);
    case kFlip:
        return evtBTN_FlipDirection(event);
    default:
        return 0;
    }
}

// Takes a pick into the page's values; the lights stay as they are until ApplyChanges. A text that
// does not convert, or a value equal to the current one, leaves the flag alone, so choosing the
// same item again is no change.
short kvoLightEditPage::evtDD(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvSelChange) return 0;
    char text[256] = {};
    short ok = 0;
    if (id == kKind) {
        if (!m_kindList || !m_kindList->GetCurItem(text, 32)) return 0;
        const short kind = short(LIGHT_LightTypeStrToId(text, &ok));
        if (!ok || kind == m_kind.value) return 0;
        m_kind.value = kind;
        m_kind.mixed = 1;
        // Picking spot brings up the cone fields before any light has become one, and picking
        // another kind hides them. This has to precede _ShowHideControls, which reads it.
        m_spotShown = kind == kLightSpot;
        _ShowHideControls();
    } else if (id == kAttenuation) {
        if (!m_attenuationList || !m_attenuationList->GetCurItem(text, 32)) return 0;
        const short a = short(LIGHT_AttenuationStrToId(text, &ok));
        if (!ok || a == m_attenuation.value) return 0;
        m_attenuation.value = a;
        m_attenuation.mixed = 1;
    } else if (id == kShadowKind) {
        if (!m_shadowKindList || !m_shadowKindList->GetCurItem(text, 32)) return 0;
        const short k = short(LIGHT_ShadowTypeStrToId(text, &ok));
        if (!ok || k == m_shadowKind.value) return 0;
        m_shadowKind.value = k;
        m_shadowKind.mixed = 1;
        _ShowHideControls();
    } else {
        if (!m_slideList || !m_slideList->GetCurItem(text, sizeof text)) return 0;
        if (STR_ICompare(text, m_slide, 0)) return 0;
        STR_NZCopy(m_slide, text, sizeof m_slide);
        m_slideMixed = 1;
    }
    return 0;
}

short kvoLightEditPage::evtCHK(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvCheckClick) return 0;
    struct Box {
        unsigned id;
        kvoCheckBtnControl* box;
        Pair* pair;
        bool refresh;
    };
    // The first three decide whether other fields are enabled and so ask for a refresh; nothing
    // else on the page depends on the last two.
    const Box boxes[5] = {{kOn, m_onBox, &m_on, true},
                          {kShadows, m_shadowsBox, &m_shadows, true},
                          {kUseSlide, m_useSlideBox, &m_useSlide, true},
                          {kVolumetric, m_volumetricBox, &m_volumetric, false},
                          {kVisualize, m_visualizeBox, &m_visualize, false}};
    for (const Box& b : boxes) {
        if (b.id != id || !b.box) continue;
        // A box still in the unknown state is read as off, so the pair receives 0 or 1 and does
        // not keep the -1 of a mixed selection.
        if (b.box->IsUnknown()) b.box->SetUnchecked();
        b.pair->value = b.box->IsChecked() ? 1 : 0;
        b.pair->mixed = 1;
        if (b.refresh) _ShowHideControls();
        event.SetHandled();
        return 1;
    }
    return 0;
}

short kvoLightEditPage::evtBTN_FlipDirection(kvoEvent& event) {
    if (event.Reason() != kEvPushClick) return 0;
    // Turned round at once, as its own command, so that closing asks and Ctrl+Z takes it back.
    const bool opened = undo && undo->InitList(ENTEDIT_Text(kStrChangeDirection).c_str(), 1);
    // Erasing comes first because the drawing on screen still has the old direction, and the undo
    // record has to hold the state before the change. Normal drawing waits for a second loop, when
    // all the lights are turned and the command is closed.
    for (EntData* e : m_entities) {
        if (!e) continue;
        e->DrawAllWindows(kDrawErase);
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        e->ChangeDirection();
    }
    if (opened) undo->CloseList();
    for (EntData* e : m_entities)
        if (e) e->DrawAllWindows(kDrawNormal);
    event.SetHandled();
    return 1;
}

// Writes a changed value only where it differs from the light's own, and marks for regeneration
// only the lights in which something was set.
void kvoLightEditPage::ApplyChanges() {
    double intensity = 0, cone = 0, delta = 0, beam = 0;
    const bool intensityChanged = m_intensity && m_intensity->ValChanged(intensity);
    const bool coneChanged = m_cone && m_cone->ValChanged(cone);
    const bool deltaChanged = m_delta && m_delta->ValChanged(delta);
    const bool beamChanged = m_beam && m_beam->ValChanged(beam);
    // Cone and beam have fixed limits and are clamped once. The limit of the delta depends on each
    // light's cone, so it waits for the loop.
    if (coneChanged) cone = ClampCone(cone);
    if (beamChanged) beam = ClampBeam(beam);
    const bool anyPair = m_kind.mixed || m_attenuation.mixed || m_on.mixed || m_visualize.mixed ||
                         m_shadows.mixed || m_shadowKind.mixed || m_volumetric.mixed ||
                         m_useSlide.mixed || m_slideMixed;
    // Leaving here keeps an untouched page from recording undo data.
    if (!anyPair && !intensityChanged && !coneChanged && !deltaChanged && !beamChanged) return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        LightClass* l = Light(e);
        // Recorded before the first write, when it is not yet known whether this light differs;
        // the due flag below governs regeneration only.
        l->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        bool due = false;
        // Comes before the spot test further down, which asks Kind() again: a light just turned
        // into a spot takes the cone, beam and slide in the same pass, and one turned into another
        // kind does not.
        if (m_kind.mixed && m_kind.value >= 0 && l->Kind() != m_kind.value) {
            // The kind is the subtype, kept in the flags rather than the settings block.
            l->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
            l->m_flags.SetSubType(static_cast<unsigned char>(m_kind.value));
            due = true;
        }
        if (intensityChanged && MATHU_ValChanged(intensity, l->m_intensity)) {
            l->m_intensity = intensity;
            due = true;
        }
        // Set through the light's own method, and only a non-zero result from it counts as a
        // change.
        if (m_attenuation.mixed && m_attenuation.value > 0 &&
            l->m_attenuation != unsigned(m_attenuation.value) &&
            l->Attenuation(static_cast<unsigned short>(m_attenuation.value)))
            due = true;
        struct Setting {
            const Pair& pair;
            short& own;
        };
        // The references tie each pair to the light's own member, so one loop serves all four. The
        // test for zero and above keeps the -1 placeholder out of the light.
        const Setting shorts[4] = {{m_on, l->m_on},
                                   {m_visualize, l->m_geometryVisible},
                                   {m_shadows, l->m_castsShadows},
                                   {m_volumetric, l->m_scattering}};
        for (const Setting& s : shorts)
            if (s.pair.mixed && s.pair.value >= 0 && s.own != s.pair.value) {
                s.own = s.pair.value;
                due = true;
            }
        if (m_shadowKind.mixed && m_shadowKind.value > 0 &&
            l->m_shadowType != unsigned(m_shadowKind.value)) {
            l->m_shadowType = static_cast<unsigned short>(m_shadowKind.value);
            due = true;
        }
        if (l->Kind() == kLightSpot) {
            if (coneChanged && MATHU_ValChanged(cone, l->m_coneAngle)) {
                l->m_coneAngle = cone;
                due = true;
            }
            // Each light's delta is held to half of its own cone, new or kept.
            if (deltaChanged) {
                const double d = ClampDelta(delta, l->m_coneAngle);
                if (MATHU_ValChanged(d, l->m_coneDelta)) {
                    l->m_coneDelta = d;
                    due = true;
                }
            }
            if (beamChanged && MATHU_ValChanged(beam, l->m_beam)) {
                l->m_beam = beam;
                due = true;
            }
            // The box decides: 0 removes an image the light has, 1 gives a newly picked slide to
            // each spot light, and -1, a box left unknown, replaces the slide only where there
            // already is one. With one spot light that has an image and one that has none, picking
            // a slide under -1 changes the first alone.
            if (m_slideMixed || m_useSlide.mixed) {
                if (m_useSlide.value == 0) {
                    if (HasImage(l)) {
                        l->SetImgFile("");
                        due = true;
                    }
                } else if ((m_useSlide.value == 1 || HasImage(l)) && m_slideMixed &&
                           !STR_ICompare(l->m_imageFile, m_slide, 0)) {
                    l->SetImgFile(m_slide);
                    due = true;
                }
            }
        }
        if (due) LINK_SetRegenDue(1, e);
    }
}
