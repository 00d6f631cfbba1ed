// Link records in drawing files: the link section written and read back (also into a drawing
// that already holds entities), targets found again by id, the transforms of the oldest files,
// and the checks after reading.

#include "foundation/base/safemalloc.h"
#include "foundation/filestream/fileio.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/strings/testing/teststrings.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkrecords.h"
#include "model/entities/tests/document_fixture.h"
#include "model/solids/solid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Splits a drawing's round trip as the link code sees it: WriteSection leaves the link counts in
// the entities and writes the records, ReadEntities makes bare entities with the stored ids and
// counts, and LINK_ReadLinks then fills in their records. Ent is made public so that the free
// function MakeDrawing can use it.
class LinkRecords : public DocumentTest {
public:
    using DocumentTest::Ent;

protected:
    struct Written {
        int32_t id;
        int16_t linkCount;
    };

    // The entity section as the drawing writer leaves it: the link counts set, the ids noted.
    std::vector<Written> WriteSection(TempStream& s, char mode, short flavour) {
        std::vector<Written> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            // The section does not stand alone: reading relies on the count in each entity to know
            // how many records belong to it. The counts must therefore be set before anything is
            // written.
            e->m_flags.linkCount = static_cast<int16_t>(LINK_CountLinks(e));
            out.push_back({e->m_flags.entityId, e->m_flags.linkCount});
        }
        LINK_WriteLinks(1, s.Handle(), mode, flavour);
        return out;
    }
    // The entities the entity section of a read makes, with their stored ids and link counts.
    std::vector<EntData*> ReadEntities(std::vector<Written> const& section) {
        std::vector<EntData*> out;
        for (Written const& w : section) {
            // Ent gives the entity a fresh id and moves CurId on, and the stored id then replaces
            // it. The tests that read into a filled drawing depend on CurId having moved.
            EntData* e = Ent();
            e->m_flags.entityId = w.id;
            e->m_flags.linkCount = w.linkCount;
            out.push_back(e);
        }
        return out;
    }
    // Besides freeing the entities this starts the ids again, so that a drawing made next gets the
    // same ids as the one before.
    void EmptyList() {
        list_->FreeList(1);
        ENTU_ResetCurId();
    }
    // A record appended by hand (for one-sided and self records).
    static SmartStruct* Append(EntData* owner, EntData* target, unsigned char direction,
                               unsigned char kind) {
        SmartStruct* r = LINK_NewRecord();
        r->kind = kind;
        r->direction = direction;
        r->target = target;
        // -1 stands for no target. Tests that want an id leading nowhere overwrite it after the
        // call.
        r->targetId = target ? target->m_flags.entityId : -1;
        // Walks the links themselves rather than the records, so an empty list needs no case of
        // its own: tail then points at m_links.
        SmartStruct** tail = &owner->m_links;
        while (*tail)
            tail = &(*tail)->next;
        *tail = r;
        return r;
    }
};

Matrix4 SampleMatrix() {
    Matrix4 m;
    // Rows and columns weigh differently, so a transposed matrix would be noticed: (2,1) is 3 -
    // 0.25 = 2.75 while (1,2) is 1.5 - 0.5 = 1. The values are multiples of a quarter and exact in
    // binary.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m(r, c) = 1.5 * r - 0.25 * c + (r == c);
    m.Type(3);
    m.Scale(2.5);
    m.Angle(30);
    m.XAxis(Pt3D(1, 0, 0));
    m.YAxis(Pt3D(0, 1, 0.5));
    m.Origin(Pt3D(7, -8, 9));
    return m;
}

void ExpectSameMatrix(Matrix4 const& a, Matrix4 const& b, bool withOriginZ = true) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_DOUBLE_EQ(a(r, c), b(r, c)) << r << "," << c;
    EXPECT_EQ(a.Type(), b.Type());
    EXPECT_DOUBLE_EQ(a.Scale(), b.Scale());
    EXPECT_DOUBLE_EQ(a.Angle(), b.Angle());
    EXPECT_TRUE(Near(a.XAxis(), b.XAxis()));
    EXPECT_TRUE(Near(a.YAxis(), b.YAxis()));
    EXPECT_DOUBLE_EQ(a.Origin().x, b.Origin().x);
    EXPECT_DOUBLE_EQ(a.Origin().y, b.Origin().y);
    // The z of the origin is left out for a block that ends before the whole of it is stored.
    if (withOriginZ) {
        EXPECT_DOUBLE_EQ(a.Origin().z, b.Origin().z);
    }
}

// Profile -> extrusion -> fillet, the fillet an instance's source with a transform, and a text
// record on the profile.
struct Drawing {
    // The order of the members is the order of creation, so after a read the entities 0 to 3 are
    // the profile, the extrusion, the fillet and the instance.
    TestEnt *profile, *extrusion, *fillet, *instance;
};

