// LayoutView: a UI layout loaded through the layout reader into the UI manager, headless, with every top-level form
// shown, drawn as one frame of the UI, and read back: which objects drew and which images were missing.
//
// The view holds the UI services a layout needs (ViewerUIServices.h; fonts and pictures come through the path
// manager, see ViewerFolders.h), which delete what the UI made when it goes. Includes are read
// beside the layout. Main thread only. Failure: Load answers false with a message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ViewerUIServices.h"

class NiRenderer;

class LayoutView
{
public:
    // The layer the layout's forms are loaded into.
    static constexpr std::int32_t LAYOUT_LAYER = 2;

    LayoutView();
    ~LayoutView();
    LayoutView(const LayoutView&) = delete;
    LayoutView& operator=(const LayoutView&) = delete;

    // Loads the layout for a UI screen of the size and shows its forms; false when it cannot be read or holds
    // something other than forms.
    bool Load(const char* pcPath, std::int16_t sWidth, std::int16_t sHeight, std::string& kError);
    std::uint32_t GetFormCount() const;
    // Draws the UI inside the renderer's open frame.
    void Draw(NiRenderer* pkRenderer);

    // One line per object, depth first: "drawn" for an object shown with all its parents and on the screen,
    // else "not drawn (hidden)" or "not drawn (off screen)", then its class, id name, name and rectangle.
    std::vector<std::string> ListObjects() const;
    // The image files the layout named that do not exist.
    std::vector<std::string> MissingImages() const;

private:
    ViewerUIServices m_kServices;
};
