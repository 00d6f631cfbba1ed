#pragma once
// Session start and stop, tolerances and named options of the modeler. These are process-wide;
// callers change them around single calls and set them back right after.

#include "foundation/kernel/outcome.h"

// A positive length tolerance that reads like a double and is set by assignment.
class tolerance_setting {
public:
    explicit constexpr tolerance_setting(double initial) : value_(initial), initial_(initial) {}
    operator double() const { return value_; } // NOLINT
    // The value must be finite and positive.
    tolerance_setting& operator=(double v);
    void reset() { value_ = initial_; }

private:
    double value_;
    double initial_;
};

// Absolute resolution: points closer than this are the same point (1e-6 at start).
extern tolerance_setting SPAresabs;
// Fit tolerance of approximated geometry (1e-3 at start).
extern tolerance_setting SPAresfit;
// The largest coordinate the modeler holds: a position beyond it is damage, never geometry (the
// drawing's own limit is the same).
inline constexpr double SPAresmax = 1e12;

// Starts the session (once; later calls do nothing). Every other call fails with
// MODELLER_NOT_STARTED until it has run. The argument is unused.
outcome api_start_modeller(int unused = 0);
// Ends the session: deletes every body still alive and sets the tolerances and options back.
// Refused while an error bracket is open.
outcome api_stop_modeller();
bool modeller_started();

// Integer options by name (names compare without regard to ASCII case). Unknown names fail.
outcome api_set_int_option(const char* name, int value);
outcome api_get_int_option(const char* name, int& value);

// Argument checking of the modeler calls (on at start).
outcome api_checking(bool on);
bool api_checking_on();
