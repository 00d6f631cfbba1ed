#pragma once
// The process-wide log manager and its targets. A target pairs an appender with a layout; the
// manager hands every message to each target in the order they were added.

#include "foundation/logging/appender.h"
#include "foundation/logging/layout.h"

#include <memory>
#include <vector>

namespace Log {

class Target {
public:
    // Both must be non-null; the target owns and deletes them.
    Target(IAppender* append, ILayout* layout);
    virtual ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    Target& operator<<(const Message& message);
    bool Takes(Level::Value level) const;

private:
    ILayout* mp_layout;
    IAppender* mp_append;
};

class LogManager {
public:
    // The one manager, made on first use. At process exit it sends "Session Closed." to its
    // targets and deletes them; messages sent after that are dropped.
    static LogManager& GetInstance();

    // Takes ownership of a target that is not null and not added yet, and at once sends it
    // (and it alone) the "Session started." message stamped when the manager was made.
    void AddTarget(Target* target);
    // Takes an added target back out and deletes it; anything else is left alone.
    void RemoveTarget(Target* target);
    LogManager& operator<<(const Message& message);
    // Whether any target would write a message of that level (none once the manager has closed):
    // a caller with a costly message asks first.
    bool Takes(Level::Value level) const;

    virtual ~LogManager();
    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

private:
    LogManager();

    std::vector<std::unique_ptr<Target>> m_targets;
    Message m_start;
};

} // namespace Log
