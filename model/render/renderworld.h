#pragma once
// The render world: the scene the render engine is given (primitives made from the drawing and
// dressed with render materials, the light shaders, the camera), the settings of a render and
// its timer. The first live world starts the engine and the last one stops it; a world whose
// engine did not start (no renderer installed) still holds data, and its renders fail.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"
#include "model/render/engine/povscene.h"
#include "platform/system/sys_rgb.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class AuxViewClass;
class EntData;
class PictClass;
class IniFile;
class kvoLwEnvMap;
class kvoRenderImage;
class kvoRenderMaterial;
class kvoRenderProps;
class kvoShaderLight;
class LightClass;
class PerFaceInfo;
class FaceListClass;
class kvoRenderProps;
class SolidClass;
struct FacetStruct;

// The user's photo-realistic settings.
struct PhotorealisticRenderProperties {
    short allow_shadows = 0;
    unsigned short max_refl = 16;
    double sample_cutoff = 0.1;
    short transp_shadows = 0;
    short auto_clip = 1;
    double clip_near = 1.0;
    double clip_far = 100.0;
    short use_ambient_light = 1;
    short transparency = 1;
    short reflections = 1;
    short anti_aliasing = 0;
    uint32_t max_ray_bounces = 6;
    double min_ray_contribution = 5.0;
    short anti_alias_edges = 0;
    uint32_t texture_quality = 0;
    short anti_alias_reflections = 0;
    short anti_alias_shadows = 0;
    short override_global_bounces = 0;
    uint32_t max_reflections = 3;
    uint32_t max_refractions = 3;
    uint32_t oversampling_level = 1;
};

// What a render reports to the command that runs it.
struct kvoRenderCallbacks {
    void (*progress)(double percent, void* user) = nullptr;
    // True asks the engine to stop.
    bool (*interrupt)(void* user) = nullptr;
    void* user = nullptr;
};

class kvoRenderWorld {
public:
    kvoRenderWorld();
    ~kvoRenderWorld();
    kvoRenderWorld(const kvoRenderWorld&) = delete;
    kvoRenderWorld& operator=(const kvoRenderWorld&) = delete;

    // Whether the engine started (LiSystemInitialise found a renderer) for the live worlds.
    static bool EngineStarted();
    static short LoadCount() { return _LoadCnt; }
    // Whether a world is rendering (its callbacks let events through meanwhile).
    static bool Rendering();

    // ---- The user's settings in "Render.ini" (sections "PhotoRealRenderSettings" and
    // "PhotoRealUserRenderSettings"): read by every new world, written by the last one to go.
    // A missing key gives its default (a parallel projection without "UsePerspective").
    void RestoreUserSettings();
    void SaveUserSettings() const;
    // The named preset of "RenderPresets.ini" into the settings, the world (feature follow, the
    // materials switch, the ambient light) and the drawing's sun, wireframe and environment-map
    // switches (made when the drawing has no render settings yet); the name is remembered in
    // _PresetName. A setting the render settings dialog stores under its own name
    // ("global_max_reflections", "sample_cutoff", "transparent_shadows", "use_clip",
    // "clip_near", "clip_far" in the user's units) is read under it where the section lacks
    // this one's. 0 for no name or no presets file.
    short LoadPhotorealisticRenderPropertiesPreset(const char* name);

    // The intensity of the ambient light a drawing without one is lit by, in the shaded display
    // too, and the start of a new ambient light ("default_ambient_light_intensity" of the
    // settings): one for every world, as is the program's default ambient light.
    static double LIGHT_DefAmbientIntensity;

    // ---- Camera, projection, clipping
    short SetViewCamera(const DPt3D& eye, const DPt3D& ref, const DPt3D& up);
    void GetViewCamera(DPt3D& eye, DPt3D& ref, DPt3D& up) const;
    // 1 perspective, 2 parallel; anything else refused (0).
    short SetViewProjection(unsigned short projection);
    // Above 0 stored (1); 0, negative or not a number refused (0).
    short SetViewOrthoFieldOfView(double fov);
    short SetViewPerspFieldOfView(double fov);
    short SetClipping(double nearD, double farD);

