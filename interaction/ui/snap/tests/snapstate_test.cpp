// The snap engine's switches, levels, input points and the drafting-assistant settings.

#include "foundation/basics/testing/scratchdir.h"
#include "foundation/inicache/iniutils.h"
#include "interaction/preferences/draftprefs.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/snap/testing/smartcursor_scope.h"
#include "model/dialogs/modeless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Exercises the snap engine's state without a window or events: the first fixture calls the global
// SmartCursor's methods and reads its fields straight back. Most cases turn on the split between
// userMask, the lasting switches, and workMask, the working set that UpdateInternalMasks brings
// back from them. DraftPrefsTest comes in from the other side: it writes an ini file, builds a
// preferences group from it and checks what reached SmartCursor, which that fixture then deletes
// itself.
class SnapStateTest : public ::testing::Test {
protected:
    SmartCursorScope scope_;
    // Members initialise in declaration order, so scope_ is in place before SmartCursor is
    // dereferenced here; keep the two in this order.
    SCData& sc = *SmartCursor;
};

TEST_F(SnapStateTest, StartsWithEveryKindOnButFacesAndKind21) {
    for (int k = 0; k < kSnapKinds; ++k) {
        SCOPED_TRACE(k);
        const int expected = (k == 5 || k == 21) ? 0 : 1;
        EXPECT_EQ(sc.userMask[k], expected);
        EXPECT_EQ(sc.savedMask[k], expected);
        EXPECT_EQ(sc.workMask[k], expected);
    }
    EXPECT_EQ(sc.pickRadius, 12);
    EXPECT_EQ(sc.cur.winX, -1);
    EXPECT_EQ(sc.align.alignAngles[1], 90);
    EXPECT_EQ(sc.align.creationAngles[1], -45);
}

TEST_F(SnapStateTest, NegativeIdsChangeTheWorkingSwitchOnly) {
    // The sign picks the set: -18 reaches kind 18 in workMask and leaves userMask[18] at 1, which
    // is what UpdateInternalMasks restores from below.
    EXPECT_EQ(sc.SetFilterOption(-18, 0, 0), 1);
    EXPECT_EQ(sc.workMask[18], 0);
    EXPECT_EQ(sc.userMask[18], 1);
    EXPECT_EQ(sc.GetFilterOption(-18), 0);
    sc.UpdateInternalMasks();
    EXPECT_EQ(sc.workMask[18], 1);
}

TEST_F(SnapStateTest, AUserSwitchAlwaysResetsTheWorkingSetAndRefreshesOnlyOnChange) {
    // Kind 4 goes off in the working set only. The next call sets kind 9 to the 1 it already has,
    // yet workMask[4] returns to 1, so the reset doesn't depend on a change; the refresh counter
    // moves only when 9 really goes from 1 to 0.
    sc.SetFilterOption(-4, 0, 0);
    const long before = DLG_snapFiltersRefreshes;
    EXPECT_EQ(sc.SetFilterOption(9, 1, 1), 1);
    EXPECT_EQ(sc.workMask[4], 1);
    EXPECT_EQ(DLG_snapFiltersRefreshes, before);
    EXPECT_EQ(sc.SetFilterOption(9, 0, 1), 1);
    EXPECT_EQ(DLG_snapFiltersRefreshes, before + 1);
    EXPECT_EQ(sc.workMask[9], 0);
}

TEST_F(SnapStateTest, IdsOutOfRangeAreRefused) {
    struct Case {
        short id;
    } cases[] = {{23}, {-23}, {100}, {-101}, {32767}, {-32768}};
    // 22 is the highest kind, so 23 and -23 are the first ids outside on either side. -101 lies
    // just past -100, which SetMaskOnOnly accepts, and -32768 has no positive counterpart in a
    // short.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        unsigned char user[kSnapKinds], work[kSnapKinds];
        // Copies taken before the four calls, so a stray write by one of them shows in the
        // comparison afterwards.
        std::copy(sc.userMask, sc.userMask + kSnapKinds, user);
        std::copy(sc.workMask, sc.workMask + kSnapKinds, work);
        EXPECT_EQ(sc.SetFilterOption(c.id, 0, 0), 0);
        EXPECT_EQ(sc.GetFilterOption(c.id), 0);
        sc.ToggleFilterOption(c.id);
        EXPECT_EQ(sc.SetMaskOnOnly(c.id, 0), 0);
        EXPECT_TRUE(std::equal(user, user + kSnapKinds, sc.userMask));
        EXPECT_TRUE(std::equal(work, work + kSnapKinds, sc.workMask));
        EXPECT_EQ(sc.pickRadius, 12); // the byte after the switch sets is untouched
    }
}

