// The Linear Duplicate dialog and its settings.
#include "interaction/dialogs/lineardupdlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/dupangles.h"
#include "interaction/dialogs/dupdlgs.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/inputset.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cmath>

namespace {

// Lets the user lay out a grid of copies and keeps the last layout in the dialog's settings
// section. DLG_LinearDuplicate runs the dialog: its opening event fills the fields through Open,
// typing goes through CountTyped and _ParamsOK to switch the OK button, and OK turns the fields
// back into steps, saves them and ends the dialog. Steps are held per gap in inches while the
// fields show display units and perhaps totals, so Open and OK must stay inverses of each other.
// The hidden row direction fields carry the row vector between the two.
constexpr const char* kSection = "Linear Duplicate";
constexpr unsigned kSolidType = 4;
// Serves both as the length below which a vector counts as zero and as the allowed distance of a
// cosine from 1 or -1.
constexpr double kTiny = 1e-14;

bool Finite(Pt3D const& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The default stands in when the key cannot be read and also when any coordinate is infinite or
// NaN, which would otherwise spread through the unit conversion into the fields.
Pt3D Stored(IniFile const& ini, const char* key, Pt3D def) {
    double x = 0, y = 0, z = 0;
    if (ini.GetDFLOAT3(kSection, key, &x, &y, &z) && Finite(Pt3D(x, y, z))) return Pt3D(x, y, z);
    return def;
}

Pt3D Times(Pt3D const& v, double k) {
    return Pt3D(v.x * k, v.y * k, v.z * k);
}

Pt3D Normalised(Pt3D v) {
    v.normalize();
    return v;
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A control that is not found or is no radio button reads as unchecked, because the cast gives
// null in both cases.
bool Checked(kvoDialog const& d, unsigned id) {
    auto* r = dynamic_cast<kvoRadioBtnControl*>(d.FindCtl(id));
    return r && r->IsChecked();
}

void Check(kvoDialog& d, unsigned id, short on) {
    if (auto* r = dynamic_cast<kvoRadioBtnControl*>(d.FindCtl(id))) r->SetChecked(on);
}

bool CountIn(kvoDialog const& d, unsigned id, unsigned* n) {
    double v = 0;
    return d.GetControlText(id, &v) && DUP_CountOf(v, n);
}

} // namespace

// Crosses an in-plane axis with the step and compares the result with the normal. For X (1,0,0)
// and normal (0,0,1), a step (0,2,0) gives (0,0,1) and a cosine of 1, so it lies in the plane; a
// step (0,1,1) gives about 0.707 and does not.
bool DUP_InWorkPlane(Pt3D const& step, Pt3D const& xAxis, Pt3D const& yAxis, Pt3D const& normal) {
    const Pt3D d = Normalised(step);
    double t = 0;
    const Pt3D a = Normalised(xAxis ^ d);
    if (a.length() > kTiny) {
        t = Dot(a, normal);
    } else {
        // The step is parallel to X or zero, so its product with X has no direction. The Y axis
        // decides instead, and a step with no product against either axis is the zero step, which
        // is accepted.
        const Pt3D b = Normalised(yAxis ^ d);
        if (b.length() <= kTiny) return true;
        t = Dot(b, normal);
    }
    // The sign only tells on which side of the axis the step points, so a cosine near -1 is as
    // good as one near 1.
    return t >= 0 ? 1 - t <= kTiny : t + 1 <= kTiny;
}

// Creates the controls with blank or zero contents; the values shown come later, when the opening
// event runs Open.
kvoLinearDupDlgC::kvoLinearDupDlgC(unsigned cols, Pt3D const& colStep, unsigned rows,
                                   Pt3D const& rowStep, short assoc, unsigned userValue,
                                   unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2740_LinearDuplicate).c_str(), kvoRect(0, 0, 284, 265),
                flags, userValue, kSection),
      numCols(cols), deltaCol(colStep), numRows(rows), deltaRow(rowStep), assocDups(assoc) {
    RestorePosition(0x10000000u, 0);
    auto text = [this](unsigned id, unsigned caption, kvoRect r) {
        AddControl(new kvoTextControl(this, id, 4, SS_Text(caption).c_str(), r));
    };
    auto number = [this](unsigned id, kvoRect r, unsigned flags = 0) {
        AddControl(new kvoFloatControl(this, id, flags, 0.0, r));
    };
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr2741_Columns).c_str(),
                                   kvoRect(5, 1, 278, 110)));
    text(102, 2742, kvoRect(12, 21, 80, 34));
    AddControl(new kvoEditControl(this, kColCount, 0, "", kvoRect(86, 17, 131, 40)));
    const unsigned axes[3] = {2162, 2163, 2547};
    // Labels take the even ids and fields the odd ones: the first pass makes 104 and 105 at top
    // 46, the last 108 and 109 at top 88. CountTyped enables 104 to 111 as one run and OK steps
    // from kColX by 2, so both depend on this numbering.
    for (int r = 0; r < 3; ++r) {
        const short top = short(46 + 21 * r);
        text(unsigned(104 + 2 * r), axes[r], kvoRect(12, short(top + 3), 80, short(top + 16)));
        number(unsigned(105 + 2 * r), kvoRect(86, top, 160, short(top + 20)));
    }
    AddControl(new kvoRadioBtnControl(this, kColTotal, 0x20000000u, SS_Text(kStr2584_Total).c_str(),
                                      kvoRect(172, 50, 270, 67)));
    AddControl(new kvoRadioBtnControl(this, kColStep, 0, SS_Text(kStr2585_Step).c_str(),
                                      kvoRect(172, 70, 270, 87)));
    AddControl(new kvoGroupControl(this, 112, 0, SS_Text(kStr2744_Rows).c_str(),
                                   kvoRect(5, 114, 278, 190)));
    text(113, 2745, kvoRect(12, 134, 80, 147));
    AddControl(new kvoEditControl(this, kRowCount, 0, "", kvoRect(86, 130, 131, 153)));
    text(115, 2746, kvoRect(12, 162, 80, 175));
    number(kRowSpacing, kvoRect(86, 158, 160, 178));
    // The row direction has no field of its own to see: two picked points give it.
    for (unsigned id = kRowDirX; id <= kRowDirZ; ++id)
        number(id, kvoRect(86, 158, 160, 178));
    AddControl(new kvoRadioBtnControl(this, kRowTotal, 0x20000000u, SS_Text(kStr2584_Total).c_str(),
                                      kvoRect(172, 140, 270, 157)));
    AddControl(new kvoRadioBtnControl(this, kRowStep, 0, SS_Text(kStr2585_Step).c_str(),
                                      kvoRect(172, 160, 270, 177)));
    AddControl(new kvoCheckBtnControl(this, kAssoc, 0x30000000u,
                                      SS_Text(kStr2586_AssociativeDuplicates).c_str(),
                                      kvoRect(12, 198, 200, 214), nullptr));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 0x20000001u, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(55, 232, 130, 255)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(154, 232, 228, 255)));
    SwapBounds(kvoIdOK, kvoIdCancel);
    // The direction fields share the spacing field's rectangle and must stay hidden; they exist so
    // that the row input set and OK have somewhere to write and read the vector.
    for (unsigned id = kRowDirX; id <= kRowDirZ; ++id)
        HideControl(id);
    m_colSet = new kvoInputSetXYZ(this, 1, 104, 104, kColX, 106, kColY, 108, kColZ);
    m_rowSet = new kvoInputSetLength(this, 1, 115, 115, kRowSpacing, 0, kRowDirX, 0, kRowDirY, 0,
                                     kRowDirZ);
    AddInputSet(m_colSet, 0);
    AddInputSet(m_rowSet, 0);
    // Set last, because DispatchEvent uses the input sets and controls and passes events straight
    // to the base class until they exist.
    m_built = true;
}

