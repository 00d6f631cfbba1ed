/*
 * Starts a sketch on a picked face, on selected curves or points, or on the work plane, and can
 * move the sketch's origin later. DCM_uio routes the tool option; DCM_SketchUIO tries the standing
 * selection, then asks for a pick, and each path works out a normal, an X axis and an origin for
 * EnableSketchDisplay. The paths share the global sketchData. Its support must be set before
 * GetStetchAxis runs, which reads it, and its sketch is used only after EnableSketchDisplay. The
 * quick bar writes the plane offset there while the pick is still waiting, so resets during a pick
 * carry it over.
 */
#include "app/sketchtool.h"

#include "app/sketchuio.h"
#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/dcmregen.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/group.h"
#include "model/annotations/sketchdata.h"
#include "model/annotations/sketchent.h"
#include "model/annotations/sketchlayers.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/curves/curvevec.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/featutils.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/geometry/geomu_entity.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_face_queries.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidutil.h"
#include "model/surfaces/surf.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_eventsource.h"
#include "platform/ui/menubar.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr unsigned kStrDistance = 222;
constexpr unsigned kStrPickPrompt = 4879;
constexpr unsigned kStrOriginPrompt = 4874;
constexpr unsigned kStrViewTitle = 5009, kStrViewMessage = 5015;
constexpr unsigned kStrPlaneTitle = 4582, kStrPlaneMessage = 5014;

void Alert(unsigned title, unsigned message) {
    SYS_AlertDialog(1, SS_Text(message).c_str(), SS_Text(title).c_str());
}

// Any other picked type is handled as curves or points by SetSketchFromCurves.
bool IsSupportType(EntData* e) {
    const auto t = e->m_flags.type;
    return t == ENT_SOLID || t == ENT_ASURF || t == ENT_SURF;
}

// The sketch state of a new pick or selection, keeping the offset typed so far.
void ResetKeepingOffset() {
    // The distance is entered in the quick bar before the click, so it has to outlive the reset
    // that follows the click.
    const double offset = sketchData.planeOffset;
    sketchData.Reset();
    sketchData.planeOffset = offset;
}

// A curve or point joins the sketch on its curve layer.
void JoinSketch(EntData* e, EntData* sketch) {
    e->ChangeLayer(sketchData.curveLayer, e);
    // A point gives null here and gets only the layer and the link.
    if (CurveClass* c = CRV_AsCurve(e)) c->EdgeId(0);
    // The entity is the parent and the sketch the child of this link, which is why JoinHolesOnFace
    // looks for an owning sketch with LINK_GetCLink.
    LINK_AddPCLink(e, sketch, LINK_SKETCH, 0, 2);
}

void RepaintWholeWindow() {
    if (curDrawView) curDrawView->Change(1);
}

// The positioning entities of holes made on the sketch's face of the solid join the sketch.
void JoinHolesOnFace(EntData* solid, EntData* sketch) {
    // Without a history parent that is a solid there are no steps to search, and the sketch starts
    // without hole centres.
    auto* first = dynamic_cast<SolidClass*>(SOLIDU_GetFirstHistoryParent(solid));
    if (!first) return;
    kvoList steps;
    steps.Add(first);
    FEATU_BuildFeatureList(first, &steps);
    for (long i = 0; i < steps.Qty(); ++i) {
        auto* hole = static_cast<EntData*>(steps.Data(i));
        auto* s = dynamic_cast<SolidClass*>(hole);
        const auto sub = hole ? hole->m_flags.subtype : 0;
        // A null entry gets subtype 0 above and drops out here together with the steps that are
        // not holes.
        if (!s || (sub != 212 && sub != 213 && sub != 214)) continue;
        EntData* at = nullptr;
        if (!LINK_GetPLink(s->m_links, LINK_HOLE_CENTER, 1, &at) || !at) continue;
        // Compares with the face stored by SketchOnSupport, so faceId must be set before this
        // function is called.
        if (s->data.RefId1 != sketchData.faceId) continue;
        EntData* owner = nullptr;
        // A centre that already belongs to a sketch stays with it and is not linked a second time.
        if (LINK_GetCLink(at->m_links, LINK_SKETCH, 1, &owner) && owner) continue;
        LINK_AddPCLink(at, sketch, LINK_SKETCH, 0, 2);
        at->ChangeLayer(sketchData.curveLayer, at);
        at->DrawAllWindows(kDrawNormal);
    }
}

