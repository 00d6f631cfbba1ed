/*
 * Exercises the entity helpers for extents, picking, names, counts, pens, erasing and redrawing,
 * and the surface analysis record. Tests that need a window rectangle call CalcExtents first,
 * because picking and erasing work from the stored extents. Erasing is observed through a callback
 * set with ENTU_SetInvalidRectProc, which writes to the globals gArea or gAreas; a test that
 * installs one removes it at its end. Current window, render mode, view and printing flag are
 * global too, so their values at the time of a call decide its result.
 */
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/geomu.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/testing/teststrings.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/entities/entutil.h"
#include "model/entities/surfanal.h"
#include "model/geometry/v3view.h"
#include "model/solids/solid.h"
#include "platform/system/sys_draw.h"
#include "platform/system/sys_offscreen.h"
#include "platform/system/sys_winmgr.h"
#include "platform/views/renderoptions.h"

#include "entity_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using EntUtilTest = EntityTest;

using StringTable = TestStringTable;

TEST_F(EntUtilTest, CursorSelectAllowsHalfTheTolerance) {
    EntData* e = Add(ENT_BASE, {Pt3D(100, 100, 0), Pt3D(200, 150, 0)});
    e->CalcExtents(17);
    ASSERT_NE(e->m_extents, nullptr);
    EXPECT_EQ(e->m_extents->winRect[0], 100);
    // Window y runs downwards: in this view it is 399 minus model y, so 150 becomes the top at 249
    // and 100 the bottom at 299.
    EXPECT_EQ(e->m_extents->winRect[1], 249);
    EXPECT_EQ(e->m_extents->winRect[2], 200);
    EXPECT_EQ(e->m_extents->winRect[3], 299);
    // Half of 5 counts as 2 whole pixels. Left of the edge at 100, 98 still hits and 97 misses;
    // below the edge at 299, 301 hits and 302 misses.
    EXPECT_TRUE(e->CursorSelect(98, 260, 5));
    EXPECT_FALSE(e->CursorSelect(97, 260, 5));
    EXPECT_TRUE(e->CursorSelect(150, 301, 5));
    EXPECT_FALSE(e->CursorSelect(150, 302, 5));
    EntData* empty = Add(ENT_BASE);
    EXPECT_FALSE(empty->CursorSelect(0, 0, 5)) << "an entity without geometry covers nothing";
}

// With no view an entity's extents are its model box, its view box that of the box's eight
// corners and its window rectangle the view box rounded, halves away from zero, and held to a
// short: field by field as that longhand gives them, over halves either side of zero, the ends
// of a short's range and beyond.
TEST_F(EntUtilTest, ExtentsWithNoViewAreTheModelBoxRoundedToTheWindow) {
    curview = nullptr;
    // The list includes the neighbours of a half. 0.49999999999999994 must round to 0, while
    // adding 0.5 and taking the floor would give 1.
    const double values[] = {0.0,
                             -0.0,
                             0.49999999999999994,
                             0.5,
                             -0.5,
                             1.5,
                             -1.5,
                             2.5,
                             -2.5,
                             0.5000000000000001,
                             -0.7,
                             32766.5,
                             32767.49,
                             32767.5,
                             -32767.5,
                             -32768.4,
                             -32768.5,
                             32768.0,
                             -32769.0,
                             1e6,
                             -1e6,
                             123.456,
                             -77.7,
                             4503599627370497.0};
    const int n = static_cast<int>(std::size(values));
    auto old = [](double v) {
        // Clamping happens on the double, before the cast, because converting a value outside a
        // short's range is undefined. So -0.5 gives -1, 32767.5 rounds to 32768 and is held to
        // 32767, and -32768.5 ends at -32768.
        return static_cast<short>(std::clamp(std::round(v), -32768.0, 32767.0));
    };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // The shifted indices mix different values into the axes, and the remainder keeps them
            // inside the array. For i and j both 0 the points are (0, 0.5, 0) and (0, 1.5, 1).
            const Pt3D a(values[i], values[(j + 3) % n], values[(i + j) % n]);
            const Pt3D b(values[j], values[(i + 5) % n], 1.0);
            EntData* e = Add(ENT_BASE, {a, b});
            e->CalcExtents(17);
            ASSERT_NE(e->m_extents, nullptr);
            EntExtents const& x = *e->m_extents;
            SCOPED_TRACE(testing::Message() << i << " " << j);
            Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
            // Each call grows the box by one point, so lo and hi must carry over from the first
            // call to the second.
            V3GetDExtents(const_cast<Pt3D*>(&a), 1, 0, 0, &lo, &hi);
            V3GetDExtents(const_cast<Pt3D*>(&b), 1, 0, 0, &lo, &hi);
            // Bytes are compared rather than numbers, because 0.0 and -0.0 are equal as numbers
            // and a changed sign of zero would go unnoticed.
            EXPECT_EQ(std::memcmp(&x.modelMin, &lo, sizeof lo), 0);
            EXPECT_EQ(std::memcmp(&x.modelMax, &hi, sizeof hi), 0);
            Pt3D corners[8];
            GEOMU_ExtentsToBox(lo, hi, corners);
            Pt3D viewLo, viewHi;
            V3GetDExtents(corners, 8, 1, V3_EXTENTS_IN_VIEW, &viewLo, &viewHi);
            EXPECT_EQ(std::memcmp(&x.viewMin, &viewLo, sizeof viewLo), 0);
            EXPECT_EQ(std::memcmp(&x.viewMax, &viewHi, sizeof viewHi), 0);
            // Smaller and larger are picked after rounding, so left and top never exceed right and
            // bottom.
            EXPECT_EQ(x.winRect[0], std::min(old(viewLo.x), old(viewHi.x)));
            EXPECT_EQ(x.winRect[1], std::min(old(viewLo.y), old(viewHi.y)));
            EXPECT_EQ(x.winRect[2], std::max(old(viewLo.x), old(viewHi.x)));
            EXPECT_EQ(x.winRect[3], std::max(old(viewLo.y), old(viewHi.y)));
        }
    }
}

