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

// The entities read behind previousLast, in list order.
EntListElement* FirstRead(EntData* previousLast) {
    return thelist ? thelist->SetCurrent(previousLast) : nullptr;
}

// Whether a count of items of at least minBytes each (in the binary form) can be in the rest of
// the stream.
bool Fits(long stream, char mode, long count, long minBinaryBytes) {
    if (count < 0) return false;
    const long each = ENTU_MinValueBytes(mode, minBinaryBytes);
    return each <= 0 || count <= ENTU_StreamRemaining(stream) / each;
}

// A counted text of the file into a buffer sized for it, of which at most keep characters stay.
std::string ReadCountedText(long stream, char mode, long keep) {
    std::vector<char> buffer(size_t(keep) + 1, '\0');
    FILEIO_read_nstring(stream, mode, buffer.data(), keep + 1);
    return buffer.data();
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

// ---- line fonts

short LFM_Write(long stream, char mode) {
    std::vector<LineFontEntry> const& table = LFM_Table();
    std::vector<bool> used(table.size(), false);
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        if (!el->Data()) continue;
        const unsigned n = el->Data()->m_flags.pen.GetLineStyle();
        if (n >= 1 && n < table.size() && n < unsigned(kLineFontMax) && table[n].count > 0)
            used[n] = true;
    }
    FILEIO_write_short(stream, mode,
                       static_cast<short>(std::count(used.begin(), used.end(), true)));
    for (size_t n = 0; n < table.size(); ++n) {
        if (!used[n]) continue;
        LineFontEntry const& font = table[n];
        FILEIO_write_double(stream, mode, font.count);
        for (double v : font.values)
            FILEIO_write_double(stream, mode, v);
        FILEIO_write_string(stream, mode, font.name, sizeof font.name);
        FILEIO_write_string(stream, mode, font.description, sizeof font.description);
        FILEIO_write_char(stream, mode, static_cast<char>(n));
    }
    return 1;
}

short LFM_Read(long stream, char mode, EntData* previousLast) {
    if (mode == 4) return 100;
    fileio_ClearReadFailure();
    const short count = FILEIO_read_short(stream, mode);
    if (!ReadOk()) return 0;
    if (count <= 0) return 1;
    constexpr long kFontBytes = 10 * 8 + 20 + 20 + 1;
    if (!Fits(stream, mode, count, kFontBytes)) return 0;
    std::vector<std::pair<unsigned char, unsigned char>> renumber; // old number, new number
    for (short i = 0; i < count; ++i) {
        double values[10];
        for (double& v : values)
            v = FILEIO_read_double(stream, mode);
        const std::string name = ReadField(stream, mode, 20).substr(0, 19);
        const std::string description = ReadField(stream, mode, 20).substr(0, 19);
        const auto old = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
        if (!ReadOk()) return 0;
        std::vector<LineFontEntry> const& table = LFM_Table();
        long id = -1;
        for (size_t n = 0; !name.empty() && n < table.size() && id < 0; ++n)
            if (std::strncmp(table[n].name, name.c_str(), name.size()) == 0) id = long(n);
        if (id < 0) {
            const double n = values[0];
            const short dashes = n > 0 && n < 10 ? static_cast<short>(n) : 0;
            if (LFM_AddFont(name.c_str(), description.c_str(), dashes, values + 1))
                renumber.emplace_back(old, static_cast<unsigned char>(LFM_GetTableSize() - 1));
        } else if (id != old) {
            renumber.emplace_back(old, static_cast<unsigned char>(id));
        }
    }
    for (EntListElement* el = FirstRead(previousLast); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        const unsigned char style = e->m_flags.pen.GetLineStyle();
        for (auto const& [from, to] : renumber)
            if (from == style) {
                e->m_flags.pen.SetLineStyle(to);
                break;
            }
    }
    return 1;
}

// ---- pen styles

short STYLEMGR_Write(long stream, char mode, short flavour) {
    (void)flavour;
    const long at = FILEIO_GetDataPos(stream, mode);
    FILEIO_write_short(stream, mode, 2);
    FILEIO_SetDataSize(stream, mode, at);
    return 101;
}

short STYLEMGR_Read(long stream, char mode, EntData* previousLast) {
    (void)previousLast;
    fileio_ClearReadFailure();
    const long at = FILEIO_Tell(stream);
    const long size = FILEIO_GetDataSize(stream, mode);
    const short version = FILEIO_read_short(stream, mode);
    if (!ReadOk()) return 102;
    if (version == 1) {
        const int32_t count = FILEIO_read_long(stream, mode);
        constexpr long kStyleBytes = 4 + 2 + 64 + 3 + 4 + 1 + 4 + 1 + 1 + 4 + 4;
        if (!ReadOk() || !Fits(stream, mode, count, kStyleBytes)) return 102;
        for (int32_t i = 0; i < count && ReadOk(); ++i) {
            const long styleAt = FILEIO_Tell(stream);
            const long styleSize = FILEIO_GetDataSize(stream, mode);
            FILEIO_read_short(stream, mode);
            ReadField(stream, mode, 64);
            RGB8 colour;
            colour.Read(stream, mode);
            FILEIO_read_float(stream, mode);
            FILEIO_read_char(stream, mode);
            FILEIO_read_float(stream, mode);
            FILEIO_read_char(stream, mode);
            FILEIO_read_char(stream, mode);
            FILEIO_read_float(stream, mode);
            FILEIO_read_float(stream, mode);
            SkipToRecordEnd(stream, mode, styleAt, styleSize);
        }
    }
    SkipToRecordEnd(stream, mode, at, size);
    return ReadOk() ? 101 : 102;
}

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
