/*
 * Writes a drawing's views to bytes, reads them back into a second list and checks the result, for
 * intact and for damaged input. The fixture installs its own globals and list behind the program's
 * global pointers; Write serializes the installed list, Make installs another one, and Read fills
 * whichever list is installed at that moment. Bytes therefore have to be taken before Make
 * switches lists.
 */
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "model/globals/globals.h"
#include "model/views/viewlist.h"
#include "model/views/viewsblock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A drawing with a top view, the current one, and two named views.
class ViewsBlock : public ::testing::Test {
protected:
    void SetUp() override {
        globals = &g;
        Make(list, true);
    }
    // g and list are destroyed after this, so no global pointer may keep their addresses.
    void TearDown() override {
        viewlist = nullptr;
        curview = curDrawView = nullptr;
        globals = nullptr;
    }
    void Make(ViewListClass& l, bool named) {
        viewlist = &l;
        curview = curDrawView = nullptr;
        auto top = std::make_unique<ViewClass>();
        top->SetSubType(3);
        top->SetName("Top");
        top->MakeView(3, 0);
        top->SetWinLimits(0, 0, 400, 300);
        top->viewMax = Pt3D(400, 300, 1000);
        ViewClass* t = l.Add(std::move(top));
        VIEW_SetCurviewPtr(t); // new views take its window
        if (named) {
            VIEW_AddNewView(Pt3D(0, -10, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), VIEW_ID_USER, "Plan");
            VIEW_AddNewView(Pt3D(10, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), VIEW_ID_USER, "Side");
        }
        VIEW_SetCurviewPtr(t);
    }
    std::string Write(char mode) {
        std::FILE* f = std::tmpfile();
        asc_Start = 0;
        VIEW_WriteViews(FILEIO_Handle(f), mode);
        // The same stream goes from writing to reading, which stdio allows only after a flush or a
        // reposition.
        std::rewind(f);
        std::string bytes;
        char b[4096];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0)
            bytes.append(b, n);
        std::fclose(f);
        return bytes;
    }
    short Read(std::string bytes, char mode, short apply) {
        // fmemopen may refuse a buffer of length zero, so empty input comes from /dev/null, which
        // is at its end at once.
        std::FILE* f = bytes.empty() ? std::fopen("/dev/null", "r")
                                     : fmemopen(bytes.data(), bytes.size(), "r");
        asc_Start = 0;
        const short r = VIEW_ReadViews(FILEIO_Handle(f), mode, apply);
        asc_Start = 0;
        std::fclose(f);
        return r;
    }
    GlobalClass g;
    ViewListClass list;
};

TEST_F(ViewsBlock, NamedViewsAndTheCurrentViewRoundTrip) {
    for (char mode : {1, 2}) {
        SCOPED_TRACE(int(mode));
        SetUp();
        VIEW_SetCurview(2, 0, "Side");
        curDrawView->Zoom(3, 10, 10, 110, 60);
        const Pt3D lo = curDrawView->viewMin, hi = curDrawView->viewMax;
        const std::string bytes = Write(mode);

        ViewListClass other;
        // Repoints viewlist, so Read fills other; it starts with just "Top", and both named views
        // have to come from the bytes.
        Make(other, false);
        ASSERT_EQ(Read(bytes, mode, 1), 1);
        ASSERT_EQ(VIEW_UserViews().size(), 2u);
        EXPECT_STREQ(VIEW_UserViews()[0]->name, "Plan");
        EXPECT_STREQ(curDrawView->name, "Side");
        EXPECT_NEAR(curDrawView->viewMin.x, lo.x, 1e-9);
        EXPECT_NEAR(curDrawView->viewMax.y, hi.y, 1e-9);
        EXPECT_EQ(curDrawView->SMaxX, 400); // the window's rectangle, not the stored one
        // Reading again adds no second "Plan" (names compared exactly).
        ASSERT_EQ(Read(bytes, mode, 0), 1);
        EXPECT_EQ(VIEW_UserViews().size(), 2u);
        viewlist = &list;
    }
}

TEST_F(ViewsBlock, WithoutUserViewsTheCountIsOne) {
    ViewListClass plain;
    Make(plain, false);
    const std::string bytes = Write(2);
    ASSERT_GE(bytes.size(), 2u);
    // The count is stored high byte first: 0 then 1 is one record, although there is no named
    // view.
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(Read(bytes, 2, 1), 1);
    EXPECT_STREQ(curDrawView->name, "Top");
}

TEST_F(ViewsBlock, CountsAndDamage) {
    const std::string good = Write(2);
    struct Case {
        const char* name;
        std::string bytes;
        short result;
    };
    // 0x2711 is 10001, the first count over the limit. The explicit length keeps the zero bytes,
    // at which a plain C string would end.
    const Case cases[] = {
        {"count 0 (older files)", std::string("\0\0", 2), 1},
        {"count above 10000", std::string("\x27\x11", 2), 0},
        {"no count", std::string(), 0},
        {"truncated in a record", good.substr(0, good.size() / 2), 0},
        {"truncated in the last record", good.substr(0, good.size() - 3), 0},
        {"garbled type",
         [&] {
             std::string b = good;
             // XOR with a nonzero value changes the byte whatever it held.
             b[2 + 4 + 3] ^= 0x5A; // inside the first entity header
             return b;
         }(),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewListClass fresh;
        Make(fresh, false);
        ViewClass* current = curDrawView;
        // A copy to compare with: a failed read has to leave the current view's fields alone, not
        // just the list and the pointer.
        const ViewStruct before = *current;
        EXPECT_EQ(Read(c.bytes, 2, 1), c.result);
        if (c.result == 0) {
            EXPECT_EQ(fresh.Qty(), 1);
            EXPECT_EQ(curDrawView, current);
            EXPECT_EQ(current->viewMin.x, before.viewMin.x);
        }
    }
    // fresh dies with each round, so viewlist must not keep its address.
    viewlist = &list;
}

} // namespace