    // ---- Timer (ticks of a sixtieth of a second); each gives seconds and fills the parts given
    double GetElapsedTime(unsigned* hours, unsigned* minutes, unsigned* seconds) const;
    double RestartTimer(unsigned* hours, unsigned* minutes, unsigned* seconds);
    // The time left when percentDone of the work took the elapsed time; 0 for a percentage that
    // is not above 0 or not a number.
    double GetRemainingTime(double percentDone, unsigned* hours, unsigned* minutes,
                            unsigned* seconds) const;
    void StopTimer();

    // ---- Scene
    // Empties the primitives, lights and the materials made for one render; 1 when both the
    // primitives and the lights were emptied.
    short ResetWorld();
    // What the scene shows (its lights, camera and background stay), and its lights. 1.
    short ResetWorldPrimitives();
    short ResetWorldLights();
    // A facet mesh; facets with a corner outside the vertex or normal counts are left out.
    // Normals by vertex when the counts agree, else by the facets' own normal indices.
    short AddTriFacetMesh(const FacetStruct* facets, unsigned facetCount, const DPt3D* vertices,
                          unsigned vertexCount, const DPt3D* normals, unsigned normalCount,
                          kvoRenderMaterial* material, short castShadows, short receiveShadows,
                          short doubleSided, short backdrop);
    short AddPrimSphere(const Pt3D& centre, double radius, kvoRenderMaterial* material,
                        short castShadows, short receiveShadows, short doubleSided, short backdrop);
    // A box from the corner by the sizes along x, y and z (a negative size reaches the other way
    // from the corner; a size of 0 makes it flat), each side facing out.
    short AddPrimCube(const Pt3D& corner, double dx, double dy, double dz,
                      kvoRenderMaterial* material, short castShadows, short receiveShadows,
                      short doubleSided, short backdrop);
    // A box with a size of 0: a flat rectangle.
    short AddPrimFlat(const Pt3D& corner, double dx, double dy, double dz,
                      kvoRenderMaterial* material, short castShadows, short receiveShadows,
                      short doubleSided, short backdrop);
    // A torus about the centre: r1 the radius round the axis, r2 its tube's. 0 for a radius
    // that is not above 0 or an axis of no length.
    short AddPrimTorus(const Pt3D& centre, const Pt3D& axis, double r1, double r2,
                       kvoRenderMaterial* material, short castShadows, short receiveShadows,
                       short doubleSided, short backdrop);
    // A cylinder from the base centre to the top centre, closed at its ends.
    short AddPrimCylinder(const Pt3D& base, const Pt3D& top, double radius,
                          kvoRenderMaterial* material, short castShadows, short receiveShadows,
                          short doubleSided, short backdrop);
    // A cone from the base centre to the top centre (a cylinder when the radii agree; a radius
    // may be 0), closed at its ends.
    short AddPrimCone(const Pt3D& base, const Pt3D& top, double baseRadius, double topRadius,
                      kvoRenderMaterial* material, short castShadows, short receiveShadows,
                      short doubleSided, short backdrop);
    // A mesh, solid or modeler surface (faceted through the modeler when it has no facets yet)
    // or every member of a group, dressed with the material given, else the entity's own, else
    // the default material (for this render only: the drawing is not changed). 1 when
    // something was added.
    short AddObject(EntData* entity, kvoRenderMaterial* material = nullptr);
    // Lights, made as light shaders the world owns. 1 when made.
    short AddDistantLight(double intensity, RGBFloat colour, const Pt3D& from, const Pt3D& to,
                          short shadows);
    short AddPointLight(double intensity, RGBFloat colour, const Pt3D& at, short shadows);
    short AddSpotLight(double intensity, RGBFloat colour, const Pt3D& from, const Pt3D& to,
                       double coneAngle, double coneDelta, double beam, short shadows);
    // A spot light that projects the picture (a file of the texture folders), "up" its top,
    // through its cone; it always casts shadows, as its picture is the shadow of its slide.
    short AddProjectorLight(double intensity, RGBFloat colour, const Pt3D& from, const Pt3D& to,
                            const char* image, const Pt3D& up, double coneAngle, double coneDelta,
                            double beam, short shadows);
    short AddAmbientLight(double intensity, RGBFloat colour);
    // A line light along the polyline: a light per straight piece, each with its share of the
    // intensity by length; with a material its visible shape, a tube of the radius given. 1
    // when lit; 0 for a polyline of no length.
    short AddLineGoniometricLight(double intensity, RGBFloat colour,
                                  const std::vector<Pt3D>& points, kvoRenderMaterial* material,
                                  double radius, short shadows);
    // An area light over the first face of the list (a patch spanning the face in its plane);
    // with a material its visible shape, the face's facets, casting and taking no shadow. 1
    // when lit; 0 without a face or one of no area.
    short AddAreaGoniometricLight(double intensity, RGBFloat colour, const FaceListClass* faces,
                                  kvoRenderMaterial* material, short shadows);
    // A light entity as the engine's light of its kind, at scale times its intensity (the
    // world's _DefaultLightIntensity for a scale of 0 or less), dimming as its attenuation says,
    // with its shadow settings; a line or area light shown with its visible shape, whose
    // material its render properties give (made from "LightDefault.pwm" when it has none). The
    // bodies shown as area lights' shapes go into shapes. On a null world it works on
    // REN2_pRenderWorld. 1 when a light was made; a light the engine did not make is logged by
    // its kind, an ambient light without the settings' ambient light and other kinds not.
    static short AddLight(kvoRenderWorld* world, LightClass* light, double scale,
                          std::set<EntData*>* shapes = nullptr);
    // The movie texts of the renderer, which the movie dialogs start from and keep: the
    // description and the copyright, each of at most 64 characters; the first world sets them
    // (string 2901, and MovieCopyrightText()). The setters answer 0, as the renderer's controls
    // do; a null text changes nothing.
    static short SetMovieDesc(const char* text);
    static short SetMovieCopyright(const char* text);
    // The text into the buffer (at most len - 1 characters, terminated), or without a buffer
    // into one of 65 characters that the call returns.
    static const char* GetMovieDesc(char* buf, short len);
    static const char* GetMovieCopyright(char* buf, short len);
    // String 3776, the year, a blank, the user's name of the preferences (else "the owner") and
    // with a company ", " and its name, cut to 64 characters.
    static std::string MovieCopyrightText();
    // A light shader made elsewhere (the drawing's sun): the world renders a copy of its own. 1.
    short AddLightCopy(LtShader light);
    // Light index (in the order added) becomes a copy of the shader given (the sun of the next
    // movie frame). 1 when replaced.
    short SetLightCopy(size_t index, LtShader light);
    // The last light added casts soft shadows: a lamp of the size given (model units; degrees
    // of sky for a distant light) sampled quality times along each side. 1.
    short SetLastLightSoftShadows(double softness, int quality);
    // A light entity's shadow settings onto a light shader: by its shadow kind, 2 to 4 the
    // soft-edge presets 1 to 3, 5 its own resolution, softness and quality, any other hard
    // edges; then its scattering. Nothing without either.
    static void _PrepareShadows(kvoShaderLight* light, const LightClass* entity);
    // The same onto the last count lights added (a line light's pieces); 1 when there is one.
    short PrepareLastLightShadows(const LightClass& entity, size_t count = 1);
    // A curve as a tube of the radius given through its points (a material as for AddObject's
    // entity, the pen colour when the entity is given). 1 when added.
    short AddPrimWire(const std::vector<Pt3D>& points, double radius, kvoRenderMaterial* material);
    // A picture (entity type 26) as a rectangle through its corners showing its image, unlit
    // by nothing but the scene's lights like any face; its own material is made for the render.
    // A drawing view (type 31) the same through its frame on the sheet, showing its rendered
    // picture (rendered first when it has none or it is out of date). 1 when added; 0 for
    // another entity, or one without pixels or corners.
    short AddPrimRect(EntData* entity);
    // The drawing-wide background (class 7) and foreground (class 6) shaders, copied; null for
    // none. The environment as given.
    void SetBackgroundShader(LtShader background);
    void SetForegroundShader(LtShader foreground);
    void SetEnvironment(const LiEnvironment& environment) { m_scene.environment = environment; }
    // The environment of a map that is on; null or a map that is off clears it. 1 when set.
    short SetLwEnvMap(const kvoLwEnvMap* map);
    void SetBackgroundColor(RGBFloat colour);
    // A light list in an ini file: the list section names each light's section (its key), and
    // a light's section holds its "Type" and arguments. Saving names the sections prefix, type
    // and position ("Lspot002"); the number written. Loading one light: 1 when added. Loading a
    // list (after emptying the lights when asked): the number added, in file order.
    int SaveLightListIni(IniFile& file, const char* section, const char* prefix) const;
    short LoadLightIni(IniFile& file, const char* section, const char* name);
    int LoadLightListIni(IniFile& file, const char* section, short resetFirst);
    const LiScene& Scene() const { return m_scene; }
    // The meshes added since the scene held `before` of them take these flags (a light's shape
    // seen as its render properties say).
    void SetMeshFlagsSince(size_t before, short castShadows, short doubleSided, short backdrop);
    size_t LightCount() const { return _Lights.size(); }

