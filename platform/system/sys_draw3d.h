#pragma once
// The 3D drawing layer on OpenGL: frames drawn into the current window's framebuffer object and
// read back into its port, the camera, the drawing state (colour and alphas, lighting, lines,
// depth, clip planes), the lights, and the primitives and markers drawn inside a frame. Calls
// marked (needs 3D) do nothing and answer 0 while GL is not available.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"
#include "platform/system/sys_rgb.h"

#include <cstddef>
#include <cstdint>

struct FacetStruct;

// How the 2D path maps a model point to its window pixel: the view matrix (row vectors, m(r, c)
// at [r * 4 + c]) with the view's perspective, the clipper's view rectangle and the window
// mapping. Lines of a frame that carries it land on the pixels the 2D path paints.
struct Sys3DPixelMapping {
    bool valid = false;
    double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double eyeDistance = -100; // perspective when above 0
    double viewMin[3] = {-1, -1, -1}, viewMax[3] = {1, 1, 1};
    double xScale = 1, yScale = 1; // pixels per view unit
    int left = 0, bottom = 0;      // the window pixels of the view's left and bottom edges
    bool depthClip = false;        // the clipper cuts in depth too
};

// The camera of a frame as plain values, filled by the view from its own transforms.
struct Sys3DCamera {
    Pt3D eye{0, 0, 1};
    Pt3D target{0, 0, 0}; // the view's reference point
    Pt3D up{0, 1, 0};
    short perspective = 0;
    // View coordinates of the drawing area's corners: left, top, right, bottom.
    double winExtents[4] = {-1, 1, 1, -1};
    // The drawing area in window pixels (left, top, right, bottom, right and bottom outside):
    // the part of the content the view maps, without the scroll-bar bands. All 0: the content.
    int area[4] = {0, 0, 0, 0};
    // The view's window extents: minimum x, minimum y, maximum x, maximum y.
    double limits[4] = {-1, -1, 1, 1};
    // Model vectors of one view unit along view x and y, and the reference point in view
    // coordinates: a perspective frame puts its eye in front of the middle of the limits.
    Pt3D viewX{1, 0, 0};
    Pt3D viewY{0, 1, 0};
    double refX = 0, refY = 0;
    double nearDepth = 0.1, farDepth = 100; // from the view's eye point and limits
    short ownedByDrawingView = 0; // then the frame paints over what the window shows under it
    Sys3DPixelMapping pixels;
};

// ---- Frames

// Start-up: answers whether the backend offers 3D; the six clip records become unset. The GL
// context is made by the first call that needs it (a frame, a display list, SYS_3DAvailable),
// and if it cannot be made 3D is unavailable from then on.
short SYS_3DLibInit(Sys3DCamera const& view);
// Releases the framebuffers; 1.
short SYS_3DLibExit();
// Whether 3D is available, making the context if none was made yet.
short SYS_3DAvailable();
// Whether the context was made (for the memory a program that only showed 2D saves).
bool SYS_3DContextMade();
// op 1 opens a frame (its result), op 2 closes it (1), other ops 1 (needs 3D).
short SYS_3DRepaint(short op, Sys3DCamera const& view, short mode);
// Opens a frame for the current port's window: 1, or 0 (with a beep and a logged message).
short Init3DDraw(Sys3DCamera const& view, short mode);
// The light collection of the drawing, which every lit frame calls with 1 to send its lights.
void SYS_Set3DLightsHook(short (*setLights)(short));
// Shows the frame: reads the framebuffer back into the window's port.
void End3DDraw();
// x1 -1 switches the window clip off; else frames render only the window rectangle given.
void SYS_Set3DWindowClip(short x1, short y1, short x2, short y2);
// The part of the clip rectangle inside the window, as fractions of the clip rectangle.
struct Sys3DFractions {
    double minx = 0, maxx = 0, miny = 0, maxy = 0;
};
Sys3DFractions& SYS_3DFractions();
// The viewport of the last frame: x, y (from the bottom), width, height.
void SYS_3DViewport(int* x, int* y, int* width, int* height);
// Near and far depth and the view direction of the last frame.
void SYS_3DDepths(double* fore, double* aft);
Pt3D const& SYS_3DEyeDir();
// The framebuffer kept for a window (by its handle): GL name and size; false for none.
bool SYS_3DFramebufferInfo(uint32_t window, unsigned* name, int* width, int* height);
// Whether that framebuffer has its depth and stencil buffer yet: made at the first draw of a
// frame with the depth or stencil test on, kept until the buffer is remade.
bool SYS_3DFramebufferHasDepth(uint32_t window);
// Deletes a GL display list (the entity clears its id, sys_draw.h).
void SYS_DeleteDisplayList(uint32_t id);

// ---- Drawing state

