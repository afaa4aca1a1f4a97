// What one full-screen lit pass costs here: an offscreen 1280 x 720 GL context that each frame
// clears and draws a single triangle over the picture with a lit, textured, fogged shader, and
// waits for it. The game's frame, divided by this figure, reads as a number of full-screen passes.
//
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BarePassBench [--frames N] [--size WxH] [--gles]
//
// Prints the processor time per frame (the whole process: a software GPU spreads its work over
// threads) and the wall time per frame.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "support/BarePass.h"

int main(int argc, char** argv) {
    br::bench::BarePassOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) options.frames = std::atoi(argv[++i]);
        if (a == "--gles") options.gles = true;
        if (a == "--size" && i + 1 < argc &&
            std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) {
            std::fprintf(stderr, "--size wants WIDTHxHEIGHT, e.g. 1280x720\n");
            return 2;
        }
    }
    br::Log::setEcho(false);
    const br::bench::BarePassFigures figures = br::bench::measureBarePass(options);
    std::printf("%s\n", br::bench::describe(figures).c_str());
    return figures.ok ? 0 : 3;
}
