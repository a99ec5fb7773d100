#include "ZRFramework/Controls/StandardControlClasses.h"

#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/MultiStateButton.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Controls/ScrollView.h"
#include "ZRFramework/Controls/Scrollbar.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Controls/ToolTip.h"

namespace ZR {

const std::vector<SControlClass> &GetStandardControlClasses() {
  static const std::vector<SControlClass> classes = {
      {L"Framework.ScrollView", &LControl::Create<LScrollView>},
      {L"Framework.Panel", &LControl::Create<LPanel>},
      {L"Framework.ScrollChannel", &LControl::Create<LPanel>},
      {L"Framework.ComboSlider.DropDownPanel", &LControl::Create<LPanel>},
      {L"Framework.CenteredSliderBounds", &LControl::Create<LPanel>},
      {L"Framework.Button", &LControl::Create<LButton>},
      {L"Framework.Label", &LControl::Create<LLabel>},
      {L"Framework.ToolTip", &LControl::Create<LToolTip>},
      {L"Framework.Dialog", &LControl::Create<LDialog>},
      {L"Framework.MultiStateButton", &LControl::Create<LMultiStateButton>},
      {L"Framework.ScrollBar", &LControl::Create<LScrollbar>},
      {L"Framework.TextBox", &LControl::Create<LTextBox>},
  };
  return classes;
}

ZRRESULT RegisterStandardControlClasses(LControlFactory &factory) {
  for (const SControlClass &entry : GetStandardControlClasses()) {
    const ZRRESULT result = factory.RegisterControlClass(entry.skinClassName, entry.create);
    if (result < 0) return result;
  }
  return S_OK;
}

}  // namespace ZR
