/*
 * Keeps, stores and copies a sound entity whose recorded bytes sit behind a shared pointer, so
 * copies and undo records point at one block instead of duplicating it. WriteOther fixes the field
 * order of the file record; ReadOther must take the fields in that order and sets the members
 * after the whole record has been read. Undo state travels as a heap-allocated Unit whose address
 * is what the undo list stores. Drawing, picking and the tool go through hooks; until these are
 * set, drawing does nothing and the other two return 0.
 */
#include "model/annotations/sound.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/mat.h"
#include "model/entities/entheader.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/undo/undo.h"

#include <cstring>
#include <new>

namespace {

SoundViewHooks gHooks;

// The undo snapshot. Its share in data keeps the recorded bytes alive even when the entity has
// since been given others.
struct Unit {
    FileNameSpec file;
    unsigned char flag = 0;
    SoundClass::Bytes data;
};

void ReleaseUnit(long* data);

// A restore uses its record up: the undo list frees only the record's bytes afterwards.
short RestoreUnit(EntData* e, long* data, long length) {
    // The record holds the address of a Unit, not the Unit itself, so its length must be that of a
    // pointer.
    if (!e || !data || e->m_flags.type != ENT_SOUND || length != long(sizeof(Unit*))) return 0;
    Unit* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    if (!saved) return 0;
    auto* s = static_cast<SoundClass*>(e);
    s->m_file = saved->file;
    s->m_flag = saved->flag;
    s->m_data = saved->data;
    ReleaseUnit(data);
    // With the address zeroed, a later ReleaseUnit on the same record deletes null instead of the
    // same Unit twice.
    std::memset(data, 0, sizeof saved);
    return 1;
}

void ReleaseUnit(long* data) {
    if (!data) return;
    Unit* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    delete saved;
}

// Fills out with at most size - 1 characters and a terminator, so a stored text that takes up the
// whole field loses its last character.
void ReadFixed(long file, char mode, char* out, size_t size) {
    std::vector<char> buffer(size + 1, '\0');
    FILEIO_read_string(file, mode, buffer.data(), long(size));
    std::memcpy(out, buffer.data(), size - 1);
    out[size - 1] = '\0';
}

} // namespace

void SOUND_SetViewHooks(SoundViewHooks const& hooks) {
    gHooks = hooks;
}

SoundClass::SoundClass() {
    m_flags.SetType(ENT_SOUND);
}

SoundClass::SoundClass(Bytes data) : SoundClass() {
    m_data = std::move(data);
}

SoundClass::SoundClass(FileNameSpec const* file) : SoundClass() {
    if (file) m_file = *file;
}

short SoundClass::WriteOther(long file, char mode, short) {
    if (!file) return ENT_READ_FAILED;
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_string(file, mode, m_file.name, sizeof m_file.name);
    FILEIO_write_string(file, mode, m_file.path, sizeof m_file.path);
    FILEIO_write_short(file, mode, m_file.volume);
    FILEIO_write_long(file, mode, m_file.dirID);
    // These two zeros stand where ReadOther takes a short and a long and drops them; both sides
    // must keep them or the later fields shift.
    FILEIO_write_short(file, mode, 0);
    FILEIO_write_long(file, mode, 0);
    FILEIO_write_char(file, mode, char(m_flag));
    const long n = DataLength();
    FILEIO_write_long(file, mode, int32_t(n));
    if (n > 0) FILEIO_write_rawdata(file, mode, m_data->data(), n);
    FILEIO_write_long(file, mode, 0);
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short SoundClass::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, 1, &end, &version)) return r;
    auto damaged = [&] { return ENTU_DropDamagedRecord(file, mode, end); };
    FileNameSpec f;
    ReadFixed(file, mode, f.name, sizeof f.name);
    ReadFixed(file, mode, f.path, sizeof f.path);
    f.volume = FILEIO_read_short(file, mode);
    f.dirID = FILEIO_read_long(file, mode);
    FILEIO_read_short(file, mode);
    FILEIO_read_long(file, mode);
    const unsigned char flag = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    const long n = FILEIO_read_long(file, mode);
    if (fileio_ReadFailed()) return damaged();
    // The length is checked against what the record can hold before anything is allocated.
    const long here = FILEIO_Tell(file);
    // With a known end the sound must fit before it: at position 900 in a record ending at 1000, a
    // length of 101 is damaged and 100 passes. Without one (end is -1) the rest of the file is the
    // limit.
    if (n < 0 || n > kSoundMaxBytes || (end >= 0 && here >= 0 && n > end - here) ||
        (end < 0 && n > FILEIO_Remaining(file)))
        return damaged();
    Bytes data;
    if (n > 0) {
        auto bytes = std::make_shared<std::vector<unsigned char>>(size_t(n));
        if (FILEIO_read_rawdata(file, mode, bytes->data(), n) != n || fileio_ReadFailed())
            return damaged();
        data = std::move(bytes);
    }
    FILEIO_read_long(file, mode);
    if (fileio_ReadFailed()) return damaged();
    if (end >= 0) {
        const long now = FILEIO_Tell(file);
        // Having read past the end means the fields and the record's size disagree; stopping short
        // of it is fine, and the seek skips what is left.
        if (now < 0 || now > end) return ENT_READ_FAILED;
        FILEIO_Seek(file, mode, end);
    }
    // Nothing was written to the members before this point, so a failed read leaves them as they
    // were.
    f.refNum = 0;
    f.stream = 0;
    m_file = f;
    m_flag = flag;
    m_data = std::move(data);
    return ENT_READ_KEEP;
}

void SoundClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, __FILE__, __LINE__)) return;
    switch (action) {
    case UNDO_MISC_DATA: {
        if (!undo) return;
        auto* copy = new (std::nothrow) Unit{m_file, m_flag, m_data};
        if (!copy) return;
        // The list is handed the bytes of the pointer variable, hence the address of copy and its
        // size. When it refuses the record, the snapshot still belongs to this method and is
        // deleted here.
        if (!undo->SaveMiscData(this, reinterpret_cast<long*>(&copy), long(sizeof copy),
                                RestoreUnit, ReleaseUnit, false))
            delete copy;
        EntData::Undo(UNDO_PTS, flag);
        break;
    }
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

short SoundClass::Modify(short mode, Matrix4 m, Pt3D* p) {
    const short r = EntData::Modify(mode, m, p);
    if (mode != 3) LINK_SetRegenDue(0, this);
    return r;
}

EntData* SoundClass::Copy(Matrix4 const& m) {
    auto* c = new (std::nothrow) SoundClass;
    if (!c) return nullptr;
    if (m_pts && NumDefPts > 0) {
        // The points are transformed in a scratch vector, which leaves this entity's own points
        // untouched.
        std::vector<Pt3D> pts(m_pts, m_pts + NumDefPts);
        MAT_MultPts(NumDefPts, pts.data(), m);
        c->AssignPts(pts.data(), NumDefPts);
    }
    c->m_flags = ENTU_CopyFlags(&m_flags);
    c->m_flags.selected = 0;
    c->m_file = m_file;
    c->m_flag = m_flag;
    c->m_data = m_data;
    return c;
}

short SoundClass::EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) {
    return gHooks.pick ? gHooks.pick(this, request, box, info) : 0;
}

void SoundClass::Draw(short mode) {
    if (gHooks.draw) gHooks.draw(this, mode);
}

namespace {
SoundToolHook gTool = nullptr;
} // namespace

void SOUND_SetToolHook(SoundToolHook hook) {
    gTool = hook;
}

short SOUND_RunTool(short kind) {
    return gTool ? gTool(kind, nullptr) : 0;
}
