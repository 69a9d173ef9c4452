// The game's descriptor table: the layout classes in registration order. A class whose descriptor is not
// built into this program has no factory and is not registered.
#include "UIDescriptorManager.h"

#include "UIAnimationImageDescriptor.h"
#include "UIButtonDescriptor.h"
#include "UIComboBoxDescriptor.h"
#include "UIEditBoxDescriptor.h"
#include "UIFormDescriptor.h"
#include "UIFrameImageDescriptor.h"
#include "UIIconSetDescriptor.h"
#include "UIImageDescriptor.h"
#include "UIListControlDescriptor.h"
#include "UIMenuDescriptor.h"
#include "UIProgressBarDescriptor.h"
#include "UIScrollBarDescriptor.h"
#include "UISliderBarDescriptor.h"
#include "UITabDescriptor.h"
#include "UITextDescriptor.h"
#include "UITooltipDescriptor.h"
#include "UITreeControlDescriptor.h"

namespace
{
// The constructor walks these rows from the top. GAME_CLASS_COUNT fixes the size: a row too many
// does not compile, while a row too few leaves a zero-filled entry whose null m_pfnCreate the
// constructor skips. A new class therefore needs both a row here and a higher count. The map key
// comes from the created descriptor's GetClassName, so keep that name equal to the one in the row.
// The rows hold only literals and function addresses; no descriptor exists until the registry
// calls its factory.
const UIDescriptorFactory s_akGameFactories[UIDescriptorManager::GAME_CLASS_COUNT] = {
    {"UIButton", &NewUIDescriptor<UIButtonDescriptor>},
    {"UIForm", &NewUIDescriptor<UIFormDescriptor>},
    {"UISubForm", &NewUIDescriptor<UISubFormDescriptor>},
    {"UIListItem", &NewUIDescriptor<UIListItemDescriptor>},
    {"UIListControl", &NewUIDescriptor<UIListControlDescriptor>},
    {"UISliderBar", &NewUIDescriptor<UISliderBarDescriptor>},
    {"UIRadioButton", &NewUIDescriptor<UIRadioButtonDescriptor>},
    {"UIStaticImage", &NewUIDescriptor<UIStaticImageDescriptor>},
    {"UITileImage", &NewUIDescriptor<UITileImageDescriptor>},
    {"UITextBox", &NewUIDescriptor<UITextBoxDescriptor>},
    {"UIStaticText", &NewUIDescriptor<UIStaticTextDescriptor>},
    {"UIEditBox", &NewUIDescriptor<UIEditBoxDescriptor>},
    {"UIStateImage", &NewUIDescriptor<UIStateImageDescriptor>},
    {"UICheckButton", &NewUIDescriptor<UICheckButtonDescriptor>},
    {"UISpinButton", &NewUIDescriptor<UISpinButtonDescriptor>},
    {"UIProgressBar", &NewUIDescriptor<UIProgressBarDescriptor>},
    {"UICombinationForm", &NewUIDescriptor<UICombinationFormDescriptor>},
    {"UIIconSet", &NewUIDescriptor<UIIconSetDescriptor>},
    {"UIIconArray", &NewUIDescriptor<UIIconArrayDescriptor>},
    {"UIScrollBar", &NewUIDescriptor<UIScrollBarDescriptor>},
    {"UIFrameImage", &NewUIDescriptor<UIFrameImageDescriptor>},
    {"UITabControl", &NewUIDescriptor<UITabControlDescriptor>},
    {"UITabPane", &NewUIDescriptor<UITabPaneDescriptor>},
    {"UITabPanePage", &NewUIDescriptor<UITabPanePageDescriptor>},
    {"UITooltip", &NewUIDescriptor<UITooltipDescriptor>},
    {"UIAnimationImage", &NewUIDescriptor<UIAnimationImageDescriptor>},
    {"UIMenuBar", &NewUIDescriptor<UIMenuBarDescriptor>},
    {"UIMenuItem", &NewUIDescriptor<UIMenuItemDescriptor>},
    {"UIComboBox", &NewUIDescriptor<UIComboBoxDescriptor>},
    {"UIFixedIconArray", &NewUIDescriptor<UIFixedIconArrayDescriptor>},
    {"UITreeControl", &NewUIDescriptor<UITreeControlDescriptor>},
    {"UIAniStateImage", &NewUIDescriptor<UIAniStateImageDescriptor>},
    {"UIDynamicImage", &NewUIDescriptor<UIDynamicImageDescriptor>},
};
} // namespace

// Returns the table and, through uiCount, its length, so the two cannot get out of step.
// GetInstance calls this when no other table is installed, and its local count then goes from 0 to
// 33. The array has static storage, which meets the rule that a table must outlive the registry
// built from it.
const UIDescriptorFactory* UIDescriptorManager::GetGameFactoryTable(std::uint32_t& uiCount)
{
    uiCount = GAME_CLASS_COUNT;
    return s_akGameFactories;
}
