#pragma once

#include "platform/core/Storage.h"

namespace br {

class FrontEnd;

/// The game's main(): parses argv, loads the content, takes the data folder and plays one run,
/// in `frontEnd`'s window unless --headless (or there is no display), else headless. Without a
/// front end (a build with no desktop) every run is headless, and one that asked for a window is
/// told so. Content and saves are read and written through `storage` (not owned).
/// Returns the process exit code: 2 for a bad command line or damaged data files, else the run's.
int appMain(int argc, char** argv, FrontEnd* frontEnd, Storage& storage = FileStorage::machine());

}  // namespace br
