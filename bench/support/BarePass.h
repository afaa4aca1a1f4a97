#pragma once

#include <string>

namespace br::bench {

/// How the bare pass is run: the size of its picture, how many frames, which GL.
struct BarePassOptions {
    /// Picture size in pixels; the game's benchmarks draw at 1280 x 720.
    int width = 1280, height = 720;
    /// Frames measured, after `warmUpFrames` that are drawn and not counted.
    int frames = 300;
    int warmUpFrames = 20;
    /// OpenGL ES 3.0 as on a phone; otherwise OpenGL 3.3 core.
    bool gles = false;
};

/// What one full-screen lit pass costs on this machine's GPU: the yardstick the frame figures of
/// the other benchmarks are divided by, so a figure reads as "so many full-screen passes" whatever
/// machine (and whatever share of it) the run had.
struct BarePassFigures {
    /// False when no window or no GL could be had; `error` says why.
    bool ok = false;
    std::string error;
    /// The GL renderer's name and which API its context speaks.
    std::string renderer;
    std::string api;
    int width = 0, height = 0;
    int frames = 0;
    /// Processor time of the whole process (every thread: a software GPU spreads a frame over
    /// many) per frame, milliseconds: median and mean over the measured frames.
    double cpuMedianMs = 0;
    double cpuMeanMs = 0;
    /// Wall-clock time per frame, milliseconds: median.
    double wallMedianMs = 0;
    /// What each further full-screen layer adds to a frame's processor time (median of frames
    /// covering the picture three times, less the one-layer median, halved): the pixel work of
    /// one lit pass without the frame's fixed costs (clearing, waking a software GPU's threads).
    double cpuPerLayerMs = 0;
};

/// Opens its own offscreen window and GL context (the game's way: SDL with OpenGL 3.3 core, or
/// ES 3.0), draws `frames` frames that each clear colour and depth and cover the picture with one
/// triangle shaded as the game's lit meshes are (sun and ambient light from the normal, a
/// mipmapped texture, fog), waiting for the GPU to finish each, and closes the window again. Call it while no
/// other SDL window is open.
BarePassFigures measureBarePass(const BarePassOptions& options = {});

/// How many full-screen lit passes of pixel work a frame of `frameMs` processor milliseconds
/// is: the first pass with the fixed costs of a frame, each further one at `cpuPerLayerMs`; 0
/// when the bare pass was not measured.
double passesOfPixelWork(double frameMs, const BarePassFigures& bare);

/// One line of the figures, for the benchmarks' reports.
std::string describe(const BarePassFigures& figures);

}  // namespace br::bench
