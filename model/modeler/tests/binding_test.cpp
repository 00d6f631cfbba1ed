// Binding drawing entities to modeler objects: slots, installing, deleting, copying, moving,
// colours, reversing and converting.

#include <cmath>

#include "foundation/geometry/mat.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_rgb.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/ui/prompt.h"
#include "model/curves/curve.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_bodyscale.h"
#include "model/modeler/gei_values.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using namespace gei_test;

using BindingTest = GeiTest;

// The tests bind modeler objects to drawing entities, run one operation through the entity and
// read the object back: bodies for solids and surfaces, edges for curves. Persistent ids, volumes,
// boxes and the Alive check show whether an object was changed in place, copied or replaced. Ids
// come from a running counter, so within a test the expected numbers depend on the order in which
// bodies are bound. Edges bound to curves are unbound and deleted by the tests themselves.
constexpr double kPi = 3.14159265358979323846;

// The caller owns the edge and has to delete it, also after binding it to a curve entity.
EDGE* LineEdge() {
    EDGE* e = nullptr;
    EXPECT_TRUE(api_mk_ed_line(SPAposition(0, 0, 0), SPAposition(1, 0, 0), e).ok());
    return e;
}

// The entity's type flag decides whether there is a slot, not its C++ class: a CurveClass flagged
// ENT_POINT holds nothing, while one flagged ENT_LINE does.
TEST_F(BindingTest, WhereEachKindKeepsItsObject) {
    struct Case {
        EntType type;
        bool curve; // made as a curve entity
        bool holds;
    };
    const Case cases[] = {
        {ENT_SOLID, false, true},    {ENT_ASURF, false, true}, {ENT_ACURVE, true, true},
        {ENT_BSPL, true, true},      {ENT_LINE, true, true},   {ENT_CIRCLE, true, true},
        {ENT_ELLIPSE, true, true},   {ENT_POINT, true, false}, {ENT_TEXT, false, false},
        {ENT_GENERIC, false, false}, {ENT_POLY, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EntData* e = nullptr;
        if (c.type == ENT_SOLID) {
            e = Make<SolidClass>();
        } else if (c.type == ENT_ASURF) {
            e = Make<ASurfClass>();
        } else if (c.curve) {
            e = Make<CurveClass>();
        } else {
            e = Make<EntData>();
        }
        e->m_flags.SetType(c.type);
        EDGE* edge = LineEdge();
        EXPECT_EQ(GEI_GetEntity(e), nullptr);
        // For a kind without a slot this call is silently ignored, and the edge stays with the
        // test alone.
        GEI_SetEntity(e, edge);
        EXPECT_EQ(GEI_GetEntity(e), c.holds ? edge : nullptr);
        EXPECT_EQ(GEI_GetId(edge), -1); // no ids touched
        // Unbinding comes before the delete, so the entity is not left pointing at a freed edge.
        GEI_SetEntity(e, nullptr);
        api_del_entity(edge);
    }
    EXPECT_EQ(GEI_GetEntity(nullptr), nullptr);
    // Null arguments have to pass without a crash; there is no result to check.
    GEI_SetEntity(nullptr, nullptr);

    // A line gives its shadow edge.
    CurveClass* line = Make<CurveClass>();
    line->m_flags.SetType(ENT_LINE);
    EDGE* shadow = LineEdge();
    // The edge is put straight into m_kvo, without GEI_SetEntity, to show that the getter reads
    // this field for a line.
    line->m_kvo = shadow;
    EXPECT_EQ(GEI_GetEntity(line), shadow);
    line->m_kvo = nullptr;
    api_del_entity(shadow);
}

TEST_F(BindingTest, AssigningABodyNumbersOrCarriesIds) {
    // An empty entity with idMode 0: ids already there are kept, the others numbered.
    SolidClass* s = MakeSolid("s");
    BODY* first = Block(1, 1, 1);
    // Only the first two faces are preset. The -1 means no id, so that face is numbered 1, the
    // second keeps 40, and the remaining four go on with 2 to 5.
    SetIds(Faces(first), {-1, 40});
    EXPECT_EQ(GEI_AssignBody(s, first, 0), 1);
    EXPECT_EQ(GEI_GetEntity(s), first);
    EXPECT_EQ(Ids(Faces(first)), (std::vector<long>{1, 40, 2, 3, 4, 5}));

    // A replacement takes the old ids; the old body is deleted.
    BODY* second = Block(2, 2, 2);
    // Cleared first, so that the 1 expected below can only come from the new assignment.
    s->data.FacetState = 0;
    EXPECT_EQ(GEI_AssignBody(s, second, 0), 1);
    EXPECT_EQ(GEI_GetEntity(s), second);
    EXPECT_FALSE(Alive(first));
    EXPECT_EQ(s->data.FacetState, 1);
    EXPECT_EQ(Ids(Faces(second)), (std::vector<long>{1, 40, 2, 3, 4, 5}));
    const std::vector<long> edges = Ids(Edges(second));
    // The first body used 1 to 5 for its faces and 6 to 17 for its twelve edges. The replacement
    // carries exactly these ids and draws none from the counter.
    EXPECT_EQ(edges, (std::vector<long>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));

    // Installing the body it already has changes nothing.
    EXPECT_EQ(GEI_AssignBody(s, second, 1), 1);
    EXPECT_TRUE(Alive(second));
    EXPECT_EQ(Ids(Faces(second))[1], 40);

    // idMode 1 renumbers all on an empty entity.
    SolidClass* t = MakeSolid("t");
    BODY* third = Block(1, 1, 1);
    SetIds(Faces(third), {-1, 40});
    // The counter holds the next id to give out: the first face gets 100 and the second 101, which
    // overwrites its preset 40.
    cur_kvo_id = 100;
    GEI_AssignBody(t, third, 1);
    EXPECT_EQ(Ids(Faces(third))[1], 101);

    // A kind without a slot does not take it.
    EntData* text = Make<EntData>();
    text->m_flags.SetType(ENT_TEXT);
    BODY* unused = Block(1, 1, 1);
    // A refused body is not taken over, so the test still owns it and deletes it below.
    EXPECT_EQ(GEI_AssignBody(text, unused, 0), 0);
    EXPECT_EQ(GEI_AssignBody(nullptr, unused, 0), 0);
    api_del_entity(unused);
}

TEST_F(BindingTest, DeletingObjects) {
    ASurfClass* surf = Make<ASurfClass>();
    BODY* b = Block(1, 1, 1);
    GEI_AssignBody(surf, b, 0);
    // Cleared so that the 1 after the delete shows that the surface was marked for new facets.
    surf->m_facetsDue = 0;
    GEI_Delete(surf);
    EXPECT_EQ(GEI_GetEntity(surf), nullptr);
    EXPECT_FALSE(Alive(b));
    EXPECT_EQ(surf->m_facetsDue, 1);
    GEI_Delete(surf); // nothing left
    GEI_Delete(nullptr);

    // A curve's object is not deleted by GEI_Delete.
    CurveClass* c = Make<CurveClass>();
    c->m_flags.SetType(ENT_ACURVE);
    EDGE* e = LineEdge();
    GEI_SetEntity(c, e);
    // Only the bodies of solids and modeler surfaces are freed this way; the curve still answers
    // the same edge, which the test then unbinds and deletes.
    GEI_Delete(c);
    EXPECT_EQ(GEI_GetEntity(c), e);
    GEI_SetEntity(c, nullptr);
    api_del_entity(e);

    SolidStruct history;
    history.Body = Block(1, 1, 1);
    BODY* held = static_cast<BODY*>(history.Body);
    // Besides freeing the body, the call clears the pointer in the record, which is why a second
    // call finds nothing to delete.
    GEI_DeleteSolid(&history);
    EXPECT_EQ(history.Body, nullptr);
    EXPECT_FALSE(Alive(held));
    GEI_DeleteSolid(&history);
    GEI_DeleteSolid(nullptr);
}

TEST_F(BindingTest, CopyingObjects) {
    SolidClass* s = MakeSolid("s", Block(1, 1, 1));
    BODY* copy = nullptr;
    // The copy carries the source's ids, belongs to no entity, and is deleted by the caller.
    EXPECT_EQ(GEI_CopyBody(s, &copy), 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, GEI_GetEntity(s));
    EXPECT_EQ(Ids(Faces(copy)), Ids(Faces(GEI_GetEntity(s))));
    api_del_entity(copy);
    SolidClass* empty = MakeSolid("e");
    EXPECT_EQ(GEI_CopyBody(empty, &copy), 0);

    SolidClass* to = MakeSolid("to");
    // With 1 as the last argument the copy gets new ids. The source's 6 faces and 12 edges took 1
    // to 18, so the copied faces start at 19.
    GEI_CopyEntity(s, to, 1);
    ASSERT_TRUE(is_BODY(GEI_GetEntity(to)));
    EXPECT_NE(GEI_GetEntity(to), GEI_GetEntity(s));
    EXPECT_EQ(Ids(Faces(GEI_GetEntity(to))), (std::vector<long>{19, 20, 21, 22, 23, 24}));

    CurveClass* a = Make<CurveClass>();
    a->m_flags.SetType(ENT_ACURVE);
    CurveClass* b = Make<CurveClass>();
    b->m_flags.SetType(ENT_ACURVE);
    EDGE* e = LineEdge();
    GEI_SetEntity(a, e);
    GEI_CopyEntity(a, b, 0);
    ASSERT_TRUE(is_EDGE(GEI_GetEntity(b)));
    EXPECT_NE(GEI_GetEntity(b), e);
    // Binding gave the source edge no id, yet its copy has one even with 0 as the last argument.
    EXPECT_NE(GEI_GetId(GEI_GetEntity(b)), -1);
    api_del_entity(GEI_GetEntity(b));
    GEI_SetEntity(b, nullptr);
    GEI_SetEntity(a, nullptr);
    api_del_entity(e);
    EXPECT_TRUE(boxes.empty());
}

// A copy onto a solid or a modeler surface replaces the body the receiver had, which was its
// own and is freed; a receiver that held the source's very body leaves that body to the source.
TEST_F(BindingTest, ACopyFreesTheBodyItReplaces) {
    SolidClass* from = MakeSolid("from", Block(1, 2, 3));
    SolidClass* solid = MakeSolid("solid", Block(1, 1, 1));
    ASurfClass* surface = Make<ASurfClass>();
    GEI_AssignBody(surface, Block(1, 1, 1), 0);
    SolidClass* sharing = MakeSolid("sharing");
    struct Case {
        const char* name;
        EntData* to;
        bool freed;
    };
    const Case cases[] = {
        {"a solid", solid, true},
        {"a modeler surface", surface, true},
        {"a solid holding the source's body", sharing, false},
    };
    // Makes two solids refer to one body. Freeing the receiver's old body here would destroy the
    // source's, so the copy has to notice that they are the same. Afterwards each solid has a body
    // of its own.
    GEI_SetEntity(sharing, GEI_GetEntity(from));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ENTITY* had = GEI_GetEntity(c.to);
        ASSERT_NE(had, nullptr);
        GEI_CopyEntity(from, c.to, 0);
        ENTITY* now = GEI_GetEntity(c.to);
        ASSERT_TRUE(is_BODY(now));
        EXPECT_NE(now, had);
        EXPECT_NE(now, GEI_GetEntity(from));
        EXPECT_TRUE(Alive(now));
        EXPECT_EQ(Alive(had), !c.freed);
        EXPECT_TRUE(Alive(GEI_GetEntity(from))) << "the source keeps its body";
        // The source's 1 x 2 x 3 block has volume 6, which tells a real copy from the unit blocks
        // that the first two receivers had.
        EXPECT_NEAR(Volume(static_cast<BODY*>(now)), 6.0, 1e-9);
    }
}

