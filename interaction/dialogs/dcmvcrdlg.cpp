// The driving-dimension animation dialog.
#include "interaction/dialogs/dcmvcrdlg.h"

#include "foundation/base/kvolist.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/annotations/dcmregen.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/dcmupkeep.h"
#include "model/annotations/text.h"
#include "model/annotations/varrelations.h"
#include "model/dimensions/ndim.h"
#include "model/entities/linkuio.h"
#include "model/entities/undotypes.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Animates a dimension by writing one value after another into its text and re-solving its sketch,
// then puts everything back on stop. The buttons and the show and close events go through
// _SetState, which passes the request to the handler for the current state and then refreshes the
// controls. While playing, each timer trigger runs _NextFrame, which advances, draws through
// _CalcFrame and re-arms the timer. A run starts by saving the text and opening an undo command
// and ends in _DoStop, which restores the text and undoes that command. m_sketch, m_valueText and
// m_savedText serve that one run.
constexpr const char* kSection = "DcmVcr";
constexpr unsigned kTitle = 4883, kGroupText = 4884;
constexpr unsigned kNoTextMessage = 4907, kAlertTitle = 4908, kNoSketchMessage = 4910;
constexpr unsigned kUndoName = 4911;
// Leaves out 116, the button that _ConfigDlgByState enables only while a run is playing or paused.
constexpr unsigned kVcrButtons[] = {112, 113, 114, 115, 117, 118};

struct FieldDef {
    unsigned label, field, text, tip;
    kvoRect labelRect, fieldRect;
};

const FieldDef kFields[] = {
    {102, 103, 4885, 4886, kvoRect(10, 23, 50, 36), kvoRect(54, 19, 114, 42)},
    {104, 105, 4887, 4888, kvoRect(119, 23, 149, 36), kvoRect(153, 19, 213, 42)},
    {106, 107, 4889, 4890, kvoRect(218, 23, 253, 36), kvoRect(257, 19, 287, 42)},
    {108, 109, 4891, 4892, kvoRect(292, 23, 327, 36), kvoRect(331, 19, 371, 42)},
};

struct ButtonDef {
    unsigned id;
    const char* caption; // the literal caption, or null for the string id
    unsigned text, tip;
    kvoRect rect;
};

// Buttons 114 and 115 share one rectangle; _ConfigDlgByState shows one of them at a time.
const ButtonDef kButtons[] = {
    {112, "<<", 0, 4893, kvoRect(142, 55, 174, 78)},
    {113, "<", 0, 4894, kvoRect(176, 55, 208, 78)},
    {114, nullptr, 4895, 4896, kvoRect(210, 55, 258, 78)},
    {115, nullptr, 4897, 4898, kvoRect(210, 55, 258, 78)},
    {116, nullptr, 4899, 4900, kvoRect(260, 55, 308, 78)},
    {117, ">", 0, 4901, kvoRect(310, 55, 342, 78)},
    {118, ">>", 0, 4902, kvoRect(344, 55, 376, 78)},
};

// Leaves *v alone unless the field holds a finite number, so callers can keep their last good
// value.
bool ReadDouble(const kvoDialog& d, unsigned id, double* v) {
    double x = 0;
    if (!d.GetControlText(id, &x) || !std::isfinite(x)) return false;
    *v = x;
    return true;
}

bool ReadSteps(const kvoDialog& d, unsigned id, unsigned* v) {
    unsigned n = 0;
    if (!d.GetControlText(id, &n)) return false;
    *v = n;
    return true;
}

} // namespace

// snprintf with a null buffer only measures: 5.6 gives "5.600000", 8 characters. The strict
// comparison leaves room for the terminator.
bool DCMVCR_ValueFits(double v) {
    if (!std::isfinite(v)) return false;
    const int n = std::snprintf(nullptr, 0, "%lf", v);
    return n >= 0 && n < kvoDcmVcrDlgC::kValueTextSize;
}

