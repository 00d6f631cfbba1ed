// Opening and closing a legacy file: the header, the section table and the two sections of the
// record layer itself (the class table and the index table).

#include "foundation/basics/qm_assert.h"
#include "model/exchange/lanrek/lkprivate.h"
#include "model/exchange/lanrek/lksections.h"
#include "platform/dialogs/msgbox.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Opens a legacy file for reading or writing and closes it again, keeping all state for one file
// in an io_buf that ioOpen hands to the caller and ioClose takes back. A file holds a fixed
// header, the object records, then the sections, whose offsets stand in the header. Reading
// therefore loads the header and sections first and leaves the stream at the first object. Writing
// reserves the header, lets the caller write objects, and adds the sections and the final header
// only in ioClose. Each section is one handler in ioFuncs, called with an operation code for
// preparing, reading, writing and releasing.
const char* const Classes[LK_CLASS_COUNT] = {"class",
                                             "scrllbox",
                                             "cmboctl",
                                             "cursor",
                                             "window",
                                             "menu",
                                             "dialog",
                                             "btnctl",
                                             "stxtctl",
                                             "chkctl",
                                             "etxtctl",
                                             "lboxctl",
                                             "rboxctl",
                                             "gboxctl",
                                             "sldctl",
                                             "actctl",
                                             "thrmctl",
                                             "picctl",
                                             "colorTable",
                                             "cTabIterator",
                                             "cTabIPointer",
                                             "colortbl",
                                             "colorent",
                                             "layer",
                                             "layrtbl",
                                             "gobject",
                                             "curve",
                                             "line",
                                             "arc",
                                             "arc3pt",
                                             "arctan",
                                             "arcctr",
                                             "point",
                                             "ellipse",
                                             "chain",
                                             "textEd",
                                             "style",
                                             "dimen",
                                             "ldimen",
                                             "rdimen",
                                             "raddimen",
                                             "diadimen",
                                             "adimen",
                                             "arclendimen",
                                             "contain",
                                             "clump",
                                             "symbcopy",
                                             "symbmast",
                                             "instanc2",
                                             "wall",
                                             "grid",
                                             "sieve",
                                             "group",
                                             "viewobj",
                                             "view",
                                             "sheet",
                                             "model",
                                             "document",
                                             "wplane",
                                             "vdefs",
                                             "file",
                                             "units",
                                             "hatch",
                                             "fill",
                                             "snap",
                                             "win",
                                             "meta",
                                             "bitmap",
                                             "myCurve",
                                             "spline",
                                             "surface",
                                             "pcurve",
                                             "nurbsurf",
                                             "light",
                                             "volume",
                                             "pnode",
                                             "ppoint",
                                             "pline",
                                             "pcircle",
                                             "pcons",
                                             "ballon",
                                             "supGDT",
                                             "gdt",
                                             "label",
                                             "getinfo",
                                             "rect",
                                             "poly",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "RegData",
                                             "",
                                             "",
                                             "",
                                             "pict"};

// Set by openRead from the header of the file opened last for reading: 1 for metric units, 0 for
// anything else. Opening a file for writing leaves it unchanged.
short lanrekread_Units = 0;
// The size in bytes of the file opened last for reading, as openRead measured it.
long geofPos = 0;

// Section slots in writing order; reading visits them backwards.
const lkSection ioFuncs[] = {
    {6, lkViewDefIO}, {4, docVarIO},  {3, symbTblIO}, {2, layerTblIO},
    {5, ioIndexTbl},  {1, ioTypeTbl}, {0, nullptr},
};

void lkClearFormats();