Drawing MakeDrawing(LinkRecords& t) {
    // A braced list is evaluated from left to right, which fixes the order of the four entities
    // and of their ids.
    Drawing d{t.Ent(), t.Ent(), t.Ent(), t.Ent()};
    EXPECT_EQ(LINK_AddPCLink(d.profile, d.extrusion, LINK_PROFILE, 7, LINK_CLASS_NORMAL), 1);
    EXPECT_EQ(LINK_AddPCLink(d.extrusion, d.fillet, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE), 1);
    EXPECT_EQ(LINK_AddPCLink(d.fillet, d.instance, LINK_COPY, 0, LINK_CLASS_NORMAL), 1);
    // The transform belongs to the record in the instance that points back at the fillet; the
    // fillet's own record of the pair gets none.
    EXPECT_EQ(LINK_SetMatrix(LINK_GetLinkFromObjects(d.instance, d.fillet), SampleMatrix(), 220),
              1);
    SmartStruct* text = LINK_GetLinkFromObjects(d.profile, d.extrusion);
    // The block is longer than the text and no terminating zero is copied. dataLength alone says
    // where the text ends, so readers must build their string with a length.
    text->data = reinterpret_cast<unsigned char*>(SafeMalloc(16, SAFE_TAG_BLOCK));
    std::memcpy(text->data, "hello", 5);
    text->dataLength = 5;
    return d;
}

TEST_F(LinkRecords, TheSectionRoundTripsIntoAnEmptyDrawingKeepingTheIds) {
    TestStringTable strings({{923, "Missing"}, {924, "Reading"}, {925, "Relinking"}});
    for (char mode : {char(1), char(2)}) {
        EmptyList();
        MakeDrawing(*this);
        TempStream s;
        const std::vector<Written> section = WriteSection(s, mode, 10);
        // A known number follows the section. It reads back as 2468 only if the reader consumed
        // exactly the bytes that were written, neither more nor fewer.
        FILEIO_write_short(s.Handle(), mode, 2468);
        s.Rewind();

        EmptyList();
        std::vector<EntData*> e = ReadEntities(section);
        // Forgets earlier prompts, so the count below belongs to this read alone.
        promptState = PromptState();
        // A null third argument means that the whole list was read, so the ids are kept as stored.
        // With an entity there, as in the next test, only those after it are taken as new.
        EXPECT_EQ(LINK_ReadLinks(s.Handle(), mode, nullptr, 5, 10.0), 1);
        EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 2468) << "the section was read to its end";
        EXPECT_EQ(promptState.count, 2) << "reading and relinking, no missing target";
        for (size_t i = 0; i < e.size(); ++i) {
            EXPECT_EQ(e[i]->m_flags.entityId, section[i].id);
            EXPECT_EQ(e[i]->m_fileId, section[i].id);
        }
        // The next entity made must not get an id that was read, so CurId ends one past the
        // highest.
        EXPECT_EQ(CurId, section.back().id + 1);

        SmartStruct* profileRecord = LINK_GetLinkFromObjects(e[0], e[1]);
        ASSERT_NE(profileRecord, nullptr);
        EXPECT_EQ(profileRecord->kind, LINK_PROFILE);
        EXPECT_EQ(profileRecord->linkId, 7);
        EXPECT_EQ(profileRecord->direction, LINK_DIR_CHILD);
        ASSERT_EQ(profileRecord->dataLength, 5);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(profileRecord->data), 5), "hello");
        SmartStruct* feature = LINK_GetLinkFromObjects(e[2], e[1]);
        ASSERT_NE(feature, nullptr);
        EXPECT_EQ(feature->linkClass, LINK_CLASS_FEATURE);
        EXPECT_EQ(feature->direction, LINK_DIR_PARENT);
        SmartStruct* copy = LINK_GetLinkFromObjects(e[3], e[2]);
        ASSERT_NE(copy, nullptr);
        // On reading, the block of a transform becomes a Matrix4 and the raw data is gone, yet
        // dataLength still gives the 220 bytes it takes in a file.
        ASSERT_NE(copy->matrix, nullptr) << "a transform is held typed";
        EXPECT_EQ(copy->data, nullptr);
        EXPECT_EQ(copy->dataLength, 220);
        ExpectSameMatrix(*copy->matrix, SampleMatrix());
    }
}

TEST_F(LinkRecords, ReadIntoADrawingWithEntitiesTheIdsMoveUp) {
    for (char mode : {char(1), char(2)}) {
        EmptyList();
        MakeDrawing(*this);
        TempStream s;
        const std::vector<Written> section = WriteSection(s, mode, 10);
        s.Rewind();

        EmptyList();
        Ent();
        // The last entity the drawing had before. Everything behind it in the list counts as read.
        EntData* last = Ent();
        std::vector<EntData*> e = ReadEntities(section);
        // The amount by which the stored ids are raised. With CurId at 7, a stored id of 3 becomes
        // 10, clear of the ids already given out.
        const int32_t by = CurId; // where the construction of the read entities left it
        EXPECT_EQ(LINK_ReadLinks(s.Handle(), mode, last, 5, 10.0), 1);
        int32_t highest = 0;
        for (size_t i = 0; i < e.size(); ++i) {
            EXPECT_EQ(e[i]->m_flags.entityId, section[i].id + by);
            highest = std::max(highest, e[i]->m_flags.entityId);
            for (SmartStruct const* r = e[i]->m_links; r; r = r->next) {
                ASSERT_NE(r->target, nullptr);
                // The ids held in the records have to move with the entities. A record that kept
                // the stored id would name some other entity at the next write.
                EXPECT_EQ(r->targetId, r->target->m_flags.entityId);
            }
        }
        EXPECT_EQ(CurId, highest + 1);
        EXPECT_EQ(last->m_links, nullptr) << "the drawing's own entities are not touched";
        EXPECT_NE(LINK_GetLinkFromObjects(e[0], e[1]), nullptr);
    }
}

