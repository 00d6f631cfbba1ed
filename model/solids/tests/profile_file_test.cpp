// A closed polyline extruded and cut by a second extruded profile, through drawing files: the
// bodies, volumes and face ids come back, and a new length rebuilds both solids.

#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/filemgr/native_reader.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_profile.h"
#include "model/solids/tests/native_regen_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using gei_test::Faces;
using gei_test::Ids;
using namespace native_regen_test;

class ProfileFile : public RegenTest {
protected:
    void SetUp() override {
        RegenTest::SetUp();
        SOLIDU_RegisterProfiles();
        // Read back as real lines, which the profiles are made of.
        before_ = NATIVE_SetEntityMaker(ENT_LINE, []() -> EntData* { return new LineClass(); });
    }
    void TearDown() override {
        NATIVE_SetEntityMaker(ENT_LINE, before_);
        RegenTest::TearDown();
    }
    // A closed rectangle polyline in the plane z.
    LineClass* Rectangle(double x0, double y0, double x1, double y1, double z) {
        const Pt3D p[5] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {x0, y0, z}};
        auto* l = Add<LineClass>(p, 5L);
        l->m_flags.SetSubType(1);
        return l;
    }
    SolidClass* Find(int32_t id) const {
        for (EntData* e : Entities())
            if (e->m_flags.entityId == id && !e->m_flags.deleted)
                return dynamic_cast<SolidClass*>(e);
        return nullptr;
    }
    NativeEntityMaker before_ = nullptr;
};

TEST_F(ProfileFile, AnExtrusionAndItsCutReopenWithTheirBodiesAndFollowANewLength) {
    struct Case {
        const char* name;
        char mode;
        bool compact; // bodies left out for the solids that rebuild them
    };
    for (const Case& c :
         {Case{"binary", 2, false}, Case{"text", 1, false}, Case{"binary, compact", 2, true}}) {
        SCOPED_TRACE(c.name);
        NewDocument();
        auto* block = Add<SolidClass>();
        block->m_flags.SetSubType(4);
        block->data.D1 = 4;
        LINK_AddPCLink(Rectangle(0, 0, 2, 3, 0), block, LINK_SOLID_EXTRUDE_VEC, 0,
                       LINK_CLASS_NORMAL);
        ASSERT_EQ(block->Regen(), 1);
        auto* cut = Add<SolidClass>();
        cut->m_flags.SetSubType(218);
        cut->data.D1 = 1;
        cut->data.D7 = -1;
        LINK_AddPCLink(block, cut, LINK_SOLID_CUTOUT, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(Rectangle(0.5, 1, 1.5, 2, 4), cut, LINK_SOLID_CUTOUT, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(cut->Regen(), 1);
        ASSERT_NEAR(VolumeOf(block), 24, 1e-6);
        ASSERT_NEAR(VolumeOf(cut), 23, 1e-6);
        const int32_t blockId = block->m_flags.entityId, cutId = cut->m_flags.entityId;
        const std::vector<long> blockFaces = Ids(Faces(BodyOf(block)));
        const std::vector<long> cutFaces = Ids(Faces(BodyOf(cut)));

        ASSERT_NE(prefs, nullptr);
        ASSERT_NE(prefs->m_filing, nullptr);
        prefs->m_filing->m_compactFile = c.compact ? 1 : 0;
        Save("cut.vq3", c.mode);
        NewDocument();
        ASSERT_EQ(Open("cut.vq3", c.mode), 1) << NATIVE_LastReadReport();
        SolidClass* b = Find(blockId);
        SolidClass* k = Find(cutId);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(b->m_flags.subtype, 4);
        EXPECT_EQ(k->m_flags.subtype, 218);
        if (!b->data.Body || !k->data.Body) {
            EXPECT_TRUE(c.compact) << "only a compact file leaves bodies out";
            LINK_SetRegenDue(1, b);
            ASSERT_EQ(LINKUIO_RegenAll(1), 1);
        }
        EXPECT_NEAR(VolumeOf(b), 24, 1e-6);
        EXPECT_NEAR(VolumeOf(k), 23, 1e-6);
        EXPECT_EQ(Ids(Faces(BodyOf(b))), blockFaces);
        EXPECT_EQ(Ids(Faces(BodyOf(k))), cutFaces);

        // Taller, the pocket no longer reaches the top: a closed cavity inside.
        b->data.D1 = 5;
        LINK_SetRegenDue(1, b);
        ASSERT_EQ(LINKUIO_RegenAll(1), 1);
        EXPECT_NEAR(VolumeOf(b), 30, 1e-6);
        EXPECT_NEAR(VolumeOf(k), 29, 1e-6);
        EXPECT_EQ(b->data.Status, 0);
        EXPECT_EQ(k->data.Status, 0);
        EXPECT_EQ(Ids(Faces(BodyOf(b))), blockFaces) << "a new length keeps the faces' ids";
        // The blank's bottom face was not touched by the cut: it keeps its id.
        const std::vector<long> now = Ids(Faces(BodyOf(k)));
        EXPECT_NE(std::find(now.begin(), now.end(), blockFaces.front()), now.end());
        EXPECT_TRUE(boxes_.empty()) << boxes_[0].text;
    }
}

} // namespace
