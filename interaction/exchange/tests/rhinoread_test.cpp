// The 3DM import into a headless drawing: fixtures from our test writer become layers and
// entities scaled to inches, the counters and the alert say what was left, failures are named,
// and the filter's page and settings behave as the import dialog expects.

#include "foundation/strings/istring.h"
#include "interaction/exchange/filefilter_rhino.h"
#include "interaction/exchange/rhinoread.h"
#include "interaction/exchange/tests/filter_fixture.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/annotations/text.h"
#include "model/entities/layers.h"
#include "model/entities/mesh.h"
#include "model/entities/pwapi.h"
#include "model/exchange/archive3dm/testing/on_writer.h"
#include "model/filemgr/appfolders.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_session.h"
#include "platform/filemgr/filenamerec.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// Runs imports without a dialog. A test writes a file, imports it and looks at the entity list,
// the counters in Stats and the alerts collected in boxes. Entities pile up over several imports
// in one test, so later tests count from the number they found before.
class RhinoTest : public FilterTest {
protected:
    // The modeler is started by the initialiser of a static, thus once per process, however many
    // tests use the fixture.
    void SetUp() override {
        FilterTest::SetUp();
        // The modeler's start takes standard output and error: they are kept for the test log.
        static const short modeler = [] {
            std::fflush(stdout);
            std::fflush(stderr);
            const int out = dup(1), err = dup(2);
            const short on = GEI_Init();
            // Empties the buffers while the descriptors are still as the modeler left them, so
            // that its text does not follow into the restored output.
            std::fflush(stdout);
            std::fflush(stderr);
            dup2(out, 1);
            dup2(err, 2);
            close(out);
            close(err);
            return on;
        }();
        (void)modeler;
    }
    // The stream is a temporary, closed at the end of its statement, so the file is complete when
    // the path is returned. If the folder does not exist nothing is written and no error is
    // raised; the test of failures relies on that.
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = docs + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    // Uses a new filter for each call, so no option carries over from one import to the next. The
    // null dialog and page are enough because RhinoRead gets its options from the filter's fields.
    void Import(const std::string& path, short autoHeal = 0) {
        kvoRhinoFilterC filter(nullptr, 0, nullptr, "*.3DM");
        filter.AutoHeal = autoHeal;
        FileNameSpec spec;
        spec.SetFullName(path.c_str());
        RhinoRead(spec, &filter);
    }
    // Lists the entities in list order, which the tests use as the order of import. Entities
    // marked deleted stay in the list and are skipped here; a null list gives an empty result.
    static std::vector<EntData*> Live() {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted) out.push_back(el->Data());
        return out;
    }
    static std::string LayerName(EntData* e) {
        char b[256] = {};
        pw_layerEntity(e, b, short(sizeof b));
        return b;
    }
};

// The factor turns file units into inches: 25.4 millimetres times 1 / 25.4 is 1. No unit, a custom
// unit and an unknown number such as 99 leave the coordinates as they are.
TEST(RhinoUnits, EveryUnitSystemScalesByItsInchesPerUnit) {
    const std::pair<int, double> table[] = {
        {ON_no_unit_system, 1.0},
        {ON_inches, 1.0},
        {ON_millimeters, 1 / 25.4},
        {ON_centimeters, 1 / 2.54},
        {ON_meters, 1 / 0.0254},
        {ON_feet, 12.0},
        {ON_yards, 36.0},
        {ON_kilometers, 1000 / 0.0254},
        {ON_mils, 0.001},
        {ON_microns, 1 / 25400.0},
        {ON_custom_unit_system, 1.0},
        {99, 1.0},
    };
    // Compares the ratio because the factors run from about 0.00004 to about 39370; one absolute
    // tolerance could not suit both ends.
    for (const auto& [unit, inches] : table)
        EXPECT_NEAR(rhino_InchesPerUnit(unit) / inches, 1.0, 1e-12) << unit;
}

