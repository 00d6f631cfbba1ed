// The scene file: every name from the drawing goes in as an escaped string or as a generated
// identifier, so that the drawing can never write scene language of its own.
#include "modeling/photorender/engine/povscene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <sys/stat.h>

namespace {

// Gathers the scene text in one string. Numbers go through to_chars, which ignores the locale, so
// a decimal comma can never split a vector's components.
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
        // Infinity and NaN have no spelling as numbers in the scene language, so they are written
        // as 0 and the statement stays readable.
        if (!std::isfinite(v)) v = 0;
        char buf[32];
        // Seven significant digits suit values that began as floats: 0.1f widened to double still
        // prints as 0.1, and 12345678 prints as 1.234568e+07. The longest result fits well within
        // the buffer.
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
    // Needed for the face indices: without an exact overload, uint32_t would convert equally well
    // to int, long or double and the call would be ambiguous.
    Text& operator<<(uint32_t v) { return *this << long(v); }
    Text& operator<<(const LiVec3& v) {
        return *this << "<" << v.x << "," << v.y << "," << v.z << ">";
    }
    std::string& str() { return m_out; }

private:
    std::string m_out;
};

// The default is white, so an empty initialiser as a fallback means white; a sum must start from
// an explicit black.
struct Rgb {
    double r = 1, g = 1, b = 1;
};

Text& operator<<(Text& t, const Rgb& c) {
    return t << "rgb <" << c.r << "," << c.g << "," << c.b << ">";
}

// Class 1 is colour, 2 reflectance, 3 transparency and 4 displacement. A null result may be passed
// on, since the readers below answer a null shader with their fallback.
LtShader ShaderOf(LtMaterial m, uint32_t classId) {
    return m ? LiMaterialGetShader(m, LI_SHADER_CLASS_BASE + classId) : nullptr;
}

// Null shaders and failed enquiries give an empty string, which equals none of the type names
// compared against, so callers drop into their default branch.
std::string TypeOf(LtShader s) {
    const char* type = nullptr;
    if (!s || LiShaderEnquire(s, nullptr, &type, nullptr, nullptr) != 0 || !type) return "";
    return type;
}

// Accepts whichever numeric type the argument is stored in, including booleans, as the light's
// shadows switch needs. The result is finite if the fallback is, but its range is left to the
// caller.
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

