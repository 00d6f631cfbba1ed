/*
 * Checks the pw_ functions, which create, change and query entities and report through result
 * codes: 0 for success, -1 for most refusals and 1 from some list functions. Many names are
 * overloaded, with a value argument to set and a pointer argument to read. New entities come back
 * through a pointer argument and belong to the test until it adds them to an entity list, a long
 * handle that is really a kvoList pointer. Destroying the list destroys its entities, whereas
 * pw_addToCurWindow moves them into the drawing. The fixture makes the handle on first use and
 * destroys it in TearDown.
 */
#include "model/entities/pwapi.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/entities/tests/entity_fixture.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/views/light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// An entity that reports its destruction.
class Watched : public EntData {
public:
    // The counter belongs to the test and may be shared by several entities, so it has to outlive
    // them. Its value tells who freed what: the list, the drawing's hand-over or the test.
    explicit Watched(int* destroyed, EntType type = ENT_BASE) : m_destroyed(destroyed) {
        m_flags.SetType(type);
    }
    ~Watched() override { ++*m_destroyed; }
    int* m_destroyed;
};

// The tolerance is inclusive and applies to each axis by itself. A coordinate that is not a number
// makes the result false.
bool Near(Pt3D const& a, Pt3D const& b, double tolerance = 1e-9) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

class PwApiTest : public EntityTest {
protected:
    // The modeler session's application state is put back after each test.
    void SetUp() override {
        // The pointer is saved before the base SetUp and restored after the base TearDown, so
        // whatever the base fixture does to globals in between is undone.
        sessionGlobals_ = globals;
        EntityTest::SetUp();
    }
    void TearDown() override {
        // The list is destroyed while what the base fixture set up is still in place. A test that
        // destroys the list itself has to set handle_ to 0, or it would be destroyed twice.
        if (handle_) pw_destroyEntityList(handle_);
        EntityTest::TearDown();
        globals = sessionGlobals_;
    }
    GlobalClass* sessionGlobals_ = nullptr;
    long List() {
        if (!handle_) {
            EXPECT_EQ(pw_createEntityList(&handle_), 0);
        }
        return handle_;
    }
    long Count(EntListClass* list) {
        long n = 0;
        for (EntListElement* el = list->GetFirst(); el; el = el->Next())
            ++n;
        return n;
    }
    long handle_ = 0;
};

TEST_F(PwApiTest, ResultCodesOfTheListFunctions) {
    EXPECT_EQ(pw_createEntityList(nullptr), 1);
    EXPECT_EQ(pw_destroyEntityList(0), 1);
    EXPECT_EQ(pw_addEntity(0, nullptr), 1);
    EXPECT_EQ(pw_addEntity(List(), nullptr), 1);
    EXPECT_EQ(pw_addToCurWindow(nullptr, 0, 0), 1);
    // A null pointer to the handle is an error, but a handle of 0 is accepted as nothing to move.
    long none = 0;
    EXPECT_EQ(pw_addToCurWindow(&none, 0, 0), 0);
    EXPECT_EQ(pw_removeEntity(List(), nullptr), -1);
    // Everything else answers -1 for a null entity.
    short s = 0;
    float f = 0;
    char buf[8];
    EXPECT_EQ(pw_Lock(nullptr, short(1)), -1);
    EXPECT_EQ(pw_ShowPoints(nullptr, &s), -1);
    EXPECT_EQ(pw_ltwidthEntity(nullptr, &f), -1);
    EXPECT_EQ(pw_nameEntity(nullptr, buf, 8), -1);
    EXPECT_EQ(pw_layerEntity(nullptr, "x"), -1);
    EXPECT_EQ(pw_Symbol(nullptr, buf, 8, nullptr), -1);
    EXPECT_EQ(pw_GroupAdd(nullptr, nullptr), -1);
    // The colour starts as something other than black, which shows that the call writes its output
    // even when it answers -1.
    RGB8 colour(9, 9, 9);
    EXPECT_EQ(pw_colorEntity(static_cast<EntData const*>(nullptr), &colour), -1);
    EXPECT_EQ(colour, RGB8(0, 0, 0)) << "black for a null entity";
}

