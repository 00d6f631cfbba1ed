#pragma once
// LEAST FORM of the view definition dialog, until the view dialogs are built: the dialog is
// not shown and reports no change, unless a responder (a test's script) answers for it.

#include <functional>

class ViewClass;

// Answers the dialog for a view (asNew 1: define a new view, view then null): 1 when the view
// was changed (or made) and accepted, 0 when cancelled.
using DLG_ViewDefinitionResponder = std::function<short(short asNew, ViewClass* view)>;

inline DLG_ViewDefinitionResponder& DLG_ViewDefinitionResponderSlot() {
    static DLG_ViewDefinitionResponder responder;
    return responder;
}

// Edits the view (asNew 0) or defines a new one (asNew 1); non-zero when something changed.
inline short DLG_ViewDefinition(short asNew, ViewClass* view) {
    if (DLG_ViewDefinitionResponder& responder = DLG_ViewDefinitionResponderSlot())
        return responder(asNew, view);
    return 0;
}