TEST_F(EntUtilTest, TypeNamesWithTheIdSuffixOnlyWhenItFits) {
    StringTable table({{5699, "Constructs"}, {3617, "Line"}, {3609, "Object"}});
    char buf[32];
    EXPECT_STREQ(ENTU_TypeToStr(9, 3, buf, 32, 0), "Constructs");
    EXPECT_STREQ(ENTU_TypeToStr(9, 3, buf, 32, 17), "Constructs_17");
    // "Constructs_17" has 13 characters. The suffix appears with a size of 16 but not 15, so the
    // size must exceed the length by at least 3, the terminator included.
    EXPECT_STREQ(ENTU_TypeToStr(9, 3, buf, 16, 17), "Constructs_17");
    EXPECT_STREQ(ENTU_TypeToStr(9, 3, buf, 15, 17), "Constructs") << "no cut suffix";
    EXPECT_STREQ(ENTU_TypeToStr(9, 3, buf, 14, 17), "Constructs");
    // The name itself may be cut: 5 characters and the terminator fill the 6 bytes.
    EXPECT_STREQ(ENTU_TypeToStr(9, 3, buf, 6, 17), "Const");
    EXPECT_STREQ(ENTU_TypeToStr(9, 1, buf, 32, 0), "Line");
    // An unknown type falls back to the general name instead of failing.
    EXPECT_STREQ(ENTU_TypeToStr(99, 0, buf, 32, 0), "Object");
    // With no buffer given, the result lies in storage shared between calls, so a caller has to
    // use or copy it before another such call.
    EXPECT_STREQ(ENTU_TypeToStr(9, 1, nullptr, 0, 5), "Line_5") << "the shared buffer";
    EntData e;
    e.m_flags.SetType(ENT_LINE);
    EXPECT_STREQ(e.GetName(buf, sizeof buf),
                 ("Line_" + std::to_string(e.m_flags.entityId)).c_str());
}

TEST_F(EntUtilTest, TypeNamesWithoutAStringTableAreEmpty) {
    char buf[8];
    // The same margin applies to an empty name: "_17" has 3 characters, so it fits a size of 6 and
    // is dropped at 5.
    EXPECT_STREQ(ENTU_TypeToStr(9, 3, buf, 6, 17), "_17");
    EXPECT_STREQ(ENTU_TypeToStr(9, 3, buf, 5, 17), "");
    // A size of 1 leaves room for the terminator alone.
    char one[1];
    EXPECT_STREQ(ENTU_TypeToStr(9, 3, one, 1, 17), "");
}

TEST_F(EntUtilTest, Counts) {
    EntData* live = Add(ENT_BASE);
    EntData* pending = Add(ENT_BASE);
    pending->m_flags.deleted = 2;
    EntData* member = Add(ENT_BASE);
    member->m_flags.membership = 1;
    EntData* instance = Add(ENT_BASE);
    instance->m_flags.membership = 2;
    EntData* selected = Add(ENT_BASE);
    selected->m_flags.selected = 1;
    for (EntData* e : {live, pending, member, instance, selected})
        e->m_flags.layerId = 4;
    // Negative arguments choose a kind of count, others a layer number. All five entities lie on
    // layer 4, yet that layer counts 3, so an entity's state matters as well as its layer. A
    // number with no meaning, such as -5, gives 0.
    EXPECT_EQ(ENTU_Counts(-1, nullptr), 5);
    EXPECT_EQ(ENTU_Counts(-2, nullptr), 1);
    EXPECT_EQ(ENTU_Counts(-3, nullptr), 2);
    EXPECT_EQ(ENTU_Counts(-4, nullptr), 2);
    EXPECT_EQ(ENTU_Counts(4, nullptr), 3);
    EXPECT_EQ(ENTU_Counts(5, nullptr), 0);
    EXPECT_EQ(ENTU_Counts(-5, nullptr), 0);
}

