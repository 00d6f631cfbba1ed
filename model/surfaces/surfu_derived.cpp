// Operation nodes, derived surfaces, the plane section of facets, one surface per body and the
// surface-grid import.

#include "model/surfaces/surfu_derived.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"

#include "foundation/base/kvolist.h"
#include "foundation/base/strutil.h"
#include "foundation/ui/prompt.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkreplace.h"
#include "model/geometry/isect.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_booleans.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_imprint.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_project_isect.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_strings.h"
#include "model/modeler/gei_surface_combine.h"
#include "model/modeler/prof_builder.h"
#include "model/solids/solid.h"
#include "model/solids/solidutil.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/surfutil.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include <sys/stat.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr unsigned kImportStarted = kStr4381_ReadingSurfaceGrid;
constexpr unsigned kImportUnreadable = 4382;
constexpr unsigned kImportDone = kStr4383_SurfaceGridWasRead;
constexpr unsigned kImportBadCounts = 97600;
constexpr unsigned kImportMismatch = 97601;
constexpr unsigned kImportFitFailed = kStr97602_NoSurfaceCouldBe;
// The most grid points a file may ask for: a 10000 x 10000 grid.
constexpr long kMaxGridPoints = 100000000L;
// The most points whose memory an import keeps for the next.
constexpr std::size_t kKeptGridPoints = 250000;

EntData* Parent(EntData* s, short kind, long n) {
    EntData* p = nullptr;
    if (!LINK_GetPLink(s->m_links, kind, n, &p)) return nullptr;
    return p;
}

void Children(EntData* s, short kind, kvoList& out) {
    for (long n = 1;; ++n) {
        EntData* c = nullptr;
        if (!LINK_GetCLink(s->m_links, kind, n, &c) || !c) break;
        out.Add(c);
    }
}

// A hidden surface input that gave nothing shows again.
void ShowInputAgain(EntData* input) {
    if (input && input->m_flags.type == ENT_ASURF && input->m_flags.membership != 0)
        input->m_flags.membership = 0;
}

// The new curves in place of the node's children by its replacement mode.
void Replace(ASurfClass* node, kvoList& curves, short kind) {
    if (node->m_s1 == 0) {
        LINK_RepaceLinks(node, &curves, kind);
    } else if (node->m_s1 == 2) {
        kvoList old;
        Children(node, kind, old);
        LINK_ReplaceEdgeLinks(&old, &curves, node, 1, kind);
    } else {
        for (long i = 0; i < curves.Qty(); ++i)
            delete static_cast<EntData*>(curves.Data(i));
        curves.Reset();
    }
}

// Reads a number at p, before end (leading blanks skipped), in the C form whatever the locale.
template <class T> bool Number(const char*& p, const char* end, T* out) {
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '+') ++p;
    const std::from_chars_result r = std::from_chars(p, end, *out);
    if (r.ec != std::errc()) return false;
    p = r.ptr;
    return true;
}

// The text being read is followed by this many zero bytes, so that its plain decimals are read
// without bounds: eight bytes can be loaded wherever a digit may stand.
constexpr std::size_t kTextPad = 16;

constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The unsigned plain decimal at q (digits, then perhaps a '.' and more digits): up to 19 digits
// make an exact integer over an exact power of ten, and their one division rounds as the full
// conversion does. Where it ends, or null for any other form. Integer parts are short in grid
// files, so their digits are read one by one; the first eight decimals are read together.
inline const char* Unsigned(const char* q, double* out) {
    static_assert(std::endian::native == std::endian::little, "the lanes are read little-endian");
    std::uint64_t w = 0;
    const char* const first = q;
    for (; unsigned(*q - '0') < 10; ++q)
        w = w * 10 + std::uint64_t(*q - '0');
    const std::ptrdiff_t digits = q - first;
    std::ptrdiff_t decimals = 0;
    if (*q == '.') {
        const char* const point = ++q;
        std::uint64_t v;
        std::memcpy(&v, q, 8);
        // All eight bytes '0' to '9' (little-endian lanes), then their value in three folds.
        if (((v & 0xF0F0F0F0F0F0F0F0) | (((v + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) ==
            0x3333333333333333) {
            v = (v & 0x0F0F0F0F0F0F0F0F) * 2561 >> 8;
            v = (v & 0x00FF00FF00FF00FF) * 6553601 >> 16;
            w = w * 100000000 + ((v & 0x0000FFFF0000FFFF) * 42949672960001 >> 32);
            q += 8;
        }
        for (; unsigned(*q - '0') < 10; ++q)
            w = w * 10 + std::uint64_t(*q - '0');
        decimals = q - point;
        if (decimals == 0) return nullptr;
    }
    // Past 19 digits w has wrapped; those, and any exponent, are the full conversion's.
    if (digits == 0 || digits + decimals > 19 || w > (std::uint64_t(1) << 53) || (*q | 0x20) == 'e')
        return nullptr;
    *out = double(w) / kTens[decimals];
    return q;
}

// A plain decimal at q ("-0.123456789", blanks before it skipped), as grid files hold them, read
// exactly as the full conversion reads it. It never reads past a line's end (no blank, digit or
// sign is one). Where it ends, or null for any other form, which the line's reading with
// Number() takes instead; inlined, as the import's reading is mostly this.
inline __attribute__((always_inline)) const char* Plain(const char* q, double* out) {
    while (*q == ' ' || *q == '\t')
        ++q;
    const bool negative = *q == '-';
    q += negative;
    double v;
    const char* e = Unsigned(q, &v);
    if (!e) return nullptr;
    *out = negative ? -v : v;
    return e;
}

// Eight bytes of text as one little-endian word: the first character in the lowest byte.
inline std::uint64_t Word(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

constexpr std::uint64_t kLanes30 = 0x3030303030303030;
constexpr std::uint64_t kLanes76 = 0x7676767676767676;
constexpr std::uint64_t kLanes80 = 0x8080808080808080;

// The top bit of every byte of x (a word of text xor '0') that is no digit: digits become 0 to
// 9 and only they stay below 10. A carry out of a byte that is no digit may mark the bytes
// above it, which only ever lie past the first such byte.
inline std::uint64_t NonDigits(std::uint64_t x) {
    return ((x + kLanes76) | x) & kLanes80;
}

// The value of eight digit values (0 to 9, the first in the lowest byte), folded in pairs.
inline std::uint64_t Digits8(std::uint64_t v) {
    v = v * 2561 >> 8 & 0x00FF00FF00FF00FF;
    v = v * 6553601 >> 16 & 0x0000FFFF0000FFFF;
    return v * 42949672960001 >> 32;
}

// The values of two such words, a and b: with SSE2 (x86-64's baseline) both are folded in one
// register.
struct Digits8Pair {
    std::uint64_t a, b;
};
inline Digits8Pair Digits8x2(std::uint64_t a, std::uint64_t b) {
#if defined(__SSE2__) && defined(__x86_64__)
    __m128i v = _mm_set_epi64x(std::int64_t(b), std::int64_t(a));
    // Each pair of bytes 10 * first + second (the high byte of first + 256 * that, as 256 *
    // 2561 is 256 modulo 65536), then pairs of those by 100, then by 10000.
    __m128i pairs = _mm_set1_epi16(2561);
#if defined(__GNUC__)
    // One multiply, which the compiler would otherwise spell as four shifts and adds.
    __asm__("" : "+x"(pairs));
#endif
    v = _mm_srli_epi16(_mm_mullo_epi16(v, pairs), 8);
    v = _mm_madd_epi16(v, _mm_set1_epi32(0x00010064));
    v = _mm_packs_epi32(v, v);
    v = _mm_madd_epi16(v, _mm_set1_epi32(0x00012710));
    const std::uint64_t both = std::uint64_t(_mm_cvtsi128_si64(v));
    return {both & 0xFFFFFFFF, both >> 32};
#else
    return {Digits8(a), Digits8(b)};
#endif
}

constexpr std::uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// Each power of ten up to 1e14 and its negative, in pairs: a negative decimal's digits are
// divided by the negative power, which is the negative of the quotient exactly.
constexpr auto kSignedTens = [] {
    struct Table {
        double at[30];
    } t{};
    for (int i = 0; i < 15; ++i) {
        t.at[2 * i] = kTens[i];
        t.at[2 * i + 1] = -kTens[i];
    }
    return t;
}();

// Where the last decimals read ended in their words, for the two lengths of decimals below,
// and for those with one digit before the point or, apart, with more: the next one most often
// ends at the same byte. A check that it does leaves the next number's place depending on
// nothing found in the text, which the processor then need not wait for; only a number that
// ends elsewhere finds its end.
struct DecimalEnds {
    // The stop marks (see NonDigits) of the word up to the end's byte, the mark there, the
    // digits before it, the shift that moves them to the word's top (less eight), the power
    // of ten the head's value takes before the tail's is added and the powers the digits are
    // divided by (positive, negative).
    struct Guess {
        std::uint64_t marks, mark;
        unsigned digits, shift;
        std::uint64_t power;
        const double* tens;
    };
    // The digits before the point (1 to 7) and the first word's bytes that hold them.
    unsigned whole;
    std::uint64_t wholeBytes;
    Guess tail, head;

    explicit DecimalEnds(unsigned digits)
        : whole(digits), wholeBytes((std::uint64_t(1) << 8 * digits) - 1), tail(Tail(63)),
          head(Head(std::min(8 * digits + 15, 63u))) {}

    // The guesses of an end whose mark is bit stop of its word: the tail's, the head's eight
    // digits before it, and the head's, with a decimal at least (so that a guess taken shows
    // the digits before the point are digits).
    Guess Tail(unsigned stop) const {
        const std::uint64_t mark = std::uint64_t(1) << stop;
        const unsigned more = stop >> 3;
        return {(mark << 1) - 1, mark,          more,
                63 ^ stop,       kPowers[more], &kSignedTens.at[2 * (8 - whole + more)]};
    }
    Guess Head(unsigned stop) const {
        const std::uint64_t mark = std::uint64_t(1) << stop;
        const unsigned digits = stop >> 3;
        if (digits <= whole) return {~std::uint64_t(0), 0, 0, 0, 0, nullptr}; // never taken
        return {(mark << 1) - 1, mark, digits, 63 ^ stop, 1, &kSignedTens.at[2 * (digits - whole)]};
    }
};

struct GridEnds {
    DecimalEnds one{1};
    DecimalEnds more{2};
};

// The decimal grid files mostly hold, at p: a '-' perhaps, 1 to 7 digits, '.' and decimals,
// 15 digits at most, read without a loop: an exact integer over an exact power of ten, so the
// one division rounds as the full conversion does. Where it ends (the first character that is
// no digit, which the caller must check), or null for any other form, a blank at p among them.
// The point's byte is taken out, so that the first eight digits are one word, and the next
// eight bytes are the other; the digits of either that end before its last byte are those
// before its first byte that is no digit, moved to its top. Nothing is loaded past 15 bytes
// after the point, nor past 7 after p before it is seen: inside the text's zero padding. One
// digit before the point, the most common, has a path of its own.
template <bool kOne>
inline __attribute__((always_inline)) const char* DecimalAt(const char* q, bool negative,
                                                            double* out, DecimalEnds& ends) {
    std::uint64_t head;
    if constexpr (kOne) {
        head = Word(q + 1) ^ (kLanes30 ^ '.') ^ static_cast<unsigned char>(q[0]);
    } else {
        if (q[ends.whole] != '.') [[unlikely]] {
            const unsigned whole = unsigned(std::countr_zero(NonDigits(Word(q) ^ kLanes30) |
                                                             (std::uint64_t(1) << 63))) >>
                                   3;
            if (whole < 2 || q[whole] != '.') return nullptr;
            ends = DecimalEnds(whole);
        }
        head = ((Word(q) & ends.wholeBytes) | (Word(q + 1) & ~ends.wholeBytes)) ^ kLanes30;
    }
    const std::uint64_t headStops = NonDigits(head);
    std::uint64_t w;
    const double* tens;
    const char* end;
    if (headStops == 0) {
        const std::uint64_t tail = Word(q + 9) ^ kLanes30;
        const std::uint64_t tailStops = NonDigits(tail);
        if ((tailStops & ends.tail.marks) != ends.tail.mark) [[unlikely]] {
            // The top bit stands in for a ninth byte: eight digits there leave the end at the
            // last one, which the caller then refuses as the number's end.
            ends.tail = ends.Tail(unsigned(std::countr_zero(tailStops | (std::uint64_t(1) << 63))));
        }
        // Shifted by 8 * (8 - digits), in two steps as that is 64 when there are none.
        const Digits8Pair v = Digits8x2(head, tail << 8 << ends.tail.shift);
        w = v.a * ends.tail.power + v.b;
        tens = ends.tail.tens;
        end = q + 9 + ends.tail.digits;
    } else {
        if ((headStops & ends.head.marks) != ends.head.mark) [[unlikely]] {
            const unsigned stop = unsigned(std::countr_zero(headStops));
            // A byte before the point that is no digit, or no decimal: the full conversion's.
            if (stop >> 3 <= (kOne ? 1 : ends.whole)) return nullptr;
            ends.head = ends.Head(stop);
        }
        w = Digits8(head << 8 << ends.head.shift);
        tens = ends.head.tens;
        end = q + 1 + ends.head.digits;
    }
    *out = double(std::int64_t(w)) / tens[negative];
    return end;
}

// More digits before the point, apart from the common path so as not to crowd it.
[[gnu::noinline]] const char* WideDecimal(const char* q, bool negative, double* out,
                                          DecimalEnds& ends) {
    return DecimalAt<false>(q, negative, out, ends);
}

inline __attribute__((always_inline)) const char* Decimal(const char* p, double* out,
                                                          GridEnds& ends) {
    const bool negative = *p == '-';
    const char* const q = p + negative;
    if (q[1] == '.') [[likely]]
        return DecimalAt<true>(q, negative, out, ends.one);
    return WideDecimal(q, negative, out, ends.more);
}

inline bool Blank(char c) {
    return c == ' ' || c == '\t';
}

const char* SpacedPointLine(const char* from, Pt3D* pt, GridEnds& ends);

// A point line of three such decimals at from and its line end, read as the general reading
// below reads it: where the next line starts, or null for any other line, which that reading
// then takes. Runs of blanks (and the check that the line's first 255 characters hold its
// numbers) are left to a second reading of the line, taken only where a number would start
// at a blank, as a single blank between numbers is the common case. It reads nothing past a
// line's first 255 characters and the padding after them.
template <bool kRuns> inline const char* PointLine(const char* from, Pt3D* pt, GridEnds& ends) {
    double* const values[3] = {&pt->x, &pt->y, &pt->z};
    const char* at = from;
    // Unrolled, so that each number's reading stays inline.
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        if (kRuns)
            while (Blank(*at))
                ++at;
        const char* const q = Decimal(at, values[k], ends);
        if (!q) return !kRuns && Blank(*at) ? SpacedPointLine(from, pt, ends) : nullptr;
        if (k == 2) {
            if ((*q != '\n' && *q != '\r') || (kRuns && q - from > 255)) return nullptr;
            return q + 1;
        }
        if (!Blank(*q)) return nullptr;
        at = q + 1;
    }
    return nullptr;
}

[[gnu::noinline]] const char* SpacedPointLine(const char* from, Pt3D* pt, GridEnds& ends) {
    return PointLine<true>(from, pt, ends);
}

// Point lines of the common form from at on, while they start before limit, into slot on up
// to full: where the reading stopped (at limit or at a line of another form), slot moved on.
// Apart from the rest of the reading, so that its registers are all the numbers'.
[[gnu::noinline]] const char* PointLines(const char* at, const char* limit, Pt3D*& slot, Pt3D* full,
                                         GridEnds& ends) {
    Pt3D* to = slot;
    while (at < limit && to < full) {
        const char* const next = PointLine<false>(at, to, ends);
        if (!next) break;
        at = next;
        ++to;
    }
    slot = to;
    return at;
}

// A file read through one buffer of kChunk bytes, followed by kTextPad zero bytes. The buffer
// is kept from one import to the next (imports run on the one thread), so that an import maps
// no fresh memory for it and frees none before the next.
class GridText {
public:
    static constexpr std::size_t kChunk = std::size_t(1) << 16;
    struct Span {
        const char* at;
        const char* end;
    };

    explicit GridText(FILE* f) : file_(f), buffer_(Kept()) {
        if (buffer_) std::memset(buffer_, 0, kTextPad);
    }
    bool Ready() const { return buffer_ != nullptr; }
    bool Done() const { return done_; }
    bool Failed() const { return failed_; }
    Span Empty() const { return {buffer_, buffer_}; }
    // The text from at to end moved to the buffer's start and followed by as much of the file
    // as fits.
    Span Fill(Span s) {
        char* start = buffer_;
        const std::size_t kept = std::size_t(s.end - s.at);
        std::memmove(start, s.at, kept);
        const std::size_t want = kChunk - kept;
        const std::size_t got = done_ ? 0 : std::fread(start + kept, 1, want, file_);
        if (got < want) {
            done_ = true;
            failed_ = failed_ || std::ferror(file_) != 0;
        }
        std::memset(start + kept + got, 0, kTextPad);
        return {start, start + kept + got};
    }

private:
    static char* Kept() {
        static std::unique_ptr<char[]> kept;
        if (!kept) kept.reset(new (std::nothrow) char[kChunk + kTextPad]);
        return kept.get();
    }
    FILE* file_;
    char* buffer_;
    bool done_ = false;
    bool failed_ = false;
};

// Where the line starting at from ends, before limit; limit when it does not.
inline const char* LineEnd(const char* from, const char* limit) {
    for (const char* e = from; e < limit; ++e)
        if (*e == '\n' || *e == '\r') return e;
    return limit;
}

std::string Text(unsigned id) {
    return GEI_String(id);
}

} // namespace

short SURFU_RegenCrvSurfProj(ASurfClass* node) {
    EntData* curve = Parent(node, LINK_ISECT_CRVSURFPROJ, 1);
    EntData* surface = Parent(node, LINK_ISECT_CRVSURFPROJ, 2);
    if (!curve || !surface) return 0;
    const Pt3D direction = node->NumDefPts >= 2 ? node->GetPts(1) - node->GetPts(0) : Pt3D();
    kvoList curves;
    GEI_CurveSurfaceProject(node, curve, surface, direction, 0.0, &curves);
    const long made = curves.Qty();
    LINK_RepaceLinks(node, &curves, LINK_ISECT_CRVSURFPROJ);
    if (made == 0) ShowInputAgain(surface);
    LINK_SetDueMark(node, 0);
    auto* input = dynamic_cast<CurveClass*>(curve);
    for (long i = 0; input && i < curves.Qty(); ++i)
        if (auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves.Data(i))))
            CURVE_AlignCurves(input, c, 0);
    return 1;
}

