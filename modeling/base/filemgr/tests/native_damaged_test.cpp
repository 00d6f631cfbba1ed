// Damaged drawings: a cut or garbled file opens with a clear error and changes nothing of the
// open document; a failed insert leaves the drawing as it was; a section that cannot be read
// is reported by name.
#include "native_fixture.h"

#include "modeling/cad_entities/core/linkmgr.h"

#include <random>

namespace {

// What a read may not change of a document that it fails to read into.
struct DocumentState {
    // Pointers are compared, not contents: the same objects must stand in the same order after a
    // failed read.
    std::vector<EntData*> entities;
    std::vector<std::pair<unsigned short, std::string>> layers;
    // Runs parallel to layers: index i of both describes one layer, which the printing below
    // relies on.
    std::vector<uint32_t> attributes;
    unsigned short work = 0;
    // The global id counter belongs to the state, so a failed read must also give back the ids it
    // used up.
    int32_t curId = 0;

    // The layers, the work layer and the id counter come from the globals of the current document,
    // so the snapshot has to be taken while the document in question is open.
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
    // Lets the test framework print both states when a comparison fails. Entities appear as a
    // count, so two states that differ just in their pointers print alike.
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
        // The first two lines go to the layer Walls, so a file that loses its layer section has
        // entities whose layer is unknown. Each line after the first is linked to the one before
        // it: n lines give n - 1 links.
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
        // Adds up the file from the first type word: two bytes of type and the record itself for
        // each entity, then two bytes for the end marker. It measures the current list, so call it
        // before another document is opened.
        size_t at = kFirstTypeWord;
        for (EntData* e : Entities())
            at += 2 + RecordOf(*e, 2, flavour).size();
        return at + 2;
    }
    // A document holding one entity of its own and a layer.
    void Occupied() {
        // Gives an insert something to damage: an entity and a layer that a failed read must leave
        // alone.
        NewDocument();
        Add<TestLine>(Pt3D(7, 7, 7), Pt3D(8, 8, 8));
        layerlist->AddLayerUser("Mine", 0, 0);
    }
};

TEST_F(NativeDamaged, EveryCutOfADrawingFailsCleanlyOrReadsEveryEntity) {
    for (char mode : {char(2), char(1)}) {
        NewDocument();
        Drawing(4);
        const std::string whole = Save("whole.vq3", mode);
        for (bool insert : {false, true}) {
            size_t cleanFailures = 0, partial = 0;
            // A binary drawing is cut at every byte, a text one at every third.
            for (size_t cut = 0; cut < whole.size(); cut += mode == 2 ? 1 : 3) {
                Put(Path("cut.vq3"), whole.substr(0, cut));
                if (insert)
                    Occupied();
                else
                    NewDocument();
                // The snapshot is taken after the document is set up and right before the read, so
                // any difference comes from the read.
                const DocumentState before = DocumentState::Of(*this, Entities());
                boxes_.clear();
                const short result =
                    Open("cut.vq3", mode, insert ? FILE_OPEN_INSERT : FILE_OPEN_NEW_WINDOW);
                if (result != 1) {
                    ++cleanFailures;
                    EXPECT_EQ(DocumentState::Of(*this, Entities()), before)
                        << "cut at " << cut << " of " << whole.size() << ", mode " << int(mode);
                    EXPECT_EQ(result, 0);
                    EXPECT_FALSE(NATIVE_LastReadReport().empty());
                    // One message for each failure, an insert's as an open's.
                    EXPECT_EQ(boxes_.size(), 1u) << "cut at " << cut;
                    continue;
                }
                // Read with sections missing: every entity is there, the user was told, and no
                // entity is left on a layer the document lacks.
                ++partial;
                const auto all = Entities();
                // An open starts from nothing and ends with 4 entities; an insert starts with 1
                // and ends with 5.
                EXPECT_EQ(all.size(), before.entities.size() + 4) << "cut at " << cut;
                // When nothing but blanks and line ends follows the cut, no content was lost and
                // no message may appear.
                if (whole.find_first_not_of(" \n", cut) == std::string::npos) {
                    EXPECT_TRUE(boxes_.empty()) << "only the last line end was cut";
                    continue;
                }
                ASSERT_EQ(boxes_.size(), 1u) << "cut at " << cut;
                EXPECT_NE(boxes_[0].text.find("missing"), std::string::npos);
                // The layer section comes behind the entities, so a cut can keep the lines and
                // lose Walls. Those lines must then be on a layer that exists.
                for (EntData* e : all)
                    EXPECT_TRUE(layerlist->LayerExists(e->m_flags.layerId)) << "cut at " << cut;
            }
            // Both outcomes must have come up, or the checks in one of the branches above would
            // have tested nothing.
            EXPECT_GT(cleanFailures, 0u);
            EXPECT_GT(partial, 0u) << "cuts inside the tolerated sections";
        }
    }
}

