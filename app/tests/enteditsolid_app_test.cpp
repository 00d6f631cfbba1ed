// The solid feature pages of the Edit Object palette in the running application: a primitive's
// sizes typed and applied as one undo step rebuild its body to the volume the sizes describe,
// refused and unreadable values change nothing, a regeneration that fails takes the whole
// Apply back, and both file forms keep what was applied.

#include "app/tests/solidpages_app.h"

#include "foundation/kernel/kernapi.h"
#include "foundation/textformat/strformat.h"
#include "foundation/ui/menuids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/entedit.h"
#include "interaction/dialogs/enteditpage.h"
#include "interaction/dialogs/enteditptlist.h"
#include "interaction/dialogs/enteditsolid.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/kvoevent.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/preferences/prefs.h"
#include "model/solids/blendsolid.h"
#include "model/solids/hole.h"
#include "model/solids/pyramid.h"
#include "model/solids/slab.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidu_data.h"
#include "model/solids/sphere.h"
#include "model/solids/tapersolid.h"
#include "model/solids/torus.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_screenshot.h"
#include <cstring>
#include <numbers>

namespace {

using namespace solidpages_app;

// The block of the Done-when: from the Solids palette, Window item 18, a new height applied as
// one step, Ctrl+Z and Ctrl+Y, then both file forms.
TEST_F(SolidPagesApp, ABlockFromTheToolTakesATypedHeightAsOneUndoStep) {
    // The statements in a test body only queue work; it plays when Run is reached on the last
    // line. An assertion that stops a step leaves just that lambda, and whatever a later step
    // reads has to sit in a variable that outlives the queueing. That is why block and undos are
    // locals of the test and not of a step.
    BlockFromTheTool();
    SolidClass* block = nullptr;
    Step([&] {
        const std::vector<SolidClass*> made = Live(120);
        ASSERT_EQ(made.size(), 1u);
        block = made[0];
        // The tool's block measures 2 x 3 x 4, hence 24. The page later shows the same sizes in
        // fields 1052, 1051 and 1050, so the field numbers run down while the sizes run from D1 to
        // D3.
        ExpectRelNear(Volume(block), 24);
        SelectOnly({block});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        ASSERT_TRUE(HasTab(27)) << "the block page is a tab";
        EXPECT_FALSE(HasTab(25)) << "the sphere page refused the block";
        Palette()->getTabPageMgr()->SetCurTab(27u);
        EXPECT_NEAR(Num(1052), 2, 1e-9);
        EXPECT_NEAR(Num(1051), 3, 1e-9);
        EXPECT_NEAR(Num(1050), 4, 1e-9);
        // The count is read after the palette is open and the tab is chosen, immediately before
        // the typing. Whatever the drawing tool recorded is already in it, so the difference
        // checked after Apply belongs to Apply.
        undos = undo->UndoCount();
        PostTyping(1050, "5");
    });
    Apply();
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos + 1) << "one undo step";
        EXPECT_NEAR(block->data.D3, 5, 1e-12);
        // The stored height and the body are checked separately. 2 x 3 x 5 gives 30, whereas a
        // block whose D3 changed without its body being rebuilt would still measure 24.
        ExpectRelNear(Volume(block), 30);
        EXPECT_NEAR(Num(1050), 5, 1e-9) << "the rebuilt page shows the new height";
        EXPECT_TRUE(boxes.empty());
        ExpectPaletteLooksLike("enteditsolid_block.png");
    });
    Undo();
    Step([&] {
        EXPECT_NEAR(block->data.D3, 4, 1e-12) << "Ctrl+Z brings the old height back";
        ExpectRelNear(Volume(block), 24);
    });
    Redo();
    // The second pass saves the document that the first pass loaded, so the sizes have to survive
    // both forms in a row. The mode is part of the file name, which keeps the two files apart, and
    // it is captured by value because the loop is over before the step runs.
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            ASSERT_NEAR(block->data.D3, 5, 1e-12);
            SaveAndReopen(root + "docs/block" + std::to_string(mode) + ".qm", mode);
            const std::vector<SolidClass*> back = Live(120);
            ASSERT_EQ(back.size(), 1u);
            EXPECT_NEAR(back[0]->data.D1, 2, 1e-12);
            EXPECT_NEAR(back[0]->data.D3, 5, 1e-12);
            // A reopened solid may come without a body. Regen then builds it from the stored
            // sizes, and 1 is its success value. Measuring the volume comes after this, since it
            // needs the body.
            if (!back[0]->data.Body) {
                EXPECT_EQ(back[0]->Regen(), 1);
            }
            ExpectRelNear(Volume(back[0]), 30);
            // Reopening puts other objects in the document, so block has to point at the loaded
            // solid before the next pass checks its height and saves again.
            block = back[0];
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    ASSERT_EQ(Run(), 0);
}

// Each primitive edited through its page: the modeler's volume of the rebuilt body is the
// closed form of the typed sizes, and both file forms keep the sizes and the volume.
TEST_F(SolidPagesApp, TypedPrimitiveSizesGiveTheClosedFormVolumeAndSurviveBothFileForms) {
    // One row per primitive. make runs inside a step, because the solid has to be created in the
    // running application; typed pairs a field with its text, in the order they are entered;
    // volume is the closed form. check is run after Apply and again after each reopening, so it
    // may look only at data that a file keeps.
    struct Case {
        const char* name;
        std::function<SolidClass*()> make;
        unsigned page;
        std::vector<std::pair<unsigned, std::string>> typed;
        double volume;
        std::function<void(SolidClass*)> check;
        // The modeler approximates an ellipsoid's surface.
        double rel = 1e-6;
    };
    // The queued steps hold references into this table, so it is a constant local of the test that
    // stays in place until Run returns. Each row starts from sizes that differ from the typed
    // ones, so a page that wrote nothing would fail its check.
    const std::vector<Case> cases = {
        {"block",
         [] { return Made(new BlockClass(Pt3D(0, 0, 0), 1, 1, 1)); },
         27,
         {{1052, "2"}, {1051, "3.5"}, {1050, "0.25"}},
         2 * 3.5 * 0.25,
         [](SolidClass* s) {
             // Field 1052 goes to D1, 1051 to D2 and 1050 to D3. The three values differ from each
             // other, so two swapped fields would be noticed here even though the product, 1.75,
             // would be the same.
             EXPECT_NEAR(s->data.D1, 2, 1e-12);
             EXPECT_NEAR(s->data.D2, 3.5, 1e-12);
             EXPECT_NEAR(s->data.D3, 0.25, 1e-12);
         }},
        {"cylinder",
         [] { return Made(new CylinderClass(Pt3D(10, 0, 0), 1, 1, 1)); },
         28,
         {{1100, "3"}, {1101, "2"}},
         kPi * 1.5 * 1.5 * 2,
         [](SolidClass* s) {
             // The page takes a diameter and the solid keeps a radius: 3 typed becomes 1.5. D3 has
             // to move with D1, otherwise the section would be an ellipse and the volume would
             // miss pi x 2.25 x 2, about 14.14.
             EXPECT_NEAR(s->data.D1, 1.5, 1e-12);
             EXPECT_NEAR(s->data.D3, 1.5, 1e-12) << "the second radius follows";
             EXPECT_NEAR(s->data.D4, 2, 1e-12);
         }},
        {"sphere",
         [] { return Made(new SphereClass(Pt3D(20, 0, 0), 1)); },
         25,
         {{953, "5"}, {951, "4"}},
         4.0 / 3 * kPi * 2.5 * 2.5 * 2.5,
         [](SolidClass* s) {
             // The diameter 5 becomes a radius of 2.5. Only the Y of the centre is typed, so X has
             // to stay at the 20 the sphere was made with while Y goes from 0 to 4.
             double r = 0;
             Pt3D c;
             SOLIDU_GetSphereData(s, &r, &c);
             EXPECT_NEAR(r, 2.5, 1e-12);
             EXPECT_NEAR(c.x, 20, 1e-12);
             EXPECT_NEAR(c.y, 4, 1e-12);
         }},
        {"torus",
         [] { return Made(new TorusClass(Pt3D(0, 20, 0), 3, 1)); },
         30,
         {{1200, "8"}, {1201, "1"}},
         2 * kPi * kPi * 4 * 0.25,
         [](SolidClass* s) {
             // Both torus fields are diameters: 8 and 1 are stored as radii 4 and 0.5. The volume
             // 2 pi² R r² is then 2 pi² x 4 x 0.25, about 19.74.
             EXPECT_NEAR(s->data.D1, 4, 1e-12);
             EXPECT_NEAR(s->data.D2, 0.5, 1e-12);
         }},
        {"cone",
         [] { return Made(new ConeClass(Pt3D(0, -20, 0), 1, 1)); },
         29,
         {{1153, "4"}, {1150, "-3"}},
         kPi * 4 * 3 / 3,
         [](SolidClass* s) {
             // The base diameter 4 is stored as a radius of 2, and -3 is stored as 3, which gives
             // pi x 4 x 3 / 3, about 12.57. The pyramid page treats a negative height differently
             // and keeps its sign.
             EXPECT_NEAR(s->data.D1, 2, 1e-12);
             EXPECT_NEAR(s->data.D4, 3, 1e-12) << "a negative height is written positive";
         }},
        {"ellipsoid",
         [] { return Made(new EllipsoidClass(Pt3D(-20, 0, 0), 1, 1, 1)); },
         81,
         {{3753, "2"}, {3754, "4"}, {3755, "6"}},
         4.0 / 3 * kPi * 1 * 2 * 3,
         [](SolidClass* s) {
             // The typed 2, 4 and 6 are full axes and the solid keeps their halves 1, 2 and 3, so
             // the volume is 8 pi, about 25.13. The wider tolerance of 1e-4 applies to the volume;
             // the stored sizes are still checked to 1e-12.
             EXPECT_NEAR(s->data.D1, 1, 1e-12);
             EXPECT_NEAR(s->data.D3, 3, 1e-12);
         },
         1e-4},
    };
    script.waitForSteps = true;
    // Sized up front, since later steps write to their own element by index. The elements are also
    // what tells the reopened solids apart further down.
    std::vector<SolidClass*> solids(cases.size(), nullptr);
    bool first = true;
    // Kept outside the loop: the steps run after it.
    std::vector<long> undoCounts(cases.size(), 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // A reference to an element of a vector that is not resized again stays valid after the
        // loop body ends, so a step may capture it by reference. The loop counter does not last
        // that long, which is why the steps take i by value.
        long& undos = undoCounts[i];
        Step([&, i] {
            solids[i] = c.make();
            ASSERT_NE(solids[i], nullptr);
            SelectOnly({solids[i]});
        });
        // The palette is opened once, when there is a first solid to show. For the other rows it
        // is already up and has to follow the new selection by itself, which the tab check in the
        // next step proves.
        if (first) WindowItem18();
        first = false;
        Step([&, i] {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(HasTab(c.page));
            EXPECT_EQ(TabIds().size(), 3u) << "the page, the display page, the entity data page";
            Palette()->getTabPageMgr()->SetCurTab(c.page);
            // Read after the solid was made and selected, so anything that creating it recorded
            // lies below this mark. All the fields of one row are typed before a single Apply and
            // must add exactly one step together.
            undos = undo->UndoCount();
            for (auto const& [id, text] : c.typed)
                PostTyping(id, text);
        });
        Apply();
        Step([&, i] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(undo->UndoCount(), undos + 1);
            EXPECT_TRUE(boxes.empty());
            // The stored sizes are checked before the volume. A failure in the first says the page
            // wrote the wrong values, a failure in the second alone says the body does not match
            // them.
            c.check(solids[i]);
            ExpectRelNear(Volume(solids[i]), c.volume, c.rel);
        });
    }
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/prims" + std::to_string(mode) + ".qm", mode);
            std::vector<SolidClass*> back = AllSolids();
            ASSERT_EQ(back.size(), cases.size());
            for (size_t i = 0; i < cases.size(); ++i) {
                SCOPED_TRACE(cases[i].name);
                SolidClass* s = nullptr;
                // Reopened solids are matched by their kind and not by their place in the list.
                // This works because each primitive kind occurs once in the table; with a second
                // row of the same kind, the last match would be taken for both.
                for (SolidClass* b : back)
                    if (b->m_flags.subtype == solids[i]->m_flags.subtype) s = b;
                ASSERT_NE(s, nullptr);
                if (!s->data.Body) {
                    EXPECT_EQ(s->Regen(), 1);
                }
                cases[i].check(s);
                ExpectRelNear(Volume(s), cases[i].volume, cases[i].rel);
                // The next pass compares and saves what this pass loaded, so the table of solids
                // moves on to the new objects.
                solids[i] = s;
            }
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

