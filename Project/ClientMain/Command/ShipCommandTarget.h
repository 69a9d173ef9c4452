// ShipCommandTarget: what the ship control, ship service, dock and crew commands ask of the client beyond the
// ship systems they call directly: whether the NPC portrait dialog is open and its text, and the game messages of
// the string table, dispatched by their output type. The client installs its link at start-up; tests install a
// recording double. Without an installed target no dialog is open and no message shows. Main thread only.
#pragma once

#include <string>
#include <vector>

class ShipCommandTarget
{
public:
    virtual ~ShipCommandTarget() = default;

    static ShipCommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(ShipCommandTarget* pkTarget);

    // The NPC portrait dialog is shown.
    virtual bool IsPortraitOpen() = 0;
    // The shown dialog's text becomes the key's text (formatted with the arguments); the dialog keeps its stage.
    virtual void SetPortraitText(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The string table's entry of the key (formatted with the arguments) to the game message dispatcher.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
};
