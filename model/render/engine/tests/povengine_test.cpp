// The product engine's renderer: the scene text it writes, names that cannot leave their
// strings, finding the ray tracer, and real renders through it (it is a package of ours).
#include "model/render/engine/li.h"
#include "model/render/engine/povscene.h"
#include "platform/system/sys_screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A private temporary folder of the test's own, so that what a render leaves is seen.
void SetNumber(LtShader s, const char* arg, double value, uint32_t tag = LI_DFLOAT) {
    LtValue v;
    v.type = tag;
    if (tag == LI_SFLOAT)
        v.sf = float(value);
    else if (tag == LI_INT32)
        v.i32 = int32_t(value);
    else if (tag == LI_ENUM || tag == LI_BOOLEAN)
        v.u32 = uint32_t(value);
    else
        v.df = value;
    ASSERT_EQ(LiShaderSetArg(s, arg, &v), 0) << arg;
}
void SetColour(LtShader s, const char* arg, float r, float g, float b) {
    LtValue v;
    v.type = LI_COLOR;
    v.f[0] = r, v.f[1] = g, v.f[2] = b;
    ASSERT_EQ(LiShaderSetArg(s, arg, &v), 0) << arg;
}
void SetText(LtShader s, const char* arg, const std::string& text) {
    LtValue v;
    v.type = LI_STRING;
    v.str = text.c_str();
    ASSERT_EQ(LiShaderSetArg(s, arg, &v), 0) << arg;
}
void SetTriple(LtShader s, const char* arg, uint32_t tag, LiVec3 p) {
    LtValue v;
    v.type = tag;
    v.f[0] = p.x, v.f[1] = p.y, v.f[2] = p.z;
    ASSERT_EQ(LiShaderSetArg(s, arg, &v), 0) << arg;
}
void SetSub(LtShader s, const char* arg, LtShader child) {
    LtValue v;
    v.type = LI_SHADER;
    v.ptr = child;
    ASSERT_EQ(LiShaderSetArg(s, arg, &v), 0) << arg;
}

class PovEngine : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qm_povengine_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = tmpl;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_oldXdg = old ? old : "";
        m_hadXdg = old != nullptr;
        setenv("XDG_RUNTIME_DIR", m_root.c_str(), 1);
        unsetenv("QM_POVRAY");
    }
    void TearDown() override {
        if (m_hadXdg)
            setenv("XDG_RUNTIME_DIR", m_oldXdg.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        unsetenv("QM_POVRAY");
        for (LtShader s : m_shaders)
            LiShaderDestroy(s);
        for (LtMaterial m : m_materials)
            LiMaterialDestroy(m);
        fs::remove_all(m_root);
    }
    // Entries the renders left in the private temporary folder.
    size_t LeftOver() const {
        const fs::path folder = fs::path(m_root) / "quillmark";
        if (!fs::exists(folder)) return 0;
        return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    // A parallel camera 10 above the origin looking down, y up on the picture, `width` across.
    static void LookDown(LiCamera& camera, double width) {
        camera.eye = {0, 0, 10};
        camera.ref = {0, 0, 0};
        camera.up = {0, 1, 0};
        camera.perspective = false;
        camera.fieldOfView = width;
    }
    LtShader Light(const char* type, LiVec3 from, LiVec3 to, bool shadows) {
        LtShader s = LiShaderCreate(LI_SHADER_CLASS_BASE + 8, type);
        LtValue v;
        v.type = LI_POINT;
        v.f[0] = from.x, v.f[1] = from.y, v.f[2] = from.z;
        LiShaderSetArg(s, "location", &v);
        v.f[0] = to.x, v.f[1] = to.y, v.f[2] = to.z;
        LiShaderSetArg(s, "to", &v);
        v = LtValue{};
        v.type = LI_BOOLEAN;
        v.u32 = shadows ? 1 : 0;
        LiShaderSetArg(s, "shadows", &v);
        m_shaders.push_back(s);
        return s;
    }
    // A material whose colour is the decal chain: `inner` lays the logo (through the mask, when
    // one is given) over the base, `outer` cuts it by the crop, both in the space; the outer
    // shader is kept for the end of the test. Null when the engine refuses the material.
    LtMaterial DecalMaterial(LtShader inner, LtShader outer, LtShader logo, LtShader mask,
                             LtShader crop, LtShader space, LtShader base) {
        SetSub(inner, "decal colour", logo);
        if (mask) SetSub(inner, "decal transparency", mask);
        SetSub(inner, "decal texture space", LiShaderCopy(space));
        SetSub(inner, "base colour", LiShaderCopy(base));
        SetSub(outer, "decal colour", inner);
        if (crop) SetSub(outer, "decal transparency", crop);
        SetSub(outer, "decal texture space", space);
        SetSub(outer, "base colour", base);
        m_shaders.push_back(outer);
        LtMaterial m = Matte(1, 1, 1);
        return LiMaterialSetShader(m, outer) == 0 ? m : nullptr;
    }
    // The 4 x 4 floor about the origin wearing the material, under a light straight above, seen
    // from above 80 x 80 (model (x, y) at pixel (40 + 20 x, 40 - 20 y)).
    LtStatus RenderFloor(LtMaterial m, LiRenderOutput* out) {
        LiScene scene;
        LiMesh floor;
        floor.positions = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
        floor.normals.assign(4, {0, 0, 1});
        floor.indices = {0, 1, 2, 2, 3, 0};
        floor.dress = {m, "decal"};
        scene.meshes.push_back(floor);
        scene.lights.push_back(Light("distant", {0, 0, 10}, {0, 0, 0}, false));
        LookDown(scene.camera, 4);
        LiRenderJob job;
        job.textureFolders = {m_root};
        job.width = job.height = 80;
        return LiRenderScene(scene, job, out);
    }
    // A matte material of one colour.
    LtMaterial Matte(float r, float g, float b) {
        LtMaterial m = LiMaterialCreate();
        LtShader colour = LiShaderCreate(LI_SHADER_CLASS_BASE + 1, "plain");
        LtValue v;
        v.type = LI_COLOR;
        v.f[0] = r, v.f[1] = g, v.f[2] = b;
        LiShaderSetArg(colour, "colour", &v);
        LtShader refl = LiShaderCreate(LI_SHADER_CLASS_BASE + 2, "matte");
        v = LtValue{};
        v.type = LI_DFLOAT;
        v.df = 1.0;
        LiShaderSetArg(refl, "diffuse factor", &v);
        LiMaterialSetShader(m, colour);
        LiMaterialSetShader(m, refl);
        m_shaders.push_back(colour);
        m_shaders.push_back(refl);
        m_materials.push_back(m);
        return m;
    }
    // A sphere of radius 1 at (0, 0, 1) on a square floor, seen from the front (-y), lit from
    // the right (+x) and above.
    LiScene SphereOnFloor(const std::string& materialName) {
        LiScene scene;
        scene.spheres.push_back({{0, 0, 1}, 1, {Matte(1, 1, 1), materialName}});
        LiMesh floor;
        floor.positions = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}};
        floor.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        floor.indices = {0, 1, 2, 2, 3, 0};
        floor.dress = {Matte(0.8f, 0.8f, 0.8f), "floor"};
        scene.meshes.push_back(floor);
        scene.lights.push_back(Light("distant", {10, 0, 10}, {0, 0, 0}, true));
        scene.camera.eye = {0, -12, 4};
        scene.camera.ref = {0, 0, 1};
        scene.camera.up = {0, 0, 1};
        scene.camera.fieldOfView = 30;
        return scene;
    }
    static std::string Text(const LiScene& scene, int w = 80, int h = 60,
                            const std::vector<std::string>& folders = {}) {
        std::ostringstream out;
        LI_WriteScene(scene, w, h, folders, out);
        return out.str();
    }
    static int Grey(const LiRenderOutput& out, int x, int y) {
        const unsigned char* p = &out.rgb[(size_t(y) * out.width + x) * 3];
        return (p[0] + p[1] + p[2]) / 3;
    }
    // A stand-in renderer: a shell script of the given body.
    std::string Script(const std::string& body) {
        const std::string path = m_root + "/fake-renderer";
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    std::string m_root, m_oldXdg;
    bool m_hadXdg = false;
    std::vector<LtShader> m_shaders;
    std::vector<LtMaterial> m_materials;
};

