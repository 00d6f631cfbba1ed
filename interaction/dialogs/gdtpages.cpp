// The size callout page and the feature control frame page of the feature control dialog.

#include "interaction/dialogs/gdtpages.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/gdtlists.h"
#include "interaction/dialogs/gdtsubdlgs.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_toolkit.h"

#include <cmath>
#include <cstdio>

// ---- The page base

kvoGDTListControl* kvoGDTCtlPage::List(unsigned id) const {
    // Gives null for an unknown id and also for a control of another type, so callers have to test
    // the result.
    return dynamic_cast<kvoGDTListControl*>(FindControl(id));
}

short kvoGDTCtlPage::ListValue(unsigned id) const {
    kvoGDTListControl* l = List(id);
    // A missing list reads as -1, the same as a blank choice.
    return l ? l->GetCurValue() : short(-1);
}

void kvoGDTCtlPage::SetListValue(unsigned id, short value) const {
    if (kvoGDTListControl* l = List(id)) l->SetCurItem(value);
}

bool kvoGDTCtlPage::Checked(unsigned id) const {
    kvoControl* c = FindControl(id);
    // The two button types are tried in turn, so callers need not know which one an id belongs to;
    // anything else reads as unchecked.
    if (auto* b = dynamic_cast<kvoCheckBtnControl*>(c)) return b->IsChecked() != 0;
    if (auto* r = dynamic_cast<kvoRadioBtnControl*>(c)) return r->IsChecked() != 0;
    return false;
}

void kvoGDTCtlPage::SetChecked(unsigned id, short on) const {
    kvoControl* c = FindControl(id);
    if (auto* b = dynamic_cast<kvoCheckBtnControl*>(c)) b->SetChecked(on);
    if (auto* r = dynamic_cast<kvoRadioBtnControl*>(c)) r->SetChecked(on);
}

short gdtpgActivateIter::Item(void* element, void*) {
    // The cast from void* is unchecked: this iterator may run only over collections of kvoControl
    // pointers.
    if (auto* c = static_cast<kvoControl*>(element)) c->Enable(m_enable);
    return 1;
}

// Enables all controls when the page has data and disables them all when it has none. This
// overrides finer states, so the derived pages call it first and then switch off what the current
// format or zone does not use.
short kvoGDTCtlPage::Activate(short show, short focus) {
    const short r = kvoCtlPage::Activate(show, focus);
    if (show) {
        gdtpgActivateIter iter(m_data ? 1 : 0);
        IterateControls(iter, nullptr);
    }
    return r;
}

namespace {

// Reads a number field; false when it does not evaluate.
bool ReadNumber(kvoDialog* d, unsigned id, double& value) {
    return d && d->GetControlText(id, &value) != 0;
}

void ShowLength(kvoDialog* d, unsigned id, double inches) {
    char text[64];
    d->SetControlText(id, GDT_FormatLength(inches, text, sizeof text));
}

} // namespace

// ---- The size callout page

namespace {
// Paired by index with the formats below: radio 107 stands for format 13, radio 109 for format 5.
// Both tables have to change together.
constexpr unsigned kFormatRadios[] = {105, 107, 108, 109, 110};
constexpr short kFormats[] = {1, 13, 2, 5, 6};
// The value edits 118 to 120 as made: the formats shift them by half these widths.
const kvoRect kValueEdits[3] = {kvoRect(122, 91, 184, 114), kvoRect(188, 77, 250, 99),
                                kvoRect(188, 103, 250, 125)};
} // namespace

