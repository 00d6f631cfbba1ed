// The planar area properties dialog.

#include "interaction/dialogs/massprop2ddlg.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/massprop3ddlg.h"
#include "interaction/dialogs/verifydlgs.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entlist.h"
#include "model/undo/undo.h"
#include "platform/system/sys_toolkit.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kPlaceholder = "99.9999";

// The unit text with a suffix, kept to 31 characters.
std::string Powered(const char* unit, const char* format) {
    // "in" with "%s^4" becomes "in^4"; the format must hold exactly one %s.
    char text[32];
    std::snprintf(text, sizeof text, format, unit);
    return text;
}

// The attribute lets the compiler check the arguments against the format. Text beyond 511
// characters is cut.
std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

} // namespace

// The values, unit text and entity are kept as pointers, so they must stay valid while the dialog
// runs. Each may be null; Shown then reports it and closes the dialog.
kvoMassProp2DDlgC::kvoMassProp2DDlgC(EntData* entity, double* values, char* unitText,
                                     unsigned userValue, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2755_PlanarAreaProperties).c_str(),
                kvoRect(0, 0, 499, 138), flags, userValue, "Planar Area Properties"),
      values(values), unitText(unitText), entity(entity) {
    RestorePosition(0x10000000u, 0);
    auto label = [&](unsigned id, unsigned flags, unsigned text, short top) {
        AddControl(new kvoTextControl(this, id, flags, SS_Text(text).c_str(),
                                      kvoRect(7, short(top + 3), 107, short(top + 16))));
    };
    // Rows are 22 apart and field columns 88 apart, which leaves 3 between fields 85 wide. The
    // placeholder text stands until Shown writes the real values.
    auto field = [&](unsigned id, short left, short top) {
        AddControl(new kvoEditControl(this, id, 2, kPlaceholder,
                                      kvoRect(left, top, short(left + 85), short(top + 19))));
    };
    auto unit = [&](unsigned id, const char* text, short left, short top) {
        AddControl(new kvoTextControl(
            this, id, 0, text, kvoRect(left, short(top + 3), short(left + 55), short(top + 16))));
    };
    const std::string unitPlaceholder = SS_Text(kStr2765_In3);
    label(unsigned(-1), 4, 4651, 3);
    field(102, 112, 3);
    unit(103, unitPlaceholder.c_str(), 202, 3);
    label(unsigned(-1), 4, 2756, 25);
    field(104, 112, 25);
    unit(105, unitPlaceholder.c_str(), 202, 25);
    label(106, 4, 2757, 47);
    for (unsigned i = 0; i < 3; ++i)
        field(107 + i, short(112 + 88 * i), 47);
    label(110, 4, 2758, 69);
    field(111, 112, 69);
    field(112, 200, 69);
    unit(113, "", 290, 69);
    label(114, 4, 2315, 91);
    for (unsigned i = 0; i < 3; ++i)
        field(115 + i, short(112 + 88 * i), 91);
    label(118, 4, 2316, 113);
    for (unsigned i = 0; i < 3; ++i)
        field(119 + i, short(112 + 88 * i), 113);
    AddControl(new kvoGroupControl(this, unsigned(-1), 0, SS_Text(kStr2773_Output).c_str(),
                                   kvoRect(378, 69, 495, 134)));
    auto box = [&](unsigned id, unsigned text, short top) {
        auto* b = new kvoCheckBtnControl(this, id, 0x10000000u, SS_Text(text).c_str(),
                                         kvoRect(382, top, 492, short(top + 15)), nullptr);
        AddControl(b);
        return b;
    };
    // These three pointers are kept because Ok reads the check boxes through them.
    m_centroid = box(kCentroid, 2774, 84);
    m_report = box(kReport, 2775, 99);
    m_axes = box(kAxes, 4134, 114);
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(420, 4, 495, 27)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(420, 33, 495, 56)));
}

kvoMassProp2DDlgC::~kvoMassProp2DDlgC() {
    SavePosition();
}

short kvoMassProp2DDlgC::Manage() {
    return DLG_ManageMeasure(*this);
}

