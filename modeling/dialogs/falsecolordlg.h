#pragma once
// LEAST FORM of the curvature-plot and draft-angle-plot settings dialogs, until the analysis
// dialogs are built: a responder (a test's script) edits the settings; without one the window's
// ranges are used (an unset range: the bodies' own curvatures, or -90 to 90 degrees of draft).

#include "modeling/cad_entities/core/surfanal.h"
#include "modeling/display/falsecolor.h"
#include "modeling/display/window/drawsettings.h"

#include <functional>
#include <vector>

class EntData;

struct FalseColorDlgState {
    bool draft = false;   // the draft-angle dialog
    int kind = kGaussian; // the curvature kind (curvature dialog)
    double min = 1.0e12, max = -1.0e12;
    Pt3D pull{0, 0, 1}; // the pull direction (draft dialog)
    bool shown = true;
    double percent = 100.0;
};

using FalseColorDlgResponder =
    std::function<void(FalseColorDlgState& state, std::vector<EntData*> const& bodies)>;
inline FalseColorDlgResponder& FalseColorDlgResponderSlot() {
    static FalseColorDlgResponder responder;
    return responder;
}

// The pull direction lasts for the run (the window's record does not hold it).
inline Pt3D& FalseColorPullDirection() {
    static Pt3D pull{0, 0, 1};
    return pull;
}

class kvoFalseColorDlgC {
public:
    kvoFalseColorDlgC(std::vector<EntData*> const& bodies, unsigned, unsigned flags, bool draft)
        : m_bodies(bodies), m_flags(flags) {
        m_state.draft = draft;
        m_state.pull = FalseColorPullDirection();
        if (SurfAnalData* a = bodies.empty() ? nullptr : RND_AnalData(bodies.front()))
            m_state.percent = draft ? a->m_draftPercent : a->m_curvaturePercent;
        if (SurfAnalClass* s = Settings()) {
            m_state.kind = s->curvatureKind;
            s->getMinMax(RangeKind(), m_state.min, m_state.max);
        }
    }
    virtual ~kvoFalseColorDlgC() = default;

    // Shows the settings (the responder), then colours the bodies.
    void Manage() {
        if (auto& responder = FalseColorDlgResponderSlot()) responder(m_state, m_bodies);
        CheckForUpdate(0);
    }

    // Computes the colours of the listed bodies by the settings and keeps the range in the
    // window's settings.
    void CheckForUpdate(short) {
        FalseColorPullDirection() = m_state.pull;
        double min = m_state.min, max = m_state.max;
        if (min > max) {
            if (m_state.draft) {
                min = -90;
                max = 90;
            } else if (!RND_CurvatureRange(m_bodies, m_state.kind, &min, &max)) {
                return;
            }
        }
        if (SurfAnalClass* s = Settings()) {
            if (!m_state.draft) s->setCurvatureCurAnalys(m_state.kind);
            s->setMinMax(RangeKind(), min, max);
        }
        for (EntData* e : m_bodies) {
            SurfAnalData* a = RND_AnalData(e);
            if (!a) continue;
            if (m_state.draft) {
                RND_DraftColors(e, m_state.pull, min, max);
                a->m_draftPlot = m_state.shown;
                a->m_draftPercent = m_state.percent;
            } else {
                RND_CurvatureColors(e, m_state.kind, min, max);
                a->m_curvaturePlot = m_state.shown;
                a->m_curvaturePercent = m_state.percent;
            }
        }
    }

    FalseColorDlgState m_state;

private:
    int RangeKind() const { return m_state.draft ? 4 : m_state.kind; }
    static SurfAnalClass* Settings() {
        DrawingSettings* d = WINDOW_CurrentSettings();
        return d ? &d->surfAnal : nullptr;
    }
    std::vector<EntData*> m_bodies;
    [[maybe_unused]] unsigned m_flags;
};

class kvoCrvPlotSettingsDlgC : public kvoFalseColorDlgC {
public:
    kvoCrvPlotSettingsDlgC(std::vector<EntData*> const& bodies, unsigned id, unsigned flags)
        : kvoFalseColorDlgC(bodies, id, flags, false) {}
};

class kvoDraftAnglePlotSettingsDlgC : public kvoFalseColorDlgC {
public:
    kvoDraftAnglePlotSettingsDlgC(std::vector<EntData*> const& bodies, unsigned id, unsigned flags)
        : kvoFalseColorDlgC(bodies, id, flags, true) {}
};
