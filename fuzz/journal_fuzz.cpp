// libFuzzer entry for the save's frame journal replay. The input becomes the entries of a record with a
// valid header and checksum (so the entry reader is reached at all), followed by the input again as
// raw records. A damaged or hand-edited journal must never crash the replay or read out of bounds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/FrameJournal.h"
#include "engine/store/MemoryStore.h"

namespace {

constexpr std::uint32_t kGeneration = 7;

std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutU32(std::string& bytes, std::uint32_t value) {
    std::array<char, 4> raw;
    std::memcpy(raw.data(), &value, sizeof value);
    bytes.append(raw.data(), raw.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string journal;
    PutU32(journal, static_cast<std::uint32_t>(4 + input.size()));
    PutU32(journal, kGeneration);
    journal += input;
    PutU32(journal, Crc32(journal));
    journal += input;
    engine::MemoryStore store;
    const auto replay = engine::FrameJournal::ReadBytes(journal, kGeneration, store);
    if (replay.goodBytes > replay.fileBytes || replay.records < 0) __builtin_trap();
    engine::FrameJournal::ReportIgnoredTail("fuzz.frames", replay);
    return 0;
}
