/*
 * Applies a render library item to a selection, giving the faces picked on solids a face material
 * of their own. Apply reads the selection through the installed hooks, gathers the picked ids by
 * history container and hands each container once to RENU_AddFaceMaterial; other entities get the
 * item one by one. RENU_AddFaceMaterial links the new material to the container and then takes its
 * faces away from the older ones, with undo records along the way. The hooks are shared state:
 * until they are installed, Apply sees an empty selection.
 */
#include "model/render/facematerial.h"

#include "foundation/strings/istring.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/undo/undo.h"
#include "platform/system/sys_alert.h"

#include <algorithm>
#include <map>
#include <new>
#include <string>

namespace {

constexpr unsigned kAskDeleteOlder = 5854;
constexpr unsigned kAskDeleteOlderHint = 5855;
constexpr unsigned kFaceColoursTitle = 5782;

// Its pointers start null, so each is tested before it is called.
RenderSelectionHooks gHooks;

// The live render-properties children of the owner, in link order.
std::vector<kvoRenderProps*> LiveChildren(EntData* owner) {
    std::vector<kvoRenderProps*> out;
    for (SmartStruct* r = owner ? owner->m_links : nullptr; r; r = r->next)
        if (r->kind == LINK_RENDER_PROPS && r->direction == LINK_DIR_CHILD && r->target &&
            r->target->m_flags.type == ENT_RENDERPROPS && !r->target->m_flags.deleted)
            if (auto* p = dynamic_cast<kvoRenderProps*>(r->target)) out.push_back(p);
    return out;
}

} // namespace

void RENU_SetSelectionHooks(const RenderSelectionHooks& hooks) {
    gHooks = hooks;
}

short RENU_AddFaceMaterial(EntData* container, const std::vector<int32_t>& faceIds,
                           const kvoRenderSpec& spec) {
    if (!container || faceIds.empty() || !thelist) return 0;
    kvoRenderMaterial* material = nullptr;
    if (auto* given = dynamic_cast<const kvoRenderMaterial*>(&spec))
        material = new (std::nothrow) kvoRenderMaterial(*given);
    else if (auto* item = dynamic_cast<const kvoMaterialSpec*>(&spec))
        material = new (std::nothrow) kvoRenderMaterial(*item);
    if (!material) return 0;
    material->SetWholeEntity(0);
    // Repeated ids are dropped: 5, 5, 7 adds 5 and 7 once each.
    for (int32_t id : faceIds)
        if (std::find(material->FaceIds().begin(), material->FaceIds().end(), id) ==
            material->FaceIds().end())
            material->FaceIds().push_back(id);
    const std::vector<int32_t> ours = material->FaceIds();
    // Taken before the new material is linked. Afterwards it would be listed among the older ones
    // and, sharing every face with itself, be offered for deletion.
    const std::vector<kvoRenderProps*> older = LiveChildren(container);
    auto* props = new (std::nothrow) kvoRenderProps(material, -1);
    if (!props) {
        delete material;
        return 0;
    }
    if (!thelist->Insert(props)) {
        delete props;
        return 0;
    }
    LINK_AddPCLink(container, props, LINK_RENDER_PROPS, 0, LINK_CLASS_NORMAL);
    props->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    props->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);

    for (kvoRenderProps* other : older) {
        kvoRenderMaterial* m = other->GetMaterial();
        // A material of the whole entity is left alone; only face materials compete for faces.
        if (!m || m->WholeEntity()) continue;
        std::vector<int32_t> common;
        for (int32_t id : m->FaceIds())
            if (std::find(ours.begin(), ours.end(), id) != ours.end()) common.push_back(id);
        if (common.empty()) continue;
        // Older faces 1, 2, 3 against new 2, 3 share two of three, so the older list is cut to 1.
        // Older 2, 3 against new 1, 2, 3 share both, so the user is asked; a refusal falls through
        // to the trimming below.
        if (common.size() == m->FaceIds().size()) {
            const char* name = container->GetName(nullptr, 0);
            const std::string question = std::string(name ? name : "") + SS_Text(kAskDeleteOlder) +
                                         "\n" + SS_Text(kAskDeleteOlderHint);
            const std::string title = SS_Text(kFaceColoursTitle);
            if (DLG_MessageBox(question.c_str(), title.c_str(), 4)) {
                other->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
                // Without an open undo command the flag is set here.
                if (!other->m_flags.deleted) other->m_flags.SetDeleted(2);
                continue;
            }
        }
        // Recorded before the erase, while the list is still complete.
        other->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        std::vector<int32_t>& ids = m->FaceIds();
        ids.erase(std::remove_if(ids.begin(), ids.end(),
                                 [&](int32_t id) {
                                     return std::find(common.begin(), common.end(), id) !=
                                            common.end();
                                 }),
                  ids.end());
    }
    return 1;
}

short kvoRenderSpec::Apply(EntSelection* selection, kvoRenderSpec* spec) {
    if (!spec) spec = this;
    // Counted anew at each use because the pick may change the selection.
    auto count = [&] { return selection && gHooks.count ? gHooks.count(selection) : 0L; };
    const bool faces = spec->ApplyToFaces() != 0 && dynamic_cast<kvoMaterialSpec*>(spec);
    if (spec->ApplyToFaces() && count() == 0 && selection && gHooks.pickFaces)
        gHooks.pickFaces(selection);
    short result = 0;
    // The faces picked, by container, in the order the containers were met.
    std::vector<EntData*> order;
    std::map<EntData*, std::vector<int32_t>> picked;
    const long n = count();
    for (long i = 0; i < n && gHooks.item; ++i) {
        std::vector<int32_t> ids;
        EntData* e = gHooks.item(selection, i, &ids);
        if (!e) continue;
        if (faces && e->m_flags.type == ENT_SOLID) {
            EntData* container = e;
            if (SolidClass* c = SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(e), 1))
                container = c;
            // Tested before the map is indexed: indexing creates the entry, and the container
            // would then never enter the order.
            if (!picked.count(container)) order.push_back(container);
            std::vector<int32_t>& to = picked[container];
            for (int32_t id : ids)
                if (id > 0) to.push_back(id);
            continue;
        }
        result = short(result + spec->Apply(e));
    }
    // The vector is walked because the map sorts by address. A container whose picked ids were all
    // 0 or less has an empty list and adds nothing to the result.
    for (EntData* container : order)
        result = short(result + RENU_AddFaceMaterial(container, picked[container], *spec));
    if (gHooks.finish) gHooks.finish();
    return result;
}
