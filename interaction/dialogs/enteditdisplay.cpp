// The Display page of the Edit Object palette and the group record it merges members through.

#include "interaction/dialogs/enteditdisplay.h"

#include "display/views/docwindow.h"
#include "display/views/falsecolor.h"
#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/envmapdlg.h"
#include "interaction/dialogs/falsecolordlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/popup.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/entities/undotypes.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/views/envmap.h"
#include "model/views/view.h"
#include "model/windows/drawsettings.h"
#include "platform/system/sys_toolkit.h"
#include "platform/views/renderoptions.h"

#include <string>

namespace {

// Activate hides controls by walking id ranges, 900 to 905 for isolines and silhouette and 907 to
// 918 for the colourings, so both ranges must stay unbroken. 906 lies between them, which lets the
// transparency box be shown or hidden on its own.
constexpr unsigned kTransparent = 906, kIsoULabel = 900, kIsoU = 901, kIsoVLabel = 902, kIsoV = 903,
                   kSilhouetteLabel = 904, kSilhouette = 905;
// Per colouring (curvature, draft angle, environment map): box, value text, slider, button.
constexpr unsigned kSwitch[3] = {907, 908, 909};
constexpr unsigned kBlendText[3] = {910, 911, 912};
// These ids must stay consecutive and in colouring order: evtSLD takes the index as id minus the
// first one, so 914 gives 1 and updates the value text 911.
constexpr unsigned kSlider[3] = {913, 914, 915};
// Not in rising order: the environment map, colouring 2, has the lowest id. An index can't be had
// by subtraction here, so evtBTN compares the ids themselves.
constexpr unsigned kEditButton[3] = {917, 918, 916};

// Guards the accessors below. They treat whatever is not a solid as an ASurfClass, so a mesh or a
// group passed to them would be cast to the wrong class. Null gives false.
bool IsBody(const EntData* e) {
    return e && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF);
}

// Returns a reference into the entity, so the same helper reads the value when merging and writes
// it when applying.
short& IsoU(EntData* e) {
    return e->m_flags.type == ENT_SOLID ? static_cast<SolidClass*>(e)->data.IsoU
                                        : static_cast<ASurfClass*>(e)->m_isoU;
}
short& IsoV(EntData* e) {
    return e->m_flags.type == ENT_SOLID ? static_cast<SolidClass*>(e)->data.IsoV
                                        : static_cast<ASurfClass*>(e)->m_isoV;
}
short Silhouette(EntData* e) {
    return e->m_flags.type == ENT_SOLID ? static_cast<SolidClass*>(e)->DisplayMethod()
                                        : static_cast<ASurfClass*>(e)->DisplayMethod();
}
// The setting is reached through DisplayMethod and not through a field, hence a getter and setter
// pair where the isolines have one reference.
void Silhouette(EntData* e, short m) {
    if (e->m_flags.type == ENT_SOLID)
        static_cast<SolidClass*>(e)->DisplayMethod(m);
    else
        static_cast<ASurfClass*>(e)->DisplayMethod(m);
}
SurfAnalData& Anal(EntData* e) {
    return e->m_flags.type == ENT_SOLID ? static_cast<SolidClass*>(e)->data.Analysis
                                        : static_cast<ASurfClass*>(e)->m_surfAnal;
}
// The index is the colouring number used throughout the page: 0 curvature, 1 draft angle, and
// anything else the environment map. Blend must keep the same order.
unsigned char& Switch(SurfAnalData& a, int i) {
    return i == 0 ? a.m_curvaturePlot : i == 1 ? a.m_draftPlot : a.m_envMap;
}
double& Blend(SurfAnalData& a, int i) {
    return i == 0 ? a.m_curvaturePercent : i == 1 ? a.m_draftPercent : a.m_envPercent;
}

