#pragma once
// A scene as the engine renders it: primitives dressed with engine materials, light shaders, a
// camera and a background, written as one scene file for the ray tracer behind the engine
// (see README.md for the shader types and the forms they take there).

#include "model/render/engine/li.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct LiVec3 {
    float x = 0, y = 0, z = 0;
};

// What every primitive carries: its material (an engine material, may be null: plain white),
// the name the drawing gives that material, and the primitive flags.
struct LiDress {
    LtMaterial material = nullptr;
    std::string materialName;
    // How the material's pattern or image lies on the primitive (a texture-space shader, class
    // 5, which the primitive carries rather than the material); null for the material's own.
    LtShader textureSpace = nullptr;
    bool castShadows = true;
    bool doubleSided = false;
    // A backdrop is part of the setting, not of the model: it casts no shadow.
    bool backdrop = false;
};

// Triangles by index into positions; normals either by vertex (normalIndices empty, one
// normal a position) or indexed apart (three normal indices a triangle). uvs, when given, one
// pair a position. A mesh of one face of a body names that face's id, and its uvs are then the
// face's own parameters: decals placed in face parameters show on their own face only.
struct LiMesh {
    std::vector<LiVec3> positions;
    std::vector<LiVec3> normals;
    std::vector<float> uvs;
    std::vector<uint32_t> indices;
    std::vector<uint32_t> normalIndices;
    int32_t face = -1;
    LiDress dress;
};

struct LiSphere {
    LiVec3 centre;
    float radius = 1;
    LiDress dress;
};

// A cylinder when both radii are equal, else a cone (a radius may be 0); closed at its ends.
struct LiCone {
    LiVec3 base, top;
    float baseRadius = 1, topRadius = 1;
    LiDress dress;
};

struct LiDisc {
    LiVec3 centre, normal{0, 0, 1};
    float inner = 0, outer = 1;
    LiDress dress;
};

// A ring round the axis through the centre: major its radius, minor its tube's.
struct LiTorus {
    LiVec3 centre, axis{0, 0, 1};
    float major = 1, minor = 0.25f;
    LiDress dress;
};

// A curve as a thin tube: cylinders from point to point, joined by spheres.
struct LiWire {
    std::vector<LiVec3> points;
    float radius = 0.01f;
    LiDress dress;
};

// The environment around the scene: seen in reflections, and as the background when the
// background shader is of type "environment". Image files are looked for in the texture folders.
struct LiEnvironment {
    enum Kind { kNone, kLatLong, kAngular, kMirrorSphere, kCube, kCross };
    int kind = kNone;
    // Cube: the images seen along +x, -x, +y, -y, +z and -z; the other kinds use the first.
    std::string images[6];
    // A fixed cube or cross stands round the scene at this centre, reaching size from it along
    // each axis, so that reflections see it from where they are; the others lie far out.
    bool fixed = false;
    LiVec3 centre;
    float size = 0;
};

// A picture the scene's materials name by its file name (a "wrapped image" colour): written
// beside the scene for the render, and looked for there before the texture folders.
struct LiPicture {
    std::string name;
    int width = 0, height = 0;
    // width x height x 3 bytes, row 0 the top row.
    std::vector<unsigned char> rgb;
};

struct LiCamera {
    LiVec3 eye{10, 10, 10}, ref{0, 0, 0}, up{0, 0, 1};
    bool perspective = true;
    // Perspective: the angle across the smaller image side, degrees. Parallel: the model
    // length across the smaller image side.
    double fieldOfView = 65;
    // When both are set, the image instead covers ref +- frameRight / 2 +- frameUp / 2, on the
    // plane through ref that they span (a window seen off its axis); up is then not used.
    LiVec3 frameRight, frameUp;
};

