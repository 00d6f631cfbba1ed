// Modeler data inside native drawings: bodies inside entity records and in the block at the end
// of the older forms, read back with their volume, face order, ids and colours; damaged and
// foreign data leave their entities unreadable while the drawing is read.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_rgb.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/file_info.h"
#include "foundation/ui/prompt.h"
#include "interaction/filemgr/fileopen.h"
#include "model/curves/acurve.h"
#include "model/curves/curverecord.h"
#include "model/curves/point.h"
#include "model/entities/generic.h"
#include "model/filemgr/fileformats.h"
#include "model/filemgr/native_modeler.h"
#include "model/filemgr/tests/native_fixture.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_native.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_sat.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/modeler/tests/session_globals_environment.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The session for the whole program; the application state of each test is the drawing
// fixture's, the session's own is put back for its end.
using gei_test::gSessionGlobals;

// A solid whose record is its modeler data and nothing else, as the entity classes frame it:
// a form word (2: the data follows, 1: the placeholder of the older forms), then that.
class BodyHolder : public SolidClass {
public:
    static EntData* Make() { return new BodyHolder; }
    short WriteOther(long file, char mode, short flavour) override {
        CurveRecordWriter frame(file, mode);
        FILEIO_write_short(file, mode, flavour > 5 ? 2 : 1);
        if (flavour > 5)
            GEI_WriteEntityData(this, file, mode);
        else
            GEI_WritePlaceholder(this, file, mode, gFileMethod);
        frame.Finish();
        return ENT_READ_KEEP;
    }
    short ReadOther(long file, char mode) override {
        if (mode == 4) return ENT_READ_DROP;
        CurveRecordReader record(file, mode);
        if (record.Damaged()) return ENT_READ_FAILED;
        const short form = FILEIO_read_short(file, mode);
        if (form == 1) {
            GEI_ReadPlaceholder(this, file, mode);
            return record.Finish();
        }
        if (form != 2) return record.Decline();
        if (!GEI_ReadEntityData(this, file, mode)) {
            record.SkipToEnd();
            return ENT_READ_KEEP;
        }
        return record.Finish();
    }
    ~BodyHolder() override {
        if (data.Body) GEI_Delete(this);
    }
};

class FileDataTest : public NativeTest {
protected:
    void SetUp() override {
        NativeTest::SetUp();
        PREFS_Init();
        previousSolid_ = NATIVE_SetEntityMaker(ENT_SOLID, BodyHolder::Make);
        GEI_InstallNativeHooks();
        GEI_SetShowErrorDialog(1);
        GEI_SetFileMode(1);
    }
    void TearDown() override {
        GEI_SetCheckOnOpen(0);
        NATIVE_SetEntityMaker(ENT_SOLID, previousSolid_);
        NATIVE_SetModelerHooks(NativeModelerHooks{});
        NativeTest::TearDown();
        globals = gSessionGlobals;
    }

    BodyHolder* AddBody(BODY* body, RGB8 colour = RGB8(0, 0, 0)) {
        auto* s = Add<BodyHolder>();
        s->Color(colour);
        if (body) GEI_AssignBody(s, body, 0);
        return s;
    }

    std::vector<BodyHolder*> Holders() const {
        std::vector<BodyHolder*> out;
        for (EntData* e : Entities())
            if (auto* h = dynamic_cast<BodyHolder*>(e)) out.push_back(h);
        return out;
    }

    NativeEntityMaker previousSolid_ = nullptr;
};

// A 4 x 4 x 4 box whose back-right vertical edge is rounded with radius 1.
BODY* FilletedBox() {
    BODY* box = gei_test::Block(4, 4, 4);
    BODY* corner = gei_test::Block(1, 1, 6);
    EXPECT_TRUE(api_apply_transf(corner, translate_transf(SPAvector(1.5, 1.5, 0))).ok());
    BODY* round = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone(SPAposition(1, 1, -3), SPAposition(1, 1, 3), 1, 1, 1,
                                        nullptr, round)
                    .ok());
    EXPECT_TRUE(api_subtract(round, corner).ok());
    EXPECT_TRUE(api_subtract(corner, box).ok());
    return box;
}
const double kFilletedVolume = 64 - 4 * (1 - kPi / 4);

double Volume(ENTITY* body) {
    mass_props p;
    if (!is_BODY(body) || !api_body_mass_pr(static_cast<BODY*>(body), SPAposition(),
                                            SPAunit_vector(0, 0, 1), 2, 0.0, p)
                               .ok())
        return -1;
    return p.volume;
}

std::vector<ENTITY*> Listed(outcome (*lister)(ENTITY*, ENTITY_LIST&), ENTITY* e) {
    ENTITY_LIST list;
    EXPECT_TRUE(lister(e, list).ok());
    std::vector<ENTITY*> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list[i]);
    return out;
}

std::vector<long> Ids(const std::vector<ENTITY*>& es) {
    std::vector<long> out;
    for (ENTITY* e : es)
        out.push_back(GEI_GetId(e));
    return out;
}

// Where a face lies: the middle of its box.
SPAposition Middle(ENTITY* face) {
    SPAbox b;
    EXPECT_TRUE(api_get_entity_box(face, b).ok());
    return SPAposition((b.low().x() + b.high().x()) / 2, (b.low().y() + b.high().y()) / 2,
                       (b.low().z() + b.high().z()) / 2);
}

bool Colour(ENTITY* e, rgb_color& c) {
    bool found = false;
    EXPECT_TRUE(api_rh_get_entity_rgb(e, c, false, found).ok());
    return found;
}

