// The drawing view tools without the running application: the next free label, the list items
// of Change View, placement locks, frame geometry, the projection turns of an Alt drag, the
// wizard's dash lengths, "Regen Views", the quick bar on a deleted view, explode, properties,
// Drawing rectangles and the wizard's text replacement.
#include "modeling/drafting/auxview/auxviewtools.h"
#include "modeling/drafting/auxview/drawwiz.h"

#include "modeling/cad_entities/core/enttypes.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/core/tests/document_fixture.h"
#include "modeling/cad_entities/misc/text.h"
#include "modeling/dialogs/auxpropsdlg.h"
#include "modeling/dialogs/changeviewdlg.h"
#include "modeling/dimensions/ndimsection.h"
#include "modeling/macfiles/sys_alert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

class AuxViewToolsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        view_.SetWinLimits(0, 0, 800, 600);
        lastAuxView = nullptr;
    }
    void TearDown() override {
        DLG_AuxPropsResponderSlot() = nullptr;
        lastAuxView = nullptr;
        DocumentTest::TearDown();
    }
    AuxViewClass* View(double scale = 1.0) {
        Pt3D corners[2] = {Pt3D(100, 300, 0), Pt3D(200, 250, 0)};
        auto* v = new AuxViewClass(&view_, corners, 1.0);
        v->m_flags.SetSubType(kAuxViewModelToSheet);
        v->Scale(scale);
        thelist->Insert(v);
        AUXVIEW_UpdateWindowFrame(v);
        return v;
    }
    static long Count() {
        long n = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            ++n;
        return n;
    }
    static long LiveCount() {
        long n = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted) ++n;
        return n;
    }
    SectionDimen* Label(unsigned char sub, const char* text) {
        auto* d = new SectionDimen();
        d->m_flags.SetSubType(sub);
        d->SetTextStr(0, text);
        thelist->Insert(d);
        return d;
    }
};

TEST_F(AuxViewToolsTest, TheNextLabelFollowsTheHighestOneCharacterLabel) {
    struct Case {
        std::vector<std::pair<unsigned char, const char*>> labels;
        const char* next;
    };
    const Case cases[] = {
        {{}, "A"},
        {{{100, "A"}, {99, "C"}}, "D"},
        {{{101, "A"}, {102, "AA"}}, "B"},  // two characters are not counted
        {{{100, "B"}, {50, "Q"}}, "C"},    // nor other subtypes
        {{{106, "E"}, {99, "\xC3"}}, "F"}, // a signed compare: 0xC3 is below 'E'
    };
    for (Case const& c : cases) {
        thelist->FreeList(1);
        for (auto const& [sub, text] : c.labels)
            Label(sub, text);
        SetSectionStr();
        EXPECT_STREQ(gSectionStr, c.next);
    }
}

TEST_F(AuxViewToolsTest, ChangeViewItemsAndViewIds) {
    struct Case {
        unsigned item, id;
    };
    const Case table[] = {{0, 1},   {1, 4},   {2, 2},   {3, 5},    {4, 3},   {5, 6},
                          {7, 31},  {8, 30},  {9, 35},  {10, 34},  {11, 33}, {12, 32},
                          {13, 37}, {14, 36}, {15, 39}, {16, 100}, {17, 101}};
    for (Case const& c : table) {
        EXPECT_EQ(ItemToViewId(c.item), c.id) << c.item;
        EXPECT_EQ(ViewIdToItem(c.id), c.item) << c.id;
    }
    // The divider maps out of the standard views; ids outside the table are shifted by 84.
    EXPECT_EQ(ItemToViewId(6), 90u);
    EXPECT_EQ(ViewIdToItem(90), 6u);
    EXPECT_EQ(ViewIdToItem(120), 36u);
}

TEST_F(AuxViewToolsTest, PlacementLocksByDirection) {
    struct Case {
        Pt3D dir;
        short x, y, ex, ey;
    };
    // Start (100, 100), previous point (110, 120).
    const Case cases[] = {
        {Pt3D(0, 0, 0), 150, 170, 150, 170},    // free
        {Pt3D(1, 0, 0), 150, 170, 110, 170},    // vertical only
        {Pt3D(0, 1, 0), 150, 170, 150, 120},    // horizontal only
        {Pt3D(0.6, 0.8, 0), 160, 20, 160, 20},  // on the line (0.6, -0.8) through the start
        {Pt3D(0.6, 0.8, 0), 180, 100, 128, 61}, // the perpendicular part dropped, truncated
        {Pt3D(-1, 0, 0), 150, 170, 150, 100},   // a horizontal slide, not the code
    };
    for (Case const& c : cases) {
        Pt3D d = c.dir;
        short x = c.x, y = c.y;
        LockPt(d, 100, 100, 110, 120, &x, &y);
        EXPECT_EQ(x, c.ex) << c.dir.x << "," << c.dir.y;
        EXPECT_EQ(y, c.ey) << c.dir.x << "," << c.dir.y;
    }
}

