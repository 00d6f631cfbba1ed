// Section line labels: display points per subtype and flag, the letters per arrow style, the
// ends sliding along the line, the view named after the letter, and the explode that matches
// the drawing.
#include "model/dimensions/ndimkinds.h"
#include "model/dimensions/ndimsection.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/mat.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Compares coordinate by coordinate to within 1e-9, so a failure names the axis that is off and
// the test goes on to its remaining checks.
void Near(Pt3D const& a, Pt3D const& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

// Builds a label between p0 and p2 with their midpoint as point 1, so a caller gives the two ends
// only. Both letters are the same text, and the leg length is 0.5, which the expected values below
// rely on. Regen comes last because it works from the points, flags and texts set before it.
std::unique_ptr<SectionDimen> Label(unsigned char sub, Pt3D p0, Pt3D p2, short flip, short style,
                                    char const* letter = "A") {
    auto d = std::make_unique<SectionDimen>();
    d->m_flags.SetSubType(sub);
    d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    d->dimData.firstOffset = 0.5;
    d->dimData.textHeight = 0.2;
    d->dimData.legacySectionStyle = style;
    d->SetFlipDirection(flip);
    const Pt3D pts[3] = {p0, (p0 + p2) * 0.5, p2};
    d->AssignPts(pts, 3);
    d->SetTextStr(0, letter);
    d->SetTextStr(1, letter);
    d->Regen();
    return d;
}

// Points 1 and 2 are the ends of the line, 0 and 3 the leg ends on one side, 4 and 5 those on the
// other. Subtype 100 puts the legs along the X axis and 99 along the Y axis whatever the line's
// direction, while 101 takes them across the line itself. The flag swaps the two sides.
TEST(SectionLabel, DisplayPointsPerSubtypeAndFlag) {
    struct Case {
        unsigned char sub;
        short flip;
        Pt3D dp0, dp4;
    };
    const Case cases[] = {
        {100, 0, {0.5, 0, 0}, {-0.5, 0, 0}},
        {100, 1, {-0.5, 0, 0}, {0.5, 0, 0}},
        {99, 0, {0, 0.5, 0}, {0, -0.5, 0}},
        {99, 1, {0, -0.5, 0}, {0, 0.5, 0}},
        // n = (P2 - P0) x Z = (0,4,0) x (0,0,1) = +X; DP0 = P0 - n L'.
        {101, 0, {-0.5, 0, 0}, {0.5, 0, 0}},
        {101, 1, {0.5, 0, 0}, {-0.5, 0, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.sub) << " " << c.flip);
        auto d = Label(c.sub, Pt3D(0, 0, 0), Pt3D(0, 4, 0), c.flip, 0);
        // Stops here on a wrong count, since the checks below index all six points.
        ASSERT_EQ(d->m_numDPts, 6);
        Near(Pt3D(d->m_dpts[0]), c.dp0);
        Near(Pt3D(d->m_dpts[1]), Pt3D(0, 0, 0));
        Near(Pt3D(d->m_dpts[2]), Pt3D(0, 4, 0));
        Near(Pt3D(d->m_dpts[3]), c.dp0 + Pt3D(0, 4, 0));
        Near(Pt3D(d->m_dpts[4]), c.dp4);
        Near(Pt3D(d->m_dpts[5]), c.dp4 + Pt3D(0, 4, 0));
        EXPECT_EQ(d->DirectionIsFlipped(), c.flip);
    }
}

TEST(SectionLabel, LetterPositions) {
    // Horizontal, other style, flag set: 0.224 + L from the line whatever the height.
    for (double height : {0.2, 1.0}) {
        auto d = Label(99, Pt3D(0, 0, 0), Pt3D(4, 0, 0), 1, 1);
        d->dimData.textHeight = height;
        // The height is set in the label's data and in the first letter too, so a position that
        // depended on either would differ between 0.2 and 1.0 instead of staying at 0.724.
        d->GetTextPtr(0)->SetHeight(float(height), 1);
        d->Regen();
        EXPECT_NEAR(d->GetTextPtr(0)->m_pts[0].y, 0.224 + 0.5, 1e-9) << height;
        EXPECT_NEAR(d->GetTextPtr(1)->m_pts[0].y, 0.224 + 0.5, 1e-9) << height;
    }
    // The letters follow the legs to the other side when the label flips.
    for (unsigned char sub : {99, 100, 101}) {
        SCOPED_TRACE(int(sub));
        // The line runs across the direction of the legs: along X for 99, whose legs go along Y,
        // and along Y for the others.
        const Pt3D p2 = sub == 99 ? Pt3D(4, 0, 0) : Pt3D(0, 4, 0);
        auto a = Label(sub, Pt3D(0, 0, 0), p2, 0, 1);
        auto b = Label(sub, Pt3D(0, 0, 0), p2, 1, 1);
        const Pt3D legA = Pt3D(a->m_dpts[4]), legB = Pt3D(b->m_dpts[4]);
        const Pt3D ta = a->GetTextPtr(0)->m_pts[0], tb = b->GetTextPtr(0)->m_pts[0];
        // P0 is the origin, so the leg end is itself the vector from the line to that side. The
        // sign of the dot product with it tells the sides apart: positive with legA, negative
        // opposite.
        const Pt3D across = legA - Pt3D(0, 0, 0);
        auto side = [&](Pt3D const& p) { return p.x * across.x + p.y * across.y; };
        EXPECT_GT(side(ta) * side(legA), 0) << "letter beside its leg";
        EXPECT_GT(side(tb) * side(legB), 0) << "flipped: letter and leg on the other side";
        EXPECT_LT(side(ta) * side(tb), 0);
    }
    // A two-point label without a view places its letters by the model-space rule.
    auto two = Label(101, Pt3D(0, 0, 0), Pt3D(0, 4, 0), 0, 0);
    EXPECT_TRUE(std::isfinite(two->GetTextPtr(0)->m_pts[0].x));
    EXPECT_GT(two->GetTextPtr(0)->m_pts[0].x, 0) << "beside the outer leg ends (P0 + n L)";
    // A label with only one letter places nothing.
    auto one = Label(100, Pt3D(0, 0, 0), Pt3D(0, 4, 0), 0, 1);
    one->FreeTextPtr(1);
    // Taken by value before the offset goes from 0.5 to 2; a Regen that still placed the remaining
    // letter would move it away from this point.
    const Pt3D before = one->GetTextPtr(0)->m_pts[0];
    one->dimData.firstOffset = 2;
    one->Regen();
    Near(one->GetTextPtr(0)->m_pts[0], before);
}

TEST(SectionLabel, AnEndSlidesAlongTheLineAndPointOneMovesAll) {
    auto d = Label(100, Pt3D(0, 0, 0), Pt3D(0, 4, 0), 0, 0);
    Matrix4 m;
    m.translate(3, -1, 0);
    d->AddSelectPId(0, 1);
    // Point 0 is asked to go to (3, -1, 0), but the line runs along Y, so the X part is dropped
    // and it lands at (0, -1, 0). The other end stays.
    d->Modify(1, m, nullptr);
    Near(d->GetPts(0), Pt3D(0, -1, 0));
    Near(d->GetPts(2), Pt3D(0, 4, 0));
    EXPECT_EQ(d->m_flags.IsDeleted(255), 0);
    // Point 0 must leave the selection first, so that point 1 alone drives the next move. That one
    // applies the whole translation to both ends: (0, -1) becomes (3, -2) and (0, 4) becomes (3,
    // 3).
    d->RemoveSelectPId(0, 1);
    d->AddSelectPId(1, 1);
    d->Modify(1, m, nullptr);
    Near(d->GetPts(0), Pt3D(3, -2, 0));
    Near(d->GetPts(2), Pt3D(3, 3, 0));
}

TEST(SectionLabel, TheLinkedViewIsNamedAfterAShortLetter) {
    // Static, so that the lambda can write to it without a capture. It outlives each pass and is
    // therefore cleared at the start of the loop.
    static std::string named;
    DIMEN_NameSectionViewProc = [](EntData*, char const* name) { named = name; };
    for (char const* letter : {"A", "ABCD"}) {
        SCOPED_TRACE(letter);
        named.clear();
        // Declared before the label, so it is destroyed after it and the link never points to a
        // dead entity while the label exists.
        LineClass view(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        auto d = Label(100, Pt3D(0, 0, 0), Pt3D(0, 4, 0), 0, 0, letter);
        ASSERT_EQ(LINK_AddPCLink(d.get(), &view, LINK_AUXVIEW_DIMENSION, 0, 1), 1);
        // The Regen inside Label ran before the link existed; this one finds the linked view and
        // can name it.
        d->Regen();
        EXPECT_EQ(named, std::string(letter).size() <= 3 ? letter : "");
    }
    DIMEN_NameSectionViewProc = nullptr;
}

TEST(SectionLabel, ExplodeGivesWhatIsDrawn) {
    // The arrows the label draws, tip then tail.
    static std::vector<std::pair<Pt3D, Pt3D>> drawn;
    DimenKindDrawHooks& hooks = DIMEN_KindDrawHooks();
    // A copy, not a reference: the hook table is shared, and the arrow entry is about to be
    // replaced.
    const DimenKindDrawHooks kept = hooks;
    hooks.arrow = [](Pt3D const& tip, Pt3D const& from, Pt3D const&, double, double, short, short) {
        drawn.emplace_back(tip, from);
    };
    struct Case {
        short style;
        int lines;
    };
    const Case cases[] = {{0, 5}, {1, 3}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.style);
        auto d = Label(100, Pt3D(0, 0, 0), Pt3D(0, 4, 0), 0, c.style);
        // Drops the arrows of the previous style, so that the count below covers this label's
        // drawing alone.
        drawn.clear();
        SectionDimen::DrawSection(*d, 1);
        ASSERT_EQ(drawn.size(), 2u);
        kvoList out;
        SectionDimen::SectionExplode(*d, out);
        ASSERT_EQ(out.Qty(), c.lines);
        std::vector<std::pair<Pt3D, Pt3D>> exploded;
        for (long i = 0; i < out.Qty(); ++i) {
            auto* l = static_cast<LineClass*>(out.Data(i));
            // The tip is the end that carries the arrow: point 0 for a start arrow, point 1 for an
            // end arrow. Both are turned into the tip-then-tail order of the hook, and a line with
            // two arrows would give two pairs.
            if (l->m_flags.pen.QryShowArrowStart())
                exploded.emplace_back(l->GetPts(0), l->GetPts(1));
            if (l->m_flags.pen.QryShowArrowEnd()) exploded.emplace_back(l->GetPts(1), l->GetPts(0));
        }
        ASSERT_EQ(exploded.size(), drawn.size());
        // Pairs are compared by index, so the exploded lines must carry their arrows in the order
        // in which they are drawn.
        for (size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(i);
            Near(exploded[i].first, drawn[i].first);
            Near(exploded[i].second, drawn[i].second);
        }
        // The exploded lines belong to the caller, and the list does not free them here.
        for (long i = 0; i < out.Qty(); ++i)
            delete static_cast<EntData*>(out.Data(i));
    }
    hooks = kept;
}

} // namespace
