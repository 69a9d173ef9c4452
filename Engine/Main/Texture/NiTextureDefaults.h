// NiTextureDefaults: the engine's process-wide texture defaults.
//
// The mipmap-by-default switch: whether a texture whose mipmap preference is NiTexture::MM_DEFAULT gets mipmaps
// (on until the application says otherwise), and the drop-after-upload switch: whether a static source texture lets
// go of its application pixel data once the renderer has uploaded it (off until the application says otherwise).
// Set at start-up on the main thread; read anywhere.
#pragma once

void NiSetMipmapByDefault(bool bMipmap);
bool NiGetMipmapByDefault();
void NiSetDropPixelDataAfterUpload(bool bDrop);
bool NiGetDropPixelDataAfterUpload();
