#pragma once
// The log library: messages with a level and a time stamp, sent through optional named
// contexts to the process-wide manager, which hands them to its targets (an appender with a
// level threshold and a layout).

#include "foundation/logging/appender.h"
#include "foundation/logging/context.h"
#include "foundation/logging/layout.h"
#include "foundation/logging/manager.h"
#include "foundation/logging/message.h"
#include "foundation/logging/timestamp.h"
