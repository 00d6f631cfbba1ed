/*
 * Reads, writes and names library render items, each an ini file with a category, a name and two
 * flags, and finds the cached preview picture by a name built from the first two. A spec counts as
 * valid only when path, category and name are all filled. Names and file paths go into the
 * caller's buffer or, without one, into static buffers that a later call overwrites. The preview
 * is loaded when first asked for and then kept. Applying a material to an entity places the undo
 * calls around the change, according to whether the entity had render properties before.
 */
#include "model/render/renderlibitem.h"

#include "foundation/inicache/iniutils.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/exchange/folder_c.h"
#include "model/render/kvorenderprops.h"
#include "model/render/renderutils.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

// Cuts a text that is too long and still ends it with a null within size; a null source gives an
// empty text.
void CopyText(char* to, const char* from, size_t size) {
    if (!to || size == 0) return;
    std::snprintf(to, size, "%s", from ? from : "");
}

// Without a usable buffer the caller gets the text passed in, which for Category and Name is the
// spec's own storage: it changes with the spec and must not outlive it.
const char* Out(const char* text, char* buf, unsigned short len) {
    if (buf && len) {
        CopyText(buf, text, len);
        return buf;
    }
    return text;
}

} // namespace

kvoRenderSpec::kvoRenderSpec(long kindFolderId, const char* path, const char* infoSection)
    : m_kindFolder(kindFolderId) {
    // The section name is stored before the read below, which asks GetInfoSection where to look.
    if (infoSection) CopyText(m_infoSection, infoSection, sizeof m_infoSection);
    // The kinds read their own sections through their own ReadSpecFile after construction.
    // The cached preview is read when it is first asked for: a library of thousands of library
    // items lists its preview folder only for the pictures it shows.
    if (path && path[0]) kvoRenderSpec::ReadSpecFile(path);
}

kvoRenderSpec::kvoRenderSpec(const kvoRenderSpec& other) {
    *this = other;
}

// A preview that is already loaded is copied with its pixels, so the copy need not read the file
// again.
kvoRenderSpec& kvoRenderSpec::operator=(const kvoRenderSpec& other) {
    if (this == &other) return *this;
    m_sysDefined = other.m_sysDefined;
    m_imgAllowed = other.m_imgAllowed;
    CopyText(m_path, other.m_path, sizeof m_path);
    CopyText(m_imgFile, other.m_imgFile, sizeof m_imgFile);
    CopyText(m_category, other.m_category, sizeof m_category);
    CopyText(m_name, other.m_name, sizeof m_name);
    CopyText(m_infoSection, other.m_infoSection, sizeof m_infoSection);
    m_preview = other.m_preview;
    m_kindFolder = other.m_kindFolder;
    return *this;
}

void kvoRenderSpec::SetPreviewImgFile(const char* name) {
    CopyText(m_imgFile, name, sizeof m_imgFile);
}

void kvoRenderSpec::SetFileName(const char* path) {
    CopyText(m_path, path, 255);
}

// The path is taken over last, once both category and name were found. A return of 0 can therefore
// leave m_category or m_name changed while m_path is still the old one.
short kvoRenderSpec::ReadSpecFile(const char* path) {
    if (!path || !path[0]) return 0;
    IniFile ini(path, false);
    ini.GetStr(GetInfoSection(), "Category", "", m_category, sizeof m_category);
    if (!m_category[0]) return 0;
    ini.GetStr(GetInfoSection(), "Name", "", m_name, sizeof m_name);
    if (!m_name[0]) return 0;
    CopyText(m_path, path, 255);
    m_sysDefined = ini.GetBool(GetInfoSection(), "SysDefined", false);
    m_imgAllowed = ini.GetBool("Preview", "ImgAllowed", true);
    return 1;
}

