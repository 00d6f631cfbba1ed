// Layer records in drawing files: the tree of file versions 6 and later, the old table of 256
// rows, and the mapping of the entities read onto the layers of the document.

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/strings/testing/teststrings.h"
#include "model/entities/kvobitfield.h"
#include "model/entities/layerrecords.h"
#include "model/entities/tests/entity_fixture.h"
#include "model/solids/solid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests drive the layer table through the globals layerlist and thelist, as the program does. A
// typical test builds layers, writes them to a TempStream, calls NewDocument, puts entities on the
// file's ids into the list and lets ReadLayers renumber them. Ids may differ between the two
// documents, so results are compared by full name.
class LayerRecords : public EntityTest {
protected:
    // A null result becomes an empty string, since building a std::string from null is undefined.
    // A missing layer then shows as a failed comparison.
    std::string Full(unsigned short id) {
        char buf[2048] = "";
        const char* name = layerlist->GetFullName(id, buf, sizeof buf);
        return name ? name : "";
    }
    std::string LayerOf(EntData const* e) { return Full(e->m_flags.layerId); }
    // Searches below the root at any depth and by the layer's own name, not its path:
    // Find("Glass") finds Walls/Doors/Glass.
    unsigned short Find(const char* name) {
        return layerlist->FindByName(name, LAYER_TYPE_ANY, 1, 0);
    }

    // The id is stored unchecked, so a test can put an entity on a layer that the document does
    // not have.
    EntData* Ent(unsigned short layer) {
        EntData* e = Add(ENT_BASE);
        e->m_flags.layerId = layer;
        return e;
    }
    // A new, empty document (no layers, no entities), as a file is read into.
    void NewDocument(short defaults = 0) {
        list_->FreeList(1);
        // The assignment destroys the previous LayerClass, so the global has to be pointed at the
        // new one at once. Layer ids and entity pointers taken before this call mean nothing
        // afterwards.
        layers_ = std::make_unique<LayerClass>(defaults, nullptr);
        layerlist = layers_.get();
    }
    // The layer ids of the entities of the list, in list order.
    std::vector<unsigned short> EntityLayers() {
        std::vector<unsigned short> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            out.push_back(el->Data()->m_flags.layerId);
        return out;
    }
    // Entities on the given file ids, appended as the entity section of a read makes them.
    std::vector<EntData*> ReadEntities(std::vector<unsigned short> const& fileIds) {
        // The result keeps the order of the ids, so read[i] is the entity that came in on
        // fileIds[i] even after ReadLayers has changed its layer.
        std::vector<EntData*> out;
        for (unsigned short id : fileIds)
            out.push_back(Ent(id));
        return out;
    }
};

// Two records stand one behind the other in the stream: one written by the class itself, then one
// built by hand with another version number. Mode 2 is the binary form.
TEST_F(LayerRecords, ABitFieldReadsItsOwnVersionOnly) {
    for (char mode : {char(1), char(2)}) {
        TempStream s;
        // The value has bits at both ends, the top one included, so a swapped byte order or a lost
        // half would show.
        EXPECT_EQ(kvoBitField(0xA5000002u).Write(s.Handle(), mode), 1);
        // A later version of the record.
        FILEIO_write_start(s.Handle(), mode, "kvoBitField");
        // The short at the start of the record is its version. The rest is well formed, so the
        // version alone makes the read fail.
        FILEIO_write_short(s.Handle(), mode, 2);
        FILEIO_write_long(s.Handle(), mode, 0x12345678);
        FILEIO_write_end(s.Handle(), mode);
        s.Rewind();
        kvoBitField word;
        EXPECT_EQ(word.Read(s.Handle(), mode), 1);
        EXPECT_EQ(word.bits, 0xA5000002u);
        // A failed read must leave the word as it was, so a caller's preset value survives.
        EXPECT_EQ(word.Read(s.Handle(), mode), 0);
        EXPECT_EQ(word.bits, 0xA5000002u) << "unchanged by another version";
        // Handle 0 stands for no stream; both directions report failure with 0.
        EXPECT_EQ(word.Read(0, mode), 0);
        EXPECT_EQ(word.Write(0, mode), 0);
    }
}

