#pragma once
// The names of the menu ids. A command is a (menu id, item) pair; the values are fixed by the menu
// tables, "Shortcuts.ini" and recorded journals, so only names are added here, never new values.

// The menus of the menu bar and their sub-menus (a command id in the bar is id × 256 + item).
enum MenuId : short {
    kNamedPlanesMenu = 12,
    kEditNamedPlaneMenu = 13,
    kDeleteNamedPlaneMenu = 14,
    kApplicationMenu = 128,
    kFileMenu = 129,
    kEditMenu = 130,
    kLayoutMenu = 131,
    kViewMenu = 132,
    kPlanesMenu = 133,
    kPenMenu = 134,
    kTextMenu = 135,
    kDimensionMenu = 136,
    kVerifyMenu = 137,
    kWindowMenu = 138,
    // View > Photo Render.
    kPhotoRenderMenu = 139,
    kShowViewMenu = 140,
    kGroupMenu = 141,
    kHelpMenu = 142,
    kTextFontMenu = 144,
    kTextStyleMenu = 146,
    kFillPatternMenu = 147,
    kDeleteViewMenu = 148,
    kTextSizeMenu = 156,
    kDimArrowheadsMenu = 163,
    // Commands reached only through shortcuts and the journal (no menu of their own).
    kShortcutCommandsMenu = 166,
    kDimTextPlacementMenu = 174,
    kDimColorMenu = 175,
    kDimLinearMenu = 176,
    kDimLinearToleranceMenu = 177,
    // The Dimension menu's font list.
    kDimFontMenu = 178,
    kDimTextSizeMenu = 179,
    kDimTextStyleMenu = 180,
    kDimWitnessLinesMenu = 181,
    kAlignMenu = 182,
    kArrangeMenu = 183,
    kDimStandardsMenu = 184,
    kDimWeightMenu = 185,
    kDimLayerMenu = 186,
    kPenStylesMenu = 187,
    kPenColorMenu = 188,
    kPenWeightMenu = 189,
    kPenPatternMenu = 190,
    kPenArrowheadsMenu = 191,
    kFillColorMenu = 192,
    kDimAngularMenu = 195,
    // The event journal and movie recording, reached through shortcuts.
    kJournalMenu = 202,
    kSurfaceAnalysisMenu = 204,
    kDeleteStyleMenu = 207,
    kModifyStyleMenu = 208,
};

// The tool families the dispatcher enters: a palette's (menu id, item) while its tool runs.
enum ToolMenuId : short {
    kToolsMenu = 100,
    kMeshToolsMenu = 110,
    kLightToolsMenu = 112,
    kHideShowMenu = 114,
    kViewToolsMenu = 115,
    kSurfaceToolsMenu = 120,
    kSolidToolsMenu = 130,
    kSymbolToolsMenu = 140,
    // Not a family: go back to the tool that ran before.
    kPreviousToolMenu = 146,
    kDrawingViewToolsMenu = 150,
    kAssemblyToolsMenu = 201,
    kSurfaceAnalysisTool = 204,
    kConstraintToolsMenu = 206,
    // The pen colour pop-up palettes, which lead to the main tools' loop.
    kPenColorPaletteMenu = 250,
    kFillColorPaletteMenu = 251,
};
