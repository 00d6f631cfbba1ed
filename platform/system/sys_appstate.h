#pragma once
// The fields of the application-wide state that the platform layer reads and writes. The
// application-wide state lives above the layer, so it registers the addresses of its fields
// here when it is made and unregisters them when it goes. While none is registered (early
// start-up) the layer does without: keys read '~', modifiers are not tracked, and the poll
// never returns early.

#include <cstdint>

struct SysAppStateRefs {
    short* draw3D = nullptr;            // while non-zero the event poll returns at once
    unsigned char* mouseIdle = nullptr; // an idle event arrived with the pointer where it was
    short* curWindow = nullptr;         // the window id of the current drawing window, -1 none
    int32_t* spaceHit = nullptr;
    int32_t* returnHit = nullptr;
    int32_t* abortHit = nullptr;
    int32_t* lastChar = nullptr;
    // Modifier hold words: 0 up, the tick of the press while held, -1 for one event after the
    // release.
    int32_t* cmdKey = nullptr;
    int32_t* shiftKey = nullptr;
    int32_t* optionKey = nullptr;
    int32_t* controlKey = nullptr;
    unsigned char* printing = nullptr;
    short* closeRequest = nullptr; // 1 close the current drawing window, 2 quit
    // The replaceable command hooks the event poll runs while a modifier is held.
    short (**executeWhenShiftHit)(short) = nullptr;
    short (**executeWhenOptionHit)(short) = nullptr;
    short (**executeWhenCmdHit)(short) = nullptr;
    // Read and written by the 2D drawing calls; these may stay null (the drawing then does
    // without: no pen-mode byte, a print scale of 1, no current text settings).
    unsigned char* penMode = nullptr; // the low byte of the last pen mode
    float* printerScale = nullptr;    // the printer's resolution / 72 while printing
    short* textFont = nullptr;        // the current text settings
    short* textSize = nullptr;
    unsigned char* textStyle = nullptr;
    // Empties the entity clipboard (another program's picture took the clipboard over); may
    // stay null.
    void (*freeClipboard)() = nullptr;
};

// Registers the state (the addresses are copied; every one above the 2D drawing's must be
// set). Null unregisters.
void SYS_SetAppState(const SysAppStateRefs* refs);
// The registered state, null before one is registered.
const SysAppStateRefs* SYS_AppState();

// A complete set of the fields with their initial values, for programs and tests that run the
// layer without the application-wide state.
struct SysAppStateFields {
    short draw3D = 0;
    unsigned char mouseIdle = 0;
    short curWindow = -1;
    int32_t spaceHit = 0;
    int32_t returnHit = 0;
    int32_t abortHit = 0;
    int32_t lastChar = 0;
    int32_t cmdKey = 0;
    int32_t shiftKey = 0;
    int32_t optionKey = 0;
    int32_t controlKey = 0;
    unsigned char printing = 0;
    short closeRequest = 0;
    short (*executeWhenShiftHit)(short) = nullptr;
    short (*executeWhenOptionHit)(short) = nullptr;
    short (*executeWhenCmdHit)(short) = nullptr;
    unsigned char penMode = 1;
    float printerScale = 1.0f;
    short textFont = 0;
    short textSize = 12;
    unsigned char textStyle = 0;

    SysAppStateRefs Refs();
};
