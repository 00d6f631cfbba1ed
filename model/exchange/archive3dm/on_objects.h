#pragma once
// The classes of the 3DM archive that the reader decodes, each named by its class id. Objects
// of other classes keep only their id (ON_Object). Each class reads its own class data and
// writes its own Dump.

#include "model/exchange/archive3dm/on_base.h"

#include <memory>
#include <string>
#include <vector>

class ON_BinaryArchive;

class ON_Object {
public:
    virtual ~ON_Object() = default;
    virtual const char* ClassName() const { return "ON_Object"; }
    virtual void Dump(ON_TextLog& log) const;
    // Reads the class data; false when it is damaged.
    virtual bool Read(ON_BinaryArchive&) { return true; }
    ON_UUID m_class_id;
};

// A run-time cast in the archive's style: T::Cast(object) is null for other classes.
#define ON_CAST(T)                                                                                 \
    static T* Cast(ON_Object* o) {                                                                 \
        return dynamic_cast<T*>(o);                                                                \
    }                                                                                              \
    static const T* Cast(const ON_Object* o) {                                                     \
        return dynamic_cast<const T*>(o);                                                          \
    }

class ON_Geometry : public ON_Object {
public:
    ON_CAST(ON_Geometry)
};

class ON_Curve : public ON_Geometry {
public:
    ON_CAST(ON_Curve)
};

class ON_NurbsCurve : public ON_Curve {
public:
    ON_CAST(ON_NurbsCurve)
    const char* ClassName() const override { return "ON_NurbsCurve"; }
    void Dump(ON_TextLog& log) const override;
    bool Read(ON_BinaryArchive& a) override;
    int CVCount() const { return m_cv_count; }
    int Order() const { return m_order; }
    bool IsRational() const { return m_is_rat != 0; }
    int KnotCount() const { return int(m_knot.size()); }
    double Knot(int i) const { return m_knot[size_t(i)]; }
    const double* KnotArray() const { return m_knot.data(); }
    // The homogeneous control point (x·w, y·w, z·w, w).
    ON_4dPoint CV(int i) const { return m_cv[size_t(i)]; }
    double Weight(int i) const { return m_cv[size_t(i)].w; }

    int m_dim = 3, m_is_rat = 0, m_order = 0, m_cv_count = 0;
    std::vector<double> m_knot;
    std::vector<ON_4dPoint> m_cv;
};

class ON_LineCurve : public ON_Curve {
public:
    ON_CAST(ON_LineCurve)
    const char* ClassName() const override { return "ON_LineCurve"; }
    void Dump(ON_TextLog& log) const override;
    bool Read(ON_BinaryArchive& a) override;
    ON_3dPoint m_from, m_to;
    double m_t0 = 0, m_t1 = 1;
    int m_dim = 3;
};

class ON_PolylineCurve : public ON_Curve {
public:
    ON_CAST(ON_PolylineCurve)
    const char* ClassName() const override { return "ON_PolylineCurve"; }
    void Dump(ON_TextLog& log) const override;
    bool Read(ON_BinaryArchive& a) override;
    std::vector<ON_3dPoint> m_pline;
    std::vector<double> m_t;
    int m_dim = 3;
};

class ON_PolyCurve : public ON_Curve {
public:
    ON_CAST(ON_PolyCurve)
    const char* ClassName() const override { return "ON_PolyCurve"; }
    void Dump(ON_TextLog& log) const override;
    bool Read(ON_BinaryArchive& a) override;
    int Count() const { return int(m_segment.size()); }
    const ON_Curve* SegmentCurve(int i) const {
        return i >= 0 && i < Count() ? m_segment[size_t(i)].get() : nullptr;
    }
    std::vector<std::unique_ptr<ON_Curve>> m_segment;
    std::vector<double> m_t;
};

// Known curve classes the import does not convert: their data is not decoded.
class ON_ArcCurve : public ON_Curve {
public:
    ON_CAST(ON_ArcCurve)
    const char* ClassName() const override { return "ON_ArcCurve"; }
};
class ON_CurveOnSurface : public ON_Curve {
public:
    ON_CAST(ON_CurveOnSurface)
    const char* ClassName() const override { return "ON_CurveOnSurface"; }
};

class ON_NurbsSurface;

class ON_Surface : public ON_Geometry {
public:
    ON_CAST(ON_Surface)
    // The surface in NURBS form (exact for the classes that have one); false for the rest.
    virtual bool GetNurbForm(ON_NurbsSurface& out, double tolerance = 0) const;
};

