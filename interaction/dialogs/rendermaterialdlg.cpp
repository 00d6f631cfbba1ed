// The material and shader editor: classes, engine types, arguments and their pages, the
// preview and its countdown.

#include "interaction/dialogs/rendermaterialdlg.h"

#include "display/views/rendermodes.h"
#include "foundation/applog/msglog.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "interaction/dialogs/renlibdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/inputset.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/exchange/folder_c.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/render/itempreview.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvoshader.h"
#include "model/render/renderutils.h"
#include "model/render/renderworld.h"
#include "model/render/renumaterialdlg.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/sys_toolkit.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// Edits a render material, or a single shader, on a working copy that is assigned to the caller's
// object on OK. The chosen class picks the working shader and fills the type list, the type fills
// the attribute list, and the attribute activates the value page that suits its argument type.
// Edits mark the preview as out of date; the update button or the countdown then renders a sample
// shape into the dialog, or the drawing with the edits lent to it for that render.
// ActivatingCtlPage is non-zero while a page is being activated, so that filling its controls
// doesn't count as an edit.
short ActivatingCtlPage = 0;

namespace {

constexpr const char* kSource = "modeling/dialogs/rendermaterialdlg";
// Added to 635 it gives a right edge of 650, which is the width both constructors pass for the
// dialog.
constexpr short kWidthAdd = 15;
// Serves both as the place of the picture in the dialog and as the size of the rendered image.
const kvoRect kPreviewRect(494, 70, 614, 186);
constexpr unsigned kShapeTexts[5] = {2844, 2845, 2846, 5261, 2848};
// Runs parallel to kMethodModes: _ScenePreview finds the index of the selected text here and takes
// the mode at the same index there, so the two must keep the same order and length.
constexpr unsigned kMethodTexts[6] = {3166, 3167, 3168, 4419, 4699, 4698};
constexpr unsigned kMethodModes[6] = {7, 8, 9, 10, 11, 12};

// One preview render at a time, for the whole program.
short RenIsBusy = 0;

std::string Text(unsigned id) {
    return SS_Text(id);
}

// A copy of the shader made by the copy constructor of its own class: every shader of a class
// is held in the wrapper of its kind (the material slots, the drawing's background and
// foreground, the sub-shader wrappers of the shader page).
template <class T> kvoShader* CopyAs(const kvoShader& s) {
    // The downcast is not checked at run time, so T has to be chosen by the shader's class id, as
    // CopyOfClass does.
    return new T(static_cast<const T&>(s));
}

// The caller owns the copy. A class id outside 1 to 8 gives null, which the callers have to
// expect.
kvoShader* CopyOfClass(const kvoShader& s) {
    switch (s.GetClassId()) {
    case 1:
        return CopyAs<kvoShaderColor>(s);
    case 2:
        return CopyAs<kvoShaderRefl>(s);
    case 3:
        return CopyAs<kvoShaderTrans>(s);
    case 4:
        return CopyAs<kvoShaderDispl>(s);
    case 5:
        return CopyAs<kvoShaderTxSpace>(s);
    case 6:
        return CopyAs<kvoShaderFGround>(s);
    case 7:
        return CopyAs<kvoShaderBGround>(s);
    case 8:
        return CopyAs<kvoShaderLight>(s);
    default:
        return nullptr;
    }
}

// The cast is unchecked here and in the two helpers below, so the id must belong to a control of
// that kind.
kvoDropDownControl* DD(const kvoDialog* d, unsigned id) {
    return static_cast<kvoDropDownControl*>(d->FindCtl(id));
}
kvoListControl* List(const kvoDialog* d, unsigned id) {
    return static_cast<kvoListControl*>(d->FindCtl(id));
}
kvoCheckBtnControl* Box(const kvoDialog* d, unsigned id) {
    return static_cast<kvoCheckBtnControl*>(d->FindCtl(id));
}

// Selects the item of exactly that text (the list's own search takes the first that contains it
// and leaves the others as they were).
void SelectExact(kvoListControl* l, const char* text) {
    unsigned n = 0;
    if (!l || !text || !l->GetItemCount(&n)) return;
    for (unsigned i = 0; i < n; ++i) {
        // Names are cut to 63 characters, the same limit with which _PropTypesLoadList reads them,
        // so both sides of the comparison are cut alike.
        char item[64] = {};
        if (l->GetItem(i, item, sizeof item) && std::strcmp(item, text) == 0) {
            l->SetCurItem(i);
            return;
        }
    }
}

// The input set of no page: its wait is the editor's own events. A script of injected events
// that runs dry ends the wait only after it was asked for more, so that its next step can run.
class ParkingSet : public kvoInputSet {
public:
    explicit ParkingSet(kvoDialog* dialog) : kvoInputSet(dialog, 1, 1, 0) {}
    // Runs a nested event loop that ends when another option is chosen, the dialog is done, or the
    // event source is missing or exhausted. The window id is read once, so the push and the pop
    // name the same window even if the dialog has closed in between.
    short _GetInputData() override {
        const uint32_t window = m_dialog ? m_dialog->GetSysObj() : 0;
        if (window) SYS_PushModalDialog(window);
        while (!NewOption && !(m_dialog && m_dialog->IsDone())) {
            short x = 0, y = 0, button = 0, win = -1;
            char key = 0;
            SYS_GetEvent(&x, &y, &key, &button, &win, 0);
            SysEventSource* source = SYS_EventSource();
            if (!source || source->Exhausted()) break;
        }
        if (window) SYS_PopModalDialog(window);
        return 0;
    }
};

// The function object is built on the first call, so start-up code in another file can store a
// renderer without depending on the order in which globals are initialised. While it is empty,
// _ScenePreview renders nothing.
std::function<void(unsigned)>& SceneRender() {
    static std::function<void(unsigned)> render;
    return render;
}

} // namespace

std::function<void(unsigned)>& RENDERMATDLG_SceneRenderSlot() {
    return SceneRender();
}

