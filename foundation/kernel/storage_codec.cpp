// The storage codecs: the layer's own framed record of Open CASCADE binary shapes with their
// attribute tables, and the choice between it and SAT data (sat_codec.cpp) by the first bytes.
//
// Payload of the layer's record, big-endian throughout:
//   u32 number of entities, then for each:
//     u8  kind: 1 body, 2 free edge, 3 free face
//     u8  1 when a transform follows: 9 reals (linear part by rows), 3 reals (translation),
//         1 real (scale), u8 flags (1 rotate, 2 reflect, 4 shear)
//     u32 length of the shape data, the shape data (Open CASCADE binary, format 3, no meshes)
//     u32 number of attribute records, each:
//         u8 owner kind (the topology kinds of the body's table; 255 the body itself)
//         u32 owner's place in the listing of its kind
//         u8 number of type names, each u16 length and its bytes
//         u16 number of fields, each u8 tag (1 int32, 2 real, 3 text: u16 length, bytes)
// The owners are found again by their place in the body's listing, which a shape read back
// lists in the same order.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <BinTools.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>

#include "foundation/kernel/api_save.h"
#include "foundation/kernel/attrib.h"
#include "foundation/kernel/attrib_io.h"
#include "foundation/kernel/body_frame.h"
#include "foundation/kernel/brep_scan.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/file_info.h"
#include "foundation/kernel/layer_attrib_io.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/sat_codec.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

// These numbers are written into saved data and compared again on restore, so changing or reusing
// one makes data saved earlier unreadable or misread.
enum : unsigned { TOP_BODY = 1, TOP_EDGE = 2, TOP_FACE = 3 };
// The owner kind shares one byte with the topology kinds, so K_COUNT must not exceed 255, or a
// listed kind would be taken for the body.
constexpr unsigned kBodyOwner = 255;
enum : unsigned { FIELD_INT = 1, FIELD_REAL = 2, FIELD_TEXT = 3 };

void register_layer_attribs() {
    // The initialiser of the static runs once, however often the function is called. The layer's
    // save and the restore both call this before they touch any record, because save_attrib and
    // restore_attrib depend on what is registered.
    static const bool done = [] {
        register_rgb_attrib_io();
        register_sides_attrib_io();
        return true;
    }();
    (void)done;
}

