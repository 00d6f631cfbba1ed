/*
 * Noted states sit in one owning list in the order they were noted, so a state's place decides
 * which ones a later discard drops. Callers get borrowed pointers that die with their entry.
 */
#include "foundation/kernel/delta_state.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/kernel/occ_operation.h"

class DELTA_STATE {};

namespace {

std::vector<std::unique_ptr<DELTA_STATE>>& stream() {
    static auto* states = new std::vector<std::unique_ptr<DELTA_STATE>>;
    return *states;
}

bool g_logging = true;

} // namespace

outcome api_note_state(DELTA_STATE*& state) {
    DELTA_STATE* noted = nullptr;
    const outcome r = kernel::run_api("api_note_state", [&] {
        stream().push_back(std::make_unique<DELTA_STATE>());
        noted = stream().back().get();
    });
    if (r.ok()) state = noted;
    return r;
}

outcome api_delete_ds(DELTA_STATE* state) {
    return kernel::run_api("api_delete_ds", [&] {
        auto& s = stream();
        auto it = std::find_if(s.begin(), s.end(), [&](const auto& p) { return p.get() == state; });
        if (!state || it == s.end()) kernel::fail(BAD_ARGUMENT, "not a noted state");
        // The state's own entry is kept: with three noted, passing the first leaves one, and
        // passing the last erases an empty range and still succeeds.
        s.erase(it + 1, s.end());
    });
}

int noted_state_count() {
    return static_cast<int>(stream().size());
}

outcome api_logging(bool on) {
    return kernel::run_api("api_logging", [&] { g_logging = on; });
}

bool logging_on() {
    return g_logging;
}
