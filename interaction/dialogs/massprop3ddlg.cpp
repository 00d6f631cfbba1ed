// The Mass Properties and Add Material dialogs.

#include "interaction/dialogs/massprop3ddlg.h"

#include "foundation/basics/replacefile.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/mathu.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entlist.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>

// Runs the modal Mass Properties dialog and the Add Material dialog it opens, and writes their
// text report. The constructor wraps the solids in CMassPropObj items, with a merged group in
// front when several are given, and Shown then fills the lists and picks the first item. Choosing
// an object, material, density or unit changes the dialog's state and ends in _RefreshMPValues,
// which rewrites the figures. While m_filling is set, the change handlers ignore events that come
// from the program's own filling of controls. The drawing's solids get their new densities and
// materials in Ok, which also adds points and lines under one undo list. TXTDensity carries the
// density label from the main dialog to Add Material.
char TXTDensity[32] = {};

namespace {

// Tolerance for deciding whether an object's density still agrees with that of its named material.
constexpr double kTol = 1e-6;
constexpr const char* kSection = "Mass Properties";

std::string Str(unsigned id) {
    return SS_Text(id);
}

// The attribute lets the compiler check arguments against the format. Results longer than 599
// characters are cut to the buffer, so very long names shorten a line and do not overrun.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char buf[600];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// Path of the settings file in which the dialog keeps its unit and its grams or ounces choice.
std::string Dialogs(const kvoDialog& d) {
    char path[512] = {};
    d.QueryIniFolderFile(path, sizeof path);
    return path;
}

// The symbol serves both as list text and as the stored setting, so Shown and ChooseUnits can turn
// it back into an id with UNIT_MapSymbolToId.
std::string UnitName(short unit) {
    char text[64] = {};
    UNIT_GetSymbol(unit, 1, text, sizeof text, 1);
    return text;
}

} // namespace

// ---- the report file

short DLG_WriteTextReport(const std::vector<std::string>& lines) {
    FileNameSpec spec;
    // Cancelling the file choice, or ending up with an empty name, returns 0 without any message.
    if (!SYS_SafeSaveFile(30, &spec)) return 0;
    char full[2 * kFileNameSpecText] = {};
    if (!spec.FullName(full, sizeof full) || !spec.name[0]) return 0;
    const std::string target = full;
    FILE_ReplacingFile out(target);
    // The first failed write stops the loop, and Commit is reached after every line has gone out.
    // A failure at opening, writing or committing leads to the same message, which names the
    // target.
    bool ok = out.Good();
    for (auto line = lines.begin(); ok && line != lines.end(); ++line)
        ok = out.Write(*line + '\n');
    if (!ok || !out.Commit()) {
        DLG_MessageBox(Format("%s\r%s", Str(4137).c_str(), target.c_str()).c_str(), "", 1);
        return 0;
    }
    return 1;
}

// ---- Add Material

kvoAddMaterialDlgC::kvoAddMaterialDlgC(kvoDialog* parent, unsigned userValue, unsigned flags,
                                       kvoMaterialProps* material)
    : kvoDialog(parent, kvoIdDialog, Str(5399).c_str(), kvoRect(0, 0, 480, 80), flags, userValue,
                "") {
    // The category list and its edit field work as a pair: picking from the list fills the field,
    // and typing selects a matching list entry. The density field is read in the unit named by
    // TXTDensity, so the caller has to convert the number afterwards.
    MoveCenter(0);
    AddControl(new kvoTextControl(this, 101, 4, Str(2590).c_str(), kvoRect(4, 8, 101, 21)));
    m_category = new kvoEditControl(this, kCategoryEdit, 0, "", kvoRect(105, 4, 233, 25));
    AddControl(m_category);
    m_categories =
        new kvoDropDownControl(this, kCategoryList, 0x10000000u, kvoRect(237, 4, 382, 134));
    AddControl(m_categories);
    AddControl(new kvoTextControl(this, 104, 4, Str(2128).c_str(), kvoRect(4, 32, 101, 45)));
    AddControl(new kvoEditControl(this, kNameEdit, 0, "", kvoRect(105, 28, 382, 49)));
    AddControl(new kvoTextControl(this, 106, 2, TXTDensity, kvoRect(14, 56, 111, 69)));
    AddControl(new kvoEditControl(this, kDensityEdit, 0, "", kvoRect(105, 52, 382, 73)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 0, Str(128).c_str(), kvoRect(390, 4, 465, 27)));
    AddControl(
        new kvoPushBtnControl(this, kvoIdCancel, 0, Str(129).c_str(), kvoRect(390, 31, 465, 54)));
    for (const std::string& k : MATDB_Categories())
        m_categories->AddItem(k.c_str(), 0);
    // Starts with the category of the caller's current material, so a further material of the same
    // kind needs just a name and a density. With no material the category stays empty.
    if (material) {
        material->Category(category, sizeof category);
        m_categories->SetCurItem(category);
        m_category->SetText(category);
    }
    _VerifyValidDlg();
}

