// The hatch pattern file, hatching the selection and the Cross Hatch palette in the running
// application: pattern parsing, the tree's levels, a damaged file, the failures of Hatch
// Selection with their messages, the palette's modes, fields and preview.
#include "app/tests/running_app.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/itemlist.h"
#include "interaction/dialogs/xhatchdlg.h"
#include "interaction/dialogs/xhatchpalette.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrllist.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/text.h"
#include "model/annotations/xhatchhooks.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/entselect.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "platform/ui/menubar.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives the hatch loader, the Hatch Selection command and the Cross Hatch palette inside the
// running application. Each test queues one lambda with Step and lets Run carry it out, expecting
// 0 back. The fixture's helpers write pattern files under root, collect the undeleted entities of
// a type from thelist, replace the selection, and send the palette the events a user would cause.
// The tests act on shared globals such as gSelect, menuBar, boxes and xhd_DefHatch, so the order
// within a step matters: boxes is cleared before an action whose messages are counted, and
// WINDOW_SetFileChanged(0) comes last.
class XHatchApp : public RunningApp {
protected:
    std::string WriteIni(std::string const& name, std::string const& text) {
        const std::string path = root + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // file is therefore complete before a loader gets its path.
        std::ofstream(path) << text;
        return path;
    }
    // Results keep the order of thelist, and callers rely on it: the palette test takes index 0 as
    // its first hatch and index 1 as the one made later. Deleted entities can still be in the
    // list, hence the test of the flag.
    static std::vector<EntData*> Live(int type) {
        std::vector<EntData*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type == type)
                out.push_back(d);
        return out;
    }
    // Clears the old selection first, so that what a test selected earlier cannot take part in the
    // next command.
    static void SelectOnly(std::vector<EntData*> const& ents) {
        gSelect->DeSelect(1);
        for (EntData* e : ents)
            gSelect->SelectOne(e, 0, 1, 1);
    }
    // x0 serves as both the x and the y of the first corner. Square(100, 80) has corners
    // (100,100), (180,100), (180,180) and (100,180) before Model converts them. The sides are four
    // separate lines, and the modulo joins the last corner back to the first, which closes the
    // boundary.
    static std::vector<EntData*> Square(short x0, short size) {
        const Pt3D c[4] = {Model(x0, x0), Model(short(x0 + size), x0),
                           Model(short(x0 + size), short(x0 + size)), Model(x0, short(x0 + size))};
        std::vector<EntData*> sides;
        for (int i = 0; i < 4; ++i)
            sides.push_back(Line(c[i], c[(i + 1) % 4]));
        return sides;
    }
    // Hands the button event straight to the dialog's dispatcher, so the Apply handler runs
    // without mouse input and has finished when this returns.
    static void Apply(kvoCrossHatchDlgC* p) {
        kvoEventPushBtn apply(0x500);
        kvoDialog::SysDispatchEvent(p, kvoIdApply, apply);
    }
    // Sets the whole text at once and then sends a single change event. The tests that must not
    // trigger the change handler call SetControlText alone instead.
    static void Type(kvoCrossHatchDlgC* p, unsigned id, const char* text) {
        p->SetControlText(id, text);
        kvoEventEdit changed(0x800, p->FindCtl(id));
        kvoDialog::SysDispatchEvent(p, id, changed);
    }
    // The current item is set before the event goes out, so that a handler reading the list finds
    // the new choice. The cast is unchecked: id must belong to a list control.
    static void Choose(kvoCrossHatchDlgC* p, unsigned id, unsigned index) {
        auto* list = static_cast<kvoBaseListControl*>(p->FindCtl(id));
        list->SetCurItem(index);
        kvoEventList change(0xE00, list);
        kvoDialog::SysDispatchEvent(p, id, change);
    }
};

