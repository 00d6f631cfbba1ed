#include "model/entities/entheader.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/safemalloc.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/filestream/stream_buffer.h"
#include "model/curves/curve.h"
#include "model/entities/entcast.h"
#include "model/entities/entdata.h"
#include "model/entities/entsnap.h"
#include "model/entities/generic.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solidsubtypes.h"

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

bool IsTextMode(char mode) {
    return mode == 1 || mode == 10;
}

bool IsCurveType(int32_t type) {
    return type == ENT_LINE || type == ENT_CIRCLE || type == ENT_CONIC || type == ENT_SPLINE ||
           type == ENT_ELLIPSE || type == ENT_ACURVE || type == ENT_BSPL;
}

long CountHoleCenters(EntData* ent) {
    kvoList parents;
    return LINK_GetLinks(parents, ent, LINK_DIR_PARENT, LINK_HOLE_CENTER);
}

// The record reader's verdict: what it read so far came from the file, not from its end.
bool ReadOk() {
    return !fileio_ReadFailed();
}

// The curve block of an entity that keeps no curve data: its frame with the version 0, which
// no curve class reads.
void WriteEmptyCurveBlock(long file, char mode) {
    if (mode == 1 || mode == 2) {
        const long at = FILEIO_GetDataPos(file, mode);
        FILEIO_write_short(file, mode, 0);
        FILEIO_SetDataSize(file, mode, at);
    } else {
        FILEIO_write_short(file, mode, 0);
    }
}

// Passes over an empty curve block (the one of WriteEmptyCurveBlock): true when the block at
// the stream's position holds no curve data and was skipped; otherwise false with the stream
// where it was.
bool SkipEmptyCurveBlock(long file, char mode) {
    // A binary block whose version after the size is not 0 holds curve data: seen in the read
    // window without reading it, with the stream left as the long way leaves it.
    if (StreamBuffer* b = mode == 2 ? fileio_Buffer(file) : nullptr; b && b->Available() >= 6) {
        const auto* p = reinterpret_cast<const unsigned char*>(b->Here());
        if (p[4] != 0 || p[5] != 0) {
            FILEIO_ClearError(file);
            fileio_ClearReadFailure();
            return false;
        }
    }
    const long at = FILEIO_Tell(file);
    if (at < 0) return false;
    long size = 0;
    bool framed = mode == 1 || mode == 2;
    if (framed) size = FILEIO_GetDataSize(file, mode);
    const long here = FILEIO_Tell(file);
    bool empty =
        ReadOk() && here >= at &&
        (!framed || (size >= here - at && size - (here - at) <= ENTU_StreamRemaining(file)));
    if (empty) empty = FILEIO_read_short(file, mode) == 0 && ReadOk();
    if (empty && framed) FILEIO_Seek(file, mode, at + size);
    if (!empty) {
        FILEIO_ClearError(file);
        FILEIO_Seek(file, mode, at);
        fileio_ClearReadFailure();
    }
    return empty;
}

} // namespace

long ENTU_StreamRemaining(long file) {
    return FILEIO_Remaining(file);
}

long ENTU_MinValueBytes(char mode, long binaryBytes) {
    // A printed number takes at least a digit and its separator.
    return IsTextMode(mode) ? 2 : binaryBytes;
}