TEST_F(LinkRecords, MissingTargetsAreReportedOnceAndLoseTheirIds) {
    TestStringTable strings({{923, "Missing"}, {924, "Reading"}, {925, "Relinking"}});
    EmptyList();
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    ASSERT_EQ(LINK_AddPCLink(a, b, LINK_PROFILE, 0, LINK_CLASS_NORMAL), 1);
    // No entity has the ids 999 or 998, so these two records cannot be relinked. The third names
    // no target from the start and is not a missing one, yet it too must come through with -1.
    Append(a, nullptr, LINK_DIR_CHILD, LINK_PROFILE)->targetId = 999;
    Append(b, nullptr, LINK_DIR_PARENT, LINK_PROFILE)->targetId = 998;
    Append(b, nullptr, LINK_DIR_PARENT, LINK_PROFILE); // no target id at all
    TempStream s;
    const std::vector<Written> section = WriteSection(s, 2, 10);
    s.Rewind();
    EmptyList();
    std::vector<EntData*> e = ReadEntities(section);
    promptState = PromptState();
    EXPECT_EQ(LINK_ReadLinks(s.Handle(), 2, nullptr, 5, 10.0), 1);
    // One prompt for reading, one for relinking and one for the missing targets, although two
    // records lack theirs.
    EXPECT_EQ(promptState.count, 3) << "one message for all missing targets";
    EXPECT_EQ(promptState.text, "Missing");
    int withoutTarget = 0;
    for (EntData* x : e)
        for (SmartStruct const* r = x->m_links; r; r = r->next)
            if (!r->target) {
                ++withoutTarget;
                EXPECT_EQ(r->targetId, -1);
            }
    // The records without a target stay in their lists; the read does not remove them.
    EXPECT_EQ(withoutTarget, 3);
    EXPECT_NE(LINK_GetLinkFromObjects(e[0], e[1]), nullptr);
}

TEST_F(LinkRecords, ADamagedSectionFailsWithoutReadingPastItsEnd) {
    for (char mode : {char(1), char(2)}) {
        EmptyList();
        MakeDrawing(*this);
        TempStream s;
        const std::vector<Written> section = WriteSection(s, mode, 10);
        std::vector<unsigned char> bytes = s.Bytes();
        // Cuts the section in half, so it ends in the middle of what the link counts promise.
        s.SetBytes(std::vector<unsigned char>(bytes.begin(), bytes.begin() + bytes.size() / 2));
        EmptyList();
        std::vector<EntData*> e = ReadEntities(section);
        // The read reports failure but still finishes what it has. Records whose partner lay in
        // the lost half must be gone, as the loop below checks.
        EXPECT_EQ(LINK_ReadLinks(s.Handle(), mode, nullptr, 5, 10.0), 0);
        // What was read is relinked and validated: no record is left one-sided.
        for (EntData* x : e)
            for (SmartStruct const* r = x->m_links; r; r = r->next)
                if (r->target) {
                    EXPECT_NE(LINK_GetLinkFromObjects(r->target, x), nullptr);
                }

        // A link count the file cannot hold.
        EmptyList();
        // The count promises 30000 records while the stream holds a single short. The read has to
        // fail without leaving a partly filled record behind.
        std::vector<EntData*> f = ReadEntities({{1, 30000}});
        TempStream small;
        FILEIO_write_short(small.Handle(), mode, 1);
        small.Rewind();
        EXPECT_EQ(LINK_ReadLinks(small.Handle(), mode, nullptr, 5, 10.0), 0);
        EXPECT_EQ(f[0]->m_links, nullptr);
    }
}

