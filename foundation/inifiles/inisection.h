#pragma once
// One section of an ini file: its entries in file order and its name. A comment is an entry
// with an empty key whose value is the comment's text. Keys and names are compared without
// regard to case.

#include <list>
#include <string>
#include <utility>
#include <vector>

namespace Ini {

class Writer;

class Section {
public:
    using Entry = std::pair<std::string, std::string>; // (key, value)

    Section() = default;
    // name must not be empty.
    explicit Section(const std::string& name);
    virtual ~Section() = default;
    Section(const Section&) = default;
    Section& operator=(const Section&) = default;

    virtual void Write(Writer& writer) const;

    const std::string& GetName() const { return m_name; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

    // Replaces the value of the first entry of that key (which keeps its spelling and place),
    // or appends the entry.
    void SetValue(const std::string& key, const std::string& value);
    // The value of the first entry of that key; false, value untouched, when there is none.
    bool GetValue(const std::string& key, std::string& value) const;
    void EraseValue(const std::string& key);
    void AddComment(const std::string& text);
    // The keys in order, comments skipped.
    void GetParams(std::list<std::string>& keys) const;

    // By name, without regard to case.
    bool operator<(const Section& other) const;

protected:
    std::vector<Entry>::iterator Find(const std::string& key);

    std::vector<Entry> m_entries;
    std::string m_name;
};

// Whether two names are equal without regard to case.
bool SameName(const std::string& a, const std::string& b);

} // namespace Ini
