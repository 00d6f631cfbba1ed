// Lights as glyphs in a wireframe view: their size follows the view, their extents and what a
// pick box finds.
#include "interaction/selection/entsel.h"
#include "model/views/light.h"
#include "model/views/testing/pixelview.h"
#include "model/views/testing/recording_output.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LightGlyph : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = curview;
        curview = &view_;
    }
    void TearDown() override { curview = saved_; }
    // The glyph's box in model units.
    static Pt3D Size(LightClass& light) {
        Pt3D mn(1e12, 1e12, 1e12), mx(-1e12, -1e12, -1e12);
        light.GetExtents(0, &mn, &mx);
        return mx - mn;
    }
    // The number of polylines the glyph drew.
    static long Strokes(LightClass& light) {
        RecordingOutput out;
        light.Draw(1);
        return out.moves;
    }

    TestPixelView view_{400, 400}; // 400 units wide: glyph size S = 10
    ViewClass* saved_ = nullptr;
};

TEST_F(LightGlyph, TheGlyphKeepsItsSizeOnScreen) {
    LightClass distant(kLightDistant, Pt3D(100, 100, 0), Pt3D(0, 0, -1), 1);
    const Pt3D near = Size(distant);
    // Two circles of radius S along the aim, the centre arrow 3.5 S long.
    EXPECT_NEAR(near.z, 35, 1e-9);
    EXPECT_NEAR(near.x, 20, 0.5);
    view_.viewMax.x = 800; // zoomed out by 2
    const Pt3D far = Size(distant);
    EXPECT_NEAR(far.z, 2 * near.z, 1e-9);
    EXPECT_NEAR(far.x, 2 * near.x, 1e-9);
}

TEST_F(LightGlyph, ASpotsConeFollowsItsAimWhenTheAimIsShown) {
    LightClass spot(kLightSpot, Pt3D(100, 100, 0), Pt3D(0, 0, -1), 1);
    spot.m_pts[1] = Pt3D(100, 100, -50);
    spot.m_coneAngle = 90;
    // Without the aim the cone is 2 S long (the centre arrow, 3.5 S, reaches beyond it).
    EXPECT_NEAR(Size(spot).z, 35, 1e-9);
    EXPECT_NEAR(Size(spot).x, 40, 0.5) << "a 90 degree cone as wide as twice its length";
    const long plain = Strokes(spot);
    spot.m_flags.displayBits = ENT_SHOW_POINTS;
    EXPECT_NEAR(Size(spot).z, 50, 1e-9);
    EXPECT_NEAR(Size(spot).x, 100, 0.5);
    // The aim line and twelve cone lines instead of four.
    EXPECT_EQ(Strokes(spot), plain + 9);
    spot.m_flags.selected = 1;
    EXPECT_EQ(Strokes(spot), plain + 9) << "whatever the selection";
}

TEST_F(LightGlyph, TheInnerConeIsDrawnOnlyWithADelta) {
    LightClass spot(kLightSpot, Pt3D(100, 100, 0), Pt3D(1, 0, 0), 1);
    spot.m_coneAngle = 45;
    spot.m_coneDelta = 0;
    const long without = Strokes(spot);
    spot.m_coneDelta = 5;
    EXPECT_EQ(Strokes(spot), without + 1);
}

TEST_F(LightGlyph, ALineLightsTubeGrowsWithItsLength) {
    struct Case {
        double length, radius;
    };
    // W = 400: r = 0.005 W below 5 units, length / 1000 W up to 100, 0.1 W beyond. Arrows of
    // 0.05 W = 20 stand out of the circles across the line, so the glyph's width across it is
    // (r + 20) times a factor of the circles' sampling.
    double factor = 0;
    for (Case c : {Case{3, 2}, Case{50, 20}, Case{200, 40}}) {
        SCOPED_TRACE(c.length);
        LightClass line(kLightLine, 1);
        const Pt3D pts[2] = {Pt3D(100, 100, 0), Pt3D(100 + c.length, 100, 0)};
        line.AssignPts(pts, 2);
        const double k = Size(line).y / (2 * (c.radius + 20));
        if (factor == 0) factor = k;
        EXPECT_NEAR(k, factor, 1e-9);
    }
    EXPECT_GT(factor, 0.5);
    LightClass two(kLightLine, 1), three(kLightLine, 1);
    const Pt3D pts[3] = {Pt3D(100, 100, 0), Pt3D(150, 100, 0), Pt3D(150, 150, 0)};
    two.AssignPts(pts, 2);
    three.AssignPts(pts, 3);
    // A middle point adds its four connecting lines and no circle.
    EXPECT_EQ(Strokes(three), Strokes(two) + 4);
}