// The display points are recalculated first, so the drawing that follows shows the new values. The
// caller must have erased the old picture before changing them.
void Redrawn(EntData* e) {
    e->CalcDisplayPts(1, 0.0);
    if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    e->DrawAllWindows(kDrawNormal);
}

// Recolours the list's bodies by the analysis; the plots' switches and blends stay as the page
// wrote them.
template <class Plot> void Recolour(const std::vector<EntData*>& list) {
    struct Kept {
        SurfAnalData* a;
        unsigned char on[3];
        double blend[3];
    };
    // The values are copied before the plot object exists and put back after its update, so
    // whatever the plot does to the three switches and blends does not last. The pointers lead
    // into the entities themselves, which must stay alive until the end of the function.
    std::vector<Kept> kept;
    for (EntData* e : list)
        if (IsBody(e)) {
            SurfAnalData& a = Anal(e);
            kept.push_back({&a,
                            {a.m_curvaturePlot, a.m_draftPlot, a.m_envMap},
                            {a.m_curvaturePercent, a.m_draftPercent, a.m_envPercent}});
        }
    kvoList entities;
    for (EntData* e : list)
        entities.Add(e);
    Plot plot(&entities, 0, 0x8000000);
    plot.CheckForUpdate(0);
    for (Kept& k : kept)
        for (int i = 0; i < 3; ++i) {
            Switch(*k.a, i) = k.on[i];
            Blend(*k.a, i) = k.blend[i];
        }
}

void RepaintCurrentView() {
    if (curview) curview->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
}

} // namespace

// ----- Group record

GrpDisplayEntData::GrpDisplayEntData(EntData* e, eStopMode mode) : stopMode(mode) {
    Eval(e, mode);
}

// Starts from scratch on each call, so one record can be used for several groups. For null or an
// entity that is not a group, the counts stay 0 and the values stay kNoValue, which is how callers
// get an empty record.
void GrpDisplayEntData::Eval(EntData* e, eStopMode mode) {
    stopMode = mode;
    solids = meshes = surfaces = 0;
    isoUFlag = isoVFlag = silhouetteFlag = transparencyFlag = 0;
    isoU = isoV = silhouette = transparent = kNoValue;
    if (e && e->m_flags.type == ENT_GROUP) LINK_ForEachChild(e, LINK_GROUP, QryTransCB, this);
}

// Merges one member's values into the record. A flag of 1 means the members differ; kNoValue means
// none has supplied that property yet. With isoU values 3, 3, 5 the first sets the value to 3, the
// second changes nothing, and the third sets the flag and leaves the value at 3.
void GrpDisplayEntData::MergeVals(short t, short u, short v, short s) {
    // Brought to 0 or 1 so that two different non-zero values do not count as a difference.
    if (t != kNoValue && t != 0) t = 1;
    struct Pair {
        short& flag;
        short& value;
        short arg;
    } pairs[4] = {{transparencyFlag, transparent, t},
                  {isoUFlag, isoU, u},
                  {isoVFlag, isoV, v},
                  {silhouetteFlag, silhouette, s}};
    for (Pair& p : pairs) {
        // Once a property is known to differ, later members can't change that. A kNoValue
        // argument, as meshes pass for isolines and silhouette, leaves the property untouched.
        if (p.flag || p.arg == kNoValue) continue;
        if (p.value == kNoValue)
            p.value = p.arg;
        else if (p.arg != p.value)
            p.flag = 1;
    }
}

