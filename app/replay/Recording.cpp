/*
 * Turns the text of a recorded session into a Recording, and writes the start lines that the
 * reader takes back. Reader goes through the text once, front to back: it cuts an unfinished last
 * line, reads the start lines up to "frames", then passes each later line to the branch or method
 * for its kind. The first failure ends the reading and leaves its reason in problem_. Pointer and
 * ad events go into two arrays shared by the frames, each frame holding a first index and a count,
 * so an event can only be added while its frame is the last one.
 */
#include "app/replay/Recording.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/replay/NumberChars.h"
#include "engine/assets/Resources.h"
#include "engine/store/KeyValueStore.h"

namespace replay {
namespace {

// Indexed by the value of engine::AdEvent, both when a line is read and in AdEventName, so the
// order here must stay that of the enum.
constexpr std::array<const char*, 6> kAdEventNames = {"loaded", "shown", "failed", "reward", "closed", "withdrawn"};

// Up to four words of a line.
struct Words {
    std::array<std::string_view, 4> word{};
    int count = 0;
};

// The words of a line, split at single spaces; the last word may hold the rest of the line. A space
// at the end leaves an empty last word ("data " is a data line with an empty version).
Words Split(std::string_view line, int most) {
    // An empty line gives a count of 0 and empty words, so callers may look at word[0] before they
    // check the count. `most` must not exceed the four places of the array.
    Words words;
    bool more = !line.empty();
    while (more && words.count < most) {
        // For the last word allowed, npos makes substr take the whole rest: with most = 3, "s
        // title a b" gives "s", "title" and "a b".
        const size_t space = words.count + 1 == most ? std::string_view::npos : line.find(' ');
        words.word[static_cast<size_t>(words.count++)] = line.substr(0, space);
        more = space != std::string_view::npos;
        line = more ? line.substr(space + 1) : std::string_view();
    }
    return words;
}

// A line of the file as a refusal may show it: printable ASCII as it is, any other byte as \xNN, and
// a long line cut, so that a binary file echoes no raw bytes to the terminal.
std::string Quoted(std::string_view text) {
    constexpr size_t kMostShown = 60;
    std::string quoted = "\"";
    for (const char c : text.substr(0, kMostShown)) {
        // As a plain char, a byte from 0x80 up may be negative, which would spoil both the range
        // test and the hex digits.
        const auto byte = static_cast<unsigned char>(c);
        // The quote and the backslash are written as \x22 and \x5c, so neither can be mistaken for
        // the closing quote or for an escape.
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            quoted += c;
        } else {
            quoted += fmt::format("\\x{0:02x}", byte);
        }
    }
    quoted += text.size() > kMostShown ? "\"..." : "\"";
    return quoted;
}

bool IsTime(float seconds) { return seconds >= 0 && seconds <= kMaxRecordedSeconds; }  // false for nan

// Good for one Read, which uses up text_ and moves the recording out. It holds a view, so the
// caller's text must live until Read returns.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The cut has to come first, because NextLine counts on every line having its end. The
    // half-told frame can only go once all lines are read and it is known which frame is the last.
    ReadResult Read() {
        CutTornLine();
        if (!Header() || !Frames()) return {std::nullopt, problem_};
        if (tornInFrame_) DropLastFrame();  // it lost one of its lines
        return {std::move(recording_), {}};
    }

private:
    void CutTornLine() {
        if (text_.empty() || text_.back() == '\n') return;
        const size_t last = text_.rfind('\n');
        // Never empty, since the text does not end in a newline; torn[0] below relies on that.
        const std::string_view torn = last == std::string_view::npos ? text_ : text_.substr(last + 1);
        text_ = last == std::string_view::npos ? std::string_view() : text_.substr(0, last + 1);
        // With "f 0.016" whole and "p 10 2" torn, the frame has lost an event and must go too. A
        // torn "f 0.0" only loses a frame that had not begun, and a torn "en" only the end mark,
        // so the frames before them stay.
        tornInFrame_ = torn[0] != 'f' && torn[0] != 'e';  // a line of the last frame, not a new frame's
        recording_.cutLines = 1;
    }