TEST(RhinoText, NamesBecomeMacRomanWithQuestionMarks) {
    char b[256];
    rhino_WideToChar(ON_wString(u"W\u00e4nde"), b, sizeof b);
    EXPECT_STREQ(b, "W\x8a"
                    "nde");
    // A character that Mac Roman lacks becomes a single question mark, and the conversion goes on
    // with the next one.
    rhino_WideToChar(ON_wString(u"\u4e2d1"), b, sizeof b);
    EXPECT_STREQ(b, "?1");
    // The size counts the terminating zero, so four bytes hold three letters.
    char small[4];
    rhino_WideToChar(ON_wString(u"abcdef"), small, sizeof small);
    EXPECT_STREQ(small, "abc");
    rhino_WideToChar(ON_wString(u"x"), nullptr, 4); // nothing to write into
}

TEST(RhinoSummary, LinesForTheNonZeroCounters) {
    // Seven counters, as in Stats. With all of them at zero there is no text at all, which lets a
    // caller tell that nothing was lost.
    const int none[7] = {};
    EXPECT_EQ(rhino_Summary(none), "");
    const int some[7] = {1, 0, 2, 0, 0, 0, 3};
    const std::string s = rhino_Summary(some);
    // The first colon in the text has to be the one of counter 0, so its line comes first. That
    // line has two tabs before the number, the other two have one.
    EXPECT_EQ(s.find(":\t\t   1"), s.find(':'));
    EXPECT_NE(s.find("\r"), std::string::npos);
    EXPECT_NE(s.find(":\t   2"), std::string::npos);
    EXPECT_NE(s.find(":\t   3"), std::string::npos);
}

TEST_F(RhinoTest, SceneBecomesLayersAndEntitiesInInches) {
    Import(Write("scene.3dm", ON_TestScene(7, ON_millimeters)));
    const std::vector<EntData*> e = Live();
    // Line, NURBS curve, three poly curve lines, point, mesh, surface, six box faces.
    ASSERT_EQ(e.size(), 14u);
    EXPECT_EQ(e[0]->m_flags.type, ENT_LINE);
    EXPECT_EQ(LayerName(e[0]), "Red");
    RGB8 c;
    pw_colorEntity(e[0], &c);
    EXPECT_EQ(c.red, 255);
    pw_colorEntity(e[1], &c); // colour from the object
    EXPECT_EQ(c.blue, 255);
    EXPECT_EQ(LayerName(e[2]), "Hidden");
    Pt3D lo, hi;
    e[0]->GetExtents(0, &lo, &hi);
    EXPECT_NEAR(hi.x - lo.x, 1.0, 1e-9);
    EXPECT_EQ(e[5]->m_flags.type, ENT_POINT);
    EXPECT_EQ(e[5]->m_flags.shown, 0);
    auto* mesh = dynamic_cast<MeshClass*>(e[6]);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->NumVertices(), 5);
    ASSERT_EQ(mesh->NumFacets(), 2);
    // A facet has room for four corners; -1 in the last marks a triangle. The second facet is a
    // quad and uses vertex 3 there.
    EXPECT_EQ(mesh->m_facets[0].vertex[3], -1);
    EXPECT_EQ(mesh->m_facets[1].vertex[3], 3);
    // No vertex normals in the file: one flat normal per facet, so that the drawing can be saved.
    ASSERT_EQ(mesh->NumNormals(), 2);
    // The sign depends on the direction in which the corners run, so only the length along z is
    // checked.
    EXPECT_NEAR(std::fabs(mesh->m_normals[1].z), 1.0, 1e-9);
    // The normals follow the corners: a triangle has none in the fourth place either.
    EXPECT_EQ(mesh->m_facets[0].normal[3], -1);
    EXPECT_NEAR(mesh->m_vertices[2].y, 1.0, 1e-6);
    EXPECT_EQ(mesh->m_flags.locked, 1);
    // The arc is counted; the alert says so.
    EXPECT_EQ(Stats[0], 1);
    EXPECT_EQ(Stats[2], 0);
    EXPECT_EQ(Stats[1], 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().text.find(SS_Text(4538)), std::string::npos);
    // pw_layerId returns 0 when it finds the layer.
    short id = 0;
    ASSERT_EQ(pw_layerId("Hidden", &id), 0);
    // A hidden, unchangeable layer is created hidden and unlocked.
    std::ifstream log(FILE_BuildTempFile("") + "3dmInputResults.txt");
    std::string first;
    std::getline(log, first);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(first.rfind("FILE: ", 0), 0u);
}

