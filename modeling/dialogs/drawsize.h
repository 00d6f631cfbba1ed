#pragma once
// LEAST FORM of the current drawing's page properties, until page layout is built: the page
// origin and whether the page border (with the origin's handle) is shown. The window layer
// hands the current drawing's record to the application state.

struct DrawSizeProps {
    double originX = 0.0; // the page origin, view coordinates
    double originY = 0.0;
    short showBorder = 0; // the border and the origin's handle are shown
};
