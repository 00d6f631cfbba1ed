/*
 * Raises modeler errors as exceptions and turns whatever a bracket catches back into an outcome.
 * Each bracket opens one journal level when constructed and ends it once, in close(), where the
 * outcome decides between keeping and undoing. The interrupt flag and check are shared by all
 * brackets.
 */
#include "foundation/kernel/bracket.h"

#include <exception>
#include <new>

#include <Standard_Failure.hxx>

#include "foundation/basics/qm_assert.h"
#include "foundation/kernel/journal.h"

namespace {

bool g_interrupted = false;
interrupt_check_fn g_check = nullptr;

} // namespace

void sys_error(err_mess_type err, ENTITY* culprit) {
    QM_ASSERT(kernel::journal_depth() > 0);
    throw modeler_error(outcome(err, std::string(), culprit));
}

void check_outcome(const outcome& o) {
    if (o.ok()) return;
    QM_ASSERT(kernel::journal_depth() > 0);
    throw modeler_error(o);
}

bool acis_interrupted() {
    return g_interrupted;
}

void set_interrupt_check(interrupt_check_fn check) {
    g_check = check;
}
interrupt_check_fn get_interrupt_check() {
    return g_check;
}

api_bracket::api_bracket(kind k) : kind_(k) {
    kernel::journal_open();
}

api_bracket::~api_bracket() {
    if (open_) close(outcome());
}

outcome api_bracket::caught() {
    try {
        // Rethrows the exception being handled so its type selects a handler; with none active,
        // this ends in std::terminate.
        throw;
    } catch (const modeler_error& e) {
        return e.result();
    } catch (const Standard_Failure& f) {
        const char* text = f.GetMessageString();
        return outcome(MODELER_EXCEPTION, text ? text : f.DynamicType()->Name());
    } catch (const std::bad_alloc&) {
        return outcome(NO_MEMORY);
    } catch (const std::exception& e) {
        return outcome(API_FAILED, e.what());
    } catch (...) {
        return outcome(API_FAILED);
    }
}

outcome api_bracket::close(const outcome& result) {
    // After API_END has closed the bracket, the destructor must not end an outer journal level.
    if (!open_) return result;
    open_ = false;
    kernel::journal_close(result.ok() && kind_ != trial);
    // Each close overwrites the flag, so a later successful bracket clears an earlier interrupt.
    g_interrupted = result.error_number() == USER_INTERRUPT;
    return result;
}
