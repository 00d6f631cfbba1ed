// The IGES filter's pages, settings, import and export.

#include "interaction/exchange/filefilter_iges.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_memory.h"
#include "foundation/ui/appversion.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/filetypes.h"
#include "model/filemgr/initable.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "platform/system/sys_filedialogs.h"

#include <initializer_list>

// Runs the IGES entry of the import/export dialog: it builds the option page, moves the options to
// and from a settings file, and hands them to the IGES reader and writer. The shared state is the
// settings member: RestoreSettings fills it, Activate shows it, DispatchEvent takes the user's
// changes back, SaveSettings stores it, and Import and Export pass it on whole. How an export
// flavour changes the page is worked out by IGES_ExportPageFor without touching a control, and
// ShowExportPage then applies the answer. Controls exist once Activate has run, and just those of
// one direction, so the code tests control pointers before use.
IGES_ExportPage IGES_ExportPageFor(unsigned f, const IGES_Settings& s) {
    IGES_ExportPage p;
    p.checkCaption = f == 4 ? 790 : 783;
    p.checkValue = f == 4 ? s.writeSilhouette : s.writeMSBO;
    p.checkShown = f != 3 && f != 6;
    p.nurbsShown = f != 4;
    // Flavour 5 forces mode 2 and flavour 3 forces mode 1; for the others the stored mode counts,
    // and any value but 1 becomes 2. A stored 0 with flavour 0 thus gives 2, while with flavour 3
    // it gives 1.
    short mode = f == 5 ? 2 : s.write2dCurves;
    if (f == 3 || mode == 1)
        mode = 1;
    else
        mode = 2;
    p.curveMode = mode;
    // The two flavours with a forced mode, 3 and 5, hide the radio buttons since there is nothing
    // to choose. Flavour 4 hides them too, yet its mode still follows the stored one.
    p.curvesShown = f != 3 && f != 4 && f != 5;
    return p;
}

// The result is a position in the export page's units list, which Activate fills with five
// strings, so the values returned here and the order of that list have to change together.
short IGES_UnitForDrawingUnit(short code) {
    switch (code) {
    case 2:
    case 3:
        return 1;
    case 4:
        return 2;
    case 5:
        return 3;
    case 6:
        return 4;
    // Code 1 and unknown codes end here, on the first unit of the list.
    default:
        return 0;
    }
}

kvoIGSFilterC::kvoIGSFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page)
    : kvoFileFilterC(dialog, 6, "*.IGS, *.IGES", FILE_ExtIges, 1, 1, 1), _pPage(page),
      _layout(layout) {}

short kvoIGSFilterC::Import(FileNameSpec* file) {
    FileNameSpec record;
    if (file) {
        // Work goes on with a copy, so the caller's record is not the one handed to the reader.
        record = *file;
    } else if (!SYS_OpenFile(&record, _fileType)) {
        // Leaving here, when no file was chosen, comes before the import frame exists, so there is
        // nothing to finish.
        return 0;
    }
    SYS_CompactMem();
    FILTER_ImportFrame frame(record, _useSelection);
    const short read = IGES_Read(record, &settings);
    SYS_CompactMem();
    // The frame is told the result on failure as well as on success, so no early return belongs
    // between its construction and this call.
    frame.Finish(read);
    return read;
}

short kvoIGSFilterC::Export(FileNameSpec& file) {
    // The same mode number goes to both FILE_SetSelection calls and to the writer: 3 when the
    // dialog asks for the selection, 2 otherwise. A different number in one of them would break
    // the pairing.
    const short mode = _useSelection ? 3 : 2;
    FILE_SetSelection(mode, 1);
    // The view is taken afresh at each export. Without a current view the eye and reference points
    // keep their earlier values, and hasView = 0 is what tells the writer about it.
    settings.hasView = curview != nullptr;
    if (curview) {
        const Pt3D eye = curview->eyePt, reference = curview->refPt;
        settings.eye[0] = eye.x, settings.eye[1] = eye.y, settings.eye[2] = eye.z;
        settings.reference[0] = reference.x, settings.reference[1] = reference.y,
        settings.reference[2] = reference.z;
    }
    const short written = IGES_Write(file, mode, &settings, kvoAppTitle);
    // Undoes the marking done before the write, whether or not the write succeeded; the result is
    // kept first so that it can still be returned.
    FILE_SetSelection(mode, 0);
    return written;
}

