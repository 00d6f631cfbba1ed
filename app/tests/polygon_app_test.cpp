// The polygon tools in the running application: chosen from the tools palette, driven by clicks
// and typed quick-bar values at the platform's event seam, undone with the keys, filled on
// screen, replaced by separate lines, copied with Alt, chained from curves and kept through
// binary and text files.
#include "app/tests/running_app.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/toolstore/tooloptions.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/poly.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// LeakSanitizer looks this hook up by its exact name at run time, so it needs C linkage. Leaks
// whose call stack passes through libfontconfig.so are ignored, while leaks elsewhere are still
// reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// These names are declared by hand instead of through a header, so they must be kept in step with
// their definitions. A changed type of a variable may still link and then be read wrongly.
extern PopUpClass* poly_popup;
extern PolyClass* previousPoly;
extern short gPolyType;
void QBPolySides(char values[][255], unsigned char const*, unsigned char, short live);
void QBPolyStar(char values[][255], unsigned char const*, unsigned char, short live);
void QBPoly2Pt(char values[][255], unsigned char const*, unsigned char, short live);

namespace {

// The number serves twice: Choose turns it into a row of the tools palette, and the first test
// expects it back in globals->m_menuItem.
constexpr short kPolygonTool = 5;

class PolygonApp : public RunningApp {
protected:
    // The result follows the order of thelist, and the tests lean on that by taking back() as the
    // newest entity and polys[i] as the i-th one made. Entities flagged deleted may still be in
    // the list, so they are filtered out here. The pointers are borrowed and must not be kept
    // across a reopened drawing.
    static std::vector<EntData*> Live(int type) {
        std::vector<EntData*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type == type)
                out.push_back(d);
        return out;
    }
    // The tests compare model points with the pixels they clicked, so a grid or alignment snap
    // would shift the points and break the comparisons. Choose calls this in the same step that
    // picks the tool, before any drawing click.
    static void FreeSnapping() {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        // Only end points snap: the clicks land where they are made.
        SmartCursor->SetMaskOnOnly(-SNAP_ENDPOINT, 0);
        SmartCursor->SetFilterOption(SNAP_ALIGNMENT, 0, 0);
        SmartCursor->UpdateInternalMasks();
    }
    // The result is packed row by row with no padding, so the pixel at (x, y) of the view is
    // element y * w + x. If there is no window, view or pixel access, the result is empty and *w
    // is left untouched, so callers check the size before indexing.
    static std::vector<uint32_t> DrawingPixels(int* w) {
        std::vector<uint32_t> out;
        SysWindow* port = SYS_WindowOfId(globals->m_curWindow);
        SysPortPixels px;
        if (!port || !curDrawView || !WM_BeginPixels(port, &px)) return out;
        *w = curDrawView->SMaxX - curDrawView->SMinX;
        const int h = curDrawView->SMaxY - curDrawView->SMinY;
        // The port's rows are stride pixels apart and start at its origin, so both enter the
        // source index. The mask drops the top byte, which leaves 0xRRGGBB values that compare
        // directly.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < *w; ++x)
                out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] &
                              0xFFFFFF);
        WM_EndPixels(port);
        return out;
    }
    // This calls a quick-bar handler directly with the texts a user would have typed, which
    // bypasses the key events. Seventeen significant digits let a double survive the trip through
    // text unchanged. The buffer has ten rows, so a call may pass at most ten values, and rows not
    // given stay empty strings.
    static void Type(QBAR_Callback handler, std::vector<double> values) {
        char texts[10][255] = {};
        for (size_t i = 0; i < values.size(); ++i)
            std::snprintf(texts[i], 255, "%.17g", values[i]);
        QBAR_Hilite(static_cast<EntData*>(nullptr));
        handler(texts, nullptr, 0, 0);
    }
    // Chooses a polygon tool and the tools palette's polygon item.
    void Choose(short option) {
        // The step runs after Choose has returned, so option is captured by value. The option is
        // set on the popup before the click, so the click picks the tool up with it. The click
        // lands at x = 19 and y = 76 + 5 * 24 + 12 = 208, the middle of the 24-pixel row of the
        // polygon tool.
        Step([this, option] {
            FreeSnapping();
            ASSERT_NE(poly_popup, nullptr);
            POPUP_SetCurOption(poly_popup->GetMenuID(), option);
            script.PostMouseDown(2 + 17, short(76 + kPolygonTool * 24 + 12));
            script.PostMouseUp(2 + 17, short(76 + kPolygonTool * 24 + 12));
        });
    }
};

