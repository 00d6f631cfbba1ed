/*
 * Keeps the chain of open contexts through a static pointer to the innermost one, and marks in a
 * second static the context a message is passing through. Sending through a context sets that mark
 * around the call to the manager, which is how the layout finds the chain to print. The free
 * functions use the innermost context, or go straight to the manager when none is open.
 */
#include "foundation/logging/context.h"

#include "foundation/basics/qm_assert.h"
#include "foundation/logging/manager.h"

namespace Log {

Context* Context::m_top = nullptr;
const Context* Context::m_current = nullptr;

namespace {

void Send(Level::Value level, const std::string& text) {
    // Asked before the Message is made, since its constructor reads the clock and copies the text.
    if (!LogManager::GetInstance().Takes(level)) return;
    Message message(level, text);
    if (Context* top = Context::GetTopContext()) {
        *top << message;
    } else {
        LogManager::GetInstance() << message;
    }
}

} // namespace

Context::Context(const std::string& name) : parent_(m_top), name_(name) {
    m_top = this;
}

Context::~Context() {
    QM_ASSERT(m_top == this);
    QM_ASSERT(m_current != this);
    m_top = parent_;
}

const Context* Context::GetCurrentContext() {
    return m_current;
}

Context* Context::GetTopContext() {
    return m_top;
}

Context& Context::operator<<(const Message& message) {
    // Runs on scope exit, so the mark is put back even when an appender throws; keeping the former
    // value instead of null lets sends nest.
    struct Restore {
        const Context* previous;
        ~Restore() { Context::m_current = previous; }
    } restore{m_current};
    m_current = this;
    LogManager::GetInstance() << message;
    return *this;
}

void Context::Trace(const std::string& text) {
    *this << Message(Level::Trace, text);
}
void Context::Info(const std::string& text) {
    *this << Message(Level::Info, text);
}
void Context::Warning(const std::string& text) {
    *this << Message(Level::Warning, text);
}
void Context::Error(const std::string& text) {
    *this << Message(Level::Error, text);
}

std::ostream& operator<<(std::ostream& out, const Context& context) {
    if (const Context* parent = context.GetParent()) out << *parent;
    return out << context.GetName() << '/';
}

void Trace(const std::string& text) {
    Send(Level::Trace, text);
}
void Info(const std::string& text) {
    Send(Level::Info, text);
}
void Warning(const std::string& text) {
    Send(Level::Warning, text);
}
void Error(const std::string& text) {
    Send(Level::Error, text);
}

} // namespace Log
