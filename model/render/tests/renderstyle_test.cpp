// What a render takes and how: the entities chosen from a drawing, the render modes' names,
// the styles the modes give the scene (presets, smoothing, shadow casters, clipping), the box
// primitive and backdrops, as the scene file says them and as the ray tracer draws them.
#include "foundation/base/kvolist.h"
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/filemgr/basefolders.h"
#include "foundation/strings/testing/teststrings.h"
#include "interaction/dialogs/tests/englishstrings.h"
#include "model/curves/line.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/render/engine/povscene.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvoshader.h"
#include "model/render/renderimage.h"
#include "model/render/rendermodes.h"
#include "model/render/renderselect.h"
#include "model/render/renderworld.h"
#include "model/solids/solid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool HaveRenderer() {
    return std::system("command -v povray >/dev/null 2>&1") == 0;
}

// An engine that keeps what it was asked to render (the scene file it would be given) and
// answers with a black image.
struct RecordingEngine {
    static int& Renders() {
        static int n = 0;
        return n;
    }
    static LiScene& Last() {
        static LiScene scene;
        return scene;
    }
    static std::string& Text() {
        static std::string text;
        return text;
    }
    static int& Antialias() {
        static int a = 0;
        return a;
    }
    static LtStatus Render(const LiScene& scene, const LiRenderJob& job, LiRenderOutput* out) {
        ++Renders();
        Last() = scene;
        Antialias() = job.antialias;
        std::ostringstream file;
        LI_WriteScene(scene, job.width, job.height, job.textureFolders, file);
        Text() = file.str();
        out->width = job.width;
        out->height = job.height;
        out->rgb.assign(size_t(job.width) * job.height * 3, 0);
        return 0;
    }
    LiBinding table = LI_ProductBinding();
    RecordingEngine() {
        Renders() = 0;
        table.SystemInitialise = [] { return LtStatus(0); };
        table.RenderScene = &Render;
        LI_SetBinding(&table);
    }
    ~RecordingEngine() { LI_SetBinding(nullptr); }
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Each test's worlds read their fixed settings from the shipped "RenderFix.ini" and keep the
// user's settings in a folder of their own.
class RenderStyle : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("QM_POVRAY");
        root = scratch.Path();
        std::filesystem::create_directories(root + "app/Environ");
        std::filesystem::copy_file(std::string(QM_SOURCE_DIR) + "/app/data/Environ/RenderFix.ini",
                                   root + "app/Environ/RenderFix.ini");
        FILE_OverrideBaseFolders(root + "user/", "", root + "app/");
    }
    void TearDown() override {
        FILE_OverrideBaseFolders("", "", "");
        unsetenv("QM_POVRAY");
    }
    // A light from above and behind, a little ambient light, and a camera looking at the
    // origin from -y, a little above it.
    static void LightAndCamera(kvoRenderWorld& world) {
        RGBFloat white;
        white.red = white.green = white.blue = 1;
        world.AddDistantLight(1, white, Pt3D(0, 6, 10), Pt3D(0, 0, 0), 1);
        world.AddAmbientLight(0.3, white);
        world.SetViewCamera(DPt3D(0, -10, 2), DPt3D(0, 0, 0), DPt3D(0, 0, 1));
        world.SetViewProjection(1);
        world.SetViewPerspFieldOfView(40);
        world._ImgWidth = world._ImgHeight = 100;
    }
    static int Grey(const kvoRenderImage& image, int x, int y) {
        const unsigned char* p = image.Pixel(x, y);
        return p ? (p[0] + p[1] + p[2]) / 3 : -1;
    }
    ScratchDir scratch{"renderstyle_"};
    std::string root;
};

// A small document: an entity list and the default layers as the current globals.
struct Document {
    std::unique_ptr<GlobalClass> app = std::make_unique<GlobalClass>();
    EntListClass list;
    LayerClass layers{1, nullptr};
    GlobalClass* const savedGlobals = globals;
    EntListClass* const savedList = thelist;
    LayerClass* const savedLayers = layerlist;
    Document() {
        globals = app.get();
        thelist = &list;
        layerlist = &layers;
    }
    ~Document() {
        list.FreeList(1);
        thelist = savedList;
        layerlist = savedLayers;
        globals = savedGlobals;
    }
    template <class T, class... Args> T* Add(Args&&... args) {
        auto* e = new T(std::forward<Args>(args)...);
        list.Insert(e);
        return e;
    }
};

