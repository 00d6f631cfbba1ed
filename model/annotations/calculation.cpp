/*
 * Keeps two owned C strings on an entity, saves and loads them as length-prefixed text, and
 * records them for undo. WriteOther and ReadOther must agree on the order: version, first text,
 * second text. For undo, a heap copy of both texts travels through the undo list as a bare
 * pointer, which RestoreTexts puts back through SetTexts and ReleaseTexts frees. Drawing goes to a
 * marker function installed from outside and does nothing until one is set.
 */
#include "model/annotations/calculation.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/entities/entheader.h"
#include "model/undo/undo.h"

#include <cstring>
#include <new>

namespace {

void (*gMarker)(Pt3D p) = nullptr;

// A text longer than any record would hold is a damaged record.
constexpr long kMaxText = 1L << 20;

char* Dup(const char* s) {
    if (!s) return nullptr;
    const size_t n = std::strlen(s) + 1;
    char* d = new (std::nothrow) char[n];
    if (d) std::memcpy(d, s, n);
    return d;
}

struct Texts {
    char* first = nullptr;
    char* second = nullptr;
};

void ReleaseTexts(long* data);

// A restore uses its record up: the undo list frees only the record's bytes afterwards.
short RestoreTexts(EntData* e, long* data, long length) {
    // The record's bytes are the address of a Texts, not the texts themselves, so its length must
    // be that of one pointer. The type is checked before the static_cast below relies on it.
    if (!e || !data || e->m_flags.type != ENT_CALCULATION || length != long(sizeof(Texts*)))
        return 0;
    Texts* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    if (!saved) return 0;
    static_cast<CalculationClass*>(e)->SetTexts(saved->first, saved->second);
    ReleaseTexts(data);
    // Zeroing the stored pointer makes a later ReleaseTexts on the same bytes return early instead
    // of freeing the texts twice.
    std::memset(data, 0, sizeof saved);
    return 1;
}

void ReleaseTexts(long* data) {
    if (!data) return;
    Texts* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    if (!saved) return;
    delete[] saved->first;
    delete[] saved->second;
    delete saved;
}

void WriteText(long file, char mode, const char* s) {
    if (!s) {
        FILEIO_write_long(file, mode, 0);
        return;
    }
    // The length counts the terminator, so "ab" is written as 3 and an empty text as 1. That
    // leaves 0 free to mean a null text.
    const long n = long(std::strlen(s)) + 1;
    FILEIO_write_long(file, mode, int32_t(n));
    FILEIO_write_string(file, mode, s, n);
}

bool ReadText(long file, char mode, long end, char** out) {
    *out = nullptr;
    const long n = FILEIO_read_long(file, mode);
    if (fileio_ReadFailed() || n < 0 || n > kMaxText) return false;
    if (n == 0) return true;
    const long here = FILEIO_Tell(file);
    // With a known record end the text must fit before it: at 480 with an end of 500, a length of
    // 20 passes and 21 fails. The test comes before the allocation, so a damaged length allocates
    // nothing.
    if ((end >= 0 && here >= 0 && n > end - here) || (end < 0 && n > FILEIO_Remaining(file) + 1))
        return false;
    char* s = new (std::nothrow) char[size_t(n) + 1];
    if (!s) return false;
    // The extra zeroed byte keeps the text terminated even if the stored bytes lack a terminator.
    std::memset(s, 0, size_t(n) + 1);
    if (FILEIO_read_string(file, mode, s, n) < 0 || fileio_ReadFailed()) {
        delete[] s;
        return false;
    }
    *out = s;
    return true;
}

} // namespace

void CALC_SetMarkerHook(void (*marker)(Pt3D p)) {
    gMarker = marker;
}

CalculationClass::CalculationClass() {
    m_flags.SetType(ENT_CALCULATION);
}

CalculationClass::~CalculationClass() {
    delete[] m_first;
    delete[] m_second;
}

void CalculationClass::SetTexts(const char* first, const char* second) {
    char* a = Dup(first);
    char* b = Dup(second);
    // The old texts are freed after both copies exist, so the arguments may point at this entity's
    // own texts.
    delete[] m_first;
    delete[] m_second;
    m_first = a;
    m_second = b;
}

short CalculationClass::WriteOther(long file, char mode, short) {
    if (!file) return ENT_READ_FAILED;
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 1);
    WriteText(file, mode, m_first);
    WriteText(file, mode, m_second);
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short CalculationClass::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    // A later version is kept raw (as a generic record) rather than read as this one.
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, 1, &end, &version)) return r;
    char* first = nullptr;
    char* second = nullptr;
    if (!ReadText(file, mode, end, &first) || !ReadText(file, mode, end, &second)) {
        // ReadText leaves its output null on failure, so whichever read failed, second owns
        // nothing here.
        delete[] first;
        return ENTU_DropDamagedRecord(file, mode, end);
    }
    if (end >= 0) {
        const long now = FILEIO_Tell(file);
        if (now < 0 || now > end) {
            delete[] first;
            delete[] second;
            return ENT_READ_FAILED;
        }
        FILEIO_Seek(file, mode, end);
    }
    delete[] m_first;
    delete[] m_second;
    m_first = first;
    m_second = second;
    return ENT_READ_KEEP;
}

void CalculationClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, __FILE__, __LINE__)) return;
    switch (action) {
    case UNDO_MISC_DATA: {
        if (!undo) return;
        auto* copy = new (std::nothrow) Texts{Dup(m_first), Dup(m_second)};
        if (!copy) return;
        // The undo list is given the bytes of the pointer variable itself. Once they are saved,
        // the copy belongs to the record; if saving fails it is freed here.
        long* data = reinterpret_cast<long*>(&copy);
        if (!undo->SaveMiscData(this, data, long(sizeof copy), RestoreTexts, ReleaseTexts, false))
            ReleaseTexts(data);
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

void CalculationClass::Draw(short) {
    if (gMarker && m_pts && NumDefPts > 0) gMarker(m_pts[0]);
}
