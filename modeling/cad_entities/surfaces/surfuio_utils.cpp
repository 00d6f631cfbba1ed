// The surface utility tools: results that follow their inputs hang under hidden operation nodes
// (surfaces of the operation's kind, neither drawn nor picked) or are surfaces of their own
// kind; inputs that a result replaces are hidden undoably. Each pass is one undo command.
#include "modeling/cad_entities/surfaces/surfuio_utils.h"

#include "modeling/acis/gei_binding.h"
#include "modeling/acis/gei_curve_constructions.h"
#include "modeling/acis/gei_nurbs_surfaces.h"
#include "modeling/acis/gei_project_isect.h"
#include "modeling/acis/gei_surface_combine.h"
#include "modeling/base/globals/globals.h"
#include "modeling/base/kvolist.h"
#include "modeling/base/store/tooloptions.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/entutil.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curveisect.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/surfaces/surf.h"
#include "modeling/cad_entities/surfaces/surfmenus.h"
#include "modeling/cad_entities/surfaces/surfuio_pass.h"
#include "modeling/display/window/window.h"
#include "modeling/ui/events/events.h"
#include "modeling/ui/promptbar.h"
#include "modeling/ui/quickbar/quickbar.h"
#include "modeling/undo/undo.h"

#include <vector>

using namespace surfpass;

namespace surfutils {
// Turns picked surfaces, solids, curves and plane stations into intersections, cuts, Booleans,
// joins, silhouettes and untrimmed surfaces. A family function reads the current palette item and
// runs a tool loop; the loop copies its picks out of the selection and passes them to a SURF_
// function, which does the modeling and records the undo command. Intersections and cuts link
// input to node and node to result, while Booleans and joins link the inputs straight to the new
// surface. Loops end on NewOption or when Dry() answers true. SurfJoinUIO resets the four join
// settings that SURF_JoinSurfaces reads.
double gMaxStitchGapSize = 0.1, gMaxHealGapSize = 0;
short gSimplifyStitch = 0, gUseTolerantEdges = 1;
} // namespace surfutils

using namespace surfutils;

namespace {

// Capacity for one station crossing one curve: it sizes the point array, and its negative goes to
// CURVE_PlnIntersection as the incoming count.
constexpr int kMaxCutPoints = 50;
constexpr short kMaxCurvePoints = 100;

bool IsSolid(EntData* e) {
    return e && e->m_flags.type == ENT_SOLID;
}
// Answers null for a null entity and for anything that is not a curve, so callers can use the
// result as their type test.
CurveClass* AsCurve(EntData* e) {
    return e && e->ClassType() == ENT_CLASS_CURVE ? dynamic_cast<CurveClass*>(e) : nullptr;
}

// A hidden operation node of the kind, in the drawing and recorded in the open command.
ASurfClass* Node(unsigned char kind, short s1) {
    // The drawing holds the node from the insertion on, so callers link to it but must not delete
    // it. Call it between Open and Close, because the node is recorded there.
    auto* node = new ASurfClass();
    node->m_flags.SetSubType(kind);
    node->m_flags.membership = 1;
    node->m_s1 = s1;
    thelist->Insert(node);
    if (undo) undo->RemoveEnt(node, UNDO_FLG_NONE);
    return node;
}

// A result under its node: recorded, in the drawing, linked from the node and drawn.
void Result(ASurfClass* node, EntData* e, short link) {
    // The node is passed first and the entity second, the reverse of how an input is linked to the
    // node; that order is what makes the chain run input, node, result.
    if (undo) undo->RemoveEnt(e, UNDO_FLG_NONE);
    thelist->Insert(e);
    LINK_AddPCLink(node, e, link, 0, LINK_CLASS_NORMAL);
    e->DrawAllWindows(1);
}

// Every Open needs its Close on all paths, so the functions below return early only before
// opening. Without an undo manager both do nothing.
void Open(unsigned label) {
    if (undo) undo->InitList(Text(label).c_str(), 1);
}
void Close() {
    if (undo) undo->CloseList();
}

// Erases the entity from the windows before flagging it as consumed. It is not deleted, so links
// from it to the result stay valid.
void Hide(EntData* e) {
    e->DrawAllWindows(0);
    e->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
}

SelectStruct Request(std::initializer_list<short> types, short picks) {
    SelectStruct request = ENTSEL_Filter();
    bool first = true;
    for (short t : types) {
        ENTSEL_SetMask(request.typeMask, t, first ? 3 : 1);
        first = false;
    }
    request.countWanted = picks;
    return request;
}

// Copies the pointers out, so the picks survive the DeselectAll that precedes the next selection.
// Without a selection the list is empty, and records without an entity are skipped.
std::vector<EntData*> Selected() {
    std::vector<EntData*> out;
    for (int32_t i = 0; gSelect && i < gSelect->count; ++i)
        if (EntData* e = gSelect->records[i].entity) out.push_back(e);
    return out;
}

} // namespace

