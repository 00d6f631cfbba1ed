// Lips, ribs, imprints, thickened faces and splits by a modeler surface regenerated from their
// links: built on a block, rebuilt when the block changes, and keeping their body when they fail.

#include "foundation/kernel/api_query.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/modeler/gei_planar_faces.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_other.h"
#include "model/solids/solidu_primitive.h"
#include "model/solids/tests/native_regen_fixture.h"
#include "model/surfaces/ssurf.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using gei_test::Faces;
using namespace native_regen_test;

class SectionRegen : public RegenTest {
public:
    BlockClass* Block(double length, double width, double height) {
        auto* b = Add<BlockClass>(Pt3D(0, 0, 0), length, width, height);
        EXPECT_EQ(b->Regen(), 1);
        return b;
    }
    SolidClass* Feature(unsigned char subtype) {
        auto* s = Add<SolidClass>();
        s->m_flags.SetSubType(subtype);
        return s;
    }
    LineClass* Line(Pt3D a, Pt3D b) { return Add<LineClass>(a, b); }
    // A closed square of four lines of the half size about the centre, in the plane z = c.z.
    std::vector<LineClass*> Square(Pt3D c, double half) {
        const Pt3D q[4] = {c + Pt3D(-half, -half, 0), c + Pt3D(half, -half, 0),
                           c + Pt3D(half, half, 0), c + Pt3D(-half, half, 0)};
        std::vector<LineClass*> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(Line(q[i], q[(i + 1) % 4]));
        return out;
    }
    // Changes the block's height and regenerates everything due.
    void Raise(BlockClass* block, double height) {
        double sizes[3] = {block->data.D1, block->data.D2, height};
        SOLIDU_EditBlock(block, sizes);
        LINK_SetRegenDue(1, block);
        ASSERT_EQ(LINKUIO_RegenAll(1), 1);
    }
    static long FaceCount(EntData* e) { return static_cast<long>(Faces(BodyOf(e)).size()); }
};

