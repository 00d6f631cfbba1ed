#include "foundation/kernel/options.h"

#include <cmath>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <BOPAlgo_Options.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>

#include "foundation/basics/qm_assert.h"
#include "foundation/kernel/journal.h"
#include "foundation/kernel/occ_body.h"

tolerance_setting SPAresabs(1e-6);
tolerance_setting SPAresfit(1e-3);

tolerance_setting& tolerance_setting::operator=(double v) {
    QM_ASSERT(std::isfinite(v) && v > 0.0);
    value_ = v;
    return *this;
}

namespace {

struct IntOption {
    const char* name;
    int initial;
    int value;
};

// Every option the system sets, with the value a session starts from.
IntOption g_options[] = {
    {"align_corners", 1, 1},       {"match_corners", 1, 1},    {"bl_remote_ints", 0, 0},
    {"lop_repair_self_int", 0, 0}, {"lop_check_invert", 1, 1}, {"approx_eval", 1, 1},
};

bool g_started = false;
bool g_checking = true;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (lower(*a) != lower(*b)) return false;
    }
    return *a == *b;
}

IntOption* find_option(const char* name) {
    if (!name) return nullptr;
    for (IntOption& o : g_options) {
        if (same_name(o.name, name)) return &o;
    }
    return nullptr;
}

// Meshing, hidden lines and booleans build megabytes of working data on every call and drop it
// at the end. By default the allocator hands those pages back to the system after each call,
// and the next call faults every page in again, which costs more than much of the work; how
// much is handed back also depends on what ran before. Keeping up to this much lets calls
// reuse it, whatever ran before. A block larger than the first figure still gets pages of its
// own, given back as soon as it is freed.
void keep_working_memory() {
#if defined(__GLIBC__)
    constexpr int kOwnPages = 32 << 20; // the allocator's upper limit for this setting
    mallopt(M_MMAP_THRESHOLD, kOwnPages);
    mallopt(M_TRIM_THRESHOLD, 2 * kOwnPages);
#endif
}

void reset_settings() {
    SPAresabs.reset();
    SPAresfit.reset();
    for (IntOption& o : g_options)
        o.value = o.initial;
    g_checking = true;
}

} // namespace

outcome api_start_modeller(int) {
    if (g_started) return outcome();
    // Open CASCADE reports through its messenger; the layer prints nothing.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    BOPAlgo_Options::SetParallelMode(Standard_False);
    keep_working_memory();
    reset_settings();
    g_started = true;
    return outcome();
}

outcome api_stop_modeller() {
    if (!g_started) return outcome();
    if (kernel::journal_depth() > 0) return outcome(MODELLER_BUSY);
    const std::vector<kernel::BodyRep*> bodies = kernel::all_bodies();
    for (kernel::BodyRep* rep : bodies)
        kernel::free_body(rep);
    reset_settings();
    g_started = false;
    return outcome();
}

bool modeller_started() {
    return g_started;
}

outcome api_set_int_option(const char* name, int value) {
    if (!g_started) return outcome(MODELLER_NOT_STARTED);
    IntOption* o = find_option(name);
    if (!o) return outcome(UNKNOWN_OPTION, name ? name : "");
    o->value = value;
    return outcome();
}

outcome api_get_int_option(const char* name, int& value) {
    if (!g_started) return outcome(MODELLER_NOT_STARTED);
    const IntOption* o = find_option(name);
    if (!o) return outcome(UNKNOWN_OPTION, name ? name : "");
    value = o->value;
    return outcome();
}

outcome api_checking(bool on) {
    if (!g_started) return outcome(MODELLER_NOT_STARTED);
    g_checking = on;
    return outcome();
}

bool api_checking_on() {
    return g_checking;
}
