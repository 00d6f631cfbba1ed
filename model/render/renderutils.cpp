/*
 * Finds, sets, removes and copies the render material an entity wears. The material sits in a
 * kvoRenderProps object linked below the entity as a LINK_RENDER_PROPS child, and one whose
 * material covers the whole entity counts as the main one. Lookups start at the entity and widen
 * to its history container and feature parents, while setting works on the direct children of the
 * entity it is given. The public setters make a fresh material object and pass it to
 * renu_SetEntMaterial, which takes it over; a null one there means removal.
 */
#include "model/render/renderutils.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/inicache/iniutils.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/initable.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/undo/undo.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr const char* kSource = "modeling/photorender/renderutils";

kvoRenderProps* AsProps(EntData* e) {
    return e && e->m_flags.type == ENT_RENDERPROPS ? dynamic_cast<kvoRenderProps*>(e) : nullptr;
}

bool Main(kvoRenderProps* p) {
    return p && p->GetMaterial() && p->GetMaterial()->WholeEntity();
}

// The render-properties children of the owner in link order, deleted ones included.
std::vector<kvoRenderProps*> Children(EntData* owner) {
    // A copy of the links' targets, so a caller may cut links while it walks the result, as the
    // removal in renu_SetEntMaterial does. Callers that want live ones test m_flags.deleted.
    std::vector<kvoRenderProps*> out;
    if (!owner) return out;
    for (SmartStruct* r = owner->m_links; r; r = r->next)
        if (r->kind == LINK_RENDER_PROPS && r->direction == LINK_DIR_CHILD)
            if (kvoRenderProps* p = AsProps(r->target)) out.push_back(p);
    return out;
}

EntData* ContainerOf(EntData* e, short create) {
    if (e && e->m_flags.type == ENT_SOLID)
        if (SolidClass* c = SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(e), create))
            return c;
    return e;
}

} // namespace

// The list runs from near to far: own properties, those of the history container, then the same
// for each feature parent. RENU_GetEntMainRenderProps relies on this order to let the nearest
// material win. An entity that is itself a properties object yields just itself, even when
// deleted.
void RENU_GetEntRenderProps(EntData* entity, kvoList& list) {
    while (list.Qty() > 0)
        list.Delete(list.Qty() - 1);
    if (!entity) return;
    if (kvoRenderProps* self = AsProps(entity)) {
        list.Add(self);
        return;
    }
    std::vector<EntData*> seen;
    for (EntData* e = entity; e;) {
        for (kvoRenderProps* p : Children(e))
            if (p->m_flags.deleted == 0) list.Add(p);
        // A solid with a history wears what its history container holds.
        if (e->m_flags.type == ENT_SOLID)
            if (SolidClass* c = SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(e), 0);
                c && c != e)
                for (kvoRenderProps* p : Children(c))
                    if (p->m_flags.deleted == 0) list.Add(p);
        seen.push_back(e);
        EntData* parent = nullptr;
        if (!LINK_GetFeatureParent(e, 1, &parent) || !parent) break;
        // A parent met before ends the walk; with A below B and B below A it would otherwise never
        // stop.
        for (EntData* s : seen)
            if (s == parent) parent = nullptr;
        e = parent;
    }
}

short RENU_GetEntMainRenderProps(EntData* entity, kvoRenderProps** props,
                                 kvoRenderMaterial** material, kvoShaderTxSpace** space) {
    kvoList list;
    RENU_GetEntRenderProps(entity, list);
    for (long i = 0; i < list.Qty(); ++i) {
        auto* p = static_cast<kvoRenderProps*>(list.Data(i));
        if (!Main(p)) continue;
        if (props) {
            *props = p;
            // Material is given only along with props, and space only along with both; with props
            // null the call is a plain yes-or-no test.
            if (material) *material = p->GetMaterial();
            if (material && space) *space = p->GetTxSpace();
        }
        return 1;
    }
    if (props) {
        *props = nullptr;
        if (material) *material = nullptr;
        if (space) *space = nullptr;
    }
    return 0;
}

// Takes the material over in each case: the caller must neither delete nor use it afterwards. With
// a null material the main properties are removed, and 0 is returned when there were none.
short renu_SetEntMaterial(EntData* entity, kvoRenderMaterial* material, kvoRenderProps** props) {
    if (!entity) {
        delete material;
        return 0;
    }
    if (material && entity->m_flags.type == ENT_DECAL) {
        auto* plain = new kvoShaderColor("plain");
        if (!material->SetShaderColor(plain)) delete plain;
        auto* none = new kvoShaderTrans("none");
        if (!material->SetShaderTrans(none)) delete none;
        material->SetShaderTxSpace(nullptr);
    }
    kvoRenderProps* chosen = nullptr;
    if (material) {
        for (kvoRenderProps* p : Children(entity))
            if (Main(p)) {
                chosen = p;
                break;
            }
        if (chosen) {
            // Children returns deleted properties too, so a reused one has to be made live again.
            chosen->m_flags.deleted = 0;
            chosen->SetMaterial(material);
        } else {
            chosen = new (std::nothrow) kvoRenderProps(material, -1);
            if (!chosen) {
                delete material;
                return 0;
            }
            if (!thelist || !thelist->Insert(chosen)) {
                delete chosen;
                return 0;
            }
            LINK_AddPCLink(entity, chosen, LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL);
        }
    } else {
        bool any = false;
        for (kvoRenderProps* p : Children(entity)) {
            chosen = p;
            if (!Main(p)) continue;
            any = true;
            // Undo gives the links and the state back.
            if (undo) {
                // Saved before the links are cut and the flag is set, or undo would record the
                // changed state.
                undo->SaveLinks(p);
                undo->SaveLinks(entity);
                undo->SaveFlags(p);
            }
            LINK_RemoveLinks(p, 0, 0);
            p->m_flags.deleted = 2;
        }
        if (!any) return 0;
    }
    if (chosen) {
        chosen->SetPartName("");
        chosen->m_edited = 0;
    }
    if (props) *props = chosen;
    return 1;
}

