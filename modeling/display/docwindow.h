#pragma once
// LEAST FORM of the drawing windows, until the window layer provides them: the services the
// entity model calls, and the drawing window with its document that the file commands open,
// switch and read into. There is no status bar to redraw yet, and a window's title is its file's
// name.

#include "modeling/base/filemgr/filenamespec.h"
#include "modeling/cad_entities/core/cplane.h"
#include "modeling/display/viewlist.h"
#include "modeling/display/window/window.h"

#include <memory>

class EntListClass;
class LayerClass;
class UndoList;
class kvoList;

// Marks the current drawing window's document as changed (or unchanged).
inline short WINDOW_fileChangedState = 0;
inline void WINDOW_SetFileChanged(short changed) {
    WINDOW_fileChangedState = changed;
}

// Lays out and redraws the status-bar widgets.
inline void WINDOW_DrawPopups() {}

// The new-option flag and WINDOW_SetCurrentWindow are the window table's.

// The drawing rectangle of a window: 0, 0, 400, 400 when there is none.
inline void WINDOW_GetDrawLimits(short window, short* left, short* top, short* right,
                                 short* bottom) {
    (void)window;
    if (left) *left = 0;
    if (top) *top = 0;
    if (right) *right = 400;
    if (bottom) *bottom = 400;
}

// A drawing window (kind 1) and its document: the entity list, the undo list, the layers, the
// equation variables, the changed flag, its views with the current one and its work plane, and
// its file record. While the window's document is the current one it lives in the
// current-document globals (thelist, undo, layerlist, varList, WINDOW_fileChangedState;
// viewlist, curview, curDrawView and cp point at the window's views and plane), which own it then:
// the file commands replace and release those objects there. Once another drawing window's document
// becomes current the window keeps its own again. Destroying the window releases its document
// wherever it is.
class kvoDrawWindowClass : public kvoWindowClass {
public:
    // A window with a new empty document (the default layers, no entities, an empty undo list).
    kvoDrawWindowClass(short left, short top, short right, short bottom);
    ~kvoDrawWindowClass() override;

    // With activate, the window's document becomes current (the previous drawing window keeps
    // its own), the preferences' current file becomes the window's file, and the window becomes
    // the current drawing window.
    void UpdateGlobalPtrs(short activate) override;
    // Releases the network-sharing lock: unless the file record is marked read-only, a file that
    // is read-only on disk is made writable again.
    void CloseWindow() override;

    // Whether the window's document is the current one.
    bool DocumentIsCurrent() const;

    FileNameSpec file;
    // The drawing's views (a new window has the standard views, Top current) and the window's
    // own view.
    ViewListClass viewlist;
    ViewClass* drawView = nullptr;
    CPClass plane;
    // Refresh requests of WINDOW_Update.
    long updateRequests = 0;

private:
    void KeepDocument();
    void ForgetViews();
    void MakeDocumentCurrent();
    void ReleaseCurrentDocument();

    std::unique_ptr<EntListClass> m_list;
    std::unique_ptr<UndoList> m_undo;
    std::unique_ptr<LayerClass> m_layers;
    kvoList* m_vars = nullptr;
    short m_changed = 0;
};

// Opens a new drawing window with an empty drawing and makes it and its document current. 1 on
// success; 0 when the window cannot be made (the current document stays current).
short WINDOW_AddDrawing(short how);
// The current drawing window, null when no drawing window is current.
kvoDrawWindowClass* WINDOW_CurDrawWindow();
// Asks for a window's content to be drawn again (how is the part to refresh).
void WINDOW_Update(short id, short how);
// Redraws a drawing window's title: the name of its file.
void WINDOW_DrawName(short id);
