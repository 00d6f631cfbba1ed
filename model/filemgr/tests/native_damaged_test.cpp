// Damaged drawings: a cut or garbled file opens with a clear error and changes nothing of the
// open document; a failed insert leaves the drawing as it was; a section that cannot be read
// is reported by name.
#include "native_fixture.h"

#include "model/entities/entheader.h"
#include "model/entities/linkmgr.h"
#include "model/views/material.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

// What a read may not change of a document that it fails to read into.
struct DocumentState {
    std::vector<EntData*> entities;
    std::vector<std::pair<unsigned short, std::string>> layers;
    std::vector<uint32_t> attributes;
    unsigned short work = 0;
    int32_t curId = 0;

    static DocumentState Of(NativeTest const& t, std::vector<EntData*> entities) {
        DocumentState s;
        s.entities = std::move(entities);
        for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_ANY, 1, LAYER_NONE);
             id != LAYER_NONE; id = layerlist->FindNext(id, LAYER_TYPE_ANY, 1, LAYER_NONE)) {
            char name[128];
            s.layers.emplace_back(id, layerlist->GetName(id, name, sizeof name));
            s.attributes.push_back(layerlist->GetLayerItem(id)->Attributes());
        }
        s.work = layerlist->GetWork();
        s.curId = CurId;
        (void)t;
        return s;
    }
    friend std::ostream& operator<<(std::ostream& out, DocumentState const& s) {
        out << s.entities.size() << " entities, work " << s.work << ", id " << s.curId << ":";
        for (size_t i = 0; i < s.layers.size(); ++i)
            out << " " << s.layers[i].first << "=" << s.layers[i].second << "/" << std::hex
                << s.attributes[i] << std::dec;
        return out;
    }
    bool operator==(DocumentState const& o) const {
        return entities == o.entities && layers == o.layers && attributes == o.attributes &&
               work == o.work && curId == o.curId;
    }
};

class NativeDamaged : public NativeTest {
protected:
    // A drawing of n linked lines, two of them on a layer of their own.
    void Drawing(int n) {
        const unsigned short walls = layerlist->AddLayerUser("Walls", 0, 0);
        EntData* previous = nullptr;
        for (int i = 0; i < n; ++i) {
            auto* line = Add<TestLine>(Pt3D(i, 0, 0), Pt3D(i, 1, 0.5));
            if (i < 2) line->ChangeLayer(walls, nullptr);
            if (previous) LINK_AddPCLink(previous, line, 11, 0, LINK_CLASS_NORMAL);
            previous = line;
        }
    }
    // The offset just behind the end marker of a binary drawing of the current list.
    size_t EntitiesEnd(short flavour = 10) {
        size_t at = kFirstTypeWord;
        for (EntData* e : Entities())
            at += 2 + RecordOf(*e, 2, flavour).size();
        return at + 2;
    }
    // Where each entity record of the current list ends in the drawing file (binary or text)
    // of it, in list order; the records are found in the file as the writer wrote them.
    std::vector<size_t> RecordEnds(std::string const& file, char mode) {
        std::vector<size_t> ends;
        size_t at = std::string::npos;
        for (EntData* e : Entities()) {
            const std::string record = TypedRecordOf(*e, mode, 10);
            if (at == std::string::npos) at = file.find(record);
            EXPECT_EQ(file.compare(at, record.size(), record), 0) << "record " << ends.size() + 1;
            at += record.size();
            ends.push_back(at);
        }
        return ends;
    }
    // A document holding one entity of its own and a layer.
    void Occupied() {
        NewDocument();
        Add<TestLine>(Pt3D(7, 7, 7), Pt3D(8, 8, 8));
        layerlist->AddLayerUser("Mine", 0, 0);
    }
};

