// Taper, match, offset, removal and replacement of faces of feature solids.

#include "model/modeler/gei_local.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_local.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_draw.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_local_util.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_profile_values.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_strings.h"
#include "model/solids/solid.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_draw2d.h"

namespace {

using namespace gei_local;

// Changes single faces of a solid to build a feature's body. The operations that end in Assign
// work on copies: they find the recorded faces by id, run the kernel on them and hand the result
// to the feature only on success, so a failure leaves the feature's body alone. Taper, offset and
// removal start from the parent; tweak and replacement start from the feature's links 1 and 2.
// GEI_SolidRemoveFeature instead works directly on the caller's body.
constexpr double kDegrees = 0.017453292519943295;
constexpr double kTweakResabs = 0.0005;
constexpr short kLinkBase = 92;
constexpr unsigned kOpenMessage = 31, kOpenTitle = 1;

const SPAposition kNoBox(0, 0, 0);

// Link 1 gives the body to change, link 2 the one that supplies the new face.
EntData* linked(SolidClass* s, long n) {
    EntData* e = nullptr;
    return LINK_GetPLink(s->m_links, kLinkBase, n, &e) ? e : nullptr;
}

// A copy of the entity's body with its transform in its geometry; null when it has none.
BODY* placed_copy(EntData* e) {
    BODY* copy = nullptr;
    if (!e || !GEI_CopyBody(e, &copy)) return nullptr;
    // Tweak and replacement combine faces of two bodies, which must therefore share one coordinate
    // system.
    api_change_body_trans(copy, nullptr);
    return copy;
}

void alert_open_body() {
    SYS_AlertDialog(3, GEI_String(kOpenMessage).c_str(), GEI_String(kOpenTitle).c_str());
}

// The removal of the recorded faces from `body`: 1 removed and closed, 0 reported.
short remove_faces(BODY* body, SolidClass* feature) {
    std::vector<FACE*> faces = RecordFaces(body, feature, kGEIMaxLocalFaces, nullptr);
    if (faces.empty()) return 0;
    const outcome r = api_remove_faces(int(faces.size()), faces.data(), kNoBox, kNoBox);
    if (!r.ok()) {
        Report(r, feature);
        return 0;
    }
    // This check follows the removal, so a 0 from here leaves the body already changed.
    // GEI_SolidRemoveFace then drops its copy.
    if (!GEI_ClosedBody(body, 0)) {
        alert_open_body();
        return 0;
    }
    return 1;
}

} // namespace

void GEI_ShowErrorEnts(const outcome& result) {
    if (result.ok()) return;
    const standard_error_info* info = result.get_error_info();
    // Not every failure names an entity; without one there is nothing to draw.
    if (!info || !info->entity()) return;
    G2D_pendrawmode(1, 2, 1);
    G2D_setcolor(4);
    DisplayEntity(info->entity(), nullptr);
}

short GEI_SolidTaper(SolidClass* parent, SolidClass* feature) {
    if (!parent || !feature) return 0;
    // Starts as a failure so that the exits before the first taper have an error to report.
    outcome result(API_FAILED);
    const Pt3D p = DefPoint(feature, 0);
    Pt3D axis = feature->data.XAxis;
    axis.normalize();
    BODY* copy = nullptr;
    if (!GEI_CopyBody(parent, &copy)) {
        Report(result, feature);
        return 0;
    }
    // Each face keeps its own angle: the faces of one angle are tapered together, one angle
    // after the other, in the order the records first name them.
    struct Group {
        double angle;
        // Ids rather than face pointers, because the taper of an earlier group may change the
        // faces; each group looks its own up again just before its call.
        std::vector<long> ids;
    };
    // Angles 3, 5, 3 on faces 11, 12, 13 give two groups, 3 with faces 11 and 13, then 5 with face
    // 12, and so two kernel calls.
    std::vector<Group> groups;
    bool drafted = false;
    for (long i = 0; i < feature->MiscCount(); ++i) {
        const SolidMiscClass* r = feature->MiscAt(i);
        if (!r || (r->V1 > -1e-7 && r->V1 < 1e-7)) continue;
        // Set before the face is looked up: angles that are all zero succeed with a plain copy,
        // while real angles whose faces are all missing leave no group and fail.
        drafted = true;
        if (!ACISIdToFace(copy, r->Id, 0)) continue;
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const Group& x) { return std::fabs(x.angle - r->V1) < 1e-9; });
        // The iterator returned by insert points at the new group even when the vector has moved
        // its storage.
        if (g == groups.end()) g = groups.insert(groups.end(), Group{r->V1, {}});
        if (int(g->ids.size()) < kGEIMaxLocalFaces) g->ids.push_back(r->Id);
    }
    if (!drafted) {
        // No draft: the feature follows its parent's current body.
        Assign(feature, copy);
        return 1;
    }
    if (groups.empty()) {
        Drop(copy);
        Report(result, feature);
        return 0;
    }
    for (const Group& g : groups) {
        std::vector<FACE*> faces;
        for (long id : g.ids)
            if (FACE* f = ACISIdToFace(copy, id, 0)) faces.push_back(f);
        // Only a later group can come up empty. The first group's ids were found in this same
        // unchanged copy, so at least one taper runs.
        if (faces.empty()) continue;
        // The record's angle is in degrees and is passed in radians: 3 becomes about 0.0524.
        result = api_taper_faces(int(faces.size()), faces.data(), SPAposition(p.x, p.y, p.z),
                                 SPAunit_vector(axis.x, axis.y, axis.z), g.angle * kDegrees, kNoBox,
                                 kNoBox, 1);
        if (!result.ok()) {
            Drop(copy);
            Report(result, feature);
            return 0;
        }
    }
    Assign(feature, copy);
    // Ids came through the draft's history; positions only fill what it left without one.
    GEI_CopyPID(GEI_GetEntity(parent), copy, 1);
    return 1;
}

