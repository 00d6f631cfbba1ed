// The Curvature Settings dialog.
#include "interaction/dialogs/curvatureoptsdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Edits two numbers kept in globals, a sample count and a scale, and redraws the current view with
// them. The constructor copies them into members, the show event (reason 257) writes the members
// into the edit fields, and typing re-runs the validation that gates OK and Apply. An accepted
// click takes the fields back into the members and from there into globals. Nothing reaches
// globals before such a click, so closing the dialog any other way keeps the values last applied.
const short EsHt = 20;
const short RowHt = EsHt + 5;
// The two rows need 2 * 25 + 5 = 55, but the lower button ends at 54 and wants 5 below it, so 59
// wins.
const short DlgHt = std::max<short>(2 * RowHt + 5, 59);

// Up to 16 decimals, trailing zeros removed.
std::string Decimal(double v, short places) {
    // Fixed notation keeps small scales readable: 0.0001 comes out as "0.0001", not as "1e-04".
    char text[64] = {};
    std::snprintf(text, sizeof text, "%.*f", places, v);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        // Zeros go only when there is a point, so a whole number printed without decimals keeps
        // its own. "1.0000000000000000" loses its zeros here and then the bare point, leaving "1".
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

// The whole text must read.
bool ReadUnsigned(const char* text, unsigned long* v) {
    if (!text || !*text) return false;
    // strtoul would also take leading blanks and a sign, and turn "-1" into a huge number, so
    // anything but digits is refused first. A number too long for the type comes back as the
    // largest unsigned long, which the range check in _ValidateInputs rejects.
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    char* end = nullptr;
    *v = std::strtoul(text, &end, 10);
    return end && !*end;
}

// Accepts what strtod does, exponents included, but only if nothing is left over and the result is
// finite; "inf" and "nan" fail. On failure *v keeps its value.
bool ReadDouble(const char* text, double* v) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const double d = std::strtod(text, &end);
    if (!end || *end || !std::isfinite(d)) return false;
    *v = d;
    return true;
}

} // namespace

DLG_CurvatureOptsResponder& DLG_CurvatureOptsResponderSlot() {
    static DLG_CurvatureOptsResponder responder;
    return responder;
}

// Without globals the members keep their defaults, 40 and 1.0. The fields are created empty and
// get their text at the show event. The base class takes flagsB ahead of flagsA.
kvoCurvatureOptsDlgC::kvoCurvatureOptsDlgC(unsigned flagsA, unsigned flagsB)
    : kvoDialog(kvoIdDialog, SS_Text(kStr4646_CurvatureSettings).c_str(), kvoRect(0, 0, 214, DlgHt),
                flagsB, flagsA, "Curvature Settings") {
    RestorePosition(0x10000000u, 0);
    if (globals) {
        m_scale = globals->m_curvatureScale;
        m_evaluations = uint32_t(globals->m_curvatureSamples);
    }
    const std::string evalTip =
        SS_Text(kStr5205_Evaluations) + " / " + SS_Text(kStr2851_Range) + ": 10 --> 4000";
    const std::string scaleTip =
        SS_Text(kStr5206_CurvatureScale) + " / " + SS_Text(kStr2851_Range) + ": 0.0001 --> 1000000";
    auto* evalLabel = new kvoTextControl(this, kEvalLabel, 4, SS_Text(kStr5205_Evaluations).c_str(),
                                         kvoRect(5, 8, 70, 21));
    AddControl(evalLabel);
    auto* evals = new kvoEditControl(this, kEvaluations, 0x20000000, "",
                                     kvoRect(74, 5, 134, short(5 + EsHt)));
    if (AddControl(evals)) {
        evalLabel->SetToolTipTxt(evalTip.c_str(), 0);
        evals->SetToolTipTxt(evalTip.c_str(), 0);
    }
    auto* scaleLabel = new kvoTextControl(this, kScaleLabel, 4, SS_Text(kStr873_Scale).c_str(),
                                          kvoRect(5, short(8 + RowHt), 70, short(21 + RowHt)));
    AddControl(scaleLabel);
    auto* scale = new kvoEditControl(this, kScale, 0x20000000, "",
                                     kvoRect(74, short(5 + RowHt), 134, short(5 + EsHt + RowHt)));
    if (AddControl(scale)) {
        scaleLabel->SetToolTipTxt(scaleTip.c_str(), 0);
        scale->SetToolTipTxt(scaleTip.c_str(), 0);
    }
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 0, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(154, 5, 209, 27)));
    AddControl(new kvoPushBtnControl(this, kvoIdApply, 1, SS_Text(kStr2159_Apply).c_str(),
                                     kvoRect(154, 32, 209, 54)));
}