kvoAddMaterialDlgC::~kvoAddMaterialDlgC() {
    SavePosition();
}

// Called after construction and after each handled event, so the OK button follows the three
// fields as they change. A negative density disables it, while 0 is accepted.
void kvoAddMaterialDlgC::_VerifyValidDlg() {
    // A text the settings file cannot hold whole is refused here, before it reaches the file.
    EnableControl(kvoIdOK, MATDB_ValidName(category) && MATDB_ValidName(name) && density >= 0);
}

short kvoAddMaterialDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    short handled = 0;
    const short reason = event.m_reason;
    if (id == kvoIdOK && reason == kEvPushClick) {
        Terminate(1);
        handled = 1;
    } else if (id == kvoIdCancel && reason == kEvPushClick) {
        Terminate(0);
        handled = 1;
    } else if (id == kCategoryEdit && reason == kEvTextChange) {
        // Text set by the program is skipped, because category already holds it. For typed text
        // the array is read again and the list follows; 0xFFFFFFFF leaves no entry selected when
        // the category is new or the field is empty.
        if (!m_category->QryAPISetText()) {
            category[0] = 0;
            if (!m_category->GetText(category, 255) || !m_categories->SetCurItem(category))
                m_categories->SetCurItem(0xFFFFFFFFu);
        }
        // Cleared on both paths, so the mark from one programmatic change does not hide the user's
        // next keystroke.
        m_category->ClrAPISetText();
        handled = 1;
    } else if (id == kCategoryList && reason == kEvSelChange) {
        category[0] = 0;
        m_categories->GetCurItem(category, 255);
        m_category->SetText(category);
        handled = 1;
    } else if (id == kNameEdit && reason == kEvTextChange) {
        name[0] = 0;
        GetControlText(kNameEdit, name, 255);
        handled = 1;
    } else if (id == kDensityEdit && reason == kEvTextChange) {
        // Reset first, so text that does not read as a number leaves 0 and not the density typed
        // earlier.
        density = 0;
        double v = 0;
        if (GetControlText(kDensityEdit, &v)) density = v;
        handled = 1;
    }
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    _VerifyValidDlg();
    return 1;
}

// ---- Mass Properties

