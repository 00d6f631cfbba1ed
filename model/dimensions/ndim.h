#pragma once
// The dimension entity (type 33). One class serves every kind of dimension: the kind is the
// subtype, and each kind-specific operation is a switch on it. The dimension owns its text
// items (ordinary texts outside the entity list), its tolerance-frame data and the two clues
// that re-find measured solid edges.

#include "model/dimensions/dimenstruct.h"
#include "model/entities/entdata.h"

#include <cstdint>

class FeatureClues;
class kvoList;
class TextClass;

// The subtypes: the kind of each dimension.
enum DimSubtype : unsigned char {
    kDimSubMinDistance = 76, // laid out like a parallel dimension
    kDimSubHorizontal = 77,
    kDimSubVertical = 78,
    kDimSubParallel = 79,
    kDimSubTextOnly = 80, // regenerates as done, draws its texts
    kDimSubTextOnly2 = 81,
    kDimSubCentreMark = 82,
    kDimSubAngular = 83,
    kDimSubBalloonFirst = 84, // 84 to 91: balloon frames
    kDimSubSplitCircle = 90,  // two-text balloons
    kDimSubSplitSquare = 91,
    kDimSubRadius = 92,
    kDimSubRadiusLeader = 93,
    kDimSubDiameter = 94,
    kDimSubDiameterLeader = 95,
    kDimSubOrdinateH = 96,
    kDimSubOrdinateV = 97,
    kDimSubOrdinateCode = 98,
    kDimSubSectionLine = 99, // 99 to 101: section labels
    kDimSubSectionView = 101,
    kDimSubDetail = 102,
    kDimSubRoundedBalloon = 103,
    kDimSubGDT = 104,
    kDimSubLength = 105,
    kDimSubAlignedSection = 106,
};
inline bool DIMEN_IsLinearKind(unsigned char s) {
    return s >= kDimSubMinDistance && s <= kDimSubParallel;
}
inline bool DIMEN_IsBalloonKind(unsigned char s) {
    return (s >= kDimSubBalloonFirst && s <= kDimSubSplitSquare) || s == kDimSubRoundedBalloon;
}
inline bool DIMEN_IsTwoTextBalloon(unsigned char s) {
    return s == kDimSubSplitCircle || s == kDimSubSplitSquare;
}
inline bool DIMEN_IsRadialKind(unsigned char s) {
    return s >= kDimSubRadius && s <= kDimSubDiameterLeader;
}
inline bool DIMEN_IsOrdinateKind(unsigned char s) {
    return s >= kDimSubOrdinateH && s <= kDimSubOrdinateCode;
}
inline bool DIMEN_IsSectionKind(unsigned char s) {
    return s >= kDimSubSectionLine && s <= kDimSubSectionView;
}
// Section labels, aligned ones included.
inline bool DIMEN_IsSectionLabel(unsigned char s) {
    return DIMEN_IsSectionKind(s) || s == kDimSubAlignedSection;
}

// The entity bit flag mirrored by the scale-with-text bit of dimFlags.
inline constexpr uint32_t kDimEntScaleWithText = 0x8000u;

// The parent link kinds: radial, diameter and angular dimensions, and every other kind.
inline constexpr short kDimLinkRadial = 11;
inline constexpr short kDimLinkLinear = 78;
// The link from a dimension to the drawing view it depends on.
inline constexpr short kDimLinkViewDepend = 93;

// The resolution CalcDisplayPts gets from Regen: the kind has just regenerated.
inline constexpr short kDimFromRegen = 900;

class DimenClass : public EntData {
public:
    DimenClass();
    explicit DimenClass(DimenStruct const* data);
    ~DimenClass() override;

    short WriteOther(long file, char mode, short fileVersion) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void CalcDisplayPts(short resolution, double tolerance) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    short Modify(short mode, Matrix4 m, Pt3D* pick) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    char* GetSubName(char* out, short len, short withId) override;
    short ApplyInverseScale(double viewScale, double reference) override;
    // The measured value of the kind; 0 for kinds that measure nothing.
    virtual double GetDimValue();

    // Plain entities that look like the dimension, appended to out and owned by the caller; the
    // dimension stays as it is.
    void Explode(kvoList& out);

