// The body shared by the image-reader fuzz targets: each input is read from memory, first for its header and then
// as a whole image. A bad input must be refused with null or false, never read or write outside its buffers or
// allocate what the size limits forbid. A decoded image is walked end to end so that a wrong level size shows.
#pragma once

#include "NiEngineStartup.h"
#include "NiImageFileReader.h"
#include "NiMainLibrary.h"
#include "NiMemStream.h"
#include "NiPixelData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline void StopImageFuzzEngine()
{
    NiEngineShutdown();
}

inline void StartImageFuzzEngineOnce()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    NiMainLibrary::Register();
    NiEngineStartup();
    std::atexit(&StopImageFuzzEngine);
}

inline int FuzzImageReader(NiImageFileReader& kReader, const uint8_t* pucData, size_t uiSize)
{
    StartImageFuzzEngineOnce();
    if (uiSize > 0xFFFFFFFFu)
        return 0;

    {
        NiMemStream kStream(pucData, static_cast<std::uint32_t>(uiSize));
        std::uint32_t uiWidth = 0;
        std::uint32_t uiHeight = 0;
        std::uint32_t uiFaces = 0;
        bool bMipmapped = false;
        NiTexelFormat kFormat;
        if (kReader.ReadImageHeader(kStream, uiWidth, uiHeight, kFormat, bMipmapped, uiFaces) &&
            (uiWidth == 0 || uiHeight == 0 || uiFaces == 0))
            std::abort(); // an accepted header describes a real image
    }

    NiMemStream kStream(pucData, static_cast<std::uint32_t>(uiSize));
    NiRefPtr<NiPixelData> spData = kReader.ReadImage(kStream, nullptr);
    if (spData)
    {
        volatile std::uint8_t ucSum = 0;
        const std::uint8_t* pucPixels = spData->GetPixels();
        for (std::uint32_t i = 0; i < spData->TotalSize(); i++)
            ucSum = ucSum + pucPixels[i];
    }
    return 0;
}