TEST_F(LayerRecords, TheTreeRoundTripsWithNamesColoursPensAndTheWorkLayer) {
    for (char mode : {char(1), char(2)}) {
        NewDocument(1);
        // The second argument is the parent's id, with 0 for the root, so Glass becomes
        // Walls/Doors/Glass.
        const unsigned short walls = layerlist->AddLayerUser("Walls", 0, 0);
        const unsigned short doors = layerlist->AddLayerUser("Doors", walls, 0);
        const unsigned short glass = layerlist->AddLayerUser("Glass", doors, 0);
        const unsigned short roof = layerlist->AddLayerUser("Roof", 0, 0);
        const unsigned short symbols = layerlist->AddLayerSymbol("Symbols", 0, 0);
        const unsigned short sketch = layerlist->AddLayerSketch("Sketch", roof, 0);
        layerlist->SetColor(walls, RGB8(10, 20, 30));
        layerlist->SetLocked(doors, 1);
        layerlist->SetVisible(roof, 0);
        pwLineFont pen;
        pen.SetWidth(3.5f).SetLineStyle(4).SetRGB(RGB8(200, 0, 7));
        layerlist->SetFont(glass, pen);
        layerlist->SetWork(doors);
        // In a document made with defaults, id 2 is the layer Dimension, which is the name looked
        // for after the read.
        layerlist->SetDimLayer(2);
        ReadEntities({walls, doors, glass, symbols, sketch, 1});

        TempStream s;
        EXPECT_EQ(layerlist->WriteLayers(s.Handle(), mode, 10), 1);
        s.Rewind();
        // The entity section of the file gives entities on the file's ids.
        NewDocument();
        // The entities must be in the list before the table is read, because ReadLayers maps the
        // ones it finds there. Until then their ids are the writer's and have no layers behind
        // them.
        ReadEntities({walls, doors, glass, symbols, sketch, 1});
        // The null third argument means that the whole list came from the file, the null name that
        // nothing is being inserted, and the last 1 asks for the entities to be mapped.
        ASSERT_EQ(layerlist->ReadLayers(s.Handle(), mode, nullptr, 10, nullptr, 1), 1);

        std::vector<std::string> names;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            names.push_back(LayerOf(el->Data()));
        EXPECT_EQ(names, (std::vector<std::string>{"Walls", "Walls/Doors", "Walls/Doors/Glass",
                                                   "Symbols", "Roof/Sketch", "Construction"}));
        EXPECT_EQ(Full(layerlist->GetWork()), "Walls/Doors");
        EXPECT_EQ(Full(layerlist->GetDimLayer()), "Dimension");
        RGB8 colour;
        layerlist->GetColor(Find("Walls"), colour);
        EXPECT_EQ(colour, RGB8(10, 20, 30));
        // Giving a layer a colour also switches the use of that colour on, and the switch has to
        // survive the file.
        EXPECT_TRUE(layerlist->IsUseColor(Find("Walls")));
        EXPECT_TRUE(layerlist->IsLocked(Find("Doors")));
        EXPECT_FALSE(layerlist->IsVisible(Find("Roof")));
        EXPECT_TRUE(layerlist->IsTypeSymbol(Find("Symbols")));
        EXPECT_TRUE(layerlist->IsTypeSketch(Find("Sketch")));
        pwLineFont got = layerlist->GetFont(Find("Glass"));
        EXPECT_FLOAT_EQ(got.GetWidth(), 3.5f);
        EXPECT_EQ(got.GetLineStyle(), 4);
        EXPECT_EQ(got.GetRGB(), RGB8(200, 0, 7));
        // Three default layers and the six added ones make 9; the root is not counted.
        EXPECT_EQ(layerlist->LayerQty(LAYER_TYPE_ANY, 1, LAYER_NONE), 9);
    }
}

TEST_F(LayerRecords, ATableOfTheRootAloneStillReads) {
    for (char mode : {char(1), char(2)}) {
        NewDocument();
        ASSERT_EQ(layerlist->LayerQty(LAYER_TYPE_ANY, 1, LAYER_NONE), 0);
        TempStream s;
        EXPECT_EQ(layerlist->WriteLayers(s.Handle(), mode, 10), 1);
        // A marker right behind the record. If the reader stopped early or ran on, the short read
        // later would not be 4321.
        FILEIO_write_short(s.Handle(), mode, 4321);
        s.Rewind();
        // The target has the default layers here, unlike the bare document that was written, so
        // the read must cope with a file that brings no layer at all.
        NewDocument(1);
        ReadEntities({0});
        ASSERT_EQ(layerlist->ReadLayers(s.Handle(), mode, nullptr, 10, nullptr, 1), 1);
        EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 4321) << "the record was read to its end";
        // Even after a table without layers the document needs a user layer to work on.
        EXPECT_TRUE(layerlist->IsTypeUser(layerlist->GetWork()));
    }
}

