// The snap feedback on a headless drawing window: what Draw(1) puts on the screen, Draw(0)
// takes away pixel for pixel.

#include "interaction/ui/snap/smartcursor.h"
#include "model/entities/tests/edit_fixture.h"
#include "platform/system/sys_draw2d.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::map<int32_t, std::string> SnapTexts() {
    std::map<int32_t, std::string> t;
    const char* texts[] = {"origin",   "point",     "intersect", "midpoint", "center",
                           "endpoint", "quadrant",  "grid",      "percent",  "input",
                           "on",       "face",      "edge",      "tangent",  "perp",
                           "align 0",  "align 30",  "align -30", "align 45", "align -45",
                           "align 60", "align -60", "align 90",  "normal"};
    // A text's place in the array fixes its id: "origin" is 3119, "endpoint" 3124 and "normal"
    // 3142. A text put in between shifts the ids of those after it, and the bound of 24 has to
    // follow the array's length.
    for (int i = 0; i < 24; ++i)
        t[3119 + i] = texts[i];
    return t;
}

class SnapDrawTest : public EditTest {
protected:
    // Copies the 400 x 400 window row by row, so pixel (x, y) is at y * 400 + x whatever the
    // port's stride and origin. The top byte is masked off, which leaves only the colour to
    // compare.
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> out;
        SysPortPixels px;
        // Without access to the pixels the result is empty, and two empty results compare equal;
        // the first test therefore asserts that its picture is not empty.
        if (!WM_BeginPixels(SYS_WindowOfId(window_), &px)) return out;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                out.push_back(px.data[size_t(y + px.originY) * px.stride + x + px.originX] &
                              0xFFFFFF);
        WM_EndPixels(SYS_WindowOfId(window_));
        return out;
    }
    SCData& sc() { return *SmartCursor; }
    // A result at model (x, y) as the search leaves it.
    void Result(double x, double y, short kind, short faceFlag = 0) {
        // Fills in the current result by hand, so that drawing is tested without a search. The
        // window's y runs down: model (200, 150) gives winX 200 and winY 250.
        sc().cur.point = Pt3D(x, y, 0);
        sc().cur.kind = kind;
        sc().cur.faceFlag = faceFlag;
        sc().cur.winX = static_cast<short>(x);
        sc().cur.winY = static_cast<short>(400 - y);
    }
    TestStrings strings_{SnapTexts()};
};

TEST_F(SnapDrawTest, EveryKindIsErasedPixelForPixel) {
    // Taken once for all 46 combinations, so a pixel left behind by one of them also fails those
    // that follow.
    const std::vector<uint32_t> clean = Pixels();
    ASSERT_FALSE(clean.empty());
    for (short kind = 0; kind <= 22; ++kind)
        for (short face : {0, 1}) {
            SCOPED_TRACE(kind * 10 + face);
            Result(200, 200, kind, face);
            sc().Draw(1);
            // Only end points and face results are required to leave a mark here. Other kinds may
            // draw nothing, and for them the check is that the erase leaves the window as it was.
            if (kind == 2 || face) {
                EXPECT_NE(Pixels(), clean);
            }
            sc().Draw(0);
            EXPECT_EQ(Pixels(), clean);
        }
}

TEST_F(SnapDrawTest, GuidesTheirTextsAndTheIntersectionTextAreErasedToo) {
    const std::vector<uint32_t> clean = Pixels();
    // The angles are set by hand and only partly match the segments, since they serve here to
    // choose the texts. The last one, 75, has no text in the table, so its text is made from the
    // number and has to be erased as well.
    struct Seg {
        Pt3D start, end;
        double angle;
        short kind;
    } segs[] = {{Pt3D(100, 200, 0), Pt3D(200, 200, 0), 0, kGuideAngle},
                {Pt3D(200, 100, 0), Pt3D(200, 200, 0), 90, kGuideAngle},
                {Pt3D(120, 120, 0), Pt3D(200, 200, 0), 45, kGuideAngle},
                {Pt3D(300, 100, 0), Pt3D(200, 200, 0), 0.5, kGuideTangent},
                {Pt3D(250, 50, 0), Pt3D(200, 200, 0), 75, kGuideAngle}};
    Result(200, 200, SNAP_ALIGNMENT);
    sc().align.segCount = 5;
    for (int i = 0; i < 5; ++i) {
        sc().align.segStart[i] = segs[i].start;
        sc().align.segEnd[i] = segs[i].end;
        sc().align.segAngle[i] = segs[i].angle;
        sc().align.segKind[i] = segs[i].kind;
    }
    sc().align.segIntersect = 1;
    sc().Draw(1);
    EXPECT_NE(Pixels(), clean);
    // Draw(1) notes in alignErase how many guides it drew and whether they met, and Draw(0) works
    // from that note and sets the count back to 0.
    EXPECT_EQ(sc().alignErase.count, 5);
    EXPECT_EQ(sc().alignErase.intersect, 1);
    sc().Draw(0);
    EXPECT_EQ(Pixels(), clean);
    EXPECT_EQ(sc().alignErase.count, 0);
}

