#pragma once
// Rectangular and polar arrays of a union or subtraction feature: the feature's tool is copied to
// each position and combined with a copy of the base solid's body, which becomes the array's.

class BODY;
class ENTITY;
class SolidClass;

// At most this many copies are made and combined; further positions are not computed.
inline constexpr long kGEIArrayCopies = 200;

// Subtype 208: rows (option word 1) by columns (option word 2), spaced by parameter values 1 and
// 2 along the X and Y axes; position (0, 0) re-applies the tool where it is.
short GEI_RectArray(SolidClass* array);
// Subtype 209: instances (option word 1) over the total angle (parameter value 1, degrees)
// about the axis through the first defining point along the X axis; the k-th copy is k steps on.
short GEI_PolarArray(SolidClass* array);
// The tool of a union (200) or subtraction (201) feature, with unite 1 for a union; 0 for any
// other source.
short GetArrayFeature(SolidClass* source, BODY** tool, short* unite);
// Each copy in order united with or subtracted from the base (the copy is used up); the first
// error is reported and stops with 0. Copies not reached are deleted.
short ProcessArrayCopies(BODY* base, ENTITY** copies, long count, short unite);
