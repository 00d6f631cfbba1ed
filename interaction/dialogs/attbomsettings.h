#pragma once
// The bill-of-materials settings dialog: the table's text height, the corner of the table at
// the picked point (1 upper left, 2 upper right, 3 lower right, 4 lower left) and two options.
// The height accepted last is offered next time; the attributes palette puts it back to 0.2.

#include "interaction/ui/dialogc.h"

class kvoCheckBtnControl;
class kvoRadioBtnControl;

extern double gAttBomTextHeight;

class kvoBOMOptsDlgC : public kvoDialog {
public:
    enum : unsigned {
        kOk = 98,
        kCancel = 99,
        kHeightLabel = 101,
        kHeight = 102,
        kUpperLeft = 103,
        kUpperRight = 104,
        kLowerLeft = 105,
        kLowerRight = 106,
        kSecond = 107,
        kFirst = 108,
    };
    kvoBOMOptsDlgC(double height, short first, short second, short placement, unsigned value,
                   unsigned flags);
    ~kvoBOMOptsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    double m_height;
    short m_first, m_second, m_placement;

private:
    void Accept();

    kvoControl* m_edit = nullptr;
    kvoCheckBtnControl* m_firstBox = nullptr;
    kvoCheckBtnControl* m_secondBox = nullptr;
    kvoRadioBtnControl* m_radios[4] = {};
};

// Runs the dialog from gAttBomTextHeight and the passed options and placement; on Ok writes them all
// back (the height into gAttBomTextHeight too) and answers 1; on Cancel changes nothing, 0.
short DLG_AttBOMSettings(double* height, short* first, short* second, short* placement);
