#include "model/entities/flagdata.h"

#include "foundation/filestream/fileio.h"

namespace {

void WriteByte(long file, char mode, unsigned char b) {
    FILEIO_write_char(file, mode, static_cast<char>(b));
}

} // namespace

short ENTU_FlagRecordVersion(short flavour) {
    if (flavour <= 1) return 3;
    if (flavour <= 5) return 4;
    return 5;
}

short ENTU_HeaderVersion(short flavour) {
    if (flavour <= 1) return 2;
    if (flavour <= 5) return 3;
    if (flavour <= 8) return 4;
    return 5;
}

short FlagData::Write(long file, char mode, short flavour) const {
    if (!file) return 0;
    const short version = ENTU_FlagRecordVersion(flavour);
    FILEIO_write_start(file, mode, "FlagData");
    FILEIO_write_short(file, mode, version);
    FILEIO_write_char(file, mode, static_cast<char>(type & 0xFF));
    WriteByte(file, mode, subtype);
    WriteByte(file, mode, resolution);
    WriteByte(file, mode, groupKind);
    FILEIO_write_long(file, mode, ownerViewId);
    WriteByte(file, mode, regenDue);
    WriteByte(file, mode, auxByte);
    WriteByte(file, mode, membership);
    FILEIO_write_long(file, mode, entityId);
    FILEIO_write_short(file, mode, linkCount);
    FILEIO_write_short(file, mode, static_cast<short>(layerId));
    WriteByte(file, mode, shown);
    WriteByte(file, mode, deleted);
    WriteByte(file, mode, selected);
    WriteByte(file, mode, redrawMark);
    WriteByte(file, mode, locked);
    pen.Write(file, mode, flavour);
    WriteByte(file, mode, displayBits);
    if (version > 3) FILEIO_write_long(file, mode, static_cast<int32_t>(bitFlags));
    FILEIO_write_end(file, mode);
    return 1;
}

namespace {

// The record's bytes after its version in the binary form.
long BinaryBytes(short version) {
    const long pen = (version == 5 ? 3 : 0) + 3 + 3 + 4 * 4;
    return 4 + (version >= 3 ? 4 : 1) + 3 + 8 + 5 + pen + (version >= 2 ? 1 : 0) +
           (version >= 4 ? 4 : 0);
}

template <class In> void ReadFields(In& in, FlagData& f, short version) {
    auto byte = [&in] { return static_cast<unsigned char>(in.Char()); };
    f.type = static_cast<signed char>(in.Char());
    f.subtype = byte();
    f.resolution = byte();
    f.groupKind = byte();
    if (version >= 3)
        f.ownerViewId = in.Long();
    else
        f.ownerViewId = static_cast<signed char>(in.Char());
    f.regenDue = byte();
    f.auxByte = byte();
    f.membership = byte();
    f.entityId = in.Long();
    f.linkCount = in.Short();
    f.layerId = static_cast<uint16_t>(in.Short());
    f.shown = byte();
    f.deleted = byte();
    f.selected = byte();
    f.redrawMark = byte();
    f.locked = byte();
    // Record version 5 carries the pen-style index (the pen's "version" above 5).
    f.pen.ReadFields(in, version == 5 ? 6 : 0);
    if (version >= 2) f.displayBits = byte();
    if (version >= 4)
        f.bitFlags = static_cast<uint32_t>(in.Long());
    else
        f.bitFlags |= ENT_BIT_IGNORE_VIEW_SCALE; // older drawings never scaled by drawing views
}

} // namespace

short FlagData::Read(long file, char mode) {
    if (!file) return 0;
    FILEIO_read_start(file, mode);
    const short version = FILEIO_read_short(file, mode);
    if (version < 1 || version > 5) return 0;
    // Every entity has one: taken from the read window in one piece where it can be.
    if (const unsigned char* run = FILEIO_TakeRun(file, mode, BinaryBytes(version))) {
        FILEIO_RunReader in(run);
        ReadFields(in, *this, version);
    } else {
        FILEIO_StreamReader in(file, mode);
        ReadFields(in, *this, version);
    }
    FILEIO_read_end(file, mode);
    selected = 0; // a read entity is never selected
    return 1;
}
