#include "foundation/inifiles/iniwriter.h"

#include "foundation/basics/qm_assert.h"
#include "foundation/basics/replacefile.h"
#include "foundation/inifiles/inierror.h"
#include "foundation/inifiles/iniprofile.h"
#include "foundation/logging/context.h"

#include <cerrno>
#include <cstring>

namespace Ini {

namespace {

const char kLineEnd[] = "\r\n";

} // namespace

Writer::Writer(const std::string& path) : m_path(path) {
    QM_ASSERT(!path.empty());
}

Writer::~Writer() {
    QM_ASSERT(m_section == nullptr);
    Discard();
}

void Writer::Discard() {
    // An uncommitted file is removed with its writer; the old file stays.
    m_file.reset();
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
    if (!m_file->Write(text)) Fail("Can't write", m_file->Error());
}

void Writer::BeginProfile(const Profile* profile) {
    QM_ASSERT(profile != nullptr);
    QM_ASSERT(m_profile == nullptr);
    // A new file gets the permissions the user's umask allows; a rewritten one keeps its own.
    m_file = std::make_unique<FILE_ReplacingFile>(m_path, FILE_ReadOnlyTarget::replaced);
    if (!m_file->Good()) Fail("Can't open", m_file->Error());
    m_profile = profile;
}

void Writer::EndProfile(const Profile* profile) {
    QM_ASSERT(m_profile != nullptr && profile == m_profile);
    QM_ASSERT(m_section == nullptr);
    m_profile = nullptr;
    // What the disk did not take is a failed write; the rest of the commit replaces the file.
    if (std::fflush(m_file->Stream()) != 0 || std::ferror(m_file->Stream()))
        Fail("Can't write", errno);
    if (!m_file->Commit()) Fail("Can't replace", m_file->Error());
    m_file.reset();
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
