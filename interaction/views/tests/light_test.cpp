// The light entity: its aim, id tables, file record, the collection of the active lights and
// the direction each one lights a surface point from.

#include "display/views/lights.h"
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/filemgr/basefolders.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/inicache/iniutils.h"
#include "interaction/views/lighttools.h"
#include "model/curves/line.h"
#include "model/entities/tests/entity_fixture.h"
#include "model/filemgr/appfile.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/undo/undo.h"
#include "model/views/light.h"
#include "model/views/material.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

bool Near(Pt3D a, Pt3D b, double tol = 1e-9) {
    return (a - b).length() < tol;
}

TEST(Light, AimAndTables) {
    LightClass l(0, Pt3D(3, 4, -1), Pt3D(1, 0, 0), 0.5);
    EXPECT_TRUE(Near(l.m_pts[1], Pt3D(8, 4, -1)));
    EXPECT_EQ(l.Color(), RGB8(255, 255, 255));
    LightClass z(0, Pt3D(0, 0, 0), Pt3D(0, 0, 5), 1);
    z.Direction(Pt3D(0, 0, 0));
    EXPECT_TRUE(Near(z.m_pts[1], Pt3D(0, 0, -1)));
    struct Case {
        unsigned char kind;
        Pt3D aim, after;
    };
    const Case turns[] = {{kLightSpot, Pt3D(0, 0, -2), Pt3D(0, 0, 2)},
                          {kLightPoint, Pt3D(0, 0, -2), Pt3D(0, 0, -2)},
                          {kLightDistant, Pt3D(1, 0, 0), Pt3D(-1, 0, 0)}};
    for (const Case& c : turns) {
        SCOPED_TRACE(int(c.kind));
        LightClass t(c.kind, 1);
        const Pt3D pts[2] = {Pt3D(0, 0, 0), c.aim};
        t.AssignPts(pts, 2);
        t.ChangeDirection();
        EXPECT_TRUE(Near(t.m_pts[1], c.after));
    }
    short ok = -1;
    EXPECT_EQ(LIGHT_LightTypeStrToId("spot", &ok), 2);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(LIGHT_LightTypeStrToId("lamp", &ok), 0xFFFF);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(LIGHT_AttenuationStrToId("glow", &ok), 0);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(LIGHT_ShadowTypeStrToId("SOFT", &ok), 3);
    char buf[6];
    EXPECT_STREQ(LIGHT_AttenuationIdToStr(2, buf, sizeof buf), "Clamp");
    EXPECT_EQ(LIGHT_LightTypeIdToStr(3, nullptr, 0), nullptr);
    EXPECT_EQ(l.Attenuation(9), 0);
    EXPECT_EQ(l.m_attenuation, 1);
}

class LightRecord : public ::testing::Test {
protected:
    // Writes the light's record at the level and reads it into a light of the same kind.
    short RoundTrip(LightClass& light, char mode, short level, LightClass& back) {
        TempStream s;
        EXPECT_EQ(light.WriteOther(s.Handle(), mode, level), 101);
        s.Rewind();
        fileio_ClearReadFailure();
        return back.ReadOther(s.Handle(), mode);
    }
};

TEST_F(LightRecord, KindsRoundTripInTextAndBinary) {
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(int(mode));
        LightClass spot(kLightSpot, Pt3D(1, 2, 3), Pt3D(0, 0, -1), 0.6);
        spot.m_coneAngle = 30;
        spot.m_beam = 2.5;
        spot.m_shadowType = 3;
        spot.m_shadowQuality = 7;
        spot.m_attenuation = 9; // not in the table: stored as 1
        spot.m_on = 0;
        LightClass back(kLightSpot, 1);
        EXPECT_EQ(RoundTrip(spot, mode, 10, back), 101);
        EXPECT_EQ(back.m_on, 0);
        EXPECT_DOUBLE_EQ(back.m_intensity, 0.6);
        EXPECT_DOUBLE_EQ(back.m_coneAngle, 30);
        EXPECT_DOUBLE_EQ(back.m_beam, 2.5);
        EXPECT_EQ(back.m_shadowType, 3);
        EXPECT_EQ(back.m_shadowQuality, 7);
        EXPECT_EQ(back.m_attenuation, 1);

        // Level 2 leaves out the shadow group.
        LightClass old(kLightSpot, 1);
        EXPECT_EQ(RoundTrip(spot, mode, 2, old), 101);
        EXPECT_EQ(old.m_shadowType, 1);
        EXPECT_EQ(old.m_shadowQuality, 4);

        // An area light keeps its emitter; one without faces writes an empty list.
        LightClass area(kLightArea, 1);
        area.m_faceList = std::make_unique<FaceListClass>();
        area.m_faceList->Init(0, 3, 3, 1);
        for (int i = 0; i < 3; ++i) {
            area.m_faceList->AddVertex(0, i, i == 2, 0);
            const DPt3D n(0, 0, -1);
            area.m_faceList->AddNormal(0, &n);
        }
        area.m_faceList->AddFacet(0, 0, 1, 2, -1, 0, 1, 2, -1);
        LightClass areaBack(kLightArea, 1);
        EXPECT_EQ(RoundTrip(area, mode, 10, areaBack), 101);
        ASSERT_NE(areaBack.m_faceList, nullptr);
        EXPECT_EQ(areaBack.m_faceList->NumFacetsIndex(0), 1);
        LightClass bare(kLightArea, 1), bareBack(kLightArea, 1);
        EXPECT_EQ(RoundTrip(bare, mode, 10, bareBack), 101);
        EXPECT_EQ(bareBack.m_faceList, nullptr);

        LightClass line(kLightLine, 1);
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
        line.AssignDPts(pts, 2, 3);
        LightClass lineBack(kLightLine, 1);
        EXPECT_EQ(RoundTrip(line, mode, 10, lineBack), 101);
        EXPECT_EQ(lineBack.m_numDPts, 3);
    }
}