kvoCurvatureOptsDlgC::~kvoCurvatureOptsDlgC() {
    SavePosition();
}

bool kvoCurvatureOptsDlgC::_ValidateInputs() {
    char text[256] = {};
    unsigned long n = 0;
    double s = 0;
    // Both fields are judged in full, so the shared text buffer is refilled for the second. The
    // limits are inclusive: 10 and 4000 pass, 9 and 4001 do not.
    const bool evals = GetControlText(kEvaluations, text, short(sizeof text)) &&
                       ReadUnsigned(text, &n) && n >= kMinEvaluations && n <= kMaxEvaluations;
    const bool scale = GetControlText(kScale, text, short(sizeof text)) && ReadDouble(text, &s) &&
                       s >= kMinScale && s <= kMaxScale;
    const bool ok = evals && scale;
    EnableControl(kvoIdOK, ok ? 1 : 0);
    EnableControl(kvoIdApply, ok ? 1 : 0);
    return ok;
}

// Relies on the caller having validated: it checks only that the texts read, not their limits. A
// field that does not read leaves its member as it was.
void kvoCurvatureOptsDlgC::_DoApply() {
    char text[256] = {};
    unsigned long n = 0;
    double s = 0;
    if (GetControlText(kEvaluations, text, short(sizeof text)) && ReadUnsigned(text, &n))
        m_evaluations = uint32_t(n);
    if (GetControlText(kScale, text, short(sizeof text)) && ReadDouble(text, &s)) m_scale = s;
    if (globals) {
        globals->m_curvatureScale = m_scale;
        globals->m_curvatureSamples = double(m_evaluations);
        if (globals->m_curWindow >= 0) SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
    }
    // The view at rest: the mode of the last repaint may be a drag's.
    if (curview) curview->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
    SYS_SetCursor(0);
}

short kvoCurvatureOptsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    if (id == kvoIdDialog && event.m_group == 1 && r == 257) {
        SetControlText(kEvaluations, std::to_string(m_evaluations).c_str());
        SetControlText(kScale, Decimal(m_scale, 16).c_str());
        // Validated once here, after both fields are filled, because changes written by the
        // program are skipped below.
        _ValidateInputs();
        return 0;
    }
    if ((id == kEvaluations || id == kScale) && r == kEvTextChange) {
        if (kvoControl* c = FindCtl(id); c && !c->QryAPISetText()) _ValidateInputs();
        event.SetHandled();
        return 1;
    }
    if ((id == kvoIdApply || id == kvoIdOK) && r == kEvPushClick) {
        // Checked again at the click itself; a refusal changes nothing and keeps the dialog open.
        // Apply and OK share the path, and only OK ends the dialog.
        if (!_ValidateInputs()) return 1;
        _DoApply();
        if (id == kvoIdOK) Terminate(1);
        event.SetHandled();
        return 1;
    }
    return 0;
}

short DLG_CurvatureOptions() {
    kvoCurvatureOptsDlgC d(0, 0x8000001u);
    if (DLG_CurvatureOptsResponder& responder = DLG_CurvatureOptsResponderSlot()) {
        // The show event is sent by hand because Manage is bypassed; without it the responder
        // would find empty fields.
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
        return responder(d);
    }
    return d.Manage();
}
