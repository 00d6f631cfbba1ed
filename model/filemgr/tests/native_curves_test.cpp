// Every kind of curve saved into a native drawing and opened again: each comes back as its own
// class with its geometry, never as a raw record.
#include "native_fixture.h"

#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/conic.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/curves/spline.h"
#include "model/entities/generic.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/tests/gei_test_util.h"

#include <typeinfo>

namespace {

// Adds a modeler session to the native file fixture. The session is started once for the whole
// suite and closed after its last test.
class NativeCurves : public NativeTest {
protected:
    // The curves are evaluated through their modeler edges.
    static void SetUpTestSuite() { ASSERT_EQ(gei_test::StartSessionKeepingConsole(), 1); }
    static void TearDownTestSuite() { GEI_CleanUp(); }

    void SetUp() override {
        // The base must run first: it installs its test classes and keeps the makers they
        // replaced, which are put back here.
        NativeTest::SetUp();
        // The fixture reads lines and points with test classes; here the real ones read them.
        NATIVE_SetEntityMaker(ENT_LINE, previousLine_);
        NATIVE_SetEntityMaker(ENT_POINT, previousPoint_);
    }

    // One of every kind of curve, regenerated, in the drawing.
    std::vector<CurveClass*> AddEveryKind() {
        std::vector<CurveClass*> curves;
        // Regen comes before the insertion, because the tests evaluate the curves as soon as they
        // get them.
        auto keep = [&](CurveClass* c) {
            c->Regen();
            thelist->Insert(c);
            curves.push_back(c);
        };
        keep(new PointClass(Pt3D(1, 2, 3)));
        keep(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 1, 0)));
        keep(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, 30, 200));
        keep(new EllipseClass(Pt3D(1, 1, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 2.0, 0.5, 30.0, 120.0,
                              2));
        keep(new ConicClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0), 0.6));
        const Pt3D through[4] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 3, 0}};
        keep(new SplineClass(through, 4, 0));
        // The same points serve both B-splines; only the last argument differs, 1 for the plain
        // one and 3 for the Bezier form.
        keep(new BSplClass(through, 4, 1));
        keep(new BSplClass(through, 4, 3));
        // The helix is described through its fields, so subtype, axis and values must all be set
        // before keep regenerates it.
        auto* helix = new ACurveClass();
        helix->m_flags.SetSubType(ACURVE_HELIX);
        const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 3}};
        helix->AssignPts(axis, 2);
        helix->R1 = 1.0;
        helix->R2 = 2.0;
        helix->R4 = 3.0;
        helix->S1 = 1;
        keep(helix);
        return curves;
    }
};

// The tests use t from 0 to 1, with 0.5 between the ends. The curve must have been regenerated
// before the call.
Pt3D At(CurveClass* c, double t) {
    Pt3D p;
    c->CalcOnePoint(1, t, &p, nullptr);
    return p;
}

TEST_F(NativeCurves, TheReaderKnowsEveryCurveClass) {
    for (short type : {short(ENT_POINT), short(ENT_LINE), short(ENT_CIRCLE), short(ENT_CONIC),
                       short(ENT_SPLINE), short(ENT_ELLIPSE), short(ENT_ACURVE), short(ENT_BSPL)}) {
        // Setting a maker returns the one before it, which is how the test gets hold of the
        // registered one. Until it is put back at the end of the loop, the reader has no class for
        // this type.
        NativeEntityMaker maker = NATIVE_SetEntityMaker(type, nullptr);
        ASSERT_NE(maker, nullptr) << type;
        EntData* e = maker();
        ASSERT_NE(e, nullptr) << type;
        EXPECT_EQ(e->m_flags.type, type);
        // The cast shows that the maker gives a curve class and not just an entity with the right
        // type number.
        EXPECT_NE(dynamic_cast<CurveClass*>(e), nullptr) << type;
        delete e;
        NATIVE_SetEntityMaker(type, maker);
    }
}

