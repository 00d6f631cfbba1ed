#pragma once
// The native drawing reader: reads the body of a drawing file (its preamble and header already
// read by FILEIO_open_file) and adds its entities to the current drawing, creating each entity
// by its type word and keeping a record that its class declines as a raw entity (type 18).
//
// A file that cannot be read completely changes nothing of the open document: its entities are
// read into a list of their own and handed to the drawing only when everything needed was read;
// layers added on the way are taken back. What a file holds delete-pending is purged once it is
// read (nothing could undo its deletion), so only live entities arrive. A drawing-wide section
// whose failure the file format tolerates (links, named views, and the sections after the work
// planes) leaves the drawing read, and the user is told which sections are missing; so is a
// file that ends inside any of the drawing-wide sections. Without the file's layers, the
// entities go onto a layer made for them. The user is told, in one alert, what is missing, how
// many entities the checks after reading left out and how many objects' modeler data could not
// be read (they stay, marked unreadable). Every failed read, open or insert, is told in one
// alert.

#include <memory>
#include <string>
#include <vector>

class EntData;
class EntListClass;
class FileNameSpec;
class LayerClass;

// The header records of a native drawing as read; the caller zeroes it first and applies it
// with ProcessFlags after a successful read.
struct FileFlags {
    short windowWidth = 0;
    short windowHeight = 0;
    unsigned char red = 0, green = 0, blue = 0;
    char backgroundStored = 0;
    char zoomExtents = 0;
    short autoSpin = 0;
    short binarySAT = 0; // 1: an embedded SAT block is in the modeler's binary form
    short tutorial = 0;
    short masterVersion = 0;
    short future[2] = {0, 0};
    short unused = 0;

    void ProcessFlags();
};

// Open modes. A drawing inserted as one symbol (104) is read as an insert; then what it brought
// becomes one group named after the file (up to its first "."), its box centred at the
// application state's paste point when there is one (ENTLIST_CreateVQSymbol), and the layers
// the file added are deleted, its members moving to the work layer.
inline constexpr short FILE_OPEN_NEW_WINDOW = 101;
inline constexpr short FILE_OPEN_INSERT = 102;
inline constexpr short FILE_OPEN_FINDER = 103;
inline constexpr short FILE_OPEN_SYMBOL = 104;

// Reads the drawing from file.stream (mode 1 text, 2 binary; 4, a file without the magic, is
// refused) of the given header version. 1 when the file was read, 0 otherwise. The layer flag
// goes to the layer reader (1: entities follow their layers; 0: they go to the work layer). The
// stream is closed in every case and file.stream cleared.
short readdatabase(FileNameSpec& file, char mode, FileFlags& flags, double version, short openMode,
                   short layerFlag);

// The record readers of the type groups: 101 read, 100 declined, 102 failed (also for a type not
// of the group or memory that ran out). ReadGenerics inserts the raw entity into the current
// list itself; the others hand theirs back in *out. fieldsEnd: where the class that declined the
// record found its fields to end, short of the record's frame (ENTU_DeclineMisframed).
short ReadAnnotations(long stream, char mode, short type, EntData** out);
short ReadMisc(long stream, char mode, short type, EntData** out);
short ReadGenerics(long stream, char mode, long fieldsEnd = -1);

// The entity class of a type word: makes an empty entity that reads its own record. Types
// whose class is not built yet have none and are kept raw. Answers the maker it replaces.
using NativeEntityMaker = EntData* (*)();
NativeEntityMaker NATIVE_SetEntityMaker(short type, NativeEntityMaker maker);

// Set by the import filters while they read a drawing: its named views are then not applied.
extern bool IsImport;

// Why the last read failed, or which sections it could not read; empty after a clean read.
std::string const& NATIVE_LastReadReport();

// Whether the last read succeeded only in part: sections were missing or entities were left
// out. Such a drawing is a recovered copy and does not become the file's drawing, so that a Save
// asks for a name and the damaged file stays as it is.
bool NATIVE_LastReadRecovered();

// A drawing read apart from the open document, to be looked at (a symbol file's picture): its
// own entities and layer table. It is freed with them current, so that nothing it frees reaches
// the document.
class NativePrivateDrawing {
public:
    ~NativePrivateDrawing();
    NativePrivateDrawing(const NativePrivateDrawing&) = delete;
    NativePrivateDrawing& operator=(const NativePrivateDrawing&) = delete;

    EntListClass& Entities() const { return *entities_; }
    LayerClass& Layers() const { return *layers_; }
    // The live entities shown on visible layers (group members included), each with its
    // display points made, in list order.
    const std::vector<EntData*>& Shown() const { return shown_; }

private:
    friend std::unique_ptr<NativePrivateDrawing> NATIVE_ReadPrivate(const char* path);
    NativePrivateDrawing();

    std::unique_ptr<EntListClass> entities_;
    std::unique_ptr<LayerClass> layers_;
    std::vector<EntData*> shown_;
};

// Reads the native drawing at path (binary or text) into a drawing of its own: the header, the
// entities and the layers, nothing of the drawing-wide state. The open document, its layers,
// extents, undo and file state stay as they are; nothing is said to the user (no prompt, status,
// alert or layer notice), and the last read's report and recovered flag are left alone. Null when
// any of what it reads (the header, the entities and the links, views and layers before the
// layers' end) is damaged or cut short: nothing is recovered here.
std::unique_ptr<NativePrivateDrawing> NATIVE_ReadPrivate(const char* path);