// Targets found by id whether few or many records need a search: records to far entities in
// shuffled order, and a damaged file whose two entities share an id, where a child record takes
// the one after its owner and a parent record the one before.
TEST_F(LinkRecords, RelinkingFindsEveryTargetHoweverManyRecordsNeedASearch) {
    // Runs once with a handful of records that need a search and once with many, and both must
    // find the same targets.
    for (int scattered : {0, 40}) {
        SCOPED_TRACE(scattered);
        EmptyList();
        constexpr int kCount = 100;
        std::vector<TestEnt*> w;
        for (int i = 0; i < kCount; ++i) {
            w.push_back(Ent());
            w.back()->m_flags.entityId = 100 + i;
        }
        // The entities at 50 and 90 now share the id 5, so the id alone no longer decides. Which
        // one is meant follows from the place of the record's owner in the list.
        w[50]->m_flags.entityId = w[90]->m_flags.entityId = 5;
        auto pair = [&](int parent, int child) {
            Append(w[size_t(parent)], w[size_t(child)], LINK_DIR_CHILD, LINK_PROFILE);
            Append(w[size_t(child)], w[size_t(parent)], LINK_DIR_PARENT, LINK_PROFILE);
        };
        // 17 and 40 have no common factor, so i * 17 % 40 visits each number once: 1 goes to 17, 2
        // to 34, 3 to 11. Multiples of 5 land on themselves and are skipped, which leaves 32
        // pairs. With scattered at 0 the loop never runs, so nothing is divided by zero.
        for (int i = 0; i < scattered; ++i)
            if (int j = i * 17 % scattered; j != i) pair(j, i);
        pair(50, 55); // 55's parent record: the 5 before it
        pair(0, 57);  // moves the remembered parent away from the 5s
        pair(60, 90); // 60's child record: the 5 after it
        TempStream s;
        const std::vector<Written> section = WriteSection(s, 2, 10);
        // Targets are noted as positions in the list. Pointers change with the read, and ids could
        // not tell the two entities with id 5 apart.
        std::vector<std::vector<int>> expected;
        for (TestEnt* x : w) {
            expected.emplace_back();
            for (SmartStruct const* r = x->m_links; r; r = r->next)
                expected.back().push_back(
                    int(std::find(w.begin(), w.end(), r->target) - w.begin()));
        }
        s.Rewind();

        EmptyList();
        std::vector<EntData*> e = ReadEntities(section);
        ASSERT_EQ(LINK_ReadLinks(s.Handle(), 2, nullptr, 5, 10.0), 1);
        for (size_t i = 0; i < e.size(); ++i) {
            std::vector<int> got;
            for (SmartStruct const* r = e[i]->m_links; r; r = r->next)
                got.push_back(int(std::find(e.begin(), e.end(), r->target) - e.begin()));
            EXPECT_EQ(got, expected[i]) << "entity " << i;
        }
    }
}

// However the records around entities holding many are damaged, validation keeps exactly the
// records whose partner was there, in their order.
TEST_F(LinkRecords, ValidationAroundBigHubsKeepsExactlyTheRecordsWithPartners) {
    EmptyList();
    std::vector<TestEnt*> all;
    for (int i = 0; i < 120; ++i)
        all.push_back(Ent());
    // Odd numbers go to the hub at 60 and even ones to the hub at 0. The loop starts at 1 and
    // leaves out 60, so that no hub becomes its own member.
    TestEnt* hubs[2] = {all[0], all[60]};
    for (int i = 1; i < 120; ++i) {
        if (i == 60) continue;
        TestEnt* hub = hubs[i % 2];
        TestEnt* x = all[size_t(i)];
        // Together with the choice of hub by i % 2, this gives both hubs a mixture of all five
        // cases.
        switch (i % 5) {
        case 0: // a whole pair
            Append(hub, x, LINK_DIR_CHILD, LINK_GROUP);
            Append(x, hub, LINK_DIR_PARENT, LINK_GROUP);
            break;
        case 1: // the hub's half only
            Append(hub, x, LINK_DIR_CHILD, LINK_GROUP);
            break;
        case 2: // the member's half only
            Append(x, hub, LINK_DIR_PARENT, LINK_GROUP);
            break;
        // Both records are child records. Each points at the other's owner, but a partner has the
        // opposite direction, so both must be dropped.
        case 3: // two records of the same direction: neither is the other's partner
            Append(hub, x, LINK_DIR_CHILD, LINK_GROUP);
            Append(x, hub, LINK_DIR_CHILD, LINK_PROFILE);
            break;
        // One child record of the hub answers for both parent records of the member. Their kinds
        // differ, which does not matter for being partners, so all three stay.
        default: // a pair with a second record of the same direction
            Append(x, hub, LINK_DIR_PARENT, LINK_GROUP);
            Append(hub, x, LINK_DIR_CHILD, LINK_GROUP);
            Append(x, hub, LINK_DIR_PARENT, LINK_PROFILE);
            break;
        }
    }
    // The rule stated as a plain search, to compare with what validation does: some record of the
    // target points back with the other direction. It reads through the target, which is set for
    // every record here.
    auto hasPartner = [](EntData const* owner, SmartStruct const* r) {
        const unsigned char other =
            r->direction == LINK_DIR_CHILD ? LINK_DIR_PARENT : LINK_DIR_CHILD;
        for (SmartStruct const* q = r->target->m_links; q; q = q->next)
            if (q->target == owner && q->direction == other) return true;
        return false;
    };
    // The first hub gets 46 records: 10 from whole pairs and 12 from each of the three other cases
    // that give the hub a record. 22 of them have partners and stay.
    EXPECT_GT(LINK_CountLinks(hubs[0]), 32) << "the hubs hold many records";
    // Holds the records themselves, not copies, so the comparison also shows that validation
    // neither replaces nor reorders those it keeps. It has to be worked out before the call, which
    // removes records.
    std::vector<std::vector<SmartStruct*>> kept;
    for (TestEnt* x : all) {
        kept.emplace_back();
        for (SmartStruct* r = x->m_links; r; r = r->next)
            if (hasPartner(x, r)) kept.back().push_back(r);
    }
    LINK_ValidateLinks(nullptr, 10.0);
    for (size_t i = 0; i < all.size(); ++i) {
        std::vector<SmartStruct*> got;
        for (SmartStruct* r = all[i]->m_links; r; r = r->next)
            got.push_back(r);
        EXPECT_EQ(got, kept[i]) << "entity " << i;
    }
}

