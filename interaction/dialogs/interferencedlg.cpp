// The interference results dialog.

#include "interaction/dialogs/interferencedlg.h"

#include "foundation/strings/istring.h"
#include "interaction/dialogs/massprop3ddlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/annotations/fonttable.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_printing.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cstdio>

namespace {

// The lines of the dialog that runs; empty otherwise.
const std::vector<std::string>* textList = nullptr;

std::string Str(unsigned id) {
    return SS_Text(id);
}

std::string Captions(const char* format) {
    char line[300];
    std::snprintf(line, sizeof line, format, Str(2987).c_str(), Str(2988).c_str(),
                  Str(2993).c_str(), Str(2990).c_str(), Str(2991).c_str());
    return line;
}

} // namespace

std::vector<std::string> DLG_InterferenceReport(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // An empty title writes nothing; the blank line is always there.
    if (!Str(2992).empty()) out.push_back(Str(2992));
    out.push_back(" ");
    out.push_back(Captions("%-18s  %-18s %-18s  %-9s  %-28s"));
    out.push_back(std::string(110, '-'));
    for (const std::string& l : lines)
        if (!l.empty()) out.push_back(l);
    return out;
}

int DLG_InterferenceLinesPerPage(int usableHeight, int lineHeight) {
    if (lineHeight <= 0) return 1;
    return std::max(1, usableHeight / lineHeight - 5);
}

short DLG_PrintInterference(const std::vector<std::string>& lines, InterferencePrintLog* log) {
    if (!SYS_PrnDocBegin(nullptr)) {
        unsigned job = 0;
        SYS_PrnDocEnd(job, 0);
        return 0;
    }
    unsigned job = 0;
    const short font = TEXT_GetFontID("Courier New");
    int top = 0, bottom = 0, left = 0, right = 0;
    SYS_PrnQryUsablePage(job, top, bottom, left, right);
    const SysAppStateRefs* state = SYS_AppState();
    const double scale =
        state && state->printerScale && *state->printerScale > 0 ? *state->printerScale : 1.0;
    SYS_SetFont(font, 8, 0);
    short ascentDescent = 0;
    G2D_getstrwidth("A", &ascentDescent);
    const int h = std::max(1, int(ascentDescent * scale));
    const int perPage = DLG_InterferenceLinesPerPage(bottom - top, h);
    if (log) {
        log->usableHeight = bottom - top;
        log->lineHeight = h;
    }
    const int pages = (int(lines.size()) + perPage - 1) / perPage;
    unsigned char* printingFlag = state ? state->printing : nullptr;
    const unsigned char printing = printingFlag ? *printingFlag : 0;
    if (printingFlag) *printingFlag = 1;
    short ok = 1;
    int page = 0, y = 0;
    const short x0 = short(scale * 10.0);
    for (size_t i = 0; i < lines.size() && ok; ++i) {
        if (int(i) % perPage == 0) {
            if (i > 0) SYS_PrnPageEnd(job, 1);
            ok = SYS_PrnPageBegin(job);
            if (!ok) break;
            G2D_WinClip(short(left), short(top), short(right), short(bottom));
            ++page;
            SYS_SetFont(font, 8, 1);
            char header[300];
            std::snprintf(header, sizeof header, "%s   %s: %d / %d", Str(2992).c_str(),
                          Str(2994).c_str(), page, pages);
            G2D_writes(x0, short(h), header);
            if (log) log->headers.push_back(header);
            G2D_writes(x0, short(3 * h), Captions("%-19s %-19s %-26s %-14s %-28s").c_str());
            const short rule = G2D_getstrwidth(std::string(110, '-').c_str(), nullptr);
            G2D_pendrawmode(1, 3, 1);
            G2D_line2d(x0, short(4 * h - h / 2), short(x0 + rule), short(4 * h - h / 2));
            G2D_pendrawmode(1, 1, 1);
            SYS_SetFont(font, 8, 0);
            y = 5 * h;
        }
        G2D_writes(x0, short(y), lines[i].c_str());
        if (log) log->baselines.push_back(y);
        y += h;
    }
    if (page > 0) SYS_PrnPageEnd(job, ok);
    if (printingFlag) *printingFlag = printing;
    return SYS_PrnDocEnd(job, ok);
}

kvoInterferenceDlgDlgC::kvoInterferenceDlgDlgC(unsigned flags, unsigned style)
    : kvoDialog(kvoIdDialog, Str(2984).c_str(), kvoRect(50, 50, 610, 220), style, flags,
                "Interference Check Results") {
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, Str(2985).c_str(),
                                     kvoRect(487, 17, 557, 40)));
    AddControl(new kvoPushBtnControl(this, kSave, 0, Str(2969).c_str(), kvoRect(487, 72, 557, 95)));
    AddControl(
        new kvoPushBtnControl(this, kPrint, 0, Str(2818).c_str(), kvoRect(487, 104, 557, 127)));
    m_keep = new kvoCheckBtnControl(this, kKeep, 0x10000000u, Str(2986).c_str(),
                                    kvoRect(62, 154, 478, 167), nullptr);
    AddControl(m_keep);
    AddControl(new kvoListControl(this, kList, 0x10000000u, kvoRect(3, 17, 478, 151), 0));
    const short x[5] = {8, 78, 148, 233, 338};
    const unsigned captions[5] = {2987, 2988, 2989, 2764, 2991};
    for (int i = 0; i < 5; ++i)
        AddControl(new kvoTextControl(this, unsigned(-1), 0, Str(captions[i]).c_str(),
                                      kvoRect(x[i], 3, short(i < 4 ? x[i + 1] - 2 : 478), 16)));
}

kvoInterferenceDlgDlgC::~kvoInterferenceDlgDlgC() {
    SavePosition();
}

short kvoInterferenceDlgDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (event.m_reason != kEvPushClick || (id != kvoIdOK && id != kSave && id != kPrint))
        return kvoDialog::DispatchEvent(id, event);
    if (id == kvoIdOK)
        Terminate(m_keep && m_keep->IsChecked() == 1 ? 1 : 0);
    else if (id == kSave && textList)
        DLG_WriteTextReport(DLG_InterferenceReport(*textList));
    else if (id == kPrint && textList)
        DLG_PrintInterference(*textList);
    event.SetHandled();
    return 1;
}

DLG_InterferenceResponder& DLG_InterferenceResponderSlot() {
    static DLG_InterferenceResponder responder;
    return responder;
}

short DLG_Interference(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        DLG_MessageBox(Str(2982).c_str(), Str(2983).c_str(), 1);
        return 0;
    }
    if (const DLG_InterferenceResponder& answer = DLG_InterferenceResponderSlot())
        return answer(lines) == 1 ? 1 : 0;
    kvoInterferenceDlgDlgC dialog(0, 1);
    auto* list = static_cast<kvoListControl*>(dialog.FindCtl(kvoInterferenceDlgDlgC::kList));
    for (const std::string& l : lines)
        list->AddItem(l.c_str(), 0);
    textList = &lines;
    const short result = dialog.Manage();
    textList = nullptr;
    return result == 1 ? 1 : 0;
}