// The copied face keeps its id but becomes double sided, as a sheet has no inside. The face on the
// solid has to stay single sided, which proves that the change was made on the copy.
TEST_F(BindingTest, CopyingOneFaceIntoASheet) {
    SolidClass* s = MakeSolid("s", Block(10, 10, 10));
    ASurfClass* surf = Make<ASurfClass>();
    long id = 2; // the top
    ASSERT_EQ(GEI_CopyFace(s, id, surf), 1);
    BODY* sheet = static_cast<BODY*>(GEI_GetEntity(surf));
    ASSERT_NE(sheet, nullptr);
    const std::vector<ENTITY*> faces = Faces(sheet);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(GEI_GetId(faces[0]), 2);
    EXPECT_EQ(face_sides(static_cast<FACE*>(faces[0])), DOUBLE_SIDED);
    EXPECT_EQ(face_sides(static_cast<FACE*>(Faces(GEI_GetEntity(s))[1])), SINGLE_SIDED);
    EXPECT_EQ(Edges(sheet).size(), 4u);

    ASurfClass* other = Make<ASurfClass>();
    // An id of -1 asks for no particular face and gives the first one, whose id is 1.
    long any = -1;
    EXPECT_EQ(GEI_CopyFace(s, any, other), 1);
    EXPECT_EQ(GEI_GetId(Faces(GEI_GetEntity(other))[0]), 1);
    long missing = 77;
    ASurfClass* none = Make<ASurfClass>();
    // An id that no face has fails and leaves the receiving surface without a body.
    EXPECT_EQ(GEI_CopyFace(s, missing, none), 0);
    EXPECT_EQ(GEI_GetEntity(none), nullptr);
}

