#pragma once

#include <cstdint>
// The Photo Render menu's commands: the active view rendered photo-realistically into its
// window (item 1), a dragged rectangle of it (item 2) or into an image file of the kind its
// extension names (item 3), through the application's render world, with a progress window that
// Escape cancels. Without a renderer every command says so in one alert and changes nothing.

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

// The render-to-file settings (the render-to-file dialog installs the asking): proposed are the
// mode given, the world's image type and the window's size and aspect (width over height in
// view units); 0 cancels the render. Without a dialog the proposal stands.
struct REN2_FileSettings {
    unsigned mode = unsigned(-1);
    unsigned short type = 19;
    uint32_t width = 0, height = 0;
    double aspect = 1;
};
using REN2_RenderFileDialog = short (*)(REN2_FileSettings& settings);
void REN2_SetRenderFileDialog(REN2_RenderFileDialog dialog);

// The editor of the drawing's background and foreground shaders (the render settings dialogs
// install it): answers non-zero when the shader was changed.
class kvoShader;
using REN2_ShaderEditor = short (*)(kvoShader& shader, bool background);
void REN2_SetShaderEditor(REN2_ShaderEditor editor);
// Items 9 and 10: the shader editor on the drawing's background or foreground (a beep when the
// drawing has none or no editor is installed); the editor's answer.
short REN2_MenuEditBgCB(unsigned menu, unsigned item);
short REN2_MenuEditFgCB(unsigned menu, unsigned item);
// Items 13 to 15: the drawing's sun, environment map and wireframe geometry switched over, the
// check mark following, the drawing changed (the sun repaints the view). 1.
short REN2_MenuUseSunlight(unsigned menu, unsigned item);
short REN2_MenuUseLwEnvMap(unsigned menu, unsigned item);
short REN2_MenuRenderWireframeGeometry(unsigned menu, unsigned item);
// The check marks of items 13 to 15 from the current drawing, read without making anything;
// REN2_WindowActivated does so when another window became current since its last call.
void REN2_UpdateMenuChecks();
void REN2_WindowActivated();

// The drawing views' renderer (RND2_auxViewRenderer): the view's contents, the current list,
// in a render world of its own, in the plain or the Phong material by the view's render mode
// (every entity in the smooth modes, else those without a material of their own), into the
// view's picture at 150 dots per inch, or while printing into its render image at the printer's
// resolution. 1 made.
class AuxViewClass;
short PHOTORENDER_RenderAuxViewToImage(AuxViewClass* view);

// The command table's handler of menu 139: items 1 to 3, 9 to 11 and 13 to 15; false for the
// others.
bool PHOTORENDER_Menu(short item);
bool PHOTORENDER_MenuHas(short item);