TEST_F(PwApiTest, HandOverMovesEntitiesAndHidesMarkedOnes) {
    int destroyed = 0;
    struct Case {
        // The hand-over reads m_sourceId as a scratch word: an entity is hidden when bit 16 is set
        // and the low 16 bits are not zero. So 65536 + 5 hides it, while 5 alone or 65536 alone
        // does not.
        uint32_t word;
        bool hidden;
    } cases[] = {{(1u << 16) | 5u, true}, {5u, false}, {1u << 16, false}, {0u, false}};
    std::vector<Watched*> made;
    for (Case const& c : cases) {
        auto* e = new Watched(&destroyed);
        e->m_sourceId = static_cast<int32_t>(c.word);
        made.push_back(e);
        EXPECT_EQ(pw_addEntity(List(), e), 0);
    }
    // The call answers 0 although the entity is not taken into the list, so it still belongs to
    // the test and is deleted here.
    auto* untyped = new Watched(&destroyed, static_cast<EntType>(0));
    EXPECT_EQ(pw_addEntity(List(), untyped), 0);
    EXPECT_EQ(reinterpret_cast<kvoList*>(List())->Qty(), 4) << "type 0 is left out";
    delete untyped;
    // A view has no view list to go to in this drawing: it is freed, not lost.
    EXPECT_EQ(pw_addEntity(List(), new Watched(&destroyed, ENT_VIEW)), 0);
    // Deleting the untyped entity raised the counter, so it starts again from 0 before the
    // hand-over.
    destroyed = 0;

    EXPECT_EQ(pw_addToCurWindow(&handle_, 1, 1), 0);
    EXPECT_EQ(destroyed, 1) << "the view";
    EXPECT_EQ(Count(thelist), 4);
    // Membership 1 is how a hidden entity shows. The scratch word goes back to 0 for the unmarked
    // ones too.
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->m_flags.membership == 1, cases[i].hidden) << i;
        EXPECT_EQ(made[i]->m_sourceId, 0) << "the scratch word is cleared";
    }
    // The hand-over empties the list but leaves the handle valid, so the list still has to be
    // destroyed. That no longer touches the entities that moved.
    EXPECT_EQ(reinterpret_cast<kvoList*>(handle_)->Qty(), 0);
    EXPECT_EQ(pw_destroyEntityList(handle_), 0);
    handle_ = 0;
    EXPECT_EQ(destroyed, 1) << "the drawing owns the entities now";

    thelist = nullptr;
    long other = 0;
    ASSERT_EQ(pw_createEntityList(&other), 0);
    EXPECT_EQ(pw_addToCurWindow(&other, 0, 0), -1) << "no drawing";
    // thelist is put back from the fixture's list_ before the second handle is destroyed.
    thelist = list_.get();
    pw_destroyEntityList(other);
}

TEST_F(PwApiTest, DestroyingAListDestroysItsEntities) {
    int destroyed = 0;
    pw_addEntity(List(), new Watched(&destroyed));
    pw_addEntity(List(), new Watched(&destroyed));
    EXPECT_EQ(pw_destroyEntityList(handle_), 0);
    handle_ = 0;
    EXPECT_EQ(destroyed, 2);
}

