/*
 * Backs the shader core's file and string handling with plain static functions; the one state they
 * share is the kept renderer and device. Reads and writes meet in the same record layout: the
 * writers put a count ahead of the bytes, and both readers pass that count through ReadRecordSize
 * before they allocate for it. A stream is left wherever a failed call stopped, so a caller cannot
 * go on to the next record after a false.
 */
#include "NiD3DShaderTools.h"

#include <cstdio>
#include <cstring>

#include <d3d9.h>
#include <win32crt.h>

#include "NiByteStream.h"
#include "NiDX9Renderer.h"
#include "NiEngineAlloc.h"

NiDX9Renderer* NiD3DShaderTools::ms_pkRenderer = nullptr;
IDirect3DDevice9* NiD3DShaderTools::ms_pkDevice = nullptr;

void NiD3DShaderTools::SetRenderer(NiDX9Renderer* pkRenderer)
{
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    // The new device gains its reference before the old one loses its own, so setting a renderer
    // with the same device again cannot drop that device's last reference in between.
    if (pkDevice)
        pkDevice->AddRef();
    if (ms_pkDevice)
        ms_pkDevice->Release();
    ms_pkDevice = pkDevice;
    ms_pkRenderer = pkRenderer;
}

void NiD3DShaderTools::Log(const char*, ...) {}

bool NiD3DShaderTools::SplitPath(const char* pcPath, char* pcDrive, char* pcDirectory, char* pcFileName,
                                 char* pcExtension)
{
    // A null path is split as an empty one, so the outputs asked for become empty strings and the
    // callers can measure them without a check.
    _splitpath(pcPath ? pcPath : "", pcDrive, pcDirectory, pcFileName, pcExtension);
    return true;
}

bool NiD3DShaderTools::GetDirectory(const char* pcPath, char* pcBuffer, std::uint32_t uiBufferSize)
{
    char acDrive[_MAX_DRIVE];
    char acDirectory[_MAX_DIR];
    SplitPath(pcPath, acDrive, acDirectory, nullptr, nullptr);
    // Drive and directory are measured together: "C:" and "\a\" are 2 + 3 characters and need a
    // buffer of at least 6 with the terminator.
    const size_t stLength = std::strlen(acDrive) + std::strlen(acDirectory);
    if (!pcBuffer || stLength + 1 > uiBufferSize)
        return false;
    std::snprintf(pcBuffer, uiBufferSize, "%s%s", acDrive, acDirectory);
    return true;
}

bool NiD3DShaderTools::GetFileName(const char* pcPath, char* pcBuffer, std::uint32_t uiBufferSize)
{
    char acFileName[_MAX_FNAME];
    SplitPath(pcPath, nullptr, nullptr, acFileName, nullptr);
    if (!pcBuffer || std::strlen(acFileName) + 1 > uiBufferSize)
        return false;
    std::snprintf(pcBuffer, uiBufferSize, "%s", acFileName);
    return true;
}

bool NiD3DShaderTools::GetFileExtension(const char* pcPath, char* pcBuffer, std::uint32_t uiBufferSize)
{
    if (!pcBuffer || uiBufferSize == 0)
        return true;
    char acExtension[_MAX_EXT];
    SplitPath(pcPath, nullptr, nullptr, nullptr, acExtension);
    // An extension as long as the buffer leaves no room for the terminator: ".txt" in 4 bytes
    // gives "", in 5 it is copied.
    if (std::strlen(acExtension) >= uiBufferSize)
        pcBuffer[0] = '\0';
    else
        std::snprintf(pcBuffer, uiBufferSize, "%s", acExtension);
    return true;
}

