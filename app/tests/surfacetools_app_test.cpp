// The surface tools in the running application: palette picks run their families, the
// primitives are made by clicks and typed values, each one undo command, and they survive
// saving and reopening.
#include "app/tests/surftools_app.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/strings/istring.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/kb.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/line.h"
#include "model/entities/entlistextents.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_save.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_measure.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"
#include "tools/surfaces/surfmenus.h"
#include "tools/surfaces/surfprim_uio.h"
#include "tools/surfaces/surfuio_create.h"

#include <cmath>
#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends; spline geometry of bodies taken back is left out as the solid tools'
// tests do.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:Geom_BSplineSurface\nleak:Geom_BSplineCurve\n"
           "leak:Geom2d_BSplineCurve\nleak:Geom_Geometry::Transformed\n"
           "leak:NCollection_Array2\nleak:Standard_MMgrRaw::Allocate\n";
}

namespace {

using Census = SurfCensus;

class SurfaceToolsApp : public SurfToolsApp {
protected:
    // The surface palette's family and its item are the current tool.
    static void ExpectChosen(short family, short item) {
        ASSERT_TRUE(globals);
        EXPECT_EQ(globals->m_menuId, 120);
        EXPECT_EQ(globals->m_menuItem, family);
        EXPECT_EQ(SURF_CurrentOption(surface_popup), family);
        PopUpClass* child = nullptr;
        ASSERT_TRUE(POPUP_GetPopup(surface_popup->GetChildID(family), &child));
        EXPECT_EQ(SURF_CurrentOption(child), item);
    }
    using SurfToolsApp::ClickLocal;
    void ClickLocal(std::vector<std::pair<short, short>> points) {
        Step([this, points] {
            for (auto [x, y] : points)
                PostClickLocal(x, y);
        });
    }
    void NoSnaps() {
        Step([] { FreeSnapping(); });
    }
};

TEST_F(SurfaceToolsApp, APalettePickRunsItsFamilyAndTool) {
    struct Case {
        short family, item;
    };
    for (Case const& c : {Case{3, 6}, Case{4, 1}, Case{0, 3}}) {
        Choose(c.family, c.item);
        Step([c] {
            SCOPED_TRACE(c.family);
            ExpectChosen(c.family, c.item);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfaceToolsApp, TwoClicksMakeACylinderOfSurfacesAfterTheBlockToolGaveWay) {
    // The tools wait for the next step as for a user who pauses.
    Step([this] { script.waitForSteps = true; });
    NoSnaps();
    Choose(0, 2);
    Step([] {
        ASSERT_TRUE(gQBar && gQBar->active);
        EXPECT_EQ(gQBar->fieldCount, 8) << "the block's fields";
    });
    // Picking the cylinder while the block tool waits for points runs the cylinder tool.
    Choose(0, 3);
    Step([] {
        ASSERT_TRUE(gQBar && gQBar->active);
        EXPECT_EQ(gQBar->fieldCount, 7) << "the cylinder's fields";
    });
    ClickLocal(300, 300);
    ClickLocal(300, 200);
    Step([this] {
        const Census c = Count();
        EXPECT_EQ(c.curves, 2);
        EXPECT_EQ(c.surfaces, 3);
        EXPECT_EQ(c.instances, 3);
        EXPECT_EQ(c.groups, 1);
        EntData* group = SURFPRIM_LastMade();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->m_flags.type, ENT_GROUP);
        EXPECT_EQ(QBAR_ModifyEnt(1), group);
        ASSERT_TRUE(undo && undo->TopUndoCmd());
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(3709));
        EXPECT_EQ(undo->UndoCount(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen("cylinder.vq3");
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfaceToolsApp, ARuledSurfaceFromTwoPickedLinesFollowsAMovedLine) {
    NoSnaps();
    // Two lines across the window, the second higher up.
    Step([] {
        Pt3D a, b, c, d;
        curview->WinToMod(short(150), short(300), &a.x, &a.y, &a.z);
        curview->WinToMod(short(350), short(300), &b.x, &b.y, &b.z);
        curview->WinToMod(short(150), short(150), &c.x, &c.y, &c.z);
        curview->WinToMod(short(350), short(150), &d.x, &d.y, &d.z);
        for (auto [p, q] : {std::pair{a, b}, std::pair{c, d}}) {
            auto* line = new LineClass(p, q);
            thelist->Insert(line);
            line->Regen();
            line->DrawAllWindows(kDrawNormal);
        }
        ENTLIST_UpdateWindowExtents(1);
    });
    Choose(1, 0);
    // Both picks in one go: a selection that runs out of events ends as it stands.
    ClickLocal({{250, 300}, {250, 150}});
    Step([this] {
        const Census c = Count();
        ASSERT_EQ(c.surfaces, 1);
        ASurfClass* ruled = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (ASurfClass* s = ASURF_Cast(el->Data())) ruled = s;
        ASSERT_NE(ruled, nullptr);
        EXPECT_EQ(ruled->m_flags.subtype, 11);
        EXPECT_EQ(LINK_CountLinks(ruled, LINK_DIR_PARENT, LINK_RULED_SURF), 2);
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(4709));
        // Moving the upper line away from the other stretches the surface.
        EntData* upper = nullptr;
        LINK_GetPLink(ruled->m_links, LINK_RULED_SURF, 2, &upper);
        ASSERT_NE(upper, nullptr);
        const double before = c.area;
        Matrix4 away;
        away.translate(0, 0, 5);
        upper->Modify(0, away, nullptr);
        LINK_SetRegenDue(0, upper);
        LINKUIO_RegenAll(0);
        EXPECT_GT(Count().area, before * 1.2);
    });
    Escape();
    // The lines were drawn outside the undo history.
    Census lines;
    lines.curves = 2;
    CheckUndoRedoAndReopen("ruled.vq3", lines);
    EXPECT_EQ(Run(), 0);
}

// The sphere tool zooms the view out about the pointer and back in before it asks for points:
// the view is drawn afresh and left as it was. The centre and a point on the sphere make one
// revolved surface of area 4 pi r^2.
TEST_F(SurfaceToolsApp, TheSphereToolRefreshesTheViewAndMakesASphereOfTheClickedRadius) {
    NoSnaps();
    double limits[4] = {0, 0, 0, 0};
    long changes = 0;
    Step([&] {
        limits[0] = curDrawView->viewMin.x;
        limits[1] = curDrawView->viewMin.y;
        limits[2] = curDrawView->viewMax.x;
        limits[3] = curDrawView->viewMax.y;
        changes = curDrawView->ChangeCount();
    });
    Choose(0, 1);
    Step([&] {
        EXPECT_GE(curDrawView->ChangeCount(), changes + 2) << "zoomed out and in";
        const double w = limits[2] - limits[0];
        EXPECT_NEAR(curDrawView->viewMin.x, limits[0], 1e-9 * w);
        EXPECT_NEAR(curDrawView->viewMin.y, limits[1], 1e-9 * w);
        EXPECT_NEAR(curDrawView->viewMax.x, limits[2], 1e-9 * w);
        EXPECT_NEAR(curDrawView->viewMax.y, limits[3], 1e-9 * w);
    });
    ClickLocal({{300, 300}, {400, 300}});
    Step([this] {
        Pt3D o, p;
        curview->WinToMod(short(300), short(300), &o.x, &o.y, &o.z);
        curview->WinToMod(short(400), short(300), &p.x, &p.y, &p.z);
        const double r = (p - o).length();
        const Census c = Count();
        EXPECT_EQ(c.surfaces, 1);
        EXPECT_NEAR(c.area, 4 * M_PI * r * r, 1e-6 * 4 * M_PI * r * r);
        ASSERT_TRUE(undo && undo->TopUndoCmd());
        EXPECT_EQ(undo->UndoCount(), 1);
    });
    Escape();
    Census curves;
    CheckUndoRedoAndReopen("sphere.vq3", curves);
    EXPECT_EQ(Run(), 0);
}

// A side count past 16 bits typed into the pyramid's bar is refused with the message naming
// the limit, and nothing is made.
TEST_F(SurfaceToolsApp, TooManyPyramidSidesAreRefusedWithTheLimitsMessage) {
    Choose(0, 4);
    TypeFields(7, {"40000"});
    Step([this] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_FALSE(boxes[0].text.empty());
        EXPECT_EQ(boxes[0].text, SS_Text(97700));
        EXPECT_EQ(Count(), Census{});
    });
    Escape();
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// The pyramid's fields typed in full while the tool waits for points: six sides on a base 2
// across and 2 high make 12 curves, 7 surfaces and a group of 7 instances in one command.
TEST_F(SurfaceToolsApp, ASixSidedPyramidTypedIntoTheBarIsOneGroupOfSevenSurfaces) {
    Choose(0, 4);
    TypeFields(0, {"0", "0", "0", "0", "0", "2", "2", "6"});
    Step([] {
        const Census c = Count();
        EXPECT_EQ(c.curves, 12);
        EXPECT_EQ(c.surfaces, 7);
        EXPECT_EQ(c.instances, 7);
        EXPECT_EQ(c.groups, 1);
        ASSERT_TRUE(undo && undo->TopUndoCmd());
        EXPECT_EQ(undo->UndoCount(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen("pyramid.vq3");
    EXPECT_EQ(Run(), 0);
}

// Keys given to surface commands in the shortcut list choose their palette items, the family
// and the child's item, as a click on the palette would.
TEST_F(SurfaceToolsApp, KeysGivenToSurfaceCommandsChooseTheirItems) {
    struct Case {
        const char* internal;
        char key;
        short family, item;
    };
    static const Case cases[] = {{"SurfPrim:Surf Sphere", 'j', 0, 1}, {"SurfUtls:Trim", 'k', 3, 6}};
    for (Case const& c : cases) {
        Step([this, &c] {
            ASSERT_NE(kb, nullptr);
            short index = -1;
            for (short i = 0; i < kb->m_count; ++i)
                if (std::string(kb->m_entries[i].internal) == c.internal) index = i;
            ASSERT_GE(index, 0) << c.internal;
            kb->m_entries[index].key = static_cast<unsigned char>(c.key);
            script.PostKeyDown(static_cast<unsigned char>(c.key), 0);
            script.PostKeyUp(static_cast<unsigned char>(c.key), 0);
        });
        Step([&c] {
            SCOPED_TRACE(c.internal);
            ExpectChosen(c.family, c.item);
        });
    }
    Escape();
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