// Layer sections shared by the pattern files below. The text begins and ends with a line break, so
// further sections can be appended directly. It mixes usable layers with ones the loader drops:
// Flat has no height, Three has three lines but no LineSpacing, and Misspelt has an unknown
// pattern word.
constexpr const char* kLayers = R"(
[Good]
LayerHeight=0.1
LayerRotation=30
[Flat]
LayerHeight=0
[Tiny]
LayerHeight=1e-12
[Three]
LayerHeight=0.3
LineCnt=3
[ThreeSpaced]
LayerHeight=0.3
LineCnt=3
LineSpacing=0.05
[One]
LayerHeight=0.3
LineCnt=1
[Pair]
LayerHeight=0.2
PatternSpec=0.5, 0.25
[Dashed]
LayerHeight=0.2
PatternSpec=dashed
[Misspelt]
LayerHeight=0.2
PatternSpec=SOLIDX
)";

TEST_F(XHatchApp, PatternsReadTheirLayersWithTheirLimitsAndDefaults) {
    Step([&] {
        const std::string path = WriteIni("patterns.ini", std::string(kLayers) + R"(
[P3]
HatchLayers=Good, Flat, Pair
DefHatchScale=2
DefHatchRotation=15
[Spaced]
HatchLayers=Three
[Spaced2]
HatchLayers=One ,  ThreeSpaced
[Blanks]
HatchLayers=  Good  ,  , Dashed
[Bad]
HatchLayers=Misspelt, Flat
[Empty]
HatchLayers=
[TinyP]
HatchLayers=Tiny
)");
        struct Case {
            const char* name;
            short loads;
            size_t layers;
            double scale, rotation;
        };
        // Expected return value, layer count, scale and rotation. P3 names three layers, but Flat
        // has height 0 and is dropped, so two remain and the pattern still loads. In Blanks the
        // empty entry between the commas adds no layer. A pattern left with no layer fails, as Bad
        // does. Without DefHatchScale and DefHatchRotation the values are 1 and 0.
        const Case cases[] = {
            {"P3", 1, 2, 2, 15},     {"Spaced", 0, 0, 0, 0}, {"Spaced2", 1, 2, 1, 0},
            {"Blanks", 1, 2, 1, 0},  {"Bad", 0, 0, 0, 0},    {"Empty", 0, 0, 0, 0},
            {"Missing", 0, 0, 0, 0}, {"TinyP", 1, 1, 1, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            HatchClass::HatchStruct s;
            // A marker that no pattern here uses as its scale. It must survive a failed load and
            // be replaced by a successful one, even when the pattern gives no scale and the
            // default of 1 applies.
            s.scale = 7;
            EXPECT_EQ(xhd_LoadHatchSpec(s, c.name, path.c_str()), c.loads);
            EXPECT_EQ(s.layers.size(), c.layers);
            if (c.loads) {
                EXPECT_STREQ(s.specName, c.name);
                EXPECT_EQ(s.scale, c.scale);
                EXPECT_EQ(s.rotation, c.rotation);
            } else {
                EXPECT_EQ(s.scale, 7) << "a failed pattern leaves the settings alone";
            }
        }
        HatchClass::HatchStruct s;
        ASSERT_EQ(xhd_LoadHatchSpec(s, "P3", path.c_str()), 1);
        EXPECT_EQ(s.layers[1].PatternSpec[0], 0.5);
        EXPECT_EQ(s.layers[1].PatternSpec[1], 0.25);
        HatchClass::HatchStruct d;
        ASSERT_EQ(xhd_LoadHatchSpec(d, "Blanks", path.c_str()), 1);
        EXPECT_EQ(d.layers[1].PatternSpec[0], 0.5) << "DASHED, case ignored";
        EXPECT_EQ(d.layers[1].PatternSpec[1], 0.5);
        // A null name is refused even though d still holds the layers of the successful load
        // before it.
        EXPECT_EQ(xhd_LoadHatchSpec(d, nullptr, path.c_str()), 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(XHatchApp, TheTreeKeepsOnlyLevelsWithALoadablePattern) {
    Step([&] {
        const std::string layers = kLayers;
        // Pruning works from the bottom up. X has no usable layer, so C2 and C3 end up empty and
        // go; S2 held only C3, so it goes as well. What is left is S1, C1 and the two patterns A
        // and b.
        const std::string standards = WriteIni("std.ini", layers + R"(
[Standards]
S1=First
S2=Second
s1=Again
[S1]
C1=Good ones
C2=Bad ones
[S2]
C3=Bad only
[C1]
A=Pattern A
b=Pattern B
B=Pattern B again
[C2]
X=Broken
[C3]
X=Broken
[A]
Name=Shown A
HatchLayers=Good
[B]
HatchLayers=Pair
[X]
HatchLayers=Misspelt
)");
        // The same list is passed to every load below. Its count goes from 1 to 2 to 1 to 0, which
        // shows that a load replaces the earlier contents instead of adding to them. Pointers
        // taken from it, such as cats and pats, are therefore used only before the next load.
        ItemList tree(nullptr, -1, nullptr, 5);
        ASSERT_EQ(xhd_LoadTree(&tree, standards.c_str()), 1);
        ASSERT_EQ(tree.Qty(), 1) << "S2 lost its only category; s1 repeats S1";
        EXPECT_STREQ(tree.Item(0)->name, "S1");
        ItemList* cats = tree.Item(0)->subList;
        ASSERT_NE(cats, nullptr);
        ASSERT_EQ(cats->Qty(), 1);
        ItemList* pats = cats->Item(0)->subList;
        ASSERT_NE(pats, nullptr);
        ASSERT_EQ(pats->Qty(), 2) << "b and B are one key";
        // The Name entry in the pattern's own section wins over the text "Pattern A" given in the
        // category.
        EXPECT_STREQ(pats->Item(0)->text, "Shown A");
        ItemData found;
        // The key is stored as A, so this also checks that the search ignores case and goes down
        // through the levels to the pattern list.
        EXPECT_TRUE(tree.Find("a", found));
        EXPECT_EQ(found.owner, pats);

        // A UserStandard section lists categories directly, with no level of standards above them.
        // Both categories name pattern A, and a pattern repeated in different categories does not
        // cost either of them its place.
        const std::string user = WriteIni("user.ini", layers + R"(
[UserStandard]
C1=One
C2=Two
[C1]
A=a
[C2]
A=a
[A]
HatchLayers=Good
)");
        ASSERT_EQ(xhd_LoadTree(&tree, user.c_str()), 1);
        EXPECT_EQ(tree.Qty(), 2) << "the two categories at the top";
        // With a UserHatch section the patterns themselves stand at the top, so the first item
        // carries a pattern instead of being just a heading.
        const std::string flat = WriteIni("flat.ini", layers + R"(
[UserHatch]
A=a
[A]
HatchLayers=Good
)");
        ASSERT_EQ(xhd_LoadTree(&tree, flat.c_str()), 1);
        ASSERT_EQ(tree.Qty(), 1);
        EXPECT_NE(tree.Item(0)->pattern, nullptr);

        // A damaged file: no sections, a layer list of 600 characters, a misspelt dash word.
        const std::string damaged = WriteIni(
            "damaged.ini",
            layers + "\n[Standards]\nS=s\n[S]\nC=c\n[C]\nLong=l\nBad=b\n[Long]\nHatchLayers=" +
                std::string(600, 'x') + ",Good\n[Bad]\nHatchLayers=Misspelt\n");
        // The overlong list ends with the usable layer Good, yet its pattern is not loaded. With
        // Bad failing too, nothing is left, and the tree loses the item it held from the previous
        // file.
        EXPECT_EQ(xhd_LoadTree(&tree, damaged.c_str()), 0);
        EXPECT_EQ(tree.Qty(), 0);
        EXPECT_EQ(xhd_LoadTree(&tree, (root + "none.ini").c_str()), 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Hatch Selection's failures: nothing hatchable, curves in two planes, one curve not planar, a
// layout of too many lines; a hatch and a circle selected: the circle alone is hatched.
TEST_F(XHatchApp, HatchSelectionRefusesWhatItCannotHatchWithItsMessage) {
    Step([&] {
        // Each circle is planar by itself, but the normals point along z and x, so no single plane
        // holds both.
        auto* a = new CircleClass(Model(150, 150), 0.3, Pt3D(0, 0, 1));
        auto* b = new CircleClass(Model(300, 150), 0.3, Pt3D(1, 0, 0));
        for (CircleClass* c : {a, b}) {
            thelist->Insert(c);
            c->Regen();
        }
        SelectOnly({a, b});
        // A menu item's number is the menu times 256 plus the item, here menu 134, item 13. The
        // item is enabled although the command will refuse: enabling looks at the kinds of
        // entities selected, not at whether they share a plane.
        EXPECT_EQ(menuBar->Menu()->FindItem(134 * 256 + 13)->IsEnabled(), 1);
        boxes.clear();
        menuBar->Action(134 * 256 + 13);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SS_Text(2947));
        EXPECT_EQ(boxes[0].title, SS_Text(2948));
        EXPECT_TRUE(Live(ENT_HATCH).empty());

        // A circle and its hatch: item 13 leaves the hatch alone and hatches the circle.
        SelectOnly({a});
        menuBar->Action(134 * 256 + 13);
        ASSERT_EQ(Live(ENT_HATCH).size(), 1u);
        auto* first = static_cast<HatchClass*>(Live(ENT_HATCH)[0]);
        // An angle that marks the existing hatch. If the command restyled or replaced it, the
        // check for 33 below would fail.
        first->SetRotation(33);
        SelectOnly({first, a});
        menuBar->Action(134 * 256 + 13);
        EXPECT_EQ(Live(ENT_HATCH).size(), 2u);
        EXPECT_EQ(first->GetRotation(), 33);

        // Lines 1e-12 apart over the square: refused, not laid out.
        HatchClass::HatchStruct tiny = xhd_DefHatch;
        for (HatchLayer& l : tiny.layers)
            l.LayerHeight = 1e-12;
        SelectOnly(Square(100, 100));
        boxes.clear();
        EXPECT_EQ(xhd_Apply(gSelect, 1, 0, tiny, 1), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SS_Text(2944));
        EXPECT_EQ(Live(ENT_HATCH).size(), 2u);

        // Nothing selected: item 13 disabled.
        gSelect->DeSelect(1);
        EXPECT_EQ(menuBar->Menu()->FindItem(134 * 256 + 13)->IsEnabled(), 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Hatch Selection is enabled while a record of the selection holds, whole and shown, a curve, a
// polyline or a group with one, as a look at every record says, whether or not a census of the
// selection lives: lines, a circle, a group of lines, with a text; off for a text, a hatch, and
// the records of lines deleted (a Redo of their delete leaves them).
TEST_F(XHatchApp, HatchSelectionFollowsWhatTheSelectionsRecordsHold) {
    Step([&] {
        EntData* a = Line(Model(100, 100), Model(200, 100));
        EntData* b = Line(Model(100, 150), Model(200, 150));
        auto* circle = new CircleClass(Model(300, 150), 0.3, Pt3D(0, 0, 1));
        thelist->Insert(circle);
        circle->Regen();
        auto* text = new TextClass();
        thelist->Insert(text);
        kvoList members;
        members.Add(Line(Model(100, 250), Model(200, 250)));
        members.Add(Line(Model(100, 300), Model(200, 300)));
        GroupClass* group = GROUP_CreateFromList(&members);
        ASSERT_NE(group, nullptr);
        // Inserts the group only when creating it has not already put it in the list, so that it
        // is never listed twice.
        if (!thelist->Find(group)) thelist->Insert(group);
        // Hatches the circle through the menu to obtain a real hatch for the "a hatch" case below.
        SelectOnly({circle});
        menuBar->Action(134 * 256 + 13);
        ASSERT_EQ(Live(ENT_HATCH).size(), 1u);
        EntData* hatch = Live(ENT_HATCH)[0];
        std::vector<EntData*> gone;
        for (int i = 0; i < 3; ++i)
            gone.push_back(Line(Model(short(100 + 20 * i), 400), Model(short(110 + 20 * i), 420)));

        // The reference answer, worked out by visiting each record. A record counts when it has an
        // entity, no picked parts (m_numSelectPIds is 0), flags that pass CheckFlags, and a
        // hatchable kind. One such record is enough.
        auto everyRecord = [] {
            for (long i = 0; i < gSelect->count; ++i) {
                EntData* e = gSelect->records[i].entity;
                if (e && e->m_numSelectPIds == 0 && e->CheckFlags() &&
                    HatchClass::IsHatchableEnt(e))
                    return 1;
            }
            return 0;
        };
        struct Case {
            const char* selection;
            std::vector<EntData*> whole;
            bool deleted; // the whole ones deleted after they were selected
            short expected;
        };
        const Case cases[] = {
            {"nothing", {}, false, 0},
            {"lines", {a, b}, false, 1},
            {"a circle", {circle}, false, 1},
            {"a text", {text}, false, 0},
            {"a text and a line", {text, b}, false, 1},
            {"a group of lines", {group}, false, 1},
            {"a hatch", {hatch}, false, 0},
            {"lines deleted", gone, true, 0},
        };
        for (Case const& c : cases)
            for (bool counted : {false, true}) {
                SCOPED_TRACE(std::string(c.selection) + (counted ? ", counted" : ""));
                // The records are dropped first and the lines undeleted after that, because the
                // previous pass may have left them marked deleted and they must be selectable
                // again.
                gSelect->DeSelect(0);
                for (EntData* e : gone)
                    e->m_flags.deleted = 0;
                for (EntData* e : c.whole)
                    gSelect->SelectOne(e, 0, 1, 0);
                // The flags are set by hand, after selecting, so that gSelect keeps its records
                // while their entities are deleted. An ordinary delete might take the records away
                // and the case would no longer be tested.
                if (c.deleted)
                    for (EntData* e : c.whole) {
                        e->m_flags.selected = 0;
                        e->m_flags.deleted = 2;
                    }
                // The census is created after the selection is final and lives until the end of
                // this pass, so it covers the menu update. Without counted it stays empty, and the
                // same update runs with no census.
                std::optional<SelectionCensus> census;
                if (counted) census.emplace();
                // Puts the item in the opposite state first. If the update did nothing, the check
                // would fail instead of passing on a leftover state.
                menuBar->EnableItem(134, 13, c.expected ? 0 : 1);
                XHATCHDLG_SetMenuFromSelects(1);
                const short shown = menuBar->Menu()->FindItem(134 * 256 + 13)->IsEnabled();
                EXPECT_EQ(shown, everyRecord());
                EXPECT_EQ(shown, c.expected);
            }
        for (EntData* e : gone)
            e->m_flags.deleted = 0;
        gSelect->DeSelect(1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A clip an earlier drawing left on the window (a drawing view's frame) does not cut the new
// hatch: hatching starts from the whole window.
TEST_F(XHatchApp, HatchingDrawsOverTheWholeWindowWhateverClipWasLeft) {
    Step([&] {
        const short id = globals->m_curWindow;
        ASSERT_NE(SYS_WindowOfId(id), nullptr);
        // Four times -1 restores the clip to the whole window. The rectangle is then copied as the
        // reference, so the small clip set next cannot change it.
        SYS_2DWinClip(id, -1, -1, -1, -1);
        const Rect whole = SYS_WindowOfId(id)->clip;
        SYS_2DWinClip(id, 10, 10, 20, 20);
        SelectOnly(Square(100, 100));
        menuBar->Action(134 * 256 + 13);
        ASSERT_EQ(Live(ENT_HATCH).size(), 1u);
        const Rect clip = SYS_WindowOfId(id)->clip;
        EXPECT_EQ(clip.left, whole.left);
        EXPECT_EQ(clip.top, whole.top);
        EXPECT_EQ(clip.right, whole.right);
        EXPECT_EQ(clip.bottom, whole.bottom);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The palette: default mode without a selection, Apply making the default that item 13 uses;
// target mode over two hatches of one pattern at different scales; the fields' limits; the
// preview follows the rotation and not the scale.
TEST_F(XHatchApp, ThePaletteSetsTheDefaultOrRestylesTheSelectedHatches) {
    Step([&] {
        gSelect->DeSelect(1);
        menuBar->Action(134 * 256 + 12);
        kvoCrossHatchDlgC* p = xhd_pDlg;
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->DefaultMode());
        char title[128] = {};
        SYS_GetText(p->GetSysObj(), title, sizeof title);
        EXPECT_EQ(std::string(title), SS_Text(2227));
        char caption[64] = {};
        p->GetControlText(kvoIdApply, caption, sizeof caption);
        EXPECT_EQ(std::string(caption), SS_Text(2196));

        // Quillmark > Lines > Cross at rotation 20 and scale 2 becomes the default.
        Choose(p, kvoCrossHatchDlgC::kStandard, 1);
        Choose(p, kvoCrossHatchDlgC::kCategories, 0);
        Choose(p, kvoCrossHatchDlgC::kPatterns, 1);
        EXPECT_STREQ(p->Settings().specName, "Cross");
        // Kept as a copy, because the palette's preview changes with the edits below and is
        // compared with this state.
        const std::vector<Pt3D> plain = p->PreviewSegments();
        EXPECT_FALSE(plain.empty()) << "choosing a pattern previews it";
        for (const Pt3D& q : plain) {
            EXPECT_GE(q.x, 291 - 1e-6);
            EXPECT_LE(q.x, 387 + 1e-6);
        }
        Type(p, kvoCrossHatchDlgC::kScale, "2");
        EXPECT_EQ(p->PreviewSegments().size(), plain.size()) << "the scale is not previewed";
        Type(p, kvoCrossHatchDlgC::kRotation, "20");
        EXPECT_NE(p->PreviewSegments()[0].x, plain[0].x) << "the rotation is";
        Apply(p);
        EXPECT_STREQ(xhd_DefHatch.specName, "Cross");
        EXPECT_EQ(xhd_DefHatch.rotation, 20);
        EXPECT_EQ(xhd_DefHatch.scale, 2);

        // The squares span 100 to 180 and 220 to 300 in both directions, so they do not touch and
        // each gets its own hatch.
        std::vector<EntData*> one = Square(100, 80), two = Square(220, 80);
        SelectOnly(one);
        menuBar->Action(134 * 256 + 13);
        ASSERT_EQ(Live(ENT_HATCH).size(), 1u);
        auto* h1 = static_cast<HatchClass*>(Live(ENT_HATCH)[0]);
        EXPECT_STREQ(h1->GetSpecName(nullptr, 0), "Cross") << "item 13 uses the new default";
        EXPECT_EQ(h1->GetRotation(), 20);
        SelectOnly(two);
        menuBar->Action(134 * 256 + 13);
        auto* h2 = static_cast<HatchClass*>(Live(ENT_HATCH)[1]);
        // The second hatch was also made with the default scale of 2. Changing it to 4 leaves the
        // two with a common pattern but no common scale.
        h2->SetScale(4, 1);

        // Two hatches of one pattern, scales 2 and 4: target mode, the scale field empty.
        SelectOnly({h1, h2});
        // The palette has stayed open since the start; the change of selection alone switches its
        // mode.
        EXPECT_FALSE(p->DefaultMode());
        SYS_GetText(p->GetSysObj(), title, sizeof title);
        EXPECT_EQ(std::string(title), SS_Text(2228));
        char field[64] = {};
        p->GetControlText(kvoCrossHatchDlgC::kScale, field, sizeof field);
        EXPECT_STREQ(field, "");
        boxes.clear();
        Apply(p);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SS_Text(2953));
        EXPECT_EQ(boxes[0].title, SS_Text(2388));

        struct Field {
            const char* scale;
            const char* rotation;
            unsigned error; // 0 accepted
        };
        // The limits of rotation are inclusive: 180 is accepted, 180.5 and -181 are not. An empty
        // rotation has its own message, while a scale that is not a number gives the same message
        // as the empty scale above. 0.00005 is a number but too small.
        const Field fields[] = {
            {"0.00005", "0", 2954}, {"1", "180", 0}, {"1", "180.5", 2956},
            {"1", "-181", 2956},    {"1", "", 2955}, {"abc", "0", 2953},
        };
        for (const Field& f : fields) {
            SCOPED_TRACE(std::string(f.scale) + " / " + f.rotation);
            p->SetControlText(kvoCrossHatchDlgC::kScale, f.scale);
            p->SetControlText(kvoCrossHatchDlgC::kRotation, f.rotation);
            double s = 0, r = 0;
            boxes.clear();
            EXPECT_EQ(p->_ValidateInputs(s, r), f.error ? 0 : 1);
            if (f.error) {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, SS_Text(f.error));
            }
        }
        // Apply restyles both in one command.
        Choose(p, kvoCrossHatchDlgC::kPatterns, 0);
        p->SetControlText(kvoCrossHatchDlgC::kScale, "3");
        p->SetControlText(kvoCrossHatchDlgC::kRotation, "-45");
        // Two hatches are restyled, yet the count may rise by one only, so a single Undo takes
        // back both.
        const long before = undo->UndoCount();
        Apply(p);
        EXPECT_EQ(undo->UndoCount(), before + 1);
        for (HatchClass* h : {h1, h2}) {
            EXPECT_STREQ(h->GetSpecName(nullptr, 0), "Lines 45");
            EXPECT_EQ(h->GetScale(1), 3);
            EXPECT_EQ(h->GetRotation(), -45);
        }
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(2195));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// In a millimetre drawing the default hatch keeps the pattern's natural size: Hatch Selection
// lays its lines as far apart as in an inch drawing, and the palette shows its scale as 25.4.
TEST_F(XHatchApp, TheDefaultHatchKeepsItsSizeInMillimetres) {
    Step([&] {
        // Unit type 4 is millimetres. The last lines of the step set it to 1, inches, again.
        prefs->m_units->m_unitType = 4;
        SelectOnly(Square(100, 80));
        menuBar->Action(134 * 256 + 13);
        ASSERT_EQ(Live(ENT_HATCH).size(), 1u);
        auto* h = static_cast<HatchClass*>(Live(ENT_HATCH)[0]);
        EXPECT_NEAR(h->GetScale(1), 1.0, 1e-12) << "the pattern at its own size";
        gSelect->DeSelect(1);
        menuBar->Action(134 * 256 + 12);
        kvoCrossHatchDlgC* p = xhd_pDlg;
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->DefaultMode());
        char field[64] = {};
        p->GetControlText(kvoCrossHatchDlgC::kScale, field, sizeof field);
        EXPECT_NEAR(std::atof(field), 25.4, 1e-9) << field;
        // A pattern chosen shows its natural size too; 50 mm applied is twice it.
        Choose(p, kvoCrossHatchDlgC::kStandard, 1);
        Choose(p, kvoCrossHatchDlgC::kCategories, 0);
        Choose(p, kvoCrossHatchDlgC::kPatterns, 1);
        p->GetControlText(kvoCrossHatchDlgC::kScale, field, sizeof field);
        EXPECT_NEAR(std::atof(field), 25.4, 1e-9) << field;
        Type(p, kvoCrossHatchDlgC::kScale, "50.8");
        Apply(p);
        // Scales are stored in inches whatever the drawing's unit: 50.8 / 25.4 = 2. The palette
        // converts when it shows a scale and again when it applies one.
        EXPECT_NEAR(xhd_DefHatch.scale, 2.0, 1e-12) << "held in inches";
        prefs->m_units->m_unitType = 1;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
