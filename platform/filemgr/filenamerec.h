#pragma once
// The file name record by which the system names every file it opens, saves, imports, exports
// or inspects, and the small path helpers that go with it. Paths use "/" as the separator; a
// folder path ends with "/", and a full path is the folder path directly followed by the name.

#include <cstddef>
#include <cstdint>

// The size of the name and path fields: at most 254 characters and a terminating zero.
inline constexpr unsigned kFileNameSpecText = 255;

// A plain record of fixed-size fields, copied by value. A name never contains "/". A folder or
// name that does not fit its field is not cut (that would name another file): the record is
// left empty instead, as for a name that contains "/".
class FileNameSpec {
public:
    // An empty, untitled record (as FileNameSpecInit).
    FileNameSpec();
    // The record of a full path (SetFullName).
    explicit FileNameSpec(const char* full);
    // The record of a folder and a name; a "/" is added to a folder that lacks it. A null name
    // or one that contains "/" gives an empty record.
    FileNameSpec(const char* folder, const char* name);
    FileNameSpec(const FileNameSpec& other);
    FileNameSpec& operator=(const FileNameSpec& other);
    ~FileNameSpec() = default;

    // Splits a full path at its last "/": the folder up to and including it, the name after it
    // (a text without "/" is a bare name). A null text gives an empty record.
    void SetFullName(const char* full);

    // The file name, or for an untitled record (empty name) the untitled document name: string
    // 605, "." and "vq3", kept in module storage until the next such call. With buf and a non-zero
    // len the text is also copied there (at most len - 1 characters and a zero) and buf returned.
    const char* Name(char* buf = nullptr, unsigned len = 0) const;
    // The folder, with the same copying rule.
    const char* Path(char* buf = nullptr, unsigned len = 0) const;
    // The full path (FILE_FullNameFromSpec).
    char* FullName(char* buf = nullptr, unsigned len = 0) const;

    // Recomputes volume and dirID from path; false (both -255) when the folder has no location.
    bool SyncLocation();
    // Whether the file exists; with locked given and the file there, whether it is write-
    // protected. A record without a name or whose full path cannot be formed does not exist.
    bool Exists(short* locked = nullptr) const;
    // Locks (on) or unlocks the file; false when there is no such file (nothing is touched).
    bool SetReadOnly(short on) const;

    char name[kFileNameSpecText];
    char path[kFileNameSpecText];
    short volume;   // volume of the folder, -255 when it has no location
    int32_t dirID;  // folder on that volume, -255 when it has no location
    short refNum;   // while a file command holds the file open; 0 when closed
    long stream;    // stream handle while a writer holds the file open; 0 when closed
    short readOnly; // the file was found locked, so the document is read-only
    short untitled; // the document has no file of its own yet
};

// Sets every field to its initial value: empty texts, no location, closed, not read-only,
// untitled.
void FileNameSpecInit(FileNameSpec* spec);

// The full path of a record in buf; with a null buf or a len below 2 in one module-wide buffer of
// 255 bytes (overwritten by the next such call). Null, with only a zero written, when path and
// name together do not fit.
char* FILE_FullNameFromSpec(const FileNameSpec& spec, char* buf, unsigned len);
bool FILE_Exists(const FileNameSpec& spec, short* locked);
bool FILE_SetReadOnly(const FileNameSpec& spec, short on);

// The name of the layer that receives an inserted drawing: the record's Name without its last
// "." and what follows. Null, writing nothing, for a null buf or a len of 0 or less.
char* BuildImportLayerName(FileNameSpec& spec, char* buf, int len);

// Makes sure that the file name in name (a buffer of size bytes) carries the extension text ext
// (with its "." when the caller wants one). The extension counts as present when ext occurs in
// name and both end with the same character; otherwise it is appended. 1 when name now carries
// it; 0, changing nothing, for a null argument or when the appended text would not fit.
short CheckAndAddFileExt(char* name, const char* ext, std::size_t size);
template <std::size_t N> short CheckAndAddFileExt(char (&name)[N], const char* ext) {
    return CheckAndAddFileExt(name, ext, N);
}

// The name in the folder of another record: folder.path followed by name, into out (size
// bytes). 1 when it fits; 0 with out empty (when size allows) otherwise.
short FILE_AppendPath(const FileNameSpec& folder, const char* name, char* out, std::size_t size);

// The parent of a path written with "/", "\" or ":" separators: dst receives src up to and
// including the last separator that is not src's final character; without one, the first
// character of src. dst needs room for as many bytes as src.
void FILE_GetParentDirectory(const char* src, char* dst);
