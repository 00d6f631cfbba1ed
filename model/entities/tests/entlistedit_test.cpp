/*
 * Runs the commands that edit the current selection and checks both the entities and the undo
 * stack afterwards. A test builds entities, selects them by flag or by scripted clicks, calls an
 * ENTLIST_ function and, where the old values matter, takes the command back with UNDO_UndoCmd.
 * Dialogs are replaced through slots and a factory that give scripted answers, so nothing waits
 * for a user. The slots, the eyedropper flags and the globals are shared state, so what a test
 * installs there is put back before the next one relies on it.
 */
#include "model/entities/entlistedit.h"

#include "interaction/dialogs/objectresdlg.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/dialogs/layerdlgs.h"
#include "model/entities/resolutionchoice.h"
#include "model/entities/tests/edit_fixture.h"
#include "model/solids/solid.h"
#include "platform/dialogs/msgbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The resolution dialog as the command sees it: the levels merged in, and the values a user
// chose (each reported changed), or a cancel.
struct ScriptedResolution : ResolutionChoice {
    // Lives in the test rather than in the dialog: the command owns the dialog through a
    // unique_ptr, while the test still has to read the levels after the dialog is gone.
    struct Script {
        std::vector<int> levels;
        // A value of -1 means the user left that field alone; 0 and above counts as a change.
        int resolution = -1, u = -1;
        short ok = 1;
    };
    // The pointer is borrowed, so the Script must outlive each dialog made from it.
    explicit ScriptedResolution(Script* s) : script(s) {}
    void MergeResolution(unsigned char level) override { script->levels.push_back(level); }
    void MergeUVSil(unsigned short, unsigned short, short, short) override {}
    void MergeEvenDistribution(short) override {}
    short Manage() override { return script->ok; }
    // Without a scripted resolution this reports no change but still returns the first merged
    // level, as a dialog would show it. With levels 1 and 4 and resolution -1 the result is 1 with
    // *changed 0. At least one level must have been merged by then, because front() of an empty
    // vector is undefined.
    unsigned char GetResolution(short* changed) const override {
        *changed = script->resolution >= 0;
        const int level = script->resolution >= 0 ? script->resolution : script->levels.front();
        return static_cast<unsigned char>(level);
    }
    // With u at -1 the cast yields 65535, so a caller has to look at *changed before it uses the
    // value.
    unsigned short GetU(short* changed) const override {
        *changed = script->u >= 0;
        return static_cast<unsigned short>(script->u);
    }
    // The assignment is itself the return value: both the flag and the result are 0, which reads
    // as an untouched field.
    unsigned short GetV(short* changed) const override { return *changed = 0; }
    short GetShowSilhouettes(short* changed) const override { return *changed = 0; }
    short GetDoPrecise(short* changed) const override { return *changed = 0; }
    short GetEvenDistribution(short* changed) const override { return *changed = 0; }
    Script* script;
};

class SelectionEditTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        // The flags are global and Filters overwrites them, hence the copy taken before a test
        // body runs.
        saved_ = entlist_EDFlags;
    }
    // Runs even when an ASSERT ends a test early. The slots hold lambdas that captured locals of
    // the test by reference, so a lambda left behind would refer to variables that no longer
    // exist.
    void TearDown() override {
        entlist_EDFlags = saved_;
        DLG_LayerChangeResponderSlot() = nullptr;
        ENTLIST_ResolutionDialogSlot() = nullptr;
        EditTest::TearDown();
    }

    // Sets all four flags at once, so no case inherits a flag from the one before it.
    void Filters(short pen, short color, short third, short layer) {
        entlist_EDFlags.copyPen = pen;
        entlist_EDFlags.copyColor = color;
        entlist_EDFlags.copyReserved = third;
        entlist_EDFlags.copyLayer = layer;
    }
    // A horizontal test entity from (x, y) to (x + 40, y) with a pen.
    TestEnt* Pen(double x, double y, RGB8 colour, float width) {
        TestEnt* e = Ent({Pt3D(x, y, 0), Pt3D(x + 40, y, 0)});
        e->m_flags.pen.SetRGB(colour);
        e->m_flags.pen.SetWidth(width);
        return e;
    }
    // Returns the new layer's id, which the tests compare with LayerId().
    unsigned short UserLayer(const char* name) { return layerlist->AddLayerUser(name, 0, 0); }

    kvoEyeDropFlags saved_;
};

