// The picture entity's record in both stream forms and both versions, damaged records, the
// planes' packing, corner drags, undo of its data, copies and texture sizes.
#include "model/annotations/pict.h"

#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/geometry/matrix4.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A w x h picture whose every pixel differs (alpha too), on its default corners.
std::unique_ptr<PictClass> Striped(int w, int h) {
    // The byte at index i is (i * 37 + i / 5) modulo 256, so bytes 0, 1 and 5 are 0, 37 and 186.
    // The checks here do not stop the test, because a fatal gtest assertion cannot be used in a
    // function that returns a value.
    auto p = std::make_unique<PictClass>();
    // The width is widened before the product, so the multiplication is done in size_t and not in
    // int.
    std::vector<unsigned char> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<unsigned char>((i * 37 + i / 5) & 0xFF);
    EXPECT_TRUE(p->SetPixels(w, h, px));
    // The default corners follow the picture's size, so the pixels have to be set first. A 3 x 2
    // picture gets its corner 1 at x = 3.
    p->SetDefaultCorners();
    EXPECT_TRUE(p->BuildDisplayFromPixels());
    return p;
}

// Makes sure preferences exist, and clears the native-only switch again on leaving. The destructor
// also runs when a fatal assertion returns early, so the setting cannot leak into later tests.
struct PrefsScope {
    PrefsScope() {
        if (!prefs) PREFS_Init();
    }
    ~PrefsScope() {
        if (prefs && prefs->m_filing) prefs->m_filing->m_nativeOnly = 0;
    }
};

// Writes a picture at each save level and reads it back in the same stream mode. Level 8 yields a
// version 1 record, which holds the colour planes alone; level 9 yields version 2, which adds the
// raw pixels with alpha and the four corners.
TEST(PictRecord, PixelsAndCornersRoundTripAtVersionTwoAndPlanesAtVersionOne) {
    for (char mode : {char(1), char(2)}) {
        for (short level : {short(8), short(9)}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
            auto a = Striped(7, 3);
            a->Data().scaleToCorners = 0;
            a->DisplayMode(2);
            a->Data().source.SetFullName("/tmp/pics/shot.png");
            // The corners span 7 x 3 like the picture but lie away from the origin at z = 3, so
            // corners rebuilt from the size alone would not pass.
            const Pt3D moved[4] = {Pt3D(1, 2, 3), Pt3D(8, 5, 3), Pt3D(1, 5, 3), Pt3D(8, 2, 3)};
            a->AssignPts(moved, 4);
            ScratchStream s;
            ASSERT_EQ(a->WriteOther(s.Handle(), mode, level), ENT_READ_KEEP);
            // A marker directly behind the record. A reader that takes a byte too few or too many
            // gets something other than 777 here.
            FILEIO_write_short(s.Handle(), mode, 777);
            s.Rewind();
            PictClass b;
            ASSERT_EQ(b.ReadOther(s.Handle(), mode), ENT_READ_KEEP);
            EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777) << "aligned after the record";
            EXPECT_EQ(b.Width(), 7);
            EXPECT_EQ(b.Height(), 3);
            EXPECT_EQ(b.Data().scaleToCorners, 0);
            EXPECT_EQ(b.DisplayMode(), 2);
            EXPECT_STREQ(b.Data().source.name, "shot.png");
            EXPECT_STREQ(b.Data().source.path, "/tmp/pics/");
            ASSERT_NE(b.CGImage(), nullptr) << "the planes give the display image";
            // Sizes are compared fatally, because the loop below indexes both arrays with one
            // counter.
            ASSERT_EQ(b.Pixels().size(), a->Pixels().size());
            if (level > 8) {
                EXPECT_EQ(b.Pixels(), a->Pixels()) << "byte for byte, alpha included";
                ASSERT_EQ(b.NumDefPts, 4);
                EXPECT_EQ(b.m_pts[1].x, 8);
                EXPECT_EQ(b.m_pts[3].z, 3);
            } else {
                for (size_t i = 0; i < b.Pixels().size(); ++i) {
                    // The three planes carry no alpha, so each fourth byte comes back opaque. Byte
                    // 3 of the striped picture is 111 when written and 255 when read.
                    const unsigned char want = i % 4 == 3 ? 255 : a->Pixels()[i];
                    ASSERT_EQ(b.Pixels()[i], want) << "byte " << i;
                }
            }
        }
    }
}

