// The session: start and end, header settings of saves, the error alert and the interrupt check.

#include <cmath>
#include <cstring>
#include <filesystem>

#include "foundation/kernel/delta_state.h"
#include "foundation/kernel/file_info.h"
#include "foundation/ui/appversion.h"
#include "foundation/ui/prompt.h"
#include "model/exchange/exportflavor.h"
#include "model/filemgr/appfolders.h"
#include "model/modeler/gei_debug.h"
#include "model/modeler/tests/gei_test_util.h"

namespace {

using namespace gei_test;

using SessionTest = GeiTest;

// The whole life of a session runs inside this one test: a second start changes nothing, the end
// stops the modeler, a second end is harmless, and a new start follows. The body relies on the
// session already running when it begins and leaves one running when it finishes.
TEST_F(SessionTest, StartsOnceAndEndsOnce) {
    EXPECT_EQ(gACISOn, 1);
    EXPECT_EQ(GEI_Init(), 1); // nothing starts again
    EXPECT_EQ(get_interrupt_check(), &ACISCheckInterrupt);
    int value = 0;
    ASSERT_TRUE(api_get_int_option("align_corners", value).ok());
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(api_get_int_option("match_corners", value).ok());
    EXPECT_EQ(value, 1);
    EXPECT_DOUBLE_EQ(GEI_GetUnitScale(), 25.4);
    EXPECT_NE(intialDeltaState, nullptr);
    EXPECT_FALSE(logging_on());
    // The console went to the logs of the temporary folder.
    EXPECT_TRUE(std::filesystem::exists(FILE_BuildTempFile("PWOUT.LOG")));
    EXPECT_TRUE(std::filesystem::exists(FILE_BuildTempFile("PWERR.LOG")));

    // GEI_CleanUp returns 1 both when it ends a session and when there is none to end, so its
    // result cannot tell the two apart. That is why gACISOn, modeller_started() and the interrupt
    // hook are looked at as well.
    EXPECT_EQ(GEI_CleanUp(), 1);
    EXPECT_EQ(gACISOn, 0);
    EXPECT_FALSE(modeller_started());
    EXPECT_EQ(get_interrupt_check(), nullptr);
    EXPECT_EQ(GEI_CleanUp(), 1); // without a session: nothing happens
    EXPECT_EQ(gACISOn, 0);
    // Without this restart the modeler would stay stopped after the test body, and the engine id
    // below could not be asked of a live session.
    ASSERT_EQ(StartSessionKeepingConsole(), 1);
    EXPECT_TRUE(modeller_started());
    EXPECT_EQ(GEI_GetEngineID(), 1);
}

TEST_F(SessionTest, SaveVersionFollowsTheExportFlavour) {
    struct Case {
        short flavour;
        unsigned major, minor;
    };
    // The modeler's own version is read at run time, so the rows for flavours 3, 4, 9 and 10 hold
    // whichever version is linked. The other rows are fixed save versions.
    const unsigned own = static_cast<unsigned>(get_major_version());
    const unsigned ownMinor = static_cast<unsigned>(get_minor_version());
    const Case cases[] = {{0, 4, 0},          {1, 5, 0},          {2, 5, 0},
                          {5, 6, 0},          {6, 7, 0},          {7, 8, 0},
                          {8, 12, 0},         {3, own, ownMinor}, {4, own, ownMinor},
                          {9, own, ownMinor}, {10, own, ownMinor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flavour);
        FILE_SetExportFlavor(c.flavour);
        // 99 occurs in none of the fixed rows, so an output that was left unwritten fails the
        // comparison instead of passing by chance.
        unsigned major = 99, minor = 99;
        // The version comes back twice: as two integers through the pointers and as one number,
        // major plus a tenth of minor. Flavour 8 gives 12 and 0, and so 12 + 0 * 0.1 = 12.0.
        EXPECT_DOUBLE_EQ(GEI_GetGEVersion(&major, &minor), c.major + c.minor * 0.1);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        // Both pointers may be null when the caller wants the combined number alone.
        EXPECT_DOUBLE_EQ(GEI_GetGEVersion(nullptr, nullptr), c.major + c.minor * 0.1);
    }
    FILE_SetExportFlavor(8);
    EXPECT_DOUBLE_EQ(GEI_GetGEVersion(nullptr, nullptr), 12.0);
    // The flavour outlives the call that sets it, so the test ends on 10, which stands for the
    // modeler's own version, and not on the old format of flavour 8.
    FILE_SetExportFlavor(10);
}

TEST_F(SessionTest, ApplicationDefaultsOfTheSaveHeader) {
    FILE_SetExportFlavor(8);
    // The scale is moved away from 25.4 first; otherwise the check after
    // GEI_SetApplicationFileInfo would hold even if that call left the scale untouched.
    GEI_SetSATUnits(1.0); // a unit-scaled save
    EXPECT_DOUBLE_EQ(GEI_GetUnitScale(), 1.0);
    GEI_SetApplicationFileInfo();
    EXPECT_DOUBLE_EQ(GEI_GetUnitScale(), 25.4);
    EXPECT_STREQ(get_file_info().product_id(), "Quillmark v4.0.907");
    int major = 0, minor = 0;
    // Flavour 8 was set before the call, so the header's save version must now be 12.0, the same
    // pair the flavour table gives.
    get_save_version(major, minor);
    EXPECT_EQ(major, 12);
    EXPECT_EQ(minor, 0);
    GEI_SetApplicationFileInfo(); // already 25.4: left alone
    EXPECT_DOUBLE_EQ(GEI_GetUnitScale(), 25.4);
    EXPECT_TRUE(boxes.empty());

    // The last part of the product id is taken from kvoBuildId at the time of the call: 907 gives
    // v4.0.907 and 1001 gives v4.0.1001. The variable is global, so it is put back to 907 below.
    kvoBuildId = 1001;
    GEI_SetApplicationFileInfo();
    EXPECT_STREQ(get_file_info().product_id(), "Quillmark v4.0.1001");
    kvoBuildId = 907;
    FILE_SetExportFlavor(10);
    GEI_SetApplicationFileInfo();
    get_save_version(major, minor);
    EXPECT_EQ(major, get_major_version());
}

// A refused scale or version raises an alert and a refused scale leaves the earlier one in force.
// The box counts add up through the test because boxes is not cleared: one after the scale, two
// after the version, and still two after the file info.
TEST_F(SessionTest, RefusedSettingsAreReported) {
    GEI_SetSATUnits(-2.0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, find_err_mess(BAD_ARGUMENT));
    EXPECT_EQ(boxes[0].title, "Modeler Error");
    EXPECT_DOUBLE_EQ(GEI_GetUnitScale(), 25.4);

    GEI_SetSATVersion(99, 0);
    EXPECT_EQ(boxes.size(), 2u);
    GEI_SetFileInfo("product"); // a refusal here would be ignored
    EXPECT_STREQ(get_file_info().product_id(), "product");
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(SessionTest, DeltaStatesAreDiscardedBackToTheStart) {
    DELTA_STATE* a = nullptr;
    DELTA_STATE* b = nullptr;
    ASSERT_TRUE(api_note_state(a).ok());
    ASSERT_TRUE(api_note_state(b).ok());
    // Counted after both notes, so the expected drop of 2 is exactly a and b, however many states
    // were noted before them.
    const int noted = noted_state_count();
    GEI_DeleteDeltaStates();
    EXPECT_EQ(noted_state_count(), noted - 2);
    // b was discarded by GEI_DeleteDeltaStates, so its pointer serves here just as a stale handle:
    // the modeler no longer finds it among the noted states and refuses it with BAD_ARGUMENT.
    EXPECT_EQ(api_delete_ds(b).error_number(), BAD_ARGUMENT);
    EXPECT_TRUE(api_delete_ds(intialDeltaState).ok()); // the anchor stays noted
}

TEST_F(SessionTest, DebugHooksDoNothing) {
    SolidClass* s = MakeSolid("s");
    GEI_UpdateGEPtr(s);
    EXPECT_EQ(GEI_FreeGEPtr(nullptr), 0);
    GEI_Dump(1, s);
    // The address of n goes to GEI_AddDebug; finding 3 again at the end shows that the hook did
    // not count in it.
    long n = 3;
    EXPECT_EQ(GEI_AddDebug(&n, s), 0);
    char name[] = "x";
    saveEntData(name, s, true);
    saveENTITYinfo(name, nullptr);
    saveENTITY(name, nullptr, false);
    saveEntityList(name, nullptr, 1);
    sketch_entity(nullptr, 0, SPAtransf(), 0);
    EXPECT_EQ(GEI_ReadEntFromSAT(nullptr, nullptr), 0);
    EXPECT_EQ(n, 3);
}

// ReportError.

TEST_F(SessionTest, AlertTextComesFromTheOutcomeOrTheCaller) {
    // Without a caller's text the alert shows the message of the outcome's error number; with one,
    // that text replaces it. The entity is null in both calls, so no name is appended.
    ReportError(outcome(ALGORITHM_FAILED), nullptr, nullptr);
    ReportError(outcome(ALGORITHM_FAILED), nullptr, "Could not blend");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].message, find_err_mess(ALGORITHM_FAILED));
    EXPECT_EQ(boxes[0].title, "Modeler Error");
    EXPECT_EQ(boxes[1].message, "Could not blend");
    // Read after both alerts have returned: the display flag is on again and the dialog no longer
    // counts as busy.
    EXPECT_EQ(globals->m_modelerDisplay, 1);
    EXPECT_EQ(errorDlgIsBusy, 0);
}

