// The command table in the running application: the Edit, Layout, View and shortcut-only
// commands reach their handlers and act on the current drawing, the in-stream hook brackets every
// pair, and a pair the table does not name does nothing.
#include "app/tests/running_app.h"

#include "foundation/system/sys_beep.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/pagelayout.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/dialogs/drawsize.h"
#include "model/dialogs/layerdlgs.h"
#include "model/entities/layers.h"
#include "model/entities/linkuio.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_clock.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <string>
#include <utility>
#include <vector>

namespace {

bool Checked(short menuId, short item) {
    kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(menuId) * 256 + unsigned(item));
    if (!it || !it->Menu()) return false;
    const SysMenu* record = SYS_MenuRecord(it->Menu()->Handle());
    const int at = it->Menu()->IndexOf(it);
    return record && at >= 1 && record->items[size_t(at - 1)].checked;
}

class CommandTableApp : public RunningApp {
protected:
    // Three lines: a and b meet end to end, c stands apart.
    void Lines() {
        a = Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
        b = Line(Pt3D(2, 0, 0), Pt3D(2, 1, 0));
        c = Line(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    }
    static void SelectOnly(EntData* e) {
        gSelect->DeSelect(1);
        gSelect->SelectOne(e, 1, 1, 1);
    }
    LineClass *a = nullptr, *b = nullptr, *c = nullptr;
};

// Ctrl+A selects every entity in the select tool and in any other: the select tool takes over
// with the selection, so the next command acts on all of it.
TEST_F(CommandTableApp, SelectAllSelectsEveryEntityWhateverToolRuns) {
    struct Case {
        const char* tool;
        short item;
    };
    const Case cases[] = {
        {"the select tool", 0}, {"the line tool", 1}, {"the select tool again", 0}};
    Step([this] { Lines(); });
    for (const Case& k : cases) {
        PickTool(k.item);
        Step([] { gSelect->DeSelect(1); });
        CommandKey('a');
        Step([this, k] {
            SCOPED_TRACE(k.tool);
            EXPECT_EQ(gSelect->count, 3);
            for (LineClass* l : {a, b, c})
                EXPECT_NE(l->m_flags.selected, 0);
            EXPECT_EQ(globals->m_menuId, kToolsMenu);
            EXPECT_EQ(globals->m_menuItem, 0) << "the select tool runs with the selection";
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// The Edit menu's commands on the selection.
TEST_F(CommandTableApp, TheEditCommandsActOnTheSelection) {
    unsigned short walls = LAYER_NONE;
    Step([&] {
        Lines();
        // Chain Select runs on from a along the lines that meet it.
        SelectOnly(a);
        instream_options(kEditMenu, 10);
        EXPECT_NE(b->m_flags.selected, 0) << "b meets a";
        EXPECT_EQ(c->m_flags.selected, 0) << "c stands apart";
        // Selectable points: off, then on, with the check mark following.
        instream_options(kEditMenu, 11);
        EXPECT_EQ(gSelect->SelectablePts(), 0);
        EXPECT_FALSE(Checked(kEditMenu, 11));
        instream_options(kEditMenu, 11);
        EXPECT_EQ(gSelect->SelectablePts(), 1);
        EXPECT_TRUE(Checked(kEditMenu, 11));
        // Change Direction swaps a line's ends.
        SelectOnly(c);
        instream_options(kEditMenu, 13);
        EXPECT_EQ(c->m_pts[0].x, 6);
        EXPECT_EQ(c->m_pts[1].x, 5);
        // Change Layer moves the selection to the layer chosen in the dialog.
        walls = layerlist->AddLayer(LAYER_TYPE_USER, "Walls", 0, 1, 0, nullptr, 0);
        DLG_LayerChangeResponderSlot() = [&](const char*, unsigned short* layer) {
            *layer = walls;
            return short(1);
        };
        instream_options(kEditMenu, 15);
        EXPECT_EQ(c->m_flags.layerId, walls);
        DLG_LayerChangeResponderSlot() = nullptr;
        // Show Points shows the selected line's defining points, and again hides them.
        instream_options(kEditMenu, 19);
        EXPECT_NE(c->m_flags.displayBits & ENT_SHOW_POINTS, 0);
        instream_options(kEditMenu, 19);
        EXPECT_EQ(c->m_flags.displayBits & ENT_SHOW_POINTS, 0);
        // Simplify tells what it found.
        boxes.clear();
        instream_options(kEditMenu, 17);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("1"), std::string::npos) << boxes[0].text;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Regenerate All says so when a regeneration fails and ends the running tool either way; Remove
// Links asks first.
TEST_F(CommandTableApp, RegenerateAllAndRemoveLinksReportAndEndTheTool) {
    Step([this] {
        Lines();
        boxes.clear();
        NewOption = 0;
        instream_options(kEditMenu, 21);
        EXPECT_TRUE(boxes.empty()) << "nothing failed";
        EXPECT_NE(NewOption, 0);
        LINKUIO_failHook = [] { return true; };
        instream_options(kEditMenu, 21);
        LINKUIO_failHook = nullptr;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Some links could not be regenerated.");
        EXPECT_EQ(boxes[0].title, "Regenerate");
        SelectOnly(a);
        boxes.clear();
        NewOption = 0;
        instream_options(kEditMenu, 23);
        EXPECT_EQ(boxes.size(), 1u) << "the question before the links go";
        EXPECT_NE(NewOption, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Layout: the layer steps, the isolated layer, the stacking order and the construction lines.
TEST_F(CommandTableApp, TheLayoutCommandsChangeTheLayersAndTheOrder) {
    Step([this] {
        Lines();
        const unsigned short first = layerlist->GetWork();
        const unsigned short next =
            layerlist->AddLayer(LAYER_TYPE_USER, "Next", 0, 1, 0, nullptr, 0);
        layerlist->SetWork(first);
        instream_options(kLayoutMenu, 2);
        EXPECT_EQ(layerlist->GetWork(), next) << "Next Layer";
        instream_options(kLayoutMenu, 3);
        EXPECT_EQ(layerlist->GetWork(), first) << "Previous Layer";
        DLG_LayerChangeResponderSlot() = [&](const char*, unsigned short* layer) {
            *layer = next;
            return short(1);
        };
        instream_options(kLayoutMenu, 1);
        DLG_LayerChangeResponderSlot() = nullptr;
        EXPECT_EQ(layerlist->GetWork(), next) << "the isolated layer is the work layer";
        EXPECT_EQ(layerlist->IsVisible(first), 0) << "the others are hidden";
        layerlist->SetAllVisible(1, LAYER_TYPE_ANY, 1, LAYER_NONE);
        // Move to Back puts the selected line first in the list, Move to Front last.
        SelectOnly(c);
        NewOption = 0;
        instream_options(kArrangeMenu, 4);
        EXPECT_EQ(thelist->GetFirst()->Data(), c);
        EXPECT_NE(NewOption, 0) << "the command ends the running tool";
        instream_options(kArrangeMenu, 2);
        SelectOnly(a);
        instream_options(kArrangeMenu, 2);
        EntListElement* last = thelist->GetFirst();
        while (last->Next())
            last = last->Next();
        EXPECT_EQ(last->Data(), a);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// View > Show Axis and Show Grid switch their state with their check marks; the cursor zooms
// (0.75 out, 1.25 in) divide the view's width by their factors.
TEST_F(CommandTableApp, TheViewSwitchesFollowTheirMenuItemsAndTheCursorZoomsScale) {
    Step([] {
        const short axis = prefs->m_general->m_axisShown;
        instream_options(kViewMenu, 32);
        EXPECT_NE(prefs->m_general->m_axisShown, axis);
        EXPECT_EQ(Checked(kViewMenu, 32), prefs->m_general->m_axisShown != 0);
        instream_options(kViewMenu, 32);
        EXPECT_EQ(prefs->m_general->m_axisShown, axis);
        const bool grid = prefs->m_grid->QryShowGrid() != 0;
        instream_options(kViewMenu, 117);
        EXPECT_NE(prefs->m_grid->QryShowGrid() != 0, grid);
        EXPECT_EQ(Checked(kViewMenu, 117), !grid);
        instream_options(kViewMenu, 117);
        EXPECT_EQ(Checked(kViewMenu, 117), grid);
        const double width = curDrawView->viewMax.x - curDrawView->viewMin.x;
        instream_options(kViewMenu, 65);
        EXPECT_NEAR(curDrawView->viewMax.x - curDrawView->viewMin.x, width / 0.75, width * 1e-6);
        instream_options(kViewMenu, 66);
        EXPECT_NEAR(curDrawView->viewMax.x - curDrawView->viewMin.x, width / 0.75 / 1.25,
                    width * 1e-6);
    });
    EXPECT_EQ(Run(), 0);
}

// The shortcut-only commands of menu 166: snap filters, snapping, shading toggles (none while
// the static mode is fixed), speech's beeps and the fit-to-page message.
TEST_F(CommandTableApp, TheModesCommandsToggleSnapsShadingAndSpeech) {
    Step([] {
        struct Filter {
            short item, option;
        };
        for (Filter f : {Filter{4, SNAP_FACEEDGE}, Filter{8, SNAP_INTERSECTION},
                         Filter{15, SNAP_ENDPOINT}, Filter{24, SNAP_GRID}}) {
            SCOPED_TRACE(f.item);
            const short before = SmartCursor->GetFilterOption(f.option);
            instream_options(kShortcutCommandsMenu, f.item);
            EXPECT_NE(SmartCursor->GetFilterOption(f.option), before);
            instream_options(kShortcutCommandsMenu, f.item);
            EXPECT_EQ(SmartCursor->GetFilterOption(f.option), before);
        }
        const short snaps = SmartCursor->SnapsEnabled(1);
        instream_options(kShortcutCommandsMenu, 9);
        EXPECT_NE(SmartCursor->SnapsEnabled(1), snaps);
        instream_options(kShortcutCommandsMenu, 9);
        // Gouraud with edges from wireframe and back; a fixed static mode is left alone.
        RenderOptions.staticMode = 1;
        instream_options(kShortcutCommandsMenu, 13);
        EXPECT_EQ(RenderOptions.staticMode, 4);
        EXPECT_EQ(RenderOptions.renderMode, 4);
        instream_options(kShortcutCommandsMenu, 13);
        EXPECT_EQ(RenderOptions.staticMode, 1);
        RenderOptions.staticMode = 9;
        instream_options(kShortcutCommandsMenu, 25);
        EXPECT_EQ(RenderOptions.staticMode, 9);
        RenderOptions.staticMode = 1;
        // Speech off gives two beeps, on one.
        const long beeps = SYS_BeepCount();
        instream_options(kShortcutCommandsMenu, 20);
        EXPECT_EQ(SYS_BeepCount() - beeps, 1) << "on";
        instream_options(kShortcutCommandsMenu, 20);
        EXPECT_EQ(SYS_BeepCount() - beeps, 3) << "off";
        // Fit to page on a printer of 8 by 10 inches at 72 dots: one page each way, the scale
        // told on the prompt line for at least a second.
        ASSERT_NE(globals->m_pageProps, nullptr);
        DRAWSIZE_XDotsPerInch = DRAWSIZE_YDotsPerInch = 72;
        DRAWSIZE_UsableLeft = DRAWSIZE_UsableTop = 0;
        DRAWSIZE_UsableRight = 8 * 72;
        DRAWSIZE_UsableBottom = 10 * 72;
        Line(Pt3D(0, 0, 0), Pt3D(40, 10, 0));
        const unsigned start = SYS_Timer(nullptr);
        const long messages = promptState.count;
        instream_options(kShortcutCommandsMenu, 12);
        EXPECT_GE(SYS_Timer(nullptr) - start, 60u);
        EXPECT_EQ(promptState.count - messages, 2) << "the scale, then the prompt again";
        const DrawSizeProps& page = *globals->m_pageProps;
        EXPECT_FALSE(page.tiled);
        EXPECT_TRUE(page.showPageBreaks);
        EXPECT_DOUBLE_EQ(page.width, -8);
        EXPECT_DOUBLE_EQ(page.height, -10);
        EXPECT_LT(page.scale, 8.0 / 40) << "forty inches of lines on eight of paper";
        DRAWSIZE_XDotsPerInch = DRAWSIZE_YDotsPerInch = 0;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The in-stream hook runs before and after every pair, also one the table does not name.
TEST_F(CommandTableApp, TheInStreamHookBracketsEveryPairEvenOneWithNoCommand) {
    static std::vector<std::pair<short, short>> calls;
    Step([] {
        calls.clear();
        globals->SetExecuteInstreamCmd([](short m, short i, short phase) -> short {
            calls.emplace_back(m, phase ? i : short(-i));
            return 0;
        });
        instream_options(120, 7);
        globals->SetExecuteInstreamCmd(nullptr);
        const std::vector<std::pair<short, short>> want = {{120, 7}, {120, -7}};
        EXPECT_EQ(calls, want);
        EXPECT_FALSE(INSTREAM_HasCommand(120, 7));
    });
    EXPECT_EQ(Run(), 0);
}

// The drawing the commands journey opens: a red line on layer Red and a blue one crossing it on
// layer Blue, drawn after it, with Red the work layer; kept in the binary form (QM_UPDATE_GOLDEN
// writes it anew).
TEST_F(CommandTableApp, TheJourneysFixtureDrawingOpensWithItsCrossingLines) {
    Step([this] {
        const std::string kept = std::string(QM_JOURNEY_DATA) + "/commands.vq3";
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            const unsigned short red =
                layerlist->AddLayer(LAYER_TYPE_USER, "Red", 0, 1, 0, nullptr, 0);
            const unsigned short blue =
                layerlist->AddLayer(LAYER_TYPE_USER, "Blue", 0, 1, 0, nullptr, 0);
            struct Stroke {
                Pt3D from, to;
                RGB8 colour;
                unsigned short layer;
            };
            const Stroke strokes[] = {{Pt3D(1, 1, 0), Pt3D(5, 5, 0), RGB8(255, 0, 0), red},
                                      {Pt3D(1, 5, 0), Pt3D(5, 1, 0), RGB8(0, 0, 255), blue}};
            for (const Stroke& k : strokes) {
                LineClass* line = Line(k.from, k.to);
                line->m_flags.pen.SetRGB(k.colour);
                line->m_flags.pen.SetWidth(6.0f);
                line->m_flags.layerId = k.layer;
            }
            layerlist->SetWork(red);
            instream_options(kViewMenu, 25);
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        Reopen(kept, 2);
        const unsigned short red = layerlist->FindByNameUser("Red", 1, 0);
        const unsigned short blue = layerlist->FindByNameUser("Blue", 1, 0);
        ASSERT_NE(red, LAYER_NONE);
        ASSERT_NE(blue, LAYER_NONE);
        EXPECT_EQ(layerlist->GetWork(), red);
        std::vector<unsigned short> layers;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            layers.push_back(el->Data()->m_flags.layerId);
        EXPECT_EQ(layers, (std::vector<unsigned short>{red, blue})) << "blue drawn last";
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (kvoWindowClass* w = WINDOW_AtSlot(s); w && w->kind == kWinDrawing) {
                WINDOW_SetCurrentWindow(w->id, 0);
                WINDOW_SetFileChanged(0);
            }
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
