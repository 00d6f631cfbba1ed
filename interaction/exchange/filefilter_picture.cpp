// The raster image export's page, formats and capture.

#include "interaction/exchange/filefilter_picture.h"

#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/annotations/pict.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/globals/globals.h"
#include "model/views/dsp.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_windows.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Saves what the current drawing window shows as a raster image and runs the dialog page that sets
// the options. Activate builds the controls on first use and fills them from the settings file;
// DispatchEvent and SaveSettings copy the users' choices back into the public fields. Export reads
// the check boxes, asks the installed capture hook for pixels and hands them to a picture entity
// to write. The format name travels separately: ChooseFormat stores it, and GetFileType turns it
// into a type number through the format table. Two pen width helpers at the end share none of this
// state.
constexpr const char* kSource = "modeling/files/filefilter_picture.cpp";
constexpr const char* kSection = "SaveBMP";
constexpr unsigned kComboReason = 3584;

// The function-local static is set up on first call, so a hook installed during another file's
// static initialisation is not overwritten later. It returns a reference because the setter
// assigns through it.
FILE_WindowCaptureHook& CaptureHook() {
    static FILE_WindowCaptureHook hook = nullptr;
    return hook;
}

struct Format {
    const char* name;
    short type;
};

// The first fourteen are the type list's.
const Format kFormats[] = {{"BMP", 19},  {"GIF", 81},  {"HDR", 82},  {"ICO", 83}, {"JPG", 68},
                           {"JPEG", 22}, {"PBM", 75},  {"PGM", 76},  {"PNG", 69}, {"PPM", 70},
                           {"TGA", 78},  {"TIFF", 21}, {"WBMP", 84}, {"XPM", 72}, {"XBM", 71}};
// Cuts the table into listed and merely recognised names. With fifteen rows, XBM at index 14 is
// accepted by PICTEXPORT_FormatType but is not offered in the list, so a new listed format must go
// before it and raise this number.
constexpr size_t kListed = 14;

// The current window's size, for a stored size of 0.
void WindowSize(unsigned short* w, unsigned short* h) {
    // With no globals or no current window both stay 0, and a stored 0 then remains 0.
    short ww = 0, wh = 0;
    if (globals && globals->m_curWindow >= 0) SYS_GetWinWidthHeight(globals->m_curWindow, &ww, &wh);
    // Only a zero is replaced, so 800 x 0 in a 1024 x 768 window becomes 800 x 768. The max keeps
    // a negative short from wrapping: -1 would otherwise turn into 65535.
    if (*w == 0) *w = static_cast<unsigned short>(std::max<short>(ww, 0));
    if (*h == 0) *h = static_cast<unsigned short>(std::max<short>(wh, 0));
}

// The tag line names the settings section too: never empty, even without a string file.
std::string RasterTagLine() {
    const std::string tag = SS_Text(kStr5545_RasterImage);
    return tag.empty() ? "Raster Image" : tag;
}

} // namespace

// Passing null removes the capture, after which Export returns 0.
void FILE_SetWindowCaptureHook(FILE_WindowCaptureHook hook) {
    CaptureHook() = hook;
}

std::string StringToUpper(std::string text) {
    // The cast to unsigned char is required: toupper is undefined for negative values other than
    // EOF, which accented letters give where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> PICTEXPORT_FormatNames() {
    std::vector<std::string> names;
    for (size_t i = 0; i < kListed; ++i)
        names.emplace_back(kFormats[i].name);
    return names;
}

// The comparison is exact, so "JPG" gives 68 while "jpg" gives 0. JPG and JPEG are separate rows
// with different types, 68 and 22.
short PICTEXPORT_FormatType(std::string const& name) {
    for (Format const& f : kFormats)
        if (name == f.name) return f.type;
    // The translated Windows bitmap name is accepted as well. It is upper-cased here to match the
    // caller's upper-cased name, and an empty string is skipped so that an empty format name
    // cannot match it.
    if (const std::string bitmap = StringToUpper(SS_Text(kStr5556_WindowsBitmap));
        !bitmap.empty() && name == bitmap)
        return 67;
    return 0;
}