TEST_F(LayerRecords, AnInsertedDrawingLandsBelowAUniquelyNamedLayer) {
    for (char mode : {char(1), char(2)}) {
        NewDocument(1);
        const unsigned short a = layerlist->AddLayerUser("A", 0, 0);
        const unsigned short b = layerlist->AddLayerUser("B", a, 0);
        layerlist->SetDimLayer(b);
        TempStream s;
        layerlist->WriteLayers(s.Handle(), mode, 10);
        s.Rewind();

        // The document has layers of the same names, and one of the inserted file's name.
        NewDocument(1);
        // Added by the same steps as the file's A, so both have the same id. An entity is told
        // apart only by its place in the list: own and those before it belong to the document,
        // those behind it to the file.
        const unsigned short ownA = layerlist->AddLayerUser("A", 0, 0);
        layerlist->AddLayerUser("part", 0, 0);
        const unsigned short work = layerlist->GetWork();
        EntData* own = Ent(ownA);
        // Two layers of the file, its root, and an id that its table does not contain.
        std::vector<EntData*> read = ReadEntities({a, b, 0, 77});
        ASSERT_EQ(layerlist->ReadLayers(s.Handle(), mode, own, 10, "part", 1), 1);

        // read[1] lies on B, so two steps up, over A, lead to the layer made for the insertion.
        const std::string top =
            Full(layerlist->GetParent(layerlist->GetParent(read[1]->m_flags.layerId)));
        EXPECT_NE(top, "part") << "the insertion layer's name is made unique";
        // rfind with position 0 matches only at the start: the name must begin with "part" but, by
        // the check before, not equal it.
        EXPECT_EQ(top.rfind("part", 0), 0u) << top;
        EXPECT_EQ(LayerOf(read[0]), top + "/A");
        EXPECT_EQ(LayerOf(read[1]), top + "/A/B");
        EXPECT_EQ(LayerOf(read[2]), top) << "the file's root is the insertion layer";
        EXPECT_EQ(LayerOf(own), "A") << "the document's layers are not merged with the file's";
        EXPECT_EQ(layerlist->GetWork(), work) << "an insertion keeps the work layer";
        // The file's dimension layer was B, so the setting has to follow B to its new id below the
        // insertion layer.
        EXPECT_EQ(Full(layerlist->GetDimLayer()), top + "/A/B") << "the dimension layer is mapped";
        // An id the file does not describe.
        EXPECT_NE(LayerOf(read[3]).find("77"), std::string::npos) << LayerOf(read[3]);
    }
}

TEST_F(LayerRecords, InsertingWithoutRemapPutsEverythingOnTheWorkLayerAndDropsTheBranch) {
    NewDocument(1);
    const unsigned short a = layerlist->AddLayerUser("A", 0, 0);
    TempStream s;
    layerlist->WriteLayers(s.Handle(), 2, 10);
    s.Rewind();
    NewDocument(1);
    // Counted after the defaults exist, so that any layer left behind by the insertion shows as a
    // difference at the end.
    const long before = layerlist->LayerQty(LAYER_TYPE_ANY, 1, LAYER_NONE);
    std::vector<EntData*> read = ReadEntities({a, 0});
    // The last argument 0 turns the mapping off: the table is still read, and read successfully,
    // but none of its layers may stay.
    ASSERT_EQ(layerlist->ReadLayers(s.Handle(), 2, nullptr, 10, "template", 0), 1);
    for (EntData* e : read)
        EXPECT_EQ(e->m_flags.layerId, layerlist->GetWork());
    EXPECT_EQ(layerlist->LayerQty(LAYER_TYPE_ANY, 1, LAYER_NONE), before);
}

