#include "NiShaderDescription.h"
