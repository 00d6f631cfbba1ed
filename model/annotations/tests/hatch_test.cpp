// Hatch settings: the pattern grammar, dashing, the scan lines inside boundaries, the record.
#include "model/annotations/hatch.h"

#include "foundation/base/kvolist.h"
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "interaction/ui/expeval/expeval.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Numbers are stored one after another without gaps, and a named pattern stores its own values.
// The result tells how the last token read fared, not whether every token was stored.
TEST(HatchPattern, TheSpecGrammarStoresPackedValuesAndTellsTheLastToken) {
    struct Case {
        const char* spec;
        short result;
        std::vector<double> values;
    };
    // A 0 in the middle is skipped and the result stays 1, but as the last token it gives 0. An
    // unreadable token ends the reading, so the 0.5 after bogus is lost. A ninth value finds no
    // room, and 0.00001 is too small to be stored.
    const Case cases[] = {
        {"SOLID", 1, {1.0}},
        {"dashed", 1, {0.5, 0.5}},
        {"0.25,0.1,0,0.3", 1, {0.25, 0.1, 0.3}},
        {"1,0", 0, {1.0}},
        {"0.25,bogus,0.5", 0, {0.25}},
        {"", 0, {}},
        {"1,1,1,1,1,1,1,1,1", 0, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"0.00001", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        HatchLayer l;
        EXPECT_EQ(l.SetPatternSpec(c.spec), c.result);
        EXPECT_EQ(l.PatternSpecValCnt(), int(c.values.size()));
        // All eight places are compared, so places that were not filled have to be 0 and not left
        // over from before.
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(l.PatternSpec[i], i < c.values.size() ? c.values[i] : 0.0);
    }
    HatchLayer l;
    // A null spec means solid and succeeds, unlike the empty string above, which stores nothing
    // and gives 0.
    EXPECT_EQ(l.SetPatternSpec(nullptr), 1);
    EXPECT_EQ(l.PatternSpec[0], 1.0);
}

// With the evaluator the shell installs, every token is an expression.
TEST(HatchPattern, SpecTokensAreExpressions) {
    // The hook reports whether the text could be evaluated and puts the number in value. It is
    // global, so it is taken away again at the end, or later tests would read their specs through
    // it.
    HATCH_SpecNumberHook = [](const char* text, double* value) {
        return EXPEVAL_Expression(text, nullptr, value, false) == 1;
    };
    struct Case {
        const char* spec;
        short result;
        std::vector<double> values;
    };
    // A named pattern inside a list adds all its values there, so DASHED as the third token fills
    // places three and four. The zero rule applies to the evaluated number: 0.5-0.5 is dropped
    // just like a plain 0.
    const Case cases[] = {
        {"2*0.25", 1, {0.5}},
        {"1/8,(0.5+0.5)/4,DASHED", 1, {0.125, 0.25, 0.5, 0.5}},
        {"0.25,0.1,0,0.3", 1, {0.25, 0.1, 0.3}},
        {"0.5-0.5", 0, {}},
        {"solid,2*0.5", 1, {1.0, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        HatchLayer l;
        EXPECT_EQ(l.SetPatternSpec(c.spec), c.result);
        ASSERT_EQ(l.PatternSpecValCnt(), int(c.values.size()));
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(l.PatternSpec[i], c.values[i], 1e-12);
    }
    HATCH_SpecNumberHook = nullptr;
}

// The period is 0.5 + 0.25 = 0.75. MapStartPattern tells whether pos lies in a dash, where the
// current dash or gap ends, and its index in the pattern.
TEST(HatchPattern, DashPhasesWrapAroundThePeriod) {
    HatchLayer l;
    l.SetPatternSpec("0.5,0.25");
    struct Case {
        double pos;
        short on;
        double next;
        int index;
    };
    // 0.75 is the start of the next period, not the end of the gap. Negative positions wrap
    // upwards: -0.1 has phase 0.65, in the gap that ends at 0, and -0.3 has phase 0.45, in the
    // dash that ends at -0.25. For 2.3 the phase is 2.3 - 3 * 0.75 = 0.05, so its dash ends at
    // 2.25 + 0.5 = 2.75.
    const Case cases[] = {
        {0.0, 1, 0.5, 0},  {0.6, 0, 0.75, 1},   {0.75, 1, 1.25, 0},
        {-0.1, 0, 0.0, 1}, {-0.3, 1, -0.25, 0}, {2.3, 1, 2.75, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        double next = 0;
        int index = -1;
        EXPECT_EQ(l.MapStartPattern(c.pos, next, index, 1.0, 0), c.on);
        EXPECT_NEAR(next, c.next, 1e-12);
        EXPECT_EQ(index, c.index);
    }
    double next = 0;
    int index = 0;
    // The same position lies in the gap at scale 1, as the table shows, so a scale that was
    // ignored would be noticed.
    EXPECT_EQ(l.MapStartPattern(0.6, next, index, 2.0, 0), 1) << "at scale 2 the dash is 1.0";
    EXPECT_NEAR(next, 1.0, 1e-12);
}

TEST(HatchPattern, OneLineIsDashedFromThePatternZero) {
    HatchLayer l;
    l.SetPatternSpec("DASHED");
    const Pt3D p[2] = {Pt3D(0.25, 0, 0), Pt3D(3.0, 0, 0)};
    std::vector<Pt3D> out;
    // The pattern starts at the given origin and not at the start of the stretch, and the origin's
    // distance of 5 from the line plays no part.
    ASSERT_EQ(l.ApplyPattern(Pt3D(0, 5, 0), 1.0, p, 2, out), 1);
    // Dashes lie at 0 to 0.5, 1 to 1.5 and 2 to 2.5. The first is cut to begin at 0.25, where the
    // stretch starts; at 3.0 the next dash would have no length, so nothing is added.
    const std::vector<double> want = {0.25, 0.5, 1.0, 1.5, 2.0, 2.5};
    ASSERT_EQ(out.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(out[i].x, want[i], 1e-12) << i;
    HatchLayer solid;
    // Emptied so that the count below is that of the second call alone.
    out.clear();
    EXPECT_EQ(solid.ApplyPattern(Pt3D(0, 0, 0), 1.0, p, 2, out), 1);
    EXPECT_EQ(out.size(), 2u) << "a solid layer keeps the stretch whole";
}

// An axis-parallel closed polygon with (x0, y0) as its lower left corner; the fifth point repeats
// the first to close it. The caller keeps it alive while a hatch uses its pointer.
std::unique_ptr<PolyClass> Square(double x0, double y0, double size) {
    auto p = std::make_unique<PolyClass>();
    p->m_flags.SetSubType(POLY_ARBITRARY);
    const Pt3D pts[] = {{x0, y0, 0},
                        {x0 + size, y0, 0},
                        {x0 + size, y0 + size, 0},
                        {x0, y0 + size, 0},
                        {x0, y0, 0}};
    p->AssignPts(pts, 5);
    p->Regen();
    return p;
}

// Horizontal lines every 0.25 over a 4 x 4 square with a 2 x 2 island: every segment lies
// inside the square and outside the island, and the lines through the island break around it.
TEST(HatchLines, IslandsStayEmptyAndLinesKeepTheGrid) {
    auto outer = Square(0, 0, 4);
    auto inner = Square(1, 1, 2);
    HatchClass::HatchStruct h;
    HatchLayer l;
    l.LayerHeight = 0.25;
    // The lines lie at y = 0.1 + 0.25 * k and the corners at y = 0, 1, 3 and 4, none of which
    // gives a whole k. No line therefore has to be shifted, which would break the grid check
    // below.
    l.OrigYOffset = 0.1; // off the vertices
    h.layers.push_back(l);
    std::vector<Pt3D> out;
    ASSERT_EQ(h.CalcHatchSegPts({outer.get(), inner.get()}, out), 1);
    ASSERT_EQ(out.size() % 2, 0u);
    int throughIsland = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        const Pt3D a = out[i], b = out[i + 1];
        EXPECT_NEAR(a.y, b.y, 1e-12);
        const double k = (a.y - 0.1) / 0.25;
        EXPECT_NEAR(k, std::round(k), 1e-9) << "on the grid of the world origin";
        // The middle stands for the whole piece: a line that ran straight through the island from
        // 0 to 4 would have its middle at 2, inside it, and fail.
        const double mid = (a.x + b.x) / 2;
        EXPECT_TRUE(mid > 0 && mid < 4 && a.y > 0 && a.y < 4);
        EXPECT_FALSE(a.y > 1 && a.y < 3 && mid > 1 && mid < 3) << "inside the island";
        if (a.y > 1 && a.y < 3) ++throughIsland;
    }
    // Lines k = 4 to 11, at y = 1.1 to 2.85, cross the island, which makes 8. Each leaves a piece
    // to the left and one to the right.
    EXPECT_EQ(throughIsland, 2 * 8) << "two pieces on each of the 8 lines across the island";
}

TEST(HatchLines, ALineThroughAVertexIsShiftedOffIt) {
    // A diamond: the line through its top and bottom corners would touch them.
    auto p = std::make_unique<PolyClass>();
    p->m_flags.SetSubType(POLY_ARBITRARY);
    const Pt3D pts[] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    p->AssignPts(pts, 5);
    p->Regen();
    HatchClass::HatchStruct h;
    HatchLayer l;
    // With spacing 1 the lines would fall on x = -1, 0 and 1, and each of these passes through at
    // least one corner.
    l.LayerHeight = 1.0;
    l.LayerRotation = 90; // vertical lines, x = 0 passes through two corners
    h.layers.push_back(l);
    std::vector<Pt3D> out;
    ASSERT_EQ(h.CalcHatchSegPts({p.get()}, out), 1);
    bool shifted = false;
    for (size_t i = 0; i < out.size(); i += 2) {
        const double x = out[i].x;
        // A line moved by 0.001 is clear of the limit of 1e-4, while one left on a corner has a
        // distance of about 0.
        EXPECT_GT(std::fabs(x - std::round(x)), 1e-4) << "no line runs through a corner";
        // The length tells the middle line from short pieces near the side corners: at x = 0.001
        // the diamond is 2 * 0.999 = 1.998 high. The shift may go to either side.
        if (std::fabs(std::fabs(x) - 0.001) < 1e-9 && std::fabs(out[i].y - out[i + 1].y) > 1.9)
            shifted = true;
    }
    EXPECT_TRUE(shifted) << "the middle line moved 0.001 across the lines";
}

TEST(HatchLines, DamagedLayersYieldNothing) {
    auto sq = Square(0, 0, 1);
    struct Case {
        const char* what;
        double height;
        const char* spec;
        double yOffset = 0; // a damaged record's offset must not reach a line number
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The spec "0" stores no value and so leaves no period, and a height of 1e-8 would need about
    // 1e8 lines for a square of side 1. The offset 1e268 is finite, so testing for infinity alone
    // would not catch it.
    for (const Case& c :
         {Case{"no height", 0, "SOLID"}, Case{"no period", 1, "0"},
          Case{"too many lines", 1e-8, "SOLID"}, Case{"an offset of infinity", 1, "SOLID", inf},
          Case{"an offset of minus infinity", 1, "SOLID", -inf},
          Case{"an offset beyond any line number", 1, "SOLID", 1e268}}) {
        SCOPED_TRACE(c.what);
        HatchClass::HatchStruct h;
        HatchLayer l;
        l.SetPatternSpec(c.spec);
        l.LayerHeight = c.height;
        l.OrigYOffset = c.yOffset;
        h.layers.push_back(l);
        std::vector<Pt3D> out;
        // A refused layer gives both the result 0 and no points at all, not the lines found up to
        // then.
        EXPECT_EQ(h.CalcHatchSegPts({sq.get()}, out), 0);
        EXPECT_TRUE(out.empty());
    }
}

// The search starts from one curve with its two ends and has to get from one end to the other over
// curves that share end points. The four sides do so; the separate line touches nothing.
TEST(HatchLines, SeparateLinesJoinedEndToEndCountAsClosed) {
    std::vector<std::unique_ptr<LineClass>> lines;
    const Pt3D c[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    for (int i = 0; i < 4; ++i)
        lines.push_back(std::make_unique<LineClass>(c[i], c[(i + 1) % 4]));
    lines.push_back(std::make_unique<LineClass>(Pt3D(5, 5, 0), Pt3D(6, 5, 0))); // open
    std::vector<EntData*> curves;
    for (auto& l : lines)
        curves.push_back(l.get());
    std::vector<unsigned short> visited;
    EXPECT_EQ(IsClosedEntity(curves, 0, c[0], c[1], visited), 1);
    // One zero for each curve, so that marks from the search before do not carry over into this
    // one.
    visited.assign(curves.size(), 0);
    EXPECT_EQ(IsClosedEntity(curves, 4, Pt3D(5, 5, 0), Pt3D(6, 5, 0), visited), 0);

    // Thousands of short lines around a circle close too, without deep recursion.
    std::vector<std::unique_ptr<LineClass>> ring;
    std::vector<EntData*> ringCurves;
    // Neighbouring lines compute their shared point from the same expression and meet exactly.
    // Only the last joint is inexact: the sine of a full turn comes out near -2e-16 instead of 0,
    // so the ends have to be compared with a tolerance.
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, b = 2 * M_PI * (i + 1) / n;
        ring.push_back(std::make_unique<LineClass>(Pt3D(std::cos(a), std::sin(a), 0),
                                                   Pt3D(std::cos(b), std::sin(b), 0)));
        ringCurves.push_back(ring.back().get());
    }
    visited.assign(ringCurves.size(), 0);
    EXPECT_EQ(IsClosedEntity(ringCurves, 0, Pt3D(1, 0, 0),
                             Pt3D(std::cos(2 * M_PI / n), std::sin(2 * M_PI / n), 0), visited),
              1);
}

TEST(HatchRecord, SettingsAndLayersRoundTripInBothForms) {
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(int(mode));
        HatchClass::HatchStruct s;
        s.scale = 2.5;
        s.rotation = 30;
        s.normal = Pt3D(0, 0, 1);
        HatchLayer a, b;
        // The two layers are given different values, so that layers read back in the wrong order,
        // or one read twice, would show.
        a.SetPatternSpec("0.5,0.25,0.125");
        a.LayerRotation = 45;
        a.LineCnt = 2;
        a.LineSpacing = 0.25;
        b.OrigXOffset = 0.3;
        s.layers = {a, b};
        HatchClass h(s);
        h.SetSpecName("Brick");
        ScratchStream f;
        EXPECT_EQ(h.WriteOther(f.Handle(), mode, 0), 101);
        f.Rewind();
        // The cast picks the constructor that takes a settings pointer. Null hands in no settings,
        // so the values checked below have to come from the record.
        HatchClass back(static_cast<const HatchClass::HatchStruct*>(nullptr));
        ASSERT_EQ(back.ReadOther(f.Handle(), mode), 101);
        EXPECT_STREQ(back.GetSpecName(nullptr, 0), "Brick");
        EXPECT_EQ(back.GetScale(1), 2.5);
        EXPECT_EQ(back.GetRotation(), 30);
        // Checked with ASSERT because the lines below use the pointers to both layers.
        ASSERT_EQ(back.HLayerQty(), 2);
        EXPECT_EQ(back.GetHLayer(0)->LineCnt, 2u);
        EXPECT_EQ(back.GetHLayer(0)->PatternSpec[2], 0.125);
        EXPECT_EQ(back.GetHLayer(1)->OrigXOffset, 0.3);
    }
}

// A group is hatchable when any member is, through nested groups.
TEST(HatchBoundary, GroupsAreHatchableByTheirMembers) {
    // The test owns the members; the groups link them.
    std::vector<std::unique_ptr<EntData>> owned;
    // Takes over the members into owned and returns the group to the caller. A nested group is
    // released from its pointer first, as it becomes a member and so belongs to owned too. The
    // cases are declared after owned, so the outer groups are destroyed before their members.
    auto group = [&owned](std::vector<EntData*> members) {
        auto* g = new GroupClass();
        for (EntData* m : members) {
            owned.emplace_back(m);
            GROUP_AddMember(g, m);
        }
        return std::unique_ptr<GroupClass>(g);
    };
    auto plain = [] {
        // A bare entity of the base type stands for something that cannot be hatched.
        auto* e = new EntData;
        e->m_flags.SetType(ENT_BASE);
        return e;
    };
    struct Case {
        const char* name;
        std::unique_ptr<GroupClass> g;
        short want;
    };
    // An empty group gives 0 because there is no member to make it hatchable; nesting alone does
    // not count either, as the last case shows.
    Case cases[] = {
        {"a circle", group({new CircleClass(Pt3D(0, 0, 0), 1, Pt3D(0, 0, 1))}), 1},
        {"plain entities", group({plain(), plain()}), 0},
        {"empty", group({}), 0},
        {"a line in a nested group",
         group({plain(), group({new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0))}).release()}), 1},
        {"a nested group of plain entities", group({group({plain()}).release()}), 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HatchClass::IsHatchableEnt(c.g.get()), c.want);
    }
}

// A section hatch of a drawing view (subtype 2) is bounded by the view's own curves; a hatch
// on a plain boundary of that subtype takes the boundary itself.
TEST(HatchBoundary, ASectionHatchOfAViewIsBoundedByTheViewsCurves) {
    auto view = std::make_unique<AuxViewClass>();
    auto square = Square(0, 0, 4);
    auto label = std::make_unique<EntData>();
    label->m_flags.SetType(ENT_BASE);
    LINK_AddPCLink(view.get(), square.get(), LINK_AUXVIEW_CHILD, 0, 1);
    LINK_AddPCLink(view.get(), label.get(), LINK_AUXVIEW_CHILD, 0, 1);
    HatchClass::HatchStruct settings;
    HatchLayer l;
    l.LayerHeight = 0.5;
    l.OrigYOffset = 0.1;
    settings.layers.push_back(l);
    HatchClass hatch(settings);
    hatch.m_flags.SetSubType(HATCH_SECTION);
    // The hatch has two links to the view: one says what it hatches, the other makes it one of the
    // view's children. Gathering the children therefore meets the hatch itself, which must not
    // become its own boundary.
    LINK_AddPCLink(view.get(), &hatch, LINK_HATCH, 0, 1);
    LINK_AddPCLink(view.get(), &hatch, LINK_AUXVIEW_CHILD, 0, 1);
    std::vector<EntData*> curves;
    ASSERT_TRUE(hatch.LoadCrvList(curves));
    // The label is in the list although it has no outline: children are not sorted out by kind
    // here, and the order is that of linking.
    EXPECT_EQ(curves, (std::vector<EntData*>{square.get(), label.get()})) << "not the hatch";
    hatch.CalcDisplayPts(1, 0);
    // The lines are at y = 0.1 + 0.5 * k, for k = 0 to 7 from 0.1 to 3.6, each with two points.
    // The label adds none.
    EXPECT_EQ(hatch.m_numDPts, 2 * 8) << "eight lines across the square";
    // The links are removed while both ends still exist, and before the square is linked to
    // another hatch below.
    LINK_RemovePCLink(view.get(), &hatch);
    LINK_RemovePCLink(view.get(), square.get());
    LINK_RemovePCLink(view.get(), label.get());
    // On a curve of its own the hatch takes that curve.
    HatchClass plain(settings);
    plain.m_flags.SetSubType(HATCH_SECTION);
    LINK_AddPCLink(square.get(), &plain, LINK_HATCH, 0, 1);
    // The same vector is passed again, still holding the two entries from the view; the list must
    // be replaced, not added to.
    ASSERT_TRUE(plain.LoadCrvList(curves));
    EXPECT_EQ(curves, (std::vector<EntData*>{square.get()}));
    LINK_RemovePCLink(square.get(), &plain);
}

// Drawing is bracketed by the wireframe depth: none for the lines, the standard one after, for
// a linked and a fixed hatch alike.
TEST(HatchDraw, TheLinesAreDrawnWithoutTheWireDepthOffset) {
    // Static because the hook has no captures and can only reach it that way; cleared so that
    // running the test again in the same process starts from nothing.
    static std::vector<short> kinds;
    kinds.clear();
    HATCH_WireDepthHook = [](short kind) {
        kinds.push_back(kind);
        return short(1);
    };
    HatchClass linked;
    linked.Draw(1);
    HatchClass fixed;
    const Pt3D pts[] = {{0, 0, 0}, {1, 0, 0}};
    fixed.AssignPts(pts, 2);
    fixed.Draw(1);
    HATCH_WireDepthHook = nullptr;
    // Each Draw calls the hook with 0 before its lines and 1 after them, so two hatches give the
    // pair twice. A missing 1 would leave the depth switched off for whatever is drawn next.
    EXPECT_EQ(kinds, (std::vector<short>{0, 1, 0, 1}));
    EXPECT_EQ(fixed.m_flags.type, ENT_HATCH) << "the fixed hatch is itself again";
}

} // namespace
