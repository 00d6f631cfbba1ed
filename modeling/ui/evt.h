#pragma once
// LEAST FORM of the tool input loop's point and area requests, until input is built: each request
// is answered by a responder (a test's script); without one the user gives nothing.

#include "modeling/math/pt3d.h"

#include <functional>

// Fills *count snapped model points into points (at most the count asked for); returns non-zero
// when points were given.
using EVT_ModelPtsResponder = std::function<short(long* count, Pt3D* points)>;
inline EVT_ModelPtsResponder& EVT_ModelPtsResponderSlot() {
    static EVT_ModelPtsResponder responder;
    return responder;
}

// Sets the dragged screen rectangle; non-zero when one was given.
using EVT_AreaResponder =
    std::function<short(short* left, short* top, short* right, short* bottom)>;
inline EVT_AreaResponder& EVT_AreaResponderSlot() {
    static EVT_AreaResponder responder;
    return responder;
}

// Gets snapped model points from the user; on return *count holds how many were given.
inline short EVT_GetModelPts(long* count, Pt3D* points, short flags, short* buttonDown, short mode,
                             short (*filter)(short)) {
    (void)flags;
    (void)mode;
    (void)filter;
    if (buttonDown) *buttonDown = 0;
    auto& responder = EVT_ModelPtsResponderSlot();
    const short given = responder && count && points ? responder(count, points) : 0;
    if (!given && count) *count = 0;
    return given;
}

// Lets the user drag a screen rectangle; non-zero when one was given.
inline short EVT_GetArea(short* left, short* top, short* right, short* bottom, short flags,
                         short* cancel) {
    (void)flags;
    if (cancel) *cancel = 0;
    auto& responder = EVT_AreaResponderSlot();
    return responder ? responder(left, top, right, bottom) : 0;
}
