// The feature tools: offsets of picked solid faces in one command, and quick-bar edits of a made
// surface that are taken back when it cannot be rebuilt.
#include "tools/surfaces/surfuio_feature.h"

#include "foundation/base/kvolist.h"
#include "foundation/toolstore/families.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_face_queries.h"
#include "model/solids/primitives.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen_fit.h"
#include "model/surfaces/surf.h"
#include "tools/surfaces/surfmenus.h"

#include <set>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

namespace {

class SurfaceFeatures : public SolidTools {
protected:
    // The derived kinds' routines, which the application enters at start-up.
    void SetUp() override {
        SolidTools::SetUp();
        SURFU_InstallFittedRoutines();
    }
    void TearDown() override {
        surffeature::SrfList.Reset();
        SolidTools::TearDown();
    }
};

TEST_F(SurfaceFeatures, OffsettingThreePickedSolidFacesIsOneCommand) {
    auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
    ASSERT_NE(block->data.Body, nullptr);
    thelist->Insert(block);
    std::vector<long> faces;
    for (Pt3D far : {Pt3D(50, 0.5, 1), Pt3D(0.5, 50, 1), Pt3D(0.5, 0.5, 50)}) {
        Pt3D closest;
        double u = 0, v = 0;
        long face = -1;
        ASSERT_TRUE(GEI_FindClosestPoint(block, far, &closest, &u, &v, &face));
        faces.push_back(face);
    }
    ASSERT_EQ(std::set<long>(faces.begin(), faces.end()).size(), 3u);
    const long commands = undo->UndoCount();
    EXPECT_EQ(SURF_MakeOffsets({{block, faces}}), 3);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    std::set<long> stored;
    for (long i = 0; i < surffeature::SrfList.Qty(); ++i) {
        auto* s = static_cast<ASurfClass*>(surffeature::SrfList.Data(i));
        EXPECT_EQ(s->m_flags.subtype, 223);
        EXPECT_EQ(s->m_constructDoubles[0], surfaceOptions.gOffsetRadius);
        stored.insert(long(s->m_constructDoubles[1]));
    }
    EXPECT_EQ(stored, std::set<long>(faces.begin(), faces.end()));
    UNDO_UndoCmd(0);
    for (long i = 0; i < surffeature::SrfList.Qty(); ++i) {
        auto* e = static_cast<EntData*>(surffeature::SrfList.Data(i));
        EXPECT_TRUE(!thelist->Find(e) || e->m_flags.deleted) << "one undo takes all three";
    }
}

TEST_F(SurfaceFeatures, AnOffsetEditThatCannotBeRebuiltIsTakenBack) {
    auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
    thelist->Insert(block);
    Pt3D closest;
    double u = 0, v = 0;
    long face = -1;
    ASSERT_TRUE(GEI_FindClosestPoint(block, Pt3D(0.5, 0.5, 50), &closest, &u, &v, &face));
    ASSERT_EQ(SURF_MakeOffsets({{block, {face}}}), 1);
    auto* s = static_cast<ASurfClass*>(surffeature::SrfList.Data(0));
    QBAR_Hilite(s);
    const double distance = s->m_constructDoubles[0];
    const double kept = surfaceOptions.gOffsetRadius;
    const long commands = undo->UndoCount();
    // Without its solid the offset cannot be rebuilt: the typed distance is taken back.
    LINK_RemovePCLink(block, s);
    Type(&surfoffset_QBCreate, {0.75}, 0);
    EXPECT_EQ(undo->UndoCount(), commands);
    EXPECT_EQ(s->m_constructDoubles[0], distance) << "the distance it had";
    EXPECT_EQ(surfaceOptions.gOffsetRadius, 0.75) << "the next offset takes the typed distance";
    surfaceOptions.gOffsetRadius = kept;
}

// A plane station's offset is a copy moved along its normal; a typed distance moves that copy
// on by as much, once.
TEST_F(SurfaceFeatures, AnOffsetPlaneStationIsAMovedCopy) {
    auto* station = new SurfClass();
    station->m_flags.SetSubType(SurfClass::kPlane);
    station->normal = station->baseNormal = Pt3D(0, 0, 1);
    station->axis1 = station->baseAxis1 = Pt3D(1, 0, 0);
    station->axis2 = station->baseAxis2 = Pt3D(0, 1, 0);
    const Pt3D at(1, 2, 3);
    station->AssignPts(&at, 1);
    thelist->Insert(station);
    const double kept = surfaceOptions.gOffsetRadius;
    surfaceOptions.gOffsetRadius = 0.25;
    const long commands = undo->UndoCount();
    ASSERT_EQ(SURF_MakeOffsets({{station, {}}}), 1);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    auto* copy = dynamic_cast<SurfClass*>(static_cast<EntData*>(surffeature::SrfList.Data(0)));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, station);
    EXPECT_TRUE(thelist->Find(copy));
    EXPECT_NEAR(copy->GetPts(0).z, 3.25, 1e-12);
    EXPECT_NEAR(station->GetPts(0).z, 3.0, 1e-12) << "the station stays";
    QBAR_Hilite(copy);
    Type(&surfoffset_QBCreate, {0.5}, 0);
    EXPECT_NEAR(copy->GetPts(0).z, 3.75, 1e-12);
    Type(&surfoffset_QBCreate, {0.125}, 0);
    EXPECT_NEAR(copy->GetPts(0).z, 3.75, 1e-12) << "only the remembered distance changes";
    EXPECT_EQ(surfaceOptions.gOffsetRadius, 0.125);
    UNDO_UndoCmd(0);
    EXPECT_NEAR(copy->GetPts(0).z, 3.25, 1e-12) << "the typed move is undone";
    surfaceOptions.gOffsetRadius = kept;
}

