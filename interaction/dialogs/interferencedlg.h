#pragma once
// The "Interference Check Results" dialog: the interference lines of the selected solids under
// their column captions, saved as a text table or printed as a paged report; OK answers
// whether the box keeping the interference solids is ticked.

#include "interaction/ui/dialogc.h"

#include <functional>
#include <string>
#include <vector>

class kvoCheckBtnControl;

class kvoInterferenceDlgDlgC : public kvoDialog {
public:
    enum : unsigned { kSave = 101, kPrint = 102, kKeep = 103, kList = 104 };
    kvoInterferenceDlgDlgC(unsigned flags, unsigned style);
    ~kvoInterferenceDlgDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

private:
    kvoCheckBtnControl* m_keep = nullptr;
};

// The report's lines as saved: title, one space, the captions, 110 hyphens, the lines.
std::vector<std::string> DLG_InterferenceReport(const std::vector<std::string>& lines);
// Result lines a page holds for a usable height and a line height: the page's own header takes
// five line heights, so every line stays inside the usable area; at least 1.
int DLG_InterferenceLinesPerPage(int usableHeight, int lineHeight);
// What a print placed: the page headers, each line's baseline, the usable height.
struct InterferencePrintLog {
    std::vector<std::string> headers;
    std::vector<int> baselines;
    int usableHeight = 0, lineHeight = 0;
};
// Prints the lines as a paged report; 1 when the job was delivered.
short DLG_PrintInterference(const std::vector<std::string>& lines,
                            InterferencePrintLog* log = nullptr);

// A test's script in place of the dialog: handed the lines, it answers the result.
using DLG_InterferenceResponder = std::function<short(const std::vector<std::string>& lines)>;
DLG_InterferenceResponder& DLG_InterferenceResponderSlot();

// Shows the lines; 1 when closed with OK and the keep box ticked, else 0 (and 0 after the
// alert when there is nothing to show).
short DLG_Interference(const std::vector<std::string>& lines);
