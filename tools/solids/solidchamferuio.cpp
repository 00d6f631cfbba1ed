// The chamfer tool: two-length, four-length, length-and-angle, variable and fixed-width chamfers,
// each pick a new chamfer below the picked solid, and the quick-bar callbacks that change them.

#include "tools/solids/solidchamferuio.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/advblendoptsdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_blends_advanced.h"
#include "model/modeler/gei_face_queries.h"
#include "model/solids/blendsolid.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "platform/system/sys_draw2d.h"
#include "tools/solids/primitiveuio.h"
#include "tools/solids/solidedgeflip.h"
#include "tools/solids/solidfilletuio.h"
#include "tools/solids/solidmenus.h"
#include "tools/solids/soliduio_quickbar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <set>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

// The chamfer angle is the corner tools' (STORE_Families().corners).
CornerOptions& corners = STORE_Families().corners;

using primuio::Field;

std::string Text(short id) {
    return SS_Text(static_cast<unsigned>(id));
}

// The single Option-key slot that the loops below take turns with: TwoValueLoop installs the
// options callback, swaps in the flip callback after the first chamfer, and passes null on leaving
// so that no callback outlives its loop.
void SetOptionCallback(short (*cb)(short)) {
    if (globals) globals->SetExecuteWhenOptionHit(cb);
}

// The quick-bar fields, callback, prompts, Option-key use and undo name of a two-value kind.
struct TwoValueKind {
    // The fields' order must match the pointer list that the kind's callback hands to TakeLengths,
    // because values are matched by position and not by field id. The first count entries are in
    // use; kind 256 leaves the last two empty.
    short kind;
    Field fields[4];
    int count;
    QBAR_Callback callback;
    short firstPrompt, laterPrompt, undoText;
};

// Each call copies the current tool values into the fields, so the result is a snapshot to be
// taken just before the quick bar is loaded. Kinds other than 257 and 258 come out as 256.
TwoValueKind KindOf(short kind) {
    switch (kind) {
    case 257:
        return {257,
                {{256, QB_LENGTH, solids.gChamfer1},
                 {257, QB_LENGTH, solids.gChamfer2},
                 {3105, QB_LENGTH, solids.gChamfer3},
                 {3106, QB_LENGTH, solids.gChamfer4}},
                4,
                &QBModifyChamfer4Lengths,
                1204,
                5278,
                1164};
    case 258:
        return {258,
                {{256, QB_LENGTH, solids.gChamfer1},
                 {258, QB_ANGLE, corners.gChamferAngle},
                 {257, QB_LENGTH, solids.gChamfer2},
                 {259, QB_ANGLE, solids.gChamferAngle2}},
                4,
                &QBModifyVarChamferAngle,
                1202,
                5276,
                1163};
    default:
        return {
            256,  {{256, QB_LENGTH, solids.gChamfer1}, {257, QB_LENGTH, solids.gChamfer2}, {}, {}},
            2,    &QBModifyChamferLinear,
            1206, 5279,
            1159};
    }
}

// The loop shared by the three two-value kinds: it loads the bar, then turns each successful pick
// into a chamfer until NewOption is set. Edits made in the bar meanwhile reach the tool values
// through k.callback, and MakeChamfer reads them from there, not from k.
void TwoValueLoop(short kind) {
    const TwoValueKind k = KindOf(kind);
    primuio::Load(k.fields, k.count);
    QBAR_Activate(k.callback, 1);
    SetOptionCallback(&ChamferOptionsCallback);
    if (kind == 256) {
        // A tap before the tool started is not this tool's.
        if (globals && globals->m_optionKey == -1) globals->m_optionKey = 0;
        QBAR_EnableDeSelect(0);
    }
    bool flipping = false;
    while (!NewOption) {
        // Asked anew on every pass, since the bar has a chamfer to modify only after one was made.
        // From then on the later prompt is shown and an Option tap flips that chamfer instead of
        // opening the options; flipping keeps the callback from being installed again.
        const bool made = QBAR_ModifyEnt(1) != nullptr;
        if (made && !flipping) {
            SetOptionCallback(&BlendFlipOptionCallback);
            flipping = true;
        }
        // NewOption is tested again after the pick because it can be set while the pick waits; the
        // selection then must not become a chamfer. The continue leads back to the loop condition,
        // which ends the loop in that case.
        if (!SOLIDUIO_Pick(2 | 4, 1, -1, true, 4, 0, made ? k.laterPrompt : k.firstPrompt) ||
            NewOption)
            continue;
        MakeChamfer(kind);
    }
    if (kind == 256) QBAR_EnableDeSelect(1);
    QBAR_Activate(nullptr, 1);
    if (kind == 256) SOLIDUIO_DeselectAll();
    SetOptionCallback(nullptr);
}

