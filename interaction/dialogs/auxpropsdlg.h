#pragma once
// The drawing view properties dialog: name, scale, frame corners, hidden-line dash, display
// options, shading and line modes and the five pen styles of one drawing view. It only carries
// values: the caller fills them before Manage and reads them after OK.

#include "interaction/ui/dialogc.h"

#include <functional>

class kvoAuxPropsDlgC : public kvoDialog {
public:
    enum : unsigned {
        kName = 102,
        kRenderMode = 104,
        kShadeMode = 106,
        kLineMode = 108,
        kScale = 110,
        kDash = 112,
        kCornerGroup = 113,
        kX1 = 115,
        kX2 = 117,
        kY1 = 119,
        kY2 = 121,
        kClearBackground = 122,
        kShowFrame = 123,
        kShowName = 124,
        kShowScale = 125,
        kSectionHatch = 126,
        kSectionOnly = 127,
        kFlatten = 128,
        kManualRegen = 129,
        kSimplify = 130,
        kPenStyle1 = 131, // to 135
        kPenLabel1 = 136, // to 140
        kPenGroup = 141,
    };
    static constexpr unsigned kNameMax = 254;

    // userValue and flags go to the dialog (callers pass 0 and 1).
    kvoAuxPropsDlgC(unsigned userValue, unsigned flags);
    ~kvoAuxPropsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    void SetName(const char* name);
    // Copies the name into buffer (at most size - 1 bytes); with no buffer, the dialog's own.
    const char* GetName(char* buffer, unsigned size) const;

    double scale = 1.0;
    short nameEditable = 1;
    // The frame's corners in the sheet view's coordinates, inches.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    short clearBackground = 0, showFrame = 0, showName = 0, showScale = 0;
    short flatten = 0, manualRegen = 0, simplify = 0;
    unsigned renderMode = 0, shadeMode = 0, lineMode = 0;
    double dashLength = 0; // on the sheet, inches
    short sectionShown = 0, sectionHatch = 0, sectionOnly = 0;
    // 0 none, 1 the default style, else a style's number.
    unsigned penStyles[5] = {0, 0, 0, 0, 0};

private:
    short evtDLG_AuxProps(kvoEvent& event);
    short evtDD_Shade(kvoEvent& event);
    short evtDD_WireframeMode(kvoEvent& event);
    short evtCHK_DrawName(kvoEvent& event);
    short evtSYS_OID_OK(kvoEvent& event);
    short evtSYS_OID_CANCEL(kvoEvent& event);
    void _GreyPenStylesGRP();
    // The field's value in inches: the given one when the user left the field alone.
    double ReadLength(unsigned id, double given) const;
    static int LengthSlot(unsigned id);

    char m_name[kNameMax + 1] = {};
    // Whether the user typed into each corner field and the dash field.
    bool m_typed[5] = {};
};

// A test's script in place of the modal loop: handed the shown dialog, it may dispatch events
// to it; nonzero presses OK (a refused OK then counts as Cancel), 0 cancels.
using DLG_AuxPropsResponder = std::function<short(kvoAuxPropsDlgC& dialog)>;
DLG_AuxPropsResponder& DLG_AuxPropsResponderSlot();