// Compares with the labels in the current language, so that the rest of the code can work with
// fixed English names. A name that matches none of the six comes back unchanged.
std::string TranslateShapeToEnglish(const std::string& name) {
    static const struct {
        unsigned id;
        const char* english;
    } kNames[6] = {{2844, "Cone"}, {2845, "Cube"},   {2846, "Cylinder"},
                   {5261, "Flat"}, {2848, "Sphere"}, {2849, "Torus"}};
    for (const auto& n : kNames)
        if (name == Text(n.id)) return n.english;
    return name;
}

// ---- the countdown ----

UpdateTimer::UpdateTimer(kvoRenderMaterialDlgC* dialog)
    : PreviewCountdown([dialog](unsigned tenths) { dialog->SyncUpdateBtnText(tenths); }),
      m_dialog(dialog) {}

// Makes the same choice as the update button: the scene if its box is checked, else the sample
// shape.
void UpdateTimer::Expired() {
    if (Box(m_dialog, kvoRenderMaterialDlgC::kScenePreview)->IsChecked() == 1)
        m_dialog->_ScenePreview();
    else
        m_dialog->_UpdatePreview();
}

// ---- construction ----

kvoRenderMaterialDlgC::kvoRenderMaterialDlgC(kvoRenderMaterial* material, EntData* object,
                                             kvoDialog* parent, unsigned nesting, unsigned style)
    : kvoDialog(parent, kvoIdDialog, Text(kStr2836_RenderMaterialSettings).c_str(),
                kvoRect(0, 0, 650, 304), style, nesting, "Render Material Settings"),
      m_material(material), m_object(object), m_nesting(nesting), m_enum(this, 0), m_int(this, 0),
      m_float(this, 0), m_color(this, 0), m_point(this, 0), m_vector(this, 0), m_bool(this, 0),
      m_shader(this, 0), m_string(this, 0), m_bounds(this, 0), m_timer(this) {
    // Has to come first, because the class list filled below is one of the controls it creates.
    _Build();
    auto* classes = DD(this, kClasses);
    const bool decal = object && object->m_flags.type == ENT_DECAL;
    // The order is the order in the list, and _OnShow selects the first entry: class 1 as a rule,
    // but class 4 for a decal, which gets only 4 and 2. The count later decides whether the list
    // is enabled at all.
    for (unsigned id : {1u, 4u, 2u, 3u, 5u})
        if (!decal || id == 4 || id == 2)
            m_classCount += classes->AddItem(kvoShader::GetClassIdName(id, nullptr, 0), 0) ? 1 : 0;
    if (material) {
        // A copy of a layered material would share the decals' combining shaders.
        material->AddDecal(nullptr);
        m_workMaterial = new kvoRenderMaterial(*material);
    } else {
        // With no material given, a fresh one is edited; it needs its engine material before
        // shaders can go into its slots. The cast selects the constructor that takes a character
        // pointer.
        m_workMaterial = new kvoRenderMaterial(static_cast<const char*>(nullptr));
        m_workMaterial->EnsureEngineMaterial();
    }
    m_workShader = m_workMaterial->GetShader(1);
}

// Edits one shader without a material around it. A set m_shaderIn is how the other methods tell
// this mode from the material mode; here m_workCopy holds the edits.
kvoRenderMaterialDlgC::kvoRenderMaterialDlgC(kvoShader* shader, kvoDialog* parent, unsigned nesting,
                                             unsigned style)
    : kvoDialog(parent, kvoIdDialog, Text(kStr2838_RenderShaderSettings).c_str(),
                kvoRect(0, 0, 650, 304), style, nesting, "Render Shader Settings"),
      m_shaderIn(shader), m_nesting(nesting), m_enum(this, 0), m_int(this, 0), m_float(this, 0),
      m_color(this, 0), m_point(this, 0), m_vector(this, 0), m_bool(this, 0), m_shader(this, 0),
      m_string(this, 0), m_bounds(this, 0), m_timer(this) {
    _Build();
    auto* classes = DD(this, kClasses);
    if (shader)
        if (const char* name = shader->GetClassIdName())
            m_classCount += classes->AddItem(name, 0) ? 1 : 0;
    // The list holds just the class of the given shader, so there is nothing to choose.
    DisableControl(kClasses);
    // The copy is null for a class that CopyOfClass doesn't know; _SyncNewPropClass then shows the
    // dialog without attributes.
    if (shader) m_workCopy = CopyOfClass(*shader);
    m_workShader = m_workCopy;
}

// Shared by both constructors. The parking set is created here and owned by the dialog, so there
// is an input set to activate when no value page is in use.
void kvoRenderMaterialDlgC::_Build() {
    RestorePosition(0x10000000u, 0);
    _CreateCommonControls();
    m_parking = std::make_unique<ParkingSet>(this);
    AddInputSet(m_parking.get(), 0);
}