    // Accessors. Length accessors work at the entity's base scale unless raw is non-zero.
    double TolUpper() const { return dimData.tolUpper; }
    void TolUpper(double v) { dimData.tolUpper = v; }
    double TolLower() const { return dimData.tolLower; }
    void TolLower(double v) { dimData.tolLower = v; }
    short DimNumDecimals() const { return dimData.dimNumDecimals; }
    void DimNumDecimals(short v) { dimData.dimNumDecimals = v; }
    short TolNumDecimals() const { return dimData.tolNumDecimals; }
    void TolNumDecimals(short v) { dimData.tolNumDecimals = v; }
    unsigned char ArrowType() const { return static_cast<unsigned char>(dimData.arrowType & 0xFF); }
    void ArrowType(unsigned char v) { dimData.arrowType = v; }
    short DimLeadingZeros() const { return dimData.dimLeadingZeros; }
    void DimLeadingZeros(short v) { dimData.dimLeadingZeros = v; }
    short DimTrailingZeros() const { return dimData.dimTrailingZeros; }
    void DimTrailingZeros(short v) { dimData.dimTrailingZeros = v; }
    short TolLeadingZeros() const { return dimData.tolLeadingZeros; }
    void TolLeadingZeros(short v) { dimData.tolLeadingZeros = v; }
    short TolTrailingZeros() const { return dimData.tolTrailingZeros; }
    void TolTrailingZeros(short v) { dimData.tolTrailingZeros = v; }
    short ToleranceType() const { return dimData.toleranceType; }
    void ToleranceType(short v) { dimData.toleranceType = v; }
    double ArrowWidth(short raw) const { return Scaled(dimData.arrowWidth, raw); }
    void ArrowWidth(double v, short raw) { dimData.arrowWidth = Unscaled(v, raw); }
    double ArrowHeight(short raw) const { return Scaled(dimData.arrowHeight, raw); }
    void ArrowHeight(double v, short raw) { dimData.arrowHeight = Unscaled(v, raw); }
    double ArrowLeader(short raw) const { return Scaled(dimData.arrowLeader, raw); }
    void ArrowLeader(double v, short raw) { dimData.arrowLeader = Unscaled(v, raw); }
    double TextOffset(short raw) const { return Scaled(dimData.textOffset, raw); }
    void TextOffset(double v, short raw) { dimData.textOffset = Unscaled(v, raw); }
    double FirstOffset(short raw) const { return Scaled(dimData.firstOffset, raw); }
    // Also re-places the dimension line of a 3-point linear dimension.
    void FirstOffset(double v, short raw);
    double NextOffset(short raw) const { return Scaled(dimData.nextOffset, raw); }
    void NextOffset(double v, short raw) { dimData.nextOffset = Unscaled(v, raw); }
    double WitnessGap(short raw) const { return Scaled(dimData.witnessGap, raw); }
    void WitnessGap(double v, short raw) { dimData.witnessGap = Unscaled(v, raw); }
    double WitnessOver(short raw) const { return Scaled(dimData.witnessOver, raw); }
    void WitnessOver(double v, short raw) { dimData.witnessOver = Unscaled(v, raw); }
    double TextHeight(short raw) const { return Scaled(dimData.textHeight, raw); }
    // Sets the height of the dimension and its texts; a dimension that scales with its text
    // scales its arrows and distances too. Heights not above 0 are refused (false).
    bool TextHeight(double height, short noBaseScale);
    unsigned char TextPlacement() const { return dimData.textPlacement; }
    void TextPlacement(unsigned char v) { dimData.textPlacement = v; }
    short WitnessStart() const { return dimData.witnessStart; }
    void WitnessStart(short v) { dimData.witnessStart = v; }
    short WitnessEnd() const { return dimData.witnessEnd; }
    void WitnessEnd(short v) { dimData.witnessEnd = v; }
    short DimLineInside() const { return dimData.dimLineInside; }
    void DimLineInside(short v) { dimData.dimLineInside = v; }
    double TolTextPercent() const { return dimData.tolTextPercent; }
    void TolTextPercent(double v) { dimData.tolTextPercent = v; }
    double Scale() const { return dimData.scale; }
    void Scale(double v) { dimData.scale = v; }
    using EntData::Scale;
    // -1 (the drawing's units) as stored when resolve is 0, else the drawing's default unit.
    short GetDisplayUnits(short resolve) const;
    void SetDisplayUnits(short units) { dimData.displayUnits = units; }
    short GetFont() const { return dimData.fontId; }
    void SetFont(short font);
    short GetStyle() const { return dimData.fontStyle; }
    void SetStyle(short style);
    short StackedFraction() const { return dimData.IsStackedFraction() ? 1 : 0; }
    void StackedFraction(short on);
    short GetScaleWithText() const { return m_flags.ChkBitFlag(kDimEntScaleWithText, 1) ? 1 : 0; }
    void SetScaleWithText(short on);
    // The first standard of the table the dimension still matches (0 none); applying one.
    short GetStandard() const;
    void SetStandard(unsigned short index);