TEST_F(EntUtilTest, ScaleRatios) {
    double r = -1;
    // The result tells whether the scale changes at all: 2 to 2 is ratio 1 and returns false,
    // though the ratio is still written.
    EXPECT_FALSE(ENTU_CalcScaleRatio(r, 2, 2));
    EXPECT_DOUBLE_EQ(r, 1);
    // A zero as the last argument acts like 1, which avoids the division by zero and gives 2.
    EXPECT_TRUE(ENTU_CalcScaleRatio(r, 2, 0));
    EXPECT_DOUBLE_EQ(r, 2);
    // The 7 is a marker: with a zero first value the call returns false and must leave the
    // variable alone.
    r = 7;
    EXPECT_FALSE(ENTU_CalcScaleRatio(r, 0, 5));
    EXPECT_DOUBLE_EQ(r, 7);
    EntData e;
    EXPECT_DOUBLE_EQ(ENTU_GetBaseScale(&e, nullptr), 1.0);
    EXPECT_DOUBLE_EQ(ENTU_GetBaseScale(nullptr, nullptr), 1.0);
}

TEST_F(EntUtilTest, ApplyInverseScaleToTheEntitiesOfADrawingView) {
    EntData* inView = Add(ENT_BASE);
    inView->m_flags.ownerViewId = 50;
    EntData* fixed = Add(ENT_BASE);
    fixed->m_flags.ownerViewId = 50;
    fixed->m_flags.SetBitFlag(ENT_BIT_IGNORE_VIEW_SCALE);
    EntData* model = Add(ENT_BASE);
    EXPECT_EQ(ENTU_ApplyInverseScale(50, 2, 4), 0) << "the base class reports no change";
    // The pen scale goes from 1 to 4 / 2 = 2. The entity with the ignore bit and the one that
    // belongs to no view keep theirs at 1.
    EXPECT_FLOAT_EQ(inView->m_flags.pen.GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(fixed->m_flags.pen.GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(model->m_flags.pen.GetScale(), 1.0f);
}

TEST_F(EntUtilTest, PointInTriangle) {
    const Pt3D a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    // Only points strictly inside count. (1, 1) is inside, (2, 0) lies on the side from a to b,
    // and (3, 3) is beyond the slanted side, where x + y is 4.
    EXPECT_TRUE(Check(a, b, c, Pt3D(1, 1, 0)));
    EXPECT_TRUE(Check(a, c, b, Pt3D(1, 1, 0))) << "either orientation";
    EXPECT_FALSE(Check(a, b, c, Pt3D(2, 0, 0))) << "on an edge";
    EXPECT_FALSE(Check(a, b, c, Pt3D(3, 3, 0)));
}

TEST_F(EntUtilTest, ShortBits) {
    short v = 0;
    // Position 15 is the sign bit of a short, so v becomes negative here; with bit 2 added the
    // pattern is 0x8004.
    ENTU_SetShortBitPos(v, 15, 1);
    ENTU_SetShortBitPos(v, 2, 1);
    EXPECT_TRUE(ENTU_QryShortBitPos(v, 15));
    EXPECT_TRUE(ENTU_QryShortBitMask(v, 0x0004, 1));
    // The last argument decides how a mask of several bits is read. Of 0x0006 only bit 2 is set:
    // with 1 all the bits are required and the answer is false, with 0 one of them is enough.
    EXPECT_FALSE(ENTU_QryShortBitMask(v, 0x0006, 1));
    EXPECT_TRUE(ENTU_QryShortBitMask(v, 0x0006, 0));
    ENTU_SetShortBitPos(v, 2, 0);
    EXPECT_FALSE(ENTU_QryShortBitPos(v, 2));
    // A short has positions 0 to 15. Position 16 must be ignored, so the value stays at the sign
    // bit alone.
    ENTU_SetShortBitPos(v, 16, 1);
    EXPECT_EQ(v, static_cast<short>(0x8000));
}

TEST_F(EntUtilTest, CopyLayerFontsOntoAPointKeepsItsStyle) {
    EntData line;
    line.m_flags.SetType(ENT_LINE);
    line.m_flags.pen.SetRGB(RGB8(255, 0, 0)).SetArrowStart(4).ShowArrowStart(1);
    line.m_flags.layerId = 2;
    line.m_flags.displayBits = ENT_SHOW_DIRECTION;
    line.m_transparent = 1;
    EntData point;
    point.m_flags.SetType(ENT_POINT);
    point.m_flags.pen.SetArrowStart(6);
    ENTU_CopyLayerFonts(&line, &point);
    EXPECT_TRUE(point.m_flags.pen.GetRGB() == RGB8(255, 0, 0));
    // The arrow start number of a point is its own style, so the 4 of the line must not replace
    // the 6. The flag that shows it is copied all the same.
    EXPECT_EQ(point.m_flags.pen.GetArrowStart(), 6);
    EXPECT_TRUE(point.m_flags.pen.QryShowArrowStart());
    EXPECT_EQ(point.m_flags.layerId, 2);
    EXPECT_EQ(point.m_flags.displayBits, ENT_SHOW_DIRECTION);
    EXPECT_EQ(point.m_transparent, 1);

    EntData construction;
    construction.m_flags.SetType(ENT_LINE);
    construction.m_flags.SetSubType(ENT_SUB_CONSTRUCTION);
    EntData plain;
    plain.m_flags.SetType(ENT_LINE);
    ENTU_CopyLayerFonts(&construction, &plain);
    // Between two lines the construction subtype travels along with the pen and layer.
    EXPECT_EQ(plain.m_flags.subtype, ENT_SUB_CONSTRUCTION);
}

TEST_F(EntUtilTest, CopyLayerFontsBetweenSolids) {
    SolidClass a, b;
    a.data.DispMethod = 3;
    a.data.IsoU = 4;
    a.data.Analysis.m_curvaturePlot = 1;
    a.data.Analysis.m_curvaturePercent = 40;
    a.data.FaceColors[7] = RGB8(1, 1, 1);
    ENTU_CopyLayerFonts(&a, &b);
    EXPECT_EQ(b.data.DispMethod, 3);
    EXPECT_EQ(b.data.IsoU, 4);
    EXPECT_EQ(b.data.Analysis.m_curvaturePlot, 1);
    EXPECT_DOUBLE_EQ(b.data.Analysis.m_curvaturePercent, 40);
    // The face colours come over too: the one entry set for key 7 is the one entry in b.
    EXPECT_EQ(b.data.FaceColors.size(), 1u);
}

TEST_F(EntUtilTest, TextFontsInUse) {
    gFontTable.Clear();
    // Positions follow the order of adding, so index 1 is font 3 and index 3 is font 9 in the
    // checks below.
    for (short id : {0, 3, 5, 9})
        gFontTable.Add("", id, 0, 0);
    auto* text = Add<TextClass>(ENT_TEXT);
    text->SetTextType(9);
    auto* hidden = Add<TextClass>(ENT_TEXT);
    hidden->SetTextType(3);
    hidden->m_flags.shown = 0;
    short font = -1;
    EXPECT_EQ(ENTU_UsesTextFonts(text, &font), 1);
    EXPECT_EQ(font, 9);
    EXPECT_EQ(ENTU_UpdateUsedFonts(), 1);
    EXPECT_EQ(gFontTable[1].used, 0) << "font 3 is only on a hidden text";
    EXPECT_EQ(gFontTable[3].used, 1);
    // The table is global; clearing it keeps these fonts from reaching later tests.
    gFontTable.Clear();
}

TEST_F(EntUtilTest, KindTests) {
    EntData e;
    for (EntType t : {ENT_LINE, ENT_POLY, ENT_TEXT, ENT_HATCH, ENT_SOLID}) {
        e.m_flags.SetType(t);
        // Of these five types the solid alone does not use the ignore-scale setting.
        EXPECT_EQ(ENTU_UsesIgnoreScale(&e), t != ENT_SOLID) << t;
    }
    e.m_flags.SetType(ENT_POLY);
    EXPECT_TRUE(ENTU_UsesLineFonts(&e));
    e.m_flags.SetType(ENT_ASURF);
    EXPECT_TRUE(Is3dEntity(&e));
    e.m_flags.SetType(ENT_LINE);
    EXPECT_FALSE(Is3dEntity(&e));
}

// A solid that counts how often it is drawn.
class CountedSolid : public SolidClass {
public:
    void Draw(short) override { ++draws; }
    int draws = 0;
};

TEST_F(EntUtilTest, ShadedModesLeaveSolidsToTheShadedRepaint) {
    auto* solid = Add<CountedSolid>(ENT_SOLID, {Pt3D(0, 0, 0), Pt3D(10, 10, 10)});
    // Extents have to exist first, since the shaded case works on the entity's area rather than
    // its drawing.
    solid->CalcExtents(17);
    RenderOptions.renderMode = 5;
    solid->DrawAllWindows(kDrawNormal);
    EXPECT_EQ(solid->draws, 0) << "only its area is invalidated";
    solid->DrawAllWindows(kDrawInEveryMode);
    EXPECT_EQ(solid->draws, 1) << "mode 20 draws in every render mode";
    RenderOptions.renderMode = 1;
    solid->DrawAllWindows(kDrawNormal);
    // Render mode 1 is not shaded, so the normal mode now draws the solid directly and the counter
    // goes from 1 to 2.
    EXPECT_EQ(solid->draws, 2);
    solid->DrawAllWindows(kDrawErase);
    EXPECT_EQ(solid->draws, 2) << "mode 0 erases";
}

// The last area the entity model asked to invalidate.
struct InvalidArea {
    short window = 0, rect[4] = {0, 0, 0, 0};
    long count = 0;
};
// The callback is a plain function without a context argument, so its result has to be kept in a
// global.
InvalidArea gArea;

void RecordArea(short window, short left, short top, short right, short bottom) {
    gArea.window = window;
    gArea.rect[0] = left;
    gArea.rect[1] = top;
    gArea.rect[2] = right;
    gArea.rect[3] = bottom;
    // Later calls overwrite the rectangle; the counter alone tells whether there was a call at
    // all.
    ++gArea.count;
}

TEST_F(EntUtilTest, ErasingCoversThePenTheMarkersAndTextHeight) {
    ENTU_SetInvalidRectProc(RecordArea);
    globals->m_curWindow = 7;
    EntData* text = Add(ENT_TEXT, {Pt3D(100, 100, 0), Pt3D(150, 150, 0)});
    text->m_flags.pen.SetWidth(3.5f);
    text->CalcExtents(17);
    EraseExtents(text);
    // Window rectangle 100,249 - 150,299; pen margin 3; then 5 plus a fifth of the grown 56.
    EXPECT_EQ(gArea.window, 7);
    // The height 299 - 249 = 50 grows by 3 on both sides to 56. A fifth of that in whole numbers
    // is 11, and with 5 added the text margin is 16, so the left edge is 100 - 19 = 81.
    EXPECT_EQ(gArea.rect[0], 100 - 3 - 16);
    EXPECT_EQ(gArea.rect[1], 249 - 3 - 16);
    EXPECT_EQ(gArea.rect[2], 150 + 3 + 16);
    EXPECT_EQ(gArea.rect[3], 299 + 3 + 16);

    // Model y 400 maps to window y -1, so this entity already starts above the window. Its total
    // margin with points shown is 10, which makes the right edge 12.
    EntData* shown = Add(ENT_BASE, {Pt3D(0, 400, 0), Pt3D(2, 398, 0)});
    shown->m_flags.displayBits = ENT_SHOW_POINTS;
    shown->CalcExtents(17);
    EraseExtents(shown);
    EXPECT_EQ(gArea.rect[0], 0) << "negative left and top become 0";
    EXPECT_EQ(gArea.rect[1], 0);
    EXPECT_EQ(gArea.rect[2], 2 + 10);

    RenderOptions.renderMode = 5;
    EraseExtents(shown);
    EXPECT_EQ(gArea.rect[2], -1) << "shaded: the whole window";
    RenderOptions.renderMode = 1;

    long ids[1] = {0};
    shown->SetSelectPIds(1, ids, ENT_PID_POINT);
    ENTU_DrawSelectMarkers(shown, 0);
    // Marker rectangles keep their negative edges, unlike those of EraseExtents, where they become
    // 0.
    EXPECT_EQ(gArea.rect[0], -4);
    EXPECT_EQ(gArea.rect[3], 4);
    // The callback is global and would go on recording in later tests if it stayed installed.
    ENTU_SetInvalidRectProc(nullptr);
}

// What takes an entity off the screen invalidates its area, so that the next update repaints
// what lay under it: painting it in the background colour (4) wipes what crosses it too.
TEST_F(EntUtilTest, ErasingModesInvalidateTheAreaAndDrawingModesDoNot) {
    struct Case {
        short mode;
        bool invalidates;
    } const cases[] = {{0, true},  {4, true},   {5, true},  {1, false},
                       {2, false}, {-2, false}, {20, false}};
    ENTU_SetInvalidRectProc(RecordArea);
    globals->m_curWindow = 3;
    EntData* e = Add(ENT_BASE, {Pt3D(100, 100, 0), Pt3D(200, 150, 0)});
    e->CalcExtents(17);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.mode);
        // Reset for each mode, so that a count above 0 can only come from the call that follows.
        gArea = InvalidArea();
        e->DrawAllWindows(c.mode);
        EXPECT_EQ(gArea.count > 0, c.invalidates);
        if (!c.invalidates) continue;
        EXPECT_EQ(gArea.window, 3);
        short const* r = e->m_extents->winRect;
        // All four comparisons are strict: an area equal to the window rectangle would leave out
        // the pen and its margin.
        EXPECT_TRUE(gArea.rect[0] < r[0] && gArea.rect[1] < r[1] && gArea.rect[2] > r[2] &&
                    gArea.rect[3] > r[3])
            << "the whole image with a margin";
    }
    ENTU_SetInvalidRectProc(nullptr);
}

