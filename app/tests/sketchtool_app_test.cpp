// The Sketch Mode tool in the running application: selected lines make a sketch in their plane
// (a plane parallel to XZ always faces -Y), a selected sketch curve opens its sketch, points
// alone sketch on the work plane, lines out of one plane are refused with an alert, a picked top
// face of a block carries the sketch at the offset typed in the quick bar, and the Planes menu
// offers the sketch origin command only while sketch mode is on.
#include "app/tests/solidtools_app.h"
#include "foundation/toolstore/families.h"

#include "app/sketchtool.h"
#include "app/sketchuio.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/pickobjdlg.h"
#include "interaction/dialogs/sketchoptionsdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/sketchdata.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/drafting/auxview.h"
#include "model/entities/cplane.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/globals/inputslots.h"
#include "model/modeler/gei_face_queries.h"
#include "model/preferences/prefs.h"
#include "model/solids/hole.h"
#include "platform/system/sys_alert.h"
#include "platform/ui/menubar.h"
#include "tools/solids/solidcrvuio.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

// LeakSanitizer looks this hook up by its plain C name, hence the extern "C". The string holds one
// "leak:" pattern per line, and a leak is left out of the report when a frame of its allocation
// stack matches a pattern by function, source file or module name. A new pattern therefore needs
// its own "\n".
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:Geom_BSplineSurface\nleak:Geom_BSplineCurve\n"
           "leak:Geom2d_BSplineCurve\nleak:NCollection_Array2\nleak:Standard_MMgrRaw::Allocate\n";
}