// ---- Intersections

ASurfClass* SURF_IntersectSurfaces(EntData* first, EntData* second) {
    // The intersection is computed before the command opens, so a null or repeated input, a failed
    // call or an empty result leaves the drawing and the undo list untouched.
    kvoList curves;
    if (!first || !second || first == second ||
        !GEI_SurfaceSurfaceIntersect(first, second, 0.0, &curves) || curves.Qty() == 0)
        return nullptr;
    Open(1450);
    ASurfClass* node = Node(51, 2);
    LINK_AddPCLink(first, node, LINK_ISECT_SURFSURF, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(second, node, LINK_ISECT_SURFSURF, 0, LINK_CLASS_NORMAL);
    for (long i = 0; i < curves.Qty(); ++i)
        Result(node, static_cast<EntData*>(curves.Data(i)), LINK_ISECT_SURFSURF);
    Close();
    return node;
}

// Tries each curve against each object under a single command and makes one node per pair that
// meets: 2 curves that both cross 3 surfaces give 6 nodes. Entities of the wrong type are skipped.
// Returns the number of nodes, not of points.
long SURF_IntersectCurves(kvoList* curves, kvoList* objects) {
    long nodes = 0;
    Open(1453);
    for (long i = 0; i < curves->Qty(); ++i) {
        auto* curve = static_cast<EntData*>(curves->Data(i));
        if (!AsCurve(curve)) continue;
        for (long j = 0; j < objects->Qty(); ++j) {
            auto* object = static_cast<EntData*>(objects->Data(j));
            if (!IsSolid(object) && !ASURF_Cast(object)) continue;
            Pt3D points[kMaxCurvePoints];
            long count = 0;
            if (!GEI_CurveSurfaceIntersect(object, curve, kMaxCurvePoints, points, &count) ||
                count <= 0)
                continue;
            ASurfClass* node = Node(53, 0);
            LINK_AddPCLink(curve, node, LINK_ISECT_CRVSURF, 0, LINK_CLASS_NORMAL);
            LINK_AddPCLink(object, node, LINK_ISECT_CRVSURF, 0, LINK_CLASS_NORMAL);
            // The second bound keeps the loop inside the array should the reported count exceed
            // the 100 points it can hold.
            for (long k = 0; k < count && k < kMaxCurvePoints; ++k)
                Result(node, new PointClass(points[k]), LINK_ISECT_CRVSURF);
            ++nodes;
        }
    }
    Close();
    return nodes;
}

void CurveSurfIntersectionUIO() {
    while (!NewOption) {
        SelectStruct curves = Request({1}, 1);
        Say(1493);
        if (!Select(curves)) {
            if (Dry()) break;
            continue;
        }
        // The curves are saved in their own list here because the selection is cleared before the
        // objects are picked.
        kvoList picked;
        for (EntData* e : Selected())
            picked.Add(e);
        SelectStruct objects = Request({ENT_SOLID, ENT_ASURF}, 1);
        Say(1494);
        DeselectAll();
        if (Select(objects)) {
            kvoList targets;
            for (EntData* e : Selected())
                targets.Add(e);
            SURF_IntersectCurves(&picked, &targets);
        }
        DeselectAll();
        if (Dry()) break;
    }
}

// ---- Cut by plane stations

long SURF_CutByStations(kvoList* stations, kvoList* objects) {
    // Counts station and object pairs that gave a cut. A curve is cut into points and a solid or
    // modeler surface into curves, each with its own kind of node; other entities are passed over.
    long nodes = 0;
    Open(1452);
    for (long i = 0; i < stations->Qty(); ++i) {
        auto* station = dynamic_cast<SurfClass*>(static_cast<EntData*>(stations->Data(i)));
        // The first defining point is read just below, so a plane without one has to be skipped
        // here.
        if (!station || !station->IsPlane() || station->GetNumDefPts() < 1) continue;
        const Pt3D at = station->GetPts(0), normal = station->m_normal;
        for (long j = 0; j < objects->Qty(); ++j) {
            auto* q = static_cast<EntData*>(objects->Data(j));
            if (CurveClass* c = AsCurve(q)) {
                Pt3D points[kMaxCutPoints];
                // The count goes in as -50 and comes back as the number of points found; zero or
                // less means there is nothing to build for this pair.
                short count = -kMaxCutPoints;
                if (!CURVE_PlnIntersection(c, at, normal, points, &count) || count <= 0) continue;
                // The node of a curve cut is itself a point, placed at the first hit. A cut with 3
                // hits therefore creates 4 points: this node and 3 results linked under it.
                auto* node = new PointClass(points[0]);
                node->m_flags.SetSubType(20);
                node->m_flags.membership = 1;
                thelist->Insert(node);
                node->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                LINK_AddPCLink(q, node, LINK_PLNCURVE_ISECT, 0, LINK_CLASS_NORMAL);
                LINK_AddPCLink(station, node, LINK_PLNCURVE_ISECT, 0, LINK_CLASS_NORMAL);
                for (long k = 0; k < count && k < kMaxCutPoints; ++k) {
                    auto* p = new PointClass(points[k]);
                    p->DrawAllWindows(1);
                    thelist->Insert(p);
                    LINK_AddPCLink(node, p, LINK_PLNCURVE_ISECT, 0, LINK_CLASS_NORMAL);
                    p->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                }
                ++nodes;
            } else if (IsSolid(q) || ASURF_Cast(q)) {
                kvoList curves;
                // Tested before the node is made, so a plane that misses the object leaves no node
                // without results.
                if (!GEI_PlaneSurfaceIntersect(q, at, normal, 0.0, &curves) || curves.Qty() == 0)
                    continue;
                ASurfClass* node = Node(52, 2);
                LINK_AddPCLink(station, node, LINK_ISECT_PLNSURF, 0, LINK_CLASS_NORMAL);
                LINK_AddPCLink(q, node, LINK_ISECT_PLNSURF, 0, LINK_CLASS_NORMAL);
                for (long k = 0; k < curves.Qty(); ++k)
                    Result(node, static_cast<EntData*>(curves.Data(k)), LINK_ISECT_PLNSURF);
                ++nodes;
            }
        }
    }
    Close();
    return nodes;
}

void PlaneSurfIntersectionUIO() {
    while (!NewOption) {
        SelectStruct stations = Request({ENT_SURF}, 1);
        // Narrows the pick to planes; SURF_CutByStations checks the subtype again, since its list
        // may come from another caller.
        stations.subtypeFilter = SurfClass::kPlane;
        Say(1491);
        if (!Select(stations)) {
            if (Dry()) break;
            continue;
        }
        kvoList planes;
        for (EntData* e : Selected())
            planes.Add(e);
        DeselectAll();
        SelectStruct objects = Request({ENT_SOLID, 1, ENT_ASURF, ENT_MESH}, 1);
        Say(1492);
        if (Select(objects)) {
            kvoList targets;
            for (EntData* e : Selected())
                targets.Add(e);
            SURF_CutByStations(&planes, &targets);
        }
        DeselectAll();
        if (Dry()) break;
    }
}

// ---- 2D Boolean

ASurfClass* SURF_Boolean2D(EntData* first, EntData* second, short mode) {
    // Modes 0 to 2 select both the subtype and the undo label, so the range check also guards the
    // index into kLabels. Mode 1, for example, gives subtype 34 and label 4442.
    if (!first || !second || first == second || mode < 0 || mode > 2) return nullptr;
    static constexpr unsigned kLabels[3] = {4441, 4442, 4443};
    auto* s = new ASurfClass();
    s->m_flags.SetSubType(static_cast<unsigned char>(33 + mode));
    // Both links are made before Regen so that the construction can find its parents through them,
    // the first input ahead of the second.
    LINK_AddPCLink(first, s, LINK_SURFACE_BOOLEAN, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(second, s, LINK_SURFACE_BOOLEAN, 0, LINK_CLASS_NORMAL);
    // At this point the surface is neither in the drawing nor recorded, and both inputs are still
    // visible, so discarding it undoes the whole attempt.
    if (!s->Regen()) {
        Discard(s);
        return nullptr;
    }
    Open(kLabels[mode]);
    thelist->Insert(s);
    ENTU_CopyLayerFonts(first, s);
    Hide(first);
    Hide(second);
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    s->DrawAllWindows(1);
    Close();
    return s;
}

void SurfBooleanUIO() {
    if (Prompt) {
        Prompt->Open();
        Prompt->selected = LastBooleanSelect;
        static constexpr short kPictures[3] = {5036, 5037, 5038};
        static constexpr unsigned kHelps[3] = {1523, 1524, 1525};
        for (unsigned char i = 0; i < 3; ++i)
            Prompt->Add(kPromptMode, i, 1, kPictures[i], 0, "", Text(kHelps[i]).c_str());
        Prompt->selected = LastBooleanSelect;
        Prompt->Close();
        Prompt->Draw();
    }
    while (!NewOption) {
        // Read once per pass, so a mode changed during the picks counts from the next pass.
        // Without a prompt bar the last used mode applies.
        const short mode = Prompt ? Prompt->selected : LastBooleanSelect;
        static constexpr unsigned kFirst[3] = {1485, 1486, 1487}, kSecond[3] = {1488, 1489, 1490};
        // Clamped because it indexes the message tables: a stored value of 5, say, becomes mode 0.
        const int m = mode >= 0 && mode <= 2 ? mode : 0;
        SelectStruct request = Request({ENT_ASURF, ENT_SOLID}, 1);
        Say(kFirst[m]);
        EntData* first =
            Select(request) && gSelect->count > 0 ? gSelect->records[0].entity : nullptr;
        EntData* second = nullptr;
        if (first) {
            DeselectAll();
            Say(kSecond[m]);
            if (Select(request) && gSelect->count > 0) second = gSelect->records[0].entity;
        }
        // Checked again after the second pick, so choosing another tool there drops the pair
        // instead of combining it.
        if (first && second && !NewOption) SURF_Boolean2D(first, second, short(m));
        LastBooleanSelect = static_cast<unsigned char>(m);
        PromptMenuClass::CheckNewOption();
        DeselectAll();
        if (Dry()) break;
    }
    if (Prompt) Prompt->Remove();
}

// ---- Join

ASurfClass* SURF_JoinSurfaces(kvoList* surfaces) {
    // Compares only the first two entries for a repeat; fewer than two surfaces cannot be joined.
    if (!surfaces || surfaces->Qty() < 2 || surfaces->Data(0) == surfaces->Data(1)) return nullptr;
    auto* s = new ASurfClass();
    // The settings are stored on the surface itself before stitching, because the stitcher
    // receives only the list and this surface. Slot 3 holds the tolerant edge switch as a double,
    // 0.0 or 1.0.
    s->m_s1 = gSimplifyStitch;
    s->m_constructDoubles[0] = gMaxStitchGapSize;
    s->m_constructDoubles[1] = 1.0;
    s->m_constructDoubles[2] = gMaxHealGapSize;
    s->m_constructDoubles[3] = gUseTolerantEdges;
    const short stitched = GEI_StitchFaceList(surfaces, s);
    // Zero is failure: the new surface was never inserted, so a plain delete is enough, and the
    // inputs stay visible. An answer of 2 keeps the result but shows a notice at the end.
    if (!stitched) {
        delete s;
        Alert(Text(1532), 1533);
        return nullptr;
    }
    auto* first = static_cast<EntData*>(surfaces->Data(0));
    ENTU_CopyLayerFonts(first, s);
    if (ASurfClass* a = ASURF_Cast(first)) s->m_displayMethod = a->m_displayMethod;
    s->m_reversed = 0;
    s->m_flags.SetSubType(66);
    thelist->Insert(s);
    s->CalcDisplayPts(1, 0.0);
    s->CalcExtents(17);
    s->DrawAllWindows(1);
    Open(1454);
    // Links each input before hiding it, in list order, inside the command that also records the
    // joined surface; one undo thus covers both.
    for (long i = 0; i < surfaces->Qty(); ++i) {
        auto* e = static_cast<EntData*>(surfaces->Data(i));
        LINK_AddPCLink(e, s, LINK_SURFACE_JOIN, 0, LINK_CLASS_NORMAL);
        Hide(e);
    }
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    Close();
    if (stitched == 2) Alert(Text(1534), 1535);
    return s;
}

void SurfJoinUIO() {
    // Settings go back to their defaults whenever the tool starts, so values changed in an earlier
    // run do not carry over. They then hold for all passes of this run.
    gUseTolerantEdges = 1;
    gMaxStitchGapSize = 0.1;
    gMaxHealGapSize = 0.0;
    gSimplifyStitch = 0;
    SelectStruct request = Request({ENT_ASURF}, 2);
    while (!NewOption) {
        Say(1496);
        if (Select(request)) {
            kvoList surfaces;
            ENTSel_MakeQList(&request, 1, &surfaces);
            SURF_JoinSurfaces(&surfaces);
        }
        PromptMenuClass::CheckNewOption();
        DeselectAll();
        if (Dry()) break;
    }
    SetOptionHook(nullptr);
}

// ---- Silhouettes

long SURF_Silhouettes(kvoList* objects, Pt3D from, Pt3D to) {
    // All curves of all objects go into one command. They get no node and no links, so nothing
    // ties them to their objects afterwards. Returns the number of curves added.
    long made = 0;
    Open(4807);
    for (long i = 0; i < objects->Qty(); ++i) {
        kvoList curves;
        GEI_GetSilhouette(static_cast<EntData*>(objects->Data(i)), from, to, curves);
        for (long k = 0; k < curves.Qty(); ++k) {
            auto* c = static_cast<EntData*>(curves.Data(k));
            c->DrawAllWindows(1);
            thelist->Insert(c);
            c->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            ++made;
        }
    }
    Close();
    return made;
}

namespace {

void SilhouetteUIO() {
    while (!NewOption) {
        SelectStruct request = Request({ENT_SURF, ENT_ASURF, ENT_SOLID}, 1);
        Say(4805);
        if (!Select(request)) {
            if (Dry()) break;
            continue;
        }
        kvoList objects;
        for (EntData* e : Selected())
            objects.Add(e);
        Say(4806);
        // Goes in as the number of points wanted and is tested afterwards, so a view direction
        // with fewer than two points makes nothing.
        long n = 2;
        Pt3D pts[2];
        short button = 0;
        EVT_GetModelPts(&n, pts, 1, &button, 0, nullptr);
        if (!NewOption && n >= 2) SURF_Silhouettes(&objects, pts[0], pts[1]);
        DeselectAll();
        if (Dry()) break;
    }
}

void SurfSurfIntersectionUIO() {
    SelectStruct request = Request({ENT_SOLID, ENT_ASURF, ENT_SURF}, 2);
    request.allowExtend = 0;
    while (!NewOption) {
        Say(1484);
        // Uses the first two records only; SURF_IntersectSurfaces rejects the pair if both are the
        // same entity.
        if (Select(request) && gSelect->count >= 2)
            SURF_IntersectSurfaces(gSelect->records[0].entity, gSelect->records[1].entity);
        DeselectAll();
        if (Dry()) break;
    }
}

} // namespace

// ---- Untrim

ASurfClass* SURF_Untrim(ASurfClass* surface) {
    // Rebuilds the surface from its control net, which needs a body to read. The steps are copy,
    // convert to spline, read the net, then build a new surface from it; a failure in any of them
    // returns null with the original unchanged.
    if (!surface || !surface->m_body) return nullptr;
    // The conversion works on a copy: the surface itself stays as it is until it is replaced
    // under the undo command.
    auto* copy = dynamic_cast<ASurfClass*>(surface->Copy(Matrix4()));
    NurbSurfClass net;
    const bool read = copy && GEI_ConvertToSpline(copy) && GEI_SurfToArray(copy, &net);
    // The net holds what the rebuild needs, so the copy goes before the result is tested; deleting
    // a null copy is harmless.
    delete copy;
    if (!read) return nullptr;
    auto* s = new ASurfClass();
    if (!GEI_ControlPtsToSurf(&net, s)) {
        delete s;
        return nullptr;
    }
    s->m_flags.SetSubType(225);
    s->Regen();
    thelist->Insert(s);
    surface->DrawAllWindows(0);
    ENTU_CopyLayerFonts(surface, s);
    Open(2512);
    s->DrawAllWindows(1);
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    // Flagged as deleted in the same command that records the replacement, so undoing it swaps the
    // two back together.
    surface->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    Close();
    return s;
}

namespace {

void UntrimUIO() {
    SelectStruct request = Request({ENT_ASURF}, 1);
    request.pickFlags = 6;
    while (!NewOption) {
        Say(2509);
        // A pick that is not a modeler surface may come through the cast as null, which
        // SURF_Untrim answers with null.
        if (Select(request) && gSelect->count > 0)
            SURF_Untrim(ASURF_Cast(gSelect->records[0].entity));
        DeselectAll();
        if (Dry()) break;
    }
    QBAR_Activate(nullptr, 1);
}

} // namespace

// ---- The families

void SURF_UtilsUIO() {
    DeselectAll();
    // Items without a case, such as 1 and 6, and the -1 of a palette without a current option end
    // in the default branch.
    switch (SURF_CurrentOption(surfu_popup)) {
    case 0:
        PlaneSurfIntersectionUIO();
        break;
    case 2:
        SurfSurfIntersectionUIO();
        break;
    case 3:
        CurveSurfIntersectionUIO();
        break;
    case 4:
        SurfBooleanUIO();
        break;
    case 5:
        SurfJoinUIO();
        break;
    case 7:
        SilhouetteUIO();
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
}

void SURF_LocalUIO() {
    DeselectAll();
    switch (SURF_CurrentOption(surfLocal_popup)) {
    case 1:
        UntrimUIO();
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
}
