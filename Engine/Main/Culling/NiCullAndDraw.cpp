/*
 * Takes a scene from culling to drawing through three functions that call one another in turn,
 * each asking NiRenderer for the current renderer itself. The renderer's sorter decides the
 * drawing order: with one, the set is handed over and may be held back until EndAccumulation;
 * without one, it is drawn in array order.
 */
#include "NiCullAndDraw.h"

#include "NiAccumulator.h"
#include "NiFrustumCuller.h"
#include "NiGeometry.h"
#include "NiRefPtr.h"
#include "NiRenderer.h"
#include "NiVisibleArray.h"

std::uint32_t NiCullAndSubmitScene(NiCamera* pkCamera, NiAVObject* pkScene, NiFrustumCuller* pkCuller,
                                   NiVisibleArray* pkVisibleSet)
{
    if (!pkVisibleSet && pkCuller)
        pkVisibleSet = pkCuller->GetVisibleSet();
    if (!pkVisibleSet)
        return 0;

    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (pkRenderer && pkCamera)
    {
        // A null culler cannot fill the array; what it holds is drawn as it stands.
        if (pkScene && pkCuller)
        {
            pkRenderer->SetCameraData(pkCamera);
            // Visible geometry is appended during the cull, so without this the previous contents
            // would be drawn again.
            pkVisibleSet->RemoveAll();
            pkCuller->CullScene(pkCamera, pkScene, pkVisibleSet);
        }
        NiSubmitVisibleArrayForCamera(pkCamera, pkVisibleSet);
    }
    // Without a renderer or camera this is the count the array came in with, whereas
    // NiSubmitVisibleArrayForCamera answers 0 in that case.
    return pkVisibleSet->GetCount();
}

std::uint32_t NiSubmitVisibleArrayForCamera(NiCamera* pkCamera, NiVisibleArray* pkVisibleSet)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || !pkCamera)
        return 0;

    // The counted reference keeps the processor alive until its EndAccumulation has returned.
    NiRefPtr<NiAccumulator> spProcessor = pkRenderer->GetSorter();
    if (spProcessor)
        spProcessor->BeginAccumulation(pkCamera);
    NiSubmitVisibleArray(pkVisibleSet);
    if (spProcessor)
        spProcessor->EndAccumulation();
    return pkVisibleSet ? pkVisibleSet->GetCount() : 0;
}

std::uint32_t NiSubmitVisibleArray(NiVisibleArray* pkVisibleSet)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || !pkVisibleSet)
        return 0;

    NiRefPtr<NiAccumulator> spProcessor = pkRenderer->GetSorter();
    if (spProcessor)
    {
        spProcessor->AddVisibleSet(pkVisibleSet);
    }
    else
    {
        // Read the size each time: drawing may not change it, but nothing here relies on that.
        for (std::uint32_t i = 0; i < pkVisibleSet->GetCount(); i++)
        {
            if (NiGeometry* pkGeometry = pkVisibleSet->GetAt(i))
                pkGeometry->DrawNow(pkRenderer);
        }
    }
    return pkVisibleSet->GetCount();
}
