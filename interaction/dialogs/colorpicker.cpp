// The named colour group: its name list, the name of a colour, channels typed and slid, and
// the swatch.
#include "interaction/dialogs/colorpicker.h"

#include "foundation/strings/istring.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/dialogc.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Keeps a drop-down of colour names, three number fields and three sliders in step with one RGB
// colour. The picker stores no colour: the dialog passes one in to be shown and reads back what
// was chosen, typed or slid. What it does store is m_order, the map from list position to
// colour-table index. FillNames builds that map and both SyncDropDown and ChosenColour go through
// it, so it has to run before they can find a name. An absent table or an index out of range
// counts as an empty name, which lets sorting and filling work regardless.
const char* NameOf(int32_t index) {
    return rgbTable && index >= 0 && index < RGBTableClass::kSize ? rgbTable->entries[index].name
                                                                  : "";
}

} // namespace

// The sorted elements are table indices, so each is looked up before comparing. Capitals come
// before small letters: "Red" sorts ahead of "blue".
int _MyColorCmp(const void* a, const void* b) {
    return std::strcmp(NameOf(*static_cast<const int32_t*>(a)),
                       NameOf(*static_cast<const int32_t*>(b)));
}

kvoNamedColorPicker::kvoNamedColorPicker(Ids const& ids) : m_ids(ids) {
    // -1 marks a position not filled yet; SyncDropDown and ChosenColour pass over negative
    // entries.
    for (int32_t& i : m_order)
        i = -1;
}

void kvoNamedColorPicker::AddControls(kvoDialog& d, kvoRect const& dropDown,
                                      kvoRect const labels[3], kvoRect const fields[3],
                                      kvoRect const sliders[3]) {
    d.AddControl(new kvoDropDownControl(&d, m_ids.dropDown, 0x10000000u, dropDown));
    for (int c = 0; c < 3; ++c) {
        // Text ids 548, 549 and 550 go with channels 0, 1 and 2, in the order Channel uses.
        d.AddControl(new kvoTextControl(&d, m_ids.labels[c], 4, SS_Text(unsigned(548 + c)).c_str(),
                                        labels[c]));
        d.AddControl(new kvoEditControl(&d, m_ids.fields[c], 0, "", fields[c]));
        auto* slider = new kvoSliderControl(&d, m_ids.sliders[c], 0x10000000u, sliders[c]);
        d.AddControl(slider);
        slider->SetMinMax(static_cast<unsigned short>(0), static_cast<unsigned short>(255));
        slider->SetStepIncr(static_cast<unsigned short>(4));
        slider->SetPageIncr(static_cast<unsigned short>(32));
    }
}

void kvoNamedColorPicker::FillNames(kvoDialog& d) {
    auto* list = dynamic_cast<kvoDropDownControl*>(d.FindCtl(m_ids.dropDown));
    for (int32_t i = 0; i < 256; ++i)
        m_order[i] = i;
    std::qsort(m_order, 256, sizeof m_order[0], &_MyColorCmp);
    // The order is already built at this point, so Order() is valid even when the dialog has no
    // such list.
    if (!list) return;
    list->Reset();
    // Entries with an empty name are added too; leaving one out would shift the later positions
    // against m_order.
    for (int32_t p = 0; p < 256; ++p)
        list->AddItem(NameOf(m_order[p]), unsigned(m_order[p]));
}

void kvoNamedColorPicker::SyncDropDown(kvoDialog& d, RGB8 const& colour) const {
    auto* list = dynamic_cast<kvoDropDownControl*>(d.FindCtl(m_ids.dropDown));
    if (!list) return;
    // Without a table the name stays empty, the search below ends at once and the list is told to
    // select no item.
    char name[80] = {};
    if (rgbTable) rgbTable->RGBToName(colour, name, sizeof name, 0);
    // Exactly that text: the platform's own lookup ignores case, and "Red" is not "red".
    unsigned found = 0xFFFFFFFFu;
    for (unsigned p = 0; p < 256 && name[0]; ++p)
        if (m_order[p] >= 0 && std::strcmp(NameOf(m_order[p]), name) == 0) {
            // When several entries share the name, the first position in sorted order wins.
            found = p;
            break;
        }
    list->SetCurItem(found);
}

