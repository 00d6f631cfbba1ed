// The render environment-map settings dialog and the name dialog of "Add to Render Library".

#include "interaction/dialogs/lwenvmapdlg.h"

#include "display/views/docwindow.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/filesdropdown.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/exchange/folder_c.h"
#include "model/render/lwenvmap.h"
#include "model/render/previewsettings.h"
#include "model/render/renderimage.h"
#include "model/render/renderlibitem.h"
#include "model/render/renderlibrary.h"
#include "model/render/renderutils.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr short kTextures = 12;
constexpr short kEnvMapLibrary = 30;
// Indexed by the map type, 0 to 6. The words are written into the library files and serve as the
// lookup key in the library, so they are data and not display text: with another spelling, entries
// already written would no longer match.
constexpr const char* kCategories[7] = {"Cube",   "Fixed Cude", "Cross",   "Fixed Cross",
                                        "Sphere", "Angular",    "Panorama"};

// The two types that carry a centre and a size of their own.
bool Fixed(short type) {
    return type == 1 || type == 3;
}

// Runs a dialog without its modal loop: the event 257 fills the controls as on a normal opening,
// the script then acts on the dialog, and the result is what Terminate left.
short RunScripted(kvoDialog& d) {
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
    DLG_LwEnvMapScriptSlot()(d);
    return d.Result();
}

// Null when no getter is set or the getter has no library; callers test for it.
kvoRenderSpecDB* Library() {
    return DLG_EnvMapLibrarySlot() ? DLG_EnvMapLibrarySlot()() : nullptr;
}

} // namespace

DLG_EnvMapLibraryGetter& DLG_EnvMapLibrarySlot() {
    // A static inside the function exists from the first call on, so the slot can be set from
    // other code without depending on the order of static initialisation.
    static DLG_EnvMapLibraryGetter getter;
    return getter;
}

DLG_LwEnvMapScript& DLG_LwEnvMapScriptSlot() {
    static DLG_LwEnvMapScript script;
    return script;
}

// Null for a type outside 0 to 6, which makes "Add to Render Library" give up before it asks for a
// name.
const char* LWENVMAP_Category(short type) {
    return type >= 0 && type <= 6 ? kCategories[type] : nullptr;
}

// Used for the state of the OK button, on the click and again before the file is written, so the
// three agree. "Hall" passes; an empty name, "a/b" and ".." do not.
bool LWENVMAP_NameFits(const std::string& name) {
    // The name goes into a file name of the library folder: a "/" would place it elsewhere.
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

kvoLwEnvMapSettingsDlgC::kvoLwEnvMapSettingsDlgC(unsigned int userValue, unsigned int flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr5434_EnvironmentMap).c_str(), kvoRect(0, 0, 400, 333),
                flags, userValue, "LWEnvMapSet") {
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr5435_EnvironmentMap).c_str(),
                                   kvoRect(5, 5, 395, 300)));
    AddControl(
        new kvoTextControl(this, 102, 2, SS_Text(kStr5436_Type).c_str(), kvoRect(50, 20, 80, 33)));
    auto* type = new kvoDropDownControl(this, kType, 0, kvoRect(85, 20, 200, 600));
    AddControl(type);
    // The seven type names have consecutive string ids from 5437 to 5443, and the item index is
    // the map type. DispatchEvent stores the index as the type, so the order must not change.
    for (unsigned i = 0; i < 7; ++i)
        type->AddItem(SS_Text(kStr5437_Cube + i).c_str(), i);
    AddControl(new kvoGroupControl(this, 104, 0, SS_Text(kStr5444_Images).c_str(),
                                   kvoRect(10, 40, 200, 295)));
    for (int i = 0; i < 6; ++i) {
        // The six rows are 40 apart, from 55 to 255, each with its label above the drop-down.
        const short top = short(55 + 40 * i);
        // Each label has the id just below that of its drop-down, so the image ids step by two.
        // DispatchEvent and the id ranges in _ProcessControlsDependingOnType count on that.
        AddControl(new kvoTextControl(this, ImageId(i) - 1, 2,
                                      SS_Text(kStr5445_Image1Front + unsigned(i)).c_str(),
                                      kvoRect(15, top, 195, short(top + 13))));
        m_images[i] =
            new kvoFilesDropDownControl(this, ImageId(i), 0, kvoRect(15, short(top + 15), 195, 600),
                                        nullptr, 0, 0, kTextures, "");
        AddControl(m_images[i]);
    }
    AddControl(new kvoGroupControl(this, 117, 0, SS_Text(kStr5451_Centre).c_str(),
                                   kvoRect(205, 40, 390, 150)));
    const unsigned labels[3] = {2546, 2163, 2547};
    for (unsigned i = 0; i < 3; ++i) {
        // Three rows at 65, 90 and 115, with label ids 118, 120 and 122 and the edit fields one
        // above each. They lie inside the range that is switched on for the fixed types.
        const short top = short(65 + 25 * i);
        AddControl(new kvoTextControl(this, 118 + 2 * i, 4, SS_Text(labels[i]).c_str(),
                                      kvoRect(210, top, 236, short(top + 13))));
        AddControl(new kvoEditControl(this, 119 + 2 * i, 0, "",
                                      kvoRect(239, short(top - 3), 339, short(top + 18))));
    }
    AddControl(new kvoTextControl(this, 124, 2, SS_Text(kStr5452_Size).c_str(),
                                  kvoRect(205, 160, 390, 173)));
    AddControl(new kvoEditControl(this, kSize, 0, "", kvoRect(210, 175, 385, 196)));
    AddControl(new kvoCheckBtnControl(this, kAuto, 0x10000000u, "Auto", kvoRect(210, 195, 385, 216),
                                      nullptr));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(235, 305, 310, 328)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(320, 305, 395, 328)));
    AddControl(new kvoPushBtnControl(this, kAddToLibrary, 0, "Add to Render Library",
                                     kvoRect(210, 225, 385, 245)));
}

