#pragma once
// LEAST FORM of the quick input bar, until input is built: there is no bar to redraw, so redraws
// and resets are only counted.

class QuickBarClass {
public:
    // Redraws the quick bar.
    static void Draw(short mode) {
        (void)mode;
        ++DrawCount();
    }
    static long& DrawCount() {
        static long count = 0;
        return count;
    }
};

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
