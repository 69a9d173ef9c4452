// Interface identifiers of the Direct3D 9 stand-in; they only tell the interfaces apart in QueryInterface.
#include "d3d9.h"

// n goes into both the first field and the last byte, so two identifiers differ as long as their n
// differs; 16, for instance, gives 0x7a1b0010 and a final 0x10. It must be a constant that fits
// one byte, since the brace initialiser allows no narrowing.
#define D3D9_DEFINE_IID(name, n) const IID name = {0x7a1b0000u + (n), 0x9d39, 0x4c0d, {0x8e, 0, 0, 0, 0, 0, 0, (n)}}

D3D9_DEFINE_IID(IID_IDirect3D9, 1);
D3D9_DEFINE_IID(IID_IDirect3DDevice9, 2);
D3D9_DEFINE_IID(IID_IDirect3DResource9, 3);
D3D9_DEFINE_IID(IID_IDirect3DBaseTexture9, 4);
D3D9_DEFINE_IID(IID_IDirect3DTexture9, 5);
D3D9_DEFINE_IID(IID_IDirect3DCubeTexture9, 6);
D3D9_DEFINE_IID(IID_IDirect3DSurface9, 7);
D3D9_DEFINE_IID(IID_IDirect3DVertexBuffer9, 8);
D3D9_DEFINE_IID(IID_IDirect3DIndexBuffer9, 9);
D3D9_DEFINE_IID(IID_IDirect3DVertexDeclaration9, 10);
D3D9_DEFINE_IID(IID_IDirect3DVertexShader9, 11);
D3D9_DEFINE_IID(IID_IDirect3DPixelShader9, 12);
D3D9_DEFINE_IID(IID_IDirect3DQuery9, 13);
D3D9_DEFINE_IID(IID_IDirect3DSwapChain9, 14);
D3D9_DEFINE_IID(IID_IDirect3DVolumeTexture9, 15);
D3D9_DEFINE_IID(IID_IDirect3DVolume9, 16);