TEST_F(LayerRecords, EntitiesOnUnknownLayersShareAHolderLayerPerOldId) {
    // The holder's name is put together from these strings. Fixing them here makes it predictable:
    // old id 500 gives Lost_Layer_500 below the layer Lost.
    TestStringTable strings({{745, "Lost"}, {2112, "Layer"}});
    NewDocument(1);
    TempStream s;
    layerlist->WriteLayers(s.Handle(), 2, 10);
    s.Rewind();
    NewDocument();
    std::vector<EntData*> read = ReadEntities({500, 500, 501});
    read[2]->m_flags.deleted = 2; // deleted entities go to the work layer instead
    ASSERT_EQ(layerlist->ReadLayers(s.Handle(), 2, nullptr, 10, nullptr, 1), 1);
    EXPECT_EQ(LayerOf(read[0]), "Lost/Lost_Layer_500");
    // The second entity with old id 500 must find the holder made for the first, not get one of
    // its own.
    EXPECT_EQ(read[1]->m_flags.layerId, read[0]->m_flags.layerId);
    EXPECT_EQ(read[2]->m_flags.layerId, layerlist->GetWork());
}

TEST_F(LayerRecords, ASketchsOwnLayerIdsFollowTheirLayers) {
    NewDocument(1);
    const unsigned short a = layerlist->AddLayerUser("A", 0, 0);
    const unsigned short b = layerlist->AddLayerSketch("B", 0, 0);
    TempStream s;
    layerlist->WriteLayers(s.Handle(), 2, 10);
    s.Rewind();
    NewDocument();
    // Another entity is mapped first, so a lookup that fails must not take its value.
    Ent(a);
    SolidClass* sketches[3] = {};
    // One case each: an id that the file maps, an id it does not know, and the root. The second
    // has to fall back to the layer the sketch itself lies on; the third must stay 0.
    const short own[3] = {short(b), 999 /* not in the file */, 0};
    for (int i = 0; i < 3; ++i) {
        sketches[i] = new SolidClass;
        sketches[i]->m_flags.SetSubType(237);
        sketches[i]->m_flags.layerId = a;
        // For a sketch, S4 holds a layer id besides the one in the flags, so a renumbering has to
        // change both.
        sketches[i]->data.S4 = own[i];
        thelist->Insert(sketches[i]);
    }
    ASSERT_EQ(layerlist->ReadLayers(s.Handle(), 2, nullptr, 10, nullptr, 1), 1);
    EXPECT_EQ(Full(static_cast<unsigned short>(sketches[0]->data.S4)), "B");
    EXPECT_EQ(sketches[1]->data.S4, short(sketches[1]->m_flags.layerId))
        << "the sketch's own layer";
    EXPECT_EQ(sketches[2]->data.S4, 0) << "the root stays the root";
}

// The table must be complete before the first entity is renumbered. Otherwise a broken file would
// leave some entities on file ids and others on document ids, with no way to tell which.
TEST_F(LayerRecords, ADamagedTableFailsAndMovesNoEntity) {
    for (char mode : {char(1), char(2)}) {
        NewDocument(1);
        for (const char* name : {"A", "B", "C"})
            layerlist->AddLayerUser(name, 0, 0);
        TempStream s;
        layerlist->WriteLayers(s.Handle(), mode, 10);
        std::vector<unsigned char> bytes = s.Bytes();
        // Cuts in the first bytes, in the middle and near the end, so that the failure occurs at
        // different stages of the read.
        for (size_t keep : {size_t(1), bytes.size() / 2, bytes.size() * 9 / 10}) {
            s.SetBytes(std::vector<unsigned char>(bytes.begin(), bytes.begin() + long(keep)));
            NewDocument();
            std::vector<EntData*> read = ReadEntities({4, 5});
            EXPECT_EQ(layerlist->ReadLayers(s.Handle(), mode, nullptr, 10, nullptr, 1), 0) << keep;
            EXPECT_EQ(EntityLayers(), (std::vector<unsigned short>{4, 5}));
        }
    }
    EXPECT_EQ(layerlist->ReadLayers(0, 2, nullptr, 10, nullptr, 1), 0);
}

// ---- the old table

