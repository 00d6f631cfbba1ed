// The blend solid: per-edge records through its accessors, the type code of every blend kind,
// the bits read from it, and where each kind keeps its setback.

#include "model/solids/blendsolid.h"

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/solidu_feature.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// The first group of tests sets fields on bare blend solids and checks what the accessors make of
// them, with no parent and no geometry. The second group gives blends a real parent body and runs
// Regen on them. Ids join the two: a record names an edge and faces by the ids they carry in the
// parent's body, so the parent must have its body before a record is written. A regenerating test
// therefore goes from parent to link to record to Regen, and then compares volumes, face counts
// and ids.
class BlendSolid : public gei_test::GeiTest {};

// The kind of a blend is not stored as such but worked out from the subtype, S1, S2, S4 and D3, so
// these are the inputs a test sets. The solid has no parent or body, and the caller deletes it.
BlendSolidClass* blend(unsigned char subtype, short s1 = 0, short s2 = 0, short s4 = 0,
                       double d3 = 0.0) {
    auto* b = new BlendSolidClass;
    b->m_flags.SetSubType(subtype);
    b->data.S1 = s1;
    b->data.S2 = s2;
    b->data.S4 = s4;
    b->data.D3 = d3;
    return b;
}

TEST_F(BlendSolid, EveryKindGetsItsTypeCode) {
    struct Case {
        const char* name;
        unsigned char subtype;
        short s1, s2, s4;
        double d3;
        uint32_t code;
    };
    // The rows for 235 also pin which field wins. The first has S1 4, S2 1 and S4 21 and still
    // gives 0x000100, so S1 comes before S2. The second has S2 1 with S4 21 and gives the fixed
    // width, so S2 comes before S4. D3 of 0.5 changes nothing while S4 is 21, but with S4 22 it
    // decides between elliptical and circular.
    const Case cases[] = {
        {"two-ended radius", 235, 4, 1, 21, 0.5, 0x000100},
        {"fixed width", 235, 0, 1, 21, 0.5, 0x400800},
        {"unknown variant", 235, 0, 2, 22, 0.0, 0},
        {"hold line", 235, 0, 0, 21, 0.5, 0x001000},
        {"elliptical", 235, 0, 0, 22, 0.5, 0x500002},
        {"value 3 of 1 counts as elliptical", 235, 0, 0, 22, 1.0, 0x500002},
        {"value 3 below the tolerance is circular", 235, 0, 0, 22, 5e-9, 0xD00001},
        {"constant radius", 235, 0, 0, 22, 0.0, 0xD00001},
        {"advanced 1", 236, 1, 0, 0, 0, 0x100008},
        {"advanced 2", 236, 2, 0, 0, 0, 0x100010},
        {"variable radius", 236, 3, 0, 0, 0, 0x400200},
        {"advanced 6", 236, 6, 0, 0, 0, 0x000400},
        {"advanced 10", 236, 10, 0, 0, 0, 0x100020},
        {"advanced other", 236, 4, 0, 0, 0, 0},
        {"vertex blend", 222, 0, 0, 0, 0, 0x100004},
        {"face fillet", 221, 0, 0, 0, 0, 0x100040},
        {"equal chamfer", 211, 0, 0, 0, 0, 0xF00001},
        {"two-distance chamfer", 211, 0, 20, 0, 0, 0xF00002},
        {"corner chamfer", 211, 0, 21, 0, 0, 0x300008},
        {"chamfer 22", 211, 0, 22, 0, 0, 0x600800},
        {"chamfer 51", 211, 0, 51, 0, 0, 0x601000},
        {"chamfer 211 other", 211, 0, 30, 0, 0, 0},
        {"distance and angle", 175, 0, 0, 0, 0, 0xF00004},
        {"distance and angle 40", 175, 0, 40, 0, 0, 0xE00400},
        {"varying 0", 176, 0, 0, 0, 0, 0xE00100},
        {"varying 30", 176, 0, 30, 0, 0, 0xE00200},
        {"varying other", 176, 0, 40, 0, 0, 0},
        {"single-edge fillet", 210, 0, 0, 0, 0, 0},
        {"block", 120, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlendSolidClass* b = blend(c.subtype, c.s1, c.s2, c.s4, c.d3);
        // 7 is neither of the values the call can write, so an output that was left alone can be
        // told from one set to 0 or 1.
        short chamfer = 7, constant = 7;
        EXPECT_EQ(b->GetBlendType(&chamfer, &constant), c.code);
        if (c.code == 0) {
            EXPECT_EQ(chamfer, 7) << "outputs untouched for no kind";
            EXPECT_EQ(constant, 7);
        } else {
            // The high digit of the code carries the answers: 0x200000 is chamfer, 0x100000
            // constant and 0x400000 multi-valued. 0xF00001 has all three, 0xD00001 is constant and
            // multi-valued but no chamfer, and 0x400800 is multi-valued only.
            EXPECT_EQ(chamfer, (c.code & 0x200000) ? 1 : 0);
            EXPECT_EQ(constant, (c.code & 0x100000) ? 1 : 0);
        }
        EXPECT_EQ(b->IsChamfer(), (c.code & 0x200000) ? 1 : 0);
        // IsFillet and IsVariable are plain opposites of IsChamfer and IsConst. A solid with code
        // 0, even the block in the last row, thus answers 1 to both, so a 1 here does not prove
        // that the solid is a blend.
        EXPECT_EQ(b->IsFillet(), (c.code & 0x200000) ? 0 : 1);
        EXPECT_EQ(b->IsConst(), (c.code & 0x100000) ? 1 : 0);
        EXPECT_EQ(b->IsVariable(), (c.code & 0x100000) ? 0 : 1);
        EXPECT_EQ(b->IsMultiValued(), (c.code & 0x400000) ? 1 : 0);
        EXPECT_EQ(b->GetBlendType(nullptr, nullptr), c.code) << "null outputs are allowed";
        delete b;
    }
}

TEST_F(BlendSolid, TheBitTestsReadAGivenCodeButIsVariableAlwaysAsksTheSolid) {
    BlendSolidClass* b = blend(235, 0, 2); // no kind
    EXPECT_EQ(b->IsChamfer(0xF00001), 1);
    EXPECT_EQ(b->IsFillet(0xF00001), 0);
    EXPECT_EQ(b->IsConst(0xF00001), 1);
    EXPECT_EQ(b->IsMultiValued(0x400800), 1);
    // The code passed in has the constant bit set, so reading it would give 0. The 1 can only come
    // from the solid's own code.
    EXPECT_EQ(b->IsVariable(0xF00001), 1) << "the solid's own code 0 is not constant";
    EXPECT_EQ(b->IsChamfer(), 0);
    EXPECT_EQ(b->IsConst(), 0);
    delete b;
}

TEST_F(BlendSolid, SettersMakeOneRecordPerIdAndChangeItAfterwards) {
    BlendSolidClass* b = blend(235);
    // A new blend has no list until the first setter makes it, so a null MiscList is a normal
    // state that readers must accept.
    ASSERT_EQ(b->data.MiscList, nullptr);
    EXPECT_EQ(b->SetEdgeProperties(41, 3, 4, 0.2, 1), 1);
    ASSERT_NE(b->data.MiscList, nullptr);
    EXPECT_EQ(b->SetEdgeProperties(52, 5, 6, 0.3, 0), 1);
    // Id 41 is already there, so this call overwrites the faces, radius and chain of its record in
    // place. The count stays 2 and the record stays at index 0.
    EXPECT_EQ(b->SetEdgeProperties(41, 7, 8, 0.25, 0), 1);
    EXPECT_EQ(b->MiscCount(), 2);
    EXPECT_EQ(b->MiscAt(0)->Id, 41) << "records keep the order they were first made in";

    long f1 = 0, f2 = 0;
    double r = 0;
    short chain = 9;
    ASSERT_EQ(b->GetEdgeProperties(41, &f1, &f2, &r, &chain), 1);
    EXPECT_EQ(f1, 7);
    EXPECT_EQ(f2, 8);
    EXPECT_DOUBLE_EQ(r, 0.25);
    EXPECT_EQ(chain, 0);

    // The linear setter finds the record that SetEdgeProperties made for 52, because both look up
    // by id alone. Faces 5 and 6 become 1 and 2, and no third record appears.
    EXPECT_EQ(b->SetLinearEdgeProperties(52, 1, 2, 0.1, 0.4, 1), 1);
    double first = 0, second = 0;
    ASSERT_EQ(b->GetLinearEdgeProperties(52, &f1, &f2, &first, &second, &chain), 1);
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 2);
    EXPECT_DOUBLE_EQ(first, 0.1);
    EXPECT_DOUBLE_EQ(second, 0.4);
    EXPECT_EQ(chain, 1);
    EXPECT_EQ(b->MiscCount(), 2);
    delete b;
}

