#pragma once
// The application's life: start-up in a fixed order, the main loop with its tool dispatcher,
// and shut-down. main hands over its arguments; tests run the same start-up, loop and shut-down
// in their own process with a headless screen and an injected event source.

#include <string>
#include <vector>

// The program's version as the platform and the files see it (10 x 90.7 is the build id).
inline constexpr double ModelingVersion = 90.7;

// Tests running the application in their own process keep the standard streams on the console.
inline bool SHELL_keepConsole = false;
// Whether the start-up offers back the backups of drawings an earlier session did not close
// (the command-line doors, which nobody watches, do not).
inline bool SHELL_offerBackups = true;
// Whether nobody is at the screen to answer (the command-line doors): what would be asked at the
// start is told through the message box's responder and given its default answer.
inline bool SHELL_unattended = false;

// Starts the application: the standard streams go to "PWOUT.LOG" and "PWERR.LOG" in the
// temporary folder, the application log "AppLog.log" opens, the platform, the string tables,
// the menu bars, the window table, the prompt and status windows, the application state, the
// modeler session and the first drawing window (with "StartUP.dat") come up, the first idle
// pass runs, and the files named are opened. True when the program runs; false when it must end
// at once with *status (a log that cannot be opened, the string tables missing).
bool SHELL_StartUp(const std::vector<std::string>& files, int* status);
// The main loop: runs the pending command through the tool dispatcher and carries out close and
// quit requests, until quitting went through.
void SHELL_MainLoop();
// Releases the subsystems in order and gives the standard streams back; the exit status (0).
int SHELL_ShutDown();
// The whole program.
int SHELL_Run(int argc, char** argv);

// Runs the tool family named by menuId, entered with item, until NewOption is raised.
void Perform_Option(short menuId, short item);
// Carries out a pending close (1) or quit (2) request.
void CheckFileClose();
// The automatic backups write the drawing that was changed, whichever drawing is current then:
// its document is made current for the time of the write and the current one's comes back.
void SHELL_InstallAutoSaveHost();
// The hooks of the lower layers that the toolkit and the file commands fill (the evaluator, the
// tools' waits, the snap engine, the selection, the page layout, opening and closing documents):
// first thing in SHELL_StartUp.
void SHELL_InstallLowerHooks();