// Link callback: 1 goes on to the next member, 0 ends the walk. Deleted members are passed over
// without being counted.
short GrpDisplayEntData::QryTransCB(EntData* m, void* data) {
    auto* r = static_cast<GrpDisplayEntData*>(data);
    if (!r) return 1;
    if (!m || m->m_flags.deleted) return 1;
    switch (m->m_flags.type) {
    case ENT_GROUP:
        // The nested walk fills the same record, and its result isn't needed: the stop tests below
        // look at the record again, so a stop reached inside a nested group also ends the walk
        // around it.
        LINK_ForEachChild(m, LINK_GROUP, QryTransCB, r);
        break;
    case ENT_SOLID:
        ++r->solids;
        r->MergeVals(m->m_transparent, IsoU(m), IsoV(m), Silhouette(m));
        break;
    case ENT_MESH:
        ++r->meshes;
        r->MergeVals(m->m_transparent, kNoValue, kNoValue, kNoValue);
        break;
    case ENT_ASURF:
        ++r->surfaces;
        r->MergeVals(m->m_transparent, IsoU(m), IsoV(m), Silhouette(m));
        break;
    default:
        break;
    }
    if (r->stopMode == kStopAllKinds && r->solids && r->meshes && r->surfaces) return 0;
    if (r->stopMode == kStopFirst && (r->solids || r->meshes || r->surfaces)) return 0;
    return 1;
}

// The counterpart of Eval: writes the record's values to the members, nested groups included. A
// property is written where its flag is 0 and left alone where the flag is set, so a caller must
// fill both flag and value.
void GrpDisplayEntData::Set(EntData* e) {
    if (e && e->m_flags.type == ENT_GROUP) LINK_ForEachChild(e, LINK_GROUP, SetTransCB, this);
}

short GrpDisplayEntData::SetTransCB(EntData* m, void* data) {
    auto* r = static_cast<GrpDisplayEntData*>(data);
    if (!r || !m || m->m_flags.deleted) return 1;
    const int32_t type = m->m_flags.type;
    if (type == ENT_GROUP) {
        LINK_ForEachChild(m, LINK_GROUP, SetTransCB, r);
        return 1;
    }
    if (type != ENT_SOLID && type != ENT_MESH && type != ENT_ASURF) return 1;
    // Undo and erase must come before the first write: the undo record has to hold the old values,
    // and the old outline has to be erased while the entity still has its old look.
    m->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    m->DrawAllWindows(kDrawEraseOutline);
    // Meshes have no isolines or silhouette setting, so they take part in the transparency step
    // alone.
    if (type != ENT_MESH) {
        if (!r->isoUFlag) IsoU(m) = r->isoU;
        if (!r->isoVFlag) IsoV(m) = r->isoV;
        if (!r->silhouetteFlag) Silhouette(m, r->silhouette);
    }
    // Transparency is a flag of the entity, which its data record leaves out.
    if (!r->transparencyFlag && (m->m_transparent != 0) != (r->transparent != 0)) {
        m->Undo(UNDO_FLAG, UNDO_FLG_TRANSPARENT);
        m->m_transparent = r->transparent ? 1 : 0;
    }
    Redrawn(m);
    return 1;
}

// ----- Display page

