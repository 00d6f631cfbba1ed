// The ClarisCAD import into a scratch drawing: layers named by number created highest first,
// every record kind converted into its entity with its layer, colour and width, top-level objects
// in reverse, members before their groups, and a refused file that shows its alert and leaves
// the drawing as it was.

#include "foundation/basics/testing/scratchdir.h"
#include "model/annotations/group.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/entities/pwapi.h"
#include "model/exchange/clariscad/ClarisCadReader.h"
#include "model/exchange/clariscad/ClarisRecords.h"
#include "model/exchange/clariscad/ClarisToKvoConverter.h"
#include "model/exchange/clariscad/testing/ClarisWriter.h"
#include "platform/system/sys_alert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

using namespace ClarisTest;

#include <unistd.h>

namespace {

// Swaps the two globals that the import works on, thelist and layerlist, for scratch ones, so a
// test meets just the entities it imported or inserted itself. Alerts are collected in alerts_
// rather than shown, and they pile up over several imports: a test that expects one alert per
// import has to clear the vector in between.
class ClarisImport : public ::testing::Test {
protected:
    void SetUp() override {
        savedList_ = thelist;
        savedLayers_ = layerlist;
        list_ = std::make_unique<EntListClass>();
        layers_ = std::make_unique<LayerClass>(1, "");
        thelist = list_.get();
        layerlist = layers_.get();
        // The responder captures this, so it must be taken out before the fixture dies. It answers
        // 1 to whatever is asked and stores a null text as an empty string, since building a
        // std::string from a null pointer is undefined.
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char*, short) {
            alerts_.push_back(text ? text : "");
            return short(1);
        };
    }
    // The order matters. The responder goes first, because it points into this fixture; the
    // scratch list is freed while both globals still name the scratch pair; and the globals get
    // their old values back before list_ and layers_ are destroyed, which would leave them
    // dangling.
    void TearDown() override {
        DLG_MessageBoxResponderSlot() = nullptr;
        list_->FreeList(1);
        thelist = savedList_;
        layerlist = savedLayers_;
    }
    short Import(const std::string& bytes) {
        const std::string path = scratch_.File("import.ccad");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it. A second import in the same test overwrites the
        // first file.
        std::ofstream(path, std::ios::binary) << bytes;
        ClarisCadReader reader;
        return reader.Read(path.c_str());
    }
    // Takes the list in its own order and does not descend into groups: members are elements of
    // the list beside their group, so a rectangle of four edges adds five entries here.
    std::vector<EntData*> Entities() const {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            out.push_back(el->Data());
        return out;
    }
    // The buffer starts zeroed, so the name is an empty string if the call writes nothing into it.
    static std::string LayerOf(EntData* e) {
        char name[64] = {};
        pw_layerEntity(e, name, sizeof name);
        return name;
    }
    static RGB8 ColourOf(EntData* e) {
        RGB8 c;
        pw_colorEntity(e, &c);
        return c;
    }
    std::vector<std::string> alerts_;

private:
    EntListClass* savedList_ = nullptr;
    LayerClass* savedLayers_ = nullptr;
    std::unique_ptr<EntListClass> list_;
    std::unique_ptr<LayerClass> layers_;
    ScratchDir scratch_{"qm_claris_"};
};