TEST_F(PwApiTest, Attributes) {
    auto* e = new EntData;
    e->m_flags.SetType(ENT_BASE);
    short value = 0;
    EXPECT_EQ(pw_ShowPoints(e, short(7)), 0);
    EXPECT_EQ(e->m_flags.displayBits, ENT_SHOW_POINTS) << "bit 0 only";
    EXPECT_EQ(pw_ShowPoints(e, &value), 0);
    EXPECT_EQ(value, 1);
    // 0x101 reads back as 1, so the upper bits of the argument are not kept.
    EXPECT_EQ(pw_Lock(e, short(0x101)), 0);
    EXPECT_EQ(pw_Lock(e, &value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(pw_colorEntity(e, RGB8(1, 2, 3)), 0);
    RGB8 colour;
    // The cast to a const pointer picks the reading overload.
    EXPECT_EQ(pw_colorEntity(static_cast<EntData const*>(e), &colour), 0);
    EXPECT_EQ(colour, RGB8(1, 2, 3));
    EXPECT_EQ(pw_ltwidthEntity(e, 2.5), 0);
    float f = 0;
    EXPECT_EQ(pw_ltwidthEntity(e, &f), 0);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(pw_ltscaleEntity(e, 3.0f), 0);
    EXPECT_EQ(pw_ltscaleEntity(e, &f), 0);
    EXPECT_EQ(f, 3.0f);

    char name[] = "Bracket";
    EXPECT_EQ(pw_nameEntity(e, name), 0);
    // The size counts the terminator: 5 bytes hold "Brac" and a zero. A size of 0 leaves no room
    // even for that and is refused.
    char buf[5];
    EXPECT_EQ(pw_nameEntity(e, buf, 5), 0);
    EXPECT_STREQ(buf, "Brac");
    EXPECT_EQ(pw_nameEntity(e, buf, 0), -1);

    e->m_flags.pen.SetLineStyle(3);
    // An unknown font answers -1 and still changes the entity: the line style goes from 3 to 0
    // instead of staying.
    EXPECT_EQ(pw_ltypeEntity(e, "NoSuchFont"), -1);
    EXPECT_EQ(e->m_flags.pen.GetLineStyle(), 0) << "falls back to the solid font";
    EXPECT_EQ(pw_ltypeEntity(e, "Sol"), 0);
    char font[4];
    EXPECT_EQ(pw_ltypeEntity(static_cast<EntData const*>(e), font, 4), 0);
    EXPECT_STREQ(font, "Sol");
    delete e;
}

TEST_F(PwApiTest, LayersByName) {
    auto* e = new EntData;
    e->m_flags.SetType(ENT_BASE);
    unsigned short id = 0;
    // A failed search sets the id to 0xFFFF, so the output is overwritten even on -1.
    // pw_layerEntity, by contrast, creates the layer it cannot find.
    EXPECT_EQ(pw_layerId("Walls", &id), -1);
    EXPECT_EQ(id, 0xFFFF);
    EXPECT_EQ(pw_layerEntity(e, "Walls"), 0);
    EXPECT_EQ(pw_layerId("Walls", &id), 0);
    EXPECT_EQ(e->m_flags.layerId, id);
    char buf[32];
    EXPECT_EQ(pw_layerEntity(e, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "Walls");

    // A null name makes a new layer with a unique name every time.
    pw_layerEntity(e, static_cast<char const*>(nullptr));
    const unsigned short first = e->m_flags.layerId;
    pw_layerEntity(e, static_cast<char const*>(nullptr));
    EXPECT_NE(first, id);
    EXPECT_NE(e->m_flags.layerId, first);

    // The numbers are the visible and the locked state. For a name that exists, the call answers 0
    // as well but applies none of its arguments, so 0 does not mean that a new layer was made.
    EXPECT_EQ(pw_layerCreate("Doors", 0, 1, RGB8(10, 20, 30)), 0);
    ASSERT_EQ(pw_layerId("Doors", &id), 0);
    EXPECT_EQ(layerlist->IsVisible(id), 0);
    EXPECT_EQ(layerlist->IsLocked(id), 1);
    EXPECT_EQ(pw_layerCreate("Doors", 1, 0, RGB8(1, 1, 1)), 0);
    EXPECT_EQ(layerlist->IsVisible(id), 0) << "an existing layer is left as it was";
    EXPECT_EQ(pw_layerDisplay("Doors", 1), 0);
    EXPECT_EQ(layerlist->IsVisible(id), 1);
    EXPECT_EQ(pw_layerWork("Doors"), 0);
    EXPECT_EQ(layerlist->GetWork(), id);
    EXPECT_EQ(pw_layerLock("Nowhere", 1), -1);
    EXPECT_EQ(pw_layerDisplay(nullptr, 1), -1);

    pwLineFont pen;
    pen.SetWidth(4);
    EXPECT_EQ(pw_layerSetFont("Doors", pen), 0);
    pwLineFont back;
    EXPECT_EQ(pw_layerGetFont(id, back), 0);
    EXPECT_EQ(back.GetWidth(), 4.0f);
    EXPECT_EQ(pw_layerGetFont(static_cast<char const*>(nullptr), back), -1);

    // A symbol definition always goes to the symbol construction layer.
    SymbolClass def;
    // Subtype 1 marks a definition; the layer name passed to the call is overruled.
    def.m_flags.SetSubType(1);
    pw_layerEntity(&def, "Walls");
    EXPECT_EQ(def.m_flags.layerId, layerlist->FindByNameSymbol("SymbolConLayer", 0, 0));
    delete e;
}

TEST_F(PwApiTest, ObjectCoordinates) {
    // A line gets the whole frame transform: from the world axes to the object axes.
    const Pt3D n = Pt3D(1, 2, 2).normal();
    // x, y and n are the axes of the object frame. A point becomes the sum of the axes weighted by
    // its coordinates, so (1, 2, 3) goes to x + 2y + 3n and the origin stays.
    Pt3D x, y;
    GEOMU_AxisFromNormal(n, &x, &y);
    LineClass* line = nullptr;
    ASSERT_EQ(pw_Line(Pt3D(1, 2, 3), Pt3D(0, 0, 0), &line), 0);
    EXPECT_EQ(pw_transformEntity(line, n), 0);
    EXPECT_TRUE(Near(line->m_pts[0], x * 1.0 + y * 2.0 + n * 3.0, 1e-9));
    EXPECT_TRUE(Near(line->m_pts[1], Pt3D(0, 0, 0), 1e-9));
    // Reading a normal from a line is refused and leaves the output at (7, 7, 7), unlike the
    // readers that clear it on failure.
    Pt3D normal(7, 7, 7);
    EXPECT_EQ(pw_transformEntity(line, &normal), -1);
    EXPECT_TRUE(Near(normal, Pt3D(7, 7, 7)));
    EXPECT_EQ(pw_transformEntity(line, Matrix4()), -1);
    delete line;

    CircleClass* circle = nullptr;
    ASSERT_EQ(pw_Circle(Pt3D(5, 0, 0), 1.0, &circle), 0);
    // The circle takes the new normal but keeps its centre at (5, 0, 0), where a line would have
    // its points carried into the new frame. The reading below accepts either sign of the normal.
    EXPECT_EQ(pw_transformEntity(circle, Pt3D(0, 0, -1)), 0);
    EXPECT_TRUE(Near(circle->Center(), Pt3D(5, 0, 0), 1e-9)) << "mirrored about its own centre";
    EXPECT_EQ(pw_transformEntity(circle, &normal), 0);
    EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-9);
    delete circle;
}

TEST_F(PwApiTest, PointsAndCircleLimits) {
    // The two large points lie on either side of the size limit: (5e8, 5e8, 0) is refused and
    // (4e8, 4e8, 1e8) accepted. A coordinate that is not a number is refused as well, and a
    // refusal leaves the pointer null.
    struct Case {
        Pt3D p;
        bool made;
    } cases[] = {{Pt3D(5e8, 5e8, 0), false},
                 {Pt3D(4e8, 4e8, 1e8), true},
                 {Pt3D(std::numeric_limits<double>::quiet_NaN(), 0, 0), false},
                 {Pt3D(-3, 2, 1), true}};
    for (Case const& c : cases) {
        PointClass* point = nullptr;
        EXPECT_EQ(pw_Point(c.p, &point), c.made ? 0 : -1) << c.p.x;
        EXPECT_EQ(point != nullptr, c.made);
        if (point) {
            Pt3D back;
            EXPECT_EQ(pw_Point(&back, point), 0);
            EXPECT_TRUE(Near(back, c.p));
        }
        delete point;
    }
    // Reading from a null point answers -1 and sets the output to the origin, so the ones given
    // here must be gone.
    Pt3D out(1, 1, 1);
    EXPECT_EQ(pw_Point(&out, static_cast<PointClass*>(nullptr)), -1);
    EXPECT_TRUE(Near(out, Pt3D(0, 0, 0)));

    CircleClass* circle = nullptr;
    // The smallest radius lies between 1e-14, which is refused, and 1e-13, which is accepted.
    EXPECT_EQ(pw_Circle(Pt3D(0, 0, 0), 1e-14, &circle), -1);
    EXPECT_EQ(circle, nullptr);
    EXPECT_EQ(pw_Circle(Pt3D(0, 0, 0), 1e-13, &circle), 0);
    // With a plain pointer instead of its address, the call changes the existing circle in place.
    EXPECT_EQ(pw_Circle(Pt3D(3, 4, 0), 2.5, circle), 0);
    Pt3D centre;
    double radius = 0;
    EXPECT_EQ(pw_Circle(&centre, &radius, circle), 0);
    EXPECT_TRUE(Near(centre, Pt3D(3, 4, 0), 1e-9));
    EXPECT_NEAR(radius, 2.5, 1e-9);
    delete circle;
    EXPECT_EQ(pw_Circle(&centre, &radius, static_cast<CircleClass const*>(nullptr)), -1);
    EXPECT_TRUE(Near(centre, Pt3D(0, 0, 0)));
    EXPECT_EQ(radius, 0.0);
    circle = nullptr;
    // Angles go in as radians and come back as degrees: M_PI / 2 reads 90. The reader insists on
    // its radius pointer and answers -1 without it.
    ASSERT_EQ(pw_Arc(Pt3D(0, 0, 0), 1.0, 0.0, M_PI / 2, &circle), 0);
    Pt3D c;
    double r = 0, start = -1, end = -1;
    EXPECT_EQ(pw_Arc(&c, &r, &start, &end, circle), 0);
    EXPECT_NEAR(start, 0.0, 1e-9);
    EXPECT_NEAR(end, 90.0, 1e-9);
    EXPECT_EQ(pw_Arc(&c, nullptr, &start, &end, circle), -1);
    delete circle;
}

TEST_F(PwApiTest, ConstructionLineReachesBeyondTheView) {
    // The view is 10 wide and the line is extended by twice that at both ends: 0 - 20 = -20 and 1
    // + 20 = 21.
    curview->viewMin.x = 0;
    curview->viewMax.x = 10;
    LineClass* line = nullptr;
    ASSERT_EQ(pw_ConstructionLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &line), 0);
    Pt3D a, b;
    EXPECT_EQ(pw_ConstructionLine(&a, &b, line), 0);
    EXPECT_TRUE(Near(a, Pt3D(-20, 0, 0)));
    EXPECT_TRUE(Near(b, Pt3D(21, 0, 0)));
    delete line;
}

TEST_F(PwApiTest, TextValues) {
    TextClass* text = nullptr;
    ASSERT_EQ(pw_Text(Pt3D(1, 2, 0), &text), 0);
    // The string is longer than a text can hold, so 300 characters are cut to 254 and the call
    // still answers 0.
    std::string longText(300, 'x');
    EXPECT_EQ(pw_strText(longText.data(), text), 0);
    char buf[400];
    EXPECT_EQ(pw_strText(buf, short(sizeof buf), text), 0);
    EXPECT_EQ(std::string(buf).size(), 254u);
    // The angle decides the subtype: 0 gives subtype 1, and 30 gives subtype 2.
    EXPECT_EQ(pw_angleText(0.0, text), 0);
    EXPECT_EQ(text->m_flags.subtype, 1);
    EXPECT_EQ(pw_angleText(30.0f, text), 0);
    EXPECT_EQ(text->m_flags.subtype, 2);
    float angle = 0;
    EXPECT_EQ(pw_angleText(&angle, text), 0);
    EXPECT_EQ(angle, 30.0f);
    EXPECT_EQ(pw_heightText(0.5, text), 0);
    float height = 0;
    EXPECT_EQ(pw_heightText(&height, text), 0);
    EXPECT_EQ(height, 0.5f);
    delete text;
}

TEST_F(PwApiTest, EllipsesReadBackInTheTermsOfTheirMaking) {
    EllipseClass* ellipse = nullptr;
    ASSERT_EQ(pw_Ellipse(Pt3D(0, 0, 0), Pt3D(2, 0, 0), 0.5, 0.0, 360.0, &ellipse), 0);
    Pt3D c, axisEnd;
    double ratio = 0, start = 0, end = 0;
    EXPECT_EQ(pw_Ellipse(&c, &axisEnd, &ratio, &start, &end, ellipse), 0);
    EXPECT_NEAR(ratio, 0.5, 1e-9);
    EXPECT_TRUE(Near(axisEnd, Pt3D(2, 0, 0), 1e-9));

    // The reader reports the longer axis as the major one. With radii 1 and 2 that is the Y axis,
    // so the ratio is 1 / 2 instead of 2, and the angles, now measured from Y, drop by 90: 100
    // becomes 10 and 200 becomes 110.
    ellipse->Radii(1.0, 2.0); // minor twice the major
    ellipse->Angles(100.0, 200.0);
    EXPECT_EQ(pw_Ellipse(&c, &axisEnd, &ratio, &start, &end, ellipse), 0);
    EXPECT_NEAR(ratio, 0.5, 1e-9);
    EXPECT_TRUE(Near(axisEnd, c + ellipse->YAxis().normal() * 2.0, 1e-9));
    EXPECT_NEAR(start, 10.0, 1e-9);
    EXPECT_NEAR(end, 110.0, 1e-9);
    delete ellipse;

    EllipseClass* full = nullptr;
    // This overload takes the directions of both axes instead of the end of the major axis, and
    // yields a full ellipse that ends at 360 degrees.
    ASSERT_EQ(pw_Ellipse(short(1), Pt3D(0, 0, 0), Pt3D(2, 1, 0), 0.0, 0.0, Pt3D(1, 0, 0),
                         Pt3D(0, 1, 0), &full),
              0);
    EXPECT_EQ(full->m_flags.subtype, 6);
    EXPECT_EQ(full->EndAngle(), 360.0);
    delete full;
}

TEST_F(PwApiTest, MeshFacets) {
    MeshClass* mesh = nullptr;
    EXPECT_EQ(pw_Mesh(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0), &mesh), -1);
    EXPECT_EQ(mesh, nullptr) << "collinear";
    ASSERT_EQ(pw_Mesh(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 0, 0), &mesh), 0);
    ASSERT_EQ(mesh->m_facets.size(), 1u);
    EXPECT_EQ(mesh->m_facets[0].vertex[3], -1) << "the fourth repeats the first: a triangle";
    delete mesh;

    // M = 3 rows of N = 4, and the copy of the first row that closed meshes need.
    std::vector<Pt3D> pts;
    // Four rows of four points are made, 16 in all, and the open cases use the first 12.
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k)
            pts.push_back(Pt3D(k, j, 0));
    // An open grid has 2 * 3 = 6 cells. Closing N adds a column, 2 * 4 = 8, and needs no extra
    // points. Closing M adds a row, 3 * 4 = 12 with both closed, but needs 16 points, so 12 points
    // are refused.
    struct Case {
        short closedM, closedN;
        long n;
        int result;
        size_t facets;
    } cases[] = {{0, 0, 12, 0, 6}, {0, 1, 12, 0, 8}, {1, 1, 16, 0, 12}, {1, 0, 12, -1, 0}};
    for (Case const& c : cases) {
        mesh = nullptr;
        EXPECT_EQ(pw_Mesh(pts.data(), c.n, 3, 4, c.closedM, c.closedN, &mesh), c.result)
            << c.closedM << c.closedN;
        if (c.result != 0) {
            EXPECT_EQ(mesh, nullptr) << "the extra row is missing";
            continue;
        }
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->m_facets.size(), c.facets) << c.closedM << c.closedN;
        for (FacetStruct const& f : mesh->m_facets)
            for (int32_t v : f.vertex)
                EXPECT_LT(v, c.n);
        delete mesh;
    }

    // The profile lives on the stack and becomes the mesh's parent through a link. The link is
    // therefore removed before the mesh is deleted, while the line still exists.
    LineClass profile(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    mesh = nullptr;
    ASSERT_EQ(pw_Mesh(&profile, Pt3D(0, 0, 2), &mesh), 0);
    EXPECT_EQ(mesh->m_flags.subtype, 4);
    EXPECT_EQ(mesh->m_numSamples, 20);
    EXPECT_EQ(mesh->m_facets.size(), 19u) << "20 samples along the line";
    EntData* parent = nullptr;
    EXPECT_EQ(LINK_GetPLink(mesh->m_links, LINK_EXTRUDE_MESH, 1, &parent), 1);
    EXPECT_EQ(parent, &profile);
    LINK_RemoveLinks(mesh, 0, 0);
    delete mesh;

    mesh = nullptr;
    ASSERT_EQ(pw_Mesh(pts.data(), 3, 4, &mesh), 0);
    EXPECT_EQ(mesh->m_facets.size(), 6u);
    for (DPt3D const& n : mesh->m_normals)
        EXPECT_NEAR(n.z, 1.0, 1e-6) << "every normal faces the same side";
    delete mesh;
}

