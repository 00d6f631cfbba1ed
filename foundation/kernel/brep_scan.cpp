// The walk mirrors Open CASCADE's binary reader (BinTools_ShapeSet and its curve, surface and
// location sets) value by value: little-endian integers and reals, one byte per flag and type,
// 16-bit degrees, section names with their counts on lines of their own.

#include "foundation/kernel/brep_scan.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kernel {

namespace {

constexpr int kMaxNesting = 8;      // curves and surfaces built on curves and surfaces
constexpr unsigned kMaxDegree = 25; // the highest degree of Open CASCADE's splines
constexpr unsigned kMaxContinuity = 6;
// Every real of a drawing's bodies lies far inside these bounds (model units, parameters,
// tolerances). A damaged exponent gives values beyond them, on which Open CASCADE's geometry
// can run for ever (periodic parameters, curve trims), so they are refused with the rest.
constexpr double kMaxMagnitude = 1e12;
constexpr double kMinMagnitude = 1e-100; // apart from 0

// Shape types as the data numbers them.
enum : unsigned { COMPOUND, COMPSOLID, SOLID, SHELL, FACE, WIRE, EDGE, VERTEX };

// Which shapes a shape of each type may be put into (by the parent's type bit): the rule the
// topology builder enforces.
constexpr unsigned kParents[8] = {
    1u << COMPOUND,
    1u << COMPOUND,
    1u << COMPOUND | 1u << COMPSOLID,
    1u << COMPOUND | 1u << SOLID,
    1u << COMPOUND | 1u << SHELL,
    1u << COMPOUND | 1u << FACE,
    1u << COMPOUND | 1u << SOLID | 1u << WIRE,
    1u << COMPOUND | 1u << SOLID | 1u << FACE | 1u << EDGE,
};

class Scanner {
public:
    Scanner(const unsigned char* data, size_t size) : d_(data), n_(size) {}

    bool run() {
        if (!d_) return fail("there is no shape data");
        if (!text(BREP_SCAN_HEADER)) return fail("not shape data of the expected version");
        if (!count_line("Locations ", locations_, 5) || !scan_locations()) return false;
        if (!count_line("Curve2ds ", curves2d_, 9)) return false;
        for (int32_t i = 0; i < curves2d_; ++i)
            if (!curve2d(0)) return false;
        if (!count_line("Curves ", curves_, 9)) return false;
        for (int32_t i = 0; i < curves_; ++i)
            if (!curve3d(0)) return false;
        if (!empty_section("Polygon3D ") || !empty_section("PolygonOnTriangulations "))
            return false;
        if (!count_line("Surfaces ", surfaces_, 9)) return false;
        for (int32_t i = 0; i < surfaces_; ++i)
            if (!surface(0)) return false;
        if (!empty_section("Triangulations ")) return false;
        if (!count_line("\nTShapes ", shapes_, 9) || !scan_shapes()) return false;
        if (!root()) return false;
        if (at_ != n_) return fail("data follows the shape");
        return true;
    }

    const std::string& why() const { return why_; }

private:
    bool fail(const char* what) {
        if (why_.empty()) why_ = what;
        ok_ = false;
        return false;
    }
    size_t left() const { return n_ - at_; }
    bool need(size_t k) {
        if (!ok_) return false;
        return left() >= k || fail("the shape data is cut short");
    }