void kvoRenderMaterialDlgC::_CreateCommonControls() {
    auto add = [this](kvoControl* c) { AddControl(c); };
    const short right = short(635 + kWidthAdd);
    add(new kvoTextControl(this, kClassLabel, 4, Text(kStr2839_Source).c_str(),
                           kvoRect(8, 9, 80, 22)));
    add(new kvoDropDownControl(this, kClasses, 0x10000000, kvoRect(85, 5, 300, 120)));
    add(new kvoCheckBtnControl(this, kUseObjColor, 0x10000000,
                               Text(kStr4803_UseObjectColor).c_str(), kvoRect(310, 7, 480, 23),
                               nullptr));
    // Stays hidden until _SyncNewPropClass or _PropTypesSelChange finds class 1 being edited in a
    // material.
    HideControl(kUseObjColor);
    add(new kvoGroupControl(this, kTypeGroup, 0, Text(kStr2840_PropertyType).c_str(),
                            kvoRect(5, 30, 152, 217)));
    add(new kvoListControl(this, kTypes, 0, kvoRect(10, 48, 147, 211), 0));
    add(new kvoGroupControl(this, kAttrGroup, 0, Text(kStr2841_Attribute).c_str(),
                            kvoRect(157, 30, 304, 217)));
    add(new kvoListControl(this, kAttributes, 0, kvoRect(162, 48, 299, 211), 0));
    add(new kvoGroupControl(this, kValueGroup, 0, Text(kStr2842_Value).c_str(),
                            kvoRect(308, 30, 457, 217)));
    add(new kvoGroupControl(this, kPreviewGroup, 0, Text(kStr2843_Preview).c_str(),
                            kvoRect(462, 30, right, 264)));
    auto* shapes = new kvoDropDownControl(this, kPreviewGeom, 0x10000000,
                                          kvoRect(467, 46, short(right - 5), 170));
    add(shapes);
    // The first text becomes item 0, the shape _OnShow falls back on when the object itself can't
    // be shown.
    for (unsigned id : kShapeTexts)
        shapes->AddItem(Text(id).c_str(), 0);
    if (_HasObjectShape()) shapes->AddItem(Text(kStr2847_Object).c_str(), 0);
    add(new kvoCheckBtnControl(this, kAutoUpdate, 0x10000000, Text(kStr2850_Auto).c_str(),
                               kvoRect(467, 193, 545, 211), nullptr));
    add(new kvoPushBtnControl(this, kUpdate, 0x20000001, Text(kStr2837_Update).c_str(),
                              kvoRect(548, 190, short(right - 5), 213)));
    add(new kvoCheckBtnControl(this, kScenePreview, 0x10000000, Text(kStr5326_PreviewScene).c_str(),
                               kvoRect(467, 215, short(right - 5), 233), nullptr));
    auto* methods = new kvoDropDownControl(this, kSceneMethod, 0x10000000,
                                           kvoRect(467, 236, short(right - 5), 340));
    add(methods);
    for (unsigned id : kMethodTexts)
        methods->AddItem(Text(id).c_str(), 0);
    // Item 0 pairs with the first entry of kMethodModes, so a scene preview renders in mode 7
    // unless another method is picked.
    methods->SetCurItem(0u);
    add(new kvoTextControl(this, kHelp, 4, "Help text goes here", kvoRect(8, 225, 455, 296)));
    add(new kvoPushBtnControl(this, kvoIdOK, 0, Text(kStr128_OK).c_str(),
                              kvoRect(short(right - 160), 272, short(right - 85), 296)));
    add(new kvoPushBtnControl(this, kvoIdCancel, 0, Text(kStr129_Cancel).c_str(),
                              kvoRect(short(right - 75), 272, right, 296)));
    SwapBounds(kvoIdOK, kvoIdCancel);
    // A scene preview makes sense for an object with a shape, or for a background (7) or
    // foreground (6) shader, which shows in the drawing without any object.
    const bool scene =
        _HasObjectShape() || (m_shaderIn && (m_shaderIn->IsClassId(7) || m_shaderIn->IsClassId(6)));
    if (!scene) DisableControl(kScenePreview);
    // One world serves the whole life of the dialog; _UpdatePreview empties it before each render.
    m_world = std::make_unique<kvoRenderWorld>();
    // The preview reads its textures where the drawing's render does.
    m_world->_TextureFolders = REN2_TextureFolders(FILE_FolderCopies(12));
}

// False without an object, and for lights and render properties. Decals do count here, although
// _OnShow doesn't preselect the object shape for them.
bool kvoRenderMaterialDlgC::_HasObjectShape() const {
    return m_object && m_object->m_flags.type != ENT_RENDERPROPS &&
           m_object->m_flags.type != ENT_LIGHT;
}

kvoRenderMaterialDlgC::~kvoRenderMaterialDlgC() {
    // The countdown goes first, since its callback and its expiry both call into this dialog.
    m_timer.Disable();
    if (m_activePage) m_activePage->Deactivate();
    // Only an outermost dialog saves its position; a nested one leaves the saved position alone.
    if (m_nesting == 0) SavePosition();
    // The world was handed the working material with its shapes, so it is released before that
    // material is deleted.
    m_world.reset();
    delete m_workMaterial;
    delete m_workCopy;
}

// Hides the parking set from callers, who get null when no value page is active.
const void* kvoRenderMaterialDlgC::GetActiveInputSet() const {
    const void* active = kvoDialog::GetActiveInputSet();
    return active == m_parking.get() ? nullptr : active;
}

std::string kvoRenderMaterialDlgC::_Selected(unsigned id, short size) const {
    // One byte more than GetCurItem is told about, so the text is terminated even if all of size
    // is filled. A missing control or no selection gives an empty string.
    std::vector<char> text(size_t(size) + 1, '\0');
    auto* l = static_cast<kvoBaseListControl*>(FindCtl(id));
    if (!l || !l->GetCurItem(text.data(), size)) return "";
    return text.data();
}

// ---- help line and update button ----

void kvoRenderMaterialDlgC::SetHelpText(const char* text) {
    SetControlText(kHelp, text ? text : "");
}

std::string kvoRenderMaterialDlgC::ComposeHelpText(const char* text, const char* hint) {
    return SHPAGE_HelpText(text, hint);
}

void kvoRenderMaterialDlgC::SetHelpText(const char* text, const char* hint) {
    SetHelpText(ComposeHelpText(text, hint).c_str());
}

void kvoRenderMaterialDlgC::SyncUpdateBtnText(unsigned tenths) {
    SetControlText(kUpdate, SHPAGE_UpdateCaption(tenths).c_str());
}

void kvoRenderMaterialDlgC::NotifyArgChanged() {
    // Changes reported while a page is being activated come from filling its fields, not from the
    // user, and would start a needless render.
    if (!ActivatingCtlPage) _SetNeedsUpdate(1);
}

