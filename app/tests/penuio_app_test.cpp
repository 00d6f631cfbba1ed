// The pen commands in the running application: defaults written to the preferences, the preset
// weights from the ini file, choices applied to the selection as one undo command, the Pen
// menu's check marks, user style deletion, the beeps of choices without meaning, and the colour
// and pattern palettes clicked through the event seam.
#include "app/tests/dialog_typing.h"
#include "app/tests/running_app.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/system/sys_beep.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/arrowsizedlg.h"
#include "interaction/dialogs/pendlgs.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/penuio.h"
#include "interaction/ui/popup.h"
#include "model/annotations/penstyles.h"
#include "model/annotations/poly.h"
#include "model/curves/line.h"
#include "model/filemgr/initable.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

#include <string>
#include <vector>

namespace {

// Issues pen commands by menu and item number through instream_options and reads the outcome from
// the entities, the defaults, the ini file and the menu's check marks. With something selected a
// choice goes to the selection; with nothing selected it becomes the saved default, so the tests
// set the selection before each command. Results are kept in locals while the application runs and
// compared after Run returns. The palette tests add queued steps, since a posted click has to be
// handled before its result can be read. Globals that are pointed at a test's own objects are put
// back before those objects go.
class Pens : public RunningApp {
protected:
    // A missing menu bar or item counts as not checked.
    static bool Checked(unsigned menu, unsigned item) {
        kvoMenuItem* it = menuBar ? menuBar->Menu()->FindItem(menu * 256 + item) : nullptr;
        return it && it->IsChecked();
    }
    // Items count from 1 up to and including last. Returning the whole list lets a test demand
    // exactly one mark, or none, instead of looking at a single item.
    static std::vector<int> CheckedItems(unsigned menu, int last) {
        std::vector<int> out;
        for (int i = 1; i <= last; ++i)
            if (Checked(menu, static_cast<unsigned>(i))) out.push_back(i);
        return out;
    }
    // Sets the selected flag directly and notifies nobody. A test that needs the Pen menu or a
    // palette to follow has to send the notice itself.
    static LineClass* AddLine(double x, RGB8 colour, bool selected) {
        auto* line = new LineClass(Pt3D(x, 0, 0), Pt3D(x, 10, 0));
        line->m_flags.pen.SetRGB(colour);
        line->m_flags.selected = selected ? 1 : 0;
        thelist->Insert(line);
        return line;
    }
    // Clears the flags only, again without a notice; the next choice then goes to the default.
    static void DeselectAll() {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            el->Data()->m_flags.selected = 0;
    }
};

TEST_F(Pens, AWeightWithNothingSelectedBecomesTheDefaultAndIsSaved) {
    float written = 0;
    std::vector<int> checks;
    onStarted = [&] {
        prefs->m_units->m_unitType = 4; // millimetres
        // Assigning the unit field is a plain store, so the preset weights have to be reloaded by
        // hand before an item is chosen.
        PEN_UnitsChange();
        instream_options(189, 3);
        // Opened only after the command, so that it reads what the command wrote.
        IniFile ini(FILE_BuildIniFile(2, 0), false);
        written = ini.GetSFLOAT("DefaultPen", "PenWeight", 0);
        checks = CheckedItems(189, 15);
    };
    ASSERT_EQ(Run(), 0);
    // Item 3 is the third metric preset, 0.35 mm. It is saved in inches and with a minus sign:
    // 0.35 / 25.4 = 0.01378, so the file holds about -0.01378.
    EXPECT_NEAR(written, -0.35 / 25.4, 1e-6);
    EXPECT_EQ(checks, std::vector<int>{3});
}

// Switching to millimetres gives the lines that follow a built-in style that style's metric
// weight, and lets go of the selection, which showed the old weights.
TEST_F(Pens, AUnitChangeReweighsTheBuiltInStylesAndClearsTheSelection) {
    float weight = 0;
    long selected = -1;
    onStarted = [&] {
        LineClass* line = AddLine(1, RGB8{}, false);
        line->m_flags.pen.SetPenStyle(line, 2);
        // Selects through gSelect, not by the flag, because the test is about gSelect's own count
        // dropping from 1 to 0.
        gSelect->SelectOne(line, 1, 1, 1);
        ASSERT_EQ(gSelect->Count(), 1);
        prefs->m_units->m_unitType = 4;
        // Sends the general units notice instead of calling PEN_UnitsChange, so the test also
        // covers the path from that notice to the styles and the selection.
        UNIT_NotifyUnits();
        weight = line->m_flags.pen.GetWidth();
        selected = gSelect->Count();
    };
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(weight, STYLE_BuiltInWeight(2, true));
    EXPECT_EQ(selected, 0);
}

// Loads the section twice: first with nine usable values, one more than the menu has room for,
// then with no usable value at all. PEN_UnitsChange is what reads the section again, so it follows
// each rewrite.
TEST_F(Pens, PresetWeightsComeFromTheUnitSystemsSection) {
    std::vector<std::string> labels;
    float first = 0, builtIn2 = 0;
    std::string cutLabel, builtInLabel;
    onStarted = [&] {
        prefs->m_units->m_unitType = 4;
        const std::string path = FILE_BuildIniFile(2, 0);
        const std::string longKey(80, 'k');
        {
            // The inner block ends this IniFile's life before PEN_UnitsChange reads the same file.
            IniFile ini(path, true);
            ini.PutDFLOAT("MetricPens", longKey.c_str(), 0.1);
            // The long key is value 1 and w2 to w9 are values 2 to 9. Position 8 therefore shows
            // "w8", and w9 finds no place.
            for (int i = 2; i <= 9; ++i)
                ini.PutDFLOAT("MetricPens", ("w" + std::to_string(i)).c_str(), i);
        }
        PEN_UnitsChange();
        for (short n = 1; n <= 8; ++n) {
            const char* t = PEN_PenMenuGetTxt(n, nullptr, 0);
            // The text may be null, and a std::string must not be built from a null pointer.
            labels.push_back(t ? t : "");
        }
        first = PEN_PenMenuGetWt(1);
        cutLabel = labels[0];
        {
            IniFile ini(path, true);
            // The old values have to go first, or they would still count as positive ones. The
            // zero and the negative value leave the section present but without a usable weight,
            // which is the case that falls back to the built-in set.
            ini.PurgeSection("MetricPens");
            ini.PutDFLOAT("MetricPens", "zero", 0);
            ini.PutDFLOAT("MetricPens", "negative", -1);
        }
        PEN_UnitsChange();
        builtIn2 = PEN_PenMenuGetWt(2);
        builtInLabel = PEN_PenMenuGetTxt(1, nullptr, 0);
    };
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(cutLabel.size(), 63u) << "a long key is cut to the label's size";
    EXPECT_EQ(labels[7], "w8") << "the ninth value is left out";
    // The ini value is in millimetres and the weight in inches: 0.1 / 25.4 = 0.003937.
    EXPECT_NEAR(first, 0.1 / 25.4, 1e-7);
    EXPECT_NEAR(builtIn2, 0.25 / 25.4, 1e-7) << "no positive value: the built-in set";
    EXPECT_EQ(builtInLabel, "0.18mm");
}

TEST_F(Pens, AColourAppliesToTheSelectionAsOneUndoCommand) {
    RGB8 a, b, afterUndo;
    RGB8 defaultBefore, defaultAfter;
    bool mixedShowsNoMark = false;
    RGB8 red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0);
    onStarted = [&] {
        // The two lines start in different colours, so the menu has no common colour to mark, and
        // neither is red, so the command has to change both.
        LineClass* l1 = AddLine(1, blue, true);
        LineClass* l2 = AddLine(2, green, true);
        // The selection changed: closing the bracket brings the Pen menu in step.
        ENTSEL_NotifySelect(1);
        ENTSEL_NotifySelect(2);
        mixedShowsNoMark = CheckedItems(188, 10).empty();
        // Read before the command, so the test can show that colouring a selection leaves the
        // default alone.
        defaultBefore = globals->LineColor();
        instream_options(188, 3);
        a = l1->m_flags.pen.GetRGB();
        b = l2->m_flags.pen.GetRGB();
        defaultAfter = globals->LineColor();
        // A single undo, after which the second line must be green again.
        UNDO_UndoCmd(0);
        afterUndo = l2->m_flags.pen.GetRGB();
    };
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(mixedShowsNoMark) << "two colours: no check mark";
    EXPECT_EQ(a, red);
    EXPECT_EQ(b, red);
    EXPECT_EQ(defaultAfter, defaultBefore) << "the default stays";
    EXPECT_EQ(afterUndo, green) << "one undo restores both";
}

