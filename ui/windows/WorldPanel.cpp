/*
 * Runs one world entry of the map: which of its three controls shows, whether the price can be
 * paid, and the purchase itself. SetData binds a world row, reads its bought flag from the save
 * and registers the handlers; ClearData hides the entry and undoes the registration. In between,
 * changes of gold repaint the buy button, and both buttons end in WorldMgr's ChangeWorld. The
 * bought flag lives in m_Unlock and in the save, and SetUnlock writes both.
 */
#include "ui/windows/WorldPanel.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "framework/tools/ToolMgr.h"
#include "model/CurrencyMgr.h"
#include "model/WorldMgr.h"
#include "refdata/RefWorld.h"
#include "ui/windows/WindowKit.h"

namespace {

constexpr const char* kOwner = "WorldPanel";

}  // namespace

WorldPanel::WorldPanel(engine::Node* node) : go(node), Trans(node) {
    imgYes = windowkit::Control<engine::Image>(node, "imgYes", kOwner);
    btnGO = windowkit::Control<engine::Button>(node, "btnGO", kOwner);
    btnUnlock = windowkit::Control<engine::Button>(node, "btnUnlock", kOwner);
    imgUnlock = windowkit::Control<engine::Image>(node, "btnUnlock", kOwner);
    shadowUnlock = windowkit::Control<engine::Shadow>(node, "btnUnlock", kOwner);
    txtMoney = windowkit::Control<engine::Text>(node, "btnUnlock/txtMoney", kOwner);
}

// 0 stands for no row, so the getters can be called before SetData.
int WorldPanel::WorldID() const { return refWorld ? refWorld->WorldID : 0; }

double WorldPanel::Price() const { return refWorld ? refWorld->Price : 0; }

std::string WorldPanel::GetSaveKey(std::string_view tag) const { return SaveKeys::World(WorldID(), tag); }

void WorldPanel::SetUnlock(bool value) {
    m_Unlock = value;
    LocalSave::SetBool(GetSaveKey(SaveKeys::UNLOCK), value);
}

void WorldPanel::SetData(const RefWorld* row) {
    // The row comes first: WorldID, the save key and Price all read it.
    refWorld = row;
    if (!row) return;
    // Without a stored value the first world counts as bought and the others as locked.
    m_Unlock = LocalSave::GetBool(GetSaveKey(SaveKeys::UNLOCK), WorldID() == WorldMgr::kFirstWorldID);
    Fresh();
    windowkit::SetActive(go, true);
    // SetData may run again with another row; a second registration would make one click act
    // twice.
    if (bound_) return;
    bound_ = true;
    windowkit::AddClick<&WorldPanel::OnGoClick>(btnGO, this);
    windowkit::AddClick<&WorldPanel::OnUnlockClick>(btnUnlock, this);
    bus_ = Send::RegisterMsg<&WorldPanel::OnGoldChange>(SendType::GoldChange, this);
}

void WorldPanel::ClearData() {
    windowkit::SetActive(go, false);
    if (!bound_) return;
    bound_ = false;
    windowkit::RemoveClick<&WorldPanel::OnGoClick>(btnGO, this);
    windowkit::RemoveClick<&WorldPanel::OnUnlockClick>(btnUnlock, this);
    bus_.Disconnect();
}

void WorldPanel::Fresh() {
    // The current world shows its mark alone, whatever its bought flag says, and needs no price.
    if (WorldMgr::Instance().currentWorldID() == WorldID()) {
        windowkit::SetActive(windowkit::NodeOf(btnUnlock), false);
        windowkit::SetActive(windowkit::NodeOf(btnGO), false);
        windowkit::SetActive(windowkit::NodeOf(imgYes), true);
        return;
    }
    const double gold = CurrencyMgr::Instance().Gold();
    windowkit::SetActive(windowkit::NodeOf(imgYes), false);
    windowkit::SetActive(windowkit::NodeOf(btnUnlock), !m_Unlock);
    if (txtMoney) txtMoney->SetText(ToolMgr::Instance().ACNum(Price(), false, 3));
    // The exact price is enough: at a price of 500, gold of 500 enables the button and 499
    // disables it.
    if (!m_Unlock && btnUnlock) btnUnlock->SetInteractable(gold >= Price());
    windowkit::SetActive(windowkit::NodeOf(btnGO), m_Unlock);
    FreshColor(gold >= Price());
}

void WorldPanel::FreshColor(bool light) {
    // isLight starts true, so the template's own colours stay until the price is first out of
    // reach.
    if (light == isLight) return;
    isLight = light;
    windowkit::PaintBuyButton(imgUnlock, shadowUnlock, light);
}

void WorldPanel::OnGoldChange(const Args&) {
    // A bought world has no buy button to update.
    if (m_Unlock) return;
    const bool affordable = CurrencyMgr::Instance().Gold() >= Price();
    if (btnUnlock) btnUnlock->SetInteractable(affordable);
    FreshColor(affordable);
}

void WorldPanel::OnGoClick() { ChangeWorld(); }

void WorldPanel::OnUnlockClick() {
    // Relies on Fresh and OnGoldChange enabling the button only when the gold covers the price.
    // The flag is set before the gold is taken, so a GoldChange handled during the payment finds
    // the world bought and leaves the button alone.
    SetUnlock(true);
    CurrencyMgr::Instance().AddCash(-Price());
    ChangeWorld();
}

void WorldPanel::ChangeWorld() { WorldMgr::Instance().ChangeWorld(WorldID()); }
