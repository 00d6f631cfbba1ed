// What every tool shows a person: each palette button has its picture (and its pressed look),
// and every tool of every palette, once running, shows each mode button of the prompt bar with
// its picture and each of its option pop-ups with items to choose.

#include "app/tests/running_app.h"

#include "foundation/ui/menuids.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/popupmenu.h"
#include "interaction/ui/promptbar.h"
#include "platform/system/sys_pict.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A tool of the dimension palette by its name and its button's picture, with its count of modes.
struct ModeTool {
    const char* name;
    short button;
    std::size_t modes;
};

class ToolFaces : public RunningApp {
protected:
    std::vector<std::string> blank;
    void Blank(std::string const& where) { blank.push_back(where); }
    static bool HasPicture(short id) { return SYS_GetPicture(short(std::abs(id))) != 0; }

    // Runs each of the dimension palette's tools named (by its name and its button's picture) and
    // checks that every mode button of its bar has a tip and a picture no other mode of it shows.
    void ExpectModesOfTheirOwn(std::vector<ModeTool> const& tools) {
        std::vector<std::string> seen;
        for (ModeTool const& tool : tools) {
            Step([tool] {
                PopUpClass* palette = nullptr;
                POPUP_GetPopup(kToolsMenu, &palette);
                ASSERT_NE(palette, nullptr);
                for (short item = 0; item < palette->GetNumItems(); ++item) {
                    PopUpClass* options = nullptr;
                    if (palette->GetChildID(item) != -1)
                        POPUP_GetPopup(palette->GetChildID(item), &options);
                    for (short option = 0; options && option < options->GetNumItems(); ++option)
                        if (options->GetItemStr(option) == tool.name &&
                            options->GetPType(option) == tool.button) {
                            POPUP_SetCurOption(options->GetMenuID(), option);
                            POPUP_SetCurOption(kToolsMenu, item);
                            globals->m_menuId = kToolsMenu;
                            globals->m_menuItem = item;
                            NewOption = 1;
                            return;
                        }
                }
                ADD_FAILURE() << "no " << tool.name << " tool";
            });
            Step([] {}); // the tool's loop starts and builds its bar
            Step([tool, &seen] {
                ASSERT_NE(Prompt, nullptr);
                std::vector<std::string> pictures;
                for (int i = 0; i < kPromptFields; ++i) {
                    if (!Prompt->active[i] || Prompt->kind[i] != kPromptMode) continue;
                    SCOPED_TRACE(std::string(tool.name) + " mode " + std::to_string(i));
                    EXPECT_NE(Prompt->help[i][0], '\0') << "a tip";
                    size_t size = 0;
                    const unsigned char* data =
                        SYS_PictureData(SYS_GetPicture(short(std::abs(Prompt->value[i]))), &size);
                    ASSERT_NE(data, nullptr);
                    const std::string picture(reinterpret_cast<const char*>(data), size);
                    EXPECT_EQ(std::count(pictures.begin(), pictures.end(), picture), 0)
                        << "the picture of another mode";
                    pictures.push_back(picture);
                }
                EXPECT_EQ(pictures.size(), tool.modes) << tool.name;
                seen.push_back(tool.name);
            });
        }
        Step([] {
            globals->m_menuId = kToolsMenu;
            globals->m_menuItem = 0;
            NewOption = 1;
            WINDOW_SetFileChanged(0);
        });
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(seen.size(), tools.size());
    }

    // The prompt bar of the running tool: every mode button's picture, every option pop-up's
    // first item.
    void LookAtPromptBar(std::string const& tool) {
        if (!Prompt) return;
        for (int i = 0; i < kPromptFields; ++i) {
            if (!Prompt->active[i]) continue;
            const std::string field = tool + ", field " + std::to_string(i);
            if (Prompt->kind[i] == kPromptMode && !HasPicture(short(Prompt->value[i])))
                Blank(field + ": mode button of picture " + std::to_string(int(Prompt->value[i])));
            if (Prompt->kind[i] == kPromptOption) {
                unsigned first = 1;
                char label[64] = {};
                POPUPMENU_Popup(-int(Prompt->optionMenu[i]), 0, 0, &first, label, sizeof label);
                if (!label[0])
                    Blank(field + ": option pop-up " + std::to_string(Prompt->optionMenu[i]));
            }
        }
    }
};

