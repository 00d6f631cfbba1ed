#pragma once
// The sketch options dialog: a length and a choice of four, kept in the dialog's own fields.
// Nothing reads them yet; the constraint palette opens it on a double click of Sketch Mode.

#include "interaction/ui/dialogc.h"

#include <string>

class kvoSketchDlgC : public kvoDialog {
public:
    enum : unsigned {
        kValue = 102,
        kFirst = 103,
        kSecond = 104,
        kThird = 105,
        kFourth = 106,
    };
    kvoSketchDlgC(unsigned userValue, unsigned flags);
    ~kvoSketchDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    short evtDLG_SketchOptions(unsigned id, kvoEvent& event);
    short evtSYS_OID_OK(unsigned id, kvoEvent& event);
    short evtSYS_OID_CANCEL(unsigned id, kvoEvent& event);

    short choices[4] = {1, 0, 0, 0};
    double value = 1.0; // inches

private:
    std::string m_shownText;
};

// Runs the dialog modally; 1 for OK.
short DLG_SketchOptions();