struct LiScene {
    std::vector<LiMesh> meshes;
    std::vector<LiSphere> spheres;
    std::vector<LiCone> cones;
    std::vector<LiDisc> discs;
    std::vector<LiTorus> tori;
    std::vector<LiWire> wires;
    std::vector<LiPicture> pictures;
    // Light shaders (class 8) of the catalogue: ambient, distant, point, spot, sun. The scene
    // refers to them; their owner keeps them.
    std::vector<LtShader> lights;
    float background[3] = {0, 0, 0};
    // A background shader (class 7: plain, graduated, scaled image, environment) in place of
    // the colour, and a foreground shader (class 6: none, fog); the owner keeps them.
    LtShader backgroundShader = nullptr;
    LtShader foreground = nullptr;
    LiEnvironment environment;
    LiCamera camera;
    bool shadows = true;
    // Whether the primitives cast shadows at all (the render's "allow shadows"): without, no
    // primitive is a shadow caster whatever its own flag says.
    bool castShadows = true;
    // The simple shaded styles: 1 Phong (normals interpolated across each triangle, highlights
    // and all), 0 Gouraud (shading interpolated from the corners, which shows no highlight
    // inside a triangle: the finishes' highlights are left out). -1 the photo-realistic styles.
    int smoothing = -1;
    // Only what lies between the planes at clipNear and clipFar from the eye along the view
    // direction is rendered (the background, lights and environment are not clipped).
    bool clip = false;
    double clipNear = 0, clipFar = 0;
};

// Text between double quotes in the scene language: quotes and backslashes escaped, control
// characters dropped, so that no name can end the string.
std::string LI_QuoteSceneString(const std::string& text);

// The file a texture name stands for: a full path as it is, a relative name in the first of the
// folders that holds it; empty when none does, or when the file lies outside every folder.
std::string LI_FindTexture(const std::string& name, const std::vector<std::string>& folders);

// Whether a material shows anything through the uv vectors of a mesh: an image or checker in
// the "uv" texture space (the one given, else the material's own), or a decal placed in face
// parameters (see README.md). Meshes of other materials need none.
bool LI_MaterialUsesUv(LtMaterial material, LtShader textureSpace = nullptr);

// The files a scene reads, as the writer found them for the run beside it.
struct LiSceneFiles {
    // Given: the folder the renderer runs in; its files are named by their names there.
    std::string workFolder;
    // Found: the files outside the work folder the scene reads (their real paths); the names
    // refused because they lie outside the folders; and the short names (in the work folder,
    // under LI_LONG_NAMES_FOLDER) that stand for files whose paths are too long for the ray
    // tracer, with the file each is to lead to.
    std::vector<std::string> read, refused;
    std::vector<std::pair<std::string, std::string>> links;
};
inline constexpr const char* LI_LONG_NAMES_FOLDER = "long";

// Writes the scene file for an image of width x height pixels. Texture files named by the
// materials are read from the folders given and from nothing outside them (a full path must lie
// beneath one, a relative name is looked for in each in turn). With files, what the scene reads
// is noted there.
void LI_WriteScene(const LiScene& scene, int width, int height,
                   const std::vector<std::string>& textureFolders, std::ostream& out,
                   LiSceneFiles* files = nullptr);

// A render request and its answer.
struct LiRenderJob {
    int width = 64, height = 64;
    // 1 no anti-aliasing, higher values sample more.
    int antialias = 1;
    // Only these pixels are rendered (inclusive, row 0 the top row); the others stay black.
    bool crop = false;
    int cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0;
    std::vector<std::string> textureFolders;
    // The drawing's own folder, where textures may come from too (looked for after the texture
    // folders); the renderer is given only the files of it the scene reads.
    std::string drawingFolder;
    // Called with the percentage done as the render goes.
    void (*progress)(double percent, void* user) = nullptr;
    // Asked about every 50 ms until the renderer has ended; true ends the render (status 64).
    bool (*interrupt)(void* user) = nullptr;
    // Seconds the render may take, 0 for no limit: a render that takes longer is ended (status
    // 3, saying so in the output's error).
    double timeLimit = 0;
    void* user = nullptr;
};

struct LiRenderOutput {
    int width = 0, height = 0;
    // width x height x 3 bytes, row 0 the top row.
    std::vector<unsigned char> rgb;
    // The renderer's first error line when it failed, and its first warning.
    std::string error, warning;
    // What the person must be told of a render that succeeded: the textures it left out.
    std::string notice;
};

// 0 rendered; 2 no renderer; 64 interrupted; 3 stopped at the job's time limit; 1 the renderer
// failed (its first error line in output->error). Nothing is left in the temporary folder on any
// path. The renderer runs confined by the kernel where it can (README.md) and dies with us.
LtStatus LiRenderScene(const LiScene& scene, const LiRenderJob& job, LiRenderOutput* output);

// The renderer found by LiSystemInitialise ("" before, or when there is none).
const std::string& LI_RendererPath();
// The renderer's program: QM_POVRAY when set (then nothing else), else "povray" on PATH; ""
// when neither names an executable file.
std::string LI_FindRenderer(const char* configured, const char* path);