kvoMassProp3DDlgC::kvoMassProp3DDlgC(kvoList& solids, unsigned userValue, unsigned flags)
    : kvoDialog(kvoIdDialog, Str(2762).c_str(), kvoRect(80, 98, 549, 355), flags, userValue,
                kSection) {
    RestorePosition(0x10000000u, 0);
    CMassPropObj* group = nullptr;
    // With two or more solids the group takes index 0, so it is the object shown first and the
    // first one in the report. A single solid gets no group, since its own item already shows
    // everything.
    if (solids.Qty() > 1) {
        group = new CMassPropObj(nullptr);
        objects.Add(group);
    }
    for (long i = 0; i < solids.Qty(); ++i) {
        // The cast is unchecked: each entry must be a SolidClass or null. Null entries are
        // skipped.
        auto* solid = static_cast<SolidClass*>(solids.Data(i));
        if (!solid) continue;
        auto* obj = new CMassPropObj(solid);
        objects.Add(obj);
        // The group collects the figures of each solid as its item is made. Both stay in objects,
        // which the destructor empties.
        if (group) group->MergeMPObj(obj);
    }
    // A starting value; Shown replaces it when the settings file names a usable unit.
    units = UNIT_GetDefUnits();

    auto text = [this](unsigned id, unsigned f, const std::string& s, kvoRect r) {
        AddControl(new kvoTextControl(this, id, f, s.c_str(), r));
    };
    auto value = [this](unsigned id, kvoRect r) {
        AddControl(new kvoEditControl(this, id, 2, "99.9999", r));
    };
    text(unsigned(-1), 4, Str(2847), kvoRect(7, 6, 57, 19));
    m_objects = new kvoDropDownControl(this, kObjects, 0x10000000u, kvoRect(62, 2, 361, 257));
    AddControl(m_objects);
    text(unsigned(-1), 4, Str(2763), kvoRect(7, 30, 57, 43));
    m_materials = new kvoDropDownControl(this, kMaterials, 0x10000000u, kvoRect(62, 26, 211, 257));
    AddControl(m_materials);
    AddControl(
        new kvoPushBtnControl(this, kAddMaterial, 0, Str(5399).c_str(), kvoRect(214, 26, 284, 46)));
    AddControl(new kvoPushBtnControl(this, kRemoveMaterial, 0, Str(5400).c_str(),
                                     kvoRect(289, 26, 359, 46)));
    AddControl(new kvoBoxControl(this, unsigned(-1), 2, kvoRect(4, 50, 364, 52)));
    text(unsigned(-1), 4, Str(2764), kvoRect(7, 58, 57, 71));
    value(kVolume, kvoRect(62, 55, 131, 74));
    text(106, 0, Str(2765), kvoRect(136, 58, 191, 71));
    text(unsigned(-1), 4, Str(2766), kvoRect(7, 80, 57, 93));
    value(kWeight, kvoRect(62, 77, 131, 96));
    text(104, 0, Str(2767), kvoRect(136, 80, 191, 93));
    text(107, 4, Str(2768), kvoRect(196, 69, 291, 82));
    m_density = new kvoEditControl(this, kDensity, 0, "", kvoRect(296, 66, 361, 87));
    AddControl(m_density);
    AddControl(new kvoBoxControl(this, unsigned(-1), 2, kvoRect(4, 99, 364, 101)));
    // Seven rows of three fields: centroid, two rows of moments, principal moments, then the three
    // principal axes. Labels have id 108 + 4 * row, except in the first row, where 108 is already
    // the density field.
    const unsigned rowLabels[7] = {2769, 2778, 2779, 2780, 2770, 2771, 2772};
    const unsigned labelIds[7] = {unsigned(-1), 112, 116, 120, 124, 128, 132};
    for (int row = 0; row < 7; ++row) {
        const short top = short(104 + 22 * row);
        text(labelIds[row], 4, Str(rowLabels[row]),
             kvoRect(7, short(top + 3), 120, short(top + 16)));
        // Row 3, column 1 gets id 109 + 12 + 1 = 122. _RefreshMPValues computes the same ids, so
        // the two places must change together.
        for (int col = 0; col < 3; ++col)
            value(unsigned(109 + 4 * row + col),
                  kvoRect(short(124 + 80 * col), top, short(201 + 80 * col), short(top + 19)));
    }
    AddControl(
        new kvoGroupControl(this, unsigned(-1), 0, Str(2407).c_str(), kvoRect(370, 99, 465, 162)));
    m_units = new kvoDropDownControl(this, kUnits, 0x10000000u, kvoRect(374, 114, 461, 257));
    AddControl(m_units);
    m_gramsOunces = new kvoCheckBtnControl(this, kGramsOunces, 0x10000000u, "Use grams",
                                           kvoRect(378, 140, 461, 155), nullptr);
    AddControl(m_gramsOunces);
    AddControl(
        new kvoGroupControl(this, unsigned(-1), 0, Str(2773).c_str(), kvoRect(370, 170, 465, 235)));
    m_centroids = new kvoCheckBtnControl(this, kCentroids, 0x10000000u, Str(2774).c_str(),
                                         kvoRect(372, 185, 464, 200), nullptr);
    AddControl(m_centroids);
    m_report = new kvoCheckBtnControl(this, kReport, 0x10000000u, Str(2775).c_str(),
                                      kvoRect(372, 200, 464, 215), nullptr);
    AddControl(m_report);
    m_axes = new kvoCheckBtnControl(this, kAxes, 0x10000000u, Str(4134).c_str(),
                                    kvoRect(372, 215, 464, 230), nullptr);
    AddControl(m_axes);
    AddControl(
        new kvoPushBtnControl(this, kvoIdOK, 1, Str(128).c_str(), kvoRect(382, 11, 457, 37)));
    AddControl(
        new kvoPushBtnControl(this, kvoIdCancel, 0, Str(129).c_str(), kvoRect(382, 42, 457, 68)));
    // Units 1 to 6 are offered, in id order, so list position 0 stands for unit 1. Shown relies on
    // this when it falls back to the first entry.
    for (short u = 1; u <= 6; ++u)
        m_units->AddItem(UnitName(u).c_str(), unsigned(u));
    // Stays disabled until a removable material is chosen or a new one is added.
    DisableControl(kRemoveMaterial);
}

kvoMassProp3DDlgC::~kvoMassProp3DDlgC() {
    SavePosition();
    // The highlight goes off before the items are deleted, since prevObj points at one of them.
    if (prevObj) prevObj->HilightIt(0);
    for (long i = 0; i < objects.Qty(); ++i)
        delete Object(i);
}

// Shown densities, weights and moments are multiplied by this factor, and typed densities are
// divided by it. The densities kept in the objects therefore never depend on the check box.
double kvoMassProp3DDlgC::_QryGramOuncePer() const {
    if (!useGramsOunces) return 1;
    return UNIT_IsMetric(units) ? 1000 : 16;
}