class ON_NurbsSurface : public ON_Surface {
public:
    ON_CAST(ON_NurbsSurface)
    const char* ClassName() const override { return "ON_NurbsSurface"; }
    void Dump(ON_TextLog& log) const override;
    bool Read(ON_BinaryArchive& a) override;
    bool IsRational() const { return m_is_rat != 0; }
    int CVCount(int dir) const { return m_cv_count[dir ? 1 : 0]; }
    int Degree(int dir) const { return m_order[dir ? 1 : 0] - 1; }
    int KnotCount(int dir) const { return int(m_knot[dir ? 1 : 0].size()); }
    double Knot(int dir, int i) const { return m_knot[dir ? 1 : 0][size_t(i)]; }
    ON_4dPoint CV(int i, int j) const {
        return m_cv[size_t(i) * size_t(m_cv_count[1]) + size_t(j)];
    }
    double Weight(int i, int j) const { return CV(i, j).w; }
    // Closed when the first and last rows of control points meet; periodic never (the
    // archive's clamped form).
    bool IsClosed(int dir) const;
    bool IsPeriodic(int) const { return false; }
    bool GetNurbForm(ON_NurbsSurface& out, double tolerance = 0) const override;

    int m_dim = 3, m_is_rat = 0;
    int m_order[2] = {0, 0}, m_cv_count[2] = {0, 0};
    std::vector<double> m_knot[2];
    std::vector<ON_4dPoint> m_cv; // u-major
};

// A rectangle of a plane: origin and axes, the parameter domains and the extents along the
// axes they map onto.
class ON_PlaneSurface : public ON_Surface {
public:
    ON_CAST(ON_PlaneSurface)
    const char* ClassName() const override { return "ON_PlaneSurface"; }
    void Dump(ON_TextLog& log) const override;
    bool Read(ON_BinaryArchive& a) override;
    bool GetNurbForm(ON_NurbsSurface& out, double tolerance = 0) const override;
    ON_3dPoint m_origin, m_xaxis{1, 0, 0}, m_yaxis{0, 1, 0};
    double m_domain[2][2] = {{0, 1}, {0, 1}};
    double m_extents[2][2] = {{0, 1}, {0, 1}};
};
// A curve turned about an axis: u runs along the angle and v along the curve, or the other way
// when transposed. Its NURBS form needs the curve's: a line or a NURBS curve.
class ON_RevSurface : public ON_Surface {
public:
    ON_CAST(ON_RevSurface)
    const char* ClassName() const override { return "ON_RevSurface"; }
    void Dump(ON_TextLog& log) const override;
    bool Read(ON_BinaryArchive& a) override;
    bool GetNurbForm(ON_NurbsSurface& out, double tolerance = 0) const override;
    ON_3dPoint m_axis_from, m_axis_to{0, 0, 1};
    double m_angle[2] = {0, 0}, m_t[2] = {0, 0};
    bool m_bTransposed = false;
    std::unique_ptr<ON_Curve> m_curve;
};

struct ON_BrepVertex {
    int m_vertex_index = -1;
    ON_3dPoint point;
};
struct ON_BrepEdge {
    int m_edge_index = -1, m_c3i = -1;
    int m_vi[2] = {-1, -1};
    std::vector<int> m_ti;
};
struct ON_BrepTrim {
    int m_trim_index = -1, m_c2i = -1, m_ei = -1, m_li = -1, m_type = 0, m_iso = 0;
    int m_vi[2] = {-1, -1};
    bool m_bRev3d = false;
};
struct ON_BrepLoop {
    int m_loop_index = -1, m_type = 0, m_fi = -1;
    std::vector<int> m_ti;
};
struct ON_BrepFace {
    int m_face_index = -1, m_si = -1;
    bool m_bRev = false;
    std::vector<int> m_li;
};

// A boundary representation: its curve, surface and topology arrays. Indices are kept as
// stored; every user checks them against the arrays.
class ON_Brep : public ON_Geometry {
public:
    ON_CAST(ON_Brep)
    const char* ClassName() const override { return "ON_Brep"; }
    void Dump(ON_TextLog& log) const override;
    bool Read(ON_BinaryArchive& a) override;
    // One face whose loop runs along the edges of its surface only.
    bool IsSurface() const;
    // Every edge used by one or two trims.
    bool IsManifold() const;
    // Manifold and every edge used by exactly two trims.
    bool IsSolid() const;

    std::vector<std::unique_ptr<ON_Curve>> m_C2, m_C3;
    std::vector<std::unique_ptr<ON_Surface>> m_S;
    std::vector<ON_BrepVertex> m_V;
    std::vector<ON_BrepEdge> m_E;
    std::vector<ON_BrepTrim> m_T;
    std::vector<ON_BrepLoop> m_L;
    std::vector<ON_BrepFace> m_F;
    int m_is_solid = 0;
};