TEST_F(PolygonApp, TwoClicksMakeARectangleThatShowsAndCtrlZTakesBack) {
    // These locals are captured by reference and carry the first screenshot from one step to a
    // later one. That works because the steps run in order inside Run(), before the test body
    // ends.
    std::vector<uint32_t> clean;
    int w = 0;
    Step([&] {
        // With 0 the tool leaves one polygon entity. The test of separate lines sets 1 and gets
        // four lines from the same two clicks.
        gPolySmartType = 0;
        LastPolygonSelect = 1;
    });
    Choose(0);
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, kPolygonTool);
        // The reference picture is taken after the tool is chosen but before the first click, so
        // that later differences come from drawing the rectangle and not from picking the tool.
        clean = DrawingPixels(&w);
        ClickLocal(100, 100);
        ClickLocal(300, 300); // on the 45-degree guide through the first: alignments keep it
    });
    Step([&] {
        std::vector<EntData*> made = Live(ENT_POLY);
        ASSERT_EQ(made.size(), 1u);
        auto* p = static_cast<PolyClass*>(made[0]);
        EXPECT_EQ(p->m_flags.subtype, POLY_RECT_2PT);
        const Pt3D a = Model(100, 100), b = Model(300, 300);
        // Length and width are compared with signed differences, not absolute ones, so the
        // direction from the first corner to the second counts as well as the distance.
        EXPECT_NEAR(p->m_length, b.x - a.x, 1e-9);
        EXPECT_NEAR(p->m_width, b.y - a.y, 1e-9);
        EXPECT_EQ(p->m_fillPattern, 0) << "drawn rectangles are not filled";
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(644));
        EXPECT_TRUE(Live(ENT_LINE).empty());
        // The outline is on the screen: the pixels on its four sides changed, none far off.
        const std::vector<uint32_t> shot = DrawingPixels(&w);
        // Both pictures are read with one index below, so unequal sizes must stop the step here.
        ASSERT_EQ(shot.size(), clean.size());
        // Each changed pixel is sorted by whether it lies within 4 pixels of a side. With w = 640,
        // element 64100 is x = 100, y = 100, the first corner, and counts as on. Four sides of 200
        // pixels make about 800, so 400 leaves room for pixels that already had the line's colour,
        // while a single changed pixel elsewhere fails the test.
        long on = 0, off = 0;
        for (size_t i = 0; i < shot.size(); ++i) {
            if (shot[i] == clean[i]) continue;
            const int x = int(i % size_t(w)), y = int(i / size_t(w));
            const bool side =
                ((std::abs(x - 100) <= 4 || std::abs(x - 300) <= 4) && y >= 96 && y <= 304) ||
                ((std::abs(y - 100) <= 4 || std::abs(y - 300) <= 4) && x >= 96 && x <= 304);
            (side ? on : off) += 1;
        }
        EXPECT_GT(on, 400) << "the outline is drawn";
        EXPECT_EQ(off, 0) << "no preview remains";
        // The keys are only posted here and handled once this step has returned, so the result is
        // checked in the next step.
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        EXPECT_TRUE(Live(ENT_POLY).empty()) << "Ctrl+Z removed it";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Sizes typed and Return after the rectangle's first click make it from the point that click
// gave, whether or not the pointer moved on, and the next click starts another; the rectangle
// made before is left as it was.
TEST_F(PolygonApp, SizesTypedAfterTheFirstClickMakeTheRectangleFromIt) {
    Step([&] {
        gPolySmartType = 0;
        LastPolygonSelect = 1;
        script.waitForSteps = true;
    });
    Choose(0);
    struct Case {
        const char* what;
        short x, y;
        bool moved;
    };
    // In the second case the pointer goes on to (360, 230) after clicking at (300, 200). A
    // rectangle started from the pointer instead of the clicked point would then miss its expected
    // corner.
    static const Case cases[] = {{"the pointer left where it clicked", 100, 100, false},
                                 {"the pointer moved on", 300, 200, true}};
    // Static storage lets the later steps use the array without capturing it. The middle step of
    // each case fills one element and the checks read it afterwards.
    static Pt3D clicked[2];
    for (size_t i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        // c and i are captured by value in these steps because they run after the loop has
        // finished.
        Step([this, c] {
            ClickLocal(c.x, c.y);
            if (c.moved) MoveLocal(short(c.x + 60), short(c.y + 30));
        });
        Step([this, i] {
            // The bar shows the point the click gave.
            clicked[i] = Pt3D(gQBar->values[0], gQBar->values[1], gQBar->values[2]);
            // The four keys fill two fields: 2 goes into the length, Tab moves on, 1 goes into the
            // width and Return accepts. Tab and Return need their own key codes, while the digits
            // are sent with code 0.
            for (const char* k : {"2", "\t", "1", "\r"}) {
                const unsigned char ch = static_cast<unsigned char>(k[0]);
                const unsigned char vkey = ch == '\t' ? 0x30 : ch == '\r' ? 0x24 : 0;
                script.PostKeyDown(ch, vkey);
                script.PostKeyUp(ch, vkey);
            }
        });
        Step([c, i] {
            SCOPED_TRACE(c.what);
            // The tolerance is wide here because the bar's point only has to be near the pixel
            // clicked. The rectangle's own corner is then held to the bar's value within 1e-9.
            EXPECT_NEAR((clicked[i] - Model(c.x, c.y)).length(), 0, 1.0) << "near the click";
            std::vector<EntData*> made = Live(ENT_POLY);
            ASSERT_EQ(made.size(), i + 1) << "one rectangle each";
            auto* p = static_cast<PolyClass*>(made.back());
            EXPECT_NEAR(p->m_length, 2, 1e-9);
            EXPECT_NEAR(p->m_width, 1, 1e-9);
            EXPECT_NEAR((p->m_pts[0] - clicked[i]).length(), 0, 1e-9) << "from the click";
        });
    }
    Step([] {
        std::vector<EntData*> made = Live(ENT_POLY);
        ASSERT_EQ(made.size(), 2u);
        // This is checked again after the second rectangle exists, because typed sizes that were
        // applied to the earlier polygon would have changed it.
        EXPECT_NEAR((made[0]->m_pts[0] - clicked[0]).length(), 0, 1e-9) << "left as it was";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PolygonApp, TypedSidesMakeARegularPolygonAndAFilledRectangleShowsItsColour) {
    Step([&] { gPolySmartType = 0; });
    Choose(1);
    Step([&] {
        EXPECT_EQ(gPolyType, POLY_INSCRIBED);
        // The first three values are the centre, then come the size across and the number of
        // sides. A size of 4 puts every corner at distance 2 from the centre. Seven sides give
        // eight display points because the closed outline repeats its first point.
        Type(QBPolySides, {0, 0, 0, 4, 7});
        std::vector<EntData*> made = Live(ENT_POLY);
        ASSERT_EQ(made.size(), 1u);
        auto* p = static_cast<PolyClass*>(made[0]);
        EXPECT_EQ(p->m_flags.subtype, POLY_INSCRIBED);
        EXPECT_EQ(p->m_shapeParam, 7);
        ASSERT_EQ(p->m_numDPts, 8);
        for (long i = 0; i < 7; ++i)
            EXPECT_NEAR(Pt3D(p->m_dpts[i]).length(), 2.0, 1e-5);
        // Out of range: a beep and nothing made.
        Type(QBPolySides, {0, 0, 0, 4, 101});
        // The three refused inputs are 101 sides, a size of zero and a star whose last value is
        // 51. The polygon count is taken once after all of them, so any one that was accepted
        // would raise it above 1.
        Type(QBPolySides, {0, 0, 0, 0, 5});
        Type(QBPolyStar, {0, 0, 0, 4, 2, 51});
        EXPECT_EQ(Live(ENT_POLY).size(), 1u);

        // A rectangle typed into the quick bar takes the pen palette's fill.
        POLY_SetFillPattern(1);
        globals->FillColor(RGB8(0, 170, 0));
        // The heptagon made above must not be taken for the polygon these typed values belong to,
        // so the remembered one is dropped first.
        previousPoly = nullptr;
        const Pt3D a = Model(500, 300);
        const Pt3D b = Model(600, 200);
        // The handler takes a corner and two extents instead of two corners, hence the
        // differences. The call after it has a length of 0 and must add nothing, which leaves the
        // heptagon and this rectangle.
        Type(QBPoly2Pt, {a.x, a.y, 0, b.x - a.x, b.y - a.y});
        Type(QBPoly2Pt, {a.x, a.y, 0, 0, 1});
        std::vector<EntData*> now = Live(ENT_POLY);
        ASSERT_EQ(now.size(), 2u) << "a zero extent makes nothing";
        auto* filled = static_cast<PolyClass*>(now[1]);
        EXPECT_EQ(filled->m_fillPattern, 1);
        int w = 0;
        const std::vector<uint32_t> shot = DrawingPixels(&w);
        ASSERT_FALSE(shot.empty());
        // Pixel (550, 250) is the middle of the rectangle between (500, 300) and (600, 200), well
        // away from its outline, so it shows the fill alone. The fill colour's green of 170 is
        // 0xAA.
        EXPECT_EQ(shot[size_t(250) * size_t(w) + 550], 0x00AA00u) << "filled with its colour";
        // The fill pattern is a setting that applies to polygons made later, so it is put back to
        // none.
        POLY_SetFillPattern(0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The first rectangle must end as four selected lines. The second stays a polygon, so that there
// is one to copy with Alt.
TEST_F(PolygonApp, SeparateLinesReplaceTheRectangleAndAltPlacesCopies) {
    Step([&] {
        gPolySmartType = 1;
        LastPolygonSelect = 1;
    });
    Choose(0);
    Step([&] {
        ClickLocal(100, 100);
        ClickLocal(200, 150);
    });
    Step([&] {
        EXPECT_TRUE(Live(ENT_POLY).empty()) << "no polygon shown";
        std::vector<EntData*> lines = Live(ENT_LINE);
        ASSERT_EQ(lines.size(), 4u);
        for (EntData* l : lines)
            EXPECT_EQ(l->m_flags.selected, 1);
        // The setting changes before the posted clicks are handled, so the second rectangle is
        // made as a polygon.
        gPolySmartType = 0;
        ClickLocal(100, 300);
        ClickLocal(200, 350);
    });
    Step([&] {
        ASSERT_EQ(Live(ENT_POLY).size(), 1u);
        // Each of these is a single click with Alt held, and each must place a whole copy instead
        // of starting a new rectangle.
        ClickLocal(400, 100, kModOption);
        ClickLocal(400, 200, kModOption);
        ClickLocal(400, 300, kModOption);
    });
    Step([&] {
        std::vector<EntData*> polys = Live(ENT_POLY);
        ASSERT_EQ(polys.size(), 4u) << "three copies";
        for (size_t i = 1; i < polys.size(); ++i) {
            // Element 0 is the original, so the copies start at 1. Copy i has its first point at
            // (400, 100 * i), which matches the three clicks at heights 100, 200 and 300.
            const Pt3D want = Model(400, short(100 * i));
            EXPECT_NEAR((polys[i]->m_pts[0] - want).length(), 0, 1e-6) << i;
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PolygonApp, SelectedLinesMakeAPolygonThatFollowsThem) {
    std::vector<LineClass*> sides;
    Step([&] {
        const Pt3D c[4] = {Model(100, 100), Model(300, 100), Model(300, 200), Model(100, 200)};
        // The sides are made in the order 0, 2, 1, 3, so neighbours in the list do not join end to
        // end and the tool has to find the chain itself. The modulo closes the ring: side 3 runs
        // from c[3] back to c[0]. After this, sides[1] is the line from c[2] to c[3].
        for (int i : {0, 2, 1, 3})
            sides.push_back(Line(c[i], c[(i + 1) % 4]));
    });
    Choose(5);
    Step([&] {
        // A window round the four lines picks them all.
        short x0 = 60, y0 = 60, x1 = 340, y1 = 240;
        // The scripted pointer calls take global coordinates, and the conversion rewrites its
        // arguments in place. Both corners are therefore converted before the first event is
        // posted.
        SYS_LocalToGlobal(CurrentId(), &x0, &y0);
        SYS_LocalToGlobal(CurrentId(), &x1, &y1);
        script.PostMove(x0, y0);
        script.PostMouseDown(x0, y0);
        script.PostMove(short((x0 + x1) / 2), short((y0 + y1) / 2));
        script.PostMove(x1, y1);
        script.PostMouseUp(x1, y1);
    });
    Step([&] {
        std::vector<EntData*> polys = Live(ENT_POLY);
        ASSERT_EQ(polys.size(), 1u);
        auto* p = static_cast<PolyClass*>(polys[0]);
        EXPECT_EQ(p->m_flags.subtype, POLY_FROM_CURVES);
        // Four corners give five points because the outline returns to its start.
        EXPECT_EQ(p->m_numDPts, 5);
        // A side moves: the polygon regenerates through its links.
        Matrix4 move;
        move.translate(0, 1, 0);
        sides[1]->Modify(2, move, nullptr);
        // The line's m_pts are read after the move, so the search below looks for the new height.
        // One display point at that height is enough, and the polygon could only have got it by
        // reading the moved line again.
        p->Regen();
        bool follows = false;
        for (long i = 0; i < p->m_numDPts; ++i)
            follows |= std::fabs(Pt3D(p->m_dpts[i]).y - (sides[1]->m_pts[0].y)) < 1e-6;
        EXPECT_TRUE(follows);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PolygonApp, EveryKindKeepsItsDataThroughBinaryAndTextFiles) {
    // Points and info are copied by value because the polygons themselves do not outlast the
    // reopening of the drawing.
    struct Saved {
        unsigned char subtype;
        std::vector<Pt3D> points;
        PolyInfo info;
    };
    std::vector<Saved> saved;
    Step([&] {
        const std::vector<std::pair<unsigned char, std::vector<Pt3D>>> kinds = {
            {1, {{0, 0, 0}, {2, 1, 0}}},
            {2, {{0, 0, 0}, {2, 1, 0}}},
            {3, {{0, 0, 0}, {2, 1, 0}}},
            {4, {{0, 0, 0}, {2, 1, 0}}},
            {5, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}},
            {7, {{0, 0, 0}, {1, 0, 0}}},
            {8, {{0, 0, 0}, {1, 0, 0}}},
            {9, {{0, 0, 0}, {2, 1, 0}}},
            {10, {{0, 0, 0}, {2, 1, 0}}},
            {11, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
            {12, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
            {13, {{0, 0, 0}, {2, 0, 0}, {0.5, 0.5, 0}}}};
        for (auto const& [subtype, pts] : kinds) {
            auto* p = new PolyClass();
            p->m_flags.SetSubType(subtype);
            // The meaning of the shape parameter depends on the kind: kind 4 takes a fraction,
            // kinds from 7 upwards take a count of 6, and the rest get 0. The fill pattern below
            // equals the kind, so each polygon has a different one and a mix-up between entities
            // would show.
            p->m_shapeParam = subtype == 4 ? 0.4 : subtype >= 7 ? 6 : 0;
            p->m_cornerRadius = 0.2;
            p->m_fillPattern = subtype;
            p->m_starFreeInner = subtype == 13;
            p->AssignPts(pts.data(), long(pts.size()));
            thelist->Insert(p);
            p->Regen();
            EXPECT_GE(p->m_numDPts, 4) << "an outline for kind " << int(subtype);
            // The record is taken after Regen, so Info() describes the finished polygon. Only the
            // NumDefPts defining points are kept, not the display points.
            saved.push_back(
                {subtype, std::vector<Pt3D>(p->m_pts, p->m_pts + p->NumDefPts), p->Info()});
        }
        // The passes build on each other: the text file is written from what was read back from
        // the binary file. Both are compared with the data recorded at the start, so a loss in the
        // first pass is not hidden by the second.
        for (auto [path, mode] : {std::pair<std::string, char>{root + "docs/polys.vq3", 2},
                                  {root + "docs/polys.asc", 1}}) {
            SCOPED_TRACE(path);
            // A fatal check inside the helper would only leave the helper. This wrapper ends the
            // step too, before entities of a failed reopening are used.
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(path, mode));
            std::vector<EntData*> read = Live(ENT_POLY);
            ASSERT_EQ(read.size(), saved.size());
            // Polygon i is matched with record i, so the files must also keep the order of the
            // entities.
            for (size_t i = 0; i < read.size(); ++i) {
                SCOPED_TRACE(int(saved[i].subtype));
                auto* p = dynamic_cast<PolyClass*>(read[i]);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->m_flags.subtype, saved[i].subtype);
                ASSERT_EQ(size_t(p->NumDefPts), saved[i].points.size());
                for (size_t k = 0; k < saved[i].points.size(); ++k)
                    EXPECT_NEAR((p->m_pts[k] - saved[i].points[k]).length(), 0, 1e-12);
                const PolyInfo a = p->Info(), b = saved[i].info;
                EXPECT_EQ(a.fillPattern, b.fillPattern);
                EXPECT_EQ(a.shapeParam, b.shapeParam);
                EXPECT_NEAR(a.cornerRadius, b.cornerRadius, 1e-12);
                EXPECT_EQ(a.starFreeInner, b.starFreeInner);
                EXPECT_NEAR(a.length, b.length, 1e-12);
                EXPECT_NEAR(a.width, b.width, 1e-12);
                EXPECT_EQ(a.fillColor, b.fillColor);
            }
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The file versions before stars were known (flavour 8 and older) get a star as the lines of its
// outline; the current version keeps the star.
TEST_F(PolygonApp, OlderFileVersionsGetAStarAsTheLinesOfItsOutline) {
    Step([&] {
        auto* star = new PolyClass();
        star->m_flags.SetSubType(POLY_STAR);
        star->m_shapeParam = 5;
        const Pt3D pts[3] = {{0, 0, 0}, {2, 0, 0}, {0.5, 0.5, 0}};
        star->AssignPts(pts, 3);
        thelist->Insert(star);
        star->Regen();
        // The outline is closed, so it has one segment fewer than it has points. This number is
        // the count of lines expected from the older format.
        const long segments = star->m_numDPts - 1;
        ASSERT_GE(segments, 4);
        struct Case {
            short flavour;
            size_t polygons, lines;
        } cases[] = {{8, 0, size_t(segments)}, {10, 1, 0}};
        auto pathOf = [&](short flavour) {
            return root + "docs/star_" + std::to_string(flavour) + ".vq3";
        };
        // Both files are written before either is opened, because opening one replaces the drawing
        // that holds the star. The export flavour is a global setting and goes back to 10 after
        // each save. The checks after the loop make sure that writing the older format split the
        // star in the file only.
        for (Case const& c : cases) {
            FILE_SetExportFlavor(c.flavour);
            ASSERT_EQ(NATIVE_SaveDrawing(pathOf(c.flavour).c_str(), 2, 0), 1);
            FILE_SetExportFlavor(10);
        }
        EXPECT_EQ(Live(ENT_POLY).size(), 1u) << "the drawing keeps its star";
        EXPECT_TRUE(Live(ENT_LINE).empty());
        for (Case const& c : cases) {
            SCOPED_TRACE(c.flavour);
            // A version-6.15 file opens here only as a layout template would.
            LayoutIsOpening = true;
            Reopen(pathOf(c.flavour), 2);
            LayoutIsOpening = false;
            EXPECT_EQ(Live(ENT_POLY).size(), c.polygons);
            EXPECT_EQ(Live(ENT_LINE).size(), c.lines);
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The modeler's wire of a rounded, circular or conic polygon is made of its exact curves.
TEST_F(PolygonApp, RoundedCircularAndConicPolygonsGiveTheirExactCurves) {
    Step([&] {
        struct Case {
            unsigned char subtype;
            double shape, radius;
            short count;
            std::vector<int> types;
        };
        // A rounded rectangle gives eight curves, four sides and four corner arcs. The circle
        // gives one and the conic kind four, while a plain rectangle gives 0 because it has no
        // special curves to report.
        const Case cases[] = {
            {POLY_ROUNDED_RECT, 0, 0.5, 8, {ENT_LINE, ENT_CIRCLE}},
            {POLY_CIRCLE_RECT, 0, 0, 1, {ENT_CIRCLE}},
            {POLY_CONIC_RECT, 0.4, 0, 4, {ENT_CONIC}},
            {POLY_RECT_2PT, 0, 0, 0, {}},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(int(c.subtype));
            // The polygon lives on the stack and is never put into thelist, so Regen and the curve
            // query have to work on a polygon outside the drawing.
            PolyClass p;
            p.m_flags.SetSubType(c.subtype);
            p.m_shapeParam = c.shape;
            p.m_cornerRadius = c.radius;
            const Pt3D pts[2] = {{0, 0, 0}, {4, 2, 0}};
            p.AssignPts(pts, 2);
            p.Regen();
            EntData* curves[8] = {};
            ASSERT_EQ(POLY_GetCurveDef(&p, curves), c.count);
            for (short i = 0; i < c.count; ++i) {
                ASSERT_NE(curves[i], nullptr) << i;
                // The expected types repeat through the modulo, so the rounded rectangle must
                // alternate line, circle, line, circle. The plain rectangle has an empty list, but
                // its count of 0 keeps the loop from running and dividing by zero.
                EXPECT_EQ(curves[i]->m_flags.type, c.types[size_t(i) % c.types.size()]) << i;
            }
        }
        // The inscribed circle touches the long sides: radius 1 about the middle.
        PolyClass circle;
        circle.m_flags.SetSubType(POLY_CIRCLE_RECT);
        const Pt3D pts[2] = {{0, 0, 0}, {4, 2, 0}};
        circle.AssignPts(pts, 2);
        circle.Regen();
        EntData* one[1] = {};
        ASSERT_EQ(POLY_GetCurveDef(&circle, one), 1);
        auto* c = static_cast<CircleClass*>(one[0]);
        EXPECT_NEAR(c->Radius(), 1.0, 1e-9);
        EXPECT_NEAR((c->Center() - Pt3D(2, 1, 0)).length(), 0, 1e-9);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
