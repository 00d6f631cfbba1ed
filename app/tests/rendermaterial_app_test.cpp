// The material and shader editor in the running application: New from the render library's
// context menu edits the default material and writes it into the library under the name given;
// Edit Background edits the drawing's background in one undo step; Cancel changes nothing; the
// preview shows the rendered shape, or the picture for a missing preview without the renderer.
#include "app/tests/solidtools_app.h"

#include "foundation/ui/menuids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/addmattolibdlg.h"
#include "interaction/dialogs/rendermaterialdlg.h"
#include "interaction/dialogs/renlibdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/inputset.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/windows/winmenu.h"
#include "model/filemgr/initable.h"
#include "model/filemgr/native_save.h"
#include "model/render/engine/li.h"
#include "model/render/engine/povscene.h"
#include "model/render/engine/testing/kindsengine.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/renderutils.h"
#include "model/render/renderworld.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_menus.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Menu commands are numbered as menu times 256 plus item, so the item alone goes here and the menu
// number is added where the command is looked up and run.
constexpr short kRenLibItem = 15;
// The same numbering with the menu written out: 139 * 256 + 9 = 35593. The foreground test uses
// the next item, 35594.
constexpr unsigned kEditBackground = 139u * 256 + 9;

// The smallest material these tests need: a plain colour and a matte reflectance under category
// Wood and name Oak. SetUp stores it as WoodOak.pwm, category followed by name, the same pattern
// in which the first test expects its new material to be saved.
const char* kOak = "[Material]\nCategory=Wood\nName=Oak\n"
                   "[Color]\nClass=Color\nType=plain\ncolour=150,100,50\n"
                   "[Reflectance]\nClass=Reflectance\nType=matte\nambient factor=1.0\n";

using Editor = kvoRenderMaterialDlgC;

// Each test hands its actions to Step in order and calls Run() last. Input is only posted to the
// script, so what a click does is checked in a later step than the one that posts it. Values that
// pass from step to step are kept in static variables, which the lambdas can use without capturing
// them.
class RenderMaterialApp : public SolidToolsApp {
protected:
    // The base set-up comes first because the library folder is built under root. Oak is the only
    // .pwm written here, and the Cancel test relies on finding exactly one in the folder.
    void SetUp() override {
        SolidToolsApp::SetUp();
        const fs::path p = fs::path(root) / "user/PhotoRender/Materials/WoodOak.pwm";
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before anything reads it.
        std::ofstream(p) << kOak;
    }
    // The environment belongs to the whole process, so a path set by NoRenderer would otherwise
    // carry over into the next test, which may want the real renderer.
    void TearDown() override {
        unsetenv("QM_POVRAY");
        SolidToolsApp::TearDown();
    }
    // Points the renderer's path at a place under root where the tests put nothing; the final 1
    // replaces a value that is already set. It has to be called before an editor opens, since the
    // editor makes its first preview as soon as it shows.
    void NoRenderer() { setenv("QM_POVRAY", (root + "missing/povray").c_str(), 1); }