void kvoMassProp2DDlgC::Shown() {
    if (!values || !unitText || !entity) {
        ShowMsgBox(1, SS_Text(kStr4647_ThereAreNoPlanar).c_str(), "");
        Terminate(0);
        return;
    }
    // Control ids in the order of the values: 0 area, 1-3 centroid, 4-5 principal moments, 6-8 and
    // 9-11 the two axes, 12 perimeter. The perimeter is last here although its field is in the top
    // row, so both orders must change together.
    const unsigned ids[13] = {104, 107, 108, 109, 111, 112, 115, 116, 117, 119, 120, 121, 102};
    for (int i = 0; i < 13; ++i)
        SetControlText(ids[i], values[i], 0, 16);
    SetControlText(103, unitText);
    // The one unit text serves three dimensions: plain for the perimeter, squared for the area and
    // to the fourth power for the area moments.
    SetControlText(105, Powered(unitText, "%s^2").c_str());
    SetControlText(113, Powered(unitText, "%s^4").c_str());
}

// Needs all three pointers, which DispatchEvent checks before the call. It places the chosen
// entities first, then writes the report, then ends the dialog with 1.
void kvoMassProp2DDlgC::Ok() {
    // The centroid comes in the preferred unit, while geometry is built in internal units. With
    // millimetres preferred, 25.4 becomes 1 inch.
    const Pt3D c(UNIT_ConvertFrom(values[1], -1), UNIT_ConvertFrom(values[2], -1),
                 UNIT_ConvertFrom(values[3], -1));
    bool opened = false;
    auto place = [&](EntData* e) {
        // The undo list is opened at the first entity placed, so asking for the report alone opens
        // none, and a point and two axis lines share one undo step.
        if (!opened && undo)
            opened = undo->InitList(SS_Text(kStr4653_PlanarProperties).c_str(), 1) != 0;
        // An entity that cannot be inserted is still owned here and is deleted; it is neither
        // drawn nor recorded for undo.
        if (!thelist || !thelist->Insert(e)) {
            delete e;
            return;
        }
        e->DrawAllWindows(kDrawNormal);
        // Recorded once the entity is in the list, so that undoing the step takes it out again.
        e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    };
    if (m_centroid->IsChecked() == 1) {
        Pt3D at = c;
        place(new PointClass(&at));
    }
    if (m_axes->IsChecked() == 1) {
        // The axes are unit vectors added as they are: each line is one inch long.
        const Pt3D x(values[6], values[7], values[8]), y(values[9], values[10], values[11]);
        auto* first = new LineClass(c, c + x);
        // The first principal axis is drawn red and the second blue, which tells them apart in the
        // drawing.
        first->Color(255, 0, 0);
        place(first);
        auto* second = new LineClass(c, c + y);
        second->Color(0, 0, 255);
        place(second);
    }
    // Closes the list only if it was opened above.
    if (opened) undo->CloseList();
    if (m_report->IsChecked() == 1) WriteReport();
    Terminate(1);
}

// The figures are printed as they came, in the preferred unit, so they match what the fields show;
// the conversion in Ok is for the geometry alone.
void kvoMassProp2DDlgC::WriteReport() {
    char name[256] = {};
    // One byte less than the zeroed buffer, which leaves room for the terminator.
    entity->GetName(name, 255);
    std::string title = Line("Properties for '%s'", name);
    // The fixed text takes 17 characters, so a name longer than 237 loses the end of the title,
    // beginning with the closing quote.
    if (title.size() > 254) title.resize(254);
    const double* v = values;
    const std::vector<std::string> lines = {
        title,
        std::string(38, '-'),
        Line("Perimeter    %lf  %s ", v[12], unitText),
        Line("Area         %lf  %s^2 ", v[0], unitText),
        Line("Centroid     %lf  %lf  %lf ", v[1], v[2], v[3]),
        Line("Pr. Moments  %lf  %lf %s^4", v[4], v[5], unitText),
        Line("Pr. X Axis   %lf  %lf  %lf ", v[6], v[7], v[8]),
        Line("Pr. Y Axis   %lf  %lf  %lf ", v[9], v[10], v[11]),
    };
    DLG_WriteTextReport(lines);
}

short kvoMassProp2DDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // The fields are filled on this dialog event rather than in the constructor, and the event
    // still goes on to the base class below.
    if (id == kvoIdDialog && event.m_reason == 257) {
        Shown();
    } else if (id == kvoIdOK && event.m_reason == kEvPushClick) {
        // OK can arrive without data, and Ok reads through all three pointers, so the dialog then
        // ends with 0, as it does in Shown.
        if (values && unitText && entity)
            Ok();
        else
            Terminate(0);
        // OK is fully dealt with here and does not reach the base class; Cancel and the other
        // events do.
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}
