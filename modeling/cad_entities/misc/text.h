#pragma once
// LEAST FORM of the text entity, until text is built: an entity of type 5 with its font, the
// normal of its plane and the four stored settings the eyedropper copies between texts. On-screen
// editing and the text menus are not built: starting an edit is only counted.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/misc/fonttable.h"
#include "modeling/misc/entsel.h"
#include "modeling/ui/quickbar/quickbar.h"

#include <cstdint>
#include <cstring>

class TextClass : public EntData {
public:
    TextClass() { m_flags.SetType(ENT_TEXT); }
    // Picked by its defining points, then the segments between them.
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* hit) override {
        if (short h = EntData::EntSelect(request, box, hit)) return h;
        return request.testSegments ? ENTSEL_CheckPtSegInBox(this, request, box, hit) : 0;
    }
    // An empty text of subtype 1 at the point.
    explicit TextClass(Pt3D const& at) : TextClass() {
        m_flags.SetSubType(1);
        AssignPts(&at, 1);
    }
    // The height; flag 1 reads and writes it without the drawing's base scale (this form keeps
    // no base scale).
    void SetHeight(float height, short flag) {
        (void)flag;
        m_height = height;
    }
    void GetHeight(float* height, short flag) const {
        (void)flag;
        if (height) *height = m_height;
    }
    short GetTextType() const { return m_font; }
    // Whether the font is a scalable outline family of the font table (the stroke font and
    // bitmap families are not): only those have outlines to build faces from.
    bool IsTrueType() const {
        for (short i = 0; i < gFontTable.Qty(); ++i)
            if (gFontTable[i].fontId == m_font && gFontTable[i].trueType) return true;
        return false;
    }
    void SetTextType(short font) { m_font = font; }

    Pt3D m_normal{0, 0, 1}; // the normal of the text's plane
    // Two 16-bit values, a byte and a 32-bit value of the text's stored settings.
    int16_t m_setting1 = 0;
    int16_t m_setting2 = 0;
    unsigned char m_settingByte = 0;
    int32_t m_setting32 = 0;
    // The string (254 characters and the terminator), the style byte, the angle in degrees.
    char m_text[255] = {};
    unsigned char m_style = 0;
    float m_height = 0.125f;
    float m_angle = 0.0f;
    // The width of the text's box: 0.6 of the height per character in this form.
    double GetTextWidth() const {
        return 0.6 * m_height * static_cast<double>(strnlen(m_text, sizeof m_text));
    }

private:
    short m_font = 0;
};

// The quick-bar fields of a text.
inline void TEXT_Quickbar(EntData* e) {
    QBAR_ShowFields(e, ENT_TEXT);
}
// Starts editing a text in place.
inline long TEXT_editsStarted = 0;
inline void TEXT_EditOnScreen(EntData* e) {
    if (e) ++TEXT_editsStarted;
}
// Updates the text menus from the selection.
inline void TEXT_SetMenuFromSelects(short mode) {
    (void)mode;
}

// Text as outline curves, for the solid tools that build faces from a text.
class kvoList;
// The outline of each character of a scalable-font text as new curve entities (lines and
// quadratic B-splines) in model space, one closed loop per glyph contour, appended to curves:
// at the text's first point, scaled to its height, turned by its angle about the normal of its
// plane. With groups, one group entity per character that has curves is appended to it too;
// the groups then own the curves that curves also names (free the groups only). The entities
// are in no list. The number of curves made; 0 for a text without outlines.
long TEXT_ToCurveList(TextClass* text, kvoList* curves, kvoList* groups);
