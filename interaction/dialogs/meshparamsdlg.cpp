// The Mesh Parameters dialog.

#include "interaction/dialogs/meshparamsdlg.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_solid_values.h"
#include "model/solids/solidutil.h"
#include "model/views/view.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_toolkit.h"
#include "platform/views/renderoptions.h"

namespace {

// Lets the user edit four facet tolerances, each as a field with a slider, and try them on the
// drawing. A row number ties together a tolerance's field, slider, control ids and member of
// values. Shown copies values into the controls, edits flow back through FieldTyped and
// SliderMoved, and DispatchEvent routes the events and then decides whether OK and Update are
// enabled. Lengths are inches in values on opening and after Ok, but are in the display unit in
// the controls and, after an edit, in values too.
enum Row { kAspect = 0, kSurface = 1, kNormal = 2, kEdge = 3 };
// Both tables are in the order of Row, so the position RowOf finds can index m_fields and
// m_sliders directly.
constexpr unsigned kFieldIds[4] = {kvoMeshParamsDlgC::kAspectField,
                                   kvoMeshParamsDlgC::kSurfaceField,
                                   kvoMeshParamsDlgC::kNormalField, kvoMeshParamsDlgC::kEdgeField};
constexpr unsigned kSliderIds[4] = {
    kvoMeshParamsDlgC::kAspectSlider, kvoMeshParamsDlgC::kSurfaceSlider,
    kvoMeshParamsDlgC::kNormalSlider, kvoMeshParamsDlgC::kEdgeSlider};

// Just these two rows pass through unit conversion; the aspect ratio is a plain number and the
// normal deviation an angle.
bool IsLength(int row) {
    return row == kSurface || row == kEdge;
}

int RowOf(unsigned id, const unsigned (&ids)[4]) {
    for (int i = 0; i < 4; ++i)
        if (ids[i] == id) return i;
    // DispatchEvent relies on -1 to tell that an id belongs to no row.
    return -1;
}

} // namespace

DLG_MeshParamsResponder& DLG_MeshParamsResponderSlot() {
    // Empty until something is assigned, and an empty slot leaves Manage on the ordinary modal
    // path.
    static DLG_MeshParamsResponder responder;
    return responder;
}

DLG_MeshParamsScript& DLG_MeshParamsScriptSlot() {
    static DLG_MeshParamsScript script;
    return script;
}

void kvoMeshParamsDlgC::CalcDefaultParams(EntData& entity, double& aspectRatio, double& edgeLength,
                                          double& surfaceDeviation, double& normalDeviation) {
    // The array runs aspect, surface, normal, edge, while the reference parameters put edge length
    // second, so take care when matching them up. The fifth value is not passed on.
    double v[5] = {0, 0, 20, 0, 0};
    short precise = 0;
    SOLIDU_GetValues(&entity, v, &precise);
    aspectRatio = v[0];
    surfaceDeviation = v[1];
    normalDeviation = v[2];
    edgeLength = v[3];
}

void kvoMeshParamsDlgC::_SetDefaultParams() {
    // Without an entity the initial values of the struct remain, such as 20 degrees for the normal
    // deviation.
    values = MeshParamsValues{};
    if (m_entity)
        CalcDefaultParams(*m_entity, values.aspectRatio, values.edgeLength, values.surfaceDeviation,
                          values.normalDeviation);
    values.smoothFacets = 0;
}

