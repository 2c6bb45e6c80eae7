// Built into every test executable and the game when the sanitizers are on, so that the right
// options hold however a test is started (ctest, by hand, or as a child process of a test).
#include <sanitizer/common_interface_defs.h>

extern "C" {

// SDL_image keeps a few bytes of every SVG it cannot decode, and the tests feed it such files;
// the slow unwinder sees through SDL's allocator to name the library. When it loses SDL_image's
// frame, the strip decoder's test of undecodable documents is the only caller (matched by file).
const char* __lsan_default_suppressions() { return "leak:libSDL2_image\nleak:SvgStripsTest.cpp\n"; }
#ifdef TAVORO_SLOW_MALLOC_UNWIND
// Only the suite that feeds those files pays for the slow unwinder: unwinding every allocation
// that way made the whole instrumented suite run five times slower.
const char* __lsan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif
// Undefined behaviour fails the run instead of printing a line nobody reads.
const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

}
