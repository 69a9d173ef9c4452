// NiScreenTexture: parts of one texture drawn as axis-aligned rectangles in screen space, each with its colour.
//
// The interface images keep one screen texture each, fill its rectangle list and have the renderer draw it
// (NiRenderer::RenderScreenTexture). The texture sits as base map in a private NiTexturingProperty so that the
// renderer binds it like any other base map. After editing the rectangles the owner sets change flags; the
// renderer rebuilds its data and clears them. Main thread.
#pragma once

#include "NiColorA.h"
#include "NiObject.h"

#include <cstdint>

class NiTexture;
class NiTexturingProperty;

class NiScreenTexture : public NiObject
{
    NiDeclareTypeRecord(NiScreenTexture, NiObject)

public:
    // One rectangle: screen position and size and the texture position, in pixels, then its colour.
    struct ScreenRect
    {
        std::int16_t m_sPixTop = 0;
        std::int16_t m_sPixLeft = 0;
        std::int16_t m_sPixWidth = 0;
        std::int16_t m_sPixHeight = 0;
        std::int16_t m_sTexTop = 0;
        std::int16_t m_sTexLeft = 0;
        NiColorA m_kColor;
    };

    // Change flag the owner sets when the number of rectangles changed.
    static constexpr std::uint16_t RECTANGLE_COUNT_CHANGED = 0x0008;

    // Used by the scene-file class registry: no rectangles, no property.
    NiScreenTexture();
    // The texture becomes the base map (texture set 0, CLAMP_S_CLAMP_T) of a new texturing property with apply
    // mode APPLY_REPLACE.
    explicit NiScreenTexture(NiTexture* pkTexture);
    ~NiScreenTexture() override;
    NiScreenTexture(const NiScreenTexture&) = delete;
    NiScreenTexture& operator=(const NiScreenTexture&) = delete;

    // Appends a rectangle and returns its index; a full list doubles its capacity (0 becomes 1).
    std::uint32_t AddScreenRect(std::int16_t sPixTop, std::int16_t sPixLeft, std::int16_t sPixWidth,
                                std::int16_t sPixHeight, std::int16_t sTexTop, std::int16_t sTexLeft,
                                const NiColorA& kColor = NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    // Reallocates to exactly uiCapacity slots, keeping the rectangles that fit.
    void SetRectCapacity(std::uint32_t uiCapacity);
    // Forgets the rectangles and keeps the memory.
    void RemoveAllScreenRects() { m_uiRectCount = 0; }
    // The i-th rectangle; callers keep uiIndex below GetRectCount().
    ScreenRect& GetScreenRect(std::uint32_t uiIndex) { return m_pkRects[uiIndex]; }
    const ScreenRect& GetScreenRect(std::uint32_t uiIndex) const { return m_pkRects[uiIndex]; }
    std::uint32_t GetRectCount() const { return m_uiRectCount; }
    std::uint32_t GetRectCapacity() const { return m_uiRectCapacity; }
    NiTexturingProperty* GetTexturingProperty() const;

    std::uint16_t GetChangeFlags() const { return m_usChangeFlags; }
    void SetChangeFlags(std::uint16_t usFlags) { m_usChangeFlags = usFlags; }
    void ClearChangeFlags() { m_usChangeFlags = 0; }
    // The revision the renderer last packed; 0xFFFFFFFF makes it pack the rectangles again.
    std::uint32_t GetRevision() const { return m_uiRevision; }
    void SetRevision(std::uint32_t uiRevision) { m_uiRevision = uiRevision; }
    // The renderer's data for this object; the renderer creates and frees it.
    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* pvData) { m_pvRendererData = pvData; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    ScreenRect* m_pkRects = nullptr;
    std::uint32_t m_uiRectCapacity = 0;
    std::uint32_t m_uiRectCount = 0;
    NiRefPtr<NiTexturingProperty> m_spTexturing;
    std::uint16_t m_usChangeFlags = 0;
    std::uint32_t m_uiRevision = 0;
    void* m_pvRendererData = nullptr;
};

typedef NiRefPtr<NiScreenTexture> NiScreenTexturePtr;
