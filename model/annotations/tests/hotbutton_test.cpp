// Hot buttons: the hit rectangle around the label, the view codes, and the record read back with
// another version declined; a sound record whose data length the record cannot hold.
#include "foundation/filestream/fileio.h"
#include "model/annotations/hotbutton.h"
#include "model/annotations/sound.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// Holds the item last handed to the changeView hook, with 0 standing for no call since the last
// reset. It sits at namespace scope so that the capture-free lambda in SetUp can write it.
short gViewItem = 0;

// Model coordinates are window pixels.
bool Identity(Pt3D const& p, short* x, short* y) {
    *x = short(p.x);
    *y = short(p.y);
    return true;
}

// The hooks are set through a free function and so outlive any one button. SetUp installs a set
// for each test, and TearDown puts a default-constructed one back so that later tests do not
// inherit it.
class HotButtons : public ::testing::Test {
protected:
    void SetUp() override {
        HotButtonViewHooks hooks;
        hooks.toWindow = Identity;
        hooks.changeView = [](short item) { gViewItem = item; };
        HOTBTN_SetViewHooks(hooks);
        gViewItem = 0;
    }
    void TearDown() override { HOTBTN_SetViewHooks(HotButtonViewHooks{}); }
};

TEST_F(HotButtons, AClickHitsWithinHalfTheLabelAndTenPixelsEachWay) {
    const Pt3D centre(100, 100, 0);
    HotButtonClass b(&centre);
    // A label 24 wide reaches 24 / 2 + 10 = 22 pixels to each side, and the bound is exclusive: 21
    // hits, 22 misses. Vertically the ten pixels stand alone, so 9 hits and 10 misses.
    b.m_data.width = 24;
    struct Case {
        short dx, dy;
        short hit;
    };
    for (Case c : {Case{0, 0, 1}, Case{21, 0, 1}, Case{-21, 0, 1}, Case{22, 0, 0}, Case{-22, 0, 0},
                   Case{0, 9, 1}, Case{0, -9, 1}, Case{0, 10, 0}, Case{0, -10, 0}}) {
        EXPECT_EQ(b.Action(short(100 + c.dx), short(100 + c.dy)), c.hit) << c.dx << "," << c.dy;
    }
}

// The layer steps are shown in the running application (they need the selection).
TEST_F(HotButtons, ViewCodesPickTheStandardViewsAndAHitWithoutActionsStillTakesTheClick) {
    // The global layer list is put aside for the test and restored on the last line. The checks
    // between are EXPECT, which carry on after a failure, so the restore is still reached.
    LayerClass* saved = layerlist;
    layerlist = nullptr;
    const Pt3D centre(50, 50, 0);
    HotButtonClass b(&centre);
    b.m_data.width = 10;
    b.m_data.actions = kHotChangeView;
    // Codes 1 to 3 give items 3 to 5 and code 4 gives item 9. Code 5 picks no view, so the hook is
    // not called and the 0 set at the top of the loop stays.
    for (auto [code, item] : {std::pair<short, short>{1, 3}, {2, 4}, {3, 5}, {4, 9}, {5, 0}}) {
        // Without this reset, code 5 would still show the 9 left by code 4.
        gViewItem = 0;
        b.m_data.viewCode = code;
        EXPECT_EQ(b.Action(50, 50), 1);
        EXPECT_EQ(gViewItem, item) << "view code " << code;
    }
    b.m_data.actions = 0;
    EXPECT_EQ(b.Action(50, 50), 1);
    layerlist = saved;
}

TEST(HotButtonRecord, FieldsRoundTripAndAnotherVersionIsDeclined) {
    for (char mode : {char(1), char(2)}) {
        HotButtonClass a;
        std::strcpy(a.m_data.label, "Top");
        a.m_data.actions = kHotChangeView;
        a.m_data.viewCode = 3;
        std::strcpy(a.m_data.layerName, "floor");
        ScratchStream s;
        ASSERT_EQ(a.WriteOther(s.Handle(), mode, 10), ENT_READ_KEEP);
        // A marker behind the record: reading 777 back shows that ReadOther consumed exactly what
        // WriteOther produced.
        FILEIO_write_short(s.Handle(), mode, 777);
        s.Rewind();
        HotButtonClass b;
        ASSERT_EQ(b.ReadOther(s.Handle(), mode), ENT_READ_KEEP);
        EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777);
        EXPECT_STREQ(b.m_data.label, "Top");
        EXPECT_EQ(b.m_data.viewCode, 3);
        EXPECT_STREQ(b.m_data.layerName, "floor");

        ScratchStream v;
        // This position goes to FILEIO_SetDataSize once the body is written, which lets a reader
        // that declines the record still arrive at the marker behind it.
        const long at = FILEIO_GetDataPos(v.Handle(), mode);
        FILEIO_write_short(v.Handle(), mode, 2);
        FILEIO_write_long(v.Handle(), mode, 5);
        FILEIO_SetDataSize(v.Handle(), mode, at);
        FILEIO_write_short(v.Handle(), mode, 777);
        v.Rewind();
        HotButtonClass c;
        EXPECT_EQ(c.ReadOther(v.Handle(), mode), ENT_READ_DROP);
        EXPECT_EQ(FILEIO_read_short(v.Handle(), mode), 777);
        EXPECT_STREQ(c.m_data.label, "HOT");
    }
}

TEST(SoundRecord, TheDataLengthIsCheckedBeforeAnythingIsAllocated) {
    for (char mode : {char(1), char(2)}) {
        // Three is the number of bytes really written; the other lengths are far too large,
        // negative, or merely beyond the end of the record.
        for (int32_t length : {int32_t(3), int32_t(1 << 30), int32_t(-4), int32_t(1000)}) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(length));
            ScratchStream s;
            const long h = s.Handle();
            const long at = FILEIO_GetDataPos(h, mode);
            FILEIO_write_short(h, mode, 1);
            // Fixed-size fields, as the record holds them.
            const char name[255] = "a.aif", path[255] = "/tmp/";
            FILEIO_write_string(h, mode, name, sizeof name);
            FILEIO_write_string(h, mode, path, sizeof path);
            FILEIO_write_short(h, mode, 0);
            FILEIO_write_long(h, mode, 0);
            FILEIO_write_short(h, mode, 0);
            FILEIO_write_long(h, mode, 0);
            FILEIO_write_char(h, mode, 0);
            FILEIO_write_long(h, mode, length);
            const unsigned char bytes[3] = {1, 2, 3};
            FILEIO_write_rawdata(h, mode, bytes, 3);
            FILEIO_write_long(h, mode, 0);
            FILEIO_SetDataSize(h, mode, at);
            FILEIO_write_short(h, mode, 777);
            s.Rewind();
            SoundClass sound;
            const short r = sound.ReadOther(h, mode);
            EXPECT_EQ(r, length == 3 ? ENT_READ_KEEP : ENT_READ_DROP);
            EXPECT_EQ(FILEIO_read_short(h, mode), 777) << "the stream reads on";
            EXPECT_EQ(sound.DataLength(), length == 3 ? 3 : 0);
        }
    }
}

} // namespace
