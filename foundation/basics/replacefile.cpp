// The replacing output file: a file beside the target, checked writes, fsync, rename, the
// folder synced.

#include "foundation/basics/replacefile.h"

#include "foundation/basics/besidefile.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

std::function<bool(size_t bytes)>& FILE_ReplacingWriteProbe() {
    static std::function<bool(size_t)> probe;
    return probe;
}

FILE_ReplacingCalls& FILE_ReplacingSystem() {
    static FILE_ReplacingCalls calls;
    return calls;
}

namespace {

int SyncFile(int fd) {
    auto const& call = FILE_ReplacingSystem().syncFile;
    return call ? call(fd) : fsync(fd);
}

int Rename(const char* from, const char* to) {
    auto const& call = FILE_ReplacingSystem().rename;
    return call ? call(from, to) : std::rename(from, to);
}

// A rename is lasting only once the folder that holds the name is on the disk too.
int SyncFolder(const char* folder) {
    if (auto const& call = FILE_ReplacingSystem().syncFolder) return call(folder);
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int result = fsync(fd);
    close(fd);
    return result;
}

// The file a path names: a symbolic link is followed so that the link stays.
std::string Resolved(std::string path) {
    struct stat st;
    if (path.empty() || lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

FILE_ReplacingFile::FILE_ReplacingFile(std::string target, FILE_ReadOnlyTarget readOnly)
    : m_target(Resolved(std::move(target))) {
    // A rename replaces a file whatever its own permissions say: one its owner made read-only
    // is refused here, as a write into it would be.
    if (readOnly == FILE_ReadOnlyTarget::refused && FILE_IsReadOnlyTarget(m_target)) {
        m_error = EACCES;
        return;
    }
    // Beside the target, so that the rename stays on one file system.
    const int fd = m_target.empty() ? -1 : FILE_OpenTemporaryBeside(m_target, &m_temp);
    if (fd < 0) {
        Failed();
        return;
    }
    // Read and write: a writer may read back what it wrote (a section table it patches).
    m_file = fdopen(fd, "w+b");
    if (!m_file) {
        Failed();
        close(fd);
        unlink(m_temp.c_str());
        m_temp.clear();
    }
}

FILE_ReplacingFile::~FILE_ReplacingFile() {
    if (m_file) std::fclose(m_file);
    if (!m_temp.empty()) unlink(m_temp.c_str());
}

bool FILE_ReplacingFile::Write(const void* bytes, size_t n) {
    if (!Good()) return false;
    if (n == 0) return true;
    if (auto const& probe = FILE_ReplacingWriteProbe(); probe && !probe(n)) {
        // The probe stands for a disk that is full.
        errno = ENOSPC;
        Failed();
        return false;
    }
    if (std::fwrite(bytes, 1, n, m_file) != n) Failed();
    return !m_failed;
}

bool FILE_ReplacingFile::Printf(const char* format, ...) {
    if (!Good()) return false;
    char small[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        Failed();
        return false;
    }
    if (size_t(n) < sizeof small) return Write(small, size_t(n));
    std::string big(size_t(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    return Write(big.data(), size_t(n));
}

void FILE_ReplacingFile::Fail(int error) {
    errno = error;
    Failed();
}

bool FILE_ReplacingFile::Commit() {
    if (!Good()) return false;
    // Synced before the rename: a power cut after it must find the bytes under the name.
    bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file) && SyncFile(fileno(m_file)) == 0;
    if (!ok) Failed();
    if (std::fclose(m_file) != 0 && ok) {
        Failed();
        ok = false;
    }
    m_file = nullptr;
    if (!ok || Rename(m_temp.c_str(), m_target.c_str()) != 0) {
        if (ok) Failed();
        return false;
    }
    m_temp.clear();
    // The new file is whole under its name whatever happens now; a folder that cannot be
    // synced only leaves the rename to the system's own flush.
    SyncFolder(FolderOf(m_target).c_str());
    return true;
}

void FILE_ReplacingFile::Failed() {
    m_failed = true;
    if (m_error == 0) m_error = errno ? errno : EIO;
}

std::string FILE_ReplacingFile::Reason() const {
    return m_error ? std::strerror(m_error) : std::string();
}

std::string FILE_ReplacingFile::Told(const std::string& message) const {
    return message + (m_error ? ": " + Reason() : std::string()) + ".";
}
