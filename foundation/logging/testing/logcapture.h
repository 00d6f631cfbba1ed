#pragma once

// Collects what a test program logs, for tests that check what was reported. The log manager is
// process-wide, so one capturing target serves every test of the program.

#include "foundation/logging/log.h"

#include <ostream>
#include <sstream>
#include <string>

namespace logtest {

class MemoryAppender : public Log::IAppender {
public:
    explicit MemoryAppender(std::ostringstream* out) : out_(out) {}
    void SetThreshold(Log::Level::Value) override {}
    void Append(Log::ILayout& layout, const Log::Message& message) override {
        layout.Format(*out_, message);
    }

private:
    std::ostringstream* out_;
};

inline std::ostringstream& Captured() {
    static std::ostringstream* out = [] {
        auto* stream = new std::ostringstream;
        Log::LogManager::GetInstance().AddTarget(
            new Log::Target(new MemoryAppender(stream), new Log::LogLayout));
        return stream;
    }();
    return *out;
}

// What was logged since the last call.
inline std::string TakeLog() {
    std::string text = Captured().str();
    Captured().str("");
    return text;
}

}  // namespace logtest
