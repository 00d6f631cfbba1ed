#include "app/photorenderuio.h"

#include "display/views/docwindow.h"
#include "display/views/lights.h"
#include "display/views/viewrepaint.h"
#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/progress.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "model/annotations/group.h"
#include "model/annotations/pict.h"
#include "model/curves/curve.h"
#include "model/curves/curvevec.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/lwenvmap.h"
#include "model/render/modelrenderprops.h"
#include "model/render/renderimage.h"
#include "model/render/renderselect.h"
#include "model/render/renderutils.h"
#include "model/render/renderworld.h"
#include "model/render/rnd2.h"
#include "model/render/sunlight.h"
#include "model/render/wireframeprops.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"
#include "model/views/light.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_movie.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"
#include "tools/transform/xform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

namespace {

// Decals turn with the bodies the transform command turns (they read its matrix while they
// follow); set before any drawing is opened.
[[maybe_unused]] const bool gDecalsSeeTheTransform = (
    DECAL_runningTransform = [] { return global_xform_TransformList_Matrix; }, true);

constexpr unsigned kStrRender = 4404;
constexpr unsigned kStrRendering = 3179;
constexpr unsigned kStrPass = 3774, kStrElapsed = 3775, kStrRemaining = 3785;
constexpr unsigned kStrNoRenderer = 5992;
constexpr unsigned kStrRenderFailed = 5993;
constexpr unsigned kStrRenderFileFailed = 5994;
constexpr unsigned kStrAskArea = 3178;
constexpr short kRenderItem = 1, kRenderAreaItem = 2, kRenderToFileItem = 3, kLastImageItem = 11;
constexpr short kEditBackgroundItem = 9, kEditForegroundItem = 10;
constexpr short kSunItem = 13, kEnvMapItem = 14, kWireframeItem = 15;

REN2_ShaderEditor gShaderEditor = nullptr;
REN2_RenderFileDialog gFileDialog = nullptr;
REN2_MovieDialog gMovieDialog = nullptr;
constexpr unsigned kStrFrame = 3783, kStrNoMovies = 4439, kStrNoMoviesTitle = 4440;
constexpr unsigned kStrWalkPath = 3236, kStrOrbitPath = 3234, kStrOrbitTarget = 3235;
constexpr unsigned kStrEyePath = 3232, kStrTargetPath = 3233, kStrStaticEye = 5431,
                   kStrStaticTarget = 5432;
constexpr short kWalkItem = 5, kOrbitItem = 6, kTwoPathsItem = 7, kStaticItem = 8;
// The accepted image types of a render to file.
constexpr unsigned short kFileTypes[] = {12, 19, 20, 21, 22, 23, 28, 29};
constexpr short kPngFileType = 69;
constexpr char kEscape = 27;

// The last image rendered into a window: its pixels, the part of them shown and the window.
struct LastImage {
    kvoRenderImage image;
    int left = 0, top = 0, right = -1, bottom = -1;
    short window = -1;
};
LastImage& Last() {
    static LastImage last;
    return last;
}

void Alert(unsigned text, const std::string& detail = "") {
    std::string message = SS_Text(text);
    if (!detail.empty()) message += "\r" + detail;
    DLG_MessageBox(message.c_str(), SS_Text(kStrRender).c_str(), 1);
}

// A render that left something out (a texture it may not read) says so where the person looks,
// not only in the message log.
void TellNotice(const kvoRenderWorld& world, bool alerts) {
    if (world._RenderNotice.empty()) return;
    if (alerts)
        DLG_MessageBox(world._RenderNotice.c_str(), SS_Text(kStrRender).c_str(), 1);
    else
        PROMPT_Message(4, 0, world._RenderNotice.c_str());
}

struct Progress {
    kvoProgressDlgC* dialog = nullptr;
    kvoRenderWorld* world = nullptr;
    bool stopped = false;
    // Elapsed seconds at the last message in the prompt bar (-1 before the first).
    double shownAt = -1;
};

// The bar, and about once a second (and at the end) the pass, the percentage, the time so far
// and the time left in the prompt bar.
void OnProgress(double percent, void* user) {
    auto* p = static_cast<Progress*>(user);
    if (p->dialog) p->dialog->SetProgressVal1(percent / 100.0);
    if (p->world) {
        unsigned eh = 0, em = 0, es = 0, rh = 0, rm = 0, rs = 0;
        const double elapsed = p->world->GetElapsedTime(&eh, &em, &es);
        p->world->GetRemainingTime(percent, &rh, &rm, &rs);
        if (p->shownAt < 0 || elapsed - p->shownAt > 1 || percent >= 100) {
            char text[256];
            std::snprintf(text, sizeof text,
                          "%s: %d/%d...%3.2f%%  %s: %02u:%02u:%02u  %s: %02u:%02u:%02u",
                          SS_Text(kStrPass).c_str(), 1, 1, percent, SS_Text(kStrElapsed).c_str(),
                          eh, em, es, SS_Text(kStrRemaining).c_str(), rh, rm, rs);
            PROMPT_Message(4, 0, text);
            p->shownAt = elapsed;
        }
    }
    REN2_FlushPaintEvents();
}

// Escape, or the progress window's Cancel, ends the render.
bool OnInterrupt(void* user) {
    auto* p = static_cast<Progress*>(user);
    REN2_FlushPaintEvents();
    if (SYS_KeyHit() == kEscape || (p->dialog && p->dialog->CancelBtnHit())) p->stopped = true;
    return p->stopped;
}

// In a movie Escape or Cancel ends it after the frame being rendered, which is kept; pressed
// again while that frame renders, it stops the frame too (a renderer may never end it).
bool OnMovieInterrupt(void* user) {
    auto* p = static_cast<Progress*>(user);
    const bool asked = p->stopped;
    REN2_FlushPaintEvents();
    const bool hit = SYS_KeyHit() == kEscape || (p->dialog && p->dialog->CancelBtnHit());
    if (hit) p->stopped = true;
    return hit && asked;
}

// The current drawing's folder, where its textures may lie too; "" for an untitled drawing.
std::string DrawingFolder() {
    const kvoDrawWindowClass* w = WINDOW_CurDrawWindow();
    return w && !w->file.untitled ? std::string(w->file.path) : std::string();
}

Pt3D ToMod(const ViewClass& v, double x, double y, double z) {
    Pt3D p;
    v.ViewToMod(x, y, z, &p.x, &p.y, &p.z);
    return p;
}

// The drawing area's size in pixels: the window less its scroll bars, the span the view's
// limits cover (its right and bottom limits are the scroll bars' first pixels).
int AreaWidth(const ViewClass& view) {
    return std::max(1, view.SMaxX - view.SMinX);
}
int AreaHeight(const ViewClass& view) {
    return std::max(1, view.SMaxY - view.SMinY);
}

// The camera along the view: a parallel view looks along its normal at the middle of the
// window, from beyond the drawing; a perspective view from its own eye. The image covers the
// window's drawing area pixel for pixel.
void PointCamera(kvoRenderWorld& world, ViewClass& view) {
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    const int pw = AreaWidth(view), ph = AreaHeight(view);
    view.WinToView(view.SMinX, view.SMinY, &x0, &y0, &z0);
    view.WinToView(short(view.SMinX + pw), short(view.SMinY + ph), &x1, &y1, &z1);
    const double w = std::fabs(x1 - x0), h = std::fabs(y1 - y0);
    const Pt3D centre = ToMod(view, (x0 + x1) / 2, (y0 + y1) / 2, 0);
    world._FrameRight = world._FrameUp = DPt3D(0, 0, 0);
    if (view.Perspective()) {
        // As the shaded display sees it: the eye in front of the middle of the view's limits,
        // the picture plane through the reference point, the window's extents on that plane.
        Pt3D eye, target;
        double nearD = 0, farD = 0;
        VIEW_GetEyePtAndLimits(&view, eye, target, nearD, farD, 0, 1);
        const Pt3D o = ToMod(view, 0, 0, 0);
        Pt3D ux = ToMod(view, 1, 0, 0) - o, uy = ToMod(view, 0, 1, 0) - o;
        const double lx = ux.length(), ly = uy.length();
        if (lx > 0) ux = ux * (1 / lx);
        if (ly > 0) uy = uy * (1 / ly);
        Pt3D ref = view.refPt;
        view.ModToView(1, &ref, 0);
        const double cx = (view.viewMin.x + view.viewMax.x) / 2;
        const double cy = (view.viewMin.y + view.viewMax.y) / 2;
        const Pt3D shift = ux * (cx - ref.x) + uy * (cy - ref.y);
        const double top = std::max(y0, y1), bottom = std::min(y0, y1);
        const double left = std::min(x0, x1), right = std::max(x0, x1);
        const Pt3D centre =
            target + shift + ux * ((left + right) / 2 - cx) + uy * ((top + bottom) / 2 - cy);
        world.SetViewProjection(1);
        world.SetViewCamera(DPt3D(eye + shift), DPt3D(centre), DPt3D(view.upPt));
        world._FrameRight = DPt3D(ux * (right - left));
        world._FrameUp = DPt3D(uy * (top - bottom));
        world.SetViewPerspFieldOfView(view.ZoomFieldOfView(1) * 57.29577951308232);
    } else {
        const double back = 1e4 + (view.viewMax.z - view.viewMin.z);
        const Pt3D eye(centre.x - view.viewNorm.x * back, centre.y - view.viewNorm.y * back,
                       centre.z - view.viewNorm.z * back);
        world.SetViewProjection(2);
        world.SetViewCamera(DPt3D(eye), DPt3D(centre), DPt3D(view.upPt));
    }
    world.SetViewOrthoFieldOfView(std::min(w, h));
    world._ImgWidth = uint32_t(pw);
    world._ImgHeight = uint32_t(ph);
}

RGBFloat Float(RGB8 c) {
    RGBFloat f;
    f.Set(c);
    return f;
}

// The drawing's sun, when it is on; false when the scene's own lights are then left out.
bool AddSun(kvoRenderWorld& world, kvoModelRenderProps* props) {
    SunLightRenderProperties* sun = props ? props->SunLight() : nullptr;
    if (!sun || !sun->m_isOn || !world._UseSunLight) return true;
    kvoShaderLight* shader = nullptr;
    if (sun->CreateSunAndToneShader(&shader, nullptr) && shader)
        world.AddLightCopy(shader->GetShPtr());
    delete shader;
    return sun->m_useSceneLights != 0;
}

// The drawing's foreground and environment map, the map on a copy placed round the scene's
// extents when it is set to auto (the drawing's own stays as it is).
void AddFogAndEnvironment(kvoRenderWorld& world, kvoModelRenderProps* props, const Pt3D& extMin,
                          const Pt3D& extMax) {
    world.SetForegroundShader(props && props->Foreground() ? props->Foreground()->GetShPtr()
                                                           : nullptr);
    world.SetLwEnvMap(nullptr);
    const kvoLwEnvMap* map = props ? props->LwEnvMap() : nullptr;
    if (!map || !map->m_isOn) return;
    kvoLwEnvMap placed(*map);
    REN2_PlaceEnvMap(placed, extMin, extMax);
    world.SetLwEnvMap(&placed);
}

// The drawing's background, foreground and environment map.
void AddSceneSettings(kvoRenderWorld& world, kvoModelRenderProps* props, const Pt3D& extMin,
                      const Pt3D& extMax) {
    if (props && props->Background()) world.SetBackgroundShader(props->Background()->GetShPtr());
    AddFogAndEnvironment(world, props, extMin, extMax);
}

// What a render of the drawing takes: curves and drafting objects (pictures and drawing views
// show as their pictures, curves as tubes when wire geometry is on) and 3D geometry, shown, on a
// shown layer and in model space (what a drawing view generates belongs to the view).
constexpr RenderProperties kSceneProps{1, 1, 0};

// The bodies the drawing's area lights may show as their shapes.
std::set<EntData*> AreaLightBodies() {
    std::set<EntData*> bodies;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); e && e->m_flags.type == ENT_LIGHT && !e->m_flags.deleted)
            if (EntData* body = REN2_AreaLightBody(static_cast<LightClass*>(e)))
                bodies.insert(body);
    return bodies;
}

