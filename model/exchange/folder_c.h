#pragma once
// Folder listings. A listing made for a folder id merges the user, all-users, network and
// application copies of that folder (with their language variants) into one list of names in
// which the copy of the highest priority wins; a listing made for a path lists that one folder.
// Listings can be filtered, sorted by name ignoring case, searched by name, and asked where a
// new file belongs. Names are compared ignoring ASCII case.

#include <memory>
#include <string>
#include <vector>

// The interface every listing offers.
class _kvoIFolder {
public:
    virtual ~_kvoIFolder() = default;
    // Takes a new name filter (an extension text such as ".ini", or empty); with read set the
    // listing is read again and the read's result returned, else 1.
    virtual short SetFilter(const std::string& filter, short read) = 0;
    // Reads the listing again when it must be read (or force is set); 1 when it was read.
    virtual short Reload(short force) = 0;
    // Sorts by name ignoring case: ascending when up is 1, descending when 0.
    virtual void Sort(short up) = 0;
    // The folder of the entry followed by its name; an empty text and 0 outside the entries.
    virtual short GetFullName(long index, std::string& full) const = 0;
    // The entry's name; an empty text and 0 outside the entries.
    virtual short GetName(long index, std::string& name) const = 0;
    virtual int Qty() const = 0;
    // The folder in which new files of the listing belong; false when there is none.
    virtual bool Get1stPriorityPath(std::string& path) const = 0;
    virtual short IsSortedUp() const = 0;
    virtual short IsSortedDown() const = 0;
    // The entry's name as stored, valid while the listing is unchanged; null outside.
    virtual const std::string* NameAt(long index) const = 0;
};

// The listing of one folder. Names are relative to the folder, with their sub-folder when
// sub-folders are listed ("sub/name"); hidden files (names starting with ".") are left out.
class _kvoSingleFolder : public _kvoIFolder {
public:
    _kvoSingleFolder(std::string path, std::string filter, bool read, bool recurse);

    // Sets the folder (a "/" is added when missing); an empty path is a programming error.
    // With read set the folder is read.
    short SetPath(std::string path, short read);
    std::string GetPath() const { return path; }

    short SetFilter(const std::string& filter, short read) override;
    short Reload(short force) override;
    void Sort(short up) override;
    short GetFullName(long index, std::string& full) const override;
    short GetName(long index, std::string& name) const override;
    int Qty() const override { return int(names.size()); }
    bool Get1stPriorityPath(std::string& folder) const override;
    short IsSortedUp() const override { return sortedUp; }
    short IsSortedDown() const override { return sortedDown; }
    const std::string* NameAt(long index) const override;

private:
    std::string path;
    std::vector<std::string> names;
    std::string filter;
    short dirty = 1;
    short sortedUp = 0;
    short sortedDown = 0;
    bool recurse = false;
};

// One entry of a merged listing: its name and the folder whose copy is used.
struct _FileInfo {
    std::string name;
    const _kvoSingleFolder* folder = nullptr;
};

// The merged listing of several folders given in priority order, highest first. A name is
// listed once, from the first folder that holds it (names compared ignoring case).
class _kvoMultiFolder : public _kvoIFolder {
public:
    _kvoMultiFolder(const std::vector<std::string>& paths, std::string filter, short flag);
    _kvoMultiFolder(const _kvoMultiFolder&) = delete;
    _kvoMultiFolder& operator=(const _kvoMultiFolder&) = delete;

    short SetFilter(const std::string& filter, short read) override;
    short Reload(short force) override;
    void Sort(short up) override;
    // A negative index is a programming error.
    short GetFullName(long index, std::string& full) const override;
    short GetName(long index, std::string& name) const override;
    int Qty() const override { return int(entries.size()); }
    bool Get1stPriorityPath(std::string& path) const override;
    short IsSortedUp() const override { return sortedUp; }
    short IsSortedDown() const override { return sortedDown; }
    const std::string* NameAt(long index) const override;

private:
    std::vector<_kvoSingleFolder> folders;
    std::vector<_FileInfo> entries;
    short dirty = 1;
    short sortedUp = 0;
    short sortedDown = 0;
};

// A listing, shared with the folder cache and every other kvoFolder made from the same cached
// listing: sorting or filtering it changes it for all of them.
class kvoFolder : public _kvoIFolder {
public:
    // The merged listing of folder id (with the sub-folder subName below it). sources selects
    // the copies: 1 the user's, 2 the all-users, 4 the network, 8 the application's (31: all).
    // flag has no effect.
    kvoFolder(short id, std::string subName, std::string filter, short flag, int sources);
    // The listing of one folder, read at once.
    kvoFolder(std::string path, std::string filter, bool recurse);

    short SetFilter(const std::string& filter, short read) override;
    short Reload(short force) override;
    void Sort(short up) override;
    short GetFullName(long index, std::string& full) const override;
    short GetName(long index, std::string& name) const override;
    int Qty() const override;
    bool Get1stPriorityPath(std::string& path) const override;
    short IsSortedUp() const override;
    short IsSortedDown() const override;
    const std::string* NameAt(long index) const override;

    // Finds an entry by name: in a sorted listing first by exact name, then by scanning for the
    // first name equal ignoring case, equal to name without its extension, or equal to name once
    // its own extension is dropped. True with the entry's full path; false leaves full alone.
    bool GetFullName(const std::string& name, std::string& full) const;
    // Get1stPriorityPath followed by name; its result.
    bool BuildFullName(const std::string& name, std::string& full) const;
    // The entry's name as text, valid while the listing is unchanged; null outside.
    const char* Data(int index) const;

private:
    std::shared_ptr<_kvoIFolder> folder;
};

// The key of the folder cache.
struct _FolderInfo {
    short id;
    std::string subName;
    std::string filter;
    bool operator<(const _FolderInfo& other) const;
};

// The merged listing of a folder id: from the cache while caching is on, else made anew (and
// cached, sorted ascending, while caching is on).
std::shared_ptr<_kvoMultiFolder> FILE_CreateKVOFolder(short id, std::string subName,
                                                      std::string filter, short flag, int sources);
// The first of a folder id's copies (user, all users, network, application) holding a file of
// that name, found without listing the folders: a library's picture among thousands of others.
bool FILE_FindFolderFile(short id, const std::string& subName, const std::string& name,
                         std::string& full);
// The folders a folder id's listing merges (user, all users, network, application, each with
// its language copy first), first priority first.
std::vector<std::string> FILE_FolderCopies(short id);
// Sets whether merged listings are cached; returns the previous setting (off at start). Switching
// it off forgets the cached listings, so FILE_CacheFolders(FILE_CacheFolders(false)) has folders
// listed anew.
bool FILE_CacheFolders(bool on);
// Copies every entry of src into dst's first-priority folder, replacing files there; with
// overwrite false an entry that dst finds by name is skipped. Each copy counts in copied. On a
// failed copy an "Error" message box (strings 5577 and 5576) is shown and the result is 1;
// 0 when every entry was handled.
short FILE_CopyFolder(const kvoFolder& src, const kvoFolder& dst, bool overwrite, int& copied);

// Compares the texts with each byte turned to ASCII upper case, with the sign of strcmp.
int _CompareUPPER(const std::string& a, const std::string& b);
bool _LessStrFileName(const std::string& a, const std::string& b);
bool _GreaterStrFileName(const std::string& a, const std::string& b);
bool _LessFileInfo(const _FileInfo& a, const _FileInfo& b);
bool _GreaterFileInfo(const _FileInfo& a, const _FileInfo& b);