// Moves a face of link 1's body onto the surface of a second picked face. A 0 with *body null
// means a body or face was not found, and result is untouched; a 0 with a body means the kernel
// refused, and result says why. The caller owns *body in both cases of a non-null value, success
// or refusal.
short HandleTweakFace(SolidClass*, SolidClass* feature, outcome& result, BODY** body) {
    if (body) *body = nullptr;
    if (!feature || !body) return 0;
    EntData* base = linked(feature, 1);
    EntData* target = linked(feature, 2);
    BODY* work = placed_copy(base);
    if (!work) return 0;
    FACE* face = ACISIdToFace(work, gei_profile::PickedId(feature), 0);
    if (!face) {
        Drop(work);
        return 0;
    }
    BODY* other = nullptr;
    FACE* to = nullptr;
    bool onBase = false;
    if (target && target != base) {
        other = placed_copy(target);
        if (!other) {
            Drop(work);
            return 0;
        }
        to = ACISIdToFace(other, gei_profile::PickedId2(feature), 0);
    } else {
        // Without a separate target body, the second face must come from the very copy being
        // changed.
        to = ACISIdToFace(work, gei_profile::PickedId2(feature), 0);
        onBase = true;
    }
    if (!to) {
        Drop(work);
        Drop(other);
        return 0;
    }
    FACE* faces[1] = {face};
    FACE* targets[1] = {to};
    int reverse[1] = {0};
    result = api_tweak_faces(1, faces, targets, reverse, kNoBox, kNoBox);
    // The side of the target surface is found by trial, first as it stands, then reversed. The
    // second try uses the same face pointers, so it relies on the refused call having left the
    // body unchanged.
    if (!result.ok()) {
        reverse[0] = 1;
        result = api_tweak_faces(1, faces, targets, reverse, kNoBox, kNoBox);
    }
    // The same tweak once more, with the reverse flag that just worked. If this run fails, the
    // whole operation fails.
    if (result.ok() && onBase && gei_profile::Option(feature, 1) == 1)
        result = api_tweak_faces(1, faces, targets, reverse, kNoBox, kNoBox);
    Drop(other);
    *body = work;
    return result.ok() ? 1 : 0;
}

short GEI_SolidTweakFace(SolidClass* parent, SolidClass* feature) {
    if (!feature) return 0;
    const double saved = SPAresabs;
    outcome result;
    BODY* body = nullptr;
    short done = HandleTweakFace(parent, feature, result, &body);
    if (!done) {
        // The second attempt copies the linked bodies afresh, so nothing of the refused one is
        // reused.
        Drop(body);
        body = nullptr;
        // SPAresabs is shared by the whole kernel, so 0.0005 holds for this one attempt and the
        // saved value is back before GEI_MakeTolerant runs.
        SPAresabs = kTweakResabs;
        done = HandleTweakFace(parent, feature, result, &body);
        SPAresabs = saved;
        if (done) GEI_MakeTolerant(body);
    }
    SPAresabs = saved;
    // A kernel refusal is reported here. A body or face that was not found leaves result ok and
    // ends in the 0 below without a report.
    if (!result.ok()) {
        Drop(body);
        Report(result, feature);
        return 0;
    }
    if (!done) {
        Drop(body);
        return 0;
    }
    Assign(feature, body);
    return 1;
}