TEST_F(LightRecord, OtherVersionsAreDeclinedAndSkipped) {
    for (char mode : {char(1), char(2)}) {
        for (short version : {short(0), short(-3), short(6)}) {
            SCOPED_TRACE(version);
            TempStream s;
            const long h = s.Handle();
            const long at = FILEIO_GetDataPos(h, mode);
            FILEIO_write_short(h, mode, version);
            FILEIO_write_start(h, mode, "Light");
            FILEIO_write_double(h, mode, 1.5);
            FILEIO_write_end(h, mode);
            FILEIO_SetDataSize(h, mode, at);
            FILEIO_write_short(h, mode, 4321); // what follows the record
            s.Rewind();
            fileio_ClearReadFailure();
            LightClass l(kLightPoint, 0.25);
            EXPECT_EQ(l.ReadOther(h, mode), 100);
            EXPECT_DOUBLE_EQ(l.m_intensity, 0.25);
            EXPECT_EQ(FILEIO_read_short(h, mode), 4321) << "the record is passed over";
        }
    }
}

// The first form of the record, as the oldest drawings hold it.
TEST_F(LightRecord, TheFirstFormReadsItsPositionAimAndKind) {
    struct Case {
        char oldKind;
        unsigned char kind;
    };
    const Case cases[] = {
        {1, kLightPoint}, {3, kLightSpot}, {4, kLightAmbient}, {9, kLightDistant}};
    for (char mode : {char(1), char(2)}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(::testing::Message() << int(mode) << " kind " << int(c.oldKind));
            TempStream s;
            const long h = s.Handle();
            const long at = FILEIO_GetDataPos(h, mode);
            FILEIO_write_short(h, mode, 1);
            FILEIO_write_start(h, mode, "Light");
            RGBFloat{1.0, 0.5, 0.0}.Write(h, mode);
            FILEIO_write_char(h, mode, 0);
            FILEIO_write_char(h, mode, c.oldKind);
            FILEIO_write_start(h, mode, "Place");
            Pt3D(1, 2, 3).Write(h, mode);
            Pt3D(9, 9, 9).Write(h, mode);
            Pt3D(0, 2, 0).Write(h, mode);
            FILEIO_write_double(h, mode, 7);
            FILEIO_write_end(h, mode);
            FILEIO_write_double(h, mode, 0.4);
            FILEIO_write_start(h, mode, "Shadow");
            Matrix4().Write(h, mode);
            FILEIO_write_double(h, mode, 1);
            FILEIO_write_double(h, mode, 2);
            FILEIO_write_char(h, mode, 0);
            FILEIO_write_pointer(h, mode, 0);
            FILEIO_write_end(h, mode);
            FILEIO_write_end(h, mode);
            FILEIO_SetDataSize(h, mode, at);
            FILEIO_write_short(h, mode, 4321);
            s.Rewind();
            fileio_ClearReadFailure();
            LightClass l;
            ASSERT_EQ(l.ReadOther(h, mode), 101);
            EXPECT_EQ(l.Kind(), c.kind);
            EXPECT_EQ(l.m_on, 0);
            EXPECT_EQ(l.m_castsShadows, 0);
            EXPECT_DOUBLE_EQ(l.m_intensity, 0.4);
            EXPECT_EQ(l.Color(), RGB8(255, 127, 0));
            EXPECT_TRUE(Near(l.Position(), Pt3D(1, 2, 3)));
            EXPECT_TRUE(Near(l.Direction(), Pt3D(0, 1, 0)));
            EXPECT_EQ(FILEIO_read_short(h, mode), 4321);
        }
    }
}