// The edge ids a history step was made with.
void GiveEdgeIds(SolidClass* s, std::initializer_list<long> ids) {
    // The earlier ids are dropped first, so the list ends up with exactly the given ids, and a
    // call with {} leaves it empty.
    s->data.EdgeIds->Reset(1, 0);
    for (long id : ids) {
        // Add takes an address and the ids are kept as 32-bit values, while long may be wider, so
        // each id is narrowed into a local of the right size before its address is passed.
        const int32_t v = static_cast<int32_t>(id);
        s->data.EdgeIds->Add(&v);
    }
}

// The alert text grows in steps: the message, then ":" and the entity's name, then ": made by" and
// the feature's name if an earlier history step holds the id of an edge of the failing face. For
// an id held by the solid itself the last step is left out, giving "...:Part".
TEST_F(SessionTest, AlertNamesTheEntityAndTheFeatureThatMadeTheFailingEdge) {
    BODY* box = Block(10, 10, 10);
    SolidClass* solid = MakeSolid("Part", box);
    SolidClass* feature = MakeSolid("Extrude 2");
    ENTITY* face = Faces(box)[1];
    const long edgeId = GEI_GetId(Edges(face)[0]);
    // -1 would mean that the edge carries no id, and the rows below could then not tell a match
    // from a miss.
    ASSERT_NE(edgeId, -1);
    // The solid is the step after "Extrude 2" in its history; the edge was made by the earlier
    // step whose ids hold it.
    ASSERT_EQ(LINK_AddPCLink(feature, solid, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE), 1);
    // The outcome carries the face as its failing entity; that face is the way from the error to
    // the edge ids.
    const outcome failed(ALGORITHM_FAILED, "", face);

    struct Case {
        const char* name;
        SolidClass* feature;
        long id;
        const char* text;
        std::string expected;
    };
    const std::string msg = find_err_mess(ALGORITHM_FAILED);
    const Case cases[] = {
        {"an earlier feature", feature, edgeId, nullptr, msg + ":Part: made by Extrude 2"},
        {"the solid itself", solid, edgeId, nullptr, msg + ":Part"},
        {"no feature found", feature, edgeId + 1000, nullptr, msg + ":Part"},
        {"with a text", feature, edgeId, "Shell failed", "Shell failed:Part: made by Extrude 2"},
    };
    // 9 is neither of the values expected for the flag, so a responder that did not run is
    // noticed.
    unsigned char during = 9;
    // This replaces the responder in the slot, so it has to record the box itself. It reads
    // membership while the alert is up because the flag is already 0 again when ReportError
    // returns.
    DLG_MessageBoxResponderSlot() = [&](const char* m, const char* t, short code) {
        during = solid->m_flags.membership;
        boxes.push_back(Box{m, t, code});
        return short(0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are emptied before one of them gets the row's id; an id left from the
        // previous row could otherwise name the wrong feature.
        GiveEdgeIds(feature, {});
        GiveEdgeIds(solid, {});
        GiveEdgeIds(c.feature, {c.id});
        boxes.clear();
        solid->m_flags.membership = 0;
        during = 9;
        ReportError(failed, solid, c.text);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].message, c.expected);
        EXPECT_EQ(during, 1); // an internal entity while the alert is up
        EXPECT_EQ(solid->m_flags.membership, 0);
    }

    // A failing entity without edges, or an entity that is not a solid: the name alone.
    boxes.clear();
    // The feature holds the matching id again, so the missing "made by" part below is due to the
    // sphere's face or the entity's type and not to an empty list.
    GiveEdgeIds(feature, {edgeId});
    BODY* sphere = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(), 1.0, sphere).ok());
    ReportError(outcome(ALGORITHM_FAILED, "", Faces(sphere)[0]), solid, nullptr);
    EntData* plain = Make<EntData>();
    plain->m_flags.SetType(ENT_POLY);
    plain->SetName("Poly");
    ReportError(failed, plain, nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].message, msg + ":Part");
    EXPECT_EQ(boxes[1].message, msg + ":Poly");
    api_del_entity(sphere);
}

