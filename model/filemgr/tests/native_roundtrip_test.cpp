// What a drawing keeps through a save and an open: records kept raw, links, layers, inserting
// into a drawing, the selection, and the entities the writer leaves out.
#include "native_fixture.h"

#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entlistextents.h"
#include "model/entities/generic.h"
#include "model/entities/linkmgr.h"

#include <cstring>
#include <vector>

namespace {

using NativeRoundTrip = NativeTest;

// An entity whose own record is a framed block of a few values, of a type without a class.
class Recorder : public EntData {
public:
    // The type is a parameter, so this one class can stand in the list as type 35, as a text or as
    // a circle, whichever record a test needs.
    explicit Recorder(EntType type) { m_flags.SetType(type); }
    // The position is noted before the first value and handed to FILEIO_SetDataSize only after the
    // block is closed, so a value added here has to go between those two calls.
    short WriteOther(long file, char mode, short) override {
        const long at = FILEIO_GetDataPos(file, mode);
        FILEIO_write_short(file, mode, 3);
        FILEIO_write_start(file, mode, "Kept");
        FILEIO_write_double(file, mode, 2.5);
        FILEIO_write_long(file, mode, -77);
        FILEIO_write_nstring(file, mode, "chrome");
        FILEIO_write_end(file, mode);
        FILEIO_SetDataSize(file, mode, at);
        return ENT_READ_KEEP;
    }
};

// Each mode saves, reads and saves again. The second save has only the kept records to work from,
// so equal bodies mean that their bytes and their types both went through the read unchanged.
TEST_F(NativeRoundTrip, RecordsTheReaderDeclinesComeBackRawAndByteIdentical) {
    for (char mode : {char(2), char(1)}) {
        NewDocument();
        Pt3D p(3, 4, 5);
        Add<Recorder>(EntType(35))->AssignPts(&p, 1); // kept raw by its type
        Add<Recorder>(ENT_TEXT)->SetName("no text class yet");
        Add<LaterOwnRecord<CircleClass>>(Pt3D(0, 0, 0), 1.0); // its class declines it
        // An ordinary line goes last on purpose. It comes back as a TestLine only if the reader
        // found the exact end of the three raw records before it.
        Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        const std::string first = Save("raw.vq3", mode);

        NewDocument();
        ASSERT_EQ(Open("raw.vq3", mode), 1) << NATIVE_LastReadReport();
        const auto read = Entities();
        ASSERT_EQ(read.size(), 4u);
        // These stand in the order in which the entities were added, because the loop compares by
        // position. The fourth entity is the line and is checked on its own.
        const unsigned char sources[3] = {35, ENT_TEXT, ENT_CIRCLE};
        for (int i = 0; i < 3; ++i) {
            auto* kept = dynamic_cast<GenericClass*>(read[size_t(i)]);
            ASSERT_NE(kept, nullptr) << i;
            // A kept record has two types: the entity itself becomes ENT_GENERIC, while
            // m_sourceType holds the type the file gave it, which the next save has to write
            // again.
            EXPECT_EQ(kept->m_flags.type, ENT_GENERIC);
            EXPECT_EQ(kept->m_sourceType, sources[i]);
        }
        EXPECT_NE(dynamic_cast<TestLine*>(read[3]), nullptr) << "reading goes on behind them";

        const std::string second = Save("again.vq3", mode);
        EXPECT_EQ(Body(second, mode), Body(first, mode)) << "mode " << int(mode);
    }
}

// Four entities go into the list and two into the file. A GenericClass whose source type is a real
// one is written under that type; the one that is itself marked as generic, and the view of
// subtype 3, are left out.
TEST_F(NativeRoundTrip, TypeWordsOfKeptRecordsAndLeftOutEntities) {
    auto* kept = Add<GenericClass>();
    kept->m_sourceType = 35;
    auto* storedRaw = Add<GenericClass>();
    storedRaw->m_sourceType = ENT_GENERIC;
    storedRaw->m_wasGeneric = 1;
    auto* standardView = new EntData;
    standardView->m_flags.SetType(ENT_VIEW);
    standardView->m_flags.SetSubType(3);
    thelist->Insert(standardView);
    auto* circle = Add<Recorder>(ENT_CIRCLE);
    circle->m_flags.SetSubType(2);

    // At flavour 10 the word is the type times 256 plus the subtype: 35 * 256 + 0 for the kept
    // record, and 10 * 256 + 2 = 2562 for the circle. At flavours 4 and 3 it is the bare type, 35
    // and 10, and the subtype 2 is not in it.
    EXPECT_EQ(NATIVE_TypeWord(kept, 10), 35 * 256);
    EXPECT_EQ(NATIVE_TypeWord(kept, 4), 35);
    EXPECT_EQ(NATIVE_TypeWord(circle, 10), 2562);
    EXPECT_EQ(NATIVE_TypeWord(circle, 3), 10);
    EXPECT_FALSE(NATIVE_WritesEntity(storedRaw, false));
    EXPECT_FALSE(NATIVE_WritesEntity(standardView, false));
    EXPECT_TRUE(NATIVE_WritesEntity(kept, false));

    const std::string b = Save("types.vq3", 2);
    EXPECT_EQ(Be16(b, kFirstTypeWord), 35 * 256);
    // The field is eleven characters wide with the number at its right end. Only two records
    // follow, and the open below still succeeds, so the count must not be taken for the number of
    // records in the file.
    EXPECT_EQ(b.substr(99, 11), "         16") << "the count covers every entity of the list";
    NewDocument();
    ASSERT_EQ(Open("types.vq3", 2), 1) << NATIVE_LastReadReport();
    const auto read = Entities();
    ASSERT_EQ(read.size(), 2u) << "the raw record and the circle, kept raw";
    // Recorder wrote its own block under the circle's type, not a circle's values, so the entity
    // comes back as a GenericClass that remembers ENT_CIRCLE.
    EXPECT_EQ(dynamic_cast<GenericClass*>(read[1])->m_sourceType, ENT_CIRCLE);
}

// The three lines differ only in the x of their second point, 1, 2 and 3, so the 2.0 found after
// the read identifies the selected one. Its selected flag was set when it was saved and has to be
// clear once read.
TEST_F(NativeRoundTrip, OnlyTheSelectionIsWrittenWhenAsked) {
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(2, 0, 0))->m_flags.SetSelected(1);
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    Save("sel.vq3", 2, 10, 1);
    NewDocument();
    ASSERT_EQ(Open("sel.vq3", 2), 1);
    const auto read = Entities();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->GetPts(1).x, 2.0);
    EXPECT_EQ(read[0]->m_flags.selected, 0);
}

