#pragma once
// The hot button (type 28): a labelled push button drawn in screen size at a model point. A
// click on it while the input loop waits for a point runs its actions: step the work layer,
// isolate a named layer, switch to a standard view, redraw. Never printed.

#include "model/entities/entdata.h"

enum HotButtonAction : int32_t {
    kHotNextLayer = 1,
    kHotPreviousLayer = 2,
    kHotRedraw = 4,
    kHotIsolateLayer = 8,
    kHotChangeView = 16,
};

class HotButtonClass : public EntData {
public:
    struct HotButtonData {
        char label[32] = "HOT";
        int16_t width = 0; // pixels; 0 measures the label
        int32_t actions = 0;
        int16_t viewCode = 0; // 1 to 4 for kHotChangeView
        char layerName[32] = "main";
    };

    HotButtonClass();
    explicit HotButtonClass(Pt3D const* p);
    ~HotButtonClass() override = default;
    HotButtonClass(HotButtonClass const&) = delete;
    HotButtonClass& operator=(HotButtonClass const&) = delete;

    short WriteOther(long file, char mode, short level) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    short Regen() override;
    void Draw(short mode) override;

    // Offered a click at window pixel (x, y): 1 when it hits the button (its actions then run).
    short Action(short x, short y);
    // The label's width in pixels: the width field, else the label measured.
    short LabelWidth() const;
    void CopyData(HotButtonClass const* from) { m_data = from->m_data; }

    HotButtonData m_data;
};

// What the button needs of the views, installed by the shell: the window point of a model
// point (false without a view), a standard view (VIEW_Change's item), the current view redrawn,
// the button face drawn for a mode (centre and label width in pixels), whether a print runs.
struct HotButtonViewHooks {
    bool (*toWindow)(Pt3D const& p, short* x, short* y) = nullptr;
    void (*changeView)(short item) = nullptr;
    void (*redraw)() = nullptr;
    void (*draw)(HotButtonClass* button, short mode, short cx, short cy, short w) = nullptr;
    bool (*printing)() = nullptr;
};
void HOTBTN_SetViewHooks(HotButtonViewHooks const& hooks);

// The quick-bar handler of hot-button points (three coordinates), installed by the shell.
using HotButtonQuickBar = void (*)(char values[][255], unsigned char const* types,
                                   unsigned char field, short live);
void HOTBTN_SetQuickBar(HotButtonQuickBar handler);
void HOTBTN_QBCreate(char values[][255], unsigned char const* types, unsigned char field,
                     short live);