// Three stages of failure: the file cannot be opened, it is no archive, and it ends in the middle.
// Only the last has entities to keep.
TEST_F(RhinoTest, FailuresAreNamedAndWhatWasReadStays) {
    std::vector<unsigned char> bytes = ON_TestScene(5, ON_inches);
    Import(Write("notthere/x.3dm", {}));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "  Unable to open.");
    // Cleared before the next import, so that index 0 is that import's own first alert.
    boxes.clear();
    std::vector<unsigned char> notArchive = {'h', 'e', 'l', 'l', 'o'};
    Import(Write("hello.3dm", notArchive));
    // Exactly one alert: when the start section fails, no summary follows.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "FAILURE in Read3dmStartSection().");
    boxes.clear();
    // Cut inside the object table: the objects before the cut are imported.
    bytes.resize(bytes.size() * 3 / 4);
    Import(Write("cut.3dm", bytes));
    // Only the first alert is fixed here, since a summary of what was left out may come after the
    // failure.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, "FAILURE in EndRead3dmObjectTable().");
    EXPECT_GE(Live().size(), 2u);
}

TEST_F(RhinoTest, WithoutTheDumpLogTheImportGoesOn) {
    // A folder where the log would go: the log cannot be created.
    const std::string log = FILE_BuildTempFile("") + "3dmInputResults.txt";
    // An earlier import may have left its log as a file, and no folder could be created over it.
    std::remove(log.c_str());
    ASSERT_TRUE(std::filesystem::create_directory(log));
    Import(Write("nolog.3dm", ON_TestScene(7, ON_inches)));
    // The same 14 entities as with a log, so the log's failure costs nothing.
    EXPECT_EQ(Live().size(), 14u);
    // Taken away again, otherwise later imports could not write their log either.
    std::filesystem::remove(log);
}

