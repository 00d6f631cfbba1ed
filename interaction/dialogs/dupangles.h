#pragma once
// The angle and count rules the spherical and cylindrical duplicate dialogs share: an angle is
// the total sweep or the step between neighbours, counts include the starting position.

// Copies one duplicate may make; more would lock the drawing for hours.
inline constexpr unsigned long long kDupMaxCopies = 10000;

double DUP_Clamp360(double angle);
// The step an angle stands for: a full turn shares its sweep among n positions, any other
// total among n - 1 gaps; a step, or fewer than two positions, is the angle itself.
double DUP_StepAngle(double angle, bool asTotal, unsigned count);
// The total an angle stands for: a step times the gaps (the step itself for no positions).
double DUP_TotalAngle(double angle, bool asTotal, unsigned count);
// The field's value when the user switches step to total and total to step; fewer than two
// positions keep the value, as there are no gaps to share it among.
double DUP_StepToTotal(double step, unsigned count);
double DUP_TotalToStep(double total, unsigned count);
// A count typed as a number: its magnitude without the fraction, capped at the 32-bit range;
// false for a value that is no number.
bool DUP_CountOf(double value, unsigned* count);
// Whether positions a by b make no more copies than one command may (the original is none).
bool DUP_CopiesInBound(unsigned a, unsigned b);
