// Hatches, line fonts and pen styles in the running application: the cross-hatch palette and the
// hatch tool of the Pen menu, the line-font command and the built-in pen styles.
#include "app/tests/running_app.h"

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/pendlgs.h"
#include "interaction/dialogs/xhatchdlg.h"
#include "interaction/dialogs/xhatchpalette.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/instream.h"
#include "model/annotations/hatch.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/penstyles.h"
#include "model/annotations/poly.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/entlistedit.h"
#include "model/entities/entlistextents.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// LeakSanitizer calls this by its fixed C name at start-up and applies the returned rule, which
// drops leaks whose stack passes through libfontconfig.so and leaves other leaks reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class HatchApp : public RunningApp {
protected:
    static std::vector<EntData*> Live(int type) {
        std::vector<EntData*> out;
        // Undo and the tests can leave an entity in the list with its deleted flag set, so the
        // flag is checked as well as the type. Callers rely on the type test when they cast the
        // result.
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type == type)
                out.push_back(d);
        return out;
    }
    // Returns the drawing area as 24-bit colours in row order, so that entry i is the pixel at x =
    // i % w and y = i / w. When the pixels cannot be read the result is empty and *w is left as it
    // was.
    static std::vector<uint32_t> DrawingPixels(int* w) {
        std::vector<uint32_t> out;
        SysWindow* port = SYS_WindowOfId(globals->m_curWindow);
        SysPortPixels px;
        if (!port || !curDrawView || !WM_BeginPixels(port, &px)) return out;
        *w = curDrawView->SMaxX - curDrawView->SMinX;
        const int h = curDrawView->SMaxY - curDrawView->SMinY;
        // The drawing area is only part of the window's buffer, so the origin shifts each pixel
        // and the stride, not the area's width, leads from row to row.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < *w; ++x)
                out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] &
                              0xFFFFFF);
        WM_EndPixels(port);
        return out;
    }
    static void SelectOnly(std::vector<EntData*> const& ents) {
        gSelect->DeSelect(1);
        for (EntData* e : ents)
            gSelect->SelectOne(e, 0, 1, 0);
    }
    // Pen > Cross Hatch, then a pattern chosen in the palette's three lists (indexes in the
    // drop-down and the two lists), the fields typed, and Apply.
    static void ApplyFromPalette(unsigned standard, unsigned category, unsigned pattern,
                                 double scale, double rotation) {
        EXPECT_EQ(menuBar->Action(134 * 256 + 12), 1);
        // A failed assertion returns from this helper only and the calling step goes on, so the
        // callers check the number of hatches themselves.
        kvoCrossHatchDlgC* p = xhd_pDlg;
        ASSERT_NE(p, nullptr);
        // The order is standard, category, pattern, and each choice is announced by a change event
        // before the next index is set. A list that depends on the choice above it is then already
        // filled when its own index arrives.
        for (auto [id, index] :
             {std::pair<unsigned, unsigned>{kvoCrossHatchDlgC::kStandard, standard},
              {kvoCrossHatchDlgC::kCategories, category},
              {kvoCrossHatchDlgC::kPatterns, pattern}}) {
            auto* list = static_cast<kvoBaseListControl*>(p->FindCtl(id));
            list->SetCurItem(index);
            kvoEventList change(0xE00, list);
            kvoDialog::SysDispatchEvent(p, id, change);
        }
        // The number passes through a text field with 8 decimals, so the value the dialog reads
        // back can differ slightly from the one given here.
        p->SetControlText(kvoCrossHatchDlgC::kScale, scale, 8, 0);
        p->SetControlText(kvoCrossHatchDlgC::kRotation, rotation, 8, 0);
        kvoEventPushBtn apply(0x500);
        kvoDialog::SysDispatchEvent(p, kvoIdApply, apply);
    }
};