// The input sets are deleted here even though AddInputSet was given them, so the dialog must
// remain their owner.
kvoLinearDupDlgC::~kvoLinearDupDlgC() {
    SavePosition();
    delete m_colSet;
    delete m_rowSet;
}

void kvoLinearDupDlgC::EnableAssocDups(short enable) {
    EnableControl(kAssoc, enable);
}

// Needs at least two items in one direction: 5 by 1 passes, 1 by 1 does not. All four number
// fields must parse too, including those greyed out because their count is 1.
bool kvoLinearDupDlgC::_ParamsOK() const {
    unsigned cols = 0, rows = 0;
    if (!CountIn(*this, kColCount, &cols) || !CountIn(*this, kRowCount, &rows)) return false;
    if (cols < 1 || rows < 1 || (cols < 2 && rows < 2)) return false;
    for (unsigned id : {unsigned(kColX), unsigned(kColY), unsigned(kColZ), unsigned(kRowSpacing)}) {
        double v = 0;
        if (!GetControlText(id, &v)) return false;
    }
    return true;
}

// Missing counts become 5 columns and 3 rows, whereas a missing step keeps the one given to the
// constructor.
void kvoLinearDupDlgC::Open() {
    IniFile ini(QueryIniFolderFile(nullptr, 0), false);
    const bool colTotal = ini.GetBool(kSection, "ColOffsetAsTotal", true);
    // A count of 0 is never stored by the dialog; one that is there reads as a single column
    // rather than wrapping the gap count round.
    numCols = std::max(ini.GetUINT32(kSection, "NumCols", 5), uint32_t(1));
    deltaCol = Stored(ini, "DeltaCol", deltaCol);
    SetControlText(kColCount, numCols);
    // A total spans the gaps, not the items: 5 columns with a step of 2 inches show 8 inches. With
    // a single column there are no gaps and the total shows as 0.
    Pt3D col = colTotal ? Times(deltaCol, double(numCols - 1)) : deltaCol;
    col = UNIT_ConvertXYZTo(col, -1);
    SetControlText(kColX, col.x, 0, 0);
    SetControlText(kColY, col.y, 0, 0);
    SetControlText(kColZ, col.z, 0, 0);
    Check(*this, kColTotal, colTotal ? 1 : 0);
    Check(*this, kColStep, colTotal ? 0 : 1);

    const bool rowTotal = ini.GetBool(kSection, "RowSpaceAsTotal", true);
    const bool negative = ini.GetBool(kSection, "RowSpaceIsNeg", false);
    numRows = std::max(ini.GetUINT32(kSection, "NumRows", 3), uint32_t(1));
    deltaRow = Stored(ini, "DeltaRow", deltaRow);
    SetControlText(kRowCount, numRows);
    Pt3D row = rowTotal ? Times(deltaRow, double(numRows - 1)) : deltaRow;
    row = UNIT_ConvertXYZTo(row, -1);
    // A length has no sign, so the saved flag restores it. A stored step of (0,-3,0) over 3 rows
    // as a total becomes (0,-6,0), shown as spacing -6.
    const double spacing = negative ? -row.length() : row.length();
    SetControlText(kRowSpacing, spacing, 0, 0);
    // The sign now sits in the spacing, so the direction is turned back; in the same example the
    // hidden fields get (0,6,0). Without this the sign would count twice at OK.
    if (negative) row.negate();
    SetControlText(kRowDirX, row.x, 0, 0);
    SetControlText(kRowDirY, row.y, 0, 0);
    SetControlText(kRowDirZ, row.z, 0, 0);
    Check(*this, kRowTotal, rowTotal ? 1 : 0);
    Check(*this, kRowStep, rowTotal ? 0 : 1);

    EntData* first = gSelect ? gSelect->First() : nullptr;
    auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kAssoc));
    const bool solid = first && first->m_flags.type == kSolidType;
    // Associative copies are offered only when the first selected entity is of the solid type.
    // Otherwise the box is cleared and hidden, while assocDups keeps the caller's value.
    if (box) box->SetChecked(solid ? assocDups : 0);
    ShowControl(kAssoc, solid ? 1 : 0);
}

