#include "foundation/kernel/settings_guard.h"

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"

const char* const modeler_settings_guard::kOptions[kOptionCount] = {
    "bl_remote_ints", "lop_repair_self_int", "lop_check_invert", "align_corners", "match_corners"};

modeler_settings_guard::modeler_settings_guard()
    : resabs_(SPAresabs), resfit_(SPAresfit), checking_(api_checking_on()) {
    for (int i = 0; i < kOptionCount; ++i) {
        values_[i] = 0;
        api_get_int_option(kOptions[i], values_[i]);
    }
}

modeler_settings_guard::~modeler_settings_guard() {
    SPAresabs = resabs_;
    SPAresfit = resfit_;
    api_checking(checking_);
    for (int i = 0; i < kOptionCount; ++i)
        api_set_int_option(kOptions[i], values_[i]);
}

outcome api_scaled_retry(BODY* body, double factor, const std::function<outcome(BODY*)>& op,
                         BODY*& result) {
    if (!(factor > 0.0)) return outcome(BAD_ARGUMENT, "the retry scale must be positive");
    BODY* copy = nullptr;
    outcome r = api_copy_body(body, copy);
    if (!r.ok()) return r;
    // The scale goes into the copy's geometry, so the operation sees the smaller model.
    r = api_apply_transf(copy, scale_transf(factor));
    if (r.ok()) r = op(copy);
    if (r.ok()) r = api_apply_transf(copy, scale_transf(1.0 / factor));
    if (!r.ok()) {
        api_del_entity(copy);
        return r;
    }
    result = copy;
    return r;
}