TEST_F(BindingTest, MatricesBecomeModelerTransforms) {
    SolidClass* s = MakeSolid("s", Block(2, 2, 2));
    BODY* body = static_cast<BODY*>(GEI_GetEntity(s));
    // Reads the transform afresh at each use, because every GEI_XForm call changes it.
    auto transf = [&] { return *body->transform(); };

    Matrix4 move;
    move.translate(1, 2, 3);
    move.Type(MAT_TYPE_TRANSLATE);
    ASSERT_EQ(GEI_XForm(body, move), 1);
    EXPECT_FALSE(transf().reflect());
    EXPECT_NEAR(transf().translation().z(), 3.0, 1e-12);

    // A mirror matrix (type 8), and any matrix whose diagonal is (-1, 1, 1), report the
    // reflection; a rotation does not.
    Matrix4 mirror;
    mirror(0, 0) = -1;
    mirror.Type(MAT_TYPE_MIRROR);
    ASSERT_EQ(GEI_XForm(body, mirror), 1);
    EXPECT_TRUE(transf().reflect());
    Matrix4 flip;
    // Transforms add up on the body. The x mirror is already there, so this y mirror completes a
    // half turn about z, which is no reflection.
    flip(1, 1) = -1;
    flip.Type(MAT_TYPE_GENERAL);
    ASSERT_EQ(GEI_XForm(body, flip), 1);
    EXPECT_FALSE(transf().reflect()); // two reflections make none
    Matrix4 turn;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(1, 1, 0), 40.0, &turn);
    ASSERT_EQ(GEI_XForm(body, turn), 1);
    EXPECT_FALSE(transf().reflect());
    // Moves, mirrors and turns all keep the size, so the 2 x 2 x 2 block still has 8, and the sign
    // stays positive.
    EXPECT_NEAR(Volume(body), 8.0, 1e-9);
    EXPECT_EQ(GEI_XForm(nullptr, turn), 0);

    // Without an object nothing moves; the flags are restored around an entity's transform.
    globals->m_interruptOn = 1;
    promptStatus.allowed = 1;
    EXPECT_EQ(GEI_XFormEntity(s, move), 1);
    EXPECT_EQ(globals->m_interruptOn, 1);
    EXPECT_EQ(promptStatus.allowed, 1);
    EXPECT_EQ(GEI_XFormEntity(MakeSolid("none"), move), 0);
}