// Each import starts the log anew; appending would leave the first name in it. The two scenes
// differ in version and unit yet give equally many entities, hence the doubled count.
TEST_F(RhinoTest, TwoImportsInARowLogOnlyTheSecond) {
    Import(Write("a.3dm", ON_TestScene(4, ON_centimeters)));
    const size_t first = Live().size();
    Import(Write("b.3dm", ON_TestScene(6, ON_inches)));
    EXPECT_EQ(Live().size(), first * 2);
    std::ifstream log(FILE_BuildTempFile("") + "3dmInputResults.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("a.3dm"), std::string::npos);
    EXPECT_NE(text.find("b.3dm"), std::string::npos);
}

// Healed, the box is made of plane surfaces (their NURBS form); unhealed of NURBS surfaces.
TEST_F(RhinoTest, TheBoxIsSixSurfacesOrOneSolid) {
    // Both rounds share one drawing: the second starts with the six surfaces of the first, which
    // is why the counts are relative to before.
    for (short heal : {0, 1}) {
        SCOPED_TRACE(heal);
        ON_TestWriter w(heal ? 7 : 3);
        w.StartSection();
        w.Properties();
        w.Settings(ON_millimeters);
        w.BeginTable(TCODE_OBJECT_TABLE);
        // The edge of 50.8 millimetres is 2 inches, so the solid's volume has to be 2 x 2 x 2 = 8
        // cubic inches.
        w.Object(
            16, [&] { w.BoxBrepClass(50.8, heal != 0); }, 0);
        w.EndTable();
        w.EndMark();
        const size_t before = Live().size();
        Import(Write("box.3dm", w.Bytes()), heal);
        const std::vector<EntData*> e = Live();
        EXPECT_EQ(Stats[2], 0);
        if (!heal) {
            ASSERT_EQ(e.size(), before + 6);
            for (size_t i = before; i < e.size(); ++i)
                EXPECT_EQ(e[i]->m_flags.type, ENT_ASURF);
        } else {
            ASSERT_EQ(e.size(), before + 1) << "the six faces are marked deleted";
            EXPECT_EQ(e.back()->m_flags.type, ENT_SOLID);
            double volume = 0;
            // The call succeeds only for a body the modeler can measure, so it also shows that the
            // six faces were really joined.
            ASSERT_TRUE(GEI_ClosedVolume(e.back(), &volume));
            EXPECT_NEAR(volume, 8.0, 1e-6) << "a two-inch cube";
        }
    }
}

// Eight pieces go in and five entities come out: three points and the two lines of the poly curve.
TEST_F(RhinoTest, LayerFlagsColourSourcesAndOddObjects) {
    ON_TestWriter w(7);
    w.StartSection();
    w.Properties();
    w.Settings(ON_inches);
    w.BeginTable(TCODE_LAYER_TABLE);
    // After the name come red, green and blue, then visible, then locked. This layer is blue,
    // which makes a colour wrongly taken from it show up against the expected black.
    w.Layer(u"Shown", 0, 0, 255, true, false);
    w.Layer(u"HiddenFixed", 0, 255, 0, false, true);
    w.Layer(u"ShownFixed", 255, 0, 0, true, true);
    w.Layer(u"W\u00e4nde", 1, 2, 3, true, false);
    w.EndTable();
    w.BeginTable(TCODE_OBJECT_TABLE);
    // Layer index outside the table, colour from the layer: current layer, black.
    w.Object(
        1, [&] { w.PointClass(1, 0, 0); }, 9, 0, 0);
    // Colour source 2 (from material): black.
    w.Object(
        1, [&] { w.PointClass(2, 0, 0); }, 0, 0, 2);
    w.Object(
        1, [&] { w.PointClass(3, 0, 0); }, 3, 0, 0);
    // A mesh with face normals is not imported.
    w.Object(
        32,
        [&] {
            // The facet names its last corner twice, which is how this format stores a triangle in
            // four indices.
            w.MeshClass({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{{0, 1, 2, 2}}}, true, false);
        },
        0);
    // A poly curve whose middle segment is an arc: two lines, one curve counted.
    w.Object(
        4,
        [&] {
            w.BeginClass("4ED7D4E0-E947-11d3-BFE5-0010830122F0");
            w.Version(1, 0);
            // Three segments need four parameter limits, here 0, 1, 2 and 3; the limits have to
            // match the segments that follow.
            w.Int(3), w.Int(0), w.Int(0);
            for (int i = 0; i < 6; ++i)
                w.Double(0);
            w.Int(4);
            for (int i = 0; i < 4; ++i)
                w.Double(i);
            w.LineClass({0, 0, 0}, {1, 0, 0});
            w.ArcCurveClass();
            w.LineClass({2, 0, 0}, {3, 0, 0});
            w.EndClass();
        },
        0);
    // A class this reader does not know.
    w.Object(
        4,
        [&] {
            w.BeginClass("11111111-2222-3333-4444-555555555555");
            w.EndClass();
        },
        0);
    w.EndTable();
    w.EndMark();
    const size_t before = Live().size();
    Import(Write("odd.3dm", w.Bytes()));
    const std::vector<EntData*> e = Live();
    ASSERT_EQ(e.size(), before + 5);
    RGB8 c;
    pw_colorEntity(e[before], &c);
    EXPECT_EQ(c.red + c.green + c.blue, 0);
    // A layer index outside the table must not fall back to the file's first layer.
    EXPECT_NE(LayerName(e[before]), "Shown");
    pw_colorEntity(e[before + 1], &c);
    // The components cannot be negative, so a sum of 0 means that all three are 0.
    EXPECT_EQ(c.red + c.green + c.blue, 0);
    EXPECT_EQ(LayerName(e[before + 2]), "W\x8a"
                                        "nde");
    // Three things were left out, the arc, the mesh and the unknown class, and three counters
    // stand at 1.
    EXPECT_EQ(Stats[0], 1);
    EXPECT_EQ(Stats[5], 1);
    EXPECT_EQ(Stats[6], 1);
    // Each pair is visible, then locked. The lock is kept only on a visible layer: HiddenFixed is
    // locked in the file but arrives unlocked.
    const std::pair<const char*, std::pair<bool, bool>> layers[] = {
        {"Shown", {true, false}},
        {"HiddenFixed", {false, false}},
        {"ShownFixed", {true, true}},
    };
    for (const auto& [name, flags] : layers) {
        SCOPED_TRACE(name);
        // A fresh id for each layer, so that a failed lookup cannot pass with the previous one.
        unsigned short id = 0;
        ASSERT_EQ(pw_layerId(name, &id), 0);
        EXPECT_EQ(layerlist->IsVisible(id) != 0, flags.first);
        EXPECT_EQ(layerlist->IsLocked(id) != 0, flags.second);
    }
}

TEST_F(RhinoTest, TheBoxFollowsItsEdgesWhenAsked) {
    ON_TestWriter w(7);
    w.StartSection();
    w.Properties();
    w.Settings(ON_inches);
    w.BeginTable(TCODE_OBJECT_TABLE);
    w.Object(
        16, [&] { w.BoxBrepClass(1.0); }, 0);
    w.EndTable();
    w.EndMark();
    const size_t before = Live().size();
    // Built by hand because Import sets only the healing option. AutoHeal is not touched, and the
    // box arrives as six separate faces.
    kvoRhinoFilterC filter(nullptr, 0, nullptr, "*.3DM");
    filter.CurveOption = 1;
    FileNameSpec spec;
    spec.SetFullName(Write("edges.3dm", w.Bytes()).c_str());
    RhinoRead(spec, &filter);
    // With CurveOption at 1 this global has to be 0 after the import.
    EXPECT_EQ(rhino_2DTrimCurves, 0);
    EXPECT_EQ(Live().size(), before + 6);
}

TEST_F(RhinoTest, AFileOfTextsBringsItsTextsAndTellsOfNoLoss) {
    for (int version : {4, 7}) {
        SCOPED_TRACE(version);
        ON_TestWriter w(version);
        w.StartSection();
        w.Properties();
        w.Settings(ON_millimeters);
        w.BeginTable(TCODE_OBJECT_TABLE);
        w.Object(
            512,
            [&] {
                // The height of 5.08 millimetres is 5.08 / 25.4 = 0.2 inches, the value expected
                // below.
                w.TextClass(u"W\u00e4nde", u"Arial", 5.08, {25.4, 0, 0});
            },
            0);
        w.EndTable();
        w.EndMark();
        const size_t before = Live().size();
        // The check for no alerts at the end holds for this import alone, so those of the round
        // before must go.
        boxes.clear();
        Import(Write("text.3dm", w.Bytes()));
        const std::vector<EntData*> e = Live();
        ASSERT_EQ(e.size(), before + 1);
        char text[256] = {};
        auto* t = static_cast<TextClass*>(e.back());
        pw_strText(text, short(sizeof text), t);
        EXPECT_STREQ(text, "W\x8a"
                           "nde");
        float height = 0;
        pw_heightText(&height, t);
        EXPECT_NEAR(height, 0.2, 1e-6);
        EXPECT_EQ(Stats[4], 1) << "the counter counts every annotation";
        EXPECT_TRUE(boxes.empty()) << "a text that came in is no loss to tell of";
    }
}

// The limit lies between the two cases: a curve with 9999 control points is imported, one with
// 10000 is left out and counted.
TEST_F(RhinoTest, CurveCounters) {
    struct Case {
        const char* name;
        int controlPoints;
        int expectedCurves;
    };
    for (const Case& c : {Case{"9999 control points", 9999, 0}, Case{"10000", 10000, 1}}) {
        SCOPED_TRACE(c.name);
        ON_TestWriter w(7);
        w.StartSection();
        w.Properties();
        w.Settings(ON_inches);
        w.BeginTable(TCODE_OBJECT_TABLE);
        std::vector<double> knots;
        std::vector<ON_3dPoint> points;
        // The height alternates between 0 and 1, so the points form a zigzag and not one straight
        // line.
        for (int i = 0; i < c.controlPoints; ++i)
            points.push_back({double(i), double(i % 2), 0});
        // openNURBS stores order + points - 2 knots, so a curve of order 2 has as many knots as
        // points.
        for (int i = 0; i < c.controlPoints; ++i)
            knots.push_back(double(i));
        w.Object(
            4, [&] { w.NurbsCurveClass(2, knots, points, {}); }, 0);
        w.EndTable();
        w.EndMark();
        Import(Write("many.3dm", w.Bytes()));
        EXPECT_EQ(Stats[0], c.expectedCurves);
    }
}

// Follows one option through the page: control, filter field, settings file, and back into a
// second filter.
TEST_F(RhinoTest, OptionsPageAndSettings) {
    kvoRhinoFilterC filter(dialog.get(), 0, page.get(), "*.3DM");
    EXPECT_EQ(filter.GetFileType(), 46);
    // This filter only imports: it refuses to export, and Activate succeeds with 1 but not with 0.
    EXPECT_EQ(filter.QueryExport(), 0);
    EXPECT_EQ(filter.Activate(0), 0);
    ASSERT_EQ(filter.Activate(1), 1);
    auto* second = dynamic_cast<kvoRadioBtnControl*>(dialog->FindCtl(kvoRhinoFilterC::kSecond));
    auto* heal = dynamic_cast<kvoCheckBtnControl*>(dialog->FindCtl(kvoRhinoFilterC::kHeal));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(heal, nullptr);
    // Setting the control does not change the filter. The field follows when the event is
    // dispatched, as after a click.
    heal->SetChecked(1);
    kvoEvent click = Event(short(kFilterCheckReason));
    filter.DispatchEvent(kvoRhinoFilterC::kHeal, click);
    EXPECT_EQ(filter.AutoHeal, 1);
    filter.SaveSettings();
    std::string text = Read(ini);
    EXPECT_NE(text.find("AutoHeal=1"), std::string::npos);
    EXPECT_NE(text.find("CurveOption=0"), std::string::npos);
    // Any non-zero value read counts as 1.
    WriteBytes(ini, "[*.3DM]\nCurveOption=1\nAutoHeal=7\n");
    // Reads the section named by the last constructor argument. This filter is never activated, so
    // only the first one needs Deactivate.
    kvoRhinoFilterC again(dialog.get(), 0, page.get(), "*.3DM");
    again.RestoreSettings();
    EXPECT_EQ(again.CurveOption, 1);
    EXPECT_EQ(again.AutoHeal, 1);
    EXPECT_EQ(filter.Deactivate(), 1);
}

} // namespace

