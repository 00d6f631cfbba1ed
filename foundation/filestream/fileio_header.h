#pragma once
// What stands in front of the records of a native drawing file. The binary form starts with an
// optional block of SAT text (closed by the line "End-of-ACIS-ASCII-data"), an 8-byte magic and
// seven type-size bytes (the preamble); both forms then carry a header of six fixed-width fields
// (version, level name, designer, date, platform and the entity count, which is patched once the
// entities are written). Also kept here: the export flavour that decides which older form a
// drawing is written in, and the version flags of the file being read, which record readers of
// every entity class consult.

#include <cstdint>

// Opens a stream: mode 1 text with the header (when header is set), 2 binary with preamble and
// header, 4 and 11 plain binary, 6 to 10, 12, 13 and 15 plain text; direction FILEIO_READ (20)
// or FILEIO_WRITE (21). On reading a native header, *version (when given) receives the file's
// version unless its version field does not parse; the caller passes its own version as the
// default. Null for any other mode or direction, a failed open or, reading mode 2, a file
// without the magic.
long FILEIO_open_file(char mode, char direction, const char* path, double* version, short header);

// The binary preamble alone: writing ("wb+") puts the SAT prefix (export flavour above 7 and a
// prefix writer installed that wrote one), the magic and the type sizes; reading ("rb") looks
// for the magic at offset 0 and then at offset 128, each time directly or behind SAT text, and
// leaves the stream right behind the type sizes. Null for a null path, a failed open or no magic.
long BIN_open_file(const char* path, bool write);

// Whether the file at path begins as a drawing in the text form (mode 1): its first line is the
// version number alone and its second the level name "Solids". A binary drawing can never pass:
// it starts with the magic and its type-size bytes, or with a SAT head line of four numbers, or
// with a 128-byte prefix of another kind. False for a file that cannot be read.
bool FILEIO_IsTextDrawing(const char* path);

// The magics: the current form and the older one (export flavours up to 7).
inline constexpr const char* FILEIO_MAGIC = "Roridizu";
inline constexpr const char* FILEIO_MAGIC_OLD = "TARVEXLD";
inline constexpr const char* FILEIO_SAT_END = "End-of-ACIS-ASCII-data";
// The type sizes read with the last binary preamble (kept, not checked).
extern unsigned char bin_header_t[7];

// Writes the SAT text of the drawing's modeler data in front of the magic; answers 1 when it
// wrote a complete block (the marker line then follows), 0 when it wrote nothing. The modeler
// binding installs it; without one no prefix is written.
using FILEIO_SATPrefixWriter = short (*)(long stream);
void FILEIO_SetSATPrefixWriter(FILEIO_SATPrefixWriter writer);

// The header state: the modeling version written (ten times the file version: 90.7 writes
// "9.07"), the designer name (at most 24 characters; null clears it), and from the last header
// read the entity count field and the platform field.
void FILEIO_SetModelingVersion(double version);
void FILEIO_SetDesignerName(const char* name);
long FILEIO_GetEntityCount();
const char* FILEIO_GetPlatform();
// Patches the count field of the header written last on this stream with "%11ld" of count and
// returns to where the stream was. Nothing on another stream or one without a written header.
void FILEIO_StoreEntityCount(long stream, char mode, long count);

// The program's own file version and modeling version.
inline constexpr double FILEIO_PROGRAM_VERSION = 9.07;
inline constexpr double FILEIO_PROGRAM_MODELING_VERSION = 90.7;

// The export flavour: 0 (oldest) to 10 (current); 10 at start and after every export.
void FILE_SetExportFlavor(short flavour);
short FILE_GetExportFlavor();

// Set by the drawing reader for the record readers: the version of the file being read and
// whether it is 8.05 or 8.06. LayoutIsOpening is set by the caller while a layout template is
// being read; older versions are then accepted.
extern double FILE_OpenedLastBuildVer;
extern bool Fix_805_806;
extern bool LayoutIsOpening;

// Whether the drawing reader accepts a file of version v: 5.2 to 5.26 and 9.0 to 9.07 always,
// any older version and 5.26 to 9.0 only while a template opens, nothing newer. A refused
// version writes " Unsupported File Version (<v x 100>)" into message (when given, size bytes).
bool FILE_VersionAccepted(double v, bool templateOpening, char* message, unsigned size);
