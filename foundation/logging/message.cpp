/*
 * Names the levels and builds messages, reading the clock as each one is constructed; a level
 * outside Trace to Error fails an assertion in both places.
 */
#include "foundation/logging/message.h"

#include "foundation/basics/qm_assert.h"

namespace Log {

const char* Level::ToString(Value level) {
    switch (level) {
    case Trace:
        return "Trace";
    case Info:
        return "Info";
    case Warning:
        return "Warning";
    case Error:
        return "Error";
    }
    QM_ASSERT(level >= Trace && level <= Error);
    return "";
}

Message::Message(Level::Value level, const std::string& text)
    : level_(level), time_(TimeStamp::Now()), text_(text) {
    QM_ASSERT(level >= Level::Trace && level <= Level::Error);
}

} // namespace Log