namespace {

// Files rhino3dm wrote (model/exchange/archive3dm/tests/fixtures): every archive version of the
// same scene imports to the same entities, on their layers, in inches. rhino3dm writes version 2
// curves as NURBS curves, so there the line, the poly curve and the arc are curves too.
TEST_F(RhinoTest, Rhino3dmFilesOfEveryVersionImportAlike) {
    // From version 3 on, the arc has no entry, as it is counted and not imported. The poly curve
    // takes three entries.
    const std::vector<std::pair<int, std::string>> later = {
        {ENT_LINE, "Red"},    {ENT_ACURVE, "Red"}, {ENT_LINE, "Hidden"}, {ENT_LINE, "Hidden"},
        {ENT_LINE, "Hidden"}, {ENT_POINT, "Red"},  {ENT_SOLID, "Red"},   {ENT_MESH, "Red"}};
    // In version 2 the poly curve is one curve instead of three lines, and the arc arrives as a
    // curve: 8 - 2 + 1 = 7 entities.
    const std::vector<std::pair<int, std::string>> v2 = {
        {ENT_ACURVE, "Red"}, {ENT_ACURVE, "Red"}, {ENT_ACURVE, "Hidden"}, {ENT_ACURVE, "Red"},
        {ENT_POINT, "Red"},  {ENT_SOLID, "Red"},  {ENT_MESH, "Red"}};
    for (int version = 2; version <= 8; ++version) {
        SCOPED_TRACE(version);
        const size_t before = Live().size();
        // Healing is on, so the box is a single solid and not six faces.
        Import(std::string(QM_3DM_FIXTURES) + "/scene_v" + std::to_string(version) + ".3dm", 1);
        const std::vector<EntData*> all = Live();
        const std::vector<EntData*> e(all.begin() + long(before), all.end());
        const auto& want = version == 2 ? v2 : later;
        ASSERT_EQ(e.size(), want.size());
        for (size_t i = 0; i < e.size(); ++i) {
            EXPECT_EQ(e[i]->m_flags.type, want[i].first) << i;
            EXPECT_EQ(LayerName(e[i]), want[i].second) << i;
        }
        // The counter is 1 on each later round, not growing, so every import starts its counters
        // at zero.
        EXPECT_EQ(Stats[0], version == 2 ? 0 : 1) << "the arc curve is counted";
        // No alert but the summary: the curves are scaled without the modeler's complaint.
        EXPECT_EQ(boxes.size(), version == 2 ? 0u : 1u);
        boxes.clear();
        EXPECT_EQ(Stats[2], 0);
        Pt3D lo, hi;
        e[0]->GetExtents(0, &lo, &hi);
        EXPECT_NEAR(hi.x - lo.x, 1.0, 1e-9) << "25.4 mm";
        e[1]->GetExtents(0, &lo, &hi);
        EXPECT_NEAR(hi.x - lo.x, 3.0, 1e-9);
        // Counted from the end because the lists differ in length, while point, solid and mesh are
        // the last three in both: index 5 of 8, or 4 of 7.
        EntData* point = e[e.size() - 3];
        EXPECT_EQ(point->m_flags.shown, 0) << "hidden object";
        double volume = 0;
        ASSERT_TRUE(GEI_ClosedVolume(e[e.size() - 2], &volume));
        EXPECT_NEAR(volume, 1.0, 1e-6) << "a one-inch cube";
        auto* mesh = dynamic_cast<MeshClass*>(e.back());
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->NumVertices(), 5);
        EXPECT_EQ(mesh->NumFacets(), 2);
        EXPECT_EQ(mesh->m_flags.locked, 1) << "locked object";
    }
}

