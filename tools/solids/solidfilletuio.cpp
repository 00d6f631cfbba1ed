// The fillet tool: two-radius, variable-radius, curve-radius, fixed-width and hold-line blends,
// each pick a new blend solid below the picked one, and the quick-bar callbacks that change them.

#include "tools/solids/solidfilletuio.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/advblendoptsdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_blends.h"
#include "model/modeler/gei_blends_advanced.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_face_queries.h"
#include "model/preferences/prefs.h"
#include "model/solids/blendsolid.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/views/renderoptions.h"
#include "tools/solids/primitiveuio.h"
#include "tools/solids/solidmenus.h"
#include "tools/solids/soliduio_quickbar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <utility>
#include <vector>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

// One radius per clicked location, at the same index as the point, with room for
// kVarBlendLocations. It exists only while SOLIDUIO_VariableRadiusLoop runs and is null otherwise;
// the functions that read or fill it refuse to work on null.
double* gVarRadius = nullptr;

namespace {

using primuio::Field;

std::string Text(short id) {
    return SS_Text(static_cast<unsigned>(id));
}

void Prompt1(short id) {
    PROMPT_Message(1, 0, Text(id).c_str());
}

// Null takes the callback away again. The loops that set one do so on their way out, or the Option
// key would still open their dialog under the next tool.
void SetOptionCallback(short (*cb)(short)) {
    if (globals) globals->SetExecuteWhenOptionHit(cb);
}

// Null for an index out of range or without a selection, so callers can ask for the record after
// the last one, as the face pairing in MakeEdgeFillet does.
SelectInfoStruct* Record(int i) {
    if (!gSelect || !gSelect->records || i < 0 || i >= gSelect->count) return nullptr;
    return &gSelect->records[i];
}

int Records() {
    return gSelect && gSelect->records ? gSelect->count : 0;
}

// The smooth chains of every picked edge of the parent, each id once, in order.
std::vector<long> PickedChains(SolidClass* parent) {
    // Only records of kind 5 on this parent count, each replaced by its whole smooth chain. Two
    // picks on the same chain add it once: if 7 and 9 both yield 7, 8, 9, the result is 7, 8, 9.
    // The list holds 32-bit ids, which is why they are read as int32_t and then widened.
    std::vector<long> ids;
    for (int i = 0; i < Records(); ++i) {
        SelectInfoStruct const* r = Record(i);
        if (r->entity != parent || r->kind != 5 || r->pickCount < 1) continue;
        kvoList chain(sizeof(int32_t), 10);
        GEI_GetSmoothEdges(parent, 0, r->pickIds[0], &chain);
        for (long k = 0; k < chain.Qty(); ++k) {
            const long id = *static_cast<int32_t*>(chain.Data(k));
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
    }
    return ids;
}

// The foot of p on the edge's display curve: true with the distance and the curve parameter.
bool Project(SolidClass* solid, long edge, Pt3D const& p, double* distance, double* t) {
    CurveClass* curve = IdToCurve(solid, edge);
    if (!curve) return false;
    // A value that no real foot has. If ProjectPoint leaves it untouched there is no foot, and the
    // caller gets false instead of a huge distance.
    const Pt3D unset(1e30, 1e30, 1e30);
    Pt3D foot = unset, tangent;
    double param = 0;
    curve->ProjectPoint(0, p, &foot, &tangent, &param);
    if (foot.x == unset.x) return false;
    *distance = (p - foot).length();
    if (t) *t = param;
    return true;
}

// Waits for another tool or command, for a kind that cannot run.
void WaitForNewOption() {
    while (!NewOption) {
        short x = 0, y = 0, b = 0, w = -1;
        EVT_GetMouse(&x, &y, nullptr, &b, 0, &w);
        // A source of events that has run out will not set NewOption any more; without this exit
        // the loop would not end.
        if (SYS_EventSource() && SYS_EventSource()->Exhausted()) break;
    }
}

void LoadFields(Field const* f, int count, QBAR_Callback cb) {
    primuio::Load(f, count);
    QBAR_Activate(cb, 1);
}

// Kind 0: one edge, two radii, the pick's half of the edge decides which radius starts.
void TwoRadiusLoop() {
    // The order of the fields is the order in which QBModifyLinearFillet reads them back. The bar
    // can change the radii between picks, and MakeTwoRadiusFillet takes them from the settings at
    // the moment it builds.
    const Field f[2] = {{1160, QB_LENGTH, solids.gFilletRadius1},
                        {1161, QB_LENGTH, solids.gFilletRadius2}};
    LoadFields(f, 2, &QBModifyLinearFillet);
    while (!NewOption) {
        if (!SOLIDUIO_Pick(2, 1, 1, false, 4, 0, kStr1193_PickEdgeToBlend) || NewOption) continue;
        MakeTwoRadiusFillet();
    }
    QBAR_Activate(nullptr, 1);
    SOLIDUIO_DeselectAll();
}

// Kind 2: an edge whose radius follows a curve.
void CurveRadiusLoop() {
    // This kind has no numbers to type, since the radius comes from the curve, so the bar is
    // switched off.
    QBAR_Activate(nullptr, 1);
    while (!NewOption) {
        if (!SOLIDUIO_Pick(2, 1, 1000, false, 4, 0, kStr2098_PickEdgeToBlend) || NewOption)
            continue;
        // The curve is added to the edge already selected: record 0 must remain the edge and
        // record 1 the curve. With fewer than two records one of them is missing and the pass
        // starts again.
        if (!SOLIDUIO_Pick(0, 1, 2, false, 1, 2, kStr1162_PickCurveThatGives) || NewOption ||
            Records() < 2) {
            SOLIDUIO_DeselectAll();
            continue;
        }
        auto* parent = dynamic_cast<SolidClass*>(Record(0)->entity);
        EntData* curve = Record(1)->entity;
        if (!parent || !curve) {
            SOLIDUIO_DeselectAll();
            continue;
        }
        auto* s = new (std::nothrow) SolidClass;
        if (!s) continue;
        // The edge's solid is linked first and the curve second, both before
        // SOLIDUIO_FinishFeature regenerates.
        LINK_AddPCLink(parent, s, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(curve, s, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        s->m_flags.SetSubType(236);
        s->data.D1 = solids.gFilletRadius1;
        // The picked ids sit in the solid itself, first the edge's and then the curve's; this kind
        // has no per-edge record. A record without a picked id stores -1.
        s->data.RefId1 = SOLIDUIO_PickId(0);
        s->data.RefId2 = SOLIDUIO_PickId(1);
        s->data.S1 = 6;
        s->data.S3 = solids.gFeaturesInside;
        FeatureFinish how;
        how.copyFont = false;
        how.showInQuickBar = false;
        SOLIDUIO_FinishFeature(s, parent, how);
    }
}

} // namespace

// ---- shared steps

void SOLIDUIO_FixedWidthLoop(short pickPrompt, short (*option)(short), void (*make)()) {
    // The field has to be loaded before the bar is activated, which also makes sure that the
    // radius is positive. make builds from the current selection and deals with its own failure;
    // the loop only repeats the pick until NewOption is set.
    QBSetSolidFilletVarFixedWidth();
    QBAR_Activate(&QBModifyFilletVarFixedWidth, 1);
    SetOptionCallback(option);
    while (!NewOption) {
        if (!SOLIDUIO_Pick(2 | 4, 1, 1000, true, 4, 0, pickPrompt) || NewOption) continue;
        make();
    }
    QBAR_Activate(nullptr, 1);
    SOLIDUIO_DeselectAll();
    SetOptionCallback(nullptr);
}

// The menu counts kinds from 1 and var from 0, hence var + 1. *kind becomes 256 + var, so 3 gives
// 259, the value MakeEdgeFillet recognises as fixed width. It is set even when there is no prompt
// bar.
void SOLIDUIO_ShowKindPrompt(short var, short width, short listText, short* kind) {
    if (Prompt) {
        Prompt->Open();
        Prompt->selected = 1;
        Prompt->Add(kPromptOption, 2, 1, var + 1, width, "", Text(listText).c_str());
    }
    *kind = static_cast<short>(256 + var);
    if (Prompt) {
        Prompt->Close();
        Prompt->Draw();
    }
}

short SOLIDUIO_AdvancedBlendOptions(short key, short dialogKind) {
    static bool busy = false;
    // busy keeps a second hit of the key from opening the dialog again while it is running. The
    // answer is 1 whether or not the dialog was shown.
    if (key != 0 || busy || !globals || globals->m_optionKey != -1) return 1;
    busy = true;
    AdvBlendOptions v;
    v.tangents = static_cast<unsigned short>(solids.gGetTangents);
    // The chamfer dialog has no orientation box.
    if (dialogKind == 0) v.orientation = static_cast<unsigned short>(solids.gOrientation);
    v.featuresInside = static_cast<unsigned short>(solids.gFeaturesInside);
    kvoAdvBlendOptsDlgC dlg(dialogKind, v);
    // The settings change only if the dialog is confirmed. The orientation is left alone for the
    // chamfer, whose dialog has no box for it and would otherwise overwrite the fillet's choice.
    if (dlg.Run()) {
        solids.gGetTangents = static_cast<short>(dlg.Values().tangents);
        if (dialogKind == 0) solids.gOrientation = static_cast<short>(dlg.Values().orientation);
        solids.gFeaturesInside = static_cast<short>(dlg.Values().featuresInside);
    }
    busy = false;
    return 1;
}

SolidClass* SOLIDUIO_FirstPickedSolid() {
    SelectInfoStruct const* r = Record(0);
    return r ? dynamic_cast<SolidClass*>(r->entity) : nullptr;
}

// -1 stands for no record and for a record without ids; callers test for it before they use the id
// as an edge.
long SOLIDUIO_PickId(int record) {
    SelectInfoStruct const* r = Record(record);
    return r && r->pickCount > 0 && r->pickIds ? r->pickIds[0] : -1;
}

void SOLIDUIO_DeselectAll() {
    if (gSelect) gSelect->DeSelect(1);
}

// Works on a copy of the standing filter, so nothing set here outlives the call. A zero pickFlags,
// maxCount, mark or prompt leaves the filter's own value or the text on show. Returns 1 only if
// the selection really changed.
short SOLIDUIO_Pick(unsigned pickFlags, short wanted, short maxCount, bool shift, short type,
                    unsigned char mark, short prompt) {
    if (!gSelect) return 0;
    SelectStruct request = gSelect->filter;
    // The solid just made stays selected for the Option key's flip; it is no pick.
    request.usePreselection = 0;
    if (pickFlags) request.pickFlags = pickFlags;
    request.countWanted = wanted;
    if (maxCount > 0) request.maxCount = maxCount;
    request.allowExtend = shift ? 1 : 0;
    if (mark) request.selectMark = mark;
    ENTSEL_SetMask(request.typeMask, type, 3);
    if (prompt) Prompt1(prompt);
    // The entity and first id of each record are remembered. With an equal number of records the
    // pairs decide: one solid selected before and one edge of another solid now is a pick, while
    // the same pair again is none.
    std::vector<std::pair<EntData*, long>> before;
    for (int i = 0; i < Records(); ++i)
        before.emplace_back(Record(i)->entity, SOLIDUIO_PickId(i));
    if (!gSelect->GetSelect(request, 0, false)) return 0;
    // What was selected already (the solid just made) is no pick of this request.
    if (static_cast<size_t>(Records()) != before.size()) return 1;
    for (int i = 0; i < Records(); ++i)
        if (before[static_cast<size_t>(i)] != std::make_pair(Record(i)->entity, SOLIDUIO_PickId(i)))
            return 1;
    return 0;
}

// Takes a solid that already has its data and its links, inserts and regenerates it, and then
// either replaces the parent in one undo step or puts the parent back. Returns 0 at once without
// touching anything if the solid, the parent or the list is missing.
short SOLIDUIO_FinishFeature(SolidClass* s, SolidClass* parent, FeatureFinish const& how) {
    if (!s || !parent || !thelist) return 0;
    parent->DrawAllWindows(kDrawErase);
    if (how.copyFont) SOLIDU_CopyFont(parent, s);
    thelist->Insert(s);
    // Marked as an inner step while it regenerates, if the caller asks for it. The mark must go
    // before the solid is recorded and drawn; after a failure the solid is deleted anyway.
    if (how.hideWhileRegen) s->m_flags.membership = 1;
    // A body alone is not enough: status 3 counts as a failed blend. SOLIDUIO_ModifyBlend applies
    // the same test.
    if (s->Regen() > 0 && s->data.Body && s->data.Status != 3) {
        if (how.hideWhileRegen) s->m_flags.membership = 0;
        // Consuming the parent and creating the feature belong to one list, so one undo removes
        // the blend and brings the parent back.
        if (undo) undo->InitList(Text(how.undoText).c_str(), 1);
        SOLIDU_PushDownLinksFonts(parent, s);
        parent->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
        s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        if (undo) undo->CloseList();
        // Without an undo manager the parent is marked by hand, so that it does not remain beside
        // the solid made from it.
        if (!undo) parent->m_flags.membership = 1;
        if (how.showInQuickBar) {
            QBAR_Hilite(s);
            // Done before drawing, so that the new faces appear selected straight away.
            // SOLIDUIO_Pick does not take this selection for a pick.
            s->SetSelectFaces();
        }
        s->DrawAllWindows(kDrawNormal);
        return 1;
    }
    LINK_RemoveLinks(s, 0, 0);
    // The solid is in the list by now, so it is marked deleted and not freed.
    s->m_flags.SetDeleted(2);
    parent->DrawAllWindows(kDrawNormal);
    SOLIDUIO_DeselectAll();
    return 0;
}

// ---- the tool

void SetSolidFilletPrompts() {
    // Besides showing the menu this keeps gFilletType in step with gVarFilletType. It has to run
    // after each change of kind, because MakeEdgeFillet chooses between fixed width and hold line
    // by gFilletType.
    SOLIDUIO_ShowKindPrompt(solids.gVarFilletType, 28, kStr3048_KindOfBlend, &solids.gFilletType);
}

// Each kind has a loop of its own that returns when NewOption is set. CheckNewOption then has its
// turn at the menu: if NewOption is still set the tool ends, otherwise the kind is read again and
// its loop started.
void SolidFilletUIO() {
    gQBarEnt = nullptr;
    SetSolidFilletPrompts();
    // Set-back, tangents and inner features start from fixed values each time the tool is entered,
    // while the radii keep their last values.
    solids.gSetBack = 0.0;
    solids.gGetTangents = 1;
    solids.gFeaturesInside = 0;
    for (;;) {
        switch (solids.gVarFilletType) {
        case 0:
            TwoRadiusLoop();
            break;
        case 1:
            SOLIDUIO_VariableRadiusLoop({153, &BlendOptionsCallback, 1195, 1196, false, 236});
            break;
        case 2:
            CurveRadiusLoop();
            break;
        case 3:
            SOLIDUIO_FixedWidthLoop(kStr3060_PickEdgesOrFaces, &BlendOptionsCallback, [] {
                if (!MakeEdgeFillet(0)) SOLIDUIO_DeselectAll();
            });
            break;
        case 4:
            SolidFilletVarHoldLineUIO();
            break;
        default:
            EVT_NotImplementedYet();
            break;
        }
        PromptMenuClass::CheckNewOption();
        // A kind above 4 has no loop that waits, so with an event source that has run out this
        // outer loop would go round for ever. The second half of the test ends it.
        if (NewOption || (SYS_EventSource() && SYS_EventSource()->Exhausted() && !NewOption &&
                          solids.gVarFilletType > 4)) {
            if (Prompt) Prompt->Remove();
            return;
        }
        if (Prompt && Prompt->selected == 2) {
            double v = 1;
            Prompt->Get(2, &v, nullptr);
            // Clamped to the five kinds and then counted from 0: 9 becomes 5 and so kind 4, while
            // 2.7 is cut to 2 and gives kind 1.
            v = std::min(5.0, std::max(1.0, v));
            solids.gVarFilletType = static_cast<short>(static_cast<int>(v) - 1);
        }
        SetSolidFilletPrompts();
    }
}

// Dialog kind 0 is the form with the orientation box.
short BlendOptionsCallback(short key) {
    return SOLIDUIO_AdvancedBlendOptions(key, 0);
}

// Builds from the present selection, with one linear record per picked edge. The solid is linked
// only after the records are complete, then handed to SOLIDUIO_FinishFeature, which decides
// whether it stays.
short MakeTwoRadiusFillet() {
    SolidClass* parent = SOLIDUIO_FirstPickedSolid();
    if (!parent) return 0;
    auto* s = new (std::nothrow) BlendSolidClass;
    if (!s) return 0;
    s->m_flags.SetSubType(235);
    s->data.D1 = solids.gFilletRadius1;
    s->data.D2 = solids.gFilletRadius2;
    // Marks the solid as a two-radius blend; QBModifyFillet looks at this value when it changes
    // the radii later.
    s->data.S1 = 4;
    s->data.S3 = solids.gFeaturesInside;
    for (int i = 0; i < Records(); ++i) {
        SelectInfoStruct const* r = Record(i);
        if (r->pickCount < 1) continue;
        const long edge = r->pickIds[0];
        long f1 = 0, f2 = 0;
        GEI_GetFaceFromEdge(parent, edge, &f1, &f2);
        // The first radius belongs to the end nearer the pick. With radii 2 and 5 and a pick at
        // parameter 0.8, the edge is stored with 5 and 2 and reversed is 1. If no display curve
        // matches the edge or the projection fails, the order stays as typed.
        double a = solids.gFilletRadius1, b = solids.gFilletRadius2;
        short reversed = 0;
        for (SolidEdgeCurve const& c : parent->data.EdgeCurves) {
            if (!c.curve || c.curve->EdgeId() != edge) continue;
            Pt3D foot, tangent;
            double t = 0;
            if (GEI_CurveProjectPoint(c.curve, r->pickPoints[0], &foot, &tangent, &t) && t > 0.5) {
                std::swap(a, b);
                reversed = 1;
                break;
            }
        }
        // The reversed flag is stored with the radii because the swap cannot be told from the
        // numbers; a later change of radii needs it to put them at the right ends.
        s->SetLinearEdgeProperties(edge, f1, f2, a, b, reversed);
    }
    LINK_AddPCLink(parent, s, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    return SOLIDUIO_FinishFeature(s, parent, FeatureFinish{});
}

// ---- variable radius

void SOLIDUIO_VariableRadiusLoop(VariableLoop const& how) {
    // Shared by callers that differ in labels, prompts, subtype and Option callback. The field
    // holds the radius for the next location, and each accepted location copies it into the table.
    const Field f[1] = {{how.label, QB_LENGTH, solids.gFilletRadius1}};
    LoadFields(f, 1, &QBModifyVariableFillet);
    gVarRadius = reinterpret_cast<double*>(
        SafeMalloc(static_cast<long>(kVarBlendLocations * sizeof(double)), 12345));
    if (!gVarRadius) {
        // Without a table no radius could be kept: the kind is refused.
        SYS_Beep(7);
        // Waiting here keeps the calling tool from entering this kind again at once and beeping
        // without end.
        WaitForNewOption();
        QBAR_Activate(nullptr, 1);
        return;
    }
    // Only the first entry is filled in advance; the others get a value when UpdateVarBlend
    // accepts their location, so entries beyond the point count must not be read.
    gVarRadius[0] = solids.gFilletRadius1;
    SetOptionCallback(how.option);
    while (!NewOption) {
        if (!SOLIDUIO_Pick(2, 1, 1000, true, 4, 0, how.pickPrompt) || NewOption) continue;
        // The chain is highlighted either before the locations are clicked or after them, as the
        // caller wishes; the blend that is made does not depend on it.
        if (how.smoothFirst) SelectSmoothEdges();
        // As many locations as the table has radii.
        EVT_DAClass input(1, kVarBlendLocations);
        // The number of locations is open, from 1 up to the table's size, so the right button has
        // to be able to finish the input.
        input.rightButtonEnds = 1;
        if (how.locationPrompt) Prompt1(how.locationPrompt);
        GetVariableLocations(input);
        if (!how.smoothFirst) SelectSmoothEdges();
        // Locations clicked before another tool was chosen are dropped.
        if (!NewOption && input.count >= 1) {
            if (!MakeVariableEdgeFillet(input.pts, input.count, how.subtype))
                SOLIDUIO_DeselectAll();
        }
        // The marks and radius texts that UpdateVarBlend drew are no entities, so the view is
        // painted anew after success and failure alike.
        if (curview) curview->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
    }
    QBAR_Activate(nullptr, 1);
    SOLIDUIO_DeselectAll();
    SafeFree(reinterpret_cast<long*>(gVarRadius));
    // Reset together with freeing, since null is how the other functions know that there is no
    // table.
    gVarRadius = nullptr;
    SetOptionCallback(nullptr);
}

// The display curves may not have been built yet, in which case the solid is asked to bring them
// up to date first. The curve remains the solid's own; callers use it at once and do not keep it.
CurveClass* IdToCurve(SolidClass* solid, long edgeId) {
    if (!solid) return nullptr;
    if (solid->data.EdgeCurves.empty()) solid->CheckDisplayStatus();
    for (SolidEdgeCurve const& c : solid->data.EdgeCurves)
        if (c.curve && c.curve->EdgeId() == edgeId) return c.curve;
    return nullptr;
}

// Called while locations are entered; only mode 1 is handled, with the newest point at the end of
// the array. Returns 1 if the point is accepted and its radius stored.
short UpdateVarBlend(EVT_DAClass* input, Pt3D, short mode) {
    if (!gVarRadius || !input || mode != 1 || input->count < 1) return 0;
    const long index = input->count - 1;
    const Pt3D p = input->pts[index];
    SolidClass* parent = SOLIDUIO_FirstPickedSolid();
    // Stays at 1e7 if there is no chain or no edge gives a foot, and the point is then refused
    // like any other that lies off the edges.
    double best = 1e7;
    for (long id : PickedChains(parent)) {
        double d = 0;
        if (Project(parent, id, p, &d, nullptr)) best = std::min(best, d);
    }
    // The table holds one radius per location: a location beyond it is refused as well.
    if (best >= 0.01 || index >= kVarBlendLocations) {
        // Putting the count back drops the point: a refused third click has index 2, the count
        // returns to 2 and the next click fills the same place. Points and radii thus stay in
        // step.
        input->count = index;
        SYS_Beep(7);
        SYS_AlertDialog(1, Text(kStr1194_LocationIsNotOn).c_str(), Text(kStr1189_Blend).c_str());
        return 0;
    }
    // The radius is the one in the bar at this moment, so it can be changed between two clicks to
    // vary along the chain.
    gVarRadius[index] = solids.gFilletRadius1;
    DSP_DrawHilitePnt(p, 1);
    if (curview) {
        short x = 0, y = 0;
        curview->ModToWin(p, &x, &y);
        const short precision =
            prefs && prefs->m_units ? static_cast<short>(prefs->m_units->m_decimalDigits) : 3;
        // Moves the text left by about half its digits and up by 10, to keep it off the mark. With
        // precision 3 the integer division gives 1, hence 8 to the left.
        G2D_writer(static_cast<short>(x - 8 * (precision / 2)), static_cast<short>(y - 10),
                   UNIT_ConvertTo(solids.gFilletRadius1, -1), static_cast<short>(precision + 2),
                   precision);
    }
    return 1;
}

void GetVariableLocations(EVT_DAClass& input) {
    input.dragCB = &UpdateVarBlend;
    SCData& snap = EVT_Snap();
    // Alignment snapping and wake-ups are off during the input. Afterwards the whole working mask
    // is copied back from the user's mask, so any other temporary change to it ends as well, and
    // the wake-ups return to their former state.
    if (SNAP_ALIGNMENT < kSnapKinds) snap.workMask[SNAP_ALIGNMENT] = 0;
    const short wakeUps = snap.wakeUpsOn;
    snap.wakeUpsOn = 0;
    input.GetModelPoints(2);
    std::memcpy(snap.workMask, snap.userMask, sizeof snap.workMask);
    snap.wakeUpsOn = wakeUps;
}

// Highlights the smooth chain of the first pick. It sets a flag on the display curves and leaves
// the selection records alone; MakeVariableEdgeFillet works out the chains for itself.
void SelectSmoothEdges() {
    SolidClass* parent = SOLIDUIO_FirstPickedSolid();
    const long first = SOLIDUIO_PickId(0);
    if (!parent || first == -1) return;
    kvoList ids(sizeof(int32_t), 10);
    G2D_pendrawmode(1, 1, 1);
    GEI_GetSmoothEdges(parent, 1, first, &ids);
    for (long k = 0; k < ids.Qty(); ++k)
        if (CurveClass* c = IdToCurve(parent, *static_cast<int32_t*>(ids.Data(k))))
            c->m_flags.selected = 1;
}

short MakeVariableEdgeFillet(Pt3D* locations, long count, short subtype) {
    SolidClass* parent = SOLIDUIO_FirstPickedSolid();
    if (!parent || !locations || count < 1 || !gVarRadius) return 0;
    // The table holds no radius beyond this number.
    count = std::min<long>(count, kVarBlendLocations);
    const std::vector<long> chain = PickedChains(parent);
    // Edges and parameters are collected for all locations before a solid exists, so a location
    // that fits no edge can end the function with nothing to take back.
    std::vector<long> edges(static_cast<size_t>(count), -1);
    std::vector<double> params(static_cast<size_t>(count), 0.0);
    for (long i = 0; i < count; ++i) {
        double best = 1e7;
        bool found = false;
        for (long id : chain) {
            double d = 0, t = 0;
            // Only a strictly smaller distance replaces the edge found so far. A location at the
            // joint of two edges therefore goes to the one that comes first in the chain.
            if (!Project(parent, id, locations[i], &d, &t) || !(d < best)) continue;
            best = d;
            edges[static_cast<size_t>(i)] = id;
            params[static_cast<size_t>(i)] = t;
            found = true;
        }
        if (!found) return 0;
    }
    auto* s = new (std::nothrow) BlendSolidClass;
    if (!s) return 0;
    // The record's key is the number of the location, counted from 1, and not the edge id, so
    // several locations can lie on one edge with different radii.
    for (long i = 0; i < count; ++i)
        s->SetVariableEdgeProperties(i + 1, edges[static_cast<size_t>(i)], gVarRadius[i],
                                     params[static_cast<size_t>(i)]);
    LINK_AddPCLink(parent, s, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    s->m_flags.SetSubType(static_cast<unsigned char>(subtype));
    s->data.D1 = solids.gFilletRadius1;
    // S1 tells the kinds apart: 3 for this one, 4 for two radii, 6 for a radius from a curve.
    s->data.S1 = 3;
    s->data.S3 = solids.gFeaturesInside;
    // Turned round against the setting: 1 means that tangent edges are not followed.
    s->data.S4 = solids.gGetTangents == 0 ? 1 : 0;
    s->data.RefId1 = SOLIDUIO_PickId(0);
    // The chamfer shares this function through the subtype argument and needs this extra value.
    if (subtype == kSolidChamfer) s->data.S2 = 22;
    FeatureFinish how;
    how.copyFont = false;
    return SOLIDUIO_FinishFeature(s, parent, how);
}

// ---- fixed width and hold line

void SolidFilletVarHoldLineUIO() {
    // No number belongs to this kind, so the bar stays off. gFilletType is 260 here, which sends
    // MakeEdgeFillet into its hold-line branch.
    QBAR_Activate(nullptr, 1);
    SetOptionCallback(&BlendOptionsCallback);
    while (!NewOption) {
        if (!SOLIDUIO_Pick(2, 1, 1000, true, 4, 0, kStr3049_PickEdgesToBlend) || NewOption)
            continue;
        if (!MakeEdgeFillet(0)) SOLIDUIO_DeselectAll();
    }
    QBAR_Activate(nullptr, 1);
    SOLIDUIO_DeselectAll();
    SetOptionCallback(nullptr);
}

// Serves both the fixed-width and the hold-line kind. It first turns the picked edges and faces
// into records, then asks for the curves that the kind needs, and only then inserts the solid.
short MakeEdgeFillet(short) {
    SolidClass* parent = SOLIDUIO_FirstPickedSolid();
    if (!parent) return 0;
    auto* s = new (std::nothrow) BlendSolidClass;
    if (!s) return 0;
    // Face pairs have no edge of their own: each pair gets a key no edge id takes (0, then
    // -2, -3, ...; ids start at 1 and -1 is "no id").
    long pairKey = 0;
    for (int i = 0; i < Records(); ++i) {
        SelectInfoStruct const* r = Record(i);
        if (r->pickCount < 1) continue;
        const long id = r->pickIds[0];
        if (r->kind == 6) {
            // Each face is paired with the record after it, if that is a face too. Faces A, B, C
            // give A-B under key 0 and B-C under key -2; C has no follower and adds nothing.
            SelectInfoStruct const* next = Record(i + 1);
            if (next && next->kind == 6 && next->pickCount > 0) {
                s->SetEdgeProperties(pairKey, id, next->pickIds[0], solids.gFilletRadius1,
                                     solids.gGetTangents);
                pairKey = pairKey == 0 ? -2 : pairKey - 1;
            }
            continue;
        }
        // Face ids and edge ids are numbered apart: only an edge is checked as an edge.
        if (!GEI_ValidBlendEdge(parent, id)) {
            SYS_AlertDialog(1, Text(kStr406_NoPieceLiesUnder).c_str(),
                            Text(kStr1189_Blend).c_str());
            // Nothing is linked or inserted yet, so deleting is enough. One unsuitable edge
            // refuses the whole selection, including the edges already recorded.
            delete s;
            return 0;
        }
        long f1 = 0, f2 = 0;
        GEI_GetFaceFromEdge(parent, id, &f1, &f2);
        s->SetEdgeProperties(id, f1, f2, solids.gFilletRadius1, solids.gGetTangents);
    }
    if (solids.gGetTangents && SOLIDUIO_PickId(0) != -1) {
        G2D_pendrawmode(1, 1, 1);
        // Called without a list: the ids are not needed here, as each record carries the tangent
        // setting itself.
        GEI_GetSmoothEdges(parent, 1, SOLIDUIO_PickId(0), nullptr);
    }
    LINK_AddPCLink(parent, s, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    s->m_flags.SetSubType(235);
    s->data.S3 = solids.gFeaturesInside;
    s->data.D1 = solids.gFilletRadius1;
    s->data.D2 = 0.0;
    s->data.D3 = 0.0;
    // For the time between linking and SOLIDUIO_FinishFeature. The solid is not in the list yet,
    // so it is unlinked and really deleted.
    auto abandon = [&] {
        LINK_RemoveLinks(s, 0, 0);
        delete s;
        parent->DrawAllWindows(kDrawNormal);
        return short(0);
    };
    if (solids.gFilletType == 259) {
        s->data.S2 = 1;
    } else {
        s->data.S2 = 0;
        s->data.S4 = 21;
        // Taken before the next pick, while record 0 is known to be the picked edge.
        s->data.RefId1 = SOLIDUIO_PickId(0);
        if (!SOLIDUIO_Pick(0, 1, 1, false, 1, 2, kStr3057_PickHoldLine) || NewOption)
            return abandon();
        // The new pick is added behind the edges, so the curve is the last record.
        LINK_AddPCLink(Record(Records() - 1)->entity, s, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    }
    // Applies to both kinds. The orientation curve is asked for last, so the links come in the
    // order parent, hold line if there is one, orientation curve.
    if (solids.gOrientation) {
        s->data.S4 = 20;
        if (!SOLIDUIO_Pick(0, 1, 1, false, 1, 2, kStr3056_PickOrientationCurve) || NewOption)
            return abandon();
        LINK_AddPCLink(Record(Records() - 1)->entity, s, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    }
    return SOLIDUIO_FinishFeature(s, parent, FeatureFinish{});
}

// ---- quick bar

void QBSetSolidFilletVarFixedWidth() {
    // Only a radius that is zero or negative is replaced, so a value typed earlier survives. The
    // start value is 0.5, except in units 4 and 5, where 10 and 1 of that unit are converted to
    // the internal measure.
    if (solids.gFilletRadius1 <= 0.0) {
        solids.gFilletRadius1 = 0.5;
        const short unit = UNIT_GetDefUnits();
        if (unit == 4) solids.gFilletRadius1 = UNIT_ConvertFrom(10.0, 4);
        if (unit == 5) solids.gFilletRadius1 = UNIT_ConvertFrom(1.0, 5);
    }
    const Field f[1] = {{647, QB_LENGTH, solids.gFilletRadius1}};
    primuio::Load(f, 1);
}

void QBSetSolidFilletConstRadial(SolidClass* solid) {
    // With a solid the bar shows that solid's own values, without one the settings for the next
    // blend.
    const Field f[2] = {{153, QB_LENGTH, solid ? solid->data.D1 : solids.gFilletRadius1},
                        {2455, QB_LENGTH, solid ? solid->data.D2 : solids.gSetBack}};
    primuio::Load(f, 2);
}

void SOLIDUIO_FilletQuickbar(SolidClass* solid) {
    QBSetSolidFilletConstRadial(solid);
    QBAR_Activate(&QBModifyFilletConstRadial, 1);
    QBAR_SetCurrentEdit(0);
}

void QBModifyLinearFillet(char fields[][255], const unsigned char*, unsigned char, short mode) {
    double v[2];
    primuio::Read(fields, 2, v);
    solids.gFilletRadius1 = v[0];
    solids.gFilletRadius2 = v[1];
    // A nonzero mode only takes the values over; the solid is changed when the mode is 0. The
    // other callbacks with a mode follow the same rule.
    if (mode != 0) return;
    if (auto* s = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1)))
        QBModifyFillet(s, Text(kStr3055_ChangeBlendRadii).c_str());
}

// Changes the setting alone, which is copied for the next location clicked. Locations already
// accepted and finished solids keep their radii.
void QBModifyVariableFillet(char fields[][255], const unsigned char*, unsigned char, short) {
    double v[1];
    primuio::Read(fields, 1, v);
    solids.gFilletRadius1 = v[0];
}

void QBModifyFilletVarFixedWidth(char fields[][255], const unsigned char*, unsigned char,
                                 short mode) {
    double v[1];
    primuio::Read(fields, 1, v);
    // The sign is dropped, so -2 counts as 2. A value below 1e-6 is ignored altogether and the
    // former radius stays in force.
    v[0] = std::fabs(v[0]);
    if (v[0] < 1e-6) return;
    solids.gFilletRadius1 = v[0];
    if (mode != 0) return;
    if (auto* s = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1)))
        QBModifyFillet(s, Text(kStr3059_ChangeBlendWidth).c_str());
}

void QBModifyFilletConstRadial(char fields[][255], const unsigned char*, unsigned char,
                               short mode) {
    double v[2];
    primuio::Read(fields, 2, v);
    v[0] = std::fabs(v[0]);
    v[1] = std::fabs(v[1]);
    if (v[0] < 1e-6) return;
    solids.gFilletRadius1 = v[0];
    solids.gSetBack = v[1];
    if (mode != 0) return;
    // The solid that the bar was opened for comes first; the bar's own choice is asked for only if
    // there is none.
    SolidClass* s = gQBarEnt ? static_cast<SolidClass*>(gQBarEnt)
                             : dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    if (!s) return;
    s->data.D2 = solids.gSetBack;
    QBModifyFillet(s, Text(kStr1158_ChangeBlend).c_str());
}

short SOLIDUIO_ModifyBlend(SolidClass* solid, char const* undoName,
                           std::function<void(SolidClass&)> const& apply) {
    // The order matters: erase the old shape, record the data, let apply change it, then
    // regenerate. Recording after apply would save the new values and leave undo with nothing to
    // restore.
    if (!solid) return 0;
    // The first selected sub-object is not drawn as selected while the solid is erased; it
    // keeps its kind.
    if (solid->m_numSelectPIds > 0 && solid->SelectPIds()) {
        const short kind = solid->SelectPIds()[0].kind;
        solid->SelectPIds()[0].kind = 0;
        solid->DrawAllWindows(kDrawEraseOutline);
        solid->SelectPIds()[0].kind = kind;
    } else {
        solid->DrawAllWindows(kDrawEraseOutline);
    }
    UndoCmd* recorded = nullptr;
    if (undo) {
        // If the top command is the same afterwards, nothing was recorded and there is nothing of
        // this change to take back on failure.
        UndoCmd* before = undo->TopUndoCmd();
        undo->InitList(undoName ? undoName : "", 1);
        solid->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        undo->CloseList();
        if (undo->TopUndoCmd() != before) recorded = undo->TopUndoCmd();
    }
    if (apply) apply(*solid);
    short ok = solid->Regen() > 0 && solid->data.Body && solid->data.Status != 3 ? 1 : 0;
    // An inner step of a history has later solids built on it, and these must regenerate too. If
    // they fail, the change as a whole counts as failed.
    if (ok && solid->m_flags.membership != 0) ok = LINKUIO_RegenAll(0) ? 1 : 0;
    solid->DrawAllWindows(kDrawInvalidate);
    // Only the command just recorded is taken back.
    if (!ok && recorded && undo->TopUndoCmd() == recorded) UNDO_UndoCmd(1);
    return ok;
}

// Returns the result of SOLIDUIO_ModifyBlend, so 0 means the new radii did not regenerate. The
// first radius is set on any solid; records per edge are rewritten only for the three subtypes
// named below.
short QBModifyFillet(SolidClass* solid, char const* undoName) {
    return SOLIDUIO_ModifyBlend(solid, undoName, [](SolidClass& s) {
        SolidStruct& d = s.data;
        d.D1 = solids.gFilletRadius1;
        const unsigned char subtype = s.m_flags.subtype;
        if (subtype != kSolidFillet && subtype != kSolidChamfer && subtype != kSolidVertexBlend)
            return;
        for (long i = 0; i < s.MiscCount(); ++i) {
            SolidMiscClass* m = s.MiscAt(i);
            if (!m) continue;
            // The record is read and written back under its own key, so that its faces and its
            // flag survive and only the radii change.
            const long edge = m->Id;
            long f1 = 0, f2 = 0;
            short flag = 0;
            if (subtype == kSolidFillet && (d.S1 == 4 || d.D3 != 0.0)) {
                d.D2 = solids.gFilletRadius2;
                double a = 0, b = 0;
                BlendSolidClass::GetLinearEdgeProperties(s, edge, &f1, &f2, &a, &b, &flag);
                // Puts the new radii at the same ends as when the edge was picked. With radii 3
                // and 5 and the flag set, 5 is stored first and 3 second. Outside the two-radius
                // kind the flag is passed on but swaps nothing.
                const bool swap = d.S1 == 4 && flag;
                BlendSolidClass::SetLinearEdgeProperties(s, edge, f1, f2, swap ? d.D2 : d.D1,
                                                         swap ? d.D1 : d.D2, flag);
            } else {
                double r = 0;
                BlendSolidClass::GetEdgeProperties(s, edge, &f1, &f2, &r, &flag);
                BlendSolidClass::SetEdgeProperties(s, edge, f1, f2, d.D1, flag);
            }
        }
    });
}
