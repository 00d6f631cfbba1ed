#pragma once
// The tool-option menus: each menu kind (10 to 72) is one list of variants a tool offers in an
// option field of the prompt bar; the chosen variant's number becomes the field's value.

class kvoPopupMenu;

// Builds the menu of |kind|. With a positive kind it is shown over the prompt window at the
// global point (its first item under the point) and *choice gets the chosen item (0 none);
// with a negative kind *choice is only read. Either way label gets the text of item *choice,
// cut to labelSize - 1 characters (empty when there is no such item). Nothing but the build
// when choice is null.
void POPUPMENU_Popup(int kind, short x, short y, unsigned* choice, char* label, unsigned labelSize);

// The builders of the kinds that have one; each adds its items in order, nothing for null.
void buildmenu_Plane(kvoPopupMenu* menu);
void buildmenu_ViewScale(kvoPopupMenu* menu);
void buildmenu_WingOrientation(kvoPopupMenu* menu);
void buildmenu_AxisOptions(kvoPopupMenu* menu);
void buildmenu_ScaleOptions(kvoPopupMenu* menu);
void buildmenu_MeshOptions(kvoPopupMenu* menu);
void buildmenu_HoleOptions(kvoPopupMenu* menu);
void buildmenu_ProtrusionOptions(kvoPopupMenu* menu);
void buildmenu_PolygonOptions(kvoPopupMenu* menu);
void buildmenu_FaceOptions(kvoPopupMenu* menu);
void buildmenu_DeformSurface(kvoPopupMenu* menu);
void buildmenu_HoleDirOptions(kvoPopupMenu* menu);
void buildmenu_ProjectCurve(kvoPopupMenu* menu);
void buildmenu_ConstFilletOptions(kvoPopupMenu* menu);
void buildmenu_VariableFilletOptions(kvoPopupMenu* menu);
void buildmenu_ConstChamferOptions(kvoPopupMenu* menu);
void buildmenu_VariableChamferOptions(kvoPopupMenu* menu);
void buildmenu_Cover(kvoPopupMenu* menu);
void buildmenu_ExtrudeOptions(kvoPopupMenu* menu);
void buildmenu_SketchOptions(kvoPopupMenu* menu);
void buildmenu_SweepStyleOptions(kvoPopupMenu* menu);
void buildmenu_KnotOptions(kvoPopupMenu* menu);
void buildmenu_SweepTerminateOptions(kvoPopupMenu* menu);
void buildmenu_ProjectImprintTerminateOptions(kvoPopupMenu* menu);
void buildmenu_RibOptions(kvoPopupMenu* menu);
void buildmenu_MoveObjectPart(kvoPopupMenu* menu);
void buildmenu_RotateType(kvoPopupMenu* menu);
void buildmenu_LArrayType(kvoPopupMenu* menu);
void buildmenu_PolarDuplicateType(kvoPopupMenu* menu);
void buildmenu_CylinDuplicateType(kvoPopupMenu* menu);
void buildmenu_TwistOptions(kvoPopupMenu* menu);
void buildmenu_StretchOptions(kvoPopupMenu* menu);
