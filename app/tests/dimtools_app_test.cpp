// The dimension tool's kinds and the Dimension menu in the running application: the horizontal
// tool single, baseline and chain; the smart tool on a line (linked, following the dragged end),
// on a circle and an arc; the Dimension menu on a selection and on the defaults with their
// "DefaultDim" keys read again at the next start, hostile keys, the units change, quick-bar
// texts cut to their buffers; the callout tool's datum feature, datum target and feature
// control frame; the standards dialog on a copy of the record.
#include "app/dimenmenus.h"
#include "app/dimentools.h"
#include "app/tests/dialog_typing.h"
#include "app/tests/running_app.h"
#include "interaction/dialogs/dimstddlg.h"
#include "interaction/dialogs/gdtdlg.h"

#include "foundation/dimensions/dimenunits.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/arrowsizedlg.h"
#include "interaction/dialogs/inputstr.h"
#include "interaction/dialogs/pendlgs.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/penuio.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dialogs/layerdlgs.h"
#include "model/dialogs/modeless.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/dimenformat.h"
#include "model/dimensions/dimenstandards.h"
#include "model/dimensions/ndimballoon.h"
#include "model/dimensions/ndimgdt.h"
#include "model/dimensions/ndimlinear.h"
#include "model/dimensions/ndimradial.h"
#include "model/entities/entlistedit.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/initable.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <vector>

// Drives a running copy of the application as a user would, with posted mouse events, palette and
// menu choices and scripted dialogs, and checks the dimension entities, defaults, preference keys
// and undo steps that come out. The tests are chains of steps that run in order: clicks posted in
// one step have been handled when the next one starts, so their results are checked a step later.
// Values shared by the steps are locals of the test body, which ends with Run. Defaults, last-used
// options and dialog slots are global, so a test sets those it depends on and many are reset
// before it finishes.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its name and reads one suppression per line from the
    // returned text. Leaks with libfontconfig.so in their stack are left out of the report, so
    // they cannot fail a run.
    return "leak:libfontconfig.so\n";
}