// The rules by which QBChamferModify applies the values; kConstant serves the solid quick bar.
constexpr short kConstant = 0;

// Writes the tool values twice, into the solid's own data and into its edge records, so that both
// agree when the solid regenerates. The slots depend on the rule: D2 is the second length under
// 256 and 257 but the first angle under 258, where the second length sits in D3.
void ApplyRule(SolidClass& s, short rule) {
    SolidStruct& d = s.data;
    switch (rule) {
    case kConstant:
        // The length shown in the bar is the solid's too.
        d.D1 = solids.gChamfer1;
        d.D6 = solids.gSetBack;
        break;
    case 256:
        d.D1 = solids.gChamfer1;
        d.D2 = solids.gChamfer2;
        break;
    case 257:
        d.D1 = solids.gChamfer1;
        d.D2 = solids.gChamfer2;
        d.D3 = solids.gChamfer3;
        d.D4 = solids.gChamfer4;
        break;
    case 258:
        d.D1 = solids.gChamfer1;
        d.D2 = corners.gChamferAngle;
        d.D3 = solids.gChamfer2;
        d.D4 = solids.gChamferAngle2;
        break;
    // A rule without a layout, such as the -1 from QBChamferModify, leaves here before the edge
    // loop, so neither the data nor the edge records change.
    default:
        return;
    }
    for (long i = 0; i < s.MiscCount(); ++i) {
        SolidMiscClass* m = s.MiscAt(i);
        if (!m) continue;
        const long edge = m->Id;
        long f1 = 0, f2 = 0;
        short flag = 0;
        double a = 0, b = 0;
        switch (rule) {
        case kConstant:
            // The getter runs first to fetch the edge's faces and flag, which the setter needs
            // again; the old size in a is dropped and replaced by the new length. The 256 case
            // below works the same way with two lengths.
            BlendSolidClass::GetEdgeProperties(s, edge, &f1, &f2, &a, &flag);
            BlendSolidClass::SetEdgeProperties(s, edge, f1, f2, solids.gChamfer1, flag);
            break;
        case 256:
            BlendSolidClass::GetLinearEdgeProperties(s, edge, &f1, &f2, &a, &b, &flag);
            BlendSolidClass::SetLinearEdgeProperties(s, edge, f1, f2, solids.gChamfer1,
                                                     solids.gChamfer2, flag);
            break;
        case 257:
            BlendSolidClass::SetChamferEdgeProperties(s, edge, solids.gChamfer1, solids.gChamfer2,
                                                      solids.gChamfer3, solids.gChamfer4);
            break;
        case 258:
            BlendSolidClass::SetChamferEdgeProperties(s, edge, solids.gChamfer1,
                                                      corners.gChamferAngle, solids.gChamfer2,
                                                      solids.gChamferAngle2);
            break;
        default:
            break;
        }
    }
}

short ModifyByRule(SolidClass* solid, short rule) {
    return SOLIDUIO_ModifyBlend(solid, Text(kStr1200_ChangeChamfer).c_str(),
                                [rule](SolidClass& s) { ApplyRule(s, rule); });
}

// The cast gives null both when the bar has nothing to modify and when its entity is not a solid,
// so callers need one test for either case.
SolidClass* QuickBarSolid() {
    return dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
}

// The fields as numbers, their absolute values; false when one is not above (or, with
// inclusive, below) the bound.
bool ReadLengths(char fields[][255], int count, double* v, bool inclusive) {
    // The sign is dropped before the test, so a typed -5 counts as 5. Every value is converted
    // even after one has failed, but callers must not use v when the result is false.
    primuio::Read(fields, count, v);
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        v[i] = std::fabs(v[i]);
        if (inclusive ? v[i] < 1e-6 : v[i] <= 1e-6) ok = false;
    }
    return ok;
}

