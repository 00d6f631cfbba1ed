/*
 * Turns render library items into changes to the drawing's scene. A background or foreground item
 * names a file, from which ShaderFromSpec builds a shader that goes on to the setter taking a
 * shader; an environment map item fills a kvoLwEnvMap and may then offer the environment as
 * background. Applying an environment map first readies the given entity, or a group's members, by
 * making sure a material exists. A decal item changes nothing and merely answers yes or no.
 * Shaders and maps are allocated here and handed to the setters with the caller's undo choice.
 */
#include "model/render/scenelibs.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/render/lwenvmap.h"
#include "model/render/renderutils.h"
#include "model/render/sunlight.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "platform/system/sys_alert.h"

#include <new>
#include <string>
#include <vector>

namespace {

constexpr unsigned kEnvAsBackgroundTitle = 5484;
constexpr unsigned kEnvAsBackground = 5485;
constexpr short kEnvMapMenuItem = 14;

// The shader of the kind from the library file's section named after the shader's class:
// "Type" gives the engine type, the section the arguments. Null when any step fails.
template <class Shader, unsigned ClassId> Shader* ShaderFromSpec(const kvoRenderSpec& spec) {
    // An item without a file yields null before anything is allocated.
    if (!spec.FileName()[0]) return nullptr;
    auto* shader = new (std::nothrow) Shader();
    if (!shader) return nullptr;
    IniFile ini(spec.FileName(), false);
    char section[64] = "";
    char type[64] = "";
    // The class name lands in section and is used twice, to find "Type" and then to load the
    // arguments. If no name comes back, type stays empty and the next test fails.
    const char* cls = kvoShader::GetClassIdName(ClassId, section, sizeof section);
    if (cls && cls[0]) ini.GetStr(section, "Type", "", type, sizeof type);
    // The order matters: Create needs the type text, and the arguments load into a shader that has
    // been created. The shader is still owned here, so a failure at any of the three steps must
    // delete it.
    if (!type[0] || !shader->Create(type) || !shader->LoadShaderArgsIni(ini, section)) {
        delete shader;
        return nullptr;
    }
    return shader;
}

// A group's members, nested groups expanded.
void Members(EntData* group, std::vector<EntData*>& out, int depth) {
    // The depth limit ends the recursion when groups link back to each other; members nested
    // deeper than 64 levels are left out.
    if (!group || depth > 64) return;
    for (SmartStruct* r = group->m_links; r; r = r->next) {
        // A group's link list holds other relations too, so only group links in the parent
        // direction that have a target count as members.
        if (r->kind != LINK_GROUP || r->direction != LINK_DIR_PARENT || !r->target) continue;
        if (r->target->m_flags.type == ENT_GROUP)
            Members(r->target, out, depth + 1);
        else
            out.push_back(r->target);
    }
}

} // namespace

// The kind, 13, is also what kvoBackgroundSpecDB passes to its base. The pairs below match in the
// same way (14, 15 and 30), so a kind must be changed in both places.
kvoBackgroundSpec::kvoBackgroundSpec(const char* path) : kvoRenderSpec(13, path, "Info") {}

short kvoBackgroundSpec::Apply(EntData*) {
    RENU_SetIsDefaultBackground(0);
    return RENU_SetBackground(this, 1) ? 1 : 0;
}

kvoForegroundSpec::kvoForegroundSpec(const char* path) : kvoRenderSpec(14, path, "Info") {}

short kvoForegroundSpec::Apply(EntData*) {
    return RENU_SetForeground(this, 1) ? 1 : 0;
}

kvoDecalSpec::kvoDecalSpec(const char* path) : kvoRenderSpec(15, path, "Info") {}

short kvoDecalSpec::Apply(EntData* entity) {
    return entity && entity->m_flags.selected && entity->CheckFlags() &&
                   IsRenderableEnt(entity->m_flags.type, entity->m_flags.subtype)
               ? 1
               : 0;
}

kvoEnvMapSpec::kvoEnvMapSpec(const char* path) : kvoRenderSpec(30, path, "Info") {}

short kvoEnvMapSpec::Apply(EntData* entity) {
    if (entity) RENU_SetUseEnvironmentMapFlag(entity);
    return RENU_SetLwEnvMap(this, 1) ? 1 : 0;
}

short kvoEnvMapSpec::InitLwEnvMap(IniFile& ini, kvoLwEnvMap& map) {
    return map.LoadEnvMapArgsIni(ini) ? 1 : 0;
}

kvoBackgroundSpecDB::kvoBackgroundSpecDB(short load) : kvoRenderSpecDB(13, "Backgrounds", 4, 0) {
    // Loading starts here and not in the base constructor, because during base construction a
    // virtual call would not reach this class's AllocSpec.
    if (load) LoadDB(0);
}
std::unique_ptr<kvoRenderSpec> kvoBackgroundSpecDB::AllocSpec(const char* path) {
    return std::make_unique<kvoBackgroundSpec>(path);
}

