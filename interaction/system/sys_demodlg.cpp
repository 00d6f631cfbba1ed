// The demo dialog over the toolkit's controls, and playing the chosen demo.
#include "interaction/system/sys_demodlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/filemgr/appfolders.h"
#include "platform/system/sys_journal.h"
#include "platform/system/sys_journalmovie.h"
#include "platform/system/sys_toolkit.h"

#include <filesystem>
#include <system_error>

namespace {

// Lists the demo files of two folders in a modal dialog and plays the one chosen. JOURN_DemoDialog
// runs the dialog, copies its answers into locals, lets it be destroyed, and then picks the
// journal or the movie player by file name. LoadList sets the folder and the listed names, and
// DispatchEvent must store the selection and the replay choice before it ends the dialog, since
// they are read once Manage returns. JOURN_DemoKind decides both what is listed and how it plays.
constexpr unsigned kList = 101, kFilesGroup = 102, kProductGroup = 103, kFast = 107;

// An empty path stays empty, so it never turns into the root folder "/"; "demos" becomes "demos/"
// and "demos/" is left as it is.
std::string WithSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

// The names in a folder, in the order the folder gives them.
void AddNames(const std::string& folder, std::vector<std::string>* out) {
    std::error_code ec;
    // The error-code overloads keep a missing folder from throwing: it adds no names, and an error
    // midway ends the loop with the names found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        // A separate code, so that an entry whose type can't be read is skipped without ending the
        // loop through ec.
        std::error_code e2;
        if (it->is_regular_file(e2)) out->push_back(it->path().filename().string());
    }
}

} // namespace

short JOURN_DemoKind(const std::string& name) {
    // The journal endings are tested first, so a name holding both kinds, such as "a.mj.mov",
    // gives 1.
    if (name.find(".mj") != std::string::npos || name.find(".wj") != std::string::npos) return 1;
    return name.find(".mov") != std::string::npos ? 2 : 0;
}

std::string JOURN_DemoFolder(const std::string& demosFolder, const std::string& name) {
    const std::string common = WithSlash(demosFolder) + "Common/";
    std::error_code ec;
    // An error counts as "not there". The product folder is returned without a check, so a name
    // found in neither folder gets it too.
    if (std::filesystem::is_regular_file(common + name, ec)) return common;
    return WithSlash(demosFolder) + kDemoProductFolder + "/";
}

kvoDemoDlgC::kvoDemoDlgC()
    : kvoDialog(kvoIdDialog, "Demo", kvoRect(300, 131, 600, 310), kvoFlagModal, 0, "Demo") {
    AddControl(new kvoGroupControl(this, kFilesGroup, 0, "Demo Files", kvoRect(4, 1, 142, 186)));
    AddControl(new kvoListControl(this, kList, 0, kvoRect(8, 17, 138, 172), 0));
    AddControl(
        new kvoGroupControl(this, kProductGroup, 0, "Product Demos", kvoRect(158, 1, 265, 86)));
    // Radio ids run from 104 to 106. Each button is 16 high, so the last spans 68 to 84, inside
    // the group's bottom at 86.
    const int tops[] = {22, 45, 68};
    for (unsigned i = 0; i < 3; ++i) {
        auto* radio = new kvoRadioBtnControl(
            this, 104 + i, 0, kDemoProductFolder,
            kvoRect(168, static_cast<short>(tops[i]), 260, static_cast<short>(tops[i] + 16)));
        AddControl(radio);
        if (i == 0) radio->SetChecked(1);
    }
    AddControl(
        new kvoCheckBtnControl(this, kFast, 0, "Fast Replay", kvoRect(168, 91, 260, 108), nullptr));
    AddControl(
        new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, "Run", kvoRect(185, 116, 240, 139)));
    const std::string cancel = SS_Text(kStr129_Cancel);
    // The English word stands in when the string table gives no text.
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0,
                                     cancel.empty() ? "Cancel" : cancel.c_str(),
                                     kvoRect(185, 147, 240, 169)));
    RestorePosition(0, 0);
}

kvoDemoDlgC::~kvoDemoDlgC() {
    // Pairs with RestorePosition in the constructor, and runs whether the dialog was run or
    // cancelled.
    SavePosition();
}

void kvoDemoDlgC::LoadList() {
    demosFolder = WithSlash(FILE_QueryDemosFolder());
    std::vector<std::string> found;
    // Common is read first, so its first demo, if it has one, becomes the selected row. A name in
    // both folders is listed twice, and JOURN_DemoFolder resolves both rows to Common.
    AddNames(demosFolder + "Common", &found);
    AddNames(demosFolder + kDemoProductFolder, &found);
    files.clear();
    auto* list = static_cast<kvoListControl*>(FindCtl(kList));
    // Reset together with files, so that a reload doesn't append to the old rows and row i stays
    // files[i].
    if (list) list->Reset();
    for (const std::string& name : found) {
        if (!JOURN_DemoKind(name)) continue;
        files.push_back(name);
        if (list) list->AddItem(name.c_str(), 0);
    }
    if (list && !files.empty()) list->SetCurItem(0u);
}

short kvoDemoDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // The event isn't marked handled here and still goes on to kvoDialog below, unlike the
    // branches that return 1.
    if (id == kvoIdDialog && event.m_reason == 257) {
        LoadList();
    } else if (id >= 104 && id <= 106 && event.m_reason == kEvRadioClick) {
        mode = static_cast<short>(id - 103);
        LoadList();
        event.SetHandled();
        return 1;
    } else if (id == kvoIdOK && event.m_reason == kEvPushClick) {
        auto* fast = static_cast<kvoCheckBtnControl*>(FindCtl(kFast));
        fastReplay = fast && fast->IsChecked() ? 1 : 0;
        if (auto* list = static_cast<kvoListControl*>(FindCtl(kList))) {
            // Zeroed, so that the selection is empty if no text is written; JOURN_DemoDialog then
            // plays nothing.
            char text[256] = {};
            list->GetCurItem(text, sizeof text);
            selection = text;
        }
        Terminate(1);
        event.SetHandled();
        return 1;
    } else if (id == kvoIdCancel && event.m_reason == kEvPushClick) {
        Terminate(0);
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}

void JOURN_DemoDialog() {
    std::string name, folder;
    bool fast = false;
    {
        // The inner block destroys the dialog before playback starts, so everything needed later
        // is copied out of it.
        kvoDemoDlgC dlg;
        if (!dlg.Manage() || dlg.selection.empty()) return;
        name = dlg.selection;
        fast = dlg.fastReplay != 0;
        folder = JOURN_DemoFolder(dlg.demosFolder, name);
    }
    if (JOURN_DemoKind(name) == 1) {
        JOURN_SetStartDelay(fast ? 0 : 1);
        PlayOneFile(name.c_str(), folder.c_str());
        // Puts the normal start delay back, so that a fast replay doesn't carry over to journals
        // started later.
        JOURN_SetStartDelay(1);
    } else if (JOURN_DemoKind(name) == 2) {
        PlayOneMovie(name.c_str(), folder.c_str());
    }
}
