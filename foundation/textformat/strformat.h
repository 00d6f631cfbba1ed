#pragma once
// Numbers and angles as the user sees them: decimal numbers with the preference's places (and a
// decimal comma when the preferences ask for one), angles in degrees, minutes and seconds
// (the degree sign is the Mac Roman byte 0xA1), and fractions for dimension texts; and angles
// read back from degree-minute-second text or, failing that, as an expression.

// Decimal text of value in text of size bytes (text null or size < 2: an internal buffer of 32,
// valid until the next such call). places 0 is the preference's places, -p the larger of p and
// the preference's, 200 + p the general style with p significant digits. Values too large for
// the field are written as the largest power of ten that the field is given (either sign).
// trim keeps one zero after the last other decimal digit. Returns text, null when empty.
char* STR_Format(double value, char* text, short size, short trim, short places);

// "%*.*f" with trailing zeros removed down to one after the point, then the comma rule. text
// must hold max(width, 31) + 1 characters; a longer number is cut. 0 (nothing written) when
// precision exceeds width or text is null, else 1.
short STR_ConvertFloat(double value, short width, short precision, char* text);

// Degrees, minutes and seconds of |degrees| (a value short of a whole second by less than a
// hundredth counts as that second); writes the non-null parts and returns the degrees.
double str_AngleToDMS(double degrees, double* d, double* m, double* s);

// Angle format flags of STR_FormatAngle.
enum : unsigned {
    STR_ANGLE_MINUTES = 1,     // show minutes
    STR_ANGLE_SECONDS = 2,     // show minutes and seconds
    STR_ANGLE_DROP_ZERO = 4,   // drop trailing parts that are 0
    STR_ANGLE_RADIANS = 0x8000 // the value is in radians
};

// Angle text ("30\xA1 30'"); text null or size < 2: an internal buffer of 32, valid until the
// next such call. Returns text, null when empty.
char* STR_FormatAngle(double angle, unsigned flags, char* text, short size);

// Reads an angle in degrees: "12d30'15s", "-10 30", "45/30", "12.5"; otherwise the text as an
// expression. On success writes angle and the non-null parts and returns 1; 0 for a null or
// empty text and when neither reading succeeds.
short STR_ParseAngle(const char* text, double& angle, double* d, double* m, double* s);

// The angles formatted with flags 6, separated by ";". text must hold count * 32 characters.
// 1 when text is not null (left untouched when angles is null or count <= 0), else 0.
short STR_ConverAnglesToString(double* angles, short count, char* text);

// Splits text at ";", "," and line feeds (at most 20 parts) and reads each part as an angle;
// count is set to the number of parts. 1 when every part was read, 0 when one failed, there
// were more than 20, or an argument is null.
short STR_ConvertStringToAngles(char* text, double* angles, short* count);

// Fraction texts of the fractional part of value in 1 / 2^code steps (codes 0 to 7), reduced:
// numerator, denominator and the dimension markup "n^_ ^d"; a whole number when the fraction
// rounds up to 1; all empty for negative values, other codes and no fraction. numerator and
// denominator hold 8 characters, text 32.
void STR_DecToFraction(double value, short code, char* numerator, char* denominator, char* text);

// a/b of the text "a/b" (16-bit integers) and 1; 0 with value untouched when the text has
// fewer than two parts, a part is not such an integer, or b is 0.
short STR_FractionToDec(char* text, double* value);
