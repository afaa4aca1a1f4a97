#include "app/AppMain.h"

// The game without a desktop (the WASI command): every run is headless.
int main(int argc, char** argv) {
    return br::appMain(argc, argv, nullptr);
}