// After a repaint the feedback is drawn again (Draw(10)) over whatever the repaint left, here
// a grey shaded face; the next erase then leaves the repaint's pixels as they were, guides too.
TEST_F(SnapDrawTest, FeedbackDrawnAgainAfterARepaintIsErasedByTheNext) {
    G2D_initpatterns();
    SYS_SetCurrentWindow(window_, 0);
    G2D_pendrawmode(1, 1, 1);
    G2D_setRGBcolor(RGB8(150, 150, 150));
    G2D_rect(2, 0, 0, 400, 400, 0);
    // The colour goes back to black so that the grey of the fill does not carry over into the
    // drawing that follows.
    G2D_setRGBcolor(RGB8(0, 0, 0));
    // The reference is the window after the grey fill, not the empty one: an erase that simply
    // painted the background colour would fail here.
    const std::vector<uint32_t> painted = Pixels();
    Result(200, 200, SNAP_ALIGNMENT);
    sc().align.segCount = 1;
    sc().align.segStart[0] = Pt3D(100, 200, 0);
    sc().align.segEnd[0] = Pt3D(200, 200, 0);
    sc().align.segAngle[0] = 0;
    sc().align.segKind[0] = kGuideAngle;
    // Nothing has been drawn before this call, so it must only draw; erasing something first would
    // already damage the grey.
    sc().Draw(10);
    EXPECT_NE(Pixels(), painted);
    sc().Draw(0);
    EXPECT_EQ(Pixels(), painted);
}

TEST_F(SnapDrawTest, TheGlyphsAreTheRowsOfTheTable) {
    struct Case {
        short kind;
        int record;
    } cases[] = {{SNAP_ENDPOINT, 5}, {SNAP_CIRCLEMARKER, 2}, {SNAP_ALIGNMENT, 8}};
    const std::vector<uint32_t> clean = Pixels();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kind);
        SC_DrawGlyph(Pt3D(200, 200, 0), c.kind);
        const std::vector<uint32_t> drawn = Pixels();
        // A record takes 10 bytes, so record 5 starts at byte 50. The first two are the column and
        // row of the glyph that lie on the snap point, the other eight its rows from the top.
        const unsigned char* g = gPatsX + c.record * 10;
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 8; ++col) {
                // Model (200, 200) shows at pixel (200, 199).
                const int x = 200 - g[0] + col, y = 199 - g[1] + r;
                // The highest bit of a row is its leftmost pixel: column 0 tests bit 7, column 7
                // bit 0. The check below works both ways, so a clear bit must leave its pixel
                // untouched.
                const bool on = (g[2 + r] >> (7 - col)) & 1;
                EXPECT_EQ(drawn[size_t(y) * 400 + x] != clean[size_t(y) * 400 + x], on)
                    << r << "," << col;
            }
        // Drawing the same glyph at the same place a second time takes it away, so calls have to
        // come in pairs.
        SC_DrawGlyph(Pt3D(200, 200, 0), c.kind);
        EXPECT_EQ(Pixels(), clean);
    }
}

