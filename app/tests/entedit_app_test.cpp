// Window > Edit Object in the running application: the tabs a selection gives, the count line,
// a layer and a length applied as one undo step, a failed regeneration undone, the Window check
// mark, the palette brought back at start-up where it was, and typed input that changes nothing.

#include "app/tests/entedit_app.h"
#include "interaction/dialogs/deobjectspg.h"
#include "interaction/dialogs/enteditdata.h"
#include "interaction/ui/events/events.h"
#include "model/annotations/varequation.h"
#include "model/dialogs/layerdlgs.h"
#include "model/dimensions/ndim.h"
#include "model/drafting/auxview.h"
#include "model/entities/pwapi.h"
#include "model/solids/primitives.h"
#include "platform/system/sys_dlgcore.h"

// Drives the Edit Object palette inside the live application. A test queues lambdas with Step, and
// Run then executes them in order and returns the exit code, which must be 0. Values one step
// finds are kept in locals of the test body and captured by reference, so typing, clicking Apply
// and judging the result can be separate steps. The last step of a run calls Quit, and hooks a
// test installs are global and are put back before that. The function here is read by
// LeakSanitizer, which then ignores leaks whose stack passes through libfontconfig.so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// Selects the whole drawing, three lines and a circle, so that no geometry page fits all of it and
// the common data page is left alone. The undo count is read after the Apply and must be one lower
// after a single Ctrl+Z, which shows that the four changes share one step.
TEST_F(EntEditApp, AllSelectedShowsOnlyEntityDataAndALayerMovesAllAsOneUndoStep) {
    Drawn();
    SelectAll();
    WindowItem18();
    unsigned short layer = 0, before = 0;
    // An ASSERT inside a step returns from that lambda only; the steps queued after it still run.
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        EXPECT_TRUE(Palette()->IsManaged());
        EXPECT_TRUE(WindowChecked());
        EXPECT_EQ(Tabs(), std::vector<std::string>{"Entity Data"});
        EXPECT_EQ(CountLine(), "4 selected");
        before = lines[0]->m_flags.layerId;
        // The layer is created while the palette is already open, so the Update below is needed
        // before the new layer can be found in the drop-down.
        layer = layerlist->AddLayerUser("Parts", 0, 1);
        ASSERT_NE(layer, LAYER_NONE);
        pTheEntEditDlg->Update(nullptr);
        auto* list = static_cast<kvoDropDownControl*>(Palette()->FindCtl(204));
        // The layer's place in the list is looked up by its id, which the items carry as user
        // data, so the test does not depend on how the list is ordered.
        unsigned at = 0;
        ASSERT_TRUE(list->GetItemByUserData(layer, at, 0xFFFFFFFFu)) << "the new layer is listed";
        list->SetCurItem(at);
        Click(kvoIdApply);
    });
    long undos = 0;
    Step([&] {
        for (LineClass* l : lines)
            EXPECT_EQ(l->m_flags.layerId, layer);
        EXPECT_EQ(circle->m_flags.layerId, layer);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Edit Object");
        undos = undo->UndoCount();
        // Back over the drawing, whose menus take the shortcut.
        MoveLocal(300, 300);
        script.PostKeyDown('z', 0, kModCmd);
        script.PostKeyUp('z', 0, kModCmd);
    });
    // The circle is checked along with the lines, so an undo that restored just one kind of entity
    // would fail here.
    Step([&] {
        for (LineClass* l : lines)
            EXPECT_EQ(l->m_flags.layerId, before) << "one Ctrl+Z restores them all";
        EXPECT_EQ(circle->m_flags.layerId, before);
        EXPECT_EQ(undo->UndoCount(), undos - 1);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Sets the same length on three lines that start in different places and point in different
// directions. Start points and unit directions are stored beforehand, since the Apply overwrites
// the end points they are worked out from.
TEST_F(EntEditApp, ThreeLinesShowTheLineTabFirstAndATypedLengthKeepsStartAndDirection) {
    Drawn();
    std::vector<Pt3D> starts, dirs;
    Step([&] {
        // The unit is switched before the palette opens, so typed lengths are read in millimetres
        // while the model stays in inches: 50.8 / 25.4 = 2.0.
        prefs->m_units->m_unitType = 4;
        for (LineClass* l : lines) {
            gSelect->SelectOne(l, 0, 1, 1);
            starts.push_back(l->m_pts[0]);
            // Normalising removes the old length, so the direction can be compared after the
            // length has changed.
            Pt3D d = l->m_pts[1] - l->m_pts[0];
            d.normalize();
            dirs.push_back(d);
        }
    });
    WindowItem18();
    Step([&] {
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        EXPECT_EQ(CountLine(), "3 Line selected");
        Type(300, "50.8");
    });
    // The notice counter runs on for the whole session, so its value just before the click is kept
    // and only the difference is judged.
    long notices = 0;
    Step([&] {
        notices = SYS_MenuBarColour().dueNotices;
        Click(kvoIdApply);
    });
    Step([&] {
        // One regeneration batch for the three lines: the due notice is given once.
        EXPECT_EQ(SYS_MenuBarColour().dueNotices - notices, 1);
        EXPECT_EQ(globals->m_regenState, 0) << "the batch is closed";
        for (size_t i = 0; i < lines.size(); ++i) {
            // Adds the line's index to any failure message below, since the same checks run three
            // times.
            SCOPED_TRACE(i);
            EXPECT_NEAR(lines[i]->Length(), 2.0, 1e-9) << "50.8 mm is 2 inches";
            EXPECT_NEAR(lines[i]->m_pts[0].x, starts[i].x, 1e-9);
            EXPECT_NEAR(lines[i]->m_pts[0].y, starts[i].y, 1e-9);
            Pt3D d = lines[i]->m_pts[1] - lines[i]->m_pts[0];
            d.normalize();
            EXPECT_NEAR(d.x, dirs[i].x, 1e-9);
            EXPECT_NEAR(d.y, dirs[i].y, 1e-9);
        }
        // Only the first four characters are compared, which leaves trailing digits or a unit mark
        // after 50.8 open.
        char text[64] = {};
        Palette()->GetControlText(300, text, sizeof text);
        EXPECT_EQ(std::string(text).substr(0, 4), "50.8")
            << "the rebuilt page shows the new length";
        // The palette as the screen shows it.
        const std::string path = root + "palette.png";
        // The whole screen is written to a PNG and read back, and the palette's rectangle is then
        // cut out of it, so the image compared is what was really displayed rather than a separate
        // drawing of the palette.
        std::vector<uint32_t> screen, out;
        int sw = 0, sh = 0;
        ASSERT_TRUE(SYS_WriteScreenshot(path.c_str()) &&
                    SYS_ReadPNG(path.c_str(), &screen, &sw, &sh));
        // The bounds are used to index the screenshot directly, so palette and picture are taken
        // to share one origin and one pixel scale.
        kvoRect r;
        ASSERT_TRUE(Palette()->GetBounds(r, 0));
        // A pixel lies at y * sw + x: row 2, column 5 of a screen 800 wide is element 1605. Its
        // alpha is forced to opaque. Parts of the palette beyond the screen become 0, which keeps
        // the picture's size and avoids reading outside the buffer.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(x >= 0 && y >= 0 && x < sw && y < sh
                                  ? screen[size_t(y) * size_t(sw) + size_t(x)] | 0xFF000000u
                                  : 0u);
        ExpectGoldenImage(out, r.right - r.left, r.bottom - r.top, "entedit_lines.png");
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Runs one line through a series of typed lengths. A refused value must leave both the length and
// the undo count alone, and the one accepted value must add exactly one undo step.
TEST_F(EntEditApp, UntouchedAndBadInputChangeNothingAndRecordNoUndo) {
    static const std::string longText(300, 'x');
    struct Case {
        std::string typed;
        bool changes;
        double length; // inches
    };
    // 1e999 is too large for a double, 0 and -3 are no usable lengths, and the 300 letters test a
    // text far longer than a number. The expression 2*1.5 is evaluated to 3 and sits between bad
    // values, so refusal is also tested after a successful change.
    const std::vector<Case> cases = {
        {"", false, 0},   {"garbage", false, 0}, {"1e999", false, 0},  {"0", false, 0},
        {"-3", false, 0}, {"2*1.5", true, 3},    {longText, false, 0},
    };
    Drawn();
    Step([&] { gSelect->SelectOne(lines[0], 0, 1, 1); });
    WindowItem18();
    double length = 0;
    long count = 0;
    for (const Case& c : cases) {
        // The case is captured by copy because the steps run later, in Run, when the loop has
        // moved on. Length and count are read again for each case, since an earlier case may have
        // changed them.
        Step([&, c] {
            length = lines[0]->Length();
            count = undo->UndoCount();
            Type(300, c.typed);
        });
        Step([&] { Click(kvoIdApply); });
        Step([&, c] {
            // The typed text labels a failure, cut to 12 characters so that the 300 letter case
            // stays readable.
            SCOPED_TRACE(c.typed.substr(0, 12));
            if (c.changes) {
                EXPECT_NEAR(lines[0]->Length(), c.length, 1e-9);
                EXPECT_EQ(undo->UndoCount(), count + 1);
            } else {
                EXPECT_NEAR(lines[0]->Length(), length, 1e-12);
                EXPECT_EQ(undo->UndoCount(), count) << "nothing applied, no undo step";
            }
        });
    }
    // Applies once more without typing first. The page was filled again after the last refused
    // text, so what it shows is the line's present length and must count as no change.
    Step([&] {
        count = undo->UndoCount();
        Click(kvoIdApply);
    });
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), count) << "an untouched page applies nothing";
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Kept outside the test because the hook below is a lambda without captures and has nowhere else
// to leave its result. It starts false, so the test also fails if the hook is never called.
bool regenInCommand = false;
// Counts hook calls so that the first can be told from the later ones, which come from the undo.
int regenCalls = 0;

// Forces regeneration to fail while a new centre X is applied to the circle. The failure has to
// arrive while the undo command is open, because undoing that command is what puts the circle
// back.
TEST_F(EntEditApp, AFailedRegenerationShowsOneMessageAndUndoes) {
    Drawn();
    Pt3D end;
    Step([&] {
        gSelect->SelectOne(circle, 0, 1, 1);
        // The centre is kept before the Apply, as the place the circle must return to.
        end = circle->Center();
    });
    WindowItem18();
    Step([&] {
        // The hook goes in after the palette is open and just before typing, so the regeneration
        // it sees first is the one the Apply starts.
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        // Regeneration runs inside the Apply's undo command, so its undo takes it back too.
        LINKUIO_failHook = [] {
            // The first regeneration is the Apply's (the undo afterwards regenerates again).
            if (!regenCalls++) regenInCommand = undo && undo->CommandOpen();
            return true;
        };
        Type(351, "12");
    });
    Step([&] { Click(kvoIdApply); });
    // The hook is removed first, so nothing later in the run can fail through it. Exactly one
    // message box is expected, although the undo regenerates a second time under the same failing
    // hook.
    Step([&] {
        LINKUIO_failHook = nullptr;
        EXPECT_TRUE(regenInCommand) << "regenerated before the command closed";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "The objects depending on this one could not be regenerated.");
        EXPECT_NEAR(circle->Center().x, end.x, 1e-12) << "the drawing is as before";
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Starts at true, the value that fails the test, so a hook that never ran cannot pass as Apply
// having been off.
bool applyOnDuringRegen = true;
// Set when the Layers page is refreshed while tree updates are disabled. It stays set afterwards,
// so one such refresh among several is enough.
bool treeHeldOffInClose = false;
// The update function that was installed before, kept so that the wrapper can call it and the test
// can put it back.
short (*layerPageUpdate)(short) = nullptr;

// Watches an Apply from inside. The regeneration hook sees the palette while the Apply is still
// running, and the layer hook sees the closing of its undo command; the last step then checks that
// button, tree and cursor are all back to normal.
TEST_F(EntEditApp, AnApplyKeepsApplyOffIgnoresASecondOneAndGivesTheArrowBack) {
    Drawn();
    long undos = 0;
    Step([&] { gSelect->SelectOne(circle, 0, 1, 1); });
    WindowItem18();
    Step([&] {
        // Returns false, so regeneration succeeds and the Apply runs to its end. The nested
        // ForceApply must return without effect, otherwise the undo count would rise by more than
        // one.
        LINKUIO_failHook = [] {
            applyOnDuringRegen = Enabled(kvoIdApply);
            // A tool's cursor set meanwhile, and an Apply asked for from a nested loop.
            EVT_SetCursor(1, 4, globals->m_curWindow);
            pTheEntEditDlg->ForceApply();
            return false;
        };
        // Closing the command refreshes the Layers page: the tree must be held off then.
        layerPageUpdate = DELayerMgr_Hooks().update;
        // Passes the call on to the saved function, so the Layers page still refreshes as usual,
        // and returns 0 when none was installed.
        DELayerMgr_Hooks().update = [](short force) -> short {
            if (!gDETreeUpdateEnabled) treeHeldOffInClose = true;
            return layerPageUpdate ? layerPageUpdate(force) : 0;
        };
        // Read before the Apply, so that the single step it adds can be told from two.
        undos = undo->UndoCount();
        Type(351, "12");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        LINKUIO_failHook = nullptr;
        DELayerMgr_Hooks().update = layerPageUpdate;
        EXPECT_FALSE(applyOnDuringRegen) << "Apply is off while it runs";
        EXPECT_EQ(undo->UndoCount(), undos + 1) << "the nested Apply did nothing";
        EXPECT_TRUE(treeHeldOffInClose);
        EXPECT_EQ(gDETreeUpdateEnabled, 1) << "and on again afterwards";
        EXPECT_EQ(evt_CursorId, 0) << "the standard cursor is back";
        EXPECT_TRUE(Enabled(kvoIdApply)) << "the circle is still there to edit";
        // Nothing selected: the rebuilt palette has nothing to apply, and Apply stays off.
        gSelect->DeSelect(1);
        Palette()->ForceApply();
        EXPECT_EQ(CountLine(), "0 selected");
        EXPECT_FALSE(Enabled(kvoIdApply));
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Checks which tab is in front as the selection changes. The chosen tab survives a change to
// another entity that offers it too, but is forgotten once the palette has had no tab to show.
TEST_F(EntEditApp, TheChosenTabStaysUntilASelectionShowsNoTabAtAll) {
    Drawn();
    Step([&] { gSelect->SelectOne(lines[0], 0, 1, 1); });
    WindowItem18();
    // Gives the caption of the tab in front, or an empty string when no page is active.
    auto current = [] {
        kvoCtlPage* p = Palette()->getTabPageMgr()->PageMgr().ActivePage();
        char cap[64] = {};
        if (p) p->GetTagLine(cap, sizeof cap);
        return std::string(cap);
    };
    Step([&] {
        ASSERT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        EXPECT_EQ(current(), "Geometry");
        // A click on the second tab.
        kvoTabPgMgrControl* tabs = Palette()->getTabPageMgr();
        // The native record holds the tab rectangles in another coordinate system than GetBounds,
        // and both systems know the control's own corner, so that corner links the two.
        const ControlClass* c = SYS_ControlRecord(tabs->GetSysObj());
        ASSERT_NE(c, nullptr);
        kvoRect at;
        ASSERT_TRUE(tabs->GetBounds(at, 0));
        const kvoRect tab = SYSDLG_TabRect(c, 2);
        // Takes the middle of the tab, makes it relative to the control's native corner and adds
        // the corner from GetBounds. With native.left 500, a tab from 560 to 620 and at.left 10, x
        // is 10 + 590 - 500 = 100.
        const short x = short(at.left + (tab.left + tab.right) / 2 - c->native.left);
        const short y = short(at.top + (tab.top + tab.bottom) / 2 - c->native.top);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([&] {
        EXPECT_EQ(current(), "Entity Data");
        // Another entity picked instead, as one selection change.
        ENTSEL_NotifySelect(1);
        // Between the two notifications the empty selection is not acted on. Outside such a pair,
        // as further down, a DeSelect drops all tabs at once and the next selection starts again
        // at the first one.
        gSelect->DeSelect(1);
        gSelect->SelectOne(circle, 0, 1, 1);
        ENTSEL_NotifySelect(2);
        EXPECT_EQ(current(), "Entity Data") << "kept through another selection";
        gSelect->DeSelect(1);
        EXPECT_TRUE(Tabs().empty());
        gSelect->SelectOne(lines[1], 0, 1, 1);
        EXPECT_EQ(current(), "Geometry") << "after no tab at all, the first tab again";
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Calls Run twice in one test: the first run leaves the palette open at a chosen place, the second
// must bring it back from the settings file. The rectangle lives in the test body so that it
// outlasts the first run.
TEST_F(EntEditApp, WindowItemTogglesWithItsMarkAndARestartReopensItWhereItWas) {
    kvoRect where;
    WindowItem18();
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        EXPECT_TRUE(Palette()->IsManaged());
        EXPECT_TRUE(WindowChecked());
        EXPECT_EQ(CountLine(), "0 selected");
        // The button is checked through its native record, so what counts is the state it has on
        // screen.
        ControlClass* apply = SYS_ControlRecord(Palette()->FindCtl(kvoIdApply)->GetSysObj());
        ASSERT_NE(apply, nullptr);
        EXPECT_FALSE(apply->nativeActive) << "nothing to apply";
    });
    // The same menu item is chosen three times: it opens the palette, hides it and shows it again.
    // Hiding only ends its managed state, as the palette object is still there to be asked.
    WindowItem18();
    Step([&] {
        EXPECT_FALSE(Palette()->IsManaged());
        EXPECT_FALSE(WindowChecked());
    });
    WindowItem18();
    Step([&] {
        // The bounds are read back after the move rather than assumed to be 300, 200, so the later
        // comparisons use the place the palette really took.
        Palette()->Move(kvoPoint(300, 200), 0);
        ASSERT_TRUE(Palette()->GetBounds(where, 0));
        Quit();
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(pTheEntEditDlg, nullptr) << "destroyed at shut-down";
    {
        // The settings are read from the file between the runs, which tells a value that was not
        // saved from one that was saved but not used at start-up. The block ends the reader before
        // the application starts again.
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        EXPECT_TRUE(ini.GetBool("Edit Object", "DisplayAtStartup", false));
        short x = 0, y = 0;
        EXPECT_TRUE(ini.GetPoint("Edit Object", "UpperLeftPos", &x, &y));
        EXPECT_EQ(x, where.left);
        EXPECT_EQ(y, where.top);
    }
    // No menu item is chosen in this run, so a palette that is present here was opened by the
    // start-up itself.
    Step([&] {
        ASSERT_NE(Palette(), nullptr) << "shown at start-up";
        EXPECT_TRUE(Palette()->IsManaged());
        EXPECT_TRUE(WindowChecked());
        kvoRect r;
        ASSERT_TRUE(Palette()->GetBounds(r, 0));
        EXPECT_EQ(r.left, where.left);
        EXPECT_EQ(r.top, where.top);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Two points share X and Z but differ in Y. Fields with a common value show it, the other stays
// blank, and typing in the blank one must write that coordinate to both points without touching
// the rest.
TEST_F(EntEditApp, TwoPointsShowTheirCommonCoordinatesAndATypedOneMovesBothInItOnly) {
    std::vector<PointClass*> points;
    Step([&] {
        // Both insertions are recorded between InitList and CloseList, so they form one entry in
        // the undo history, before the count used below is taken.
        undo->InitList("Points", 1);
        for (Pt3D at : {Pt3D(1, 2, 3), Pt3D(1, 5, 3)}) {
            auto* p = new PointClass(at);
            thelist->Insert(p);
            p->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            points.push_back(p);
        }
        undo->CloseList();
        for (PointClass* p : points)
            gSelect->SelectOne(p, 0, 1, 1);
    });
    WindowItem18();
    // Reads a control's text at the moment it is called, so the same lambda serves before and
    // after the Apply.
    auto text = [](unsigned id) {
        char t[64] = {};
        pTheEntEditDlg->GetControlText(id, t, sizeof t);
        return std::string(t);
    };
    long count = 0;
    Step([&] {
        // The fields are compared by their first character where they hold a number, which leaves
        // the number of decimals open.
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        EXPECT_EQ(text(250).substr(0, 1), "1");
        EXPECT_EQ(text(251), "") << "the Y coordinates differ";
        EXPECT_EQ(text(252).substr(0, 1), "3");
        count = undo->UndoCount();
        // A common marker is written again at every Apply, whatever was typed.
        auto* styles = static_cast<kvoDropDownControl*>(Palette()->FindCtl(253));
        styles->SetCurItem(2u);
        Type(251, "7");
    });
    Step([&] { Click(kvoIdApply); });
    // The marker and the coordinate were changed together, yet the count rises by one, as both
    // belong to the same Apply.
    Step([&] {
        for (PointClass* p : points) {
            EXPECT_DOUBLE_EQ(p->m_pts[0].x, 1);
            EXPECT_DOUBLE_EQ(p->m_pts[0].y, 7);
            EXPECT_DOUBLE_EQ(p->m_pts[0].z, 3);
            EXPECT_EQ(p->m_flags.pen.GetArrowStart(), 12) << "item 2 is the circle marker";
        }
        EXPECT_EQ(undo->UndoCount(), count + 1);
        EXPECT_EQ(text(251).substr(0, 1), "7");
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Applies three diameters in turn to one circle. Each round compares with the radius and centre
// read at its own start, so a refused value is measured against the present circle.
TEST_F(EntEditApp, ADiameterOfZeroOrBelowLeavesTheCircleAndATypedOneHalvesIntoTheRadius) {
    // A radius of 0 marks a value that must be refused. The last case is accepted and halved: 3 /
    // 2 = 1.5.
    struct Case {
        const char* typed;
        double radius; // 0: unchanged
    } cases[] = {{"0", 0}, {"-2", 0}, {"3", 1.5}};
    Drawn();
    Step([&] { gSelect->SelectOne(circle, 0, 1, 1); });
    WindowItem18();
    double before = 0;
    Pt3D centre;
    for (const Case& c : cases) {
        Step([&, c] {
            before = circle->Radius();
            centre = circle->Center();
            Type(350, c.typed);
        });
        Step([&] { Click(kvoIdApply); });
        Step([&, c] {
            SCOPED_TRACE(c.typed);
            // With c.radius at 0 the expected value is the radius from before the Apply, otherwise
            // the one in the table.
            EXPECT_NEAR(circle->Radius(), c.radius ? c.radius : before, 1e-12);
            EXPECT_NEAR(circle->Center().x, centre.x, 1e-12) << "about the same centre";
            EXPECT_NEAR(circle->Center().y, centre.y, 1e-12);
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// Edits one of three lines on both pages with a single Apply, then saves and reopens the drawing
// in each of the two file modes. The values of the untouched entities are stored too, so a change
// that spilled over to them would show.
TEST_F(EntEditApp, EditedValuesSurviveBinaryAndAsciiFilesAndNothingElseMoves) {
    Drawn();
    Step([&] { gSelect->SelectOne(lines[1], 0, 1, 1); });
    WindowItem18();
    std::vector<Pt3D> others;
    // The length is typed on the first tab and not applied yet; the next step fills the second
    // tab, and the one Apply has to take both.
    Step([&] { Type(300, "3"); });
    Step([&] {
        // Brings the entity data page to the front, which holds the name, resolution, point
        // display and lock controls used here.
        Palette()->getTabPageMgr()->SetCurTab(10u);
        Type(200, "Rail");
        static_cast<kvoDropDownControl*>(Palette()->FindCtl(201))->SetCurItem(4u); // resolution 1
        static_cast<kvoDropDownControl*>(Palette()->FindCtl(203))->SetCurItem(1u); // show points
        static_cast<kvoCheckBtnControl*>(Palette()->FindCtl(206))->SetChecked(1);
        // The order matters for the checks after loading: the ends of the first and third line
        // take places 0 and 1, and the circle's centre follows at place 2.
        for (LineClass* l : {lines[0], lines[2]})
            others.push_back(l->m_pts[1]);
        others.push_back(circle->Center());
    });
    Step([&] { Click(kvoIdApply); });
    // The second pass saves the drawing that the first one reopened, so the values must survive
    // both formats one after the other. Mode 1 has to come last, because its step ends the run.
    for (char mode : {char(2), char(1)}) {
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            const std::string path = root + "docs/edited" + std::to_string(mode) + ".qm";
            // After this the old pointers in lines and circle are of no use, so the entities are
            // searched for again in the list.
            SaveAndReopen(path, mode);
            std::vector<LineClass*> read;
            CircleClass* c = nullptr;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
                EntData* e = el->Data();
                // Deleted entities can still be in the list and must not be counted among the
                // three lines.
                if (!e || e->m_flags.deleted) continue;
                if (e->m_flags.type == ENT_LINE) read.push_back(static_cast<LineClass*>(e));
                if (e->m_flags.type == ENT_CIRCLE) c = static_cast<CircleClass*>(e);
            }
            ASSERT_EQ(read.size(), 3u);
            ASSERT_NE(c, nullptr);
            LineClass* edited = nullptr;
            std::vector<LineClass*> rest;
            // The line is recognised by its name, as its address is new. A line called Rail goes
            // into edited; another gets a fresh place at the end of rest, which keeps the list
            // order.
            for (LineClass* l : read) {
                char name[81] = {};
                l->GetPartName(name, sizeof name);
                (std::string(name) == "Rail" ? edited : rest.emplace_back()) = l;
            }
            ASSERT_NE(edited, nullptr) << "the name was kept";
            EXPECT_NEAR(edited->Length(), 3, 1e-9);
            EXPECT_EQ(edited->m_flags.resolution, 1);
            EXPECT_EQ(edited->m_flags.displayBits & 1, 1);
            EXPECT_EQ(edited->m_flags.locked, 1);
            ASSERT_EQ(rest.size(), 2u);
            // Relies on the file keeping the order of the entities, so that rest[0] is the former
            // first line and rest[1] the former third.
            for (size_t i = 0; i < rest.size(); ++i) {
                EXPECT_EQ(rest[i]->m_flags.locked, 0);
                EXPECT_NEAR(rest[i]->m_pts[1].x, others[i].x, 1e-9) << "the others stayed";
            }
            EXPECT_NEAR(c->Center().x, others[2].x, 1e-9);
            if (mode == 1) Quit();
        });
    }
    ASSERT_EQ(Run(), 0);
}

// Opens the palette from the drawing instead of the menu. The two clicks are separate steps at the
// same point, so the state after the first can be checked before the second turns them into a
// double click.
TEST_F(EntEditApp, DoubleClickingACircleOpensThePaletteOnIt) {
    Drawn();
    short x = 0, y = 0;
    Step([&] {
        EXPECT_EQ(Palette(), nullptr);
        short r[4];
        curDrawView->WinRect(r);
        // The circle's top, where nothing else is near.
        x = short(r[2] - 150);
        y = short((r[1] + r[3]) / 2 - 40);
        ClickLocal(x, y);
    });
    // The selection made by the first click is what the palette has to show once the second one
    // opens it.
    Step([&] {
        EXPECT_NE(circle->m_flags.selected, 0) << "the first click picks the circle";
        EXPECT_EQ(Palette(), nullptr) << "a single click opens nothing";
        ClickLocal(x, y);
    });
    Step([&] {
        ASSERT_NE(Palette(), nullptr) << "the double click opened it";
        EXPECT_TRUE(Palette()->IsManaged());
        EXPECT_TRUE(WindowChecked());
        EXPECT_NE(circle->m_flags.selected, 0);
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        EXPECT_EQ(CountLine().substr(0, 2), "1 ");
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

} // namespace

// Gives three polygons one side count. The refused values come first, so the counts are still 6, 6
// and 8 when the valid 5 arrives, and the single Ctrl+Z at the end takes back exactly that change.
TEST_F(EntEditApp, RegularPolygonsTakeATypedSideCountOnlyFromThreeToAHundred) {
    // 2 and 101 lie just outside the limits of 3 and 100, and abc is no number; a sides value of 0
    // stands for no change.
    struct Case {
        const char* typed;
        int sides; // 0: unchanged
    } cases[] = {{"2", 0}, {"101", 0}, {"abc", 0}, {"5", 5}};
    std::vector<PolyClass*> polys;
    Step([&] {
        for (int i = 0; i < 3; ++i) {
            // The centres lie at x = 0, 5 and 10, and the second point is 1 away from each, so all
            // three share the diameter 2 while their side counts differ.
            const Pt3D c(i * 5.0, 0, 0);
            polys.push_back(Polygon(POLY_INSCRIBED, {c, c + Pt3D(1, 0, 0)}, i == 2 ? 8 : 6));
        }
        for (PolyClass* p : polys)
            gSelect->SelectOne(p, 0, 1, 1);
    });
    WindowItem18();
    Step([&] {
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        EXPECT_EQ(Text(553), "") << "6, 6 and 8 sides differ";
        EXPECT_EQ(Text(552).substr(0, 1), "2") << "the common diameter";
        EXPECT_TRUE(Shown(553));
        EXPECT_FALSE(Shown(570)) << "no star fields";
        EXPECT_FALSE(Shown(569)) << "no vertex list";
        EXPECT_EQ(CurItem(554), 1u) << "inscribed";
    });
    long undos = 0;
    for (const Case& c : cases) {
        Step([&, c] {
            undos = undo->UndoCount();
            Type(553, c.typed);
        });
        Step([&] { Click(kvoIdApply); });
        // When nothing was accepted, the expected counts are the ones the polygons were made with:
        // 8 for the third and 6 for the others.
        Step([&, c] {
            SCOPED_TRACE(c.typed);
            for (size_t i = 0; i < polys.size(); ++i)
                EXPECT_EQ(int(polys[i]->m_shapeParam), c.sides ? c.sides : (i == 2 ? 8 : 6));
            EXPECT_EQ(undo->UndoCount(), undos + (c.sides ? 1 : 0)) << "one step or none";
        });
    }
    Step([&] {
        MoveLocal(300, 300);
        script.PostKeyDown('z', 0, kModCmd);
        script.PostKeyUp('z', 0, kModCmd);
    });
    Step([&] {
        EXPECT_EQ(int(polys[0]->m_shapeParam), 6) << "one Ctrl+Z restores them all";
        EXPECT_EQ(int(polys[2]->m_shapeParam), 8);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Two stars of the same shape, one filled and one empty, take a fill and several sizes. Each field
// is judged by itself, so a refused number does not stop another field from being applied.
TEST_F(EntEditApp, FillOverMixedPolygonsKeepsAPatternAndSizesOfZeroOrBelowChangeNothing) {
    PolyClass *filled = nullptr, *empty = nullptr;
    Step([&] {
        // The first two points are 2 apart, which is the star's outer radius; the field for it
        // takes a diameter. Both stars have 5 points, the first has fill pattern 3 and the second
        // none.
        filled = Polygon(POLY_STAR, {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}}, 5, 3);
        empty = Polygon(POLY_STAR, {{5, 0, 0}, {7, 0, 0}, {6, 0, 0}}, 5, 0);
        gSelect->SelectOne(filled, 0, 1, 1);
        gSelect->SelectOne(empty, 0, 1, 1);
    });
    WindowItem18();
    Step([&] {
        EXPECT_EQ(CurItem(551), 0xFFFFFFFFu) << "mixed fill shows no item";
        EXPECT_EQ(CurItem(550), 1u) << "both framed";
        EXPECT_TRUE(Shown(572));
        EXPECT_FALSE(Shown(553));
        EXPECT_EQ(Text(572), "5");
        // Choosing item 1 asks for a fill. The empty star gets pattern 1, while the filled one
        // must keep its own 3 instead of being reset. The size of -1 goes along in the same Apply
        // and is refused.
        static_cast<kvoDropDownControl*>(Palette()->FindCtl(551))->SetCurItem(1u);
        Type(570, "-1");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        EXPECT_EQ(filled->m_fillPattern, 3) << "a filled polygon keeps its pattern";
        EXPECT_EQ(empty->m_fillPattern, 1);
        EXPECT_NEAR(V3Dist2Pts(filled->GetPts(0), filled->GetPts(1)), 2, 1e-9)
            << "an outer diameter below 0 changes nothing";
        Type(570, "0");
    });
    Step([&] { Click(kvoIdApply); });
    // The Apply before this one carried a size of 0, so the radius must still be 2.
    Step([&] {
        EXPECT_NEAR(V3Dist2Pts(empty->GetPts(0), empty->GetPts(1)), 2, 1e-9);
        // A valid diameter and a point count that is too high are applied together: 6 becomes the
        // radius 3, and the 5 star points stay.
        Type(570, "6");
        Type(572, "51");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        for (PolyClass* p : {filled, empty}) {
            EXPECT_NEAR(V3Dist2Pts(p->GetPts(0), p->GetPts(1)), 3, 1e-9) << "radius 3";
            EXPECT_EQ(int(p->m_shapeParam), 5) << "51 star points are too many";
        }
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// A closed polygon stores its first point again as its last. The vertex list hides that copy, so
// editing the first row has to write both, or the outline would come open.
TEST_F(EntEditApp, MovingVertexZeroOfAPolygonMovesItsClosingPointToo) {
    PolyClass* poly = nullptr;
    Step([&] {
        // Four stored points, of which the fourth equals the first, give a triangle with three
        // rows.
        poly = Polygon(POLY_ARBITRARY, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 0, 0}}, 0);
        gSelect->SelectOne(poly, 0, 1, 1);
    });
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(Shown(569));
        unsigned rows = 0;
        static_cast<kvoListControl*>(Palette()->FindCtl(569))->GetItemCount(&rows);
        EXPECT_EQ(rows, 3u) << "the closing point is no row";
        EXPECT_NE(Text(562).find("1 / 3"), std::string::npos) << Text(562);
        // The first row is chosen when the page opens, as the text 1 / 3 shows, so the typed X
        // belongs to vertex 0.
        Type(563, "1");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        ASSERT_EQ(poly->GetNumDefPts(), 4);
        EXPECT_NEAR(poly->GetPts(0).x, 1, 1e-9);
        EXPECT_NEAR(poly->GetPts(3).x, 1, 1e-9) << "still closed";
        EXPECT_NEAR(poly->GetPts(1).x, 4, 1e-9);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Starts with one text and adds a second to the selection while the palette is open. The page then
// changes from editing the string to editing only what two texts can share.
TEST_F(EntEditApp, OneTextTakesACaseChangeAndTwoTakeAnAngleAndTheirPlacement) {
    TextClass *a = nullptr, *b = nullptr;
    Step([&] {
        a = Text("Hello", 30, 1);
        gSelect->SelectOne(a, 0, 1, 1);
    });
    WindowItem18();
    Step([&] {
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        EXPECT_EQ(Text(2001), "Hello");
        const ControlClass* field = SYS_ControlRecord(Palette()->FindCtl(2001)->GetSysObj());
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->wrap) << "a long string wraps at word ends";
        // Differs from the stored string in one capital letter only, so a comparison that ignored
        // case would see nothing to apply.
        Type(2001, "hello");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        EXPECT_STREQ(a->m_text, "hello") << "the comparison counts letter case";
        b = Text("Other", 30, 0);
        gSelect->SelectOne(b, 0, 1, 1);
        // The palette is refreshed here so that the next step finds the fields filled for both
        // texts.
        pTheEntEditDlg->Update(nullptr);
    });
    Step([&] {
        EXPECT_EQ(Text(2001), "") << "no string for two texts";
        EXPECT_EQ(Text(2003).substr(0, 2), "30") << "their common angle";
        auto* box = static_cast<kvoCheckBtnControl*>(Palette()->FindCtl(2004));
        EXPECT_TRUE(box->IsUnknown()) << "one horizontal, one not";
        // One full turn is taken off: 370 - 360 = 10.
        Type(2003, "370");
    });
    long undos = 0;
    Step([&] {
        undos = undo->UndoCount();
        Click(kvoIdApply);
    });
    Step([&] {
        EXPECT_NEAR(a->GetAngle(nullptr), 10, 1e-4) << "370 is stored as 10";
        EXPECT_NEAR(b->GetAngle(nullptr), 10, 1e-4);
        EXPECT_EQ(a->GetHorizontal(), 1) << "the untouched box leaves both";
        EXPECT_EQ(b->GetHorizontal(), 0);
        EXPECT_STREQ(b->m_text, "Other");
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        // The box was undecided and is clicked once. The following step applies it, and the one
        // after that compares both texts with the state the box then has.
        Click(2004);
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        auto* box = static_cast<kvoCheckBtnControl*>(Palette()->FindCtl(2004));
        // The expected value is read from the box, so the test does not assume whether a click on
        // an undecided box checks or clears it.
        const short want = box->IsChecked() ? 1 : 0;
        EXPECT_FALSE(box->IsUnknown());
        EXPECT_EQ(a->GetHorizontal(), want) << "a click sets both";
        EXPECT_EQ(b->GetHorizontal(), want);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Changes the major diameter of two ellipses whose minor diameters differ. The minor radii must be
// kept as lengths, so the ratio between the axes has to change.
TEST_F(EntEditApp, EllipsesTakeAMajorDiameterAloneAndRefuseZero) {
    EllipseClass *a = nullptr, *b = nullptr;
    Step([&] {
        // The major radius is 2 and the ratio 0.5, which makes the minor radius 1; the second
        // ellipse has the ratio 0.25 and so 0.5. With the major radius at 3 the ratios become 1/3
        // and 1/6.
        a = Made(new EllipseClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 2, 0.5, 0, 360, 1));
        b = Made(new EllipseClass(Pt3D(6, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 2, 0.25, 0, 360, 1));
        gSelect->SelectOne(a, 0, 1, 1);
        gSelect->SelectOne(b, 0, 1, 1);
    });
    WindowItem18();
    // As in the circle test, 0 in the second column means unchanged. The typed 6 is a diameter and
    // gives the radius 3.
    struct Case {
        const char* typed;
        double major; // 0: unchanged
    } cases[] = {{"0", 0}, {"6", 3}};
    Step([&] {
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        EXPECT_EQ(Text(450).substr(0, 1), "4") << "the common major diameter";
        EXPECT_EQ(Text(451), "") << "the minor diameters differ";
    });
    for (const Case& c : cases) {
        Step([&, c] { Type(450, c.typed); });
        Step([&] { Click(kvoIdApply); });
        Step([&, c] {
            SCOPED_TRACE(c.typed);
            EXPECT_NEAR(a->MajorRadius(), c.major ? c.major : 2, 1e-9);
            EXPECT_NEAR(b->MajorRadius(), c.major ? c.major : 2, 1e-9);
            EXPECT_NEAR(a->MinorRadius(), 1, 1e-9) << "the minor axes stay";
            EXPECT_NEAR(b->MinorRadius(), 0.5, 1e-9);
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// Unlike a bad length or diameter, a rho outside its range is not refused but moved to the nearest
// limit. Only 0 is ignored, as the first Apply shows.
TEST_F(EntEditApp, ConicsTakeATypedRhoWithinTheirLimits) {
    // 1.2 is lowered to 0.999 and 0.3 is raised to 0.501. Both limits are tried after a valid 0.8,
    // so each case visibly moves the value.
    struct Case {
        const char* typed;
        double rho; // 0: unchanged
    } cases[] = {{"0.8", 0.8}, {"1.2", 0.999}, {"0.3", 0.501}};
    ConicClass *a = nullptr, *b = nullptr;
    Step([&] {
        a = Made(new ConicClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 2, 0), 0.6));
        b = Made(new ConicClass(Pt3D(0, 5, 0), Pt3D(4, 5, 0), Pt3D(2, 7, 0), 0.7));
        gSelect->SelectOne(a, 0, 1, 1);
        gSelect->SelectOne(b, 0, 1, 1);
    });
    WindowItem18();
    Step([&] {
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        EXPECT_EQ(Text(2100), "") << "0.6 and 0.7 differ";
        Type(2100, "0");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        EXPECT_NEAR(a->Rho(), 0.6, 1e-12) << "0 is the blank's placeholder";
        EXPECT_NEAR(b->Rho(), 0.7, 1e-12);
    });
    for (const Case& c : cases) {
        Step([&, c] { Type(2100, c.typed); });
        Step([&] { Click(kvoIdApply); });
        Step([&, c] {
            SCOPED_TRACE(c.typed);
            EXPECT_NEAR(a->Rho(), c.rho, 1e-12);
            EXPECT_NEAR(b->Rho(), c.rho, 1e-12);
        });
    }
    Step([] { Quit(); });
    ASSERT_EQ(Run(), 0);
}

// Edits two helices that differ in diameter, length and hand. The second has length 0, the special
// case in which a new length is stored but the axis end does not move.
TEST_F(EntEditApp, HelicesTakeADiameterALengthAlongTheAxisAnAngleInsideNinetyAndAHand) {
    ACurveClass* h[2] = {};
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            const Pt3D axis[2] = {Pt3D(i * 5.0, 0, 0), Pt3D(i * 5.0, 0, 5)};
            auto* c = new ACurveClass();
            c->AssignPts(axis, 2);
            c->m_flags.SetSubType(ACURVE_HELIX);
            // R2 holds the diameter, R4 the length and S1 the hand. The loop gives diameters 1 and
            // 2, lengths 5 and 0 and hands 0 and 1, so those fields start out mixed.
            c->R1 = 0.5;
            c->R2 = i + 1.0;
            c->R4 = i == 0 ? 5 : 0;
            c->S1 = short(i);
            h[i] = Made(c);
            gSelect->SelectOne(c, 0, 1, 1);
        }
    });
    WindowItem18();
    Step([&] {
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        EXPECT_EQ(Text(2650), "") << "diameters 1 and 2";
        auto* box = static_cast<kvoCheckBtnControl*>(Palette()->FindCtl(2655));
        EXPECT_TRUE(box->IsUnknown()) << "hands 0 and 1";
        EXPECT_EQ(boxes.size(), 0u) << (boxes.empty() ? "" : boxes[0].text);
        // 90 is the edge of the permitted range and is itself refused. Nothing else was typed, so
        // this Apply must leave diameters and hands as they were.
        Type(2653, "90");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(h[i]->R2, i + 1.0, 1e-12) << "untouched diameters stay";
            EXPECT_NEAR(h[i]->R3, 0, 1e-12) << "an angle of 90 is ignored";
            EXPECT_EQ(h[i]->S1, i) << "the undecided box changes no hand";
        }
        Type(2650, "3");
        Type(2652, "10");
        Type(2653, "10");
    });
    Step([&] { Click(kvoIdApply); });
    // Both helices store the length 10, but only the first moves its axis end, from z = 5 to z =
    // 10.
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(h[i]->R2, 3, 1e-12);
            EXPECT_NEAR(h[i]->R4, 10, 1e-12);
            EXPECT_NEAR(h[i]->R3, 10, 1e-9) << "inside -90 to 90";
        }
        EXPECT_EQ(boxes.size(), 0u) << (boxes.empty() ? "" : boxes[0].text);
        EXPECT_NEAR(h[0]->GetPts(1).z, 10, 1e-9) << "the axis end follows the length";
        EXPECT_NEAR(h[1]->GetPts(1).z, 5, 1e-9) << "a helix of length 0 keeps its axis";
        Click(2655);
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        auto* box = static_cast<kvoCheckBtnControl*>(Palette()->FindCtl(2655));
        EXPECT_FALSE(box->IsUnknown()) << "a click decides the box";
        const short want = box->IsChecked() ? 1 : 0;
        EXPECT_EQ(h[0]->S1, want);
        EXPECT_EQ(h[1]->S1, want);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Puts one line into each of two groups and shifts their boxes in Z only. X differs between them
// and its field is blank, so a blank taken for a number would pull the boxes together.
TEST_F(EntEditApp, BoxedGroupsMoveTheirBoxesInTheTypedCoordinateOnly) {
    EntData* g[2] = {};
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            auto* line = Made(new LineClass(Pt3D(i * 5.0, 0, 0), Pt3D(i * 5.0 + 1, 1, 0)));
            kvoList members;
            members.Add(line, nullptr);
            // The group is added to the drawing first, then its extents are calculated, and only
            // then is the box made, as it needs the extents.
            GroupClass* group = GROUP_CreateFromList(&members);
            ASSERT_NE(group, nullptr);
            Made(group);
            group->CalcExtents(17);
            ASSERT_EQ(group->CreateBBox(), 1);
            g[i] = group;
            gSelect->SelectOne(group, 0, 1, 1);
        }
    });
    Pt3D before[2];
    WindowItem18();
    Step([&] {
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        EXPECT_EQ(Text(2660), "") << "the origins differ in X";
        EXPECT_EQ(Text(2663).substr(0, 1), "1") << "a scale shows as it is";
        // Each box's own origin is stored, since the two must keep their different X after the
        // Apply.
        for (int i = 0; i < 2; ++i)
            before[i] = g[i]->BBox().origin;
        Type(2662, "2");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(g[i]->BBox().origin.z, 2, 1e-9);
            EXPECT_NEAR(g[i]->BBox().origin.x, before[i].x, 1e-9) << "X and Y kept";
            EXPECT_NEAR(g[i]->BBox().origin.y, before[i].y, 1e-9);
        }
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Symbols hold a scale for each axis but show a single field. Applying an angle alone must not
// flatten the second symbol's scale of 2, 3, 4, while a typed scale sets all three axes.
TEST_F(EntEditApp, SymbolsTakeAnAngleAloneAndAScaleOnAllThreeAxes) {
    SymbolClass* sym[2] = {};
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            auto* s = new SymbolClass();
            s->m_info.scale = i == 0 ? Pt3D(1, 1, 1) : Pt3D(2, 3, 4);
            s->Angle(30);
            sym[i] = Made(s);
            gSelect->SelectOne(s, 0, 1, 1);
        }
    });
    WindowItem18();
    Step([&] {
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        EXPECT_EQ(Text(2950), "") << "scales 1 and 2";
        EXPECT_EQ(Text(2951).substr(0, 2), "30");
        Type(2951, "45");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        EXPECT_NEAR(sym[0]->Angle(), 45, 1e-9);
        EXPECT_NEAR(sym[1]->Angle(), 45, 1e-9);
        EXPECT_NEAR(sym[0]->Scale(), 1, 1e-12) << "the scales stay";
        EXPECT_NEAR(sym[1]->m_info.scale.y, 3, 1e-12);
        // The 0 is tried before the valid 2.5, while the original scales can still show that
        // nothing was written.
        Type(2950, "0");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        EXPECT_NEAR(sym[0]->Scale(), 1, 1e-12) << "a scale of 0 changes nothing";
        Type(2950, "2.5");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        for (SymbolClass* s : sym) {
            EXPECT_NEAR(s->m_info.scale.x, 2.5, 1e-12);
            EXPECT_NEAR(s->m_info.scale.y, 2.5, 1e-12) << "one scale on all axes";
            EXPECT_NEAR(s->m_info.scale.z, 2.5, 1e-12);
        }
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Sets one start angle on two splines and checks that their points stay, so the curve may change
// only between them.
TEST_F(EntEditApp, TwoSplinesTakeAStartAngleAndKeepTheirPoints) {
    BSplClass* sp[2] = {};
    std::vector<Pt3D> before[2];
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            // The middle point is 1 above the ends in the first spline and 2 above them in the
            // second: y runs 0, 1, 0 and 3, 5, 3. The start angles therefore differ and the field
            // is blank.
            const Pt3D pts[3] = {Pt3D(0, i * 3.0, 0), Pt3D(2, i * 3.0 + 1 + i, 0),
                                 Pt3D(4, i * 3.0, 0)};
            sp[i] = Made(new BSplClass(pts, 3, 1));
            // The points are read back from the new spline rather than taken from the input, so
            // the later comparison uses what it really stores.
            for (long k = 0; k < 3; ++k)
                before[i].push_back(sp[i]->GetPts(k));
            gSelect->SelectOne(sp[i], 0, 1, 1);
        }
    });
    WindowItem18();
    Step([&] {
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        EXPECT_FALSE(Shown(511)) << "no point list for two splines";
        EXPECT_TRUE(Shown(500));
        EXPECT_EQ(Text(500), "") << "the start angles differ";
        // Clicking the box is tested apart from the angle, which is typed a step later.
        Click(501);
    });
    Step([&] {
        auto* box = static_cast<kvoCheckBtnControl*>(Palette()->FindCtl(501));
        EXPECT_TRUE(box->IsChecked()) << "a click holds both start slopes";
        Type(500, "30");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(sp[i]->StartAngle(), 30, 1e-6);
            EXPECT_EQ(sp[i]->m_slopeStatus[0], 1) << "a typed angle holds the slope";
            for (long k = 0; k < 3; ++k)
                EXPECT_NEAR(sp[i]->GetPts(k).y, before[i][size_t(k)].y, 1e-12);
        }
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// First edits one point of a vector spline, then swaps the selection for a Bezier spline, whose
// list length depends on whether its points are shown.
TEST_F(EntEditApp, OneVectorSplineMovesOnlyTheEditedPointAndBezierRowsFollowShowPoints) {
    BSplClass *vec = nullptr, *bez = nullptr;
    Step([&] {
        const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0)};
        vec = Made(new BSplClass(pts, 4, 3));
        gSelect->SelectOne(vec, 0, 1, 1);
    });
    WindowItem18();
    long undos = 0;
    Step([&] {
        ASSERT_TRUE(Shown(2507));
        unsigned rows = 0;
        static_cast<kvoListControl*>(Palette()->FindCtl(2507))->GetItemCount(&rows);
        EXPECT_EQ(rows, 4u);
        // An Apply straight after opening must find nothing changed, even though the page has
        // filled its list and fields.
        undos = undo->UndoCount();
        Click(kvoIdApply);
    });
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), undos) << "nothing changed, no undo step";
        Type(2501, "0.5");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        EXPECT_NEAR(vec->GetPts(0).x, 0.5, 1e-9);
        EXPECT_NEAR(vec->GetPts(1).x, 1, 1e-12) << "the other points stay";
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        // The second spline is made and selected while the palette is open, so the page has to
        // give up the first spline's rows for those of another type.
        const Pt3D pts[3] = {Pt3D(0, 5, 0), Pt3D(1, 6, 0), Pt3D(2, 5, 0)};
        auto* b = new BSplClass(pts, 3, 4);
        bez = Made(b);
        gSelect->DeSelect(1);
        gSelect->SelectOne(bez, 0, 1, 1);
        pTheEntEditDlg->Update(nullptr);
    });
    Step([&] {
        unsigned rows = 0;
        static_cast<kvoListControl*>(Palette()->FindCtl(3657))->GetItemCount(&rows);
        // With the show points bit set, each defining point has a row; without it, half as many
        // appear. A spline with 6 defining points would list 6 or 3.
        EXPECT_EQ(long(rows), (bez->m_flags.displayBits & ENT_SHOW_POINTS)
                                  ? bez->GetNumDefPts()
                                  : bez->GetNumDefPts() / 2);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Gives two lines unusual widths before opening the palette, to see what the weight list makes of
// them: 3 is already an entry and must not appear twice, and 0.5 is too thin to be listed.
TEST_F(EntEditApp, PenWeightsListPhysicalWeightsFirstAndAChosenWeightAndArrowReachTheCurves) {
    Drawn();
    Step([&] {
        lines[0]->m_flags.pen.SetWidth(0.5f);
        lines[1]->m_flags.pen.SetWidth(3.0f);
        for (LineClass* l : lines)
            gSelect->SelectOne(l, 0, 1, 1);
    });
    WindowItem18();
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        EXPECT_EQ(CurItem(209), 0xFFFFFFFFu) << "the weights differ";
        auto* list = static_cast<kvoDropDownControl*>(Palette()->FindCtl(209));
        unsigned count = 0;
        std::vector<std::string> items;
        // The length of the list is not asked for. Items are chosen one after another until the
        // control no longer reports the index just set, which means the end was passed.
        for (unsigned i = 0;; ++i) {
            list->SetCurItem(i);
            char text[64] = {};
            unsigned at = 0xFFFFFFFFu;
            if (!list->GetCurItem(&at, text, sizeof text) || at != i) break;
            items.push_back(text);
            ++count;
        }
        ASSERT_GE(items.size(), 4u);
        EXPECT_EQ(items.back(), "4 pixel") << "pixel widths last, ascending";
        EXPECT_EQ(std::count(items.begin(), items.end(), "3 pixel"), 1) << "3 is listed once";
        for (const std::string& t : items)
            EXPECT_EQ(t.find("0.5"), std::string::npos) << "a width below 1 is never listed";
        // The item is found by its text, because the physical weights in front of it shift its
        // index. Reading the list also left another item chosen, so the wanted one has to be set
        // again.
        unsigned two = 0;
        for (unsigned i = 0; i < items.size(); ++i)
            if (items[i] == "2 pixel") two = i;
        list->SetCurItem(two);
        static_cast<kvoDropDownControl*>(Palette()->FindCtl(210))->SetCurItem(2u);
        Click(kvoIdApply);
    });
    Step([&] {
        for (LineClass* l : lines) {
            EXPECT_NEAR(l->m_flags.pen.GetWidth(), 2, 1e-6);
            EXPECT_EQ(l->m_flags.pen.GetArrowStart(), 2) << "item 2 is a filled triangle";
            EXPECT_TRUE(l->m_flags.pen.QryShowArrowStart());
        }
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Selects a line marked as lying in a drawing view together with a circle in model space. The box
// is offered because of the line, but applying it must skip the circle.
TEST_F(EntEditApp, IgnoreViewScaleTogglesTheBitOfLinesInADrawingViewOnly) {
    Drawn();
    Step([&] {
        // Only the owner id is set here and no view is made, so there is no scale to work out and
        // the pen scale has to stay the same.
        lines[0]->m_flags.ownerViewId = 1;
        gSelect->SelectOne(lines[0], 0, 1, 1);
        gSelect->SelectOne(circle, 0, 1, 1);
    });
    WindowItem18();
    float scale = 0;
    Step([&] {
        EXPECT_TRUE(Shown(207)) << "one line lies in a drawing view";
        scale = lines[0]->m_flags.pen.GetScale();
        auto* box = static_cast<kvoCheckBtnControl*>(Palette()->FindCtl(207));
        box->SetChecked(1);
        Click(kvoIdApply);
    });
    Step([&] {
        EXPECT_TRUE(lines[0]->m_flags.ChkBitFlag(0x80000000ul, 0));
        EXPECT_FALSE(circle->m_flags.ChkBitFlag(0x80000000ul, 0)) << "model space is left";
        EXPECT_FLOAT_EQ(lines[0]->m_flags.pen.GetScale(), scale) << "no view scale: factor 1";
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Starts with one clipping plane and one that does not clip, so the box is undecided. It checks
// that this state applies nothing, that a checked box switches both on, and that a line added to
// the selection removes the plane rows.
TEST_F(EntEditApp, SectionPlanesShowTheirRowsAndTheClipBoxSwitchesBothOnAsOneUndoStep) {
    SurfClass* planes[2] = {};
    LineClass* line = nullptr;
    Step([&] {
        // The first argument says whether the plane clips, and the second is its section colour
        // mode.
        planes[0] = Plane(1, 2, RGB8());
        planes[1] = Plane(0, 2, RGB8());
        for (SurfClass* p : planes)
            gSelect->SelectOne(p, 0, 1, 1);
    });
    WindowItem18();
    Step([&] {
        // Planes have a geometry page of their own; the section rows are entity data.
        EXPECT_EQ(Tabs(), (std::vector<std::string>{"Geometry", "Entity Data"}));
        Palette()->getTabPageMgr()->SetCurTab(10u);
        EXPECT_TRUE(Shown(212));
        EXPECT_TRUE(Shown(213));
        EXPECT_TRUE(Shown(223));
        EXPECT_FALSE(Shown(208)) << "planes draw with no line font";
        auto* box = static_cast<kvoCheckBtnControl*>(Palette()->FindCtl(223));
        EXPECT_TRUE(box->IsUnknown()) << "one plane clips, one does not";
        EXPECT_FALSE(Enabled(213));
        EXPECT_EQ(CurItem(212), 0u);
        EXPECT_EQ(CurItem(213), 2u) << "mode 2: the pen colour item";
        // Applied while the box is still undecided; the next step shows that each plane kept its
        // own setting.
        Click(kvoIdApply);
    });
    long undos = 0;
    Step([&] {
        EXPECT_EQ(planes[0]->clipOn, 1) << "the unknown state changes nothing";
        EXPECT_EQ(planes[1]->clipOn, 0);
        // Taken after that first Apply, so the step counted later belongs to the checked box
        // alone.
        undos = undo->UndoCount();
    });
    // From the unknown state a click or two checks the box.
    for (int i = 0; i < 2; ++i)
        Step([&] {
            Palette()->getTabPageMgr()->SetCurTab(10u);
            // The box is clicked only if it is not checked yet, so the second round does nothing
            // when the first click was enough.
            if (!BoxChecked(223)) Click(223);
        });
    Step([&] {
        ASSERT_TRUE(BoxChecked(223));
        EXPECT_TRUE(Enabled(213));
        EXPECT_EQ(CurItem(212), 1u) << "a clipping plane is seen at the drawing's size";
        Click(kvoIdApply);
    });
    // Clipping, point display and size mode change together on both planes and still count as one
    // undo step.
    Step([&] {
        for (SurfClass* p : planes) {
            EXPECT_EQ(p->clipOn, 1);
            EXPECT_EQ(p->m_flags.displayBits & 1, 1);
            EXPECT_EQ(p->sizeMode, 1);
        }
        EXPECT_EQ(undo->UndoCount(), undos + 1);
        MoveLocal(300, 300);
        script.PostKeyDown('z', 0, kModCmd);
        script.PostKeyUp('z', 0, kModCmd);
    });
    // The first plane clipped from the start, so undoing must leave it on and switch off only the
    // second.
    Step([&] {
        EXPECT_EQ(planes[0]->clipOn, 1);
        EXPECT_EQ(planes[1]->clipOn, 0) << "one Ctrl+Z";
        EXPECT_EQ(planes[1]->sizeMode, 0);
        // A line with them: no plane row.
        line = Made(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
        gSelect->SelectOne(line, 0, 1, 1);
    });
    Step([&] {
        Palette()->getTabPageMgr()->SetCurTab(10u);
        EXPECT_FALSE(Shown(212));
        EXPECT_FALSE(Shown(223));
        EXPECT_TRUE(Shown(208));
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Follows one clipping plane through three colour choices: a stored colour shown as a list entry,
// a fixed mode, and a colour from the picker, which becomes a new entry.
TEST_F(EntEditApp, ASectionColourShowsAsItsListItemAndAFixedModeIsApplied) {
    SurfClass* plane = nullptr;
    const RGB8 red(255, 0, 0);
    Step([&] {
        plane = Plane(1, 5, red);
        gSelect->SelectOne(plane, 0, 1, 1);
    });
    WindowItem18();
    Step([&] {
        ASSERT_NE(rgbTable, nullptr);
        Palette()->getTabPageMgr()->SetCurTab(10u);
        // Items 0 to 2 are the fixed modes, so a plane with its own colour must show an item from
        // 3 on.
        const unsigned item = CurItem(213);
        ASSERT_GE(item, 3u) << "a stored colour is one of the entries";
        auto* list = static_cast<kvoDropDownControl*>(Palette()->FindCtl(213));
        char text[64] = {};
        unsigned at = 0;
        list->GetCurItem(&at, text, sizeof text);
        char name[64] = {};
        // The expected text comes from the same colour table the application uses, so no colour
        // name is written into the test.
        rgbTable->RGBToName(red, name, sizeof name, 0);
        EXPECT_STREQ(text, name);
        EXPECT_TRUE(Enabled(213)) << "the plane clips";
        // Setting the item in code is followed by the change event, dispatched by hand, so that
        // the page handles it like a choice made by the user.
        list->SetCurItem(1u);
        kvoEventDropDown changed(0xE00, list);
        Palette()->DispatchEvent(213, changed);
        Click(kvoIdApply);
    });
    Step([&] {
        EXPECT_EQ(plane->sectionColorMode, 1);
        // The stored red is kept although mode 1 does not use it, so the plane can return to it
        // later.
        EXPECT_EQ(plane->sectionColor.red, 255) << "mode 1 keeps the stored colour";
        Palette()->getTabPageMgr()->SetCurTab(10u);
        // The picker's item, last: a picked colour becomes the plane's own.
        SYS_SetColorPickerResponder(
            [](const char*, const unsigned short*, unsigned short picked[3]) {
                // The picker gives 16 bits for each part and the plane stores 8, so 0x8080 becomes
                // 0x80 and 0xFFFF becomes 0xFF.
                picked[0] = 0;
                picked[1] = 0x8080;
                picked[2] = 0xFFFF;
                return true;
            });
        auto* list = static_cast<kvoDropDownControl*>(Palette()->FindCtl(213));
        // Finds the last item by stepping until the list no longer accepts the index. The final
        // try may leave another choice behind, so the last item is set once more before the event.
        unsigned last = 0;
        for (unsigned i = 0; list->SetCurItem(i) && CurItem(213) == i; ++i)
            last = i;
        list->SetCurItem(last);
        kvoEventDropDown changed(0xE00, list);
        Palette()->DispatchEvent(213, changed);
        SYS_SetColorPickerResponder(nullptr);
        EXPECT_GE(CurItem(213), 3u) << "the picked colour is listed and chosen";
        Click(kvoIdApply);
    });
    Step([&] {
        EXPECT_GE(plane->sectionColorMode, 3);
        EXPECT_EQ(plane->sectionColor.red, 0);
        EXPECT_EQ(plane->sectionColor.green, 0x80);
        EXPECT_EQ(plane->sectionColor.blue, 0xFF);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Replaces the display output with a recorder and counts the markers on screen as rows are chosen
// and edited: one for an unedited row, two for an edited one and none without a row.
TEST_F(EntEditApp, TheSelectedRowIsMarkedAtItsOldAndNewPlaceAndApplyLeavesNoMarker) {
    PolyClass* poly = nullptr;
    MarkerRecorder rec;
    DspOutput* before = nullptr;
    Step([&] {
        poly = Polygon(POLY_ARBITRARY, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 0, 0}}, 0);
        gSelect->SelectOne(poly, 0, 1, 1);
        // The former output is kept and put back before the run ends. The recorder is a local of
        // this test, so it must not stay installed after the test returns.
        before = DSP_SetOutput(&rec);
    });
    WindowItem18();
    Step([&] {
        EXPECT_EQ(rec.Shown(), 1) << "row 1 is marked";
        // Changes X of the first vertex without applying it, so from here on its row has an old
        // and a new place.
        Type(563, "1");
    });
    Step([&] {
        auto* list = static_cast<kvoListControl*>(Palette()->FindCtl(569));
        // Leaving the edited row must not lose its value: going back to it later shows both places
        // again.
        list->SetCurItem(1u);
        kvoEventList changed(0xE00, list);
        Palette()->DispatchEvent(569, changed);
    });
    Step([&] {
        EXPECT_EQ(rec.Shown(), 1) << "only the new row is marked";
        auto* list = static_cast<kvoListControl*>(Palette()->FindCtl(569));
        list->SetCurItem(0u);
        kvoEventList changed(0xE00, list);
        Palette()->DispatchEvent(569, changed);
    });
    Step([&] {
        EXPECT_EQ(rec.Shown(), 2) << "an edited row shows its old and new place";
        // A click below the rows leaves no row chosen: no marker stays behind, and the vertex
        // edited before is still applied.
        auto* list = static_cast<kvoListControl*>(Palette()->FindCtl(569));
        // This index stands for no row. The Apply that follows still moves the vertex, so a
        // pending edit does not depend on its row being chosen.
        list->SetCurItem(0xFFFFFFFFu);
        kvoEventList changed(0xE00, list);
        Palette()->DispatchEvent(569, changed);
        EXPECT_EQ(rec.Shown(), 0);
        Click(kvoIdApply);
    });
    Step([&] {
        EXPECT_NEAR(poly->GetPts(0).x, 1, 1e-9);
        DSP_SetOutput(before);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// A feature page in the making: it takes whatever the palette offers it.
class TakesAll : public kvoSolidEditPage {
public:
    // The using-declaration below keeps the other AddEntity overloads of the base class visible,
    // which the override would otherwise hide.
    explicit TakesAll(kvoEntEditDlgC* owner) : kvoSolidEditPage(owner, 98, "Feature", 0) {}
    using kvoSolidEditPage::AddEntity;
    // Accepts the entity without looking for duplicates, so when the test finds a block held only
    // once, that is the work of the palette or of Hold.
    short AddEntity(EntData* e) override {
        Hold(e);
        return 1;
    }
};

// Builds a real drawing view of two blocks and selects its curves, one of the blocks and a loose
// line. The page must be offered the blocks behind the curves, with no block held twice.
TEST_F(EntEditApp, AFeaturePageEditsTheSolidBehindEachDrawingViewCurveOnce) {
    std::vector<EntData*> blocks, curves;
    LineClass* plain = nullptr;
    TakesAll* page = nullptr;
    Step([&] {
        // Two blocks of different sizes in one view: each curve knows the block it shows.
        Pt3D corners[2] = {Model(100, 150), Model(400, 290)};
        corners[0].z = corners[1].z = 0;
        auto* view = new AuxViewClass(curDrawView, corners, 1.0);
        view->m_flags.SetSubType(kAuxViewModelToSheet);
        view->OwnView()->MakeView(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        AuxViewData& d = view->Data();
        d.winXMin = -1, d.winXMax = 6, d.winYMin = -2, d.winYMax = 2;
        d.displayMode = d.wireframeMode = 20;
        for (int i = 0; i < 2; ++i) {
            // Block i starts at x = 4i and has the sizes 1 + i, 1 and 1 + i, so the two stand
            // apart and have different curves.
            blocks.push_back(Made(new BlockClass(Pt3D(4.0 * i, 0, 0), 1 + i, 1, 1 + i)));
            // The blocks are linked as parents before the view is added to the drawing, so the
            // view knows what to show when it is drawn.
            LINK_AddPCLink(blocks.back(), view, LINK_AUXVIEW_PARENT, 0, 2);
        }
        Made(view);
        EntData* c = nullptr;
        // Child links are counted from 1 and end with the first null. The pointer is cleared every
        // round, so a failed lookup cannot leave the previous curve in place and keep the loop
        // going.
        for (long n = 1; LINK_GetCLink(view->m_links, LINK_AUXVIEW_CHILD, n, &c); ++n, c = nullptr)
            if (c && c->ClassType() == 1) curves.push_back(c);
        ASSERT_FALSE(curves.empty()) << "the view drew the blocks";
        plain = Made(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
    });
    WindowItem18();
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        // The page needs the palette as its owner, so it can only be made once the palette is
        // open.
        page = new TakesAll(Palette());
        ASSERT_TRUE(Palette()->AddEditPage(page));
        // The selection is made anew after the page was added, so that the page is offered all of
        // it by the Update below.
        gSelect->DeSelect(1);
        for (EntData* c : curves)
            gSelect->SelectOne(c, 0, 1, 1);
        gSelect->SelectOne(blocks[0], 0, 1, 1);
        gSelect->SelectOne(plain, 0, 1, 1);
        Palette()->Update(gSelect);
        // Every curve stands for its block; a block offered by a curve and by itself is held
        // once, and a plain line is itself.
        std::vector<EntData*> held = page->Entities();
        // Both lists are sorted by address before they are compared, because the order in which
        // the page received the entities does not matter here.
        std::sort(held.begin(), held.end());
        std::vector<EntData*> want = {blocks[0], blocks[1], plain};
        std::sort(want.begin(), want.end());
        EXPECT_EQ(held, want);
        // The curves were selected first, so the indices from 0 to the number of curves less one
        // are theirs.
        for (long i = 0; i < long(curves.size()); ++i) {
            SCOPED_TRACE(i);
            EntData* f = Palette()->GetFeatureParent(gSelect, i);
            EXPECT_TRUE(f == blocks[0] || f == blocks[1]);
        }
        // An index past the end of the selection gives null instead of an entity.
        EXPECT_EQ(Palette()->GetFeatureParent(gSelect, 99), nullptr);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Selects a group, not its member, and looks for the colour on the member. The single Ctrl+Z must
// bring the member's own colour back as well.
TEST_F(EntEditApp, AColourGivenToAGroupReachesItsMembersAndOneCtrlZTakesItBack) {
    LineClass* member = nullptr;
    GroupClass* group = nullptr;
    RGB8 was;
    Step([&] {
        member = Made(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
        was = member->m_flags.pen.GetRGB();
        kvoList members;
        members.Add(member, nullptr);
        group = GROUP_CreateFromList(&members);
        ASSERT_NE(group, nullptr);
        Made(group);
        gSelect->SelectOne(group, 0, 1, 1);
    });
    WindowItem18();
    Step([&] {
        auto* list = static_cast<kvoDropDownControl*>(Palette()->FindCtl(202));
        // Entry 2 of the colour table, unlike the member's own colour.
        unsigned pick = 0;
        // Takes the first of the entries 0 to 8 that differs from the member's colour in at least
        // one part. If the member already has the colour of entry 0, entry 1 is tried next.
        for (unsigned i = 0; i < 9; ++i) {
            short ok = 0;
            const RGB8 c = rgbTable->IndexToRGB(int32_t(i), &ok);
            if (c.red != was.red || c.green != was.green || c.blue != was.blue) {
                pick = i;
                break;
            }
        }
        list->SetCurItem(pick);
        // The page learns of the new colour through this event, as the item was set in code.
        kvoEventDropDown changed(0xE00, list);
        Palette()->DispatchEvent(202, changed);
        Click(kvoIdApply);
    });
    Step([&] {
        const RGB8 now = member->m_flags.pen.GetRGB();
        EXPECT_FALSE(now.red == was.red && now.green == was.green && now.blue == was.blue)
            << "the member took the group's colour";
        MoveLocal(300, 300);
        script.PostKeyDown('z', 0, kModCmd);
        script.PostKeyUp('z', 0, kModCmd);
    });
    Step([&] {
        const RGB8 now = member->m_flags.pen.GetRGB();
        EXPECT_TRUE(now.red == was.red && now.green == was.green && now.blue == was.blue);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

namespace {

// Chooses a colour the first line already has. Comparing it with the first line alone would find
// no change, so this shows that the other line is looked at too.
TEST_F(EntEditApp, TheFirstLinesColourChosenOverMixedColoursReachesEveryLine) {
    Drawn();
    RGB8 first;
    Step([&] {
        first = lines[0]->m_flags.pen.GetRGB();
        // Flipping single bits with an exclusive or gives a different colour whatever the first
        // one is: a red of 0 becomes 128, and a red of 255 becomes 127.
        pw_colorEntity(lines[1], RGB8(first.red ^ 0x80, first.green, first.blue ^ 0x40));
        gSelect->SelectOne(lines[0], 0, 1, 1);
        gSelect->SelectOne(lines[1], 0, 1, 1);
    });
    WindowItem18();
    Step([&] {
        ASSERT_NE(Palette(), nullptr);
        EXPECT_EQ(CurItem(202), 0xFFFFFFFFu) << "the colours differ";
        // The page is found by its type among all pages, since its colour list is needed to turn
        // the colour into an item number.
        kvoEntDataEditPage* page = nullptr;
        for (kvoEntEditCtlPage* p : Palette()->Pages())
            if (auto* d = dynamic_cast<kvoEntDataEditPage*>(p)) page = d;
        ASSERT_NE(page, nullptr);
        unsigned item = 0xFFFFFFFFu;
        // An entry's place in Colours() is used directly as the item number in the drop-down, so
        // both must keep the same order.
        for (unsigned i = 0; i < page->Colours().size(); ++i)
            if (page->Colours()[i].colour == first) item = i;
        ASSERT_NE(item, 0xFFFFFFFFu);
        auto* list = static_cast<kvoDropDownControl*>(Palette()->FindCtl(202));
        list->SetCurItem(item);
        kvoEventDropDown changed(0xE00, list);
        Palette()->DispatchEvent(202, changed);
        Click(kvoIdApply);
    });
    Step([&] {
        EXPECT_TRUE(lines[0]->m_flags.pen.GetRGB() == first);
        EXPECT_TRUE(lines[1]->m_flags.pen.GetRGB() == first) << "the second line took it too";
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Applies a layer that is switched off. The line vanishes from view, so it must leave the
// selection and the count line must follow.
TEST_F(EntEditApp, ALineMovedOntoAHiddenLayerIsDeselected) {
    Drawn();
    unsigned short hidden = LAYER_NONE;
    Step([&] {
        hidden = layerlist->AddLayerUser("Stored", 0, 1);
        ASSERT_NE(hidden, LAYER_NONE);
        // The layer is hidden before the palette opens, and it still has to be offered in the
        // list.
        layerlist->SetVisible(hidden, 0);
        gSelect->SelectOne(lines[0], 0, 1, 1);
    });
    WindowItem18();
    Step([&] {
        auto* list = static_cast<kvoDropDownControl*>(Palette()->FindCtl(204));
        unsigned at = 0;
        ASSERT_TRUE(list->GetItemByUserData(hidden, at, 0xFFFFFFFFu));
        list->SetCurItem(at);
        Click(kvoIdApply);
    });
    Step([&] {
        EXPECT_EQ(lines[0]->m_flags.layerId, hidden);
        EXPECT_EQ(lines[0]->m_flags.selected, 0) << "what cannot be seen is not selected";
        EXPECT_EQ(CountLine(), "0 selected");
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

// Renames a dimension that an equation variable refers to. The variable must receive the same name
// in the same Apply, or the equations would go on using the old one.
TEST_F(EntEditApp, ADrivingDimensionRenamedTakesItsVariableAlong) {
    DimenClass* dim = nullptr;
    VarEquation* variable = nullptr;
    Step([&] {
        dim = new DimenClass();
        dim->m_flags.SetSubType(kDimSubTextOnly);
        const Pt3D at(1, 1, 0);
        // AssignPts takes a pointer that is not const, hence the cast for the local constant.
        dim->AssignPts(const_cast<Pt3D*>(&at), 1);
        dim->SetTextStr(kDimTextValue, "2.5")->m_pts[0] = at;
        Made(dim);
        DCM_SetDimenName(dim);
        // The list of variables may not exist yet in a new drawing, so it is made when needed.
        if (!varList) varList = new kvoList();
        variable = new VarEquation(1);
        std::snprintf(variable->name, sizeof variable->name, "%s", "d1");
        varList->Add(variable);
        gSelect->SelectOne(dim, 0, 1, 1);
    });
    WindowItem18();
    Step([&] {
        // The name field is on the entity data page, which is brought to the front before typing.
        Palette()->getTabPageMgr()->SetCurTab(10u);
        Type(200, "Width");
    });
    Step([&] { Click(kvoIdApply); });
    Step([&] {
        char buf[64] = {};
        EXPECT_STREQ(dim->GetName(buf, sizeof buf), "Width");
        EXPECT_STREQ(variable->name, "Width") << "the equations still find the dimension";
        Quit();
    });
    ASSERT_EQ(Run(), 0);
}

} // namespace
