#include "foundation/base/kvolist.h"
#include "foundation/geometry/v3.h"
#include "model/curves/curverecord.h"
#include "model/curves/ellipse.h"
#include "model/curves/tests/freeform_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDeg = 0.017453292519943295;

class EllipseTest : public CurveEntityTest {
protected:
    // A 2:1 ellipse about the origin in the XY plane from start to end degrees.
    EllipseClass* Oval(double start, double end, double major = 2.0, double minor = 1.0) {
        return Own(new EllipseClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), major,
                                    minor / major, start, end, 2));
    }
    // The nearest point of the curve (the arc and its ends) to p by dense search and refinement.
    static Pt3D Nearest(EllipseClass* e, Pt3D const& p) {
        const double from = e->IsFull() ? 0.0 : e->StartAngle(), sweep = e->Sweep();
        double best = 1e300, at = 0.0;
        for (int i = 0; i <= 3600; ++i) {
            Pt3D q;
            e->PointAtAngle(from + sweep * i / 3600.0, &q, nullptr);
            if ((q - p).length() < best) {
                best = (q - p).length();
                at = from + sweep * i / 3600.0;
            }
        }
        for (double step = 0.05; step > 1e-12; step *= 0.5)
            for (double cand : {std::max(from, at - step), std::min(from + sweep, at + step)}) {
                Pt3D q;
                e->PointAtAngle(cand, &q, nullptr);
                if ((q - p).length() < best) {
                    best = (q - p).length();
                    at = cand;
                }
            }
        Pt3D q;
        e->PointAtAngle(at, &q, nullptr);
        return q;
    }
};

TEST_F(EllipseTest, ProjectionAnswersTheParameterOfItsFoot) {
    struct Case {
        const char* name;
        double start, end;
    };
    for (const Case& c : {Case{"full", 0, 360}, Case{"arc", 30, 250},
                          Case{"wrapping arc", 300, 420}, Case{"from 10 once round", 10, 370}}) {
        SCOPED_TRACE(c.name);
        EllipseClass* e = Oval(c.start, c.end);
        for (Pt3D p : {Pt3D(3, 1, 0), Pt3D(-1, 2, 0.5), Pt3D(0.3, -0.2, 0), Pt3D(-2.5, -0.4, 0),
                       Pt3D(1.2, 0.9, 0)}) {
            Pt3D foot, tangent;
            double t = 0.0;
            const short r = e->ProjectPoint(0, p, &foot, &tangent, &t);
            // CalcOnePoint(t) is the foot, on or off the arc.
            EXPECT_PT_NEAR(At(e, t), foot.x, foot.y, foot.z, 1e-9);
            if (r == 1) {
                // The nearest point of the whole ellipse, on the arc.
                const Pt3D n = Nearest(e, p);
                EXPECT_PT_NEAR(foot, n.x, n.y, n.z, 1e-7);
                EXPECT_GE(t, 0.0);
                EXPECT_LE(t, 1.0);
            } else {
                // Off the arc: its nearer end.
                EXPECT_TRUE(t == 0.0 || t == 1.0);
                EXPECT_LE((p - foot).length(), (p - At(e, 1.0 - t)).length());
            }
        }
    }
}

TEST_F(EllipseTest, ProjectionOffAnArcGoesToTheNearerEndOrRunsOnWithExtend) {
    EllipseClass* e = Oval(0, 90);
    Pt3D foot, tangent;
    double t = 0.0;
    // Nearest to the point of angle 135: off the arc, nearer to its end (0, 1).
    EXPECT_EQ(e->ProjectPoint(0, Pt3D(-1.5, 0.8, 0), &foot, &tangent, &t), 0);
    EXPECT_EQ(t, 1.0);
    EXPECT_PT_NEAR(foot, 0, 1, 0, 1e-9);
    EXPECT_EQ(e->ProjectPoint(1, Pt3D(-1.5, 0.8, 0), &foot, &tangent, &t), 1);
    EXPECT_GT(t, 1.0);
    EXPECT_PT_NEAR(At(e, t), foot.x, foot.y, foot.z, 1e-9);
}

