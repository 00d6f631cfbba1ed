// Aligned section labels: arrow tails and letters by the flip flag, the path exploded as drawn,
// ends sliding along the path's line, and labels with too few points.
#include "model/dimensions/ndimaligned.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// z is not compared, so a wrong height above the plane would pass unnoticed here.
void Near(Pt3D const& a, Pt3D const& b, double tol = 1e-6) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// A path (0,0) - (2,0) - (2,-2) with its two extra points, arrows 0.5 long, letters "A".
std::unique_ptr<AlignedSectionDimen> Label(std::vector<Pt3D> pts) {
    auto d = std::make_unique<AlignedSectionDimen>();
    // The two axes fix the label's normal as +z, and the side on which the arrow tails stand is
    // worked out from that normal.
    d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    d->AssignPts(pts.data(), long(pts.size()));
    // This is the tail length. The field is written directly, so no setter gets a chance to move
    // the points.
    d->dimData.firstOffset = 0.5;
    d->dimData.textHeight = 0.2;
    d->SetTextStr(0, "A");
    d->SetTextStr(1, "A");
    return d;
}

// The first three points are the path and the last two are extra. Regen needs all five, although
// the extra ones do not show up in the display points checked below.
const std::vector<Pt3D> kPath = {{0, 0, 0}, {2, 0, 0}, {2, -2, 0}, {5, 5, 0}, {6, 6, 0}};

TEST(AlignedSectionTest, TheFlipFlagPutsTailsAndLettersOnEitherSide) {
    struct Case {
        short flip;
        Pt3D d0, d3;
    } const cases[] = {
        // (P1 - P0) x N = (2,0) x z = (0,-2): unflipped the tail goes against it, up.
        {0, {0, 0.5, 0}, {2.5, -2, 0}},
        {1, {0, -0.5, 0}, {1.5, -2, 0}},
    };
    // The far end follows the same rule with its own segment: (P2 - P1) x N = (0,-2) x z = (-2,0),
    // so the unflipped tail goes to x = 2 + 0.5 and the flipped one to 2 - 0.5.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.flip);
        auto d = Label(kPath);
        EXPECT_EQ(d->DirectionIsFlipped(), 1) << "made flipped";
        d->SetFlipDirection(c.flip);
        ASSERT_EQ(d->Regen(), 1);
        // The four points are tail, path start, path end, tail; the corner at (2,0) is not among
        // them.
        ASSERT_EQ(d->m_numDPts, 4);
        Near(Pt3D(d->m_dpts[0]), c.d0);
        Near(Pt3D(d->m_dpts[1]), Pt3D(0, 0, 0));
        Near(Pt3D(d->m_dpts[2]), Pt3D(2, -2, 0));
        Near(Pt3D(d->m_dpts[3]), c.d3);
        // The start letter is centred across its reading direction on the tail.
        TextClass* t = d->GetTextPtr(0);
        Pt3D k[5];
        t->GetCornerPoints(0, t->m_pts[0], k);
        EXPECT_NEAR((k[0].y + k[1].y) / 2, c.d0.y, 1e-6);
    }
}

TEST(AlignedSectionTest, ExplodeGivesTheArrowsAndEveryPathSegment) {
    auto d = Label(kPath);
    ASSERT_EQ(d->Regen(), 1);
    kvoList out;
    d->Explode(out);
    long lines = 0, arrows = 0;
    for (long i = 0; i < out.Qty(); ++i) {
        auto* e = static_cast<EntData*>(out.Data(i));
        if (e->m_flags.type == ENT_LINE) {
            ++lines;
            // Each arrow line may carry its head at either end, so both flags are added up; the
            // path segments must add none.
            arrows += e->m_flags.pen.QryShowArrowStart() + e->m_flags.pen.QryShowArrowEnd();
        }
        // Explode hands over newly made entities that the list does not free, so the receiver
        // deletes each one.
        delete e;
    }
    EXPECT_EQ(lines, 4) << "two arrows and the path's two segments";
    EXPECT_EQ(arrows, 2);
}

TEST(AlignedSectionTest, AnEndSlidesAlongThePathLineAndPointOneMovesAll) {
    auto d = Label({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {5, 5, 0}, {6, 6, 0}});
    ASSERT_EQ(d->Regen(), 1);
    Matrix4 m;
    m.translate(1, 3, 0);
    d->AddSelectPId(2, 1);
    // The path lies on the x axis, so of the move (1,3) just the part along it counts: the end
    // goes from (4,0) to (5,0).
    d->Modify(1, m, nullptr);
    Near(d->GetPts(2), Pt3D(5, 0, 0));
    EXPECT_EQ(d->m_flags.IsDeleted(255), 0);
    // The end must be deselected first, so that the second move is driven by point 1 alone. That
    // one carries the whole path by (1,3): the end goes from (5,0) to (6,3).
    d->RemoveSelectPId(2, 1);
    d->AddSelectPId(1, 1);
    d->Modify(1, m, nullptr);
    Near(d->GetPts(0), Pt3D(1, 3, 0));
    Near(d->GetPts(2), Pt3D(6, 3, 0));
}

TEST(AlignedSectionTest, ALabelWithTooFewPointsDrawsOnlyItsTexts) {
    // Three points are a complete path without the two extra points, and that still counts as too
    // few.
    for (long n : {0L, 1L, 3L}) {
        SCOPED_TRACE(n);
        std::vector<Pt3D> pts(kPath.begin(), kPath.begin() + n);
        auto d = Label(pts);
        d->Regen();
        EXPECT_EQ(d->m_numDPts, 0);
        // Drawing without display points must simply get through; nothing is checked beyond that.
        d->Draw(1);
        kvoList out;
        d->Explode(out);
        for (long i = 0; i < out.Qty(); ++i) {
            auto* e = static_cast<EntData*>(out.Data(i));
            EXPECT_NE(e->m_flags.type, ENT_LINE);
            delete e;
        }
    }
}

} // namespace
