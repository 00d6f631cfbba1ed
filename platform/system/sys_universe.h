#pragma once
// Bringing the platform layer up and down, and the modal alert.

#include <string>

// Start-up, once, early (after the application log is open): opens the screen (the installed
// backend's, else SDL's, else a headless one), empties the window table, installs the idle
// timer, starts the memory services, discards waiting events, sets the installation folder and
// loads the cursor table. The argument is not used.
void SYS_InitUniverse(double unused);
// Shut-down: gives up the memory reserve.
void SYS_CloseUniverse();

// A modal stop alert with a message, an explanation and up to three buttons (a null title leaves
// a button out): 1 the default button, 2 the cancel button, 3 the other button.
short SYS_ModalMessageBox(const char* explanation, const char* message, const char* cancelText,
                          const char* defaultText, const char* otherText);

// What an alert asks; a responder answers it with the button's number.
struct SysAlert {
    std::string explanation;
    std::string message;
    std::string cancelText;
    std::string defaultText;
    std::string otherText;
    bool hasCancel = false;
    bool hasOther = false;
};
// Installs the answerer of alerts (tests script their answers); null removes it. Without one
// the alert is drawn and answered on the screen.
void SYS_SetAlertResponder(short (*responder)(const SysAlert& alert));