TEST_F(FileDataTest, FilletedBoxRoundTripsInBothFormsWithFaceOrderIdsAndColours) {
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(int(mode));
        NewDocument();
        BodyHolder* solid = AddBody(FilletedBox(), RGB8(255, 0, 0));
        Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        ENTITY* body = GEI_GetEntity(solid);
        const std::vector<ENTITY*> faces = Listed(api_get_faces, body);
        ASSERT_EQ(faces.size(), 7u);
        ASSERT_TRUE(api_rh_set_entity_rgb(faces[3], rgb_color{0, 0.5, 1}).ok());
        const std::vector<long> faceIds = Ids(faces);
        const std::vector<long> edgeIds = Ids(Listed(api_get_edges, body));
        EXPECT_EQ(std::count(faceIds.begin(), faceIds.end(), -1), 0);
        std::vector<SPAposition> middles;
        for (ENTITY* f : faces)
            middles.push_back(Middle(f));

        const std::string bytes = Save("box.vq3", mode);
        EXPECT_NE(bytes.find("QMBREP\r\n"), std::string::npos);
        // The save worked on a copy: the drawing's body got no colour of its own.
        rgb_color c;
        EXPECT_FALSE(Colour(body, c));

        NewDocument();
        ASSERT_EQ(Open("box.vq3", mode), 1) << NATIVE_LastReadReport();
        const std::vector<BodyHolder*> read = Holders();
        ASSERT_EQ(read.size(), 1u);
        ASSERT_EQ(Entities().size(), 2u) << "the line behind the solid is read too";
        ENTITY* back = GEI_GetEntity(read[0]);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(read[0]->data.Status, 0);
        EXPECT_NEAR(Volume(back), kFilletedVolume, 1e-6);
        const std::vector<ENTITY*> faces2 = Listed(api_get_faces, back);
        ASSERT_EQ(faces2.size(), faces.size());
        EXPECT_EQ(Ids(faces2), faceIds);
        EXPECT_EQ(Ids(Listed(api_get_edges, back)), edgeIds);
        for (size_t i = 0; i < faces2.size(); ++i) {
            const SPAposition m = Middle(faces2[i]);
            EXPECT_NEAR((m - middles[i]).len(), 0, 1e-9) << "face " << i;
        }
        ASSERT_TRUE(Colour(back, c)) << "the entity's colour goes with its body";
        EXPECT_EQ(c.red, 1.0);
        EXPECT_EQ(c.green, 0.0);
        ASSERT_TRUE(Colour(faces2[3], c));
        EXPECT_EQ(c.green, 0.5);
        EXPECT_EQ(c.blue, 1.0);
        EXPECT_FALSE(Colour(faces2[0], c));
    }
}

// The older forms keep the bodies in one block at the end. Two entities sharing one body each
// get it back, and the entity behind them gets its own.
TEST_F(FileDataTest, BlockOfOlderFormsBindsEveryEntityEvenWhenTwoShareABody) {
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(int(mode));
        NewDocument();
        BodyHolder* a = AddBody(gei_test::Block(1, 2, 3));
        BodyHolder* shared = AddBody(nullptr);
        GEI_SetEntity(shared, GEI_GetEntity(a));
        AddBody(gei_test::Block(2, 2, 2));
        Save("old.vq3", mode, 5);
        GEI_SetEntity(shared, nullptr);

        NewDocument();
        ASSERT_EQ(Open("old.vq3", mode), 1) << NATIVE_LastReadReport();
        const std::vector<BodyHolder*> read = Holders();
        ASSERT_EQ(read.size(), 3u);
        EXPECT_NEAR(Volume(GEI_GetEntity(read[0])), 6, 1e-9);
        EXPECT_NEAR(Volume(GEI_GetEntity(read[1])), 6, 1e-9);
        EXPECT_NEAR(Volume(GEI_GetEntity(read[2])), 8, 1e-9);
        EXPECT_NE(GEI_GetEntity(read[0]), GEI_GetEntity(read[1])) << "each has a body of its own";
        for (BodyHolder* h : read) {
            EXPECT_EQ(h->data.Status, 0);
            EXPECT_FALSE(GEI_HasPlaceholder(h));
        }
    }
}

// Bytes flipped inside the saved data of the first solid: it is read without a body and
// unreadable, everything else of the drawing is read.
TEST_F(FileDataTest, DamagedDataInARecordLeavesItsEntityUnreadable) {
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(int(mode));
        NewDocument();
        AddBody(gei_test::Block(1, 1, 1));
        AddBody(gei_test::Block(2, 2, 2));
        Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        std::string bytes = Save("bad.vq3", mode);
        const size_t at = bytes.find("QMBREP\r\n");
        ASSERT_NE(at, std::string::npos);
        bytes[at + 60] = char(bytes[at + 60] ^ 0x21);
        Put(Path("bad.vq3"), bytes);

        NewDocument();
        ASSERT_EQ(Open("bad.vq3", mode), 1) << NATIVE_LastReadReport();
        const std::vector<BodyHolder*> read = Holders();
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(GEI_GetEntity(read[0]), nullptr);
        EXPECT_EQ(read[0]->data.Status, 3);
        EXPECT_NEAR(Volume(GEI_GetEntity(read[1])), 8, 1e-9);
        EXPECT_EQ(read[1]->data.Status, 0);
        EXPECT_EQ(Entities().size(), 3u);
    }
}