TEST_F(AuxViewToolsTest, EdgesMoveTheFrameAlongOneAxisAndHandlesResizeIt) {
    AuxViewClass* v = View();
    const Pt3D a = v->m_pts[0], b = v->m_pts[1];
    // The right edge (10) moves the frame horizontally only.
    MoveOrResize(v, 200, 100, 230, 140, 10);
    Pt3D mx, my;
    view_.WinToMod(230, 100, &mx.x, &mx.y, &mx.z);
    view_.WinToMod(200, 100, &my.x, &my.y, &my.z);
    const double dx = mx.x - my.x;
    EXPECT_NEAR(v->m_pts[0].x, a.x + dx, 1e-9);
    EXPECT_NEAR(v->m_pts[0].y, a.y, 1e-9);
    EXPECT_NEAR(v->m_pts[1].x, b.x + dx, 1e-9);
    // The top edge (9) moves it vertically only; a free move (13) both ways.
    const Pt3D before = v->m_pts[0];
    MoveOrResize(v, 0, 0, 50, 30, 9);
    EXPECT_NEAR(v->m_pts[0].x, before.x, 1e-9);
    EXPECT_NE(v->m_pts[0].y, before.y);
    // Resizing the right middle (6) of a view at scale 2 doubles the window about its centre.
    AuxViewClass* w = View(2.0);
    AUXVIEW_UpdateWindowFrame(w);
    const short R = w->OwnView()->SMaxX;
    MoveOrResize(w, R, 0, short(R + 10), 0, 6);
    AuxViewData const& d = w->Data();
    double x0, y0, z0, x1, y1, z1;
    w->OwnView()->WinToView(w->OwnView()->SMinX, short(0), &x0, &y0, &z0);
    w->OwnView()->WinToView(short(R + 10), short(0), &x1, &y1, &z1);
    EXPECT_NEAR(d.winXMax - d.winXMin, 2 * (x1 - x0), 1e-6);
    Pt3D right;
    view_.WinToMod(short(R + 10), short(0), &right.x, &right.y, &right.z);
    EXPECT_NEAR(w->m_pts[1].x, right.x, 1e-9);
}

TEST_F(AuxViewToolsTest, AltDragAnglesTurnTheProjection) {
    // A front view: h = x, v = z. The eye is h x v.
    struct Case {
        double angle;
        short turned;
        Pt3D eye;
    };
    const Case cases[] = {
        {0, 1, Pt3D(1, 0, 0)},    {20, 1, Pt3D(1, 0, 0)},   {340, 1, Pt3D(1, 0, 0)},
        {180, 1, Pt3D(-1, 0, 0)}, {90, 1, Pt3D(0, 0, 1)},   {270, 1, Pt3D(0, 0, -1)},
        {45, 0, Pt3D(0, -1, 0)},  {135, 0, Pt3D(0, -1, 0)}, {320, 0, Pt3D(0, -1, 0)},
    };
    for (Case const& c : cases) {
        Pt3D h(1, 0, 0), v(0, 0, 1);
        EXPECT_EQ(AUXVIEW_ProjectionTurn(c.angle, h, v), c.turned) << c.angle;
        const Pt3D eye(h.y * v.z - h.z * v.y, h.z * v.x - h.x * v.z, h.x * v.y - h.y * v.x);
        EXPECT_TRUE(Near(eye, c.eye, 1e-12))
            << c.angle << ": " << eye.x << " " << eye.y << " " << eye.z;
    }
}

TEST_F(AuxViewToolsTest, TheWizardsDashIsOneUnitOverTheScale) {
    EXPECT_DOUBLE_EQ(DRAWWIZ_HiddenDash(1, 2.0), 0.5);            // inches
    EXPECT_NEAR(DRAWWIZ_HiddenDash(4, 2.0), 10 / 25.4 / 2, 1e-9); // 10 mm at scale 2
    EXPECT_NEAR(DRAWWIZ_HiddenDash(6, 1.0), 0.1 / 0.0254, 1e-6);  // a tenth of a metre
    EXPECT_DOUBLE_EQ(DRAWWIZ_HiddenDash(99, 4.0), 0.25);          // other units as inches
}

