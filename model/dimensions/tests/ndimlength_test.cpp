// Length dimensions: the value along the curve, segment counts by resolution, explosion, ends
// tracked by point ids and drags that stick, the side flipped by the text point, freezing.
#include "model/dimensions/ndimlength.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimkinds.h"
#include "model/entities/linkmgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Shifts within the drawing plane only; z stays 0, so a drag made with it keeps the dimension in
// the plane of its line.
Matrix4 Move(double x, double y) {
    Matrix4 m;
    return m.translate(x, y, 0);
}

// A dimension of the stretch 0.25 to 0.75 of a line four long, offset 0.5.
struct Fixture {
    // Declared before dim, so it is destroyed after it; the destructor body has removed the link
    // by then.
    LineClass line{Pt3D(0, 0, 0), Pt3D(4, 0, 0)};
    std::unique_ptr<LengthDimen> dim = std::make_unique<LengthDimen>();
    // The points and parameters describe the same stretch: 0.25 * 4 = 1 and 0.75 * 4 = 3. Only two
    // points are assigned; the third, the text anchor, appears with the first Regen, which each
    // test runs for itself.
    Fixture() {
        const Pt3D pts[2] = {Pt3D(1, 0, 0), Pt3D(3, 0, 0)};
        dim->AssignPts(pts, 2);
        dim->startParam = 0.25;
        dim->endParam = 0.75;
        dim->dimData.firstOffset = 0.5;
        dim->SetText("#");
        LINK_AddPCLink(&line, dim.get(), kDimLinkLinear, 0, 1);
    }
    // Runs while both ends of the link still exist. The freezing test has already unlinked by
    // itself, so there this is a second removal of the same link.
    ~Fixture() { LINK_RemovePCLink(&line, dim.get()); }
};

// Explodes the dimension and counts the pieces by type. An arrow is counted where a line's pen
// shows one at its start. Explode hands the pieces over to the caller, so each is deleted once its
// flags have been read.
long Lines(DimenClass& d, long* arrows, long* texts) {
    kvoList pieces;
    d.Explode(pieces);
    long lines = 0;
    *arrows = *texts = 0;
    for (long i = 0; i < pieces.Qty(); ++i) {
        auto* e = static_cast<EntData*>(pieces.Data(i));
        if (e->m_flags.type == ENT_LINE) {
            ++lines;
            *arrows += e->m_flags.pen.QryShowArrowStart();
        }
        *texts += e->m_flags.type == ENT_TEXT;
        delete e;
    }
    return lines;
}

TEST(LengthDimenTest, TheValueAndSegmentsFollowTheCurveAndResolution) {
    Fixture f;
    ASSERT_EQ(f.dim->Regen(), 1);
    // The line is 4 long, so the stretch measures 4 * (0.75 - 0.25) = 2.
    EXPECT_NEAR(f.dim->GetDimValue(), 2, 1e-9);
    // Two points went in; the layout appended the anchor as point 2.
    ASSERT_EQ(f.dim->NumDefPts, 3);
    EXPECT_NEAR(f.dim->GetPts(2).y, 0.5, 1e-9) << "the anchor at the offset";
    struct Case {
        unsigned char level;
        long segments;
    };
    // The counts don't rise steadily with the level: level 4 has 249 segments and level 5 only
    // 124. At level 0, 49 segments make 2 * 49 + 4 = 102 display points and explode into 49 + 4 =
    // 53 lines.
    const Case cases[] = {{0, 49}, {1, 54}, {2, 69}, {3, 94}, {4, 249}, {5, 124}};
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.level));
        // No Regen follows, so SetResolution itself has to rebuild the display points that are
        // counted next.
        f.dim->SetResolution(c.level);
        ASSERT_EQ(f.dim->m_numDPts, 2 * c.segments + 4);
        EXPECT_NEAR(f.dim->m_dpts[0].y, 0.5, 1e-6);
        long arrows = 0, texts = 0;
        EXPECT_EQ(Lines(*f.dim, &arrows, &texts), c.segments + 4);
        EXPECT_EQ(arrows, 2);
        EXPECT_EQ(texts, 1);
    }
}