// The lights of the drawing; the bodies shown as area lights' shapes go into shapes.
void AddLights(kvoRenderWorld& world, bool sceneLights, std::set<EntData*>* shapes = nullptr) {
    LIGHT_SetLights(0);
    // A drawing without lights of its own is lit by the render's default lights, not by the
    // display's stand-ins; with its own, the class-wide ambient light joins them, the display's
    // head light never.
    std::set<const EntData*> own;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (el->Data() && el->Data()->m_flags.type == ENT_LIGHT) own.insert(el->Data());
    bool any = false;
    for (short i = 0; i < LIGHT_Qty; ++i)
        any = any || (LIGHT_Data && own.count(LIGHT_Data[i]));
    if (!any) return;
    for (short i = 0; i < LIGHT_Qty; ++i) {
        LightClass* light = LIGHT_Data ? LIGHT_Data[i] : nullptr;
        if (!light || !light->m_on) continue;
        if (!own.count(light) && light->Kind() != kLightAmbient) continue;
        if (!sceneLights && light->Kind() != kLightAmbient) continue;
        kvoRenderWorld::AddLight(&world, light, -1, shapes);
    }
}

void FillScene(kvoRenderWorld& world, kvoProgressDlgC& dialog, kvoModelRenderProps* props);

// Fills the world from the current drawing and renders it; 0 rendered into image. A size
// given (a render to file) replaces the window's; the picture keeps the window's middle.
int RenderDrawing(kvoRenderWorld& world, ViewClass& view, kvoRenderImage& image, std::string* error,
                  uint32_t width = 0, uint32_t height = 0) {
    world.ResetWorld();
    world._DrawingFolder = DrawingFolder();
    PointCamera(world, view);
    if (width > 0 && height > 0 && (width != world._ImgWidth || height != world._ImgHeight)) {
        // Another shape than the window's: the field of view across the smaller side, not
        // the window's frame.
        if (uint64_t(width) * world._ImgHeight != uint64_t(height) * world._ImgWidth)
            world._FrameRight = world._FrameUp = DPt3D(0, 0, 0);
        world._ImgWidth = width;
        world._ImgHeight = height;
    }
    // What the drawing holds of its render settings is read, never made.
    kvoModelRenderProps* props = _FindModelRenProps(0);
    const WireframeGeometryRenderProperties* wires = props ? props->Wireframe() : nullptr;
    world._RenderCurves = wires && wires->m_isOn && wires->m_wireframeIsOn;
    world._UseCommonLineColour = world._RenderCurves && wires->m_useCommonLineColour ? 1 : 0;
    world._CommonLineColour = wires ? wires->m_commonLineColour : RGB8(0, 0, 0);
    world._WireShadowCast = world._RenderCurves && wires->m_shadowCast ? 1 : 0;
    {
        // Tubes one pixel across for each pixel of a curve's line width.
        double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        view.WinToView(view.SMinX, view.SMinY, &x0, &y0, &z0);
        view.WinToView(short(view.SMinX + AreaWidth(view)), short(view.SMinY), &x1, &y1, &z1);
        const double pixel = std::fabs(x1 - x0) / double(std::max<uint32_t>(world._ImgWidth, 1));
        world._WireRadius = pixel / 2 * 1.5;
        world._UseCommonLineWeight = world._RenderCurves && wires->m_useCommonLineWeight ? 1 : 0;
        world._CommonLineWeight = wires ? double(wires->m_commonLineWeight) : 1.0;
        // Bodies' edges over them, as the wireframe settings ask, at their own line weight.
        world._EdgesOn = wires && wires->m_isOn && wires->m_edgesIsOn ? 1 : 0;
        if (wires) {
            world._EdgesVisible = wires->m_visibleEdges;
            world._EdgesSilhouette = wires->m_silhouetteEdges;
            world._EdgesHidden = wires->m_hiddenEdges;
            world._EdgesColour = wires->m_edgesColour;
            world._EdgeRadius = pixel * std::max(double(wires->m_edgesLineWeight), 1.0) / 2 * 1.5;
        }
    }
    kvoProgressDlgC dialog(2, 0, 0);
    dialog.SetLabel1(SS_Text(kStrRendering).c_str());
    dialog.Manage();
    Progress progress{&dialog, &world};
    REN2_FlushPaintEvents();
    FillScene(world, dialog, props);
    const kvoRenderCallbacks callbacks{OnProgress, OnInterrupt, &progress};
    const int status = world.RenderToImage(image, callbacks, error);
    dialog.Unmanage();
    return status;
}

