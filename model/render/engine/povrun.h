#pragma once
// The run beneath LiRenderScene: a work folder of its own, the scene put there, the renderer run
// on it confined and stoppable, the image read back. Tests hand it scenes of their own.

#include "model/render/engine/povscene.h"

#include <functional>
#include <ostream>
#include <string>

// Writes the scene into `scene` (the file scene.pov of the work folder `work`, which it may put
// other files in), noting in files what the scene reads; false with the reason in *error.
using LiSceneWriter = std::function<bool(const std::string& work, std::ostream& scene,
                                         LiSceneFiles& files, std::string* error)>;

// As LiRenderScene, the scene written by write.
LtStatus LI_RunRenderer(const LiRenderJob& job, const LiSceneWriter& write, LiRenderOutput* output);

// The renderer's file rules for a run in work (confine.h): it reads the files the scene names
// (and the texture folders), its own configuration, data and libraries, and writes only work.
struct LiAccessRules;
LiAccessRules LI_RendererRules(const std::string& program, const std::string& work,
                               const LiRenderJob& job, const LiSceneFiles& files);
