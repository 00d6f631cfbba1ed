// Stitching sheets into solids and solids from faces: closing, the body limit, inside-out
// results, the status of open results, the regeneration from parents, and free edges.

#include "model/modeler/gei_stitch.h"

#include <algorithm>
#include <vector>

#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_sheets.h"
#include "model/annotations/group.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using gei_test::Faces;
using gei_test::Ids;
using gei_test::Volume;

// Takes a cube apart into one-face sheets, stitches them together again and checks volume, face
// ids, status and open edges. The sheets reach the stitcher as a plain list of bodies, as surfaces
// holding them, or through parent links and groups read when a solid is regenerated. Ownership is
// what needs care: loose_ holds the sheets the fixture must delete, and a sheet has to leave it
// once a surface or a stitched solid has taken it over. Tests that stitch the fixture's loose
// sheets directly therefore call Forget right after.
class StitchTest : public gei_test::GeiTest {
protected:
    // Deletes whatever is still in loose_, so a sheet that has passed to an entity must have left
    // the list by now, or it would be deleted while that entity still holds it.
    void TearDown() override {
        for (int i = 0; i < loose_.count(); ++i)
            api_del_entity(loose_[i]);
        loose_.clear();
        gei_test::GeiTest::TearDown();
    }
    // One-face sheets of the first `count` faces of a unit cube (turned inside out first with
    // `inverted`), numbered 1, 2, ... The fixture deletes what is left of them.
    ENTITY_LIST CubeSheets(int count, bool inverted = false) {
        BODY* cube = gei_test::Block(1, 1, 1);
        if (inverted) {
            // Turned before the faces are taken, so that all the sheets face inwards alike and
            // still agree with each other.
            EXPECT_TRUE(api_reverse_body(cube).ok());
        }
        const std::vector<ENTITY*> faces = Faces(cube);
        ENTITY_LIST sheets;
        for (int i = 0; i < count; ++i) {
            FACE* f = static_cast<FACE*>(faces[i]);
            BODY* sheet = nullptr;
            EXPECT_TRUE(api_sheet_from_ff(1, &f, sheet).ok());
            // The id is set on the sheet's own face, so the numbers follow the order of the
            // sheets: a count of 5 gives 1 to 5.
            GEI_SetId(Faces(sheet)[0], 1 + i);
            // Each sheet goes into two lists: the caller's, which is handed to the stitcher, and
            // loose_, which is for cleaning up.
            sheets.add(sheet);
            loose_.add(sheet);
        }
        api_del_entity(cube);
        return sheets;
    }
    // Surfaces holding the cube's sheets.
    kvoList CubeSurfaces(int count) {
        ENTITY_LIST sheets = CubeSheets(count);
        kvoList surfaces;
        for (int i = 0; i < sheets.count(); ++i) {
            auto* s = Make<ASurfClass>();
            // Must leave loose_, because from here on the surface holds the sheet.
            loose_.remove(sheets[i]);
            GEI_AssignBody(s, sheets[i], 0);
            surfaces.Add(s);
        }
        return surfaces;
    }
    // What is still alive of the loose sheets (stitched ones are used up).
    void Forget(const ENTITY_LIST& used) {
        // A sheet stays in loose_ only if it is still in the list passed in, so that list must be
        // the one the stitcher has already worked on. The index moves on only when an entry stays,
        // which counts on remove closing the gap.
        for (int i = 0; i < loose_.count();) {
            if (used.lookup(loose_[i]) < 0)
                loose_.remove(loose_[i]);
            else
                ++i;
        }
    }

private:
    ENTITY_LIST loose_;
};

TEST_F(StitchTest, SheetsCloseIntoAPositiveSolidWithTheirIds) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inside out" : "as made");
        ENTITY_LIST sheets = CubeSheets(6, inverted);
        SolidClass* solid = MakeSolid("stitched");
        ASSERT_EQ(GEI_ACIS_Stitch(&sheets, solid), 1);
        Forget(sheets);
        auto* body = static_cast<BODY*>(GEI_GetEntity(solid));
        // The volume is signed, so a body stitched inside out would give -1. Expecting +1 in both
        // rounds shows that the result is turned to face outwards when needed.
        EXPECT_NEAR(Volume(body), 1.0, 1e-9);
        std::vector<long> ids = Ids(Faces(body));
        // Sorted because only the set of ids matters here, not the order of the faces in the
        // stitched body.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<long>{1, 2, 3, 4, 5, 6}));
    }
}