short SURFU_RegenSurfSurfIsect(ASurfClass* node) {
    EntData* a = Parent(node, LINK_ISECT_SURFSURF, 1);
    EntData* b = Parent(node, LINK_ISECT_SURFSURF, 2);
    if (!a || !b) return 0;
    kvoList curves;
    GEI_SurfaceSurfaceIntersect(a, b, 0.0, &curves);
    if (curves.Qty() == 0) ShowInputAgain(b);
    Replace(node, curves, LINK_ISECT_SURFSURF);
    return 1;
}

short SURFU_RegenPlnSurfIsect(ASurfClass* node) {
    auto* plane = dynamic_cast<SurfClass*>(Parent(node, LINK_ISECT_PLNSURF, 1));
    EntData* object = Parent(node, LINK_ISECT_PLNSURF, 2);
    if (!plane || !object || plane->NumDefPts < 1) return 0;
    const Pt3D p = plane->GetPts(0), n = plane->normal;
    kvoList curves;
    if (object->m_flags.type == ENT_MESH)
        SURFU_SliceMesh(p, n, object, &curves);
    else if (object->m_flags.type == ENT_SOLID || object->m_flags.type == ENT_ASURF)
        GEI_PlaneSurfaceIntersect(object, p, n, 0.0, &curves);
    Replace(node, curves, LINK_ISECT_PLNSURF);
    return 1;
}

