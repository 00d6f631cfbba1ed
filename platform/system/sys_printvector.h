#pragma once
// The vector layer of the page being printed, apart from the print session's header so that the
// drawing layer can reach it without taking in the print dialogs.

typedef struct _cairo cairo_t;
class SysWindow;

// The vector layer of the page being printed when `port` is its port, else null: plain lines and
// texts drawn there stay vectors and text in the document instead of dots.
cairo_t* SYS_PrintVectorLayer(const SysWindow* port);
// Whether that layer holds no ink yet (false when `port` is no printed page's).
bool SYS_PrintVectorLayerEmpty(const SysWindow* port);
