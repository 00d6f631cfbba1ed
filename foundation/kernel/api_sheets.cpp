/*
 * Marks faces as double-sided by the mere presence of a dataless attribute, and builds sheet
 * bodies from copied faces. The query, the setter and the body-wide call look the mark up by one
 * registered type, and the latter two add it only where it is missing, so repeating them adds no
 * second mark. Sheet building is separate: it copies the faces together and hands create_body the
 * copy's history and the bodies they came from.
 */
#include "foundation/kernel/api_sheets.h"

#include <vector>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/attrib.h"
#include "foundation/kernel/attrib_io.h"
#include "foundation/kernel/layer_attrib_io.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"

namespace {

using namespace kernel;

// The double-sided mark. It holds no data: its presence is the mark.
class ATTRIB_SIDES : public ATTRIB_SYS {
public:
    static int type() {
        // The static registers the type on the first call; later calls return the same number.
        static const int t = register_entity_type("sides");
        return t;
    }
    explicit ATTRIB_SIDES(ENTITY* owner) : ATTRIB_SYS(owner) {}
    int identity(int level = 0) const override {
        return derived_identity<ATTRIB_SYS>(this, level, type(), 3);
    }
    const char* type_name() const override { return "sides"; }
    ATTRIB* make_copy() const override { return new ATTRIB_SIDES(nullptr); }
};

} // namespace

void kernel::register_sides_attrib_io() {
    // The writer puts out no fields and the reader takes none, so the two must change together.
    // The restored mark starts without an owner.
    register_attrib_io(
        ATTRIB_SIDES::type(), "sides", "sys", [](const ATTRIB&, attrib_writer&) {},
        [](attrib_reader&) -> ATTRIB* { return new ATTRIB_SIDES(nullptr); });
}

SIDEDNESS face_sides(const FACE* face) {
    return find_leaf_attrib(face, ATTRIB_SIDES::type()) ? DOUBLE_SIDED : SINGLE_SIDED;
}

outcome api_set_face_sides(FACE* face, SIDEDNESS sides) {
    return run_api("api_set_face_sides", [&] {
        require_entity(face);
        if (!is_FACE(face)) fail(WRONG_ENTITY_TYPE, "not a face", face);
        ATTRIB* mark = find_leaf_attrib(face, ATTRIB_SIDES::type());
        // The constructor is given the face as owner, so the new pointer needs no keeping. Asking
        // for the sidedness a face already has changes nothing.
        if (sides == DOUBLE_SIDED && !mark) new ATTRIB_SIDES(face);
        if (sides == SINGLE_SIDED && mark) mark->lose();
    });
}

outcome api_body_to_2d(BODY* body) {
    return run_api("api_body_to_2d", [&] {
        require_body(body);
        ENTITY_LIST faces;
        // Unchecked, a failed listing would look like a body without faces.
        check_outcome(api_get_faces(body, faces));
        for (int i = 0; i < faces.count(); ++i) {
            if (!find_leaf_attrib(faces[i], ATTRIB_SIDES::type())) new ATTRIB_SIDES(faces[i]);
        }
    });
}

outcome api_sheet_from_ff(int count, FACE* faces[], BODY*& sheet) {
    BODY* made = nullptr;
    const outcome r = run_api("api_sheet_from_ff", [&] {
        if (count < 1 || !faces) fail(NULL_ARGUMENT, "no faces");
        BRep_Builder b;
        TopoDS_Compound input;
        b.MakeCompound(input);
        std::vector<Source> sources;
        for (int i = 0; i < count; ++i) {
            require_entity(faces[i]);
            if (!is_FACE(faces[i])) fail(WRONG_ENTITY_TYPE, "not a face", faces[i]);
            const TopoDS_Shape s = shape_of(faces[i]);
            if (s.IsNull()) fail(DELETED_ENTITY, "the face is stale", faces[i]);
            b.Add(input, s);
            BodyRep* rep = EntityAccess::rep(faces[i]);
            bool listed = false;
            // Each body is listed once, however many of its faces come in: two faces of one body
            // and one of another give two sources.
            for (const Source& src : sources)
                listed = listed || src.rep == rep;
            if (!listed) sources.push_back(Source{rep, Role::kept});
        }
        // Copying one compound instead of face by face keeps an edge shared by two input faces
        // shared in the copy. The flags copy the geometry and leave meshes out.
        BRepBuilderAPI_Copy copier(input, Standard_True, Standard_False);
        require_done(copier, "copy");
        ShapeHistory history;
        history.add_input(input);
        history.step_all_types(copier);
        made = create_body(copier.Shape(), &history, sources);
    });
    if (r.ok()) sheet = made;
    return r;
}
