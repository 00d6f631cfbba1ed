// The page-setup and print dialogs, built from the layer's native controls and run by their own
// modal loop over the event fetch.
#include "modeling/macfiles/sys_printdialogs.h"

#include "modeling/base/msglog/msglog.h"
#include "modeling/dialogs/msgbox.h"
#include "modeling/macfiles/sys_controls.h"
#include "modeling/macfiles/sys_dialoglayer.h"
#include "modeling/macfiles/sys_eventsource.h"
#include "modeling/macfiles/sys_getevent.h"
#include "modeling/macfiles/sys_screen.h"
#include "modeling/macfiles/sys_textcodec.h"
#include "modeling/macfiles/sys_toolkit.h"
#include "modeling/macfiles/sys_universe.h"
#include "modeling/macfiles/sys_winmgr.h"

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

// Handle of the form whose Run loop is active, 0 when there is none.
uint32_t gFront = 0;

// Edges are inclusive, so callers pass left + width - 1.
kvoRect K(int l, int t, int r, int b) {
    kvoRect k;
    k.left = static_cast<short>(l);
    k.top = static_cast<short>(t);
    k.right = static_cast<short>(r);
    k.bottom = static_cast<short>(b);
    return k;
}

// What the toolkit sees of a control or of the form itself. It only notes the handle and does not
// destroy the control.
class Item : public SysToolkitControl {
public:
    Item(uint32_t h, uint32_t i, short t, const kvoRect& b)
        : handle(h), id(i), type(t), bounds(b) {}
    uint32_t GetSysObj() const override { return handle; }
    uint32_t GetId() const override { return id; }
    short GetType() const override { return type; }
    bool IsVisible() const override { return true; }
    // A local request gets the rectangle given at creation; otherwise that rectangle is only the
    // starting value and SYS_GetBounds is asked for the current one.
    void GetBounds(kvoRect* out, short local) const override {
        *out = bounds;
        if (!local) SYS_GetBounds(handle, out, 0);
    }
    uint32_t GetFlags(uint32_t) const override { return 0; }

    uint32_t handle;
    uint32_t id;
    short type;
    kvoRect bounds;
};

// A small modal form: labelled fields over OK and Cancel; Check decides whether OK may close.
class FormDialog : public SysToolkitDialog {
public:
    // Creates the window, centred and a quarter of the way down the free height, but at least 20
    // pixels below the menu bar. On a screen of 1280 by 800, a form 150 high gets left = 430 and
    // top = 650 / 4 = 162, unless the menu bar pushes it lower.
    FormDialog(const char* title, const char* confirm, short height) {
        const short width = 420;
        short sw = 0, sh = 0;
        SYS_GetScreenPixels(&sw, &sh);
        const int left = std::max(0, (sw - width) / 2);
        const int top = std::max<int>(SYS_MenuBarHeight() + 20, (sh - height) / 4);
        m_self.handle = SYS_CreateDialog(0, title, K(left, top, left + width - 1, top + height - 1),
                                         kDlgModal | kDlgPlainFrame);
        m_self.type = kCtlDialog;
        // Without a window no controls are made; callers must test Valid before using the form.
        if (!m_self.handle) return;
        // The dialog is tied to this object's address, so the form must not move while the window
        // exists.
        SYS_SetDialogData(m_self.handle, this);
        const int bottom = height - 36;
        Add(kCtlPushBtn, kPrintDlgConfirm, K(width - 106, bottom, width - 17, bottom + 21), confirm,
            0x1);
        Add(kCtlPushBtn, kPrintDlgCancel, K(width - 206, bottom, width - 117, bottom + 21),
            "Cancel");
        if (ControlClass* d = SYS_ControlRecord(m_self.handle)) d->defaultBtnId = kPrintDlgConfirm;
    }
    ~FormDialog() override {
        if (m_self.handle) SYS_DestroyDialog(m_self.handle);
    }
    bool Valid() const { return m_self.handle != 0; }

