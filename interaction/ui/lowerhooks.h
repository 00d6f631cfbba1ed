#pragma once
// What the toolkit and the file commands install into the lower layers, before anything reads a
// number, draws or opens a document: the shell first thing at start (SHELL_InstallLowerHooks),
// and the test programs that run the entities, the toolkit or the file commands without it: the
// expression evaluator, the tools' input waits, the snap engine's entity hooks, the selection's
// services, the page layout's measures, the desktop's documents, the close command and the
// drafting-assistant preferences, which make the snap engine.

#include "interaction/dialogs/pagelayout.h"
#include "interaction/filemgr/fileopen.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/preferences/draftprefs.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/expeval/expeval.h"
#include "interaction/ui/snap/smartcursor.h"

inline void UI_InstallLowerHooks() {
    EXPEVAL_Install();
    EVT_InstallToolWait();
    SC_InstallEntityHooks();
    ENTSEL_InstallServices();
    DRAWSIZE_InstallMeasures();
    FILE_InstallOpener();
    FILE_InstallClose();
    PREFS_InstallDraftAsst();
}
