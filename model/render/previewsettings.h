#pragma once
// Ordered (section, key, value) triples of a preview scene, and the defaults a library material
// file gets for its preview shape and category.

#include <string>
#include <vector>

class CParametersSet {
public:
    virtual ~CParametersSet() = default;
    int FindParameter(const std::string& section, const std::string& key, std::string& value) const;
    // The triple's index; -1 when it exists and overwrite is off.
    int SetParameter(const std::string& section, const std::string& key, const std::string& value,
                     bool overwrite);
    short GetParameter(int index, std::string& section, std::string& key, std::string& value) const;
    void ResetAll();
    int Count() const { return int(m_sections.size()); }

private:
    std::vector<std::string> m_sections, m_keys, m_values;
};

class CPreviewSectionInfo : public CParametersSet {
public:
    std::string shape;
};

void GenDefaultPrevSettings(CPreviewSectionInfo& info, const char* category);