// A null or empty path means the one already held. A category or name passed in replaces the
// stored one even when the call then returns 0 because the other is missing.
short kvoRenderSpec::WriteSpecFile(const char* path, const char* category, const char* name) {
    const std::string target = path && path[0] ? path : m_path;
    if (category) CopyText(m_category, category, sizeof m_category);
    if (name) CopyText(m_name, name, sizeof m_name);
    if (target.empty() || !m_category[0] || !m_name[0]) return 0;
    if (target != m_path) CopyText(m_path, target.c_str(), 255);
    IniFile ini(target, true);
    ini.PurgeFile();
    ini.PutStr(GetInfoSection(), "Category", m_category);
    ini.PutStr(GetInfoSection(), "Name", m_name);
    // Only values that differ from the defaults in ReadSpecFile (SysDefined false, ImgAllowed
    // true) are written; an entry that is absent reads back as its default.
    if (m_sysDefined)
        ini.PutBool(GetInfoSection(), "SysDefined", true);
    else
        ini.PurgeEntry(GetInfoSection(), "SysDefined");
    if (m_imgAllowed)
        ini.PurgeEntry("Preview", "ImgAllowed");
    else
        ini.PutBool("Preview", "ImgAllowed", false);
    return 1;
}

bool kvoRenderSpec::IsValidSpec() const {
    return m_path[0] && m_category[0] && m_name[0];
}

// The type alone decides; the subtype plays no part.
bool kvoRenderSpec::IsRenderableEnt(unsigned char type, unsigned char) const {
    switch (type) {
    case 2:
    case 3:
    case 4:
    case 15:
    case 22:
    case 25:
    case 36:
        return true;
    default:
        return false;
    }
}

// A width of 0 stands for not loaded yet. A picture that cannot be read leaves it at 0 too, so the
// next call tries again and finds one made in the meantime.
const kvoRenderImage& kvoRenderSpec::GetPreviewImg() {
    if (m_preview.Width() == 0)
        if (const char* cache = _MakeFileName("bmp", "pwi")) m_preview = kvoRenderImage(cache);
    return m_preview;
}

// Gives 0 when the file was deleted and -1 otherwise. The picture in memory is not cleared, so
// GetPreviewImg goes on returning one it has already loaded.
int kvoRenderSpec::ClrPreviewImg() {
    const char* cache = _MakeFileName("bmp", "pwi");
    if (!cache || !cache[0]) return -1;
    return ::unlink(cache);
}

const char* kvoRenderSpec::Category(char* buf, unsigned short len) const {
    return Out(m_category, buf, len);
}
const char* kvoRenderSpec::Name(char* buf, unsigned short len) const {
    return Out(m_name, buf, len);
}
const char* kvoRenderSpec::FullName(char* buf, unsigned short len) const {
    return _MakeName(1, buf, len, nullptr);
}
bool kvoRenderSpec::IsNoneCat() const {
    return strcasecmp(m_category, "<None>") == 0;
}
bool kvoRenderSpec::IsNoneName() const {
    return strcasecmp(m_name, "<None>") == 0;
}

// Category "Metal" and name "Steel" give "Metal.Steel" with the default separator, but plain
// "Steel" when full is 0 or the category is <None>. Without a buffer the result is cut to 127
// characters and lies in one array shared by all specs, so copy it before the next such call.
const char* kvoRenderSpec::_MakeName(short full, char* buf, unsigned short len,
                                     const char* separator) const {
    static char shared[128];
    std::string text = m_name;
    if (full && m_category[0] && !IsNoneCat())
        text = std::string(m_category) + (separator ? separator : ".") + m_name;
    if (buf && len) {
        CopyText(buf, text.c_str(), len);
        return buf;
    }
    CopyText(shared, text.c_str(), sizeof shared);
    return shared;
}

