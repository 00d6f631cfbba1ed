// The wire geometry settings dialog on the drawing's settings, and the colour lists with their
// picker entry that the render dialogs share.

#include "display/views/docwindow.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/tests/renderdlg_fixture.h"
#include "interaction/dialogs/wireframedlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "model/entities/entlist.h"
#include "model/render/renderutils.h"
#include "model/render/wireframeprops.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using W = kvoWireframeGeometrySettingsDlgC;

// Checks the wireframe settings dialog from the outside. Most tests put a script into
// DLG_WireframeScriptSlot and call WIREFRAMEGEOMETRYSETDLG; the script reads and works the
// controls and presses a button, and the test then compares the drawing's properties and
// WINDOW_fileChangedState. Others build the dialog object directly, call the colour list functions
// on a hand-made list, or post real keys with the slot empty. TearDown empties the slot because
// the scripts capture locals of the test by reference, and those are gone once the test returns.
class WireframeDlg : public RenderDialogTest {
protected:
    void TearDown() override {
        DLG_WireframeScriptSlot() = nullptr;
        RenderDialogTest::TearDown();
    }
    static bool Checked(kvoDialog& d, unsigned id) {
        return static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->IsChecked() == 1;
    }
    // The distinct colours of colour-table entries 0 to 8.
    static size_t TableColours() {
        std::set<unsigned> seen;
        for (int i = 0; i <= 8; ++i) {
            short ok = 0;
            const RGB8 c = rgbTable->IndexToRGB(i, &ok);
            // Packs the colour into one key, so 255, 0, 0 becomes 0xFF0000 and equal colours count
            // once, just as the lists show them once. Entries the table does not confirm through
            // ok are left out.
            if (ok) seen.insert(unsigned(c.red) << 16 | unsigned(c.green) << 8 | c.blue);
        }
        return seen.size();
    }
    // Gives a reference, so values set before the dialog opens and read after it closes are the
    // drawing's own.
    WireframeGeometryRenderProperties& Drawing() {
        return *RENU_GetWireframeGeometryRenderProperties(1);
    }
};