TEST_F(PovEngine, SceneTextHoldsThePrimitivesTheLightAndTheCamera) {
    LiScene scene = SphereOnFloor("white");
    // A triangle with a corner outside the vertex list is left out; so is a sphere of no size.
    scene.meshes[0].indices.insert(scene.meshes[0].indices.end(), {0, 1, 9});
    scene.spheres.push_back({{3, 3, 3}, 0, {}});
    const std::string text = Text(scene);
    for (const char* expected :
         {"#version 3.7;", "assumed_gamma 1.0", "sphere { <0,0,1>, 1 texture { QM_Texture",
          "mesh2 {", "vertex_vectors { 4, <-5,-5,0>, <5,-5,0>, <5,5,0>, <-5,5,0> }",
          "normal_vectors { 4,", "face_indices { 2, <0,1,2>, <2,3,0> }",
          " parallel point_at <0,0,0>", "camera { perspective location <0,-12,4>",
          "look_at <0,0,1>", "finish { ambient 1 diffuse 1 }"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("sphere { <3,3,3>"), std::string::npos);
    EXPECT_EQ(text.find("shadowless"), std::string::npos) << "the light casts shadows";
    // Without ambient lights the ambient factor lights nothing.
    EXPECT_NE(text.find("ambient_light rgb <0,0,0>"), std::string::npos);
}

// A plain transparency's colour is what the surface holds back: white is opaque, black lets
// everything through.
TEST_F(PovEngine, TransparencyBecomesThePigmentsFilter) {
    struct Case {
        float grey;
        const char* pigment;
    } cases[] = {{1, "rgbf <1,1,1,0>"}, {0, "rgbf <1,1,1,1>"}, {0.25f, "rgbf <1,1,1,0.75>"}};
    for (const Case& c : cases) {
        LtMaterial m = Matte(1, 1, 1);
        LtShader trans = LiShaderCreate(LI_SHADER_CLASS_BASE + 3, "plain");
        m_shaders.push_back(trans);
        LtValue v;
        v.type = LI_COLOR;
        v.f[0] = v.f[1] = v.f[2] = c.grey;
        LiShaderSetArg(trans, "colour", &v);
        LiMaterialSetShader(m, trans);
        LiScene scene;
        scene.spheres.push_back({{0, 0, 0}, 1, {m, "glass"}});
        EXPECT_NE(Text(scene).find(c.pigment), std::string::npos) << c.grey << "\n" << Text(scene);
    }
}

TEST(PovEngineText, NamesStayInsideTheirStrings) {
    struct Case {
        std::string name, quoted;
    } cases[] = {
        {"Opaque Rough", "\"Opaque Rough\""},
        {"\"} #declare", "\"\\\"} #declare\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"two\nlines\r", "\"twolines\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LI_QuoteSceneString(c.name), c.quoted) << c.name;
}

TEST_F(PovEngine, TheRendererIsFoundOnThePathOrWhereConfigured) {
    const std::string script = Script("exit 0");
    const std::string folder = fs::path(script).parent_path().string();
    struct Case {
        const char* configured;
        std::string path, expected;
    } cases[] = {
        {nullptr, "/nonexistent:" + folder, ""}, // the path holds no "povray"
        {script.c_str(), "", script},
        {"/nonexistent/povray", "/usr/bin:/bin", ""}, // configured wins, even when missing
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LI_FindRenderer(c.configured, c.path.c_str()), c.expected)
            << (c.configured ? c.configured : "(none)") << " " << c.path;
}

TEST_F(PovEngine, WithoutTheRendererNothingStartsAndNothingRenders) {
    setenv("QM_POVRAY", (m_root + "/missing/povray").c_str(), 1);
    EXPECT_EQ(LiSystemInitialise(), 2);
    EXPECT_EQ(LI_RendererPath(), "");
    LiRenderOutput out;
    EXPECT_EQ(LiRenderScene(SphereOnFloor("white"), LiRenderJob{}, &out), 2);
    EXPECT_TRUE(out.rgb.empty());
    EXPECT_EQ(LeftOver(), 0u);
}

TEST_F(PovEngine, RendersTheLitSideBrighterAndTheShadowOnTheFloor) {
    ASSERT_EQ(LiSystemInitialise(), 0) << "POV-Ray (Debian povray) is a package of ours";
    // A material named to break out of its string renders as a material of that name.
    LiScene scene = SphereOnFloor("\"} #declare");
    LiRenderJob job;
    job.width = 160;
    job.height = 120;
    struct Seen {
        int reports = 0;
        double last = -1;
    } seen;
    job.user = &seen;
    job.progress = [](double pct, void* user) {
        auto* s = static_cast<Seen*>(user);
        ++s->reports;
        s->last = pct;
    };
    LiRenderOutput out;
    ASSERT_EQ(LiRenderScene(scene, job, &out), 0) << out.error;
    ASSERT_EQ(out.width, 160);
    ASSERT_EQ(out.height, 120);
    EXPECT_GT(seen.reports, 0);
    EXPECT_EQ(seen.last, 100);
    // The sphere's centre is the image's: its right side faces the light.
    const int row = 60;
    const int lit = Grey(out, 80 + 12, row), dark = Grey(out, 80 - 12, row);
    EXPECT_GT(lit, 100);
    EXPECT_LT(dark, 10) << "no ambient light: the far side is black";
    // The floor left of the sphere lies in its shadow, the floor right of it in the light.
    int shadowRow = 0;
    for (int y = 119; y > 60 && !shadowRow; --y)
        if (Grey(out, 130, y) > 50 && Grey(out, 64, y) < Grey(out, 130, y) / 2) shadowRow = y;
    EXPECT_GT(shadowRow, 0) << "the sphere's shadow darkens the floor";
    EXPECT_EQ(LeftOver(), 0u);
}

// The sphere on its floor rendered through our scene and through a scene written here by hand
// straight for the ray tracer (the camera right-handed with z up, the light far out along its
// direction, no ambient light): the two pictures differ by at most 1 % RMS.
TEST_F(PovEngine, OurSceneRendersAsAHandWrittenOne) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    const int w = 160, h = 120;
    LiRenderJob job;
    job.width = w, job.height = h;
    LiRenderOutput ours;
    ASSERT_EQ(LiRenderScene(SphereOnFloor("white"), job, &ours), 0) << ours.error;

    // Thirty degrees across the height: the ray tracer's angle is across the width.
    const double across = 2 * std::atan(std::tan(15 * M_PI / 180) * w / h) * 180 / M_PI;
    const std::string folder = m_root + "/by-hand";
    fs::create_directories(folder);
    std::ofstream(folder + "/scene.pov")
        << "#version 3.7;\n"
        << "global_settings { assumed_gamma 1.0 ambient_light rgb 0 }\n"
        << "background { rgb 0 }\n"
        << "camera { perspective location <0,-12,4> sky <0,0,1> up <0,0,1> right <-" << w << "/"
        << h << ",0,0> angle " << across << " look_at <0,0,1> }\n"
        << "light_source { <10,0,10>*1000 color rgb 1 parallel point_at <0,0,0> }\n"
        << "sphere { <0,0,1>, 1 pigment { rgb 1 } finish { ambient 0 diffuse 1 } }\n"
        << "polygon { 5, <-5,-5,0>, <5,-5,0>, <5,5,0>, <-5,5,0>, <-5,-5,0>\n"
        << "  pigment { rgb 0.8 } finish { ambient 0 diffuse 1 } }\n";
    const std::string command = "cd '" + folder + "' && HOME='" + folder +
                                "' povray +Iscene.pov +Oimage.png +FN +W" + std::to_string(w) +
                                " +H" + std::to_string(h) + " -D -A File_Gamma=1.0 >log.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Read as the file holds it (linear), as the engine reads its own.
    int rw = 0, rh = 0;
    std::vector<uint32_t> reference;
    ASSERT_TRUE(SYS_ReadPNG((folder + "/image.png").c_str(), &reference, &rw, &rh));
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    ASSERT_EQ(ours.rgb.size(), size_t(w) * h * 3);
    double sum = 0;
    long lit = 0;
    for (size_t i = 0; i < reference.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const double d =
                double(ours.rgb[i * 3 + k]) - double((reference[i] >> (16 - 8 * k)) & 255);
            sum += d * d;
            lit += ours.rgb[i * 3 + k] > 20;
        }
    EXPECT_GT(lit, long(reference.size())) << "the sphere and the floor are in the picture";
    const double rms = std::sqrt(sum / double(reference.size() * 3)) / 255;
    EXPECT_LE(rms, 0.01);
}

// A white matte sphere under one distant light from +x, seen along +y in a parallel view: along
// the row through its centre the brightness is the cosine of the angle to the light, which is
// the distance from the centre over the radius (the output is linear).
TEST_F(PovEngine, TheLitSideFallsOffAsTheCosineToTheLight) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    LiScene scene;
    scene.spheres.push_back({{0, 0, 0}, 1, {Matte(1, 1, 1), "white"}});
    scene.lights.push_back(Light("distant", {10, 0, 0}, {0, 0, 0}, false));
    scene.camera.eye = {0, -10, 0};
    scene.camera.ref = {0, 0, 0};
    scene.camera.perspective = false;
    scene.camera.fieldOfView = 2.5; // model units across the image's height
    LiRenderJob job;
    job.width = 200;
    job.height = 200;
    LiRenderOutput out;
    ASSERT_EQ(LiRenderScene(scene, job, &out), 0) << out.error;
    const double radius = 200 / 2.5; // pixels
    for (int dx = -70; dx <= 75; dx += 5) {
        const double u = (dx + 0.5) / radius;
        const double expected = 255 * std::max(u, 0.0);
        EXPECT_NEAR(Grey(out, 100 + dx, 100), expected, 0.03 * 255) << "at " << dx;
    }
}

// Every shader type of the catalogue's material classes takes a form the ray tracer reads
// without a warning, with its defaults and with the arguments that change its form.
TEST_F(PovEngine, EveryMaterialShaderTypeRendersWithoutAWarning) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    const std::string texture = m_root + "/check.png";
    const uint32_t argb[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    ASSERT_TRUE(SYS_WritePNG(texture.c_str(), argb, 2, 2));
    for (uint32_t cls = 1; cls <= 4; ++cls) {
        uint32_t count = 0;
        const char* const* names = nullptr;
        ASSERT_EQ(LiShaderGetPrototypes(LI_SHADER_CLASS_BASE + cls, &count, &names), 0);
        for (uint32_t i = 0; i < count; ++i) {
            LtMaterial m = Matte(0.5f, 0.5f, 0.5f);
            LtShader s = LiShaderCreate(LI_SHADER_CLASS_BASE + cls, names[i]);
            ASSERT_NE(s, nullptr);
            m_shaders.push_back(s);
            LtValue v;
            v.type = LI_STRING;
            v.str = texture.c_str();
            LiShaderSetArg(s, "file name", &v);
            v = LtValue{};
            v.type = LI_DFLOAT;
            v.df = 0.5;
            for (const char* arg : {"amplitude", "mirror factor"})
                LiShaderSetArg(s, arg, &v);
            LiMaterialSetShader(m, s);
            LiScene scene = SphereOnFloor("material");
            scene.spheres[0].dress.material = m;
            LiRenderJob job;
            job.textureFolders = {m_root};
            job.width = 16;
            job.height = 12;
            LiRenderOutput out;
            EXPECT_EQ(LiRenderScene(scene, job, &out), 0) << names[i] << ": " << out.error;
            EXPECT_EQ(out.warning, "") << "class " << cls << " " << names[i];
        }
    }
}

// A decal in a material's colour place is a layer over the base colour: its logo image where
// its stencil is white, inside its square on the plane; the base colour elsewhere. The scene
// parses without a warning.
TEST_F(PovEngine, ADecalIsALayerOfItsLogoUnderItsStencil) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    // Rows from the top: the logo red on the left, blue on the right; the stencil lets the top
    // half through.
    const std::string logo = m_root + "/logo.png", stencil = m_root + "/stencil.png";
    const uint32_t logoPixels[4] = {0xFFFF0000u, 0xFF0000FFu, 0xFFFF0000u, 0xFF0000FFu};
    const uint32_t stencilPixels[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u};
    ASSERT_TRUE(SYS_WritePNG(logo.c_str(), logoPixels, 2, 2));
    ASSERT_TRUE(SYS_WritePNG(stencil.c_str(), stencilPixels, 2, 2));
    auto make = [](uint32_t cls, const char* type) {
        LtShader s = LiShaderCreate(LI_SHADER_CLASS_BASE + cls, type);
        return s ? s : LiShaderCreateOpen(LI_SHADER_CLASS_BASE + cls, type);
    };
    LtShader image = make(1, "wrapped image"), mask = make(3, "wrapped mask"),
             crop = make(3, "wrapped square"), space = make(5, "arbitrary plane"),
             inner = make(1, "decal"), outer = make(1, "decal");
    SetText(image, "file name", logo);
    SetText(mask, "file name", stencil);
    for (const char* arg : {"s min", "t min"})
        SetNumber(crop, arg, 0);
    for (const char* arg : {"s max", "t max"})
        SetNumber(crop, arg, 1);
    // The square from (-1, -1) to (1, 1) on the floor, its top left corner the origin.
    SetTriple(space, "origin", LI_POINT, {-1, 1, 0});
    SetTriple(space, "normal vector", LI_VECTOR, {0, 0, 1});
    SetTriple(space, "up", LI_VECTOR, {0, 1, 0});
    SetNumber(space, "scale", 2);
    LtShader base = make(1, "plain");
    SetTriple(base, "colour", LI_COLOR, {0.5f, 0.5f, 0.5f});
    const LtMaterial m = DecalMaterial(inner, outer, image, mask, crop, space, base);
    ASSERT_NE(m, nullptr);

    LiRenderOutput out;
    ASSERT_EQ(RenderFloor(m, &out), 0) << out.error;
    EXPECT_EQ(out.warning, "");
    // Model (x, y) at pixel (40 + 20 x, 40 - 20 y).
    auto at = [&](double x, double y) {
        return &out.rgb[(size_t(40 - 20 * y) * 80 + size_t(40 + 20 * x)) * 3];
    };
    const struct {
        double x, y;
        int r, g, b;
    } expected[] = {{-0.5, 0.5, 255, 0, 0},      {0.5, 0.5, 0, 0, 255},
                    {-0.5, -0.5, 128, 128, 128}, {0.5, -0.5, 128, 128, 128},
                    {1.5, 1.5, 128, 128, 128},   {-1.5, 0.5, 128, 128, 128}};
    for (const auto& e : expected) {
        const unsigned char* p = at(e.x, e.y);
        EXPECT_NEAR(p[0], e.r, 40) << e.x << "," << e.y;
        EXPECT_NEAR(p[1], e.g, 40) << e.x << "," << e.y;
        EXPECT_NEAR(p[2], e.b, 40) << e.x << "," << e.y;
    }
}

