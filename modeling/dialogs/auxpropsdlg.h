#pragma once
// LEAST FORM of the drawing view properties dialog, until the drawing view dialogs are built:
// the dialog is not shown; a responder (a test's script) edits the values and answers OK
// (nonzero) or Cancel (0). Without one the dialog is cancelled.

#include <functional>

// What the dialog shows and edits of a drawing view.
struct AuxPropsValues {
    char name[256] = {};
    short nameEditable = 1;
    double scale = 1.0;
    double left = 0, right = 0, top = 0, bottom = 0; // the frame in sheet view coordinates
    short keepBackground = 0;                        // the inverse of eraseBackground
    short drawFrame = 0, drawName = 0, drawScale = 0;
    double dash = 0; // the hidden-line dash at the view's scale
    short sectionHatch = 0, sectionOnly = 0, sectionShown = 0;
    short flatten = 0;
    int manualRegen = 0, simplifyCurves = 0;
    unsigned displayMode = 7, shadedMode = 0, wireframeMode = 7;
    int penStyles[5] = {0, 0, 0, 0, 0};
    short detail = 0; // flatten, simplify and the pen styles are disabled
};

using DLG_AuxPropsResponder = std::function<short(AuxPropsValues& values)>;
inline DLG_AuxPropsResponder& DLG_AuxPropsResponderSlot() {
    static DLG_AuxPropsResponder responder;
    return responder;
}

class kvoAuxPropsDlgC {
public:
    explicit kvoAuxPropsDlgC(AuxPropsValues& values) : m_values(values) {}
    short Manage() {
        auto const& responder = DLG_AuxPropsResponderSlot();
        return responder ? responder(m_values) : 0;
    }

private:
    AuxPropsValues& m_values;
};