namespace {

// Must equal the number of ioFuncs entries before the terminator, since openRead uses
// kSectionCount - 1 as the index of the class table and starts its backward walk there.
constexpr int kSectionCount = 6;

// Header word of a section slot (1 to 6).
int sectionWord(int slot) {
    // Words 0 to 2 hold the magic with the units, the version and the start of the objects, so
    // slot 1 lands in word 3 and slot 6 in word 8.
    return 2 + slot;
}

// Header words are stored with the highest byte first whatever the machine's own order, so the
// bytes 00 00 01 02 give 258.
uint32_t wordAt(const unsigned char* b) {
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

// The exact inverse of wordAt; the two must change together or headers written here could not be
// read back.
void putWord(unsigned char* b, uint32_t w) {
    b[0] = static_cast<unsigned char>(w >> 24);
    b[1] = static_cast<unsigned char>(w >> 16);
    b[2] = static_cast<unsigned char>(w >> 8);
    b[3] = static_cast<unsigned char>(w);
}

// Runs one operation over the sections in writing order, up to the entry with slot 0. Handler
// results are ignored, so a handler may return 0 for an operation it has no use for.
void runHandlers(io_buf* io, int operation) {
    for (int i = 0; ioFuncs[i].slot; ++i)
        ioFuncs[i].handler(io, operation);
}

bool writeHeader(io_buf* io) {
    // The 16 words fill the first 64 bytes; whatever LK_HEADER_SIZE has beyond them goes out as
    // zeros.
    unsigned char bytes[LK_HEADER_SIZE] = {};
    for (int i = 0; i < 16; ++i)
        putWord(bytes + 4 * i, io->header[i]);
    return std::fwrite(bytes, 1, sizeof bytes, io->stream) == sizeof bytes;
}

// A file that could not be written is told by its name and the system's reason.
void alertWriteFailed(const io_buf& io) {
    // Only a file opened for writing has an output, so failures while reading pass through here
    // without a message.
    if (!io.output) return;
    SYS_AlertDialog(1, io.output->Told("Could not write the file \"" + io.path + "\"").c_str(),
                    "Exporting Lanrek 3D");
}

// Frees the state of a failed open.
int failOpen(std::unique_ptr<io_buf> io, bool released) {
    // The alert has to come first, because it needs io->output, which is destroyed further down.
    alertWriteFailed(*io);
    if (io->stream) {
        // The caller passes true once the BEFORE handlers have run, so the release handlers are
        // matched with a preparation. They run while the stream is still open, and mode, which
        // must be set by then, picks the read or write form.
        if (released)
            runHandlers(io.get(),
                        io->mode == 'w' ? LK_SECTION_RELEASE_WRITE : LK_SECTION_RELEASE_READ);
        // The writer's own stream closes with it, its file removed.
        if (!io->output) std::fclose(io->stream);
        io->stream = nullptr;
    }
    io->output.reset();
    lkClearFormats();
    return 0;
}

int openRead(std::unique_ptr<io_buf> io, io_buf** out) {
    io->stream = std::fopen(io->path.c_str(), "rb");
    // Nothing has been set up yet, so the unique_ptr alone cleans up and failOpen is not needed.
    if (!io->stream) return 0;
    unsigned char bytes[LK_HEADER_SIZE];
    if (std::fread(bytes, 1, sizeof bytes, io->stream) != sizeof bytes)
        return failOpen(std::move(io), false);
    for (int i = 0; i < 16; ++i)
        io->header[i] = wordAt(bytes + 4 * i);
    // The low four bits of word 0 carry the units and are masked off before the comparison; the
    // next line takes them out.
    if ((io->header[0] & ~0xFu) != LK_MAGIC) return failOpen(std::move(io), false);
    io->units = static_cast<uint8_t>(io->header[0] & 0xF);
    lanrekread_Units = io->units == LK_UNITS_METRIC ? 1 : 0;
    io->version = io->header[1];
    // Newer files are refused before any section is read. The user gets a message here, unlike for
    // a wrong magic, which just fails.
    if (io->version > LK_MAX_VERSION) {
        SYS_AlertDialog(1, lkStringText(5003).c_str(), lkStringText(5004).c_str());
        return failOpen(std::move(io), false);
    }

    // From here on failures pass true to failOpen, which needs the mode to choose the release
    // operation.
    io->mode = 'r';
    runHandlers(io.get(), LK_SECTION_BEFORE_READ);
    if (std::fseek(io->stream, 0, SEEK_END) != 0) return failOpen(std::move(io), true);
    io->fileSize = std::ftell(io->stream);
    geofPos = io->fileSize;
    lkShowProgress(io.get(), io->fileSize, 0);

    // The class table first: every later section and record depends on it.
    const long base = static_cast<long>(io->header[sectionWord(ioFuncs[kSectionCount - 1].slot)]);
    // Walks ioFuncs from the end, so the slots are read in the order 1, 5, 2, 3, 4, 6.
    for (int i = kSectionCount - 1; i >= 0; --i) {
        const long offset = static_cast<long>(io->header[sectionWord(ioFuncs[i].slot)]);
        // Progress is counted from the class table's offset. With a file of 10000 bytes and a base
        // of 8000, a section at 9000 shows as 1000 of 2000.
        lkShowProgress(io.get(), io->fileSize - base, offset - base);
        // An offset past the end would not fail by itself, as fseek accepts such positions, so it
        // is tested against the size and the file marked as damaged.
        if (offset > io->fileSize) {
            ioSetDamaged(io.get());
            return failOpen(std::move(io), true);
        }
        // A zero offset means the file has no such section, and its handler is not called for
        // reading.
        if (offset == 0) continue;
        if (std::fseek(io->stream, offset, SEEK_SET) != 0) return failOpen(std::move(io), true);
        ioFuncs[i].handler(io.get(), LK_SECTION_READ);
        // The handler's return value is not looked at; a section stops the opening only through
        // the failure state kept in io.
        if (ioFailed(io.get())) {
            ioSetDamaged(io.get());
            return failOpen(std::move(io), true);
        }
    }
    // Word 2 is the offset of the first object record. The stream is left there, so the caller can
    // start reading objects as soon as ioOpen returns.
    const long objects = static_cast<long>(io->header[2]);
    if (objects > io->fileSize) {
        ioSetDamaged(io.get());
        return failOpen(std::move(io), true);
    }
    if (std::fseek(io->stream, objects, SEEK_SET) != 0) return failOpen(std::move(io), true);
    *out = io.release();
    return 1;
}

int openWrite(std::unique_ptr<io_buf> io, io_buf** out) {
    io->version = LK_WRITE_VERSION;
    io->header[1] = LK_WRITE_VERSION;
    io->header[2] = LK_HEADER_SIZE;
    // A fresh file beside the target, so that a failed write never leaves a half-written file in
    // its place.
    io->output = std::make_unique<FILE_ReplacingFile>(io->path);
    if (!io->output->Good()) {
        alertWriteFailed(*io);
        return 0;
    }
    io->stream = io->output->Stream();
    // This header only takes up the space, since the section offsets are not known yet;
    // finishWrite overwrites it with the final one.
    if (!writeHeader(io.get())) return failOpen(std::move(io), false);
    io->mode = 'w';
    runHandlers(io.get(), LK_SECTION_BEFORE_WRITE);
    // Puts the stream right behind the header wherever the handlers left it, because word 2
    // promises that the objects start there.
    if (std::fseek(io->stream, LK_HEADER_SIZE, SEEK_SET) != 0) return failOpen(std::move(io), true);
    *out = io.release();
    return 1;
}

// Writes the end marker, the sections and the final header; false when anything failed.
bool finishWrite(io_buf* io) {
    // Writes out the buffer levels still open, so that the end marker follows the last record
    // instead of landing inside one.
    while (io->depth > 0)
        ioWriteBufA(io, 1);
    int32_t end = -1;
    ioFormat(io, "ii", &end, &end);
    for (int i = 0; ioFuncs[i].slot; ++i) {
        // The offset is taken before the handler writes, so it points at the section's first byte.
        // The class table comes last and thus includes entries added while the earlier sections
        // were written.
        const long position = std::ftell(io->stream);
        if (position < 0) return false;
        io->header[sectionWord(ioFuncs[i].slot)] = static_cast<uint32_t>(position);
        ioFuncs[i].handler(io, LK_SECTION_WRITE);
    }
    const long last = std::ftell(io->stream);
    io->header[0] = io->version > 2 ? LK_MAGIC : LK_MAGIC_OLD;
    io->header[1] = io->version;
    io->header[2] = LK_HEADER_SIZE;
    // Slots 1 to 6 use words 3 to 8, so words 9 to 15 belong to no section.
    for (int i = 9; i < 16; ++i)
        io->header[i] = 0;
    // The position after the last section is remembered and restored, so the stream ends up behind
    // all the data and not behind the header.
    if (last < 0 || std::fseek(io->stream, 0, SEEK_SET) != 0 || !writeHeader(io) ||
        std::fseek(io->stream, last, SEEK_SET) != 0)
        return false;
    return !ioFailed(io);
}

} // namespace

void ioAlertTruncated() {
    SYS_AlertDialog(1, "File appears to have been truncated", "Importing Lanrek 3D");
}

int ioOpen(io_buf** out, const char* path, int pathLength, unsigned flags, lkDrawing* drawing) {
    // Cleared before any test, so the caller's pointer is null after every failure.
    if (out) *out = nullptr;
    if (!out || !path || pathLength <= 0) return 0;
    auto io = std::make_unique<io_buf>();
    // The path need not end in a zero: pathLength is an upper limit, and an earlier zero ends it.
    // "abc" with length 10 gives three characters.
    io->path.assign(path, strnlen(path, static_cast<std::size_t>(pathLength)));
    if (io->path.empty()) return 0;
    io->flags = flags;
    io->drawing = drawing;
    // If both flags are set, reading wins; with neither, the open fails.
    if (flags & LK_OPEN_READ) return openRead(std::move(io), out);
    if (flags & LK_OPEN_WRITE) return openWrite(std::move(io), out);
    return 0;
}

int ioClose(io_buf* io) {
    if (!io) return 0;
    // Takes ownership, so the io_buf is destroyed on return whatever the result, and the caller
    // must not use the pointer again.
    std::unique_ptr<io_buf> owner(io);
    bool ok = true;
    // Must come before the release handlers, which empty the class and index tables that
    // finishWrite still has to write.
    if (io->mode == 'w') ok = finishWrite(io);
    // The flush stands before "&& ok" so that it runs even after an earlier failure.
    ok = std::fflush(io->stream) == 0 && ok;
    runHandlers(io, io->mode == 'w' ? LK_SECTION_RELEASE_WRITE : LK_SECTION_RELEASE_READ);
    if (io->mode == 'w') {
        ok = !std::ferror(io->stream) && ok;
        io->stream = nullptr;
        // The target is replaced only if every step so far succeeded; otherwise Commit is skipped.
        // The stream belongs to output and is therefore not closed with fclose.
        ok = ok && io->output->Commit();
        if (!ok) alertWriteFailed(*io);
        io->output.reset();
    } else {
        std::fclose(io->stream);
        io->stream = nullptr;
    }
    lkClearFormats();
    return ok ? 1 : 0;
}

// The class table section.
int ioTypeTbl(io_buf* io, int operation) {
    switch (operation) {
    case LK_SECTION_WRITE: {
        int32_t count = static_cast<int32_t>(io->classes.size());
        ioFormat(io, "i", &count);
        for (lkClassEntry& e : io->classes) {
            QM_ASSERT(e.id < LK_CLASS_COUNT);
            // The table stores names, not ids, so a reader finds each class by its text. Files of
            // version 0 carry the name alone, later ones a class version after it.
            uint16_t length = static_cast<uint16_t>(strnlen(Classes[e.id], 255));
            if (io->version == 0)
                ioFormat(io, "C", &length, Classes[e.id]);
            else
                ioFormat(io, "Cs", &length, Classes[e.id], &e.version);
        }
        return 1;
    }
    case LK_SECTION_READ: {
        io->classes.clear();
        int32_t count = 0;
        if (ioFormat(io, "i", &count) < 0 || count < 0 ||
            count > static_cast<int32_t>(LK_CLASS_TABLE_MAX))
            return -2;
        // The count comes from the file, so it is checked before the resize allocates memory for
        // it.
        if (!ioCheckCount(io, count, io->version == 0 ? 1 : 2)) return -2;
        io->classes.resize(static_cast<std::size_t>(count));
        for (lkClassEntry& e : io->classes) {
            char name[257];
            name[256] = '\0';
            // One less than the array's size, which keeps name[256] for the terminating zero.
            uint16_t length = 256;
            int16_t version = 0;
            if (ioFormat(io, "C", &length, name) < 0) break;
            if (io->version != 0 && ioFormat(io, "s", &version) < 0) break;
            e.id = 0;
            e.name = name;
            // An entry named "point" is not looked up and keeps id 0, the same id an unknown name
            // gets; its text stays in e.name.
            if (std::strcmp(name, "point") != 0) {
                for (uint16_t id = 0; id < LK_CLASS_COUNT; ++id) {
                    // Only the first eight characters count and the lowest matching id wins, so
                    // "colorTable" is found by "colorTab". A new class name must differ from the
                    // others within its first eight characters.
                    if (std::strncmp(name, Classes[id], 8) == 0) {
                        e.id = id;
                        break;
                    }
                }
            }
            e.version = static_cast<uint16_t>(version);
        }
        // A failed read in the loop leaves entries half filled, so the whole table is dropped.
        if (ioFailed(io)) {
            io->classes.clear();
            return -2;
        }
        return 1;
    }
    case LK_SECTION_RELEASE_READ:
    case LK_SECTION_RELEASE_WRITE:
        io->classes.clear();
        io->classes.shrink_to_fit();
        return 1;
    default:
        return 0;
    }
}

// The index table section: the lengths of the records too long for one buffer.
int ioIndexTbl(io_buf* io, int operation) {
    switch (operation) {
    case LK_SECTION_WRITE: {
        int32_t reserved = 0;
        int32_t count = static_cast<int32_t>(io->index.size());
        ioFormat(io, "ii", &reserved, &count);
        // An empty index is still written as its two leading integers, so the section exists in
        // every file and reads back as a count of 0.
        if (count > 0) ioFormat(io, "*l", count, io->index.data());
        return 1;
    }
    case LK_SECTION_READ: {
        io->index.clear();
        int32_t reserved = 0;
        int32_t count = 0;
        if (ioFormat(io, "ii", &reserved, &count) < 0 || !ioCheckCount(io, count, 1)) return 0;
        io->index.resize(static_cast<std::size_t>(count));
        if (count > 0) ioFormat(io, "*l", count, io->index.data());
        return 1;
    }
    case LK_SECTION_RELEASE_READ:
    case LK_SECTION_RELEASE_WRITE:
        io->index.clear();
        io->index.shrink_to_fit();
        return 1;
    default:
        return 0;
    }
}
