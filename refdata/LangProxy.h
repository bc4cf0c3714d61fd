// LangProxy: a component beside a label (engine::Text) that shows the localised text of `key`, or of
// the label's authored text when no key is set, and shows it again on LangChange. Registers when its
// node is created and unregisters when it is destroyed.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"

class LangProxy : public engine::ComponentOf<LangProxy> {
public:
    static constexpr const char* kTypeName = "LangProxy";

    std::string key;      // authored in the templates
    std::string langKey;  // the key actually shown
    engine::Text* txt = nullptr;

    LangProxy() = default;
    LangProxy(const LangProxy& other) : ComponentOf(other), key(other.key) {}
    ~LangProxy() override;

    void ReadFields(const nlohmann::json& fields) override;
    void OnLangChange(const Args& args);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Send::Connection bus_;  // a destroyed label must leave the bus
};