// Collects the payload in memory. Every wider value is split by shifts and sent through u8,
// highest byte first, so the result does not depend on the machine's byte order. Apart from
// attribute fields the values carry no tags, so Reader must be called in exactly the same
// sequence.
class Writer {
public:
    // Only the low eight bits survive, so a caller has to check the range of a count before it
    // gets here.
    void u8(unsigned v) { out_.push_back(static_cast<unsigned char>(v)); }
    void u16(unsigned v) {
        u8((v >> 8) & 0xFF);
        u8(v & 0xFF);
    }
    // The value 258 is written as the bytes 0, 0, 1, 2.
    void u32(uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            u8((v >> s) & 0xFF);
    }
    void real(double v) {
        uint64_t bits = 0;
        // The bit pattern is stored, not a decimal form, so a finite number comes back exactly;
        // 1.0 becomes 3F F0 followed by six zero bytes.
        std::memcpy(&bits, &v, sizeof bits);
        for (int s = 56; s >= 0; s -= 8)
            u8(static_cast<unsigned>((bits >> s) & 0xFF));
    }
    void text(const std::string& s) {
        // The length prefix has two bytes. Without this check a text of 65536 bytes would be
        // stored with length 0, and its bytes would be read as the values that follow.
        if (s.size() > 0xFFFF) fail(NOT_SUPPORTED, "an attribute text is too long to save");
        u16(static_cast<unsigned>(s.size()));
        bytes(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    }
    void bytes(const unsigned char* p, size_t n) { out_.insert(out_.end(), p, p + n); }
    std::vector<unsigned char>& data() { return out_; }

private:
    std::vector<unsigned char> out_;
};

// Every read checks what is left; running short or finding a value out of range fails the
// restore as damaged data.
class Reader {
public:
    // The buffer is borrowed, not copied, so it must stay alive for as long as the reader and any
    // pointer obtained from take.
    Reader(const unsigned char* p, size_t n) : p_(p), n_(n) {}
    [[noreturn]] static void damaged(const char* why) { fail(BAD_ARGUMENT, why); }
    size_t left() const { return n_ - at_; }
    const unsigned char* take(size_t k) {
        // at_ never passes n_, so left() cannot wrap around. Comparing k with what is left also
        // avoids the sum at_ + k, which could overflow for a huge k.
        if (k > left()) damaged("the modeler data is cut short");
        const unsigned char* at = p_ + at_;
        at_ += k;
        return at;
    }
    unsigned u8() { return *take(1); }
    unsigned u16() {
        const unsigned char* b = take(2);
        return unsigned(b[0]) << 8 | b[1];
    }
    uint32_t u32() {
        const unsigned char* b = take(4);
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    }
    double real() {
        const unsigned char* b = take(8);
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | b[i];
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        // Infinities and NaN stop here, so the code that receives a real, such as the scale test
        // in read_transf, deals with finite numbers only.
        if (!std::isfinite(v)) damaged("a number in the modeler data is not finite");
        return v;
    }
    std::string text() {
        const unsigned k = u16();
        const unsigned char* b = take(k);
        return std::string(reinterpret_cast<const char*>(b), k);
    }
    // A count of items of at least `least` bytes each must fit in what is left.
    uint32_t count(size_t least) {
        const uint32_t k = u32();
        // Dividing avoids an overflow that k * least could cause. With 100 bytes left and a least
        // size of 16, at most 6 items are accepted, which also stops a false count from driving a
        // long loop.
        if (least && k > left() / least) damaged("a count in the modeler data is too large");
        return k;
    }

private:
    const unsigned char* p_;
    size_t n_;
    size_t at_ = 0;
};

// ---- saving ----

void write_transf(Writer& w, const SPAtransf& t) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            w.real(t.affine(r, c));
    // The order of these values is part of the format, and read_transf takes them back in the same
    // order.
    w.real(t.translation().x());
    w.real(t.translation().y());
    w.real(t.translation().z());
    w.real(t.scaling());
    // A transform that rotates and shears gives 1 | 4 = 5; no combination exceeds 7, the limit
    // read_transf checks.
    w.u8((t.rotate() ? 1u : 0u) | (t.reflect() ? 2u : 0u) | (t.shear() ? 4u : 0u));
}