    // ---- Rendering
    // The preset of render mode 1 to 10 (its section of "RenderFix.ini") over the settings
    // given; what the section does not hold, and any other mode, leaves them as they are. 1
    // when a section was read.
    static short LoadPhotorealisticRenderPropertiesPreset(PhotorealisticRenderProperties& props,
                                                          unsigned mode);
    // The name of the image driver that writes an image type ("lidrvbmp" for a type without
    // one), copied into buf (cut to len - 1 characters) when one is given.
    static const char* _ImgTypeToDrvName(unsigned short type, char* buf = nullptr,
                                         unsigned len = 0);
    // Renders the scene at _ImgWidth x _ImgHeight into the image, in the style of _RenderMode:
    // 1 to 10 the photo-realistic presets over the user's settings, -1 those settings as they
    // stand, 11 and 12 simple shading (Phong, Gouraud); any other mode has no style and renders
    // nothing (1). Shadows fall only with the settings' allow_shadows; the clipping distances
    // apply unless automatic clipping is on, the far one is not beyond the near one or a
    // perspective starts nearer than 1. 0 rendered; 2 the engine did not start; 64
    // interrupted; 3 stopped at _TimeLimit; another status failed with the engine's first
    // error line in *error. The image is changed only on success.
    int RenderToImage(kvoRenderImage& image, const kvoRenderCallbacks& callbacks,
                      std::string* error);
    // What the last render that succeeded must tell the person (the textures it left out), or "".
    std::string _RenderNotice;

