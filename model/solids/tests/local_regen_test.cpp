// Local face, wall, warp and array features regenerated from their blocks by subtype, followed
// through a change of the block, and a shell through a drawing file.

#include "model/solids/solidu_feature.h"

#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_primitive.h"
#include "model/solids/tests/native_regen_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using gei_test::Edges;
using gei_test::Faces;
using gei_test::Ids;

using namespace native_regen_test;

// The id of the face of the body whose box centre is p; -1 when none.
long FaceIdAt(EntData* e, Pt3D p) {
    for (ENTITY* f : Faces(BodyOf(e))) {
        SPAbox box;
        if (!api_get_entity_box(f, box).ok()) continue;
        const SPAposition m = box.mid();
        if (std::fabs(m.x() - p.x) + std::fabs(m.y() - p.y) + std::fabs(m.z() - p.z) < 1e-6)
            return GEI_GetId(f);
    }
    return -1;
}

class LocalRegen : public RegenTest {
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
    SolidClass* Find(int32_t id) const {
        for (EntData* e : Entities())
            if (e->m_flags.entityId == id) return dynamic_cast<SolidClass*>(e);
        return nullptr;
    }
    // A feature of the subtype on the block by the link kind, with one face record per face
    // centre (value v into V1 and V2).
    SolidClass* On(SolidClass* block, unsigned char subtype, short kind,
                   std::initializer_list<Pt3D> faces, double v) {
        SolidClass* f = Feature(subtype);
        LINK_AddPCLink(block, f, kind, 0, LINK_CLASS_FEATURE);
        for (const Pt3D& c : faces) {
            SolidMiscClass m;
            m.Id = int32_t(FaceIdAt(block, c));
            EXPECT_NE(m.Id, -1);
            m.V1 = m.V2 = v;
            f->AddMisc(m);
        }
        return f;
    }
};

TEST_F(LocalRegen, FeaturesRegenerateBySubtypeAndFollowTheirBlock) {
    struct Case {
        const char* name;
        unsigned char subtype;
        short kind;
        bool sides;
        double value, d1;
        double volume, taller; // on the 2-cube, on the cube made 3 high
    };
    const double t5 = 0.087488663525924;
    auto frustum = [&](double h) {
        const double top = 2 - 2 * h * t5;
        return h / 3 * (4 + top * top + 2 * top);
    };
    const Case cases[] = {
        {"shell", 230, LINK_SOLID_SHELL, false, 0, 0.1, 1.844, 12 - 1.8 * 1.8 * 2.9},
        {"offset face", 239, LINK_SOLID_OFFSET_FACE, false, 0.5, 0, 10, 14},
        {"taper", 231, LINK_SOLID_TAPER, true, 5, 0, frustum(2), frustum(3)},
        {"warp", 238, LINK_SOLID_WARP, false, 0, 2, 64, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        BlockClass* block = Block(0, 2);
        SolidClass* f = c.sides            ? On(block, c.subtype, c.kind,
                                                {{1, 0, 1}, {-1, 0, 1}, {0, 1, 1}, {0, -1, 1}}, c.value)
                        : c.subtype == 238 ? On(block, c.subtype, c.kind, {}, 0)
                                           : On(block, c.subtype, c.kind, {{0, 0, 2}}, c.value);
        f->data.D1 = c.d1;
        if (c.subtype == 238) f->data.D2 = f->data.D3 = 2;
        if (c.sides) {
            f->data.XAxis = Pt3D(0, 0, 1);
            Pt3D base[1] = {Pt3D(0, 0, 0)};
            f->AssignPts(base, 1);
        }
        ASSERT_EQ(f->Regen(), 1);
        EXPECT_NEAR(VolumeOf(f), c.volume, 1e-5);
        double sizes[3] = {2, 2, 3};
        SOLIDU_EditBlock(block, sizes);
        LINK_SetRegenDue(1, block);
        ASSERT_EQ(LINKUIO_RegenAll(1), 1);
        EXPECT_NEAR(VolumeOf(f), c.taller, 1e-5);
        EXPECT_EQ(f->data.Status, 0);
    }
}

TEST_F(LocalRegen, AShellReopensWithItsVolumeAndIds) {
    NewDocument();
    BlockClass* block = Block(0, 2);
    SolidClass* shell = On(block, 230, LINK_SOLID_SHELL, {{0, 0, 2}}, 0);
    shell->data.D1 = 0.1;
    ASSERT_EQ(shell->Regen(), 1);
    const int32_t shellId = shell->m_flags.entityId, blockId = block->m_flags.entityId;
    const std::vector<long> faces = Ids(Faces(BodyOf(shell)));
    const std::vector<long> edges = Ids(Edges(BodyOf(shell)));
    Save("shell.vq3", 2, 10);
    NewDocument();
    ASSERT_EQ(Open("shell.vq3", 2), 1) << NATIVE_LastReadReport();
    SolidClass* s = Find(shellId);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_flags.subtype, 230);
    EXPECT_NEAR(VolumeOf(s), 1.844, 1e-6);
    EXPECT_EQ(Ids(Faces(BodyOf(s))), faces);
    EXPECT_EQ(Ids(Edges(BodyOf(s))), edges);
    // A compact file leaves out the body the block rebuilds.
    SolidClass* b = Find(blockId);
    ASSERT_NE(b, nullptr);
    if (!b->data.Body) {
        LINK_SetRegenDue(1, b);
        ASSERT_EQ(LINKUIO_RegenAll(1), 1);
    }
    ASSERT_EQ(s->Regen(), 1);
    EXPECT_NEAR(VolumeOf(s), 1.844, 1e-6);
    EXPECT_EQ(Ids(Faces(BodyOf(s))), faces);
}

} // namespace