// A lookup tries the file's own name, then the folder listing, then a built name; a call for
// writing goes straight to the built name. A missing extension, a negative folder id or a stem
// that could lead out of the folder gives null.
const char* kvoRenderSpec::MakeFile(const char* extension, const char* subfolder, const char* base,
                                    char* buf, unsigned short len, bool forWriting) const {
    // Lookups and writes have separate buffers, so one path of each kind can be held at the same
    // time; two lookups without a buffer of their own share the first.
    static char shared[2][512];
    if (!extension || m_kindFolder < 0) return nullptr;
    char* out = buf && len ? buf : shared[forWriting ? 1 : 0];
    const size_t size = buf && len ? len : sizeof shared[0];
    const std::string stem = base ? base : _MakeName(1, nullptr, 0, "");
    // The cache belongs in the library: a name that names another folder has no file there.
    if (stem.empty() || stem.find('/') != std::string::npos || stem.find("..") != std::string::npos)
        return nullptr;
    const std::string file = stem + "." + extension;
    // For a lookup, a name ending up with "<None>.bmp" in it comes back as the bare file name,
    // with no folder searched.
    if (!forWriting && file.find("<None>.bmp") != std::string::npos) {
        CopyText(out, file.c_str(), size);
        return out;
    }
    std::string sub = subfolder ? subfolder : "";
    // Both folder calls below get the subfolder with a closing slash: "pwi" becomes "pwi/".
    if (!sub.empty() && sub.back() != '/') sub += '/';
    std::string full;
    // A picture is looked up by its own name first: listing a folder of thousands of pictures
    // for each one shown costs more than the whole library's load.
    if (!forWriting && FILE_FindFolderFile(short(m_kindFolder), sub, file, full)) {
        CopyText(out, full.c_str(), size);
        return out;
    }
    kvoFolder folder(short(m_kindFolder), sub, "", 1, 31);
    if ((!forWriting && folder.GetFullName(file, full)) || folder.BuildFullName(file, full)) {
        CopyText(out, full.c_str(), size);
        return out;
    }
    return forWriting ? nullptr : out;
}

const char* kvoRenderSpec::_MakeFileName(const char* extension, const char* subfolder,
                                         const char* base, char* buf, unsigned short len) const {
    return MakeFile(extension, subfolder, base, buf, len, false);
}

const char* kvoRenderSpec::_MakeFileNameForWriting(const char* extension, const char* subfolder,
                                                   const char* base, char* buf,
                                                   unsigned short len) const {
    return MakeFile(extension, subfolder, base, buf, len, true);
}

kvoMaterialSpec::kvoMaterialSpec(const char* path) : kvoRenderSpec(11, path, "Material") {}

// A solid is accepted whether selected or not, while an entity of another type must be selected.
// The result is 0 when nothing was attempted: a null entity, an unselected one, or a target whose
// type cannot be rendered.
short kvoMaterialSpec::Apply(EntData* entity) {
    if (!entity) return 0;
    EntData* target = entity;
    if (entity->m_flags.type == ENT_SOLID) {
        // A solid with a history container passes the material on to that container, which first
        // takes over the solid's selected state; without one the solid itself is the target.
        if (SolidClass* container =
                SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(entity), 1)) {
            container->m_flags.SetSelected(entity->m_flags.selected);
            target = container;
        }
    } else if (!entity->m_flags.selected) {
        return 0;
    }
    // The test is made on the target, since the container replaces the solid from here on.
    if (!IsRenderableEnt(target->m_flags.type, target->m_flags.subtype)) return 0;
    kvoRenderProps* old = nullptr;
    RENU_GetEntMainRenderProps(target, &old, nullptr, nullptr);
    // Existing properties must be recorded before RENU_SetEntMaterial runs; recorded afterwards,
    // they would already hold the new material.
    if (old) {
        old->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        old->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
    }
    kvoRenderProps* received = nullptr;
    RENU_SetEntMaterial(target, *this, &received);
    // Properties that first appear with this call could not be recorded beforehand, so their undo
    // calls follow it. Where old was set, the calls above have already covered the change.
    if (!old && received) {
        received->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        received->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    }
    return 1;
}
