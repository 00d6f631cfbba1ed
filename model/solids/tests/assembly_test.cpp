// The assembly constraint solid: mates, aligns, connections and inserts place a copy of the
// moving solid against the fixed one, follow the fixed solid on regeneration, never mirror the
// part, and keep the previous body when a step fails.

#include "model/solids/assembly.h"

#include <cmath>
#include <functional>
#include <vector>

#include "foundation/geometry/v3.h"
#include "foundation/strings/testing/teststrings.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/primitives.h"
#include "model/solids/solidu_data.h"

namespace {

using solidu::Dot;

// Checks assembly constraints by building real bodies, regenerating an assembly solid linked to a
// moving and a fixed parent, and measuring faces of the resulting copy. The fixture creates and
// owns the solids, makes the links and finds faces by normal or by kind. Face ids are taken from
// the moving solid and then used on the assembly too, so the tests rely on the copy keeping the
// ids of its source. A usual test links the parents, sets the from and to faces, calls Regen and
// compares positions and normals with the fixed solid.
const Pt3D kUp(0, 0, 1), kDown(0, 0, -1), kEast(1, 0, 0), kNorth(0, 1, 0);

// Assemblies are held in both lists: solids_ owns every solid handed to Keep, while assemblies_
// only marks those whose links must be removed first.
class AssemblySolid : public gei_test::GeiTest {
protected:
    // Links go first because the solids are deleted in the order they were made, which puts the
    // parents before the assembly that links to them.
    void TearDown() override {
        for (SolidClass* a : assemblies_)
            LINK_RemoveLinks(a, 0, 0);
        for (SolidClass* s : solids_) {
            GEI_Delete(s);
            delete s;
        }
        solids_.clear();
        assemblies_.clear();
        gei_test::GeiTest::TearDown();
    }
    // Takes ownership of s until TearDown and returns it with its own type, so a creation can be
    // wrapped in place.
    template <class T> T* Keep(T* s) {
        solids_.push_back(s);
        return s;
    }
    // The fixed block: 2 x 2 x 2 standing on the origin. The moving block: 1 x 2 x 3 (no two
    // sides alike) standing on (5, 0, 0).
    SolidClass* Fixed() { return Keep(new BlockClass(Pt3D(0, 0, 0), 2, 2, 2)); }
    SolidClass* Moving() { return Keep(new BlockClass(Pt3D(5, 0, 0), 1, 2, 3)); }

    // The two parents are told apart by link class: the moving solid is linked as the feature, the
    // fixed one as a normal parent. The constraint faces are left for the test to set.
    AssemblyClass* Link(SolidClass* moving, SolidClass* fixed, short kind) {
        auto* a = Keep(new AssemblyClass);
        assemblies_.push_back(a);
        a->SetAsmType(kind);
        EXPECT_EQ(LINK_AddPCLink(moving, a, LINK_ASSEMBLY, 0, LINK_CLASS_FEATURE), 1);
        EXPECT_EQ(LINK_AddPCLink(fixed, a, LINK_ASSEMBLY, 0, LINK_CLASS_NORMAL), 1);
        return a;
    }

    // The planar face of s whose outward normal at its middle is n.
    static long FaceFacing(SolidClass* s, Pt3D n) {
        for (ENTITY* f : gei_test::Faces(s->data.Body)) {
            const long id = GEI_GetId(f);
            Pt3D p, normal;
            // Planar faces are the ones of type 1. The limit of 0.999999 accepts normals within
            // about 0.08 degrees of n, which must be a unit vector for the comparison to hold.
            if (GEI_GetFaceType(s, id, nullptr, nullptr, nullptr, nullptr, nullptr) == 1 &&
                GEI_SolidPtNorm(s, id, kMid, kMid, &p, &normal) && Dot(normal, n) > 0.999999)
                return id;
        }
        ADD_FAILURE() << "no face facing " << n.x << " " << n.y << " " << n.z;
        return -1;
    }
    // Gives the first face of the kind in body order, so it suits bodies with a single such face.
    // The tests use kind 2 for a cylinder's side and kind 3 for a sphere.
    static long FaceOfKind(SolidClass* s, long kind) {
        for (ENTITY* f : gei_test::Faces(s->data.Body))
            if (GEI_GetFaceType(s, GEI_GetId(f), nullptr, nullptr, nullptr, nullptr, nullptr) ==
                kind)
                return GEI_GetId(f);
        ADD_FAILURE() << "no face of kind " << kind;
        return -1;
    }
    static Pt3D PointOf(SolidClass* s, long face, Pt3D* normal = nullptr) {
        Pt3D p, n;
        EXPECT_EQ(GEI_SolidPtNorm(s, face, kMid, kMid, &p, &n), 1);
        if (normal) *normal = n;
        return p;
    }