// With the native-only switch on, a version 2 record still restores its pixels but has no planes
// to build a display image from. Version 1 has no other place for the pixels, so its planes are
// written despite the switch.
TEST(PictRecord, NativeOnlyLeavesOutThePlanesOfVersionTwoOnly) {
    // Declared before the assertion on the next line, since it is what creates the preferences.
    PrefsScope scope;
    ASSERT_NE(prefs, nullptr);
    prefs->m_filing->m_nativeOnly = 1;
    for (short level : {short(8), short(9)}) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto a = Striped(4, 4);
        ScratchStream s;
        ASSERT_EQ(a->WriteOther(s.Handle(), 2, level), ENT_READ_KEEP);
        s.Rewind();
        PictClass b;
        ASSERT_EQ(b.ReadOther(s.Handle(), 2), ENT_READ_KEEP);
        // 4 x 4 pixels of four bytes each, at both levels.
        EXPECT_EQ(b.Pixels().size(), 64u);
        if (level > 8)
            EXPECT_EQ(b.CGImage(), nullptr) << "pixels but no display image";
        else
            EXPECT_NE(b.CGImage(), nullptr) << "a version-1 record's planes are its pixels";
    }
}

// Packing turns a plane into pairs of a run length and a value, so it pays for long runs and
// doubles the size of a plane without repeats. The first half checks the packer itself, the second
// which form the record chose.
TEST(PictRecord, PlanesArePackedOnlyWhenNotLonger) {
    struct Case {
        const char* name;
        std::vector<unsigned char> plane;
        size_t packed;
    };
    // The sizes follow from two bytes per run: ten equal bytes give one pair, while 300 equal
    // bytes need two runs, 255 and 45, hence four bytes. Five bytes in the runs 2, 2 and 1 grow to
    // six.
    const std::vector<Case> cases = {
        {"one run", std::vector<unsigned char>(10, 7), 2},
        {"runs of two break even", {1, 1, 2, 2, 3, 3}, 6},
        {"a single odd byte costs one more", {1, 1, 2, 2, 3}, 6},
        {"a run stops at 255", std::vector<unsigned char>(300, 9), 4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto packed = PICT_PackPlane(c.plane.data(), long(c.plane.size()));
        EXPECT_EQ(packed.size(), c.packed);
        // The decoded length is the sum of the run lengths, so it must give back the size of the
        // plane.
        EXPECT_EQ(PICT_PackedLength(packed.data(), long(packed.size())), long(c.plane.size()));
    }
    // A run length of zero makes the packed data invalid, and so does a last run length without
    // its value, as in the three bytes of the next check. The temporary vector lives until the end
    // of the full expression, so its pointer stays valid during the call.
    EXPECT_EQ(PICT_PackedLength(std::vector<unsigned char>{0, 5}.data(), 2), -1);
    EXPECT_EQ(PICT_PackedLength(std::vector<unsigned char>{3, 5, 1}.data(), 3), -1);

    // In the record: a plain colour packs, noise is stored unpacked with length -w*h.
    for (bool noise : {false, true}) {
        SCOPED_TRACE(noise ? "noise" : "plain");
        auto a = noise ? Striped(5, 2) : std::make_unique<PictClass>(9, 9, 9);
        ScratchStream s;
        ASSERT_EQ(a->WriteOther(s.Handle(), 2, 9), ENT_READ_KEEP);
        s.Rewind();
        // From here the fields are read in the order they were written, most of them just to get
        // past them. A field added to the record ahead of the plane lengths needs a matching read
        // here.
        const long h = s.Handle();
        FILEIO_read_long(h, 2); // record size
        FILEIO_read_short(h, 2);
        char name[256];
        FILEIO_read_string(h, 2, name, 255);
        FILEIO_read_string(h, 2, name, 255);
        FILEIO_read_short(h, 2);
        FILEIO_read_long(h, 2);
        FILEIO_read_short(h, 2);
        FILEIO_read_long(h, 2);
        const long w = FILEIO_read_short(h, 2), ht = FILEIO_read_short(h, 2);
        FILEIO_read_char(h, 2);
        FILEIO_read_char(h, 2);
        for (int i = 0; i < 4; ++i)
            FILEIO_read_long(h, 2);
        // The three lengths stand together ahead of the plane data, so they can be read in a row.
        // The sign tells the form: positive is a packed byte count, and the 5 x 2 noise picture
        // stores -10.
        for (int c = 0; c < 3; ++c) {
            const long len = FILEIO_read_long(h, 2);
            if (noise)
                EXPECT_EQ(len, -w * ht);
            else
                EXPECT_GT(len, 0);
        }
    }
}

// A hand-made record of a 2 x 2 picture whose fields a case may spoil.
struct Fields {
    // The defaults describe a sound record. Each case changes the few fields it is about, so a
    // refusal can be traced to them.
    short version = 2;
    short width = 2, height = 2;
    // Just this length is written and no legacy bytes follow it, so a value other than zero
    // promises data the record does not have.
    int32_t legacy = 0;
    int32_t planeLength = 8; // packed: four (1, v) pairs
    std::vector<unsigned char> plane = {1, 10, 1, 20, 1, 30, 1, 40};
    // 2 x 2 pixels of four bytes.
    int32_t pixelBytes = 16;
    // The count as stated in the record; the writer puts out four points whatever it says.
    int32_t points = 4;
};

// Writes the record field by field without going through the picture class, so that stated lengths
// and actual data can disagree.
void WriteRecord(long h, char mode, Fields const& f) {
    // The start position is kept so that the record's size can be filled in at the end. The size
    // is what lets a reader find the end of a record it declines.
    const long at = FILEIO_GetDataPos(h, mode);
    FILEIO_write_short(h, mode, f.version);
    char blank[256] = {};
    FILEIO_write_string(h, mode, blank, 255);
    FILEIO_write_string(h, mode, blank, 255);
    FILEIO_write_short(h, mode, 0);
    FILEIO_write_long(h, mode, 0);
    FILEIO_write_short(h, mode, 0);
    FILEIO_write_long(h, mode, 0);
    FILEIO_write_short(h, mode, f.width);
    FILEIO_write_short(h, mode, f.height);
    FILEIO_write_char(h, mode, 1);
    FILEIO_write_char(h, mode, 1);
    for (int i = 0; i < 3; ++i)
        FILEIO_write_long(h, mode, 0);
    FILEIO_write_long(h, mode, f.legacy);
    for (int c = 0; c < 3; ++c)
        FILEIO_write_long(h, mode, f.planeLength);
    // The same bytes serve as all three planes, and their real number is written even when the
    // stated length differs.
    for (int c = 0; c < 3; ++c)
        FILEIO_write_rawdata(h, mode, f.plane.data(), long(f.plane.size()));
    // Any other version ends after the planes.
    if (f.version == 2) {
        FILEIO_write_long(h, mode, f.width);
        FILEIO_write_long(h, mode, f.height);
        FILEIO_write_long(h, mode, f.pixelBytes);
        FILEIO_write_long(h, mode, 32);
        // The pixel bytes count up from 0 to 15, so a byte's value is also its index.
        for (int i = 0; i < 16; ++i)
            FILEIO_write_char(h, mode, char(i));
        FILEIO_write_long(h, mode, f.points);
        for (int i = 0; i < 4; ++i)
            Pt3D(i, i, 0).Write(h, mode);
    }
    FILEIO_SetDataSize(h, mode, at);
}

// Each case spoils one aspect of a sound record and is tried in both stream forms. A declined
// record must leave the picture invalid and the stream at the record's end.
TEST(PictRecord, DamagedRecordsAreDeclinedAndTheStreamReadsOn) {
    struct Case {
        const char* name;
        std::function<void(Fields&)> spoil;
        short result;
    };
    const std::vector<Case> cases = {
        {"sound", [](Fields&) {}, ENT_READ_KEEP},
        {"sound unpacked planes",
         [](Fields& f) {
             // The unpacked form: minus four for the four pixels, followed by one byte per pixel.
             f.planeLength = -4;
             f.plane = {1, 2, 3, 4};
         },
         ENT_READ_KEEP},
        {"version 0", [](Fields& f) { f.version = 0; }, ENT_READ_DROP},
        {"no width", [](Fields& f) { f.width = 0; }, ENT_READ_DROP},
        {"unpacked length not -w*h",
         [](Fields& f) {
             // Three bytes cannot cover the four pixels, although length and data agree with each
             // other.
             f.planeLength = -3;
             f.plane = {1, 2, 3};
         },
         ENT_READ_DROP},
        {"packed plane decodes short",
         [](Fields& f) {
             // Three runs of one byte decode to three bytes where four are needed.
             f.planeLength = 6;
             f.plane = {1, 10, 1, 20, 1, 30};
         },
         ENT_READ_DROP},
        {"packed plane decodes long",
         [](Fields& f) {
             // Two runs of 200 decode to 400 bytes for a plane of four, which would overrun a
             // buffer of the plane's size.
             f.planeLength = 4;
             f.plane = {200, 10, 200, 20};
         },
         ENT_READ_DROP},
        {"legacy beyond the record", [](Fields& f) { f.legacy = 1 << 30; }, ENT_READ_DROP},
        {"negative legacy", [](Fields& f) { f.legacy = -5; }, ENT_READ_DROP},
        {"plane beyond the record", [](Fields& f) { f.planeLength = 1 << 29; }, ENT_READ_DROP},
        {"pixel count not w*h*4", [](Fields& f) { f.pixelBytes = 1 << 30; }, ENT_READ_DROP},
        {"point count beyond the record", [](Fields& f) { f.points = 1 << 28; }, ENT_READ_DROP},
        {"negative point count", [](Fields& f) { f.points = -1; }, ENT_READ_DROP},
    };
    for (char mode : {char(1), char(2)}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
            Fields f;
            c.spoil(f);
            ScratchStream s;
            WriteRecord(s.Handle(), mode, f);
            FILEIO_write_short(s.Handle(), mode, 777);
            s.Rewind();
            PictClass b;
            EXPECT_EQ(b.ReadOther(s.Handle(), mode), c.result);
            // Checked for declined records as well: what follows a damaged record must stay
            // readable.
            EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777);
            if (c.result == ENT_READ_KEEP) {
                EXPECT_EQ(b.Pixels().size(), 16u);
                // The value 5 shows that the pixels came from the version 2 pixel block, since the
                // planes hold 10, 20, 30 and 40.
                EXPECT_EQ(b.Pixels()[5], 5);
                EXPECT_EQ(b.NumDefPts, 4);
            } else {
                EXPECT_TRUE(b.Invalid());
            }
        }
    }
    PictClass p;
    // Stream mode 4 is not supported by the record and is declined.
    EXPECT_EQ(p.ReadOther(1, 4), ENT_READ_DROP);
}