TEST_F(NativeRoundTrip, LinksAreBoundToTheEntitiesRead) {
    for (char mode : {char(2), char(1)}) {
        for (short flavour : {short(10), short(5), short(0)}) {
            NewDocument();
            // The ids start over on each pass, so the links are written with the same ids whatever
            // mode and flavour came before.
            ENTU_ResetCurId();
            auto* a = Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
            auto* b = Add<TestLine>(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
            ASSERT_EQ(LINK_AddPCLink(a, b, 11, 0, LINK_CLASS_NORMAL), 1);
            SmartStruct model{};
            model.kind = 66;
            model.direction = LINK_DIR_CHILD;
            model.linkClass = LINK_CLASS_LOOSE;
            // The value 250 does not fit a signed char, so the comparison after the read also
            // covers bytes above 127.
            unsigned char bytes[5] = {1, 2, 250, 4, 5};
            model.data = bytes;
            model.dataLength = 5;
            ASSERT_EQ(LINK_AddOneLink(b, a, model), 1);
            // Its partner: reading drops a record whose target has none pointing back.
            SmartStruct partner = model;
            partner.direction = LINK_DIR_PARENT;
            // The partner began as a copy of model, so its data has to be cleared: the five bytes
            // belong to the child's record alone.
            partner.data = nullptr;
            partner.dataLength = 0;
            ASSERT_EQ(LINK_AddOneLink(a, b, partner), 1);
            Save("links.vq3", mode, flavour);

            NewDocument();
            LayoutIsOpening = true; // flavour 5 and 0 write versions older than the reader's own
            ASSERT_EQ(Open("links.vq3", mode), 1) << NATIVE_LastReadReport();
            // Entities come back in the order they were written, so read[0] is the parent a and
            // read[1] the child b.
            const auto read = Entities();
            ASSERT_EQ(read.size(), 2u);
            EntData* child = nullptr;
            ASSERT_EQ(LINK_GetCLink(read[0]->m_links, 11, 1, &child), 1);
            EXPECT_EQ(child, read[1]);
            EntData* parent = nullptr;
            ASSERT_EQ(LINK_GetPLink(read[1]->m_links, 11, 1, &parent), 1);
            EXPECT_EQ(parent, read[0]);
            // The record returned is the one the child holds about its parent, which is where the
            // five bytes were attached.
            SmartStruct const* withData = LINK_GetLinkFromParent(read[0], read[1], 66);
            ASSERT_NE(withData, nullptr);
            ASSERT_EQ(withData->dataLength, 5);
            EXPECT_EQ(std::memcmp(withData->data, bytes, 5), 0);
            // The child holds one record of kind 11 and one of kind 66. A third would mean that
            // binding the links had added one.
            EXPECT_EQ(LINK_CountLinks(read[1]), 2);
        }
    }
}

TEST_F(NativeRoundTrip, InsertingMovesIdsAboveTheDrawingsAndLayersBelowTheFilesName) {
    auto* a = Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* b = Add<TestLine>(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    LINK_AddPCLink(a, b, 11, 0, LINK_CLASS_NORMAL);
    const unsigned short walls = layerlist->AddLayerUser("Walls", 0, 0);
    b->ChangeLayer(walls, nullptr);
    Save("insert.vq3", 2);

    // Into a drawing of its own ids.
    NewDocument();
    // Counting starts over, so the drawing's own line gets a low id that an entity of the file may
    // hold as well. The insert has to move the file's ids out of the way and leave this one alone.
    ENTU_ResetCurId();
    auto* mine = Add<TestLine>(Pt3D(5, 5, 5), Pt3D(6, 6, 6));
    const int32_t myId = mine->m_flags.entityId;
    const unsigned short myWork = layerlist->GetWork();
    ASSERT_EQ(Open("insert.vq3", 2, FILE_OPEN_INSERT), 1) << NATIVE_LastReadReport();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], mine);
    EXPECT_EQ(mine->m_flags.entityId, myId);
    EXPECT_GT(all[1]->m_flags.entityId, myId);
    EXPECT_GT(all[2]->m_flags.entityId, all[1]->m_flags.entityId);
    // The ids must rise strictly from the drawing's line through both inserted ones to CurId, so
    // that an entity added later cannot repeat one of them.
    EXPECT_GT(CurId, all[2]->m_flags.entityId);
    EntData* child = nullptr;
    ASSERT_EQ(LINK_GetCLink(all[1]->m_links, 11, 1, &child), 1);
    EXPECT_EQ(child, all[2]);
    // The child's record names its parent by id as well as by pointer. When the insert moves the
    // ids, this one has to move with them, or it would still name the id from the file.
    EXPECT_EQ(LINK_GetLinkFromParent(all[1], all[2], 11)->targetId, all[1]->m_flags.entityId);

    // The holder is named "insert", which is insert.vq3 without its ending. The file's "Walls"
    // keeps its name and becomes a child of that layer.
    const unsigned short holder = layerlist->FindByNameUser("insert", 0, 0);
    ASSERT_NE(holder, LAYER_NONE) << "a layer named after the file";
    EXPECT_EQ(layerlist->GetParent(all[2]->m_flags.layerId), holder);
    char name[64];
    EXPECT_STREQ(layerlist->GetName(all[2]->m_flags.layerId, name, sizeof name), "Walls");
    EXPECT_EQ(layerlist->GetWork(), myWork) << "an insert keeps the work layer";
}