TEST_F(PwApiTest, SplinesAndPolygons) {
    std::vector<Pt3D> pts = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0)};
    BSplClass* spline = nullptr;
    EXPECT_EQ(pw_VectorSpline(pts.data(), 3, &spline), -1);
    EXPECT_EQ(spline, nullptr);
    ASSERT_EQ(pw_VectorSpline(pts.data(), 4, &spline), 0);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->m_flags.subtype, 3);
    delete spline;
    spline = nullptr;
    ASSERT_EQ(pw_BSpline(1, pts.data(), 4, &spline), 0);
    EXPECT_EQ(spline->m_flags.subtype, 1);
    delete spline;
    spline = nullptr;
    ASSERT_EQ(pw_BSpline(pts.data(), 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0), &spline), 0);
    // The two slopes are stored behind the four points, as positions and not as directions: (0, 0,
    // 0) + (1, 0, 0) at index 4 and (3, 1, 0) + (0, 1, 0) = (3, 2, 0) at index 5.
    ASSERT_GE(spline->NumDefPts, 6);
    EXPECT_TRUE(Near(spline->m_pts[4], Pt3D(1, 0, 0)));
    EXPECT_TRUE(Near(spline->m_pts[5], Pt3D(3, 2, 0)));
    EXPECT_EQ(spline->m_slopeStatus[0], 1);
    delete spline;
    // Coincident points cannot make a spline: the failed one is not handed out.
    std::vector<Pt3D> same(4, Pt3D(1, 1, 1));
    spline = nullptr;
    // Either outcome passes, but a failure must leave the pointer null. The delete below works for
    // both.
    if (pw_VectorSpline(same.data(), 4, &spline) != 0) {
        EXPECT_EQ(spline, nullptr);
    }
    delete spline;

    PolyClass* poly = nullptr;
    ASSERT_EQ(pw_ArbPoly(pts.data(), 4, &poly), 0);
    EXPECT_EQ(poly->m_flags.subtype, 5);
    EXPECT_EQ(poly->m_frame, 0);
    EXPECT_EQ(poly->m_fillPattern, 1);
    Pt3D four[4];
    long n = 0;
    // The call gets no buffer size, so the array must have room for all the polygon's points; the
    // number comes back through n.
    EXPECT_EQ(pw_ArbPoly(four, &n, poly), 0);
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(Near(four[3], pts[3]));
    delete poly;

    LightClass* light = nullptr;
    ASSERT_EQ(pw_Light(Pt3D(0, 0, 10), Pt3D(0, 0, 0), 2, 1.0, 0.0, 0.0, 0.8, &light), 0);
    // The direction runs from the light to its target and has unit length: (0, 0, -10) becomes (0,
    // 0, -1). The colour channels 1, 0, 0 end up in the pen as 255, 0, 0.
    EXPECT_TRUE(Near(light->Direction(), Pt3D(0, 0, -1)));
    EXPECT_EQ(light->m_flags.pen.GetRGB(), RGB8(255, 0, 0));
    delete light;
}