// A cylinder's side on a surface of revolution (rhino3dm, versions 4 and 7) becomes one trimmed
// surface through the surface's exact NURBS form: radius half an inch, an inch high.
TEST_F(RhinoTest, ARevolutionSurfaceBecomesATrimmedSurface) {
    for (int version : {4, 7}) {
        SCOPED_TRACE(version);
        const size_t before = Live().size();
        Import(std::string(QM_3DM_FIXTURES) + "/revolve_v" + std::to_string(version) + ".3dm");
        const std::vector<EntData*> e = Live();
        ASSERT_EQ(e.size(), before + 1);
        EXPECT_EQ(e.back()->m_flags.type, ENT_ASURF);
        EXPECT_EQ(Stats[2], 0);
        Pt3D lo, hi;
        e.back()->GetExtents(0, &lo, &hi);
        // Flat facets cut the corners of a circle, so the width may fall a little short of 1. The
        // height runs along straight lines and is held to a much closer tolerance.
        EXPECT_NEAR(hi.x - lo.x, 1.0, 0.02) << "the extents of its facets";
        EXPECT_NEAR(hi.z - lo.z, 1.0, 1e-6);
    }
}

// A version 7 text from rhino3dm: its rich text arrives as plain Mac Roman text.
TEST_F(RhinoTest, ARhino3dmVersion7TextArrivesAsPlainText) {
    const size_t before = Live().size();
    Import(std::string(QM_3DM_FIXTURES) + "/text_v7.3dm");
    const std::vector<EntData*> e = Live();
    ASSERT_EQ(e.size(), before + 1);
    char text[256] = {};
    // The conversion yields bytes of Mac Roman, where the umlaut is the one byte 8A.
    pw_strText(text, short(sizeof text), static_cast<TextClass*>(e.back()));
    EXPECT_STREQ(text, "W\x8a"
                       "nde");
    EXPECT_EQ(Stats[4], 1);
}

