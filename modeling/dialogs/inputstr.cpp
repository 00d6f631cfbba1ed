// The one-line number prompt: a text, an edit field with the formatted value, OK and Cancel.

#include "modeling/dialogs/inputstr.h"

#include "modeling/base/strformat/strformat.h"
#include "modeling/cad_entities/core/stringtext.h"
#include "modeling/ui/ctrlbtn.h"
#include "modeling/ui/ctrledit.h"
#include "modeling/ui/ctrlslider.h"
#include "modeling/ui/expeval/expeval.h"

namespace {

class InputStrDlg : public kvoDialog {
public:
    InputStrDlg(const char* prompt, double value)
        : kvoDialog(kvoIdDialog, "", kvoRect(0, 0, 300, 110), kvoFlagModal, 0, "InputStr") {
        AddControl(
            new kvoTextControl(this, 101, 0, prompt ? prompt : "", kvoRect(10, 10, 289, 27)));
        char text[64];
        const char* shown = STR_Format(value, text, sizeof text, 1, 0);
        AddControl(new kvoEditControl(this, 102, 0, shown ? shown : "", kvoRect(10, 34, 289, 55)));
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
            char text[256] = {};
            GetControlText(102, text, sizeof text);
            m_ok = EXPEVAL_Expression(text, nullptr, &m_value, false) != 0;
            Terminate(m_ok ? 1 : 0);
            event.SetHandled();
            return 1;
        }
        return kvoDialog::DispatchEvent(id, event);
    }
    bool m_ok = false;
    double m_value = 0;
};

} // namespace

short DLG_InputStr(const char* prompt, double& value) {
    InputStrDlg dlg(prompt, value);
    if (!dlg.Manage() || !dlg.m_ok) return 0;
    value = dlg.m_value;
    return 1;
}
