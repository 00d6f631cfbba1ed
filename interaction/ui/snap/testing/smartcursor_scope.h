#pragma once
// A fresh snap engine for one test: made on construction, the previous one put back after.

#include "interaction/ui/snap/smartcursor.h"

class SmartCursorScope {
public:
    SmartCursorScope() : previous_(SmartCursor) { SmartCursor = new SCData; }
    ~SmartCursorScope() {
        delete SmartCursor;
        SmartCursor = previous_;
        SCData::filterSettingsStack.clear();
    }
    SmartCursorScope(SmartCursorScope const&) = delete;
    SmartCursorScope& operator=(SmartCursorScope const&) = delete;

private:
    SCData* previous_;
};