TEST_F(BindingTest, ReflectedBodyReportsItsReflectionAndKeepsItsIds) {
    SolidClass* s = MakeSolid("s", Block(2, 4, 6));
    BODY* body = static_cast<BODY*>(GEI_GetEntity(s));
    // The ids are read before the mirror, as the same body is changed in place and its earlier
    // state is gone afterwards.
    const std::vector<long> faces = Ids(Faces(body));
    std::vector<long> edges = Ids(Edges(body));
    ASSERT_EQ(GEI_Mirror(s, Pt3D(5, 0, 0), Pt3D(1, 0, 0), Matrix4()), 1);
    ASSERT_NE(body->transform(), nullptr);
    EXPECT_TRUE(body->transform()->reflect());
    EXPECT_EQ(Ids(Faces(body)), faces);
    std::vector<long> after = Ids(Edges(body));
    std::sort(edges.begin(), edges.end());
    std::sort(after.begin(), after.end()); // a reflection may reorder edges, never lose one
    EXPECT_EQ(after, edges);
    EXPECT_NEAR(Volume(body), 48.0, 1e-9);
    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(body, box).ok());
    // The mirror plane goes through x = 5, so the block's centre moves from 0 to 2 * 5 - 0 = 10.
    EXPECT_NEAR(box.mid().x(), 10.0, 1e-9);

    // A zero normal applies the matrix instead.
    Matrix4 move;
    move.translate(0, 0, 7);
    move.Type(MAT_TYPE_TRANSLATE);
    ASSERT_EQ(GEI_Mirror(s, Pt3D(), Pt3D(0, 0, 0), move), 1);
    ASSERT_TRUE(api_get_entity_box(body, box).ok());
    EXPECT_NEAR(box.mid().z(), 7.0, 1e-9);
    // The translation is added to the mirror already on the body, so the reflection remains.
    EXPECT_TRUE(body->transform()->reflect());
}