    // Text items: null / ignored for an index outside 0 to 54. The setter takes ownership and
    // does not delete what the slot held.
    TextClass* GetTextPtr(short index) const;
    void SetTextPtr(short index, TextClass* text);
    // Frees what the dimension holds (texts, tolerance-frame data), then takes over the given
    // record with everything it points at.
    void CopyData(DimenStruct const& data);
    DimenStruct const& Data() const { return dimData; }
    // Copies the style fields of another record, leaving this dimension's texts and data alone.
    void CopyStyle(DimenStruct const& from);

    // Sets item n (0 to 54) to text, creating it when the slot is empty; a null text destroys
    // the item. For n above 54 a new text is handed to the caller. The item, or null.
    TextClass* SetTextStr(short n, char const* text);
    // Splits the user's text into value, prefix and suffix items; the last item set.
    TextClass* SetText(char const* text);
    // The dimension's text as the user edits it (prefix, "#" or the value text, suffix).
    std::string GetText() const;
    // Moves reference point 0 of one item (0 to 54) or of every item (-1) by d.
    short TranslateTextPtr(short index, Pt3D const& d);
    void FreeTextPtr(short index);
    void SetTextAngle(double degrees);
    // Rebuilds the value and tolerance items from the measured value.
    void CalcText();
    void UpdateFonts();
    // Mirrors stroke-font outlines that a drawing view's matrix would show reversed.
    bool RotatePlotterText();

    // The outline of all texts as five points in the plane of the first; 0 without a counted
    // text. Flags 0x01 to 0x10 skip the prefix, suffix, numerator, denominator and dual value;
    // 0x20 or 0x40 grow the box by a margin.
    short GetCornerPoints(unsigned flags, Pt3D* out) const;

    void SetAxis(Pt3D const& x, Pt3D const& y);
    bool IsStickFont() const;
    void ScaleValues(double f, short firstOffsetToo, short textsToo);

    // Parents: the first two live targets of the dimension's parent links of its kind.
    void GetDimParents(EntData** first, EntData** second) const;
    long AttachClues();
    long UpdateClues();

    short GetDimWidth() const { return 0; }
    short GetTextWidth() const { return 0; }
    short GetTextHeight(double*, double*) const { return 0; }

    Pt3D witnessPts[4];
    Pt3D dimLinePts[4];
    int32_t parentEdgeId1 = 0;
    int32_t parentEdgeId2 = 0;
    int32_t parentPointId1 = 0;
    int32_t parentPointId2 = 0;
    double startParam = 0.0;
    double endParam = 0.0;
    FeatureClues* parentClue1 = nullptr;
    FeatureClues* parentClue2 = nullptr;
    DimenStruct dimData;
    int16_t regenOnDraw = 0;

private:
    double BaseScale(short raw) const;
    double Scaled(double v, short raw) const { return v * BaseScale(raw); }
    double Unscaled(double v, short raw) const { return v / BaseScale(raw); }
    void FreeOwned();
    short KindRegen();
};