TEST_F(StitchTest, StitchRefusesWhatCannotClose) {
    // The solid starts with a body of volume 8, so that each refusal can be shown to leave it in
    // place.
    SolidClass* solid = MakeSolid("cube", gei_test::Block(2, 2, 2));
    struct Case {
        const char* name;
        int sheets;
    };
    for (const Case& c : {Case{"empty", 0}, Case{"five faces", 5}}) {
        SCOPED_TRACE(c.name);
        ENTITY_LIST sheets = CubeSheets(c.sheets);
        EXPECT_EQ(GEI_ACIS_Stitch(&sheets, solid), 0);
        Forget(sheets);
        EXPECT_NEAR(Volume(static_cast<BODY*>(GEI_GetEntity(solid))), 8.0, 1e-9);
    }
    // Too many bodies: refused before anything is stitched.
    ENTITY_LIST many;
    ENTITY_LIST six = CubeSheets(6);
    many.add(six);
    std::vector<BODY*> extra;
    // Runs until the list is one past the limit. The six sheets alone could close, so the refusal
    // comes from the number of bodies.
    while (many.count() <= kGEIStitchMaxBodies) {
        BODY* b = gei_test::Block(1, 1, 1);
        extra.push_back(b);
        many.add(b);
    }
    EXPECT_EQ(GEI_ACIS_Stitch(&many, solid), 0);
    // An unchanged count shows that no body was used up. The added blocks are therefore still the
    // test's to delete, while the six sheets are still in loose_.
    EXPECT_EQ(many.count(), kGEIStitchMaxBodies + 1);
    for (BODY* b : extra)
        api_del_entity(b);
}

TEST_F(StitchTest, OneClosedSheetBodyClosesAlone) {
    BODY* cube = gei_test::Block(1, 1, 1);
    std::vector<ENTITY*> faces = Faces(cube);
    std::vector<FACE*> all;
    for (ENTITY* f : faces)
        all.push_back(static_cast<FACE*>(f));
    BODY* shell = nullptr;
    // All six faces go into a single sheet body, so there is no second body to join it to and the
    // stitcher has to accept a list of one.
    ASSERT_TRUE(api_sheet_from_ff(6, all.data(), shell).ok());
    api_del_entity(cube);
    ENTITY_LIST one;
    one.add(shell);
    SolidClass* solid = MakeSolid("closed");
    ASSERT_EQ(GEI_ACIS_Stitch(&one, solid), 1);
    EXPECT_NEAR(Volume(static_cast<BODY*>(GEI_GetEntity(solid))), 1.0, 1e-9);
}

