#pragma once
// The light tool palette (menu 112) and its tools that place distant, spot, point, line and
// area lights from picked points, each light one undoable command, and the ambient light's
// settings command.

#include "foundation/geometry/pt3d.h"
#include "foundation/ui/menuids.h"
#include "platform/system/sys_rgb.h"

#include <functional>

class LightClass;

// With create non-zero builds the light palette (start-up); 0 does nothing. 1.
short LIGHTUIO_Init(short create);
// Runs the tool of the palette's current option until another command is chosen.
void LIGHTUIO_Toolbar();
// The ambient-light settings: the dialog on the drawing's ambient light (or the defaults), then
// the light changed or a hidden one made, one undoable command. 1.
short LIGHTUIO_MenuAmbLightSettingsCB(short menu, short item);
// The dialog the ambient settings run on the colour and intensity, installed by the shell: 1
// after OK with the values changed. Without one the command changes nothing.
using LightPropsDialog = std::function<short(RGB8& colour, double& intensity)>;
LightPropsDialog& LIGHTUIO_AmbientDialogSlot();
// An area light's rectangle on the plane of the two axes: corners p0 and p1, the side across
// through the third point c (on either side); its eight points, normal and emitter face. 0 for
// corners that coincide.
short LIGHT_MakeRectangle(LightClass* light, Pt3D const& p0, Pt3D const& p1, Pt3D const& c,
                          Pt3D const& xAxis, Pt3D const& yAxis);
