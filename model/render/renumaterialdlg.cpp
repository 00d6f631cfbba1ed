/*
 * Runs the material editing and library saving steps, while the dialogs themselves are callbacks
 * held in one shared RenderMaterialDialogs object. Callers fill that object through
 * RENU_MaterialDialogs before use; without the needed callback an edit or a library prompt returns
 * 0. Editing resolves an entity to its render properties, material and owner, then marks the
 * properties edited once the dialog accepts. Saving builds a file name from category and name,
 * writes to a temporary file and commits it over the target.
 */
#include "model/render/renumaterialdlg.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/entedithooks.h"
#include "foundation/basics/replacefile.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/folder_c.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/renderutils.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr const char* kSource = "modeling/photorender/renderutils";
constexpr short kMaterialsFolder = 11;

RenderMaterialDialogs gDialogs;

EntData* LinkParent(EntData* e, short kind) {
    for (SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
        if (r->kind == kind && r->direction == LINK_DIR_PARENT && r->target) return r->target;
    return nullptr;
}

// A solid's history followed to its first solid, then the last solid of that history.
EntData* LastOfHistory(EntData* e) {
    // Null and non-solid entities come back unchanged, so callers can pass the result of a failed
    // link search straight in. A solid with no solid at the start of its history also stands for
    // itself.
    if (!e || e->m_flags.type != ENT_SOLID) return e;
    EntData* first = SOLIDU_GetFirstHistoryParent(e);
    if (!first || first->m_flags.type != ENT_SOLID) return e;
    SolidClass* last = SOLIDU_GetLastHistory(static_cast<SolidClass*>(first), 0, 0, 0);
    return last ? last : first;
}

// The last part of the name; empty for "." or "..", which name no file.
std::string PlainName(const std::string& text) {
    const size_t slash = text.rfind('/');
    // Without a slash the whole text is the name. A text ending in a slash gives an empty string,
    // which the caller refuses.
    std::string s = slash == std::string::npos ? text : text.substr(slash + 1);
    return s == "." || s == ".." ? std::string() : s;
}

} // namespace

RenderMaterialDialogs& RENU_MaterialDialogs() {
    return gDialogs;
}

short RENU_EditMaterialDlg(EntData* entity) {
    if (!entity) return 0;
    kvoRenderProps* props = nullptr;
    kvoRenderMaterial* material = nullptr;
    EntData* owner = nullptr;
    if (entity->m_flags.type == ENT_RENDERPROPS) {
        props = dynamic_cast<kvoRenderProps*>(entity);
        if (!props) return 0;
        material = props->GetMaterial();
        // Starting from the properties, the owner is reached backwards through the parent link,
        // and may be null if no such link exists.
        owner = LastOfHistory(LinkParent(entity, LINK_RENDER_PROPS));
    } else {
        owner = LastOfHistory(entity);
        EntData* lookup = owner;
        // The container is used only to look up the properties; owner stays the last solid of the
        // history, and that is what the dialog receives.
        if (owner && owner->m_flags.type == ENT_SOLID)
            if (SolidClass* c = SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(owner), 0))
                lookup = c;
        if (!RENU_GetEntMainRenderProps(lookup, &props, &material, nullptr)) return 0;
    }
    if (!material || !props || !gDialogs.editMaterial) return 0;
    // The dialog gets an owner only for a material that covers the whole entity.
    if (!material->WholeEntity()) owner = nullptr;
    if (auto* edit = DLG_EntEditHooks().edit) edit(-5);
    const short ok = gDialogs.editMaterial(material, owner);
    // Called before ok is tested, so the -5 call above is matched by a -4 call on cancel too.
    if (auto* edit = DLG_EntEditHooks().edit) edit(-4);
    if (!ok) return 0;
    DLG_EntEditUpdate(0);
    props->m_edited = 1;
    if (gDialogs.markChanged) gDialogs.markChanged();
    return 1;
}

short RENU_AddMaterialToLib(kvoRenderMaterial& material, const std::string& category,
                            const std::string& name) {
    // Category and name are joined before the cut, so "Metals/" with "Brass" gives "Brass" and the
    // file Brass.pwm, while "Metals" with "Brass" gives MetalsBrass.pwm. With "Metals/" and ".."
    // nothing is left and the save is refused.
    const std::string file = PlainName(category + name);
    if (file.empty() || category.empty() || name.empty()) return 0;
    kvoFolder folder(kMaterialsFolder, "", "", 1, 31);
    std::string full;
    if (!folder.BuildFullName(file + ".pwm", full)) {
        MSGLOG_AddErrorMsg("RENU_AddMaterialToLibDlg , !folder.GetFullName(BaseFile, fullname)",
                           kSource, __LINE__);
        return 0;
    }
    // The library's own file: one of the same name is replaced, as before.
    FILE_ReplacingFile out(full, FILE_ReadOnlyTarget::replaced);
    // Tested before the material's flags change, so a target that cannot be opened leaves the
    // material untouched.
    if (!out.Good()) return 0;
    material.SetSysDefined(0);
    material.SetImgAllowed(1);
    // WriteSpecFile opens the file by its name; the commit syncs what it wrote.
    const short written =
        material.WriteSpecFile(out.Temporary().c_str(), category.c_str(), name.c_str());
    // The material takes the new file name only after the commit, so it never points to a file
    // that failed to be written.
    if (!written || !out.Commit()) return 0;
    material.SetFileName(full.c_str());
    // The library's folder listing is read anew.
    FILE_CacheFolders(FILE_CacheFolders(false));
    return 1;
}

short RENU_AddMaterialToLibDlg(kvoRenderMaterial& material) {
    if (!gDialogs.askNameAndCategory) return 0;
    std::string category, name;
    const short ok = gDialogs.askNameAndCategory(&category, &name);
    if (!ok) return ok;
    // A failed save only skips addUserMaterial; the return value is still the dialog's own answer.
    if (RENU_AddMaterialToLib(material, category, name) && gDialogs.addUserMaterial)
        gDialogs.addUserMaterial(material);
    return ok;
}