const RGB8 kRed(255, 0, 0), kBlue(0, 0, 255);

// Each filter is tried alone and then all together. The pen filter carries the width but not the
// colour; colour and layer have filters of their own.
TEST_F(SelectionEditTest, EyedropperCopiesWhatTheFiltersAsk) {
    // The first three fields are the filters, the last three what must have reached the target.
    // Row {1, 0, 0, false, true, false} expects a target of width 3 that is still blue and still
    // on its old layer.
    struct Case {
        short pen, color, layer;
        bool colour, width, onLayer;
    } cases[] = {{0, 1, 0, true, false, false},
                 {1, 0, 0, false, true, false},
                 {0, 0, 1, false, false, true},
                 {1, 1, 1, true, true, true}};
    const unsigned short layer = UserLayer("Source");
    for (Case const& c : cases) {
        // Every round starts with no entities and no undo entries, which is why the count below
        // can be exactly 1 each time.
        thelist->FreeList(1);
        undo->Clear();
        NewOption = 0;
        TestEnt* source = Pen(100, 100, kRed, 3);
        source->m_flags.layerId = layer;
        TestEnt* target = Pen(100, 200, kBlue, 1);
        const unsigned short targetLayer = target->LayerId();
        Filters(c.pen, c.color, 0, c.layer);
        // The first click picks the source, the second the target. Both at x 120, the middle of
        // lines that run from x 100 to 140.
        Click(120, 100);
        Click(120, 200);
        ENTLIST_EyeDrop();
        // Comparing two booleans checks both directions: the colour must arrive when its filter is
        // on and must stay away when it is off. The streamed flags print as three digits, such as
        // 010, to name the failing row.
        EXPECT_EQ(target->m_flags.pen.GetRGB() == kRed, c.colour) << c.pen << c.color << c.layer;
        EXPECT_EQ(target->m_flags.pen.GetWidth() == 3.0f, c.width) << c.pen << c.color << c.layer;
        EXPECT_EQ(target->LayerId() == layer, c.onLayer) << c.pen << c.color << c.layer;
        EXPECT_EQ(source->m_flags.pen.GetRGB(), kRed) << "the source is not changed";
        EXPECT_EQ(source->m_flags.pen.GetWidth(), 3.0f);
        EXPECT_EQ(target->m_flags.selected, 0) << "everything is deselected";
        EXPECT_EQ(source->m_flags.selected, 0);
        ASSERT_EQ(undo->UndoCount(), 1);
        // One undo has to restore colour, width and layer together, whichever of them the row
        // copied.
        UNDO_UndoCmd(0);
        EXPECT_EQ(target->m_flags.pen.GetRGB(), kBlue);
        EXPECT_EQ(target->m_flags.pen.GetWidth(), 1.0f);
        EXPECT_EQ(target->LayerId(), targetLayer);
    }
}

// The text settings have no filter of their own: they go across even though the pen, colour and
// layer filters are off.
TEST_F(SelectionEditTest, EyedropperCopiesTextSettingsWhateverTheFilters) {
    auto* source = Add<TextClass>(ENT_TEXT, {Pt3D(100, 100, 0), Pt3D(140, 100, 0)});
    auto* target = Add<TextClass>(ENT_TEXT, {Pt3D(100, 200, 0), Pt3D(140, 200, 0)});
    // A pick looks only at entities with window extents.
    source->EntData::Regen();
    // The qualified name calls the base class version directly, without virtual dispatch to an
    // override in TextClass.
    target->EntData::Regen();
    source->m_setting1 = 7;
    source->m_setting2 = -3;
    source->m_settingByte = 9;
    source->m_setting32 = 123456;
    source->m_flags.pen.SetRGB(kRed);
    target->m_flags.pen.SetRGB(kBlue);
    // One flag has to be on, since the tool refuses to run with all four at 0. The third one is
    // used because it copies neither colour, width nor layer.
    Filters(0, 0, 1, 0);
    Click(120, 100);
    Click(120, 200);
    ENTLIST_EyeDrop();
    EXPECT_EQ(target->m_setting1, 7);
    EXPECT_EQ(target->m_setting2, -3);
    EXPECT_EQ(target->m_settingByte, 9);
    EXPECT_EQ(target->m_setting32, 123456);
    EXPECT_EQ(target->m_flags.pen.GetRGB(), kBlue) << "the colour flag is off";
}

