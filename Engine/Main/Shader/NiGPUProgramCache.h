// NiGPUProgramCache: the renderer's cache of compiled GPU programs of one program type (vertex or pixel).
//
// The renderer creates one per fragment material and program type and implements it; the engine's materials
// and program assembly only call the operations below. Programs are kept by name, each with the uniform
// resources it was generated with. Reference counted; used on the rendering thread only. Failure is reported by
// null programs and false results.
#pragma once

#include "NiGPUProgram.h"
#include "NiInternedString.h"
#include "NiRefCountedBase.h"
#include "NiTObjectSet.h"

#include <cstdint>

class NiMaterialResource;

class NiGPUProgramCache : public NiRefCountedBase
{
public:
    ~NiGPUProgramCache() override;

    // The program stored under the name, with its stored uniforms appended to the list in stored order; null
    // (and nothing appended) when no program is stored under it.
    virtual NiGPUProgram* FindProgram(const char* pcName, NiTObjectSet<NiMaterialResource>& kUniforms) = 0;

    // Compiles the text (entry point "Main", the cache's profile) and stores the result under the name with a
    // copy of the uniform list; null when the cache takes no new programs or the compilation fails.
    virtual NiGPUProgram* GenerateProgram(const char* pcName, const char* pcProgramText,
                                          NiTObjectSet<NiMaterialResource>& kUniforms) = 0;

    // The target profile texts in order of preference; uiCount receives their number.
    virtual const NiInternedString* GetTargets(std::uint32_t& uiCount) const = 0;
    // The shader profile the cache compiles with ("vs_1_1", "ps_3_0" ...).
    virtual NiInternedString GetProfile() const = 0;

    virtual bool SetWorkingDirectory(const NiInternedString& kPath) = 0;

    // "hlsl" and "DX9".
    virtual NiInternedString GetLanguage() const = 0;
    virtual NiInternedString GetPlatform() const = 0;

    virtual bool Load() = 0;
    virtual bool Save() = 0;
    virtual bool ReleasePrograms() = 0;
};
