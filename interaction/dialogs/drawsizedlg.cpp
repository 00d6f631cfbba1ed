// The Print Layout dialog over the page layout.

#include "interaction/dialogs/drawsizedlg.h"

#include "display/views/viewdecor.h"
#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/entities/entlistextents.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_printing.h"
#include "platform/system/sys_toolkit.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Put into both extents before measuring, so that a box from an earlier measurement cannot be
// mistaken for the present one.
constexpr double kEmpty = 1e12;
// Applied from each corner towards the opposite one, which adds 2 percent on both sides: extents
// from 0 to 100 become -2 to 102, 104 wide.
constexpr double kFitGrowth = 1.02;
// Centre gives up if the grown extents are narrower than this in either direction.
constexpr double kThinnest = 1e-6;
// Unit codes for UNIT_ConvertTo and UNIT_ConvertFrom. The dialog holds its lengths in inches and
// converts them at the fields.
constexpr short kInches = 1, kMillimetres = 4;
// The largest overlap: 0.75 inch, or 20 millimetres under a metric preference.
constexpr double kMaxOverlapInches = 0.75, kMaxOverlapMm = 20;
// The preview area in dialog coordinates.
const kvoRect kPreview(178, 20, 399, 214);
// The margin is added on both sides, so an area 100 wide is previewed with 4 more to the left and
// 4 to the right.
constexpr double kPreviewGrowth = 1.04;

// Gives 0xFFFFFFFF for a null list or one without a selection. Callers must test for it before
// using the result as an index, and name is then left unchanged.
unsigned CurIndex(kvoDropDownControl* list, std::string* name = nullptr) {
    unsigned index = 0;
    char text[128] = {};
    if (!list || !list->GetCurItem(&index, text, sizeof text)) return 0xFFFFFFFFu;
    if (name) *name = text;
    return index;
}

} // namespace

// The responder takes the place of the user: Manage hands it the prepared dialog and reads its
// answer as OK or Cancel.
DLG_DrawSizeResponder& DLG_DrawSizeResponderSlot() {
    static DLG_DrawSizeResponder responder;
    return responder;
}

// Makes the sheet list follow a size that came from elsewhere. If no sheet matches, or the list
// lacks the matching name, entry 0 is selected, which Shown fills with Custom.
void _SetDrawSizeDDToWdHt(kvoDropDownControl* list, double width, double height) {
    if (!list) return;
    const std::string name = DRAWSIZE_MatchSheet(width, height, DRAWSIZE_Metric());
    if (name.empty() || !list->SetCurItem(name.c_str())) list->SetCurItem(0u);
}

