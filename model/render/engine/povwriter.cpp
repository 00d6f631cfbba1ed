// The scene file: every name from the drawing goes in as an escaped string or as a generated
// identifier, so that the drawing can never write scene language of its own.
#include "model/render/engine/povscene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace {

class Text {
public:
    Text& operator<<(const char* s) {
        m_out += s;
        return *this;
    }
    Text& operator<<(const std::string& s) {
        m_out += s;
        return *this;
    }
    Text& operator<<(double v) {
        if (!std::isfinite(v)) v = 0;
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
        m_out.append(buf, r.ptr);
        return *this;
    }
    Text& operator<<(float v) { return *this << double(v); }
    Text& operator<<(int v) { return *this << long(v); }
    Text& operator<<(long v) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        m_out.append(buf, r.ptr);
        return *this;
    }
    Text& operator<<(size_t v) { return *this << long(v); }
    Text& operator<<(uint32_t v) { return *this << long(v); }
    Text& operator<<(const LiVec3& v) {
        return *this << "<" << v.x << "," << v.y << "," << v.z << ">";
    }
    std::string& str() { return m_out; }

private:
    std::string m_out;
};

struct Rgb {
    double r = 1, g = 1, b = 1;
};

Text& operator<<(Text& t, const Rgb& c) {
    return t << "rgb <" << c.r << "," << c.g << "," << c.b << ">";
}

LtShader ShaderOf(LtMaterial m, uint32_t classId) {
    return m ? LiMaterialGetShader(m, LI_SHADER_CLASS_BASE + classId) : nullptr;
}

std::string TypeOf(LtShader s) {
    const char* type = nullptr;
    if (!s || LiShaderEnquire(s, nullptr, &type, nullptr, nullptr) != 0 || !type) return "";
    return type;
}

double Number(LtShader s, const char* arg, double fallback) {
    LtValue v;
    if (!s || LiShaderGetArg(s, arg, &v) != 0) return fallback;
    switch (v.type) {
    case LI_DFLOAT:
        return std::isfinite(v.df) ? v.df : fallback;
    case LI_SFLOAT:
        return std::isfinite(v.sf) ? v.sf : fallback;
    case LI_INT32:
        return v.i32;
    case LI_UINT32:
    case LI_ENUM:
    case LI_BOOLEAN:
        return v.u32;
    default:
        return fallback;
    }
}

Rgb Colour(LtShader s, const char* arg, Rgb fallback) {
    LtValue v;
    if (!s || LiShaderGetArg(s, arg, &v) != 0 || v.type != LI_COLOR) return fallback;
    auto clamp = [](float c) { return std::isfinite(c) ? std::clamp(double(c), 0.0, 1.0) : 0.0; };
    return {clamp(v.f[0]), clamp(v.f[1]), clamp(v.f[2])};
}

LiVec3 Point(LtShader s, const char* arg, LiVec3 fallback) {
    LtValue v;
    if (!s || LiShaderGetArg(s, arg, &v) != 0 || (v.type != LI_POINT && v.type != LI_VECTOR))
        return fallback;
    return {v.f[0], v.f[1], v.f[2]};
}

std::string String(LtShader s, const char* arg) {
    LtValue v;
    if (!s || LiShaderGetArg(s, arg, &v) != 0 || v.type != LI_STRING || !v.str) return "";
    return v.str;
}

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// The image kinds the ray tracer reads, by file extension; null for one it does not.
const char* ImageKind(const std::string& file) {
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos) return nullptr;
    std::string ext = file.substr(dot + 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "png") return "png";
    if (ext == "jpg" || ext == "jpeg") return "jpeg";
    if (ext == "tga") return "tga";
    if (ext == "tif" || ext == "tiff") return "tiff";
    if (ext == "ppm") return "ppm";
    if (ext == "gif") return "gif";
    if (ext == "hdr") return "hdr";
    if (ext == "exr") return "exr";
    return nullptr;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Where the scene's texture files come from: the folders given (and what lies beneath them),
// nothing else. A name is taken as it is when it holds a full path, else looked for in each
// folder in turn; a file that turns out to lie outside every folder (a full path elsewhere, or a
// name climbing out with "..", or a link leading out) is refused.
class Textures {
public:
    Textures(const std::vector<std::string>& folders, LiSceneFiles* files) : m_files(files) {
        for (std::string folder : folders) {
            if (!folder.empty() && folder.back() != '/') folder += '/';
            m_folders.push_back(folder);
            m_roots.push_back(Canonical(folder));
        }
        if (files && !files->workFolder.empty()) m_work = Canonical(files->workFolder);
    }

    // Whether the finishes show highlights (a Gouraud style shows none).
    bool highlights = true;

    // The path of the named file as the scene names it; "" when there is none to use.
    std::string Find(const std::string& name) {
        if (name.empty()) return "";
        std::vector<std::string> candidates;
        if (name[0] == '/')
            candidates.push_back(name);
        else
            for (const std::string& folder : m_folders)
                if (!folder.empty()) candidates.push_back(folder + name);
        for (const std::string& candidate : candidates) {
            if (!IsFile(candidate)) continue;
            const std::string real = Canonical(candidate);
            if (real.empty()) continue;
            if (std::none_of(m_roots.begin(), m_roots.end(),
                             [&](const std::string& root) { return Beneath(real, root); })) {
                if (m_files && std::find(m_files->refused.begin(), m_files->refused.end(), name) ==
                                   m_files->refused.end())
                    m_files->refused.push_back(name);
                continue;
            }
            return Named(candidate, real);
        }
        return "";
    }

private:
    static std::string Canonical(const std::string& path) {
        std::error_code ec;
        std::string real = std::filesystem::canonical(path, ec).string();
        if (ec) return "";
        if (std::filesystem::is_directory(real, ec) && real.back() != '/') real += '/';
        return real;
    }
    static bool Beneath(const std::string& real, const std::string& root) {
        return !root.empty() && real.compare(0, root.size(), root) == 0;
    }

    // Files of the work folder by their names there (the renderer runs in it); a path too long
    // for the renderer's strings by a short name in the work folder that leads to the file.
    std::string Named(const std::string& candidate, const std::string& real) {
        if (!m_files) return candidate;
        if (Beneath(real, m_work)) return real.substr(m_work.size());
        if (std::find(m_files->read.begin(), m_files->read.end(), real) == m_files->read.end())
            m_files->read.push_back(real);
        if (LI_QuoteSceneString(candidate).size() - 2 < kLongestString) return candidate;
        for (const auto& [shortName, file] : m_files->links)
            if (file == real) return shortName;
        const size_t dot = real.rfind('.'), slash = real.rfind('/');
        const std::string extension =
            dot != std::string::npos && dot > slash && real.size() - dot <= 8 ? real.substr(dot)
                                                                              : "";
        m_files->links.emplace_back(std::string(LI_LONG_NAMES_FOLDER) + "/" +
                                        std::to_string(m_files->links.size()) + extension,
                                    real);
        return m_files->links.back().first;
    }

    // The ray tracer refuses strings of 256 bytes and more.
    static constexpr size_t kLongestString = 256;

    std::vector<std::string> m_folders, m_roots;
    std::string m_work;
    LiSceneFiles* m_files;
};