    bool NextLine(std::string_view& line) {
        if (text_.empty()) return false;
        const size_t end = text_.find('\n');
        line = text_.substr(0, end);
        // `end` is always found, because CutTornLine left only whole lines. With npos, end + 1
        // would wrap to 0 and the text would never get shorter.
        text_ = text_.substr(end + 1);
        ++lineNumber_;
        return true;
    }

    // Returns false, so that a caller can report and give up in one return statement. The number
    // is that of the line last taken by NextLine, counted from 1.
    bool Fail(std::string_view what) {
        problem_ = fmt::format("line {0}: {1}", lineNumber_, what);
        return false;
    }

    // The first line must be the magic and the version; the others may come in any order up to
    // "frames". One that is absent leaves the default of RecordingStart, and a repeated one
    // overwrites the earlier value, except "save", whose keys add up.
    bool Header() {
        std::string_view line;
        if (!NextLine(line)) return Fail("empty: not a recording");
        const Words first = Split(line, 2);
        int version = 0;
        if (first.count != 2 || first.word[0] != kMagic || !ReadInteger(first.word[1], version))
            return Fail(fmt::format("not a recording (it should begin \"{0} {1}\")", kMagic, kVersion));
        if (version != kVersion)
            return Fail(fmt::format("a recording of format {0}; this game reads format {1}", version, kVersion));
        RecordingStart& start = recording_.start;
        while (NextLine(line)) {
            const Words words = Split(line, 2);
            const std::string_view key = words.word[0], value = words.word[1];
            // Tested before the word count, as this is the one start line without a value.
            if (line == "frames") return true;
            if (words.count != 2) return Fail(fmt::format("{0} has no value", Quoted(line)));
            if (key == "data") {
                start.data = value;
            } else if (key == "seed") {
                if (!ReadInteger(value, start.seed)) return Fail("the seed is not a whole number");
            } else if (key == "ad-seconds") {
                if (!ReadFloat(value, start.adSeconds) || !IsTime(start.adSeconds))
                    return Fail(fmt::format("ad-seconds is not a time from 0 to {0}", kMaxRecordedSeconds));
            } else if (key == "ad-network") {
                if (value != "placement" && value != "local") return Fail("ad-network is \"local\" or \"placement\"");
                start.placementAds = value == "placement";
            } else if (key == "save") {
                // Save takes the key lines that follow by itself, so the loop goes on after them.
                // It has already set the problem when it fails.
                if (!Save(value)) return false;
            } else if (key == "cut") {
                // 0 is refused because cutAt = 0 stands for a whole recording. The range is tested
                // inside the negation so that nan fails as well.
                if (!ReadDouble(value, start.cutAt) || !(start.cutAt > 0 && start.cutAt <= kMaxRecordedSeconds))
                    return Fail("cut is not a time");
            } else {
                return Fail(fmt::format("unknown line {0}", Quoted(line)));
            }
        }
        return Fail("no \"frames\" line");
    }

    // Reads as many key lines as the count says. Nothing is reserved from that count, so a huge
    // one costs no memory and ends at "the save ends early" or at the first line that is no key.
    bool Save(std::string_view countText) {
        if (countText == "new") return true;
        size_t count = 0;
        if (!ReadInteger(countText, count)) return Fail("save: give \"new\" or the number of keys");
        std::string_view line;
        for (size_t i = 0; i < count; ++i) {
            if (!NextLine(line)) return Fail("the save ends early");
            // The value is the third and last word and may hold spaces; the key may not.
            const Words words = Split(line, 3);
            if (words.count != 3) return Fail("a saved key needs its type, name and value");
            const std::string_view type = words.word[0], value = words.word[2];
            std::string key(words.word[1]);
            if (type == "i") {
                int number = 0;
                if (!ReadInteger(value, number)) return Fail("not a whole number");
                recording_.start.save.emplace_back(std::move(key), number);
            } else if (type == "f") {
                float number = 0;
                if (!ReadFloat(value, number)) return Fail("not a number");
                recording_.start.save.emplace_back(std::move(key), number);
            } else if (type == "s") {
                // The text is stored as a JSON string, whose escapes keep line breaks out of the
                // file. With exceptions turned off, bad JSON gives a discarded value, which is not
                // a string and is refused below.
                const nlohmann::json text = nlohmann::json::parse(value, nullptr, false);
                if (!text.is_string()) return Fail("not a quoted text");
                recording_.start.save.emplace_back(std::move(key), text.get<std::string>());
            } else {
                return Fail(fmt::format("unknown type {0} (i, f or s)", Quoted(type)));
            }
        }
        return true;
    }

