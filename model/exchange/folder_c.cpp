/*
 * Turns folders on disk into lists of names and answers questions about them. ListFolder walks a
 * directory for a _kvoSingleFolder; _kvoMultiFolder owns several of those and merges their names,
 * each entry pointing back to the folder that supplied it; kvoFolder forwards to either kind
 * through a shared pointer and adds the search by name. For a folder id, SourceFolders works out
 * the paths in priority order and FILE_CreateKVOFolder builds the listing or takes it from a
 * process-wide cache. A dirty flag decides whether Reload reads the disk, and two sort flags tell
 * the name search how the list is ordered.
 */
#include "model/exchange/folder_c.h"

#include "foundation/basics/qm_assert.h"
#include "foundation/strings/istring.h"
#include "model/filemgr/appfolders.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_files.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <unordered_set>
#include <utility>

namespace {

// Bits of the sources mask, so they can be added: 9 selects the user's copy and the application's.
constexpr int kUserSource = 1;
constexpr int kAllUsersSource = 2;
constexpr int kNetworkSource = 4;
constexpr int kAppSource = 8;

char Upper(char c) {
    // Works on the ASCII letters alone and ignores the locale, so bytes of accented or multi-byte
    // characters pass through unchanged.
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

std::string UpperText(const std::string& text) {
    std::string upper = text;
    for (char& c : upper)
        c = Upper(c);
    return upper;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && _CompareUPPER(a, b) == 0;
}

// The text without its last "." and what follows.
std::string WithoutExtension(const std::string& name) {
    // Cuts at the last dot only: "a.b.ini" gives "a.b", and a name without a dot comes back whole.
    const std::string::size_type dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool Contains(const std::string& text, const std::string& part) {
    return UpperText(text).find(UpperText(part)) != std::string::npos;
}

// Which names a listing shows: in an airfoil folder the airfoil files; with no filter every name
// with an extension; otherwise the names that contain the filter text (".ini", ".bmp").
bool Matches(const std::string& folder, const std::string& filter, const std::string& name) {
    if (folder.find("Airfoil") != std::string::npos || folder.find("airfoil") != std::string::npos)
        return name.find(".afl") != std::string::npos;
    if (filter.empty()) return name.find('.') != std::string::npos;
    return Contains(name, filter);
}

// Appends the matching file names of folder (prefixed by prefix) in byte order, descending into
// sub-folders when recurse is set. Links are followed to files, never to folders, so the walk
// ends. False when the folder cannot be read.
bool ListFolder(const std::string& root, const std::string& prefix, const std::string& filter,
                bool recurse, std::vector<std::string>& names) {
    const std::string folder = root + prefix;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    std::vector<std::string> items;
    // Skipping names that start with a dot also drops "." and "..", which would otherwise send the
    // recursive walk round in circles.
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') items.push_back(entry->d_name);
    closedir(dir);
    // readdir gives no order of its own. Sorting here makes the result repeatable and puts a
    // sub-folder's files where the sub-folder's name falls among its neighbours.
    std::sort(items.begin(), items.end());
    for (const std::string& item : items) {
        const std::string path = folder + item;
        struct stat info;
        // lstat describes the link itself, so a link to a folder does not pass the folder test
        // below and is not descended into. An item that vanished since readdir is skipped.
        if (lstat(path.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            // The result is dropped on purpose of the contract: an unreadable sub-folder just adds
            // no names, and only the top folder decides success. The prefix grows with each level,
            // so names come out as "sub/name".
            if (recurse) ListFolder(root, prefix + item + "/", filter, true, names);
            continue;
        }
        // The stat call overwrites info with the link's target, which lets a link to a regular
        // file pass the next test. A broken link fails stat and is left out.
        if (S_ISLNK(info.st_mode) && (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)))
            continue;
        if (!S_ISREG(info.st_mode)) continue;
        // Matches gets the root, not the sub-folder, so the airfoil rule depends on the listing's
        // own path and holds for the whole walk.
        if (Matches(root, filter, item)) names.push_back(prefix + item);
    }
    return true;
}

// The order a selection sort by _CompareUPPER leaves: pass i swaps the extreme of positions i to
// the end into position i, where among names equal ignoring case the ascending sort picks the last
// and the descending sort the first. Which of the equal names ends where depends on the swaps, so
// the passes are replayed, each finding its extreme in a tree of the remaining positions instead
// of by a scan: thousands of files sort in a blink, in the very same order.
template <class T, class NameOf>
void SelectionSort(std::vector<T>& items, short up, NameOf nameOf) {
    const std::size_t n = items.size();
    if (n < 2) return;
    // Each item's rank among the distinct names, ignoring case.
    std::vector<std::size_t> byName(n);
    for (std::size_t i = 0; i < n; ++i)
        byName[i] = i;
    // Sorts indexes, not items, because the replay below needs the items' starting positions.
    std::stable_sort(byName.begin(), byName.end(), [&](std::size_t a, std::size_t b) {
        return _CompareUPPER(nameOf(items[a]), nameOf(items[b])) < 0;
    });
    std::vector<long> rank(n);
    for (std::size_t k = 0; k < n; ++k) {
        // Equal names share the rank of the first of them. For "a", "B", "A" the sorted indexes
        // are 0, 2, 1 and the ranks by item become 0, 2, 0.
        const bool same =
            k > 0 && _CompareUPPER(nameOf(items[byName[k]]), nameOf(items[byName[k - 1]])) == 0;
        rank[byName[k]] = same ? rank[byName[k - 1]] : long(k);
    }
    // Per position a key whose least value marks the pass's extreme: ascending the smallest rank,
    // the last position first; descending the largest rank, the first position first.
    using Key = std::pair<long, long>;
    // Greater than any real key, so it marks positions already settled and fills the leaves beyond
    // n without ever being picked while a real key remains.
    const Key done{std::numeric_limits<long>::max(), 0};
    auto keyAt = [&](std::size_t item, std::size_t pos) {
        // Negating a part reverses its order under std::min. Ascending, rank 0 at positions 0 and
        // 2 gives {0, 0} and {0, -2}; the second is smaller, so the last position wins.
        return up ? Key{rank[item], -long(pos)} : Key{-rank[item], long(pos)};
    };
    // Undoes the sign keyAt put on the position; both must change together.
    auto posOf = [&](const Key& key) { return std::size_t(up ? -key.second : key.second); };
    // Rounds up to a power of two: five items get eight leaves. The tree lies in one array with
    // the root at 1, the children of a node at twice its index and the next one, and the leaves
    // from index leaves on.
    std::size_t leaves = 1;
    while (leaves < n)
        leaves *= 2;
    std::vector<Key> tree(2 * leaves, done);
    std::vector<std::size_t> at(n); // the item at each position
    for (std::size_t p = 0; p < n; ++p) {
        at[p] = p;
        tree[leaves + p] = keyAt(p, p);
    }
    // Runs from the highest inner node down to the root, so both children are ready before their
    // parent is computed.
    for (std::size_t node = leaves - 1; node > 0; --node)
        tree[node] = std::min(tree[2 * node], tree[2 * node + 1]);
    auto set = [&](std::size_t pos, Key key) {
        std::size_t node = leaves + pos;
        tree[node] = key;
        // Only the ancestors of the changed leaf can change, so a pass costs a climb to the root
        // instead of a scan of all positions.
        for (node /= 2; node > 0; node /= 2)
            tree[node] = std::min(tree[2 * node], tree[2 * node + 1]);
    };
    // The last position needs no pass, since one item is left for it. With "a", "B", "A"
    // ascending, pass 0 swaps positions 0 and 2, pass 1 swaps 1 and 2, and the result is "A", "a",
    // "B".
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const std::size_t extreme = posOf(tree[1]);
        if (extreme != i) {
            // The item displaced from position i now stands at extreme, so that leaf needs a new
            // key: its rank is unchanged but its position is not.
            std::swap(at[i], at[extreme]);
            set(extreme, keyAt(at[extreme], extreme));
        }
        set(i, done);
    }
    std::vector<T> sorted;
    sorted.reserve(n);
    // Swaps keep at a permutation, so each item is moved from exactly once.
    for (std::size_t p = 0; p < n; ++p)
        sorted.push_back(std::move(items[at[p]]));
    items = std::move(sorted);
}

const std::string& OwnName(const std::string& name) {
    return name;
}

const std::string& InfoName(const _FileInfo& info) {
    return info.name;
}

struct FolderCache {
    bool on = false;
    std::map<_FolderInfo, std::shared_ptr<_kvoMultiFolder>> listings;
};

FolderCache& Cache() {
    // Built on first use and kept for the rest of the run; every caller shares this one cache.
    static FolderCache cache;
    return cache;
}

std::string Text(unsigned id) {
    std::string text;
    if (!SS) return text;
    // The string is copied before its id is released, so the result does not depend on the table's
    // storage.
    if (const char* found = SS->Str(id)) text = found;
    SS->Release(id);
    return text;
}

} // namespace

// ---- _kvoSingleFolder

_kvoSingleFolder::_kvoSingleFolder(std::string folderPath, std::string nameFilter, bool read,
                                   bool withSubFolders)
    : recurse(withSubFolders) {
    // The path is set without reading, so that the single read happens after the filter is in
    // place. SetPath leaves the listing dirty, which makes SetFilter's Reload read even when the
    // filter is empty.
    SetPath(std::move(folderPath), 0);
    SetFilter(nameFilter, read ? 1 : 0);
}

short _kvoSingleFolder::SetPath(std::string Path, short read) {
    // clang-format off
    QM_ASSERT(Path.length()>0);
    // clang-format on
    if (Path.back() != '/') Path += '/';
    path = std::move(Path);
    // The old names stay in the list until the next Reload.
    dirty = 1;
    return read ? Reload(0) : 1;
}

short _kvoSingleFolder::SetFilter(const std::string& nameFilter, short read) {
    // Matches ignores case in the filter, so ".INI" after ".ini" would select the same files and
    // needs no new read.
    if (!EqualIgnoringCase(nameFilter, filter)) {
        filter = nameFilter;
        dirty = 1;
    }
    return read ? Reload(0) : 1;
}

short _kvoSingleFolder::Reload(short force) {
    if (!dirty && !force) return 1;
    names.clear();
    const bool read = ListFolder(path, std::string(), filter, recurse, names);
    // After a failed read the list is empty and stays dirty, so the next Reload tries the disk
    // again even without force.
    dirty = read ? 0 : 1;
    // Fresh names come in the order of the walk. A flag left set would send kvoFolder's name
    // search halving through an unsorted list.
    sortedUp = 0;
    sortedDown = 0;
    return read ? 1 : 0;
}

void _kvoSingleFolder::Sort(short up) {
    SelectionSort(names, up, OwnName);
    sortedUp = up ? 1 : 0;
    sortedDown = up ? 0 : 1;
}

short _kvoSingleFolder::GetFullName(long index, std::string& full) const {
    const std::string* name = NameAt(index);
    full = name ? path + *name : std::string();
    return name ? 1 : 0;
}

short _kvoSingleFolder::GetName(long index, std::string& name) const {
    const std::string* found = NameAt(index);
    name = found ? *found : std::string();
    return found ? 1 : 0;
}

bool _kvoSingleFolder::Get1stPriorityPath(std::string& folder) const {
    folder = path;
    return !path.empty();
}

const std::string* _kvoSingleFolder::NameAt(long index) const {
    return index >= 0 && index < long(names.size()) ? &names[std::size_t(index)] : nullptr;
}

// ---- _kvoMultiFolder

_kvoMultiFolder::_kvoMultiFolder(const std::vector<std::string>& paths, std::string filter, short) {
    // Entries keep pointers to the elements of folders, so this vector must not grow or be
    // reassigned once Reload has filled entries. That is also why the class cannot be copied.
    folders.reserve(paths.size());
    for (const std::string& path : paths)
        folders.emplace_back(path, filter, true, false);
    // The folders were read as they were constructed, so this mainly merges; a folder whose read
    // failed is still dirty and is tried once more.
    Reload(0);
}

short _kvoMultiFolder::SetFilter(const std::string& filter, short read) {
    // Set even if the filter turns out the same: the folders judge that for themselves, while the
    // merge is rebuilt at the next Reload and loses its sorting.
    dirty = 1;
    for (_kvoSingleFolder& folder : folders)
        folder.SetFilter(filter, 0);
    return read ? Reload(0) : 1;
}

short _kvoMultiFolder::Reload(short force) {
    if (!dirty && !force) return 1;
    entries.clear();
    // Holds the upper-case form of the names taken so far. If the first folder has "Gear.ini" and
    // a later one "GEAR.INI", the second insert fails and the entry stays "Gear.ini" from the
    // first.
    std::unordered_set<std::string> seen;
    bool anyRead = false;
    for (_kvoSingleFolder& folder : folders) {
        if (folder.Reload(force)) anyRead = true;
        std::string name;
        // GetName returns 0 past the last entry, which ends the loop; a folder that could not be
        // read is empty and adds nothing.
        for (long i = 0; folder.GetName(i, name); ++i)
            if (seen.insert(UpperText(name)).second) entries.push_back({name, &folder});
    }
    // One readable folder is enough, as copies may well be absent. If none can be read, or there
    // are no folders, the listing stays dirty and the result is 0.
    dirty = anyRead ? 0 : 1;
    sortedUp = 0;
    sortedDown = 0;
    return anyRead ? 1 : 0;
}

void _kvoMultiFolder::Sort(short up) {
    SelectionSort(entries, up, InfoName);
    sortedUp = up ? 1 : 0;
    sortedDown = up ? 0 : 1;
}

short _kvoMultiFolder::GetFullName(long Ndx, std::string& full) const {
    // clang-format off
    QM_ASSERT(Ndx>=0);
    // clang-format on
    if (Ndx >= long(entries.size())) {
        full.clear();
        return 0;
    }
    const _kvoSingleFolder* pFolder = entries[std::size_t(Ndx)].folder;
    QM_ASSERT(pFolder);
    full = pFolder->GetPath() + entries[std::size_t(Ndx)].name;
    return 1;
}

short _kvoMultiFolder::GetName(long index, std::string& name) const {
    const std::string* found = NameAt(index);
    name = found ? *found : std::string();
    return found ? 1 : 0;
}

bool _kvoMultiFolder::Get1stPriorityPath(std::string& path) const {
    if (folders.empty()) {
        path.clear();
        return false;
    }
    // Depends on the order of the paths alone, so the folder returned may hold no entries or not
    // exist.
    path = folders.front().GetPath();
    return true;
}

const std::string* _kvoMultiFolder::NameAt(long index) const {
    return index >= 0 && index < long(entries.size()) ? &entries[std::size_t(index)].name : nullptr;
}

// ---- kvoFolder

kvoFolder::kvoFolder(short id, std::string subName, std::string filter, short flag, int sources)
    : folder(FILE_CreateKVOFolder(id, std::move(subName), std::move(filter), flag, sources)) {}

kvoFolder::kvoFolder(std::string path, std::string filter, bool recurse)
    : folder(
          std::make_shared<_kvoSingleFolder>(std::move(path), std::move(filter), true, recurse)) {}

short kvoFolder::SetFilter(const std::string& filter, short read) {
    return folder->SetFilter(filter, read);
}

short kvoFolder::Reload(short force) {
    return folder->Reload(force);
}

void kvoFolder::Sort(short up) {
    folder->Sort(up);
}

short kvoFolder::GetFullName(long index, std::string& full) const {
    return folder->GetFullName(index, full);
}

short kvoFolder::GetName(long index, std::string& name) const {
    return folder->GetName(index, name);
}

int kvoFolder::Qty() const {
    return folder->Qty();
}

bool kvoFolder::Get1stPriorityPath(std::string& path) const {
    return folder->Get1stPriorityPath(path);
}

short kvoFolder::IsSortedUp() const {
    return folder->IsSortedUp();
}

short kvoFolder::IsSortedDown() const {
    return folder->IsSortedDown();
}

const std::string* kvoFolder::NameAt(long index) const {
    return folder->NameAt(index);
}

bool kvoFolder::GetFullName(const std::string& name, std::string& full) const {
    if (name.empty()) return false;
    const long count = Qty();
    long found = -1;
    const bool up = IsSortedUp() != 0;
    if (up || IsSortedDown()) {
        long low = 0;
        long high = count;
        while (low < high && found < 0) {
            const long middle = low + (high - low) / 2;
            // Compares exact bytes although the list is ordered ignoring case, so a miss here
            // proves nothing and the scan below decides. In "a.ini", "B.ini", "c.ini", a search
            // for "a.ini" meets "B.ini", which is less by bytes, turns right and misses; the scan
            // then finds index 0.
            const int order = NameAt(middle)->compare(name);
            if (order == 0) {
                found = middle;
            } else if (up ? order < 0 : order > 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
    }
    if (found < 0) {
        // Lets "gear.ini" find an entry "gear", and "gear" find "Gear.ini". All three tests are
        // made on an entry before the next is looked at, so the earliest entry that fits any of
        // them wins.
        const std::string bare = WithoutExtension(name);
        for (long i = 0; i < count && found < 0; ++i) {
            const std::string& entry = *NameAt(i);
            if (EqualIgnoringCase(entry, name) || EqualIgnoringCase(entry, bare) ||
                EqualIgnoringCase(WithoutExtension(entry), name))
                found = i;
        }
    }
    // The lookup by index must not be reached with -1: a merged listing asserts that the index is
    // not negative.
    if (found < 0) return false;
    return GetFullName(found, full) != 0;
}

bool kvoFolder::BuildFullName(const std::string& name, std::string& full) const {
    std::string path;
    const bool ok = Get1stPriorityPath(path);
    full = path + name;
    return ok;
}

const char* kvoFolder::Data(int index) const {
    const std::string* name = NameAt(index);
    return name ? name->c_str() : nullptr;
}

// ---- The cache and the merged listings of folder ids

bool _FolderInfo::operator<(const _FolderInfo& other) const {
    // Compares field by field, moving on only when the earlier ones are equal, which gives the
    // strict order std::map needs. Case counts here, so ".ini" and ".INI" are separate keys.
    if (id != other.id) return id < other.id;
    if (subName != other.subName) return subName < other.subName;
    return filter < other.filter;
}

bool FILE_CacheFolders(bool on) {
    // The previous setting lets a caller restore it afterwards. Clearing drops just the cache's
    // share of each listing; a kvoFolder still holding one keeps it alive.
    const bool previous = Cache().on;
    Cache().on = on;
    // Switched off, the cache forgets: the next time it is on, folders are listed anew.
    if (!on) Cache().listings.clear();
    return previous;
}

namespace {

// The folders a folder id's listing merges, first priority first; the user's copies also in
// userFolders.
std::vector<std::string> SourceFolders(short id, const std::string& subName, int sources,
                                       std::vector<std::string>* userFolders) {
    const std::string user = _GetUserDirectory();
    const std::string allUsers = _GetAllUsersDirectory();
    const std::string network = _GetNetworkDirectory();
    const std::string app = _QueryAppFolderPath(id);
    const std::string language = ISTR_GetCurrentLanguageName();
    // With language "German" and base "/u/Gears/", the copies are "/u/Gears/German/" and then
    // "/u/Gears/", so a translated file hides the general one of the same name.
    const bool localised = !language.empty() && _FILE_IsLanguageFolderID(id);

    std::vector<std::string> candidates;
    // Each copy in its language folder first, then as it is.
    auto add = [&](const std::string& base, bool isUser) {
        std::vector<std::string> copies;
        if (localised) copies.push_back(base + language + "/" + subName);
        copies.push_back(base + subName);
        candidates.insert(candidates.end(), copies.begin(), copies.end());
        if (isUser && userFolders)
            userFolders->insert(userFolders->end(), copies.begin(), copies.end());
    };
    // Other ids have no user, all-users or network copy and can yield the application folder
    // alone. The order of the add calls is the priority order that merging and searching rely on.
    if (_FILE_IsCustomFolderID(id)) {
        const std::string sub = _QueryFolderSubPath(id);
        if (!user.empty() && (sources & kUserSource)) add(user + sub, true);
        if (!allUsers.empty() && (sources & kAllUsersSource)) add(allUsers + sub, false);
        if (!network.empty() && (sources & kNetworkSource)) add(network + sub, false);
    }
    if (!app.empty() && (sources & kAppSource)) add(app, false);
    return candidates;
}

} // namespace

std::vector<std::string> FILE_FolderCopies(short id) {
    // 31 includes all four source bits. With no list for the user's copies, this is a pure query
    // that creates no folder.
    return SourceFolders(id, "", 31, nullptr);
}

bool FILE_FindFolderFile(short id, const std::string& subName, const std::string& name,
                         std::string& full) {
    for (const std::string& folder : SourceFolders(id, subName, 31, nullptr)) {
        std::string path = folder;
        // A path built with a sub-folder name may lack the final slash, and without it the file
        // name would run into the folder's.
        if (!path.empty() && path.back() != '/') path += '/';
        path += name;
        struct stat info;
        // stat follows links, so a link to a regular file counts, while a folder of that name does
        // not. The first hit ends the search, and full is left alone when there is none.
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            full = path;
            return true;
        }
    }
    return false;
}

std::shared_ptr<_kvoMultiFolder> FILE_CreateKVOFolder(short id, std::string subName,
                                                      std::string filter, short flag, int sources) {
    FolderCache& cache = Cache();
    const _FolderInfo key{id, subName, filter};
    const auto cached = cache.listings.find(key);
    if (cached != cache.listings.end()) {
        // Handed out as it stands, without a read, so files created since do not show until the
        // listing is read again.
        if (cache.on) return cached->second;
        cache.listings.erase(cached);
    }

    // Stays empty unless the id is a custom folder and the user bit is set. The folders in it are
    // made before the listing is built, so its first read can find them.
    std::vector<std::string> userFolders;
    const std::vector<std::string> candidates = SourceFolders(id, subName, sources, &userFolders);
    // Only the user's copies are made to exist: the shared and installed folders belong to the
    // installation.
    CheckPathsExist(userFolders);

    auto listing = std::make_shared<_kvoMultiFolder>(candidates, filter, flag);
    if (cache.on) {
        // Sorted before it is stored, so later callers of the same key receive it in order unless
        // a holder has re-sorted it.
        listing->Sort(1);
        cache.listings[key] = listing;
    }
    return listing;
}

short FILE_CopyFolder(const kvoFolder& src, const kvoFolder& dst, bool overwrite, int& copied) {
    std::string target;
    const bool haveTarget = dst.Get1stPriorityPath(target);
    for (long i = 0; i < src.Qty(); ++i) {
        const std::string& name = *src.NameAt(i);
        std::string existing;
        // Uses the tolerant search by name, so an entry is also skipped when dst holds the same
        // name in other case or differing by its extension being absent.
        if (!overwrite && dst.GetFullName(name, existing)) continue;
        std::string from;
        src.GetFullName(i, from);
        const std::string to = target + name;
        // Names from a recursive listing carry their sub-folder, which the target may lack: for
        // target "/t/" and "sub/a.ini" the path checked is "/t/sub/".
        if (haveTarget && name.find('/') != std::string::npos)
            CheckPathExist(to.substr(0, to.rfind('/') + 1));
        // Without a target the first entry already fails, whereas an empty src returns 0. Files
        // copied before a failure stay in place.
        if (!haveTarget || !SYS_FileCopy(from, to, true)) {
            const std::string message = Text(5577) + "\n" + Text(5576);
            DLG_MessageBox(message.c_str(), "Error", 1);
            return 1;
        }
        // Added to the caller's value and not reset here, so one counter can run over several
        // calls.
        ++copied;
    }
    return 0;
}

// ---- Name order

int _CompareUPPER(const std::string& a, const std::string& b) {
    const std::size_t length = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        // Unsigned bytes put characters above 127 after all ASCII. As letters are raised to upper
        // case, "_" (95) follows them: "ab" comes before "a_b", since "B" is 66.
        const unsigned char x = static_cast<unsigned char>(Upper(a[i]));
        const unsigned char y = static_cast<unsigned char>(Upper(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With a common start the shorter text comes first: "gear" before "gear.ini".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool _LessStrFileName(const std::string& a, const std::string& b) {
    // False both ways for names that differ only in case, so a standard sort treats them as
    // equivalent.
    return _CompareUPPER(a, b) < 0;
}

bool _GreaterStrFileName(const std::string& a, const std::string& b) {
    return _CompareUPPER(a, b) > 0;
}

bool _LessFileInfo(const _FileInfo& a, const _FileInfo& b) {
    return _CompareUPPER(a.name, b.name) < 0;
}

bool _GreaterFileInfo(const _FileInfo& a, const _FileInfo& b) {
    return _CompareUPPER(a.name, b.name) > 0;
}
