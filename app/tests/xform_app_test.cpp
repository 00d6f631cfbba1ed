// The transform palette in the running application: the tools chosen from the tools palette,
// driven by clicks at the platform's event seam with Option for copies, and the quick bar that
// applies the last transform again with typed values.
#include "app/tests/running_app.h"

#include "interaction/ui/promptbar.h"

#include "app/tests/dialog_typing.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/dupdlgs.h"
#include "interaction/dialogs/lineardupdlg.h"
#include "interaction/dialogs/pickobjdlg.h"
#include "interaction/dialogs/polardupdlg.h"
#include "interaction/ui/ctrllist.h"
#include "model/filemgr/initable.h"

#include "foundation/toolstore/tooloptions.h"

#include "display/windows/window.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/line.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entlistmodify.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_booleans.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/primitives.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformfa.h"
#include "tools/transform/xformtools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class XFormApp : public RunningApp {
protected:
    void ClickLocal(short x, short y, unsigned short mods = 0) {
        // The conversion is the current port's: a palette's after a tool was picked.
        SYS_SetCurrentWindow(CurrentId(), 0);
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y, mods);
        script.PostMouseDown(x, y, mods);
        script.PostMouseUp(x, y, mods);
    }
    static std::vector<LineClass*> Lines() {
        std::vector<LineClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_LINE)
                out.push_back(static_cast<LineClass*>(e->Data()));
        return out;
    }
    // A selected line from a to b, made as a command of its own; free snapping from then on.
    void SelectedLine(Pt3D a, Pt3D b) {
        Step([a, b] {
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            SmartCursor->UpdateInternalMasks();
            auto* line = new LineClass(a, b);
            undo->InitList("Line", 1);
            thelist->Insert(line);
            line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            undo->CloseList();
            gSelect->SelectOne(line, 1, 1, 1);
        });
    }
    // The transform palette's option, then its button in the tools palette.
    void PickTransform(short option) {
        Step([this, option] {
            ASSERT_NE(xform_popup, nullptr);
            POPUP_SetCurOption(xform_popup->GetMenuID(), option);
            script.PostMouseDown(2 + 17, short(76 + 12 * 24 + 12));
            script.PostMouseUp(2 + 17, short(76 + 12 * 24 + 12));
        });
    }
    static void Type(void (*handler)(char[][255], unsigned char const*, unsigned char, short),
                     std::vector<double> values) {
        char fields[10][255] = {};
        for (size_t i = 0; i < values.size(); ++i)
            std::snprintf(fields[i], 255, "%.17g", values[i]);
        handler(fields, nullptr, 0, 0);
    }
    static void ExpectAt(LineClass const* line, Pt3D a, double tol = 1e-9) {
        EXPECT_NEAR(line->m_pts[0].x, a.x, tol);
        EXPECT_NEAR(line->m_pts[0].y, a.y, tol);
        EXPECT_NEAR(line->m_pts[0].z, a.z, tol);
    }
    static void Quit() { WINDOW_SetFileChanged(0); }
    // A 4 x 4 x 1 plate with a through hole of radius 0.2 one unit in from a corner, in the
    // drawing: the plate, the id of the hole's wall and the plate's middle.
    struct HolePlate {
        SolidClass* plate = nullptr;
        long hole = -1;
        Pt3D centre;
    };
    static HolePlate PlateWithAHole() {
        HolePlate out;
        BlockClass block(Pt3D(0, 0, 0), 4, 4, 1);
        double props[23];
        EXPECT_TRUE(GEI_MassProperties(&block, props));
        out.centre = Pt3D(props[1], props[2], props[3]);
        CylinderClass pin(out.centre + Pt3D(-1, -1, -1), 0.2, 0.2, 2);
        kvoList tools;
        tools.Add(&pin);
        out.plate = new SolidClass;
        EXPECT_EQ(GEI_SubtractSolid(&block, &tools, out.plate), 1);
        out.plate->m_flags.SetSubType(16);
        thelist->Insert(out.plate);
        Pt3D closest;
        double u = 0, v = 0;
        EXPECT_TRUE(GEI_FindClosestPoint(out.plate, out.centre + Pt3D(-0.9, -1, 0), &closest, &u,
                                         &v, &out.hole));
        return out;
    }
    // The isometric view over the plate; the hole's opening on its top face.
    static Pt3D SeeIsometric(HolePlate const& p) {
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(p.centre - Pt3D(3, 3, 3), p.centre + Pt3D(3, 3, 3));
        curDrawView->Change(1);
        return p.centre + Pt3D(-1, -1, 0.5);
    }
    // A pixel near the model point where a whole-object click on the plate meets no edge and
    // finds the hole's wall first and a face of the plate behind it: false when none is.
    static bool WallPixel(HolePlate const& p, Pt3D near, short* x, short* y) {
        short cx = 0, cy = 0;
        curview->ModToWin(near, &cx, &cy);
        ENTLIST_UpdateWindowExtents(1);
        for (short dy = 0; dy <= 20; ++dy)
            for (short dx = -10; dx <= 10; ++dx) {
                short rect[4];
                ENTSEL_ClickRect(short(cx + dx), short(cy + dy), rect);
                double box[4];
                ENTSEL_MakePickBox(rect, box);
                SelectInfoStruct hit;
                ENTSEL_NewRecord(&hit);
                hit.singlePick = 1;
                const SelectStruct request = gSelect->filter;
                const bool wall = p.plate->EntSelect(request, box, &hit) && hit.kind == 6 &&
                                  hit.pickCount >= 2 && hit.pickIds[0] == p.hole;
                ENTSEL_FreeRecord(&hit);
                if (!wall) continue;
                *x = short(cx + dx);
                *y = short(cy + dy);
                return true;
            }
        return false;
    }
    // The feature arrays of transforms in the drawing.
    static std::vector<SolidClass*> Arrays() {
        std::vector<SolidClass*> arrays;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type == ENT_SOLID &&
                                        d->m_flags.subtype == kFASubtypeXForm)
                arrays.push_back(static_cast<SolidClass*>(d));
        return arrays;
    }
    // The plate's volume less the hole and its copy a unit away.
    static void ExpectTheHoleRepeated(SolidClass* array) {
        double volume = 0;
        ASSERT_TRUE(GEI_ClosedVolume(array, &volume));
        EXPECT_NEAR(volume, 16 - 2 * M_PI * 0.04, 1e-4) << "the hole and its copy a unit away";
    }
};