namespace {

// Null entries are skipped, which lets callers list controls that the current page does not have.
void ShowAll(std::initializer_list<kvoControl*> controls, short show) {
    for (kvoControl* c : controls)
        if (c) c->Show(show);
}

} // namespace

// Creates the controls without values; Activate sets those afterwards. Both builders give the
// flavour list and the check box the same ids, kFlavor and kCheck, so DispatchEvent has to look at
// the direction to know what an event means.
void kvoIGSFilterC::BuildImportPage() {
    auto add = [this](kvoControl* c) { return AddToPage(_pPage, c, 0); };
    m_group = static_cast<kvoGroupControl*>(
        add(new kvoGroupControl(_pDlg, unsigned(-1), 0x20000000u, SS_Text(kStr782_Flavor).c_str(),
                                kvoRect(157, 21, 280, 64))));
    m_flavors = static_cast<kvoDropDownControl*>(
        add(new kvoDropDownControl(_pDlg, kFlavor, 0x10000000u, kvoRect(162, 37, 275, 189))));
    m_trimGroup = static_cast<kvoGroupControl*>(add(
        new kvoGroupControl(_pDlg, unsigned(-1), 0x20000000u,
                            SS_Text(kStr4963_TrimmingCurves).c_str(), kvoRect(157, 68, 280, 111))));
    m_trim = static_cast<kvoDropDownControl*>(
        add(new kvoDropDownControl(_pDlg, kTrim, 0x10000004u, kvoRect(162, 84, 275, 236))));
    // This caption is a placeholder: on import Activate replaces it with the one for healing
    // solids before the box is shown.
    m_check = static_cast<kvoCheckBtnControl*>(add(new kvoCheckBtnControl(
        _pDlg, kCheck, 0x10000000u, SS_Text(kStr783_WriteSolidsAsMSBO).c_str(),
        kvoRect(163, 121, 320, 137), nullptr)));
    m_second = static_cast<kvoCheckBtnControl*>(add(
        new kvoCheckBtnControl(_pDlg, kSecondCheck, 0, SS_Text(kStr775_RecognizeFeatures).c_str(),
                               kvoRect(163, 138, 320, 154), nullptr)));
    m_flavors->AddItem(SS_Text(kStr784_Generic).c_str(), 0);
    m_flavors->AddItem("AutoCAD", 1);
    m_flavors->AddItem("SolidWorks", 2);
    // The second argument is the option value that goes into settings.trimCurveOption. Activate
    // and DispatchEvent search and read by this value, not by position, so -1, 2 and 3 must stay
    // with their texts even if the items are reordered.
    m_trim->AddItem(SS_Text(kStr4964_AsInFile).c_str(), unsigned(-1));
    m_trim->AddItem(SS_Text(kStr4965_ParameterSpace).c_str(), 2);
    m_trim->AddItem(SS_Text(kStr4966_ModelSpace).c_str(), 3);
}

