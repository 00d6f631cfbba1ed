#pragma once
// Which frames of a view need the 3D layer. A small wireframe of lines alone paints the same pixels
// through the 2D path as through GL (the GL lines are walked as the 2D path walks them), and
// through the 2D path it needs no GL context: until a frame needs one, the driver and its shader
// compiler stay unmapped, tens of megabytes a drawing of lines does without.

class ViewClass;

// Whether the current drawing's repaint of view in mode goes through the 3D layer: never for the
// plain wireframes, and for the others every frame once its context was made, as the lines GL
// keeps are drawn again from there.
bool VIEW_FrameNeeds3D(ViewClass const* view, short mode);