kvoDisplayEditPage::kvoDisplayEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 24, EDIT_DISPLAY_NAME, flags) {
    m_transparencyBox = new kvoCheckBtnControl(m_owner, kTransparent, 0x10000001,
                                               ENTEDIT_Text(kStr4726_Transparent).c_str(),
                                               kvoRect(32, 4, 195, 17), nullptr);
    AddHidden(m_transparencyBox);
    AddHidden(new kvoTextControl(m_owner, kIsoULabel, 4, ENTEDIT_Text(kStr2410_IsoLinesU).c_str(),
                                 kvoRect(1, 29, 62, 42)));
    AddHidden(new kvoEditControl(m_owner, kIsoU, 0, "", kvoRect(68, 26, 121, 49)));
    AddHidden(new kvoTextControl(m_owner, kIsoVLabel, 4, ENTEDIT_Text(kStr2411_V).c_str(),
                                 kvoRect(125, 29, 137, 42)));
    AddHidden(new kvoEditControl(m_owner, kIsoV, 0, "", kvoRect(142, 26, 194, 49)));
    AddHidden(new kvoTextControl(m_owner, kSilhouetteLabel, 4,
                                 ENTEDIT_Text(kStr2412_Silhouette).c_str(),
                                 kvoRect(2, 54, 62, 67)));
    m_silhouetteList =
        new kvoDropDownControl(m_owner, kSilhouette, 0x10000004, kvoRect(67, 50, 195, 235));
    AddHidden(m_silhouetteList);
    // The item's data is the silhouette value itself, 0 to 2. Manage finds the item by it and
    // ApplyChanges reads it back, so the order of the three consecutive strings must match those
    // values.
    for (unsigned i = 0; i < 3; ++i)
        m_silhouetteList->AddItem(ENTEDIT_Text(kStr2413_None + i).c_str(), i);
    struct Row {
        int colouring;
        std::string caption;
        short top;
    };
    // Built in the order of their rows: the environment map first.
    const Row rows[3] = {{2, ENTEDIT_Text(kStr5537_EnvironmentMap) + "...", 75},
                         {0, ENTEDIT_Text(kStr3151_Curvature), 125},
                         {1, ENTEDIT_Text(kStr3152_DraftAngle), 175}};
    for (const Row& row : rows) {
        // Arrays and ids go by colouring, not by position on the page: the top row, at 75, fills
        // index 2.
        const int i = row.colouring;
        // The caption sits at the row's top and the value, slider and button 20 below. For the row
        // at 75 the lower controls run from 95 to 115, clear of the next row at 125.
        const short top = row.top, low = short(top + 20);
        m_switches[i] = new kvoCheckBtnControl(m_owner, kSwitch[i], 0x10000001, row.caption.c_str(),
                                               kvoRect(2, top, 150, short(top + 15)), nullptr);
        AddHidden(m_switches[i]);
        AddHidden(new kvoTextControl(m_owner, kBlendText[i], 4, "0",
                                     kvoRect(2, low, 30, short(low + 20))));
        m_sliders[i] = new kvoSliderControl(m_owner, kSlider[i], 0x10000000,
                                            kvoRect(35, low, 150, short(low + 20)));
        m_sliders[i]->SetMinMax(0.0, 100.0, 100);
        m_sliders[i]->SetStepIncr(1.0);
        m_sliders[i]->SetPageIncr(20.0);
        m_sliders[i]->SetValue(100.0, nullptr);
        AddHidden(m_sliders[i]);
        AddHidden(new kvoPushBtnControl(m_owner, kEditButton[i], 1, "Edit...",
                                        kvoRect(160, low, 210, short(low + 20))));
        m_colour[i].blend = 100;
    }
}

short kvoDisplayEditPage::Reset() {
    // Offers it cannot use are skipped, never refused, so the accept flag stays set; the page
    // is a tab once it holds an entity.
    kvoEntEditCtlPage::Reset();
    // The marks change meaning as the page goes through its life. While entities are added, 1
    // means their values differ. Manage shows that and clears the switch and transparency marks,
    // which from then on mean that the user clicked the box. ApplyChanges sets the isoline,
    // silhouette and blend marks anew, there with 1 meaning leave the value alone.
    m_isoUMark = m_isoVMark = m_silhouetteMark = m_transparencyMark = 0;
    for (Colouring& c : m_colour) {
        c.mark = c.blendMark = 0;
        c.on = false;
        c.blend = 0;
    }
    m_solids = m_surfaces = m_meshes = 0;
    return 1;
}

namespace {
// The entities the page shows: meshes, solids, surfaces, and groups holding any of them.
short _IsDisplayEnt(EntData* e, GrpDisplayEntData& record) {
    switch (e->m_flags.type) {
    case ENT_MESH:
    case ENT_SOLID:
    case ENT_ASURF:
        return 1;
    case ENT_GROUP:
        // Besides answering the question, this fills the caller's record, from which AddEntity
        // takes the group's values. For other types the record stays as it was passed in.
        record.Eval(e, GrpDisplayEntData::kStopAllKinds);
        return record.solids || record.meshes || record.surfaces ? 1 : 0;
    default:
        return 0;
    }
}
} // namespace

