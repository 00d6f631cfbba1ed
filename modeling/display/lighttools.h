#pragma once
// The light tool palette (menu 112) and its tools that place distant, spot and point lights
// from picked points, each light one undoable command.

inline constexpr short kLightToolsMenu = 112;

// With create non-zero builds the light palette (start-up); 0 does nothing. 1.
short LIGHTUIO_Init(short create);
// Runs the tool of the palette's current option until another command is chosen.
void LIGHTUIO_Toolbar();
