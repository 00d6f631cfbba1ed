// Iso curves and failing edges as curve entities through the edge converter.

#include "model/modeler/gei_derived_curves.h"

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_isolines.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/entities/entdata.h"
#include "model/entities/entutil.h"
#include "model/entities/isolines.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"

#include <cmath>

namespace {

constexpr short kConvertCurve = 3;
constexpr short kConvertBadEdge = 6;
constexpr short kCancelled = 333; // the application error code of a user's interrupt
// The curve display resolution when the display preferences give none.
constexpr unsigned char kCurveResolution = 2;

// The elliptical edge as a curve entity; a refused edge is reported when asked.
short AddEllipticalEdge(EntData** out, const double centre[3], const double normal[3],
                        const double major[3], double ratio, double start, double end,
                        bool report) {
    *out = nullptr;
    EDGE* edge = nullptr;
    // The length of the major vector sets the size and the ratio gives the minor axis: a major of
    // (10, 0, 0) with ratio 0.5 has a minor half-axis of 5. A ratio of 1 is a circle. The angles
    // are in radians.
    const outcome r =
        api_mk_ed_ellipse(SPAposition(centre[0], centre[1], centre[2]),
                          SPAunit_vector(normal[0], normal[1], normal[2]),
                          SPAvector(major[0], major[1], major[2]), ratio, start, end, edge);
    if (!r.ok() || !edge) {
        // A missing edge under a good outcome returns 0 without a report, as there is no error to
        // name.
        if (report && !r.ok()) ReportError(r, nullptr, nullptr);
        return 0;
    }
    const short made = GEI_ConvertEdge(edge, nullptr, kConvertCurve, kCurveResolution, out);
    // The modeler edge is only a means to the curve entity, so it is deleted whether or not the
    // conversion worked.
    GEI_DeleteObject(edge);
    return made && *out ? 1 : 0;
}

// A circle's or arc's major axis: the first in-plane axis at the radius.
short AddCircular(EntData** out, double centre[3], double normal[3], double radius, double start,
                  double end) {
    if (!out) return 0;
    *out = nullptr;
    // Written as a negated comparison so that a radius that is not a number is refused along with
    // zero and negative ones.
    if (!(radius > 0) || !centre || !normal) return 0;
    double major[3];
    // The axis comes back with unit length, so scaling it by the radius gives a major axis of
    // exactly that size. A normal of (0, 0, 2) with radius 5 gives (1, 0, 0) and then (5, 0, 0).
    GEI_AxisFromNormal(normal, major);
    for (double& c : major)
        c *= radius;
    return AddEllipticalEdge(out, centre, normal, major, 1.0, start, end, true);
}

} // namespace

short GEI_CalcIsoCurves(EntData* entity, long nu, long nv, kvoList* out) {
    ENTITY* object = GEI_GetEntity(entity);
    // The object is tested before the counts, so an entity without one gives 0 even when no lines
    // are asked for.
    if (!object) return 0;
    if ((nu <= 0 && nv <= 0) || !out) return 1;
    // However many a record asks for, a face shows no more than the display can tell apart.
    nu = ENT_IsoLineCount(nu);
    nv = ENT_IsoLineCount(nv);
    // The transform goes into the iso-line call, which returns edges already in model space. That
    // is why the conversion below gets a null transform; passing this one again would apply it
    // twice.
    SPAtransf xf;
    GEI_GetXForm(object, &xf);
    ENTITY_LIST faces;
    api_get_faces(object, faces);
    for (int i = 0; i < faces.count(); ++i) {
        ENTITY_LIST lines;
        // A negative count becomes 0 while the other direction is still drawn: 5 by -1 asks for 5
        // and 0. A face the modeler refuses is skipped and the others go on.
        if (!api_face_nu_nv_isolines(static_cast<int>(nu > 0 ? nu : 0),
                                     static_cast<int>(nv > 0 ? nv : 0),
                                     static_cast<FACE*>(faces[i]), xf, lines)
                 .ok())
            continue;
        for (int k = 0; k < lines.count(); ++k) {
            EntData* curve = nullptr;
            if (GEI_ConvertEdge(static_cast<EDGE*>(lines[k]), nullptr, kConvertCurve,
                                entity->m_flags.resolution, &curve) &&
                curve) {
                ENTU_CopyLayerFonts(entity, curve);
                out->Add(curve);
            }
            // The iso edges belong to no body, so each is deleted here once its curve is made or
            // refused.
            GEI_DeleteObject(lines[k]);
        }
    }
    return 1;
}

