#pragma once
// Spline text files: plain text of point lines and keyword lines, each section of points
// becoming one curve of the section's kind, and law blocks becoming curves or surfaces defined
// by law expressions. SPLINE_Read (model/curves/splineimport.h) imports such a file into the
// current drawing; the reading itself (SPLINE_ReadText) only hands what it finds to a sink, so
// that it can be checked apart from the entities it makes.
//
// Lines end at CR, LF or CR LF; at most 127 characters of a line are one text line, the rest of
// a longer line being read as further text lines (254 for the lines of a law block). Keywords
// are found anywhere in a line, in this order: a line shorter than 2 characters is skipped, one
// holding "//" is a comment, then "LAWSPLINE" or "LAWSURFACE", "NEWSPLINE", "THROUGHSPLINE",
// "THROUGHTOLERANCE" (the next line's number is the fit tolerance), "VECTORSPLINE", "POLYLINE";
// any other line is a point of two or three numbers.

#include <cstdio>

#include "foundation/geometry/pt3d.h"

// Section kinds.
inline constexpr short kSplineThrough = 1; // interpolating B-spline
inline constexpr short kSplineVector = 2;  // control-point B-spline
inline constexpr short kSplinePolyline = 3;

// The most points one section holds; further points of the section are reported and dropped.
inline constexpr long kSplineTextMaxPoints = 1000000;

class SplineTextSink {
public:
    virtual ~SplineTextSink() = default;
    // A finished section of at least two points.
    virtual void Section(const Pt3D* points, long count, short kind, double tolerance) = 0;
    virtual void LawSpline(const char* law, double start, double end) = 0;
    // The four numbers in file order.
    virtual void LawSurface(const char* law, const double numbers[4]) = 0;
    // A line that could not be read (its number from 1, and its text); reading goes on.
    virtual void BadLine(long lineNumber, const char* text) = 0;
};

// Reads the whole file into the sink. Returns the number of sections handed over.
long SPLINE_ReadText(FILE* file, SplineTextSink& sink);
