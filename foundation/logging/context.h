#pragma once
// Named log contexts. A context opened inside another one shows both names, outer first; a
// message sent through a context carries the whole chain into its line. Contexts live on the
// stack of the code that opens them and end in the reverse order of their making.

#include "foundation/logging/message.h"

#include <ostream>
#include <string>

namespace Log {

class Context {
public:
    explicit Context(const std::string& name);
    // Must be the innermost open context and not the one a message is being sent through.
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const std::string& GetName() const { return name_; }
    const Context* GetParent() const { return parent_; }

    // The context through which a message is being sent at this moment, else null.
    static const Context* GetCurrentContext();
    // The innermost open context, else null.
    static Context* GetTopContext();

    // Sends the message to the manager with this context current.
    Context& operator<<(const Message& message);

    void Trace(const std::string& text);
    void Info(const std::string& text);
    void Warning(const std::string& text);
    void Error(const std::string& text);
    void Debug(const std::string&) {}

private:
    Context* parent_;
    std::string name_;

    static Context* m_top;
    static const Context* m_current;
};

// The chain of the context: the parent's chain, then the name and "/" (a holding b gives a/b/).
std::ostream& operator<<(std::ostream& out, const Context& context);

// A message of that level, through the innermost open context when there is one.
void Trace(const std::string& text);
void Info(const std::string& text);
void Warning(const std::string& text);
void Error(const std::string& text);
inline void Debug(const std::string&) {}

} // namespace Log