// The parent entities' point ids: 0 and above a defining point, -1 start, -2 middle of a line,
// -3 end, -4 centre, -10 no particular point.
long DIMEN_PtToId(EntData* parent, Pt3D const& p);
Pt3D DIMEN_IdToPt(EntData* parent, long id);
long AttachClue(EntData* parent, long edgeId, FeatureClues** clue);
long UpdateClue(long edgeId, EntData* parent, FeatureClues* clue);
short DIMEN_IsSketchDimension(EntData* e);
// The text of a length (inches) as the dimension shows its value: its display units (the
// drawing's when -1), decimals and zero switches. Always true; nothing is written without a
// dimension or an output.
bool DIMEN_GetStrFromValue(DimenClass* dim, double value, char* out);

// The undo restorer of a dimension's record: swaps the saved record with the dimension's.
short RestoreDimData(EntData* e, long* saved, long size);
// A copy of a dimension's record with its own copies of the texts and tolerance-frame data.
DimenStruct* SaveDimData(DimenClass* dim);
// Frees the texts and data a saved record holds.
void DIMEN_FreeSavedData(long* saved);

// The standards table as the record sees it: the name of a standard (empty when the table has
// none of that index) and the index of a name (0 when unknown).
inline constexpr unsigned kDimStdNameRoom = 33;
void DIMEN_StandardName(unsigned short index, char* out, unsigned size);
int DIMEN_StandardIndex(char const* name);

// Puts a new dimension on the dimension layer when one is set; creates no layer.
void DIMSetDimensionLayer(DimenClass* dim);

// The 37 GD&T symbols of the symbol font named in "gdt.ini" and their character codes (-1 until
// loaded, 0 for a symbol the file lacks).
class CharIdTable {
public:
    static constexpr int kSymbols = 37;
    struct Symbol {
        char name[32];
        int16_t code;
        unsigned char byte;
    };
    CharIdTable();
    // The symbol font's name, read once (default "ZevedUvuruzaGDT"); copied into out when given.
    char const* GetFontName(char* out, unsigned len);
    // The system font number of that name, found once.
    short GetFontId();
    // Reads the codes while they are not loaded.
    void InitCharIdTable();
    Symbol const& operator[](int i) const { return symbols_[i]; }

private:
    Symbol symbols_[kSymbols];
    char fontName_[64] = {};
    short fontId_ = -1;
};

// Rebuilds the value item, or the fraction items, from the measured value.
void AssignDimenText(DimenClass* dim);

// The dimension menus follow the selection; installed by the dimension settings menus.
inline void (*DIMEN_SetMenusProc)() = nullptr;
inline void DIMEN_SetMenus() {
    if (DIMEN_SetMenusProc) DIMEN_SetMenusProc();
}

// The expression evaluator sits above the entity model; the shell installs it. 1 with *value set
// when the whole text evaluates, no messages shown.
inline short (*DIMEN_EvaluateProc)(char const* text, double* value) = nullptr;
// The dimension's value; for a driving dimension the number its value text reads (in inches
// unless angular, halved for a diameter when asked). *text receives the value item.
double DIMEN_GetDimensionValue(DimenClass* dim, TextClass** text, short halfDiameter);

// Text placements and subtypes by name.
char const* DIMEN_TxtPlacement2Text(unsigned char placement, char* out, unsigned len);
unsigned char DIMEN_Text2TxtPlacement(char const* name);
char const* DIMEN_SubTypeToStr(unsigned char subtype, char* out);
unsigned char DIMEN_StrToSubType(char const* name);

// The view side of dimensions (picking in window coordinates, the fraction bar, the screen's x
// direction), installed with the views.
struct DimenViewHooks {
    short (*select)(DimenClass* dim, SelectStruct const& request, double* box,
                    SelectInfoStruct* info) = nullptr;
    void (*drawLine)(Pt3D const& a, Pt3D const& b, short mode) = nullptr;
    bool (*screenX)(Pt3D* x) = nullptr;
    void (*drawEnds)(DimenClass* dim, short mode) = nullptr;
    // One arrowhead at tip pointing away from `from`, in the plane of the normal.
    void (*drawArrow)(Pt3D const& tip, Pt3D const& from, Pt3D const& normal, double length,
                      double width, short kind, short mode) = nullptr;
};
DimenViewHooks& DIMEN_ViewHooks();
