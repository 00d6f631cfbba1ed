#pragma once
// The quick input bar as the lower layers reach it: the tools' fields, the deselect switch and
// the redraw. The bar (interaction/ui/quickbar) installs these hooks when it is made; without a
// bar every call does nothing (answering 0), as the bar's own calls do.

class EntData;

// values: one 255-character string per field; how: 0 Return, 1 a press in the drawing.
using QBAR_Callback = void (*)(char values[][255], unsigned char const* types,
                               unsigned char changedField, short how);

// Field types.
inline constexpr unsigned char QB_NUMBER = 1, QB_INTEGER = 2, QB_TEXT = 3, QB_ANGLE = 4,
                               QB_POINT_X = 5, QB_POINT_Y = 6, QB_POINT_Z = 7, QB_VECTOR_X = 8,
                               QB_VECTOR_Y = 9, QB_VECTOR_Z = 10, QB_LENGTH = 11;

struct QuickBarHooks {
    void (*load)(unsigned char count, char labels[][255], double const* values,
                 unsigned char const* types) = nullptr;
    void (*activate)(QBAR_Callback cb, const int* disabled, int n, short mdUpdates) = nullptr;
    void (*enableDeSelect)(short on) = nullptr;
    void (*showFields)(EntData* e, short type) = nullptr;
    void (*draw)(short full) = nullptr;
    void (*setValue)(short field, double value) = nullptr;
    short (*chkCplModeXY)(short x, short y, short window) = nullptr;
};
inline QuickBarHooks quickBarHooks;

inline void QBAR_Load(unsigned char count, char labels[][255], double const* values,
                      unsigned char const* types) {
    if (quickBarHooks.load) quickBarHooks.load(count, labels, values, types);
}
inline void QBAR_Activate(QBAR_Callback cb, short mdUpdates) {
    if (quickBarHooks.activate) quickBarHooks.activate(cb, nullptr, 0, mdUpdates);
}
inline void QBAR_EnableDeSelect(short on) {
    if (quickBarHooks.enableDeSelect) quickBarHooks.enableDeSelect(on);
}
// The entity whose fields the bar shows (an entity class after it was made or selected).
inline void QBAR_ShowFields(EntData* e, short type) {
    if (quickBarHooks.showFields) quickBarHooks.showFields(e, type);
}
inline void QBAR_Draw(short full) {
    if (quickBarHooks.draw) quickBarHooks.draw(full);
}
inline void QBAR_SetValue(short field, double value) {
    if (quickBarHooks.setValue) quickBarHooks.setValue(field, value);
}
// A press in the bar's plane-mode box of the status window: 1 when the bar took it.
inline short QBAR_ChkCplModeXY(short x, short y, short window) {
    return quickBarHooks.chkCplModeXY ? quickBarHooks.chkCplModeXY(x, y, window) : 0;
}