// Keeps the flag and the update button in step. With automatic update checked, an edit restarts
// the countdown and doesn't render at once; passing 0 leaves the countdown alone.
void kvoRenderMaterialDlgC::_SetNeedsUpdate(short on) {
    m_needsUpdate = on;
    EnableControl(kUpdate, on ? 1 : 0);
    if (on && Box(this, kAutoUpdate)->IsChecked() == 1) m_timer.Restart();
}

// ---- classes, types and attributes ----

void kvoRenderMaterialDlgC::_OnShow() {
    // Parks the input before any page exists, then works downwards: class and shape first, since
    // the type list, the attributes and the preview are derived from them.
    ActivateInputSet(m_parking.get());
    DD(this, kClasses)->SetCurItem(0u);
    auto* shapes = DD(this, kPreviewGeom);
    if (m_object && m_object->m_flags.type != ENT_RENDERPROPS &&
        m_object->m_flags.type != ENT_LIGHT && m_object->m_flags.type != ENT_DECAL) {
        // If the object entry can't be selected, the first shape is taken, because
        // _LoadPreviewGeom renders nothing without a selection.
        if (!shapes->SetCurItem(Text(kStr2847_Object).c_str())) shapes->SetCurItem(0u);
    } else {
        shapes->SetCurItem(0u);
    }
    _PropClassSelChange();
    _SetNeedsUpdate(1);
    // Renders the first picture at once and clears the flag set above. If another render is
    // running it returns immediately, and the flag stays set so that the button remains usable.
    _UpdatePreview();
}

void kvoRenderMaterialDlgC::_PropClassSelChange() {
    const std::string name = _Selected(kClasses, 63);
    if (!name.empty()) m_class = kvoShader::GetClassNameId(name.c_str());
    // Passes no create request, so a class whose slot is empty gives null here and gets its shader
    // only when a type is chosen.
    m_workShader = _MapClsId2ShPtr(m_class, 0, nullptr);
    _SyncNewPropClass(m_class);
}

// Finds the shader being edited: the slot of that class in material mode, else m_workCopy whatever
// its class. With create set, a missing one is made from the type name and stored in the same
// place. Class 0 means the current class; null means there is none or it couldn't be made.
kvoShader* kvoRenderMaterialDlgC::_MapClsId2ShPtr(unsigned classId, short create,
                                                  const char* typeName) {
    if (classId == 0) classId = m_class;
    kvoShader* found =
        m_workMaterial && !m_shaderIn ? m_workMaterial->GetShader(classId) : m_workCopy;
    if (found || !create) return found;
    kvoShader* made = SHADER_New(classId, typeName);
    if (!made) return nullptr;
    // A wrapper without an engine shader has nothing to edit, so it is dropped before it reaches a
    // slot.
    if (!made->GetShPtr()) {
        delete made;
        return nullptr;
    }
    if (m_workMaterial && !m_shaderIn) {
        m_workMaterial->EnsureEngineMaterial();
        // Until the slot accepts the shader it belongs to this method, which must delete it on
        // failure. After that the slot's own shader is what callers get.
        if (!m_workMaterial->SetShader(made)) {
            delete made;
            return nullptr;
        }
        return m_workMaterial->GetShader(classId);
    }
    // This point is reached only when m_workCopy was null, so no earlier copy is lost; the
    // destructor deletes the new one.
    m_workCopy = made;
    return made;
}

// Brings types, attributes, value page and the object colour box in line with m_workShader. Gives
// 1 if the class has a shader with a type name, else 0 with the dialog in its empty state.
short kvoRenderMaterialDlgC::_SyncNewPropClass(unsigned classId) {
    if (classId == 0) classId = m_class;
    short result = 0;
    const char* type = m_workShader ? m_workShader->GetTypeName() : nullptr;
    if (m_workShader && kvoShader::GetClassIdName(classId, nullptr, 0) && type) {
        std::snprintf(m_type, sizeof m_type, "%s", type);
        for (unsigned id : {unsigned(kTypes), unsigned(kAttributes), unsigned(kTypeGroup),
                            unsigned(kAttrGroup), unsigned(kValueGroup)})
            EnableControl(id, 1);
        _PropTypesLoadList(classId);
        // The selection needs the list loaded just above, and the attributes are loaded from the
        // shader itself, not from this selection.
        SelectExact(List(this, kTypes), m_type);
        _AttributesLoadList(m_workShader);
        List(this, kAttributes)->SetCurItem(0u);
        _AttribSelChange();
        result = 1;
    } else {
        m_workShader = nullptr;
        // An empty name makes the next type chosen differ from the current one, so
        // _PropTypesSelChange acts on it. The type list is still filled below, because choosing
        // from it is how the missing shader gets made.
        m_type[0] = '\0';
        _PropTypesLoadList(classId);
        List(this, kAttributes)->Reset();
        DisableControl(kValueGroup);
        if (m_activePage) m_activePage->Deactivate();
        m_activePage = nullptr;
    }
    // The box belongs to the material, not to the shader, so it appears only for class 1 in
    // material mode.
    const bool box = m_workShader && m_workMaterial && !m_shaderIn && classId == 1;
    ShowControl(kUseObjColor, box ? 1 : 0);
    if (box) Box(this, kUseObjColor)->SetChecked(m_workMaterial->UseEntityColor() ? 1 : 0);
    return result;
}

void kvoRenderMaterialDlgC::_PropTypesLoadList(unsigned classId) {
    if (classId == 0) classId = m_class;
    kvoListControl* types = List(this, kTypes);
    types->Reset();
    if (classId == 0) return;
    // Redraw is off while the list is filled, so it doesn't repaint for each item; it must be
    // switched on again on the way out.
    types->SetRedraw(0);
    // An empty shader used just to walk the types of a class; cursor carries the position from one
    // call to the next.
    kvoShader probe;
    char name[64] = "";
    unsigned cursor = 0;
    for (short more = probe.FirstType(classId, name, sizeof name, &cursor); more;
         more = probe.NextType(classId, name, sizeof name, &cursor))
        types->AddItem(name, 0);
    types->SetRedraw(1);
}