// Every cut of a drawing: an open keeps every record wholly before the cut (and fails cleanly
// only when there is none), an insert reads every entity or fails cleanly.
TEST_F(NativeDamaged, EveryCutOfADrawingOpensTheRecordsBeforeItOrFailsCleanly) {
    for (char mode : {char(2), char(1)}) {
        NewDocument();
        Drawing(4);
        const std::string whole = Save("whole.vq3", mode);
        const std::vector<size_t> ends = RecordEnds(whole, mode);
        ASSERT_EQ(ends.size(), 4u);
        for (bool insert : {false, true}) {
            size_t cleanFailures = 0, partial = 0, damaged = 0;
            for (size_t cut = 0; cut < whole.size(); cut += mode == 2 ? 1 : 3) {
                Put(Path("cut.vq3"), whole.substr(0, cut));
                if (insert)
                    Occupied();
                else
                    NewDocument();
                const DocumentState before = DocumentState::Of(*this, Entities());
                boxes_.clear();
                const short result =
                    Open("cut.vq3", mode, insert ? FILE_OPEN_INSERT : FILE_OPEN_NEW_WINDOW);
                const size_t whole_records = size_t(
                    std::count_if(ends.begin(), ends.end(), [cut](size_t e) { return e <= cut; }));
                const std::string where =
                    "cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()) +
                    ", mode " + std::to_string(int(mode)) + (insert ? ", inserted" : ", opened");
                if (result != 1) {
                    ++cleanFailures;
                    EXPECT_TRUE(insert || whole_records == 0) << where << ": records were lost";
                    EXPECT_EQ(DocumentState::Of(*this, Entities()), before) << where;
                    EXPECT_EQ(result, 0);
                    EXPECT_FALSE(NATIVE_LastReadReport().empty());
                    // One message for each failure, an insert's as an open's.
                    EXPECT_EQ(boxes_.size(), 1u) << where;
                    EXPECT_FALSE(NATIVE_LastReadRecovered());
                    continue;
                }
                // Every entity wholly before the cut is there, the user was told, and no entity
                // is left on a layer the document lacks.
                const auto all = Entities();
                const size_t got = all.size() - before.entities.size();
                if (cut < ends.back() + 2) {
                    ++damaged;
                    EXPECT_FALSE(insert) << where << ": an insert takes the entities whole";
                    EXPECT_EQ(got, whole_records) << where;
                    ASSERT_EQ(boxes_.size(), 1u) << where;
                    const std::string& told = boxes_[0].text;
                    const std::string kept =
                        whole_records == 1
                            ? std::string("The record before it was read")
                            : std::to_string(whole_records) + " records before it were read";
                    EXPECT_NE(told.find(kept), std::string::npos) << told;
                    // "Record n, ..." or "... (record n)."
                    EXPECT_NE(told.find("ecord " + std::to_string(whole_records + 1)),
                              std::string::npos)
                        << told;
                    EXPECT_LE(told.size(), 255u) << "what a box can show";
                } else {
                    ++partial;
                    EXPECT_EQ(got, 4u) << where;
                    if (whole.find_first_not_of(" \n", cut) == std::string::npos) {
                        EXPECT_TRUE(boxes_.empty()) << "only the last line end was cut";
                        continue;
                    }
                    ASSERT_EQ(boxes_.size(), 1u) << where;
                    EXPECT_NE(boxes_[0].text.find("missing"), std::string::npos);
                }
                EXPECT_TRUE(NATIVE_LastReadRecovered()) << where;
                for (EntData* e : all)
                    EXPECT_TRUE(layerlist->LayerExists(e->m_flags.layerId)) << where;
            }
            EXPECT_GT(cleanFailures, 0u);
            EXPECT_GT(partial, 0u) << "cuts inside the tolerated sections";
            EXPECT_EQ(damaged > 0, !insert) << "cuts inside the records open what they hold";
        }
    }
}

TEST_F(NativeDamaged, AnInsertThatFailsAfterTenEntitiesLeavesTheDrawingAsItWas) {
    Drawing(12);
    const size_t end = EntitiesEnd();
    const std::string whole = Save("twelve.vq3", 2);
    // Cut inside the eleventh record.
    size_t at = kFirstTypeWord;
    const auto lines = Entities();
    for (int i = 0; i < 10; ++i)
        at += 2 + RecordOf(*lines[size_t(i)], 2, 10).size();
    ASSERT_LT(at + 20, end);
    Put(Path("ten.vq3"), whole.substr(0, at + 20));

    Occupied();
    const DocumentState before = DocumentState::Of(*this, Entities());
    boxes_.clear();
    EXPECT_EQ(Open("ten.vq3", 2, FILE_OPEN_INSERT), 0);
    EXPECT_TRUE(DocumentState::Of(*this, Entities()) == before);
    ASSERT_EQ(boxes_.size(), 1u) << "a failed insert says so as a failed open does";
    EXPECT_EQ(boxes_[0].text.find("The file could not be read."), 0u) << boxes_[0].text;
    EXPECT_NE(NATIVE_LastReadReport().find("Record 11"), std::string::npos)
        << NATIVE_LastReadReport();
}

