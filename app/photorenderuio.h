#pragma once

#include "foundation/geometry/pt3d.h"

#include <cstddef>
#include <cstdint>
#include <vector>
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
// The one alert of a render command that found no renderer (also the library previews').
void REN2_NoRendererAlert();
// Menu callbacks (menu id 139): the render into the window and into a file. 1.
short REN2_MenuRenToWindowCB(unsigned mode, unsigned askArea);
short REN2_MenuRenToFileCB(unsigned mode, unsigned unused);

// Item 11: paints the last image rendered into a window over that window again (enabled by the
// first render into a window); 1 shown, 0 while another window is current or there is none.
short REN2_MenuDisplayLastImageCB(unsigned menu, unsigned item);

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

// The movie settings (the render-to-file dialog in its movie form installs the asking: dialog
// 39 walk, 40 orbit, 41 two paths, 65 fixed camera); 0 cancels. Without a dialog the proposal
// stands: 320 wide at the window's aspect, 10 frames.
struct REN2_MovieSettings {
    unsigned short dialog = 39;
    uint32_t width = 320, height = 240;
    double aspect = 1;
    double fieldOfView = 0;
    unsigned mode = unsigned(-1);
    int32_t frames = 10;
    Pt3D eye, ref;
};
using REN2_MovieDialog = short (*)(REN2_MovieSettings& settings);
void REN2_SetMovieDialog(REN2_MovieDialog dialog);

// A camera's path, one entry a frame.
struct REN2_CameraPath {
    std::vector<Pt3D> eye, ref, up;
};
class CurveClass;
// Points every (total length / frames) along the curves in turn, from the start of the first:
// eyes there looking along the curve (ref = eye + tangent), or at the target when one is given
// (then a closed curve gives no point at its own end). At most maxPoints. None for frames below
// 1 or a path of no length.
REN2_CameraPath REN2_SamplePath(const std::vector<CurveClass*>& curves, int frames,
                                const Pt3D* target, size_t maxPoints = size_t(-1));
// Renders one frame a camera position of the drawing's scene into a movie (the movie file asked
// for); Escape or the progress window's Cancel ends it with the frames made. The ref list (and
// the up list when given) at least as long as the eye list.
void ren2_RenderPath(const std::vector<Pt3D>& eye, const std::vector<Pt3D>& ref,
                     const std::vector<Pt3D>* up);
// The animation tool, items 5 to 8: kind 1 walks along picked curves, 2 orbits a picked point
// along them, 3 follows one path looking at points of another, 14 a fixed camera from two
// picked points. Without a renderer one alert says so.
void RENDER_AnimationUIO(short kind);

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
// The main loop's tool of menu 139: the animation of item 5 to 8; false for the others.
bool PHOTORENDER_Tool(short item);
