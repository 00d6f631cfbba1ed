#pragma once
// The leak report of a test program that builds B-spline geometry. Window titles are drawn with
// Cairo's text, whose font configuration keeps what it loaded until the process ends. Open
// CASCADE 7.6 loses the arrays of the B-spline curves and surfaces it copies (trimmed curves,
// non-uniform transforms, prisms of spline profiles); its libraries keep no frame pointers, so
// only the slow unwinder sees the copying frame and tells those losses from our own.
// Include it in one file of the program.

extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:BSplineCurve::Copy\nleak:BSplineSurface::Copy\n";
}
