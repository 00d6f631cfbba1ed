#pragma once
// One log message: a level, the time it was made and its text.

#include "foundation/logging/timestamp.h"

#include <string>

namespace Log {

struct Level {
    // A higher value is more severe.
    enum Value { Trace = 1, Info = 2, Warning = 3, Error = 4 };
    // "Trace", "Info", "Warning" or "Error"; any other value is a programming error.
    static const char* ToString(Value level);
};

class Message {
public:
    // Stamped with the current time.
    Message(Level::Value level, const std::string& text);

    Level::Value GetLevel() const { return level_; }
    const TimeStamp& GetTime() const { return time_; }
    const std::string& GetText() const { return text_; }

private:
    Level::Value level_;
    TimeStamp time_;
    std::string text_;
};

} // namespace Log
