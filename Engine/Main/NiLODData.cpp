#include "NiLODData.h"
