#pragma once
// What the render library items need of the selection when they are applied (the selected
// items with their picked faces, the pick of faces for a material, and the selection tool
// after), and the drawing's changed mark after a material is edited.

void RENDERSPEC_InstallSelectionHooks();
