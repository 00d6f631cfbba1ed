#pragma once
// LEAST FORM of the dimension entity and the current dimension settings, until dimensions are
// built: what the entity model reads of them, their text font and the settings the eyedropper
// copies from one dimension to another (held together here). A dimension has no text parts yet,
// and its menus and quick-bar fields have nothing to show.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/dimensions/dimendefaults.h"
#include "modeling/ui/quickbar/quickbar.h"

#include <cstdint>

class TextClass;
class kvoList;

// The settings of a dimension besides its font.
struct DimenSettings {
    float textHeight = 0.125f;
    unsigned char textStyle = 0;
    short textPlacement = 0;
    double upperTolerance = 0.0, lowerTolerance = 0.0;
    short decimals = 3, toleranceDecimals = 3;
    short arrowType = 1;
    double arrowWidth = 0.05, arrowHeight = 0.125, leader = 0.25;
    short leadingZeros = 1, trailingZeros = 0;
    short toleranceLeadingZeros = 1, toleranceTrailingZeros = 0;
    short toleranceType = 0;
    double witnessStart = 0.0, witnessEnd = 0.0, witnessGap = 0.0625, witnessOverrun = 0.125;
    short lineInside = 0;
    double scale = 1.0;
    double textOffset = 0.0, firstOffset = 0.375, nextOffset = 0.375;
    short toleranceTextPercent = 100;
    short displayUnits = 1;
    short scaleWithText = 0;
    int16_t extra = 0; // one further setting of the dimension entity
};

class DimenClass : public EntData {
public:
    DimenClass() { m_flags.SetType(ENT_DIMEN); }
    short GetFont() const { return m_font; }
    void SetFont(short font) { m_font = font; }
    DimenSettings const& GetSettings() const { return m_settings; }
    void SetSettings(DimenSettings const& settings) { m_settings = settings; }
    // Breaks the dimension into plain entities appended to pieces, which then belong to the
    // caller; the number appended. Nothing in this form.
    virtual long Explode(kvoList* pieces) {
        (void)pieces;
        return 0;
    }
    // The text part of that index (0 to 54); none in this form.
    TextClass* GetTextPtr(short index) const {
        (void)index;
        return nullptr;
    }

private:
    short m_font = 0;
    DimenSettings m_settings;
};

// The quick-bar fields of a dimension.
inline void DIMEN_Quickbar(EntData* e) {
    QBAR_ShowFields(e, ENT_DIMEN);
}
// The dimension menus update themselves from the selection.
inline void DIMEN_SetMenus() {}