kvoGDTSizeCalloutCtlPage::kvoGDTSizeCalloutCtlPage(kvoDialog* d, unsigned flags)
    : kvoGDTCtlPage(d, 100, SS_Text(kStr3702_SizeCallout).c_str(), flags) {
    AddControl(new kvoCheckBtnControl(d, 104, 0x10000000,
                                      SS_Text(kStr3749_SuppressSizeCallout).c_str(),
                                      kvoRect(8, 4, 200, 20), nullptr),
               0);
    AddControl(
        new kvoGroupControl(d, 0, 0, SS_Text(kStr3703_Format).c_str(), kvoRect(4, 22, 118, 126)),
        0);
    const char* captions[] = {"32.00", "32.00", "32.00 +/- 0.02", "", "31.08 - 32.01"};
    // The second and fourth radios end early, at 70 and 28, to leave room for the two-line samples
    // placed to their right as separate text controls.
    const short rights[] = {112, 70, 112, 28, 112};
    for (int i = 0; i < 5; ++i)
        AddControl(
            new kvoRadioBtnControl(d, kFormatRadios[i], 0, captions[i],
                                   kvoRect(10, short(36 + 18 * i), rights[i], short(52 + 18 * i))),
            0);
    // The stacked samples beside their captionless or short radios.
    AddControl(new kvoTextControl(d, 111, 0, "+0.01", kvoRect(72, 50, 112, 60)), 0);
    AddControl(new kvoTextControl(d, 112, 0, "-0.02", kvoRect(72, 61, 112, 71)), 0);
    AddControl(new kvoTextControl(d, 113, 0, "32.01", kvoRect(30, 86, 70, 96)), 0);
    AddControl(new kvoTextControl(d, 114, 0, "31.08", kvoRect(30, 97, 70, 107)), 0);
    AddControl(new kvoEditControl(d, 115, 0, "", kvoRect(122, 40, 152, 62)), 0);
    AddControl(new kvoTextControl(d, 116, 0, "X", kvoRect(154, 44, 164, 60)), 0);
    AddControl(new DDFeature(d, 117, 0, kvoRect(166, 40, 214, 340)), 0);
    for (unsigned i = 0; i < 3; ++i)
        AddControl(new kvoEditControl(d, 118 + i, 0, "", kValueEdits[i]), 0);
    // The drop-downs are made 300 high, against 22 or 23 for the edits, since their rectangle
    // includes the room for the open list.
    AddControl(new DDMinMaxAvg(d, 121, 0x10000000, kvoRect(256, 91, 320, 391)), 0);
    AddControl(new DDTolType(d, 122, 0, kvoRect(324, 91, 370, 391)), 0);
    AddControl(new kvoCheckBtnControl(d, 123, 0x10000000, SS_Text(kStr3704_Reference).c_str(),
                                      kvoRect(256, 120, 370, 136), nullptr),
               0);
}

// Copies the data into the controls. Showing, moving and enabling the value edits is left to
// Activate.
short kvoGDTSizeCalloutCtlPage::Manage() {
    if (!m_data) return 1;
    const GDTDimData& g = *m_data;
    SetChecked(104, g.suppressSize ? 1 : 0);
    // A format outside the table leaves all five radios off, which matches _HandleTolFmtChange
    // hiding all value edits for it.
    for (int i = 0; i < 5; ++i)
        SetChecked(kFormatRadios[i], g.tolFormat == kFormats[i] ? 1 : 0);
    // A repeat count below 2 means no repetition and shows as an empty field, not as 0 or 1.
    if (g.repeatQty < 2)
        m_dialog->SetControlText(115, "");
    else
        m_dialog->SetControlText(115, int(g.repeatQty));
    SetListValue(117, g.feature);
    ShowLength(m_dialog, 118, g.sizeValue1);
    ShowLength(m_dialog, 119, g.sizeValue2);
    ShowLength(m_dialog, 120, g.sizeValue3);
    SetListValue(121, g.minMaxAvg);
    SetListValue(122, g.tolType);
    SetChecked(123, g.isRef ? 1 : 0);
    return 1;
}

short kvoGDTSizeCalloutCtlPage::Activate(short show, short focus) {
    const short r = kvoGDTCtlPage::Activate(show, focus);
    // Has to follow the base call, which has just enabled the X and all three value edits. The
    // test for data is needed because the handler dereferences m_data.
    if (show && m_data) _HandleSupressChange();
    return r;
}

void kvoGDTSizeCalloutCtlPage::_HandleSupressChange() {
    // The X between count and feature is live only from two repetitions on.
    m_dialog->EnableControl(116, m_data->repeatQty > 1);
    _HandleTolFmtChange();
}

