#pragma once
// The command table: every menu of the menu bar and every tool family, by menu id, with what
// runs it. The shell installs one table at start-up (the handlers live in every layer above this
// one); the menu commands (instream_options) and the tool dispatcher (Perform_Option) both read it.
#include <span>

enum class CommandKind : unsigned char {
    // A menu of the menu bar: runs nested inside whichever input loop is polling.
    kMenu,
    // A tool family: the dispatcher enters its input loop, which runs until another command.
    kTool,
};

struct CommandRow {
    CommandKind kind;
    short menuId;
    // Runs the item; a tool family answers false when it ran no loop (no drawing is open, or the
    // item is not built), and the dispatcher then waits for the next command.
    bool (*run)(short item);
    // Whether an item has a command; null for a menu all of whose items run.
    bool (*has)(short item);
};

// The table stays the caller's: it must live until it is replaced (a static array).
void COMMAND_SetTable(std::span<const CommandRow> rows);
// The row of a menu id of that kind, or null.
const CommandRow* COMMAND_Find(CommandKind kind, short menuId);
