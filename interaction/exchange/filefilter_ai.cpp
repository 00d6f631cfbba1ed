// The Illustrator filter's import page and import.

#include "interaction/exchange/filefilter_ai.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/system/sys_memory.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/kvoevent.h"
#include "platform/system/sys_filedialogs.h"

namespace {

// Offers three import switches as check boxes, keeps them in the settings file and runs the import
// that uses them. The first Activate in import mode builds the boxes and reads the settings into
// the members; later ones just copy members to boxes, and the OK push copies boxes back. Import
// hands the filter itself to AI_Read with the file. Position i stands for the same option in the
// keys, captions, ids, values and boxes, so a new or moved option must change in all of them.
constexpr const char* kKeys[3] = {"GroupCurveSegs", "CreatePolyFromFills", "KeepBezier"};
constexpr unsigned kCaptions[3] = {3207, 3208, 5105};

} // namespace

kvoAIFilterC::kvoAIFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page,
                           const char* tagLine)
    : kvoFileFilterC(dialog, 32, tagLine, "ai", 1, 1, 1), _pPage(page) {
    (void)layout;
}

short kvoAIFilterC::Import(FileNameSpec* file) {
    FileNameSpec record;
    if (file) {
        record = *file;
    } else if (!SYS_OpenFile(&record, _fileType)) {
        return 0;
    }
    SYS_CompactMem();
    // The frame is set up before anything is read and gets the reader's result in Finish, so a
    // failed read passes through Finish too.
    FILTER_ImportFrame frame(record, _useSelection);
    const short read = AI_Read(&record, this);
    SYS_CompactMem();
    frame.Finish(read);
    return read;
}

short kvoAIFilterC::Activate(short importMode) {
    kvoFileFilterC::Activate(importMode);
    if (!_importMode || !_pDlg || !_pPage) return 0;
    // The boxes are built once and afterwards only shown or hidden. Settings are read in that
    // first pass alone, so later activations show the members as they stand. Row i starts at 33 +
    // 19 * i: 33, 52, 71.
    if (!m_boxes[0]) {
        const unsigned ids[3] = {kGroupCurveSegs, kCreatePolyFromFills, kKeepBezier};
        for (int i = 0; i < 3; ++i)
            m_boxes[i] = static_cast<kvoCheckBtnControl*>(AddToPage(
                _pPage,
                new kvoCheckBtnControl(_pDlg, ids[i], 0x10000000u, SS_Text(kCaptions[i]).c_str(),
                                       kvoRect(156, 33 + 19 * i, 320, 48 + 19 * i), nullptr),
                0));
        RestoreSettings();
    }
    const short values[3] = {_groupCurveSegs, _createPoly, _keepBezier};
    for (int i = 0; i < 3; ++i)
        if (m_boxes[i]) {
            m_boxes[i]->SetChecked(values[i] ? 1 : 0);
            m_boxes[i]->Show(1);
        }
    return 1;
}

short kvoAIFilterC::Deactivate() {
    if (!_pDlg) return 0;
    if (_importMode) {
        for (kvoCheckBtnControl* b : m_boxes)
            if (b) b->Show(0);
        return 0;
    }
    return 1;
}

void kvoAIFilterC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    if (controlId != SYS_OID_OK || !_importMode || unsigned(event.Reason()) != kFilterPushReason)
        return;
    short* options[3] = {&_groupCurveSegs, &_createPoly, &_keepBezier};
    for (int i = 0; i < 3; ++i)
        if (m_boxes[i]) *options[i] = m_boxes[i]->IsChecked() ? 1 : 0;
}

void kvoAIFilterC::SaveSettings() {
    if (!_pDlg || !_importMode || SettingsFile().empty()) return;
    IniFile ini(SettingsFile(), true);
    const short values[3] = {_groupCurveSegs, _createPoly, _keepBezier};
    for (int i = 0; i < 3; ++i)
        ini.PutBool(_pSection, kKeys[i], values[i] != 0);
}

void kvoAIFilterC::RestoreSettings() {
    if (!_pDlg || !_importMode || SettingsFile().empty()) return;
    IniFile ini(SettingsFile(), false);
    short* options[3] = {&_groupCurveSegs, &_createPoly, &_keepBezier};
    // A missing key counts as on, the same as the members' initial 1.
    for (int i = 0; i < 3; ++i)
        *options[i] = ini.GetBool(_pSection, kKeys[i], true) ? 1 : 0;
}