struct ON_MeshFace {
    int vi[4] = {0, 0, 0, 0};
    bool IsQuad() const { return vi[2] != vi[3]; }
};

class ON_Mesh : public ON_Geometry {
public:
    ON_CAST(ON_Mesh)
    const char* ClassName() const override { return "ON_Mesh"; }
    void Dump(ON_TextLog& log) const override;
    bool Read(ON_BinaryArchive& a) override;
    int VertexCount() const { return int(m_V.size()); }
    int FaceCount() const { return int(m_F.size()); }
    bool HasFaceNormals() const { return !m_FN.empty(); }
    bool HasVertexNormals() const { return !m_N.empty() && m_N.size() == m_V.size(); }
    struct Float3 {
        float x = 0, y = 0, z = 0;
    };
    std::vector<Float3> m_V, m_N, m_FN;
    std::vector<ON_MeshFace> m_F;
};

class ON_Point : public ON_Geometry {
public:
    ON_CAST(ON_Point)
    const char* ClassName() const override { return "ON_Point"; }
    void Dump(ON_TextLog& log) const override;
    bool Read(ON_BinaryArchive& a) override;
    ON_3dPoint point;
};

// Annotations: every class is recognised so that it is counted; dimensions and leaders keep no
// data.
class ON_Annotation : public ON_Geometry {
public:
    ON_CAST(ON_Annotation)
    const char* ClassName() const override { return "ON_Annotation"; }
};

// A text block: the version 2-4 class, the version 5 one and the one from version 6 (its rich
// text made plain). Its plane, its text and height; the face name only in the oldest class.
class ON_TextEntity : public ON_Annotation {
public:
    ON_CAST(ON_TextEntity)
    const char* ClassName() const override { return "ON_TextEntity"; }
    void Dump(ON_TextLog& log) const override;
    bool Read(ON_BinaryArchive& a) override;
    ON_3dPoint m_origin;
    ON_wString m_text, m_facename;
    double m_height = 1;
    bool m_v5 = false;  // the version 5 class
    bool m_v6 = false;  // the class from version 6, its text rich text
    ON_UUID m_dimstyle; // from version 6: the style that holds the height
private:
    bool ReadV5Fields(ON_BinaryArchive& a);
    bool ReadV6(ON_BinaryArchive& a);
};

// A dimension style of the version 6 layout: its id and text height (other layouts keep the
// default height and no id).
class ON_DimStyle : public ON_Object {
public:
    ON_CAST(ON_DimStyle)
    const char* ClassName() const override { return "ON_DimStyle"; }
    void Dump(ON_TextLog& log) const override;
    bool Read(ON_BinaryArchive& a) override;
    ON_UUID m_id;
    ON_wString m_name;
    double m_text_height = 1;
};

// Rich text ("{\rtf1...}") reduced to plain text; any other text as it is.
ON_wString ON_PlainText(const ON_wString& rich);

class ON_Layer : public ON_Object {
public:
    ON_CAST(ON_Layer)
    const char* ClassName() const override { return "ON_Layer"; }
    void Dump(ON_TextLog& log) const override;
    bool Read(ON_BinaryArchive& a) override;
    const ON_wString& LayerName() const { return m_name; }
    bool IsVisible() const { return m_visible; }
    bool IsChangeable() const { return !m_locked; }
    ON_Color Color() const { return m_color; }
    ON_wString m_name;
    ON_Color m_color;
    int m_layer_index = -1;
    bool m_visible = true, m_locked = false;
};

class ON_3dmObjectAttributes {
public:
    void Default() { *this = ON_3dmObjectAttributes(); }
    bool Read(ON_BinaryArchive& a);
    void Dump(ON_TextLog& log) const;
    // The item form of version 5 and later.
    bool ReadItems(ON_BinaryArchive& a);
    int ColorSource() const { return m_color_source; }
    int Mode() const { return m_mode; }
    int m_layer_index = 0;
    int m_material_index = -1;
    ON_Color m_color;
    int m_mode = 0;         // 0 normal, 1 hidden, 2 locked
    int m_color_source = 0; // 0 from layer, 1 from object
    ON_wString m_name;
};

// A new object for the class id, or an ON_Object holding the id for a class not decoded.
std::unique_ptr<ON_Object> ON_CreateObject(const ON_UUID& classId);
// Reads one class chunk (id, data, user data, end) into a new object; null when damaged.
std::unique_ptr<ON_Object> ON_ReadObject(ON_BinaryArchive& a);