void write_shape(Writer& w, const TopoDS_Shape& shape) {
    // The shape goes to a string first because its length has to stand in front of its bytes.
    std::ostringstream os(std::ios::out | std::ios::binary);
    BinTools::Write(shape, os, Standard_False, Standard_False, BinTools_FormatVersion_VERSION_3);
    if (!os) fail(API_FAILED, "the shape could not be written");
    const std::string s = os.str();
    if (s.size() > BODY_FRAME_MAX_PAYLOAD) fail(NOT_SUPPORTED, "the body is too large to save");
    w.u32(static_cast<uint32_t>(s.size()));
    w.bytes(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

// The records of one entity's attributes; attributes of classes without a registered record are
// not saved.
void collect_records(const ENTITY* e, unsigned owner_kind, uint32_t place,
                     std::vector<std::pair<std::pair<unsigned, uint32_t>, attrib_record>>& out) {
    for (const ATTRIB* a : e->attributes()) {
        attrib_record r;
        if (save_attrib(*a, r)) out.push_back({{owner_kind, place}, std::move(r)});
    }
}

// The records of the saved top entity (the body, or the free edge or face) are its own but
// for those the save replaces.
void write_records(Writer& w, const BodyRep& rep, ENTITY* top,
                   const std::vector<attrib_record>& replacing) {
    std::vector<std::pair<std::pair<unsigned, uint32_t>, attrib_record>> records;
    collect_records(rep.body, kBodyOwner, 0, records);
    const Topology& t = *rep.state.topo;
    const unsigned top_kind = top == rep.body ? kBodyOwner : unsigned(kind_of(top));
    const uint32_t top_place = 0; // a free edge or face is the only one of its kind
    for (int k = 0; k < K_COUNT; ++k) {
        for (size_t i = 0; i < t.by_kind[k].size(); ++i) {
            // Slots without an entity are passed over but still counted in i, so the places of the
            // later ones keep matching the listing.
            const ENTITY* e = t.slots[size_t(t.by_kind[k][i])].entity;
            if (e) collect_records(e, unsigned(k), uint32_t(i), records);
        }
    }
    // Two records count as the same class when their first type names are equal. A record without
    // type names neither replaces another nor is replaced.
    auto replaced = [&](const attrib_record& r) {
        for (const attrib_record& x : replacing)
            if (!x.type_names.empty() && !r.type_names.empty() &&
                x.type_names.front() == r.type_names.front())
                return true;
        return false;
    };
    // Old records must go before the new ones are added, since the new ones would match the same
    // test and be removed with them. Records of the same class on other owners are kept.
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const auto& r) {
                                     return r.first.first == top_kind &&
                                            r.first.second == top_place && replaced(r.second);
                                 }),
                  records.end());
    for (const attrib_record& x : replacing)
        records.push_back({{top_kind, top_place}, x});
    // The count is only right at this point, after removal and addition; read_records relies on it
    // to know where the entity ends.
    w.u32(static_cast<uint32_t>(records.size()));
    for (const auto& [owner, r] : records) {
        w.u8(owner.first);
        w.u32(owner.second);
        // The two counts are stored in one and two bytes, so larger ones are refused instead of
        // being cut to their low bits.
        if (r.type_names.size() > 0xFF || r.fields.size() > 0xFFFF)
            fail(NOT_SUPPORTED, "an attribute record is too large to save");
        w.u8(static_cast<unsigned>(r.type_names.size()));
        for (const std::string& n : r.type_names)
            w.text(n);
        w.u16(static_cast<unsigned>(r.fields.size()));
        for (const auto& f : r.fields) {
            if (const auto* i = std::get_if<int32_t>(&f)) {
                w.u8(FIELD_INT);
                // A negative integer travels as its unsigned bit pattern: -1 becomes 4294967295,
                // or four FF bytes, and read_record casts it back.
                w.u32(static_cast<uint32_t>(*i));
            } else if (const auto* d = std::get_if<double>(&f)) {
                w.u8(FIELD_REAL);
                w.real(*d);
            } else {
                w.u8(FIELD_TEXT);
                w.text(std::get<std::string>(f));
            }
        }
    }
}

void write_entity(Writer& w, ENTITY* e, const std::vector<attrib_record>& replacing) {
    require_entity(e);
    unsigned kind = 0;
    BodyRep* rep = nullptr;
    if (is_BODY(e)) {
        rep = rep_of(static_cast<BODY*>(e));
        // A body that only carries a free edge or face is not saved as a body. Clearing rep sends
        // it to the refusal below; the edge or face itself has to be passed in.
        if (rep && rep->free_top) rep = nullptr;
        kind = TOP_BODY;
    } else if ((rep = free_rep(e)) != nullptr) {
        // Any other entity that free_rep accepts gets kind 0 and is refused below.
        kind = is_EDGE(e) ? unsigned(TOP_EDGE) : is_FACE(e) ? unsigned(TOP_FACE) : 0u;
    }
    if (!rep || !kind) fail(NOT_SUPPORTED, "only bodies and free edges and faces are saved", e);
    w.u8(kind);
    w.u8(rep->state.has_transf ? 1 : 0);
    if (rep->state.has_transf) write_transf(w, rep->state.transf);
    write_shape(w, rep->state.shape);
    write_records(w, *rep, e, replacing);
}

// ---- restoring ----

SPAtransf read_transf(Reader& r) {
    double m[3][3];
    for (auto& row : m)
        for (double& v : row)
            v = r.real();
    // Declarators in one statement are evaluated from left to right. Placing these reads directly
    // in the argument list of a call would leave their order open and could swap the coordinates.
    const double x = r.real(), y = r.real(), z = r.real();
    const double s = r.real();
    const unsigned flags = r.u8();
    if (flags > 7) Reader::damaged("unknown transform flags in the modeler data");
    // Zero and negative scales are both refused; a reflection has to come from the matrix.
    if (!(s > 0)) Reader::damaged("a transform in the modeler data has no scale");
    SPAtransf t = restore_transf(m, SPAvector(x, y, z), s, flags & 1, flags & 2, flags & 4);
    // The inverse of a singular transform is the identity, so accepting one would give wrong
    // results later without any error.
    if (t.singular()) Reader::damaged("a transform in the modeler data is singular");
    return t;
}

