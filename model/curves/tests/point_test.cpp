/*
 * Exercises point entities, both as curves of no length and as owners that generate child points
 * or act as layer buttons. For generated points, parents are linked to the owner under a link
 * kind, the owner's Regen creates or updates the children, and the tests read them back through
 * the same kind. Surplus children are first marked deleted-pending, so a later Regen can take them
 * back. The drawing tests add an off-screen port on top of the common fixture. Globals and
 * preferences that a test changes are set to a known value when it ends.
 */
#include "curves_fixture.h"

#include "interaction/ui/events/events.h"
#include "model/preferences/displayprefs.h"
#include "model/surfaces/tests/station_fixture.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_pending.h"
#include "platform/system/testing/headless_screen.h"

namespace {

using PointTest = CurveEntityTest;

TEST_F(PointTest, NewPointAndItsCurveAnswers) {
    auto* p = Own(new PointClass(Pt3D(1, 2, 3)));
    EXPECT_EQ(p->m_flags.type, ENT_POINT);
    EXPECT_EQ(p->m_flags.subtype, 0);
    EXPECT_EQ(p->m_flags.pen.GetArrowStart(), 10);
    EXPECT_EQ(p->ClassType(), ENT_POINT);
    Pt3D foot, tangent;
    // t and count start with wrong values, so the checks show that the calls write them and do not
    // merely leave them alone.
    double t = 5;
    EXPECT_EQ(p->ProjectPoint(0, Pt3D(9, 9, 9), &foot, &tangent, &t), 1);
    EXPECT_PT_NEAR(foot, 1, 2, 3, 0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(p->GetCurveLength(0, 1), 0.0);
    short degree = -1;
    EXPECT_EQ(p->GetDegree(degree), 1);
    EXPECT_EQ(degree, 0);
    Pt3D pts[10];
    short count = 3;
    EXPECT_EQ(p->TangentPoints(Pt3D(), pts, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(PointTest, CopyAndExtents) {
    auto* p = Own(new PointClass(Pt3D(1, 2, 3)));
    p->m_flags.SetSelected(1);
    Matrix4 m;
    // Row 3 holds the translation, so x becomes 1 + 10 = 11.
    m(3, 0) = 10;
    auto* copy = Own(p->Copy(m));
    ASSERT_NE(copy, nullptr);
    EXPECT_PT_NEAR(copy->m_pts[0], 11, 2, 3, 0);
    // Selection belongs to the source only; the copy starts unselected.
    EXPECT_EQ(copy->m_flags.selected, 0);
    // An inside-out box: if GetExtents added nothing, both checks would fail.
    Pt3D min(1e9, 1e9, 1e9), max(-1e9, -1e9, -1e9);
    copy->GetExtents(0, &min, &max);
    EXPECT_LE(min.x, 11);
    EXPECT_GE(max.x, 11);
}

TEST_F(PointTest, PointsAlongACurve) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(9, 0, 0));
    thelist->Insert(line);
    auto* owner = new PointClass();
    owner->m_flags.SetSubType(POINT_SUB_ALONG_CURVE);
    // Here auxByte is the number of points wanted. Both ends are included, so four points on a
    // length of 9 stand 9 / 3 = 3 apart.
    owner->m_flags.auxByte = 4;
    owner->m_flags.membership = 1;
    thelist->Insert(owner);
    // The curve is the owner's parent under kind 42 and must be linked before Regen, which has no
    // other way to the curve here.
    ASSERT_EQ(LINK_AddPCLink(line, owner, 42, 0, 1), 1);
    ASSERT_EQ(owner->Regen(), 1);
    std::vector<double> xs;
    EntData* child = nullptr;
    // Link positions count from 1. The child is set back to null each round, so an old pointer
    // cannot pass for a new one.
    for (long i = 1; LINK_GetCLink(owner->m_links, 42, i, &child) && child; ++i, child = nullptr)
        xs.push_back(child->m_pts[0].x);
    ASSERT_EQ(xs.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(xs[i], 3.0 * double(i), 1e-9);
    // Fewer points: the surplus ones go deleted-pending.
    owner->m_flags.auxByte = 2;
    ASSERT_EQ(owner->Regen(), 1);
    long pending = 0;
    // This walks the whole drawing rather than the links, so the pending points must still be in
    // the list until a purge.
    for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
        if (e->Data()->m_flags.type == ENT_POINT && e->Data()->m_flags.deleted == 2) ++pending;
    EXPECT_EQ(pending, 2);
}

TEST_F(PointTest, PointsOnSurfaceCounts) {
    M = N = 5.0;
    char fields[2][255] = {"3", "1.5"};
    // The fields are taken together or not at all: "1.5" is no whole number, so M keeps 5 although
    // its own field holds a good "3".
    QBPointsOnSurface(fields, nullptr, 0, 0);
    EXPECT_EQ(M, 5.0);
    std::snprintf(fields[1], sizeof fields[1], "4");
    QBPointsOnSurface(fields, nullptr, 0, 0);
    EXPECT_EQ(M, 3.0);
    EXPECT_EQ(N, 4.0);
    M = N = 5.0;
}

TEST_F(PointTest, LayerButtonTakesClicksWithinItsWidth) {
    auto* button = new PointClass(Pt3D(100, 100, 0));
    button->m_flags.SetSubType(POINT_SUB_NEXT_LAYER);
    thelist->Insert(button);
    short x = 0, y = 0;
    // Clicks are given in window pixels, so the button's model position is converted first and the
    // offsets are pixels.
    curview->ModToWin(100, 100, 0, &x, &y);
    globals->m_optionKey = 0;
    NewOption = 0;
    // The reach is less than 30 pixels to a side: 30 misses, 29 hits, and a hit sets NewOption.
    EXPECT_EQ(POINT_CheckNext(short(x + 30), y), 0);
    EXPECT_EQ(POINT_CheckNext(short(x - 29), y), 1);
    EXPECT_EQ(NewOption, 1);
    NewOption = 0;
    globals->m_optionKey = 1;
    EXPECT_EQ(POINT_CheckNext(x, y), 0) << "an Option-key request is pending";
    globals->m_optionKey = 0;
}

// The children of link kind 24 of an owner: their x and whether each is deleted-pending.
std::vector<std::pair<double, bool>> PlaneHits(PointClass* owner) {
    std::vector<std::pair<double, bool>> hits;
    EntData* child = nullptr;
    // Pending children are still linked and so are listed too; callers must look at the flag as
    // well as the count.
    for (long i = 1; LINK_GetCLink(owner->m_links, 24, i, &child) && child; ++i, child = nullptr)
        hits.emplace_back(child->m_pts[0].x, child->m_flags.deleted == 2);
    return hits;
}

// The station's stored normal gives the plane, whatever else its points say: the zigzag crosses
// the plane x = 3 three times and the plane y = 0 (through the station's two points) only at
// its start.
TEST_F(PointTest, PlaneHitsFollowTheStationsStoredNormal) {
    const Pt3D zigzag[4] = {Pt3D(0, 0, 0), Pt3D(6, 1, 0), Pt3D(0, 2, 0), Pt3D(6, 3, 0)};
    auto* curve = new LineClass(zigzag, 4);
    thelist->Insert(curve);
    SurfClass* station = TEST_PlaneStation(Pt3D(3, 0, 0), Pt3D(1, 0, 0));
    const Pt3D handle[2] = {Pt3D(3, 0, 0), Pt3D(8, 0, 0)};
    // These two points lie along x, at odds with the plane's own direction, so a plane taken from
    // them would give one hit instead of three.
    station->AssignPts(handle, 2);
    thelist->Insert(station);
    auto* owner = new PointClass();
    owner->m_flags.SetSubType(POINT_SUB_PLANE_HITS);
    owner->m_flags.membership = 1;
    thelist->Insert(owner);
    // Curve and station are both parents under the same kind as the children, so the owner has to
    // tell them apart by what they are.
    ASSERT_EQ(LINK_AddPCLink(curve, owner, 24, 0, 1), 1);
    ASSERT_EQ(LINK_AddPCLink(station, owner, 24, 0, 1), 1);
    ASSERT_EQ(owner->Regen(), 1);
    auto hits = PlaneHits(owner);
    ASSERT_EQ(hits.size(), 3u);
    for (auto const& [x, pending] : hits) {
        EXPECT_NEAR(x, 3.0, 1e-6);
        EXPECT_FALSE(pending);
    }

    // The curve moves so that it crosses once: the first child moves, the others go.
    const Pt3D once[4] = {Pt3D(0, 0, 0), Pt3D(6, 1, 0), Pt3D(7, 2, 0), Pt3D(8, 3, 0)};
    curve->AssignPts(once, 4);
    // The curve is brought up to date before its owner, whose Regen computes the crossings from
    // it.
    curve->Regen();
    ASSERT_EQ(owner->Regen(), 1);
    hits = PlaneHits(owner);
    ASSERT_EQ(hits.size(), 3u) << "surplus children keep their links until purged";
    EXPECT_NEAR(hits[0].first, 3.0, 1e-6);
    EXPECT_FALSE(hits[0].second);
    EXPECT_TRUE(hits[1].second);
    EXPECT_TRUE(hits[2].second);

    // Back to three crossings before the surplus children were purged: they are moved and
    // taken back, none is lost with the purge.
    curve->AssignPts(zigzag, 4);
    curve->Regen();
    ASSERT_EQ(owner->Regen(), 1);
    hits = PlaneHits(owner);
    ASSERT_EQ(hits.size(), 3u);
    for (auto const& [x, pending] : hits) {
        EXPECT_NEAR(x, 3.0, 1e-6);
        EXPECT_FALSE(pending);
    }

    // Away from the plane: every child is deleted and unlinked.
    const Pt3D away[2] = {Pt3D(10, 0, 0), Pt3D(12, 1, 0)};
    curve->AssignPts(away, 2);
    curve->Regen();
    ASSERT_EQ(owner->Regen(), 1);
    // With no crossing at all the links go at once, unlike the surplus children above, which stay
    // listed as pending.
    EXPECT_TRUE(PlaneHits(owner).empty());
}

// Drawing into an off-screen port: what a layer button writes its caption in, and whether a
// selected point gets its selection handles.
class PointDrawTest : public PointTest {
protected:
    // The common fixture comes first, then the screen, then the port that needs it. The port is
    // made current last, since drawing goes to the current port.
    void SetUp() override {
        PointTest::SetUp();
        SYSTEST_StartHeadlessScreen();
        port_ = WM_NewOffscreen(400, 400);
        ASSERT_NE(port_, nullptr);
        WM_SetPort(port_);
    }
    // Undone in reverse order. The preference is shared by all tests, so it is reset here even if
    // a test stops early.
    void TearDown() override {
        PREFS_DisplayPrefs().m_selectByColor = 0;
        WM_Reset();
        SYS_SetBackend(nullptr);
        PointTest::TearDown();
    }
    SysWindow* port_ = nullptr;
};

TEST_F(PointDrawTest, LayerButtonsWriteInThePromptFontAtSizeTen) {
    for (unsigned char sub : {POINT_SUB_NEXT_LAYER, POINT_SUB_PREVIOUS_LAYER}) {
        SCOPED_TRACE(int(sub));
        auto* button = Own(new PointClass(Pt3D(200, 200, 0)));
        button->m_flags.SetSubType(sub);
        // Font, size and face are all set to something else first; a button that relied on what
        // was left in the port would fail.
        SYS_SetFont(short(gPromptFont + 7), 24, kFaceBold);
        button->Draw(1);
        EXPECT_EQ(port_->port.txFont, gPromptFont);
        EXPECT_EQ(port_->port.txSize, 10);
        EXPECT_EQ(port_->port.txFace, 0);
    }
}

TEST_F(PointDrawTest, SelectionHandlesGiveWayToSelectionByColour) {
    struct Case {
        const char* name;
        short byColour;
        unsigned char selected;
        short mode;
        int ends;
    } cases[] = {
        {"selected", 0, 1, 1, 1},
        {"highlighted", 0, 0, 10, 1},
        {"plain", 0, 0, 1, 0},
        {"selected, shown by colour", 1, 1, 1, 0},
        {"highlighted, shown by colour", 1, 0, 10, 0},
    };
    auto* p = Own(new PointClass(Pt3D(200, 200, 0)));
    DrawEndsCounter ends;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // When selection is shown by colour, neither the selected flag nor mode 10 brings handles;
        // otherwise either one is enough.
        PREFS_DisplayPrefs().m_selectByColor = c.byColour;
        p->m_flags.SetSelected(c.selected);
        // The count is static and carries over from one draw to the next, so each case starts from
        // zero.
        DrawEndsCounter::count = 0;
        p->Draw(c.mode);
        EXPECT_EQ(DrawEndsCounter::count, c.ends);
    }
}

} // namespace
