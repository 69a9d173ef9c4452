/*
 * Builds a square six-face render target. The face buffers are made first, then the renderer
 * attaches its data to them, and a failure in either step gives null.
 */
#include "NiRenderedCubeMap.h"

#include "Ni2DBuffer.h"
#include "NiRenderer.h"

NiRenderedCubeMap::NiRenderedCubeMap() = default;

NiRenderedCubeMap::~NiRenderedCubeMap() = default;

NiRenderedCubeMap* NiRenderedCubeMap::Create(std::uint32_t uiSize, NiRenderer* pkRenderer, const FormatPrefs& kPrefs)
{
    if (!pkRenderer || uiSize == 0)
        return nullptr;
    auto* pkCubeMap = new NiRenderedCubeMap;
    pkCubeMap->m_kFormatPrefs = kPrefs;
    bool bBuffers = true;
    for (NiRefPtr<Ni2DBuffer>& spFace : pkCubeMap->m_aspFaces)
    {
        spFace = Ni2DBuffer::Create(uiSize, uiSize);
        bBuffers = bBuffers && spFace;
    }
    // Set before the renderer is called, so the inherited GetWidth and GetHeight already report
    // the face size there.
    pkCubeMap->m_spBuffer = pkCubeMap->m_aspFaces[0];
    if (!bBuffers || !pkRenderer->CreateRenderedCubeMapRendererData(pkCubeMap))
    {
        // A count above zero means a reference is still held elsewhere, and deleting would leave
        // it dangling.
        if (pkCubeMap->GetRefCount() == 0)
            delete pkCubeMap;
        return nullptr;
    }
    return pkCubeMap;
}

Ni2DBuffer* NiRenderedCubeMap::GetFaceBuffer(std::uint32_t uiFace) const
{
    return uiFace < FACE_COUNT ? m_aspFaces[uiFace].Get() : nullptr;
}