TEST_F(LayerRecords, AVersion5FileUsesTheOldTableAndGivesTheEntitiesTheirLayersBack) {
    // Old files are written in two passes. The first has no stream and replaces the entities'
    // layer ids by row numbers, which the entity section can then store; the second writes the
    // table and restores the ids.
    for (char mode : {char(1), char(2)}) {
        NewDocument(1);
        const unsigned short walls = layerlist->AddLayerUser("Walls", 0, 0);
        const unsigned short doors = layerlist->AddLayerUser("Doors", walls, 0);
        const unsigned short symbols = layerlist->AddLayerSymbol("Symbols", 0, 0);
        layerlist->SetLocked(doors, 1);
        // The cast picks the overload that takes an index into the colour table; the other one
        // takes an RGB8.
        layerlist->SetColor(walls, static_cast<unsigned char>(4));
        layerlist->SetWork(doors);
        ReadEntities({walls, doors, symbols, 1});
        const std::vector<unsigned short> own = EntityLayers();

        // The preparation pass numbers the entities by row, the write pass gives their layers
        // back.
        TempStream s;
        EXPECT_EQ(layerlist->WriteLayers(0, 0, 5), 1);
        const std::vector<unsigned short> rows = EntityLayers();
        EXPECT_EQ(rows[3], 0) << "Construction is the first user layer";
        // User layers are numbered in tree order: Construction 0, Dimension 1, the default work
        // layer 2, Walls 3, Doors 4.
        EXPECT_EQ(rows[0], 3);
        EXPECT_EQ(rows[1], 4);
        EXPECT_EQ(rows[2], 30000) << "a symbol layer has no row";
        EXPECT_EQ(layerlist->WriteLayers(s.Handle(), mode, 5), 1);
        EXPECT_EQ(EntityLayers(), own);

        s.Rewind();
        NewDocument();
        // The row numbers stand in for the layer ids, as an old file's entity section holds them.
        ReadEntities(rows);
        ASSERT_EQ(layerlist->ReadLayers(s.Handle(), mode, nullptr, 5, nullptr, 1), 1);
        std::vector<std::string> names;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            names.push_back(LayerOf(el->Data()));
        EXPECT_EQ(names[0], "Walls");
        EXPECT_EQ(names[1], "Walls/Doors") << "the row's full name";
        EXPECT_EQ(names[3], "Construction");
        EXPECT_EQ(LayerOf(thelist->GetFirst()->Data()), "Walls");
        EXPECT_EQ(Full(layerlist->GetWork()), "Walls/Doors");
        EXPECT_TRUE(layerlist->IsLocked(layerlist->GetWork()));
        unsigned char index = 0;
        layerlist->GetColor(Find("Walls"), index);
        EXPECT_EQ(index, 4);
    }
}

TEST_F(LayerRecords, UserLayersPastThe253rdShareRow253) {
    // Without default layers L0 gets row 0, so that index and row agree up to 252.
    NewDocument();
    std::vector<unsigned short> ids;
    for (int i = 0; i < 260; ++i)
        ids.push_back(layerlist->AddLayerUser(("L" + std::to_string(i)).c_str(), 0, 0));
    // Running out of ids would give LAYER_NONE and make the rows checked below meaningless.
    ASSERT_EQ(ids.back() != LAYER_NONE, true);
    // L258 has no row of its own, so the work index must be brought down to 253 as well.
    layerlist->SetWork(ids[258]);
    ReadEntities({ids[0], ids[252], ids[253], ids[259]});
    ASSERT_EQ(layerlist->WriteLayers(0, 0, 5), 1);
    EXPECT_EQ(EntityLayers(), (std::vector<unsigned short>{0, 252, 253, 253}));
    TempStream s;
    ASSERT_EQ(layerlist->WriteLayers(s.Handle(), 2, 5), 1);
    std::vector<unsigned char> bytes = s.Bytes();
    ASSERT_GT(bytes.size(), 6u);
    EXPECT_EQ(bytes[0], 0) << "the old table starts with 0, not the tree's 255";
    EXPECT_EQ(bytes[2] << 8 | bytes[3], 253) << "the work index";
    // Rows 0 to 252 hold layers, 253 to 255 are empty.
    const size_t unused = 8 + 256;
    // Behind the 8 bytes of the head come 256 visible flags and then 256 unused flags, so row 252
    // is at byte 8 + 256 + 252 = 516. 0 means in use.
    EXPECT_EQ(bytes[unused + 252], 0);
    EXPECT_EQ(bytes[unused + 253], 1);
}

TEST_F(LayerRecords, AnAbandonedOldWriteGivesTheEntitiesTheirLayersBack) {
    NewDocument(1);
    const unsigned short a = layerlist->AddLayerUser("A", 0, 0);
    ReadEntities({a, 1});
    const std::vector<unsigned short> own = EntityLayers();
    ASSERT_EQ(layerlist->WriteLayers(0, 0, 5), 1);
    // Makes sure the first pass did change the ids; otherwise the comparison after the discard
    // would prove nothing.
    ASSERT_NE(EntityLayers(), own);
    LAYER_DiscardOldTable(); // the writer gave up between its two passes
    EXPECT_EQ(EntityLayers(), own);
    LAYER_DiscardOldTable();
    EXPECT_EQ(EntityLayers(), own);
    // A write pass without a preparation writes nothing.
    TempStream s;
    // The rows come from the first pass, and the discard has dropped them.
    EXPECT_EQ(layerlist->WriteLayers(s.Handle(), 2, 5), 0);
    EXPECT_TRUE(s.Bytes().empty());
}

