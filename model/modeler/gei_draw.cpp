// Wireframes of modeler entities through the display primitives. Edge curves are evaluated in
// body space and mapped by the owner transform; iso lines and silhouettes come back in model
// space already.

#include "model/modeler/gei_draw.h"

#include <algorithm>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_isolines.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/entities/isolines.h"
#include "model/entities/pen.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_values.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"

namespace {

constexpr short kStraightPoints = 2;
constexpr short kEllipsePoints = 32;
constexpr short kSplinePoints = 42;

// An ENTITY_LIST holds pointers and does not own what they point to, so edges made just for
// drawing must be deleted one by one.
void DropAll(ENTITY_LIST& list) {
    for (int i = 0; i < list.count(); ++i)
        api_del_entity(list[i]);
}

// The display method and iso-line counts of a surface or solid.
void DisplaySettings(EntData* e, unsigned method[1], short* isoU, short* isoV) {
    *method = 0;
    *isoU = *isoV = 0;
    // The outputs are already zero at this point, so a null entity or one of another type asks for
    // edges alone. A solid sets the method and leaves both iso counts at 0.
    if (!e) return;
    if (e->m_flags.type == ENT_ASURF) {
        if (auto* s = dynamic_cast<ASurfClass*>(e)) {
            *method = s->DisplayMethod();
            *isoU = ENT_IsoLineCount(s->m_isoU);
            *isoV = ENT_IsoLineCount(s->m_isoV);
        }
    } else if (e->m_flags.type == ENT_SOLID) {
        if (auto* s = dynamic_cast<SolidClass*>(e)) *method = s->DisplayMethod();
    }
}

} // namespace

short ACIS_GetResolution(short curveType, EntData* entity) {
    // Curves of other kinds are sampled like B-splines: they would vanish otherwise.
    short n = curveType == straight_type  ? kStraightPoints
              : curveType == ellipse_type ? kEllipsePoints
                                          : kSplinePoints;
    // Straight edges leave before the switch, as more points would add nothing to them. For an
    // ellipse, resolution 1 gives 16 points, 3 gives 64, and 4 or 5 gives 96. Resolution 0 gives 4
    // points whatever the curve.
    if (!entity || n == kStraightPoints) return n;
    switch (entity->m_flags.resolution) {
    case 0:
        return 4;
    case 1:
        return static_cast<short>(n / 2);
    case 3:
        return static_cast<short>(n * 2);
    case 4:
    case 5:
        return static_cast<short>(n * 3);
    default:
        return n;
    }
}

short AddEdge(EDGE* edge, SPAtransf* transform, EntData* entity) {
    // The point buffer is shared through the globals and each call overwrites it from the start.
    // It must hold at least the two ends of a line.
    if (!edge || !globals || !globals->m_ptBuf || globals->m_ptBufSize < 2) return 0;
    const curve* c = edge->geometry();
    if (!c) return 0;
    Pt3D* buffer = globals->m_ptBuf;
    long n = 0;
    // The bracket turns a modeler error during evaluation into the outcome named result, which is
    // read after it closes. The point count is declared outside because it is needed there too.
    API_BEGIN
    double s = edge->start_param(), e = edge->end_param();
    // A reversed edge runs against its curve, so its range is negated and swapped to get curve
    // parameters: an edge from 2 to 5 is sampled from -5 to -2. The points then follow the curve's
    // direction, not the edge's.
    if (edge->sense() == REVERSED) {
        const double t = s;
        s = -e;
        e = -t;
    }
    n = std::min<long>(ACIS_GetResolution(static_cast<short>(c->type()), entity),
                       globals->m_ptBufSize);
    const SPAtransf identity;
    const SPAtransf& xf = transform ? *transform : identity;
    for (long j = 0; j < n; ++j) {
        // Both ends of the range are sampled, so neighbouring edges meet in the drawing. Three
        // points over 0 to 10 fall at 0, 5 and 10.
        const double u = n > 1 ? s + (e - s) * static_cast<double>(j) / (n - 1) : s;
        buffer[j] = PosPt(c->eval_position(u) * xf);
    }
    API_END
    if (!result.ok()) return 0;
    // With an entity the polyline joins its display list; without one it is drawn at once.
    if (entity) {
        if (n > 0) DSP_AddMultiList(entity, buffer, n);
    } else {
        DSP_DrawLine(n, buffer, nullptr, 2);
    }
    return 1;
}