// ---- the transforms of master-version-0 files

// One binary link record of kind 66 carrying a 220-byte block.
std::vector<unsigned char> RecordWithBlock(int32_t target,
                                           std::vector<unsigned char> const& block) {
    std::vector<unsigned char> b = {LINK_COPY, LINK_DIR_PARENT, LINK_CLASS_NORMAL, 0, 1, 0, 0, 0,
                                    1};
    // The id goes out with its most significant byte first, so 258 becomes 0, 0, 1, 2. The block
    // size after it follows the same order in two bytes: 220 is 0x00, 0xDC.
    for (int i = 3; i >= 0; --i)
        b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(target) >> (8 * i)));
    b.push_back(static_cast<unsigned char>(block.size() >> 8));
    b.push_back(static_cast<unsigned char>(block.size()));
    for (int i = 0; i < 8; ++i)
        b.push_back(0);
    // An empty block gives a size of 0 and adds nothing here, which is how the tests make a record
    // without a transform.
    b.insert(b.end(), block.begin(), block.end());
    return b;
}

// Values stored the way a machine of the other byte order kept them in memory.
void PutLittle(std::vector<unsigned char>& block, size_t at, double v) {
    uint64_t bits = 0;
    // Copying the bits and shifting them out puts the least significant byte first whatever the
    // order of the machine running the test. 1.0 is 0x3FF0000000000000, so its last two bytes
    // become 0xF0 and 0x3F.
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        block[at + size_t(i)] = static_cast<unsigned char>(bits >> (8 * i));
}

void PutLittle(std::vector<unsigned char>& block, size_t at, Pt3D p) {
    // A point takes 24 bytes, x, y and z of 8 bytes each, and the offsets in OtherOrderBlock count
    // on that.
    PutLittle(block, at, p.x);
    PutLittle(block, at + 8, p.y);
    PutLittle(block, at + 16, p.z);
}

// The block of m in the other byte order, its later fields from offset `rest`.
std::vector<unsigned char> OtherOrderBlock(Matrix4 const& m, size_t rest) {
    std::vector<unsigned char> block(220, 0);
    // The sixteen values stand row by row in the first 128 bytes; element (2,1) is the tenth and
    // starts at 8 * 9 = 72.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            PutLittle(block, size_t(8 * (4 * r + c)), m(r, c));
    // The type follows in two bytes, low byte first: 0x0103 is stored as 0x03, 0x01.
    block[128] = static_cast<unsigned char>(m.Type() & 0xFF);
    block[129] = static_cast<unsigned char>(m.Type() >> 8);
    // The later fields take 8 + 8 + 3 * 24 = 88 bytes. From 132 they end exactly at 220, from 136
    // they would end at 224. They are built in a buffer of their own that is large enough, so that
    // nothing is written past the block, and then copied as far as the block goes.
    std::vector<unsigned char> tail(rest + 88, 0);
    PutLittle(tail, rest, m.Scale());
    PutLittle(tail, rest + 8, m.Angle());
    PutLittle(tail, rest + 16, m.XAxis());
    PutLittle(tail, rest + 40, m.YAxis());
    // With rest at 136 the origin starts at 200 and its z at 216, so the block keeps four of the
    // eight bytes of z. That is why this case does not compare it.
    PutLittle(tail, rest + 64, m.Origin());
    for (size_t i = rest; i < 220; ++i)
        block[i] = tail[i];
    return block;
}

TEST_F(LinkRecords, MasterVersion0TransformsOfTheOtherByteOrderAreConverted) {
    struct Case {
        // 3 has a high byte of 0 and so the later offset, 136; 0x0103 has a high byte of 1 and the
        // offset 132. Reading has to find the layout from the type alone.
        short type;
        size_t rest;  // where the block keeps the fields after the type
        bool originZ; // whether the block holds the origin's z at all
    };
    // A type whose high byte is 0 was laid out with its later fields 4 bytes further on; the
    // block then ends inside the origin.
    for (Case c : {Case{3, 136, false}, Case{0x0103, 132, true}}) {
        EmptyList();
        TestEnt* source = Ent();
        TestEnt* instance = Ent();
        Matrix4 m = SampleMatrix();
        m.Type(c.type);
        std::vector<unsigned char> bytes =
            RecordWithBlock(source->m_flags.entityId, OtherOrderBlock(m, c.rest));
        // The source's half of the pair.
        std::vector<unsigned char> child = RecordWithBlock(instance->m_flags.entityId, {});
        // The second byte of a record is its direction. RecordWithBlock makes parent records, and
        // the source needs the child half, without which validation would drop the instance's
        // record.
        child[1] = LINK_DIR_CHILD;
        TempStream s;
        s.SetBytes([&] {
            // The child record comes first because the source stands before the instance in the
            // list, and the section holds the records in the order of their entities.
            std::vector<unsigned char> all = child;
            all.insert(all.end(), bytes.begin(), bytes.end());
            return all;
        }());
        // The entities were not made by ReadEntities, so the counts are set here; each owns one of
        // the two records in the stream.
        source->m_flags.linkCount = 1;
        instance->m_flags.linkCount = 1;
        // The fourth argument is the master version, and 0 selects the handling of the oldest
        // transforms.
        ASSERT_EQ(LINK_ReadLinks(s.Handle(), 2, nullptr, 0, 1.0), 1);
        SmartStruct* r = LINK_GetLinkFromObjects(instance, source);
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->matrix, nullptr);
        ExpectSameMatrix(*r->matrix, m, c.originZ);
    }
}