// The filter window as the dialogs make it, reduced to what the tool asks of it.
class FilterWindow : public EyeDropFilterWindow {
public:
    // The comma operator stores the new state first and then returns 1.
    short Manage() override { return shown = true, 1; }
    short Unmanage() override { return shown = false, 1; }
    bool IsShown() const override { return shown; }
    // Passes the message on to DLG_MessageBox, whose argument order differs (text, title, kind),
    // so that the box ends up in boxes_ like any other.
    short ShowMsgBox(short kind, const char* text, const char* title) override {
        return DLG_MessageBox(text, title, kind);
    }
    bool shown = false;
};

// With no filter on there is nothing to copy: the tool shows one message, leaves the target blue
// and opens no undo entry.
TEST_F(SelectionEditTest, EyedropperWithEveryFilterOffRefusesToRun) {
    TestEnt* source = Pen(100, 100, kRed, 3);
    TestEnt* target = Pen(100, 200, kBlue, 1);
    AnswerBoxes(1);
    // Kept by value, so the factory can go back as soon as the callback has made the window.
    const EyeDropFilterFactory saved = ENTLIST_EyeDropFilterFactory();
    ENTLIST_EyeDropFilterFactory() = [](kvoEyeDropFlags&) -> EyeDropFilterWindow* {
        return new FilterWindow;
    };
    EXPECT_EQ(EyeDropOptionsCallback(0), 1);
    ENTLIST_EyeDropFilterFactory() = saved;
    ASSERT_NE(entlist_pEyeDropDlg, nullptr);
    EXPECT_TRUE(entlist_pEyeDropDlg->IsShown());
    // Set after the callback so that nothing it does to the flags can affect the case under test.
    Filters(0, 0, 0, 0);
    Click(120, 100);
    Click(120, 200);
    ENTLIST_EyeDrop();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, 1);
    EXPECT_EQ(target->m_flags.pen.GetRGB(), kBlue);
    EXPECT_EQ(undo->UndoCount(), 0);
    EXPECT_EQ(entlist_pEyeDropDlg, nullptr) << "the dialog goes with the tool";
    (void)source;
}