TEST_F(BlendSolid, MissingRecordsLeaveTheOutputsAlone) {
    BlendSolidClass* b = blend(235);
    // The starting values differ from one another and from the record added below, so a stray
    // write or a swapped output would show.
    long f1 = 11, f2 = 12, edge = 13;
    double r = 1.5, v2 = 2.5, v3 = 3.5, v4 = 4.5;
    short chain = 3;
    EXPECT_EQ(b->GetEdgeProperties(9, &f1, &f2, &r, &chain), 0) << "no list at all";
    b->SetEdgeProperties(1, 2, 3, 0.2, 0);
    // The list now exists but holds only id 1, which takes the search past the null list tested
    // above.
    EXPECT_EQ(b->GetEdgeProperties(9, &f1, &f2, &r, &chain), 0);
    EXPECT_EQ(b->GetLinearEdgeProperties(9, &f1, &f2, &r, &v2, &chain), 0);
    EXPECT_EQ(b->GetChamferEdgeProperties(9, &r, &v2, &v3, &v4), 0);
    EXPECT_EQ(b->GetVariableEdgeProperties(9, &edge, &r, &v2), 0);
    // A missing record answers the same as a record whose flip is off, so 0 does not tell the two
    // apart.
    EXPECT_EQ(b->IsFlipEdge(9), 0);
    EXPECT_EQ(f1, 11);
    EXPECT_EQ(f2, 12);
    EXPECT_EQ(edge, 13);
    EXPECT_EQ(r, 1.5);
    EXPECT_EQ(v2, 2.5);
    EXPECT_EQ(v3, 3.5);
    EXPECT_EQ(v4, 4.5);
    EXPECT_EQ(chain, 3);
    delete b;
}