// A decal in the z plane or the auto axis space, as the engine holds them without a decal's
// own data, lies on the square of side "scale" from the origin of the x-y plane, projected onto
// the floor below it; the floor keeps its grey elsewhere.
TEST_F(PovEngine, ADecalInTheZPlaneLiesOnItsSquareOfThePlane) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    for (const char* type : {"z plane", "auto axis"}) {
        SCOPED_TRACE(type);
        auto make = [](uint32_t cls, const char* name) {
            return LiShaderCreate(LI_SHADER_CLASS_BASE + cls, name);
        };
        LtShader logo = make(1, "plain"), space = make(5, type), base = make(1, "plain"),
                 inner = make(1, "decal"), outer = make(1, "decal");
        ASSERT_TRUE(logo && space && base && inner && outer);
        SetColour(logo, "colour", 1, 0, 0);
        SetColour(base, "colour", 0.5f, 0.5f, 0.5f);
        LtValue side;
        side.type = LI_DFLOAT;
        side.df = 1.5;
        ASSERT_EQ(LiShaderSetArg(space, "scale", &side), 0);
        const LtMaterial m = DecalMaterial(inner, outer, logo, nullptr, nullptr, space, base);
        ASSERT_NE(m, nullptr);
        LiRenderOutput out;
        ASSERT_EQ(RenderFloor(m, &out), 0) << out.error;
        EXPECT_EQ(out.warning, "");
        auto at = [&](double x, double y) {
            return &out.rgb[(size_t(40 - 20 * y) * 80 + size_t(40 + 20 * x)) * 3];
        };
        const struct {
            double x, y;
            bool red;
        } spots[] = {{0.3, 0.3, true},   {1.2, 1.2, true},   {1.2, 0.2, true},
                     {-0.4, 0.5, false}, {0.5, -0.4, false}, {1.8, 0.5, false}};
        for (const auto& spot : spots) {
            const unsigned char* p = at(spot.x, spot.y);
            if (spot.red) {
                EXPECT_GT(p[0], 200) << spot.x << "," << spot.y;
                EXPECT_LT(p[1], 40) << spot.x << "," << spot.y;
            } else {
                EXPECT_NEAR(p[0], 128, 40) << spot.x << "," << spot.y << ": the floor";
                EXPECT_NEAR(p[1], 128, 40) << spot.x << "," << spot.y;
            }
        }
    }
}

