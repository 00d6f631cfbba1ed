/*
 * Holds entries as an ordered vector, so that comments and parameters keep their places when a
 * section is written back. Changes to a key go through Find, which lets SetValue replace instead
 * of adding a second entry. Write hands the entries to the Writer between BeginSection and
 * EndSection.
 */
#include "foundation/inifiles/inisection.h"

#include "foundation/base/strutil.h"
#include "foundation/basics/qm_assert.h"
#include "foundation/inifiles/iniwriter.h"
#include "foundation/logging/context.h"

namespace Ini {

// Folds only A to Z, whatever the locale: "KEY" equals "key", while bytes outside ASCII must match
// exactly.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::string::size_type i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

Section::Section(const std::string& name) : m_name(name) {
    QM_ASSERT(!name.empty());
}

// Comments have an empty key and are passed over, so searching for an empty key gives end().
std::vector<Section::Entry>::iterator Section::Find(const std::string& key) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (!it->first.empty() && SameName(it->first, key)) return it;
    return m_entries.end();
}

void Section::SetValue(const std::string& key, const std::string& value) {
    auto it = Find(key);
    if (it != m_entries.end()) {
        it->second = value;
    } else {
        m_entries.emplace_back(key, value);
    }
}

bool Section::GetValue(const std::string& key, std::string& value) const {
    Log::Context context("Section:FindValue");
    for (const Entry& entry : m_entries) {
        if (!entry.first.empty() && SameName(entry.first, key)) {
            value = entry.second;
            return true;
        }
    }
    return false;
}

void Section::EraseValue(const std::string& key) {
    auto it = Find(key);
    if (it != m_entries.end()) m_entries.erase(it);
}

void Section::AddComment(const std::string& text) {
    m_entries.emplace_back(std::string(), text);
}

void Section::GetParams(std::list<std::string>& keys) const {
    keys.clear();
    for (const Entry& entry : m_entries)
        if (!entry.first.empty()) keys.push_back(entry.first);
}

// The order Profile::SortSections relies on: list::sort compares sections with this operator.
bool Section::operator<(const Section& other) const {
    return stricmp(m_name.c_str(), other.m_name.c_str()) < 0;
}

void Section::Write(Writer& writer) const {
    writer.BeginSection(this);
    for (const Entry& entry : m_entries) {
        // The empty key is the only mark of a comment, so it decides which kind of line is
        // written.
        if (!entry.first.empty()) {
            writer.WriteParameter(entry.first, entry.second);
        } else {
            writer.WriteComment(entry.second);
        }
    }
    writer.EndSection(this);
}

} // namespace Ini
