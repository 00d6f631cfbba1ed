// The replacing output file: the target changes only on a whole, committed write.

#include "foundation/basics/replacefile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ReplacingFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("qm_replace_" + std::to_string(getpid()));
        // Ids are used again, so a run that was cut short may have left a folder of this name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        target = (dir / "out.txt").string();
        std::ofstream(target) << "old contents";
    }
    void TearDown() override {
        // The probe and the system calls are global, and the tests set them to lambdas that refer
        // to their own locals; left in place they would be called by the next test after those
        // locals are gone.
        FILE_ReplacingWriteProbe() = nullptr;
        FILE_ReplacingSystem() = {};
        fs::remove_all(dir);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    size_t Files() const {
        // Counts hidden entries too, so a temporary left behind shows: 1 means that only the
        // target from SetUp is there.
        return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    fs::path dir;
    std::string target;
};

TEST_F(ReplacingFile, CommitReplacesTheTargetAndLeavesNoTemporary) {
    {
        // The inner scope ends the writer's life before the folder is counted, so its destructor
        // has had its say as well.
        FILE_ReplacingFile out(target);
        ASSERT_TRUE(out.Good());
        EXPECT_NE(out.Temporary(), target);
        EXPECT_EQ(fs::path(out.Temporary()).parent_path(), dir) << "made beside the target";
        EXPECT_TRUE(out.Printf("%d %s\n", 42, "new"));
        EXPECT_EQ(Read(target), "old contents") << "nothing reaches the target before Commit";
        EXPECT_TRUE(out.Commit());
    }
    EXPECT_EQ(Read(target), "42 new\n");
    EXPECT_EQ(Files(), 1u);
}

TEST_F(ReplacingFile, FailuresKeepTheOldTargetAndRemoveTheTemporary) {
    struct Case {
        const char* what;
        bool commit;
        int failAtWrite; // 0: no failing write
    };
    for (const Case c : {Case{"never committed", false, 0}, Case{"first write fails", true, 1},
                         Case{"a later write fails", true, 3}}) {
        SCOPED_TRACE(c.what);
        int writes = 0;
        // writes counts from 1, so a failAtWrite of 0 never matches. With 3 the first two writes
        // pass, the third fails, and the fourth and fifth are allowed again, yet the file must
        // stay failed.
        FILE_ReplacingWriteProbe() = [&](size_t) { return ++writes != c.failAtWrite; };
        {
            // At the end of this scope the destructor has to remove the temporary, in the
            // uncommitted case and in the failed ones.
            FILE_ReplacingFile out(target);
            ASSERT_TRUE(out.Good());
            for (int i = 0; i < 5; ++i)
                out.Write(std::string("line\n"));
            if (c.failAtWrite) {
                EXPECT_FALSE(out.Good());
            }
            if (c.commit) {
                EXPECT_FALSE(out.Commit());
            }
        }
        // The probe refers to this round's locals, so it goes before they do.
        FILE_ReplacingWriteProbe() = nullptr;
        EXPECT_EQ(Read(target), "old contents");
        EXPECT_EQ(Files(), 1u);
    }
}

// A power cut after the rename must find the whole file under the name: the bytes reach the
// file and it is synced before the rename, and the folder holding the new name after it.
TEST_F(ReplacingFile, CommitSyncsTheWholeFileBeforeTheRenameAndTheFolderAfter) {
    // Larger than a usual stdio buffer and not a multiple of one, so a tail is likely still in
    // memory when Commit starts; the size check in syncFile then shows that the flush came first.
    const std::string text(100000, 'q');
    std::vector<std::string> calls;
    FILE_ReplacingFile out(target);
    ASSERT_TRUE(out.Good());
    ASSERT_TRUE(out.Write(text));
    FILE_ReplacingSystem().syncFile = [&](int fd) {
        struct stat st;
        EXPECT_EQ(fstat(fd, &st), 0);
        EXPECT_EQ(size_t(st.st_size), text.size()) << "synced before every byte was written";
        EXPECT_EQ(Read(target), "old contents");
        calls.push_back("sync file");
        return fsync(fd);
    };
    FILE_ReplacingSystem().rename = [&](const char* from, const char* to) {
        // out.Temporary() and target are strings, so the characters are compared and not the
        // pointers.
        EXPECT_EQ(from, out.Temporary());
        EXPECT_EQ(to, target);
        calls.push_back("rename");
        // The real rename is done, since the syncFolder step reads the new contents under the
        // target's name.
        return std::rename(from, to);
    };
    FILE_ReplacingSystem().syncFolder = [&](const char* folder) {
        EXPECT_EQ(fs::path(folder), dir);
        EXPECT_EQ(Read(target), text) << "the folder is synced once the name holds the file";
        calls.push_back("sync folder");
        return 0;
    };
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(calls, (std::vector<std::string>{"sync file", "rename", "sync folder"}));
    EXPECT_EQ(Read(target), text);
}

// A sync or a rename the system refuses leaves the old file whole and nothing beside it, and
// says the system's reason; a folder that cannot be synced after the rename fails nothing.
TEST_F(ReplacingFile, ARefusedSyncOrRenameKeepsTheOldFileWhole) {
    struct Case {
        const char* what;
        int syncError, renameError, folderError;
        bool committed;
    };
    const Case cases[] = {{"the disk fails the sync", EIO, 0, 0, false},
                          {"the disk is full at the sync", ENOSPC, 0, 0, false},
                          {"the rename is refused", 0, EACCES, 0, false},
                          {"the folder cannot be synced", 0, 0, EIO, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every round starts from the old contents, whatever the round before left under the name.
        std::ofstream(target, std::ios::trunc) << "old contents";
        bool renamed = false;
        auto refuse = [](int error) {
            // Answers as a refused system call does, with errno set before -1 is returned, because
            // Commit takes its reason from errno.
            errno = error;
            return -1;
        };
        FILE_ReplacingSystem().syncFile = [&](int fd) {
            return c.syncError ? refuse(c.syncError) : fsync(fd);
        };
        FILE_ReplacingSystem().rename = [&](const char* from, const char* to) {
            renamed = true;
            return c.renameError ? refuse(c.renameError) : std::rename(from, to);
        };
        FILE_ReplacingSystem().syncFolder = [&](const char*) {
            return c.folderError ? refuse(c.folderError) : 0;
        };
        {
            FILE_ReplacingFile out(target);
            ASSERT_TRUE(out.Write(std::string("new contents")));
            EXPECT_EQ(out.Commit(), c.committed);
            // The first failed step gives the reason. The folder's error is left out on purpose:
            // in the last row Error() stays 0 and Commit is true although syncFolder answers EIO.
            const int error = c.syncError ? c.syncError : c.renameError;
            EXPECT_EQ(out.Error(), error);
            if (c.syncError) {
                EXPECT_FALSE(renamed) << "a file the disk has not taken is not renamed";
            }
        }
        EXPECT_EQ(Read(target), c.committed ? "new contents" : "old contents");
        EXPECT_EQ(Files(), 1u) << "nothing left beside it";
    }
}

// A target that is a symbolic link is written through it: the link stays and names the new file.
TEST_F(ReplacingFile, ALinkedTargetIsWrittenThroughItsLink) {
    const fs::path real = dir / "real.txt", link = dir / "link.txt";
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    FILE_ReplacingFile out(link.string());
    EXPECT_EQ(out.Target(), real.string());
    ASSERT_TRUE(out.Write(std::string("new")));
    ASSERT_TRUE(out.Commit());
    // A rename onto the link's own path would have put a plain file in its place and left real.txt
    // with the old text.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real.string()), "new");
}

TEST_F(ReplacingFile, ANewFileGetsTheUsualModeAndAReplacedOneKeepsItsOwn) {
    // A fixed mask makes the mode of the new file predictable: 0666 less 022 is 0644.
    const mode_t mask = umask(022);
    struct Case {
        const char* what;
        bool exists;
        fs::perms before;
        unsigned expected;
    } cases[] = {{"new", false, fs::perms::none, 0644},
                 {"replaced, private", true, fs::perms::owner_read | fs::perms::owner_write, 0600},
                 {"replaced, shared", true,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::group_write | fs::perms::others_read,
                  0664}};
    // The shared row is the telling one: 0664 has the group write bit that the mask 022 takes from
    // new files, so the old file's mode must be carried over in spite of the umask.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (dir / "moded.txt").string();
        // The rounds share one path, so the file of the round before must go or the "new" row's
        // meaning would depend on the order.
        fs::remove(path);
        if (c.exists) {
            std::ofstream(path) << "old";
            fs::permissions(path, c.before);
        }
        FILE_ReplacingFile out(path);
        ASSERT_TRUE(out.Good());
        out.Write(std::string("new"));
        ASSERT_TRUE(out.Commit());
        EXPECT_EQ(unsigned(fs::status(path).permissions() & fs::perms::all), c.expected);
    }
    umask(mask);
}

TEST_F(ReplacingFile, AFolderThatCannotTakeTheFileIsRefusedAtOnce) {
    FILE_ReplacingFile out((dir / "missing" / "out.txt").string());
    EXPECT_FALSE(out.Good());
    EXPECT_FALSE(out.Write(std::string("x")));
    EXPECT_FALSE(out.Commit());
    // The one entry is the target from SetUp: neither the missing folder nor a stray file was
    // made.
    EXPECT_EQ(Files(), 1u);
}

// A target its owner made read-only is refused as the system refuses a write (a rename would
// replace it whatever its mode); each failure keeps the system's reason.
TEST_F(ReplacingFile, AReadOnlyTargetIsRefusedAndEveryFailureSaysWhy) {
    struct Case {
        const char* what;
        std::string path;
        bool readOnly;
        bool failWrite;
        int error;
    };
    // The probe of the last row only answers false and sets no error itself; the writer reports
    // such a refusal as ENOSPC, a full disk.
    const Case cases[] = {
        {"a read-only target", target, true, false, EACCES},
        {"a missing folder", (dir / "missing" / "out.txt").string(), false, false, ENOENT},
        {"a write that fails", target, false, true, ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in every round, because the 0444 of the first row would otherwise make the last one
        // fail with EACCES before its write is tried.
        fs::permissions(target, c.readOnly ? fs::perms::owner_read | fs::perms::group_read |
                                                 fs::perms::others_read
                                           : fs::perms::owner_read | fs::perms::owner_write);
        if (c.failWrite) FILE_ReplacingWriteProbe() = [](size_t) { return false; };
        {
            FILE_ReplacingFile out(c.path);
            // The result is left unread: the failure must be remembered, so that Commit refuses
            // and Error() still names the first cause afterwards.
            out.Write(std::string("new"));
            EXPECT_FALSE(out.Commit());
            EXPECT_EQ(out.Error(), c.error);
            EXPECT_EQ(out.Reason(), std::strerror(c.error));
        }
        FILE_ReplacingWriteProbe() = nullptr;
        EXPECT_EQ(Read(target), "old contents");
        EXPECT_EQ(Files(), 1u) << "nothing left beside it";
    }
    // The last round left the target writable, so this writer opens without an error; it is never
    // committed and its destructor removes the temporary.
    FILE_ReplacingFile fine(target);
    EXPECT_EQ(fine.Error(), 0);
    EXPECT_EQ(fine.Reason(), "");
}

TEST_F(ReplacingFile, WhatAKilledWriteLeftIsRemovedByTheNextWriteOfThatTarget) {
    // A writer killed between its writes and its rename: the temporary stays behind it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Never deleted, since the destructor would remove the very temporary that this test needs
        // to stay.
        auto* out = new FILE_ReplacingFile(target);
        out->Write(std::string(100000, 'x'));
        // _exit does not flush stdio, so the bytes are pushed out here to leave a file with real
        // contents.
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    // Besides checking the child, this reaps it, so that its id no longer counts as a running
    // writer when the next write looks.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(Files(), 2u) << "the killed write left its temporary";
    // Files of the user beside it that only look alike stay.
    const std::vector<std::string> others = {"out.txt.backup", ".out.txt.backup1", ".out.txt",
                                             ".other.txt.Ab12Cd"};
    for (const std::string& name : others)
        std::ofstream(dir / name) << "mine";
    {
        // Each of the others differs in one point from a temporary of out.txt: no leading dot,
        // seven characters after the last dot instead of six, no ending at all, or another
        // target's name.
        FILE_ReplacingFile out(target);
        ASSERT_TRUE(out.Good());
        EXPECT_TRUE(out.Write(std::string("new")));
        EXPECT_TRUE(out.Commit());
    }
    EXPECT_EQ(Read(target), "new");
    // The new target and the four files of the user make 5; a sixth would be the child's temporary
    // or this writer's own.
    EXPECT_EQ(Files(), 1u + others.size());
    for (const std::string& name : others)
        EXPECT_EQ(Read((dir / name).string()), "mine") << name;
}

} // namespace