// Reacts to reason 2 only. The base class handles the trigger first, then _NextFrame either
// re-arms the timer or stops the run.
void kvoTimerDcmVcr::Trigger(unsigned reason) {
    if (reason != 2) return;
    kvoTimer::Trigger(2);
    if (m_dialog) m_dialog->_NextFrame();
}

// Order matters at the end: the fields are filled and the timer exists before the first _SetState,
// because its refresh calls _SettingsOK, which reads the fields and fails without a timer. The
// base class takes flagsB ahead of flagsA.
kvoDcmVcrDlgC::kvoDcmVcrDlgC(DimenClass* dimension, unsigned flagsA, unsigned flagsB)
    : kvoDialog(kvoIdDialog, SS_Text(kTitle).c_str(), kvoRect(50, 50, 434, 136), flagsB, flagsA,
                kSection),
      m_dimension(dimension) {
    AddControl(
        new kvoGroupControl(this, kGroup, 0, SS_Text(kGroupText).c_str(), kvoRect(5, 3, 379, 47)));
    for (FieldDef const& f : kFields) {
        const std::string tip = SS_Text(f.tip);
        auto* label = new kvoTextControl(this, f.label, 4, SS_Text(f.text).c_str(), f.labelRect);
        if (AddControl(label)) label->SetToolTipTxt(tip.c_str(), 0);
        auto* field = new kvoEditControl(this, f.field, 0x20000000, "", f.fieldRect);
        if (AddControl(field)) field->SetToolTipTxt(tip.c_str(), 0);
    }
    for (ButtonDef const& b : kButtons) {
        const std::string caption = b.caption ? std::string(b.caption) : SS_Text(b.text);
        auto* button = new kvoPushBtnControl(this, b.id, 0, caption.c_str(), b.rect);
        if (AddControl(button)) button->SetToolTipTxt(SS_Text(b.tip).c_str(), 0);
    }
    auto* loop = new kvoCheckBtnControl(this, kLoopBox, 0, SS_Text(kStr4903_Loop).c_str(),
                                        kvoRect(10, 52, 140, 68), nullptr);
    if (AddControl(loop)) loop->SetToolTipTxt(SS_Text(kStr4904_KeepPlayingAfterEach).c_str(), 0);
    auto* rebound = new kvoCheckBtnControl(this, kReboundBox, 0, SS_Text(kStr4905_Rebound).c_str(),
                                           kvoRect(10, 69, 140, 85), nullptr);
    if (AddControl(rebound))
        rebound->SetToolTipTxt(SS_Text(kStr4906_PlayBackwardsFromEnd).c_str(), 0);
    RestorePosition(0, 0);
    {
        IniFile ini(QueryIniFolderFile(nullptr, 0), false);
        m_startVal = ini.GetDFLOAT(kSection, "StartVal", 1.0);
        m_endVal = ini.GetDFLOAT(kSection, "EndVal", 10.0);
        m_steps = ini.GetUINT16(kSection, "Steps", 20);
        m_delay = ini.GetDFLOAT(kSection, "Delay", 0.0);
        m_loop = ini.GetBool(kSection, "Loop", false) ? 1 : 0;
        m_rebound = ini.GetBool(kSection, "Rebound", false) ? 1 : 0;
    }
    // The fields hold the settings from the start, so that the settings can be judged before
    // the dialog is first shown.
    SetControlText(kStartField, m_startVal, 16, 0);
    SetControlText(kEndField, m_endVal, 16, 0);
    SetControlText(kStepsField, m_steps);
    SetControlText(kDelayField, m_delay, 16, 0);
    m_timer = new kvoTimerDcmVcr(this);
    _SetState(Stop);
}

