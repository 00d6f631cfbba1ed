#pragma once
// The text entity (type 5): a string in a platform font or the stroke font "Plotter", as screen
// text (subtype 1), plane text (2), text along a curve (3) or box text (4). Besides drawing itself
// it answers the layout questions of every part that places text: width, ascent and descent,
// the corner box. Its glyph contours are a cache rebuilt on regeneration.

#include "model/annotations/fonttable.h"
#include "model/annotations/textdata.h"
#include "model/entities/entdata.h"
#include "model/entities/entselect.h"

#include <cstdint>
#include <cstring>

class kvoList;

inline constexpr unsigned char TEXT_SUB_SCREEN = 1, TEXT_SUB_PLANE = 2, TEXT_SUB_CURVE = 3,
                               TEXT_SUB_BOX = 4;
// The link kind from a curve to the text laid along it.
inline constexpr short kTextCurveLink = 9;
// The rows TEXT_BuildMultiLine fills at most.
inline constexpr short kTextMaxLines = 40;

// Everything a text owns besides the entity base, copied as one block (copies, undo snapshots).
// The attribute record's fields are kept here one by one, as the parts that hold texts read them.
struct TextInfo {
    char m_text[256] = {}; // lines separated by "\P"
    short m_pixelSize = 0;
    short m_font = 0;
    unsigned char m_style = 0;
    float m_height = 0.25f; // at base scale 1
    float m_angle = 0.0f;   // degrees, 0 to 360
    Pt3D m_normal{0, 0, 1};
    Pt3D m_xAxis{1, 0, 0}; // its length stretches the text along the baseline
    Pt3D m_yAxis{0, 1, 0};
    CharContours* m_contours = nullptr; // one entry per character; null while not built
    short m_contourCount = 0;
    short m_viewKind = 0;      // screen text: the view subtype its extents were measured in
    unsigned char m_just = 0;  // 0 left, 1 centre, 2 right (box text)
    char* m_longStr = nullptr; // the paragraph of a box text (heap, owned)
};

class TextClass : public EntData, public TextInfo {
public:
    TextClass();
    explicit TextClass(Pt3D const& at);
    TextClass(Pt3D const& at, const char* s);
    ~TextClass() override;

    short Is3D() const override { return 0; }
    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void CalcDisplayPts(short mode, double tolerance) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* hit) override;
    short Regen() override;
    void Draw(short mode) override;
    short ApplyInverseScale(double a, double b) override;

    void Init();
    TextData Data() const;
    void SetData(TextData const& d);

    char* GetStrPtr() const { return m_longStr; }
    char* GetStrPtr(char* buf, long n) const;
    short SetStrPtr(const char* s);
    short GetHorizontal() const { return m_flags.ChkBitFlag(kVertical, 1) ? 0 : 1; }
    short SetHorizontal(short h);
    unsigned char GetJust() const { return m_just; }
    void SetJust(unsigned char j) {
        if (j <= 2) m_just = j;
    }
    short GetTextType() const { return m_font; }
    void SetTextType(short font) { m_font = font; }
    unsigned char GetStyle() const { return m_style; }
    void SetStyle(unsigned char s) { m_style = s; }
    // flag nonzero: base scale 1; zero: the entity's base scale.
    short SetHeight(float h, short flag);
    float GetHeight(float* out, short flag) const;
    short SetHeightPts(float p, short flag) { return SetHeight(std::fabs(p) / 72.0f, flag); }
    float GetHeightPts(float* out, short flag) const;
    void SetAngle(float a) { m_angle = TEXT_NormalAngle(a); }
    void ModifyAngle(float a);
    float GetAngle(float* out) const {
        if (out) *out = m_angle;
        return m_angle;
    }
    bool IsStroke() const { return m_font == kStrokeFontId; }
    // The TrueType mark of the font's table entry (from entry 1 on).
    bool IsTrueType() const;
    double GetTextWidth() const;
    float GetHtInfo(float* ascent, float* descent, short flag) const;
    void GetCornerPoints(short mode, Pt3D const& origin, Pt3D out[5]) const;
    TextInfo* CopyData(TextClass const* src);
    // The text as curves appended to out (text_convert); 0 when it gives none.
    short Explode(kvoList* out);
    void FreeContours();

    // The platform-font width of a line in drawing units (18-pixel measure); the view module
    // installs the measure.
    double PlatformWidth(const char* line) const;
    // Screen x and y directions in drawing coordinates (the view's), x/y axes without a view.
    void ScreenAxes(Pt3D* x, Pt3D* y) const;

    // Two 16-bit values, a byte and a 32-bit value that the eyedropper carries between texts.
    int16_t m_setting1 = 0;
    int16_t m_setting2 = 0;
    unsigned char m_settingByte = 0;
    int32_t m_setting32 = 0;

