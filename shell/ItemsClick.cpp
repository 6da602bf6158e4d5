#include "shell/ItemsClick.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/label.h"
#include "shell/MainManager.h"

namespace velotrax {

void ItemsClick::OnClick() {
    vt::logInfo("Items Click");
    MainManager& mm = *m_MainManager;
    mm.m_Items->setActive(true);
    setTitleGroupActive(mm, false);
    // The panel's balance label is content the panel needs; without it the click stops here.
    vt::Ref<vt::SceneObject> balance(engine().findActive("Label - Coin2"));
    vt::Ref<vt::Label> label(balance->get<vt::Label>());
    label->text = std::to_string(mm.iTotalCoin);
    mm.btnVideo->setActive(true);
}

}  // namespace velotrax