kvoDcmVcrDlgC::~kvoDcmVcrDlgC() {
    SavePosition();
    delete m_timer;
    m_timer = nullptr;
    // The dialog has no OK or Cancel, so the settings are saved however it was closed. They come
    // from the members, which hold the last values that could be read.
    IniFile ini(QueryIniFolderFile(nullptr, 0), true);
    ini.PutDFLOAT(kSection, "StartVal", m_startVal);
    ini.PutDFLOAT(kSection, "EndVal", m_endVal);
    ini.PutUINT16(kSection, "Steps", m_steps);
    ini.PutDFLOAT(kSection, "Delay", m_delay);
    ini.PutBool(kSection, "Loop", m_loop != 0);
    ini.PutBool(kSection, "Rebound", m_rebound != 0);
}

DimenClass* kvoDcmVcrDlgC::SetDimToAnimate(DimenClass* dimension, short play) {
    // Stops first, while the members still point at the old dimension, because _DoStop writes the
    // saved text back through them. Clearing them earlier would leave the old dimension at its
    // animated value.
    _SetState(Stop);
    m_valueText = nullptr;
    m_sketch = nullptr;
    DimenClass* previous = m_dimension;
    m_dimension = dimension;
    // Without a start the controls must be refreshed explicitly, as the _SetState above judged
    // them with the previous dimension.
    if (play && dimension && _SettingsOK())
        _SetState(Play);
    else
        _ConfigDlgByState();
    return previous;
}

// Needs a timer, a dimension, four readable fields, at least 2 steps and a delay that is not
// negative. The fields are checked besides the members because unreadable text leaves an older,
// valid value in the member.
bool kvoDcmVcrDlgC::_SettingsOK() const {
    if (!m_timer || !m_dimension) return false;
    double start = 0, end = 0, delay = 0;
    unsigned steps = 0;
    if (!ReadDouble(*this, kStartField, &start) || !ReadDouble(*this, kEndField, &end) ||
        !ReadDouble(*this, kDelayField, &delay) || !ReadSteps(*this, kStepsField, &steps))
        return false;
    // Every frame lies between the two, so their text bounds every frame's.
    return m_steps >= 2 && m_delay >= 0 && DCMVCR_ValueFits(start) && DCMVCR_ValueFits(end) &&
           DCMVCR_ValueFits(m_startVal) && DCMVCR_ValueFits(m_endVal);
}

// Chooses the handler by the current state, not by the request, so a request that makes no sense
// in that state is ignored. The controls are refreshed in every case. Returns the state actually
// reached, which may differ from the request.
kvoDcmVcrDlgC::_enumStates kvoDcmVcrDlgC::_SetState(_enumStates request) {
    switch (m_state) {
    case Play:
        _SetStateFromPlay(request);
        break;
    case Pause:
        _SetStateFromPause(request);
        break;
    case Stop:
        _SetStateFromStop(request);
        break;
    // These are requests only: the handlers set m_state to nothing but Play, Pause or Stop.
    case GotoStart:
    case StepPrev:
    case StepNext:
    case GotoEnd:
        break;
    default:
        // A state outside the known ones is forced to Stop. As it is neither Play nor Pause,
        // _DoStop restores nothing and just sets the state.
        _SetStateFromPause(Stop);
        break;
    }
    _ConfigDlgByState();
    return m_state;
}

void kvoDcmVcrDlgC::_ArmTimer() {
    if (m_timer) m_timer->Enable(1);
}

