// The tokens of SAT text and binary data: writing typed values and reading them back checked.

#include "foundation/kernel/sat_tokens.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/kernel/occ_operation.h"

namespace kernel::sat {

namespace {

// Binary tags.
enum : unsigned {
    // In binary data a value is one tag byte, then its payload. Some tags carry no payload, since
    // the tag itself is the value; the string and name tags are followed by a length of one, two
    // or four bytes and then the characters. The numbers are part of the stored format, so they
    // cannot be renumbered.
    T_CHAR = 2,
    T_SHORT = 3,
    T_LONG = 4,
    T_FLOAT = 5,
    T_DOUBLE = 6,
    T_STR1 = 7,
    T_STR2 = 8,
    T_STR4 = 9,
    T_TRUE = 10,
    T_FALSE = 11,
    T_PTR = 12,
    T_IDENT = 13,
    T_SUBIDENT = 14,
    T_OPEN = 15,
    T_CLOSE = 16,
    T_END = 17,
    T_STR4B = 18,
    T_POSITION = 19,
    T_VECTOR = 20,
    T_ENUM = 21,
    T_VECTOR2 = 22,
};

// The size leaves out the terminating zero, which sizeof counts but the data does not hold.
constexpr char kBinaryTag[] = "ACIS BinaryFile";
constexpr size_t kBinaryTagSize = sizeof kBinaryTag - 1;
// These are compared with a whole record name, hyphens included. The scan stops at the first
// match, so whatever follows a mark is not split into records.
constexpr const char* kEndMarks[] = {"End-of-ACIS-data", "Begin-of-ACIS-History-Data",
                                     "End-of-ASM-data"};

// Being noreturn, it lets callers go on without a return value or an else branch after a failed
// check.
[[noreturn]] void damaged(const std::string& why) {
    fail(BAD_ARGUMENT, why.c_str());
}

bool is_space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

double checked(double v, const std::string& where) {
    // The finite test is needed besides the limit, because a NaN compares false with everything
    // and would pass the second test alone.
    if (!std::isfinite(v) || std::fabs(v) > kRealLimit)
        damaged("a number out of range in " + where);
    return v;
}

// Goes from the highest byte down, so the result does not depend on the host's byte order: the
// bytes 2C 01 give 0x01, then 0x012C, which is 300. It checks no bounds; the caller must know that
// the bytes are there.
uint64_t get_le(const unsigned char* b, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | b[i];
    return v;
}

double to_double(uint64_t bits) {
    double v = 0;
    // Copies the bit pattern; a cast of the integer would convert its value instead.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Reads plain text values at a position, for the header and the record scan.
struct TextCursor {
    const unsigned char* p;
    // `at` never passes n, so n - at cannot wrap around.
    size_t n, at = 0;
    void ws() {
        while (at < n && is_space(p[at]))
            ++at;
    }
    // Spaces and tabs only: the header's fields stay on their lines.
    void blanks() {
        while (at < n && (p[at] == ' ' || p[at] == '\t'))
            ++at;
    }
    // Takes one line end at most, "\n" or "\r\n", and does nothing when other text follows.
    void line_end() {
        blanks();
        if (at < n && p[at] == '\r') ++at;
        if (at < n && p[at] == '\n') ++at;
    }
    // Stops before a '#' as well as before white space, so "1#" gives "1" and leaves the '#' to
    // end the record. The result is empty when the cursor already stands on one of these or at the
    // end.
    std::string token() {
        const size_t s = at;
        while (at < n && !is_space(p[at]) && p[at] != '#')
            ++at;
        return std::string(reinterpret_cast<const char*>(p + s), at - s);
    }
    // A counted text: "@n text" or, before 7.0, "n text".
    bool counted(std::string& out) {
        // For "@5 hello" it reads the 5, steps over exactly one space and takes the next five
        // bytes, whatever they are, so a text may hold spaces, line ends or '#'. On failure the
        // cursor stays where reading stopped, and a caller that wants to try something else must
        // put it back.
        blanks();
        if (at < n && p[at] == '@') ++at;
        const size_t s = at;
        // Nine digits at most, so the number stays below 1,000,000,000 and fits 32 bits.
        while (at < n && p[at] >= '0' && p[at] <= '9' && at - s < 9)
            ++at;
        if (at == s || at >= n || p[at] != ' ') return false;
        const size_t k = std::strtoul(
            std::string(reinterpret_cast<const char*>(p + s), at - s).c_str(), nullptr, 10);
        ++at;
        // Compared with what is left, since at + k is only known to be in range after this test.
        if (k > n - at) return false;
        out.assign(reinterpret_cast<const char*>(p + at), k);
        at += k;
        return true;
    }
};

bool parse_long(const std::string& t, long& v) {
    // The length limit keeps the number within 64 bits, and the test at the end wants the whole
    // token used, so "12x" is refused.
    if (t.empty() || t.size() > 18) return false;
    char* e = nullptr;
    v = std::strtol(t.c_str(), &e, 10);
    return e && *e == 0;
}

// strtod also accepts words such as "inf" and "nan"; they pass here, and callers have to check the
// range of the result themselves.
bool parse_real(const std::string& t, double& v) {
    if (t.empty() || t.size() > 64) return false;
    char* e = nullptr;
    v = std::strtod(t.c_str(), &e);
    return e && *e == 0;
}

} // namespace

// ---- writing ----

void Out::le(uint64_t v, int bytes) {
    // Lowest byte first, the counterpart of get_le: 300 in four bytes becomes 2C 01 00 00.
    for (int i = 0; i < bytes; ++i)
        out_.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

void Out::put(const std::string& s) {
    out_.insert(out_.end(), s.begin(), s.end());
}

void Out::sep() {
    // fresh_ is true at the start of a line, where no space is wanted. put() does not change it,
    // so code that writes a line end itself has to set it again.
    if (!fresh_) out_.push_back(' ');
    fresh_ = false;
}

void Out::header(const Header& h) {
    if (binary_) {
        put(kBinaryTag);
        // These four numbers have no tags, unlike the texts and reals after them, and
        // read_binary() counts on that. The cast keeps the low 32 bits, so -1 is stored as four FF
        // bytes and comes back as -1 through int32_t.
        for (long v : {long(h.version), h.records, h.entities, h.flags})
            le(static_cast<uint32_t>(v), 4);
        text(h.product);
        text(h.modeler);
        text(h.date);
        real(h.units);
        real(h.resabs);
        real(h.resnor);
        return;
    }
    char line[128];
    std::snprintf(line, sizeof line, "%d %ld %ld %ld\n", h.version, h.records, h.entities, h.flags);
    put(line);
    fresh_ = true;
    text(h.product);
    text(h.modeler);
    text(h.date);
    put("\n");
    fresh_ = true;
    real(h.units);
    real(h.resabs);
    real(h.resnor);
    put("\n");
    fresh_ = true;
}

// Binary splits the type at its hyphens: "plane-surface" becomes a sub-name "plane" and a closing
// name "surface", which read_binary() joins again. Text keeps the type whole and, in versions with
// counted texts, puts the record's number before it, as in "-3 plane-surface".
void Out::begin(const std::string& type, int index) {
    if (binary_) {
        size_t s = 0;
        for (;;) {
            const size_t dash = type.find('-', s);
            // With no hyphen left, the length passed is npos and substr takes the rest of the
            // type.
            const std::string part = type.substr(s, dash == std::string::npos ? dash : dash - s);
            tag(dash == std::string::npos ? T_IDENT : T_SUBIDENT);
            tag(static_cast<unsigned>(part.size()));
            put(part);
            if (dash == std::string::npos) break;
            s = dash + 1;
        }
        return;
    }
    fresh_ = true;
    if (counted_texts(version_)) {
        sep();
        put("-" + std::to_string(index));
    }
    sep();
    put(type);
}

// The index is the target record's place in the data. -1 is written like any other number and is
// the one negative value Rec::ptr() accepts.
void Out::ptr(int index) {
    if (binary_) {
        tag(T_PTR);
        le(static_cast<uint32_t>(index), 4);
        return;
    }
    sep();
    put("$" + std::to_string(index));
}

// Binary has four bytes for it, so a value must fit 32 bits to read back the same.
void Out::integer(long v) {
    if (binary_) {
        tag(T_LONG);
        le(static_cast<uint32_t>(static_cast<int32_t>(v)), 4);
        return;
    }
    sep();
    put(std::to_string(v));
}

void Out::real(double v) {
    if (binary_) {
        tag(T_DOUBLE);
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        le(bits, 8);
        return;
    }
    // The shortest text that reads back as the same number; always with a point or an
    // exponent, so that it reads as a real.
    char t[40];
    // The three bytes held back leave room for the ".0" added below.
    const auto r = std::to_chars(t, t + sizeof t - 3, v);
    char* end = r.ptr;
    // 5 comes out as "5" and becomes "5.0", while "1e+22" stays as it is. Without this Rec::peek()
    // would report a whole number. The test for 'n' keeps "inf" and "nan" from getting a ".0".
    if (!std::memchr(t, '.', size_t(end - t)) && !std::memchr(t, 'e', size_t(end - t)) &&
        !std::memchr(t, 'n', size_t(end - t))) {
        *end++ = '.';
        *end++ = '0';
    }
    sep();
    out_.insert(out_.end(), t, end);
}

// Binary packs the three numbers behind a single tag, 25 bytes in all. In text they are three
// plain reals, and the difference between position and vector is lost.
void Out::triple(double x, double y, double z, bool position) {
    if (binary_) {
        tag(position ? T_POSITION : T_VECTOR);
        for (double v : {x, y, z}) {
            uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            le(bits, 8);
        }
        return;
    }
    real(x);
    real(y);
    real(z);
}

// The two words appear in text alone; binary stores just the truth value. The reader has to pass
// the same pair in the same order, the false word first.
void Out::logical(bool v, const char* if_false, const char* if_true) {
    if (binary_) {
        tag(v ? T_TRUE : T_FALSE);
        return;
    }
    sep();
    put(v ? if_true : if_false);
}

void Out::word(const std::string& w) {
    if (binary_) {
        tag(T_IDENT);
        tag(static_cast<unsigned>(w.size()));
        put(w);
        return;
    }
    sep();
    put(w);
}

void Out::text(const std::string& s) {
    if (binary_) {
        // 255 is the longest length that one byte holds; from 256 on, the length takes four bytes.
        if (s.size() < 256) {
            tag(T_STR1);
            tag(static_cast<unsigned>(s.size()));
        } else {
            tag(T_STR4);
            le(s.size(), 4);
        }
        put(s);
        return;
    }
    sep();
    // The length counts bytes, and the single space after it belongs to the form. An empty text
    // still has that space: "@0 ".
    put((counted_texts(version_) ? "@" : "") + std::to_string(s.size()) + " " + s);
}

// An interval end without a limit is the false value alone, with no number after it. finite()
// writes the true value and then the number, and Rec::bound() reads both forms.
void Out::infinite() {
    if (binary_) {
        tag(T_FALSE);
        return;
    }
    sep();
    put("I");
}

void Out::finite(double v) {
    if (binary_) {
        tag(T_TRUE);
    } else {
        sep();
        put("F");
    }
    real(v);
}

void Out::open() {
    if (binary_) return tag(T_OPEN);
    sep();
    put("{");
}

void Out::close() {
    if (binary_) return tag(T_CLOSE);
    sep();
    put("}");
}

// The '#' closes the record for read_text(), and the line end after it makes the next record start
// on a fresh line.
void Out::end_record() {
    if (binary_) return tag(T_END);
    sep();
    put("#\n");
    fresh_ = true;
}

// The mark has no record end after it. In binary it is one name of 16 characters with its hyphens
// inside, not split as begin() would do; the reader compares the joined name, so either form
// matches.
void Out::finish() {
    if (binary_) {
        tag(T_IDENT);
        tag(16);
        put("End-of-ACIS-data");
        return;
    }
    put("End-of-ACIS-data\n");
}

// ---- splitting into records ----

Data::Data(const unsigned char* p, size_t n) : p_(p), n_(n) {
    // The leading bytes alone decide the form; data shorter than the tag is taken as text. The
    // bytes are used in place through p_, so they must outlive this object and the Rec readers
    // made from it.
    if (n >= kBinaryTagSize && std::memcmp(p, kBinaryTag, kBinaryTagSize) == 0) {
        binary_ = true;
        read_binary();
    } else {
        read_text();
    }
}

// Finds where each record begins and ends and keeps its type name. The values inside stay unread
// until a Rec goes through them.
void Data::read_text() {
    TextCursor c{p_, n_};
    long head[4] = {0, 0, 0, 0};
    for (long& v : head) {
        // blanks() does not cross a line end, so with fewer than four numbers on the line the next
        // token is empty and the header is refused, instead of a number being borrowed from the
        // line below.
        c.blanks();
        if (!parse_long(c.token(), v)) damaged("the SAT header's first line is damaged");
    }
    if (head[0] < 100 || head[0] > 100000) damaged("the SAT header names no known version");
    header_.version = int(head[0]);
    header_.records = head[1];
    header_.entities = head[2];
    header_.flags = head[3];
    c.line_end();
    // The product, modeler and date; a line that does not read so is taken as the product.
    {
        // Kept because counted() moves the cursor even when it fails.
        const size_t start = c.at;
        std::string a, b, d;
        if (c.counted(a) && c.counted(b) && c.counted(d)) {
            header_.product = a;
            header_.modeler = b;
            header_.date = d;
        } else {
            c.at = start;
            while (c.at < n_ && p_[c.at] != '\r' && p_[c.at] != '\n')
                ++c.at;
            header_.product.assign(reinterpret_cast<const char*>(p_ + start), c.at - start);
        }
        c.line_end();
    }
    double units[3];
    for (double& v : units) {
        c.blanks();
        if (!parse_real(c.token(), v)) damaged("the SAT header's units are damaged");
        v = checked(v, "the SAT header");
    }
    header_.units = units[0];
    header_.resabs = units[1];
    header_.resnor = units[2];
    c.line_end();
    // Later versions add a line of their own ("T ..."): skipped.
    for (;;) {
        // Each turn takes one record, an end mark or a skipped line. Here line ends are plain
        // white space, so a record may start anywhere.
        c.ws();
        if (c.at >= n_) break;
        const size_t start = c.at;
        std::string t = c.token();
        bool mark = false;
        for (const char* m : kEndMarks)
            mark = mark || t == m;
        if (mark) {
            // The mark's own line end belongs to the data.
            if (c.at < n_ && p_[c.at] == '\r') ++c.at;
            if (c.at < n_ && p_[c.at] == '\n') ++c.at;
            used_ = c.at;
            return;
        }
        // The written record number is dropped. Pointers go by the order of the records in the
        // data, so a wrong or repeated number here changes nothing.
        if (t.size() > 1 && t[0] == '-' && t[1] >= '0' && t[1] <= '9') {
            c.ws();
            t = c.token();
        } else if (records_.empty() && t == "T") {
            // Only before the first record; later on, "T" would be read as a type name.
            while (c.at < n_ && p_[c.at] != '\r' && p_[c.at] != '\n')
                ++c.at;
            continue;
        }
        // The name is empty when a '#' stands where a type should be.
        if (t.empty() || t.size() > 200) damaged("a SAT record has no type name");
        for (char ch : t)
            if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-'))
                damaged("a SAT record has a damaged type name");
        Span s;
        s.type = t;
        s.begin = c.at;
        // Up to the record's '#', stepping over counted texts whole.
        for (;;) {
            c.ws();
            if (c.at >= n_)
                damaged("record " + std::to_string(records_.size()) + " (" + t + ") is cut short");
            if (p_[c.at] == '#') break;
            // A '#' inside a counted text must not end the record: in "@3 a#b #" only the last one
            // does.
            if (p_[c.at] == '@') {
                std::string skipped;
                if (!c.counted(skipped))
                    damaged("a text in record " + std::to_string(records_.size()) + " (" + t +
                            ") is damaged");
                continue;
            }
            c.token();
            if (c.at < n_ && p_[c.at] == '#') break;
        }
        // The end leaves out the '#', so a Rec reaching it sees the end of its record.
        s.end = c.at;
        ++c.at;
        (void)start;
        records_.push_back(std::move(s));
    }
    // Data that stops between two records without an end mark is accepted, and all of it counts as
    // used.
    used_ = n_;
}

void Data::read_binary() {
    size_t at = kBinaryTagSize;
    auto need = [&](size_t k) {
        // `at` never passes n_, so the subtraction cannot wrap, whereas at + k could for a huge k.
        if (k > n_ - at) damaged("the SAT binary data is cut short");
    };
    need(16);
    header_.version = int(int32_t(get_le(p_ + at, 4)));
    header_.records = long(int32_t(get_le(p_ + at + 4, 4)));
    header_.entities = long(int32_t(get_le(p_ + at + 8, 4)));
    header_.flags = long(int32_t(get_le(p_ + at + 12, 4)));
    at += 16;
    if (header_.version < 100 || header_.version > 100000)
        damaged("the SAT header names no known version");
    // One value's size from its tag (strings and names with their lengths).
    auto value_size = [&](size_t pos) -> size_t {
        // Gives the size with the tag, so a one-byte-length string of 5 characters gives 1 + 1 + 5
        // = 7. Every value in a record is measured here against the end of the data, and that is
        // why Rec's binary readers can take payloads without checking bounds again.
        if (pos >= n_) damaged("the SAT binary data is cut short");
        const unsigned t = p_[pos];
        auto len = [&](int bytes) -> size_t {
            if (size_t(bytes) > n_ - pos - 1) damaged("the SAT binary data is cut short");
            return size_t(get_le(p_ + pos + 1, bytes));
        };
        size_t k = 0;
        switch (t) {
        case T_CHAR:
            k = 1;
            break;
        case T_SHORT:
            k = 2;
            break;
        case T_LONG:
        case T_FLOAT:
        case T_PTR:
        case T_ENUM:
            k = 4;
            break;
        case T_DOUBLE:
            k = 8;
            break;
        case T_TRUE:
        case T_FALSE:
        case T_OPEN:
        case T_CLOSE:
        case T_END:
            k = 0;
            break;
        case T_POSITION:
        case T_VECTOR:
            k = 24;
            break;
        case T_VECTOR2:
            k = 16;
            break;
        case T_STR1:
        case T_IDENT:
        case T_SUBIDENT:
            k = 1 + len(1);
            break;
        case T_STR2:
            k = 2 + len(2);
            break;
        case T_STR4:
        case T_STR4B:
            k = 4 + len(4);
            break;
        default:
            damaged("an unknown tag in the SAT binary data");
        }
        // Catches a payload, or a stated string length, that runs past the data.
        if (k > n_ - pos - 1) damaged("the SAT binary data is cut short");
        return 1 + k;
    };
    auto string_at = [&](size_t pos, std::string& out) {
        const unsigned t = p_[pos];
        const size_t k = value_size(pos);
        // The width of the length field. It is correct for string and name tags only, so callers
        // test the tag first. The returned size covers tag, length and characters, ready to be
        // added to the position.
        const size_t lb = t == T_STR2 ? 2 : (t == T_STR4 || t == T_STR4B) ? 4 : 1;
        out.assign(reinterpret_cast<const char*>(p_ + pos + 1 + lb), k - 1 - lb);
        return k;
    };
    std::string* texts[] = {&header_.product, &header_.modeler, &header_.date};
    for (std::string* s : texts) {
        need(1);
        const unsigned t = p_[at];
        if (t != T_STR1 && t != T_STR2 && t != T_STR4 && t != T_STR4B)
            damaged("the SAT binary header is damaged");
        at += string_at(at, *s);
    }
    double* reals[] = {&header_.units, &header_.resabs, &header_.resnor};
    for (double* r : reals) {
        need(9);
        if (p_[at] != T_DOUBLE) damaged("the SAT binary header is damaged");
        *r = checked(to_double(get_le(p_ + at + 1, 8)), "the SAT header");
        at += 9;
    }
    for (;;) {
        if (at >= n_) break;
        // The record's name: sub-names and a name.
        std::string name;
        for (;;) {
            // A name may come in several parts. Joining them with '-' gives the same type names as
            // text data, so the code after this needs no separate case for binary.
            need(1);
            const unsigned t = p_[at];
            if (t != T_IDENT && t != T_SUBIDENT) damaged("a SAT binary record has no type name");
            std::string part;
            at += string_at(at, part);
            if (!name.empty()) name += '-';
            name += part;
            if (t == T_IDENT) break;
            // Checked after each sub-name, so a long run of them cannot grow the name without
            // limit.
            if (name.size() > 200) damaged("a SAT binary record has a damaged type name");
        }
        bool mark = false;
        for (const char* m : kEndMarks)
            mark = mark || name == m;
        if (mark) {
            // No end tag follows a mark, so the data ends right after the name.
            used_ = at;
            return;
        }
        Span s;
        s.type = name;
        s.begin = at;
        for (;;) {
            if (at >= n_)
                damaged("record " + std::to_string(records_.size()) + " (" + name +
                        ") is cut short");
            // Tested only where a value starts. A byte of 17 inside a number or string is no
            // record end, since the scan steps over whole values.
            if (p_[at] == T_END) break;
            at += value_size(at);
        }
        s.end = at;
        ++at;
        records_.push_back(std::move(s));
    }
    used_ = n_;
}

// ---- reading one record ----

Rec::Rec(const Data& d, int index)
    : d_(d), p_(d.bytes()), at_(d.records()[size_t(index)].begin),
      end_(d.records()[size_t(index)].end), binary_(d.binary()), version_(d.header().version),
      type_(d.records()[size_t(index)].type), index_(index), nrec_(d.records().size()) {}

// Puts the record's number and type before the reason, as in "record 3 (plane-surface): a pointer
// is missing". The full name in the call is needed because this member hides the free function.
void Rec::damaged(const std::string& why) const {
    kernel::sat::damaged("record " + std::to_string(index_) + " (" + type_ + "): " + why);
}

void Rec::ws() {
    while (at_ < end_ && is_space(p_[at_]))
        ++at_;
}

// Returns pointers into the data itself, so numbers are parsed without a copy. The range is empty
// at the end of the record; callers use peek() first to be sure of at least one character.
std::pair<const char*, const char*> Rec::span() {
    ws();
    const size_t s = at_;
    while (at_ < end_ && !is_space(p_[at_]))
        ++at_;
    const char* b = reinterpret_cast<const char*>(p_);
    return {b + s, b + at_};
}

std::string Rec::token() {
    ws();
    const size_t s = at_;
    // A brace at the front is a token by itself, so "{name" gives "{" and then "name".
    if (at_ < end_ && (p_[at_] == '{' || p_[at_] == '}')) {
        ++at_;
    } else {
        while (at_ < end_ && !is_space(p_[at_]))
            ++at_;
    }
    return std::string(reinterpret_cast<const char*>(p_ + s), at_ - s);
}

// Tells the kind of the next value without taking it. In text it moves past white space, which the
// readers would skip anyway. An end tag or an unknown one reads as the end of the record.
Tok Rec::peek() {
    if (binary_) {
        if (at_ >= end_) return Tok::end;
        switch (p_[at_]) {
        case T_PTR:
            return Tok::ptr;
        case T_CHAR:
        case T_SHORT:
        case T_LONG:
            return Tok::integer;
        case T_FLOAT:
        case T_DOUBLE:
        case T_POSITION:
        case T_VECTOR:
        case T_VECTOR2:
            return Tok::real;
        case T_STR1:
        case T_STR2:
        case T_STR4:
        case T_STR4B:
            return Tok::text;
        case T_TRUE:
        case T_FALSE:
        case T_ENUM:
            return Tok::logical;
        case T_IDENT:
        case T_SUBIDENT:
            return Tok::word;
        case T_OPEN:
            return Tok::open;
        case T_CLOSE:
            return Tok::close;
        default:
            return Tok::end;
        }
    }
    ws();
    if (at_ >= end_) return Tok::end;
    const unsigned char c = p_[at_];
    if (c == '$') return Tok::ptr;
    if (c == '@') return Tok::text;
    if (c == '{') return Tok::open;
    if (c == '}') return Tok::close;
    // "12" is a whole number, "12.0" and "1e5" are reals. The letters n and i make "-inf" and
    // "-nan" reals too, and real() then refuses them by its range check.
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
        size_t i = at_;
        bool real = false;
        while (i < end_ && !is_space(p_[i])) {
            real = real || p_[i] == '.' || p_[i] == 'e' || p_[i] == 'E' || p_[i] == 'n' ||
                   p_[i] == 'i';
            ++i;
        }
        return real ? Tok::real : Tok::integer;
    }
    return Tok::word;
}

int Rec::ptr() {
    long v = 0;
    if (binary_) {
        if (peek() != Tok::ptr) damaged("a pointer is missing");
        v = long(int32_t(get_le(p_ + at_ + 1, 4)));
        at_ += 5;
    } else {
        if (peek() != Tok::ptr) damaged("a pointer is missing");
        const auto [b, e] = span();
        // Starts after the '$' and must use up the token: "$" alone and "$5x" are both refused.
        const auto r = std::from_chars(b + 1, e, v);
        if (r.ec != std::errc() || r.ptr != e) damaged("a damaged pointer");
    }
    // The result is either -1 or a valid index into the records. With 10 records, 9 passes and 10
    // does not.
    if (v < -1 || v >= long(nrec_)) damaged("a pointer to no record");
    return int(v);
}

// Binary values of one, two or four bytes are widened with their sign, so a one-byte FF gives -1.
// In text, a number too large for long is refused by from_chars.
long Rec::integer() {
    if (binary_) {
        const Tok k = peek();
        if (k != Tok::integer) damaged("a whole number is missing");
        const unsigned t = p_[at_];
        long v = 0;
        if (t == T_CHAR)
            v = long(int8_t(p_[at_ + 1])), at_ += 2;
        else if (t == T_SHORT)
            v = long(int16_t(get_le(p_ + at_ + 1, 2))), at_ += 3;
        else
            v = long(int32_t(get_le(p_ + at_ + 1, 4))), at_ += 5;
        return v;
    }
    if (peek() != Tok::integer) damaged("a whole number is missing");
    long v = 0;
    const auto [b, e] = span();
    // from_chars takes no leading '+', so it is stepped over.
    const auto r = std::from_chars(b + (*b == '+' ? 1 : 0), e, v);
    if (r.ec != std::errc() || r.ptr != e) damaged("a damaged whole number");
    return v;
}

double Rec::real() {
    double v = 0;
    if (binary_) {
        const Tok k = peek();
        // 0 is none of the tags, so at the end of the record this ends in the error below without
        // a read past it.
        const unsigned t = at_ < end_ ? p_[at_] : 0;
        // A whole number is accepted where a real is expected, in text as well as in binary.
        if (k == Tok::integer) return double(integer());
        if (t == T_DOUBLE) {
            v = to_double(get_le(p_ + at_ + 1, 8));
            at_ += 9;
        } else if (t == T_FLOAT) {
            float f = 0;
            const uint32_t bits = uint32_t(get_le(p_ + at_ + 1, 4));
            std::memcpy(&f, &bits, sizeof f);
            v = f;
            at_ += 5;
        } else {
            damaged("a number is missing");
        }
    } else {
        const Tok k = peek();
        if (k != Tok::real && k != Tok::integer) damaged("a number is missing");
        const auto [b, e] = span();
        const auto r = std::from_chars(b + (*b == '+' ? 1 : 0), e, v);
        if (r.ec != std::errc() || r.ptr != e) {
            // A second try for forms from_chars turns down, such as 1e-400, which is too small for
            // a double: strtod gives a value at or near zero. For 1e999 it gives infinity, which
            // the range check refuses.
            if (!parse_real(std::string(b, e), v)) damaged("a damaged number");
        }
    }
    if (!std::isfinite(v) || std::fabs(v) > kRealLimit) damaged("a number out of range");
    return v;
}

void Rec::triple(double v[3]) {
    // Either tag will do, as both have the same payload. Anything else is read as three separate
    // numbers, which is also the text form.
    if (binary_ && at_ < end_ && (p_[at_] == T_POSITION || p_[at_] == T_VECTOR)) {
        for (int i = 0; i < 3; ++i) {
            v[i] = to_double(get_le(p_ + at_ + 1 + 8 * i, 8));
            if (!std::isfinite(v[i]) || std::fabs(v[i]) > kRealLimit)
                damaged("a number out of range");
        }
        at_ += 25;
        return;
    }
    for (int i = 0; i < 3; ++i)
        v[i] = real();
}

// Binary may hold a truth tag, a number in which all but 0 means true, or one of the two words. In
// text only the words count, and any other word is an error, not false.
bool Rec::logical(const char* if_false, const char* if_true) {
    if (binary_) {
        const unsigned t = at_ < end_ ? p_[at_] : 0;
        if (t == T_TRUE || t == T_FALSE) {
            ++at_;
            return t == T_TRUE;
        }
        if (t == T_ENUM) {
            const long v = long(int32_t(get_le(p_ + at_ + 1, 4)));
            at_ += 5;
            return v != 0;
        }
        if (t == T_IDENT) {
            const std::string w = word();
            if (w == if_true) return true;
            if (w == if_false) return false;
        }
        damaged(std::string("\"") + if_false + "\" or \"" + if_true + "\" is missing");
    }
    if (peek() != Tok::word)
        damaged(std::string("\"") + if_false + "\" or \"" + if_true + "\" is missing");
    const std::string w = token();
    if (w == if_true) return true;
    if (w == if_false) return false;
    damaged("\"" + w + "\" where \"" + if_false + "\" or \"" + if_true + "\" belongs");
}

std::string Rec::word() {
    if (binary_) {
        if (peek() != Tok::word) damaged("a name is missing");
        // The length is the single byte after the tag, so a name takes 2 + k bytes in all.
        const size_t k = p_[at_ + 1];
        std::string w(reinterpret_cast<const char*>(p_ + at_ + 2), k);
        at_ += 2 + k;
        return w;
    }
    if (peek() != Tok::word) damaged("a name is missing");
    return token();
}

std::string Rec::text() {
    if (binary_) {
        if (peek() != Tok::text) damaged("a text is missing");
        const unsigned t = p_[at_];
        const size_t lb = t == T_STR2 ? 2 : (t == T_STR4 || t == T_STR4B) ? 4 : 1;
        const size_t k = size_t(get_le(p_ + at_ + 1, int(lb)));
        std::string s(reinterpret_cast<const char*>(p_ + at_ + 1 + lb), k);
        at_ += 1 + lb + k;
        return s;
    }
    // Does not ask peek(), because in versions without the '@' a text like "5 hello" looks like a
    // whole number.
    ws();
    if (at_ < end_ && p_[at_] == '@')
        ++at_;
    else if (counted_texts(version_))
        damaged("a text is missing");
    const size_t s = at_;
    while (at_ < end_ && p_[at_] >= '0' && p_[at_] <= '9' && at_ - s < 9)
        ++at_;
    if (at_ == s || at_ >= end_ || p_[at_] != ' ') damaged("a damaged text");
    const size_t k = std::strtoul(
        std::string(reinterpret_cast<const char*>(p_ + s), at_ - s).c_str(), nullptr, 10);
    ++at_;
    // Measured against the record's end, so a wrong length cannot reach into the next record.
    if (k > end_ - at_) damaged("a text runs past its record");
    std::string out(reinterpret_cast<const char*>(p_ + at_), k);
    at_ += k;
    return out;
}

// True means that v was set. For an unlimited end it returns false and leaves v untouched, so the
// caller must look at the result first.
bool Rec::bound(double& v) {
    if (binary_) {
        if (logical("I", "F")) {
            v = real();
            return true;
        }
        return false;
    }
    const std::string w = word();
    if (w == "I") return false;
    if (w == "F") {
        v = real();
        return true;
    }
    damaged("a damaged interval");
}

void Rec::open() {
    if (peek() != Tok::open) damaged("'{' is missing");
    if (binary_)
        ++at_;
    else
        token();
}

void Rec::close() {
    if (peek() != Tok::close) damaged("'}' is missing");
    if (binary_)
        ++at_;
    else
        token();
}

// Steps over one value of whatever kind; a subtype in braces counts as one value, with everything
// in it. Texts go through text(), since their spaces would split them into several tokens.
void Rec::skip() {
    switch (peek()) {
    case Tok::end:
        damaged("the record ends too early");
    case Tok::open:
        open();
        skip_to_close();
        return;
    case Tok::close:
        damaged("an unexpected '}'");
    case Tok::text:
        text();
        return;
    default:
        break;
    }
    if (binary_) {
        const unsigned t = p_[at_];
        size_t k = 0;
        // These sizes must agree with those in read_binary(), or the position ends up inside a
        // value and everything after it is misread.
        switch (t) {
        case T_CHAR:
            k = 1;
            break;
        case T_SHORT:
            k = 2;
            break;
        case T_LONG:
        case T_FLOAT:
        case T_PTR:
        case T_ENUM:
            k = 4;
            break;
        case T_DOUBLE:
            k = 8;
            break;
        case T_POSITION:
        case T_VECTOR:
            k = 24;
            break;
        case T_VECTOR2:
            k = 16;
            break;
        case T_IDENT:
        case T_SUBIDENT:
            k = 1 + p_[at_ + 1];
            break;
        default:
            k = 0;
        }
        at_ += 1 + k;
        return;
    }
    token();
}

void Rec::skip_to_close() {
    // Starts at 1 because the caller has already taken the opening brace. In "a { b } c }" the
    // depth goes 1, 2, 1, 0, and reading stops after the last brace. Inner braces are counted here
    // and never reach skip(), so deep nesting does not deepen the call stack.
    int depth = 1;
    for (;;) {
        switch (peek()) {
        case Tok::end:
            damaged("a subtype never closes");
        case Tok::open:
            open();
            ++depth;
            break;
        case Tok::close:
            close();
            if (--depth == 0) return;
            break;
        default:
            skip();
        }
    }
}

// Counts ahead and then returns to where it started: for "$-1 $4 7" the answer is 2, with nothing
// taken. The pointers are read by ptr(), so a bad one raises here.
int Rec::leading_pointers() {
    const size_t keep = at_;
    int k = 0;
    while (peek() == Tok::ptr) {
        ptr();
        ++k;
    }
    at_ = keep;
    return k;
}

// Checks a count before the caller loops or allocates by it. With 100 bytes left and `least` 4 the
// limit is 100 / 4 + 1 = 26, so 26 passes and 27 is refused. A `least` of 0 turns the upper limit
// off; negative counts are still refused.
long Rec::count(size_t least) {
    const long k = integer();
    // Every counted item takes at least `least` bytes of what is left.
    if (k < 0 || (least && size_t(k) > (end_ - at_) / least + 1)) damaged("a count too large");
    return k;
}

} // namespace kernel::sat