TEST_F(BindingTest, TranslateRotateAndTheBodyTransform) {
    SolidClass* s = MakeSolid("s", Block(2, 2, 2));
    BODY* body = static_cast<BODY*>(GEI_GetEntity(s));
    // Starts at a value no call would produce, to show that GEI_GetInverseXForm leaves its
    // argument alone when the body has no transform, while GEI_GetXForm writes the identity.
    SPAtransf t = translate_transf(SPAvector(9, 9, 9));
    GEI_GetInverseXForm(body, &t); // no transform yet: left as it was
    EXPECT_NEAR(t.translation().x(), 9.0, 1e-12);
    GEI_GetXForm(body, &t);
    EXPECT_TRUE(t.identity());

    ASSERT_EQ(GEI_Translate(s, Pt3D(10, 0, 0)), 1);
    ASSERT_EQ(GEI_Rotate(s, Pt3D(10, 0, 0), Pt3D(0, 0, 1), 90), 1);
    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(body, box).ok());
    EXPECT_NEAR(box.mid().x(), 10.0, 1e-9); // turned about its own centre
    GEI_GetXForm(Faces(body)[0], &t);       // any entity answers its body's transform
    // The origin of the body's own space is its centre, which the translation took to x = 10 and
    // the turn about that point left there. The inverse below takes 10 back to 0.
    EXPECT_NEAR((SPAposition(0, 0, 0) * t).x(), 10.0, 1e-9);
    SPAtransf inv;
    GEI_GetInverseXForm(body, &inv);
    EXPECT_NEAR((SPAposition(10, 0, 0) * inv).x(), 0.0, 1e-9);
    EXPECT_EQ(GEI_Translate(MakeSolid("none"), Pt3D(1, 0, 0)), 0);

    // The transform is worked into the geometry: the body has none afterwards, but its box does
    // not move.
    EXPECT_EQ(GEI_PushTransforms(s), 1);
    EXPECT_EQ(body->transform(), nullptr);
    ASSERT_TRUE(api_get_entity_box(body, box).ok());
    EXPECT_NEAR(box.mid().x(), 10.0, 1e-9); // it stays where it is
    EXPECT_EQ(GEI_PushTransforms(MakeSolid("none")), 0);
}

