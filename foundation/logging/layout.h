#pragma once
// How a message becomes a line of text.

#include "foundation/logging/message.h"

#include <ostream>

namespace Log {

class ILayout {
public:
    virtual ~ILayout() = default;
    virtual void Format(std::ostream& out, const Message& message) = 0;
};

// day.month.year.hour:minute:second:Level: then, while a message is sent through a context, the
// context chain (each name ended by "/"), ":" and a tab; then the text and the line end.
class LogLayout : public ILayout {
public:
    ~LogLayout() override = default;
    void Format(std::ostream& out, const Message& message) override;
};

} // namespace Log