bool Same(RGB8 a, RGB8 b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST_F(ClarisImport, TheSampleBecomesItsEntitiesOnLayersNamedByNumber) {
    ASSERT_EQ(Import(SampleDrawing(false)), 1);
    // front() on an empty vector would be undefined, but the streamed message is evaluated just
    // when the check fails, that is when there is an alert to print.
    EXPECT_TRUE(alerts_.empty()) << alerts_.front();
    unsigned short two = 0, one = 0, zero = 0;
    ASSERT_EQ(pw_layerId("2", &two), 0);
    ASSERT_EQ(pw_layerId("1", &one), 0);
    ASSERT_EQ(pw_layerId("0", &zero), 0);
    // Ids grow in the order in which layers are made, so comparing them shows the order of
    // creation: "2" before "1" before "0".
    EXPECT_LT(two, one) << "created highest first";
    EXPECT_LT(one, zero);

    const std::vector<EntData*> all = Entities();
    std::vector<EntData*> top;
    // A set membership marks an entity that belongs to a group. Filtering those out leaves the
    // objects of the file's top level: three from layer "0", four from "1" and three from "2", ten
    // in all.
    for (EntData* e : all)
        if (!e->m_flags.membership) top.push_back(e);
    // Reverse file order: the group, text and point of layer "0" first, the line last.
    ASSERT_EQ(top.size(), 10u);
    EXPECT_TRUE(top[0]->m_flags.IsType(ENT_GROUP));
    EXPECT_TRUE(top[1]->m_flags.IsType(ENT_TEXT));
    EXPECT_TRUE(top[2]->m_flags.IsType(ENT_POINT));
    EXPECT_TRUE(top[3]->m_flags.IsType(ENT_GROUP)) << "free curve";
    EXPECT_TRUE(top[4]->m_flags.IsType(ENT_GROUP)) << "polygon";
    // Index 5, the rotated arc, gets no type check here; the loop over the layers below still
    // covers it.
    EXPECT_TRUE(top[6]->m_flags.IsType(ENT_ELLIPSE)) << "oval";
    EXPECT_TRUE(top[7]->m_flags.IsType(ENT_GROUP)) << "rounded rectangle";
    EXPECT_TRUE(top[8]->m_flags.IsType(ENT_GROUP)) << "rectangle";
    ASSERT_TRUE(top[9]->m_flags.IsType(ENT_LINE));
    for (size_t i = 0; i < top.size(); ++i)
        EXPECT_EQ(LayerOf(top[i]), i < 3 ? "0" : i < 7 ? "1" : "2") << i;

    auto* line = static_cast<LineClass*>(top[9]);
    EXPECT_TRUE(line->m_flags.pen.QryShowArrowStart());
    EXPECT_TRUE(line->m_flags.pen.QryShowArrowEnd());
    EXPECT_TRUE(Same(ColourOf(line), RGB8(255, 0, 0)));
    EXPECT_FLOAT_EQ(line->m_flags.pen.GetWidth(), 0.f);

    // Members come before their groups; the pieces carry the object's layer, colour and width.
    auto members = [](EntData* g) { return GROUP_Members(g); };
    // GROUP_Members gives the direct members in order, which the index checks further down rely
    // on: a group inside a group counts as one member.
    const auto rect = members(top[8]);
    ASSERT_EQ(rect.size(), 4u);
    for (EntData* edge : rect) {
        EXPECT_EQ(LayerOf(edge), "2");
        EXPECT_TRUE(Same(ColourOf(edge), RGB8(0, 0, 255)));
        EXPECT_NEAR(edge->m_flags.pen.GetWidth(), 1 / 25.4, 1e-6);
        // Both searches run over the whole list, so the smaller iterator is the entity that was
        // inserted earlier. An edge missing from the list would give end() and fail the
        // comparison.
        EXPECT_LT(std::find(all.begin(), all.end(), edge),
                  std::find(all.begin(), all.end(), top[8]));
    }
    const auto round = members(top[7]);
    // Four straight edges come first and the four corners follow at indices 4 to 7. The corners
    // arrive as circles, not as ellipses.
    ASSERT_EQ(round.size(), 8u);
    for (size_t i = 4; i < 8; ++i) {
        ASSERT_TRUE(round[i]->m_flags.IsType(ENT_CIRCLE));
        EXPECT_EQ(round[i]->m_flags.subtype, 9);
        EXPECT_TRUE(Same(ColourOf(round[i]), RGB8(0, 255, 0)));
    }
    const auto poly = members(top[4]);
    ASSERT_EQ(poly.size(), 3u) << "closed: back to the first vertex";
    for (EntData* l : poly)
        EXPECT_TRUE(Same(ColourOf(l), RGB8(255, 0, 255))) << "the polygon's colour, not yellow";
    const auto freeCurve = members(top[3]);
    // Three vertices left open make two lines, where the closed polygon of three vertices above
    // makes three.
    ASSERT_EQ(freeCurve.size(), 2u);
    for (EntData* l : freeCurve)
        EXPECT_TRUE(Same(ColourOf(l), RGB8(255, 0, 0))) << "the curve's colour, not black";
    EXPECT_TRUE(Same(ColourOf(top[6]), RGB8(0, 255, 255)));

    auto* text = static_cast<TextClass*>(top[1]);
    char chars[32] = {};
    pw_strText(chars, sizeof chars, text);
    EXPECT_STREQ(chars, "Hello");
    EXPECT_EQ(text->GetJust(), 1);
    float height = 0;
    pw_heightText(&height, text);
    // Heights are in inches at 72 points each: 24 points give 24 / 72 = 0.3333.
    EXPECT_NEAR(height, 24 / 72.0, 1e-6);

    const auto outer = members(top[0]);
    // Two, not three: the point belongs to the nested group and shows up when that group is asked
    // for its own members.
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_TRUE(outer[0]->m_flags.IsType(ENT_LINE));
    ASSERT_TRUE(outer[1]->m_flags.IsType(ENT_GROUP)) << "nested";
    EXPECT_EQ(members(outer[1]).size(), 1u);
}

TEST_F(ClarisImport, ARefusedFileShowsWhyAndLeavesTheDrawingAlone) {
    // The list takes the line over; TearDown frees it together with whatever else the list holds.
    // It is there so that a refused import which emptied or extended the drawing would change the
    // count.
    thelist->Insert(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
    const size_t before = Entities().size();
    const std::string sample = SampleDrawing(false);
    // Three ways to be refused: a wrong magic, a file one byte short at its very end, and a cut at
    // byte 300, which is 44 bytes into the database's fixed part that starts at 256.
    for (const std::string& bad : {std::string("CAD3") + sample.substr(4),
                                   sample.substr(0, sample.size() - 1), sample.substr(0, 300)}) {
        alerts_.clear();
        EXPECT_EQ(Import(bad), 0);
        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_NE(alerts_[0].find("Claris CAD file reading failed"), std::string::npos);
        EXPECT_EQ(Entities().size(), before);
        unsigned short id = 0;
        // pw_layerId returns 0 for a name it finds, so a nonzero result means that layer "2" does
        // not exist.
        EXPECT_NE(pw_layerId("2", &id), 0) << "no layer made";
    }
}

TEST_F(ClarisImport, AShiftedStructureIsRefusedAndBytesPastItAreTold) {
    // Four bytes inserted into the header shift the database: read from the wrong place it
    // named no layer, and the import brought nothing while it said it had succeeded.
    const std::string sample = SampleDrawing(false);
    alerts_.clear();
    // Byte 195 lies inside the 256-byte header. The magic at the start is untouched, but what the
    // reader finds at 256 is now what stood at 252, so each field of the database is read four
    // bytes early.
    EXPECT_EQ(
        Import(sample.substr(0, 195) + std::string("\xc1\x31\x06\xbe", 4) + sample.substr(195)), 0);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_NE(alerts_[0].find("the drawing database names no layer"), std::string::npos)
        << alerts_[0];
    EXPECT_TRUE(Entities().empty());
    // Bytes past what the database lays out are data its counts no longer reach.
    alerts_.clear();
    // The result is 1 although an alert is shown: surplus bytes are a warning, not a refusal.
    EXPECT_EQ(Import(sample + std::string(100, 'x')), 1);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_NE(alerts_[0].find("its last 100 bytes lie past what its database lays out"),
              std::string::npos)
        << alerts_[0];
    EXPECT_EQ(Entities().size(), 30u) << "what it reached comes in";
}

TEST_F(ClarisImport, ADroppedObjectIsReportedAndTheRestComesIn) {
    Writer w;
    w.AddLayer();
    // The oval claims an extension record, but 1000 leads past the end of block 6, which is empty
    // here. The point after it needs no record and must still arrive.
    w.Add(Object{0, 0, 10, 10, 5 | kExtended, 0, 0, 0, 1000});
    w.Add(Object{0, 0, 10, 10, 14, 0, 0, 0, 0});
    ASSERT_EQ(Import(w.Bytes()), 1);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_NE(alerts_[0].find("layer 0, object 1"), std::string::npos) << alerts_[0];
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_TRUE(Entities()[0]->m_flags.IsType(ENT_POINT));
}

TEST_F(ClarisImport, EveryObjectThatDidNotArriveIsCountedInOneAlert) {
    Writer w;
    w.AddLayer();
    w.Add(Object{0, 0, 10, 10, 14, 0, 0, 0, 0});               // a point: arrives
    w.Add(Object{0, 0, 10, 10, 20, 0, 0, 0, 0});               // a kind the reader does not read
    w.Add(Object{0, 0, 10, 10, 20 | kDeleted, 0, 0, 0, 0});    // deleted: nothing lost
    w.Add(Object{0, 0, 10, 0, 5, 0, 0, 0, 0});                 // an oval without width
    w.Add(Object{0, 0, 10, 10, 5 | kExtended, 0, 0, 0, 1000}); // its record outside its block
    ASSERT_EQ(Import(w.Bytes()), 1);
    ASSERT_EQ(alerts_.size(), 1u);
    // rfind with position 0 can match at the start or nowhere, so this checks that the alert
    // begins with the sentence. Of the five objects one arrives and the deleted one is no loss,
    // which leaves three.
    EXPECT_EQ(alerts_[0].rfind("3 objects of the file could not be read and were left out.", 0), 0u)
        << alerts_[0];
    // The number is the object's place in its layer counted from 1, with deleted and unread
    // objects included; otherwise the last one would not be 5.
    EXPECT_NE(alerts_[0].find("layer 0, object 5"), std::string::npos) << alerts_[0];
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_TRUE(Entities()[0]->m_flags.IsType(ENT_POINT));
}

TEST_F(ClarisImport, AVertexRecordOfADamagedLengthIsToldByKindAndPlace) {
    // One byte of the polygon's record length changed from 36 to 32: the record still fitted
    // its block, and the polygon came in as the line of its first two vertices without a word.
    const std::string sample = SampleDrawing(false);
    // The records are located by their bytes. Each is a 12-byte head and three vertices of 8
    // bytes, 12 + 3 * 8 = 36, and the free curve's record follows the polygon's directly: 1150 +
    // 36 = 1186.
    const size_t polygon = sample.find(Writer::PolyRec({{0, 0}, {0, 100}, {100, 50}}));
    const size_t freeCurve = sample.find(Writer::PolyRec({{0, 0}, {50, 50}, {0, 100}}));
    ASSERT_NE(polygon, std::string::npos);
    ASSERT_NE(freeCurve, std::string::npos);
    // None of the lengths fits 12 + 8n: 32 leaves 20 bytes for vertices, 37 leaves 25 and 35
    // leaves 23. Losing the polygon costs its group and three lines, 30 - 4 = 26; losing the free
    // curve costs a group and two lines, 30 - 3 = 27.
    struct Case {
        size_t record;
        int64_t length;
        size_t made; // of the sample's 30 entities
        std::string names;
    } cases[] = {
        {polygon, 32, 26, "layer 1, object 3, a polygon (its record at byte 1150 of the file)"},
        {polygon, 37, 26, "layer 1, object 3, a polygon (its record at byte 1150 of the file)"},
        {freeCurve, 35, 27,
         "layer 1, object 4, a free curve (its record at byte 1186 of the file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string bytes = sample;
        // The length is the second long of the record, hence the 4. The patch goes into a copy, so
        // the cases do not add up.
        Patch32(bytes, c.record + 4, c.length);
        // The entities of the case before have to go, or the exact count below would include them.
        thelist->FreeList(1);
        alerts_.clear();
        ASSERT_EQ(Import(bytes), 1);
        EXPECT_EQ(Entities().size(), c.made);
        ASSERT_EQ(alerts_.size(), 1u);
        for (const std::string& says :
             {std::string("Left out: vertex records of a damaged length 1."),
              std::string("12 of the file's 13 objects were imported."),
              c.names + ": its length holds no whole number of vertices; dropped"})
            EXPECT_NE(alerts_[0].find(says), std::string::npos) << says << " in\n" << alerts_[0];
    }
}

// Damage that sets the deleted mark among flag bits no writer sets hid the object behind it
// without a word: the layer's count holds it, so it is told as lost. A deleted object of a sound
// header stays silent.
TEST_F(ClarisImport, ADeletedMarkOfADamagedFlagWordIsToldAsALoss) {
    // The rounded rectangle takes its group and eight pieces with it, 30 - 9 = 21; the free curve
    // its group and two lines, 30 - 3 = 27.
    struct Case {
        const char* file;
        size_t made; // of the sample's 30 entities
        std::string names;
    } cases[] = {
        {"ccad_count_a.ccad", 21,
         "Claris CAD layer 2, object 3, a rounded rectangle (its record at byte 926 of the "
         "file): "},
        {"ccad_count_b.ccad", 27, "Claris CAD layer 1, object 4: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(QM_DAMAGED) + "/" + c.file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // A file that cannot be opened reads as no bytes at all. Stopping here tells that apart
        // from an import that refused the contents.
        ASSERT_FALSE(bytes.empty());
        thelist->FreeList(1);
        alerts_.clear();
        ASSERT_EQ(Import(bytes), 1);
        EXPECT_EQ(Entities().size(), c.made);
        ASSERT_EQ(alerts_.size(), 1u);
        for (const std::string& says :
             {std::string("Left out: objects whose flags were damaged 1."),
              std::string("12 of the file's 13 objects were imported."),
              c.names + "its flags hold bits no drawing sets, among them the deleted mark; "
                        "dropped"})
            EXPECT_NE(alerts_[0].find(says), std::string::npos) << says << " in\n" << alerts_[0];
    }
}

TEST_F(ClarisImport, OvalsBecomeCirclesBelowTheRadiusTolerance) {
    ClarisToKvoConverter converter;
    ClarisEntityList list;
    // The two radii differ by 0.00005 in the first case and by 0.0002 in the second, so the
    // tolerance is pinned between these values.
    struct Case {
        float y;
        EntType type;
    } cases[] = {{1.00005f, ENT_CIRCLE}, {1.0002f, ENT_ELLIPSE}};
    for (const Case& c : cases) {
        EntOval oval;
        oval.xRadius = 1.0f;
        oval.yRadius = c.y;
        // The converted entity is the caller's to delete; it has not been put into thelist.
        std::unique_ptr<EntData> e(converter.ConvertEntity(&oval, list));
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->m_flags.IsType(c.type)) << c.y;
    }
}

TEST_F(ClarisImport, ColoursAndJustificationByTheirTables) {
    ClarisToKvoConverter converter;
    struct Case {
        short index;
        RGB8 rgb;
    } cases[] = {{2, RGB8(0, 0, 0)},     {3, RGB8(255, 0, 0)},   {4, RGB8(0, 255, 0)},
                 {5, RGB8(0, 0, 255)},   {6, RGB8(255, 255, 0)}, {7, RGB8(0, 255, 255)},
                 {8, RGB8(255, 0, 255)}, {9, RGB8(0, 0, 0)},     {-1, RGB8(0, 0, 0)}};
    for (const Case& c : cases) {
        EntPoint record;
        record.colourIndex = c.index;
        record.layer = 4;
        PointClass point(Pt3D(0, 0, 0));
        // The starting colour occurs nowhere in the table, so a black result proves that black was
        // written and not merely left over.
        pw_colorEntity(&point, RGB8(1, 2, 3));
        converter.CopyAttributes(&record, &point);
        EXPECT_TRUE(Same(ColourOf(&point), c.rgb)) << c.index;
        EXPECT_EQ(LayerOf(&point), "4");
    }
    EntGroup group;
    // Index 3 would turn an ordinary record's entity red; for a group record the colour already on
    // the entity has to survive.
    group.colourIndex = 3;
    PointClass kept(Pt3D(0, 0, 0));
    pw_colorEntity(&kept, RGB8(1, 2, 3));
    converter.CopyAttributes(&group, &kept);
    EXPECT_TRUE(Same(ColourOf(&kept), RGB8(1, 2, 3))) << "a group keeps its colour";
    // 1 and -1 are the codes with a meaning of their own, giving 1 and 2; 0 and codes outside the
    // table give 0.
    for (auto [code, just] : {std::pair{0, 0}, {1, 1}, {-1, 2}, {2, 0}, {5, 0}})
        EXPECT_EQ(CLARIS_Justification(short(code)), just) << code;
}

TEST(ClarisRecognise, MagicAtTheStartOrAfterThePrefix) {
    EXPECT_TRUE(CLARIS_LooksLikeClaris(SampleDrawing(false)));
    EXPECT_TRUE(CLARIS_LooksLikeClaris(SampleDrawing(true)));
    // Three characters are too few for a magic. The 300 bytes below are long enough to be looked
    // at behind a 128-byte prefix too, and match in neither place.
    EXPECT_FALSE(CLARIS_LooksLikeClaris("CAD"));
    EXPECT_FALSE(CLARIS_LooksLikeClaris(std::string(300, 'x')));
}

} // namespace