std::string kvoMassProp3DDlgC::_GetWtLbl() const {
    const bool metric = UNIT_IsMetric(units) != 0;
    if (useGramsOunces) return Str(metric ? 5073 : 5074);
    return Str(metric ? 3772 : 3773);
}

std::string kvoMassProp3DDlgC::_GetDensityLbl() const {
    // A unit without a case here leaves the switch and gets the general symbol from the units
    // library, as it does when grams or ounces are off.
    if (useGramsOunces) switch (units) {
        case 1:
            return "oz/in3";
        case 2:
        case 3:
        case 8:
            return "oz/ft3";
        case 4:
            return "g/mm3";
        case 5:
            return "g/cm3";
        case 6:
            return "g/m3";
        case 9:
            return "g/dm3";
        default:
            break;
        }
    char text[64] = {};
    UNIT_GetDensitySymbol(units, text, sizeof text);
    return text;
}

std::string kvoMassProp3DDlgC::_GetMoILbl() const {
    // Has the same unit cases as _GetDensityLbl; a unit added to one needs its counterpart in the
    // other, or the labels disagree while the factor applies to both.
    if (useGramsOunces) switch (units) {
        case 1:
            return "oz-in2";
        case 2:
        case 3:
        case 8:
            return "oz-ft2";
        case 4:
            return "g-mm2";
        case 5:
            return "g-cm2";
        case 6:
            return "g-m2";
        case 9:
            return "g-dm2";
        default:
            break;
        }
    char text[64] = {};
    UNIT_GetMomentOfInertiaSymbol(units, text, sizeof text);
    return text;
}

// Events named here are marked handled and answered with 1, even when the handler returns early
// because of m_filling. Everything else goes to the base dialog.
short kvoMassProp3DDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    bool handled = true;
    if (id == kvoIdOK && r == kEvPushClick)
        Ok();
    else if (id == kvoIdCancel && r == kEvPushClick)
        Close(0);
    else if (id == kvoIdDialog && r == 257)
        Shown();
    else if (id == kObjects && r == kEvSelChange)
        ChooseObject();
    else if (id == kMaterials && r == kEvSelChange)
        ChooseMaterial();
    else if (id == kDensity && r == kEvTextChange)
        TypedDensity(event);
    else if (id == kUnits && r == kEvSelChange)
        ChooseUnits();
    else if (id == kGramsOunces && r == kEvCheckClick)
        ToggleGramsOunces();
    else if (id == kAddMaterial && r == kEvPushClick)
        AddMaterial();
    else if (id == kRemoveMaterial && r == kEvPushClick)
        RemoveMaterial();
    else
        handled = false;
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}

// Both OK and Cancel end here, so the highlight is removed from the drawing before the dialog
// finishes.
void kvoMassProp3DDlgC::Close(short result) {
    if (prevObj) prevObj->HilightIt(0);
    Terminate(result);
}

void kvoMassProp3DDlgC::Shown() {
    // No usable solid was passed in, so the dialog ends with 0 before anything touches curObj.
    if (objects.Qty() == 0) {
        ShowMsgBox(1, Str(4135).c_str(), "");
        Terminate(0);
        return;
    }
    // Guards the list filling and the unit selection below, which would otherwise run the change
    // handlers before curObj is set.
    m_filling = 1;
    _LoadObjDropDown();
    _LoadMatDropDown();
    char stored[64] = {};
    {
        IniFile ini(Dialogs(*this), false);
        ini.GetStr(kSection, "CurUnits", "", stored, sizeof stored);
        // The stored symbol counts if it maps to one of the six listed units. Otherwise stored is
        // overwritten with the default unit's symbol, so the selection below has a text to look
        // for.
        short named = 0;
        if (stored[0] && UNIT_MapSymbolToId(stored, named) && named >= 1 && named <= 6)
            units = named;
        else
            std::snprintf(stored, sizeof stored, "%s", UnitName(units).c_str());
        // The default unit may lie outside the list, for instance id 9. The first entry is then
        // selected and units becomes 1, which keeps list and figures in step.
        if (!m_units->SetCurItem(stored)) {
            m_units->SetCurItem(0u);
            units = 1;
        }
        useGramsOunces = ini.GetBool(kSection, "UseGramsOunces", false) ? 1 : 0;
    }
    m_gramsOunces->SetChecked(useGramsOunces);
    curObj = Object(0);
    m_objects->SetCurItem(0u);
    // Released before the first full refresh, which fills every label and figure for object 0.
    m_filling = 0;
    _ObjSelChange(1);
}

void kvoMassProp3DDlgC::_LoadObjDropDown() {
    m_objects->Reset();
    for (long i = 0; i < objects.Qty(); ++i) {
        char name[256] = {};
        // The list position equals the index in objects; ChooseObject depends on that.
        m_objects->AddItem(Object(i)->Name(name, sizeof name), unsigned(i));
    }
    EnableControl(kObjects, objects.Qty() >= 2);
}

