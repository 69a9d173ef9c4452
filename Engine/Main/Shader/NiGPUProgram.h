// NiGPUProgram: a compiled vertex or pixel program, as the renderer's GPU program caches hand it out.
//
// Reference counted; the cache that compiled a program keeps it, and shaders hold it by reference for their
// passes. The renderer derives its own programs from this class; the engine only reads the program type.
#pragma once

#include "NiRefCountedBase.h"

#include <cstdint>

class NiGPUProgram : public NiRefCountedBase
{
public:
    enum ProgramType : std::uint32_t
    {
        PROGRAM_VERTEX = 0,
        PROGRAM_PIXEL = 1,
    };

    explicit NiGPUProgram(ProgramType eType) : m_eProgramType(eType) {}
    ~NiGPUProgram() override;

    ProgramType GetProgramType() const { return m_eProgramType; }

private:
    ProgramType m_eProgramType;
};
