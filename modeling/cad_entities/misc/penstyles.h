#pragma once
// LEAST FORM of the named pen styles of the drafting objects, until the pen-style library is
// built: a list of styles that the pens of entities can follow. Nothing reads "PenStyles.ini"
// yet; the list is empty unless a caller fills it.

#include "modeling/cad_entities/core/pen.h"

#include <vector>

// One named style: the colour, line style, width and scale a pen takes over.
struct PenStyle {
    RGB8 color;
    unsigned char lineStyle = 0;
    float width = 1.0f;
    float scale = 1.0f;
};

class StyleMgr {
public:
    long Qty() const { return static_cast<long>(m_styles.size()); }
    // The style with index 1 to Qty(); null for 0 or an index past the last.
    const PenStyle* GetStyle(unsigned char index) const {
        if (index == 0 || index > m_styles.size()) return nullptr;
        return &m_styles[index - 1];
    }
    void Add(PenStyle const& style) { m_styles.push_back(style); }

private:
    std::vector<PenStyle> m_styles;
};

// The pen-style manager; null while there are no styles.
inline StyleMgr* StyleManager = nullptr;
