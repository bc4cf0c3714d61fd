/*
 * Turns values, keys and dates into label text, parses decimals and puts sprites on images. The
 * key form of SetText goes through one shared function pointer, which UseLocalisation replaces;
 * labels filled earlier are not revisited. Format, in the header, turns its arguments into strings
 * and FormatTexts puts them into the pattern. Bad numbers, absent sprites and placeholders without
 * an argument are logged, and the call carries on.
 */
#include "framework/tools/Util.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "framework/assets/LocalAssetMgr.h"

namespace {
std::string AsWritten(const std::string& key) { return key; }
Util::Localisation localisation = &AsWritten;
}  // namespace

// The pointer is never null, so SetText calls it without a check.
void Util::UseLocalisation(Localisation lookup) { localisation = lookup ? lookup : &AsWritten; }

bool Util::TryDoubleParse(std::string_view text, double& value) {
    const auto number = ParseDecimal(text);
    value = number.value_or(0);
    if (!number) engine::Log::Error("{0} Error:not a decimal number ('.' separator, optional exponent)", text);
    return number.has_value();
}

void Util::SetText(engine::Text* label, float value) {
    // Seven digits hide the tail a float gains when widened to double: 0.1f shows "0.1", not
    // "0.100000001490116".
    if (label) label->SetText(FormatGeneral(value, 7));
}

void Util::SetText(engine::Text* label, const std::string& key) {
    if (label) label->SetText(localisation(key));
}

void Util::SetSprite(engine::Image* image, const std::string& spriteName, const std::string& atlasName,
                     bool setNative) {
    if (!image) return;
    const engine::Sprite* sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
    if (!sprite) engine::Log::Error("Sprite is null {0}/{1}", atlasName, spriteName);
    image->SetSprite(sprite);
    // Must come before the size is read, since sprite may be null here.
    if (!sprite || !setNative) return;
    if (auto* rect = image->GetNode()->GetComponent<engine::RectTransform>())
        rect->SetSizeDelta({sprite->rect.width, sprite->rect.height});
}

void Util::SetText(engine::Text* label, std::chrono::year_month_day date) {
    if (!label) return;
    label->SetText(Format("{0}-{1}-{2}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                          static_cast<unsigned>(date.day())));
}

// Works in one pass and does not scan inserted arguments again, so braces inside them stay as they
// are. "{{{0}}}" with "a" gives "{a}".
std::string Util::FormatTexts(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        std::size_t end = i + 1;
        std::size_t index = 0;
        // The bound on index stops a long run of digits from overflowing it; "{12345}" stops
        // before the 5, is not well formed and stays as written.
        while (end < format.size() && std::isdigit(static_cast<unsigned char>(format[end])) && index < 1000)
            index = index * 10 + static_cast<std::size_t>(format[end++] - '0');
        const bool wellFormed = end > i + 1 && end < format.size() && format[end] == '}';
        if (wellFormed && index < args.size()) {
            out += args[index];
            // end is at the closing brace, and the loop's own step moves past it.
            i = end;
            continue;
        }
        if (wellFormed) engine::Log::Error("Format \"{0}\": no argument for {{{1}}}", format, index);
        out.push_back(c);
    }
    return out;
}
