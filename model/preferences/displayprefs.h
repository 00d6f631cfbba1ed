#pragma once
// Section "Display": the display defaults of new curves, surfaces and solids (resolution, iso
// lines, silhouette, transparency) and the colour of the lines drawn over shaded surfaces,
// meshes and solids. New values reach objects made afterwards; the edge colour every drawing.

#include "model/preferences/prefsgroup.h"
#include "platform/system/sys_rgb.h"

// The display defaults of one object kind.
struct PREFDISPLAY_DATAtag {
    unsigned char resolution = 2; // 1 to 5, 5 the finest
    short isoU = 0, isoV = 0;
    unsigned char silhouette = 2;
    // 0 the foreground colour, 1 the background colour, 2 the object's own, 3 edgeColor.
    unsigned char edgeMode = 3;
    RGB8 edgeColor{255, 255, 255};
    unsigned char transparent = 0;

    bool operator==(PREFDISPLAY_DATAtag const& o) const {
        return resolution == o.resolution && isoU == o.isoU && isoV == o.isoV &&
               silhouette == o.silhouette && edgeMode == o.edgeMode && edgeColor == o.edgeColor &&
               transparent == o.transparent;
    }
};

class kvoDisplayPrefsGroup : public kvoPrefsGroup {
public:
    static constexpr unsigned short kGroupId = 17;
    // The object kinds, by record index, with their key prefixes.
    enum Kind { kCurves = 0, kSurfaces = 1, kSolids = 2 };
    static constexpr const char* kPrefixes[3] = {"Curve", "Surface", "Solid"};
    // Without read the built-in defaults stand (the group that stands in while no preferences
    // exist).
    explicit kvoDisplayPrefsGroup(bool read = true);

    short RestoreSettings() override;
    short SaveSettings() override;

    // The record that answers an entity type, or -1: curves 1, 9-12, 16, 17; surfaces 15;
    // solids 4.
    static int KindOfType(int type);
    unsigned char GetETypeResolution(unsigned char type, unsigned char subtype) const;
    short GetETypeIsoU(unsigned char type, unsigned char subtype) const;
    short GetETypeIsoV(unsigned char type, unsigned char subtype) const;
    unsigned char GetETypeSilhouette(unsigned char type, unsigned char subtype) const;
    // The solid record's flag for solids (4), the surface record's for every other type.
    unsigned char GetTransparentByDefault(int type) const;
    // The colour of the lines an entity of a type draws over its shading in a render mode: its
    // own in the line-like modes (1, 7, 8, 12); for solids (4), surfaces (15) and meshes (3) by
    // the record's edge mode. False, with colour untouched, for other types and unknown modes.
    bool GetEdgeColor(int type, RGB8 own, unsigned renderMode, RGB8& colour) const;
    // The same, the own colour where the group leaves it alone.
    RGB8 EdgeColorOf(int type, RGB8 own, unsigned renderMode) const {
        RGB8 colour = own;
        GetEdgeColor(type, own, renderMode, colour);
        return colour;
    }

    // Whether selected objects show by the selection colour instead of end marks; the views'
    // own switch, not a key of this group.
    short m_selectByColor = 0;
    double m_transparency = 75, m_storedTransparency = 75; // "SPTransparency", percent
    PREFDISPLAY_DATAtag m_records[3], m_stored[3];
};

// The display group of the preferences, or the built-in defaults while there are none.
kvoDisplayPrefsGroup& PREFS_DisplayPrefs();
