/*
 * Holds a model's render settings on top of the base render properties: background, foreground,
 * environment, sun and wireframe, each an owned object that may be absent. Setters take ownership,
 * and getters can make a missing setting on demand, the background from the colour preferences.
 * WriteOther and ReadOther put the base body first, then a version number, then the settings in a
 * fixed order, each behind a presence flag. Tone shaders are different: they go into the engine's
 * own list and not into this object.
 */
#include "model/render/modelrenderprops.h"
#include "model/render/wholecopyundo.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/entities/entheader.h"
#include "model/entities/enttypes.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/native_reader.h"
#include "model/preferences/prefs.h"
#include "model/render/engine/li.h"
#include "model/render/lwenvmap.h"
#include "model/render/sunlight.h"
#include "model/render/wireframeprops.h"
#include "model/undo/undo.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace {

// A record whose first block is this small held the body in a block of its own.
constexpr long kSplitFirstBlock = 18;
constexpr short kTexturesFolder = 12;

// The three cases of an owned setting: assign, destroy, or a new copy.
template <class T> void CopyOwned(T*& to, const T* from) {
    // Assigning in place keeps the held object's address, so pointers handed out earlier by the
    // getters still point to it; the delete case ends them.
    if (to && from)
        *to = *from;
    else if (to) {
        delete to;
        to = nullptr;
    } else if (from) {
        // If memory runs out, the pointer stays null and the setting counts as absent.
        to = new (std::nothrow) T(*from);
    }
}

// Takes ownership of the given object; null just drops the held one. The comparison matters when a
// caller passes back what a getter returned: without it the object would be deleted and then kept.
template <class T> void Replace(T*& held, T* given) {
    if (held != given) delete held;
    held = given;
}

// A shader without an engine shader has nothing to store and goes as absent.
template <class T> bool Stored(const T* held) {
    // The choice is made at compile time, so types not derived from kvoShader need no GetShPtr.
    if constexpr (std::is_base_of_v<kvoShader, T>)
        return held && held->GetShPtr();
    else
        return held != nullptr;
}

// The pointer field carries only a flag, 1 or 0, never an address. The body follows only after a
// 1, as ReadOwned expects.
template <class T> void WriteOwned(long file, char mode, T* held) {
    FILEIO_write_pointer(file, mode, Stored(held) ? 1u : 0u);
    if (Stored(held)) held->Write(file, mode);
}

// A present object not held yet is made empty first; an absent one leaves the held alone.
template <class T> short ReadOwned(long file, char mode, T*& held) {
    const uint32_t present = FILEIO_read_pointer(file, mode);
    if (fileio_ReadFailed()) return 100;
    if (!present) return 101;
    if (!held) held = new (std::nothrow) T;
    if (!held) return 102;
    const int r = held->Read(file, mode);
    // The reader's own 100 counts as well as a stream failure: kvoLwEnvMap::Read gives it for an
    // unknown version even when the stream itself is fine.
    return fileio_ReadFailed() || r == 100 ? 100 : 101;
}

} // namespace

// File version 8 gives 1, which has background and foreground only; 9 gives 3, which adds the
// environment, sun and wireframe. Version 2 is not written through here, but ReadOther accepts it.
short MODELRENPROPS_ModelVersion(short fileVersion) {
    return fileVersion <= 8 ? 1 : 3;
}

kvoModelRenderProps::kvoModelRenderProps() {
    m_flags.type = ENT_MODELRENDERPROPS;
    m_flags.subtype = kModelRenderPropsSubtype;
}

// The owned pointers must be null before the assignment, since CopyOwned would otherwise assign
// into or delete whatever they hold.
kvoModelRenderProps::kvoModelRenderProps(const kvoModelRenderProps& other) : kvoRenderProps(other) {
    m_flags.type = ENT_MODELRENDERPROPS;
    m_flags.subtype = kModelRenderPropsSubtype;
    *this = other;
}

// Copies the settings deeply, so the two objects share none of them. A new owned setting needs a
// line here, one in the destructor, and matching places in WriteOther and ReadOther under a higher
// version.
kvoModelRenderProps& kvoModelRenderProps::operator=(const kvoModelRenderProps& other) {
    if (this == &other) return *this;
    kvoRenderProps::operator=(other);
    CopyOwned(m_foreground, other.m_foreground);
    CopyOwned(m_background, other.m_background);
    CopyOwned(m_envMap, other.m_envMap);
    CopyOwned(m_envMapRefl, other.m_envMapRefl);
    CopyOwned(m_sunLight, other.m_sunLight);
    CopyOwned(m_wireframe, other.m_wireframe);
    return *this;
}