// What the page does with each text typed into a block's height: unchanged, the parsed
// value, or refused with one alert; nothing changed records no undo.
TEST_F(SolidPagesApp, BadAndRefusedHeightsLeaveTheBlockAndOnlyAlert) {
    // The rows run one after the other on a single block, so height is what the block has after
    // this row and also what the next row starts from. Moving, adding or removing a row changes
    // what the ones below it should expect.
    struct Case {
        std::string typed;
        double height; // after Apply
        size_t alerts;
    };
    // The height runs 4, 4, 4, then 6 once "2*3" has been worked out, stays 6 through the
    // unreadable, refused and equal texts, then becomes 6.00000002 and at last -2. Unreadable text
    // keeps the value silently, while a readable size too close to zero on either side of it
    // raises one alert. A negative height of normal size is accepted.
    const std::vector<Case> cases = {
        {"", 4, 0},
        {"abc", 4, 0},
        {"1e999", 4, 0},
        {"2*3", 6, 0},
        {std::string(300, 'x'), 6, 0},
        {"0.00001", 6, 1},
        {"-0.00009", 6, 1},
        {"6", 6, 0},
        {"6.00000002", 6.00000002, 0},
        {"-2", -2, 0},
    };
    SolidClass* block = nullptr;
    Step([&] {
        block = Made(new BlockClass(Pt3D(0, 0, 0), 2, 3, 4));
        SelectOnly({block});
    });
    WindowItem18();
    // Kept outside the loop: the steps run after it.
    std::vector<long> undoCounts(cases.size(), 0);
    // The height before each Apply is recorded by the step that types, because the table alone
    // does not say whether a row changes anything: that depends on the row above it.
    std::vector<double> heights(cases.size(), 0.0);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        long& undos = undoCounts[i];
        double& before = heights[i];
        Step([&] {
            // Shortened so that the row of 300 characters does not flood a failure message.
            SCOPED_TRACE(c.typed.substr(0, 12));
            ASSERT_TRUE(HasTab(27));
            Palette()->getTabPageMgr()->SetCurTab(27u);
            // Messages gather across steps, so they are cleared for each row; otherwise the alert
            // of one refused height would be counted again for the next.
            boxes.clear();
            undos = undo->UndoCount();
            before = block->data.D3;
            PostTyping(1050, c.typed);
        });
        Apply();
        Step([&] {
            SCOPED_TRACE(c.typed.substr(0, 12));
            EXPECT_NEAR(block->data.D3, c.height, 1e-12);
            // Two counts are needed: the first counts the refusal message, the second counts
            // everything shown. When both equal the expected number, the refusal is the sole
            // message.
            EXPECT_EQ(Alerts(4652), c.alerts);
            EXPECT_EQ(boxes.size(), c.alerts) << "no other message";
            // Whether an undo step is due comes from the height actually stored. The difference
            // between 6 and 6.00000002 is tiny but not zero, so that row has to record a step,
            // while typing 6 over 6 must not.
            const bool changed = std::fabs(block->data.D3 - before) > 0;
            EXPECT_EQ(undo->UndoCount(), undos + (changed ? 1 : 0));
            EXPECT_NEAR(block->data.D1, 2, 1e-12);
            EXPECT_NEAR(block->data.D2, 3, 1e-12);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    ASSERT_EQ(Run(), 0);
}

// Several primitives on one page: equal values show, differing ones are blank and stay; a
// typed value goes to every one.
TEST_F(SolidPagesApp, SeveralPrimitivesMergeAndATypedValueGoesToEach) {
    // The spheres agree in X, Z and radius and differ in Y alone, 0 against 5. That makes one
    // field of the page blank and leaves the others filled, so both merge results show up side by
    // side.
    std::vector<SolidClass*> spheres, pyramids;
    SolidClass* block = nullptr;
    Step([&] {
        spheres.push_back(Made(new SphereClass(Pt3D(0, 0, 0), 1)));
        spheres.push_back(Made(new SphereClass(Pt3D(0, 5, 0), 1)));
        SelectOnly({spheres[0], spheres[1]});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(25));
        Palette()->getTabPageMgr()->SetCurTab(25u);
        EXPECT_NEAR(Num(950), 0, 1e-9);
        EXPECT_EQ(Text(951), "") << "the centres differ in Y";
        EXPECT_NEAR(Num(952), 0, 1e-9);
        EXPECT_NEAR(Num(953), 2, 1e-9);
        // Typing into the blank field sets one Y for both spheres. The fields left alone must not
        // disturb the rest, and since the centres then agree, the field has a common value to show
        // again.
        PostTyping(951, "3");
    });
    Apply();
    Step([&] {
        for (SolidClass* s : spheres) {
            double r = 0;
            Pt3D c;
            SOLIDU_GetSphereData(s, &r, &c);
            EXPECT_NEAR(c.x, 0, 1e-12);
            EXPECT_NEAR(c.y, 3, 1e-12);
            EXPECT_NEAR(r, 1, 1e-12);
        }
        EXPECT_NEAR(Num(951), 3, 1e-9) << "one centre again";
        // Three pyramids of 4, 5 and 6 sides: the count is blank; 2 is ignored, 7 taken.
        for (short n : {4, 5, 6})
            pyramids.push_back(Made(new PyramidClass(Pt3D(10.0 * n, 0, 0), 1, 2, n)));
        // The open palette follows this new selection; the page it should show is looked at in the
        // next step.
        SelectOnly({pyramids[0], pyramids[1], pyramids[2]});
    });
    Step([&] {
        ASSERT_TRUE(HasTab(31));
        Palette()->getTabPageMgr()->SetCurTab(31u);
        EXPECT_EQ(Text(1254), "");
        PostTyping(1254, "2");
    });
    Apply();
    Step([&] {
        // Ignoring the count leaves each pyramid with its own number of sides, 4, 5 and 6. Looking
        // at all three makes sure that the blank field did not level them to one common value
        // either.
        EXPECT_TRUE(boxes.empty()) << "a count of 2 is ignored without an alert";
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(pyramids[i]->data.S1, short(4 + i));
        PostTyping(1254, "7");
    });
    Apply();
    Step([&] {
        for (SolidClass* p : pyramids)
            EXPECT_EQ(p->data.S1, 7);
        EXPECT_NEAR(Num(1254), 7, 1e-9);
        // A negative pyramid height is kept as typed.
        PostTyping(1250, "-3");
    });
    Apply();
    Step([&] {
        // D1 holds the pyramid's height here and keeps the minus sign, where the cone page writes
        // 3 for a typed -3. Code shared between the two pages has to preserve that difference.
        for (SolidClass* p : pyramids)
            EXPECT_NEAR(p->data.D1, -3, 1e-12);
        // A block and a sphere together: neither page is a tab.
        block = Made(new BlockClass(Pt3D(0, -10, 0), 1, 1, 1));
        // SelectOnly brings the palette up to date before it returns, so the tabs can be checked
        // in the same step. A primitive's page has to stay away as soon as one selected entity is
        // of another kind.
        SelectOnly({block, spheres[0]});
        EXPECT_FALSE(HasTab(27));
        EXPECT_FALSE(HasTab(25));
        EXPECT_FALSE(TabIds().empty()) << "the non-geometry pages remain";
    });
    Step([] { WINDOW_SetFileChanged(0); });
    ASSERT_EQ(Run(), 0);
}

// A pyramid drawn by its base corners towards -X and downwards from its base: a new height typed
// on its page leaves it below the base and on the corner it was drawn from.
TEST_F(SolidPagesApp, ABoxPyramidDrawnBelowItsBaseStaysThereWithANewHeight) {
    SolidClass* pyramid = nullptr;
    Step([&] {
        auto* p = new PyramidClass(static_cast<unsigned char>(132));
        // The axes are set by hand before the points are assigned, so the base lies in the XY
        // plane and the height runs along Z.
        p->data.XAxis = Pt3D(1, 0, 0);
        p->data.YAxis = Pt3D(0, 1, 0);
        // The first two points are opposite corners of the base, 4 by 2 and running towards -X,
        // and the third lies 3 below the second. The direction of the height is thus in the
        // points, apart from its size.
        const Pt3D pts[3] = {{0, 0, 0}, {-4, 2, 0}, {-4, 2, -3}};
        p->AssignPts(pts, 3);
        pyramid = Made(p);
        SelectOnly({pyramid});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(31));
        Palette()->getTabPageMgr()->SetCurTab(31u);
        // The field shows the plain size 3, although the pyramid goes down from its base. The
        // typed 1 therefore carries no direction either, and the page has to take that from the
        // pyramid.
        EXPECT_NEAR(Num(1250), 3, 1e-9);
        PostTyping(1250, "1");
    });
    Apply();
    Step([&] {
        EXPECT_NEAR(pyramid->data.D1, 1, 1e-12);
        Pt3D middle;
        double v[4];
        short sides = 0;
        SOLIDU_GetPyramidData(pyramid, &middle, v, &sides);
        // The base runs from X = 0 to -4, so its middle is at -2. With the new height the body
        // reaches from Z = 0 to -1 and its middle lies at -0.5; a lost direction would give +0.5.
        EXPECT_NEAR(middle.x, -2, 1e-9);
        EXPECT_NEAR(middle.z, -0.5, 1e-9) << "still below its base";
        EXPECT_NEAR(pyramid->m_pts[0].x, 0, 1e-9) << "the first corner stays";
        // The third point has to follow from -3 to -1. If it stayed, the points and the stored
        // height would describe two different pyramids.
        EXPECT_NEAR(pyramid->m_pts[2].z, -1, 1e-9);
    });
    Step([] { WINDOW_SetFileChanged(0); });
    ASSERT_EQ(Run(), 0);
}

