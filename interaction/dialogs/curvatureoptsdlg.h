#pragma once
// Curvature Settings: the number of evaluations and the scale of the curvature combs, kept in
// the application state for the run.

#include "interaction/ui/dialogc.h"

#include <cstdint>
#include <functional>

class kvoCurvatureOptsDlgC : public kvoDialog {
public:
    enum : unsigned { kEvalLabel = 101, kEvaluations = 102, kScaleLabel = 103, kScale = 104 };
    static constexpr unsigned kMinEvaluations = 10, kMaxEvaluations = 4000;
    static constexpr double kMinScale = 1e-4, kMaxScale = 1000000;

    kvoCurvatureOptsDlgC(unsigned flagsA, unsigned flagsB);
    ~kvoCurvatureOptsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // Whether both fields read within their limits; OK and Apply follow it.
    bool _ValidateInputs();
    void _DoApply();

    uint32_t m_evaluations = 40;
    double m_scale = 1.0;
};

// Verify > Curvature Settings, modal. A test's responder, when set, is handed the shown dialog
// instead of the modal loop and answers its result.
using DLG_CurvatureOptsResponder = std::function<short(kvoCurvatureOptsDlgC& dialog)>;
DLG_CurvatureOptsResponder& DLG_CurvatureOptsResponderSlot();