kvoMeshParamsDlgC::kvoMeshParamsDlgC(EntData* sample, unsigned value, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2728_MeshParameters).c_str(), kvoRect(0, 0, 395, 169),
                flags, value, "Mesh Parameters"),
      m_entity(sample) {
    RestorePosition(0x10000000u, 0);
    m_unit = UNIT_GetDefUnits();
    // Must come before the sliders are set up, as their length ranges are computed from the
    // default surface deviation, converted to m_unit.
    _SetDefaultParams();
    m_allVisible = m_selectedOnly = 0;

    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr2733_Tolerances).c_str(),
                                   kvoRect(4, 3, 290, 112)));
    // Rows top to bottom: surface deviation, normal deviation, edge length, aspect ratio.
    const struct {
        int row;
        unsigned label, caption;
    } rows[4] = {
        {kSurface, 105, 2730}, {kNormal, 108, 2731}, {kEdge, 111, 2732}, {kAspect, 102, 2729}};
    for (int i = 0; i < 4; ++i) {
        // Rows are 25 apart, with tops at 18, 43, 68 and 93.
        const short top = static_cast<short>(18 + 25 * i);
        // The row number, not the position on screen, indexes the arrays: the first row drawn is
        // kSurface, index 1.
        const int r = rows[i].row;
        AddControl(new kvoTextControl(this, rows[i].label, 0, SS_Text(rows[i].caption).c_str(),
                                      kvoRect(10, short(top + 3), 124, short(top + 17))));
        m_fields[r] = new kvoFloatControl(this, kFieldIds[r], kvoFlagNumberField, 0.0,
                                          kvoRect(127, top, 190, short(top + 20)));
        if (r == kNormal) m_fields[r]->DisplayAsAngle(1);
        AddControl(m_fields[r]);
        m_sliders[r] =
            new kvoSliderControl(this, kSliderIds[r], 0, kvoRect(194, top, 284, short(top + 20)));
        AddControl(m_sliders[r]);
    }
    AddControl(new kvoGroupControl(this, 114, 0, SS_Text(kStr2734_Preview).c_str(),
                                   kvoRect(4, 118, 391, 164)));
    AddControl(new kvoPushBtnControl(this, kUpdate, 0, SS_Text(kStr2735_Update).c_str(),
                                     kvoRect(12, 134, 90, 156)));
    AddControl(new kvoTextControl(this, 116, 0, SS_Text(kStr2736_Facets).c_str(),
                                  kvoRect(96, 138, 150, 152)));
    AddControl(new kvoTextControl(this, kFacets, 0, "???", kvoRect(152, 138, 220, 152)));
    AddControl(new kvoTextControl(this, 118, 0, SS_Text(kStr2737_Nodes).c_str(),
                                  kvoRect(226, 138, 290, 152)));
    AddControl(new kvoTextControl(this, kNodes, 0, "???", kvoRect(292, 138, 384, 152)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(298, 8, 390, 30)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(298, 36, 390, 58)));
    AddControl(new kvoPushBtnControl(this, kDefaults, 0, SS_Text(kStr2738_Defaults).c_str(),
                                     kvoRect(298, 64, 390, 86)));
    m_smooth = new kvoCheckBtnControl(this, kSmooth, 0, SS_Text(kStr2739_SmoothFacets).c_str(),
                                      kvoRect(298, 92, 390, 108), nullptr);
    AddControl(m_smooth);
    SwapBounds(kvoIdOK, kvoIdCancel);

    // Every slider has 100 steps; the length ranges follow the surface deviation (a range that
    // is empty leaves the slider's own 0 to 1).
    const double s = UNIT_ConvertTo(values.surfaceDeviation, m_unit);
    m_sliders[kAspect]->SetMinMax(1.0, 10.0, 100);
    m_sliders[kAspect]->SetStepIncr(0.1);
    m_sliders[kAspect]->SetPageIncr(0.5);
    m_sliders[kNormal]->SetMinMax(0.0, 45.0, 100);
    m_sliders[kNormal]->SetStepIncr(0.1);
    m_sliders[kNormal]->SetPageIncr(1.0);
    // With s = 0.02 the slider runs from 0.002 to 0.2. The ranges are set just once, here, so a
    // later SetMaxSurfaceDeviation does not move them.
    m_sliders[kSurface]->SetMinMax(s / 10, s * 10, 100);
    // The product with s comes first to keep the arithmetic in double; 101 / 10 on its own would
    // be the integer 10. For s = 0.02 the step is 0.00202 and the page 0.0101.
    m_sliders[kSurface]->SetStepIncr(s * 101 / 10 / 100);
    m_sliders[kSurface]->SetPageIncr(s * 101 / 10 / 20);
    // For s = 0.02 this gives 0 to 1, with a step of 0.01 and a page of 0.05.
    m_sliders[kEdge]->SetMinMax(0.0, s * 50, 100);
    m_sliders[kEdge]->SetStepIncr(s * 50 / 100);
    m_sliders[kEdge]->SetPageIncr(s * 50 / 20);
}

kvoMeshParamsDlgC::~kvoMeshParamsDlgC() = default;

short kvoMeshParamsDlgC::Run() {
    return Manage();
}