    // Folders the engine may read texture files from, and the drawing's own folder ("" for
    // none), where the renderer may read the textures a drawing names.
    std::vector<std::string> _TextureFolders;
    std::string _DrawingFolder;
    // Seconds a render may take before it is stopped; 0 for no limit.
    double _TimeLimit = 0;

    short _UseSunLight = 1;
    std::string _PresetName;
    // The ambient light the render settings give the world.
    double _AmbientLightIntensity = 0.2;
    RGB8 _AmbientLightColor{255, 255, 255};
    short _UseMaterials = 1;
    double _DefaultLightIntensity = 1.0;
    // The progress window's first label while the scene is built ("Adding" and the entity's
    // name); unset without a progress window.
    std::function<void(const char*)> _ProgressLabel;
    // Curves are rendered as tubes (the wireframe geometry setting), of this radius for each
    // pixel of their line width: their pen's width, or with _UseCommonLineWeight the settings'
    // common line weight (each at least 1).
    short _RenderCurves = 0;
    double _WireRadius = 0.01;
    short _UseCommonLineWeight = 0;
    double _CommonLineWeight = 1.0;
    // The wireframe settings' common line colour in place of each curve's pen colour, and
    // whether the curves cast shadows.
    short _UseCommonLineColour = 0;
    RGB8 _CommonLineColour{0, 0, 0};
    short _WireShadowCast = 0;
    // Solids' edges drawn over them as lines of one colour: on, which ones (the visible edges,
    // the silhouettes), their colour and their tubes' radius.
    // With _EdgesHidden the edges are also seen through the bodies in front of them.
    short _EdgesOn = 0, _EdgesVisible = 1, _EdgesSilhouette = 0, _EdgesHidden = 0;
    RGB8 _EdgesColour{0, 0, 0};
    double _EdgeRadius = 0.01;
    DPt3D _Eye{10, 10, 10};
    DPt3D _Ref{0, 0, 0};
    DPt3D _Up{0, 0, 1};
    // When set, the image's window around _Ref (model vectors across its width and up its
    // height, spanning the picture plane), in place of the field of view: a view's window seen
    // off its axis.
    DPt3D _FrameRight{0, 0, 0}, _FrameUp{0, 0, 0};
    int32_t _RenderMode = 1;
    unsigned short _Projection = 1;
    double _OrthoFieldOfView = 12.0;
    double _PerspFieldOfView = 65.0;
    short _Shadows = 1;
    short _FeatureFollow = 0;
    char _ImgFileName[256] = {};
    unsigned short _ImgType = 19;
    uint32_t _ImgWidth = 64, _ImgHeight = 64;
    // With _Crop, only the image less these insets (pixels from its left, right, top and
    // bottom edges) is rendered; the rest of the image stays black.
    short _Crop = 0;
    uint32_t _CropInsets[4] = {1, 0, 1, 0};
    uint32_t _TimerStart = 0, _TimerStop = 0;
    std::unique_ptr<PhotorealisticRenderProperties> _PhotoProps;

private:
    short AddLightOf(LightClass& light, double scale, std::set<EntData*>* shapes);
    // A light of the type lighting through a cone: a spot light or a projector.
    short AddConeLight(const char* type, double intensity, RGBFloat colour, const Pt3D& from,
                       const Pt3D& to, double coneAngle, double coneDelta, double beam,
                       short shadows);
    // The last count lights added dim with the distance as the attenuation says.
    void SetLastLightsFallOff(size_t count, unsigned short attenuation);
    // The progress label of the string and the entity's name.
    void ShowLabel(unsigned text, EntData* entity);
    short AddViewRect(AuxViewClass* view);
    // corners in order round the rectangle, each with its (u, v) in the picture (0, 0 its
    // lower left).
    short AddTexturedRect(EntData* entity, const PictClass& picture, const Pt3D corners[4],
                          const std::array<float, 8>& uvs, Pt3D normal);
    // The eye a render stands at: _Eye, or with fog in a parallel view, just before the
    // scene's nearest point when _Eye lies further back.
    DPt3D ParallelFogEye() const;
    LiDress DressOf(kvoRenderMaterial* material, short castShadows, short doubleSided,
                    short backdrop = 0);
    // Enters a made primitive into its list of the scene, dressed with the material (its engine
    // material and its texture space, which the primitive carries) and the flags. 0, logged and
    // nothing entered, when the material has no engine material or its texture space no engine
    // shader, or the list cannot grow.
    template <class Prim>
    short _AddPrimitive(std::vector<Prim>& list, Prim prim, kvoRenderMaterial* material,
                        short castShadows, short doubleSided, short backdrop);
    kvoRenderMaterial* MaterialFor(EntData* entity, kvoRenderMaterial* given);
    // A solid as one mesh a face, each in its face's material (the others in the solid's), when
    // a face has a material of its own or a material shows something in the faces' parameters
    // (their meshes then carry them as uv vectors); else as one mesh. -1 without facets by face.
    short AddSolidFaces(SolidClass* solid, kvoRenderMaterial* given);
    // The entity's facets as one mesh in that material.
    short AddWholeFacets(EntData* entity, kvoRenderMaterial* dress);
    // How many model units a pixel of the picture spans where the entity comes nearest the
    // eye (what its facets need to follow), within bounds of its size.
    double PixelAt(EntData* entity) const;
    // The face's parameters at its facet corners as the mesh's uv vectors.
    void FaceParameters(SolidClass* solid, const PerFaceInfo& face, LiMesh& mesh);
    // The entity's decals chained into the material it wears for this render.
    void Decals(EntData* entity, kvoRenderMaterial& material);
    // A solid's edges (and silhouettes) as lines, when the edges are on.
    void AddSolidEdges(SolidClass* solid);
    // A curve's polylines: a line's points (pairs for separate segments), an arc by 5.6 degree
    // steps, any other curve at 65 points along its parameter. None for another entity.
    static std::vector<std::vector<Pt3D>> CurvePieces(EntData* entity);
    short AddLightShader(const char* type, double intensity, RGBFloat colour, const Pt3D* from,
                         const Pt3D* to, short shadows);