// The single, baseline and chain modes of the horizontal and vertical dimension tools (the text
// tool has a Horizontal too, hence the button's picture).
TEST_F(ToolFaces, TheLinearDimensionModesEachShowAPictureAndATipOfTheirOwn) {
    ExpectModesOfTheirOwn({{"Horizontal", 1200, 3}, {"Vertical", 1201, 3}});
}

// The nine balloon frames, the horizontal and vertical ordinates, and the callout's datum
// feature, datum target and feature control frame.
TEST_F(ToolFaces, TheBalloonOrdinateAndCalloutModesEachShowAPictureOfTheirOwn) {
    ExpectModesOfTheirOwn({{"Balloon", 550, 9}, {"Ordinates", 1127, 2}, {"GD&T Callout", 225, 3}});
}

TEST_F(ToolFaces, EveryPaletteButtonAndEveryRunningToolShowItsPicturesAndChoices) {
    Step([this] {
        for (PopUpClass* p : _poparray) {
            if (!p || (p->GetKind() != POPUP_PICTS && p->GetKind() != POPUP_SKINS)) continue;
            for (short i = 0; i < p->GetNumItems(); ++i) {
                const short picture = p->GetPType(i);
                const std::string button = p->GetName() + " (" + std::to_string(p->GetMenuID()) +
                                           "), button " + std::to_string(i) + " " +
                                           p->GetItemStr(i);
                if (picture == 1) continue; // an owner-drawn button
                if (!HasPicture(picture)) Blank(button + ": picture " + std::to_string(picture));
                if (p->GetKind() == POPUP_SKINS && !HasPicture(short(picture + 12000)))
                    Blank(button + ": pressed picture " + std::to_string(picture + 12000));
            }
        }
        // Something to work on: tools that act on the selection show their bar with it.
        LineClass* line = Line(Model(150, 200), Model(350, 260));
        gSelect->SelectOne(line, 1, 1, 1);
    });
    // Every tool of the tools palette's families, run one after the other.
    const short families[] = {kToolsMenu,      kMeshToolsMenu,        kSurfaceToolsMenu,
                              kSolidToolsMenu, kDrawingViewToolsMenu, kAssemblyToolsMenu};
    for (short family : families) {
        Step([this, family] {
            PopUpClass* palette = nullptr;
            POPUP_GetPopup(family, &palette);
            ASSERT_NE(palette, nullptr) << family;
            for (short item = 0; item < palette->GetNumItems(); ++item) {
                PopUpClass* options = nullptr;
                const short child = palette->GetChildID(item);
                if (child != -1) POPUP_GetPopup(child, &options);
                const short count = options ? options->GetNumItems() : 1;
                for (short option = 0; option < count; ++option) {
                    const std::string tool = palette->GetName() + " " + std::to_string(item) + "." +
                                             std::to_string(option) +
                                             (options ? " " + options->GetItemStr(option) : "");
                    script.steps.push_front([this, tool] { LookAtPromptBar(tool); });
                    script.steps.push_front([options, family, item, option] {
                        if (options) POPUP_SetCurOption(options->GetMenuID(), option);
                        POPUP_SetCurOption(family, item);
                        globals->m_menuId = family;
                        globals->m_menuItem = item;
                        NewOption = 1;
                    });
                }
            }
        });
    }
    Step([this] {
        std::string all;
        for (std::string const& b : blank)
            all += "\n  " + b;
        EXPECT_TRUE(blank.empty()) << "shown blank:" << all;
        globals->m_menuId = kToolsMenu;
        globals->m_menuItem = 0;
        NewOption = 1;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