// A new sketch on the picked support; false when its face cannot be evaluated.
bool SketchOnSupport(EntData* e, long faceId, Pt3D pick) {
    // The support is recorded before the axes are computed: with a support set, GetStetchAxis
    // keeps the evaluated normal and does not turn it to a fixed world direction.
    sketchData.support = e;
    sketchData.faceId = static_cast<int32_t>(faceId);
    sketchData.savedSupportLayer = e->m_flags.layerId;
    sketchData.savedSupportInternal = e->m_flags.membership;
    Pt3D normal;
    // An ENT_SURF entity carries its own normal, so it needs neither a face id nor u and v. The
    // other types must be evaluated on a face, and 0 means that none was picked.
    if (e->m_flags.type == ENT_SURF) {
        auto* surf = dynamic_cast<SurfClass*>(e);
        if (!surf) return false;
        normal = surf->normal;
        sketchData.faceU = sketchData.faceV = 0;
    } else {
        if (faceId == 0) return false;
        Pt3D closest, at;
        double u = 0, v = 0;
        // The query gets a copy it may change. The normal is taken on the face it hands back,
        // while sketchData.faceId keeps the picked one.
        long face = faceId;
        if (!GEI_FindClosestPoint(e, pick, &closest, &u, &v, &face)) return false;
        if (!GEI_SolidPtNorm(e, face, u, v, &at, &normal)) return false;
        sketchData.faceU = u;
        sketchData.faceV = v;
    }
    // A normal without length defines no plane.
    if (normal.length() <= 0) return false;
    if (gSelect) gSelect->DeSelect(1);
    Pt3D x, y;
    GetStetchAxis(&normal, &x, &y);
    EnableSketchDisplay(normal, x, pick, nullptr);
    // The holes can be linked only now, since EnableSketchDisplay is what leaves the new sketch in
    // sketchData.
    if (sketchData.sketch && faceId != 0 && e->m_flags.type == ENT_SOLID)
        JoinHolesOnFace(e, sketchData.sketch);
    return true;
}

void FirstRunOffset() {
    // Later calls stop here, so a gDCMOffset changed since the first run is not overwritten.
    if (gInitValues) return;
    gDCMOffset = 0.25;
    gInitValues = 1;
    const short unit = UNIT_GetDefUnits();
    // Unit 4 starts with 10 of its own units and unit 5 with 1, both converted; every other unit
    // keeps 0.25.
    if (unit == 4) gDCMOffset = UNIT_ConvertFrom(10.0, 4);
    if (unit == 5) gDCMOffset = UNIT_ConvertFrom(1.0, 5);
}

void LoadOffsetBar() {
    char labels[QuickBarClass::kFields][255] = {};
    double values[QuickBarClass::kFields] = {0.0};
    unsigned char types[QuickBarClass::kFields] = {QB_LENGTH};
    std::snprintf(labels[0], 255, "%s", SS_Text(kStrDistance).c_str());
    QBAR_Load(1, labels, values, types);
    // From here on SketchOffsetQB receives the field; DCM_SketchUIO takes the handler away again
    // when the pick is over.
    QBAR_Activate(&SketchOffsetQB, 0);
}

} // namespace

void SketchOffsetQB(char values[][255], unsigned char const*, unsigned char, short) {
    double v = 0.0;
    // sscanf reads a leading number, so "2.5abc" gives 2.5 and "abc" gives 0. The texts "inf" and
    // "nan" do parse as numbers, and isfinite turns them into 0.
    if (!values || std::sscanf(values[0], "%lf", &v) != 1 || !std::isfinite(v)) v = 0.0;
    sketchData.planeOffset = v;
}

