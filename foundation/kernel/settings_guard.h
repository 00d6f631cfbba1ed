#pragma once
// The process-wide settings a retry changes (tolerances, argument checking, the named options
// the solid operations touch), taken when a guard is made and put back when it goes, on every
// path out; and the retry on a copy scaled by a factor and back.

#include <functional>

#include "foundation/kernel/outcome.h"

class BODY;

class modeler_settings_guard {
public:
    modeler_settings_guard();
    ~modeler_settings_guard();
    modeler_settings_guard(const modeler_settings_guard&) = delete;
    modeler_settings_guard& operator=(const modeler_settings_guard&) = delete;

    // The options a guard keeps, with the values a session starts from: "bl_remote_ints" 0,
    // "lop_repair_self_int" 0, "lop_check_invert" 1, "align_corners" 1, "match_corners" 1.
    static constexpr int kOptionCount = 5;
    static const char* const kOptions[kOptionCount];

private:
    double resabs_, resfit_;
    bool checking_;
    int values_[kOptionCount];
};

// Runs `op` on a copy of `body` scaled by `factor` (built into the copy's geometry) and scales
// the copy back by 1 / factor. On success `result` is the copy; the body itself never changes.
// On failure the copy is deleted and the outcome is the step's that failed.
outcome api_scaled_retry(BODY* body, double factor, const std::function<outcome(BODY*)>& op,
                         BODY*& result);
