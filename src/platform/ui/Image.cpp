#include "platform/ui/Image.h"

// Image is plain state; this unit keeps the one-pair-per-class layout.