// A drawing whose solids' modeler data cannot be read opens with those solids unreadable and one
// alert that says how many, in the records of the current form and in the block of the older
// ones (whose loss is told in the same alert).
TEST_F(FileDataTest, UnreadableSolidsAreToldInOneAlert) {
    struct Case {
        const char* name;
        short flavour;
        int solids, damaged;
        const char* said;
    };
    const Case cases[] = {
        {"one of two records", 10, 2, 1, "1 object's modeler data could not be read"},
        {"every record", 10, 3, 3, "3 objects' modeler data could not be read"},
        {"the older block", 5, 2, 1, "2 objects' modeler data could not be read"},
    };
    for (char mode : {char(2), char(1)}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == 1 ? ", text" : ", binary"));
            NewDocument();
            for (int i = 0; i < c.solids; ++i)
                AddBody(gei_test::Block(1 + i, 1, 1));
            Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
            std::string bytes = Save("bad.vq3", mode, c.flavour);
            size_t at = 0;
            for (int i = 0; i < c.damaged; ++i, at += 8) {
                // The older forms write SAT: a record of the wrong kind damages it.
                at = bytes.find(c.flavour <= 8 ? "lump $" : "QMBREP\r\n", at);
                ASSERT_NE(at, std::string::npos);
                if (c.flavour <= 8)
                    bytes[at + 3] = 'q';
                else
                    bytes[at + 60] = char(bytes[at + 60] ^ 0x21);
            }
            Put(Path("bad.vq3"), bytes);

            NewDocument();
            boxes_.clear();
            ASSERT_EQ(Open("bad.vq3", mode), 1) << NATIVE_LastReadReport();
            EXPECT_EQ(Holders().size(), size_t(c.solids)) << "they stay";
            ASSERT_EQ(boxes_.size(), 1u);
            EXPECT_NE(boxes_[0].text.find(c.said), std::string::npos) << boxes_[0].text;
            EXPECT_EQ(boxes_[0].text.find("are missing: modeler data") == std::string::npos,
                      c.flavour > 5);
        }
    }
    // A sound drawing says nothing.
    NewDocument();
    AddBody(gei_test::Block(1, 1, 1));
    Save("good.vq3", 2);
    NewDocument();
    boxes_.clear();
    ASSERT_EQ(Open("good.vq3", 2), 1);
    EXPECT_TRUE(boxes_.empty());
}

// What the record framing does with data of each kind, read straight from a file.
TEST_F(FileDataTest, RecordDataOfEveryKind) {
    BODY* block = gei_test::Block(1, 2, 2);
    ENTITY_LIST list;
    list.add(block);
    std::vector<unsigned char> good;
    ASSERT_TRUE(api_save_entity_list(list, good).ok());
    api_del_entity(block);
    const std::string layer(good.begin(), good.end());
    struct Case {
        const char* name;
        short flag;
        std::string data;
        unsigned char subtype;
        short read;
        bool body;
        unsigned char status, regen;
    };
    const Case cases[] = {
        {"no data", 0, "", 50, 1, false, 0, 0},
        {"own data", 1, layer, 50, 1, true, 0, 0},
        {"cut short", 1, layer.substr(0, layer.size() - 3), 50, 0, false, 3, 1},
        {"SAT text, parametric", 1, "700 0 1 0\n@7 unknown 4 body $-1 $1 $-1 $-1 #\n", 50, 0, false,
         3, 1},
        {"SAT text, bare body", 1, "700 0 1 0\n", 16, 0, false, 3, 0},
        {"SAT binary", 1, std::string("ACIS BinaryFile\0\0\0", 18), 16, 0, false, 3, 0},
        {"nothing known", 1, "garbage", 16, 0, false, 3, 0},
        {"damaged flag", 7, layer, 16, 0, false, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        const long file = FILEIO_Handle(f);
        FILEIO_write_short(file, 2, c.flag);
        std::fwrite(c.data.data(), 1, c.data.size(), f);
        std::rewind(f);
        BodyHolder holder;
        holder.m_flags.SetSubType(c.subtype);
        EXPECT_EQ(GEI_ReadEntityData(&holder, file, 2), c.read);
        EXPECT_EQ(GEI_GetEntity(&holder) != nullptr, c.body);
        if (c.body) {
            EXPECT_NEAR(Volume(GEI_GetEntity(&holder)), 4, 1e-9);
        }
        EXPECT_EQ(holder.data.Status, c.status);
        EXPECT_EQ(holder.m_flags.regenDue, c.regen);
        if (c.body) {
            EXPECT_EQ(std::ftell(f), long(2 + c.data.size())) << "stands behind it";
        }
        std::fclose(f);
    }
}

// A save that fails is reported and answers 0 with nothing written, and the record's flag is
// rewritten to 0: the record says what it holds.
TEST_F(FileDataTest, FailedSaveAnswersZeroAndRewritesTheFlag) {
    boxes_.clear();
    BODY* block = gei_test::Block(1, 1, 1);
    BodyHolder holder;
    ENTITY* vertex = Listed(api_get_vertices, block)[0];
    holder.data.Body = vertex; // an object no save takes
    std::FILE* f = std::tmpfile();
    const long file = FILEIO_Handle(f);
    EXPECT_EQ(GEI_WriteEntity(&holder, file, 2), 0);
    EXPECT_EQ(std::ftell(f), 0) << "a failed save writes nothing";
    EXPECT_EQ(boxes_.size(), 1u) << "and is reported";
    EXPECT_EQ(GEI_WriteEntityData(&holder, file, 2), 0);
    std::fflush(f);
    EXPECT_EQ(std::ftell(f), 2);
    std::rewind(f);
    EXPECT_EQ(FILEIO_read_short(file, 2), 0);
    holder.data.Body = nullptr;
    std::fclose(f);
    api_del_entity(block);
}

TEST_F(FileDataTest, WhichEntitiesAreWritten) {
    BodyHolder live, selected, deletedAlone, container, member;
    selected.m_flags.selected = 1;
    deletedAlone.m_flags.deleted = 1;
    container.m_flags.SetSubType(53);
    member.m_flags.membership = 1;
    EXPECT_EQ(FileThisEntity(nullptr, 1), 0);
    EXPECT_EQ(FileThisEntity(&live, 1), 1);
    EXPECT_EQ(FileThisEntity(&live, 3), 0);
    EXPECT_EQ(FileThisEntity(&selected, 3), 1);
    EXPECT_EQ(FileThisEntity(&member, 5), 0);
    EXPECT_EQ(FileThisEntity(&live, 5), 1);

    for (BodyHolder* h : {&live, &deletedAlone, &container})
        GEI_AssignBody(h, gei_test::Block(1, 1, 1), 0);
    std::FILE* f = std::tmpfile();
    const long file = FILEIO_Handle(f);
    EXPECT_EQ(GEI_WriteEntity(&live, file, 2), 1);
    const long after = std::ftell(f);
    EXPECT_GT(after, 0);
    EXPECT_EQ(GEI_WriteEntity(&deletedAlone, file, 2), 0) << "nothing live reaches it";
    EXPECT_EQ(GEI_WriteEntity(&container, file, 2), 0) << "a history container";
    EXPECT_EQ(std::ftell(f), after);
    std::fclose(f);

    EntData line;
    line.m_flags.SetType(ENT_LINE);
    GenericClass kept;
    kept.m_sourceType = ENT_SOLID;
    EXPECT_EQ(gei_HasAcisData(&live), 1);
    EXPECT_EQ(gei_HasAcisData(&kept), 1);
    EXPECT_EQ(gei_HasAcisData(&line), 0);

    // A curve exploded from a solid's edge writes its edge like any modeler curve, but reading
    // binds nothing to it: it rebuilds its edge from the solid.
    ACurveClass exploded;
    exploded.m_flags.SetSubType(ACURVE_EDGE);
    exploded.S4 = 1;
    EXPECT_EQ(gei_HasAcisData(&exploded), 0);
    EDGE* edge = nullptr;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(0, 0, 0), SPAposition(1, 0, 0), edge).ok());
    GEI_SetEntity(&exploded, edge);
    std::FILE* g = std::tmpfile();
    const long out = FILEIO_Handle(g);
    EXPECT_EQ(GEI_WriteEntity(&exploded, out, 2), 1);
    GEI_SetEntity(&exploded, nullptr);
    std::rewind(g);
    EXPECT_EQ(GEI_ReadEntity(&exploded, out, 2), 1);
    EXPECT_EQ(GEI_GetEntity(&exploded), nullptr);
    std::fclose(g);
    api_del_entity(edge);
    ACurveClass plain;
    EXPECT_EQ(gei_HasAcisData(&plain), 1);
}