short SURFU_RegenCrvSurfIsect(ASurfClass* node) {
    EntData* curve = Parent(node, LINK_ISECT_CRVSURF, 1);
    EntData* surface = Parent(node, LINK_ISECT_CRVSURF, 2);
    if (!curve || !surface) return 0;
    Pt3D points[100];
    long count = 0;
    GEI_CurveSurfaceIntersect(surface, curve, 100, points, &count);
    kvoList markers;
    for (long i = 0; i < count && i < 100; ++i)
        markers.Add(new PointClass(points[i]));
    LINK_RepaceLinks(node, &markers, LINK_ISECT_CRVSURF);
    return 1;
}

short SURFU_RegenTrimSurf(ASurfClass* node) {
    EntData* trimmed = Parent(node, LINK_TRIM_SURF, 1);
    kvoList cutters;
    for (long n = 2;; ++n) {
        EntData* c = Parent(node, LINK_TRIM_SURF, n);
        if (!c) break;
        cutters.Add(c);
    }
    if (!trimmed || cutters.Qty() == 0) return 0;
    // The pieces come back as modeler bodies, one per face, in face order.
    kvoList sheets;
    if (!GEI_SplitFaces(trimmed, &cutters, &sheets)) return 0;
    kvoList pieces;
    Children(node, LINK_TRIM_SURF, pieces);
    std::vector<bool> used(size_t(sheets.Qty()), false);
    for (long i = 0; i < pieces.Qty(); ++i) {
        auto* piece = static_cast<EntData*>(pieces.Data(i));
        ASurfClass* s = ASURF_Cast(piece);
        const long index = s ? long(s->m_intB) : -1;
        if (s && index >= 0 && index < sheets.Qty() && !used[size_t(index)]) {
            GEI_AssignBody(s, static_cast<ENTITY*>(sheets.Data(index)), 0);
            used[size_t(index)] = true;
            continue;
        }
        piece->DrawAllWindows(kDrawErase);
        piece->m_flags.deleted = 2;
        LINK_SetChildDeletePending(piece, 0, 1);
        LINK_RemoveLinks(piece, 0, 0);
    }
    for (long i = 0; i < sheets.Qty(); ++i)
        if (!used[size_t(i)]) GEI_DeleteObject(static_cast<ENTITY*>(sheets.Data(i)));
    return 1;
}

