// Window > Render Library in the running application: the palette opens on its grid, a category
// filters the cells, a material dragged onto a block dresses it in one undo step, a decal dragged
// onto a face becomes a decal object linked to the block, the context menu deletes a user library
// item with its file and makes a new decal through the decal dialog.
#include "app/tests/solidtools_app.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/addmattolibdlg.h"
#include "interaction/dialogs/decaldlg.h"
#include "interaction/dialogs/rendermaterialdlg.h"
#include "interaction/dialogs/renlibdlg.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/popup.h"
#include "interaction/windows/winmenu.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/initable.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/renderutils.h"
#include "model/render/renderworld.h"
#include "model/solids/solidhist.h"
#include "model/solids/sphere.h"
#include "platform/system/sys_menus.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

constexpr short kRenLibItem = 15;

const char* kSteel = "[Material]\nCategory=Metal\nName=Steel\n"
                     "[Color]\nClass=Color\nType=plain\ncolour=180,180,190\n"
                     "[Reflectance]\nClass=Reflectance\nType=matte\nambient factor=1.0\n";
const char* kOak = "[Material]\nCategory=Wood\nName=Oak\n"
                   "[Color]\nClass=Color\nType=plain\ncolour=150,100,50\n"
                   "[Reflectance]\nClass=Reflectance\nType=matte\nambient factor=1.0\n";
const char* kPatch = "[Info]\nCategory=Signs\nName=Stop\n"
                     "[Decal]\nMaskMode=Factor\nLogoMode=Color\nWrapMode=Planar\nWidth=1\n"
                     "Height=1\n[Mask]\nFactor.Opaqueness=1\n[Logo]\nColor.rgb=220,30,30\n";

class RenLibApp : public SolidToolsApp {
protected:
    void SetUp() override {
        SolidToolsApp::SetUp();
        Write("PhotoRender/Materials/MetalSteel.pwm", kSteel);
        Write("PhotoRender/Materials/WoodOak.pwm", kOak);
        Write("PhotoRender/Decals/SignsStop.pwd", kPatch);
    }
    void TearDown() override {
        DLG_DecalScriptSlot() = nullptr;
        DLG_AddMatToLibScriptSlot() = nullptr;
        SolidToolsApp::TearDown();
    }
    void Write(const std::string& rel, const char* text) {
        const fs::path p = fs::path(root) / "user" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    static kvoRenderLibraryDlgC* P() { return RENLIBDLG_pDlg; }

    // The palette opened from the Window menu as the screen shows it, moved clear of the middle
    // of the drawing.
    void OpenPalette() {
        Step([this] {
            ASSERT_TRUE(WINDOW_MenuRowBuilt(kRenLibItem)) << "the Window row is offered";
            kvoMenu* menu = menuBar->Menu()->FindMenu(kWindowMenu);
            kvoMenuItem* it =
                menuBar->Menu()->FindItem(kWindowMenu * 256 + static_cast<unsigned>(kRenLibItem));
            ASSERT_TRUE(menu && it);
            const SysMenu* record = SYS_MenuRecord(menu->Handle());
            const int at = menu->IndexOf(it);
            ASSERT_TRUE(record && at >= 1);
            EXPECT_TRUE(record->items[size_t(at - 1)].enabled);
            PickFromMenu(script, kWindowMenu, short(at));
        });
        Step([] {
            ASSERT_NE(P(), nullptr);
            ASSERT_TRUE(P()->IsManaged());
            EXPECT_NE(globals->m_inputWinShown[kRenLibItem - 1], 0) << "the row is checked";
            P()->Move(kvoPoint(560, 600), 0);
        });
    }
    // The type drop-down set to a kind, as a pick in it sends.
    static void PickType(const char* name) {
        kvoDropDownControl* dd = P()->TypeDD();
        ASSERT_TRUE(dd->SetCurItem(name)) << name;
        kvoEventDropDown e(short(0xE00), dd);
        kvoDialog::SysDispatchEvent(P(), kvoRenderLibraryDlgC::kTypeDD, e);
    }
    static void PickCategory(const char* name) {
        kvoDropDownControl* dd = P()->CatDD();
        ASSERT_TRUE(dd->SetCurItem(name)) << name;
        kvoEventDropDown e(short(0xE00), dd);
        kvoDialog::SysDispatchEvent(P(), kvoRenderLibraryDlgC::kCatDD, e);
    }
    // The global middle of the cell of a library item; false when it is not shown.
    static bool CellPoint(const char* name, short* x, short* y) {
        const auto& cells = P()->Cells();
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i].name == name) {
                kvoRect r;
                if (!P()->CellRect(long(i), r)) return false;
                kvoPoint p(short((r.left + r.right) / 2), short((r.top + r.bottom) / 2));
                P()->ClientToScreen(p);
                *x = p.x;
                *y = p.y;
                return true;
            }
        return false;
    }
    static std::vector<std::string> CellNames() {
        std::vector<std::string> out;
        for (const auto& c : P()->Cells())
            out.push_back(c.name);
        return out;
    }
    // Pressed on a cell, dragged into the drawing window to a model point, released there.
    void DragCellTo(const char* name, Pt3D model) {
        short x = 0, y = 0;
        ASSERT_TRUE(CellPoint(name, &x, &y)) << name;
        short wx = 0, wy = 0;
        curview->ModToWin(model, &wx, &wy);
        SYS_LocalToGlobal(CurrentId(), &wx, &wy);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMove(short(x + 3), short(y + 3));
        script.PostMove(short((x + wx) / 2), short((y + wy) / 2));
        script.PostMove(wx, wy);
        script.PostMove(short(wx + 1), wy);
        script.PostMouseUp(short(wx + 1), wy);
    }
    // The red pixels of a shown cell as the screen shows it; -1 when the item has no cell shown.
    long RedIn(const char* name) {
        return PixelsIn(name, [](uint32_t c) {
            return ((c >> 16) & 255) > 180 && ((c >> 8) & 255) < 60 && (c & 255) < 60;
        });
    }
    // The pixels of a shown cell that are what `is` asks; -1 when the item has no cell shown.
    long PixelsIn(const char* name, const std::function<bool(uint32_t)>& is) {
        const std::string path = root + "cells.png";
        std::vector<uint32_t> screen;
        int sw = 0, sh = 0;
        if (!SYS_WriteScreenshot(path.c_str()) || !SYS_ReadPNG(path.c_str(), &screen, &sw, &sh))
            return -1;
        for (size_t i = 0; i < P()->Cells().size(); ++i) {
            kvoRect r;
            if (P()->Cells()[i].name != name || !P()->CellRect(long(i), r)) continue;
            kvoPoint a(r.left, r.top), b(r.right, r.bottom);
            P()->ClientToScreen(a);
            P()->ClientToScreen(b);
            long n = 0;
            for (int y = a.y + 4; y < b.y - 4; ++y)
                for (int x = a.x + 4; x < b.x - 4; ++x)
                    if (x >= 0 && y >= 0 && x < sw && y < sh)
                        n += is(screen[size_t(y) * size_t(sw) + size_t(x)]);
            return n;
        }
        return -1;
    }
    static long Count(const kvoRenderSpecDB* db, const char* name) {
        long n = 0;
        for (long i = 0; db && i < db->Qty(); ++i)
            n += std::string(db->Spec(i)->Name()) == name ? 1 : 0;
        return n;
    }
};