// A block of SAT data that cannot be read (its body points to a record it lacks): its entities
// stay, unreadable, parametric ones due for regeneration, and the reader is told the section
// is missing.
TEST_F(FileDataTest, SatBlockLeavesItsEntitiesUnreadableNotDeleted) {
    NewDocument();
    auto* bare = Add<BodyHolder>();
    auto* feature = Add<BodyHolder>();
    feature->m_flags.SetSubType(50);
    const std::string sat = "700 0 2 0\n@7 unknown 4 body $-1 $1 $-1 $-1 #\nEnd-of-ACIS-data\n";
    std::FILE* f = std::tmpfile();
    const long file = FILEIO_Handle(f);
    for (BodyHolder* h : {bare, feature}) {
        FILEIO_write_pointer(file, 2, 1);
        std::rewind(f);
        GEI_ReadPlaceholder(h, file, 2);
        std::rewind(f);
        EXPECT_TRUE(GEI_HasPlaceholder(h));
    }
    std::fwrite(sat.data(), 1, sat.size(), f);
    std::fseek(f, 4, SEEK_SET);
    FileNameSpec spec("old.vq3");
    EXPECT_EQ(GEI_ReadSAT(spec, file, 1, nullptr, 0, long(sat.size())), 0);
    EXPECT_EQ(Entities().size(), 2u);
    for (BodyHolder* h : {bare, feature}) {
        EXPECT_EQ(h->data.Status, 3);
        EXPECT_EQ(GEI_GetEntity(h), nullptr);
        EXPECT_EQ(h->m_flags.deleted, 0);
        EXPECT_FALSE(GEI_HasPlaceholder(h));
    }
    EXPECT_EQ(bare->m_flags.regenDue, 0);
    EXPECT_EQ(feature->m_flags.regenDue, 1);
    std::fclose(f);
}

// Solids keep their subtypes through a whole file: a bent solid (50) with the solid it bends,
// a primitive block (100), which has no parents, and a bare solid (16). A feature whose data
// cannot be read comes back unreadable and due for regeneration; a bare solid unreadable only.
TEST_F(FileDataTest, SolidsKeepTheirSubtypesThroughAFile) {
    for (char mode : {char(2), char(1)}) {
        SCOPED_TRACE(int(mode));
        NewDocument();
        BodyHolder* base = AddBody(gei_test::Block(2, 2, 2));
        BodyHolder* bent = AddBody(gei_test::Block(1, 2, 3));
        bent->m_flags.SetSubType(50);
        ASSERT_EQ(LINK_AddPCLink(base, bent, LINK_SOLID_BEND, 0, LINK_CLASS_FEATURE), 1);
        BodyHolder* block = AddBody(gei_test::Block(1, 1, 4));
        block->m_flags.SetSubType(100);
        Save("kinds.vq3", mode);

        NewDocument();
        ASSERT_EQ(Open("kinds.vq3", mode), 1) << NATIVE_LastReadReport();
        std::vector<BodyHolder*> read = Holders();
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(read[0]->m_flags.subtype, 16);
        EXPECT_EQ(read[1]->m_flags.subtype, 50);
        EXPECT_EQ(read[2]->m_flags.subtype, 100);
        EXPECT_NEAR(Volume(GEI_GetEntity(read[1])), 6, 1e-9);
        EXPECT_NEAR(Volume(GEI_GetEntity(read[2])), 4, 1e-9);
        for (BodyHolder* h : read) {
            EXPECT_EQ(h->data.Status, 0);
            EXPECT_EQ(h->m_flags.regenDue, 0);
        }

        // Damage every solid's data: all are unreadable, the features due for regeneration.
        std::string bytes = Contents(Path("kinds.vq3"));
        for (size_t at = bytes.find("QMBREP\r\n"); at != std::string::npos;
             at = bytes.find("QMBREP\r\n", at + 8))
            bytes[at + 60] = char(bytes[at + 60] ^ 0x21);
        Put(Path("kinds.vq3"), bytes);
        NewDocument();
        ASSERT_EQ(Open("kinds.vq3", mode), 1) << NATIVE_LastReadReport();
        read = Holders();
        ASSERT_EQ(read.size(), 3u);
        for (BodyHolder* h : read) {
            EXPECT_EQ(GEI_GetEntity(h), nullptr);
            EXPECT_EQ(h->data.Status, 3);
        }
        EXPECT_EQ(read[1]->m_flags.subtype, 50);
        EXPECT_EQ(read[2]->m_flags.subtype, 100);
        EXPECT_EQ(read[0]->m_flags.regenDue, 0);
        EXPECT_EQ(read[1]->m_flags.regenDue, 1);
        EXPECT_EQ(read[2]->m_flags.regenDue, 1);
    }
}

