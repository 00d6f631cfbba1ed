// Temporary files beside a target: the writer in their names, the removal of what writers that
// are gone left (and of nothing else), and the permissions the finished file gets.

#include "foundation/basics/besidefile.h"
#include "foundation/basics/testing/scratchdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended and been reaped.
pid_t GonePid() {
    const pid_t child = fork();
    // _exit skips the exit handlers and stdio flushing that the child inherited from the test
    // program, so nothing of the parent's runs or prints twice.
    if (child == 0) _exit(0);
    int status = 0;
    // The wait is what frees the id: an ended child that nobody has waited for stays a zombie, and
    // its id still counts as existing.
    waitpid(child, &status, 0);
    return child;
}

// A process that waits until it is killed.
struct LiveChild {
    LiveChild() : pid(fork()) {
        if (pid == 0) {
            // pause returns after a handled signal, so it is called again; the child thus never
            // leaves this constructor and never runs the rest of the test.
            for (;;)
                pause();
        }
    }
    // SIGKILL cannot be caught, so the waitpid that follows is sure to end.
    ~LiveChild() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid_t pid;
};

// The host part this process's temporary names carry.
std::string OwnHost() {
    const std::string pattern = FILE_TemporaryBeside("x");
    const size_t at = pattern.rfind('@');
    return pattern.substr(at + 1, pattern.size() - at - 1 - 7);
}

// Gives the bare entry name, without a folder, with a fixed six-character ending where a real
// temporary has a random one.
std::string Named(const std::string& name, long pid, const std::string& host) {
    return "." + name + ".qm" + std::to_string(pid) + "@" + host + ".a1B2c3";
}

// The mask keeps the permission, set-id and sticky bits and drops the file type. A path that
// cannot be read gives mode_t(-1), which no masked mode equals, so a missing file fails the
// comparison.
mode_t ModeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

class BesideFile : public ::testing::Test {
protected:
    // The umask belongs to the whole process, so one left changed would reach the tests that run
    // after this one.
    void TearDown() override { umask(saved_); }
    // The stream is a temporary object, closed at the end of the statement, so the file is
    // complete before the next step looks at it.
    void Put(const std::string& entry) { std::ofstream(dir.File(entry)) << "x"; }
    bool Has(const std::string& entry) const { return fs::exists(dir.File(entry)); }

    ScratchDir dir{"qm_beside_"};
    // umask returns the mask it replaces, so this one call both saves the old mask and gives each
    // test 022 to start from.
    mode_t saved_ = umask(022);
};

TEST_F(BesideFile, ATemporaryNameCarriesItsWriterAndIsKnownByItsTargetsName) {
    const std::string pattern = FILE_TemporaryBeside("/some/folder/plan.dxf");
    // The host differs between machines, so only the part before it is compared as a whole; the
    // ending is checked apart.
    const std::string head = "/some/folder/.plan.dxf.qm" + std::to_string(getpid()) + "@";
    ASSERT_EQ(pattern.compare(0, head.size(), head), 0) << pattern;
    EXPECT_EQ(pattern.substr(pattern.size() - 7), ".XXXXXX");
    EXPECT_FALSE(OwnHost().empty());

    struct Case {
        const char* entry;
        bool ofPlan;
    };
    // Must outlive cases, which holds a pointer into this string.
    const std::string mine = Named("plan.dxf", getpid(), OwnHost());
    // The refused rows each miss by one thing: "notes" and "Z9z9" are not six characters long,
    // "x7" is no process number, "else.where" has a dot in the host, and the last two lack the
    // target's name or the leading dot.
    const std::vector<Case> cases = {
        {mine.c_str(), true},
        {".plan.dxf.k1Lled", true}, // the older form
        {".plan.dxf.qm17@elsewhere.Z9z9z9", true},
        {".plan.dxf.notes", false},
        {".plan.dxf.qm17@elsewhere.Z9z9", false},
        {".plan.dxf.qmx7@elsewhere.Z9z9z9", false},
        {".plan.dxf.qm17@else.where.Z9z9z9", false},
        {".other.dxf.qm17@elsewhere.Z9z9z9", false},
        {"plan.dxf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(FILE_IsTemporaryOf(c.entry, "plan.dxf"), c.ofPlan);
    }
}

TEST_F(BesideFile, AWriteRemovesWhatGoneWritersLeftInItsFolderAndNothingElse) {
    const pid_t gone = GonePid();
    // Stands for another writer still at work, beside the row that carries this process's own id.
    LiveChild live;
    ASSERT_GT(live.pid, 0);
    struct Case {
        std::string entry;
        bool removedByTheWrite; // of plan.dxf
        bool removedAtStartUp;  // the folder's sweep
    };
    const std::vector<Case> cases = {
        {Named("plan.dxf", gone, OwnHost()), true, true},
        {Named("other.txt", gone, OwnHost()), true, true},
        {Named("with.qm.dots", gone, OwnHost()), true, true},
        {Named("other.txt", live.pid, OwnHost()), false, false},
        {Named("other.txt", getpid(), OwnHost()), false, false},
        {Named("other.txt", gone, "another-host"), false, false},
        {".plan.dxf.k1Lled", true, false}, // the older form says no writer: by name only
        {".other.txt.k1Lled", false, false},
        {".other.txt.notes", false, false},
        {".other.txt.qmabc@" + OwnHost() + ".a1B2c3", false, false},
        {"other.txt", false, false},
    };
    // Both rounds start from the same entries, put there anew because the round before removes
    // them; only the expected column changes.
    for (int sweep = 0; sweep < 2; ++sweep) {
        SCOPED_TRACE(sweep ? "the start-up sweep" : "the write of plan.dxf");
        for (const Case& c : cases)
            Put(c.entry);
        // A folder named as a stray is no file of ours.
        const std::string folder = Named("folder", gone, OwnHost());
        // Its name alone would mark it for removal, since its writer is gone and its host is this
        // one, so only its being a folder keeps it.
        fs::create_directory(dir.File(folder));
        if (sweep) {
            FILE_RemoveStrayTemporaries(dir.Path());
        } else {
            std::string temporary;
            // Opening the temporary is what sweeps the folder; the new file itself must survive
            // that, as checked below.
            const int fd = FILE_OpenTemporaryBeside(dir.File("plan.dxf"), &temporary);
            ASSERT_GE(fd, 0);
            close(fd);
            EXPECT_TRUE(fs::exists(temporary));
            fs::remove(temporary);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.entry);
            // An entry must be there exactly when its column says it is not removed:
            // ".plan.dxf.k1Lled" is gone after the write and still there after the start-up sweep.
            EXPECT_EQ(Has(c.entry), !(sweep ? c.removedAtStartUp : c.removedByTheWrite));
            fs::remove(dir.File(c.entry));
        }
        EXPECT_TRUE(fs::is_directory(dir.File(folder)));
        fs::remove(dir.File(folder));
    }
}