TEST_F(RenLibApp, OpensOnItsGridAndFiltersByKindAndCategory) {
    OpenPalette();
    Step([] {
        kvoRect r;
        ASSERT_TRUE(P()->GetBounds(r, 1));
        EXPECT_EQ(r.right - r.left + 1, 440);
        EXPECT_EQ(r.bottom - r.top + 1, 111);
        EXPECT_EQ(P()->Layout(), unsigned(kvoRenderLibraryDlgC::kHorizontal));
        EXPECT_EQ(P()->Rows(), 1);
        EXPECT_EQ(P()->Columns(), 6);
        EXPECT_STREQ(P()->CurDB()->GetName(), "Backgrounds") << "the first kind";
        EXPECT_EQ(P()->CurCat(), 0);
        // A point on the grid's right border is in the last column, not beyond.
        const kvoRect& g = P()->GridRect();
        long index = -1;
        kvoRenderSpec* spec = nullptr;
        EXPECT_FALSE(P()->_MapMousePosToSpec(kvoPoint(g.right, short(g.top + 5)), &spec, &index));
        EXPECT_EQ(index, 5) << "the sixth cell, empty";
        EXPECT_TRUE(P()->_MapMousePosToSpec(kvoPoint(short(g.left + 1), g.bottom), &spec, &index));
        EXPECT_EQ(index, 0);
        EXPECT_EQ(spec, P()->CurDB()->Spec(P()->Cells()[0].index));
        EXPECT_FALSE(P()->_MapMousePosToSpec(kvoPoint(short(g.left - 1), g.top), &spec, &index));
        PickType("Materials");
        EXPECT_STREQ(P()->CurDB()->GetName(), "Materials");
        const auto all = CellNames();
        EXPECT_NE(std::find(all.begin(), all.end(), "Steel"), all.end());
        EXPECT_NE(std::find(all.begin(), all.end(), "Oak"), all.end());
        PickCategory("Wood");
        const auto wood = CellNames();
        EXPECT_NE(std::find(wood.begin(), wood.end(), "Oak"), wood.end());
        EXPECT_EQ(std::find(wood.begin(), wood.end(), "Steel"), wood.end());
        for (const auto& c : P()->Cells()) {
            kvoRenderSpec* s = P()->CurDB()->Spec(c.index);
            EXPECT_TRUE(s->IsNoneCat() || std::string(s->Category()) == "Wood") << c.name;
        }
    });
    // Dragged taller than wide, the grid turns vertical with whole cells.
    Step([] {
        ASSERT_EQ(P()->SetSize(kvoPoint(400, 500)), 1);
        EXPECT_EQ(P()->Layout(), unsigned(kvoRenderLibraryDlgC::kVertical));
        kvoRect r;
        ASSERT_TRUE(P()->GetBounds(r, 1));
        const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
        EXPECT_EQ((w - 41) % 70, 0) << w;
        EXPECT_EQ((h - 62) % 70, 0) << h;
        EXPECT_EQ(P()->Columns(), (w - 41) / 70);
        EXPECT_EQ(P()->Rows(), (h - 62) / 70);
        EXPECT_GT(P()->Rows(), P()->Columns());
    });
    // The last kind, category and layout come back after a restart.
    Step([] { RENLIBDLG_Init(0); });
    Step([] {
        ASSERT_EQ(RENLIBDLG_MenuRenLibraryCB(0, 0), 1);
        ASSERT_NE(P(), nullptr);
        EXPECT_STREQ(P()->CurDB()->GetName(), "Materials");
        char text[64] = "";
        P()->CatDD()->GetCurItem(text, sizeof text);
        EXPECT_STREQ(text, "Wood");
        EXPECT_EQ(P()->Layout(), unsigned(kvoRenderLibraryDlgC::kVertical));
    });
    EXPECT_EQ(Run(), 0);
}

// Shown at the quit, the palette comes back at the next start.
TEST_F(RenLibApp, ThePaletteShownAtTheQuitComesBackAtTheNextStart) {
    OpenPalette();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(P(), nullptr) << "gone with the shut-down";
    Step([] {
        ASSERT_NE(P(), nullptr);
        EXPECT_TRUE(P()->IsManaged());
        EXPECT_NE(globals->m_inputWinShown[kRenLibItem - 1], 0) << "the row is checked";
    });
    EXPECT_EQ(Run(), 0);
}