void kvoIGSFilterC::BuildExportPage() {
    auto add = [this](kvoControl* c) { return AddToPage(_pPage, c, 0); };
    m_group = static_cast<kvoGroupControl*>(
        add(new kvoGroupControl(_pDlg, unsigned(-1), 0x20000000u, SS_Text(kStr782_Flavor).c_str(),
                                kvoRect(157, 21, 280, 64))));
    m_flavors = static_cast<kvoDropDownControl*>(
        add(new kvoDropDownControl(_pDlg, kFlavor, 0x10000000u, kvoRect(162, 37, 275, 189))));
    m_check = static_cast<kvoCheckBtnControl*>(add(new kvoCheckBtnControl(
        _pDlg, kCheck, 0x10000000u, SS_Text(kStr783_WriteSolidsAsMSBO).c_str(),
        kvoRect(163, 73, 320, 89), nullptr)));
    m_nurbs = static_cast<kvoCheckBtnControl*>(add(new kvoCheckBtnControl(
        _pDlg, kNurbs, 0x10000000u, SS_Text(kStr786_TrimmedSurfacesAsNURBS).c_str(),
        kvoRect(163, 93, 330, 109), nullptr)));
    m_curveGroup = static_cast<kvoGroupControl*>(
        add(new kvoGroupControl(_pDlg, unsigned(-1), 0x20000000u, SS_Text(kStr787_2DCurves).c_str(),
                                kvoRect(157, 112, 320, 163))));
    m_mode1 = static_cast<kvoRadioBtnControl*>(add(new kvoRadioBtnControl(
        _pDlg, kMode1, 0x10000000u, SS_Text(kStr788_ParameterSpaceCurves).c_str(),
        kvoRect(165, 127, 312, 143))));
    m_mode2 = static_cast<kvoRadioBtnControl*>(add(new kvoRadioBtnControl(
        _pDlg, kMode2, 0, SS_Text(kStr789_ModelSpaceCurves).c_str(), kvoRect(165, 144, 312, 160))));
    m_unitGroup = static_cast<kvoGroupControl*>(
        add(new kvoGroupControl(_pDlg, unsigned(-1), 0x20000000u, SS_Text(kStr3603_Units).c_str(),
                                kvoRect(157, 164, 280, 207))));
    m_units = static_cast<kvoDropDownControl*>(
        add(new kvoDropDownControl(_pDlg, kUnits, 0x10000000u, kvoRect(162, 181, 275, 334))));
    m_flavors->AddItem(SS_Text(kStr784_Generic).c_str(), 0);
    // Position in the list is the flavour number that gets stored and that IGES_ExportPageFor
    // tests. With the generic entry at 0, "Lanrek v3.0" is 3, "Lanrek v2.7" is 4 and "Pro/E" is 5;
    // inserting a name in the middle would shift those rules and the meaning of stored settings.
    const char* const names[] = {"AutoCAD",     "SolidWorks", "Lanrek v3.0",
                                 "Lanrek v2.7", "Pro/E",      "Alias"};
    unsigned k = 1;
    for (const char* n : names)
        m_flavors->AddItem(n, k++);
}

void kvoIGSFilterC::ShowExportPage(unsigned f) {
    const IGES_ExportPage p = IGES_ExportPageFor(f, settings);
    // The resulting mode is written back, so a forced mode outlasts the flavour that forced it:
    // with mode 1 stored, choosing flavour 5 stores 2, and going back to flavour 0 shows 2.
    settings.write2dCurves = p.curveMode;
    if (m_check) {
        m_check->SetText(SS_Text(p.checkCaption).c_str());
        m_check->SetChecked(p.checkValue ? 1 : 0);
        m_check->Show(p.checkShown ? 1 : 0);
    }
    if (m_nurbs) {
        m_nurbs->SetChecked(settings.writeNurbs ? 1 : 0);
        m_nurbs->Show(p.nurbsShown ? 1 : 0);
    }
    if (m_mode1 && m_mode2) {
        m_mode1->SetChecked(p.curveMode == 1 ? 1 : 0);
        m_mode2->SetChecked(p.curveMode == 1 ? 0 : 1);
    }
    ShowAll({m_curveGroup, m_mode1, m_mode2}, p.curvesShown ? 1 : 0);
}