kvoLwEnvMapSettingsDlgC::~kvoLwEnvMapSettingsDlgC() {
    // Counterpart of RestorePosition in the constructor.
    SavePosition();
}

short kvoLwEnvMapSettingsDlgC::Manage() {
    // With a script set, the dialog is driven by it and the normal Manage is not entered.
    if (DLG_LwEnvMapScriptSlot()) return RunScripted(*this);
    return kvoDialog::Manage();
}

void kvoLwEnvMapSettingsDlgC::SetEnvMap(const kvoLwEnvMap* map) {
    // Works on a copy, so the caller's map is unchanged whatever the user does here. Null gives a
    // map with default values.
    m_map = std::make_unique<kvoLwEnvMap>(map ? *map : kvoLwEnvMap());
}

void kvoLwEnvMapSettingsDlgC::_ProcessControlsDependingOnType() {
    const short type = m_map->m_type;
    // Only types 0 and 1 use six separate images; for the others the controls of images 2 to 6 are
    // off and the first image is the whole map. Centre and size follow the fixed types, so type 1
    // has both groups on and type 2 neither.
    for (unsigned id = 107; id <= 116; ++id)
        EnableControl(id, type == 0 || type == 1 ? 1 : 0);
    for (unsigned id = 117; id <= 126; ++id)
        EnableControl(id, Fixed(type) ? 1 : 0);
}

void kvoLwEnvMapSettingsDlgC::_VerifyDlgData() {
    char text[256] = {};
    // The first image is needed for each type; images 2 to 6 are not required. A fixed type also
    // needs four readable numbers, and one field that cannot be read turns both buttons off.
    bool ok = m_images[0]->GetCurItem(text, sizeof text) != 0;
    if (ok && Fixed(m_map->m_type)) {
        for (unsigned id :
             {unsigned(kCentreX), unsigned(kCentreY), unsigned(kCentreZ), unsigned(kSize)}) {
            double v = 0;
            ok = ok && FindCtl(id)->GetText(&v) != 0;
        }
    }
    EnableControl(kvoIdOK, ok ? 1 : 0);
    EnableControl(kAddToLibrary, ok ? 1 : 0);
}

