// The drawing view tools without the running application: the next free label, the list items
// of Change View, placement locks, frame geometry, the projection turns of an Alt drag, the
// wizard's dash lengths, "Regen Views", the quick bar on a deleted view, explode, properties,
// Drawing rectangles and the wizard's text replacement.
#include "interaction/drawingviews/auxviewtools.h"
#include "interaction/drawingviews/drawwiz.h"

#include "foundation/units/units.h"
#include "interaction/dialogs/auxpropsdlg.h"
#include "interaction/dialogs/changeviewdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/annotations/text.h"
#include "model/dimensions/ndimsection.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/tests/document_fixture.h"
#include "platform/system/sys_alert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The user's side of the properties dialog: a box ticked, a length typed in inches.
void Tick(kvoAuxPropsDlgC& d, unsigned id, short on) {
    // The cast is unchecked, so id has to name a check box. Only the control's state changes here
    // and no event is sent, unlike Type below.
    static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->SetChecked(on);
}
// Setting the text alone would leave the dialog unaware of an edit. The API-set mark is therefore
// cleared and an edit event dispatched for the same id, so that the dialog's own handling of a
// typed length runs.
void Type(kvoAuxPropsDlgC& d, unsigned id, double inches) {
    kvoControl* c = d.FindCtl(id);
    c->SetText(UNIT_ConvertTo(inches, -1), 8, 0);
    c->ClrAPISetText();
    kvoEventEdit typed(0x800, c);
    kvoDialog::SysDispatchEvent(&d, id, typed);
}

// Fixture for the view tools: a window of 800 by 600 pixels and helpers that build views and
// labels straight into the document's list. The tools under test also work through globals
// (lastAuxView, gSectionStr, gDetailScale and the dialog responder slots), so tests set those they
// depend on.
class AuxViewToolsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        view_.SetWinLimits(0, 0, 800, 600);
        lastAuxView = nullptr;
    }
    void TearDown() override {
        // The slot is global and would hand this test's responder to the next test that opens the
        // properties dialog.
        DLG_AuxPropsResponderSlot() = nullptr;
        // The pointer may still name a view of this test's document, so it is cleared before the
        // base class takes the document down.
        lastAuxView = nullptr;
        DocumentTest::TearDown();
    }
    // Makes a model-to-sheet view 100 wide and 50 high on the sheet, m_pts[0] being the top left
    // corner and m_pts[1] the bottom right. The scale is applied after construction, so the frame
    // is brought up to date last, once the view is in the list. Repeated calls give views in the
    // same place.
    AuxViewClass* View(double scale = 1.0) {
        Pt3D corners[2] = {Pt3D(100, 300, 0), Pt3D(200, 250, 0)};
        auto* v = new AuxViewClass(&view_, corners, 1.0);
        v->m_flags.SetSubType(kAuxViewModelToSheet);
        v->Scale(scale);
        thelist->Insert(v);
        AUXVIEW_UpdateWindowFrame(v);
        return v;
    }
    // Deleting an entity in these tests sets a flag and leaves its element in the list, so this
    // count includes deleted entities. LiveCount is the one that falls on a deletion.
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
    // The text goes into slot 0. The label has to be in thelist, because SetSectionStr gets no
    // argument and finds the labels in the document.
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
    // The highest label counts, not the first gap: "A" and "C" give "D", although "B" is free. In
    // the last case 0xC3 read as a signed char is -61, below 'E' at 69, so the next label is "F"
    // and not the character after 0xC3.
    const Case cases[] = {
        {{}, "A"},
        {{{100, "A"}, {99, "C"}}, "D"},
        {{{101, "A"}, {102, "AA"}}, "B"},  // two characters are not counted
        {{{100, "B"}, {50, "Q"}}, "C"},    // nor other subtypes
        {{{106, "E"}, {99, "\xC3"}}, "F"}, // a signed compare: 0xC3 is below 'E'
    };
    for (Case const& c : cases) {
        // Labels of the case before would otherwise raise the highest one found.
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
    // Each pair is checked in both directions, so the two functions must be exact inverses over
    // the table. Item 6 is missing here because it is the divider, checked separately below.
    const Case table[] = {{0, 1},   {1, 4},   {2, 2},   {3, 5},    {4, 3},   {5, 6},
                          {7, 31},  {8, 30},  {9, 35},  {10, 34},  {11, 33}, {12, 32},
                          {13, 37}, {14, 36}, {15, 39}, {16, 100}, {17, 101}};
    for (Case const& c : table) {
        EXPECT_EQ(ItemToViewId(c.item), c.id) << c.item;
        EXPECT_EQ(ViewIdToItem(c.id), c.item) << c.id;
    }
    // The divider maps out of the standard views; ids outside the table are shifted by 84.
    EXPECT_EQ(ItemToViewId(6), 90u);
    // The shift at work: 90 - 84 = 6 and 120 - 84 = 36.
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
        // LockPt takes the cursor position and returns the locked one through the same two
        // variables, so the constant table entry is copied first.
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
    // The expected shift is measured by mapping both mouse positions through the sheet view, so
    // the test does not depend on that view's pixel scale. The 40 pixels dragged downwards must
    // have no effect.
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
    // The drag starts exactly on the right edge of the view's own window, in pixels, and ends 10
    // pixels further right.
    const short R = w->OwnView()->SMaxX;
    MoveOrResize(w, R, 0, short(R + 10), 0, 6);
    AuxViewData const& d = w->Data();
    double x0, y0, z0, x1, y1, z1;
    // Only the difference x1 - x0 is used, so the place of the view's own origin drops out.
    w->OwnView()->WinToView(w->OwnView()->SMinX, short(0), &x0, &y0, &z0);
    w->OwnView()->WinToView(short(R + 10), short(0), &x1, &y1, &z1);
    EXPECT_NEAR(d.winXMax - d.winXMin, 2 * (x1 - x0), 1e-6);
    Pt3D right;
    view_.WinToMod(short(R + 10), short(0), &right.x, &right.y, &right.z);
    // The frame's right side must land under the pixel where the handle was dropped, this time
    // mapped through the sheet's view and not the view's own.
    EXPECT_NEAR(w->m_pts[1].x, right.x, 1e-9);
}

