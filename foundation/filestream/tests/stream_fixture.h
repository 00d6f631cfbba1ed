#pragma once
// A scratch stream for the typed file stream tests: a temporary file that is written, then
// rewound and read, with its bytes at hand for exact comparisons.

#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

class ScratchStream {
public:
    ScratchStream() : file_(std::tmpfile()) {}
    explicit ScratchStream(const std::string& content) : ScratchStream() {
        std::fwrite(content.data(), 1, content.size(), file_);
        std::rewind(file_);
    }
    ~ScratchStream() {
        if (file_) std::fclose(file_);
    }
    ScratchStream(const ScratchStream&) = delete;
    ScratchStream& operator=(const ScratchStream&) = delete;

    long handle() const { return FILEIO_Handle(file_); }
    std::FILE* file() const { return file_; }
    void rewind() { std::rewind(file_); }
    // Gives the file up to a caller that closes it.
    long release() {
        long h = handle();
        file_ = nullptr;
        return h;
    }

    // Everything written so far; the position is kept.
    std::string bytes() const {
        std::fflush(file_);
        long position = std::ftell(file_);
        std::rewind(file_);
        std::string out;
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file_)) > 0)
            out.append(chunk, got);
        std::fseek(file_, position, SEEK_SET);
        return out;
    }

private:
    std::FILE* file_;
};

// Every test starts outside any named block: the level is process-wide.
class StreamTest : public ::testing::Test {
protected:
    void SetUp() override { asc_Start = 0; }
    void TearDown() override { asc_Start = 0; }
};

inline std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
