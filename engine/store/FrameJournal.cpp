#include "engine/store/FrameJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kSizeField = 4;
constexpr std::size_t kHeader = 8;   // size + generation
constexpr std::size_t kTrailer = 4;  // checksum
// Far above any record the game writes (at most every key of a save), so a journal is read through
// a window of at most this plus one piece, however large the file.
constexpr std::size_t kMaxRecord = 16 * 1024 * 1024;
constexpr std::size_t kPiece = 64 * 1024;

// Bytes of a whole record whose size field says `size`.
std::size_t RecordLength(std::uint32_t size) { return kSizeField + size + kTrailer; }

constexpr std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// The usual reflected CRC-32, as in zip and PNG, taken a byte at a time from a table built at
// compile time; "123456789" gives 0xCBF43926.
std::uint32_t Crc32(const char* bytes, std::size_t size) {
    static constexpr auto kTable = CrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = kTable[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xff] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Reads fixed-size fields and views out of one record's bytes; any overrun marks it bad.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
    bool Done() const { return bytes_.empty(); }
    bool Bad() const { return bad_; }

    template <class T>
    T Get() {
        T value{};
        if (bytes_.size() < sizeof value) {
            bad_ = true;
            // Emptying the view makes later reads fail too and ends the Parse loop, so a caller
            // can read several fields and test Bad once.
            bytes_ = {};
            return value;
        }
        std::memcpy(&value, bytes_.data(), sizeof value);
        bytes_.remove_prefix(sizeof value);
        return value;
    }
    // The view points into the record's bytes and is valid only as long as they are.
    std::string_view Text() {
        const auto size = Get<std::uint32_t>();
        if (bad_ || bytes_.size() < size) {
            bad_ = true;
            bytes_ = {};
            return {};
        }
        const std::string_view text = bytes_.substr(0, size);
        bytes_.remove_prefix(size);
        return text;
    }

private:
    std::string_view bytes_;
    bool bad_ = false;
};

struct Entry {
    FrameJournal::Kind kind;
    std::string_view key;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string_view text;
};

// A record is applied whole or not at all, so it is read completely before anything is applied.
bool Parse(std::string_view entries, std::vector<Entry>& out) {
    Cursor cursor(entries);
    while (!cursor.Done()) {
        Entry entry{};
        entry.kind = static_cast<FrameJournal::Kind>(cursor.Get<std::uint8_t>());
        if (entry.kind != FrameJournal::Kind::Clear) entry.key = cursor.Text();
        switch (entry.kind) {
            case FrameJournal::Kind::Int:
                entry.intValue = cursor.Get<std::int32_t>();
                break;
            case FrameJournal::Kind::Float:
                entry.floatValue = cursor.Get<float>();
                break;
            case FrameJournal::Kind::String:
                entry.text = cursor.Text();
                break;
            case FrameJournal::Kind::Delete:
            case FrameJournal::Kind::Clear:
                break;
            default:
                return false;
        }
        // An overrun leaves the cursor empty, which Done reports as a normal end, so Bad must be
        // tested before the loop condition.
        if (cursor.Bad()) return false;
        out.push_back(entry);
    }
    return true;
}

void Apply(const Entry& entry, KeyValueStore& into) {
    switch (entry.kind) {
        case FrameJournal::Kind::Int:
            into.SetInt(entry.key, entry.intValue);
            break;
        case FrameJournal::Kind::Float:
            into.SetFloat(entry.key, entry.floatValue);
            break;
        case FrameJournal::Kind::String:
            into.SetString(entry.key, entry.text);
            break;
        case FrameJournal::Kind::Delete:
            into.DeleteKey(entry.key);
            break;
        case FrameJournal::Kind::Clear:
            into.DeleteAll();
            break;
    }
}