TEST_F(NativeDamaged, AnInsertThatFailsAfterTenEntitiesLeavesTheDrawingAsItWas) {
    Drawing(12);
    // Measured while the twelve lines are still the current document.
    const size_t end = EntitiesEnd();
    const std::string whole = Save("twelve.vq3", 2);
    // Cut inside the eleventh record.
    size_t at = kFirstTypeWord;
    const auto lines = Entities();
    // Steps over ten type words and records. The cut then falls 20 bytes further: the eleventh
    // type word and 18 bytes behind it.
    for (int i = 0; i < 10; ++i)
        at += 2 + RecordOf(*lines[size_t(i)], 2, 10).size();
    // Makes sure the cut falls before the end of the entities, as a later one would be a tolerated
    // loss of sections and not a failure.
    ASSERT_LT(at + 20, end);
    Put(Path("ten.vq3"), whole.substr(0, at + 20));

    Occupied();
    const DocumentState before = DocumentState::Of(*this, Entities());
    boxes_.clear();
    EXPECT_EQ(Open("ten.vq3", 2, FILE_OPEN_INSERT), 0);
    EXPECT_TRUE(DocumentState::Of(*this, Entities()) == before);
    ASSERT_EQ(boxes_.size(), 1u) << "a failed insert says so as a failed open does";
    EXPECT_EQ(boxes_[0].text.find("The file could not be read."), 0u) << boxes_[0].text;
    // Records are counted from 1 in the report, so ten whole ones put the failure in number 11.
    EXPECT_NE(NATIVE_LastReadReport().find("Record 11"), std::string::npos)
        << NATIVE_LastReadReport();
}

TEST_F(NativeDamaged, AFailedLinkSectionReportsWhatIsMissingAndKeepsTheEntities) {
    Drawing(3);
    const size_t end = EntitiesEnd();
    const std::string whole = Save("links.vq3", 2);
    Put(Path("cut.vq3"), whole.substr(0, end + 5)); // inside the first link record
    NewDocument();
    // All entities were read before the cut, so the open succeeds and the loss is told in a
    // message.
    ASSERT_EQ(Open("cut.vq3", 2), 1);
    EXPECT_EQ(Entities().size(), 3u);
    ASSERT_EQ(boxes_.size(), 1u);
    const std::string& text = boxes_[0].text;
    // The sections have a fixed order and the reader can't find a later one once it has lost its
    // place, so a cut in the links takes all of these with it.
    for (const char* section : {"links", "named views", "layers", "line fonts", "work planes",
                                "page properties", "pen styles", "variable relations"})
        EXPECT_NE(text.find(section), std::string::npos) << section << " in: " << text;
    EXPECT_EQ(text.find("modeler data"), std::string::npos) << "not part of the current form";
    for (EntData* e : Entities())
        EXPECT_TRUE(layerlist->LayerExists(e->m_flags.layerId));
    EXPECT_NE(NATIVE_LastReadReport().find("links"), std::string::npos);
}