double Length(LiVec3 v) {
    return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
}
LiVec3 Minus(LiVec3 a, LiVec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
LiVec3 Plus(LiVec3 a, LiVec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
LiVec3 Times(LiVec3 a, double k) {
    return {float(a.x * k), float(a.y * k), float(a.z * k)};
}
LiVec3 Cross(LiVec3 a, LiVec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(LiVec3 a, LiVec3 b) {
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}
// The unit vector along v; fallback when v has no length or is no number.
LiVec3 Unit(LiVec3 v, LiVec3 fallback) {
    const double l = Length(v);
    return l > 0 && std::isfinite(l) ? Times(v, 1 / l) : fallback;
}

// The linear map taking the ray tracer's x, y and z axes onto x, y and z, and its origin to o.
std::string Matrix(LiVec3 x, LiVec3 y, LiVec3 z, LiVec3 o) {
    Text t;
    t << " matrix <" << x.x << "," << x.y << "," << x.z << ", " << y.x << "," << y.y << "," << y.z
      << ", " << z.x << "," << z.y << "," << z.z << ", " << o.x << "," << o.y << "," << o.z << ">";
    return t.str();
}

// Takes the ray tracer's y axis onto the axis given, at the origin given, scaled by the sizes
// across (x, z) and along (y) it.
std::string AlongAxis(LiVec3 axis, LiVec3 origin, double across, double along) {
    const LiVec3 y = Unit(axis, {0, 0, 1});
    const LiVec3 helper = std::fabs(y.z) < 0.9 ? LiVec3{0, 0, 1} : LiVec3{1, 0, 0};
    const LiVec3 x = Unit(Cross(y, helper), {1, 0, 0});
    const LiVec3 z = Cross(x, y);
    return Matrix(Times(x, across), Times(y, along), Times(z, across), origin);
}

double Positive(double v, double fallback) {
    return v > 0 && std::isfinite(v) ? v : fallback;
}

// How a material's texture space places its pattern or image: the image map's kind of
// projection and the transformation of the pigment.
struct Placement {
    bool uv = false;
    int mapType = 0; // 0 planar, 1 spherical, 2 cylindrical
    std::string transform;
};

Placement PlacementOf(LtShader space, bool meshUv) {
    Placement p;
    const std::string type = TypeOf(space);
    Text t;
    if (type == "uv") {
        // Only the uv space reads the mesh's uv vectors; without a space a pattern keeps the
        // ray tracer's own placement, uv vectors or not.
        p.uv = meshUv;
        if (p.uv)
            t << " scale <" << 1 / Positive(Number(space, "u scale", 1), 1) << ","
              << 1 / Positive(Number(space, "v scale", 1), 1) << ",1>";
    } else if (type == "x plane" || type == "y plane" || type == "z plane" || type == "auto axis") {
        // The image lies on the unit square of the plane, projected along its normal; the
        // scale is its size in model units.
        t << " scale " << Positive(Number(space, "scale", 1), 1);
        if (type == "x plane") t << " rotate <90,0,90>";
        if (type == "y plane") t << " rotate <90,0,0>";
    } else if (type == "spherical" || type == "cylindrical") {
        p.mapType = type == "spherical" ? 1 : 2;
        LiVec3 centre = Point(space, "centre point", {0, 0, 0});
        if (Length(centre) <= 0) centre = Point(space, "origin", {0, 0, 0});
        const LiVec3 axis = Point(space, "axis direction", {0, 0, 1});
        const double along =
            type == "cylindrical" ? Positive(Number(space, "scale along axis", 1), 1) : 1.0;
        t << AlongAxis(axis, centre, 1.0, along);
    } else if (type == "arbitrary plane") {
        const LiVec3 n = Unit(Point(space, "normal vector", {0, 0, 1}), {0, 0, 1});
        LiVec3 up = Point(space, "up", {0, 1, 0});
        up = Unit(Minus(up, Times(n, Dot(up, n))),
                  std::fabs(n.z) < 0.9 ? LiVec3{0, 0, 1} : LiVec3{0, 1, 0});
        const LiVec3 right = Cross(up, n);
        const double size = Positive(Number(space, "scale", 1), 1);
        const double aspect = Positive(Number(space, "aspect ratio", 1), 1);
        t << Matrix(Times(right, size * aspect), Times(up, size), n,
                    Point(space, "origin", {0, 0, 0}));
    }
    p.transform = t.str();
    return p;
}

LtShader SubShader(LtShader s, const char* arg) {
    LtValue v;
    if (!s || LiShaderGetArg(s, arg, &v) != 0 || (v.type != LI_SHADER && v.type != LI_POINTER))
        return nullptr;
    return v.ptr;
}

void WriteFinish(Text& t, LtShader refl, bool highlights) {
    const std::string reflType = TypeOf(refl);
    const double ambient = Clamp01(Number(refl, "ambient factor", 1));
    // A constant surface shows its colour whatever lights it, as a lamp's shape does.
    if (reflType == "constant")
        t << "  finish { ambient 0 emission " << ambient;
    else
        t << "  finish { ambient " << ambient;
    if (reflType == "constant" || reflType == "environment") {
        t << " diffuse 0";
    } else {
        t << " diffuse " << Clamp01(Number(refl, "diffuse factor", 0.75));
        if (reflType == "plastic" || reflType == "mirror") {
            const double specular = Clamp01(Number(refl, "specular factor", 0.5));
            const double roughness = std::max(Clamp01(Number(refl, "roughness", 0.2)), 0.0005);
            if (specular > 0 && highlights)
                t << " specular " << specular << " roughness " << roughness;
        }
        if (reflType == "mirror") {
            const double mirror = Clamp01(Number(refl, "mirror factor", 0));
            if (mirror > 0) t << " reflection { " << mirror << " metallic }";
        }
    }
    t << " }\n";
}

// What a mesh brings to its texture: whether it has uv vectors, the body's face it shows (-1
// none), and whether its u x v points into the body (against its normals).
struct FaceUv {
    bool uv = false;
    int32_t face = -1;
    bool inward = false;
    auto Key() const { return std::make_tuple(uv, face, inward); }
};

// One decal as a texture layer: its logo where its mask lets it through, inside its crop's
// square of the decal's surface (s across, t down from the picture's top edge) and only on that
// surface; a transparent layer elsewhere. Planar: the picture's top left corner at the origin,
// its width ("scale") along up x normal, its height ("scale" times "aspect ratio") along up.
// Cylindrical: around the axis through the centre point, the picture's top left corner at the
// origin, a width of "scale around axis" of the circumference (the right-handed turn about the
// axis), a height of "scale along axis" down the axis. Face parameters: through the mesh's uv
// vectors, on the decal's own face only. The functions go into pre, declared under names from
// id. False for a decal the layer cannot show (an unknown space, or face parameters on a mesh
// that is not the decal's face).
bool WriteDecalLayer(Text& t, Text& pre, const std::string& id, LtShader outer, LtShader refl,
                     Textures& folders, const FaceUv& faceUv) {
    const LtShader inner = SubShader(outer, "decal colour"),
                   crop = SubShader(outer, "decal transparency"),
                   space = SubShader(outer, "decal texture space");
    const LtShader logo = SubShader(inner, "decal colour"),
                   mask = SubShader(inner, "decal transparency");
    const std::string spaceType = TypeOf(space);
    if (!logo) return false;
    // The surface's coordinates in the layer's own frame (x, y, z after its matrix): s, t and
    // the distance off the surface, and how far off it the picture still shows.
    Text s, tt, off;
    std::string frame;
    double skin = 0, tShift = 0;
    bool uvMapped = false;
    if (spaceType == "face parameters") {
        // The pattern's x and y are the face's u and v: the picture centred on the decal's
        // place, "u scale" of u its height with its top toward greater u, "v scale" of v its
        // width, across along v or against it so that it reads unmirrored from outside.
        if (!faceUv.uv || faceUv.face < 0 || Number(space, "face id", -1) != faceUv.face)
            return false;
        const double height = Positive(Number(space, "u scale", 1), 1);
        const double width = Positive(Number(space, "v scale", 1), 1);
        const double u = Number(space, "u", 0), v = Number(space, "v", 0);
        s << "(0.5 + (y - " << v << ") / " << (faceUv.inward ? width : -width) << ")";
        tt << "(0.5 - (x - " << u << ") / " << height << ")";
        off << "0";
        skin = 1;
        uvMapped = true;
    } else if (spaceType == "arbitrary plane") {
        const LiVec3 n = Unit(Point(space, "normal vector", {0, 0, 1}), {0, 0, 1});
        LiVec3 up = Point(space, "up", {0, 1, 0});
        up = Unit(Minus(up, Times(n, Dot(up, n))),
                  std::fabs(n.z) < 0.9 ? LiVec3{0, 0, 1} : LiVec3{0, 1, 0});
        const double width = Positive(Number(space, "scale", 1), 1);
        const double height = width * Positive(Number(space, "aspect ratio", 1), 1);
        frame = Matrix(Times(Cross(up, n), width), Times(up, height), n,
                       Point(space, "origin", {0, 0, 0}));
        s << "x";
        tt << "(-y)";
        off << "abs(z)";
        skin = 1e-3 * std::max(width, height);
    } else if (spaceType == "cylindrical") {
        const LiVec3 k = Unit(Point(space, "axis direction", {0, 0, 1}), {0, 0, 1});
        const LiVec3 centre = Point(space, "centre point", {0, 0, 0});
        const LiVec3 d = Minus(Point(space, "origin", {0, 0, 0}), centre);
        const double along = Dot(d, k);
        const LiVec3 radial = Minus(d, Times(k, along));
        const double radius = Length(radial);
        if (!(radius > 0)) return false;
        const LiVec3 e1 = Times(radial, 1 / radius), e2 = Cross(k, e1);
        const double around = Positive(Number(space, "scale around axis", 1), 1);
        const double length = Positive(Number(space, "scale along axis", 1), 1);
        frame = Matrix(e1, k, e2, Plus(centre, Times(k, along)));
        s << "(mod(atan2(z, x) + 2 * pi, 2 * pi) / " << 2 * M_PI * around << ")";
        tt << "(-y / " << length << ")";
        off << "abs(sqrt(x * x + z * z) - " << radius << ")";
        skin = 1e-3 * std::max(radius, length);
    } else if (spaceType == "axis projection") {
        // The picture on the plane through origin across the axis ("normal vector"), as the
        // arbitrary plane lays it, shown on whatever lies within "depth" of that plane.
        const LiVec3 n = Unit(Point(space, "normal vector", {0, 0, 1}), {0, 0, 1});
        LiVec3 up = Point(space, "up", {0, 1, 0});
        up = Unit(Minus(up, Times(n, Dot(up, n))),
                  std::fabs(n.z) < 0.9 ? LiVec3{0, 0, 1} : LiVec3{0, 1, 0});
        const double width = Positive(Number(space, "scale", 1), 1);
        const double height = width * Positive(Number(space, "aspect ratio", 1), 1);
        const double depth = Positive(Number(space, "depth", 0), std::max(width, height));
        frame = Matrix(Times(Cross(up, n), width), Times(up, height), n,
                       Point(space, "origin", {0, 0, 0}));
        skin = depth;
        s << "x";
        tt << "(-y)";
        off << "abs(z)";
    } else if (spaceType == "x plane" || spaceType == "y plane" || spaceType == "z plane" ||
               spaceType == "auto axis") {
        // Projected along the axis onto everything: the picture on the square of the plane
        // through the origin that the material's planes show an image on, "scale" a side, its
        // bottom edge on the first axis across (auto axis: the z plane's).
        const double side = Positive(Number(space, "scale", 1), 1);
        const LiVec3 x{float(side), 0, 0}, y{0, float(side), 0}, z{0, 0, float(side)};
        if (spaceType == "x plane")
            frame = Matrix(y, z, {1, 0, 0}, {0, 0, 0});
        else if (spaceType == "y plane")
            frame = Matrix(x, z, {0, 1, 0}, {0, 0, 0});
        else
            frame = Matrix(x, y, {0, 0, 1}, {0, 0, 0});
        s << "x";
        tt << "(1 - y)";
        off << "0";
        skin = 1;
    } else if (spaceType == "spherical") {
        // Longitude about the axis from the origin (its meridian is s = 0), latitude down from
        // the axis's pole in bands of the latitude span: t = (polar angle / 180 - 1) / span,
        // one band (the crop's, or the one the origin's height first reaches) the picture.
        const LiVec3 k = Unit(Point(space, "axis direction", {0, 0, 1}), {0, 0, 1});
        const LiVec3 centre = Point(space, "centre point", {0, 0, 0});
        const LiVec3 d = Minus(Point(space, "origin", {0, 0, 0}), centre);
        const LiVec3 radial = Minus(d, Times(k, Dot(d, k)));
        const double across = Length(radial), radius = Length(d);
        if (!(across > 0) || !(radius > 0)) return false;
        const LiVec3 e1 = Times(radial, 1 / across), e2 = Cross(k, e1);
        const double around = Positive(Number(space, "latitude scale", 1), 1);
        const double span = Positive(Number(space, "longitude scale", 1), 1);
        frame = Matrix(e1, k, e2, centre);
        s << "(mod(atan2(z, x) + 2 * pi, 2 * pi) / " << 2 * M_PI * around << ")";
        tShift = std::floor(-0.5 / span);
        tt << "((acos(min(max(y / max(sqrt(x * x + y * y + z * z), 1e-9), -1), 1)) / pi - 1) / "
           << span << " - " << tShift << ")";
        // By direction from the centre: whatever lies in the picture's cone shows it, the
        // sizes being arcs on the sphere through the origin.
        off << "0";
        skin = 1;
    } else {
        return false;
    }
    double sMin = 0, sMax = 1, tMin = 0, tMax = 1;
    if (crop) {
        sMin = Number(crop, "s min", 0), sMax = Number(crop, "s max", 1);
        tMin = Number(crop, "t min", tShift) - tShift,
        tMax = Number(crop, "t max", tShift + 1) - tShift;
    }
    // An image is looked up at (s, 1 - t): its rows run down from the top, the ray tracer's up.
    Text at;
    at << s.str() << ", 1 - " << tt.str() << ", 0";
    auto image = [&](LtShader shader, const char* suffix) {
        const std::string path = folders.Find(String(shader, "file name"));
        if (path.empty() || !ImageKind(path)) return std::string();
        const std::string name = id + suffix;
        pre << "#declare " << name << " = function { pigment { image_map { " << ImageKind(path)
            << " " << LI_QuoteSceneString(path) << " once interpolate 2 } } };\n";
        return name;
    };
    Text opacity;
    const std::string maskType = TypeOf(mask);
    const std::string stencil = maskType == "wrapped mask" ? image(mask, "_Stencil") : "";
    if (!stencil.empty())
        opacity << stencil << "(" << at.str() << ").red";
    else if (maskType == "plain")
        opacity << Clamp01(Colour(mask, "colour", {1, 1, 1}).r);
    else
        opacity << 1.0;
    pre << "#declare " << id << "_Mask = function(x, y, z) { select(" << s.str() << " - " << sMin
        << ", 0, select(" << s.str() << " - " << sMax << ", select(" << tt.str() << " - " << tMin
        << ", 0, select(" << tt.str() << " - " << tMax << ", select(" << off.str() << " - " << skin
        << ", " << opacity.str() << ", 0), 0)), 0)) };\n";
    t << "\ntexture {\n  pigment { " << (uvMapped ? "uv_mapping " : "") << "function { " << id
      << "_Mask(x, y, z) } pigment_map { [0 rgbt <0,0,0,1>] [1 ";
    const std::string picture = TypeOf(logo) == "wrapped image" ? image(logo, "_Logo") : "";
    if (!picture.empty()) {
        // Its three channels, each a pattern of its own, averaged back into the colour.
        t << "average pigment_map {";
        const char* channels[3] = {"red", "green", "blue"};
        for (int c = 0; c < 3; ++c)
            t << " [1 function { " << picture << "(" << at.str() << ")." << channels[c]
              << " } colour_map { [0 rgb 0] [1 rgb <" << (c == 0 ? 3 : 0) << "," << (c == 1 ? 3 : 0)
              << "," << (c == 2 ? 3 : 0) << ">] }]";
        t << " }";
    } else {
        t << Colour(logo, "colour", {1, 1, 1});
    }
    t << "] }" << frame << " }\n";
    WriteFinish(t, refl, folders.highlights);
    t << "}";
    return true;
}

void WriteSurface(Text& t, LtShader colour, LtShader refl, LtShader trans, LtShader displ,
                  LtShader spaceShader, Textures& folders, bool uv);

// One material as a texture: pigment from the colour and transparency placed by the texture
// space, normal from the displacement, finish from the reflectance. Decals chained into the
// colour place are layers over it, the first chained lowest; the reflectance a decal with a
// material of its own brought is its layer's finish. Declarations the layers need go into pre.
void WriteTexture(Text& t, Text& pre, const std::string& id, LtMaterial m, LtShader space,
                  Textures& folders, const FaceUv& faceUv) {
    LtShader colour = ShaderOf(m, 1), refl = ShaderOf(m, 2);
    std::vector<LtShader> decals, combiners;
    while (TypeOf(colour) == "decal" && decals.size() < 256) {
        decals.push_back(colour);
        colour = SubShader(colour, "base colour");
    }
    while (TypeOf(refl) == "decal" && combiners.size() < 256) {
        combiners.push_back(refl);
        refl = SubShader(refl, "base reflectance");
    }
    // A combiner's "base colour" is its decal as it was chained: the decals below it in its
    // own "base colour" tell which layer it dresses (the lowest is 0).
    std::map<size_t, LtShader> finishes;
    for (LtShader c : combiners) {
        size_t depth = 0;
        for (LtShader d = SubShader(c, "base colour"); TypeOf(d) == "decal" && depth < 256;
             d = SubShader(d, "base colour"))
            ++depth;
        if (LtShader own = SubShader(SubShader(c, "decal reflectance"), "decal reflectance"))
            if (depth > 0) finishes.emplace(depth - 1, own);
    }
    WriteSurface(t, colour, refl, ShaderOf(m, 3), ShaderOf(m, 4), space ? space : ShaderOf(m, 5),
                 folders, faceUv.uv);
    for (size_t i = decals.size(); i-- > 0;) {
        const size_t layer = decals.size() - 1 - i;
        const auto own = finishes.find(layer);
        WriteDecalLayer(t, pre, id + "_Decal" + std::to_string(layer), decals[i],
                        own != finishes.end() ? own->second : refl, folders, faceUv);
    }
}

void WriteSurface(Text& t, LtShader colour, LtShader refl, LtShader trans, LtShader displ,
                  LtShader spaceShader, Textures& folders, bool uv) {
    double filter = 0;
    // A plain transparency's colour is what the surface holds back: white is opaque.
    if (TypeOf(trans) == "plain") {
        const Rgb c = Colour(trans, "colour", {1, 1, 1});
        filter = Clamp01(1 - (c.r + c.g + c.b) / 3);
    }
    auto filtered = [&](Rgb c) {
        Text s;
        s << "rgbf <" << c.r << "," << c.g << "," << c.b << "," << filter << ">";
        return s.str();
    };
    const std::string colourType = TypeOf(colour);
    const Rgb base = Colour(colour, "colour", {1, 1, 1});
    const Placement place = PlacementOf(spaceShader, uv);
    t << "texture {\n  pigment { ";
    if (colourType == "checker") {
        const double scale = Number(colour, "scale", 1);
        t << (place.uv ? "uv_mapping " : "") << "checker " << filtered(base) << ", "
          << filtered(Colour(colour, "check colour", {})) << " scale " << (scale > 0 ? scale : 1.0)
          << place.transform;
    } else if (colourType == "wrapped image") {
        const std::string path = folders.Find(String(colour, "file name"));
        const char* kind = ImageKind(path);
        if (kind) {
            t << (place.uv ? "uv_mapping " : "") << "image_map { " << kind << " "
              << LI_QuoteSceneString(path) << " map_type " << place.mapType
              << " interpolate 2 filter all " << filter << " }" << place.transform;
        } else {
            t << filtered(base);
        }
    } else {
        t << filtered(base);
    }
    t << " }\n";
    if (TypeOf(displ) == "rough") {
        const double amplitude = Number(displ, "amplitude", 0);
        const double scale = Number(displ, "scale", 1);
        if (amplitude > 0)
            t << "  normal { bumps " << amplitude << " scale " << (scale > 0 ? 1 / scale : 1.0)
              << " }\n";
    }
    WriteFinish(t, refl, folders.highlights);
    t << "}";
}

// Whether a decal in the material's colour place lies in face parameters: its texture then
// depends on the face the mesh shows.
bool HasFaceDecal(LtMaterial m) {
    LtShader colour = ShaderOf(m, 1);
    for (int depth = 0; TypeOf(colour) == "decal" && depth < 256; ++depth) {
        if (TypeOf(SubShader(colour, "decal texture space")) == "face parameters") return true;
        colour = SubShader(colour, "base colour");
    }
    return false;
}

class Writer {
public:
    Writer(const LiScene& scene, const std::vector<std::string>& folders, LiSceneFiles* files)
        : m_scene(scene), m_folders(folders, files) {}

    void Write(int width, int height, std::ostream& out) {
        m_t << "#version 3.7;\n";
        Rgb ambient{0, 0, 0};
        for (LtShader light : m_scene.lights)
            if (TypeOf(light) == "ambient") {
                const Rgb c = Colour(light, "colour", {1, 1, 1});
                const double i = std::max(Number(light, "intensity", 1), 0.0);
                ambient.r += c.r * i;
                ambient.g += c.g * i;
                ambient.b += c.b * i;
            }
        m_t << "global_settings { assumed_gamma 1.0 max_trace_level 5 ambient_light " << ambient
            << " }\n";
        Camera(width, height);
        m_folders.highlights = m_scene.smoothing != 0;
        Clipping();
        Background();
        Environment();
        Foreground();
        for (LtShader light : m_scene.lights)
            Light(light);
        // The textures are declared before the objects that wear them.
        for (const LiMesh& mesh : m_scene.meshes)
            TextureName(mesh.dress, FaceUvOf(mesh));
        for (const LiSphere& s : m_scene.spheres)
            TextureName(s.dress, {});
        for (const LiCone& c : m_scene.cones)
            TextureName(c.dress, {});
        for (const LiDisc& d : m_scene.discs)
            TextureName(d.dress, {});
        for (const LiTorus& r : m_scene.tori)
            TextureName(r.dress, {});
        for (const LiWire& w : m_scene.wires)
            TextureName(w.dress, {});
        for (const LiMesh& mesh : m_scene.meshes)
            Mesh(mesh);
        for (const LiSphere& s : m_scene.spheres) {
            if (!(s.radius > 0)) continue;
            m_t << "sphere { " << s.centre << ", " << s.radius << " ";
            Dress(s.dress, {});
            m_t << " }\n";
        }
        for (const LiCone& c : m_scene.cones) {
            if (Length(Minus(c.top, c.base)) <= 0 || c.baseRadius < 0 || c.topRadius < 0 ||
                (c.baseRadius <= 0 && c.topRadius <= 0))
                continue;
            if (c.baseRadius == c.topRadius)
                m_t << "cylinder { " << c.base << ", " << c.top << ", " << c.baseRadius << " ";
            else
                m_t << "cone { " << c.base << ", " << c.baseRadius << ", " << c.top << ", "
                    << c.topRadius << " ";
            Dress(c.dress, {});
            m_t << " }\n";
        }
        for (const LiDisc& d : m_scene.discs) {
            if (Length(d.normal) <= 0 || !(d.outer > 0)) continue;
            m_t << "disc { " << d.centre << ", " << d.normal << ", " << d.outer;
            if (d.inner > 0 && d.inner < d.outer) m_t << ", " << d.inner;
            m_t << " ";
            Dress(d.dress, {});
            m_t << " }\n";
        }
        for (const LiTorus& r : m_scene.tori) {
            if (!(r.major > 0) || !(r.minor > 0) || Length(r.axis) <= 0) continue;
            // Its ring lies round the ray tracer's y axis, turned onto the torus' own; the
            // texture comes after, so that it lies in model space like every other primitive's.
            m_t << "torus { " << r.major << ", " << r.minor << AlongAxis(r.axis, r.centre, 1, 1)
                << " ";
            Dress(r.dress, {});
            m_t << " }\n";
        }
        for (const LiWire& w : m_scene.wires)
            Wire(w);
        out << m_t.str();
    }

private:
    static bool HasUv(const LiMesh& mesh) {
        return !mesh.positions.empty() && mesh.uvs.size() == mesh.positions.size() * 2;
    }

    // Whether the mesh's u x v points against its normals: the first triangle spanning an area
    // both in the model and in uv tells (over a triangle, Pu x Pv is its edges' cross product
    // over their uv determinant). Without normals the triangles' winding faces out.
    static bool UvInward(const LiMesh& mesh) {
        const size_t nv = mesh.positions.size(), nn = mesh.normals.size();
        const bool apart = !mesh.normalIndices.empty();
        for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3) {
            const uint32_t a = mesh.indices[f], b = mesh.indices[f + 1], c = mesh.indices[f + 2];
            if (a >= nv || b >= nv || c >= nv) continue;
            const LiVec3 g = Cross(Minus(mesh.positions[b], mesh.positions[a]),
                                   Minus(mesh.positions[c], mesh.positions[a]));
            const double du1 = mesh.uvs[b * 2] - mesh.uvs[a * 2],
                         dv1 = mesh.uvs[b * 2 + 1] - mesh.uvs[a * 2 + 1],
                         du2 = mesh.uvs[c * 2] - mesh.uvs[a * 2],
                         dv2 = mesh.uvs[c * 2 + 1] - mesh.uvs[a * 2 + 1];
            const double det = du1 * dv2 - du2 * dv1;
            LiVec3 n = g;
            const size_t k = apart ? (f < mesh.normalIndices.size() ? mesh.normalIndices[f] : nn)
                                   : (nn == nv ? a : nn);
            if (k < nn) n = mesh.normals[k];
            const double side = Dot(g, n);
            if (!(std::fabs(det) > 1e-12) || !(std::fabs(side) > 0)) continue;
            return side * det < 0;
        }
        return false;
    }

    // The face and the turn of its parameters count only for a material with a decal in face
    // parameters, so that the other materials are declared once for every mesh.
    static FaceUv FaceUvOf(const LiMesh& mesh) {
        FaceUv f;
        f.uv = HasUv(mesh);
        if (f.uv && mesh.face >= 0 && HasFaceDecal(mesh.dress.material)) {
            f.face = mesh.face;
            f.inward = UvInward(mesh);
        }
        return f;
    }

    void Camera(int width, int height) {
        const LiCamera& c = m_scene.camera;
        const double aspect = double(width) / double(height);
        LiVec3 dir = Minus(c.ref, c.eye);
        LiVec3 eye = c.eye;
        if (Length(dir) <= 0) eye = {c.ref.x, c.ref.y - 1, c.ref.z}, dir = {0, 1, 0};
        // The sky may not lie along the line of sight.
        LiVec3 sky = c.up;
        const double d = Length(dir), s = Length(sky);
        if (s <= 0 || std::fabs((dir.x * sky.x + dir.y * sky.y + dir.z * sky.z) / (d * s)) > 0.9999)
            sky = std::fabs(dir.z) / d > 0.9 ? LiVec3{0, 1, 0} : LiVec3{0, 0, 1};
        if (Length(c.frameRight) > 0 && Length(c.frameUp) > 0) {
            // Rays through the window's points: direction + u * right + v * up, u and v from
            // -1/2 to 1/2, whatever the handedness.
            const LiVec3 axis{dir.x / float(d), dir.y / float(d), dir.z / float(d)};
            m_frame = {eye, c.ref, c.frameRight, c.frameUp, c.perspective};
            if (c.perspective) {
                m_t << "camera { perspective location " << eye << " direction " << dir << " right "
                    << c.frameRight << " up " << c.frameUp << " }\n";
            } else {
                // From far behind the window, so that nothing in front of it is cut away.
                const double back = 1e4 + d;
                const LiVec3 from{float(c.ref.x - axis.x * back), float(c.ref.y - axis.y * back),
                                  float(c.ref.z - axis.z * back)};
                m_t << "camera { orthographic location " << from << " direction " << axis
                    << " right " << c.frameRight << " up " << c.frameUp << " }\n";
            }
            return;
        }
        // The right vector's sign makes the ray tracer's frame right-handed, as the model is.
        const LiVec3 right = Unit(Cross(dir, sky), {1, 0, 0});
        const LiVec3 up = Unit(Cross(right, dir), {0, 0, 1});
        if (c.perspective) {
            double fov = std::clamp(c.fieldOfView, 0.01, 179.0);
            if (aspect > 1) fov = 2 * std::atan(std::tan(fov * M_PI / 360) * aspect) * 180 / M_PI;
            const double across = 2 * d * std::tan(std::min(fov, 179.0) * M_PI / 360);
            m_frame = {eye, c.ref, Times(right, across), Times(up, across / aspect), true};
            m_t << "camera { perspective location " << eye << " right <" << -aspect
                << ",0,0> up <0,1,0> direction <0,0,1> sky " << sky << " look_at " << c.ref
                << " angle " << std::min(fov, 179.0) << " }\n";
        } else {
            const double across = c.fieldOfView > 0 ? c.fieldOfView : 1;
            const double w = aspect >= 1 ? across * aspect : across;
            const double h = aspect >= 1 ? across : across / aspect;
            m_frame = {eye, c.ref, Times(right, w), Times(up, h), false};
            m_t << "camera { orthographic location " << eye << " right <" << -w << ",0,0> up <0,"
                << h << ",0> direction <0,0,1> sky " << sky << " look_at " << c.ref << " }\n";
        }
    }

    void Light(LtShader light) {
        const std::string type = TypeOf(light);
        if (type == "line goniometric" || type == "area goniometric") {
            ShapedLight(light, type == "line goniometric");
            return;
        }
        const bool projector = type == "projector";
        if (type != "distant" && type != "point" && type != "spot" && type != "sun" && !projector)
            return;
        const Rgb c = Colour(light, "colour", {1, 1, 1});
        const double i = std::max(Number(light, "intensity", 1), 0.0);
        const Rgb colour{c.r * i, c.g * i, c.b * i};
        LiVec3 from = Point(light, "location", {0, 0, 1});
        LiVec3 to = Point(light, "to", {0, 0, 0});
        if (type == "sun") {
            // Toward the sun: its azimuth turns clockwise from north about up, seen from above.
            const double altitude = Number(light, "altitude", 45) * M_PI / 180;
            const double azimuth = Number(light, "azimuth", 180) * M_PI / 180;
            // A sun at or below the horizon lights nothing.
            if (!(std::sin(altitude) > 1e-6)) return;
            const LiVec3 up = Unit(Point(light, "up", {0, 0, 1}), {0, 0, 1});
            LiVec3 north = Point(light, "north", {0, 1, 0});
            north = Unit(Minus(north, Times(up, Dot(north, up))),
                         std::fabs(up.y) < 0.9 ? LiVec3{0, 1, 0} : LiVec3{1, 0, 0});
            const LiVec3 east = Cross(north, up);
            const LiVec3 toSun =
                Plus(Times(Plus(Times(north, std::cos(azimuth)), Times(east, std::sin(azimuth))),
                           std::cos(altitude)),
                     Times(up, std::sin(altitude)));
            to = m_frame.ref;
            from = Plus(to, toSun);
        }
        // A projector's picture is the shadow of its slide, coloured as light through glass.
        const std::string slide = projector ? Slide(light, from, to) : "";
        const bool shadows =
            !slide.empty() || (m_scene.shadows && Number(light, "shadows", 0) != 0);
        m_t << "light_source { ";
        const bool parallel = type == "distant" || type == "sun";
        double distance = Length(Minus(from, to));
        if (parallel) {
            LiVec3 dir = Minus(from, to);
            double len = Length(dir);
            if (len <= 0) dir = {0, 0, 1}, len = 1;
            // A parallel light lights only what lies in front of its location: put it far out.
            const double far = 1e5 / len;
            const LiVec3 at{float(to.x + dir.x * far), float(to.y + dir.y * far),
                            float(to.z + dir.z * far)};
            m_t << at << " color " << colour << " parallel point_at " << to;
            distance = 1e5;
        } else {
            m_t << from << " color " << colour;
            if (type == "spot" || projector) {
                const double cone = std::clamp(Number(light, "cone angle", 30), 0.0, 90.0);
                const double delta = std::max(Number(light, "cone delta angle", 5), 0.0);
                m_t << " spotlight point_at " << to << " radius " << cone << " falloff "
                    << std::min(cone + delta, 90.0) << " tightness "
                    << std::clamp(Number(light, "beam distribution", 2), 0.0, 100.0);
            }
        }
        if (!parallel) m_t << Fade(light);
        if (!shadows) {
            m_t << " shadowless";
        } else if (Number(light, "shadow type", 2) == 1) {
            // Soft shadows from a lamp of some size: the softness is its size in model units,
            // for a parallel light the angle in degrees it fills of the sky; the quality is the
            // number of samples along each side.
            const double softness = Number(light, "shadow softness", 1);
            const double size =
                parallel ? 2 * distance * std::tan(std::clamp(softness, 0.0, 30.0) * M_PI / 360)
                         : softness;
            const long n = long(std::clamp(Number(light, "shadow quality", 4), 2.0, 9.0));
            if (size > 0 && std::isfinite(size))
                m_t << " area_light <" << size << ",0,0>, <0," << size << ",0>, " << n << ", " << n
                    << " adaptive 1 jitter circular orient";
        }
        m_t << " }\n" << slide;
    }

    // The slide of a projector: its picture on a small square just in front of the light,
    // across its whole cone, seen from the light with "up" at its top, letting the light
    // through in the picture's colours and seen by nothing else; empty without a picture the
    // ray tracer reads.
    std::string Slide(LtShader light, const LiVec3& from, const LiVec3& to) {
        const std::string image = ImageFile(String(light, "image file"));
        if (image.empty()) return "";
        const LiVec3 d = Unit(Minus(to, from), {0, 0, -1});
        LiVec3 up = Point(light, "up", {0, 0, 1});
        up = Unit(Minus(up, Times(d, Dot(up, d))),
                  std::fabs(d.z) < 0.9 ? LiVec3{0, 0, 1} : LiVec3{0, 1, 0});
        const LiVec3 right = Cross(d, up);
        const double cone = std::clamp(Number(light, "cone angle", 30), 0.0, 89.0) +
                            std::max(Number(light, "cone delta angle", 5), 0.0);
        const double distance = std::clamp(Length(Minus(to, from)) * 1e-3, 1e-4, 1e-2);
        const double half = distance * std::tan(std::min(cone, 89.0) * M_PI / 180);
        const LiVec3 x = Times(right, 2 * half), y = Times(up, 2 * half);
        const LiVec3 corner =
            Minus(Minus(Plus(from, Times(d, distance)), Times(right, half)), Times(up, half));
        Text o;
        o << "polygon { 5, <0,0>, <1,0>, <1,1>, <0,1>, <0,0> texture { pigment { image_map { "
          << image << " filter all 1 interpolate 2 } } finish { ambient 0 diffuse 0 } }"
          << " no_image no_reflection matrix <" << x.x << "," << x.y << "," << x.z << ", " << y.x
          << "," << y.y << "," << y.z << ", " << d.x << "," << d.y << "," << d.z << ", " << corner.x
          << "," << corner.y << "," << corner.z << "> }\n";
        return std::move(o.str());
    }

    // A light's dimming with the distance, as the ray tracer fades it: linearly (2 and 4) or
    // with its square (3 and 5), at full strength one unit away; nothing for 1 or another.
    static std::string Fade(LtShader light) {
        const long fallOff = long(Number(light, "fall off", 1));
        if (fallOff < 2 || fallOff > 5) return "";
        return fallOff % 2 == 0 ? " fade_distance 1 fade_power 1" : " fade_distance 1 fade_power 2";
    }

    // A light spread over its shape, sampled along it: a line piece from "location" to "to",
    // or a patch about "location" spanned by "axis 1" and "axis 2" (each from side to side).
    void ShapedLight(LtShader light, bool line) {
        const Rgb c = Colour(light, "colour", {1, 1, 1});
        const double i = std::max(Number(light, "intensity", 1), 0.0);
        const Rgb colour{c.r * i, c.g * i, c.b * i};
        const LiVec3 from = Point(light, "location", {0, 0, 0});
        LiVec3 a, b;
        LiVec3 centre = from;
        if (line) {
            a = Minus(Point(light, "to", from), from);
            centre = Plus(from, Times(a, 0.5));
            // Across the line a sliver, so the samples lie along it.
            const LiVec3 d = Unit(a, {1, 0, 0});
            const LiVec3 side =
                Unit(Cross(d, std::fabs(d.z) < 0.9 ? LiVec3{0, 0, 1} : LiVec3{1, 0, 0}), {0, 1, 0});
            b = Times(side, std::max(Length(a), 1e-3) * 1e-4);
        } else {
            a = Point(light, "axis 1", {1, 0, 0});
            b = Point(light, "axis 2", {0, 1, 0});
        }
        if (!(Length(a) > 0) || !std::isfinite(Length(a)) || !std::isfinite(Length(b))) return;
        const long n = long(std::clamp(Number(light, "shadow quality", 4), 2.0, 9.0));
        m_t << "light_source { " << centre << " color " << colour << " area_light " << a << ", "
            << b << ", " << n << ", " << (line ? 1 : n) << " adaptive 1" << Fade(light);
        if (!(m_scene.shadows && Number(light, "shadows", 0) != 0)) m_t << " shadowless";
        m_t << " }\n";
    }

    // The image file of a background or environment as the ray tracer reads it: its kind and
    // quoted path; empty when there is none it can read.
    std::string ImageFile(const std::string& name) {
        const std::string path = m_folders.Find(name);
        const char* kind = ImageKind(path);
        if (!kind) return "";
        return std::string(kind) + " " + LI_QuoteSceneString(path);
    }

    // A rectangle filling the image far behind everything, painted with the pigment given and
    // lit by nothing: a background that follows the picture, not the sky.
    void Backdrop(const std::string& pigment) {
        const Frame& f = m_frame;
        const LiVec3 axis = Minus(f.ref, f.eye);
        const double d = Length(axis);
        if (!(d > 0)) return;
        const LiVec3 unit = Times(axis, 1 / d);
        const double k = f.perspective ? (d + 1e4) / d : 1.0;
        const LiVec3 centre =
            f.perspective ? Plus(f.eye, Times(axis, k)) : Plus(f.ref, Times(unit, 1e4));
        const LiVec3 r = Times(f.right, k * 1.02), u = Times(f.up, k * 1.02);
        const LiVec3 origin = Minus(Minus(centre, Times(r, 0.5)), Times(u, 0.5));
        m_t << "polygon { 5, <0,0>, <1,0>, <1,1>, <0,1>, <0,0> texture { pigment { " << pigment
            << " } finish { ambient 0 diffuse 0 emission 1 } }" << Matrix(r, u, unit, origin)
            << " no_shadow no_reflection }\n";
    }

    // The background the picture shows: a ray cube shows its primary shader there.
    LtShader SeenBackground() const {
        const LtShader b = m_scene.backgroundShader;
        return TypeOf(b) == "ray cube" ? SubShader(b, "primary shader") : b;
    }

    void Background() {
        const Rgb plain{m_scene.background[0], m_scene.background[1], m_scene.background[2]};
        const LtShader b = SeenBackground();
        const std::string type = TypeOf(b);
        Rgb colour = plain;
        if (type == "plain") colour = Colour(b, "colour", plain);
        if (type == "graduated") colour = Colour(b, "bottom colour", {1, 1, 1});
        // What reflections see beyond the scene, and the image where nothing else is.
        m_t << "background { " << colour << " }\n";
        if (type == "graduated") {
            Text pigment;
            pigment << "gradient y color_map { [0 " << Colour(b, "bottom colour", {1, 1, 1})
                    << "] [1 " << Colour(b, "top colour", {0, 0, 1}) << "] }";
            Backdrop(pigment.str());
        } else if (type == "scaled image") {
            const std::string file = ImageFile(String(b, "file name"));
            if (!file.empty()) Backdrop("image_map { " + file + " interpolate 2 once }");
        }
    }

    // The environment: a sphere (or box) far out around the scene that only reflections see,
    // unless the background is the environment. A fixed cube or cross stands round the scene
    // where it says for the reflections; the background is then the far one, which no
    // reflection sees, so that a camera outside the box still sees the scene.
    void Environment() {
        const LiEnvironment& env = m_scene.environment;
        if (env.kind == LiEnvironment::kNone) return;
        const bool seen = TypeOf(SeenBackground()) == "environment";
        const bool fixed =
            env.fixed && (env.kind == LiEnvironment::kCube || env.kind == LiEnvironment::kCross) &&
            env.size > 0 && std::isfinite(env.size);
        if (!fixed) {
            EnvironmentAt(1e5, LiVec3{}, seen ? " hollow no_shadow" : " hollow no_shadow no_image");
            return;
        }
        EnvironmentAt(double(env.size), env.centre, " hollow no_shadow no_image");
        if (seen) EnvironmentAt(1e5, LiVec3{}, " hollow no_shadow no_reflection");
    }

    // The environment's images on a box or sphere reaching r from at, with the object flags.
    void EnvironmentAt(double r, LiVec3 at, const std::string& flags) {
        const LiEnvironment& env = m_scene.environment;
        const char* finish = " finish { ambient 0 diffuse 0 emission 1 } ";
        if (env.kind == LiEnvironment::kCube) {
            // Six squares facing inward, each with the image seen along its direction.
            const LiVec3 dirs[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                    {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
            bool any = false;
            for (int i = 0; i < 6; ++i) {
                const std::string file = ImageFile(env.images[i]);
                if (file.empty()) continue;
                any = true;
                const LiVec3 d = dirs[i];
                const LiVec3 up = std::fabs(d.z) > 0 ? LiVec3{0, -d.z, 0} : LiVec3{0, 0, 1};
                const LiVec3 right = Cross(d, up);
                const LiVec3 origin =
                    Plus(at, Minus(Minus(Times(d, r), Times(right, r)), Times(up, r)));
                m_t << "polygon { 5, <0,0>, <1,0>, <1,1>, <0,1>, <0,0> texture { pigment { "
                    << "image_map { " << file << " interpolate 2 once } }" << finish << "}"
                    << Matrix(Times(right, 2 * r), Times(up, 2 * r), d, origin) << flags << " }\n";
            }
            (void)any;
            return;
        }
        const std::string file = ImageFile(env.images[0]);
        if (file.empty()) return;
        if (env.kind == LiEnvironment::kCross) {
            // The box's own uv map unfolds its six sides as a cross.
            m_t << "box { <" << at.x - r << "," << at.y - r << "," << at.z - r << ">, <" << at.x + r
                << "," << at.y + r << "," << at.z + r
                << "> texture { uv_mapping pigment { image_map { " << file << " interpolate 2 } }"
                << finish << "}" << flags << " }\n";
            return;
        }
        if (env.kind == LiEnvironment::kAngular || env.kind == LiEnvironment::kMirrorSphere) {
            // The image maps have no such projection: the image is looked up through functions
            // of the direction (the probe looks along y with z up), one colour channel each,
            // averaged back together.
            const std::string d = "(x*x+y*y+z*z)";
            std::string u, v;
            if (env.kind == LiEnvironment::kAngular) {
                // r = acos(forward) / (pi * sideways length), the image point r * sideways.
                const std::string r =
                    "acos(min(max(y/sqrt" + d + ",-1),1))/(pi*(sqrt(x*x+z*z)+1e-9))";
                u = "0.5+0.5*x*" + r;
                v = "0.5+0.5*z*" + r;
            } else {
                // The ball's normal halfway between the direction and the view back along it.
                const std::string k = "(sqrt" + d + "*sqrt(2+2*y/sqrt" + d + ")+1e-9)";
                u = "0.5+0.5*x/" + k;
                v = "0.5+0.5*z/" + k;
            }
            m_t << "#declare QM_Environment = function { pigment { image_map { " << file
                << " interpolate 2 } } }\n";
            m_t << "sphere { <0,0,0>, " << r << " texture { pigment { average pigment_map {";
            const char* channels[3][2] = {{"red", "3,0,0"}, {"green", "0,3,0"}, {"blue", "0,0,3"}};
            for (const auto& c : channels)
                m_t << " [1 function { QM_Environment(" << u << ", " << v << ", 0)." << c[0]
                    << " } color_map { [0 rgb 0] [1 rgb <" << c[1] << ">] }]";
            m_t << " } }" << finish << "}" << flags << " }\n";
            return;
        }
        // Latitude-longitude as a spherical map; the ray tracer's poles lie along y, the
        // model's along z.
        m_t << "sphere { <0,0,0>, " << r << " texture { pigment { image_map { " << file
            << " map_type 1 interpolate 2 } rotate <90,0,0> }" << finish << "}" << flags << " }\n";
    }

    void Foreground() {
        const LtShader f = m_scene.foreground;
        if (TypeOf(f) != "fog") return;
        const double distance = Number(f, "distance", 100);
        if (!(distance > 0)) return;
        m_t << "fog { fog_type 1 distance " << distance << " color "
            << Colour(f, "colour", {1, 1, 1}) << " }\n";
    }

    void Wire(const LiWire& w) {
        if (!(w.radius > 0) || !std::isfinite(w.radius) || w.points.empty()) return;
        Text body;
        size_t parts = 0;
        for (size_t i = 0; i < w.points.size(); ++i) {
            body << " sphere { " << w.points[i] << ", " << w.radius << " }";
            ++parts;
            if (i + 1 < w.points.size() && Length(Minus(w.points[i + 1], w.points[i])) > 0) {
                body << " cylinder { " << w.points[i] << ", " << w.points[i + 1] << ", " << w.radius
                     << " }";
                ++parts;
            }
        }
        // A union needs two members.
        m_t << (parts > 1 ? "union {" : "object {") << body.str() << " ";
        Dress(w.dress, {});
        m_t << " }\n";
    }

    // The texture identifier of a dress, declared on first use.
    std::string TextureName(const LiDress& dress, const FaceUv& faceUv) {
        const auto key =
            std::make_tuple(dress.material, dress.textureSpace, dress.materialName, faceUv.Key());
        auto found = m_textures.find(key);
        if (found != m_textures.end()) return found->second;
        const std::string id = "QM_Texture" + std::to_string(m_textures.size());
        Text decl, pre;
        decl << "#declare " << id << "_Name = " << LI_QuoteSceneString(dress.materialName)
             << ";\n#declare " << id << " = ";
        WriteTexture(decl, pre, id, dress.material, dress.textureSpace, m_folders, faceUv);
        decl << ";\n";
        m_t << pre.str() << decl.str();
        m_textures.emplace(key, id);
        return id;
    }

    void Dress(const LiDress& dress, const FaceUv& faceUv) {
        m_t << "texture { " << TextureName(dress, faceUv) << " }";
        if (!dress.castShadows || dress.backdrop || !m_scene.castShadows) m_t << " no_shadow";
        if (m_clip) m_t << " clipped_by { QM_Clip }";
    }

    // The slab between the clipping distances along the view direction, from the eye.
    void Clipping() {
        const LiCamera& c = m_scene.camera;
        const LiVec3 d = Unit(Minus(c.ref, c.eye), LiVec3{});
        m_clip = m_scene.clip && Length(d) > 0 && std::isfinite(m_scene.clipNear) &&
                 std::isfinite(m_scene.clipFar) && m_scene.clipNear < m_scene.clipFar;
        if (!m_clip) return;
        const double at = Dot(c.eye, d);
        m_t << "#declare QM_Clip = intersection { plane { " << Times(d, -1) << ", "
            << -(m_scene.clipNear + at) << " } plane { " << d << ", " << m_scene.clipFar + at
            << " } }\n";
    }

    void Mesh(const LiMesh& mesh) {
        const size_t nv = mesh.positions.size(), nn = mesh.normals.size();
        const bool apart = !mesh.normalIndices.empty();
        bool normals =
            nn > 0 && (apart ? mesh.normalIndices.size() == mesh.indices.size() : nn == nv);
        for (const LiVec3& n : mesh.normals)
            if (!(Length(n) > 0)) normals = false;
        const bool uv = HasUv(mesh);
        // Triangles whose corners lie outside the arrays are left out.
        std::vector<size_t> faces;
        for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3) {
            bool ok = mesh.indices[f] < nv && mesh.indices[f + 1] < nv && mesh.indices[f + 2] < nv;
            if (normals && apart)
                ok = ok && mesh.normalIndices[f] < nn && mesh.normalIndices[f + 1] < nn &&
                     mesh.normalIndices[f + 2] < nn;
            if (ok) faces.push_back(f);
        }
        if (faces.empty()) return;
        m_t << "mesh2 {\n vertex_vectors { " << nv;
        for (const LiVec3& p : mesh.positions)
            m_t << ", " << p;
        m_t << " }\n";
        if (normals) {
            m_t << " normal_vectors { " << nn;
            for (const LiVec3& n : mesh.normals)
                m_t << ", " << n;
            m_t << " }\n";
        }
        if (uv) {
            m_t << " uv_vectors { " << nv;
            for (size_t i = 0; i < nv; ++i)
                m_t << ", <" << mesh.uvs[i * 2] << "," << mesh.uvs[i * 2 + 1] << ">";
            m_t << " }\n";
        }
        auto triple = [&](const std::vector<uint32_t>& list, size_t f) {
            m_t << ", <" << list[f] << "," << list[f + 1] << "," << list[f + 2] << ">";
        };
        m_t << " face_indices { " << faces.size();
        for (size_t f : faces)
            triple(mesh.indices, f);
        m_t << " }\n";
        if (normals && apart) {
            m_t << " normal_indices { " << faces.size();
            for (size_t f : faces)
                triple(mesh.normalIndices, f);
            m_t << " }\n";
        }
        m_t << " ";
        Dress(mesh.dress, FaceUvOf(mesh));
        m_t << "\n}\n";
    }

    // The picture's frame in the model: the eye, the middle of the image, and the vectors
    // across its width and up its height there.
    struct Frame {
        LiVec3 eye{0, -1, 0}, ref{0, 0, 0}, right{1, 0, 0}, up{0, 0, 1};
        bool perspective = true;
    };

    const LiScene& m_scene;
    Textures m_folders;
    bool m_clip = false;
    Frame m_frame;
    Text m_t;
    std::map<std::tuple<LtMaterial, LtShader, std::string, std::tuple<bool, int32_t, bool>>,
             std::string>
        m_textures;
};

} // namespace

std::string LI_QuoteSceneString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string LI_FindTexture(const std::string& name, const std::vector<std::string>& folders) {
    return Textures(folders, nullptr).Find(name);
}

bool LI_MaterialUsesUv(LtMaterial material, LtShader textureSpace) {
    if (HasFaceDecal(material)) return true;
    LtShader colour = ShaderOf(material, 1);
    for (int depth = 0; TypeOf(colour) == "decal" && depth < 256; ++depth)
        colour = SubShader(colour, "base colour");
    const std::string type = TypeOf(colour);
    const LtShader space = textureSpace ? textureSpace : ShaderOf(material, 5);
    return TypeOf(space) == "uv" && (type == "checker" || type == "wrapped image");
}

void LI_WriteScene(const LiScene& scene, int width, int height,
                   const std::vector<std::string>& textureFolders, std::ostream& out,
                   LiSceneFiles* files) {
    Writer(scene, textureFolders, files).Write(std::max(width, 1), std::max(height, 1), out);
}