// The counterpart of the test before: the same version 0, but a block already in the order of the
// file. Reading has to recognise it from its content, since swapping it as well would ruin the
// transform.
TEST_F(LinkRecords, AMasterVersion0BlockInTheFilesOwnOrderIsLeftAsRead) {
    EmptyList();
    TestEnt* source = Ent();
    TestEnt* instance = Ent();
    unsigned char image[220];
    // Makes the block with the encoder that the link code itself offers, so its byte order is the
    // one the decoder expects.
    ASSERT_EQ(LINK_EncodeMatrixImage(SampleMatrix(), image, 220), 1);
    std::vector<unsigned char> child = RecordWithBlock(instance->m_flags.entityId, {});
    child[1] = LINK_DIR_CHILD;
    std::vector<unsigned char> parent =
        RecordWithBlock(source->m_flags.entityId, std::vector<unsigned char>(image, image + 220));
    child.insert(child.end(), parent.begin(), parent.end());
    TempStream s;
    s.SetBytes(child);
    source->m_flags.linkCount = instance->m_flags.linkCount = 1;
    ASSERT_EQ(LINK_ReadLinks(s.Handle(), 2, nullptr, 0, 1.0), 1);
    SmartStruct* r = LINK_GetLinkFromObjects(instance, source);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->matrix, nullptr);
    ExpectSameMatrix(*r->matrix, SampleMatrix());
}

TEST_F(LinkRecords, OldFlavoursWriteTheTransformAsItsImage) {
    EmptyList();
    Drawing d = MakeDrawing(*this);
    (void)d;
    TempStream s;
    // The last argument is the flavour, 1 here where the other tests write 10. The section is then
    // read with master version 0 and must give the same transform.
    const std::vector<Written> section = WriteSection(s, 2, 1);
    s.Rewind();
    EmptyList();
    std::vector<EntData*> e = ReadEntities(section);
    ASSERT_EQ(LINK_ReadLinks(s.Handle(), 2, nullptr, 0, 1.0), 1);
    SmartStruct* copy = LINK_GetLinkFromObjects(e[3], e[2]);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->matrix, nullptr);
    ExpectSameMatrix(*copy->matrix, SampleMatrix());
}

TEST_F(LinkRecords, ImagesOfBothLengthsDecodeWithExplicitOffsets) {
    for (long length : {220L, 224L}) {
        // Filled with a byte other than 0, so that the 0 checked at offset 128 must have been
        // written by the encoder.
        std::vector<unsigned char> image(size_t(length), 0xEE);
        ASSERT_EQ(LINK_EncodeMatrixImage(SampleMatrix(), image.data(), length), 1);
        Matrix4 back;
        ASSERT_EQ(LINK_DecodeMatrixImage(image.data(), length, &back), 1);
        ExpectSameMatrix(back, SampleMatrix());
        EXPECT_EQ(image[128], 0);
        EXPECT_EQ(image[129], 3) << "the type, big-endian";
    }
    // The sixteen values alone need 128 bytes, so a block of 100 cannot hold an image. Both
    // directions refuse it by returning 0.
    unsigned char small[100] = {};
    Matrix4 m;
    EXPECT_EQ(LINK_EncodeMatrixImage(SampleMatrix(), small, 100), 0);
    EXPECT_EQ(LINK_DecodeMatrixImage(small, 100, &m), 0);
    const Pt3D p(1.5, -2, 1e10);
    // Swapping twice has to give the point back, and swapping once has to change it; the second
    // check rules out a function that does nothing.
    EXPECT_TRUE(Near(byteSwapPt3D(byteSwapPt3D(p)), p));
    EXPECT_FALSE(Near(byteSwapPt3D(p), p));
}

TEST_F(LinkRecords, InMode4ABareMatrixBecomesATransform) {
    EmptyList();
    TestEnt* source = Ent();
    // A solid of subtype 220, made and inserted by hand because Ent makes plain test entities.
    auto* copy = new SolidClass;
    copy->m_flags.SetSubType(220);
    thelist->Insert(copy);
    ASSERT_EQ(LINK_AddPCLink(source, copy, LINK_COPY, 0, LINK_CLASS_NORMAL), 1);
    SmartStruct* r = LINK_GetLinkFromObjects(copy, source);
    double values[16];
    for (int k = 0; k < 16; ++k)
        values[k] = 0.5 * k - 3;
    // The block is handed to the record and comes from SafeMalloc for that reason. After the read
    // it has been replaced by a Matrix4, so data is null and dataLength has gone from 128 to 220.
    r->data = reinterpret_cast<unsigned char*>(SafeMalloc(sizeof values, SAFE_TAG_BLOCK));
    std::memcpy(r->data, values, sizeof values);
    r->dataLength = sizeof values;
    for (EntData* e : {static_cast<EntData*>(source), static_cast<EntData*>(copy)})
        e->m_flags.linkCount = static_cast<int16_t>(LINK_CountLinks(e));
    // Mode 4 reads no link section: the records the entities came with are relinked.
    ASSERT_EQ(LINK_ReadLinks(0, 4, nullptr, 5, 10.0), 1);
    r = LINK_GetLinkFromObjects(copy, source);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->matrix, nullptr);
    EXPECT_EQ(r->dataLength, 220);
    EXPECT_EQ(r->data, nullptr);
    // The bare values are taken row by row: number 6 goes to element (1,2), whose value is 0.5 * 6
    // - 3 = 0.
    for (int k = 0; k < 16; ++k)
        EXPECT_DOUBLE_EQ((*r->matrix)(k / 4, k % 4), values[k]);
}

