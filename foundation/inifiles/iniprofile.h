#pragma once
// A whole ini file: the entries before the first section header (the inherited entries, with
// an empty name) and the named sections in file order. No two named sections have names that
// are equal without regard to case.

#include "foundation/inifiles/inisection.h"

#include <list>
#include <string>

namespace Ini {

class Profile : public Section {
public:
    Profile() = default;
    ~Profile() override = default;

    void Write(Writer& writer) const override;

    // The section of that name; a new empty one appended at the end when there is none. name
    // must not be empty.
    Section& operator[](const std::string& i_key);
    // The section of that name, or null.
    const Section* GetSection(const std::string& name) const;
    Section* GetSection(const std::string& name);
    // Removes the section of that name, if any.
    void ClearSection(const std::string& name);
    // The section names in order.
    void GetSections(std::list<std::string>& names) const;
    const std::list<Section>& GetSectionList() const { return m_sections; }
    // Stable sort by name without regard to case; descending order reverses the sorted list.
    void SortSections(bool ascending);
    // Removes every named section; the entries before the first header stay.
    void Clear();

private:
    std::list<Section> m_sections; // a list, so a section stays put while others are added
};

} // namespace Ini
