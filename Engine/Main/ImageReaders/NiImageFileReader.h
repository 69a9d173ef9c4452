// NiImageFileReader: the base of every image file reader of the image transcoder (NiExtendedImageTranscoder keeps
// an ordered list of them; NiEmbeddedImageReader reads pixel data stored in scene files).
//
// A reader answers whether it takes a file extension, reads an image's header (size, format, mip levels, faces)
// and reads the image into NiPixelData. The stream is open and positioned at the start of the file; the reader
// reads from it and never closes it. Readers keep the state of the file being read in locals, so one reader may
// read on several threads at once; a reader that must keep per-file members takes its read lock (GetReadLock) for
// the whole read. Failure: false or null, no message; a reader never reads outside what the stream delivers.
// Readers are owned by the transcoder that registered them and destroyed through the virtual destructor.
#pragma once

#include "NiEngineLock.h"
#include "NiHeapObject.h"
#include "NiPixelData.h"
#include "NiRefPtr.h"

#include <cstdint>

class NiByteStream;
class NiTexelFormat;

class NiImageFileReader : public NiHeapObject
{
public:
    NiImageFileReader();
    virtual ~NiImageFileReader();
    NiImageFileReader(const NiImageFileReader&) = delete;
    NiImageFileReader& operator=(const NiImageFileReader&) = delete;

    // The extension includes its dot (".tga"); readers compare without regard to case.
    virtual bool AcceptsExtension(const char* pcExtension) const = 0;

    // Reads the image. pkReuse, when given and of the same size, format, levels and faces as the image, is filled
    // and returned instead of a new object. Null on any failure.
    virtual NiRefPtr<NiPixelData> ReadImage(NiByteStream& kFile, NiPixelData* pkReuse) = 0;

    // Reads only what describes the image; the outputs are set only on success. By default the image has one level
    // and one face, and its size and format come from ReadFlatImageHeader.
    virtual bool ReadImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                 NiTexelFormat& kFormat, bool& bMipmapped, std::uint32_t& uiFaces);

    // Case-insensitive comparison of an extension with one a reader takes (both with their dot); null is false.
    static bool ExtensionIs(const char* pcExtension, const char* pcWanted);

    // The pixel data a read fills: pkReuse when it holds pixels of this size, format, levels and faces, otherwise a
    // new object from NiPixelData::Create (null when that fails).
    static NiPixelData* ReuseOrCreatePixelData(NiPixelData* pkReuse, std::uint32_t uiWidth, std::uint32_t uiHeight,
                                               const NiTexelFormat& kFormat, std::uint32_t uiLevels = 1,
                                               std::uint32_t uiFaces = 1);

protected:
    // Size and format of an image of one level and one face, for readers of such files; the outputs are set only on
    // success. The base answers false.
    virtual bool ReadFlatImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                     NiTexelFormat& kFormat);

    // The reader's recursive lock, for readers that keep the state of the file being read in members.
    NiEngineLock& GetReadLock() { return m_kReadLock; }

private:
    NiEngineLock m_kReadLock;
};
