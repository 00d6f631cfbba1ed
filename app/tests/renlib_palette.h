#pragma once
// The render library palette in the running application as a person works it: its items' files
// in the user's library folders, the palette opened from the Window menu, its kind picked in the
// drop-down, and an item's cell dragged into the drawing and dropped on a pixel there.
#include "app/tests/running_app.h"

#include "foundation/ui/menuids.h"
#include "interaction/dialogs/renlibdlg.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/windows/winmenu.h"
#include "platform/ui/menubar.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace renlib {

// The Window menu's row of the palette.
constexpr short kWindowRow = 15;

inline const char* const kSteel = "[Material]\nCategory=Metal\nName=Steel\n"
                                  "[Color]\nClass=Color\nType=plain\ncolour=180,180,190\n"
                                  "[Reflectance]\nClass=Reflectance\nType=matte\n"
                                  "ambient factor=1.0\n";
inline const char* const kOak = "[Material]\nCategory=Wood\nName=Oak\n"
                                "[Color]\nClass=Color\nType=plain\ncolour=150,100,50\n"
                                "[Reflectance]\nClass=Reflectance\nType=matte\n"
                                "ambient factor=1.0\n";
inline const char* const kStop = "[Info]\nCategory=Signs\nName=Stop\n"
                                 "[Decal]\nMaskMode=Factor\nLogoMode=Color\nWrapMode=Planar\n"
                                 "Width=1\nHeight=1\n[Mask]\nFactor.Opaqueness=1\n[Logo]\n"
                                 "Color.rgb=220,30,30\n";

// An item's file under the user folder of a test's root.
inline void WriteItem(const std::string& root, const std::string& rel, const char* text) {
    const std::filesystem::path p = std::filesystem::path(root) / "user" / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}
// Steel and Oak among the materials, Stop among the decals.
inline void WriteItems(const std::string& root) {
    WriteItem(root, "PhotoRender/Materials/MetalSteel.pwm", kSteel);
    WriteItem(root, "PhotoRender/Materials/WoodOak.pwm", kOak);
    WriteItem(root, "PhotoRender/Decals/SignsStop.pwd", kStop);
}

inline kvoRenderLibraryDlgC* Palette() {
    return RENLIBDLG_pDlg;
}

// Window > Render Library picked with the mouse; the palette opens once the events are read.
inline void Open(ScriptedEvents& script) {
    ASSERT_TRUE(WINDOW_MenuRowBuilt(kWindowRow));
    kvoMenu* menu = menuBar->Menu()->FindMenu(kWindowMenu);
    kvoMenuItem* it = menuBar->Menu()->FindItem(kWindowMenu * 256 + unsigned(kWindowRow));
    ASSERT_TRUE(menu && it);
    PickFromMenu(script, kWindowMenu, short(menu->IndexOf(it)));
}

// The type drop-down set to a kind ("Materials", "Decals"), as a pick in it sends.
inline void PickType(const char* name) {
    kvoDropDownControl* dd = Palette()->TypeDD();
    ASSERT_TRUE(dd->SetCurItem(name)) << name;
    kvoEventDropDown e(short(0xE00), dd);
    kvoDialog::SysDispatchEvent(Palette(), kvoRenderLibraryDlgC::kTypeDD, e);
}

// The category drop-down set to a category of the kind ("Metal", "Wood", "Signs").
inline void PickCategory(const char* name) {
    kvoDropDownControl* dd = Palette()->CatDD();
    ASSERT_TRUE(dd->SetCurItem(name)) << name;
    kvoEventDropDown e(short(0xE00), dd);
    kvoDialog::SysDispatchEvent(Palette(), kvoRenderLibraryDlgC::kCatDD, e);
}

// The global middle of the cell of a shown item; false when it is not shown.
inline bool CellPoint(const char* name, short* x, short* y) {
    const auto& cells = Palette()->Cells();
    for (size_t i = 0; i < cells.size(); ++i) {
        kvoRect r;
        if (cells[i].name != name || !Palette()->CellRect(long(i), r)) continue;
        kvoPoint p(short((r.left + r.right) / 2), short((r.top + r.bottom) / 2));
        Palette()->ClientToScreen(p);
        *x = p.x;
        *y = p.y;
        return true;
    }
    return false;
}

// Pressed on the item's cell, dragged to the global pixel (x, y) and released there.
inline void DragTo(ScriptedEvents& script, const char* name, short x, short y) {
    short cx = 0, cy = 0;
    ASSERT_TRUE(CellPoint(name, &cx, &cy)) << name;
    script.PostMove(cx, cy);
    script.PostMouseDown(cx, cy);
    script.PostMove(short(cx + 3), short(cy + 3));
    script.PostMove(short((cx + x) / 2), short((cy + y) / 2));
    script.PostMove(x, y);
    script.PostMove(short(x + 1), y);
    script.PostMouseUp(short(x + 1), y);
}

} // namespace renlib