TEST_F(BlendSolid, AFlipOnlyRecordKeepsTheDefaults) {
    BlendSolidClass* b = blend(235);
    EXPECT_EQ(b->SetFlipEdge(77, 1), 1);
    EXPECT_EQ(b->IsFlipEdge(77), 1);
    long f1 = 0, f2 = 0;
    double r = 9;
    short chain = 9;
    // The flip setter had to make the record, so this read succeeds although no radius was ever
    // given. A caller that needs a radius has to look at the value as well as the return: 0.0 and
    // faces of -1 mean nothing was set.
    ASSERT_EQ(b->GetEdgeProperties(77, &f1, &f2, &r, &chain), 1);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(f1, -1);
    EXPECT_EQ(f2, -1);
    EXPECT_EQ(chain, 0);
    EXPECT_EQ(b->MiscAt(0)->N1, -1) << "no point edge";
    b->SetFlipEdge(77, 0);
    EXPECT_EQ(b->IsFlipEdge(77), 0);
    delete b;
}

TEST_F(BlendSolid, ChamferValuesAndRadiusPointsLandInTheirFields) {
    BlendSolidClass* b = blend(211, 0, 20);
    b->SetChamferEdgeProperties(5, 0.2, 0.4, 0.6, 0.8);
    double v[4] = {};
    ASSERT_EQ(b->GetChamferEdgeProperties(5, &v[0], &v[1], &v[2], &v[3]), 1);
    EXPECT_DOUBLE_EQ(v[0], 0.2);
    EXPECT_DOUBLE_EQ(v[1], 0.4);
    EXPECT_DOUBLE_EQ(v[2], 0.6);
    EXPECT_DOUBLE_EQ(v[3], 0.8);

    BlendSolidClass* var = blend(236, 3);
    // For a variable radius the first argument is the id of the radius point and the second is the
    // edge it lies on. Keying by point lets edge 140 hold several radii; keyed by edge, the second
    // call would replace the first.
    var->SetVariableEdgeProperties(1, 140, 0.1, 0.0);
    var->SetVariableEdgeProperties(2, 140, 0.4, 0.5);
    long edge = 0;
    double r = 0, t = 0;
    ASSERT_EQ(var->GetVariableEdgeProperties(2, &edge, &r, &t), 1);
    EXPECT_EQ(edge, 140);
    EXPECT_DOUBLE_EQ(r, 0.4);
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_EQ(var->MiscAt(1)->Id, 2);
    EXPECT_EQ(var->MiscAt(1)->N3, -1) << "a radius point names no face";
    delete b;
    delete var;
}