TEST_F(SessionTest, AlertsSwitchedOffOrNestedAreDropped) {
    GEI_SetShowErrorDialog(0);
    ReportError(outcome(API_FAILED), nullptr, nullptr);
    EXPECT_TRUE(boxes.empty());
    // Alerts must be on again here, or "first" below would be dropped too and the nested case
    // would not be reached.
    GEI_SetShowErrorDialog(1);

    int inner = 0;
    DLG_MessageBoxResponderSlot() = [&](const char* m, const char*, short) {
        boxes.push_back(Box{m, "", 0});
        ++inner;
        // If this nested alert were shown, it would call the same responder again and so recurse
        // without end; inner staying at 1 proves that it was dropped.
        ReportError(outcome(API_FAILED), nullptr, "nested"); // while the first is up
        return short(0);
    };
    ReportError(outcome(API_FAILED), nullptr, "first");
    EXPECT_EQ(inner, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "first");
}

TEST_F(SessionTest, LongAlertsAreCutToTheBuffer) {
    const std::string text(400, 'x');
    SolidClass* s = MakeSolid(std::string(300, 'n').c_str());
    ReportError(outcome(API_FAILED), s, text.c_str());
    ASSERT_EQ(boxes.size(), 1u);
    // The 400 characters of text use up the whole room, so neither the ":" nor any of the 300
    // letters of the name appears. What is left is 254 characters.
    EXPECT_EQ(boxes[0].message, std::string(254, 'x'));
}