TEST_F(HatchApp, TheCrossHatchPaletteFillsASquareAroundACircleAndFollowsItsBoundary) {
    std::vector<LineClass*> sides;
    CircleClass* circle = nullptr;
    HatchClass* hatch = nullptr;
    std::vector<uint32_t> clean;
    int w = 0;
    Step([&] {
        // Taken before anything is drawn, so that each later difference from it is a pixel of the
        // test's own entities.
        clean = DrawingPixels(&w);
        const Pt3D c[4] = {Model(100, 100), Model(300, 100), Model(300, 300), Model(100, 300)};
        // Side i runs from corner i to the next one, and the remainder closes the loop: side 3
        // goes from (100, 300) back to (100, 100). sides[1] is the side at x = 300, which is moved
        // later.
        for (int i = 0; i < 4; ++i)
            sides.push_back(Line(c[i], c[(i + 1) % 4]));
        // A radius of 50 pixels, measured in model units through the same view, so the pixel tests
        // below hold at whatever scale the window has.
        const double r = (Model(250, 200) - Model(200, 200)).length();
        circle = new CircleClass(Model(200, 200), r, Pt3D(0, 0, 1));
        thelist->Insert(circle);
        circle->Regen();
        circle->DrawAllWindows(kDrawNormal);
        std::vector<EntData*> all(sides.begin(), sides.end());
        all.push_back(circle);
        SelectOnly(all);
        // Single lines at 45 degrees every 8 pixels.
        const double spacing = (Model(208, 200) - Model(200, 200)).length();
        // At scale 1 the pattern's lines are 0.125 apart, so the division gives the scale that
        // puts them one spacing apart. With 0.01 model units to a pixel, the spacing is 0.08 and
        // the scale 0.64.
        ApplyFromPalette(1, 0, 0, spacing / 0.125, 0);
    });
    Step([&] {
        std::vector<EntData*> made = Live(ENT_HATCH);
        ASSERT_EQ(made.size(), 1u);
        hatch = static_cast<HatchClass*>(made[0]);
        EXPECT_EQ(hatch->m_flags.subtype, HATCH_LINKED);
        std::vector<EntData*> boundary;
        ASSERT_TRUE(hatch->LoadCrvList(boundary));
        // The four sides and the circle, each linked as a boundary curve.
        EXPECT_EQ(boundary.size(), 5u);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(2195));
        ASSERT_GT(hatch->m_numDPts, 0);
        // Without the selection's handles (the circle's centre mark).
        gSelect->DeSelect(1);
        WINDOW_DrawAllWindows(kDrawNormal);
    });
    Step([&] {
        const std::vector<uint32_t> shot = DrawingPixels(&w);
        ASSERT_EQ(shot.size(), clean.size());
        long ring = 0, hole = 0, outside = 0;
        for (size_t i = 0; i < shot.size(); ++i) {
            if (shot[i] == clean[i]) continue;
            // Turns the index back into a position: with a width of 800, entry 90000 is x = 400, y
            // = 112.
            const int x = int(i % size_t(w)), y = int(i / size_t(w));
            const double d = std::hypot(x - 200.0, y - 200.0);
            // The outlines are drawn too, so a band of 6 pixels on both sides of the square and
            // the circle is left out of the counts. Pixel (120, 200) is 80 from the centre and
            // counts as ring, (190, 200) is 10 away and counts as hole, and (150, 200) lies on the
            // circle and is not counted.
            if (x < 94 || x > 306 || y < 94 || y > 306) {
                ++outside;
            } else if (d < 44)
                ++hole;
            else if (d > 56 && x > 106 && x < 294 && y > 106 && y < 294)
                ++ring;
        }
        EXPECT_GT(ring, 500) << "hatch lines between the square and the circle";
        EXPECT_EQ(hole, 0) << "the circle is an island";
        EXPECT_EQ(outside, 0);

        // A moved side regenerates the hatch through its link.
        const long before = hatch->m_numDPts;
        Matrix4 move;
        // The shift is 40 pixels in x, expressed in model units, so the square grows from 200 to
        // 240 pixels wide.
        move.translate((Model(340, 0) - Model(300, 0)).x, 0, 0);
        sides[1]->Modify(2, move, nullptr);
        // The neighbours' ends are brought along to the moved side. Without this the boundary
        // would have gaps at two corners and no longer enclose an area.
        sides[2]->m_pts[0] = sides[1]->m_pts[1];
        sides[0]->m_pts[1] = sides[1]->m_pts[0];
        for (LineClass* l : sides)
            l->Regen();
        // The hatch is regenerated last, since it takes its segments from curves that must already
        // be up to date.
        hatch->Regen();
        EXPECT_GT(hatch->m_numDPts, before) << "the wider square has longer or more lines";

        // Unlinked, it keeps its segments where they are.
        hatch->RemoveLinks(0, 0);
        // Removing the links turns the linked hatch into a fixed one, whose segments are now its
        // own defining points.
        EXPECT_EQ(hatch->m_flags.subtype, HATCH_FIXED);
        const long fixed = hatch->NumDefPts;
        EXPECT_GT(fixed, 0);
        // The same shift again, to x = 380, but this time the hatch must ignore it and keep its
        // number of points.
        sides[1]->Modify(2, move, nullptr);
        hatch->Regen();
        EXPECT_EQ(hatch->NumDefPts, fixed);

        kvoList lines;
        EXPECT_EQ(hatch->Explode(lines), 1);
        // Each segment takes two defining points, so 10 points would give 5 lines.
        EXPECT_EQ(lines.Qty(), fixed / 2) << "one line per segment";
        // Explode hands over new entities that are not in the drawing's list, so the test has to
        // delete them itself.
        for (long i = 0; i < lines.Qty(); ++i)
            delete static_cast<EntData*>(lines.Data(i));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(HatchApp, HatchSelectionUsesTheDefaultPatternAndUndoRemovesTheHatch) {
    Step([&] {
        gSelect->DeSelect(1);
        // The command still returns 1 when it does nothing but show a message, so the box and the
        // missing hatch are what prove the refusal.
        EXPECT_EQ(menuBar->Action(134 * 256 + 13), 1);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, SS_Text(kStr2957_SelectClosedCurvesOr));
        EXPECT_EQ(boxes.back().title, SS_Text(2948));
        EXPECT_TRUE(Live(ENT_HATCH).empty());
        // An open line closes nothing: no hatch.
        LineClass* open = Line(Model(100, 100), Model(200, 100));
        SelectOnly({open});
        EXPECT_EQ(menuBar->Action(134 * 256 + 13), 1);
        EXPECT_TRUE(Live(ENT_HATCH).empty());
        // The open line lies exactly where the first side of the square below will be. Flagging it
        // as deleted keeps it from being a second curve in the same place.
        open->m_flags.deleted = 1;

        const Pt3D c[4] = {Model(100, 100), Model(200, 100), Model(200, 200), Model(100, 200)};
        std::vector<EntData*> sides;
        for (int i = 0; i < 4; ++i)
            sides.push_back(Line(c[i], c[(i + 1) % 4]));
        SelectOnly(sides);
        EXPECT_EQ(menuBar->Action(134 * 256 + 13), 1);
        ASSERT_EQ(Live(ENT_HATCH).size(), 1u);
        auto* h = static_cast<HatchClass*>(Live(ENT_HATCH)[0]);
        EXPECT_STREQ(h->GetSpecName(nullptr, 0), "ISOIron");
        EXPECT_EQ(h->m_flags.subtype, HATCH_LINKED);
        // The command replaces the selection: the four sides drop out and only the hatch stays.
        EXPECT_EQ(gSelect->Count(), 1);
        EXPECT_EQ(gSelect->First(), h) << "the new hatch is selected alone";
        std::vector<EntData*> boundary;
        EXPECT_TRUE(h->LoadCrvList(boundary));
        EXPECT_EQ(boundary.size(), 4u);
        // The key events are only queued here, so the effect of the undo is checked in the next
        // step.
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        EXPECT_TRUE(Live(ENT_HATCH).empty()) << "Ctrl+Z removed it";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A polygon selected by a click on its outline (a segment pick) is hatched by Pen > Hatch
// Selection, whose menu item is enabled exactly when there is something to hatch; with nothing
// selected the message is the hatch's own.
TEST_F(HatchApp, APolygonPickedByAClickIsHatchedAndTheMenuAgrees) {
    PolyClass* poly = nullptr;
    // The item's state is refreshed from the current selection before it is read; otherwise the
    // answer could date from an earlier selection. A missing item counts as disabled.
    auto enabled = [] {
        ENTLIST_SetMenus(1);
        kvoMenuItem* item = menuBar->Menu()->FindItem(134 * 256 + 13);
        return item && item->IsEnabled();
    };
    Step([&] {
        gSelect->DeSelect(1);
        poly = new PolyClass();
        // The subtype is set first, so the two points given next are understood as opposite
        // corners of a rectangle.
        poly->m_flags.SetSubType(POLY_RECT_2PT);
        const Pt3D corners[2] = {Model(100, 100), Model(200, 200)};
        poly->AssignPts(corners, 2);
        thelist->Insert(poly);
        poly->Regen();
        poly->DrawAllWindows(kDrawNormal);
        ENTLIST_UpdateWindowExtents(1);
        // This point is halfway along the side from (100, 100) to (200, 100), away from the
        // corners, so that the pick takes a segment.
        ClickLocal(150, 100);
    });
    Step([&] {
        ASSERT_EQ(gSelect->count, 1);
        EXPECT_EQ(gSelect->records[0].entity, poly);
        // SelectOne in the other tests picks a whole entity, while a click also records the part
        // that was hit. The hatch must accept such a record and still use the whole polygon.
        EXPECT_GT(gSelect->records[0].pickCount, 0) << "the click picked a segment";
        EXPECT_TRUE(enabled());
        // The number of boxes is compared before and after, so messages shown earlier do not
        // disturb the check.
        const size_t alerts = boxes.size();
        EXPECT_EQ(menuBar->Action(134 * 256 + 13), 1);
        EXPECT_EQ(boxes.size(), alerts) << (boxes.empty() ? "" : boxes.back().text);
        ASSERT_EQ(Live(ENT_HATCH).size(), 1u);
        std::vector<EntData*> boundary;
        ASSERT_TRUE(static_cast<HatchClass*>(Live(ENT_HATCH)[0])->LoadCrvList(boundary));
        // The polygon is linked as one curve, not as four separate sides.
        EXPECT_EQ(boundary, std::vector<EntData*>{poly});

        gSelect->DeSelect(1);
        EXPECT_FALSE(enabled());
        EXPECT_EQ(menuBar->Action(134 * 256 + 13), 1);
        // Exactly one new message, so the refusal is neither silent nor repeated.
        ASSERT_EQ(boxes.size(), alerts + 1);
        EXPECT_EQ(boxes.back().text, SS_Text(kStr2957_SelectClosedCurvesOr));
        EXPECT_EQ(boxes.back().title, SS_Text(2948));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The hatch tool of the pen commands: with nothing selected the prompt says so; with no hatch
// pattern installed, Pen > Hatch Selection links an empty hatch to the selected circle, which
// follows the circle once it is given a pattern and the circle moves.
TEST_F(HatchApp, TheHatchToolLinksAHatchThatFollowsItsCurves) {
    // The file has an empty list of standards, so no pattern can be found. The temporary stream is
    // closed at the end of the statement, which puts the text on disk before a step runs.
    std::ofstream(root + "install/Environ/XHatch.ini") << "[Standards]\r\n";
    // These settings are global and outlive a test, so a pattern chosen by an earlier one would
    // otherwise still be the default here.
    xhd_DefHatch = HatchClass::HatchStruct{};
    script.waitForSteps = true;
    CircleClass* circle = nullptr;
    Step([&] {
        gSelect->DeSelect(1);
        const size_t alerts = boxes.size();
        // The command has the same menu and item numbers as Pen > Hatch Selection, but given this
        // way it reports on the prompt line instead of in a box.
        instream_options(134, 13);
        EXPECT_EQ(promptState.text, SS_Text(kStr2957_SelectClosedCurvesOr));
        EXPECT_EQ(boxes.size(), alerts) << "told on the prompt line";
        EXPECT_TRUE(Live(ENT_HATCH).empty());
        circle =
            new CircleClass(Model(200, 200), (Model(250, 200) - Model(200, 200)).x, Pt3D(0, 0, 1));
        thelist->Insert(circle);
        circle->Regen();
        circle->DrawAllWindows(kDrawNormal);
        gSelect->SelectOne(circle, 0, 1, 1);
        kvoMenuItem* item = menuBar->Menu()->FindItem(134 * 256 + 13);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsEnabled()) << "a circle is hatchable";
    });
    Step([&] { PickFromMenu(script, 134, 14); });
    Step([&] {
        EXPECT_EQ(xhd_DefHatch.specName[0], '\0') << "no pattern is installed";
        ASSERT_EQ(Live(ENT_HATCH).size(), 1u);
        auto* h = static_cast<HatchClass*>(Live(ENT_HATCH)[0]);
        EXPECT_EQ(h->m_flags.subtype, HATCH_LINKED);
        // Without a layer there is nothing to draw, so the hatch has no points. It is still
        // created, linked to the circle and recorded for undo.
        EXPECT_EQ(h->HLayerQty(), 0) << "the default settings have no layer";
        EXPECT_EQ(h->m_numDPts, 0);
        std::vector<EntData*> boundary;
        ASSERT_TRUE(h->LoadCrvList(boundary));
        EXPECT_EQ(boundary, std::vector<EntData*>{circle});
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(2195));
        // Given a pattern, it fills the circle, and follows it when it moves.
        HatchClass::HatchStruct settings;
        HatchLayer layer;
        // With lines a fifth of the radius apart, about ten cross the circle's diameter.
        layer.LayerHeight = circle->Radius() / 5;
        settings.layers.push_back(layer);
        *h = settings;
        h->Regen();
        // Each end of each segment must be within the radius of the given centre, with 0.01
        // percent allowed for rounding. The count is asserted first because a loop over no points
        // would pass without checking anything.
        auto inside = [&](Pt3D const& centre) {
            ASSERT_GT(h->m_numDPts, 0);
            for (long i = 0; i < h->m_numDPts; ++i)
                EXPECT_LE((Pt3D(h->m_dpts[i]) - centre).length(), circle->Radius() * 1.0001);
        };
        inside(circle->GetPts(0));
        Matrix4 move;
        // Three radii are more than a diameter, so the old and new circles do not overlap and a
        // hatch left in the old place would fail the check.
        move.translate(3 * circle->Radius(), 0, 0);
        circle->Modify(2, move, nullptr);
        circle->Regen();
        // The hatch is not regenerated directly here; it has to be reached through its link to the
        // circle.
        LINKUIO_RegenAll(0);
        inside(circle->GetPts(0));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A pattern of the user's hatch file whose lengths are expressions.
TEST_F(HatchApp, PatternLengthsAreExpressions) {
    Step([&] {
        const std::string file = root + "user/Environ/XHatch.ini";
        // The temporary stream closes at the end of this statement, so the loader below reads a
        // complete file.
        std::ofstream(file) << "[Sums]\r\nHatchLayers=L1\r\n[L1]\r\nLayerHeight=0.1\r\n"
                               "PatternSpec=2*0.25,1/8\r\n";
        HatchClass::HatchStruct settings;
        ASSERT_EQ(xhd_LoadHatchSpec(settings, "Sums", file.c_str()), 1);
        ASSERT_EQ(settings.layers.size(), 1u);
        EXPECT_EQ(settings.layers[0].PatternSpecValCnt(), 2);
        // A reader that stopped at the first character that is not part of a number would give 2
        // for "2*0.25" and 1 for "1/8", and integer division would give 0 for the second.
        EXPECT_DOUBLE_EQ(settings.layers[0].PatternSpec[0], 0.5);
        EXPECT_DOUBLE_EQ(settings.layers[0].PatternSpec[1], 0.125);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(HatchApp, TheShippedLineFontsAndStylesReachTheMenus) {
    Step([&] {
        EXPECT_GE(LFM_GetTableSize(), 10) << "the fonts of tesk.lin";
        EXPECT_GT(LFM_Dashed_ID, 0);
        ASSERT_TRUE(StyleManager);
        EXPECT_EQ(StyleManager->Qty_Static(), 9);
        EXPECT_NE(HATCH_WireDepthHook, nullptr) << "hatches draw inside the wire depth";

        // Style 3 restyles a selected line.
        LineClass* l = Line(Model(100, 150), Model(300, 150));
        SelectOnly({l});
        instream_options(187, 7);
        EXPECT_EQ(l->m_flags.pen.GetRGB(), RGB8(255, 0, 0));
        EXPECT_EQ(l->m_flags.pen.GetLineStyle(), 7);
        // The width is a float, so it is compared with a float literal; the double -0.016 would
        // not be equal to it.
        EXPECT_EQ(l->m_flags.pen.GetWidth(), -0.016f);

        // The line-font command: the dashed font at scale 2 on the selection.
        DLG_PenDialogResponders().lineFontMgr = [](short* font, double* scale, const char*) {
            *font = LFM_Dashed_ID;
            *scale = 2;
            return short(1);
        };
        instream_options(190, 13);
        EXPECT_EQ(l->m_flags.pen.GetLineStyle(), LFM_Dashed_ID);
        EXPECT_EQ(l->m_flags.pen.GetScale(), 2.0f);
        gSelect->DeSelect(1);
        instream_options(190, 13);
        EXPECT_EQ(globals->m_linePen.GetLineStyle(), LFM_Dashed_ID) << "the default pen";
        DLG_PenDialogResponders().lineFontMgr = nullptr;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A hatch of two layers and a dashed line kept through binary and text files: the settings,
// the layers, the boundary links and so the segments; the line-font section carries the font.
TEST_F(HatchApp, HatchesAndLineFontsSurviveBinaryAndTextFiles) {
    Step([&] {
        const Pt3D c[4] = {Model(100, 100), Model(300, 100), Model(300, 300), Model(100, 300)};
        std::vector<EntData*> sides;
        for (int i = 0; i < 4; ++i)
            sides.push_back(Line(c[i], c[(i + 1) % 4]));
        // One side gets a font of its own, so the files must carry a line style besides the hatch.
        static_cast<LineClass*>(sides[0])->m_flags.pen.SetLineStyle(
            static_cast<unsigned char>(LFM_Phantom_ID));
        SelectOnly(sides);
        const double spacing = (Model(210, 200) - Model(200, 200)).length();
        // The second pattern of the list is the one with two layers. The spacing is 10 pixels this
        // time, and the rotation of 10 must come back from the files too.
        ApplyFromPalette(1, 0, 1, spacing / 0.125, 10);
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        std::vector<EntData*> made = Live(ENT_HATCH);
        ASSERT_EQ(made.size(), 1u);
        auto* h = static_cast<HatchClass*>(made[0]);
        const long segments = h->m_numDPts;
        ASSERT_GT(segments, 0);
        std::filesystem::create_directories(root + "docs");
        // The text pass starts from the document that the binary pass reopened, so an error in the
        // first form would also show in the second.
        for (auto [path, mode] : {std::pair<std::string, char>{root + "docs/hatch.vq3", 2},
                                  {root + "docs/hatch.asc", 1}}) {
            SCOPED_TRACE(path);
            // A fatal failure inside the helper would only return from it. The wrapper stops this
            // step too, before the list of a document that did not open is examined.
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(path, mode));
            // Reopening makes new entities, so the hatch is looked up again; only the number of
            // segments is kept from the original.
            std::vector<EntData*> read = Live(ENT_HATCH);
            ASSERT_EQ(read.size(), 1u);
            auto* back = dynamic_cast<HatchClass*>(read[0]);
            ASSERT_NE(back, nullptr);
            EXPECT_STREQ(back->GetSpecName(nullptr, 0), "Cross");
            EXPECT_EQ(back->HLayerQty(), 2);
            EXPECT_NEAR(back->GetRotation(), 10, 1e-12);
            // Typed with 8 decimals.
            EXPECT_NEAR(back->GetScale(1), spacing / 0.125, 1e-7);
            std::vector<EntData*> boundary;
            EXPECT_TRUE(back->LoadCrvList(boundary));
            EXPECT_EQ(boundary.size(), 4u);
            // The segments are computed anew from the linked curves, so an equal count shows that
            // the links and the pattern settings both came back.
            back->Regen();
            EXPECT_EQ(back->m_numDPts, segments);
            int phantom = 0;
            // Each comparison adds 0 or 1, and exactly one line, the side styled above, may have
            // the phantom font.
            for (EntData* e : Live(ENT_LINE))
                phantom += e->m_flags.pen.GetLineStyle() == LFM_Phantom_ID;
            EXPECT_EQ(phantom, 1);
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The dashed font of tesk.lin on a line chosen from Pen > Line Font: the line shows gaps, and
// its dashes are the font's lengths times the pen's scale.
TEST_F(HatchApp, ADashedLineShowsItsGapsOnTheScreen) {
    std::vector<uint32_t> clean;
    int w = 0;
    LineClass* l = nullptr;
    Step([&] {
        clean = DrawingPixels(&w);
        l = Line(Model(100, 150), Model(340, 150));
        SelectOnly({l});
        // Dashes of 20 pixels and gaps of 10 at the pen's scale.
        const float scale = float((Model(120, 150) - Model(100, 150)).length() / 0.5);
        DLG_PenDialogResponders().lineFontMgr = [scale](short* font, double* s, const char*) {
            *font = LFM_Dashed_ID;
            *s = scale;
            return short(1);
        };
        instream_options(190, 13);
        DLG_PenDialogResponders().lineFontMgr = nullptr;
        // Selection marks drawn on the line could fill its gaps, so they are removed before the
        // redraw.
        gSelect->DeSelect(1);
        WINDOW_DrawAllWindows(kDrawNormal);
    });
    Step([&] {
        ASSERT_EQ(l->m_flags.pen.GetLineStyle(), LFM_Dashed_ID);
        const std::vector<uint32_t> shot = DrawingPixels(&w);
        ASSERT_EQ(shot.size(), clean.size());
        // Along the line: runs of drawn and of empty pixels.
        std::vector<int> drawn;
        for (int x = 100; x <= 340; ++x) {
            bool on = false;
            // Five rows around y = 150 are searched, so the line is found even if rounding or its
            // width puts it a pixel or two off.
            for (int y = 148; y <= 152; ++y)
                on |= shot[size_t(y * w + x)] != clean[size_t(y * w + x)];
            drawn.push_back(on ? 1 : 0);
        }
        int gaps = 0, run = 0;
        for (int d : drawn) {
            if (!d) {
                ++run;
            } else {
                // A gap counts only when a drawn pixel follows at least 6 empty ones, which
                // ignores small breaks within a dash. Empty pixels at the very end are not
                // counted.
                if (run >= 6) ++gaps;
                run = 0;
            }
        }
        // A dash and its gap take 30 pixels, so the 240 pixels of the line hold 8 of them and give
        // 7 or 8 gaps. The range from 6 to 9 allows for the ends, while a solid line would give 0.
        EXPECT_GE(gaps, 6) << "a gap after every dash of 20 pixels";
        EXPECT_LE(gaps, 9);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
