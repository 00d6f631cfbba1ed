#pragma once
// The texts of the numbers a dimension shows: values, tolerances and limits in the dimension's
// units and decimals with its zero switches, fractions, and a typed text split around the value
// placeholder "#". Texts are Mac Roman bytes: degree sign 0xA1, feet-inch separator 0xD1.

// Kinds of value.
inline constexpr short kDimValueLinear = 1;  // a length in inches
inline constexpr short kDimValueAngular = 2; // an angle in degrees

// Formats value into out (64 bytes are enough). units is a unit id (1 inches, 2 feet, 3 feet and
// inches, 4 mm, 5 cm, 6 m, 9 dm, 10 points; -1 the drawing's default); decimals 0 to 6 (others
// count as 0); for angles 0 to 2 give degrees, minutes and seconds, 3 to 6 decimal degrees.
// leadingZeros and trailingZeros nonzero keep those zeros. An unknown kind, and a linear value
// in a unit without a text form, give an empty text. A null out does nothing.
void DIMEN_ValueToString(short units, short showUnits, double value, short kind, short decimals,
                         char* out, short leadingZeros, short trailingZeros);

// Splits value (inches) into the texts of its whole part and of a fraction in 1 / 2^precision
// steps (precision 0 to 7), reduced. feetInches (units 3 only) writes a whole part of a foot or
// more as feet and inches. Without a fraction the whole part is the rounded value. Each output
// holds at least 100 bytes.
void CalcFractionString(short units, short precision, char* whole, double value, char* numerator,
                        char* denominator, short feetInches);

// Splits text at its last "#": prefix before it, suffix after it, main "#"; without one main is
// the whole text. Each output must be as long as text.
void DIMEN_ParseString(char* text, char* main, char* prefix, char* suffix);