    // Running out of lines without "end" is no failure: `ended` just stays false, as for a session
    // that was cut off.
    bool Frames() {
        std::string_view line;
        while (NextLine(line)) {
            if (recording_.ended) return Fail("lines after \"end\"");
            if (!FrameLine(line)) return false;
        }
        return true;
    }

    bool FrameLine(std::string_view line) {
        const Words words = Split(line, 3);
        const std::string_view kind = words.word[0];
        if (kind == "end") {
            recording_.ended = true;
            return true;
        }
        if (kind == "f") return Frame(words);
        // Every kind below belongs to the last frame, and LastFrameAlone may not be called while
        // there is none.
        if (recording_.frames.empty()) return Fail(fmt::format("{0} before the first frame", Quoted(line)));
        // The reference holds while the line is handled, because the handlers add to the pointers
        // and ads but not to the frames.
        RecordedFrame& frame = LastFrameAlone();
        if (kind == "p" || kind == "r" || kind == "m") return Pointer(frame, kind, words);
        if (kind == "s") {
            if (words.count != 3 || !ReadInteger(words.word[1], frame.screenWidth) ||
                !ReadInteger(words.word[2], frame.screenHeight) || !IsScreenSide(frame.screenWidth) ||
                !IsScreenSide(frame.screenHeight))
                return Fail(fmt::format("a screen needs its width and height in pixels, 1 to {0}", kMaxScreenPixels));
            return true;
        }
        if (kind == "v") {
            if (words.count != 2 || (words.word[1] != "hidden" && words.word[1] != "shown"))
                return Fail("visibility is \"hidden\" or \"shown\"");
            // Only the number of changes is kept, not the word: "v hidden" and "v shown" in one
            // frame make 2.
            ++frame.visibilityChanges;
            return true;
        }
        if (kind == "a") return Ad(frame, words);
        if (kind == "c") {
            long long second = 0;
            if (words.count != 3 || !ReadInteger(words.word[1], second) || !ReadInteger(words.word[2], frame.checksum, 16))
                return Fail("a checksum needs its second and 16 hex digits");
            frame.checkedSecond = second;
            return true;
        }
        return Fail(fmt::format("unknown line {0}", Quoted(line)));
    }

    static bool IsPoint(float points) { return std::fabs(points) <= 1e6f; }  // false for nan
    static bool IsScreenSide(int pixels) { return pixels > 0 && pixels <= kMaxScreenPixels; }

    // "f SECONDS", or "f SECONDS xN" for N frames of that time with nothing else in them: one entry
    // however long the run.
    bool Frame(const Words& words) {
        RecordedFrame frame;
        if (words.count < 2 || !ReadFloat(words.word[1], frame.seconds) || !IsTime(frame.seconds))
            return Fail("a frame needs its time in seconds");
        // The length is tested first, so that a lone "x" or an empty third word is refused before
        // its characters are looked at.
        if (words.count == 3 && (words.word[2].size() < 2 || words.word[2][0] != 'x' ||
                                 !ReadInteger(words.word[2].substr(1), frame.repeat) || frame.repeat < 1))
            return Fail("a run of frames is written xN, N at least 1");
        // Written as a subtraction so that a huge N cannot overflow the sum. The right side is
        // never negative, as frameCount has passed this same test before.
        if (frame.repeat > kMaxRecordedFrames - recording_.frameCount)
            return Fail(fmt::format("more than {0} frames", kMaxRecordedFrames));
        // A run counts in full: "f 0.5 x4" adds 2 seconds. The sum is a double, since a float
        // would lose short frames late in a long session.
        recordedSeconds_ += static_cast<double>(frame.seconds) * static_cast<double>(frame.repeat);
        if (recordedSeconds_ > kMaxRecordedSeconds)
            return Fail(fmt::format("more than {0} seconds of frames", kMaxRecordedSeconds));
        recording_.frameCount += frame.repeat;
        AddFrame(frame);
        return true;
    }

