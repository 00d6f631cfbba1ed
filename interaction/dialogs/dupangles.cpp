// The angle and count rules of the duplicate dialogs.

#include "interaction/dialogs/dupangles.h"

#include <cmath>

// Converts duplicate angles between step and total sweep, and bounds typed counts, without keeping
// state. A full turn is shared among all positions because its last would fall on its first: 360
// for 4 gives 90, while 90 for 4 gives 30.
double DUP_Clamp360(double angle) {
    if (!std::isfinite(angle)) return angle > 0 ? 360 : angle < 0 ? -360 : 0;
    return angle < -360 ? -360 : angle > 360 ? 360 : angle;
}

double DUP_StepAngle(double angle, bool asTotal, unsigned count) {
    if (!asTotal || count < 2) return angle;
    if (angle == 360 || angle == -360) return angle / double(count);
    return angle / double(count - 1);
}

double DUP_TotalAngle(double angle, bool asTotal, unsigned count) {
    if (asTotal) return angle;
    return count == 0 ? angle : angle * double(count - 1);
}

double DUP_StepToTotal(double step, unsigned count) {
    if (count < 2) return step;
    // Multiplies by the count, not the gaps, to see whether the steps close a turn: 4 of 90 give
    // 360, 3 give 180.
    const double full = double(count) * step;
    return std::fabs(full - 360) < 0.0001 ? full : step * double(count - 1);
}

double DUP_TotalToStep(double total, unsigned count) {
    if (count < 2) return total;
    return total == 360 ? 360 / double(count) : total / double(count - 1);
}

bool DUP_CountOf(double value, unsigned* count) {
    if (std::isnan(value)) return false;
    const double m = std::floor(std::fabs(value));
    *count = m >= 4294967295.0 ? 4294967295u : unsigned(m);
    return true;
}

bool DUP_CopiesInBound(unsigned a, unsigned b) {
    // Widened first, so two 32-bit counts cannot wrap.
    const unsigned long long n = (unsigned long long)a * b;
    return n == 0 || n - 1 <= kDupMaxCopies;
}
