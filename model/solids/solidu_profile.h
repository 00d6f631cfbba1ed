#pragma once
// The regeneration of profile solids: each reads its parents by link kind and calls the body
// operation of its subtype.

#include <functional>

class EntData;
class SolidClass;

// The profile dispatcher of the regeneration: subtypes 1 (revolution), 3 (sweep), 4
// (extrusion), 241 (thin extrusion) and 245 (rail sweep); -1 for any other.
short SOLIDU_RegenProfile(SolidClass* solid);
// The thin extrusion's body: its wall curves (those of a sketch surface or sketch solid given
// first, else the inputs themselves) chained end to end, then thickened and extruded.
short SOLIDU_RegenThin(SolidClass* solid);
// Fills the regeneration chain (once; later calls do nothing).
void SOLIDU_RegisterProfiles();
// Makes solid's body from a text profile: op(face, into) builds a body into `into` from a hidden
// planar surface of the text's outline curves; byFace, an outline of several faces is built face
// by face (for operations that take one face) and the pieces united into solid. The stand-ins and
// curves are discarded. 0 when the text gives no curve or no face, or an operation failed.
short SOLIDU_WithTextProfile(EntData* text, SolidClass* solid, bool byFace,
                             std::function<short(EntData*, SolidClass*)> const& op);
// Makes solid's body from a sketch profile: op(face, into) builds into solid from a hidden
// planar surface of the sketch's profile curves, so that the operations taking an outline or a
// face need not know sketches. A sketch whose curves close no outline is reported on solid; 0
// then, or when op failed.
short SOLIDU_WithSketchProfile(EntData* sketch, SolidClass* solid,
                               std::function<short(EntData*, SolidClass*)> const& op);