// The translation sits in row 3 of the matrix. The other elements are left as the default
// constructor sets them, which has to be the identity for a pure move.
Matrix4 Move(double x, double y) {
    Matrix4 m;
    m(3, 0) = x;
    m(3, 1) = y;
    return m;
}

// Dragging a corner leaves the opposite one fixed and carries the two neighbours along. Moving
// corner 0 by (-2, 3) puts it at (-2, 7); corner 2 takes the new x, corner 3 the new y, and corner
// 1 stays.
TEST(PictEdit, CornerDragsKeepAParallelogram) {
    // Corners 0 UL, 1 LR, 2 LL, 3 UR of an upright 10 x 4 rectangle (y up).
    const Pt3D rect[4] = {Pt3D(0, 4, 0), Pt3D(10, 0, 0), Pt3D(0, 0, 0), Pt3D(10, 4, 0)};
    struct Case {
        const char* name;
        long corner;
        double dx, dy;
        Pt3D want[4];
    };
    // In the last case corner 0 would land at (0, 0) and corner 3 at (10, 0), exactly on corner 1.
    // The picture would have no height, so the corners are expected unchanged.
    const Case cases[] = {
        {"corner 0 up-left",
         0,
         -2,
         3,
         {Pt3D(-2, 7, 0), Pt3D(10, 0, 0), Pt3D(-2, 0, 0), Pt3D(10, 7, 0)}},
        {"corner 1 down-right",
         1,
         1,
         -1,
         {Pt3D(0, 4, 0), Pt3D(11, -1, 0), Pt3D(0, -1, 0), Pt3D(11, 4, 0)}},
        {"corner 0 pulling corner 3 onto corner 1",
         0,
         0,
         -4,
         {Pt3D(0, 4, 0), Pt3D(10, 0, 0), Pt3D(0, 0, 0), Pt3D(10, 4, 0)}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        PictClass p;
        p.AssignPts(rect, 4);
        long id = c.corner;
        p.SetSelectPIds(1, &id, 1);
        p.Modify(1, Move(c.dx, c.dy), nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(p.m_pts[i].x, c.want[i].x, 1e-9) << "corner " << i;
            EXPECT_NEAR(p.m_pts[i].y, c.want[i].y, 1e-9) << "corner " << i;
        }
    }
    // No picked corner: the whole picture moves.
    PictClass p;
    p.AssignPts(rect, 4);
    p.Modify(1, Move(5, 5), nullptr);
    EXPECT_EQ(p.m_pts[2].x, 5);
    EXPECT_EQ(p.m_pts[0].y, 9);
}

TEST(PictEdit, CopyTransformsCornersAndSharesTheImage) {
    auto a = Striped(3, 2);
    // Filled so that the later check for an empty block in the copy means something.
    a->Data().legacy = {1, 2, 3};
    EntData* e = a->Copy(Move(10, 0));
    auto* b = dynamic_cast<PictClass*>(e);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_pts[1].x, 13);
    EXPECT_EQ(b->Pixels(), a->Pixels());
    // The pointers are compared, so the copy must refer to the same image and not to an equal one.
    EXPECT_EQ(b->CGImage(), a->CGImage());
    EXPECT_TRUE(b->Data().legacy.empty());
    EXPECT_NE(b->m_flags.entityId, a->m_flags.entityId);
    // The copy belongs to the caller.
    delete e;
}

