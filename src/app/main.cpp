#include "app/AppMain.h"
#include "app/DesktopFrontEnd.h"

// The desktop game: a window when there is a display, else headless.
int main(int argc, char** argv) {
    br::DesktopFrontEnd desktop;
    return br::appMain(argc, argv, &desktop);
}