TEST_F(StitchTest, SolidFromSurfacesSetsItsStatus) {
    struct Case {
        const char* name;
        int faces;
        double openAccepted; // parameter value 4
        short result, status;
        bool hasBody;
    };
    // The call answers 1 in all three rows, so S3 is what tells them apart: 1 for closed, 2 for
    // open but accepted, 0 for open and not accepted. Even the last of these has a body.
    const Case cases[] = {
        {"closed", 6, 0, 1, 1, true},
        {"open, not accepted", 5, 0, 1, 0, true},
        {"open, accepted", 5, 1.0, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvoList sources = CubeSurfaces(c.faces);
        SolidClass* solid = MakeSolid("from faces");
        solid->data.D4 = c.openAccepted;
        // No row expects 9, so the status must really be written, including when it is 0.
        solid->data.S3 = 9;
        EXPECT_EQ(GEI_SolidFromFaces(&sources, solid, 0, 0, 0, 1, 0, 0.1, 0.1, 1), c.result);
        EXPECT_EQ(solid->data.S3, c.status);
        EXPECT_EQ(GEI_GetEntity(solid) != nullptr, c.hasBody);
        if (c.faces == 6) {
            EXPECT_NEAR(Volume(static_cast<BODY*>(GEI_GetEntity(solid))), 1, 1e-9);
        }
        // The sources keep their bodies.
        for (long i = 0; i < sources.Qty(); ++i)
            EXPECT_NE(GEI_GetEntity(static_cast<EntData*>(sources.Data(i))), nullptr);
    }
}

TEST_F(StitchTest, RegenerationTakesItsParentSurfaces) {
    kvoList sources = CubeSurfaces(6);
    SolidClass* solid = MakeSolid("from faces");
    // This form of the call takes only the solid, so its settings have to be in the solid's data
    // and its surfaces linked as parents beforehand. The orphan below has no links and gets 0.
    solid->m_flags.SetSubType(223);
    solid->data.D1 = 0.1;
    solid->data.S2 = 1;
    for (long i = 0; i < sources.Qty(); ++i)
        LINK_AddPCLink(static_cast<EntData*>(sources.Data(i)), solid, 63, 0, 1);
    ASSERT_EQ(GEI_SolidFromFaces(solid), 1);
    EXPECT_EQ(solid->data.S3, 1);
    EXPECT_NEAR(Volume(static_cast<BODY*>(GEI_GetEntity(solid))), 1.0, 1e-9);
    SolidClass* orphan = MakeSolid("no parents");
    EXPECT_EQ(GEI_SolidFromFaces(orphan), 0);
}

TEST_F(StitchTest, RegenerationTakesTheSurfacesOfAParentGroup) {
    // A group stands for its members whether it owns them or they are linked to it.
    struct Case {
        const char* name;
        bool owned;
    };
    for (const Case& c : {Case{"linked members", false}, Case{"owned members", true}}) {
        SCOPED_TRACE(c.name);
        kvoList surfaces = CubeSurfaces(6);
        auto* group = Make<GroupClass>();
        for (long i = 0; i < surfaces.Qty(); ++i) {
            auto* s = static_cast<EntData*>(surfaces.Data(i));
            if (c.owned) {
                // Given over to the group: a fresh surface takes the sheet.
                auto* own = Make<ASurfClass>();
                BODY* copy = nullptr;
                // Copying the body leaves s with its own sheet, so no two surfaces hold the same
                // one.
                ASSERT_TRUE(GEI_CopyBody(s, &copy));
                GEI_AssignBody(own, copy, 0);
                GROUP_AddMember(group, own);
            } else {
                LINK_AddPCLink(s, group, LINK_GROUP, 0, 1);
            }
        }
        SolidClass* solid = MakeSolid("from a group");
        solid->m_flags.SetSubType(223);
        solid->data.D1 = 0.1;
        solid->data.S2 = 1;
        // Only the group is linked to the solid. The six surfaces can be found solely through it,
        // and a closed volume of 1 needs them all.
        LINK_AddPCLink(group, solid, 63, 0, 1);
        ASSERT_EQ(GEI_SolidFromFaces(solid), 1);
        EXPECT_NEAR(Volume(static_cast<BODY*>(GEI_GetEntity(solid))), 1.0, 1e-9);
    }
}

TEST_F(StitchTest, FreeEdgesAreTheGapsOfAnOpenBody) {
    kvoList closed;
    GEI_GetFreeEdges(MakeSolid("cube", gei_test::Block(1, 1, 1)), &closed);
    EXPECT_EQ(closed.Qty(), 0);
    kvoList sources = CubeSurfaces(5);
    SolidClass* open = MakeSolid("open");
    open->data.D4 = 1.0;
    ASSERT_EQ(GEI_SolidFromFaces(&sources, open, 0, 0, 0, 1, 0, 0.1, 0.1, 1), 1);
    kvoList gaps;
    GEI_GetFreeEdges(open, &gaps);
    // Five faces of a cube leave one square opening. Its 4 edges belong to one face each, while
    // the other 8 are shared by two and don't count.
    EXPECT_EQ(gaps.Qty(), 4);
    // The entities put into the list belong to the caller, who has to delete them.
    for (long i = 0; i < gaps.Qty(); ++i)
        delete static_cast<EntData*>(gaps.Data(i));
}

} // namespace
