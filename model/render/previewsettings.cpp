/*
 * Keeps a preview scene's settings as an ordered list of text triples and fills that list with
 * defaults for a shape and a material category. Three parallel vectors hold the triples, so one
 * index names the same entry in each of them. The linear search in FindParameter backs
 * SetParameter, which appends a new pair or, where allowed, replaces a value in place.
 * GenDefaultPrevSettings writes the camera for the shape first and the category's entries after
 * it, through small helpers that end in SetParameter. Whether a value already in the list survives
 * depends on the overwrite flag of the triple that meets it.
 */
#include "model/render/previewsettings.h"

#include <cctype>

// Both names must match exactly, case included. SetParameter never stores a pair twice, so the
// first match is the only one. On a miss value keeps what the caller had in it.
int CParametersSet::FindParameter(const std::string& section, const std::string& key,
                                  std::string& value) const {
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == key && m_sections[i] == section) {
            value = m_values[i];
            return int(i);
        }
    return -1;
}

// The three vectors grow together, which Count and GetParameter rely on: Count looks at m_sections
// alone. A replaced value keeps its index, so the order stays that of first insertion.
int CParametersSet::SetParameter(const std::string& section, const std::string& key,
                                 const std::string& value, bool overwrite) {
    std::string old;
    const int at = FindParameter(section, key, old);
    if (at < 0) {
        m_sections.push_back(section);
        m_keys.push_back(key);
        m_values.push_back(value);
        return int(m_keys.size()) - 1;
    }
    if (!overwrite) return -1;
    m_values[size_t(at)] = value;
    return at;
}

// Lets a caller walk the triples with indices 0 to Count() - 1. Any other index gives 0 and leaves
// the three strings as they were; the range check has to come before the casts, where a negative
// index would become a huge one.
short CParametersSet::GetParameter(int index, std::string& section, std::string& key,
                                   std::string& value) const {
    if (index < 0 || index >= Count()) return 0;
    section = m_sections[size_t(index)];
    key = m_keys[size_t(index)];
    value = m_values[size_t(index)];
    return 1;
}

// Empties the triples only; the shape of a CPreviewSectionInfo is a separate member and stays.
void CParametersSet::ResetAll() {
    m_sections.clear();
    m_keys.clear();
    m_values.clear();
}

namespace {

// An entry written with three parts has overwrite off and only fills a gap; a fourth part of true
// makes it replace the value that is there.
struct Triple {
    const char* section;
    const char* key;
    const char* value;
    bool overwrite = false;
};

// Applies the triples in the order written, which becomes their order in the list when they are
// new. The index from SetParameter is dropped, so a triple refused because its pair exists is
// passed over silently.
void Add(CPreviewSectionInfo& info, std::initializer_list<Triple> triples) {
    for (const Triple& t : triples)
        info.SetParameter(t.section, t.key, t.value, t.overwrite);
}

// A light takes two levels: an entry in PreviewLights whose key is a section name, here Prev01,
// and a section of that name with the light's own values. Nothing is overwritten, so an intensity
// already set for Prev01 wins over the one passed in.
void Ambient(CPreviewSectionInfo& info, const char* intensity) {
    Add(info, {{"PreviewLights", "Prev01", "Preview Light 1"},
               {"Prev01", "Type", "ambient"},
               {"Prev01", "intensity", intensity},
               {"Prev01", "colour", "1.0,1.0,1.0"}});
}

// Adds one entry to each section and leaves one that is already there, so a second call changes
// nothing.
void EmptyShaderSections(CPreviewSectionInfo& info) {
    for (const char* s : {"PreviewReflectance", "PreviewColor", "PreviewTransparency",
                          "PreviewDisplacement", "PreviewTextureSpace"})
        info.SetParameter(s, "", "", false);
}

// Must overwrite, because GenDefaultPrevSettings has already stored a camera by the time this
// runs. For a shape other than Flat the eye's third coordinate goes from 7.0 to 2.9. CameraFOV is
// not touched and stays as the shape's branch set it.
void HighCamera(CPreviewSectionInfo& info) {
    Add(info, {{"Preview", "CameraEyePt", "10.0,10.0,2.9", true},
               {"Preview", "CameraRefPt", "0.0,0.0,0.43", true},
               {"Preview", "CameraUpPt", "", true}});
}

} // namespace