// The caller's properties are held by reference, so edits take effect in them while the dialog is
// open, and m_saved is the copy Cancel restores. The lists and fields stay empty until Shown,
// because they depend on the printer's data.
kvoDrawSizeDlgC::kvoDrawSizeDlgC(DrawSizeProps& props, unsigned a, unsigned b)
    : kvoDialog(kvoIdDialog, SS_Text(kStr4238_PageLayout).c_str(), kvoRect(0, 0, 510, 302), b, a,
                "Print Layout"),
      m_props(props), m_saved(props), m_min(kEmpty, 0, 0), m_max(kEmpty, 0, 0) {
    SetText(SS_Text(kStr4996_PrintLayout).c_str());
    RestorePosition(0x10000000u, 0);
    // Chosen once for the life of the dialog; the unit symbols, the field conversions, the sheet
    // names and the overlap limit all follow it.
    m_unit = DRAWSIZE_Metric() ? kMillimetres : kInches;
    char symbol[16] = {};
    UNIT_GetSymbol(m_unit, 2, symbol, sizeof symbol, 1);

    AddControl(
        new kvoGroupControl(this, 130, 0, SS_Text(kStr2219_Setup).c_str(), kvoRect(4, 3, 170, 48)));
    m_modes = new kvoDropDownControl(this, kSetupMode, 0, kvoRect(10, 20, 164, 140));
    AddControl(m_modes);

    AddControl(new kvoGroupControl(this, 131, 0, SS_Text(kStr2218_DrawingSize).c_str(),
                                   kvoRect(4, 52, 170, 226)));
    m_sheets = new kvoDropDownControl(this, kSheet, 0, kvoRect(10, 68, 164, 220));
    AddControl(m_sheets);
    AddControl(new kvoTextControl(this, kWidthLabel, 0, SS_Text(kStr2203_Width).c_str(),
                                  kvoRect(10, 96, 60, 110)));
    AddControl(new kvoEditControl(this, kWidth, 0, "", kvoRect(62, 93, 140, 112)));
    AddControl(new kvoTextControl(this, 105, 0, symbol, kvoRect(142, 96, 166, 110)));
    AddControl(new kvoTextControl(this, kHeightLabel, 0, SS_Text(kStr1144_Height).c_str(),
                                  kvoRect(10, 118, 60, 132)));
    AddControl(new kvoEditControl(this, kHeight, 0, "", kvoRect(62, 115, 140, 134)));
    AddControl(new kvoTextControl(this, 108, 0, symbol, kvoRect(142, 118, 166, 132)));
    AddControl(new kvoTextControl(this, 109, 0, SS_Text(kStr1827_Tile).c_str(),
                                  kvoRect(10, 142, 164, 156)));
    AddControl(new kvoTextControl(this, kRowsLabel, 0, SS_Text(kStr2215_Rows).c_str(),
                                  kvoRect(10, 162, 50, 176)));
    AddControl(new kvoEditControl(this, kRows, 0, "", kvoRect(52, 159, 84, 178)));
    AddControl(new kvoTextControl(this, kColsLabel, 0, SS_Text(kStr2216_Columns).c_str(),
                                  kvoRect(87, 162, 131, 176)));
    AddControl(new kvoEditControl(this, kCols, 0, "", kvoRect(132, 159, 164, 178)));
    AddControl(new kvoTextControl(this, 114, 0, SS_Text(kStr2214_Overlap).c_str(),
                                  kvoRect(10, 190, 60, 204)));
    AddControl(new kvoEditControl(this, kOverlap, 0, "", kvoRect(62, 187, 140, 206)));
    AddControl(new kvoTextControl(this, 116, 0, symbol, kvoRect(142, 190, 166, 204)));

    AddControl(new kvoGroupControl(this, 132, 0, SS_Text(kStr873_Scale).c_str(),
                                   kvoRect(4, 230, 170, 276)));
    m_scales = new kvoDropDownControl(this, kScaleList, 0, kvoRect(10, 246, 90, 380));
    AddControl(m_scales);
    AddControl(new kvoEditControl(this, kScale, 0, "", kvoRect(94, 246, 164, 265)));

    // A caption over the preview: controls are drawn after the dialog's paint, so nothing may
    // lie over the area the preview draws.
    AddControl(new kvoTextControl(this, 133, 0, SS_Text(kStr2211_Preview).c_str(),
                                  kvoRect(178, 4, 399, 18)));
    m_overlay = new kvoCheckBtnControl(this, kOverlay, 0, SS_Text(kStr2212_Overlay).c_str(),
                                       kvoRect(178, 222, 399, 238), nullptr);
    AddControl(m_overlay);

    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(410, 8, 504, 30)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(410, 36, 504, 58)));
    AddControl(new kvoPushBtnControl(this, kFitToScale, 0, SS_Text(kStr2208_FitToScale).c_str(),
                                     kvoRect(410, 70, 504, 92)));
    AddControl(new kvoPushBtnControl(this, kFitToArea, 0, SS_Text(kStr2209_FitToArea).c_str(),
                                     kvoRect(410, 98, 504, 120)));
    AddControl(new kvoPushBtnControl(this, kCentre, 0, SS_Text(kStr4999_Center).c_str(),
                                     kvoRect(410, 126, 504, 148)));
    m_fitSelected =
        new kvoCheckBtnControl(this, kFitSelected, 0, SS_Text(kStr2210_FitSelected).c_str(),
                               kvoRect(410, 156, 504, 172), nullptr);
    AddControl(m_fitSelected);

    AddControl(new kvoPushBtnControl(this, kPrintSetup, 0, SS_Text(kStr3020_PageSetup).c_str(),
                                     kvoRect(178, 244, 280, 266)));
    m_pageBreaks =
        new kvoCheckBtnControl(this, kPageBreaks, 0, SS_Text(kStr2213_ShowPageBreaks).c_str(),
                               kvoRect(290, 246, 504, 262), nullptr);
    AddControl(m_pageBreaks);
    m_printerDPI = new kvoCheckBtnControl(this, kPrinterDPI, 0, "Use Printer DPI",
                                          kvoRect(178, 272, 300, 288), nullptr);
    AddControl(m_printerDPI);
    AddControl(new kvoTextControl(this, kResolution, 0, "", kvoRect(304, 274, 504, 288)));
    SwapBounds(kvoIdOK, kvoIdCancel);
}

kvoDrawSizeDlgC::~kvoDrawSizeDlgC() {
    SavePosition();
}

// Returns 0 without showing anything if the page information cannot be updated. With a responder,
// the show event is sent by hand so that Shown fills the fields first. A refusal must go through
// Cancel, because the properties may already have been changed.
short kvoDrawSizeDlgC::Manage() {
    if (!DRAWSIZE_UpdatePageInfo()) return 0;
    DLG_DrawSizeResponder& answer = DLG_DrawSizeResponderSlot();
    if (!answer) return kvoDialog::Manage();
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(this, kvoIdDialog, shown);
    if (answer(*this)) return 1;
    Cancel();
    return 0;
}

// The typing handlers store 0 or -1 for a field they cannot read, and this test is what turns such
// a value into a disabled OK button and an idle _DoApply.
bool kvoDrawSizeDlgC::_DataIsValid() const {
    return m_width > 0 && m_cols > 0 && m_height > 0 && m_rows > 0 && m_props.overlap >= 0 &&
           m_props.scale > 1e-5;
}

bool kvoDrawSizeDlgC::Visible(unsigned id) const {
    kvoControl* c = FindCtl(id);
    return c && c->IsVisible();
}

// Takes inches whatever the field displays: 11 is shown as 279.4 under a metric preference.
void kvoDrawSizeDlgC::ShowLength(unsigned id, double inches) {
    if (kvoControl* c = FindCtl(id)) c->SetText(UNIT_ConvertTo(inches, m_unit), 6, 0);
}

