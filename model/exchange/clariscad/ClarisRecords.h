#pragma once
// The ClarisCAD sub-records read from the extension, text and style data, and the entity records
// (EntBase and its ten kinds) that carry each object from the reading to the conversion.

#include "model/exchange/clariscad/ClarisBinary.h"
#include "model/exchange/clariscad/ClarisQList.h"

#include <cstdint>
#include <cstdio>
#include <string>

struct DPObj;

struct RctExt {
    int32_t l1 = 0, size = 0, l3 = 0, rotation = 0;
    FixRct rect;
    int32_t shiftH = 0, shiftV = 0;
    static constexpr long kSize = 40;
    bool Read(const unsigned char** cursor);
};

struct ArcExt {
    int32_t l1 = 0, l2 = 0, l3 = 0, start = 0, arc = 0;
    FixPnt startPt, endPt;
    FixRct oval;
    static constexpr long kSize = 52;
    bool Read(const unsigned char** cursor);
};

struct LinExt {
    int32_t l1 = 0, l2 = 0, flags = 0, l4 = 0;
    FixRct rect;
    static constexpr long kSize = 32;
    bool Read(const unsigned char** cursor);
};

struct ArwPly {
    FixPnt p[3];
    static constexpr long kSize = 24;
    bool Read(const unsigned char** cursor);
    // The longest side of the arrowhead triangle, in points.
    float Size() const;
};

struct TxtRec {
    int32_t l1 = 0, l2 = 0, textIndex = 0;
    int16_t shorts[5] = {};
    static constexpr long kSize = 22;
    bool Read(const unsigned char** cursor);
};

struct RotTxt {
    int32_t l1 = 0, l2 = 0, textIndex = 0, rotation = 0;
    FixRct rect;
    int32_t l5 = 0, l6 = 0;
    int16_t shorts[5] = {};
    static constexpr long kSize = 50;
    bool Read(const unsigned char** cursor);
};

struct ciStyleRun {
    int16_t start = 0, style = 0;
    static constexpr long kSize = 4;
    bool Read(const unsigned char** cursor);
};

struct ciRGBColor {
    int16_t red = 0, green = 0, blue = 0;
    bool Read(FILE* file);
};

struct ciSTElement {
    int16_t shorts[6] = {}; // the 4th the font, the 5th the face, the 6th the size
    ciRGBColor colour;
    static constexpr long kSize = 18;
    bool Read(FILE* file);
};

// The kinds of the entity records.
enum ClarisKind : int32_t {
    kClarisLine = 1,
    kClarisRect = 2,
    kClarisText = 3,
    kClarisGroup = 4,
    kClarisOval = 5,
    kClarisPoint = 6,
    kClarisArc = 7,
    kClarisPoly = 8,
    kClarisFree = 9,
    kClarisRoundRect = 10
};

class EntBase {
public:
    explicit EntBase(int32_t kind) : kind(kind) {}
    virtual void Copy(const EntBase* other);
    virtual ~EntBase() = default;
    EntBase(const EntBase&) = default;
    EntBase& operator=(const EntBase&) = default;

    // The common part from the header; halfPen is the half pen width (16.16). Answers the
    // locked flag.
    bool Assign(const DPObj& header, short layerValue, int32_t halfPen);

    int32_t kind;
    int16_t layer = 0;
    uint8_t arrowStart = 0, arrowEnd = 0;
    int16_t arrowStyle = 0;
    float arrowSize = 0;
    bool dashed = false;
    int16_t dash = 0, fillPattern = 0, colourIndex = 0;
    float width = 0.002f;
    bool locked = false;
};

class EntLine : public EntBase {
public:
    EntLine() : EntBase(kClarisLine) {}
    ClarisCad::Pt3D start, end;
};

class EntRect : public EntBase {
public:
    EntRect() : EntBase(kClarisRect) {}
    EntLine edges[4];
};

class EntText : public EntBase {
public:
    EntText() : EntBase(kClarisText) {}
    ~EntText() override { delete[] text; }
    EntText(const EntText&) = delete;
    EntText& operator=(const EntText&) = delete;
    float left = 0, top = 0, right = 0, bottom = 0;
    float rot1 = 0, rot2 = 0;
    char* text = nullptr;
    float angle = 0;
    int16_t shorts[5] = {};
    int16_t font = 0, size = 0, face = 0;
};

class EntGroup : public EntBase {
public:
    EntGroup() : EntBase(kClarisGroup) {}
    ~EntGroup() override;
    EntGroup(const EntGroup&) = delete;
    EntGroup& operator=(const EntGroup&) = delete;
    ClarisCad::QList members;
};

class EntOval : public EntBase {
public:
    EntOval() : EntBase(kClarisOval) {}
    ClarisCad::Pt3D centre;
    float xRadius = 0, yRadius = 0;
};

class EntPoint : public EntBase {
public:
    EntPoint() : EntBase(kClarisPoint) {}
    ClarisCad::Pt3D at;
};

class EntArc : public EntBase {
public:
    EntArc() : EntBase(kClarisArc) {}
    ClarisCad::Pt3D centre, start, end;
    float startAngle = 0, endAngle = 0, sweep = 0;
    float xRadius = 0, yRadius = 0;
    float rotation = 0;
};

// Owns its vertices: the member list's EntPoint records.
class EntPoly : public EntBase {
public:
    EntPoly() : EntBase(kClarisPoly) {}
    ~EntPoly() override;
    EntPoly(const EntPoly&) = delete;
    EntPoly& operator=(const EntPoly&) = delete;
    long count = 0;
    ClarisCad::QList members;
    bool closed = false;
};

class EntFree : public EntBase {
public:
    EntFree() : EntBase(kClarisFree) {}
    ~EntFree() override;
    EntFree(const EntFree&) = delete;
    EntFree& operator=(const EntFree&) = delete;
    long count = 0;
    ClarisCad::QList members;
};

class EntRoundRect : public EntBase {
public:
    EntRoundRect() : EntBase(kClarisRoundRect) {}
    EntLine edges[4];
    EntArc corners[4];
    int32_t radius = 0;
    bool hasCorners = true; // false: the file gave no corner arcs
};

// The decimal text of a number, with a minus sign for negative values.
template <class T> std::string STR_ToString(T value) {
    return std::to_string(long(value));
}
