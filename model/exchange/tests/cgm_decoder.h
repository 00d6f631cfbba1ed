#pragma once
// An independent reader of binary CGM elements (ISO 8632-3, clause 5): the header word, the
// long form, the pad octet of odd parameter lists. It knows nothing of our encoder.

#include <cstdint>
#include <string>
#include <vector>

struct CgmElement {
    int cls = 0, id = 0;
    std::vector<unsigned char> params;
    size_t offset = 0; // of the header word
    bool longForm = false;

    int I16(size_t at) const {
        if (at + 1 >= params.size()) return 0;
        return int16_t(uint16_t(params[at] << 8 | params[at + 1]));
    }
    int U8(size_t at) const { return at < params.size() ? params[at] : 0; }
    // A string parameter at `at`: the length octet (255: a 16-bit length follows) and the text.
    std::string Str(size_t at) const {
        size_t n = U8(at), from = at + 1;
        if (n == 255) {
            n = size_t(uint16_t(I16(at + 1)) & 0x7FFF);
            from = at + 3;
        }
        if (from > params.size()) return {};
        return std::string(params.begin() + long(from),
                           params.begin() + long(std::min(params.size(), from + n)));
    }
};

// The elements of a metafile; false (with what was read so far) on a truncated element.
inline bool CGM_Decode(const std::string& bytes, std::vector<CgmElement>* out) {
    size_t at = 0;
    const auto word = [&](size_t p) {
        return unsigned(uint8_t(bytes[p])) << 8 | uint8_t(bytes[p + 1]);
    };
    while (at + 1 < bytes.size()) {
        CgmElement e;
        e.offset = at;
        const unsigned w = word(at);
        at += 2;
        e.cls = int(w >> 12);
        e.id = int((w >> 5) & 0x7F);
        size_t len = w & 0x1F;
        if (len == 31) {
            if (at + 1 >= bytes.size()) return false;
            const unsigned l = word(at);
            at += 2;
            if (l & 0x8000) return false; // partitions are not written by anyone we read
            len = l & 0x7FFF;
            e.longForm = true;
        }
        if (at + len > bytes.size()) return false;
        e.params.assign(bytes.begin() + long(at), bytes.begin() + long(at + len));
        at += len + (len % 2);
        out->push_back(e);
    }
    return at == bytes.size();
}

// Element names by class and id, for the listings the tests compare.
inline std::string CGM_Name(const CgmElement& e) {
    struct N {
        int c, i;
        const char* name;
    } static const kNames[] = {{0, 0, "NO-OP"},
                               {0, 1, "BEGIN METAFILE"},
                               {0, 2, "END METAFILE"},
                               {0, 3, "BEGIN PICTURE"},
                               {0, 4, "BEGIN PICTURE BODY"},
                               {0, 5, "END PICTURE"},
                               {1, 1, "METAFILE VERSION"},
                               {1, 2, "METAFILE DESCRIPTION"},
                               {1, 7, "COLOUR PRECISION"},
                               {1, 8, "COLOUR INDEX PRECISION"},
                               {1, 9, "MAXIMUM COLOUR INDEX"},
                               {1, 11, "METAFILE ELEMENT LIST"},
                               {1, 13, "FONT LIST"},
                               {2, 2, "COLOUR SELECTION MODE"},
                               {2, 6, "VDC EXTENT"},
                               {4, 1, "POLYLINE"},
                               {4, 4, "TEXT"},
                               {4, 7, "POLYGON"},
                               {4, 12, "CIRCLE"},
                               {4, 13, "CIRCULAR ARC 3 POINT"},
                               {4, 17, "ELLIPSE"},
                               {5, 4, "LINE COLOUR"},
                               {5, 10, "TEXT FONT INDEX"},
                               {5, 14, "TEXT COLOUR"},
                               {5, 15, "CHARACTER HEIGHT"},
                               {5, 22, "INTERIOR STYLE"},
                               {5, 23, "FILL COLOUR"},
                               {5, 27, "EDGE TYPE"},
                               {5, 28, "EDGE WIDTH"},
                               {5, 29, "EDGE COLOUR"},
                               {5, 30, "EDGE VISIBILITY"},
                               {5, 34, "COLOUR TABLE"}};
    for (const N& n : kNames)
        if (n.c == e.cls && n.i == e.id) return n.name;
    return "class " + std::to_string(e.cls) + " id " + std::to_string(e.id);
}
