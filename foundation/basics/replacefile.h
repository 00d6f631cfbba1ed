#pragma once
// The one writer of a file that replaces its target only when whole: the bytes go to a unique
// file beside the target (besidefile.h), every write is checked, and Commit flushes and syncs
// it, renames it over the target and syncs the folder, so that after a power cut the target's
// name holds either the old file or the whole new one. A file never committed is removed, so a
// failed write leaves the old target as it was; one a killed write left is removed by the next
// write of the same target. A target that is a symbolic link is written through it (the link
// stays). The file keeps the permissions of the one it replaces; a new one gets 0666 less the
// umask. A target its owner may not write (made read-only, 0444) is refused as one the system
// refuses: nothing is made beside it and Error() says EACCES; a writer whose caller has asked
// the user already, or that keeps copies whose modes it copies, replaces it.
//
// Writers that hand the file to a library use Stream() or Descriptor(); one whose library
// opens a path itself writes Temporary() (the same file: Commit syncs it all the same).

#include <cstdio>
#include <functional>
#include <string>

enum class FILE_ReadOnlyTarget { refused, replaced };

class FILE_ReplacingFile {
public:
    explicit FILE_ReplacingFile(std::string target,
                                FILE_ReadOnlyTarget readOnly = FILE_ReadOnlyTarget::refused);
    ~FILE_ReplacingFile();
    FILE_ReplacingFile(const FILE_ReplacingFile&) = delete;
    FILE_ReplacingFile& operator=(const FILE_ReplacingFile&) = delete;

    // Whether the file beside the target could be made and no write has failed yet.
    bool Good() const { return m_file && !m_failed; }
    bool Write(const void* bytes, size_t n);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }
    bool Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Marks the write as failed with the system's error number (a library's write into the
    // stream or the temporary failed): Commit then refuses and the target stays.
    void Fail(int error);
    // Flushes, syncs and renames over the target, then syncs its folder; false (the target
    // untouched) on any failure before the rename.
    bool Commit();
    // The file being written, for a writer that hands it on; nullptr when it could not be made.
    std::FILE* Stream() const { return m_file; }
    int Descriptor() const { return m_file ? fileno(m_file) : -1; }
    // The file the target names: a symbolic link's file, else the target itself.
    const std::string& Target() const { return m_target; }
    const std::string& Temporary() const { return m_temp; }
    // The system's error number of the first step that failed, 0 while none has.
    int Error() const { return m_error; }
    // The system's words for it ("Permission denied"), empty while nothing failed.
    std::string Reason() const;
    // A failure's message that names the file, then the system's words when a step of this file
    // failed: Told("Could not write the file \"a.stl\"") is "Could not write the file \"a.stl\":
    // No space left on device.".
    std::string Told(const std::string& message) const;

private:
    std::string m_target;
    std::string m_temp;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
    int m_error = 0;
    // Notes errno as the reason of a failed step (the first one counts).
    void Failed();
};

// Test seam: when set, each write asks it first and fails when it answers false.
std::function<bool(size_t bytes)>& FILE_ReplacingWriteProbe();

// Test seam: the system calls Commit makes, in its order. Each answers as the system call does
// (0, or -1 with errno set); an empty one is the system's own.
struct FILE_ReplacingCalls {
    std::function<int(int fd)> syncFile;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* folder)> syncFolder;
};
FILE_ReplacingCalls& FILE_ReplacingSystem();
