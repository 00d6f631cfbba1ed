// The "Model To Sheet" dialog: the layouts of the "Layouts/" folder sorted ignoring case, the
// scale (a number above 1e-6) and Zoom extents, with the settings of the last OK restored.

#include "interaction/dialogs/drawwizdlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/system/sys_beep.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/annotations/penstyles.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/initable.h"
#include "model/preferences/prefs.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Runs the dialog that picks a layout, a scale and Zoom extents for a WizClass the caller owns.
// The constructor copies the caller's settings into members, fills the controls, then lets the
// stored ini values override most of those copies. The opening event shows the members in the
// controls, and later events keep the members and the OK button in step with what the user does.
// Only a valid OK writes the members back to the caller's settings and then to the ini file, so
// Cancel leaves both as they were.
constexpr const char* kSection = "Model To Sheet";
constexpr const char* kStyleKeys[5] = {"VisbileStyle", "HiddenStyle", "HolesStyle", "TangentStyle",
                                       "OutlineStyle"};
constexpr unsigned kStrTitle = 2198, kStrLayout = 2199, kStrScale = 873, kStrZoom = 3412,
                   kStrOK = 128, kStrCancel = 129, kStrDefaultStyle = 4782;
constexpr short kLayoutsFolderId = 1;

std::string DialogsIni() {
    return FILE_BuildIniFile(2, 1);
}

// The loop stops at the end of the shorter string, so the last comparison is true only when both
// ended together: "Plan" matches "PLAN" but not "Plan 2". The casts matter because tolower is
// undefined for negative char values.
bool SameNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// A number and nothing else.
bool ReadNumber(const char* text, double* out) {
    // strtod leaves end at the first character it could not use, and end equal to text means that
    // no number was found. Trailing spaces are skipped, so "2.5  " gives 2.5, while "2.5 mm" stops
    // at the m and fails. On failure *out is left untouched.
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text) return false;
    while (*end == ' ')
        ++end;
    // strtod also accepts "inf" and "nan" and returns infinity on overflow, so the finite test is
    // needed as well.
    if (*end || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

} // namespace

WizClass::WizClass() {
    if (prefs)
        std::snprintf(companyName, sizeof companyName, "%s", prefs->m_user.m_company.c_str());
}

// Returns a reference to the one shared slot, so assigning to the result installs a script for
// later DLG_DrawWiz calls. It starts empty, which means the modal loop is used.
DLG_DrawWizResponder& DLG_DrawWizResponderSlot() {
    static DLG_DrawWizResponder responder;
    return responder;
}

kvoDrawWizDlgC::kvoDrawWizDlgC(WizClass& settings, unsigned a, unsigned b)
    : kvoDialog(kDialog, SS_Text(kStrTitle).c_str(), kvoRect(0, 0, 251, 123), b, a, kSection),
      m_settings(settings) {
    m_scale = settings.scaleFactor;
    m_method = unsigned(settings.viewMethod);
    m_shadedMode = unsigned(settings.viewShadedMode);
    m_wireframeMode = unsigned(settings.viewWireframeMode);
    for (int i = 0; i < 5; ++i)
        m_styles[i] = settings.viewPenStyles[i];
    m_useLayout = settings.useLayoutSettings;
    m_zoom = settings.fitToFrames;
    RestorePosition(0x10000000u, 0);
    m_folder = std::make_unique<kvoFolder>(kLayoutsFolderId, "", "", 0, 31);
    // Sorted before the list is filled, because a layout's position in the folder is also its item
    // number; sorting again later would make m_layoutIndex name a different layout.
    m_folder->Sort(1);
    AddControl(new kvoTextControl(this, 0xFFFFFFFFu, 0, SS_Text(kStrLayout).c_str(),
                                  kvoRect(10, 10, 70, 26)));
    m_layoutList = new kvoDropDownControl(this, kLayouts, 0x10000000u, kvoRect(75, 8, 241, 160));
    AddControl(m_layoutList);
    for (int i = 0; i < m_folder->Qty(); ++i) {
        std::string name;
        m_folder->GetName(i, name);
        m_layoutList->AddItem(name.c_str(), unsigned(i));
    }
    // The check box is given the address of m_zoom, so that member has to outlive the control.
    m_zoomBox = new kvoCheckBtnControl(this, kZoomExtents, 0, SS_Text(kStrZoom).c_str(),
                                       kvoRect(10, 36, 241, 52), &m_zoom);
    AddControl(m_zoomBox);
    AddControl(new kvoTextControl(this, 0xFFFFFFFFu, 0, SS_Text(kStrScale).c_str(),
                                  kvoRect(10, 62, 70, 78)));
    m_scaleField = new kvoEditControl(this, kScale, 0, "", kvoRect(75, 60, 160, 78));
    AddControl(m_scaleField);
    // Built as OK left and Cancel right, then the two change places.
    m_ok = new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStrOK).c_str(),
                                 kvoRect(130, 92, 241, 114));
    AddControl(m_ok);
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStrCancel).c_str(),
                                     kvoRect(10, 92, 121, 114)));
    // Comes last because it looks up the stored layout name in the sorted folder and replaces
    // values copied from the settings above. The controls take up the result when the opening
    // event arrives.
    RestoreSettings();
}

