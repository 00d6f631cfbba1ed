#pragma once
// Saving entity lists and restoring them. Saved data describes itself: its first bytes tell which
// storage codec wrote it, and the layer's own codec also tells how long it is, so a reader can
// take exactly its bytes out of a larger file before anything is made of them.
//
// The layer's own codec writes one framed record (see body_frame.h): the bodies' shapes in
// Open CASCADE's binary form with their transforms and the attribute tables of every listed
// entity. SAT text and binary data are recognised but cannot be read or written yet.

#include <cstddef>
#include <string>
#include <vector>

#include "modeling/acis/kernel/attrib_io.h"
#include "modeling/acis/kernel/outcome.h"

class ENTITY;
class ENTITY_LIST;

// How many bytes it takes to recognise saved data and, for the layer's own codec, its length.
inline constexpr size_t SAVED_DATA_HEAD = 20;

enum class saved_form {
    unknown,    // none of the codecs knows it
    layer,      // the layer's own framed record
    sat_text,   // SAT text (not readable yet)
    sat_binary, // SAT binary (not readable yet)
};

// The form of the data that starts with these bytes (n may be less than SAVED_DATA_HEAD).
saved_form api_saved_form(const unsigned char* head, size_t n);

// The whole length of saved data of the layer's own codec from its first SAVED_DATA_HEAD bytes;
// false (and why) when they are not the head of such data or announce an impossible length.
bool api_saved_size(const unsigned char* head, size_t n, size_t& size, std::string* why = nullptr);

// Saves the bodies, free edges and free faces of the list (in list order) with their attributes
// of registered classes. An entity of another kind: NOT_SUPPORTED, and nothing is written.
outcome api_save_entity_list(const ENTITY_LIST& list, std::vector<unsigned char>& data);

// One entity of a save, and records the saved data gives the entity itself (a body's colour or
// id) in place of its own records of the same classes (matched by the first type name). The
// entity is not changed. The same entity may be saved more than once.
struct saved_entity {
    ENTITY* entity = nullptr;
    std::vector<attrib_record> records;
};
outcome api_save_entities(const std::vector<saved_entity>& entities,
                          std::vector<unsigned char>& data);

// Restores saved data that is exactly `size` bytes long: new bodies (or free edges and faces)
// are appended to `list` in the order they were saved. Damaged data (a wrong length or
// checksum, a malformed shape or table): BAD_ARGUMENT; SAT data: NOT_SUPPORTED; on failure
// nothing is made and the list is left as it was.
outcome api_restore_entity_list(const unsigned char* data, size_t size, ENTITY_LIST& list);
