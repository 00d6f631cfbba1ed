#pragma once
// A small 3DM writer for the tests: it lays out chunks as the reader expects them (typecodes,
// 4- or 8-byte lengths by version, CRCs) and writes the classes the reader decodes, so that
// fixtures, damaged ones included, are made in the test itself.

#include "model/exchange/archive3dm/on_archive.h"
#include "model/exchange/archive3dm/on_objects.h"

#include <memory>
#include <string>
#include <vector>

class ON_TestWriter {
public:
    explicit ON_TestWriter(int version) : m_version(version) {}
    const std::vector<unsigned char>& Bytes() const { return m_out; }
    int Version() const { return m_version; }

    void Raw(const void* p, size_t n);
    void Char(unsigned char c) { Raw(&c, 1); }
    void Int(int32_t v) { Raw(&v, 4); }
    void Short(int16_t v) { Raw(&v, 2); }
    void Double(double v) { Raw(&v, 8); }
    void Float(float v) { Raw(&v, 4); }
    void Point(double x, double y, double z) { Double(x), Double(y), Double(z); }
    void Uuid(const char* text);
    void Color(int r, int g, int b);
    void WString(const std::u16string& s);
    void Version(int major, int minor) { Char(static_cast<unsigned char>(major << 4 | minor)); }

    // A chunk with data: Begin, its data, End (which writes the length and, with the CRC bit,
    // the CRC).
    void Begin(uint32_t tcode);
    void End();
    void ShortChunk(uint32_t tcode, int64_t value);

    // The start section with its comment block.
    void StartSection(const char* comment = "test fixture");
    void Properties();
    void Settings(int unitSystem);
    // The tables a version stores before this one and not yet written are written empty first
    // (rhino3dm refuses an archive without them); EndMark writes the rest.
    void BeginTable(uint32_t tcode);
    void EndTable() {
        ShortChunk(TCODE_ENDOFTABLE, 0);
        End();
    }
    // A class chunk: id, data (written by the caller between BeginClass and EndClass), end.
    void BeginClass(const char* classId);
    void EndClass();
    void Layer(const std::u16string& name, int r, int g, int b, bool visible, bool locked);
    // An object record around the class written by body; attributes with the layer, mode and
    // colour source.
    template <class F>
    void Object(int type, F body, int layer, int mode = 0, int colourSource = 0) {
        Begin(TCODE_OBJECT_RECORD);
        ShortChunk(TCODE_OBJECT_RECORD_TYPE, type);
        body();
        Attributes(layer, mode, colourSource);
        ShortChunk(TCODE_OBJECT_RECORD_END, 0);
        End();
    }
    void Attributes(int layer, int mode, int colourSource);
    void PointClass(double x, double y, double z);
    void LineClass(ON_3dPoint a, ON_3dPoint b, int dim = 3);
    // Non-rational when weights is empty.
    void NurbsCurveClass(int order, const std::vector<double>& knots,
                         const std::vector<ON_3dPoint>& points, const std::vector<double>& weights);
    void PolyCurveOfLines(const std::vector<ON_3dPoint>& corners);
    void ArcCurveClass();
    void NurbsSurfaceClass(int order0, int order1, int n0, int n1, const std::vector<double>& k0,
                           const std::vector<double>& k1, const std::vector<ON_3dPoint>& points);
    // A mesh of the vertices and faces (fourth index equal to the third for a triangle);
    // compressed arrays when deflate is set.
    void MeshClass(const std::vector<ON_3dPoint>& vertices, const std::vector<ON_MeshFace>& faces,
                   bool faceNormals, bool deflate);
    // A closed box of the edge length from the origin: six bilinear faces, each one outer loop
    // of four trims along its sides, twelve edges shared by two trims.
    // planes: the faces as plane surfaces instead of NURBS surfaces.
    void BoxBrepClass(double size, bool planes = false);
    // A text block: the version 2-4 class before version 5, the version 5 class from it.
    void TextClass(const std::u16string& text, const std::u16string& face, double height,
                   ON_3dPoint origin);
    void EndMark();

private:
    void Length(int64_t v);
    void Buffer(const void* p, uint32_t n, bool deflate);
    int m_version;
    void EmptyTablesBefore(uint32_t tcode);
    size_t m_nextTable = 0; // in the version's table order
    std::vector<unsigned char> m_out;
    struct Open {
        uint32_t tcode;
        size_t at;
        std::vector<std::pair<size_t, size_t>> nested; // whole chunks written inside
    };
    std::vector<Open> m_open;
};

// The scene most tests import: two layers (red; hidden and locked), a line, a NURBS curve, a
// poly curve of three lines, an arc, a point, a mesh of a triangle and a quad, a NURBS
// surface and a box brep; one object hidden, one locked. Units as given.
std::vector<unsigned char> ON_TestScene(int version, int unitSystem);

// What a walk through every table of an archive found: the step it stopped at (0 when it got
// to the end mark), the layers and objects read and the unit system.
struct ON_TestReadResult {
    int failedStep = 0;
    int version = 0;
    int unitSystem = -1;
    std::vector<std::unique_ptr<ON_Layer>> layers;
    std::vector<std::unique_ptr<ON_Object>> dimstyles;
    std::vector<std::unique_ptr<ON_Object>> objects;
    std::vector<ON_3dmObjectAttributes> attributes;
};
ON_TestReadResult ON_TestReadAll(const std::vector<unsigned char>& bytes);