TEST_F(EllipseTest, RecordsRoundTripInBothForms) {
    EllipseClass* e = Oval(15.5, 200.25, 3.25, 1.125);
    e->ReverseNormals(1);
    for (char mode : {char(1), char(2)}) {
        EllipseClass back;
        ExpectRoundTrip(e, &back, mode);
        EXPECT_EQ(back.m_flags.subtype, 5);
        EXPECT_EQ(back.MajorRadius(), 3.25);
        EXPECT_EQ(back.MinorRadius(), 1.125);
        EXPECT_EQ(back.StartAngle(), 15.5);
        EXPECT_EQ(back.EndAngle(), 200.25);
        EXPECT_EQ(back.ReverseNormals(), 1);
        EXPECT_PT_NEAR(back.YAxis(), 0, 1, 0, 0);
    }
}

TEST_F(EllipseTest, ARecordOfAnotherVersionIsSkippedWhole) {
    for (char mode : {char(1), char(2)}) {
        // Write a record of version 7 by hand: size field, version, some payload.
        ScratchStream v7;
        {
            CurveRecordWriter frame(v7.Handle(), mode);
            FILEIO_write_short(v7.Handle(), mode, 7);
            FILEIO_write_double(v7.Handle(), mode, 1.0);
            FILEIO_write_double(v7.Handle(), mode, 2.0);
            frame.Finish();
        }
        FILEIO_write_short(v7.Handle(), mode, 4242);
        v7.Rewind();
        EllipseClass back;
        back.Radii(5, 4);
        EXPECT_EQ(back.ReadOther(v7.Handle(), mode), ENT_READ_DROP);
        EXPECT_EQ(back.MajorRadius(), 5.0);
        EXPECT_EQ(FILEIO_read_short(v7.Handle(), mode), 4242) << "the next record is in step";
        EXPECT_EQ(back.ReadOther(v7.Handle(), 4), ENT_READ_DROP);
    }
}

TEST_F(EllipseTest, SubtypesDeriveTheirAxesAndRadii) {
    // Subtype 1: two opposite corners.
    auto* box = Own(new EllipseClass());
    box->m_flags.SetSubType(1);
    const Pt3D corners[2] = {{0, 0, 0}, {4, 2, 0}};
    box->AssignPts(corners, 2);
    ASSERT_EQ(box->Regen(), 1);
    EXPECT_PT_NEAR(box->Center(), 2, 1, 0, 1e-12);
    EXPECT_NEAR(box->MajorRadius(), 2, 1e-12);
    EXPECT_NEAR(box->MinorRadius(), 1, 1e-12);
    box->MajorRadius(3);
    EXPECT_PT_NEAR(box->m_pts[1], 6, 2, 0, 1e-12);
    EXPECT_PT_NEAR(box->Center(), 3, 1, 0, 1e-12);

    // Subtype 6: centre and corner.
    auto* six = Own(new EllipseClass());
    six->m_flags.SetSubType(6);
    const Pt3D cc[2] = {{0, 0, 0}, {3, -2, 0}};
    six->AssignPts(cc, 2);
    ASSERT_EQ(six->Regen(), 1);
    EXPECT_NEAR(six->MajorRadius(), 3, 1e-12);
    EXPECT_NEAR(six->MinorRadius(), 2, 1e-12);
    six->MinorRadius(5);
    EXPECT_PT_NEAR(six->m_pts[1], 3, -5, 0, 1e-12);

    // Subtype 2: major radius 3 along (-1, 0, 0) after the exchange, minor radius 1.
    auto* two = Own(new EllipseClass());
    two->m_flags.SetSubType(2);
    const Pt3D para[3] = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}};
    two->AssignPts(para, 3);
    ASSERT_EQ(two->Regen(), 1);
    EXPECT_NEAR(two->MajorRadius(), 3, 1e-12);
    EXPECT_NEAR(two->MinorRadius(), 1, 1e-12);
    EXPECT_PT_NEAR(two->XAxis(), -1, 0, 0, 1e-12);

    // Subtype 5: moving the centre moves its defining point, so it survives Regen.
    EllipseClass* five = Oval(0, 360);
    five->Center(Pt3D(1, 2, 3));
    ASSERT_EQ(five->Regen(), 1);
    EXPECT_PT_NEAR(five->Center(), 1, 2, 3, 0);
}