TEST_F(AuxViewToolsTest, AltDragAnglesTurnTheProjection) {
    // A front view: h = x, v = z. The eye is h x v.
    struct Case {
        double angle;
        short turned;
        Pt3D eye;
    };
    // Angles near a quarter turn snap to it, also across 360: 340 counts as 0. The cases put the
    // limit between 20 and 40 degrees, since 20 still turns the projection and 320, which is 40
    // short of 360, does not.
    const Case cases[] = {
        {0, 1, Pt3D(1, 0, 0)},    {20, 1, Pt3D(1, 0, 0)},   {340, 1, Pt3D(1, 0, 0)},
        {180, 1, Pt3D(-1, 0, 0)}, {90, 1, Pt3D(0, 0, 1)},   {270, 1, Pt3D(0, 0, -1)},
        {45, 0, Pt3D(0, -1, 0)},  {135, 0, Pt3D(0, -1, 0)}, {320, 0, Pt3D(0, -1, 0)},
    };
    for (Case const& c : cases) {
        // ProjectionTurn changes both axes in place, so each case starts again from the front
        // view.
        Pt3D h(1, 0, 0), v(0, 0, 1);
        EXPECT_EQ(AUXVIEW_ProjectionTurn(c.angle, h, v), c.turned) << c.angle;
        // The order of the product decides the sign: for the unturned axes h x v is (0, -1, 0),
        // the eye expected where no turn takes place.
        const Pt3D eye(h.y * v.z - h.z * v.y, h.z * v.x - h.x * v.z, h.x * v.y - h.y * v.x);
        EXPECT_TRUE(Near(eye, c.eye, 1e-12))
            << c.angle << ": " << eye.x << " " << eye.y << " " << eye.z;
    }
}

TEST_F(AuxViewToolsTest, TheWizardsDashIsOneUnitOverTheScale) {
    EXPECT_DOUBLE_EQ(DRAWWIZ_HiddenDash(1, 2.0), 0.5);            // inches
    // The result is in inches: 10 / 25.4 is about 0.394, and scale 2 halves it to about 0.197.
    EXPECT_NEAR(DRAWWIZ_HiddenDash(4, 2.0), 10 / 25.4 / 2, 1e-9); // 10 mm at scale 2
    EXPECT_NEAR(DRAWWIZ_HiddenDash(6, 1.0), 0.1 / 0.0254, 1e-6);  // a tenth of a metre
    EXPECT_DOUBLE_EQ(DRAWWIZ_HiddenDash(99, 4.0), 0.25);          // other units as inches
}

