#pragma once
// The drawing's render settings (entity type 35, subtype 1, at most one live per drawing):
// background and foreground, environment map and its reflectance, the sun light and the sun
// shader made from it, and the wire geometry settings. Everything held is owned.

#include "model/render/kvorenderprops.h"
#include "model/render/kvoshader.h"

class kvoLwEnvMap;
class SunLightRenderProperties;
class WireframeGeometryRenderProperties;

// The one subtype the live settings have; a record the reader kept raw has another.
inline constexpr short kModelRenderPropsSubtype = 1;

class kvoModelRenderProps : public kvoRenderProps {
public:
    kvoModelRenderProps();
    kvoModelRenderProps(const kvoModelRenderProps& other);
    kvoModelRenderProps& operator=(const kvoModelRenderProps& other);
    ~kvoModelRenderProps() override;

    // Each takes the object over and destroys the one held (null allowed).
    void SetForeground(kvoShaderFGround* s);
    void SetBackground(kvoShaderBGround* s);
    void SetLwEnvMap(kvoLwEnvMap* m);
    void SetLwEnvMapRefl(kvoShaderRefl* s);
    void SetSunLightRenderProperties(SunLightRenderProperties* s);
    void SetWireframeGeometryRenderProperties(WireframeGeometryRenderProperties* w);
    void SetSunShader(kvoShaderLight* s);

    // The getters make a default object when there is none (the two with create only then).
    kvoShaderFGround* GetForeground(short create);
    // The default background comes from the colour preferences; create also marks it default.
    kvoShaderBGround* GetBackground(short create);
    kvoLwEnvMap* GetLwEnvMap();
    kvoShaderRefl* GetLwEnvMapRefl();
    SunLightRenderProperties* GetSunLightRenderProperties();
    WireframeGeometryRenderProperties* GetWireframeGeometryRenderProperties();
    kvoShaderLight* GetSunShader() const { return m_sunShader; }

    // The tone shaders are the engine's, not the drawing's: these add one to the engine's tone
    // list and empty it (0 when there is no list, else the engine's status).
    short SetToneShader(kvoShaderTone* tone);
    short DestroyToneList();

    // What is held, without making anything.
    kvoShaderFGround* Foreground() const { return m_foreground; }
    kvoShaderBGround* Background() const { return m_background; }
    kvoLwEnvMap* LwEnvMap() const { return m_envMap; }
    kvoShaderRefl* LwEnvMapRefl() const { return m_envMapRefl; }
    SunLightRenderProperties* SunLight() const { return m_sunLight; }
    WireframeGeometryRenderProperties* Wireframe() const { return m_wireframe; }

    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;

    short m_isDefaultBackground = 0;

private:
    kvoShaderFGround* m_foreground = nullptr;
    kvoShaderBGround* m_background = nullptr;
    kvoLwEnvMap* m_envMap = nullptr;
    kvoShaderRefl* m_envMapRefl = nullptr;
    SunLightRenderProperties* m_sunLight = nullptr;
    kvoShaderLight* m_sunShader = nullptr;
    WireframeGeometryRenderProperties* m_wireframe = nullptr;
};

// The model part's version written for a drawing-file version: 1 up to 8, 3 above.
short MODELRENPROPS_ModelVersion(short fileVersion);
// Makes the drawing reader rebuild the drawing's render settings from their record.
void MODELRENPROPS_RegisterReader();
