#pragma once
// The log library: messages with a level and a time stamp, sent through optional named
// contexts to the process-wide manager, which hands them to its targets (an appender with a
// level threshold and a layout).

#include "kxlog/appender.h"
#include "kxlog/context.h"
#include "kxlog/layout.h"
#include "kxlog/manager.h"
#include "kxlog/message.h"
#include "kxlog/timestamp.h"