TEST_F(AuxViewToolsTest, RegenViewsLeavesAnAutomaticViewAutomatic) {
    AuxViewClass* manual = View();
    // manualRegen carries three states in this test: 0 for an automatic view, 1 for a manual view
    // with nothing pending, and a value above 1 for a manual view waiting for its regeneration.
    manual->Data().manualRegen = 2.0; // pending
    AuxViewClass* automatic = View();
    automatic->Data().manualRegen = 0;
    // An automatic view has no pending value of its own; what makes it due is the link mark.
    LINK_SetDueMark(automatic, 1);
    AuxViewClass* untouched = View();
    untouched->Data().manualRegen = 1.0;
    int asked = 0;
    std::string message;
    // Stands in for the message box and answers 1, which lets the regeneration go ahead. It
    // captures the two locals by reference, so it is usable only while they exist.
    DLG_MessageBoxResponderSlot() = [&](const char* m, const char*, short) {
        ++asked;
        message = m;
        return short(1);
    };
    AuxViewManuallyRegenUIO();
    EXPECT_EQ(asked, 1);
    // rfind from position 0 tests for a prefix. The message has to start with the count 2: the
    // pending manual view and the due automatic one, without the third.
    EXPECT_EQ(message.rfind("2 ", 0), 0u) << message;
    EXPECT_DOUBLE_EQ(manual->Data().manualRegen, 1.0);
    // Writing 1 here, as for the manual view, would silently turn an automatic view into a manual
    // one.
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
    // The first field holds the label and the second the scale. The index 1 passed to
    // QBDetailScale below picks the scale.
    char fields[2][255] = {"B", "3"};
    const unsigned char types[2] = {3, 1};
    // "3x" shows that the whole field has to be a number, not just its start. "nan" needs its own
    // refusal, because a comparison such as v <= 0 is false for it.
    for (const char* bad : {"0", "abc", "-1", "3x", "nan"}) {
        std::snprintf(fields[1], 255, "%s", bad);
        QBDetailScale(fields, types, 1, 0);
        EXPECT_DOUBLE_EQ(gDetailScale, 2.0) << bad;
        EXPECT_DOUBLE_EQ(v->Scale(), 1.0) << bad;
    }
    EXPECT_STREQ(gSectionStr, "B") << "the label is taken before the check";
    std::snprintf(fields[1], 255, "3");
    // The last argument separates typing (1) from entering (0): the first updates gDetailScale
    // alone, the second also applies it to lastAuxView.
    QBDetailScale(fields, types, 1, 1); // typing: only the stored values
    EXPECT_DOUBLE_EQ(gDetailScale, 3.0);
    EXPECT_DOUBLE_EQ(v->Scale(), 1.0);
    QBDetailScale(fields, types, 1, 0);
    EXPECT_DOUBLE_EQ(v->Scale(), 3.0);
    // A view deleted meanwhile is forgotten, not touched.
    v->m_flags.deleted = 1;
    std::snprintf(fields[1], 255, "4");
    QBDetailScale(fields, types, 1, 0);
    // The global is reset as well, so later quick bar calls do not come back to the deleted view.
    EXPECT_EQ(lastAuxView, nullptr);
    EXPECT_DOUBLE_EQ(v->Scale(), 3.0);
    // A label longer than the buffer is cut to 79 characters.
    std::memset(fields[0], 'x', 254);
    // 254 characters and the terminator fill the field of 255 exactly.
    fields[0][254] = 0;
    QBSection(fields, types, 0, 1);
    EXPECT_EQ(std::strlen(gSectionStr), size_t(kSectionStrSize - 1));
}

