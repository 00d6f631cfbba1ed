#pragma once
// LEAST FORM of the display preferences that entity drawing reads, until the preferences hold
// them: the selection colour and the switch that shows the selection by colour instead of end
// marks. (The background is the colour group's, the extra selection width the select group's
// "SelectSize".)

#include "modeling/cad_entities/core/pen.h"

struct kvoDisplayPrefsGroup {
    RGB8 m_selectColor{255, 0, 0};
    short m_selectByColor = 0;
};

inline kvoDisplayPrefsGroup& PREFS_DisplayPrefs() {
    static kvoDisplayPrefsGroup group;
    return group;
}
