/*
 * Writes a message as a zero-padded time stamp, its level, the chain of the current context if
 * there is one, and the text.
 */
#include "foundation/logging/layout.h"

#include "foundation/logging/context.h"

#include <iomanip>

namespace Log {

void LogLayout::Format(std::ostream& out, const Message& message) {
    const TimeStamp::Local t = message.GetTime().LocalTime();
    // The fill character outlasts an insertion, unlike setw, so the stream's own is kept and put
    // back.
    const char fill = out.fill('0');
    out << std::setw(2) << t.day << '.' << std::setw(2) << t.month << '.' << std::setw(4) << t.year
        << '.' << std::setw(2) << t.hour << ':' << std::setw(2) << t.minute << ':' << std::setw(2)
        << t.second << ':';
    out.fill(fill);
    out << Level::ToString(message.GetLevel()) << ':';
    if (const Context* context = Context::GetCurrentContext()) out << *context << ":\t";
    out << message.GetText() << std::endl;
}

} // namespace Log
