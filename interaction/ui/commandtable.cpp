/*
 * Keeps a view of the installed command rows and finds one by linear search, the first match
 * winning.
 */
#include "interaction/ui/commandtable.h"

namespace {
std::span<const CommandRow> gRows;
} // namespace

void COMMAND_SetTable(std::span<const CommandRow> rows) {
    gRows = rows;
}

const CommandRow* COMMAND_Find(CommandKind kind, short menuId) {
    for (const CommandRow& row : gRows)
        if (row.kind == kind && row.menuId == menuId) return &row;
    return nullptr;
}