    // A label at the left of row y and a control of the type beside it.
    uint32_t Row(int y, const char* label, short type, short id, const char* text = "",
                 int width = 290) {
        // The label gets the id 100 + id, so the ids of the controls must not collide with that
        // range; FindControl returns the first match.
        Add(kCtlText, static_cast<short>(100 + id), K(16, y + 3, 100, y + 20), label);
        const int h = type == kCtlDropList ? kDropDownHeight : 21;
        return Add(type, id, K(108, y, 108 + width, y + h), text);
    }
    uint32_t Handle(short id) {
        SysToolkitControl* c = FindControl(static_cast<uint32_t>(id));
        return c ? c->GetSysObj() : 0;
    }
    std::string Text(short id) {
        // Longer entries are limited to the buffer. The bytes are Mac Roman, so callers convert
        // where they need UTF-8.
        char buf[1024] = {};
        SYS_GetText(Handle(id), buf, sizeof buf);
        return buf;
    }
    short Choice(short id) {
        // Preset to -1, so callers can tell a missing choice from the first entry.
        short index = -1;
        SYS_GetCurDropDownItem(Handle(id), &index, nullptr, 0, nullptr);
        return index;
    }

    // Shows the form and handles events until it is confirmed or cancelled; true only when the
    // confirm button was clicked and check agreed. The controls still exist afterwards, so callers
    // can read the choices until the form is destroyed.
    bool Run(const std::function<bool()>& check) {
        SYS_PushModalDialog(m_self.handle);
        SYS_Show(m_self.handle, 1);
        // Kept so that a form run from within another gives the front place back when it ends.
        const uint32_t outer = gFront;
        gFront = m_self.handle;
        ControlClass* rec = SYS_ControlRecord(m_self.handle);
        WindowRef window = rec ? rec->window : nullptr;
        bool confirmed = false;
        while (true) {
            SysEventSource* source = SYS_EventSource();
            // With no events left to come, the loop could never end; this counts as a cancel and
            // is logged.
            if (!source || source->Exhausted()) {
                MSGLOG_AddWarningMsg("Unanswered dialog: print dialog", __FILE__, __LINE__);
                break;
            }
            EventRecord e;
            SYS_GetEvent(&e);
            const bool key = e.what == kEvtKeyDown || e.what == kEvtAutoKey;
            const unsigned char ch = static_cast<unsigned char>(e.message & 0xFF);
            // Escape (27) and Command-period cancel before the dialog gets the key, whichever
            // field has the focus.
            if (key && (ch == 27 || ((e.modifiers & kModCmd) && ch == '.'))) break;
            WindowRef target = window;
            if (e.what == kEvtUpdate) {
                target = WM_FromHandle(e.message);
                // Other windows still have their updates handled while the form is open, but the
                // events do not go to this dialog.
                if (target != window) {
                    HandleUpdateEvent(e, -1);
                    continue;
                }
            } else if (e.what == kEvtMouseDown) {
                WindowRef under = nullptr;
                WM_FindWindow(e.where, &under);
                // Clicks outside the form are dropped; this is what makes it modal.
                if (under != window) continue;
            }
            SYS_ProcessDialogEvent(e, target);
            // SysDispatchEvent leaves the id of a clicked button here. It is cleared before check
            // runs, so that a refused confirmation is not tried again at the next event.
            const short clicked = m_clicked;
            m_clicked = 0;
            if (clicked == kPrintDlgCancel) break;
            if (clicked == kPrintDlgConfirm && check()) {
                confirmed = true;
                break;
            }
        }
        // Both ways out of the loop pass here, so the front handle and the modal stack are
        // restored in either case.
        gFront = outer;
        SYS_PopModalDialog(m_self.handle);
        return confirmed;
    }