// The current colour with alpha AlphaValue; recorded as the last colour (needs 3D).
short SYS_Set3DColor(RGB8 const& c);
RGB8 SYS_3DLastColor();
unsigned char SYS_3DAlpha(); // AlphaValue
// Line smoothing with blending, when the render options ask for anti-aliasing.
void SetAntiAlias(short on);
// 1, 7, 8, 9 unlit; 2 to 6 lit; 0 and above 9 answer 0 and change nothing (needs 3D).
short SYS_3DSetRenderMethod(short method);
// Answers the previous width (0 without 3D).
short SYS_3D_SetLineWidth(short width);
// 1 stippled (4 on, 4 off), else solid (needs 3D).
short SYS_3D_SetLineStyle(short style);
void SYS_ZBuffer(short on);
// Depth writes on and blending off, or the reverse around transparent faces.
void SYS_ZMask(short on);
short SYS_3DSetWireframeDepth(short ignored, Pt3D const& offset, short forward);
void SYS_PushMatrix();
void SYS_PopMatrix();
// Switch a GL capability only when its state differs.
void kxGL_Enable(unsigned int capability);
void kxGL_Disable(unsigned int capability);

// Transparency factors are percentages; the alpha takes effect with the next colour set.
void SYS_SetTransparencyFactor(double percent);
void SYS_UseTransparencyFactor();
void SYS_SetSelectTransparencyFactor(double percent);
float SYS_GetSelectTransparencyFactor();
void SYS_UseSelectTransparencyFactor();
void SYS_SetSPTransparencyFactor(double percent);
void SYS_UseSPTransparencyFactor();
unsigned char SYS_3DAlphaEM();
// The alpha of the colours set next and of the corner colours; answers the previous one.
unsigned char SYS_3DSetAlpha(unsigned char alpha);
void SYS_3DSetAlphaEM(unsigned char alpha);
// An overlay over the faces already drawn: depth test less-or-equal, filled faces pulled
// towards the eye (polygon offset -1, 0) and source-alpha blending. End puts the depth, colour
// and polygon state back. Both need a frame.
void SYS_3DBeginOverlay();
void SYS_3DEndOverlay();

// ---- Clip planes (indices 0 to 5)

short SYS_GetMaxClipPlanes();
// status 0 resets all six; else records and loads plane index (not switched on). 0 done;
// status for an index outside 0-5 or without a context.
short SYS_SetClipEquation(short index, const double equation[4], short status);
void SYS_enableClipPlane(short i);
void SYS_disableClipPlane(short i);
short SYS_ClipPlaneIsEnabled(short i);
// Set by the slice drawing while it draws; the facet drawing keeps the culled face it chose.
extern unsigned char clipMode;

// ---- Lights

void SYS_Reset3DLights();
// A light as the 3D layer takes it: the kind, its colour scaled by the intensity, and the
// definition points (a line light's ends, an area light's corners).
struct Sys3DLight {
    enum Kind : unsigned char {
        kDistant = 0,
        kPoint = 1,
        kSpot = 2,
        kAmbient = 4,
        kLine = 5,
        kArea = 6
    };
    unsigned char kind = kDistant;
    double intensity = 0.75;
    RGB8 colour{255, 255, 255};
    const Pt3D* pts = nullptr;
    long count = 0;
    Pt3D position{0, 0, 0};
    Pt3D direction{0, 0, -1};       // unit
    unsigned short attenuation = 1; // 1 none, 2 and 4 linear, 3 and 5 quadratic
    double coneAngle = 45.0;        // degrees, the whole cone
    double beam = 1.0;              // the spot exponent
    Pt3D areaNormal{0, 0, 0};
};
// 1 added; 0 for no slot left, an unknown kind or too few definition points (needs 3D).
short SYS_Add3DLight(Sys3DLight const& light);

// ---- Environment map

// A picture as RGBA bytes, rows from the top; key changes whenever the pixels do.
struct Sys3DPicture {
    const unsigned char* rgba = nullptr;
    int width = 0, height = 0;
    uint64_t key = 0;
};
// The shell's finder of a drawing window's environment picture: true with the picture.
void SYS_Set3DEnvironmentSource(bool (*find)(short windowId, Sys3DPicture* out));
// With the current drawing window's environment picture: sphere-mapped decal texturing on, 1;
// 0 without window or picture.
short EnableEnvironmentMap2();
// Texturing off again; 1.
short DisableEnvironmentMap2();

// ---- Primitives (inside a frame; geometry in model coordinates)

// One line strip through the points; 1. In a frame whose camera carries the 2D path's pixel
// mapping, a thin solid strip paints the pixels the 2D path paints for it (one point: its pixel),
// queued with the strips after it until the frame draws anything else; otherwise GL draws it
// (nothing for fewer than two points).
short SYS_Draw3D(const Pt3D* points, long count);
short SYS_Draw3D(const DPt3D* points, long count);
// ---- Kept strips (a wireframe frame's strips drawn again in later frames)