// The refusals and exceptions the primitive pages make, and millimetres.
TEST_F(SolidPagesApp, ConeCylinderAndMillimetreRulesOfThePrimitivePages) {
    // Unlike the table of closed forms, a row here types into a single field and counts alerts.
    // check looks at the stored value behind that field: the new one if it was accepted, the old
    // one if it was refused.
    struct Case {
        const char* name;
        std::function<SolidClass*()> make;
        unsigned page, field;
        std::string typed;
        size_t alerts;
        std::function<void(SolidClass*)> check;
    };
    // A top diameter of 0 is fine, as it makes a pointed cone, but a base diameter of 0 is
    // refused. The tube's 0.0001 is a diameter, so it would be a radius of 0.00005. Each refused
    // row must leave the size the solid was made with.
    const std::vector<Case> cases = {
        {"cone top diameter 0", [] { return Made(new ConeClass(Pt3D(0, 0, 0), 1, 2)); }, 29, 1151,
         "0", 0, [](SolidClass* s) { EXPECT_NEAR(s->data.D3, 0, 1e-12); }},
        {"cone base diameter 0", [] { return Made(new ConeClass(Pt3D(5, 0, 0), 1, 2)); }, 29, 1153,
         "0", 1, [](SolidClass* s) { EXPECT_NEAR(s->data.D1, 1, 1e-12); }},
        {"cylinder ratio 0.00005", [] { return Made(new CylinderClass(Pt3D(10, 0, 0), 1, 1, 1)); },
         28, 1102, "0.00005", 1, [](SolidClass* s) { EXPECT_NEAR(s->data.D2, 1, 1e-12); }},
        {"torus tube 0", [] { return Made(new TorusClass(Pt3D(15, 0, 0), 3, 1)); }, 30, 1201,
         "0.0001", 1, [](SolidClass* s) { EXPECT_NEAR(s->data.D2, 1, 1e-12); }},
    };
    // This block exists so that the palette has something to open on. From then on each row
    // selects its own solid while the palette is up.
    Step([&] { SelectOnly({Made(new BlockClass(Pt3D(0, -10, 0), 1, 1, 1))}); });
    WindowItem18();
    // Kept outside the loop: the steps run after it.
    std::vector<SolidClass*> made(cases.size(), nullptr);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The first step of a row makes the solid and the second one checks it, so the pointer is
        // kept in an element of made, which both reach through this reference.
        SolidClass*& s = made[i];
        Step([&] {
            s = c.make();
            SelectOnly({s});
            ASSERT_TRUE(HasTab(c.page)) << c.name;
            Palette()->getTabPageMgr()->SetCurTab(c.page);
            boxes.clear();
            PostTyping(c.field, c.typed);
        });
        Apply();
        Step([&] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Alerts(4652), c.alerts);
            c.check(s);
        });
    }
    // In millimetres a sphere of radius 1 inch shows 50.8; 100 typed stores 50 mm.
    SolidClass* sphere = nullptr;
    Step([&] {
        // The unit is switched before the sphere is selected, because the page converts when it
        // fills its fields. The solid itself stays in inches: a diameter of 2 shows as 2 x 25.4 =
        // 50.8, and the centre's Y of 30 as 762.
        prefs->m_units->m_unitType = 4;
        sphere = Made(new SphereClass(Pt3D(0, 30, 0), 1));
        SelectOnly({sphere});
        ASSERT_TRUE(HasTab(25));
        Palette()->getTabPageMgr()->SetCurTab(25u);
        EXPECT_NEAR(Num(953), 50.8, 1e-9);
        EXPECT_NEAR(Num(951), 762, 1e-9);
        PostTyping(953, "100");
    });
    Apply();
    Step([&] {
        // 100 mm across is a radius of 50 mm, and 50 / 25.4 is 1.968503937 inches. A page that
        // skipped the conversion on the way back would store 50.
        EXPECT_NEAR(sphere->data.D1, 1.968503937, 1e-9);
        // The preference belongs to the application and not to the sphere, so the step that
        // finishes with millimetres puts the inch setting back.
        prefs->m_units->m_unitType = 1;
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// A block that a fillet of 0.5 stands on, made 0.4 high: the fillet no longer fits, so the
// palette says so and the whole Apply is taken back.
TEST_F(SolidPagesApp, ARegenerationThatFailsShowsTheMessageAndTakesTheApplyBack) {
    SolidClass* block = nullptr;
    SolidClass* fillet = nullptr;
    double kept = 0;
    long undos = 0;
    Step([&] {
        // Everything up to CloseList forms one undo step. The order inside matters: the block is
        // built first because its edge is looked up on the finished body, and the fillet is linked
        // to the block and given its edge record before its own Regen.
        undo->InitList("Draw", 1);
        block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
        thelist->Insert(block);
        ASSERT_EQ(block->Regen(), 1);
        block->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        fillet = new SolidClass;
        fillet->m_flags.SetSubType(235);
        thelist->Insert(fillet);
        LINK_AddPCLink(block, fillet, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        // The block is centred on its base point in X and Y and rises from Z = 0, so (1, 0, 4) is
        // the middle of the top edge along Y, which is 3 long.
        EDGE* e = EdgeAt(block, 1, 0, 4);
        ASSERT_NE(e, nullptr);
        // The record names the edge by its id together with the two faces that meet there, and V1
        // is the radius. If the edge or its faces cannot be found the step stops here, before a
        // fillet with an incomplete record is built.
        SolidMiscClass m;
        m.Id = GEI_GetId(e);
        ASSERT_EQ(FacesFromEdge(e, &m.N3, &m.N4), 1);
        m.V1 = 0.5;
        fillet->AddMisc(m);
        ASSERT_EQ(fillet->Regen(), 1);
        fillet->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        block->m_flags.membership = 1;
        // The fillet's volume is measured while everything is intact, to compare with after the
        // failed Apply. It is taken from the body itself, so the test needs no formula for it.
        kept = Volume(fillet);
        ENTLIST_UpdateWindowExtents(1);
        // The block is selected and not the fillet, because the block's own sizes are to be
        // edited. The fillet standing on it gets rebuilt in consequence and is what fails.
        SelectOnly({block});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(27));
        Palette()->getTabPageMgr()->SetCurTab(27u);
        undos = undo->UndoCount();
        boxes.clear();
        PostTyping(1050, "0.4");
        // The width of 2.5 could be built without trouble; the height of 0.4 is what leaves no
        // room for a radius of 0.5. Typing both shows that a good value goes back together with
        // the bad one.
        PostTyping(1052, "2.5");
    });
    Apply();
    Step([&] {
        EXPECT_EQ(Alerts(1627), 1u) << "the regeneration failed";
        EXPECT_NEAR(block->data.D3, 4, 1e-12) << "the whole Apply is taken back";
        EXPECT_NEAR(block->data.D1, 2, 1e-12);
        // The count equals the one from before the Apply, so the step that was begun has been
        // removed and Ctrl+Z cannot bring back half of it.
        EXPECT_EQ(undo->UndoCount(), undos) << "nothing left to undo";
        ExpectRelNear(Volume(block), 24);
        // Restoring the numbers is not enough: both the block's and the fillet's bodies have to be
        // back as they were, and the field has to show 4 again in place of the typed 0.4.
        ExpectRelNear(Volume(fillet), kept);
        EXPECT_NEAR(Num(1050), 4, 1e-9);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// A simple hole turned into a counterbore: the page proposes a bore 1.1 times the hole's
// diameter and 0.2 times its depth, and Apply writes them with the new kind.
TEST_F(SolidPagesApp, ASimpleHoleTurnedIntoACounterboreTakesTheProposedBore) {
    SolidClass* hole = nullptr;
    double before = 0;
    Step([&] {
        undo->InitList("Draw", 1);
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
        thelist->Insert(block);
        ASSERT_EQ(block->Regen(), 1);
        block->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        // 212 is the simple kind and becomes 213 once it is a counterbore. D1 is the radius and D2
        // the depth, while the page shows the diameter.
        hole = new HoleClass(212, 0);
        thelist->Insert(hole);
        hole->data.D1 = 0.25;
        hole->data.D2 = 0.5;
        // The centre lies on the block's side face X = 1, halfway up, away from the edges. Both
        // links are made before Regen: the block as the feature the hole is cut from, the point as
        // the place it starts.
        auto* centre = new PointClass(Pt3D(1, -0.5, 2));
        thelist->Insert(centre);
        LINK_AddPCLink(block, hole, LINK_SOLID_HOLE, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(centre, hole, LINK_HOLE_CENTER, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(hole->Regen(), 1);
        hole->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        centre->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        block->m_flags.membership = 1;
        before = Volume(hole);
        // The hole takes pi x 0.0625 x 0.5, about 0.098, out of 24. This also proves that the
        // drill went into the block; one running away from it would leave 24.
        ExpectRelNear(before, 24 - kPi * 0.25 * 0.25 * 0.5);
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({hole});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(36));
        Palette()->getTabPageMgr()->SetCurTab(36u);
        // Both fields read 0.5 for different reasons: one is the diameter, twice the radius of
        // 0.25, and the other is the depth itself.
        EXPECT_NEAR(Num(1504), 0.5, 1e-9);
        EXPECT_NEAR(Num(1503), 0.5, 1e-9);
        EXPECT_EQ(Text(1508), "") << "a simple hole has no bore";
        auto* kinds = dynamic_cast<kvoBaseListControl*>(Palette()->FindCtl(1500));
        ASSERT_NE(kinds, nullptr);
        // The kinds stand as simple, countersink, counterbore.
        ASSERT_TRUE(kinds->SetCurItem(2u));
        // Setting the current item picks the line in the control. The drop-down event is then
        // built by hand and sent through the dialog, the way a user's choice would arrive, and it
        // is this that makes the page propose a bore.
        kvoEventDropDown chosen(0xE00, kinds);
        kvoDialog::SysDispatchEvent(Palette(), 1500, chosen);
        // The proposal starts from the shown diameter and depth: 1.1 x 0.5 = 0.55 and 0.2 x 0.5 =
        // 0.1. It stands in the fields alone; the hole is still simple until Apply.
        EXPECT_NEAR(Num(1508), 0.55, 1e-9);
        EXPECT_NEAR(Num(1510), 0.1, 1e-9);
        undos = undo->UndoCount();
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        EXPECT_EQ(hole->m_flags.subtype, 213);
        // The bore is shown as a diameter and stored as a radius, so 0.55 becomes 0.275, while its
        // depth of 0.1 is stored unchanged.
        EXPECT_NEAR(hole->data.D4, 0.275, 1e-12);
        EXPECT_NEAR(hole->data.D5, 0.1, 1e-12);
        EXPECT_NEAR(hole->data.D1, 0.25, 1e-12) << "the untouched diameter stays";
        // The bore removes a ring of pi x (0.275² - 0.25²) x 0.1, about 0.0041. The margin of 1e-3
        // is below that and far above any rounding, so a body that was not rebuilt cannot pass.
        EXPECT_LT(Volume(hole), before - 1e-3) << "the bore took material away";
        EXPECT_NEAR(Num(1508), 0.55, 1e-9) << "the counterbore's own bore";
    });
    Undo();
    Step([&] {
        // Kind and sizes were changed together and have to come back together. The volume shows
        // that the body was also rebuilt as a simple hole.
        EXPECT_EQ(hole->m_flags.subtype, 212) << "Ctrl+Z makes it a simple hole again";
        ExpectRelNear(Volume(hole), before);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// A cube of 2 hollowed with walls of 0.1 and its top open: the page lists the open face first;
// the select button takes the walled faces; a wall thicker than half the cube cannot be built,
// so the palette says so and keeps the shell; a wall of 0.2 becomes the shell's own.
TEST_F(SolidPagesApp, AShellTakesOneWallForItsSelectedFacesOrKeepsItsOwnWhenItCannotBeBuilt) {
    SolidClass* shell = nullptr;
    long top = -1;
    Step([&] {
        undo->InitList("Draw", 1);
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        thelist->Insert(block);
        ASSERT_EQ(block->Regen(), 1);
        block->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        shell = new SolidClass;
        shell->m_flags.SetSubType(230);
        thelist->Insert(shell);
        LINK_AddPCLink(block, shell, LINK_SOLID_SHELL, 0, LINK_CLASS_FEATURE);
        // The cube stands on Z = 0, so (0, 0, 2) is the middle of its top. -1 means that no face
        // was found there.
        top = FaceIdAt(block, 0, 0, 2);
        ASSERT_NE(top, -1);
        SolidMiscClass m;
        // The record carries a face id and no wall, which leaves that face open. Faces without a
        // record take the shell's own wall from D1.
        m.Id = int32_t(top);
        shell->AddMisc(m);
        shell->data.D1 = 0.1;
        ASSERT_EQ(shell->Regen(), 1);
        shell->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        block->m_flags.membership = 1;
        // The hollow is 2 - 0.1 - 0.1 = 1.8 in X and Y and 1.9 in Z, since the open top has no
        // wall. 8 - 1.8 x 1.8 x 1.9 gives 1.844.
        ExpectRelNear(Volume(shell), 1.844);
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({shell});
    });
    WindowItem18();
    // The page is looked up by its number at each use, because Apply rebuilds the palette's pages
    // and a pointer kept from an earlier step could refer to one that is gone. The result is null
    // if no page has that number.
    auto page = [] {
        for (kvoEntEditCtlPage* p : Palette()->Pages())
            if (p->GetId() == 33) return static_cast<kvoSolShellEditPage*>(p);
        return static_cast<kvoSolShellEditPage*>(nullptr);
    };
    Step([&] {
        ASSERT_TRUE(HasTab(33));
        Palette()->getTabPageMgr()->SetCurTab(33u);
        ASSERT_NE(page(), nullptr);
        const auto& rows = page()->Rows();
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[0].faceId, top) << "the face with a record first";
        EXPECT_EQ(rows[0].isDefault, 0);
        // The five walled faces follow the open one and are sorted by id. The comparison starts at
        // the third row, since the first row stands out of order and says nothing about the
        // second.
        for (size_t i = 1; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].isDefault, 1);
            EXPECT_NEAR(rows[i].loaded, 0.1, 1e-12);
            if (i > 1) {
                EXPECT_LT(rows[i - 1].faceId, rows[i].faceId);
            }
        }
        auto* list = dynamic_cast<kvoListControl*>(Palette()->FindCtl(1354));
        ASSERT_NE(list, nullptr);
        char line[128] = {};
        ASSERT_TRUE(list->GetItem(0u, line, sizeof line));
        char want[128];
        // The expected line is put together from the program's own strings and the face id, padded
        // to four digits, so the test does not depend on the wording of those strings.
        std::snprintf(want, sizeof want, "%s_%04ld  %s", SS_Text(2270).c_str(), top,
                      SS_Text(2486).c_str());
        EXPECT_EQ(std::string(line), want);
        EXPECT_EQ(Text(1353), SS_Text(2495));
        PostClickOn(1353);
    });
    long undos = 0;
    Step([&] {
        // Five of six, because the open face has no wall to edit. The caption of the button has
        // moved on as well, so a further click would do something else than this one did.
        EXPECT_EQ(Text(1350), "5 of 6 Selected") << "the walled faces";
        EXPECT_NEAR(Num(1352), 0.1, 1e-9);
        EXPECT_EQ(page()->SelectState(), 1);
        EXPECT_EQ(Text(1353), SS_Text(2496));
        undos = undo->UndoCount();
        boxes.clear();
        // Two opposite walls of 1.5 need 3 and the cube offers 2, so the value is readable but
        // cannot be built. This is the path where Regen fails, not the one where the page refuses
        // a value.
        PostTyping(1352, "1.5");
    });
    Apply();
    Step([&] {
        EXPECT_EQ(Alerts(1627), 1u) << "a wall of 1.5 does not fit a cube of 2";
        EXPECT_EQ(undo->UndoCount(), undos);
        EXPECT_NEAR(shell->data.D1, 0.1, 1e-12);
        ExpectRelNear(Volume(shell), 1.844);
        boxes.clear();
        // The button goes on to all faces; a click in the list starts it again.
        EXPECT_EQ(Text(1353), SS_Text(2496));
        auto* list = dynamic_cast<kvoListControl*>(Palette()->FindCtl(1354));
        ASSERT_NE(list, nullptr);
        // The list event is sent by hand and puts the button back to its first caption. That is
        // needed here, as the click that follows is meant to take the walled faces again and not
        // all six.
        kvoEventList clicked(0xE00, list);
        kvoDialog::SysDispatchEvent(Palette(), 1354, clicked);
        EXPECT_EQ(Text(1353), SS_Text(2495));
        PostClickOn(1353);
    });
    Step([&] {
        EXPECT_EQ(Text(1350), "5 of 6 Selected");
        PostTyping(1352, "0.2");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        // undos still holds the count from before the failed Apply. One step more than that shows
        // both that the failure left nothing behind and that this Apply recorded once.
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        // The same wall on all five faces is written to D1, the shell's common value, where
        // separate walls would need a record per face. The volume is then 8 - 1.6 x 1.6 x 1.8 =
        // 3.392.
        EXPECT_NEAR(shell->data.D1, 0.2, 1e-12) << "one wall left on every walled face";
        ExpectRelNear(Volume(shell), 8 - 1.6 * 1.6 * 1.8);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// A filleted edge on the multi-edge page: one line for the edge, choosing it shows its radius
// and draws the edge inverted in the drawing until the page goes; a new radius is applied as
// one step and the body takes it.
TEST_F(SolidPagesApp, AFilletEdgeChosenOnItsPageIsHighlightedAndTakesANewRadius) {
    SolidClass* fillet = nullptr;
    long edge = -1;
    // Rounding a square edge removes a square of side r less a quarter circle, r² (1 - pi / 4),
    // along the edge's length of 3. For 0.5 this is about 0.161 and for 0.25 about 0.040.
    auto removed = [](double r) { return 3 * r * r * (1 - kPi / 4); };
    Step([&] {
        undo->InitList("Draw", 1);
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
        thelist->Insert(block);
        ASSERT_EQ(block->Regen(), 1);
        block->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        fillet = new SolidClass;
        fillet->m_flags.SetSubType(235);
        thelist->Insert(fillet);
        LINK_AddPCLink(block, fillet, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        EDGE* e = EdgeAt(block, 1, 0, 4);
        ASSERT_NE(e, nullptr);
        SolidMiscClass m;
        m.Id = GEI_GetId(e);
        edge = m.Id;
        ASSERT_EQ(FacesFromEdge(e, &m.N3, &m.N4), 1);
        m.V1 = 0.5;
        fillet->AddMisc(m);
        ASSERT_EQ(fillet->Regen(), 1);
        fillet->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        block->m_flags.membership = 1;
        // The fillet is drawn explicitly because this test compares pixels further down and needs
        // the edge on the screen.
        fillet->DrawAllWindows(kDrawNormal);
        ExpectRelNear(Volume(fillet), 24 - removed(0.5));
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({fillet});
    });
    WindowItem18();
    auto page = [] {
        for (kvoEntEditCtlPage* p : Palette()->Pages())
            if (p->GetId() == 34) return static_cast<kvoSolBlendMultiEdgeEditPage*>(p);
        return static_cast<kvoSolBlendMultiEdgeEditPage*>(nullptr);
    };
    int w = 0, h = 0;
    // The picture without a highlight is kept for the whole test: one later step compares the
    // highlighted drawing with it, another the drawing after the highlight has gone.
    std::vector<uint32_t> plain;
    std::vector<size_t> edgePixels; // where the highlight changed the drawing
    Step([&] {
        ASSERT_TRUE(HasTab(34));
        Palette()->getTabPageMgr()->SetCurTab(34u);
        ASSERT_NE(page(), nullptr);
        ASSERT_EQ(page()->Rows().size(), 1u);
        EXPECT_EQ(page()->Rows()[0].edgeId, edge);
        auto* list = dynamic_cast<kvoListControl*>(Palette()->FindCtl(1410));
        ASSERT_NE(list, nullptr);
        char line[128] = {};
        ASSERT_TRUE(list->GetItem(0u, line, sizeof line));
        char want[128];
        std::snprintf(want, sizeof want, "%s_%ld  %s=", SS_Text(2487).c_str(), edge,
                      SS_Text(153).c_str());
        const std::string text = line;
        // The text up to the equals sign has to match exactly, while the number behind it is
        // parsed. The check thus does not depend on how many digits the list shows.
        ASSERT_EQ(text.substr(0, std::strlen(want)), want);
        EXPECT_NEAR(std::atof(text.c_str() + std::strlen(want)), 0.5, 1e-12);
        EXPECT_TRUE(Shown(1401)) << "one value";
        EXPECT_FALSE(Shown(1403));
        EXPECT_FALSE(Shown(1405));
        EXPECT_TRUE(Shown(1409)) << "a constant-radius fillet has a setback";
        EXPECT_EQ(Text(1411), SS_Text(2489)) << "no row chosen";
    });
    // The screen as it shows with the palette up, once it has settled; the palette itself left
    // out, as its list and tabs change with the row and the tab.
    auto drawing = [this](int* sw, int* sh) {
        const std::string path = root + "screen.png";
        std::vector<uint32_t> px;
        EXPECT_TRUE(SYS_WriteScreenshot(path.c_str()) && SYS_ReadPNG(path.c_str(), &px, sw, sh));
        kvoRect r;
        EXPECT_TRUE(Palette()->GetBounds(r, 0));
        // The palette's rectangle is blanked with a margin around it, and the limits are clamped
        // to the picture so that a palette near the border does not index outside the pixels. The
        // palette is not moved between the pictures that are compared, so the same area is blanked
        // in each.
        for (int y = std::max<int>(0, r.top - 30); y < std::min<int>(*sh, r.bottom + 8); ++y)
            for (int x = std::max<int>(0, r.left - 8); x < std::min<int>(*sw, r.right + 8); ++x)
                px[size_t(y) * size_t(*sw) + size_t(x)] = 0;
        return px;
    };
    // Beside the drawing, so that the block shows.
    Step([] { Palette()->Slide(kvoPoint(330, 0)); });
    // An empty step between moving the palette and taking the picture gives the application a turn
    // to repaint; without it the first picture could still show the palette's old place.
    Step([] {});
    Step([&] { plain = drawing(&w, &h); });
    Step([&] {
        auto* list = dynamic_cast<kvoListControl*>(Palette()->FindCtl(1410));
        ASSERT_TRUE(list->SetCurItem(0u));
        kvoEventList chosen(0xE00, list);
        kvoDialog::SysDispatchEvent(Palette(), 1410, chosen);
        EXPECT_NEAR(Num(1401), 0.5, 1e-9);
        EXPECT_EQ(page()->CurrentRow(), 0);
        // Drawing an edge inverted a second time restores it, so what counts is whether the number
        // of highlight drawings is odd or even. Odd means that the edge is lit at this moment.
        EXPECT_EQ(page()->Highlights() % 2, 1) << "the edge shows inverted";
        char caption[64];
        std::snprintf(caption, sizeof caption, "%s 1 / 1", SS_Text(2488).c_str());
        EXPECT_EQ(Text(1411), caption);
    });
    // The picture is taken one step after the row was chosen, so that the highlight has reached
    // the screen. Both pictures must have the same size before their pixels are compared one by
    // one.
    Step([&] {
        int w2 = 0, h2 = 0;
        const std::vector<uint32_t> lit = drawing(&w2, &h2);
        ASSERT_EQ(lit.size(), plain.size());
        long differ = 0;
        for (size_t i = 0; i < lit.size(); ++i)
            differ += lit[i] != plain[i];
        EXPECT_GT(differ, 20) << "the edge's pixels are inverted";
        for (size_t i = 0; i < lit.size(); ++i)
            if (lit[i] != plain[i]) edgePixels.push_back(i);
        // Another tab: the page goes and takes its highlight along.
        Palette()->getTabPageMgr()->SetCurTab(24u);
        // The page object is still found after the change of tab, so going means no longer being
        // shown. It then has to draw the edge once more to clear it, which makes the count even,
        // and forget its row.
        EXPECT_EQ(page()->Highlights() % 2, 0);
        EXPECT_EQ(page()->CurrentRow(), -1);
    });
    long undos = 0;
    Step([&] {
        int w3 = 0, h3 = 0;
        const std::vector<uint32_t> gone = drawing(&w3, &h3);
        ASSERT_EQ(gone.size(), plain.size());
        long left = 0;
        for (size_t i = 0; i < gone.size(); ++i)
            left += gone[i] != plain[i];
        // Not one pixel may differ outside the blanked area. An edge that was inverted once too
        // often, or not quite along the same line, would leave traces here.
        EXPECT_EQ(left, 0) << "the drawing shows as before once the page went";
        // Leaving the tab dropped the chosen row, so the edge is chosen anew before a radius is
        // typed; the radius field belongs to the current row.
        Palette()->getTabPageMgr()->SetCurTab(34u);
        auto* list = dynamic_cast<kvoListControl*>(Palette()->FindCtl(1410));
        ASSERT_TRUE(list->SetCurItem(0u));
        kvoEventList chosen(0xE00, list);
        kvoDialog::SysDispatchEvent(Palette(), 1410, chosen);
        undos = undo->UndoCount();
        PostTyping(1401, "0.25");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        double r = 0;
        // The radius is read back through the edge's id, the way the blend itself keeps it, and
        // the outputs that are not needed are passed as null. Together with the volume this shows
        // that the record and the body agree.
        ASSERT_EQ(BlendSolidClass::GetEdgeProperties(*fillet, edge, nullptr, nullptr, &r, nullptr),
                  1);
        EXPECT_NEAR(r, 0.25, 1e-12);
        ExpectRelNear(Volume(fillet), 24 - removed(0.25));
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// A rib of `kind`, 0.5 thick, from a 6-long line 1 above a 10 x 10 x 1 plate, made in one undo
// step with the plate as its solid; nullptr when it does not regenerate.
SolidClass* RibOnAPlate(short kind) {
    undo->InitList("Draw", 1);
    auto* plate = new BlockClass(Pt3D(0, 0, 0), 10, 10, 1);
    thelist->Insert(plate);
    // The plate needs its body before the rib can be built down to it, and the line has to exist
    // before it is linked. The caller checks for null, since no assertion can stop a test from a
    // function that returns a pointer.
    if (plate->Regen() != 1) return nullptr;
    plate->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    // The plate's top is at Z = 1 and the line runs at Z = 2, so the rib is 6 long and 1 high.
    // XAxis points down, from the line towards the plate.
    auto* line = new LineClass(Pt3D(-3, 0, 2), Pt3D(3, 0, 2));
    thelist->Insert(line);
    line->Regen();
    line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    auto* rib = new SolidClass;
    rib->m_flags.SetSubType(227);
    thelist->Insert(rib);
    rib->data.S1 = kind;
    rib->data.D1 = 0.5;
    rib->data.XAxis = Pt3D(0, 0, -1);
    // Both parents use the same link type and differ in class: the plate is linked as the feature
    // that the rib extends, the line as an ordinary parent that gives its course.
    LINK_AddPCLink(plate, rib, LINK_SOLID_RIB, 0, LINK_CLASS_FEATURE);
    LINK_AddPCLink(line, rib, LINK_SOLID_RIB, 0, LINK_CLASS_NORMAL);
    if (rib->Regen() != 1) return nullptr;
    rib->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    undo->CloseList();
    plate->m_flags.membership = 1;
    return rib;
}

// A rib of one thickness 0.5 turned into a rib of two thicknesses: the draft moves to the slot
// the new kind reads and the second thickness is the first, not the draft, so the wall is twice
// as thick; turned back, the draft returns to its slot and the wall to its thickness.
TEST_F(SolidPagesApp, ARibsKindChangedMovesItsDraftToTheSlotTheKindReads) {
    SolidClass* rib = nullptr;
    Step([&] {
        rib = RibOnAPlate(1);
        ASSERT_NE(rib, nullptr);
        // The plate has a volume of 10 x 10 x 1 = 100 and the wall adds 6 x 1 x 0.5 = 3.
        ExpectRelNear(Volume(rib), 100 + 6 * 1 * 0.5);
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({rib});
    });
    WindowItem18();
    // Items count from 0 and the stored kinds from 1, so item 1 stands for kind 2. The event is
    // sent by hand after the choice, so that the page can enable or disable its second thickness
    // at once.
    auto choose = [this](unsigned item) {
        auto* kinds = dynamic_cast<kvoBaseListControl*>(Palette()->FindCtl(4222));
        ASSERT_NE(kinds, nullptr);
        ASSERT_TRUE(kinds->SetCurItem(item));
        kvoEventDropDown chosen(0xE00, kinds);
        kvoDialog::SysDispatchEvent(Palette(), 4222, chosen);
    };
    Step([&] {
        ASSERT_TRUE(HasTab(92));
        Palette()->getTabPageMgr()->SetCurTab(92u);
        EXPECT_NEAR(Num(4220), 0.5, 1e-9);
        EXPECT_FALSE(Enabled(4221)) << "one thickness";
        choose(1);
        EXPECT_TRUE(Enabled(4221));
        boxes.clear();
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        // Kind 1 reads D2 as the draft, kind 2 reads it as the second thickness and has its draft
        // in D3. Changing the kind alone would leave a second thickness of 0 and a wall of 0.5;
        // with 0.5 moved in, the wall is 1.0 thick and the volume 106.
        EXPECT_EQ(rib->data.S1, 2);
        EXPECT_NEAR(rib->data.D2, 0.5, 1e-12) << "the second thickness is the first";
        EXPECT_NEAR(rib->data.D3, 0, 1e-12) << "the draft where two thicknesses keep it";
        ExpectRelNear(Volume(rib), 100 + 6 * 1 * 1.0);
        EXPECT_NEAR(Num(4221), 0.5, 1e-9);
        // The way back is chosen in this step and applied by the next Apply. The second thickness
        // is greyed out again as soon as the kind is chosen.
        choose(0);
        EXPECT_FALSE(Enabled(4221));
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(rib->data.S1, 1);
        // Left at 0.5, D2 would be read as a draft of half a degree by the one-thickness kind. The
        // draft of 0 has to come back from D3.
        EXPECT_NEAR(rib->data.D2, 0, 1e-12) << "the draft back in its slot";
        ExpectRelNear(Volume(rib), 100 + 6 * 1 * 0.5);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// A draft of 5 degrees typed on a rib's page is kept: the rib regenerates with its walls leaning,
// 6 long and 1 high, narrower by tan 5 degrees where it meets the plate.
TEST_F(SolidPagesApp, ARibTakesADraftTypedOnItsPage) {
    SolidClass* rib = nullptr;
    Step([&] {
        // With kind 3 and D1 at 0.5 the wall is 1.0 wide at the line, as the volume below assumes.
        // D2 is the draft for this kind, in degrees.
        rib = RibOnAPlate(3);
        ASSERT_NE(rib, nullptr);
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({rib});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(92));
        Palette()->getTabPageMgr()->SetCurTab(92u);
        boxes.clear();
        PostTyping(4224, "5");
    });
    Apply();
    Step([&] {
        // The text of the first message is added to a failure, so that a refused draft tells its
        // reason. The index is used only when there is a message.
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        EXPECT_NEAR(rib->data.D2, 5, 1e-12);
        // Each side leans in by tan 5°, about 0.0875, over the height of 1. The width goes from
        // 1.0 down to 1.0 - 2 tan 5°, with a mean of 1.0 - tan 5°, so the rib adds about 5.475.
        ExpectRelNear(Volume(rib), 100 + 6 * 1 * (1.0 - std::tan(5 * kPi / 180)));
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// Two bosses of different heights on their blocks: the height shows blank and stays; a typed
// diameter goes to both, and each body takes it.
TEST_F(SolidPagesApp, TwoBossesTakeATypedDiameterAndKeepTheirOwnHeights) {
    std::vector<SolidClass*> bosses;
    Step([&] {
        undo->InitList("Draw", 1);
        // Two blocks 10 apart, each with a boss of the same radius 0.25 and a height of 1 or 2.
        // Equal in one size and different in the other, they give the page one filled and one
        // blank field.
        for (int i = 0; i < 2; ++i) {
            const double x = 10.0 * i;
            auto* block = new BlockClass(Pt3D(x, 0, 0), 2, 3, 4);
            thelist->Insert(block);
            ASSERT_EQ(block->Regen(), 1);
            block->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            auto* boss = new SolidClass;
            boss->m_flags.SetSubType(215);
            thelist->Insert(boss);
            boss->data.D1 = 0.25;
            boss->data.D2 = 1.0 + i;
            // The centre is on the block's top at Z = 4, so the boss stands clear on the face and
            // its whole cylinder is added to the 24 of the block.
            auto* centre = new PointClass(Pt3D(x, 0, 4));
            thelist->Insert(centre);
            LINK_AddPCLink(block, boss, LINK_SOLID_BOSS, 0, LINK_CLASS_FEATURE);
            LINK_AddPCLink(centre, boss, LINK_HOLE_CENTER, 0, LINK_CLASS_NORMAL);
            ASSERT_EQ(boss->Regen(), 1);
            boss->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            centre->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            block->m_flags.membership = 1;
            ExpectRelNear(Volume(boss), 24 + kPi * 0.25 * 0.25 * (1.0 + i));
            bosses.push_back(boss);
        }
        undo->CloseList();
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({bosses[0], bosses[1]});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(37));
        Palette()->getTabPageMgr()->SetCurTab(37u);
        EXPECT_EQ(Text(1550), "") << "the heights differ";
        EXPECT_NEAR(Num(1551), 0.5, 1e-9);
        undos = undo->UndoCount();
        PostTyping(1551, "1");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        // Two solids are changed, yet one step is recorded, so a single Ctrl+Z would undo the
        // diameter for both.
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(bosses[size_t(i)]->data.D1, 0.5, 1e-12);
            EXPECT_NEAR(bosses[size_t(i)]->data.D2, 1.0 + i, 1e-12) << "its own height";
            // The typed diameter 1 is a radius of 0.5, so each boss adds pi x 0.25 times its own
            // height: about 24.785 for the first body and 25.571 for the second. Writing one
            // height to both would make one of them fail.
            ExpectRelNear(Volume(bosses[size_t(i)]), 24 + kPi * 0.25 * (1.0 + i));
        }
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// Two faces of one block picked, and the curved face a fillet made on it: the block's two faces
// stand for the block, listed once on its page; the fillet's face stands for the fillet.
TEST_F(SolidPagesApp, PickedFacesStandForTheFeatureThatMadeThem) {
    SolidClass* block = nullptr;
    SolidClass* fillet = nullptr;
    Step([&] {
        block = Made(new BlockClass(Pt3D(0, 0, 0), 2, 3, 4));
        // Top and bottom are looked up first to make sure that both points hit a face, because the
        // records built later use the same points and do not check for -1.
        const long faces[2] = {FaceIdAt(block, 0, 0, 4), FaceIdAt(block, 0, 0, 0)};
        ASSERT_NE(faces[0], -1);
        ASSERT_NE(faces[1], -1);
        SelectOnly({block});
    });
    WindowItem18();
    // Builds one selection record per picked face, all pointing at the same solid. Kind 6 marks
    // the id as a face. The records hold storage made by ENTSEL_NewRecord, so whoever calls this
    // has to free each one after use.
    auto picks = [](SolidClass* s, std::vector<long> const& faces) {
        std::vector<SelectInfoStruct> records(faces.size());
        for (size_t i = 0; i < faces.size(); ++i) {
            InitDefaultInfo(&records[i]);
            EXPECT_TRUE(ENTSEL_NewRecord(&records[i]));
            records[i].entity = s;
            ENTSEL_AddPId(&records[i], s, faces[i], Pt3D(), nullptr, 6);
            records[i].kind = 6;
        }
        return records;
    };
    Step([&] {
        std::vector<SelectInfoStruct> records =
            picks(block, {FaceIdAt(block, 0, 0, 4), FaceIdAt(block, 0, 0, 0)});
        SelectClass sel;
        // The selection's own block goes back before it is destroyed.
        SelectInfoStruct* own = sel.records;
        // The selection borrows the vector's memory for the one call to Update. Afterwards its own
        // pointer is put back and the count set to 0, so that the vector alone releases the
        // borrowed records.
        sel.records = records.data();
        sel.count = int32_t(records.size());
        Palette()->Update(&sel);
        sel.records = own;
        sel.count = 0;
        for (SelectInfoStruct& r : records)
            ENTSEL_FreeRecord(&r);
        ASSERT_TRUE(HasTab(27));
        for (kvoEntEditCtlPage* p : Palette()->Pages())
            if (p->GetId() == 27) {
                // Two records came in for one block. Listing it twice would apply a typed value
                // twice, so the page has to merge them.
                EXPECT_EQ(p->Entities().size(), 1u) << "the block once";
            }
        EXPECT_NEAR(Num(1050), 4, 1e-9);
    });
    Step([&] {
        undo->InitList("Fillet", 1);
        fillet = new SolidClass;
        fillet->m_flags.SetSubType(235);
        thelist->Insert(fillet);
        LINK_AddPCLink(block, fillet, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        EDGE* e = EdgeAt(block, 1, 0, 4);
        ASSERT_NE(e, nullptr);
        SolidMiscClass m;
        m.Id = GEI_GetId(e);
        ASSERT_EQ(FacesFromEdge(e, &m.N3, &m.N4), 1);
        m.V1 = 0.5;
        fillet->AddMisc(m);
        ASSERT_EQ(fillet->Regen(), 1);
        fillet->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        block->m_flags.membership = 1;
        fillet->m_flags.selected = 1;
        // The fillet's own face: the one of its body that the block has not.
        kvoList* blockFaces = block->data.FaceIds;
        long made = -1;
        // Goes through the fillet's face ids and keeps the one that the block does not have.
        // Either list may be null: without the fillet's the loop does not run and made stays -1,
        // which stops the step below.
        for (long i = 0; fillet->data.FaceIds && i < fillet->data.FaceIds->Qty(); ++i) {
            const long id = *static_cast<const int32_t*>(fillet->data.FaceIds->Data(i));
            bool old = false;
            for (long k = 0; blockFaces && k < blockFaces->Qty(); ++k)
                old |= *static_cast<const int32_t*>(blockFaces->Data(k)) == id;
            if (!old) made = id;
        }
        ASSERT_NE(made, -1);
        std::vector<SelectInfoStruct> records = picks(fillet, {made});
        SelectClass sel;
        // The selection's own block goes back before it is destroyed.
        SelectInfoStruct* own = sel.records;
        sel.records = records.data();
        sel.count = 1;
        Palette()->Update(&sel);
        sel.records = own;
        sel.count = 0;
        ENTSEL_FreeRecord(&records[0]);
        // The face belongs to the body that the fillet made from the block, but its id is the
        // fillet's own, so the fillet's page appears and the block's does not.
        EXPECT_TRUE(HasTab(34)) << "the fillet's page";
        EXPECT_FALSE(HasTab(27));
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// A block of 2 x 3 x 4 whose side face is drafted 5 degrees about its foot: the page opens on
// that face, chosen and marked selected in the views; every Apply is one step, a new angle
// tilts the face to the volume the angle gives, an angle the face cannot take is taken back,
// and both file forms keep the angle.
TEST_F(SolidPagesApp, ADraftsFaceTakesANewAngleAsOneStepAndKeepsItThroughBothFileForms) {
    SolidClass* draft = nullptr;
    long face = -1;
    // The wedge the draft adds to or takes from the block: half of 4 by 4 tan(a), 3 deep.
    auto wedge = [](double degrees) { return 24 * std::tan(degrees * kPi / 180); };
    // Starts at -1 so that a failed lookup is not mistaken for a draft angle. It uses EXPECT
    // because the fatal assertions need a function that returns nothing.
    auto angleOf = [](SolidClass* d, long id) {
        double a = -1;
        EXPECT_EQ(SOLIDU_GetTaperFace(d, id, nullptr, &a), 1);
        return a;
    };
    Step([&] {
        undo->InitList("Draw", 1);
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
        thelist->Insert(block);
        ASSERT_EQ(block->Regen(), 1);
        block->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        // The derived pointer is kept for SetFaceProperties, while draft serves the steps that
        // treat it as a plain solid.
        auto* taper = new TaperSolidClass;
        draft = taper;
        draft->m_flags.SetSubType(231);
        thelist->Insert(draft);
        LINK_AddPCLink(block, draft, LINK_SOLID_TAPER, 0, LINK_CLASS_FEATURE);
        face = FaceIdAt(block, 1, 0, 2);
        ASSERT_NE(face, -1);
        taper->SetFaceProperties(face, -1, 5.0);
        const Pt3D foot(0, 0, 0);
        // The point at the origin and the axis along Z fix the level at which the face keeps its
        // place. That is the block's foot, so the face tilts about its lower edge and the change
        // in volume is a wedge.
        draft->AssignPts(&foot, 1);
        draft->data.XAxis = Pt3D(0, 0, 1);
        ASSERT_EQ(draft->Regen(), 1);
        draft->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        block->m_flags.membership = 1;
        // The absolute difference is compared, so the test does not settle whether a positive
        // angle leans the face outwards or inwards. For 5 degrees the wedge is 24 x tan 5°, about
        // 2.10.
        ExpectRelNear(std::fabs(Volume(draft) - 24), wedge(5));
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({draft});
    });
    WindowItem18();
    auto page = [] {
        for (kvoEntEditCtlPage* p : Palette()->Pages())
            if (p->GetId() == 38) return static_cast<kvoSolDraftEditPage*>(p);
        return static_cast<kvoSolDraftEditPage*>(nullptr);
    };
    auto marked = [&] {
        // The marks are read from the last solid in the draft's history, as that is where the
        // views show the selection. Records of other kinds are skipped, and a null result gives an
        // empty list.
        SolidClass* last = SOLIDU_GetLastHistory(draft, 0, 1, 0);
        std::vector<long> ids;
        for (int32_t i = 0; last && i < last->m_numSelectPIds; ++i)
            if (last->SelectPIds()[i].kind == 6) ids.push_back(last->SelectPIds()[i].id);
        return ids;
    };
    long undos = 0;
    double volume = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(38));
        Palette()->getTabPageMgr()->SetCurTab(38u);
        ASSERT_NE(page(), nullptr);
        ASSERT_EQ(page()->Rows().size(), 1u);
        EXPECT_EQ(page()->Rows()[0].faceId, face);
        EXPECT_EQ(page()->CurrentRow(), 0) << "the first face is current";
        EXPECT_EQ(marked(), std::vector<long>{face}) << "and shown selected";
        EXPECT_NEAR(Lead(1601), 5, 1e-9);
        char caption[64];
        std::snprintf(caption, sizeof caption, "%s 1 / 1", SS_Text(2270).c_str());
        EXPECT_EQ(Text(1600), caption);
        auto* list = dynamic_cast<kvoListControl*>(Palette()->FindCtl(1602));
        ASSERT_NE(list, nullptr);
        char line[128] = {};
        ASSERT_TRUE(list->GetItem(0u, line, sizeof line));
        char want[64];
        // The line is compared up to the angle's first digit, so whatever the list writes after
        // the 5 is left open.
        std::snprintf(want, sizeof want, "%s_%04ld  5", SS_Text(2270).c_str(), face);
        EXPECT_EQ(std::string(line).substr(0, std::strlen(want)), want);
        undos = undo->UndoCount();
        volume = Volume(draft);
        boxes.clear();
    });
    // Nothing typed: still one step, and the draft rebuilt as it was.
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        // This page writes its face back even if nothing was typed, unlike the block's page, where
        // an unchanged height records no step. The volume makes sure that the extra rebuild
        // changes nothing.
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        ExpectRelNear(Volume(draft), volume);
        undos = undo->UndoCount();
        PostTyping(1601, "10");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        EXPECT_NEAR(angleOf(draft, face), 10, 1e-12);
        // The wedge for 10 degrees is 24 x tan 10°, about 4.23. At the top the face has moved by 4
        // x tan 10°, about 0.71, well within the block's width of 2.
        ExpectRelNear(std::fabs(Volume(draft) - 24), wedge(10));
        EXPECT_NEAR(Lead(1601), 10, 1e-9) << "the rebuilt page shows the new angle";
    });
    Undo();
    Step([&] {
        EXPECT_NEAR(angleOf(draft, face), 5, 1e-12) << "Ctrl+Z brings the old angle back";
        ExpectRelNear(std::fabs(Volume(draft) - 24), wedge(5));
    });
    Redo();
    Step([&] {
        ASSERT_NEAR(angleOf(draft, face), 10, 1e-12);
        // After undo and redo the draft is selected afresh, so that the page is filled from the
        // restored angle before the next value is typed.
        SelectOnly({draft});
        ASSERT_TRUE(HasTab(38));
        Palette()->getTabPageMgr()->SetCurTab(38u);
        undos = undo->UndoCount();
        // Leaning past the opposite face: no body.
        PostTyping(1601, "70");
    });
    Apply();
    Step([&] {
        // Over the height of 4 a lean of 70 degrees moves the top edge by 4 x tan 70°, about 11,
        // while the block is 2 wide. The page accepts the number; building the body is what fails.
        EXPECT_EQ(Alerts(1627), 1u) << "a face leaning 70 degrees cannot be built";
        EXPECT_EQ(undo->UndoCount(), undos) << "the whole Apply is taken back";
        EXPECT_NEAR(angleOf(draft, face), 10, 1e-12);
        ExpectRelNear(std::fabs(Volume(draft) - 24), wedge(10));
        boxes.clear();
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/draft" + std::to_string(mode) + ".qm", mode);
            const std::vector<SolidClass*> back = Live(231);
            ASSERT_EQ(back.size(), 1u);
            // The face is looked up with the id taken before the first save. The angle hangs on
            // that id, so it has to mean the same face after both file forms.
            EXPECT_NEAR(angleOf(back[0], face), 10, 1e-12);
            if (!back[0]->data.Body) {
                EXPECT_EQ(back[0]->Regen(), 1);
            }
            ExpectRelNear(std::fabs(Volume(back[0]) - 24), wedge(10));
            draft = back[0];
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

// Pipes along a line of 10: the section's three fields settle into the two radii, applied one
// after the other on one pipe; the modeler's volume is the ring's area times the length, and
// refused sections touch nothing and record nothing.
TEST_F(SolidPagesApp, APipesThreeSectionFieldsSettleIntoItsTwoRadii) {
    // outer and inner are radii, while the first two fields take diameters. steps is the change in
    // the undo count and not a sign of success: a section can be passed over and still leave a
    // step.
    struct Case {
        std::vector<std::pair<unsigned, std::string>> typed;
        double outer, inner; // radii after Apply
        long steps;          // undo steps the Apply leaves
        bool failed = false; // the regeneration fails and the Apply is taken back
    };
    // The rows build on each other, starting from radii 2 and 1. A wall of 0.5 gives 1.5 inside, a
    // wall of 3 is more than the radius and gives a full rod. With an inner diameter of 3 and a
    // wall of 0.25 the diameter wins, as the wall would have given 1.75. At the end, outer 6 with
    // wall 2 gives 3 and 1.
    const std::vector<Case> cases = {
        {{{1952, "0.5"}}, 2, 1.5, 1},
        {{{1952, "3"}}, 2, 0, 1},
        {{{1951, "3"}, {1952, "0.25"}}, 2, 1.5, 1},
        {{{1950, "2"}, {1951, "2.5"}}, 2, 1.5, 0},
        {{{1950, "0"}}, 2, 1.5, 0},
        {{{1952, "-1"}}, 2, 1.5, 0},
        {{{1950, "-4"}, {1952, "0.5"}}, 2, 1.5, 0},
        // An inner diameter the pipe cannot take is passed over, but the pipe was recorded.
        {{{1950, "abc"}, {1951, std::string(300, '9')}}, 2, 1.5, 1},
        // An outer radius inside the inner one: no ring to sweep.
        {{{1950, "2"}}, 2, 1.5, 0, true},
        {{{1950, "5"}}, 2.5, 1.5, 1},
        {{{1950, "6"}, {1952, "2"}}, 3, 1, 1},
    };
    // Makes a line of 10 along Z and a pipe that follows it. It records into the undo list that
    // the caller has opened. Regen is checked with EXPECT because the lambda returns the pipe.
    auto pipeOn = [](double x, double outer, double inner) {
        auto* path = new LineClass(Pt3D(x, 0, 0), Pt3D(x, 0, 10));
        thelist->Insert(path);
        path->Regen();
        path->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        auto* pipe = new SolidClass;
        pipe->m_flags.SetSubType(217);
        thelist->Insert(pipe);
        pipe->data.D1 = outer;
        pipe->data.D2 = inner;
        LINK_AddPCLink(path, pipe, LINK_SOLID_PIPE, 0, LINK_CLASS_NORMAL);
        EXPECT_EQ(pipe->Regen(), 1);
        pipe->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        pipe->DrawAllWindows(kDrawNormal);
        return pipe;
    };
    auto ring = [](double outer, double inner) {
        return kPi * (outer * outer - inner * inner) * 10;
    };
    SolidClass* pipe = nullptr;
    Step([&] {
        undo->InitList("Draw", 1);
        pipe = pipeOn(0, 2, 1);
        undo->CloseList();
        ExpectRelNear(Volume(pipe), ring(2, 1));
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({pipe});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(45));
        Palette()->getTabPageMgr()->SetCurTab(45u);
        // An outer diameter of 4, an inner diameter of 2 and a wall of 1 are three views of two
        // stored radii. Any two fix the third, which is why the page has to decide which fields
        // count when several are typed.
        EXPECT_NEAR(Num(1950), 4, 1e-9);
        EXPECT_NEAR(Num(1951), 2, 1e-9);
        EXPECT_NEAR(Num(1952), 1, 1e-9);
    });
    // Kept outside the loop: the steps run after it.
    std::vector<long> undoCounts(cases.size(), 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Step([&, i] {
            // The tab is chosen again for each row, since the Apply before it may have rebuilt the
            // pages.
            ASSERT_TRUE(HasTab(45));
            Palette()->getTabPageMgr()->SetCurTab(45u);
            undoCounts[i] = undo->UndoCount();
            boxes.clear();
            for (auto const& [id, text] : c.typed)
                PostTyping(id, text);
        });
        Apply();
        Step([&, i] {
            SCOPED_TRACE(i);
            if (c.failed)
                EXPECT_EQ(Alerts(1627), 1u);
            else
                EXPECT_TRUE(boxes.empty()) << "a refused section says nothing";
            EXPECT_NEAR(pipe->data.D1, c.outer, 1e-12);
            EXPECT_NEAR(pipe->data.D2, c.inner, 1e-12);
            EXPECT_EQ(undo->UndoCount(), undoCounts[i] + c.steps);
            ExpectRelNear(Volume(pipe), ring(c.outer, c.inner));
            // The fields are checked after refused rows too: the text that was typed has to give
            // way to what the pipe really has. The inner radius of 0 in the second row is covered
            // as well, with a wall equal to the outer radius.
            EXPECT_NEAR(Num(1950), 2 * c.outer, 1e-9);
            EXPECT_NEAR(Num(1952), c.outer - c.inner, 1e-9);
        });
    }
    Undo();
    Step([&] {
        // The last row changed both radii, from 2.5 and 1.5 to 3 and 1, so one undo has to restore
        // the pair.
        EXPECT_NEAR(pipe->data.D1, 2.5, 1e-12) << "Ctrl+Z takes the last section back at once";
        EXPECT_NEAR(pipe->data.D2, 1.5, 1e-12);
        ExpectRelNear(Volume(pipe), ring(2.5, 1.5));
    });
    Redo();
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            ASSERT_NEAR(pipe->data.D1, 3, 1e-12);
            SaveAndReopen(root + "docs/pipe" + std::to_string(mode) + ".qm", mode);
            const std::vector<SolidClass*> back = Live(217);
            ASSERT_EQ(back.size(), 1u);
            EXPECT_NEAR(back[0]->data.D1, 3, 1e-12);
            EXPECT_NEAR(back[0]->data.D2, 1, 1e-12);
            if (!back[0]->data.Body) {
                EXPECT_EQ(back[0]->Regen(), 1);
            }
            ExpectRelNear(Volume(back[0]), ring(3, 1));
            pipe = back[0];
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

// Several pipes at once: an inner diameter one of them cannot take leaves that one alone; with
// differing inner radii the inner and wall fields are blank, and a typed outer diameter keeps
// each pipe's own inner radius.
TEST_F(SolidPagesApp, SeveralPipesTakeWhatEachCanOfATypedSection) {
    std::vector<SolidClass*> pipes;
    // Like the helper of the test before, but it leaves recording the pipe to the caller, who does
    // so in a loop once all four exist.
    auto pipeOn = [](double x, double outer, double inner) {
        auto* path = new LineClass(Pt3D(x, 0, 0), Pt3D(x, 0, 10));
        thelist->Insert(path);
        path->Regen();
        auto* pipe = new SolidClass;
        pipe->m_flags.SetSubType(217);
        thelist->Insert(pipe);
        pipe->data.D1 = outer;
        pipe->data.D2 = inner;
        LINK_AddPCLink(path, pipe, LINK_SOLID_PIPE, 0, LINK_CLASS_NORMAL);
        EXPECT_EQ(pipe->Regen(), 1);
        pipe->DrawAllWindows(kDrawNormal);
        return pipe;
    };
    auto ring = [](double outer, double inner) {
        return kPi * (outer * outer - inner * inner) * 10;
    };
    Step([&] {
        undo->InitList("Draw", 1);
        // The first two pipes share the inner radius and differ outside, the last two are the
        // other way round. Each pair thus leaves different fields of the page blank.
        pipes = {pipeOn(0, 2, 1), pipeOn(10, 3, 1), pipeOn(20, 2, 1), pipeOn(30, 2, 0.5)};
        for (SolidClass* p : pipes)
            p->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({pipes[0], pipes[1]});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(45));
        Palette()->getTabPageMgr()->SetCurTab(45u);
        EXPECT_EQ(Text(1950), "") << "the outer radii differ";
        EXPECT_NEAR(Num(1951), 2, 1e-9);
        undos = undo->UndoCount();
        PostTyping(1951, "5");
    });
    Apply();
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        // The inner diameter 5 is a radius of 2.5, which fits the pipe of outer radius 3 and not
        // the one of 2. The first pipe is passed over without spoiling the Apply for the second.
        EXPECT_NEAR(pipes[0]->data.D2, 1, 1e-12) << "2.5 is not inside an outer radius of 2";
        EXPECT_NEAR(pipes[1]->data.D2, 2.5, 1e-12);
        ExpectRelNear(Volume(pipes[0]), ring(2, 1));
        ExpectRelNear(Volume(pipes[1]), ring(3, 2.5));
        SelectOnly({pipes[2], pipes[3]});
        ASSERT_TRUE(HasTab(45));
        Palette()->getTabPageMgr()->SetCurTab(45u);
        EXPECT_NEAR(Num(1950), 4, 1e-9);
        // Two different inner radii also mean two different walls, so both fields are blank
        // although only the inner radius differs.
        EXPECT_EQ(Text(1951), "");
        EXPECT_EQ(Text(1952), "");
        PostTyping(1950, "6");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_NEAR(pipes[2]->data.D1, 3, 1e-12);
        EXPECT_NEAR(pipes[3]->data.D1, 3, 1e-12);
        EXPECT_NEAR(pipes[2]->data.D2, 1, 1e-12) << "each keeps its own inner radius";
        EXPECT_NEAR(pipes[3]->data.D2, 0.5, 1e-12);
        // With both outer radii at 3 the pipes still differ: pi x (9 - 1) x 10 and pi x (9 - 0.25)
        // x 10. Had the blank inner field been taken for a value, the volumes would agree.
        ExpectRelNear(Volume(pipes[2]), ring(3, 1));
        ExpectRelNear(Volume(pipes[3]), ring(3, 0.5));
        // The fields follow each other only where the page is asked to make them.
        SelectOnly({pipes[0]});
        ASSERT_TRUE(HasTab(45));
        Palette()->getTabPageMgr()->SetCurTab(45u);
        PostTyping(1951, "3");
    });
    auto page = [] {
        for (kvoEntEditCtlPage* p : Palette()->Pages())
            if (p->GetId() == 45) return static_cast<kvoSolPipeEditPage*>(p);
        return static_cast<kvoSolPipeEditPage*>(nullptr);
    };
    Step([&] {
        ASSERT_NE(page(), nullptr);
        EXPECT_NEAR(Num(1952), 1, 1e-9) << "typing alone moves no other field";
        // The argument names the field that was edited, and the others follow from it: (4 - 3) / 2
        // = 0.5 for the wall.
        page()->SyncEdits(1951);
        EXPECT_NEAR(Num(1952), 0.5, 1e-9) << "half of 4 less 3";
        PostTyping(1952, "0.25");
    });
    Step([&] {
        // Now the wall leads, so the inner diameter becomes 4 - 2 x 0.25 = 3.5. Naming the outer
        // field afterwards must not move the two that already agree with it.
        page()->SyncEdits(1952);
        EXPECT_NEAR(Num(1951), 3.5, 1e-9);
        page()->SyncEdits(1950);
        EXPECT_NEAR(Num(1951), 3.5, 1e-9);
        EXPECT_NEAR(Num(1952), 0.25, 1e-9);
        EXPECT_NEAR(pipes[0]->data.D2, 1, 1e-12) << "nothing is written before Apply";
        // In millimetres: an outer radius of 2 inches shows 101.6; a wall of 12.7 is half an
        // inch.
        prefs->m_units->m_unitType = 4;
        // Selecting the pipe again refills the page from its stored radii, in the new unit, and
        // drops the values typed without an Apply.
        SelectOnly({pipes[0]});
        ASSERT_TRUE(HasTab(45));
        Palette()->getTabPageMgr()->SetCurTab(45u);
        EXPECT_NEAR(Num(1950), 101.6, 1e-9);
        EXPECT_NEAR(Num(1952), 25.4, 1e-9);
        PostTyping(1952, "12.7");
    });
    Apply();
    Step([&] {
        EXPECT_NEAR(pipes[0]->data.D1, 2, 1e-12);
        // 12.7 mm is a wall of 0.5 inch, and 2 - 0.5 leaves an inner radius of 1.5. The outer
        // radius has to come through the conversion to millimetres and back unharmed.
        EXPECT_NEAR(pipes[0]->data.D2, 1.5, 1e-12);
        ExpectRelNear(Volume(pipes[0]), ring(2, 1.5));
        prefs->m_units->m_unitType = 1;
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// A slab on a 4 by 3 rectangle, 2 high: its outline's points listed, one moved and another
// chosen before Apply keeps the move on the page only; Apply moves the slab's outline to the
// volume of the new outline, the first point taking the closing point along; right-angle drafts
// are refused with their own title; an outline crossing itself is taken back whole; two slabs
// share height and draft but show no points.
TEST_F(SolidPagesApp, ASlabsOutlinePointsMoveOneByOneAndItsDraftRefusesRightAngles) {
    SolidClass* slab = nullptr;
    SolidClass* other = nullptr;
    // Returns a line of the point list, or an empty text if the list is not there, which then
    // fails the comparison in the caller.
    auto item = [](unsigned i) {
        auto* list = dynamic_cast<kvoListControl*>(Palette()->FindCtl(1009));
        char line[128] = {};
        if (list) list->GetItem(i, line, sizeof line);
        return std::string(line);
    };
    auto line = [](double x, double y, double z) {
        // The expected line goes through the program's own number formatting, so the comparison
        // checks the point and not a fixed way of writing numbers.
        char a[40], b[40], c[40];
        STR_Format(x, a, 32, 0, 0);
        STR_Format(y, b, 32, 0, 0);
        STR_Format(z, c, 32, 0, 0);
        return std::string(a) + ", " + b + ", " + c;
    };
    auto choose = [](unsigned i) {
        auto* list = dynamic_cast<kvoListControl*>(Palette()->FindCtl(1009));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SetCurItem(i));
        kvoEventList chosen(0xE00, list);
        kvoDialog::SysDispatchEvent(Palette(), 1009, chosen);
    };
    auto page = [] {
        for (kvoEntEditCtlPage* p : Palette()->Pages())
            if (p->GetId() == 26) return static_cast<kvoSolSlabEditPage*>(p);
        return static_cast<kvoSolSlabEditPage*>(nullptr);
    };
    // Reads the slab's stored points and not the page, which is how the test tells a move that is
    // still pending from one that was applied.
    auto expectAt = [](SolidClass* s, long i, double x, double y) {
        const Pt3D p = s->GetPts(i);
        EXPECT_NEAR(p.x, x, 1e-12) << i;
        EXPECT_NEAR(p.y, y, 1e-12) << i;
        EXPECT_NEAR(p.z, 0, 1e-12) << i;
    };
    Step([&] {
        // Four corners go in and five points are stored, the last repeating the first to close the
        // outline. The list hides that repeat. The volume is 4 x 3 x 2 = 24.
        Pt3D corners[4] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
        slab = Made(new SlabClass(4, corners, 2, 0));
        ASSERT_EQ(slab->NumDefPts, 5) << "closed on its first point";
        ExpectRelNear(Volume(slab), 24);
        SelectOnly({slab});
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(26));
        Palette()->getTabPageMgr()->SetCurTab(26u);
        EXPECT_NEAR(Num(1000), 2, 1e-9);
        EXPECT_NEAR(Lead(1001), 0, 1e-9);
        auto* list = dynamic_cast<kvoListControl*>(Palette()->FindCtl(1009));
        ASSERT_NE(list, nullptr);
        unsigned n = 0;
        ASSERT_TRUE(list->GetItemCount(&n));
        EXPECT_EQ(n, 4u) << "every point but the closing one";
        EXPECT_EQ(item(0), line(0, 0, 0));
        EXPECT_EQ(item(2), line(4, 3, 0));
        EXPECT_EQ(Text(1002), SS_Text(2375) + " 1 / 4");
        // The page counts its selected point from 0, the caption from 1.
        EXPECT_EQ(page()->Points().selected, 0u);
        choose(1);
        EXPECT_EQ(Text(1002), SS_Text(2375) + " 2 / 4");
        EXPECT_NEAR(Num(1003), 4, 1e-9);
        PostTyping(1003, "6");
    });
    long undos = 0;
    Step([&] {
        // Choosing another point makes the page take over the X typed for the second one. It goes
        // into the list, not into the slab: the stored point is still at 4, and the fields already
        // show the third point.
        choose(2);
        EXPECT_EQ(item(1), line(6, 0, 0)) << "the move shows in the list";
        EXPECT_NEAR(Num(1003), 4, 1e-9);
        EXPECT_NEAR(Num(1004), 3, 1e-9);
        expectAt(slab, 1, 4, 0);
        undos = undo->UndoCount();
        boxes.clear();
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        expectAt(slab, 1, 6, 0);
        // The outline is now a trapezoid with parallel sides of 6 and 4 at a distance of 3. Its
        // area is 15, and times the height of 2 that is 30.
        ExpectRelNear(Volume(slab), 30);
        EXPECT_EQ(item(1), line(6, 0, 0));
        EXPECT_EQ(page()->Points().selected, 0u) << "the rebuilt page chose the first point";
        PostTyping(1003, "-1");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        expectAt(slab, 0, -1, 0);
        // The first point is stored twice and both copies have to move. The sides are then 7 and
        // 4, so the area is 16.5 and the volume 33. A closing point left at 0 would add a corner
        // and change that.
        expectAt(slab, 4, -1, 0);
        // No corner left where the first point was.
        ExpectRelNear(Volume(slab), 33);
    });
    Undo();
    Step([&] {
        // Undo has to bring back both copies of the first point, for the same reason.
        expectAt(slab, 0, 0, 0);
        expectAt(slab, 4, 0, 0);
        ExpectRelNear(Volume(slab), 30);
    });
    Redo();
    // Kept outside the loop: the steps run after it.
    const std::vector<std::string> rightAngles = {"90", "270", "-90", "90.00005"};
    std::vector<long> counts(rightAngles.size(), 0);
    for (size_t i = 0; i < rightAngles.size(); ++i) {
        // Each round starts from a fresh selection, so the refused text of the round before is
        // gone from the draft field. 90.00005 is close enough to a right angle to be refused as
        // one.
        Step([&, i] {
            SelectOnly({slab});
            ASSERT_TRUE(HasTab(26));
            Palette()->getTabPageMgr()->SetCurTab(26u);
            counts[i] = undo->UndoCount();
            boxes.clear();
            PostTyping(1001, rightAngles[i]);
        });
        Apply();
        Step([&, i] {
            SCOPED_TRACE(rightAngles[i]);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, SS_Text(4652));
            EXPECT_EQ(boxes[0].title, SS_Text(1038));
            EXPECT_NEAR(slab->data.D2, 0, 1e-12);
            EXPECT_EQ(undo->UndoCount(), counts[i] + 1) << "one slab is written back anyway";
            ExpectRelNear(Volume(slab), 33);
        });
    }
    Step([&] {
        boxes.clear();
        undos = undo->UndoCount();
        PostTyping(1001, "89.99");
    });
    Apply();
    Step([&] {
        // 89.99 degrees is no right angle: the page takes it, but sides leaning in that steeply
        // close the outline up long before the slab's height, so the modeler refuses the slab.
        for (const auto& box : boxes)
            EXPECT_NE(box.text, SS_Text(4652)) << "89.99 degrees is no right angle";
        // Over a height of 2 the sides would move in by 2 x tan 89.99°, more than 11,000, against
        // an outline of about 7 by 3. The value gets past the page's own rule and fails in the
        // rebuild, which is the other kind of refusal.
        EXPECT_EQ(Alerts(1627), 1u) << "a slab that closes up is not built";
        EXPECT_EQ(undo->UndoCount(), undos) << "the whole Apply is taken back";
    });
    Step([&] {
        EXPECT_NEAR(slab->data.D2, 0, 1e-12);
        ExpectRelNear(Volume(slab), 33);
        SelectOnly({slab});
        ASSERT_TRUE(HasTab(26));
        Palette()->getTabPageMgr()->SetCurTab(26u);
        choose(2);
        boxes.clear();
        undos = undo->UndoCount();
        // The third point across the first edge: an outline crossing itself.
        PostTyping(1003, "6");
        // The third point would go to (6, -3), below the first edge, which runs along Y = 0 from
        // -1 to 6. The edge from there to (0, 3) cuts it at (3, 0). The height typed along with it
        // could be built on its own and has to go back too.
        PostTyping(1004, "-3");
        PostTyping(1000, "5");
    });
    Apply();
    Step([&] {
        EXPECT_EQ(Alerts(1627), 1u);
        EXPECT_EQ(undo->UndoCount(), undos) << "the whole Apply is taken back";
        expectAt(slab, 2, 4, 3);
        EXPECT_NEAR(slab->data.D1, 2, 1e-12) << "the height with the points";
        ExpectRelNear(Volume(slab), 33);
        boxes.clear();
        undos = undo->UndoCount();
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1) << "one slab, nothing typed: still a step";
        Pt3D corners[4] = {{10, 0, 0}, {14, 0, 0}, {14, 3, 0}, {10, 3, 0}};
        // The second slab has the same height of 2 but a draft of 2, so one shared field is filled
        // and the other is blank.
        other = Made(new SlabClass(4, corners, 2, 2));
        SelectOnly({slab, other});
        ASSERT_TRUE(HasTab(26));
        Palette()->getTabPageMgr()->SetCurTab(26u);
        for (unsigned id : {1002u, 1003u, 1005u, 1008u, 1009u})
            EXPECT_FALSE(Shown(id)) << id << ": no points for two slabs";
        EXPECT_TRUE(Shown(1000));
        EXPECT_NEAR(Num(1000), 2, 1e-9);
        EXPECT_EQ(Text(1001), "") << "the drafts differ";
        undos = undo->UndoCount();
        PostTyping(1000, "3");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        EXPECT_NEAR(slab->data.D1, 3, 1e-12);
        EXPECT_NEAR(other->data.D1, 3, 1e-12);
        EXPECT_NEAR(slab->data.D2, 0, 1e-12) << "a blank draft keeps each slab's own";
        EXPECT_NEAR(other->data.D2, 2, 1e-12);
        // The area of 16.5 is unchanged, so the new height gives 16.5 x 3 = 49.5. This slab has
        // straight sides; the volume of the other also depends on its draft and is left out.
        ExpectRelNear(Volume(slab), 49.5);
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/slab" + std::to_string(mode) + ".qm", mode);
            // The file holds two slabs by now. The one that was edited point by point is
            // recognised by its draft of 0, so the order in which they are read does not matter.
            SolidClass* back = nullptr;
            for (SolidClass* s : Live(110))
                if (std::fabs(s->data.D2) < 1e-12) back = s;
            ASSERT_NE(back, nullptr);
            // The closing point has to be stored in both file forms and still agree with the
            // first, at -1.
            ASSERT_EQ(back->NumDefPts, 5);
            expectAt(back, 0, -1, 0);
            expectAt(back, 1, 6, 0);
            expectAt(back, 4, -1, 0);
            EXPECT_NEAR(back->data.D1, 3, 1e-12);
            if (!back->data.Body) {
                EXPECT_EQ(back->Regen(), 1);
            }
            ExpectRelNear(Volume(back), 49.5);
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

// Blends with feature-wide values, two of each on blocks of 2 x 3 x 4: linear variable fillets
// on the top edge along Y (radii from 0.5 to 0.25) take a typed second radius to both, rounding
// the edge evenly; face fillets of the top face take a typed radius to both, and one too large
// for the face is taken back. Both file forms keep the radii.
TEST_F(SolidPagesApp, BlendsWithFeatureWideValuesTakeATypedRadiusToEach) {
    const double loss = 1 - kPi / 4; // what rounding takes of a unit square's corner
    std::vector<SolidClass*> linear, faces;
    auto block = [](double x) {
        auto* b = new BlockClass(Pt3D(x, 0, 0), 2, 3, 4);
        thelist->Insert(b);
        EXPECT_EQ(b->Regen(), 1);
        b->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        return b;
    };
    // Makes the feature and links it to its block but does not rebuild it, because the radii and
    // the edge or face it works on are filled in by the caller first.
    auto feature = [](SolidClass* on, unsigned char subtype) {
        auto* f = new SolidClass;
        f->m_flags.SetSubType(subtype);
        thelist->Insert(f);
        LINK_AddPCLink(on, f, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        return f;
    };
    // Rounding the top face's four edges takes the edges' length (10) times the corner loss,
    // less what the mitred corners overlap.
    auto faceRounded = [&](SolidClass* f, double r) {
        // There is no simple exact formula for the mitred corners, so the volume is held between
        // two bounds. For a radius of 0.2 they are about 23.914 and 23.928, for 0.3 about 23.807
        // and 23.853. The ranges do not overlap, so a body with the old radius fails.
        const double v = Volume(f);
        EXPECT_LT(v, 24 - loss * r * r * (10 - 8 * r)) << r;
        EXPECT_GT(v, 24 - loss * r * r * 10) << r;
    };
    Step([&] {
        undo->InitList("Draw", 1);
        for (int i = 0; i < 2; ++i) {
            SolidClass* b = block(10.0 * i);
            SolidClass* f = feature(b, 235);
            // The subtype is the one that the constant fillets use; S1 makes the difference, and
            // with it the page is 57 and not 34.
            f->data.S1 = 4;
            f->data.D1 = 0.5;
            f->data.D2 = 0.25;
            EDGE* e = EdgeAt(b, 10.0 * i + 1, 0, 4);
            ASSERT_NE(e, nullptr);
            SolidMiscClass m;
            m.Id = GEI_GetId(e);
            ASSERT_EQ(FacesFromEdge(e, &m.N3, &m.N4), 1);
            f->AddMisc(m);
            // The two radii are kept in two places, on the feature in D1 and D2 and on the edge's
            // record. Both are filled here, and after the Apply both are checked.
            ASSERT_EQ(BlendSolidClass::SetLinearEdgeProperties(*f, m.Id, m.N3, m.N4, 0.5, 0.25, 0),
                      1);
            ASSERT_EQ(f->Regen(), 1);
            f->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            b->m_flags.membership = 1;
            // The radius runs linearly along the edge of 3: the mean of its square.
            ExpectRelNear(Volume(f), 24 - loss * 3 * (0.25 + 0.125 + 0.0625) / 3, 1e-3);
            // For radii that run evenly from a to b the mean square is (a² + ab + b²) / 3. With
            // 0.5 and 0.25 that is about 0.146, so the edge loses about 0.094.
            linear.push_back(f);
        }
        for (int i = 0; i < 2; ++i) {
            SolidClass* b = block(10.0 * i + 20);
            SolidClass* f = feature(b, 221);
            f->data.D1 = 0.2;
            // This feature works from a face and not from edge records: RefId1 holds the id of the
            // block's top. The blocks of this pair stand at X = 20 and 30, clear of the first
            // pair.
            f->data.RefId1 = static_cast<int32_t>(FaceIdAt(b, 10.0 * i + 20, 0, 4));
            ASSERT_NE(f->data.RefId1, -1);
            ASSERT_EQ(f->Regen(), 1);
            f->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            b->m_flags.membership = 1;
            faceRounded(f, 0.2);
            faces.push_back(f);
        }
        undo->CloseList();
        ENTLIST_UpdateWindowExtents(1);
        SelectOnly({linear[0], linear[1]});
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(HasTab(57));
        Palette()->getTabPageMgr()->SetCurTab(57u);
        EXPECT_NEAR(Num(2551), 0.5, 1e-9);
        EXPECT_NEAR(Num(2553), 0.25, 1e-9);
        undos = undo->UndoCount();
        boxes.clear();
        // The second radius is made equal to the first, so the fillet should come out as a
        // constant one of 0.5, whose volume has a closed form.
        PostTyping(2553, "0.5");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        for (SolidClass* f : linear) {
            double a = 0, b = 0;
            ASSERT_EQ(f->MiscCount(), 1);
            ASSERT_EQ(BlendSolidClass::GetLinearEdgeProperties(*f, f->MiscAt(0)->Id, nullptr,
                                                               nullptr, &a, &b, nullptr),
                      1);
            EXPECT_NEAR(a, 0.5, 1e-12) << "the first radius stays";
            EXPECT_NEAR(b, 0.5, 1e-12) << "the edge record takes the second";
            EXPECT_NEAR(f->data.D2, 0.5, 1e-12);
            // 24 less 0.2146 x 3 x 0.25, about 23.839, is what a constant fillet of 0.5 leaves. A
            // body built from the old edge record would have lost less.
            ExpectRelNear(Volume(f), 24 - loss * 3 * 0.25, 1e-4);
        }
        // The palette moves from one blend page to the other with the selection alone. Both kinds
        // are fillets on blocks, so the absence of page 57 matters as much as the presence of 58.
        SelectOnly({faces[0], faces[1]});
        ASSERT_TRUE(HasTab(58));
        EXPECT_FALSE(HasTab(57));
        Palette()->getTabPageMgr()->SetCurTab(58u);
        EXPECT_NEAR(Num(2601), 0.2, 1e-9);
        undos = undo->UndoCount();
        PostTyping(2601, "0.3");
    });
    Apply();
    Step([&] {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        for (SolidClass* f : faces) {
            EXPECT_NEAR(f->data.D1, 0.3, 1e-12);
            faceRounded(f, 0.3);
        }
        undos = undo->UndoCount();
        // Wider than half the face: the face's edges cannot all be rounded.
        PostTyping(2601, "1.5");
    });
    Apply();
    Step([&] {
        // The face is 2 wide, so two roundings of 1.5 on opposite edges would need 3. Both
        // features have to fall back to the 0.3 of the Apply before, not to their first 0.2.
        EXPECT_EQ(Alerts(1627), 1u);
        EXPECT_EQ(undo->UndoCount(), undos) << "the whole Apply is taken back";
        for (SolidClass* f : faces) {
            EXPECT_NEAR(f->data.D1, 0.3, 1e-12);
            faceRounded(f, 0.3);
        }
        boxes.clear();
    });
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/blendvalues" + std::to_string(mode) + ".qm", mode);
            // The solids are gathered by subtype, and the two of a kind have equal values by now,
            // so it does not matter in which order the file gives them back.
            const std::vector<SolidClass*> lin = Live(235), face = Live(221);
            ASSERT_EQ(lin.size(), 2u);
            ASSERT_EQ(face.size(), 2u);
            for (SolidClass* f : lin) {
                EXPECT_NEAR(f->data.D2, 0.5, 1e-12);
                if (!f->data.Body) {
                    EXPECT_EQ(f->Regen(), 1);
                }
                ExpectRelNear(Volume(f), 24 - loss * 3 * 0.25, 1e-4);
            }
            for (SolidClass* f : face) {
                EXPECT_NEAR(f->data.D1, 0.3, 1e-12);
                if (!f->data.Body) {
                    EXPECT_EQ(f->Regen(), 1);
                }
                faceRounded(f, 0.3);
            }
            WINDOW_SetFileChanged(0);
        });
    }
    ASSERT_EQ(Run(), 0);
}

} // namespace