TEST_F(NativeCurves, EveryCurveKindRoundTripsAsItself) {
    // Mode 2 is the binary form of the file and 1 the text form.
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(mode == 1 ? "text" : "binary");
        NewDocument();
        const std::vector<CurveClass*> saved = AddEveryKind();
        // Holds plain values and no curve pointers, because the saved curves are not used again
        // once a new document replaces theirs. The type_info pointer may be kept, since such
        // objects live until the program ends.
        struct Expected {
            short type;
            unsigned char subtype;
            const std::type_info* cls;
            Pt3D p0, mid, p1;
        };
        std::vector<Expected> expected;
        // The result of IsSubType(255) is stored as a number and compared with the same call on
        // the curve that was read.
        for (CurveClass* c : saved)
            expected.push_back({short(c->m_flags.type), c->m_flags.IsSubType(255), &typeid(*c),
                                At(c, 0), At(c, 0.5), At(c, 1)});
        Save("curves.vq3", mode);

        NewDocument();
        ASSERT_EQ(Open("curves.vq3", mode), 1) << NATIVE_LastReadReport();
        const std::vector<EntData*> read = Entities();
        // The loop below indexes both lists together, so a different count has to stop the test
        // here.
        ASSERT_EQ(read.size(), expected.size());
        for (size_t i = 0; i < read.size(); ++i) {
            const Expected& x = expected[i];
            SCOPED_TRACE(x.type);
            EXPECT_EQ(dynamic_cast<GenericClass*>(read[i]), nullptr) << "kept raw";
            EXPECT_EQ(read[i]->m_flags.type, x.type);
            EXPECT_EQ(read[i]->m_flags.IsSubType(255), x.subtype);
            // typeid on the object gives its exact class, whereas a dynamic_cast would also accept
            // a derived one.
            EXPECT_EQ(typeid(*read[i]), *x.cls);
            auto* c = dynamic_cast<CurveClass*>(read[i]);
            ASSERT_NE(c, nullptr);
            // The curve read from the file is regenerated before it is evaluated, as the saved one
            // was.
            ASSERT_EQ(c->Regen(), 1);
            // The points are compared by distance, which leaves room for rounding in the
            // computation.
            EXPECT_LT((At(c, 0) - x.p0).length(), 1e-9);
            EXPECT_LT((At(c, 0.5) - x.mid).length(), 1e-9);
            EXPECT_LT((At(c, 1) - x.p1).length(), 1e-9);
        }
    }
}

// Builds the same helix as AddEveryKind, but as any class derived from ACurveClass, so that a
// variant writing another version can be made too. The caller gets a new object that is not yet
// regenerated.
template <class T> T* Helix() {
    auto* helix = new T();
    helix->m_flags.SetSubType(ACURVE_HELIX);
    const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 3}};
    helix->AssignPts(axis, 2);
    helix->R1 = 1.0;
    helix->R2 = 2.0;
    helix->R4 = 3.0;
    helix->S1 = 1;
    return helix;
}

// Lists the makers of the curve kinds, each wrapped in Later, a template that makes the class
// write a version its reader does not know. The makers are plain function pointers, so their
// lambdas may capture nothing.
template <template <class> class Later>
std::vector<std::pair<const char*, EntData* (*)()>> Curves() {
    // Being static, the points can be used by lambdas without a capture and still exist when the
    // makers run after this function has returned.
    static const Pt3D through[4] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 3, 0}};
    return {
        {"circle",
         []() -> EntData* {
             return new Later<CircleClass>(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, 30,
                                           200);
         }},
        {"ellipse",
         []() -> EntData* {
             return new Later<EllipseClass>(Pt3D(1, 1, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 2.0, 0.5,
                                            30.0, 120.0, 2);
         }},
        {"conic",
         []() -> EntData* {
             return new Later<ConicClass>(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0), 0.6);
         }},
        {"spline", []() -> EntData* { return new Later<SplineClass>(through, 4, 0); }},
        {"B-spline", []() -> EntData* { return new Later<BSplClass>(through, 4, 1); }},
        {"Bezier B-spline", []() -> EntData* { return new Later<BSplClass>(through, 4, 3); }},
        {"modeler curve", []() -> EntData* { return Helix<Later<ACurveClass>>(); }},
    };
}

