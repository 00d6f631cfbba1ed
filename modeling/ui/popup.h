#pragma once
// LEAST FORM of the palettes, until the toolkit builds them: a palette is a shown flag and a
// current selection, found by its id among the palettes that registered.

#include "modeling/ui/btnface.h"

#include <map>

class PopUpClass {
public:
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }
    short GetCurSel() const { return m_curSel; }
    void SetCurSel(short sel) { m_curSel = sel; }
    // Redraws the palette (counted).
    void display(short, short, short) { ++m_displayCount; }
    long DisplayCount() const { return m_displayCount; }
    // The option (item, group) a button of the palette asked for; (0, 0) when none.
    void GetCurOption(short* item, short* group) const {
        if (item) *item = m_optionItem;
        if (group) *group = m_optionGroup;
    }
    void SetCurOption(short item, short group) {
        m_optionItem = item;
        m_optionGroup = group;
    }

private:
    bool m_shown = false;
    short m_curSel = -1;
    long m_displayCount = 0;
    short m_optionItem = 0;
    short m_optionGroup = 0;
};

inline std::map<short, PopUpClass*>& POPUP_Registry() {
    static std::map<short, PopUpClass*> palettes;
    return palettes;
}

// Non-zero and the palette in out when one with the id exists.
inline short POPUP_GetPopup(short id, PopUpClass** out) {
    auto& r = POPUP_Registry();
    auto it = r.find(id);
    PopUpClass* p = it == r.end() ? nullptr : it->second;
    if (out) *out = p;
    return p != nullptr;
}

// LEAST FORM of the palette geometry: a proposed palette position is kept
// as it is (no snapping to screen edges or other palettes yet).
inline void POPUP_SnapToPosition(short paletteId, short* x, short* y, short width, short height) {
    (void)paletteId;
    (void)x;
    (void)y;
    (void)width;
    (void)height;
}

// LEAST FORM of the tool tips, until they are built: no tip is shown.
inline void POPUP_ShowToolTip(unsigned source, unsigned stringId, short x, short y,
                              const char* text) {
    (void)source;
    (void)stringId;
    (void)x;
    (void)y;
    (void)text;
}
inline void POPUP_HideToolTip(short how) {
    (void)how;
}

// The tools palette; null until built.
inline PopUpClass* tools_popup = nullptr;
