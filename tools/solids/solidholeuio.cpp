// The hole and boss tools: a solid picked, then one or more positions on its faces (Shift held
// adds them to one feature), each marked by a linked point; the feature takes the solid's place
// in its history in one undo command, and the quick bar changes the feature shown.

#include "tools/solids/solidholeuio.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_face_queries.h"
#include "model/solids/hole.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidslots.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/solidu_feature.h"
#include "model/solids/solidutil.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_eventsource.h"
#include "tools/solids/solidmenus.h"
#include "tools/solids/soliduio_input.h"
#include "tools/solids/soliduio_quickbar.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

std::string Text(unsigned id) {
    return SS_Text(id);
}

struct Field {
    short label;
    unsigned char type;
    double value;
};

void Load(Field const* f, int count) {
    char labels[QuickBarClass::kFields][255] = {};
    double values[QuickBarClass::kFields] = {};
    unsigned char types[QuickBarClass::kFields] = {};
    for (int i = 0; i < count && i < QuickBarClass::kFields; ++i) {
        std::snprintf(labels[i], 255, "%s", Text(f[i].label).c_str());
        values[i] = f[i].value;
        types[i] = f[i].type;
    }
    QBAR_Load(static_cast<unsigned char>(count), labels, values, types);
}

// Every field as a number; text that does not parse, and missing fields, count as 0.
void Read(char fields[][255], int count, double* out) {
    for (int i = 0; i < count; ++i) {
        out[i] = 0;
        if (fields && (std::sscanf(fields[i], "%lf", &out[i]) != 1 || !std::isfinite(out[i])))
            out[i] = 0;
    }
}

bool SourceDry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

bool ShiftDown() {
    return globals && globals->m_shiftKey != 0 && globals->m_shiftKey != -1;
}

// A field of the prompt bar, or the fallback without one.
double PromptValue(unsigned char index, double fallback) {
    double v = fallback;
    if (Prompt) Prompt->Get(index, &v, nullptr);
    return v;
}

// The through type the prompt bar shows (its list value minus 1), 0 for anything but 0 to 3.
short ThruTypeShown() {
    const short t = static_cast<short>(PromptValue(3, solids.gHoleThruType + 1) - 1);
    return HoleClass::IsValidThruType(t) ? t : 0;
}

// What tells the hole kinds and the boss apart in the position loop.
struct FeatureKind {
    unsigned char subtype;
    void (*load)(SolidClass*);
    QBAR_Callback callback;
    short solidPrompt, positionPrompt, undoName;
    bool boss;
};

void LoadBoss(SolidClass*) {
    const Field f[4] = {{kStr1139_Thickness, QB_LENGTH, solids.gHeight},
                        {kStr378_Diameter, QB_LENGTH, 2 * solids.gHoleRadius},
                        {kStr1233_FilletRadius, QB_LENGTH, solids.gBossFilletRadius},
                        {kStr1030_Taper, QB_ANGLE, solids.gHoleDraftAngle}};
    Load(f, 4);
}

const FeatureKind kSimple{212,  &LoadHoleStatusLine, &soliduio_QBSimpleHole, 5824, 5793, 1165,
                          false};
const FeatureKind kCounterBore{213,  &QBLoadCounterBore, &soliduio_QBCounterBore, 5825, 5792, 1165,
                               false};
const FeatureKind kCounterSink{214,  &QBLoadCounderSink, &soliduio_QBCounterSink, 5826, 5791, 1165,
                               false};
const FeatureKind kBoss{215, &LoadBoss, &soliduio_QBBoss, 5827, 5794, 1166, true};

void StoreSizes(SolidClass* f, FeatureKind const& k, double u, double v) {
    const HoleSlots d(f->data);
    d.Radius() = solids.gHoleRadius;
    if (k.boss) {
        d.Depth() = solids.gHeight;
        d.BossFilletRadius() = solids.gBossFilletRadius;
        d.BossDraft() = solids.gHoleDraftAngle;
    } else {
        d.Depth() = solids.gDepth;
        d.HoleDraft() = solids.gHoleDraftAngle;
        if (k.subtype == kSolidCounterbore)
            d.BoreRadius() = solids.gCBRadius, d.BoreValue() = solids.gCBDepth;
        if (k.subtype == kSolidCountersink)
            d.BoreRadius() = solids.gCSRadius, d.BoreValue() = solids.gCSAngle;
    }
    if (k.boss || k.subtype != kSolidHole) d.U() = u, d.V() = v;
    d.DirectionKind() = solids.gHoleDirType;
}