// Only Play leads out of Stop. A dimension without a value text or without a sketch gives a
// message and stays stopped, before anything has been saved or changed.
kvoDcmVcrDlgC::_enumStates kvoDcmVcrDlgC::_SetStateFromStop(_enumStates request) {
    if (request != Play || !m_dimension) return m_state;
    TextClass* text = nullptr;
    DIMEN_GetDimensionValue(m_dimension, &text, 0);
    if (!text) {
        ShowMsgBox(1, SS_Text(kNoTextMessage).c_str(), SS_Text(kAlertTitle).c_str());
        return m_state;
    }
    EntData* sketch = DCM_GetSketchSurface(m_dimension);
    if (!sketch) {
        ShowMsgBox(1, SS_Text(kNoSketchMessage).c_str(), SS_Text(kAlertTitle).c_str());
        return m_state;
    }
    m_valueText = text;
    m_sketch = sketch;
    // Copied because every frame overwrites the text in place; _DoStop needs the original.
    std::snprintf(m_savedText, sizeof m_savedText, "%s", text->m_text);
    // The undo command is opened before the sketch status and the dimension are recorded, and all
    // of it before the first frame changes the model, so that stopping can take the whole run
    // back.
    if (undo) undo->InitList(SS_Text(kUndoName).c_str(), 1);
    DCM_SaveSketchStatus(sketch);
    m_dimension->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    m_frame = 0;
    m_current = m_startVal;
    // From 1 to 10 in 20 steps the increment is 9 / 20 = 0.45, and frames 0 to 20 show 21 values.
    // With zero steps the whole distance is used instead of dividing by zero.
    m_step = m_steps ? (m_endVal - m_startVal) / m_steps : m_endVal - m_startVal;
    m_direction = 1;
    _CalcFrame();
    m_state = Play;
    if (m_timer) {
        double n = 10.0 * m_delay;
        // Also catches NaN, for which the comparison is false. The upper limit matters because
        // converting a double too large for unsigned is undefined. A delay of 0.25 gives 2.5 and
        // is cut to 2 tenths.
        if (!(n > 0)) n = 0;
        if (n > 4294967295.0) n = 4294967295.0;
        m_timer->Tenths(static_cast<unsigned>(n));
    }
    _ArmTimer();
    return m_state;
}

kvoDcmVcrDlgC::_enumStates kvoDcmVcrDlgC::_SetStateFromPlay(_enumStates request) {
    // Pausing keeps the frame, the saved text and the open undo command, so that Play can resume.
    // Stepping requests are ignored while playing.
    if (request == Pause) {
        if (m_timer) m_timer->Disable();
        m_state = Pause;
    } else if (request == Stop) {
        _DoStop();
    }
    return m_state;
}

// Moves by hand within frames 0 to m_steps; a request at either end does nothing. The state stays
// Pause except for Play, which only re-arms the timer and continues from the current frame, and
// Stop.
kvoDcmVcrDlgC::_enumStates kvoDcmVcrDlgC::_SetStateFromPause(_enumStates request) {
    switch (request) {
    case GotoStart:
        if (m_frame != 0) {
            m_frame = 0;
            m_current = m_startVal;
            _CalcFrame();
        }
        break;
    case StepPrev:
        if (m_frame != 0) {
            --m_frame;
            // On the way back m_step is negative, so its sign is turned to keep "previous" meaning
            // towards the start value. With m_step = -0.45 and direction -1, 0.45 is subtracted,
            // just as on the way forward.
            m_current -= m_direction > 0 ? m_step : -m_step;
            _CalcFrame();
        }
        break;
    case StepNext:
        if (m_frame < m_steps) {
            ++m_frame;
            m_current += m_direction > 0 ? m_step : -m_step;
            _CalcFrame();
        }
        break;
    case GotoEnd:
        if (m_frame < m_steps) {
            m_frame = m_steps;
            m_current = m_endVal;
            _CalcFrame();
        }
        break;
    case Play:
        m_state = Play;
        _ArmTimer();
        break;
    case Stop:
        _DoStop();
        break;
    default:
        break;
    }
    return m_state;
}