// The interrupt check.

TEST_F(SessionTest, AsksOnlyOnEvery75thCall) {
    // The check counts its calls across tests, so the count is first brought to a known point; the
    // questions then fall exactly on calls 75 and 150.
    SyncInterruptCheck();
    key = 27;
    answer = 0; // the user declines
    newOption = 5;
    const long steps = promptStatus.waitSteps;
    for (int i = 1; i <= 150; ++i) {
        ACISCheckInterrupt("test");
        // Integer division gives the boxes expected so far: 0 up to call 74, 1 from 75 to 149, and
        // 2 at 150.
        EXPECT_EQ(boxes.size(), static_cast<size_t>(i / 75)) << i;
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].message, "Stop the modeler operation?");
    EXPECT_EQ(boxes[0].title, "Interrupt");
    EXPECT_EQ(promptStatus.waitSteps, steps + 2); // the wait cursor turns on those calls
    EXPECT_EQ(newOption, 5);                      // declining restores it
    EXPECT_EQ(globals->m_modelerDisplay, 1);
    EXPECT_EQ(globals->m_errorCode, 0);
}

TEST_F(SessionTest, NoQuestionWithoutEscapeOrWhileInterruptsAreOff) {
    globals->m_errorCode = 55;
    SyncInterruptCheck();
    EXPECT_EQ(globals->m_errorCode, 0); // every call clears it
    // With a key other than Escape (27), a full round of 75 calls reaches the point where the key
    // matters and still asks nothing.
    key = 'a';
    for (int i = 0; i < 75; ++i)
        ACISCheckInterrupt(nullptr);
    key = 27;
    globals->m_interruptOn = 0;
    // Taken after the first round, which may have read the key, so that the second round is
    // measured alone.
    const long calls = keyCalls;
    for (int i = 0; i < 75; ++i)
        ACISCheckInterrupt(nullptr);
    EXPECT_EQ(keyCalls, calls); // the key is not even looked at
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ToolkitCheckInterrupt(), 0);
}

