#pragma once
// What the render library items need of the selection when they are applied: the selected
// items with their picked faces, the pick of faces for a material, and the selection tool after.

void RENDERSPEC_InstallSelectionHooks();
