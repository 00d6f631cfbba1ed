#pragma once
// The tool event wait (interaction/ui/events) as the entity model and the display reach it: the
// select tool's drags, the paste's placement, the zoom box and the analysis wait. The shell
// installs the wait's hooks at start (EVT_InstallToolWait); without them there is no input, so a
// wait answers at once with no button, no key and no point, and every loop over it ends.

class Pt3D;

struct ToolWaitHooks {
    void (*getMouse)(short* x, short* y, char* key, short* button, short mode,
                     short* window) = nullptr;
    short (*getModelPts)(long* n, Pt3D* pts, short mode, short* button, short start,
                         short (*onPoint)(short)) = nullptr;
    short (*getArea)(short* left, short* top, short* right, short* bottom, short mode,
                     short* small) = nullptr;
    short (*checkKey)(short slot) = nullptr;
    void (*setCursor)(unsigned char kind, unsigned char cursor, short window) = nullptr;
    short (*dblClickVerify)() = nullptr;
};
inline ToolWaitHooks toolWaitHooks;

// EVT_GetMouse.
inline void TOOLWAIT_GetMouse(short* x, short* y, char* key, short* button, short mode,
                              short* window) {
    if (toolWaitHooks.getMouse) return toolWaitHooks.getMouse(x, y, key, button, mode, window);
    if (button) *button = 0;
    if (key) *key = '~';
}
// EVT_GetModelPts.
inline short TOOLWAIT_GetModelPts(long* n, Pt3D* pts, short mode, short* button, short start,
                                  short (*onPoint)(short)) {
    if (toolWaitHooks.getModelPts)
        return toolWaitHooks.getModelPts(n, pts, mode, button, start, onPoint);
    if (button) *button = 0;
    return 0;
}
// EVT_GetArea.
inline short TOOLWAIT_GetArea(short* left, short* top, short* right, short* bottom, short mode,
                              short* small) {
    return toolWaitHooks.getArea ? toolWaitHooks.getArea(left, top, right, bottom, mode, small) : 0;
}
// EVT_CheckKey.
inline short TOOLWAIT_CheckKey(short slot) {
    return toolWaitHooks.checkKey ? toolWaitHooks.checkKey(slot) : 0;
}
// EVT_SetCursor.
inline void TOOLWAIT_SetCursor(unsigned char kind, unsigned char cursor, short window) {
    if (toolWaitHooks.setCursor) toolWaitHooks.setCursor(kind, cursor, window);
}
// EVT_DblClickVerify.
inline short TOOLWAIT_DblClickVerify() {
    return toolWaitHooks.dblClickVerify ? toolWaitHooks.dblClickVerify() : 0;
}