// A drawing with an undo list.
class LightEdits : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        undo = &undoList_;
    }
    void TearDown() override {
        undoList_.Clear();
        undo = nullptr;
        EntityTest::TearDown();
    }
    UndoList undoList_;
};

TEST_F(LightEdits, UndoPutsBackThePointsTheDataAndTheEmitter) {
    auto* spot = new LightClass(kLightSpot, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 0.5);
    thelist->Insert(spot);
    ASSERT_EQ(undo->InitList("Light", 1), 1);
    spot->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    spot->m_intensity = 0.9;
    spot->m_coneAngle = 20;
    spot->m_pts[0] = Pt3D(3, 3, 3);
    undo->CloseList();
    UNDO_UndoCmd(0);
    EXPECT_DOUBLE_EQ(spot->m_intensity, 0.5);
    EXPECT_DOUBLE_EQ(spot->m_coneAngle, 45);
    EXPECT_TRUE(Near(spot->Position(), Pt3D(0, 0, 5)));
    ASSERT_FALSE(undo->RedoStackIsEmpty()) << "the change is offered for redo";
    UNDO_RedoCmd(0);
    EXPECT_DOUBLE_EQ(spot->m_intensity, 0.9);
    EXPECT_DOUBLE_EQ(spot->m_coneAngle, 20);
    EXPECT_TRUE(Near(spot->Position(), Pt3D(3, 3, 3)));

    auto* area = new LightClass(kLightArea, 1);
    area->m_faceList = std::make_unique<FaceListClass>();
    area->m_faceList->Init(0, 3, 3, 1);
    const DPt3D up(0, 0, 1);
    for (int i = 0; i < 3; ++i) {
        area->m_faceList->AddVertex(0, i, i == 2, 0);
        area->m_faceList->AddNormal(0, &up);
    }
    area->m_faceList->AddFacet(0, 0, 1, 2, -1, 0, 1, 2, -1);
    area->Regen();
    thelist->Insert(area);
    EXPECT_EQ(area->NumDefPts, 6) << "three corners and three normal tips";
    ASSERT_EQ(undo->InitList("Move", 1), 1);
    area->Undo(UNDO_PTS, UNDO_FLG_NONE);
    Matrix4 shift;
    shift.translate(10, 0, 0);
    area->Modify(2, shift, nullptr);
    undo->CloseList();
    EXPECT_NEAR(area->m_faceList->VertPtrIndex(0)[1].x, 11, 1e-6);
    UNDO_UndoCmd(0);
    EXPECT_NEAR(area->m_faceList->VertPtrIndex(0)[1].x, 1, 1e-6) << "the emitter is back";
    EXPECT_TRUE(Near(area->m_pts[1], Pt3D(1, 0, 0)));
    ASSERT_FALSE(undo->RedoStackIsEmpty()) << "the move is offered for redo";
    UNDO_RedoCmd(0);
    EXPECT_NEAR(area->m_faceList->VertPtrIndex(0)[1].x, 11, 1e-6) << "the emitter moves again";
    EXPECT_TRUE(Near(area->m_pts[1], Pt3D(11, 0, 0)));
}

TEST_F(LightEdits, AMaterialsBlockComesBackOnUndo) {
    auto* material = new MaterialClass;
    material->m_material.value = 2.5f;
    std::strcpy(material->m_material.name, "brass");
    thelist->Insert(material);
    ASSERT_EQ(undo->InitList("Material", 1), 1);
    material->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    material->m_material.value = 7;
    std::strcpy(material->m_material.name, "steel");
    undo->CloseList();
    UNDO_UndoCmd(0);
    EXPECT_FLOAT_EQ(material->m_material.value, 2.5f);
    EXPECT_STREQ(material->m_material.name, "brass");
    ASSERT_FALSE(undo->RedoStackIsEmpty()) << "the change is offered for redo";
    UNDO_RedoCmd(0);
    EXPECT_FLOAT_EQ(material->m_material.value, 7);
    EXPECT_STREQ(material->m_material.name, "steel");
}