// The drawing's entities, lights, background, foreground and environment into the world.
void FillScene(kvoRenderWorld& world, kvoProgressDlgC& dialog, kvoModelRenderProps* props) {
    ren2_ResetMaterialDecals();
    // The window's first label names each entity as it goes into the scene.
    world._ProgressLabel = [&dialog](const char* text) { dialog.SetLabel1(text); };
    kvoList chosen;
    _GenList(kSceneProps, chosen, nullptr);
    const long total = chosen.Qty();
    Pt3D extMin(0, 0, 0), extMax(0, 0, 0);
    // A body an area light shows as its shape waits for the lights: rendered as the shape, or,
    // when the light is not rendered, as itself.
    const std::set<EntData*> bodies = AreaLightBodies();
    std::vector<EntData*> waiting;
    for (long i = 0; i < total; ++i) {
        auto* e = static_cast<EntData*>(chosen.Data(i));
        if (bodies.count(e)) {
            waiting.push_back(e);
            REN2_SceneExtents(e, extMin, extMax);
        } else if (world.AddObject(e)) {
            // The scene's extents are those of what it shows.
            REN2_SceneExtents(e, extMin, extMax);
        }
        dialog.SetProgressVal1(double(i + 1) / double(std::max(total, 1L)));
    }
    std::set<EntData*> shapes;
    AddLights(world, AddSun(world, props), &shapes);
    for (EntData* e : waiting)
        if (!shapes.count(e)) world.AddObject(e);
    world.SetBackgroundColor(Float(RGB8(0, 0, 0)));
    AddSceneSettings(world, props, extMin, extMax);
    dialog.SetProgressVal1(0);
    world._ProgressLabel = nullptr;
    dialog.SetLabel1(SS_Text(kStrRendering).c_str());
}

// The image's pixels from (left, top) to (right, bottom), inclusive (kept inside the image).
kvoRenderImage ImagePart(const kvoRenderImage& image, int& left, int& top, int right, int bottom) {
    left = std::clamp(left, 0, image.Width() - 1),
    right = std::clamp(right, left, image.Width() - 1);
    top = std::clamp(top, 0, image.Height() - 1),
    bottom = std::clamp(bottom, top, image.Height() - 1);
    const int w = right - left + 1, h = bottom - top + 1;
    kvoRenderImage part(kvoRect(0, 0, short(w - 1), short(h - 1)));
    RGB8 c;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image.GetRGB(unsigned(left + x), unsigned(top + y), c))
                part.SetRGB(unsigned(x), unsigned(y), c);
    return part;
}