void kvoRenderMaterialDlgC::_AttributesLoadList(kvoShader* shader) {
    kvoListControl* attributes = List(this, kAttributes);
    attributes->Reset();
    char name[64] = "";
    if (!shader || !shader->FirstArg(name, sizeof name)) {
        DisableControl(kAttrGroup);
        DisableControl(kAttributes);
        return;
    }
    EnableControl(kAttrGroup, 1);
    EnableControl(kAttributes, 1);
    attributes->SetRedraw(0);
    // FirstArg has already put the first name into the buffer, so it is added before NextArg
    // overwrites it.
    do {
        attributes->AddItem(name, 0);
    } while (shader->NextArg(name, sizeof name));
    attributes->SetRedraw(1);
}

void kvoRenderMaterialDlgC::_PropTypesSelChange() {
    const std::string type = _Selected(kTypes, 63);
    // Choosing the current type again is ignored, since Create would replace the shader and the
    // values set on it.
    if (type.empty() || type == m_type) return;
    bool made = false;
    if (m_workShader) {
        // An existing wrapper takes the new type in place, so pointers to it stay good; only an
        // empty slot gets a new wrapper.
        made = m_workShader->Create(m_class, type.c_str()) != 0;
    } else {
        m_workShader = _MapClsId2ShPtr(m_class, 1, type.c_str());
        made = m_workShader != nullptr;
    }
    if (!made) {
        // Forgetting the type lets the user pick the same one again after a failure.
        m_type[0] = '\0';
        return;
    }
    // The engine material takes the slot's new engine shader (texture space is no slot of it).
    if (m_workMaterial && !m_shaderIn && m_class != 5)
        m_workMaterial->_SetShader(m_class, m_workShader);
    std::snprintf(m_type, sizeof m_type, "%s", type.c_str());
    _AttributesLoadList(m_workShader);
    List(this, kAttributes)->SetCurItem(0u);
    _AttribSelChange();
    ShowControl(kUseObjColor, m_workMaterial && !m_shaderIn && m_class == 1 ? 1 : 0);
    _SetNeedsUpdate(1);
}

// The placeholder for no attribute is an ordinary list item, so it is ruled out by its text before
// the name is looked up as an argument. Whatever fails here leads to the empty state.
void kvoRenderMaterialDlgC::_AttribSelChange() {
    const std::string arg = _Selected(kAttributes, 63);
    unsigned code = 0;
    if (m_workShader && m_workShader->GetShPtr() && m_class && !_Selected(kTypes, 63).empty() &&
        !arg.empty() && arg != Text(kStr2854_NoAttribute) &&
        m_workShader->GetArgType(arg.c_str(), code))
        _SetAttribControls(arg.c_str(), code);
    else
        _SetAttribControls(nullptr, 0);
}

// Swaps the value page. The old page is deactivated and the parking set takes over before the new
// one is chosen, so an input set is active even if no page follows. A null argName gives the empty
// state with the placeholder in a disabled list.
void kvoRenderMaterialDlgC::_SetAttribControls(const char* argName, unsigned code) {
    if (m_activePage) m_activePage->Deactivate();
    m_activePage = nullptr;
    ActivateInputSet(m_parking.get());
    if (argName) {
        const bool ranged = m_workShader->HasRange(argName, 0) != 0;
        const char* warning = nullptr;
        ShArgCtlPage* page = nullptr;
        bool beep = false;
        // Integers, floats, enums, vectors and points get a page only if the argument has a range;
        // code 3 without one gets no page, a warning and the help text for a missing range.
        // Booleans, colours, strings and shaders get their page either way.
        switch (code) {
        case 1:
        case 2:
        case 33:
        case 34:
            page = ranged ? &m_int : nullptr;
            break;
        case 3:
        case 4:
            page = ranged ? &m_float : nullptr;
            break;
        case 5:
            page = ranged ? &m_enum : nullptr;
            break;
        case 6:
            page = &m_bool;
            break;
        case 7:
            page = &m_color;
            warning = "%s.%s.%s:COLOR arg without range";
            break;
        case 8:
            page = ranged ? &m_vector : nullptr;
            break;
        case 9:
            page = ranged ? &m_point : nullptr;
            break;
        case 10:
            page = &m_string;
            warning = "%s.%s.%s:STRING arg without range";
            break;
        // Works the other way round from the numbers: bounds get their page when there is no
        // range, and a beep without a page when there is one.
        case 44:
            page = ranged ? nullptr : &m_bounds;
            beep = ranged;
            warning = "%s.%s.%s:BOUNDS arg without range";
            break;
        case 52:
            page = &m_shader;
            warning = "%s.%s.%s:SHADER arg without range";
            break;
        default:
            beep = ranged;
            break;
        }
        if (!ranged && !page && code != 44) warning = "%s.%s.%s:UNKNOWN arg without range";
        if (beep) {
            SYS_Beep(1);
        } else if (!ranged && warning) {
            char text[256];
            // Gives class, type and argument joined by dots before the message; a text too long
            // for the buffer is cut, not overrun.
            std::snprintf(text, sizeof text, warning, m_workShader->GetClassIdName(),
                          m_workShader->GetTypeName(), argName);
            MSGLOG_AddWarningMsg(text, kSource, __LINE__);
        }
        if (!ranged) SetHelpText(Text(kStr2853_ThisAttributeHasNo).c_str());
        if (page) {
            m_activePage = page;
            // The flag covers setting the argument, activation and the flush, so that what filling
            // the page sets off is dealt with before changes count as edits again.
            ActivatingCtlPage = 1;
            page->SetArgName(argName);
            page->Activate(1, 1);
            SYS_FlushDlgEvents(0);
            ActivatingCtlPage = 0;
        }
    } else {
        kvoListControl* attributes = List(this, kAttributes);
        attributes->Reset();
        attributes->AddItem(Text(kStr2854_NoAttribute).c_str(), 0);
        SetControlText(kValueGroup, Text(kStr2842_Value).c_str());
        SetHelpText(Text(kStr2854_NoAttribute).c_str());
    }
    const short on = argName ? 1 : 0;
    for (unsigned id : {unsigned(kAttrGroup), unsigned(kValueGroup), unsigned(kAttributes)})
        EnableControl(id, on);
}