TEST_F(LightEdits, LightsFollowTheirSources) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    thelist->Insert(line);
    auto* tube = new LightClass(kLightLine, 0.75);
    thelist->Insert(tube);
    ASSERT_EQ(LINK_AddPCLink(line, tube, kLightCurveLink, 0, 2), 1);
    tube->Regen();
    ASSERT_GE(tube->NumDefPts, 2);
    EXPECT_TRUE(Near(tube->m_pts[0], Pt3D(0, 0, 0), 1e-6));
    EXPECT_TRUE(Near(tube->m_pts[tube->NumDefPts - 1], Pt3D(4, 0, 0), 1e-6));
    line->m_pts[1] = Pt3D(0, 5, 0);
    tube->Regen();
    EXPECT_TRUE(Near(tube->m_pts[tube->NumDefPts - 1], Pt3D(0, 5, 0), 1e-6)) << "it follows";

    // Two faces of a body become one emitter face.
    auto* body = new SolidClass;
    const DPt3D up(0, 0, 1);
    for (long face : {7, 8}) {
        body->data.Facets.Prepare(face, 3, 1, 3, false);
        for (int i = 0; i < 3; ++i) {
            body->data.Facets.AddVertex(face, i + face, i == 2, 0);
            body->data.Facets.AddNormal(face, 0, 0, 1);
        }
        const int32_t v[4] = {0, 1, 2, -1};
        body->data.Facets.AddFacet(face, v, v);
    }
    thelist->Insert(body);
    auto* area = new LightClass(kLightArea, 0.75);
    thelist->Insert(area);
    ASSERT_EQ(LINK_AddPCLink(body, area, kLightBodyLink, 0, 2), 1);
    area->Regen();
    ASSERT_NE(area->m_faceList, nullptr);
    EXPECT_EQ(area->m_faceList->NumFaces(), 1);
    EXPECT_EQ(area->m_faceList->NumFacetsIndex(0), 2);
    EXPECT_EQ(area->NumDefPts, 12) << "six corners and six normal tips";
    EXPECT_TRUE(Near(area->m_areaNormal, Pt3D(0, 0, 1)));
}

// A light made from a solid with a history lights through the history's container, which has
// no facets of its own: its emitter is the latest solid's faces, and follows a later step.
TEST_F(LightEdits, AnAreaLightOfAHistoryShinesFromItsLatestSolid) {
    auto triangle = [](SolidClass* s, double z) {
        s->data.Facets.Prepare(1, 3, 1, 3, false);
        for (int i = 0; i < 3; ++i) {
            s->data.Facets.AddVertex(1, i, i == 2, z);
            s->data.Facets.AddNormal(1, 0, 0, 1);
        }
        const int32_t v[4] = {0, 1, 2, -1};
        s->data.Facets.AddFacet(1, v, v);
    };
    auto* first = new SolidClass;
    thelist->Insert(first);
    SolidClass* container = SOLIDU_GetHistoryContainer(first, 1);
    ASSERT_NE(container, nullptr);
    triangle(first, 1);
    auto* area = new LightClass(kLightArea, 0.75);
    thelist->Insert(area);
    ASSERT_EQ(LINK_AddPCLink(container, area, kLightBodyLink, 0, 2), 1);
    area->Regen();
    ASSERT_NE(area->m_faceList, nullptr) << "the container's own facets are none";
    ASSERT_EQ(area->m_faceList->NumVertsIndex(0), 3);
    EXPECT_DOUBLE_EQ(area->m_faceList->VertPtrIndex(0)[0].z, 1);

    // A later step of the history is where the light shines from.
    auto* step = new SolidClass;
    triangle(step, 4);
    thelist->Insert(step);
    ASSERT_EQ(LINK_AddPCLink(first, step, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE), 1);
    area->Regen();
    ASSERT_NE(area->m_faceList, nullptr);
    EXPECT_DOUBLE_EQ(area->m_faceList->VertPtrIndex(0)[0].z, 4);
}

TEST_F(LightEdits, ACopyIsMovedAndKeepsTheData) {
    LightClass spot(kLightSpot, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 0.5);
    spot.m_coneAngle = 30;
    spot.m_renderHandle = 77;
    Matrix4 shift;
    shift.translate(1, 2, 0);
    std::unique_ptr<EntData> copy(spot.Copy(shift));
    ASSERT_NE(copy, nullptr);
    auto* light = dynamic_cast<LightClass*>(copy.get());
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->Kind(), kLightSpot);
    EXPECT_DOUBLE_EQ(light->m_coneAngle, 30);
    EXPECT_EQ(light->m_renderHandle, 0u);
    EXPECT_TRUE(Near(light->Position(), Pt3D(1, 2, 5)));
    EXPECT_TRUE(Near(light->Direction(), Pt3D(0, 0, -1)));
    LightClass empty(kLightAmbient, 1);
    EXPECT_EQ(empty.Copy(shift), nullptr) << "nothing to copy";
}

