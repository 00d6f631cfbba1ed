#pragma once
// The result of every modeler call: an error number (0 is success), an optional detail text
// and, when known, the entity that made the call fail.

#include <string>

class ENTITY;

using err_mess_type = int;

// Error numbers of the modeler layer; find_err_mess() gives their texts.
enum : err_mess_type {
    API_FAILED = 1,            // generic failure (also what callers start a running outcome with)
    NULL_ARGUMENT = 2,         // a required entity or value is missing
    WRONG_ENTITY_TYPE = 3,     // the entity is not of the kind the call needs
    DELETED_ENTITY = 4,        // the entity has been deleted
    BAD_ARGUMENT = 5,          // a value is out of range
    NOT_SUPPORTED = 6,         // the modeler cannot do this
    NOT_TOP_LEVEL = 7,         // the entity belongs to a body and cannot be handled alone
    UNKNOWN_OPTION = 8,        // no modeler option has that name
    ALGORITHM_FAILED = 9,      // the geometric algorithm did not complete
    MODELER_EXCEPTION = 10,    // the geometric kernel raised an error
    NO_MEMORY = 11,            // not enough memory
    USER_INTERRUPT = 12,       // the interrupt check stopped the operation
    INVALID_RESULT = 13,       // the operation gave an invalid body
    MODELLER_NOT_STARTED = 14, // api_start_modeller has not run
    MODELLER_BUSY = 15,        // the call is not allowed while an error bracket is open
};

// The message text of an error number; never null (unknown numbers give a generic text).
const char* find_err_mess(err_mess_type err);

// Names the entity that made a call fail.
class standard_error_info {
public:
    explicit standard_error_info(ENTITY* entity = nullptr) : entity_(entity) {}
    ENTITY* entity() const { return entity_; }

private:
    ENTITY* entity_;
};

class outcome {
public:
    outcome(err_mess_type err = 0) : err_(err) {} // NOLINT: an error number is an outcome
    outcome(err_mess_type err, std::string detail, ENTITY* culprit = nullptr)
        : err_(err), detail_(std::move(detail)), info_(culprit) {}

    bool ok() const { return err_ == 0; }
    err_mess_type error_number() const { return err_; }
    // Extra text from the failing step (may be empty); the user-facing text is find_err_mess().
    const std::string& detail() const { return detail_; }
    // The failing entity, or null when the outcome names none.
    const standard_error_info* get_error_info() const { return info_.entity() ? &info_ : nullptr; }

private:
    err_mess_type err_;
    std::string detail_;
    standard_error_info info_;
};
