#pragma once
// The input-window slots of the application state by name: the one table that the palettes
// and tool windows record their window in, and that the Window menu shows and hides them by
// (Window item k toggles slot k). Slots 7, 10, 11 and 23 hold nothing.

inline constexpr unsigned short kToolsSlot = 1;
inline constexpr unsigned short kMeshSlot = 2;
inline constexpr unsigned short kSurfacesSlot = 3;
inline constexpr unsigned short kSolidsSlot = 4;
inline constexpr unsigned short kViewToolsSlot = 5;
inline constexpr unsigned short kLightsSlot = 6;
inline constexpr unsigned short kDrawingViewsSlot = 8;
inline constexpr unsigned short kAssemblySlot = 9;
inline constexpr unsigned short kTrackBallSlot = 12;
inline constexpr unsigned short kHideShowSlot = 13;
inline constexpr unsigned short kSnapFiltersSlot = 14;
inline constexpr unsigned short kRenderLibrarySlot = 15;
inline constexpr unsigned short kExplorerSlot = 16;
inline constexpr unsigned short kSelectMaskSlot = 17;
inline constexpr unsigned short kEditObjectSlot = 18;
// A palette row of the Window menu that no palette of this program fills.
inline constexpr unsigned short kUnfilledSlot = 19;
inline constexpr unsigned short kSketchSlot = 20;
inline constexpr unsigned short kEquationsSlot = 21;
inline constexpr unsigned short kAttributesSlot = 22;
// Its shown flag is the all-palettes-hidden state.
inline constexpr unsigned short kPalettesHiddenSlot = 24;