TEST_F(LightEdits, TheAmbientCommandMakesAHiddenLightOrUndoablyChangesTheOne) {
    LIGHTUIO_AmbientDialogSlot() = [](RGB8& colour, double& intensity) {
        EXPECT_DOUBLE_EQ(intensity, LIGHT_DefAmbientIntensity);
        colour = RGB8(10, 20, 30);
        intensity = 0.6;
        return short(1);
    };
    EXPECT_EQ(LIGHTUIO_MenuAmbLightSettingsCB(132, 60), 1);
    ASSERT_NE(thelist->GetFirst(), nullptr);
    auto* made = dynamic_cast<LightClass*>(thelist->GetFirst()->Data());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind(), kLightAmbient);
    EXPECT_EQ(made->m_flags.membership, 1) << "neither drawn nor picked by itself";
    EXPECT_EQ(made->Color(), RGB8(10, 20, 30));
    ASSERT_EQ(LIGHT_SetLights(0), 2);
    EXPECT_EQ(LIGHT_Data[0], made) << "collected instead of the default ambient light";

    // The second run changes that light; its undo puts the values back and keeps the light.
    LIGHTUIO_AmbientDialogSlot() = [](RGB8& colour, double& intensity) {
        EXPECT_DOUBLE_EQ(intensity, 0.6);
        colour = RGB8(200, 0, 0);
        intensity = 0.9;
        return short(1);
    };
    LIGHTUIO_MenuAmbLightSettingsCB(132, 60);
    EXPECT_DOUBLE_EQ(made->m_intensity, 0.9);
    EXPECT_EQ(made->Color(), RGB8(200, 0, 0));
    UNDO_UndoCmd(0);
    EXPECT_FALSE(made->m_flags.deleted);
    EXPECT_DOUBLE_EQ(made->m_intensity, 0.6);
    EXPECT_EQ(made->Color(), RGB8(10, 20, 30));

    // A cancelled dialog changes nothing.
    LIGHTUIO_AmbientDialogSlot() = nullptr;
    LIGHTUIO_MenuAmbLightSettingsCB(132, 60);
    EXPECT_DOUBLE_EQ(made->m_intensity, 0.6);

    // Undoing the light's making leaves the drawing on the default ambient light again.
    UNDO_UndoCmd(0);
    ASSERT_NE(made->m_flags.deleted, 0);
    ASSERT_EQ(LIGHT_SetLights(0), 2);
    EXPECT_NE(LIGHT_Data[0], made) << "a deleted ambient light lights nothing";
}

TEST(LightTools, TheAreaRectangleLiesOnTheSideOfTheThirdPoint) {
    struct Case {
        Pt3D cursor;
        Pt3D c2, c3;
    };
    const Case cases[] = {{Pt3D(1, 3, 0), Pt3D(2, 3, 0), Pt3D(0, 3, 0)},
                          {Pt3D(1, -3, 0), Pt3D(2, -3, 0), Pt3D(0, -3, 0)},
                          {Pt3D(5, 1.5, 0), Pt3D(2, 1.5, 0), Pt3D(0, 1.5, 0)}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.cursor.y);
        LightClass light(kLightArea, 0.75);
        ASSERT_EQ(LIGHT_MakeRectangle(&light, Pt3D(0, 0, 0), Pt3D(2, 0, 0), c.cursor, Pt3D(1, 0, 0),
                                      Pt3D(0, 1, 0)),
                  1);
        ASSERT_EQ(light.NumDefPts, 8);
        EXPECT_TRUE(Near(light.m_pts[0], Pt3D(0, 0, 0)));
        EXPECT_TRUE(Near(light.m_pts[1], Pt3D(2, 0, 0)));
        EXPECT_TRUE(Near(light.m_pts[2], c.c2));
        EXPECT_TRUE(Near(light.m_pts[3], c.c3));
        EXPECT_TRUE(Near(light.m_pts[4], Pt3D(0, 0, 1))) << "the normal's tip";
        EXPECT_TRUE(Near(light.m_areaNormal, Pt3D(0, 0, 1)));
        ASSERT_NE(light.m_faceList, nullptr);
        EXPECT_EQ(light.m_faceList->NumFacetsIndex(0), 1);
        // The facet runs c0, c1, c2, c3.
        FacetStruct const& f = light.m_faceList->FacePtrIndex(0)[0];
        EXPECT_TRUE(Near(Pt3D(light.m_faceList->VertPtrIndex(0)[f.vertex[2]]), c.c2, 1e-6));
    }
    LightClass light(kLightArea, 0.75);
    EXPECT_EQ(LIGHT_MakeRectangle(&light, Pt3D(1, 1, 0), Pt3D(1, 1, 0), Pt3D(2, 2, 0),
                                  Pt3D(1, 0, 0), Pt3D(0, 1, 0)),
              0);
}

