// Ordinate dimensions: values from the series' origin, the jogged leader, the text direction,
// a series following its origin ordinate, explosion, copies and short point arrays.
#include "model/dimensions/ndimordinate.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/text.h"
#include "model/entities/linkmgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Compares x and y only, each within tol; z takes no part, so a case that depends on z needs its
// own check.
void Near(Pt3D const& a, Pt3D const& b, double tol = 1e-6) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// Point 0 is the origin of the series, point 1 the measured point and point 2 the text point. The
// dimension comes back not yet regenerated, so that a test can still change dimData before it
// calls Regen. The gap of 0.0625 set here is what the expected leader ends further down are
// calculated from.
std::unique_ptr<OrdinateDim> Ordinate(unsigned char sub, std::vector<Pt3D> pts) {
    auto d = std::make_unique<OrdinateDim>();
    d->m_flags.SetSubType(sub);
    d->AssignPts(pts.data(), long(pts.size()));
    d->dimData.valueInText = 1;
    d->dimData.toleranceType = 1;
    d->dimData.witnessGap = 0.0625;
    d->dimData.textHeight = 0.2;
    d->dimData.textPlacement = 1;
    return d;
}

// The horizontal subtype measures |x| from point 0 and the vertical one |y|, so (-3, 4) gives 3
// and not -3. With the origin flag the value is 0, whatever point was measured.
TEST(OrdinateDimenTest, ValuesAreUnsignedDistancesAlongTheMeasuringAxis) {
    struct Case {
        unsigned char sub;
        Pt3D measured;
        uint16_t flags;
        double value;
    } const cases[] = {
        {kDimSubOrdinateH, {3, 4, 0}, 0, 3},
        {kDimSubOrdinateV, {3, 4, 0}, 0, 4},
        {kDimSubOrdinateH, {-3, 4, 0}, 0, 3},
        {kDimSubOrdinateH, {3, 4, 0}, kDimFlagOrdinateOrigin, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(int(c.sub));
        auto d = Ordinate(c.sub, {{0, 0, 0}, c.measured, {c.measured.x, 8, 0}});
        d->dimData.dimFlags = c.flags;
        ASSERT_EQ(d->Regen(), 1);
        EXPECT_NEAR(d->GetDimValue(), c.value, 1e-12);
        ASSERT_NE(d->GetTextPtr(kDimTextValue), nullptr);
        // Only the origin row has flags: there Regen must also have pulled the measured point onto
        // point 0.
        if (c.flags) Near(d->GetPts(1), d->GetPts(0), 1e-12);
    }
}

// With the text 8 away, the leader runs from 0.0625 to 7.9375, one gap short at each end. The jogs
// lie 2 further in, at 2.0625 and 5.9375. That 2 is a quarter of the full 8, not of the 7.875 left
// between the gaps. The second row mirrors this below the measured point.
TEST(OrdinateDimenTest, TheLeaderJogsAQuarterOfTheWayAndStopsAGapShort) {
    struct Case {
        double textY;
        Pt3D r0, r1, r2, r3;
    } const cases[] = {
        {8, {3, 0.0625, 0}, {3, 2.0625, 0}, {3, 5.9375, 0}, {3, 7.9375, 0}},
        {-8, {3, -0.0625, 0}, {3, -2.0625, 0}, {3, -5.9375, 0}, {3, -7.9375, 0}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.textY);
        auto d = Ordinate(kDimSubOrdinateH, {{0, 0, 0}, {3, 0, 0}, {3, c.textY, 0}});
        ASSERT_EQ(d->Regen(), 1);
        ASSERT_EQ(d->m_numDPts, 4);
        Near(Pt3D(d->m_dpts[0]), c.r0);
        Near(Pt3D(d->m_dpts[1]), c.r1);
        Near(Pt3D(d->m_dpts[2]), c.r2);
        Near(Pt3D(d->m_dpts[3]), c.r3);
        // "Horizontal" text stands with the middle of its near edge on the text point.
        Pt3D b[5];
        ASSERT_TRUE(d->GetCornerPoints(3, b));
        // The near edge changes with the side: for text above the measured point it runs between
        // corners 0 and 3, for text below it between corners 1 and 2.
        Near(c.textY > 0 ? (b[0] + b[3]) / 2 : (b[1] + b[2]) / 2, d->GetPts(2));
    }
}

// Angles are in degrees. Placement 2 depends on the subtype, 90 for the horizontal one and 0 for
// the vertical one, while placement 1 keeps the text level on a horizontal ordinate.
TEST(OrdinateDimenTest, TextAnglesFollowPlacementAndSubtype) {
    struct Case {
        unsigned char sub, place;
        float angle;
    } const cases[] = {
        {kDimSubOrdinateH, 2, 90},
        {kDimSubOrdinateV, 2, 0},
        {kDimSubOrdinateH, 1, 0},
        {kDimSubOrdinateH, 4, 90},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(int(c.place));
        auto d = Ordinate(c.sub, {{0, 0, 0}, {3, 4, 0}, {3, 8, 0}});
        d->dimData.textPlacement = c.place;
        ASSERT_EQ(d->Regen(), 1);
        EXPECT_FLOAT_EQ(d->GetTextPtr(kDimTextValue)->GetAngle(nullptr), c.angle);
    }
}

TEST(OrdinateDimenTest, ASeriesFollowsItsOriginOrdinate) {
    auto origin = Ordinate(kDimSubOrdinateH, {{0, 0, 0}, {0, 0, 0}, {0, 2, 0}});
    origin->dimData.dimFlags = kDimFlagOrdinateOrigin;
    ASSERT_EQ(origin->Regen(), 1);
    std::vector<std::unique_ptr<OrdinateDim>> series;
    for (double x : {2.0, 5.0}) {
        series.push_back(Ordinate(kDimSubOrdinateH, {{0, 0, 0}, {x, 0, 0}, {x, 2, 0}}));
        ASSERT_TRUE(
            LINK_AddPCLink(origin.get(), series.back().get(), kDimLinkOrdinateOrigin, 0, 0));
        ASSERT_EQ(series.back()->Regen(), 1);
    }
    EXPECT_NEAR(series[0]->GetDimValue(), 2, 1e-12);
    Matrix4 m;
    m.translate(1, 0, 0);
    // The move shifts the origin from x = 0 to x = 1. The followers are then regenerated
    // explicitly, after the origin, and measure 2 - 1 = 1 and 5 - 1 = 4.
    origin->Modify(2, m, nullptr);
    for (auto& d : series)
        d->Regen();
    EXPECT_NEAR(series[0]->GetDimValue(), 1, 1e-12);
    EXPECT_NEAR(series[1]->GetDimValue(), 4, 1e-12);
    // The value text must be rebuilt as well, not just the number behind it.
    EXPECT_STREQ(series[1]->GetTextPtr(kDimTextValue)->m_text, "4");
    for (auto& d : series)
        LINK_RemovePCLink(origin.get(), d.get());
}

TEST(OrdinateDimenTest, ExplodeCopyAndShortPointArrays) {
    for (short type : {1, 7, 8}) {
        SCOPED_TRACE(type);
        auto d = Ordinate(kDimSubOrdinateH, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
        d->dimData.toleranceType = type;
        ASSERT_EQ(d->Regen(), 1);
        kvoList out;
        d->Explode(out);
        long lines = 0;
        for (long i = 0; i < out.Qty(); ++i) {
            auto* e = static_cast<EntData*>(out.Data(i));
            // The type is read before the piece is deleted; Explode leaves its pieces to the
            // caller.
            lines += e->m_flags.type == ENT_LINE;
            delete e;
        }
        // The four leader points make three lines. Tolerance kind 7 adds four more and kind 8 adds
        // one.
        EXPECT_EQ(lines, 3 + (type == 7 ? 4 : type == 8 ? 1 : 0));
    }
    auto d = Ordinate(kDimSubOrdinateH, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    ASSERT_EQ(d->Regen(), 1);
    Matrix4 m;
    m.translate(0, 5, 0);
    std::unique_ptr<EntData> copy(d->Copy(m));
    auto* c = dynamic_cast<OrdinateDim*>(copy.get());
    ASSERT_NE(c, nullptr);
    Near(c->GetPts(2), Pt3D(3, 9, 0));
    EXPECT_NE(c->m_flags.entityId, d->m_flags.entityId);
    // The copy is not regenerated here, so its text must have been moved by Copy itself.
    Near(c->GetTextPtr(kDimTextValue)->m_pts[0],
         d->GetTextPtr(kDimTextValue)->m_pts[0] + Pt3D(0, 5, 0));
    // Fewer than 3 points: no leader, nothing exploded but the texts, still a value.
    auto shortOne = Ordinate(kDimSubOrdinateV, {{0, 0, 0}, {1, 2, 0}});
    EXPECT_EQ(shortOne->Regen(), 1);
    EXPECT_EQ(shortOne->m_numDPts, 0);
    kvoList out;
    shortOne->Explode(out);
    for (long i = 0; i < out.Qty(); ++i) {
        auto* e = static_cast<EntData*>(out.Data(i));
        EXPECT_NE(e->m_flags.type, ENT_LINE);
        delete e;
    }
    EXPECT_NEAR(shortOne->GetDimValue(), 2, 1e-12);
}

} // namespace