TEST_F(NativeDamaged, SectionsThatMustBeReadFailTheRead) {
    Drawing(2);
    const std::string text = Save("t.txt", 1);
    // The work-plane record starts with its type 24, right behind the PDF options.
    const size_t pdf = text.find("# PdfOpts");
    ASSERT_NE(pdf, std::string::npos);
    std::string wrongPlane = text;
    // The search starts at the PDF options, so a 24 on a line of its own among the entities is not
    // taken for the plane's type.
    const size_t type = wrongPlane.find("\n24\n", pdf);
    ASSERT_NE(type, std::string::npos);
    // Old and new text are both four characters long, so nothing but the type changes and the rest
    // of the file keeps its place.
    wrongPlane.replace(type, 4, "\n25\n");
    Put(Path("plane.txt"), wrongPlane);
    NewDocument();
    const DocumentState before = DocumentState::Of(*this, Entities());
    boxes_.clear();
    // Unlike the links, a bad work plane fails the whole read, and the message names the section.
    EXPECT_EQ(Open("plane.txt", 1), 0);
    EXPECT_TRUE(DocumentState::Of(*this, Entities()) == before);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].text.find("work planes"), std::string::npos) << boxes_[0].text;

    // An entity type word of 42 or more.
    NewDocument();
    Drawing(1);
    std::string b = Save("b.vq3", 2);
    b[kFirstTypeWord] = 42;
    Put(Path("b.vq3"), b);
    NewDocument();
    EXPECT_EQ(Open("b.vq3", 2), 0);
    EXPECT_NE(NATIVE_LastReadReport().find("unknown entity type 42"), std::string::npos);
}

TEST_F(NativeDamaged, TheEmbeddedModelerBlockOfOlderForms) {
    LayoutIsOpening = false;
    Drawing(1);
    const std::string b = Save("old.vq3", 2, 5);
    // Numbers are stored with the high byte first: 07 D0 is 7 x 256 + 208 = 2000, and the four
    // bytes behind it hold 4.
    ASSERT_EQ(b.substr(b.size() - 6), std::string("\x07\xD0\x00\x00\x00\x04", 6))
        << "2000 and an empty block's size";
    struct Case {
        std::string tail;
        short result;
    };
    // F8 30 is -2000 as a signed 16-bit number and is accepted with no size behind it. 07 CF is
    // 1999 and fails the read. The last tail announces a block of 64 bytes that the file does not
    // hold, which is reported but still opens. The explicit lengths are needed because a plain
    // literal would end at its first zero byte.
    for (Case const& c : {Case{std::string("\xF8\x30", 2), 1}, Case{std::string("\x07\xCF", 2), 0},
                          Case{std::string("\x07\xD0\x00\x00\x00\x40", 6), 1}}) {
        Put(Path("old2.vq3"), b.substr(0, b.size() - 6) + c.tail);
        NewDocument();
        boxes_.clear();
        EXPECT_EQ(Open("old2.vq3", 2), c.result) << NATIVE_LastReadReport();
    }
    // The messages are cleared in each round, so this one belongs to the last case.
    EXPECT_NE(boxes_.at(0).text.find("modeler data"), std::string::npos)
        << "a block longer than the file is reported";
}

TEST_F(NativeDamaged, GarbledBytesNeverHurtTheDocument) {
    // The fixed seed gives the same damage on every run, so a failing round can be repeated by its
    // number.
    std::mt19937 random(11);
    for (char mode : {char(2), char(1)}) {
        NewDocument();
        Drawing(3);
        const std::string whole = Save("g.vq3", mode);
        for (int round = 0; round < 300; ++round) {
            std::string garbled = whole;
            // Between one and four bytes are overwritten. A random byte can equal the one it
            // replaces, so some rounds may read an undamaged file, and success is a valid outcome.
            const int flips = 1 + int(random() % 4);
            for (int i = 0; i < flips; ++i)
                garbled[random() % garbled.size()] = char(random() & 0xFF);
            Put(Path("g2.vq3"), garbled);
            Occupied();
            const DocumentState before = DocumentState::Of(*this, Entities());
            if (Open("g2.vq3", mode, FILE_OPEN_INSERT) != 1) {
                EXPECT_EQ(DocumentState::Of(*this, Entities()), before) << "round " << round;
            } else {
                // After a successful insert the document may have grown, but its own entity must
                // still be the first.
                EXPECT_EQ(Entities().front(), before.entities.front());
            }
        }
    }
}

} // namespace