// Text that cannot be read as a number is replaced as well, even though there is no old value to
// compare.
void kvoDrawSizeDlgC::ShowCount(unsigned id, int count) {
    kvoControl* c = FindCtl(id);
    int shown = 0;
    // A field is rewritten only when its value changes.
    if (c && (!c->GetText(&shown) || shown != count)) c->SetText(count);
}

// A missing control and unreadable text both give false; callers should not rely on value then.
bool kvoDrawSizeDlgC::ReadNumber(unsigned id, double& value) const {
    kvoControl* c = FindCtl(id);
    return c && c->GetText(&value) != 0;
}

void kvoDrawSizeDlgC::RedrawView() const {
    // Redrawn as the view normally draws, so a cancelled dialog leaves the screen as it was.
    if (curDrawView) curDrawView->Change(1001);
}

// Fills the lists before selecting in them and loads the sizes before synchronising, as the later
// steps read what the earlier ones set. Without a printer resolution the lists stay empty and the
// page controls are disabled.
void kvoDrawSizeDlgC::Shown() {
    const bool printer = DRAWSIZE_XDotsPerInch > 0;
    if (printer) {
        // The four strings are added in the order of the cases in _SetupModeSelChange, so the row
        // number is the stored setupMode. A number the list does not accept falls back to the
        // first row.
        for (unsigned id = 3532; id <= 3535; ++id)
            m_modes->AddItem(SS_Text(id).c_str(), 0);
        if (!m_modes->SetCurItem(static_cast<unsigned>(m_props.setupMode))) m_modes->SetCurItem(0u);
        // Forced so that controls are shown and hidden even if the row equals the remembered one.
        // The sheet list is still empty at this point, so a sheet change started from here finds
        // no current entry and stops.
        _SetupModeSelChange(true);

        ShowLength(kOverlap, m_props.overlap);
        // Custom must come first, since row 0 is treated as "no named sheet" wherever this list is
        // read.
        m_sheets->AddItem(SS_Text(kStr2222_Custom).c_str(), 0);
        for (const std::string& name : DRAWSIZE_SheetNames(m_unit == kMillimetres))
            m_sheets->AddItem(name.c_str(), 0);
        // The properties decide here which of size and count leads, replacing the flags the mode
        // change has just set.
        m_colsDominate = m_props.ColsDominate();
        m_width = m_props.GetWidth(1);
        m_rowsDominate = m_props.RowsDominate();
        m_height = m_props.GetHeight(1);
        ShowLength(kWidth, m_width);
        ShowLength(kHeight, m_height);
        // Both counts are worked out from the loaded size. _SyncColWidth and _SyncRowHeight below
        // do nothing unless size and counts are all positive.
        if (DRAWSIZE_CalcRowCols(m_rows, m_cols, nullptr, nullptr, m_width, m_height,
                                 m_props.overlap, 0)) {
            ShowCount(kRows, m_rows);
            ShowCount(kCols, m_cols);
        }
        _SetDrawSizeDDToWdHt(m_sheets, m_width, m_height);
        _SyncColWidth();
        _SyncRowHeight();

        m_scales->AddItem(SS_Text(kStr2222_Custom).c_str(), 0);
        for (const std::string& name : DRAWSIZE_ScaleNames())
            m_scales->AddItem(name.c_str(), 0);
        FindCtl(kScale)->SetText(m_props.scale, 6, 0);
        // The row is set from the scale first; the change handler then remembers it and, for a
        // named scale, takes the exact value belonging to the name.
        m_scales->SetCurItem(static_cast<unsigned>(ds_MapScaleToDDNdx(m_props.scale)));
        _DrawScaleSelChange(false);

        m_overlay->SetChecked(m_props.overlay ? 1 : 0);
        // Fitting to the selection makes no sense without one, so the box is then shown unchecked
        // and disabled whatever the properties say.
        const bool selection = ENTSEL_GetFlagCount(0) > 0;
        m_fitSelected->SetChecked(selection && m_props.fitSelected ? 1 : 0);
        EnableControl(kFitSelected, selection ? 1 : 0);
        m_pageBreaks->SetChecked(m_props.showPageBreaks ? 1 : 0);
        _UpdateExtents();
        char text[80];
        std::snprintf(text, sizeof text, "Current printer resolution is %d dpi",
                      static_cast<int>(DRAWSIZE_XDotsPerInch));
        FindCtl(kResolution)->SetText(text);
    } else {
        for (unsigned id :
             {kSetupMode, kSheet, kScaleList, kOverlay, kFitSelected, kPageBreaks, kWidth, kHeight,
              kRows, kCols, kOverlap, kScale, kCentre, kFitToScale, kFitToArea})
            DisableControl(id);
    }
    // Set outside both branches: this option belongs to the globals and stays usable without
    // printer data.
    m_printerDPI->SetChecked(globals && globals->m_usePrinterDPI ? 1 : 0);
}

