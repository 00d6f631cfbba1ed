/*
 * Fills the ClarisCAD sub-records from a memory cursor or an open file, field by field in stored
 * order, and manages the entity records that carry the objects onward. The cursor readers move the
 * caller's pointer forward, so adjacent records are read by calling them in turn. They take no end
 * pointer, so the caller must first make sure that kSize bytes remain. Groups, polygons and free
 * curves delete their members on destruction, because QList does not own what it points to.
 */
#include "model/exchange/clariscad/ClarisRecords.h"

#include "model/exchange/clariscad/ClarisObjHeader.h"

#include <algorithm>
#include <cmath>

using ClarisCad::BINBUF_read_long;
using ClarisCad::BINBUF_read_short;

namespace {
int32_t L(const unsigned char** c) {
    return int32_t(BINBUF_read_long(c));
}
int16_t S(const unsigned char** c) {
    return int16_t(BINBUF_read_short(c));
}
} // namespace

bool RctExt::Read(const unsigned char** c) {
    if (!c) return false;
    // The comma operator runs the reads from left to right, so the order of the names is the byte
    // order: 16 bytes here, 16 of rectangle and 8 of shift make the 40 of kSize.
    l1 = L(c), size = L(c), l3 = L(c), rotation = L(c);
    rect.Read(c);
    shiftH = L(c), shiftV = L(c);
    return true;
}

bool ArcExt::Read(const unsigned char** c) {
    if (!c) return false;
    l1 = L(c), l2 = L(c), l3 = L(c), start = L(c), arc = L(c);
    startPt.Read(c);
    endPt.Read(c);
    oval.Read(c);
    return true;
}

bool LinExt::Read(const unsigned char** c) {
    if (!c) return false;
    l1 = L(c), l2 = L(c), flags = L(c), l4 = L(c);
    rect.Read(c);
    return true;
}

bool ArwPly::Read(const unsigned char** c) {
    if (!c) return false;
    for (FixPnt& q : p)
        q.Read(c);
    return true;
}

float ArwPly::Size() const {
    float longest = 0;
    for (int i = 0; i < 3; ++i) {
        // The modulo closes the triangle: corners (0,0), (0,10) and (10,0) give sides of 10, 14.14
        // and 10, so the answer is 14.14.
        const ClarisCad::Pt3D a(p[i]), b(p[(i + 1) % 3]);
        longest = std::max(longest, std::hypot(a.x - b.x, a.y - b.y));
    }
    return longest;
}

bool TxtRec::Read(const unsigned char** c) {
    if (!c) return false;
    l1 = L(c), l2 = L(c), textIndex = L(c);
    for (int16_t& s : shorts)
        s = S(c);
    return true;
}

bool RotTxt::Read(const unsigned char** c) {
    if (!c) return false;
    l1 = L(c), l2 = L(c), textIndex = L(c), rotation = L(c);
    rect.Read(c);
    l5 = L(c), l6 = L(c);
    for (int16_t& s : shorts)
        s = S(c);
    return true;
}

bool ciStyleRun::Read(const unsigned char** c) {
    if (!c) return false;
    start = S(c), style = S(c);
    return true;
}

bool ciRGBColor::Read(FILE* file) {
    if (!file) return false;
    red = int16_t(ClarisCad::BIN_read_short(file));
    green = int16_t(ClarisCad::BIN_read_short(file));
    blue = int16_t(ClarisCad::BIN_read_short(file));
    return true;
}

bool ciSTElement::Read(FILE* file) {
    if (!file) return false;
    for (int16_t& s : shorts)
        s = int16_t(ClarisCad::BIN_read_short(file));
    return colour.Read(file);
}

// Leaves kind and colourIndex as they are; a caller that wants the colour too has to set it
// separately.
void EntBase::Copy(const EntBase* other) {
    if (!other) return;
    layer = other->layer;
    arrowStart = other->arrowStart;
    arrowEnd = other->arrowEnd;
    arrowStyle = other->arrowStyle;
    arrowSize = other->arrowSize;
    dashed = other->dashed;
    dash = other->dash;
    fillPattern = other->fillPattern;
    width = other->width;
    locked = other->locked;
}

bool EntBase::Assign(const DPObj& header, short layerValue, int32_t halfPen) {
    layer = layerValue;
    dash = int16_t(header.DashInfo());
    dashed = dash != 0;
    fillPattern = int16_t(header.FillPattern());
    colourIndex = int16_t(header.ColorIndex());
    width = ClarisCad::FixToFloat(halfPen) / 25.4f;
    locked = header.Locked();
    return locked;
}

EntGroup::~EntGroup() {
    // The virtual destructor of EntBase lets this free nested groups with their own members;
    // deleting a null entry does nothing.
    for (long i = 0; i < members.Qty(); ++i)
        delete static_cast<EntBase*>(members.Data(i));
}

EntPoly::~EntPoly() {
    for (long i = 0; i < members.Qty(); ++i)
        delete static_cast<EntBase*>(members.Data(i));
}

EntFree::~EntFree() {
    for (long i = 0; i < members.Qty(); ++i)
        delete static_cast<EntBase*>(members.Data(i));
}