    // Only notes the click; Run acts on it once the event has been processed.
    void SysDispatchEvent(uint32_t id, SysToolkitEvent& e) override {
        if (e.reason == kEvPushClick) m_clicked = static_cast<short>(id);
    }
    SysToolkitControl* FindControl(uint32_t id) override {
        for (auto& c : m_items)
            if (c->id == id) return c.get();
        return nullptr;
    }
    void IterateControls(SysControlIterator& iterator) override {
        for (auto& c : m_items)
            if (!iterator.Item(c.get())) break;
    }
    const void* GetActiveInputSet() const override { return nullptr; }
    bool IsManaged() const override { return true; }
    SysToolkitControl* DialogObject() override { return &m_self; }

private:
    // Creates the native control and keeps an Item for it, by which FindControl and
    // IterateControls reach it. A type not listed gives handle 0 but is still recorded.
    uint32_t Add(short type, short id, const kvoRect& r, const char* text, uint32_t flags = 0) {
        const uint32_t d = m_self.handle;
        uint32_t h = 0;
        switch (type) {
        case kCtlText:
            h = SYS_CreateText(d, static_cast<uint32_t>(id), r, text, 0);
            break;
        case kCtlEdit:
            h = SYS_CreateEdit(d, static_cast<uint32_t>(id), r, text, 0);
            break;
        case kCtlDropList:
            h = SYS_CreateDropDown(d, static_cast<uint32_t>(id), r, 0, nullptr, 0, 0);
            break;
        case kCtlPushBtn:
            h = SYS_CreatePushBtn(d, static_cast<uint32_t>(id), r, text, flags);
            break;
        default:
            break;
        }
        m_items.push_back(std::make_unique<Item>(h, static_cast<uint32_t>(id), type, r));
        return h;
    }

    Item m_self{0, 0, 0, kvoRect{}};
    // Held by pointer, so that Items handed to the toolkit keep their address when the vector
    // grows.
    std::vector<std::unique_ptr<Item>> m_items;
    short m_clicked = 0;
};

// A page number typed into a field: 1 to 9999, or empty for the default.
bool PageNumber(const std::string& text, short fallback, short* out) {
    // Blank text means the default, so an empty "To page" becomes 9999.
    if (text.find_first_not_of(' ') == std::string::npos) {
        *out = fallback;
        return true;
    }
    char* end = nullptr;
    // strtol reports overflow only through errno and does not clear an older value.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    while (end && *end == ' ')
        ++end;
    // Anything but blanks after the number is refused: "12 " gives 12, "12a" fails. On failure the
    // output keeps its value.
    if (errno || !end || *end || v < 1 || v > 9999) return false;
    *out = static_cast<short>(v);
    return true;
}

} // namespace

uint32_t SYS_FrontPrintDialog() {
    return gFront;
}

// Lets the user pick paper and orientation; the format is changed only on confirmation, otherwise
// it stays as it was and 0 is returned.
short SYS_PageSetupDialog(SysPageFormat& format, const SysPrintDestination& dest) {
    FormDialog dlg("Page Setup", "OK", 150);
    if (!dlg.Valid()) return 0;
    const std::vector<SysPaper> papers = SYS_PrintPapers(dest);
    const uint32_t paper = dlg.Row(16, "Paper:", kCtlDropList, kPageDlgPaper);
    // The first paper is shown when the current one is not offered by this destination.
    short current = 0;
    for (size_t i = 0; i < papers.size(); ++i) {
        SYS_AddDropDownItem(paper, static_cast<short>(i),
                            SYS_UTF8ToMacRoman(papers[i].name).c_str());
        if (papers[i].name == format.paper.name) current = static_cast<short>(i);
    }
    SYS_SetCurDropDownItem(paper, current);
    const uint32_t turn = dlg.Row(48, "Orientation:", kCtlDropList, kPageDlgOrientation);
    const char* names[] = {"Portrait", "Landscape", "Reverse portrait", "Reverse landscape"};
    for (short i = 0; i < 4; ++i)
        SYS_AddDropDownItem(turn, i, names[i]);
    // In the same order as the names above, since the index chosen in the list selects from this
    // array.
    const short orientations[] = {kSysPortrait, kSysLandscape, kSysReversePortrait,
                                  kSysReverseLandscape};
    for (short i = 0; i < 4; ++i)
        if (orientations[i] == format.orientation) SYS_SetCurDropDownItem(turn, i);
    if (!dlg.Run([] { return true; })) return 0;
    const short p = dlg.Choice(kPageDlgPaper);
    // With no papers to offer, the index fails this test and the old paper stays.
    if (p >= 0 && p < static_cast<short>(papers.size())) format.paper = papers[p];
    const short o = dlg.Choice(kPageDlgOrientation);
    if (o >= 0 && o < 4) format.orientation = orientations[o];
    return 1;
}