// The drawing's extents a read leaves are those a count of its entities afterwards finds, into
// a new drawing or one with entities, with fresh or stale extents: hidden layers left out.
TEST_F(NativeRoundTrip, TheDrawingsExtentsAfterAReadAreThoseOfTheEntities) {
    Add<LineClass>(Pt3D(-3, 2, 1), Pt3D(4, -5, 0.5));
    Add<CircleClass>(Pt3D(20, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.5, 15, 300);
    Add<LineClass>(Pt3D(0, 0, -7), Pt3D(1, 1, 1));
    const unsigned short hidden = layerlist->AddLayerUser("Hidden", 0, 0);
    // This line lies far outside everything else, so if it were counted by mistake the smallest x
    // would be -801 and the check against -100 would fail.
    Add<LineClass>(Pt3D(-800, 0, 0), Pt3D(-801, 0, 0))->ChangeLayer(hidden, nullptr);
    layerlist->GetLayerItem(hidden)->SetBit(0, LAYER_VISIBLE);
    Save("extents.vq3", 2);

    for (bool inserting : {false, true})
        for (bool stale : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "inserting " << inserting << " stale " << stale);
            NewDocument();
            // The file's visible entities reach no further than x = 20 + 2.5 = 22.5, the circle's
            // centre plus its radius. A largest x of 51 can therefore come only from this line.
            if (inserting) Add<LineClass>(Pt3D(50, 60, 70), Pt3D(51, 61, 71));
            globals->m_extentsStale = stale ? 1 : 0;
            ASSERT_EQ(Open("extents.vq3", 2, inserting ? FILE_OPEN_INSERT : FILE_OPEN_NEW_WINDOW),
                      1)
                << NATIVE_LastReadReport();
            // The extents are copied before ENTLIST_Extents runs, because the loop below compares
            // these copies with the globals as they stand after the count. The values in box are
            // not used.
            const Pt3D min = globals->m_extMin, max = globals->m_extMax;
            EXPECT_LT(max.x, 100.0) << "left out entities stay out";
            EXPECT_GT(min.x, -100.0);
            double box[6];
            ENTLIST_Extents(1, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 0);
            for (auto part : {&Pt3D::x, &Pt3D::y, &Pt3D::z}) {
                EXPECT_EQ(min.*part, globals->m_extMin.*part);
                EXPECT_EQ(max.*part, globals->m_extMax.*part);
            }
            if (inserting) {
                EXPECT_EQ(max.x, 51.0) << "the drawing's own entities count";
            }
            EXPECT_EQ(min.z, -7.0);
        }
}

