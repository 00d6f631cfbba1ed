// Fillets and booleans regenerated as features of blocks: alone, after the block changes through
// the regeneration of everything due, and after a drawing is written and read back.

#include "model/solids/solidu_feature.h"

#include "model/annotations/group.h"
#include "model/entities/featclues.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/gei_face_queries.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_primitive.h"
#include "model/solids/tests/native_regen_fixture.h"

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

// A 4 x 3 block standing on z = 0 less an upright cylinder of radius 0.75 through it, the rims
// of the hole blended by 0.2 (the top, the bottom or both), then the block made taller or lower:
// the blend rounds the rims where they now are.
TEST_F(FeatureRegen, ABlendOnAHolesRimFollowsTheBlocksNewHeight) {
    struct Case {
        const char* name;
        bool top, bottom;
        double height;
    };
    const Case cases[] = {
        {"top rim, taller", true, false, 3},  {"bottom rim, taller", false, true, 3},
        {"both rims, taller", true, true, 3}, {"top rim, a little taller", true, false, 2.5},
        {"top rim, lower", true, false, 1.5}, {"both rims, lower", true, true, 1.5},
    };
    constexpr double kRadius = 0.75, kBlend = 0.2;
    // The circular edges of the body at height z and radius r about the z axis.
    auto circles = [](BODY* b, double z, double r) {
        std::vector<EDGE*> out;
        for (ENTITY* e : Edges(b)) {
            auto* edge = static_cast<EDGE*>(e);
            SPAposition p = edge->start_pos();
            if (b->transform()) p = p * *b->transform();
            if (std::fabs(p.z() - z) < 1e-6 && std::fabs(std::hypot(p.x(), p.y()) - r) < 1e-6)
                out.push_back(edge);
        }
        return out;
    };
    // The blend finds its edges again by their clues, as in the program.
    struct ClueQueries {
        FeatureClueQueries saved = FEATU_ClueQueries();
        ClueQueries() { GEI_InstallFeatureClueQueries(); }
        ~ClueQueries() { FEATU_SetClueQueries(saved); }
    } queries;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        auto* block = Add<BlockClass>(Pt3D(0, 0, 0), 4, 3, 2);
        ASSERT_EQ(block->Regen(), 1);
        auto* cylinder = Add<CylinderClass>(Pt3D(0, 0, -1), kRadius, kRadius, 4);
        ASSERT_EQ(cylinder->Regen(), 1);
        SolidClass* holed = Feature(201);
        LINK_AddPCLink(block, holed, LINK_SOLID_SUBTRACT, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(cylinder, holed, LINK_SOLID_SUBTRACT, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(holed->Regen(), 1);
        SolidClass* blend = Feature(235);
        LINK_AddPCLink(holed, blend, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        std::vector<double> rims;
        if (c.top) rims.push_back(2);
        if (c.bottom) rims.push_back(0);
        for (double z : rims) {
            const std::vector<EDGE*> rim = circles(BodyOf(holed), z, kRadius);
            ASSERT_EQ(rim.size(), 1u) << "the rim at z = " << z;
            SolidMiscClass m;
            m.Id = static_cast<int32_t>(GEI_GetId(rim[0]));
            long f1 = -1, f2 = -1;
            ASSERT_EQ(FacesFromEdge(rim[0], &f1, &f2), 1);
            m.N3 = f1;
            m.N4 = f2;
            m.V1 = kBlend;
            blend->AddMisc(m);
        }
        ASSERT_EQ(blend->Regen(), 1);
        const size_t faces = Faces(BodyOf(blend)).size();
        ASSERT_EQ(faces, 7u + rims.size()) << "a round face for each rim";

        double sizes[3] = {4, 3, c.height};
        SOLIDU_EditBlock(block, sizes);
        LINK_SetRegenDue(1, block);
        EXPECT_EQ(LINKUIO_RegenAll(1), 1);
        EXPECT_EQ(holed->data.Status, 0);
        EXPECT_EQ(blend->data.Status, 0);
        const double holedVolume = VolumeOf(holed);
        EXPECT_NEAR(holedVolume, (12 - kPi * kRadius * kRadius) * c.height, 1e-6);
        EXPECT_EQ(Faces(BodyOf(blend)).size(), faces);
        EXPECT_LT(VolumeOf(blend), holedVolume - 1e-3) << "the rims are rounded off";
        // Each blended rim, where it now is, is rounded: no sharp circle of the hole's radius
        // stays there, and the round's edge lies on the block's face.
        std::vector<double> moved;
        if (c.top) moved.push_back(c.height);
        if (c.bottom) moved.push_back(0);
        for (double z : moved) {
            SCOPED_TRACE(z);
            EXPECT_TRUE(circles(BodyOf(blend), z, kRadius).empty());
            EXPECT_EQ(circles(BodyOf(blend), z, kRadius + kBlend).size(), 1u);
        }
        // A rim left sharp stays sharp.
        if (!c.top) {
            EXPECT_EQ(circles(BodyOf(blend), c.height, kRadius).size(), 1u);
        }
        if (!c.bottom) {
            EXPECT_EQ(circles(BodyOf(blend), 0, kRadius).size(), 1u);
        }
    }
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