// The image's pixels from (left, top) to (right, bottom), inclusive, over the view's drawing
// area of the current window, where they belong.
void ShowImage(const ViewClass& view, const kvoRenderImage& image, int left, int top, int right,
               int bottom) {
    const short id = globals ? globals->m_curWindow : -1;
    if (id < 0 || !image.IsValid()) return;
    const kvoRenderImage shown = ImagePart(image, left, top, right, bottom);
    const int w = shown.Width(), h = shown.Height();
    SYS_2DWinClip(id, -1, -1, -1, -1);
    RND2_ImageOnScreen(shown, unsigned(view.SMinX + left), unsigned(view.SMinY + top), unsigned(w),
                       unsigned(h));
}

// The rectangle to render, dragged over the drawing area: the world's crop insets from it,
// measured against the drawing area, which the rendered image covers pixel for pixel (the
// window's scroll bars are not part of the image). False when the drag was cancelled, missed
// the drawing or was a click.
bool AskArea(kvoRenderWorld& world, const ViewClass& view) {
    PROMPT_Message(4, 0, SS_Text(kStrAskArea).c_str());
    short l = 0, t = 0, r = 0, b = 0, small = 0;
    const bool picked = EVT_GetArea(&l, &t, &r, &b, 0, &small) && !small && !NewOption;
    PROMPT_Message(5, 0, " ");
    const int w = AreaWidth(view), h = AreaHeight(view);
    const int left = std::max(l - view.SMinX, 0), top = std::max(t - view.SMinY, 0);
    const int right = std::min(r - view.SMinX, w - 1), bottom = std::min(b - view.SMinY, h - 1);
    if (!picked || left > right || top > bottom) {
        SYS_Beep(1);
        return false;
    }
    world._Crop = 1;
    world._CropInsets[0] = uint32_t(left);
    world._CropInsets[1] = uint32_t(w - 1 - right);
    world._CropInsets[2] = uint32_t(top);
    world._CropInsets[3] = uint32_t(h - 1 - bottom);
    return true;
}

// The image as a file of the kind its extension names (PNG, TIFF, JPEG, BMP, Targa, ...),
// written beside the target and renamed over it, so that a good file is replaced only by a
// whole one.
bool WriteImage(const std::string& target, kvoRenderImage& image) {
    PictClass picture(image, false);
    return !picture.Invalid() && picture.SaveToFile(target) == 1;
}

} // namespace

void ren2_MenuRender(unsigned mode, short toFile, short askArea) {
    REN2_MenuRender(mode, toFile, askArea, true);
}

void REN2_MenuRender(unsigned mode, short toFile, short askArea, bool alerts) {
    kvoRenderWorld* world = REN2_pRenderWorld;
    if (!world || !thelist || !curDrawView) return;
    // Without a renderer nothing is built or attached: the drawing stays as it was.
    if (!kvoRenderWorld::EngineStarted()) {
        Alert(kStrNoRenderer);
        return;
    }
    std::string target;
    REN2_FileSettings settings;
    if (toFile) {
        const ViewClass& v = *curDrawView;
        double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        v.WinToView(v.SMinX, v.SMinY, &x0, &y0, &z0);
        v.WinToView(short(v.SMinX + AreaWidth(v)), short(v.SMinY + AreaHeight(v)), &x1, &y1, &z1);
        settings.mode = mode;
        settings.type = world->_ImgType;
        settings.width = uint32_t(AreaWidth(v));
        settings.height = uint32_t(AreaHeight(v));
        settings.aspect = std::fabs(y1 - y0) > 0 ? std::fabs(x1 - x0) / std::fabs(y1 - y0) : 1;
        if (gFileDialog && !gFileDialog(settings)) return;
        // A size the ray tracer cannot make is refused before anything is asked or written.
        if (settings.width < 1 || settings.height < 1 || settings.width > 16384 ||
            settings.height > 16384) {
            Alert(kStrRenderFileFailed);
            return;
        }
        // The file dialog offers the chosen image type; another (a movie) offers the pictures.
        const bool imageType = std::find(std::begin(kFileTypes), std::end(kFileTypes),
                                         settings.type) != std::end(kFileTypes);
        FileNameSpec file;
        if (!SYS_SafeSaveFile(imageType ? short(settings.type) : kPngFileType, &file)) return;
        char full[1024] = {};
        file.FullName(full, sizeof full);
        target = full;
        if (target.empty()) return;
        // A name the world cannot hold whole is refused rather than cut to another file's, and
        // so is one of no image kind, before anything is rendered.
        if (target.size() >= sizeof world->_ImgFileName ||
            PictClass::GetFormatFromFileName(target) < 0) {
            Alert(kStrRenderFileFailed, target);
            return;
        }
        std::snprintf(world->_ImgFileName, sizeof world->_ImgFileName, "%s", target.c_str());
        if (imageType) world->_ImgType = settings.type;
        mode = settings.mode;
    }
    world->_Crop = 0;
    if (toFile) {
        // A render to a file may be cut to a band of the picture: the insets of the render
        // settings' "ToFile" section, in pixels of the file's size.
        const std::string path = FILE_BuildIniFile(2, 7);
        const IniFile ini(path, false);
        if (!path.empty() && ini.GetBool("ToFile", "DoCrop", false)) {
            world->_Crop = 1;
            world->_CropInsets[0] = ini.GetUINT32("ToFile", "LeftInset", 0);
            world->_CropInsets[1] = ini.GetUINT32("ToFile", "RightInset", 0);
            world->_CropInsets[2] = ini.GetUINT32("ToFile", "TopInset", 0);
            world->_CropInsets[3] = ini.GetUINT32("ToFile", "BottomInset", 0);
        }
    }
    if (!toFile && askArea && !AskArea(*world, *curDrawView)) return;
    const double savedFov = world->_PerspFieldOfView;
    world->_RenderMode = int32_t(mode);
    kvoRenderImage image;
    std::string error;
    const int status =
        toFile ? RenderDrawing(*world, *curDrawView, image, &error, settings.width, settings.height)
               : RenderDrawing(*world, *curDrawView, image, &error);
    if (savedFov > 0) world->_PerspFieldOfView = savedFov;
    if (status == 64) return;
    if (status != 0) {
        // The world has logged the failure.
        if (alerts)
            Alert(kStrRenderFailed, error);
        else
            PROMPT_Message(4, 0, (SS_Text(kStrRenderFailed) + " " + error).c_str());
        return;
    }
    if (toFile) {
        // A cut render's file holds the band that was rendered.
        if (world->_Crop) {
            int left = int(world->_CropInsets[0]), top = int(world->_CropInsets[2]);
            image = ImagePart(image, left, top, image.Width() - 1 - int(world->_CropInsets[1]),
                              image.Height() - 1 - int(world->_CropInsets[3]));
        }
        if (!WriteImage(target, image))
            Alert(kStrRenderFileFailed, target);
        else
            TellNotice(*world, alerts);
        return;
    }
    LastImage& last = Last();
    last.left = world->_Crop ? int(world->_CropInsets[0]) : 0;
    last.top = world->_Crop ? int(world->_CropInsets[2]) : 0;
    last.right = image.Width() - 1 - (world->_Crop ? int(world->_CropInsets[1]) : 0);
    last.bottom = image.Height() - 1 - (world->_Crop ? int(world->_CropInsets[3]) : 0);
    last.window = globals ? globals->m_curWindow : -1;
    last.image = std::move(image);
    ShowImage(*curDrawView, last.image, last.left, last.top, last.right, last.bottom);
    if (menuBar) menuBar->EnableItem(kPhotoRenderMenu, kLastImageItem, 1);
    TellNotice(*world, alerts);
}

