// Fillets and booleans regenerated as features of blocks: alone, after the block changes through
// the regeneration of everything due, and after a drawing is written and read back.

#include "modeling/cad_entities/solids/solidu_feature.h"

#include "modeling/acis/gei_edge_lists.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/core/linkuio.h"
#include "modeling/cad_entities/misc/group.h"
#include "modeling/cad_entities/solids/primitives.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solidu_primitive.h"
#include "modeling/cad_entities/solids/tests/native_regen_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
using gei_test::Edges;
using gei_test::Faces;
using gei_test::Ids;

using namespace native_regen_test;

// The loss of rounding a right-angled edge of the length with radius r.
double RoundLoss(double r, double length) {
    return (1 - kPi / 4) * r * r * length;
}

class FeatureRegen : public RegenTest {
protected:
    // A block of base centre at x, y 0 .. size: x and y +- size / 2 around it, z 0 .. size.
    BlockClass* Block(double x, double size) {
        auto* b = Add<BlockClass>(Pt3D(x, 0, 0), size, size, size);
        EXPECT_EQ(b->Regen(), 1);
        return b;
    }
    SolidClass* Feature(unsigned char subtype) {
        auto* s = Add<SolidClass>();
        s->m_flags.SetSubType(subtype);
        return s;
    }
    // A fillet of the block's edge with its middle at p, radius r.
    SolidClass* Fillet(SolidClass* block, SPAposition p, double r) {
        SolidClass* f = Feature(235);
        LINK_AddPCLink(block, f, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        EDGE* e = EdgeAt(BodyOf(block), p);
        EXPECT_NE(e, nullptr);
        if (!e) return f;
        SolidMiscClass m;
        m.Id = static_cast<int32_t>(GEI_GetId(e));
        long f1 = -1, f2 = -1;
        EXPECT_EQ(FacesFromEdge(e, &f1, &f2), 1);
        m.N3 = f1;
        m.N4 = f2;
        m.V1 = r;
        f->AddMisc(m);
        return f;
    }
    SolidClass* Find(int32_t id) const {
        for (EntData* e : Entities())
            if (e->m_flags.entityId == id) return dynamic_cast<SolidClass*>(e);
        return nullptr;
    }
};

TEST_F(FeatureRegen, AFilletFollowsItsBlockOntoTheSameEdge) {
    BlockClass* block = Block(0, 2);
    const long edge = GEI_GetId(EdgeAt(BodyOf(block), SPAposition(1, 1, 1)));
    SolidClass* fillet = Fillet(block, SPAposition(1, 1, 1), 0.2);
    ASSERT_EQ(fillet->Regen(), 1);
    EXPECT_NEAR(VolumeOf(fillet), 7.982832, 1e-6);
    EXPECT_EQ(Faces(BodyOf(fillet)).size(), 7u);
    EXPECT_NEAR(VolumeOf(block), 8, 1e-9) << "the parent keeps its body";

    double sizes[3] = {2, 2, 3};
    SOLIDU_EditBlock(block, sizes);
    LINK_SetRegenDue(1, block);
    ASSERT_EQ(LINKUIO_RegenAll(1), 1);
    EXPECT_NEAR(VolumeOf(block), 12, 1e-9);
    EXPECT_NEAR(VolumeOf(fillet), 12 - RoundLoss(0.2, 3), 1e-6);
    EXPECT_EQ(fillet->data.Status, 0);
    // The block's edge kept its id, and it is that edge that is rounded, not another one.
    ASSERT_NE(EdgeAt(BodyOf(block), SPAposition(1, 1, 1.5)), nullptr);
    EXPECT_EQ(GEI_GetId(EdgeAt(BodyOf(block), SPAposition(1, 1, 1.5))), edge);
    EXPECT_EQ(EdgeAt(BodyOf(fillet), SPAposition(1, 1, 1.5)), nullptr);
    for (SPAposition other :
         {SPAposition(-1, 1, 1.5), SPAposition(1, -1, 1.5), SPAposition(-1, -1, 1.5)})
        EXPECT_NE(EdgeAt(BodyOf(fillet), other), nullptr);
    EXPECT_EQ(Faces(BodyOf(fillet)).size(), 7u);
}

TEST_F(FeatureRegen, BooleansOfTwoBlocksRegenerateFromTheirLinks) {
    struct Case {
        const char* name;
        unsigned char subtype;
        short kind;
        double volume;
    };
    // Two 2-cubes overlapping by half: 12 together, 4 in common, 4 left of the first.
    const Case cases[] = {
        {"union", 200, LINK_SOLID_UNION, 12},
        {"subtraction", 201, LINK_SOLID_SUBTRACT, 4},
        {"intersection", 202, LINK_SOLID_INTERSECT, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockClass* first = Block(0, 2);
        BlockClass* second = Block(1, 2);
        SolidClass* result = Feature(c.subtype);
        LINK_AddPCLink(first, result, c.kind, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(second, result, c.kind, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(result->Regen(), 1);
        EXPECT_NEAR(VolumeOf(result), c.volume, 1e-9);
        EXPECT_NEAR(VolumeOf(first), 8, 1e-9);
        EXPECT_NEAR(VolumeOf(second), 8, 1e-9);

        // Without its second parent the feature fails and keeps what it had.
        SolidClass* lone = Feature(c.subtype);
        LINK_AddPCLink(first, lone, c.kind, 0, LINK_CLASS_FEATURE);
        EXPECT_EQ(lone->Regen(), 0);
        EXPECT_EQ(lone->data.Status, 3);
    }
}

TEST_F(FeatureRegen, AGroupAmongTheUnionsParentsStandsForItsSolids) {
    BlockClass* left = Block(-1, 2);
    BlockClass* middle = Block(0, 2);
    BlockClass* right = Block(1, 2);
    auto* group = Add<GroupClass>();
    LINK_AddPCLink(left, group, LINK_GROUP, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(right, group, LINK_GROUP, 0, LINK_CLASS_NORMAL);

    // As the tools: both of its blocks join the base, x -2 .. 2.
    SolidClass* tools = Feature(200);
    LINK_AddPCLink(middle, tools, LINK_SOLID_UNION, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(group, tools, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(tools->Regen(), 1);
    EXPECT_NEAR(VolumeOf(tools), 16, 1e-9);

    // As the base: its first block is the base and its second the one tool, x -2 .. 2 again.
    SolidClass* base = Feature(200);
    LINK_AddPCLink(group, base, LINK_SOLID_UNION, 0, LINK_CLASS_FEATURE);
    ASSERT_EQ(base->Regen(), 1);
    EXPECT_NEAR(VolumeOf(base), 16, 1e-9) << "two blocks side by side, united";

    // An empty group is no base.
    auto* empty = Add<GroupClass>();
    SolidClass* none = Feature(200);
    LINK_AddPCLink(empty, none, LINK_SOLID_UNION, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(middle, none, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL);
    EXPECT_EQ(none->Regen(), 0);
}

TEST_F(FeatureRegen, ABlockWithAFilletReopensWithItsVolumeAndIds) {
    struct Case {
        char mode;
        short flavour;
    };
    for (Case c : {Case{2, 10}, Case{1, 10}, Case{2, 5}}) {
        SCOPED_TRACE(std::to_string(c.mode));
        NewDocument();
        BlockClass* block = Block(0, 2);
        SolidClass* fillet = Fillet(block, SPAposition(1, 1, 1), 0.2);
        ASSERT_EQ(fillet->Regen(), 1);
        const int32_t blockId = block->m_flags.entityId, filletId = fillet->m_flags.entityId;
        const std::vector<long> blockFaces = Ids(Faces(BodyOf(block)));
        const std::vector<long> filletFaces = Ids(Faces(BodyOf(fillet)));
        const std::vector<long> filletEdges = Ids(Edges(BodyOf(fillet)));
        Save("fillet.vq3", c.mode, c.flavour);

        NewDocument();
        ASSERT_EQ(Open("fillet.vq3", c.mode), 1) << NATIVE_LastReadReport();
        SolidClass* b = Find(blockId);
        SolidClass* f = Find(filletId);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(f, nullptr);
        // A compact file leaves out the bodies its solids rebuild (the block's): rebuilt, they
        // take back the ids they were written with.
        if (!b->data.Body) {
            LINK_SetRegenDue(1, b);
            ASSERT_EQ(LINKUIO_RegenAll(1), 1);
        }
        EXPECT_EQ(f->m_flags.subtype, 235);
        EXPECT_NEAR(VolumeOf(b), 8, 1e-9);
        EXPECT_NEAR(VolumeOf(f), 8 - RoundLoss(0.2, 2), 1e-6);
        EXPECT_EQ(Ids(Faces(BodyOf(b))), blockFaces);
        EXPECT_EQ(Ids(Faces(BodyOf(f))), filletFaces);
        EXPECT_EQ(Ids(Edges(BodyOf(f))), filletEdges);
        // And it regenerates again from what was read.
        ASSERT_EQ(f->Regen(), 1);
        EXPECT_NEAR(VolumeOf(f), 8 - RoundLoss(0.2, 2), 1e-6);
        EXPECT_EQ(Ids(Faces(BodyOf(f))), filletFaces);
    }
}

} // namespace