void kvoGDTSizeCalloutCtlPage::_HandleTolFmtChange() {
    const unsigned ids[3] = {118, 119, 120};
    // The bounds are recorded once, before the first move. Later layouts start from these and not
    // from the current positions, so switching formats back and forth does not add up the shifts.
    if (!m_rectsKept) {
        for (int i = 0; i < 3; ++i)
            m_dialog->GetControlBounds(ids[i], m_valueRects[i]);
        m_rectsKept = true;
    }
    kvoRect target[3];
    bool has[3] = {false, false, false};
    // The recorded bounds are the edits' inner rectangles, narrower than the ones they were
    // made with: the shift is half the width as made.
    auto halfWidth = [&](int i) {
        // Edges count as inclusive: the first edit runs from 122 to 184, is 63 wide, and gives a
        // shift of 31.
        return short((kValueEdits[i].right - kValueEdits[i].left + 1) / 2);
    };
    // Without data the format counts as 0, which matches no case and hides all three edits.
    switch (m_data ? m_data->tolFormat : 0) {
    case 1:
        target[0] = m_valueRects[0];
        // A lone value sits half an edit width to the right of its place in the three-value
        // layout.
        target[0].OffsetBy(halfWidth(0), 0);
        has[0] = true;
        break;
    case 2:
        target[0] = m_valueRects[0];
        target[1] = m_valueRects[1];
        // The second value keeps its column but takes the height of the first, which puts the two
        // side by side on one line.
        target[1].top = m_valueRects[0].top;
        target[1].bottom = m_valueRects[0].bottom;
        has[0] = has[1] = true;
        break;
    case 5:
        // The upper and lower values stay stacked and move left by half a width, into part of the
        // space of the hidden first edit.
        for (int i = 1; i < 3; ++i) {
            target[i] = m_valueRects[i];
            target[i].OffsetBy(short(-halfWidth(i)), 0);
            has[i] = true;
        }
        break;
    case 6:
        // The range uses edits 119 and 120, not 118: the second moves into the first one's place
        // and the third lines up beside it.
        target[1] = m_valueRects[0];
        target[2] = m_valueRects[2];
        target[2].top = m_valueRects[0].top;
        target[2].bottom = m_valueRects[0].bottom;
        has[1] = has[2] = true;
        break;
    case 13:
        for (int i = 0; i < 3; ++i) {
            target[i] = m_valueRects[i];
            has[i] = true;
        }
        break;
    default:
        break;
    }
    // Unused edits are disabled as well as hidden, since the base Activate enables them. Their
    // bounds may stay out of date, because the format that next shows them sets them again.
    for (int i = 0; i < 3; ++i) {
        m_dialog->ShowControl(ids[i], has[i]);
        m_dialog->EnableControl(ids[i], has[i]);
        if (has[i]) m_dialog->SetControlBounds(ids[i], target[i]);
    }
}

// Serves clicks on the sample texts, where no radio was hit: the checks and the focus have to be
// set here. The radio branch of DispatchEvent stores just the format.
void kvoGDTSizeCalloutCtlPage::SelectFormat(unsigned radio, short format) {
    for (unsigned id : kFormatRadios)
        SetChecked(id, id == radio ? 1 : 0);
    if (kvoControl* c = FindControl(radio)) c->SetFocus(true);
    m_data->tolFormat = format;
    _HandleTolFmtChange();
}

short kvoGDTSizeCalloutCtlPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!m_data) return 0;
    if (id == 104 && event.m_reason == kEvCheckClick) {
        m_data->suppressSize = Checked(104) ? 1 : 0;
        _HandleSupressChange();
        event.SetHandled();
        return 1;
    }
    for (int i = 0; i < 5; ++i)
        if (id == kFormatRadios[i] && event.m_reason == kEvRadioClick) {
            m_data->tolFormat = kFormats[i];
            _HandleTolFmtChange();
            event.SetHandled();
            return 1;
        }
    // Events that ask for the cursor are kept out, so that they do not choose a format.
    if (id >= 111 && id <= 114 && event.m_reason == 2 && (event.m_metaFlags & 0x1) &&
        !(event.m_metaFlags & kvoEvtSetCursor)) {
        // Samples 111 and 112 belong to radio 107, samples 113 and 114 to radio 109.
        if (id <= 112)
            SelectFormat(107, 13);
        else
            SelectFormat(109, 5);
        event.SetHandled();
        return 1;
    }
    if (id == 115 && event.m_reason == kEvTextChange) {
        kvoControl* edit = FindControl(115);
        // Text that the edit reports as set through the API is not read back; otherwise the blank
        // that Manage writes for a count of 1 could overwrite the stored count with 0.
        if (edit && !edit->QryAPISetText()) {
            double v = 0;
            const bool read =
                ReadNumber(m_dialog, 115, v) && std::isfinite(v) && std::fabs(v) < 32767;
            // The range is tested before the cast, since a double outside the range of short has
            // no defined conversion. 2.9 is stored as 2; 40000, a non-finite number or an
            // unreadable text gives 0.
            m_data->repeatQty = read ? short(v) : 0;
            m_dialog->EnableControl(116, m_data->repeatQty > 1);
        }
        event.SetHandled();
        return 1;
    }
    return 0;
}

