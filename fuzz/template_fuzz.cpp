// libFuzzer entry for node templates: the input is two template files, split at the first NUL byte,
// "Prefab/Fuzz/A" and "Prefab/Fuzz/B", which may include each other (or themselves). A is loaded and
// instantiated. Whatever the files hold, the loader must not crash, hang or read out of bounds; every
// component type of the game is registered too, and none may throw on its fields (the browser's build has
// no exceptions: a throw there ends the game).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Templates.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"
#include "framework/startup/ComponentTypes.h"

namespace {

// A component with fields of every kind a template may give one.
struct Probe : engine::ComponentOf<Probe> {
    int level = 1;
    float speed = 0.5f;
    bool loop = false;
    std::string kind = "none";
    float range[2] = {0, 1};
    void ReadFields(const nlohmann::json& fields) override {
        level = engine::FieldValue(fields, "level", level);
        speed = engine::FieldValue(fields, "speed", speed);
        loop = engine::FieldValue(fields, "loop", loop);
        kind = engine::FieldValue(fields, "kind", kind);
        engine::ReadRange(fields, "range", range, "Probe");
    }
};

std::filesystem::path root;

void WriteFile(const char* name, std::string_view text) {
    std::ofstream(root / "Prefab" / "Fuzz" / name, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    engine::Log::SetConsoleEnabled(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "template-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root = pattern;
    std::filesystem::create_directories(root / "Prefab" / "Fuzz");
    engine::Resources::SetRoot(root);
    RegisterComponentTypes();
    engine::ComponentRegistry::Instance().Register<Probe>("Probe");
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    WriteFile("A.json", input.substr(0, split));
    WriteFile("B.json", split == std::string_view::npos ? std::string_view() : input.substr(split + 1));
    engine::Templates::ClearCache();
    (void)engine::Templates::Instantiate("Prefab/Fuzz/A");
    return 0;
}