// rhino3dm's version 6 and 7 texts get the text height of their dimension style, its version
// 5 text its own (in millimetres), scaled to inches like everything else.
TEST_F(RhinoTest, ARhino3dmTextGetsItsStylesHeight) {
    // The expected heights are 2.5 / 25.4, about 0.098 inches, and 7.5 / 25.4, about 0.295. A
    // fixed default height could not satisfy both.
    const std::pair<const char*, double> cases[] = {{"text_v5.3dm", 2.5},
                                                    {"text_v7.3dm", 2.5},
                                                    {"text_style_v6.3dm", 7.5},
                                                    {"text_style_v7.3dm", 7.5}};
    for (const auto& [name, millimetres] : cases) {
        SCOPED_TRACE(name);
        const size_t before = Live().size();
        Import(std::string(QM_3DM_FIXTURES) + "/" + name);
        const std::vector<EntData*> e = Live();
        ASSERT_EQ(e.size(), before + 1);
        ASSERT_EQ(e.back()->m_flags.type, ENT_TEXT);
        float height = 0;
        pw_heightText(&height, static_cast<TextClass*>(e.back()));
        EXPECT_NEAR(height, millimetres / 25.4, 1e-6);
    }
}

// A style whose name no longer matches its CRC costs the styles only: the text still arrives,
// with the default height of one file unit.
TEST_F(RhinoTest, ADamagedStyleCostsOnlyTheHeight) {
    std::ifstream in(std::string(QM_3DM_FIXTURES) + "/text_style_v7.3dm", std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    // The name as the file stores it, two bytes per letter with the low byte first.
    const unsigned char tall[] = {'T', 0, 'a', 0, 'l', 0, 'l', 0};
    const auto at = std::search(bytes.begin(), bytes.end(), tall, tall + 8);
    // Without this stop, a name that was not found would make the next line write past the end of
    // the bytes.
    ASSERT_NE(at, bytes.end());
    // One letter is exchanged for another, so every length and position in the file stays valid
    // and only the checksum fails.
    at[0] = 'S';
    const size_t before = Live().size();
    Import(Write("damaged_style.3dm", bytes));
    const std::vector<EntData*> e = Live();
    ASSERT_EQ(e.size(), before + 1);
    float height = 0;
    pw_heightText(&height, static_cast<TextClass*>(e.back()));
    // One file unit is one millimetre here, so 1 / 25.4. The undamaged file gives 7.5 / 25.4,
    // which shows that the style was really dropped.
    EXPECT_NEAR(height, 1 / 25.4, 1e-6);
}

// rhino3dm's version 7 file cut after every 101st byte: each import that lost something names
// its failure in its first alert and keeps the entities read before the cut.
TEST_F(RhinoTest, ARhino3dmFileCutAnywhereNamesItsFailure) {
    std::ifstream in(std::string(QM_3DM_FIXTURES) + "/scene_v7.3dm", std::ios::binary);
    const std::vector<unsigned char> whole{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    // A missing fixture would give no bytes, and the loop would pass without a single round.
    ASSERT_GT(whole.size(), 1000u);
    size_t kept = 0;
    // The first round writes an empty file, which has to be named as a failure as well.
    for (size_t n = 0; n < whole.size(); n += 101) {
        SCOPED_TRACE(n);
        boxes.clear();
        const size_t before = Live().size();
        Import(Write("cut.3dm", {whole.begin(), whole.begin() + long(n)}), 1);
        // The drawing keeps the entities of all earlier rounds, so only the increase belongs to
        // this cut.
        const size_t now = Live().size() - before;
        // A cut past the object table loses nothing the import reads; any other is named.
        if (now < 8) {
            ASSERT_FALSE(boxes.empty());
            const std::string& first = boxes[0].text;
            EXPECT_TRUE(first.rfind("FAILURE in ", 0) == 0 || first.rfind("WARNING: ", 0) == 0)
                << first;
        }
        EXPECT_GE(now, kept) << "a longer cut keeps at least as much";
        EXPECT_LE(now, 8u);
        kept = now;
    }
    // The last cut drops between 1 and 101 bytes, so nearly the whole scene has to arrive. Without
    // this check, imports that keep nothing would pass.
    EXPECT_GE(kept, 6u);
}

} // namespace
