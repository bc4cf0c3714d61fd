/*
 * Turns resource paths into files below one data root and reads them whole. FileOf is the gate the
 * lookups share: it checks the path and appends the extension of the kind, and Exists and ReadText
 * work from its result. Failures come back as an empty optional or false, and only a rejected path
 * is logged here.
 */
#include "engine/assets/Resources.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "engine/assets/Templates.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::filesystem::path& RootStorage() {
    static std::filesystem::path root = "data";
    return root;
}

// Resource paths are relative, '/'-separated and stay below the root.
bool IsSafe(std::string_view path) {
    // Walks the path segment by segment and refuses one that is exactly "..": "ui/../x" fails at
    // its second segment, while "a..b" passes.
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        if (path.substr(0, slash) == "..") return false;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return true;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    RootStorage() = std::move(root);
    // Templates cached so far came from the old root.
    Templates::ClearCache();
}

const std::filesystem::path& Resources::Root() { return RootStorage(); }

const char* Resources::Extension(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Text: return ".txt";
        case ResourceKind::Template: return ".json";
        case ResourceKind::Image: return ".png";
        case ResourceKind::Audio: return ".wav";
        case ResourceKind::Font: return ".ttf";
    }
    return "";
}

std::optional<std::filesystem::path> Resources::FileOf(std::string_view resourcePath, ResourceKind kind) {
    if (!IsSafe(resourcePath)) {
        Log::Error("Resources: rejected path \"{0}\" (it must be relative and stay below the data root)",
                   resourcePath);
        return std::nullopt;
    }
    // The extension is appended, not swapped, so a dot in the name survives: "a.b" becomes
    // "a.b.json".
    return Root() / (std::string(resourcePath) + Extension(kind));
}

bool Resources::Exists(std::string_view resourcePath, ResourceKind kind) {
    const auto file = FileOf(resourcePath, kind);
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code ec;
    return file && std::filesystem::is_regular_file(*file, ec);
}

std::optional<std::string> Resources::ReadText(std::string_view resourcePath, ResourceKind kind) {
    const auto file = FileOf(resourcePath, kind);
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return std::nullopt;
    // One read of the whole file, through C's stdio: the browser build then carries no iostreams.
    const std::uintmax_t size = std::filesystem::file_size(*file, ec);
    if (ec) return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    std::FILE* in = std::fopen(file->c_str(), "rb");
    if (!in) return std::nullopt;
    // A short read counts as failure, so no partial text gets out; an empty file reads 0 of 0
    // bytes and succeeds.
    const bool read = std::fread(text.data(), 1, text.size(), in) == text.size();
    std::fclose(in);
    if (!read) return std::nullopt;
    return text;
}

std::optional<TextAsset> Resources::LoadText(std::string_view resourcePath) {
    auto text = ReadText(resourcePath, ResourceKind::Text);
    if (!text) return std::nullopt;
    return TextAsset{std::string(resourcePath), std::move(*text)};
}

}  // namespace engine