// The fields' absolute values into the tool values, in order, when each passes ReadLengths; on a
// confirmed edit (mode 0) the quick bar's chamfer then takes them.
template <int N>
void TakeLengths(char fields[][255], short mode, bool inclusive, double* const (&into)[N]) {
    // N comes from the caller's pointer list, so the number of fields read cannot differ from the
    // number of values stored.
    double v[N];
    // All or nothing: one value that fails the bound leaves every tool value as it was. With
    // lengths 3 and 0 in a two-length bar, the 3 is not stored either.
    if (!ReadLengths(fields, N, v, inclusive)) return;
    for (int i = 0; i < N; ++i)
        *into[i] = v[i];
    // In other modes the values are kept for the next chamfer and no solid is regenerated. The
    // same holds when the bar has no solid, because QBChamferModify returns at once on null.
    if (mode == 0) QBChamferModify(QuickBarSolid(), Text(kStr1200_ChangeChamfer).c_str());
}

} // namespace

// Two settings describe the kind: gVarChamferType is the zero-based menu index and gChamferType
// the code that SolidChamferUIO switches on. The index is passed by value and the code by address,
// so this must be called after each change of the index and before the switch.
void SetSolidChamferPrompts() {
    SOLIDUIO_ShowKindPrompt(solids.gVarChamferType, 54, 3365, &solids.gChamferType);
}

void SolidChamferVarLengthUIO() {
    TwoValueLoop(256);
}
void SolidChamferVar2LengthsUIO() {
    TwoValueLoop(257);
}
void SolidChamferVarLengthAngleUIO() {
    TwoValueLoop(258);
}

void SolidChamferUIO() {
    // QBModifyChamfer prefers gQBarEnt to the bar's own solid, so an entity left over from earlier
    // editing would receive this tool's edits.
    gQBarEnt = nullptr;
    solids.gSetBack = 0.0;
    solids.gGetTangents = 1;
    solids.gFeaturesInside = 0;
    SetSolidChamferPrompts();
    // Each pass runs one kind's loop. The two-value loops end only with NewOption set, so another
    // pass follows only if CheckNewOption has cleared it; if it is still set, the tool removes its
    // prompt and callback and returns.
    for (;;) {
        switch (solids.gChamferType) {
        case 256:
            SolidChamferVarLengthUIO();
            break;
        case 257:
            SolidChamferVar2LengthsUIO();
            break;
        case 258:
            SolidChamferVarLengthAngleUIO();
            break;
        case 259:
            SOLIDUIO_VariableRadiusLoop({70, &ChamferOptionsCallback, 3109, 0, true, 211});
            break;
        case 260:
            SOLIDUIO_FixedWidthLoop(3117, &BlendOptionsCallback, [] { MakeFixedWidthChamfer(); });
            break;
        default:
            break;
        }
        PromptMenuClass::CheckNewOption();
        if (NewOption) {
            if (Prompt) Prompt->Remove();
            SetOptionCallback(nullptr);
            return;
        }
        // The menu counts from 1 and the index from 0: entry 3 is stored as 2. Presetting v to the
        // current entry keeps the kind when there is no prompt, and the clamp turns an entry of 7
        // into 5, stored as 4.
        double v = solids.gVarChamferType + 1;
        if (Prompt) Prompt->Get(2, &v, nullptr);
        v = std::min(5.0, std::max(1.0, v));
        solids.gVarChamferType = static_cast<short>(static_cast<int>(v) - 1);
        SetSolidChamferPrompts();
    }
}

