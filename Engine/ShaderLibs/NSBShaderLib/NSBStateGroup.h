// NSBStateGroup: an ordered list of render, texture-stage or sampler states of a binary shader, as engine state
// indices and values (converted to Direct3D 9 when applied). Owned by its implementation, pass or stage.
#pragma once

#include "NiHeapObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NiByteStream;
class NiD3DRenderStateSet;
class NiD3DStageStateSet;

class NSBStateGroup : public NiHeapObject
{
public:
    static constexpr std::uint32_t FLAG_SAVE = 1;        // the renderer restores the state after the pass
    static constexpr std::uint32_t FLAG_SKIP = 2;        // stored and written, never applied
    static constexpr std::uint32_t FLAG_USEMAPVALUE = 4; // sampler states: the value comes from the map

    struct NSBStateGroupEntry
    {
        std::uint32_t m_uiFlags = 0;
        std::uint32_t m_uiState = 0;
        std::uint32_t m_uiValue = 0;
        std::string m_kText; // empty for every entry the system makes itself
        bool IsSaved() const { return (m_uiFlags & FLAG_SAVE) != 0; }
        bool IsSkipped() const { return (m_uiFlags & FLAG_SKIP) != 0; }
        bool UsesMapValue() const { return (m_uiFlags & FLAG_USEMAPVALUE) != 0; }
    };

    // Overwrites an entry of the same state (with a report) or appends one.
    void SetState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave, bool bUseMapValue = false);
    // The first entry of that state, or null.
    NSBStateGroupEntry* FindStateInGroup(std::uint32_t uiState);
    std::uint32_t GetStateCount() const { return std::uint32_t(m_kEntries.size()); }
    const NSBStateGroupEntry* GetEntry(std::uint32_t uiIndex) const
    {
        return uiIndex < m_kEntries.size() ? &m_kEntries[uiIndex] : nullptr;
    }
    // Appends an entry as it stands (flags included); the reader and tests use it.
    void AddEntry(const NSBStateGroupEntry& kEntry) { m_kEntries.push_back(kEntry); }

    // Apply every entry without the skip bit; false for an empty group.
    bool SetupRenderStateGroup(NiD3DRenderStateSet& kSet) const;
    bool SetupTextureStageGroup(NiD3DStageStateSet& kSet) const;
    bool SetupTextureSamplerGroup(NiD3DStageStateSet& kSet) const;

    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;
    // A presence flag, then the group when it is set; a group held before is dropped first.
    static bool LoadOptional(NiByteStream& kStream, std::unique_ptr<NSBStateGroup>& pkGroup);
    static bool SaveOptional(NiByteStream& kStream, const std::unique_ptr<NSBStateGroup>& pkGroup);

private:
    std::vector<NSBStateGroupEntry> m_kEntries;
};