// With neither slot filled this is the ordinary modal run. Otherwise no loop runs, and the script,
// or failing that the responder, decides the result.
short kvoMeshParamsDlgC::Manage() {
    DLG_MeshParamsScript& script = DLG_MeshParamsScriptSlot();
    DLG_MeshParamsResponder& responder = DLG_MeshParamsResponderSlot();
    if (!script && !responder) return kvoDialog::Manage();
    kvoEventDlg shown(257);
    // The event that DispatchEvent answers with Shown, so that the controls hold the values before
    // the script looks at them.
    kvoDialog::SysDispatchEvent(this, kvoIdDialog, shown);
    if (script) {
        if (!script(*this)) return 0;
        // The script works on the controls, so its input has to be taken from the fields as a
        // press of OK would do.
        Ok();
        return 1;
    }
    // The responder edits values directly, in inches. Calling Ok here would overwrite its edits
    // with what the fields show.
    return responder(values) ? 1 : 0;
}

// Expects the lengths in values to be in inches. It runs on opening and after _SetDefaultParams,
// when that is the case; running it after an edit would convert a length twice.
void kvoMeshParamsDlgC::Shown() {
    for (int r = 0; r < 4; ++r) {
        double v = r == kAspect    ? values.aspectRatio
                   : r == kSurface ? values.surfaceDeviation
                   : r == kNormal  ? values.normalDeviation
                                   : values.edgeLength;
        if (IsLength(r)) v = UNIT_ConvertTo(v, m_unit);
        m_fields[r]->SetVal(v);
        m_sliders[r]->SetValue(v);
    }
    m_smooth->SetChecked(values.smoothFacets ? 1 : 0);
    m_fields[kAspect]->SetVal(values.aspectRatio);
    m_sliders[kAspect]->SetValue(values.aspectRatio);
}

bool kvoMeshParamsDlgC::_InputsValid() const {
    for (int r = 0; r < 4; ++r)
        if (!m_fields[r]) return false;
    double v = 0;
    // The aspect ratio has to be readable only while smooth facets is on.
    if (values.smoothFacets && !m_fields[kAspect]->GetText(&v)) return false;
    for (int r : {kSurface, kNormal, kEdge}) {
        // The normal deviation is shown as an angle and needs the angle parser. The parsed numbers
        // are dropped; just the success counts.
        const bool ok = r == kNormal ? m_fields[r]->GetAngleText(&v, nullptr, nullptr, nullptr)
                                     : m_fields[r]->GetText(&v);
        if (!ok) return false;
    }
    return true;
}

void kvoMeshParamsDlgC::FieldTyped(unsigned field) {
    // Set before the checks below, so text written by the program also makes Update available.
    m_pending = 1;
    const int r = RowOf(field, kFieldIds);
    // Fields write their first value while they are being made.
    if (r < 0 || !m_fields[r] || !m_sliders[r] || m_fields[r]->QryAPISetText()) return;
    double v = 0;
    // Without a usable new number the member and the slider keep their last value.
    if (!m_fields[r]->ValChanged(v) || v == kvoFloatControl::kMarker) return;
    // Lengths stay in the shown unit until OK takes the fields.
    Member(r) = v;
    m_sliders[r]->SetValue(v);
}

// Returns a reference so that callers can assign through it. A row other than the first three
// gives the edge length.
double& kvoMeshParamsDlgC::Member(int row) {
    return row == kAspect    ? values.aspectRatio
           : row == kSurface ? values.surfaceDeviation
           : row == kNormal  ? values.normalDeviation
                             : values.edgeLength;
}

void kvoMeshParamsDlgC::SliderMoved(unsigned slider) {
    const int r = RowOf(slider, kSliderIds);
    if (r < 0 || !m_fields[r] || !m_sliders[r]) return;
    double v = 0;
    if (!m_sliders[r]->GetValue(v)) return;
    // Stored here directly, since FieldTyped returns early for text set by the program and would
    // not do it.
    Member(r) = v;
    m_fields[r]->SetVal(v);
    m_pending = 1;
}

// Locks the listed controls while Update works. The Update button is not among them: Update
// disables it itself, and DispatchEvent decides when it comes back.
void kvoMeshParamsDlgC::EnableRows(short on) {
    for (unsigned id :
         {105u, 106u, 107u, 108u, 109u, 110u, 111u, 112u, 113u, 117u, 119u, unsigned(kDefaults),
          unsigned(kvoIdOK), unsigned(kvoIdCancel), unsigned(kSmooth)})
        EnableControl(id, on);
}