short SURFU_RegenClipPlane(ASurfClass* surface) {
    const short shown = gShowErrorDlg;
    GEI_SetShowErrorDialog(0);
    struct Restore {
        short on;
        ~Restore() { GEI_SetShowErrorDialog(on); }
    } restore{shown};
    auto* station = dynamic_cast<SurfClass*>(Parent(surface, LINK_SURFACE_CLIP, 1));
    if (!station) return 1;
    const Pt3D p = station->NumDefPts > 0 ? station->GetPts(0) : Pt3D();
    const Pt3D n = station->normal;
    GEI_Delete(surface);
    if (!station->clipOn || station->m_flags.deleted) return 1;
    bool first = true;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.type != ENT_SOLID || !e->CheckFlags()) continue;
        kvoList curves;
        GEI_PlaneSurfaceIntersect(e, p, n, 0.001, &curves);
        if (curves.Qty() == 0) continue;
        ENTU_CopyLayerFonts(e, surface);
        ASurfClass cap;
        cap.m_flags.SetSubType(36);
        long made = 0;
        if (PROF_MakePlanarSurface(&curves, &cap, &made, 0) && GEI_GetEntity(&cap)) {
            if (first)
                GEI_CopyEntity(&cap, surface, 0);
            else
                GEI_CombineBodies(&cap, surface, surface);
            first = false;
        }
        for (long i = 0; i < curves.Qty(); ++i)
            delete static_cast<EntData*>(curves.Data(i));
    }
    return 1;
}