bool PHOTORENDER_Repaint(ViewClass* view, short mode) {
    // A render's own repaints (its progress window lets paint events through) paint nothing.
    static bool rendering = false;
    if (rendering) return true;
    if (!kvoRenderWorld::EngineStarted() || !REN2_pRenderWorld) {
        // View > Render says so as the other render commands do; a plain repaint in a photo
        // mode (every redraw) only in the prompt bar.
        if (VIEW_RenderingNow())
            Alert(kStrNoRenderer);
        else
            PROMPT_Message(4, 0, SS_Text(kStrNoRenderer).c_str());
        return false;
    }
    if (!view || view != curDrawView) return false;
    rendering = true;
    REN2_MenuRender(mode == 27 ? unsigned(-1) : unsigned(mode - 20), 0, 0, false);
    rendering = false;
    return true;
}

void REN2_NoRendererAlert() {
    Alert(kStrNoRenderer);
}

short REN2_MenuRenToWindowCB(unsigned mode, unsigned askArea) {
    ren2_MenuRender(mode, 0, askArea ? 1 : 0);
    return menuBar ? 1 : 0;
}

short REN2_MenuRenToFileCB(unsigned mode, unsigned) {
    ren2_MenuRender(mode, 1, 0);
    return menuBar ? 1 : 0;
}

bool PHOTORENDER_MenuHas(short item) {
    return item == kRenderItem || item == kRenderAreaItem || item == kRenderToFileItem ||
           item == kLastImageItem || item == kEditBackgroundItem || item == kEditForegroundItem ||
           (item >= kWalkItem && item <= kStaticItem) || item == kSunItem || item == kEnvMapItem ||
           item == kWireframeItem;
}

void REN2_SetMovieDialog(REN2_MovieDialog dialog) {
    gMovieDialog = dialog;
}

REN2_CameraPath REN2_SamplePath(const std::vector<CurveClass*>& curves, int frames,
                                const Pt3D* target, size_t maxPoints) {
    REN2_CameraPath path;
    if (frames < 1) return path;
    std::vector<double> lengths;
    double total = 0;
    for (CurveClass* c : curves) {
        const double len = c ? c->GetCurveLength(0, 1) : 0;
        lengths.push_back(std::isfinite(len) && len > 0 ? len : 0);
        total += lengths.back();
    }
    // A path of no length has no steps to take.
    if (!(total > 0) || !std::isfinite(total)) return path;
    const double step = total / frames;
    double d = 0;
    for (size_t i = 0; i < curves.size(); ++i) {
        const double len = lengths[i];
        if (len <= 0) continue;
        const bool closedEnd = target && curves[i]->IsClosed();
        while (len - d > -1e-8 && path.eye.size() < maxPoints) {
            if (closedEnd && d >= len) break;
            Pt3D p, t;
            double u = 0;
            curves[i]->CalcPointAtLength(std::min(d, len), &p, &t, &u);
            const double tl = t.length();
            const Pt3D dir = tl > 0 ? t * (1 / tl) : Pt3D(1, 0, 0);
            path.eye.push_back(p);
            path.ref.push_back(target ? *target : p + dir);
            path.up.push_back(Pt3D(0, 0, 1));
            d += step;
        }
        d -= len;
    }
    return path;
}

void ren2_RenderPath(const std::vector<Pt3D>& eye, const std::vector<Pt3D>& ref,
                     const std::vector<Pt3D>* up) {
    kvoRenderWorld* world = REN2_pRenderWorld;
    if (eye.empty()) {
        MSGLOG_AddErrorMsg("pEyePts == NIL", "modeling/photorender/render2", 0);
        return;
    }
    if (ref.size() < eye.size()) {
        MSGLOG_AddErrorMsg("pRefPts == NIL", "modeling/photorender/render2", 0);
        return;
    }
    if (!world || !curDrawView || !kvoRenderWorld::EngineStarted()) return;
    const uint32_t width = world->_ImgWidth, height = world->_ImgHeight;
    const double fov = world->_PerspFieldOfView;
    world->ResetWorld();
    world->_DrawingFolder = DrawingFolder();
    PointCamera(*world, *curDrawView);
    // The movie's own frame: its size, in perspective along each camera position.
    world->_ImgWidth = width, world->_ImgHeight = height;
    world->_FrameRight = world->_FrameUp = DPt3D(0, 0, 0);
    world->SetViewProjection(1);
    world->SetViewPerspFieldOfView(fov);
    world->_Crop = 0;
    QTMOV_SetMovieTexts(kvoRenderWorld::GetMovieDesc(nullptr, 0),
                        kvoRenderWorld::GetMovieCopyright(nullptr, 0));
    if (!QTMOV_BeginMovie(long(width), long(height), 0, 1)) return;
    kvoProgressDlgC dialog(2, 0, 0);
    dialog.SetLabel1(SS_Text(kStrRendering).c_str());
    dialog.Manage();
    Progress progress{&dialog, world};
    kvoModelRenderProps* props = _FindModelRenProps(0);
    FillScene(*world, dialog, props);
    const size_t n = eye.size();
    // A sun on its time line moves a step a frame, from its start time; the first light is
    // the sun (the scene's lights follow it).
    SunLightRenderProperties* sun = props ? props->SunLight() : nullptr;
    char firstType[32] = "";
    if (!world->Scene().lights.empty())
        kvoShader::_GetClassId(world->Scene().lights[0], firstType, sizeof firstType);
    const bool timeLine = sun && sun->m_isOn && sun->m_useTimeLine && world->_UseSunLight &&
                          std::strcmp(firstType, "sun") == 0;
    if (timeLine) sun->GenerateIncreaseTime(int32_t(n));
    for (size_t g = 0; g < n; ++g) {
        REN2_FlushPaintEvents();
        if (SYS_KeyHit() == kEscape || dialog.CancelBtnHit() || progress.stopped) break;
        char label[128];
        std::snprintf(label, sizeof label, "%s %d/%d", SS_Text(kStrFrame).c_str(), int(g + 1),
                      int(n));
        dialog.SetLabel1(label);
        dialog.SetProgressVal1(double(g) / double(n));
        const Pt3D u = up && g < up->size() ? (*up)[g] : Pt3D(0, 0, 1);
        world->SetViewCamera(DPt3D(eye[g]), DPt3D(ref[g]), DPt3D(u));
        kvoRenderImage image;
        std::string error;
        const kvoRenderCallbacks callbacks{OnProgress, OnMovieInterrupt, &progress};
        const int status = world->RenderToImage(image, callbacks, &error);
        // A frame that fails is left out; the movie goes on.
        if (status == 0 && image.IsValid())
            QTMOV_AddMovieImage(image.Pixel(0, 0), image.Width(), image.Height());
        if (timeLine) {
            sun->IncreaseTime();
            kvoShaderLight* shader = nullptr;
            if (sun->CreateSunAndToneShader(&shader, nullptr) && shader)
                world->SetLightCopy(0, shader->GetShPtr());
            delete shader;
        }
    }
    QTMOV_EndMovie();
    if (timeLine) sun->RestoreBackup();
    dialog.Unmanage();
}