// A dominating count means that the number of pages leads and the size follows; otherwise the size
// leads. Mode 0 is a single page, mode 1 takes a size, mode 2 takes page counts, and the remaining
// mode offers both and keeps whichever led before.
void kvoDrawSizeDlgC::_SetupModeSelChange(bool force) {
    const unsigned index = CurIndex(m_modes);
    if (index == 0xFFFFFFFFu || (!force && long(index) == m_modeIndex)) return;
    m_modeIndex = long(index);
    bool size = false, pages = false;
    switch (index) {
    case 0:
        m_colsDominate = m_rowsDominate = true;
        m_cols = m_rows = 1;
        ShowCount(kRows, 1);
        ShowCount(kCols, 1);
        break;
    case 1:
        m_colsDominate = m_rowsDominate = false;
        size = true;
        // Applies the current sheet again, as the size may have been derived from page counts in
        // the previous mode.
        _DrawSizeSelChange(true);
        break;
    case 2:
        m_colsDominate = m_rowsDominate = true;
        pages = true;
        break;
    default:
        size = pages = true;
        break;
    }
    // One page shows its size, which follows from the printer's page and is not typed.
    const bool onePage = index == 0;
    // Both loops depend on consecutive ids: 102 to 108 form the size group and 109 to 116 the
    // tiling group. A control given an id in these ranges is shown and hidden with its group.
    for (unsigned id = 102; id <= 108; ++id)
        ShowControl(id, size || (onePage && id != kSheet) ? 1 : 0);
    EnableControl(kWidth, onePage ? 0 : 1);
    EnableControl(kHeight, onePage ? 0 : 1);
    for (unsigned id = 109; id <= 116; ++id)
        ShowControl(id, pages ? 1 : 0);
    // Offered only in the mode that shows both groups, since fitting sets a new size and then
    // derives the page counts from it.
    ShowControl(kFitToScale, size && pages ? 1 : 0);
    _SyncColWidth();
    _SyncRowHeight();
}

// Brings rows and height into agreement, changing whichever does not lead. With invalid data, or
// when the page calculation fails, both keep their values, but the labels are still updated.
void kvoDrawSizeDlgC::_SyncRowHeight() {
    if (_DataIsValid()) {
        if (m_rowsDominate) {
            double h = 0, w = 0;
            // A single row has no neighbour to overlap, so the page size is asked for without
            // overlap.
            if (DRAWSIZE_CalcPageHtWd(h, w, m_rows == 1 ? 0 : m_props.overlap, 1)) {
                // If the page calculation gives a height of 10, three rows make a drawing 30 high.
                m_height = m_rows * h;
                if (Visible(kHeight)) {
                    _SetDrawSizeDDToWdHt(m_sheets, m_width, m_height);
                    ShowLength(kHeight, m_height);
                }
                _DoApply();
            }
        } else {
            int r = 0, c = 0;
            if (DRAWSIZE_CalcRowCols(r, c, nullptr, nullptr, m_width, m_height, m_props.overlap,
                                     0)) {
                // Only the row count is taken over here; the columns are left to _SyncColWidth,
                // because they may be leading the width. Tiling is on as soon as either count
                // exceeds one.
                m_rows = r;
                m_props.tiled = m_rows > 1 || m_cols > 1;
                if (Visible(kRows)) ShowCount(kRows, m_rows);
                _DoApply();
            }
        }
    }
    EnableControl(kHeightLabel, m_rowsDominate ? 0 : 1);
    EnableControl(kRowsLabel, m_rowsDominate ? 1 : 0);
}

// The counterpart of _SyncRowHeight for columns and width. The two are separate because rows can
// lead while the width leads, so a change that affects both directions has to call both.
void kvoDrawSizeDlgC::_SyncColWidth() {
    if (_DataIsValid()) {
        if (m_colsDominate) {
            double h = 0, w = 0;
            if (DRAWSIZE_CalcPageHtWd(h, w, m_cols == 1 ? 0 : m_props.overlap, 1)) {
                m_width = m_cols * w;
                if (Visible(kWidth)) {
                    _SetDrawSizeDDToWdHt(m_sheets, m_width, m_height);
                    ShowLength(kWidth, m_width);
                }
                _DoApply();
            }
        } else {
            int r = 0, c = 0;
            if (DRAWSIZE_CalcRowCols(r, c, nullptr, nullptr, m_width, m_height, m_props.overlap,
                                     0)) {
                m_cols = c;
                m_props.tiled = m_rows > 1 || m_cols > 1;
                if (Visible(kCols)) ShowCount(kCols, m_cols);
                _DoApply();
            }
        }
    }
    EnableControl(kWidthLabel, m_colsDominate ? 0 : 1);
    EnableControl(kColsLabel, m_colsDominate ? 1 : 0);
}

// Copies the dialog's state into the caller's properties. With invalid data it returns at once, so
// the last valid mode, sheet and size stay there while a field is half typed.
void kvoDrawSizeDlgC::_DoApply() {
    if (!_DataIsValid()) return;
    const unsigned mode = CurIndex(m_modes);
    if (mode != 0xFFFFFFFFu) m_props.setupMode = static_cast<int32_t>(mode);
    std::string sheet;
    if (CurIndex(m_sheets, &sheet) != 0xFFFFFFFFu)
        m_props.drawSizeNumber =
            DRAWSIZE_SheetCode(sheet.substr(0, 63).c_str(), m_unit == kMillimetres, 1);
    // The sign records which side leads: a width of 16 that follows from the columns is stored as
    // -16, a typed one as 16. The magnitude is the size in both cases.
    m_props.width = m_colsDominate ? -m_width : m_width;
    m_props.height = m_rowsDominate ? -m_height : m_height;
    // The drawing window is redrawn only if it shows page breaks; the preview needs it either way.
    if (m_props.showPageBreaks) RedrawView();
    InvalidatePreview();
}