short kvoGDTSizeCalloutCtlPage::GetGDTDimData(unsigned* failedId) {
    if (!m_data) return 1;
    GDTDimData& g = *m_data;
    // Marks the edits the format shows, so that a hidden field cannot block the dialog with
    // unreadable text. Format 13 reads all three.
    bool use[3] = {true, true, true};
    if (g.tolFormat == 1) use[1] = use[2] = false;
    if (g.tolFormat == 2) use[2] = false;
    if (g.tolFormat == 5 || g.tolFormat == 6) use[0] = false;
    // Collected in a local array first: when a later edit fails, the data still holds all its old
    // values. Slots that are not read keep their stored number.
    double values[3] = {g.sizeValue1, g.sizeValue2, g.sizeValue3};
    for (int i = 0; i < 3; ++i) {
        if (!use[i]) continue;
        double v = 0;
        if (!ReadNumber(m_dialog, 118u + unsigned(i), v)) {
            if (failedId) *failedId = 118u + unsigned(i);
            return 0;
        }
        // Undoes the conversion made by GDT_FormatLength; the data holds inches whatever unit is
        // shown.
        values[i] = UNIT_ConvertFrom(v, -1);
    }
    g.sizeValue1 = values[0];
    g.sizeValue2 = values[1];
    g.sizeValue3 = values[2];
    // The format, the suppress flag and the repeat count are missing here because DispatchEvent
    // already stores them as they change.
    g.feature = ListValue(117);
    g.minMaxAvg = ListValue(121);
    g.tolType = ListValue(122);
    g.isRef = Checked(123) ? 1 : 0;
    return 1;
}

// ---- The feature control frame page

namespace {

// The left and right edges of a row's controls, from the characteristic list to the datum
// references button.
constexpr short kRowX[9][2] = {{2, 49},    {50, 92},   {95, 137},  {140, 183}, {186, 228},
                               {229, 279}, {280, 322}, {325, 367}, {370, 416}};
// The rows lie 32 apart; half of that, 16, is the shift _HandleFrmStyleChange works out for the
// shared characteristic.
constexpr short kRowTop[2] = {68, 100};

} // namespace