void kvoMassProp3DDlgC::_LoadMatDropDown() {
    // The earlier value is restored, not simply 0, because Shown calls this while its own guard is
    // still needed.
    const short was = m_filling;
    m_filling = 1;
    m_materials->Reset();
    // Entry 0 stands for no material, so the record at i sits at position i + 1.
    m_materials->AddItem(Str(2998).c_str(), 0);
    for (long i = 0; i < materialDB.Qty(); ++i)
        m_materials->AddItem(materialDB.Record(i)->Name(1), unsigned(i + 1));
    m_filling = was;
}

void kvoMassProp3DDlgC::_ObjSelChange(short full) {
    if (!curObj) return;
    // The old highlight goes off first, so that switching it off cannot undo the new one.
    if (prevObj) prevObj->HilightIt(0);
    curObj->HilightIt(1);
    short densityMixed = 0, idMixed = 0;
    const double d = curObj->Density(0, &densityMixed);
    kvoMaterialProps* m = materialDB.FindMaterial(curObj->MatId(&idMixed));
    // A material counts as current while its density still matches the object's within kTol. An
    // object whose density differs from its material's record is shown without a material.
    curMaterial = m && !MATHU_ScalarChanged(m->Density(), d, kTol) ? m : nullptr;
    m_filling = 1;
    // Solids of differing density have no single figure to show, so the field is left blank.
    if (densityMixed)
        m_density->SetText("");
    else
        m_density->SetText(UNIT_ConvertToDensity(d, units) * _QryGramOuncePer(), 200, 16);
    if (!curMaterial || !m_materials->SetCurItem(curMaterial->Name(1))) {
        // If all parts share an id but no material fits, entry 0 is selected; with mixed ids
        // nothing is selected.
        if (!idMixed)
            m_materials->SetCurItem(0u);
        else
            m_materials->SetCurItem(0xFFFFFFFFu);
    }
    m_filling = 0;
    _RefreshMPValues(full);
    prevObj = curObj;
}

// A full refresh also rewrites the density field and the labels that depend on the unit, so it is
// needed after a change of unit or of the grams or ounces choice. It leaves m_filling at 0, so a
// caller that still needs the guard must set it again.
void kvoMassProp3DDlgC::_RefreshMPValues(short full) {
    if (!curObj) return;
    const double f = _QryGramOuncePer();
    if (full) {
        short mixed = 0;
        const double d = curObj->Density(0, &mixed);
        m_filling = 1;
        if (mixed)
            m_density->SetText("");
        else
            m_density->SetText(UNIT_ConvertToDensity(d, units) * f, 200, 16);
        m_filling = 0;
        char volume[64] = {};
        UNIT_GetVolumeSymbol(units, volume, sizeof volume);
        SetControlText(106, volume);
        SetControlText(104, _GetWtLbl().c_str());
        // Also read by the Add Material constructor, so its density label matches the unit
        // AddMaterial converts from. Text beyond 31 characters is cut.
        std::snprintf(TXTDensity, sizeof TXTDensity, "%s (%s)", Str(2768).c_str(),
                      _GetDensityLbl().c_str());
        SetControlText(107, TXTDensity);
        const std::string moi = _GetMoILbl();
        SetControlText(112, Format("%s (%s)", Str(2778).c_str(), moi.c_str()).c_str());
        SetControlText(116, Format("%s (%s)", Str(2779).c_str(), moi.c_str()).c_str());
        SetControlText(120, Format("%s (%s)", Str(2780).c_str(), moi.c_str()).c_str());
        m_gramsOunces->SetText(Str(UNIT_IsMetric(units) ? 5071 : 5072).c_str());
    }
    const short u = units;
    const CMassPropObj& o = *curObj;
    SetControlText(kVolume, o.Volume(u), 200, 16);
    SetControlText(kWeight, o.Weight(u) * f, 200, 16);
    // Mass enters the moments, so they take the factor f; the centroid is a position and does not.
    const double values[] = {o.CofGX(u),          o.CofGY(u),          o.CofGZ(u),
                             o.IxIyIzX(u) * f,    o.IxIyIzY(u) * f,    o.IxIyIzZ(u) * f,
                             o.IyzIzxIxyX(u) * f, o.IyzIzxIxyY(u) * f, o.IyzIzxIxyZ(u) * f,
                             o.PrIX(u) * f,       o.PrIY(u) * f,       o.PrIZ(u) * f};
    for (unsigned i = 0; i < 12; ++i)
        SetControlText(109 + 4 * (i / 3) + i % 3, values[i], 200, 16);
    const Pt3D axes[3] = {o.XAxis(), o.YAxis(), o.ZAxis()};
    for (unsigned a = 0; a < 3; ++a) {
        // Axis 0 starts at 125, the fifth row, and axis 2 ends at 135.
        SetControlText(125 + 4 * a, axes[a].x, 200, 16);
        SetControlText(126 + 4 * a, axes[a].y, 200, 16);
        SetControlText(127 + 4 * a, axes[a].z, 200, 16);
    }
    // Ids 120 to 135 are the principal moments and axes with their labels. They are hidden for a
    // group and come back when a single solid is chosen.
    const short single = o.IsGroup() ? 0 : 1;
    for (unsigned id = 120; id <= 135; ++id)
        ShowControl(id, single);
}

