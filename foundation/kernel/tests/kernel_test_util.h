#pragma once
// Shared by the modeler layer's tests: a running session, a test attribute and small helpers.

#include <gtest/gtest.h>

#include <vector>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <gp_Pnt.hxx>

#include "foundation/kernel/kernapi.h"
#include "foundation/kernel/occ_body.h"

// An attribute holding one number; it can be told to fail in its split notification and it
// remembers the last transform it was told of.
class ATTRIB_TEST : public ATTRIB_TSL {
public:
    static int type() {
        static const int t = register_entity_type("test");
        return t;
    }
    ATTRIB_TEST(ENTITY* owner, int value) : ATTRIB_TSL(owner), value_(value) {}

    int identity(int level = 0) const override {
        return derived_identity<ATTRIB_TSL>(this, level, type(), 3);
    }
    const char* type_name() const override { return "test"; }
    ATTRIB* make_copy() const override { return new ATTRIB_TEST(nullptr, value_); }
    void copy_common(const ATTRIB& from) override {
        ATTRIB_TSL::copy_common(from);
        value_ = static_cast<const ATTRIB_TEST&>(from).value_;
    }
    void split_owner(ENTITY* piece) override {
        if (fail_on_split) sys_error(API_FAILED);
        ATTRIB_TSL::split_owner(piece);
    }
    void trans_owner(const SPAtransf& t) override {
        last_transf = t;
        ++transforms;
    }

    int value() const { return value_; }
    void set_value(int v) {
        backup();
        value_ = v;
    }

    static inline bool fail_on_split = false;
    SPAtransf last_transf;
    int transforms = 0;

private:
    int value_;
};

inline ATTRIB_TEST* test_attrib(const ENTITY* e) {
    return static_cast<ATTRIB_TEST*>(find_attrib(e, ATTRIB_TSL_TYPE, ATTRIB_TEST::type()));
}
// The entity's test value, -1 when it has none.
inline int value_of(const ENTITY* e) {
    const ATTRIB_TEST* a = test_attrib(e);
    return a ? a->value() : -1;
}

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(api_start_modeller().ok()); }
    void TearDown() override {
        set_interrupt_check(nullptr);
        ATTRIB_TEST::fail_on_split = false;
        EXPECT_TRUE(api_stop_modeller().ok());
    }
};

using Lister = outcome (*)(ENTITY*, ENTITY_LIST&);

inline std::vector<ENTITY*> listed(Lister lister, ENTITY* e) {
    ENTITY_LIST list;
    EXPECT_TRUE(lister(e, list).ok());
    std::vector<ENTITY*> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list[i]);
    return out;
}
inline std::vector<ENTITY*> faces_of(ENTITY* e) {
    return listed(api_get_faces, e);
}
inline std::vector<ENTITY*> edges_of(ENTITY* e) {
    return listed(api_get_edges, e);
}
inline std::vector<ENTITY*> loops_of(ENTITY* e) {
    return listed(api_get_loops, e);
}
inline std::vector<ENTITY*> vertices_of(ENTITY* e) {
    return listed(api_get_vertices, e);
}
inline std::vector<ENTITY*> lumps_of(ENTITY* e) {
    return listed(api_get_lumps, e);
}

inline std::vector<int> values_of(const std::vector<ENTITY*>& es) {
    std::vector<int> out;
    for (const ENTITY* e : es)
        out.push_back(value_of(e));
    return out;
}

inline double volume_of(BODY* b) {
    mass_props p;
    EXPECT_TRUE(api_body_mass_pr(b, SPAposition(), SPAunit_vector(0, 0, 1), 2, 0.0, p).ok());
    return p.volume;
}

// The centre of mass of a face or an edge, in model space.
inline gp_Pnt centre_of(const ENTITY* e) {
    GProp_GProps g;
    const TopoDS_Shape s = kernel::shape_of(e);
    if (s.ShapeType() == TopAbs_FACE) {
        BRepGProp::SurfaceProperties(s, g);
    } else {
        BRepGProp::LinearProperties(s, g);
    }
    return g.CentreOfMass();
}

inline BODY* make_block(double x, double y, double z) {
    BODY* b = nullptr;
    EXPECT_TRUE(api_make_cuboid(x, y, z, b).ok());
    return b;
}

// A cylinder of radius r along z from z0 to z1 through (cx, cy).
inline BODY* make_cylinder(double r, double z0, double z1, double cx = 0, double cy = 0) {
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone(SPAposition(cx, cy, z0), SPAposition(cx, cy, z1), r, r, r,
                                        nullptr, b)
                    .ok());
    return b;
}

// Gives the i-th face (or edge) of the body the value base + i.
inline void number(const std::vector<ENTITY*>& es, int base) {
    for (size_t i = 0; i < es.size(); ++i)
        new ATTRIB_TEST(es[i], base + static_cast<int>(i));
}