    bool byte(unsigned& v) {
        if (!need(1)) return false;
        v = d_[at_++];
        return true;
    }
    bool flag() {
        unsigned b = 0;
        return byte(b) && (b <= 1 || fail("a flag is neither 0 nor 1"));
    }
    bool int32(int32_t& v) {
        if (!need(4)) return false;
        const uint32_t u = uint32_t(d_[at_]) | uint32_t(d_[at_ + 1]) << 8 |
                           uint32_t(d_[at_ + 2]) << 16 | uint32_t(d_[at_ + 3]) << 24;
        std::memcpy(&v, &u, sizeof v);
        at_ += 4;
        return true;
    }
    bool index(int32_t low, int32_t high, const char* what) {
        int32_t v = 0;
        return int32(v) && ((v >= low && v <= high) || fail(what));
    }
    bool degree(unsigned& v) {
        if (!need(2)) return false;
        v = unsigned(d_[at_]) | unsigned(d_[at_ + 1]) << 8;
        at_ += 2;
        return (v >= 1 && v <= kMaxDegree) || fail("a spline degree is out of range");
    }
    bool reals(uint64_t k) {
        if (!ok_) return false;
        if (k > left() / 8) return fail("the shape data is cut short");
        for (uint64_t i = 0; i < k; ++i) {
            uint64_t bits = 0;
            for (int b = 7; b >= 0; --b)
                bits = bits << 8 | d_[at_ + size_t(b)];
            double v = 0;
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v)) return fail("a number is not finite");
            const double m = std::fabs(v);
            if (m > kMaxMagnitude || (m != 0 && m < kMinMagnitude))
                return fail("a number is out of range");
            at_ += 8;
        }
        return true;
    }
    bool text(const char* s) {
        const size_t k = std::strlen(s);
        if (!need(k)) return false;
        if (std::memcmp(d_ + at_, s, k) != 0) return false;
        at_ += k;
        return true;
    }
    // The name (with its separator), the count in decimal digits and a line end; the count must
    // leave at least min_bytes of data for each item it announces.
    bool count_line(const char* name, int32_t& count, size_t min_bytes) {
        if (!text(name)) return fail("a section of the shape data is missing");
        int64_t v = 0;
        int digits = 0;
        while (ok_ && left() > 0 && d_[at_] >= '0' && d_[at_] <= '9' && digits < 10) {
            v = v * 10 + (d_[at_++] - '0');
            ++digits;
        }
        unsigned end = 0;
        if (digits == 0 || v > INT32_MAX || !byte(end) || end != '\n')
            return fail("a section count of the shape data is damaged");
        if (min_bytes && uint64_t(v) > left() / min_bytes)
            return fail("a section count is larger than the data");
        count = static_cast<int32_t>(v);
        return true;
    }
    bool empty_section(const char* name) {
        int32_t count = 0;
        return count_line(name, count, 0) && (count == 0 || fail("unexpected mesh data"));
    }

    bool scan_locations() {
        for (int32_t i = 1; i <= locations_; ++i) {
            unsigned kind = 0;
            if (!byte(kind)) return false;
            if (kind == 1) {
                if (!reals(12)) return false;
            } else if (kind == 2) {
                // Earlier locations raised to powers, up to a 0.
                for (;;) {
                    int32_t l = 0, power = 0;
                    if (!int32(l)) return false;
                    if (l == 0) break;
                    if (l < 1 || l >= i) return fail("a location refers to a later one");
                    if (!int32(power)) return false;
                }
            } else {
                return fail("an unknown kind of location");
            }
        }
        return true;
    }

    // A spline's poles (with weights when rational) and knots with multiplicities.
    bool spline_counts(int dimension, bool rational, unsigned deg, int32_t poles, int32_t knots) {
        if (poles < 2 || knots < 2) return fail("a spline has too few poles or knots");
        const uint64_t per_pole = uint64_t(dimension + (rational ? 1 : 0));
        if (!reals(uint64_t(poles) * per_pole)) return false;
        return knot_list(deg, knots);
    }
    bool knot_list(unsigned deg, int32_t knots) {
        if (uint64_t(knots) > left() / 12) return fail("the shape data is cut short");
        for (int32_t k = 0; k < knots; ++k) {
            int32_t mult = 0;
            if (!reals(1) || !int32(mult)) return false;
            if (mult < 1 || mult > int32_t(deg) + 1) return fail("a knot multiplicity is wrong");
        }
        return true;
    }

    bool curve(int dimension, int depth) {
        if (depth > kMaxNesting) return fail("curves are nested too deeply");
        unsigned type = 0;
        if (!byte(type)) return false;
        const int d = dimension;
        switch (type) {
        case 1: // line: point and direction
            return reals(2 * d);
        case 2: // circle: placement and radius
        case 4: // parabola: placement and focal length
            return reals(d == 3 ? 13 : 7);
        case 3: // ellipse, hyperbola: placement and two radii
        case 5:
            return reals(d == 3 ? 14 : 8);
        case 6: { // Bezier
            unsigned rational = 0, deg = 0;
            if (!byte(rational) || rational > 1 || !degree(deg)) return ok_ && fail("bad Bezier");
            return reals(uint64_t(deg + 1) * uint64_t(d + rational));
        }
        case 7: { // B-spline
            unsigned rational = 0, periodic = 0, deg = 0;
            int32_t poles = 0, knots = 0;
            if (!byte(rational) || !byte(periodic) || rational > 1 || periodic > 1)
                return ok_ && fail("bad B-spline flags");
            if (!degree(deg) || !int32(poles) || !int32(knots)) return false;
            return spline_counts(d, rational != 0, deg, poles, knots);
        }
        case 8: // trimmed: two parameters, the basis
            return reals(2) && curve(d, depth + 1);
        case 9: // offset: the distance (and its direction in space), the basis
            return reals(d == 3 ? 4 : 1) && curve(d, depth + 1);
        default:
            return fail("an unknown kind of curve");
        }
    }
    bool curve2d(int depth) { return curve(2, depth); }
    bool curve3d(int depth) { return curve(3, depth); }

    bool surface(int depth) {
        if (depth > kMaxNesting) return fail("surfaces are nested too deeply");
        unsigned type = 0;
        if (!byte(type)) return false;
        switch (type) {
        case 1: // plane: placement
            return reals(12);
        case 2: // cylinder, sphere: placement and radius
        case 4:
            return reals(13);
        case 3: // cone: placement, radius and angle; torus: placement and two radii
        case 5:
            return reals(14);
        case 6: // extrusion: direction, the curve
            return reals(3) && curve3d(depth + 1);
        case 7: // revolution: axis, the curve
            return reals(6) && curve3d(depth + 1);
        case 8: { // Bezier
            unsigned ur = 0, vr = 0, ud = 0, vd = 0;
            if (!byte(ur) || !byte(vr) || ur > 1 || vr > 1) return ok_ && fail("bad Bezier flags");
            if (!degree(ud) || !degree(vd)) return false;
            const uint64_t per = 3 + ((ur || vr) ? 1 : 0);
            return reals(uint64_t(ud + 1) * uint64_t(vd + 1) * per);
        }
        case 9: { // B-spline
            unsigned f[4] = {0, 0, 0, 0}, ud = 0, vd = 0;
            for (unsigned& v : f)
                if (!byte(v) || v > 1) return ok_ && fail("bad B-spline flags");
            int32_t nu = 0, nv = 0, ku = 0, kv = 0;
            if (!degree(ud) || !degree(vd) || !int32(nu) || !int32(nv) || !int32(ku) || !int32(kv))
                return false;
            if (nu < 2 || nv < 2 || ku < 2 || kv < 2)
                return fail("a spline has too few poles or knots");
            const uint64_t per = 3 + ((f[0] || f[1]) ? 1 : 0);
            if (uint64_t(nu) > left() || uint64_t(nv) > left())
                return fail("the shape data is cut short");
            return reals(uint64_t(nu) * uint64_t(nv) * per) && knot_list(ud, ku) &&
                   knot_list(vd, kv);
        }
        case 10: // trimmed: four parameters, the basis
            return reals(4) && surface(depth + 1);
        case 11: // offset: the distance, the basis
            return reals(1) && surface(depth + 1);
        default:
            return fail("an unknown kind of surface");
        }
    }

    bool location() { return index(0, locations_, "a location index is out of range"); }
    bool curve2d_index() { return index(1, curves2d_, "a curve index is out of range"); }
    bool surface_index() { return index(1, surfaces_, "a surface index is out of range"); }
    bool continuity() {
        unsigned c = 0;
        return byte(c) && (c <= kMaxContinuity || fail("an unknown continuity"));
    }

    bool vertex() {
        if (!reals(4)) return false; // tolerance, point
        for (;;) {
            unsigned kind = 0;
            if (!byte(kind)) return false;
            if (kind == 0) return true;
            if (kind > 3) return fail("an unknown point representation");
            if (!reals(1)) return false;
            if (kind == 1 && !index(0, curves_, "a curve index is out of range")) return false;
            if (kind == 2 && !(curve2d_index() && surface_index())) return false;
            if (kind == 3 && !(reals(1) && surface_index())) return false;
            if (!location()) return false;
        }
    }

    bool edge() {
        if (!reals(1) || !flag() || !flag() || !flag()) return false;
        for (;;) {
            unsigned kind = 0;
            if (!byte(kind)) return false;
            switch (kind) {
            case 0:
                return true;
            case 1: // curve in space
                if (!index(0, curves_, "a curve index is out of range") || !location() || !reals(2))
                    return false;
                break;
            case 2: // curve on a surface (and on a closed one: a second curve)
            case 3:
                if (!curve2d_index()) return false;
                if (kind == 3 && !(curve2d_index() && continuity())) return false;
                if (!surface_index() || !location() || !reals(2 + 4)) return false;
                break;
            case 4: // continuity between two surfaces
                if (!continuity() || !surface_index() || !location() || !surface_index() ||
                    !location())
                    return false;
                break;
            default:
                return fail("an unknown or mesh curve representation");
            }
        }
    }

    bool face() {
        unsigned mesh = 0;
        if (!flag() || !reals(1) || !surface_index() || !location() || !byte(mesh)) return false;
        return mesh == 0 || fail("unexpected mesh data on a face");
    }

    // A reference to a shape read before; `limit` is the number read so far.
    bool reference(int32_t limit, unsigned& type_of) {
        int32_t rel = 0;
        if (!int32(rel)) return false;
        // The data counts back from the last shape of the table.
        const int64_t target = int64_t(shapes_) - rel + 1;
        if (target < 1 || target > limit) return fail("a shape refers to one not read yet");
        type_of = types_[size_t(target - 1)];
        return location();
    }

    bool scan_shapes() {
        types_.reserve(size_t(shapes_));
        for (int32_t i = 1; i <= shapes_; ++i) {
            unsigned type = 0;
            if (!byte(type)) return false;
            bool good = true;
            switch (type) {
            case VERTEX:
                good = vertex();
                break;
            case EDGE:
                good = edge();
                break;
            case FACE:
                good = face();
                break;
            case WIRE:
            case SHELL:
            case SOLID:
            case COMPSOLID:
            case COMPOUND:
                break;
            default:
                return fail("an unknown kind of shape");
            }
            if (!good) return false;
            for (int f = 0; f < 7; ++f)
                if (!flag()) return false;
            for (;;) {
                unsigned orientation = 0;
                if (!byte(orientation)) return false;
                if (orientation == '*') break;
                if (orientation > 3) return fail("an unknown orientation");
                unsigned child = 0;
                if (!reference(i - 1, child)) return false;
                if (!(kParents[child] & (1u << type)))
                    return fail("a shape holds a shape of a kind it cannot hold");
            }
            types_.push_back(type);
        }
        return true;
    }

    bool root() {
        unsigned orientation = 0;
        if (!byte(orientation)) return false;
        if (orientation > 3) return fail("the shape data holds no shape");
        unsigned type = 0;
        return reference(shapes_, type);
    }

    const unsigned char* d_;
    size_t n_;
    size_t at_ = 0;
    bool ok_ = true;
    std::string why_;
    int32_t locations_ = 0, curves2d_ = 0, curves_ = 0, surfaces_ = 0, shapes_ = 0;
    std::vector<unsigned> types_;
};

} // namespace

bool scan_brep(const unsigned char* data, size_t size, std::string& why) {
    Scanner s(data, size);
    if (s.run()) return true;
    why = s.why().empty() ? "the shape data is damaged" : s.why();
    return false;
}

} // namespace kernel