    // Walks the active dialogs and returns the first one that is both of type T and managed, or
    // null when there is none, so the same call proves that a dialog has opened or has gone. With
    // two editors up it gives the first in the list, which is why the nested editor test has its
    // own search.
    template <class T> static T* Shown() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* t = dynamic_cast<T*>(d); t && t->IsManaged()) return t;
        return nullptr;
    }
    // Posts a real mouse click at the middle of the control: bounds from 100 to 180 across give x
    // = 140. Nothing has happened yet when it returns, so the effect belongs in the next step. A
    // failed assertion leaves only this helper, not the step that called it.
    void Press(kvoDialog& d, unsigned id) {
        kvoRect r;
        ASSERT_TRUE(d.FindCtl(id)->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // Text typed into a field, as its change report gives it.
    static void Type(kvoDialog& d, unsigned id, const char* text) {
        // No keys are posted. The text is put into the control and the change event is sent by
        // hand, so the dialog's handler has run by the time Type returns and the caller can look
        // at the work shader or NeedsUpdate at once.
        kvoControl* c = d.FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        c->SetText(text);
        c->ClrAPISetText();
        kvoEventEdit changed(0x800, c);
        kvoDialog::SysDispatchEvent(&d, id, changed);
    }
    // A click on the item of that text.
    static void Choose(kvoDialog& d, unsigned id, const char* item) {
        // Two kinds of control come through here. A list control is searched row by row for
        // exactly this text and selected by index; anything else is asked to select by text.
        // Setting the item is followed by a list event sent by hand, so the page or type that
        // belongs to the item is in place when Choose returns.
        auto* l = static_cast<kvoBaseListControl*>(d.FindCtl(id));
        bool found = false;
        if (auto* list = dynamic_cast<kvoListControl*>(l)) {
            unsigned n = 0;
            list->GetItemCount(&n);
            for (unsigned i = 0; i < n && !found; ++i) {
                char text[256] = {};
                if (list->GetItem(i, text, sizeof text) && std::string(text) == item)
                    found = list->SetCurItem(i) != 0;
            }
        } else {
            found = l->SetCurItem(item) != 0;
        }
        // An item that is not there stops the helper before the event is sent, so the dialog never
        // hears of a choice that was not made.
        ASSERT_TRUE(found) << item;
        kvoEventList e(short(0xE00), l);
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static std::vector<std::string> Items(kvoDialog& d, unsigned id) {
        std::vector<std::string> out;
        // A drop-down is read by selecting its entries one after another, so the selection in
        // force is noted first and put back at the end. 0xFFFFFFFF stands for no selection.
        if (auto* dd = dynamic_cast<kvoDropDownControl*>(d.FindCtl(id))) {
            unsigned was = 0xFFFFFFFFu;
            if (!dd->GetCurItem(&was, nullptr, 0)) was = 0xFFFFFFFFu;
            // The walk ends at the first index that can't be selected; with five classes, 0 to 4
            // are read and 5 stops it. The limit of 300 only keeps a control that accepts every
            // index from looping on.
            for (unsigned i = 0; i < 300; ++i) {
                unsigned at = 0xFFFFFFFFu;
                // The index is read back as well, because a control might report success and yet
                // stay on another entry; without that check the same text could be collected again
                // and again.
                if (!dd->SetCurItem(i) || !dd->GetCurItem(&at, nullptr, 0) || at != i) break;
                char text[64] = {};
                dd->GetCurItem(text, sizeof text);
                out.push_back(text);
            }
            // Without this the walk would leave the drop-down on its last entry, and a later
            // Current() would report that instead of what the editor had chosen.
            dd->SetCurItem(was);
            return out;
        }
        // A control that is neither a drop-down nor a list gives an empty vector, which then fails
        // the caller's comparison instead of crashing.
        auto* l = dynamic_cast<kvoListControl*>(d.FindCtl(id));
        if (!l) return out;
        unsigned n = 0;
        l->GetItemCount(&n);
        for (unsigned i = 0; i < n; ++i) {
            char text[64] = {};
            l->GetItem(i, text, sizeof text);
            out.push_back(text);
        }
        return out;
    }
    // The cast is unchecked, so the id must belong to a list or drop-down of this dialog. The
    // buffer starts zeroed, so a control that writes nothing into it reads as an empty string.
    static std::string Current(kvoDialog& d, unsigned id) {
        char text[64] = {};
        static_cast<kvoBaseListControl*>(d.FindCtl(id))->GetCurItem(text, sizeof text);
        return text;
    }
    // Asks the system's record of the control instead of the dialog, so it tells what the user
    // would see. A record with a native control answers by its native state, others by their own
    // flag; no record at all counts as disabled.
    static bool Enabled(kvoDialog& d, unsigned id) {
        ControlClass* r = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return r && (r->control ? r->nativeActive : r->enabled != 0);
    }
    // The screen's pixels over the editor's preview rectangle.
    std::vector<uint32_t> PreviewShot(Editor& d) {
        // Takes a screenshot into root and reads it back, so the test sees what was really drawn
        // and not just the image the editor holds. A failure of either step gives an empty result.
        const std::string path = root + "shot.png";
        std::vector<uint32_t> screen, out;
        int sw = 0, sh = 0;
        if (!SYS_WriteScreenshot(path.c_str()) || !SYS_ReadPNG(path.c_str(), &screen, &sw, &sh))
            return out;
        // The preview's client rectangle is 614 - 494 = 120 wide and 186 - 70 = 116 high, the size
        // the render test expects of the preview image. If the dialog's layout moves, these
        // numbers have to move with it.
        kvoPoint a(494, 70), b(614, 186);
        d.ClientToScreen(a);
        d.ClientToScreen(b);
        // Four pixels are left off on each side so that the frame doesn't count, which leaves 112
        // * 108 = 12096 pixels when the whole preview is on the screen. Pixels that fall outside
        // the screenshot are skipped, not read.
        for (int y = a.y + 4; y < b.y - 4; ++y)
            for (int x = a.x + 4; x < b.x - 4; ++x)
                if (x >= 0 && y >= 0 && x < sw && y < sh) out.push_back(screen[size_t(y) * sw + x]);
        return out;
    }
    // Counts the pixels whose red, green and blue each lie within the tolerance. For 224 and a
    // tolerance of 6 a channel may be 218 to 230; one channel outside that drops the pixel.
    static long Near(const std::vector<uint32_t>& px, int r, int g, int b, int tolerance) {
        long n = 0;
        for (uint32_t p : px)
            n += std::abs(int((p >> 16) & 255) - r) <= tolerance &&
                 std::abs(int((p >> 8) & 255) - g) <= tolerance &&
                 std::abs(int(p & 255) - b) <= tolerance;
        return n;
    }
    // Takes the user's way to a new material in four steps: open the palette, filter it to the
    // Wood materials, Control-click the first cell, pick New. The editor is up only in the step
    // that follows, so callers look for it there.
    void OpenNewMaterialFromThePalette() {
        // Static because one step works out the point and later steps click there, when this
        // function's ordinary locals may already be gone.
        static short menuX = 0, menuY = 0;
        Step([] {
            // Looking the item up first makes a missing menu entry fail here, and not later as a
            // palette that never appears.
            kvoMenuItem* it =
                menuBar->Menu()->FindItem(kWindowMenu * 256 + static_cast<unsigned>(kRenLibItem));
            ASSERT_NE(it, nullptr);
            menuBar->Action(kWindowMenu * 256 + static_cast<unsigned>(kRenLibItem));
        });
        Step([] {
            kvoRenderLibraryDlgC* p = RENLIBDLG_pDlg;
            ASSERT_TRUE(p && p->IsManaged());
            p->Move(kvoPoint(560, 600), 0);
            // Selecting an entry from code is followed by the event a user's choice would send,
            // since the palette has to refill its cells for the new type and category before the
            // first cell is looked up.
            for (auto [id, name] : {std::pair{kvoRenderLibraryDlgC::kTypeDD, "Materials"},
                                    std::pair{kvoRenderLibraryDlgC::kCatDD, "Wood"}}) {
                kvoDropDownControl* dd =
                    id == kvoRenderLibraryDlgC::kTypeDD ? p->TypeDD() : p->CatDD();
                ASSERT_TRUE(dd->SetCurItem(name));
                kvoEventDropDown e(short(0xE00), dd);
                kvoDialog::SysDispatchEvent(p, id, e);
            }
            const auto& cells = p->Cells();
            ASSERT_FALSE(cells.empty());
            kvoRect r;
            ASSERT_TRUE(p->CellRect(0, r));
            kvoPoint c(short((r.left + r.right) / 2), short((r.top + r.bottom) / 2));
            // The cell's rectangle is in the palette's client coordinates while the script clicks
            // in screen coordinates.
            p->ClientToScreen(c);
            menuX = c.x, menuY = c.y;
        });
        Step([this] {
            script.PostMove(menuX, menuY);
            // Control with the click asks for the context menu. It is held for the release as
            // well, so both halves of the click carry the same modifier.
            script.PostMouseDown(menuX, menuY, kModControl);
            script.PostMouseUp(menuX, menuY, kModControl);
        });
        // Oak, a separator, Apply, New.
        Step([this] {
            // Items count from 1 and the separator counts too, so New is number 4. A top of 0
            // means that no menu is open. The click lands 9 pixels below the item's top edge,
            // inside its row.
            const short top = SYSMENU_OpenItemTop(4);
            ASSERT_NE(top, 0) << "the menu is open";
            script.PostMove(short(menuX + 30), short(top + 9));
            script.PostMouseDown(short(menuX + 30), short(top + 9));
            script.PostMouseUp(short(menuX + 30), short(top + 9));
        });
    }
};

// Context menu New, class Color, attribute colour 200, 10, 10, OK, then Wood / Oak2 in the
// add-to-library dialog: "WoodOak2.pwm" in the user's materials with that colour. Without the
// renderer the preview shows the picture for a missing preview.
TEST_F(RenderMaterialApp, NewMaterialIsEditedAndGoesIntoTheLibrary) {
    NoRenderer();
    OpenNewMaterialFromThePalette();
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr) << "New opens the material editor";
        EXPECT_EQ(Items(*d, Editor::kClasses),
                  (std::vector<std::string>{"Color", "Displacement", "Reflectance", "Transparency",
                                            "TextureSpace"}));
        EXPECT_EQ(Current(*d, Editor::kClasses), "Color");
        EXPECT_EQ(d->CurrentClass(), 1u);
        EXPECT_EQ(Current(*d, Editor::kTypes), "plain");
        const auto types = Items(*d, Editor::kTypes);
        EXPECT_NE(std::find(types.begin(), types.end(), "checker"), types.end());
        // Status 2 is the missing renderer and 0 a real render. The count still rises to 1,
        // because showing the replacement picture counts as a preview too.
        EXPECT_EQ(d->PreviewStatus(), 2) << "no renderer";
        EXPECT_EQ(d->PreviewCount(), 1) << "the first preview at once";
        // The picture for a missing preview: light grey crossed by darker lines.
        const auto shot = PreviewShot(*d);
        ASSERT_FALSE(shot.empty());
        // Of about 12096 sampled pixels more than 2500 must be the light ground and more than 20
        // the lines. The wide tolerance for the lines accepts channel values from 98 to 158. Both
        // thresholds are far below a full count, so small drawing differences don't matter.
        EXPECT_GT(Near(shot, 224, 224, 224, 6), 2500);
        EXPECT_GT(Near(shot, 128, 128, 128, 30), 20);
        // The order of checks matters: selecting the attribute fills the colour page, and only a
        // value typed afterwards may mark the editor as changed.
        Choose(*d, Editor::kAttributes, "colour");
        ASSERT_EQ(d->ActivePage(), static_cast<ShArgCtlPage*>(&d->ColorPage()));
        EXPECT_EQ(d->NeedsUpdate(), 0) << "showing the page is no edit";
        Type(*d, ColorCtlPage::kRed, "200");
        Type(*d, ColorCtlPage::kGreen, "10");
        Type(*d, ColorCtlPage::kBlue, "10");
        EXPECT_EQ(d->NeedsUpdate(), 1);
        RGB8 c;
        // Typed values reach the work shader at once, before OK; OK only decides whether they are
        // handed on.
        ASSERT_TRUE(d->GetWorkShader()->GetArg("colour", c));
        EXPECT_EQ(c, RGB8(200, 10, 10));
        Press(*d, kvoIdOK);
    });
    Step([this] {
        EXPECT_EQ(Shown<Editor>(), nullptr);
        auto* add = Shown<kvoAddMaterialToLibDlgC>();
        ASSERT_NE(add, nullptr) << "OK goes on to the add-to-library dialog";
        Type(*add, kvoAddMaterialToLibDlgC::kCategory, "Wood");
        Type(*add, kvoAddMaterialToLibDlgC::kName, "Oak2");
        Press(*add, kvoIdOK);
    });
    Step([this] {
        EXPECT_EQ(Shown<kvoAddMaterialToLibDlgC>(), nullptr);
        const fs::path file = fs::path(root) / "user/PhotoRender/Materials/WoodOak2.pwm";
        ASSERT_TRUE(fs::exists(file));
        // Loads the saved file into a fresh material, so the comparison is with what was written
        // to disk and not with an object still in memory.
        kvoRenderMaterial back(file.string().c_str());
        ASSERT_NE(back.Color(), nullptr);
        RGB8 c;
        ASSERT_TRUE(back.Color()->GetArg("colour", c));
        EXPECT_EQ(c, RGB8(200, 10, 10)) << "the render model reads the same shaders back";
        EXPECT_STREQ(back.Name(), "Oak2");
        bool listed = false;
        // The palette stayed open all along, so this also shows that its cells were filled again
        // after the save, without the user choosing the category anew.
        for (const auto& cell : RENLIBDLG_pDlg->Cells())
            listed = listed || cell.name == "Oak2";
        EXPECT_TRUE(listed) << "the grid shows the new material";
    });
    EXPECT_EQ(Run(), 0);
}

