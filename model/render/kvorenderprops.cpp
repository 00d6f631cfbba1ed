/*
 * Keeps an object's render properties as an entity that owns one render material, and moves them
 * to and from drawing records. WriteOther and ReadOther frame the record, while Write and Read
 * handle its fields, whose set depends on the record version, and pass the middle part to the
 * material's own Write and Read. The material pointer has one owner: the constructor and
 * SetMaterial take it over, assignment clones it, and the destructor deletes it. The double-sided
 * flag starts from the material's library file and is stored as a field of its own afterwards.
 */
#include "model/render/kvorenderprops.h"
#include "model/render/wholecopyundo.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/entities/entheader.h"
#include "model/entities/enttypes.h"
#include "model/filemgr/native_reader.h"
#include "model/render/kvorendermaterial.h"
#include "model/undo/undo.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// Reads the flag from the material's library file. A file name of one character or less counts as
// no file, and the answer is then 0, as it is when the key is absent.
short DoubleSidedOf(const kvoRenderMaterial* m) {
    if (!m || std::strlen(m->FileName()) <= 1) return 0;
    IniFile ini(m->FileName(), false);
    return ini.GetBool("Preview", "DoubleSided", false) ? 1 : 0;
}

} // namespace

// Drawing-file version 7 and below gives record version 2, version 8 gives 4, and version 9 and
// above gives 6. Write and Read test this number to decide which fields the record holds.
short RENPROPS_RecordVersion(short fileVersion) {
    return fileVersion <= 7 ? 2 : fileVersion == 8 ? 4 : 6;
}

// Takes ownership of the material, which the destructor deletes, so the caller must not delete it
// or share it with another owner.
kvoRenderProps::kvoRenderProps(kvoRenderMaterial* material, long faceId)
    : m_faceId(faceId), m_material(material) {
    m_flags.type = ENT_RENDERPROPS;
    m_flags.subtype = 0;
    m_flags.membership = 1;
    m_doubleSided = DoubleSidedOf(material);
}

// EntData is built fresh rather than copied, so the entity header does not come along. The
// material pointer is still null here, so the assignment below clones the other one's material.
kvoRenderProps::kvoRenderProps(const kvoRenderProps& other) : EntData() {
    m_flags.type = ENT_RENDERPROPS;
    m_flags.membership = 1;
    *this = other;
}

// Leaves the entity header alone and copies the flags, the face id and the material. Afterwards
// either both objects have a material, each its own, or neither has one, unless the allocation
// fails.
kvoRenderProps& kvoRenderProps::operator=(const kvoRenderProps& other) {
    if (this == &other) return *this;
    m_edited = other.m_edited;
    m_shadowCast = other.m_shadowCast;
    m_shadowReceive = other.m_shadowReceive;
    m_doubleSided = other.m_doubleSided;
    m_backdrop = other.m_backdrop;
    m_legacy = other.m_legacy;
    m_faceId = other.m_faceId;
    // With a material on both sides the existing object is assigned in place, so pointers handed
    // out by GetMaterial stay valid. The whole-entity flag is then set explicitly to match the
    // source.
    if (m_material && other.m_material) {
        *m_material = *other.m_material;
        m_material->SetWholeEntity(other.m_material->WholeEntity());
    } else if (m_material) {
        delete m_material;
        m_material = nullptr;
    } else if (other.m_material) {
        m_material = new (std::nothrow) kvoRenderMaterial(*other.m_material);
    }
    return *this;
}

kvoRenderProps::~kvoRenderProps() {
    delete m_material;
}

// Takes ownership and deletes the former material, except when the same pointer is handed in
// again. The double-sided flag is overwritten from the new material's file, so a caller with its
// own value must set it after this call.
void kvoRenderProps::SetMaterial(kvoRenderMaterial* material) {
    if (material != m_material) delete m_material;
    m_material = material;
    m_doubleSided = DoubleSidedOf(material);
}

kvoRenderMaterial* kvoRenderProps::GetMaterial(kvoRenderMaterial** out) const {
    if (out) *out = m_material;
    return m_material;
}

short kvoRenderProps::SetTxSpace(kvoShaderTxSpace* space) {
    if (!m_material) return 0;
    return m_material->SetShaderTxSpace(space);
}

kvoShaderTxSpace* kvoRenderProps::GetTxSpace(kvoShaderTxSpace** out) const {
    kvoShaderTxSpace* s = m_material ? m_material->TxSpace() : nullptr;
    if (out) *out = s;
    return s;
}

// Returns 101 when there is no material to write, else the material's own result. A version 4
// record, for example, holds the version, the face id, five flag characters, the presence mark,
// the material and the name. Read must take the fields in the same order.
short kvoRenderProps::Write(long file, char mode, short fileVersion) {
    const short version = RENPROPS_RecordVersion(fileVersion);
    FILEIO_write_short(file, mode, version);
    FILEIO_write_long(file, mode, int32_t(m_faceId));
    if (version >= 3) FILEIO_write_char(file, mode, m_edited ? 1 : 0);
    if (version >= 2) {
        FILEIO_write_char(file, mode, m_shadowCast ? 1 : 0);
        FILEIO_write_char(file, mode, m_shadowReceive ? 1 : 0);
        FILEIO_write_char(file, mode, m_doubleSided ? 1 : 0);
        FILEIO_write_char(file, mode, m_backdrop ? 1 : 0);
    }
    // The pointer field serves as a presence mark of 1 or 0; Read expects a material after it when
    // it is not zero.
    FILEIO_write_pointer(file, mode, m_material ? 1u : 0u);
    short result = 101;
    if (m_material) {
        result = m_material->Write(file, mode, fileVersion);
        if (version >= 4) {
            // The entity's own name only: the label made up for it changes with its material.
            FILEIO_write_nstring(file, mode, StoredName() ? StoredName() : "");
        }
    }
    if (version == 5) FILEIO_write_char(file, mode, m_legacy ? 1 : 0);
    return result;
}

