// Outcomes, error brackets and rollback, the interrupt check, options and tolerances.

#include <memory>
#include <new>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <Standard_ConstructionError.hxx>

#include "foundation/basics/sanitizer.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

TEST(Session, CallsFailUntilTheModellerStarts) {
    BODY* b = nullptr;
    EXPECT_EQ(api_make_cuboid(1, 1, 1, b).error_number(), MODELLER_NOT_STARTED);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(api_set_int_option("align_corners", 0).error_number(), MODELLER_NOT_STARTED);
    ASSERT_TRUE(api_start_modeller().ok());
    EXPECT_TRUE(api_start_modeller().ok()); // once only
    EXPECT_TRUE(api_make_cuboid(1, 1, 1, b).ok());
    EXPECT_TRUE(api_stop_modeller().ok()); // deletes what is left
    EXPECT_FALSE(kernel::is_live(b));
    EXPECT_TRUE(api_stop_modeller().ok());
}

// Meshes and hidden lines drop megabytes at the end of every call; the next call must find the
// pages still there rather than fault them in again.
TEST(Session, WorkingMemoryDroppedByACallStaysForTheNext) {
#if !defined(__GLIBC__) || defined(QM_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the allocator is not the C library's";
#else
    ASSERT_TRUE(api_start_modeller().ok());
    // Earlier tests may leave free blocks in the arena, so what counts is the arena at the peak,
    // not the arena before.
    const size_t inUseBefore = mallinfo2().uordblks;
    constexpr size_t kBlocks = 8192, kSize = 1024; // 8 MB in blocks below any own-pages size
    size_t peak = 0;
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        for (size_t i = 0; i < kBlocks; ++i) {
            blocks.emplace_back(new char[kSize]);
            blocks.back()[0] = 1;
        }
        ASSERT_GE(mallinfo2().uordblks, inUseBefore + kBlocks * kSize);
        peak = mallinfo2().arena;
    }
    EXPECT_GE(mallinfo2().arena, peak);
    EXPECT_TRUE(api_stop_modeller().ok());
#endif
}

TEST(Outcome, MessagesAndInfo) {
    EXPECT_TRUE(outcome().ok());
    EXPECT_FALSE(outcome(USER_INTERRUPT).ok());
    EXPECT_STREQ(find_err_mess(USER_INTERRUPT), "the modeler operation was interrupted");
    EXPECT_STREQ(find_err_mess(987654), "unknown modeler error");
    for (int e = 0; e <= MODELLER_BUSY; ++e)
        EXPECT_NE(find_err_mess(e), nullptr);
    EXPECT_EQ(outcome(API_FAILED).get_error_info(), nullptr);
}

using BracketTest = KernelTest;

TEST_F(BracketTest, OptionsAndTolerances) {
    int v = -1;
    ASSERT_TRUE(api_get_int_option("lop_check_invert", v).ok());
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(api_set_int_option("BL_Remote_Ints", 1).ok()); // ASCII case is ignored
    ASSERT_TRUE(api_get_int_option("bl_remote_ints", v).ok());
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(api_get_int_option("APPROX_EVAL", v).ok());
    EXPECT_EQ(api_set_int_option("no_such_option", 1).error_number(), UNKNOWN_OPTION);
    EXPECT_EQ(api_get_int_option(nullptr, v).error_number(), UNKNOWN_OPTION);

    EXPECT_TRUE(api_checking_on());
    ASSERT_TRUE(api_checking(false).ok());
    EXPECT_FALSE(api_checking_on());

    EXPECT_DOUBLE_EQ(SPAresabs, 1e-6);
    EXPECT_DOUBLE_EQ(SPAresfit, 1e-3);
    SPAresabs = 0.0001;
    SPAresfit = 0.005;
    EXPECT_DOUBLE_EQ(SPAresabs, 0.0001);

    // A new session starts from the defaults again.
    ASSERT_TRUE(api_stop_modeller().ok());
    ASSERT_TRUE(api_start_modeller().ok());
    EXPECT_DOUBLE_EQ(SPAresabs, 1e-6);
    EXPECT_DOUBLE_EQ(SPAresfit, 1e-3);
    ASSERT_TRUE(api_get_int_option("bl_remote_ints", v).ok());
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(api_checking_on());
}

