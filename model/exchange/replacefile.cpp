// The replacing output file: mkstemp beside the target, checked writes, fsync, rename.

#include "model/exchange/replacefile.h"

#include "foundation/basics/besidefile.h"

#include <cstdarg>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

std::function<bool(size_t bytes)>& FILE_ReplacingWriteProbe() {
    static std::function<bool(size_t)> probe;
    return probe;
}

FILE_ReplacingFile::FILE_ReplacingFile(std::string target) : m_target(std::move(target)) {
    // Beside the target, so that the rename stays on one file system.
    const int fd = m_target.empty() ? -1 : FILE_OpenTemporaryBeside(m_target, &m_temp);
    if (fd < 0) return;
    m_file = fdopen(fd, "wb");
    if (!m_file) {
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
        m_failed = true;
        return false;
    }
    if (std::fwrite(bytes, 1, n, m_file) != n) m_failed = true;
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
        m_failed = true;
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
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    if (!ok || std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        m_failed = true;
        return false;
    }
    m_temp.clear();
    return true;
}