void kvoLwEnvMapSettingsDlgC::_Shown() {
    static_cast<kvoDropDownControl*>(FindCtl(kType))
        ->SetCurItem(unsigned(std::clamp<short>(m_map->m_type, 0, 6)));
    _ProcessControlsDependingOnType();
    for (int i = 0; i < 6; ++i) {
        const std::string& name = m_map->m_images[i];
        // An empty name, or one the texture folder does not list, falls back to the first entry of
        // the drop-down.
        if (name.empty() || !m_images[i]->Lists(name, true) ||
            !m_images[i]->SetCurItem(name.c_str()))
            m_images[i]->SetCurItem(0u);
    }
    const double values[4] = {m_map->m_centre.x, m_map->m_centre.y, m_map->m_centre.z,
                              m_map->m_size};
    // Same order as the values above, since the loop pairs them by index.
    const unsigned ids[4] = {kCentreX, kCentreY, kCentreZ, kSize};
    for (int i = 0; i < 4; ++i)
        FindCtl(ids[i])->SetText(values[i], 0, 16);
    static_cast<kvoCheckBtnControl*>(FindCtl(kAuto))->SetChecked(m_map->m_auto ? 1 : 0);
}

// Takes images out of the map whose width or height exceeds the limit and names them in one
// message. It changes the map itself, so it must run before the caller takes the map.
void kvoLwEnvMapSettingsDlgC::_CheckImageSizes() {
    kvoFolder folder(kTextures, "", "", 1, 31);
    std::vector<std::string> rejected;
    for (std::string& name : m_map->m_images) {
        if (name.empty()) continue;
        std::string path;
        // The map holds bare names; the folder listing supplies the full path needed to open the
        // image.
        for (long i = 0; i < folder.Qty(); ++i) {
            std::string listed;
            if (folder.GetName(i, listed) && listed == name) {
                folder.GetFullName(i, path);
                break;
            }
        }
        // A name the folder does not list cannot be measured and stays in the map.
        if (path.empty()) continue;
        const kvoRenderImage image(path.c_str());
        if (image.Width() <= kvoLwEnvMap::kMaxSide && image.Height() <= kvoLwEnvMap::kMaxSide)
            continue;
        // A picture used for several sides is named once in the message but removed from each
        // side.
        if (std::find(rejected.begin(), rejected.end(), name) == rejected.end())
            rejected.push_back(name);
        name.clear();
    }
    if (rejected.empty()) return;
    std::string message =
        SS_Text(kStr5788_TheseImagesAreLarger) + "\r" + SS_Text(kStr5789_AndWereTakenOut) + "\r";
    for (const std::string& n : rejected)
        message += n + "\r";
    DLG_MessageBox(message.c_str(), SS_Text(kStr5790_EnvironmentMap).c_str(), 1);
}

