// The main tools palette and the start-up order of the palettes.
#include "tools/ui/toolsmenu.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/penuio.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/stroke.h"
#include "interaction/views/viewpalettes.h"
#include "interaction/windows/winmenu.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/draftpalettes.h"
#include "model/entities/entlistedit.h"
#include "model/entities/entlistmodify.h"
#include "model/entities/enttypes.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/solids/solidpalettes.h"
#include "model/surfaces/surfu_derived.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_tips.h"
#include "platform/system/sys_winmgr.h"
#include "tools/corners/corner.h"
#include "tools/curves/curvetools.h"
#include "tools/curves/toolpalettes.h"
#include "tools/solids/assemblyuio.h"
#include "tools/solids/solidmenus.h"
#include "tools/solids/soliduio_quickbar.h"
#include "tools/surfaces/surfmenus.h"
#include "tools/transform/xformdup.h"
#include "tools/transform/xformtools.h"
#include "tools/verify/verify.h"

#include <iterator>

namespace {

// Builds the main tools palette and then starts the other palettes in a fixed order. MENU_Init
// hooks the tools into the lower layers, fills the palette from kTools, makes its window and only
// then runs the surface, solid, pen and fly-out start-ups. The palette's bottom edge goes into
// gToolHeight, which the view menu start-up reads, so the palette must exist first.
// MENU_ToolsColumnRight works from the same constants and needs no window.
struct ToolItem {
    short picture, name, help;
    const char* label;
};

// The order is the order of the buttons, and a row's index also becomes its tear-away id in
// MENU_Init. MENU_ToolsColumnRight takes its height from the row count, so a row added here
// changes that too.
constexpr ToolItem kTools[13] = {
    {129, 1586, 1587, "Select"},  {400, 1588, 1589, "Line"},    {506, 1590, 1591, "Arc"},
    {501, 1592, 1593, "Circle"},  {600, 1594, 1595, "Ellipse"}, {1400, 1596, 1597, "Polygon"},
    {705, 1598, 1599, "Spline"},  {300, 1600, 1601, "Text"},    {224, 480, 4451, "Dimension"},
    {1300, 1602, 1603, "Fillet"}, {207, 1604, 1605, "Trim"},    {1800, 1606, 1607, "CrvUtils"},
    {1500, 1608, 1609, "Xforms"},
};

// Its place; one column of 30-pixel buttons makes it 34 wide.
constexpr short kToolsX = 2, kToolsY = 76, kToolsWidth = 34;

// The tools' entry points that the layers below them call.
void InstallToolHooks() {
    ENTLIST_SetQuickbarLoader(ENT_POINT, POINT_Quickbar);
    ENTLIST_SetQuickbarLoader(ENT_LINE, LINEUIO_Quickbar);
    ENTLIST_SetQuickbarLoader(ENT_CIRCLE, CIRUIO_Quickbar);
    ENTLIST_SetQuickbarLoader(ENT_SOLID, SOLIDUIO_Quickbar);
    ENTLIST_VerifyMenuProc = VERIFY_SetMenu;
    STROKE_LineProc = LINE_StrokeLine;
    MBAR_AlignProc = ENTLIST_Align;
}

} // namespace

void MENU_Init() {
    InstallToolHooks();
    if (globals) {
        globals->m_menuId = 100;
        globals->m_menuItem = 0;
    }
    auto* p = new PopUpClass(3, POPUP_SKINS, TOOLTYPE_STANDARD, 1, kToolsX, kToolsY);
    tools_popup = p;
    p->SetGeometry1D(MONO_COLUMN, 30, 24);
    p->SetMenuID(100);
    for (const ToolItem& t : kTools)
        p->AddItemPict(t.picture, SS_Text(t.name), SS_Text(t.help), t.label);
    for (short i = 0; i < p->GetNumItems(); ++i)
        p->SetTearAwayID(i, i);
    // Without its window the palette is dropped and the start-up ends here: gToolHeight keeps its
    // old value and none of the palettes below is started.
    if (!p->Create(0)) {
        delete p;
        tools_popup = nullptr;
        return;
    }
    p->SetName(SS_Text(kStr1585_Tools));
    p->SetKeyName("Tools:");
    // The sum is a screen y: a palette 312 high placed at 76 gives 388. It has to be set before
    // VIEWUIO_InitMenu receives it.
    gToolHeight = static_cast<short>(p->GetHeight() + kToolsY);
    if (globals) globals->SetInputWinId(kToolsSlot, p->GetWindowID());

    SURF_MenuCreate();
    SOLID_MenuCreate();
    PEN_Init();
    POPUP_init();
    // The Planes menu follows the current plane once the work plane tools are built; the modeler
    // session was started by the shell before the start-up drawing.
    VIEWUIO_InitMenu(gToolHeight);
    LIGHTUIO_Init(1);
    POPUP_Display(100, -1, -1, 1);
    if (globals) globals->ShowInputWin(kToolsSlot, 1);
    // The pending tool's button shows pressed from the start.
    POPUP_Display(100, -1, -1, 5);
    // The Window menu offers only the palettes that were built.
    WINDOW_EnablePaletteItems();
}

// Thirteen rows of 24 pixels give a height of 312, used to ask for the floating frame's insets.
// The result is 2 + 34 = 36 plus the right inset.
short MENU_ToolsColumnRight() {
    SysFrameStyle floating;
    floating.kind = SysFrameKind::Floating;
    const short height = static_cast<short>(std::size(kTools) * 24);
    return static_cast<short>(kToolsX + kToolsWidth +
                              SYS_FrameInsetsOf(floating, kToolsWidth, height).right);
}

void POPUP_init() {
    SYS_ToolTip(2, 0, 0, nullptr);
    POPUP_CreateToolTipTimer();
    G2D_SetTearOffSnap(&POPUP_SnapToPosition);
    ENTSEL_menu();
    LINE_menu();
    POINT_menu();
    CIRCLE_menu();
    ARC_menu();
    CONIC_menu();
    SPLINE_menu();
    CORNER_menu();
    OFFSET_menu();
    AUXVIEW_menu();
    ASSEMBLY_menu();
    TRIM_menu();
    // These hooks let trimming and selection call corner, surface and curve tools without
    // depending on them. ENTSEL_edgeCurves is also what the Verify length command uses to add up a
    // body's edges; while it is null that sum stays 0.
    TRIM_SetCornerTool(CORNER_2Entity);
    TRIM_SetSurfaceMaker(SURFU_MakeSurfaces);
    ENTSEL_edgeCurves = CURVETOOL_BodyEdgeCurves;
    XFORM_menu();
    TEXT_menu();
    DIMEN_menu();
    POLY_menu();
    SYMBOL_MenuCreate();
    BLANK_menu();
    DCM_menu();
}
