#pragma once
// The annotation records of the legacy format: styles and style references, text, the
// dimension kinds, hatches and fills. Like the object records, every routine serves both
// directions through ioFormat.

#include "model/exchange/lanrek/lkobjects.h"

#include <memory>
#include <string>
#include <vector>

// Style kind codes in memory (the file numbers them 0 to 3).
inline constexpr uint16_t LK_STYLE_CHAR = 768;
inline constexpr uint16_t LK_STYLE_TEXT = 256;
inline constexpr uint16_t LK_STYLE_PARA = 512;
inline constexpr uint16_t LK_STYLE_LIST = 1024;
inline constexpr double LK_MAX_FRAME_WIDTH = 1e15;

// One entry of a list (tab-stop) style.
struct lkListEntry {
    float reals[5]{};
    int16_t shorts[2]{};
    float reals2[2]{};
    // Style versions above 3.
    int16_t extra1 = 0;
    float extra2 = 0;
    int16_t extra3 = 0;
    float extra4[6]{};
    bool operator==(const lkListEntry&) const = default;
};

// A style record (class 36). The open file's style table owns the styles it holds; records
// refer to them.
struct lkStyle {
    uint16_t kind = 0; // LK_STYLE_*; 0 for a kind this system does not know
    std::string name;
    // Character style.
    float height = 0;
    float charReal = 0;
    int16_t styleBits = 0;
    int16_t charValue = 0;
    std::string font;
    short fontId = -1;
    int8_t charByte = 0;
    // Text style.
    long double textValues[4]{};
    float textScale = 1.0f; // not stored in files
    // Paragraph style: alignment 1 right, 2 centred, any other value left.
    int16_t alignment = 0;
    long double paraValues[5]{};
    // List style.
    float listValues[4]{};
    std::vector<lkListEntry> entries;
};

std::shared_ptr<lkStyle> styleMakeChar();
std::shared_ptr<lkStyle> styleMakeText();
std::shared_ptr<lkStyle> styleMakePara();

struct lkRun {
    std::shared_ptr<lkStyle> style;
    int32_t value = 0;
};

struct lkParagraph {
    std::shared_ptr<lkStyle> style;
    int32_t values[2]{-1, -1};
    std::vector<lkRun> runs;
    std::string text; // at most 65535 characters
};

// Text (class 35).
struct lkText : gobject {
    lkText() : gobject(LKC_TEXTED) {}
    double transform[16]{}; // rows; columns: x direction, y direction, normal, origin
    long double frameWidth = 0;
    long double second = 0;
    uint16_t textFlags = 0; // only the bits 0x1100 are written
    double vector[3]{};
    int32_t value = 0;
    std::shared_ptr<lkStyle> style;
    std::vector<lkParagraph> paragraphs; // one is written
};

// The eleven values several dimension kinds end with ("bbbbffbfSS").
struct lkDimTail {
    int8_t placement = 0;
    int8_t byte1 = 0;
    int8_t zeros = 0; // bit 0/1 leading/trailing zeros of the value, bits 2/3 of the tolerance
    int8_t byte2 = 100;
    float arrowHeight = 1.0f;
    float arrowWidth = 1.0f;
    int8_t tolDecimals = 3;
    float real = 0.75f;
    lkString texts[2];
};

// Dimension, common part (class 37) and the kinds built on it.
struct lkDimen : gobject {
    explicit lkDimen(uint16_t id = LKC_DIMEN);
    lkDimen(const lkDimen& other);
    lkDimen& operator=(const lkDimen& other);
    lkDimen(lkDimen&&) noexcept = default;
    lkDimen& operator=(lkDimen&&) noexcept = default;

    lkString text; // the dimension text template
    float tolUpper = 0;
    float tolLower = 0;
    int8_t decimals = 3;
    int8_t tolKind = 0;
    int8_t arrowKind = 0;
    int8_t dimFlags = 0; // bit 0x10: see the angular dimension
    std::unique_ptr<lkText> textObject;
    lkDimTail tail;
};

struct lkLDimen : lkDimen {
    lkLDimen();
    double points[3][3]{};
    float reals[2]{0.5f, 0};
    uint8_t rawByte = 0;
    double vector[3]{0, 0, 1};
    int16_t linearKind = 0;
    double further[3]{};
    double axis[2][3]{};
    float witnessGap = 0.4f;
    int8_t witnessFlags = 3; // bit 0 start line shown, bit 1 end line shown
    float witnessExtension = 0.4f;
    int16_t dimLineInside = 0;
    float reals6[6]{-1, -1, 1, -1, -1, -1};
};

// Radial dimensions: classes 39, 40 and 41.
struct lkRDimen : lkDimen {
    explicit lkRDimen(uint16_t id = LKC_RDIMEN) : lkDimen(id) {}
    double points[3][3]{};
    float reals[2]{};
    int8_t radialFlags = 0; // bits 0 and 1 pick the radial kind
    double axis1[3]{0, 0, 1};
    double axis2[3]{1, 0, 0};
};

struct lkADimen : lkDimen {
    lkADimen() : lkDimen(LKC_ADIMEN) {}
    double points[8][3]{{}, {}, {}, {}, {}, {}, {}, {1, 0, 0}};
    float reals[4]{0.75f, 0.5f, -1.0f, -1.0f};
};

// Hatch (classes 61 and 62) and fill (class 63).
struct lkHatch : gobject {
    explicit lkHatch(uint16_t id = LKC_HATCH) : gobject(id) {}
    long double value = 0;
    double reals[6]{};
    std::shared_ptr<lkStyle> style;
    int32_t memberCount = 0; // boundary records
    lkWriteMembers writeMembers;
};

struct lkFill : gobject {
    lkFill() : gobject(LKC_FILL) {}
    long double values[2]{};
    double reals[6]{};
};

// Style record content (class 36) and style references ("l" n: 0 a style record follows, n > 0
// the n-th style of the table; written: 0 and the record, or a number past the table for none).
int styleIO(lkStyle* style, io_buf* io);
std::shared_ptr<lkStyle> styleRead(io_buf* io);
int styleWrite(const std::shared_ptr<lkStyle>& style, io_buf* io);
// Reads or writes one style reference.
int styleRefIO(std::shared_ptr<lkStyle>* style, io_buf* io);

int textEdIO(lkText* record, io_buf* io);
int dimIO(lkDimen* record, io_buf* io);
int ldimIO(lkLDimen* record, io_buf* io);
int rdimIO(lkRDimen* record, io_buf* io);
int adimIO(lkADimen* record, io_buf* io);
int hatchIO(lkHatch* record, io_buf* io);
int fillIO(lkFill* record, io_buf* io);