// Cancel in the editor: nothing goes into the library and the add-to-library dialog never opens.
TEST_F(RenderMaterialApp, CancelLeavesTheLibraryAlone) {
    NoRenderer();
    OpenNewMaterialFromThePalette();
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        Choose(*d, Editor::kAttributes, "colour");
        // A real edit is made first. Cancelling an untouched editor would prove less, as there
        // would be nothing to throw away.
        Type(*d, ColorCtlPage::kRed, "7");
        Press(*d, kvoIdCancel);
    });
    Step([this] {
        EXPECT_EQ(Shown<Editor>(), nullptr);
        EXPECT_EQ(Shown<kvoAddMaterialToLibDlgC>(), nullptr);
        // Counts files by extension instead of looking for one name, so a material saved under an
        // unexpected name would be noticed as well.
        long pwm = 0;
        for (const auto& e : fs::directory_iterator(fs::path(root) / "user/PhotoRender/Materials"))
            pwm += e.path().extension() == ".pwm";
        EXPECT_EQ(pwm, 1) << "only the Oak of the set-up";
    });
    EXPECT_EQ(Run(), 0);
}

// Edit Background opens the editor in shader mode on the drawing's background: one class,
// greyed; OK makes the edited colour the drawing's in one undo step that Ctrl+Z takes back;
// Cancel changes nothing.
TEST_F(RenderMaterialApp, EditBackgroundChangesTheDrawingsBackgroundWithUndo) {
    NoRenderer();
    static RGB8 before;
    Step([] {
        kvoShaderBGround* bg = RENU_GetBackground(1);
        ASSERT_NE(bg, nullptr);
        bg->Create("plain");
        bg->SetArg("colour", RGB8(255, 255, 255));
        // The colour is read back from the shader, and later checks compare with this value, so
        // they hold for whatever the shader really stores.
        bg->GetArg("colour", before);
        // The mark is set on purpose: OK in the editor must clear it, and the later check for 0
        // would mean nothing if it had been 0 from the start.
        RENU_SetIsDefaultBackground(1);
        menuBar->Action(kEditBackground);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr) << "Edit Background opens the shader editor";
        EXPECT_EQ(Items(*d, Editor::kClasses), std::vector<std::string>{"Background"});
        EXPECT_FALSE(Enabled(*d, Editor::kClasses));
        EXPECT_FALSE(d->FindCtl(Editor::kUseObjColor)->IsVisible());
        EXPECT_EQ(Current(*d, Editor::kTypes), "plain");
        Choose(*d, Editor::kAttributes, "colour");
        Type(*d, ColorCtlPage::kRed, "10");
        Type(*d, ColorCtlPage::kGreen, "20");
        Type(*d, ColorCtlPage::kBlue, "30");
        RGB8 c;
        // Argument 0 asks for the drawing's own background, not the editor's working copy. It must
        // still be the old one although 10, 20, 30 has been typed.
        RENU_GetBackground(0)->GetArg("colour", c);
        EXPECT_EQ(c, before) << "the drawing's background waits for OK";
        Press(*d, kvoIdOK);
    });
    Step([] {
        RGB8 c;
        ASSERT_TRUE(RENU_GetBackground(0)->GetArg("colour", c));
        EXPECT_EQ(c, RGB8(10, 20, 30));
        EXPECT_EQ(RENU_GetIsDefaultBackground(), 0);
        EXPECT_EQ(WINDOW_fileChangedState, 1);
    });
    Undo();
    Step([] {
        RGB8 c;
        ASSERT_TRUE(RENU_GetBackground(0)->GetArg("colour", c));
        EXPECT_EQ(c, before) << "Ctrl+Z gives the older background back";
        menuBar->Action(kEditBackground);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        Choose(*d, Editor::kAttributes, "colour");
        // The editor is opened a second time, after the undo, so Cancel is tried on the restored
        // background and must leave that one in place.
        Type(*d, ColorCtlPage::kRed, "99");
        Press(*d, kvoIdCancel);
    });
    Step([] {
        RGB8 c;
        ASSERT_TRUE(RENU_GetBackground(0)->GetArg("colour", c));
        EXPECT_EQ(c, before) << "Cancel changes nothing";
        // The edits and the undo may leave the drawing marked as changed; the mark is cleared
        // before the run ends.
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Edit Foreground: a new type chosen in the editor makes a fog of the colour typed; OK puts it
// into the drawing in one undo step.
TEST_F(RenderMaterialApp, EditForegroundMakesAFogWithUndo) {
    NoRenderer();
    constexpr unsigned kEditForeground = 139u * 256 + 10;
    // Gives an empty string when there is no foreground or it has no type, so that state can be
    // noted before the edit and compared after the undo like any other type.
    auto type = [] {
        kvoShaderFGround* fg = RENU_GetForeground();
        return std::string(fg && fg->GetTypeName() ? fg->GetTypeName() : "");
    };
    static std::string before;
    Step([type] {
        before = type();
        // Were the drawing to start with fog, neither choosing fog nor undoing it would show a
        // difference.
        EXPECT_NE(before, "fog");
        menuBar->Action(kEditForeground);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr) << "Edit Foreground opens the shader editor";
        EXPECT_EQ(Items(*d, Editor::kClasses), std::vector<std::string>{"Foreground"});
        Choose(*d, Editor::kTypes, "fog");
        EXPECT_STREQ(d->CurrentType(), "fog");
        EXPECT_EQ(d->NeedsUpdate(), 1) << "a new type is a change";
        Choose(*d, Editor::kAttributes, "colour");
        ASSERT_EQ(d->ActivePage(), static_cast<ShArgCtlPage*>(&d->ColorPage()));
        // Only red is typed. Green and blue keep what the new fog shader came with, which is why
        // the check after OK looks at red alone.
        Type(*d, ColorCtlPage::kRed, "90");
        Press(*d, kvoIdOK);
    });
    Step([type] {
        EXPECT_EQ(type(), "fog");
        RGB8 c;
        ASSERT_TRUE(RENU_GetForeground()->GetArg("colour", c));
        EXPECT_EQ(c.red, 90);
    });
    Undo();
    Step([type] {
        EXPECT_EQ(type(), before) << "Ctrl+Z gives the older foreground back";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The scene preview renders the drawing's view with the edit in force for that render only:
// without the renderer the render command says so, and the drawing's background is as it was
// both after the preview and after Cancel.
TEST_F(RenderMaterialApp, TheScenePreviewAppliesTheEditForOneRenderOnly) {
    NoRenderer();
    static RGB8 before;
    // Holds the number of message boxes seen just before Update is pressed, so the next step can
    // count only those that the scene render raised.
    static size_t said = 0;
    Step([] {
        kvoShaderBGround* bg = RENU_GetBackground(1);
        ASSERT_NE(bg, nullptr);
        bg->Create("plain");
        bg->SetArg("colour", RGB8(255, 255, 255));
        bg->GetArg("colour", before);
        menuBar->Action(kEditBackground);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(Enabled(*d, Editor::kScenePreview)) << "a background previews the scene";
        Choose(*d, Editor::kAttributes, "colour");
        // The background was set to white, so green 0 is a clear difference: had the edit stayed
        // in the drawing after the render, comparing with the older colour would fail.
        Type(*d, ColorCtlPage::kGreen, "0");
        static_cast<kvoCheckBtnControl*>(d->FindCtl(Editor::kScenePreview))->SetChecked(1);
        // Checking the box from code is followed by its click event, sent by hand, so that the
        // editor switches to the scene preview and enables Update before the next line looks at
        // it.
        kvoEventCheckBtn click(0x600);
        kvoDialog::SysDispatchEvent(d, Editor::kScenePreview, click);
        EXPECT_TRUE(Enabled(*d, Editor::kUpdate));
        said = boxes.size();
        Press(*d, Editor::kUpdate);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(boxes.size(), said + 1) << "the render command says there is no renderer";
        // The one preview counted is the shape shown when the editor opened. A scene preview goes
        // through the render command and leaves this count alone.
        EXPECT_EQ(d->PreviewCount(), 1) << "no shape preview";
        EXPECT_FALSE(Enabled(*d, Editor::kUpdate));
        RGB8 c;
        ASSERT_TRUE(RENU_GetBackground(0)->GetArg("colour", c));
        EXPECT_EQ(c, before) << "the edit was in force for the render only";
        Press(*d, kvoIdCancel);
    });
    Step([] {
        RGB8 c;
        ASSERT_TRUE(RENU_GetBackground(0)->GetArg("colour", c));
        EXPECT_EQ(c, before);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// With the renderer, the preview is the material rendered on the shape: after the colour is set
// to red and Update is pressed the picture is red where the shape is.
TEST_F(RenderMaterialApp, ThePreviewRendersTheEditedMaterial) {
    static kvoRenderMaterial* material = nullptr;
    // Starts at a value that is neither of the editor's answers, 1 or 0, so a call that has not
    // come back can't pass for an OK or a Cancel.
    static short answer = -1;
    Step([] {
        material = new kvoRenderMaterial(static_cast<const char*>(nullptr));
        material->EnsureEngineMaterial();
        // The number is the shader class: 1 is the colour and 2 the reflectance. The texture
        // space, used in the direction test, is 5.
        material->SetShader(1, "plain");
        material->SetShader(2, "matte");
        // The call gives its answer only when the editor closes, so the following steps run while
        // it is still waiting here. The material must live until then, which is why it is deleted
        // in the last step and not in this one.
        answer = RENDERMATDLG_EditMaterial(material, nullptr);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        if (!kvoRenderWorld::EngineStarted()) {
            EXPECT_EQ(d->PreviewStatus(), 2);
            Press(*d, kvoIdCancel);
            return;
        }
        EXPECT_EQ(d->PreviewStatus(), 0) << "a real render";
        EXPECT_EQ(d->PreviewImage().Width(), 120);
        EXPECT_EQ(d->PreviewImage().Height(), 116);
        Choose(*d, Editor::kAttributes, "colour");
        Type(*d, ColorCtlPage::kRed, "255");
        Type(*d, ColorCtlPage::kGreen, "0");
        Type(*d, ColorCtlPage::kBlue, "0");
        EXPECT_TRUE(Enabled(*d, Editor::kUpdate));
        Press(*d, Editor::kUpdate);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        if (kvoRenderWorld::EngineStarted()) {
            // One preview from opening the editor and one from Update; typing the three colour
            // values renders nothing by itself.
            EXPECT_EQ(d->PreviewCount(), 2);
            EXPECT_EQ(d->PreviewStatus(), 0);
            long red = 0;
            for (const uint32_t p : PreviewShot(*d))
                red += ((p >> 16) & 255) > 100 && ((p >> 8) & 255) < 60 && (p & 255) < 60;
            EXPECT_GT(red, 300) << "the shape shows the new colour";
            EXPECT_FALSE(Enabled(*d, Editor::kUpdate)) << "up to date";
            Press(*d, kvoIdOK);
        }
    });
    Step([] {
        if (kvoRenderWorld::EngineStarted()) {
            EXPECT_EQ(answer, 1);
            RGB8 c;
            ASSERT_TRUE(material->Color()->GetArg("colour", c));
            EXPECT_EQ(c, RGB8(255, 0, 0)) << "OK hands the edit back";
        } else {
            EXPECT_EQ(answer, 0);
        }
        delete material;
        material = nullptr;
    });
    EXPECT_EQ(Run(), 0);
}

// A SHADER argument: its page's Edit opens a nested editor on a new sub-shader of the
// argument's class. Cancel takes the new sub-shader away again; OK makes the nested editor's
// shader the argument's value (the one it replaces freed, never used again).
TEST_F(RenderMaterialApp, TheShaderPageEditsASubShaderInANestedEditor) {
    static kvoRenderMaterial* material = nullptr;
    static short answer = -1;
    NoRenderer();
    // Returns the last managed editor in the list, where Shown returns the first. With an outer
    // and a nested editor up at once this is the one opened latest, and after it closes the result
    // is the outer one again.
    auto newest = [] {
        Editor* last = nullptr;
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* t = dynamic_cast<Editor*>(d); t && t->IsManaged()) last = t;
        return last;
    };
    Step([] {
        material = new kvoRenderMaterial(static_cast<const char*>(nullptr));
        material->EnsureEngineMaterial();
        material->SetShader(1, "plain");
        material->SetShader(2, "matte");
        answer = RENDERMATDLG_EditMaterial(material, nullptr);
    });
    // Kept across steps so that each one can tell the outer editor from a nested one. The pointer
    // is good only until the outer editor is closed by its OK, and it is not used after that.
    static Editor* outer = nullptr;
    Step([this, newest] {
        outer = newest();
        ASSERT_NE(outer, nullptr);
        Choose(*outer, Editor::kClasses, "Reflectance");
        Choose(*outer, Editor::kTypes, "ray cube");
        EXPECT_STREQ(outer->CurrentType(), "ray cube");
        Choose(*outer, Editor::kAttributes, "primary shader");
        ASSERT_EQ(outer->ActivePage(), static_cast<ShArgCtlPage*>(&outer->ShaderPage()));
        EXPECT_EQ(outer->ShaderPage().SubClass(), 2u) << "a reflectance";
        Press(*outer, ShaderCtlPage::kEdit);
    });
    Step([this, newest] {
        Editor* nested = newest();
        // Comparing with outer is needed: if Edit had opened nothing, newest() would return the
        // outer editor, which is not null either.
        ASSERT_TRUE(nested && nested != outer) << "Edit opens a nested editor";
        EXPECT_EQ(Items(*nested, Editor::kClasses), std::vector<std::string>{"Reflectance"});
        EXPECT_EQ(Current(*nested, Editor::kTypes), "constant") << "the class's default type";
        Press(*nested, kvoIdCancel);
    });
    Step([this, newest] {
        EXPECT_EQ(newest(), outer);
        kvoShaderRefl sub;
        // GetArg fails when the argument holds no shader. This shows that the sub-shader made for
        // the nested editor was removed, and not just left at its defaults.
        EXPECT_FALSE(outer->GetWorkShader()->GetArg("primary shader", sub))
            << "Cancel takes the new sub-shader away";
        Press(*outer, ShaderCtlPage::kEdit);
    });
    Step([this, newest] {
        Editor* nested = newest();
        ASSERT_TRUE(nested && nested != outer);
        Choose(*nested, Editor::kTypes, "plastic");
        Choose(*nested, Editor::kAttributes, "specular colour");
        Type(*nested, ColorCtlPage::kRed, "1");
        Type(*nested, ColorCtlPage::kGreen, "2");
        Type(*nested, ColorCtlPage::kBlue, "3");
        Press(*nested, kvoIdOK);
    });
    Step([this, newest] {
        EXPECT_EQ(newest(), outer);
        RGB8 c;
        // The dotted name reaches through the argument into the shader it holds: first "primary
        // shader" of the ray cube, then "specular colour" of the plastic inside it.
        ASSERT_TRUE(outer->GetWorkShader()->GetArg("primary shader.specular colour", c))
            << "the argument holds the nested editor's shader";
        EXPECT_EQ(c, RGB8(1, 2, 3));
        EXPECT_EQ(outer->NeedsUpdate(), 1);
        Press(*outer, kvoIdOK);
    });
    Step([] {
        EXPECT_EQ(answer, 1);
        RGB8 c;
        // The same dotted name is read from the material itself, which shows that the outer OK
        // carried the nested shader along with its own arguments.
        ASSERT_TRUE(material->Refl()->GetArg("primary shader.specular colour", c));
        EXPECT_EQ(c, RGB8(1, 2, 3));
        delete material;
        material = nullptr;
    });
    EXPECT_EQ(Run(), 0);
}

// The journeys' drawing with a blue-to-white graduated background (QM_UPDATE_GOLDEN writes it
// anew); the kept file opens with that background.
TEST_F(RenderMaterialApp, TheJourneysDrawingOpensWithItsBackground) {
    Step([] {
        const std::string kept = std::string(QM_JOURNEY_DATA) + "/background.vq3";
        // With the variable set the background is built and saved over the kept file; otherwise
        // the file is only read. The checks below run in both cases.
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            kvoShaderBGround* bg = RENU_GetBackground(1);
            ASSERT_NE(bg, nullptr);
            ASSERT_TRUE(bg->Create("graduated"));
            bg->SetArg("top colour", RGB8(30, 60, 220));
            bg->SetArg("bottom colour", RGB8(235, 235, 245));
            RENU_SetIsDefaultBackground(0);
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        // The drawing is opened from the file even right after writing it, so the check is of what
        // the file holds and not of the background still in memory.
        Reopen(kept, 2);
        kvoShaderBGround* bg = RENU_GetBackground(0);
        ASSERT_NE(bg, nullptr);
        EXPECT_STREQ(bg->GetTypeName(), "graduated");
        RGB8 top;
        ASSERT_TRUE(bg->GetArg("top colour", top));
        EXPECT_EQ(top, RGB8(30, 60, 220));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The shape preview is seen flat and whole: in a perspective view with the shaded display's eye
// clip on, the engine renders it with both off, and afterwards the view, the application and the
// display have them back, the drawing unchanged.
TEST_F(RenderMaterialApp, ThePreviewRendersWithoutTheViewsPerspectiveOrEyeClip) {
    struct Seen {
        bool perspective, application, eyeClip;
    };
    // Static so that the render lambda can reach it without a capture. Statics keep their contents
    // when the test is repeated in one process, hence the clear right after.
    static std::vector<Seen> seen;
    seen.clear();
    static LiBinding table;
    // Starts from a copy of the product's table and replaces one entry, so all else goes through
    // the usual functions and only the render itself is caught.
    table = LI_ProductBinding();
    table.RenderScene = [](const LiScene&, const LiRenderJob& job,
                           LiRenderOutput* out) -> LtStatus {
        // Notes the three settings at the very moment of the render. Looking at them from a step
        // would be too late, since by then the editor has put them back.
        seen.push_back({curview && curview->Perspective(), globals->m_perspective != 0,
                        RenderOptions.eyeClip});
        out->width = job.width, out->height = job.height;
        // Answers with an even grey picture of the size asked for, three bytes a pixel: 120 by 116
        // gives 41760 bytes. With 0 returned the editor takes it for a finished render.
        out->rgb.assign(size_t(job.width) * size_t(job.height) * 3, 120);
        return 0;
    };
    LI_SetBinding(&table);
    Step([] {
        ASSERT_NE(curview, nullptr);
        kvoShaderBGround* bg = RENU_GetBackground(1);
        ASSERT_NE(bg, nullptr);
        bg->Create("plain");
        // The application and the view each hold a perspective setting of their own, so both are
        // turned on here and both are checked at the render and again afterwards.
        globals->m_perspective = 1;
        VIEW_SetPerspective(1);
        RenderOptions.eyeClip = true;
        // Cleared after the set-up, which may itself mark the drawing as changed, so that the
        // later check for 0 speaks of the preview alone.
        WINDOW_SetFileChanged(0);
        menuBar->Action(kEditBackground);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        // Without this the loop below would pass with nothing in the list, that is, even if no
        // preview had been rendered.
        ASSERT_FALSE(seen.empty()) << "the editor renders its preview when it shows";
        for (const Seen& s : seen) {
            EXPECT_FALSE(s.perspective);
            EXPECT_FALSE(s.application);
            EXPECT_FALSE(s.eyeClip);
        }
        EXPECT_TRUE(curview->Perspective()) << "the view is in perspective again";
        EXPECT_EQ(globals->m_perspective, 1);
        EXPECT_TRUE(RenderOptions.eyeClip);
        EXPECT_EQ(WINDOW_fileChangedState, 0) << "a preview changes nothing in the drawing";
        Press(*d, kvoIdCancel);
    });
    Step([] {
        // These settings are global and would stay on for later tests, so they are turned off
        // again here.
        VIEW_SetPerspective(0);
        globals->m_perspective = 0;
        RenderOptions.eyeClip = false;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    // The table set above sends renders into this test's own list. Taking it away after Run()
    // keeps later tests from rendering through it.
    LI_SetBinding(nullptr);
}

// The decals the drawing's last render chained onto an object's material are taken off before
// the preview renders, so the preview shape wears none of them.
TEST_F(RenderMaterialApp, ThePreviewRendersWithTheDrawingsMaterialsFreeOfDecals) {
    // Whether the material showed its own colour at each render.
    static std::vector<bool> chained;
    static kvoRenderMaterial* worn = nullptr;
    static LtShader own = nullptr;
    chained.clear();
    static LiBinding table;
    table = LI_ProductBinding();
    table.RenderScene = [](const LiScene&, const LiRenderJob& job,
                           LiRenderOutput* out) -> LtStatus {
        // Compares shader handles, not colours: anything but own in the colour slot means a decal
        // is still layered over it, and true is recorded. Before a material is chosen worn is null
        // and false is recorded.
        chained.push_back(
            worn && LiMaterialGetShader(worn->EngineMaterial(), LI_SHADER_CLASS_BASE + 1) != own);
        out->width = job.width, out->height = job.height;
        out->rgb.assign(size_t(job.width) * size_t(job.height) * 3, 120);
        return 0;
    };
    LI_SetBinding(&table);
    Step([] {
        SolidClass* block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        ASSERT_NE(block, nullptr);
        kvoRenderProps* props = nullptr;
        ASSERT_EQ(RENU_CreateDefaultMaterialForObject(block, &props), 1);
        ASSERT_EQ(RENU_GetEntMainRenderProps(block, &props, &worn, nullptr), 1);
        ASSERT_NE(worn, nullptr);
        kvoRenderDecal decal;
        ASSERT_TRUE(decal.SetLogoAsColor(RGB8(0, 0, 255)));
        decal.SetWidth(0.5);
        decal.SetHeight(0.5);
        ASSERT_EQ(decal.Regen(Pt3D(1, 1, 2), Pt3D(0, 0, 1), 0, 0, 1), 1);
        // Taken before the decal is added, so it is the shader the material has by itself. The
        // render lambda compares with exactly this handle.
        own = LiMaterialGetShader(worn->EngineMaterial(), LI_SHADER_CLASS_BASE + 1);
        ASSERT_NE(own, nullptr);
        ASSERT_EQ(worn->AddDecal(&decal), 1);
        // Makes sure that the decal really changed the slot. Otherwise the previews would find own
        // there without anything having been taken off.
        ASSERT_NE(LiMaterialGetShader(worn->EngineMaterial(), LI_SHADER_CLASS_BASE + 1), own)
            << "the decal layered over it, as a render of the drawing leaves it";
        ASSERT_NE(RENU_GetBackground(1), nullptr);
        RENU_GetBackground(1)->Create("plain");
        menuBar->Action(kEditBackground);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        ASSERT_FALSE(chained.empty()) << "the editor renders its preview when it shows";
        for (bool layered : chained)
            EXPECT_FALSE(layered);
        Press(*d, kvoIdCancel);
    });
    Step([] {
        // The material belongs to the block in the drawing, so nothing is deleted here. With the
        // pointer cleared the render lambda no longer looks at it.
        worn = nullptr;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    LI_SetBinding(nullptr);
}

// Picking in the drawing from the argument pages. The editor stays up; a click in the drawing
// beside it gives a point, two clicks a direction, one click per corner the bounds. Escape in
// the middle of a pick leaves the value as it was and the editor open.
class RenderMaterialPick : public RenderMaterialApp {
protected:
    // Local pixels of the drawing window clear of the editor (its screen rectangle given).
    static bool Clear(Editor& d, short x, short y) {
        // Tells whether a drawing pixel lies outside the editor. The pixel and the editor's client
        // rectangle of 650 by 304 are both turned into screen coordinates first, and a point on
        // the edge counts as covered. A click there would go to the editor instead of the drawing.
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        kvoPoint a(0, 0), b(650, 304);
        d.ClientToScreen(a);
        d.ClientToScreen(b);
        return x < a.x || x > b.x || y < a.y || y > b.y;
    }
    static Pt3D Field3(Editor& d, unsigned first) {
        // The three coordinate fields have ids two apart: first, first + 2 and first + 4. A field
        // that can't be read leaves its 0. The values are as displayed, so they compare with model
        // points only after a unit conversion.
        double v[3] = {};
        for (unsigned k = 0; k < 3; ++k)
            d.GetControlText(first + 2 * k, &v[k]);
        return Pt3D(v[0], v[1], v[2]);
    }
    void Escape() {
        script.PostKeyDown(27, 0x35);
        script.PostKeyUp(27, 0x35);
    }
    // Compares axis by axis, not by distance. Within this class the name hides the pixel counter
    // Near of the base class.
    static bool Near(const Pt3D& a, const Pt3D& b, double tolerance) {
        return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
               std::fabs(a.z - b.z) <= tolerance;
    }
    // The model width of one screen pixel, measured between two neighbouring pixels of the current
    // view, so tolerances built on it follow the zoom.
    static double Pixel() { return std::fabs(Model(101, 100).x - Model(100, 100).x); }
};

// A point argument: a click in the drawing beside the editor writes its model point at once;
// OK hands it back.
TEST_F(RenderMaterialPick, APointIsPickedInTheDrawing) {
    NoRenderer();
    static std::unique_ptr<KindsEngine> engine;
    static std::unique_ptr<kvoShaderColor> shader;
    static short answer = -1;
    static Pt3D picked;
    // Made before a shader or an editor asks for the "point" type and released after Run(). The
    // shader is reset in the last step, so it goes before the engine does.
    engine = std::make_unique<KindsEngine>();
    Step([this] {
        script.waitForSteps = true;
        FreeSnapping();
        shader = std::make_unique<kvoShaderColor>("point");
        answer = RENDERMATDLG_EditShader(*shader, false);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        Choose(*d, Editor::kAttributes, "ranged");
        ASSERT_EQ(d->ActivePage(), static_cast<ShArgCtlPage*>(&d->PointPage()));
        // Choosing the attribute is enough to make the page's input the active one; no button has
        // to be pressed before clicking in the drawing.
        EXPECT_EQ(d->GetActiveInputSet(), d->PointPage().InputSet());
        ASSERT_TRUE(Clear(*d, 60, 80));
        // The expected point is worked out from the same pixel before the click, in the view as it
        // is then.
        picked = Model(60, 80);
    });
    Step([this] { PostClickLocal(60, 80); });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr) << "the editor stays up for the pick";
        Pt3D p;
        ASSERT_TRUE(d->GetWorkShader()->GetPt3D("ranged", p));
        EXPECT_TRUE(Near(p, picked, 2 * Pixel())) << p.x << "," << p.y << "," << p.z;
        // The fields show the point in display units while the shader holds model units, so the
        // shader's value is converted before the two are compared.
        EXPECT_TRUE(Near(Field3(*d, PointCtlPage::kX), UNIT_ConvertXYZTo(p, -1), 1e-6));
        EXPECT_EQ(d->NeedsUpdate(), 1) << "a pick is an edit";
        EXPECT_EQ(d->GetActiveInputSet(), d->PointPage().InputSet()) << "ready for another";
        Press(*d, kvoIdOK);
    });
    Step([] {
        EXPECT_EQ(answer, 1);
        Pt3D p;
        ASSERT_TRUE(shader->GetPt3D("ranged", p));
        EXPECT_TRUE(Near(p, picked, 2 * Pixel()));
        shader.reset();
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    engine.reset();
}

// A direction (the product engine's texture space): two clicks along the drawing's x give
// (1, 0, 0); a first click then Escape leaves it so; the editor's OK hands it back.
TEST_F(RenderMaterialPick, ADirectionIsTwoPointsPickedInTheDrawing) {
    NoRenderer();
    static kvoRenderMaterial* material = nullptr;
    static short answer = -1;
    Step([this] {
        script.waitForSteps = true;
        FreeSnapping();
        material = new kvoRenderMaterial(static_cast<const char*>(nullptr));
        material->EnsureEngineMaterial();
        material->SetShader(1, "plain");
        material->SetShader(5, "spherical");
        answer = RENDERMATDLG_EditMaterial(material, nullptr);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        Choose(*d, Editor::kClasses, "TextureSpace");
        Choose(*d, Editor::kAttributes, "axis direction");
        ASSERT_EQ(d->ActivePage(), static_cast<ShArgCtlPage*>(&d->VectorPage()));
        ASSERT_TRUE(Clear(*d, 40, 60) && Clear(*d, 140, 60));
        PostClickLocal(40, 60);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        Pt3D v;
        ASSERT_TRUE(d->GetWorkShader()->GetVector("axis direction", v));
        // The value is still the spherical type's own (0, 0, 1): the first click is only
        // remembered, and the argument is written with the second.
        EXPECT_TRUE(Near(v, Pt3D(0, 0, 1), 1e-9)) << "one point is no direction yet";
        PostClickLocal(140, 60);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        Pt3D v;
        ASSERT_TRUE(d->GetWorkShader()->GetVector("axis direction", v));
        // From pixel (40, 60) to (140, 60) is 100 pixels along x and none along y. The result has
        // length 1, so the distance between the clicks doesn't matter, only their direction.
        EXPECT_TRUE(Near(v, Pt3D(1, 0, 0), 1e-6)) << v.x << "," << v.y << "," << v.z;
        EXPECT_TRUE(Near(Field3(*d, VectorCtlPage::kX), Pt3D(1, 0, 0), 1e-6));
        // Begins a second pick, which the next step breaks off with Escape.
        PostClickLocal(40, 60);
    });
    Step([this] { Escape(); });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr) << "Escape ends the pick, not the editor";
        PostClickLocal(40, 160);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        Pt3D v;
        ASSERT_TRUE(d->GetWorkShader()->GetVector("axis direction", v));
        // If the click at (40, 60) had survived Escape, the click at (40, 160) would have
        // completed a direction pointing down, (0, -1, 0). The older (1, 0, 0) shows that it was
        // taken as a new first point.
        EXPECT_TRUE(Near(v, Pt3D(1, 0, 0), 1e-6))
            << "the click before Escape does not count: " << v.x << "," << v.y << "," << v.z;
        PostClickLocal(40, 60);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        Pt3D v;
        ASSERT_TRUE(d->GetWorkShader()->GetVector("axis direction", v));
        // The pair is now (40, 160) then (40, 60). Pixel rows count downwards and the model's y
        // upwards, so going up the screen gives (0, 1, 0).
        EXPECT_TRUE(Near(v, Pt3D(0, 1, 0), 1e-6)) << v.x << "," << v.y << "," << v.z;
        Press(*d, kvoIdOK);
    });
    Step([] {
        EXPECT_EQ(answer, 1);
        Pt3D v;
        ASSERT_TRUE(material->TxSpace()->GetVector("axis direction", v));
        EXPECT_TRUE(Near(v, Pt3D(0, 1, 0), 1e-6));
        delete material;
        material = nullptr;
    });
    EXPECT_EQ(Run(), 0);
}

// Bounds: a click gives the first corner and input moves on to the second; the corners reach
// the argument with OK, each axis smaller value first.
TEST_F(RenderMaterialPick, BoundsAreTwoCornersPickedInTheDrawing) {
    NoRenderer();
    static std::unique_ptr<KindsEngine> engine;
    static std::unique_ptr<kvoShaderColor> shader;
    static short answer = -1;
    static Pt3D a, b;
    engine = std::make_unique<KindsEngine>();
    Step([this] {
        script.waitForSteps = true;
        FreeSnapping();
        shader = std::make_unique<kvoShaderColor>("bounds");
        answer = RENDERMATDLG_EditShader(*shader, false);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        Choose(*d, Editor::kAttributes, "free");
        ASSERT_EQ(d->ActivePage(), static_cast<ShArgCtlPage*>(&d->BoundsPage()));
        // There is an input set for each corner, and the first is active as soon as the attribute
        // is chosen.
        EXPECT_EQ(d->GetActiveInputSet(), d->BoundsPage().InputSet(0));
        ASSERT_TRUE(Clear(*d, 140, 60) && Clear(*d, 40, 160));
        a = Model(140, 60), b = Model(40, 160);
        PostClickLocal(140, 60);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetActiveInputSet(), d->BoundsPage().InputSet(1)) << "on to the other corner";
        PostClickLocal(40, 160);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        // The fields hold display units, so the tolerance of two pixels is converted in the same
        // way before it is used.
        const double tolerance = 2 * UNIT_ConvertTo(Pixel(), -1);
        // The fields keep the corners in the order picked. The first click is the one further
        // right, so the field for the smaller x shows the larger value at this point.
        EXPECT_TRUE(Near(Field3(*d, BoundsCtlPage::kMinX), UNIT_ConvertXYZTo(a, -1), tolerance));
        EXPECT_TRUE(Near(Field3(*d, BoundsCtlPage::kMaxX), UNIT_ConvertXYZTo(b, -1), tolerance));
        Pt3D lo, hi;
        // Unlike a picked point, a corner goes only into the fields; the work shader still has
        // zero for both until OK commits the page.
        ASSERT_TRUE(d->GetWorkShader()->GetArg("free", lo, hi));
        EXPECT_TRUE(Near(lo, Pt3D(0, 0, 0), 1e-9) && Near(hi, Pt3D(0, 0, 0), 1e-9))
            << "a picked corner waits for the next commit";
        Press(*d, kvoIdOK);
    });
    Step([] {
        EXPECT_EQ(answer, 1);
        Pt3D lo, hi;
        ASSERT_TRUE(shader->GetArg("free", lo, hi));
        const double tolerance = 2 * Pixel();
        // Here the order is put right. Pixel x 140 against 40 makes b the smaller in x, and row 60
        // against 160 makes b the smaller in y, so both axes had to be swapped between the click
        // order and the result.
        EXPECT_NEAR(lo.x, std::min(a.x, b.x), tolerance);
        EXPECT_NEAR(hi.x, std::max(a.x, b.x), tolerance);
        EXPECT_NEAR(lo.y, std::min(a.y, b.y), tolerance);
        EXPECT_NEAR(hi.y, std::max(a.y, b.y), tolerance);
        shader.reset();
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    engine.reset();
}

// The editor's preview can always be stopped: its render is asked about Escape, and the render
// settings' time limit for previews bounds it.
TEST_F(RenderMaterialApp, TheEditorsPreviewIsStoppableAndBoundedInTime) {
    // For each render, whether it was given a function to ask about stopping, and the time limit
    // it was given.
    static std::vector<std::pair<bool, double>> jobs;
    jobs.clear();
    static LiBinding table;
    table = LI_ProductBinding();
    table.RenderScene = [](const LiScene&, const LiRenderJob& job,
                           LiRenderOutput* out) -> LtStatus {
        jobs.emplace_back(job.interrupt != nullptr, job.timeLimit);
        out->width = job.width, out->height = job.height;
        out->rgb.assign(size_t(job.width) * size_t(job.height) * 3, 120);
        return 0;
    };
    LI_SetBinding(&table);
    Step([] {
        // Replaces the settings file and closes it within the statement, before the editor opens
        // and renders. The 7 is the value that must turn up in the render job.
        std::ofstream(FILE_BuildIniFile(2, 7)) << "[PhotoRealRenderSettings]\nPreviewTimeLimit=7\n";
        kvoShaderBGround* bg = RENU_GetBackground(1);
        ASSERT_NE(bg, nullptr);
        bg->Create("plain");
        WINDOW_SetFileChanged(0);
        menuBar->Action(kEditBackground);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        ASSERT_FALSE(jobs.empty()) << "the editor renders its preview when it shows";
        for (const auto& [stoppable, limit] : jobs) {
            EXPECT_TRUE(stoppable);
            EXPECT_EQ(limit, 7);
        }
        Press(*d, kvoIdCancel);
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
    LI_SetBinding(nullptr);
}

// The editor's preview reads textures from the textures folders, as the drawing's render does:
// a background picture of the shipped textures shows in the scene it renders.
TEST_F(RenderMaterialApp, TheEditorsPreviewReadsTheTexturesFolders) {
    static std::vector<std::string> scenes;
    scenes.clear();
    static LiBinding table;
    table = LI_ProductBinding();
    table.RenderScene = [](const LiScene& scene, const LiRenderJob& job,
                           LiRenderOutput* out) -> LtStatus {
        std::ostringstream text;
        // Writes the scene as text with the folders of this very job, so a picture that could not
        // be found through them would be missing from the text.
        LI_WriteScene(scene, job.width, job.height, job.textureFolders, text);
        scenes.push_back(text.str());
        out->width = job.width, out->height = job.height;
        out->rgb.assign(size_t(job.width) * size_t(job.height) * 3, 120);
        return 0;
    };
    LI_SetBinding(&table);
    const std::string picture = root + "install/PhotoRender/Textures/MasonryCobble.tga";
    // Without the shipped picture a failure further down would say nothing about the folders, so
    // its absence stops the test here.
    ASSERT_TRUE(fs::exists(picture));
    // Capturing by reference is possible because picture lives until the test body ends and Run()
    // is called within it.
    Step([&] {
        kvoShaderBGround* bg = RENU_GetBackground(1);
        ASSERT_NE(bg, nullptr);
        bg->Create("scaled image");
        ASSERT_TRUE(bg->SetArg("file name", picture.c_str()));
        WINDOW_SetFileChanged(0);
        menuBar->Action(kEditBackground);
    });
    Step([this] {
        Editor* d = Shown<Editor>();
        ASSERT_NE(d, nullptr);
        ASSERT_FALSE(scenes.empty()) << "the editor renders its preview when it shows";
        // Looks at the latest render and at the file name alone, since the folder in front of it
        // depends on where the test runs.
        EXPECT_NE(scenes.back().find("MasonryCobble.tga"), std::string::npos) << scenes.back();
        Press(*d, kvoIdCancel);
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
    LI_SetBinding(nullptr);
}

} // namespace