bool kvoNamedColorPicker::ChosenColour(kvoDialog& d, RGB8* colour) const {
    auto* list = dynamic_cast<kvoDropDownControl*>(d.FindCtl(m_ids.dropDown));
    unsigned p = 0xFFFFFFFFu;
    // p is checked against 256 before it indexes m_order. On each false return the caller's colour
    // is left untouched.
    if (!list || !rgbTable || !list->GetCurItem(&p, nullptr, 0) || p >= 256 || m_order[p] < 0)
        return false;
    short ok = 0;
    const RGB8 c = rgbTable->IndexToRGB(m_order[p], &ok);
    if (!ok) return false;
    *colour = c;
    return true;
}

void kvoNamedColorPicker::ShowChannels(kvoDialog& d, RGB8 const& colour) const {
    // Channel needs a colour it could modify, hence the copy of the const argument.
    RGB8 c = colour;
    for (int i = 0; i < 3; ++i)
        d.SetControlText(m_ids.fields[i], static_cast<unsigned int>(Channel(c, i)));
}

void kvoNamedColorPicker::SetSlider(kvoDialog& d, int channel, unsigned value) const {
    // The limit comes before the narrowing cast: 65536 would otherwise turn into 0 instead of 255.
    if (auto* s = dynamic_cast<kvoSliderControl*>(d.FindCtl(m_ids.sliders[channel])))
        s->SetValue(static_cast<unsigned short>(value > 255 ? 255 : value));
}

bool kvoNamedColorPicker::SliderValue(kvoDialog& d, int channel, unsigned* value) const {
    auto* s = dynamic_cast<kvoSliderControl*>(d.FindCtl(m_ids.sliders[channel]));
    unsigned short v = 0;
    if (!s || !s->GetValue(v)) return false;
    *value = v > 255 ? 255u : v;
    return true;
}

int kvoNamedColorPicker::FieldChannel(unsigned id) const {
    for (int c = 0; c < 3; ++c)
        if (m_ids.fields[c] == id) return c;
    return -1;
}

int kvoNamedColorPicker::SliderChannel(unsigned id) const {
    for (int c = 0; c < 3; ++c)
        if (m_ids.sliders[c] == id) return c;
    return -1;
}

bool kvoNamedColorPicker::ReadChannel(kvoDialog const& d, unsigned fieldId, unsigned* channel) {
    double v = 0;
    // NaN and infinity are turned away here because converting them to unsigned below would be
    // undefined.
    if (!d.GetControlText(fieldId, &v) || !std::isfinite(v)) return false;
    // The sign is dropped and the fraction cut off, so -12.7 reads as 12.
    v = std::floor(std::fabs(v));
    // Above 255 the slider already stands at its end; the colour follows it rather than
    // wrapping to the number's low byte.
    *channel = v > 255 ? 255u : unsigned(v);
    return true;
}

// Returns a reference, so a caller can also write through it. Any channel other than 0 and 1 means
// blue.
unsigned char& kvoNamedColorPicker::Channel(RGB8& colour, int channel) {
    return channel == 0 ? colour.red : channel == 1 ? colour.green : colour.blue;
}

void kvoNamedColorPicker::PaintSwatches(kvoDialog& d, RGB8 const* colours, kvoRect const* swatches,
                                        int n) {
    if (!d.GetSysObj()) return;
    // The drawing calls below name no window, so the dialog's has to be made current first.
    SYS_SetCurrentDialogWindow(d.GetSysObj());
    for (int i = 0; i < n; ++i) {
        G2D_setRGBcolor(colours[i]);
        G2D_rect(2, swatches[i].left, swatches[i].top, swatches[i].right, swatches[i].bottom, 0);
    }
    G2D_setRGBcolor(RGB8(0, 0, 0));
    // The frames get a pass of their own after all the fills, so the fill of an adjoining swatch
    // cannot cover a frame already drawn.
    for (int i = 0; i < n; ++i)
        G2D_rect(5, swatches[i].left, swatches[i].top, swatches[i].right, swatches[i].bottom, 0);
}

void kvoNamedColorPicker::InvalidateSwatch(kvoDialog& d, kvoRect const& swatch) {
    if (d.GetSysObj()) SYS_InvalidateRect(d.GetSysObj(), swatch, 0);
}