// The normal is both input and output, so callers go on with the value left in it. Without a
// support, (0, 1, 0) comes back as (0, -1, 0) with X axis (1, 0, 0).
short GetStetchAxis(Pt3D* normal, Pt3D* xAxis, Pt3D* yAxis) {
    if (!normal || !xAxis || !yAxis) return 0;
    Pt3D& n = *normal;
    bool fixed = false;
    if (!sketchData.support) {
        fixed = true;
        // The comparisons are exact: a component of 0.999999 does not count as a world axis and
        // takes the general route below.
        if (n.x == 1.0 || n.x == -1.0) {
            n = Pt3D(1, 0, 0);
            *xAxis = Pt3D(0, 1, 0);
        } else if (n.y == 1.0 || n.y == -1.0) {
            n = Pt3D(0, -1, 0);
            *xAxis = Pt3D(1, 0, 0);
        } else if (n.z == 1.0 || n.z == -1.0) {
            n = Pt3D(0, 0, 1);
            *xAxis = Pt3D(1, 0, 0);
        } else {
            fixed = false;
        }
    }
    // Y is computed again from the normal and X afterwards, so the three axes agree on both
    // routes.
    if (!fixed) GEOMU_AxisFromNormal(n, xAxis, yAxis);
    *yAxis = n ^ *xAxis;
    return 1;
}

short SetSketchFromCurves(short) {
    ResetKeepingOffset();
    kvoList list;
    ENTSel_MakeQList(nullptr, 0, &list);
    if (list.Qty() == 0) return 0;
    EntData* sketch = nullptr;
    // Curves that already belong to a sketch reopen it, and no new sketch is made.
    if (IsSketchEnt(list, &sketch) && sketch) {
        SetSketchDisplay(sketch);
        ActivateSketch(sketch, 0);
        return 1;
    }
    Pt3D normal, x, y, origin;
    if (GEOMU_NormFromList(&list, &normal)) {
        // A single entity needs no comparison; two or more must share a plane, or the user is told
        // and no sketch starts.
        if (list.Qty() != 1 && !CURVE_CheckForSamePlane(&list, 1)) {
            Alert(kStrPlaneTitle, kStrPlaneMessage);
            return 0;
        }
        Pt3D last;
        bool any = false;
        for (long i = 0; i < list.Qty(); ++i)
            if (CurveClass* c = CRV_AsCurve(static_cast<EntData*>(list.Data(i)))) {
                // The last curve's point wins, but any of them would do, since the curves lie in
                // one plane.
                last = c->CalcOnePoint(0.0);
                any = true;
            }
        // The plane's point nearest the world origin.
        const Pt3D n = normal.normal();
        // With n (0, 0, 1) and last (3, 4, 5) the dot product is 5 and the origin (0, 0, 5). The
        // opposite normal gives -5 and the same origin, so it does not matter that GetStetchAxis
        // may turn the normal afterwards.
        if (any) origin = n * (n.x * last.x + n.y * last.y + n.z * last.z);
        GetStetchAxis(&normal, &x, &y);
    } else {
        // Points alone have no plane of their own: they are sketched on the work plane.
        for (long i = 0; i < list.Qty(); ++i)
            if (static_cast<EntData*>(list.Data(i))->m_flags.type != ENT_POINT) return 0;
        // The work plane brings its own X axis, so GetStetchAxis is not needed on this route.
        if (!cp) return 0;
        normal = cp->CurNormal();
        x = cp->CurXAxis();
        origin = cp->CurLoc();
    }
    EnableSketchDisplay(normal, x, origin, nullptr);
    // The call's result is read from the shared state: sketch mode must be on and a sketch present
    // before anything is linked to it.
    if (!sketchData.active || !(sketch = sketchData.sketch)) return 0;
    for (long i = 0; i < list.Qty(); ++i) {
        auto* e = static_cast<EntData*>(list.Data(i));
        if (CRV_AsCurve(e) || e->m_flags.type == ENT_POINT) {
            JoinSketch(e, sketch);
        } else if (e->m_flags.type == ENT_GROUP) {
            // The group itself gets no link; its curves join one by one.
            kvoList members;
            GROUP_Expand(e, &members, 1, nullptr);
            for (long k = 0; k < members.Qty(); ++k)
                if (auto* m = static_cast<EntData*>(members.Data(k)); m && CRV_AsCurve(m))
                    JoinSketch(m, sketch);
        } else {
            // Everything else only moves to the curve layer and is not linked to the sketch.
            e->ChangeLayer(sketchData.curveLayer, e);
        }
    }
    RepaintWholeWindow();
    return 1;
}