// Open CASCADE's reader sees only data the scan accepted, and whatever it raises still fails
// the restore.
TopoDS_Shape read_shape(Reader& r) {
    // A shape is counted in single bytes, so the length is checked against the rest of the payload
    // before anything is taken.
    const uint32_t n = r.count(1);
    const unsigned char* data = r.take(n);
    std::string why;
    // The scan has to come before the stream is built, and its own explanation becomes the error
    // text.
    if (!scan_brep(data, n, why)) fail(BAD_ARGUMENT, why.c_str());
    TopoDS_Shape shape;
    try {
        std::istringstream is(std::string(reinterpret_cast<const char*>(data), n),
                              std::ios::in | std::ios::binary);
        BinTools::Read(shape, is);
    } catch (const Standard_Failure&) {
        fail(BAD_ARGUMENT, "the shape in the modeler data is damaged");
    }
    if (shape.IsNull()) fail(BAD_ARGUMENT, "the modeler data holds no shape");
    return shape;
}

attrib_record read_record(Reader& r) {
    attrib_record rec;
    const unsigned names = r.u8();
    for (unsigned i = 0; i < names; ++i)
        rec.type_names.push_back(r.text());
    const unsigned fields = r.u16();
    for (unsigned i = 0; i < fields; ++i) {
        // The tag decides how many bytes follow. An unknown one cannot be skipped, because its
        // length is not known, so the restore fails.
        switch (r.u8()) {
        case FIELD_INT:
            rec.fields.emplace_back(static_cast<int32_t>(r.u32()));
            break;
        case FIELD_REAL:
            rec.fields.emplace_back(r.real());
            break;
        case FIELD_TEXT:
            rec.fields.emplace_back(r.text());
            break;
        default:
            Reader::damaged("an unknown kind of attribute field in the modeler data");
        }
    }
    return rec;
}

void read_records(Reader& r, BodyRep& rep) {
    // The smallest record takes 8 bytes: 1 for the owner kind, 4 for the place, 1 for the number
    // of names and 2 for the number of fields.
    const uint32_t count = r.count(8);
    const Topology& t = *rep.state.topo;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned kind = r.u8();
        const uint32_t place = r.u32();
        // The whole record is read before its owner or class is judged, so a dropped attribute
        // still leaves the reader at the start of the next one.
        const attrib_record rec = read_record(r);
        ENTITY* owner = nullptr;
        // The body has the single place 0; any other place with this kind finds no owner and fails
        // below.
        if (kind == kBodyOwner && place == 0) {
            owner = rep.body;
        } else if (kind < K_COUNT && place < t.by_kind[kind].size()) {
            owner = t.slots[size_t(t.by_kind[kind][place])].entity;
        }
        if (!owner) Reader::damaged("an attribute in the modeler data has no owner");
        // Attributes of classes this program does not know are dropped.
        if (ATTRIB* a = restore_attrib(rec)) a->move_to(owner);
    }
}