namespace {

// Curves, groups of them included; points are never taken.
SelectStruct CurvesMask() {
    SelectStruct mask = ENTSEL_Filter();
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    ENTSEL_SetMask(mask.typeMask, ENT_POINT, 2);
    ENTSEL_SetMask(mask.typeMask, ENT_GROUP, 1);
    return mask;
}

// The curves picked, groups expanded; empty when nothing was picked or the tool changed.
std::vector<CurveClass*> PickPath(unsigned prompt) {
    std::vector<CurveClass*> path;
    if (!gSelect) return path;
    SelectStruct mask = CurvesMask();
    PROMPT_Message(1, 0, SS_Text(prompt).c_str());
    if (!gSelect->GetSelect(mask, 1, false) || NewOption) return path;
    for (int32_t i = 0; i < gSelect->count; ++i) {
        EntData* e = gSelect->records[i].entity;
        if (!e) continue;
        if (e->m_flags.type == ENT_GROUP) {
            kvoList members;
            GROUP_Expand(e, &members, 1, nullptr);
            for (long k = 0; k < members.Qty(); ++k)
                if (CurveClass* c = CRV_AsCurve(members.Data(k))) path.push_back(c);
        } else if (CurveClass* c = CRV_AsCurve(e)) {
            path.push_back(c);
        }
    }
    gSelect->DeSelect(1);
    return path;
}

bool PickPoint(unsigned prompt, Pt3D* point) {
    PROMPT_Message(1, 0, SS_Text(prompt).c_str());
    EVT_DAClass acc(1, 1);
    acc.GetModelPoints(1);
    if (NewOption || acc.count != 1) return false;
    *point = acc.GetPts(0);
    return true;
}

// The movie dialog of the kind; its settings into the application's world. False cancelled.
bool AskMovie(REN2_MovieSettings& settings, unsigned short dialog) {
    settings.dialog = dialog;
    if (curDrawView) {
        const ViewClass& v = *curDrawView;
        double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        v.WinToView(v.SMinX, v.SMinY, &x0, &y0, &z0);
        v.WinToView(short(v.SMinX + AreaWidth(v)), short(v.SMinY + AreaHeight(v)), &x1, &y1, &z1);
        if (std::fabs(y1 - y0) > 0) settings.aspect = std::fabs(x1 - x0) / std::fabs(y1 - y0);
    }
    settings.width = 320;
    settings.height = uint32_t(std::max(1.0, std::round(320 / std::max(settings.aspect, 1e-3))));
    kvoRenderWorld* world = REN2_pRenderWorld;
    if (world && world->_PerspFieldOfView > 0) settings.fieldOfView = world->_PerspFieldOfView;
    if (gMovieDialog && !gMovieDialog(settings)) return false;
    if (!world || settings.width < 1 || settings.height < 1 || settings.width > 16384 ||
        settings.height > 16384)
        return false;
    PROMPT_Message(1, 0, " ");
    world->_ImgWidth = settings.width;
    world->_ImgHeight = settings.height;
    if (settings.fieldOfView > 0) world->_PerspFieldOfView = settings.fieldOfView;
    world->_RenderMode = int32_t(settings.mode);
    world->SetViewProjection(1);
    return true;
}

} // namespace

void RENDER_AnimationUIO(short kind) {
    if (kind != 1 && kind != 2 && kind != 3 && kind != 14) return;
    struct NewOptionAtEnd {
        ~NewOptionAtEnd() { NewOption = 1; }
    } atEnd;
    if (!QTMOV_QuickTimeInstalled()) {
        DLG_MessageBox(SS_Text(kStrNoMovies).c_str(), SS_Text(kStrNoMoviesTitle).c_str(), 1);
        return;
    }
    if (!REN2_pRenderWorld || !thelist || !curDrawView) return;
    // Without a renderer nothing is asked for or made.
    if (!kvoRenderWorld::EngineStarted()) {
        Alert(kStrNoRenderer);
        return;
    }
    if (gSelect) gSelect->DeSelect(1);
    REN2_MovieSettings settings;
    if (kind == 1 || kind == 2) {
        const std::vector<CurveClass*> path = PickPath(kind == 1 ? kStrWalkPath : kStrOrbitPath);
        if (path.empty()) return;
        Pt3D target;
        if (kind == 2 && !PickPoint(kStrOrbitTarget, &target)) return;
        if (!AskMovie(settings, kind == 1 ? 39 : 40)) return;
        const REN2_CameraPath cam =
            REN2_SamplePath(path, settings.frames, kind == 2 ? &target : nullptr);
        if (!cam.eye.empty()) ren2_RenderPath(cam.eye, cam.ref, &cam.up);
    } else if (kind == 3) {
        const std::vector<CurveClass*> eyes = PickPath(kStrEyePath);
        if (eyes.empty()) return;
        const std::vector<CurveClass*> targets = PickPath(kStrTargetPath);
        if (targets.empty() || !AskMovie(settings, 41)) return;
        const size_t n = size_t(std::max(settings.frames, 0));
        const REN2_CameraPath eye = REN2_SamplePath(eyes, settings.frames, nullptr, n);
        const REN2_CameraPath ref = REN2_SamplePath(targets, settings.frames, nullptr, n);
        const size_t frames = std::min(eye.eye.size(), ref.eye.size());
        if (frames == 0) return;
        ren2_RenderPath(std::vector<Pt3D>(eye.eye.begin(), eye.eye.begin() + long(frames)),
                        std::vector<Pt3D>(ref.eye.begin(), ref.eye.begin() + long(frames)),
                        &eye.up);
    } else {
        Pt3D from, to;
        if (!PickPoint(kStrStaticEye, &from) || !PickPoint(kStrStaticTarget, &to)) return;
        settings.eye = from, settings.ref = to;
        if (!AskMovie(settings, 65) || settings.frames < 1) return;
        const size_t n = size_t(settings.frames) + 1;
        const std::vector<Pt3D> eye(n, settings.eye), ref(n, settings.ref), up(n, Pt3D(0, 0, 1));
        ren2_RenderPath(eye, ref, &up);
    }
}

