/*
 * Runs a modeless palette from numeric commands, building its dialog through the factory on the
 * first show and keeping the pointer until the destroy command. Hiding only unmanages the dialog,
 * so the next show reuses it. The start-up and quit commands carry the shown state from one
 * session to the next through the ini file.
 */
#include "interaction/dialogs/windowpalette.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/ui/menuids.h"
#include "interaction/ui/mbar.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "platform/system/sys_appflags.h"

void kvoWindowPaletteBase::CheckItem(short on) const {
    // Items count from 1 and the flags from 0, so item 1 sets m_inputWinShown[0]. An item above
    // GLOBAL_INPUT_WINDOWS has no flag but still gets its check mark below.
    if (globals && m_item >= 1 && m_item <= GLOBAL_INPUT_WINDOWS)
        globals->m_inputWinShown[m_item - 1] = static_cast<unsigned char>(on);
    if (menuBar && m_item >= 1) menuBar->CheckItem(kWindowMenu, m_item, on);
}

void kvoWindowPaletteBase::Show() {
    if (!m_dialog) m_dialog = m_make();
    if (!m_dialog->IsManaged()) m_dialog->Manage();
}

short kvoWindowPaletteBase::Command(short how) {
    switch (how) {
    case kShow:
        Show();
        break;
    case kHide:
        if (m_dialog) m_dialog->Unmanage();
        break;
    case kToggle:
        if (Shown())
            m_dialog->Unmanage();
        else
            Show();
        break;
    case kDestroy: {
        // The palette's destructor may ask for its own state: it is gone by then.
        kvoDialog* gone = m_dialog;
        m_dialog = nullptr;
        delete gone;
        break;
    }
    case kAtStartUp: {
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        if (!ini.GetBool(m_section, "DisplayAtStartup", false)) break;
        NewOption = 1;
        Show();
        break;
    }
    case kAtQuit: {
        IniFile ini(FILE_BuildIniFile(2, 1), true);
        ini.PutBool(m_section, "DisplayAtStartup", Shown());
        break;
    }
    default:
        break;
    }
    return Shown() ? 1 : 0;
}

void kvoWindowPaletteBase::OnScreen(short force) {
    if (!m_dialog) return;
    m_dialog->SetCollapseModes(0, 0);
    m_dialog->UnCollapse();
    if (force)
        m_dialog->ForceOnScreen();
    else
        m_dialog->Unmanage();
}
