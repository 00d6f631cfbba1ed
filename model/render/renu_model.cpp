/*
 * Keeps the model-wide render settings in one entity of the global entity list and gives free
 * functions to read and replace its parts. Calls go through _FindModelRenProps, which walks the
 * list and can add the entity when none is there. Getters then ask that entity for a part and give
 * null or 0 when there is no entity. Most setters go through SetOwned, which records undo if asked
 * and hands the new object over. A list must exist first: without thelist even a creating call
 * finds nothing.
 */
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/render/lwenvmap.h"
#include "model/render/modelrenderprops.h"
#include "model/render/renderutils.h"
#include "model/render/sunlight.h"
#include "model/render/wireframeprops.h"
#include "model/undo/undo.h"

#include <new>

namespace {

// The model, with its whole state recorded for undo first when asked.
kvoModelRenderProps* ForChange(short withUndo) {
    kvoModelRenderProps* model = _FindModelRenProps(1);
    // Undo has to be recorded before the caller changes anything, or the saved state would already
    // hold the new value. Nothing is recorded when the global undo is null, though the change
    // still goes ahead.
    if (model && withUndo && undo) model->Undo(UNDO_MISC_DATA, UndoFlagType(0));
    return model;
}

// The set argument is a pointer to the member function that stores the object, so one body serves
// the different part types. The caller gives up the object either way: if no model can be found or
// made, it is deleted here, and the pointer must not be used after a return of 0.
template <class T, class Set> short SetOwned(T* given, short withUndo, Set set) {
    kvoModelRenderProps* model = ForChange(withUndo);
    if (!model) {
        delete given;
        return 0;
    }
    (model->*set)(given);
    return 1;
}

} // namespace

// Returns the first live match in list order, so a later duplicate is ignored. With create at 0
// the list is left as it is and a missing entity gives null.
kvoModelRenderProps* _FindModelRenProps(short create) {
    if (!thelist) return nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = EntListClass::GetNext(el)) {
        EntData* e = el->Data();
        // A record the reader kept raw has the generic type and no class of its own.
        if (!e || e->m_flags.deleted || e->m_flags.type != ENT_MODELRENDERPROPS ||
            e->m_flags.subtype != kModelRenderPropsSubtype)
            continue;
        // When the cast fails the search goes on to the next element, so a raw record does not
        // stop a real one further down from being found.
        if (auto* model = dynamic_cast<kvoModelRenderProps*>(e)) return model;
    }
    if (!create) return nullptr;
    auto* model = new (std::nothrow) kvoModelRenderProps;
    if (!model) return nullptr;
    // Until Insert succeeds the new entity belongs to this function, so a refusal must delete it
    // here.
    if (!thelist->Insert(model)) {
        delete model;
        return nullptr;
    }
    return model;
}

WireframeGeometryRenderProperties* RENU_GetWireframeGeometryRenderProperties(short create) {
    kvoModelRenderProps* m = _FindModelRenProps(create);
    return m ? m->GetWireframeGeometryRenderProperties() : nullptr;
}

SunLightRenderProperties* RENU_GetSunLightRenderProperties(short create) {
    kvoModelRenderProps* m = _FindModelRenProps(create);
    return m ? m->GetSunLightRenderProperties() : nullptr;
}

kvoShaderLight* RENU_GetSunShader() {
    kvoModelRenderProps* m = _FindModelRenProps(1);
    return m ? m->GetSunShader() : nullptr;
}

kvoLwEnvMap* RENU_GetLwEnvMap(short create) {
    kvoModelRenderProps* m = _FindModelRenProps(create);
    return m ? m->GetLwEnvMap() : nullptr;
}

kvoShaderRefl* RENU_GetLwEnvMapReflectance() {
    kvoModelRenderProps* m = _FindModelRenProps(1);
    return m ? m->GetLwEnvMapRefl() : nullptr;
}

kvoShaderFGround* RENU_GetForeground() {
    kvoModelRenderProps* m = _FindModelRenProps(1);
    return m ? m->GetForeground(1) : nullptr;
}

kvoShaderBGround* RENU_GetBackground(short create) {
    // The create argument governs the background alone; the model entity itself is made if
    // missing.
    kvoModelRenderProps* m = _FindModelRenProps(1);
    return m ? m->GetBackground(create) : nullptr;
}

short RENU_GetIsDefaultBackground() {
    // Even this query adds the entity to the list when there is none, so the answer comes from its
    // initial state.
    kvoModelRenderProps* m = _FindModelRenProps(1);
    return m ? m->m_isDefaultBackground : 0;
}

short RENU_SetWireframeGeometryRenderProperties(WireframeGeometryRenderProperties* w, short u) {
    return SetOwned(w, u, &kvoModelRenderProps::SetWireframeGeometryRenderProperties);
}
short RENU_SetSunLightRenderProperties(SunLightRenderProperties* s, short u) {
    return SetOwned(s, u, &kvoModelRenderProps::SetSunLightRenderProperties);
}
short RENU_SetLwEnvMap(kvoLwEnvMap* m, short u) {
    return SetOwned(m, u, &kvoModelRenderProps::SetLwEnvMap);
}
short RENU_SetLwEnvMapReflectance(kvoShaderRefl* s, short u) {
    return SetOwned(s, u, &kvoModelRenderProps::SetLwEnvMapRefl);
}
short RENU_SetForeground(kvoShaderFGround* s, short u) {
    return SetOwned(s, u, &kvoModelRenderProps::SetForeground);
}
short RENU_SetBackground(kvoShaderBGround* s, short u) {
    return SetOwned(s, u, &kvoModelRenderProps::SetBackground);
}

short RENU_SetSunShader(kvoShaderLight* s) {
    // Passes 0 for undo, so replacing the sun shader records nothing.
    return SetOwned(s, 0, &kvoModelRenderProps::SetSunShader);
}

short RENU_SetIsDefaultBackground(short on) {
    kvoModelRenderProps* m = _FindModelRenProps(1);
    if (!m) return 0;
    // Stores exactly 0 or 1: an argument of 5 is kept as 1.
    m->m_isDefaultBackground = on ? 1 : 0;
    return 1;
}

short RENU_DestroyToneList() {
    kvoModelRenderProps* m = _FindModelRenProps(1);
    return m ? m->DestroyToneList() : 0;
}

short RENU_CreateSunAndToneShader() {
    kvoModelRenderProps* m = _FindModelRenProps(1);
    SunLightRenderProperties* sun = m ? m->GetSunLightRenderProperties() : nullptr;
    if (!sun) return 0;
    kvoShaderLight* light = nullptr;
    const short r = sun->CreateSunAndToneShader(&light, nullptr);
    // The light is handed over whatever r says, so if the call produced none, SetSunShader
    // receives null.
    m->SetSunShader(light);
    return r;
}
