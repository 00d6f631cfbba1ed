#pragma once
// What the shader editors (the material editor and the environment-map editor) share: the
// preview countdown of ten tenths after the last change, the help line's text, the Update
// button's caption, the float slider's range and the colour page's rows of named colour and
// red, green and blue channels.

#include "interaction/ui/dialogc.h"
#include "platform/system/sys_rgb.h"
#include "platform/system/sys_timer.h"

#include <functional>
#include <string>

class kvoDropDownControl;
class kvoSliderControl;

// Ten tenths after the last change: each tick shows what is left, the last shows the plain
// caption again and then runs Expired.
class PreviewCountdown : public kvoTimer {
public:
    explicit PreviewCountdown(std::function<void(unsigned)> show);
    void StartIt();
    void StopIt();
    // Starts the count again from ten.
    void Restart();
    // The automatic-update box clicked: off stops the count, on starts it when an update is due.
    void AutoUpdateSwitched(bool on, bool pending);
    void Trigger(unsigned event) override;
    int32_t Countdown() const { return m_countdown; }

protected:
    virtual void Expired() {}

private:
    std::function<void(unsigned)> m_show;
    int32_t m_countdown = 0;
};

// "Range: text - Hint: hint" (either part alone when the other is empty), cut after 511
// characters.
std::string SHPAGE_HelpText(const char* text, const char* hint);
// The Update button's caption: its text, and the seconds left while a countdown runs.
std::string SHPAGE_UpdateCaption(unsigned tenths);
// The float page's slider over minimum .. maximum in 140 steps (an open side at -1000 or
// 1000), stepping by a twentieth and paging by a fifth.
void SHPAGE_SetFloatSliderRange(kvoSliderControl* slider, double minimum, short minOpen,
                                double maximum, short maxOpen);

// The colour page's controls: the colour names sorted byte-wise above three rows of label,
// channel field and slider (0 to 255, step 4, page 32), and the swatch below them. Item i of
// the names is colour-table entry Sorted(i).
class ColourRows {
public:
    // names the drop-down's id; the red row's label, field and slider take names + 1 to
    // names + 3, green and blue the next threes.
    ColourRows(kvoDialog* dialog, kvoCtlPage& page, unsigned names, unsigned labelStyle);
    kvoDropDownControl* Names() const { return m_namesList; }
    kvoSliderControl* Slider(int channel) const { return m_sliders[channel]; }
    unsigned Field(int channel) const { return m_names + 2 + 3u * unsigned(channel); }
    int Sorted(unsigned item) const { return m_sorted[item]; }
    // Selects the name of the colour's first table entry, or none.
    void SyncNames(const RGB8& colour) const;
    // The colour of the selected name; false without one.
    bool SelectedColour(RGB8& colour) const;
    void InvalidateSwatch(short erase) const;
    void PaintSwatch(const RGB8& colour) const;

    // How a typed channel above 255 is kept: its low eight bits (the slider then at 255), or
    // 255.
    enum class Typed { kLowBits, kClamp };
    // A channel field's change or a channel slider's move: the colour, the slider or field,
    // the swatch and the name follow; a typed change and the end of a drag commit, a step or
    // page click only shows. echo[k] is set while the page writes field k itself. -1 when the
    // event is none of the rows'; else what DispatchEvent answers.
    short ChannelEvent(unsigned id, kvoEvent& event, RGB8& colour, short echo[3], Typed typed,
                       const std::function<void()>& commit) const;

private:
    kvoDialog* m_dialog;
    unsigned m_names;
    kvoDropDownControl* m_namesList = nullptr;
    kvoSliderControl* m_sliders[3] = {};
    int m_sorted[256] = {};
    kvoRect m_swatch{323, 156, 442, 202};
};

// The three channels of a colour by index (0 red, 1 green, 2 blue).
inline unsigned char& SHPAGE_Channel(RGB8& colour, int k) {
    return k == 0 ? colour.red : k == 1 ? colour.green : colour.blue;
}
