// The command table of the program: the menus of the menu bar (run by instream_options) and the
// tool families (entered by Perform_Option), by menu id.
#include "app/commands.h"

#include "app/dimenmenus.h"
#include "app/dimentools.h"
#include "app/groupuio.h"
#include "app/modescmds.h"
#include "app/photorenderuio.h"
#include "app/sketchtool.h"
#include "app/sketchuio.h"
#include "app/symboluio.h"
#include "interaction/dialogs/rensettingsdlg.h"

#include "display/views/hideshow.h"
#include "display/views/surfanal.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/constlinedlg.h"
#include "interaction/dialogs/convert/convert.h"
#include "interaction/drawingviews/auxviewtools.h"
#include "interaction/drawingviews/drawwiz.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/commandtable.h"
#include "interaction/ui/cpuio.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/menufile.h"
#include "interaction/ui/menuhelp.h"
#include "interaction/ui/penuio.h"
#include "interaction/ui/popup.h"
#include "interaction/views/lighttools.h"
#include "interaction/views/viewpalettes.h"
#include "interaction/views/viewtools.h"
#include "interaction/windows/winmenu.h"
#include "model/curves/line.h"
#include "model/dialogs/modeless.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistedit.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/views/viewlist.h"
#include "platform/ui/menubar.h"
#include "tools/annotations/texttools.h"
#include "tools/corners/corner.h"
#include "tools/curves/curvetools.h"
#include "tools/curves/toolpalettes.h"
#include "tools/entities/meshuio.h"
#include "tools/solids/assemblyuio.h"
#include "tools/solids/solidmenus.h"
#include "tools/surfaces/surfmenus.h"
#include "tools/transform/xformdup.h"
#include "tools/transform/xformtools.h"
#include "tools/verify/verify.h"

