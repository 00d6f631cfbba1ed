// Iso curves and failing edges as curve entities through the edge converter.

#include "modeling/acis/gei_derived_curves.h"

#include "modeling/acis/gei_binding.h"
#include "modeling/acis/gei_curve_util.h"
#include "modeling/acis/gei_edges_to_curves.h"
#include "modeling/acis/gei_measure.h"
#include "modeling/acis/kernel/api_isolines.h"
#include "modeling/acis/kernel/api_query.h"
#include "modeling/acis/kernel/entity_list.h"
#include "modeling/acis/kernel/spa_transf.h"
#include "modeling/acis/kernel/topology.h"
#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entutil.h"

namespace {

constexpr short kConvertCurve = 3;
constexpr short kConvertBadEdge = 6;

} // namespace

short GEI_CalcIsoCurves(EntData* entity, long nu, long nv, kvoList* out) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!object) return 0;
    // Tested after the object, so 0 still means an entity without an object, whatever the counts
    // are.
    if ((nu <= 0 && nv <= 0) || !out) return 1;
    SPAtransf xf;
    GEI_GetXForm(object, &xf);
    ENTITY_LIST faces;
    api_get_faces(object, faces);
    for (int i = 0; i < faces.count(); ++i) {
        ENTITY_LIST lines;
        // A negative count becomes 0, so one direction can be asked for alone: 5 and -1 give 5 by
        // 0. A face that fails is skipped and the others still count.
        if (!api_face_nu_nv_isolines(static_cast<int>(nu > 0 ? nu : 0),
                                     static_cast<int>(nv > 0 ? nv : 0),
                                     static_cast<FACE*>(faces[i]), xf, lines)
                 .ok())
            continue;
        for (int k = 0; k < lines.count(); ++k) {
            EntData* curve = nullptr;
            // The lines were already made with xf, so no transform is passed; a second one would
            // move them twice.
            if (GEI_ConvertEdge(static_cast<EDGE*>(lines[k]), nullptr, kConvertCurve,
                                entity->m_flags.resolution, &curve) &&
                curve) {
                ENTU_CopyLayerFonts(entity, curve);
                out->Add(curve);
            }
            // The line edges are temporary and the list does not own them, so each is deleted
            // whether or not it was converted.
            GEI_DeleteObject(lines[k]);
        }
    }
    return 1;
}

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
        // The edge belongs to the body and is not deleted, unlike the iso lines above. If both
        // coedges of an edge fail, it is added twice.
        EDGE* edge = static_cast<COEDGE*>(coedges[i])->edge();
        EntData* curve = nullptr;
        if (out && edge && GEI_ConvertEdge(edge, &xf, kConvertBadEdge, 2, &curve) && curve)
            out->Add(curve);
    }
    return 1;
}
