#include "platform/ui/PointerEvents.h"

// PointerEvents forwards inline; this unit keeps the one-pair-per-class layout.