TEST_F(BracketTest, ExceptionsBecomeOutcomes) {
    EXPECT_EQ(
        kernel::run_api("t", [] { throw Standard_ConstructionError("bad axis"); }).error_number(),
        MODELER_EXCEPTION);
    EXPECT_EQ(kernel::run_api("t", [] { throw Standard_ConstructionError("bad axis"); }).detail(),
              "bad axis");
    EXPECT_EQ(kernel::run_api("t", [] { throw std::bad_alloc(); }).error_number(), NO_MEMORY);
    EXPECT_EQ(kernel::run_api("t", [] { sys_error(BAD_ARGUMENT); }).error_number(), BAD_ARGUMENT);
    EXPECT_EQ(kernel::run_api("t", [] { throw 7; }).error_number(), API_FAILED);
    EXPECT_TRUE(kernel::run_api("t", [] {}).ok());
}

TEST_F(BracketTest, FailedBracketRollsBackEveryChange) {
    BODY* kept = make_block(1, 2, 3);
    BODY* doomed = make_block(2, 2, 2);
    const std::vector<ENTITY*> faces = faces_of(kept);
    auto* a0 = new ATTRIB_TEST(faces[0], 10);
    new ATTRIB_TEST(faces[1], 11);
    BODY* made = nullptr;

    API_BEGIN
    result = api_make_cuboid(5, 5, 5, made);
    check_outcome(result);
    new ATTRIB_TEST(faces[2], 12);   // added
    a0->set_value(99);               // changed
    test_attrib(faces[1])->lose();   // lost
    result = api_del_entity(doomed); // deleted
    check_outcome(result);
    result = api_apply_transf(kept, scale_transf(2.0));
    check_outcome(result);
    sys_error(API_FAILED);
    API_END

    EXPECT_EQ(result.error_number(), API_FAILED);
    EXPECT_FALSE(kernel::is_live(made));  // made inside: gone again
    EXPECT_TRUE(kernel::is_live(doomed)); // deleted inside: back
    EXPECT_EQ(faces_of(doomed).size(), 6u);
    EXPECT_EQ(kept->transform(), nullptr);
    EXPECT_NEAR(volume_of(kept), 6.0, 1e-9);
    EXPECT_EQ(faces_of(kept), faces);
    EXPECT_EQ(test_attrib(faces[0]), a0); // the same attribute, its data put back
    EXPECT_EQ(a0->value(), 10);
    EXPECT_EQ(value_of(faces[1]), 11);
    EXPECT_EQ(value_of(faces[2]), -1);
    EXPECT_EQ(faces[2]->attributes().size(), 0u);
}

TEST_F(BracketTest, SuccessfulBracketKeepsItsChanges) {
    BODY* doomed = make_block(2, 2, 2);
    BODY* made = nullptr;
    API_BEGIN
    result = api_make_cuboid(5, 5, 5, made);
    check_outcome(result);
    result = api_del_entity(doomed);
    check_outcome(result);
    EXPECT_TRUE(kernel::is_live(doomed)); // put off until the bracket closes
    ENTITY_LIST list;
    EXPECT_EQ(api_get_faces(doomed, list).error_number(), DELETED_ENTITY);
    API_END
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(kernel::is_live(made));
    EXPECT_FALSE(kernel::is_live(doomed));
}

TEST_F(BracketTest, NestedAndTrialBrackets) {
    BODY* outer = nullptr;
    BODY* inner = nullptr;
    API_BEGIN
    result = api_make_cuboid(1, 1, 1, outer);
    check_outcome(result);
    {
        API_BEGIN
        result = api_make_cuboid(2, 2, 2, inner);
        check_outcome(result);
        sys_error(BAD_ARGUMENT);
        API_END
        EXPECT_EQ(result.error_number(), BAD_ARGUMENT);
    }
    EXPECT_FALSE(kernel::is_live(inner));
    EXPECT_TRUE(kernel::is_live(outer));
    API_END
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(kernel::is_live(outer));

    BODY* trial = nullptr;
    {
        API_TRIAL_BEGIN
        result = api_make_cuboid(1, 1, 1, trial);
        API_TRIAL_END
        EXPECT_TRUE(result.ok());
    }
    EXPECT_FALSE(kernel::is_live(trial)); // a trial never keeps its changes
}

