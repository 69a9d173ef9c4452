#include "NiAVObjectPalette.h"