TEST_F(PwApiTest, UserViewsLookFromTheFirstPoint) {
    const std::string longName(300, 'v');
    ViewClass* view = nullptr;
    ASSERT_EQ(pw_View(longName.c_str(), Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0), &view), 0);
    EXPECT_EQ(view->IsSubType(255), 20);
    EXPECT_EQ(std::strlen(view->name), 254u);
    // The view normal points from the first point towards the second: (0, 0, 0) - (0, 0, 10),
    // normalised.
    EXPECT_TRUE(Near(view->viewNorm, Pt3D(0, 0, -1)));
    EXPECT_TRUE(Near(view->upPt, Pt3D(0, 1, 0)));
    delete view;
    EXPECT_EQ(pw_View("x", Pt3D(), Pt3D(), Pt3D(), nullptr), -1);
}

TEST_F(PwApiTest, SymbolInstances) {
    SymbolClass* def = nullptr;
    char name[] = "Bolt";
    ASSERT_EQ(pw_Symbol(Pt3D(1, 2, 3), name, &def), 0);
    EXPECT_EQ(def->m_flags.subtype, 1);
    EXPECT_EQ(def->m_flags.membership, 1);
    // The definition has to be in the list first, because pw_SymbolInstance searches that list for
    // the name.
    pw_addEntity(List(), def);

    // A scale of 0 counts as 1. Negative factors are stored without their sign, and m_mirror
    // records the flip instead: 2 when x and y are negative, 3 when x and z are.
    struct Case {
        Pt3D scale;
        Pt3D stored;
        unsigned char mirror;
    } cases[] = {{Pt3D(0, 0, 0), Pt3D(1, 1, 1), 0},
                 {Pt3D(2, 0, 0), Pt3D(2, 1, 1), 0},
                 {Pt3D(-2, -3, 4), Pt3D(2, 3, 4), 2},
                 {Pt3D(-1, 1, -1), Pt3D(1, 1, 1), 3}};
    for (Case const& c : cases) {
        SymbolClass* instance = nullptr;
        // The rotation is given in radians and stored as degrees from 0 upwards, so -M_PI / 2
        // becomes 270.
        ASSERT_EQ(pw_SymbolInstance(name, Pt3D(0, 0, 0), c.scale, -M_PI / 2, &instance, List()), 0);
        EXPECT_TRUE(Near(instance->m_info.scale, c.stored)) << c.scale.x << c.scale.y << c.scale.z;
        EXPECT_EQ(instance->m_mirror, c.mirror);
        EXPECT_NEAR(instance->m_info.rotation.z, 270.0, 1e-9);
        EXPECT_EQ(instance->m_flags.subtype, 2);
        EntData* linked = nullptr;
        EXPECT_EQ(LINK_GetPLink(instance->m_links, LINK_INSTANCE, 1, &linked), 1);
        EXPECT_EQ(linked, def);
        pw_addEntity(List(), instance);
    }

    // An unknown name is no error: the instance is made, keeps the name and simply has no link to
    // a definition. pw_FindSymbol does answer -1 for it and clears its output pointer.
    char missing[] = "Nut";
    SymbolClass* orphan = nullptr;
    EXPECT_EQ(pw_SymbolInstance(missing, Pt3D(0, 0, 0), Pt3D(1, 1, 1), 0, &orphan, List()), 0);
    EXPECT_STREQ(orphan->m_symbolName, "Nut");
    EXPECT_EQ(orphan->m_links, nullptr);
    delete orphan;

    SymbolClass* found = nullptr;
    EXPECT_EQ(pw_FindSymbol(name, &found, List()), 0);
    EXPECT_EQ(found, def);
    EXPECT_EQ(pw_FindSymbol(missing, &found, List()), -1);
    EXPECT_EQ(found, nullptr);
}

