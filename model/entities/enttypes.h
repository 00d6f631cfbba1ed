#pragma once
// Entity type numbers, held in the flags of every entity; 0 means any type in queries.

#include <cstdint>

enum EntType : int32_t {
    ENT_ANY = 0,
    ENT_SURF = 2, // own-data surface; subtype 10 is a clipping plane
    ENT_MESH = 3,
    ENT_SOLID = 4,
    ENT_TEXT = 5,
    ENT_OLDDIMEN = 6, // an older dimension kind, dropped when read
    ENT_POLY = 7,
    ENT_POINT = 8,
    ENT_LINE = 9,
    ENT_CIRCLE = 10,
    ENT_CONIC = 11,
    ENT_SPLINE = 12,
    ENT_ELLIPSE = 13,
    ENT_MATERIAL = 14,
    ENT_ASURF = 15,  // modeler-backed surface
    ENT_ACURVE = 16, // modeler-backed curve
    ENT_BSPL = 17,
    ENT_GENERIC = 18, // a kept record of a kind the system does not handle
    ENT_SYMBOL = 21,
    ENT_GROUP = 22,
    ENT_VIEW = 23,
    ENT_CPLANE = 24,
    ENT_LIGHT = 25,
    ENT_PICT = 26,
    ENT_BASE = 27, // a plain entity
    ENT_HOTBUTTON = 28,
    ENT_SOUND = 29,
    ENT_AUXVIEW = 31, // drawing view
    ENT_DIMEN = 33,
    ENT_RENDERPROPS = 34,
    ENT_MODELRENDERPROPS = 35,
    ENT_DECAL = 36,
    ENT_HATCH = 37,
    ENT_CALCULATION = 38,
    ENT_DCM = 39, // sketch constraint record
    ENT_ATTRIBUTE = 40,
};

// Subtypes the entity model itself looks at.
inline constexpr unsigned char ENT_SUB_CLIPPLANE = 10;    // of ENT_SURF
inline constexpr unsigned char ENT_SUB_LINE_SEGMENTS = 2; // of ENT_LINE: separate segments
inline constexpr unsigned char ENT_SUB_CONSTRUCTION = 3;  // of ENT_LINE
inline constexpr unsigned char ENT_SUB_LINE_7 = 7;        // of ENT_LINE: stored with 3 points

// The answer of ClassType() for the curve types.
inline constexpr short ENT_CLASS_CURVE = 1;

// Bits of the flags' bit flags.
inline constexpr uint32_t ENT_BIT_IGNORE_VIEW_SCALE = 0x80000000u;
inline constexpr uint32_t ENT_BIT_SELECTED_WHOLE = 0x40000000u;
inline constexpr uint32_t ENT_BIT_TEXT_HORIZONTAL = 0x20000000u;
inline constexpr uint32_t ENT_BIT_IN_UPDATE = 0x10000000u;
inline constexpr uint32_t ENT_BIT_CLIPPING = 0x08000000u;
// The same bit on a drawing view's copy of a model curve (cleared when the view is exploded).
inline constexpr uint32_t ENT_BIT_VIEW_CURVE_COPY = 0x08000000u;
inline constexpr uint32_t ENT_BIT_EVEN_DISTRIBUTION = 0x00008000u;

// Bits of the display bits.
inline constexpr unsigned char ENT_SHOW_POINTS = 1;
inline constexpr unsigned char ENT_SHOW_CURVATURE = 2;
inline constexpr unsigned char ENT_SHOW_DIRECTION = 4;

// Kinds of selected sub-object records.
inline constexpr short ENT_PID_POINT = 1;
inline constexpr short ENT_PID_EDGE = 5;
inline constexpr short ENT_PID_FACE = 6;

// Results of the entity file records.
inline constexpr short ENT_READ_KEEP = 101;
inline constexpr short ENT_READ_DROP = 100;
inline constexpr short ENT_READ_FAILED = 102;