short kvoIGSFilterC::Activate(short importMode) {
    kvoFileFilterC::Activate(importMode);
    if (!_pDlg || !_pPage) return 0;
    // Controls are built and settings read from the file on the first activation alone. Later
    // activations show the values held in memory, so changes already taken over are not replaced
    // by the stored ones.
    if (!m_built) {
        if (_importMode)
            BuildImportPage();
        else
            BuildExportPage();
        m_built = true;
        RestoreSettings();
    }
    if (!m_group || !m_flavors || !m_check) return 0;
    m_group->Show(1);
    if (_importMode) {
        // A stored flavour outside the list shows the first entry; the setting itself stays as it
        // was until OK is pressed.
        m_flavors->SetCurItem(settings.importFlavor < 3 ? settings.importFlavor : 0);
        m_flavors->Show(1);
        m_check->SetText(SS_Text(kStr785_HealSolids).c_str());
        m_check->SetChecked(settings.autoHeal ? 1 : 0);
        m_check->Show(1);
        if (m_second) {
            m_second->SetChecked(0);
            m_second->Enable(0);
            m_second->Show(0);
        }
        ShowAll({m_trimGroup, m_trim}, 1);
        unsigned index = 0;
        // The lookup goes by option value, so a stored 3 selects the model space entry. A value
        // that no item carries falls back to the first item, which stands for -1.
        if (m_trim && !m_trim->SetCurItemByUserData(unsigned(settings.trimCurveOption), index))
            m_trim->SetCurItem(0u);
        return 1;
    }
    const unsigned f = settings.exportFlavor < 7 ? settings.exportFlavor : 0;
    m_flavors->SetCurItem(f);
    m_flavors->Show(1);
    ShowExportPage(f);
    // The drawing's unit replaces the one read from the settings file each time the export page
    // shows. The stored unit therefore matters just when there are no preferences to ask.
    if (prefs && prefs->m_units)
        settings.units = IGES_UnitForDrawingUnit(prefs->m_units->m_unitType);
    if (m_units) {
        // The list is refilled at every activation, so it must be emptied first or the five units
        // would appear again each time.
        m_units->Reset();
        // The string ids run in the order of the unit indices 0 to 4 that IGES_UnitForDrawingUnit
        // returns.
        for (unsigned id = 3486; id <= 3490; ++id)
            m_units->AddItem(SS_Text(id).c_str(), 0);
        m_units->SetCurItem(
            unsigned(settings.units < 5 && settings.units >= 0 ? settings.units : 0));
        m_units->Show(1);
    }
    if (m_unitGroup) m_unitGroup->Show(1);
    return 1;
}

short kvoIGSFilterC::Deactivate() {
    if (!_pDlg) return 0;
    // Names the controls of both directions; those the page did not build are null and ShowAll
    // passes over them.
    ShowAll({m_group, m_flavors, m_check, m_second, m_nurbs, m_curveGroup, m_mode1, m_mode2,
             m_unitGroup, m_units, m_trimGroup, m_trim},
            0);
    return kvoFileFilterC::Deactivate();
}

// Pressing OK copies the whole page into settings. Before that, the import page changes no
// setting, while the export page stores check box and radio changes at once, because a change of
// flavour redraws those controls from settings and would lose a tick not yet stored.
void kvoIGSFilterC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!_pDlg || !m_flavors) return;
    const unsigned reason = unsigned(event.Reason());
    unsigned index = 0;
    char text[64] = {};
    const bool picked = m_flavors->GetCurItem(&index, text, short(sizeof text)) != 0;
    if (id == SYS_OID_OK) {
        if (reason != kFilterPushReason) return;
        if (_importMode) {
            settings.importFlavor = picked ? index : 0;
            if (m_check) settings.autoHeal = m_check->IsChecked() ? 1 : 0;
            unsigned value = 0, at = 0;
            if (m_trim && m_trim->GetCurItemUserData(value, at))
                settings.trimCurveOption = int(value);
            // Returning here keeps the export settings untouched by an import page.
            return;
        }
        settings.exportFlavor = picked ? index : 0;
        if (m_check) {
            // The box serves two settings, and the flavour stored just above decides which one
            // gets the tick. Flavours 3 and 6 hide the box but still store it as writeMSBO, which
            // is the value ShowExportPage put into it.
            if (settings.exportFlavor == 4)
                settings.writeSilhouette = m_check->IsChecked() ? 1 : 0;
            else
                settings.writeMSBO = m_check->IsChecked() ? 1 : 0;
        }
        if (m_nurbs) settings.writeNurbs = m_nurbs->IsChecked() ? 1 : 0;
        if (m_mode1) settings.write2dCurves = m_mode1->IsChecked() ? 1 : 2;
        unsigned unit = 0;
        if (m_units && m_units->GetCurItem(&unit, text, short(sizeof text)) && unit < 5)
            settings.units = short(unit);
        return;
    }
    if (_importMode) {
        if (id == kCheck && reason == kFilterCheckReason && m_second && m_check)
            m_second->Enable(m_check->IsChecked() ? 1 : 0);
        return;
    }
    if (id == kFlavor && reason == kFilterSelectReason && picked) {
        ShowExportPage(index);
    } else if (id == kCheck && reason == kFilterCheckReason && picked && m_check) {
        (index == 4 ? settings.writeSilhouette : settings.writeMSBO) = m_check->IsChecked() ? 1 : 0;
    } else if (id == kNurbs && reason == kFilterCheckReason && m_nurbs) {
        settings.writeNurbs = m_nurbs->IsChecked() ? 1 : 0;
    } else if ((id == kMode1 || id == kMode2) && reason == kFilterRadioReason) {
        auto* clicked = id == kMode1 ? m_mode1 : m_mode2;
        settings.write2dCurves = clicked && clicked->IsChecked() ? (id == kMode1 ? 1 : 2) : 1;
    }
}

