#pragma once
// LEAST FORM of the advanced skin options dialog, until the feature dialogs are built: a
// responder (a test's script) edits the values and answers OK (nonzero) or Cancel (0); without
// one the dialog is cancelled and the values stay.

#include <functional>

class kvoAdvSkinOptsDlgC;
using AdvSkinOptsResponder = std::function<short(kvoAdvSkinOptsDlgC& dialog)>;
inline AdvSkinOptsResponder& AdvSkinOptsResponderSlot() {
    static AdvSkinOptsResponder responder;
    return responder;
}

class kvoAdvSkinOptsDlgC {
public:
    // Mode 0 for the plain skin, 1 for the skin with guides (which has no close-last-with-first).
    kvoAdvSkinOptsDlgC(short mode, short, short) : m_mode(mode) {}
    short Manage() {
        auto const& responder = AdvSkinOptsResponderSlot();
        return responder ? responder(*this) : 0;
    }

    short m_mode = 0;
    short m_arcLength = 1, m_minimizeTwist = 1, m_autoAlign = 1, m_simplify = 0;
    short m_perpendicular = 0, m_closeLastWithFirst = 0, m_useDraft = 0;
    double m_draftStart = 0, m_draftEnd = 0;
};