// One run of positions on one picked solid: the feature they make, the points made for them.
struct Feature {
    SolidClass* solid = nullptr;
    SolidClass* feature = nullptr;
    bool inDrawing = false;
    bool failed = false;
    std::vector<Pt3D> positions;
    std::vector<EntData*> madePoints;
};

// A feature that failed takes its points with it; the solid is shown again.
void Remove(Feature& r) {
    LINK_RemoveLinks(r.feature, 0, 0);
    r.feature->m_flags.SetDeleted(2);
    r.feature->DrawAllWindows(kDrawErase);
    for (EntData* p : r.madePoints) {
        p->DrawAllWindows(kDrawErase);
        LINK_RemoveLinks(p, 0, 0);
        p->m_flags.SetDeleted(2);
    }
    r.madePoints.clear();
    r.solid->DrawAllWindows(kDrawNormal);
}

// The feature in the drawing becomes one undo command: the solid hidden, the feature and its
// new points added.
void Record(Feature& r, FeatureKind const& k) {
    if (undo) undo->InitList(Text(k.undoName).c_str(), 1);
    SOLIDU_PushDownLinksFonts(r.solid, r.feature);
    if (undo)
        r.solid->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
    else
        r.solid->m_flags.membership = 1;
    r.feature->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    for (EntData* p : r.madePoints)
        p->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    if (undo) undo->CloseList();
}

void Discard(SolidClass* s) {
    if (!s) return;
    GEI_Delete(s);
    delete s;
}

enum class Step { kNext, kFailed, kEndTool };

// One position picked on the solid and added to the feature (made at the first).
Step AddPosition(Feature& r, FeatureKind const& k) {
    Pt3D p;
    double u = 0, v = 0;
    if (!SOLIDUIO_GetPtOnSolid(r.solid, 0, &p, &u, &v)) return Step::kNext;
    short thru = 0;
    long endFace = 0;
    if (!k.boss) {
        thru = ThruTypeShown();
        if (thru == 3) {
            endFace = SOLID_GetTerminationFace(r.solid, 1);
            // A refused or missing end face leaves the position out.
            if (!endFace) return Step::kNext;
        }
    }
    if (static_cast<long>(r.positions.size()) >= kMaxHolePositions) {
        SYS_Beep(7);
        return Step::kNext;
    }
    if (!r.feature) {
        if (k.boss) {
            r.feature = new (std::nothrow) SolidClass;
            if (r.feature) r.feature->m_flags.SetSubType(215);
        } else {
            r.feature = new (std::nothrow) HoleClass(k.subtype, thru);
        }
        if (!r.feature) return Step::kFailed;
    }
    r.positions.push_back(p);
    if (NewOption) {
        r.positions.pop_back();
        return Step::kNext;
    }
    if (!SetHoleBossAxis(r.feature, 0, solids.gHoleDirType)) {
        r.positions.pop_back();
        return Step::kEndTool;
    }
    r.feature->data.RefId2 = endFace;
    if (!k.boss) static_cast<HoleClass*>(r.feature)->SetThruType(thru);
    StoreSizes(r.feature, k, u, v);
    r.feature->AssignPts(r.positions.data(), static_cast<long>(r.positions.size()));
    r.solid->DrawAllWindows(kDrawErase);
    if (!r.inDrawing) {
        if (!thelist->Insert(r.feature)) {
            r.positions.pop_back();
            r.solid->DrawAllWindows(kDrawNormal);
            return Step::kFailed;
        }
        r.inDrawing = true;
        LINK_AddPCLink(r.solid, r.feature, k.boss ? LINK_SOLID_BOSS : LINK_SOLID_HOLE, 0,
                       LINK_CLASS_FEATURE);
    }
    EntData* made = nullptr;
    AddPointCenterLink(r.feature, &made, static_cast<long>(r.positions.size()) - 1);
    if (made) r.madePoints.push_back(made);
    if (r.feature->Regen() > 0 && r.feature->data.Body) {
        ENTU_CopyLayerFonts(r.solid, r.feature);
        r.feature->DrawAllWindows(kDrawNormal);
        if (k.subtype == kSolidHole) {
            LoadHoleStatusLine(r.feature);
        }
        // The faces the feature made are drawn selected while more positions may follow.
        r.feature->SetSelectFaces();
        r.failed = false;
        return Step::kNext;
    }
    r.failed = true;
    return Step::kFailed;
}

