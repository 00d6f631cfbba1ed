#pragma once
// Saving entity lists and restoring them. Saved data describes itself: its first bytes tell which
// storage codec wrote it, and the layer's own codec also tells how long it is, so a reader can
// take exactly its bytes out of a larger file before anything is made of them.
//
// The layer's own codec writes one framed record (see body_frame.h): the bodies' shapes in
// Open CASCADE's binary form with their transforms and the attribute tables of every listed
// entity. The SAT codec writes and reads SAT text and binary data of versions 4.0 and later:
// bodies of planes, cones, spheres, tori and B-splines with their attributes of registered
// classes (ids, colours, sidedness).

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/kernel/attrib_io.h"
#include "foundation/kernel/outcome.h"

class ENTITY;
class ENTITY_LIST;

// How many bytes it takes to recognise saved data and, for the layer's own codec, its length.
inline constexpr size_t SAVED_DATA_HEAD = 20;

enum class saved_form {
    unknown,    // none of the codecs knows it
    layer,      // the layer's own framed record
    sat_text,   // SAT text
    sat_binary, // SAT binary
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
// checksum, a malformed shape or table, a SAT record out of order): BAD_ARGUMENT; on failure
// nothing is made and the list is left as it was. SAT data restores every body it can map;
// bodies that use what cannot be mapped (procedural splines, subshells) are left out and named
// by api_restore_refusals(); when none could be made the restore fails with NOT_SUPPORTED.
// The units of a SAT header become the file info's units (-1 when it gave none; 25.4 for the
// layer's own codec).
outcome api_restore_entity_list(const unsigned char* data, size_t size, ENTITY_LIST& list);

// The bodies the last restore left out, one message each naming the record at fault.
const std::vector<std::string>& api_restore_refusals();

// Saves in SAT form, text or binary, in the save version (api_save_version), with the file
// info's product id and units. The geometry is written where the bodies lie; bodies, free edges
// and free faces are written as bodies.
outcome api_save_entity_list_sat(const ENTITY_LIST& list, bool binary,
                                 std::vector<unsigned char>& data);
outcome api_save_entities_sat(const std::vector<saved_entity>& entities, bool binary,
                              std::vector<unsigned char>& data);

// The length of the SAT data that starts at `data`: up to and with its end mark, or all `n`
// bytes when it has none. False (and why) when it is not SAT data or is damaged before its end.
bool api_sat_size(const unsigned char* data, size_t n, size_t& size, std::string* why = nullptr);