// Builds the chamfer in a fixed order: per-edge settings first, then the link to the parent, then
// the solid's own data, and last SOLIDUIO_FinishFeature, whose result is returned. Without a
// picked solid or memory it returns 0 before anything is linked.
short MakeChamfer(short kind) {
    SolidClass* parent = SOLIDUIO_FirstPickedSolid();
    if (!parent) return 0;
    auto* s = new (std::nothrow) BlendSolidClass;
    if (!s) return 0;
    std::set<long> edges;
    GetSelectedEdges(parent, edges, 0);
    std::map<long, bool> flips;
    // The directions are settled over the whole set at once, since an edge's side depends on its
    // neighbours round a face. Every edge of the set gets an entry in flips, so the lookup below
    // always finds one.
    CheckEdgesForNeedFlip(parent, edges, flips);
    for (long edge : edges) {
        s->SetFlipEdge(edge, flips[edge] ? 1 : 0);
        if (kind == 256) {
            long f1 = 0, f2 = 0;
            GEI_GetFaceFromEdge(parent, edge, &f1, &f2);
            s->SetLinearEdgeProperties(edge, f1, f2, solids.gChamfer1, solids.gChamfer2,
                                       solids.gGetTangents);
        } else if (kind == 257) {
            s->SetChamferEdgeProperties(edge, solids.gChamfer1, solids.gChamfer2, solids.gChamfer3,
                                        solids.gChamfer4);
        } else {
            s->SetChamferEdgeProperties(edge, solids.gChamfer1, corners.gChamferAngle,
                                        solids.gChamfer2, solids.gChamferAngle2);
        }
    }
    LINK_AddPCLink(parent, s, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    // These slots must stay the same as in ApplyRule, which overwrites them when the quick bar
    // changes the chamfer.
    SolidStruct& d = s->data;
    d.S3 = solids.gFeaturesInside;
    const double pickId = static_cast<double>(SOLIDUIO_PickId(0));
    // Kinds 256 and 257 share subtype 176 and differ in their markers, S1 = 4 against S2 = 30. S4
    // is the inverse of gGetTangents: tangents on (1) is stored as 0.
    if (kind == 256) {
        s->m_flags.SetSubType(176);
        d.D1 = solids.gChamfer1;
        d.D2 = solids.gChamfer2;
        d.S1 = 4;
        d.S4 = solids.gGetTangents == 0 ? 1 : 0;
    } else if (kind == 257) {
        s->m_flags.SetSubType(176);
        d.D1 = solids.gChamfer1;
        d.D2 = solids.gChamfer2;
        d.D3 = solids.gChamfer3;
        d.D4 = solids.gChamfer4;
        d.D5 = pickId;
        d.S2 = 30;
    } else {
        s->m_flags.SetSubType(175);
        d.D1 = solids.gChamfer1;
        d.D2 = corners.gChamferAngle;
        d.D3 = solids.gChamfer2;
        d.D4 = solids.gChamferAngle2;
        d.D5 = pickId;
        d.S2 = 40;
    }
    FeatureFinish how;
    how.undoText = KindOf(kind).undoText;
    how.copyFont = false;
    how.hideWhileRegen = false;
    return SOLIDUIO_FinishFeature(s, parent, how);
}

// Follows the same steps as MakeChamfer without settling directions: one width, gFilletRadius1,
// goes to all edges and into D1, and D2 and D3 are set to zero.
short MakeFixedWidthChamfer() {
    SolidClass* parent = SOLIDUIO_FirstPickedSolid();
    if (!parent) return 0;
    auto* s = new (std::nothrow) BlendSolidClass;
    if (!s) return 0;
    // A picked face stands for its edges: a face id is no edge id.
    std::set<long> edges;
    GetSelectedEdges(parent, edges, 0);
    for (long edge : edges) {
        long f1 = 0, f2 = 0;
        // A failed lookup clears both faces, so an edge is stored either with the faces of a
        // successful lookup or with none.
        if (!GEI_GetFaceFromEdge(parent, edge, &f1, &f2)) f1 = f2 = 0;
        s->SetEdgeProperties(edge, f1, f2, solids.gFilletRadius1, solids.gGetTangents);
    }
    // The set is ordered, so the edge passed on is the one with the lowest id, not the one picked
    // first. The empty test must come before the dereference of begin().
    if (solids.gGetTangents && !edges.empty()) {
        G2D_pendrawmode(1, 1, 1);
        GEI_GetSmoothEdges(parent, 1, *edges.begin(), nullptr);
    }
    LINK_AddPCLink(parent, s, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    s->m_flags.SetSubType(211);
    s->data.S3 = solids.gFeaturesInside;
    s->data.D1 = solids.gFilletRadius1;
    s->data.D2 = 0.0;
    s->data.D3 = 0.0;
    s->data.S2 = 51;
    FeatureFinish how;
    how.hideWhileRegen = false;
    return SOLIDUIO_FinishFeature(s, parent, how);
}

short ChamferOptionsCallback(short key) {
    return SOLIDUIO_AdvancedBlendOptions(key, 1);
}

short BlendFlipOptionCallback(short key) {
    // Acts on the tap state alone, key 0 with m_optionKey at -1; any other state returns 0 without
    // touching the solid.
    if (key != 0 || !globals || globals->m_optionKey != -1) return 0;
    SolidClass* s = QuickBarSolid();
    if (!s || !s->m_flags.selected) return 0;
    // One undo step, taken back when the flipped chamfer does not regenerate.
    const short ok =
        SOLIDUIO_ModifyBlend(s, Text(kStr1200_ChangeChamfer).c_str(), [](SolidClass& c) {
            // D7 is one switch for the whole chamfer: 0 becomes 1 and 1 becomes 0, with a
            // tolerance because it is a double. The per-edge flips set by MakeChamfer stay as they
            // are.
            c.data.D7 = std::fabs(c.data.D7) < 1e-4 ? 1.0 : 0.0;
        });
    if (!ok) return 0;
    // The normal redraw comes first, so that the highlight is drawn over the new shape.
    s->DrawAllWindows(kDrawNormal);
    QBAR_Hilite(s);
    return 1;
}

// Length first, setback second: QBModifyChamfer reads the two fields back by position.
void LoadChamfer(SolidClass* solid) {
    const Field f[2] = {{256, QB_LENGTH, solid ? solid->data.D1 : solids.gChamfer1},
                        {2455, QB_LENGTH, solid ? solid->data.D6 : solids.gSetBack}};
    primuio::Load(f, 2);
}

void SOLIDUIO_ChamferQuickbar(SolidClass* solid) {
    LoadChamfer(solid);
    QBAR_Activate(&QBModifyChamfer, 1);
    QBAR_SetCurrentEdit(0);
}

void QBModifyChamferLinear(char fields[][255], const unsigned char*, unsigned char, short mode) {
    TakeLengths(fields, mode, false, {&solids.gChamfer1, &solids.gChamfer2});
}

void QBModifyChamfer4Lengths(char fields[][255], const unsigned char*, unsigned char, short mode) {
    TakeLengths(fields, mode, false,
                {&solids.gChamfer1, &solids.gChamfer2, &solids.gChamfer3, &solids.gChamfer4});
}

// The order is length, angle, length, angle, as in KindOf(258). The inclusive bound accepts a
// value of exactly 1e-6, which the length-only bars reject.
void QBModifyVarChamferAngle(char fields[][255], const unsigned char*, unsigned char, short mode) {
    TakeLengths(
        fields, mode, true,
        {&solids.gChamfer1, &corners.gChamferAngle, &solids.gChamfer2, &solids.gChamferAngle2});
}

// Does without ReadLengths because the two fields have different limits: a setback of 0 is valid,
// a length of 0 is not. A rejected length returns before either value is stored.
void QBModifyChamfer(char fields[][255], const unsigned char*, unsigned char, short mode) {
    double v[2];
    primuio::Read(fields, 2, v);
    v[0] = std::fabs(v[0]);
    v[1] = std::fabs(v[1]);
    if (v[0] <= 1e-6) return;
    solids.gChamfer1 = v[0];
    solids.gSetBack = v[1];
    if (mode != 0) return;
    // The static_cast relies on gQBarEnt being a solid whenever it is set; the fallback checks the
    // type itself.
    SolidClass* s = gQBarEnt ? static_cast<SolidClass*>(gQBarEnt) : QuickBarSolid();
    if (s) ModifyByRule(s, kConstant);
}

// The rule follows the tool's current kind and not the solid's subtype. Kinds 259 and 260 give -1,
// for which ApplyRule changes nothing.
short QBChamferModify(SolidClass* solid, char const* undoName) {
    if (!solid) return 0;
    const short rule =
        solids.gChamferType >= 256 && solids.gChamferType <= 258 ? solids.gChamferType : -1;
    return SOLIDUIO_ModifyBlend(solid, undoName, [rule](SolidClass& s) { ApplyRule(s, rule); });
}
