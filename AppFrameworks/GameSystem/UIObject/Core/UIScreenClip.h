// The clipping of an image control's screen rectangle against the UI screen, shared by the image controls: each
// axis separately, a part left of (above) the screen moves the texture start by as much, a part past the right
// (bottom) edge shortens the visible extent, and an extent that is not positive becomes 0. Main thread.
#pragma once

#include "NiScreenTexture.h"
#include "UIRect.h"

// Places kRect (one rectangle of a screen texture) at kScreen clipped to the UI screen, its texture area starting
// at kOrigin.
void UIClipScreenRect(const UIRect& kScreen, const UIPoint& kOrigin, NiScreenTexture::ScreenRect& kRect);

// Sets every change flag of the image (positions, texture positions, colours, rectangle count) and keeps its
// texturing in the modulate mode, so the rectangle colours tint the texture.
void UIMarkImageChanged(NiScreenTexture* pkImage);
