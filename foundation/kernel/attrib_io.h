#pragma once
// Saving and restoring the attributes of classes outside the layer. A class registers the name
// its records carry, the name of its base class and two functions; the storage codec then turns
// each attribute into a record (its type names, own class first, and its data fields in order)
// and back, without knowing the class. A record whose own class is unknown here comes back as
// the nearest registered base class that can restore it, or not at all.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class ATTRIB;

struct attrib_record {
    std::vector<std::string> type_names; // e.g. "id", "tsl", "attrib"
    std::vector<std::variant<int32_t, double, std::string>> fields;
};

// Appends the data fields of one attribute to its record.
class attrib_writer {
public:
    explicit attrib_writer(attrib_record& record) : record_(record) {}
    void write_int(int32_t v) { record_.fields.emplace_back(v); }
    void write_real(double v) { record_.fields.emplace_back(v); }
    void write_string(const std::string& v) { record_.fields.emplace_back(v); }

private:
    attrib_record& record_;
};

// Reads the fields back in order. A missing field, or one of another kind, marks the reader
// failed and reads as 0 (or the empty text).
class attrib_reader {
public:
    explicit attrib_reader(const attrib_record& record) : record_(record) {}
    int32_t read_int();
    double read_real();
    std::string read_string();
    bool ok() const { return ok_; }
    bool at_end() const { return next_ >= record_.fields.size(); }

private:
    const attrib_record& record_;
    size_t next_ = 0;
    bool ok_ = true;
};

using attrib_save_fn = void (*)(const ATTRIB& attrib, attrib_writer& writer);
// A new attribute attached to nothing, filled from the reader.
using attrib_restore_fn = ATTRIB* (*)(attrib_reader& reader);

// Registers the class whose identity(0) is `type` under `name`, derived from the class
// registered as `base_name` ("tsl" and "sys", the layer's bases of outside attributes, are
// always known). Registering a name again replaces its entry.
void register_attrib_io(int type, const char* name, const char* base_name, attrib_save_fn save,
                        attrib_restore_fn restore);

// The record of an attribute; false (and the record untouched) for a class not registered.
bool save_attrib(const ATTRIB& attrib, attrib_record& record);
// A new attribute, attached to nothing, from a record: made by the restore function of the first
// of its type names that has one. Null when none has, or when the record's data do not read
// back exactly (a field missing, of the wrong kind, or left over).
ATTRIB* restore_attrib(const attrib_record& record);
