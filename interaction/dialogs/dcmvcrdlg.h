#pragma once
// Animates one driving dimension of a sketch: its value steps from a start to an end value, one
// step per timer period, and the sketch follows. Stopping puts the dimension and the model back
// through the undo command opened at Play.

#include "interaction/ui/dialogc.h"
#include "platform/system/sys_timer.h"

#include <cstdint>

class DimenClass;
class EntData;
class TextClass;
class kvoDcmVcrDlgC;

// The frame clock: one-shot, re-armed by the dialog only once a frame is complete, so frames
// never overlap.
class kvoTimerDcmVcr : public kvoTimer {
public:
    explicit kvoTimerDcmVcr(kvoDcmVcrDlgC* dialog) : kvoTimer(nullptr, 0), m_dialog(dialog) {
        oneShot = 1;
    }
    void Trigger(unsigned reason) override;

private:
    kvoDcmVcrDlgC* m_dialog;
};

class kvoDcmVcrDlgC : public kvoDialog {
public:
    enum _enumStates : short {
        GotoStart = 112,
        StepPrev = 113,
        Play = 114,
        Pause = 115,
        Stop = 116,
        StepNext = 117,
        GotoEnd = 118,
        Initial = 119,
    };
    enum : unsigned {
        kGroup = 101,
        kStartLabel = 102,
        kStartField = 103,
        kEndLabel = 104,
        kEndField = 105,
        kStepsLabel = 106,
        kStepsField = 107,
        kDelayLabel = 108,
        kDelayField = 109,
        kLoopBox = 110,
        kReboundBox = 111,
    };
    // The value text's capacity, terminator included.
    static constexpr int kValueTextSize = 256;

    kvoDcmVcrDlgC(DimenClass* dimension, unsigned flagsA, unsigned flagsB);
    ~kvoDcmVcrDlgC() override;

    // Stops (putting a running animation back), takes the new dimension and, with play and
    // valid settings, starts it. The previous dimension.
    DimenClass* SetDimToAnimate(DimenClass* dimension, short play);
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // Whether Play may start: a timer and a dimension, at least 2 steps, a delay not negative,
    // every field readable, and start and end values whose "%lf" text fits the value text.
    bool _SettingsOK() const;
    _enumStates _SetState(_enumStates request);
    void _NextFrame();
    void _CalcFrame();
    void _DoStop();
    void _ConfigDlgByState();

    _enumStates State() const { return m_state; }
    unsigned short FrameIndex() const { return m_frame; }
    double CurrentValue() const { return m_current; }
    kvoTimerDcmVcr* Timer() const { return m_timer; }

    double m_startVal = 1.0;
    double m_endVal = 10.0;
    unsigned short m_steps = 20;
    double m_delay = 0.0;
    short m_loop = 0;
    short m_rebound = 0;

private:
    _enumStates _SetStateFromStop(_enumStates request);
    _enumStates _SetStateFromPlay(_enumStates request);
    _enumStates _SetStateFromPause(_enumStates request);
    void _EnableVCRBtns(bool on);
    short _ResolveAnimation();
    void _ArmTimer();
    short FieldEvent(unsigned id, kvoEvent& event);

    _enumStates m_state = Initial;
    unsigned short m_frame = 0;
    short m_direction = 1;
    double m_step = 0;
    double m_current = 0;
    DimenClass* m_dimension = nullptr;
    TextClass* m_valueText = nullptr;
    EntData* m_sketch = nullptr;
    char m_savedText[kValueTextSize] = {};
    kvoTimerDcmVcr* m_timer = nullptr;
};

// Whether "%lf" of v fits the value text (terminator included).
bool DCMVCR_ValueFits(double v);