bool PHOTORENDER_Tool(short item) {
    const short kinds[] = {1, 2, 3, 14};
    if (item < kWalkItem || item > kStaticItem) return false;
    RENDER_AnimationUIO(kinds[item - kWalkItem]);
    // A tool that cannot make movies here said so once: the select tool follows, not it again.
    if (globals &&
        (!QTMOV_QuickTimeInstalled() || !REN2_pRenderWorld || !kvoRenderWorld::EngineStarted())) {
        globals->m_menuId = kToolsMenu;
        globals->m_menuItem = 0;
    }
    return true;
}

void REN2_SetRenderFileDialog(REN2_RenderFileDialog dialog) {
    gFileDialog = dialog;
}

void REN2_SetShaderEditor(REN2_ShaderEditor editor) {
    gShaderEditor = editor;
}

short REN2_MenuEditBgCB(unsigned, unsigned) {
    kvoShaderBGround* background = RENU_GetBackground(0);
    if (!background || !gShaderEditor) {
        SYS_Beep(1);
        return 0;
    }
    // The editor works on the drawing's own shader (its scene preview shows the edit for a
    // moment); after OK the model as it was is put back for a moment, so that the undo step
    // keeps it, and the edited shader goes in as that one step.
    const kvoShaderBGround original(*background);
    const short wasDefault = RENU_GetIsDefaultBackground();
    if (!gShaderEditor(*background, true)) return 0;
    auto* edited = new kvoShaderBGround(*background);
    *background = original;
    RENU_SetIsDefaultBackground(wasDefault);
    const bool opened = undo && undo->InitList(SS_Text(kStr2596_Background).c_str(), 1);
    RENU_SetBackground(edited, 1);
    RENU_SetIsDefaultBackground(0);
    if (opened) undo->CloseList();
    WINDOW_SetFileChanged(1);
    return 1;
}

short REN2_MenuEditFgCB(unsigned, unsigned) {
    kvoShaderFGround* foreground = RENU_GetForeground();
    if (!foreground || !gShaderEditor) {
        SYS_Beep(1);
        return 0;
    }
    const kvoShaderFGround original(*foreground);
    if (!gShaderEditor(*foreground, false)) return 0;
    auto* edited = new kvoShaderFGround(*foreground);
    *foreground = original;
    const bool opened = undo && undo->InitList(SS_Text(kStr2599_Foreground).c_str(), 1);
    RENU_SetForeground(edited, 1);
    if (opened) undo->CloseList();
    WINDOW_SetFileChanged(1);
    return 1;
}

short REN2_MenuUseSunlight(unsigned, unsigned) {
    SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1);
    if (!sun) return 0;
    sun->m_isOn = sun->m_isOn ? 0 : 1;
    if (menuBar) menuBar->CheckItem(kPhotoRenderMenu, kSunItem, sun->m_isOn);
    WINDOW_SetFileChanged(1);
    if (curDrawView) curDrawView->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
    return 1;
}

short REN2_MenuUseLwEnvMap(unsigned, unsigned) {
    // A map made now is made on: that is the switch's new state.
    const bool existed = RENU_GetLwEnvMap(0) != nullptr;
    kvoLwEnvMap* map = RENU_GetLwEnvMap(1);
    if (!map) return 0;
    map->m_isOn = existed ? (map->m_isOn ? 0 : 1) : 1;
    if (menuBar) menuBar->CheckItem(kPhotoRenderMenu, kEnvMapItem, map->m_isOn);
    WINDOW_SetFileChanged(1);
    return 1;
}

short REN2_MenuRenderWireframeGeometry(unsigned, unsigned) {
    WireframeGeometryRenderProperties* wires = RENU_GetWireframeGeometryRenderProperties(1);
    if (!wires) return 0;
    wires->m_isOn = wires->m_isOn ? 0 : 1;
    if (menuBar) menuBar->CheckItem(kPhotoRenderMenu, kWireframeItem, wires->m_isOn);
    WINDOW_SetFileChanged(1);
    return 1;
}

