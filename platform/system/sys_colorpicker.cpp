// The colour picker window over the layer's modal form.

#include "platform/system/sys_colorpicker.h"

#include "foundation/system/sys_beep.h"
#include "platform/system/sys_formdialog.h"

#include <cairo.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// The fields are reached as kRed + i, so the three channel ids must stay consecutive and in the
// order of rgb.
constexpr short kRed = 11, kGreen = 12, kBlue = 13, kSwatch = 20;

// Three number fields and a swatch that follows them. A text change invalidates the swatch, the
// layer answers with an owner-draw event, and Paint reads the fields afresh, so no colour is
// stored in the form.
class ColourPickerForm : public SysFormDialog {
public:
    ColourPickerForm(const char* title, const int rgb[3]) : SysFormDialog(title, "OK", 150) {
        const char* labels[3] = {"Red", "Green", "Blue"};
        for (int i = 0; i < 3; ++i) {
            char text[8];
            std::snprintf(text, sizeof text, "%d", rgb[i]);
            Row(16 + 28 * i, labels[i], kCtlEdit, static_cast<short>(kRed + i), text, 60);
        }
        // Without a dialog m_swatch stays 0, which the methods below take as no swatch.
        if (Valid()) {
            const kvoRect r = SysFormRect(250, 16, 400, 92);
            m_swatch = SYS_CreateOwnerDraw(DialogObject()->GetSysObj(), kSwatch, r, 0, 0);
            m_swatchItem = SysFormItem(m_swatch, kSwatch, kCtlOwnerDraw, r);
        }
    }

    // The swatch is one of the form's items: the layer paints it with them.
    void IterateControls(SysControlIterator& iterator) override {
        SysFormDialog::IterateControls(iterator);
        if (m_swatch) iterator.Item(&m_swatchItem);
    }
    SysToolkitControl* FindControl(uint32_t id) override {
        if (m_swatch && id == kSwatch) return &m_swatchItem;
        return SysFormDialog::FindControl(id);
    }

    // The colour the fields give; false while one of them is not a channel value.
    bool Colour(int rgb[3]) {
        // Channels before a failing one are already written, so rgb is meant for use only after
        // true.
        for (int i = 0; i < 3; ++i)
            if (!SYS_ParseColorChannel(Text(static_cast<short>(kRed + i)).c_str(), &rgb[i]))
                return false;
        return true;
    }

    void SysDispatchEvent(uint32_t id, SysToolkitEvent& e) override {
        if (e.reason == kEvOwnerDraw && id == kSwatch) {
            Paint();
            return;
        }
        // The event still goes on to the base class after the swatch is marked for redrawing.
        if (e.reason == kEvTextChange && m_swatch) SYS_InvalidateRect(m_swatch, 0);
        SysFormDialog::SysDispatchEvent(id, e);
    }

private:
    void Paint() {
        ControlClass* c = SYS_ControlRecord(m_swatch);
        if (!c || !c->window) return;
        int rgb[3] = {255, 255, 255};
        // While a field is empty or out of range, the swatch turns plain grey.
        const bool valid = Colour(rgb);
        cairo_t* cr = WM_BeginDraw(c->window);
        if (!cr) return;
        const kvoRect& r = c->bounds;
        cairo_rectangle(cr, r.left + 1, r.top + 1, r.right - r.left - 1, r.bottom - r.top - 1);
        if (valid)
            cairo_set_source_rgb(cr, rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
        else
            cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_fill(cr);
        WM_EndDraw(c->window, cr);
    }

    uint32_t m_swatch = 0;
    SysFormItem m_swatchItem{0, 0, 0, kvoRect{}};
};

// Scales 0..65535 to 0..255, rounding down: 32768 gives 127.
int ToByte(unsigned short v) {
    return static_cast<int>(v * 255u / 65535u);
}

} // namespace

bool SYS_ParseColorChannel(const char* text, int* value) {
    if (!text) return false;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    // strtol alone would take a sign or an empty text; needing a digit first refuses "-1" and
    // "+5".
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    while (end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // Only blanks may follow the digits: "12 " is 12, "12x" fails. A number too long for strtol
    // comes back as its largest long and fails the range.
    if (!end || *end || v < 0 || v > 255) return false;
    if (value) *value = static_cast<int>(v);
    return true;
}

bool SYS_RunColorPicker(const char* title, const unsigned short start[3],
                        unsigned short picked[3]) {
    const int from[3] = {ToByte(start[0]), ToByte(start[1]), ToByte(start[2])};
    ColourPickerForm form(title ? title : "", from);
    if (!form.Valid()) return false;
    int rgb[3] = {from[0], from[1], from[2]};
    const bool ok = form.Run([&] {
        if (form.Colour(rgb)) return true;
        // OK stays pressed in vain until every channel is a number from 0 to 255.
        SYS_Beep(1);
        return false;
    });
    if (!ok) return false;
    // 65535 is 255 times 257, so a channel of 127 becomes 32639 and ToByte turns that back into
    // 127.
    for (int i = 0; i < 3; ++i)
        picked[i] = static_cast<unsigned short>(rgb[i] * 65535 / 255);
    return true;
}