TEST_F(SnapStateTest, MaskOnOnlyLeavesOneKind) {
    struct Case {
        short id;
        int kind;
        bool user;
    } cases[] = {{-3, 3, false}, {-100, 0, false}, {-22, 22, false}, {2, 2, true}, {0, 0, true}};
    // Zero has no negative, so -100 stands for kind 0 of the working set. A negative id must leave
    // userMask at its defaults; 2 and 0 narrow both sets.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        sc.SetMaskOnOnly(c.id, 0);
        for (int k = 0; k < kSnapKinds; ++k)
            EXPECT_EQ(sc.workMask[k], k == c.kind ? 1 : 0) << k;
        for (int k = 0; k < kSnapKinds; ++k) {
            const int usual = (k == 5 || k == 21) ? 0 : 1;
            EXPECT_EQ(sc.userMask[k], c.user ? (k == c.kind ? 1 : 0) : usual) << k;
        }
        // Back to the defaults for the next case.
        for (int k = 0; k < kSnapKinds; ++k)
            sc.userMask[k] = (k == 5 || k == 21) ? 0 : 1;
        // The loop above wrote userMask directly, which workMask doesn't follow until this call.
        sc.UpdateInternalMasks();
    }
}

TEST_F(SnapStateTest, PushedSwitchesComeBackAndAnEmptyStackChangesNothing) {
    // Nothing has been pushed yet: this pop must return quietly and leave the switches as they
    // were.
    sc.popFilterSettings();
    EXPECT_EQ(sc.userMask[2], 1);
    sc.pushFilterSettings();
    sc.SetMaskOnOnly(3, 0);
    EXPECT_EQ(sc.userMask[2], 0);
    sc.popFilterSettings();
    EXPECT_EQ(sc.userMask[2], 1);
    EXPECT_EQ(sc.workMask[2], 1);
    // Kind 5 was off before the push, so a pop that merely switched everything on would fail here.
    EXPECT_EQ(sc.userMask[5], 0);
    // The stack is static and outlives this fixture's engine, so an entry left behind would reach
    // later tests.
    EXPECT_TRUE(SCData::filterSettingsStack.empty());
}

TEST_F(SnapStateTest, InputPointsKeepTheLastFifteen) {
    Pt3D pts[20];
    for (int i = 0; i < 20; ++i)
        pts[i] = Pt3D(i, 0, 0);
    // Of 20 points the first five are dropped: slot 0 holds x = 5 and slot 14 holds x = 19.
    sc.AssignInputPts(pts, 20);
    ASSERT_EQ(sc.inputCount, 15);
    EXPECT_EQ(sc.inputPts[0].x, 5);
    EXPECT_EQ(sc.inputPts[14].x, 19);
    // With the flag at 0 even a clearing call is ignored; at 1, a null pointer with a count of 0
    // empties the list.
    sc.acceptInputPts = 0;
    sc.AssignInputPts(nullptr, 0);
    EXPECT_EQ(sc.inputCount, 15);
    sc.acceptInputPts = 1;
    sc.AssignInputPts(nullptr, 0);
    EXPECT_EQ(sc.inputCount, 0);
}

TEST_F(SnapStateTest, LevelsAndQueries) {
    sc.EnableSnaps(0, 0);
    EXPECT_EQ(sc.SnapsEnabled(0), 0);
    EXPECT_EQ(sc.SnapsEnabled(1), 1);
    sc.ToggleSnaps(1);
    EXPECT_EQ(sc.SnapsEnabled(1), 0);
    // -1 asks without changing anything, while 0 or more sets the value; the answer is the value
    // in force after the call.
    EXPECT_EQ(sc.ProjectToWorkPlane(-1), 0);
    EXPECT_EQ(sc.ProjectToWorkPlane(1), 1);
    EXPECT_EQ(sc.ProjectToWorkPlane(-1), 1);
    EXPECT_EQ(sc.WorkPlaneOnly(-1), 0);
}