// Asks for a name, writes the map with its preview settings to a file of the library folder, then
// brings the loaded library in line with that file. The steps depend on this order, because the
// library entry is read from the file.
void kvoLwEnvMapSettingsDlgC::_AddToRenderLibrary() {
    const char* category = LWENVMAP_Category(m_map->m_type);
    if (!category) return;
    kvoAddEnvMapToLibDlgC ask(category, 0, 1);
    if (!ask.Manage() || !LWENVMAP_NameFits(ask.name)) return;
    kvoFolder folder(kEnvMapLibrary, "", "", 1, 31);
    std::string path;
    // Type 0 with the name "Hall" gives "Cube - Hall.pwe".
    if (!folder.BuildFullName(std::string(category) + " - " + ask.name + ".pwe", path) ||
        path.empty())
        return;
    {
        // The inner block ends the life of the ini object before the library reads the same file
        // further down. The purge removes what an earlier file of that name held, so no old keys
        // survive a replacement.
        IniFile ini(path, true);
        ini.PurgeFile();
        ini.PutStr("Info", "Category", category);
        ini.PutStr("Info", "Name", ask.name.c_str());
        CPreviewSectionInfo preview;
        preview.shape = "Sphere";
        // The defaults for the category come first and the settings below replace some of them; in
        // the other order the defaults could win.
        GenDefaultPrevSettings(preview, category);
        preview.SetParameter("Preview", "GeomPWMFile", "Environment.pwm", true);
        preview.SetParameter("PreviewBackground", "Type", "graduated", true);
        preview.SetParameter("PreviewBackground", "top colour", "128/1.5,128/1.5,0/1.5", true);
        preview.SetParameter("PreviewBackground", "bottom colour", "128,128,0", true);
        for (int i = 0; i < preview.Count(); ++i) {
            std::string section, key, value;
            if (preview.GetParameter(i, section, key, value))
                ini.PutStr(section.c_str(), key.c_str(), value.c_str());
        }
        m_map->StoreEnvMapArgsIni(ini);
        ini.SortSections(true);
    }
    // Set as soon as the file is written, so it is known even when there is no library to update.
    m_added = path;
    kvoRenderSpecDB* db = Library();
    if (!db) return;
    if (!ask.newEntry) {
        // The user said Yes to replacing a map of that name: the listed one now reads the new
        // file, and the old file goes when it spells the name otherwise (it would come back as a
        // second map at the next start).
        kvoRenderSpec* old = db->FindSpec(category, ask.name.c_str());
        // An entry supplied by the system is left as it is.
        if (!old || old->IsSysDefined()) return;
        // Taken before the entry reads the new file, while it still names the old one.
        const std::string was = old->FileName();
        old->ClrPreviewImg();
        if (!was.empty() &&
            std::filesystem::path(was).filename() != std::filesystem::path(path).filename())
            std::remove(was.c_str());
        old->ReadSpecFile(path.c_str());
        return;
    }
    // The unique_ptr holds the entry until it is complete; release() then hands it to the library,
    // which must not receive an object that is also deleted here.
    std::unique_ptr<kvoRenderSpec> spec = db->AllocSpec(path.c_str());
    if (!spec) return;
    spec->ReadSpecFile(path.c_str());
    // Marks the entry as the user's own. The name dialog offers to replace only such entries.
    spec->SetSysDefined(0);
    spec->SetImgAllowed(1);
    spec->ClrPreviewImg();
    db->AddSpec(spec.release());
}

short kvoLwEnvMapSettingsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    bool handled = true;
    // Without a prior SetEnvMap the dialog starts from a default map, so the handlers below can
    // use m_map unchecked.
    if (!m_map) SetEnvMap(nullptr);
    if (id == kvoIdDialog && r == 257) {
        _Shown();
    } else if (id == kType && r == kEvSelChange) {
        unsigned index = 0;
        if (static_cast<kvoDropDownControl*>(FindCtl(kType))->GetCurItem(&index, nullptr, 0) &&
            index < 7)
            m_map->m_type = short(index);
        _ProcessControlsDependingOnType();
    } else if (r == kEvSelChange && id >= kImage1 && id <= ImageId(5) && (id - kImage1) % 2 == 0) {
        // Image ids lie two apart: kImage1 + 4 gives index 2. The odd ids in between belong to the
        // labels and do not get here.
        const int i = int(id - kImage1) / 2;
        char text[256] = {};
        // No current item means no image, stored as an empty name.
        m_map->m_images[i] = m_images[i]->GetCurItem(text, sizeof text) ? text : "";
    } else if (r == kEvTextChange &&
               (id == kCentreX || id == kCentreY || id == kCentreZ || id == kSize)) {
        double v = 0;
        // Text that is not a number leaves the last good value in the map; for the fixed types the
        // check at the end turns OK off meanwhile.
        if (FindCtl(id)->GetText(&v)) {
            (id == kCentreX   ? m_map->m_centre.x
             : id == kCentreY ? m_map->m_centre.y
             : id == kCentreZ ? m_map->m_centre.z
                              : m_map->m_size) = v;
        }
    } else if (id == kAuto && r == kEvCheckClick) {
        m_map->m_auto = static_cast<kvoCheckBtnControl*>(FindCtl(kAuto))->IsChecked() == 1;
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        Terminate(0);
    } else if (id == kvoIdOK && r == kEvPushClick) {
        // Oversized images are taken out before the dialog ends, and it ends with 1 even if some
        // were, so the caller receives the reduced map.
        _CheckImageSizes();
        Terminate(1);
    } else if (id == kAddToLibrary && r == kEvPushClick) {
        _AddToRenderLibrary();
    } else {
        handled = false;
    }
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    // Runs after each handled event, the first showing included, so the two buttons follow the
    // current input.
    _VerifyDlgData();
    return 1;
}

