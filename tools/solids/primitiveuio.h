#pragma once
// What the block, cylinder, cone, prism and ellipsoid tools share: the first-use size by the
// length unit, the prompt bar's three mode buttons, the quick bar's fields, point input that
// tells "nothing given" from "too few", and one undo command per new or changed solid.

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/quickbar/quickbar.h"

#include <functional>
#include <string>

class SolidClass;

namespace primuio {

std::string Text(short id);
// The length every size starts at on a tool's first use: 10 mm, 1 cm, else 1 inch (inches).
double FirstUseLength();
// The work plane's origin, (0, 0, 0) without one.
Pt3D Origin();
// Model to work-plane coordinates and back (unchanged without a work plane).
Pt3D ToLocal(Pt3D const& p);
Pt3D ToModel(Pt3D const& p);
Pt3D ToLocalVec(Pt3D const& v);
Pt3D ToModelVec(Pt3D const& v);

// Opens the prompt bar with the three mode buttons (one-point, two-point, diagonal).
void PromptButtons(unsigned char selected, short const pictures[3], short const helps[3]);
// The selected button after the mode loop; also the mode change check. True while the tool
// goes on with another mode.
bool NextMode(unsigned char* last);

struct Field {
    short label;
    unsigned char type;
    double value;
};
// Loads the fields (labels by string id); with a handler also the focus and activation.
void Load(Field const* fields, int count);
void Setup(Field const* fields, int count, short focus, QBAR_Callback handler);
// Loads the fields again with the values v (and the types, when given) after an entry.
void Reload(Field* fields, int count, double const* v, const unsigned char* types);
// Sets the values of three fields from fields on to p's coordinates.
void SetPoint(Field* fields, Pt3D const& p);
// The first three fields: the point (labels 134-136) at the work plane's origin.
void OriginFields(Field* fields);

// Clicked points for one- and two-point modes: the number taken. When none was taken the tool
// either ends (endsOnNone: NewOption becomes 1) or asks again; a test script that ran dry asks
// again too.
long GetPoints(long wanted, Pt3D* pts, bool endsOnNone);
// The diagonal modes' box input: 1 with the three points, the height and the axes.
short GetBox(short prompt, Pt3D pts[3], double* height, Pt3D axes[3]);

// Inserts the new solid, draws it, makes it the quick bar's entity and records it as added in
// an undo command of its own. A solid without a body is deleted instead (0).
short Commit(SolidClass* s, short undoText);
// Deletes a solid that never was in a list.
void Discard(SolidClass* s);
// A one-point solid clicked on a solid's face stands on that face.
void StandOnFace(SolidClass* s);
// s on the work plane's x and y axes; s.
SolidClass* OnWorkAxes(SolidClass* s);

// The typed fields as numbers ("%lf"; text that does not parse counts as 0), and back.
void Read(char fields[][255], int count, double* out);
void Write(char fields[][255], int i, double value);
void Alert(short message);

// The entity the quick bar edits when it is a live solid of the subtype, opened as a change
// (changeText) with its data saved; otherwise a new placeholder from make, inserted and
// recorded as added (newText). One undo command, closed before the caller changes the solid.
SolidClass* BeginEdit(unsigned char subtype, std::function<SolidClass*()> const& make,
                      short changeText, short newText);
// Regenerates: drawn on success, the whole command taken back on failure. 1 on success.
short EndEdit(SolidClass* s);
// Places s at (v[0], v[1], v[2]), with an offset its second point that far from there, then
// EndEdit.
short Place(SolidClass* s, double const* v, Pt3D const* offset);

// The diagonal input of the cone, cylinder, prism and ellipsoid handlers: corner (X, Y, Z),
// top corner = corner + (dX, dY, third offset), opposite corner = the top corner on the work
// plane (through its origin, along its normal).
struct Diagonal {
    Pt3D corner, opposite, top;
};
Diagonal DiagonalOf(double const* v);
// The radii of a round diagonal solid: about the middle of corner and opposite corner, to the
// lines through the corner along the work plane's y axis (x radius) and x axis (y radius).
void DiagonalRadii(Diagonal const& d, double* xRadius, double* yRadius);
double DistanceToLine(Pt3D const& p, Pt3D const& on, Pt3D const& direction);
// Which size of a diagonal box is too small: x (3356, focus on field 3), y (3357, field 4) or z
// (zMessage, field 5); 0 when none.
short CheckBox(double x, double y, double z, short zMessage, short* focus);
// A refused entry's message, with its field focused; nothing for 0.
void Refuse(short message, short focus);
// The work plane's x and y axes.
void WorkAxes(Pt3D axes[2]);
// The axes a one-point solid stands on when it was clicked on a solid's face.
bool FaceAxes(Pt3D axes[3]);
bool Tiny(double v);

} // namespace primuio
