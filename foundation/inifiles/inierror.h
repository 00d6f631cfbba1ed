#pragma once
// The error type of the ini library and the helpers that report through a log context.

#include <string>

namespace Log {
class Context;
}

namespace Ini {

// Thrown for a syntax error while reading and for a file that cannot be written.
class ini_error {
public:
    explicit ini_error(const std::string& message) : m_message(message) {}
    const std::string& GetMessage() const { return m_message; }

private:
    std::string m_message;
};

// text without its leading and trailing blanks, tabs, CRs and LFs.
std::string Trim(const std::string& text);

// Logs text at Warning level through context.
void Warning(Log::Context& context, const std::string& text);
// Logs text at Error level through context, then throws ini_error(text).
[[noreturn]] void Error(Log::Context& context, const std::string& text);

} // namespace Ini
