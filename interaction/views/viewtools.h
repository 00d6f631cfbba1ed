#pragma once
// The view tools: the drag pan and drag zoom, the window and click zoom with its scale field,
// the render-mode and perspective buttons, and the palette items that run them. All work on the
// drawing window's own view through the events of the platform's event poll.

// The view tool palette's items, in order.
enum ViewToolItem : short {
    VIEWTOOL_ZOOM_UP = 0,
    VIEWTOOL_DYN_PAN = 1,
    VIEWTOOL_DYN_ZOOM = 2,
    VIEWTOOL_DYN_ROTATE = 3,
    VIEWTOOL_WIREFRAME = 4,
    VIEWTOOL_HIDDEN_DIMMED = 5,
    VIEWTOOL_HIDDEN = 6,
    VIEWTOOL_SHADED = 7,
    VIEWTOOL_ENVMAP = 8,
    VIEWTOOL_PERSPECTIVE = 9,
};

// Runs a view tool: below 0 the item -value; otherwise the palette's current item (a double
// click on it asks for the item's options), or the value itself while there is no palette. A
// drag tool repeats its drag until another command is chosen (once when chosen with Shift or
// Control held). The render buttons chosen during a drag tool leave the drag tool current.
void VIEWUIO_UIO(short value);
// Gives the views' dispatcher and the render modes the view tools (viewtoolhooks.h); the shell
// calls it after VIEW_InstallServices, and building the view palette calls it again.
void VIEWUIO_InstallToolHooks();
// Drag pan and drag zoom (kind 10: the button is already down).
void VIEWUIO_Translate(short kind);
void VIEWUIO_Zoom(short kind);
// Window and click zoom: 1 in, 2 out.
void VIEWUIO_PageZoom(short kind);
// The window zoom's key callbacks: Option held reverses the zoom direction until it is let go
// (2 when it just turned the direction); Shift let go ends the repeated zoom (1).
short ZoomOptions(short unused);
short ZoomExit(short unused);
// The quick bar with the current view's scale field.
void AddScaleQB();
// 2: the perspective distance dialog, then the application-wide perspective flag applied to
// the current view and the view repainted; otherwise toggles the drawing window's view's
// perspective.
void VIEWUIO_SetPerspective(short how);
// The scale field of the quick bar: the typed scale (its magnitude) applied to the current view;
// a value that is not a number or is below 1e-6 puts the current scale back into the field.
void QBModifyViewScale(char* field, unsigned size);
// Spins the view on the dynamic view, a step at every idle moment (5 degrees about the vertical
// through the centre of what is visible), until a click or another tool. The dynamic render
// mode becomes 3.
void VIEW_AutoSpin();