TEST_F(PovEngine, AnInterruptEndsTheRendererAndLeavesNothing) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    LiScene scene = SphereOnFloor("white");
    LiRenderJob job;
    job.width = 2000;
    job.height = 1500;
    job.antialias = 9;
    int asked = 0;
    job.user = &asked;
    job.interrupt = [](void* user) { return ++*static_cast<int*>(user) > 3; };
    LiRenderOutput out;
    EXPECT_EQ(LiRenderScene(scene, job, &out), 64);
    EXPECT_TRUE(out.rgb.empty());
    EXPECT_EQ(LeftOver(), 0u);
}

TEST_F(PovEngine, AFailedRenderGivesTheRenderersFirstErrorLine) {
    struct Case {
        std::string body, error;
    } cases[] = {
        {"echo 'Parsing...'; echo \"File 'scene.pov' line 3: Parse Error: Expected 'object'\"; "
         "echo 'Fatal error in parser: Cannot parse input.'; exit 1",
         "File 'scene.pov' line 3: Parse Error: Expected 'object'"},
        // Success without an image is a failure too.
        {"exit 0", "The renderer wrote no image of the size asked for."},
    };
    for (const Case& c : cases) {
        setenv("QM_POVRAY", Script(c.body).c_str(), 1);
        ASSERT_EQ(LiSystemInitialise(), 0);
        LiRenderOutput out;
        EXPECT_EQ(LiRenderScene(SphereOnFloor("white"), LiRenderJob{}, &out), 1);
        EXPECT_EQ(out.error, c.error);
        EXPECT_TRUE(out.rgb.empty());
        EXPECT_EQ(LeftOver(), 0u);
    }
}

} // namespace