kvoAddEnvMapToLibDlgC::kvoAddEnvMapToLibDlgC(const char* category, unsigned int userValue,
                                             unsigned int flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr5700_AddToRenderLibrary).c_str(), kvoRect(0, 0, 480, 37),
                flags, userValue, "AddMapToLib"),
      category(category ? category : "") {
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 0, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(321, 4, 396, 27)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(400, 4, 475, 27)));
    AddControl(
        new kvoTextControl(this, 101, 2, SS_Text(kStr5701_Name).c_str(), kvoRect(4, 8, 59, 21)));
    AddControl(new kvoEditControl(this, kName, 0, "", kvoRect(63, 4, 313, 25)));
    // The name starts out empty, so there is nothing to confirm yet.
    DisableControl(kvoIdOK);
}

kvoAddEnvMapToLibDlgC::~kvoAddEnvMapToLibDlgC() {
    SavePosition();
}

short kvoAddEnvMapToLibDlgC::Manage() {
    if (DLG_LwEnvMapScriptSlot()) return RunScripted(*this);
    return kvoDialog::Manage();
}

short kvoAddEnvMapToLibDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    bool handled = true;
    if (id == kvoIdDialog && r == 257) {
        // 63 characters and the closing zero fill the 64 byte buffer that the text is read into
        // below.
        static_cast<kvoEditControl*>(FindCtl(kName))->SetTextMax(63);
        if (name.empty()) {
            FindCtl(kName)->SetFocus(true);
            // Tells the sender of the event that the focus has been placed.
            static_cast<kvoEventDlg&>(event).m_focusSet = 1;
        }
    } else if (id == kName && r == kEvTextChange) {
        char text[64] = {};
        FindCtl(kName)->GetText(text, sizeof text);
        name = text;
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        Terminate(0);
    } else if (id == kvoIdOK && r == kEvPushClick) {
        if (LWENVMAP_NameFits(name)) {
            // Set again on each click, because a refused attempt leaves it at 0 while the dialog
            // stays open.
            newEntry = 1;
            kvoRenderSpecDB* db = Library();
            const kvoRenderSpec* found =
                db ? db->FindSpec(category.c_str(), name.c_str()) : nullptr;
            // Without a library nothing is found and the name counts as new. A system entry only
            // brings a message and the dialog stays open for another name. For a user entry Yes
            // closes it with newEntry at 0, which tells the caller to replace instead of add.
            if (!found) {
                Terminate(1);
            } else {
                newEntry = 0;
                if (found->IsSysDefined())
                    DLG_MessageBox(SS_Text(kStr5702_SystemEnvironmentMapHas).c_str(),
                                   SS_Text(kStr5703_AddToRenderLibrary).c_str(), 1);
                else if (DLG_MessageBox(SS_Text(kStr5704_EnvironmentMapOfThis).c_str(),
                                        SS_Text(kStr5705_AddToRenderLibrary).c_str(), 4) == 1)
                    Terminate(1);
            }
        }
    } else {
        handled = false;
    }
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    // Follows each handled event, so the button reflects the name as last typed.
    EnableControl(kvoIdOK, LWENVMAP_NameFits(name) ? 1 : 0);
    return 1;
}

short LWENVMAPSETDLGCB(unsigned int, unsigned int) {
    kvoLwEnvMapSettingsDlgC d(0, 1);
    d.SetEnvMap(RENU_GetLwEnvMap(1));
    // After a cancel the render settings and the changed mark of the file stay untouched; the
    // return value is 1 either way.
    if (!d.Manage()) return 1;
    WINDOW_SetFileChanged(1);
    // The edited copy leaves the dialog here, and release() passes its ownership to the render
    // settings.
    RENU_SetLwEnvMap(d.TakeEnvMap().release(), 1);
    return 1;
}