TEST_F(NativeRoundTrip, LayersComeBackByNameInBothLayerForms) {
    for (short flavour : {short(10), short(8), short(5)}) {
        NewDocument();
        const unsigned short walls = layerlist->AddLayerUser("Walls", 0, 0);
        layerlist->SetColor(walls, RGB8(10, 20, 30));
        layerlist->SetLocked(walls, 1);
        const unsigned short doors = layerlist->AddLayerUser("Doors", 0, 0);
        layerlist->SetVisible(doors, 0);
        Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0))->ChangeLayer(walls, nullptr);
        Add<TestLine>(Pt3D(0, 0, 0), Pt3D(2, 0, 0))->ChangeLayer(doors, nullptr);
        // The name is copied into a string of its own, because the layer table is cleared and
        // filled again before it is compared.
        const std::string work = layerlist->GetName(layerlist->GetWork(), nullptr, 0);
        Save("layers.vq3", 2, flavour);
        EXPECT_EQ(Entities()[0]->m_flags.layerId, walls) << "the old numbering is taken back";

        NewDocument();
        // With the table emptied first, the layers found after the open are those the file
        // brought, not ones left from the drawing that was saved.
        layerlist->Clear(0, nullptr);
        LayoutIsOpening = true;
        ASSERT_EQ(Open("layers.vq3", 2), 1) << flavour << ": " << NATIVE_LastReadReport();
        const auto read = Entities();
        ASSERT_EQ(read.size(), 2u);
        char name[64];
        // Layers are compared by name, since the ids after a read need not be those the layers had
        // when saved.
        EXPECT_STREQ(layerlist->GetName(read[0]->m_flags.layerId, name, sizeof name), "Walls")
            << flavour;
        EXPECT_STREQ(layerlist->GetName(read[1]->m_flags.layerId, name, sizeof name), "Doors");
        if (flavour >= 6) { // the old form keeps colours by their index in the colour table
            RGB8 colour;
            layerlist->GetColor(read[0]->m_flags.layerId, colour);
            EXPECT_EQ(colour, RGB8(10, 20, 30));
        }
        EXPECT_TRUE(layerlist->IsLocked(read[0]->m_flags.layerId));
        EXPECT_FALSE(layerlist->IsVisible(read[1]->m_flags.layerId));
        EXPECT_EQ(std::string(layerlist->GetName(layerlist->GetWork(), nullptr, 0)), work);
    }
}