TEST_F(XFormApp, TwoClicksTranslateAndATypedDisplacementReplacesTheMoveInOneUndoStep) {
    const Pt3D start(0.25, 0.25, 0);
    SelectedLine(start, Pt3D(1.25, 0.25, 0));
    PickTransform(0);
    Pt3D moved;
    long before = 0;
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, 12);
        before = undo->UndoCount();
        ClickLocal(100, 300);
        ClickLocal(220, 260);
    });
    Step([&] {
        std::vector<LineClass*> lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        const Pt3D d = Model(220, 260) - Model(100, 300);
        moved = start + d;
        ExpectAt(lines[0], moved);
        EXPECT_EQ(undo->UndoCount(), before + 1);
        EXPECT_EQ(gXFormQBState, 3);
        // The typed displacement takes the place of the move made by the mouse.
        Type(QBTranslate, {2, 0, 0});
        ExpectAt(lines[0], start + Pt3D(2, 0, 0));
        EXPECT_EQ(undo->UndoCount(), before + 1) << "one undo step, not two";
        UNDO_UndoCmd(0);
        ExpectAt(lines[0], start);
        EXPECT_EQ(undo->UndoCount(), before);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(XFormApp, OptionHeldCopiesAndATypedValueNeverUndoesACommandMadeInBetween) {
    const Pt3D start(0.25, 0.25, 0);
    SelectedLine(start, Pt3D(1.25, 0.25, 0));
    PickTransform(0);
    Step([&] {
        ClickLocal(100, 300, kModOption);
        ClickLocal(220, 260, kModOption);
    });
    long afterCopy = 0;
    Step([&] {
        std::vector<LineClass*> lines = Lines();
        ASSERT_EQ(lines.size(), 2u) << "Option made a copy";
        ExpectAt(lines[0], start);
        const Pt3D d = Model(220, 260) - Model(100, 300);
        ExpectAt(lines[1], start + d);
        EXPECT_EQ(gDidCopy, 1);
        afterCopy = undo->UndoCount();
        // Another command lands on top of the copy.
        undo->InitList("Other", 1);
        LineClass* other = new LineClass(Pt3D(9, 9, 0), Pt3D(10, 9, 0));
        thelist->Insert(other);
        other->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        ASSERT_EQ(undo->UndoCount(), afterCopy + 1);
        script.PostMove(5, 5); // Option is released
    });
    Step([&] {
        EXPECT_EQ(gCopyFlag, 0);
        Type(QBTranslate, {0, 3, 0});
        EXPECT_EQ(Lines().size(), 4u) << "the other command stays; the typed value copies anew";
        EXPECT_EQ(undo->UndoCount(), afterCopy + 2);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(XFormApp, ARotationBy45DegreesIsReplacedByTheTypedAngle) {
    SelectedLine(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    Step([] {
        gRotateAngle = 45;
        LastRotateOption = 0;
        gRotateAxis = 1;
    });
    PickTransform(1);
    Pt3D centre;
    Step([&] {
        centre = Model(300, 300);
        ClickLocal(300, 300);
    });
    Step([&] {
        std::vector<LineClass*> lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        const Pt3D r = Pt3D(1, 0, 0) - centre;
        const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
        ExpectAt(lines[0], centre + Pt3D(r.x * c - r.y * s, r.x * s + r.y * c, 0), 1e-9);
        const long depth = undo->UndoCount();
        Type(QBRotateOnePt, {centre.x, centre.y, centre.z, 90});
        ExpectAt(lines[0], centre + Pt3D(-r.y, r.x, 0), 1e-9);
        EXPECT_EQ(undo->UndoCount(), depth);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The three-point rotation asks for each point in turn, and an angle typed once the centre is
// clicked turns about that centre.
TEST_F(XFormApp, ThreePointRotationPromptsEachPointAndTakesAnAngleTypedAfterTheCentre) {
    SelectedLine(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    Step([] { LastRotateOption = 1; });
    PickTransform(1);
    Pt3D centre;
    std::vector<std::string> prompts;
    Step([&] {
        script.waitForSteps = true;
        prompts.push_back(promptState.text);
        centre = Model(300, 300);
        ClickLocal(300, 300);
    });
    Step([&] {
        prompts.push_back(promptState.text);
        ClickLocal(400, 300);
    });
    Step([&] {
        prompts.push_back(promptState.text);
        EXPECT_EQ(prompts, (std::vector<std::string>{SS_Text(985), SS_Text(986), SS_Text(987)}));
        // Escape takes back the two clicks; a new centre, then an angle typed.
        script.PostKeyDown(27, 0, 0);
        script.PostKeyUp(27, 0, 0);
    });
    // The Escape that ended the tool let the selection go: the line is selected again.
    Step([] {
        if (gSelect) gSelect->SelectAll(0, 0);
    });
    PickTransform(1);
    Step([&] { ClickLocal(300, 300); });
    Step([&] {
        EXPECT_EQ(promptState.text, SS_Text(986));
        Type(QBRotate3Pt, {90});
    });
    Step([&] {
        std::vector<LineClass*> lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        const Pt3D r = Pt3D(1, 0, 0) - centre;
        ExpectAt(lines[0], centre + Pt3D(-r.y, r.x, 0), 1e-9);
        EXPECT_EQ(promptState.text, SS_Text(985)) << "the next rotation's centre";
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(XFormApp, TheAlignMenuLinesUpTheLeftSideWithTheClickInOneUndoStep) {
    SelectedLine(Pt3D(0.25, 0.25, 0), Pt3D(1.25, 0.25, 0));
    long before = 0;
    Step([&] {
        ASSERT_NE(menuBar, nullptr);
        before = undo->UndoCount();
        ClickLocal(300, 200);
        menuBar->Action(182, 1); // left sides
    });
    Step([&] {
        std::vector<LineClass*> lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        const Pt3D at = Model(300, 200);
        ExpectAt(lines[0], Pt3D(at.x, 0.25, 0));
        EXPECT_NEAR(lines[0]->m_pts[1].x, at.x + 1, 1e-9) << "moved, not stretched";
        EXPECT_EQ(undo->UndoCount(), before + 1);
        UNDO_UndoCmd(0);
        ExpectAt(lines[0], Pt3D(0.25, 0.25, 0));
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(XFormApp, EqualSpacingKeepsTheFirstAndLastMadeAndMovesTheOneBetween) {
    // Made left, right, middle: the right one is second and goes half-way.
    const double starts[] = {0, 10, 5};
    Step([&] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        undo->InitList("Lines", 1);
        for (double x : starts) {
            auto* line = new LineClass(Pt3D(x, 0.5, 0), Pt3D(x + 1, 0.5, 0));
            thelist->Insert(line);
            line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            gSelect->SelectOne(line, x == 0 ? 1 : 0, 1, 1);
        }
        undo->CloseList();
    });
    Step([&] {
        ClickLocal(300, 200);
        menuBar->Action(182, 9); // space evenly across
    });
    Step([&] {
        std::vector<LineClass*> lines = Lines();
        ASSERT_EQ(lines.size(), 3u);
        const double want[] = {0, 2.5, 5};
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ExpectAt(lines[i], Pt3D(want[i], 0.5, 0));
        }
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(XFormApp, APolarDuplicateAboutTwoClickedPointsTurnsTheCopyAboutTheirLine) {
    const Pt3D start(0.25, 0.25, 0);
    SelectedLine(start, Pt3D(1.25, 0.25, 0));
    Pt3D centre, axis;
    Step([&] {
        polarDuplicateType = 5;
        DLG_PolarDupResponderSlot() = [&](PolarDupValues& v) {
            EXPECT_EQ(v.centrePicking, 0) << "the first point is the centre";
            centre = v.centre;
            axis = cp->CurNormal();
            v.copies = 2;
            v.step = 180;
            v.rings = 1;
            v.rotateCopies = 1;
            return short(1);
        };
    });
    PickTransform(6);
    long before = 0;
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, 12);
        ASSERT_NE(Prompt, nullptr);
        EXPECT_EQ(Prompt->kind[2], kPromptOption) << "the plane list";
        EXPECT_EQ(Prompt->value[2], 6);
        before = undo->UndoCount();
        ClickLocal(100, 300);
        ClickLocal(300, 300);
    });
    Step([&] {
        // The axis runs from the first click to the second, through the first.
        EXPECT_NEAR((centre - Model(100, 300)).length(), 0, 0.1);
        EXPECT_NEAR(std::fabs(axis.x), 1, 1e-6) << "left to right on the screen";
        std::vector<LineClass*> lines = Lines();
        ASSERT_EQ(lines.size(), 2u);
        // Half a turn about the line: mirrored across it.
        const Pt3D d = start - centre;
        const double along = d.x * axis.x + d.y * axis.y + d.z * axis.z;
        const Pt3D foot(centre.x + axis.x * along, centre.y + axis.y * along,
                        centre.z + axis.z * along);
        const LineClass* copy = (lines[0]->m_pts[0] - start).length() < 1e-9 ? lines[1] : lines[0];
        ExpectAt(copy, Pt3D(2 * foot.x - start.x, 2 * foot.y - start.y, 2 * foot.z - start.z),
                 1e-6);
        EXPECT_EQ(undo->UndoCount(), before + 1);
        EXPECT_EQ(polarDuplicateType, 5) << "the choice is kept";
        DLG_PolarDupResponderSlot() = nullptr;
        polarDuplicateType = 0;
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The linear duplicate dialog: five columns over a total of 8 along X copy the line to x = 2,
// 4, 6 and 8 in one undo step, and the next opening shows the total of 8 again.
TEST_F(XFormApp, TheLinearDuplicateDialogSpreadsFiveColumnsOverTheTotalAndRemembersIt) {
    script.waitForSteps = true;
    SelectedLine(Pt3D(0, 0.25, 0), Pt3D(1, 0.25, 0));
    auto dialog = [] {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* p = dynamic_cast<kvoLinearDupDlgC*>(d); p && p->IsManaged()) return p;
        return static_cast<kvoLinearDupDlgC*>(nullptr);
    };
    auto click = [this, dialog](unsigned id) {
        kvoControl* c = dialog() ? dialog()->FindCtl(id) : nullptr;
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    };
    long before = 0;
    Step([&] { before = undo->UndoCount(); });
    PickTransform(5);
    Step([&] {
        kvoLinearDupDlgC* d = dialog();
        ASSERT_NE(d, nullptr) << "the dialog is open";
        TypeInto(*d, kvoLinearDupDlgC::kColCount, "5");
        TypeInto(*d, kvoLinearDupDlgC::kColX, "8");
        TypeInto(*d, kvoLinearDupDlgC::kColY, "0");
        TypeInto(*d, kvoLinearDupDlgC::kColZ, "0");
        TypeInto(*d, kvoLinearDupDlgC::kRowCount, "1");
        click(kvoLinearDupDlgC::kColTotal);
    });
    Step([&] { click(kvoIdOK); });
    Step([&] {
        EXPECT_EQ(dialog(), nullptr) << "OK closed it";
        std::vector<double> xs;
        for (LineClass* l : Lines())
            xs.push_back(l->m_pts[0].x);
        std::sort(xs.begin(), xs.end());
        ASSERT_EQ(xs.size(), 5u) << "four copies and the line";
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], 2.0 * double(i), 1e-9) << i;
        EXPECT_EQ(undo->UndoCount(), before + 1) << "the copies are one undo step";
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        double x = 0, y = 0, z = 0;
        ASSERT_TRUE(ini.GetDFLOAT3("Linear Duplicate", "DeltaCol", &x, &y, &z));
        EXPECT_DOUBLE_EQ(x, 2) << "kept per step";
    });
    PickTransform(5);
    Step([&] {
        kvoLinearDupDlgC* d = dialog();
        ASSERT_NE(d, nullptr);
        double total = 0;
        ASSERT_TRUE(d->GetControlText(kvoLinearDupDlgC::kColX, &total));
        EXPECT_DOUBLE_EQ(total, 8);
        click(kvoIdCancel);
    });
    Step([&] {
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(Lines().size(), 5u) << "Cancel copies nothing";
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The polar duplicate dialog itself: six copies over a full turn make five copies about the
// line of the two clicks, and the dialog shows the six copies again the next time it opens.
TEST_F(XFormApp, ThePolarDuplicateDialogMakesFiveCopiesAndRemembersItsValues) {
    script.waitForSteps = true;
    SelectedLine(Pt3D(0.25, 0.25, 0), Pt3D(1.25, 0.25, 0));
    auto dialog = [] {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* p = dynamic_cast<kvoPolarDupDlgC*>(d); p && p->IsManaged()) return p;
        return static_cast<kvoPolarDupDlgC*>(nullptr);
    };
    auto click = [this, dialog](unsigned id) {
        kvoControl* c = dialog() ? dialog()->FindCtl(id) : nullptr;
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    };
    Step([] { polarDuplicateType = 5; });
    PickTransform(6);
    long before = 0;
    Step([&] {
        before = undo->UndoCount();
        ClickLocal(100, 300);
        ClickLocal(300, 300);
    });
    Step([&] {
        kvoPolarDupDlgC* d = dialog();
        ASSERT_NE(d, nullptr) << "the dialog is open";
        // The dialog as the screen shows it, on its first settings.
        const std::string path = root + "polar.png";
        std::vector<uint32_t> screen, out;
        int sw = 0, sh = 0;
        ASSERT_TRUE(SYS_WriteScreenshot(path.c_str()) &&
                    SYS_ReadPNG(path.c_str(), &screen, &sw, &sh));
        kvoRect r;
        ASSERT_TRUE(d->GetBounds(r, 0));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(x >= 0 && y >= 0 && x < sw && y < sh
                                  ? screen[size_t(y) * size_t(sw) + size_t(x)] | 0xFF000000u
                                  : 0u);
        ExpectGoldenImage(out, r.right - r.left, r.bottom - r.top, "polar_duplicate.png");
        // One copy leaves no gaps: OK is refused, and the radios leave the angle alone.
        d->SetControlText(kvoPolarDupDlgC::kCopies, "1");
        EXPECT_FALSE(d->_ParamsOK());
        d->SetControlText(kvoPolarDupDlgC::kCopies, "6");
        d->SetControlText(kvoPolarDupDlgC::kAngle, 360.0, 0, 0);
        EXPECT_TRUE(d->_ParamsOK());
        EXPECT_DOUBLE_EQ(d->GetStepAngle(), 60);
        click(kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(dialog(), nullptr) << "OK closed it";
        EXPECT_EQ(Lines().size(), 6u) << "five copies and the line";
        EXPECT_EQ(undo->UndoCount(), before + 1);
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        EXPECT_EQ(ini.GetUINT32("Polar Duplicate", "NumCopies", 0), 6u);
    });
    // The same command again: the dialog opens on six copies.
    PickTransform(6);
    Step([&] {
        ClickLocal(100, 350);
        ClickLocal(300, 350);
    });
    Step([&] {
        kvoPolarDupDlgC* d = dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->numCopies, 6u);
        char text[32] = {};
        d->GetControlText(kvoPolarDupDlgC::kCopies, text, sizeof text);
        EXPECT_STREQ(text, "6");
        click(kvoIdCancel);
    });
    Step([&] {
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(Lines().size(), 6u) << "Cancel copies nothing";
        polarDuplicateType = 0;
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// While Translate, Scale and Mirror wait for their points, Shift extends the selection.
TEST_F(XFormApp, ShiftExtendsTheSelectionWhileTheToolsWaitForPoints) {
    struct Case {
        const char* name;
        short option;
    };
    const Case cases[] = {{"Translate", 0}, {"Scale", 2}, {"Mirror", 3}};
    std::vector<GlobalClass::ShiftHitHook> seen;
    for (Case const& c : cases) {
        SelectedLine(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        PickTransform(c.option);
        Step([&] {
            seen.push_back(globals->GetExecuteWhenShiftHit());
            script.PostKeyDown(27, 0, 0);
            script.PostKeyUp(27, 0, 0);
        });
    }
    Step([&] { Quit(); });
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(seen[i], &ENTSEL_ExtendSelectOptions);
    }
}

TEST_F(XFormApp, AnOptionTranslateInFeatureModeRepeatsAHoleAndEndsTheTool) {
    SolidClass* plate = nullptr;
    short dx = 0;
    Step([&] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        const HolePlate made = PlateWithAHole();
        plate = made.plate;
        const long hole = made.hole;
        // The hole's faces as the design explorer selects a feature.
        SelectInfoStruct hit;
        ENTSEL_NewRecord(&hit);
        hit.entity = plate;
        hit.kind = 6;
        hit.pickIds[hit.pickCount++] = int32_t(hole);
        hit.redraw = 0;
        entsel_AddSelect(&hit, 1, 0);
        ENTSEL_FreeRecord(&hit);
        gSelect->featureFacesSelected = 1;
        gSelect->DEFeatureFaces = {int32_t(hole)};
        dx = short(std::lround(100 / (Model(200, 300).x - Model(100, 300).x)));
    });
    PickTransform(0);
    Step([&] {
        ClickLocal(100, 300, kModOption);
        ClickLocal(short(100 + dx), 300, kModOption);
    });
    Step([&] {
        const std::vector<SolidClass*> arrays = Arrays();
        ASSERT_EQ(arrays.size(), 1u);
        ExpectTheHoleRepeated(arrays[0]);
        EXPECT_EQ(plate->m_flags.membership, 1) << "the history moved on to the array";
        EXPECT_EQ(globals->m_menuId, 100) << "one array a run: back to the arrow";
        UNDO_UndoCmd(0);
        EXPECT_NE(arrays[0]->m_flags.deleted, 0);
        EXPECT_EQ(plate->m_flags.membership, 0);
        gSelect->featureFacesSelected = 0;
        gSelect->DEFeatureFaces.clear();
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// A click on a hole's opening in an isometric view finds the hole's wall and, behind it along
// the line of sight, a face of the plate: the pick list asks which, and only the face chosen is
// taken, in the selection and on the plate, where the other stays unmarked.
TEST_F(XFormApp, AClickOnAHolesOpeningInFeatureModeTakesTheFaceChosenFromThePickList) {
    SolidClass* plate = nullptr;
    long hole = -1;
    Pt3D opening;
    short dx = 0;
    Step([&] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        const HolePlate made = PlateWithAHole();
        plate = made.plate;
        hole = made.hole;
        opening = SeeIsometric(made);
        dx = short(std::lround(100 / (Model(200, 300).x - Model(100, 300).x)));
        gCopyType = 1;
    });
    // The pick list shown, its rows and the face id each names.
    auto list = [] {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* p = dynamic_cast<kvoPickObjDlgC*>(d); p && p->IsManaged()) return p;
        return static_cast<kvoPickObjDlgC*>(nullptr);
    };
    auto faceOfRow = [](kvoPickObjDlgC* d, unsigned row) {
        char text[256] = {};
        static_cast<kvoListControl*>(d->FindCtl(101))->GetItem(row, text, sizeof text);
        const char* face = std::strrchr(text, ' ');
        return face ? std::atol(face + 1) : -1L;
    };
    auto chooseRow = [this](kvoPickObjDlgC* d, unsigned row) {
        kvoRect r;
        EXPECT_TRUE(static_cast<kvoListControl*>(d->FindCtl(101))->GetItemBounds(r, row));
        kvoPoint p(short((r.left + r.right) / 2), short((r.top + r.bottom) / 2));
        d->ClientToScreen(p);
        script.PostMove(p.x, p.y);
        script.PostMouseDown(p.x, p.y);
        script.PostMouseUp(p.x, p.y);
    };
    struct Case {
        const char* name;
        bool hole;   // choose the row of the hole's wall, else the other
        bool cancel; // Escape instead of a row
    };
    const Case cases[] = {{"the face behind", false, false},
                          {"cancelled", false, true},
                          {"the hole's wall", true, false}};
    // The steps run after the loop: each case's choice outlives its iteration.
    long chosenOf[std::size(cases)] = {};
    for (size_t i = 0; i < std::size(cases); ++i) {
        Case const& c = cases[i];
        chosenOf[i] = -1;
        PickTransform(0);
        Step([&] {
            short x = 0, y = 0;
            curview->ModToWin(opening, &x, &y);
            ClickLocal(x, y);
        });
        Step([&, c, i] {
            SCOPED_TRACE(c.name);
            kvoPickObjDlgC* d = list();
            ASSERT_NE(d, nullptr) << "two faces lie under the click";
            const long first = faceOfRow(d, 0), second = faceOfRow(d, 1);
            ASSERT_TRUE(first == hole || second == hole) << first << " " << second;
            const unsigned row = (first == hole) == c.hole ? 0 : 1;
            chosenOf[i] = c.cancel ? -1 : (row == 0 ? first : second);
            if (c.cancel) {
                script.PostKeyDown(27, 0x35);
                script.PostKeyUp(27, 0x35);
            } else {
                chooseRow(d, row);
            }
        });
        Step([&, c, i] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(list(), nullptr);
            std::vector<long> marked;
            for (int32_t k = 0; k < plate->m_numSelectPIds; ++k)
                marked.push_back(plate->SelectPIds()[k].id);
            if (chosenOf[i] < 0) {
                EXPECT_EQ(gSelect->count, 0);
                EXPECT_TRUE(marked.empty()) << "nothing stays marked on the plate";
            } else {
                ASSERT_EQ(gSelect->count, 1);
                SelectInfoStruct const& r = gSelect->records[0];
                EXPECT_EQ(r.entity, plate);
                ASSERT_EQ(r.pickCount, 1);
                EXPECT_EQ(r.pickIds[0], chosenOf[i]);
                EXPECT_EQ(marked, std::vector<long>{chosenOf[i]}) << "the face chosen alone is lit";
            }
            if (!c.hole) {
                // Another try: Escape leaves the tool.
                script.PostKeyDown(27, 0x35);
                script.PostKeyUp(27, 0x35);
            }
        });
    }
    Step([&] {
        ClickLocal(100, 300, kModOption);
        ClickLocal(short(100 + dx), 300, kModOption);
    });
    Step([&] {
        const std::vector<SolidClass*> arrays = Arrays();
        ASSERT_EQ(arrays.size(), 1u);
        ExpectTheHoleRepeated(arrays[0]);
        gCopyType = 0;
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The plate picked whole by a click on the hole's opening, as the select tool picks, is
// recorded with the face under the pointer, the hole's wall, and not with the plate's face
// behind it along the line of sight: a transform in feature mode on that selection repeats the
// hole alone.
TEST_F(XFormApp, APlateClickedOnItsHolesOpeningKeepsOnlyTheFaceUnderThePointer) {
    Step([&] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        const HolePlate made = PlateWithAHole();
        short x = 0, y = 0;
        ASSERT_TRUE(WallPixel(made, SeeIsometric(made), &x, &y));
        short rect[4];
        ENTSEL_ClickRect(x, y, rect);
        SelectStruct request = gSelect->filter;
        ASSERT_EQ(gSelect->GetSelect(request, rect, 1, 1, nullptr, std::string()), 1);
        ASSERT_EQ(gSelect->count, 1);
        SelectInfoStruct const& r = gSelect->records[0];
        EXPECT_EQ(r.entity, made.plate);
        EXPECT_EQ(made.plate->m_flags.selected, 1);
        EXPECT_EQ(r.kind, 6);
        ASSERT_EQ(r.pickCount, 1) << "the face behind the hole's wall is not under the pointer";
        EXPECT_EQ(r.pickIds[0], made.hole);
        EXPECT_EQ(made.plate->m_numSelectPIds, 0) << "picked whole, no face of it lit";
        gCopyType = 1;
        ASSERT_EQ(XFORM_FA_Begin(), 1);
        EXPECT_EQ(FaToolsData::faceIds, std::vector<int32_t>{int32_t(made.hole)});
        _ResetFaData();
        gCopyType = 0;
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
