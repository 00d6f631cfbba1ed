#pragma once
// LEAST FORM of the quick input bar, until input is built: there is no bar to redraw, so redraws
// and resets are only counted.

#include "modeling/macfiles/sys_textedit.h"

class QuickBarClass : public SysQuickBar {
public:
    // The bar's text-edit boxes as the platform routes clicks and keys to them: this form takes
    // no input and has no boxes.
    bool GetActive() override { return false; }
    long MacTextEdit(short, short, short* kind) override {
        if (kind) *kind = 0;
        return 0;
    }
    void SetCurrentEdit(long box) override { m_current = box == -1 ? 0 : box; }
    void SetHiliteEdit(long box) override { m_current = box; }
    long GetCurrentEdit(short) override { return m_current; }
    void Scroll(short) override {}
    void ReturnKey(short) override {}
    void TabKey() override {}
    void HandleEdit(long) override {}

    // Redraws the quick bar.
    static void Draw(short mode) {
        (void)mode;
        ++DrawCount();
    }
    static long& DrawCount() {
        static long count = 0;
        return count;
    }

private:
    long m_current = 0;
};

// The quick bar; start-up hands it to the platform's text-edit boxes (QBAR_InstallBoxes).
inline QuickBarClass gQBarObject;
inline QuickBarClass* gQBar = &gQBarObject;
inline void QBAR_InstallBoxes() {
    SYS_SetQuickBar(gQBar);
}

// Resets the quick input bar (counted) and shows or hides its deselect button.
struct QBAR_State {
    long activations = 0;
    short deselectShown = 1;      // the deselect button is shown
    const void* fields = nullptr; // the entity whose fields the bar shows, null when none
    short fieldsType = 0;         // that entity's type
};
inline QBAR_State QBAR_state;
inline void QBAR_Activate(void* owner, short reset) {
    (void)owner;
    (void)reset;
    ++QBAR_state.activations;
    QBAR_state.fields = nullptr;
    QBAR_state.fieldsType = 0;
}
inline void QBAR_EnableDeSelect(short on) {
    QBAR_state.deselectShown = on;
}

// The entity-class fields of the bar (the point, line, circle, text, dimension, constraint and
// solid tools fill them through this): the bar remembers whose fields it shows.
inline void QBAR_ShowFields(const void* entity, short type) {
    QBAR_state.fields = entity;
    QBAR_state.fieldsType = type;
}

// A click in the status window above its widgets: the bar takes none yet (0); clicks are
// counted.
inline long QBAR_clickCount = 0;
inline short ChkCplModeXY(short id, short x, short y) {
    (void)id;
    (void)x;
    (void)y;
    ++QBAR_clickCount;
    return 0;
}
