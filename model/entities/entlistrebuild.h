#pragma once
// Commands that replace or rebuild the geometry of entities of the current drawing, each as one
// undo command: reversing the direction of the selection, simplifying the selected curves,
// solids and modeler surfaces, and gathering entities into one new group.

#include <string>
#include <vector>

class ASurfClass;
class EntData;

// Edit > reverse direction: reverses every selected curve, surface, mesh, polygon and light.
void ENTLIST_ChangeDirection();
// Reverses a modeler surface and regenerates its render children; the last link query's value.
short ChangeSurfDirection(ASurfClass* surface);
// Edit > simplify: simplifies the selected curves, solids and modeler surfaces and reports the
// counts.
void ENTLIST__SimplifyEntity();
// Builds one group of the given entities, named by (at most 79 characters of) name, and inserts
// it into the drawing; its box is placed at the window point where the file was dropped (the
// application state's paste point; without one the group stays where its members are).
void ENTLIST_CreateVQSymbol(const std::vector<EntData*>& entities, const std::string& name);