    static short _LoadCnt;
    // The primitive flags of the body AddObject is adding.
    struct ObjectFlags {
        short cast = 1, receive = 1, doubleSided = 0, backdrop = 0;
    } m_objectFlags;
    // The material of the group whose member AddObject is adding, worn by a member without one.
    kvoRenderMaterial* m_groupMaterial = nullptr;
    LiScene m_scene;
    std::vector<LtShader> _Lights;
    LtShader m_background = nullptr, m_foreground = nullptr;
    std::vector<std::unique_ptr<kvoRenderMaterial>> _TempMaterials;
    kvoRenderMaterial* _EdgeMaterial = nullptr; // one of _TempMaterials, made by the first edge
    // The edges seen through the bodies, in white on black: rendered alone after the scene,
    // they say where the edge colour goes over its image.
    LiScene m_edgeOverlay;
    kvoRenderMaterial* _EdgeMaskMaterial = nullptr;
    void DrawEdgeOverlay(kvoRenderImage& image, const LiRenderJob& job);
};

// The folders of the "ImagePaths" section of "Render.ini", in file order: further places the
// renderer looks for pictures (as long as their joined path stays within 2047 characters).
std::vector<std::string> REN2_ImagePaths();
// The textures folder's copies given, then the image paths: where a render finds its pictures.
std::vector<std::string> REN2_TextureFolders(std::vector<std::string> copies);