TEST_F(AuxViewToolsTest, RegenViewsLeavesAnAutomaticViewAutomatic) {
    AuxViewClass* manual = View();
    manual->Data().manualRegen = 2.0; // pending
    AuxViewClass* automatic = View();
    automatic->Data().manualRegen = 0;
    automatic->m_flags.regenDue = 1;
    AuxViewClass* untouched = View();
    untouched->Data().manualRegen = 1.0;
    int asked = 0;
    std::string message;
    DLG_MessageBoxResponderSlot() = [&](const char* m, const char*, short) {
        ++asked;
        message = m;
        return short(1);
    };
    AuxViewManuallyRegenUIO();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(message.rfind("2 ", 0), 0u) << message;
    EXPECT_DOUBLE_EQ(manual->Data().manualRegen, 1.0);
    EXPECT_DOUBLE_EQ(automatic->Data().manualRegen, 0.0);
    EXPECT_EQ(automatic->m_flags.regenDue, 0);
    EXPECT_DOUBLE_EQ(untouched->Data().manualRegen, 1.0);
    // Nothing due: the alert, nothing changes.
    asked = 0;
    AuxViewManuallyRegenUIO();
    EXPECT_EQ(asked, 1);
}

TEST_F(AuxViewToolsTest, TheDetailQuickBarRefusesBadScalesAndSkipsADeletedView) {
    AuxViewClass* v = View();
    lastAuxView = v;
    gDetailScale = 2.0;
    char fields[2][255] = {"B", "3"};
    const unsigned char types[2] = {3, 1};
    for (const char* bad : {"0", "abc", "-1", "3x", "nan"}) {
        std::snprintf(fields[1], 255, "%s", bad);
        QBDetailScale(fields, types, 1, 0);
        EXPECT_DOUBLE_EQ(gDetailScale, 2.0) << bad;
        EXPECT_DOUBLE_EQ(v->Scale(), 1.0) << bad;
    }
    EXPECT_STREQ(gSectionStr, "B") << "the label is taken before the check";
    std::snprintf(fields[1], 255, "3");
    QBDetailScale(fields, types, 1, 1); // typing: only the stored values
    EXPECT_DOUBLE_EQ(gDetailScale, 3.0);
    EXPECT_DOUBLE_EQ(v->Scale(), 1.0);
    QBDetailScale(fields, types, 1, 0);
    EXPECT_DOUBLE_EQ(v->Scale(), 3.0);
    // A view deleted meanwhile is forgotten, not touched.
    v->m_flags.deleted = 1;
    std::snprintf(fields[1], 255, "4");
    QBDetailScale(fields, types, 1, 0);
    EXPECT_EQ(lastAuxView, nullptr);
    EXPECT_DOUBLE_EQ(v->Scale(), 3.0);
    // A label longer than the buffer is cut to 79 characters.
    std::memset(fields[0], 'x', 254);
    fields[0][254] = 0;
    QBSection(fields, types, 0, 1);
    EXPECT_EQ(std::strlen(gSectionStr), size_t(kSectionStrSize - 1));
}