TEST_F(NativeDamaged, AFailedLinkSectionReportsWhatIsMissingAndKeepsTheEntities) {
    Drawing(3);
    const size_t end = EntitiesEnd();
    const std::string whole = Save("links.vq3", 2);
    Put(Path("cut.vq3"), whole.substr(0, end + 5)); // inside the first link record
    NewDocument();
    ASSERT_EQ(Open("cut.vq3", 2), 1);
    EXPECT_EQ(Entities().size(), 3u);
    ASSERT_EQ(boxes_.size(), 1u);
    const std::string& text = boxes_[0].text;
    for (const char* section : {"links", "named views", "layers", "line fonts", "work planes",
                                "page properties", "pen styles", "variable relations"})
        EXPECT_NE(text.find(section), std::string::npos) << section << " in: " << text;
    EXPECT_EQ(text.find("modeler data"), std::string::npos) << "not part of the current form";
    for (EntData* e : Entities())
        EXPECT_TRUE(layerlist->LayerExists(e->m_flags.layerId));
    EXPECT_NE(NATIVE_LastReadReport().find("links"), std::string::npos);
}

// A section holding wrong data fails an insert; an open keeps the entities and the sections
// before it and names what is missing. A record of an unknown type ends the records there.
TEST_F(NativeDamaged, WrongDataFailsAnInsertAndAnOpenKeepsWhatCameBeforeIt) {
    Drawing(2);
    const std::string text = Save("t.txt", 1);
    // The work-plane record starts with its type 24, right behind the PDF options.
    const size_t pdf = text.find("# PdfOpts");
    ASSERT_NE(pdf, std::string::npos);
    std::string wrongPlane = text;
    const size_t type = wrongPlane.find("\n24\n", pdf);
    ASSERT_NE(type, std::string::npos);
    wrongPlane.replace(type, 4, "\n25\n");
    Put(Path("plane.txt"), wrongPlane);
    Occupied();
    const DocumentState before = DocumentState::Of(*this, Entities());
    boxes_.clear();
    EXPECT_EQ(Open("plane.txt", 1, FILE_OPEN_INSERT), 0);
    EXPECT_TRUE(DocumentState::Of(*this, Entities()) == before);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].text.find("work planes"), std::string::npos) << boxes_[0].text;

    NewDocument();
    boxes_.clear();
    ASSERT_EQ(Open("plane.txt", 1), 1) << NATIVE_LastReadReport();
    EXPECT_EQ(Entities().size(), 2u);
    EXPECT_TRUE(NATIVE_LastReadRecovered());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].text.find("are missing: work planes"), std::string::npos) << boxes_[0].text;
    char name[64];
    EXPECT_STREQ(layerlist->GetName(Entities()[0]->m_flags.layerId, name, sizeof name), "Walls")
        << "the layers before the work planes were read";

    // An entity type word of 42 or more: on the first record nothing is left to open; on the
    // second the first record opens.
    for (int record : {1, 2}) {
        SCOPED_TRACE(record);
        NewDocument();
        Drawing(2);
        std::string b = Save("b.vq3", 2);
        const size_t at = record == 1 ? kFirstTypeWord : RecordEnds(b, 2)[0];
        b[at] = 42;
        Put(Path("b.vq3"), b);
        NewDocument();
        boxes_.clear();
        EXPECT_EQ(Open("b.vq3", 2), record == 1 ? 0 : 1);
        EXPECT_NE(NATIVE_LastReadReport().find("unknown entity type 42"), std::string::npos)
            << NATIVE_LastReadReport();
        EXPECT_EQ(Entities().size(), size_t(record - 1));
    }
}

TEST_F(NativeDamaged, TheEmbeddedModelerBlockOfOlderForms) {
    LayoutIsOpening = false;
    Drawing(1);
    const std::string b = Save("old.vq3", 2, 5);
    ASSERT_EQ(b.substr(b.size() - 6), std::string("\x07\xD0\x00\x00\x00\x04", 6))
        << "2000 and an empty block's size";
    struct Case {
        std::string tail;
        short result;
    };
    for (Case const& c : {Case{std::string("\xF8\x30", 2), 1}, Case{std::string("\x07\xCF", 2), 0},
                          Case{std::string("\x07\xD0\x00\x00\x00\x40", 6), 1}}) {
        Put(Path("old2.vq3"), b.substr(0, b.size() - 6) + c.tail);
        NewDocument();
        boxes_.clear();
        EXPECT_EQ(Open("old2.vq3", 2), c.result) << NATIVE_LastReadReport();
    }
    EXPECT_NE(boxes_.at(0).text.find("modeler data"), std::string::npos)
        << "a block longer than the file is reported";
}

