#pragma once
// A plain white matte render material for tests that judge shading.

#include "model/render/kvorendermaterial.h"
#include "platform/system/sys_rgb.h"

// White and matte (diffuse factor 0.75), whatever the entity's colour; false when the engine
// refuses a part.
inline bool MakeMatteWhite(kvoRenderMaterial& white) {
    const bool made = white.EnsureEngineMaterial() && white.SetShader(1, "plain") &&
                      white.SetColor(RGB8(255, 255, 255), 1) && white.SetShader(2, "matte");
    white.SetUseEntityColor(0);
    return made;
}