// Every area asked to be invalidated, in order.
std::vector<std::array<short, 5>> gAreas;
void LogArea(short window, short left, short top, short right, short bottom) {
    // Unlike RecordArea this keeps each call in order, as element 0 for the window and 1 to 4 for
    // left, top, right and bottom.
    gAreas.push_back({window, left, top, right, bottom});
}

// A batch of erases invalidates each window's first area at once (the window is made current as
// before) and the rest as one rectangle about them when the outermost batch ends.
TEST_F(EntUtilTest, ABatchOfErasesInvalidatesTheFirstAndThenTheUnionOfTheRest) {
    ENTU_SetInvalidRectProc(LogArea);
    EntData* a = Add(ENT_BASE, {Pt3D(100, 100, 0), Pt3D(120, 110, 0)});
    EntData* b = Add(ENT_BASE, {Pt3D(300, 200, 0), Pt3D(310, 220, 0)});
    EntData* c = Add(ENT_BASE, {Pt3D(50, 400, 0), Pt3D(60, 420, 0)});
    for (EntData* e : {a, b, c})
        e->CalcExtents(17);
    // The area one erase alone invalidates.
    auto alone = [](EntData* e, short window) {
        // Expected areas are measured from single erases outside a batch, so no margin is written
        // into the cases. If an erase invalidates nothing, at(0) throws and the test fails.
        gAreas.clear();
        globals->m_curWindow = window;
        EraseExtents(e);
        return gAreas.at(0);
    };
    const auto ra = alone(a, 3), rb = alone(b, 3), rc = alone(c, 4);
    using Area = std::array<short, 5>;
    // The union takes the smaller left and top and the larger right and bottom. The window is set
    // to 3 by hand, because c was measured in window 4 and only its coordinates are reused.
    const Area bc{3, std::min(rb[1], rc[1]), std::min(rb[2], rc[2]), std::max(rb[3], rc[3]),
                  std::max(rb[4], rc[4])};
    struct Case {
        const char* what;
        std::function<void()> erase;
        std::vector<Area> before, after; // while the batch lives, and once it has ended
    } const cases[] = {
        {"one window",
         [&] {
             // The area of a goes out at once, while b and c are held back and merged.
             for (EntData* e : {a, b, c})
                 EraseExtents(e);
         },
         {Area{ra[0], ra[1], ra[2], ra[3], ra[4]}},
         {bc}},
        {"two windows",
         [&] {
             // Each window has its own first area, so a and c both go out at once. Only b remains
             // for the end, and a union of one is that area itself.
             EraseExtents(a);
             globals->m_curWindow = 4;
             EraseExtents(c);
             globals->m_curWindow = 3;
             EraseExtents(b);
         },
         {ra, Area{4, rc[1], rc[2], rc[3], rc[4]}},
         {rb}},
        {"a whole window among them",
         [&] {
             EraseExtents(a);
             // In the shaded mode b asks for the whole window, written as right and bottom -1.
             // That value must win over c: taking the larger edges would turn it into an ordinary
             // rectangle about c.
             RenderOptions.renderMode = 5;
             EraseExtents(b);
             RenderOptions.renderMode = 1;
             EraseExtents(c);
         },
         {ra},
         {Area{3, 0, 0, -1, -1}}},
        {"nested",
         [&] {
             EraseExtents(a);
             // This batch ends when the function returns, before the first comparison. It must not
             // send anything then, because the outer one is still open. The name matters: an
             // unnamed object would end at once.
             const ENTU_EraseBatch inner;
             EraseExtents(b);
             EraseExtents(c);
         },
         {ra},
         {bc}},
        {"one erase", [&] { EraseExtents(a); }, {ra}, {}},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.what);
        gAreas.clear();
        globals->m_curWindow = 3;
        {
            const ENTU_EraseBatch batch;
            k.erase();
            globals->m_curWindow = 3;
            // Checked inside the block, while the batch is still alive; the comparison after the
            // block comes once its destructor has sent the rest.
            EXPECT_EQ(gAreas, k.before);
        }
        std::vector<Area> all = k.before;
        all.insert(all.end(), k.after.begin(), k.after.end());
        EXPECT_EQ(gAreas, all);
    }
    gAreas.clear();
    EraseExtents(a);
    EraseExtents(b);
    EXPECT_EQ(gAreas.size(), 2u) << "without a batch each erase invalidates at once";
    ENTU_SetInvalidRectProc(nullptr);
}