// The hole kinds' and the boss's loop: returns when the new-option flag is set.
void FeatureLoop(FeatureKind const& k) {
    k.load(nullptr);
    QBAR_Activate(k.callback, 1);
    // The feature made last, forgotten once undo takes it away.
    QBarEntRef current;
    bool endTool = false;
    while (!NewOption && !endTool && gSelect && thelist && globals) {
        if (SolidClass* last = current) QBAR_Hilite(last);
        Feature r;
        r.solid = SOLIDUIO_PickWholeSolid(k.solidPrompt);
        if (!r.solid) continue;
        if (k.boss)
            solids.gHoleDirType = static_cast<short>(PromptValue(0, solids.gHoleDirType + 1) - 1);
        SCData& snap = EVT_Snap();
        const short faceSnap = snap.GetFilterOption(SNAP_FACE);
        snap.SetFilterOption(SNAP_FACE, 1, 0);
        PROMPT_Message(1, 0, Text(k.positionPrompt).c_str());
        GlobalClass::ShiftHitHook previous = globals->GetExecuteWhenShiftHit();
        globals->SetExecuteWhenShiftHit(&CheckHolePoints);
        do {
            const Step step = AddPosition(r, k);
            if (step == Step::kEndTool) endTool = true;
            if (step != Step::kNext) break;
        } while (ShiftKeyHit && ShiftDown() && !NewOption);
        globals->SetExecuteWhenShiftHit(previous);
        ShiftKeyHit = 0;
        if (r.feature && r.inDrawing) {
            if (r.failed) {
                Remove(r);
                current = nullptr;
            } else {
                // Also when a new option ended the direction input: the positions made stand.
                Record(r, k);
                current = r.feature;
            }
        } else {
            Discard(r.feature);
        }
        snap.SetFilterOption(SNAP_FACE, faceSnap, 0);
        gSelect->DeSelect(0);
    }
    QBAR_Activate(nullptr, 1);
}

void SimpleHoleUIO() {
    FeatureLoop(kSimple);
}
void CounterSinkUIO() {
    FeatureLoop(kCounterSink);
}

// The hole a callback changes: gQBarEnt, else the quick bar's entity, when it is a hole.
SolidClass* HoleShown() {
    SolidClass* s = gQBarEnt;
    if (!s) s = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    if (!s || s->m_flags.deleted || !HoleClass::IsValidType(s->m_flags.subtype)) return nullptr;
    return s;
}

// The solid a feature was applied to.
SolidClass* Drilled(SolidClass* feature, short kind) {
    EntData* e = nullptr;
    LINK_GetPLink(feature->m_links, kind, 1, &e);
    return dynamic_cast<SolidClass*>(e);
}

// The confirmed change of a feature: its copy recorded in one undo command (with the point
// moved, when one is), the values written, regenerated, and the command taken back at once
// when the feature does not regenerate.
template <class Write>
void ChangeFeature(SolidClass* s, short undoName, short drawMode, EntData* moved, Write write) {
    s->DrawAllWindows(drawMode);
    UndoCmd* recorded = nullptr;
    if (undo) {
        UndoCmd* before = undo->TopUndoCmd();
        undo->InitList(Text(undoName).c_str(), 1);
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (moved) moved->Undo(UNDO_PTS, UNDO_FLG_NONE);
        undo->CloseList();
        if (undo->TopUndoCmd() != before) recorded = undo->TopUndoCmd();
    }
    write(s);
    const bool ok = s->Regen() > 0 && s->data.Body;
    // A step inside a feature history: the later steps follow it.
    if (ok && s->m_flags.membership != 0) LINKUIO_RegenAll(0);
    if (!ok && recorded && undo->TopUndoCmd() == recorded) UNDO_UndoCmd(1);
    s->DrawAllWindows(drawMode == 4 ? 1 : drawMode);
}

// The quick-bar entries of a selected hole: the hole becomes gQBarEnt before they run.
template <void (*LoadFields)(SolidClass*), QBAR_Callback Callback>
void SelectedHole(SolidClass* hole) {
    LoadFields(hole);
    QBAR_Activate(Callback, 1);
    QBAR_SetCurrentEdit(4);
}

} // namespace

