// The value prompts: one field for a text or a number, three for a point.

#include "interaction/dialogs/inputstr.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/expeval/expeval.h"
#include "platform/system/sys_toolkit.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr short kBuffer = 32;

} // namespace

kvoInputStrDlgC::kvoInputStrDlgC(kvoDialog* parent, const char* prompt, char* text, short maxLength,
                                 unsigned mode, unsigned flags)
    : kvoDialog(parent, kvoIdDialog, SS_Text(kStr3536_InputString).c_str(),
                kvoRect(50, 50, 210, 131), flags, mode, "Input String"),
      m_prompt(prompt), m_text(text), m_maxLength(maxLength), m_hasParent(parent != nullptr) {
    AddControl(new kvoGroupControl(this, kGroup, 0, SS_Text(kStr5070_Value).c_str(),
                                   kvoRect(4, 4, 156, 46)));
    AddControl(new kvoEditControl(this, kField, 0x20000000, "", kvoRect(8, 20, 152, 41)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(4, 54, 76, 77)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0x20000000, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(85, 54, 157, 77)));
    SwapBounds(kvoIdOK, kvoIdCancel);
    // Asked from another dialog, the prompt stands over it rather than where it was last.
    RestorePosition(parent ? 0x40000004u : 0x10000000u, 0);
}

kvoInputStrDlgC::~kvoInputStrDlgC() {
    if (!m_hasParent) SavePosition();
}

short kvoInputStrDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    if (id == kvoIdDialog && reason == 257) {
        SetControlText(kGroup, m_prompt ? m_prompt : "");
        SetControlText(kField, m_text ? m_text : "");
        if (auto* field = dynamic_cast<kvoEditControl*>(FindCtl(kField))) {
            field->SetFocus(true);
            field->SelectAll();
            static_cast<kvoEventDlg&>(event).m_focusSet = 1;
        }
    } else if (id == kvoIdOK && reason == kEvPushClick) {
        if (m_text && m_maxLength > 0) {
            std::vector<char> typed(size_t(m_maxLength) + 1, 0);
            GetControlText(kField, typed.data(), short(m_maxLength + 1));
            std::snprintf(m_text, size_t(m_maxLength), "%s", typed.data());
        }
        Terminate(1);
    } else if (id == kvoIdCancel && reason == kEvPushClick) {
        Terminate(0);
    } else {
        return kvoDialog::DispatchEvent(id, event);
    }
    event.SetHandled();
    return 1;
}

kvoInputXYZDlgC::kvoInputXYZDlgC(const char* prompt, double& x, double& y, double& z, unsigned mode,
                                 unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2711_InputXYZ).c_str(), kvoRect(302, 97, 475, 223), flags,
                mode, "Input XYZ"),
      m_x(x), m_y(y), m_z(z) {
    AddControl(
        new kvoGroupControl(this, 101, 0, SS_Text(kStr2271_Point).c_str(), kvoRect(4, 4, 107, 93)));
    const unsigned labels[3] = {2521, 2522, 2523};
    const short tops[3] = {24, 46, 69}, fieldTops[3] = {21, 43, 66}, fieldBottoms[3] = {40, 63, 85};
    for (int i = 0; i < 3; ++i) {
        AddControl(new kvoTextControl(this, unsigned(-1), 0, SS_Text(labels[i]).c_str(),
                                      kvoRect(13, tops[i], 31, short(tops[i] + 13))));
        AddControl(new kvoEditControl(this, unsigned(kX + i), 0, "",
                                      kvoRect(40, fieldTops[i], 98, fieldBottoms[i])));
    }
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(115, 11, 169, 34)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0x20000000, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(115, 38, 169, 61)));
    AddControl(
        new kvoTextControl(this, kPrompt, 2, prompt ? prompt : "", kvoRect(10, 103, 163, 116)));
    AddControl(new kvoBoxControl(this, unsigned(-1), 4, kvoRect(4, 97, 169, 121)));
    RestorePosition(0x10000000u, 0);
}

kvoInputXYZDlgC::~kvoInputXYZDlgC() {
    SavePosition();
}

short kvoInputXYZDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    double* values[3] = {&m_x, &m_y, &m_z};
    if (id == kvoIdDialog && reason == 257) {
        for (int i = 0; i < 3; ++i)
            SetControlText(unsigned(kX + i), *values[i], 16, 1);
    } else if (id == kvoIdOK && reason == kEvPushClick) {
        // Each field on its own: one that does not evaluate keeps its value.
        for (int i = 0; i < 3; ++i) {
            double v = 0;
            if (GetControlText(unsigned(kX + i), &v)) *values[i] = v;
        }
        Terminate(1);
    } else if (id == kvoIdCancel && reason == kEvPushClick) {
        Terminate(0);
    } else {
        return kvoDialog::DispatchEvent(id, event);
    }
    event.SetHandled();
    return 1;
}

short DLG_ReadShort(const char* text, short& value) {
    if (!text) return 0;
    // Read as a long: a number out of the 16-bit range is refused, not wrapped.
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || n < SHRT_MIN || n > SHRT_MAX) return 0;
    value = short(n);
    return 1;
}

short DLG_InputStr(const char* prompt, short& value) {
    char text[kBuffer];
    std::snprintf(text, sizeof text, "%hd", value);
    kvoInputStrDlgC d(nullptr, prompt, text, kBuffer, 0, kvoFlagModal);
    if (!d.Manage()) return 0;
    return DLG_ReadShort(text, value);
}

short DLG_InputStr(const char* prompt, double& value) {
    char text[kBuffer] = {};
    const char* shown = STR_Format(value, text, sizeof text, 1, 0);
    if (!shown || !*shown) return 0;
    if (shown != text) std::snprintf(text, sizeof text, "%s", shown);
    kvoInputStrDlgC d(nullptr, prompt, text, kBuffer, 0, kvoFlagModal);
    if (!d.Manage()) return 0;
    double v = 0;
    if (!EXPEVAL_Expression(text, nullptr, &v, false)) return 0;
    value = v;
    return 1;
}

short DLG_InputXYZ(const char* prompt, double& x, double& y, double& z) {
    kvoInputXYZDlgC d(prompt, x, y, z, 0, kvoFlagModal);
    return d.Manage();
}

DLG_InputTextResponder& DLG_InputTextResponderSlot() {
    static DLG_InputTextResponder responder;
    return responder;
}

short DLG_InputText(kvoDialog* parent, const char* prompt, char* text, short size) {
    if (!text || size < 1) return 0;
    if (DLG_InputTextResponder& responder = DLG_InputTextResponderSlot())
        return responder(prompt, text, size);
    std::vector<char> buffer(size_t(size), 0);
    std::snprintf(buffer.data(), buffer.size(), "%s", text);
    kvoInputStrDlgC d(parent, prompt, buffer.data(), size, 0, kvoFlagModal);
    if (!d.Manage()) return 0;
    std::snprintf(text, size_t(size), "%s", buffer.data());
    return 1;
}