short kvoDisplayEditPage::AddEntity(EntData* e) {
    GrpDisplayEntData record(nullptr, GrpDisplayEntData::kStopAllKinds);
    // Skipped: nothing taken, and the page goes on accepting.
    if (!e || !_IsDisplayEnt(e, record)) return 0;
    // Both must be read before the kind marks are set and Hold is called below. They can differ:
    // with a mesh added first and a solid second, the solid is not the first entity but is the
    // first body, so it still supplies the starting isolines, silhouette and colourings.
    const bool first = m_entities.empty();
    const bool firstBody = !HoldsBodies();
    const bool group = e->m_flags.type == ENT_GROUP;
    if (!group) {
        if (first)
            m_transparent = e->m_transparent ? 1 : 0;
        else if (!m_transparencyMark && (e->m_transparent ? 1 : 0) != m_transparent)
            m_transparencyMark = 1;
    } else if (first) {
        m_transparent = record.transparent == GrpDisplayEntData::kNoValue ? 0 : record.transparent;
        m_transparencyMark = record.transparencyFlag;
    } else if (!m_transparencyMark &&
               (record.transparencyFlag || record.transparent != m_transparent)) {
        // One mark covers two cases: the group's members differ among themselves, or they agree on
        // a value other than the one held so far.
        m_transparencyMark = 1;
    }
    if (IsBody(e)) {
        SurfAnalData& a = Anal(e);
        if (firstBody) {
            m_isoU = IsoU(e);
            m_isoV = IsoV(e);
            m_silhouette = Silhouette(e);
            for (int i = 0; i < 3; ++i) {
                m_colour[i].on = Switch(a, i) != 0;
                m_colour[i].blend = Blend(a, i);
            }
        } else {
            // Later bodies are compared with the first one's values, which stay as they are. Once
            // a mark is set it remains, so the order of later bodies has no effect.
            if (!m_isoUMark && IsoU(e) != m_isoU) m_isoUMark = 1;
            if (!m_isoVMark && IsoV(e) != m_isoV) m_isoVMark = 1;
            if (!m_silhouetteMark && Silhouette(e) != m_silhouette) m_silhouetteMark = 1;
            for (int i = 0; i < 3; ++i) {
                Colouring& c = m_colour[i];
                if (!c.mark && (Switch(a, i) != 0) != c.on) c.mark = 1;
                if (!c.blendMark && Blend(a, i) != c.blend) c.blendMark = 1;
            }
        }
    }
    if (group) {
        if (record.solids) m_solids = 1;
        if (record.surfaces) m_surfaces = 1;
        if (record.meshes) m_meshes = 1;
        if (record.solids || record.surfaces) {
            if (firstBody) {
                m_isoU = record.isoU;
                m_isoV = record.isoV;
                m_silhouette = record.silhouette;
                m_isoUMark = record.isoUFlag;
                m_isoVMark = record.isoVFlag;
                m_silhouetteMark = record.silhouetteFlag;
                // The switches of members are not read.
                for (Colouring& c : m_colour) {
                    // The mark makes Manage show the box as mixed, since the members' real state
                    // is not known here.
                    c.on = false;
                    c.mark = 1;
                }
            } else {
                if (!m_isoUMark && (record.isoUFlag || record.isoU != m_isoU)) m_isoUMark = 1;
                if (!m_isoVMark && (record.isoVFlag || record.isoV != m_isoV)) m_isoVMark = 1;
                if (!m_silhouetteMark &&
                    (record.silhouetteFlag || record.silhouette != m_silhouette))
                    m_silhouetteMark = 1;
            }
        }
    }
    switch (e->m_flags.type) {
    case ENT_MESH:
        m_meshes = 1;
        break;
    case ENT_SOLID:
        m_solids = 1;
        break;
    case ENT_ASURF:
        m_surfaces = 1;
        break;
    default:
        break;
    }
    m_accept = 1;
    Hold(e);
    return 1;
}