// The two flags choose which half of the settings is replaced; the other half keeps its values. A
// missing key gives the default in the call, and the on/off options are reduced to 0 or 1.
void kvoIGSFilterC::Read(IniFile& ini, bool import, bool exportSide) {
    const char* s = _pSection;
    if (import) {
        settings.importFlavor = ini.GetUINT32(s, "FlavorImport", 0);
        settings.autoHeal = ini.GetINT16(s, "AutoHeal", 1) != 0 ? 1 : 0;
        // The option is stored unsigned, so -1 goes to the file as 4294967295 and the cast brings
        // it back as -1.
        settings.trimCurveOption = int(ini.GetUINT32(s, "TrimCrvOpt", uint32_t(-1)));
    }
    if (exportSide) {
        settings.exportFlavor = ini.GetUINT32(s, "FlavorExport", 0);
        settings.writeMSBO = ini.GetINT16(s, "WriteMSBO", 1) != 0 ? 1 : 0;
        settings.write2dCurves = ini.GetINT16(s, "Write2dCurves", 1);
        settings.writeSilhouette = ini.GetINT16(s, "WriteSilhouette", 0) != 0 ? 1 : 0;
        settings.writeNurbs = ini.GetINT16(s, "WriteTrimmedSurfacesAsNurbs", 1) != 0 ? 1 : 0;
        settings.units = ini.GetINT16(s, "Units", 0);
    }
}

// Just the keys of the active direction are written, so an export page does not overwrite import
// options with values it never loaded.
void kvoIGSFilterC::SaveSettings() {
    if (!_pDlg) return;
    IniFile ini(SettingsFile(), true);
    const char* s = _pSection;
    if (_importMode) {
        ini.PutUINT32(s, "FlavorImport", settings.importFlavor);
        ini.PutINT16(s, "AutoHeal", settings.autoHeal ? 1 : 0);
        ini.PutUINT32(s, "TrimCrvOpt", uint32_t(settings.trimCurveOption));
    } else {
        ini.PutUINT32(s, "FlavorExport", settings.exportFlavor);
        ini.PutINT16(s, "WriteMSBO", settings.writeMSBO ? 1 : 0);
        ini.PutINT16(s, "Write2dCurves", settings.write2dCurves);
        ini.PutINT16(s, "WriteSilhouette", settings.writeSilhouette ? 1 : 0);
        ini.PutINT16(s, "WriteTrimmedSurfacesAsNurbs", settings.writeNurbs ? 1 : 0);
        ini.PutINT16(s, "Units", settings.units);
    }
}

void kvoIGSFilterC::RestoreSettings() {
    if (!_pDlg) return;
    IniFile ini(SettingsFile(), false);
    Read(ini, _importMode != 0, _importMode == 0);
}

// Unlike RestoreSettings this has no test for a dialog and loads both directions in one pass.
void kvoIGSFilterC::SprutCAMRestoreSettings() {
    IniFile ini(FILE_BuildIniFile(2, 1), false);
    Read(ini, true, true);
}
