// Window > Equations in the running application: user variables made in the empty row, their
// expressions naming one another, values that follow a change, loops reported once, names that
// would make two rows refused, the highlighted row removed, and each drawing's own variables and
// relations, also through save and reopen.
#include "app/tests/running_app.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/equationsdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/windows/winmenu.h"
#include "model/annotations/text.h"
#include "model/annotations/varequation.h"
#include "model/annotations/varrelations.h"
#include "model/dialogs/modeless.h"
#include "model/dimensions/ndim.h"
#include "model/entities/linkmgr.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "platform/system/sys_clock.h"
#include "platform/ui/menubar.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr short kEquationsItem = 21;

// The Window menu's row of an item as the screen shows it, and its position (separators
// counted); null when the menu has no such item.
const SysMenuItem* WindowRow(short item, short* position) {
    kvoMenu* menu = menuBar->Menu()->FindMenu(kWindowMenu);
    kvoMenuItem* it = menuBar->Menu()->FindItem(kWindowMenu * 256 + static_cast<unsigned>(item));
    const SysMenu* record = menu ? SYS_MenuRecord(menu->Handle()) : nullptr;
    const int at = menu && it ? menu->IndexOf(it) : -1;
    *position = static_cast<short>(at);
    if (!record || at < 1 || at > static_cast<int>(record->items.size())) return nullptr;
    return &record->items[static_cast<std::size_t>(at - 1)];
}