// ---- the checks after reading

TEST_F(LinkRecords, ValidationRemovesEveryOneSidedRecordHoweverMany) {
    // After the loop 75 of the others hold a record the hub does not answer, and the hub holds 75
    // that are not answered, plus one whole pair. Validation takes the hub from 76 records to 1.
    EmptyList();
    TestEnt* hub = Ent();
    std::vector<TestEnt*> others;
    for (int i = 0; i < 150; ++i) {
        TestEnt* x = Ent();
        ASSERT_EQ(LINK_AddPCLink(hub, x, LINK_PROFILE, 0, LINK_CLASS_NORMAL), 1);
        // Half lose their parent record, half the hub loses its child record.
        if (i % 2)
            LINK_RemoveOneWayLink(hub, x);
        else
            LINK_RemoveOneWayLink(x, hub);
        others.push_back(x);
    }
    TestEnt* kept = Ent();
    ASSERT_EQ(LINK_AddPCLink(hub, kept, LINK_PROFILE, 0, LINK_CLASS_NORMAL), 1);
    LINK_ValidateLinks(nullptr, 10.0);
    for (TestEnt* x : others)
        EXPECT_EQ(x->m_links, nullptr);
    EXPECT_EQ(LINK_CountLinks(hub), 1);
    EXPECT_EQ(LINK_CountLinks(kept), 1);
}

TEST_F(LinkRecords, ValidationBreaksGroupCyclesAndDropsEmptyGroups) {
    EmptyList();
    TestEnt* self = Ent();
    self->m_flags.SetType(ENT_GROUP);
    // The two records of the group at itself have opposite directions and so pass as partners of
    // each other. Looking for one-sided records would not remove them; it takes a check for groups
    // that contain themselves.
    Append(self, self, LINK_DIR_CHILD, LINK_GROUP);
    Append(self, self, LINK_DIR_PARENT, LINK_GROUP);
    TestEnt* member = Ent();
    ASSERT_EQ(LINK_AddPCLink(self, member, LINK_GROUP, 0, LINK_CLASS_NORMAL), 1);

    TestEnt* g = Ent();
    TestEnt* h = Ent();
    g->m_flags.SetType(ENT_GROUP);
    h->m_flags.SetType(ENT_GROUP);
    // g contains h and h contains g. Validation has to cut one of the two links and keep the
    // other, so that the result is a tree again.
    ASSERT_EQ(LINK_AddPCLink(g, h, LINK_GROUP, 0, LINK_CLASS_NORMAL), 1);
    ASSERT_EQ(LINK_AddPCLink(h, g, LINK_GROUP, 0, LINK_CLASS_NORMAL), 1);
    // Marks h as a member of a group. When its link to g is cut this has to go back to 0, or h
    // would claim a group it is no longer in.
    h->m_flags.membership = 1;
    TestEnt* empty = Ent();
    empty->m_flags.SetType(ENT_GROUP);

    LINK_ValidateLinks(nullptr, 10.0);
    for (SmartStruct const* r = self->m_links; r; r = r->next)
        EXPECT_NE(r->target, self) << "no record of the group points at itself";
    EXPECT_EQ(LINK_CountLinks(self), 1) << "its real member stays";
    // h is no longer a member of g; g stays a member of h.
    EXPECT_EQ(LINK_CountLinks(g, LINK_DIR_CHILD, LINK_GROUP), 0);
    EXPECT_EQ(LINK_CountLinks(h, LINK_DIR_PARENT, LINK_GROUP), 0);
    EXPECT_EQ(LINK_CountLinks(g, LINK_DIR_PARENT, LINK_GROUP), 1);
    EXPECT_EQ(h->m_flags.membership, 0);
    // A group without any member is deleted. The group called self escapes this because its real
    // member is still linked when its own records are gone.
    EXPECT_EQ(empty->m_flags.deleted, 1);
    EXPECT_EQ(self->m_flags.deleted, 0);
}