kvoModelRenderProps::~kvoModelRenderProps() {
    delete m_foreground;
    delete m_background;
    delete m_envMap;
    delete m_envMapRefl;
    delete m_sunLight;
    // Owned like the others, though it takes no part in the assignment or in the record.
    delete m_sunShader;
    delete m_wireframe;
}

void kvoModelRenderProps::SetForeground(kvoShaderFGround* s) {
    Replace(m_foreground, s);
}
void kvoModelRenderProps::SetBackground(kvoShaderBGround* s) {
    Replace(m_background, s);
}
void kvoModelRenderProps::SetLwEnvMap(kvoLwEnvMap* m) {
    Replace(m_envMap, m);
}
void kvoModelRenderProps::SetLwEnvMapRefl(kvoShaderRefl* s) {
    Replace(m_envMapRefl, s);
}
void kvoModelRenderProps::SetSunLightRenderProperties(SunLightRenderProperties* s) {
    Replace(m_sunLight, s);
}
void kvoModelRenderProps::SetWireframeGeometryRenderProperties(
    WireframeGeometryRenderProperties* w) {
    Replace(m_wireframe, w);
}
// Appends to the engine's list and replaces nothing, so two calls leave two more entries;
// DestroyToneList empties the list. A missing tone or one without an engine shader gives 0 and
// leaves the list alone.
short kvoModelRenderProps::SetToneShader(kvoShaderTone* tone) {
    if (!tone || !tone->GetShPtr()) return 0;
    LtShaderReference list = LiToneListGet();
    list = LiShaderReferenceAppend(list, LiShaderReferenceCreate(tone->GetShPtr()));
    return short(LiToneListSet(list));
}

short kvoModelRenderProps::DestroyToneList() {
    LtShaderReference list = LiToneListGet();
    if (!list) return 0;
    LiShaderReferenceDestroy(list);
    // The engine's list is set to null after the references are destroyed, so that a later append
    // does not start from a destroyed list.
    return short(LiToneListSet(nullptr));
}

void kvoModelRenderProps::SetSunShader(kvoShaderLight* s) {
    Replace(m_sunShader, s);
}

kvoShaderFGround* kvoModelRenderProps::GetForeground(short create) {
    if (!m_foreground && create) m_foreground = new (std::nothrow) kvoShaderFGround("none");
    return m_foreground;
}

// Asking is enough to create the setting, and WriteOther will then store it as present. The result
// is null only when memory runs out.
kvoLwEnvMap* kvoModelRenderProps::GetLwEnvMap() {
    if (!m_envMap) m_envMap = new (std::nothrow) kvoLwEnvMap;
    return m_envMap;
}

kvoShaderRefl* kvoModelRenderProps::GetLwEnvMapRefl() {
    if (!m_envMapRefl) m_envMapRefl = new (std::nothrow) kvoShaderRefl("environment");
    return m_envMapRefl;
}

SunLightRenderProperties* kvoModelRenderProps::GetSunLightRenderProperties() {
    if (!m_sunLight) m_sunLight = new (std::nothrow) SunLightRenderProperties;
    return m_sunLight;
}

WireframeGeometryRenderProperties* kvoModelRenderProps::GetWireframeGeometryRenderProperties() {
    if (!m_wireframe) m_wireframe = new (std::nothrow) WireframeGeometryRenderProperties;
    return m_wireframe;
}

// A background already held is returned unchanged. Otherwise, with create set, the preferences
// decide in this order: an enabled and named picture, then a gradient, then a plain colour.
// Without create, or without colour preferences, nothing is made and the result may be null.
kvoShaderBGround* kvoModelRenderProps::GetBackground(short create) {
    if (create) m_isDefaultBackground = 1;
    const kvoColorPrefsGroup* colours = prefs ? prefs->m_color : nullptr;
    if (!colours) return m_background;
    const std::string& picture = colours->GetBgImageName();
    if (!m_background && colours->GetEnableBgImage() && !picture.empty() && create) {
        // A picture whose full name is not found still gives a "scaled image" background, with an
        // empty file name; it does not fall through to the gradient or plain colour.
        m_background = new (std::nothrow) kvoShaderBGround("scaled image");
        if (m_background) {
            std::string full;
            kvoFolder textures(kTexturesFolder, "", "", 1, 31);
            if (!textures.GetFullName(picture, full)) full.clear();
            m_background->SetArg("file name", full.c_str());
        }
        return m_background;
    }
    if (colours->IsGradientEnabled()) {
        if (!m_background && create) {
            RGB8 top, bottom;
            colours->GetBackground(top, bottom);
            m_background = new (std::nothrow) kvoShaderBGround("graduated");
            if (m_background) {
                m_background->SetArg("top colour", top);
                m_background->SetArg("bottom colour", bottom);
            }
        }
        return m_background;
    }
    if (m_background || !create) return m_background;
    m_background = new (std::nothrow) kvoShaderBGround("plain");
    if (m_background) m_background->SetArg("colour", colours->GetBackground());
    return m_background;
}