namespace {

// Values of a shader's arguments, by tag.
const unsigned char* Rgb(const LiRenderOutput& out, int x, int y) {
    return &out.rgb[(size_t(y) * out.width + x) * 3];
}

// A decal in face parameters lies over the uv vectors of its own face: centred on its place
// (u, v), "u scale" of u its height with its top toward greater u, "v scale" of v its width, and
// unmirrored seen from the side the normals face, whichever way the parameters turn. A face of
// another id under the same material and the same parameters shows none of it; a crop cuts it.
TEST_F(PovEngine, ADecalInFaceParametersLiesOnItsOwnFace) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    // Rows from the top: red and blue, then green and green.
    const std::string logo = m_root + "/logo.png";
    const uint32_t pixels[4] = {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u, 0xFF00FF00u};
    ASSERT_TRUE(SYS_WritePNG(logo.c_str(), pixels, 2, 2));
    const struct Case {
        const char* name;
        // v along +x (u x v against the normal) or along -x (with it).
        float vAlongX;
        double sMax;
    } cases[] = {{"u x v into the face", 1, 1},
                 {"u x v out of the face", -1, 1},
                 {"cropped to its left half", 1, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LtShader image = LiShaderCreate(LI_SHADER_CLASS_BASE + 1, "wrapped image"),
                 crop = LiShaderCreateOpen(LI_SHADER_CLASS_BASE + 3, "wrapped square"),
                 space = LiShaderCreateOpen(LI_SHADER_CLASS_BASE + 5, "face parameters"),
                 base = LiShaderCreate(LI_SHADER_CLASS_BASE + 1, "plain"),
                 inner = LiShaderCreate(LI_SHADER_CLASS_BASE + 1, "decal"),
                 outer = LiShaderCreate(LI_SHADER_CLASS_BASE + 1, "decal");
        ASSERT_TRUE(image && crop && space && base && inner && outer);
        SetText(image, "file name", logo);
        for (const char* arg : {"s min", "t min", "t max"})
            SetNumber(crop, arg, std::string(arg) == "t max" ? 1 : 0);
        SetNumber(crop, "s max", c.sMax);
        // The picture over model x -3 to -1 and y 0 to 2 of face 7, whose u is y + 5.
        LtValue id;
        id.type = LI_INT32;
        id.i32 = 7;
        ASSERT_EQ(LiShaderSetArg(space, "face id", &id), 0);
        SetNumber(space, "u", 6);
        SetNumber(space, "v", -2 * c.vAlongX);
        SetNumber(space, "u scale", 2);
        SetNumber(space, "v scale", 2);
        SetColour(base, "colour", 0.5f, 0.5f, 0.5f);
        const LtMaterial m = DecalMaterial(inner, outer, image, nullptr, crop, space, base);
        ASSERT_NE(m, nullptr);
        // Face 7 from x -4 to 0, face 8 from 0 to 4 with face 7's parameters moved along by 4.
        LiScene scene;
        for (int f = 0; f < 2; ++f) {
            LiMesh face;
            const float x0 = f == 0 ? -4.f : 0.f;
            face.positions = {{x0, -4, 0}, {x0 + 4, -4, 0}, {x0 + 4, 4, 0}, {x0, 4, 0}};
            face.normals.assign(4, {0, 0, 1});
            for (const LiVec3& p : face.positions) {
                face.uvs.push_back(p.y + 5);
                face.uvs.push_back((p.x - 4 * f) * c.vAlongX);
            }
            face.indices = {0, 1, 2, 2, 3, 0};
            face.face = 7 + f;
            face.dress = {m, "decal"};
            scene.meshes.push_back(face);
        }
        scene.lights.push_back(Light("distant", {0, 0, 10}, {0, 0, 0}, false));
        LookDown(scene.camera, 8);
        LiRenderJob job;
        job.textureFolders = {m_root};
        job.width = job.height = 160;
        LiRenderOutput out;
        ASSERT_EQ(LiRenderScene(scene, job, &out), 0) << out.error;
        EXPECT_EQ(out.warning, "");
        const bool blue = c.sMax > 0.5;
        const struct {
            double x, y;
            int r, g, b;
        } expected[] = {{-2.5, 1.5, 255, 0, 0},
                        {-1.5, 1.5, blue ? 0 : 128, blue ? 0 : 128, blue ? 255 : 128},
                        {-2.5, 0.5, 0, 255, 0},
                        {-1.5, 0.5, blue ? 0 : 128, blue ? 255 : 128, blue ? 0 : 128},
                        {-2, -0.5, 128, 128, 128},
                        {-3.5, 1, 128, 128, 128},
                        {-0.5, 1, 128, 128, 128},
                        {-2, 2.5, 128, 128, 128},
                        {2, 1, 128, 128, 128},
                        {1.5, 1.5, 128, 128, 128}};
        for (const auto& e : expected) {
            const unsigned char* p = Rgb(out, int(80 + 20 * e.x), int(80 - 20 * e.y));
            EXPECT_NEAR(p[0], e.r, 40) << e.x << "," << e.y;
            EXPECT_NEAR(p[1], e.g, 40) << e.x << "," << e.y;
            EXPECT_NEAR(p[2], e.b, 40) << e.x << "," << e.y;
        }
    }
}

// Uv vectors change nothing for a material that does not read them: a checker, an image placed
// by a plane and a plain colour look the same on a face with its parameters as on one without.
TEST_F(PovEngine, UvVectorsLeaveOtherMappingsAsTheyWere) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    const std::string picture = m_root + "/picture.png";
    const uint32_t pixels[4] = {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u, 0xFFFFFFFFu};
    ASSERT_TRUE(SYS_WritePNG(picture.c_str(), pixels, 2, 2));
    LtShader checker = LiShaderCreate(LI_SHADER_CLASS_BASE + 1, "checker"),
             image = LiShaderCreate(LI_SHADER_CLASS_BASE + 1, "wrapped image"),
             plane = LiShaderCreate(LI_SHADER_CLASS_BASE + 5, "z plane");
    ASSERT_TRUE(checker && image && plane);
    m_shaders.insert(m_shaders.end(), {checker, image, plane});
    SetColour(checker, "check colour", 0.2f, 0.3f, 0.9f);
    SetNumber(checker, "scale", 0.7);
    SetText(image, "file name", picture);
    SetNumber(plane, "scale", 1.3);
    LtMaterial checkered = Matte(1, 1, 1), pictured = Matte(1, 1, 1);
    ASSERT_EQ(LiMaterialSetShader(checkered, checker), 0);
    ASSERT_EQ(LiMaterialSetShader(pictured, image), 0);
    ASSERT_EQ(LiMaterialSetShader(pictured, plane), 0);
    const LtMaterial plain = Matte(0.7f, 0.5f, 0.3f);
    for (LtMaterial m : {checkered, pictured, plain}) {
        std::vector<unsigned char> images[2];
        for (int withUv = 0; withUv < 2; ++withUv) {
            LiScene scene;
            LiMesh face;
            face.positions = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
            face.normals.assign(4, {0, 0, 1});
            if (withUv) face.uvs = {3, 1, 3, 5, 7, 5, 7, 1}, face.face = 3;
            face.indices = {0, 1, 2, 2, 3, 0};
            face.dress = {m, "face"};
            scene.meshes.push_back(face);
            scene.lights.push_back(Light("distant", {1, -2, 10}, {0, 0, 0}, false));
            LookDown(scene.camera, 4);
            EXPECT_EQ(Text(scene).find("uv_vectors") != std::string::npos, withUv == 1);
            EXPECT_EQ(Text(scene).find("uv_mapping"), std::string::npos);
            LiRenderJob job;
            job.textureFolders = {m_root};
            job.width = job.height = 60;
            LiRenderOutput out;
            ASSERT_EQ(LiRenderScene(scene, job, &out), 0) << out.error;
            EXPECT_EQ(out.warning, "");
            images[withUv] = out.rgb;
        }
        std::set<int> seen;
        for (size_t i = 0; i + 2 < images[0].size(); i += 3)
            seen.insert(images[0][i] << 16 | images[0][i + 1] << 8 | images[0][i + 2]);
        if (m != plain) {
            EXPECT_GT(seen.size(), 1u) << "the pattern shows";
        }
        EXPECT_EQ(images[0], images[1]);
    }
}

} // namespace

