#pragma once
// The Line Pattern dialog: a line font from the line-font table, one row per font with its
// description aligned after the longest name, and the pattern scale in a field and a slider
// kept in step (0.1 to 10 on the slider; a typed scale may be larger, never below 0.1).

#include "interaction/ui/dialogc.h"

#include <string>
#include <vector>

class kvoListControl;
class kvoFloatControl;
class kvoSliderControl;

class kvoLinePatternDlgC : public kvoDialog {
public:
    enum : unsigned { kStyles = 101, kScale = 102, kSlider = 103 };
    kvoLinePatternDlgC(short lineFont, double scale, unsigned mode, unsigned flags);
    ~kvoLinePatternDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    short LineFont() const { return m_lineFont; }
    double Scale() const { return m_scale; }

private:
    short m_lineFont;
    double m_scale;
    short m_sliderSetting = 0;
    bool m_built = false;
    kvoListControl* m_list = nullptr;
    kvoFloatControl* m_field = nullptr;
    kvoSliderControl* m_slider = nullptr;
};

// The list rows of the line-font table: each name padded with blanks to the longest name, one
// blank, the description.
std::vector<std::string> DLG_LinePatternRows();