TEST_F(AuxViewToolsTest, ExplodeDeletesEveryChildInTheSameUndoStep) {
    AuxViewClass* v = View();
    TestEnt* generated = Ent({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    TestEnt* dimension = Ent({Pt3D(0, 1, 0), Pt3D(1, 1, 0)});
    TestEnt* copy = Ent({Pt3D(0, 2, 0), Pt3D(1, 2, 0)});
    LINK_AddPCLink(v, generated, LINK_AUXVIEW_CHILD, 0, 1);
    LINK_AddPCLink(v, dimension, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    LINK_AddPCLink(v, copy, LINK_AUXVIEW_COPY, 0, 1);
    v->Data().winXMin = -1, v->Data().winXMax = 1, v->Data().winYMin = -1, v->Data().winYMax = 1;
    const long before = Count();
    DoExplodeView(v);
    EXPECT_TRUE(v->m_flags.deleted);
    for (EntData* e : {static_cast<EntData*>(generated), static_cast<EntData*>(dimension),
                       static_cast<EntData*>(copy)})
        EXPECT_TRUE(e->m_flags.deleted) << "no child stays owned by a deleted view";
    EXPECT_EQ(LiveCount(), before - 4 + 3) << "three plain copies on the sheet";
    ASSERT_EQ(UNDO_UndoCmd(1), 1);
    EXPECT_FALSE(v->m_flags.deleted);
    EXPECT_FALSE(generated->m_flags.deleted);
    EXPECT_FALSE(dimension->m_flags.deleted);
    EXPECT_FALSE(copy->m_flags.deleted);
    EXPECT_EQ(LiveCount(), before);
}

TEST_F(AuxViewToolsTest, PropertiesRefuseABadScaleAndKeepTheContentsOnTheSheet) {
    AuxViewClass* v = View(2.0);
    AuxViewData& d = v->Data();
    d.winXMin = -10, d.winXMax = 10, d.winYMin = -5, d.winYMax = 5;
    // A scale of 0 or below changes nothing and records nothing.
    for (double bad : {0.0, -1.0, 1e-7}) {
        DLG_AuxPropsResponderSlot() = [bad](AuxPropsValues& values) {
            values.scale = bad;
            values.drawFrame = 1;
            return short(1);
        };
        AUXVIEW_EditProperties(v);
        EXPECT_DOUBLE_EQ(v->Scale(), 2.0);
        EXPECT_EQ(d.drawFrame, 0);
        EXPECT_EQ(undo->TopUndoCmd(), nullptr);
    }
    // Moving the frame by 4 sheet units at scale 2 moves the window by 2 model units.
    DLG_AuxPropsResponderSlot() = [](AuxPropsValues& values) {
        values.left += 4, values.right += 4;
        return short(1);
    };
    AUXVIEW_EditProperties(v);
    EXPECT_DOUBLE_EQ(d.winXMin, -8);
    EXPECT_DOUBLE_EQ(d.winXMax, 12);
    ASSERT_NE(undo->TopUndoCmd(), nullptr);
    // Cancel changes nothing.
    DLG_AuxPropsResponderSlot() = [](AuxPropsValues& values) {
        values.drawFrame = 1;
        return short(0);
    };
    AUXVIEW_EditProperties(v);
    EXPECT_EQ(d.drawFrame, 0);
}

TEST_F(AuxViewToolsTest, PropertiesKeepANeededRegenerationWhenTheManualCheckChanges) {
    AuxViewClass* v = View();
    AuxViewData& d = v->Data();
    d.manualRegen = 0;
    // flatten (needs a regeneration) and the manual check in one OK: the manual view is
    // then marked pending instead of losing the change.
    DLG_AuxPropsResponderSlot() = [](AuxPropsValues& values) {
        values.flatten = values.flatten ? 0 : 1;
        values.manualRegen = 1;
        return short(1);
    };
    AUXVIEW_EditProperties(v);
    EXPECT_GT(d.manualRegen, 1.0) << "the regeneration is pending, not lost";
}

TEST_F(AuxViewToolsTest, ADrawingRectangleWithCoincidingCornersMakesNoView) {
    const long before = Count();
    EXPECT_EQ(AUXVIEW_MakeDrawingView(Pt3D(1, 1, 0), Pt3D(1, 1 + 1e-7, 0)), nullptr);
    EXPECT_EQ(Count(), before);
    AuxViewClass* v = AUXVIEW_MakeDrawingView(Pt3D(10, 40, 0), Pt3D(60, 10, 0));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_flags.IsSubType(255), kAuxViewModelToSheet);
    EXPECT_EQ(v->Data().flatten, 1);
    EXPECT_EQ(v->Data().drawFrame, 1);
    EXPECT_EQ(lastAuxView, v);
    ASSERT_EQ(UNDO_UndoCmd(1), 1);
    EXPECT_TRUE(v->m_flags.deleted);
}

TEST_F(AuxViewToolsTest, TheTitleBlockTextIsReplacedOnlyOnAnExactMatch) {
    EntData* marker = Ent();
    auto text = [&](const char* s) {
        auto* t = new TextClass(Pt3D(0, 0, 0));
        std::snprintf(t->m_text, sizeof t->m_text, "%s", s);
        thelist->Insert(t);
        return t;
    };
    TextClass* before = nullptr;
    {
        // One before the marker is not the layout's.
        thelist->FreeList(1);
        before = text("Company Name");
        marker = Ent();
    }
    TextClass* exact = text("Company Name");
    TextClass* blank = text("Company Name ");
    TextClass* lower = text("company name");
    ReplaceText(marker, "Company Name", "Acme Tools");
    EXPECT_STREQ(exact->m_text, "Acme Tools");
    EXPECT_STREQ(blank->m_text, "Company Name ");
    EXPECT_STREQ(lower->m_text, "company name");
    EXPECT_STREQ(before->m_text, "Company Name");
}

} // namespace