// Returns 101 when the fields were read, 100 for a failed or overrun read and 102 when no material
// could be allocated. A version 1 record has just the face id, the presence mark and the material,
// so the flags keep the values they had. A negative end means that the end of the record is not
// known.
short kvoRenderProps::Read(long file, char mode, short version, long end) {
    m_faceId = FILEIO_read_long(file, mode);
    if (version >= 3) m_edited = FILEIO_read_char(file, mode) != 0;
    if (version >= 2) {
        m_shadowCast = FILEIO_read_char(file, mode) != 0;
        m_shadowReceive = FILEIO_read_char(file, mode) != 0;
        m_doubleSided = FILEIO_read_char(file, mode) != 0;
        m_backdrop = FILEIO_read_char(file, mode) != 0;
    }
    const uint32_t present = FILEIO_read_pointer(file, mode);
    // The failure check comes before the mark is used, so that a broken read does not start a
    // material.
    if (fileio_ReadFailed()) return 100;
    if (present) {
        if (!m_material) m_material = new (std::nothrow) kvoRenderMaterial;
        if (!m_material) return 102;
        const short r = m_material->Read(file, mode);
        if (r == 100 || fileio_ReadFailed()) return 100;
        // A material that ran past the record's end has eaten data of what follows, so reading
        // stops before the name.
        if (end >= 0 && FILEIO_Tell(file) > end) return 100;
        if (version >= 4) {
            char part[257] = "";
            FILEIO_read_nstring(file, mode, part, sizeof part);
            SetPartName(part);
        }
    }
    if (version == 5) m_legacy = FILEIO_read_char(file, mode) != 0;
    if (fileio_ReadFailed()) return 100;
    return 101;
}

short kvoRenderProps::WriteOther(long file, char mode, short flavour) {
    if (!file) return ENT_READ_FAILED;
    // The position is taken before the record is written and handed to FILEIO_SetDataSize after
    // it, so these three calls must keep their order.
    const long at = FILEIO_GetDataPos(file, mode);
    Write(file, mode, flavour);
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short kvoRenderProps::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    // Any other version is declined: the drawing reader keeps the record as it stands.
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, 6, &end, &version)) return r;
    const short r = Read(file, mode, version, end);
    // A record that is not read whole, to the byte, is declined and kept raw.
    if (r != 101 || fileio_ReadFailed() || (end >= 0 && FILEIO_Tell(file) != end))
        return ENTU_DeclineDamaged(file, mode, -1);
    return ENT_READ_KEEP;
}

void kvoRenderProps::Undo(UndoActionType action, UndoFlagType flag) {
    // An action out of range is dropped here. Of the others, a data change saves a whole copy of
    // this entity, the point, flag and removal actions go to EntData, and the rest do nothing.
    if (!UndoActionInRange(action, __FILE__, __LINE__)) return;
    switch (action) {
    case UNDO_MISC_DATA:
        WholeCopyUndo<kvoRenderProps, ENT_RENDERPROPS>::Save(this);
        break;
    case UNDO_PTS:
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_FLAG:
        EntData::Undo(action, flag);
        break;
    default:
        break;
    }
}

// The matrix is not used, since render properties have no geometry. The copy constructor leaves
// the header out, so it is copied here and then given entity id 0 and no selection, which keeps
// the copy from passing for the original.
EntData* kvoRenderProps::Copy(Matrix4 const&) {
    auto* c = new (std::nothrow) kvoRenderProps(*this);
    if (!c) return nullptr;
    c->m_flags = m_flags;
    // A plain render-properties entity, whatever kind this one is (the drawing's render
    // settings copy into one).
    c->m_flags.SetType(ENT_RENDERPROPS);
    c->m_flags.SetSubType(0);
    c->m_flags.entityId = 0;
    c->m_flags.selected = 0;
    return c;
}

// Without a buffer the text goes into one static array, which the next such call overwrites. The
// full form adds an underscore and the material's full name, or the entity id when there is no
// material. Text that is too long is cut and still terminated.
char* kvoRenderProps::GetSubName(char* buf, short len, short full) {
    static char shared[256];
    // The label of render properties in lists, in the user's language.
    std::string text = SS_Text(kStr3633_RenderProperties);
    if (full) {
        text += "_";
        if (m_material)
            text += m_material->FullName();
        else
            text += std::to_string(m_flags.entityId);
    }
    char* out = buf && len > 0 ? buf : shared;
    const size_t size = buf && len > 0 ? size_t(len) : sizeof shared;
    std::snprintf(out, size, "%s", text.c_str());
    return out;
}

// Must run before a drawing with such records is read, since it is what ties the entity type to
// its maker. The maker gives null when memory runs out.
void RENPROPS_RegisterReader() {
    NATIVE_SetEntityMaker(ENT_RENDERPROPS,
                          []() -> EntData* { return new (std::nothrow) kvoRenderProps(); });
}
