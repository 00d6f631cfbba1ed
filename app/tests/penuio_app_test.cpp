// The pen commands in the running application: defaults written to the preferences, the preset
// weights from the ini file, choices applied to the selection as one undo command, the Pen
// menu's check marks, user style deletion and the beeps of choices without meaning.
#include "app/tests/running_app.h"

#include "modeling/base/filemgr/initable.h"
#include "modeling/base/iniutils/iniutils.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/misc/penstyles.h"
#include "modeling/dialogs/pendlgs.h"
#include "modeling/macfiles/sys_beep.h"
#include "modeling/misc/entsel.h"
#include "modeling/preferences/prefs.h"
#include "modeling/ui/instream.h"
#include "modeling/ui/menubar.h"
#include "modeling/ui/penuio.h"
#include "modeling/undo/undo.h"

#include <string>
#include <vector>

namespace {

class Pens : public RunningApp {
protected:
    static bool Checked(unsigned menu, unsigned item) {
        kvoMenuItem* it = menuBar ? menuBar->Menu()->FindItem(menu * 256 + item) : nullptr;
        return it && it->IsChecked();
    }
    static std::vector<int> CheckedItems(unsigned menu, int last) {
        std::vector<int> out;
        for (int i = 1; i <= last; ++i)
            if (Checked(menu, static_cast<unsigned>(i))) out.push_back(i);
        return out;
    }
    static LineClass* AddLine(double x, RGB8 colour, bool selected) {
        auto* line = new LineClass(Pt3D(x, 0, 0), Pt3D(x, 10, 0));
        line->m_flags.pen.SetRGB(colour);
        line->m_flags.selected = selected ? 1 : 0;
        thelist->Insert(line);
        return line;
    }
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
        PEN_UnitsChange();
        instream_options(189, 3);
        IniFile ini(FILE_BuildIniFile(2, 0), false);
        written = ini.GetSFLOAT("DefaultPen", "PenWeight", 0);
        checks = CheckedItems(189, 15);
    };
    ASSERT_EQ(Run(), 0);
    EXPECT_NEAR(written, -0.35 / 25.4, 1e-6);
    EXPECT_EQ(checks, std::vector<int>{3});
}

TEST_F(Pens, PresetWeightsComeFromTheUnitSystemsSection) {
    std::vector<std::string> labels;
    float first = 0, builtIn2 = 0;
    std::string cutLabel, builtInLabel;
    onStarted = [&] {
        prefs->m_units->m_unitType = 4;
        const std::string path = FILE_BuildIniFile(2, 0);
        const std::string longKey(80, 'k');
        {
            IniFile ini(path, true);
            ini.PutDFLOAT("MetricPens", longKey.c_str(), 0.1);
            for (int i = 2; i <= 9; ++i)
                ini.PutDFLOAT("MetricPens", ("w" + std::to_string(i)).c_str(), i);
        }
        PEN_UnitsChange();
        for (short n = 1; n <= 8; ++n) {
            const char* t = PEN_PenMenuGetTxt(n, nullptr, 0);
            labels.push_back(t ? t : "");
        }
        first = PEN_PenMenuGetWt(1);
        cutLabel = labels[0];
        {
            IniFile ini(path, true);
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
        LineClass* l1 = AddLine(1, blue, true);
        LineClass* l2 = AddLine(2, green, true);
        // The selection changed: closing the bracket brings the Pen menu in step.
        ENTSEL_NotifySelect(1);
        ENTSEL_NotifySelect(2);
        mixedShowsNoMark = CheckedItems(188, 10).empty();
        defaultBefore = globals->LineColor();
        instream_options(188, 3);
        a = l1->m_flags.pen.GetRGB();
        b = l2->m_flags.pen.GetRGB();
        defaultAfter = globals->LineColor();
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
        lines[1]->m_flags.pen.ShowArrowStart(1);
        instream_options(134, 6);
        for (LineClass* l : lines)
            shown.push_back(l->m_flags.pen.QryShowArrowStart());
        instream_options(134, 6);
        for (LineClass* l : lines)
            shown.push_back(l->m_flags.pen.QryShowArrowStart());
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
        table.SetBuiltIn(2);
        StyleManager = &table;
        std::vector<LineClass*> lines;
        for (unsigned char v : {3, 4, 5, 1}) {
            LineClass* l = AddLine(v, RGB8{}, false);
            l->m_flags.pen.SetPenStyle(l, v);
            lines.push_back(l);
        }
        instream_options(207, 2); // user style 2 is style 4
        for (LineClass* l : lines)
            styles.push_back(l->m_flags.pen.GetPenStyle());
        users = table.Qty_User();
        const PenStyle* moved = table.GetStyle(4);
        EXPECT_TRUE(moved && moved->width == 5.0f);
        StyleManager = nullptr;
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
        line->m_flags.pen.SetWidth(2);
        short answer = 0;
        DLG_PenDialogResponders().fontSize = [&](float* v, const char*, const char*) {
            *v = -0.02f;
            return answer;
        };
        instream_options(189, 15);
        cancelled = line->m_flags.pen.GetWidth();
        answer = 1;
        instream_options(189, 15);
        chosen = line->m_flags.pen.GetWidth();
        DeselectAll();
        DLG_PenDialogResponders().arrowSize = [](float* length, float* width, const char*) {
            *length = 0.5f;
            *width = 0.2f;
            return short(1);
        };
        instream_options(134, 8);
        IniFile ini(FILE_BuildIniFile(2, 0), false);
        savedLength = ini.GetSFLOAT("DefaultPen", "PenArrowLength", 0);
        DLG_PenDialogResponders() = PenDialogResponders();
    };
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(cancelled, 2) << "a cancelled dialog changes nothing";
    EXPECT_FLOAT_EQ(chosen, -0.02f);
    EXPECT_FLOAT_EQ(savedLength, 0.5f) << "with nothing selected the default is saved";
}

} // namespace