// Takes over a count as soon as it parses, so OK later divides a total by the gaps of the latest
// count. Changes for which the field reports QryAPISetText are left alone.
void kvoLinearDupDlgC::CountTyped(unsigned id) {
    kvoControl* field = FindCtl(id);
    if (!field || field->QryAPISetText()) return;
    unsigned n = 0;
    const bool parsed = CountIn(*this, id, &n);
    if (parsed) (id == kColCount ? numCols : numRows) = n;
    EnableControl(kvoIdOK, parsed && _ParamsOK() ? 1 : 0);
    // With a count of 1 there is no gap to measure, so the offset or spacing controls of that
    // direction are disabled along with their total and step buttons.
    const short on = parsed && n > 1 ? 1 : 0;
    if (id == kColCount) {
        for (unsigned c = 104; c <= 111; ++c)
            EnableControl(c, on);
    } else {
        for (unsigned c : {115u, unsigned(kRowSpacing), unsigned(kRowTotal), unsigned(kRowStep)})
            EnableControl(c, on);
    }
}

// Works on local vectors first; deltaCol, deltaRow and the settings change only after the column
// step has passed the plane test.
void kvoLinearDupDlgC::OK() {
    const bool colTotal = Checked(*this, kColTotal), rowTotal = Checked(*this, kRowTotal);
    double xyz[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        GetControlText(unsigned(kColX + 2 * i), &xyz[i]);
    Pt3D col = UNIT_ConvertXYZFrom(Pt3D(xyz[0], xyz[1], xyz[2]), -1);
    // Turns a total into a step, 8 over 5 columns giving 2. The test on the count keeps a single
    // column from dividing by zero.
    if (colTotal && numCols > 1) col = Times(col, 1.0 / double(numCols - 1));
    double dir[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        GetControlText(unsigned(kRowDirX + i), &dir[i]);
    Pt3D row = UNIT_ConvertXYZFrom(Pt3D(dir[0], dir[1], dir[2]), -1);
    double spacing = 0;
    GetControlText(kRowSpacing, &spacing);
    spacing = UNIT_ConvertFrom(spacing, -1);
    // With no direction (a single row before, or a spacing of 0) the rows run along the work
    // plane's Y axis, not out of the plane.
    if (row.length() <= kTiny) row = cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
    // The signed spacing goes in here: -6 as a total over 3 rows passes -3, which points the rows
    // against the picked direction.
    row.scale(rowTotal && numRows > 1 ? spacing / double(numRows - 1) : spacing);

    // Without a current construction plane the world axes stand in, the same choice as for the row
    // direction above.
    const Pt3D x = cp ? cp->CurXAxis() : Pt3D(1, 0, 0), y = cp ? cp->CurYAxis() : Pt3D(0, 1, 0),
               n = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
    if (!DUP_InWorkPlane(col, x, y, n)) {
        ShowMsgBox(1, SS_Text(kStr2996_ColumnOffsetMustLie).c_str(),
                   SS_Text(kStr2388_InvalidInput).c_str());
        // Returns without Terminate, so the dialog stays open with the typed values for
        // correction.
        return;
    }
    deltaCol = col;
    deltaRow = row;
    {
        // The braces end the writable IniFile before the dialog terminates. The steps are saved
        // per gap, and the flags only record how to show them next time.
        IniFile ini(QueryIniFolderFile(nullptr, 0), true);
        ini.PutUINT32(kSection, "NumCols", numCols);
        ini.PutDFLOAT3(kSection, "DeltaCol", deltaCol.x, deltaCol.y, deltaCol.z);
        ini.PutBool(kSection, "ColOffsetAsTotal", colTotal);
        ini.PutUINT32(kSection, "NumRows", numRows);
        ini.PutDFLOAT3(kSection, "DeltaRow", deltaRow.x, deltaRow.y, deltaRow.z);
        ini.PutBool(kSection, "RowSpaceAsTotal", rowTotal);
        ini.PutBool(kSection, "RowSpaceIsNeg", spacing < 0);
    }
    Terminate(1);
}

short kvoLinearDupDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!m_built) return kvoDialog::DispatchEvent(id, event);
    // Passing through unsigned short keeps a negative 16-bit reason from being sign-extended: -1
    // becomes 65535, not 4294967295.
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    if (id == kvoIdDialog && reason == 257) {
        Open();
    } else if (id == kvoIdOK && reason == kEvPushClick) {
        // The fields are tested again at the click, so OK can rely on parsed values and counts of
        // at least 1.
        if (_ParamsOK()) OK();
    } else if ((id == kColCount || id == kRowCount) && reason == kEvTextChange) {
        CountTyped(id);
    } else if ((id == kColX || id == kColY || id == kColZ || id == kRowSpacing) &&
               reason == kEvTextChange) {
        EnableControl(kvoIdOK, _ParamsOK() ? 1 : 0);
    } else if ((id == kColTotal || id == kColStep) && reason == kEvRadioClick) {
        // Which one is checked is read only at OK.
        Check(*this, kColTotal, id == kColTotal ? 1 : 0);
        Check(*this, kColStep, id == kColStep ? 1 : 0);
        ActivateInputSet(m_colSet);
    } else if ((id == kRowTotal || id == kRowStep) && reason == kEvRadioClick) {
        Check(*this, kRowTotal, id == kRowTotal ? 1 : 0);
        Check(*this, kRowStep, id == kRowStep ? 1 : 0);
        ActivateInputSet(m_rowSet);
    } else if (id == kAssoc && reason == kEvCheckClick) {
        auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kAssoc));
        assocDups = box && box->IsChecked() == 1 ? 1 : 0;
    } else {
        return kvoDialog::DispatchEvent(id, event);
    }
    event.SetHandled();
    return 1;
}

// An installed responder answers in place of the dialog. Otherwise the values are copied back only
// when Manage returns nonzero, so a cancelled dialog leaves the caller's untouched.
short DLG_LinearDuplicate(LinearDupValues& v) {
    if (LinearDupResponder& responder = DLG_LinearDupResponderSlot()) return responder(v);
    // The clamp comes before the conversion to unsigned; a count of -3 becomes 1 instead of a huge
    // number.
    kvoLinearDupDlgC d(unsigned(std::max(v.cols, 1L)), v.deltaCol, unsigned(std::max(v.rows, 1L)),
                       v.deltaRow, v.assoc, 0, kvoFlagModal);
    if (!v.assocEnabled) d.EnableAssocDups(0);
    if (!d.Manage()) return 0;
    v.cols = long(d.numCols);
    v.rows = long(d.numRows);
    v.deltaCol = d.deltaCol;
    v.deltaRow = d.deltaRow;
    v.assoc = d.assocDups;
    return 1;
}