// The last argument is ignored: the tag line comes from RasterTagLine, which supplies a fallback
// text.
kvoPictureFilterC::kvoPictureFilterC(kvoIOFilesDlgC* dialog, int spare, kvoCtlPage* page,
                                     const char*)
    : kvoFileFilterC(dialog, 62, RasterTagLine().c_str(), "bmp", 0, 1, 0), _pPage(page),
      _spare(spare) {}

short kvoPictureFilterC::GetFileType() {
    const short type = PICTEXPORT_FormatType(StringToUpper(m_format));
    if (!type) MSGLOG_AddErrorMsg("Unsupported format specified", kSource, __LINE__);
    return type;
}

// Keeps the name, its note and the note's control in step, so change the format through here and
// not by setting m_format. The control is null until the page is built, and the note is then just
// stored.
void kvoPictureFilterC::ChooseFormat(const char* name) {
    // Null becomes "NONE", which is not in the format table, so a failed list lookup shows up as
    // an unsupported format in GetFileType.
    m_format = name ? std::string(name).substr(0, 255) : "NONE";
    m_note = m_format == "BMP" || m_format == "PNG" ? SS_Text(kStr5604_KeepsEveryPixelExactly)
                                                    : std::string();
    if (m_noteText) m_noteText->SetText(m_note.c_str());
}

short kvoPictureFilterC::Export(FileNameSpec& file) {
    // The check boxes win over the fields, which may be older than the last click. Without a built
    // page the fields decide, so a caller can set them directly.
    const bool viewAreaOnly = m_viewArea ? m_viewArea->IsChecked() != 0 : ViewAreaOnly;
    const bool ignoreBackground =
        m_ignoreBackground ? m_ignoreBackground->IsChecked() != 0 : IgnoreBackground;
    SYS_SetCursor(87);
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    // The hook is tested first, so a missing one counts as a failed capture and still passes
    // through the status and cursor cleanup below.
    const bool captured =
        CaptureHook() && CaptureHook()(viewAreaOnly, ignoreBackground, &w, &h, &rgba);
    PROMPT_ShowStatus(1, SS_Text(kStr5552_SavingImage).c_str(), 10, 1, 3);
    PROMPT_ShowStatus(1, SS_Text(kStr5552_SavingImage).c_str(), 10, 1, 5);
    short result = 0;
    if (captured) {
        PictClass picture;
        char full[kFileNameSpecText + 1];
        // The pixels are moved, not copied, as they can be large; rgba must not be used after this
        // call.
        if (picture.SetPixels(w, h, std::move(rgba)) && file.FullName(full, sizeof full))
            result = picture.SaveToFile(full) == 1 ? 1 : 0;
    }
    // Reached on success and failure alike, so the status line is cleared and the cursor set again
    // before returning.
    PROMPT_ShowStatus(1, SS_Text(kStr5552_SavingImage).c_str(), 10, 1, 8);
    PROMPT_ClearStatus(1);
    SYS_SetCursor(38);
    return result;
}