    // The new frame's events start at the present ends of both arrays. It has none yet, and those
    // added while it is the last frame follow there without a gap.
    void AddFrame(RecordedFrame frame) {
        frame.firstPointer = static_cast<std::uint32_t>(recording_.pointers.size());
        frame.firstAd = static_cast<std::uint32_t>(recording_.ads.size());
        recording_.frames.push_back(frame);
    }

    // The last frame, to take what a line brings: a run gives up its last frame to it.
    RecordedFrame& LastFrameAlone() {
        // After "f 0.016 x3", a line "p 10 20" leaves a run of 2 and adds a single frame of 0.016
        // that gets the press. frameCount stays as it is, since 2 + 1 is still 3. A second event
        // finds repeat at 1 and goes to the same frame.
        RecordedFrame& last = recording_.frames.back();
        if (last.repeat == 1) return last;
        --last.repeat;
        RecordedFrame alone;
        alone.seconds = last.seconds;
        AddFrame(alone);
        // Looked up again because push_back may have moved the frames, which leaves `last`
        // dangling.
        return recording_.frames.back();
    }

    bool Pointer(RecordedFrame& frame, std::string_view kind, const Words& words) {
        PointerRecord record;
        record.phase = kind == "p" ? engine::PointerPhase::Press
                       : kind == "r" ? engine::PointerPhase::Release
                                     : engine::PointerPhase::Move;
        if (words.count != 3 || !ReadFloat(words.word[1], record.points.x) || !ReadFloat(words.word[2], record.points.y) ||
            !IsPoint(record.points.x) || !IsPoint(record.points.y))
            return Fail("a pointer event needs x and y in points");
        // Added only after all checks, and always together with the count, so that the frame's
        // range covers just its own events.
        recording_.pointers.push_back(record);
        ++frame.pointerCount;
        return true;
    }

    bool Ad(RecordedFrame& frame, const Words& words) {
        AdRecord record;
        // A missing word is an empty view, which matches no name, so the search may run before the
        // count is checked.
        const auto event = std::find(kAdEventNames.begin(), kAdEventNames.end(), words.word[1]);
        if (words.count != 3 || event == kAdEventNames.end() ||
            (words.word[2] != "rewarded" && words.word[2] != "interstitial"))
            return Fail("an ad line is \"a EVENT FORMAT\" (loaded, shown, failed, reward, closed; rewarded or interstitial)");
        // The place in the table is the enum's value: "failed" is at index 2 and becomes AdEvent
        // 2.
        record.event = static_cast<engine::AdEvent>(event - kAdEventNames.begin());
        record.format = words.word[2] == "rewarded" ? engine::AdFormat::Rewarded : engine::AdFormat::Interstitial;
        recording_.ads.push_back(record);
        ++frame.adCount;
        return true;
    }

    void DropLastFrame() {
        // A line torn right after "frames", or in the start lines, has no frame to take away.
        if (recording_.frames.empty()) return;
        RecordedFrame& last = recording_.frames.back();
        --recording_.frameCount;
        // The torn line belonged to the last frame of the run alone, so x3 becomes a run of 2. A
        // run has no events of its own to remove.
        if (last.repeat > 1) {
            --last.repeat;
            return;
        }
        // The last frame's events are the last in both arrays, so cutting back to its first
        // indices removes just those.
        recording_.pointers.resize(last.firstPointer);
        recording_.ads.resize(last.firstAd);
        recording_.frames.pop_back();
    }

    std::string_view text_;
    Recording recording_;
    std::string problem_;
    int lineNumber_ = 0;
    bool tornInFrame_ = false;
    double recordedSeconds_ = 0;
};

}  // namespace

ReadResult ReadRecording(std::string_view text) { return Reader(text).Read(); }

