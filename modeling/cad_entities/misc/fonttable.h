#pragma once
// LEAST FORM of the table of fonts in use of the text module, until text is built: a list of
// entries with a font id and a used flag.

#include <vector>

struct FontEntry {
    short fontId = 0;
    short used = 0;
};

class FontTable {
public:
    short Qty() const { return static_cast<short>(m_entries.size()); }
    FontEntry& operator[](short index) { return m_entries.at(static_cast<size_t>(index)); }
    void Add(FontEntry const& e) { m_entries.push_back(e); }
    void Clear() { m_entries.clear(); }

private:
    std::vector<FontEntry> m_entries;
};

inline FontTable gFontTable;
