/*
 * Carries out one request from the parameter file in the private temporary folder: it sets or
 * fetches a drawing's icon, then creates the wait file. TV_Run keeps that folder open and reaches
 * the files in it through the descriptor, by names that TV_NameInFolder accepted. Setting writes
 * two thumbnails and tries a custom icon; fetching tries the custom icon, the thumbnails and the
 * generic icon in that order. Cache and data folders are kept with a closing slash, or empty,
 * which turns off what would be stored there.
 */
#include "iconhelper/trelvane.h"

#include "foundation/basics/privatefolder.h"
#include "iconhelper/desktop.h"
#include "iconhelper/images.h"
#include "iconhelper/params.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char kParamsFile[] = "fileParams.tmp";
// The largest picture taken in; a capture of a drawing window is far smaller.
constexpr off_t kMaxPictureBytes = 256L << 20;

struct Size {
    const char* folder;
    int pixels;
};
const Size kNormal{"normal", 128};
const Size kLarge{"large", 256};

std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// A relative value counts as unset, so TV_FoldersFromEnvironment falls back to the default under
// HOME.
std::string Absolute(const char* value) {
    return value && value[0] == '/' ? WithSlash(value) : std::string();
}

// write may take fewer bytes than offered, so the loop goes on from done. A result of 0 counts as
// failure, which keeps the loop from running forever.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += std::size_t(wrote);
    }
    return true;
}

// Reads at most limit bytes of a regular file opened at fd (closed here).
bool ReadOpen(int fd, off_t limit, std::string* bytes) {
    if (fd < 0) return false;
    struct stat info;
    // The check is made on the open descriptor, so it concerns the very file that is read.
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    bytes->clear();
    char buffer[65536];
    // The last read may overshoot: with a limit of 2048, a file of 5000 bytes is read whole and
    // cut to 2048 below.
    while (ok && off_t(bytes->size()) < limit) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        bytes->append(buffer, std::size_t(got));
    }
    close(fd);
    if (ok && off_t(bytes->size()) > limit) bytes->resize(std::size_t(limit));
    return ok;
}

bool ReadFile(const std::string& path, off_t limit, std::string* bytes) {
    // O_NONBLOCK keeps the open from hanging on a FIFO, which ReadOpen then refuses.
    return ReadOpen(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK), limit, bytes);
}

// Creates the folders of path (ending with "/") that are missing, each with mode 0700.
bool MakeFolders(const std::string& folder) {
    // The search starts behind the root slash: "/a/b/" makes "/a", then "/a/b".
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also reported for a plain file, so the result is checked to be a folder.
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Writes bytes as folder + name (mode 0600) under a temporary name renamed over it, so that a
// reader never sees half a file.
bool WriteReplacing(const std::string& folder, const std::string& name, const std::string& bytes) {
    if (!MakeFolders(folder)) return false;
    // Lies in the same folder because a rename replaces a file in one step only within one file
    // system.
    std::string temp = folder + "." + name + ".XXXXXX";
    std::vector<char> text(temp.begin(), temp.end());
    text.push_back('\0');
    const int fd = mkostemp(text.data(), O_CLOEXEC);
    if (fd < 0) return false;
    temp = text.data();
    bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, bytes);
    // close comes first in the expression so that it runs after a failed write too; an error it
    // reports stops the rename.
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), (folder + name).c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

// The same inside the temporary folder open at dir, where no link may be followed.
bool WriteReplacingAt(int dir, const std::string& name, const std::string& bytes) {
    const std::string temp = "." + name + "." + std::to_string(getpid()) + ".tmp";
    // Clears a leftover of the same name, on which O_EXCL would fail.
    unlinkat(dir, temp.c_str(), 0);
    const int fd =
        openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    ok = close(fd) == 0 && ok;
    // Renaming replaces a link of that name itself and does not touch the file it points at.
    ok = ok && renameat(dir, temp.c_str(), dir, name.c_str()) == 0;
    if (!ok) unlinkat(dir, temp.c_str(), 0);
    return ok;
}

