// A block with a fillet and a chamfer made through the blend solid's accessors, written and read
// back: volumes, ids and the per-edge settings survive, and both steps regenerate again.

#include "model/solids/blendsolid.h"

#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/modeler/gei_face_queries.h"
#include "model/solids/primitives.h"
#include "model/solids/tests/native_regen_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using gei_test::Edges;
using gei_test::Faces;
using gei_test::Ids;

using namespace native_regen_test;

long EdgeId(EntData* s, SPAposition p) {
    EDGE* edge = EdgeAt(BodyOf(s), p);
    return edge ? GEI_GetId(edge) : -1;
}

class BlendFile : public RegenTest {
protected:
    // A blend step on the parent's edge at p with the value, recorded as the tools do.
    BlendSolidClass* Step(unsigned char subtype, SolidClass* parent, SPAposition p, double value) {
        auto* b = Add<BlendSolidClass>();
        b->m_flags.SetSubType(subtype);
        LINK_AddPCLink(parent, b, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        const long edge = EdgeId(parent, p);
        long f1 = -1, f2 = -1;
        EXPECT_EQ(GEI_GetFaceFromEdge(parent, edge, &f1, &f2), 1);
        if (subtype == 235) {
            b->data.S4 = 22;
            b->SetEdgeProperties(edge, f1, f2, value, 0);
        } else {
            b->SetLinearEdgeProperties(edge, f1, f2, value, 0, 0);
        }
        return b;
    }
    SolidClass* Find(int32_t id) const {
        for (EntData* e : Entities())
            if (e->m_flags.entityId == id) return dynamic_cast<SolidClass*>(e);
        return nullptr;
    }
};

TEST_F(BlendFile, AFilletAndAChamferReopenWithVolumesIdsAndSettings) {
    constexpr double kPi = 3.14159265358979323846;
    const double filleted = 8 - (1 - kPi / 4) * 0.04 * 2, chamfered = filleted - 0.09 / 2 * 2;
    struct Case {
        char mode;
        short flavour;
    };
    for (Case c : {Case{2, 10}, Case{1, 10}}) {
        SCOPED_TRACE(std::to_string(c.mode));
        NewDocument();
        auto* block = Add<BlockClass>(Pt3D(0, 0, 0), 2.0, 2.0, 2.0);
        ASSERT_EQ(block->Regen(), 1);
        BlendSolidClass* fillet = Step(235, block, SPAposition(1, 1, 1), 0.2);
        ASSERT_EQ(fillet->Regen(), 1);
        BlendSolidClass* chamfer = Step(211, fillet, SPAposition(-1, -1, 1), 0.3);
        ASSERT_EQ(chamfer->Regen(), 1);
        ASSERT_NEAR(VolumeOf(chamfer), chamfered, 1e-6);
        const int32_t blockId = block->m_flags.entityId, filletId = fillet->m_flags.entityId,
                      chamferId = chamfer->m_flags.entityId;
        const std::vector<long> filletFaces = Ids(Faces(BodyOf(fillet)));
        const std::vector<long> chamferFaces = Ids(Faces(BodyOf(chamfer)));
        const long edge = fillet->MiscAt(0)->Id;
        Save("blends.vq3", c.mode, c.flavour);

        NewDocument();
        ASSERT_EQ(Open("blends.vq3", c.mode), 1) << NATIVE_LastReadReport();
        SolidClass* f = Find(filletId);
        SolidClass* ch = Find(chamferId);
        SolidClass* b = Find(blockId);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(ch, nullptr);
        ASSERT_NE(b, nullptr);
        // The file keeps the bodies the history cannot rebuild cheaply; the steps before the
        // last are rebuilt, taking back the ids they were written with.
        if (!b->data.Body || !f->data.Body) {
            LINK_SetRegenDue(1, b);
            ASSERT_EQ(LINKUIO_RegenAll(1), 1);
        }
        EXPECT_NEAR(VolumeOf(f), filleted, 1e-6);
        EXPECT_NEAR(VolumeOf(ch), chamfered, 1e-6);
        EXPECT_EQ(Ids(Faces(BodyOf(f))), filletFaces);
        EXPECT_EQ(Ids(Faces(BodyOf(ch))), chamferFaces);
        // The settings read back through the accessors, on solids read as plain solids.
        double r = 0;
        short chain = 9;
        ASSERT_EQ(BlendSolidClass::GetEdgeProperties(*f, edge, nullptr, nullptr, &r, &chain), 1);
        EXPECT_DOUBLE_EQ(r, 0.2);
        EXPECT_EQ(chain, 0);
        EXPECT_EQ(BlendSolidClass::GetBlendType(*f, nullptr, nullptr), 0xD00001u);
        EXPECT_EQ(BlendSolidClass::GetBlendType(*ch, nullptr, nullptr), 0xF00001u);
        // And both steps regenerate again from what was read.
        ASSERT_EQ(f->Regen(), 1);
        ASSERT_EQ(ch->Regen(), 1);
        EXPECT_NEAR(VolumeOf(ch), chamfered, 1e-6);
        EXPECT_EQ(Ids(Faces(BodyOf(ch))), chamferFaces);
    }
}

} // namespace
