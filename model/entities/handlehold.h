#pragma once
// Selection handles held back over a repaint pass. Handles are inverted: where two selected
// curves share an end, drawing the second curve between the two inversions would give the
// corner back blank. Held, they are inverted at the outermost release, over everything the pass
// drew, so such a corner shows both lines whole.

using ENTSEL_HoldHandlesProc = void (*)(bool hold);
// Installed by the selection module, which draws the handles.
void ENTSEL_SetHoldHandlesProc(ENTSEL_HoldHandlesProc proc);
// true opens a hold, false closes one; holds nest.
void ENTSEL_HoldHandles(bool hold);
