// Array bodies: copies of a feature's tool moved to each position and combined with the base.

#include "model/modeler/gei_arrays.h"

#include <cmath>
#include <vector>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_profile_values.h"
#include "model/modeler/gei_session.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"

namespace {

using namespace gei_profile;

constexpr double kDegrees = 0.017453292519943295;

void drop(ENTITY* e) {
    if (e) api_del_entity(e);
}

// The array's base solid and source feature (parents 1 and 2 of the kind).
bool parents(SolidClass* array, short kind, EntData*& base, SolidClass*& source) {
    // A second parent that is missing or is not a solid makes the cast null, and the result false.
    EntData* second = nullptr;
    base = nullptr;
    if (!LINK_GetPLink(array->m_links, kind, 1, &base) || !base) return false;
    if (!LINK_GetPLink(array->m_links, kind, 2, &second)) return false;
    source = dynamic_cast<SolidClass*>(second);
    return source != nullptr;
}

// A copy of `body` with new ids, moved by `t`; null when the copy fails.
BODY* placed_copy(BODY* body, const SPAtransf& t) {
    BODY* copy = nullptr;
    if (!api_copy_body(body, copy).ok()) return nullptr;
    // A copied body brings its ids along. Mode 1 renumbers them all, since otherwise every
    // instance would put the same ids into the one array body.
    GEI_SetEdgeFaceID(copy, 1);
    if (!api_apply_transf(copy, t).ok()) {
        drop(copy);
        return nullptr;
    }
    return copy;
}

// Takes over the base, the tool and the copies. The tool can go first because the copies are
// bodies of their own. After an error the base is deleted too, as no entity holds it yet; on
// success it belongs to the array.
short finish(SolidClass* array, BODY* base, BODY* tool, std::vector<ENTITY*>& copies, short unite) {
    drop(tool);
    if (!ProcessArrayCopies(base, copies.data(), static_cast<long>(copies.size()), unite)) {
        drop(base);
        return 0;
    }
    GEI_AssignBody(array, base, 0);
    return 1;
}

} // namespace

// Finds the tool through the second parent of the source feature and hands out a copy, which the
// caller must delete. `unite` is written only on success.
short GetArrayFeature(SolidClass* source, BODY** tool, short* unite) {
    if (!source || !tool) return 0;
    *tool = nullptr;
    short kind = 0;
    if (source->m_flags.subtype == kSolidUnion) kind = LINK_SOLID_UNION;
    if (source->m_flags.subtype == kSolidSubtract) kind = LINK_SOLID_SUBTRACT;
    if (!kind) return 0;
    EntData* toolEntity = nullptr;
    if (!LINK_GetPLink(source->m_links, kind, 2, &toolEntity) || !toolEntity) return 0;
    if (!GEI_CopyBody(toolEntity, tool)) return 0;
    if (unite) *unite = kind == LINK_SOLID_UNION ? 1 : 0;
    return 1;
}

short ProcessArrayCopies(BODY* base, ENTITY** copies, long count, short unite) {
    for (long i = 0; i < count; ++i) {
        BODY* copy = static_cast<BODY*>(copies[i]);
        // The copy is the tool of the operation and the base receives the result, so the base
        // grows or shrinks from step to step.
        const outcome r = unite ? api_unite(copy, base) : api_subtract(copy, base);
        if (!r.ok()) {
            // Deletion starts at the copy that failed. With five copies and an error at index 2,
            // copies 2, 3 and 4 are deleted, while 0 and 1 are already used up. The base stays the
            // caller's to delete.
            for (long k = i; k < count; ++k)
                drop(copies[k]);
            ReportError(r, nullptr, nullptr);
            return 0;
        }
    }
    return 1;
}

short GEI_RectArray(SolidClass* array) {
    if (!array) return 0;
    EntData* baseSolid = nullptr;
    SolidClass* source = nullptr;
    if (!parents(array, LINK_SOLID_RECT_ARRAY, baseSolid, source)) return 0;
    BODY* base = nullptr;
    if (!GEI_CopyBody(baseSolid, &base)) return 0;
    BODY* tool = nullptr;
    short unite = 0;
    if (!GetArrayFeature(source, &tool, &unite)) {
        drop(base);
        return 0;
    }
    // With no rows or no columns no copy is made, and the array's body is then the plain copy of
    // the base.
    const long rows = Option(array, 1), columns = Option(array, 2);
    std::vector<ENTITY*> copies;
    // Both loops test the limit, as the inner one can reach it in mid-row. For 30 rows of 10
    // columns, rows 0 to 19 give the 200 copies and the rest are left out.
    for (long r = 0; r < rows && static_cast<long>(copies.size()) < kGEIArrayCopies; ++r) {
        for (long c = 0; c < columns && static_cast<long>(copies.size()) < kGEIArrayCopies; ++c) {
            // Setting a length of 0 gives the zero vector, so the axes need not be unit.
            Pt3D x = array->data.XAxis, y = array->data.YAxis;
            x *= static_cast<double>(r) * Param(array, 1);
            y *= static_cast<double>(c) * Param(array, 2);
            if (r == 0) x = Pt3D();
            if (c == 0) y = Pt3D();
            const Pt3D offset = x + y;
            // A position whose copy fails is skipped, and the others are still made.
            if (BODY* copy =
                    placed_copy(tool, translate_transf(SPAvector(offset.x, offset.y, offset.z))))
                copies.push_back(copy);
        }
    }
    return finish(array, base, tool, copies, unite);
}

short GEI_PolarArray(SolidClass* array) {
    if (!array) return 0;
    EntData* baseSolid = nullptr;
    SolidClass* source = nullptr;
    if (!parents(array, LINK_SOLID_POLAR_ARRAY, baseSolid, source)) return 0;
    BODY* base = nullptr;
    if (!GEI_CopyBody(baseSolid, &base)) return 0;
    BODY* tool = nullptr;
    short unite = 1;
    if (!GetArrayFeature(source, &tool, &unite)) {
        drop(base);
        return 0;
    }
    const long count = Option(array, 1);
    // Without a defining point the axis passes through the origin.
    const Pt3D at = array->AllocatedPts() && array->NumDefPts > 0 ? array->AccessPts(0)[0] : Pt3D();
    const Pt3D axis = array->data.XAxis;
    std::vector<ENTITY*> copies;
    // A count of one or less, or an axis of no length, makes no copies, so the division below
    // never meets a zero count.
    if (count > 1 && axis.length() > 0) {
        // The total angle is divided by the count, not by the gaps between instances: 360 degrees
        // over 4 gives steps of 90 and copies at 90, 180 and 270; 180 over 4 gives 45, 90 and 135.
        const double step = Param(array, 1) / static_cast<double>(count) * kDegrees;
        // Moves the axis point to the origin, turns there and moves back, in that order.
        const SPAtransf turn = translate_transf(SPAvector(-at.x, -at.y, -at.z)) *
                               rotate_transf(step, SPAvector(axis.x, axis.y, axis.z)) *
                               translate_transf(SPAvector(at.x, at.y, at.z));
        BODY* current = tool;
        // Each copy is made from the one before, so the same single step adds up to k steps for
        // copy k. The tool must therefore live until the loop has ended.
        for (long k = 1; k < count && static_cast<long>(copies.size()) < kGEIArrayCopies; ++k) {
            if (BODY* copy = placed_copy(current, turn)) {
                copies.push_back(copy);
                current = copy;
            }
        }
    }
    return finish(array, base, tool, copies, unite);
}