// A missing or wrongly typed argument gives the fallback. Components are held to 0 to 1, so
// brightness above 1 comes only from a light's intensity.
Rgb Colour(LtShader s, const char* arg, Rgb fallback) {
    LtValue v;
    if (!s || LiShaderGetArg(s, arg, &v) != 0 || v.type != LI_COLOR) return fallback;
    // std::clamp would pass NaN through, hence the test first. An infinite component becomes 0,
    // not 1.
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
    // The last dot of the whole path is taken. For a file without an extension in a dotted folder,
    // such as a.b/wood, the extension reads "b/wood" and matches no kind.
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
    return nullptr;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An absolute name is tried as it stands and never looked up in the folders. A relative one takes
// the first folder that holds it, so folder order decides between files of the same name. Empty
// means not found.
std::string FindTexture(const std::string& name, const std::vector<std::string>& folders) {
    if (name.empty()) return "";
    if (name[0] == '/') return IsFile(name) ? name : "";
    for (const std::string& folder : folders) {
        std::string path = folder;
        if (!path.empty() && path.back() != '/') path += '/';
        path += name;
        if (IsFile(path)) return path;
    }
    return "";
}

// One material as a texture: pigment from the colour and transparency, normal from the
// displacement, finish from the reflectance.
void WriteTexture(Text& t, LtMaterial m, const std::vector<std::string>& folders, bool uv) {
    const LtShader colour = ShaderOf(m, 1), refl = ShaderOf(m, 2), trans = ShaderOf(m, 3),
                   displ = ShaderOf(m, 4);
    double filter = 0;
    // A plain transparency's colour is what the surface holds back: white is opaque.
    if (TypeOf(trans) == "plain") {
        const Rgb c = Colour(trans, "colour", {1, 1, 1});
        // The mean of the channels decides, so a tint is not kept: 0.5, 0.25, 0 gives 1 - 0.75 / 3
        // = 0.75. With any other transparency type the filter stays 0, opaque.
        filter = Clamp01(1 - (c.r + c.g + c.b) / 3);
    }
    // Returns a string, not a write to t, so that two colours can stand in one chained statement.
    auto filtered = [&](Rgb c) {
        Text s;
        s << "rgbf <" << c.r << "," << c.g << "," << c.b << "," << filter << ">";
        return s.str();
    };
    const std::string colourType = TypeOf(colour);
    const Rgb base = Colour(colour, "colour", {1, 1, 1});
    t << "texture {\n  pigment { ";
    if (colourType == "checker") {
        const double scale = Number(colour, "scale", 1);
        // The scale follows both colours and so applies to the whole pattern. Zero or negative
        // would collapse or mirror it and becomes 1. A missing check colour is white.
        t << "checker " << filtered(base) << ", " << filtered(Colour(colour, "check colour", {}))
          << " scale " << (scale > 0 ? scale : 1.0);
    } else if (colourType == "wrapped image") {
        // A file that is not found gives an empty path, for which ImageKind answers null, so
        // missing and unreadable pictures both end in the plain base colour.
        const std::string path = FindTexture(String(colour, "file name"), folders);
        const char* kind = ImageKind(path);
        if (kind) {
            // uv_mapping is written only when the object carries texture coordinates. The path
            // goes through the quoting function because it comes from the drawing.
            t << (uv ? "uv_mapping " : "") << "image_map { " << kind << " "
              << LI_QuoteSceneString(path) << " interpolate 2 filter all " << filter << " }";
        } else {
            t << filtered(base);
        }
    } else {
        t << filtered(base);
    }
    t << " }\n";
    if (TypeOf(displ) == "rough") {
        const double amplitude = Number(displ, "amplitude", 0);
        // The shader's scale is inverted: 4 writes bumps scaled by 0.25, so a larger value gives
        // finer bumps. An amplitude of 0 or less leaves the normal out.
        const double scale = Number(displ, "scale", 1);
        if (amplitude > 0)
            t << "  normal { bumps " << amplitude << " scale " << (scale > 0 ? 1 / scale : 1.0)
              << " }\n";
    }
    const std::string reflType = TypeOf(refl);
    // This factor is multiplied by the ambient_light that Write sums from the ambient lights; with
    // none of them in the scene it adds nothing.
    const double ambient = Clamp01(Number(refl, "ambient factor", 1));
    t << "  finish { ambient " << ambient;
    // These types ignore the light sources: without diffuse, only the ambient term shows the
    // pigment.
    if (reflType == "constant" || reflType == "environment") {
        t << " diffuse 0";
    } else {
        t << " diffuse " << Clamp01(Number(refl, "diffuse factor", 0.75));
        if (reflType == "plastic" || reflType == "mirror") {
            const double specular = Clamp01(Number(refl, "specular factor", 0.5));
            // The ray tracer uses the reciprocal of roughness as the highlight's exponent, so 0
            // must not reach it; the floor of 0.0005 gives an exponent of 2000.
            const double roughness = std::max(Clamp01(Number(refl, "roughness", 0.2)), 0.0005);
            if (specular > 0) t << " specular " << specular << " roughness " << roughness;
        }
        if (reflType == "mirror") {
            const double mirror = Clamp01(Number(refl, "mirror factor", 0));
            if (mirror > 0) t << " reflection { " << mirror << " metallic }";
        }
    }
    t << " }\n";
    t << "}";
}

// The squares are taken in double, where large float components cannot overflow.
double Length(LiVec3 v) {
    return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
}
LiVec3 Minus(LiVec3 a, LiVec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Writes one scene and is then spent, since neither the text nor the texture table is cleared. It
// keeps references to the scene and the folders, which must outlive it.
class Writer {
public:
    Writer(const LiScene& scene, const std::vector<std::string>& folders)
        : m_scene(scene), m_folders(folders) {}

    void Write(int width, int height, std::ostream& out) {
        // The ray tracer expects the version directive ahead of everything else in the scene.
        m_t << "#version 3.7;\n";
        // Ambient lights have no place, so they are summed into one global value: white lights of
        // intensity 0.5 and 0.2 give 0.7. The sum is not capped.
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
        m_t << "background { "
            << Rgb{m_scene.background[0], m_scene.background[1], m_scene.background[2]} << " }\n";
        Camera(width, height);
        // Ambient lights write nothing here, as they are already counted above.
        for (LtShader light : m_scene.lights)
            Light(light);
        // The textures are declared before the objects that wear them.
        for (const LiMesh& mesh : m_scene.meshes)
            TextureName(mesh.dress, HasUv(mesh));
        // The flag must match the one given to Dress later. A different flag is a different key,
        // and its declaration would land in the middle of an object.
        for (const LiSphere& s : m_scene.spheres)
            TextureName(s.dress, false);
        for (const LiCone& c : m_scene.cones)
            TextureName(c.dress, false);
        for (const LiDisc& d : m_scene.discs)
            TextureName(d.dress, false);
        for (const LiMesh& mesh : m_scene.meshes)
            Mesh(mesh);
        for (const LiSphere& s : m_scene.spheres) {
            // Written as a negation so that a NaN radius is left out too.
            if (!(s.radius > 0)) continue;
            m_t << "sphere { " << s.centre << ", " << s.radius << " ";
            Dress(s.dress, false);
            m_t << " }\n";
        }
        for (const LiCone& c : m_scene.cones) {
            // One radius may be 0, which gives a pointed cone. A zero length, a negative radius or
            // two zero radii describe no solid and are skipped.
            if (Length(Minus(c.top, c.base)) <= 0 || c.baseRadius < 0 || c.topRadius < 0 ||
                (c.baseRadius <= 0 && c.topRadius <= 0))
                continue;
            if (c.baseRadius == c.topRadius)
                m_t << "cylinder { " << c.base << ", " << c.top << ", " << c.baseRadius << " ";
            else
                m_t << "cone { " << c.base << ", " << c.baseRadius << ", " << c.top << ", "
                    << c.topRadius << " ";
            Dress(c.dress, false);
            m_t << " }\n";
        }
        for (const LiDisc& d : m_scene.discs) {
            if (Length(d.normal) <= 0 || !(d.outer > 0)) continue;
            m_t << "disc { " << d.centre << ", " << d.normal << ", " << d.outer;
            // The hole is written only when it lies strictly inside the rim; any other inner
            // radius gives a full disc.
            if (d.inner > 0 && d.inner < d.outer) m_t << ", " << d.inner;
            m_t << " ";
            Dress(d.dress, false);
            m_t << " }\n";
        }
        // The stream is touched once, when the whole text is ready.
        out << m_t.str();
    }

private:
    // Two numbers are needed for each vertex; a list of any other length counts as no coordinates
    // at all.
    static bool HasUv(const LiMesh& mesh) {
        return !mesh.positions.empty() && mesh.uvs.size() == mesh.positions.size() * 2;
    }

    void Camera(int width, int height) {
        const LiCamera& c = m_scene.camera;
        // LI_WriteScene raises both sizes to at least 1, so this cannot divide by zero.
        const double aspect = double(width) / double(height);
        LiVec3 dir = Minus(c.ref, c.eye);
        LiVec3 eye = c.eye;
        // An eye on the reference point gives no direction. It is moved one unit back along y, so
        // d below is above 0 and can be divided by.
        if (Length(dir) <= 0) eye = {c.ref.x, c.ref.y - 1, c.ref.z}, dir = {0, 1, 0};
        // The sky may not lie along the line of sight.
        LiVec3 sky = c.up;
        const double d = Length(dir), s = Length(sky);
        // The cosine limit of 0.9999 is an angle of about 0.8 degrees. Looking straight down with
        // z up, dir 0,0,-5 gives a cosine of -1; dir is then along z, so y becomes the sky. Other
        // directions fall back to z. The zero test comes first to guard the division.
        if (s <= 0 || std::fabs((dir.x * sky.x + dir.y * sky.y + dir.z * sky.z) / (d * s)) > 0.9999)
            sky = std::fabs(dir.z) / d > 0.9 ? LiVec3{0, 1, 0} : LiVec3{0, 0, 1};
        // A window frame takes precedence: the field of view, the aspect and the sky are then not
        // used.
        if (Length(c.frameRight) > 0 && Length(c.frameUp) > 0) {
            // Rays through the window's points: direction + u * right + v * up, u and v from
            // -1/2 to 1/2, whatever the handedness.
            const LiVec3 axis{dir.x / float(d), dir.y / float(d), dir.z / float(d)};
            if (c.perspective) {
                // The direction keeps its full length, which puts the window at the reference
                // point, so right and up can be given in model units.
                m_t << "camera { perspective location " << eye << " direction " << dir << " right "
                    << c.frameRight << " up " << c.frameUp << " }\n";
            } else {
                // From far behind the window, so that nothing in front of it is cut away.
                const double back = 1e4 + d;
                // With d = 10 the camera stands 10010 behind the reference point. The rays are
                // parallel, so the distance does not change the size of the picture.
                const LiVec3 from{float(c.ref.x - axis.x * back), float(c.ref.y - axis.y * back),
                                  float(c.ref.z - axis.z * back)};
                m_t << "camera { orthographic location " << from << " direction " << axis
                    << " right " << c.frameRight << " up " << c.frameUp << " }\n";
            }
            return;
        }
        // The right vector's sign makes the ray tracer's frame right-handed, as the model is.
        if (c.perspective) {
            double fov = std::clamp(c.fieldOfView, 0.01, 179.0);
            // The field of view spans the shorter side of the image, but the angle written is the
            // horizontal one. For a wide image it is widened: 60 degrees at aspect 2 gives 2 *
            // atan(0.577 * 2), about 98.2 degrees.
            if (aspect > 1) fov = 2 * std::atan(std::tan(fov * M_PI / 360) * aspect) * 180 / M_PI;
            // Order matters: look_at turns the camera by the sky and vectors already given, so it
            // must follow them.
            m_t << "camera { perspective location " << eye << " right <" << -aspect
                << ",0,0> up <0,1,0> direction <0,0,1> sky " << sky << " look_at " << c.ref
                << " angle " << std::min(fov, 179.0) << " }\n";
        } else {
            // Here the field of view is a length in model units, again across the shorter side: 10
            // at aspect 2 gives 20 by 10, and at aspect 0.5 gives 10 by 20.
            const double across = c.fieldOfView > 0 ? c.fieldOfView : 1;
            const double w = aspect >= 1 ? across * aspect : across;
            const double h = aspect >= 1 ? across : across / aspect;
            m_t << "camera { orthographic location " << eye << " right <" << -w << ",0,0> up <0,"
                << h << ",0> direction <0,0,1> sky " << sky << " look_at " << c.ref << " }\n";
        }
    }

    void Light(LtShader light) {
        const std::string type = TypeOf(light);
        if (type != "distant" && type != "point" && type != "spot") return;
        const Rgb c = Colour(light, "colour", {1, 1, 1});
        const double i = std::max(Number(light, "intensity", 1), 0.0);
        const Rgb colour{c.r * i, c.g * i, c.b * i};
        const LiVec3 from = Point(light, "location", {0, 0, 1});
        const LiVec3 to = Point(light, "to", {0, 0, 0});
        // Shadows need both the scene's switch and the light's own; a light without the argument
        // casts none.
        const bool shadows = m_scene.shadows && Number(light, "shadows", 0) != 0;
        m_t << "light_source { ";
        if (type == "distant") {
            LiVec3 dir = Minus(from, to);
            double len = Length(dir);
            // With both points the same there is no direction, so the light shines straight down.
            if (len <= 0) dir = {0, 0, 1}, len = 1;
            // A parallel light lights only what lies in front of its location: put it far out.
            const double far = 1e5 / len;
            // The direction is stretched to a length of 100000 from the target: from 0,0,2 to the
            // origin, len is 2, far is 50000 and the light stands at 0,0,100000.
            const LiVec3 at{float(to.x + dir.x * far), float(to.y + dir.y * far),
                            float(to.z + dir.z * far)};
            m_t << at << " color " << colour << " parallel point_at " << to;
        } else {
            m_t << from << " color " << colour;
            if (type == "spot") {
                // The falloff is never smaller than the radius: 30 and 5 give 30 and 35, while 88
                // and 5 give 88 and 90.
                const double cone = std::clamp(Number(light, "cone angle", 30), 0.0, 90.0);
                const double delta = std::max(Number(light, "cone delta angle", 5), 0.0);
                m_t << " spotlight point_at " << to << " radius " << cone << " falloff "
                    << std::min(cone + delta, 90.0) << " tightness "
                    << std::clamp(Number(light, "beam distribution", 2), 0.0, 100.0);
            }
        }
        if (!shadows) m_t << " shadowless";
        m_t << " }\n";
    }

    // The texture identifier of a dress, declared on first use.
    std::string TextureName(const LiDress& dress, bool uv) {
        // The shadow flag is not part of the key because Dress writes it on the object, so dresses
        // that differ only there share a texture.
        const auto key = std::make_tuple(dress.material, dress.materialName, uv);
        auto found = m_textures.find(key);
        if (found != m_textures.end()) return found->second;
        // Entries are never removed, so the table's size is a fresh number each time. The
        // drawing's own name goes only into the quoted string.
        const std::string id = "QM_Texture" + std::to_string(m_textures.size());
        Text decl;
        decl << "#declare " << id << "_Name = " << LI_QuoteSceneString(dress.materialName)
             << ";\n#declare " << id << " = ";
        WriteTexture(decl, dress.material, m_folders, uv);
        decl << ";\n";
        m_t << decl.str();
        m_textures.emplace(key, id);
        return id;
    }

    // Expects the texture to be declared already, as Write does, since the call sits inside an
    // open object. no_shadow follows the closing brace because it belongs to the object.
    void Dress(const LiDress& dress, bool uv) {
        m_t << "texture { " << TextureName(dress, uv) << " }";
        if (!dress.castShadows) m_t << " no_shadow";
    }

    void Mesh(const LiMesh& mesh) {
        const size_t nv = mesh.positions.size(), nn = mesh.normals.size();
        const bool apart = !mesh.normalIndices.empty();
        // With their own indices, normals need one for each vertex index; without, they share the
        // vertex indices and must match the positions in number.
        bool normals =
            nn > 0 && (apart ? mesh.normalIndices.size() == mesh.indices.size() : nn == nv);
        // One zero or NaN normal drops them all, since removing a single one would shift the
        // indices; the mesh is then shaded flat.
        for (const LiVec3& n : mesh.normals)
            if (!(Length(n) > 0)) normals = false;
        const bool uv = HasUv(mesh);
        // Triangles whose corners lie outside the arrays are left out.
        std::vector<size_t> faces;
        // Adding to f avoids wrapping below zero on an empty list. One or two indices left over at
        // the end are ignored: 7 indices give two triangles.
        for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3) {
            bool ok = mesh.indices[f] < nv && mesh.indices[f + 1] < nv && mesh.indices[f + 2] < nv;
            if (normals && apart)
                ok = ok && mesh.normalIndices[f] < nn && mesh.normalIndices[f + 1] < nn &&
                     mesh.normalIndices[f + 2] < nn;
            if (ok) faces.push_back(f);
        }
        if (faces.empty()) return;
        // All positions are written, even those no kept triangle uses, because the indices count
        // places in the full list.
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
        // No separate uv indices follow, so the ray tracer applies the face indices to this list;
        // it must run parallel to the positions.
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
            // Runs over the same kept faces as the face indices, so the two lists stay matched
            // triangle by triangle.
            m_t << " normal_indices { " << faces.size();
            for (size_t f : faces)
                triple(mesh.normalIndices, f);
            m_t << " }\n";
        }
        m_t << " ";
        Dress(mesh.dress, uv);
        m_t << "\n}\n";
    }

    const LiScene& m_scene;
    const std::vector<std::string>& m_folders;
    Text m_t;
    // Identifiers come from the order of first use, so the map's own ordering does not show in the
    // text.
    std::map<std::tuple<LtMaterial, std::string, bool>, std::string> m_textures;
};

} // namespace

// Gives a quoted literal in which quotes and backslashes are escaped: a"b becomes "a\"b". An empty
// text gives an empty pair of quotes.
std::string LI_QuoteSceneString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            // Control characters are dropped. The unsigned cast above keeps bytes from 0x80 up, so
            // UTF-8 names survive where char is signed.
            out += c;
        }
    }
    out += '"';
    return out;
}

void LI_WriteScene(const LiScene& scene, int width, int height,
                   const std::vector<std::string>& textureFolders, std::ostream& out) {
    Writer(scene, textureFolders).Write(std::max(width, 1), std::max(height, 1), out);
}