TEST_F(SectionRegen, FeaturesFollowTheirBlockAndKeepTheirBodyWhenTheyFail) {
    struct Case {
        const char* name;
        double length, width, height, raised;
        // Makes the feature on the block.
        std::function<SolidClass*(SectionRegen&, BlockClass*)> make;
        double volume, raisedVolume;
        long faces; // 0: not checked
        // Spoils the feature so that its next regeneration fails.
        std::function<void(SolidClass*, BlockClass*)> spoil;
    };
    auto lip = [](short unite) {
        return [unite](SectionRegen& t, BlockClass* block) {
            SolidClass* s = t.Feature(206);
            s->data.S1 = unite;
            // The top front edge, along x at y = -2.
            const long edge = GEI_GetId(EdgeAt(BodyOf(block), SPAposition(0, -2, 2)));
            EXPECT_GT(edge, 0);
            s->SetMiscClass(9, edge, 0, 0);
            const Pt3D origin;
            s->AssignPts(&origin, 1);
            LINK_AddPCLink(block, s, LINK_SOLID_LIP, 0, LINK_CLASS_FEATURE);
            for (LineClass* l : t.Square(Pt3D(), 0.2))
                LINK_AddPCLink(l, s, LINK_SOLID_LIP, 0, LINK_CLASS_NORMAL);
            return s;
        };
    };
    // An edge the block does not have.
    auto spoilEdge = [](SolidClass* s, BlockClass*) {
        s->data.MiscList->Reset();
        s->SetMiscClass(9, 999999, 0, 0);
    };
    const Case cases[] = {
        // A 0.4 square bar along the 4 long edge, a quarter of it inside the block.
        {"lip", 4, 4, 2, 3, lip(1), 32 + 0.48, 48 + 0.48, 0, spoilEdge},
        {"groove", 4, 4, 2, 3, lip(0), 32 - 0.16, 48 - 0.16, 0, spoilEdge},
        // A 6 long wall, 0.5 thick, from the line at z 2 down to the plate's top.
        {"rib", 10, 10, 1, 1.5,
         [](SectionRegen& t, BlockClass* plate) {
             SolidClass* s = t.Feature(227);
             s->data.S1 = 1;
             s->data.D1 = 0.5;
             s->data.XAxis = Pt3D(0, 0, -1);
             LINK_AddPCLink(plate, s, LINK_SOLID_RIB, 0, LINK_CLASS_FEATURE);
             LINK_AddPCLink(t.Line(Pt3D(-3, 0, 2), Pt3D(3, 0, 2)), s, LINK_SOLID_RIB, 0,
                            LINK_CLASS_NORMAL);
             return s;
         },
         100 + 6 * 1 * 0.5, 150 + 6 * 0.5 * 0.5, 0,
         // Standing at right angles to its draft.
         [](SolidClass* s, BlockClass*) { s->data.D2 = 89.95; }},
        // A circle above the block pressed down onto the top face splits it in two.
        {"imprint", 2, 2, 2, 3,
         [](SectionRegen& t, BlockClass* block) {
             SolidClass* s = t.Feature(46);
             s->data.D1 = 2;
             const Pt3D ends[2] = {Pt3D(0, 0, 5), Pt3D(0, 0, 0)};
             s->AssignPts(ends, 2);
             LINK_AddPCLink(block, s, LINK_BODY_IMPRINT, 0, LINK_CLASS_FEATURE);
             LINK_AddPCLink(t.Add<CircleClass>(Pt3D(0, 0, 5), 0.5), s, LINK_BODY_IMPRINT, 0,
                            LINK_CLASS_NORMAL);
             return s;
         },
         8, 12, 7,
         // Without its target.
         [](SolidClass* s, BlockClass* block) { LINK_RemovePCLink(block, s); }},
        // The block's top face thickened by 0.5 into it.
        {"thickened face", 2, 2, 2, 3,
         [](SectionRegen& t, BlockClass* block) {
             SolidClass* s = t.Feature(242);
             s->data.D1 = 0.5;
             SPAposition top(0, 0, 2);
             long id = -1;
             for (ENTITY* f : Faces(BodyOf(block))) {
                 SPAbox box;
                 if (api_get_entity_box(f, box).ok() && std::fabs(box.low().z() - 2) < 1e-9 &&
                     std::fabs(box.high().z() - 2) < 1e-9)
                     id = GEI_GetId(f);
             }
             EXPECT_GT(id, 0);
             s->data.RefId1 = id;
             LINK_AddPCLink(block, s, LINK_SOLID_THICKEN, 0, LINK_CLASS_FEATURE);
             return s;
         },
         8 + 2, 12 + 2, 0,
         // A face the block does not have.
         [](SolidClass* s, BlockClass*) { s->data.RefId1 = 999999; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        boxes_.clear();
        BlockClass* block = Block(c.length, c.width, c.height);
        SolidClass* s = c.make(*this, block);
        ASSERT_EQ(s->Regen(), 1) << (boxes_.empty() ? "" : boxes_[0].text);
        EXPECT_NEAR(VolumeOf(s), c.volume, 1e-5);
        if (c.faces) {
            EXPECT_EQ(FaceCount(s), c.faces);
        }
        EXPECT_EQ(s->data.Status, 0);

        Raise(block, c.raised);
        EXPECT_NEAR(VolumeOf(s), c.raisedVolume, 1e-5);
        if (c.faces) {
            EXPECT_EQ(FaceCount(s), c.faces);
        }
        EXPECT_EQ(s->data.Status, 0);
        EXPECT_EQ(s->m_flags.regenDue, 0);
        EXPECT_TRUE(boxes_.empty()) << boxes_[0].text;

        c.spoil(s, block);
        EXPECT_EQ(s->Regen(), 0);
        EXPECT_EQ(s->data.Status, 3);
        EXPECT_NEAR(VolumeOf(s), c.raisedVolume, 1e-5) << "the failure keeps the body";
    }
}

TEST_F(SectionRegen, ASplitByAModelerSurfaceFollowsItsBlock) {
    BlockClass* block = Block(2, 2, 2);
    auto* sheet = Add<ASurfClass>();
    kvoList outline;
    for (LineClass* l : Square(Pt3D(0, 0, 0.5), 3))
        outline.Add(l);
    ASSERT_GT(GEI_CurveToFaces(&outline, sheet), 0);
    SolidClass* split = Feature(205);
    LINK_AddPCLink(block, split, LINK_SOLID_SPLIT, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(sheet, split, LINK_SOLID_SPLIT, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(split->Regen(), 1);

    auto pieces = [&] {
        std::vector<double> v;
        EntData* c = nullptr;
        for (long n = 1; LINK_GetCLink(split->m_links, LINK_SOLID_SPLIT, n, &c); ++n)
            if (c && c->m_flags.membership != 3) v.push_back(VolumeOf(c));
        std::sort(v.begin(), v.end());
        return v;
    };
    std::vector<double> v = pieces();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], 2, 1e-6);
    EXPECT_NEAR(v[1], 6, 1e-6);

    Raise(block, 3);
    v = pieces();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], 2, 1e-6);
    EXPECT_NEAR(v[1], 10, 1e-6);
    EXPECT_EQ(split->data.Status, 0);
    EXPECT_TRUE(boxes_.empty());
}

} // namespace
