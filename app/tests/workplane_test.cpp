// The work plane in the running application: a drawing window's own plane, points clicked onto
// the plane's grid, and a named current plane kept through save and open.
#include "app/tests/running_app.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/cpuio.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/smartpop.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/tball.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/filemgr/initable.h"
#include "model/preferences/prefs.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_screenshot.h"
#include "platform/system/sys_textedit.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

// LeakSanitizer calls this hook by its fixed name at start-up and leaves out leaks whose stack
// passes through the named library. Leaks from elsewhere are still reported and still fail the
// run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

namespace fs = std::filesystem;

// The tests queue lambdas with Step and play them with Run, so code inside a step runs later than
// the lines around it. Locals captured by reference have to live until Run returns, and results
// are checked either in a later step or after Run.
class WorkPlaneApp : public RunningApp {
protected:
    // The global screen point of a local pixel of the current drawing window.
    Point Screen(short x, short y) {
        // Point holds v before h, so the braces take y first. If no window is found, the local
        // pixel comes back unshifted.
        Point p{y, x};
        kvoWindowClass* w = nullptr;
        if (WINDOW_IdToClass(CurrentId(), &w) && w) {
            p.h = static_cast<short>(w->left + x);
            p.v = static_cast<short>(w->top + y);
        }
        return p;
    }
};

