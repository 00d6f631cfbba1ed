#pragma once
// The one door to objects' render materials: which material an object wears, giving it one,
// copying it to another object, and the default material.

#include "model/render/kvoshader.h"

#include <string>

class EntData;
class kvoList;
class kvoMaterialSpec;
class kvoRenderMaterial;
class kvoRenderProps;
class kvoShaderTxSpace;

// The object's render properties: itself when it is one, else its own, then those of its
// feature-history parents, in order.
void RENU_GetEntRenderProps(EntData* entity, kvoList& list);
// The first of those whose material dresses the whole object; 1 when there is one.
short RENU_GetEntMainRenderProps(EntData* entity, kvoRenderProps** props,
                                 kvoRenderMaterial** material, kvoShaderTxSpace** space);
// Gives the object the material (owned from here; null removes the main material).
short renu_SetEntMaterial(EntData* entity, kvoRenderMaterial* material, kvoRenderProps** props);
// A material built from the library item (none for an invalid library item, which removes the
// material).
short RENU_SetEntMaterial(EntData* entity, const kvoMaterialSpec& spec, kvoRenderProps** props);
// A copy of the material.
short RENU_SetEntMaterial(EntData* entity, const kvoRenderMaterial& material,
                          kvoRenderProps** props);
// The default material's library file ("DefaultPWMFile" of "Render.ini", else None.pwm).
std::string RENU_DefaultMaterialFile(char* buffer, unsigned size);
short RENU_CreateDefaultMaterialForObject(EntData* entity, kvoRenderProps** props);
// Whether materials are copied from and to the entity: solids, modeler surfaces and meshes.
bool ValidCopyType(const EntData* entity);
// Copies the main material and primitive flags; with undo, what the target had comes back.
short RENU_CopyRenderProps(EntData* source, EntData* target, short undo);

// The drawing's render settings.
class kvoModelRenderProps;
class kvoLwEnvMap;
class SunLightRenderProperties;
class WireframeGeometryRenderProperties;

// The first live model render properties of the current list (one kept raw is passed over);
// made and inserted, without undo, when there is none and create is set.
kvoModelRenderProps* _FindModelRenProps(short create);
// The getters find or make the model (unless create is 0) and make the setting on demand.
WireframeGeometryRenderProperties* RENU_GetWireframeGeometryRenderProperties(short create);
SunLightRenderProperties* RENU_GetSunLightRenderProperties(short create);
kvoShaderLight* RENU_GetSunShader();
kvoLwEnvMap* RENU_GetLwEnvMap(short create);
kvoShaderRefl* RENU_GetLwEnvMapReflectance();
kvoShaderFGround* RENU_GetForeground();
kvoShaderBGround* RENU_GetBackground(short create);
short RENU_GetIsDefaultBackground();
// The setters take the object over; with undo the model's whole state is recorded first.
short RENU_SetWireframeGeometryRenderProperties(WireframeGeometryRenderProperties* w, short undo);
short RENU_SetSunLightRenderProperties(SunLightRenderProperties* s, short undo);
short RENU_SetLwEnvMap(kvoLwEnvMap* m, short undo);
short RENU_SetLwEnvMapReflectance(kvoShaderRefl* s, short undo);
short RENU_SetForeground(kvoShaderFGround* s, short undo);
short RENU_SetBackground(kvoShaderBGround* s, short undo);
short RENU_SetSunShader(kvoShaderLight* s);
short RENU_SetIsDefaultBackground(short on);
// The sun shader made from the sun-light settings, kept in the model.
short RENU_CreateSunAndToneShader();
// Finds or makes the model render settings and empties the engine's tone list.
short RENU_DestroyToneList();
