// NiD3DShaderTools: process-wide helpers of the Direct3D shader core.
//
// Keeps the renderer and its device (one COM reference) with which shader programs are created; splits program
// and shader file paths; sets owned string fields; and reads and writes the string and buffer records of the
// binary shader files and the program cache through engine byte streams:
//   string: u32 character count n (0 for a null or empty text), then n bytes of text, no terminator;
//   buffer: u32 byte count n, then n bytes.
// The counts travel as one 4-byte component (a byte-swapping stream swaps them) and the bytes as 1-byte
// components. Reading refuses a count larger than the bytes the stream has left or than MAX_RECORD_SIZE, and a
// short read: the output is left empty and the answer is false. Buffers come from NiEngineAlloc; the caller
// frees them with NiEngineFree. Main thread.
#pragma once

#include <cstdint>

class NiByteStream;
class NiDX9Renderer;
struct IDirect3DDevice9;

class NiD3DShaderTools
{
public:
    // Largest string or buffer record a read accepts.
    static constexpr std::uint32_t MAX_RECORD_SIZE = 64u * 1024u * 1024u;

    // Keeps the renderer and takes its device with a reference, releasing the device kept before; null releases
    // and clears both.
    static void SetRenderer(NiDX9Renderer* pkRenderer);
    static NiDX9Renderer* GetRenderer() { return ms_pkRenderer; }
    static IDirect3DDevice9* GetD3DDevice() { return ms_pkDevice; }

    // Diagnostic text of the shader libraries; shown nowhere.
    static void Log(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));

    // The platform's path split: drive with its colon, directory with its trailing separator, file name without
    // extension, extension with its dot. Outputs are sized _MAX_DRIVE, _MAX_DIR, _MAX_FNAME and _MAX_EXT and may
    // be null. Always true.
    static bool SplitPath(const char* pcPath, char* pcDrive, char* pcDirectory, char* pcFileName, char* pcExtension);
    // Drive and directory; false, buffer untouched, when they do not fit with the terminator.
    static bool GetDirectory(const char* pcPath, char* pcBuffer, std::uint32_t uiBufferSize);
    // The file name without directory and extension; false, buffer untouched, when it does not fit.
    static bool GetFileName(const char* pcPath, char* pcBuffer, std::uint32_t uiBufferSize);
    // The extension with its dot, or "" when it does not fit. Always true.
    static bool GetFileExtension(const char* pcPath, char* pcBuffer, std::uint32_t uiBufferSize);

    // Copies the source into the field's engine buffer and answers the buffer's size: a buffer is reused only
    // when the need (length + 1) is strictly smaller than its size, else replaced by one of exactly the need.
    // A null or empty source frees the buffer, nulls the field and answers 0.
    static std::uint32_t SetString(char*& pcField, std::uint32_t uiCurrentSize, const char* pcSource);

    // The bytes as 1-byte components; answers the bytes written.
    static std::uint32_t WriteData(NiByteStream& kStream, const void* pvData, std::uint32_t uiSize);
    // A string record (null and "" both write a count of 0). True when the whole record was written.
    static bool WriteString(NiByteStream& kStream, const char* pcString);
    // A buffer record; false when fewer bytes than the record were written.
    static bool WriteBuffer(NiByteStream& kStream, const void* pvData, std::uint32_t uiSize);
    // A string record into a new terminated engine buffer (the old one in pcString is freed first). A count of 0
    // gives null and leaves uiBufferSize alone; otherwise uiBufferSize becomes count + 1. False (pcString null)
    // for a refused count or a short read.
    static bool ReadString(NiByteStream& kStream, char*& pcString, std::uint32_t& uiBufferSize);
    // A buffer record into a new engine buffer (null for a count of 0). False (pvData null, uiSize 0) for a
    // refused count or a short read.
    static bool ReadBuffer(NiByteStream& kStream, void*& pvData, std::uint32_t& uiSize);

    NiD3DShaderTools() = delete;

private:
    // Reads a record count and checks it against the stream and the ceiling.
    static bool ReadRecordSize(NiByteStream& kStream, std::uint32_t& uiSize);

    static NiDX9Renderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkDevice;
};