// With the check on open, sound data is bound as without it.
TEST_F(FileDataTest, CheckOnOpenBindsSoundData) {
    EXPECT_EQ(GEI_CheckOnOpen(), 0) << "off unless set";
    NewDocument();
    AddBody(FilletedBox());
    Save("checked.vq3", 2);
    GEI_SetCheckOnOpen(1);
    NewDocument();
    ASSERT_EQ(Open("checked.vq3", 2), 1) << NATIVE_LastReadReport();
    const std::vector<BodyHolder*> read = Holders();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->data.Status, 0);
    EXPECT_NEAR(Volume(GEI_GetEntity(read[0])), kFilletedVolume, 1e-6);
}

// The older flavours write their bodies as SAT in the block at the end (0 and 5); every body
// comes back with its volume and ids.
TEST_F(FileDataTest, OlderFlavoursCarrySatThatOpensWithEveryBody) {
    for (short flavour : {short(0), short(5)}) {
        for (char mode : {char(2), char(1)}) {
            SCOPED_TRACE(std::to_string(flavour) + (mode == 1 ? " text" : " binary"));
            NewDocument();
            BodyHolder* a = AddBody(FilletedBox());
            AddBody(gei_test::Block(1, 2, 3));
            ENTITY_LIST faces;
            api_get_faces(GEI_GetEntity(a), faces);
            const long id = GEI_GetId(faces[0]);
            const std::string bytes = Save("sat.vq3", mode, flavour);
            EXPECT_NE(bytes.find("End-of-ACIS-data"), std::string::npos);
            EXPECT_EQ(bytes.find("QMBREP"), std::string::npos);
            NewDocument();
            boxes_.clear();
            ASSERT_EQ(Open("sat.vq3", mode), 1) << NATIVE_LastReadReport();
            const std::vector<BodyHolder*> read = Holders();
            ASSERT_EQ(read.size(), 2u);
            EXPECT_NEAR(Volume(GEI_GetEntity(read[0])), kFilletedVolume, 1e-9);
            EXPECT_NEAR(Volume(GEI_GetEntity(read[1])), 6, 1e-9);
            ENTITY_LIST back;
            api_get_faces(GEI_GetEntity(read[0]), back);
            bool found = false;
            for (int i = 0; i < back.count(); ++i)
                found = found || GEI_GetId(back[i]) == id;
            EXPECT_TRUE(found);
            EXPECT_TRUE(boxes_.empty());
        }
    }
}

// A solid whose record carries no edge and face ids (these records carry none) takes them
// from its body once read, in the body's order, from the record's data or the block's.
TEST_F(FileDataTest, ASolidReadWithoutItsIdsTakesThemFromItsBody) {
    auto listed = [](kvoList const* ids) {
        std::vector<long> out;
        for (long i = 0; ids && i < ids->Qty(); ++i)
            out.push_back(*static_cast<const int32_t*>(ids->Data(i)));
        return out;
    };
    for (short flavour : {short(10), short(5)}) {
        SCOPED_TRACE(flavour);
        NewDocument();
        AddBody(FilletedBox());
        Save("ids.vq3", 2, flavour);
        NewDocument();
        ASSERT_EQ(Open("ids.vq3", 2), 1) << NATIVE_LastReadReport();
        const std::vector<BodyHolder*> read = Holders();
        ASSERT_EQ(read.size(), 1u);
        ENTITY* body = GEI_GetEntity(read[0]);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(listed(read[0]->data.FaceIds), Ids(Listed(api_get_faces, body)));
        EXPECT_EQ(listed(read[0]->data.EdgeIds), Ids(Listed(api_get_edges, body)));
        EXPECT_EQ(listed(read[0]->data.FaceIds).size(), 7u);
    }
}

// In the records of flavours 6 to 8 the data is SAT too, read exactly: the stream stands right
// behind it afterwards.
TEST_F(FileDataTest, RecordSlotsOfTheOlderFlavoursHoldSat) {
    for (short flavour : {short(6), short(7), short(8), short(10)}) {
        SCOPED_TRACE(flavour);
        FILE_SetExportFlavor(flavour);
        NewDocument();
        BodyHolder* a = AddBody(FilletedBox());
        std::FILE* f = std::tmpfile();
        const long file = FILEIO_Handle(f);
        ASSERT_EQ(GEI_WriteEntityData(a, file, 2), 1);
        FILEIO_write_short(file, 2, 4321);
        std::fflush(f);
        std::string bytes;
        std::rewind(f);
        for (int c; (c = std::fgetc(f)) != EOF;)
            bytes += char(c);
        EXPECT_EQ(bytes.find("End-of-ACIS-data") != std::string::npos, flavour <= 8);
        std::rewind(f);
        BodyHolder* b = AddBody(nullptr);
        ASSERT_EQ(GEI_ReadEntityData(b, file, 2), 1);
        EXPECT_EQ(FILEIO_read_short(file, 2), 4321);
        EXPECT_NEAR(Volume(GEI_GetEntity(b)), kFilletedVolume, 1e-9);
        std::fclose(f);
    }
    FILE_SetExportFlavor(10);
}

