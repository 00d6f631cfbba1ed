// Texts in a scalable font as outline curves and as profiles: closed loops per glyph contour,
// placed on the text's plane, and extrusions whose volume is the outline's area times the length.

#include "model/annotations/group.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_planar_faces.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/solids/solidu_profile.h"
#include "model/surfaces/ssurf.h"
#include "platform/system/sys_fonts.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace curves_test;

class TextOutlines : public CurvesTest {
protected:
    void SetUp() override {
        CurvesTest::SetUp();
        SOLIDU_RegisterProfiles();
        if (gFontTable.Qty() == 0) SYS_InitFonts();
        font = SYS_GetFontNumber("DejaVu Sans");
        ASSERT_NE(font, 0) << "DejaVu Sans is not installed";
    }
    void TearDown() override {
        for (long i = 0; i < made.Qty(); ++i)
            delete static_cast<EntData*>(made.Data(i));
        made = kvoList();
        texts.clear();
        CurvesTest::TearDown();
    }
    TextClass* Text(const char* s, Pt3D at = Pt3D(), double height = 1, float angle = 0,
                    Pt3D normal = Pt3D(0, 0, 1)) {
        auto t = std::make_unique<TextClass>(at);
        t->m_flags.SetSubType(2);
        std::strncpy(t->m_text, s, sizeof t->m_text - 1);
        t->SetHeight(static_cast<float>(height), 1);
        t->m_angle = angle;
        t->m_normal = normal;
        t->SetTextType(font);
        texts.push_back(std::move(t));
        return texts.back().get();
    }
    // The text's curves, freed with the test.
    std::vector<CurveClass*> Curves(TextClass* t) {
        const long before = made.Qty();
        const long count = TEXT_ToCurveList(t, &made, nullptr);
        EXPECT_EQ(count, made.Qty() - before);
        std::vector<CurveClass*> out;
        for (long i = before; i < made.Qty(); ++i)
            out.push_back(static_cast<CurveClass*>(made.Data(i)));
        return out;
    }
    static std::pair<Pt3D, Pt3D> Ends(CurveClass* c) {
        return {c->GetPts(0), c->GetPts(c->NumDefPts - 1)};
    }
    // The number of closed loops: each end point meets exactly one other curve's end.
    static int Loops(std::vector<CurveClass*> const& curves) {
        std::map<std::pair<long, long>, std::vector<size_t>> at;
        auto key = [](Pt3D const& p) {
            return std::make_pair(std::lround(p.x * 1e6), std::lround(p.y * 1e6));
        };
        for (size_t i = 0; i < curves.size(); ++i) {
            auto [a, b] = Ends(curves[i]);
            at[key(a)].push_back(i);
            at[key(b)].push_back(i);
        }
        std::vector<size_t> root(curves.size());
        for (size_t i = 0; i < root.size(); ++i)
            root[i] = i;
        auto find = [&](size_t i) {
            while (root[i] != i)
                i = root[i] = root[root[i]];
            return i;
        };
        for (auto const& [k, users] : at) {
            if (users.size() != 2) return -1; // an open end or a junction
            root[find(users[0])] = find(users[1]);
        }
        int loops = 0;
        for (size_t i = 0; i < root.size(); ++i)
            loops += find(i) == i;
        return loops;
    }
    // The area the loops enclose, by Green's theorem over the lines and quadratic arcs (holes
    // turn the other way and subtract).
    static double EnclosedArea(std::vector<CurveClass*> const& curves, Pt3D const& normal) {
        auto cross = [&](Pt3D const& a, Pt3D const& b) {
            const Pt3D c = a ^ b;
            return c.x * normal.x + c.y * normal.y + c.z * normal.z;
        };
        double twice = 0;
        for (CurveClass* c : curves) {
            if (c->m_flags.type == ENT_LINE) {
                twice += cross(c->GetPts(0), c->GetPts(1));
            } else {
                const Pt3D p0 = c->GetPts(0), q = c->GetPts(1), p1 = c->GetPts(2);
                twice += (2 * cross(p0, q) + 2 * cross(q, p1) + cross(p0, p1)) / 3;
            }
        }
        return std::fabs(twice) / 2;
    }
    double FaceArea(std::vector<CurveClass*> const& curves) {
        kvoList list;
        for (CurveClass* c : curves)
            list.Add(c);
        ASurfClass face;
        EXPECT_GT(GEI_CurveToFaces(&list, &face), 0);
        double area = -1;
        EXPECT_EQ(GEI_SurfaceArea(&face, &area), 1);
        return area;
    }

    short font = 0;
    kvoList made;
    std::vector<std::unique_ptr<TextClass>> texts;
};

