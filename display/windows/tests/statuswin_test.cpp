/*
 * Exercises the status window's widgets by sending clicks at fixed window coordinates and checking
 * the work layer, the rectangles and the pop-up's contents. The fixture creates a status window,
 * installs the widget hooks and puts a fresh layer list into the global layerlist. Pop-up tests
 * replace the menu with ChooseByLabel, which records the labels in gOffered and picks the one
 * equal to gChoose. Those two globals outlive a test, so a test sets or clears gChoose before it
 * clicks.
 */
#include "display/windows/statuswin.h"
#include "interaction/ui/testing/palette_fixture.h"

#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/layers.h"
#include "platform/ui/menubar.h"

#include <memory>
#include <string>

namespace {

// Owns the layer list that the global pointer refers to during a test, and undoes every global it
// set so that the next test starts clean.
class StatusTest : public PaletteTest {
protected:
    void SetUp() override {
        PaletteTest::SetUp();
        ASSERT_TRUE(WINDOW_CreateStatusWindow());
        WINDOW_InstallStatusWidgets();
        layers = std::make_unique<LayerClass>(1, "");
        layerlist = layers.get();
    }
    void TearDown() override {
        WINDOW_layerMenuChooser = nullptr;
        // Cleared before the list is released, so the global never points at a destroyed object.
        layerlist = nullptr;
        layers.reset();
        WINDOW_drawPopupsHook = nullptr;
        WINDOW_selectPopupsHook = nullptr;
        WINDOW_showFreeMemoryHook = nullptr;
        StatusWindowId = -1;
        PaletteTest::TearDown();
    }
    std::unique_ptr<LayerClass> layers;
};

// What the layer pop-up offered, and the item to choose.
std::vector<std::string> gOffered;
std::string gChoose;

// Answers a menu position, which equals the item number only for the layers, since they come first
// and are numbered from 1. The separator and the fixed numbers 251 and 252 break that match
// further down. With gChoose empty it answers 0, no choice.
short ChooseByLabel(kvoPopupMenu& menu) {
    gOffered.clear();
    short chosen = 0;
    for (short pos = 1; pos <= menu.CountItems(); ++pos) {
        char label[300];
        menu.GetString(pos, label, sizeof label);
        gOffered.emplace_back(label);
        if (!gChoose.empty() && gChoose == label) chosen = pos;
    }
    return chosen;
}

TEST_F(StatusTest, WidgetsStandAtTheLeftEnd) {
    // The rectangles are set while drawing, so they are read only after this call. The expected
    // bottom of 42 is the status window's height.
    WINDOW_DrawPopups();
    const StatusWidgets& w = WINDOW_StatusWidgets();
    struct Case {
        const char* name;
        kvoRect got, want;
    } cases[] = {
        {"free memory", w.memory, {0, 24, 70, 42}},
        {"previous layer", w.previous, {69, 24, 86, 42}},
        {"work layer", w.layer, {85, 24, 285, 42}},
        {"next layer", w.next, {284, 24, 300, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got.left, c.want.left);
        EXPECT_EQ(c.got.right, c.want.right);
        EXPECT_EQ(c.got.top, c.want.top);
        EXPECT_EQ(c.got.bottom, c.want.bottom);
    }
}

TEST_F(StatusTest, ClicksAboveTheWidgetsGoToTheQuickBar) {
    QuickBarClass bar;
    gQBar = &bar;
    EXPECT_EQ(WINDOW_SelectPopups(StatusWindowId, 10, 10), 1) << "the bar's plane-mode box";
    // Height 22 is the boundary: the widgets start above 22, so this click still goes to the bar.
    EXPECT_EQ(WINDOW_SelectPopups(StatusWindowId, 50, 22), 0) << "the bar's edge takes nothing";
    EXPECT_EQ(WINDOW_SelectPopups(StatusWindowId, 50, 30), 1) << "a widget";
    EXPECT_EQ(WINDOW_SelectPopups(StatusWindowId + 1, 50, 30), 0) << "another window";
    // The bar is a local object, so the global must let go of it before the test returns.
    gQBar = nullptr;
}

TEST_F(StatusTest, TheArrowsStepThroughTheLayers) {
    const unsigned short work = layerlist->GetWork();
    // x = 75 lies in the previous arrow (70 to 85) and 290 in the next arrow (285 to 299). One
    // step each way must lead back to the starting layer.
    WINDOW_SelectPopups(StatusWindowId, 75, 30);
    EXPECT_NE(layerlist->GetWork(), work);
    WINDOW_SelectPopups(StatusWindowId, 290, 30);
    EXPECT_EQ(layerlist->GetWork(), work);
    globals->m_symbolMode = 1;
    WINDOW_SelectPopups(StatusWindowId, 75, 30);
    EXPECT_EQ(layerlist->GetWork(), work) << "ignored while a symbol is edited";
    globals->m_symbolMode = 0;
}

TEST_F(StatusTest, TheLayerPopupIndentsAndChoosesByItsOwnNumbers) {
    const unsigned short a = layerlist->AddLayerUser("Outer", 0, 0);
    const unsigned short b = layerlist->AddLayerUser("Middle", a, 0);
    layerlist->AddLayerUser("Inner", b, 0);
    // Enough layers that ids pass 255; the early ones go again so that id 300 is listed.
    unsigned short last = 0;
    std::vector<unsigned short> early;
    // An id above 255 is needed to show that ids are not used as item numbers: 300 cut to its low
    // byte is 44. Deleting the layers with ids below 150 keeps layer 300 within the first 250
    // items.
    while (last < 320) {
        last = layerlist->AddLayerUser(("L" + std::to_string(last + 1)).c_str(), 0, 0);
        if (last < 150) early.push_back(last);
    }
    for (unsigned short id : early)
        layerlist->DeleteLayer(id, 0, 0);
    ASSERT_TRUE(layerlist->LayerExists(300));
    char name[64];
    layerlist->GetName(300, name, sizeof name);
    gChoose = name;
    WINDOW_layerMenuChooser = &ChooseByLabel;
    WINDOW_SelectPopups(StatusWindowId, 150, 30);
    EXPECT_EQ(layerlist->GetWork(), 300) << "layer 300 is not item 44's layer";
    bool middle = false, inner = false;
    for (const std::string& label : gOffered) {
        // Three spaces a level: Middle is one level below Outer, Inner two.
        middle = middle || label == "   Middle";
        inner = inner || label == "      Inner";
    }
    EXPECT_TRUE(middle);
    EXPECT_TRUE(inner);
    EXPECT_EQ(gOffered.back(), "Layers");
}

TEST_F(StatusTest, AtMost250LayersAreListed) {
    // 20 more than the limit, so the list has to be cut.
    for (int i = 0; i < 270; ++i)
        layerlist->AddLayerUser(("Layer " + std::to_string(i)).c_str(), 0, 0);
    // Drops the label a previous test may have left; the chooser then picks nothing and only
    // records the items.
    gChoose.clear();
    WINDOW_layerMenuChooser = &ChooseByLabel;
    WINDOW_SelectPopups(StatusWindowId, 150, 30);
    ASSERT_GE(gOffered.size(), 3u);
    EXPECT_EQ(gOffered.size(), 250u + 3u) << "250 layers, a separator, New Layer and Layers";
}

} // namespace