TEST_F(NativeDamaged, ADrawingCutShortInItsSectionsKeepsWhatItHoldsAndSaysWhatIsMissing) {
    struct Case {
        const char* name;
        const char* from;   // the marker is looked for behind this one
        const char* marker; // the file ends a few characters behind it
        size_t behind;
        const char* firstMissing;
        bool layersKept;
    };
    const Case cases[] = {
        {"inside the named views", "", "# View\n", 3, "named views", false},
        {"inside the layers", "", "# LayerClass\n", 4, "layers", false},
        {"inside the work planes", "# PdfOpts", "\n24\n", 6, "work planes", true},
    };
    for (Case const& c : cases)
        for (bool insert : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (insert ? ", inserted" : ", opened"));
            NewDocument();
            Drawing(4);
            const std::string text = Save("whole.txt", 1);
            const size_t at = text.find(c.marker, text.find(c.from));
            ASSERT_NE(at, std::string::npos);
            Put(Path("cut.txt"), text.substr(0, at + std::strlen(c.marker) + c.behind));
            if (insert) {
                Occupied();
            } else {
                NewDocument();
                layerlist->Clear(0, nullptr); // as the open command leaves a drawing it reads into
            }
            const unsigned short workBefore = layerlist->GetWork();
            const size_t had = Entities().size();
            boxes_.clear();
            FileFlags flags;
            ASSERT_EQ(
                Open("cut.txt", 1, insert ? FILE_OPEN_INSERT : FILE_OPEN_NEW_WINDOW, 1, &flags), 1)
                << NATIVE_LastReadReport();
            // Without the named views an opened drawing is shown by zooming to its extents.
            EXPECT_EQ(flags.zoomExtents != 0,
                      !insert && std::string(c.firstMissing) == "named views");
            EXPECT_TRUE(NATIVE_LastReadRecovered());
            const auto all = Entities();
            ASSERT_EQ(all.size(), had + 4) << "every entity the file holds";
            ASSERT_EQ(boxes_.size(), 1u) << "one alert";
            const std::string& said = boxes_[0].text;
            EXPECT_NE(said.find(std::string("are missing: ") + c.firstMissing), std::string::npos)
                << said;
            EXPECT_LE(said.size(), 255u) << "what a box can show";
            char name[128];
            for (size_t i = had; i < all.size(); ++i) {
                const unsigned short layer = all[i]->m_flags.layerId;
                ASSERT_TRUE(layerlist->LayerExists(layer));
                EXPECT_TRUE(layerlist->IsVisible(layer));
                const std::string on = layerlist->GetName(layer, name, sizeof name);
                if (c.layersKept)
                    EXPECT_EQ(on == "Walls", i - had < 2) << on;
                else
                    EXPECT_EQ(on, "Recovered");
            }
            if (!c.layersKept) {
                EXPECT_NE(said.find("4 objects are on the new layer \"Recovered\""),
                          std::string::npos)
                    << said;
            }
            // New objects go onto a layer that exists and shows them.
            const unsigned short work = layerlist->GetWork();
            ASSERT_TRUE(layerlist->LayerExists(work));
            EXPECT_TRUE(layerlist->IsVisible(work));
            if (insert) {
                EXPECT_EQ(work, workBefore) << "an insert keeps the drawing's work layer";
            }
        }
}

TEST_F(NativeDamaged, AFileThatIsNotADrawingIsCalledSoByName) {
    Put(Path("notes.vq3"), "not a drawing at all");
    boxes_.clear();
    EXPECT_EQ(Open("notes.vq3", 2), 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "\"notes.vq3\" is not a Quillmark drawing.");
    EXPECT_FALSE(NATIVE_LastReadRecovered());
    EXPECT_TRUE(Entities().empty());
}