ENTITY* read_entity(Reader& r) {
    const unsigned kind = r.u8();
    if (kind < TOP_BODY || kind > TOP_FACE) Reader::damaged("an unknown kind of saved entity");
    const unsigned has_transf = r.u8();
    if (has_transf > 1) Reader::damaged("a damaged transform mark in the modeler data");
    SPAtransf transf;
    if (has_transf) transf = read_transf(r);
    const TopoDS_Shape shape = read_shape(r);
    BODY* body = create_body(shape);
    // The body is built from the bare shape, and its transform is set afterwards. Without a stored
    // transform the default identity is used and has_transf stays false.
    BodyRep* rep = rep_of(body);
    rep->state.transf = transf;
    rep->state.has_transf = has_transf != 0;
    ENTITY* top = body;
    if (kind != TOP_BODY) {
        const Topology& t = *rep->state.topo;
        const int k = kind == TOP_EDGE ? K_EDGE : K_FACE;
        // A free face may bring its own edges, so only the faces are counted for it. A free edge
        // must be the only edge, and no face may be present.
        const bool single =
            t.by_kind[k].size() == 1 && (kind == TOP_FACE || t.by_kind[K_FACE].empty());
        if (!single) Reader::damaged("a saved free edge or face is not one edge or face");
        top = t.slots[size_t(t.by_kind[k].front())].entity;
        // The body remains as the holder of the shape, while the caller receives the edge or face.
        // The mark also makes write_entity refuse the holder if it is saved as a body.
        rep->free_top = top;
    }
    // Records come last because their owners are looked up in the topology of the finished body.
    read_records(r, *rep);
    return top;
}

// SAT text starts with four numbers on its first line (version, records, entities, flags);
// SAT binary with its own tag.
bool is_sat_text(const unsigned char* p, size_t n) {
    // For example, "700 0 1 0" followed by a line end is accepted. A leading space, a sign, a
    // missing number or a tab between the numbers is not.
    size_t i = 0;
    for (int field = 0; field < 4; ++field) {
        if (field > 0) {
            if (i >= n || p[i] != ' ') return false;
            while (i < n && p[i] == ' ')
                ++i;
        }
        const size_t start = i;
        while (i < n && p[i] >= '0' && p[i] <= '9')
            ++i;
        if (i == start) return false;
    }
    // The fourth number must be followed by a space or line end, so a head cut off directly after
    // its last digit is not recognised.
    return i < n && (p[i] == ' ' || p[i] == '\r' || p[i] == '\n');
}

constexpr char kSatBinaryTag[] = "ACIS BinaryFile";

std::vector<std::string>& refusals() {
    static std::vector<std::string> r;
    return r;
}

} // namespace

const std::vector<std::string>& api_restore_refusals() {
    // The caller gets a reference to the shared list, not a copy. The next restore clears it, so
    // the texts must be copied if they are needed for longer.
    return refusals();
}

saved_form api_saved_form(const unsigned char* head, size_t n) {
    // A null or empty head is answered here, before any of the tests below reads from it.
    if (!head || n == 0) return saved_form::unknown;
    if (body_frame_recognises(head, n)) return saved_form::layer;
    // The terminating zero of the literal is not part of the tag, which leaves 15 bytes to
    // compare; a shorter head cannot match.
    const size_t tag = sizeof kSatBinaryTag - 1;
    if (n >= tag && std::memcmp(head, kSatBinaryTag, tag) == 0) return saved_form::sat_binary;
    if (is_sat_text(head, n)) return saved_form::sat_text;
    return saved_form::unknown;
}

bool api_saved_size(const unsigned char* head, size_t n, size_t& size, std::string* why) {
    return body_frame_size(head, n, size, why);
}

outcome api_save_entity_list(const ENTITY_LIST& list, std::vector<unsigned char>& data) {
    std::vector<saved_entity> entities;
    for (int i = 0; i < list.count(); ++i)
        entities.push_back(saved_entity{list[i], {}});
    return api_save_entities(entities, data);
}

outcome api_save_entities(const std::vector<saved_entity>& entities,
                          std::vector<unsigned char>& data) {
    // The result is built aside and moved over only on success, so a failed save leaves the
    // caller's data as it was.
    std::vector<unsigned char> made;
    const outcome r = run_api("api_save_entities", [&] {
        register_layer_attribs();
        Writer w;
        // An empty list is valid and gives a payload that holds just the count 0.
        w.u32(static_cast<uint32_t>(entities.size()));
        for (const saved_entity& e : entities)
            write_entity(w, e.entity, e.records);
        if (w.data().size() > BODY_FRAME_MAX_PAYLOAD)
            fail(NOT_SUPPORTED, "the bodies are too large to save");
        made = body_frame_seal(w.data().data(), w.data().size());
    });
    if (r.ok()) data = std::move(made);
    return r;
}