// Row 0 keeps the present size and just writes it to the fields, while a named sheet replaces both
// dimensions. The size leads from then on and the page counts are derived from it.
void kvoDrawSizeDlgC::_DrawSizeSelChange(bool force) {
    std::string name;
    const unsigned index = CurIndex(m_sheets, &name);
    if (index == 0xFFFFFFFFu || (!force && long(index) == m_sheetIndex)) return;
    m_sheetIndex = long(index);
    if (index == 0) {
        ShowLength(kWidth, m_width);
        ShowLength(kHeight, m_height);
    } else {
        const bool metric = m_unit == kMillimetres;
        DRAWSIZE_SheetSize(name.c_str(), metric, m_width, m_height);
        ShowLength(kWidth, m_width);
        ShowLength(kHeight, m_height);
    }
    m_colsDominate = m_rowsDominate = false;
    _SyncColWidth();
    _SyncRowHeight();
    // The sync calls apply the state only when their calculation succeeds, so this call stores the
    // sheet even if both fail.
    _DoApply();
}

// Row 0 leaves the typed scale alone. A named scale replaces it and is written to the field, which
// DispatchEvent does not mistake for typing.
void kvoDrawSizeDlgC::_DrawScaleSelChange(bool force) {
    std::string name;
    const unsigned index = CurIndex(m_scales, &name);
    if (index == 0xFFFFFFFFu || (!force && long(index) == m_scaleIndex)) return;
    m_scaleIndex = long(index);
    if (index != 0) {
        m_props.scale = DRAWSIZE_ScaleValue(name.c_str());
        FindCtl(kScale)->SetText(m_props.scale, 6, 0);
    }
    _DoApply();
}

// The reverse of _DrawScaleSelChange: the list follows a scale that was typed or calculated. The
// scale field is not written, so a number being typed is not disturbed.
void kvoDrawSizeDlgC::_CurScaleChange() {
    m_scaleIndex = ds_MapScaleToDDNdx(m_props.scale);
    if (!m_scales->SetCurItem(static_cast<unsigned>(m_scaleIndex))) {
        m_scaleIndex = 0;
        m_scales->SetCurItem(0u);
    }
}

// Measures the selected entities or the whole drawing, depending on the fit option, and enables
// the three buttons that need a valid box. It has to run again when that option changes.
void kvoDrawSizeDlgC::_UpdateExtents() {
    m_min = Pt3D(kEmpty, 0, 0);
    m_max = Pt3D(kEmpty, 0, 0);
    ENTLIST_Extents(m_props.fitSelected ? 4 : 2, &m_min.x, &m_min.y, &m_min.z, &m_max.x, &m_max.y,
                    &m_max.z, 0);
    const short valid = _ExtentsAreValid() ? 1 : 0;
    EnableControl(kCentre, valid);
    EnableControl(kFitToScale, valid);
    EnableControl(kFitToArea, valid);
}

// A readable width takes the lead over the columns. An unreadable one becomes 0, which disables OK
// without touching the properties.
void kvoDrawSizeDlgC::WidthTyped() {
    double v = 0;
    if (ReadNumber(kWidth, v)) {
        m_width = UNIT_ConvertFrom(v, m_unit);
        m_colsDominate = false;
        _SyncColWidth();
    } else {
        m_width = 0;
    }
    _SetDrawSizeDDToWdHt(m_sheets, m_width, m_height);
    // The row is remembered so that a later selection event for the same row is not applied a
    // second time.
    m_sheetIndex = long(CurIndex(m_sheets));
}

// Works as WidthTyped does, with the height taking the lead over the rows.
void kvoDrawSizeDlgC::HeightTyped() {
    double v = 0;
    if (ReadNumber(kHeight, v)) {
        m_height = UNIT_ConvertFrom(v, m_unit);
        m_rowsDominate = false;
        _SyncRowHeight();
    } else {
        m_height = 0;
    }
    _SetDrawSizeDDToWdHt(m_sheets, m_width, m_height);
    m_sheetIndex = long(CurIndex(m_sheets));
}

// Typing a count makes it lead, so the size is no longer the chosen sheet's and the list goes to
// Custom first. The sync that follows may still select a sheet if the resulting size matches one.
void kvoDrawSizeDlgC::CountTyped(bool rows) {
    m_sheetIndex = 0;
    m_sheets->SetCurItem(0u);
    double v = 0;
    // Range and finiteness are tested before the cast, because converting a double that does not
    // fit an int is undefined. The fraction is dropped: 2.7 counts as 2, while 0.5 and -3 both end
    // as the invalid count 0.
    const int count = ReadNumber(rows ? kRows : kCols, v) && std::isfinite(v) && std::fabs(v) < 1e6
                          ? static_cast<int>(v)
                          : 0;
    if (count > 0) {
        (rows ? m_rows : m_cols) = count;
        (rows ? m_rowsDominate : m_colsDominate) = true;
        if (rows)
            _SyncRowHeight();
        else
            _SyncColWidth();
    } else {
        (rows ? m_rows : m_cols) = 0;
    }
}