// A uniform scale keeps the same BODY, a non-uniform one replaces it, so a pointer taken before
// the call may be dead afterwards. The ids survive both.
TEST_F(BindingTest, UniformAndNonUniformScales) {
    SolidClass* s = MakeSolid("s", Block(2, 2, 2));
    BODY* body = static_cast<BODY*>(GEI_GetEntity(s));
    const std::vector<long> faces = Ids(Faces(body));
    const std::vector<long> edges = Ids(Edges(body));

    Matrix4 twice;
    twice.scale(2, 2, 2);
    // Scaling is about this point and not the block's centre: the low corner at -1 goes to 1 + 2 *
    // (-1 - 1) = -3.
    twice.Origin(Pt3D(1, 1, 1));
    ASSERT_EQ(GEI_Scale(s, twice), 1);
    EXPECT_EQ(GEI_GetEntity(s), body); // in place, about the stored origin
    EXPECT_NEAR(Volume(body), 64.0, 1e-9);
    SPAbox box;
    ASSERT_TRUE(api_get_entity_box(body, box).ok());
    EXPECT_NEAR(box.low().x(), -3.0, 1e-9);

    Matrix4 stretch;
    stretch.scale(2, 1, 1);
    ASSERT_EQ(GEI_Scale(s, stretch), 1);
    BODY* stretched = static_cast<BODY*>(GEI_GetEntity(s));
    EXPECT_NE(stretched, body); // replaced by a scaled copy
    EXPECT_FALSE(Alive(body));
    // Only x is doubled, so the 64 left by the first scale becomes 128.
    EXPECT_NEAR(Volume(stretched), 128.0, 1e-6);
    EXPECT_EQ(Ids(Faces(stretched)), faces);
    EXPECT_EQ(Ids(Edges(stretched)), edges);

    BODY* out = nullptr;
    // A factor of 0 would flatten the body. The call answers 0, leaves `out` null and raises no
    // message.
    EXPECT_EQ(GEI_BodyScale(stretched, &out, Pt3D(), 0.0, 1.0, 1.0), 0); // singular
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(boxes.size(), 0u);
}

TEST_F(BindingTest, ColoursGoBothWays) {
    SolidClass* s = MakeSolid("s", Block(1, 1, 1));
    s->Color(RGB8(255, 128, 0));
    // With null for the entity the colour goes on the whole body; with a face, as further down,
    // only on that face, where it overrides the body's.
    GEI_SetACISColor(s, nullptr);
    SolidClass* t = MakeSolid("t");
    t->Color(RGB8(1, 2, 3));
    GEI_SetEntDataColor(Faces(GEI_GetEntity(s))[0], t); // inherited from the body
    EXPECT_EQ(t->Color(), RGB8(255, 128, 0));

    ENTITY* face = Faces(GEI_GetEntity(s))[2];
    SolidClass* blue = MakeSolid("blue");
    blue->Color(RGB8(0, 0, 255));
    GEI_SetACISColor(blue, face);
    GEI_SetEntDataColor(face, t);
    EXPECT_EQ(t->Color(), RGB8(0, 0, 255));

    BODY* plain = Block(1, 1, 1);
    // The blue from the step before is still in `t`, so an unchanged colour can be told from a
    // default one.
    GEI_SetEntDataColor(plain, t); // no colour anywhere: unchanged
    EXPECT_EQ(t->Color(), RGB8(0, 0, 255));
    rgb_color c;
    // Starts true, so the false below must have been written by the call.
    bool found = true;
    ASSERT_TRUE(api_rh_get_entity_rgb(plain, c, true, found).ok());
    EXPECT_FALSE(found);
    // Colour components run from 0 to 1, so 1.5 is rejected as a bad argument.
    EXPECT_EQ(api_rh_set_entity_rgb(plain, rgb_color{1.5, 0, 0}).error_number(), BAD_ARGUMENT);
    api_del_entity(plain);
}

