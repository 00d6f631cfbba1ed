#pragma once
// Advanced Blend Options: whether picked edges bring their tangent neighbours, whether features
// inside join the blend and, for fillets, whether an extra pick orients it. Mode 0 is the fillet
// tools' dialog, mode 1 the chamfer tools' (without the orientation box).

#include "interaction/ui/dialogc.h"

#include <functional>

// The check boxes' values: tangent chain, orientation (fillets only) and features inside.
struct AdvBlendOptions {
    unsigned short tangents = 1;
    unsigned short orientation = 0;
    unsigned short featuresInside = 0;
};

// A test's responder, when set, answers in place of the modal loop: 1 for OK with the values
// as it left them, 0 for Cancel.
using AdvBlendOptsResponder = std::function<short(short kind, AdvBlendOptions& values)>;
AdvBlendOptsResponder& DLG_AdvBlendOptsResponderSlot();

class kvoAdvBlendOptsDlgC : public kvoDialog {
public:
    enum : unsigned { kTangents = 102, kOrientation = 103, kFeaturesInside = 104 };

    kvoAdvBlendOptsDlgC(short mode, unsigned flags1, unsigned flags2);
    // The tools' form: modal, preset with their values.
    kvoAdvBlendOptsDlgC(short mode, AdvBlendOptions const& values);
    ~kvoAdvBlendOptsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // 1 when confirmed; Values() then holds the boxes (the chamfer's orientation unchanged).
    short Run();
    AdvBlendOptions Values() const { return {m_tangents, m_orientation, m_featuresInside}; }
    short Kind() const { return m_mode; }

    short m_mode;
    unsigned short m_tangents = 1;
    unsigned short m_orientation = 0;
    unsigned short m_featuresInside = 0;

private:
    short Checked(unsigned id) const;
};
