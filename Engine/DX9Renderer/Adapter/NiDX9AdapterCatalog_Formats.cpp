// NiDX9AdapterCatalog: names and sizes of the Direct3D formats.
#include "NiDX9AdapterCatalog.h"

namespace
{
// One row of the table behind both lookups. A value without a row gets the name "UNKNOWN" and,
// unless it is D3DFMT_UNKNOWN, the size -1.
struct D3DFormatDescription
{
    D3DFORMAT eFormat;
    // Points to a string literal, so the name GetD3DFormatName hands out stays valid for the whole
    // run and must not be freed.
    const char* pcName;
    // Counts the whole pixel, padding and stencil included: D3DFMT_X8R8G8B8 is 32 and D3DFMT_D15S1
    // is 16. A 0 marks a real format that is given no per-pixel size, such as D3DFMT_DXT1.
    int iBitsPerPixel;
};

// Every Direct3D 9 format enumerator except D3DFMT_UNKNOWN.
constexpr D3DFormatDescription kakD3DFormatDescriptions[] = {
    {D3DFMT_R8G8B8, "D3DFMT_R8G8B8", 24},
    {D3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8", 32},
    {D3DFMT_X8R8G8B8, "D3DFMT_X8R8G8B8", 32},
    {D3DFMT_R5G6B5, "D3DFMT_R5G6B5", 16},
    {D3DFMT_X1R5G5B5, "D3DFMT_X1R5G5B5", 16},
    {D3DFMT_A1R5G5B5, "D3DFMT_A1R5G5B5", 16},
    {D3DFMT_A4R4G4B4, "D3DFMT_A4R4G4B4", 16},
    {D3DFMT_R3G3B2, "D3DFMT_R3G3B2", 8},
    {D3DFMT_A8, "D3DFMT_A8", 8},
    {D3DFMT_A8R3G3B2, "D3DFMT_A8R3G3B2", 16},
    {D3DFMT_X4R4G4B4, "D3DFMT_X4R4G4B4", 16},
    {D3DFMT_A2B10G10R10, "D3DFMT_A2B10G10R10", 32},
    {D3DFMT_A8B8G8R8, "D3DFMT_A8B8G8R8", 32},
    {D3DFMT_X8B8G8R8, "D3DFMT_X8B8G8R8", 32},
    {D3DFMT_G16R16, "D3DFMT_G16R16", 32},
    {D3DFMT_A2R10G10B10, "D3DFMT_A2R10G10B10", 32},
    {D3DFMT_A16B16G16R16, "D3DFMT_A16B16G16R16", 64},
    {D3DFMT_A8P8, "D3DFMT_A8P8", 16},
    {D3DFMT_P8, "D3DFMT_P8", 8},
    {D3DFMT_L8, "D3DFMT_L8", 8},
    {D3DFMT_A8L8, "D3DFMT_A8L8", 16},
    {D3DFMT_A4L4, "D3DFMT_A4L4", 8},
    {D3DFMT_V8U8, "D3DFMT_V8U8", 16},
    {D3DFMT_L6V5U5, "D3DFMT_L6V5U5", 16},
    {D3DFMT_X8L8V8U8, "D3DFMT_X8L8V8U8", 32},
    {D3DFMT_Q8W8V8U8, "D3DFMT_Q8W8V8U8", 32},
    {D3DFMT_V16U16, "D3DFMT_V16U16", 32},
    {D3DFMT_A2W10V10U10, "D3DFMT_A2W10V10U10", 32},
    {D3DFMT_UYVY, "D3DFMT_UYVY", 0},
    {D3DFMT_R8G8_B8G8, "D3DFMT_R8G8_B8G8", 0},
    {D3DFMT_YUY2, "D3DFMT_YUY2", 0},
    {D3DFMT_G8R8_G8B8, "D3DFMT_G8R8_G8B8", 0},
    {D3DFMT_DXT1, "D3DFMT_DXT1", 0},
    {D3DFMT_DXT2, "D3DFMT_DXT2", 0},
    {D3DFMT_DXT3, "D3DFMT_DXT3", 0},
    {D3DFMT_DXT4, "D3DFMT_DXT4", 0},
    {D3DFMT_DXT5, "D3DFMT_DXT5", 0},
    {D3DFMT_D16_LOCKABLE, "D3DFMT_D16_LOCKABLE", 16},
    {D3DFMT_D32, "D3DFMT_D32", 32},
    {D3DFMT_D15S1, "D3DFMT_D15S1", 16},
    {D3DFMT_D24S8, "D3DFMT_D24S8", 32},
    {D3DFMT_D24X8, "D3DFMT_D24X8", 32},
    {D3DFMT_D24X4S4, "D3DFMT_D24X4S4", 32},
    {D3DFMT_D16, "D3DFMT_D16", 16},
    {D3DFMT_D32F_LOCKABLE, "D3DFMT_D32F_LOCKABLE", 32},
    {D3DFMT_D24FS8, "D3DFMT_D24FS8", 32},
    {D3DFMT_L16, "D3DFMT_L16", 16},
    {D3DFMT_VERTEXDATA, "D3DFMT_VERTEXDATA", 0},
    {D3DFMT_INDEX16, "D3DFMT_INDEX16", 16},
    {D3DFMT_INDEX32, "D3DFMT_INDEX32", 32},
    {D3DFMT_Q16W16V16U16, "D3DFMT_Q16W16V16U16", 64},
    {D3DFMT_MULTI2_ARGB8, "D3DFMT_MULTI2_ARGB8", 0},
    {D3DFMT_R16F, "D3DFMT_R16F", 16},
    {D3DFMT_G16R16F, "D3DFMT_G16R16F", 32},
    {D3DFMT_A16B16G16R16F, "D3DFMT_A16B16G16R16F", 64},
    {D3DFMT_R32F, "D3DFMT_R32F", 32},
    {D3DFMT_G32R32F, "D3DFMT_G32R32F", 64},
    {D3DFMT_A32B32G32R32F, "D3DFMT_A32B32G32R32F", 128},
    {D3DFMT_CxV8U8, "D3DFMT_CxV8U8", 16},
};

// Searches the table from the top and returns a pointer into it, which stays valid for the whole
// run. Null means the value has no row, which includes D3DFMT_UNKNOWN, so callers must test the
// result.
const D3DFormatDescription* FindD3DFormatDescription(D3DFORMAT eFormat)
{
    for (const D3DFormatDescription& kDescription : kakD3DFormatDescriptions)
    {
        if (kDescription.eFormat == eFormat)
            return &kDescription;
    }
    return nullptr;
}
} // namespace

const char* NiDX9AdapterCatalog::GetD3DFormatName(D3DFORMAT eFormat)
{
    const D3DFormatDescription* pkDescription = FindD3DFormatDescription(eFormat);
    return pkDescription ? pkDescription->pcName : "UNKNOWN";
}

int NiDX9AdapterCatalog::GetFormatBitsPerPixel(D3DFORMAT eFormat)
{
    // Has to come before the lookup: D3DFMT_UNKNOWN has no row and would otherwise come out as -1,
    // the answer for a value that is no format.
    if (eFormat == D3DFMT_UNKNOWN)
        return 0;
    const D3DFormatDescription* pkDescription = FindD3DFormatDescription(eFormat);
    // A caller comparing this with an unsigned bit count must rule out negatives first, as
    // NiDX9DeviceInfo::ChooseFramebufferFormat does, because -1 would convert to 0xFFFFFFFF.
    return pkDescription ? pkDescription->iBitsPerPixel : -1;
}