short ENTU_WriteBinaryHeader(long file, char mode, EntData* ent, short flavour) {
    if (!file || !ent) return 0;
    FlagData& flags = ent->m_flags;
    const short version = ENTU_HeaderVersion(flavour);
    FILEIO_write_short(file, mode, version);

    // The points written never run past the array, whatever the class reports.
    long n = ent->GetNumDefPts();
    const unsigned char subtype = flags.subtype;
    if (flags.type == ENT_SURF && flags.subtype == ENT_SUB_CLIPPLANE && flavour <= 8)
        n = 1;
    else if (flags.type == ENT_PICT && flavour <= 7)
        n = 2;
    else if (flags.type == ENT_LINE && flags.subtype == ENT_SUB_LINE_7) {
        if (version == 5)
            n = 3;
        else
            flags.subtype = 1; // older readers know subtype 7 only as a polyline
    }
    if (!ent->m_pts || n < 0) n = 0;
    if (n > ent->NumDefPts) n = ent->NumDefPts;

    if (flavour <= 8 && flags.type == ENT_SOLID && flags.subtype >= kSolidHole &&
        flags.subtype <= kSolidBoss && CountHoleCenters(ent) > 1)
        flags.subtype = 16;

    FILEIO_write_long(file, mode, static_cast<int32_t>(n));
    FILEIO_write_long(file, mode, ent->MiscBytes() ? ent->MiscLength() : 0);
    FILEIO_write_short(file, mode, ent->m_dptKind);

    auto* generic = ENT_CastByClass<GenericClass>(ent);
    const int32_t type = flags.type;
    if (generic) flags.type = generic->m_sourceType;
    const int32_t writtenType = flags.type;
    flags.Write(file, mode, flavour);
    flags.type = type;
    flags.subtype = subtype;

    for (long i = 0; i < n; ++i)
        ent->m_pts[i].Write(file, mode);
    for (int32_t i = 0; ent->MiscBytes() && i < ent->MiscLength(); ++i)
        FILEIO_write_char(file, mode, static_cast<char>(ent->MiscBytes()[i]));
    FILEIO_write_pointer(file, mode, 0);
    FILEIO_write_pointer(file, mode, 0);

    if (char const* held = ent->StoredName()) {
        // The length field is a short: a longer name keeps its head.
        size_t length = std::strlen(held);
        if (length > 32766) length = 32766;
        std::vector<char> name(held, held + length);
        name.push_back('\0');
        FILEIO_write_short(file, mode, static_cast<short>(length + 1));
        FILEIO_write_string(file, mode, name.data(), static_cast<long>(length + 1));
    } else {
        FILEIO_write_short(file, mode, 0);
    }

    // The curve block goes with every record whose flags name a curve type, so that a reader
    // of that type finds it; an entity that keeps no curve data writes the empty block.
    if (version >= 3 && IsCurveType(writtenType)) {
        if (auto* curve = ENT_CastByClass<CurveClass>(ent))
            curve->WriteOtherCurve(file, mode, flavour);
        else if (!generic || !generic->WriteCurveBlock(file, mode))
            WriteEmptyCurveBlock(file, mode);
    }
    if (version >= 4) FILEIO_write_char(file, mode, static_cast<char>(ent->m_transparent));
    return 1;
}

short ReadBinaryHeader(long file, char mode, EntData* ent) {
    if (mode == 4) return ENT_READ_DROP;
    if (!ent || !file) return 0;
    fileio_ClearReadFailure();

    const short version = FILEIO_read_short(file, mode);
    if (!ReadOk() || version < 1 || version > 5) {
        MSGLOG_AddErrorMsg("Incorrect version of ReadBinaryHeader()", nullptr, -1);
        return 0;
    }
    const int32_t n = FILEIO_read_long(file, mode);
    const int32_t miscSize = FILEIO_read_long(file, mode);
    const short kind = FILEIO_read_short(file, mode);
    if (!ReadOk()) return 0;

    // Counts from the file are bounded by what the file still holds before anything is made.
    const long remaining = ENTU_StreamRemaining(file);
    const long pointBytes = 3 * ENTU_MinValueBytes(mode, 8);
    const long byteBytes = ENTU_MinValueBytes(mode, 1);
    // n > remaining / size, multiplied out (a division per record is dear); both sizes are
    // small and positive, so no product overflows.
    if (n > 0 && long(n) * pointBytes > remaining) return 0;
    if (miscSize > 0 && long(miscSize) * byteBytes > remaining) return 0;

    ent->AssignDPts(nullptr, 0, 0);
    ent->m_dptKind = kind;
    if (!ent->AssignPts(nullptr, n > 0 ? n : 0)) return 0;
    if (ent->m_links) LINK_RemoveLinks(ent, 0, 0);
    ent->m_links = nullptr;
    SC_FreeSCData(ent->SnapCache());
    ent->SnapCache(nullptr);
    SafeFree(reinterpret_cast<long*>(ent->MiscBytes()));
    ent->MiscBytes(nullptr, 0);

    // The object's own class decides whether it can keep curve data, not the flags of a file.
    const int32_t ownType = ent->m_flags.type;
    if (!ent->m_flags.Read(file, mode) || !ReadOk()) return 0;
    // The record may be read into an entity already listed (a due mark from the file counts).
    LINK_SetDueMark(ent, ent->m_flags.regenDue);

    if (ent->GetNumDefPts() > 0) {
        if (!ent->m_pts) return 0;
        const long n = ent->NumDefPts;
        if (const unsigned char* run = FILEIO_TakeRun(file, mode, 24 * n)) {
            FILEIO_RunReader in(run);
            for (long i = 0; i < n; ++i) {
                Pt3D& p = ent->m_pts[i];
                p.x = in.Double();
                p.y = in.Double();
                p.z = in.Double();
            }
        } else {
            for (long i = 0; i < n; ++i)
                ent->m_pts[i].Read(file, mode);
        }
    }
    if (miscSize > 0) {
        auto* misc = reinterpret_cast<unsigned char*>(SafeMalloc(miscSize, SAFE_TAG_BLOCK));
        if (!misc) return 0;
        ent->MiscBytes(misc, miscSize);
        for (int32_t i = 0; i < miscSize; ++i)
            misc[i] = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    }
    FILEIO_read_pointer(file, mode);
    FILEIO_read_pointer(file, mode);
    if (!ReadOk()) return 0;
    if (version == 1) return 1;

    const short nameLength = FILEIO_read_short(file, mode);
    if (!ReadOk()) return 0;
    SafeFree(reinterpret_cast<long*>(ent->StoredName()));
    ent->StoredName(nullptr);
    if (nameLength > 0) {
        if (nameLength > ENTU_StreamRemaining(file)) return 0;
        char* name = reinterpret_cast<char*>(SafeMalloc(long(nameLength) + 1, SAFE_TAG_BLOCK));
        if (!name) return 0;
        std::memset(name, 0, size_t(nameLength) + 1);
        if (FILEIO_read_string(file, mode, name, nameLength) < 0 || !ReadOk()) {
            SafeFree(reinterpret_cast<long*>(name));
            return 0;
        }
        name[nameLength] = '\0';
        ent->StoredName(name);
    }
    if (version == 2) return 1;

    if (ent->ClassType() == ENT_CLASS_CURVE) {
        auto* curve = IsCurveType(ownType) ? ENT_CastByClass<CurveClass>(ent) : nullptr;
        // A curve is no generic entity: the second cast only for what is not a curve.
        auto* generic = curve ? nullptr : ENT_CastByClass<GenericClass>(ent);
        if (SkipEmptyCurveBlock(file, mode)) {
            // Written by an entity that keeps no curve data: nothing to read.
        } else if (curve) {
            // A curve block the class does not read was skipped by its size; the record then
            // goes back to the reader to be kept raw, so that nothing of it is lost.
            const short block = curve->ReadOtherCurve(file, mode);
            if (block == ENT_READ_FAILED) return 0;
            if (block == ENT_READ_DROP) return ENT_READ_DROP;
        } else if (generic && (mode == 1 || mode == 2)) {
            if (!generic->ReadCurveBlock(file, mode)) return 0;
        } else {
            // Curve data for an entity that cannot keep it: refuse rather than lose it.
            MSGLOG_AddErrorMsg("ReadBinaryHeader: curve data on an entity that is not a curve",
                               __FILE__, __LINE__);
            ent->m_flags.type = ownType;
            return 0;
        }
    }
    if (version >= 4) ent->m_transparent = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    return ReadOk() ? 1 : 0;
}

