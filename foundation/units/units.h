#pragma once
// Lengths in the drawing database are inches. These calls convert lengths, points, areas,
// volumes, densities and moments of inertia between inches and a unit, give the unit's texts and
// format a length with its unit. Every call takes a unit id; -1 stands for the user's chosen
// unit (the preference "UnitType").
//
// Unit ids: 1 inches, 2 feet, 3 feet and inches, 4 millimetres, 5 centimetres, 6 metres,
// 7 degrees (an angle unit), 8 yards, 9 decimetres, 10 points; 0 and 11 and above are no unit
// (values pass unchanged).

#include "foundation/geometry/pt3d.h"

// Conversion factors shared by the whole system (file readers and writers, the PDF writer and
// the mass-property reports use them beside this module).
inline constexpr double InchPerFoot = 12.0;
inline constexpr double FootPerInch = 1.0 / 12.0;
inline constexpr double InchPerYard = 36.0;
inline constexpr double YardPerInch = 1.0 / 36.0;
inline constexpr double InchPerMile = 63360.0;
inline constexpr double MilePerInch = 1.0 / 63360.0;
inline constexpr double MilPerInch = 1000.0;
inline constexpr double InchPerMils = 0.001;
inline constexpr double MicroinchePerInch = 1000000.0;
inline constexpr double InchPerMicroinche = 0.000001;
inline constexpr double PointPerInch = 72.0;
inline constexpr double InchPerPoint = 1.0 / 72.0;
inline constexpr double InchPerPdfPoint = 1.0 / 72.0;
inline constexpr double MeterPerInch = 0.0254;
inline constexpr double InchPerMeter = 1.0 / 0.0254;
inline constexpr double DecimeterPerInch = 0.254;
inline constexpr double InchPerDecimeter = 1.0 / 0.254;
inline constexpr double CentimeterPerInch = 2.54;
inline constexpr double InchPerCentimeter = 1.0 / 2.54;
inline constexpr double MillimeterPerInch = 25.4;
inline constexpr double InchPerMillimeter = 1.0 / 25.4;
inline constexpr double DecameterPerInch = 0.00254;
inline constexpr double InchPerDecameter = 1.0 / 0.00254;
inline constexpr double HectometerPerInch = 0.000254;
inline constexpr double InchPerHectometer = 1.0 / 0.000254;
inline constexpr double KilometerPerInch = 0.0000254;
inline constexpr double InchPerKilometer = 1.0 / 0.0000254;
inline constexpr double PdfPointsPerMillimeter = 72.0 / 25.4;
inline constexpr double MillimeterPerPdfPoints = 25.4 / 72.0;
inline constexpr double PoundPerKg = 1.0 / 0.45359237;
inline constexpr double KgM3PerLbIn3 = 0.45359237 / (0.0254 * 0.0254 * 0.0254);
inline constexpr double LbIn3PerKgM3 = 1.0 / KgM3PerLbIn3;
inline constexpr double KgDm3PerLbIn3 = KgM3PerLbIn3 / 1000.0;
inline constexpr double LbIn3PerKgDm3 = 1.0 / KgDm3PerLbIn3;
inline constexpr double KgCm3PerLbIn3 = KgM3PerLbIn3 / 1000000.0;
inline constexpr double LbIn3PerKgCm3 = 1.0 / KgCm3PerLbIn3;
inline constexpr double KgMm3PerLbIn3 = KgM3PerLbIn3 / 1000000000.0;
inline constexpr double LbIn3PerKgMm3 = 1.0 / KgMm3PerLbIn3;

// 1 for the metric units 4, 5, 6 and 9.
short UNIT_IsMetric(short unit);
// The preference's unit; 1 (inches) while there are no preferences yet.
short UNIT_GetDefUnits();

// Lengths: inches into the unit, and back.
double UNIT_ConvertTo(double inches, short unit);
double UNIT_ConvertFrom(double value, short unit);
Pt3D UNIT_ConvertXYZTo(const Pt3D& p, short unit);
Pt3D UNIT_ConvertXYZFrom(const Pt3D& p, short unit);

// Square inches, cubic inches, pounds per cubic inch and pound square inches into the unit's
// terms (metric densities and moments of inertia in kilograms); the From forms are the exact
// inverses. Feet and yards give densities per cubic foot and moments in square feet.
double UNIT_ConvertToArea(double value, short unit);
double UNIT_ConvertFromArea(double value, short unit);
double UNIT_ConvertToVolume(double value, short unit);
double UNIT_ConvertFromVolume(double value, short unit);
double UNIT_ConvertToDensity(double value, short unit);
double UNIT_ConvertFromDensity(double value, short unit);
double UNIT_ConvertToMomentOfInertia(double value, short unit);

// The unit's text of a kind (1 name, 2 abbreviation, 3 mark) copied into text: the whole text
// when size <= 0, else at most size - 1 characters. stripLeading removes leading blanks from the
// copy. Returns text (null text: nothing is copied).
char* UNIT_GetSymbol(short unit, short kind, char* text, short size, short stripLeading);
// Symbols of the derived quantities ("???" for a unit without one), copied into text (at most
// size - 1 characters); with no text or size 0 the string table's own text is returned.
const char* UNIT_GetMomentOfInertiaSymbol(short unit, char* text, unsigned size);
const char* UNIT_GetDensitySymbol(short unit, char* text, unsigned size);
const char* UNIT_GetVolumeSymbol(short unit, char* text, unsigned size);

// A length (inches) formatted in the unit with precision decimals and the unit's text of the
// kind, right-aligned in 7 characters; feet and inches as feet, the separator byte 0xD1 and
// inches. A decimal comma when the preferences ask for one. text must hold 64 characters (a
// longer text is cut).
// Returns 0 for a null text and for a value of exactly 0 (written as 0.0), else 1. Units
// without a format, and a negative precision, leave text as it was.
short UNIT_ConvertToString(double inches, short unit, short kind, short precision, char* text);

// The unit whose name (kind 1) is exactly name, trying 3, 2, 1, 6, 9, 5, 4, 10, 7; 0 and unit
// unchanged when none matches.
short UNIT_MapSymbolToId(const char* name, short& unit);

// After the unit preferences changed: refreshes everything that shows lengths.
void UNIT_NotifyUnits();
