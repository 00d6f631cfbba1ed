/*
 * Keeps the settings in two forms: a versioned binary record and the named keys of an ini section.
 * Write puts the fields out in a fixed order that Read has to follow step by step, since the
 * record carries no names or lengths, while Save and Load meet through equal key names. Read
 * changes the object only when the whole record was read; Load sets the fields one after the
 * other.
 */
#include "model/render/wireframeprops.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/inicache/iniutils.h"
#include "model/render/sunlight.h"

namespace {

// A field added to the record needs a higher number here and a matching version test in Read. So
// far version 2 brought the edge settings, 3 the is-on flag and 4 the weight of the edges.
constexpr short kVersion = 4;

// Folds a stored byte to 0 or 1, so a byte of 7 reads as 1.
short Flag(long file, char mode) {
    return FILEIO_read_char(file, mode) != 0 ? 1 : 0;
}

void PutFlag(long file, char mode, short on) {
    FILEIO_write_char(file, mode, on ? 1 : 0);
}

} // namespace

short WireframeGeometryRenderProperties::Write(long file, char mode) const {
    // The version goes first because Read decides from it which of the later fields to expect.
    FILEIO_write_short(file, mode, kVersion);
    PutFlag(file, mode, m_isOn);
    PutFlag(file, mode, m_wireframeIsOn);
    PutFlag(file, mode, m_useCommonLineWeight);
    FILEIO_write_float(file, mode, m_commonLineWeight);
    PutFlag(file, mode, m_useCommonLineColour);
    m_commonLineColour.Write(file, mode);
    PutFlag(file, mode, m_shadowCast);
    PutFlag(file, mode, m_shadowReceive);
    PutFlag(file, mode, m_edgesIsOn);
    m_edgesColour.Write(file, mode);
    PutFlag(file, mode, m_visibleEdges);
    PutFlag(file, mode, m_silhouetteEdges);
    PutFlag(file, mode, m_hiddenEdges);
    FILEIO_write_float(file, mode, m_edgesLineWeight);
    return 101;
}

short WireframeGeometryRenderProperties::Read(long file, char mode) {
    const short version = FILEIO_read_short(file, mode);
    if (fileio_ReadFailed() || version < 1 || version > kVersion) return 100;
    // Reading goes into a copy of the present values, so a field the record's version lacks keeps
    // its value: a version 1 record leaves the edge settings as they were.
    WireframeGeometryRenderProperties w = *this;
    // Builds 8.05 and 8.06 wrote the is-on flag before the record's version said so.
    const bool hasIsOn = version >= 3 || Fix_805_806;
    if (hasIsOn) w.m_isOn = Flag(file, mode);
    w.m_wireframeIsOn = Flag(file, mode);
    w.m_useCommonLineWeight = Flag(file, mode);
    w.m_commonLineWeight = FILEIO_read_float(file, mode);
    w.m_useCommonLineColour = Flag(file, mode);
    w.m_commonLineColour.Read(file, mode);
    w.m_shadowCast = Flag(file, mode);
    w.m_shadowReceive = Flag(file, mode);
    if (version >= 2) {
        w.m_edgesIsOn = Flag(file, mode);
        w.m_edgesColour.Read(file, mode);
        w.m_visibleEdges = Flag(file, mode);
        w.m_silhouetteEdges = Flag(file, mode);
        w.m_hiddenEdges = Flag(file, mode);
    }
    if (version >= 4) w.m_edgesLineWeight = FILEIO_read_float(file, mode);
    // One test after the last field is enough, as values from a failed read have only reached the
    // copy.
    if (fileio_ReadFailed()) return 100;
    *this = w;
    // Comes after the assignment because it passes the new flag; a record without the flag leaves
    // the menu alone.
    if (hasIsOn) RENPROPS_CheckMenu(15, m_isOn);
    return 101;
}

void WireframeGeometryRenderProperties::Save(IniFile& ini, const char* section) const {
    ini.PutBool(section, "_is_on", m_isOn != 0);
    ini.PutBool(section, "wireframe_is_on", m_wireframeIsOn != 0);
    ini.PutBool(section, "use_common_line_weight", m_useCommonLineWeight != 0);
    ini.PutSFLOAT(section, "common_line_weight", m_commonLineWeight);
    ini.PutBool(section, "use_common_line_colour", m_useCommonLineColour != 0);
    ini.PutRGB(section, "common_line_colour", m_commonLineColour.red, m_commonLineColour.green,
               m_commonLineColour.blue);
    ini.PutBool(section, "shadow_cast", m_shadowCast != 0);
    ini.PutBool(section, "shadow_receive", m_shadowReceive != 0);
    ini.PutBool(section, "edges_is_on", m_edgesIsOn != 0);
    ini.PutRGB(section, "edges_colour", m_edgesColour.red, m_edgesColour.green, m_edgesColour.blue);
    ini.PutBool(section, "visible_edges", m_visibleEdges != 0);
    ini.PutBool(section, "silhouette_edges", m_silhouetteEdges != 0);
    ini.PutBool(section, "hidden_edges", m_hiddenEdges != 0);
    ini.PutSFLOAT(section, "edges_line_weight", m_edgesLineWeight);
}

void WireframeGeometryRenderProperties::Load(IniFile& ini, const char* section) {
    auto flag = [&](const char* key) -> short { return ini.GetBool(section, key, false) ? 1 : 0; };
    auto colour = [&](const char* key, RGB8& c) {
        unsigned char r = 0, g = 0, b = 0;
        // Without a stored colour the present one stays, whereas a missing flag reads as 0 and a
        // missing weight as 1.
        if (ini.GetRGB(section, key, &r, &g, &b)) c = RGB8(r, g, b);
    };
    m_isOn = flag("_is_on");
    m_wireframeIsOn = flag("wireframe_is_on");
    m_useCommonLineWeight = flag("use_common_line_weight");
    m_commonLineWeight = ini.GetSFLOAT(section, "common_line_weight", 1.0f);
    m_useCommonLineColour = flag("use_common_line_colour");
    colour("common_line_colour", m_commonLineColour);
    m_shadowCast = flag("shadow_cast");
    m_shadowReceive = flag("shadow_receive");
    m_edgesIsOn = flag("edges_is_on");
    colour("edges_colour", m_edgesColour);
    m_visibleEdges = flag("visible_edges");
    m_silhouetteEdges = flag("silhouette_edges");
    m_hiddenEdges = flag("hidden_edges");
    m_edgesLineWeight = ini.GetSFLOAT(section, "edges_line_weight", 1.0f);
}
