#pragma once
// An output file that replaces its target only when whole: the bytes go to a unique file beside
// the target ("." + name + "." + six characters), every write is checked, and Commit flushes,
// syncs and renames it over the target. A file never committed is removed, so a failed export
// leaves the old target as it was; one a killed export left is removed by the next write of
// the same target. The file keeps the permissions of the one it replaces; a new one gets 0666
// less the umask. A target its owner may not write (made read-only, 0444) is refused as one the
// system refuses: nothing is made beside it and Error() says EACCES.

#include <cstdio>
#include <functional>
#include <string>

class FILE_ReplacingFile {
public:
    explicit FILE_ReplacingFile(std::string target);
    ~FILE_ReplacingFile();
    FILE_ReplacingFile(const FILE_ReplacingFile&) = delete;
    FILE_ReplacingFile& operator=(const FILE_ReplacingFile&) = delete;

    // Whether the file beside the target could be made and no write has failed yet.
    bool Good() const { return m_file && !m_failed; }
    bool Write(const void* bytes, size_t n);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }
    bool Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Flushes, syncs and renames over the target; false (the target untouched) on any failure.
    bool Commit();
    const std::string& Target() const { return m_target; }
    const std::string& Temporary() const { return m_temp; }
    // The system's error number of the first step that failed, 0 while none has.
    int Error() const { return m_error; }
    // The system's words for it ("Permission denied"), empty while nothing failed.
    std::string Reason() const;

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