short CheckHolePoints(short) {
    const int32_t state = globals ? globals->m_shiftKey : 0;
    // Released, or up: no press adds positions.
    if (state == -1 || state == 0) {
        ShiftKeyHit = 0;
        return 0;
    }
    if (state != lastShiftID) {
        lastShiftID = state;
        ShiftKeyHit = 1;
        return 2;
    }
    return 0;
}

short SetHoleBossAxis(SolidClass* feature, short flag, short kind) {
    if (!feature) return 1;
    switch (kind) {
    case 1:
        feature->data.YAxis = Pt3D(1, 0, 0);
        return 1;
    case 2:
        feature->data.YAxis = Pt3D(0, 1, 0);
        return 1;
    case 3:
        feature->data.YAxis = Pt3D(0, 0, 1);
        return 1;
    case 4: {
        PROMPT_Message(
            1, 0, Text(flag ? kStr3062_ClickFirstAndSecond : kStr3063_ClickTwoPointsFor).c_str());
        for (;;) {
            EVT_DAClass points(2, 2);
            points.GetModelPoints(1);
            if (NewOption) return 0;
            if (points.count >= 2) {
                Pt3D d = points.GetPts(1) - points.GetPts(0);
                if (d.normalize()) feature->data.YAxis = d;
                return 1;
            }
            // An injected script that ran dry is a user who has not clicked yet.
            if (!SourceDry()) return 1;
        }
    }
    default:
        return 1;
    }
}

void SetPrompts() {
    if (!Prompt) return;
    Prompt->Open();
    Prompt->selected = solids.LastHoleSelect;
    Prompt->Add(kPromptMode, 0, 1, 1071, 0, "", Text(kStr1229_SimpleHole).c_str());
    Prompt->Add(kPromptMode, 1, 1, 1070, 0, "", Text(kStr1230_CounterboredHole).c_str());
    Prompt->Add(kPromptMode, 2, 1, 264, 0, "", Text(kStr1231_CountersunkHole).c_str());
    Prompt->Add(kPromptOption, 3, 1, solids.gHoleThruType + 1, 20, "",
                Text(kStr97202_ThroughType).c_str());
    Prompt->Add(kPromptOption, 4, 1, solids.gHoleDirType + 1, 25, "",
                Text(kStr5853_DirectionOfHole).c_str());
    Prompt->selected = solids.LastHoleSelect;
    Prompt->Close();
    Prompt->Draw();
}

void SolidHoleUIO() {
    // Without a drawing and its selection the tool only waits for the next choice.
    if (!gSelect || !thelist || !globals) return EVT_NotImplementedYet();
    SetPrompts();
    do {
        // A kind the options store should not hold: the countersunk default, after a beep.
        if (solids.LastHoleSelect > 2) {
            SYS_Beep(7);
            solids.LastHoleSelect = 2;
            if (Prompt) Prompt->selected = solids.LastHoleSelect;
        }
        switch (solids.LastHoleSelect) {
        case 0:
            SimpleHoleUIO();
            break;
        case 1:
            SolidCounterBoreUIO();
            break;
        default:
            CounterSinkUIO();
            break;
        }
        if (NewOption == 2 && Prompt) {
            const unsigned char hit = Prompt->selected;
            if (hit == 3) {
                solids.gHoleThruType =
                    static_cast<short>(PromptValue(3, solids.gHoleThruType + 1) - 1);
                SetPrompts();
            } else if (hit == 4) {
                solids.gHoleDirType =
                    static_cast<short>(PromptValue(4, solids.gHoleDirType + 1) - 1);
                SetPrompts();
            } else if (hit <= 2) {
                solids.LastHoleSelect = hit;
            }
        }
        PromptMenuClass::CheckNewOption();
    } while (!NewOption);
    if (Prompt) Prompt->Remove();
}

void SolidCounterBoreUIO() {
    FeatureLoop(kCounterBore);
}