TEST_F(LightRecord, AnImageNameFromTheFileMustBeAPlainNameInTheTextures) {
    ScratchDir dir("lightimg");
    FILE_OverrideBaseFolders(dir.Path() + "u/", dir.Path() + "a/", dir.Path() + "i/");
    const std::string textures = FILE_BuildAppFile(12, "");
    std::filesystem::create_directories(textures);
    std::ofstream(textures + "stars.png") << "x";
    std::ofstream(dir.Path() + "i/secret.png") << "x";
    struct Case {
        const char* stored;
        bool found;
    };
    const Case cases[] = {{"/elsewhere/stars.png", true},
                          {"stars.png", true},
                          {"..", false},
                          {"../secret.png", false},
                          {"missing.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LightClass spot(kLightSpot, 1), back(kLightSpot, 1);
        spot.SetImgFile(c.stored);
        back.SetImgFile("kept");
        EXPECT_EQ(RoundTrip(spot, 2, 10, back), 101);
        EXPECT_EQ(std::string(back.GetImgFile(nullptr, 0)),
                  c.found ? textures + "stars.png" : std::string("kept"));
    }
    FILE_OverrideBaseFolders("", "", "");
}

class ActiveLights : public EntityTest {};

// The render settings' default ambient intensity lights a drawing without an ambient light in
// the shaded display, from the next collection on.
TEST_F(ActiveLights, TheRenderSettingsGiveTheDefaultAmbientIntensity) {
    ScratchDir user{"lights_"};
    struct Restore {
        ~Restore() {
            kvoRenderWorld::LIGHT_DefAmbientIntensity = 0.2;
            FILE_OverrideBaseFolders("", "", "");
        }
    } restore;
    FILE_OverrideBaseFolders(user.Path(), "", "");
    {
        IniFile ini(FILE_BuildIniFile(2, 7), true);
        ini.PutDFLOAT("PhotoRealUserRenderSettings", "default_ambient_light_intensity", 0.45);
    }
    ASSERT_EQ(LIGHT_SetLights(0), 2);
    EXPECT_DOUBLE_EQ(LIGHT_Data[0]->m_intensity, 0.2) << "before the settings are read";
    kvoRenderWorld world;
    ASSERT_EQ(LIGHT_SetLights(0), 2);
    EXPECT_EQ(LIGHT_Data[0]->Kind(), kLightAmbient);
    EXPECT_DOUBLE_EQ(LIGHT_Data[0]->m_intensity, 0.45);
}

TEST_F(ActiveLights, DefaultsStandInForMissingLights) {
    EXPECT_EQ(LIGHT_SetLights(0), 2);
    EXPECT_EQ(ambientLightIndex, 0);
    EXPECT_EQ(LIGHT_Data[0]->Kind(), kLightAmbient);
    EXPECT_DOUBLE_EQ(LIGHT_Data[0]->m_intensity, 0.2);
    EXPECT_EQ(LIGHT_Data[1]->Kind(), kLightDistant);

    // An ambient light that is off is never collected; a hidden one is.
    auto* off = new LightClass(kLightAmbient, 0.3);
    off->m_on = 0;
    thelist->Insert(off);
    auto* hidden = new LightClass(kLightAmbient, 0.4);
    hidden->m_flags.shown = 0;
    thelist->Insert(hidden);
    auto* hiddenSpot = new LightClass(kLightSpot, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 1);
    hiddenSpot->m_flags.shown = 0;
    thelist->Insert(hiddenSpot);
    EXPECT_EQ(LIGHT_SetLights(0), 2);
    EXPECT_EQ(LIGHT_Data[0], hidden);
    EXPECT_EQ(LIGHT_Data[1]->Kind(), kLightDistant) << "the head light";

    for (int i = 0; i < 40; ++i)
        thelist->Insert(new LightClass(kLightPoint, Pt3D(i, 0, 5), Pt3D(0, 0, -1), 1));
    EXPECT_EQ(LIGHT_SetLights(0), 32);
    EXPECT_EQ(LIGHT_Data[31]->Position().x, 30) << "the first in list order, no defaults";
}

// The lights collected follow the list as it changes between frames: a light deleted and its
// deletion undone, one taken out of the list, one added, and another document's list.
TEST_F(ActiveLights, TheLightsCollectedFollowTheList) {
    auto* a = new LightClass(kLightSpot, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 1);
    auto* b = new LightClass(kLightSpot, Pt3D(1, 0, 5), Pt3D(0, 0, -1), 1);
    auto* c = new LightClass(kLightSpot, Pt3D(2, 0, 5), Pt3D(0, 0, -1), 1);
    thelist->Insert(a);
    EntListClass other;
    other.Insert(c);
    EntListClass* const own = thelist;
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<LightClass*> spots; // collected, in list order
    } steps[] = {
        {"a spot", [] {}, {a}},
        {"deleted", [&] { a->m_flags.deleted = 1; }, {}},
        {"its deletion undone", [&] { a->m_flags.deleted = 0; }, {a}},
        {"another added", [&] { thelist->Insert(b); }, {a, b}},
        {"the first taken out",
         [&] {
             thelist->Remove(a);
             delete a;
         },
         {b}},
        {"another document's", [&] { thelist = &other; }, {c}},
        {"and back", [&] { thelist = own; }, {b}},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const short n = LIGHT_SetLights(0);
        std::vector<LightClass*> spots;
        for (short i = 0; i < n; ++i)
            if (LIGHT_Data[i]->Kind() == kLightSpot) spots.push_back(LIGHT_Data[i]);
        EXPECT_EQ(spots, step.spots);
    }
    thelist = own;
    other.Remove(c);
    delete c;
}