void GEI_DrawEntity(ENTITY* entity, SPAtransf*, EntData* drawingEntity, short) {
    if (!entity) return;
    SPAtransf xf;
    GEI_GetXForm(entity, &xf);
    ENTITY_LIST edges;
    api_get_edges(entity, edges);
    for (int i = 0; i < edges.count(); ++i)
        AddEdge(static_cast<EDGE*>(edges[i]), &xf, drawingEntity);
    // A body without edges, such as a lone point, would show nothing, so its vertices are drawn
    // instead. They are drawn directly, even when there is a drawing entity.
    if (edges.count() == 0) {
        ENTITY_LIST vertices;
        api_get_vertices(entity, vertices);
        for (int i = 0; i < vertices.count(); ++i)
            DSP_DrawPnt(PosPt(static_cast<VERTEX*>(vertices[i])->position() * xf));
    }
    // Without a drawing entity there are no display settings to follow, so the edges or vertices
    // are the whole picture.
    if (!drawingEntity) return;
    unsigned method = 0;
    short isoU = 0, isoV = 0;
    DisplaySettings(drawingEntity, &method, &isoU, &isoV);
    if (method == 0 && isoU == 0 && isoV == 0) return;
    ENTITY_LIST faces;
    api_get_faces(entity, faces);
    for (int i = 0; i < faces.count(); ++i) {
        auto* face = static_cast<FACE*>(faces[i]);
        if (isoU || isoV) {
            ENTITY_LIST lines;
            // Iso lines come back in model space, so they are sampled with a null transform; the
            // owner transform used for the body's edges would move them twice.
            if (api_face_nu_nv_isolines(isoU, isoV, face, xf, lines).ok())
                for (int k = 0; k < lines.count(); ++k)
                    AddEdge(static_cast<EDGE*>(lines[k]), nullptr, drawingEntity);
            DropAll(lines);
        }
        // Silhouettes depend on where the eye is, so they need a current view.
        if (method == 0 || !curview) continue;
        const int type = face_surface_type(face);
        // Method 1 limits silhouettes to cones, spheres and tori; any other nonzero method asks
        // for them on every face type.
        if (method == 1 && type != CONE_TYPE && type != SPHERE_TYPE && type != TORUS_TYPE) continue;
        ENTITY_LIST outline;
        // The outline is computed from the view's eye and reference points at this moment, so it
        // fits only that view and has to be made again when the view changes.
        if (api_silhouette_edges(face, xf, PtPos(curview->eyePt), PtPos(curview->refPt), 0, outline)
                .ok())
            for (int k = 0; k < outline.count(); ++k)
                AddEdge(static_cast<EDGE*>(outline[k]), nullptr, drawingEntity);
        DropAll(outline);
    }
}

// The drawing entity is not passed on. The edges therefore go straight to the window instead of
// its display list, and no iso lines or silhouettes are drawn.
void DisplayEntity(ENTITY* entity, EntData* drawingEntity) {
    (void)drawingEntity;
    if (!entity) return;
    if (globals) SYS_SelectCurrentWindow(globals->m_curWindow, 1);
    // GEI_DrawEntity finds the owner transform itself; a body is drawn as it lies.
    GEI_DrawEntity(entity, nullptr, nullptr, 0);
}

void GEI_DisplayEntity(EntData* entity) {
    if (ENTITY* object = GEI_GetEntity(entity)) DisplayEntity(object, entity);
}

short GEI_DrawEntityId(long id, EntData* entity, short highlight) {
    ENTITY* object = GEI_GetEntity(entity);
    BODY* body = is_BODY(object) ? static_cast<BODY*>(object) : nullptr;
    if (!body) return 0;
    // Faces are tried first, so an id carried by both a face and an edge draws the face.
    ENTITY* part = ACISIdToFace(body, id, 0);
    if (!part) part = ACISIdToEdge(body, id, 0);
    if (!part) return 0;
    DspOutput* out = DSP_Output();
    // The colour is set before drawing and put to index 0 after it, so that the highlight does not
    // carry over to what is drawn next. Without colour preferences the highlight is black.
    if (highlight && out)
        out->Colour(prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8{0, 0, 0});
    DisplayEntity(part, entity);
    if (highlight && out) out->ColourIndex(0);
    return 1;
}
