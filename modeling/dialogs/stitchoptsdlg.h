#pragma once
// LEAST FORM of the stitching options dialog, until the tool dialogs are built: it keeps the
// values the setters give it and is answered by a responder (a test's script), which may edit
// them; without one it is cancelled (0).

#include <functional>

class kvoStitchOptsDlgC;

// Answers the dialog: may change its values through the setters; nonzero confirms (OK), 0
// cancels.
using DLG_StitchOptsResponder = std::function<short(kvoStitchOptsDlgC& dialog)>;
inline DLG_StitchOptsResponder& DLG_StitchOptsResponderSlot() {
    static DLG_StitchOptsResponder responder;
    return responder;
}

class kvoStitchOptsDlgC {
public:
    // flags and style as the callers pass them (0 and 1: modal).
    kvoStitchOptsDlgC(unsigned flags = 0, unsigned style = 1) : m_flags(flags), m_style(style) {}

    // Gaps are kept from 0 to 5 (a value that is not a number counts as 0).
    void SetMaxStitchGapSize(double v) { m_stitchGap = Clamp(v); }
    void SetMaxHealGapSize(double v) { m_healGap = Clamp(v); }
    double GetMaxStitchGapSize() const { return m_stitchGap; }
    double GetMaxHealGapSize() const { return m_healGap; }
    void SetSimplifyToAnalytics(short on) { m_simplify = on ? 1 : 0; }
    void SetUseTolerantEdges(short on) { m_tolerant = on ? 1 : 0; }
    short GetSimplifyToAnalytics() const { return m_simplify; }
    short GetUseTolerantEdges() const { return m_tolerant; }
    // 2: the check is not offered (stored as 0, its box hidden); otherwise on when nonzero.
    void SetVolumeCheck(short v) {
        m_volumeOffered = v != 2;
        m_volumeCheck = v == 2 ? 0 : (v ? 1 : 0);
    }
    short GetVolumeCheck() const { return m_volumeCheck; }
    bool VolumeCheckOffered() const { return m_volumeOffered; }
    unsigned Flags() const { return m_flags; }
    unsigned Style() const { return m_style; }

    // Runs the dialog modally: 1 after OK, 0 after Cancel.
    short Manage() {
        auto const& answer = DLG_StitchOptsResponderSlot();
        return answer && answer(*this) ? 1 : 0;
    }

private:
    static double Clamp(double v) { return !(v >= 0) ? 0 : (v > 5 ? 5 : v); }

    unsigned m_flags, m_style;
    double m_stitchGap = 0, m_healGap = 0;
    short m_simplify = 0, m_tolerant = 0, m_volumeCheck = 1;
    bool m_volumeOffered = true;
};