short kvoPictureFilterC::Activate(short importMode) {
    kvoFileFilterC::Activate(importMode);
    if (!_pDlg) return 0;
    // The controls are created on the first activation and merely shown again on later ones.
    if (!m_typeLabel || !m_ignoreBackground || !m_types) {
        auto add = [&](kvoControl* c) { return AddToPage(_pPage, c, 0); };
        // The size fields stand off the page: kept and saved, never used by the export.
        m_widthLabel = static_cast<kvoTextControl*>(
            add(new kvoTextControl(_pDlg, unsigned(-1), 0, "Width", kvoRect(3160, 60, 3210, 80))));
        m_heightLabel = static_cast<kvoTextControl*>(
            add(new kvoTextControl(_pDlg, unsigned(-1), 0, "Height", kvoRect(3220, 60, 3270, 80))));
        m_width = static_cast<kvoEditControl*>(
            add(new kvoEditControl(_pDlg, kWidth, 0, "", kvoRect(3160, 80, 3210, 100))));
        m_height = static_cast<kvoEditControl*>(
            add(new kvoEditControl(_pDlg, kHeight, 0, "", kvoRect(3220, 80, 3270, 100))));
        // Shows the fields' present values, which stand if RestoreSettings returns early for lack
        // of a settings file.
        if (m_width) m_width->SetText(Width);
        if (m_height) m_height->SetText(Height);
        m_typeLabel = static_cast<kvoTextControl*>(add(new kvoTextControl(
            _pDlg, unsigned(-1), 0, SS_Text(kStr2417_Type).c_str(), kvoRect(160, 30, 225, 50))));
        m_noteText = static_cast<kvoTextControl*>(
            add(new kvoTextControl(_pDlg, unsigned(-1), 0, "", kvoRect(160, 75, 320, 90))));
        m_viewArea = static_cast<kvoCheckBtnControl*>(add(
            new kvoCheckBtnControl(_pDlg, kViewAreaOnly, 0, SS_Text(kStr5595_ViewAreaOnly).c_str(),
                                   kvoRect(160, 105, 320, 125), nullptr)));
        m_ignoreBackground = static_cast<kvoCheckBtnControl*>(add(new kvoCheckBtnControl(
            _pDlg, kIgnoreBackground, 0, SS_Text(kStr5596_IgnoreBackground).c_str(),
            kvoRect(160, 125, 320, 145), nullptr)));
        m_types = static_cast<kvoDropDownControl*>(
            add(new kvoDropDownControl(_pDlg, kTypeList, 0, kvoRect(160, 50, 275, 530))));
        if (m_types)
            for (size_t i = 0; i < kListed; ++i)
                m_types->AddItem(kFormats[i].name, 0);
        // Must follow the creation of the controls, since it writes the loaded values into them.
        RestoreSettings();
    }
    // The capture takes the window as it is: a selection has no meaning here.
    if (kvoControl* only = _pDlg->FindControl(kvoImportExportDlgC::kSelectedOnly)) only->Enable(0);
    // Each activation starts again at BMP. ChooseFormat is called directly, so the name and note
    // agree with the list whether or not setting the item raises an event.
    if (m_types) m_types->SetCurItem("BMP");
    ChooseFormat("BMP");
    for (kvoControl* c :
         {static_cast<kvoControl*>(m_types), static_cast<kvoControl*>(m_typeLabel),
          static_cast<kvoControl*>(m_noteText), static_cast<kvoControl*>(m_viewArea),
          static_cast<kvoControl*>(m_ignoreBackground)})
        if (c) c->Show(1);
    return 1;
}

short kvoPictureFilterC::Deactivate() {
    if (!_pDlg) return 0;
    // Undoes the disabling in Activate; without it the selection box would stay off for the next
    // filter.
    if (kvoControl* only = _pDlg->FindControl(kvoImportExportDlgC::kSelectedOnly)) only->Enable(1);
    for (kvoControl* c :
         {static_cast<kvoControl*>(m_widthLabel), static_cast<kvoControl*>(m_heightLabel),
          static_cast<kvoControl*>(m_typeLabel), static_cast<kvoControl*>(m_noteText),
          static_cast<kvoControl*>(m_width), static_cast<kvoControl*>(m_height),
          static_cast<kvoControl*>(m_types), static_cast<kvoControl*>(m_viewArea),
          static_cast<kvoControl*>(m_ignoreBackground)})
        if (c) c->Show(0);
    return 1;
}