class EquationsApp : public RunningApp {
protected:
    long beeps = 0;
    static kvoGridControl* Grid() {
        return DLG_EquationPalette() ? DLG_EquationPalette()->Grid() : nullptr;
    }
    // A click in a cell of the grid (column 0 name, 1 value, 2 expression).
    void ClickCell(short row, short column) {
        kvoGridControl* g = Grid();
        ASSERT_NE(g, nullptr);
        kvoRect r;
        ASSERT_TRUE(g->GetBounds(r, 0));
        const short xs[3] = {30, 90, 150};
        const short x = short(r.left + xs[column]);
        const short y = short(r.top + kvoGridControl::kRowHeight * row + 10);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // Types over the edit's selected text; an empty text deletes it.
    void Type(const std::string& text) {
        if (text.empty()) {
            script.PostKeyDown(8, 51);
            script.PostKeyUp(8, 51);
        }
        for (unsigned char c : text + "\r") {
            script.PostKeyDown(c, c == '\r' ? 36 : 0);
            script.PostKeyUp(c, c == '\r' ? 36 : 0);
        }
    }
    // Types into a cell: a click, and the text once the edit field is up.
    void Edit(short row, short column, const std::string& text) {
        Step([this, row, column] { ClickCell(row, column); });
        // The edit opens a tenth of a second after the click, as a person waits for it.
        Step([] { SYS_Delay(8); });
        Step([this, text] {
            ASSERT_TRUE(Grid()->InPlaceEditIsActive()) << "the cell is being edited";
            Type(text);
        });
    }
    static VarEquation* Var(const char* name) {
        for (long i = 0; varList && i < varList->Qty(); ++i)
            if (auto* v = static_cast<VarEquation*>(varList->Data(i)); std::string(v->name) == name)
                return v;
        return nullptr;
    }
    // The value column's text of a variable.
    static std::string Shown(const char* name) {
        VarEquation* v = Var(name);
        if (!v) return "<none>";
        char text[32];
        std::snprintf(text, sizeof text, "%7.2f", VAR_ShownValue(v));
        return text;
    }
    // Window > Equations over a drawing that has variables already.
    void OpenPalette2() {
        Step([this] {
            short position = -1;
            ASSERT_NE(WindowRow(kEquationsItem, &position), nullptr);
            PickFromMenu(script, kWindowMenu, position);
        });
        Step([] { ASSERT_NE(Grid(), nullptr); });
    }
    void OpenPalette() {
        // Picked from the Window menu as the screen shows it.
        Step([this] {
            EXPECT_TRUE(WINDOW_MenuRowBuilt(kEquationsItem)) << "the Window row is offered";
            short position = -1;
            const SysMenuItem* row = WindowRow(kEquationsItem, &position);
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(row->enabled);
            PickFromMenu(script, kWindowMenu, position);
        });
        Step([] {
            ASSERT_NE(DLG_EquationPalette(), nullptr);
            EXPECT_TRUE(DLG_EquationPalette()->IsManaged());
            EXPECT_NE(globals->m_inputWinShown[kEquationsItem - 1], 0) << "the row is checked";
            EXPECT_EQ(Grid()->RowCount(), 0) << "an empty drawing has no variables";
        });
    }
};

TEST_F(EquationsApp, TypedVariablesFollowEachOtherAndLoopsAreReportedOnce) {
    OpenPalette();
    Edit(0, 0, "w");
    Step([] {
        ASSERT_NE(Var("w"), nullptr);
        EXPECT_STREQ(Var("w")->expression, "0");
        EXPECT_EQ(Var("w")->type, 5);
        EXPECT_EQ(Var("w")->state, 2);
        EXPECT_EQ(Grid()->RowCount(), 1);
    });
    Edit(0, 2, "2*3");
    Step([] { EXPECT_EQ(Shown("w"), "   6.00"); });
    Edit(1, 0, "h");
    Edit(1, 2, "w+1");
    Step([] {
        EXPECT_EQ(Shown("h"), "   7.00");
        EXPECT_TRUE(VAR_Relations().Holds("h", "w"));
    });
    Edit(0, 2, "10");
    Step([] { EXPECT_EQ(Shown("h"), "  11.00") << "h follows w"; });
    // A name that is taken, or none, is refused with a beep; a rename renames the pairs.
    Step([this] { beeps = SYS_BeepCount(); });
    Edit(2, 0, "W");
    Edit(1, 0, "");
    Step([this] {
        EXPECT_EQ(SYS_BeepCount(), beeps + 2);
        EXPECT_EQ(Grid()->RowCount(), 2);
        EXPECT_NE(Var("h"), nullptr);
    });
    Edit(0, 0, "width");
    Step([] {
        EXPECT_TRUE(VAR_Relations().Holds("h", "width"));
        EXPECT_FALSE(VAR_Relations().Holds("h", "w"));
    });
    // a = b + 1 and b = a * 2: one report names both loops; the values stay.
    Edit(2, 0, "a");
    Edit(3, 0, "b");
    Edit(2, 2, "b+1");
    Step([this] { boxes.clear(); });
    Edit(3, 2, "a*2");
    Step([this] {
        ASSERT_EQ(boxes.size(), 1u) << "one report";
        const std::string& text = boxes[0].text;
        EXPECT_NE(text.find("a = b+1\r"), std::string::npos) << text;
        EXPECT_NE(text.find("b = a*2\r"), std::string::npos) << text;
        EXPECT_NE(text.find("( b , a )"), std::string::npos) << text;
        EXPECT_NE(text.find("( a , b )"), std::string::npos) << text;
        // The value column selects nothing here but highlights the row; Backspace removes it.
        ClickCell(1, 1);
    });
    Step([this] {
        EXPECT_EQ(Grid()->Hilite(), 1);
        script.PostKeyDown(8, 51);
        script.PostKeyUp(8, 51);
    });
    Step([] {
        EXPECT_EQ(Var("h"), nullptr);
        EXPECT_EQ(Grid()->RowCount(), 3);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(EquationsApp, TheValueColumnSelectsTheSameNamedDimensionAndLockedRowsAreNotEdited) {
    DimenClass* dim = nullptr;
    Step([&] {
        dim = new DimenClass();
        dim->m_flags.SetSubType(kDimSubTextOnly);
        const Pt3D at(1, 1, 0);
        dim->AssignPts(const_cast<Pt3D*>(&at), 1);
        dim->SetTextStr(kDimTextValue, "2.5")->m_pts[0] = at;
        dim->SetName("Gap");
        thelist->Insert(dim);
        varList = varList ? varList : new kvoList();
        auto* v = new VarEquation(1);
        std::snprintf(v->name, sizeof v->name, "%s", "gap");
        std::snprintf(v->expression, sizeof v->expression, "%s", "2.5");
        v->value = 2.5;
        v->locked = 1;
        varList->Add(v);
    });
    OpenPalette2();
    Step([this] { ClickCell(0, 1); });
    Step([&] {
        EXPECT_EQ(dim->m_flags.selected, 1) << "the dimension named like the row is selected";
        EXPECT_EQ(Grid()->Hilite(), 0);
        EXPECT_EQ(Shown("gap"), "   2.50");
        ClickCell(0, 0);
    });
    Step([] { SYS_Delay(8); });
    Step([&] {
        EXPECT_FALSE(Grid()->InPlaceEditIsActive()) << "a locked variable is not edited";
        EXPECT_EQ(Grid()->Hilite(), -1) << "the name column clears the highlight";
        ClickCell(0, 2);
    });
    Step([] { SYS_Delay(8); });
    Step([&] {
        EXPECT_FALSE(Grid()->InPlaceEditIsActive());
        gSelect->DeSelect(1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Two sketches with variables of their own: choosing a sketch in the palette's list makes it the
// chosen sketch and narrows the grid to its variables; the first entry shows them all again.
TEST_F(EquationsApp, ChoosingASketchNarrowsTheGridToItsVariables) {
    SolidClass* sketches[2] = {};
    Step([&] {
        for (int k = 0; k < 2; ++k) {
            auto* s = new SolidClass();
            s->m_flags.SetSubType(kSolidSketch);
            const Pt3D origin(10.0 * k, 0, 0);
            s->AssignPts(const_cast<Pt3D*>(&origin), 1);
            s->SetName(k ? "Second" : "First");
            thelist->Insert(s);
            sketches[k] = s;
        }
        ASSERT_NE(sketches[0]->m_flags.entityId, sketches[1]->m_flags.entityId);
        varList = varList ? varList : new kvoList();
        for (auto [name, owner] : {std::pair<const char*, int>{"a", 0}, {"b", 0}, {"c", 1}}) {
            auto* v = new VarEquation(1);
            std::snprintf(v->name, sizeof v->name, "%s", name);
            std::snprintf(v->expression, sizeof v->expression, "%s", "1");
            v->value = 1;
            v->dimensionId = sketches[owner]->m_flags.entityId;
            varList->Add(v);
        }
    });
    OpenPalette2();
    struct Case {
        unsigned entry; // 0: every sketch
        int sketch;     // -1: none chosen
        short rows;
    };
    for (const Case c : {Case{1, 0, 2}, Case{2, 1, 1}, Case{0, -1, 3}})
        Step([&, c] {
            SCOPED_TRACE(c.entry);
            auto* list = dynamic_cast<kvoBaseListControl*>(
                DLG_EquationPalette()->FindCtl(kvoEquationDlgC::kSketches));
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(list->SetCurItem(c.entry));
            kvoEventDropDown chosen(0xE00, list);
            kvoDialog::SysDispatchEvent(DLG_EquationPalette(), kvoEquationDlgC::kSketches, chosen);
            EXPECT_EQ(DLG_EquationPalette()->ChosenSketch(),
                      c.sketch < 0 ? nullptr : sketches[c.sketch]);
            EXPECT_EQ(Grid()->RowCount(), c.rows);
        });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// Apply hands the variables to the sketches, which then are due to regenerate: with "AutoRegen"
// they regenerate at once, without it they wait for the user's regenerate.
TEST_F(EquationsApp, ApplyRegeneratesTheSketchesOnlyWithAutoRegen) {
    Step([&] {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(kSolidSketch);
        const Pt3D origin(0, 0, 0);
        s->AssignPts(const_cast<Pt3D*>(&origin), 1);
        s->SetName("Sketch");
        thelist->Insert(s);
    });
    OpenPalette2();
    for (const short autoRegen : {short(0), short(1)})
        Step([autoRegen] {
            SCOPED_TRACE(autoRegen);
            prefs->m_general->m_autoRegen = autoRegen;
            kvoEventPushBtn apply(0x500, DLG_EquationPalette()->FindCtl(kvoEquationDlgC::kApply));
            kvoDialog::SysDispatchEvent(DLG_EquationPalette(), kvoEquationDlgC::kApply, apply);
            long due = 0;
            LINK_UpdateNeeded(&due);
            if (autoRegen)
                EXPECT_EQ(due, 0) << "regenerated at once";
            else
                EXPECT_GT(due, 0) << "left due";
        });
    Step([] {
        prefs->m_general->m_autoRegen = 1;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(EquationsApp, EachDrawingShowsItsOwnVariablesAndKeepsThemThroughSaveAndReopen) {
    OpenPalette();
    Edit(0, 0, "w");
    Edit(0, 2, "2*3");
    Edit(1, 0, "h");
    Edit(1, 2, "w+1");
    std::vector<VarRelationStore::Pair> pairs;
    for (auto [name, mode] : {std::pair<const char*, char>{"eq.qmb", 2}, {"eq.qma", 1}})
        Step([&, name, mode] {
            SCOPED_TRACE(name);
            pairs = VAR_Relations().Pairs();
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(root + "docs/" + name, mode));
            // As the open command does after a read: the new window showed its empty drawing.
            DLG_EquationUpdate(1);
            ASSERT_NE(varRelations, nullptr);
            EXPECT_EQ(varRelations->Pairs(), pairs);
            EXPECT_EQ(Shown("h"), "   7.00");
            ASSERT_NE(Var("h"), nullptr);
            EXPECT_STREQ(Var("h")->expression, "w+1");
            EXPECT_EQ(Grid()->RowCount(), 2) << "the palette shows the drawing read";
            WINDOW_SetFileChanged(0);
        });
    Step([] {
        ASSERT_EQ(WINDOW_AddDrawing(0), 1);
        DLG_EquationUpdate(1);
        EXPECT_EQ(Grid()->RowCount(), 0) << "a second drawing window shows an empty grid";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