// Erasing a light repaints its window box and a few pixels around it: the box must hold every
// pixel the glyph draws, the arrowheads' wings too.
TEST_F(LightGlyph, TheWindowBoxCoversEveryPixelTheGlyphDraws) {
    struct Case {
        const char* name;
        unsigned char kind;
    } const cases[] = {{"distant", kLightDistant},
                       {"spot", kLightSpot},
                       {"point", kLightPoint},
                       {"line", kLightLine}};
    constexpr int kEraseMargin = 5;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        LightClass light(c.kind, Pt3D(150, 200, 0), Pt3D(1, 0, 0), 1);
        if (c.kind == kLightLine) {
            const Pt3D pts[2] = {Pt3D(150, 200, 0), Pt3D(250, 200, 0)};
            light.AssignPts(pts, 2);
        }
        light.CalcExtents(17);
        ASSERT_NE(light.m_extents, nullptr);
        short const* box = light.m_extents->winRect;
        RecordingOutput out;
        light.Draw(1);
        std::vector<std::pair<short, short>> drawn;
        for (auto const& seg : out.segments) {
            drawn.emplace_back(seg.x1, seg.y1);
            drawn.emplace_back(seg.x2, seg.y2);
        }
        for (auto const& shape : out.shapes)
            for (size_t i = 0; i < shape.xs.size(); ++i)
                drawn.emplace_back(shape.xs[i], shape.ys[i]);
        ASSERT_FALSE(drawn.empty());
        for (auto [x, y] : drawn) {
            EXPECT_GE(x, box[0] - kEraseMargin);
            EXPECT_LE(x, box[2] + kEraseMargin);
            EXPECT_GE(y, box[1] - kEraseMargin);
            EXPECT_LE(y, box[3] + kEraseMargin);
        }
    }
}

TEST_F(LightGlyph, AnAmbientLightHasNoGlyphAndIsNeverPicked) {
    LightClass ambient(kLightAmbient, 0.3);
    const Pt3D pts[1] = {Pt3D(100, 100, 0)};
    ambient.AssignPts(pts, 1);
    Pt3D mn(1, 2, 3), mx(4, 5, 6);
    ambient.GetExtents(0, &mn, &mx);
    EXPECT_EQ(mn.x, 1);
    EXPECT_EQ(mx.z, 6);
    EXPECT_EQ(Strokes(ambient), 0);
    double box[4] = {0, 0, 400, 400};
    SelectStruct request{};
    SelectInfoStruct info;
    EXPECT_EQ(ambient.EntSelect(request, box, &info), 0);
}

TEST_F(LightGlyph, APickNearTheGlyphFindsTheLight) {
    // Seen from the top, a point light at (100, 100) aimed along +x: its glyph centre is at
    // (110, 100), S = 10 either side.
    LightClass light(kLightPoint, Pt3D(100, 100, 0), Pt3D(1, 0, 0), 1);
    struct Case {
        const char* what;
        double box[4];
        short hit;
    };
    const Case cases[] = {
        {"on the centre", {108, 98, 112, 102}, 1},
        {"at the glyph's edge", {119, 98, 125, 102}, 1},
        {"beside it", {121, 98, 125, 102}, 0},
        {"below it", {108, 60, 112, 89}, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        double box[4] = {c.box[0], c.box[1], c.box[2], c.box[3]};
        SelectStruct request{};
        SelectInfoStruct info;
        EXPECT_EQ(light.EntSelect(request, box, &info), c.hit);
        if (c.hit) {
            EXPECT_EQ(info.kind, 2);
            EXPECT_EQ(info.entity, &light);
            EXPECT_EQ(info.pickCount, 1);
        }
    }
}

TEST_F(LightGlyph, AnAreaLightIsMeasuredAndPickedByItsEmitter) {
    LightClass area(kLightArea, 1);
    const Pt3D pts[1] = {Pt3D(0, 0, 0)};
    area.AssignPts(pts, 1);
    Pt3D mn(1, 1, 1), mx(2, 2, 2);
    area.GetExtents(0, &mn, &mx);
    EXPECT_EQ(mn.x, 1) << "no emitter: the box stays";
    double box[4] = {0, 0, 400, 400};
    SelectStruct request{};
    SelectInfoStruct info;
    EXPECT_EQ(area.EntSelect(request, box, &info), 0);
    area.m_faceList = std::make_unique<FaceListClass>();
    area.m_faceList->Init(0, 4, 4, 1);
    const DPt3D up(0, 0, 1);
    for (Pt3D c : {Pt3D(200, 200, 0), Pt3D(240, 200, 0), Pt3D(240, 230, 0), Pt3D(200, 230, 0)}) {
        area.m_faceList->AddVertex(0, c.x, c.y, c.z);
        area.m_faceList->AddNormal(0, &up);
    }
    area.m_faceList->AddFacet(0, 0, 1, 2, 3, 0, 1, 2, 3);
    LightClass bare(kLightArea, 1);
    bare.AssignPts(pts, 1);
    bare.m_faceList = std::make_unique<FaceListClass>(*area.m_faceList);
    bare.m_faceList->FacePtrIndex(0)[0].normal[0] = 9; // a normal out of its array
    area.GetExtents(0, &mn, &mx);
    EXPECT_EQ(mn.x, 200);
    EXPECT_EQ(mx.y, 230);
    double onIt[4] = {210, 210, 215, 215};
    EXPECT_EQ(area.EntSelect(request, onIt, &info), 1);
    double off[4] = {300, 300, 310, 310};
    EXPECT_EQ(area.EntSelect(request, off, &info), 0);
    // The facet's four edges, and an arrow along each corner's normal.
    EXPECT_EQ(Strokes(bare), 4 + 3 * (Strokes(area) - 4) / 4);
}

} // namespace