outcome api_restore_entity_list(const unsigned char* data, size_t size, ENTITY_LIST& list) {
    std::vector<ENTITY*> made;
    const outcome r = run_api("api_restore_entity_list", [&] {
        register_layer_attribs();
        // Clearing happens before the form is known, so refusals from an earlier restore never
        // remain after this call, even when it fails.
        refusals().clear();
        switch (api_saved_form(data, size)) {
        case saved_form::layer:
            break;
        case saved_form::sat_text:
        case saved_form::sat_binary: {
            kernel::sat::Restored got;
            kernel::sat::restore(data, size, got);
            // The refusals are stored before the failure below, so the caller can read them in
            // either case.
            refusals() = got.refused;
            // The restore fails only when nothing was made and something was refused. If some
            // entities were made, it succeeds and the rest are listed as refusals.
            if (got.made.empty() && !got.refused.empty())
                fail(NOT_SUPPORTED, got.refused.front().c_str());
            set_restored_units(got.units);
            made = std::move(got.made);
            // SAT data is finished here; the frame and the payload reader below serve the layer's
            // own form only.
            return;
        }
        case saved_form::unknown:
            fail(BAD_ARGUMENT, "not modeler data of a known form");
        }
        const unsigned char* payload = nullptr;
        size_t payload_size = 0;
        std::string why;
        // On success payload and payload_size describe the framed content, which the reader then
        // walks from its first byte.
        if (!body_frame_open(data, size, payload, payload_size, &why))
            fail(BAD_ARGUMENT, why.c_str());
        Reader r(payload, payload_size);
        // Each entity takes far more than a few bytes: a longer count is damage.
        const uint32_t count = r.count(16);
        for (uint32_t i = 0; i < count; ++i)
            made.push_back(read_entity(r));
        // Bytes left over mean that the counts and the content disagree, so the data is refused
        // even though every entity was read.
        if (r.left() != 0) Reader::damaged("data follows the saved entities");
    });
    // The list is filled only after complete success, so a failure halfway adds nothing to it.
    if (r.ok())
        for (ENTITY* e : made)
            list.add(e);
    return r;
}

outcome api_save_entity_list_sat(const ENTITY_LIST& list, bool binary,
                                 std::vector<unsigned char>& data) {
    std::vector<saved_entity> entities;
    for (int i = 0; i < list.count(); ++i)
        entities.push_back(saved_entity{list[i], {}});
    return api_save_entities_sat(entities, binary, data);
}

outcome api_save_entities_sat(const std::vector<saved_entity>& entities, bool binary,
                              std::vector<unsigned char>& data) {
    std::vector<unsigned char> made;
    const outcome r = run_api("api_save_entities_sat", [&] {
        kernel::sat::SaveSettings s;
        s.binary = binary;
        int major = 0, minor = 0;
        get_save_version(major, minor);
        // Major and minor are packed into one number: 7 and 0 give 700, 2 and 1 give 210.
        s.version = major * 100 + minor * 10;
        s.product = get_file_info().product_id();
        const double units = get_file_info().units();
        // A zero or negative unit value is not passed on; 25.4 takes its place.
        s.units = units > 0 ? units : 25.4;
        made = kernel::sat::save(entities, s);
    });
    if (r.ok()) data = std::move(made);
    return r;
}

bool api_sat_size(const unsigned char* data, size_t n, size_t& size, std::string* why) {
    // Data in the layer's own form is turned away here; api_saved_size serves that form.
    const saved_form f = api_saved_form(data, n);
    if (f != saved_form::sat_text && f != saved_form::sat_binary) {
        if (why) *why = "not SAT data";
        return false;
    }
    size_t got = 0;
    // Measuring inside run_api turns a failure into an outcome, so the caller sees false and a
    // text instead.
    const outcome r = run_api("api_sat_size", [&] { got = kernel::sat::measure(data, n); });
    if (!r.ok()) {
        // The text is optional, and an outcome without detail gets a general one, so a caller who
        // asks for a reason does not receive an empty string.
        if (why) *why = r.detail().empty() ? "damaged SAT data" : r.detail();
        return false;
    }
    // size is written only here, so it keeps its earlier value whenever the function returns
    // false.
    size = got;
    return true;
}
