// Stitching sheets into solids and solids from faces, with healing as the second route.

#include "model/modeler/gei_stitch.h"

#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/facet.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_stitch.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "foundation/strings/stringids.h"
#include "model/annotations/group.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_facet_bodies.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_strings.h"
#include "model/solids/solid.h"
#include "model/surfaces/surfutil.h"
#include "platform/dialogs/msgbox.h"

namespace {

// Link kind that GEI_SolidFromFaces(solid) walks to find the entities the solid is built from.
constexpr short kLinkSolidFaces = 63;
constexpr unsigned kBadHealMessage = kStr5001_HealedBodyIsNot;
constexpr unsigned kBadHealTitle = kStr1325_Stitch;
// Counts sources, not faces: one source may yield many sheets, and GEI_ACIS_Stitch limits those
// separately through kGEIStitchMaxBodies.
constexpr int kMaxSheetSources = 24;

bool Interrupted() {
    return globals && globals->m_modelerInterrupt == 333;
}

// The triangles of every mesh among the sources, in one body appended to the sheets. False
// when the user stopped it.
bool AddMeshes(kvoList* sources, ENTITY_LIST* sheets) {
    BODY* triangles = nullptr;
    for (long i = 0; i < sources->Qty(); ++i) {
        auto* e = static_cast<EntData*>(sources->Data(i));
        if (!e || e->m_flags.type != ENT_MESH) continue;
        FacetStruct* facets = nullptr;
        DPt3D *vertices = nullptr, *normals = nullptr;
        long nv = 0, nf = 0, nn = 0;
        SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &vertices, &normals, 0);
        // Copies one vertex in single precision; an index outside 0..nv-1 returns false, so the
        // facet using it is dropped rather than read out of bounds.
        auto corner = [&](int32_t k, float out[3]) {
            if (k < 0 || k >= nv) return false;
            out[0] = vertices[k].x;
            out[1] = vertices[k].y;
            out[2] = vertices[k].z;
            return true;
        };
        for (long k = 0; k < nf && facets && vertices; ++k) {
            const FacetStruct& f = facets[k];
            float a[3], b[3], c[3], d[3];
            if (!corner(f.vertex[0], a) || !corner(f.vertex[1], b) || !corner(f.vertex[2], c))
                continue;
            GEI_AddTriangle(&triangles, a, b, c);
            // A fourth index of -1 marks a triangle. A quad 0,1,2,3 becomes 0-1-2 and 2-3-0, both
            // running the same way round, so the two halves face the same side.
            if (f.vertex[3] != -1 && corner(f.vertex[3], d)) GEI_AddTriangle(&triangles, c, d, a);
        }
        // The stop flag is read once per mesh. The shared body is not in the sheet list yet, so it
        // has to be deleted here.
        if (Interrupted()) {
            if (triangles) api_del_entity(triangles);
            return false;
        }
    }
    if (triangles) sheets->add(triangles);
    return true;
}

FACE* FirstFace(ENTITY* body) {
    ENTITY_LIST faces;
    if (!body || !api_get_faces(body, faces).ok() || faces.count() == 0) return nullptr;
    return static_cast<FACE*>(faces[0]);
}

// Clears the list as well, so that no pointer to a deleted entity stays behind.
void DeleteAll(ENTITY_LIST& list) {
    for (int i = 0; i < list.count(); ++i)
        api_del_entity(list[i]);
    list.clear();
}

} // namespace

