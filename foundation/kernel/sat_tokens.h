#pragma once
// Inside the modeler layer only: the tokens of SAT data, text or binary. The writer puts out
// records of typed values; the reader splits data into records and hands out their values one
// by one, checking each against the record it lies in and against what is left.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/kernel/options.h"

namespace kernel::sat {

// The version a save writes as it appears in the header (4.0 is 400, 7.0 is 700).
// From 7.0 on, texts are counted with '@', records carry their index and every entity a
// history number after its attribute pointer.
inline bool counted_texts(int version) {
    return version >= 700;
}
inline bool has_history(int version) {
    return version >= 700;
}
// From 6.0 on, edges carry their parameters; from 7.0 on their convexity.
inline bool edge_params(int version) {
    return version >= 600;
}

struct Header {
    int version = 700;
    long records = 0, entities = 0, flags = 0;
    std::string product, modeler, date;
    double units = 25.4, resabs = 1e-6, resnor = 1e-10;
};

class Out {
public:
    Out(bool binary, int version) : binary_(binary), version_(version) {}
    void header(const Header& h);
    void begin(const std::string& type, int index);
    void ptr(int index);
    void integer(long v);
    void real(double v);
    void triple(double x, double y, double z, bool position);
    void logical(bool v, const char* if_false, const char* if_true);
    void word(const std::string& w);
    void text(const std::string& s);
    void infinite(); // an unbounded end of an interval
    void finite(double v);
    void open();
    void close();
    void end_record();
    void finish();
    std::vector<unsigned char>& data() { return out_; }
    int version() const { return version_; }

private:
    void put(const std::string& s);
    void sep();
    void tag(unsigned t) { out_.push_back(static_cast<unsigned char>(t)); }
    void le(uint64_t v, int bytes);
    bool binary_;
    int version_;
    bool fresh_ = true; // at the start of a text line
    std::vector<unsigned char> out_;
};

enum class Tok { none, ptr, integer, real, word, text, logical, open, close, end };

// A record found in the data: its type name and the bytes of its values.
struct Span {
    std::string type;
    size_t begin = 0, end = 0;
};

// Reads the header and splits the data into records. Damage raises BAD_ARGUMENT through
// kernel::fail with a message naming what is wrong.
class Data {
public:
    Data(const unsigned char* p, size_t n);
    const Header& header() const { return header_; }
    const std::vector<Span>& records() const { return records_; }
    bool binary() const { return binary_; }
    const unsigned char* bytes() const { return p_; }
    size_t size() const { return n_; }
    // Where the data ended (just past its end marker, or the end of the bytes).
    size_t used() const { return used_; }

private:
    void read_text();
    void read_binary();
    const unsigned char* p_;
    size_t n_;
    size_t used_ = 0;
    bool binary_ = false;
    Header header_;
    std::vector<Span> records_;
};

// The values of one record, read in order. Every read checks the kind of the next value; a
// wrong kind, a value out of range or running past the record's end raises BAD_ARGUMENT naming
// the record.
class Rec {
public:
    Rec(const Data& d, int index);
    const std::string& type() const { return type_; }
    int index() const { return index_; }
    Tok peek();
    bool at_end() { return peek() == Tok::end; }
    int ptr(); // -1 or the index of a record of the data
    long integer();
    double real();
    void triple(double v[3]);
    bool logical(const char* if_false, const char* if_true);
    std::string word();
    std::string text();
    // One end of an interval: false when unbounded.
    bool bound(double& v);
    void open();
    void close();
    void skip();              // one value, a subtype with all it holds
    void skip_to_close();     // the rest of the open subtype and its closing brace
    int leading_pointers();   // how many pointers come next
    long count(size_t least); // a count that what is left of the record can hold
    size_t left() const { return end_ - at_; }
    [[noreturn]] void damaged(const std::string& why) const;

private:
    void ws();
    std::string token();                        // text: up to white space or '#'
    std::pair<const char*, const char*> span(); // the next token's bytes, taken
    const Data& d_;
    const unsigned char* p_;
    size_t at_, end_;
    bool binary_;
    int version_;
    std::string type_;
    int index_;
    size_t nrec_;
};

// Reals beyond this size, or not finite, are refused as damage.
inline constexpr double kRealLimit = SPAresmax;

} // namespace kernel::sat