// Fills the form from the settings and writes them back only on confirmation.
short SYS_PrintDialog(SysPrintSettings& settings) {
    FormDialog dlg("Print", "Print", 210);
    if (!dlg.Valid()) return 0;
    const std::vector<SysPrintDestination> dests = SYS_PrintDestinations();
    const uint32_t list = dlg.Row(16, "Printer:", kCtlDropList, kPrintDlgDestination);
    for (size_t i = 0; i < dests.size(); ++i) {
        SYS_AddDropDownItem(list, static_cast<short>(i), SYS_UTF8ToMacRoman(dests[i].name).c_str());
        // The name alone does not decide: the PDF flag must match as well, so that a printer and a
        // file destination of the same name are told apart.
        if (dests[i].name == settings.dest.name && dests[i].pdfFile == settings.dest.pdfFile)
            SYS_SetCurDropDownItem(list, static_cast<short>(i));
    }
    dlg.Row(48, "PDF file:", kCtlEdit, kPrintDlgFile,
            SYS_UTF8ToMacRoman(settings.dest.pdfPath).c_str());
    dlg.Row(80, "From page:", kCtlEdit, kPrintDlgFrom, std::to_string(settings.first).c_str(), 60);
    // A last page of 9999 stands for no limit and is shown as an empty field, which PageNumber
    // turns back into 9999.
    dlg.Row(112, "To page:", kCtlEdit, kPrintDlgTo,
            settings.last >= 9999 ? "" : std::to_string(settings.last).c_str(), 60);
    // The check below works on this copy. A refused attempt may leave it partly changed, but the
    // caller's settings are not touched.
    SysPrintSettings chosen = settings;
    const bool ok = dlg.Run([&] {
        const short d = dlg.Choice(kPrintDlgDestination);
        if (d >= 0 && d < static_cast<short>(dests.size())) {
            // A destination from the list replaces the whole record, so the path already chosen is
            // carried over.
            const std::string path = chosen.dest.pdfPath;
            chosen.dest = dests[d];
            chosen.dest.pdfPath = path;
        }
        if (!PageNumber(dlg.Text(kPrintDlgFrom), 1, &chosen.first) ||
            !PageNumber(dlg.Text(kPrintDlgTo), 9999, &chosen.last) || chosen.last < chosen.first) {
            DLG_MessageBox(
                "Please enter page numbers from 1 to 9999, the first not after the last.", "Print",
                1);
            // Keeps the form open with the entries as typed.
            return false;
        }
        if (chosen.dest.pdfFile) {
            const std::string path = SYS_MacRomanToUTF8(dlg.Text(kPrintDlgFile));
            std::error_code ec;
            // A bare file name has an empty parent and is accepted, relative to the current
            // folder. The error_code form of is_directory does not throw; a folder that cannot be
            // examined counts as missing.
            const std::filesystem::path folder = std::filesystem::path(path).parent_path();
            if (path.empty() || path.back() == '/' ||
                (!folder.empty() && !std::filesystem::is_directory(folder, ec))) {
                DLG_MessageBox("Please name a PDF file in an existing folder.", "Print", 1);
                return false;
            }
            // Stored only after the tests, and only for a PDF destination; for a printer, what was
            // typed in the field is ignored.
            chosen.dest.pdfPath = path;
        }
        return true;
    });
    if (!ok) return 0;
    settings = chosen;
    return 1;
}
