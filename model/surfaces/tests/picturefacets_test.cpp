// A picture's facets of solids and modeler surfaces: kept while they are fine enough for the
// picture, made anew otherwise and then current for the shaded display; the user's precise facets,
// facets without a body and a stopped faceting.

#include "foundation/kernel/api_sheets.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/solid.h"
#include "model/surfaces/facelist.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfutil.h"

#include <cmath>
#include <limits>

namespace {

const RGB8 kMark(1, 2, 3);

class PictureFacets : public gei_test::GeiTest {
protected:
    SolidClass* Sphere() {
        BODY* sphere = nullptr;
        EXPECT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 1.5, sphere).ok());
        return MakeSolid("sphere", sphere);
    }
    // Marks the facets the entity keeps, so that facets made anew are told from them.
    static void Mark(EntData* e) {
        if (FaceListClass* list = e->GetFaceList(); list && list->NumFaces() > 0)
            list->FaceAt(0)->color = kMark;
    }
    static bool Marked(EntData* e) {
        FaceListClass* list = e->GetFaceList();
        return list && list->NumFaces() > 0 && list->FaceAt(0)->color == kMark;
    }
};

TEST_F(PictureFacets, KeptFacetsServeWhileFineEnoughAndAreMadeAnewOtherwise) {
    SolidClass* s = Sphere();
    struct Case {
        const char* name;
        double pixel;
        bool kept;
        double chord;
    } cases[] = {
        {"none yet: made within a tenth of a pixel", 0.1, false, 0.01},
        {"the same picture", 0.1, true, 0.01},
        {"a little nearer: within 0.15 of a pixel", 0.07, true, 0.01},
        {"nearer still", 0.06, false, 0.006},
        {"far off", 1, true, 0.006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mark(s);
        ASSERT_EQ(SURFU_FacetsForPicture(s, c.pixel), 1);
        EXPECT_EQ(Marked(s), c.kept);
        ASSERT_NE(s->GetFaceList(), nullptr);
        EXPECT_DOUBLE_EQ(s->GetFaceList()->PictureChord(), c.chord);
        // The shaded display takes them as they are.
        EXPECT_EQ(s->data.FacetState, 0);
        Mark(s);
        EXPECT_EQ(s->CalcFacets(), 0);
        EXPECT_TRUE(Marked(s));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PictureFacets, TheDisplaysOwnFacetsGiveWayButTheUsersPreciseOnesStay) {
    SolidClass* shaded = Sphere();
    ASSERT_EQ(shaded->CalcFacets(), 1);
    Mark(shaded);
    EXPECT_EQ(SURFU_FacetsForPicture(shaded, 0.1), 1);
    EXPECT_FALSE(Marked(shaded)) << "of no known tolerance: made anew";
    EXPECT_DOUBLE_EQ(shaded->GetFaceList()->PictureChord(), 0.01);

    SolidClass* precise = Sphere();
    precise->UsePreciseFacets(1);
    EXPECT_EQ(SURFU_FacetsForPicture(precise, 0.1), 0) << "none yet: the display's to make";
    EXPECT_EQ(precise->GetFaceList(), nullptr);
    ASSERT_EQ(precise->CalcFacets(), 1);
    Mark(precise);
    EXPECT_EQ(SURFU_FacetsForPicture(precise, 0.001), 1);
    EXPECT_TRUE(Marked(precise));
    EXPECT_EQ(precise->GetFaceList()->PictureChord(), 0);

    // Facets without a body (read from a file) are all there is.
    SolidClass* bodiless = MakeSolid("facets only");
    EXPECT_EQ(SURFU_FacetsForPicture(bodiless, 0.1), 0);
    bodiless->data.Facets.Prepare(1, 3, 1, 3, false);
    for (int i = 0; i < 3; ++i) {
        bodiless->data.Facets.AddVertex(1, i == 1, i == 2, 0);
        bodiless->data.Facets.AddNormal(1, 0, 0, 1);
    }
    const int32_t corners[4] = {0, 1, 2, -1};
    bodiless->data.Facets.AddFacet(1, corners, corners);
    Mark(bodiless);
    EXPECT_EQ(SURFU_FacetsForPicture(bodiless, 0.1), 1);
    EXPECT_TRUE(Marked(bodiless));

    // A modeler surface: the top of a 2 x 2 x 2 box.
    BODY* box = gei_test::Block(2, 2, 2);
    FACE* top = static_cast<FACE*>(gei_test::Faces(box)[1]);
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_sheet_from_ff(1, &top, sheet).ok());
    ASurfClass* surface = Make<ASurfClass>();
    GEI_AssignBody(surface, sheet, 0);
    EXPECT_EQ(SURFU_FacetsForPicture(surface, 0.1), 1);
    ASSERT_NE(surface->GetFaceList(), nullptr);
    EXPECT_DOUBLE_EQ(surface->GetFaceList()->PictureChord(), 0.01);
    EXPECT_EQ(surface->m_facetsDue, 0);

    // No picture of a size: nothing happens.
    for (double pixel : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        Mark(shaded);
        EXPECT_EQ(SURFU_FacetsForPicture(shaded, pixel), 0);
        EXPECT_TRUE(Marked(shaded));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PictureFacets, EscapeStopsThePicturesFaceting) {
    SolidClass* s = Sphere();
    SyncInterruptCheck();
    for (int i = 0; i < 74; ++i)
        ACISCheckInterrupt(nullptr); // the faceter's first check is a real one
    key = 27;
    answer = 1; // "stop"
    EXPECT_EQ(SURFU_FacetsForPicture(s, 0.05), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Interrupt");
    EXPECT_EQ(s->GetFaceList(), nullptr);
}

} // namespace