// Joins the bodies into the first one and gives it to the solid if it encloses a volume. Returns 1
// on success, 0 on failure and -1 when the user stopped it. Bodies used up leave the list, as does
// the base on success; after a failure the base, with whatever was joined to it, is still listed,
// so the caller's clean-up deletes exactly what remains.
int GEI_ACIS_Stitch(ENTITY_LIST* bodies, SolidClass* solid) {
    const int n = bodies ? bodies->count() : 0;
    if (n == 0 || n > kGEIStitchMaxBodies || !solid) return 0;
    std::vector<char> marks(static_cast<size_t>(n), 0);
    // A snapshot with fixed indexes: marks[k] and list[k] stay paired while stitch removes entries
    // from the caller's list.
    std::vector<BODY*> list;
    for (int i = 0; i < n; ++i)
        list.push_back(static_cast<BODY*>((*bodies)[i]));
    BODY* base = list[0];
    marks[0] = 1;
    outcome last;
    bool tried = false;
    // A body stitched in is used up: it leaves the caller's list.
    auto stitch = [&](int k) {
        tried = true;
        last = api_stitch(base, list[static_cast<size_t>(k)], 1);
        if (last.ok()) {
            marks[static_cast<size_t>(k)] = 1;
            bodies->remove(list[static_cast<size_t>(k)]);
        }
        return last.ok();
    };
    // First pass: a body that does not meet the base yet lets the others in first.
    for (int i = 1; i < n; ++i) {
        if (marks[static_cast<size_t>(i)]) continue;
        if (stitch(i)) continue;
        if (Interrupted()) return -1;
        // With bodies 0 to 3, if 1 does not join base 0, then 2 is tried, and 3 only if 2 fails
        // too. One success ends this search; body 1 itself waits for the second pass.
        for (int k = 0; k < n; ++k) {
            if (marks[static_cast<size_t>(k)] || k == i) continue;
            const bool joined = stitch(k);
            if (Interrupted()) return -1;
            if (joined) break;
        }
    }
    // Second pass: what is left, once more.
    for (int i = 1; i < n; ++i) {
        if (marks[static_cast<size_t>(i)]) continue;
        stitch(i);
        if (Interrupted()) return -1;
    }
    // Reads the stop flag again, so that a step failing because of a cancel gives -1 and the
    // caller does not go on to healing.
    auto failed = [] { return Interrupted() ? -1 : 0; };
    // A single body makes no stitch attempt, so there is no outcome to judge and it goes straight
    // to the enclosure test.
    if (tried && !last.ok()) return failed();
    ENTITY_LIST faces;
    if (!api_get_faces(base, faces).ok() || faces.count() == 0) return failed();
    // The first face usually settles it; the others are tried in turn only until one succeeds.
    bool closed = api_enclose_void(static_cast<FACE*>(faces[0]), 0, 0).ok();
    for (int k = 0; !closed && k < faces.count(); ++k)
        closed = api_enclose_void(static_cast<FACE*>(faces[k]), 0, 0).ok();
    if (!closed) return failed();
    double volume = 0.0;
    ACISCalcVolume(base, &volume);
    // Volume starts at 0, so a calculation that leaves it untouched fails here. The negated
    // comparison also refuses a NaN.
    if (!(std::fabs(volume) > 1e-7)) return failed();
    // Past the magnitude test only negative volumes are below this limit: -8 means an inside-out
    // body and is reversed, 8 is left alone.
    if (volume < 1e-14) api_reverse_body(base);
    // The base must leave the list before the solid takes it, or the caller's DeleteAll would
    // delete the solid's new body.
    bodies->remove(base);
    GEI_AssignBody(solid, base, 0);
    return 1;
}

// Makes a separate sheet body for each face of each source, so the sources keep their own bodies.
// Mesh triangles always come first, whatever reverseOrder says. Sheets added before a failure stay
// in the list, and the caller must delete them.
short FillSheetList(kvoList* sources, ENTITY_LIST* sheets, short reverseOrder, short singleSided) {
    const long n = sources ? sources->Qty() : 0;
    if (n == 0 || !sheets) return 0;
    if (!AddMeshes(sources, sheets)) return 0;
    short result = 1;
    for (long j = 0; j < n; ++j) {
        // Reversed with n = 3, j = 0, 1, 2 reads sources 2, 1, 0.
        auto* e = static_cast<EntData*>(sources->Data(reverseOrder ? n - 1 - j : j));
        if (!e || e->m_flags.type == ENT_MESH) continue;
        ENTITY* body = GEI_GetEntity(e);
        ENTITY_LIST faces;
        if (!body || !api_get_faces(body, faces).ok()) continue;
        for (int k = 0; k < faces.count(); ++k) {
            FACE* face = static_cast<FACE*>(faces[k]);
            BODY* sheet = nullptr;
            if (!api_sheet_from_ff(1, &face, sheet).ok()) {
                result = 0;
                continue;
            }
            if (singleSided) {
                // The sheet's copy, not the source's face: the source stays as it is.
                FACE* made = FirstFace(sheet);
                if (made && face_sides(made) == DOUBLE_SIDED)
                    api_set_face_sides(made, SINGLE_SIDED);
            } else {
                api_body_to_2d(sheet);
            }
            sheets->add(sheet);
            result = 1;
        }
        if (result == 0) break;
    }
    return result;
}