short PHOTORENDER_RenderAuxViewToImage(AuxViewClass* view) {
    ViewClass* own = view ? view->OwnView() : nullptr;
    if (!own) return 0;
    const bool printing = globals && globals->m_printing;
    if (!kvoRenderWorld::EngineStarted()) {
        view->Data().imageValid = 0;
        return 0;
    }
    // A world of its own: the application's keeps the scene of its last render.
    kvoRenderWorld world;
    if (REN2_pRenderWorld) world._TextureFolders = REN2_pRenderWorld->_TextureFolders;
    world._DrawingFolder = DrawingFolder();
    world._RenderMode = 3;
    world._PhotoProps->auto_clip = 1;
    world._PhotoProps->max_reflections = 5;
    world._PhotoProps->sample_cutoff = 0.2;
    world._PhotoProps->transp_shadows = 1;
    world._ImgType = 19;
    PointCamera(world, *own);
    // Phong in the smooth render modes, plain in the others.
    const unsigned short mode = view->Data().shadedMode;
    const bool phong = mode == 5 || mode == 6 || mode == 19;
    const char* name = phong ? "MiscPhong.pwm" : "MiscPlain.pwm";
    std::string file;
    kvoFolder materials(11, "", "", 1, 31);
    if (!materials.GetFullName(std::string(name), file)) {
        MSGLOG_AddErrorMsg(
            (std::string("RND2_RenderAuxView, !folder.GetFullName(") + name + ", fullname)")
                .c_str(),
            "modeling/photorender/render2", 0);
        file.clear();
    }
    const bool everyOne = (mode >= 3 && mode <= 6) || mode == 19;
    std::vector<std::unique_ptr<kvoRenderMaterial>> made;
    Pt3D extMin(0, 0, 0), extMax(0, 0, 0);
    auto add = [&](EntData* e) {
        kvoRenderMaterial* material = nullptr;
        kvoRenderMaterial* ownMaterial = nullptr;
        kvoRenderProps* props = nullptr;
        if (everyOne || !RENU_GetEntMainRenderProps(e, &props, &ownMaterial, nullptr) ||
            !ownMaterial) {
            made.push_back(
                std::make_unique<kvoRenderMaterial>(file.empty() ? nullptr : file.c_str()));
            material = made.back().get();
            if (RenderOptions.useTransparency && e->m_transparent)
                material->SetTransparency(RenderOptions.transparencyIntensity / 100.0);
        }
        if (world.AddObject(e, material)) REN2_SceneExtents(e, extMin, extMax);
    };
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); SatisfiesRenderProperties(e, kSceneProps)) add(e);
    // A model-to-sheet view shows the models it is made from (hidden on the sheet themselves).
    if (view->m_flags.subtype == kAuxViewModelToSheet) {
        kvoList models;
        view->GetParents(LINK_AUXVIEW_PARENT, &models);
        for (long i = 0; i < models.Qty(); ++i) {
            auto* e = static_cast<EntData*>(models.Data(i));
            if (e && !e->m_flags.deleted && !AUXVIEW_Cast(e) &&
                (!layerlist || layerlist->IsVisible(e->m_flags.layerId)))
                add(e);
        }
    }
    {
        // The drawing's lights, fog and environment, as the window's render has them: read
        // from the drawing's list, not from the view's contents standing in for it.
        struct DrawingList {
            EntListClass* saved = thelist;
            DrawingList() {
                if (RND2_drawingList) thelist = RND2_drawingList;
            }
            ~DrawingList() { thelist = saved; }
        } drawing;
        AddLights(world, true);
        AddFogAndEnvironment(world, _FindModelRenProps(0), extMin, extMax);
    }
    // White on paper; on screen a white just off the sheet's.
    world.SetBackgroundColor(Float(printing ? RGB8(255, 255, 255) : RGB8(251, 252, 253)));
    unsigned w = 0, h = 0;
    view->CalculateSizeDueToDPI(
        unsigned(std::max(1, own->SMaxX - own->SMinX)),
        unsigned(std::max(1, own->SMaxY - own->SMinY)),
        printing && view->Data().imageDpi > 0 ? view->Data().imageDpi : 150.0, w, h);
    world._ImgWidth = std::max(1u, w);
    world._ImgHeight = std::max(1u, h);
    kvoRenderImage image;
    std::string error;
    const int status = world.RenderToImage(image, {}, &error);
    if (printing) {
        delete view->renderImage;
        view->renderImage = new kvoRenderImage(std::move(image));
        view->Data().imageValid = status == 0 ? 1 : 0;
        return status == 0 ? 1 : 0;
    }
    delete view->picture;
    view->picture = nullptr;
    if (status == 0) {
        auto* picture = new PictClass(image, false);
        if (picture->Invalid())
            delete picture;
        else
            view->picture = picture;
    }
    view->Data().imageValid = 1;
    return view->picture ? 1 : 0;
}

void REN2_UpdateMenuChecks() {
    if (!menuBar) return;
    // Read only: a drawing without render settings shows every switch off.
    kvoModelRenderProps* props = thelist ? _FindModelRenProps(0) : nullptr;
    const SunLightRenderProperties* sun = props ? props->SunLight() : nullptr;
    const kvoLwEnvMap* map = props ? props->LwEnvMap() : nullptr;
    const WireframeGeometryRenderProperties* wires = props ? props->Wireframe() : nullptr;
    menuBar->CheckItem(kPhotoRenderMenu, kSunItem, sun && sun->m_isOn ? 1 : 0);
    menuBar->CheckItem(kPhotoRenderMenu, kEnvMapItem, map && map->m_isOn ? 1 : 0);
    menuBar->CheckItem(kPhotoRenderMenu, kWireframeItem, wires && wires->m_isOn ? 1 : 0);
}

void REN2_WindowActivated() {
    // The marks follow the current drawing: looked at only when another window is current.
    static short shown = -2;
    const short current = globals ? globals->m_curWindow : -1;
    if (current == shown) return;
    shown = current;
    REN2_UpdateMenuChecks();
}

// The last image again, over the window it was rendered into while that window is current.
short REN2_MenuDisplayLastImageCB(unsigned, unsigned) {
    const LastImage& last = Last();
    if (!REN2_pRenderWorld || !last.image.IsValid() || !curDrawView || !globals ||
        globals->m_curWindow != last.window)
        return 0;
    ShowImage(*curDrawView, last.image, last.left, last.top, last.right, last.bottom);
    return 1;
}

bool PHOTORENDER_Menu(short item) {
    if (item == kRenderItem) REN2_MenuRenToWindowCB(unsigned(-1), 0);
    if (item == kRenderAreaItem) REN2_MenuRenToWindowCB(unsigned(-1), 1);
    if (item == kRenderToFileItem) REN2_MenuRenToFileCB(unsigned(-1), 0);
    if (item == kLastImageItem) REN2_MenuDisplayLastImageCB(kPhotoRenderMenu, unsigned(item));
    if (item >= kWalkItem && item <= kStaticItem && globals) {
        // The animations are tools: the main loop runs the one chosen next.
        globals->m_menuId = kPhotoRenderMenu;
        globals->m_menuItem = item;
        NewOption = 1;
    }
    if (item == kEditBackgroundItem) REN2_MenuEditBgCB(kPhotoRenderMenu, unsigned(item));
    if (item == kEditForegroundItem) REN2_MenuEditFgCB(kPhotoRenderMenu, unsigned(item));
    if (item == kSunItem) REN2_MenuUseSunlight(kPhotoRenderMenu, unsigned(item));
    if (item == kEnvMapItem) REN2_MenuUseLwEnvMap(kPhotoRenderMenu, unsigned(item));
    if (item == kWireframeItem) REN2_MenuRenderWireframeGeometry(kPhotoRenderMenu, unsigned(item));
    return PHOTORENDER_MenuHas(item);
}
