#pragma once
// Dimensions in the running application: their view side and the drawing reader's maker.

// Installs both; called once at start-up.
void APP_InstallDimensions();