kvoDrawWizDlgC::~kvoDrawWizDlgC() {
    SavePosition();
}

int kvoDrawWizDlgC::LayoutCount() const {
    return m_folder ? m_folder->Qty() : 0;
}

short kvoDrawWizDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    switch (id) {
    case kDialog:
        return evtDLG_DrawWiz(event);
    case kvoIdOK:
        return evtSYS_OID_OK(event);
    case kvoIdCancel:
        return evtSYS_OID_CANCEL(event);
    case kScale:
        return evtES_Scale(event);
    case kZoomExtents:
        return evtCH_ZoomExtents(event);
    default:
        return 0;
    }
}

short kvoDrawWizDlgC::evtDLG_DrawWiz(kvoEvent& event) {
    if (event.Reason() != 257) return 0;
    m_scaleField->SetText(m_scale, 4, 0);
    m_scaleField->SetFocus(true);
    m_scaleField->SelectAll();
    m_zoomBox->SetChecked(m_zoom);
    // An index beyond the list falls back to the first layout, and an empty folder selects
    // nothing.
    if (m_layoutIndex < unsigned(LayoutCount()))
        m_layoutList->SetCurItem(m_layoutIndex);
    else if (LayoutCount() > 0)
        m_layoutList->SetCurItem(0u);
    // Use layout settings greys the scale with the pen styles; Zoom extents then decides it.
    m_scaleField->Enable(m_useLayout ? 0 : 1);
    m_scaleField->Enable(m_zoom ? 0 : 1);
    static_cast<kvoEventDlg&>(event).m_focusSet = 1;
    event.SetHandled();
    return 1;
}

short kvoDrawWizDlgC::evtES_Scale(kvoEvent& event) {
    char text[64] = {};
    m_scaleField->GetText(text, sizeof text);
    double v = 0;
    // This checks only that the text is a number, so "0" or "-2" leaves OK enabled; the lower
    // limit is applied when OK is pressed.
    m_ok->Enable(ReadNumber(text, &v) ? 1 : 0);
    event.SetHandled();
    return 1;
}

short kvoDrawWizDlgC::evtCH_ZoomExtents(kvoEvent& event) {
    m_zoom = m_zoomBox->IsChecked() ? 1 : 0;
    m_scaleField->Enable(m_zoom ? 0 : 1);
    event.SetHandled();
    return 1;
}

short kvoDrawWizDlgC::evtSYS_OID_OK(kvoEvent& event) {
    event.SetHandled();
    char text[64] = {};
    m_scaleField->GetText(text, sizeof text);
    double v = 0;
    // A refused scale returns before any member or setting changes, and the dialog stays open with
    // the text selected for retyping. The check also applies while Zoom extents has the field
    // greyed.
    if (!ReadNumber(text, &v) || v < 1e-6) {
        m_scaleField->SetFocus(true);
        m_scaleField->SelectAll();
        SYS_Beep(1);
        return 1;
    }
    m_scale = v;
    unsigned index = 0;
    char name[256] = {};
    if (m_layoutList->GetCurItem(&index, name, sizeof name)) m_layoutIndex = index;
    // With no valid layout index, the caller's layoutName keeps its earlier value.
    if (m_folder && m_layoutIndex < unsigned(m_folder->Qty())) {
        std::string chosen;
        m_folder->GetName(long(m_layoutIndex), chosen);
        // The precision of 255 leaves room for the terminator in 256 bytes, so a longer name is
        // cut.
        std::snprintf(m_settings.layoutName, 256, "%.255s", chosen.c_str());
    }
    m_settings.viewMethod = int(m_method);
    m_settings.viewShadedMode = int(m_shadedMode);
    m_settings.viewWireframeMode = int(m_wireframeMode);
    m_settings.scaleFactor = m_scale;
    // The two flags are kept as opposites: layout settings on means wizard pens off.
    m_settings.useWizardPens = m_useLayout ? 0 : 1;
    m_settings.useLayoutSettings = m_useLayout;
    m_settings.fitToFrames = m_zoom;
    for (int i = 0; i < 5; ++i)
        m_settings.viewPenStyles[i] = m_styles[i];
    Terminate(1);
    // Must follow the copying above, since SaveSettings reads the layout, modes and scale from
    // m_settings.
    SaveSettings();
    return 1;
}

