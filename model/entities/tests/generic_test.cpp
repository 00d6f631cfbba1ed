/*
 * Checks that an entity record can be kept as raw bytes and written back without its contents
 * being understood. A Recorder writes a record with a chosen body into a stream, a GenericClass
 * reads those bytes through ReadHeader, and its own output is compared with the original. The size
 * field at the start of the body decides how much is kept, so the later tests vary it: split in
 * two, zero or impossible. Saving can change the kept object, so the order of the saves matters.
 */
#include "model/entities/generic.h"

#include "entity_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using GenericTest = EntityTest;

// An entity whose own record is written by a function, framed or not.
class Recorder : public EntData {
public:
    // The body function writes everything after the header, including the size field, so a test
    // can store a size that does not match the data.
    explicit Recorder(EntType type, std::function<void(long, char)> body) : body_(std::move(body)) {
        m_flags.SetType(type);
    }
    short WriteOther(long file, char mode, short) override {
        body_(file, mode);
        return ENT_READ_KEEP;
    }

private:
    std::function<void(long, char)> body_;
};

// The position is taken before the fields and handed back after them, because the size can be set
// only once the data is written.
void Framed(long file, char mode) {
    long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 3);
    FILEIO_write_double(file, mode, 2.5);
    FILEIO_write_long(file, mode, -77);
    FILEIO_SetDataSize(file, mode, at);
}

// Each call uses a new stream, so the result holds one record and the tests can count offsets from
// either end.
std::vector<unsigned char> Record(EntData& e, char mode) {
    TempStream s;
    e.WriteHeader(s.Handle(), mode, 10);
    return s.Bytes();
}

TEST_F(GenericTest, KeepsARecordAndWritesItBackByteForByte) {
    Pt3D p(3, 4, 5);
    for (char mode : {char(2), char(1)}) {
        Recorder original(ENT_RENDERPROPS, Framed);
        original.AssignPts(&p, 1);
        original.SetName("Chrome");
        const auto bytes = Record(original, mode);

        TempStream in;
        in.SetBytes(bytes);
        GenericClass kept;
        ASSERT_EQ(kept.ReadHeader(in.Handle(), mode), ENT_READ_KEEP) << int(mode);
        EXPECT_EQ(kept.m_flags.type, ENT_GENERIC);
        EXPECT_EQ(kept.m_sourceType, ENT_RENDERPROPS);
        EXPECT_EQ(kept.m_wasGeneric, 0);
        EXPECT_GT(kept.m_size, 0);

        // The object is of the generic type in memory, but the file must get the source type. The
        // type is checked again afterwards because writing must not leave the source type behind
        // in memory.
        const auto again = Record(kept, mode);
        EXPECT_EQ(again, bytes) << "mode " << int(mode);
        EXPECT_EQ(kept.m_flags.type, ENT_GENERIC) << "type 18 in memory";
        if (mode == 2) {
            EXPECT_EQ(again.at(14), ENT_RENDERPROPS) << "the stored type in the file";
        }
        EXPECT_EQ(Record(kept, mode), bytes) << "and again";
        // The display marks every entity it redraws; a kept record is never drawn and its
        // header keeps the mark the file had.
        for (unsigned char mark : {0, 1}) {
            kept.m_flags.redrawMark = mark;
            EXPECT_EQ(Record(kept, mode), bytes) << "redraw mark " << int(mark);
            EXPECT_EQ(kept.m_flags.redrawMark, mark) << "the mark in memory stays the display's";
        }
    }
}

TEST_F(GenericTest, SplitModelRenderPropertiesRecord) {
    const unsigned char first[14] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    const unsigned char second[5] = {21, 22, 23, 24, 25};
    Recorder original(ENT_MODELRENDERPROPS, [&](long file, char mode) {
        // A size counts its own four bytes: 18 is 4 + 14, and the second part's 9 is 4 + 5.
        FILEIO_write_long(file, mode, 18);
        FILEIO_write_rawdata(file, mode, first, 14);
        FILEIO_write_long(file, mode, 4 + 5);
        FILEIO_write_rawdata(file, mode, second, 5);
    });
    const auto bytes = Record(original, 2);
    TempStream in;
    in.SetBytes(bytes);
    GenericClass kept;
    ASSERT_EQ(kept.ReadHeader(in.Handle(), 2), ENT_READ_KEEP);
    // The negative size marks the split form. It holds 14 data bytes plus the whole second part
    // with its size field, 23 in all.
    EXPECT_EQ(kept.m_size, -(14 + 9));
    EXPECT_EQ(Record(kept, 2), bytes) << "the first save reproduces the record";
    // The first save ended the split form, so this one writes a single size of 27. The length
    // stays the same because the second size field remains in place as data; only the first field
    // differs.
    const auto unified = Record(kept, 2);
    ASSERT_EQ(unified.size(), bytes.size());
    const size_t sizeField = bytes.size() - 14 - 9 - 4;
    EXPECT_EQ(Be32(unified, sizeField), 18 + 9) << "later saves write one record size";
    EXPECT_TRUE(
        std::equal(unified.begin() + sizeField + 4, unified.end(), bytes.begin() + sizeField + 4));
}

TEST_F(GenericTest, EmptyRecordWritesItsSizeAlone) {
    Recorder original(EntType(41), [](long file, char mode) { FILEIO_write_long(file, mode, 0); });
    const auto bytes = Record(original, 2);
    TempStream in;
    in.SetBytes(bytes);
    GenericClass kept;
    ASSERT_EQ(kept.ReadHeader(in.Handle(), 2), ENT_READ_KEEP);
    EXPECT_EQ(kept.m_size, 0);
    EXPECT_EQ(kept.m_data, nullptr);
    const auto again = Record(kept, 2);
    // A stored size of 0 is accepted but comes back as 4, the size field counting itself, so this
    // record is not reproduced byte for byte.
    EXPECT_EQ(Be32(again, again.size() - 4), 4);
}

TEST_F(GenericTest, ImpossibleSizesFailTheRead) {
    // Four bytes follow the size field. A size of 2 is smaller than the field itself, 1000 and the
    // largest value reach past the end, and the negative ones are no length at all; the smallest
    // has no positive counterpart in 32 bits.
    for (int32_t size : {2, -8, 1000, 0x7FFFFFFF, INT32_MIN}) {
        Recorder original(ENT_RENDERPROPS, [size](long file, char mode) {
            FILEIO_write_long(file, mode, size);
            FILEIO_write_long(file, mode, 1);
        });
        const auto bytes = Record(original, 2);
        TempStream in;
        in.SetBytes(bytes);
        GenericClass kept;
        EXPECT_EQ(kept.ReadHeader(in.Handle(), 2), ENT_READ_FAILED) << size;
    }
}

TEST_F(GenericTest, AGenericRecordKeptAgainRemembersIt) {
    GenericClass inner;
    // Makes the file hold the generic type itself, as if a kept record had been saved under it.
    // Reading it sets the flag that stayed 0 for the render properties above.
    inner.m_sourceType = ENT_GENERIC;
    const auto bytes = Record(inner, 2);
    TempStream in;
    in.SetBytes(bytes);
    GenericClass kept;
    ASSERT_EQ(kept.ReadHeader(in.Handle(), 2), ENT_READ_KEEP);
    EXPECT_EQ(kept.m_wasGeneric, 1);
    EXPECT_EQ(kept.Regen(), 1);
    EXPECT_EQ(kept.ReadOther(in.Handle(), 4), ENT_READ_DROP);
}

} // namespace
