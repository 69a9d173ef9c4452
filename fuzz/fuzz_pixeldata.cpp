// Fuzzes pixel data stored in scene files: each input is loaded from memory by the scene stream and taken as an
// image when its only top-level object is pixel data, as the scene-file image reader does. A bad input must yield null,
// never read outside its data or allocate what it cannot back. Pixel data that loads is checked against its own level
// tables, converted to RGBA32 (decoding DXT data) and given a mip chain, so that tables a file declares are exercised
// by the code that trusts them.
#include "NiEngineStartup.h"
#include "NiExtendedImageTranscoder.h"
#include "NiMainLibrary.h"
#include "NiObjectStream.h"
#include "NiPixelData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void StopEngine()
{
    NiEngineShutdown();
}

NiExtendedImageTranscoder* StartEngineOnce()
{
    static NiExtendedImageTranscoder* s_pkTranscoder = nullptr;
    if (s_pkTranscoder)
        return s_pkTranscoder;
    NiMainLibrary::Register();
    NiEngineStartup();
    s_pkTranscoder = new NiExtendedImageTranscoder;
    NiImageTranscoder::SetImageTranscoder(s_pkTranscoder);
    std::atexit(&StopEngine);
    return s_pkTranscoder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    NiExtendedImageTranscoder* pkTranscoder = StartEngineOnce();
    if (uiSize > 0xFFFFFFFFu)
        return 0;

    NiObjectStream kStream;
    const bool bLoaded = kStream.Load(pucData, static_cast<std::uint32_t>(uiSize));
    if (!bLoaded && kStream.GetResultCode() == NiObjectStream::RESULT_OK)
        std::abort(); // a failure must say why
    if (!bLoaded || kStream.GetObjectCount() != 1)
        return 0;
    NiRefPtr<NiPixelData> spData = NiCastTo<NiPixelData>(kStream.GetObjectAt(0));
    if (!spData)
        return 0;

    // Loaded tables must address only the loaded buffer.
    for (std::uint32_t l = 0; l < spData->GetMipmapLevels(); l++)
    {
        if (spData->LevelOffset(l) + spData->LevelSize(l) > spData->FaceSize() ||
            NiPixelData::ComputeLevelSize(spData->GetPixelFormat(), spData->LevelWidth(l), spData->LevelHeight(l)) >
                spData->LevelSize(l))
            std::abort();
    }
    // Keep the work per input small: large images are only loaded.
    if (std::uint64_t(spData->LevelWidth(0)) * spData->LevelHeight(0) <= 256 * 256)
    {
        NiRefPtr<NiPixelData> spRGBA = pkTranscoder->Convert(*spData, NiTexelFormat::RGBA32, nullptr, true);
        if (spRGBA)
            pkTranscoder->Convert(*spRGBA, NiTexelFormat::BGR16_565, nullptr, false);
    }
    return 0;
}
