// NiSCMExtraData: the per-object constant record a pass-based shader attaches to each geometry it is prepared
// for. It lists, in the order the shader's constant maps ask for them, the geometry's extra data that feed
// per-object constants, so a draw does not search the extra data by name for every constant.
//
// Two lists (vertex, pixel) of a fixed capacity counted when the record is built; each entry is a key ((pass
// << 16) | first register, pass 255 for shader-wide maps) and the extra datum, held by counted reference. The
// cursors never pass the capacity: a lookup or an add beyond it answers null or does nothing, so the constant map
// searches by name. Named "__QZW_SCMData"; not streamed. Render thread.
#pragma once

#include <cstdint>

#include "NiExtraData.h"
#include "NiRefPtr.h"

class NiSCMExtraData : public NiExtraData
{
    NiDeclareTypeRecord(NiSCMExtraData, NiExtraData)

public:
    static constexpr std::uint32_t SHADER_WIDE_PASS = 255;

    // uiVertexCount and uiPixelCount entries are allocated (none for 0).
    NiSCMExtraData(const NiInternedString& kName, std::uint32_t uiVertexCount, std::uint32_t uiPixelCount);
    ~NiSCMExtraData() override;

    // The record's name, interned while the renderer library runs.
    static const NiInternedString& GetRecordName();
    static void InternRecordName();
    static void ReleaseRecordName();

    // uiKind: 0 vertex, 1 pixel. Writes at the list's cursor (replacing what stood there) and advances.
    void AddEntry(std::uint32_t uiRegister, std::uint32_t uiPass, std::uint32_t uiKind, NiExtraData* pkExtra,
                  bool bShaderWide);
    // The extra datum at the cursor when its key matches (the cursor advances), else null (the cursor stays). With
    // pkName, a datum that no longer carries that name is a miss too.
    NiExtraData* TakeEntry(std::uint32_t uiRegister, std::uint32_t uiPass, std::uint32_t uiKind, bool bShaderWide,
                           const NiInternedString* pkName = nullptr);
    // Both cursors back to 0 (start of every pass).
    void Reset();

    std::uint32_t GetCapacity(std::uint32_t uiKind) const { return uiKind == 0 ? m_uiVertexCount : m_uiPixelCount; }
    std::uint32_t GetCursor(std::uint32_t uiKind) const { return uiKind == 0 ? m_uiVertexCursor : m_uiPixelCursor; }

    bool IsStreamable() const override { return false; }

private:
    struct Entry
    {
        std::uint32_t uiKey = 0;
        NiRefPtr<NiExtraData> spExtra;
    };

    static std::uint32_t MakeKey(std::uint32_t uiRegister, std::uint32_t uiPass, bool bShaderWide)
    {
        return ((bShaderWide ? SHADER_WIDE_PASS : uiPass) << 16) | (uiRegister & 0xFFFFu);
    }

    std::uint32_t m_uiVertexCount;
    std::uint32_t m_uiPixelCount;
    std::uint32_t m_uiVertexCursor = 0;
    std::uint32_t m_uiPixelCursor = 0;
    Entry* m_pkVertexEntries = nullptr;
    Entry* m_pkPixelEntries = nullptr;
};