TEST_F(ActiveLights, EveryKindLightsFromAUnitDirection) {
    auto* point = new LightClass(kLightPoint, Pt3D(0, 0, 10), Pt3D(0, 0, -1), 1);
    auto* distant = new LightClass(kLightDistant, Pt3D(0, 0, 0), Pt3D(0, -1, 0), 1);
    auto* line = new LightClass(kLightLine, 1);
    const Pt3D along[2] = {Pt3D(-5, 3, 0), Pt3D(5, 3, 0)};
    line->AssignPts(along, 2);
    auto* area = new LightClass(kLightArea, 1);
    area->m_faceList = std::make_unique<FaceListClass>();
    area->m_faceList->Init(0, 3, 0, 0);
    for (Pt3D p : {Pt3D(2, 0, 4), Pt3D(4, 0, 4), Pt3D(3, 3, 4)})
        area->m_faceList->AddVertex(0, p.x, p.y, p.z);
    for (EntData* e : {static_cast<EntData*>(point), static_cast<EntData*>(distant),
                       static_cast<EntData*>(line), static_cast<EntData*>(area)})
        thelist->Insert(e);
    ASSERT_EQ(LIGHT_SetLights(0), 5); // and the default ambient light
    struct Case {
        short index;
        Pt3D expected;
    };
    const Case cases[] = {
        {0, Pt3D(0, 0, 1)},
        {1, Pt3D(0, 1, 0)},
        {2, Pt3D(0, 1, 0)}, // the nearest point
        {3, Pt3D(3 / std::sqrt(26.0), 1 / std::sqrt(26.0), 4 / std::sqrt(26.0))}}; // the centroid
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Pt3D d(9, 9, 9); // stale
        EXPECT_EQ(LIGHT_Eval(c.index, Pt3D(0, 0, 0), &d), 1.0);
        EXPECT_TRUE(Near(d, c.expected, 1e-6)) << d.x << " " << d.y << " " << d.z;
    }
    Pt3D untouched(9, 9, 9);
    EXPECT_EQ(LIGHT_Eval(7, Pt3D(0, 0, 0), &untouched), 0);
}

} // namespace

namespace {

// With QM_UPDATE_GOLDEN=1 the records of this file's fixtures become the seeds of the
// display-record fuzzer: byte 0 the form and the record, then the record.
TEST(DisplayRecordSeeds, WrittenOnRequest) {
    if (!std::getenv("QM_UPDATE_GOLDEN")) GTEST_SKIP() << "seeds are written on request";
    const unsigned char kinds[7] = {0, 0, 1, 2, 4, 5, 6};
    for (char mode : {char(1), char(2)}) {
        for (int which = 0; which < 8; ++which) {
            TempStream s;
            if (which == 0) {
                FaceListClass list;
                list.Init(4, 3, 3, 1);
                for (int i = 0; i < 3; ++i) {
                    list.AddVertex(4, i, i * i, 1);
                    const DPt3D n(0, 0, 1);
                    list.AddNormal(4, &n);
                }
                list.AddFacet(4, 0, 1, 2, -1, 0, 1, 2, -1);
                list.Write(s.Handle(), mode);
            } else if (which == 7) {
                MaterialClass m;
                std::strcpy(m.m_material.name, "brass");
                m.WriteOther(s.Handle(), mode, 10);
            } else {
                LightClass l(kinds[which], Pt3D(1, 2, 3), Pt3D(0, 0, -1), 0.5);
                if (kinds[which] == kLightLine) l.AssignDPts(l.m_pts, 2, 2);
                l.WriteOther(s.Handle(), mode, 10);
            }
            std::vector<unsigned char> bytes = s.Bytes();
            bytes.insert(bytes.begin(), static_cast<unsigned char>((mode == 2) | (which << 1)));
            const std::string path = std::string(QM_FUZZ_CORPUS) + "/record" +
                                     std::to_string(which) + (mode == 2 ? "_binary" : "_text");
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        }
    }
}

} // namespace