// A dimension that notes the deleted state each layout of it runs in.
class NotingDimension : public DimenClass {
public:
    static EntData* Make() { return new NotingDimension; }
    void CalcDisplayPts(short resolution, double tolerance) override {
        // The flag is noted before the base class runs, so the entry tells the state in which the
        // layout began. Each layout adds one entry: {1, 0} is one while deleted, then one while
        // live.
        laidOut.push_back(m_flags.deleted);
        DimenClass::CalcDisplayPts(resolution, tolerance);
    }
    std::vector<int> laidOut;
};

// A read dimension is laid out once while it counts as deleted, shown or not, with its line at
// its stored offset; a shown one again as it is prepared for display. It ends live.
TEST_F(NativeRoundTrip, ADimensionReadIsLaidOutOnceAsDeletedShownOrNot) {
    struct Case {
        const char* name;
        bool visible;
        std::vector<int> laidOut;
    };
    const Case cases[] = {{"on a shown layer", true, {1, 0}}, {"on a hidden layer", false, {1}}};
    // The maker is a global setting. The one it replaces is kept and put back after the loop, so
    // that later reads do not make NotingDimension objects.
    const NativeEntityMaker previous = NATIVE_SetEntityMaker(ENT_DIMEN, NotingDimension::Make);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        const unsigned short layer = layerlist->AddLayerUser("Dims", 0, 0);
        layerlist->SetVisible(layer, c.visible ? 1 : 0);
        // The saved dimension is a plain DimenClass. Only the reader makes a NotingDimension, so
        // its list holds no layout from before the read.
        auto* d = Add<DimenClass>();
        d->m_flags.SetSubType(kDimSubHorizontal);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 3, 0)};
        d->AssignPts(pts, 3);
        // The third point above lies at y = 3 while the offset says 1.5. After the read that point
        // is expected at 1.5, which shows that the line is placed from the offset and not from the
        // point as assigned.
        d->dimData.firstOffset = 1.5;
        d->ChangeLayer(layer, nullptr);
        Save("dim.vq3", 2);

        NewDocument();
        ASSERT_EQ(Open("dim.vq3", 2), 1) << NATIVE_LastReadReport();
        ASSERT_EQ(Entities().size(), 1u);
        auto* read = dynamic_cast<NotingDimension*>(Entities()[0]);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->laidOut, c.laidOut);
        EXPECT_EQ(read->m_flags.deleted, 0);
        EXPECT_NEAR(read->m_pts[2].y, 1.5, 1e-9) << "the line stands at the stored offset";
    }
    NATIVE_SetEntityMaker(ENT_DIMEN, previous);
}

} // namespace