void kvoDrawSizeDlgC::OverlapTyped() {
    // The limit is in the displayed unit, so it is compared before conversion. Typing 25 in
    // millimetres shows 20 and stores about 0.787 inch.
    const double max = m_unit == kMillimetres ? kMaxOverlapMm : kMaxOverlapInches;
    double v = 0;
    if (!ReadNumber(kOverlap, v)) {
        // A negative overlap fails _DataIsValid, so OK stays off until the field can be read.
        m_props.overlap = -1;
        return;
    }
    if (v > max) {
        // The rewrite comes back through here as an accepted value.
        m_props.overlap = UNIT_ConvertFrom(max, m_unit);
        FindCtl(kOverlap)->SetText(max, 6, 0);
        return;
    }
    m_props.overlap = UNIT_ConvertFrom(v, m_unit);
    // The overlap affects both directions, whichever of size and count leads in each.
    _SyncRowHeight();
    _SyncColWidth();
}

// The scale goes into the properties before it is checked. A value of zero or less stays there,
// but _DataIsValid then blocks both _DoApply and OK until a usable scale is entered.
void kvoDrawSizeDlgC::ScaleTyped() {
    double v = 0;
    if (ReadNumber(kScale, v)) {
        m_props.scale = v;
        _CurScaleChange();
        _DoApply();
    } else {
        m_props.scale = -1;
    }
}

// Moves the origin so that the grown extents lie in the middle of the page area, leaving scale and
// size alone. It does nothing if the extents are flat or the scale is not positive, as the scale
// is a divisor below.
void kvoDrawSizeDlgC::Centre() {
    if (!_ExtentsAreValid()) return;
    // An unreadable size is held as 0, so the default size stands in. The absolute value is taken
    // because a stored size can be negative.
    const double width = m_width > 0 ? m_width : std::fabs(DEF_DSIZE_WIDTH);
    const double height = m_height > 0 ? m_height : std::fabs(DEF_DSIZE_HEIGHT);
    const double s = m_props.scale;
    const double hiX = m_min.x + kFitGrowth * (m_max.x - m_min.x);
    const double hiY = m_min.y + kFitGrowth * (m_max.y - m_min.y);
    const double loX = m_max.x + kFitGrowth * (m_min.x - m_max.x);
    const double loY = m_max.y + kFitGrowth * (m_min.y - m_max.y);
    const double dx = hiX - loX, dy = hiY - loY;
    if (dx < kThinnest || dy < kThinnest || !(s > 0)) return;
    // Dividing the paper size by the scale gives the area it covers in the drawing. For extents 0
    // to 100, width 20 and scale 0.1, the paper covers 200 and the grown extents 104, so the
    // origin is -2 - 48 = -50 and the area runs from -50 to 150.
    m_props.origin.x = loX - 0.5 * (width / s - dx);
    m_props.origin.y = loY - 0.5 * (height / s - dy);
    if (m_props.showPageBreaks) RedrawView();
    InvalidatePreview();
}

// Keeps the drawing size and changes the scale, the opposite of FitToScale. The origin is passed
// along with the size and the extents, and a failed calculation leaves the scale as it was.
void kvoDrawSizeDlgC::FitToArea() {
    if (!_ExtentsAreValid()) return;
    double scale = 0;
    if (!_CalcFitToAreaScale(scale, m_props.origin, m_width, m_height, m_min, m_max)) return;
    m_props.scale = scale;
    FindCtl(kScale)->SetText(scale, 6, 0);
    _CurScaleChange();
    _DoApply();
}

// Keeps the scale and makes the drawing size fit the grown extents. With extents 0 to 100 and
// scale 0.1, the width becomes 10.4 and the origin -2. The size then leads, so the page counts are
// derived from it.
void kvoDrawSizeDlgC::FitToScale() {
    if (!_ExtentsAreValid()) return;
    const double hiX = m_min.x + kFitGrowth * (m_max.x - m_min.x);
    const double hiY = m_min.y + kFitGrowth * (m_max.y - m_min.y);
    const double loX = m_max.x + kFitGrowth * (m_min.x - m_max.x);
    const double loY = m_max.y + kFitGrowth * (m_min.y - m_max.y);
    m_props.origin.x = loX;
    m_props.origin.y = loY;
    m_rowsDominate = m_colsDominate = false;
    m_height = (hiY - loY) * m_props.scale;
    m_width = (hiX - loX) * m_props.scale;
    m_sheetIndex = 0;
    m_sheets->SetCurItem(0u);
    ShowLength(kWidth, m_width);
    ShowLength(kHeight, m_height);
    _SyncColWidth();
    _SyncRowHeight();
    _DoApply();
}

void kvoDrawSizeDlgC::PrintSetup() {
    // The dialog is disabled while the system's page setup is open, and enabled again whether that
    // was accepted or not.
    Enable(0);
    if (SYS_SetUpPage(0)) {
        // A new paper or orientation changes the printable page, so whatever follows from it, size
        // or counts, is worked out again.
        _SyncRowHeight();
        _SyncColWidth();
        InvalidatePreview();
    }
    Enable(1);
}