namespace {

TEST(Material, RecordRoundTripsAndOtherVersionsAreSkipped) {
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(int(mode));
        MaterialClass m;
        m.m_material.color1 = RGB8(10, 20, 30);
        m.m_material.value = 0.25f;
        m.m_material.vector3 = Pt3D(1, 2, 3);
        m.m_material.flag2 = 0;
        std::strcpy(m.m_material.name, "Brass");
        m.m_material.reference = 7;
        TempStream s;
        EXPECT_EQ(m.WriteOther(s.Handle(), mode, 10), 101);
        s.Rewind();
        fileio_ClearReadFailure();
        MaterialClass back;
        EXPECT_EQ(back.ReadOther(s.Handle(), mode), 101);
        EXPECT_EQ(back.m_material.color1, RGB8(10, 20, 30));
        EXPECT_FLOAT_EQ(back.m_material.value, 0.25f);
        EXPECT_TRUE(Near(back.m_material.vector3, Pt3D(1, 2, 3)));
        EXPECT_EQ(back.m_material.flag2, 0);
        EXPECT_STREQ(back.m_material.name, "Brass");
        EXPECT_EQ(back.m_material.reference, 1u) << "only whether there was one";

        TempStream later;
        const long h = later.Handle();
        const long at = FILEIO_GetDataPos(h, mode);
        FILEIO_write_short(h, mode, 2);
        FILEIO_write_float(h, mode, 9.0f);
        FILEIO_SetDataSize(h, mode, at);
        later.Rewind();
        fileio_ClearReadFailure();
        EXPECT_EQ(back.ReadOther(h, mode), 100);
        EXPECT_STREQ(back.m_material.name, "Brass");
    }
    InitDefaultImage();
    EXPECT_EQ(DefaultTextureImage[0], 0);
    EXPECT_EQ(DefaultTextureImage[4 * 8], 255) << "the next square";
    EXPECT_EQ(DefaultTextureImage[4 * (8 * 64 + 8)], 0);
    EXPECT_EQ(DefaultTextureImage[3], 255);
}

class Shading : public EntityTest {
protected:
    RGBFloat Shade(Pt3D n, Pt3D v, RGBFloat c) {
        RGBFloat out;
        TEXTURE_CalcRGB(Pt3D(0, 0, 0), n, v, c, &out);
        return out;
    }
};

TEST_F(Shading, AmbientDiffuseAndSpecularAddUp) {
    const RGBFloat grey{0.4, 0.4, 0.4}, white{1, 1, 1};
    LIGHT_Qty = 0;
    EXPECT_NEAR(Shade(Pt3D(0, 0, 1), Pt3D(0, 0, 1), grey).red, 0.3 * 0.4, 1e-9);
    auto* ambient = new LightClass(kLightAmbient, 0.2);
    thelist->Insert(ambient);
    auto* distant = new LightClass(kLightDistant, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 1.0);
    distant->m_on = 0;
    thelist->Insert(distant);
    LIGHT_SetLights(0);
    LIGHT_Qty = 1; // the white ambient light alone
    EXPECT_NEAR(Shade(Pt3D(0, 0, 1), Pt3D(0, 0, 1), grey).green, 0.5 * 0.4, 1e-9);
    distant->m_on = 1;
    ASSERT_EQ(LIGHT_SetLights(0), 2);
    // Head-on and seen along the reflection: saturated white shows as 0.9.
    EXPECT_NEAR(Shade(Pt3D(0, 0, 1), Pt3D(0, 0, 1), white).blue, 0.9, 1e-9);
    // From behind: no diffuse light, and no specular part towards this viewer.
    EXPECT_NEAR(Shade(Pt3D(0, 0, -1), Pt3D(0, 0, -1), grey).red, 0.5 * 0.4 + 0.0, 1e-9);
}

} // namespace