void kvoPictureFilterC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    if (!_pDlg) return;
    const unsigned reason = unsigned(event.Reason());
    // OK is where typed sizes reach the fields. The event is not marked as handled, unlike the
    // type list's below.
    if (controlId == SYS_OID_OK && reason == kFilterPushReason) {
        int w = 0, h = 0;
        if (m_width) m_width->GetText(&w);
        if (m_height) m_height->GetText(&h);
        // Clamping comes before the narrowing cast: 70000 is held at 65535 instead of wrapping to
        // 4464, and -5 becomes 0, which WindowSize then replaces with the window's size.
        Width = static_cast<unsigned short>(std::clamp(w, 0, 65535));
        Height = static_cast<unsigned short>(std::clamp(h, 0, 65535));
        WindowSize(&Width, &Height);
        return;
    }
    if (controlId != kTypeList || reason != kComboReason || !m_types) return;
    char text[256] = {};
    unsigned index = 0;
    // If the list yields no current item, null is passed on and the format becomes "NONE".
    ChooseFormat(m_types->GetCurItem(&index, text, short(sizeof text)) ? text : nullptr);
    event.SetHandled();
}

void kvoPictureFilterC::SaveSettings() {
    if (!_pDlg || SettingsFile().empty()) return;
    // The size edits are not read here: their values come from the OK event or the last restore.
    // The check boxes are read directly below.
    WindowSize(&Width, &Height);
    if (m_viewArea) ViewAreaOnly = m_viewArea->IsChecked() != 0;
    if (m_ignoreBackground) IgnoreBackground = m_ignoreBackground->IsChecked() != 0;
    IniFile ini(SettingsFile(), true);
    ini.PutUINT16(kSection, "Width", Width);
    ini.PutUINT16(kSection, "Height", Height);
    ini.PutBool(kSection, "ViewAreaOnly", ViewAreaOnly);
    ini.PutBool(kSection, "IgnoreBackground", IgnoreBackground);
}

void kvoPictureFilterC::RestoreSettings() {
    if (!_pDlg || SettingsFile().empty()) return;
    {
        // The inner scope destroys the IniFile before the window and the controls are touched.
        IniFile ini(SettingsFile(), false);
        // A missing key reads as 0, which WindowSize below takes as "use the window's size".
        Width = ini.GetUINT16(kSection, "Width", 0);
        Height = ini.GetUINT16(kSection, "Height", 0);
        ViewAreaOnly = ini.GetBool(kSection, "ViewAreaOnly", false);
        IgnoreBackground = ini.GetBool(kSection, "IgnoreBackground", false);
    }
    WindowSize(&Width, &Height);
    if (m_width) m_width->SetText(Width);
    if (m_height) m_height->SetText(Height);
    if (m_viewArea) m_viewArea->SetChecked(ViewAreaOnly ? 1 : 0);
    if (m_ignoreBackground) m_ignoreBackground->SetChecked(IgnoreBackground ? 1 : 0);
}

// Null gives 0. A width of 0 or less means the entity has none of its own, and the display width
// is used.
double _GetPixelWidth(EntData* entity) {
    if (!entity) return 0;
    const float w = entity->m_flags.pen.GetWidth();
    // Fractions are cut off, then raised to at least 1: 2.7 gives 2 and 0.4 gives 1, so a thin pen
    // does not vanish.
    if (w > 0) return std::max<short>(static_cast<short>(w), 1);
    return DSP_WidthToPixelWidth(ENTU_AdjustAuxViewWidth(entity, 0.0));
}

double _CalcMaxWidth(EntListClass* list, double& out) {
    // Cleared first, so the caller's old value cannot win. A null or empty list, or one of texts
    // alone, gives 0; pens of 0.4 and 2.7 give 2.
    out = 0;
    for (EntListElement* el = list ? list->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); e && e->m_flags.type != ENT_TEXT)
            out = std::max(out, _GetPixelWidth(e));
    return out;
}
