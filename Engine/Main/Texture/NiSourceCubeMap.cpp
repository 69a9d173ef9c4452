/*
 * Loads cube maps from scene files and turns their faces into one six-face pixel data. Newer files
 * go through the source-texture code unchanged. Older ones carry six names and six links, so faces
 * arrive either from image files in ReadFromStream or from linked objects in ResolveLinks, and
 * both paths end in AssembleLoadedFaces. The link count queued while reading has to match the one
 * taken while resolving.
 */
#include "NiSourceCubeMap.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiEngineFile.h"
#include "NiImageTranscoder.h"
#include "NiObjectStream.h"
#include "NiPixelData.h"
#include "NiRenderer.h"
#include "NiSearchPath.h"
#include "NiTArray.h"

#include <cstring>

namespace
{
// From this version a cube map is stored like a source texture, its faces in one pixel data.
constexpr std::uint32_t CUBEMAP_VERSION_AS_SOURCE = 0x0A030006; // 10.3.0.6
} // namespace

NiSourceCubeMap::NiSourceCubeMap() = default;

NiSourceCubeMap::~NiSourceCubeMap() = default;

void NiSourceCubeMap::ReadFromStream(NiObjectStream& kStream)
{
    if (kStream.GetFileVersion() >= CUBEMAP_VERSION_AS_SOURCE)
    {
        NiSourceTexture::ReadFromStream(kStream);
        return;
    }

    // Calls NiTexture and not NiSourceTexture, because the old layout does not have the single
    // name and link that the source-texture reader expects.
    NiTexture::ReadFromStream(kStream);
    bool bExternal = false;
    kStream.ReadBool(bExternal);
    // The names belong to this function until the NiEngineFree loop below, so an early return
    // between the two would leak them.
    char* apcNames[FACE_COUNT] = {};
    for (char*& pcName : apcNames)
        pcName = kStream.ReadCString();
    // The six link ids are in the file even when the faces are external, and the later fields can
    // only be read once they are consumed.
    for (std::uint32_t i = 0; i < FACE_COUNT; i++)
        kStream.ReadLinkId();
    kStream.QueueLinkCount(FACE_COUNT);

    if (bExternal && !kStream.IsMalformed())
    {
        NiImageTranscoder* pkTranscoder = NiImageTranscoder::GetImageTranscoder();
        NiSearchPath* pkSearchPath = kStream.GetSearchPath();
        for (std::uint32_t i = 0; i < FACE_COUNT; i++)
        {
            m_aspFaces[i] = nullptr;
            if (!apcNames[i] || !pkTranscoder || !pkSearchPath)
                continue;
            NiInternedString kName(apcNames[i]);
            NormaliseFileName(kName);
            // The resolved name lies in one process-wide buffer, which the pass for the next face
            // overwrites.
            pkSearchPath->SetFilePath(ResolveFileNameToBuffer(kName));
            pkSearchPath->Reset();
            char acCandidate[MAX_PATH_LENGTH];
            while (pkSearchPath->GetNextSearchPath(acCandidate, sizeof(acCandidate)))
            {
                if (NiEngineFile::Exists(acCandidate))
                {
                    // The first candidate that exists decides the face. If its image cannot be
                    // read the face stays null, and no later candidate is tried.
                    m_aspFaces[i] = pkTranscoder->LoadImage(acCandidate, nullptr);
                    break;
                }
            }
        }
        AssembleLoadedFaces();
    }
    for (char* pcName : apcNames)
        NiEngineFree(pcName);

    ReadPreferenceFields(kStream, false);
}

void NiSourceCubeMap::ResolveLinks(NiObjectStream& kStream)
{
    if (kStream.GetFileVersion() >= CUBEMAP_VERSION_AS_SOURCE)
    {
        NiSourceTexture::ResolveLinks(kStream);
        return;
    }
    NiTexture::ResolveLinks(kStream);
    const std::uint32_t uiCount = kStream.GetNextLinkCount();
    if (uiCount != FACE_COUNT)
    {
        // A count queued by another layout (a texture shared in place of this one) addresses other links.
        kStream.SetMalformed();
        return;
    }
    bool bLinked = false;
    for (NiRefPtr<NiPixelData>& spFace : m_aspFaces)
    {
        NiPixelData* pkFace = kStream.GetNextLinkedObjectAs<NiPixelData>();
        if (pkFace)
        {
            spFace = pkFace;
            bLinked = true;
        }
    }
    // Pixel data already built from image files is kept. A single linked face is enough to start
    // assembly, which then gives null unless all six are present.
    if (bLinked && !m_spSrcPixelData)
        AssembleLoadedFaces();
}

void NiSourceCubeMap::AssembleLoadedFaces()
{
    NiPixelData* apkFaces[FACE_COUNT];
    for (std::uint32_t i = 0; i < FACE_COUNT; i++)
        apkFaces[i] = m_aspFaces[i];
    m_spSrcPixelData = AssembleFaces(apkFaces);
    // The pixels have been copied, so the face images are released, also when assembly gave null.
    for (NiRefPtr<NiPixelData>& spFace : m_aspFaces)
        spFace = nullptr;
}

NiPixelData* NiSourceCubeMap::AssembleFaces(NiPixelData* const apkFaces[FACE_COUNT])
{
    // Every face must exist: a cube map with a missing face is no cube map (the renderer replaces it).
    for (std::uint32_t i = 0; i < FACE_COUNT; i++)
    {
        if (!apkFaces[i] || !apkFaces[i]->GetPixels())
            return nullptr;
    }
    const NiPixelData& kFirst = *apkFaces[0];
    NiPixelData* pkCube = NiPixelData::Create(kFirst.LevelWidth(0), kFirst.LevelHeight(0), kFirst.GetPixelFormat(),
                                              kFirst.GetMipmapLevels(), FACE_COUNT);
    if (!pkCube)
        return nullptr;
    for (std::uint32_t f = 0; f < FACE_COUNT; f++)
    {
        const NiPixelData& kFace = *apkFaces[f];
        // Stops at the shorter of the two level chains: a face with 3 levels in a 5-level cube
        // fills levels 0 to 2 only.
        for (std::uint32_t l = 0; l < kFace.GetMipmapLevels() && l < pkCube->GetMipmapLevels(); l++)
        {
            const std::uint32_t uiSize = kFace.LevelSize(l);
            std::uint8_t* pucDest = pkCube->LevelPixels(l, f);
            const std::uint8_t* pucSource = kFace.LevelPixels(l, 0);
            // A smaller destination level is left as it is.
            if (pucDest && pucSource && pkCube->LevelSize(l) >= uiSize)
                std::memcpy(pucDest, pucSource, uiSize);
        }
    }
    return pkCube;
}

void NiSourceCubeMap::ReadPixelDataFromFile()
{
    if (m_spSrcPixelData || !m_kPlatformFileName.Exists())
        return;
    NiImageTranscoder* pkTranscoder = NiImageTranscoder::GetImageTranscoder();
    if (pkTranscoder)
        m_spSrcPixelData = pkTranscoder->LoadImage(m_kPlatformFileName, nullptr);
}

// NiSourceTexture::AfterResolveLinks reaches this override, so a loaded cube map gets cube
// renderer data and not the 2D kind. Having no current renderer counts as success.
bool NiSourceCubeMap::PrepareForRenderer()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return true;
    return pkRenderer->CreateSourceCubeMapRendererData(this);
}

bool NiSourceCubeMap::EqualsObject(const NiObject* pkObject) const
{
    return NiSourceTexture::EqualsObject(pkObject);
}

void NiSourceCubeMap::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiSourceTexture::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiSourceCubeMap"));
}
