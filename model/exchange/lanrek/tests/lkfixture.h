/*
 * Builds legacy files byte by byte, runs the reader and writer over them and keeps what comes out
 * for the tests to compare. Bytes encodes values and records, and LegacyFile wraps them with a
 * header and class table into a file image that WriteBytes puts on disk. ReadRecords opens such a
 * file and drives objRead until the end marker, while RecordingDrawing copies each object and logs
 * the callbacks. WriteLegacy goes the other way through ioOpen and ioClose, and MemIO gives a bare
 * stream when no complete file is needed. AlertCatcher must be alive before a call that may show a
 * message box.
 */
#pragma once
// Test helpers for the legacy record layer: a scratch folder, a byte builder for crafted
// files, in-memory streams, and a drawing that records what the reader hands it.

#include "model/exchange/lanrek/lkannot.h"
#include "model/exchange/lanrek/lkdrawing.h"
#include "model/exchange/lanrek/lkio.h"
#include "model/exchange/lanrek/lkobjects.h"
#include "platform/dialogs/msgbox.h"

#include "foundation/basics/testing/scratchdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lktest {

using ByteVec = std::vector<unsigned char>;

// Compact encodings built with the library's own encoders.
struct Bytes {
    ByteVec b;
    // The encoding has variable length: lkEncodeLong fills up to 5 bytes and returns how many
    // count, and only those are appended. Returning *this lets calls be chained in file order.
    Bytes& I(int32_t v) {
        unsigned char t[5];
        const int n = lkEncodeLong(v, t);
        b.insert(b.end(), t, t + n);
        return *this;
    }
    Bytes& R(double v) {
        unsigned char t[9];
        const int n = lkEncodeReal(v, t);
        b.insert(b.end(), t, t + n);
        return *this;
    }
    Bytes& V(double x, double y, double z) { return R(x).R(y).R(z); }
    Bytes& raw(std::initializer_list<int> bytes) {
        for (int c : bytes)
            b.push_back(static_cast<unsigned char>(c));
        return *this;
    }
    Bytes& add(const Bytes& other) {
        b.insert(b.end(), other.b.begin(), other.b.end());
        return *this;
    }
    // Counted text without a terminator: "line" is the number 4 followed by its four bytes. The
    // class table uses this form.
    Bytes& C(const std::string& s) {
        I(static_cast<int32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // The length counts the terminating zero, but that zero is not written: "ab" is the number 3
    // followed by two bytes. Null is written as 0, which a non-null string can never produce.
    Bytes& S(const char* s) {
        if (!s) return I(0);
        I(static_cast<int32_t>(std::strlen(s) + 1));
        b.insert(b.end(), s, s + std::strlen(s));
        return *this;
    }
    // The content has to be complete before this call, because its byte count goes in front of it.
    // Index 0 goes with the first entry of the class list given to LegacyFile.
    Bytes& record(int32_t classIndex, const Bytes& content) {
        I(classIndex).I(static_cast<int32_t>(content.b.size()));
        return add(content);
    }
    // Takes the place of a record's class index and length, both -1; ReadRecords stops on it.
    Bytes& endMarker() { return I(-1).I(-1); }
    // An object header of version 3 without attributes.
    Bytes& header(int pattern = 0, int weight = 2, int color = 0, int flagByte = 0, int layer = 0,
                  int tag = 0, int id = 0) {
        // Eleven numbers in all: the seven parameters in order, then four zeros. The record's own
        // data must follow directly.
        return I(pattern).I(weight).I(color).I(flagByte).I(layer).I(tag).I(id).I(0).I(0).I(0).I(0);
    }
};

struct ClassDef {
    std::string name;
    int version;
};

// A complete legacy file: the header, the object area, the sections given (slot -> content)
// and the class table (slot 1) last.
inline ByteVec LegacyFile(const Bytes& objects, const std::vector<ClassDef>& classes,
                          uint32_t formatVersion = 5,
                          const std::vector<std::pair<int, Bytes>>& sections = {},
                          uint32_t magic = 0x00ABCDE0) {
    // The header is 16 words of 4 bytes, hence the 64 below. It is reserved as zeros first and
    // filled in last, since the offsets are known only once the sections are in place.
    uint32_t words[16] = {};
    words[0] = magic;
    words[1] = formatVersion;
    words[2] = 64;
    ByteVec file(64, 0);
    file.insert(file.end(), objects.b.begin(), objects.b.end());
    for (const auto& [slot, content] : sections) {
        // The offset is taken before the content is appended, so it is the section's first byte.
        // Slot 5 lands in word 7; a slot above 13 would run past the array, and slot 1 is
        // overwritten by the class table below.
        words[2 + slot] = static_cast<uint32_t>(file.size());
        file.insert(file.end(), content.b.begin(), content.b.end());
    }
    Bytes table;
    table.I(static_cast<int32_t>(classes.size()));
    for (const ClassDef& c : classes) {
        table.C(c.name);
        // Format version 0 has a class table of names alone.
        if (formatVersion != 0) table.I(c.version);
    }
    words[3] = static_cast<uint32_t>(file.size());
    file.insert(file.end(), table.b.begin(), table.b.end());
    // Stores the words high byte first, whatever the host's byte order: 0x00ABCDE0 becomes 00 AB
    // CD E0. WordAt is the inverse.
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 4; ++k)
            file[std::size_t(4 * i + k)] = static_cast<unsigned char>(words[i] >> (24 - 8 * k));
    return file;
}

// A scratch folder, removed with the test.
class ScratchFolder : public ScratchDir {
public:
    ScratchFolder() : ScratchDir("lanrek-") {}
};

inline void WriteBytes(const std::string& path, const ByteVec& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline ByteVec ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return ByteVec((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Counts in words, not bytes: word 3 covers bytes 12 to 15. There is no range check, so the file
// must hold at least 4 * word + 4 bytes.
inline uint32_t WordAt(const ByteVec& file, int word) {
    uint32_t w = 0;
    for (int k = 0; k < 4; ++k)
        w = (w << 8) | file[std::size_t(4 * word + k)];
    return w;
}

// An io_buf over a temporary stream: writing collects the bytes, reading takes them.
class MemIO {
public:
    MemIO() {
        io.stream = std::tmpfile();
        io.mode = 'w';
        io.version = LK_WRITE_VERSION;
    }
    // The rewind is needed because filling the stream leaves its position at the end, where a read
    // would get nothing. The file size is set by hand since ioOpen is not involved.
    explicit MemIO(const ByteVec& bytes) {
        io.stream = std::tmpfile();
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), io.stream);
        std::rewind(io.stream);
        io.mode = 'r';
        io.version = LK_WRITE_VERSION;
        io.fileSize = static_cast<long>(bytes.size());
    }
    // Closes the stream directly, not through ioClose, so registered format extensions survive a
    // MemIO. The temporary file disappears with the close.
    ~MemIO() {
        if (io.stream) std::fclose(io.stream);
    }
    // A copy would hold the same stream and close it a second time.
    MemIO(const MemIO&) = delete;
    MemIO& operator=(const MemIO&) = delete;

    // Everything written so far (records still open are not included).
    ByteVec Written() {
        std::fflush(io.stream);
        // The current position serves as the length, so it must stand at the end of what was
        // written.
        const long end = std::ftell(io.stream);
        ByteVec out(static_cast<std::size_t>(end));
        std::rewind(io.stream);
        if (end > 0) {
            EXPECT_EQ(std::fread(out.data(), 1, out.size(), io.stream), out.size());
        }
        // Returns to the end so that writing can go on after a look at the bytes; C also requires
        // a repositioning between reading and writing on one stream.
        std::fseek(io.stream, end, SEEK_SET);
        return out;
    }
    long Position() { return std::ftell(io.stream); }

    io_buf io;
};

inline ByteVec Encoded(std::function<void(io_buf*)> write) {
    MemIO m;
    write(&m.io);
    return m.Written();
}

// What the reader handed over, in order.
class RecordingDrawing : public lkDrawing {
public:
    // Copies, because the callbacks only get a reference to the reader's record. A group comes
    // before its members; walls, volumes and hatches that end through EndMembers go to containers
    // instead.
    std::vector<std::unique_ptr<gobject>> objects;
    std::vector<std::string> events;
    std::vector<std::pair<std::string, int>> layersMade; // name, colour index (visible in events)
    std::vector<std::string> workLayers;
    std::vector<lkLayerInfo> layersToWrite;
    std::vector<std::string> views;
    std::vector<std::string> symbols;
    // Canned answers for the reader; a test sets them before it opens the file.
    bool displayAll = false;
    bool setsWork = false;
    // Layers get the ids 10, 11, 12 and so on, in order of creation, with no check for repeated
    // names.
    int nextLayerId = 10;
    int groupsMade = 0;

    bool DisplayAllLayers() override { return displayAll; }
    bool SetsWorkLayer() override { return setsWork; }
    int CreateLayer(const char* name, short visible, unsigned char color) override {
        layersMade.emplace_back(name, color);
        events.push_back(std::string("layer ") + name + (visible ? " visible" : " hidden"));
        return nextLayerId++;
    }
    void WorkLayer(const char* name) override { workLayers.push_back(name); }
    void PartOfSymbol(bool on) override { events.push_back(on ? "symbol on" : "symbol off"); }
    EntData* Symbol(lkSymbolEntry& entry, EntData*) override {
        symbols.push_back(entry.name);
        return nullptr;
    }
    void ViewDefinition(lkViewDef& d) override { views.push_back(d.title.c_str()); }
    EntData* BeginGroup() override {
        ++groupsMade;
        events.push_back("group begin");
        // The handle is just the running number in pointer form and must not be dereferenced. The
        // first group gives 1, so it is not null, and EndGroup logs it as "group end 1".
        return reinterpret_cast<EntData*>(static_cast<intptr_t>(groupsMade));
    }
    void EndGroup(EntData* group) override {
        events.push_back("group end " + std::to_string(reinterpret_cast<intptr_t>(group)));
    }
    void Object(gobject& record) override {
        // Logged by class id even when the copy below keeps only the base part.
        events.push_back("object " + std::to_string(record.classId));
        // Compares the stream position with the end of the innermost open record; true means that
        // the reader consumed exactly that record's bytes.
        if (io && !io->recordEnds.empty())
            exact.push_back(std::ftell(io->stream) == io->recordEnds.back());
        objects.push_back(Copy(record));
    }
    void BeginMembers(gobject& record) override {
        events.push_back("begin " + std::to_string(record.classId));
        // Only groups are stored at this point, so that they precede their members in objects.
        // Their state at the end is stored separately by EndMembers.
        if (record.classId == LKC_CLUMP) objects.push_back(Copy(record));
    }
    void EndMembers(gobject& record) override {
        events.push_back("end " + std::to_string(record.classId));
        if (record.classId == LKC_WALL) wallSides.push_back(static_cast<lkWall&>(record).side);
        switch (record.classId) {
        case LKC_CLUMP:
            containers.push_back(std::make_unique<lkClump>(static_cast<lkClump&>(record)));
            break;
        case LKC_WALL:
            containers.push_back(std::make_unique<lkWall>(static_cast<lkWall&>(record)));
            break;
        case LKC_VOLUME:
            containers.push_back(std::make_unique<lkVolume>(static_cast<lkVolume&>(record)));
            break;
        default:
            // Whatever is not a group, wall or volume is cast to a hatch without a check, so a new
            // container class needs its own case above.
            containers.push_back(std::make_unique<lkHatch>(static_cast<lkHatch&>(record)));
            break;
        }
        if (io && !io->recordEnds.empty())
            exact.push_back(std::ftell(io->stream) == io->recordEnds.back());
        // Taken at the end because Copy leaves the transform out. With nested groups the outer one
        // ends last and its transform is the one that remains.
        if (record.classId == LKC_CLUMP)
            std::copy(std::begin(static_cast<lkClump&>(record).transform),
                      std::end(static_cast<lkClump&>(record).transform), lastTransform);
    }
    void VolumeMember(int kind) override { events.push_back("member " + std::to_string(kind)); }
    void BeginTrim(lkNurbSurf&) override { events.push_back("trim begin"); }
    void TrimLoop(lkNurbSurf&, int flags) override {
        events.push_back("loop " + std::to_string(flags));
    }
    void EndTrim(lkNurbSurf&) override { events.push_back("trim end"); }
    // Replaces whatever the list held with the layers prepared by the test.
    void UserLayers(std::vector<lkLayerInfo>& layers) override { layers = layersToWrite; }

    // The cast is unchecked, so T must be the type that Copy creates for that class id. An index
    // out of range gives null.
    template <class T> T* Get(std::size_t i) {
        return i < objects.size() ? static_cast<T*>(objects[i].get()) : nullptr;
    }

    double lastTransform[12]{};
    io_buf* io = nullptr;    // set while reading: Object notes whether the record was read
    std::vector<bool> exact; // exactly to its end
    std::vector<int> wallSides;
    std::vector<std::unique_ptr<gobject>> containers; // groups, walls, volumes, hatches as ended

private:
    // Chooses the concrete type by class id, since copying through the base reference would cut
    // off the derived fields. A class without a case keeps only its gobject part.
    static std::unique_ptr<gobject> Copy(gobject& r) {
        switch (r.classId) {
        case LKC_LINE:
            return std::make_unique<lkLine>(static_cast<lkLine&>(r));
        case LKC_ARC:
        case LKC_ARC3PT:
        case LKC_ARCTAN:
        case LKC_ARCCTR:
            return std::make_unique<lkArc>(static_cast<lkArc&>(r));
        case LKC_ELLIPSE:
            return std::make_unique<lkEllipse>(static_cast<lkEllipse&>(r));
        case LKC_CHAIN:
            return std::make_unique<lkChain>(static_cast<lkChain&>(r));
        case LKC_TEXTED:
            return std::make_unique<lkText>(static_cast<lkText&>(r));
        case LKC_DIMEN:
            return std::make_unique<lkDimen>(static_cast<lkDimen&>(r));
        case LKC_LDIMEN:
            return std::make_unique<lkLDimen>(static_cast<lkLDimen&>(r));
        case LKC_RDIMEN:
        case LKC_RADDIMEN:
        case LKC_DIADIMEN:
            return std::make_unique<lkRDimen>(static_cast<lkRDimen&>(r));
        case LKC_ADIMEN:
            return std::make_unique<lkADimen>(static_cast<lkADimen&>(r));
        case LKC_CLUMP: {
            auto c = std::make_unique<lkClump>();
            // Takes over the common part and the member count only; the other group fields keep
            // their defaults. The full group is found in containers once it has ended.
            static_cast<gobject&>(*c) = r;
            c->memberCount = static_cast<lkClump&>(r).memberCount;
            return c;
        }
        case LKC_INSTANC2:
            return std::make_unique<lkInstance>(static_cast<lkInstance&>(r));
        case LKC_FILL:
            return std::make_unique<lkFill>(static_cast<lkFill&>(r));
        case LKC_SPLINE:
            return std::make_unique<lkSpline>(static_cast<lkSpline&>(r));
        case LKC_NURBSURF: {
            auto s = std::make_unique<lkNurbSurf>(static_cast<lkNurbSurf&>(r));
            // The copy outlives the callback, so it does not keep the reader's trim hook.
            s->writeTrims = nullptr;
            return s;
        }
        case LKC_LIGHT:
            return std::make_unique<lkLight>(static_cast<lkLight&>(r));
        default:
            return std::make_unique<gobject>(r);
        }
    }
};

// Writes a file whose object area holds what write() puts there; 1 when ioClose succeeded.
inline int WriteLegacy(const std::string& path, std::function<void(io_buf*)> write,
                       lkDrawing* drawing = nullptr) {
    io_buf* io = nullptr;
    // When the open fails, write is never called and the result is 0, the same as for a failed
    // close.
    if (!ioOpen(&io, path.c_str(), static_cast<int>(path.size()), LK_OPEN_WRITE, drawing)) return 0;
    write(io);
    return ioClose(io);
}

// Opens a file and reads object records until the end status; the number read, -1 when the
// file did not open. damaged receives whether the file was found damaged.
inline int ReadRecords(const std::string& path, lkDrawing* drawing, bool* damaged = nullptr) {
    io_buf* io = nullptr;
    if (!ioOpen(&io, path.c_str(), static_cast<int>(path.size()), LK_OPEN_READ | 3, drawing))
        return -1;
    // Set only after the open succeeded, so callbacks made during ioOpen skip the position check.
    // A drawing of another type, or null, is left alone.
    if (auto* recording = dynamic_cast<RecordingDrawing*>(drawing)) recording->io = io;
    int count = 0;
    int status = 0;
    while (status != -1) {
        objRead(io, &status);
        // The read that meets the end marker is not counted, but a skipped record is: one record
        // plus the marker gives 1.
        if (status != -1) ++count;
    }
    // Has to be asked before ioClose, while the io_buf is still open.
    if (damaged) *damaged = ioDamaged(io);
    // Cleared before the close so that the drawing keeps no pointer to a closed stream.
    if (auto* recording = dynamic_cast<RecordingDrawing*>(drawing)) recording->io = nullptr;
    ioClose(io);
    return count;
}

// Message boxes answered and remembered for the test's duration.
class AlertCatcher {
public:
    AlertCatcher() {
        // The responder slot is global and the lambda holds this, so the destructor must empty it
        // before the object is gone. Null texts are stored as empty strings, because a std::string
        // cannot be built from null.
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char* title, short) {
            alerts.emplace_back(text ? text : "", title ? title : "");
            return short(1);
        };
    }
    ~AlertCatcher() { DLG_MessageBoxResponderSlot() = nullptr; }
    std::vector<std::pair<std::string, std::string>> alerts;
};

// Reads three consecutive doubles. Equality allows for rounding of up to 4 units in the last
// place, so it is not bitwise.
inline void ExpectPoint(const double* actual, double x, double y, double z) {
    EXPECT_DOUBLE_EQ(actual[0], x);
    EXPECT_DOUBLE_EQ(actual[1], y);
    EXPECT_DOUBLE_EQ(actual[2], z);
}

} // namespace lktest