// ENTLIST_ChangeField returns the number of entities it changed: 0 when the selection has none
// that can take the field, 2 when both the line and the polygon take it. Fields 5 and -1 lie
// outside the known range and change nothing.
TEST_F(SelectionEditTest, PenPaletteFields) {
    TestEnt* line = Pen(100, 100, kBlue, 1);
    line->m_flags.selected = 1;
    // Consulted for field 2, where an entry of 1 picks one pen property. Here entry 1 stands for
    // the width.
    short which[3] = {0, 0, 0};
    POLY_curFillPattern = 4;
    EXPECT_EQ(ENTLIST_ChangeField(1, which), 0) << "only lines: the palette keeps the pattern";
    EXPECT_EQ(undo->UndoCount(), 0);
    EXPECT_EQ(ENTLIST_ChangeField(5, which), 0);
    EXPECT_EQ(ENTLIST_ChangeField(-1, which), 0);

    auto* poly = Add<PolyClass>(ENT_POLY, {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(0, 10, 0)});
    poly->m_flags.selected = 1;
    // The line is still selected, so a result of 1 shows that it is passed over and the polygon
    // alone gets the pattern.
    EXPECT_EQ(ENTLIST_ChangeField(1, which), 1);
    EXPECT_EQ(poly->m_fillPattern, 4);
    globals->m_fillColor = kRed;
    EXPECT_EQ(ENTLIST_ChangeField(3, which), 1);
    EXPECT_EQ(poly->m_fillColor, kRed);

    globals->m_linePen.SetWidth(5);
    globals->m_linePen.SetLineStyle(2);
    globals->m_linePen.SetRGB(kRed);
    which[1] = 1; // width only
    EXPECT_EQ(ENTLIST_ChangeField(2, which), 2);
    EXPECT_EQ(line->m_flags.pen.GetWidth(), 5.0f);
    // The palette's style is 2 as well, but it was not asked for in which, so the line must keep
    // its own.
    EXPECT_NE(line->m_flags.pen.GetLineStyle(), 2);
    EXPECT_EQ(ENTLIST_ChangeField(0, which), 2);
    EXPECT_EQ(line->m_flags.pen.GetRGB(), kRed);
    EXPECT_EQ(line->m_flags.selected, 1) << "selected again";
    EXPECT_EQ(ENTLIST_ChangeField(4, which), 1) << "arrows: all but polygons";
    // The newest entry is the arrow change and the one below it the colour change, so two undos
    // bring back the blue pen.
    UNDO_UndoCmd(0);
    UNDO_UndoCmd(0);
    EXPECT_EQ(line->m_flags.pen.GetRGB(), kBlue);

    line->m_flags.selected = poly->m_flags.selected = 0;
    EXPECT_EQ(ENTLIST_ChangeField(0, which), 0) << "nothing selected";
}

// Face colours would hide a new solid colour, so the command asks whether to drop them. Answering
// no still recolours the solid and keeps the one face entry; answering yes empties the container.
TEST_F(SelectionEditTest, SolidColourAsksBeforeClearingFaceColours) {
    auto* solid = Add<SolidClass>(ENT_SOLID, {Pt3D(0, 0, 0)});
    solid->m_flags.selected = 1;
    // Indexing creates the entry for face 3, which is the single element counted below.
    solid->data.FaceColors[3] = kBlue;
    globals->m_linePen.SetRGB(kRed);
    short which[3] = {0, 0, 0};
    AnswerBoxes(0);
    EXPECT_EQ(ENTLIST_ChangeField(0, which), 1);
    EXPECT_EQ(solid->Color(), kRed);
    EXPECT_EQ(solid->data.FaceColors.size(), 1u) << "answered no";
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, 4);
    AnswerBoxes(1);
    ENTLIST_ChangeField(0, which);
    EXPECT_TRUE(solid->data.FaceColors.empty());
}

// The layer must exist and differ from the present one before a command is opened. CommandCounter
// tells whether a command was opened at all, UndoCount how many entries can be taken back.
TEST_F(SelectionEditTest, LayerOfSelected) {
    const unsigned short shown = UserLayer("Shown");
    const unsigned short hidden = UserLayer("Hidden");
    layerlist->SetVisible(hidden, 0);
    TestEnt* a = Pen(100, 100, kBlue, 1);
    TestEnt* b = Pen(100, 200, kBlue, 1);
    a->m_flags.selected = b->m_flags.selected = 1;
    const unsigned short home = a->LayerId();

    EXPECT_EQ(ENTLIST_ChangeLayerOfSelected(home), 0) << "already there";
    EXPECT_EQ(undo->CommandCounter(), 0) << "no undo command for the same layer";
    EXPECT_EQ(ENTLIST_ChangeLayerOfSelected(999), 0) << "no such layer";
    EXPECT_EQ(a->LayerId(), home);

    // Returns the number of entities moved. On a visible layer they stay selected, so the next
    // call can move the same two again.
    EXPECT_EQ(ENTLIST_ChangeLayerOfSelected(shown), 2);
    EXPECT_EQ(a->LayerId(), shown);
    EXPECT_EQ(a->m_flags.selected, 1);
    EXPECT_EQ(undo->UndoCount(), 1);

    EXPECT_EQ(ENTLIST_ChangeLayerOfSelected(hidden), 2);
    EXPECT_EQ(b->LayerId(), hidden);
    EXPECT_EQ(a->m_flags.selected, 0) << "an invisible layer's entities leave the selection";
    EXPECT_EQ(b->m_flags.selected, 0);
    // Undo brings back the layer but not the selection, which is why FindDefaultLayer then falls
    // back to the work layer until a is selected by hand.
    UNDO_UndoCmd(0);
    EXPECT_EQ(a->LayerId(), shown);
    EXPECT_EQ(FindDefaultLayer(), layerlist->GetWork()) << "nothing selected";
    a->m_flags.selected = 1;
    EXPECT_EQ(FindDefaultLayer(), shown);
}

