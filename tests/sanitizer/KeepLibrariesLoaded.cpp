// Preloaded into the sanitizer test run (scripts/test.sh --sanitize): shared libraries stay loaded
// until the process ends.
//
// The OpenGL driver keeps its own allocations in its own globals and unloads itself (dlclose) when
// the window's display is closed. LeakSanitizer looks for leaks after that, finds blocks that only
// the unloaded driver pointed to and reports them, with stacks that end in the unloaded driver so
// no suppression can name them. Kept loaded, the driver's globals still point at its blocks, and
// only leaks of the game (or of a library still in use) are reported.

extern "C" int dlclose(void* /*handle*/) {
    return 0;
}
