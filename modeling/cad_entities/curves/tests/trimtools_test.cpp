// The trim family driven through the platform's event seam: curves cut at selected boundaries
// by Simple Trim and Segment (Alt keeping the picked piece), Divide, Break Location and Join
// Curve, each change one undo step.

#include "modeling/cad_entities/curves/tests/curvetools_fixture.h"

#include <gmock/gmock.h>

namespace {

// Model x of a position u along the test line: 30 pixels a unit from x = 50.
double X(double u) {
    return 50 + 30 * u;
}

class TrimTools : public CurveTools {
protected:
    LineClass* AddLine(Pt3D a, Pt3D b) {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        l->Regen();
        return l;
    }
    // Vertical boundaries at the positions, selected.
    void Boundaries(std::vector<double> const& us) {
        for (double u : us) {
            LineClass* b = AddLine(Pt3D(X(u), 100, 0), Pt3D(X(u), 300, 0));
            gSelect->SelectOne(b, 0, 1, 0);
        }
    }
    // The live lines along y = 200 as (start u, end u), in list order.
    std::vector<std::pair<double, double>> Spans() {
        std::vector<std::pair<double, double>> out;
        for (LineClass* l : All<LineClass>(ENT_LINE))
            if (l->m_pts[0].y == 200 && l->m_pts[l->NumDefPts - 1].y == 200)
                out.push_back(
                    {(l->m_pts[0].x - 50) / 30, (l->m_pts[l->NumDefPts - 1].x - 50) / 30});
        return out;
    }
};

MATCHER_P(SpansNear, want, "") {
    if (arg.size() != want.size()) return false;
    for (size_t i = 0; i < want.size(); ++i)
        if (std::fabs(arg[i].first - want[i].first) > 1e-6 ||
            std::fabs(arg[i].second - want[i].second) > 1e-6)
            return false;
    return true;
}

TEST_F(TrimTools, BoundaryTrimsCutTheLineAndOneUndoRestoresIt) {
    using Spans_ = std::vector<std::pair<double, double>>;
    struct Case {
        const char* name;
        short option;   // 0 Simple Trim, 1 Segment
        double lineEnd; // the line runs from u = 0 to here
        double pick;    // where it is clicked
        unsigned short mods;
        Spans_ want;
    };
    const Case cases[] = {
        {"between the boundaries", 0, 10, 5, 0, {{0, 3}, {7, 10}}},
        {"outside both", 0, 10, 1, 0, {{3, 10}}},
        {"segment keeps every piece", 1, 10, 5, 0, {{0, 3}, {3, 7}, {7, 10}}},
        {"Alt extends a short line to the boundary", 0, 2, 1, kModOption, {{0, 3}}},
        {"Alt keeps the picked piece", 0, 10, 5, kModOption, {{3, 7}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        thelist->FreeList(1);
        gSelect->DeSelect(0);
        undoList_.Clear();
        AddLine(Pt3D(X(0), 200, 0), Pt3D(X(c.lineEnd), 200, 0));
        Boundaries({3, 7});
        TClick(Pt3D(X(c.pick), 200, 0), c.mods);
        // Alt goes up, and a moment passes.
        Move(X(c.pick) + 1, 210);
        Move(X(c.pick) + 2, 210);
        Run(trim_popup, c.option, TRIM_uio);
        EXPECT_THAT(Spans(), SpansNear(c.want)) << ::testing::PrintToString(Spans());
        EXPECT_EQ(TopUndo(), "Trim");
        UNDO_UndoCmd(0);
        EXPECT_THAT(Spans(), SpansNear(Spans_{{0, c.lineEnd}})) << "undo restores the line";
    }
}

TEST_F(TrimTools, ABoundaryThatMissesAsksWhetherTheWholeCurveGoes) {
    for (short answer : {0, 1}) {
        SCOPED_TRACE(answer);
        thelist->FreeList(1);
        gSelect->DeSelect(0);
        boxes_.clear();
        AnswerBoxes(answer);
        AddLine(Pt3D(X(0), 200, 0), Pt3D(X(2), 200, 0));
        Boundaries({7});
        TClick(Pt3D(X(1), 200, 0));
        Run(trim_popup, 0, TRIM_uio);
        EXPECT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(Spans().size(), answer ? 0u : 1u);
    }
}

TEST_F(TrimTools, BreakAndMergeHelpers) {
    // Sorting keeps each point with its parameter, equal parameters in their order.
    double t[4] = {0.7, 0.2, 0.7, 0.1};
    Pt3D p[4] = {Pt3D(7, 0, 0), Pt3D(2, 0, 0), Pt3D(7, 1, 0), Pt3D(1, 0, 0)};
    SortBreaks(t, p, 4);
    EXPECT_EQ(std::vector<double>(t, t + 4), (std::vector<double>{0.1, 0.2, 0.7, 0.7}));
    EXPECT_EQ(p[0], Pt3D(1, 0, 0));
    EXPECT_EQ(p[2], Pt3D(7, 0, 0));
    EXPECT_EQ(p[3], Pt3D(7, 1, 0));

    struct Case {
        const char* name;
        Pt3D a0, a1, b0, b1;
        long points; // of the join with Alt; 0 none
    };
    const Case cases[] = {
        {"collinear and touching", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(3, 0, 0), 2},
        {"collinear, b reversed", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(3, 0, 0), Pt3D(1, 0, 0), 2},
        {"at an angle", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), 3},
        {"with a gap", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 1, 0), Pt3D(3, 1, 0), 4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        LineClass a(c.a0, c.a1), b(c.b0, c.b1);
        EntData* joined = nullptr;
        ASSERT_EQ(JoinTwoCurves(&a, &b, 0.001, &joined), 1);
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(joined->NumDefPts, c.points);
        if (c.points == 2) {
            EXPECT_EQ(joined->m_pts[0], Pt3D(0, 0, 0));
            EXPECT_EQ(joined->m_pts[1], Pt3D(3, 0, 0));
        }
        delete joined;
    }
}

TEST_F(TrimTools, DivideCutsEqualLengthsAndOneLeavesTheCurve) {
    struct Case {
        long count;
        std::vector<double> ends; // piece ends along the line (units of 30)
    };
    const Case cases[] = {{3, {2, 4, 6}}, {1, {6}}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.count);
        thelist->FreeList(1);
        undoList_.Clear();
        AddLine(Pt3D(X(0), 200, 0), Pt3D(X(6), 200, 0));
        numDivides = c.count;
        TClick(Pt3D(X(1), 200, 0));
        Run(trim_popup, 2, TRIM_uio);
        std::vector<double> ends;
        for (auto const& s : Spans())
            ends.push_back(std::round(s.second * 1e6) / 1e6);
        EXPECT_EQ(ends, c.ends);
    }
    // A typed count below 1 is refused.
    numDivides = 4;
    Type(QBTrimModify, {0.5}, 0);
    EXPECT_EQ(numDivides, 4);
    Type(QBTrimModify, {2.7}, 0);
    EXPECT_EQ(numDivides, 2);
}

} // namespace
