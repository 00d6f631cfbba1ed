#pragma once
// The entity header of the native drawing file: what EntData holds for every entity (defining
// points, miscellaneous bytes, display point kind, the "FlagData" record with the pen, the name,
// a curve's shared data and the transparency byte), written for an export flavour (0 oldest,
// 10 current) that decides the versions of the header and its records.

#include <string>

class EntData;

// Writes the header of ent. 0 when file is 0, else 1.
short ENTU_WriteBinaryHeader(long file, char mode, EntData* ent, short flavour);
// Reads a header into ent: 1 on success, 0 on failure (a version outside 1..5, counts or
// lengths the file cannot hold, a record cut short), 100 in stream mode 4 (nothing read).
short ReadBinaryHeader(long file, char mode, EntData* ent);

// What is left of an open stream from its current position (0 when it cannot be told), and the
// least number of bytes a value of a kind takes in the stream's form: what a reader bounds the
// counts of a file with.
long ENTU_StreamRemaining(long file);
long ENTU_MinValueBytes(char mode, long binaryBytes);

// The start of an entity's own sized record: its end (-1 when the form gives none) and its
// version. 0 to go on reading a version in minVersion..maxVersion; else what ReadOther answers:
// ENT_READ_DROP in stream mode 4 or for another version (the record stepped over),
// ENT_READ_FAILED for a start the file cannot hold.
short ENTU_ReadRecordStart(long file, char mode, short minVersion, short maxVersion, long* end,
                           short* version);
// What ReadOther answers for a damaged record: stepped over whole (ENT_READ_DROP) when its end
// is known, else ENT_READ_FAILED.
short ENTU_DropDamagedRecord(long file, char mode, long end);
// What ReadOther answers for a record it found damaged but leaves to be kept as it stands:
// ENT_READ_DROP, at the record's end when it is known (end >= 0). Unlike a record of another
// version, the drawing reader tells it (ENTU_Damage::declined).
short ENTU_DeclineDamaged(long file, char mode, long end);
// The same for a record whose fields, all read, end before its frame does: a byte was lost or
// the frame is wrong. Where the fields end is noted (ENTU_Damage::fieldsEnd) for the drawing
// reader, which keeps the record to there when the frame's end would cut the next record.
short ENTU_DeclineMisframed(long file, char mode, long end);

// A damaged record an entity reader names in words: its kind ("a dimension") and what is
// wrong ("it ends inside its texts"). It is passed over whole when its end is known, so that
// the drawing reader leaves out this record alone. ENT_READ_FAILED either way, so that a caller
// that does not ask what was damaged refuses the record.
short ENTU_DamagedRecord(long file, char mode, long end, std::string const& kind,
                         std::string const& why);
// The damage the last such record was named with, once (empty words when no record was named
// since the last call), and whether it was passed over whole.
struct ENTU_Damage {
    bool passedOver = false;
    std::string kind, why;
    bool declined = false; // declined as damaged (ENTU_DeclineDamaged)
    long fieldsEnd = -1;   // where a misframed record's fields end (ENTU_DeclineMisframed)
};
ENTU_Damage ENTU_TakeDamage();