// A scene seen from straight above in a parallel view, over a square of the given size on z = 0:
// the square fills the image exactly.
class PovScene : public PovEngine {
protected:
    LiScene FromAbove(float half, LtMaterial floorMaterial) {
        LiScene scene;
        LiMesh floor;
        floor.positions = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
        floor.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        floor.indices = {0, 1, 2, 2, 3, 0};
        floor.dress = {floorMaterial, "floor"};
        scene.meshes.push_back(floor);
        LookDown(scene.camera, 2 * half);
        LtShader ambient = Make(8, "ambient");
        m_shaders.push_back(ambient);
        scene.lights.push_back(ambient);
        return scene;
    }
    // A material that shows its colour whatever the light (ambient 1, no diffuse).
    LtMaterial Glowing(LtShader colour, LtShader space = nullptr) {
        LtMaterial m = LiMaterialCreate();
        LtShader refl = LiShaderCreate(LI_SHADER_CLASS_BASE + 2, "constant");
        LiMaterialSetShader(m, colour);
        LiMaterialSetShader(m, refl);
        m_shaders.push_back(colour);
        m_shaders.push_back(refl);
        if (space) {
            LiMaterialSetShader(m, space);
            m_shaders.push_back(space);
        }
        m_materials.push_back(m);
        return m;
    }
    LiRenderOutput Render(const LiScene& scene, int w, int h, const std::string& folder = "") {
        LiRenderJob job;
        job.width = w;
        job.height = h;
        job.textureFolders = {folder.empty() ? m_root : folder};
        LiRenderOutput out;
        EXPECT_EQ(LiRenderScene(scene, job, &out), 0) << out.error;
        EXPECT_EQ(out.warning, "");
        return out;
    }
    LtShader Make(uint32_t cls, const char* type) {
        LtShader s = LiShaderCreate(LI_SHADER_CLASS_BASE + cls, type);
        EXPECT_NE(s, nullptr) << type;
        return s;
    }
    // The nearest of red, green, blue and white.
    static int Stripe(const unsigned char* p) {
        const int palette[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        int best = 0, bestD = 1 << 30;
        for (int i = 0; i < 4; ++i) {
            int d = 0;
            for (int k = 0; k < 3; ++k)
                d += (p[k] - palette[i][k]) * (p[k] - palette[i][k]);
            if (d < bestD) best = i, bestD = d;
        }
        return best;
    }
    // Changes of stripe along the image's middle row.
    static int Changes(const LiRenderOutput& out) {
        int changes = 0;
        const int y = out.height / 2;
        for (int x = 1; x < out.width; ++x)
            if (Stripe(Rgb(out, x - 1, y)) != Stripe(Rgb(out, x, y))) ++changes;
        return changes;
    }
    // A PNG of four stripes, red, green, blue and white, 8 pixels each.
    std::string Stripes() {
        const std::string path = m_root + "/stripes.png";
        const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
        std::vector<uint32_t> argb;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 32; ++x)
                argb.push_back(colours[x / 8]);
        EXPECT_TRUE(SYS_WritePNG(path.c_str(), argb.data(), 32, 4));
        return path;
    }
};

// The texture space places the image: a plane's scale is the image's size in model units, an
// x plane projects it along x (so that a floor seen from above shows one colour along x), and a
// cylinder wraps it once around its axis.
TEST_F(PovScene, TheTextureSpacePlacesTheImage) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    const std::string image = Stripes();
    // The 8-unit floor, 64 pixels across; stripe edges fall between pixel centres.
    const struct {
        const char* space;
        double scale;
        int changes;
    } planes[] = {
        {"z plane", 4, 7},                        // the image twice across: 8 stripes
        {"z plane", 2, 15},                       // four times: 16 stripes
        {"auto axis", 2, 15}, {"y plane", 2, 15}, // seen from above, a y plane still varies along x
        {"x plane", 2, 0},                        // but an x plane does not
    };
    for (const auto& c : planes) {
        LtShader colour = Make(1, "wrapped image");
        SetText(colour, "file name", image);
        LtShader space = Make(5, c.space);
        SetNumber(space, "scale", c.scale);
        const LiScene scene = FromAbove(4, Glowing(colour, space));
        const LiRenderOutput out = Render(scene, 64, 64);
        EXPECT_EQ(Changes(out), c.changes) << c.space << " " << c.scale;
    }
    // Around a cylinder along z the colour follows the angle: the four sides of the floor seen
    // from above show the four stripes (corners: clear of the stripes' edges).
    LtShader colour = Make(1, "wrapped image");
    SetText(colour, "file name", image);
    const LiRenderOutput out =
        Render(FromAbove(4, Glowing(colour, Make(5, "cylindrical"))), 64, 64);
    std::set<int> seen;
    for (auto [x, y] : {std::pair{56, 8}, {8, 8}, {8, 56}, {56, 56}}) {
        seen.insert(Stripe(Rgb(out, x, y)));
    }
    EXPECT_EQ(seen.size(), 4u);
}

// The sun lights the floor from its place in the sky: the brightness is the sine of its
// altitude; below the horizon it lights nothing; at an azimuth of 90 degrees it stands east (x,
// with north along y and z up).
TEST_F(PovScene, TheSunLightsFromItsAltitudeAndAzimuth) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    auto floorUnder = [&](double altitude) {
        LiScene scene = FromAbove(4, Matte(1, 1, 1));
        LtShader sun = Make(8, "sun");
        m_shaders.push_back(sun);
        SetNumber(sun, "altitude", altitude, LI_SFLOAT);
        SetNumber(sun, "intensity", 0.8, LI_SFLOAT);
        scene.lights = {sun};
        return Grey(Render(scene, 16, 16), 8, 8);
    };
    EXPECT_NEAR(floorUnder(90), 0.8 * 255, 4);
    EXPECT_NEAR(floorUnder(30), 0.4 * 255, 4);
    EXPECT_EQ(floorUnder(-5), 0);
    LiScene scene = FromAbove(4, Matte(1, 1, 1));
    scene.meshes.clear();
    scene.spheres.push_back({{0, 0, 0}, 3, {Matte(1, 1, 1), "ball"}});
    LtShader sun = Make(8, "sun");
    m_shaders.push_back(sun);
    SetNumber(sun, "altitude", 10, LI_SFLOAT);
    SetNumber(sun, "azimuth", 90, LI_SFLOAT);
    scene.lights = {sun};
    const LiRenderOutput out = Render(scene, 32, 32);
    EXPECT_GT(Grey(out, 26, 16), 100) << "the east side faces the sun";
    EXPECT_LT(Grey(out, 6, 16), 5);
    EXPECT_LT(Grey(out, 16, 4), Grey(out, 26, 16));
}