TEST_F(BindingTest, ReversingBodiesAndSplineEdges) {
    SolidClass* s = MakeSolid("s", Block(2, 2, 2));
    BODY* body = static_cast<BODY*>(GEI_GetEntity(s));
    const std::vector<ENTITY*> faces = Faces(body);
    const std::vector<long> ids = Ids(faces);
    const REVBIT sense = static_cast<FACE*>(faces[0])->sense();
    ASSERT_EQ(GEI_ReverseKVO(s), 1);
    // The face list holds the same FACE objects in the same order: a body is reversed in place,
    // unlike the spline edge below, which is replaced.
    EXPECT_EQ(Faces(body), faces);
    EXPECT_EQ(Ids(faces), ids);
    EXPECT_NE(static_cast<FACE*>(faces[0])->sense(), sense);
    // With its faces turned inward the block encloses a negative volume, which shows that the
    // whole body was reversed and not just one face.
    EXPECT_NEAR(Volume(body), -8.0, 1e-9);
    EXPECT_EQ(GEI_ReverseBody(nullptr), 0);
    EXPECT_EQ(boxes.size(), 1u); // the refusal was reported

    // A spline edge over its whole B-spline is reversed without cutting.
    CurveClass* spline = Make<CurveClass>();
    spline->m_flags.SetType(ENT_BSPL);
    const SPAposition pts[] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 0, 0}};
    EDGE* edge = nullptr;
    ASSERT_TRUE(
        api_mk_ed_cubic(4, pts, SPAunit_vector(0, 0, 0), SPAunit_vector(0, 0, 0), 0.001, edge)
            .ok());
    GEI_SetEntity(spline, edge);
    // The length is taken now because the reversal deletes this edge.
    const double length = edge->length();
    ASSERT_EQ(GEI_ReverseKVO(spline), 1);
    EDGE* back = static_cast<EDGE*>(GEI_GetEntity(spline));
    ASSERT_NE(back, edge);
    EXPECT_FALSE(Alive(edge)); // the entity owned the old one
    EXPECT_NEAR(distance_to_point(back->start_pos(), SPAposition(4, 0, 0)), 0.0, 1e-9);
    EXPECT_NEAR(distance_to_point(back->end_pos(), SPAposition(0, 0, 0)), 0.0, 1e-9);
    EXPECT_NEAR(back->length(), length, 1e-6);
    const SPAposition mid = back->geometry()->eval_position(back->param_range().mid_pt());
    // A straight edge between the same ends would have y = 0 all along, so this shows that the
    // reversed edge still follows the curve's bulge.
    EXPECT_GT(mid.y(), 0.5);

    // Any other edge is left alone.
    CurveClass* line = Make<CurveClass>();
    line->m_flags.SetType(ENT_ACURVE);
    EDGE* straight = LineEdge();
    GEI_SetEntity(line, straight);
    EXPECT_EQ(GEI_ReverseKVO(line), 0);
    EXPECT_EQ(GEI_GetEntity(line), straight);
    EXPECT_EQ(GEI_ReverseKVO(MakeSolid("none")), 0);
    // Both edges are still bound to curves, so they are deleted and unbound by hand; for the
    // spline this is the new edge.
    for (CurveClass* c : {spline, line}) {
        api_del_entity(GEI_GetEntity(c));
        GEI_SetEntity(c, nullptr);
    }
}

TEST_F(BindingTest, PartOfASplineIsCutBeforeItIsReversed) {
    // An edge along part of a B-spline: split a spline edge's curve and make an edge on a span.
    const SPAposition pts[] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 0, 0}, {6, 1, 0}};
    EDGE* whole = nullptr;
    ASSERT_TRUE(
        api_mk_ed_cubic(5, pts, SPAunit_vector(0, 0, 0), SPAunit_vector(0, 0, 0), 0.001, whole)
            .ok());
    EDGE* part = nullptr;
    // The edge covers the curve only from its second to its fourth point. Reversing the full
    // B-spline would start at (6, 1, 0), so the ends checked below show that the curve was cut to
    // the span first.
    ASSERT_TRUE(api_make_edge_from_curve(*whole->geometry(), SPAposition(1, 2, 0),
                                         SPAposition(4, 0, 0), part)
                    .ok());
    // The part has to stay usable after the edge whose curve it was made from is deleted.
    api_del_entity(whole);
    CurveClass* c = Make<CurveClass>();
    c->m_flags.SetType(ENT_BSPL);
    GEI_SetEntity(c, part);
    const double length = part->length();
    ASSERT_EQ(GEI_ReverseKVO(c), 1);
    EDGE* back = static_cast<EDGE*>(GEI_GetEntity(c));
    EXPECT_NEAR(distance_to_point(back->start_pos(), SPAposition(4, 0, 0)), 0.0, 1e-6);
    EXPECT_NEAR(distance_to_point(back->end_pos(), SPAposition(1, 2, 0)), 0.0, 1e-6);
    EXPECT_NEAR(back->length(), length, 1e-6);
    api_del_entity(back);
    GEI_SetEntity(c, nullptr);
}

