#pragma once
// LEAST FORM of the display preferences that entity drawing reads, until the preferences hold
// them: the switch that shows the selection by colour instead of end marks, the edge colour of
// shaded objects and the transparency of new ones. (The background is
// the colour group's; the selection colour and the extra selection width are the select
// group's "SelectColor" and "SelectSize".)

#include "modeling/cad_entities/core/pen.h"

struct kvoDisplayPrefsGroup {
    short m_selectByColor = 0;
    unsigned char m_curveResolution = 2; // the display resolution of new curves

    // The display resolution for new entities of a class (1 curves) and subtype.
    unsigned char GetETypeResolution(unsigned char entityClass, unsigned char subtype) const {
        (void)subtype;
        return entityClass == 1 ? m_curveResolution : 2;
    }
    // The iso-line counts, silhouette method and transparency of new entities of a type.
    short GetETypeIsoU(unsigned char type, unsigned char subtype) const {
        (void)type, (void)subtype;
        return 0;
    }
    short GetETypeIsoV(unsigned char type, unsigned char subtype) const {
        (void)type, (void)subtype;
        return 0;
    }
    unsigned char GetETypeSilhouette(unsigned char type, unsigned char subtype) const {
        (void)type, (void)subtype;
        return 2;
    }

    // The colour shaded objects draw their edges in: the custom edge colour (white unless one
    // is set) by default, else the pen's own; line-like render modes (1 wireframe, 7 and 8
    // hidden lines, 12) keep the pen's colour whatever the setting.
    bool m_useEdgeColor = true;
    RGB8 m_edgeColor{255, 255, 255};
    RGB8 GetEdgeColor(RGB8 const& pen, unsigned renderMode) const {
        if (renderMode == 1 || renderMode == 7 || renderMode == 8 || renderMode == 12) return pen;
        return m_useEdgeColor ? m_edgeColor : pen;
    }

    // Whether new entities of the type start transparent.
    unsigned char m_transparentMeshes = 0;
    unsigned char GetTransparentByDefault(int type) const {
        return type == 3 ? m_transparentMeshes : 0;
    }
};

inline kvoDisplayPrefsGroup& PREFS_DisplayPrefs() {
    static kvoDisplayPrefsGroup group;
    return group;
}