namespace {

// Equal to the palette number below but used differently: this one is multiplied into the position
// of a mouse press, the other is the key for a popup lookup. Changing one does not call for
// changing the other.
constexpr short kDimensionTool = 8;
constexpr short kDimensionPalette = 8;

// Adds clicks in model coordinates, queries on the entity list, menu reading and dialog events to
// RunningApp. Most helpers act at once on the view, list or menu bar and so belong inside a step.
// ChooseDimension and ClickPromptField add a step of their own and belong between steps.
class DimToolsApp : public RunningApp {
protected:
    // Hides the base method of the same name, so that a click made through this fixture, ClickAt
    // included, first makes the window of CurrentId() the current one.
    void ClickLocal(short x, short y, unsigned short mods = 0) {
        SYS_SetCurrentWindow(CurrentId(), 0);
        // The class name in front is needed: a plain ClickLocal would call this method again
        // without end.
        RunningApp::ClickLocal(x, y, mods);
    }
    // The window position comes back in whole pixels, so a model point that lies between two
    // pixels is not hit exactly. Checks on clicked points therefore often allow a few times
    // ModelPerPixel().
    void ClickAt(Pt3D const& p, unsigned short mods = 0) {
        short x = 0, y = 0;
        curview->ModToWin(p, &x, &y);
        ClickLocal(x, y, mods);
    }
    void MoveAt(Pt3D const& p) {
        short x = 0, y = 0;
        curview->ModToWin(p, &x, &y);
        SYS_SetCurrentWindow(CurrentId(), 0);
        MoveLocal(x, y);
    }
    // Walks the list from its first element, so the result is in list order; the tests read it as
    // order of creation, with dims[0] the first one made. Elements without data and entities
    // flagged as deleted are passed over. The pointers belong to the list and have to be fetched
    // again after a file is reopened.
    static std::vector<DimenClass*> Dimensions() {
        std::vector<DimenClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_DIMEN)
                out.push_back(static_cast<DimenClass*>(e->Data()));
        return out;
    }
    // Starts the dimension tool with the given palette option. The option is set before the button
    // is pressed, so the tool starts with it. Grid snapping is turned off first, as otherwise
    // clicked points could be pulled to the grid and the measured lengths would no longer match
    // the aimed points.
    void ChooseDimension(short option) {
        Step([this, option] {
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            SmartCursor->UpdateInternalMasks();
            PopUpClass* palette = nullptr;
            // A failed assertion leaves only this lambda. That keeps the null palette from being
            // used below and posts no press.
            ASSERT_TRUE(POPUP_GetPopup(kDimensionPalette, &palette));
            POPUP_SetCurOption(palette->GetMenuID(), option);
            // With kDimensionTool at 8 the press lands at x = 2 + 17 = 19 and y = 76 + 8 * 24 + 12
            // = 280; a tool one further down would be hit 24 lower.
            script.PostMouseDown(2 + 17, short(76 + kDimensionTool * 24 + 12));
            script.PostMouseUp(2 + 17, short(76 + kDimensionTool * 24 + 12));
        });
    }
    // The prompt bar's field i (a mode button), clicked.
    void ClickPromptField(short i) {
        Step([this, i] {
            ASSERT_NE(Prompt, nullptr);
            short l = 0, t = 0, r = 0, b = 0;
            SYS_getwininfo(PromptWindowId, &l, &t, &r, &b, 0);
            // The bounds of a field are ordered left, right, top, bottom and are relative to the
            // prompt window, so the window's own corner is added to the middle of each pair. With
            // the window at 100 and a field from 10 to 50, the click goes to x = 100 + 60 / 2 =
            // 130.
            const short x = short(l + (Prompt->bounds[i][0] + Prompt->bounds[i][1]) / 2);
            const short y = short(t + (Prompt->bounds[i][2] + Prompt->bounds[i][3]) / 2);
            script.PostMove(x, y);
            script.PostMouseDown(x, y);
            script.PostMouseUp(x, y);
        });
    }
    // Builds the line directly instead of clicking it, so its ends are exactly a and b and a
    // dimension on it can be checked to 1e-6. The new line is handed to the entity list and is not
    // deleted here.
    static LineClass* Line(Pt3D const& a, Pt3D const& b) {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        l->Regen();
        l->DrawAllWindows(kDrawNormal);
        return l;
    }
    // Gives an empty string both for a dimension without a value text and for one whose text is
    // empty, so a check for a non-empty result covers both.
    static std::string Value(DimenClass* d) {
        TextClass* t = d->GetTextPtr(kDimTextValue);
        return t ? t->m_text : "";
    }
    // The model length of one pixel, taken over a span of 100: if the two points lie 2.5 units
    // apart, a pixel is 0.025 units. It depends on the current view, so it is called inside the
    // steps.
    static double ModelPerPixel() { return (Model(200, 100) - Model(100, 100)).length() / 100; }
    // The buffer starts zeroed, so the result is an empty string if nothing is written to it.
    static std::string Text(unsigned menu, unsigned item) {
        char buf[256] = {};
        menuBar->GetString(menu, item, buf, sizeof buf);
        return buf;
    }
    static kvoMenu* Menu(unsigned id) { return menuBar->Menu()->FindMenu(id); }
    // The user's acts on a dialog's controls, as the platform reports them.
    static void Press(kvoDialog& d, unsigned id) {
        // The event goes straight to the dialog's dispatcher and not through the posted mouse
        // script, so its effect is there when Press returns. Checks such as IsDone() right after a
        // press rely on this.
        kvoEventPushBtn e(0x500, d.FindCtl(id));
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Type(kvoDialog& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        c->SetText(text);
        // Has to come after SetText and before the event: it takes off the mark of a text set by
        // the program, so that the edit event is handled as typing.
        c->ClrAPISetText();
        kvoEventEdit e(0x800, c);
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    // Like Type and Pick, changes the control first and sends the event afterwards, so a handler
    // that reads the control finds the new state. A control that is missing or of another class
    // fails the assertion, which prints the id.
    static void Radio(kvoDialog& d, unsigned id) {
        auto* r = dynamic_cast<kvoRadioBtnControl*>(d.FindCtl(id));
        ASSERT_NE(r, nullptr) << id;
        r->SetChecked(1);
        kvoEventRadioBtn e(0x700, r);
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Pick(kvoDialog& d, unsigned id, short value) {
        auto* l = dynamic_cast<kvoGDTListControl*>(d.FindCtl(id));
        ASSERT_NE(l, nullptr) << id;
        l->SetCurItem(value);
        kvoEventDropDown e(0xE00, l);
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    // Reads the platform's own record of the control, so it tells what the user would meet on
    // screen. False is also the answer when there is no such control or record.
    static bool IsEnabled(kvoDialog& d, unsigned id) {
        kvoControl* c = d.FindCtl(id);
        ControlClass* r = c ? SYS_ControlRecord(c->GetSysObj()) : nullptr;
        return r && r->nativeActive;
    }
    // Looks the item up by its command and not by its position. The command is the menu number
    // times 256 plus the item number, so item 3 of menu 174 is 174 * 256 + 3 = 44547. A menu or
    // item that is not found counts as unchecked.
    static bool Checked(short menu, short item) {
        kvoMenu* m = menuBar ? menuBar->Menu()->FindMenu(menu) : nullptr;
        if (!m) return false;
        for (int p = 1; p <= m->CountItems(); ++p)
            if (kvoMenuItem* it = m->ItemAt(p))
                if (it->Cmd() == unsigned(menu) * 256 + unsigned(item)) return it->IsChecked();
        return false;
    }
};

TEST_F(DimToolsApp, TheHorizontalToolMakesOneUnlinkedDimensionPerTwoClicks) {
    // The last-used options are restored at start-up: set after it.
    Step([] { LastHorzOption = 0; });
    ChooseDimension(1);
    // Declared outside the steps and captured by reference, because one step fills them and a
    // later one compares against them. They are filled inside a step since Model needs the view of
    // the running application.
    Pt3D a, b;
    Step([&] {
        a = Model(150, 250);
        b = Model(330, 240);
        ClickAt(a);
        ClickAt(b);
    });
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        DimenClass* d = dims[0];
        EXPECT_EQ(d->m_flags.IsSubType(255), kDimSubHorizontal);
        // Only the distance along x counts. The clicks are 180 pixels apart across and 10 apart in
        // height, so a dimension parallel to the two points would measure about 180.3 pixels and
        // fail here.
        EXPECT_NEAR(d->GetDimValue(), std::abs(b.x - a.x), 1e-6);
        EXPECT_FALSE(Value(d).empty());
        EXPECT_EQ(d->m_links, nullptr) << "a linear tool's dimension is not linked";
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(463));
        // Clears the changed mark that the new dimension left on the drawing, so the run ends with
        // nothing counted as unsaved. Tests that add entities finish this way.
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, BaselineStacksEachNextDimensionOneNextOffsetOut) {
    // The last-used options are restored at start-up: set after it.
    Step([] { LastHorzOption = 1; });
    ChooseDimension(1);
    Pt3D p1, p2, p3;
    Step([&] {
        p1 = Model(120, 260);
        p2 = Model(220, 260);
        p3 = Model(320, 260);
        ClickAt(p1);
        ClickAt(p2);
    });
    // The third click gets a step of its own, after the first dimension has been made from two.
    // From then on a single click adds a dimension.
    Step([&] { ClickAt(p3); });
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 2u);
        EXPECT_NEAR(dims[0]->GetDimValue(), p2.x - p1.x, 1e-6);
        // With the points at 120, 220 and 320, the first dimension spans 100 pixels and the second
        // 200. A chained dimension would show 100 again.
        EXPECT_NEAR(dims[1]->GetDimValue(), p3.x - p1.x, 1e-6) << "measured from the first point";
        // The distance between the two dimension lines has to be the offset stored in the first
        // dimension's own record, so the check holds for whatever default is in force.
        const double step = std::abs(dims[1]->dimLinePts[0].y - dims[0]->dimLinePts[0].y);
        EXPECT_NEAR(step, dims[0]->dimData.nextOffset, 1e-6);
        // The option is a global that outlives the tool, so it goes back to single dimensions.
        LastHorzOption = 0;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, ChainDimensionsContinueOnTheFirstOnesLine) {
    // The last-used options are restored at start-up: set after it.
    Step([] { LastHorzOption = 2; });
    ChooseDimension(1);
    Pt3D p[4];
    Step([&] {
        // The points lie at 110, 180, 250 and 320, so each of the three dimensions should span
        // about 70 pixels.
        for (int i = 0; i < 4; ++i)
            p[i] = Model(short(110 + 70 * i), 260);
        ClickAt(p[0]);
        ClickAt(p[1]);
    });
    Step([&] { ClickAt(p[2]); });
    Step([&] { ClickAt(p[3]); });
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // The clicks snap to within a pixel or two of where they were aimed.
            EXPECT_NEAR(dims[i]->GetDimValue(), p[i + 1].x - p[i].x, 3 * ModelPerPixel());
            // The same height for all three, to 1e-6: later dimensions take over the line of the
            // first, although their clicks are known only to a pixel or two.
            EXPECT_NEAR(dims[i]->dimLinePts[0].y, dims[0]->dimLinePts[0].y, 1e-6);
            if (i > 0) {
                // Neighbours share a point exactly: the second point of one dimension is the first
                // of the next, so the chain has no gaps even where a click was snapped a little
                // aside.
                EXPECT_NEAR((dims[i]->GetPts(0) - dims[i - 1]->GetPts(1)).length(), 0, 1e-9);
            }
        }
        LastHorzOption = 0;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Follows one linked dimension through its whole life: made by picking a line, stretched with the
// line's end by the mouse, then saved and read in both file forms and moved once more.
TEST_F(DimToolsApp, TheSmartToolMeasuresALineLinkedAndFollowsItsDraggedEnd) {
    LineClass* line = nullptr;
    Pt3D a, b;
    Step([&] {
        a = Model(150, 280);
        b = Model(330, 280);
        line = Line(a, b);
    });
    ChooseDimension(0);
    Step([&] {
        // The pick is at 200, away from the ends at 150 and 330 and from the middle at 240, so it
        // takes the line and not one of its points. The move then shows the tool where the cursor
        // lies, and the second click places the dimension.
        ClickAt(Model(200, 280));
        MoveAt(Model(240, 262));
        ClickAt(Model(240, 250));
    });
    DimenClass* d = nullptr;
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        d = dims[0];
        EXPECT_EQ(d->m_flags.IsSubType(255), kDimSubHorizontal);
        EXPECT_NEAR(d->GetDimValue(), b.x - a.x, 1e-6);
        // These two ids say which points of the parent are measured. Together with the parent link
        // they let the dimension find its points again, so the reopened files have to bring back
        // the same pair.
        EXPECT_EQ(d->parentPointId1, -1);
        EXPECT_EQ(d->parentPointId2, -3);
        EntData* parent = nullptr;
        d->GetDimParents(&parent, nullptr);
        EXPECT_EQ(parent, line);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(463));
    });
    // The select tool drags the line's right end further right.
    PickTool(0);
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Step([&] {
        gSelect->DeSelect(1);
        gSelect->SelectOne(line, 1, 1, 1);
        // Id 1 is the point that GetPts(1) returns, the end at b. With the line selected and this
        // id added, the drag stretches the line at that end instead of moving it whole.
        long end = 1;
        ENTSEL_AddSelectIds(line, 1, &end, 0);
        curview->ModToWin(b, &x0, &y0);
        curview->ModToWin(Model(370, 280), &x1, &y1);
        SYS_SetCurrentWindow(CurrentId(), 0);
        // The posted mouse script takes screen positions, while ModToWin gives positions in the
        // window. ClickLocal is not used here because the press and release must be at different
        // places.
        SYS_LocalToGlobal(CurrentId(), &x0, &y0);
        SYS_LocalToGlobal(CurrentId(), &x1, &y1);
    });
    Step([&] {
        script.PostMove(x0, y0);
        script.PostMouseDown(x0, y0);
        script.PostMove(short((x0 + x1) / 2), y1);
        script.PostMove(x1, y1);
        script.PostMouseUp(x1, y1);
    });
    Step([&] {
        const double length = (line->GetPts(1) - line->GetPts(0)).length();
        // The end is aimed 40 pixels further right, from 330 to 370. Half of that is asked for,
        // which leaves room for snapping yet rules out a drag that did nothing.
        EXPECT_GT(length, (b - a).length() + 20 * ModelPerPixel()) << "the end was dragged";
        EXPECT_NEAR(d->GetDimValue(), length, 1e-6) << "the dimension follows";
    });
    // Both file forms keep the link: the reopened dimension still follows its line.
    for (char mode : {char(2), char(1)}) {
        // The mode is captured by value, since the loop variable has moved on or is gone by the
        // time the step runs.
        Step([&, mode] {
            SaveAndReopen(root + (mode == 2 ? "smart.bin" : "smart.txt"), mode);
            // Reopening replaces the drawing, so the line and dimension pointers from the steps
            // before are no longer used; both entities are looked up afresh through the list and
            // the link.
            std::vector<DimenClass*> dims = Dimensions();
            ASSERT_EQ(dims.size(), 1u);
            EntData* parent = nullptr;
            dims[0]->GetDimParents(&parent, nullptr);
            ASSERT_NE(parent, nullptr);
            ASSERT_EQ(parent->m_flags.type, ENT_LINE);
            EXPECT_EQ(dims[0]->parentPointId1, -1);
            EXPECT_EQ(dims[0]->parentPointId2, -3);
            const Pt3D end = parent->GetPts(1) + Pt3D(10 * ModelPerPixel(), 0, 0);
            auto* moved = static_cast<LineClass*>(parent);
            moved->m_pts[1] = end;
            // The line is regenerated before the dimension, because the dimension takes its length
            // from the line's points. The end moves out by 10 pixels, so a dimension that had lost
            // its link would keep the old length.
            moved->Regen();
            dims[0]->Regen();
            EXPECT_NEAR(dims[0]->GetDimValue(), (moved->GetPts(1) - moved->GetPts(0)).length(),
                        1e-6);
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, TheSmartToolGivesADiameterOnACircleAndARadiusOnAnArc) {
    CircleClass* circle = nullptr;
    CircleClass* arc = nullptr;
    double r = 0;
    Step([&] {
        // The radius is set in pixels, 40 of them, so that the curves have the same size on screen
        // at any scale of the view.
        r = 40 * ModelPerPixel();
        circle = new CircleClass(Model(180, 250), r);
        const Pt3D c = Model(290, 200);
        // A half circle from the point at +r to the one at -r. About the +z normal it runs
        // counter-clockwise over the +y side, which is why a click at 45 degrees above the centre
        // lies on it.
        arc = new CircleClass(9, c, c, c + Pt3D(r, 0, 0), c - Pt3D(r, 0, 0), Pt3D(0, 0, 1));
        for (CircleClass* c : {circle, arc}) {
            thelist->Insert(c);
            c->Regen();
            c->DrawAllWindows(kDrawNormal);
        }
    });
    ChooseDimension(0);
    Step([&] {
        ClickAt(arc->Center() + Pt3D(r * std::cos(M_PI / 4), r * std::sin(M_PI / 4), 0));
        MoveAt(arc->Center() + Pt3D(r, 2 * r, 0));
        ClickAt(arc->Center() + Pt3D(r, 2 * r, 0));
    });
    Step([&] {
        ClickAt(circle->Center() + Pt3D(0, -r, 0));
        MoveAt(circle->Center() + Pt3D(r, -2 * r, 0));
        ClickAt(circle->Center() + Pt3D(r, -2 * r, 0));
    });
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 2u);
        // The index follows the order of the clicks and not that of the curves: the circle was
        // inserted first, but the arc was measured first. So dims[1] is the circle's diameter, 2 *
        // r, and dims[0] the arc's radius, r.
        EXPECT_EQ(dims[1]->m_flags.IsSubType(255), kDimSubDiameterLeader);
        EXPECT_NEAR(dims[1]->GetDimValue(), 2 * r, 1e-6);
        EXPECT_EQ(dims[0]->m_flags.IsSubType(255), kDimSubRadius);
        EXPECT_NEAR(dims[0]->GetDimValue(), r, 1e-6);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The radius of another tool's making: linked to the arc and inserted, with no undo step.
TEST_F(DimToolsApp, AQuietRadiusIsLinkedAndInsertedWithoutAnUndoStep) {
    Step([&] {
        const double r = 40 * ModelPerPixel();
        const Pt3D c = Model(290, 200);
        auto* arc = new CircleClass(9, c, c, c + Pt3D(r, 0, 0), c - Pt3D(r, 0, 0), Pt3D(0, 0, 1));
        thelist->Insert(arc);
        arc->Regen();
        // Noted after the arc is in the list and compared after the call, so only what the call
        // itself does to the undo stack matters.
        const bool noUndo = undo->UndoStackIsEmpty();
        Pt3D leader = c + Pt3D(0, r, 0);
        RadialDimen* d = DIMUIO_CreateRadialOut(arc, &leader);
        ASSERT_NE(d, nullptr);
        // Compares whole vectors: the list holds exactly one dimension, and it is the very object
        // that the call returned.
        EXPECT_EQ(Dimensions(), std::vector<DimenClass*>{d});
        EXPECT_EQ(d->m_flags.IsSubType(255), kDimSubRadius);
        EXPECT_NEAR(d->GetDimValue(), r, 1e-6);
        EntData* measured = nullptr;
        // The link has to lead back to the arc itself; a right value alone would not show that the
        // radius can follow a change of the arc.
        EXPECT_TRUE(LINK_GetPLink(d->m_links, kDimLinkRadial, 1, &measured));
        EXPECT_EQ(measured, arc);
        EXPECT_EQ(undo->UndoStackIsEmpty(), noUndo) << "no undo step of its own";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Uses the same curves as the earlier diameter and radius test but clicks on points where a snap
// could offer a point in place of the curve. The outcome must still be a radius and a diameter.
TEST_F(DimToolsApp, TheSmartToolTakesAnArcAtItsMidpointAndACircleAtAQuadrant) {
    CircleClass* circle = nullptr;
    CircleClass* arc = nullptr;
    double r = 0;
    Step([&] {
        r = 40 * ModelPerPixel();
        circle = new CircleClass(Model(180, 250), r);
        const Pt3D c = Model(290, 200);
        arc = new CircleClass(9, c, c, c + Pt3D(r, 0, 0), c - Pt3D(r, 0, 0), Pt3D(0, 0, 1));
        for (CircleClass* c : {circle, arc}) {
            thelist->Insert(c);
            c->Regen();
            c->DrawAllWindows(kDrawNormal);
        }
    });
    ChooseDimension(0);
    // Exactly on the points the curve's own snaps (midpoint, quadrant) also offer.
    Step([&] {
        // The middle of the half circle is its highest point, at (0, r) from the centre. The
        // circle is clicked below at (-r, 0), its leftmost point.
        ClickAt(arc->CalcOnePoint(0.5));
        MoveAt(arc->Center() + Pt3D(r, 2 * r, 0));
        ClickAt(arc->Center() + Pt3D(r, 2 * r, 0));
    });
    Step([&] {
        ClickAt(circle->Center() + Pt3D(-r, 0, 0));
        MoveAt(circle->Center() + Pt3D(-2 * r, -r, 0));
        ClickAt(circle->Center() + Pt3D(-2 * r, -r, 0));
    });
    Step([&] {
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 2u);
        EXPECT_EQ(dims[0]->m_flags.IsSubType(255), kDimSubRadius);
        EXPECT_NEAR(dims[0]->GetDimValue(), r, 1e-6);
        EXPECT_EQ(dims[1]->m_flags.IsSubType(255), kDimSubDiameterLeader);
        EXPECT_NEAR(dims[1]->GetDimValue(), 2 * r, 1e-6);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, OneMarqueeOverTwoCirclesAndALineMarksEachCircleInAStepOfItsOwn) {
    CircleClass* circles[2] = {};
    Step([&] {
        const double r = 20 * ModelPerPixel();
        circles[0] = new CircleClass(Model(200, 250), r);
        circles[1] = new CircleClass(Model(300, 250), r);
        for (CircleClass* c : circles) {
            thelist->Insert(c);
            c->Regen();
            c->DrawAllWindows(kDrawNormal);
        }
        Line(Model(180, 200), Model(320, 200));
    });
    long count = 0;
    ChooseDimension(10);
    Step([&] {
        // Counted in the step that posts the drag, before any of it is handled, so the difference
        // checked later comes from the marquee alone.
        count = undo->UndoCount();
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The rectangle from (150, 300) to (350, 180) holds everything drawn: circles of radius 20
        // reach from 180 to 320 across and from 230 to 270 in height, and the line runs at 200.
        curview->ModToWin(Model(150, 300), &x0, &y0);
        curview->ModToWin(Model(350, 180), &x1, &y1);
        SYS_LocalToGlobal(CurrentId(), &x0, &y0);
        SYS_LocalToGlobal(CurrentId(), &x1, &y1);
        script.PostMove(x0, y0);
        script.PostMouseDown(x0, y0);
        script.PostMove(short((x0 + x1) / 2), short((y0 + y1) / 2));
        script.PostMove(x1, y1);
        script.PostMouseUp(x1, y1);
    });
    Step([&] {
        std::vector<DimenClass*> marks = Dimensions();
        ASSERT_EQ(marks.size(), 2u) << "the plain line is no drawing-view edge";
        for (DimenClass* m : marks) {
            EXPECT_EQ(m->m_flags.IsSubType(255), kDimSubCentreMark);
            EntData* parent = nullptr;
            ASSERT_TRUE(LINK_GetPLink(m->m_links, kDimLinkRadial, 1, &parent));
            // Either circle is accepted because the order in which the marquee hands them over is
            // not part of the test. The centre check below uses whichever parent was found.
            EXPECT_TRUE(parent == circles[0] || parent == circles[1]);
            EXPECT_NEAR((m->GetPts(0) - static_cast<CircleClass*>(parent)->Center()).length(), 0,
                        1e-9);
        }
        // Two circles raise the count by two, so one undo takes back one mark and not the whole
        // marquee.
        EXPECT_EQ(undo->UndoCount(), count + 2) << "a step each";
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(452));
        for (CircleClass* c : circles)
            EXPECT_FALSE(c->m_flags.selected) << "the pick is deselected";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, TheSmartToolPlacesInWireframeAndGivesTheRenderModeBack) {
    // Each case pairs the mode set before the tool is used with the mode expected after placing: 3
    // comes back as 3, while 0 comes back as 1. In between, both cases must show 1.
    struct Case {
        unsigned char requested, after;
    } const cases[] = {{3, 3}, {0, 1}};
    Step([&] { Line(Model(150, 280), Model(330, 280)); });
    ChooseDimension(0);
    for (Case const& c : cases) {
        Step([&, c] {
            // Both modes are set before the clicks are posted, so the tool already finds the
            // requested mode when it handles the first click.
            RenderOptions.staticMode = RenderOptions.renderMode = c.requested;
            ClickAt(Model(200, 280));
            MoveAt(Model(240, 262));
        });
        Step([&, c] {
            EXPECT_EQ(RenderOptions.staticMode, 1) << "while placing";
            EXPECT_EQ(RenderOptions.renderMode, 1);
            ClickAt(Model(240, 250));
        });
        Step([&, c] {
            EXPECT_EQ(RenderOptions.staticMode, c.after);
            EXPECT_EQ(RenderOptions.renderMode, c.after);
            // Back to 1 before the next case starts, so that each case begins from the same mode.
            RenderOptions.staticMode = RenderOptions.renderMode = 1;
        });
    }
    Step([&] {
        EXPECT_EQ(Dimensions().size(), 2u);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, TheDimensionMenuChangesTheSelectionInOneStepOrTheDefaultsAndTheirKeys) {
    const std::string prefs = FILE_BuildIniFile(2, 0);
    DimenClass* d = nullptr;
    // The last-used options are restored at start-up: set after it.
    Step([] { LastHorzOption = 0; });
    ChooseDimension(1);
    Step([&] {
        ClickAt(Model(150, 250));
        ClickAt(Model(300, 250));
    });
    Step([&] {
        ASSERT_EQ(Dimensions().size(), 1u);
        d = Dimensions()[0];
        gSelect->SelectOne(d, 1, 1, 1);
        // Taken after the selection and just before the menu choice, so the difference of one is
        // the menu's own step.
        const long before = undo->UndoCount();
        instream_options(174, 3);
        EXPECT_EQ(d->dimData.textPlacement, 3) << "Over";
        EXPECT_EQ(undo->UndoCount(), before + 1);
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(477));
        EXPECT_TRUE(Checked(174, 3));
        // Nothing selected: the defaults and their keys.
        gSelect->DeSelect(1);
        instream_options(176, 12);
        EXPECT_EQ(gDimenData.toleranceType, 4);
        EXPECT_NEAR(gDimenData.tolLower, 0.001, 1e-12);
        {
            // The block closes the reader before the next menu choice writes to the same file. The
            // fallback of 0 differs from the expected 4, so a missing key fails.
            IniFile ini(prefs, false);
            EXPECT_EQ(ini.GetUINT16("DefaultDim", "DimLinearTextTol", 0), 4);
        }
        EXPECT_TRUE(Checked(176, 12));
        // Items 10 and 12 store the same size with opposite signs for the lower limit, -0.001 and
        // 0.001. Item 12 is chosen again afterwards so that the keys hold type 4 for the reload
        // below.
        instream_options(176, 10);
        EXPECT_NEAR(gDimenData.tolLower, -0.001, 1e-12);
        instream_options(176, 12);
        // The next start reads them back.
        gDimenData.toleranceType = 0;
        // The type in memory has just been set to 0, so a 4 after this call can only have come
        // from the key.
        DIMEN_LoadDefaults();
        EXPECT_EQ(gDimenData.toleranceType, 4);
        // A standard leaves only its own key.
        instream_options(184, 2);
        {
            IniFile ini(prefs, false);
            std::list<std::string> keys;
            ini.GetSectionLVals("DefaultDim", keys);
            // The tolerance key written above has to be gone as well: a picked standard clears the
            // section and leaves its name as the only entry.
            ASSERT_EQ(keys.size(), 1u);
            EXPECT_EQ(keys.front(), "DimStandard");
        }
        // Arrow sizes: a cancelled dialog records nothing; a confirmed one changes the
        // selection in one step.
        gSelect->SelectOne(d, 1, 1, 1);
        // A responder stands in for the dialog and its result tells how it was closed: 0 for
        // cancelled, 1 for confirmed. The slot is global, so it is emptied again below.
        auto& responder = DLG_ArrowSizeResponderSlot();
        responder = [](kvoArrowSizeDlgC&) -> short { return 0; };
        long count = undo->UndoCount();
        instream_options(136, 17);
        EXPECT_EQ(undo->UndoCount(), count);
        responder = [](kvoArrowSizeDlgC& a) -> short {
            TypeInto(a, kvoArrowSizeDlgC::kLength, "0.3");
            TypeInto(a, kvoArrowSizeDlgC::kHeight, "0.12");
            return 1;
        };
        instream_options(136, 17);
        EXPECT_EQ(undo->UndoCount(), count + 1);
        EXPECT_NEAR(d->dimData.arrowWidth, 0.3, 1e-6);
        EXPECT_NEAR(d->dimData.arrowHeight, 0.12, 1e-6);
        responder = nullptr;
        gSelect->DeSelect(1);
        // Removes the keys from the preferences file and reloads, so that neither the file nor the
        // defaults in memory keep the choices made here.
        IniFile(prefs, true).PurgeSection("DefaultDim");
        DIMEN_LoadDefaults();
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, HostileDefaultKeysAndSizesKeepTheBuiltInDefaults) {
    const std::string prefs = FILE_BuildIniFile(2, 0);
    Step([&] {
        DIMEN_LoadDefaults();
        // A copy and not a reference, because each reload below writes to gDimenData again.
        const DimenStruct built = gDimenData;
        struct Case {
            const char* key;
            const char* value;
        } cases[] = {
            {"DimFontHeight", "0"},   {"DimFontHeight", "-1"},   {"DimLinearNumDec", "9"},
            {"DimLinearTol", "7"},    {"DimTextPlacement", "0"}, {"DimTextPlacement", "9"},
            {"DimArrowType", "12"},   {"DimLinearTextTol", "0"}, {"DimLinearTextTol", "14"},
            {"DimArrowLength", "-2"},
        };
        // Each bad value is written, loaded and purged by itself, so one refused key cannot hide
        // another. Text placement is tried at 0 and 9 and the tolerance type at 0 and 14, below
        // and above what is accepted. All seven fields are compared every time, so a bad key may
        // not disturb its neighbours either.
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.key) + "=" + c.value);
            IniFile(prefs, true).PutStr("DefaultDim", c.key, c.value);
            DIMEN_LoadDefaults();
            EXPECT_EQ(gDimenData.textHeight, built.textHeight);
            EXPECT_EQ(gDimenData.dimNumDecimals, built.dimNumDecimals);
            EXPECT_EQ(gDimenData.tolNumDecimals, built.tolNumDecimals);
            EXPECT_EQ(gDimenData.textPlacement, built.textPlacement);
            EXPECT_EQ(gDimenData.arrowType, built.arrowType);
            EXPECT_EQ(gDimenData.toleranceType, built.toleranceType);
            EXPECT_EQ(gDimenData.arrowWidth, built.arrowWidth);
            IniFile(prefs, true).PurgeSection("DefaultDim");
        }
        // A typed text size of 0 is refused; nothing changes.
        auto& size = DLG_PenDialogResponders().fontSize;
        size = [](float* value, const char*, const char*) -> short {
            *value = 0;
            return 1;
        };
        const double height = gDimenData.textHeight;
        // The responder returns 1, a confirmed dialog, so what is refused is the size of 0 and not
        // a cancelled entry.
        instream_options(179, 17);
        EXPECT_EQ(gDimenData.textHeight, height);
        size = nullptr;
        // The last-used options are checked on loading too. 12, -3 and 7 all go back to 0, the
        // first option, and not to the nearest one allowed.
        LastBalloonOption = 12;
        LastOrdOption = -3;
        LastGDTSelect = 7;
        DIMEN_LoadDefaults();
        EXPECT_EQ(LastBalloonOption, 0);
        EXPECT_EQ(LastOrdOption, 0);
        EXPECT_EQ(LastGDTSelect, 0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, BalloonTextsTypedLongAreCutToTheirBuffers) {
    // The last-used options are restored at start-up: set after it.
    Step([] { LastBalloonOption = 0; });
    ChooseDimension(11);
    Step([&] {
        ClickAt(Model(200, 300));
        ClickAt(Model(260, 250));
    });
    Step([&] {
        ASSERT_EQ(Dimensions().size(), 1u);
        DimenClass* b = Dimensions()[0];
        EXPECT_EQ(b->m_flags.IsSubType(255), kDimSubBalloonFirst);
        char fields[2][255] = {};
        // 254 characters and the zero left by the initialiser are the longest text that a field of
        // 255 can hold.
        std::memset(fields[0], 'x', 254);
        std::snprintf(fields[1], 255, "%s", "0.75");
        const unsigned char types[2] = {QB_TEXT, QB_LENGTH};
        // Puts the balloon into the quick bar, so that the call below changes this entity as well
        // as the defaults.
        QBAR_Hilite(b);
        QBModifyBalloonDim(fields, types, 0, 0);
        // The 254 typed characters end as 29 plus the closing zero, both in the default text and
        // in the balloon's own. The second field is still read correctly, so the long first one
        // did not spill over.
        EXPECT_EQ(std::strlen(gBalloonStrA), 29u);
        EXPECT_EQ(std::strlen(b->GetTextPtr(kDimTextValue)->m_text), 29u);
        EXPECT_NEAR(BalloonDim::GetWidth(*b), 0.75, 1e-9);
        // A width of 0 is refused.
        std::snprintf(fields[1], 255, "%s", "0");
        QBModifyBalloonDim(fields, types, 0, 1);
        EXPECT_NEAR(gBalloonWidth, 0.75, 1e-9);
        // Puts back the default text and width, which the calls above changed along with the
        // balloon.
        std::snprintf(gBalloonStrA, sizeof gBalloonStrA, "A");
        gBalloonWidth = 0.5;
        // The general bar with no entity in it changes only the defaults.
        QBAR_Activate(nullptr, 1);
        QBLoadDimension(1);
        char general[3][255] = {"# mm", "0.002", "-0.003"};
        const unsigned char kinds[3] = {QB_TEXT, QB_LENGTH, QB_LENGTH};
        // The three fields are the value text, the upper and the lower tolerance. The sign typed
        // for the lower one is kept, so -0.003 is stored as it stands.
        QBDimension(general, kinds, 0, 0);
        EXPECT_STREQ(gDimenStr, "# mm");
        EXPECT_NEAR(gDimenData.tolLower, -0.003, 1e-12);
        EXPECT_EQ(Dimensions().size(), 1u);
        std::snprintf(gDimenStr, sizeof gDimenStr, "#");
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, TheCalloutToolPlacesDatumsAndFeatureControlFramesInOneStepEach) {
    // The last-used options are restored at start-up: set after it.
    Step([] {
        LastGDTSelect = 0;
        DLG_GDTScriptSlot() = nullptr;
    });
    ChooseDimension(13);
    Pt3D leader, frame;
    long count = 0;
    Step([&] {
        // Field 0 is selected because LastGDTSelect was set to 0 before the tool started: the
        // last-used option decides the mode the tool opens in.
        EXPECT_EQ(Prompt->selected, 0);
        // The frame on the leader's 45-degree guide, where the guide's pull leaves it.
        leader = Model(200, 300);
        // Both coordinates are 60 away from the leader's, which puts the point exactly on the
        // 45-degree line.
        frame = Model(260, 240);
        ClickAt(leader);
        ClickAt(frame);
    });
    Step([&] {
        ASSERT_EQ(Dimensions().size(), 1u);
        DimenClass* d = Dimensions()[0];
        EXPECT_EQ(d->m_flags.IsSubType(255), kDimSubBalloonFirst + 1) << "a datum feature";
        EXPECT_STREQ(d->GetTextPtr(kDimTextValue)->m_text, "A");
        EXPECT_NEAR((d->GetPts(0) - leader).length(), 0, 3 * ModelPerPixel()) << "leader first";
        EXPECT_NEAR((d->GetPts(1) - frame).length(), 0, 3 * ModelPerPixel());
        EXPECT_EQ(d->ArrowType(), 9);
        EXPECT_GT(BalloonDim::GetWidth(*d), 0.0);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(450));
        // The datum letter typed in the quick bar goes to the new datum in one step.
        count = undo->UndoCount();
        char fields[1][255] = {"B"};
        const unsigned char types[1] = {QB_TEXT};
        QBModifyDatumFeature(fields, types, 0, 0);
        EXPECT_STREQ(d->GetTextPtr(kDimTextValue)->m_text, "B");
        EXPECT_EQ(undo->UndoCount(), count + 1);
        // The typed letter also went into the default text, which is put back to "A".
        std::snprintf(gBalloonStrA, sizeof gBalloonStrA, "A");
    });
    // The datum target button keeps the tool running in its own sub-mode.
    ClickPromptField(1);
    Step([&] {
        EXPECT_EQ(LastGDTSelect, 1);
        ClickAt(Model(320, 300));
        ClickAt(Model(380, 250));
    });
    Step([&] {
        ASSERT_EQ(Dimensions().size(), 2u);
        DimenClass* d = Dimensions()[1];
        EXPECT_EQ(d->m_flags.IsSubType(255), kDimSubSplitCircle);
        EXPECT_STREQ(d->GetTextPtr(1)->m_text, "B");
        EXPECT_EQ(d->ArrowType(), 11);
    });
    // A cancelled frame dialog makes nothing and the tool asks for two more points.
    ClickPromptField(2);
    Step([&] {
        EXPECT_EQ(LastGDTSelect, 2);
        count = undo->UndoCount();
        // Datums typed into the cancelled dialog reach nothing.
        DLG_GDTScriptSlot() = [](kvoDialog& d) {
            // The script is called for both dialogs. Pressing 327 in the frame dialog opens the
            // datum dialog, which runs this script again and takes the other branch. That press
            // returns once the datum dialog has closed.
            if (auto* frame = dynamic_cast<kvoGDTDlgC*>(&d)) {
                EXPECT_EQ(frame->Tabs()->PageMgr().ActivePage()->GetId(), 100u)
                    << "it opens on the size callout";
                frame->Tabs()->SetCurTab(200u);
                Press(d, 327);
                Press(d, kvoIdCancel);
            } else {
                Radio(d, 107);
                Type(d, 109, "B");
                Press(d, kvoIdApply);
            }
        };
        ClickAt(Model(200, 400));
        ClickAt(Model(260, 360));
    });
    Step([&] {
        // Still the two datums from before. The tool has not ended, as the clicks posted below
        // need no new choice from the palette.
        EXPECT_EQ(Dimensions().size(), 2u);
        EXPECT_EQ(undo->UndoCount(), count);
        // A one-row frame: position, diameter zone, 0.05, datum A. OK with the tolerance empty
        // keeps the dialog open on the frame page; typed, it closes.
        DLG_GDTScriptSlot() = [](kvoDialog& d) {
            if (auto* frame = dynamic_cast<kvoGDTDlgC*>(&d)) {
                frame->Tabs()->SetCurTab(200u);
                Pick(d, 311, 8);
                Pick(d, 313, 1);
                Type(d, 315, "");
                Press(d, kvoIdApply);
                // The empty tolerance refuses OK, and the dialog stays open for another try.
                EXPECT_FALSE(frame->IsDone());
                // Goes to the other page before pressing OK a second time. Only then does finding
                // page 200 active afterwards prove that the failed check itself brought the frame
                // page to the front.
                frame->Tabs()->SetCurTab(100u);
                Press(d, kvoIdApply);
                EXPECT_FALSE(frame->IsDone());
                EXPECT_EQ(frame->Tabs()->PageMgr().ActivePage()->GetId(), 200u);
                char typed[64];
                // The field is read in the default unit, so 0.05 is converted before it is typed.
                // The stored value is then 0.05 whatever unit is set, and ten digits keep the
                // error under the 1e-9 checked later.
                std::snprintf(typed, sizeof typed, "%.10g", UNIT_ConvertTo(0.05, -1));
                Type(d, 315, typed);
                Press(d, 327);
                Press(d, kvoIdApply);
                EXPECT_TRUE(frame->IsDone());
            } else {
                // The datum dialog: "I" is no datum letter, "A" is.
                Radio(d, 107);
                Type(d, 109, "I");
                EXPECT_FALSE(IsEnabled(d, kvoIdApply));
                Type(d, 109, "A");
                EXPECT_TRUE(IsEnabled(d, kvoIdApply));
                Press(d, kvoIdApply);
            }
        };
        leader = Model(300, 400);
        frame = Model(360, 360);
        ClickAt(leader);
        ClickAt(frame);
    });
    Step([&] {
        // Emptied before the first assertion, since a failed ASSERT leaves the step and would
        // otherwise leave the script in the global slot.
        DLG_GDTScriptSlot() = nullptr;
        ASSERT_EQ(Dimensions().size(), 3u);
        DimenClass* g = Dimensions()[2];
        EXPECT_EQ(g->m_flags.IsSubType(255), kDimSubGDT);
        ASSERT_NE(GDTDim::Data(*g), nullptr);
        // The 8 and the 1 are the values picked in lists 311 and 313, so these checks follow the
        // choice from the dialog into the stored frame.
        EXPECT_EQ(GDTDim::Data(*g)->features[0].geomCharac, 8);
        EXPECT_EQ(GDTDim::Data(*g)->features[0].tolShape, 1);
        EXPECT_NEAR(GDTDim::Data(*g)->features[0].tolValue, 0.05, 1e-9);
        EXPECT_EQ(g->ToleranceType(), 13) << "the size callout's format";
        EXPECT_NEAR((g->GetPts(0) - leader).length(), 0, 3 * ModelPerPixel()) << "leader first";
        // The smart cursor may align the second click with points placed before.
        EXPECT_NEAR((g->GetPts(1) - frame).length(), 0, 10 * ModelPerPixel());
        bool found = false;
        // The slot that holds the datum letter is not fixed, so the first 20 texts are searched
        // and empty slots skipped.
        for (short i = 0; i < 20; ++i)
            if (TextClass* t = g->GetTextPtr(i))
                if (std::strchr(t->m_text, 'A')) found = true;
        EXPECT_TRUE(found) << "the datum reference is shown";
        // The count was taken before the cancelled dialog, so one step in all means that the
        // cancelled frame left none and the finished one left a single step.
        EXPECT_EQ(undo->UndoCount(), count + 1);
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(3264));
        LastGDTSelect = 0;
        WINDOW_SetFileChanged(0);
    });
    // Both file forms bring the three callouts back, the frame with its data.
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SaveAndReopen(root + (mode == 2 ? "callout.bin" : "callout.txt"), mode);
            std::vector<DimenClass*> dims = Dimensions();
            ASSERT_EQ(dims.size(), 3u);
            EXPECT_EQ(dims[0]->m_flags.IsSubType(255), kDimSubBalloonFirst + 1);
            EXPECT_EQ(dims[1]->m_flags.IsSubType(255), kDimSubSplitCircle);
            ASSERT_EQ(dims[2]->m_flags.IsSubType(255), kDimSubGDT);
            ASSERT_NE(GDTDim::Data(*dims[2]), nullptr);
            // The datum letter was entered in the nested dialog; finding it here shows that the
            // frame's data is stored in the file and not just its drawn texts.
            EXPECT_EQ(GDTDim::Data(*dims[2])->features[0].datums[0].ref1[0], 'A');
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, TheStandardsDialogShowsTheSelectedStandardAndLeavesTheRecordAsItWas) {
    // The last-used options are restored at start-up: set after it.
    Step([] { LastHorzOption = 0; });
    ChooseDimension(1);
    Step([&] {
        ClickAt(Model(150, 250));
        ClickAt(Model(300, 250));
    });
    Step([&] {
        ASSERT_EQ(Dimensions().size(), 1u);
        ASSERT_NE(gDimStdDefs, nullptr);
        DimenClass* d = Dimensions()[0];
        const long count = undo->UndoCount();
        // The selected dimension's standard (built in: Delete and Save off) comes up first.
        d->dimData.SetDimStandard(3);
        // Set after the standard, so it is the record's own value that the dialog must leave
        // alone. It is compared once the dialog has closed.
        d->dimData.textPlacement = 3;
        gSelect->SelectOne(d, 1, 1, 1);
        unsigned shownId = 0;
        // The starting values are the opposite of what is expected. If the script never ran, the
        // checks on the id and the two buttons would fail instead of passing unnoticed.
        bool deleteOn = true, saveOn = true;
        // Runs while the dialog is open. The findings go out through captured locals, because the
        // dialog's controls are not available once the menu call below has returned.
        DLG_DimensionStdScriptSlot() = [&](kvoDimensionStdDlgC& dialog) {
            auto* list = dynamic_cast<kvoDropDownControl*>(dialog.FindCtl(101));
            ASSERT_NE(list, nullptr);
            unsigned index = 0;
            list->GetCurItemUserData(shownId, index);
            deleteOn = IsEnabled(dialog, 117);
            saveOn = IsEnabled(dialog, 118);
            // A real change is typed before Cancel, so the checks afterwards show that it was
            // thrown away.
            Type(dialog, 110, "5");
            Press(dialog, kvoIdCancel);
        };
        instream_options(136, 1);
        EXPECT_EQ(shownId, 3u);
        EXPECT_FALSE(deleteOn);
        EXPECT_FALSE(saveOn);
        EXPECT_EQ(d->dimData.textPlacement, 3) << "the record is not the dialog's to change";
        EXPECT_NE(d->GetTextPtr(kDimTextValue), nullptr);
        EXPECT_EQ(undo->UndoCount(), count);
        DLG_DimensionStdScriptSlot() = nullptr;
        gSelect->DeSelect(1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, SaveAsWritesAUserStandardThatTheStandardsMenuLists) {
    Step([&] {
        ASSERT_NE(gDimStdDefs, nullptr);
        const long builtIn = gDimStdDefs->Qty();
        const std::string file = FILE_BuildIniFile(2, kIniUserDimStandards);
        // Removes a standards file left by an earlier run, so that the section found later was
        // written by this test. If there is no file, the call simply fails.
        std::remove(file.c_str());
        // Kept as a copy, since the table gains and loses an entry below while these values are
        // still compared.
        const DimStdDefItem first = *gDimStdDefs->Data(0L);
        std::string answer;
        int emptyNamed = 0, refused = 0;
        // Answers each request for a name with the current text of answer. The dialog script sets
        // that string before it presses 119, so one responder serves every save.
        DLG_InputTextResponderSlot() = [&](const char*, char* text, short size) -> short {
            std::snprintf(text, size_t(size), "%s", answer.c_str());
            return 1;
        };
        // Tells the messages apart by their text and counts the two refusals.
        DLG_MessageBoxResponderSlot() = [&](const char* message, const char*, short) -> short {
            if (SS_Text(2963) == message) ++emptyNamed;
            if (SS_Text(2965) == message) ++refused;
            return 1; // yes to the questions
        };
        // With nothing selected the dialog opens on the standard of the defaults, so this decides
        // which entry the new standard is made from.
        gDimenData.SetDimStandard(first.stdData.dimStandard);
        const double gap = UNIT_ConvertTo(0.125, -1);
        DLG_DimensionStdScriptSlot() = [&](kvoDimensionStdDlgC& dialog) {
            // An empty name and a built-in name store nothing.
            answer = "";
            Press(dialog, 119);
            answer = first.stdData.dimStdLabel;
            Press(dialog, 119);
            EXPECT_EQ(gDimStdDefs->Qty(), builtIn);
            // A new name: an editable standard with a new id, selected, with the changed gap
            // and a tolerance size of 0 stored as 1.
            char typed[64];
            std::snprintf(typed, sizeof typed, "%.10g", gap);
            Type(dialog, 110, typed);
            Type(dialog, 116, "0");
            answer = "Workshop";
            Press(dialog, 119);
            EXPECT_TRUE(IsEnabled(dialog, 118)) << "a user standard can be saved over";
            char cancel[64] = {};
            dialog.GetControlText(kvoIdCancel, cancel, sizeof cancel);
            // Once a standard has been stored the Cancel button carries another text. What was
            // stored stays: the dialog is closed through this button and the table is still one
            // entry longer.
            EXPECT_EQ(SS_Text(2221), cancel);
            Press(dialog, kvoIdCancel);
        };
        instream_options(136, 1);
        EXPECT_EQ(emptyNamed, 1);
        EXPECT_EQ(refused, 1);
        ASSERT_EQ(gDimStdDefs->Qty(), builtIn + 1);
        long index = -1;
        DimStdDefItem* saved = gDimStdDefs->Data("Workshop", &index);
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(gDimStdDefs->ItemIsEditable(saved));
        EXPECT_NEAR(saved->stdData.witnessGap, 0.125, 1e-9);
        EXPECT_EQ(saved->stdData.witnessOver, first.stdData.witnessOver) << "unchanged exactly";
        EXPECT_EQ(saved->stdData.tolTextPercent, 1.0);
        // The id is remembered because the entry is replaced below and must keep it.
        const unsigned short id = saved->stdData.dimStandard;
        EXPECT_GT(id, builtIn);
        {
            IniFile ini(file, false);
            std::list<std::string> keys;
            ini.GetSectionLVals("Workshop", keys);
            EXPECT_FALSE(keys.empty()) << "written to the user's standards file";
        }
        // python's configparser reads the file and finds the standard's gap in its section.
        const std::string py =
            "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); "
            "c.read(sys.argv[1]); sys.exit(0 if c.has_section('Workshop') and "
            "len(c['Workshop']) > 0 else 1)\" '" +
            file + "'";
        // The result is 0 only if python3 runs and finds a section "Workshop" with at least one
        // key. The path is in single quotes, so spaces in it do not split the argument.
        EXPECT_EQ(std::system(py.c_str()), 0) << "configparser reads the standards file";
        // The Dimension menu's standards list it by its id.
        kvoMenu* standards = Menu(184);
        ASSERT_NE(standards, nullptr);
        // The built-in standards, the new one, the separator and the "no standard" item, hence
        // three more than the built-in count. "Workshop" comes right after the built-in ones.
        ASSERT_EQ(standards->Records(), builtIn + 3);
        EXPECT_STREQ(standards->ItemAt(int(builtIn + 1))->Label(), "Workshop");
        EXPECT_EQ(standards->ItemAt(int(builtIn + 1))->Data2(), unsigned(id));

        // Saved as under its own name it is replaced in place, keeping its id; deleted, the
        // entry before it is shown and the menu loses it.
        gDimenData.SetDimStandard(id);
        DLG_DimensionStdScriptSlot() = [&](kvoDimensionStdDlgC& dialog) {
            // Save with only the gap changed: every other stored length stays exactly.
            const DimStdDefItem before = *gDimStdDefs->Data("Workshop");
            char typed[64];
            std::snprintf(typed, sizeof typed, "%.10g", UNIT_ConvertTo(0.25, -1));
            Type(dialog, 110, typed);
            Press(dialog, 118);
            const DimStdDefItem* saved = gDimStdDefs->Data("Workshop");
            ASSERT_NE(saved, nullptr);
            EXPECT_NEAR(saved->stdData.witnessGap, 0.25, 1e-9);
            EXPECT_EQ(saved->stdData.textOffset, before.stdData.textOffset);
            EXPECT_EQ(saved->stdData.nextOffset, before.stdData.nextOffset);
            EXPECT_EQ(saved->stdData.firstOffset, before.stdData.firstOffset);
            EXPECT_EQ(saved->stdData.arrowLeader, before.stdData.arrowLeader);
            Type(dialog, 102, "1");
            // Written in lower case on purpose: names are matched without regard to case, so this
            // replaces "Workshop" and adds no second entry. The count, the id and the index all
            // have to stay as they were.
            answer = "workshop";
            Press(dialog, 119);
            EXPECT_EQ(gDimStdDefs->Qty(), builtIn + 1);
            long at = -1;
            DimStdDefItem* w = gDimStdDefs->Data("Workshop", &at);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->stdData.dimStandard, id);
            EXPECT_EQ(at, index);
            EXPECT_NEAR(w->stdData.textOffset, UNIT_ConvertFrom(1, -1), 1e-9);
            Press(dialog, 117);
            auto* list = dynamic_cast<kvoDropDownControl*>(dialog.FindCtl(101));
            unsigned shown = 0, shownAt = 0;
            list->GetCurItemUserData(shown, shownAt);
            // With 5 built-in standards "Workshop" would be at index 5, and after its deletion the
            // list shows index 4, the last built-in one.
            EXPECT_EQ(shownAt, unsigned(builtIn - 1));
            Press(dialog, kvoIdCancel);
        };
        instream_options(136, 1);
        EXPECT_EQ(gDimStdDefs->Data("Workshop"), nullptr);
        EXPECT_EQ(gDimStdDefs->Qty(), builtIn);
        {
            IniFile ini(file, false);
            std::list<std::string> keys;
            ini.GetSectionLVals("Workshop", keys);
            EXPECT_TRUE(keys.empty()) << "the delete removed its section from the file";
        }
        EXPECT_EQ(standards->Records(), builtIn + 2);
        // These three functions capture locals of the step by reference, so they must be out of
        // the global slots before the step returns.
        DLG_DimensionStdScriptSlot() = nullptr;
        DLG_InputTextResponderSlot() = nullptr;
        DLG_MessageBoxResponderSlot() = nullptr;
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, MillimetresMakeEveryDefaultUnitDimensionStoreMillimetres) {
    // The last-used options are restored at start-up: set after it.
    Step([] { LastHorzOption = 0; });
    ChooseDimension(1);
    Step([&] {
        ClickAt(Model(150, 250));
        ClickAt(Model(300, 250));
    });
    Step([&] {
        ASSERT_EQ(Dimensions().size(), 1u);
        DimenClass* d = Dimensions()[0];
        // Starts the dimension on the default unit, written as -1. After the change of units the
        // record has to hold 4 itself and no longer -1.
        d->dimData.displayUnits = -1;
        ASSERT_NE(prefs, nullptr);
        const short before = UNIT_GetDefUnits();
        prefs->m_units->m_unitType = 4;
        // Setting the preference alone does not reach the dimensions, the defaults or the menus;
        // this call passes the change on. It is needed again after the old unit is put back below.
        UNIT_NotifyUnits();
        EXPECT_EQ(d->dimData.displayUnits, 4);
        EXPECT_EQ(gDimenData.displayUnits, 4);
        // The drawing sizes of the size menu in millimetres, the weights as the pen menu has them.
        EXPECT_EQ(Text(179, 11), "3.5 mm");
        EXPECT_EQ(Text(179, 15), "15.0");
        char weight[64] = {};
        ASSERT_NE(PEN_PenMenuGetTxt(1, weight, sizeof weight), nullptr);
        EXPECT_EQ(Text(185, 1), weight);
        prefs->m_units->m_unitType = before;
        UNIT_NotifyUnits();
        EXPECT_EQ(Text(179, 11), SS_Text(1938));
        EXPECT_EQ(Text(179, 15), SS_Text(1942));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Sketch dimensions typed in another unit are re-typed in the default one, only behind the
// given entity (the one that was last before a drawing was read); others are left alone.
TEST_F(DimToolsApp, SketchDimensionsInAnotherUnitAreRetypedInTheDefaultUnits) {
    Step([] { LastHorzOption = 0; });
    ChooseDimension(1);
    Step([&] {
        ClickAt(Model(150, 250));
        ClickAt(Model(300, 250));
    });
    ChooseDimension(1);
    Step([&] {
        ClickAt(Model(150, 150));
        ClickAt(Model(300, 150));
    });
    Step([&] {
        ASSERT_NE(DIMEN_EvaluateProc, nullptr);
        std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 2u);
        const short before = prefs->m_units->m_unitType;
        prefs->m_units->m_unitType = 1;
        auto value = [](DimenClass* d) {
            return std::string(d->GetTextPtr(kDimTextValue)->m_text);
        };
        // Makes a dimension look typed: it replaces all the flags, sets the unit, clears
        // valueInText and then stores the text. Passing 0 for the flags gives a dimension that is
        // not part of a sketch.
        auto typed = [](DimenClass* d, short units, unsigned char flags, const char* text) {
            d->dimData.dimFlags = static_cast<decltype(d->dimData.dimFlags)>(flags);
            d->dimData.displayUnits = units;
            d->dimData.valueInText = 0;
            d->SetTextStr(kDimTextValue, text);
        };
        char inches[64] = {};
        DimenClass* first = dims[0];
        DimenClass* second = dims[1];
        // The expected text comes from the formatter itself, with the second dimension's decimals
        // and zero settings, so the test does not depend on the precision in force. The value is
        // 2.0 because 50.8 mm are two inches.
        DIMEN_ValueToString(1, 0, 2.0, 1, second->dimData.dimNumDecimals, inches,
                            second->dimData.dimLeadingZeros, second->dimData.dimTrailingZeros);
        ASSERT_STRNE(inches, "");
        typed(first, 4, kDimFlagSketch, "50.8");
        typed(second, 4, kDimFlagSketch, "50.8");
        const long refreshes = DLG_EquationUpdateCount;
        // Behind the first only.
        DIMEN_AdjustFileUnits(first);
        EXPECT_EQ(value(first), "50.8");
        EXPECT_EQ(first->dimData.displayUnits, 4);
        EXPECT_EQ(value(second), inches);
        EXPECT_EQ(second->dimData.displayUnits, 1);
        EXPECT_EQ(second->dimData.valueInText, 0) << "still a typed value";
        // The conversion asks for a refresh of the equations once.
        EXPECT_EQ(DLG_EquationUpdateCount, refreshes + 1);
        // Centimetres, the whole list; a dimension not of a sketch keeps its text.
        typed(first, 5, kDimFlagSketch, "5.08");
        // Without the sketch flag the text must stay "50.8", even though a null marker takes in
        // the whole list and the unit differs from the default.
        typed(second, 4, 0, "50.8");
        DIMEN_AdjustFileUnits(nullptr);
        EXPECT_EQ(value(first), inches);
        EXPECT_EQ(first->dimData.displayUnits, 1);
        EXPECT_EQ(value(second), "50.8");
        // An entity no longer in the list: nothing behind it is known, nothing changes.
        typed(first, 4, kDimFlagSketch, "50.8");
        // Made on the stack and never inserted, so the search for it in the list fails.
        LineClass stray;
        DIMEN_AdjustFileUnits(&stray);
        EXPECT_EQ(value(first), "50.8");
        prefs->m_units->m_unitType = before;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, TheCursorOrientsALinearDimensionAndTolerancesFollowTheirType) {
    Step([&] {
        struct Case {
            Pt3D cursor;
            short subtype;
        } cases[] = {
            {Pt3D(2, 1, 0), kDimSubParallel},     // inside the rectangle the points span
            {Pt3D(2, 30, 0), kDimSubHorizontal},  // above, within 50 units
            {Pt3D(-30, 1.5, 0), kDimSubVertical}, // beside, within 50 units
            {Pt3D(80, 80, 0), kDimSubParallel},   // far away
        };
        // The points span 0 to 4 across and 0 to 3 in height. (2, 30) is over that span and 27
        // above it, (-30, 1.5) is level with it and 30 to the left, and (80, 80) is more than 50
        // away both ways.
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(4, 3, 0)};
        for (Case const& c : cases) {
            SCOPED_TRACE(c.subtype);
            EXPECT_EQ(GetDimType(pts, c.cursor), c.subtype);
        }
    });
    Step([] { LastHorzOption = 0; });
    ChooseDimension(1);
    Step([&] {
        ClickAt(Model(150, 250));
        ClickAt(Model(300, 250));
    });
    Step([&] {
        ASSERT_EQ(Dimensions().size(), 1u);
        DimenClass* d = Dimensions()[0];
        d->dimData.toleranceType = 4;
        d->dimData.tolUpper = 0.1;
        d->dimData.tolLower = 0.05;
        gSelect->SelectOne(d, 1, 1, 1);
        // Type 4 keeps the lower limit as a positive size and type 3 with its sign. Item 11
        // therefore turns 0.05 into -0.05 and item 12 turns it back, while the upper limit stays
        // at 0.1.
        instream_options(176, 11);
        EXPECT_EQ(d->dimData.toleranceType, 3);
        EXPECT_NEAR(d->dimData.tolUpper, 0.1, 1e-12);
        EXPECT_NEAR(d->dimData.tolLower, -0.05, 1e-12);
        instream_options(176, 12);
        EXPECT_EQ(d->dimData.toleranceType, 4);
        EXPECT_NEAR(d->dimData.tolLower, 0.05, 1e-12);
        EXPECT_TRUE(Checked(176, 12)) << "the marks follow the selected dimension";
        // A menu that is not a dimension menu changes nothing.
        DIMEN_PopUp(150, 1);
        EXPECT_EQ(d->dimData.toleranceType, 4);
        gSelect->DeSelect(1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

TEST_F(DimToolsApp, TheStandardsMenuListsTheTableByIdAndTheLayerMenuNamesTheNewLayer) {
    const std::string prefs = FILE_BuildIniFile(2, 0);
    Step([&] {
        kvoMenu* standards = Menu(184);
        ASSERT_NE(standards, nullptr);
        ASSERT_NE(gDimStdDefs, nullptr);
        const long count = gDimStdDefs->Qty();
        // Two more records than there are standards: a separator after the last one and then the
        // disabled "no standard" item.
        ASSERT_EQ(standards->Records(), count + 2);
        kvoMenuItem* none = standards->ItemAt(int(count + 2));
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->Data2(), 9999u);
        EXPECT_EQ(none->IsEnabled(), 0);
        EXPECT_EQ(none->Cmd() >> 8, 184u) << "its command stays in the standards menu";
        ASSERT_NE(standards->ItemAt(int(count + 1)), nullptr);
        EXPECT_EQ(standards->ItemAt(int(count + 1))->CallbackFunction(), nullptr) << "a separator";

        // A user standard whose id is not its position: its item carries the id.
        DimStdDefItem user;
        // Copies the data of the first standard so that every field holds something usable, then
        // gives it an id, a label and the mark of an editable one.
        user.stdData = gDimStdDefs->Data(0L)->stdData;
        user.stdData.dimStandard = 42;
        user.stdData.SetDimStdLabel("Workshop");
        user.editable = 1;
        ASSERT_TRUE(gDimStdDefs->_Add(user));
        // The entry was added straight to the table, which does not touch the menu, so the menu
        // has to be rebuilt here.
        DIMEN_SetMenus();
        ASSERT_EQ(standards->Records(), count + 3);
        kvoMenuItem* item = standards->ItemAt(int(count + 1));
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->Label(), "Workshop");
        EXPECT_EQ(item->Data2(), 42u);
        // The command is built from the position, while Data2 carries the id 42. A pick must
        // therefore be translated through Data2, or it would look for a standard numbered count +
        // 1.
        EXPECT_EQ(item->Cmd(), 184u * 256 + unsigned(count + 1));

        // Picked with nothing selected: the defaults take it, its label is the only key, and
        // its item is the one checked.
        EXPECT_EQ(menuBar->Action(item->Cmd()), 1);
        EXPECT_EQ(gDimenData.dimStandard, 42);
        {
            IniFile ini(prefs, false);
            std::list<std::string> keys;
            ini.GetSectionLVals("DefaultDim", keys);
            ASSERT_EQ(keys.size(), 1u);
            char label[65] = {};
            ini.GetStr("DefaultDim", "DimStandard", "", label, sizeof label);
            EXPECT_STREQ(label, "Workshop");
        }
        // Looked up again after the pick, so that the check does not depend on the item object
        // surviving a rebuild of the menu.
        item = standards->ItemAt(int(count + 1));
        EXPECT_TRUE(item->IsChecked());
        EXPECT_EQ(standards->FindChecked(), item);
        // A default changed away from the standard checks the "no standard" item.
        instream_options(174, gDimenData.textPlacement == 4 ? 1 : 4);
        // The "no standard" item is now at count + 3, one further down than at the start, because
        // "Workshop" was added before it.
        EXPECT_TRUE(standards->ItemAt(int(count + 3))->IsChecked());
        EXPECT_FALSE(standards->ItemAt(int(count + 1))->IsChecked());

        // The layer menu: a cancelled chooser leaves it; a confirmed one names the new layer.
        kvoMenu* layers = Menu(186);
        ASSERT_NE(layers, nullptr);
        const std::string first = Text(186, 1);
        const unsigned short before = layerlist->GetDimLayer();
        const unsigned short notes = layerlist->AddLayerUser("Notes", 0, 0);
        ASSERT_NE(notes, 0xFFFF);
        auto& chooser = DLG_LayerChangeResponderSlot();
        chooser = [](const char*, unsigned short*) -> short { return 0; };
        instream_options(186, 3);
        EXPECT_EQ(layerlist->GetDimLayer(), before);
        EXPECT_EQ(Text(186, 1), first);
        chooser = [notes](const char* title, unsigned short* id) -> short {
            EXPECT_EQ(std::string(title), SS_Text(482));
            *id = notes;
            return 1;
        };
        instream_options(186, 3);
        chooser = nullptr;
        EXPECT_EQ(layerlist->GetDimLayer(), notes);
        // The first item shows the name of the dimension layer and is checked; the third opens the
        // chooser, as the two calls above did.
        ASSERT_EQ(layers->Records(), 3);
        EXPECT_EQ(Text(186, 1), "Notes");
        EXPECT_TRUE(layers->ItemAt(1)->IsChecked());
        EXPECT_EQ(Text(186, 3), SS_Text(5694));
        EXPECT_EQ(layers->ItemAt(3)->Data2(), 3u);
        layerlist->SetDimLayer(before);

        IniFile(prefs, true).PurgeSection("DefaultDim");
        DIMEN_LoadDefaults();
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, NewDimensionsGoToTheShownDimensionLayerAndTheMenusFollowTheSelection) {
    Step([] { LastHorzOption = 0; });
    Step([&] {
        // No dimension layer yet: a user layer named "Dimension" becomes it.
        layerlist->SetDimLayer(LAYER_NONE);
        const unsigned short named = layerlist->AddLayerUser("Dimension", 0, 0);
        ASSERT_NE(named, LAYER_NONE);
        // These dimensions live on the stack and are never inserted. The call only needs a record
        // to fill in its layer and flags.
        HVPDim first(&gDimenData, kDimSubHorizontal);
        DIMSetDimensionLayer(&first);
        EXPECT_EQ(first.m_flags.layerId, named);
        EXPECT_EQ(layerlist->GetDimLayer(), named);
        // Hidden, it gives the new dimension the work layer.
        layerlist->SetVisible(named, 0);
        HVPDim hidden(&gDimenData, kDimSubHorizontal);
        DIMSetDimensionLayer(&hidden);
        EXPECT_EQ(hidden.m_flags.layerId, layerlist->GetWork());
        layerlist->SetVisible(named, 1);
        // In sketch mode the last shown layer whose name holds "Dimension" wins.
        const unsigned short sketchDims = layerlist->AddLayerUser("Sketch Dimensions", 0, 0);
        const unsigned short hiddenDims = layerlist->AddLayerUser("Old Dimensions", 0, 0);
        // "Old Dimensions" was added last and its name matches, but it is hidden and must be
        // passed over. "Sketch Dimensions" then wins over the earlier "Dimension", although that
        // one is the current dimension layer.
        layerlist->SetVisible(hiddenDims, 0);
        // Sketch mode is a global flag, so it is raised only around this one call; the dimensions
        // made after it must be handled as ordinary ones.
        DCMUIO_sketchActive = 1;
        HVPDim sketched(&gDimenData, kDimSubHorizontal);
        DIMSetDimensionLayer(&sketched);
        DCMUIO_sketchActive = 0;
        EXPECT_EQ(sketched.m_flags.layerId, sketchDims);
        // A level text seen at an angle follows its dimension; seen square it stays level.
        HVPDim square(&gDimenData, kDimSubHorizontal);
        square.SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        square.dimData.textPlacement = 1;
        DIMSetDimensionLayer(&square);
        EXPECT_FALSE(square.dimData.dimFlags & kDimFlagAlignedText);
        menuBar->Action(132, 10); // the trimetric view
        HVPDim angled(&gDimenData, kDimSubHorizontal);
        angled.SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        angled.dimData.textPlacement = 1;
        DIMSetDimensionLayer(&angled);
        EXPECT_TRUE(angled.dimData.dimFlags & kDimFlagAlignedText);
    });
    CommandKey('1');
    ChooseDimension(1);
    Step([&] {
        ClickAt(Model(150, 250));
        ClickAt(Model(300, 250));
    });
    Step([&] {
        ASSERT_EQ(Dimensions().size(), 1u);
        DimenClass* d = Dimensions()[0];
        EXPECT_EQ(d->m_flags.layerId, layerlist->GetDimLayer()) << "the tool's dimension too";
        // The precision menu reads as fractions for a stacked-fraction dimension.
        gSelect->SelectOne(d, 1, 1, 1);
        d->StackedFraction(0);
        // Changing the entity does not redraw the menu, so the menus are set again after each
        // change and before their texts are read.
        DIMEN_SetMenus();
        EXPECT_NE(Text(176, 2), "1/2");
        d->StackedFraction(1);
        DIMEN_SetMenus();
        EXPECT_EQ(Text(176, 2), "1/2");
        EXPECT_EQ(Menu(176)->Records(), 16);
        d->StackedFraction(0);
        // A standard picked for the selection sets the entity's scale-with-text flag from the
        // standard's own bit.
        d->SetScaleWithText(1);
        ASSERT_NE(gDimStdDefs, nullptr);
        DimStdDefItem const* plain = nullptr;
        // Stops at the first standard without the bit. The entity's own flag was just set to 1, so
        // the 0 expected after the pick can only come from that standard.
        for (long i = 0; i < gDimStdDefs->Qty() && !plain; ++i)
            if (DimStdDefItem const* s = gDimStdDefs->Data(i))
                if (!(s->stdData.dimFlags & kDimFlagScaleWithText)) plain = s;
        ASSERT_NE(plain, nullptr);
        instream_options(184, short(plain->stdData.dimStandard));
        EXPECT_EQ(d->GetScaleWithText(), 0);
        gSelect->DeSelect(1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DimToolsApp, TheDimensionMenuIsEnabledForNothingOrADimensionSelected) {
    Step([] { LastHorzOption = 0; });
    ChooseDimension(1);
    Step([&] {
        ClickAt(Model(150, 250));
        ClickAt(Model(300, 250));
    });
    Step([&] {
        ASSERT_EQ(Dimensions().size(), 1u);
        DimenClass* d = Dimensions()[0];
        LineClass* l = Line(Model(100, 150), Model(300, 120));
        kvoMenu* dims = Menu(136);
        ASSERT_NE(dims, nullptr);
        // The text placement and colour sub-menus and the arrow sizes item.
        const auto enabled = [&] {
            auto const& items = SYS_MenuRecord(dims->Handle())->items;
            // IndexOf counts from 1 and the platform's items from 0, hence the subtraction. at()
            // throws if the menu is shorter than expected, where a plain index would read past its
            // end.
            return items.at(6).enabled &&
                   items.at(std::size_t(dims->IndexOf(Menu(175)) - 1)).enabled &&
                   items.at(17).enabled;
        };
        // Separators are left out, since one flagged as enabled would hide that all real items are
        // off. For a line alone the whole menu has to be disabled, not just the three items above.
        const auto anyEnabled = [&] {
            for (auto const& item : SYS_MenuRecord(dims->Handle())->items)
                if (item.enabled && !item.separator) return true;
            return false;
        };
        // One dimension in the selection is enough to enable the menu, even with a line beside it.
        // An empty selection enables it as well, because the choices then go to the defaults.
        struct Case {
            const char* what;
            std::vector<EntData*> selected;
            bool on;
        } cases[] = {
            {"nothing", {}, true},
            {"a line", {l}, false},
            {"a line and a dimension", {l, d}, true},
            {"a dimension", {d}, true},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.what);
            gSelect->DeSelect(1);
            for (EntData* e : c.selected)
                gSelect->SelectOne(e, 1, 1, 1);
            // Called after the selection is complete, as the checks read the enabled states that
            // this call leaves in the platform's menu record.
            ENTLIST_SetMenus(1);
            EXPECT_EQ(enabled(), c.on);
            EXPECT_EQ(anyEnabled(), c.on);
        }
        gSelect->DeSelect(1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}