std::uint32_t NiD3DShaderTools::SetString(char*& pcField, std::uint32_t uiCurrentSize, const char* pcSource)
{
    if (!pcSource || pcSource[0] == '\0')
    {
        NiEngineFree(pcField);
        pcField = nullptr;
        return 0;
    }
    const size_t stNeed = std::strlen(pcSource) + 1;
    // The answer is the capacity, not the text length, and the caller must pass it back next time.
    // With a size of 10, "abc" (need 4) is copied in place and 10 is answered; a text of 9
    // characters (need 10) gets a new buffer.
    if (pcField && stNeed < uiCurrentSize)
    {
        std::memcpy(pcField, pcSource, stNeed);
        return uiCurrentSize;
    }
    NiEngineFree(pcField);
    pcField = static_cast<char*>(NiEngineAlloc(stNeed));
    if (!pcField)
        return 0;
    std::memcpy(pcField, pcSource, stNeed);
    return static_cast<std::uint32_t>(stNeed);
}

std::uint32_t NiD3DShaderTools::WriteData(NiByteStream& kStream, const void* pvData, std::uint32_t uiSize)
{
    if (!pvData || uiSize == 0)
        return 0;
    return kStream.Write(pvData, uiSize, 1u);
}

bool NiD3DShaderTools::WriteString(NiByteStream& kStream, const char* pcString)
{
    const std::uint32_t uiLength = pcString ? static_cast<std::uint32_t>(std::strlen(pcString)) : 0;
    if (!kStream.WriteValue(uiLength))
        return false;
    return uiLength == 0 || WriteData(kStream, pcString, uiLength) == uiLength;
}

bool NiD3DShaderTools::WriteBuffer(NiByteStream& kStream, const void* pvData, std::uint32_t uiSize)
{
    // Null data must go out with a count of 0; otherwise a reader would take the following
    // record's bytes for this one's.
    if (!pvData)
        uiSize = 0;
    if (!kStream.WriteValue(uiSize))
        return false;
    return uiSize == 0 || WriteData(kStream, pvData, uiSize) == uiSize;
}

bool NiD3DShaderTools::ReadRecordSize(NiByteStream& kStream, std::uint32_t& uiSize)
{
    uiSize = 0;
    if (!kStream.ReadValue(uiSize))
        return false;
    if (uiSize > MAX_RECORD_SIZE)
        return false;
    // A stream that cannot tell what it has left is held to the ceiling alone; a count too large
    // for it then shows up as a short read in the caller.
    const std::uint64_t uiLeft = kStream.GetRemainingBytes();
    return uiLeft == NiByteStream::UNKNOWN_REMAINING || uiSize <= uiLeft;
}

bool NiD3DShaderTools::ReadString(NiByteStream& kStream, char*& pcString, std::uint32_t& uiBufferSize)
{
    // The old text goes before anything is read, so pcString must be null or an engine buffer on
    // entry, and the old text is lost even when the read fails.
    NiEngineFree(pcString);
    pcString = nullptr;
    std::uint32_t uiLength = 0;
    if (!ReadRecordSize(kStream, uiLength))
        return false;
    if (uiLength == 0)
        return true;
    char* pcBuffer = static_cast<char*>(NiEngineAlloc(size_t(uiLength) + 1));
    if (!pcBuffer)
        return false;
    if (kStream.Read(pcBuffer, uiLength, 1u) != uiLength)
    {
        NiEngineFree(pcBuffer);
        return false;
    }
    pcBuffer[uiLength] = '\0';
    pcString = pcBuffer;
    uiBufferSize = uiLength + 1;
    return true;
}

bool NiD3DShaderTools::ReadBuffer(NiByteStream& kStream, void*& pvData, std::uint32_t& uiSize)
{
    // Unlike ReadString, this does not free what pvData held; a caller that still owns a buffer
    // there must free it first.
    pvData = nullptr;
    std::uint32_t uiCount = 0;
    const bool bSized = ReadRecordSize(kStream, uiCount);
    uiSize = 0;
    if (!bSized)
        return false;
    if (uiCount == 0)
        return true;
    void* pvBuffer = NiEngineAlloc(uiCount);
    if (!pvBuffer)
        return false;
    if (kStream.Read(pvBuffer, uiCount, 1u) != uiCount)
    {
        NiEngineFree(pvBuffer);
        return false;
    }
    // The outputs are set only once all bytes have arrived, so a short read never exposes a
    // half-filled buffer.
    pvData = pvBuffer;
    uiSize = uiCount;
    return true;
}
