// d3dx9core.h: ID3DXBuffer and D3DXCreateBuffer of the D3DX 9 stand-in.
//
// Purpose: a reference-counted block of bytes (compiled code, error texts, constant tables).
// Ownership: created with one reference; Release frees it at zero.
// Threads: a buffer may move between threads; its reference count is atomic.
// Failure: D3DXCreateBuffer answers E_OUTOFMEMORY or D3DERR_INVALIDCALL; nothing throws.
// Layer principles (Platform/D3DX9): platform names and values; HRESULT results; built on Platform/D3D9 only.
#pragma once

#include <d3d9.h>

#define _FACDD 0x876
#define MAKE_DDHRESULT(code) MAKE_HRESULT(1, _FACDD, code)

enum _D3DXERR
{
    D3DXERR_CANNOTMODIFYINDEXBUFFER = MAKE_DDHRESULT(2900),
    D3DXERR_INVALIDMESH = MAKE_DDHRESULT(2901),
    D3DXERR_CANNOTATTRSORT = MAKE_DDHRESULT(2902),
    D3DXERR_SKINNINGNOTSUPPORTED = MAKE_DDHRESULT(2903),
    D3DXERR_TOOMANYINFLUENCES = MAKE_DDHRESULT(2904),
    D3DXERR_INVALIDDATA = MAKE_DDHRESULT(2905),
    D3DXERR_LOADEDMESHASNODATA = MAKE_DDHRESULT(2906),
    D3DXERR_DUPLICATENAMEDFRAGMENT = MAKE_DDHRESULT(2907),
    D3DXERR_CANNOTREMOVELASTITEM = MAKE_DDHRESULT(2908),
};

extern const IID IID_ID3DXBuffer;

struct ID3DXBuffer : public IUnknown
{
    virtual LPVOID GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

HRESULT WINAPI D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer);