// ---- preview ----

short kvoRenderMaterialDlgC::_LoadPreviewGeom() {
    const std::string selected = _Selected(kPreviewGeom, 31);
    if (selected.empty()) return 0;
    const std::string english = TranslateShapeToEnglish(selected);
    DPt3D eye(10, 10, 7), ref(0, 0, 0.15), up(0, 0, 10);
    double fov = 1.6;
    kvoRenderMaterial* material = m_workMaterial;
    if (material) material->AddDecal(nullptr);
    const int c0 = english.size() > 0 ? int(static_cast<signed char>(english[0])) : 0;
    const int c1 = english.size() > 1 ? int(static_cast<signed char>(english[1])) : 0;
    // The first two letters pick the shape. Cone gives 67 + 2 * 111 = 289. Cube gives 67 + 2 * 117
    // = 301, which has no case and so falls to the default box. A new shape must not share a sum
    // with another.
    switch (c0 + 2 * c1) {
    case 289: // "Co"
        m_world->AddPrimCone(Pt3D(0.7, 0.7, 0.23), Pt3D(0.7, 0.7, 1.43), 0.7, 0, material, 1, 1, 0,
                             0);
        break;
    case 309: // "Cy"
        // The cylinder is the cone primitive with 0.7 at both ends, where the cone has 0 at one of
        // them.
        m_world->AddPrimCone(Pt3D(0.7, 0.7, 1.15), Pt3D(0.7, 0.7, 0.15), 0.7, 0.7, material, 1, 1,
                             0, 0);
        break;
    case 307: // "Sp"
        m_world->AddPrimSphere(Pt3D(0.7, 0.7, 0.63), 0.7, material, 1, 1, 0, 0);
        break;
    case 286: // "Fl"
        ITEMPREVIEW_AddBox(*m_world, Pt3D(0, 0, 0), 1, 1, 0, material, 1);
        eye = DPt3D(0.5, 0.5, 4), ref = DPt3D(0.5, 0.5, 0), up = DPt3D(0, 0, 1);
        fov = 1.0;
        break;
    case 275: // "Ob"
        // Without an object or a current view nothing is added, and the default camera looks at an
        // empty world.
        if (m_object && curview) {
            m_world->AddObject(m_object, material);
            Pt3D vmin, vmax;
            m_object->GetExtents(1, &vmin, &vmax);
            double x = 0, y = 0, z = 0;
            curview->ViewToMod((vmin.x + vmax.x) / 2, (vmin.y + vmax.y) / 2, (vmin.z + vmax.z) / 2,
                               &x, &y, &z);
            double ox = 0, oy = 0, oz = 0, nx = 0, ny = 0, nz = 0, ux = 0, uy = 0, uz = 0;
            // Maps the view's origin and the tips of its depth and up axes into the model.
            // Subtracting the mapped origin leaves pure directions, so the object is seen from the
            // side the drawing view sees it from, with the same up.
            curview->ViewToMod(0, 0, 0, &ox, &oy, &oz);
            curview->ViewToMod(0, 0, 1, &nx, &ny, &nz);
            curview->ViewToMod(0, 1, 0, &ux, &uy, &uz);
            ref = DPt3D(x, y, z);
            eye = DPt3D(x - (nx - ox), y - (ny - oy), z - (nz - oz));
            up = DPt3D(ux - ox, uy - oy, uz - oz);
            // The larger side of the extents fills the picture: an object 4 wide and 2 high gives
            // 4.
            fov = std::max(vmax.x - vmin.x, vmax.y - vmin.y);
        }
        break;
    default:
        ITEMPREVIEW_AddBox(*m_world, Pt3D(0, 0, 0), 1, 1, 1, material, 1);
        break;
    }
    // A refused camera is only logged; the render still goes ahead.
    if (!m_world->SetViewCamera(eye, ref, up))
        MSGLOG_AddErrorMsg("_pPreviewWorld->SetViewCamera() failed", kSource, 1750);
    m_world->SetViewOrthoFieldOfView(fov);
    return 1;
}