std::uint32_t U32At(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

enum class Verdict { Good, Folded, Torn, Broken };

bool HeaderOf(std::string_view rest, std::uint32_t generation) {
    return rest.size() >= kHeader && U32At(rest, kSizeField) == generation;
}

// Whether a whole record of `generation` starts somewhere in `bytes`: then a record that runs past
// the end before it was not the last one written, and its size field is damaged.
bool WholeRecordIn(std::string_view bytes, std::uint32_t generation) {
    for (std::size_t at = 0; at + kHeader + kTrailer <= bytes.size(); ++at) {
        const std::string_view rest = bytes.substr(at);
        if (!HeaderOf(rest, generation)) continue;  // cheap, so the checksum is rarely computed
        const std::uint32_t size = U32At(rest, 0);
        if (size < kHeader - kSizeField || RecordLength(size) > rest.size()) continue;
        if (Crc32(rest.data(), kSizeField + size) == U32At(rest, kSizeField + size)) return true;
    }
    return false;
}

// A record that runs past the end of the file: the frame under way when the game was killed, when
// nothing good follows its start and what there is of its header fits; damage otherwise.
Verdict CutShort(std::string_view rest, std::uint32_t generation, std::string& problem) {
    const bool headerFits = rest.size() < kHeader || HeaderOf(rest, generation);
    if (headerFits && !WholeRecordIn(rest.substr(1), generation)) {
        problem = "a record is cut short";
        return Verdict::Torn;
    }
    problem = "a record's size runs past the end of the journal";
    return Verdict::Broken;
}

// Checks the record at the start of `rest`: Good with its entries in `out`, Folded when it is of an
// earlier generation (the game stopped between a fold and emptying the journal: nothing to replay),
// Torn for the last record cut short, else Broken; `problem` says why for the last two.
Verdict CheckRecord(std::string_view rest, std::uint32_t generation, std::vector<Entry>& out,
                    std::string& problem) {
    const auto broken = [&](std::string_view why) {
        problem = why;
        return Verdict::Broken;
    };
    if (rest.size() < kHeader + kTrailer) return CutShort(rest, generation, problem);
    const std::uint32_t size = U32At(rest, 0);
    if (size < kHeader - kSizeField) return broken("a record has an impossible size");
    if (RecordLength(size) > rest.size()) return CutShort(rest, generation, problem);
    const std::size_t checked = kSizeField + size;
    if (Crc32(rest.data(), checked) != U32At(rest, checked)) return broken("a record fails its checksum");
    const std::uint32_t recordGeneration = U32At(rest, 4);
    if (recordGeneration < generation) return Verdict::Folded;
    if (recordGeneration > generation) return broken("a record is newer than the save file");
    out.clear();
    if (!Parse(rest.substr(kHeader, size - (kHeader - kSizeField)), out)) return broken("a record cannot be read");
    return Verdict::Good;
}

std::string Problem(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

// The unread part of a journal: a file read in pieces as far as needed, or bytes in memory.
class Window {
public:
    explicit Window(std::string_view bytes) : view_(bytes), end_(true) {}
    explicit Window(int fd) : fd_(fd) {}

    // The bytes from the front on: at least `wanted` of them, unless the file ends (or fails) first.
    std::string_view Fill(std::size_t wanted) {
        if (view_.size() >= wanted || end_) return view_;
        buffer_.erase(0, buffer_.size() - view_.size());  // the view always ends with the buffer
        while (buffer_.size() < wanted && !end_) {
            const std::size_t at = buffer_.size();
            buffer_.resize(at + kPiece);
            const ssize_t n = ::read(fd_, buffer_.data() + at, kPiece);
            buffer_.resize(at + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) problem_ = Problem("it cannot be read");
            if (n <= 0) end_ = true;
        }
        view_ = buffer_;
        return view_;
    }
    void Drop(std::size_t bytes) { view_.remove_prefix(bytes); }
    std::string& ReadProblem() { return problem_; }

private:
    int fd_ = -1;
    std::string buffer_;
    std::string_view view_;
    bool end_ = false;
    std::string problem_;
};

// The record at the front of `window`, whole when the file holds it whole. A size beyond any record
// is filled only as far as the largest one: a file that ends before that is judged as cut short.
std::string_view NextRecord(Window& window) {
    const std::string_view head = window.Fill(kHeader + kTrailer);
    if (head.size() < kSizeField) return head;
    const std::size_t length = RecordLength(U32At(head, 0));
    return window.Fill(std::min(length, kMaxRecord + 1));
}

FrameJournal::Replay ReplayWindow(Window& window, std::uint64_t fileBytes, std::uint32_t generation,
                                  KeyValueStore& into) {
    FrameJournal::Replay replay;
    replay.fileBytes = fileBytes;
    std::vector<Entry> entries;
    for (std::string_view rest = NextRecord(window); !rest.empty(); rest = NextRecord(window)) {
        Verdict verdict = Verdict::Broken;
        if (rest.size() > kMaxRecord && RecordLength(U32At(rest, 0)) > kMaxRecord) {
            replay.problem = "a record has an impossible size";
        } else {
            verdict = CheckRecord(rest, generation, entries, replay.problem);
        }
        if (verdict != Verdict::Good) {
            replay.torn = verdict == Verdict::Torn;
            break;
        }
        for (const Entry& entry : entries) Apply(entry, into);
        const std::size_t length = RecordLength(U32At(rest, 0));
        window.Drop(length);
        replay.goodBytes += length;
        ++replay.records;
    }
    replay.unreadable = std::move(window.ReadProblem());
    return replay;
}

// Opens `file` for reading; -1 with `problem` set unless it is missing.
int OpenToRead(const fs::path& file, std::string& problem) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) problem = Problem("it cannot be opened");
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        problem = Problem("it cannot be examined");
    } else if (!S_ISREG(info.st_mode)) {
        problem = "it is not a file";
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

fs::path FrameJournal::PathFor(const fs::path& save) { return fs::path(save.string() + ".frames"); }

FrameJournal::Copied FrameJournal::Copy(const fs::path& from, const fs::path& to) {
    std::string problem;
    const int in = OpenToRead(from, problem);
    if (in < 0) return {0, std::move(problem)};
    struct stat info {};
    ::fstat(in, &info);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) problem = Problem("its copy cannot be made");
    Window window(in);
    for (std::string_view rest = NextRecord(window); out >= 0 && !rest.empty(); rest = NextRecord(window)) {
        // A replay stops at the first record that is not whole, so the copy ends with what it saw of
        // it: a journal of junk costs no more than one record.
        const std::size_t length = rest.size() >= kHeader + kTrailer ? RecordLength(U32At(rest, 0)) : 0;
        const bool whole = length >= kHeader + kTrailer && length <= rest.size();
        if (!WriteAll(out, rest.substr(0, whole ? length : rest.size()))) {
            problem = Problem("its copy cannot be written");
            break;
        }
        if (!whole) break;
        window.Drop(length);
    }
    if (problem.empty()) problem = std::move(window.ReadProblem());
    if (out >= 0) ::close(out);
    ::close(in);
    return {static_cast<std::uint64_t>(info.st_size), std::move(problem)};
}