// Many bodies made and changed in nested brackets: what an inner bracket keeps passes to the
// outer one whole, and the outer one's failure undoes all of it, each change once.
TEST_F(BracketTest, ManyBodiesOfNestedBracketsAreKeptAndRolledBackTogether) {
    BODY* before = make_block(1, 1, 1);
    auto* mark = new ATTRIB_TEST(before, 1);
    constexpr int kBodies = 300;
    std::vector<BODY*> made;
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "the outer bracket fails" : "both succeed");
        made.clear();
        API_BEGIN
        mark->set_value(2); // changed in the outer bracket first
        {
            API_BEGIN
            for (int i = 0; i < kBodies; ++i) {
                BODY* b = nullptr;
                result = api_make_cuboid(1, 1, 1, b);
                check_outcome(result);
                new ATTRIB_TEST(b, i); // each made body changed after it is made
                made.push_back(b);
            }
            mark->set_value(3);
            API_END
            ASSERT_TRUE(result.ok());
        }
        for (int i = 0; i < kBodies; i += 2)
            test_attrib(made[size_t(i)])->set_value(-i);
        if (fail) sys_error(API_FAILED);
        API_END
        EXPECT_EQ(result.ok(), !fail);
        int live = 0;
        for (BODY* b : made)
            live += kernel::is_live(b) ? 1 : 0;
        EXPECT_EQ(live, fail ? 0 : kBodies);
        EXPECT_EQ(mark->value(), fail ? 1 : 3) << "the state before the outer bracket";
        if (!fail) {
            EXPECT_EQ(value_of(made[2]), -2);
            EXPECT_EQ(value_of(made[3]), 3);
            for (BODY* b : made)
                api_del_entity(b);
        }
    }
}

TEST_F(BracketTest, StopIsRefusedInsideABracket) {
    API_BEGIN
    result = api_stop_modeller();
    API_END
    EXPECT_EQ(result.error_number(), MODELLER_BUSY);
}

int g_checks = 0;
int g_stop_at = 0;
void counting_check(const char*) {
    if (++g_checks == g_stop_at) sys_error(USER_INTERRUPT);
}

TEST_F(BracketTest, InterruptIsPassedOutward) {
    g_checks = 0;
    g_stop_at = 1;
    set_interrupt_check(counting_check);
    API_BEGIN
    kernel::poll_interrupt("test");
    API_END
    EXPECT_EQ(result.error_number(), USER_INTERRUPT);
    EXPECT_TRUE(acis_interrupted());
    {
        API_BEGIN
        kernel::poll_interrupt("test"); // the check lets it go on now
        API_END
        EXPECT_TRUE(result.ok());
    }
    EXPECT_FALSE(acis_interrupted());
}

TEST_F(BracketTest, InterruptedBooleanLeavesItsInputs) {
    BODY* box = make_block(10, 10, 10);
    BODY* cyl = make_cylinder(2, -10, 10);
    number(faces_of(box), 1);
    const std::vector<ENTITY*> box_faces = faces_of(box);
    const std::vector<ENTITY*> cyl_faces = faces_of(cyl);

    g_checks = 0;
    g_stop_at = 3; // let the algorithm run a little: the check is polled from inside it
    set_interrupt_check(counting_check);
    const outcome r = api_subtract(cyl, box);
    EXPECT_EQ(r.error_number(), USER_INTERRUPT);
    EXPECT_TRUE(acis_interrupted());
    EXPECT_GE(g_checks, 3);

    EXPECT_TRUE(kernel::is_live(cyl));
    EXPECT_EQ(faces_of(cyl), cyl_faces);
    EXPECT_EQ(faces_of(box), box_faces);
    EXPECT_EQ(values_of(box_faces), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_NEAR(volume_of(box), 1000.0, 1e-9);

    set_interrupt_check(nullptr);
    EXPECT_TRUE(api_subtract(cyl, box).ok());
    EXPECT_FALSE(acis_interrupted());
}

} // namespace