short RENU_SetEntMaterial(EntData* entity, const kvoMaterialSpec& spec, kvoRenderProps** props) {
    // An invalid spec leaves the material null, so the entity loses its main material.
    kvoRenderMaterial* m =
        spec.IsValidSpec() ? new (std::nothrow) kvoRenderMaterial(spec) : nullptr;
    return renu_SetEntMaterial(entity, m, props);
}

short RENU_SetEntMaterial(EntData* entity, const kvoRenderMaterial& material,
                          kvoRenderProps** props) {
    auto* m = new (std::nothrow) kvoRenderMaterial(material);
    // Has to return here: a null passed on would remove the entity's material.
    if (!m) return 0;
    return renu_SetEntMaterial(entity, m, props);
}

// An entry with a "/" is taken as a path as it stands; a bare name such as "Oak.pwm" is looked up
// in the material folder, and one not found gives an empty result. None.pwm is the default when
// the ini has no entry.
std::string RENU_DefaultMaterialFile(char* buffer, unsigned size) {
    if (!buffer || size == 0) return std::string();
    buffer[0] = '\0';
    std::string fallback;
    kvoFolder materials(11, "", "", 1, 31);
    if (!materials.GetFullName(std::string("None.pwm"), fallback))
        materials.BuildFullName("None.pwm", fallback);
    char value[256] = "";
    {
        IniFile ini(FILE_BuildIniFile(2, 7), false);
        ini.GetStr("PhotoRealRenderSettings", "DefaultPWMFile", fallback.c_str(), value,
                   sizeof value);
    }
    std::string path = value;
    if (path.empty()) return std::string();
    if (path.find('/') == std::string::npos) {
        std::string full;
        if (!materials.GetFullName(path, full)) {
            MSGLOG_AddErrorMsg("RENU_DefaultMaterialFile, !folder.GetFullName(IniVal, fullname",
                               kSource, -1);
            return std::string();
        }
        path = full;
    }
    // The result is built from the buffer, so a path longer than size - 1 is cut in both.
    std::snprintf(buffer, size, "%s", path.c_str());
    return buffer;
}

short RENU_CreateDefaultMaterialForObject(EntData* entity, kvoRenderProps** props) {
    char path[256];
    RENU_DefaultMaterialFile(path, sizeof path);
    kvoMaterialSpec spec(path);
    return RENU_SetEntMaterial(entity, spec, props);
}

bool ValidCopyType(const EntData* e) {
    if (!e) return false;
    const auto t = e->m_flags.type;
    return t == ENT_SOLID || t == ENT_ASURF || t == ENT_MESH;
}

short RENU_CopyRenderProps(EntData* source, EntData* target, short undoFlag) {
    if (!ValidCopyType(source) || !ValidCopyType(target) || source == target) return 0;
    kvoRenderProps* from = nullptr;
    kvoRenderMaterial* material = nullptr;
    if (!RENU_GetEntMainRenderProps(source, &from, &material, nullptr) || !material) return 0;
    // The source's lookup takes in its history container; the copy goes onto the target's. A
    // copy without undo is onto a body the drawing does not hold (a section's pieces): it gets no
    // container, since one made outside the undo records would outlive the body.
    target = ContainerOf(target, undoFlag);
    // What the target wore comes back with undo.
    kvoRenderProps* had = nullptr;
    for (kvoRenderProps* p : Children(target))
        if (Main(p)) had = p;
    // Recorded first, because the set below changes these properties in place.
    if (undoFlag && had) {
        had->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        had->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
    }
    kvoRenderProps* to = nullptr;
    if (!RENU_SetEntMaterial(target, *material, &to) || !to) return 0;
    // Setting a material does not touch these, and reused properties would keep their old values.
    to->m_shadowCast = from->m_shadowCast;
    to->m_shadowReceive = from->m_shadowReceive;
    to->m_doubleSided = from->m_doubleSided;
    to->m_backdrop = from->m_backdrop;
    char name[256] = "";
    from->GetName(name, sizeof name);
    to->SetName(name);
    // Properties made by this call have no earlier state to record; their undo step is their
    // removal.
    if (undoFlag && !had) to->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    return 1;
}
