// Hot buttons in the running application: one made by the point tool's hot-button mode from
// typed coordinates steps the work layer when clicked, and hot buttons come back from both file
// forms with their fields.
#include "app/tests/running_app.h"

#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/hotbutton.h"
#include "model/entities/layers.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_windows.h"
#include "tools/curves/curvetools.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr short kLineFamily = 1;
constexpr short kPointOption = 4;
constexpr unsigned char kHotButtonMode = 3;

class HotButtonApp : public RunningApp {
protected:
    static std::vector<HotButtonClass*> Buttons() {
        std::vector<HotButtonClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data();
                d && !d->m_flags.deleted && d->m_flags.type == ENT_HOTBUTTON)
                out.push_back(static_cast<HotButtonClass*>(d));
        return out;
    }
    // The point tool in its hot-button mode, reached from the tools palette's line family.
    void PointToolInHotButtonMode() {
        Step([this] {
            LastPointSelect = kHotButtonMode;
            ASSERT_NE(line_popup, nullptr);
            POPUP_SetCurOption(line_popup->GetMenuID(), kPointOption);
            script.PostMouseDown(2 + 17, short(76 + kLineFamily * 24 + 12));
            script.PostMouseUp(2 + 17, short(76 + kLineFamily * 24 + 12));
        });
    }
    // Coordinates typed into the quick bar as the tool shows it.
    static void Type(double x, double y, const char* z) {
        char texts[3][255] = {};
        std::snprintf(texts[0], 255, "%.17g", x);
        std::snprintf(texts[1], 255, "%.17g", y);
        std::snprintf(texts[2], 255, "%s", z);
        QBAR_Hilite(static_cast<EntData*>(nullptr));
        HOTBTN_QBCreate(texts, nullptr, 0, 0);
    }
    static void Quit() { WINDOW_SetFileChanged(0); }
};

TEST_F(HotButtonApp, AButtonTypedInThePointToolStepsTheWorkLayerWhenClicked) {
    unsigned short first = 0, next = 0;
    HotButtonClass* button = nullptr;
    Step([&] {
        script.waitForSteps = true;
        first = layerlist->AddLayerUser("first", 0, 0);
        layerlist->AddLayerUser("second", 0, 0);
        layerlist->SetWork(first);
        next = layerlist->FindNext(first, LAYER_TYPE_USER, 1, LAYER_NONE);
        ASSERT_NE(next, LAYER_NONE);
    });
    PointToolInHotButtonMode();
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, kLineFamily);
        const Pt3D at = Model(400, 300);
        Type(at.x, at.y, "not a number");
        const std::vector<HotButtonClass*> buttons = Buttons();
        ASSERT_EQ(buttons.size(), 1u);
        button = buttons[0];
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "New Hot Button");
        EXPECT_STREQ(button->m_data.label, "HOT");
        EXPECT_NEAR(button->m_pts[0].x, at.x, 1e-9);
        EXPECT_EQ(button->m_pts[0].z, 0) << "a field that is not a number reads as 0";
        // The bar on the button moves it instead of making another.
        QBAR_Hilite(button);
        char texts[3][255] = {"0", "0", "0"};
        std::snprintf(texts[0], 255, "%.17g", at.x);
        std::snprintf(texts[1], 255, "%.17g", at.y);
        HOTBTN_QBCreate(texts, nullptr, 0, 0);
        EXPECT_EQ(Buttons().size(), 1u);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Hot Button Position");
        button->m_data.actions = kHotNextLayer | kHotIsolateLayer;
        EXPECT_EQ(layerlist->GetWork(), first);
        // A click away from the button is only a point (the mode's own layer-step point, out
        // of reach of the next click); one on the button's label steps the layer.
        SYS_SetCurrentWindow(CurrentId(), 0);
        short x = 0, y = 0;
        curview->ModToWin(button->m_pts[0], &x, &y);
        ClickLocal(x, short(y + 60));
    });
    Step([&] {
        EXPECT_EQ(layerlist->GetWork(), first) << "a miss";
        short x = 0, y = 0;
        curview->ModToWin(button->m_pts[0], &x, &y);
        SYS_SetCurrentWindow(CurrentId(), 0);
        ClickLocal(short(x + 5), short(y + 3));
    });
    Step([&] {
        EXPECT_EQ(layerlist->GetWork(), next) << "the next layer, and only that";
        EXPECT_NE(next, first);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(HotButtonApp, ButtonsComeBackFromBothFileForms) {
    Step([] {
        const Pt3D at(1, 2, 3);
        auto* b = new HotButtonClass(&at);
        std::strcpy(b->m_data.label, "Front");
        b->m_data.actions = kHotChangeView | kHotRedraw;
        b->m_data.viewCode = 2;
        std::strcpy(b->m_data.layerName, "walls");
        b->m_data.width = 40;
        thelist->Insert(b);
    });
    for (char mode : {char(2), char(1)}) {
        Step([this, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/hot" + std::to_string(mode) + ".qm", mode);
            const std::vector<HotButtonClass*> back = Buttons();
            ASSERT_EQ(back.size(), 1u);
            EXPECT_STREQ(back[0]->m_data.label, "Front");
            EXPECT_EQ(back[0]->m_data.actions, kHotChangeView | kHotRedraw);
            EXPECT_EQ(back[0]->m_data.viewCode, 2);
            EXPECT_STREQ(back[0]->m_data.layerName, "walls");
            EXPECT_EQ(back[0]->m_data.width, 40);
            EXPECT_EQ(back[0]->m_pts[0].y, 2);
            Quit();
        });
    }
    EXPECT_EQ(Run(), 0);
}

// The button's face is measured in its own font, so the clickable width does not follow whatever
// font the window was last left in; drawing it counts as drawing something.
TEST_F(HotButtonApp, AButtonIsMeasuredInItsOwnFaceWhateverFontTheWindowHas) {
    Step([] {
        const Pt3D at(0, 0, 0);
        HotButtonClass b(&at);
        std::strcpy(b.m_data.label, "Front elevation");
        SYS_SetFont(gPromptFont, 40, 1);
        const short wide = b.LabelWidth();
        SYS_SetFont(gPromptFont, 9, 0);
        EXPECT_EQ(b.LabelWidth(), wide);
        EXPECT_GT(wide, 0);
        globals->m_drawn = 0;
        SYS_SetFont(gPromptFont, 40, 1);
        b.Draw(1);
        EXPECT_EQ(globals->m_drawn, 1);
        EXPECT_EQ(b.LabelWidth(), wide) << "drawn in the face it is measured in";
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
