// The IGES import results dialog.

#include "interaction/dialogs/igesresultsdlg.h"

#include "foundation/kernel/api_iges.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/exchange/iges/igesrw.h"
#include "platform/system/sys_toolkit.h"

#include <cstdio>

// Shows the counts of the last IGES translation as a table of five rows. The constructor lays out
// the table with placeholder texts, and Shown replaces them when event 257 arrives. Manage either
// runs the usual modal loop or, if the static responder slot holds a function, sends that event
// itself and lets the function look at the filled dialog. The row ids computed by the static
// methods tie the layout to the filling, so both have to use the same formulas.
DLG_IGESResultsResponder& DLG_IGESResultsResponderSlot() {
    static DLG_IGESResultsResponder responder;
    return responder;
}

std::string IGESRESULTS_Share(int32_t a, int32_t b) {
    // The test comes before the division, as the quotient for zero has no valid conversion to int.
    // For a = 3 and b = 2 the value 66.67 is cut to "66%"; a second count above the first gives
    // more than 100, as 4 and 5 give "125%".
    if (a == 0) return "0%";
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(double(b) / double(a) * 100.0));
    return text;
}

kvoIGESResultsDlgC::kvoIGESResultsDlgC(unsigned value, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2712_IGESImportResults).c_str(), kvoRect(0, 0, 354, 211),
                flags, value, "IGES Import Results") {
    RestorePosition(0x10000000u, 0);
    const short columns[4][2] = {{10, 150}, {154, 214}, {218, 278}, {282, 342}};
    // The headings are four consecutive strings starting at kStr2713_Kind, one for each column.
    for (int c = 0; c < 4; ++c)
        AddControl(new kvoTextControl(this, 0, 0, SS_Text(kStr2713_Kind + unsigned(c)).c_str(),
                                      kvoRect(columns[c][0], 8, columns[c][1], 22)));
    AddControl(new kvoBoxControl(this, 0, 0, kvoRect(10, 24, 342, 26)));
    // Each row takes four ids. Row 4 uses 117 to 120, just below kNote at 121, so a sixth row
    // would collide with the note. Its top is 32 + 18 * 4 = 104 and its bottom 118, which leaves
    // it above the closing rule at 124.
    for (int row = 0; row < 5; ++row) {
        const short top = static_cast<short>(32 + 18 * row);
        const short bottom = static_cast<short>(top + 14);
        AddControl(new kvoTextControl(this, CaptionId(row), 0,
                                      SS_Text(kStr2717_Shapes + unsigned(row)).c_str(),
                                      kvoRect(columns[0][0], top, columns[0][1], bottom)));
        AddControl(new kvoTextControl(this, FirstId(row), 0, "10000",
                                      kvoRect(columns[1][0], top, columns[1][1], bottom)));
        AddControl(new kvoTextControl(this, SecondId(row), 0, "10000",
                                      kvoRect(columns[2][0], top, columns[2][1], bottom)));
        AddControl(new kvoTextControl(this, ShareId(row), 0, "100%",
                                      kvoRect(columns[3][0], top, columns[3][1], bottom)));
    }
    AddControl(new kvoBoxControl(this, 0, 0, kvoRect(10, 124, 342, 126)));
    AddControl(new kvoTextControl(this, kNote, 0, SS_Text(kStr2722_CountsAreThoseOf).c_str(),
                                  kvoRect(10, 132, 260, 160)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(270, 134, 342, 156)));
    AddControl(new kvoTextControl(this, 122, 0, SS_Text(kStr2723_Translator).c_str(),
                                  kvoRect(10, 168, 120, 182)));
    AddControl(new kvoTextControl(this, 123, 0, SS_Text(kStr2724_OpenCASCADEIGESReader).c_str(),
                                  kvoRect(124, 168, 342, 182)));
    AddControl(new kvoTextControl(this, 124, 0, SS_Text(kStr2725_Units).c_str(),
                                  kvoRect(10, 186, 120, 200)));
    AddControl(new kvoTextControl(this, 125, 0, SS_Text(kStr5872_Inches).c_str(),
                                  kvoRect(124, 186, 342, 200)));
}

// Saves the position that the constructor restores for the next dialog of this kind.
kvoIGESResultsDlgC::~kvoIGESResultsDlgC() {
    SavePosition();
}

short kvoIGESResultsDlgC::Manage() {
    DLG_IGESResultsResponder& look = DLG_IGESResultsResponderSlot();
    if (!look) {
        kvoDialog::Manage();
        return 0;
    }
    // The modal loop is not entered on this path, so event 257 is sent by hand; without it the
    // responder would see the placeholder texts.
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(this, kvoIdDialog, shown);
    look(*this);
    return 0;
}

// Reads the statistics afresh and writes them over the placeholders. The counts start at zero, so
// one the call left alone would show as 0.
void kvoIGESResultsDlgC::Shown() {
    int32_t c[11] = {};
    xiges_get_conv_statistics(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10]);
    // The third count is not shown.
    const int pairs[5][2] = {{0, 1}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
    for (int row = 0; row < 5; ++row) {
        const int32_t a = c[pairs[row][0]], b = c[pairs[row][1]];
        // The results of FindCtl are used directly, so the constructor must have added a control
        // for each of these ids.
        FindCtl(FirstId(row))->SetText(static_cast<int>(a));
        FindCtl(SecondId(row))->SetText(static_cast<int>(b));
        FindCtl(ShareId(row))->SetText(IGESRESULTS_Share(a, b).c_str());
        // A row whose first count is 0 is disabled as a whole, caption included.
        const short on = a != 0 ? 1 : 0;
        for (unsigned id : {CaptionId(row), FirstId(row), SecondId(row), ShareId(row)})
            EnableControl(id, on);
    }
    // The constructor sets the import wording, so just the export case, igesrw_flag 0, has to
    // change the note and the title.
    if (igesrw_flag == 0) {
        FindCtl(kNote)->SetText(SS_Text(kStr2979_CountsAreThoseOf).c_str());
        SetText(SS_Text(kStr2980_IGESExportResults).c_str());
    }
}

short kvoIGESResultsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kvoIdDialog && event.m_reason == 257) {
        // The event is not marked as handled and goes on to the base class below, which still does
        // its own work for it.
        Shown();
    } else if (id == kvoIdOK && event.m_reason == kEvPushClick) {
        Terminate(0);
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}