// A generated entity whose drawing view is gone is left out by the checks after reading; the
// alert counts it.
TEST_F(NativeDamaged, AnEntityTheChecksLeaveOutIsCountedInTheAlert) {
    for (int i = 0; i < 35; ++i)
        Add<TestLine>(Pt3D(i, 0, 0), Pt3D(i, 1, 0));
    const std::string sound = Save("sound.txt", 1);
    std::string text = sound;
    // The sixth number of the first entity's flags is its drawing view's id.
    const size_t flags = text.find("# FlagData\n", text.find("# Future"));
    ASSERT_NE(flags, std::string::npos);
    const size_t line = flags + std::strlen("# FlagData\n");
    ASSERT_EQ(text.substr(line, 12), "5 9 1 2 0 0 ");
    text[line + 10] = '7';
    Put(Path("owner.txt"), text);

    NewDocument();
    boxes_.clear();
    ASSERT_EQ(Open("owner.txt", 1), 1);
    EXPECT_EQ(Entities().size(), 34u);
    ASSERT_EQ(boxes_.size(), 1u) << "never a silent loss";
    EXPECT_NE(boxes_[0].text.find("1 object was left out."), std::string::npos) << boxes_[0].text;
    EXPECT_TRUE(NATIVE_LastReadRecovered()) << "a Save must not write over the file";

    // The sound file says nothing and is no recovered copy.
    NewDocument();
    boxes_.clear();
    ASSERT_EQ(Open("sound.txt", 1), 1);
    EXPECT_EQ(Entities().size(), 35u);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_FALSE(NATIVE_LastReadRecovered());
}

TEST_F(NativeDamaged, GarbledBytesNeverHurtTheDocument) {
    std::mt19937 random(11);
    for (char mode : {char(2), char(1)}) {
        NewDocument();
        Drawing(3);
        const std::string whole = Save("g.vq3", mode);
        for (int round = 0; round < 300; ++round) {
            std::string garbled = whole;
            const int flips = 1 + int(random() % 4);
            for (int i = 0; i < flips; ++i)
                garbled[random() % garbled.size()] = char(random() & 0xFF);
            Put(Path("g2.vq3"), garbled);
            Occupied();
            const DocumentState before = DocumentState::Of(*this, Entities());
            if (Open("g2.vq3", mode, FILE_OPEN_INSERT) != 1) {
                EXPECT_EQ(DocumentState::Of(*this, Entities()), before) << "round " << round;
            } else {
                EXPECT_EQ(Entities().front(), before.entities.front());
            }
        }
    }
}

} // namespace

namespace {

// A material whose class finds every record of it damaged and leaves it to be kept as it
// stands.
class DecliningMaterial : public MaterialClass {
public:
    static EntData* Make() { return new DecliningMaterial; }
    short ReadOther(long file, char mode) override {
        MaterialClass::ReadOther(file, mode);
        return ENTU_DeclineDamaged(file, mode, -1);
    }
};

// A record its class declines as damaged is kept as it stands but shows nothing: the drawing is
// a recovered copy whose alert names the record. A record of another version is told but keeps
// the drawing's name (NativeCurves.ARecordOfAnotherVersionIsKeptRawAndWrittenBackUnchanged).
TEST_F(NativeDamaged, ARecordItsClassDeclinesAsDamagedIsToldAndTheDrawingIsACopy) {
    for (int i = 0; i < 3; ++i)
        Add<MaterialClass>();
    struct Case {
        const char* file;
        char mode;
    } cases[] = {{"declined.vq3", 2}, {"declined.txt", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Save(c.file, c.mode);
        NewDocument();
        boxes_.clear();
        const NativeEntityMaker before =
            NATIVE_SetEntityMaker(ENT_MATERIAL, DecliningMaterial::Make);
        EXPECT_EQ(Open(c.file, c.mode), 1);
        NATIVE_SetEntityMaker(ENT_MATERIAL, before);
        EXPECT_EQ(Entities().size(), 3u) << "kept as they stand";
        EXPECT_TRUE(NATIVE_LastReadRecovered()) << "a Save must not write over the file";
        ASSERT_EQ(boxes_.size(), 1u) << "never a silent loss";
        EXPECT_EQ(
            boxes_[0].text,
            "Record 1, a material, could not be read: it is kept as it stands in the file and "
            "shows nothing.\r2 more records could not be read and are kept as they stand.");
        NewDocument();
        for (int i = 0; i < 3; ++i)
            Add<MaterialClass>();
    }
}

} // namespace