void kvoMassProp3DDlgC::ChooseObject() {
    if (m_filling) return;
    unsigned at = 0;
    char buf[256];
    if (!m_objects->GetCurItem(&at, buf, sizeof buf) || long(at) >= objects.Qty()) return;
    // Choosing the same object again changes nothing and keeps the highlight steady.
    if (Object(long(at)) == curObj) return;
    curObj = Object(long(at));
    _ObjSelChange(0);
}

void kvoMassProp3DDlgC::ChooseMaterial() {
    if (m_filling) return;
    char text[128] = {};
    m_materials->GetCurItem(text, sizeof text);
    kvoMaterialProps* m = materialDB.FindMaterial(text);
    // A text with no record in the database, or the material already current, leaves density and
    // id alone.
    if (!m || m == curMaterial) return;
    // Materials that came with the system cannot be removed, nor can the entry for no material.
    EnableControl(kRemoveMaterial,
                  !MATDB_CameWithSystem(m->Category(), m->Name(0)) && Str(2998) != text);
    curMaterial = m;
    _MatSelChange(0);
}

// Gives the current material's density and id to the current object. Without a material these are
// 0 and kNoMaterialId. The change stays in the dialog's object until Ok applies it, so Cancel
// leaves the solid as it was.
void kvoMassProp3DDlgC::_MatSelChange(short full) {
    const double d = curMaterial ? curMaterial->Density() : 0;
    const unsigned short id = curMaterial ? curMaterial->Id() : kNoMaterialId;
    m_filling = 1;
    m_density->SetText(UNIT_ConvertToDensity(d, units) * _QryGramOuncePer(), 200, 16);
    m_filling = 0;
    if (curObj) {
        curObj->SetDensity(d);
        curObj->SetMatId(id);
    }
    _RefreshMPValues(full);
}

void kvoMassProp3DDlgC::TypedDensity(kvoEvent& event) {
    (void)event;
    // Ignores text the program set itself. Clearing the mark here lets the next typed change
    // through.
    if (m_filling || m_density->QryAPISetText() || !curObj) {
        m_density->ClrAPISetText();
        return;
    }
    double typed = 0;
    // Unreadable or negative input shows a message in the weight field and keeps the last valid
    // density.
    if (!m_density->GetText(&typed) || typed < 0) {
        SetControlText(kWeight, Str(809).c_str());
        return;
    }
    // Undo the grams or ounces factor first, then the unit: with grams on and unit 5, a typed 7.85
    // becomes 0.00785 before the conversion.
    const double d = UNIT_ConvertFromDensity(typed / _QryGramOuncePer(), units);
    curObj->SetDensity(d);
    // A typed density breaks the link to a named material, even if the number happens to equal
    // that material's density.
    curObj->SetMatId(kNoMaterialId);
    curMaterial = nullptr;
    m_filling = 1;
    m_materials->SetCurItem(0u);
    m_filling = 0;
    // A full refresh would rewrite the density field while the user is still typing in it.
    _RefreshMPValues(0);
}

void kvoMassProp3DDlgC::ChooseUnits() {
    if (m_filling) return;
    char text[64] = {};
    m_units->GetCurItem(text, sizeof text);
    short named = 0;
    // An unknown symbol changes neither the unit nor the stored setting.
    if (!UNIT_MapSymbolToId(text, named)) return;
    units = named;
    {
        IniFile ini(Dialogs(*this), true);
        ini.PutStr(kSection, "CurUnits", text);
    }
    // Object densities are untouched; the same figures are converted again and the labels renamed.
    _RefreshMPValues(1);
}

void kvoMassProp3DDlgC::ToggleGramsOunces() {
    useGramsOunces = m_gramsOunces->IsChecked() ? 1 : 0;
    {
        IniFile ini(Dialogs(*this), true);
        ini.PutBool(kSection, "UseGramsOunces", useGramsOunces != 0);
    }
    // Weight, density and moments all change scale, so their labels must be rewritten as well.
    _RefreshMPValues(1);
}

