#pragma once
// What sketch mode does with the layer tree and the window corner: remembering which layers
// were visible before it, showing an existing sketch's layers (and hiding the rest) when it is
// edited again, and where a click leaves sketch mode.

class EntData;

// Remembers the work layer and every visible layer in sketchData.
void SaveLayerStatus();
// 1 when the layer was not among the layers remembered as visible, else 0.
short ResetThisLayer(unsigned short layer);
// Loads sketchData from an existing sketch (its layers and support) and shows only its layers:
// master, sketch and curve layer (the work layer), its constraint and third layers as they were
// left. The support goes on the curve layer; the plane surface and the support are locked.
void SetSketchDisplay(EntData* sketch);
// 1 when (x, y) in a window of width w and height h lies in the exit corner: the 105-pixel
// square at the lower right less its upper left part, leaving the 69-pixel corner and a
// 35-pixel strip up the right edge and along the bottom.
short SketchExitClick(short w, short h, short x, short y);

// A press at window point (x, y) in the input loop: 1 when sketch mode took it as its exit
// click. The shell installs it; sketch mode's palettes and undo lists live above this layer.
inline short (*SKETCH_exitClickHook)(short x, short y) = nullptr;
// Draws sketch mode's exit picture in the drawing window while sketch mode is on (the shell
// installs it): paints that bypass the views' repaint, a trackball drag's, end with it.
inline void (*SKETCH_drawExitHook)() = nullptr;
