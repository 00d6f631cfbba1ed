/*
 * Turns attributes into records and back through a registry keyed by class name. save_attrib()
 * finds the class by its type number and writes its chain of names and its fields;
 * restore_attrib() follows that chain to the first name with a restore function. A class must be
 * registered before its attributes can be saved.
 */
#include "foundation/kernel/attrib_io.h"

#include <map>

#include "foundation/kernel/attrib.h"

namespace {

struct Entry {
    int type = -1;
    std::string base;
    attrib_save_fn save = nullptr;
    attrib_restore_fn restore = nullptr;
};

// Made on first use and not deleted, so it can be used during static initialisation and at exit.
// The two built-in entries have no functions and serve as links in the chain of names.
std::map<std::string, Entry>& registry() {
    static auto* r = new std::map<std::string, Entry>{
        {"tsl", Entry{ATTRIB_TSL_TYPE, "attrib", nullptr, nullptr}},
        {"sys", Entry{ATTRIB_SYS_TYPE, "attrib", nullptr, nullptr}},
    };
    return *r;
}

const Entry* entry_of_type(int type, std::string& name) {
    for (const auto& [n, e] : registry()) {
        if (e.type == type && e.save) {
            name = n;
            return &e;
        }
    }
    return nullptr;
}

} // namespace

// A failed read does not advance next_, and ok_ stays false from then on, so a restore function
// can read all its fields and leave the check to restore_attrib().
int32_t attrib_reader::read_int() {
    if (next_ < record_.fields.size()) {
        if (const auto* v = std::get_if<int32_t>(&record_.fields[next_])) {
            ++next_;
            return *v;
        }
    }
    ok_ = false;
    return 0;
}

double attrib_reader::read_real() {
    if (next_ < record_.fields.size()) {
        if (const auto* v = std::get_if<double>(&record_.fields[next_])) {
            ++next_;
            return *v;
        }
    }
    ok_ = false;
    return 0.0;
}

std::string attrib_reader::read_string() {
    if (next_ < record_.fields.size()) {
        if (const auto* v = std::get_if<std::string>(&record_.fields[next_])) {
            ++next_;
            return *v;
        }
    }
    ok_ = false;
    return std::string();
}

void register_attrib_io(int type, const char* name, const char* base_name, attrib_save_fn save,
                        attrib_restore_fn restore) {
    if (!name || !*name) return;
    registry()[name] = Entry{type, base_name ? base_name : "attrib", save, restore};
}

bool save_attrib(const ATTRIB& attrib, attrib_record& record) {
    std::string name;
    const Entry* e = entry_of_type(attrib.identity(0), name);
    if (!e) return false;
    attrib_record out;
    // Own name first, then each base up to the layer's root class. The walk is bounded so a
    // registration that names itself as its base cannot loop.
    const auto& r = registry();
    // With "id" registered on base "tsl" this gives "id", "tsl", "attrib". A base that is not
    // registered is still listed, then followed by "attrib".
    for (int depth = 0; depth < 16 && !name.empty(); ++depth) {
        out.type_names.push_back(name);
        if (name == "attrib") break;
        auto it = r.find(name);
        name = it == r.end() ? std::string("attrib") : it->second.base;
    }
    attrib_writer writer(out);
    e->save(attrib, writer);
    record = std::move(out);
    return true;
}

ATTRIB* restore_attrib(const attrib_record& record) {
    const auto& r = registry();
    for (const std::string& name : record.type_names) {
        auto it = r.find(name);
        if (it == r.end() || !it->second.restore) continue;
        attrib_reader reader(record);
        ATTRIB* a = it->second.restore(reader);
        // Left-over fields also fail, so a base class standing in for an unknown one must read the
        // whole record. A failure here does not go on to the next name.
        if (a && (!reader.ok() || !reader.at_end())) {
            a->lose();
            a = nullptr;
        }
        return a;
    }
    return nullptr;
}