// An entity that counts its exclusive-or drawings.
class BandEntity : public EntData {
public:
    // The counter lives outside the entity, so it can still be read once the entity has been
    // destroyed.
    explicit BandEntity(int* drawn) : drawn_(drawn) { m_flags.SetType(ENT_BASE); }
    void Draw(short mode) override {
        if (mode == 2 || mode == -2) ++*drawn_;
    }
    int* drawn_;
};

// A repaint draws again the rubber bands it wiped: those drawn in exclusive-or an odd number of
// times in that window, until the entity is drawn or erased in another mode or destroyed.
TEST_F(EntUtilTest, ARepaintRedrawsTheRubberBandsOnTheScreenOnly) {
    // With modes 2, -2, 2 there are three exclusive-or drawings, an odd number, so the band is on
    // the screen. With 2, -2 the second removed the first. Any other mode afterwards ends the
    // band.
    struct Case {
        const char* name;
        std::vector<short> modes;
        bool shown;
    } const cases[] = {{"drawn as a band", {2}, true},
                       {"and taken away", {2, -2}, false},
                       {"moved: taken away and drawn again", {2, -2, 2}, true},
                       {"then drawn for good", {2, 1}, false},
                       {"then erased", {2, 0}, false},
                       {"then painted in the background colour", {2, 4}, false}};
    globals->m_curWindow = 3;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        int drawn = 0;
        BandEntity e(&drawn);
        for (short m : c.modes)
            e.DrawAllWindows(m);
        // The drawings that set up the case are dropped from the count, leaving those made by the
        // redraw.
        drawn = 0;
        ENTU_RedrawRubberBands(4);
        EXPECT_EQ(drawn, 0) << "another window";
        ENTU_RedrawRubberBands(3);
        EXPECT_EQ(drawn, c.shown ? 1 : 0);
    }
    int drawn = 0;
    {
        // The inner block ends the entity's life while its band is still shown, so its destruction
        // has to take it off the list of bands.
        BandEntity gone(&drawn);
        gone.DrawAllWindows(kDrawXor);
    }
    ENTU_RedrawRubberBands(3); // would touch the destroyed entity
    // The 1 is the drawing made while the entity lived; the redraw must not add to it.
    EXPECT_EQ(drawn, 1);
}

