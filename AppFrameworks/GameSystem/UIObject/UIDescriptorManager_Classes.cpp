// The game's descriptor table: the layout classes in registration order. A class whose descriptor is not
// built into this program has no factory and is not registered.
#include "UIDescriptorManager.h"

namespace
{
const UIDescriptorFactory s_akGameFactories[UIDescriptorManager::GAME_CLASS_COUNT] = {
    {"UIButton", nullptr},          {"UIForm", nullptr},
    {"UISubForm", nullptr},         {"UIListItem", nullptr},
    {"UIListControl", nullptr},     {"UISliderBar", nullptr},
    {"UIRadioButton", nullptr},     {"UIStaticImage", nullptr},
    {"UITileImage", nullptr},       {"UITextBox", nullptr},
    {"UIStaticText", nullptr},      {"UIEditBox", nullptr},
    {"UIStateImage", nullptr},      {"UICheckButton", nullptr},
    {"UISpinButton", nullptr},      {"UIProgressBar", nullptr},
    {"UICombinationForm", nullptr}, {"UIIconSet", nullptr},
    {"UIIconArray", nullptr},       {"UIScrollBar", nullptr},
    {"UIFrameImage", nullptr},      {"UITabControl", nullptr},
    {"UITabPane", nullptr},         {"UITabPanePage", nullptr},
    {"UITooltip", nullptr},         {"UIAnimationImage", nullptr},
    {"UIMenuBar", nullptr},         {"UIMenuItem", nullptr},
    {"UIComboBox", nullptr},        {"UIFixedIconArray", nullptr},
    {"UITreeControl", nullptr},     {"UIAniStateImage", nullptr},
    {"UIDynamicImage", nullptr},
};
} // namespace

const UIDescriptorFactory* UIDescriptorManager::GetGameFactoryTable(std::uint32_t& uiCount)
{
    uiCount = GAME_CLASS_COUNT;
    return s_akGameFactories;
}