// The application's render world, null until REN2_Init(1) and after REN2_Init(0).
extern kvoRenderWorld* REN2_pRenderWorld;

// The engine's environment of an environment map: its kind and pictures; false for a kind the
// engine has no form of, or when a picture found in the folders is larger than an environment
// may be (kvoLwEnvMap::CheckEnvMapSize).
bool REN2_EnvironmentOf(const kvoLwEnvMap& map, LiEnvironment& env,
                        const std::vector<std::string>& textureFolders = {});
// A map set to auto is centred on the scene's extents and made to reach round them: half
// their diagonal times 1.5, plus 1. A map without auto is left as it is.
void REN2_PlaceEnvMap(kvoLwEnvMap& map, const Pt3D& extMin, const Pt3D& extMax);
// The entity's extents added to the scene's (which start as the origin, two points).
void REN2_SceneExtents(EntData* entity, Pt3D& extMin, Pt3D& extMax);
// The render properties of a light's visible shape: its material takes the light's colour, and
// the shape is seen from both sides and casts and receives no shadow. The result of setting the
// material's colour mode (0 without properties or material).
short REN2_SetLightMaterialDefaults(kvoRenderProps* props);
// New render properties below a line or area light for its shape in renders: the material
// "LightDefault.pwm" of the materials folder (the render model's default when it is missing) in
// the light's colour, with the light defaults, inserted into the drawing and recorded for undo.
// Null when they could not be made.
kvoRenderProps* REN2_GiveLightDefaultMaterial(LightClass* light);
// The body an area light shows as its shape: its source (LightClass::SourceBody) when it is a
// mesh, solid or modeler surface; null without, or for a light off or with its geometry
// switched off.
EntData* REN2_AreaLightBody(LightClass* light);
// 1 makes the world (once), 0 deletes it; 1 when a world stands afterwards.
short REN2_Init(short on);
// Lets pending dialog paint events be handled now, so that the windows repaint during a long
// render or a run of previews.
void REN2_FlushPaintEvents();
