// NiGlobalConstantEntry: one global shader constant of the shader factory: a name, the type code it was first
// added with (the attribute type numbering of NiShaderAttributeDescription) and an owned value buffer.
//
// Storing a value never shrinks the buffer: a buffer smaller than the new size is replaced by one of that
// size, and the recorded size is the largest size ever stored. The factory's map holds one reference per
// successful AddGlobalShaderConstant. Reference counted; main thread.
#pragma once

#include "NiInternedString.h"
#include "NiRefCountedBase.h"

#include <cstdint>

class NiGlobalConstantEntry : public NiRefCountedBase
{
public:
    NiGlobalConstantEntry(const NiInternedString& kName, std::uint32_t uiType);
    ~NiGlobalConstantEntry() override;

    NiGlobalConstantEntry(const NiGlobalConstantEntry&) = delete;
    NiGlobalConstantEntry& operator=(const NiGlobalConstantEntry&) = delete;

    const NiInternedString& GetName() const { return m_kName; }
    std::uint32_t GetType() const { return m_uiType; }
    std::uint32_t GetDataSize() const { return m_uiDataSize; }
    void* GetData() const { return m_pvData; }

    // Grows the buffer to at least uiSize bytes and, when pvData is given, copies uiSize bytes of it in.
    // False only when memory runs out (the entry keeps its previous value then).
    bool SetData(std::uint32_t uiSize, const void* pvData);

private:
    NiInternedString m_kName;
    std::uint32_t m_uiType;
    std::uint32_t m_uiDataSize = 0;
    void* m_pvData = nullptr;
};