// A light whose shadows are soft (shadow type 1) throws a shadow with a wide penumbra; a hard
// one's edge is sharp.
TEST_F(PovScene, SoftShadowsHaveAPenumbra) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    auto penumbra = [&](bool soft) {
        LiScene scene = FromAbove(4, Matte(1, 1, 1));
        scene.spheres.push_back({{0, 0, 2}, 1, {Matte(0, 0, 0), "dark"}});
        scene.spheres.back().dress.castShadows = true;
        LtShader light = Light("distant", {3, 0, 10}, {0, 0, 0}, true);
        if (soft) {
            SetNumber(light, "shadow type", 1, LI_ENUM);
            SetNumber(light, "shadow softness", 20);
            SetNumber(light, "shadow quality", 6, LI_INT32);
        }
        scene.lights = {light};
        const LiRenderOutput out = Render(scene, 64, 64);
        // Floor pixels between shadow and light along the row through the shadow, away from
        // the sphere itself (which hides the floor's middle).
        int grey = 0, lit = Grey(out, 2, 2);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int g = Grey(out, x, y);
                if (g > lit / 5 && g < lit * 4 / 5) ++grey;
            }
        return grey;
    };
    const int hard = penumbra(false), soft = penumbra(true);
    EXPECT_GT(soft, 3 * std::max(hard, 10));
}

// The background: a graduated one runs from its bottom colour at the image's foot to its top
// colour at its head; a scaled image fills the image.
TEST_F(PovScene, TheBackgroundFillsThePicture) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    LiScene scene = FromAbove(4, Matte(1, 1, 1));
    scene.meshes.clear();
    LtShader graduated = Make(7, "graduated");
    m_shaders.push_back(graduated);
    SetColour(graduated, "top colour", 0, 0, 1);
    SetColour(graduated, "bottom colour", 1, 1, 0);
    scene.backgroundShader = graduated;
    LiRenderOutput out = Render(scene, 32, 32);
    EXPECT_GT(Rgb(out, 16, 0)[2], 240);
    EXPECT_LT(Rgb(out, 16, 0)[0], 15);
    EXPECT_GT(Rgb(out, 16, 31)[0], 240);
    EXPECT_LT(Rgb(out, 16, 31)[2], 15);
    EXPECT_NEAR(Rgb(out, 16, 16)[2], 128, 12);

    LtShader image = Make(7, "scaled image");
    m_shaders.push_back(image);
    SetText(image, "file name", "stripes.png");
    Stripes();
    scene.backgroundShader = image;
    out = Render(scene, 32, 32, m_root);
    EXPECT_EQ(Stripe(Rgb(out, 2, 16)), 0);
    EXPECT_EQ(Stripe(Rgb(out, 12, 16)), 1);
    EXPECT_EQ(Stripe(Rgb(out, 20, 16)), 2);
    EXPECT_EQ(Stripe(Rgb(out, 29, 16)), 3);
    EXPECT_GT(Rgb(out, 29, 16)[0], 200);

    // A ray cube shows its primary shader (which it owns) as the background.
    LtShader cube = Make(7, "ray cube");
    ASSERT_NE(cube, nullptr);
    m_shaders.push_back(cube);
    LtShader primary = LiShaderCreate(LI_SHADER_CLASS_BASE + 7, "graduated");
    SetColour(primary, "top colour", 0, 0, 1);
    SetColour(primary, "bottom colour", 1, 1, 0);
    LtValue v;
    v.type = LI_SHADER;
    v.ptr = primary;
    ASSERT_EQ(LiShaderSetArg(cube, "primary shader", &v), 0);
    scene.backgroundShader = cube;
    out = Render(scene, 32, 32);
    EXPECT_GT(Rgb(out, 16, 0)[2], 240);
    EXPECT_GT(Rgb(out, 16, 31)[0], 240);
}

// The environment is seen in a mirror and, only when the background says so, behind the scene;
// fog fades everything to its colour with distance.
TEST_F(PovScene, TheEnvironmentShowsInReflectionsAndFogFades) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    const std::string green = m_root + "/green.png";
    const uint32_t argb[4] = {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};
    ASSERT_TRUE(SYS_WritePNG(green.c_str(), argb, 2, 2));
    LtMaterial mirror = LiMaterialCreate();
    m_materials.push_back(mirror);
    LtShader refl = Make(2, "mirror");
    m_shaders.push_back(refl);
    SetNumber(refl, "mirror factor", 1);
    SetNumber(refl, "diffuse factor", 0);
    SetNumber(refl, "specular factor", 0);
    SetNumber(refl, "ambient factor", 0);
    LiMaterialSetShader(mirror, refl);
    for (int kind : {LiEnvironment::kLatLong, LiEnvironment::kAngular, LiEnvironment::kMirrorSphere,
                     LiEnvironment::kCross, LiEnvironment::kCube}) {
        LiScene scene = FromAbove(4, Matte(1, 1, 1));
        scene.meshes.clear();
        scene.spheres.push_back({{0, 0, 0}, 3, {mirror, "mirror"}});
        scene.environment.kind = kind;
        for (std::string& image : scene.environment.images)
            image = "green.png";
        LiRenderOutput out = Render(scene, 32, 32, m_root);
        EXPECT_GT(Rgb(out, 16, 16)[1], 200) << "kind " << kind << ": the mirror shows it";
        EXPECT_EQ(Grey(out, 1, 1), 0) << "kind " << kind << ": the background does not";
        LtShader environment = Make(7, "environment");
        m_shaders.push_back(environment);
        scene.backgroundShader = environment;
        out = Render(scene, 32, 32, m_root);
        EXPECT_GT(Rgb(out, 1, 1)[1], 200) << "kind " << kind << ": now the background shows it";
    }
    // Straight up, which the mirror's middle reflects to a camera above it, is the image's top
    // in the spherical kinds: a picture red above and blue below shows red there.
    std::vector<uint32_t> halves;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            halves.push_back(y < 8 ? 0xFFFF0000u : 0xFF0000FFu);
    ASSERT_TRUE(SYS_WritePNG((m_root + "/halves.png").c_str(), halves.data(), 16, 16));
    for (int kind :
         {LiEnvironment::kLatLong, LiEnvironment::kAngular, LiEnvironment::kMirrorSphere}) {
        LiScene scene = FromAbove(4, Matte(1, 1, 1));
        scene.meshes.clear();
        scene.spheres.push_back({{0, 0, 0}, 3, {mirror, "mirror"}});
        scene.environment.kind = kind;
        scene.environment.images[0] = "halves.png";
        const LiRenderOutput out = Render(scene, 32, 32, m_root);
        EXPECT_GT(Rgb(out, 16, 16)[0], 200) << "kind " << kind;
        EXPECT_LT(Rgb(out, 16, 16)[2], 50) << "kind " << kind;
    }
    // Fog: near (distance far greater than the scene) the floor keeps its colour; with a short
    // distance all is the fog's colour.
    for (double distance : {1e6, 0.01}) {
        LiScene scene = FromAbove(4, Matte(1, 1, 1));
        scene.lights.push_back(Light("distant", {0, 0, 10}, {0, 0, 0}, false));
        LtShader fog = Make(6, "fog");
        m_shaders.push_back(fog);
        SetColour(fog, "colour", 1, 0, 0);
        SetNumber(fog, "distance", distance);
        scene.foreground = fog;
        const LiRenderOutput out = Render(scene, 16, 16);
        if (distance > 1)
            EXPECT_GT(Rgb(out, 8, 8)[1], 240);
        else
            EXPECT_LT(Rgb(out, 8, 8)[1], 10);
        EXPECT_GT(Rgb(out, 8, 8)[0], 240);
    }
}