TEST_F(SurfaceFeatures, ABarEditThatCannotBeRebuiltIsTakenBack) {
    // A blend between two lines, whose bulge the bar edits.
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    auto* b = new LineClass(Pt3D(0, 2, 1), Pt3D(2, 2, 1));
    thelist->Insert(a);
    thelist->Insert(b);
    auto* s = new ASurfClass();
    s->m_flags.SetSubType(25);
    s->m_constructDoubles[0] = s->m_constructDoubles[1] = 1;
    s->m_intB = 0;
    LINK_AddPCLink(a, s, LINK_BLEND_SURF, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(b, s, LINK_BLEND_SURF, 0, LINK_CLASS_NORMAL);
    ASSERT_TRUE(s->Regen());
    thelist->Insert(s);
    QBAR_Hilite(s);
    const long commands = undo->UndoCount();
    Type(&surfbulge_QBCreate, {2}, 0);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    EXPECT_EQ(s->m_constructDoubles[0], 2);
    // With a parent gone the blend cannot be rebuilt: the edit goes, the bulge stays 2.
    LINK_RemovePCLink(b, s);
    s->m_intB = 1;
    Type(&surfbulge_QBCreate, {3}, 0);
    EXPECT_EQ(undo->UndoCount(), commands + 1);
    EXPECT_EQ(s->m_constructDoubles[0], 2);
}

// A flat cover of the four corners, its edges in the drawing.
ASurfClass* Cover(std::vector<Pt3D> const& c) {
    auto* s = new ASurfClass();
    s->m_flags.SetSubType(14);
    for (size_t i = 0; i < c.size(); ++i) {
        auto* edge = new LineClass(c[i], c[(i + 1) % c.size()]);
        thelist->Insert(edge);
        LINK_AddPCLink(edge, s, LINK_COONS_SURF, 0, LINK_CLASS_NORMAL);
    }
    EXPECT_TRUE(s->Regen());
    thelist->Insert(s);
    return s;
}

TEST_F(SurfaceFeatures, AFilletIsOneCommandAndAnOptionFilletLeavesNoHolderBehind) {
    ASurfClass* floor = Cover({Pt3D(-2, -1, 0), Pt3D(1, -1, 0), Pt3D(1, 1, 0), Pt3D(-2, 1, 0)});
    ASurfClass* wall = Cover({Pt3D(1, -1, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 3), Pt3D(1, -1, 3)});
    const Pt3D picks[2] = {Pt3D(-1, 0, 0), Pt3D(1, 0, 1.5)};
    surfaceOptions.gFilletRadius = 0.25;
    auto count = [] {
        long n = 0, holders = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            ++n;
            if (ASurfClass* s = ASURF_Cast(el->Data());
                s && s->m_flags.subtype == 30 && !s->m_flags.deleted)
                ++holders;
        }
        return std::pair{n, holders};
    };
    // With the Option key: the parents trimmed and joined by the blend, or, where the modeler
    // cannot, nothing at all (no holder in the drawing, no links left on the parents).
    surfaceOptions.gBlendTrim = 1;
    const auto before = count();
    const long commands = undo->UndoCount();
    ASurfClass* piece = SURF_FilletPass(floor, wall, picks, 0, 0);
    surfaceOptions.gBlendTrim = 0;
    EXPECT_EQ(count().second, 0) << "the holder is not left in the drawing";
    EXPECT_EQ(LINK_CountLinks(floor, LINK_DIR_CHILD, LINK_FILLET_SURF), 0) << "nor linked";
    if (piece) {
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EXPECT_EQ(floor->m_flags.membership, 1);
        EXPECT_EQ(wall->m_flags.membership, 1);
        UNDO_UndoCmd(0);
    } else {
        EXPECT_EQ(count(), before);
        EXPECT_EQ(undo->UndoCount(), commands);
        EXPECT_EQ(floor->m_flags.membership, 0);
    }
    // Without it: one fillet surface, one command.
    const long plain = undo->UndoCount();
    ASurfClass* fillet = SURF_FilletPass(floor, wall, picks, 0, 0);
    ASSERT_NE(fillet, nullptr);
    EXPECT_EQ(fillet->m_flags.subtype, 30);
    EXPECT_EQ(fillet->m_constructDoubles[0], 0.25);
    EXPECT_EQ(undo->UndoCount(), plain + 1);
}

} // namespace