// Compares the box with the stored option before acting, so an event without a real change causes
// no redraw. The cast relies on id naming a check box, which holds because DispatchEvent calls
// this for check clicks.
void kvoDrawSizeDlgC::Checked(unsigned id) {
    kvoCheckBtnControl* box = static_cast<kvoCheckBtnControl*>(FindCtl(id));
    const bool on = box && box->IsChecked() == 1;
    switch (id) {
    case kOverlay:
        if (on != m_props.overlay) {
            m_props.overlay = on;
            InvalidatePreview();
        }
        break;
    case kPageBreaks:
        if (on != m_props.showPageBreaks) {
            m_props.showPageBreaks = on;
            // Redrawn when the option goes off as well, to remove the page breaks already on the
            // screen.
            RedrawView();
            InvalidatePreview();
        }
        break;
    case kFitSelected:
        if (on != m_props.fitSelected) {
            m_props.fitSelected = on;
            _UpdateExtents();
            _DoApply();
        }
        break;
    case kPrinterDPI:
        // Goes to the globals at once and is not part of m_props, so Cancel does not restore it.
        if (globals) globals->m_usePrinterDPI = on ? 1 : 0;
        break;
    default:
        break;
    }
}

void kvoDrawSizeDlgC::Cancel() {
    // The views show the page settings only with page breaks on; otherwise nothing to redraw.
    const bool shown = m_props.showPageBreaks || m_saved.showPageBreaks;
    // Assigning through the reference puts the caller's own record back as it was. It must come
    // before the redraw, which would otherwise show the abandoned settings.
    m_props = m_saved;
    if (shown) RedrawView();
}

// Only marks the area; the drawing happens in _UpdatePreview when the repaint event arrives.
// Before the dialog has a system window there is nothing to mark.
void kvoDrawSizeDlgC::InvalidatePreview() {
    if (m_sysObj) SYS_InvalidateRect(m_sysObj, kPreview, 1);
}

// The pages over the drawing: the view's visible window is set to the drawing area joined with
// the extents, mapped onto the preview area, and the view's page border drawn there.
void kvoDrawSizeDlgC::_UpdatePreview() {
    if (!globals || !globals->m_pageProps || !m_sysObj) return;
    ++m_previews;
    const RGB8 background =
        prefs && prefs->m_color ? prefs->m_color->GetBackground() : RGB8(255, 255, 255);
    SYS_SetDialogPort(m_sysObj);
    // Keeps the pages and the wireframe within the preview. The clip is widened to the whole
    // dialog again at the end.
    G2D_WinClip(kPreview.left, kPreview.top, kPreview.right, kPreview.bottom);
    G2D_setRGBcolor(background);
    G2D_rect(2, kPreview.left, kPreview.top, kPreview.right, kPreview.bottom, 1);
    // The scale can be -1 while its field is unreadable, and then there is no page area to draw;
    // the text in the other branch appears instead.
    if (DRAWSIZE_XDotsPerInch > 0 && curDrawView && m_props.scale > 0) {
        double h = 0, w = 0;
        m_props.ScaledDrawSize(h, w, 0);
        double x0 = m_props.origin.x, y0 = m_props.origin.y, x1 = x0 + w, y1 = y0 + h;
        if (_ExtentsAreValid()) {
            // Joining the two boxes keeps both the pages and the entities in sight, even where the
            // drawing lies off the paper.
            x0 = std::min(x0, m_min.x), y0 = std::min(y0, m_min.y);
            x1 = std::max(x1, m_max.x), y1 = std::max(y1, m_max.y);
        }
        const double gx = (x1 - x0) * (kPreviewGrowth - 1), gy = (y1 - y0) * (kPreviewGrowth - 1);
        // The whole view is put back: mapping the preview recomputes more than its record.
        const ViewClass saved = *curDrawView;
        // Kept so that the number can be put back after the preview has drawn with -1; leaving -1
        // behind would lose track of the drawing window.
        const short window = globals->m_curWindow;
        curDrawView->viewMin.x = x0 - gx;
        curDrawView->viewMin.y = y0 - gy;
        curDrawView->viewMax.x = x1 + gx;
        curDrawView->viewMax.y = y1 + gy;
        VIEW_SetScale(kPreview.left, kPreview.right, kPreview.top, kPreview.bottom);
        globals->m_curWindow = -1;
        if (m_props.overlay) {
            // No current drawing window: the wireframe pass draws into the preview's port and
            // does not clear the drawing window.
            curDrawView->Repaint(1, 1, 0, nullptr);
        } else if (_ExtentsAreValid()) {
            // Without the overlay the entities are represented by the rectangle of their extents,
            // from two opposite corners mapped into the preview.
            short ax = 0, ay = 0, bx = 0, by = 0;
            curDrawView->ModToWin(m_min.x, m_max.y, 0, &ax, &ay);
            curDrawView->ModToWin(m_max.x, m_min.y, 0, &bx, &by);
            G2D_setRGBcolor(PREFS_SelectColor());
            G2D_rect(5, ax, ay, bx, by, 1);
        }
        VIEW_DrawBorder(*curDrawView, 1);
        *curDrawView = saved;
        // The mapping is set again from the restored view's own screen rectangle; otherwise later
        // drawing in that view would still be mapped to the preview area.
        VIEW_SetScale(saved.SMinX, saved.SMaxX, saved.SMinY, saved.SMaxY);
        globals->m_curWindow = window;
    } else {
        const std::string text = SS_Text(kStr5063_NoPrinterInformationIs);
        short height = 0;
        const short width = G2D_getstrwidth(text.c_str(), &height);
        G2D_setRGBcolor(RGB8(0, 0, 0));
        // Centred in the area, which is 221 wide: a text 100 wide starts at 178 + 110 - 50 = 238.
        G2D_writes(
            static_cast<short>(kPreview.left + (kPreview.right - kPreview.left) / 2 - width / 2),
            static_cast<short>(kPreview.top + (kPreview.bottom - kPreview.top) / 2 + height / 2),
            text.c_str());
    }
    G2D_WinClip(0, 0, 510, 302);
    // Drawing had been directed to the dialog's port, so the drawing window is made current again
    // for whatever draws next.
    WINDOW_SetCurrentWindow(globals->m_curWindow, 1);
}

