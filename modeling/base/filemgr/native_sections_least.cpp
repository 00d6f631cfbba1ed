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
