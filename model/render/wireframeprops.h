#pragma once
// The drawing's settings for rendering wire geometry and the edges of bodies with the picture:
// whether wires are rendered, their common weight and colour, their shadows, and which body
// edges are drawn in which colour and weight.

#include "platform/system/sys_rgb.h"

class IniFile;

class WireframeGeometryRenderProperties {
public:
    short Write(long file, char mode) const;
    // 101 read, 100 a record cut short or of an unknown version (nothing changed).
    short Read(long file, char mode);
    void Save(IniFile& ini, const char* section) const;
    void Load(IniFile& ini, const char* section);

    short m_isOn = 0;
    short m_wireframeIsOn = 1;
    short m_useCommonLineWeight = 0;
    float m_commonLineWeight = 1.0f;
    short m_useCommonLineColour = 0;
    RGB8 m_commonLineColour{0, 0, 0};
    short m_shadowCast = 0;
    short m_shadowReceive = 0;
    short m_edgesIsOn = 1;
    RGB8 m_edgesColour{0, 0, 0};
    short m_visibleEdges = 1;
    short m_silhouetteEdges = 0;
    short m_hiddenEdges = 0;
    float m_edgesLineWeight = 1.0f;
};