void DCM_SketchUIO() {
    FirstRunOffset();
    if (sketchData.active) return;
    if (globals && globals->m_activeAuxView) {
        Alert(kStrViewTitle, kStrViewMessage);
        return;
    }
    // A selection made beforehand skips the pick altogether; if it yields no sketch, the
    // interactive pick follows.
    if (gSelect && gSelect->Count() > 0 && SetSketchFromCurves(1)) return;
    // Matches the 0.0 that LoadOffsetBar shows, so the field and the stored offset start out
    // equal.
    sketchData.planeOffset = 0.0;
    LoadOffsetBar();
    if (gSelect) gSelect->DeSelect(1);
    SelectStruct request = ENTSEL_Filter();
    request.countWanted = 0;
    request.allowExtend = 0;
    request.pickFlags = 4;
    // The face the user sees is the one sketched on: no choice among the faces behind it.
    request.frontMost = 1;
    ENTSEL_SetMask(request.typeMask, 1, 3);
    ENTSEL_SetMask(request.typeMask, ENT_SOLID, 1);
    ENTSEL_SetMask(request.typeMask, ENT_ASURF, 1);
    ENTSEL_SetMask(request.typeMask, ENT_SURF, 1);
    PROMPT_Message(1, 0, SS_Text(kStrPickPrompt).c_str());
    // Only a press in the drawing is a pick of empty space; a wait that ended without one, or a
    // choice among several objects that was cancelled, is not.
    evt_LastClickX = evt_LastClickY = -32768;
    short picked = gSelect ? gSelect->GetSelect(request, 0, true) : 0;
    // An empty result counts as a click in empty space only if a press replaced the -32768 marker
    // and no choice dialog was shown.
    if (picked && gSelect->count == 0 && (evt_LastClickX == -32768 || gSelect->pickDialogShown))
        picked = 0;
    // NewOption means the user has moved on to another tool, so the pick is dropped.
    if (picked && !NewOption) {
        ResetKeepingOffset();
        sketchData.keepVisibility = 0;
        // A null record here stands for the click in empty space and leads to the work plane.
        SelectInfoStruct* first = gSelect->count > 0 ? &gSelect->records[0] : nullptr;
        if (!first || !first->entity) {
            if (cp) {
                Pt3D normal = cp->CurNormal(), origin = cp->CurLoc();
                EnableSketchDisplay(normal, cp->CurXAxis(), origin, nullptr);
            }
        } else if (!IsSupportType(first->entity)) {
            SetSketchFromCurves(1);
        } else {
            // Without a picked sub-entity the face is 0, which SketchOnSupport accepts only for
            // ENT_SURF.
            const long face = first->pickCount > 0 && first->pickIds ? first->pickIds[0] : 0;
            SketchOnSupport(first->entity, face, first->pickPoints[0]);
        }
    }
    // Every path that loaded the bar comes through here, so the handler does not outlive the pick.
    QBAR_Activate(nullptr, 0);
}

