/*
 * Hands each message to the targets of a process-wide singleton, where each target formats and
 * writes through the layout and appender it owns. The singleton is built on first use and
 * destroyed at exit; its destructor sends the closing message, deletes the targets and raises a
 * flag that makes later sends do nothing.
 */
#include "foundation/logging/manager.h"

#include "foundation/basics/qm_assert.h"

namespace Log {

namespace {
// Set once the manager has been destroyed at exit; later messages have nowhere to go.
bool g_closed = false;
} // namespace

Target::Target(IAppender* append, ILayout* layout) : mp_layout(layout), mp_append(append) {
    QM_ASSERT(append != nullptr);
    QM_ASSERT(layout != nullptr);
}

Target::~Target() {
    delete mp_append;
    delete mp_layout;
}

Target& Target::operator<<(const Message& message) {
    mp_append->Append(*mp_layout, message);
    return *this;
}

bool Target::Takes(Level::Value level) const {
    return mp_append->Takes(level);
}

LogManager::LogManager() : m_start(Level::Info, "Session started.") {}

LogManager::~LogManager() {
    const Message closed(Level::Info, "Session Closed.");
    for (auto& target : m_targets)
        *target << closed;
    m_targets.clear();
    g_closed = true;
}

LogManager& LogManager::GetInstance() {
    static LogManager manager;
    return manager;
}

void LogManager::AddTarget(Target* target) {
    QM_ASSERT(target != nullptr);
    // Ownership came with the call, so a target that arrives after closing is deleted here, not
    // leaked.
    if (g_closed) {
        delete target;
        return;
    }
    // A second unique_ptr to the same target would delete it twice.
    for (const auto& present : m_targets)
        QM_ASSERT(present.get() != target);
    m_targets.emplace_back(target);
    *target << m_start;
}

void LogManager::RemoveTarget(Target* target) {
    for (auto it = m_targets.begin(); it != m_targets.end(); ++it) {
        if (it->get() != target) continue;
        m_targets.erase(it);
        return;
    }
}

bool LogManager::Takes(Level::Value level) const {
    if (g_closed) return false;
    // One taker is enough; without targets the answer is false.
    for (const auto& target : m_targets)
        if (target->Takes(level)) return true;
    return false;
}

LogManager& LogManager::operator<<(const Message& message) {
    if (g_closed) return *this;
    for (auto& target : m_targets)
        *target << message;
    return *this;
}

} // namespace Log