// Renders the sample shape into m_image. The controls that could change the shader or shape are
// disabled meanwhile, and the busy flag turns away a second call, from the countdown for example,
// until this one is done.
void kvoRenderMaterialDlgC::_UpdatePreview() {
    if (RenIsBusy) return;
    RenIsBusy = 1;
    for (unsigned id : {unsigned(kUpdate), unsigned(kClasses), unsigned(kTypes),
                        unsigned(kAttributes), unsigned(kPreviewGeom), unsigned(kAutoUpdate)})
        DisableControl(id);
    // The world is reused, so the shapes of the last preview have to go before new ones are added;
    // the settings follow the reset.
    m_world->ResetWorld();
    m_world->_RenderMode = 3;
    m_world->SetViewProjection(2);
    m_world->_PhotoProps->auto_clip = 1;
    // 614 - 494 gives 120 and 186 - 70 gives 116, so the picture fits its rectangle without
    // scaling.
    m_world->_ImgWidth = uint32_t(kPreviewRect.right - kPreviewRect.left);
    m_world->_ImgHeight = uint32_t(kPreviewRect.bottom - kPreviewRect.top);
    std::unique_ptr<kvoRenderMaterial> temporary;
    // A lone shader of class 1 to 5 needs a material to show on a shape, so a temporary one is
    // built around it.
    if (!m_workMaterial && m_workShader && m_workShader->GetClassId() >= 1 &&
        m_workShader->GetClassId() <= 5) {
        temporary = std::make_unique<kvoRenderMaterial>(static_cast<const char*>(nullptr));
        temporary->EnsureEngineMaterial();
        // The material takes over the shader it is given, so it gets a copy and the one being
        // edited survives.
        temporary->SetShader(CopyOfClass(*m_workShader));
        // Lent to the member because _LoadPreviewGeom reads the material there. It must be null
        // again before the temporary is destroyed, or the destructor would delete it a second
        // time.
        m_workMaterial = temporary.get();
    }
    if (_LoadPreviewGeom()) {
        // The engine's background: the one edited, else the drawing's, else a plain one in the
        // drawing's background colour.
        if (m_workCopy && m_workCopy->IsClassId(7)) {
            m_world->SetBackgroundShader(m_workCopy->GetShPtr());
        } else if (kvoShaderBGround* bg = RENU_GetBackground(0)) {
            m_world->SetBackgroundShader(bg->GetShPtr());
        } else {
            kvoShaderBGround plain("plain");
            // White is used when there are no preferences to ask.
            RGB8 colour(255, 255, 255);
            if (prefs && prefs->m_color) colour = prefs->m_color->GetBackground();
            plain.SetArg("colour", colour);
            m_world->SetBackgroundShader(plain.GetShPtr());
        }
        if (m_workCopy && m_workCopy->IsClassId(6))
            m_world->SetForegroundShader(m_workCopy->GetShPtr());
        ITEMPREVIEW_AddEditorLights(*m_world);
        m_world->_UseSunLight = 0;
        // The shape is seen flat and whole: the drawing view's perspective and the shaded
        // display's eye clip step aside for the render and come back after it.
        const bool eyeClip = RenderOptions.eyeClip;
        RenderOptions.eyeClip = false;
        // Read before the global perspective flag is cleared below, so it holds the view's state
        // from before the change.
        const bool perspective = curview && curview->Perspective();
        const unsigned char appPerspective = globals ? globals->m_perspective : 0;
        if (globals) globals->m_perspective = 0;
        if (perspective) VIEW_SetPerspective(0);
        const short cursor = SYS_LastCursor();
        SYS_SetCursor(15);
        // Decals the drawing's last render chained onto its materials would show on the shape.
        ren2_ResetMaterialDecals();
        std::string error;
        // The status decides in _PaintPreview between this image and the substitute picture.
        m_previewStatus = ITEMPREVIEW_RenderWorld(*m_world, m_image, "", &error);
        if (cursor >= 0) SYS_SetCursor(cursor);
        ++m_previewCount;
        m_world->_UseSunLight = 1;
        // The view's perspective is switched back before the global flag, so the remembered flag
        // has the last word.
        if (perspective) VIEW_SetPerspective(1);
        if (globals) globals->m_perspective = appPerspective;
        RenderOptions.eyeClip = eyeClip;
        if (temporary) m_workMaterial = nullptr;
        // Nothing is drawn here; the redraw event this causes ends in _PaintPreview.
        if (GetSysObj()) SYS_InvalidateRect(GetSysObj(), kPreviewRect, 0);
    } else if (temporary) {
        m_workMaterial = nullptr;
    }
    temporary.reset();
    _SetNeedsUpdate(0);
    // In shader mode the count is at most 1, so the class list stays disabled.
    EnableControl(kClasses, m_classCount > 1 ? 1 : 0);
    for (unsigned id : {unsigned(kTypes), unsigned(kPreviewGeom), unsigned(kAutoUpdate)})
        EnableControl(id, 1);
    // The attribute list was disabled above but not enabled with the others: this call does it if
    // there is an attribute, and activates its value page again.
    _AttribSelChange();
    RenIsBusy = 0;
}

// Renders the drawing with the edits in place. The shaders of the caller's material or shader are
// saved and overwritten, because the scene refers to those objects and not to the working copies,
// and they are put back at the end.
void kvoRenderMaterialDlgC::_ScenePreview() {
    DisableControl(kUpdate);
    if (!REN2_pRenderWorld || !SceneRender()) return;
    std::unique_ptr<kvoRenderMaterial> savedMaterial;
    std::unique_ptr<kvoShader> savedShader;
    if (m_material && m_workMaterial && !m_shaderIn) {
        savedMaterial = std::make_unique<kvoRenderMaterial>(static_cast<const char*>(nullptr));
        savedMaterial->CopyShaders(*m_material);
        m_material->CopyShaders(*m_workMaterial);
    } else if (m_shaderIn && m_workCopy) {
        savedShader = std::make_unique<kvoShader>();
        *savedShader = *m_shaderIn;
        *m_shaderIn = *m_workCopy;
        if (m_workCopy->IsClassId(7)) RENU_SetIsDefaultBackground(0);
    }
    const std::string method = _Selected(kSceneMethod, 29);
    // Zero means no method matched, and then nothing is rendered. The third text, at index 2,
    // gives mode 9, which also ends the loop.
    unsigned mode = 0;
    for (int i = 0; i < 6 && !mode; ++i)
        if (method == Text(kMethodTexts[i])) mode = kMethodModes[i];
    if (mode) {
        // The palettes and modeless dialogs step aside while the view renders.
        HideAllWindows(true);
        SceneRender()(mode);
        HideAllWindows(false);
    }
    // Put back whether or not a render took place; without this, Cancel would leave the edits in
    // the caller's material.
    if (savedMaterial) m_material->CopyShaders(*savedMaterial);
    if (savedShader) *m_shaderIn = *savedShader;
}

// Stores the English name, so the value doesn't depend on the language of the user interface.
void kvoRenderMaterialDlgC::StorePreviewShapeType() {
    if (!m_material) return;
    const std::string selected = _Selected(kPreviewGeom, 255);
    if (!selected.empty())
        m_material->SetPreviewShapeType(TranslateShapeToEnglish(selected).c_str());
}