void kvoMassProp3DDlgC::AddMaterial() {
    kvoAddMaterialDlgC add(this, 0, kvoFlagModal, curMaterial);
    if (add.Manage() != 1) return;
    // The dialog returns the number as typed, in the unit of its label; the database takes the
    // converted density, as TypedDensity does for an object.
    const double d = UNIT_ConvertFromDensity(add.density / _QryGramOuncePer(), units);
    kvoMaterialProps* record = nullptr;
    // The callback puts a yes or no question to the user if the database asks for one. Two
    // refusals have messages of their own; every other result except Added ends quietly.
    const MatAddResult r = MATDB_AddMaterial(
        materialDB, add.category, add.name, d,
        [this] { return ShowMsgBox(4, Str(5779).c_str(), Str(5780).c_str()) == kvoIdYes; },
        &record);
    if (r == MatAddResult::CameWithSystem) {
        DLG_MessageBox(Str(5781).c_str(), Str(5399).c_str(), 1);
        return;
    }
    if (r == MatAddResult::TooMany) {
        DLG_MessageBox(Str(4138).c_str(), Str(5399).c_str(), 1);
        return;
    }
    if (r != MatAddResult::Added || !record) return;
    EnableControl(kRemoveMaterial, 1);
    // The list must be loaded again before the new name can be selected in it. The new material
    // then goes to the current object.
    _LoadMatDropDown();
    m_filling = 1;
    m_materials->SetCurItem(record->Name(1));
    m_filling = 0;
    curMaterial = record;
    _MatSelChange(0);
}

void kvoMassProp3DDlgC::RemoveMaterial() {
    char text[128] = {};
    m_materials->GetCurItem(text, sizeof text);
    kvoMaterialProps* m = materialDB.FindMaterial(text);
    if (!m) return;
    const std::string ask = Format("%s %s?", Str(5778).c_str(), text);
    if (ShowMsgBox(4, ask.c_str(), Str(5778).c_str()) != kvoIdYes) return;
    MATDB_RemoveMaterial(materialDB, m);
    _LoadMatDropDown();
    m_filling = 1;
    m_materials->SetCurItem(0u);
    m_filling = 0;
    // Cleared before _MatSelChange, which would otherwise read the removed record. The current
    // object falls back to density 0 and no material id.
    curMaterial = nullptr;
    _MatSelChange(0);
    DisableControl(kRemoveMaterial);
}

