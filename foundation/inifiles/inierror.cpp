/*
 * Trims text and passes reports to a log context; Error logs before it throws, so the message is
 * recorded even if a caller swallows the exception.
 */
#include "foundation/inifiles/inierror.h"

#include "foundation/logging/context.h"

namespace Ini {

std::string Trim(const std::string& text) {
    const char* const blanks = " \t\r\n";
    const std::string::size_type first = text.find_first_not_of(blanks);
    // Blank text must leave here: substr would throw for npos.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void Warning(Log::Context& context, const std::string& text) {
    context.Warning(text);
}

void Error(Log::Context& context, const std::string& text) {
    context.Error(text);
    throw ini_error(text);
}

} // namespace Ini