FrameJournal::Replay FrameJournal::Read(const fs::path& file, std::uint32_t generation, KeyValueStore& into) {
    std::string problem;
    const int fd = OpenToRead(file, problem);
    if (fd < 0) {
        Replay replay;
        replay.unreadable = std::move(problem);
        return replay;
    }
    struct stat info {};
    ::fstat(fd, &info);
    Window window(fd);
    Replay replay = ReplayWindow(window, static_cast<std::uint64_t>(info.st_size), generation, into);
    ::close(fd);
    return replay;
}

FrameJournal::Replay FrameJournal::ReadBytes(std::string_view bytes, std::uint32_t generation,
                                             KeyValueStore& into) {
    Window window(bytes);
    return ReplayWindow(window, bytes.size(), generation, into);
}

void FrameJournal::ReportIgnoredTail(const fs::path& file, const Replay& replay, const fs::path& keptAs) {
    if (replay.problem.empty()) return;
    // A stop in the middle of a write leaves such a tail, so it is logged as information and not
    // as a warning.
    if (replay.torn) {
        Log::Info("Save journal {0}: the frame under way when the game stopped was cut short; kept the {1} "
                  "frames before it",
                  file.string(), replay.records);
        return;
    }
    if (!keptAs.empty()) {
        Log::Warning("Save journal {0}: {1} at byte {2} of {3}; kept the {4} frames before it and the "
                     "damaged journal as {5}",
                     file.string(), replay.problem, replay.goodBytes, replay.fileBytes, replay.records,
                     keptAs.string());
        return;
    }
    Log::Warning("Save journal {0}: {1} at byte {2} of {3}; kept the {4} frames before it and dropped the rest",
                 file.string(), replay.problem, replay.goodBytes, replay.fileBytes, replay.records);
}

