#pragma once
// The "Stitching Options" dialog of the solid stitch and surface join commands: the largest
// stitch and heal gaps, simplification to analytic surfaces, tolerant edges and, where the
// caller offers it, a volume check. OK is enabled only while both gaps read 0 to 1.

#include "interaction/ui/dialogc.h"

#include <functional>

class kvoCheckBtnControl;
class kvoStitchOptsDlgC;

// A test's script in place of the modal loop: handed the shown dialog, it may dispatch events
// to it or use the setters; nonzero confirms (OK), 0 cancels.
using DLG_StitchOptsResponder = std::function<short(kvoStitchOptsDlgC& dialog)>;
DLG_StitchOptsResponder& DLG_StitchOptsResponderSlot();

class kvoStitchOptsDlgC : public kvoDialog {
public:
    enum : unsigned {
        kStitchGap = 103,
        kHealGap = 105,
        kSimplify = 106,
        kTolerant = 107,
        kVolume = 108
    };
    // flags and style as the callers pass them (0 and 1: modal).
    kvoStitchOptsDlgC(unsigned flags, unsigned style);
    ~kvoStitchOptsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    // Gaps are kept from 0 to 5.
    void SetMaxStitchGapSize(double v) { m_stitchGap = Clamp(v); }
    void SetMaxHealGapSize(double v) { m_healGap = Clamp(v); }
    double GetMaxStitchGapSize() const { return m_stitchGap; }
    double GetMaxHealGapSize() const { return m_healGap; }
    void SetSimplifyToAnalytics(short on) { m_simplify = on ? 1 : 0; }
    void SetUseTolerantEdges(short on) { m_tolerant = on ? 1 : 0; }
    short GetSimplifyToAnalytics() const { return m_simplify; }
    short GetUseTolerantEdges() const { return m_tolerant; }
    // 2: the check is not offered (stored as 0, its box hidden); otherwise on when nonzero.
    void SetVolumeCheck(short v);
    short GetVolumeCheck() const { return m_volumeCheck; }
    bool VolumeCheckOffered() const { return m_volumeOffered; }

private:
    static double Clamp(double v) { return !(v >= 0) ? 0 : (v > 5 ? 5 : v); }
    void Shown();
    void GapChanged(unsigned id);

    double m_stitchGap = 0, m_healGap = 0;
    short m_simplify = 0, m_tolerant = 0, m_volumeCheck = 1;
    bool m_volumeOffered = true;
    // Whether each edit's text last read as a gap from 0 to 1.
    bool m_stitchOk = true, m_healOk = true;
    kvoCheckBtnControl* m_boxes[3] = {};
};