TEST_F(SelectionEditTest, LayerCommandForGivenEntities) {
    const unsigned short hidden = UserLayer("Hidden");
    layerlist->SetVisible(hidden, 0);
    TestEnt* a = Pen(100, 100, kBlue, 1);
    a->m_flags.selected = 1;
    const unsigned short home = a->LayerId();
    // The responder captures this by reference, so changing it between calls decides what the next
    // dialog answers. 999 is an id no layer has.
    unsigned short answer = 999;
    std::string title;
    // The layer pointer works both ways: it arrives holding the preset and leaves holding the
    // choice. The return value 1 accepts the dialog.
    DLG_LayerChangeResponderSlot() = [&](const char* t, unsigned short* layer) -> short {
        title = t ? t : "";
        EXPECT_EQ(*layer, home) << "preset to the first selected entity's layer";
        *layer = answer;
        return 1;
    };
    ENTLIST_ChangeLayer(a);
    EXPECT_EQ(a->LayerId(), home) << "a layer that does not exist is refused";
    EXPECT_EQ(undo->CommandCounter(), 0);
    answer = home;
    // The overload that takes a list follows the same rules as the one for a single entity.
    ENTLIST_ChangeLayer(std::vector<EntData*>{a});
    EXPECT_EQ(undo->CommandCounter(), 0) << "the same layer opens no command";
    answer = hidden;
    ENTLIST_ChangeLayer(a);
    EXPECT_EQ(a->LayerId(), hidden);
    EXPECT_EQ(a->m_flags.selected, 0);
    EXPECT_EQ(undo->UndoCount(), 1);

    globals->m_symbolMode = 1; // layer changes are blocked
    answer = home;
    // The entity stays on the hidden layer although the answer would have sent it home.
    ENTLIST_ChangeLayer(std::vector<EntData*>{a});
    EXPECT_EQ(a->LayerId(), hidden);
    globals->m_symbolMode = 0;
}

// Values the user did not touch must not spread from one object to another when several are edited
// in one go.
TEST_F(SelectionEditTest, ResolutionIsDecidedForEachEntity) {
    auto* poly = Add<PolyClass>(ENT_POLY, {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(0, 10, 0)});
    auto* solid = Add<SolidClass>(ENT_SOLID, {Pt3D(0, 0, 0)});
    poly->m_flags.resolution = 1;
    solid->m_flags.resolution = 4;
    // Any value other than 7 would do, so that the change to 7 can be seen.
    solid->data.IsoU = 2;
    poly->m_flags.selected = solid->m_flags.selected = 1;
    ScriptedResolution::Script script;
    ENTLIST_ResolutionDialogSlot() = [&script] {
        return std::unique_ptr<ResolutionChoice>(new ScriptedResolution(&script));
    };
    // Only U is changed. The dialog then reports resolution 1, the polygon's level, as unchanged;
    // written to the solid without a look at the flag, it would turn its 4 into 1.
    script.u = 7;
    ENTLIST_ChangeResolution();
    EXPECT_EQ(script.levels, (std::vector<int>{1, 4})) << "each object's level is merged";
    EXPECT_EQ(solid->data.IsoU, 7);
    EXPECT_EQ(solid->m_flags.resolution, 4) << "the polygon's resolution does not leak";
    EXPECT_EQ(poly->m_flags.resolution, 1) << "a polygon takes the dialog's resolution";
    EXPECT_EQ(undo->UndoCount(), 1);

    // Also empties the recorded levels; otherwise front() would go on returning the first run's
    // level.
    script = {};
    script.resolution = 3;
    ENTLIST_ChangeResolution();
    EXPECT_EQ(solid->m_flags.resolution, 3);
    EXPECT_EQ(poly->m_flags.resolution, 3);

    script = {};
    ENTLIST_ChangeResolution();
    EXPECT_EQ(undo->UndoCount(), 2) << "nothing changed: no command";
    script.resolution = 5;
    // A change is scripted together with the cancel, so the unchanged count can only come from the
    // cancel.
    script.ok = 0;
    ENTLIST_ChangeResolution();
    EXPECT_EQ(undo->UndoCount(), 2) << "cancelled";
    ENTLIST_ResolutionDialogSlot() = nullptr;
    ENTLIST_ChangeResolution();
    EXPECT_EQ(undo->UndoCount(), 2) << "no dialog: nothing changes";
}