// Drawing a line of segment pairs in the 2D path leaves its points as they were: a drawing
// view's hidden-line curves, drawn at every repaint, kept moving otherwise.
TEST_F(EntUtilTest, DrawingSegmentPairsLeavesTheirPoints) {
    // Turns the 3D path off so that Draw takes the 2D one.
    if (globals) globals->m_draw3D = 0;
    // Seen from the front, where view and model coordinates differ.
    ViewClass front;
    // The eye lies on the negative Y axis with Z up, so height in the view is model z. View
    // coordinates written back into the points would differ from the originals.
    front.MakeView(Pt3D(0, -500, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    front.SetWinLimits(0, 0, 400, 400);
    // front is a local object, so the global pointer must be set back before the test ends, or it
    // would dangle.
    ViewClass* const kept = curview;
    curview = &front;
    const Pt3D pairs[4] = {Pt3D(10, 20, 2), Pt3D(30, 20, 2), Pt3D(30, 40, -3), Pt3D(10, 40, 5)};
    LineClass line(pairs[0], pairs[1]);
    // Four points in the segment subtype are two separate pieces, 0 to 1 and 2 to 3.
    line.AssignPts(pairs, 4);
    line.m_flags.SetSubType(ENT_SUB_LINE_SEGMENTS);
    // Drawn several times, because a shift at each repaint adds up.
    for (int i = 0; i < 3; ++i)
        line.Draw(kDrawNormal);
    curview = kept;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(line.m_pts[k].x, pairs[k].x);
        EXPECT_DOUBLE_EQ(line.m_pts[k].y, pairs[k].y);
        EXPECT_DOUBLE_EQ(line.m_pts[k].z, pairs[k].z);
    }
}

TEST_F(EntUtilTest, LineWidthsAndColours) {
    // The pen goes to the current port: an off-screen world here.
    GWorldPtr world = SYS_MakeOffscreen(4, 4);
    ASSERT_NE(world, nullptr);
    auto fore = [world] {
        const unsigned short* c = world->port.foreColor;
        // Port colours have 16 bits per channel. 65535 / 255 is 257, so a stored 1285 gives back
        // 5.
        return RGB8(static_cast<unsigned char>(c[0] / 257), static_cast<unsigned char>(c[1] / 257),
                    static_cast<unsigned char>(c[2] / 257));
    };
    EntData* e = Add(ENT_BASE);
    e->m_flags.pen.SetWidth(2.7f).SetRGB(RGB8(5, 6, 7));
    ENTU_SetColor(e, 1, nullptr);
    // The width is cut to whole pixels, not rounded: 2.7 gives 2.
    EXPECT_EQ(gPenWidth, 2);
    EXPECT_EQ(world->port.penSize, 2);
    EXPECT_EQ(globals->m_penMode, 1);
    EXPECT_TRUE(fore() == RGB8(5, 6, 7));
    ENTU_SetColor(e, 10, nullptr);
    // Mode 10 widens the pen by the selection size from the preferences, on top of the entity's
    // own 2.
    EXPECT_EQ(gPenWidth, 2 + prefs->m_select->m_selectSize);
    ENTU_SetColor(e, 0, nullptr);
    EXPECT_EQ(globals->m_penMode, 0);
    // Mode 0 paints with the background colour, which is how the entity is wiped.
    EXPECT_TRUE(fore() == prefs->m_color->GetBackground());
    // Once the layer has a colour of its own, it takes precedence over the pen's (5, 6, 7).
    layerlist->SetColor(e->m_flags.layerId, RGB8(9, 9, 9));
    ENTU_SetColor(e, 1, nullptr);
    EXPECT_TRUE(fore() == RGB8(9, 9, 9));
    globals->m_printing = 1;
    RGB8 white(255, 255, 255);
    // The cast picks the overload that takes one byte instead of an RGB8.
    layerlist->SetColor(e->m_flags.layerId, static_cast<unsigned char>(255));
    ENTU_SetColor(e, 1, &white);
    EXPECT_TRUE(fore() == RGB8(0, 0, 0)) << "white prints black";
    globals->m_printing = 0;
    SYS_DisposeGWorld(world);
}

TEST(SurfAnal, CopyRecordAndPainting) {
    SurfAnalData a;
    a.m_envMap = 1;
    a.m_draftPercent = 25;
    a.m_count = 3;
    a.m_curvatures = reinterpret_cast<double*>(std::malloc(sizeof(double) * 6));
    SurfAnalData b = a;
    EXPECT_EQ(b.m_count, 3);
    // If the pointer were copied, two records would hold one buffer. The count of 3 is copied all
    // the same, so it does not prove that the arrays exist; the pointer has to be tested.
    EXPECT_EQ(b.m_curvatures, nullptr) << "the cached arrays are not copied";
    EXPECT_EQ(b.m_envMap, 1);
    // Assigning a record to itself must not reset its values.
    b = b;
    EXPECT_EQ(b.m_envMap, 1);
    // Both modes must bring the values back, with the same mode for writing and reading. A fresh
    // record each time means that they come from the stream.
    for (char mode : {char(1), char(2)}) {
        TempStream s;
        EXPECT_EQ(a.WriteSurfAnalData(s.Handle(), mode), 1);
        s.Rewind();
        SurfAnalData c;
        EXPECT_EQ(c.ReadSurfAnalData(s.Handle(), mode), 1);
        EXPECT_EQ(c.m_envMap, 1);
        EXPECT_EQ(c.m_curvaturePlot, 0);
        EXPECT_DOUBLE_EQ(c.m_draftPercent, 25);
    }
    // Reading from handle 0 is reported as a failure with 0.
    EXPECT_EQ(a.ReadSurfAnalData(0, 2), 0);

    // The source object is left out only when analysis is on and an opaque map hides it. With
    // analysis off nothing covers it, and at 50 percent it shows through, so it must be painted.
    RenderOptions.surfaceAnalysis = 0;
    EXPECT_TRUE(a.needToPaintSourceObject());
    RenderOptions.surfaceAnalysis = 1;
    EXPECT_FALSE(a.needToPaintSourceObject()) << "an opaque environment map covers it";
    a.m_envPercent = 50;
    EXPECT_TRUE(a.needToPaintSourceObject());
    RenderOptions.surfaceAnalysis = 0;
}

} // namespace
