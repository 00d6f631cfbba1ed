/*
 * Searches a folder tree for entries that meet name, attribute, size and date criteria, pausing
 * when enough matches are found or the time is up and resuming on a later call. MacIndexedSearch
 * checks the request, then walks depth first: it reads an entry, tests it, appends it to the
 * caller's matches and goes down into it if it is a folder. The path back up lives in one
 * file-level stack, so one search can be in progress at a time and starting another discards it.
 * Folder modification times guard the saved positions: a changed folder ends the walk with
 * kCSChanged.
 */
#include "platform/system/sys_catsearch.h"

#include "platform/system/sys_files.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <vector>

namespace {

constexpr short kNoVolume = -35;
constexpr std::size_t kStackGrowth = 20;

// A place to go on from in one folder. While the walk runs, the current folder is held in local
// variables and the stack holds its ancestors; on a pause the current folder is pushed on top. An
// ancestor's index already points past the child that was entered.
struct Level {
    long long date; // the folder's modification time in nanoseconds
    long folder;
    long index; // the next entry, from 1
};

// The saved path of the search in progress.
std::vector<Level> g_stack;

// The last folder listed, so that one entry per call does not re-read it every time.
struct Listing {
    long folder = 0;
    long long date = -1;
    std::vector<std::string> names;
} g_listing;

// The monotonic clock keeps a deadline right even if the system time is set during the search.
long long MicrosecondsNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000ll + now.tv_nsec / 1000;
}

// Nanoseconds let two changes within one second differ, where the file system records times that
// finely.
long long DateOf(const struct stat& info) {
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000ll + info.st_mtim.tv_nsec;
}

bool FolderPath(short volume, long folder, std::string* path) {
    return SYS_FolderPathOfLocation(volume, folder, path);
}

// The folder's modification time; false when the folder is gone.
bool FolderDate(short volume, long folder, long long* date) {
    std::string path;
    struct stat info;
    if (!FolderPath(volume, folder, &path) || stat(path.c_str(), &info) != 0) return false;
    *date = DateOf(info);
    return true;
}

// Gives the folder's names through a pointer into g_listing, good until another folder or date is
// listed. The caller passes the date it already holds; the cache is reused when both folder and
// date agree.
bool ListFolder(short volume, long folder, long long date, const std::vector<std::string>** names) {
    if (g_listing.folder != folder || g_listing.date != date) {
        std::string path;
        if (!FolderPath(volume, folder, &path)) return false;
        DIR* dir = opendir(path.c_str());
        std::vector<std::string> list;
        // A folder that can't be opened yields an empty list, so the walk passes over it instead
        // of failing.
        if (dir) {
            while (dirent* entry = readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                    continue;
                list.push_back(entry->d_name);
            }
            closedir(dir);
        }
        // readdir promises no order. Sorting makes a saved index mean the same entry when the
        // folder is read again.
        std::sort(list.begin(), list.end());
        g_listing.folder = folder;
        g_listing.date = date;
        g_listing.names = std::move(list);
    }
    *names = &g_listing.names;
    return true;
}