// The corner a tool placed is no point of the curve: a pick on it alone does not select the
// ellipse unless its defining points are shown; a pick on the curve does.
TEST_F(EllipseTest, APickOnItsCornerAloneDoesNotSelectIt) {
    auto* e = Own(new EllipseClass());
    e->m_flags.SetSubType(6);
    const Pt3D cc[2] = {{100, 100, 0}, {160, 130, 0}};
    e->AssignPts(cc, 2);
    ASSERT_EQ(e->Regen(), 1);
    struct Case {
        const char* name;
        Pt3D at;
        unsigned char testPoints, displayBits;
        bool hit;
    } cases[] = {
        {"the corner", Pt3D(160, 130, 0), 1, 0, false},
        {"the corner, points shown", Pt3D(160, 130, 0), 1, 1, true},
        {"the centre", Pt3D(100, 100, 0), 1, 0, false},
        {"the curve", Pt3D(160, 100, 0), 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e->m_flags.displayBits = c.displayBits;
        SelectStruct request;
        request.testPoints = c.testPoints;
        SelectInfoStruct info;
        ASSERT_TRUE(ENTSEL_NewRecord(&info));
        double box[4] = {c.at.x - 3, c.at.y - 3, c.at.x + 3, c.at.y + 3};
        EXPECT_EQ(e->EntSelect(request, box, &info) != 0, c.hit);
        ENTSEL_FreeRecord(&info);
    }
    e->m_flags.displayBits = 0;
}

TEST_F(EllipseTest, AParallelogramWhosePointLiesOnTheShortAxisStillGetsAYAxis) {
    // p1 - centre runs along the short axis found, which left the y axis zero: the other half
    // side gives it.
    for (auto para : {std::vector<Pt3D>{{0, 0, 0}, {0, 1, 0}, {3, 1, 0}},
                      std::vector<Pt3D>{{0, 0, 0}, {0, 1, 0}, {2, 1.5, 0}}}) {
        auto* e = Own(new EllipseClass());
        e->m_flags.SetSubType(2);
        e->AssignPts(para.data(), 3);
        ASSERT_EQ(e->Regen(), 1);
        const Pt3D x = e->XAxis(), y = e->YAxis();
        EXPECT_NEAR(x.length(), 1, 1e-12);
        EXPECT_NEAR(y.length(), 1, 1e-12);
        EXPECT_NEAR(x.x * y.x + x.y * y.y + x.z * y.z, 0, 1e-12);
        // The curve is the inscribed ellipse: it passes through c + u, c + v and their opposites.
        const Pt3D u = para[1] - para[0], v = para[2] - para[1];
        for (Pt3D p : {para[0] + u, para[0] + v, para[0] - u, para[0] - v}) {
            Pt3D foot;
            double t = 0;
            e->ProjectPoint(0, p, &foot, nullptr, &t);
            EXPECT_LT((foot - p).length(), 1e-9);
        }
    }
    // No parallelogram at all: the regeneration fails.
    auto* flat = Own(new EllipseClass());
    flat->m_flags.SetSubType(2);
    const Pt3D line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    flat->AssignPts(line, 3);
    EXPECT_EQ(flat->Regen(), 0);
}

TEST_F(EllipseTest, BreakingKeepsThePiecesOnTheEllipse) {
    for (auto [start, end] : {std::pair{0.0, 360.0}, std::pair{20.0, 300.0}}) {
        SCOPED_TRACE(start);
        EllipseClass* e = Oval(start, end);
        const Pt3D at = At(e, 0.4);
        e->EntBreak(1, 0.4, at);
        auto* a = dynamic_cast<EllipseClass*>(EntList[0]);
        auto* b = dynamic_cast<EllipseClass*>(EntList[1]);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_LT(DistanceFromCurve(a, e), 1e-9);
        EXPECT_LT(DistanceFromCurve(b, e), 1e-9);
        EXPECT_LT((At(a, 1) - at).length(), 1e-9);
        EXPECT_LT((At(b, 0) - at).length(), 1e-9);
        EXPECT_LT((At(a, 0) - At(e, 0)).length(), 1e-9);
        EXPECT_LT((At(b, 1) - At(e, 1)).length(), 1e-9);
        // The broken curve is the caller's; the pieces are in the drawing.
        EXPECT_NE(thelist->Find(a), nullptr);
    }

    // Two break points on a full ellipse: the arc between them and the rest.
    EllipseClass* full = Oval(0, 360);
    Pt3D pts[2] = {At(full, 0.1), At(full, 0.6)};
    kvoList pieces;
    full->Break(pts, 2, &pieces);
    ASSERT_EQ(pieces.Qty(), 2);
    for (long i = 0; i < pieces.Qty(); ++i) {
        auto* arc = Own(static_cast<EllipseClass*>(pieces.Data(i)));
        EXPECT_LT(DistanceFromCurve(arc, full), 1e-9);
        EXPECT_EQ(arc->m_flags.subtype, 5);
    }
    EXPECT_LT((At(static_cast<EllipseClass*>(pieces.Data(0)), 0) - pts[0]).length(), 1e-9);
    EXPECT_LT((At(static_cast<EllipseClass*>(pieces.Data(0)), 1) - pts[1]).length(), 1e-9);
    // One point on a full ellipse breaks nothing.
    kvoList none;
    full->Break(pts, 1, &none);
    EXPECT_EQ(none.Qty(), 0);
}

TEST_F(EllipseTest, AnEllipseIsNeverTrimmed) {
    EllipseClass* e = Oval(0, 180);
    EXPECT_EQ(e->TrimCurve(Pt3D(1, 1, 0), 1), 0);
    EXPECT_EQ(e->StartAngle(), 0);
    EXPECT_EQ(e->EndAngle(), 180);
}

TEST_F(EllipseTest, OffsetsStayAtTheirDistance) {
    EllipseClass* e = Oval(10, 170, 3, 1.5);
    CurveClass* off = e->Offset(2, 0, 0.25, Pt3D(0, 0, 1), Pt3D());
    ASSERT_NE(off, nullptr);
    Own(off);
    for (int i = 0; i <= 20; ++i) {
        const Pt3D p = At(off, i / 20.0);
        Pt3D foot;
        double t = 0;
        e->ProjectPoint(1, p, &foot, nullptr, &t);
        EXPECT_NEAR((p - foot).length(), 0.25, 1e-9);
    }
}

TEST_F(EllipseTest, ReversalKeepsTheArc) {
    EllipseClass* e = Oval(30, 120);
    const Pt3D s = At(e, 0), m = At(e, 0.5), f = At(e, 1);
    ASSERT_EQ(e->Direction(0), 1);
    EXPECT_NEAR(e->StartAngle(), 240, 1e-9);
    EXPECT_NEAR(e->EndAngle(), 330, 1e-9);
    EXPECT_PT_NEAR(e->YAxis(), 0, -1, 0, 0);
    EXPECT_LT((At(e, 0) - f).length(), 1e-9);
    EXPECT_LT((At(e, 0.5) - m).length(), 1e-9);
    EXPECT_LT((At(e, 1) - s).length(), 1e-9);

    // A parallelogram ellipse reverses by its corner and keeps its points too.
    auto* para = Own(new EllipseClass());
    para->m_flags.SetSubType(4);
    const Pt3D corners[3] = {{0, 0, 0}, {4, 0, 0}, {5, 2, 0}};
    para->AssignPts(corners, 3);
    para->Angles(20, 140);
    ASSERT_EQ(para->Regen(), 1);
    const Pt3D ps = At(para, 0), pm = At(para, 0.5), pf = At(para, 1);
    ASSERT_EQ(para->Direction(0), 1);
    EXPECT_LT((At(para, 0) - pf).length(), 1e-9);
    EXPECT_LT((At(para, 1) - ps).length(), 1e-9);
    EXPECT_LT((At(para, 0.5) - pm).length(), 1e-6);
}

TEST_F(EllipseTest, ScalingProjectingAndQuadrants) {
    EllipseClass* e = Oval(0, 360);
    Matrix4 grow;
    grow.scale(2, 2, 2);
    e->Modify(2, grow, nullptr);
    EXPECT_NEAR(e->MajorRadius(), 4, 1e-12);
    EXPECT_NEAR(e->MinorRadius(), 2, 1e-12);
    EXPECT_PT_NEAR(At(e, 0.25), 0, 2, 0, 1e-9);

    // Onto a parallel plane: a moved copy of the same kind.
    auto* flat = dynamic_cast<EllipseClass*>(e->ProjectCurve(Pt3D(0, 0, 5), Pt3D(0, 0, 1), 0));
    ASSERT_NE(flat, nullptr);
    Own(flat);
    EXPECT_EQ(flat->m_flags.subtype, 5);
    EXPECT_PT_NEAR(flat->Center(), 0, 0, 5, 1e-12);
    EXPECT_PT_NEAR(At(flat, 0.25), 0, 2, 5, 1e-9);

    // The quadrant points of an arc: those off it go to its nearer end.
    EllipseClass* arc = Oval(0, 90);
    Pt3D four[4];
    short n = 0;
    arc->GetQuadrants(four, &n);
    ASSERT_EQ(n, 4);
    EXPECT_PT_NEAR(four[0], 2, 0, 0, 1e-9);
    EXPECT_PT_NEAR(four[1], 0, 1, 0, 1e-9);
    EXPECT_PT_NEAR(four[2], 0, 1, 0, 1e-9);
    EXPECT_PT_NEAR(four[3], 0, 1, 0, 1e-9); // (0, -1) is nearer to (0, 1) than to (2, 0)
}

TEST_F(EllipseTest, CopiesWithoutPointsAreRefused) {
    auto* empty = Own(new EllipseClass());
    EXPECT_EQ(empty->Copy(Matrix4()), nullptr);
    EllipseClass* e = Oval(0, 90);
    Matrix4 move;
    move.translate(1, 2, 3);
    EllipseClass* copy = Own(e->Copy(move));
    ASSERT_NE(copy, nullptr);
    EXPECT_PT_NEAR(copy->Center(), 1, 2, 3, 1e-12);
    EXPECT_LT((At(copy, 0.5) - (At(e, 0.5) + Pt3D(1, 2, 3))).length(), 1e-9);
}

TEST_F(EllipseTest, CircleAnglesAreEllipseAngles) {
    EllipseClass* e = Oval(0, 360);
    double out = -1;
    EXPECT_EQ(ELL_ConvertCircleAngle(e, 45, out), 1);
    EXPECT_EQ(out, 45);
    Pt3D p;
    e->PointAtAngle(out, &p, nullptr);
    // The ellipse point right below the major circle's point at 45 degrees.
    EXPECT_NEAR(p.x, 2 * std::cos(45 * kDeg), 1e-12);
    EllipseClass* arc = Oval(0, 90);
    out = 7;
    EXPECT_EQ(ELL_ConvertCircleAngle(arc, 135, out), 0);
    EXPECT_EQ(out, 7);
}

} // namespace