TEST_F(BesideFile, ALongNameIsCutSoThatItsTemporaryFileCanBeMadeAndStillBeSwept) {
    // 250 characters fit the usual limit of 255 for one name, but the leading dot and ".qm"
    // already make 254, and the process id, host and ending must still follow.
    const std::string name(250, 'n');
    std::string temporary;
    const int fd = FILE_OpenTemporaryBeside(dir.File(name), &temporary);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    close(fd);
    EXPECT_LE(fs::path(temporary).filename().string().size(), 255u);
    const std::string entry = fs::path(temporary).filename().string();
    // Written by a writer that is gone, it goes with the folder's next sweep.
    const std::string at = ".qm" + std::to_string(getpid()) + "@";
    // Keeps the name as it was cut and swaps only the writer for one that has ended; with its own
    // id the file would belong to a live process and stay.
    const std::string gone = entry.substr(0, entry.find(at)) + ".qm" + std::to_string(GonePid()) +
                             "@" + OwnHost() + ".a1B2c3";
    fs::rename(temporary, dir.File(gone));
    FILE_RemoveStrayTemporaries(dir.Path());
    EXPECT_FALSE(Has(gone));
}

TEST_F(BesideFile, ANewFileGetsWhatTheUmaskLeavesAndAReplacedOneKeepsItsMode) {
    // The four masks leave 0644, 0640, 0600 and 0664 of 0666.
    for (mode_t mask : {mode_t(022), mode_t(027), mode_t(077), mode_t(002)}) {
        SCOPED_TRACE(mask);
        umask(mask);
        const std::string target = dir.File("new.txt");
        EXPECT_EQ(FILE_ModeBeside(target), mode_t(0666 & ~mask));
        std::string temporary;
        const int fd = FILE_OpenTemporaryBeside(target, &temporary);
        ASSERT_GE(fd, 0);
        close(fd);
        EXPECT_EQ(ModeOf(temporary), mode_t(0666 & ~mask));
        fs::remove(temporary);
        // Setting the mask already in force changes nothing and returns the current one, which
        // makes this a plain read.
        EXPECT_EQ(umask(mask), mask) << "the umask is left as it was";
    }
    umask(022);
    const std::string kept = dir.File("kept.txt");
    std::ofstream(kept) << "x";
    // chmod ignores the umask, and 0604 differs from the 0644 a new file would get, so the answer
    // can only come from the file itself.
    chmod(kept.c_str(), 0604);
    EXPECT_EQ(FILE_ModeBeside(kept), mode_t(0604));
}

// Reading the umask never changes it: a file another thread makes meanwhile gets the umask's
// permissions every time.
TEST_F(BesideFile, ReadingTheUmaskLeavesFilesOtherThreadsMakeAsTheUmaskSays) {
    umask(022);
    std::atomic<bool> done{false};
    std::atomic<long> wrong{0};
    std::thread maker([&] {
        const std::string path = dir.File("made");
        for (int i = 0; i < 20000 && !wrong; ++i) {
            // O_EXCL makes the open fail on an existing file, so the mode read below is that of a
            // file created just now under the current umask.
            const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (fd < 0) continue;
            close(fd);
            if (ModeOf(path) != 0644) ++wrong;
            unlink(path.c_str());
        }
        done = true;
    });
    // The name must not exist, so that the mode has to come from the umask. If reading it set the
    // mask to 0 for a moment, the other thread could make a file with 0666 instead of 0644.
    while (!done)
        FILE_ModeBeside(dir.File("missing"));
    maker.join();
    EXPECT_EQ(wrong, 0) << "a file made while the umask was read got other permissions";
}

} // namespace
