#pragma once
// The render library's preview pictures rendered by the render engine: the scene a library
// item's own file describes (a shape in the item's material over an optional floor, its
// lights, background and environment map) at the library's preview size, kept as the item's
// cached BMP in "pwi/" beside its kind's folder.

#include <functional>
#include <string>
#include <vector>

class kvoRenderImage;
class kvoRenderMaterial;
class kvoRenderWorld;
class Pt3D;
class kvoRenderSpec;

// Renders library item's preview into its cache file, replacing it only with a whole image. 0
// rendered; 2 no renderer (the cache as it was); another status failed, with the engine's
// first error line in *error when given.
int ITEMPREVIEW_Render(kvoRenderSpec& spec, std::string* error = nullptr);

// The preview picture of library item: a fixed picture its file names ("Preview"/"ImgFile"), else,
// when regenerate is set and previews are allowed, a new render (without a renderer the stored
// one), else the cached one. *status, when given, the render's status (-1 none was tried).
const kvoRenderImage& ITEMPREVIEW_GetPreviewImg(kvoRenderSpec& spec, short regenerate,
                                                int* status = nullptr);

// The library's "Update preview": every library item's preview rendered again. Without a renderer
// the no-renderer alert is given once and every stored preview is kept. The number rendered.
int ITEMPREVIEW_UpdatePreviews(const std::vector<kvoRenderSpec*>& specs);
// The same with a step before each item (its position from 1 and the count): false stops there,
// the previews rendered so far kept.
int ITEMPREVIEW_UpdatePreviews(const std::vector<kvoRenderSpec*>& specs,
                               const std::function<bool(size_t, size_t, kvoRenderSpec&)>& before);

// Renders a preview world into image: Escape stops it (status 64), and so does the time limit
// for previews (status 3), which is then told in the prompt bar and the log, naming what (may be
// empty). As kvoRenderWorld::RenderToImage otherwise.
int ITEMPREVIEW_RenderWorld(kvoRenderWorld& world, kvoRenderImage& image, const std::string& what,
                            std::string* error);
// Seconds a preview may take: "PreviewTimeLimit" of section "PhotoRealRenderSettings" of
// "Render.ini", 30 when missing or not above 0.
double ITEMPREVIEW_TimeLimit();

// The alert of a preview command that found no renderer (the shell installs the message box).
using ITEMPREVIEW_AlertHook = void (*)();
ITEMPREVIEW_AlertHook& ITEMPREVIEW_NoRendererAlert();

// The material editor's preview scene: a box of the corner and sizes (of no height: its top face
// alone), and the lights of "PreviewLights" in the render settings file, else three distant
// lights and an ambient one. The number of lights added.
void ITEMPREVIEW_AddBox(kvoRenderWorld& world, const Pt3D& corner, double w, double l, double h,
                        kvoRenderMaterial* material, short cast);
int ITEMPREVIEW_AddEditorLights(kvoRenderWorld& world);