// Returns false instead of throwing when memory runs out. Room grows in steps of kStackGrowth:
// with a capacity of 20 and 19 levels stored, 40 is reserved before the push.
bool Push(const Level& level) {
    try {
        if (g_stack.size() + 1 >= g_stack.capacity())
            g_stack.reserve(g_stack.capacity() + kStackGrowth);
        g_stack.push_back(level);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// A number identifying the volume between calls, built from figures that ordinary file writes
// leave alone, such as total blocks rather than free ones. Zero means failure, and a sum of zero
// becomes 1 because position.initialize uses zero for a new search.
long VolumeCheck(short volume, const std::string& path) {
    struct statvfs fs;
    if (statvfs(path.c_str(), &fs) != 0) return 0;
    unsigned long sum = static_cast<unsigned long>(static_cast<long>(volume)) + fs.f_blocks +
                        fs.f_bsize + fs.f_fsid;
    const long value = static_cast<long>(sum);
    return value != 0 ? value : 1;
}

// Changes ASCII letters and leaves other bytes as they are, so accented letters compare exactly.
std::string Upper(const unsigned char* text, std::size_t length) {
    std::string out(reinterpret_cast<const char*>(text), length);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

std::string Upper(const std::string& text) {
    return Upper(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

struct Entry {
    std::string name;
    long parent = 0;
    bool folder = false;
    struct stat info {};
    long valence = 0;
};

struct Search {
    CSParam* request;
    bool files = true;
    bool folders = true;
    std::string pattern; // upper-cased, for the name criteria
};

// Both ends are included; a low above its high matches nothing.
template <typename T> bool InRange(T value, T low, T high) {
    return value >= low && value <= high;
}

// Bits clear in the mask are ignored: with mask 0xF0, 0x12 and 0x1F count as equal.
bool MaskedEqual(const unsigned char* a, const unsigned char* b, const unsigned char* mask) {
    for (int i = 0; i < 16; ++i)
        if ((a[i] & mask[i]) != (b[i] & mask[i])) return false;
    return true;
}

// Whether the entry meets the criteria (before negation); false also when its kind does not
// take part.
bool Matches(const Search& s, const Entry& e, bool* takesPart) {
    *takesPart = e.folder ? s.folders : s.files;
    if (!*takesPart) return false;
    const CSParam& r = *s.request;
    const CSCriteria& one = *r.info1;
    const long bits = r.searchBits;
    // With name criteria alone the function returns before info2 is touched, since Validate lets
    // info2 be null in that case.
    const bool nameOnly = (bits & ~(kCSPartialName | kCSFullName | kCSNegate)) == 0;
    if (bits & kCSPartialName) {
        if (e.name.empty() || e.name.size() > NAME_MAX) return false;
        if (Upper(e.name).find(s.pattern) == std::string::npos) return false;
        if (nameOnly && !(bits & kCSFullName)) return true;
    }
    if (bits & kCSFullName) {
        if (Upper(e.name) != s.pattern) return false;
        if (nameOnly) return true;
    }
    if (nameOnly) return true;
    const CSCriteria& two = *r.info2;
    const unsigned char attributes =
        (e.folder ? kCSAttrFolder : 0) | ((e.info.st_mode & S_IWUSR) ? 0 : kCSAttrLocked);
    // Finder information is compared as sixteen zero bytes, so these criteria match when info1 has
    // no bit set under info2's mask.
    const unsigned char none[16] = {};
    const long long dataLength = e.folder ? 0 : static_cast<long long>(e.info.st_size);
    // st_blocks counts units of 512 bytes: 8 blocks give 4096, even for a file of 100 bytes.
    const long long physLength = e.folder ? 0 : static_cast<long long>(e.info.st_blocks) * 512;
    const uint32_t created = static_cast<uint32_t>(e.info.st_ctim.tv_sec);
    const uint32_t modified = static_cast<uint32_t>(e.info.st_mtim.tv_sec);
    // From here info1 holds the low bounds and info2 the high ones. For the attributes and Finder
    // information, info2 is a mask instead.
    if ((bits & kCSParent) && !InRange(e.parent, one.parent, two.parent)) return false;
    if ((bits & kCSAttributes) &&
        (attributes & two.attributes) != (one.attributes & two.attributes))
        return false;
    if ((bits & kCSValence) && !InRange(e.valence, one.valence, two.valence)) return false;
    if ((bits & kCSFinderInfo) && !MaskedEqual(none, one.finderInfo, two.finderInfo)) return false;
    if ((bits & kCSExtFinderInfo) && !MaskedEqual(none, one.extFinderInfo, two.extFinderInfo))
        return false;
    if ((bits & kCSDataLength) && !InRange(dataLength, one.dataLength, two.dataLength))
        return false;
    if ((bits & kCSDataPhysLength) && !InRange(physLength, one.dataPhysLength, two.dataPhysLength))
        return false;
    // Resource lengths and the backup date are taken as zero, so their ranges must include zero to
    // match.
    if ((bits & kCSRsrcLength) && !InRange(0ll, one.rsrcLength, two.rsrcLength)) return false;
    if ((bits & kCSRsrcPhysLength) && !InRange(0ll, one.rsrcPhysLength, two.rsrcPhysLength))
        return false;
    if ((bits & kCSCreateDate) && !InRange(created, one.createDate, two.createDate)) return false;
    if ((bits & kCSModifyDate) && !InRange(modified, one.modifyDate, two.modifyDate)) return false;
    if ((bits & kCSBackupDate) && !InRange(0u, one.backupDate, two.backupDate)) return false;
    return true;
}

// Examines one entry and appends it to the matches when it is reported.
void Examine(Search& s, const Entry& e) {
    bool takesPart = false;
    const bool match = Matches(s, e, &takesPart);
    // Tested before negation, or a negated search would report the kinds that were excluded.
    if (!takesPart) return;
    CSParam& r = *s.request;
    // Drops a match when negating and a non-match when not.
    if (match == ((r.searchBits & kCSNegate) != 0)) return;
    // One entry adds at most one match and the caller stops at reqMatchCount, so the array needs
    // room for that many.
    CSMatch& m = r.matches[r.actMatchCount++];
    m.volume = r.volume;
    m.parent = e.parent;
    const std::size_t length = std::min<std::size_t>(e.name.size(), NAME_MAX);
    // The name is stored with its length in the first byte and no terminator.
    m.name[0] = static_cast<unsigned char>(length);
    std::memcpy(m.name + 1, e.name.data(), length);
}

long CountEntries(const std::string& path) {
    long count = 0;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ++count;
        closedir(dir);
    }
    return count;
}

// The entry name inside the folder at folderPath; false when it is gone.
bool ReadEntry(const std::string& folderPath, const std::string& name, long parent,
               bool wantValence, Entry* e) {
    e->name = name;
    e->parent = parent;
    const std::string path = folderPath + name;
    // lstat doesn't follow symbolic links, so a link to a folder counts as a file and is not
    // entered. folderPath must end in a slash.
    if (lstat(path.c_str(), &e->info) != 0) return false;
    e->folder = S_ISDIR(e->info.st_mode);
    // Counting opens the folder, so it is done when the valence criterion asks for it.
    e->valence = e->folder && wantValence ? CountEntries(path + "/") : 0;
    return true;
}

// Checks the request; fills which kinds take part. False for an invalid request.
bool Validate(CSParam* r, Search* s) {
    if (!r || !r->matches || !r->info1 || r->reqMatchCount < 1) return false;
    const long bits = r->searchBits;
    const bool nameOnly = (bits & ~(kCSPartialName | kCSFullName | kCSNegate)) == 0;
    if (!r->info2 && !nameOnly) return false;
    if (bits & (kCSPartialName | kCSFullName)) {
        const unsigned length = r->info1->name[0];
        if (length == 0) return false;
        s->pattern = Upper(r->info1->name + 1, length);
    }
    s->files = true;
    s->folders = true;
    if (bits & kCSAttributes) {
        const unsigned char mask = r->info2->attributes;
        if (mask & ~(kCSAttrFolder | kCSAttrLocked)) return false;
        // Masking the folder bit narrows the search to one kind; info1's bit chooses which.
        // Without it both kinds take part.
        if (mask & kCSAttrFolder) {
            const bool folderWanted = (r->info1->attributes & kCSAttrFolder) != 0;
            s->folders = folderWanted;
            s->files = !folderWanted;
        }
        // The locked attribute and the lengths below need a search narrowed to files, and valence
        // one narrowed to folders. A data length range alone is refused; adding kCSAttributes with
        // the folder bit set in info2 and clear in info1 makes it valid.
        if ((mask & kCSAttrLocked) && !(s->files && !s->folders)) return false;
    }
    if ((bits & kCSValence) && !(s->folders && !s->files)) return false;
    if ((bits & (kCSDataLength | kCSDataPhysLength | kCSRsrcLength | kCSRsrcPhysLength)) &&
        s->folders)
        return false;
    return true;
}

} // namespace

// Starts a search when position.initialize is zero, otherwise resumes the saved one. kCSDone means
// paused with a position to resume from; kCSCatalogEnd means the tree is exhausted. Both can come
// with matches, counted afresh in actMatchCount on each valid call.
short MacIndexedSearch(CSParam* request, long startFolder) {
    Search s{request};
    if (!Validate(request, &s)) return kCSBadRequest;
    CSParam& r = *request;
    r.actMatchCount = 0;
    // A positive searchTime is in milliseconds and a negative one in microseconds: 5 and -5000
    // both allow 5 ms. Zero sets no limit.
    const long long deadline = r.searchTime > 0   ? MicrosecondsNow() + r.searchTime * 1000ll
                               : r.searchTime < 0 ? MicrosecondsNow() - r.searchTime
                                                  : 0;
    const bool wantValence = (r.searchBits & kCSValence) != 0;

    std::string startPath;
    if (!FolderPath(r.volume, startFolder, &startPath))
        return r.position.initialize == 0 ? kNoVolume : kCSChanged;
    const long check = VolumeCheck(r.volume, startPath);
    if (check == 0) return kNoVolume;

    long folder = 0;
    long index = 1;
    long long date = 0;
    // Stops after an entry when enough was found or the time is up, saving the position.
    auto enough = [&]() {
        return r.actMatchCount >= r.reqMatchCount ||
               (deadline != 0 && MicrosecondsNow() >= deadline);
    };
    auto save = [&]() -> short {
        if (!Push({date, folder, index})) return kCSNoMemory;
        // The depth is capped to fit a short; resuming tests it against zero and takes the levels
        // themselves from g_stack.
        r.position.depth = static_cast<short>(std::min<std::size_t>(g_stack.size(), 32767));
        return kCSDone;
    };

    if (r.position.initialize == 0) {
        g_stack.clear();
        try {
            g_stack.reserve(kStackGrowth);
        } catch (const std::bad_alloc&) {
            return kCSNoMemory;
        }
        r.position.initialize = check;
        r.position.depth = 0;
        folder = startFolder;
        index = 1;
        if (!FolderDate(r.volume, folder, &date)) return kCSChanged;
        // The start folder's own entry comes first.
        std::string trimmed =
            startPath.size() > 1 ? startPath.substr(0, startPath.size() - 1) : startPath;
        // For "/a/b/" this gives the parent "/a/" and the name "b"; for "/a/" the parent "/" and
        // the name "a". The root leaves an empty name, so its own entry is skipped.
        const std::string::size_type slash = trimmed.rfind('/');
        const std::string parentPath = slash == std::string::npos || slash == 0
                                           ? std::string("/")
                                           : trimmed.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
        short parentVolume = 0;
        long parent = 0;
        Entry self;
        if (!name.empty() &&
            SYS_LocationFromFullPath(parentPath.c_str(), &parentVolume, &parent) == 1 &&
            ReadEntry(parentPath, name, parent, wantValence, &self))
            Examine(s, self);
        if (enough()) return save();
    } else {
        if (r.position.initialize != check) return kCSChanged;
        // Reaching the end sets the depth to zero, so calling again without clearing initialize is
        // refused rather than starting over.
        if (r.position.depth == 0 || g_stack.empty()) return kCSBadRequest;
        const Level level = g_stack.back();
        g_stack.pop_back();
        long long now = 0;
        // The saved index counts into a sorted listing, so it holds only while the folder is
        // unchanged.
        if (!FolderDate(r.volume, level.folder, &now) || now != level.date) return kCSChanged;
        folder = level.folder;
        index = level.index;
        date = level.date;
    }

    for (;;) {
        const std::vector<std::string>* names = nullptr;
        std::string path;
        if (!FolderPath(r.volume, folder, &path) || !ListFolder(r.volume, folder, date, &names))
            return kCSChanged;
        // This folder is finished: go back to its parent, or end the search if none is left.
        if (index < 1 || static_cast<std::size_t>(index) > names->size()) {
            if (g_stack.empty()) {
                r.position.depth = 0;
                return kCSCatalogEnd;
            }
            const Level level = g_stack.back();
            g_stack.pop_back();
            long long now = 0;
            // An ancestor may have changed while its subfolders were walked, so its date is
            // checked on the way back up.
            if (!FolderDate(r.volume, level.folder, &now) || now != level.date) return kCSChanged;
            folder = level.folder;
            index = level.index;
            date = level.date;
            continue;
        }
        const std::string name = (*names)[static_cast<std::size_t>(index - 1)];
        // Advanced before the entry is examined, so that a position saved or pushed below points
        // at the next one.
        ++index;
        Entry e;
        // An entry that vanished since the listing is passed over.
        if (ReadEntry(path, name, folder, wantValence, &e)) {
            Examine(s, e);
            if (e.folder) {
                short subVolume = 0;
                long sub = 0;
                long long subDate = 0;
                const std::string subPath = path + name + "/";
                // Comparing volumes keeps the walk from crossing into another one mounted below. A
                // folder that can't be located is still examined, just not entered.
                if (SYS_LocationFromFullPath(subPath.c_str(), &subVolume, &sub) == 1 &&
                    subVolume == r.volume && FolderDate(r.volume, sub, &subDate)) {
                    // If the third entry of folder 10 is folder 25, this pushes folder 10 with
                    // index 4 and goes on in 25 at index 1. A pause now saves 25 on top; once 25
                    // is exhausted, the walk takes up 10 at its fourth entry.
                    if (!Push({date, folder, index})) return kCSNoMemory;
                    folder = sub;
                    index = 1;
                    date = subDate;
                }
            }
        }
        // Tested after the entry, so even a very short time limit lets a resumed search move
        // forward.
        if (enough()) return save();
    }
}