TEST_F(PwApiTest, DefinitionsNamesAndEmptySymbols) {
    // Both long names are cut to the same 79 characters, so searching with the second symbol's
    // stored name finds the first one in the list.
    std::string long80(90, 'a');
    SymbolClass *first = nullptr, *second = nullptr, *lonely = nullptr, *unnamed = nullptr;
    pw_Symbol(Pt3D(0, 0, 0), long80.c_str(), &first);
    long80[85] = 'b'; // differs only past the 80 characters compared
    pw_Symbol(Pt3D(0, 0, 0), long80.c_str(), &second);
    pw_Symbol(Pt3D(0, 0, 0), "Lonely", &lonely);
    pw_Symbol(Pt3D(0, 0, 0), nullptr, &unnamed);
    for (SymbolClass* s : {first, second, lonely, unnamed})
        pw_addEntity(List(), s);
    // 79 characters and the terminator fill this buffer exactly.
    char stored[80];
    std::strcpy(stored, second->m_symbolName);
    EXPECT_EQ(pw_FindBlock(stored, List()), first) << "the earlier one";
    EXPECT_EQ(std::string(stored).size(), 79u) << "names keep 79 characters";
    // A symbol without a name gets one built from its type and its entity id, so the expected text
    // is computed instead of written out.
    char expected[32] = {};
    ENTU_TypeToStr(ENT_SYMBOL, 1, expected, sizeof expected, unnamed->m_flags.entityId);
    EXPECT_STREQ(unnamed->m_symbolName, expected);

    char buf[16];
    Pt3D at;
    EXPECT_EQ(pw_Symbol(&at, buf, sizeof buf, lonely), 0);
    EXPECT_STREQ(buf, "Lonely");
    EXPECT_EQ(pw_Symbol(&at, nullptr, 0, lonely), -1);

    auto* member = new EntData;
    member->m_flags.SetType(ENT_BASE);
    EXPECT_EQ(pw_SymbolAdd(first, member), 0);
    EXPECT_EQ(member->m_flags.membership, 1);
    pw_addEntity(List(), member);
    // Now the first definition has a member and the second an instance, while the other two have
    // neither. Either one is enough to keep a definition.
    auto* instance = new SymbolClass;
    instance->m_flags.SetSubType(2);
    LINK_AddPCLink(second, instance, LINK_INSTANCE, 0, LINK_CLASS_NORMAL);
    pw_addEntity(List(), instance);

    EXPECT_EQ(pw_CheckForEmptySymbols(List()), 0);
    EXPECT_EQ(first->m_flags.deleted, 0) << "members, no instances";
    EXPECT_EQ(second->m_flags.deleted, 0) << "instances, no members";
    // The empty definitions are marked with 2 and not freed, which is why they can still be read
    // here; they stay in the list until it is destroyed.
    EXPECT_EQ(lonely->m_flags.deleted, 2);
    EXPECT_EQ(unnamed->m_flags.deleted, 2);
    EXPECT_EQ(pw_CheckForEmptySymbols(0), -1);
}

TEST_F(PwApiTest, Groups) {
    GroupClass* group = nullptr;
    std::string name(100, 'g');
    ASSERT_EQ(pw_Group(name.c_str(), &group), 0);
    EXPECT_EQ(group->m_flags.subtype, 1);
    char buf[128];
    EXPECT_EQ(std::string(group->GetName(buf, sizeof buf)), name.substr(0, 79));
    // The subtype is changed so that the member shows where its groupKind comes from: pw_GroupAdd
    // copies the group's subtype, 3, and not a fixed value. It also sets the membership and links
    // the two.
    group->m_flags.SetSubType(3);
    auto* member = new EntData;
    member->m_flags.SetType(ENT_BASE);
    EXPECT_EQ(pw_GroupAdd(member, group), 0);
    EXPECT_EQ(member->m_flags.groupKind, 3);
    EXPECT_EQ(member->m_flags.membership, 1);
    EXPECT_NE(LINK_GetLinkFromParent(member, group, LINK_GROUP), nullptr);
    // Adding both to the list hands them to the fixture, so the test does not delete them.
    pw_addEntity(List(), member);
    pw_addEntity(List(), group);
    EXPECT_EQ(pw_Group(nullptr, nullptr), -1);
}

} // namespace