TEST_F(SnapStateTest, FaceAxisOnlyForAFaceSnap) {
    Pt3D axes[3];
    sc.cur.kind = SNAP_ENDPOINT;
    // The end point gets a usable normal too, so the refusal can only come from the kind.
    sc.cur.normal = Pt3D(0, 0, 1);
    EXPECT_EQ(sc.GetFaceAxis(axes), 0);
    sc.cur.kind = SNAP_FACE;
    sc.cur.normal = Pt3D(1, 0, 0);
    ASSERT_EQ(sc.GetFaceAxis(axes), 1);
    EXPECT_EQ(axes[2].x, 1);
    // axes[2] is the face normal. The other two need only be perpendicular to it; their turn
    // within the face is left open.
    EXPECT_NEAR(axes[0].x * axes[2].x + axes[0].y * axes[2].y + axes[0].z * axes[2].z, 0, 1e-9);
    EXPECT_NEAR(axes[1].x * axes[2].x + axes[1].y * axes[2].y + axes[1].z * axes[2].z, 0, 1e-9);
}

// The drafting-assistant settings, read from a user preferences file.
class DraftPrefsTest : public ::testing::Test {
protected:
    void TearDown() override {
        delete SmartCursor;
        SmartCursor = nullptr;
        std::filesystem::remove(path_);
    }
    // The previous IniFile is dropped before its path is rewritten. The stream is a temporary,
    // closed at the end of its statement, so the text is on disk when the new IniFile is made.
    // file_ keeps ownership: the returned pointer lasts until the next Write.
    IniFile* Write(std::string const& body) {
        file_.reset();
        std::ofstream(path_) << "[Drafting Assistant]\n" << body;
        file_ = std::make_unique<IniFile>(path_, false);
        return file_.get();
    }
    // A folder of the test's own: ctest runs these tests side by side.
    ScratchDir scratch_{"draftprefs"};
    std::string path_ = scratch_.File("draftprefs_test.ini");
    std::unique_ptr<IniFile> file_;
};

TEST_F(DraftPrefsTest, HitRadiusIsHeldToOneByte) {
    struct Case {
        const char* text;
        int radius;
    } cases[] = {{"HitRadius=256\n", 255}, {"HitRadius=0\n", 1}, {"HitRadius=7\n", 7}, {"", 12}};
    // 256 would wrap to 0 in a byte, so it is held at 255, and 0 is raised to 1. The empty body
    // runs after the radius of 7 and must give the default 12, not the value before it.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        kvoDraftAsstPrefsGroup group(Write(c.text), nullptr);
        ASSERT_NE(SmartCursor, nullptr);
        EXPECT_EQ(SmartCursor->pickRadius, c.radius);
        EXPECT_EQ(group.m_hitRadius, c.radius);
    }
}

TEST_F(DraftPrefsTest, AngleListsEndAtNineNineNineOrAGap) {
    // The 999 in slot 02 ends the list after 15 and 30, so the 60 behind it is never taken. A 999
    // in the very first slot leaves no creation angles, and the default pair 45 and -45 stands.
    kvoDraftAsstPrefsGroup group(Write("PercentPoint=25\nAlignAngle00=15\nAlignAngle01=30\n"
                                       "AlignAngle02=999\nAlignAngle03=60\n"
                                       "CreationAngle00=999\n"),
                                 nullptr);
    SCData& sc = *SmartCursor;
    EXPECT_DOUBLE_EQ(sc.percentStep, 0.25);
    ASSERT_EQ(sc.align.alignAngleCount, 2);
    EXPECT_EQ(sc.align.alignAngles[0], 15);
    EXPECT_EQ(sc.align.alignAngles[1], 30);
    ASSERT_EQ(sc.align.creationAngleCount, 2);
    EXPECT_EQ(sc.align.creationAngles[0], 45);
    EXPECT_EQ(sc.align.creationAngles[1], -45);
}

TEST_F(DraftPrefsTest, AtMostTenAngles) {
    std::string body;
    // Keys run from AlignAngle00 to AlignAngle11, padded to two digits, with values in steps of 5.
    // The tenth is 9 * 5 = 45; 50 and 55 are left out.
    for (int i = 0; i < 12; ++i)
        body += "AlignAngle" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=" +
                std::to_string(i * 5) + "\n";
    kvoDraftAsstPrefsGroup group(Write(body), nullptr);
    EXPECT_EQ(SmartCursor->align.alignAngleCount, 10);
    EXPECT_EQ(SmartCursor->align.alignAngles[9], 45);
}

} // namespace
