#pragma once
// LEAST FORM of the confirmation asked before a layer that holds entities is deleted, until the
// dialog toolkit shows it: answered by a responder (a test's script); without one the user is
// taken to decline.

#include <functional>

inline std::function<short()>& SYS_DeleteLayerResponder() {
    static std::function<short()> responder;
    return responder;
}

// 1 when the user confirms with the first button, else 0.
inline short SYS_DeleteLayer() {
    auto& responder = SYS_DeleteLayerResponder();
    return responder ? responder() : 0;
}