short kvoDrawWizDlgC::evtSYS_OID_CANCEL(kvoEvent& event) {
    event.SetHandled();
    Terminate(0);
    return 1;
}

void kvoDrawWizDlgC::SaveSettings() const {
    IniFile ini(DialogsIni(), true);
    ini.PutStr(kSection, "Layout", m_settings.layoutName);
    ini.PutUINT32(kSection, "Method", uint32_t(m_settings.viewMethod));
    ini.PutUINT32(kSection, "ShadedMode", uint32_t(m_settings.viewShadedMode));
    ini.PutUINT32(kSection, "WireframeMode", uint32_t(m_settings.viewWireframeMode));
    ini.PutDFLOAT(kSection, "Scale", m_settings.scaleFactor);
    ini.PutBool(kSection, "UseLayoutSettings", m_useLayout != 0);
    ini.PutBool(kSection, "ZoomExtents", m_zoom != 0);
    for (int i = 0; i < 5; ++i) {
        // Pen styles are stored by name and turned back into ids on restore. A missing manager or
        // unknown style is written as an empty name.
        const classStyle* s = StyleManager ? StyleManager->GetStyle(m_styles[i]) : nullptr;
        ini.PutStr(kSection, kStyleKeys[i], s ? s->name : "");
    }
}

void kvoDrawWizDlgC::RestoreSettings() {
    IniFile ini(DialogsIni(), false);
    char layout[256] = {};
    ini.GetStr(kSection, "Layout", "", layout, sizeof layout);
    if (layout[0] && m_folder)
        for (int i = 0; i < m_folder->Qty(); ++i) {
            std::string name;
            m_folder->GetName(i, name);
            // Matching by name keeps the choice when layouts are added or removed and the
            // positions shift. If nothing matches, m_layoutIndex stays as it was.
            if (SameNoCase(name.c_str(), layout)) {
                m_layoutIndex = unsigned(i);
                break;
            }
        }
    m_shadedMode = 0;
    // The views' lines by default come from the exact hidden-line removal.
    m_wireframeMode = ini.GetUINT32(kSection, "WireframeMode", 7);
    m_method = ini.GetUINT32(kSection, "Method", 7);
    const double scale = ini.GetDFLOAT(kSection, "Scale", 1.0);
    // A stored scale that is not finite or not above 1e-6 becomes 1.0, so a damaged entry such as
    // -3 does not reach the field.
    m_scale = std::isfinite(scale) && scale > 1e-6 ? scale : 1.0;
    m_useLayout = ini.GetBool(kSection, "UseLayoutSettings", false) ? 1 : 0;
    m_zoom = ini.GetBool(kSection, "ZoomExtents", false) ? 1 : 0;
    const std::string defaultStyle = SS_Text(kStrDefaultStyle);
    for (int i = 0; i < 5; ++i) {
        char name[64] = {};
        // Only entries 0 and 3, the visible and tangent lines, default to the named style; the
        // others default to an empty name.
        const bool styled = i == 0 || i == 3;
        ini.GetStr(kSection, kStyleKeys[i], styled ? defaultStyle.c_str() : "", name, sizeof name);
        // With an empty name or no manager, the style copied from the caller's settings remains.
        // Otherwise only the low 8 bits of the id are kept.
        if (name[0] && StyleManager) m_styles[i] = int(StyleManager->GetStyleId(name) & 0xFF);
    }
}

short DLG_DrawWiz(WizClass& settings) {
    kvoDrawWizDlgC dialog(settings, 0, 1);
    // An installed script receives the built dialog directly and its return value becomes the
    // result, so Manage is not called.
    if (DLG_DrawWizResponder& responder = DLG_DrawWizResponderSlot()) return responder(dialog);
    return dialog.Manage();
}

void DLG_DrawWizCleanup() {}
