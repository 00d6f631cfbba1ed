// Starting and ending the session, and the header settings of saves.

#include "model/modeler/gei_session.h"
#include "model/modeler/gei_facets.h"
#include "model/modeler/gei_hidden.h"
#include "model/modeler/gei_picking.h"

#include <cstdio>
#include <string>

#include "foundation/kernel/bracket.h"
#include "foundation/kernel/delta_state.h"
#include "foundation/kernel/file_info.h"
#include "foundation/kernel/options.h"
#include "foundation/ui/appversion.h"
#include "model/exchange/exportflavor.h"
#include "model/filemgr/appfolders.h"
#include "model/modeler/attrib_kvoid.h"

short gACISOn = 0;
short gShowErrorDlg = 1;
short errorDlgIsBusy = 0;
DELTA_STATE* intialDeltaState = nullptr;

namespace {

constexpr const char* kAppTitle = "Quillmark";
constexpr double kUnitsMM = 25.4; // millimetres per inch, the drawing's unit

// Standard output and standard error go to log files in the temporary folder, so nothing the
// modeler or its libraries print reaches the console. A folder that cannot be used leaves them
// as they are.
void redirect_console() {
    const std::string out = FILE_BuildTempFile("PWOUT.LOG");
    const std::string err = FILE_BuildTempFile("PWERR.LOG");
    if (!out.empty()) std::freopen(out.c_str(), "w", stdout);
    if (!err.empty()) std::freopen(err.c_str(), "w", stderr);
}

} // namespace

short GEI_Init() {
    if (gACISOn) return gACISOn;
    const outcome started = api_start_modeller(0);
    if (!started.ok()) {
        ReportError(started, nullptr, nullptr);
        return 0;
    }
    // The layer starts as one; its parts (booleans, blends, faceting, translators) have no start
    // of their own. The id attribute joins the restore table.
    ATTRIB_KVOID_register();
    set_interrupt_check(ACISCheckInterrupt);
    gACISOn = 1;

    api_logging(false);
    api_note_state(intialDeltaState);
    api_set_int_option("align_corners", 1);
    api_set_int_option("match_corners", 1);
    GEI_SetSATUnits(kUnitsMM);
    GEI_InitFacetter(1);
    GEI_InstallPicking(true);
    GEI_InstallHiddenLines(true);
    redirect_console();
    return 1;
}

short GEI_CleanUp() {
    if (!gACISOn) return 1;
    set_interrupt_check(nullptr);
    GEI_InitFacetter(0);
    GEI_InstallPicking(false);
    GEI_InstallHiddenLines(false);
    api_stop_modeller();
    intialDeltaState = nullptr;
    gACISOn = 0;
    return 1;
}

short GEI_GetEngineID() {
    return 1;
}

double GEI_GetGEVersion(unsigned* major, unsigned* minor) {
    unsigned ma = 0, mi = 0;
    switch (FILE_GetExportFlavor()) {
    case 0:
        ma = 4;
        break;
    case 1:
    case 2:
        ma = 5;
        break;
    case 5:
        ma = 6;
        break;
    case 6:
        ma = 7;
        break;
    case 7:
        ma = 8;
        break;
    case 8:
        ma = 12;
        break;
    default:
        ma = static_cast<unsigned>(get_major_version());
        mi = static_cast<unsigned>(get_minor_version());
        break;
    }
    if (major) *major = ma;
    if (minor) *minor = mi;
    return ma + mi * 0.1;
}

void GEI_SetSATVersion(unsigned major, unsigned minor) {
    const outcome r = api_save_version(static_cast<int>(major), static_cast<int>(minor));
    if (!r.ok()) ReportError(r, nullptr, nullptr);
}

void GEI_SetSATUnits(double mm) {
    FileInfo info;
    outcome r = api_get_file_info(info);
    if (r.ok()) {
        info.set_units(mm);
        r = api_set_file_info(FileUnits, info);
    }
    if (!r.ok()) ReportError(r, nullptr, nullptr);
}

double GEI_GetUnitScale() {
    return get_file_info().units();
}

void GEI_SetFileInfo(const char* text) {
    FileInfo info;
    info.set_product_id(text);
    api_set_file_info(FileIdent, info);
}

void GEI_SetApplicationFileInfo() {
    char product[256];
    std::snprintf(product, sizeof product, "%s v%ld.%ld.%ld", kAppTitle, kvoAppVer, kvoAppSvcPk,
                  kvoBuildId);
    GEI_SetFileInfo(product);
    unsigned major = 0, minor = 0;
    GEI_GetGEVersion(&major, &minor);
    GEI_SetSATVersion(major, minor);
    if (GEI_GetUnitScale() != kUnitsMM) GEI_SetSATUnits(kUnitsMM);
}

void GEI_DeleteDeltaStates() {
    if (intialDeltaState) api_delete_ds(intialDeltaState);
}