TEST_F(SnapDrawTest, TextsOfKindsAndGuideAngles) {
    // Guide angles are brought into the range from -90 to 90: 330 becomes -30, and -90 reads as 90
    // because both are the same line. 75 has no stored text and is formatted, which gives two
    // blanks before the number.
    struct Case {
        short kind;
        double angle;
        const char* text;
    } cases[] = {{SNAP_ENDPOINT, 0, "endpoint"},  {kGuideAngle, 75, "align  75"},
                 {kGuideAngle, 90, "align 90"},   {kGuideAngle, -90, "align 90"},
                 {kGuideAngle, 330, "align -30"}, {kGuideNormalAxis, 0, "normal"},
                 {SNAP_BOXHANDLE, 0, ""},         {SNAP_ALIGNMENT, 0, ""}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SC_SnapText(c.kind, c.angle), c.text);
    }
}

TEST_F(SnapDrawTest, WithoutAnActiveWindowNothingIsDrawnOrChanged) {
    globals->m_curWindow = -1;
    Result(200, 200, SNAP_ENDPOINT);
    // The mark for nothing drawn. A draw that went ahead would store the result's position here.
    sc().drawn.winX = -1;
    sc().Draw(1);
    EXPECT_EQ(sc().drawn.winX, -1);
}

// The erase takes away what was drawn: the select tool switches the glyph off around its
// deselection, which erases the feedback, and the glyph drawn before must go with its text.
TEST_F(SnapDrawTest, TheEraseTakesAwayTheGlyphAsItWasDrawn) {
    const std::vector<uint32_t> clean = Pixels();
    struct Case {
        const char* name;
        short glyphWhenDrawn, glyphWhenErased;
    } const cases[] = {{"drawn with its glyph, erased with the switch off", 1, 0},
                       {"drawn without, erased with the switch on", 0, 1},
                       {"the switch on throughout", 1, 1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset that ends each pass clears the result, so it is set again for the next one.
        Result(200, 200, SNAP_GRID);
        sc().showGlyph = c.glyphWhenDrawn;
        sc().Draw(1);
        EXPECT_NE(Pixels(), clean);
        sc().showGlyph = c.glyphWhenErased;
        // Mode 1 erases before it resets. In the first case it must still remove a glyph that is
        // now switched off, and in the second it must not add one that was never drawn.
        sc().InitCursor(1);
        EXPECT_EQ(Pixels(), clean);
    }
    sc().showGlyph = 1;
}

TEST_F(SnapDrawTest, ResetForgetsWithoutDrawing) {
    Result(200, 200, SNAP_ENDPOINT);
    sc().Draw(1);
    sc().AddCircleWakeUps(Pt3D(100, 100, 0));
    sc().AddWakeUpPoint(Pt3D(5, 5, 0));
    const std::vector<uint32_t> shown = Pixels();
    // Mode 2 drops the result, the wake-up points and the note of what was drawn but leaves the
    // pixels alone, so what is on the screen stays there.
    sc().InitCursor(2);
    EXPECT_EQ(Pixels(), shown);
    EXPECT_EQ(sc().circleWakeCount, 0);
    EXPECT_EQ(sc().wakeCount, 0);
    EXPECT_EQ(sc().drawn.winX, -1);
}

// A pointer that left the drawing takes its mark and guides with it; a repaint meanwhile does not
// bring them back, and the tool's input points stay for its guides when the pointer returns.
TEST_F(SnapDrawTest, HidingTheFeedbackErasesItForGoodButKeepsTheInputPoints) {
    const std::vector<uint32_t> clean = Pixels();
    sc().inputPts[0] = Pt3D(50, 50, 0);
    sc().inputCount = 1;
    Result(200, 200, SNAP_GRID);
    sc().align.segCount = 1;
    sc().align.segStart[0] = Pt3D(100, 200, 0);
    sc().align.segEnd[0] = Pt3D(200, 200, 0);
    sc().align.segKind[0] = kGuideAngle;
    sc().Draw(1);
    ASSERT_TRUE(sc().FeedbackShown());
    sc().HideFeedback();
    EXPECT_EQ(Pixels(), clean);
    EXPECT_FALSE(sc().FeedbackShown());
    // Mode 10 draws again whatever result is still held, so this would bring the mark back if
    // HideFeedback had only erased the pixels and kept the result.
    sc().InitCursor(10); // what a repaint ends with
    EXPECT_EQ(Pixels(), clean) << "nothing comes back with a repaint";
    EXPECT_EQ(sc().inputCount, 1);
}

} // namespace