short kvoModelRenderProps::WriteOther(long file, char mode, short flavour) {
    if (!file) return ENT_READ_FAILED;
    // Taken before the body is written, because FILEIO_SetDataSize needs the starting position
    // once everything is out.
    const long at = FILEIO_GetDataPos(file, mode);
    if (Write(file, mode, flavour) == 101) {
        const short version = MODELRENPROPS_ModelVersion(flavour);
        FILEIO_write_short(file, mode, version);
        WriteOwned(file, mode, m_background);
        WriteOwned(file, mode, m_foreground);
        // These steps mirror ReadOther: the same order and the same version limits, or the flags
        // and bodies would be read out of step.
        if (version >= 2) {
            WriteOwned(file, mode, m_envMap);
            WriteOwned(file, mode, m_envMapRefl);
        }
        if (version >= 3) {
            WriteOwned(file, mode, m_sunLight);
            WriteOwned(file, mode, m_wireframe);
        }
    }
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short kvoModelRenderProps::ReadOther(long file, char mode) {
    const long start = FILEIO_Tell(file);
    long end = -1;
    short version = 0;
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, 6, &end, &version)) return r;
    // Anything not read whole, to the byte, is declined: the drawing reader keeps the record as
    // it stands and writes it back unchanged.
    auto decline = [file, mode] { return ENTU_DeclineDamaged(file, mode, -1); };
    if (Read(file, mode, version, end) != 101) return decline();
    // The length is measured from before the record start was read. With start at 100, an end at
    // 118 means a split record and 119 does not. FILEIO_ReadRecordEnd then moves end to the second
    // block, which the last check below uses.
    if (mode == 2 && start >= 0 && end - start <= kSplitFirstBlock) {
        // The body had a block of its own; the rest follows in a second block.
        if (FILEIO_Tell(file) != end || !FILEIO_ReadRecordEnd(file, mode, &end)) return decline();
    }
    const short model = FILEIO_read_short(file, mode);
    if (fileio_ReadFailed() || model < 1 || model > 3) return decline();
    // Each read runs only while r is still 101, so the first failure skips the rest and reaches
    // the check at the end.
    short r = ReadOwned(file, mode, m_background);
    if (r == 101) r = ReadOwned(file, mode, m_foreground);
    if (r == 101 && model >= 2) r = ReadOwned(file, mode, m_envMap);
    if (r == 101 && model >= 2) r = ReadOwned(file, mode, m_envMapRefl);
    if (r == 101 && model >= 3) r = ReadOwned(file, mode, m_sunLight);
    if (r == 101 && model >= 3) r = ReadOwned(file, mode, m_wireframe);
    // Bytes left over decline the record just as missing ones do; a negative end means the end is
    // not known and skips that comparison.
    if (r != 101 || fileio_ReadFailed() || (end >= 0 && FILEIO_Tell(file) != end)) return decline();
    return ENT_READ_KEEP;
}

// Changes to the settings are saved as a copy of the whole object; other actions go to the base
// class.
void kvoModelRenderProps::Undo(UndoActionType action, UndoFlagType flag) {
    if (action != UNDO_MISC_DATA) {
        kvoRenderProps::Undo(action, flag);
        return;
    }
    WholeCopyUndo<kvoModelRenderProps, ENT_MODELRENDERPROPS>::Save(this);
}

void MODELRENPROPS_RegisterReader() {
    // The maker returns an empty object, to be filled by ReadOther, or null when memory runs out.
    NATIVE_SetEntityMaker(ENT_MODELRENDERPROPS,
                          []() -> EntData* { return new (std::nothrow) kvoModelRenderProps(); });
}
