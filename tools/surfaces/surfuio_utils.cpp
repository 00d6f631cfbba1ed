// The surface utility tools: results that follow their inputs hang under hidden operation nodes
// (surfaces of the operation's kind, neither drawn nor picked) or are surfaces of their own
// kind; inputs that a result replaces are hidden undoably. Each pass is one undo command.
#include "tools/surfaces/surfuio_utils.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/textformat/strformat.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/stitchoptsdlg.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/curves/point.h"
#include "model/dialogs/layerdlgs.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_constructions.h"
#include "model/modeler/gei_imprint.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_project_isect.h"
#include "model/modeler/gei_surface_combine.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/surfu_derived.h"
#include "model/surfaces/surfu_rebuild.h"
#include "model/undo/undo.h"
#include "tools/surfaces/surfpalettes.h"
#include "tools/surfaces/surfuio_pass.h"

#include <string>
#include <vector>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

using namespace surfpass;

using namespace surfutils;

namespace {

// Size of the point buffer for one curve cut by one station in SURF_CutByStations.
constexpr int kMaxCutPoints = 50;
// Size of the point buffer for one curve against one object in SURF_IntersectCurves, and the limit
// passed to the intersection call.
constexpr short kMaxCurvePoints = 100;

bool IsSolid(EntData* e) {
    return e && e->m_flags.type == ENT_SOLID;
}
// Serves as a filter as well as a cast: null and entities of another class come back as null, so
// callers test the result and skip.
CurveClass* AsCurve(EntData* e) {
    return e && e->ClassType() == ENT_CLASS_CURVE ? dynamic_cast<CurveClass*>(e) : nullptr;
}

// A hidden operation node of the kind, in the drawing and recorded in the open command.
ASurfClass* Node(unsigned char kind, short s1) {
    // Call this between Open and Close, because the node's removal on undo is recorded in the
    // command that is open at that moment. The caller then links the inputs to the node and the
    // results from it.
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
    // The link runs from the node to the result, so the result depends on the inputs through the
    // node and not directly. Like Node, this relies on an open command.
    if (undo) undo->RemoveEnt(e, UNDO_FLG_NONE);
    thelist->Insert(e);
    LINK_AddPCLink(node, e, link, 0, LINK_CLASS_NORMAL);
    e->DrawAllWindows(kDrawNormal);
}

// Each tool opens its command once, and every way out after that has to reach Close. Most tools
// finish the geometry first, so that a failure can return before any command exists.
void Open(unsigned label) {
    if (undo) undo->InitList(Text(label).c_str(), 1);
}
void Close() {
    if (undo) undo->CloseList();
}

// The entity is erased while it is still visible and then flagged as consumed. It stays in
// existence because the result that replaces it is linked to it as a parent.
void Hide(EntData* e) {
    e->DrawAllWindows(kDrawErase);
    e->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
}

// The first type starts the mask and the others are added to it, so {ENT_SOLID, ENT_ASURF} accepts
// solids and surfaces and nothing left over from the default filter. Type 1 stands for the curve
// group. The second argument is the number of picks wanted.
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

// Copies the entity pointers out of the selection, so they outlast the DeselectAll and the next
// Select. Records without an entity are skipped, and a missing selection gives an empty list.
std::vector<EntData*> Selected() {
    std::vector<EntData*> out;
    for (int32_t i = 0; gSelect && i < gSelect->count; ++i)
        if (EntData* e = gSelect->records[i].entity) out.push_back(e);
    return out;
}

} // namespace

// ---- Intersections

