#pragma once
// LEAST FORM of the quick input bar, until input is built: there is no bar to redraw, so redraws
// are only counted.

class QuickBarClass {
public:
    // Redraws the quick bar.
    static void Draw(short mode) {
        (void)mode;
        ++DrawCount();
    }
    static long& DrawCount() {
        static long count = 0;
        return count;
    }
};