// Facets with what the fields show and leaves the tolerances in values alone, so a trial does not
// commit anything.
void kvoMeshParamsDlgC::Update() {
    const short smooth = m_smooth->IsChecked() == 1 ? 1 : 0;
    double v[4] = {};
    for (int r = 0; r < 4; ++r) {
        m_fields[r]->ValChanged(v[r]);
        // Taken from the field and not from values, whose lengths may be in either unit by now.
        if (IsLength(r)) v[r] = UNIT_ConvertFrom(v[r], m_unit);
    }
    // Same order as the array in CalcDefaultParams, which is not the order of the rows on screen.
    double tolerances[5] = {v[kAspect], v[kSurface], v[kNormal], v[kEdge],
                            values.smoothFacets ? 1.0 : 0.0};
    EnableRows(0);
    EnableControl(kUpdate, 0);
    m_facets = m_nodes = 0;
    auto facet = [&](EntData* e) {
        long nodes = 0;
        const long made = SOLIDU_CalcFacets(e, tolerances, 0, nodes, smooth);
        // A zero or negative result adds nothing, so one entity cannot lower the totals of the
        // others.
        m_facets += static_cast<unsigned long>(made > 0 ? made : 0);
        m_nodes += static_cast<unsigned long>(nodes > 0 ? nodes : 0);
    };
    // m_selectedOnly has an effect in this branch alone; with the single entity the selection is
    // not looked at.
    if (m_allVisible) {
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || !e->CheckFlags()) continue;
            if (m_selectedOnly && !e->m_flags.selected) continue;
            if (e->m_flags.type == ENT_ASURF || e->m_flags.type == ENT_SOLID) facet(e);
        }
    } else if (m_entity) {
        facet(m_entity);
    }
    if (globals && globals->m_curWindow >= 0) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    if (curDrawView) curDrawView->Repaint(RenderOptions.renderMode, 1, 0, nullptr);
    EnableRows(1);
    FindCtl(kFacets)->SetText(static_cast<unsigned>(m_facets));
    FindCtl(kNodes)->SetText(static_cast<unsigned>(m_nodes));
    SYS_SetCursor(0);
    // Cleared last, so the check at the end of DispatchEvent keeps Update disabled until the next
    // edit.
    m_pending = 0;
}

void kvoMeshParamsDlgC::Ok() {
    double v[4] = {};
    for (int r = 0; r < 4; ++r)
        m_fields[r]->ValChanged(v[r]);
    values.aspectRatio = v[kAspect];
    values.surfaceDeviation = UNIT_ConvertFrom(v[kSurface], m_unit);
    values.normalDeviation = v[kNormal];
    values.edgeLength = UNIT_ConvertFrom(v[kEdge], m_unit);
}

short kvoMeshParamsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    bool handled = true;
    if (id == kvoIdDialog && r == 257) {
        Shown();
        // The opening event is passed on to the base class as well, after the controls have been
        // filled and the buttons set.
        handled = false;
    } else if (RowOf(id, kFieldIds) >= 0 && r == kEvTextChange) {
        FieldTyped(id);
    } else if (RowOf(id, kSliderIds) >= 0 && r >= 0x900 && r <= 0x905) {
        SliderMoved(id);
    } else if (id == kUpdate && r == kEvPushClick) {
        Update();
    } else if (id == kDefaults && r == kEvPushClick) {
        _SetDefaultParams();
        Shown();
    } else if (id == kSmooth && r == kEvCheckClick) {
        values.smoothFacets = m_smooth->IsChecked() == 1 ? 1 : 0;
        m_fields[kAspect]->SetVal(values.aspectRatio);
        m_sliders[kAspect]->SetValue(values.aspectRatio);
    } else if (id == kvoIdOK && r == kEvPushClick) {
        // Comes before Terminate so that values is complete, in inches, when the modal run
        // returns.
        Ok();
        Terminate(1);
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        // Leaves values as edited, possibly with lengths in the display unit, so callers should
        // use them only after a result of 1.
        Terminate(0);
    } else {
        // Events not handled here skip the check of the buttons below.
        return kvoDialog::DispatchEvent(id, event);
    }
    const bool valid = _InputsValid();
    EnableControl(kvoIdOK, valid ? 1 : 0);
    // Update needs valid input and also a change since the last run.
    EnableControl(kUpdate, valid && m_pending ? 1 : 0);
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}