// info is filled in only when the result is true, while uri is set either way.
bool TargetInfo(const std::string& target, std::string* uri, struct stat* info) {
    *uri = TV_FileUri(target);
    return !uri->empty() && stat(target.c_str(), info) == 0 && S_ISREG(info->st_mode);
}

std::string ThumbnailFolder(const TV_Folders& folders, const char* size) {
    return folders.cacheHome.empty() ? std::string()
                                     : folders.cacheHome + "thumbnails/" + size + "/";
}

bool WriteThumbnail(const TV_Folders& folders, const TV_Picture& scaled, const char* size,
                    const std::string& uri, const struct stat& info) {
    std::string png;
    return !ThumbnailFolder(folders, size).empty() &&
           scaled.EncodePNG({{"Thumb::URI", uri},
                             {"Thumb::MTime", std::to_string(info.st_mtime)},
                             {"Thumb::Size", std::to_string(info.st_size)},
                             {"Software", "Quillmark"}},
                            &png) &&
           WriteReplacing(ThumbnailFolder(folders, size), TV_ThumbnailName(uri), png);
}

void SetCustomIcon(const TV_Folders& folders, const TV_Picture& picture, const std::string& target,
                   const std::string& uri) {
    if (folders.dataHome.empty() || !TV_MetadataWritable(target)) return;
    const std::string folder = folders.dataHome + "quillmark/icons/";
    const std::string name = TV_ThumbnailName(uri);
    // The store is asked first, so that no picture is encoded for a store that does not answer;
    // until the picture is there, readers pass over the unreadable icon.
    if (!TV_SetCustomIcon(target, TV_FileUri(folder + name))) return;
    std::string png;
    // Without a stored picture the URI just set would have no new icon behind it, so it is
    // replaced by an empty one.
    if (!picture.EncodePNG({{"Software", "Quillmark"}}, &png) || !WriteReplacing(folder, name, png))
        TV_SetCustomIcon(target, std::string());
}

// The thumbnail of size when it is one of the target as it is now.
bool MatchingThumbnail(const TV_Folders& folders, Size size, const std::string& uri,
                       const struct stat& info, std::string* bytes) {
    const std::string folder = ThumbnailFolder(folders, size.folder);
    // bytes may already hold the file when the result is false, so the caller uses it only on
    // true.
    TV_Picture picture;
    return !folder.empty() && ReadFile(folder + TV_ThumbnailName(uri), kMaxPictureBytes, bytes) &&
           picture.Decode(*bytes) && picture.TextKey("Thumb::URI") == uri &&
           picture.TextKey("Thumb::MTime") == std::to_string(info.st_mtime);
}

std::string ExecutableFolder() {
    char path[PATH_MAX];
    // readlink adds no closing NUL, so the text is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return std::string();
    std::string text(path, std::size_t(length));
    return text.substr(0, text.rfind('/') + 1);
}

} // namespace

TV_Folders TV_FoldersFromEnvironment() {
    TV_Folders folders;
    folders.temp = FILE_PrivateTempFolder();
    const std::string home = Absolute(std::getenv("HOME"));
    folders.cacheHome = Absolute(std::getenv("XDG_CACHE_HOME"));
    if (folders.cacheHome.empty() && !home.empty()) folders.cacheHome = home + ".cache/";
    folders.dataHome = Absolute(std::getenv("XDG_DATA_HOME"));
    if (folders.dataHome.empty() && !home.empty()) folders.dataHome = home + ".local/share/";
    const std::string exe = ExecutableFolder();
    if (!exe.empty()) folders.genericIcon = exe + "data/Icons/drawing.png";
    return folders;
}