short SURFU_RegenOffset(ASurfClass* s) {
    EntData* source = Parent(s, LINK_SURFACE_OFFSET, 1);
    if (!source) return 0;
    auto* solid = source->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(source) : nullptr;
    const long kind = long(s->m_constructDoubles[5]);
    if (solid && s->m_constructDoubles[5] > 0) {
        const Pt3D stored(s->m_constructDoubles[2], s->m_constructDoubles[3],
                          s->m_constructDoubles[4]);
        const long face = long(s->m_constructDoubles[1]);
        Pt3D at, normal;
        const bool same =
            GEI_GetFaceType(source, face, nullptr, nullptr, nullptr, nullptr, nullptr) == kind &&
            GEI_SolidPtNorm(source, face, 1000.5, 1000.5, &at, &normal) &&
            (at - stored).length() < 0.001;
        if (!same) {
            // Renumbered faces: the face nearest the stored point, when it is the same kind.
            Pt3D closest;
            double u = 0, v = 0;
            long found = 0;
            if (SOLIDU_FindClosestPoint(solid, stored, &closest, &u, &v, &found) &&
                (closest - stored).length() < 0.001 &&
                GEI_GetFaceType(source, found, nullptr, nullptr, nullptr, nullptr, nullptr) == kind)
                s->m_constructDoubles[1] = double(found);
        }
    }
    const short result = GEI_Offset(source, s);
    if (result && solid) {
        const long face = long(s->m_constructDoubles[1]);
        const long now = GEI_GetFaceType(source, face, nullptr, nullptr, nullptr, nullptr, nullptr);
        Pt3D at, normal;
        if (now != 0 && GEI_SolidPtNorm(source, face, 1000.5, 1000.5, &at, &normal)) {
            s->m_constructDoubles[2] = at.x;
            s->m_constructDoubles[3] = at.y;
            s->m_constructDoubles[4] = at.z;
            s->m_constructDoubles[5] = double(now);
        }
    }
    return result;
}