kvoGDTFeatureControlCtlPage::kvoGDTFeatureControlCtlPage(kvoDialog* d, unsigned flags)
    : kvoGDTCtlPage(d, 200, SS_Text(kStr3695_FeatureControlFrame).c_str(), flags) {
    AddControl(
        new kvoGroupControl(d, 0, 0, SS_Text(kStr3696_FrameStyle).c_str(), kvoRect(2, 3, 415, 56)),
        0);
    AddControl(
        new kvoRadioBtnControl(d, 304, 0, SS_Text(kStr3691_None).c_str(), kvoRect(16, 31, 71, 44)),
        0);
    const short radioX[3] = {86, 191, 296};
    // Radios get the odd ids 305, 307 and 309, and the sketch next to each the following even id.
    // The sketch is also told its radio's id, from which it picks its layout.
    for (unsigned i = 0; i < 3; ++i) {
        const short x = radioX[i];
        AddControl(new kvoRadioBtnControl(d, 305 + 2 * i, 0, "", kvoRect(x, 31, short(x + 17), 44)),
                   0);
        AddControl(new kvoFrameBtnControl(d, 306 + 2 * i, 305 + 2 * i,
                                          kvoRect(short(x + 17), 15, short(x + 92), 52), 0),
                   0);
    }
    // Ids step by 2 per column and by 1 per row, from 311 to 328: odd ids are the first row, even
    // ids the second. The show loop relies on this parity, and the event code subtracts a column's
    // first id to get the row.
    for (unsigned row = 0; row < 2; ++row) {
        const short top = kRowTop[row];
        auto list = [&](int col) {
            return kvoRect(kRowX[col][0], top, kRowX[col][1], short(top + 300));
        };
        auto edit = [&](int col) {
            return kvoRect(kRowX[col][0], top, kRowX[col][1], short(top + 22));
        };
        auto button = [&](int col) {
            return kvoRect(kRowX[col][0], short(top - 2), kRowX[col][1], short(top + 24));
        };
        AddControl(new DDGeomCharac(d, 311 + row, 0, list(0)), 0);
        AddControl(new DDTolShape(d, 313 + row, 0, list(1)), 0);
        AddControl(new kvoEditControl(d, 315 + row, 0, "", edit(2)), 0);
        AddControl(new kvoDrawnBtnControl(d, 317 + row, 0, button(3)), 0);
        AddControl(new DDTolModMatCond(d, 319 + row, 0, list(4)), 0);
        AddControl(new DDTolModOther(d, 321 + row, 0, list(5)), 0);
        AddControl(new DDProjTolZone(d, 323 + row, 0, list(6)), 0);
        AddControl(new kvoEditControl(d, 325 + row, 0, "", edit(7)), 0);
        AddControl(new kvoDrawnBtnControl(d, 327 + row, 0, button(8)), 0);
    }
}

short kvoGDTFeatureControlCtlPage::Manage() {
    if (!m_data) return 1;
    const GDTDimData& g = *m_data;
    SetChecked(304, g.frameStyle == -1);
    SetChecked(305, g.frameStyle == 1);
    SetChecked(307, g.frameStyle == 2);
    SetChecked(309, g.frameStyle == 3);
    // Both rows are filled whatever the style, so a row that appears after a change of style
    // already holds its values.
    for (unsigned row = 0; row < 2; ++row) {
        const GDTFeatureData& f = g.features[row];
        SetListValue(311 + row, f.geomCharac);
        SetListValue(313 + row, f.tolShape);
        ShowLength(m_dialog, 315 + row, f.tolValue);
        SetListValue(319 + row, f.matCond);
        SetListValue(321 + row, f.modOther);
        SetListValue(323 + row, f.projZone);
        ShowLength(m_dialog, 325 + row, f.projHeight);
    }
    return 1;
}

short kvoGDTFeatureControlCtlPage::Activate(short show, short focus) {
    const short r = kvoGDTCtlPage::Activate(show, focus);
    if (show && m_data) {
        // The base call has enabled everything, so the projected height edits are set again from
        // their zones here.
        _HandleFrmStyleChange();
        _HandleProjTolZoneChange();
    }
    return r;
}

void kvoGDTFeatureControlCtlPage::_HandleFrmStyleChange() {
    // Taken once, before style 3 can move the list; reading the bounds again later would add the
    // shift a second time.
    if (!m_charRectKept) {
        kvoRect second;
        m_dialog->GetControlBounds(311, m_charRect);
        m_dialog->GetControlBounds(312, second);
        // Adds back the 300 that the constructor allowed for the open list.
        m_charRect.bottom = short(m_charRect.bottom + 300);
        m_halfRowDistance = short((second.top - m_charRect.top) / 2);
        m_charRectKept = true;
    }
    const short style = m_data ? m_data->frameStyle : -1;
    const bool row1 = style == 1 || style == 2 || style == 3, row2 = style == 2 || style == 3;
    kvoRect r = m_charRect;
    // In style 3 both rows share one characteristic, centred between them: with rows at 68 and 100
    // it moves to 84.
    if (style == 3) r.OffsetBy(0, m_halfRowDistance);
    m_dialog->ShowControl(311, row1);
    // Set for styles 1 and 2 as well, which brings the list back to its own row after style 3.
    if (row1) m_dialog->SetControlBounds(311, r);
    // The second characteristic belongs to style 2 alone, so ids 311 and 312 stay out of the loop
    // below.
    m_dialog->ShowControl(312, style == 2);
    for (unsigned id = 313; id <= 328; ++id)
        m_dialog->ShowControl(id, (id % 2) ? row1 : row2);
}

