#pragma once
// The named colour group of the dialogs that edit one colour at a time: a drop-down of the
// colour table's listed names, a field and a slider per channel, and a swatch the dialog paints.

#include "platform/system/sys_rgb.h"
#include "platform/ui/kvorect.h"

#include <cstdint>

class kvoDialog;

// Quick-sort order of two colour-table indices: the byte-wise order of their names.
int _MyColorCmp(const void* a, const void* b);

class kvoNamedColorPicker {
public:
    // The drop-down, then red, green and blue: label, field and slider of each.
    struct Ids {
        unsigned dropDown;
        unsigned labels[3];
        unsigned fields[3];
        unsigned sliders[3];
    };
    explicit kvoNamedColorPicker(Ids const& ids);

    // Creates the group's controls in the dialog at the given rectangles.
    void AddControls(kvoDialog& d, kvoRect const& dropDown, kvoRect const labels[3],
                     kvoRect const fields[3], kvoRect const sliders[3]);
    // The listed names in byte-wise order; list position p stands for entry Order()[p].
    void FillNames(kvoDialog& d);
    // Selects the name of the colour's first exactly equal entry, or no item.
    void SyncDropDown(kvoDialog& d, RGB8 const& colour) const;
    // The colour of the chosen name; false when no name is chosen.
    bool ChosenColour(kvoDialog& d, RGB8* colour) const;
    // The channel fields show the colour.
    void ShowChannels(kvoDialog& d, RGB8 const& colour) const;
    void SetSlider(kvoDialog& d, int channel, unsigned value) const;
    bool SliderValue(kvoDialog& d, int channel, unsigned* value) const;

    // Which channel a field or slider id is; -1 for neither.
    int FieldChannel(unsigned id) const;
    int SliderChannel(unsigned id) const;
    unsigned FieldId(int channel) const { return m_ids.fields[channel]; }
    unsigned DropDownId() const { return m_ids.dropDown; }
    int32_t const* Order() const { return m_order; }

    // A typed channel: its value as a non-negative whole number, kept to 0 to 255 (a larger
    // number is 255, as its slider shows); false when the text does not read.
    static bool ReadChannel(kvoDialog const& d, unsigned fieldId, unsigned* channel);
    static unsigned char& Channel(RGB8& colour, int channel);

    // Fills each swatch in its colour, then frames them all in black.
    static void PaintSwatches(kvoDialog& d, RGB8 const* colours, kvoRect const* swatches, int n);
    static void InvalidateSwatch(kvoDialog& d, kvoRect const& swatch);

private:
    Ids m_ids;
    int32_t m_order[256];
};
