#pragma once
// The "IGES Import Results" dialog that follows an IGES import: the translator's conversion
// statistics of its last translation in five rows, each with two counts and the second as a
// share of the first.

#include "interaction/ui/dialogc.h"

#include <cstdint>
#include <functional>
#include <string>

class kvoIGESResultsDlgC;

// A test's look at the shown dialog in place of the modal loop; it ends as OK does.
using DLG_IGESResultsResponder = std::function<void(kvoIGESResultsDlgC& dialog)>;
DLG_IGESResultsResponder& DLG_IGESResultsResponderSlot();

// The share text of a row: b / a x 100 truncated ("%d%%"), "0%" when a is 0.
std::string IGESRESULTS_Share(int32_t a, int32_t b);

class kvoIGESResultsDlgC : public kvoDialog {
public:
    kvoIGESResultsDlgC(unsigned value, unsigned flags);
    ~kvoIGESResultsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    // 0 whatever the user does.
    short Manage() override;

    // The controls of row 0 to 4: its caption, first and second count and share.
    static unsigned CaptionId(int row) { return 101 + 4 * unsigned(row); }
    static unsigned FirstId(int row) { return 102 + 4 * unsigned(row); }
    static unsigned SecondId(int row) { return 103 + 4 * unsigned(row); }
    static unsigned ShareId(int row) { return 104 + 4 * unsigned(row); }
    static constexpr unsigned kNote = 121;

private:
    void Shown();
};