// With "SaveWithSATFile" a binary drawing starts with its bodies as SAT text and its mark; the
// reader steps over them and reads the drawing itself.
TEST_F(FileDataTest, TheSatPrefixIsWrittenAndSkipped) {
    for (short on : {short(1), short(0)}) {
        SCOPED_TRACE(on);
        prefs->m_filing->m_saveWithSATFile = on;
        NewDocument();
        AddBody(FilletedBox());
        const std::string bytes = Save("prefix.vq3", 2, 10);
        prefs->m_filing->m_saveWithSATFile = 0;
        EXPECT_EQ(bytes.rfind("1300 0 1 0\n", 0) == 0, on == 1);
        EXPECT_EQ(bytes.find("End-of-ACIS-data\n\nEnd-of-ACIS-ASCII-data\n") != std::string::npos,
                  on == 1);
        if (on) {
            ENTITY_LIST prefix;
            ASSERT_TRUE(
                api_restore_entity_list(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.find("End-of-ACIS-ASCII-data"), prefix)
                    .ok());
            ASSERT_EQ(prefix.count(), 1);
            EXPECT_NEAR(Volume(prefix[0]), kFilletedVolume, 1e-9);
            api_del_entity(prefix[0]);
        }
        NewDocument();
        ASSERT_EQ(Open("prefix.vq3", 2), 1) << NATIVE_LastReadReport();
        ASSERT_EQ(Holders().size(), 1u);
        EXPECT_NEAR(Volume(GEI_GetEntity(Holders()[0])), kFilletedVolume, 1e-9);
    }
}

std::string WrittenSat(short allCurves = 1) {
    std::FILE* f = std::tmpfile();
    const long file = FILEIO_Handle(f);
    EXPECT_EQ(GEI_WriteSAT(file, allCurves, 1, 1, 7, 0, 2, 0, 1, 1, 0), 1);
    std::fflush(f);
    std::string out;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;)
        out += char(c);
    std::fclose(f);
    return out;
}

