// The replacing output file: mkstemp beside the target, checked writes, fsync, rename.

#include "model/exchange/replacefile.h"

#include "foundation/basics/besidefile.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

std::function<bool(size_t bytes)>& FILE_ReplacingWriteProbe() {
    static std::function<bool(size_t)> probe;
    return probe;
}

FILE_ReplacingFile::FILE_ReplacingFile(std::string target) : m_target(std::move(target)) {
    // A rename replaces a file whatever its own permissions say: one its owner made read-only
    // is refused here, as a write into it would be.
    if (FILE_IsReadOnlyTarget(m_target)) {
        m_error = EACCES;
        return;
    }
    // Beside the target, so that the rename stays on one file system.
    const int fd = m_target.empty() ? -1 : FILE_OpenTemporaryBeside(m_target, &m_temp);
    if (fd < 0) {
        Failed();
        return;
    }
    m_file = fdopen(fd, "wb");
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

bool FILE_ReplacingFile::Commit() {
    if (!Good()) return false;
    bool ok = std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
    if (!ok) Failed();
    if (std::fclose(m_file) != 0 && ok) {
        Failed();
        ok = false;
    }
    m_file = nullptr;
    if (!ok || std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Failed();
        return false;
    }
    m_temp.clear();
    return true;
}

void FILE_ReplacingFile::Failed() {
    m_failed = true;
    if (m_error == 0) m_error = errno ? errno : EIO;
}

std::string FILE_ReplacingFile::Reason() const {
    return m_error ? std::strerror(m_error) : std::string();
}