TEST_F(TextOutlines, EachGlyphContourIsOneClosedLoop) {
    struct Case {
        const char* text;
        int loops;
    };
    for (Case c : {Case{"I", 1}, Case{"O", 2}, Case{"IO", 3}, Case{"B", 3}, Case{"e", 2}}) {
        SCOPED_TRACE(c.text);
        const std::vector<CurveClass*> curves = Curves(Text(c.text));
        ASSERT_FALSE(curves.empty());
        EXPECT_EQ(Loops(curves), c.loops);
        for (CurveClass* k : curves)
            EXPECT_TRUE(k->m_flags.type == ENT_LINE || k->m_flags.type == ENT_BSPL);
    }
    // "I" is a plain bar: lines only, its box about a text height tall.
    const std::vector<CurveClass*> bar = Curves(Text("I"));
    double top = -1e9, bottom = 1e9;
    for (CurveClass* k : bar) {
        EXPECT_EQ(k->m_flags.type, ENT_LINE);
        for (Pt3D p : {Ends(k).first, Ends(k).second}) {
            top = std::max(top, p.y);
            bottom = std::min(bottom, p.y);
        }
    }
    EXPECT_NEAR(bottom, 0, 1e-9);
    EXPECT_GT(top, 0.6);
    EXPECT_LT(top, 1.0);
}

TEST_F(TextOutlines, TheOutlineLiesOnTheTextsPlaneAtItsPlaceSizeAndAngle) {
    const double reference = EnclosedArea(Curves(Text("IO")), Pt3D(0, 0, 1));
    ASSERT_GT(reference, 0.1);
    struct Case {
        const char* name;
        Pt3D at;
        double height;
        float angle;
        Pt3D normal;
        Pt3D baseline; // the direction the letters follow
    };
    const Case cases[] = {
        {"moved and doubled", {5, 3, 1}, 2, 0, {0, 0, 1}, {1, 0, 0}},
        {"turned a quarter", {0, 0, 0}, 1, 90, {0, 0, 1}, {0, 1, 0}},
        {"front plane", {0, 2, 0}, 1, 0, {0, -1, 0}, {1, 0, 0}},
        {"right plane", {1, 0, 0}, 1, 0, {1, 0, 0}, {0, 1, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CurveClass*> curves =
            Curves(Text("IO", c.at, c.height, c.angle, c.normal));
        ASSERT_FALSE(curves.empty());
        double along = -1e9;
        for (CurveClass* k : curves)
            for (long i = 0; i < k->NumDefPts; ++i) {
                const Pt3D d = k->GetPts(i) - c.at;
                EXPECT_NEAR(d.x * c.normal.x + d.y * c.normal.y + d.z * c.normal.z, 0, 1e-9);
                along =
                    std::max(along, d.x * c.baseline.x + d.y * c.baseline.y + d.z * c.baseline.z);
            }
        // Two letters run more than a height along the baseline.
        EXPECT_GT(along, 1.0 * c.height);
        EXPECT_NEAR(EnclosedArea(curves, c.normal), reference * c.height * c.height, 1e-9);
    }
}

TEST_F(TextOutlines, GroupsHoldEachCharactersCurvesAndBlanksOrStrokeFontsGiveNone) {
    kvoList curves, groups;
    ASSERT_GT(TEXT_ToCurveList(Text("I O"), &curves, &groups), 0);
    // The space has no contour, so no group either.
    ASSERT_EQ(groups.Qty(), 2);
    long members = 0;
    for (long i = 0; i < groups.Qty(); ++i)
        members +=
            static_cast<long>(GROUP_Members(static_cast<GroupClass*>(groups.Data(i))).size());
    EXPECT_EQ(members, curves.Qty());
    // The groups link the curves; both are the caller's.
    for (long i = 0; i < groups.Qty(); ++i)
        delete static_cast<EntData*>(groups.Data(i));
    for (long i = 0; i < curves.Qty(); ++i)
        delete static_cast<EntData*>(curves.Data(i));

    TextClass* stroke = Text("IO");
    stroke->SetTextType(32000);
    kvoList none;
    for (TextClass* t : {Text(""), Text("   "), stroke}) {
        SCOPED_TRACE(t->m_text);
        EXPECT_EQ(TEXT_ToCurveList(t, &none, &groups), 0);
        EXPECT_EQ(none.Qty(), 0);
    }
    EXPECT_EQ(TEXT_ToCurveList(nullptr, &none, nullptr), 0);
}

TEST_F(TextOutlines, AnExtrudedTextHasItsOutlineAreaTimesTheLength) {
    const std::vector<CurveClass*> outline = Curves(Text("IO"));
    const double area = FaceArea(outline);
    // The modeler's faces have the O's hole: the area the loops enclose, not the outer one.
    EXPECT_NEAR(area, EnclosedArea(outline, Pt3D(0, 0, 1)), 1e-6);

    SolidClass* s = MakeSolid("text");
    s->m_flags.SetSubType(4);
    s->data.D1 = 2;
    LINK_AddPCLink(Text("IO"), s, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(s->Regen(), 1);
    EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(s))), 2 * area, 1e-6);

    // One face swept alone, several united; a text standing in the front plane goes along its
    // own normal.
    // The tools' extrusions (option 1) go along their stored direction, the whole outline at once.
    struct Case {
        const char* text;
        Pt3D normal;
        short option;
    };
    for (Case c : {Case{"I", {0, 0, 1}, 0}, Case{"IO", {0, -1, 0}, 0}, Case{"i", {1, 0, 0}, 0},
                   Case{"IO", {0, 0, 1}, 1}, Case{"i", {0, -1, 0}, 1}}) {
        SCOPED_TRACE(std::string(c.text) + " option " + std::to_string(c.option));
        SolidClass* t = MakeSolid(c.text);
        t->m_flags.SetSubType(4);
        t->data.D1 = 3;
        t->data.S1 = c.option;
        if (c.option == 1) {
            t->data.S2 = 1;
            t->data.D5 = c.normal.x, t->data.D6 = c.normal.y, t->data.D7 = c.normal.z;
        }
        LINK_AddPCLink(Text(c.text, Pt3D(), 1, 0, c.normal), t, LINK_SOLID_EXTRUDE_VEC, 0,
                       LINK_CLASS_NORMAL);
        ASSERT_EQ(t->Regen(), 1);
        const double a = FaceArea(Curves(Text(c.text, Pt3D(), 1, 0, c.normal)));
        EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(t))), 3 * a, 1e-6);
        Pt3D lo, hi;
        t->GetExtents(0, &lo, &hi);
        const Pt3D size = hi - lo;
        EXPECT_NEAR(std::fabs(size.x * c.normal.x + size.y * c.normal.y + size.z * c.normal.z), 3,
                    1e-3);
    }

    // A text without outlines makes no solid.
    SolidClass* none = MakeSolid("stroke");
    none->m_flags.SetSubType(4);
    none->data.D1 = 2;
    TextClass* stroke = Text("IO");
    stroke->SetTextType(32000);
    LINK_AddPCLink(stroke, none, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_NORMAL);
    EXPECT_EQ(none->Regen(), 0);
}

