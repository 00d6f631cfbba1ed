#pragma once
// What the IGES and STEP readers and writers share between the drawing and the translators'
// items: the entities a write takes, the colour and points of an item, the write beside the
// target, and the read items made into drawing entities.

#include <functional>
#include <vector>

#include "foundation/kernel/api_xchange.h"
#include "foundation/kernel/outcome.h"

class EntData;
class FileNameSpec;

// Each entity of the current list that a write takes: shown and on a shown layer (CheckFlags)
// and, in mode 3, selected.
void XCHG_ForEachWritten(short mode, const std::function<void(EntData*)>& take);
// The item takes the entity's colour.
void XCHG_ColourFrom(const EntData* entity, xchg_item& item);
// A point of subtype 0 with a defining point as a point item; others (the layer-click
// markers) add nothing.
void IGES_AddPoint(const EntData* point, std::vector<xchg_item>& items);
// A polygon's segment lines along its outline (its display points), made off the drawing in
// its colour, each kept in temporaries (the caller destroys them after the write) and handed to
// take.
void XCHG_PolygonSegments(EntData* polygon, std::vector<EntData*>& temporaries,
                          const std::function<void(EntData*)>& take);
// Each live member of a group, as far down as the group nests, handed to take.
void XCHG_ForEachMember(EntData* group, const std::function<void(EntData*)>& take);
// Runs write on a new file beside the target and renames it over the target when the write
// succeeded; a failure is reported and leaves the target as it was. 1 written, 0 not.
short XCHG_WriteReplacing(const FileNameSpec& target,
                          const std::function<outcome(const char* path)>& write);

// Inserts the read items into the current entity list (the items' entities are used up): bodies
// as solids or surfaces, faces as surfaces, edges as curves, points as points, each with its
// colour; an item on a level goes onto the layer named by levelPattern ("IGES_%d"), made
// visible. With heal, the bodies and faces are first healed into one body; when that fails the
// user is told and they come as read. How many entities were made; *unmade (when given) counts
// the items that gave none.
int XCHG_InsertItems(std::vector<xchg_item>& items, bool heal, const char* levelPattern,
                     int* unmade = nullptr);