// This object is a SolidClass and not a BlendSolidClass, so the member accessors cannot be called
// on it. The static forms work because the subtype, data and records belong to the base class.
TEST_F(BlendSolid, APlainSolidFromAFileIsReadThroughTheStaticForms) {
    auto* s = new SolidClass;
    s->m_flags.SetSubType(235);
    BlendSolidClass::SetEdgeProperties(*s, 12, 1, 2, 0.2, 1);
    BlendSolidClass::SetFeatureInteraction(*s, 1);
    double r = 0;
    EXPECT_EQ(BlendSolidClass::GetEdgeProperties(*s, 12, nullptr, nullptr, &r, nullptr), 1);
    EXPECT_DOUBLE_EQ(r, 0.2);
    EXPECT_EQ(BlendSolidClass::GetBlendType(*s, nullptr, nullptr), 0xD00001u);
    EXPECT_EQ(BlendSolidClass::GetFeatureInteraction(*s), 1);
    delete s;
}

TEST_F(BlendSolid, FeatureInteractionIsStoredAsZeroOrOne) {
    BlendSolidClass* b = blend(235);
    b->SetFeatureInteraction(5);
    EXPECT_EQ(b->data.S3, 1);
    EXPECT_EQ(b->GetFeatureInteraction(), 1);
    // Writing the field directly skips the setter, so the getter must reduce the value to 0 or 1
    // by itself: 3 reads as 1.
    b->data.S3 = 3; // an older file
    EXPECT_EQ(b->GetFeatureInteraction(), 1);
    b->SetFeatureInteraction(0);
    EXPECT_EQ(b->data.S3, 0);
    delete b;
}

