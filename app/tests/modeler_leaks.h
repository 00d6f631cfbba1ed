#pragma once
// The leak report of a test program that builds B-spline geometry. Window titles are drawn with
// Cairo's text, whose font configuration keeps what it loaded until the process ends. Open
// CASCADE 7.6 loses the arrays of the B-spline curves and surfaces it copies (trimmed curves,
// non-uniform transforms, prisms of spline profiles). Its libraries keep no frame pointers, so
// those stacks end inside the library (scripts/lsan.supp names its allocator); the slow unwinder
// that would see further deadlocks in the runtime's unwinder when a block edit first throws.
// Include it in one file of the program.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:BSplineCurve::Copy\nleak:BSplineSurface::Copy\n";
}
