// The page-setup and print dialogs, built from the layer's native controls and run by their own
// modal loop over the event fetch.
#include "platform/system/sys_printdialogs.h"

#include "platform/system/sys_formdialog.h"

#include "foundation/applog/msglog.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_textcodec.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_universe.h"
#include "platform/system/sys_winmgr.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A page number typed into a field: 1 to 9999, or empty for the default.
bool PageNumber(const std::string& text, short fallback, short* out) {
    // Blank text, spaces included, takes the fallback, so an empty "To page" reads as 9999 and an
    // empty "From page" as 1.
    if (text.find_first_not_of(' ') == std::string::npos) {
        *out = fallback;
        return true;
    }
    char* end = nullptr;
    // strtol sets errno only on overflow and does not clear it, so a stale value would reject a
    // good number.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Trailing spaces are passed over so that "12 " is taken, while "12a" stops at the letter and
    // is refused below.
    while (end && *end == ' ')
        ++end;
    // The range test also guarantees that the cast to short below loses nothing.
    if (errno || !end || *end || v < 1 || v > 9999) return false;
    *out = static_cast<short>(v);
    return true;
}

} // namespace

uint32_t SYS_FrontPrintDialog() {
    return SYS_FrontFormDialog();
}

// The format is changed only after the dialog is confirmed. Drop-down item numbers are the indexes
// into papers and orientations, so a choice maps straight back to its entry.
short SYS_PageSetupDialog(SysPageFormat& format, const SysPrintDestination& dest) {
    SysFormDialog dlg("Page Setup", "OK", 150);
    if (!dlg.Valid()) return 0;
    const std::vector<SysPaper> papers = SYS_PrintPapers(dest);
    const uint32_t paper = dlg.Row(16, "Paper:", kCtlDropList, kPageDlgPaper);
    short current = 0;
    for (size_t i = 0; i < papers.size(); ++i) {
        SYS_AddDropDownItem(paper, static_cast<short>(i),
                            SYS_UTF8ToMacRoman(papers[i].name).c_str());
        // Papers are matched by name; when the destination does not offer the format's paper, the
        // first one is shown.
        if (papers[i].name == format.paper.name) current = static_cast<short>(i);
    }
    SYS_SetCurDropDownItem(paper, current);
    const uint32_t turn = dlg.Row(48, "Orientation:", kCtlDropList, kPageDlgOrientation);
    const char* names[] = {"Portrait", "Landscape", "Reverse portrait", "Reverse landscape"};
    for (short i = 0; i < 4; ++i)
        SYS_AddDropDownItem(turn, i, names[i]);
    // Must stay in the same order as the names above, since one index serves both.
    const short orientations[] = {kSysPortrait, kSysLandscape, kSysReversePortrait,
                                  kSysReverseLandscape};
    for (short i = 0; i < 4; ++i)
        if (orientations[i] == format.orientation) SYS_SetCurDropDownItem(turn, i);
    if (!dlg.Run([] { return true; })) return 0;
    const short p = dlg.Choice(kPageDlgPaper);
    // A choice outside the list leaves the format's paper as it was.
    if (p >= 0 && p < static_cast<short>(papers.size())) format.paper = papers[p];
    const short o = dlg.Choice(kPageDlgOrientation);
    if (o >= 0 && o < 4) format.orientation = orientations[o];
    return 1;
}

short SYS_PrintDialog(SysPrintSettings& settings) {
    SysFormDialog dlg("Print", "Print", 210);
    if (!dlg.Valid()) return 0;
    const std::vector<SysPrintDestination> dests = SYS_PrintDestinations();
    const uint32_t list = dlg.Row(16, "Printer:", kCtlDropList, kPrintDlgDestination);
    for (size_t i = 0; i < dests.size(); ++i) {
        SYS_AddDropDownItem(list, static_cast<short>(i), SYS_UTF8ToMacRoman(dests[i].name).c_str());
        // The kind is compared as well as the name, so a queue that shares the PDF entry's name is
        // not taken for it.
        if (dests[i].name == settings.dest.name && dests[i].pdfFile == settings.dest.pdfFile)
            SYS_SetCurDropDownItem(list, static_cast<short>(i));
    }
    dlg.Row(48, "PDF file:", kCtlEdit, kPrintDlgFile,
            SYS_UTF8ToMacRoman(settings.dest.pdfPath).c_str());
    dlg.Row(80, "From page:", kCtlEdit, kPrintDlgFrom, std::to_string(settings.first).c_str(), 60);
    // The open end 9999 is shown as an empty field, which PageNumber turns back into 9999.
    dlg.Row(112, "To page:", kCtlEdit, kPrintDlgTo,
            settings.last >= 9999 ? "" : std::to_string(settings.last).c_str(), 60);
    // The callback edits this copy, possibly over several attempts; the caller's settings change
    // only when the dialog is confirmed.
    SysPrintSettings chosen = settings;
    const bool ok = dlg.Run([&] {
        const short d = dlg.Choice(kPrintDlgDestination);
        if (d >= 0 && d < static_cast<short>(dests.size())) {
            // Assigning the list entry would overwrite the path, so it is carried across the
            // assignment.
            const std::string path = chosen.dest.pdfPath;
            chosen.dest = dests[d];
            chosen.dest.pdfPath = path;
        }
        // Equal numbers are accepted and print one page; 5 to 3 is refused.
        if (!PageNumber(dlg.Text(kPrintDlgFrom), 1, &chosen.first) ||
            !PageNumber(dlg.Text(kPrintDlgTo), 9999, &chosen.last) || chosen.last < chosen.first) {
            DLG_MessageBox(
                "Please enter page numbers from 1 to 9999, the first not after the last.", "Print",
                1);
            return false;
        }
        if (chosen.dest.pdfFile) {
            // The field holds Mac Roman text, but the file calls below need UTF-8.
            const std::string path = SYS_MacRomanToUTF8(dlg.Text(kPrintDlgFile));
            std::error_code ec;
            // A bare name such as "out.pdf" has an empty parent and is accepted. With the error
            // code is_directory does not throw; a folder that cannot be examined counts as
            // missing.
            const std::filesystem::path folder = std::filesystem::path(path).parent_path();
            if (path.empty() || path.back() == '/' ||
                (!folder.empty() && !std::filesystem::is_directory(folder, ec))) {
                DLG_MessageBox("Please name a PDF file in an existing folder.", "Print", 1);
                return false;
            }
            // Asked last, so the question comes up only for a path that passed the other checks.
            if (!SYS_AskToReplace(path)) return false;
            chosen.dest.pdfPath = path;
        }
        return true;
    });
    if (!ok) return 0;
    settings = chosen;
    return 1;
}