// Covers both ways an end can be held, by a point id or by its parameter, and the change from the
// first to the second when the end is dragged.
TEST(LengthDimenTest, TrackedEndsFollowTheirPointAndADraggedEndSticks) {
    Fixture f;
    f.dim->parentPointId2 = 1; // the end sits on the line's second point
    f.dim->endParam = 1.0;
    ASSERT_EQ(f.dim->Regen(), 1);
    // From 0.25 * 4 = 1 to the line's end at 4.
    EXPECT_NEAR(f.dim->GetDimValue(), 3, 1e-9);
    f.line.m_pts[1] = Pt3D(6, 0, 0);
    // The line is brought up to date before the dimension, which measures along it.
    f.line.Regen();
    ASSERT_EQ(f.dim->Regen(), 1);
    // The tracked end follows the line's point; the other keeps its parameter (1.5 of 6).
    EXPECT_NEAR(f.dim->GetDimValue(), 4.5, 1e-9);
    // Dragging the tracked end off the point: it stays where it was dropped.
    SelectPId ids[1] = {{1, 1}};
    // The selection is set by hand, array and count together, and both are cleared again after the
    // drag so that the next Regen sees no selection.
    f.dim->SelectPIds(ids);
    f.dim->m_numSelectPIds = 1;
    // The end goes from (6, 0) to (4, 0.3), a little off the line. The checks below expect it back
    // on the curve at x = 4.
    f.dim->Modify(1, Move(-2, 0.3), nullptr);
    f.dim->SelectPIds(nullptr);
    f.dim->m_numSelectPIds = 0;
    ASSERT_EQ(f.dim->Regen(), 1);
    // Dropping the id is what makes the drag last: with the id kept, Regen would put the end back
    // on the line's point at 6. The start is still at 1.5, so the value is 4 - 1.5 = 2.5.
    EXPECT_EQ(f.dim->parentPointId2, 0);
    EXPECT_NEAR(f.dim->GetPts(1).x, 4, 1e-9);
    EXPECT_NEAR(f.dim->GetDimValue(), 2.5, 1e-9);
}

// The side is kept in a flag and the distance in the offset, so a text point that crosses the
// curve sets the flag and leaves the offset positive.
TEST(LengthDimenTest, TheTextPointSetsTheOffsetAndSide) {
    Fixture f;
    ASSERT_EQ(f.dim->Regen(), 1);
    EXPECT_FALSE(f.dim->dimData.dimFlags & kDimLengthFlipped);
    // With no point selected, the anchor goes from y = 0.5 to 0.5 - 1.5 = -1, which reads as
    // offset 1.0 on the flipped side.
    f.dim->Modify(1, Move(0, -1.5), nullptr);
    EXPECT_TRUE(f.dim->dimData.dimFlags & kDimLengthFlipped) << "crossed to the other side";
    EXPECT_NEAR(f.dim->FirstOffset(1), 1.0, 1e-9);
    EXPECT_NEAR(f.dim->m_dpts[0].y, -1.0, 1e-6);
}

// Once the link is gone there is no curve to measure. The next Regen turns the display points into
// definition points, and the dimension goes on as a fixed drawing with the value 0.
TEST(LengthDimenTest, WithoutItsCurveItFreezesAndDrawsTheSame) {
    Fixture f;
    ASSERT_EQ(f.dim->Regen(), 1);
    // Noted while the curve is still linked, as the reference for the frozen state.
    const long points = f.dim->m_numDPts;
    const Pt3D first(f.dim->m_dpts[0]);
    LINK_RemovePCLink(&f.line, f.dim.get());
    ASSERT_EQ(f.dim->Regen(), 1);
    ASSERT_EQ(f.dim->NumDefPts, points);
    EXPECT_DOUBLE_EQ(f.dim->GetPts(0).y, first.y);
    EXPECT_DOUBLE_EQ(f.dim->GetDimValue(), 0);
    long arrows = 0, texts = 0;
    // Inverts the display point count, 2 * segments + 4, to get the segments back: 102 points give
    // 49 segments and 53 lines, as before freezing.
    EXPECT_EQ(Lines(*f.dim, &arrows, &texts), (points - 4) / 2 + 4);
    EXPECT_EQ(arrows, 2);
    // No single point is selected, so the frozen points shift together; the first stands for them
    // here.
    f.dim->Modify(2, Move(1, 0), nullptr);
    EXPECT_DOUBLE_EQ(f.dim->GetPts(0).x, first.x + 1) << "it moves as a whole";
}

