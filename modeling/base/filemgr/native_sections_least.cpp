// LEAST FORM of the equation variable relations section of the native drawing file. The reader
// bounds the pair count by the bytes the file still holds and stops at the first value that
// could not be read.
#include "modeling/base/filemgr/native_sections_least.h"

#include "modeling/cad_entities/core/entheader.h"
#include "modeling/files/fileio/fileio.h"
#include "modeling/files/fileio/fileio_state.h"

#include <algorithm>

namespace {

bool ReadOk() {
    return !fileio_ReadFailed();
}

// Whether a count of items of at least minBytes each (in the binary form) can be in the rest of
// the stream.
bool Fits(long stream, char mode, long count, long minBinaryBytes) {
    if (count < 0) return false;
    const long each = ENTU_MinValueBytes(mode, minBinaryBytes);
    return each <= 0 || count <= ENTU_StreamRemaining(stream) / each;
}

} // namespace

// ---- equation variable relations

void DLG_EQU_WriteVarRelations(long stream, char mode) {
    FILEIO_write_short(stream, mode, 1);
    FILEIO_write_short(stream, mode, 0);
}

short DLG_EQU_ReadVarRelations(long stream, char mode) {
    fileio_ClearReadFailure();
    const short version = FILEIO_read_short(stream, mode);
    if (!ReadOk()) return -1;
    if (version <= 0) return version;
    const short count = FILEIO_read_short(stream, mode);
    if (!ReadOk() || (count > 0 && !Fits(stream, mode, count, 4))) return -1;
    for (short i = 0; i < count && ReadOk(); ++i) {
        FILEIO_read_string(stream, mode);
        FILEIO_read_string(stream, mode);
    }
    return ReadOk() ? std::max<short>(count, 0) : -1;
}
