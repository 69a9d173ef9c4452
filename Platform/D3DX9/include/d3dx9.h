// d3dx9.h: the D3DX 9 stand-in as callers include it: core (buffers), math and shaders.
#pragma once

#include "d3dx9core.h"
#include "d3dx9effect.h"
#include "d3dx9math.h"
#include "d3dx9shader.h"
#include "d3dx9tex.h"
