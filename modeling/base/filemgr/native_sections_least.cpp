// LEAST FORM of the drawing-wide sections of the native drawing file (see the header for the
// owner of each). Every reader bounds the counts of a file by the bytes the file still holds and
// stops at the first value that could not be read.
#include "modeling/base/filemgr/native_sections_least.h"

#include "modeling/base/filemgr/native_strings.h"
#include "modeling/base/filemgr/native_writer.h"
#include "modeling/base/msglog/msglog.h"
#include "modeling/base/safemalloc.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entheader.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/generic.h"
#include "modeling/cad_entities/core/layers.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/misc/penstyles.h"
#include "modeling/dialogs/msgbox.h"
#include "modeling/files/fileio/fileio.h"
#include "modeling/files/fileio/fileio_state.h"
#include "modeling/macfiles/sys_beep.h"
#include "modeling/math/matrix4.h"
#include "modeling/ui/prompt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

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

// A string field of n characters: at most n characters in text, exactly n bytes in binary.
std::string ReadField(long stream, char mode, long n) {
    if (n <= 0) return {};
    std::vector<char> buffer(size_t(n) + 1, '\0');
    const long got = FILEIO_read_string(stream, mode, buffer.data(), n);
    if (got < 0) return {};
    buffer[size_t(std::min(got, n))] = '\0';
    return buffer.data();
}

// Moves to the end of a record whose size field started at position at, when the size is one the
// stream can hold; the record's own reader may have stopped early.
void SkipToRecordEnd(long stream, char mode, long at, long size) {
    if ((mode != 1 && mode != 2) || at < 0 || size <= 0 || !FILEIO_File(stream)) return;
    const long here = FILEIO_Tell(stream);
    if (here < 0 || at + size <= here) return;
    if (at + size - here > ENTU_StreamRemaining(stream)) {
        fileio_NoteReadFailure();
        return;
    }
    FILEIO_Seek(stream, mode, at + size);
}

} // namespace

// ---- equations

short DCM_WriteEquations(long stream, char mode, short flavour) {
    (void)flavour;
    FILEIO_write_short(stream, mode, 0);
    return 101;
}

short DCM_ReadEquations(long stream, char mode, EntData* previousLast) {
    (void)previousLast;
    fileio_ClearReadFailure();
    const short count = FILEIO_read_short(stream, mode);
    constexpr long kEquationBytes = 4 + 2 + 4 + 2 + 2 + 8 + 2 + 1 + 1 + 2 + 2;
    if (!ReadOk() || (count > 0 && !Fits(stream, mode, count, kEquationBytes))) return 102;
    for (short i = 0; i < count && ReadOk(); ++i) {
        const long at = FILEIO_Tell(stream);
        const long size = FILEIO_GetDataSize(stream, mode);
        if (FILEIO_read_short(stream, mode) == 1) {
            FILEIO_read_start(stream, mode);
            FILEIO_read_long(stream, mode);
            FILEIO_read_short(stream, mode);
            FILEIO_read_short(stream, mode);
            FILEIO_read_double(stream, mode);
            FILEIO_read_short(stream, mode);
            FILEIO_read_bool(stream, mode);
            FILEIO_read_bool(stream, mode);
            for (int text = 0; text < 2 && ReadOk(); ++text) {
                const short n = FILEIO_read_short(stream, mode);
                if (n > 0 && !Fits(stream, mode, n, 1)) return 102;
                ReadField(stream, mode, n);
            }
            FILEIO_read_end(stream, mode);
        }
        SkipToRecordEnd(stream, mode, at, size);
    }
    return ReadOk() ? 101 : 102;
}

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