short kvoDisplayEditPage::Manage() {
    const short r = kvoEntEditCtlPage::Manage();
    if (!r || !m_owner) return r;
    if (m_isoUMark) {
        m_owner->SetControlText(kIsoU, "");
        // ApplyChanges takes an entry as a change when it is at least 0 and differs from the held
        // value. Holding -1 lets any such entry count, 0 included, although the field started out
        // blank.
        m_isoU = -1;
    } else {
        m_owner->SetControlText(kIsoU, m_isoU);
    }
    if (m_isoVMark) {
        m_owner->SetControlText(kIsoV, "");
        m_isoV = -1;
    } else {
        m_owner->SetControlText(kIsoV, m_isoV);
    }
    for (int i = 0; i < 3; ++i) {
        Colouring& c = m_colour[i];
        if (c.blendMark) {
            m_owner->SetControlText(kBlendText[i], "");
            c.blend = kMixedBlend;
        } else {
            m_owner->SetControlText(kBlendText[i], c.blend, 0, 16);
            if (m_sliders[i]) m_sliders[i]->SetValue(c.blend, nullptr);
        }
    }
    for (int i = 0; i < 3; ++i) {
        Colouring& c = m_colour[i];
        if (m_switches[i]) {
            if (c.mark) {
                m_switches[i]->SetUnknown();
                // A mixed switch counts as on, so ApplyChanges, once it has something to apply,
                // also works out that analysis again. The entities' own switches are not written
                // unless the user clicks the box.
                c.on = true;
            } else {
                m_switches[i]->SetChecked(c.on ? 1 : 0);
            }
        }
        // From here on the mark stands for a click by the user. Left set, a mixed state would be
        // applied as if the user had chosen it.
        c.mark = 0;
    }
    if (m_silhouetteList) {
        unsigned at = 0;
        if (m_silhouetteMark) {
            m_silhouetteList->SetCurItem(0xFFFFFFFFu);
            // No list item has this value, so picking any of the three counts as a change.
            m_silhouette = -1;
        } else if (!m_silhouetteList->SetCurItemByUserData(unsigned(m_silhouette), at)) {
            m_silhouetteList->SetCurItem(0xFFFFFFFFu);
        }
    }
    if (m_transparencyBox) {
        if (m_transparencyMark) {
            m_transparencyBox->SetUnknown();
            m_transparent = -1;
        } else {
            m_transparencyBox->SetChecked(m_transparent ? 1 : 0);
        }
    }
    m_transparencyMark = 0;
    return r;
}

short kvoDisplayEditPage::Activate(short show, short focus) {
    kvoEntEditCtlPage::Activate(show, focus);
    // The base class has already dealt with the controls; what follows takes away those that need
    // a solid or surface. With meshes alone, the transparency box is what remains.
    if (!show || HoldsBodies() || !m_owner) return 1;
    for (unsigned id = kIsoULabel; id <= kSilhouette; ++id)
        m_owner->ShowControl(id, 0);
    m_owner->ShowControl(kTransparent, m_meshes);
    for (unsigned id = 907; id <= 918; ++id)
        m_owner->ShowControl(id, 0);
    return 1;
}

short kvoDisplayEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kTransparent || id == kSwitch[0] || id == kSwitch[1] || id == kSwitch[2])
        return evtCHK(id, event);
    if (id >= kSlider[0] && id <= kSlider[2]) return evtSLD(id, event);
    if (id >= 916 && id <= 918) return evtBTN(id, event);
    return 0;
}