kvoForegroundSpecDB::kvoForegroundSpecDB(short load) : kvoRenderSpecDB(14, "Foregrounds", 4, 0) {
    if (load) LoadDB(0);
}
std::unique_ptr<kvoRenderSpec> kvoForegroundSpecDB::AllocSpec(const char* path) {
    return std::make_unique<kvoForegroundSpec>(path);
}

kvoDecalSpecDB::kvoDecalSpecDB(short load) : kvoRenderSpecDB(15, "Decals", 2, 0) {
    if (load) LoadDB(0);
}
std::unique_ptr<kvoRenderSpec> kvoDecalSpecDB::AllocSpec(const char* path) {
    return std::make_unique<kvoDecalSpec>(path);
}

kvoEnvMapSpecDB::kvoEnvMapSpecDB(short load) : kvoRenderSpecDB(30, "Environment Maps", 4, 0) {
    if (load) LoadDB(0);
}
std::unique_ptr<kvoRenderSpec> kvoEnvMapSpecDB::AllocSpec(const char* path) {
    return std::make_unique<kvoEnvMapSpec>(path);
}

short RENU_SetBackground(kvoBackgroundSpec* spec, short undo) {
    // The cast picks the overload that takes a shader; a plain nullptr would not say which one is
    // meant. That null shader is what removes the background.
    if (!spec || spec->IsNoneCat())
        return RENU_SetBackground(static_cast<kvoShaderBGround*>(nullptr), undo);
    // 7 is the class id whose name gives the file section, and it has to agree with the shader
    // type beside it. The foreground pairs its type with 6.
    kvoShaderBGround* shader = ShaderFromSpec<kvoShaderBGround, 7>(*spec);
    return shader ? RENU_SetBackground(shader, undo) : 0;
}

short RENU_SetForeground(kvoForegroundSpec* spec, short undo) {
    if (!spec || spec->IsNoneCat())
        return RENU_SetForeground(static_cast<kvoShaderFGround*>(nullptr), undo);
    kvoShaderFGround* shader = ShaderFromSpec<kvoShaderFGround, 6>(*spec);
    return shader ? RENU_SetForeground(shader, undo) : 0;
}

short RENU_SetLwEnvMap(kvoEnvMapSpec* spec, short undo) {
    // Unlike background and foreground, a "<None>" item does not remove the map: it returns 0 and
    // changes nothing.
    if (!spec || spec->IsNoneCat()) return 0;
    auto* map = new (std::nothrow) kvoLwEnvMap();
    if (!map) return 0;
    map->m_isOn = 1;
    RENPROPS_CheckMenu(kEnvMapMenuItem, 1);
    if (spec->FileName()[0]) {
        IniFile ini(spec->FileName(), false);
        spec->InitLwEnvMap(ini, *map);
    }
    // The setter takes the map over, and destroys it when there is no drawing to take it.
    short result = RENU_SetLwEnvMap(map, undo);
    const std::string question = SS_Text(kEnvAsBackground);
    const std::string title = SS_Text(kEnvAsBackgroundTitle);
    // The user is asked only after the map was set, and result then takes the outcome of setting
    // the background.
    if (result && DLG_MessageBox(question.c_str(), title.c_str(), 4)) {
        RENU_SetIsDefaultBackground(0);
        auto* background = new (std::nothrow) kvoShaderBGround("environment");
        short set = 0;
        // A shader without an engine object is never handed to the setter, so it is deleted here;
        // delete also accepts the null of a failed allocation.
        if (background && background->GetShPtr())
            set = RENU_SetBackground(background, undo);
        else
            delete background;
        result = set ? 1 : 0;
    }
    return result;
}

short RENU_SetUseEnvironmentMapFlag(EntData* entity) {
    if (!entity) return 0;
    if (entity->m_flags.type != ENT_GROUP)
        return RENU_SetUseEnvironmentMapFlagForSingleObject(entity);
    std::vector<EntData*> members;
    Members(entity, members, 0);
    for (EntData* m : members)
        RENU_SetUseEnvironmentMapFlagForSingleObject(m);
    // A group gives 1 whatever its members gave, even when it has none.
    return 1;
}

short RENU_SetUseEnvironmentMapFlagForSingleObject(EntData* entity) {
    if (!entity) return 0;
    const unsigned char type = entity->m_flags.type;
    if (type != ENT_SURF && type != ENT_MESH && type != ENT_SOLID && type != ENT_ASURF) return 0;
    EntData* object = entity;
    if (type == ENT_SOLID) {
        // When a solid has a history container, the material is looked for and created on the
        // container, which first takes over the solid's selected state.
        if (SolidClass* c = SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(entity), 1)) {
            c->m_flags.SetSelected(entity->m_flags.selected);
            object = c;
        }
    } else if (!entity->m_flags.selected) {
        return 0;
    }
    // An existing material is left alone. The second query makes the return value tell whether the
    // object now has properties, not just that creation was tried.
    if (!RENU_GetEntMainRenderProps(object, nullptr, nullptr, nullptr))
        RENU_CreateDefaultMaterialForObject(object, nullptr);
    return RENU_GetEntMainRenderProps(object, nullptr, nullptr, nullptr) ? 1 : 0;
}