TEST_F(Pens, TheStartArrowToggleTurnsAllOnWhenTheyDisagree) {
    std::vector<short> shown;
    long beeps = 0;
    onStarted = [&] {
        std::vector<LineClass*> lines;
        for (int i = 0; i < 3; ++i)
            lines.push_back(AddLine(i, RGB8{}, true));
        // Only the middle line has a start arrow, so the three disagree: 0, 1, 0. The first toggle
        // gives 1, 1, 1. Now they agree, and the second toggle turns all of them off: 0, 0, 0.
        lines[1]->m_flags.pen.ShowArrowStart(1);
        instream_options(134, 6);
        for (LineClass* l : lines)
            shown.push_back(l->m_flags.pen.QryShowArrowStart());
        instream_options(134, 6);
        for (LineClass* l : lines)
            shown.push_back(l->m_flags.pen.QryShowArrowStart());
        // The beep count runs on from earlier beeps, so only the difference counts: two choices at
        // four beeps each make 8.
        const long before = SYS_BeepCount();
        instream_options(190, 12);
        instream_options(191, 12);
        beeps = SYS_BeepCount() - before;
    };
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(shown, (std::vector<short>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(beeps, 8) << "four for each choice without meaning";
}

TEST_F(Pens, DeletingAUserStyleMovesTheLaterStylesDownWithTheTable) {
    std::vector<int> styles;
    long users = 0;
    onStarted = [&] {
        StyleMgr table;
        for (int i = 0; i < 5; ++i) {
            PenStyle s;
            std::snprintf(s.name, sizeof s.name, "style %d", i + 1);
            s.width = static_cast<float>(i + 1);
            table.Add(s);
        }
        // Marks the first two of the five styles as built-in, so styles 3, 4 and 5 are user styles
        // 1, 2 and 3.
        table.SetBuiltIn(2);
        // The shell's own table is kept aside, because the local one dies with this lambda and the
        // application goes on running after it.
        StyleMgr* const shellStyles = StyleManager;
        StyleManager = &table;
        std::vector<LineClass*> lines;
        // One line on the style before the deleted one, one on the deleted style, one on the style
        // after it and one on a built-in style. Deleting style 4 turns 3, 4, 5, 1 into 3, 0, 4, 1.
        for (unsigned char v : {3, 4, 5, 1}) {
            LineClass* l = AddLine(v, RGB8{}, false);
            l->m_flags.pen.SetPenStyle(l, v);
            lines.push_back(l);
        }
        instream_options(207, 2); // user style 2 is style 4
        for (LineClass* l : lines)
            styles.push_back(l->m_flags.pen.GetPenStyle());
        users = table.Qty_User();
        // Number 4 now holds the former style 5, known by its width of 5. The line renumbered from
        // 5 to 4 thus keeps the same style.
        const PenStyle* moved = table.GetStyle(4);
        EXPECT_TRUE(moved && moved->width == 5.0f);
        StyleManager = shellStyles;
        // Has to follow the restoring of StyleManager, so that the Pen menu is brought in step
        // with the shell's table and not with the local one.
        SyncPenMenu(nullptr, nullptr, nullptr, kPenPartAll, 0);
    };
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(users, 2);
    EXPECT_EQ(styles, (std::vector<int>{3, 0, 4, 1}))
        << "style 5 follows its style to number 4; style 4 is gone";
}

TEST_F(Pens, DialogChoicesApplyOnOkAndNothingOnCancel) {
    float cancelled = 0, chosen = 0, savedLength = 0;
    onStarted = [&] {
        LineClass* line = AddLine(1, RGB8{}, true);
        // A width the responder never gives, so an unchanged value can be told from an applied
        // one.
        line->m_flags.pen.SetWidth(2);
        short answer = 0;
        // Answers in place of the dialog. It captures answer by reference, so the same responder
        // cancels on the first call (0) and confirms on the second (1). It writes -0.02 both
        // times, which means the cancelled call has to throw away a value that was really offered.
        DLG_PenDialogResponders().fontSize = [&](float* v, const char*, const char*) {
            *v = -0.02f;
            return answer;
        };
        instream_options(189, 15);
        cancelled = line->m_flags.pen.GetWidth();
        answer = 1;
        instream_options(189, 15);
        chosen = line->m_flags.pen.GetWidth();
        // With the line deselected, the arrow size goes to the saved default.
        DeselectAll();
        DLG_ArrowSizeResponderSlot() = [](kvoArrowSizeDlgC& a) {
            TypeInto(a, kvoArrowSizeDlgC::kLength, "0.5");
            TypeInto(a, kvoArrowSizeDlgC::kHeight, "0.2");
            return short(1);
        };
        instream_options(134, 8);
        IniFile ini(FILE_BuildIniFile(2, 0), false);
        savedLength = ini.GetSFLOAT("DefaultPen", "PenArrowLength", 0);
        // The font size responder refers to the local answer, so it must be removed before this
        // lambda returns.
        DLG_PenDialogResponders() = PenDialogResponders();
        DLG_ArrowSizeResponderSlot() = nullptr;
    };
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(cancelled, 2) << "a cancelled dialog changes nothing";
    EXPECT_FLOAT_EQ(chosen, -0.02f);
    EXPECT_FLOAT_EQ(savedLength, 0.5f) << "with nothing selected the default is saved";
}

// Works the palettes by posting mouse events at points worked out from the window's current
// content rectangle. The helpers ClickIn and ClickItem only queue a step, so a test reads the
// effect in a step queued after them. Tests open the palette in onStarted or in an earlier step,
// because the window has to exist by the time a click step looks for it.
class PenPalettes : public Pens {
protected:
    static PopUpClass* Palette(short menuId) {
        PopUpClass* p = nullptr;
        POPUP_GetPopup(menuId, &p);
        return p;
    }
    // The rectangle's corner is added to palette-local points to get the posted ones. Without a
    // window the result is an empty rectangle.
    static Rect Content(short menuId) {
        WindowRef w = SYS_WindowOfId(Palette(menuId)->GetWindowID());
        return w ? w->content : Rect();
    }
    // A click at the palette-local point.
    void ClickIn(short menuId, short x, short y) {
        // The arguments are captured by value because the step runs long after ClickIn has
        // returned. The window is looked up inside the step, since it may not be open yet when the
        // click is queued.
        Step([this, menuId, x, y] {
            const Rect r = Content(menuId);
            script.PostMouseDown(static_cast<short>(r.left + x), static_cast<short>(r.top + y));
            script.PostMouseUp(static_cast<short>(r.left + x), static_cast<short>(r.top + y));
        });
    }
    // A click in the middle of an item's cell.
    void ClickItem(short menuId, short item) {
        Step([this, menuId, item] {
            PopUpClass* p = Palette(menuId);
            short x = 0, y = 0;
            // Gives the corner of the cell within the palette; half a button's width and height
            // lead from there to the middle.
            p->GetItemPos(item, &x, &y);
            const Rect r = Content(menuId);
            const short h = static_cast<short>(r.left + x + p->GetButtonWidth() / 2);
            const short v = static_cast<short>(r.top + y + p->GetButtonHeight() / 2);
            script.PostMouseDown(h, v);
            script.PostMouseUp(h, v);
        });
    }
    // Shared by the class because the responders are plain functions and cannot capture a test's
    // locals. A test that counts picks resets it first.
    static inline int picks = 0;
    // Components are 16 bits wide and the table keeps the high byte: 0x1234, 0x5678, 0x9ABC become
    // 0x12, 0x56, 0x9A. Returning true means a colour was picked.
    static bool PickMagenta(const char*, const unsigned short*, unsigned short* picked) {
        ++picks;
        picked[0] = 0x1234;
        picked[1] = 0x5678;
        picked[2] = 0x9ABC;
        return true;
    }
    // Gives pure red, which comes out as (255,0,0). It leaves picks alone, so the counter still
    // tells how often the other responder ran.
    static bool PickRed(const char*, const unsigned short*, unsigned short* picked) {
        picked[0] = 65535;
        picked[1] = picked[2] = 0;
        return true;
    }
};

TEST_F(PenPalettes, TheSizeBoxStepsTheColourGridThroughItsSizes) {
    struct Size {
        int w, h, items;
    };
    std::vector<Size> sizes;
    short entry20Item = 0;
    // The palette opens at its largest size, 256 items. Four clicks on the size box therefore pass
    // through 16, 64 and 144 items and come back to 256.
    Step([] {
        instream_options(188, 10);
        EXPECT_TRUE(Palette(kPenColorPalette)->IsShown());
        EXPECT_EQ(Palette(kPenColorPalette)->GetNumItems(), 256);
        EXPECT_EQ(Palette(kPenColorPalette)->GetWidth(), 145);
    });
    for (int i = 0; i < 4; ++i) {
        Step([this] {
            // Looked up again for each click, because the box moves when the window changes size.
            const Rect box =
                WM_ZoomBoxRect(SYS_WindowOfId(Palette(kPenColorPalette)->GetWindowID()));
            const short h = static_cast<short>((box.left + box.right) / 2);
            const short v = static_cast<short>((box.top + box.bottom) / 2);
            script.PostMouseDown(h, v);
            script.PostMouseUp(h, v);
        });
        // A step of its own, so the click has been handled before the size is read. The loop
        // counter is captured by value, because the loop is over before any step runs.
        Step([&sizes, &entry20Item, i] {
            const Rect r = Content(kPenColorPalette);
            sizes.push_back(
                {r.right - r.left, r.bottom - r.top, Palette(kPenColorPalette)->GetNumItems()});
            if (i == 0) {
                // Entry 20 lies past the 4 x 4 grid: no current item.
                auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
                line->m_flags.pen.SetRGB(rgbTable->entries[20].color);
                line->m_flags.selected = 1;
                thelist->Insert(line);
                // The line's flag was set by hand, so the palette has to be told to look for the
                // selection's colour.
                PEN_SelectionChange(1);
                // The small grid holds items 0 to 15, so entry 20 has no cell and the current item
                // is -1.
                entry20Item = Palette(kPenColorPalette)->GetCurSel();
                line->m_flags.selected = 0;
            }
        });
    }
    ASSERT_EQ(Run(), 0);
    // Stops here if a step did not run, since the loop below indexes all four sizes.
    ASSERT_EQ(sizes.size(), 4u);
    const Size expected[4] = {{77, 101, 16}, {113, 137, 64}, {145, 169, 144}, {145, 169, 256}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sizes[i].w, expected[i].w);
        EXPECT_EQ(sizes[i].h, expected[i].h);
        EXPECT_EQ(sizes[i].items, expected[i].items);
    }
    EXPECT_EQ(entry20Item, -1);
}

TEST_F(PenPalettes, AColourCellColoursTheSelectionOrBecomesTheDefault) {
    RGB8 entry20, entry21, a, b, afterUndo, defaultBefore, defaultAfter, written;
    LineClass *l1 = nullptr, *l2 = nullptr;
    onStarted = [&] {
        // The colours are read from the table at run time, so the test does not depend on what the
        // entries hold.
        entry20 = rgbTable->entries[20].color;
        entry21 = rgbTable->entries[21].color;
        l1 = AddLine(1, RGB8(1, 2, 3), true);
        l2 = AddLine(2, RGB8(4, 5, 6), true);
        defaultBefore = globals->LineColor();
        instream_options(188, 10);
    };
    // Queued now, but it runs after onStarted has opened the palette.
    ClickItem(kPenColorPalette, 20);
    Step([&] {
        a = l1->m_flags.pen.GetRGB();
        b = l2->m_flags.pen.GetRGB();
        defaultAfter = globals->LineColor();
        UNDO_UndoCmd(0);
        afterUndo = l2->m_flags.pen.GetRGB();
        // Comes after the undo and before the second click, so that click finds nothing selected
        // and sets the default.
        DeselectAll();
    });
    // A different cell from the first click, so the saved colour cannot be a leftover of entry 20.
    ClickItem(kPenColorPalette, 21);
    Step([&] {
        IniFile ini(FILE_BuildIniFile(2, 0), false);
        ini.GetRGB("DefaultPen", "PenColor", &written.red, &written.green, &written.blue);
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(a, entry20);
    EXPECT_EQ(b, entry20);
    EXPECT_EQ(defaultAfter, defaultBefore) << "the default stays";
    EXPECT_EQ(afterUndo, RGB8(4, 5, 6)) << "one undo restores both lines";
    EXPECT_EQ(written, entry21) << "nothing selected: the default is saved";
}

TEST_F(PenPalettes, TheFixedColoursRefuseRedefiningAndRenaming) {
    RGB8 fixedBefore, fixedAfter, userAfter, picked, entry18Before, entry18After;
    std::string nameBefore, nameAfter, redName;
    std::vector<std::string> texts;
    int picksOnFixed = -1;
    onStarted = [&] {
        SYS_SetColorPickerResponder(&PickMagenta);
        picks = 0;
        for (unsigned id : {943, 944, 945, 946, 4998})
            texts.push_back(SS_Text(id));
        instream_options(192, 10);
    };
    Step([&] {
        // The default fill is entry 5, so a repaint keeps it current.
        globals->FillColor(rgbTable->entries[5].color);
        PopUpClass* p = Palette(kFillColorPalette);
        // The double click is passed only the palette, so the current item decides which entry it
        // acts on. The item is set again below, before the click on the name box.
        p->SetCurSel(5);
        fixedBefore = rgbTable->entries[5].color;
        nameBefore = rgbTable->entries[5].name;
        POPUP_ExecuteDblClick(reinterpret_cast<long*>(p));
        // Copied at once, because the user colour further down raises the same counter.
        picksOnFixed = picks;
        fixedAfter = rgbTable->entries[5].color;
        p->SetCurSel(5);
    });
    // The name box of the strip below the grid.
    ClickIn(kFillColorPalette, 60, 169 - 10);
    Step([&] {
        nameAfter = rgbTable->entries[5].name;
        PopUpClass* p = Palette(kFillColorPalette);
        p->SetCurSel(17);
        POPUP_ExecuteDblClick(reinterpret_cast<long*>(p));
        userAfter = rgbTable->entries[17].color;
        picked = RGB8(0x12, 0x56, 0x9A);
        // A colour another entry has is refused with its name.
        entry18Before = rgbTable->entries[18].color;
        // Entry 2 already is pure red. Picking red for entry 18 must fail, and the message has to
        // name entry 2.
        redName = rgbTable->entries[2].name;
        SYS_SetColorPickerResponder(&PickRed);
        p->SetCurSel(18);
        POPUP_ExecuteDblClick(reinterpret_cast<long*>(p));
        entry18After = rgbTable->entries[18].color;
        // Takes the scripted picker out again once the last pick is done.
        SYS_SetColorPickerResponder(nullptr);
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(picksOnFixed, 0) << "no picker for a fixed colour";
    EXPECT_EQ(fixedAfter, fixedBefore);
    EXPECT_EQ(nameAfter, nameBefore);
    // Guards the indexing of the first two boxes. The exact count of three is checked later,
    // before the third is read.
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, texts[0]);
    EXPECT_EQ(boxes[0].title, texts[1]);
    EXPECT_EQ(boxes[1].text, texts[2]);
    EXPECT_EQ(boxes[1].title, texts[3]);
    EXPECT_EQ(picks, 1) << "a user colour opens the picker";
    EXPECT_EQ(userAfter, picked) << "and takes the colour picked";
    ASSERT_EQ(boxes.size(), 3u);
    // The expected text is the message, a colon, the name of the entry that has the colour and its
    // components, with no space before the bracket.
    EXPECT_EQ(boxes[2].text, texts[4] + ": " + redName + "(255,0,0)");
    EXPECT_EQ(entry18After, entry18Before);
}

TEST_F(PenPalettes, PatternItemNineAppliesFillPatternNine) {
    short written = -1;
    unsigned char onPolygon = 0, defaultWithPolygon = 0, defaultAlone = 0;
    PolyClass* polygon = nullptr;
    onStarted = [&] {
        polygon = new PolyClass();
        // Three different patterns keep the outcomes apart: 3 is the polygon's old one, 1 the
        // default and 9 the one clicked.
        polygon->m_fillPattern = 3;
        polygon->m_flags.selected = 1;
        thelist->Insert(polygon);
        POLY_SetFillPattern(1);
        instream_options(147, 11);
    };
    // Item 9 stands in the second row of the second column.
    ClickIn(kPatternPalette, 20 + 10, 17 + 8);
    Step([&] {
        onPolygon = polygon->m_fillPattern;
        defaultWithPolygon = POLY_curFillPattern;
        DeselectAll();
    });
    ClickItem(kPatternPalette, 9);
    Step([&] {
        defaultAlone = POLY_curFillPattern;
        IniFile ini(FILE_BuildIniFile(2, 0), false);
        // The fallback of -1 tells a key that was never written from a saved pattern.
        written = ini.GetINT16("DefaultFill", "FillPattern", -1);
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(onPolygon, 9);
    EXPECT_EQ(defaultWithPolygon, 1) << "the default stays while a polygon takes the pattern";
    EXPECT_EQ(defaultAlone, 9);
    EXPECT_EQ(written, 9);
}

} // namespace