// Export in the display unit: coordinates scaled, the units written, the drawing untouched.
TEST_F(FileDataTest, SatExportWritesTheDisplayUnitAndLeavesTheBodies) {
    struct Case {
        short unit;
        const char* units;
        double scale; // of the geometry
    };
    const Case cases[] = {
        {1, "25.4 ", 1.0},       {4, "1.0 ", 25.4},  {2, "304.8 ", 1.0 / 12},
        {3, "304.8 ", 1.0 / 12}, {5, "10.0 ", 2.54}, {6, "1000.0 ", 0.0254},
    };
    NewDocument();
    BodyHolder* block = AddBody(gei_test::Block(1, 2, 3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        prefs->m_units->m_unitType = c.unit;
        const std::string sat = WrittenSat();
        const size_t line3 = sat.find('\n', sat.find('\n') + 1) + 1;
        EXPECT_EQ(sat.substr(line3, std::strlen(c.units)), c.units);
        ENTITY_LIST back;
        ASSERT_TRUE(api_restore_entity_list(reinterpret_cast<const unsigned char*>(sat.data()),
                                            sat.size(), back)
                        .ok());
        ASSERT_EQ(back.count(), 1);
        const double v = 6 * c.scale * c.scale * c.scale;
        EXPECT_NEAR(Volume(back[0]), v, 1e-9 * v);
        api_del_entity(back[0]);
        EXPECT_NEAR(Volume(GEI_GetEntity(block)), 6, 1e-12);
    }
    // The drawing's other curves go in as edges when asked for.
    prefs->m_units->m_unitType = 1;
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    for (short all : {short(1), short(0)}) {
        SCOPED_TRACE(all);
        const std::string sat = WrittenSat(all);
        ENTITY_LIST back;
        ASSERT_TRUE(api_restore_entity_list(reinterpret_cast<const unsigned char*>(sat.data()),
                                            sat.size(), back)
                        .ok());
        EXPECT_EQ(back.count(), all ? 2 : 1);
        for (int i = 0; i < back.count(); ++i)
            api_del_entity(back[i]);
    }
    prefs->m_units->m_unitType = 1;
}

// Import scales by the header's units, reads every line end where the file lies, and turns
// closed bodies into bare solids, open ones into grouped surfaces; wires are refused.
TEST_F(FileDataTest, SatImportMakesSolidsSurfacesAndRefusesWires) {
    auto write = [&](const char* name, ENTITY* e, double units, const char* line_end) {
        FileInfo info;
        info.set_units(units);
        EXPECT_TRUE(api_set_file_info(FileUnits, info).ok());
        ENTITY_LIST list;
        list.add(e);
        std::vector<unsigned char> data;
        EXPECT_TRUE(api_save_entity_list_sat(list, false, data).ok());
        info.set_units(25.4);
        EXPECT_TRUE(api_set_file_info(FileUnits, info).ok());
        std::string s;
        for (unsigned char ch : data)
            s += ch == '\n' ? std::string(line_end) : std::string(1, char(ch));
        Put(Path(name), s);
        return FileNameSpec(Path(name).c_str());
    };
    auto solids = [&] {
        std::vector<EntData*> out;
        for (EntData* e : Entities())
            if (e->m_flags.type == ENT_SOLID && e->m_flags.subtype == 16) out.push_back(e);
        return out;
    };
    struct Case {
        const char* name;
        double units;
        const char* header; // the header's units as written over those saved, when given
        const char* end;
        double side, volume;
    };
    const double big = 25.4 * 25.4 * 25.4;
    const Case cases[] = {
        {"mm.sat", 1.0, nullptr, "\r\n", 1, 1.0 / big},
        {"inch.sat", 25.4, nullptr, "\n", 1, 1.0},
        {"cr.sat", 25.4, nullptr, "\r", 1, 1.0},
        // Only "no units" (-1) reads as millimetres; a factor that is not positive is none.
        {"none.sat", 25.4, "-1", "\n", 25.4, 1.0},
        {"zero.sat", 25.4, "0", "\n", 25.4, big},
        {"negative.sat", 25.4, "-5", "\n", 25.4, big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        FileNameSpec spec = write(c.name, gei_test::Block(c.side, c.side, c.side), c.units, c.end);
        if (c.header) {
            std::string sat = Contents(Path(c.name));
            sat.replace(sat.find('\n', sat.find('\n') + 1) + 1, 4, c.header);
            Put(Path(c.name), sat);
        }
        ASSERT_EQ(GEI_ReadSAT(spec, 0, 1, nullptr, 0), 1);
        const std::vector<EntData*> made = solids();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(Volume(GEI_GetEntity(made[0])), c.volume, 1e-9 * c.volume);
        ENTITY_LIST faces;
        api_get_faces(GEI_GetEntity(made[0]), faces);
        EXPECT_GT(GEI_GetId(faces[0]), 0);
    }
    // Nothing was set beside the files.
    for (const char* n : {"tmp312mm.sat", "tmp312inch.sat", "tmp312cr.sat"})
        EXPECT_NE(access(Path(n).c_str(), F_OK), 0) << n;

    // An open body of three faces: three surfaces in one new group, and the group's alert.
    NewDocument();
    BODY* block = gei_test::Block(1, 1, 1);
    ENTITY_LIST faces;
    api_get_faces(block, faces);
    FACE* three[] = {static_cast<FACE*>(faces[0]), static_cast<FACE*>(faces[2]),
                     static_cast<FACE*>(faces[3])};
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_sheet_from_ff(3, three, sheet).ok());
    FileNameSpec open = write("open.sat", sheet, 25.4, "\n");
    boxes_.clear();
    ASSERT_EQ(GEI_ReadSAT(open, 0, 1, nullptr, 0), 1);
    int surfaces = 0, groups = 0;
    for (EntData* e : Entities()) {
        surfaces += e->m_flags.type == ENT_ASURF && e->m_flags.subtype == 225;
        groups += e->m_flags.type == ENT_GROUP;
    }
    EXPECT_EQ(surfaces, 3);
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(boxes_.size(), 1u);

    // A body of one edge becomes a curve; a lone wire is refused, with its alert.
    NewDocument();
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(0, 0, 0), SPAposition(1, 0, 0), line).ok());
    FileNameSpec wire = write("wire.sat", line, 25.4, "\n");
    boxes_.clear();
    EXPECT_EQ(GEI_ReadSAT(wire, 0, 1, nullptr, 0), 1);
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_EQ(Entities()[0]->ClassType(), ENT_CLASS_CURVE);
    EXPECT_TRUE(boxes_.empty());
    std::vector<unsigned char> data;
    ENTITY_LIST one;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(0, 0, 0), SPAposition(2, 0, 0), line).ok());
    one.add(line);
    ASSERT_TRUE(api_save_entity_list_sat(one, false, data).ok());
    ENTITY_LIST back;
    ASSERT_TRUE(api_restore_entity_list(data.data(), data.size(), back).ok());
    WIRE* lone = static_cast<BODY*>(back[0])->wire();
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(AddNewEntity(lone, 0), 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(Entities().size(), 1u);
    api_del_entity(back[0]);
}

// A body of edges alone becomes a modeler curve holding the body, straight or read from a file.
TEST_F(FileDataTest, AWireBodyIsWrappedAsAModelerCurve) {
    NewDocument();
    const Pt3D corner[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_PtsToWire(corner, 3, 0, 0, wire), 1);
    ENTITY_LIST one;
    one.add(wire);
    std::vector<unsigned char> data;
    ASSERT_TRUE(api_save_entity_list_sat(one, false, data).ok());
    Put(Path("wire.sat"), std::string(data.begin(), data.end()));
    FileNameSpec file(Path("wire.sat").c_str());

    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "from a file" : "a body");
        SolidClass* solid = nullptr;
        ASurfClass* surface = nullptr;
        ACurveClass* curve = nullptr;
        const short got = fromFile ? GEI_ReadEntFromSAT(&file, &solid, &surface, &curve)
                                   : GEI_GetEntFromBody(wire, &solid, &surface, &curve);
        ASSERT_EQ(got, 1);
        EXPECT_EQ(solid, nullptr);
        EXPECT_EQ(surface, nullptr);
        ASSERT_NE(curve, nullptr);
        std::unique_ptr<ACurveClass> owned(curve);
        EXPECT_EQ(curve->m_flags.type, ENT_ACURVE);
        ASSERT_NE(GEI_GetEntity(curve), nullptr);
        if (!fromFile) {
            EXPECT_EQ(GEI_GetEntity(curve), wire);
        }
        // Regenerated: it has display points along its (first) edge.
        Pt3D lo, hi;
        curve->CalcExtents(1);
        curve->GetExtents(1, &lo, &hi);
        EXPECT_NEAR(lo.x, 0, 1e-9);
        EXPECT_NEAR(hi.x, 1, 1e-9);
    }
    EXPECT_TRUE(Entities().empty()) << "nothing is inserted";
}