namespace {

// The value of m_flags.subtype that tells a sketch from the other SolidClass entities in the
// drawing, such as blocks and cut-outs.
constexpr short kSketchSubtype = 237;
constexpr unsigned kOriginCmd = 133 * 256 + 21;

// Compares by the length of the difference vector, so the tolerance is a distance and not a limit
// per coordinate. The tight default suits computed values; positions that come from a clicked
// pixel are checked per coordinate with 0.05 instead.
bool Near(Pt3D a, Pt3D b, double tol = 1e-9) {
    return (a - b).length() <= tol;
}

class SketchTool : public SolidToolsApp {
protected:
    // The base class is set up first, then both dialogs get a responder that answers in place of a
    // person. Returning 1 stands for the accepting answer in both.
    void SetUp() override {
        SolidToolsApp::SetUp();
        // A click through a solid meets several faces: the nearest is taken.
        kvoPickObjDlgResponderSlot() = [](kvoPickObjDlgC& dlg) -> short {
            dlg.Choose(0);
            return 1;
        };
        // Records the alert as "title|message", a null part becoming empty text, so a test can
        // compare one string with its two expected texts. The lambda holds this fixture's address,
        // which is why TearDown has to clear the slot before the fixture is gone.
        DLG_MessageBoxResponderSlot() = [this](const char* message, const char* title, short) {
            alerts.push_back(std::string(title ? title : "") + "|" + (message ? message : ""));
            return short(1);
        };
    }
    // The slots outlive the fixture, so both are emptied before the base class tears the
    // application down.
    void TearDown() override {
        kvoPickObjDlgResponderSlot() = nullptr;
        DLG_MessageBoxResponderSlot() = nullptr;
        SolidToolsApp::TearDown();
    }
    // Gives null when the popup does not exist yet, so callers test the result before using it.
    static PopUpClass* Palette() {
        PopUpClass* p = nullptr;
        return POPUP_GetPopup(kConstraintToolsMenu, &p) ? p : nullptr;
    }
    // The palette's Sketch Mode button, pressed at once.
    void PostSketchModePress() {
        PopUpClass* p = Palette();
        ASSERT_NE(p, nullptr);
        WindowRef w = SYS_WindowOfId(p->GetWindowID());
        // A failed ASSERT returns from this helper alone; the calling step carries on without the
        // press having been posted.
        ASSERT_NE(w, nullptr);
        // The button is hit at a fixed distance from the top left corner of the palette's content,
        // in screen coordinates. A change in the palette's layout that moves the button by more
        // than its size breaks the tests that press it.
        const short h = short(w->content.left + 15), v = short(w->content.top + 12);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
    }
    // Adds a step of its own, so it is called between steps and before the one that presses the
    // button. It also sets waitForSteps, which stays on until a test clears it.
    void ShowPalette() {
        Step([this] {
            // The tool waits for the next step as for a user who pauses between two clicks.
            script.waitForSteps = true;
            FreeSnapping();
            // The Window row shows and hides the palette in turn.
            if (!Palette() || !Palette()->IsShown()) instream_options(kWindowMenu, kSketchSlot);
        });
    }
    // Walks the whole entity list, in list order. Deleted entities can still be in the list with
    // their flag set, so they are filtered out here; without that, the checks for an abandoned
    // sketch would still count it.
    static std::vector<SolidClass*> Sketches() {
        std::vector<SolidClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* s = dynamic_cast<SolidClass*>(el->Data()))
                if (s->m_flags.subtype == kSketchSubtype && !s->m_flags.deleted) out.push_back(s);
        return out;
    }
    // The line is handed to the entity list and the tests never delete it. Calls add up: several
    // lines made one after another are all selected, so a caller that may have an older selection
    // clears it first.
    static LineClass* SelectedLine(Pt3D a, Pt3D b) {
        auto* line = new LineClass(a, b);
        thelist->Insert(line);
        line->DrawAllWindows(kDrawNormal);
        gSelect->SelectOne(line, 0, 1, 1);
        return line;
    }
    // True when the entity has a sketch link and its owner is this very sketch. An entity linked
    // to a different sketch gives false, which lets a test tell the members of two sketches apart.
    static bool InSketch(EntData* e, EntData* sketch) {
        EntData* owner = nullptr;
        return LINK_GetCLink(e->m_links, LINK_SKETCH, 1, &owner) && owner == sketch;
    }
    // A drawing-window pixel in screen terms, from the window itself (a palette press leaves
    // the palette's origin as the current one).
    static void ToScreen(short* x, short* y) {
        // If the window is missing the coordinates stay as they were, still relative to the
        // drawing window.
        WindowRef w = SYS_WindowOfId(CurrentId());
        ASSERT_NE(w, nullptr);
        *x = short(*x + w->content.left);
        *y = short(*y + w->content.top);
    }
    // Takes a pixel relative to the drawing window. The position is checked to be on the drawing
    // before anything is posted, and the pointer is moved there before the button goes down.
    void PostClickPixel(short x, short y) {
        ToScreen(&x, &y);
        ExpectOnDrawing(x, y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // Projects a model point with the view as it is at the time of the call, so any view change
    // must come first. Rounding to whole pixels shifts the point by up to half a pixel each way,
    // which is why coordinates read back from a click are compared with a wide tolerance.
    void PostClickOn(Pt3D p) {
        double wx = 0, wy = 0;
        curDrawView->ModToWin(p.x, p.y, p.z, &wx, &wy);
        PostClickPixel(short(std::lround(wx)), short(std::lround(wy)));
    }
    // The click that leaves sketch mode, at (w - 50, h - 50).
    void LeaveSketch() {
        Step([this] {
            // WinRect fills left, top, right, bottom. For a view 800 wide and 600 high the click
            // goes to (750, 550). The size is read inside the step, so it is the one in force when
            // the click is posted.
            short r[4];
            curDrawView->WinRect(r);
            PostClickPixel(short(r[2] - r[0] - 50), short(r[3] - r[1] - 50));
        });
    }

    // The alerts in the order they appeared. Each test has its own fixture object, so the list
    // starts empty.
    std::vector<std::string> alerts;
};

TEST_F(SketchTool, TheAxesOfASketchPlaneFaceXMinusYOrZOnTheWorldPlanes) {
    struct Row {
        Pt3D normal, wantNormal, wantX;
    };
    // Opposite normals are paired for X and Y to show that both ways round end in one facing: (0,
    // 1, 0) and (0, -1, 0) both give (0, -1, 0).
    const Row rows[] = {
        {Pt3D(0, 1, 0), Pt3D(0, -1, 0), Pt3D(1, 0, 0)},
        {Pt3D(0, -1, 0), Pt3D(0, -1, 0), Pt3D(1, 0, 0)},
        {Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(-1, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(0, 0, -1), Pt3D(0, 0, 1), Pt3D(1, 0, 0)},
    };
    Step([&] {
        // With a support set the normal is not turned, so the rows below need it null.
        sketchData.support = nullptr;
        for (Row const& r : rows) {
            // GetStetchAxis rewrites the normal in place, so it works on a copy and the row keeps
            // its input for the failure message.
            Pt3D n = r.normal, x, y;
            ASSERT_EQ(GetStetchAxis(&n, &x, &y), 1);
            EXPECT_TRUE(Near(n, r.wantNormal)) << r.normal.x << r.normal.y << r.normal.z;
            EXPECT_TRUE(Near(x, r.wantX)) << r.normal.x << r.normal.y << r.normal.z;
            // Y is the cross product of normal and X, which makes the axes right-handed. For the
            // first row, (0, -1, 0) ^ (1, 0, 0) = (0, 0, 1).
            EXPECT_TRUE(Near(y, r.wantNormal ^ r.wantX));
        }
        // The two vertical planes have Y up; an oblique normal is kept.
        Pt3D n(0, 1, 0), x, y;
        GetStetchAxis(&n, &x, &y);
        EXPECT_TRUE(Near(y, Pt3D(0, 0, 1)));
        const Pt3D oblique = Pt3D(1, 1, 1).normal();
        n = oblique;
        GetStetchAxis(&n, &x, &y);
        EXPECT_TRUE(Near(n, oblique));
        // For an oblique normal no particular X is demanded, just that the dot product with the
        // normal is zero.
        EXPECT_NEAR(x.x * n.x + x.y * n.y + x.z * n.z, 0, 1e-9);
        // On a support the face's own normal stands.
        LineClass support;
        // A line on the stack is enough to make the support non-null. The pointer must be cleared
        // before the step returns, or the shared sketchData would point at a dead object.
        sketchData.support = &support;
        n = Pt3D(0, 1, 0);
        GetStetchAxis(&n, &x, &y);
        EXPECT_TRUE(Near(n, Pt3D(0, 1, 0)));
        sketchData.support = nullptr;
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SketchTool, TheOffsetOfANewConstraintFollowsThePreferredUnitOnTheFirstRunOnly) {
    struct Row {
        short unit;
        double inches;
    };
    // 10 / 25.4 and 1 / 2.54 are the same length, about 0.3937 inch, written for two different
    // units. The other two units share 0.25.
    const Row rows[] = {{1, 0.25}, {4, 10 / 25.4}, {5, 1 / 2.54}, {3, 0.25}};
    Step([&] {
        // While sketch mode is on the tool sets its values and returns.
        sketchData.active = 1;
        const short unit = prefs->m_units->m_unitType;
        for (Row const& r : rows) {
            // Clearing gInitValues makes the next call count as the first run. The offset starts
            // at 7, a value no row expects, so a match proves that the call wrote it.
            gInitValues = 0;
            gDCMOffset = 7;
            prefs->m_units->m_unitType = r.unit;
            DCM_SketchUIO();
            EXPECT_NEAR(gDCMOffset, r.inches, 1e-12) << r.unit;
            EXPECT_EQ(gInitValues, 1);
            // Switching the unit between the two calls exposes a recalculation: for unit 1 it
            // would turn 0.25 into about 0.3937.
            prefs->m_units->m_unitType = 4;
            DCM_SketchUIO();
            EXPECT_NEAR(gDCMOffset, r.inches, 1e-12) << "a later run keeps it";
        }
        // The preferences and sketchData are shared state, so the unit found at the start and the
        // inactive mode are put back.
        prefs->m_units->m_unitType = unit;
        sketchData.active = 0;
        EXPECT_TRUE(Sketches().empty());
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SketchTool, TheQuickBarsOffsetIsZeroWhenItDoesNotRead) {
    struct Row {
        const char* text;
        double offset;
    };
    // Besides letters and empty text, "1e999" is too large for a double, and must also end as 0
    // and not as infinity.
    const Row rows[] = {{"2.5", 2.5}, {"-1", -1}, {"abc", 0}, {"", 0}, {"1e999", 0}};
    Step([&] {
        for (Row const& r : rows) {
            // The callback takes all fields of the bar. Those not named here stay empty text with
            // type 0.
            char values[QuickBarClass::kFields][255] = {};
            std::snprintf(values[0], 255, "%s", r.text);
            const unsigned char types[QuickBarClass::kFields] = {QB_LENGTH};
            // Starts from 9 so that an expected 0 shows the callback stored it, and not that the
            // offset was left alone.
            sketchData.planeOffset = 9;
            SketchOffsetQB(values, types, 0, 0);
            EXPECT_EQ(sketchData.planeOffset, r.offset) << r.text;
        }
        sketchData.planeOffset = 0;
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SketchTool, SelectedLinesInAPlaneParallelToXZMakeASketchFacingMinusYEitherWayRound) {
    // The same square at y = 2, counter-clockwise and clockwise seen from +Y.
    const std::vector<Pt3D> loops[2] = {
        {Pt3D(0, 2, 0), Pt3D(1, 2, 0), Pt3D(1, 2, 1), Pt3D(0, 2, 1)},
        {Pt3D(0, 2, 0), Pt3D(0, 2, 1), Pt3D(1, 2, 1), Pt3D(1, 2, 0)},
    };
    // Kept outside the loop because the steps hold references to it and are carried out later,
    // under Run().
    std::vector<LineClass*> made[2];
    for (int k = 0; k < 2; ++k) {
        ShowPalette();
        // The round number is captured by value: by the time the step is carried out, the loop
        // variable no longer exists.
        Step([&, k] {
            std::vector<LineClass*>& lines = made[k];
            // Drops what the earlier round left selected. A selected member of the first sketch
            // would open that sketch instead of letting these four lines make a new one.
            gSelect->DeSelect(1);
            const std::vector<Pt3D>& p = loops[k];
            // The modulo closes the square: at i = 3 the line runs from corner 3 back to corner 0.
            for (size_t i = 0; i < p.size(); ++i)
                lines.push_back(SelectedLine(p[i], p[(i + 1) % p.size()]));
            PostSketchModePress();
        });
        Step([&, k] {
            SCOPED_TRACE(k);
            std::vector<LineClass*>& lines = made[k];
            ASSERT_EQ(sketchData.active, 1);
            auto* s = dynamic_cast<SolidClass*>(sketchData.sketch);
            ASSERT_NE(s, nullptr);
            // Checked in both rounds with the same values, so the facing cannot depend on the
            // direction in which the lines were drawn.
            EXPECT_TRUE(Near(s->ZAxis().normal(), Pt3D(0, -1, 0), 1e-9));
            EXPECT_TRUE(Near(s->data.XAxis.normal(), Pt3D(1, 0, 0), 1e-9));
            EXPECT_TRUE(Near(s->data.YAxis.normal(), Pt3D(0, 0, 1), 1e-9));
            // The plane's point nearest the world origin.
            EXPECT_TRUE(Near(s->GetPts(0), Pt3D(0, 2, 0), 1e-9));
            for (LineClass* l : lines) {
                EXPECT_TRUE(InSketch(l, s));
                EXPECT_EQ(l->m_flags.layerId, sketchData.curveLayer);
            }
            EXPECT_TRUE(Near(cp->Data().normal, Pt3D(0, -1, 0), 1e-9)) << "the work plane follows";
        });
        LeaveSketch();
        Step([&] { EXPECT_EQ(sketchData.active, 0); });
    }
    // A selected member opens its sketch instead of making another.
    Step([this] {
        ASSERT_EQ(Sketches().size(), 2u);
        SolidClass* second = Sketches()[1];
        EntData* member = nullptr;
        // Stops at the first line linked to the second sketch. Taking a member of the second one
        // shows that the tool follows the link and does not simply open the first sketch in the
        // list.
        for (EntListElement* el = thelist->GetFirst(); el && !member; el = el->Next())
            if (el->Data()->m_flags.type == ENT_LINE && InSketch(el->Data(), second))
                member = el->Data();
        ASSERT_NE(member, nullptr);
        gSelect->DeSelect(1);
        gSelect->SelectOne(member, 0, 1, 1);
        PostSketchModePress();
    });
    Step([this] {
        EXPECT_EQ(sketchData.active, 1);
        EXPECT_EQ(sketchData.sketch, Sketches()[1]);
        EXPECT_EQ(Sketches().size(), 2u);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SketchTool, LinesOutOfOnePlaneAreRefusedWithAnAlertAndNoSketch) {
    ShowPalette();
    Step([this] {
        // The first two lines meet at a corner and fix the plane z = 0. The third climbs to z = 3
        // and leaves it; without that line the selection would be a valid sketch plane.
        SelectedLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        SelectedLine(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
        SelectedLine(Pt3D(1, 1, 0), Pt3D(1, 1, 3));
        PostSketchModePress();
    });
    Step([this] {
        EXPECT_EQ(sketchData.active, 0);
        EXPECT_TRUE(Sketches().empty());
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts.front(), SS_Text(4582) + "|" + SS_Text(5014));
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SketchTool, PointsAloneAreSketchedOnTheWorkPlane) {
    std::vector<EntData*> points;
    ShowPalette();
    Step([&] {
        // A raised work plane: the sketch takes its normal, X axis and origin.
        cp->cp_defconpln(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 3));
        cp->set_viewcp();
        // Both points lie at z = 3, on the raised plane. Two points cannot fix a plane of their
        // own, so the plane has to come from elsewhere.
        for (Pt3D p : {Pt3D(0, 1, 3), Pt3D(2, 3, 3)}) {
            auto* pt = new PointClass(p);
            thelist->Insert(pt);
            gSelect->SelectOne(pt, 0, 1, 1);
            points.push_back(pt);
        }
        PostSketchModePress();
    });
    Step([&] {
        ASSERT_EQ(sketchData.active, 1);
        auto* s = dynamic_cast<SolidClass*>(sketchData.sketch);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(Near(s->ZAxis().normal(), Pt3D(0, 0, 1), 1e-9));
        EXPECT_TRUE(Near(s->data.XAxis.normal(), Pt3D(1, 0, 0), 1e-9));
        // The origin is that of the work plane, and neither of the two points.
        EXPECT_TRUE(Near(s->GetPts(0), Pt3D(0, 0, 3), 1e-9));
        for (EntData* p : points)
            EXPECT_TRUE(InSketch(p, s));
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SketchTool, WhileADrawingViewIsEditedTheToolAlertsAndStartsNothing) {
    Step([this] {
        AuxViewClass view;
        // The view lives on the stack, so the global is pointed at it for this one call and
        // cleared straight after, before the checks.
        globals->m_activeAuxView = &view;
        DCM_SketchUIO();
        globals->m_activeAuxView = nullptr;
        EXPECT_EQ(sketchData.active, 0);
        EXPECT_TRUE(Sketches().empty());
        // The count is tested first, both to show that a single alert came up and to keep the
        // index below valid.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0], SS_Text(5009) + "|" + SS_Text(5015));
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SketchTool, AClickOnABlocksTopFaceSketchesOnItAtTheTypedOffset) {
    SolidClass* block = nullptr;
    unsigned short blockLayer = 0;
    ShowPalette();
    Step([&] {
        // The block is 4 high from z = 0, so its top face lies at z = 4 and an offset of 1 must
        // put the sketch at z = 5.
        block = AddBlock(Pt3D(0, 0, 0), 2, 3, 4);
        // Noted now because the block is moved to the sketch's own layer while the sketch is
        // edited; the last step compares against this value.
        blockLayer = block->m_flags.layerId;
        curDrawView->Change(1);
        PostSketchModePress();
    });
    // The offset typed while the tool waits, then the pick, posted together.
    Step([&] {
        ASSERT_TRUE(gQBar && gQBar->active);
        EXPECT_EQ(gQBar->types[0], QB_LENGTH);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        ASSERT_TRUE(status);
        // The text alone is not enough: the click puts the focus in the box and Return enters the
        // value. The pick on the face is posted last, so the offset is already in place when the
        // tool receives it.
        SYS_SetEditBox(gQBar->edits[0], "1", 10500);
        SysTextBox* box = SYS_TextBox(gQBar->edits[0]);
        ASSERT_TRUE(box);
        // The box's rectangle is relative to the status window, so the window's content origin is
        // added, and 3 pixels to land inside the border.
        const short h = short(status->content.left + box->dest.left + 3);
        const short v = short(status->content.top + box->dest.top + 3);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
        script.PostKeyDown('\r', 36);
        script.PostKeyUp('\r', 36);
        PostClickOn(Pt3D(0.3, 0.4, 4));
    });
    Step([&] {
        ASSERT_EQ(sketchData.active, 1);
        auto* s = dynamic_cast<SolidClass*>(sketchData.sketch);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(sketchData.support, block);
        EXPECT_NE(s->data.L1, 0) << "the picked face";
        EXPECT_TRUE(Near(s->ZAxis().normal(), Pt3D(0, 0, 1), 1e-6));
        EXPECT_NEAR(s->GetPts(0).z, 5, 1e-6) << "one inch above the face";
        // x and y come from the clicked pixel and are therefore loose, while z comes from the face
        // and the offset and is held to 1e-6.
        EXPECT_NEAR(s->GetPts(0).x, 0.3, 0.05);
        EXPECT_NEAR(s->GetPts(0).y, 0.4, 0.05);
        EXPECT_FALSE(gQBar->active) << "the quick bar is let go";
        EXPECT_EQ(block->m_flags.layerId, sketchData.sketchLayer);
    });
    LeaveSketch();
    Step([&] {
        // Leaving without drawing anything must undo all that starting the sketch did to the
        // block: layer, visibility, membership and lock are each checked.
        EXPECT_EQ(sketchData.active, 0);
        EXPECT_TRUE(Sketches().empty()) << "nothing drawn: the sketch goes";
        EXPECT_EQ(block->m_flags.layerId, blockLayer) << "the block is back on its layer";
        short own = 0;
        EXPECT_TRUE(layerlist->IsVisible(blockLayer, &own));
        EXPECT_FALSE(block->m_flags.deleted);
        EXPECT_EQ(block->m_flags.membership, 0);
        EXPECT_EQ(block->m_flags.locked, 0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SketchTool, PlanesOffersTheSketchOriginOnlyInSketchModeAndItMovesTheOrigin) {
    ShowPalette();
    Step([this] {
        EXPECT_EQ(menuBar->Menu()->FindItem(kOriginCmd), nullptr);
        PostSketchModePress();
    });
    // Nothing is selected here, so the press by itself gives the tool no plane to use; this click
    // on the drawing supplies the pick it waits for.
    Step([this] { PostClickPixel(200, 180); });
    Step([this] {
        ASSERT_EQ(sketchData.active, 1);
        kvoMenuItem* item = menuBar->Menu()->FindItem(kOriginCmd);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(std::string(item->Label()), SS_Text(9900));
        // The row is worked out from the item's present position, so the test does not depend on
        // what else the menu holds.
        kvoMenu* planes = menuBar->Menu()->FindMenu(kPlanesMenu);
        PickFromMenu(script, kPlanesMenu, short(planes->IndexOf(item)));
        PostClickOn(Pt3D(1, 1, 0));
    });
    Step([this] {
        auto* s = dynamic_cast<SolidClass*>(sketchData.sketch);
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->GetPts(0).x, 1, 0.05);
        EXPECT_NEAR(s->GetPts(0).y, 1, 0.05);
        // The origin moves within the sketch's plane: x and y follow the clicked pixel, but z must
        // stay 0 almost exactly.
        EXPECT_NEAR(s->GetPts(0).z, 0, 1e-9);
    });
    LeaveSketch();
    Step([] {
        EXPECT_EQ(sketchData.active, 0);
        EXPECT_EQ(menuBar->Menu()->FindItem(kOriginCmd), nullptr);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SketchTool, ADoubleClickOnSketchModeOpensItsOptionsShowingTheDefaults) {
    ShowPalette();
    Step([this] {
        // Both presses are posted in one step so that they arrive as a double click. Spread over
        // two steps they would be two single presses.
        PostSketchModePress();
        PostSketchModePress();
    });
    Step([this] {
        kvoSketchDlgC* d = nullptr;
        // Other dialogs may be open too, so the list is searched by type, and a dialog object that
        // is not managed does not count as open.
        for (kvoDialog* open : DLGC_ActiveDialogs())
            if (auto* p = dynamic_cast<kvoSketchDlgC*>(open); p && p->IsManaged()) d = p;
        ASSERT_NE(d, nullptr) << "the options are open";
        EXPECT_EQ(static_cast<kvoRadioBtnControl*>(d->FindCtl(kvoSketchDlgC::kFirst))->IsChecked(),
                  1);
        double shown = 0;
        ASSERT_TRUE(d->GetControlText(kvoSketchDlgC::kValue, &shown));
        // The expected text is the default of 1.0 converted to the unit on display, so the check
        // holds whatever unit is set.
        EXPECT_DOUBLE_EQ(shown, UNIT_ConvertTo(1.0, -1));
        kvoRect r;
        ASSERT_TRUE(d->FindCtl(kvoIdCancel)->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([] {
        for (kvoDialog* open : DLGC_ActiveDialogs())
            EXPECT_EQ(dynamic_cast<kvoSketchDlgC*>(open), nullptr) << "Cancel closed it";
        EXPECT_EQ(sketchData.active, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// The name of a layer, empty without one.
std::string LayerName(unsigned short id) {
    // The buffer starts zeroed and the result is copied into the string before the buffer goes out
    // of scope.
    char name[256] = {};
    return layerlist->GetName(id, name, sizeof name) ? name : "";
}

TEST_F(SketchTool, ASketchSurvivesSavingAndReopeningAndEditingItKeepsItsHiddenConstraints) {
    const std::string file = root + "docs/sketch.vq3";
    std::vector<LineClass*> lines;
    short saved[6] = {};
    ShowPalette();
    Step([&] {
        // The two lines share the middle point and turn a right angle there, enough to fix the
        // plane y = 0.
        const Pt3D p[3] = {Pt3D(0, 0, 1), Pt3D(2, 0, 1), Pt3D(2, 1, 1)};
        lines.push_back(SelectedLine(p[0], p[1]));
        lines.push_back(SelectedLine(p[1], p[2]));
        PostSketchModePress();
    });
    Step([&] {
        ASSERT_EQ(sketchData.active, 1);
        // Hidden while sketching: kept hidden for the next edit.
        layerlist->SetVisible(sketchData.constraintLayer, 0);
        // The two layers are given opposite states, so a mix-up of the two stored flags would
        // show.
        layerlist->SetVisible(sketchData.thirdLayer, 1);
    });
    LeaveSketch();
    Step([&] {
        ASSERT_EQ(sketchData.active, 0);
        ASSERT_EQ(Sketches().size(), 1u);
        // This pointer must not be used once the drawing is reopened, since reading it creates new
        // entities. The values are copied to saved for that reason, and the sketch is looked up
        // afresh after each reading.
        const SolidClass* s = Sketches()[0];
        const short values[6] = {s->data.S1, s->data.S2, s->data.S3,
                                 s->data.S4, s->data.S5, s->data.S6};
        std::copy(values, values + 6, saved);
        EXPECT_EQ(saved[4], 1) << "the third layer was shown";
        EXPECT_EQ(saved[5], 0) << "the constraint layer was hidden";
        // The rounds build on each other: the second one saves the drawing that the first one read
        // back.
        for (char mode : {char(2), char(1)}) {
            SCOPED_TRACE(int(mode));
            // A fatal failure inside the helper would return from the helper alone; the wrapper
            // makes it end this step too, before the sketch list is indexed.
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(file, mode));
            ASSERT_EQ(Sketches().size(), 1u);
            SolidClass* again = Sketches()[0];
            EntData* plane = nullptr;
            ASSERT_TRUE(LINK_GetPLink(again->m_links, LINK_SKETCH, 1, &plane) && plane);
            EXPECT_EQ(plane->m_flags.type, ENT_SURF);
            EXPECT_EQ(plane->m_flags.subtype, 73);
            for (short which = 1; which <= 2; ++which) {
                EntData* axis = nullptr;
                EXPECT_TRUE(LINK_GetPLink(again->m_links, LINK_SKETCH_AXIS, which, &axis) && axis)
                    << which;
            }
            const short values2[6] = {again->data.S1, again->data.S2, again->data.S3,
                                      again->data.S4, again->data.S5, again->data.S6};
            // S1 to S4 hold layer ids and S5 and S6 the visibility flags. All six must come back
            // unchanged, so the ids still name the same layers.
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(values2[i], saved[i]) << i;
            const unsigned short sketchLayer = again->m_flags.layerId;
            EXPECT_EQ(LayerName(sketchLayer), SS_Text(4586) + " 1");
            EXPECT_EQ(LayerName(layerlist->GetParent(sketchLayer)), SS_Text(5163));
            // Curve, constraint, third and reference layers.
            const unsigned names[4] = {5022, 4430, 2787, 4236};
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(LayerName(static_cast<unsigned short>(values2[i])),
                          SS_Text(names[i]) + " 1");
            int members = 0;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (el->Data()->m_flags.type == ENT_LINE && InSketch(el->Data(), again)) ++members;
            EXPECT_EQ(members, 2);
            WINDOW_SetFileChanged(0);
        }
        // Edit Sketch on a member of the last drawing read.
        SolidClass* again = Sketches()[0];
        EntData* member = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el && !member; el = el->Next())
            if (el->Data()->m_flags.type == ENT_LINE && InSketch(el->Data(), again))
                member = el->Data();
        ASSERT_NE(member, nullptr);
        ASSERT_EQ(DCM_EditSketch(member), 1);
        ASSERT_EQ(sketchData.active, 1);
        EXPECT_EQ(sketchData.sketch, again);
        // Starts at 1 so that the 0 expected next must have been written by IsVisible. The
        // following query starts from that 0 and expects 1, for the same reason.
        short own = 1;
        layerlist->IsVisible(sketchData.constraintLayer, &own);
        EXPECT_EQ(own, 0) << "the constraint layer stays hidden";
        layerlist->IsVisible(sketchData.thirdLayer, &own);
        EXPECT_EQ(own, 1);
        EXPECT_EQ(layerlist->GetWork(), sketchData.curveLayer);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SketchTool, AHoleMadeOnThePickedFaceJoinsTheNewSketch) {
    SolidClass* block = nullptr;
    HoleClass* hole = nullptr;
    PointClass* at = nullptr;
    ShowPalette();
    Step([&] {
        block = AddBlock(Pt3D(0, 0, 0), 2, 3, 4);
        ASSERT_GT(block->Regen(), 0);
        // A hole on the top face, positioned by a point.
        hole = new HoleClass(212, 0);
        hole->data.D1 = 0.2;
        hole->data.D2 = 0.5;
        at = new PointClass(Pt3D(-0.5, -1, 4));
        thelist->Insert(at);
        thelist->Insert(hole);
        // Both links must exist before the hole is regenerated: one names the solid it cuts, the
        // other the point that places it.
        LINK_AddPCLink(block, hole, LINK_SOLID_HOLE, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(at, hole, LINK_HOLE_CENTER, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(hole->Regen(), 1);
        // Marks the block as an earlier step of the hole's history, so that the pick is expected
        // to give the hole and not the block.
        block->m_flags.membership = 1;
        Pt3D closest;
        double u = 0, v = 0;
        long face = -1;
        // Asks for the face nearest the very point that the next step clicks, so the id stored in
        // the hole and the id of the picked face can be compared.
        ASSERT_TRUE(GEI_FindClosestPoint(hole, Pt3D(0.3, 0.4, 4), &closest, &u, &v, &face));
        hole->data.RefId1 = static_cast<int32_t>(face);
        hole->DrawAllWindows(kDrawNormal);
        curDrawView->Change(1);
        PostSketchModePress();
    });
    Step([&] { PostClickOn(Pt3D(0.3, 0.4, 4)); });
    Step([&] {
        ASSERT_EQ(sketchData.active, 1);
        EXPECT_EQ(sketchData.support, hole) << "the last step of the history is picked";
        EXPECT_EQ(sketchData.faceId, hole->data.RefId1);
        // The point was never selected. It is found through the hole, whose RefId1 names the
        // picked face.
        EXPECT_TRUE(InSketch(at, sketchData.sketch)) << "the hole's point joins the sketch";
        EXPECT_EQ(at->m_flags.layerId, sketchData.curveLayer);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

// A sketch made of selected lines, picked as the cut-out's profile: the block is cut where the
// sketch's outline is swept along the vector, in one undo step.
TEST_F(SketchTool, ASketchPickedAsTheCutOutsProfileCutsTheBlockInOneUndoStep) {
    SolidClass* block = nullptr;
    // A 1 by 1 square in the plane y = 4, in front of a block from y -3 to 3.
    const std::vector<Pt3D> square = {Pt3D(-0.5, 4, 1), Pt3D(0.5, 4, 1), Pt3D(0.5, 4, 2),
                                      Pt3D(-0.5, 4, 2)};
    ShowPalette();
    Step([&] {
        // The block's volume is 4 * 6 * 4 = 96, the starting figure for the volume check at the
        // end.
        block = AddBlock(Pt3D(0, 0, 0), 4, 6, 4);
        gSelect->DeSelect(1);
        for (size_t i = 0; i < square.size(); ++i)
            SelectedLine(square[i], square[(i + 1) % square.size()]);
        PostSketchModePress();
    });
    LeaveSketch();
    long before = 0;
    Step([&] {
        ASSERT_EQ(sketchData.active, 0);
        ASSERT_EQ(Sketches().size(), 1u);
        gSelect->DeSelect(1);
        // The clicks of the vector land on the world's XY plane again.
        cp->cp_defconpln(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 0));
        // Seen from above, the block and the sketch in the middle of the window.
        VIEW_SetCurview(1, 1, nullptr);
        curDrawView->UpdateExtents(Pt3D(-4, -4, -1), Pt3D(4, 6, 5));
        ENTLIST_UpdateWindowExtents(1);
        // Without a draft the cut has straight sides, which the volume formula below relies on.
        // The options are shared, so an earlier value could still be set.
        solids.gCutOutDraftAngle = 0;
        // Taken after the sketch is finished, so that its own undo steps do not count towards the
        // cut's.
        before = undo->UndoCount();
        // ShowPalette turned the waiting on; here the four clicks are posted together in a single
        // step and must follow one another.
        script.waitForSteps = false;
    });
    Choose(profiles_popup, 1, 3);
    Step([&] {
        // The click on a sketch's line offers the sketch too: the person takes the sketch.
        kvoPickObjDlgResponderSlot() = [](kvoPickObjDlgC& dlg) -> short {
            // When no candidate is a sketch, as for the click on the block, index 0 stays and the
            // nearest object is taken.
            short pick = 0;
            for (short i = 0; i < dlg.Count(); ++i)
                if (EntData* e = dlg.Candidate(i).entity;
                    e && e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSketchSubtype)
                    pick = i;
            dlg.Choose(pick);
            return 1;
        };
        PostClickAt(Pt3D(1, 1, 4)); // the block
        PostClickAt(Pt3D(0, 4, 2)); // the sketch, by its top line
        PostClickAt(Pt3D(0, 4, 0)); // the vector, from the sketch's plane
        PostClickAt(Pt3D(0, 1, 0)); // 3 into the block's side
    });
    Step([&] {
        // The streamed text is evaluated just when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(alerts.empty()) << alerts.front();
        std::vector<SolidClass*> cuts;
        // Sketches are SolidClass entities as well, so the cut is picked out by its subtype, with
        // deleted ones left out.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* s = dynamic_cast<SolidClass*>(el->Data()))
                if (s->m_flags.subtype == 218 && !s->m_flags.deleted) cuts.push_back(s);
        ASSERT_EQ(cuts.size(), 1u) << "the sketch cut the block";
        // From the sketch's plane, a unit square deep into the block as far as the vector
        // reaches past its side.
        EXPECT_NEAR(cuts[0]->data.D1, 3, 0.05);
        // The vector runs from y = 4 to y = 1, so D1 is about 3. The first 1 lies in the gap
        // before the block's side at y = 3; the remaining 2, times the unit square, leave 96 - 2 =
        // 94. Using the measured D1 takes the pixel error out of the volume check.
        EXPECT_NEAR(Volume(cuts[0]), 96 - (cuts[0]->data.D1 - 1), 1e-6);
        EXPECT_EQ(block->m_flags.membership, 1) << "the block is the cut's earlier step";
        EXPECT_EQ(undo->UndoCount(), before + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1050));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}
