// NiProperty: the base of the render-state properties (alpha, material, z-buffer, stencil, fog ...).
//
// A property is a named object (NiObjectNET) that a scene object carries in its property list and whose
// subtree inherits it; the renderer and the standard material read the effective property of each kind. Each
// kind answers its type id, the index of its slot in the twelve-slot property state. Properties are reference
// counted and shared: a change to one is seen by every holder. Files up to 10.0.1.1 carry a legacy flags word
// after the named-object part, which this base hands to the kind through the stream. Main thread.
#pragma once

#include "NiObjectNET.h"

#include <cstdint>

class NiProperty : public NiObjectNET
{
    NiDeclareTypeRecord(NiProperty, NiObjectNET)

public:
    // Type ids: the slot of each kind in the property state, and the order of the default instances.
    enum PropertyType : int
    {
        ALPHA = 0,
        DITHER = 1,
        FOG = 2,
        MATERIAL = 3,
        REND_SPEC = 4,
        SHADE = 5,
        SPECULAR = 6,
        STENCIL = 7,
        TEXTURING = 8,
        VERTEX_COLOR = 9,
        WIREFRAME = 10,
        ZBUFFER = 11,
        MAX_TYPES = 12
    };

    NiProperty();
    ~NiProperty() override;

    virtual int GetPropertyType() const = 0;

    // Revision of this property's state: grows with every change a setter makes, so that whoever remembers what
    // it read from the property (a material's shader check) can tell that nothing changed with one comparison.
    std::uint32_t GetRevision() const { return m_uiRevision; }
    // Grows with every change of any property, and with every change that property states, effect states and
    // NiGeometry::InvalidateMaterialChecks report through BumpGlobalRevision: unchanged, none of them changed.
    static std::uint32_t GetGlobalRevision() { return ms_uiGlobalRevision; }
    static void BumpGlobalRevision() { ++ms_uiGlobalRevision; }
    // For a change that no single property can count (a texturing map changed in place): every property counts
    // as changed from now on.
    static void MarkAllChanged()
    {
        ++ms_uiEpoch;
        ++ms_uiGlobalRevision;
    }
    // Grows with MarkAllChanged.
    static std::uint32_t GetEpoch() { return ms_uiEpoch; }
    // Runs the property's own controllers, in chain order, at the time.
    virtual void Update(float fTime);

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;

    // The last file version that carries the legacy flags word.
    static constexpr std::uint32_t LEGACY_FLAGS_LAST_VERSION = 0x0A000101;

protected:
    // Called by every setter of a kind (after the change).
    void MarkChanged()
    {
        ++m_uiRevision;
        ++ms_uiGlobalRevision;
    }

    // Bit fields of a u16 flags word: the field is (word & usMask) >> uiPos.
    static std::uint16_t GetField(std::uint16_t usFlags, std::uint16_t usMask, unsigned int uiPos)
    {
        return static_cast<std::uint16_t>((usFlags & usMask) >> uiPos);
    }
    static void SetField(std::uint16_t& usFlags, std::uint16_t usValue, std::uint16_t usMask, unsigned int uiPos)
    {
        usFlags = static_cast<std::uint16_t>((usFlags & ~usMask) | ((usValue << uiPos) & usMask));
    }
    static void SetBit(std::uint16_t& usFlags, bool bValue, std::uint16_t usMask)
    {
        usFlags = static_cast<std::uint16_t>(bValue ? (usFlags | usMask) : (usFlags & ~usMask));
    }
    // An old file's u32 value packed over the cleared field; bits above the field's width are not masked.
    static void PackLegacyField(std::uint16_t& usFlags, std::uint32_t uiValue, std::uint16_t usMask, unsigned int uiPos)
    {
        usFlags = static_cast<std::uint16_t>((usFlags & ~usMask) | (uiValue << uiPos));
    }
    // Appends "label = text" for an enumeration value, "label = UNKNOWN!!!" outside the texts.
    static void AddEnumLine(NiTArray<char*>* pkStrings, const char* pcLabel, unsigned int uiValue,
                            const char* const* ppcTexts, unsigned int uiCount);

private:
    std::uint32_t m_uiRevision = 0;
    static std::uint32_t ms_uiGlobalRevision;
    static std::uint32_t ms_uiEpoch;
};