short GEI_SolidOffsetFace(SolidClass* parent, SolidClass* feature) {
    if (!parent || !feature) return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(parent, &copy)) return 0;
    double distance = 0;
    // One distance, read from the records, serves all the faces.
    std::vector<FACE*> faces = RecordFaces(copy, feature, kGEIMaxLocalFaces, &distance);
    if (faces.empty() || distance == 0.0) {
        Drop(copy);
        // The real reason, never an alert telling of no error.
        Report(outcome(BAD_ARGUMENT, faces.empty() ? "no face to offset" : "the offset is 0"),
               feature);
        return 0;
    }
    const outcome r = api_offset_faces(int(faces.size()), faces.data(), distance, kNoBox, kNoBox);
    if (!r.ok()) {
        Drop(copy);
        Report(r, feature);
        return 0;
    }
    Assign(feature, copy);
    return 1;
}

short GEI_SolidRemoveFace(SolidClass* parent, SolidClass* feature) {
    if (!parent || !feature) return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(parent, &copy)) return 0;
    if (RecordFaces(copy, feature, kGEIMaxLocalFaces, nullptr).empty() ||
        !remove_faces(copy, feature)) {
        Drop(copy);
        return 0;
    }
    Assign(feature, copy);
    return 1;
}

// Nothing is copied, dropped or assigned here: the body stays the caller's, whether the removal
// succeeds or not.
short GEI_SolidRemoveFeature(BODY*& body, SolidClass* feature) {
    if (!body || !feature) return 0;
    return remove_faces(body, feature);
}

// Replaces a face by sewing sheets together. For a six-faced base and a surface of one face, the
// first try heals five base sheets and one surface sheet into a body; the second heals the base
// without its face and the one surface sheet.
short GEI_SolidReplaceFace(SolidClass*, SolidClass* feature) {
    if (!feature) return 0;
    BODY* base = placed_copy(linked(feature, 1));
    BODY* surface = placed_copy(linked(feature, 2));
    FACE* replaced = base ? ACISIdToFace(base, gei_profile::PickedId(feature), 0) : nullptr;
    if (!base || !surface || !replaced) {
        Drop(base);
        Drop(surface);
        return 0;
    }
    // Every sheet made here is deleted at the end: healing works on copies.
    std::vector<BODY*> made;
    ENTITY_LIST sheets, surfaceSheets;
    // The vector `made` owns the sheets and the lists only point to them. Sheets of the surface
    // body go into both lists, so that the second try can use them without the base's sheets.
    auto add_sheet = [&made](FACE* f, ENTITY_LIST& into, ENTITY_LIST* also) {
        FACE* one[1] = {f};
        BODY* sheet = nullptr;
        if (!api_sheet_from_ff(1, one, sheet).ok()) return;
        made.push_back(sheet);
        api_body_to_2d(sheet);
        into.add(sheet);
        if (also) also->add(sheet);
    };
    ENTITY_LIST baseFaces, otherFaces;
    api_get_faces(base, baseFaces);
    api_get_faces(surface, otherFaces);
    for (int i = 0; i < baseFaces.count(); ++i)
        if (baseFaces[i] != replaced) add_sheet(static_cast<FACE*>(baseFaces[i]), sheets, nullptr);
    for (int i = 0; i < otherFaces.count(); ++i)
        add_sheet(static_cast<FACE*>(otherFaces[i]), sheets, &surfaceSheets);

    StitchOptions options;
    options.simplify = 0;
    options.stitchTolerance = 0.1;
    options.healTolerance = 0.1;
    options.makeTolerant = 0;
    options.split = 0;
    options.check = 1;
    ENTITY_LIST healed;
    short r = GEI_HealBody(&sheets, &healed, options);
    if (r != 1) {
        // Again from the base body itself with the face taken out, made tolerant.
        options.makeTolerant = 1;
        // Whatever the failed try produced is deleted, so that healed[0] can only come from the
        // second try.
        for (int i = 0; i < healed.count(); ++i)
            api_del_entity(healed[i]);
        healed.clear();
        BODY* unhooked = nullptr;
        // This changes the base body itself, which is why it waits until the first try has failed.
        // The face taken out becomes a body of its own, to be deleted with the sheets.
        if (api_unhook_face(replaced, unhooked).ok()) made.push_back(unhooked);
        ENTITY_LIST second;
        second.add(base);
        for (int i = 0; i < surfaceSheets.count(); ++i)
            second.add(surfaceSheets[i]);
        r = GEI_HealBody(&second, &healed, options);
    }
    // Not earlier, since the second try uses the surface sheets again.
    for (BODY* b : made)
        Drop(b);
    Drop(base);
    Drop(surface);
    if (r != 1 || healed.count() < 1) {
        for (int i = 0; i < healed.count(); ++i)
            api_del_entity(healed[i]);
        return 0;
    }
    // The feature holds one body, so the first is kept and the others are deleted.
    for (int i = 1; i < healed.count(); ++i)
        api_del_entity(healed[i]);
    Assign(feature, static_cast<BODY*>(healed[0]));
    return 1;
}