short kvoDisplayEditPage::evtCHK(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvCheckClick) return 0;
    auto* box = m_owner ? dynamic_cast<kvoCheckBtnControl*>(m_owner->FindCtl(id)) : nullptr;
    if (!box) return 0;
    // A box still reporting the mixed state is settled as unchecked, so the value recorded below
    // is plainly 0 or 1.
    if (box->IsUnknown()) box->SetUnchecked();
    const short checked = box->IsChecked() ? 1 : 0;
    if (id == kTransparent) {
        m_transparent = checked;
        m_transparencyMark = 1;
    } else {
        Colouring& c = m_colour[id - kSwitch[0]];
        c.on = checked != 0;
        // Records the click and not a difference: clicking twice back to the starting state still
        // sets the mark. ApplyChanges compares with each entity's own switch before writing.
        c.mark = 1;
    }
    event.SetHandled();
    return 1;
}

short kvoDisplayEditPage::evtSLD(unsigned id, kvoEvent& event) {
    if (event.Reason() < 0x900 || event.Reason() > 0x908 || !m_owner) return 0;
    auto* slider = dynamic_cast<kvoEventSlider*>(&event);
    if (!slider) return 0;
    const unsigned text = kBlendText[id - kSlider[0]];
    const double v = slider->m_dValue;
    // The slider changes the text alone. The held blend keeps its old value, and ApplyChanges
    // finds the change by comparing the text with it.
    if (v >= 0)
        m_owner->SetControlText(text, v, 0, 16);
    else
        m_owner->SetControlText(text, "Off");
    event.SetHandled();
    return 1;
}

short kvoDisplayEditPage::evtBTN(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvPushClick || !m_owner) return 0;
    // The two buttons other than the one pressed: 916 gives 917 and 918, 917 gives 916 and 918,
    // 918 gives 916 and 917. They are disabled until the dialog is done, and no path returns
    // before they are enabled again.
    const unsigned others[2] = {id == 916 ? 917u : 916u, id == 918 ? 917u : 918u};
    for (unsigned o : others)
        m_owner->EnableControl(o, 0);
    if (id == 917) {
        rnd_Gaussian(m_entities);
    } else if (id == 918) {
        rnd_DraftAngle(m_entities);
    } else {
        DrawingSettings* settings = WINDOW_CurrentSettings();
        // The dialog works on a copy, so when it returns 0 the drawing's settings and the shaded
        // map stay unchanged. Without current settings it starts from a default map, and an
        // accepted result goes to the shaded map only.
        EnvMap copy = settings ? settings->surfAnal.envMap : EnvMap();
        if (DLG_EnvMap(copy)) {
            copy.FileSettingsToProgramSettings();
            RND_ShadedEnvMap() = copy;
            if (settings) {
                settings->surfAnal.envMap = copy;
                // The map travels in the drawing's file.
                WINDOW_SetFileChanged(1);
            }
        }
    }
    RepaintCurrentView();
    for (unsigned o : others)
        m_owner->EnableControl(o, 1);
    event.SetHandled();
    return 1;
}