private:
    static constexpr uint32_t kVertical = 0x20000000u;
    void BuildContours(const char* s, long ptIndex, short first);
    void LayoutAlongCurve();
    void MultiLineAdjust();
    void DrawText(short mode);
    void DrawBoxText();
    void PlaceContours(short first, short n, bool box);
};

// Splits s at each "\P" into at most maxLines rows of 256 characters; the number of lines.
short TEXT_BuildMultiLine(const char* s, char (*lines)[256], short maxLines);
// Frees a text block's contours.
void TEXT_FreeContours(TextInfo* info);
// The undo restorer of a text snapshot.
short RestoreTextData(EntData* e, long* block, long size);
// The height in view units of a vertical run of pixels in the current view (0.1 without one).
double TEXT_GetModelSize(short pixels);
// Turns the text to face the viewer (normal against the view direction).
void TEXT_CheckDirection(TextInfo* info);

// The segment of a contour at index: 0 none, 1 straight (start, end), 2 quadratic; index advanced.
short GetSegment(Contour const* c, long* index, DPt3D* start, DPt3D* control, DPt3D* end);
// The points of n characters' contours: mode 0 produces, 1 fills, 3 outlines. The shared point
// buffer holds at most kTextBezierRoom points.
inline constexpr long kTextBezierRoom = 4000;
void text_DrawBezierPts(CharContours* contours, short n, short mode, short pen);
// Outline counters of the last character processed.
extern short OLCnt, CCnt[12], CurCCnt;
// The points text_DrawBezierPts produced for its last character, in drawing coordinates.
DPt3D* TEXT_PointBuffer();
// The sampled points of one contour from index at of the point buffer (open: the last point is
// not closed back); how many were added.
long TEXT_ContourPoints(Contour const& c, bool open, bool printing, long at);
// Character i of a text as outline points; count its contours, counts their point counts.
void TEXT_ToOutLine(TextClass* text, short i, short* count, short* counts);

// The quick-bar fields of a text: none.
inline void TEXT_Quickbar(EntData*) {}
// Editing a box text in place; installed by the text tools (nothing without them).
inline void (*TEXT_EditOnScreenProc)(EntData*) = nullptr;
inline long TEXT_editsStarted = 0;
inline void TEXT_EditOnScreen(EntData* e) {
    if (!e) return;
    ++TEXT_editsStarted;
    if (TEXT_EditOnScreenProc) TEXT_EditOnScreenProc(e);
}
// Updates the text menus from the selection; installed by the text tools.
inline void (*TEXT_SetMenuFromSelectsProc)(short) = nullptr;
inline void TEXT_SetMenuFromSelects(short mode) {
    if (TEXT_SetMenuFromSelectsProc) TEXT_SetMenuFromSelectsProc(mode);
}

// The view side of texts (drawing, pixel measures, picking), installed with the views.
struct TextViewHooks {
    // Draws a text in the current view.
    void (*draw)(TextClass* text, short mode) = nullptr;
    // The pick test in view coordinates.
    short (*select)(TextClass* text, SelectStruct const& request, double* box,
                    SelectInfoStruct* hit) = nullptr;
    // The screen's x and y directions in drawing coordinates; false without a view.
    bool (*screenAxes)(Pt3D* x, Pt3D* y) = nullptr;
    // The view's subtype (0 without one).
    short (*viewKind)() = nullptr;
    // Width in pixels of a line in a font at 18 pixels.
    short (*lineWidth)(TextData const& font, const char* line) = nullptr;
    // Ascent and descent in pixels of a font at a pixel height.
    void (*fontInfo)(TextData const& font, short* ascent, short* descent) = nullptr;
    // The model height of pixels.
    double (*modelSize)(short pixels) = nullptr;
    // The view's direction (towards the viewer); false without a view.
    bool (*viewDirection)(Pt3D* d) = nullptr;
};
TextViewHooks& TEXT_ViewHooks();
// Installs the view side (the views' own implementation) and the pixel-height measure.
void TEXT_InstallViewHooks();

// Text as outline curves, for the solid tools that build faces from a text and for exploding
// it: lines and splines in model space with the text's layer and its pen drawn solid, appended
// to curves (and one group per character to groups when given). The entities are in no list.
// The number of curves made; 0 for a text without outlines and for a stroke-font text.
long TEXT_ToCurveList(TextClass* text, kvoList* curves, kvoList* groups);
// The explode and convert commands' conversion: mode 1 appends the text's curves to list (as
// TEXT_ToCurveList, without groups; a stroke-font text's strokes as open curves); the number of
// curves.
long text_convert(TextClass* text, short mode, kvoList* list);