TEST_F(SessionTest, BreakDuringAnOperationFailsItAndLeavesItsInputs) {
    BODY* box = Block(10, 10, 10);
    BODY* cyl = Cylinder(2, -10, 10);
    // The faces get their ids before the operation, so that the comparison afterwards can show
    // that the interrupted subtraction renumbered nothing.
    GEI_SetEdgeFaceID(box, 0);
    const std::vector<ENTITY*> faces = Faces(box);
    const std::vector<long> ids = Ids(faces);
    SyncInterruptCheck();
    key = 27;
    answer = 1; // yes, stop
    newOption = 0;

    const outcome r = api_subtract(cyl, box);
    EXPECT_EQ(r.error_number(), USER_INTERRUPT);
    EXPECT_TRUE(acis_interrupted());
    ASSERT_EQ(boxes.size(), 1u);
    // Answering yes records 333 in both fields and sets newOption to 1, whereas declining leaves
    // the error code at 0 and newOption as it was.
    EXPECT_EQ(globals->m_errorCode, 333);
    EXPECT_EQ(globals->m_modelerInterrupt, 333);
    EXPECT_EQ(newOption, 1);
    EXPECT_EQ(globals->m_modelerDisplay, 1);
    EXPECT_EQ(Faces(box), faces);
    EXPECT_EQ(Ids(faces), ids);
    EXPECT_NEAR(Volume(box), 1000.0, 1e-9);
    EXPECT_EQ(Faces(cyl).size(), 3u); // the tool is still there

    // While item 8 is pending it stops without asking.
    key = 27;
    globals->m_menuItem = 8;
    SyncInterruptCheck();
    EXPECT_EQ(api_subtract(cyl, box).error_number(), USER_INTERRUPT);
    // Still the one box from the first subtraction: the second was interrupted without a question.
    EXPECT_EQ(boxes.size(), 1u);
    key = 0;
    EXPECT_TRUE(api_subtract(cyl, box).ok()); // nothing pending: it goes through
    // The subtraction that succeeded used up the cylinder, so the box is the one body left to
    // delete.
    api_del_entity(box);
}

} // namespace