// The arrowheads are drawn in a hairline and the pen is given back after them.
TEST(LengthDimenTest, TheArrowheadsAreDrawnInAHairline) {
    // Static, because the hooks below are lambdas without captures and can reach only variables
    // with static storage.
    static short width = 3;
    static std::vector<short> atArrows;
    // Drops what an earlier run of this test in the same process may have recorded.
    atArrows.clear();
    DimenKindDrawHooks& h = DIMEN_KindDrawHooks();
    // The hook table is shared by the process, so a copy is kept and put back after the drawing.
    const DimenKindDrawHooks saved = h;
    h.polyline = [](Pt3D const*, long, short) {};
    h.arrow = [](Pt3D const&, Pt3D const&, Pt3D const&, double, double, short, short) {
        atArrows.push_back(width);
    };
    // Sets the new width and returns the old one, which is how the drawing code can give the pen
    // back afterwards.
    h.penWidth = [](short w) { return std::exchange(width, w); };
    Fixture f;
    ASSERT_EQ(f.dim->Regen(), 1);
    LengthDimen::DrawLength(*f.dim, 1);
    h = saved;
    // One entry for each arrowhead, both drawn at width 1; the width is then 3 again, as it was
    // before the drawing.
    EXPECT_EQ(atArrows, (std::vector<short>{1, 1}));
    EXPECT_EQ(width, 3);
}

// The constructor derives the parameters from points given on the curve. A start only 0.01 off the
// line is refused, which shows as a dimension without definition points.
TEST(LengthDimenTest, TheImportersConstructorRefusesPointsOffTheCurve) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LengthDimen off(&line, Pt3D(1, 0.01, 0), Pt3D(3, 0, 0), Pt3D(), Pt3D(0, 0, 1));
    EXPECT_EQ(off.NumDefPts, 0);
    LengthDimen on(&line, Pt3D(3, 0, 0), Pt3D(4, 0, 0), Pt3D(), Pt3D(0, 0, 1));
    ASSERT_EQ(on.NumDefPts, 2);
    // 3 / 4 = 0.75 and 4 / 4 = 1.0, found without a Regen.
    EXPECT_NEAR(on.startParam, 0.75, 1e-9);
    EXPECT_NEAR(on.endParam, 1.0, 1e-9);
    EXPECT_EQ(on.parentPointId2, 1) << "the end on the line's second point is tracked";
}

} // namespace