void kvoGDTFeatureControlCtlPage::_HandleProjTolZoneChange() {
    // The height has a meaning only with a projected zone; GetGDTDimData reads the edit under the
    // same condition.
    m_dialog->EnableControl(325, m_data && m_data->features[0].projZone == 1);
    m_dialog->EnableControl(326, m_data && m_data->features[1].projZone == 1);
}

short kvoGDTFeatureControlCtlPage::GetGDTDimData(unsigned* failedId) {
    if (!m_data) return 1;
    GDTDimData& g = *m_data;
    // Without a frame no row is read and the stored features stay as they were.
    const int rows = g.frameStyle == 1 ? 1 : (g.frameStyle == 2 || g.frameStyle == 3) ? 2 : 0;
    for (int row = 0; row < rows; ++row) {
        GDTFeatureData& f = g.features[row];
        const unsigned r = unsigned(row);
        f.geomCharac = ListValue(311 + r);
        // This list has one symbol, so the result is either 1 or -1.
        f.tolShape = ListValue(313 + r) == 1 ? 1 : -1;
        double v = 0;
        if (!ReadNumber(m_dialog, 315 + r, v)) {
            if (failedId) *failedId = 315 + r;
            return 0;
        }
        f.tolValue = UNIT_ConvertFrom(v, -1);
        f.matCond = ListValue(319 + r);
        f.modOther = ListValue(321 + r);
        f.projZone = ListValue(323 + r) == 1 ? 1 : -1;
        // When the zone is off, the edit is not read and the stored height remains.
        if (f.projZone == 1) {
            if (!ReadNumber(m_dialog, 325 + r, v)) {
                if (failedId) *failedId = 325 + r;
                return 0;
            }
            f.projHeight = UNIT_ConvertFrom(v, -1);
        }
    }
    return 1;
}

namespace {

short BaselineOf(const kvoRect& b, short ascent) {
    // Centres text of the given ascent, with y growing downwards. For top 0, bottom 25 and ascent
    // 12, the spare 14 is halved and the baseline falls at 18.
    return short(b.bottom - ((b.bottom - b.top + 1) - ascent) / 2);
}

// Measures in the current font, so SYS_SetFont has to come first; the ascent is estimated as three
// quarters of the text height.
short Ascent(const char* sample) {
    short height = 0;
    G2D_getstrwidth(sample, &height);
    return short(height * 3 / 4);
}

// The move that asks for the cursor, and every reason but click and paint, are handled here.
short OtherButtonReason(kvoEvent& event) {
    if (event.m_reason == 1 && (event.m_metaFlags & kvoEvtSetCursor)) {
        SYS_SetCursor(0);
        SYS_SetCursor(123);
    }
    event.SetHandled();
    return 1;
}

} // namespace

void kvoGDTFeatureControlCtlPage::PaintUnitBasis(int row, const kvoRect& b) const {
    const short type = m_data->features[row].unitBasis.intervalType;
    std::string label = type == 1   ? SS_Text(kStr3697_Unit)
                        : type == 2 ? SS_Text(kStr3698_Area)
                                    : "****";
    // The stars stand for type -1; a type other than -1, 1 and 2 leaves the button blank.
    if (type != 1 && type != 2 && type != -1) return;
    G2D_SetPenPattern(-2);
    SYS_SetFont(SYS_GetTrueTypeFont(), 12, 129);
    G2D_writes(b.left, BaselineOf(b, Ascent(label.c_str())), label.c_str());
}

