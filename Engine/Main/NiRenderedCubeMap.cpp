/*
 * Defines the constructor and destructor, both defaulted, adding no behaviour here.
 */
#include "NiRenderedCubeMap.h"

NiRenderedCubeMap::NiRenderedCubeMap() = default;

NiRenderedCubeMap::~NiRenderedCubeMap() = default;
