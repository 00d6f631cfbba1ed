#pragma once
// Layer records in drawing files. Entities store only layer ids, and ids are slots of a
// document's table, so reading a table never reproduces the ids of the file: every layer read
// gets the id of the slot it lands in, and the entities read are moved from their file ids to
// the new ones through an id mapping. Inserting a drawing reads its layers below a new layer
// named after the file. The declarations of the record operations themselves are members of
// LayerItem and LayerClass (layers.h).

#include "foundation/base/kvolist.h"
#include "model/entities/layers.h"

#include <cstdint>

// Pairs of an old and a new 16-bit id; a lookup answers the first pair of the old id.
class IdMapper {
public:
    IdMapper();

    short Add(unsigned short oldId, unsigned short newId);
    // 1 and the new id when the old one has a pair, else 0 (newId untouched).
    short Lookup(unsigned short oldId, unsigned short* newId) const;
    long Qty() const { return m_pairs.Qty(); }

private:
    struct Pair {
        uint16_t oldId;
        uint16_t newId;
    };
    kvoList m_pairs;
};

// Reads one layer record, adds its layer under parent (taking a sibling of the same name and type
// instead, so that trees merge by name), maps the file's id to the table's and reads the
// record's sub-layers. hasNext tells whether the record had a next sibling. 0 on failure.
short ReadSubItem(long stream, char mode, unsigned short parent, LayerClass& table,
                  IdMapper& mapper, short& hasNext);

// Gives the entities the layers the preparation pass for the old table took from them, and
// drops the prepared table; nothing when none is prepared. The drawing writer calls it when a
// write ends before the table was written.
void LAYER_DiscardOldTable();
