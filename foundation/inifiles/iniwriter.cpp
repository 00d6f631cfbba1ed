#include "foundation/inifiles/iniwriter.h"

#include "foundation/basics/qm_assert.h"
#include "foundation/inifiles/inierror.h"
#include "foundation/inifiles/iniprofile.h"
#include "foundation/logging/context.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ini {

namespace {

const char kLineEnd[] = "\r\n";

// The file a write to path replaces: the one a symbolic link names, so the link stays.
std::string ResolvedTarget(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

} // namespace

Writer::Writer(const std::string& path) : m_path(path) {
    QM_ASSERT(!path.empty());
}

Writer::~Writer() {
    QM_ASSERT(m_section == nullptr);
    Discard();
}

void Writer::Discard() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    if (!m_tempPath.empty()) unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

void Writer::Fail(const std::string& what, int error) {
    // The write is abandoned: the writer may be destroyed while the exception unwinds.
    Discard();
    m_profile = nullptr;
    m_section = nullptr;
    Log::Context context("IniWriter");
    Ini::Error(context, what + " file '" + m_path + "'. System error: " + std::strerror(error));
}

void Writer::Put(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) Fail("Can't write", errno);
}

void Writer::BeginProfile(const Profile* profile) {
    QM_ASSERT(profile != nullptr);
    QM_ASSERT(m_profile == nullptr);
    m_target = ResolvedTarget(m_path);

    // A new file gets the permissions the user's umask allows; a rewritten one keeps its own.
    struct stat old;
    const bool exists = stat(m_target.c_str(), &old) == 0;
    int fd = -1;
    int error = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_tempPath = m_target + ".~" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        fd = open(m_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        error = errno;
        if (fd < 0 && error != EEXIST) break;
    }
    if (fd < 0) {
        m_tempPath.clear();
        Fail("Can't open", error);
    }
    if (exists && fchmod(fd, old.st_mode & 07777) != 0) {
        error = errno;
        close(fd);
        Fail("Can't open", error);
    }
    m_file = fdopen(fd, "wb");
    if (!m_file) {
        error = errno;
        close(fd);
        Fail("Can't open", error);
    }
    m_profile = profile;
}

void Writer::EndProfile(const Profile* profile) {
    QM_ASSERT(m_profile != nullptr && profile == m_profile);
    QM_ASSERT(m_section == nullptr);
    m_profile = nullptr;
    if (std::fflush(m_file) != 0 || std::ferror(m_file)) Fail("Can't write", errno);
    if (fsync(fileno(m_file)) != 0) Fail("Can't write", errno);
    std::FILE* file = m_file;
    m_file = nullptr;
    if (std::fclose(file) != 0) Fail("Can't write", errno);
    if (std::rename(m_tempPath.c_str(), m_target.c_str()) != 0) Fail("Can't replace", errno);
    m_tempPath.clear();
}

void Writer::BeginSection(const Section* section) {
    QM_ASSERT(section != nullptr);
    QM_ASSERT(m_profile != nullptr && m_section == nullptr);
    m_section = section;
    if (section != static_cast<const Section*>(m_profile))
        Put(std::string(kLineEnd) + "[" + section->GetName() + "]" + kLineEnd);
}

void Writer::EndSection(const Section* section) {
    QM_ASSERT(m_section != nullptr && section == m_section);
    m_section = nullptr;
}

void Writer::WriteParameter(const std::string& key, const std::string& value) {
    QM_ASSERT(m_section != nullptr);
    Put(key + "=" + value + kLineEnd);
}

void Writer::WriteComment(const std::string& text) {
    QM_ASSERT(m_section != nullptr);
    Put(";" + text + kLineEnd);
}

} // namespace Ini
