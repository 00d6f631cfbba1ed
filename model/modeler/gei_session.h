#pragma once
// The one modeler session of the process: its start and end, the header settings of every save
// (product text, save version, units), the alert for a failed modeler call, and the interrupt
// check the modeler calls during long work.

#include "foundation/kernel/outcome.h"

#include <string>

class DELTA_STATE;
class EntData;

// Session state (process-wide).
extern short gACISOn;                 // 1 once the session runs
extern short gShowErrorDlg;           // whether ReportError shows alerts at all (1 at start)
extern short errorDlgIsBusy;          // 1 while an error alert is on screen
extern DELTA_STATE* intialDeltaState; // the history state noted right after start-up

// What the session needs of the platform layer and of the shell, handed in by the shell before
// GEI_Init: the pending key (SYS_KeyHit: 27 for Escape) and the new-option flag that makes the
// running tool loop return. Without them no key is pending and there is no flag to set.
struct GEI_SessionHooks {
    char (*keyHit)() = nullptr;
    short* newOption = nullptr;
};
void GEI_SetSessionHooks(const GEI_SessionHooks& hooks);

// 1 when the session runs, 0 when its start failed. Starts it once; later calls return at once.
short GEI_Init();
// Ends a running session; nothing without one. Always 1.
short GEI_CleanUp();

// Shows a failed modeler call as an alert titled by `title` when given, else by the running
// command's scope (below), else by the kind of the solid or surface that failed, else by string
// 1: the text
// (or the modeler's message for the error), the entity's name and, for a solid whose failing
// edge an earlier feature made, string 5000 and that feature's name. Entity and text may be
// null. Nothing while alerts are off or another one is showing.
void ReportError(const outcome& result, EntData* entity, const char* text,
                 const char* title = nullptr);
// While one lives, the alerts of ReportError without a title of their own go under this name
// instead of the failing feature's kind or string 1: a command names itself, so that a failure is told under the command the
// user chose. Scopes nest; the inner one names.
class GEI_ReportTitleScope {
public:
    explicit GEI_ReportTitleScope(std::string title);
    ~GEI_ReportTitleScope();
    GEI_ReportTitleScope(GEI_ReportTitleScope const&) = delete;
    GEI_ReportTitleScope& operator=(GEI_ReportTitleScope const&) = delete;

private:
    std::string previous_;
};
void GEI_SetShowErrorDialog(short on);

// The interrupt check the modeler calls during long operations (the text is ignored): on every
// 75th call, with Escape pending and interrupts allowed, it asks whether to stop (it stops
// without asking while item 8 is pending) and fails the running modeler call when told to.
void ACISCheckInterrupt(const char* where);
// A second check that only turns the wait cursor; always 0.
short ToolkitCheckInterrupt();

// The geometry-engine id; always 1.
short GEI_GetEngineID();
// The save version for the current export flavour as major + minor / 10; either output may be
// null.
double GEI_GetGEVersion(unsigned* major, unsigned* minor);
void GEI_SetSATVersion(unsigned major, unsigned minor);
// Millimetres per model unit of later saves.
void GEI_SetSATUnits(double mm);
// The units of the current header settings; -1 when a restored file gave none.
double GEI_GetUnitScale();
// The product id of later saves (a refusal is ignored).
void GEI_SetFileInfo(const char* text);
// Sets the header settings back to the application's: product text, the flavour's version and
// 25.4 mm units.
void GEI_SetApplicationFileInfo();
// Discards the history states noted since start-up; the main loop calls it after each command.
void GEI_DeleteDeltaStates();
