// COutlineEffect: draws outlines of listed geometry over the following stage: the geometry is drawn with the
// outline materials into the effect's own texture, then the outline filter's quad draws over the target of the
// next enabled effect (or the back buffer). Effect id 2. It counts as enabled only while its object list holds
// geometry. Its four data items are shared by every outline effect, with one observer; the screen effect
// manager removes them (DestroySharedItems). Main thread only; failures are false results.
#pragma once

#include "CScreenEffect.h"

#include <vector>

class NiGeometry;
class NiMaterial;

class COutlineEffect : public CScreenEffect
{
public:
    COutlineEffect(const char* pcShaderName, bool bEnabled);
    ~COutlineEffect() override;

    const char* GetTypeName() const override { return "COutlineEffect"; }
    bool Create(uint32_t uiWidth, uint32_t uiHeight) override;
    NiRenderTargetGroup* GetRenderTarget() override;
    bool Render(NiRenderTargetGroup* pkTarget) override;
    bool IsEnabled() const override;

    // Applies the four items to this outline.
    void OnNotify();

    // The geometry drawn outlined (not owned).
    std::vector<NiGeometry*>& GetObjectList() { return m_kObjects; }

    // Removes the four items from the data registry and deletes the observer.
    static void DestroySharedItems();

private:
    void CreateSharedItems();

    std::vector<NiGeometry*> m_kObjects;
    NiRefPtr<NiMaterial> m_spSkinnedMaterial;
    NiRefPtr<NiMaterial> m_spMaterial;
};