void SURFU_SliceMesh(Pt3D point, Pt3D normal, EntData* entity, kvoList* out) {
    if (!entity || !out) return;
    FacetStruct* facets = nullptr;
    DPt3D *verts = nullptr, *norms = nullptr;
    long nv = 0, nf = 0, nn = 0;
    SURFU_GetFacetPtr(entity, &facets, &nv, &nf, &nn, &verts, &norms, 2);
    if (!facets || nf <= 0 || !verts) return;
    Pt3D* pts = nullptr;
    long count = 0;
    ISECT_Pln_FacetPtr(facets, verts, nf, point, normal, &pts, &count);
    if (count > 1 && pts) {
        auto* line = new LineClass(pts, count);
        line->m_flags.SetSubType(ENT_SUB_LINE_SEGMENTS);
        line->DrawAllWindows(kDrawNormal);
        out->Add(line);
    }
    std::free(pts);
}

short SURFU_MakeSurfaces(ASurfClass* source, kvoList* bodies, kvoList* out) {
    if (!bodies || !out) return 0;
    for (long i = 0; i < bodies->Qty(); ++i) {
        auto* s = new (std::nothrow) ASurfClass();
        if (!s) return 0;
        s->m_intB = int32_t(i);
        GEI_AssignBody(s, static_cast<ENTITY*>(bodies->Data(i)), 0);
        s->m_flags.SetSubType(225);
        if (source) SURFU_CopyFont(source, s);
        if (thelist) thelist->Insert(s);
        s->Regen();
        out->Add(s);
    }
    return 1;
}

