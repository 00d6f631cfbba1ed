/*
 * Checks the view list through its free functions: making the standard views, choosing, naming,
 * editing and deleting views, and writing and reading view records. The fixture points the global
 * viewlist at its own list and hooks up services, because ViewClass methods reach the list through
 * those callbacks, as when Flip needs another view. TearDown clears these globals, so one test
 * does not see the views of another. In the record tests 101 means that a record was read and 102
 * that it was damaged.
 */
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/strings/testing/teststrings.h"
#include "model/views/viewdialogs.h"
#include "model/views/viewlist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class ViewList : public ::testing::Test {
protected:
    void SetUp() override {
        viewlist = &list;
        curview = curDrawView = nullptr;
        ViewServices s;
        s.drawLimits = [](short* l, short* t, short* r, short* b) {
            *l = 0;
            *t = 0;
            *r = 400;
            *b = 300;
            return true;
        };
        // Flip reaches the list through these two: setStandardView for a view with a standard
        // opposite, dynamicView for one without.
        s.dynamicView = VIEW_GetDynamicView;
        s.setStandardView = [](short id) { VIEW_SetCurview(1, id, nullptr); };
        VIEW_SetServices(s);
    }
    void TearDown() override {
        VIEW_SetServices(ViewServices());
        viewlist = nullptr;
        curview = curDrawView = nullptr;
    }
    // VIEW_AddNewView also makes the new view current, which the deletion and editing tests rely
    // on.
    ViewClass* User(const char* name) {
        return VIEW_AddNewView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0), VIEW_ID_USER, name);
    }
    TestStringTable strings{{{563, "Dynamic"},
                             {565, "Top"},
                             {566, "Front"},
                             {567, "Isometric"},
                             {568, "Trimetric"},
                             {745, "Custom"},
                             {1757, "Front"},
                             {2139, "Bottom"},
                             {4012, "Left"},
                             {4013, "Right"},
                             {4014, "Back"},
                             {4015, "Iso (+X -Y +Z)"},
                             {4016, "Iso (+X +Y +Z)"},
                             {586, "Dynamic View"}}};
    ViewListClass list;
};

TEST_F(ViewList, StandardViewsAreMadeOnceAndReset) {
    VIEW_InitViews(0);
    ASSERT_EQ(list.Qty(), 8);
    EXPECT_EQ(curDrawView->IsSubType(255), 3); // Top is made last
    EXPECT_STREQ(curDrawView->name, "Top");
    ViewClass* front = VIEW_IdToClass(2);
    ASSERT_NE(front, nullptr);
    // The factor 4 narrows the window before the width is noted, and the rotation then tilts the
    // eye off y = -500; the second VIEW_InitViews must undo the rotation and keep the zoom.
    front->Scale(3, 4);
    const double width = front->viewMax.x - front->viewMin.x;
    front->Rotate(1, Pt3D(0, 0, 0), 30);
    ViewClass* before = curview;
    VIEW_InitViews(0);
    EXPECT_EQ(list.Qty(), 8);
    EXPECT_EQ(curview, before);
    EXPECT_DOUBLE_EQ(front->viewMax.x - front->viewMin.x, width); // the window is kept
    EXPECT_NEAR(front->eyePt.y, -500, 1e-3);                      // the orientation is reset
}

TEST_F(ViewList, TurningAViewOverUsesTheOneDynamicView) {
    VIEW_InitViews(0);
    VIEW_SetCurview(1, 3, nullptr);
    curDrawView->Flip(); // top and bottom are standard opposites
    EXPECT_EQ(curDrawView->IsSubType(255), 6);
    VIEW_SetCurview(1, 7, nullptr); // isometric has none: the dynamic view turns
    ViewClass* iso = curDrawView;
    const Pt3D eye = iso->eyePt;
    curDrawView->Flip();
    ASSERT_EQ(list.Qty(), 9);
    EXPECT_STREQ(curDrawView->name, "Dynamic View");
    EXPECT_NEAR(curDrawView->eyePt.x, -eye.x, 1e-3);
    EXPECT_NEAR(curDrawView->eyePt.z, -eye.z, 1e-3);
    EXPECT_NEAR(iso->eyePt.x, eye.x, 1e-9); // the isometric view is left as it was
    curDrawView->Rotate();
    EXPECT_EQ(list.Qty(), 9);
}

TEST_F(ViewList, NamesAreFoundIgnoringCaseInListOrder) {
    ViewClass* upper = User("Plan");
    User("plan");
    EXPECT_EQ(VIEW_FindViewName("PLAN"), upper);
    EXPECT_EQ(VIEW_FindViewName("Pla"), nullptr);
    // Mode 2 selects by name. The text matches the second view exactly, but the search ignores
    // case and stops at the first match, so "Plan" becomes current.
    EXPECT_EQ(VIEW_SetCurview(2, 0, "plan"), VIEW_ID_USER);
    EXPECT_EQ(curDrawView, upper);
}

