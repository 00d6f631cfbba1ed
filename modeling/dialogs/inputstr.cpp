// The one-line prompts: a text, an edit field with the formatted value or the starting text, OK
// and Cancel.

#include "modeling/dialogs/inputstr.h"

#include "modeling/base/strformat/strformat.h"
#include "modeling/cad_entities/core/stringtext.h"
#include "modeling/ui/ctrlbtn.h"
#include "modeling/ui/ctrledit.h"
#include "modeling/ui/ctrlslider.h"
#include "modeling/ui/expeval/expeval.h"

#include <cstdio>
#include <string>

namespace {

// Serves both prompts: m_text, fixed at construction, decides whether OK takes the typed text as
// it is or evaluates it as a number. The callers read the result from the public fields once
// Manage returns.
class InputStrDlg : public kvoDialog {
public:
    // Delegates with a null start, which makes this a number prompt; the edit field 102 already
    // exists when the body fills it with the formatted value.
    InputStrDlg(const char* prompt, double value) : InputStrDlg(nullptr, prompt, nullptr) {
        char text[64];
        const char* shown = STR_Format(value, text, sizeof text, 1, 0);
        SetControlText(102, shown ? shown : "");
    }
    // A text prompt when start is given.
    InputStrDlg(kvoDialog* parent, const char* prompt, const char* start)
        : kvoDialog(parent, kvoIdDialog, "", kvoRect(0, 0, 300, 110), kvoFlagModal, 0, "InputStr"),
          m_text(start != nullptr) {
        AddControl(
            new kvoTextControl(this, 101, 0, prompt ? prompt : "", kvoRect(10, 10, 289, 27)));
        AddControl(new kvoEditControl(this, 102, 0, start ? start : "", kvoRect(10, 34, 289, 55)));
        AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal,
                                         ENTU_StringText(128, "OK").c_str(),
                                         kvoRect(214, 70, 289, 93)));
        AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0,
                                         ENTU_StringText(129, "Cancel").c_str(),
                                         kvoRect(130, 70, 205, 93)));
        MoveCenter(0);
    }
    short DispatchEvent(unsigned id, kvoEvent& event) override {
        if (id == kvoIdOK && event.m_reason == 0x500) {
            // Zeroed so that the text is an empty string if nothing gets written to it.
            char text[256] = {};
            GetControlText(102, text, sizeof text);
            m_typed = text;
            // A text prompt skips the evaluation, so even an empty entry is accepted. A number
            // that fails to evaluate ends the dialog with 0, as a cancel would.
            m_ok = m_text || EXPEVAL_Expression(text, nullptr, &m_value, false) != 0;
            Terminate(m_ok ? 1 : 0);
            event.SetHandled();
            return 1;
        }
        return kvoDialog::DispatchEvent(id, event);
    }
    // Only a null start clears this; an empty starting string still makes a text prompt.
    bool m_text;
    bool m_ok = false;
    double m_value = 0;
    std::string m_typed;
};

} // namespace

short DLG_InputStr(const char* prompt, double& value) {
    InputStrDlg dlg(prompt, value);
    if (!dlg.Manage() || !dlg.m_ok) return 0;
    value = dlg.m_value;
    return 1;
}

DLG_InputTextResponder& DLG_InputTextResponderSlot() {
    static DLG_InputTextResponder responder;
    return responder;
}

short DLG_InputText(kvoDialog* parent, const char* prompt, char* text, short size) {
    // A size below 1 leaves no room even for the terminator.
    if (!text || size < 1) return 0;
    if (DLG_InputTextResponder& responder = DLG_InputTextResponderSlot())
        return responder(prompt, text, size);
    InputStrDlg dlg(parent, prompt, text);
    if (!dlg.Manage() || !dlg.m_ok) return 0;
    // Cuts to fit and always terminates: with size 4, "abcdef" becomes "abc".
    std::snprintf(text, static_cast<size_t>(size), "%s", dlg.m_typed.c_str());
    return 1;
}