// A record of a version its class does not read is kept raw, whatever the kind, and the rest of
// the drawing reads on, told of it; the raw record goes back into the file exactly as it came. A
// point has nothing versioned in its record but the entity header, whose other versions fail the
// read.
TEST_F(NativeCurves, ARecordOfAnotherVersionIsKeptRawAndWrittenBackUnchanged) {
    // kind is read only when make is null, to set the type of a bare entity. With a maker, the
    // type comes from the entity it makes, so 0 will do.
    struct Case {
        std::string name;
        EntData* (*make)();
        unsigned char kind;
    };
    // The line stands alone here because Curves does not list it, and only its curve block is
    // varied.
    std::vector<Case> cases = {
        {"line, curve block",
         []() -> EntData* { return new LaterCurveBlock<LineClass>(Pt3D(0, 0, 0), Pt3D(4, 1, 0)); },
         ENT_LINE},
    };
    for (auto const& [name, make] : Curves<LaterCurveBlock>())
        cases.push_back({std::string(name) + ", curve block", make, 0});
    // The seven kinds of Curves are thus tested twice, once for each part of the record. With the
    // line and the twelve types below that makes 27 cases, or 54 with both file modes.
    for (auto const& [name, make] : Curves<LaterOwnRecord>())
        cases.push_back({std::string(name) + ", own record", make, 0});
    // Kinds without a class of their own yet, and lights and materials, whose classes decline
    // the version, are kept raw by their type.
    for (EntType type : {ENT_SURF, ENT_SOLID, ENT_TEXT, ENT_POLY, ENT_MATERIAL, ENT_ASURF,
                         ENT_SYMBOL, ENT_GROUP, ENT_DIMEN, ENT_HATCH, ENT_ATTRIBUTE, ENT_LIGHT})
        cases.push_back(
            {"type " + std::to_string(type), nullptr, static_cast<unsigned char>(type)});

    for (char mode : {char(2), char(1)}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name + (mode == 1 ? ", text" : ", binary"));
            NewDocument();
            EntData* e = nullptr;
            if (c.make) {
                e = c.make();
            } else {
                // No curve class is needed here: a bare entity is given the type number, and the
                // subtype 3 lets the test see whether the raw record keeps it.
                e = new LaterOwnRecord<EntData>();
                e->m_flags.SetType(EntType(c.kind));
                e->m_flags.SetSubType(3);
            }
            if (auto* curve = dynamic_cast<CurveClass*>(e)) curve->Regen();
            // Type and subtype are copied now, since the entity is not used after the next
            // document has replaced this one.
            const unsigned char kind = static_cast<unsigned char>(e->m_flags.type);
            const unsigned char subtype = e->m_flags.subtype;
            thelist->Insert(e);
            // This line comes after the unread record. It can be read only if the reader finds
            // where that record ends.
            auto* behind = new LineClass(Pt3D(1, 1, 1), Pt3D(2, 2, 2));
            thelist->Insert(behind);
            const std::string first = Save("later.vq3", mode);

            NewDocument();
            // Empties the recorded message boxes, so that those counted below come from this open
            // alone.
            boxes_.clear();
            ASSERT_EQ(Open("later.vq3", mode), 1) << NATIVE_LastReadReport();
            const std::vector<EntData*> read = Entities();
            ASSERT_EQ(read.size(), 2u);
            // GenericClass is what the reader makes for a record it keeps raw, with the type from
            // the file in m_sourceType.
            auto* kept = dynamic_cast<GenericClass*>(read[0]);
            ASSERT_NE(kept, nullptr) << "kept raw";
            EXPECT_EQ(kept->m_sourceType, kind);
            EXPECT_EQ(kept->m_flags.subtype, subtype);
            EXPECT_NE(dynamic_cast<LineClass*>(read[1]), nullptr) << "the drawing reads on";
            // A record a class declined shows nothing, so the open says so; the file keeps
            // everything, so the drawing is no recovered copy. A kind no class reads is kept
            // unread without a word.
            const NativeEntityMaker reader = NATIVE_SetEntityMaker(kind, nullptr);
            // The maker was taken out only to see whether there is one, so it goes back at once
            // for the following cases.
            NATIVE_SetEntityMaker(kind, reader);
            // A record kept raw is not a repair, so the drawing must not count as recovered,
            // whether or not a message was shown.
            EXPECT_FALSE(NATIVE_LastReadRecovered());
            if (reader) {
                ASSERT_EQ(boxes_.size(), 1u);
                // The text must begin with the record's number, which is 1 because the entity was
                // inserted before the line.
                EXPECT_EQ(boxes_[0].text.rfind("Record 1, ", 0), 0u) << boxes_[0].text;
                EXPECT_NE(boxes_[0].text.find(", is of a version this program does not read: it "
                                              "is kept as it stands in the file and shows "
                                              "nothing."),
                          std::string::npos)
                    << boxes_[0].text;
            } else {
                EXPECT_TRUE(boxes_.empty());
            }

            const std::string second = Save("again.vq3", mode);
            // The first file was written by the entity itself and the second from the raw record,
            // so equal bodies show that reading and saving changed nothing in it.
            EXPECT_EQ(Body(second, mode), Body(first, mode));
        }
    }
}

} // namespace
