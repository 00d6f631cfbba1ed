/*
 * Stores an entity's flags as a record whose layout depends on its version. On writing, the
 * caller's flavour picks the version; on reading, the stored version decides which fields are
 * present and how wide they are. Write and Read go through the fields in the same order, so a
 * change to one needs the same change in the other, and a new field needs a new version.
 */
#include "modeling/cad_entities/core/flagdata.h"

#include "modeling/files/fileio/fileio.h"

namespace {

void WriteByte(long file, char mode, unsigned char b) {
    FILEIO_write_char(file, mode, static_cast<char>(b));
}

unsigned char ReadByte(long file, char mode) {
    return static_cast<unsigned char>(FILEIO_read_char(file, mode));
}

} // namespace

// Flavour 1 gives version 3, 5 gives 4 and 6 gives 5. Versions 1 and 2 are no longer written, but
// Read still takes them.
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
    // The pen gets the flavour, not the record version; Read passes 6 for version 5 because 6 is
    // the first flavour that yields it.
    pen.Write(file, mode, flavour);
    WriteByte(file, mode, displayBits);
    if (version > 3) FILEIO_write_long(file, mode, static_cast<int32_t>(bitFlags));
    FILEIO_write_end(file, mode);
    return 1;
}

short FlagData::Read(long file, char mode) {
    if (!file) return 0;
    FILEIO_read_start(file, mode);
    const short version = FILEIO_read_short(file, mode);
    // An unknown version is turned away before any member is changed.
    if (version < 1 || version > 5) return 0;
    // Only the low byte is stored, and reading it as signed brings -1 back from 0xFF.
    type = static_cast<signed char>(FILEIO_read_char(file, mode));
    subtype = ReadByte(file, mode);
    resolution = ReadByte(file, mode);
    groupKind = ReadByte(file, mode);
    // Before version 3 this was a single signed byte; reading four would shift every field after
    // it.
    if (version >= 3)
        ownerViewId = FILEIO_read_long(file, mode);
    else
        ownerViewId = static_cast<signed char>(FILEIO_read_char(file, mode));
    regenDue = ReadByte(file, mode);
    auxByte = ReadByte(file, mode);
    membership = ReadByte(file, mode);
    entityId = FILEIO_read_long(file, mode);
    linkCount = FILEIO_read_short(file, mode);
    layerId = static_cast<uint16_t>(FILEIO_read_short(file, mode));
    shown = ReadByte(file, mode);
    deleted = ReadByte(file, mode);
    selected = ReadByte(file, mode);
    redrawMark = ReadByte(file, mode);
    locked = ReadByte(file, mode);
    // Record version 5 carries the pen-style index (the pen's "version" above 5).
    pen.Read(file, mode, version == 5 ? 6 : 0);
    if (version >= 2) displayBits = ReadByte(file, mode);
    // Without a stored word, the bit is added to whatever bitFlags already holds.
    if (version >= 4)
        bitFlags = static_cast<uint32_t>(FILEIO_read_long(file, mode));
    else
        bitFlags |= ENT_BIT_IGNORE_VIEW_SCALE; // older drawings never scaled by drawing views
    FILEIO_read_end(file, mode);
    selected = 0; // a read entity is never selected
    return 1;
}