TEST_F(WireframeDlg, ANewDrawingShowsTheDefaults) {
    // The expectations sit inside the script; without this flag the test would also pass if the
    // script were never called.
    bool seen = false;
    DLG_WireframeScriptSlot() = [&](kvoDialog& d) {
        seen = true;
        EXPECT_TRUE(Checked(d, W::kWireframeOn));
        EXPECT_FALSE(Checked(d, W::kUseCommonWeight));
        EXPECT_FALSE(Checked(d, W::kUseCommonColour));
        EXPECT_FALSE(Enabled(d, W::kCommonWeight));
        EXPECT_FALSE(Enabled(d, W::kCommonColour));
        EXPECT_TRUE(Enabled(d, W::kShadowCast));
        EXPECT_EQ(Index(d, W::kCommonWeight), 0);
        EXPECT_EQ(Index(d, W::kEdgesWeight), 0);
        const auto weights = Items(d, W::kEdgesWeight);
        // Entry i stands for weight i + 1, so index 0 reads 1 and index 18 reads 19. A failed
        // ASSERT leaves only the lambda, which still keeps weights[18] from being read out of
        // range.
        ASSERT_EQ(weights.size(), 19u);
        EXPECT_EQ(weights[0], "1 " + SS_Text(2354));
        EXPECT_EQ(weights[18], "19 " + SS_Text(2354));
        const auto colours = Items(d, W::kCommonColour);
        ASSERT_FALSE(colours.empty());
        EXPECT_EQ(colours.back(), SS_Text(2355));
        // Looks up the text at the selected index instead of assuming where black stands in the
        // list.
        EXPECT_EQ(colours[size_t(Index(d, W::kCommonColour))],
                  rgbTable->RGBToName(RGB8(0, 0, 0), nullptr, 0, 0));
        EXPECT_FALSE(Checked(d, W::kShadowCast));
        EXPECT_FALSE(Checked(d, W::kShadowReceive));
        EXPECT_TRUE(Checked(d, W::kEdgesOn));
        EXPECT_TRUE(Checked(d, W::kVisibleEdges));
        EXPECT_FALSE(Checked(d, W::kSilhouetteEdges));
        EXPECT_FALSE(Checked(d, W::kHiddenEdges));
        Press(d, kvoIdCancel);
    };
    // The return value is 1 although the script cancelled, so only the changed state below tells
    // Cancel from OK.
    EXPECT_EQ(WIREFRAMEGEOMETRYSETDLG(0, 0), 1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(WINDOW_fileChangedState, 0);
}

TEST_F(WireframeDlg, OkWritesTheSettingsAndAnUntouchedWeightComesBackAsItWas) {
    WireframeGeometryRenderProperties& w = Drawing();
    // Neither 2.7 nor 0.5 has an entry of its own in a list of whole weights. The first falls back
    // to the entry for 2, the second selects nothing.
    w.m_commonLineWeight = 2.7f;
    w.m_edgesLineWeight = 0.5f;
    w.m_useCommonLineWeight = 1;
    // Starts at -2 because -1 is a real answer here, meaning no selection.
    int commonAt = -2, edgesAt = -2;
    DLG_WireframeScriptSlot() = [&](kvoDialog& d) {
        commonAt = Index(d, W::kCommonWeight);
        edgesAt = Index(d, W::kEdgesWeight);
        // The ticks and the choice come while their controls are still enabled; the two switches
        // that disable them follow.
        Tick(d, W::kShadowCast, 1);
        Tick(d, W::kHiddenEdges, 1);
        Tick(d, W::kVisibleEdges, 0);
        // Index 4 is weight 5, the value expected in the drawing afterwards.
        Choose(d, W::kEdgesWeight, 4);
        // Off keeps the values of the controls it disables, and OK writes them back.
        Tick(d, W::kWireframeOn, 0);
        for (unsigned id : {103u, 105u, 106u, 108u, 109u, 110u})
            EXPECT_FALSE(Enabled(d, id)) << id;
        Tick(d, W::kEdgesOn, 0);
        for (unsigned id = 113; id <= 119; ++id)
            EXPECT_FALSE(Enabled(d, id)) << id;
        Press(d, kvoIdOK);
    };
    WIREFRAMEGEOMETRYSETDLG(0, 0);
    EXPECT_EQ(commonAt, 1) << "2.7 shows as 2";
    EXPECT_EQ(edgesAt, -1) << "no entry below 1";
    // The control showed 2, so writing back the shown entry would have turned 2.7 into 2. Only a
    // weight the user chose anew may replace the stored one.
    EXPECT_FLOAT_EQ(w.m_commonLineWeight, 2.7f);
    EXPECT_FLOAT_EQ(w.m_edgesLineWeight, 5.0f);
    EXPECT_EQ(w.m_shadowCast, 1);
    EXPECT_EQ(w.m_hiddenEdges, 1);
    EXPECT_EQ(w.m_visibleEdges, 0);
    EXPECT_EQ(w.m_wireframeIsOn, 0);
    EXPECT_EQ(w.m_edgesIsOn, 0);
    EXPECT_EQ(w.m_useCommonLineWeight, 1);
    EXPECT_EQ(WINDOW_fileChangedState, 1);
}

TEST_F(WireframeDlg, TheColourListsOfferTheTableColoursOnceAndAPickedOneUntilTheEnd) {
    struct Case {
        RGB8 colour;
        size_t extra; // entries beyond the table's colours and the picker entry
    };
    short ok = 0;
    const RGB8 inTable = rgbTable->IndexToRGB(3, &ok);
    // The first colour is already in the table and adds nothing; the second is not, so its list
    // grows by one. With nine distinct table colours the lists would hold 10 and 11 entries,
    // picker entry included.
    for (Case c : {Case{inTable, 0}, Case{RGB8(12, 34, 56), 1}}) {
        SCOPED_TRACE(int(c.colour.red));
        W d(0, 1);
        // The colour must be in v before event 257 is sent, because the list is expected to
        // include it after that event.
        d.v.edgesColour = c.colour;
        Send(d, kvoIdDialog, kvoEventDlg(257));
        EXPECT_EQ(Items(d, W::kEdgesColour).size(), TableColours() + c.extra + 1);
        unsigned at = 0;
        // The position in the dialog's colour list must equal the drop-down's index, so both have
        // to keep the same order.
        ASSERT_TRUE(_FindColor(d.EdgesColours(), c.colour, at));
        EXPECT_EQ(Index(d, W::kEdgesColour), int(at));
    }
    // The picker entry: a picked colour joins the list, selected; cancelled, the old entry
    // comes back. The dialog cancelled, the drawing keeps its colour.
    DLG_WireframeScriptSlot() = [&](kvoDialog& d) {
        auto& dlg = static_cast<W&>(d);
        // The count includes the picker entry, which is last, so n - 1 selects it.
        const size_t n = Items(d, W::kCommonColour).size();
        SYS_SetColorPickerResponder([](const char*, const unsigned short*, unsigned short* p) {
            // The picker answers with 16 bits per channel: 0x1111 arrives in the dialog as 0x11.
            p[0] = 0x1111;
            p[1] = 0x2222;
            p[2] = 0x3333;
            return true;
        });
        Tick(d, W::kUseCommonColour, 1);
        EXPECT_TRUE(Enabled(d, W::kCommonColour));
        Choose(d, W::kCommonColour, unsigned(n - 1));
        EXPECT_EQ(dlg.v.commonLineColour, RGB8(0x11, 0x22, 0x33));
        // The new colour takes position n - 1 and pushes the picker entry to n, which is why the
        // later choice uses n.
        EXPECT_EQ(Items(d, W::kCommonColour).size(), n + 1);
        EXPECT_EQ(Index(d, W::kCommonColour), int(n - 1));
        // Moves the selection to a known entry, so the cancelled pick below has something definite
        // to return to.
        Choose(d, W::kCommonColour, 0);
        short okay = 0;
        EXPECT_EQ(dlg.v.commonLineColour, rgbTable->IndexToRGB(0, &okay));
        SYS_SetColorPickerResponder(
            [](const char*, const unsigned short*, unsigned short*) { return false; });
        Choose(d, W::kCommonColour, unsigned(n));
        EXPECT_EQ(Index(d, W::kCommonColour), 0) << "the chosen entry again";
        EXPECT_EQ(dlg.v.commonLineColour, rgbTable->IndexToRGB(0, &okay));
        Press(d, kvoIdCancel);
    };
    WIREFRAMEGEOMETRYSETDLG(0, 0);
    // The script changed only the dialog's v; nothing reaches the drawing without OK.
    EXPECT_EQ(Drawing().m_commonLineColour, RGB8(0, 0, 0));
    EXPECT_EQ(Drawing().m_useCommonLineColour, 0);
    EXPECT_EQ(WINDOW_fileChangedState, 0);
}

TEST_F(WireframeDlg, TheColourListFunctions) {
    kvoList list(sizeof(_COLORDATAtag), 20);
    RGB8 red(255, 0, 0), blue(0, 0, 255);
    // An arbitrary start value that shows whether a failed search writes to its output.
    unsigned at = 77;
    EXPECT_FALSE(_FindColor(list, red, at));
    EXPECT_EQ(at, 77u) << "left alone";
    _AppendColor(list, red);
    _AppendColor(list, blue);
    _AppendColor(list, red);
    // The second red was dropped, as appending skips a colour already in the list.
    EXPECT_EQ(list.Qty(), 2);
    // A list built elsewhere may hold a colour twice: the last one counts.
    _COLORDATAtag again{red, -1};
    list.Add(&again);
    EXPECT_TRUE(_FindColor(list, red, at));
    EXPECT_EQ(at, 2u);
    // None of these numbers adds an entry; the count stays at the two appended colours plus the
    // duplicate.
    for (long bad : {-1L, 512L, 100000L})
        _AppendColor(list, bad);
    EXPECT_EQ(list.Qty(), 3);
    const auto* first = static_cast<const _COLORDATAtag*>(list.Data(0));
    EXPECT_EQ(first->tableIndex, rgbTable->RGBToIndex(red, -1, 0));
    // Loaded into a drop-down: a colour the list lacks selects nothing.
    W d(0, 1);
    auto* dd = static_cast<kvoDropDownControl*>(d.FindCtl(W::kEdgesColour));
    // A start value that is neither result expected below, so each load must be seen to write it.
    unsigned chosen = 5;
    _LoadColorList(list, dd, RGB8(9, 9, 9), &chosen);
    EXPECT_EQ(chosen, 0xFFFFFFFFu);
    EXPECT_EQ(Index(d, W::kEdgesColour), -1);
    // Three list entries, the duplicate included, plus the picker entry.
    EXPECT_EQ(Items(d, W::kEdgesColour).size(), 4u);
    _LoadColorList(list, dd, blue, &chosen);
    EXPECT_EQ(chosen, 1u);
    EXPECT_EQ(Index(d, W::kEdgesColour), 1);
}

// The real modal loop: Escape cancels, Return presses the default OK.
TEST_F(WireframeDlg, TheKeysEndTheRealDialog) {
    Drawing().m_shadowCast = 1;
    // The key is posted beforehand, since the call below does not return until the dialog has
    // ended.
    Q().PostKeyDown(27, 53);
    EXPECT_EQ(WIREFRAMEGEOMETRYSETDLG(0, 0), 1);
    EXPECT_EQ(WINDOW_fileChangedState, 0);
    PressReturn();
    WIREFRAMEGEOMETRYSETDLG(0, 0);
    // OK marks the drawing as changed even though no control was touched.
    EXPECT_EQ(WINDOW_fileChangedState, 1);
    EXPECT_EQ(Drawing().m_shadowCast, 1) << "written back as shown";
    EXPECT_FLOAT_EQ(Drawing().m_commonLineWeight, 1.0f);
}

} // namespace
