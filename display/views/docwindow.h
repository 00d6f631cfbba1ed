#pragma once
// The drawing windows of the shell, each one document: making a window's document current,
// titles and the changed state, numbering new drawings, closing one drawing or all of them
// while quitting. The rest of the program reaches the current document only through the
// current-document globals (thelist, undo, layerlist, varList, varRelations, curview, curDrawView,
// cp, the preferences' current file and WINDOW_fileChangedState).

#include "display/windows/window.h"
#include "model/entities/cplane.h"
#include "model/views/viewlist.h"
#include "model/windows/drawsettings.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/windows/windowhooks.h"

#include <memory>
#include <string>

class EntListClass;
class LayerClass;
class UndoList;
class kvoList;
class VarRelationStore;

// Puts a drawing window opened while none was current where the user's layout keeps the first
// one (the layout lies above the window layer; the shell installs it). The window's table slot.
inline void (*WINDOW_restoreDrawSizeHook)(short slot) = nullptr;

// Told when a drawing window's title was drawn with the view it shows and when a drawing window
// became active: the trackball (above the window layer) follows the view shown.
inline void (*WINDOW_viewShownHook)() = nullptr;

// Told when a drawing window's title was drawn (its name may be new) and when another drawing
// window became current: the Window menu's list of drawings (above the window layer) follows.
inline void (*WINDOW_drawingsNamedHook)() = nullptr;

// Told when the last drawing window has closed (false) and when a drawing window opens (true):
// the palettes and the modeless dialogs (above the window layer) go while no drawing is open.
inline void (*WINDOW_drawingsOpenHook)(bool open) = nullptr;

// A drawing window (kind 1) and its document: the entity list, the undo list, the layers, the
// equation variables, the changed flag, its views with the current one and its work plane, its
// file record and its page settings. While the window's document is the current one it lives in the
// current-document globals, which own it then: the file commands replace and release those
// objects there. Once another drawing window's document becomes current the window keeps its
// own again. Destroying the window releases its document wherever it is.
class kvoDrawWindowClass : public kvoWindowClass {
public:
    // A window with a new empty document (the default layers, no entities, an empty undo list).
    kvoDrawWindowClass(short left, short top, short right, short bottom);
    ~kvoDrawWindowClass() override;

    // Makes the window's document current (the previous drawing window keeps its own): the
    // preferences' current file, the page settings and the changed flag follow. With activate
    // the window also becomes the current drawing window and comes to the front.
    void UpdateGlobalPtrs(short activate) override;
    // Closes the drawing window without asking: the next drawing becomes current, or, for the
    // last one, the program goes to the state without a drawing (small menu bar, no document,
    // negated pending command). A file held by this program is given back (made writable).
    void CloseWindow() override;
    // Paints the drawing area (the paper) and the scroll bars, and the window's own drawing in its
    // view, whether its document is the current one or not.
    void Update() override;
    // Moving and sizing (Tile, the zoom box, a saved layout) and the grow box: the window's views
    // take its new size, keeping what they showed in sight, and it repaints.
    void Resize(short x1, short y1, short x2, short y2) override;
    void Grow() override;
    // A double click is noted for the select tool, which opens the Edit Object palette when
    // the second click picked without dragging.
    void DoubleClick(short isDouble, short x, short y) override;
    // The zoom box: the window grows to the area free for drawings (its frame clear of the
    // prompt, the status window and the palettes' column), or goes back to where it was.
    void Zoom() override;

    // Whether the window's document is the current one.
    bool DocumentIsCurrent() const;
    // The changed flag of the window's document, wherever it lives.
    short Changed() const;

    FileNameSpec file;
    // The drawing's views (a new window has the standard views, Top current) and the window's
    // own view.
    ViewListClass viewlist;
    ViewClass* drawView = nullptr;
    // The document's current work plane (cp while the document is current).
    std::unique_ptr<CPClass> plane{new CPClass(CP_KIND_WORLD)};
    // The page settings, PDF options and surface-analysis options of the drawing.
    DrawingSettings settings;
    // Refresh requests of WINDOW_Update.
    long updateRequests = 0;

private:
    // Runs act with the window's document current and the window as the one the views draw
    // into, then gives back the document and the window that were current: painting a window
    // or sizing its views costs the current document nothing.
    template <class Act> void WithOwnDocument(Act act);
    void FitViews();
    void KeepDocument();
    void ForgetViews();
    void MakeDocumentCurrent();
    void ReleaseCurrentDocument();

    std::unique_ptr<EntListClass> m_list;
    std::unique_ptr<UndoList> m_undo;
    std::unique_ptr<LayerClass> m_layers;
    kvoList* m_vars = nullptr;
    VarRelationStore* m_relations = nullptr;
    short m_changed = 0;
};

// Where the palettes' column at the left of the screen will end (frame included) while its tools
// palette is not built yet: the shell builds the palettes after the first drawing, which keeps
// clear of them from the start. 0 (no palettes to come) keeps nothing free.
inline short WINDOW_paletteColumnAhead = 0;

// The screen area free of the menu strip, the prompt, the status window and the palettes'
// column, as the content rectangle of a drawing window whose frame fills it.
void WINDOW_FreeDrawingArea(short* left, short* top, short* right, short* bottom);

// Opens a new drawing window with an empty drawing named by text 605 and the smallest free
// number, and makes it and its document current; where no drawing is current it stands clear of
// the palettes' column. startup 1 at start-up. 1 on success; 0 when
// the window cannot be made: the previous drawing stays current and the user is told.
short WINDOW_AddDrawing(short startup);
// Gives the window an untitled file record named by text 605 and the smallest free number, as a
// new window has, and redraws its title.
void WINDOW_MakeUntitled(kvoDrawWindowClass* window);
// The current drawing window, null when no drawing window is current.
kvoDrawWindowClass* WINDOW_CurDrawWindow();
// For the window with the id: what 1 makes its document current and active, 2 asks for its
// content to be drawn again.
void WINDOW_Update(short id, short what);
// Sets a drawing window's title: file name, "*" when changed, "--", the view's name, and text
// 604 when the file is read-only.
void WINDOW_DrawName(short id);
// Closes the drawing window after its document agreed (the save question); 1 when closed.
short WINDOW_Close(short id);
// Closes every drawing window, asking for each; the program ends unless one is refused, which
// cancels quitting.
void WINDOW_Quit();
// Closes a window without asking; unknown ids do nothing.
void WINDOW_CloseWindow(short id);
// The number of drawing windows.
short WINDOW_CountDrawings();
