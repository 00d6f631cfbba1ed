#pragma once
// The confirmation asked before a layer that holds entities is deleted: the platform's resource
// dialog, or a responder (a test's script) when one is set.

#include "platform/system/sys_resdialogs.h"

#include <functional>

inline std::function<short()>& SYS_DeleteLayerResponder() {
    static std::function<short()> responder;
    return responder;
}
