#include "refdata/LangProxy.h"

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "framework/bus/Send.h"
#include "refdata/RefLanguage.h"

LangProxy::~LangProxy() = default;

void LangProxy::ReadFields(const nlohmann::json& fields) {
    if (const auto it = fields.find("key"); it != fields.end() && it->is_string()) key = it->get<std::string>();
}

void LangProxy::OnCreate() {
    txt = GetNode()->GetComponent<engine::Text>();
    if (!txt) return;
    langKey = key.empty() ? txt->GetText() : key;
    txt->SetText(RefLanguage::GetValue(langKey));  // what Util::SetText shows once start-up has run
    bus_ = Send::RegisterMsg<&LangProxy::OnLangChange>(SendType::LangChange, this);
}

void LangProxy::OnDestroy() { bus_.Disconnect(); }

void LangProxy::OnLangChange(const Args& /*args*/) {
    if (txt) txt->SetText(RefLanguage::GetValue(langKey));
}