// File type 4: the drawing exported as SAT through its writer is recognised and inserted into
// another drawing by the file commands, and one undo takes it out again.
TEST_F(FileDataTest, SatFilesAreWrittenRecognisedAndInsertedAsOneUndoStep) {
    NewDocument();
    AddBody(FilletedBox(), RGB8(255, 0, 0));
    FileNameSpec out(Path("part.sat").c_str());
    ASSERT_TRUE(FILE_GetFormatWriter(4));
    FILE_GetFormatWriter(4)(out, 1);
    ASSERT_TRUE(FILE_GetFormatRecogniser(4)(out));
    FileNameSpec drawing(Path("sat.vq3").c_str());
    Save("sat.vq3", 2);
    EXPECT_FALSE(FILE_GetFormatRecogniser(4)(drawing));

    NewDocument();
    AddBody(gei_test::Block(1, 1, 1));
    const size_t before = Entities().size();
    UndoList steps;
    UndoList* const kept = undo;
    undo = &steps;
    struct PutBack {
        UndoList* was;
        ~PutBack() { undo = was; }
    } put_back{kept};
    ASSERT_EQ(FILE_ReadExplicit(out, 4, FILE_OPEN_INSERT), 1);
    ASSERT_EQ(Entities().size(), before + 1);
    EntData* made = Entities().back();
    EXPECT_EQ(made->m_flags.type, ENT_SOLID);
    EXPECT_EQ(made->m_flags.subtype, 16);
    EXPECT_NEAR(Volume(GEI_GetEntity(made)), kFilletedVolume, 1e-9);
    EXPECT_EQ(made->Color().red, 255);
    EXPECT_EQ(steps.UndoCount(), 1);
    steps.PerformUndo(0);
    size_t live = 0;
    for (EntData* e : Entities())
        live += e->m_flags.deleted == 0;
    EXPECT_EQ(live, before);
}

// A SAT export carries the drawing's points as lone vertices, its modeler curves and its other
// curves as edges, with a progress display; the import makes them points and curves again.
TEST_F(FileDataTest, SatCarriesPointsModelerCurvesAndCurvesThereAndBack) {
    NewDocument();
    AddBody(gei_test::Block(1, 1, 1));
    Add<PointClass>(Pt3D(4, 5, 6));
    EDGE* arc = nullptr;
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(10, 0, 0), SPAunit_vector(0, 0, 1),
                                  SPAvector(2, 0, 0), 1.0, 0.0, kPi / 2, arc)
                    .ok());
    auto* modelerCurve = Add<ACurveClass>();
    GEI_SetEntity(modelerCurve, arc);
    Add<TestLine>(Pt3D(0, 0, 5), Pt3D(3, 0, 5));
    FileNameSpec out(Path("mixed.sat").c_str());
    const long shows = promptState.statusShows;
    ASSERT_EQ(GEI_WriteSATFile(out, 1, 7, 0), 1);
    EXPECT_GE(promptState.statusShows - shows, 4) << "the export shows its progress";
    EXPECT_TRUE(promptState.statusText.empty()) << "and clears it";

    NewDocument();
    const long before = promptState.statusShows;
    ASSERT_EQ(GEI_ReadSAT(out, 0, 1, nullptr, 0), 1);
    EXPECT_GT(promptState.statusShows, before) << "the import shows its progress";
    int solids = 0, points = 0, arcs = 0, lines = 0;
    for (EntData* e : Entities()) {
        switch (e->m_flags.type) {
        case ENT_SOLID:
            ++solids;
            break;
        case ENT_POINT:
            ++points;
            EXPECT_NEAR((e->m_pts[0] - Pt3D(4, 5, 6)).length(), 0, 1e-9);
            break;
        case ENT_CIRCLE:
            ++arcs;
            EXPECT_NEAR(static_cast<CurveClass*>(e)->GetCurveLength(0, 1), kPi, 1e-6);
            break;
        case ENT_LINE:
            ++lines;
            EXPECT_NEAR(static_cast<CurveClass*>(e)->GetCurveLength(0, 1), 3, 1e-9);
            break;
        default:
            ADD_FAILURE() << "an entity of type " << int(e->m_flags.type);
        }
    }
    EXPECT_EQ(solids, 1);
    EXPECT_EQ(points, 1);
    EXPECT_EQ(arcs, 1) << "the modeler curve";
    EXPECT_EQ(lines, 1);
}

// The one-entity save of the DWG writer gives a modeler curve as a wire body.
TEST_F(FileDataTest, OneEntitySavedForTheDwgWriterGivesCurvesAsWires) {
    NewDocument();
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(0, 0, 0), SPAposition(2, 0, 0), line).ok());
    auto* modelerCurve = Add<ACurveClass>();
    GEI_SetEntity(modelerCurve, line);
    const std::string path = Path("one.sat");
    ASSERT_EQ(GEI_SaveEntData(path.c_str(), modelerCurve, false, 7, 0), 1);
    const std::string sat = Contents(path);
    EXPECT_NE(sat.find("wire "), std::string::npos) << sat;
    EXPECT_EQ(GEI_GetEntity(modelerCurve), line) << "the curve keeps its own edge";
}

// A file that cannot be opened says why; one that holds nothing readable says so.
TEST_F(FileDataTest, SatImportSaysWhyAFileCannotBeRead) {
    NewDocument();
    boxes_.clear();
    FileNameSpec missing(Path("missing.sat").c_str());
    EXPECT_EQ(GEI_ReadSAT(missing, 0, 1, nullptr, 0), 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].text.find("missing.sat cannot be opened"), std::string::npos)
        << boxes_[0].text;
    Put(Path("junk.sat"), "700 0 1 0\nnot a SAT file\n");
    FileNameSpec junk(Path("junk.sat").c_str());
    EXPECT_EQ(GEI_ReadSAT(junk, 0, 1, nullptr, 0), 0);
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(Entities().size(), 0u);
}

} // namespace
