#pragma once
// The dialogs the view commands run: the view definition and the perspective distance. The
// dialogs install them (DLG_InstallViewDialogs); without one a command changes nothing.

#include <functional>

class ViewClass;

// Defines a new view (asNew 1; view null or the view whose definition starts it) or edits the
// view; 1 after OK, 0 after Cancel.
using DLG_ViewDefinitionRunner = std::function<short(short asNew, ViewClass* view)>;
DLG_ViewDefinitionRunner& DLG_ViewDefinitionSlot();
short DLG_ViewDefinition(short asNew, ViewClass* view);

// Edits the application-wide perspective distance, starting from distance; 1 after OK with the
// distance the dialog ended on.
using VIEWUIO_PerspectiveDistRunner = std::function<short(double& distance)>;
VIEWUIO_PerspectiveDistRunner& VIEWUIO_PerspectiveDistSlot();