// Action numbers 0 and 17 lie outside the valid range and must leave the picture as it was. The
// second half restores the data from a raw undo block.
TEST(PictUndo, DataBlockRestoresAndActionsOutOfRangeAreNotFatal) {
    PictClass p;
    p.Data().width = 30;
    p.Data().height = 20;
    p.Undo(static_cast<UndoActionType>(0), UNDO_FLG_NONE);
    p.Undo(static_cast<UndoActionType>(17), UNDO_FLG_NONE);
    EXPECT_EQ(p.Width(), 30);

    // The block is six bytes: width and height as shorts, then one byte each for scaling to the
    // corners and for the display mode. Setting the last two bytewise makes the test independent
    // of byte order.
    short block[3] = {5, 6, 0};
    reinterpret_cast<unsigned char*>(block)[4] = 0;
    reinterpret_cast<unsigned char*>(block)[5] = 2;
    EXPECT_EQ(RestorePictData(&p, reinterpret_cast<long*>(block), 6), 1);
    EXPECT_EQ(p.Width(), 5);
    EXPECT_EQ(p.Height(), 6);
    EXPECT_EQ(p.Data().scaleToCorners, 0);
    EXPECT_EQ(p.DisplayMode(), 2);
    // An entity of another type and a missing block are both refused with 0.
    EntData other;
    EXPECT_EQ(RestorePictData(&other, reinterpret_cast<long*>(block), 6), 0);
    EXPECT_EQ(RestorePictData(&p, nullptr, 6), 0);
}

TEST(PictTexture, SidesArePowersOfTwoAndSharesTheImagesPart) {
    // A size is rounded up to the next power of two, and an exact power is kept: 2048 stays, 2049
    // becomes 4096. Zero and negative sizes give -1.
    const int table[][2] = {{300, 512},   {100, 128},   {1, 1},  {2, 2},
                            {2048, 2048}, {2049, 4096}, {0, -1}, {-3, -1}};
    for (auto const& row : table)
        EXPECT_EQ(PictClass::TextureSide(row[0]), row[1]) << row[0];
    auto p = Striped(300, 100);
    double s = 0, t = 0;
    p->SetGlTexture(&s, &t);
    // The picture fills just part of its texture, so the coordinates end at 300 / 512 and 100 /
    // 128, about 0.586 and 0.781.
    EXPECT_DOUBLE_EQ(s, 300.0 / 512);
    EXPECT_DOUBLE_EQ(t, 100.0 / 128);
    PictClass empty;
    empty.SetGlTexture(&s, &t);
    EXPECT_TRUE(empty.Invalid()) << "a texture without pixels";
}

} // namespace