ReadResult ReadRecordingFile(const std::filesystem::path& file) {
    std::error_code error;
    // Asked first because opening a folder as a file can succeed on some systems and fail only on
    // reading. The error code keeps the question from throwing; on an error the open below
    // decides.
    if (std::filesystem::is_directory(file, error)) return {std::nullopt, "is a folder, not a recording"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, fmt::format("cannot be read ({0})", std::strerror(errno))};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return {std::nullopt, "cannot be read"};
    // The temporary string lives until ReadRecording returns, and the result holds its own copies
    // of what it took from it.
    return ReadRecording(text.str());
}

// Must stay in step with Reader::Header, which refuses start lines it does not know.
std::string WriteStart(const RecordingStart& start) {
    std::string out = fmt::format("{0} {1}\ndata {2}\nseed {3}\n", kMagic, kVersion, start.data, start.seed);
    char number[32];
    // WriteFloat returns the number of characters it put into the buffer, and append takes just
    // those, so no closing zero is needed.
    out.append("ad-seconds ").append(number, WriteFloat(number, start.adSeconds)).append("\n");
    // Nothing is written for local ads, as the reader then keeps placementAds false.
    if (start.placementAds) out.append("ad-network placement\n");
    if (start.save.empty()) {
        out.append("save new\n");
    } else {
        out.append(fmt::format("save {0}\n", start.save.size()));
    }
    for (const auto& [key, value] : start.save) {
        if (const int* i = std::get_if<int>(&value)) {
            out.append(fmt::format("i {0} {1}\n", key, *i));
        } else if (const float* f = std::get_if<float>(&value)) {
            out.append("f ").append(key).append(" ").append(number, WriteFloat(number, *f)).append("\n");
        } else {
            // dump() adds the quotes and escapes line breaks, so the text stays on its one line
            // and Save can parse it back.
            out.append(fmt::format("s {0} {1}\n", key, nlohmann::json(std::get<std::string>(value)).dump()));
        }
    }
    out.append("frames\n");
    return out;
}

std::vector<SavedKey> CaptureSave(const engine::KeyValueStore& store) {
    std::vector<SavedKey> save;
    for (std::string& key : store.Keys()) {
        // A key is one word of a line: "a b" would come back as key "a" with "b" at the start of
        // its value.
        if (key.find_first_of(" \n") != std::string::npos) continue;  // never one of the game's
        // Each type is asked for in turn, and the key is moved only in the branch that found a
        // value. A key with none of the three is left out.
        if (const auto i = store.FindInt(key)) {
            save.emplace_back(std::move(key), *i);
        } else if (const auto f = store.FindFloat(key)) {
            save.emplace_back(std::move(key), *f);
        } else if (auto s = store.FindString(key)) {
            save.emplace_back(std::move(key), std::move(*s));
        }
    }
    return save;
}

std::string DataVersion() {
    struct Source {
        const char* path;
        engine::ResourceKind kind;
    };
    // The order counts as well as the texts: any change to this list gives a new version, and a
    // replay of an older recording then warns.
    static constexpr Source kSources[] = {
        {"refdata/units", engine::ResourceKind::Text},   {"refdata/world", engine::ResourceKind::Text},
        {"refdata/floor", engine::ResourceKind::Text},   {"refdata/level", engine::ResourceKind::Text},
        {"refdata/upgrade", engine::ResourceKind::Text}, {"SDKBundle/Settings", engine::ResourceKind::Template},
    };
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const Source& source : kSources) {
        const std::string text = engine::Resources::ReadText(source.path, source.kind).value_or("");
        // Without the cast, bytes from 0x80 up could be sign-extended, and the hash would depend
        // on the platform's char.
        for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // Without it, the texts "ab", "c" and "a", "bc" would give the same hash.
        hash = (hash ^ 0xffu) * 1099511628211ull;  // a file boundary, so moved text changes it too
    }
    return fmt::format("{0:016x}", hash);
}

const char* AdEventName(engine::AdEvent event) { return kAdEventNames[static_cast<size_t>(event)]; }
const char* AdFormatName(engine::AdFormat format) {
    return format == engine::AdFormat::Rewarded ? "rewarded" : "interstitial";
}

}  // namespace replay
