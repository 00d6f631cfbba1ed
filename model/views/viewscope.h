#pragma once

#include "model/views/view.h"

// Makes a view the current view for the life of the object (a null view keeps the current one),
// so code that draws or measures in another view cannot leave it current on an early return.
class CurrentViewScope {
public:
    explicit CurrentViewScope(ViewClass* view) : saved_(curview) {
        if (view) curview = view;
    }
    ~CurrentViewScope() { curview = saved_; }
    CurrentViewScope(CurrentViewScope const&) = delete;
    CurrentViewScope& operator=(CurrentViewScope const&) = delete;

private:
    ViewClass* saved_;
};