FrameJournal::~FrameJournal() { Close(); }

// Cuts the file to keepBytes so that the next record directly follows the last one kept. keepBytes
// must not exceed the file's length, or ftruncate fills the gap with zero bytes. On failure the
// journal stays closed.
bool FrameJournal::Open(const fs::path& file, std::uint64_t keepBytes, std::string& problem) {
    Close();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(keepBytes)) != 0) {
        // The text is taken before close, which may change errno.
        problem = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = keepBytes;
    return true;
}

void FrameJournal::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

void FrameJournal::Put(const void* bytes, std::size_t size) {
    if (size == 0) return;  // an empty key or text may come with no buffer at all
    const std::size_t at = record_.size();
    record_.resize(at + size);
    std::memcpy(record_.data() + at, bytes, size);
}

void FrameJournal::PutKey(Kind kind, std::string_view key) {
    Put(&kind, sizeof kind);
    PutU32(static_cast<std::uint32_t>(key.size()));
    Put(key.data(), key.size());
}

// Needed before every Append, because the previous one leaves its finished bytes and checksum in
// record_.
void FrameJournal::Begin(std::uint32_t generation) {
    record_.clear();
    PutU32(0);  // the size, known at Append()
    PutU32(generation);
}

void FrameJournal::AddInt(std::string_view key, int value) {
    PutKey(Kind::Int, key);
    Put(&value, sizeof value);
}

void FrameJournal::AddFloat(std::string_view key, float value) {
    PutKey(Kind::Float, key);
    Put(&value, sizeof value);
}

void FrameJournal::AddString(std::string_view key, std::string_view value) {
    PutKey(Kind::String, key);
    PutU32(static_cast<std::uint32_t>(value.size()));
    Put(value.data(), value.size());
}

void FrameJournal::AddDelete(std::string_view key) { PutKey(Kind::Delete, key); }

void FrameJournal::AddClear() {
    const Kind kind = Kind::Clear;
    Put(&kind, sizeof kind);
}

// Returns false with errno set on failure. size_ moves only after the whole record is written, so
// after a failed write the next record goes to the same offset.
bool FrameJournal::Append() {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    const auto size = static_cast<std::uint32_t>(record_.size() - kSizeField);
    // The size has to be in place before the checksum is taken, since the checksum covers it.
    std::memcpy(record_.data(), &size, sizeof size);
    PutU32(Crc32(record_.data(), record_.size()));
    std::size_t written = 0;
    while (written < record_.size()) {
        const ssize_t n = ::pwrite(fd_, record_.data() + written, record_.size() - written,
                                   static_cast<off_t>(size_ + written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A pwrite that returns 0 sets no errno, so the caller is given ENOSPC.
            const int error = n < 0 ? errno : ENOSPC;
            // Removes the part already written so that the file ends with a whole record. errno is
            // restored afterwards because ftruncate may change it.
            [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(size_));
            errno = error;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    size_ += written;
    return true;
}

bool FrameJournal::Truncate() {
    if (fd_ < 0 || ::ftruncate(fd_, 0) != 0) return false;
    // Reset only after the file was emptied, so the next Append writes at offset 0.
    size_ = 0;
    return true;
}

}  // namespace engine