TEST_F(WorkPlaneApp, ClickedPointsLandOnTheGridOfTheDrawingsPlane) {
    // Filled inside the step and checked after Run. A step that stops early leaves it empty, which
    // the size check then reports.
    std::vector<Pt3D> got;
    Step([&] {
        ASSERT_NE(cp, nullptr) << "a new drawing window has its own plane";
        EXPECT_EQ(cp->Kind(), CP_KIND_WORLD);
        prefs->m_grid->showGrid = true;
        prefs->m_grid->SnapDX = prefs->m_grid->SnapDY = 0.25;
        // The last argument is 0 here and 1 again after the points are read. Keep the two calls
        // paired, since SmartCursor is shared beyond this step.
        SmartCursor->EnableSnaps(0, 0);
        // Both clicks are queued before EVT_GetModelPts is called, so they are waiting when it
        // asks for points. They share a row and lie 63 pixels apart, far enough to be expected on
        // different grid points.
        for (short x : {150, 213}) {
            const Point at = Screen(x, 170);
            script.PostMouseDown(at.h, at.v);
            script.PostMouseUp(at.h, at.v);
        }
        Pt3D pts[2];
        // Goes in as the number of points wanted and is then used as the number received, so a
        // short read gives fewer than two entries in got.
        long n = 2;
        short button = 0;
        EVT_GetModelPts(&n, pts, 1, &button, 0, nullptr);
        got.assign(pts, pts + n);
        SmartCursor->EnableSnaps(0, 1);
        prefs->m_grid->showGrid = false;
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(got.size(), 2u);
    for (Pt3D const& p : got) {
        // With a grid step of 0.25, four times a coordinate on the grid is a whole number: 0.75
        // gives 3 and remainder 0, while 0.8 would give 3.2 and remainder 0.2. Quarters are exact
        // in binary, so the comparison needs no tolerance.
        EXPECT_EQ(std::fmod(p.x * 4, 1.0), 0.0) << p.x;
        EXPECT_EQ(std::fmod(p.y * 4, 1.0), 0.0) << p.y;
        EXPECT_EQ(p.z, 0);
    }
    // Also shows that the two clicks did not snap to one and the same grid point.
    EXPECT_GT(got[1].x, got[0].x);
}

TEST_F(WorkPlaneApp, ANamedCurrentPlaneSurvivesSaveAndOpen) {
    long namedId = 0;
    Step([&] {
        // Nothing has defined "Bench" yet, so the final 1 is what lets the call supply a plane
        // here. The lookup after reopening passes 0 instead, so that it tests for a plane that
        // came from the file.
        CPClass* named = cp_FindAnyWorkPln("Bench", CP_KIND_NAMED, 0, 1);
        ASSERT_NE(named, nullptr);
        // The axes are unit length and mutually perpendicular (0.36 + 0.64 = 1, and 0.6 * -0.8 +
        // 0.8 * 0.6 = 0), a tilt of about 53 degrees about x. With the origin at (2, 3, 4) the
        // plane cannot be mistaken for the world plane after reopening.
        named->cp_defconpln(Pt3D(1, 0, 0), Pt3D(0, 0.6, 0.8), Pt3D(0, -0.8, 0.6), Pt3D(2, 3, 4));
        named->set_viewcp();
        // The number is kept rather than the pointer, because the plane object belongs to a
        // drawing that is closed before the comparison.
        namedId = named->m_flags.entityId;
        CP_SetWorkPlane(named, 1);
        WINDOW_SetFileChanged(1);
        // Answers the save dialog: it fills in the file name and returns 1 to confirm. It has to
        // be in place before the save command below is played.
        SYS_FileDialogResponder().saveFile = [this](short, FileNameSpec* f) {
            *f = FileNameSpec((root + "docs").c_str(), "plane.vq3");
            return short(1);
        };
    });
    // The window is closed after saving, so the plane checked later is the one read back from the
    // file, not the one still in memory.
    CommandKey('s');
    CommandKey('w');
    Step([&] {
        SYS_FileDialogResponder().openFile = [this](FileNameSpec* f, short) {
            *f = FileNameSpec((root + "docs").c_str(), "plane.vq3");
            return short(1);
        };
    });
    CommandKey('o');
    Step([&] {
        ASSERT_NE(cp, nullptr);
        EXPECT_EQ(cp->Kind(), CP_KIND_NAMED);
        EXPECT_EQ(cp->m_flags.entityId, namedId);
        EXPECT_TRUE(cp->CurLoc() == Pt3D(2, 3, 4));
        // The name is spelled in lower case here and "Bench" when the plane was made, so this also
        // checks that the lookup ignores case.
        EXPECT_NE(cp_FindAnyWorkPln("bench", 255, 0, 0), nullptr);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(fs::exists(root + "docs/plane.vq3"));
}

// A global because the bar's callback is a plain function and cannot capture a test's locals. It
// outlives a single test, so the test that reads it clears it first.
std::vector<std::string> gTyped;
// Copies the first two rows into strings, so nothing refers to the bar's buffers afterwards. It
// reads exactly two rows, so use it with bars loaded with at least two fields.
void TypedValues(char values[][255], unsigned char const*, unsigned char, short) {
    gTyped = {values[0], values[1]};
}

TEST_F(WorkPlaneApp, ValuesTypedIntoTheQuickBarReachTheTool) {
    gTyped.clear();
    Step([&] {
        ASSERT_NE(gQBar, nullptr) << "made by the shell with the status window";
        char labels[4][255] = {"A", "B"};
        const double values[2] = {0, 0};
        const unsigned char types[2] = {QB_NUMBER, QB_NUMBER};
        QBAR_Load(2, labels, values, types);
        QBAR_Activate(TypedValues, 0);
        SysTextBox* box = SYS_TextBox(gQBar->edits[0]);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        ASSERT_TRUE(box && status);
        // The edit box's rectangle is relative to the status window's content, so the two offsets
        // add up to a screen point. The 3 extra pixels put the click inside the box instead of on
        // its edge.
        const short h = static_cast<short>(status->content.left + box->dest.left + 3);
        const short v = static_cast<short>(status->content.top + box->dest.top + 3);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
        // The field was loaded with 0. It is emptied so that the typed characters stand alone and
        // do not join that text.
        SYS_SetEditBox(gQBar->edits[0], "", 10500);
        // Tab moves on to the second field and Return finishes the entry. These two keys also need
        // their key codes, 48 and 36; the other characters are sent with 0.
        for (unsigned char c : std::string("1+1\t3\r")) {
            script.PostKeyDown(c, c == '\t' ? 48 : c == '\r' ? 36 : 0);
            script.PostKeyUp(c, c == '\t' ? 48 : c == '\r' ? 36 : 0);
        }
    });
    // An empty step, so that the run does not end with the step that merely queued the click and
    // the keys.
    Step([] {});
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(gTyped.size(), 2u);
    // The typed "1+1" arrives evaluated, as "2", while the plain 3 passes through unchanged.
    EXPECT_EQ(gTyped[0], "2");
    EXPECT_EQ(gTyped[1], "3");
}

TEST_F(WorkPlaneApp, TheModeBoxMenuTurnsBackToTheWorldPlane) {
    Step([&] {
        CPClass* named = cp_FindAnyWorkPln("Bench", CP_KIND_NAMED, 0, 1);
        ASSERT_NE(named, nullptr);
        CP_SetWorkPlane(named, 1);
        // The mode is 2 while a named plane is current and 1 for the world plane, so this confirms
        // the starting state before the menu changes it.
        ASSERT_EQ(gQBar->cplMode, 2);
        // The menu opens at the press, held on screen: world, the dynamic plane if any, a
        // separator and the named planes, a separator, the new-plane and show items.
        int items = 3, separators = 1, named_ = 0;
        if (cp_FindDynWorkPln(0)) ++items;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* p = dynamic_cast<CPClass*>(el->Data()); p && p->Kind() == CP_KIND_NAMED)
                ++named_;
        items += named_;
        // The named planes bring one extra separator however many there are; with none, the
        // comparison adds 0.
        separators += named_ > 0;
        // Allows 18 pixels for an item, 8 for a separator and 4 for the border. One named plane
        // and no dynamic plane make 4 items and 2 separators: 4 + 72 + 16 = 92. These sizes must
        // match the menu as drawn, or the release below lands on another item.
        const short menuHeight = static_cast<short>(4 + 18 * items + 8 * separators);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        ASSERT_TRUE(status);
        const short h = static_cast<short>(status->content.left + 30);
        const short v = static_cast<short>(status->content.top + gQBar->top + gQBar->height / 2);
        short sw = 0, sh = 0;
        SYS_GetScreenPixels(&sw, &sh);
        // The menu opens at the press but is moved to stay between the menu bar and the screen's
        // lower edge. On a screen 768 high, a 92-pixel menu pressed at 750 starts at 676. The
        // inner max keeps the upper limit from falling below the lower one, which std::clamp does
        // not allow.
        const short menuTop = static_cast<short>(std::clamp<int>(
            v, SYS_MenuBarHeight(), std::max<int>(SYS_MenuBarHeight(), sh - menuHeight)));
        // The world plane is the first item: 2 pixels of border, then half of an 18-pixel row.
        // With the menu's top at 676 the pointer goes to 687.
        const short worldItem = static_cast<short>(menuTop + 2 + 9);
        // The menu is held open by the button, so the choice is made by dragging to the item and
        // releasing there, not by a second click.
        script.PostMouseDown(h, v);
        script.PostMove(static_cast<short>(h + 20), worldItem);
        script.PostMouseUp(static_cast<short>(h + 20), worldItem);
    });
    Step([&] {
        ASSERT_NE(cp, nullptr);
        EXPECT_EQ(cp->Kind(), CP_KIND_WORLD);
        EXPECT_EQ(gQBar->cplMode, 1) << "world coordinates";
    });
    EXPECT_EQ(Run(), 0);
}

// The pixels of a screenshot that differ from another's inside a window's frame.
long Changed(std::vector<uint32_t> const& a, std::vector<uint32_t> const& b, int width,
             kvoWindowClass const* w) {
    long n = 0;
    // Pixels are stored row by row, and the frame's right and bottom edges are excluded. There is
    // no bounds check: both pictures must have this width and cover the whole frame, so compare
    // their sizes before calling.
    for (int y = w->top; y < w->bottom; ++y)
        for (int x = w->left; x < w->right; ++x)
            n += a[size_t(y) * size_t(width) + size_t(x)] !=
                 b[size_t(y) * size_t(width) + size_t(x)];
    return n;
}

TEST_F(WorkPlaneApp, TheScreenShowsTheLoadedBar) {
    std::vector<uint32_t> before, bar;
    int width = 0, height = 0;
    // A failed ASSERT inside this lambda leaves the lambda only, not the test. The step goes on
    // with whatever was read, which is why the sizes are compared again before the pixels.
    auto shoot = [&](std::vector<uint32_t>* out) {
        const std::string path = root + "shot.png";
        ASSERT_TRUE(SYS_WriteScreenshot(path.c_str()));
        ASSERT_TRUE(SYS_ReadPNG(path.c_str(), out, &width, &height));
    };
    Step([&] { shoot(&before); });
    Step([&] {
        char labels[4][255] = {"X", "Y"};
        const double values[2] = {1, 2};
        const unsigned char types[2] = {QB_NUMBER, QB_NUMBER};
        QBAR_Load(2, labels, values, types);
        QBAR_Activate(TypedValues, 0);
    });
    // Taken in a separate step after the bar is loaded, so the application gets a turn to draw the
    // fields first.
    Step([&] { shoot(&bar); });
    Step([&] {
        kvoWindowClass* status = nullptr;
        ASSERT_TRUE(WINDOW_IdToClass(StatusWindowId, &status));
        ASSERT_EQ(before.size(), bar.size());
        EXPECT_GT(Changed(before, bar, width, status), 20) << "the bar shows its fields";
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(WorkPlaneApp, TheModeIconFollowsTheCoordinateMode) {
    std::vector<uint32_t> world, plane;
    int width = 0, height = 0;
    // The icon band's mode box, in screen pixels.
    auto box = [&](std::vector<uint32_t> const& px) {
        // Stays empty when the status window or the bar is missing; the test checks for that
        // before comparing. The loops leave out the band's first and last rows and start 22 pixels
        // in, ending where the bar's own area begins.
        std::vector<uint32_t> out;
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        if (!status || !gQBar) return out;
        for (int y = gQBar->top + 1; y < gQBar->top + gQBar->height - 1; ++y)
            for (int x = 22; x < gQBar->left; ++x)
                out.push_back(px[size_t(status->content.top + y) * size_t(width) +
                                 size_t(status->content.left + x)]);
        return out;
    };
    // The picture has to be read before box is called, because box finds its pixels through the
    // width that SYS_ReadPNG sets.
    auto shoot = [&](std::vector<uint32_t>* out) {
        const std::string path = root + "shot.png";
        ASSERT_TRUE(SYS_WriteScreenshot(path.c_str()));
        std::vector<uint32_t> px;
        ASSERT_TRUE(SYS_ReadPNG(path.c_str(), &px, &width, &height));
        *out = box(px);
    };
    Step([&] {
        CPClass* named = cp_FindAnyWorkPln("Bench", CP_KIND_NAMED, 0, 1);
        ASSERT_NE(named, nullptr);
        CP_SetWorkPlane(named, 1);
    });
    Step([&] { shoot(&plane); });
    Step([&] { CP_SetWorkPlane(cp_FindGlobalWorkPln(1), 1); });
    Step([&] { shoot(&world); });
    Step([&] {
        ASSERT_EQ(gQBar->cplMode, 1);
        ASSERT_FALSE(world.empty());
        ASSERT_EQ(world.size(), plane.size());
        // If the first pixel's colour filled the whole box, the count would equal the size. A
        // smaller count means at least two colours, so two blank boxes cannot pass.
        for (auto const* shot : {&plane, &world})
            EXPECT_LT(std::count(shot->begin(), shot->end(), shot->front()), long(shot->size()))
                << "an icon is drawn";
        long changed = 0;
        for (size_t i = 0; i < world.size(); ++i)
            changed += world[i] != plane[i];
        EXPECT_GT(changed, 10) << "the world icon replaces the work-plane icon";
    });
    EXPECT_EQ(Run(), 0);
}

// The Planes menu's offset item asks for a distance in the drawing's unit: -2 typed in a
// millimetre drawing moves the plane 2 mm against its normal.
TEST_F(WorkPlaneApp, TheOffsetItemMovesThePlaneByTheTypedDistance) {
    Pt3D before, normal;
    Step([&] {
        ASSERT_NE(cp, nullptr);
        prefs->m_units->m_unitType = 4; // millimetres
        // Has to come before the origin and normal are saved, since they are the reference for the
        // plane being moved.
        CPUIO_Modify(2);                // the front plane: normal (0, -1, 0)
        before = cp->Data().origin;
        normal = cp->Data().normal;
        // The keys are queued before the menu action, so they are already waiting when the item
        // asks for its distance.
        for (unsigned char c : std::string("-2")) {
            script.PostKeyDown(c, 0);
            script.PostKeyUp(c, 0);
        }
        script.PostKeyDown(13, 36);
        ASSERT_NE(menuBar, nullptr);
        menuBar->ActionAt(133, 9);
    });
    Step([&] {
        const Pt3D moved = cp->Data().origin - before;
        // The model's coordinates are in inches, so 2 mm is about 0.0787. Against the normal (0,
        // -1, 0) the plane is expected to move by +0.0787 along y and not at all along x and z.
        const double mm = 2 / 25.4;
        EXPECT_NEAR(moved.x, -mm * normal.x, 1e-9);
        EXPECT_NEAR(moved.y, -mm * normal.y, 1e-9);
        EXPECT_NEAR(moved.z, -mm * normal.z, 1e-9);
        EXPECT_NEAR(normal.y, -1, 1e-12);
        // The preferences are shared, so the unit is put back from millimetres for whatever runs
        // next.
        prefs->m_units->m_unitType = 1;
    });
    EXPECT_EQ(Run(), 0);
}

// The trackball palette: a drag across its ball turns the drawing's dynamic view.
TEST_F(WorkPlaneApp, ADragOnTheTrackBallTurnsTheDynamicView) {
    Matrix4 start;
    std::string startName;
    Step([&] {
        ASSERT_NE(TrackBall, nullptr) << "made at start-up";
        ASSERT_NE(curDrawView, nullptr);
        // Matrix and name are copied, not the view pointer, because the drag is expected to make a
        // different view, the dynamic one, current.
        start = curDrawView->viewMatrix;
        startName = curDrawView->name;
        WindowRef w = SYS_WindowOfId(TrackBall->window);
        ASSERT_NE(w, nullptr);
        const short h = w->content.left, v = w->content.top;
        // The ball's centre is at (50, 52) in the window, so this drag runs level through it, from
        // 20 pixels left to 18 right. On a radius of 50 that is about 23.6 + 21.1 degrees, a turn
        // far above the threshold checked below.
        script.PostMouseDown(static_cast<short>(h + 30), static_cast<short>(v + 52));
        for (short x : {36, 44, 52, 60, 68})
            script.PostMove(static_cast<short>(h + x), static_cast<short>(v + 52));
        script.PostMouseUp(static_cast<short>(h + 68), static_cast<short>(v + 52));
    });
    Step([&] {
        ASSERT_NE(curDrawView, nullptr);
        EXPECT_EQ(std::string(curDrawView->name), SS_Text(586)) << "the dynamic view is current";
        double moved = 0;
        // Compares just the 3 x 3 rotation part, so a view that was merely shifted would not count
        // as turned.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                moved = std::max(moved, std::fabs(curDrawView->viewMatrix(r, c) - start(r, c)));
        EXPECT_GT(moved, 0.1) << "the view turned (from " << startName << ")";
    });
    EXPECT_EQ(Run(), 0);
}

// A short drag turns the view by the angle between the two points of the ball under the
// pointer (radius 50 pixels), whatever else the event loop hands the drag between the moves.
TEST_F(WorkPlaneApp, AShortDragOnTheTrackBallTurnsTheViewByTheBallsAngle) {
    struct Case {
        const char* name;
        short dx, dy;
    } const cases[] = {{"down", 0, 9}, {"right", 9, 0}, {"up and left", -6, -6}};
    // Run is called inside the loop because the steps hold references to before and after, which
    // last for one case only.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D before, after;
        Step([&] {
            ASSERT_NE(TrackBall, nullptr);
            ASSERT_NE(curDrawView, nullptr);
            before = curDrawView->viewNorm;
            WindowRef w = SYS_WindowOfId(TrackBall->window);
            ASSERT_NE(w, nullptr);
            const short h = static_cast<short>(w->content.left + 50);
            const short v = static_cast<short>(w->content.top + 52);
            script.PostMouseDown(h, v);
            // The offsets are multiples of 3, so the integer division is exact: 9 gives 3, 6, 9
            // and -6 gives -2, -4, -6. The last move already reaches the release point.
            for (int k = 1; k <= 3; ++k)
                script.PostMove(static_cast<short>(h + c.dx * k / 3),
                                static_cast<short>(v + c.dy * k / 3));
            script.PostMouseUp(static_cast<short>(h + c.dx), static_cast<short>(v + c.dy));
        });
        Step([&] {
            ASSERT_NE(curDrawView, nullptr);
            after = curDrawView->viewNorm;
        });
        EXPECT_EQ(Run(), 0);
        // A drag that starts at the ball's centre turns the view about an axis lying in the
        // screen, so the angle between the old and new view normals is the whole turn.
        const double cosine = before.x * after.x + before.y * after.y + before.z * after.z;
        // Rounding can push the product of two unit vectors slightly past 1, where acos returns
        // NaN; the clamp prevents that.
        const double turned = std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / M_PI;
        // A point at distance r from the centre, as a fraction of the radius, lies asin(r) round
        // the ball. Nine pixels give 0.18, about 10.4 degrees; (-6, -6) is 8.49 pixels away and
        // gives about 9.8.
        const double r = std::hypot(c.dx, c.dy) / 50.0;
        EXPECT_NEAR(turned, std::asin(r) * 180 / M_PI, 1.0);
    }
}

// The trackball's strip names the view the drawing window shows, and its ball turns with it:
// after a standard view of the View menu, back to Top by its key, and after the drawing saved
// in the Front view is opened again.
TEST_F(WorkPlaneApp, TheTrackBallNamesTheViewTheDrawingShows) {
    std::vector<std::pair<std::string, std::string>> seen; // (shown, view)
    std::vector<std::string> names;                        // Top, Front, Isometric
    // Queues a step that records both names at that moment in the script. They are copied as
    // strings, since closing and reopening the drawing replaces the view they came from.
    auto look = [&] {
        Step([&] {
            if (names.empty()) names = {SS_Text(565), SS_Text(566), SS_Text(567)};
            ASSERT_NE(TrackBall, nullptr);
            ASSERT_NE(curDrawView, nullptr);
            seen.emplace_back(TrackBall->ShownName(), curDrawView->name);
        });
    };
    look();
    Step([this] { PickFromMenu(script, 132, 9); }); // Isometric
    look();
    CommandKey('1'); // Top
    look();
    // Both dialog answers are set before the save, close and open commands are queued, and they
    // name the same file. The drawing is marked as changed so that the chosen view gets saved.
    Step([this] {
        PickFromMenu(script, 132, 5); // Front
        WINDOW_SetFileChanged(1);
        SYS_FileDialogResponder().saveFile = [this](short, FileNameSpec* f) {
            *f = FileNameSpec((root + "docs").c_str(), "front.vq3");
            return short(1);
        };
        SYS_FileDialogResponder().openFile = [this](FileNameSpec* f, short) {
            *f = FileNameSpec((root + "docs").c_str(), "front.vq3");
            return short(1);
        };
    });
    CommandKey('s');
    CommandKey('w');
    // The window was closed just before, so the Front view seen by the last look has to come from
    // the file.
    CommandKey('o');
    look();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(seen.size(), 4u);
    ASSERT_EQ(names.size(), 3u);
    // One entry for each look above, in the same order; view is an index into names. The size
    // checks before the loop keep both lookups in range.
    struct Case {
        const char* step;
        size_t view;
    } const cases[] = {{"at start", 0}, {"View > Isometric", 2}, {"Ctrl+1", 0}, {"reopened", 1}};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(cases[i].step);
        EXPECT_EQ(seen[i].second, names[cases[i].view]);
        EXPECT_EQ(seen[i].first, seen[i].second) << "the trackball's strip";
    }
}

// The rotation step is kept in the dialog settings; a stored value outside +-360 reads as 5.
TEST_F(WorkPlaneApp, TheTrackBallsAngleSurvivesARestart) {
    Step([] {
        ASSERT_NE(TrackBall, nullptr);
        TrackBall->angle = 12.5;
    });
    EXPECT_EQ(Run(), 0);
    // Stays 0 if the palette is missing, so that case fails the comparison instead of passing
    // unnoticed. The value 12.5 is exact in binary and loses nothing even if stored in single
    // precision.
    double read = 0;
    Step([&] { read = TrackBall ? TrackBall->angle : 0; });
    EXPECT_EQ(Run(), 0);
    EXPECT_DOUBLE_EQ(read, 12.5);
    {
        // The inner braces end the IniFile's life before the next start reads the settings. The
        // value is written between two runs, after the earlier run has finished with them.
        IniFile ini(FILE_BuildIniFile(2, 1), true);
        ini.PutSFLOAT("View Rotation Options", "TBRotationAngle", 400);
    }
    Step([&] { read = TrackBall ? TrackBall->angle : 0; });
    EXPECT_EQ(Run(), 0);
    EXPECT_DOUBLE_EQ(read, 5);
}

// The trackball palette shows its ball picture; the mode icon switches it to the arrow buttons.
TEST_F(WorkPlaneApp, TheTrackBallShowsItsBallAndItsButtons) {
    std::vector<uint32_t> ball, buttons;
    int width = 0, height = 0;
    auto shoot = [&](std::vector<uint32_t>* out) {
        const std::string path = root + "shot.png";
        ASSERT_TRUE(SYS_WriteScreenshot(path.c_str()));
        std::vector<uint32_t> px;
        ASSERT_TRUE(SYS_ReadPNG(path.c_str(), &px, &width, &height));
        WindowRef w = SYS_WindowOfId(TrackBall->window);
        ASSERT_NE(w, nullptr);
        out->clear();
        // Copies the top left 100 x 105 pixels of the palette's content row by row, so the pixel
        // at (x, y) is at y * 100 + x; the ball's centre (50, 52) is entry 5250.
        for (int y = w->content.top; y < w->content.top + 105; ++y)
            for (int x = w->content.left; x < w->content.left + 100; ++x)
                out->push_back(px[size_t(y) * size_t(width) + size_t(x)]);
    };
    Step([&] { shoot(&ball); });
    Step([&] {
        WindowRef w = SYS_WindowOfId(TrackBall->window);
        ASSERT_NE(w, nullptr);
        // The mode icon sits near the top right corner, outside the ball, so this press switches
        // the display and does not start a drag.
        script.PostMouseDown(static_cast<short>(w->content.left + 90),
                             static_cast<short>(w->content.top + 8));
        script.PostMouseUp(static_cast<short>(w->content.left + 90),
                           static_cast<short>(w->content.top + 8));
    });
    Step([&] {
        EXPECT_EQ(TrackBall->displayMode, 2) << "the mode icon";
        shoot(&buttons);
    });
    Step([&] {
        ASSERT_EQ(ball.size(), buttons.size());
        ASSERT_FALSE(ball.empty());
        // The ball's centre is shaded blue; the button picture's centre is the plain face.
        const uint32_t centre = ball[52 * 100 + 50];
        EXPECT_LT(std::count(ball.begin(), ball.end(), centre), long(ball.size()))
            << "a picture, not a filled window";
        long changed = 0;
        for (size_t i = 0; i < ball.size(); ++i)
            changed += ball[i] != buttons[i];
        // The crop holds 10500 pixels, so about a fifth of them must change; a redrawn icon alone
        // would not be enough.
        EXPECT_GT(changed, 2000) << "the buttons replace the ball";
    });
    EXPECT_EQ(Run(), 0);
}

// Holds the number of the last menu offered. The observer is a plain function, so it reports
// through a global, which the test clears first.
unsigned gShownMenu = 0;
bool RecordMenu(kvoPopupMenu& menu, unsigned* menuId, int* item) {
    // The menu's number is the command divided by 256, whatever the remainder: 8960 and 8963 both
    // give 35. Id and item are then set to 0, so the menu is recorded without a command being
    // picked.
    gShownMenu = menu.Menu()->Cmd() / 256;
    *menuId = 0;
    *item = 0;
    return true;
}

// A right click (Control and the button) on empty space in the drawing window while a tool
// waits in the running application: the selection goes and the window menu is offered.
TEST_F(WorkPlaneApp, ARightClickOnEmptySpaceOffersTheWindowMenu) {
    gShownMenu = 0;
    // The observer is global and has to be removed again after Run. The checks made between there
    // and the removal use EXPECT, so a failure does not skip it.
    SMARTPOP_menuObserver = RecordMenu;
    long selectedBefore = -1;
    Step([&] {
        auto* line = new LineClass;
        // The line is only 0.001 long and lies at the origin, so it can be selected while the
        // clicked point stays on empty space.
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(0.001, 0, 0)};
        line->AssignPts(const_cast<Pt3D*>(pts), 2);
        ASSERT_TRUE(thelist->Insert(line));
        line->m_flags.selected = 1;
        // Checked after the run to be 1; otherwise the later count of 0 would prove nothing. The
        // initial -1 shows that this line was not reached.
        selectedBefore = ENTSEL_GetFlagCount(1);
        const Point at = Screen(300, 60);
        script.PostMouseDown(at.h, at.v, kModControl);
        script.PostMouseUp(at.h, at.v, kModControl);
        // A tool waits for its next press; the menu takes this one.
        short x = 0, y = 0, b = 0, w = -1;
        char key = 126;
        // The click is already queued when the tool starts to wait. A button of 0 on return means
        // the press went to the menu and was not passed on to the tool as a point.
        EVT_GetMouse(&x, &y, &key, &b, 0, &w);
        EXPECT_EQ(b, 0) << "the press is consumed";
    });
    Step([&] {
        EXPECT_EQ(gShownMenu, 35u);
        EXPECT_EQ(ENTSEL_GetFlagCount(1), 0) << "the selection is cleared";
    });
    EXPECT_EQ(Run(), 0);
    SMARTPOP_menuObserver = nullptr;
    EXPECT_EQ(selectedBefore, 1);
}

} // namespace
