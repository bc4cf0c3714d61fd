// The recording's file: created (or emptied) on open and appended to with one write per hand-over,
// so what was handed over survives a killed process. A write that fails is logged once and the
// game goes on unrecorded.
#pragma once

#include <filesystem>
#include <memory>

#include "app/replay/SessionRecorder.h"

namespace replay {

// nullptr (logged) when the file cannot be created.
std::unique_ptr<RecordingSink> OpenRecordingFile(const std::filesystem::path& file);

}  // namespace replay