TEST_F(BindingTest, ConvertingToSplinesKeepsTheIds) {
    SolidClass* s = MakeSolid("s", Cylinder(1, 0, 2));
    BODY* before = static_cast<BODY*>(GEI_GetEntity(s));
    // Taken first because the conversion replaces the body; the new one has to carry the same face
    // ids.
    const std::vector<long> faces = Ids(Faces(before));
    ASSERT_EQ(GEI_ConvertToSpline(s), 1);
    BODY* after = static_cast<BODY*>(GEI_GetEntity(s));
    EXPECT_NE(after, before);
    EXPECT_EQ(Ids(Faces(after)), faces);
    // Radius 1 and height 2 give 2 * pi. The tolerance is wider than for the blocks, as the faces
    // are now splines.
    EXPECT_NEAR(Volume(after), 2 * kPi, 1e-4);
    EXPECT_EQ(GEI_ConvertToSpline(MakeSolid("none")), 0);
    GEI_RemoveRBIAttributes();
}

// Closed surfaces have unusual topology: a sphere is one face without edges or coedges, and each
// rim of a cylinder is one closed edge.
TEST_F(BindingTest, SphereAndCylinderTopology) {
    BODY* sphere = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(), 2.0, sphere).ok());
    SolidClass* ball = MakeSolid("ball", sphere);
    EXPECT_EQ(Faces(sphere).size(), 1u);
    EXPECT_TRUE(Edges(sphere).empty());
    // Closed: one face with a surface and no edges, bounding a solid.
    EXPECT_TRUE(Listed(api_get_coedges, sphere).empty());
    EXPECT_EQ(Listed(api_get_lumps, sphere).size(), 1u);
    EXPECT_NEAR(Volume(sphere), 4.0 / 3.0 * kPi * 8.0, 1e-6);
    EXPECT_EQ(Ids(Faces(sphere)), (std::vector<long>{1}));
    EXPECT_EQ(GEI_GetId(sphere), -1); // it has a face, so the body itself takes no id
    (void)ball;

    SolidClass* can = MakeSolid("can", Cylinder(1, 0, 2));
    const std::vector<ENTITY*> edges = Edges(GEI_GetEntity(can));
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_TRUE(static_cast<EDGE*>(edges[0])->closed());
    // The counter runs on from the sphere's face, which took 1: the cylinder's three faces get 2
    // to 4 and its two rims 5 and 6.
    EXPECT_EQ(Ids(edges), (std::vector<long>{5, 6}));
    // The first face is the side, bounded by one loop at each rim.
    EXPECT_EQ(Listed(api_get_loops, Faces(GEI_GetEntity(can))[0]).size(), 2u);
}

TEST_F(BindingTest, ValueConversions) {
    const Pt3D p(1, 2, 3);
    EXPECT_EQ(PosPt(PtPos(p)).z, 3.0);
    // 1.5 is exact in single precision, so widening it to double can be compared for equality.
    EXPECT_EQ(PtPos(DPt3D(1.5f, 0, 0)).x(), 1.5);
    EXPECT_EQ(PtVec(p).y(), 2.0);
    // The direction is normalised on the way: (0, 3, 4) has length 5, so z becomes 4 / 5 = 0.8.
    EXPECT_NEAR(UVecPt(PtUVec(Pt3D(0, 3, 4))).z, 0.8, 1e-12);
}

} // namespace