// Tries direct stitching when allowed, then healing, and assigns the body to the solid only on
// success. S3 records the outcome: 1 for a stitched or fully healed body, 2 for a heal result of
// -1 with D4 above 0, otherwise 0 once healing has run.
short GEI_SolidFromFaces(kvoList* sources, SolidClass* solid, short makeTolerant,
                         short reverseOrder, short showOpenEdges, short stitchFirst, short simplify,
                         double stitchTolerance, double healTolerance, short last) {
    (void)showOpenEdges;
    (void)last;
    const long n = sources ? sources->Qty() : 0;
    if (!solid || n == 0) return 0;
    StitchOptions options;
    options.simplify = simplify;
    options.stitchTolerance = stitchTolerance;
    options.healTolerance = healTolerance;
    options.makeTolerant = makeTolerant;
    options.split = 0;
    options.check = 1;
    const short singleSided = solid->data.D4 == 0 ? 1 : 0;
    // Direct stitching takes neither of these options, so they send the work to healing. The order
    // of the two lines matters: a single source turns stitching back on even then.
    if (simplify || makeTolerant) stitchFirst = 0;
    if (n == 1) stitchFirst = 1;
    ENTITY_LIST healing;
    auto* only = static_cast<EntData*>(sources->Data(0));
    // A lone solid is healed as a copy of its whole body, not broken into sheets, and without the
    // check option.
    if (n == 1 && only && only->m_flags.type == ENT_SOLID) {
        options.check = 0;
        BODY* copy = nullptr;
        if (!GEI_GetEntity(only) || !GEI_CopyBody(only, &copy) || !copy) return 0;
        healing.add(copy);
    } else {
        if (stitchFirst && n <= kMaxSheetSources) {
            ENTITY_LIST sheets;
            // The result is not needed: an empty list makes the stitch return 0, which leads on to
            // healing.
            FillSheetList(sources, &sheets, 0, singleSided);
            const int stitched = GEI_ACIS_Stitch(&sheets, solid);
            DeleteAll(sheets);
            if (stitched == 1) {
                solid->data.S3 = 1;
                return 1;
            }
            if (stitched == -1) return 0;
        }
        if (!FillSheetList(sources, &healing, reverseOrder, singleSided)) {
            DeleteAll(healing);
            return 0;
        }
    }
    // Healing works on its own copy of the list, so `healing` still names the input bodies for the
    // deletion that follows.
    ENTITY_LIST inputs = healing, healed;
    const short r = GEI_HealBody(&inputs, &healed, options);
    DeleteAll(healing);
    solid->data.S3 = 0;
    if (r == 1) {
        solid->data.S3 = 1;
    } else if (r == -1) {
        if (solid->data.D4 > 0) solid->data.S3 = 2;
    } else if (r == -2) {
        DeleteAll(healed);
        SYS_AlertDialog(3, GEI_String(kBadHealMessage).c_str(), GEI_String(kBadHealTitle).c_str());
        return 0;
    } else {
        DeleteAll(healed);
        return 0;
    }
    auto* body = static_cast<BODY*>(healed[0]);
    // With D4 set, the sheets went into healing through api_body_to_2d instead of being made
    // single-sided, so the sides are settled here on the result.
    if (solid->data.D4 != 0) {
        ENTITY_LIST faces;
        api_get_faces(body, faces);
        for (int i = 0; i < faces.count(); ++i) {
            auto* f = static_cast<FACE*>(faces[i]);
            if (face_sides(f) == DOUBLE_SIDED) api_set_face_sides(f, SINGLE_SIDED);
        }
    }
    GEI_AssignBody(solid, body, 0);
    return 1;
}

// Gathers the linked sources and makes up to two attempts: first in source order with stitching
// allowed, then, unless S2 is set, in reverse order by healing. The reversal can matter because
// sheets are joined one after another.
short GEI_SolidFromFaces(SolidClass* solid) {
    if (!solid) return 0;
    kvoList sources;
    EntData* parent = nullptr;
    for (long k = 1; LINK_GetPLink(solid->m_links, kLinkSolidFaces, k, &parent); ++k) {
        if (!parent) continue;
        if (parent->m_flags.type == ENT_GROUP) {
            // A group's members, those it owns and those linked to it as its parents.
            kvoList members;
            GROUP_Expand(parent, &members, 0, nullptr);
            for (long m = 0; m < members.Qty(); ++m) {
                auto* member = static_cast<EntData*>(members.Data(m));
                if (member && member->m_flags.type == ENT_ASURF) sources.Add(member);
            }
            continue;
        }
        sources.Add(parent);
    }
    const double stitch = solid->data.D1;
    // Without D2 the healing tolerance follows the stitching one: D1 = 0.01 gives 0.03.
    const double heal = solid->data.D2 != 0 ? solid->data.D3 : 3.0 * solid->data.D1;
    if (GEI_SolidFromFaces(&sources, solid, solid->data.S4, 0, 0, 1, solid->data.S1, stitch, heal,
                           1) == 1)
        return 1;
    if (solid->data.S2 != 0) return 0;
    return GEI_SolidFromFaces(&sources, solid, solid->data.S4, 1, 1, 0, solid->data.S1, stitch,
                              heal, 1);
}

// Appends a curve for each edge with at most one face, which includes wire edges with none. A
// closed box gives nothing; with one face removed, 4 of its 12 edges are free. An edge that cannot
// be converted is skipped.
void GEI_GetFreeEdges(SolidClass* solid, kvoList* curves) {
    ENTITY* body = solid ? GEI_GetEntity(solid) : nullptr;
    if (!body || !curves) return;
    ENTITY_LIST edges;
    if (!api_get_edges(body, edges).ok()) return;
    SPAtransf xf;
    GEI_GetXForm(body, &xf);
    for (int i = 0; i < edges.count(); ++i) {
        ENTITY_LIST faces;
        if (!api_get_faces(edges[i], faces).ok() || faces.count() > 1) continue;
        EntData* curve = nullptr;
        if (GEI_ConvertEdge(static_cast<EDGE*>(edges[i]), &xf, kGEIConvertBSpline, 2, &curve) &&
            curve)
            curves->Add(curve);
    }
}