// A hand-made old table (binary): rows given by name; others empty.
std::vector<unsigned char> OldTable(std::vector<std::string> const& names, short work) {
    // The head: a 0 marking the old table, the work row with its high byte first, and four more
    // bytes left at 0.
    std::vector<unsigned char> b = {
        0, 0, static_cast<unsigned char>(work >> 8), static_cast<unsigned char>(work), 0, 0, 0, 0};
    // The table is stored by columns: one property for all 256 rows, then the next. The order of
    // the calls below is therefore the file format.
    auto rows = [&](auto value) {
        for (size_t i = 0; i < 256; ++i)
            value(i);
    };
    rows([&](size_t) { b.push_back(1); });                          // visible
    rows([&](size_t i) { b.push_back(i < names.size() ? 0 : 1); }); // unused
    rows([&](size_t i) {                                            // present
        // This column takes four bytes a row, high byte first, so the value itself is the last
        // one.
        for (int k = 0; k < 3; ++k)
            b.push_back(0);
        b.push_back(i < names.size() ? 1 : 0);
    });
    rows([&](size_t) { b.push_back(0); });   // locked
    rows([&](size_t) { b.push_back(255); }); // colour
    rows([&](size_t i) {
        if (i >= names.size()) {
            b.push_back(0);
            b.push_back(0);
            return;
        }
        // The length counts the closing zero: "Same" is stored as 0, 5, its four letters and 0. An
        // empty row is just the length 0.
        const size_t n = names[i].size() + 1;
        b.push_back(static_cast<unsigned char>(n >> 8));
        b.push_back(static_cast<unsigned char>(n));
        b.insert(b.end(), names[i].begin(), names[i].end());
        b.push_back(0);
    });
    return b;
}

TEST_F(LayerRecords, OldRowsOfOneNameShareALayerAndLongNamesAreCut) {
    const std::string longName(3000, 'x');
    TempStream s;
    s.SetBytes(OldTable({"Same", "Same", longName, "Last"}, 1));
    NewDocument(1);
    // Row 200 is one of the empty rows, so its entity refers to a layer that the table does not
    // name.
    std::vector<EntData*> read = ReadEntities({0, 1, 2, 3, 200});
    FILEIO_write_short(s.Handle(), 2, 0); // nothing after the table may be taken into it
    s.Rewind();
    ASSERT_EQ(layerlist->ReadLayers(s.Handle(), 2, nullptr, 5, nullptr, 1), 1);
    EXPECT_EQ(read[0]->m_flags.layerId, read[1]->m_flags.layerId);
    EXPECT_EQ(LayerOf(read[0]), "Same");
    // Only the stored name is cut. The reader still has to pass over all 3001 bytes, or the name
    // of row 3 would be taken from the middle of the x's.
    EXPECT_LE(LayerOf(read[2]).size(), 1023u);
    EXPECT_EQ(LayerOf(read[2]).substr(0, 100), longName.substr(0, 100));
    EXPECT_EQ(LayerOf(read[3]), "Last");
    // The work index is 1, the second row named Same, which must lead to the layer shared with row
    // 0.
    EXPECT_EQ(Full(layerlist->GetWork()), "Same");

    // A name longer than the file holds fails the read.
    std::vector<unsigned char> bytes = OldTable({"A"}, 0);
    // Takes off the whole name column: 255 empty rows of 2 bytes and 4 bytes for "A". The bytes
    // put back claim a length of 0x7FFF = 32767 but bring only two.
    bytes.resize(bytes.size() - 255 * 2 - 4);
    for (int c : {0x7F, 0xFF, int('A'), 0})
        bytes.push_back(static_cast<unsigned char>(c));
    s.SetBytes(bytes);
    NewDocument(1);
    EXPECT_EQ(layerlist->ReadLayers(s.Handle(), 2, nullptr, 5, nullptr, 1), 0);
}

} // namespace
