// FrameJournal: the append-only file "<save>.frames" beside the SQLite save that makes a frame durable
// with one write() instead of one SQLite transaction. Owned by SqliteStore, which appends a record per
// frame and folds the journal into SQLite every few seconds; read back when the save opens. Main thread.
//
// A record is: u32 size of (generation + entries), u32 generation, entries, u32 CRC-32 of all before it.
// An entry is a kind byte, then (except for Clear) u32 key length and key, then the value: i32, f32 bits,
// or u32 length and text. Only the records of the save's current generation count: the save bumps it
// with every fold, so records left over from before a fold are never replayed over newer values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace engine {

class FrameJournal {
public:
    // What a replay found: the records applied and where the good part of the file ends.
    struct Replay {
        std::uint64_t fileBytes = 0;
        std::uint64_t goodBytes = 0;
        int records = 0;
        bool torn = false;       // the last record is cut short: a process killed while appending it
        std::string problem;     // empty when every byte belonged to a good record
        std::string unreadable;  // why the file could not be read to its end; empty when it could
        bool Damaged() const { return !problem.empty() && !torn; }
    };

    static std::filesystem::path PathFor(const std::filesystem::path& save);  // "<save>.frames"

    // What Copy copied: the size of the journal it copied from, and why it could not copy it as far
    // as it meant to (what was read is in the copy); empty when it could, or there is no journal.
    struct Copied {
        std::uint64_t fileBytes = 0;
        std::string problem;
    };
    // Copies the journal `from` to `to` through read() in bounded pieces, up to and with what there
    // is of its first record that is not whole (nothing after it is ever replayed).
    static Copied Copy(const std::filesystem::path& from, const std::filesystem::path& to);
    // Applies, in order, every complete record of `generation` in `file` to `into`, and stops at the
    // first torn or damaged record (what follows it may depend on what it held) and, silently, at the
    // first record of an earlier generation, which the save file already holds. A file that cannot
    // be read to its end is replayed as far as it was read, with `unreadable` set; a missing file is
    // an empty journal. Read in bounded pieces (one record at a time), never whole; never throws.
    static Replay Read(const std::filesystem::path& file, std::uint32_t generation, KeyValueStore& into);
    // Only the last record can be torn (each is one write): a record that runs past the end with a
    // whole record of `generation` after its start, or whose header is not of `generation`, is damage.
    static Replay ReadBytes(std::string_view bytes, std::uint32_t generation, KeyValueStore& into);
    // The one log line of a replay that stopped early: info for a torn last record (the frame under
    // way when the game was killed), a warning for damage, naming `keptAs` when the damaged journal
    // was set aside there.
    static void ReportIgnoredTail(const std::filesystem::path& file, const Replay& replay,
                                  const std::filesystem::path& keptAs = {});

    FrameJournal() = default;
    ~FrameJournal();  // closes; the file stays
    FrameJournal(const FrameJournal&) = delete;
    FrameJournal& operator=(const FrameJournal&) = delete;

    // Opens `file` (created when missing) for appending after its first `keepBytes` bytes; anything
    // beyond them is cut off. False with `problem` set when it cannot be opened.
    bool Open(const std::filesystem::path& file, std::uint64_t keepBytes, std::string& problem);
    bool IsOpen() const { return fd_ >= 0; }
    std::uint64_t Size() const { return size_; }  // bytes

    // Builds one record in a reused buffer; Append() writes it with a single write().
    void Begin(std::uint32_t generation);
    void AddInt(std::string_view key, int value);
    void AddFloat(std::string_view key, float value);
    void AddString(std::string_view key, std::string_view value);
    void AddDelete(std::string_view key);
    void AddClear();
    // False (errno describes it) when the record did not land whole; the file is cut back to the
    // records before it, so a failed append never leaves a torn record in front of later ones.
    bool Append();

    bool Truncate();  // empties the file; call only once its records are durable elsewhere
    void Close();

    enum class Kind : std::uint8_t { Int = 1, Float = 2, String = 3, Delete = 4, Clear = 5 };

private:
    void Put(const void* bytes, std::size_t size);
    void PutU32(std::uint32_t value) { Put(&value, sizeof value); }
    void PutKey(Kind kind, std::string_view key);

    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::vector<char> record_;  // capacity kept between frames
};

}  // namespace engine
