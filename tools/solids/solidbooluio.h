#pragma once
// The boolean tools of the Utils sub-palette (union, subtract, intersect) and what the tools of
// that sub-palette share: the render decals of consumed solids moved to or dropped from the
// result, and the Option key that keeps a subtraction's tools.

#include <vector>

class EntData;
class SolidClass;

// One pass of a tool: at most one result (subtract: one per target solid), or nothing when a
// pick is missing, the operation fails or the user declines a result that combined nothing.
void SOLIDU_UnionUIO();
void SOLIDU_SubtractUIO();
void SolidIntersectUIO();

// What the union and subtract tools make of their picks, each in one undo command: the union of
// the operands (the first a solid or group, the others solids, groups or modeler surfaces), the
// target minus the tools (the tools shown still with keepTools). False when nothing was made.
bool SOLIDU_Unite(std::vector<EntData*> const& ops);
bool SOLIDU_Subtract(EntData* target, std::vector<EntData*> const& tools, bool keepTools);

// The subtract tool's Option callback (key: the key code, 0 for Option alone): held, the tools
// are kept (with one message per key press); released, they are used up again. 1.
short KeepToolCallback(short key);

// The render decals below from's history container go below to's (recorded for undo); nothing
// when either is missing, from has no container, to has none or both share one.
void MoveDecals(SolidClass* from, SolidClass* to);
// The render decals below the solid's history container are deleted (recorded for undo).
void RemoveDecals(SolidClass* s);