// Two solids with both boxes ticked give three points, one of them for the group, and six axis
// lines.
void kvoMassProp3DDlgC::Ok() {
    const bool centroids = m_centroids->IsChecked() == 1;
    const bool axes = m_axes->IsChecked() == 1;
    bool opened = false;
    auto open = [&] {
        // Opened at the first actual change, so an OK that alters nothing opens no undo list.
        // Later calls reuse the open one.
        if (!opened && undo) opened = undo->InitList(Str(4136).c_str(), 1) != 0;
    };
    auto place = [&](EntData* e) {
        open();
        // An entity the list does not accept is still owned here and is deleted. An accepted one
        // is drawn and recorded so that undo removes it.
        if (!thelist || !thelist->Insert(e)) {
            delete e;
            return;
        }
        e->DrawAllWindows(kDrawNormal);
        e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    };
    for (long i = 0; i < objects.Qty(); ++i) {
        CMassPropObj* o = Object(i);
        // The group is skipped because each solid has its own turn in this loop.
        if (!o->IsGroup() && o->QryMaterialChanged()) {
            open();
            o->ApplyMaterialChange(1);
        }
        // Asked for with unit 0 and not with the display unit, so the unit chosen in the dialog
        // does not move the new geometry.
        const Pt3D g = o->CofG(0);
        if (centroids) {
            Pt3D at = g;
            auto* point = new PointClass(&at);
            if (o->IsGroup()) point->m_flags.pen.SetArrowStart(12);
            place(point);
        }
        if (axes && !o->IsGroup()) {
            const Pt3D dirs[3] = {o->XAxis(), o->YAxis(), o->ZAxis()};
            // X is red, Y blue and Z green. Each line runs from the centroid to the centroid plus
            // the axis vector.
            const short colours[3][3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
            for (int a = 0; a < 3; ++a) {
                auto* line = new LineClass(g, g + dirs[a]);
                line->Color(colours[a][0], colours[a][1], colours[a][2]);
                place(line);
            }
        }
    }
    if (opened) undo->CloseList();
    // Written after the undo list is closed. A cancelled or failed report does not hold back the
    // changes or the result 1.
    if (m_report->IsChecked() == 1) _Dump3DMassProperties();
    Close(1);
}

// Uses the dialog's unit and grams or ounces factor, so the report agrees with the figures on
// screen. A null object gives no lines.
std::vector<std::string> kvoMassProp3DDlgC::ObjectReport(const CMassPropObj* obj) const {
    std::vector<std::string> lines;
    if (!obj) return lines;
    // The width is the longest label plus 3, so labels are right-aligned and the colons line up. A
    // longest label of 20 gives fields of 23.
    int w = 0;
    for (unsigned id = 4140; id <= 4148; ++id)
        w = std::max(w, int(Str(id).size()));
    w += 3;
    const double f = _QryGramOuncePer();
    const short u = units;
    const std::string hyphens(59, '-');
    char name[256] = {};
    obj->Name(name, 255);
    char volume[64] = {};
    UNIT_GetVolumeSymbol(u, volume, sizeof volume);
    const std::string moi = _GetMoILbl();
    std::string material;
    short dMixed = 0, idMixed = 0;
    const double d = obj->Density(0, &dMixed);
    const kvoMaterialProps* m = materialDB.FindMaterial(obj->MatId(&idMixed));
    // The material is named when there is one positive density and one id known to the database;
    // otherwise the weight line ends after its unit.
    if (d > 0 && !dMixed && !idMixed && m)
        material = Format("  @ %lf %s  %s", UNIT_ConvertToDensity(d, u) * f,
                          _GetDensityLbl().c_str(), m->Name(1));
    auto label = [&](unsigned id) { return Str(id); };
    lines.push_back(hyphens);
    lines.push_back(Format("%s %s", Str(3468).c_str(), name).substr(0, 254));
    lines.push_back(hyphens);
    lines.push_back(Format("%*.*s:%12.5lf %s ", w, w, label(4140).c_str(), obj->Volume(u), volume));
    lines.push_back(Format("%*.*s:%12.5lf %s%s", w, w, label(4141).c_str(), obj->Weight(u) * f,
                           _GetWtLbl().c_str(), material.c_str()));
    // A format that ends in a line feed leaves an empty line after its own.
    auto twoLines = [&](std::string s) {
        if (!s.empty() && s.back() == '\n') {
            s.pop_back();
            lines.push_back(s);
            lines.push_back("");
        } else {
            lines.push_back(s);
        }
    };
    twoLines(Format("%*.*s:%12.5lf %12.5lf %12.5lf\n", w, w, label(4142).c_str(), obj->CofGX(u),
                    obj->CofGY(u), obj->CofGZ(u)));
    twoLines(Format("%*.*s:%12.5lf %12.5lf %12.5lf (%s)", w, w, label(4143).c_str(),
                    obj->IxIyIzX(u) * f, obj->IxIyIzY(u) * f, obj->IxIyIzZ(u) * f, moi.c_str()));
    twoLines(Format("%*.*s:%12.5lf %12.5lf %12.5lf (%s)\n", w, w, label(4144).c_str(),
                    obj->IyzIzxIxyX(u) * f, obj->IyzIzxIxyY(u) * f, obj->IyzIzxIxyZ(u) * f,
                    moi.c_str()));
    // A group's report ends here, in line with the rows the dialog hides for it.
    if (obj->IsGroup()) return lines;
    twoLines(Format("%*.*s:%12.5lf %12.5lf %12.5lf (%s)", w, w, label(4145).c_str(),
                    obj->PrIX(u) * f, obj->PrIY(u) * f, obj->PrIZ(u) * f, moi.c_str()));
    const Pt3D axes[3] = {obj->XAxis(), obj->YAxis(), obj->ZAxis()};
    twoLines(Format("%*.*s:%12.5lf %12.5lf %12.5lf ", w, w, label(4146).c_str(), axes[0].x,
                    axes[0].y, axes[0].z));
    twoLines(Format("%*.*s:%12.5lf %12.5lf %12.5lf ", w, w, label(4147).c_str(), axes[1].x,
                    axes[1].y, axes[1].z));
    twoLines(Format("%*.*s:%12.5lf %12.5lf %12.5lf \n", w, w, label(4148).c_str(), axes[2].x,
                    axes[2].y, axes[2].z));
    return lines;
}

void kvoMassProp3DDlgC::_Dump3DMassProperties() const {
    std::vector<std::string> lines;
    for (long i = 0; i < objects.Qty(); ++i)
        for (std::string& line : ObjectReport(Object(i)))
            lines.push_back(std::move(line));
    // The result can be dropped because the function tells the user about a failure itself.
    DLG_WriteTextReport(lines);
}

// The list holds plain pointers during the modal run. Cancel and an empty selection both give 0.
short DLG_MassProperties3D(std::vector<EntData*> const& solids) {
    kvoList list;
    for (EntData* e : solids)
        list.Add(e);
    kvoMassProp3DDlgC dialog(list, 0, kvoFlagModal);
    return dialog.Manage() == 1 ? 1 : 0;
}