void SolidBossUIO() {
    if (!gSelect || !thelist || !globals) return EVT_NotImplementedYet();
    if (Prompt) {
        Prompt->Open();
        Prompt->Add(kPromptOption, 0, 0, solids.gHoleDirType + 1, 25, "",
                    Text(kStr3064_DirectionOfBoss).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    FeatureLoop(kBoss);
    if (Prompt) Prompt->Remove();
}

void LoadHoleStatusLine(SolidClass* hole) {
    Pt3D at;
    if (hole && hole->m_pts && hole->NumDefPts > 0) at = hole->m_pts[0];
    const Field f[6] = {
        {kStr134_X, QB_POINT_X, at.x},
        {kStr135_Y, QB_POINT_Y, at.y},
        {kStr136_Z, QB_POINT_Z, at.z},
        {kStr1218_Depth, QB_LENGTH, hole ? HoleSlots(hole->data).Depth() : solids.gDepth},
        {kStr378_Diameter, QB_LENGTH,
         2 * (hole ? HoleSlots(hole->data).Radius() : solids.gHoleRadius)},
        {kStr1030_Taper, QB_ANGLE,
         hole ? HoleSlots(hole->data).HoleDraft() : solids.gHoleDraftAngle}};
    Load(f, 6);
}

void QBLoadCounterBore(SolidClass* hole) {
    const Field f[5] = {
        {kStr1218_Depth, QB_LENGTH, hole ? HoleSlots(hole->data).Depth() : solids.gDepth},
        {kStr378_Diameter, QB_LENGTH,
         2 * (hole ? HoleSlots(hole->data).Radius() : solids.gHoleRadius)},
        {kStr1030_Taper, QB_ANGLE,
         hole ? HoleSlots(hole->data).HoleDraft() : solids.gHoleDraftAngle},
        {kStr1226_BoreDepth, QB_LENGTH, hole ? HoleSlots(hole->data).BoreValue() : solids.gCBDepth},
        {kStr1225_BoreDiameter, QB_LENGTH,
         2 * (hole ? HoleSlots(hole->data).BoreRadius() : solids.gCBRadius)}};
    Load(f, 5);
}

void QBLoadCounderSink(SolidClass* hole) {
    const Field f[5] = {
        {kStr1218_Depth, QB_LENGTH, hole ? HoleSlots(hole->data).Depth() : solids.gDepth},
        {kStr378_Diameter, QB_LENGTH,
         2 * (hole ? HoleSlots(hole->data).Radius() : solids.gHoleRadius)},
        {kStr1030_Taper, QB_ANGLE,
         hole ? HoleSlots(hole->data).HoleDraft() : solids.gHoleDraftAngle},
        {kStr1221_CountersinkDiameter, QB_LENGTH,
         2 * (hole ? HoleSlots(hole->data).BoreRadius() : solids.gCSRadius)},
        {kStr1222_CountersinkAngle, QB_ANGLE,
         hole ? HoleSlots(hole->data).BoreValue() : solids.gCSAngle}};
    Load(f, 5);
}

void soliduio_QBSimpleHole(char fields[][255], const unsigned char[], unsigned char edited,
                           short mode) {
    double v[6];
    Read(fields, 6, v);
    const Pt3D typed(v[0], v[1], v[2]);
    solids.gDepth = std::fabs(v[3]);
    solids.gHoleRadius = std::fabs(v[4]) / 2;
    solids.gHoleDraftAngle = v[5];
    if (mode != 0) return;
    SolidClass* hole = HoleShown();
    if (!hole) return;
    const bool moving = edited <= 2;
    Pt3D closest;
    double u = 0, w = 0;
    EntData* point = nullptr;
    if (moving) {
        // The typed place must stand over the hole's face: its closest point on that face is
        // reached along the face's normal (a place beside the face would land on its edge).
        SolidClass* on = Drilled(hole, LINK_SOLID_HOLE);
        if (!on) on = hole;
        long face = hole->data.RefId1;
        Pt3D at, normal;
        const bool found = face > 0 &&
                           SOLIDU_FindClosestPoint(on, typed, &closest, &u, &w, &face) &&
                           face == hole->data.RefId1 &&
                           GEI_SolidPtNorm(on, face, u, w, &at, &normal) && normal.normalize();
        if (!found || ((typed - closest) ^ normal).length() > 1e-4) {
            SYS_AlertDialog(1, Text(kStr1216_PositionDoesNotLie).c_str(),
                            Text(kStr1217_HolePosition).c_str());
            return;
        }
        // The hole follows its position point: the first one moves to the typed place.
        LINK_GetPLink(hole->m_links, LINK_HOLE_CENTER, 1, &point);
        if (point && !point->m_pts) point = nullptr;
    }
    ChangeFeature(hole, kStr1179_ChangeHole, 5, point, [&](SolidClass* s) {
        const HoleSlots d(s->data);
        d.Radius() = solids.gHoleRadius;
        d.Depth() = solids.gDepth;
        d.HoleDraft() = solids.gHoleDraftAngle;
        if (!moving) return;
        s->AssignPts(&closest, 1);
        d.U() = u;
        d.V() = w;
        if (point) {
            point->DrawAllWindows(kDrawErase);
            point->m_pts[0] = closest;
            point->Regen();
            point->DrawAllWindows(kDrawNormal);
        }
    });
}

namespace {

// A hole with a head (counterbore or countersink): depth, diameter and draft, then the head's two
// values into head1 and head2 (halved where the field is a diameter); on a confirmed edit (mode 0)
// the shown hole takes them, d4 and d5 its fourth and fifth values.
void TakeHeadedHole(char fields[][255], short mode, short undoText, double& head1, bool halve1,
                    double& head2, bool halve2, double const& d4, double const& d5) {
    double v[5];
    Read(fields, 5, v);
    solids.gDepth = std::fabs(v[0]);
    solids.gHoleRadius = std::fabs(v[1]) / 2;
    solids.gHoleDraftAngle = v[2];
    head1 = std::fabs(v[3]) / (halve1 ? 2 : 1);
    head2 = std::fabs(v[4]) / (halve2 ? 2 : 1);
    if (mode != 0) return;
    SolidClass* hole = HoleShown();
    if (!hole) return;
    ChangeFeature(hole, undoText, 5, nullptr, [&](SolidClass* s) {
        const HoleSlots d(s->data);
        d.Radius() = solids.gHoleRadius;
        d.Depth() = solids.gDepth;
        d.HoleDraft() = solids.gHoleDraftAngle;
        d.BoreRadius() = d4;
        d.BoreValue() = d5;
    });
}

} // namespace

void soliduio_QBCounterBore(char fields[][255], const unsigned char[], unsigned char, short mode) {
    TakeHeadedHole(fields, mode, kStr1181_ChangeCounterboredHole, solids.gCBDepth, false,
                   solids.gCBRadius, true, solids.gCBRadius, solids.gCBDepth);
}

void soliduio_QBCounterSink(char fields[][255], const unsigned char[], unsigned char, short mode) {
    TakeHeadedHole(fields, mode, kStr1180_ChangeCountersunkHole, solids.gCSRadius, true,
                   solids.gCSAngle, false, solids.gCSRadius, solids.gCSAngle);
}

void soliduio_QBBoss(char fields[][255], const unsigned char[], unsigned char, short mode) {
    double v[4];
    Read(fields, 4, v);
    solids.gHeight = std::fabs(v[0]);
    solids.gHoleRadius = std::fabs(v[1]) / 2;
    solids.gBossFilletRadius = std::fabs(v[2]);
    solids.gHoleDraftAngle = v[3];
    if (mode != 0) return;
    auto* boss = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    if (!boss || boss->m_flags.deleted || boss->m_flags.subtype != kSolidBoss) return;
    ChangeFeature(boss, kStr1182_ChangeBoss, 4, nullptr, [](SolidClass* s) {
        const HoleSlots d(s->data);
        d.Radius() = solids.gHoleRadius;
        d.Depth() = solids.gHeight;
        d.BossFilletRadius() = solids.gBossFilletRadius;
        d.BossDraft() = solids.gHoleDraftAngle;
    });
}

SolidClass* SOLIDUIO_PickWholeSolid(unsigned prompt) {
    SelectStruct request = gSelect->filter;
    request.pickFlags = 32;
    request.countWanted = 1;
    request.maxCount = 1;
    request.allowExtend = 0;
    ENTSEL_SetMask(request.typeMask, 4, 3);
    PROMPT_Message(1, 0, Text(prompt).c_str());
    gSelect->DeSelect(0);
    if (!gSelect->GetSelect(request, 0, true) || NewOption) return nullptr;
    for (int32_t i = 0; gSelect->records && i < gSelect->count; ++i)
        if (auto* s = dynamic_cast<SolidClass*>(gSelect->records[i].entity)) return s;
    return nullptr;
}

void SOLIDUIO_SetHoleQuickbarLoaders() {
    SOLIDUIO_SetQuickbarLoader(212, &SelectedHole<&LoadHoleStatusLine, &soliduio_QBSimpleHole>);
    SOLIDUIO_SetQuickbarLoader(213, &SelectedHole<&QBLoadCounterBore, &soliduio_QBCounterBore>);
    SOLIDUIO_SetQuickbarLoader(214, &SelectedHole<&QBLoadCounderSink, &soliduio_QBCounterSink>);
}