namespace {

// Gives the first point of a text item. A missing item yields a far-off point, so a near
// comparison with a real coordinate fails instead of reading through null.
Pt3D At(DimenClass& d, short item) {
    TextClass* t = d.GetTextPtr(item);
    return t && t->m_pts ? t->m_pts[0] : Pt3D(1e9, 1e9, 0);
}

// Takes the middle of the box from two opposite corners, which holds for a turned box as well.
Pt3D Centre(DimenClass const& d, unsigned flags) {
    Pt3D b[5];
    d.GetCornerPoints(flags, b);
    return Pt3D((b[0].x + b[2].x) / 2, (b[0].y + b[2].y) / 2, 0);
}

// Corners 0 and 3 are the left and right ends of a text's lower edge, so corner 3 tells where the
// next item to the right may start.
Pt3D Corner(DimenClass& d, short item, int corner) {
    Pt3D c[5];
    TextClass* t = d.GetTextPtr(item);
    if (t && t->m_pts) t->GetCornerPoints(0, t->m_pts[0], c);
    return c[corner];
}

// Lays out one value with different companions and checks where these stand relative to it. Which
// checks apply depends on the tolerance type and on the text items the layout made.
TEST(LengthDimenTest, TolerancesSuffixPrefixAndAlternateUnitsStandAroundTheAnchor) {
    struct Case {
        const char* what;
        const char* text;
        short tolerance;
    };
    const Case cases[] = {
        {"deviations", "#", 3},    {"limits", "#", 5},
        {"suffix", "# mm", 1},     {"prefix", "L=#", 1},
        {"both", "L=# mm", 1},     {"dual inline", "#", 12},
        {"dual stacked", "#", 11}, {"limits and suffix", "# mm", 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.dim->TextPlacement(3);
        f.dim->ToleranceType(c.tolerance);
        f.dim->SetText(c.text);
        ASSERT_EQ(f.dim->Regen(), 1);
        // The anchor belongs to the dimension line, not to the text, so it stays at offset 0.5 in
        // each case.
        const Pt3D anchor = f.dim->GetPts(2);
        ASSERT_NEAR(anchor.y, 0.5, 1e-9);
        const Pt3D value = At(*f.dim, kDimTextValue);
        const Pt3D right = Corner(*f.dim, kDimTextValue, 3);
        if (c.tolerance == 3) {
            const Pt3D up = At(*f.dim, kDimTextUpperTol), low = At(*f.dim, kDimTextLowerTol);
            EXPECT_GT(up.y, value.y);
            EXPECT_LT(low.y, value.y);
            EXPECT_NEAR(up.x, right.x, 1e-6) << "right of the value";
            EXPECT_NEAR(low.x, right.x, 1e-6);
        }
        if (c.tolerance == 5) {
            const Pt3D second = At(*f.dim, kDimTextUpperTol);
            EXPECT_LT(second.y, value.y) << "the second limit under the first";
            EXPECT_NEAR(second.x, value.x, 1e-6);
        }
        if (c.tolerance == 3 || c.tolerance == 5 || c.tolerance == 11) {
            // Centred on the anchor before the suffix and prefix.
            const Pt3D m = Centre(*f.dim, c.tolerance == 11 ? 0 : 3);
            // Of the types checked here only "limits and suffix" has a space in its text. Its
            // suffix widens the group on one side, so centring along x isn't expected of it.
            if (!std::strchr(c.text, ' ')) {
                EXPECT_NEAR(m.x, anchor.x, 1e-6);
            }
            EXPECT_NEAR(m.y, anchor.y, 1e-6);
        }
        // The suffix keeps its leading space, which makes the gap after the value.
        if (TextClass* suffix = f.dim->GetTextPtr(kDimTextSuffix)) {
            EXPECT_STREQ(suffix->m_text, " mm");
            const Pt3D s = At(*f.dim, kDimTextSuffix);
            EXPECT_GT(s.x, value.x);
            if (c.tolerance == 5)
                EXPECT_LT(s.y, value.y) << "centred on the two limit lines";
            else
                EXPECT_NEAR(s.y, value.y, 1e-6) << "on the value's baseline";
        }
        if (f.dim->GetTextPtr(kDimTextPrefix)) {
            const Pt3D p = At(*f.dim, kDimTextPrefix);
            // Solved for the prefix's right end: a prefix 0.4 wide ends 0.05 * 0.4 = 0.02 left of
            // the value.
            EXPECT_NEAR(Corner(*f.dim, kDimTextPrefix, 3).x,
                        value.x - 0.05 * (Corner(*f.dim, kDimTextPrefix, 3).x - p.x), 1e-6)
                << "its width and 5 % left of the value";
            EXPECT_NEAR(p.y, value.y, 1e-6);
        }
        if (c.tolerance == 1) {
            // The suffix and prefix keep the group centred along the curve, but for the
            // prefix's gap of 5 % of its width.
            double gap = 0;
            // Half of the 5 %, because a gap that widens the box on the left moves its centre by
            // half as much: 0.01 for a prefix 0.4 wide.
            if (f.dim->GetTextPtr(kDimTextPrefix))
                gap = 0.025 *
                      (Corner(*f.dim, kDimTextPrefix, 3).x - Corner(*f.dim, kDimTextPrefix, 0).x);
            EXPECT_NEAR(Centre(*f.dim, 0).x, anchor.x - gap, 1e-6);
        }
        TextClass* v = f.dim->GetTextPtr(kDimTextValue);
        ASSERT_NE(v, nullptr);
        if (c.tolerance == 12) {
            const std::string s = v->m_text;
            // The value 2 in the other unit is 2 * 25.4 = 50.8. Only the beginning is compared, so
            // the number of decimals stays open.
            EXPECT_NE(s.find(" [50.8"), std::string::npos) << s;
            EXPECT_EQ(s.back(), ']');
        }
        TextClass* dual = f.dim->GetTextPtr(kDimTextDualValue);
        // Stacked units use a text item of their own, while the inline form writes both into the
        // value's text; that item must then be absent.
        if (c.tolerance == 11) {
            ASSERT_NE(dual, nullptr);
            EXPECT_EQ(std::string(dual->m_text).substr(0, 6), " [50.8") << dual->m_text;
            EXPECT_LT(At(*f.dim, kDimTextDualValue).y, value.y) << "under the value";
        } else {
            EXPECT_EQ(dual, nullptr);
        }
    }
}

} // namespace

namespace {

// The layout splits the value over three text items: the whole number stays in the value item, and
// numerator and denominator get their own.
TEST(LengthDimenTest, AStackedFractionStandsRightOfTheWholeNumberAtTwoThirdsHeight) {
    Fixture f;
    // (0.875 - 0.25) * 4 = 2.5, which shows as 2 and 1/2.
    f.dim->endParam = 0.875; // 2.5 long
    f.dim->TextPlacement(3);
    f.dim->ToleranceType(1);
    f.dim->StackedFraction(1);
    f.dim->SetText("#");
    ASSERT_EQ(f.dim->Regen(), 1);
    TextClass* num = f.dim->GetTextPtr(kDimTextNumerator);
    TextClass* den = f.dim->GetTextPtr(kDimTextDenominator);
    TextClass* v = f.dim->GetTextPtr(kDimTextValue);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(num, nullptr);
    ASSERT_NE(den, nullptr);
    EXPECT_STREQ(v->m_text, "2");
    EXPECT_STREQ(num->m_text, "1");
    EXPECT_STREQ(den->m_text, "2");
    const double h = 0.6666 * f.dim->TextHeight(1);
    EXPECT_NEAR(num->GetHeight(nullptr, 1), h, 1e-4);
    EXPECT_NEAR(den->GetHeight(nullptr, 1), h, 1e-4);
    const Pt3D right = Corner(*f.dim, kDimTextValue, 3);
    EXPECT_GT(At(*f.dim, kDimTextNumerator).y, At(*f.dim, kDimTextDenominator).y);
    // The fraction may touch the whole number's right edge; the slack only absorbs rounding.
    EXPECT_GE(At(*f.dim, kDimTextNumerator).x, right.x - 1e-6) << "right of the whole number";
}

} // namespace

namespace {

// Regen has to succeed on each of these inputs. Swapped parameters still measure a positive 2 and
// equal ones 0; for the rest the value only has to be finite.
TEST(LengthDimenTest, BadParametersAndTooFewPointsGiveAFiniteValueAndNoCrash) {
    struct Case {
        const char* what;
        double start, end;
        int points;
        double value; // < 0: any finite value
    };
    const Case cases[] = {
        {"equal parameters", 0.4, 0.4, 2, 0}, {"before the start", -0.5, 0.5, 2, -1},
        {"past the end", 0.5, 1.5, 2, -1},    {"reversed", 0.75, 0.25, 2, 2},
        {"one point", 0.25, 0.75, 1, -1},     {"no points", 0.25, 0.75, 0, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.dim->startParam = c.start;
        f.dim->endParam = c.end;
        if (c.points < 2) {
            const Pt3D one(1, 0, 0);
            // Replaces the fixture's two points by one or by none; null goes with a count of 0.
            f.dim->AssignPts(c.points ? &one : nullptr, c.points);
        }
        EXPECT_EQ(f.dim->Regen(), 1);
        const double v = f.dim->GetDimValue();
        EXPECT_TRUE(std::isfinite(v));
        if (c.value >= 0) {
            EXPECT_NEAR(v, c.value, 1e-9);
        }
        long arrows = 0, texts = 0;
        // The counts are not checked; the explosion only has to get through the odd layout.
        Lines(*f.dim, &arrows, &texts);
    }
}

} // namespace
