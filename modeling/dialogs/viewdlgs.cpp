// The view, work-plane and resolution dialogs' common run and their installation.

#include "modeling/dialogs/viewdlgs.h"

#include "modeling/cad_entities/core/resolutionchoice.h"
#include "modeling/dialogs/objectresdlg.h"
#include "modeling/dialogs/perspdistdlg.h"
#include "modeling/dialogs/viewdlgscript.h"
#include "modeling/dialogs/viewpropsdlg.h"
#include "modeling/display/viewdialogs.h"
#include "modeling/macfiles/sys_appflags.h"
#include "modeling/ui/kvoevent.h"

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