// The checks after a read reach every kind of entity they look at, wherever it stands among
// plain ones, and leave plain ones as they were: through a read and through a later check.
TEST_F(LinkRecords, TheChecksAfterAReadReachEveryKindTheyLookAt) {
    TestStringTable strings({{923, "Missing"}, {924, "Reading"}, {925, "Relinking"}});
    struct Case {
        const char* what;
        int32_t type;
        unsigned char membership;
        int32_t ownerViewId;
        // The marks are set on every entity beforehand, so a regenDue of 1 means left alone, and
        // 0, for the render properties, means cleared by the checks.
        unsigned char deleted; // after the checks
        unsigned char regenDue;
    };
    const Case cases[] = {
        {"plain", ENT_BASE, 0, 0, 0, 1},
        {"an empty group", ENT_GROUP, 0, 0, 1, 1},
        {"a member without a group", ENT_BASE, 2, 0, 1, 1},
        {"a member of the other kind", ENT_BASE, 1, 0, 0, 1},
        {"generated for a view that is gone", ENT_BASE, 0, 5, 1, 1},
        {"render properties", ENT_RENDERPROPS, 0, 0, 0, 0},
    };
    for (bool throughRead : {true, false}) {
        EmptyList();
        std::vector<EntData*> e;
        // Each case among many plain entities.
        for (Case const& c : cases)
            for (int k = 0; k < 40; ++k) {
                TestEnt* x = Ent();
                // One entity in each block of 40 carries the case and the others are plain. A
                // check that took its neighbours along, or that looked only at the start of the
                // list, would show.
                const bool it = k == 17;
                x->m_flags.type = it ? c.type : ENT_BASE;
                x->m_flags.membership = it ? c.membership : 0;
                x->m_flags.ownerViewId = it ? c.ownerViewId : 0;
                LINK_SetDueMark(x, 1);
                // No entity owns a record, so the link section is empty and the read goes straight
                // on to the checks.
                x->m_flags.linkCount = 0;
                e.push_back(x);
            }
        if (throughRead) {
            TempStream s;
            FILEIO_write_short(s.Handle(), 2, 2468);
            s.Rewind();
            EXPECT_EQ(LINK_ReadLinks(s.Handle(), 2, nullptr, 5, 10.0), 1);
        } else {
            // The same checks without a read, over the whole list, have to give the same results.
            LINK_ValidateLinks(nullptr, 10.0);
        }
        for (size_t i = 0; i < e.size(); ++i) {
            // Undoes the layout of the loop above: entity 57 is in block 57 / 40 = 1, the empty
            // group, and 57 % 40 = 17 makes it the one that carries the case.
            Case const& c = cases[i / 40];
            const bool it = i % 40 == 17;
            SCOPED_TRACE(::testing::Message()
                         << c.what << (throughRead ? " read" : " checked") << " at " << i);
            EXPECT_EQ(e[i]->m_flags.deleted, it ? c.deleted : 0);
            EXPECT_EQ(e[i]->m_flags.regenDue, it ? c.regenDue : 1);
        }
    }
}

TEST_F(LinkRecords, StepsThatLostTheirParentsBecomePlain) {
    EmptyList();
    TestEnt* profile = Ent();
    auto* step = new SolidClass;
    step->m_flags.SetSubType(221);
    thelist->Insert(step);
    auto* bare = new SolidClass;
    bare->m_flags.SetSubType(16);
    thelist->Insert(bare);
    auto* kept = new SolidClass;
    kept->m_flags.SetSubType(221);
    thelist->Insert(kept);
    ASSERT_EQ(LINK_AddPCLink(profile, kept, LINK_PROFILE, 0, LINK_CLASS_NORMAL), 1);
    // The step has a parent record, but one without a target. That does not count as a parent, so
    // the step is treated as having lost its own.
    Append(step, nullptr, LINK_DIR_PARENT, LINK_PROFILE);
    LINK_SetDueMark(step, 1);

    ASSERT_EQ(undo->InitList("Check", 1), 1);
    // The second argument asks for the changes to be recorded, which needs the undo list opened
    // just before.
    LINK_UpdateNoParents(nullptr, 1);
    undo->CloseList();
    EXPECT_EQ(step->m_flags.subtype, 16);
    // The mark goes along with the subtype: a step turned into a plain solid has nothing left to
    // regenerate from.
    EXPECT_EQ(step->m_flags.regenDue, 0);
    EXPECT_EQ(kept->m_flags.subtype, 221);
    EXPECT_EQ(bare->m_flags.deleted, 2) << "a plain solid without a body";
    // Taking the step back must restore subtype 221, which shows that the old flags were saved
    // before they were changed.
    UNDO_UndoCmd(0);
    EXPECT_EQ(step->m_flags.subtype, 221) << "recorded for undo";
}

// A split node, subtype 205, holds its piece, subtype 204, by a link of the normal class. For a
// file of version 2.61 validation raises this to the feature class.
TEST_F(LinkRecords, OldFilesRepairTheirSplitNodes) {
    EmptyList();
    auto* node = new SolidClass;
    node->m_flags.SetSubType(205);
    thelist->Insert(node);
    auto* piece = new SolidClass;
    piece->m_flags.SetSubType(204);
    thelist->Insert(piece);
    ASSERT_EQ(LINK_AddPCLink(node, piece, LINK_SOLID_SPLIT, 0, LINK_CLASS_NORMAL), 1);
    LINK_ValidateLinks(nullptr, 2.61);
    // Both halves are looked at, since a pair whose records disagree on the class would be treated
    // differently from each side.
    EXPECT_EQ(LINK_GetLinkFromObjects(node, piece)->linkClass, LINK_CLASS_FEATURE);
    EXPECT_EQ(LINK_GetLinkFromObjects(piece, node)->linkClass, LINK_CLASS_FEATURE);
}

} // namespace