void kvoRenderMaterialDlgC::_PaintPreview() {
    if (!GetSysObj()) return;
    SYS_SetDialogPort(GetSysObj());
    // Needs both a status of 0 and a valid image, since a failed render may follow one that
    // worked.
    if (m_previewStatus == 0 && m_image.IsValid()) {
        m_image.BltToDlg(*this, kPreviewRect, 0);
        return;
    }
    // No renderer, or no image yet: the library's picture for a missing preview.
    G2D_DrawIcon(kPreviewRect, RENLIBDLG_NoPreviewPicture());
}

// ---- events ----

short kvoRenderMaterialDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // Redraws are dealt with first, then the dialog's own controls; what is left goes to the
    // active page and at last to the base class.
    const short reason = event.Reason();
    // The window's redraw comes with no control id.
    if (event.Group() == 1 && reason == 260 && (id == 0 || id == kvoIdDialog)) {
        _PaintPreview();
        // The colour page has something of its own to draw, so it gets the redraw too, after the
        // preview and before the base class.
        if (m_activePage == &m_color) m_color.DispatchEvent(kvoIdDialog, event);
        return kvoDialog::DispatchEvent(id, event);
    }
    switch (id) {
    case kvoIdDialog:
        if (event.Group() != 1) break;
        if (reason == 257) {
            _OnShow();
        } else if (reason == 259) {
            // Closing the window ends the dialog with the same result as Cancel.
            Terminate(0);
            event.SetHandled();
            return 1;
        }
        break;
    case kClasses:
        // The reason is a signed short, so the constant is cast alike; a constant above 32767
        // would never match otherwise.
        if (reason != short(kEvSelChange)) break;
        _PropClassSelChange();
        event.SetHandled();
        return 1;
    case kUseObjColor:
        if (reason != kEvCheckClick) break;
        if (m_workShader && m_workMaterial && !m_shaderIn && m_workShader->IsClassId(1)) {
            m_workMaterial->SetUseEntityColor(Box(this, kUseObjColor)->IsChecked() == 1 ? 1 : 0);
            _SetNeedsUpdate(1);
        }
        event.SetHandled();
        return 1;
    case kTypes:
        if (reason != short(kEvSelChange)) break;
        _PropTypesSelChange();
        event.SetHandled();
        return 1;
    case kAttributes:
        if (reason != short(kEvSelChange)) break;
        _AttribSelChange();
        event.SetHandled();
        return 1;
    case kAutoUpdate:
        if (reason != kEvCheckClick) break;
        // Passes on whether an edit is still waiting, so the countdown can take account of it when
        // the box is switched.
        m_timer.AutoUpdateSwitched(Box(this, kAutoUpdate)->IsChecked() == 1, m_needsUpdate != 0);
        event.SetHandled();
        return 1;
    case kScenePreview:
        if (reason != kEvCheckClick) break;
        // Switching the kind of preview makes the button usable without marking an edit, so no
        // countdown starts.
        EnableControl(kUpdate, 1);
        event.SetHandled();
        return 1;
    case kUpdate:
        if (reason != kEvPushClick) break;
        // A value still in the page's fields has to reach the shader before the render reads it.
        // The countdown is then stopped, or it would render the same state again.
        if (m_activePage) m_activePage->CommitChange();
        m_timer.StopIt();
        if (Box(this, kScenePreview)->IsChecked() == 1)
            _ScenePreview();
        else
            _UpdatePreview();
        event.SetHandled();
        return 1;
    case kPreviewGeom:
        if (reason != short(kEvSelChange)) break;
        if (!ActivatingCtlPage) _SetNeedsUpdate(1);
        event.SetHandled();
        return 1;
    case kSceneMethod:
        if (reason != short(kEvSelChange)) break;
        // The method has no effect on the sample shape, so it matters only while the scene box is
        // checked.
        if (Box(this, kScenePreview)->IsChecked() == 1 && !ActivatingCtlPage) _SetNeedsUpdate(1);
        event.SetHandled();
        return 1;
    case kvoIdOK:
        if (reason != kEvPushClick) break;
        if (m_activePage) {
            StorePreviewShapeType();
            // Must come before the copy below, or a value still in the page's fields would be
            // lost.
            m_activePage->CommitChange();
        }
        // The caller's object is assigned to, not replaced, so pointers the drawing holds to it
        // stay valid.
        if (m_material && m_workMaterial) {
            *m_material = *m_workMaterial;
        } else if (m_shaderIn && m_workCopy) {
            *m_shaderIn = *m_workCopy;
        }
        Terminate(1);
        event.SetHandled();
        return 1;
    case kvoIdCancel:
        if (reason != kEvPushClick) break;
        Terminate(0);
        event.SetHandled();
        return 1;
    default:
        break;
    }
    // The controls of the value page have no case above, so their events go to the page; what it
    // doesn't handle falls through to the base class.
    if (!event.IsHandled() && m_activePage && id != kvoIdDialog)
        m_activePage->DispatchEvent(id, event);
    if (!event.IsHandled()) return kvoDialog::DispatchEvent(id, event);
    return 1;
}

// ---- running it ----

short RENDERMATDLG_EditMaterial(kvoRenderMaterial* material, EntData* object) {
    // Gives 1 only after OK, when the material has been changed in place; a null material gives 0
    // without opening the dialog.
    if (!material) return 0;
    kvoRenderMaterialDlgC dialog(material, object, nullptr, 0, 0x8000001u);
    return dialog.Manage() == 1 ? 1 : 0;
}

// Edits the shader in place and gives 1 after OK. The second argument is accepted but has no
// effect.
short RENDERMATDLG_EditShader(kvoShader& shader, bool) {
    kvoRenderMaterialDlgC dialog(&shader, nullptr, 0, 0x8000001u);
    return dialog.Manage() == 1 ? 1 : 0;
}

void RENDERMATDLG_Install() {
    // The model code opens the editor through this function pointer, so it needs no direct link to
    // the dialog.
    RENU_MaterialDialogs().editMaterial = &RENDERMATDLG_EditMaterial;
}