    static constexpr double kMid = 1000.5; // the middle of a face's parameter box

private:
    std::vector<SolidClass*> solids_;
    std::vector<SolidClass*> assemblies_;
};

// The orientation of the copy: +1 when the moving block's east, north and up faces still form
// a right-handed frame (a rotation), -1 for a mirror image.
double Handedness(SolidClass* copy, long east, long north, long up) {
    // The triple product of three unit normals. East (1,0,0) crossed with north (0,1,0) gives
    // (0,0,1), and its product with up is 1. Any rotation keeps that value, while a reflection
    // turns it into -1.
    Pt3D a, b, c, p;
    GEI_SolidPtNorm(copy, east, 1000.5, 1000.5, &p, &a);
    GEI_SolidPtNorm(copy, north, 1000.5, 1000.5, &p, &b);
    GEI_SolidPtNorm(copy, up, 1000.5, 1000.5, &p, &c);
    return Dot(a ^ b, c);
}

// Each case builds its own pair of blocks, so no placement carries over to the next. The expected
// product of the normals is -1 for mates, whose faces look at each other, and 1 for aligns, whose
// faces look the same way.
TEST_F(AssemblySolid, MatesAndAlignsMeetTheFixedFaceAtTheOffsetWithoutMirroringThePart) {
    struct Case {
        const char* name;
        short kind;
        Pt3D movingFace, fixedFace;
        double offset;
        double dot; // nA' . nB afterwards
    } const cases[] = {
        {"mate of faces that already face each other", 1, kDown, kUp, 0.0, -1},
        {"mate of faces with the same normal (a half turn)", 1, kUp, kUp, 0.0, -1},
        {"mate of a side face with an offset", 1, kEast, kUp, 0.5, -1},
        {"mate with a negative offset onto a side", 1, kNorth, kEast, -0.25, -1},
        {"align of parallel faces", 2, kUp, kUp, 0.0, 1},
        {"align of opposite faces (a half turn)", 2, kDown, kUp, 0.0, 1},
        {"align of a side face", 2, kEast, kNorth, 0.0, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* fixed = Fixed();
        SolidClass* moving = Moving();
        // These three are found before regeneration, on the block in its known position; on the
        // turned copy the same faces may point anywhere.
        const long east = FaceFacing(moving, kEast), north = FaceFacing(moving, kNorth),
                   up = FaceFacing(moving, kUp);
        const long from = FaceFacing(moving, c.movingFace), to = FaceFacing(fixed, c.fixedFace);
        AssemblyClass* a = Link(moving, fixed, c.kind);
        a->SetFromFace(from, kMid, kMid);
        a->SetToFace(to, kMid, kMid);
        a->SetOffset(c.offset);
        const Pt3D movingBefore = PointOf(moving, from);
        ASSERT_EQ(a->Regen(), 1);
        Pt3D nA, nB;
        const Pt3D pA = PointOf(a, from, &nA);
        const Pt3D pB = PointOf(fixed, to, &nB);
        EXPECT_NEAR(Dot(nA, nB), c.dot, 1e-9);
        // The offset is measured along the fixed face's outward normal. With 0.5 on the top at z =
        // 2 the moved face lies at z = 2.5; with -0.25 on the east side at x = 1 it lies at x =
        // 0.75, inside the fixed block.
        EXPECT_NEAR(Dot(pA - pB, nB), c.offset, 1e-9);
        EXPECT_NEAR(Handedness(a, east, north, up), 1.0, 1e-9) << "a mirror image";
        // The moving solid itself stays where it was.
        const Pt3D movingAfter = PointOf(moving, from);
        EXPECT_NEAR(V3Dist2Pts(movingBefore, movingAfter), 0.0, 1e-12);
    }
}

TEST_F(AssemblySolid, TheTurnOntoADirectionIsARotationAboutTheCentre) {
    const Pt3D centre(1, -2, 3);
    for (Pt3D n : {kUp, kEast, kNorth, Pt3D(1, 2, 3)}) {
        // n is a copy, so normalizing it leaves the shared constants alone; (1, 2, 3) needs it for
        // the product below to reach 1.
        n.normalize();
        // Opposite and equal directions are the special cases, since their cross product is zero
        // and gives no axis to turn about. The third direction is neither parallel to n nor of
        // unit length.
        for (Pt3D from : {solidu::Times(n, -1), n, Pt3D(0.3, -0.4, 0.5)}) {
            const Matrix4 m = ASSEMBLY_TurnAbout(centre, from, n);
            // Subtracting the image of the centre removes the translation held in the matrix and
            // leaves just the turned direction.
            const Pt3D turned = (centre + from) * m - centre * m;
            from.normalize();
            EXPECT_NEAR(Dot(solidu::Unit(turned), n), 1.0, 1e-9);
            EXPECT_NEAR(V3Dist2Pts(centre * m, centre), 0.0, 1e-12) << "the centre stays";
            // A reflection could also carry the direction onto n and keep the centre, but its
            // determinant would be -1.
            EXPECT_NEAR(m.Determinate(), 1.0, 1e-9) << "not a mirror";
        }
    }
}

TEST_F(AssemblySolid, RegenerationAfterTheFixedSolidMovedMovesOnlyTheAssembly) {
    SolidClass* fixed = Fixed();
    SolidClass* moving = Moving();
    const long from = FaceFacing(moving, kDown), to = FaceFacing(fixed, kUp);
    AssemblyClass* a = Link(moving, fixed, 1);
    a->SetFromFace(from, kMid, kMid);
    a->SetToFace(to, kMid, kMid);
    ASSERT_EQ(a->Regen(), 1);
    // The fixed block stands on z = 0 and is 2 high, so the mated bottom face comes to rest at z =
    // 2.
    EXPECT_NEAR(PointOf(a, from).z, 2.0, 1e-9);
    const Pt3D movingBefore = PointOf(moving, from);

    // Raising the base by 3 puts the top at 3 + 2 = 5. The fixed solid regenerates before the
    // assembly, so that its body already has the new top when the assembly is placed against it.
    fixed->m_pts[0] = Pt3D(0, 0, 3);
    ASSERT_EQ(fixed->Regen(), 1);
    ASSERT_EQ(a->Regen(), 1);
    EXPECT_NEAR(PointOf(a, from).z, 5.0, 1e-9);
    EXPECT_NEAR(V3Dist2Pts(PointOf(moving, from), movingBefore), 0.0, 1e-12);
    // The offset edit is seen at the next regeneration.
    a->SetOffset(1.5);
    ASSERT_EQ(a->Regen(), 1);
    // The fixed top is still at 5 and its normal points up, so the offset gives 5 + 1.5 = 6.5.
    EXPECT_NEAR(PointOf(a, from).z, 6.5, 1e-9);
}

// Starts each case from a mate that worked, then spoils one thing, so a failure has a known body
// and placement to be compared with.
TEST_F(AssemblySolid, AFailedStepKeepsThePreviousBody) {
    struct Case {
        const char* name;
        std::function<void(AssemblyClass*, SolidClass* moving, SolidClass* fixed)> spoil;
    } const cases[] = {
        {"a to-face the fixed solid does not have",
         [](AssemblyClass* a, SolidClass*, SolidClass*) { a->SetToFace(987654, kMid, kMid); }},
        {"a from-face the moving solid does not have",
         [](AssemblyClass* a, SolidClass*, SolidClass*) { a->SetFromFace(987654, kMid, kMid); }},
        {"a missing fixed parent",
         [](AssemblyClass* a, SolidClass*, SolidClass* fixed) { LINK_RemovePCLink(fixed, a); }},
        {"a cylinder align of planar faces",
         [](AssemblyClass* a, SolidClass*, SolidClass*) { a->SetAsmType(3); }},
        {"concentric spheres of planar faces",
         [](AssemblyClass* a, SolidClass*, SolidClass*) { a->SetAsmType(4); }},
        {"a connection without its flag",
         [](AssemblyClass* a, SolidClass*, SolidClass*) { a->SetAsmType(5); }},
        {"an insert whose cylinder faces are planes",
         [](AssemblyClass* a, SolidClass* moving, SolidClass* fixed) {
             // The from and to faces still form a valid mate here. What fails is the second pair
             // of faces, kept as ids in D6 and D7, because both are planes and give no axis.
             a->SetAsmType(6);
             a->data.D6 = static_cast<double>(FaceFacing(moving, kEast));
             a->data.D7 = static_cast<double>(FaceFacing(fixed, kEast));
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* fixed = Fixed();
        SolidClass* moving = Moving();
        const long from = FaceFacing(moving, kDown), to = FaceFacing(fixed, kUp);
        AssemblyClass* a = Link(moving, fixed, 1);
        a->SetFromFace(from, kMid, kMid);
        a->SetToFace(to, kMid, kMid);
        ASSERT_EQ(a->Regen(), 1);
        // The pointer is kept so that the check below proves the very same body remains, not an
        // equal one built again.
        ENTITY* body = a->data.Body;
        const Pt3D placed = PointOf(a, from);
        c.spoil(a, moving, fixed);
        EXPECT_EQ(a->Regen(), 0);
        EXPECT_EQ(a->data.Status, 3);
        EXPECT_EQ(a->data.Body, body);
        EXPECT_NEAR(V3Dist2Pts(PointOf(a, from), placed), 0.0, 1e-12);
    }
}

// Unlike a failed step, an unknown kind reports success: AssemblyRegen gives 1 and the earlier
// body stays in place.
TEST_F(AssemblySolid, AKindOutsideTheConstraintsLeavesTheBody) {
    SolidClass* fixed = Fixed();
    SolidClass* moving = Moving();
    AssemblyClass* a = Link(moving, fixed, 1);
    a->SetFromFace(FaceFacing(moving, kDown), kMid, kMid);
    a->SetToFace(FaceFacing(fixed, kUp), kMid, kMid);
    ASSERT_EQ(a->Regen(), 1);
    ENTITY* body = a->data.Body;
    a->SetAsmType(7);
    EXPECT_EQ(a->AssemblyRegen(), 1);
    EXPECT_EQ(a->data.Body, body);
    const TestStringTable strings({{3846, "Align"}});
    EXPECT_EQ(std::string(a->GetSubName(nullptr, 0, 0)), "") << "a type outside 1 to 6 is unnamed";
    a->SetAsmType(2);
    EXPECT_EQ(std::string(a->GetSubName(nullptr, 0, 0)), "Align");
}

TEST_F(AssemblySolid, CylinderAlignsBringTheAxesTogetherAndSpheresTheirCentres) {
    // Cylinders: the fixed one along +z at the origin, the moving one lying along x (its axis
    // reversed to -x by its frame) away from it: only the axis line moves onto the other.
    SolidClass* fixed = Keep(new CylinderClass(Pt3D(0, 0, 0), 1, 1, 4));
    auto* moving = Keep(new CylinderClass(Pt3D(6, 3, 1), Pt3D(2, 3, 1), 0.5, 0.5));
    ASSERT_NE(moving->data.Body, nullptr);
    const long from = FaceOfKind(moving, 2), to = FaceOfKind(fixed, 2);
    AssemblyClass* a = Link(moving, fixed, 3);
    // The position on the side face does not matter for this constraint, as the axis is a property
    // of the whole face; zeros are enough.
    a->SetFromFace(from, 0, 0);
    a->SetToFace(to, 0, 0);
    ASSERT_EQ(RegenAlignCylinder(a), 1);
    Pt3D o, axis;
    ASSERT_EQ(GEI_GetFaceType(a, from, &o, &axis, nullptr, nullptr, nullptr), 2);
    axis.normalize();
    // The absolute value accepts an axis running either way along z. The height of o is not
    // checked, since the constraint brings the lines together and leaves the position along them
    // open.
    EXPECT_NEAR(std::fabs(axis.z), 1.0, 1e-9);
    EXPECT_NEAR(o.x, 0.0, 1e-9);
    EXPECT_NEAR(o.y, 0.0, 1e-9);

    // Spheres: the moving centre lands on the fixed one.
    auto sphere = [&](Pt3D c, double r) {
        SolidClass* s = Keep(new SolidClass);
        BODY* b = nullptr;
        EXPECT_TRUE(api_solid_sphere(SPAposition(c.x, c.y, c.z), r, b).ok());
        GEI_AssignBody(s, b, 0);
        return s;
    };
    SolidClass* ball = sphere(Pt3D(1, 2, 3), 1);
    SolidClass* bowl = sphere(Pt3D(-4, 0, 7), 2);
    AssemblyClass* s = Link(ball, bowl, 4);
    // Parameters 0 and 1 on a spherical face name the sphere's centre, the same code that
    // GetSphereConnection gives.
    s->SetFromFace(FaceOfKind(ball, 3), 0, 1);
    s->SetToFace(FaceOfKind(bowl, 3), 0, 1);
    ASSERT_EQ(s->Regen(), 1);
    Pt3D centre;
    // Reads the centre back from the copy's own spherical face, so it is the placed body that is
    // measured. The radii differ, 1 and 2, which shows that only the centres have to agree.
    ASSERT_EQ(GetConnectPt(s, FaceOfKind(s, 3), &centre, 0, 1), 1);
    EXPECT_NEAR(V3Dist2Pts(centre, Pt3D(-4, 0, 7)), 0.0, 1e-9);
}

// A connection is an id with two parameters. A circle's centre is coded 0.5, 0.5; a point on an
// edge has its place along the edge in u, from 0 to 1, and 0 in v. Each code found is turned back
// into a point, which must match the pick.
TEST_F(AssemblySolid, ConnectionCodesNameCircleCentresSphereCentresAndEdgePoints) {
    SolidClass* cylinder = Keep(new CylinderClass(Pt3D(0, 0, 0), 1, 1, 4));
    SolidClass* block = Moving(); // x 4.5..5.5, y -1..1, z 0..3
    struct Case {
        const char* name;
        SolidClass* solid;
        Pt3D pick;
        bool found;
        double u, v;
    } const cases[] = {
        {"the centre of the cylinder's top circle", cylinder, {0, 0, 4}, true, 0.5, 0.5},
        {"a point on a vertical block edge", block, {5.5, 1, 1.5}, true, -1, 0},
        {"a block corner (the end of an edge)", block, {5.5, 1, 3}, true, -1, 0},
        {"a point off every edge", block, {5, 0, 1.5}, false, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        long id = -7;
        // Starting from 9 shows that a pick with no connection sets both parameters to 0 and does
        // not merely leave them alone.
        double u = 9, v = 9;
        EXPECT_EQ(GetConnection(c.solid, c.pick, &id, &u, &v), c.found ? 1 : 0);
        if (!c.found) {
            EXPECT_EQ(u, 0);
            EXPECT_EQ(v, 0);
            continue;
        }
        // A negative u in the table means that the exact value is not fixed, as it depends on the
        // direction of the edge; the range is still checked.
        if (c.u >= 0) {
            EXPECT_EQ(u, c.u);
        }
        EXPECT_GE(u, 0.0);
        EXPECT_LE(u, 1.0);
        EXPECT_EQ(v, c.v);
        Pt3D back;
        ASSERT_EQ(GetConnectPt(c.solid, id, &back, u, v), 1);
        EXPECT_NEAR(V3Dist2Pts(back, c.pick), 0.0, 1e-6);
    }
    // A sphere's centre is its face's code; a point away from the centre is none.
    SolidClass* ball = Keep(new SolidClass);
    BODY* b = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(1, 1, 1), 2, b).ok());
    GEI_AssignBody(ball, b, 0);
    const long face = FaceOfKind(ball, 3);
    long id = 0;
    double u = 5, v = 5;
    EXPECT_EQ(GetSphereConnection(ball, Pt3D(1, 1, 1), face, &id, &u, &v), 1);
    EXPECT_EQ(id, face);
    EXPECT_EQ(u, 0);
    EXPECT_EQ(v, 1);
    // One thousandth away from the centre is already too far to count as the centre.
    EXPECT_EQ(GetSphereConnection(ball, Pt3D(1, 1, 1.001), face, &id, &u, &v), 0);
    // A planar face has no centre to offer, so it is refused whatever the point.
    EXPECT_EQ(GetSphereConnection(block, Pt3D(5, 0, 0), FaceFacing(block, kUp), &id, &u, &v), 0);

    // A connection constraint carries the block's corner onto the cylinder's top centre.
    long fromId = 0, toId = 0;
    double fu = 0, fv = 0, tu = 0, tv = 0;
    ASSERT_EQ(GetConnection(block, Pt3D(5.5, 1, 3), &fromId, &fu, &fv), 1);
    ASSERT_EQ(GetConnection(cylinder, Pt3D(0, 0, 4), &toId, &tu, &tv), 1);
    AssemblyClass* a = Link(block, cylinder, 5);
    a->SetFromFace(fromId, fu, fv);
    a->SetToFace(toId, tu, tv);
    // Kind 5 needs this flag as well as the two codes; without it the regeneration fails, as the
    // failed step cases show.
    a->SetConnection(1);
    ASSERT_EQ(a->Regen(), 1);
    Pt3D corner;
    // The code taken from the block is resolved on the assembly, which tells where the same corner
    // went.
    ASSERT_EQ(GetConnectPt(a, fromId, &corner, fu, fv), 1);
    EXPECT_NEAR(V3Dist2Pts(corner, Pt3D(0, 0, 4)), 0.0, 1e-6);
}

TEST_F(AssemblySolid, AnInsertPutsThePinOnTheHoleAxisAndItsFaceOnTheFixedFace) {
    // A pin (cylinder r 0.5 along x) into a post (cylinder r 1 along z), the pin's base face
    // mated onto the post's top with an offset.
    SolidClass* post = Keep(new CylinderClass(Pt3D(0, 0, 0), 1, 1, 4));
    auto* pin = Keep(new CylinderClass(Pt3D(6, 3, 1), Pt3D(9, 3, 1), 0.5, 0.5));
    ASSERT_NE(pin->data.Body, nullptr);
    // The pin's face towards -x (its base) and the post's top.
    const long pinBase = FaceFacing(pin, Pt3D(-1, 0, 0));
    const long postTop = FaceFacing(post, kUp);
    AssemblyClass* a = Link(pin, post, 6);
    a->SetFromFace(pinBase, kMid, kMid);
    a->SetToFace(postTop, kMid, kMid);
    a->SetOffset(0.25);
    // The faces that give the two axes are stored apart from the mated faces, as ids converted to
    // double.
    a->data.D6 = static_cast<double>(FaceOfKind(pin, 2));
    a->data.D7 = static_cast<double>(FaceOfKind(post, 2));
    ASSERT_EQ(a->Regen(), 1);
    Pt3D o, axis;
    ASSERT_EQ(GEI_GetFaceType(a, FaceOfKind(pin, 2), &o, &axis, nullptr, nullptr, nullptr), 2);
    // Only x and y are compared: the axis now runs along z through the origin, and o may be any
    // point on it.
    EXPECT_NEAR(o.x, 0.0, 1e-9);
    EXPECT_NEAR(o.y, 0.0, 1e-9);
    Pt3D n;
    const Pt3D base = PointOf(a, pinBase, &n);
    // The post's top is at z = 4 and its normal points up, so the offset of 0.25 puts the base at
    // 4.25, facing down as a mate requires.
    EXPECT_NEAR(base.z, 4.25, 1e-9);
    EXPECT_NEAR(n.z, -1.0, 1e-9);
    // The stored constraint is as it was.
    long id = 0;
    double u = 0, v = 0;
    // Regenerating uses both pairs of faces; the from face must still be the pin's base
    // afterwards, or the next regeneration would solve another constraint.
    a->GetFromFace(&id, &u, &v);
    EXPECT_EQ(id, pinBase);
    EXPECT_EQ(u, kMid);
}

} // namespace
