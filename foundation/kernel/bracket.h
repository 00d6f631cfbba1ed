#pragma once
// The error bracket. Work between API_BEGIN and API_END runs with every change to bodies and
// attributes recorded: an error raised inside (sys_error, check_outcome, an interrupt) ends the
// block with a failed `result`, and every change made in the block is rolled back (bodies made
// in it are deleted, deleted ones come back, changed ones are restored). On success the changes
// stay. API_TRIAL_BEGIN / API_TRIAL_END always roll back. Every api_ call runs in a bracket of
// its own, so a failed call leaves its inputs as they were. Brackets nest.
//
//     API_BEGIN
//         result = api_make_cuboid(1, 2, 3, body);
//         check_outcome(result);
//         result = api_subtract(tool, body);
//     API_END
//     if (acis_interrupted()) sys_error(result.error_number());  // pass an interrupt outward

#include "foundation/kernel/outcome.h"

// What sys_error() throws; every bracket catches it.
class modeler_error {
public:
    explicit modeler_error(outcome o) : result_(std::move(o)) {}
    const outcome& result() const { return result_; }

private:
    outcome result_;
};

// Raises a modeler error; only inside a bracket or a modeler call (the interrupt check).
[[noreturn]] void sys_error(err_mess_type err, ENTITY* culprit = nullptr);
// Raises the outcome's error when it failed.
void check_outcome(const outcome& o);

// True when the bracket closed last ended by an interrupt (USER_INTERRUPT).
bool acis_interrupted();

// The interrupt check the session installs: the modeler calls it repeatedly during long work,
// with the name of the running call. To stop the operation it raises
// sys_error(USER_INTERRUPT); the call then fails with that error and leaves its inputs
// unchanged. Null removes the check.
using interrupt_check_fn = void (*)(const char* where);
void set_interrupt_check(interrupt_check_fn check);
interrupt_check_fn get_interrupt_check();

class api_bracket {
public:
    enum kind { normal, trial };
    explicit api_bracket(kind k = normal);
    ~api_bracket(); // a bracket left without close() keeps its changes
    api_bracket(const api_bracket&) = delete;
    api_bracket& operator=(const api_bracket&) = delete;

    // The outcome for the exception being handled (call from a catch block).
    static outcome caught();
    // Ends the bracket: keeps the changes when `result` is a success (and the bracket is not a
    // trial), else rolls them back. Returns `result`.
    outcome close(const outcome& result);

private:
    bool open_ = true;
    kind kind_;
};

#define API_BEGIN                                                                                  \
    outcome result(0);                                                                             \
    {                                                                                              \
        api_bracket api_bracket_here(api_bracket::normal);                                         \
        try {
#define API_END                                                                                    \
    }                                                                                              \
    catch (...) {                                                                                  \
        result = api_bracket::caught();                                                            \
    }                                                                                              \
    result = api_bracket_here.close(result);                                                       \
    }
#define API_TRIAL_BEGIN                                                                            \
    outcome result(0);                                                                             \
    {                                                                                              \
        api_bracket api_bracket_here(api_bracket::trial);                                          \
        try {
#define API_TRIAL_END API_END