short SketchMenuAction(unsigned menu, unsigned item) {
    if (menu != kPlanesMenu || item != kSketchOriginItem) return 1;
    // A copy is kept because the next prompt replaces the text; it is put back at the end, whether
    // or not a point was clicked.
    const std::string kept = promptState.text;
    PROMPT_Message(4, 0, SS_Text(kStrOriginPrompt).c_str());
    EVT_DAClass acc(1, 1);
    acc.GetPlanarPoints(1);
    auto* sketch = dynamic_cast<SolidClass*>(sketchData.sketch);
    // The first definition point is the sketch's origin, so a sketch without one cannot be moved.
    if (!NewOption && acc.count >= 1 && sketch && sketch->m_pts && sketch->NumDefPts > 0) {
        const Pt3D p = acc.GetPts(0);
        // The sketch hangs on its plane surface, which hangs on the support when there is one.
        EntData* plane = nullptr;
        LINK_GetPLink(sketch->m_links, LINK_SKETCH, 1, &plane);
        EntData* parent = plane;
        if (plane && plane->m_flags.type == ENT_SURF) {
            EntData* support = nullptr;
            if (LINK_GetPLink(plane->m_links, LINK_SKETCH, 1, &support) && support)
                parent = support;
        }
        // The parent may be null when no link was found; the cast then gives null and the other
        // branch runs.
        if (auto* solid = dynamic_cast<SolidClass*>(parent);
            solid && parent->m_flags.type == ENT_SOLID) {
            Pt3D closest;
            double u = 0, v = 0;
            long face = sketch->data.L1;
            // The origin must stay on the sketch's own face: if the nearest point lies on a face
            // other than data.L1, the origin is left where it was.
            if (SOLIDU_FindClosestPoint(solid, p, &closest, &u, &v, &face) &&
                face == sketch->data.L1) {
                sketch->data.D2 = u;
                sketch->data.D3 = v;
                sketch->m_pts[0] = p;
                if (cp) {
                    // The work plane keeps its axes and normal and only takes the new origin.
                    cp->cp_defconpln(cp->Data().xAxis, cp->Data().yAxis, cp->Data().normal, p);
                    cp->set_viewcp();
                }
            }
        } else {
            // The frame is read from the plane surface: it moves with the origin.
            const Pt3D by = p - sketch->m_pts[0];
            // The whole plane surface shifts by the same step: from origin (1, 1, 0) to a click at
            // (4, 3, 0), each of its points moves by (3, 2, 0).
            if (plane && plane->m_pts && plane->m_flags.type == ENT_SURF) {
                for (long i = 0; i < plane->NumDefPts; ++i)
                    plane->m_pts[i] = plane->m_pts[i] + by;
                plane->CalcExtents(17);
            }
            sketch->m_pts[0] = p;
        }
        // The axes are refreshed from the moved points before the sketch is regenerated.
        DCM_UpdateAxisFromSketch(sketch);
        DCM_SketchRegen(sketch, 1);
        LINKUIO_RegenList();
    }
    PROMPT_Message(5, 0, kept.c_str());
    return 1;
}

void DCM_uio(short option) {
    // The constraint tools; outside sketch mode the sketch tool runs instead.
    if (option >= 2) {
        if (DCM_ToolLoop(option)) return;
        option = 0;
    }
    if (option == 1) {
        DCM_AnimateUIO();
        return;
    }
    if (option != 0) return;
    // One call either starts a sketch or waits in a running one; after a start, the waiting is
    // left to the next call.
    if (!sketchData.active) {
        DCM_SketchUIO();
        return;
    }
    // In sketch mode the item only waits, so that the exit corner and the menus are heard.
    while (!NewOption && sketchData.active) {
        // The results of the click are not used; the call is made for the event handling that goes
        // on while it waits.
        short x = 0, y = 0, button = 0, window = -1;
        char key = '~';
        EVT_GetMouse(&x, &y, &key, &button, 1, &window);
        SysEventSource* source = SYS_EventSource();
        // An event source that has run out can no longer raise NewOption, so the loop would not
        // end without this check.
        if (source && source->Exhausted()) break;
    }
}
