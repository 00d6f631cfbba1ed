#pragma once
// The Photo Render menu's commands: the active view rendered photo-realistically into its
// window (item 1), a dragged rectangle of it (item 2) or into an image file of the kind its
// extension names (item 3), through the application's render world, with a progress window that
// Escape cancels. Without a renderer every command says so in one alert and changes nothing.

#include <cstdint>

// What a render into a file is set up with: the render mode, the image file type and the image
// size (0: the view's).
struct RenderFileRequest {
    int32_t mode = -1;
    short type = 69;
    uint32_t width = 0, height = 0;
};
// The render-to-file dialog the command asks first, on the view's size; false cancels. The shell
// installs the dialogs' one; without one the view's size and a PNG file are rendered.
using RenderFileSetup = bool (*)(RenderFileRequest& request);
RenderFileSetup& PHOTORENDER_RenderFileSlot();

// The render command: mode -1 renders with the user's own settings; toFile asks for an image
// file and renders into it; askArea renders only a rectangle dragged over the window.
void ren2_MenuRender(unsigned mode, short toFile, short askArea);
// The same; a failed render is told in the prompt bar instead of an alert when alerts is false
// (a repaint).
void REN2_MenuRender(unsigned mode, short toFile, short askArea, bool alerts);
// The view repaint of the photo-render modes 21 to 26 (modes 1 to 6 of the renderer) and 27
// (the user's own settings): renders the view into its window; without a renderer it puts the
// reason in the prompt bar and answers false (the view is then painted shaded).
class ViewClass;
bool PHOTORENDER_Repaint(ViewClass* view, short mode);
// Menu callbacks (menu id 139): the render into the window and into a file. 1.
short REN2_MenuRenToWindowCB(unsigned mode, unsigned askArea);
short REN2_MenuRenToFileCB(unsigned mode, unsigned unused);

// Paints the last image rendered into a window over that window again (item 11, enabled by the
// first render into a window); nothing while another window is current.
void REN2_DisplayLastImage();

// The command table's handler of menu 139: items 1 to 3 and 11; false for the others.
bool PHOTORENDER_Menu(short item);
bool PHOTORENDER_MenuHas(short item);