// Damaged library item files are passed over: the palette opens on the others.
TEST_F(RenLibApp, DamagedLibraryFilesAreSkippedAndThePaletteOpens) {
    Write("PhotoRender/Materials/Junk.pwm", "\x01\x02[[[\xff\xfe=\n=\n");
    Write("PhotoRender/Materials/Empty.pwm", "");
    Write("PhotoRender/Decals/Half.pwd", "[Info]\nCategory=");
    fs::create_directories(fs::path(root) / "user/PhotoRender/Materials/Folder.pwm");
    OpenPalette();
    Step([] {
        PickType("Materials");
        const auto names = CellNames();
        EXPECT_NE(std::find(names.begin(), names.end(), "Steel"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "Oak"), names.end());
        PickType("Decals");
        const auto decals = CellNames();
        EXPECT_NE(std::find(decals.begin(), decals.end(), "Stop"), decals.end());
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(RenLibApp, AMaterialDraggedOntoABlockDressesItInOneUndoStep) {
    static SolidClass* block = nullptr;
    static long undos = 0;
    Step([] {
        FreeSnapping();
        block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        ASSERT_NE(block, nullptr);
        undos = undo->UndoCount();
    });
    OpenPalette();
    Step([this] {
        PickType("Materials");
        PickCategory("Metal");
        DragCellTo("Steel", Pt3D(0, 0, 2));
    });
    Step([] {
        EXPECT_EQ(undo->UndoCount(), undos + 1) << "one undo step";
        EXPECT_NE(TopUndo().find("Steel"), std::string::npos) << TopUndo();
        kvoRenderProps* props = nullptr;
        kvoRenderMaterial* m = nullptr;
        ASSERT_EQ(RENU_GetEntMainRenderProps(block, &props, &m, nullptr), 1);
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->Name(), "Steel");
        EXPECT_NE(block->m_flags.selected, 0) << "the block is selected";
    });
    CommandKey('z');
    Step([] {
        kvoRenderProps* props = nullptr;
        kvoRenderMaterial* m = nullptr;
        RENU_GetEntMainRenderProps(block, &props, &m, nullptr);
        EXPECT_TRUE(!m || std::string(m->Name()) != "Steel") << "undo takes it off";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(RenLibApp, ADecalDroppedOnAFaceIsLinkedToTheBlock) {
    static SolidClass* block = nullptr;
    Step([] {
        FreeSnapping();
        block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
    });
    OpenPalette();
    Step([this] {
        PickType("Decals");
        DragCellTo("Stop", Pt3D(0.5, 0.5, 2));
    });
    Step([] {
        SolidClass* container = SOLIDU_GetHistoryContainer(block, 0);
        ASSERT_NE(container, nullptr);
        kvoList decals;
        LINK_GetLinks(decals, container, LINK_DIR_CHILD, LINK_RENDER_DECAL);
        ASSERT_EQ(decals.Qty(), 1) << "one decal, linked to the block's history";
        auto* decal = dynamic_cast<kvoRenderDecal*>(static_cast<EntData*>(decals.Data(0)));
        ASSERT_NE(decal, nullptr);
        EXPECT_NEAR(decal->GetLocation().z, 2, 1e-6) << "on the top face";
        EXPECT_EQ(decal->m_flags.type, 36);
        EXPECT_EQ(decal->Color(), RGB8(220, 30, 30)) << "a colour patch keeps its own colour";
        EXPECT_NE(TopUndo().find("Stop"), std::string::npos) << TopUndo();
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The library's colour patch dropped on a block's top, in the middle and near a corner, renders
// in its own red where it was dropped: the drop gives the pen's colour to its outline only.
TEST_F(RenLibApp, ADroppedColourPatchRendersInItsOwnColourWhereverItIsDropped) {
    if (std::system("command -v povray >/dev/null 2>&1") != 0) GTEST_SKIP() << "no renderer";
    static SolidClass* block = nullptr;
    Step([] {
        FreeSnapping();
        block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        VIEW_SetCurview(1, 7, nullptr);
    });
    OpenPalette();
    for (const Pt3D at :
         {Pt3D(0, 0, 2), Pt3D(1.8, -1.8, 2), Pt3D(1.97, 1.97, 2), Pt3D(-1.97, 1.9, 2)}) {
        Step([this, at] {
            PickType("Decals");
            DragCellTo("Stop", at);
        });
        Step([at] {
            SCOPED_TRACE(at.x);
            SolidClass* container = SOLIDU_GetHistoryContainer(block, 0);
            ASSERT_NE(container, nullptr);
            kvoList decals;
            LINK_GetLinks(decals, container, LINK_DIR_CHILD, LINK_RENDER_DECAL);
            ASSERT_GE(decals.Qty(), 1);
            auto* decal =
                dynamic_cast<kvoRenderDecal*>(static_cast<EntData*>(decals.Data(decals.Qty() - 1)));
            ASSERT_NE(decal, nullptr);
            EXPECT_EQ(decal->GetLogoAsColor(), RGB8(220, 30, 30)) << "the patch keeps its red";
            EXPECT_EQ(decal->Color(), RGB8(220, 30, 30)) << "and is drawn in it";
            EXPECT_NEAR(decal->GetLocation().x, at.x, 0.05);
            EXPECT_NEAR(decal->GetLocation().y, at.y, 0.05);
        });
    }
    // The pointer off the drawing: its snap mark would stand over the last drop's pixel.
    Step([this] { script.PostMove(2, 2); });
    Step([] {
        WINDOW_SetFileChanged(0);
        menuBar->Action(139u * 256 + 1);
    });
    Step([this] {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        for (const Pt3D at :
             {Pt3D(0, 0, 2), Pt3D(1.8, -1.8, 2), Pt3D(1.97, 1.97, 2), Pt3D(-1.97, 1.9, 2)}) {
            SCOPED_TRACE(at.x);
            short x = 0, y = 0;
            curDrawView->ModToWin(at, &x, &y);
            ASSERT_TRUE(x >= 0 && y >= 0 && x < w && y < h);
            const uint32_t c = pixels[size_t(y) * size_t(w) + size_t(x)];
            const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
            EXPECT_GT(r, 2 * g + 20) << r << " " << g << " " << b;
            EXPECT_GT(r, 2 * b + 20) << r << " " << g << " " << b;
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The colour patch let go near a block's corner by a person whose pointer has moved off the
// block before the program looks: the patch lands where the button came up, not where the
// pointer went.
TEST_F(RenLibApp, ADecalLandsWhereTheButtonCameUpThoughThePointerMovedOn) {
    static SolidClass* block = nullptr;
    Step([] {
        FreeSnapping();
        block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        VIEW_SetCurview(1, 7, nullptr);
    });
    OpenPalette();
    Step([this] {
        PickType("Decals");
        DragCellTo("Stop", Pt3D(1.9, 1.9, 2));
        // Gone on to well beside the block; the mouse says so once the events left are the
        // release and that move.
        short fx = 0, fy = 0;
        curview->ModToWin(Pt3D(6, 6, 0), &fx, &fy);
        SYS_LocalToGlobal(CurrentId(), &fx, &fy);
        script.PostMove(fx, fy);
        script.device = [this, fx, fy](Point* where, bool* down) {
            if (script.Pending() > 2) return false;
            where->h = fx;
            where->v = fy;
            *down = false;
            return true;
        };
    });
    Step([this] {
        script.device = nullptr;
        SolidClass* container = SOLIDU_GetHistoryContainer(block, 0);
        ASSERT_NE(container, nullptr) << "no decal was dropped";
        kvoList decals;
        LINK_GetLinks(decals, container, LINK_DIR_CHILD, LINK_RENDER_DECAL);
        ASSERT_EQ(decals.Qty(), 1);
        auto* decal = dynamic_cast<kvoRenderDecal*>(static_cast<EntData*>(decals.Data(0)));
        ASSERT_NE(decal, nullptr);
        EXPECT_NEAR(decal->GetLocation().x, 1.9, 0.05);
        EXPECT_NEAR(decal->GetLocation().y, 1.9, 0.05);
        EXPECT_NEAR(decal->GetLocation().z, 2, 1e-6);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A decal showing a picture takes the pen's colour for its outline; its picture stays.
TEST_F(RenLibApp, ADroppedPictureDecalsOutlineTakesThePen) {
    Write(
        "PhotoRender/Decals/SignsBrick.pwd",
        "[Info]\nCategory=Signs\nName=Brick\n[Decal]\nMaskMode=Factor\nLogoMode=Image\n"
        "WrapMode=Planar\n[Mask]\nFactor.Opaqueness=1\n[Logo]\nImage.FileName=MasonryCobble.tga\n");
    static SolidClass* block = nullptr;
    Step([] {
        FreeSnapping();
        block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
    });
    OpenPalette();
    Step([this] {
        PickType("Decals");
        DragCellTo("Brick", Pt3D(0.5, 0.5, 2));
    });
    Step([] {
        kvoList decals;
        LINK_GetLinks(decals, SOLIDU_GetHistoryContainer(block, 0), LINK_DIR_CHILD,
                      LINK_RENDER_DECAL);
        ASSERT_EQ(decals.Qty(), 1);
        auto* decal = dynamic_cast<kvoRenderDecal*>(static_cast<EntData*>(decals.Data(0)));
        ASSERT_NE(decal, nullptr);
        EXPECT_EQ(decal->Color(), globals->LineColor());
        EXPECT_EQ(decal->Data().logoMode, DECAL_LOGO_IMAGE);
        EXPECT_EQ(decal->GetLogoImage(), "MasonryCobble.tga");
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A decal whose file leaves its wrap to it, dropped on a ball from the palette, chooses the wrap
// from the ball's curvatures as the drag shows it: it wraps about the ball, and the drop keeps it.
TEST_F(RenLibApp, ADecalDroppedOnABallWrapsAboutIt) {
    static SolidClass* ball = nullptr;
    Write("PhotoRender/Decals/SignsRound.pwd",
          "[Info]\nCategory=Signs\nName=Round\n[Decal]\nMaskMode=Factor\nLogoMode=Color\n"
          "Width=0.5\nHeight=0.5\n[Mask]\nFactor.Opaqueness=1\n[Logo]\nColor.rgb=30,200,30\n");
    Step([] {
        FreeSnapping();
        AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        ball = new SphereClass(Pt3D(1, 1, 3.2), 0.8);
        thelist->Insert(ball);
        ball->DrawAllWindows(kDrawNormal);
        ENTLIST_UpdateWindowExtents(1);
    });
    OpenPalette();
    Step([this] {
        PickType("Decals");
        DragCellTo("Round", Pt3D(1, 1, 4));
    });
    Step([] {
        SolidClass* container = SOLIDU_GetHistoryContainer(ball, 0);
        ASSERT_NE(container, nullptr);
        kvoList decals;
        LINK_GetLinks(decals, container, LINK_DIR_CHILD, LINK_RENDER_DECAL);
        ASSERT_EQ(decals.Qty(), 1) << "the decal is the ball's";
        auto* decal = dynamic_cast<kvoRenderDecal*>(static_cast<EntData*>(decals.Data(0)));
        ASSERT_NE(decal, nullptr);
        EXPECT_EQ(decal->GetWrapMode(), DECAL_WRAP_SPHERICAL);
        EXPECT_NEAR(decal->GetWrapRadius(), 0.8, 1e-3);
        EXPECT_NEAR(decal->GetLocation().z, 4, 1e-3) << "on the ball's top";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A decal dropped from the palette, saved in the binary and in the ASCII form and read back:
// one decal object, linked to the block's history, on the top face, in the pen's colour.
TEST_F(RenLibApp, ADroppedDecalStaysThroughSavingAndReopening) {
    Step([] {
        FreeSnapping();
        AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
    });
    OpenPalette();
    Step([this] {
        PickType("Decals");
        DragCellTo("Stop", Pt3D(0.5, 0.5, 2));
    });
    Step([this] {
        for (const auto& [file, mode] :
             {std::pair{"docs/stop.vq3", char(2)}, std::pair{"docs/stop.txt.vq3", char(1)}}) {
            SCOPED_TRACE(file);
            SaveAndReopen(root + file, mode);
            long decals = 0;
            kvoRenderDecal* decal = nullptr;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (EntData* e = el->Data(); e && !e->m_flags.deleted && e->m_flags.type == 36) {
                    ++decals;
                    decal = dynamic_cast<kvoRenderDecal*>(e);
                }
            ASSERT_EQ(decals, 1);
            ASSERT_NE(decal, nullptr);
            SolidClass* solid = nullptr;
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (auto* s = dynamic_cast<SolidClass*>(el->Data()); s && !s->m_flags.deleted)
                    solid = s;
            ASSERT_NE(solid, nullptr);
            SolidClass* container = SOLIDU_GetHistoryContainer(solid, 0);
            ASSERT_NE(container, nullptr);
            kvoList linked;
            LINK_GetLinks(linked, container, LINK_DIR_CHILD, LINK_RENDER_DECAL);
            ASSERT_EQ(linked.Qty(), 1) << "the kind-99 link to the block's history";
            EXPECT_EQ(static_cast<EntData*>(linked.Data(0)), static_cast<EntData*>(decal));
            EXPECT_EQ(decal->Regen(), 1);
            EXPECT_NEAR(decal->GetLocation().z, 2, 1e-6) << "on the top face";
            EXPECT_EQ(decal->Color(), RGB8(220, 30, 30)) << "its colour, which is its logo's";
            EXPECT_EQ(decal->GetLogoAsColor(), RGB8(220, 30, 30));
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The grid's tooltip: over a material its full name, that it is dragged onto an object and
// that a right click offers more; over a decal no right-click hint.
TEST_F(RenLibApp, TheGridsTooltipNamesTheItemUnderThePointer) {
    OpenPalette();
    static short x = 0, y = 0;
    for (const char* kind : {"Materials", "Decals"}) {
        Step([this, kind] {
            PickType(kind);
            PickCategory(kind[0] == 'M' ? "Wood" : "Signs");
            ASSERT_TRUE(CellPoint(kind[0] == 'M' ? "Oak" : "Stop", &x, &y));
            for (short dx = 0; dx < 4; ++dx)
                script.PostMove(short(x + dx), y);
        });
        Step([kind] {
            const std::string tip = POPUP_ToolTipText() ? POPUP_ToolTipText() : "";
            const bool material = kind[0] == 'M';
            EXPECT_NE(tip.find(material ? "Oak" : "Stop"), std::string::npos) << tip;
            EXPECT_NE(tip.find(SS_Text(4770)), std::string::npos) << tip;
            EXPECT_EQ(tip.find(SS_Text(3219)) != std::string::npos, material) << tip;
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(RenLibApp, TheContextMenuDeletesAUserItemAndItsFile) {
    const fs::path file = fs::path(root) / "user/PhotoRender/Materials/WoodOak.pwm";
    OpenPalette();
    static short menuX = 0, menuY = 0;
    Step([] {
        PickType("Materials");
        PickCategory("Wood");
        ASSERT_TRUE(CellPoint("Oak", &menuX, &menuY));
    });
    Step([this] {
        script.PostMove(menuX, menuY);
        script.PostMouseDown(menuX, menuY, kModControl);
        script.PostMouseUp(menuX, menuY, kModControl);
    });
    // Oak, a separator, Apply, New, Add texture, Delete.
    Step([this] {
        const short top = SYSMENU_OpenItemTop(6);
        ASSERT_NE(top, 0) << "the menu is open";
        script.PostMove(short(menuX + 30), short(top + 9));
        script.PostMouseDown(short(menuX + 30), short(top + 9));
        script.PostMouseUp(short(menuX + 30), short(top + 9));
    });
    Step([file] {
        EXPECT_FALSE(fs::exists(file)) << "the file is gone";
        EXPECT_EQ(Count(RENLIBDLG_GetMatDB(), "Oak"), 0);
        const auto names = CellNames();
        EXPECT_EQ(std::find(names.begin(), names.end(), "Oak"), names.end());
    });
    EXPECT_EQ(Run(), 0);
}

// A library item whose file cannot be deleted stays in its library, and the user is told.
TEST_F(RenLibApp, AnItemWhoseFileCannotGoStays) {
    OpenPalette();
    Step([this] {
        kvoRenderSpecDB* db = RENLIBDLG_GetMatDB();
        kvoRenderSpec* steel = db->FindSpec("Metal", "Steel");
        ASSERT_NE(steel, nullptr);
        fs::remove(steel->FileName());
        const size_t before = boxes.size();
        EXPECT_EQ(P()->DeleteSpec(steel), 0);
        EXPECT_EQ(db->FindSpec("Metal", "Steel"), steel) << "kept";
        EXPECT_EQ(boxes.size(), before + 1) << "and said why";
    });
    EXPECT_EQ(Run(), 0);
}

class RenLibNewDecalApp : public RenLibApp {
protected:
    // The decal dialog, opened by New from a decal's context menu, answers with these.
    void NewDecal(std::string name, std::string category) {
        OpenPalette();
        static short menuX = 0, menuY = 0;
        Step([name, category] {
            PickType("Decals");
            ASSERT_TRUE(CellPoint("Stop", &menuX, &menuY));
            DLG_DecalScriptSlot() = [name, category](kvoDialog& d) {
                for (auto [id, text] : {std::pair{kvoDecalDlgC::kName, name.c_str()},
                                        std::pair{kvoDecalDlgC::kCategory, category.c_str()}}) {
                    kvoControl* c = d.FindCtl(id);
                    ASSERT_NE(c, nullptr);
                    c->SetText(text);
                    c->ClrAPISetText();
                    kvoEventEdit e(0x800, c);
                    kvoDialog::SysDispatchEvent(&d, id, e);
                }
                kvoEventPushBtn ok(0x500);
                kvoDialog::SysDispatchEvent(&d, kvoIdOK, ok);
            };
        });
        Step([this] {
            script.PostMove(menuX, menuY);
            script.PostMouseDown(menuX, menuY, kModControl);
            script.PostMouseUp(menuX, menuY, kModControl);
        });
        // Stop, New, Delete, a separator and Update preview: the decals' menu has no
        // separator after the name.
        Step([this] {
            const short top = SYSMENU_OpenItemTop(2);
            ASSERT_NE(top, 0) << "the menu is open";
            script.PostMove(short(menuX + 30), short(top + 9));
            script.PostMouseDown(short(menuX + 30), short(top + 9));
            script.PostMouseUp(short(menuX + 30), short(top + 9));
        });
    }
    // The decal files anywhere under a folder.
    static long Files(const fs::path& under) {
        long n = 0;
        for (const auto& e : fs::recursive_directory_iterator(under))
            n += e.is_regular_file() && e.path().extension() == ".pwd" ? 1 : 0;
        return n;
    }
};

TEST_F(RenLibNewDecalApp, NewDecalWritesItsFileAndAddsItsCell) {
    NewDecal("Arrow", "Signs");
    Step([this] {
        EXPECT_TRUE(fs::exists(fs::path(root) / "user/PhotoRender/Decals/SignsArrow.pwd"));
        EXPECT_EQ(Count(RENLIBDLG_GetDecalDB(), "Arrow"), 1);
        const auto names = CellNames();
        EXPECT_NE(std::find(names.begin(), names.end(), "Arrow"), names.end());
        EXPECT_STREQ(P()->CurDB()->GetName(), "Decals");
    });
    EXPECT_EQ(Run(), 0);
}

// A user decal's name given again, in another letter case: asked, and Yes puts the new decal in
// the old one's place, file and cell.
TEST_F(RenLibNewDecalApp, YesToReplacingAUserDecalReplacesIt) {
    NewDecal("stop", "Signs");
    Step([this] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, SS_Text(5821));
        const fs::path folder = fs::path(root) / "user/PhotoRender/Decals";
        EXPECT_EQ(Files(folder), 1) << "the replaced decal's file went";
        EXPECT_EQ(Count(RENLIBDLG_GetDecalDB(), "stop"), 1);
        EXPECT_EQ(Count(RENLIBDLG_GetDecalDB(), "Stop"), 0);
        const auto names = CellNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "stop"), 1);
    });
    EXPECT_EQ(Run(), 0);
}

// A name that would put the file outside the decals folder is refused, and nothing is written.
TEST_F(RenLibNewDecalApp, ANameLeavingTheDecalsFolderIsRefused) {
    for (auto [name, category] : {std::pair{"../../Out", "Signs"}, std::pair{"Arrow", "a/b"}}) {
        SCOPED_TRACE(std::string(category) + name);
        static long files = 0;
        static size_t said = 0;
        Step([this] {
            files = Files(fs::path(root));
            said = boxes.size();
        });
        NewDecal(name, category);
        Step([this] {
            EXPECT_EQ(Files(fs::path(root)), files) << "nothing written";
            EXPECT_EQ(boxes.size(), said + 1) << "the user is told";
            EXPECT_EQ(Count(RENLIBDLG_GetDecalDB(), "Arrow"), 0);
            RENLIBDLG_Init(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

// New material: after the material editor's OK, the add-to-library dialog takes a category and a
// name, greys OK for a name that would leave the library, refuses a system material's name, asks
// before a user material is replaced, and OK writes the material's file and adds its cell.
TEST_F(RenLibApp, NewMaterialGoesIntoTheLibraryUnderTheNameGiven) {
    OpenPalette();
    static short menuX = 0, menuY = 0;
    static std::vector<std::string> said;
    Step([this] {
        PickType("Materials");
        PickCategory("Wood");
        ASSERT_TRUE(CellPoint("Oak", &menuX, &menuY));
        DLG_AddMatToLibScriptSlot() = [this](kvoDialog& d) {
            auto type = [&d](unsigned id, const char* text) {
                kvoControl* c = d.FindCtl(id);
                ASSERT_NE(c, nullptr);
                c->SetText(text);
                c->ClrAPISetText();
                kvoEventEdit e(0x800, c);
                kvoDialog::SysDispatchEvent(&d, id, e);
            };
            auto ok = [&d] {
                kvoEventPushBtn e(0x500);
                kvoDialog::SysDispatchEvent(&d, kvoIdOK, e);
            };
            auto* dlg = static_cast<kvoAddMaterialToLibDlgC*>(&d);
            EXPECT_FALSE(dlg->_DataIsValid()) << "empty fields";
            struct Case {
                const char *category, *name;
                bool valid;
            };
            for (const Case& c :
                 {Case{"Wood", "", false}, Case{"Wood", "a/b", false}, Case{"..", "x", false},
                  Case{"Wo", "od/../x", false}, Case{"Wood", "Oak2", true}}) {
                type(kvoAddMaterialToLibDlgC::kCategory, c.category);
                type(kvoAddMaterialToLibDlgC::kName, c.name);
                EXPECT_EQ(dlg->_DataIsValid(), c.valid) << c.category << c.name;
            }
            // A system material's name: refused, the dialog stays.
            type(kvoAddMaterialToLibDlgC::kCategory, "misc");
            type(kvoAddMaterialToLibDlgC::kName, "PLAIN");
            ok();
            EXPECT_FALSE(d.IsDone());
            // A user material's: asked, No keeps the dialog open.
            answers.push_back(0);
            type(kvoAddMaterialToLibDlgC::kCategory, "Wood");
            type(kvoAddMaterialToLibDlgC::kName, "oak");
            ok();
            EXPECT_FALSE(d.IsDone());
            for (const auto& b : boxes)
                said.push_back(b.title);
            type(kvoAddMaterialToLibDlgC::kName, "Oak2");
            ok();
            EXPECT_TRUE(d.IsDone());
        };
    });
    Step([this] {
        script.PostMove(menuX, menuY);
        script.PostMouseDown(menuX, menuY, kModControl);
        script.PostMouseUp(menuX, menuY, kModControl);
    });
    // Oak, a separator, Apply, New.
    Step([this] {
        const short top = SYSMENU_OpenItemTop(4);
        ASSERT_NE(top, 0) << "the menu is open";
        script.PostMove(short(menuX + 30), short(top + 9));
        script.PostMouseDown(short(menuX + 30), short(top + 9));
        script.PostMouseUp(short(menuX + 30), short(top + 9));
    });
    // New opens the material editor first; its OK hands the material on.
    Step([] {
        kvoRenderMaterialDlgC* editor = nullptr;
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* e = dynamic_cast<kvoRenderMaterialDlgC*>(d); e && e->IsManaged()) editor = e;
        ASSERT_NE(editor, nullptr) << "New opens the material editor";
        kvoEventPushBtn ok(0x500);
        kvoDialog::SysDispatchEvent(editor, kvoIdOK, ok);
    });
    Step([this] {
        ASSERT_EQ(said.size(), 2u);
        EXPECT_EQ(said[0], SS_Text(4767));
        EXPECT_EQ(said[1], SS_Text(4769));
        const fs::path file = fs::path(root) / "user/PhotoRender/Materials/WoodOak2.pwm";
        EXPECT_TRUE(fs::exists(file));
        EXPECT_EQ(Count(RENLIBDLG_GetMatDB(), "Oak2"), 1);
        const auto names = CellNames();
        EXPECT_NE(std::find(names.begin(), names.end(), "Oak2"), names.end());
        // The library reads the same material back from its file.
        kvoRenderMaterial back(file.string().c_str());
        EXPECT_STREQ(back.Category(), "Wood");
        EXPECT_STREQ(back.Name(), "Oak2");
    });
    EXPECT_EQ(Run(), 0);
}

// Yes to replacing a user material: the dialog ends, the file is written and the library holds
// the new material in the old one's place; a name matched in another letter case takes the old
// file's place too, so the library does not come back with both after a restart.
TEST_F(RenLibApp, YesToReplacingAUserMaterialReplacesIt) {
    OpenPalette();
    static short menuX = 0, menuY = 0;
    static bool done = false;
    Step([this] {
        PickType("Materials");
        PickCategory("Wood");
        ASSERT_TRUE(CellPoint("Oak", &menuX, &menuY));
        DLG_AddMatToLibScriptSlot() = [this](kvoDialog& d) {
            for (unsigned id :
                 {kvoAddMaterialToLibDlgC::kCategory, kvoAddMaterialToLibDlgC::kName}) {
                kvoControl* c = d.FindCtl(id);
                ASSERT_NE(c, nullptr);
                c->SetText(id == kvoAddMaterialToLibDlgC::kName ? "oak" : "Wood");
                c->ClrAPISetText();
                kvoEventEdit e(0x800, c);
                kvoDialog::SysDispatchEvent(&d, id, e);
            }
            answers.push_back(kvoIdYes);
            kvoEventPushBtn ok(0x500);
            kvoDialog::SysDispatchEvent(&d, kvoIdOK, ok);
            done = d.IsDone();
        };
    });
    Step([this] {
        script.PostMove(menuX, menuY);
        script.PostMouseDown(menuX, menuY, kModControl);
        script.PostMouseUp(menuX, menuY, kModControl);
    });
    Step([this] {
        const short top = SYSMENU_OpenItemTop(4);
        ASSERT_NE(top, 0) << "the menu is open";
        script.PostMove(short(menuX + 30), short(top + 9));
        script.PostMouseDown(short(menuX + 30), short(top + 9));
        script.PostMouseUp(short(menuX + 30), short(top + 9));
    });
    Step([] {
        kvoRenderMaterialDlgC* editor = nullptr;
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* e = dynamic_cast<kvoRenderMaterialDlgC*>(d); e && e->IsManaged()) editor = e;
        ASSERT_NE(editor, nullptr) << "New opens the material editor";
        kvoEventPushBtn ok(0x500);
        kvoDialog::SysDispatchEvent(editor, kvoIdOK, ok);
    });
    Step([this] {
        EXPECT_TRUE(done) << "Yes ends the dialog";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, SS_Text(4769));
        const fs::path folder = fs::path(root) / "user/PhotoRender/Materials";
        EXPECT_TRUE(fs::exists(folder / "Woodoak.pwm"));
        EXPECT_FALSE(fs::exists(folder / "WoodOak.pwm")) << "the replaced material's file went";
        EXPECT_EQ(Count(RENLIBDLG_GetMatDB(), "Oak"), 0);
        EXPECT_EQ(Count(RENLIBDLG_GetMatDB(), "oak"), 1);
        const auto names = CellNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "oak"), 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), "Oak"), 0);
    });
    EXPECT_EQ(Run(), 0);
}

// The context menu on a material with a block selected: Apply dresses the block in one undo
// step; Add texture copies a picture into the textures folder; Update preview says once that
// no renderer is here and keeps the stored preview.
// Update all previews, offered when the settings allow it: with the renderer every material of
// the category shown is rendered in turn under a progress window naming it; without one the
// alert says so once and nothing is rendered.
TEST_F(RenLibApp, UpdateAllPreviewsRendersTheShownMaterialsInTurn) {
    {
        IniFile ini(FILE_BuildIniFile(2, 1), true);
        ini.PutStr("Render Library", "AllowUpdateAllPreviewImages", "true");
    }
    static short menuX = 0, menuY = 0;
    static size_t before = 0;
    OpenPalette();
    Step([this] {
        PickType("Materials");
        PickCategory("Wood");
        ASSERT_TRUE(CellPoint("Oak", &menuX, &menuY));
        before = boxes.size();
        script.PostMove(menuX, menuY);
        script.PostMouseDown(menuX, menuY, kModControl);
        script.PostMouseUp(menuX, menuY, kModControl);
    });
    // Oak, a separator, Apply, New, Add texture, Delete, a separator, Update preview, Update
    // all previews.
    Step([this] {
        const short top = SYSMENU_OpenItemTop(9);
        ASSERT_NE(top, 0) << "the menu is open";
        script.PostMove(short(menuX + 30), short(top + 9));
        script.PostMouseDown(short(menuX + 30), short(top + 9));
        script.PostMouseUp(short(menuX + 30), short(top + 9));
    });
    Step([this] {
        if (kvoRenderWorld::EngineStarted()) {
            long eligible = 0;
            for (const auto& cell : P()->Cells())
                if (kvoRenderSpec* spec = RENLIBDLG_GetMatDB()->Spec(cell.index))
                    eligible += !spec->IsNoneCat() && spec->ImgAllowed();
            EXPECT_GE(eligible, 1);
            EXPECT_EQ(P()->PreviewsShown(), eligible) << "each named in turn";
            EXPECT_EQ(P()->PreviewsRendered(), P()->PreviewsShown());
            EXPECT_EQ(boxes.size(), before);
        } else {
            EXPECT_EQ(P()->PreviewsShown(), 0);
            EXPECT_EQ(boxes.size(), before + 1) << "said once";
        }
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(RenLibApp, TheMaterialsMenuAppliesAddsATextureAndUpdatesThePreview) {
    static SolidClass* block = nullptr;
    static short menuX = 0, menuY = 0;
    static long undos = 0;
    const std::string picture = root + "docs/Brick.tga";
    std::filesystem::copy_file(std::string(QM_APP_DATA) + "PhotoRender/Textures/MasonryCobble.tga",
                               picture);
    Step([] {
        FreeSnapping();
        block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        gSelect->SelectOne(block, 1, 1, 1);
        undos = undo->UndoCount();
    });
    OpenPalette();
    auto choose = [this](short item) {
        Step([this] {
            script.PostMove(menuX, menuY);
            script.PostMouseDown(menuX, menuY, kModControl);
            script.PostMouseUp(menuX, menuY, kModControl);
        });
        Step([this, item] {
            const short top = SYSMENU_OpenItemTop(item);
            ASSERT_NE(top, 0) << "the menu is open";
            script.PostMove(short(menuX + 30), short(top + 9));
            script.PostMouseDown(short(menuX + 30), short(top + 9));
            script.PostMouseUp(short(menuX + 30), short(top + 9));
        });
    };
    Step([] {
        PickType("Materials");
        PickCategory("Metal");
        ASSERT_TRUE(CellPoint("Steel", &menuX, &menuY));
    });
    // Steel, a separator, Apply, New, Add texture, Delete, a separator, Update preview.
    choose(3);
    Step([] {
        EXPECT_EQ(undo->UndoCount(), undos + 1) << "one undo step";
        EXPECT_NE(TopUndo().find("Steel"), std::string::npos) << TopUndo();
        kvoRenderProps* props = nullptr;
        kvoRenderMaterial* m = nullptr;
        ASSERT_EQ(RENU_GetEntMainRenderProps(block, &props, &m, nullptr), 1);
        EXPECT_STREQ(m->Name(), "Steel");
    });
    Step([picture] {
        SYS_FileDialogResponder().openFile = [picture](FileNameSpec* f, short) {
            *f = FileNameSpec(picture.c_str());
            return short(1);
        };
    });
    choose(5);
    static size_t before = 0;
    Step([this] {
        EXPECT_TRUE(fs::exists(fs::path(root) / "user/PhotoRender/Textures/Brick.tga"));
        before = boxes.size();
    });
    choose(8);
    Step([this] {
        // With the renderer the preview is rendered again; without it that is said once and
        // the stored previews stay.
        if (kvoRenderWorld::EngineStarted()) {
            EXPECT_EQ(boxes.size(), before);
            kvoRenderSpecDB* db = P()->CurDB();
            ASSERT_NE(db, nullptr);
            kvoRenderSpec* steel = nullptr;
            for (long i = 0; i < db->Qty(); ++i)
                if (std::string(db->Spec(i)->Name()) == "Steel") steel = db->Spec(i);
            ASSERT_NE(steel, nullptr);
            EXPECT_EQ(steel->GetPreviewImg().Width(), 64) << "a rendered preview";
        } else {
            ASSERT_EQ(boxes.size(), before + 1) << "said once";
            EXPECT_EQ(boxes.back().text, SS_Text(5992));
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A decal's Update preview renders the decal over the preview sphere as the library writes
// its file (wrapped spherically): the rendered preview shows the logo's green.
TEST_F(RenLibApp, ADecalsUpdatePreviewShowsTheDecal) {
    {
        kvoRenderDecal decal;
        ASSERT_TRUE(decal.SetMaskAsFactor(1));
        ASSERT_TRUE(decal.SetLogoAsColor(RGB8(0, 220, 0)));
        const fs::path file = fs::path(root) / "user/PhotoRender/Decals/SignsGo.pwd";
        ASSERT_EQ(decal.WriteSpecFile(file.c_str(), "Signs", "Go"), 1);
    }
    static short menuX = 0, menuY = 0;
    static size_t before = 0;
    OpenPalette();
    Step([this] {
        PickType("Decals");
        ASSERT_TRUE(CellPoint("Go", &menuX, &menuY));
        before = boxes.size();
        script.PostMove(menuX, menuY);
        script.PostMouseDown(menuX, menuY, kModControl);
        script.PostMouseUp(menuX, menuY, kModControl);
    });
    // Go, New, Delete, a separator, Update preview.
    Step([this] {
        const short top = SYSMENU_OpenItemTop(5);
        ASSERT_NE(top, 0) << "the menu is open";
        script.PostMove(short(menuX + 30), short(top + 9));
        script.PostMouseDown(short(menuX + 30), short(top + 9));
        script.PostMouseUp(short(menuX + 30), short(top + 9));
    });
    Step([this] {
        if (!kvoRenderWorld::EngineStarted()) {
            EXPECT_EQ(boxes.size(), before + 1) << "no renderer: said once";
            return;
        }
        EXPECT_EQ(boxes.size(), before);
        kvoRenderSpec* go = nullptr;
        kvoRenderSpecDB* db = RENLIBDLG_GetDecalDB();
        for (long i = 0; db && i < db->Qty(); ++i)
            if (std::string(db->Spec(i)->Name()) == "Go") go = db->Spec(i);
        ASSERT_NE(go, nullptr);
        const kvoRenderImage& image = go->GetPreviewImg();
        ASSERT_EQ(image.Width(), 64) << "a rendered preview";
        int green = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const unsigned char* p = image.Pixel(x, y);
                green += p[1] > p[0] + 60 && p[1] > p[2] + 60;
            }
        EXPECT_GT(green, 40) << "the logo on the sphere";
    });
    EXPECT_EQ(Run(), 0);
}

// The grid's fitting and scrolling, by the numbers.
TEST(RenLibGrid, FitsWholeCellsAndTurnsWhenTheGridHasTheWrongShape) {
    using D = kvoRenderLibraryDlgC;
    struct Case {
        unsigned layout;
        short h, w;
        unsigned fitted;
        short fh, fw;
        unsigned short rows, columns;
    };
    for (const Case& c : {Case{D::kHorizontal, 111, 440, D::kHorizontal, 111, 440, 1, 6},
                          Case{D::kHorizontal, 500, 400, D::kVertical, 552, 391, 7, 5},
                          Case{D::kVertical, 10, 10, D::kVertical, 272, 111, 3, 1},
                          Case{D::kHorizontal, 10, 10, D::kHorizontal, 111, 370, 1, 5}}) {
        unsigned layout = c.layout;
        short h = c.h, w = c.w;
        unsigned short rows = 0, columns = 0;
        D::_FitHtWdRowsCols(layout, h, w, rows, columns);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(layout, c.fitted);
        EXPECT_EQ(w, c.fw);
        EXPECT_EQ(h, c.fh);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(columns, c.columns);
    }
    struct Scroll {
        unsigned layout;
        unsigned short rows, columns;
        long n, maximum, step, page;
        bool enabled;
    };
    for (const Scroll& c : {Scroll{D::kVertical, 4, 3, 13, 3, 3, 12, true},
                            Scroll{D::kHorizontal, 2, 6, 13, 2, 2, 12, true},
                            Scroll{D::kVertical, 4, 3, 12, 1, 3, 3, false},
                            Scroll{D::kHorizontal, 2, 6, 0, 1, 6, 6, false}}) {
        const D::ScrollLimits l = D::CalcScrollLimits(c.layout, c.rows, c.columns, c.n);
        SCOPED_TRACE(c.n);
        EXPECT_EQ(l.maximum, c.maximum);
        EXPECT_EQ(l.step, c.step);
        EXPECT_EQ(l.page, c.page);
        EXPECT_EQ(l.enabled, c.enabled);
    }
    // Row by row down a vertical grid, column by column along a horizontal one.
    EXPECT_EQ(D::CellIndex(D::kVertical, 3, 1, 2, 4, 3), 3 + 1 * 3 + 2);
    EXPECT_EQ(D::CellIndex(D::kHorizontal, 2, 1, 2, 2, 6), 2 + 2 * 2 + 1);
}

// A library item's stored picture, in its kind's "pwi/" folder, is what its cell shows: the
// Oak cell red from its picture, the Steel cell, which has none, the picture for a missing one.
TEST_F(RenLibApp, ACellShowsItsItemsStoredPicture) {
    {
        std::string bmp = "BM";
        auto put = [&bmp](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                bmp += char((v >> (8 * i)) & 0xFF);
        };
        for (uint32_t v : {uint32_t(54 + 64 * 64 * 3), 0u, 54u, 40u, 64u, 64u})
            put(v, 4);
        put(1, 2);
        put(24, 2);
        for (uint32_t v : {0u, uint32_t(64 * 64 * 3), 2835u, 2835u, 0u, 0u})
            put(v, 4);
        for (int i = 0; i < 64 * 64; ++i)
            bmp += std::string("\x10\x10\xD0", 3); // blue, green, red
        const fs::path p = fs::path(root) / "user/PhotoRender/Materials/pwi/WoodOak.bmp";
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bmp;
    }
    OpenPalette();
    Step([] {
        PickType("Materials");
        PickCategory("Wood");
    });
    Step([this] { EXPECT_GT(RedIn("Oak"), 50 * 50) << "the stored picture fills the cell"; });
    Step([] { PickCategory("Metal"); });
    Step([this] { EXPECT_EQ(RedIn("Steel"), 0) << "none stored: the picture for a missing one"; });
    EXPECT_EQ(Run(), 0);
}

// While the palette shows, the previews its cells lack are rendered one at a time between
// events and kept in their items' "pwi/" folder, the cells then showing them; "<None>" and an
// item that allows no preview keep the picture for a missing one. Without the renderer nothing
// is rendered and nothing asked.
TEST_F(RenLibApp, TheMissingPreviewsAreRenderedInTurnAndKept) {
    Write("PhotoRender/Materials/WoodPine.pwm",
          "[Material]\nCategory=Wood\nName=Pine\n[Preview]\nImgAllowed=FALSE\n"
          "[Color]\nClass=Color\nType=plain\ncolour=200,180,120\n");
    for (bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "with the renderer" : "without it");
        if (!installed) {
            setenv("QM_POVRAY", (root + "missing/povray").c_str(), 1);
            fs::remove_all(fs::path(root) / "user/PhotoRender/Materials/pwi");
        } else if (std::system("command -v povray >/dev/null 2>&1") != 0) {
            continue;
        }
        boxes.clear();
        OpenPalette();
        Step([] {
            PickType("Materials");
            PickCategory("Wood");
        });
        // Turns of the event loop until Oak's is made (its render takes its time); without the
        // renderer a few turns.
        if (installed) WaitUntil("Oak's preview", [] { return P()->PreviewsMade() >= 1; });
        for (int i = 0; i < 4; ++i)
            Step([] {});
        Step([this, installed] {
            EXPECT_TRUE(boxes.empty()) << "nothing asked";
            EXPECT_EQ(P()->PreviewsMade(), installed ? 1 : 0) << "Oak; Pine allows none";
            const auto grey = [](uint32_t c) { return (c & 0xFFFFFF) == 0xE0E0E0; };
            for (const char* name : {"Oak", "Pine"}) {
                SCOPED_TRACE(name);
                const bool rendered = installed && std::string(name) == "Oak";
                EXPECT_EQ(fs::exists(fs::path(root) / "user/PhotoRender/Materials/pwi" /
                                     ("Wood" + std::string(name) + ".bmp")),
                          rendered);
                if (rendered)
                    EXPECT_EQ(PixelsIn(name, grey), 0) << "the cell shows the rendered picture";
                else
                    EXPECT_GT(PixelsIn(name, grey), 40 * 40) << "the picture for a missing one";
            }
            WINDOW_SetFileChanged(0);
        });
        EXPECT_EQ(Run(), 0);
        script.steps.clear();
        // The next start opens without the palette, as this one did.
        IniFile(FILE_BuildIniFile(2, 1), true).PutBool("Render Library", "DisplayAtStartup", false);
    }
    unsetenv("QM_POVRAY");
}

} // namespace