// The check runs on coedges, not on faces. An edge whose two coedges both fail is therefore
// appended twice.
short GEI_CheckBadFaces(EntData* entity, kvoList* out) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!object) return 0;
    SPAtransf xf;
    GEI_GetXForm(object, &xf);
    ENTITY_LIST coedges;
    api_get_coedges(object, coedges);
    for (int i = 0; i < coedges.count(); ++i) {
        short warnings = 0;
        if (GEI_CheckEntityFile(coedges[i], warnings, nullptr)) continue;
        EDGE* edge = static_cast<COEDGE*>(coedges[i])->edge();
        EntData* curve = nullptr;
        // These edges are the body's own and lie in its space, so the owner transform is passed,
        // unlike for the iso lines, and the edge must not be deleted afterwards.
        if (out && edge && GEI_ConvertEdge(edge, &xf, kConvertBadEdge, 2, &curve) && curve)
            out->Add(curve);
    }
    return 1;
}

void GEI_AxisFromNormal(const double n[3], double axis[3]) {
    constexpr double kNearZ = 1.0 / 64.0;
    if (std::fabs(n[0]) < kNearZ && std::fabs(n[1]) < kNearZ) {
        axis[0] = n[2];
        axis[1] = 0;
        axis[2] = -n[0];
    } else {
        axis[0] = -n[1];
        axis[1] = n[0];
        axis[2] = 0;
    }
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // A zero normal leaves a zero axis here rather than dividing by zero.
    if (length > 0)
        for (int i = 0; i < 3; ++i)
            axis[i] /= length;
}

short GEI_AddCircle(EntData** out, double centre[3], double normal[3], double radius) {
    // A circle is the arc over a full turn, so both share the same checks and reporting.
    return AddCircular(out, centre, normal, radius, 0.0, 2.0 * M_PI);
}

short GEI_AddArc(EntData** out, double centre[3], double normal[3], double radius, double start,
                 double end) {
    return AddCircular(out, centre, normal, radius, start, end);
}

short GEI_AddEllipse(EntData** out, double centre[3], double normal[3], double major[3],
                     double ratio, double start, double end) {
    if (!out) return 0;
    *out = nullptr;
    // The caller's major axis is used at its own length, and the ratio test refuses values that
    // are not numbers as well.
    if (!(ratio > 0) || !centre || !normal || !major) return 0;
    return AddEllipticalEdge(out, centre, normal, major, ratio, start, end, false);
}

short GEI_GetFacesFromSurf(EntData* entity, kvoList* out) {
    BODY* copy = nullptr;
    if (!entity || !out || !GEI_CopyBody(entity, &copy) || !copy) return 0;
    ENTITY_LIST faces;
    api_get_faces(copy, faces);
    short result = 1;
    for (int i = 0; i < faces.count(); ++i) {
        FACE* face = static_cast<FACE*>(faces[i]);
        BODY* sheet = nullptr;
        if (api_sheet_from_ff(1, &face, sheet).ok() && sheet) {
            // A sheet cut from a single-sided face still has an inside and an outside. It is made
            // double-sided before the ids are set and it is handed out.
            if (face_sides(face) != DOUBLE_SIDED) api_body_to_2d(sheet);
            GEI_SetEdgeFaceID(sheet, 0);
            out->Add(sheet);
        }
        // Tested after the sheet is added, so the finished one is kept. The loop is left with
        // break, not a return, so that the body copy is still deleted below.
        if (globals && globals->m_errorCode == kCancelled) {
            result = 0;
            break;
        }
    }
    // The sheets hold copies of the faces; the body copy itself is no one's.
    GEI_DeleteObject(copy);
    return result;
}