// Stands in for a user typing: the text is set and the change event sent by hand, taking the same
// path through DispatchEvent.
void kvoDrawSizeDlgC::Type(unsigned id, const char* text) {
    kvoControl* c = FindCtl(id);
    if (!c) return;
    c->SetText(text);
    // SetText marks the change as made by the program, and DispatchEvent ignores such changes in
    // most fields. Clearing the mark makes this one count as typed.
    c->ClrAPISetText();
    kvoEventEdit typed(kEvTextChange, c);
    kvoDialog::SysDispatchEvent(this, id, typed);
}

void kvoDrawSizeDlgC::Click(unsigned id) {
    kvoControl* c = FindCtl(id);
    if (!c) return;
    if (c->GetType() == kvoTypeCheckBtn) {
        auto* box = static_cast<kvoCheckBtnControl*>(c);
        // The state is flipped before the event is sent, because Checked reads the new state from
        // the box.
        box->SetChecked(box->IsChecked() == 1 ? 0 : 1);
        kvoEventCheckBtn clicked(kEvCheckClick, c);
        kvoDialog::SysDispatchEvent(this, id, clicked);
        return;
    }
    kvoEventPushBtn clicked(kEvPushClick, c);
    kvoDialog::SysDispatchEvent(this, id, clicked);
}

// The row is selected first, since the change handlers read the current row from the list and not
// from the event.
void kvoDrawSizeDlgC::Choose(unsigned id, unsigned item) {
    auto* list = dynamic_cast<kvoDropDownControl*>(FindCtl(id));
    if (!list) return;
    list->SetCurItem(item);
    kvoEventBaseList chosen(kEvSelChange, list);
    kvoDialog::SysDispatchEvent(this, id, chosen);
}

// Routes events to the handlers above and then refreshes the OK button. Text changes written by
// the program are taken as handled without action, which stops the fields from driving each other
// in circles when one handler rewrites another's field.
short kvoDrawSizeDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    kvoControl* c = FindCtl(id);
    // Only what the user typed counts in these fields; the overlap reads every write back.
    const bool typed = r == kEvTextChange && (id == kOverlap || (c && !c->QryAPISetText()));
    bool handled = true;
    if (id == kvoIdDialog && r == 257) {
        Shown();
    } else if (id == kvoIdDialog && r == 258) {
        // Shown on the screen: paint it, preview included.
        SYS_InvalidateRect(m_sysObj, 1);
    } else if (event.m_group == 1 && r == 260) {
        // The platform's repaint names the dialog by its own handle, not by id 100.
        _UpdatePreview();
    } else if (id == kvoIdOK && r == kEvPushClick) {
        // Nothing is copied on OK, as the caller's properties already hold the last applied state.
        Terminate(1);
        event.SetHandled();
        return 1;
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        // The properties are restored before the dialog ends, so the caller finds them unchanged
        // as soon as Manage returns.
        Cancel();
        Terminate(0);
        event.SetHandled();
        return 1;
    } else if (r == kEvTextChange) {
        if (typed) {
            switch (id) {
            case kWidth:
                WidthTyped();
                break;
            case kHeight:
                HeightTyped();
                break;
            case kRows:
                CountTyped(true);
                break;
            case kCols:
                CountTyped(false);
                break;
            case kOverlap:
                OverlapTyped();
                break;
            case kScale:
                ScaleTyped();
                break;
            default:
                handled = false;
                break;
            }
        }
    } else if (r == kEvSelChange && id == kSetupMode) {
        _SetupModeSelChange(false);
        // Applied once more because the mode must be stored even if neither sync could work out a
        // page.
        _DoApply();
    } else if (r == kEvSelChange && id == kSheet) {
        _DrawSizeSelChange(false);
    } else if (r == kEvSelChange && id == kScaleList) {
        _DrawScaleSelChange(false);
    } else if (r == kEvCheckClick) {
        Checked(id);
    } else if (r == kEvPushClick && id == kCentre) {
        Centre();
    } else if (r == kEvPushClick && id == kFitToArea) {
        FitToArea();
    } else if (r == kEvPushClick && id == kFitToScale) {
        FitToScale();
    } else if (r == kEvPushClick && id == kPrintSetup) {
        PrintSetup();
    } else {
        handled = false;
    }
    // Done once here after every event except OK and Cancel, so the handlers only have to leave
    // valid or invalid values behind.
    EnableControl(kvoIdOK, _DataIsValid() ? 1 : 0);
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}