// Without a selection the command toggles the default in globals, which is no undoable change.
// With one it toggles the bit of the selected entities, one undo entry each time.
TEST_F(SelectionEditTest, ShowPoints) {
    ASSERT_EQ(globals->m_showPoints, 0);
    ENTLIST_ShowPoints();
    EXPECT_EQ(globals->m_showPoints, 1) << "nothing selected: the default toggles";
    EXPECT_EQ(checks_.Checked(130, 19), 1) << "and the check mark follows it";
    EXPECT_EQ(undo->CommandCounter(), 0);

    TestEnt* a = Pen(100, 100, kBlue, 1);
    // Cleared so that the first toggle is certain to switch the bit on.
    a->m_flags.displayBits = 0;
    a->m_flags.selected = 1;
    ENTLIST_ShowPoints();
    EXPECT_EQ(a->m_flags.displayBits & ENT_SHOW_POINTS, ENT_SHOW_POINTS);
    EXPECT_EQ(checks_.Checked(130, 19), 1);
    ENTLIST_ShowPoints();
    EXPECT_EQ(a->m_flags.displayBits & ENT_SHOW_POINTS, 0);
    // The default is still 1 here, so the check mark follows the selected entity and not the
    // default.
    EXPECT_EQ(checks_.Checked(130, 19), 0);
    EXPECT_EQ(undo->UndoCount(), 2);
    UNDO_UndoCmd(0);
    EXPECT_EQ(a->m_flags.displayBits & ENT_SHOW_POINTS, ENT_SHOW_POINTS);
    EXPECT_EQ(globals->m_showPoints, 1);
}

// Items are addressed as (menu, item). Some need a selection, 134/1 is enabled without one, and
// the clipping bit on the selected entity turns 134/4 off.
TEST_F(SelectionEditTest, MenusFollowTheSelection) {
    TestEnt* a = Pen(100, 100, kBlue, 1);
    ENTLIST_SetMenus(1);
    EXPECT_EQ(checks_.Enabled(130, 13), 0);
    EXPECT_EQ(checks_.Enabled(137, 8), 0);
    EXPECT_EQ(checks_.Enabled(134, 1), 1);
    a->m_flags.selected = 1;
    ENTLIST_SetMenus(1);
    for (short item : {13, 14, 15, 16, 17, 23})
        EXPECT_EQ(checks_.Enabled(130, item), 1) << item;
    EXPECT_EQ(checks_.Enabled(141, 2), 1);
    EXPECT_EQ(checks_.Enabled(137, 12), 1);
    EXPECT_EQ(checks_.Enabled(137, 8), 0) << "not enabled by a selection";
    a->m_flags.SetBitFlag(ENT_BIT_CLIPPING);
    ENTLIST_SetMenus(1);
    EXPECT_EQ(checks_.Enabled(134, 4), 0);

    // Forgets the earlier states, so what is read below comes from the call with 0. The entity is
    // still selected, yet 130/13 has to be off.
    checks_.enabled.clear();
    ENTLIST_SetMenus(0);
    EXPECT_EQ(checks_.Enabled(130, 13), 0) << "rebuilt menus start without selection items";
    EXPECT_EQ(checks_.Enabled(138, 4), 1);
}

} // namespace
