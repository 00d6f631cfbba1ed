// The view, work-plane and resolution dialogs' common run and their installation.

#include "interaction/dialogs/viewdlgs.h"

#include "interaction/dialogs/objectresdlg.h"
#include "interaction/dialogs/perspdistdlg.h"
#include "interaction/dialogs/viewdlgscript.h"
#include "interaction/dialogs/viewpropsdlg.h"
#include "interaction/ui/kvoevent.h"
#include "model/entities/resolutionchoice.h"
#include "model/views/viewdialogs.h"
#include "platform/system/sys_appflags.h"

DLG_ViewDialogScript& DLG_ViewDialogScriptSlot() {
    static DLG_ViewDialogScript script;
    return script;
}

short DLG_ManageViewDialog(kvoDialog& dialog) {
    DLG_ViewDialogScript& script = DLG_ViewDialogScriptSlot();
    if (!script) return dialog.kvoDialog::Manage();
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(&dialog, kvoIdDialog, shown);
    short result = dialog.IsDone() ? dialog.Result() : script(dialog);
    if (dialog.IsDone()) result = dialog.Result();
    // Ending a dialog with input sets asks the tool loop to look again; the modal run
    // clears that request on its way out.
    NewOption = 0;
    return result;
}

void DLG_InstallViewDialogs() {
    DLG_ViewDefinitionSlot() = &DLG_ViewPropsRun;
    VIEWUIO_PerspectiveDistSlot() = &DLG_PerspectiveDistRun;
    ENTLIST_ResolutionDialogSlot() = [] {
        return std::unique_ptr<ResolutionChoice>(new kvoObjectResDlgC(0, kvoFlagModal));
    };
}