TEST_F(TextOutlines, ARevolvedTextSweepsItsAreaAroundTheAxis) {
    // "IO" standing in the XZ plane from x = 2, turned a full turn about the z axis: by Pappus
    // the volume is 2 pi x A for the centroid's x, which lies inside the text's width.
    const Pt3D front(0, -1, 0);
    const std::vector<CurveClass*> outline = Curves(Text("IO", Pt3D(2, 0, 0), 1, 0, front));
    const double area = FaceArea(outline);
    double lo = 1e9, hi = -1e9;
    for (CurveClass* k : outline)
        for (long i = 0; i < k->NumDefPts; ++i) {
            lo = std::min(lo, k->GetPts(i).x);
            hi = std::max(hi, k->GetPts(i).x);
        }
    SolidClass* ring = MakeSolid("ring");
    ring->m_flags.SetSubType(1);
    ring->data.D1 = 360;
    const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 5}};
    ring->AssignPts(axis, 2);
    LINK_AddPCLink(Text("IO", Pt3D(2, 0, 0), 1, 0, front), ring, LINK_SOLID_LATHE_AXIS, 0,
                   LINK_CLASS_NORMAL);
    ASSERT_EQ(ring->Regen(), 1);
    const double volume = gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(ring)));
    EXPECT_GT(volume, 2 * kPi * lo * area);
    EXPECT_LT(volume, 2 * kPi * hi * area);
}

TEST_F(TextOutlines, ACutOutAnAddOnAndAThickenOfATextTakeItsOutlineArea) {
    const double area = FaceArea(Curves(Text("IO")));
    struct Case {
        const char* name;
        unsigned char subtype;
        short kind;
        Pt3D direction;
        bool onPlate;
        double volume; // with the area factor
        double perArea;
    };
    // A 10 x 10 x 2 plate whose top is at z = 1, the text on it; depth and thickness 0.5.
    const Case cases[] = {
        {"cut-out", 218, LINK_SOLID_CUTOUT, Pt3D(0, 0, -1), true, 200, -0.5},
        {"add-on", 219, LINK_SOLID_ADDON, Pt3D(0, 0, 1), true, 200, 0.5},
        {"thicken", 242, LINK_SOLID_THICKEN, Pt3D(), false, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        SolidClass* plate = MakeSolid("plate", gei_test::Block(10, 10, 2));
        SolidClass* s = MakeSolid(c.name);
        s->m_flags.SetSubType(c.subtype);
        s->data.D1 = 0.5;
        s->data.D5 = c.direction.x, s->data.D6 = c.direction.y, s->data.D7 = c.direction.z;
        s->data.RefId1 = -1;
        if (c.onPlate) LINK_AddPCLink(plate, s, c.kind, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(Text("IO", Pt3D(-1, -1, 1)), s, c.kind, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(s->Regen(), 1) << (boxes.empty() ? "" : boxes[0].message);
        EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(s))),
                    c.volume + c.perArea * area, 1e-6);
        EXPECT_TRUE(boxes.empty());
        // A text that gives no outline is a failure that keeps the body.
        std::strcpy(texts.back()->m_text, " ");
        EXPECT_EQ(s->Regen(), 0);
        EXPECT_EQ(s->data.Status, 3);
        EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(s))),
                    c.volume + c.perArea * area, 1e-6);
    }
}

} // namespace