short SURFU_ReadSurfaceGrid(const char* path, long* nu, long* nv, std::vector<Pt3D>* points,
                            long* found, unsigned* why) {
    *nu = *nv = *found = 0;
    points->clear();
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        *why = kImportUnreadable;
        return 0;
    }
    // A plain file's length bounds the memory reserved ahead. The file is read a chunk at a
    // time straight into the reading buffer, past stdio's own.
    long length = -1;
    struct stat info;
    if (fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode)) length = long(info.st_size);
    std::setvbuf(f, nullptr, _IONBF, 0);
    const auto fail = [&](unsigned reason) {
        std::fclose(f);
        *why = reason;
        points->clear();
        return short(0);
    };
    GridText text(f);
    if (!text.Ready()) return fail(kImportUnreadable);
    // Lines end at CR or LF (the empty line between a CR and its LF holds no point, so CR LF
    // needs no care); only their first 255 characters are read, and those are always in the
    // buffer together.
    constexpr std::ptrdiff_t kLine = 255;
    GridText::Span s = text.Empty();
    const auto more = [&] {
        if (s.end - s.at <= kLine && !text.Done()) s = text.Fill(s);
        return s.at < s.end;
    };
    // The next line starts after the first line end from p on.
    const auto skipFrom = [&](const char* p) {
        for (s.at = p;;) {
            for (const char* e = s.at; e < s.end; ++e)
                if (*e == '\n' || *e == '\r') {
                    s.at = e + 1;
                    return;
                }
            s.at = s.end;
            if (text.Done()) return;
            s = text.Fill(s);
        }
    };
    long a = 0, b = 0;
    bool counts = false;
    if (more()) {
        const char* p = s.at;
        const char* to = LineEnd(p, std::min(s.end, p + kLine));
        counts = Number(p, to, &a) && Number(p, to, &b);
        skipFrom(to);
    }
    // Counts below 1, or a grid larger than any file could hold, are refused before anything
    // is allocated. The grid is stored in place as it is read only when the file could hold it
    // (six characters a point line at least): a count beyond the file allocates nothing and
    // ends in the count mismatch, its points only counted. A file of unknown length grows it.
    if (text.Failed()) return fail(kImportUnreadable);
    if (!counts || a < 1 || b < 1 || a > kMaxGridPoints / b) return fail(kImportBadCounts);
    *nu = a;
    *nv = b;
    const long want = a * b;
    // Reserved, not resized: points are appended into the memory without zero-filling it first.
    const bool keep = length < 0 || want <= length / 6 + 1;
    if (length >= 0 && keep) points->reserve(size_t(want));
    long n = 0;
    // Points gather in a batch and join the grid a batch at a time: only up to the count,
    // however many lines follow.
    constexpr int kBatch = 128;
    Pt3D batch[kBatch];
    Pt3D* slot = batch;
    GridEnds ends;
    const auto flush = [&] {
        const long held = long(slot - batch);
        if (keep && n < want)
            points->insert(points->end(), batch, batch + std::min(held, want - n));
        n += held;
        slot = batch;
    };
    while (more()) {
        if (s.end - s.at > kLine) {
            // Lines of plain decimals, read on without a look at the buffer's end until one
            // could reach it.
            const char* const limit = s.end - kLine;
            const char* at = s.at;
            for (;;) {
                at = PointLines(at, limit, slot, batch + kBatch, ends);
                if (slot != batch + kBatch) break;
                flush();
            }
            s.at = at;
            if (at >= limit) continue;
        }
        const char* const from = s.at;
        Pt3D& pt = *slot;
        // Plain decimals stop at the line's end, where the next line is found without a search.
        const char* q = Plain(from, &pt.x);
        if (q) q = Plain(q, &pt.y);
        if (q) q = Plain(q, &pt.z);
        bool ok = q && q - from <= kLine;
        if (ok && (*q == '\n' || *q == '\r') && q < s.end) {
            s.at = q + 1;
        } else {
            const char* to = LineEnd(ok ? q : from, std::min(s.end, from + kLine));
            if (!ok) {
                const char* r = from;
                ok = Number(r, to, &pt.x) && Number(r, to, &pt.y) && Number(r, to, &pt.z);
            }
            skipFrom(to);
        }
        if (ok && ++slot == batch + kBatch) flush();
    }
    flush();
    if (text.Failed()) return fail(kImportUnreadable);
    std::fclose(f);
    *found = n;
    if (n != want) {
        *why = kImportMismatch;
        points->clear();
        return 0;
    }
    *why = 0;
    return 1;
}

short SURFU_ImportSurface(const char* path) {
    PROMPT_Message(4, 0, Text(kImportStarted).c_str());
    long nu = 0, nv = 0, found = 0;
    unsigned why = 0;
    // The points' memory is kept from one import to the next as the reading buffer is, up to
    // kKeptGridPoints points: the fit then runs on a heap the import has not just grown.
    static std::vector<Pt3D> grid;
    struct Release {
        ~Release() {
            if (grid.capacity() > kKeptGridPoints)
                std::vector<Pt3D>().swap(grid);
            else
                grid.clear();
        }
    } release;
    short added = 0;
    if (!SURFU_ReadSurfaceGrid(path, &nu, &nv, &grid, &found, &why)) {
        char text[300];
        if (why == kImportMismatch)
            std::snprintf(text, sizeof text, Text(why).c_str(), found, nu * nv);
        else
            std::snprintf(text, sizeof text, "%s", Text(why).c_str());
        PROMPT_Message(4, 2, text);
        if (why == kImportUnreadable) return 0;
    } else {
        auto* s = new ASurfClass();
        s->m_flags.SetSubType(225);
        if (thelist && GEI_FitFaceFromGrid(nu, nv, 0.1, grid.data(), s) && s->Regen() &&
            thelist->Insert(s)) {
            added = 1;
        } else {
            delete s;
            PROMPT_Message(4, 2, Text(kImportFitFailed).c_str());
            return 0;
        }
    }
    if (added) PROMPT_Message(4, 0, Text(kImportDone).c_str());
    return added;
}
