#pragma once
// Scalar tolerances and guarded math. The whole system decides "changed" and "is zero" through
// these predicates, and the wrappers turn tiny or out-of-range arguments into defined results
// instead of domain errors. Angles for the trigonometric wrappers are in radians.

// Tolerances shared by every geometry routine.
inline constexpr double MATHU_DOUBLE_TOL = 1e-8;
inline constexpr float MATHU_FLOAT_TOL = 1e-4f;
inline constexpr double MATHU_ANGLE_TOL = 3.6e-5;
inline constexpr double MATHU_ZERO_GUARD = 1e-14;
// The largest coordinate of a drawing, in inches: a point beyond it is damage, never geometry.
inline constexpr double MATHU_MODEL_LIMIT = 1e12;

short MATHU_ValChanged(double a, double b);
short MATHU_ValChanged(float a, float b);
short MATHU_AngleChanged(double a, double b);
short MATHU_AngleChanged(float a, float b);
short MATHU_ValIsZero(double x);
short MATHU_ValIsZero(float x);
short MATHU_AngleIsZero(double x);
short MATHU_AngleIsZero(float x);
short MATHU_ScalarChanged(double a, double b, double tol);
short MATHU_ScalarChanged(float a, float b, float tol);

double MATHU_sqrt(double x);
double MATHU_sin(double a);
double MATHU_cos(double a);
double MATHU_tan(double a);
double MATHU_asin(double x);
double MATHU_acos(double x);
double MATHU_atan(double x);
double MATHU_atan2(double y, double x);
double MATHU_log(double x);
double MATHU_pow(double b, double e);
double MATHU_floor(double x);
double MATHU_ceiling(double x);
double MATHU_trunc(double x, double* frac);
double MATHU_round(double x);

// Cosine and sine of an angle in full turns (1.0 = 360 degrees); multiples of a quarter turn
// give exact values.
void MATHU_CosSin(double turns, double* c, double* s);

// Determinant of the 3x3 matrix with rows a, b, c.
double MATHU_Determinant(double* a, double* b, double* c);

// Solves x[0]*a + x[1]*b + x[2]*c + d = 0 (equation k uses element k of each array).
// 1 solved; 0 contradictory; -1 dependent. x is written only on success.
short MATHU_LinSysEqu3(double* a, double* b, double* c, double* d, double* x);