TEST_F(ViewList, LongNamesAreCut) {
    const std::string longName(300, 'n');
    ViewClass* v = User(longName.c_str());
    EXPECT_EQ(std::strlen(v->name), 255u);
}

TEST_F(ViewList, UserViewMenuItemsAndDeletion) {
    User("A");
    ViewClass* b = User("B"); // current
    EXPECT_EQ(VIEW_UserViews().size(), 2u);
    EXPECT_EQ(VIEW_DeleteUserView("B"), 0); // the current view stays
    EXPECT_EQ(VIEW_DeleteUserView("A"), 1);
    EXPECT_EQ(VIEW_UserViews().size(), 1u);
    EXPECT_EQ(curDrawView, b);
    // The third user view of two: an empty name, the view stays, a repaint all the same.
    VIEW_Change(-3);
    EXPECT_EQ(curDrawView, b);
    EXPECT_GT(b->ChangeCount(), 0);
}

TEST_F(ViewList, ModifyingTheViewMarksTheDrawingOnlyWhenTheDialogChangedIt) {
    // Static so that the lambda can count without a capture; it outlives the test, hence the reset
    // on each run.
    static int changes = 0;
    changes = 0;
    ViewListServices l;
    l.fileChanged = [] { ++changes; };
    VIEW_SetListServices(l);
    ViewClass* v = User("A");
    std::vector<ViewClass*> edited;
    short answer = 0;
    // The slot holds a lambda that refers to locals of this test, so it must be emptied before
    // they go out of scope. It notes the view even when it answers 0 for cancelled, which is why v
    // is expected twice.
    DLG_ViewDefinitionSlot() = [&](short asNew, ViewClass* view) {
        EXPECT_EQ(asNew, 0);
        edited.push_back(view);
        if (answer) view->MakeView(Pt3D(10, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        return answer;
    };
    changes = 0;
    EXPECT_EQ(VIEW_ModifyUserView(0), 0); // cancelled
    EXPECT_EQ(changes, 0);
    answer = 1;
    EXPECT_EQ(VIEW_ModifyUserView(0), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edited, (std::vector<ViewClass*>{v, v})) << "the current view is edited";
    DLG_ViewDefinitionSlot() = nullptr;
    EXPECT_EQ(VIEW_ModifyUserView(0), 0) << "no dialog yet: nothing changes";
    curview = nullptr;
    EXPECT_EQ(VIEW_ModifyUserView(0), 0);
    // TearDown resets only the view services, so the list services are put back here.
    VIEW_SetListServices(ViewListServices());
}

TEST_F(ViewList, OrientationIdentification) {
    struct Case {
        Pt3D eye, ref, up;
        short id;
        const char* name;
    };
    // The direction decides, not the distance: an eye 10 away matches although the standard views
    // stand 500 away. Bottom is found even with the x axis as its up, and (3, 4, 5) matches
    // nothing, which gives -1 and "Custom".
    const Case cases[] = {
        {Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0), 3, "Top"},
        {Pt3D(10, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1, "Right"},
        {Pt3D(0, -10, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2, "Front"},
        {Pt3D(10, 10, 10), Pt3D(0, 0, 0), Pt3D(0, 0, 1), 30, "Iso (+X +Y +Z)"},
        {Pt3D(0, 0, -10), Pt3D(0, 0, 0), Pt3D(1, 0, 0), 6, "Bottom"},
        {Pt3D(3, 4, 5), Pt3D(0, 0, 0), Pt3D(1, 0, 0), -1, "Custom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D eye = c.eye, ref = c.ref, up = c.up;
        short id = 0;
        char name[VIEW_NAME_SIZE] = "";
        EXPECT_EQ(VIEW_GetViewIdName(eye, ref, up, &id, name), 1);
        EXPECT_EQ(id, c.id);
        EXPECT_STREQ(name, c.name);
    }
    char buf[VIEW_NAME_SIZE] = "kept";
    // An unknown id returns 0 and must not touch the buffer.
    EXPECT_EQ(VIEW_GetViewName(buf, 50), 0);
    EXPECT_STREQ(buf, "kept");
}

// Writes a record and reads it into a fresh view.
short RoundTrip(ViewClass const& v, ViewClass& out, char mode, std::string* bytes = nullptr) {
    std::FILE* f = std::tmpfile();
    // asc_Start is global and outlives a call, so it is zeroed before the write, before the read
    // and once more for whoever comes next.
    asc_Start = 0;
    VIEW_WriteRecord(v, FILEIO_Handle(f), mode);
    if (bytes) {
        // C requires a reposition between writing and reading the same stream. The copy is limited
        // to 4096 bytes, and fread moves the position, so the rewind below is needed as well.
        std::rewind(f);
        char b[4096];
        const size_t n = std::fread(b, 1, sizeof b, f);
        bytes->assign(b, n);
    }
    std::rewind(f);
    asc_Start = 0;
    const short r = VIEW_ReadRecord(out, FILEIO_Handle(f), mode);
    asc_Start = 0;
    std::fclose(f);
    return r;
}

TEST_F(ViewList, RecordRoundTrips) {
    for (char mode : {1, 2}) {
        SCOPED_TRACE(int(mode));
        ViewClass v;
        v.SetName("Plan");
        v.MakeView(Pt3D(1, 2, 30), Pt3D(1, 2, 0), Pt3D(0, 1, 0));
        v.SetWinLimits(0, 0, 400, 300);
        v.UpdateExtents(Pt3D(-5, -5, 0), Pt3D(5, 5, 0));
        v.eyeDistance = 120;
        v.fieldOfView = 0; // reads back as 60
        ViewClass r;
        ASSERT_EQ(RoundTrip(v, r, mode), 101);
        EXPECT_STREQ(r.name, "Plan");
        EXPECT_DOUBLE_EQ(r.viewMin.x, v.viewMin.x);
        EXPECT_DOUBLE_EQ(r.viewMax.y, v.viewMax.y);
        EXPECT_EQ(r.SMaxX, 400);
        EXPECT_DOUBLE_EQ(r.xScale, v.xScale);
        EXPECT_DOUBLE_EQ(r.eyeDistance, 120);
        EXPECT_DOUBLE_EQ(r.fieldOfView, 60);
        for (int i = 0; i < 8; ++i) // every slot gets the stored pair
            EXPECT_DOUBLE_EQ(r.oldViewMaxX[i], v.oldViewMaxX[0]);
        for (int k = 0; k < 4; ++k)
            EXPECT_DOUBLE_EQ(r.viewMatrixInverse(3, k), v.viewMatrixInverse(3, k));
    }
}

TEST_F(ViewList, DamagedRecordsLeaveTheView) {
    for (char mode : {1, 2}) {
        SCOPED_TRACE(int(mode));
        ViewClass v;
        v.SetName("Plan");
        std::string bytes;
        ViewClass r;
        ASSERT_EQ(RoundTrip(v, r, mode, &bytes), 101);
        // In the binary form 3 bytes end inside the 4-byte size field. Only that form is also cut
        // 9 bytes before its end.
        std::vector<size_t> cuts = {3, bytes.size() / 2};
        if (mode == 2) cuts.push_back(bytes.size() - 9);
        for (size_t cut : cuts) {
            std::string part = bytes.substr(0, cut);
            // The stream reads straight from part, so part must live until the fclose. The name
            // set beforehand shows whether a failed read wrote into its target.
            std::FILE* f = fmemopen(part.data(), part.size(), "r");
            ViewClass target;
            target.SetName("kept");
            asc_Start = 0;
            EXPECT_EQ(VIEW_ReadRecord(target, FILEIO_Handle(f), mode), 102) << cut;
            asc_Start = 0;
            std::fclose(f);
            EXPECT_STREQ(target.name, "kept");
        }
    }
}

TEST_F(ViewList, AStoredNameLongerThanTheBufferIsCutAndSkipped) {
    // A binary record whose name field holds 300 characters: the rest of the record still reads.
    ViewClass v;
    v.eyeDistance = 77;
    std::string bytes;
    ViewClass r;
    ASSERT_EQ(RoundTrip(v, r, 2, &bytes), 101);
    const size_t nameAt = 4 + 2; // size field, version
    // The name is stored as a two-byte length, high byte first, then that many characters. The
    // uint8_t casts keep a byte above 127 from turning negative before the two are joined.
    const short n = static_cast<short>((uint8_t(bytes[nameAt]) << 8) | uint8_t(bytes[nameAt + 1]));
    std::string longer = bytes.substr(0, nameAt);
    longer += char(0x01);
    longer += char(0x2C); // 300
    // The count includes the terminator: 299 letters and a zero make 0x012C = 300.
    longer += std::string(299, 'x') + '\0';
    longer += bytes.substr(nameAt + 2 + static_cast<size_t>(n));
    std::FILE* f = fmemopen(longer.data(), longer.size(), "r");
    ViewClass t;
    EXPECT_EQ(VIEW_ReadRecord(t, FILEIO_Handle(f), 2), 101);
    std::fclose(f);
    EXPECT_EQ(std::strlen(t.name), 255u);
    // eyeDistance lies behind the name, so the value 77 shows that the reader skipped all 300
    // bytes and not just the 255 it kept.
    EXPECT_DOUBLE_EQ(t.eyeDistance, 77);
}

} // namespace