TEST_F(BlendSolid, SetbacksLiveInValueTwoOrSixAsAbsoluteValues) {
    struct Case {
        const char* name;
        unsigned char subtype;
        short s1, s2, s4;
        int slot; // 0 none, else the parameter value
    };
    // Set beside the type codes above, the kinds with a slot are those whose code has 0x800000.
    // The equal chamfer, 0xF00001, has it, while the corner chamfer, 0x300008, and chamfer 22,
    // 0x600800, are chamfers without it. The fillet keeps its setback in D2 and the chamfers in
    // D6.
    const Case cases[] = {
        {"constant-radius fillet", 235, 0, 0, 22, 2},
        {"hold line", 235, 0, 0, 21, 0},
        {"fixed width", 235, 0, 1, 0, 0},
        {"equal chamfer", 211, 0, 0, 0, 6},
        {"two-distance chamfer", 211, 0, 20, 0, 6},
        {"corner chamfer", 211, 0, 21, 0, 0},
        {"chamfer 22 has the bit but no setback", 211, 0, 22, 0, 0},
        {"distance and angle", 175, 0, 0, 0, 6},
        {"distance and angle 40", 175, 0, 40, 0, 6},
        {"varying 0", 176, 0, 0, 0, 6},
        {"varying 30", 176, 0, 30, 0, 6},
        {"vertex blend", 222, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlendSolidClass* b = blend(c.subtype, c.s1, c.s2, c.s4);
        // Both slots start at zero so that a write to the wrong one shows, as does a write for a
        // kind that has none.
        b->data.D2 = 0.0;
        b->data.D6 = 0.0;
        b->SetSetback(-2.5);
        EXPECT_EQ(b->HasSetback(), c.slot ? 1 : 0);
        EXPECT_EQ(b->data.D2, c.slot == 2 ? 2.5 : 0.0);
        EXPECT_EQ(b->data.D6, c.slot == 6 ? 2.5 : 0.0);
        // A stored setback is an absolute value, so -1 can only remain if GetSetback left the
        // output alone.
        double got = -1;
        EXPECT_EQ(b->GetSetback(got), c.slot ? 1 : 0);
        EXPECT_EQ(got, c.slot ? 2.5 : -1.0);
        // The pointer leads into the solid's own data, so it is valid only as long as the solid,
        // and it is null for a kind without a setback.
        double* at = b->GetSetbackStoragePtr();
        EXPECT_EQ(at, c.slot == 2 ? &b->data.D2 : c.slot == 6 ? &b->data.D6 : nullptr);
        delete b;
    }
    // This solid has a setback of its own in D2, so the 0 for the hold line's code shows that the
    // argument takes the place of the solid's code.
    BlendSolidClass* b = blend(235, 0, 0, 22);
    EXPECT_EQ(b->HasSetback(0x001000), 0) << "a given code is used as it is";
    EXPECT_EQ(b->HasSetback(0xF00004), 1);
    delete b;
}

// ---- blend solids regenerated from their parents

class BlendRegen : public gei_test::GeiTest {
protected:
    void SetUp() override {
        gei_test::GeiTest::SetUp();
        SOLIDU_RegisterFeatures();
    }
    // A plain solid holding a box of the sizes, its corner at `at`.
    SolidClass* Box(double x, double y, double z, SPAvector at) {
        // The block is made centred on the origin, so the offset becomes its centre: height 2
        // moved by 1 in z spans 0 to 2, as Cube needs.
        BODY* b = gei_test::Block(x, y, z);
        EXPECT_TRUE(api_apply_transf(b, translate_transf(at)).ok());
        return MakeSolid("box", b);
    }
    // The 2-cube x, y -1 .. 1, z 0 .. 2.
    SolidClass* Cube() { return Box(2, 2, 2, SPAvector(0, 0, 1)); }
    // Only the subtype and the parent link are set here. The caller still has to add the records,
    // and any S fields its kind depends on, before Regen.
    BlendSolidClass* Blend(unsigned char subtype, SolidClass* parent) {
        auto* b = Make<BlendSolidClass>();
        b->m_flags.SetSubType(subtype);
        LINK_AddPCLink(parent, b, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        return b;
    }
    // The id of the straight edge of the solid with its middle at p.
    static long EdgeId(SolidClass* s, SPAposition p) {
        BODY* body = static_cast<BODY*>(GEI_GetEntity(s));
        for (ENTITY* e : gei_test::Edges(body)) {
            auto* edge = static_cast<EDGE*>(e);
            const SPAposition a = edge->start_pos(), b = edge->end_pos();
            SPAposition m((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, (a.z() + b.z()) / 2);
            // A moved body can keep its vertices in local coordinates and the move in its
            // transform. The cube's top front edge then has its local middle at (0, -1, 1), and
            // only the transform brings it to (0, -1, 2), where the tests look.
            if (body->transform()) m = m * *body->transform();
            if (std::fabs(m.x() - p.x()) + std::fabs(m.y() - p.y()) + std::fabs(m.z() - p.z()) <
                1e-6)
                return GEI_GetId(edge);
        }
        return -1;
    }
    static double Volume(SolidClass* s) {
        double v = 0;
        // No real volume is negative, so a failed measurement cannot pass for an expected value.
        return GEI_ClosedVolume(s, &v) ? v : -1;
    }
    // A fillet of the cube's edge at p made through the accessors, as the fillet tool does.
    BlendSolidClass* Fillet(SolidClass* cube, SPAposition p, double r) {
        BlendSolidClass* f = Blend(235, cube);
        f->data.S4 = 22;
        // The ids are taken from the parent, since the record describes the edge to be rounded,
        // and that edge is gone from the fillet's own body.
        const long edge = EdgeId(cube, p);
        long f1 = -1, f2 = -1;
        EXPECT_EQ(GEI_GetFaceFromEdge(cube, edge, &f1, &f2), 1);
        f->SetEdgeProperties(edge, f1, f2, r, 0);
        return f;
    }
};

TEST_F(BlendRegen, AFilletAndAVariableBlendMadeThroughTheAccessorsRegenerate) {
    SolidClass* cube = Cube();
    BlendSolidClass* fillet = Fillet(cube, SPAposition(0, -1, 2), 0.2);
    ASSERT_EQ(fillet->GetBlendType(), 0xD00001u);
    ASSERT_EQ(fillet->Regen(), 1);
    // Rounding a right-angled edge of length 2 by 0.2 removes (1 - pi/4) * 0.04 * 2 = 0.017168
    // from the volume of 8. The seventh face is the round itself.
    EXPECT_NEAR(Volume(fillet), 7.982832, 1e-6);
    EXPECT_EQ(gei_test::Faces(static_cast<BODY*>(GEI_GetEntity(fillet))).size(), 7u);

    // The variable blend hangs on the cube, not on the fillet, so the same edge is still sharp and
    // can be looked up again.
    BlendSolidClass* variable = Blend(236, cube);
    variable->data.S1 = 3;
    variable->data.S4 = 1;
    const long edge = EdgeId(cube, SPAposition(0, -1, 2));
    // The last argument is the position along the edge from 0 to 1, so the radius runs from 0.1
    // through 0.4 at the middle to 0.2.
    variable->SetVariableEdgeProperties(1, edge, 0.1, 0.0);
    variable->SetVariableEdgeProperties(2, edge, 0.4, 0.5);
    variable->SetVariableEdgeProperties(3, edge, 0.2, 1.0);
    ASSERT_EQ(variable->GetBlendType(), 0x400200u);
    ASSERT_EQ(variable->Regen(), 1);
    EXPECT_EQ(gei_test::Faces(static_cast<BODY*>(GEI_GetEntity(variable))).size(), 7u);
    EXPECT_LT(Volume(variable), 8 - 1e-3);
    // The exact volume depends on how the radius runs between the points, so it is only bounded. A
    // constant 0.4 would remove about 0.0687, and the blend must remove less because 0.4 is its
    // peak.
    EXPECT_GT(Volume(variable), 8 - (1 - 3.14159265358979 / 4) * 0.16 * 2);

    // A vertex blend is refused: the step fails and keeps no body.
    BlendSolidClass* vertex = Blend(222, cube);
    EXPECT_EQ(vertex->Regen(), 0);
    EXPECT_EQ(vertex->data.Status, 3);
}

TEST_F(BlendRegen, ALaterSubtractionOfTheBottomKeepsTheTopAndFilletIds) {
    SolidClass* cube = Cube();
    BODY* before = static_cast<BODY*>(GEI_GetEntity(cube));
    const std::vector<long> cubeFaces = gei_test::Ids(gei_test::Faces(before));
    const long topFront = EdgeId(cube, SPAposition(0, -1, 2));
    BlendSolidClass* fillet = Fillet(cube, SPAposition(0, 1, 2), 0.2); // the top-back edge
    ASSERT_EQ(fillet->Regen(), 1);
    const std::vector<long> filletFaces =
        gei_test::Ids(gei_test::Faces(static_cast<BODY*>(GEI_GetEntity(fillet))));
    ASSERT_EQ(filletFaces.size(), 7u);
    // The fillet's face is found by difference: it is the one id in the fillet's body that the
    // cube did not have.
    long fresh = -1;
    for (long id : filletFaces)
        if (std::find(cubeFaces.begin(), cubeFaces.end(), id) == cubeFaces.end()) fresh = id;
    ASSERT_NE(fresh, -1) << "the fillet face has an id of its own";
    EXPECT_EQ(EdgeId(fillet, SPAposition(0, -1, 2)), topFront);

    // A pocket into the bottom face only.
    SolidClass* tool = Box(0.5, 0.5, 0.5, SPAvector(0, 0, 0));
    SolidClass* cut = Make<SolidClass>();
    cut->m_flags.SetSubType(201);
    // The link class sets the roles: the feature link gives the body that is cut and the normal
    // link gives the tool.
    LINK_AddPCLink(fillet, cut, LINK_SOLID_SUBTRACT, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(tool, cut, LINK_SOLID_SUBTRACT, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(cut->Regen(), 1);
    const std::vector<long> after =
        gei_test::Ids(gei_test::Faces(static_cast<BODY*>(GEI_GetEntity(cut))));
    // The pocket adds faces, so the test asks that the old ids are still present and not that the
    // lists are equal. This includes the bottom face, which keeps its id although the pocket opens
    // through it.
    for (long id : filletFaces)
        EXPECT_NE(std::find(after.begin(), after.end(), id), after.end()) << id;
    EXPECT_EQ(EdgeId(cut, SPAposition(0, -1, 2)), topFront);
    // The half of the tool inside removes 0.5 * 0.5 * 0.25 = 0.0625, leaving 7.920332.
    EXPECT_NEAR(Volume(cut), 7.982832 - 0.5 * 0.5 * 0.25, 1e-6);
}

} // namespace