// A fixed cube or cross stands at its centre and reaches its size from it along each axis: a
// mirror floor seen from above reflects straight up, into the box's top face over the box's
// square only, and past the box elsewhere; one that is not fixed lies far out and is seen all
// over. As the background the camera sees the far one, the fixed box hiding nothing.
TEST_F(PovScene, AFixedEnvironmentStandsAtItsCentreAndSize) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    const uint32_t argb[4] = {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};
    ASSERT_TRUE(SYS_WritePNG((m_root + "/green.png").c_str(), argb, 2, 2));
    LtMaterial mirror = LiMaterialCreate();
    m_materials.push_back(mirror);
    LtShader refl = Make(2, "mirror");
    m_shaders.push_back(refl);
    SetNumber(refl, "mirror factor", 1);
    SetNumber(refl, "diffuse factor", 0);
    SetNumber(refl, "specular factor", 0);
    SetNumber(refl, "ambient factor", 0);
    LiMaterialSetShader(mirror, refl);
    LtShader environment = Make(7, "environment");
    m_shaders.push_back(environment);
    for (int kind : {LiEnvironment::kCube, LiEnvironment::kCross}) {
        for (bool fixed : {true, false}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + (fixed ? " fixed" : " far"));
            LiScene scene = FromAbove(4, mirror);
            scene.environment.kind = kind;
            for (std::string& image : scene.environment.images)
                image = "green.png";
            // 4 pixels a unit over x and y from -4 to 4: the square x 0..4, y -2..2.
            scene.environment.fixed = fixed;
            scene.environment.centre = {2, 0, 0};
            scene.environment.size = 2;
            LiRenderOutput out = Render(scene, 32, 32, m_root);
            EXPECT_GT(Rgb(out, 24, 16)[1], 200) << "inside the square";
            EXPECT_EQ(Rgb(out, 4, 16)[1] > 200, !fixed) << "left of it";
            EXPECT_EQ(Rgb(out, 24, 2)[1] > 200, !fixed) << "above it";
            scene.meshes.clear();
            scene.backgroundShader = environment;
            out = Render(scene, 32, 32, m_root);
            EXPECT_GT(Rgb(out, 4, 16)[1], 200) << "the background, left of the square";
            EXPECT_GT(Rgb(out, 24, 16)[1], 200) << "the background over it";
        }
    }
    // The written scene: the cross's box spans the centre plus and minus the size.
    LiScene scene = FromAbove(4, Matte(1, 1, 1));
    scene.environment.kind = LiEnvironment::kCross;
    scene.environment.images[0] = m_root + "/green.png";
    scene.environment.fixed = true;
    scene.environment.centre = {1, -2, 3};
    scene.environment.size = 0.5f;
    const std::string text = Text(scene, 8, 8, {m_root});
    EXPECT_NE(text.find("box { <0.5,-2.5,2.5>, <1.5,-1.5,3.5>"), std::string::npos) << text;
}

// A curve is a tube of its radius along its points.
TEST_F(PovScene, ACurveIsAThinTube) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    LiScene scene = FromAbove(4, Matte(1, 1, 1));
    scene.meshes.clear();
    LtShader red = Make(1, "plain");
    SetColour(red, "colour", 1, 0, 0);
    scene.wires.push_back({{{-3, 0, 0}, {0, 0, 0}, {0, 3, 0}}, 0.25f, {Glowing(red), "wire"}});
    const LiRenderOutput out = Render(scene, 64, 64);
    // 8 pixels a unit: the tube is 4 pixels wide, from x = -3 to 0 along y = 0, then up to y = 3.
    int across = 0;
    for (int y = 0; y < 64; ++y)
        if (Rgb(out, 16, y)[0] > 128) ++across;
    EXPECT_NEAR(across, 4, 1);
    EXPECT_GT(Rgb(out, 32, 12)[0], 128) << "the second piece";
    EXPECT_EQ(Rgb(out, 48, 32)[0], 0) << "nothing beyond the last point";
    EXPECT_EQ(Rgb(out, 4, 32)[0], 0) << "nor before the first";
}

// Every type of the texture-space, foreground, background and light classes takes a form the
// ray tracer reads without a warning, with its defaults and with soft shadows on.
TEST_F(PovScene, EverySceneShaderTypeRendersWithoutAWarning) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    const std::string image = Stripes();
    for (uint32_t cls : {5u, 6u, 7u, 8u}) {
        uint32_t count = 0;
        const char* const* names = nullptr;
        ASSERT_EQ(LiShaderGetPrototypes(LI_SHADER_CLASS_BASE + cls, &count, &names), 0);
        ASSERT_GT(count, 0u);
        for (uint32_t i = 0; i < count; ++i) {
            SCOPED_TRACE(std::string("class ") + std::to_string(cls) + " " + names[i]);
            LtShader s = Make(cls, names[i]);
            m_shaders.push_back(s);
            LtValue v;
            v.type = LI_STRING;
            v.str = image.c_str();
            LiShaderSetArg(s, "file name", &v);
            LiScene scene = SphereOnFloor("material");
            if (cls == 5) {
                LtShader colour = Make(1, "wrapped image");
                m_shaders.push_back(colour);
                SetText(colour, "file name", image);
                LiMaterialSetShader(scene.spheres[0].dress.material, colour);
                LiMaterialSetShader(scene.spheres[0].dress.material, s);
            } else if (cls == 6) {
                scene.foreground = s;
            } else if (cls == 7) {
                scene.backgroundShader = s;
            } else {
                v = LtValue{};
                v.type = LI_BOOLEAN;
                v.u32 = 1;
                LiShaderSetArg(s, "shadows", &v);
                v = LtValue{};
                v.type = LI_ENUM;
                v.u32 = 1;
                LiShaderSetArg(s, "shadow type", &v);
                scene.lights.push_back(s);
            }
            LiRenderJob job;
            job.textureFolders = {m_root};
            job.width = 16;
            job.height = 12;
            LiRenderOutput out;
            EXPECT_EQ(LiRenderScene(scene, job, &out), 0) << out.error;
            EXPECT_EQ(out.warning, "");
        }
    }
}
