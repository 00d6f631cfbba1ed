#include "curves_fixture.h"

#include "interaction/ui/events/events.h"
#include "platform/system/sys_pending.h"

namespace {

using PointTest = CurveEntityTest;

TEST_F(PointTest, NewPointAndItsCurveAnswers) {
    auto* p = Own(new PointClass(Pt3D(1, 2, 3)));
    EXPECT_EQ(p->m_flags.type, ENT_POINT);
    EXPECT_EQ(p->m_flags.subtype, 0);
    EXPECT_EQ(p->m_flags.pen.GetArrowStart(), 10);
    EXPECT_EQ(p->ClassType(), ENT_POINT);
    Pt3D foot, tangent;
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
    m(3, 0) = 10;
    auto* copy = Own(p->Copy(m));
    ASSERT_NE(copy, nullptr);
    EXPECT_PT_NEAR(copy->m_pts[0], 11, 2, 3, 0);
    EXPECT_EQ(copy->m_flags.selected, 0);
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
    owner->m_flags.auxByte = 4;
    owner->m_flags.membership = 1;
    thelist->Insert(owner);
    ASSERT_EQ(LINK_AddPCLink(line, owner, 42, 0, 1), 1);
    ASSERT_EQ(owner->Regen(), 1);
    std::vector<double> xs;
    EntData* child = nullptr;
    for (long i = 1; LINK_GetCLink(owner->m_links, 42, i, &child) && child; ++i, child = nullptr)
        xs.push_back(child->m_pts[0].x);
    ASSERT_EQ(xs.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(xs[i], 3.0 * double(i), 1e-9);
    // Fewer points: the surplus ones go deleted-pending.
    owner->m_flags.auxByte = 2;
    ASSERT_EQ(owner->Regen(), 1);
    long pending = 0;
    for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
        if (e->Data()->m_flags.type == ENT_POINT && e->Data()->m_flags.deleted == 2) ++pending;
    EXPECT_EQ(pending, 2);
}

TEST_F(PointTest, PointsOnSurfaceCounts) {
    M = N = 5.0;
    char fields[2][255] = {"3", "1.5"};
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
    curview->ModToWin(100, 100, 0, &x, &y);
    globals->m_optionKey = 0;
    NewOption = 0;
    EXPECT_EQ(POINT_CheckNext(short(x + 30), y), 0);
    EXPECT_EQ(POINT_CheckNext(short(x - 29), y), 1);
    EXPECT_EQ(NewOption, 1);
    NewOption = 0;
    globals->m_optionKey = 1;
    EXPECT_EQ(POINT_CheckNext(x, y), 0) << "an Option-key request is pending";
    globals->m_optionKey = 0;
}

} // namespace
