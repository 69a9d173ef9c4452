// D3D9ByteCode.h: Direct3D 9 shader byte code (what an assembler or an offline compiler writes, ".vso"/".pso"
// files) as the devices run it (our own; not a platform header).
//
// Purpose: byte code is outside input. D3D9ByteCodeBytes walks it token by token (version, instruction lengths,
//          comment blocks, register types and numbers against the profile's limits, end token) before anything
//          else reads it. TranslateD3D9ByteCode turns checked code into the same program form as our HLSL
//          container (D3D9ShaderCode.h): GLSL that reads the register files from the stage's uniform block,
//          inputs and varyings at the locations of their semantics, samplers on the units of their registers,
//          and the constant table of the code's "CTAB" comment. Translations are kept by their byte code.
// Threads: any thread; the translation cache is locked.
// Failure: false (or 0) with a one-line reason in kError; nothing is translated from code that fails the walk.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "D3D9ShaderCode.h"

namespace detail
{
// The length in bytes of the byte code at puiCode (version token to end token), or 0 when it is not well-formed
// within stMaxBytes; pkError (may be null) receives the reason.
size_t D3D9ByteCodeBytes(const DWORD* puiCode, size_t stMaxBytes, std::string* pkError = nullptr);

// The constants of the code's constant table comment ("CTAB"); false when it has none or it is malformed.
// stBytes is the code's length as D3D9ByteCodeBytes answered it.
bool ReadD3D9ConstantTable(const DWORD* puiCode, size_t stBytes, std::vector<D3D9ShaderConstant>& kOut);

// Translates checked byte code of stBytes bytes into a program; kOut.kConstants holds the constant table's
// entries followed by the samplers the code uses that the table does not name.
bool TranslateD3D9ByteCode(const DWORD* puiCode, size_t stBytes, D3D9ShaderCode& kOut, std::string& kError);

// Cache statistics and reset, for tests and benchmarks.
size_t D3D9ByteCodeCacheHits();
void ClearD3D9ByteCodeCache();
} // namespace detail