std::string TV_ThumbnailPath(const TV_Folders& folders, const std::string& target,
                             const char* size) {
    const std::string folder = ThumbnailFolder(folders, size);
    const std::string uri = TV_FileUri(target);
    return folder.empty() || uri.empty() ? std::string() : folder + TV_ThumbnailName(uri);
}

bool TV_SetIcon(const TV_Folders& folders, const std::string& target, const std::string& bytes) {
    std::string uri;
    struct stat info;
    TV_Picture picture;
    // Nothing has been written up to here, so a bad target or picture leaves no trace.
    if (!TargetInfo(target, &uri, &info) || !picture.Decode(bytes)) return false;
    // The normal one is scaled from the large one, a fraction of the capture's pixels; the
    // large one is written last, so a reader that finds it finds the normal one too.
    const TV_Picture large = picture.Scaled(kLarge.pixels);
    const bool ok =
        WriteThumbnail(folders, large.Scaled(kNormal.pixels), kNormal.folder, uri, info) &&
        WriteThumbnail(folders, large, kLarge.folder, uri, info);
    // Tried even when a thumbnail failed, and without effect on the result.
    SetCustomIcon(folders, picture, target, uri);
    return ok;
}

std::string TV_IconFor(const TV_Folders& folders, const std::string& target) {
    std::string uri;
    struct stat info;
    std::string bytes;
    TV_Picture picture;
    if (TargetInfo(target, &uri, &info)) {
        // Unlike a thumbnail, the custom icon is not compared with the target's time.
        const std::string custom = TV_PathOfUri(TV_CustomIcon(target));
        // Decoding serves as a test here; the file's own bytes are returned.
        if (!custom.empty() && ReadFile(custom, kMaxPictureBytes, &bytes) && picture.Decode(bytes))
            return bytes;
        for (Size size : {kLarge, kNormal})
            if (MatchingThumbnail(folders, size, uri, info, &bytes)) return bytes;
    }
    // Also reached when the target is missing or its path is relative.
    if (!folders.genericIcon.empty() && ReadFile(folders.genericIcon, kMaxPictureBytes, &bytes) &&
        picture.Decode(bytes))
        return bytes;
    return std::string();
}

void TV_Run(const TV_Folders& folders) {
    const int dir = FILE_OpenPrivateFolder(folders.temp, nullptr);
    // A refused folder gets no wait file either.
    if (dir < 0) return;
    std::string text;
    const bool read =
        ReadOpen(openat(dir, kParamsFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC),
                 off_t(kTV_MaxParamsBytes), &text);
    const TV_Params params = read ? TV_ParseParams(text.data(), text.size()) : TV_Params();
    // Three complete lines are enough for the wait file, so a request with a bad command is still
    // answered; the picture needs all four.
    const std::string wait =
        params.lines >= 3 ? TV_NameInFolder(params.line[2], folders.temp) : std::string();
    // Empty when no line was read, which the condition below rejects.
    const std::string& target = params.line[0];
    const std::string picture =
        params.lines == 4 ? TV_NameInFolder(params.line[1], folders.temp) : std::string();
    if (!wait.empty() && !picture.empty() && !target.empty() && target[0] == '/') {
        if (params.line[3] == "SET_ICON") {
            std::string bytes;
            if (ReadOpen(
                    openat(dir, picture.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC),
                    kMaxPictureBytes, &bytes))
                TV_SetIcon(folders, target, bytes);
        } else if (params.line[3] == "GET_ICON") {
            TV_Picture icon;
            std::string tiff;
            // An empty icon does not decode, so no TIFF is written for it.
            if (icon.Decode(TV_IconFor(folders, target)) && icon.EncodeTIFF(&tiff))
                WriteReplacingAt(dir, picture, tiff);
        }
    }
    // Comes last, so the result is in place once the wait file appears; it is made after a failed
    // request too.
    if (!wait.empty()) {
        const int fd = openat(dir, wait.c_str(),
                              O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd >= 0) close(fd);
    }
    close(dir);
}