void kvoDcmVcrDlgC::_NextFrame() {
    // A trigger that arrives after a pause or stop must not move the frame or arm the timer again.
    if (m_state != Play) return;
    // The sum is cut to 16 bits on purpose: 0xFFFF + 1 gives frame 0, which the loop restart below
    // depends on.
    m_frame = static_cast<unsigned short>(m_frame + m_direction);
    m_current += m_step;
    if (m_direction < 0) {
        if (m_frame == 0) {
            // Back at the start without looping, the run ends here; the start frame is not drawn,
            // as stopping restores the original text.
            if (!m_loop) {
                _SetState(Stop);
                return;
            }
            // Set exactly rather than kept from the running sum, so rounding errors do not build
            // up from loop to loop.
            m_current = m_startVal;
            m_step = -m_step;
            m_direction = 1;
        }
        _CalcFrame();
    } else if (m_frame < m_steps) {
        // An ordinary forward frame: the value has already been advanced above.
        _CalcFrame();
    } else if (m_frame > m_steps) {
        // Reached one trigger after the end frame when neither rebound nor loop is on, so the end
        // value stays visible for one interval before the run stops.
        _SetState(Stop);
        return;
    } else {
        m_current = m_endVal;
        _CalcFrame();
        if (m_rebound) {
            // With 20 steps the next trigger goes to frame 19 and, for 1 to 10, to 9.55. Rebound
            // is tested before loop; with both on, the restart happens on arriving back at frame
            // 0.
            m_step = -m_step;
            m_direction = -1;
        } else if (m_loop) {
            // Placed one step before the start so that the next trigger lands on it: 1 - 0.45 =
            // 0.55, then 0.55 + 0.45 = 1, while the frame number wraps to 0.
            m_current = m_startVal - m_step;
            m_frame = 0xFFFF;
        }
    }
    _ArmTimer();
}

void kvoDcmVcrDlgC::_CalcFrame() {

    if (m_valueText) {
        // The frame's value as a person types it ("5.6", not "5.600000"), to its last digit.
        // Bounded: a value whose text would not fit leaves the last frame's text.
        char text[kValueTextSize] = {};
        // Ten significant digits also hide the rounding of repeated addition: 5.499999999999998 is
        // written as "5.5".
        const int n = std::snprintf(text, sizeof text, "%.10g", m_current);
        if (n >= 0 && n < kValueTextSize) {
            std::snprintf(m_valueText->m_text, sizeof m_valueText->m_text, "%s", text);
            m_valueText->Regen();
        }
    }
    // Solved after the text is set, since the text carries the new value, and before the repaint,
    // which has to show the solved sketch.
    _ResolveAnimation();
    if (globals && globals->m_curWindow >= 0) SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
    if (curview) curview->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
}

// The variable tied to the dimension is updated first, so that the sketch is solved with the new
// value. Other sketches, links and constraint colours follow only if that regeneration reports
// success. The result is 0 only without a sketch; both callers ignore it.
short kvoDcmVcrDlgC::_ResolveAnimation() {
    DCM_UpdateVarFromDim(m_dimension);
    if (!m_sketch) return 0;
    if (DCM_SketchRegen(m_sketch, 1)) {
        DCM_UpdateAllSketches(m_dimension);
        LINKUIO_RegenAll(0);
        kvoList none;
        DCM_UpdateConstraintColors(none);
    }
    return 1;
}

void kvoDcmVcrDlgC::_DoStop() {
    if (m_timer) m_timer->Disable();
    // Taken before m_state is overwritten: only a run that is playing or paused has a text to
    // restore and a command to undo.
    const bool running = m_state == Play || m_state == Pause;
    if (running && m_dimension && m_sketch && m_valueText) {
        // The text goes back and the sketch is solved with it before the undo command is closed
        // and undone.
        std::snprintf(m_valueText->m_text, sizeof m_valueText->m_text, "%s", m_savedText);
        m_dimension->Regen();
        _ResolveAnimation();
        if (undo && undo->CommandOpen()) {
            undo->CloseList();
            UNDO_UndoCmd(1);
        }
    }
    m_state = Stop;
}

void kvoDcmVcrDlgC::_EnableVCRBtns(bool on) {
    for (unsigned id : kVcrButtons)
        EnableControl(id, on ? 1 : 0);
}

