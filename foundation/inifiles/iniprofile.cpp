/*
 * Keeps named sections in a list that is searched from front to back, and writes the whole profile
 * through a Writer. The lookups share one search that ignores case. The subscript operator adds a
 * section only when that search finds nothing, which keeps the names distinct.
 */
#include "foundation/inifiles/iniprofile.h"

#include "foundation/basics/path.h"
#include "foundation/basics/qm_assert.h"
#include "foundation/inifiles/iniwriter.h"
#include "foundation/logging/context.h"

namespace Ini {

Section& Profile::operator[](const std::string& i_key) {
    QM_ASSERT(!i_key.empty());
    if (Section* section = GetSection(i_key)) return *section;
    m_sections.emplace_back(i_key);
    return m_sections.back();
}

const Section* Profile::GetSection(const std::string& name) const {
    for (const Section& section : m_sections)
        if (SameName(section.GetName(), name)) return &section;
    return nullptr;
}

Section* Profile::GetSection(const std::string& name) {
    // The cast only takes off the const that the shared search added; the profile itself is not
    // const here.
    return const_cast<Section*>(static_cast<const Profile*>(this)->GetSection(name));
}

void Profile::ClearSection(const std::string& name) {
    for (auto it = m_sections.begin(); it != m_sections.end(); ++it) {
        if (SameName(it->GetName(), name)) {
            m_sections.erase(it);
            return;
        }
    }
}

void Profile::GetSections(std::list<std::string>& names) const {
    names.clear();
    for (const Section& section : m_sections)
        names.push_back(section.GetName());
}

void Profile::SortSections(bool ascending) {
    m_sections.sort();
    if (!ascending) m_sections.reverse();
}

void Profile::Clear() {
    m_sections.clear();
}

void Profile::Write(Writer& writer) const {
    Log::Context context("IniWriter:" + Path::Name(writer.GetPath()));
    writer.BeginProfile(this);
    // Qualified, since an unqualified virtual call would re-enter this method without end. The
    // profile's own entries go first: after a header they would be read back into that section.
    Section::Write(writer);
    for (const Section& section : m_sections)
        section.Write(writer);
    writer.EndProfile(this);
}

} // namespace Ini