namespace {

// The tool family that ran before, for the commands that go back to it.
short oldmenuId = kToolsMenu;
short oldmenuItem = 3;

void Remember(short menuId, short item) {
    oldmenuId = menuId;
    oldmenuItem = item;
}

// The tools palette's item 12 and item 9: the transform and corner tools.
constexpr short kTransformTool = 12;
constexpr short kCornerTool = 9;
// The tools palette's item 7: the text tool.
constexpr short kTextTool = 7;
// The symbols tool's first option that runs once: a new definition.
constexpr short kSymbolNew = 20;
// The tools palette's item 5: the polygon tools.
constexpr short kPolygonTool = 5;
// The tools palette's item 8: the dimension tools.
constexpr short kDimensionTool = 8;
// The environment map's settings, a one-time change among the surface analyses.
constexpr short kEnvironmentMapAnalysis = 8;

// The pen colour pop-up palettes lead back to the main tools' loop at the next command.
bool ColorPalette(short item) {
    Remember(kToolsMenu, item);
    return false;
}

// The main tools palette.
bool Tools(short item) {
    Remember(kToolsMenu, item);
    // The curve drawing families run while their item stays chosen.
    if (CURVETOOL_RunFamily(item)) return true;
    if (!thelist) return false;
    if (item == kTransformTool) {
        XFORM_uio();
        return true;
    }
    if (item == kCornerTool) {
        CORNER_uio();
        return true;
    }
    if (item == kTextTool) {
        TEXT_uio();
        return true;
    }
    if (item == kPolygonTool) {
        POLY_uio();
        return true;
    }
    if (item == kDimensionTool) {
        DIMEN_uio();
        return true;
    }
    // The tools palette's first tool is the select tool.
    if (item == 0) {
        ENTSEL_uio();
        return true;
    }
    return false;
}

// A palette of its own whose loop runs while a drawing is open.
template <short Menu, void (*Loop)()> bool Family(short item) {
    Remember(Menu, item);
    if (!thelist) return false;
    Loop();
    return true;
}

// The symbols tool: its options place instances (0 by one point, 1 by two), make a new
// definition (20), edit (21) or delete (22) the current one.
bool Symbols(short item) {
    Remember(kSymbolToolsMenu, item);
    if (!thelist) return false;
    SYMBOL_uio(item);
    // New, edit and delete run once; the select tool follows them.
    if (item >= kSymbolNew && globals) {
        globals->m_menuId = kToolsMenu;
        globals->m_menuItem = 0;
    }
    return true;
}

bool PreviousTool(short) {
    if (globals) {
        globals->m_menuId = oldmenuId;
        globals->m_menuItem = oldmenuItem;
    }
    return true;
}

bool Lights(short) {
    LIGHTUIO_Toolbar();
    return true;
}

bool Assembly(short) {
    if (!thelist) return false;
    ASSEMBLY_uio();
    return true;
}

bool SurfaceAnalysisTool(short item) {
    RND_SurfaceAnalysis(item);
    // Ended by its own dialog rather than by another command (another analysis among them):
    // the select tool follows.
    if (globals && globals->m_menuId == kSurfaceAnalysisTool && globals->m_menuItem == item) {
        globals->m_menuId = kToolsMenu;
        globals->m_menuItem = 0;
    }
    return true;
}

// The hide/show action, or the view tool repeating until another command is chosen; then the
// previous tool is back (after hide/show, the select tool).
bool HideShow(short item) {
    BLANK_uio(item);
    if (!NewOption && globals) {
        globals->m_menuId = kToolsMenu;
        globals->m_menuItem = 0;
        POPUP_SetCurOption(kToolsMenu, 0);
    }
    return true;
}

bool ViewTools(short item) {
    VIEWUIO_UIO(item);
    // Left by Escape or by running its course, a view tool gives back the tool that ran before;
    // a command or another view tool chosen meanwhile is the next one.
    if (globals && globals->m_menuId == kViewToolsMenu && globals->m_menuItem == item) {
        globals->m_menuId = oldmenuId;
        globals->m_menuItem = oldmenuItem;
    }
    // The palette's drag tool shows pressed only while it is the tool.
    PopUpClass* palette = nullptr;
    POPUP_GetPopup(kViewToolsMenu, &palette);
    ViewDisplay(palette);
    return true;
}

// Menus whose handler takes the item alone.
template <auto Handler> bool Run(short item) {
    Handler(item);
    return true;
}

// The pen menu and its sub-menus share one handler that tells them apart by id.
template <short Menu> bool Pen(short item) {
    PEN_PopUp(Menu, item);
    return true;
}

// The Text menu and its Font, Style and Size sub-menus share one handler.
template <short Menu> bool Text(short item) {
    TEXT_PopUp(Menu, item);
    return true;
}
template <short Menu> bool TextHas(short item) {
    return TEXT_PopUpHas(Menu, item);
}

// The Dimension menu and its sub-menus share one handler.
template <short Menu> bool Dimen(short item) {
    DIMEN_PopUp(Menu, item);
    return true;
}

bool Planes(short item) {
    // Item 21 is offered only in sketch mode: the sketch's origin.
    if (item == 21) return SketchMenuAction(kPlanesMenu, 21), true;
    CPUIO_Modify(item);
    return true;
}

// Layout > Arrange: items 1 to 4 move the selection forward, to the front, backward or to the
// back; every item ends the running tool.
bool Arrange(short item) {
    if (item >= 1 && item <= 4 && thelist) ENTLIST_Move(item);
    NewOption = 1;
    return true;
}
bool ArrangeHas(short item) {
    return item >= 1 && item <= 4;
}

// Align (shortcuts only; the Layout menu's sub-menu runs the same method directly).
bool Align(short item) {
    if (thelist) ENTLIST_Align(item);
    return true;
}

// The view tools as commands: the tool of the item runs once inside the current tool.
bool ViewToolCommand(short item) {
    VIEWUIO_UIO(static_cast<short>(-item));
    return true;
}

// The other analyses are commands of their own, which the dispatcher runs next and which last
// until another.
bool SurfaceAnalysisMenu(short item) {
    if (item == kEnvironmentMapAnalysis) {
        RND_SurfaceAnalysis(item);
        return true;
    }
    if (globals) {
        globals->m_menuId = kSurfaceAnalysisTool;
        globals->m_menuItem = item;
    }
    NewOption = 1;
    return true;
}

// Layout: the work layer isolated (chosen in a dialog), the next and previous layer (items 100
// and 101 are the status bar's steps), the design explorer on its Layers page, construction
// lines placed by numbers and all of them deleted, and the drawing wizard on the selection.
constexpr short kIsolateLayerItem = 1, kNextLayerItem = 2, kPreviousLayerItem = 3;
constexpr short kLayersItem = 4;
constexpr short kConstructionLineItem = 10, kDeleteConstructionsItem = 11;
constexpr short kDrawingWizardItem = 13;
constexpr short kStatusPreviousLayer = 100, kStatusNextLayer = 101;
constexpr unsigned kLayersPage = 2;
bool LayoutHas(short item) {
    return (item >= kIsolateLayerItem && item <= kLayersItem) || item == kConstructionLineItem ||
           item == kDeleteConstructionsItem || item == kDrawingWizardItem ||
           item == kStatusPreviousLayer || item == kStatusNextLayer;
}
bool Layout(short item) {
    if (item == kLayersItem) DLG_DesExplorer(1, kLayersPage);
    if (!thelist) return true;
    // The layer commands need the drawing's layer tree.
    if (layerlist) {
        if (item == kIsolateLayerItem) layerlist->IsolateLayer(LAYER_NONE, 0);
        if (item == kNextLayerItem) layerlist->IncrLayer(1);
        if (item == kPreviousLayerItem) layerlist->DecrLayer(1);
        if (item == kStatusPreviousLayer) layerlist->DecrLayer(2);
        if (item == kStatusNextLayer) layerlist->IncrLayer(2);
    }
    if (item == kConstructionLineItem) DLG_ConstructionLine();
    if (item == kDeleteConstructionsItem) LINE_DeleteContructions();
    if (item == kDrawingWizardItem) DRAWWIZ_uio();
    return true;
}

// Edit > Change Resolution and Change Type stand above the Edit menu's own commands.
constexpr short kChangeResolutionItem = 14;
constexpr short kChangeTypeItem = 16;
bool Edit(short item) {
    if (item == kChangeResolutionItem) {
        ENTLIST_ChangeResolution();
        return true;
    }
    if (item == kChangeTypeItem) {
        if (thelist) CONVERT_Entity();
        return true;
    }
    return INSTREAM_Edit(item);
}
bool EditHas(short item) {
    return item == kChangeResolutionItem || item == kChangeTypeItem || INSTREAM_EditHas(item);
}

// View > Perspective Distance opens its dialog; the other View items are the view commands'.
constexpr short kPerspectiveDistanceItem = 69;
bool View(short item) {
    if (item == kPerspectiveDistanceItem) {
        if (thelist) VIEWUIO_SetPerspective(2);
        return true;
    }
    return INSTREAM_View(item);
}
bool ViewHas(short item) {
    return item == kPerspectiveDistanceItem || INSTREAM_ViewHas(item);
}

// View > Show View and Delete View: item n is the n-th user view, in the view list's order.
bool ShowView(short item) {
    if (item > 0 && thelist) VIEW_Change(static_cast<short>(-item));
    return true;
}
bool DeleteView(short item) {
    if (item <= 0 || !menuBar || !thelist) return true;
    char name[VIEW_NAME_SIZE] = {};
    menuBar->GetString(kShowViewMenu, static_cast<unsigned>(item), name, sizeof name);
    if (name[0]) VIEW_DeleteUserView(name);
    return true;
}

// The Photo Render menu: its render commands and the render settings (item 12).
constexpr short kRenderSettingsItem = 12;
bool PhotoRender(short item) {
    if (item != kRenderSettingsItem) return PHOTORENDER_Menu(item);
    RENSETDLG_MenuAdvSettingsCB(kPhotoRenderMenu, unsigned(item));
    return true;
}
bool PhotoRenderHas(short item) {
    return item == kRenderSettingsItem || PHOTORENDER_MenuHas(item);
}

constexpr CommandRow kCommands[] = {
    {CommandKind::kMenu, kFileMenu, Run<menu_File>, menu_FileHas},
    {CommandKind::kMenu, kEditMenu, Edit, EditHas},
    {CommandKind::kMenu, kViewMenu, View, ViewHas},
    {CommandKind::kMenu, kShowViewMenu, ShowView, nullptr},
    {CommandKind::kMenu, kDeleteViewMenu, DeleteView, nullptr},
    {CommandKind::kMenu, kPlanesMenu, Planes, nullptr},
    {CommandKind::kMenu, kWindowMenu, Run<menu_Window>, nullptr},
    {CommandKind::kMenu, kLayoutMenu, Layout, LayoutHas},
    {CommandKind::kMenu, kVerifyMenu, Run<VERIFY_uio>, nullptr},
    {CommandKind::kMenu, kGroupMenu, Run<GROUP_uio>, nullptr},
    {CommandKind::kMenu, kArrangeMenu, Arrange, ArrangeHas},
    {CommandKind::kMenu, kAlignMenu, Align, nullptr},
    {CommandKind::kMenu, kViewToolsMenu, ViewToolCommand, nullptr},
    {CommandKind::kMenu, kSurfaceAnalysisMenu, SurfaceAnalysisMenu, nullptr},
    {CommandKind::kMenu, kPhotoRenderMenu, PhotoRender, PhotoRenderHas},
    {CommandKind::kMenu, kShortcutCommandsMenu, MODES_Command, MODES_Has},
    {CommandKind::kMenu, kHelpMenu, Run<menu_Help>, nullptr},
    {CommandKind::kMenu, kJournalMenu, INSTREAM_Journal, INSTREAM_JournalHas},
    {CommandKind::kMenu, kPenMenu, Pen<kPenMenu>, nullptr},
    {CommandKind::kMenu, kTextMenu, Text<kTextMenu>, TextHas<kTextMenu>},
    {CommandKind::kMenu, kTextFontMenu, Text<kTextFontMenu>, TextHas<kTextFontMenu>},
    {CommandKind::kMenu, kTextStyleMenu, Text<kTextStyleMenu>, TextHas<kTextStyleMenu>},
    {CommandKind::kMenu, kTextSizeMenu, Text<kTextSizeMenu>, TextHas<kTextSizeMenu>},
    {CommandKind::kMenu, kDimensionMenu, Dimen<kDimensionMenu>, nullptr},
    {CommandKind::kMenu, kDimArrowheadsMenu, Dimen<kDimArrowheadsMenu>, nullptr},
    {CommandKind::kMenu, kDimTextPlacementMenu, Dimen<kDimTextPlacementMenu>, nullptr},
    {CommandKind::kMenu, kDimColorMenu, Dimen<kDimColorMenu>, nullptr},
    {CommandKind::kMenu, kDimLinearMenu, Dimen<kDimLinearMenu>, nullptr},
    {CommandKind::kMenu, kDimLinearToleranceMenu, Dimen<kDimLinearToleranceMenu>, nullptr},
    {CommandKind::kMenu, kDimFontMenu, Dimen<kDimFontMenu>, nullptr},
    {CommandKind::kMenu, kDimTextSizeMenu, Dimen<kDimTextSizeMenu>, nullptr},
    {CommandKind::kMenu, kDimTextStyleMenu, Dimen<kDimTextStyleMenu>, nullptr},
    {CommandKind::kMenu, kDimWitnessLinesMenu, Dimen<kDimWitnessLinesMenu>, nullptr},
    {CommandKind::kMenu, kDimStandardsMenu, Dimen<kDimStandardsMenu>, nullptr},
    {CommandKind::kMenu, kDimWeightMenu, Dimen<kDimWeightMenu>, nullptr},
    {CommandKind::kMenu, kDimLayerMenu, Dimen<kDimLayerMenu>, nullptr},
    {CommandKind::kMenu, kDimAngularMenu, Dimen<kDimAngularMenu>, nullptr},
    {CommandKind::kMenu, 196, Dimen<196>, nullptr},
    {CommandKind::kMenu, kFillPatternMenu, Pen<kFillPatternMenu>, nullptr},
    {CommandKind::kMenu, kPenStylesMenu, Pen<kPenStylesMenu>, nullptr},
    {CommandKind::kMenu, kPenColorMenu, Pen<kPenColorMenu>, nullptr},
    {CommandKind::kMenu, kPenWeightMenu, Pen<kPenWeightMenu>, nullptr},
    {CommandKind::kMenu, kPenPatternMenu, Pen<kPenPatternMenu>, nullptr},
    {CommandKind::kMenu, kPenArrowheadsMenu, Pen<kPenArrowheadsMenu>, nullptr},
    {CommandKind::kMenu, kFillColorMenu, Pen<kFillColorMenu>, nullptr},
    {CommandKind::kMenu, kDeleteStyleMenu, Pen<kDeleteStyleMenu>, nullptr},
    {CommandKind::kMenu, kModifyStyleMenu, Pen<kModifyStyleMenu>, nullptr},

    {CommandKind::kTool, kToolsMenu, Tools, nullptr},
    {CommandKind::kTool, kPhotoRenderMenu, PHOTORENDER_Tool, nullptr},
    {CommandKind::kTool, kPenColorPaletteMenu, ColorPalette, nullptr},
    {CommandKind::kTool, kFillColorPaletteMenu, ColorPalette, nullptr},
    {CommandKind::kTool, kMeshToolsMenu, Family<kMeshToolsMenu, MESH_uio>, nullptr},
    {CommandKind::kTool, kSurfaceToolsMenu, Family<kSurfaceToolsMenu, SURF_RunFamilies>, nullptr},
    {CommandKind::kTool, kSolidToolsMenu, Family<kSolidToolsMenu, SOLID_RunFamilies>, nullptr},
    {CommandKind::kTool, kSymbolToolsMenu, Symbols, nullptr},
    {CommandKind::kTool, kPreviousToolMenu, PreviousTool, nullptr},
    {CommandKind::kTool, kLightToolsMenu, Lights, nullptr},
    {CommandKind::kTool, kAssemblyToolsMenu, Assembly, nullptr},
    {CommandKind::kTool, kDrawingViewToolsMenu, Family<kDrawingViewToolsMenu, AUXVIEW_uio>,
     nullptr},
    {CommandKind::kTool, kSurfaceAnalysisTool, SurfaceAnalysisTool, nullptr},
    {CommandKind::kTool, kHideShowMenu, HideShow, nullptr},
    {CommandKind::kTool, kViewToolsMenu, ViewTools, nullptr},
    {CommandKind::kTool, kConstraintToolsMenu, Run<DCM_uio>, nullptr},
};

} // namespace

void SHELL_InstallCommands() {
    COMMAND_SetTable(kCommands);
}