void kvoDcmVcrDlgC::_ConfigDlgByState() {
    const bool stopped = m_state == Stop;
    const bool playing = m_state == Play;
    for (unsigned id : {kStartField, kEndField, kStepsField, kDelayField, kLoopBox, kReboundBox})
        EnableControl(id, stopped ? 1 : 0);
    ShowControl(114, playing ? 0 : 1);
    ShowControl(115, playing ? 1 : 0);
    PROMPT_EnableStatus(stopped ? 1 : 0);
    // Entry i belongs to control 112 + i, so on[2] is 114 and on[4] is 116. Whatever is not set
    // below ends up disabled.
    short on[7] = {};
    if (playing) {
        on[3] = on[4] = 1;
    } else if (m_state == Pause) {
        // Paused at frame 0 there is nothing to go back to, and at the last frame nothing to go
        // forward to, so those pairs are greyed.
        on[0] = on[1] = m_frame != 0;
        on[2] = 1;
        on[4] = 1;
        on[5] = m_frame < m_steps;
        on[6] = m_frame != m_steps;
    } else {
        on[2] = on[3] = _SettingsOK() ? 1 : 0;
    }
    for (unsigned i = 0; i < 7; ++i)
        EnableControl(112 + i, on[i]);
}

short kvoDcmVcrDlgC::FieldEvent(unsigned id, kvoEvent& event) {
    if (event.m_reason != kEvTextChange) return 0;
    kvoControl* c = FindCtl(id);
    // Text written by the dialog itself is not taken as typing; the members already hold those
    // values, at full precision.
    if (!c || c->QryAPISetText()) return 0;
    bool read = false;
    if (id == kStepsField) {
        unsigned n = 0;
        read = ReadSteps(*this, id, &n);
        if (read) m_steps = static_cast<unsigned short>(n);
    } else {
        double v = 0;
        read = ReadDouble(*this, id, &v);
        if (read) (id == kStartField ? m_startVal : id == kEndField ? m_endVal : m_delay) = v;
    }
    // Unreadable text keeps the old member value but disables the buttons, so a run cannot start
    // on a value the user no longer sees.
    _EnableVCRBtns(read && _SettingsOK());
    event.SetHandled();
    return 1;
}

short kvoDcmVcrDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    switch (id) {
    case kvoIdDialog:
        if (r == 257) {
            if (!m_timer) {
                SetControlText(kGroup, "ERROR: _pVcrTimer == NIL");
                for (unsigned c = 101; c <= 111; ++c)
                    EnableControl(c, 0);
                _EnableVCRBtns(false);
                return 0;
            }
            SetControlText(kStartField, m_startVal, 16, 0);
            SetControlText(kEndField, m_endVal, 16, 0);
            SetControlText(kStepsField, m_steps);
            SetControlText(kDelayField, m_delay, 16, 0);
            if (auto* b = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kLoopBox)))
                b->SetChecked(m_loop);
            if (auto* b = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kReboundBox)))
                b->SetChecked(m_rebound);
            ShowControl(114, 1);
            ShowControl(115, 0);
            // Showing the dialog starts the animation at once when a dimension is set and the
            // settings are valid.
            SetDimToAnimate(m_dimension, 1);
        } else if (r == 258) {
            // On closing, the run is stopped and its text restored, then the dimension is let go
            // so that nothing refers to it afterwards.
            _SetState(Stop);
            SetDimToAnimate(nullptr, 0);
        }
        return 0;
    case kStartField:
    case kEndField:
    case kStepsField:
    case kDelayField:
        return FieldEvent(id, event);
    case kLoopBox:
    case kReboundBox:
        if (r == kEvCheckClick) {
            auto* b = dynamic_cast<kvoCheckBtnControl*>(FindCtl(id));
            const short on = b && b->IsChecked() == 1 ? 1 : 0;
            (id == kLoopBox ? m_loop : m_rebound) = on;
            event.SetHandled();
            return 1;
        }
        return 0;
    default:
        if (id >= 112 && id <= 118 && r == kEvPushClick) {
            // The button's id is cast directly to the request, so the enumerators and the control
            // ids 112 to 118 must keep the same numbers.
            _SetState(static_cast<_enumStates>(id));
            event.SetHandled();
            return 1;
        }
        return 0;
    }
}