// Keeps the strips drawn from now on, as they are drawn; 0 (nothing kept) outside a wireframe
// frame that paints its strips as the 2D path does.
short SYS_3DKeepBegin();
// The id of the strips drawn since SYS_3DKeepBegin; 0 when anything else was drawn meanwhile,
// which a later frame cannot draw from them.
uint32_t SYS_3DKeepEnd();
// Draws kept strips in the frame, in the order of the calls among its other strips; false when
// this frame cannot (the caller draws them itself).
bool SYS_3DDrawKept(uint32_t id);
// Whether kept strips lie wholly beyond an edge of this frame's view (drawing them draws
// nothing).
bool SYS_3DKeptOutsideView(uint32_t id);
void SYS_3DForgetKept(uint32_t id);
void SYS_3DForgetAllKept();
// Changes whenever every kept strip is gone at once (forgotten, or the 3D layer let go of its
// context): ids given out before then are meaningless.
uint32_t SYS_3DKeptGeneration();
// Whether most of the kept strips' room holds forgotten ones.
bool SYS_3DKeptFragmented();
// The bytes GL holds for the kept strips.
size_t SYS_3DKeptBytes();
// What the last frame that ended painted of its lines: segments drawn as they came, segments
// drawn from kept strips, and the draws they took.
struct Sys3DLineCounts {
    long drawnSegments = 0, keptSegments = 0, draws = 0;
    // The segments whose band reached the rasterizer (0 where the driver does not count them):
    // a segment within one pixel that only repeats the pixel its strip painted before has none.
    long bandSegments = 0;
    // Of the kept segments, those left out as lying wholly beyond an edge of the view.
    long culledSegments = 0;
};
Sys3DLineCounts SYS_3DLastFrameLines();

// One point of size pixels; 1 (0 without 3D).
short SYS_DrawPoint3D(short size, Pt3D const& point);
// The work plane's grid dots: count dots of 2 pixels from start (moved onto its pixel's centre)
// by step, none when start lies left or right of the window; start ends after the last dot.
void SYS_DrawDotLine(short count, Pt3D& start, Pt3D const& step);
// The bitmap of marker kinds 10-13 at the point (others only move the raster position); 1.
short SYS_DrawPointBitMap(short kind, Pt3D const& point);
// count corners as count / 3 triangles from packed arrays; colours (r, g, b bytes a corner)
// may be null. 1.
short SYS_DrawFacetPtr(long count, const float* vertices, const float* normals,
                       const unsigned char* colours, short cull, void* entity);
// Indexed facets: normalMode 2 one normal a facet, 3 normals turned to the eye; mode 7 the
// hidden-line fill, mode 38 with colours per-corner colours. A facet with an index outside its
// array is skipped. Broken corner normals become (0, 0, 1) and draw red. 1, or 0.
short SYS_DrawFacetPtr(const FacetStruct* facets, long facetCount, DPt3D* vertices,
                       long vertexCount, DPt3D* normals, long normalCount, short normalMode,
                       void* entity, short mode, const RGB8* colours, short cull);
void SYS_drawUnculledQuad(Pt3D const& a, Pt3D const& b, Pt3D const& c, Pt3D const& d,
                          const Pt3D* normal);
void SYS_drawUnculledTriangle(Pt3D const& a, Pt3D const& b, Pt3D const& c, const Pt3D* normal);

// ---- Picture textures (needs 3D)

// Binds the texture *name, creating it (a new name in *name) from width x height RGBA pixels,
// rows bottom-up, placed in the lower left of texW x texH texels, zero elsewhere; the pixel
// colour (251, 252, 253) becomes transparent. A size the driver refuses is uploaded through
// mipmaps instead. False, nothing bound, without 3D or when the mipmaps cannot be built.
bool SYS_3DPictureTexture(uint32_t* name, const unsigned char* rgba, int width, int height,
                          int texW, int texH);
void SYS_3DDeleteTexture(uint32_t name);
// The bound texture on the quad of corners (upper left, lower right, lower left, upper right),
// the image's share of the texture s x t, alpha-tested at 0.5; model-placed on its corners,
// else over the whole drawing area. With outline, the quad's edges follow in the current colour.
void SYS_3DDrawPictureQuad(Pt3D const corners[4], double s, double t, bool modelPlaced,
                           bool outline);

// ---- Markers of the plane surface's handles

void Draw3DDragMarker(Pt3D const& start, Pt3D const& xAxis, Pt3D const& vector, double size);
void Draw3DRotateMarker(Pt3D const& centre, Pt3D const& axis, Pt3D const& radial, double size);
void DrawCone(Pt3D const& base, Pt3D const& tip, Pt3D const& radial, double radius);
// Answers the number of tube segments drawn.
long DrawCylinderLine(const Pt3D* points, long count, double radius, const Pt3D* directions);
