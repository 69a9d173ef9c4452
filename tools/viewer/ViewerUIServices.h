// ViewerUIServices: the UI services the tools that read layouts start around their work: the data registries and
// the client's command table while it lives, and at its end the deletion of what reading, showing and drawing
// layouts made (the UI manager with its forms, input focus, pictures, fonts, descriptors, names, commands and
// strings). Create one after the engine starts and let it go before the renderer and the engine stop. Main thread.
#pragma once

class ViewerUIServices
{
public:
    ViewerUIServices();
    ~ViewerUIServices();
    ViewerUIServices(const ViewerUIServices&) = delete;
    ViewerUIServices& operator=(const ViewerUIServices&) = delete;
};
