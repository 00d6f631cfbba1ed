// The sphere, torus, pyramid and slab tools: solids made by clicks and by the box input, one
// undo command each, and the typed values the handlers take, change or refuse.
#include "tools/solids/soliduio_primitives.h"

#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/families.h"
#include "foundation/toolstore/tooloptions.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "platform/system/sys_types.h"
#include "tools/solids/soliduio_quickbar.h"

#include <cmath>

namespace {

// Puts the remembered sizes and modes of the tools back to known values before a test, since they
// have static storage and outlive it. A test then goes one of two ways: it queues clicks and keys
// and lets Run play them through a tool, or it hands typed values straight to a quick bar handler
// with Type. Either way the results are read from Solids(), the undo list, boxes_ for the alerts,
// and the remembered values themselves.
class PrimitiveTools : public SolidTools {
protected:
    void SetUp() override {
        SolidTools::SetUp();
        sphereuio::kept.gDiam = 1.0;
        torusuio::kept.gRadius = 0.5;
        torusuio::kept.gRadius2 = 0.125;
        pyramiduio::kept.gMajorRadius = pyramiduio::kept.gMinorRadius = pyramiduio::kept.gHeight =
            1.0;
        pyramiduio::kept.gNumSides = 6;
        slabuio::kept.gHeight = 1.0;
        slabuio::kept.gDraftAngle = 0.0;
        sphereuio::kept.first = torusuio::kept.first = pyramiduio::kept.first =
            slabuio::kept.first = 0;
        // These pick the input mode a tool starts in. A test that needs another mode overwrites
        // its entry before Run, as the box and two point tests do.
        STORE_Families().solids.LastSphereSelect = 0;
        STORE_Families().solids.LastTorusSelect = 1;
        STORE_Families().solids.LastPyramidSelect = 2;
        AnswerBoxes(1);
    }
    // NewOption is global, so it is cleared on both sides: a value left earlier must not reach
    // this tool, and what this tool leaves must not reach the next one.
    static void Run(void (*tool)()) {
        NewOption = 0;
        tool();
        NewOption = 0;
    }
    // Some numbers share a text: 1345 and 752 are both "Sphere", 3358 and 3370 both "No height". A
    // check on such a text does not tell which of the numbers was looked up.
    TestStrings strings_{{{1350, "New Sphere"},
                          {1345, "Sphere"},
                          {1344, "Change Sphere"},
                          {1363, "New Torus"},
                          {1358, "Torus"},
                          {1129, "New Pyramid"},
                          {1124, "Pyramid"},
                          {1138, "New Slab"},
                          {1137, "Change Slab"},
                          {5299, "Too small"},
                          {752, "Sphere"},
                          {3356, "No X extent"},
                          {3357, "No Y extent"},
                          {3358, "No height"},
                          {3361, "Too few sides"},
                          {2388, "Box"},
                          {3370, "No height"}}};
};

TEST_F(PrimitiveTools, OneClickMakesASphereOfTheRememberedDiameterInOneUndoCommand) {
    sphereuio::kept.gDiam = 100;
    const long before = undo->UndoCount();
    ClickAt(Pt3D(200, 200, 0));
    Run(&SPHEREUIO_uio);
    ASSERT_EQ(Solids().size(), 1u);
    SolidClass* s = Solids()[0];
    EXPECT_EQ(s->m_flags.subtype, 100);
    // The remembered 100 is a diameter while D1 holds the radius, so 100 / 2 = 50.
    EXPECT_DOUBLE_EQ(s->data.D1, 50);
    EXPECT_NE(s->data.Body, nullptr);
    EXPECT_NEAR_PT(s->m_pts[0], 200, 200, 0, 1e-9);
    EXPECT_EQ(undo->UndoCount(), before + 1);
    EXPECT_EQ(TopUndo(), "New Sphere");
    EXPECT_EQ(gQBar->callback, nullptr) << "the bar is let go when the tool ends";
}

TEST_F(PrimitiveTools, TheSphereDiameterFieldTakesItsSizeOrIsRefused) {
    struct Case {
        const char* name;
        double typed;
        double radius; // of the solid made, 0 for none
        double gDiam;  // remembered afterwards
        size_t alerts;
        double fieldAfter;
    };
    // A negative diameter counts by its magnitude: -2 is remembered as 2, the field is rewritten
    // to 2 and the radius is 1. The tiny value raises the alert, makes nothing, and the field goes
    // back to the remembered 1.
    const Case cases[] = {
        {"negative", -2, 1, 2, 0, 2},
        {"too small", 0.0000005, 0, 1, 1, 1},
        {"plain", 3, 1.5, 3, 0, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted case leaves its own diameter behind, and the refused case expects to find 1
        // again, so the value is reset on every pass.
        sphereuio::kept.gDiam = 1;
        boxes_.clear();
        const size_t solids = Solids().size();
        // The first three values are the centre and the fourth the diameter; the closing 3 is the
        // index of the field that was edited, counted from 0.
        Type(&sphereuio_QBCreate1PtSphere, {5, 6, 7, c.typed}, 3);
        EXPECT_EQ(sphereuio::kept.gDiam, c.gDiam);
        EXPECT_EQ(boxes_.size(), c.alerts);
        if (c.alerts) {
            EXPECT_EQ(boxes_[0].text, "Too small");
            EXPECT_EQ(boxes_[0].title, "Sphere");
        }
        EXPECT_EQ(gQBar->values[3], c.fieldAfter);
        if (c.radius > 0) {
            ASSERT_EQ(Solids().size(), solids + 1);
            EXPECT_DOUBLE_EQ(Solids().back()->data.D1, c.radius);
            EXPECT_NEAR_PT(Solids().back()->m_pts[0], 5, 6, 7, 1e-12);
        } else {
            EXPECT_EQ(Solids().size(), solids);
        }
    }
}

TEST_F(PrimitiveTools, ReturnAfterAClickChangesTheClickedSphere) {
    ClickAt(Pt3D(200, 200, 0));
    Run(&SPHEREUIO_uio);
    ASSERT_EQ(Solids().size(), 1u);
    SolidClass* s = Solids()[0];
    // The clicked sphere is the bar's entity while its mode pass runs.
    QBAR_Hilite(s);
    // This is the handler that makes a sphere in the test above. Here the bar holds an entity, so
    // the same call edits it: the diameter 3 becomes the radius 1.5 and the count of solids stays
    // at 1.
    Type(&sphereuio_QBCreate1PtSphere, {200, 200, 0, 3}, 3);
    EXPECT_EQ(Solids().size(), 1u) << "no new sphere";
    EXPECT_DOUBLE_EQ(s->data.D1, 1.5);
    EXPECT_NE(s->data.Body, nullptr);
    EXPECT_NE(TopUndo(), "Sphere") << "a change, not a creation";
}

TEST_F(PrimitiveTools, TorusDiametersAreRefusedUnlessTheMinorIsSmaller) {
    struct Case {
        double major, minor;
        bool made;
    };
    // The typed values are diameters and the stored ones radii: 2 and 0.5 give D1 = 1 and D2 =
    // 0.25. Equal diameters are refused just like a minor one that is larger.
    for (Case const& c : {Case{2, 2, false}, Case{2, 0.5, true}, Case{0.5, 2, false}}) {
        SCOPED_TRACE(c.minor);
        const size_t solids = Solids().size();
        Type(&torusuio_QBCreate1PtTorus, {0, 0, 0, c.major, c.minor}, 4);
        EXPECT_EQ(Solids().size(), solids + (c.made ? 1 : 0));
        if (c.made) {
            EXPECT_DOUBLE_EQ(Solids().back()->data.D1, 1);
            EXPECT_DOUBLE_EQ(Solids().back()->data.D2, 0.25);
        }
    }
}

TEST_F(PrimitiveTools, ATorusVectorEditSetsTheMajorRadiusAndAMinorThatFits) {
    struct Case {
        Pt3D vector;
        double major, minor;
    };
    // The length of the vector becomes the major radius. With 3 the held minor radius 0.125 fits
    // and stays; with 0.1 it would be too large, so it drops to a quarter of the major one, 0.025.
    for (Case const& c : {Case{Pt3D(3, 0, 0), 3, 0.125}, Case{Pt3D(0.1, 0, 0), 0.1, 0.025}}) {
        SCOPED_TRACE(c.major);
        // The second case changes the held minor radius to 0.025; setting it again on each pass
        // keeps the cases independent of their order.
        torusuio::kept.gRadius2 = 0.125;
        Type(&torusuio_QBCreate2PtTorus, {0, 0, 0, c.vector.x, c.vector.y, c.vector.z, 1, 0.25}, 3);
        EXPECT_DOUBLE_EQ(torusuio::kept.gRadius, c.major);
        EXPECT_DOUBLE_EQ(torusuio::kept.gRadius2, c.minor);
    }
    // The beep count is a running total, so the check below compares it with the value taken here.
    const long beeps = SYS_BeepCount();
    Type(&torusuio_QBCreate2PtTorus, {0, 0, 0, 0, 0, 0, 1, 0.25}, 4);
    EXPECT_EQ(SYS_BeepCount(), beeps + 1) << "a zero vector is refused";
}

TEST_F(PrimitiveTools, ThreePointHandlersNameTheMissingExtentAndFocusItsField) {
    struct Case {
        const char* name;
        void (*handler)(char[][255], const unsigned char*, unsigned char, short);
        std::vector<double> values;
        const char* message;
        unsigned char field;
    };
    // Fields 0 to 2 are the first point, 3 to 5 the extents in x, y and z, and 6 the number of
    // sides. The flat pyramid also has only 2 sides, yet it must report the height: the extents
    // are checked first, and one message is given.
    const Case cases[] = {
        {"torus, no y", &torusuio_QBCreateDiagTorus, {0, 0, 0, 2, 0, 1}, "No Y extent", 4},
        {"torus, no x", &torusuio_QBCreateDiagTorus, {0, 0, 0, 0, 2, 1}, "No X extent", 3},
        {"pyramid, flat before too few sides",
         &pyramiduio_QBCreateDiagPyramid,
         {0, 0, 0, 2, 2, 0, 2},
         "No height",
         5},
        {"pyramid, too few sides",
         &pyramiduio_QBCreateDiagPyramid,
         {0, 0, 0, 2, 2, 1, 2},
         "Too few sides",
         6},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        const size_t solids = Solids().size();
        // Field 0 is passed as the edited one, so it differs from every field the cases expect to
        // have the focus afterwards.
        Type(c.handler, c.values, 0);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, c.message);
        EXPECT_EQ(boxes_[0].title, "Box");
        EXPECT_EQ(gQBar->curField, c.field);
        EXPECT_EQ(Solids().size(), solids) << "nothing made";
    }
}

TEST_F(PrimitiveTools, PyramidSidesAreTruncatedAndBelowThreeRefused) {
    // 2.9 is cut to 2, which is below the minimum of 3, so no pyramid is made and the remembered
    // count stays at 6.
    Type(&pyramiduio_QBCreate1PtPyramid, {0, 0, 0, 2, 1, 2.9}, 5);
    EXPECT_TRUE(Solids().empty());
    EXPECT_EQ(pyramiduio::kept.gNumSides, 6);
    // 5.7 gives 5 and not 6, which tells cutting off from rounding.
    Type(&pyramiduio_QBCreate1PtPyramid, {0, 0, 0, 2, 1, 5.7}, 5);
    ASSERT_EQ(Solids().size(), 1u);
    EXPECT_EQ(Solids()[0]->data.S1, 5);
    EXPECT_EQ(pyramiduio::kept.gNumSides, 5);
    // The extra 1 asks for the fields to be loaded without a change of a solid. A diameter of -2
    // is held as a radius of -1, unlike the sphere, whose field takes the magnitude.
    Type(&pyramiduio_QBCreate1PtPyramid, {0, 0, 0, -2, 1, 4}, 5, 1);
    EXPECT_EQ(pyramiduio::kept.gMajorRadius, -1) << "the diameter keeps its sign";
}

TEST_F(PrimitiveTools, TwoPointPassesNeedBothPointsEveryTime) {
    struct Case {
        const char* name;
        void (*tool)();
        // Points at the remembered mode of the tool under test, so that one loop can set the mode
        // for either tool.
        unsigned char* last;
        unsigned char mode;
    };
    for (Case const& c :
         {Case{"torus", &TORUSUIO_uio, &STORE_Families().solids.LastTorusSelect, 1},
          Case{"pyramid", &PYRAMIDUIO_uio, &STORE_Families().solids.LastPyramidSelect, 1}}) {
        SCOPED_TRACE(c.name);
        const size_t solids = Solids().size();
        *c.last = c.mode;
        // A full pass, then one point and Return: the short pass makes nothing.
        ClickAt(Pt3D(100, 100, 0));
        // The first two clicks complete a pass and make the solid. The third opens a second pass,
        // which Return ends with a single point; a tool that reused the old second point would
        // make two solids here.
        ClickAt(Pt3D(150, 100, 0));
        ClickAt(Pt3D(250, 250, 0));
        script_.PostKeyDown(13, 36, 0);
        script_.PostKeyUp(13, 36, 0);
        Run(c.tool);
        ASSERT_EQ(Solids().size(), solids + 1);
        EXPECT_NEAR_PT(Solids().back()->m_pts[1], 150, 100, 0, 1e-9);
    }
}

TEST_F(PrimitiveTools, ATorusFromTheBoxInputTakesTheBoxSquare) {
    // The height step needs a view from the side: in a top view the pointer cannot leave the base
    // plane, as the flat box test below relies on.
    ObliqueView();
    STORE_Families().solids.LastTorusSelect = 2;
    ClickAt(Pt3D(0, 0, 0));
    // Shift is held for the move as well as for the click, so the base is already square when the
    // corner is set.
    MoveTo(Pt3D(30, 10, 0), kModShift);
    ClickAt(Pt3D(30, 10, 0), kModShift);
    ClickAt(Pt3D(10, 10, 5));
    Run(&TORUSUIO_uio);
    ASSERT_EQ(Solids().size(), 1u);
    SolidClass* t = Solids()[0];
    EXPECT_EQ(t->m_flags.subtype, 152);
    // The corner is clicked at (30, 10), and the square keeps the shorter side, 10. The tolerance
    // of 2 is wide but still tells 10 from 30.
    EXPECT_NEAR(t->m_pts[1].x, 10, 2);
    EXPECT_NEAR(t->m_pts[1].y, 10, 2);
    EXPECT_NE(t->data.Body, nullptr);
}

TEST_F(PrimitiveTools, AFlatBoxGivesThePyramidTheHeightHeldBefore) {
    // A value unlike the fixture's 1, so that D1 = 7 below can come from nowhere but the height
    // held before the tool ran.
    pyramiduio::kept.gHeight = 7;
    STORE_Families().solids.LastPyramidSelect = 2;
    // In a top view the height step cannot leave the base plane.
    ClickAt(Pt3D(100, 100, 0));
    // The same position twice: the first click sets the opposite base corner, the second ends the
    // height step with a height of 0. The tool then takes the held height.
    ClickAt(Pt3D(140, 130, 0));
    ClickAt(Pt3D(140, 130, 0));
    Run(&PYRAMIDUIO_uio);
    ASSERT_EQ(Solids().size(), 1u);
    EXPECT_EQ(Solids()[0]->m_flags.subtype, 132);
    EXPECT_NEAR(Solids()[0]->data.D1, 7, 1e-9);
}

TEST_F(PrimitiveTools, ASlabNeedsThreeDistinctPointsOffOneLine) {
    struct Case {
        const char* name;
        std::vector<Pt3D> clicks;
        bool made;
    };
    // The two refused outlines enclose no area. In the second one a repeated point leaves just two
    // distinct corners although three clicks were made.
    const Case cases[] = {
        {"on one line", {Pt3D(100, 100, 0), Pt3D(150, 100, 0), Pt3D(200, 100, 0)}, false},
        {"a point twice", {Pt3D(100, 100, 0), Pt3D(100, 100, 0), Pt3D(150, 100, 0)}, false},
        {"a triangle", {Pt3D(100, 100, 0), Pt3D(150, 100, 0), Pt3D(150, 150, 0)}, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t solids = Solids().size();
        for (Pt3D const& p : c.clicks)
            ClickAt(p);
        // A right-click ends the outline.
        script_.PostMouseDown(Screen(c.clicks.back()).h, Screen(c.clicks.back()).v, kModControl);
        script_.PostMouseUp(Screen(c.clicks.back()).h, Screen(c.clicks.back()).v, kModControl);
        Run(&SLABUIO_uio);
        EXPECT_EQ(Solids().size(), solids + (c.made ? 1 : 0));
        if (c.made) {
            SolidClass* slab = Solids().back();
            // Three clicked corners are stored as four points, because the outline is closed.
            EXPECT_EQ(slab->NumDefPts, 4) << "the outline is closed";
            EXPECT_NE(slab->data.Body, nullptr);
            EXPECT_EQ(TopUndo(), "New Slab");
        }
    }
}

TEST_F(PrimitiveTools, ASlabThicknessTypedBeforeAnySlabOnlySetsTheNextOne) {
    // With no entity on the bar the typed thickness has no slab to change.
    QBAR_Hilite(static_cast<EntData*>(nullptr));
    // Field 0 is the thickness and field 1 the draft angle. Unlike the sphere handler, this one
    // makes no solid from values alone; they are kept for the next slab.
    Type(&slabuio_QBCreate, {2.5, 10}, 0);
    EXPECT_EQ(slabuio::kept.gHeight, 2.5);
    EXPECT_EQ(slabuio::kept.gDraftAngle, 10);
    EXPECT_TRUE(Solids().empty());
}

} // namespace