short ENTU_ReadRecordStart(long file, char mode, short minVersion, short maxVersion, long* end,
                           short* version) {
    if (mode == 4) return ENT_READ_DROP;
    if (!file || !end || !version) return ENT_READ_FAILED;
    fileio_ClearReadFailure();
    *end = -1;
    if (!FILEIO_ReadRecordEnd(file, mode, end)) return ENT_READ_FAILED;
    *version = FILEIO_read_short(file, mode);
    if (fileio_ReadFailed()) return ENT_READ_FAILED;
    if (*version < minVersion || *version > maxVersion) {
        if (*end >= 0) FILEIO_Seek(file, mode, *end);
        return ENT_READ_DROP;
    }
    return 0;
}

short ENTU_DropDamagedRecord(long file, char mode, long end) {
    if (end < 0) return ENT_READ_FAILED;
    return ENTU_DeclineDamaged(file, mode, end);
}

namespace {

ENTU_Damage& LastDamage() {
    static ENTU_Damage damage;
    return damage;
}

} // namespace

short ENTU_DamagedRecord(long file, char mode, long end, std::string const& kind,
                         std::string const& why) {
    LastDamage() = ENTU_Damage{end >= 0, kind, why};
    if (end >= 0) {
        fileio_ClearReadFailure();
        FILEIO_ClearError(file);
        FILEIO_Seek(file, mode, end);
    }
    return ENT_READ_FAILED;
}

short ENTU_DeclineDamaged(long file, char mode, long end) {
    fileio_ClearReadFailure();
    if (end >= 0) FILEIO_Seek(file, mode, end);
    LastDamage().declined = true;
    return ENT_READ_DROP;
}

short ENTU_DeclineMisframed(long file, char mode, long end) {
    const long fieldsEnd = FILEIO_Tell(file);
    const short result = ENTU_DeclineDamaged(file, mode, end);
    LastDamage().fieldsEnd = fieldsEnd;
    return result;
}

ENTU_Damage ENTU_TakeDamage() {
    return std::exchange(LastDamage(), ENTU_Damage{});
}