void kvoGDTFeatureControlCtlPage::PaintDatumRefs(int row, const kvoRect& bounds) const {
    kvoRect b = bounds;
    b.top = short(b.top + 2);
    b.bottom = short(b.bottom - 2);
    G2D_SetPenPattern(-2);
    G2D_box(b.left, b.top, short(b.right - 1), b.bottom);
    SYS_SetFont(SYS_GetTrueTypeFont(), 13, 129);
    // The box is cut into three cells of equal whole width, and the remainder goes to the last.
    // Edges 370 and 416 give 47 / 3 = 15, with dividers at 385 and 400.
    const short w = short((b.right - b.left + 1) / 3);
    G2D_line2d(short(b.left + w), b.top, short(b.left + w), b.bottom);
    G2D_line2d(short(b.left + 2 * w), b.top, short(b.left + 2 * w), b.bottom);
    for (int i = 0; i < 3; ++i) {
        const GDTDatumRefs& d = m_data->features[row].datums[i];
        // The first datum without a layout ends the row, so entries behind a gap are not drawn.
        if (d.layout == -1) break;
        // The cell has room for one letter: just the first character of the first reference is
        // shown.
        const char letter[2] = {d.ref1[0], 0};
        short height = 0;
        const short cw = G2D_getstrwidth(letter, &height);
        G2D_writes(short(b.left + i * w + (w - cw) / 2), BaselineOf(b, short(height * 3 / 4)),
                   letter);
    }
}

short kvoGDTFeatureControlCtlPage::_evtBTN_UnitBasis(unsigned id, kvoEvent& event) {
    const int row = int(id - 317);
    if (event.m_reason == kEvPushPaint) {
        SYS_SetDialogPort(m_dialog->GetSysObj());
        PaintUnitBasis(row, static_cast<kvoEventPushBtn&>(event).m_bounds);
        event.SetHandled();
        return 1;
    }
    if (event.m_reason != kEvPushClick) return OtherButtonReason(event);
    double typed = 0;
    // With an unreadable tolerance the dialog does not open. The number is passed on as typed, in
    // the unit shown, not converted to inches.
    if (!ReadNumber(m_dialog, 315u + unsigned(row), typed)) return 0;
    kvoUnitBasisDlgC dialog(m_dialog, typed, m_data->features[row].unitBasis, 0, 0x4000001);
    dialog.Move(event.m_pos, 0);
    GDT_RunDialog(dialog);
    return 0;
}

short kvoGDTFeatureControlCtlPage::_evtBTN_DatumRefs(unsigned id, kvoEvent& event) {
    const int row = int(id - 327);
    if (event.m_reason == kEvPushPaint) {
        SYS_SetDialogPort(m_dialog->GetSysObj());
        PaintDatumRefs(row, static_cast<kvoEventPushBtn&>(event).m_bounds);
        event.SetHandled();
        return 1;
    }
    if (event.m_reason != kEvPushClick) return OtherButtonReason(event);
    kvoDatumRefDlgC dialog(m_dialog, m_data->features[row].datums, 0, 0xC000001);
    dialog.Move(event.m_pos, 0);
    // PaintDatumRefs draws its letters from the data, so the button is repainted after an accepted
    // dialog; a cancelled one needs no repaint.
    if (GDT_RunDialog(dialog))
        if (kvoControl* c = FindControl(id)) SYS_InvalidateRect(c->GetSysObj(), 1);
    return 0;
}

short kvoGDTFeatureControlCtlPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!m_data) return 0;
    if (id >= 304 && id <= 310) {
        short style = 0;
        // Odd ids are radios and even ones sketches, and both routes lead to the same style: a
        // click on 307 or on 308 gives 2. The sketch has by then set the radios itself and let the
        // click through.
        if (event.m_reason == kEvRadioClick && (id == 304 || id % 2))
            style = id == 304 ? -1 : id == 305 ? 1 : id == 307 ? 2 : 3;
        else if (event.m_reason == kEvPushClick && id != 304 && id % 2 == 0)
            style = id == 306 ? 1 : id == 308 ? 2 : 3;
        // Style 0 marks an event that is no choice, such as a sketch's paint; it is left
        // unhandled.
        if (!style) return 0;
        m_data->frameStyle = style;
        _HandleFrmStyleChange();
        event.SetHandled();
        return 1;
    }
    if (id == 317 || id == 318) return _evtBTN_UnitBasis(id, event);
    if (id == 327 || id == 328) return _evtBTN_DatumRefs(id, event);
    if ((id == 323 || id == 324) && event.m_reason == kEvSelChange) {
        // Stored at once, unlike the other lists, because the height edit of that row is enabled
        // from this field.
        m_data->features[id - 323].projZone = ListValue(id) == 1 ? 1 : -1;
        _HandleProjTolZoneChange();
        event.SetHandled();
        return 1;
    }
    return 0;
}
