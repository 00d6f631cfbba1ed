#pragma once
// The material and shader editor: the shaders of a render material (material mode) or one
// shader (shader mode) by property class, engine type and argument, each argument edited on the
// page of its kind, with a preview rendered on a small shape. It edits private copies: OK copies
// them back to the caller's material or shader, Cancel leaves them untouched.

#include "interaction/dialogs/rendermaterialpages.h"
#include "interaction/ui/dialogc.h"
#include "model/render/renderimage.h"

#include <functional>
#include <memory>
#include <string>

class EntData;
class kvoRenderMaterial;
class kvoRenderWorld;
class kvoShader;
class kvoRenderMaterialDlgC;
class kvoInputSet;

// The preview countdown: ten steps of a tenth of a second after the last change, then the
// preview (of the scene when that box is checked).
class UpdateTimer : public PreviewCountdown {
public:
    explicit UpdateTimer(kvoRenderMaterialDlgC* dialog);

protected:
    void Expired() override;

private:
    kvoRenderMaterialDlgC* m_dialog;
};

class kvoRenderMaterialDlgC : public kvoDialog {
public:
    enum : unsigned {
        kClassLabel = 103,
        kClasses = 104,
        kUseObjColor = 105,
        kTypeGroup = 106,
        kTypes = 107,
        kAttrGroup = 108,
        kAttributes = 109,
        kValueGroup = 110,
        kPreviewGroup = 112,
        kAutoUpdate = 114,
        kScenePreview = 115,
        kUpdate = 116,
        kPreviewGeom = 117,
        kSceneMethod = 118,
        kHelp = 119,
    };
    kvoRenderMaterialDlgC(kvoRenderMaterial* material, EntData* object, kvoDialog* parent,
                          unsigned nesting, unsigned style);
    kvoRenderMaterialDlgC(kvoShader* shader, kvoDialog* parent, unsigned nesting, unsigned style);
    ~kvoRenderMaterialDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    // What the platform asks to learn whether the editor is modal: it is, keys and clicks
    // going to it alone, except while a page's input set waits for a pick in the drawing.
    const void* GetActiveInputSet() const override;
    using kvoDialog::GetActiveInputSet;

    kvoShader* GetWorkShader() const { return m_workShader; }
    void SetHelpText(const char* text);
    void SetHelpText(const char* text, const char* hint);
    // "Range: text - Hint: hint" (either part alone when the other is empty), cut after 511
    // characters.
    static std::string ComposeHelpText(const char* text, const char* hint);
    void NotifyArgChanged();
    void _SetNeedsUpdate(short on);
    void SyncUpdateBtnText(unsigned tenths);
    void _UpdatePreview();
    short _LoadPreviewGeom();
    void _ScenePreview();
    void StorePreviewShapeType();

    // For the pages and tests.
    ShArgCtlPage* ActivePage() const { return m_activePage; }
    kvoRenderMaterial* WorkMaterial() const { return m_workMaterial; }
    unsigned CurrentClass() const { return m_class; }
    const char* CurrentType() const { return m_type; }
    short NeedsUpdate() const { return m_needsUpdate; }
    UpdateTimer& Timer() { return m_timer; }
    const kvoRenderImage& PreviewImage() const { return m_image; }
    // The last preview render's status: 0 rendered, 2 no renderer, -1 none yet.
    int PreviewStatus() const { return m_previewStatus; }
    long PreviewCount() const { return m_previewCount; }
    ColorCtlPage& ColorPage() { return m_color; }
    FloatCtlPage& FloatPage() { return m_float; }
    IntCtlPage& IntPage() { return m_int; }
    EnumCtlPage& EnumPage() { return m_enum; }
    ShaderCtlPage& ShaderPage() { return m_shader; }
    PointCtlPage& PointPage() { return m_point; }
    VectorCtlPage& VectorPage() { return m_vector; }
    BoundsCtlPage& BoundsPage() { return m_bounds; }
    kvoInputSet* ParkingInputSet() const { return m_parking.get(); }

private:
    void _Build();
    void _CreateCommonControls();
    void _OnShow();
    void _PropClassSelChange();
    kvoShader* _MapClsId2ShPtr(unsigned classId, short create, const char* typeName);
    short _SyncNewPropClass(unsigned classId);
    void _PropTypesLoadList(unsigned classId);
    void _AttributesLoadList(kvoShader* shader);
    void _PropTypesSelChange();
    void _AttribSelChange();
    void _SetAttribControls(const char* argName, unsigned typeCode);
    void _PaintPreview();
    std::string _Selected(unsigned id, short size) const;
    bool _HasObjectShape() const;

    kvoShader* m_workShader = nullptr;
    unsigned m_class = 0;
    char m_type[64] = {};
    kvoRenderMaterial* m_material = nullptr;
    kvoRenderMaterial* m_workMaterial = nullptr;
    EntData* m_object = nullptr;
    kvoShader* m_shaderIn = nullptr;
    kvoShader* m_workCopy = nullptr;
    short m_needsUpdate = 0;
    std::unique_ptr<kvoRenderWorld> m_world;
    kvoRenderImage m_image;
    int m_previewStatus = -1;
    long m_previewCount = 0;
    unsigned m_nesting = 0;
    unsigned m_classCount = 0;
    // Active while no page may keep the keyboard: an input set without controls, whose wait is
    // the editor's own events.
    std::unique_ptr<kvoInputSet> m_parking;
    ShArgCtlPage* m_activePage = nullptr;
    EnumCtlPage m_enum;
    IntCtlPage m_int;
    FloatCtlPage m_float;
    ColorCtlPage m_color;
    PointCtlPage m_point;
    VectorCtlPage m_vector;
    BoolCtlPage m_bool;
    ShaderCtlPage m_shader;
    StringCtlPage m_string;
    BoundsCtlPage m_bounds;
    UpdateTimer m_timer;
};

// The English name of a preview shape shown in the shape list; any other name unchanged.
std::string TranslateShapeToEnglish(const std::string& name);

// The editor on a material (the property editor's and the library's) and on the drawing's
// background or foreground (the render menu's); 1 after OK.
short RENDERMATDLG_EditMaterial(kvoRenderMaterial* material, EntData* object);
short RENDERMATDLG_EditShader(kvoShader& shader, bool background);
// Renders the drawing's view in a scene-preview render mode (7 to 12); the shell installs it.
std::function<void(unsigned)>& RENDERMATDLG_SceneRenderSlot();
// Installs the material editor as the render model's.
void RENDERMATDLG_Install();
