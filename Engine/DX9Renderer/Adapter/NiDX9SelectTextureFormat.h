// NiDX9SelectTextureFormat: picks the device texture format a source image is uploaded in.
//
// The table is one of the renderer's format tables: 22 slots (NiDX9Renderer::TEXTURE_FORMAT_SLOTS), each the
// renderer's pixel format for that slot or null when the device lacks it. Candidates are tried in an order fixed by
// the source's kind and the texture's preferences; the first one the current image transcoder can convert the
// source into wins. Reads only its arguments and the transcoder: any thread.
#pragma once

#include "NiTexture.h"

class NiTexelFormat;

// The table entry to convert the source into, or null when none fits (always null for a tiled source format or
// without an image transcoder).
const NiTexelFormat* NiDX9SelectTextureFormat(const NiTexelFormat& kSource, const NiTexture::FormatPrefs& kPrefs,
                                              const NiTexelFormat* const* apkTable);