TEST_F(AuxViewToolsTest, ExplodeDeletesEveryChildInTheSameUndoStep) {
    AuxViewClass* v = View();
    TestEnt* generated = Ent({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    TestEnt* dimension = Ent({Pt3D(0, 1, 0), Pt3D(1, 1, 0)});
    TestEnt* copy = Ent({Pt3D(0, 2, 0), Pt3D(1, 2, 0)});
    // The three children hang on the view by three different link kinds, since explode has to deal
    // with each of them.
    LINK_AddPCLink(v, generated, LINK_AUXVIEW_CHILD, 0, 1);
    LINK_AddPCLink(v, dimension, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    LINK_AddPCLink(v, copy, LINK_AUXVIEW_COPY, 0, 1);
    v->Data().winXMin = -1, v->Data().winXMax = 1, v->Data().winYMin = -1, v->Data().winYMax = 1;
    // Nothing is deleted yet, so this total can be compared with LiveCount further down.
    const long before = Count();
    DoExplodeView(v);
    EXPECT_TRUE(v->m_flags.deleted);
    for (EntData* e : {static_cast<EntData*>(generated), static_cast<EntData*>(dimension),
                       static_cast<EntData*>(copy)})
        EXPECT_TRUE(e->m_flags.deleted) << "no child stays owned by a deleted view";
    // The view and its three children go, and one plain copy of each child comes.
    EXPECT_EQ(LiveCount(), before - 4 + 3) << "three plain copies on the sheet";
    // One undo must restore all four entities and take the copies away again. The live count at
    // the end would be three too high if the copies were recorded in another step.
    ASSERT_EQ(UNDO_UndoCmd(1), 1);
    EXPECT_FALSE(v->m_flags.deleted);
    EXPECT_FALSE(generated->m_flags.deleted);
    EXPECT_FALSE(dimension->m_flags.deleted);
    EXPECT_FALSE(copy->m_flags.deleted);
    EXPECT_EQ(LiveCount(), before);
}

TEST_F(AuxViewToolsTest, PropertiesRefuseABadScaleAndKeepTheContentsOnTheSheet) {
    AuxViewClass* v = View(2.0);
    // A reference to the view's live data, so the checks after each dialog see what the dialog
    // changed.
    AuxViewData& d = v->Data();
    d.winXMin = -10, d.winXMax = 10, d.winYMin = -5, d.winYMax = 5;
    // A scale of 0 or below changes nothing and records nothing.
    for (double bad : {0.0, -1.0, 1e-7}) {
        // The responder plays the user: 1 is OK and 0 is Cancel. 1e-7 is positive and still
        // refused, so the smallest scale taken lies above it.
        DLG_AuxPropsResponderSlot() = [bad](kvoAuxPropsDlgC& d) {
            d.FindCtl(kvoAuxPropsDlgC::kScale)->SetText(bad, 8, 0);
            Tick(d, kvoAuxPropsDlgC::kShowFrame, 1);
            return short(1);
        };
        AUXVIEW_EditProperties(v);
        EXPECT_DOUBLE_EQ(v->Scale(), 2.0);
        // The frame box was ticked in the same OK. A refused scale has to hold back the other
        // fields too, not just itself.
        EXPECT_EQ(d.drawFrame, 0);
        EXPECT_EQ(undo->TopUndoCmd(), nullptr);
    }
    // Moving the frame by 4 sheet units at scale 2 moves the window by 2 model units.
    DLG_AuxPropsResponderSlot() = [](kvoAuxPropsDlgC& d) {
        // Both x values move by the same amount, so the frame shifts without changing its width.
        Type(d, kvoAuxPropsDlgC::kX1, d.x1 + 4);
        Type(d, kvoAuxPropsDlgC::kX2, d.x2 + 4);
        return short(1);
    };
    AUXVIEW_EditProperties(v);
    // 4 sheet units / 2 = 2 model units, so the window goes from -10..10 to -8..12. It moves along
    // with the frame, which leaves the contents where they were on the sheet.
    EXPECT_DOUBLE_EQ(d.winXMin, -8);
    EXPECT_DOUBLE_EQ(d.winXMax, 12);
    ASSERT_NE(undo->TopUndoCmd(), nullptr);
    // Cancel changes nothing.
    DLG_AuxPropsResponderSlot() = [](kvoAuxPropsDlgC& d) {
        Tick(d, kvoAuxPropsDlgC::kShowFrame, 1);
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
    DLG_AuxPropsResponderSlot() = [](kvoAuxPropsDlgC& d) {
        // Flips the box whatever its starting state, so that there is a change that calls for a
        // regeneration.
        Tick(d, kvoAuxPropsDlgC::kFlatten, d.flatten ? 0 : 1);
        Tick(d, kvoAuxPropsDlgC::kManualRegen, 1);
        return short(1);
    };
    AUXVIEW_EditProperties(v);
    // Exactly 1 would mean a manual view that is up to date, and the flatten change would never
    // show.
    EXPECT_GT(d.manualRegen, 1.0) << "the regeneration is pending, not lost";
}

TEST_F(AuxViewToolsTest, ADrawingRectangleWithCoincidingCornersMakesNoView) {
    const long before = Count();
    // The corners share their x and differ by 1e-7 in y. Besides returning null, the call must
    // leave nothing in the list.
    EXPECT_EQ(AUXVIEW_MakeDrawingView(Pt3D(1, 1, 0), Pt3D(1, 1 + 1e-7, 0)), nullptr);
    EXPECT_EQ(Count(), before);
    AuxViewClass* v = AUXVIEW_MakeDrawingView(Pt3D(10, 40, 0), Pt3D(60, 10, 0));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_flags.IsSubType(255), kAuxViewModelToSheet);
    EXPECT_EQ(v->Data().flatten, 1);
    EXPECT_EQ(v->Data().drawFrame, 1);
    EXPECT_EQ(lastAuxView, v);
    // Making the view is a single undo step. The undone view stays in memory with its deleted flag
    // set, so v may still be read.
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
        // The order of insertion matters: this text comes before the marker and the other three
        // after it, and ReplaceText changes just what follows the marker.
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

namespace {

// Adds what section and auxiliary views need on top of the base fixture: a parent view set as the
// active one, a label ready in gSectionStr, and a mapping to window pixels in which positions can
// be compared.
class DerivedViewsTest : public AuxViewToolsTest {
protected:
    // The parent edited, as the options find it after their pick.
    AuxViewClass* Parent() {
        AuxViewClass* p = View();
        // MakeSectionView has no parameter for the parent, so it depends on the active view being
        // set here first.
        globals->m_activeAuxView = p;
        std::snprintf(gSectionStr, sizeof gSectionStr, "A");
        return p;
    }
    // Uses the overload with fractional pixels, because rounding to whole ones would hide small
    // errors of position.
    static Pt3D Win(ViewClass const* v, Pt3D const& p) {
        double x = 0, y = 0;
        v->ModToWin(p.x, p.y, p.z, &x, &y);
        return Pt3D(x, y, 0);
    }
};

TEST_F(DerivedViewsTest, ASectionCarriesItsLineAndALabelATenthLongerThanTheParentAtEachEnd) {
    struct Case {
        short mode;
        unsigned char labelSubtype;
        bool horizontal;
    };
    for (Case const c : {Case{0, 100, false}, Case{1, 99, true}}) {
        // This frees the previous case's parent too; Parent() right after it replaces the active
        // view pointer.
        thelist->FreeList(1);
        AuxViewClass* parent = Parent();
        ViewClass const* own = parent->OwnView();
        Pt3D click;
        own->WinToMod(150.0, double(own->SMinY + own->SMaxY) / 2, &click.x, &click.y, &click.z);
        // Both points are the same click. In modes 0 and 1 the point gives the position alone, and
        // the direction comes from the parent's axis.
        Pt3D line[2] = {click, click};
        Pt3D x, y;
        AuxViewClass* section = MakeSectionView(c.mode, line, &x, &y);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(parent->m_flags.subtype, kAuxViewModelToSheet) << "the parent's kind is back";
        EXPECT_EQ(section->m_flags.subtype, kAuxViewSection);
        EXPECT_EQ(section->Data().sectionOrientation, c.mode);
        EXPECT_EQ(section->Data().flatten, 1);
        EXPECT_EQ(section->Data().shrinkAfterRegen, 1);
        ASSERT_EQ(section->NumDefPts, 4);
        // Points 0 and 1 are the frame's corners, 2 and 3 the section line. The line has to match
        // the returned axis in length as well as direction.
        const Pt3D along = section->m_pts[3] - section->m_pts[2];
        const Pt3D axis = c.horizontal ? x : y;
        EXPECT_NEAR((along - axis).length(), 0, 1e-9) << "the line follows the parent's axis";
        // MakeSectionView leaves the insertion to its caller, and the section is put in the list
        // before SectionLabel links a label to it.
        thelist->Insert(section);
        SectionLabel(section, parent, c.mode, x, y);
        kvoList labels;
        // The label is linked as a parent of the section, so it is looked up among the section's
        // parents and not its children.
        section->GetParents(LINK_AUXVIEW_DIMENSION, &labels);
        ASSERT_EQ(labels.Qty(), 1);
        auto* label = static_cast<DimenClass*>(labels.Data(0));
        EXPECT_EQ(label->m_flags.subtype, c.labelSubtype);
        ASSERT_EQ(label->NumDefPts, 3);
        EXPECT_STREQ(label->GetTextPtr(0)->m_text, "A");
        EXPECT_STREQ(label->GetTextPtr(1)->m_text, "A");
        // With no contents the parent's box is its window 20 pixels in.
        const Pt3D e0 = Win(own, label->m_pts[0]), e2 = Win(own, label->m_pts[2]);
        // With a window of 0 to 100 pixels the box would be 20 to 80 and the span 60, so the label
        // would run from 14 to 86.
        const double lo = (c.horizontal ? own->SMinX : own->SMinY) + 20.0;
        const double hi = (c.horizontal ? own->SMaxX : own->SMaxY) - 20.0;
        const double span = hi - lo;
        const double a = c.horizontal ? e0.x : e0.y, b = c.horizontal ? e2.x : e2.y;
        // min and max are used because the label's end points may come in either order along the
        // window axis.
        EXPECT_NEAR(std::min(a, b), lo - 0.1 * span, 1e-6);
        EXPECT_NEAR(std::max(a, b), hi + 0.1 * span, 1e-6);
        const Pt3D through = Win(own, click);
        // Across its own direction the label must still pass through the clicked point.
        EXPECT_NEAR(c.horizontal ? e0.y : e0.x, c.horizontal ? through.y : through.x, 1e-6);
    }
}

TEST_F(DerivedViewsTest, SectionPlacementsNeverPassTheExactCodesForATwoPointLine) {
    AuxViewClass* parent = Parent();
    // These vectors are the direction codes LockPt understands: a vertical cut gives (0,1,0), so
    // its view slides horizontally. Modes 0 and 1 accept a null line.
    EXPECT_TRUE(AUXVIEW_SectionPlacement(parent, 0, nullptr) == Pt3D(0, 1, 0));
    EXPECT_TRUE(AUXVIEW_SectionPlacement(parent, 1, nullptr) == Pt3D(1, 0, 0));
    const Pt3D vertical[2] = {Pt3D(10, 0, 0), Pt3D(10, 30, 0)};
    const Pt3D horizontal[2] = {Pt3D(0, 5, 0), Pt3D(30, 5, 0)};
    for (Pt3D const* line : {vertical, horizontal}) {
        for (int flip = 0; flip < 2; ++flip) {
            // Both orders of the two points are tried, since reversing the line may reverse the
            // direction that comes back.
            const Pt3D pts[2] = {line[flip], line[1 - flip]};
            const Pt3D v = AUXVIEW_SectionPlacement(parent, 2, pts);
            EXPECT_FALSE(v.x == 1.0 && v.y == 0 && v.z == 0) << "(1,0,0) locks the x";
            EXPECT_FALSE(v.x == 0 && v.y == 1.0 && v.z == 0) << "(0,1,0) locks the y";
            // The direction is still across the line to within 1e-6. Just missing the exact code
            // makes LockPt project from the start point instead of holding a coordinate of the
            // previous one.
            EXPECT_NEAR(std::fabs(line == vertical ? v.x : v.y), 1.0, 1e-6);
        }
    }
}

TEST_F(DerivedViewsTest, ViewingPositionsOfSectionsAndAuxiliaryViews) {
    AuxViewClass* parent = Parent();
    ViewClass const* own = parent->OwnView();
    Pt3D O, X, Y;
    // The parent's axes in model space are found by mapping its origin and two unit points.
    // Subtracting the origin removes the offset, and normalizing removes the scale.
    own->ViewToMod(0, 0, 0, &O.x, &O.y, &O.z);
    own->ViewToMod(1, 0, 0, &X.x, &X.y, &X.z);
    own->ViewToMod(0, 1, 0, &Y.x, &Y.y, &Y.z);
    X = X - O, Y = Y - O;
    X.normalize(), Y.normalize();
    Pt3D N = X ^ Y;
    N.normalize();
    AuxViewClass* v = View();
    // Points 2 and 3 form a line through (10, 0, 0) along the parent's y axis; the section and the
    // auxiliary cases both read it.
    const Pt3D pts[4] = {v->m_pts[0], v->m_pts[1], Pt3D(10, 0, 0), Pt3D(10, 0, 0) + Y};
    v->AssignPts(pts, 4);
    auto near = [](Pt3D const& a, Pt3D const& b) { return (a - b).length() < 1e-9; };
    Pt3D normal, plane, target, up, eye;
    // A vertical cut looks along the parent's x axis, up its y axis.
    v->m_flags.SetSubType(kAuxViewSection);
    v->Data().sectionOrientation = 0;
    GetViewPosition(parent, v, &normal, &plane, &target, &up, &eye, 0);
    EXPECT_TRUE(near(eye, Pt3D(X.x * 500, X.y * 500, X.z * 500)));
    EXPECT_TRUE(near(up, Y));
    EXPECT_TRUE(near(plane, Pt3D(10, 0, 0)));
    // A normal at right angles to the line means that the cutting plane contains the line.
    EXPECT_NEAR(normal.x * Y.x + normal.y * Y.y + normal.z * Y.z, 0, 1e-9) << "holds the line";
    // A horizontal one looks down the y axis with -N up.
    v->Data().sectionOrientation = 1;
    GetViewPosition(parent, v, &normal, &plane, &target, &up, &eye, 0);
    EXPECT_TRUE(near(eye, Pt3D(Y.x * 500, Y.y * 500, Y.z * 500)));
    EXPECT_TRUE(near(up, Pt3D(-N.x, -N.y, -N.z)));
    // An auxiliary view of a fold line straight up the parent keeps the fold as its up vector
    // and looks at it square on from 300 away.
    v->m_flags.SetSubType(kAuxViewAuxiliary);
    GetViewPosition(parent, v, &normal, &plane, &target, &up, &eye, 0);
    EXPECT_TRUE(near(up, Y));
    EXPECT_NEAR(eye.length(), 300, 1e-9);
    // A zero product with Y puts the eye at right angles to the fold line.
    EXPECT_NEAR(eye.x * Y.x + eye.y * Y.y + eye.z * Y.z, 0, 1e-9);
    // A fold line along x turns the up vector a quarter about the viewing axis.
    Pt3D line[2] = {Pt3D(0, 0, 0), X};
    Pt3D turned = Y;
    RotateAuxViewEye(parent, line, N, &turned);
    // Y turned a quarter about N ends on the x axis; fabs leaves open which way it turned.
    EXPECT_NEAR(std::fabs(turned.x * X.x + turned.y * X.y + turned.z * X.z), 1, 1e-9);
    Pt3D same = Y;
    Pt3D upLine[2] = {Pt3D(0, 0, 0), Y};
    // A line already along Y needs no turn, so the vector must come back unchanged.
    RotateAuxViewEye(parent, upLine, N, &same);
    EXPECT_TRUE(near(same, Y));
}

TEST_F(DerivedViewsTest, AlignAlongTheFoldPutsTheOriginOnTheProjectionLine) {
    AuxViewClass* parent = Parent();
    AuxViewClass* aux = View();
    aux->m_flags.SetSubType(kAuxViewAuxiliary);
    // A vertical fold line: the projection line through the parent's origin is horizontal.
    const Pt3D pts[4] = {aux->m_pts[0], aux->m_pts[1], Pt3D(5, 0, 0), Pt3D(5, 40, 0)};
    aux->AssignPts(pts, 4);
    // Shifting the window by 17 and 9 puts the view out of line first; otherwise Align could pass
    // by doing nothing.
    aux->Data().winYMin += 17, aux->Data().winYMax += 17;
    aux->Data().winXMin += 9, aux->Data().winXMax += 9;
    AUXVIEW_UpdateWindowFrame(aux);
    aux->Align(parent);
    // Align changes the view's data, so the frame is updated again before positions are read
    // through OwnView.
    AUXVIEW_UpdateWindowFrame(aux);
    const Pt3D o = Win(parent->OwnView(), Pt3D(0, 0, 0));
    const Pt3D v = Win(aux->OwnView(), Pt3D(0, 0, 0));
    // Only the height is compared, because the view may stand anywhere along the horizontal
    // projection line.
    EXPECT_NEAR(v.y, o.y, 1e-6) << "level with the parent's origin";
    // A model-to-sheet view beside it lines up by its model centre instead.
    AuxViewClass* plain = View();
    // Moved 300 to the right, the view is beside the parent, so lining up concerns y.
    plain->m_pts[0].x += 300, plain->m_pts[1].x += 300;
    plain->Data().winYMin += 11, plain->Data().winYMax += 11;
    plain->Align(parent);
    EXPECT_NEAR(GetModelCenter(plain).y, GetModelCenter(parent).y, 1e-6);
}

} // namespace