std::vector<EntData*> Listed(const kvoList& list) {
    std::vector<EntData*> out;
    for (long i = 0; i < list.Qty(); ++i)
        out.push_back(static_cast<EntData*>(list.Data(i)));
    return out;
}

TEST(RenderSelection, EachEntityTypeHasItsRenderingClass) {
    struct Case {
        int type;
        short kind;
    } cases[] = {{ENT_LINE, 1},   {ENT_TEXT, 1},        {ENT_POLY, 1},  {ENT_CIRCLE, 1},
                 {ENT_ACURVE, 1}, {ENT_BSPL, 1},        {ENT_PICT, 1},  {ENT_AUXVIEW, 1},
                 {ENT_DIMEN, 1},  {ENT_HATCH, 1},       {ENT_SURF, 2},  {ENT_MESH, 2},
                 {ENT_SOLID, 2},  {ENT_ASURF, 2},       {ENT_GROUP, 2}, {ENT_LIGHT, 0},
                 {ENT_SYMBOL, 0}, {ENT_RENDERPROPS, 0}, {ENT_DECAL, 0}, {ENT_CPLANE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LineClass e;
        e.m_flags.type = static_cast<unsigned char>(c.type);
        EXPECT_EQ(ClassifyEntData(&e), c.kind);
    }
    EXPECT_EQ(ClassifyEntData(nullptr), 0);
}

// What a render takes by the layers' visibility, the kinds wanted, model space and the layer
// filter, whose word (string 3740) must stand in the layer's name as it is written.
TEST(RenderSelection, TheDrawingsEntitiesAreChosenByLayerKindAndSpace) {
    const TestStringTable strings({{3740, "Rend"}});
    Document doc;
    const unsigned short shown = doc.layers.AddLayerUser("Render1", 0, 0);
    const unsigned short lower = doc.layers.AddLayerUser("render", 0, 0);
    const unsigned short hidden = doc.layers.AddLayerUser("Render2", 0, 0);
    ASSERT_TRUE(shown && lower && hidden);
    doc.layers.SetVisible(hidden, 0);
    auto* solid = doc.Add<SolidClass>();
    solid->m_flags.layerId = shown;
    auto* hiddenSolid = doc.Add<SolidClass>();
    hiddenSolid->m_flags.layerId = hidden;
    auto* line = doc.Add<LineClass>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    line->m_flags.layerId = lower;
    auto* inView = doc.Add<LineClass>(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    inView->m_flags.layerId = shown;
    inView->m_flags.ownerViewId = 77;

    const RenderProperties solids{0, 1, 0}, wires{1, 0, 0}, both{1, 1, 0}, filtered{1, 1, 1};
    struct Case {
        const char* what;
        EntData* entity;
        RenderProperties props;
        short taken;
    } cases[] = {
        {"a solid on a shown layer, 3D wanted", solid, solids, 1},
        {"the same, only wires wanted", solid, wires, 0},
        {"a solid on a hidden layer", hiddenSolid, both, 0},
        {"a line, wires wanted", line, wires, 1},
        {"a line, only 3D wanted", line, solids, 0},
        {"a line of a drawing view", inView, both, 0},
        {"a solid on Render1 through the filter", solid, filtered, 1},
        {"a line on render through the filter", line, filtered, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SatisfiesRenderProperties(c.entity, c.props), c.taken);
    }
    EXPECT_EQ(SatisfiesGeometry(line, wires), 1);
    EXPECT_EQ(SatisfiesRenderProperties(nullptr, both), 0);

    // Without a view the list is replaced by the document's choice, in list order.
    kvoList out;
    out.Add(hiddenSolid);
    _GenList(both, out, nullptr);
    EXPECT_EQ(Listed(out), (std::vector<EntData*>{solid, line}));
    solid->m_flags.deleted = 1;
    _GenList(both, out, nullptr);
    EXPECT_EQ(Listed(out), (std::vector<EntData*>{line}));
    solid->m_flags.deleted = 0;
}

// A model-to-sheet drawing view gives the entities linked below it (children, dependants,
// copies, in that order), appended to what the list held; another view gives the document's.
TEST(RenderSelection, AModelToSheetViewGivesWhatIsLinkedBelowIt) {
    Document doc;
    auto* view = doc.Add<AuxViewClass>();
    view->m_flags.subtype = kAuxViewModelToSheet;
    auto* child = doc.Add<SolidClass>();
    auto* copy = doc.Add<SolidClass>();
    auto* dependant = doc.Add<SolidClass>();
    auto* loose = doc.Add<SolidClass>();
    ASSERT_EQ(LINK_AddPCLink(view, copy, LINK_AUXVIEW_COPY, 0, LINK_CLASS_NORMAL), 1);
    ASSERT_EQ(LINK_AddPCLink(view, child, LINK_AUXVIEW_CHILD, 0, LINK_CLASS_NORMAL), 1);
    ASSERT_EQ(LINK_AddPCLink(view, dependant, LINK_AUXVIEW_VIEWDEPEND, 0, LINK_CLASS_NORMAL), 1);
    const RenderProperties props{0, 1, 0};
    kvoList out;
    out.Add(loose);
    _GenList(props, out, view);
    EXPECT_EQ(Listed(out), (std::vector<EntData*>{loose, child, dependant, copy}));
    view->m_flags.subtype = 0;
    _GenList(props, out, view);
    EXPECT_EQ(Listed(out), (std::vector<EntData*>{child, copy, dependant, loose}));
}

// The modes' names from the strings: found whatever the case of their letters but never by a
// part of them; modes without a name give none; the walk gives the eight in their order.
TEST_F(RenderStyle, TheRenderModesNamesAndTheirWalk) {
    const std::unique_ptr<InternationalString> english = DLGTEST_LoadEnglish(root + "english.lng");
    InternationalString* const saved = SS;
    SS = english.get();
    const std::string raytrace = SS_Text(2918);
    ASSERT_FALSE(raytrace.empty());
    std::string upper = raytrace, lower = raytrace;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_EQ(REN2_StrToMode(raytrace.c_str()), 3u);
    EXPECT_EQ(REN2_StrToMode(upper.c_str()), 3u);
    EXPECT_EQ(REN2_StrToMode(lower.c_str()), 3u);
    EXPECT_EQ(REN2_StrToMode(raytrace.substr(0, 3).c_str()), 0u);
    EXPECT_EQ(REN2_StrToMode(""), 0u);
    EXPECT_EQ(REN2_StrToMode(nullptr), 0u);
    EXPECT_EQ(REN2_ModeToStr(7), nullptr);
    EXPECT_EQ(REN2_ModeToStr(unsigned(-1)), nullptr);
    EXPECT_EQ(std::string(REN2_ModeToStr(11)), SS_Text(4699));
    char small[4];
    EXPECT_EQ(REN2_ModeToStr(3, small, sizeof small), small);
    EXPECT_EQ(std::string(small), raytrace.substr(0, 3));

    std::vector<unsigned> modes;
    unsigned cursor = 99, mode = 0;
    for (const char* name = REN2_FindFirstModeStr(cursor, &mode); name;
         name = REN2_FindNextModeStr(cursor, &mode)) {
        modes.push_back(mode);
        EXPECT_EQ(REN2_StrToMode(name), mode);
    }
    EXPECT_EQ(modes, (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 11, 12}));
    EXPECT_EQ(cursor, 8u);
    EXPECT_EQ(REN2_FindNextModeStr(cursor, nullptr), nullptr);
    EXPECT_EQ(cursor, 8u);
    SS = saved;
}

// Each mode gives the scene its style: the presets of 1 to 10 over the user's settings (shadows
// and anti-aliasing by their names), the user's own for -1, smoothing for 11 (Phong) and 12
// (Gouraud); any other mode has no style and renders nothing.
TEST_F(RenderStyle, EachRenderModeGivesTheSceneItsStyle) {
    const RecordingEngine engine;
    kvoRenderWorld world;
    ASSERT_TRUE(kvoRenderWorld::EngineStarted());
    world._PhotoProps->allow_shadows = 0;
    world._PhotoProps->anti_aliasing = 0;
    world.AddPrimSphere(Pt3D(0, 0, 0), 1, nullptr, 1, 1, 0, 0);
    LightAndCamera(world);
    struct Case {
        int32_t mode;
        bool renders, shadows;
        int antialias, smoothing;
    } cases[] = {
        {1, true, false, 1, -1},    {2, true, true, 1, -1},   {3, true, false, 1, -1},
        {4, true, true, 1, -1},     {5, true, false, 3, -1},  {6, true, true, 3, -1},
        {8, true, true, 1, -1},     {-1, true, false, 1, -1}, {11, true, false, 1, 1},
        {12, true, false, 1, 0},    {0, false, false, 0, 0},  {13, false, false, 0, 0},
        {7000, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        world._RenderMode = c.mode;
        const int before = RecordingEngine::Renders();
        kvoRenderImage image;
        std::string error;
        const int status = world.RenderToImage(image, {}, &error);
        if (!c.renders) {
            EXPECT_EQ(status, 1);
            EXPECT_NE(error.find("no render style"), std::string::npos) << error;
            EXPECT_EQ(RecordingEngine::Renders(), before) << "nothing handed to the renderer";
            continue;
        }
        ASSERT_EQ(status, 0) << error;
        const LiScene& scene = RecordingEngine::Last();
        EXPECT_EQ(scene.castShadows, c.shadows);
        EXPECT_EQ(scene.smoothing, c.smoothing);
        EXPECT_EQ(RecordingEngine::Antialias(), c.antialias);
        EXPECT_EQ(Count(RecordingEngine::Text(), "no_shadow") > 0, !c.shadows)
            << "without shadows no primitive casts one";
    }
    // The user's own settings are what mode -1 renders with, and no preset changes them.
    world._PhotoProps->allow_shadows = 1;
    world._RenderMode = -1;
    kvoRenderImage image;
    ASSERT_EQ(world.RenderToImage(image, {}, nullptr), 0);
    EXPECT_TRUE(RecordingEngine::Last().castShadows);
    world._RenderMode = 1;
    ASSERT_EQ(world.RenderToImage(image, {}, nullptr), 0);
    EXPECT_FALSE(RecordingEngine::Last().castShadows);
    EXPECT_EQ(world._PhotoProps->allow_shadows, 1);

    PhotorealisticRenderProperties props;
    props.reflections = 1;
    EXPECT_EQ(kvoRenderWorld::LoadPhotorealisticRenderPropertiesPreset(props, 1), 1);
    EXPECT_EQ(props.reflections, 0) << "a preview traces no reflections";
    EXPECT_EQ(kvoRenderWorld::LoadPhotorealisticRenderPropertiesPreset(props, 11), 0);
    EXPECT_EQ(kvoRenderWorld::LoadPhotorealisticRenderPropertiesPreset(props, 0), 0);
}

// The clipping distances reach the scene unless clipping is automatic: asked for, a far
// distance not beyond the near one, or a perspective starting nearer than 1; the scene file
// then clips every primitive to the slab between them along the view.
TEST_F(RenderStyle, TheClippingDistancesReachTheSceneUnlessClippingIsAutomatic) {
    const RecordingEngine engine;
    kvoRenderWorld world;
    world.AddPrimSphere(Pt3D(0, 0, 0), 1, nullptr, 1, 1, 0, 0);
    LightAndCamera(world);
    world._RenderMode = -1;
    struct Case {
        const char* what;
        short autoClip;
        double nearD, farD;
        unsigned short projection;
        bool clipped;
    } cases[] = {
        {"automatic", 1, 2, 50, 2, false},
        {"far equal to near", 0, 5, 5, 2, false},
        {"perspective from 0.5", 0, 0.5, 100, 1, false},
        {"parallel from 0.5", 0, 0.5, 100, 2, true},
        {"perspective from 2", 0, 2, 50, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world._PhotoProps->auto_clip = c.autoClip;
        world._PhotoProps->clip_near = c.nearD;
        world._PhotoProps->clip_far = c.farD;
        world.SetViewProjection(c.projection);
        kvoRenderImage image;
        ASSERT_EQ(world.RenderToImage(image, {}, nullptr), 0);
        const LiScene& scene = RecordingEngine::Last();
        EXPECT_EQ(scene.clip, c.clipped);
        const std::string& text = RecordingEngine::Text();
        EXPECT_EQ(Count(text, "clipped_by { QM_Clip }") > 0, c.clipped);
        if (!c.clipped) continue;
        EXPECT_DOUBLE_EQ(scene.clipNear, c.nearD);
        EXPECT_DOUBLE_EQ(scene.clipFar, c.farD);
        EXPECT_NE(text.find("#declare QM_Clip = intersection"), std::string::npos);
    }
}

// The box: the corner moved to its lowest one by negative sizes, six sides facing out; a
// backdrop casts no shadow.
TEST_F(RenderStyle, TheBoxPrimitiveAndABackdrop) {
    kvoRenderWorld world;
    ASSERT_EQ(world.AddPrimCube(Pt3D(0, 0, 0), -1, 2, -3, nullptr, 1, 1, 0, 0), 1);
    ASSERT_EQ(world.Scene().meshes.size(), 1u);
    const LiMesh& box = world.Scene().meshes[0];
    LiVec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const LiVec3& p : box.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    EXPECT_EQ(box.positions.size(), 8u);
    EXPECT_FLOAT_EQ(lo.x, -1);
    EXPECT_FLOAT_EQ(lo.y, 0);
    EXPECT_FLOAT_EQ(lo.z, -3);
    EXPECT_FLOAT_EQ(hi.x, 0);
    EXPECT_FLOAT_EQ(hi.y, 2);
    EXPECT_FLOAT_EQ(hi.z, 0);
    ASSERT_EQ(box.indices.size(), 36u) << "two triangles a side";
    ASSERT_EQ(box.normalIndices.size(), 36u);
    // Every triangle turns about its side's outward normal.
    for (size_t t = 0; t < box.indices.size(); t += 3) {
        const LiVec3 a = box.positions[box.indices[t]], b = box.positions[box.indices[t + 1]],
                     c = box.positions[box.indices[t + 2]];
        const LiVec3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
        const LiVec3 n = box.normals[box.normalIndices[t]];
        const double turn = n.x * (u.y * v.z - u.z * v.y) + n.y * (u.z * v.x - u.x * v.z) +
                            n.z * (u.x * v.y - u.y * v.x);
        EXPECT_GT(turn, 0) << "triangle " << t / 3;
    }
    EXPECT_FALSE(box.dress.backdrop);
    EXPECT_EQ(world.AddPrimCube(Pt3D(0, 0, 0), 1, 1, std::nan(""), nullptr, 1, 1, 0, 0), 0);

    ASSERT_EQ(world.AddPrimSphere(Pt3D(0, 0, 5), 1, nullptr, 1, 1, 0, 1), 1);
    EXPECT_TRUE(world.Scene().spheres.back().dress.backdrop);
    LiScene scene = world.Scene();
    std::ostringstream file;
    LI_WriteScene(scene, 10, 10, {}, file);
    const std::string text = file.str();
    const size_t sphere = text.find("sphere {");
    ASSERT_NE(sphere, std::string::npos);
    EXPECT_NE(text.find("no_shadow", sphere), std::string::npos) << "the backdrop";
    EXPECT_EQ(text.substr(0, sphere).find("no_shadow"), std::string::npos) << "the box casts";
}

// On the ray tracer: a sphere over a floor box throws its shadow only in a mode with shadows;
// the far clipping distance cuts away what lies behind it.
TEST_F(RenderStyle, TheRayTracerDrawsTheModesShadowsAndTheClipping) {
    if (!HaveRenderer()) GTEST_SKIP() << "no renderer here";
    kvoRenderWorld world;
    ASSERT_TRUE(kvoRenderWorld::EngineStarted());
    kvoRenderMaterial white;
    ASSERT_TRUE(white.EnsureEngineMaterial() && white.SetShader(1, "plain") &&
                white.SetColor(RGB8(255, 255, 255), 1) && white.SetShader(2, "matte"));
    white.SetUseEntityColor(0);
    world.AddPrimCube(Pt3D(-4, -4, -1.2), 8, 8, 0.2, &white, 1, 1, 0, 0);
    world.AddPrimSphere(Pt3D(0, 0, 0), 1, &white, 1, 1, 0, 0);
    LightAndCamera(world);
    world._PhotoProps->auto_clip = 1;
    auto render = [&](int32_t mode) {
        world._RenderMode = mode;
        kvoRenderImage image;
        std::string error;
        EXPECT_EQ(world.RenderToImage(image, {}, &error), 0) << error;
        return image;
    };
    // The floor in front of the sphere as the camera sees it, where the light from behind
    // throws the sphere's shadow.
    const kvoRenderImage lit = render(1), shaded = render(2);
    ASSERT_TRUE(lit.IsValid() && shaded.IsValid());
    const int x = 50, y = 69;
    EXPECT_GT(Grey(lit, x, y), 40) << "no shadow without shadows";
    EXPECT_LT(Grey(shaded, x, y), Grey(lit, x, y) / 2) << "the sphere's shadow on the floor";

    // A far distance short of the sphere leaves only the floor's near part.
    world._PhotoProps->auto_clip = 0;
    world._PhotoProps->clip_near = 1;
    world._PhotoProps->clip_far = 8;
    const kvoRenderImage clipped = render(1);
    EXPECT_GT(Grey(lit, 50, 50), 40) << "the sphere";
    EXPECT_EQ(Grey(clipped, 50, 50), 0) << "cut away: the background shows";
}

// Phong shading shows a plastic sphere's highlight; Gouraud shading shows none.
TEST_F(RenderStyle, PhongShowsTheHighlightThatGouraudMisses) {
    if (!HaveRenderer()) GTEST_SKIP() << "no renderer here";
    kvoRenderWorld world;
    ASSERT_TRUE(kvoRenderWorld::EngineStarted());
    kvoRenderMaterial plastic;
    ASSERT_TRUE(plastic.EnsureEngineMaterial() && plastic.SetShader(1, "plain") &&
                plastic.SetColor(RGB8(60, 60, 200), 1) && plastic.SetShader(2, "plastic"));
    plastic.SetUseEntityColor(0);
    ASSERT_TRUE(plastic.GetShader(2)->SetArg("specular factor", 1.0));
    ASSERT_TRUE(plastic.GetShader(2)->SetArg("roughness", 0.02));
    world.AddPrimSphere(Pt3D(0, 0, 0), 1.5, &plastic, 1, 1, 0, 0);
    LightAndCamera(world);
    auto brightest = [&](int32_t mode) {
        world._RenderMode = mode;
        kvoRenderImage image;
        std::string error;
        EXPECT_EQ(world.RenderToImage(image, {}, &error), 0) << error;
        int best = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                best = std::max(best, int(image.Pixel(x, y)[0]));
        return best;
    };
    const int phong = brightest(11), gouraud = brightest(12);
    EXPECT_GT(phong, 200) << "the highlight whitens the blue";
    EXPECT_LT(gouraud, 120) << "no highlight";
}

// A render image of a rectangle holds its pixels edges included; a pixel reads and writes as
// bytes, fractions or shorts, each cut to the scale, and nothing outside the image.
TEST(RenderImage, ARectanglesImageAndItsPixels) {
    const kvoRenderImage none(kvoRect(5, 5, 4, 9));
    EXPECT_FALSE(none.IsValid()) << "a rectangle that runs backwards";
    kvoRenderImage image(kvoRect(10, 20, 12, 21));
    ASSERT_EQ(image.Width(), 3);
    ASSERT_EQ(image.Height(), 2);
    RGB8 c(9, 9, 9);
    ASSERT_EQ(image.GetRGB(2, 1, c), 1);
    EXPECT_EQ(c, RGB8(0, 0, 0)) << "black when made";
    EXPECT_EQ(image.SetRGB(2, 1, RGB8(10, 20, 30)), 1);
    RGBFloat f;
    ASSERT_EQ(image.GetRGB(2, 1, f), 1);
    EXPECT_DOUBLE_EQ(f.green, 20 / 255.0);
    RGBFloat half;
    half.red = 0.5, half.green = 2, half.blue = -1;
    EXPECT_EQ(image.SetRGB(0, 0, half), 1);
    short r = 0, g = 0, b = 0;
    ASSERT_EQ(image.GetRGB(0, 0, r, g, b), 1);
    EXPECT_EQ(r, 128);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(image.SetRGB(1, 0, short(300), short(-4), short(7)), 1);
    ASSERT_EQ(image.GetRGB(1, 0, c), 1);
    EXPECT_EQ(c, RGB8(255, 0, 7));
    c = RGB8(1, 2, 3);
    EXPECT_EQ(image.GetRGB(3, 0, c), 0);
    EXPECT_EQ(c, RGB8(1, 2, 3)) << "unchanged outside the image";
    EXPECT_EQ(image.SetRGB(0, 2, RGB8()), 0);
    EXPECT_EQ(RND2_ImageOnScreen(none, 0, 0, 10, 10), 0);
    EXPECT_EQ(RND2_ImageOnScreen(image, 0, 0, 0, 10), 0);
}

// A render image written to a file reads back pixel for pixel; a file that cannot be written
// leaves the one there as it was, and an empty image writes nothing.
TEST_F(RenderStyle, ARenderImageIsWrittenWholeAndReadsBack) {
    kvoRenderImage image(3, 2);
    for (unsigned x = 0; x < 3; ++x)
        for (unsigned y = 0; y < 2; ++y)
            ASSERT_EQ(image.SetRGB(x, y, RGB8(80 * x, 200 * y, 7 + x + y)), 1);
    const std::string path = root + "out.bmp";
    ASSERT_EQ(image.SaveToFile(path.c_str()), 1);
    const kvoRenderImage back(path.c_str());
    ASSERT_EQ(back.Width(), 3);
    ASSERT_EQ(back.Height(), 2);
    for (unsigned x = 0; x < 3; ++x)
        for (unsigned y = 0; y < 2; ++y) {
            RGB8 c;
            ASSERT_EQ(back.GetRGB(x, y, c), 1);
            EXPECT_EQ(c, RGB8(80 * x, 200 * y, 7 + x + y)) << x << "," << y;
        }
    EXPECT_EQ(kvoRenderImage().SaveToFile(path.c_str()), 0);
    EXPECT_EQ(image.SaveToFile((root + "no/such/folder/out.png").c_str()), 0);
    const kvoRenderImage kept(path.c_str());
    EXPECT_EQ(kept.Width(), 3) << "the file written before is whole";
    for (const auto& entry : std::filesystem::directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
            << "no part-written file is left: " << entry.path();
}

TEST_F(RenderStyle, EachImageTypeHasItsDriver) {
    struct Case {
        unsigned short type;
        const char* driver;
    } cases[] = {{12, "lidrvps"},  {19, "lidrvbmp"}, {20, "lidrvtga"}, {21, "lidrvtif"},
                 {22, "lidrvjpg"}, {23, "lidrvlwi"}, {28, "lidrvjpg"}, {29, "lidrvjpg"},
                 {24, "lidrvbmp"}, {0, "lidrvbmp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(kvoRenderWorld::_ImgTypeToDrvName(c.type), c.driver);
    }
    char buf[6];
    EXPECT_EQ(kvoRenderWorld::_ImgTypeToDrvName(21, buf, sizeof buf), buf);
    EXPECT_STREQ(buf, "lidrv");
}

} // namespace