// First finds out what the user changed, then writes just that to the held entities, and draws
// after the analysis colours are ready. Values left mixed or untouched stay as each entity has
// them.
void kvoDisplayEditPage::ApplyChanges() {
    const bool bodies = HoldsBodies();
    bool switchClicked = false, anyOn = false;
    for (const Colouring& c : m_colour) {
        switchClicked = switchClicked || c.mark;
        anyOn = anyOn || c.on;
    }
    bool changed = m_transparencyMark || (bodies && switchClicked);
    const bool analysisTouched = bodies && switchClicked && anyOn;
    // Leaves mark at 0 when the value is to be written and at 1 when it is not. With 4 held, an
    // entry of 6 becomes the held value and clears the mark; an entry of 4 or -2 sets the mark and
    // writes nothing.
    auto readIso = [&](unsigned id, short& held, short& mark) {
        short v = 0;
        if (bodies && m_owner && m_owner->GetControlText(id, &v) && v != held && v >= 0) {
            held = v;
            mark = 0;
            changed = true;
        } else {
            mark = 1;
        }
    };
    readIso(kIsoU, m_isoU, m_isoUMark);
    readIso(kIsoV, m_isoV, m_isoVMark);
    for (int i = 0; i < 3; ++i) {
        Colouring& c = m_colour[i];
        double b = 0;
        if (bodies && m_owner && m_owner->GetControlText(kBlendText[i], &b) && b != c.blend &&
            b >= 0) {
            c.blend = b;
            c.blendMark = 0;
            changed = true;
        } else {
            c.blendMark = 1;
        }
    }
    unsigned data = 0, at = 0;
    if (bodies && m_silhouetteList && m_silhouetteList->GetCurItemUserData(data, at) &&
        short(data) != m_silhouette) {
        m_silhouette = short(data);
        m_silhouetteMark = 0;
    } else {
        m_silhouetteMark = 1;
        // The exit can stand in this branch because a new silhouette is itself a change. Leaving
        // here avoids undo records and redrawing when there is nothing to apply.
        if (!changed) return;
    }
    // A copy, so the loops and the recolouring below work on the same entities even if the page's
    // own list changes meanwhile.
    const std::vector<EntData*> list = m_entities;
    for (EntData* e : list) {
        if (!e) continue;
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        e->DrawAllWindows(kDrawEraseOutline);
        const int32_t type = e->m_flags.type;
        if (IsBody(e)) {
            SurfAnalData& a = Anal(e);
            if (!m_isoUMark) IsoU(e) = m_isoU;
            if (!m_isoVMark) IsoV(e) = m_isoV;
            for (int i = 0; i < 3; ++i) {
                const Colouring& c = m_colour[i];
                // The two marks have opposite senses: a blend is written when its mark is 0, a
                // switch when its mark is 1, meaning it was clicked.
                if (!c.blendMark) Blend(a, i) = c.blend;
                if (c.mark && (Switch(a, i) != 0) != c.on) Switch(a, i) = c.on ? 1 : 0;
            }
            if (analysisTouched) POPUP_Select(40, 8);
            if (!m_silhouetteMark) Silhouette(e, m_silhouette);
        } else if (type == ENT_GROUP) {
            GrpDisplayEntData record(nullptr, GrpDisplayEntData::kStopAllKinds);
            // The record's flags mean leave alone, as do the page's isoline and silhouette marks,
            // so those are copied straight. The transparency mark means clicked and has to be
            // turned round: a click gives flag 0, and Set then writes the value.
            record.isoUFlag = m_isoUMark;
            record.isoU = m_isoU;
            record.isoVFlag = m_isoVMark;
            record.isoV = m_isoV;
            record.silhouetteFlag = m_silhouetteMark;
            record.silhouette = m_silhouette;
            record.transparencyFlag = m_transparencyMark ? 0 : 1;
            record.transparent = m_transparent;
            record.Set(e);
        }
        // Applies to bodies, meshes and the group entity itself; a group's members were handled by
        // Set. The flag needs an undo record of its own, taken before it changes, and entities
        // that already have the chosen state are skipped.
        if (m_transparencyMark && (m_transparent != 0) != (e->m_transparent != 0)) {
            e->Undo(UNDO_FLAG, UNDO_FLG_TRANSPARENT);
            e->m_transparent = m_transparent ? 1 : 0;
        }
        e->CalcDisplayPts(1, 0.0);
    }
    // The analysis colours are worked out once for the whole list, before anything is drawn.
    if (m_colour[0].on) Recolour<kvoCrvPlotSettingsDlgC>(list);
    if (m_colour[1].on) Recolour<kvoDraftAnglePlotSettingsDlgC>(list);
    // A second pass, because drawing in the first one would show the bodies before the analysis
    // had coloured them.
    for (EntData* e : list) {
        if (!e) continue;
        if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
        e->DrawAllWindows(kDrawNormal);
    }
}