// Set info.shape before the call, since it picks the camera. The shape and camera entries
// overwrite, so a second call follows a changed shape, but the category's other entries only fill
// gaps: those of an earlier category stay until ResetAll. A null category gives the shape's
// defaults alone.
void GenDefaultPrevSettings(CPreviewSectionInfo& info, const char* category) {
    info.SetParameter("Preview", "Shape", info.shape, true);
    // The comparison is case sensitive: "flat" gets the camera of the else branch.
    if (info.shape == "Flat")
        Add(info, {{"Preview", "CameraEyePt", "0.5,0.5,4.0", true},
                   {"Preview", "CameraRefPt", "0.5,0.5,0.0", true},
                   {"Preview", "CameraUpPt", "0.0,0.0,1.0", true},
                   {"Preview", "CameraFOV", "1.0", true}});
    else
        Add(info, {{"Preview", "CameraEyePt", "10.0,10.0,7.0", true},
                   {"Preview", "CameraRefPt", "0.0,0.0,0.15", true},
                   {"Preview", "CameraUpPt", "0.0,0.0,10.0", true},
                   {"Preview", "CameraFOV", "", true}});
    const std::string cat = category ? category : "";
    if (cat.size() < 2) return;
    std::string code;
    // The first three characters in upper case select the branch, so "Metal" and "metals" both
    // give "MET". The cast is needed because toupper is undefined for a negative char, which a
    // byte above 127 is where char is signed.
    for (size_t i = 0; i < 3 && i < cat.size(); ++i)
        code += char(std::toupper(static_cast<unsigned char>(cat[i])));
    // A code that matches none of the branches adds nothing, and the entries made for the shape
    // stand alone.
    if (code == "FLO") {
        Ambient(info, "1.0");
        Add(info, {{"PreviewTextureSpace", "scale", ""}});
    } else if (code == "GLA") {
        HighCamera(info);
        Add(info, {{"Preview", "DoubleSided", "TRUE"},
                   {"Preview", "ShowFloor", "TRUE"},
                   {"Preview", "FloorPWMFile", "PatternsGrid.pwm"},
                   {"Preview", "RenderRaytrace", "TRUE"},
                   {"Preview", "RenderFeatFollow", "TRUE"},
                   {"FloorColor", "grid colour", "0,0,0"},
                   {"FloorColor", "scale", "0.6"},
                   {"FloorColor", "grid size", "0.15"},
                   {"PreviewReflectance", "ambient factor", ""},
                   {"PreviewReflectance", "diffuse factor", ""},
                   {"PreviewReflectance", "specular factor", ""},
                   {"PreviewReflectance", "mirror factor", ""},
                   {"PreviewReflectance", "roughness", ""},
                   {"PreviewColor", "colour", ""}});
    } else if (code == "MAS") {
        // Each light named in PreviewLights has its own section. As these entries only fill gaps,
        // a Prev02 that is already in the list keeps its values and gains just the keys it lacks.
        Add(info, {{"Preview", "RenderRaytrace", "TRUE"},
                   {"Preview", "RenderFeatFollow", "TRUE"},
                   {"PreviewLights", "Prev01", "Preview Light 1"},
                   {"PreviewLights", "Prev02", "Preview Light 2"},
                   {"Prev01", "Type", "ambient"},
                   {"Prev01", "intensity", "0.5"},
                   {"Prev01", "colour", "1.0,1.0,1.0"},
                   {"Prev02", "Type", "distant"},
                   {"Prev02", "intensity", "0.6"},
                   {"Prev02", "colour", "1.0,1.0,1.0"},
                   {"Prev02", "location", "9.0,4.5,9.0"},
                   {"Prev02", "to", "0.5,0.5,0.0"},
                   {"Prev02", "shadows", "TRUE"}});
    } else if (code == "MET") {
        HighCamera(info);
        // The top colour is stored as text with the division still in it; a reader that works it
        // out gets 222 / 1.5 = 148 for each channel.
        Add(info, {{"Preview", "ShowFloor", "TRUE"},
                   {"Preview", "FloorPWMFile", "PatternsGrid.pwm"},
                   {"Preview", "RenderRaytrace", "TRUE"},
                   {"Preview", "RenderFeatFollow", "TRUE"},
                   {"FloorColor", "grid colour", "0,0,0"},
                   {"FloorColor", "scale", "0.7"},
                   {"FloorColor", "background colour", "128,128,128"},
                   {"FloorColor", "grid size", "0.2"},
                   {"PreviewReflectance", "mirror factor", "0.8"},
                   {"PreviewReflectance", "roughness", "0.01"},
                   {"PreviewBackground", "Type", "graduated"},
                   {"PreviewBackground", "bottom colour", "222,222,222"},
                   {"PreviewBackground", "top colour", "222/1.5,222/1.5,222/1.5"},
                   {"PreviewLights", "Prev01", "Preview Light 1"},
                   {"PreviewLights", "Prev02", "Preview Light 2"},
                   {"Prev01", "Type", "ambient"},
                   {"Prev01", "intensity", "0.3"},
                   {"Prev01", "colour", "1.0,1.0,1.0"},
                   {"Prev02", "Type", "distant"},
                   {"Prev02", "intensity", "1.7"},
                   {"Prev02", "colour", "1.0,1.0,1.0"},
                   {"Prev02", "location", "0.0,4.5,9.0"},
                   {"Prev02", "to", "0.0,0.0,0.43"},
                   {"Prev02", "shadows", "TRUE"}});
    } else if (code == "MIS") {
        Add(info, {{"Preview", "RenderRaytrace", "TRUE"}});
    } else if (code == "NAT") {
        EmptyShaderSections(info);
    } else if (code == "PAT") {
        Add(info, {{"Preview", "", ""}});
        EmptyShaderSections(info);
    } else if (code == "PLA") {
        Add(info, {{"Preview", "ShowFloor", "TRUE"},
                   {"Preview", "FloorPWMFile", "PatternsGrid.pwm"},
                   {"Preview", "RenderRaytrace", "TRUE"},
                   {"PreviewDisplacement", "amplitude", "0.1"},
                   {"PreviewDisplacement", "scale", "4.0"},
                   {"FloorColor", "grid colour", "0,0,255"},
                   {"FloorColor", "scale", "0.7"},
                   {"FloorColor", "grid size", "0.1"}});
    } else if (code == "ROO") {
        Add(info, {{"Preview", "RenderRaytrace", "TRUE"}, {"Preview", "RenderFeatFollow", "TRUE"}});
        EmptyShaderSections(info);
    } else if (code == "STO") {
        // The light's section is Amb01, not Prev01, so in a list that already has a Prev01 it
        // stands beside that light instead of merging with it.
        Add(info, {{"PreviewLights", "Amb01", "Ambient Light 1"},
                   {"Amb01", "Type", "ambient"},
                   {"Amb01", "intensity", "1.0"},
                   {"Amb01", "colour", "1.0,1.0,1.0"},
                   {"PreviewTextureSpace", "scale", "1.5"}});
    } else if (code == "TIL" || code == "WOO" || code == "WOV") {
        Ambient(info, "1.0");
    } else if (code == "WAL") {
        Ambient(info, "1.0");
        Add(info, {{"PreviewTextureSpace", "scale", "2.0"}});
    }
}