ASurfClass* SURF_IntersectSurfaces(EntData* first, EntData* second) {
    // The intersection is computed before the command opens, so two bodies that do not meet leave
    // neither a node nor an empty undo step. Null input and the same entity twice are turned away
    // first.
    kvoList curves;
    if (!first || !second || first == second ||
        !GEI_SurfaceSurfaceIntersect(first, second, 0.0, &curves) || curves.Qty() == 0)
        return nullptr;
    Open(1450);
    // Both bodies become parents of one node and all curves hang under it, so three intersection
    // curves still make a single operation.
    ASurfClass* node = Node(51, 2);
    LINK_AddPCLink(first, node, LINK_ISECT_SURFSURF, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(second, node, LINK_ISECT_SURFSURF, 0, LINK_CLASS_NORMAL);
    for (long i = 0; i < curves.Qty(); ++i)
        Result(node, static_cast<EntData*>(curves.Data(i)), LINK_ISECT_SURFSURF);
    Close();
    return node;
}

// Tries every curve against every object and gives each pair that meets a node of its own: two
// curves that both cross three bodies make six nodes. The count returned is that of nodes and not
// of points. Both lists must exist; entries of the wrong kind are skipped.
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
            // A failed call and a pair without common points are treated alike: the pair gets no
            // node.
            if (!GEI_CurveSurfaceIntersect(object, curve, kMaxCurvePoints, points, &count) ||
                count <= 0)
                continue;
            ASurfClass* node = Node(53, 0);
            LINK_AddPCLink(curve, node, LINK_ISECT_CRVSURF, 0, LINK_CLASS_NORMAL);
            LINK_AddPCLink(object, node, LINK_ISECT_CRVSURF, 0, LINK_CLASS_NORMAL);
            // The second bound keeps the loop inside the buffer should the reported count exceed
            // its size.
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
        // The curves are copied out now because the object pick below replaces the selection.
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

// ---- Project and imprint

ASurfClass* SURF_ProjectCurves(kvoList* curves, EntData* target, long faceId, Pt3D const& from,
                               Pt3D const& to, short option) {
    // Gives every curve its own node, all in one command, and returns the first node as the sign
    // that something was made. Null or empty input returns before the command is opened.
    if (!curves || !target || curves->Qty() == 0) return nullptr;
    ASurfClass* first = nullptr;
    const Pt3D ends[2] = {from, to};
    Open(1449);
    for (long i = 0; i < curves->Qty(); ++i) {
        auto* curve = static_cast<EntData*>(curves->Data(i));
        ASurfClass* node = Node(50, 0);
        // The two points, the face and the option are stored on the node before the projection
        // call, which receives the node along with the curve and the target.
        node->AssignPts(ends, 2);
        node->m_intB = int32_t(faceId);
        node->m_constructDoubles[0] = option;
        LINK_AddPCLink(curve, node, LINK_ISECT_CRVSURFPROJ, 0, LINK_CLASS_NORMAL);
        LINK_AddPCLink(target, node, LINK_ISECT_CRVSURFPROJ, 0, LINK_CLASS_NORMAL);
        if (!first) first = node;
        CurveClass* c = AsCurve(curve);
        if (!c) continue;
        kvoList made;
        // The direction is the second point minus the first: from (0, 0, 5) to (0, 0, 0) projects
        // along (0, 0, -5). A curve whose projection fails is passed over and the others go on.
        if (!GEI_CurveSurfaceProject(node, curve, target, to - from, 0.0, &made)) continue;
        for (long k = 0; k < made.Qty(); ++k) {
            auto* piece = static_cast<EntData*>(made.Data(k));
            Result(node, piece, LINK_ISECT_CRVSURFPROJ);
            // Each piece is aligned with the curve it came from; one curve may yield several
            // pieces.
            if (CurveClass* pc = AsCurve(piece)) CURVE_AlignCurves(c, pc, 0);
        }
    }
    Close();
    return first;
}

EntData* SURF_ImprintCurves(kvoList* curves, EntData* target, long faceId, Pt3D const& from,
                            Pt3D const& to, short option) {
    // Builds a new body that carries the imprinted curves and takes the place of the target. A
    // solid target gives a solid of subtype 46 and a surface target a surface of subtype 60; any
    // other target gives null. The target stays visible until the new body has regenerated.
    if (!curves || !target || curves->Qty() == 0) return nullptr;
    const Pt3D ends[2] = {from, to};
    EntData* made = nullptr;
    if (IsSolid(target)) {
        auto* solid = new SolidClass();
        solid->m_flags.SetSubType(46);
        // The target is linked ahead of the curves, and as a feature parent, unlike the curves.
        // The surface branch keeps the same order but uses normal links throughout.
        LINK_AddPCLink(target, solid, LINK_BODY_IMPRINT, 0, LINK_CLASS_FEATURE);
        for (long i = 0; i < curves->Qty(); ++i)
            LINK_AddPCLink(static_cast<EntData*>(curves->Data(i)), solid, LINK_BODY_IMPRINT, 0,
                           LINK_CLASS_NORMAL);
        SOLIDU_PushDownLinksFonts(target, solid);
        // A solid keeps the option and the face id in data.D1 and data.L1, a surface in
        // m_constructDoubles[0] and m_intB. A change to one branch usually needs its counterpart
        // in the other.
        solid->data.D1 = option;
        solid->data.L1 = faceId;
        solid->AssignPts(ends, 2);
        made = solid;
    } else if (ASURF_Cast(target)) {
        auto* s = new ASurfClass();
        s->m_flags.SetSubType(60);
        LINK_AddPCLink(target, s, LINK_BODY_IMPRINT, 0, LINK_CLASS_NORMAL);
        for (long i = 0; i < curves->Qty(); ++i)
            LINK_AddPCLink(static_cast<EntData*>(curves->Data(i)), s, LINK_BODY_IMPRINT, 0,
                           LINK_CLASS_NORMAL);
        ENTU_CopyLayerFonts(target, s);
        s->m_constructDoubles[0] = option;
        s->m_intB = int32_t(faceId);
        s->AssignPts(ends, 2);
        made = s;
    }
    if (!made) return nullptr;
    thelist->Insert(made);
    if (!made->Regen()) {
        // A failed imprint leaves nothing behind: no entity outside the undo history.
        thelist->Remove(made);
        LINK_RemoveLinks(made, 0, 0);
        GEI_Delete(made);
        delete made;
        return nullptr;
    }
    // The command opens after the regeneration has succeeded, so hiding the target and adding the
    // new body are undone together.
    Open(1449);
    Hide(target);
    made->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    made->DrawAllWindows(kDrawNormal);
    Close();
    return made;
}

namespace {

// Option hook that switches between projecting and imprinting. Key 0 with state 0 or -1 means
// projecting and clears the message; otherwise a state that differs from the last one seen
// switches imprinting on and shows a message for it.
short ProjectOptions(short key) {
    const int32_t state = globals ? globals->m_optionKey : 0;
    if (key == 0 && (state == 0 || state == -1)) {
        PROMPT_Message(5, 0, "");
        surfaceOptions.gImprintOpt = 0;
    } else if (state != surfaceOptions.lastImprintID) {
        surfaceOptions.lastImprintID = state;
        surfaceOptions.gImprintOpt = 1;
        PROMPT_Message(4, 0, Text(kStr2105_CurvesAreImprinted).c_str());
    }
    return 0;
}

} // namespace

void CurveSurfProjectionUIO() {
    if (Prompt) {
        Prompt->Open();
        Prompt->selected = surfaceOptions.LastProjectImprintSelect;
        Prompt->Add(kPromptOption, 0, 1, surfaceOptions.LastProjectImprintSelect, 64,
                    Text(kStr1044_KindOfExtrusion).c_str(), "");
        Prompt->Close();
        Prompt->Draw();
    }
    surfaceOptions.gImprintOpt = 0;
    while (!NewOption) {
        // The projection kind is read from the row on every pass and remembered, so it may be
        // changed between passes.
        short option = surfaceOptions.LastProjectImprintSelect;
        if (Prompt) {
            Prompt->Draw();
            double v = option;
            Prompt->Get(0, &v, nullptr);
            option = static_cast<short>(v);
            surfaceOptions.LastProjectImprintSelect = static_cast<unsigned char>(option);
        }
        // The hook is in place during the curve pick alone, so the choice between projecting and
        // imprinting is made at that step and then holds for the rest of the pass.
        SetOptionHook(&ProjectOptions);
        SelectStruct curves = Request({1, ENT_GROUP}, 1);
        Say(1481);
        const bool picked = Select(curves);
        SetOptionHook(nullptr);
        if (!picked) {
            if (Dry()) break;
            continue;
        }
        // Edge picks are expanded before the list is built from the selection.
        ENTSel_ExpandEdgeSelects(0, 22);
        kvoList list;
        ENTSel_MakeQList(&curves, 1, &list);
        DeselectAll();
        SelectStruct targets = Request({ENT_SOLID, ENT_ASURF}, 1);
        // Option 3 changes what the target pick accepts, so that a record can carry the id of a
        // picked face.
        if (option == 3) targets.pickFlags = 4;
        Say(1482);
        EntData* target = nullptr;
        long faceId = 0;
        if (Select(targets) && gSelect->count > 0) {
            SelectInfoStruct const& r = gSelect->records[0];
            target = r.entity;
            // The face id is read from a record of kind 6 that really has ids. In every other case
            // it stays 0 and names no particular face.
            if (r.kind == 6 && r.pickIds && r.pickCount > 0) faceId = r.pickIds[0];
        }
        Pt3D pts[2];
        long n = 2;
        if (target) {
            Say(1483);
            short button = 0;
            EVT_GetModelPts(&n, pts, 1, &button, 0, nullptr);
        }
        // Without a target the points are not asked for and n still holds 2, so the target has to
        // be tested here as well as the count.
        if (target && !NewOption && n >= 2) {
            if (surfaceOptions.gImprintOpt)
                SURF_ImprintCurves(&list, target, faceId, pts[0], pts[1], option);
            else
                SURF_ProjectCurves(&list, target, faceId, pts[0], pts[1], option);
        }
        DeselectAll();
        PromptMenuClass::CheckNewOption();
        if (Dry()) break;
    }
    if (Prompt) Prompt->Remove();
    SetOptionHook(nullptr);
}

// ---- Cut by plane stations

std::string SURF_StationLayerName(SurfClass* station) {
    // Builds a layer name from the position of a station. The axis tests are exact: normal (0, 0,
    // 1) at z = 25 gives the Z text followed by the converted coordinate and its unit symbol,
    // while (0, 0, -1) or a slanted normal gives the station text and the station's own name. A
    // station without points is placed at the origin.
    const Pt3D n = station->normal, at = station->GetNumDefPts() > 0 ? station->GetPts(0) : Pt3D();
    auto coordinate = [](double v) {
        char number[256] = {}, symbol[256] = {};
        STR_Format(UNIT_ConvertTo(v, -1), number, 255, 0, 0);
        UNIT_GetSymbol(-1, 2, symbol, 255, 0);
        return std::string(number) + symbol;
    };
    std::string name;
    if (n.x == 1)
        name = Text(kStr1526_X) + coordinate(at.x);
    else if (n.y == 1)
        name = Text(kStr1527_Y) + coordinate(at.y);
    else if (n.z == 1)
        name = Text(kStr1528_Z) + coordinate(at.z);
    else {
        char own[256] = {};
        station->GetName(own, 255);
        name = Text(kStr1529_Station) + own;
    }
    // The name is cut to 255 characters, the limit also used when the parent layer's name is made.
    if (name.size() > 255) name.resize(255);
    return name;
}

// Cuts every object with every plane station in one undo command and returns the number of nodes.
// A station meeting a curve gives points, one meeting a solid or surface gives curves. With
// autoLayers the results are sorted onto a layer per station by moving the work layer while the
// cuts are made.
long SURF_CutByStations(kvoList* stations, kvoList* objects, bool autoLayers) {
    long nodes = 0;
    Open(1452);
    unsigned short work = LAYER_NONE, parent = LAYER_NONE;
    bool parentTried = false;
    if (autoLayers && layerlist) {
        // The work layer is remembered because the loop changes it, and the layer state is saved
        // for undo before any layer is added.
        work = layerlist->GetWork();
        if (undo) undo->SaveLayers();
    }
    for (long i = 0; i < stations->Qty(); ++i) {
        auto* station = dynamic_cast<SurfClass*>(static_cast<EntData*>(stations->Data(i)));
        // Anything but a plane with at least one definition point is skipped, since the cut needs
        // a point and a normal.
        if (!station || !station->IsPlane() || station->GetNumDefPts() < 1) continue;
        if (autoLayers && layerlist) {
            // The common parent layer is created at the first usable station, so a list without
            // one adds no layer. The flag also keeps a failed attempt from being repeated for each
            // further station.
            if (!parentTried) {
                parentTried = true;
                const char* unique =
                    layerlist->MakeUniqueName(Text(kStr4804_Sections).c_str(), 255, 0, work);
                parent = layerlist->AddLayerUser(unique ? unique : Text(kStr4804_Sections).c_str(),
                                                 work, 0);
                if (parent != LAYER_NONE && undo) undo->RemoveLayer(parent);
            }
            if (parent != LAYER_NONE) {
                // Each station's results go onto a layer named after it.
                const unsigned short own =
                    layerlist->AddLayerUser(SURF_StationLayerName(station).c_str(), parent, 0);
                if (own != LAYER_NONE) {
                    // The station's layer is recorded for undo before it moves to the parent
                    // layer. Its results go to the layer below, named after it, once that becomes
                    // the work layer.
                    station->Undo(UNDO_FLAG, UNDO_FLG_LAYER);
                    station->ChangeLayer(parent, station);
                    layerlist->SetWork(own);
                    if (undo) undo->RemoveLayer(own);
                }
            }
        }
        const Pt3D at = station->GetPts(0), normal = station->normal;
        for (long j = 0; j < objects->Qty(); ++j) {
            auto* q = static_cast<EntData*>(objects->Data(j));
            if (CurveClass* c = AsCurve(q)) {
                Pt3D points[kMaxCutPoints];
                // The buffer size goes in as a negative count, and the number of points found
                // comes back in the same variable.
                short count = -kMaxCutPoints;
                if (!CURVE_PlnIntersection(c, at, normal, points, &count) || count <= 0) continue;
                // For a curve the node is a hidden point of subtype 20 at the first crossing, not
                // a surface node as for bodies. The visible points are separate entities under it,
                // so a curve crossed four times gets one node and four points.
                auto* node = new PointClass(points[0]);
                node->m_flags.SetSubType(20);
                node->m_flags.membership = 1;
                thelist->Insert(node);
                node->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                LINK_AddPCLink(q, node, LINK_PLNCURVE_ISECT, 0, LINK_CLASS_NORMAL);
                LINK_AddPCLink(station, node, LINK_PLNCURVE_ISECT, 0, LINK_CLASS_NORMAL);
                for (long k = 0; k < count && k < kMaxCutPoints; ++k) {
                    auto* p = new PointClass(points[k]);
                    p->DrawAllWindows(kDrawNormal);
                    thelist->Insert(p);
                    LINK_AddPCLink(node, p, LINK_PLNCURVE_ISECT, 0, LINK_CLASS_NORMAL);
                    p->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                }
                ++nodes;
            } else if (IsSolid(q) || ASURF_Cast(q)) {
                kvoList curves;
                // The cut is made before the node, so a body that the plane misses leaves nothing
                // in the drawing.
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
    if (autoLayers && layerlist) {
        // The user's work layer comes back after the last station, and the layer displays are then
        // told of the new layers.
        layerlist->SetWork(work);
        DELayerMgr_Update(0);
        LAYER_NotifyChange(1, 1);
    }
    Close();
    return nodes;
}

namespace {

// Option hook for the automatic layers. State 0, or key 0 with state -1, switches them off and
// clears the message; another state switches them on when it differs from the last one. The
// message shown depends on whether stations or bodies are being picked.
short AutoLayerOptions(short key) {
    const int32_t state = globals ? globals->m_optionKey : 0;
    if ((key == 0 && state == -1) || state == 0) {
        PROMPT_Message(5, 0, "");
        surfaceOptions.gAutoLayers = 0;
    } else if (state != surfaceOptions.lastCutOptionID) {
        surfaceOptions.lastCutOptionID = state;
        surfaceOptions.gAutoLayers = 1;
        PROMPT_Message(4, 0, Text(surfaceOptions.pickBodies ? 1531 : 1530).c_str());
    }
    return 0;
}

} // namespace

void PlaneSurfIntersectionUIO() {
    SetOptionHook(&AutoLayerOptions);
    // The layer option is reset once per start of the tool, so a choice holds for the following
    // passes.
    surfaceOptions.gAutoLayers = 0;
    while (!NewOption) {
        // This tells the hook which step is running; it becomes 1 before the bodies are picked.
        surfaceOptions.pickBodies = 0;
        SelectStruct stations = Request({ENT_SURF}, 1);
        // The subtype filter narrows the pick to planes, which are what the cut can use.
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
        surfaceOptions.pickBodies = 1;
        if (Select(objects)) {
            kvoList targets;
            for (EntData* e : Selected())
                targets.Add(e);
            // The layer option is read after both picks, so it may be switched during either of
            // them.
            SURF_CutByStations(&planes, &targets, surfaceOptions.gAutoLayers != 0);
        }
        DeselectAll();
        if (Dry()) break;
    }
    if (Prompt) Prompt->Remove();
    SetOptionHook(nullptr);
}

// ---- 2D Boolean

ASurfClass* SURF_Boolean2D(EntData* first, EntData* second, short mode) {
    // Makes a surface of kind 33, 34 or 35 for mode 0, 1 or 2, with the undo label taken from the
    // same index: mode 1 gives kind 34 and label 4442. A mode outside that range, null input or
    // the same entity twice gives null.
    if (!first || !second || first == second || mode < 0 || mode > 2) return nullptr;
    static constexpr unsigned kLabels[3] = {4441, 4442, 4443};
    auto* s = new ASurfClass();
    s->m_flags.SetSubType(static_cast<unsigned char>(33 + mode));
    LINK_AddPCLink(first, s, LINK_SURFACE_BOOLEAN, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(second, s, LINK_SURFACE_BOOLEAN, 0, LINK_CLASS_NORMAL);
    // The result is regenerated before it enters the drawing and before the command opens, so a
    // failure can simply discard it with both inputs still visible.
    if (!s->Regen()) {
        Discard(s);
        return nullptr;
    }
    Open(kLabels[mode]);
    thelist->Insert(s);
    // The result takes its layer and fonts from the first input.
    ENTU_CopyLayerFonts(first, s);
    Hide(first);
    Hide(second);
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    s->DrawAllWindows(kDrawNormal);
    Close();
    return s;
}

void SurfBooleanUIO() {
    if (Prompt) {
        Prompt->Open();
        Prompt->selected = surfaceOptions.LastBooleanSelect;
        static constexpr short kPictures[3] = {5036, 5037, 5038};
        static constexpr unsigned kHelps[3] = {1523, 1524, 1525};
        for (unsigned char i = 0; i < 3; ++i)
            Prompt->Add(kPromptMode, i, 1, kPictures[i], 0, "", Text(kHelps[i]).c_str());
        Prompt->selected = surfaceOptions.LastBooleanSelect;
        Prompt->Close();
        Prompt->Draw();
    }
    while (!NewOption) {
        const short mode = Prompt ? Prompt->selected : surfaceOptions.LastBooleanSelect;
        static constexpr unsigned kFirst[3] = {1485, 1486, 1487}, kSecond[3] = {1488, 1489, 1490};
        // A choice outside the three modes falls back to mode 0, which keeps the prompt tables and
        // the call below within range.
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
        if (first && second && !NewOption) SURF_Boolean2D(first, second, short(m));
        surfaceOptions.LastBooleanSelect = static_cast<unsigned char>(m);
        PromptMenuClass::CheckNewOption();
        DeselectAll();
        if (Dry()) break;
    }
    if (Prompt) Prompt->Remove();
}

// ---- Join

ASurfClass* SURF_JoinSurfaces(kvoList* surfaces) {
    // Stitches the listed surfaces into one and hides the inputs, which remain its parents. Fewer
    // than two surfaces, or a list that starts with the same one twice, gives null without a
    // message; a failed stitch shows an alert.
    if (!surfaces || surfaces->Qty() < 2 || surfaces->Data(0) == surfaces->Data(1)) return nullptr;
    auto* s = new ASurfClass();
    // The options are written to the new surface before the stitch because the call takes that
    // surface. Slot 0 holds the stitch gap, slot 2 the healing gap and slot 3 the choice of
    // tolerant edges.
    s->m_s1 = surfaceOptions.gSimplifyStitch;
    s->m_constructDoubles[0] = surfaceOptions.gMaxStitchGapSize;
    s->m_constructDoubles[1] = 1.0;
    s->m_constructDoubles[2] = surfaceOptions.gMaxHealGapSize;
    s->m_constructDoubles[3] = surfaceOptions.gUseTolerantEdges;
    // Zero means that the stitch failed, and 2 that the joined surfaces close a volume, which is
    // reported at the end.
    const short stitched = GEI_StitchFaceList(surfaces, s);
    if (!stitched) {
        // A plain delete is enough here: the surface is neither in the drawing nor linked yet.
        delete s;
        Alert(Text(kStr1532_SurfacesCouldNotBe), 1533);
        return nullptr;
    }
    auto* first = static_cast<EntData*>(surfaces->Data(0));
    ENTU_CopyLayerFonts(first, s);
    if (ASurfClass* a = ASURF_Cast(first)) s->m_displayMethod = a->m_displayMethod;
    s->m_reversed = 0;
    s->m_flags.SetSubType(66);
    thelist->Insert(s);
    // The stitch has already supplied the geometry, so there is no regeneration here; display
    // points and extents are computed directly before the first drawing.
    s->CalcDisplayPts(1, 0.0);
    s->CalcExtents(17);
    s->DrawAllWindows(kDrawNormal);
    Open(1454);
    for (long i = 0; i < surfaces->Qty(); ++i) {
        auto* e = static_cast<EntData*>(surfaces->Data(i));
        LINK_AddPCLink(e, s, LINK_SURFACE_JOIN, 0, LINK_CLASS_NORMAL);
        Hide(e);
    }
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    Close();
    // The message comes after the command is closed, so the join is complete while the alert is
    // shown.
    if (stitched == 2) Alert(Text(kStr1534_JoinedSurfacesCloseVolume), 1535);
    return s;
}

short surfutils::JoinOptions(short key) {
    // The flag keeps the dialog from opening a second time if the hook is called again while it is
    // up. Every path returns 1, and the dialog opens for key 0 with state -1.
    static bool open = false;
    const int32_t state = globals ? globals->m_optionKey : 0;
    if (open || key != 0 || state != -1) return 1;
    open = true;
    kvoStitchOptsDlgC dialog(0, 1);
    dialog.SetMaxStitchGapSize(surfaceOptions.gMaxStitchGapSize);
    dialog.SetMaxHealGapSize(surfaceOptions.gMaxHealGapSize);
    dialog.SetSimplifyToAnalytics(surfaceOptions.gSimplifyStitch);
    dialog.SetUseTolerantEdges(surfaceOptions.gUseTolerantEdges);
    dialog.SetVolumeCheck(2);
    // The options change if the dialog is confirmed; otherwise the former values stay.
    if (dialog.Manage()) {
        surfaceOptions.gMaxStitchGapSize = dialog.GetMaxStitchGapSize();
        surfaceOptions.gMaxHealGapSize = dialog.GetMaxHealGapSize();
        surfaceOptions.gSimplifyStitch = dialog.GetSimplifyToAnalytics();
        surfaceOptions.gUseTolerantEdges = dialog.GetUseTolerantEdges();
    }
    open = false;
    return 1;
}

void SurfJoinUIO() {
    SetOptionHook(&surfutils::JoinOptions);
    // The join options start from these values each time the tool is entered, so changes made in
    // the dialog last until the tool is left.
    surfaceOptions.gUseTolerantEdges = 1;
    surfaceOptions.gMaxStitchGapSize = 0.1;
    surfaceOptions.gMaxHealGapSize = 0.0;
    surfaceOptions.gSimplifyStitch = 0;
    // Two picks are asked for because SURF_JoinSurfaces refuses a shorter list.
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
    // Adds the outline curves of each object, seen along the line through the two points, and
    // returns how many were made. They are not linked to their objects, so they stand as
    // independent curves. An object without a silhouette adds nothing, and the rest are still
    // handled.
    long made = 0;
    Open(4807);
    for (long i = 0; i < objects->Qty(); ++i) {
        kvoList curves;
        GEI_GetSilhouette(static_cast<EntData*>(objects->Data(i)), from, to, curves);
        for (long k = 0; k < curves.Qty(); ++k) {
            auto* c = static_cast<EntData*>(curves.Data(k));
            c->DrawAllWindows(kDrawNormal);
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
        // The objects are copied out of the selection before the two points are asked for.
        kvoList objects;
        for (EntData* e : Selected())
            objects.Add(e);
        Say(4806);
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
        // Two records are needed before the pair is read; the same body picked twice is refused by
        // SURF_IntersectSurfaces.
        if (Select(request) && gSelect->count >= 2)
            SURF_IntersectSurfaces(gSelect->records[0].entity, gSelect->records[1].entity);
        DeselectAll();
        if (Dry()) break;
    }
}

} // namespace

// ---- Trim and rebuild

ASurfClass* SURF_TrimSurface(ASurfClass* surface, kvoList* cutters) {
    // Splits the surface with the cutters and replaces it by the pieces, which hang under a hidden
    // node of kind 55. The split comes first and gives raw sheets, from which SURFU_MakeSurfaces
    // makes surface entities. The original is hidden after both steps have worked.
    if (!surface || !cutters || cutters->Qty() == 0) return nullptr;
    kvoList sheets, pieces;
    if (!GEI_SplitFaces(surface, cutters, &sheets) ||
        !SURFU_MakeSurfaces(surface, &sheets, &pieces) || pieces.Qty() == 0) {
        // Pieces made before a failure go again: nothing is left outside the undo history.
        for (long i = 0; i < pieces.Qty(); ++i) {
            auto* e = static_cast<EntData*>(pieces.Data(i));
            thelist->Remove(e);
            LINK_RemoveLinks(e, 0, 0);
            delete e;
        }
        return nullptr;
    }
    Open(1447);
    ASurfClass* node = Node(55, 0);
    // The trimmed surface is linked to the node ahead of the cutters, so it can be told apart from
    // them by its place.
    LINK_AddPCLink(surface, node, LINK_TRIM_SURF, 0, LINK_CLASS_NORMAL);
    for (long i = 0; i < cutters->Qty(); ++i)
        LINK_AddPCLink(static_cast<EntData*>(cutters->Data(i)), node, LINK_TRIM_SURF, 0,
                       LINK_CLASS_NORMAL);
    Hide(surface);
    // The pieces are linked, drawn and recorded here without an insert, because SURFU_MakeSurfaces
    // has already put them in the drawing. Result would insert them a second time.
    for (long i = 0; i < pieces.Qty(); ++i) {
        auto* piece = static_cast<EntData*>(pieces.Data(i));
        LINK_AddPCLink(node, piece, LINK_TRIM_SURF, 0, LINK_CLASS_NORMAL);
        piece->DrawAllWindows(kDrawNormal);
        piece->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    }
    Close();
    return node;
}

// Replaces each surface by a rebuilt one of subtype 225 and returns how many were replaced. An
// entry that is not a surface, or whose rebuild yields nothing, is left as it is while the others
// go on.
long SURF_RebuildSurfaces(kvoList* surfaces) {
    long made = 0;
    Open(4011);
    for (long i = 0; i < surfaces->Qty(); ++i) {
        ASurfClass* old = ASURF_Cast(static_cast<EntData*>(surfaces->Data(i)));
        if (!old) continue;
        ASurfClass* result = nullptr;
        SURFU_Rebuild(old, &result);
        if (!result) continue;
        result->m_flags.SetSubType(225);
        result->Regen();
        thelist->Insert(result);
        old->DrawAllWindows(kDrawErase);
        ENTU_CopyLayerFonts(old, result);
        result->DrawAllWindows(kDrawNormal);
        result->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        // The old surface is flagged as deleted and not as consumed: the new one has no link to it
        // and does not follow it.
        old->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        ++made;
    }
    Close();
    return made;
}

namespace {

void TrimUIO() {
    while (!NewOption) {
        SelectStruct first = Request({ENT_ASURF}, 1);
        Say(1475);
        ASurfClass* surface = nullptr;
        // A pick that is not a surface gives null and is handled like no pick, so the pass starts
        // again.
        if (Select(first) && gSelect->count > 0) surface = ASURF_Cast(gSelect->records[0].entity);
        if (!surface) {
            if (Dry()) break;
            continue;
        }
        SelectStruct second = Request({ENT_SOLID, ENT_ASURF, ENT_SURF, 1}, 1);
        second.allowExtend = 1;
        second.selectMark = 2;
        Say(1476);
        if (Select(second)) {
            kvoList cutters;
            // The surface cannot cut itself, so it is dropped from the cutters. If nothing else
            // was picked, the list is empty and SURF_TrimSurface returns at once.
            for (EntData* e : Selected())
                if (e != surface) cutters.Add(e);
            SURF_TrimSurface(surface, &cutters);
        }
        PromptMenuClass::CheckNewOption();
        DeselectAll();
        if (Dry()) break;
    }
}

void RebuildUIO() {
    SelectStruct request = Request({ENT_ASURF}, 1);
    request.pickFlags = 6;
    while (!NewOption) {
        Say(4010);
        if (Select(request)) {
            kvoList surfaces;
            for (EntData* e : Selected())
                surfaces.Add(e);
            SURF_RebuildSurfaces(&surfaces);
        }
        DeselectAll();
        if (Dry()) break;
    }
    QBAR_Activate(nullptr, 1);
}

} // namespace

// ---- Untrim

ASurfClass* SURF_Untrim(ASurfClass* surface) {
    if (!surface || !surface->m_body) return nullptr;
    // The conversion works on a copy: the surface itself stays as it is until it is replaced
    // under the undo command.
    auto* copy = dynamic_cast<ASurfClass*>(surface->Copy(Matrix4()));
    NurbSurfClass net;
    // Each step needs the one before it: the copy has to exist, be converted to a spline and then
    // be read into the control net. The first failure stops the chain, and the copy is deleted
    // either way because the net now holds what is needed.
    const bool read = copy && GEI_ConvertToSpline(copy) && GEI_SurfToArray(copy, &net);
    delete copy;
    if (!read) return nullptr;
    auto* s = new ASurfClass();
    // The new surface is built from the control net alone. The net carries no trimming curves, so
    // the result covers the full extent of the spline.
    if (!GEI_ControlPtsToSurf(&net, s)) {
        delete s;
        return nullptr;
    }
    s->m_flags.SetSubType(225);
    s->Regen();
    thelist->Insert(s);
    surface->DrawAllWindows(kDrawErase);
    ENTU_CopyLayerFonts(surface, s);
    // The command opens after every step that can fail, so the new surface and the removal of the
    // old one are undone together.
    Open(2512);
    s->DrawAllWindows(kDrawNormal);
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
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
        // A pick that is no surface reaches SURF_Untrim as null, which it accepts and ignores.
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
    // Leftover selections are dropped so that the chosen tool starts with its own picks. The case
    // numbers are the option numbers of the palette surfu_popup, so a change in its order has to
    // be repeated here.
    DeselectAll();
    switch (SURF_CurrentOption(surfu_popup)) {
    case 0:
        PlaneSurfIntersectionUIO();
        break;
    case 1:
        CurveSurfProjectionUIO();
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
    case 6:
        TrimUIO();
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
    // The numbering follows surfLocal_popup: 0 rebuilds and 1 untrims. Any other option shows the
    // notice for tools that are not implemented.
    switch (SURF_CurrentOption(surfLocal_popup)) {
    case 0:
        RebuildUIO();
        break;
    case 1:
        UntrimUIO();
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
}
