#include "refdata/D2TableMgr.h"

#include <cctype>


namespace {

// Splits at '\t', keeping empty pieces (a tab-separated row may have empty cells).
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    while (true) {
        const std::size_t cut = line.find('\t');
        cells.push_back(line.substr(0, cut));
        if (cut == std::string_view::npos) return cells;
        line.remove_prefix(cut + 1);
    }
}

bool HasAnyName(const std::vector<std::string>& fields) {
    for (const auto& f : fields)
        if (!f.empty()) return true;
    return false;
}

}  // namespace

// Drops the first three characters whatever they are, so "RefUpgrade" gives "upgrade"; a shorter
// name gives an empty string instead of making substr throw.
std::string RefResourceName(std::string_view className) {
    std::string name(className.substr(std::min<std::size_t>(3, className.size())));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

RawTable D2TableMgr::LoadTable(const engine::TextAsset* asset, int fieldLine, int contentLine) {
    if (!asset) return {};
    const std::string_view path = asset->name;
    // Only the part after the last slash is kept, for the log messages: "refdata/world" reports as
    // "world".
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return LoadTableByText(name, asset->text, fieldLine, contentLine);
}

RawTable D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                     int contentLine) {
    RawTable table;
    std::vector<std::string> fields;
    bool fieldsSeen = false;
    int lineNumber = 0;
    std::string_view rest = tableText;
    while (!rest.empty()) {
        const std::size_t cut = rest.find('\n');
        const std::string_view line = rest.substr(0, cut);
        // The line is consumed before any `continue` below, so each pass shortens `rest` and the
        // loop must end, even when the last line has no '\n'.
        rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
        if (line.empty()) continue;  // "\n\n" and a trailing '\n' do not count as lines
        ++lineNumber;
        if (TrimBlanks(line).empty()) continue;  // blank lines keep their number

        if (lineNumber == fieldLine) {
            for (const std::string_view name : SplitCells(line)) fields.emplace_back(TrimBlanks(name));
            if (!HasAnyName(fields)) {
                engine::Log::Error("ParseTable fieldCnt <= 0, name:{0}", tableName);
                return table;
            }
            fieldsSeen = true;
            continue;
        }
        if (lineNumber < contentLine) continue;  // titles, type names, comments
        // A blank field line was skipped above without setting fieldsSeen, so such a table ends
        // here, still empty.
        if (!fieldsSeen) {
            engine::Log::Error("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine, tableName);
            return table;
        }
        const std::vector<std::string_view> cells = SplitCells(line);
        // One lone cell is refused only when the table has more columns; a row with 2 cells out of
        // 5 passes and is padded below.
        if (cells.size() < 2 && cells.size() < fields.size()) {
            engine::Log::Error("这是一个空行,表:{0} , 行:{1}", tableName, lineNumber);
            continue;
        }
        TableRow row;
        // Walks the fields, not the cells: missing trailing cells become "", so the getters see an
        // empty cell and not a missing column, and surplus cells are dropped.
        for (std::size_t i = 0; i < fields.size(); ++i)
            row.Add(fields[i], i < cells.size() ? std::string(TrimBlanks(cells[i])) : std::string());
        const std::string key(cells.front());
        if (table.Contains(key))
            engine::Log::Warning("ParseTable duplicate key:{0}, name:{1}, line:{2}; the later row replaces the earlier",
                                 key, tableName, lineNumber);
        // A replaced row keeps the place of the first one with that key.
        table.InsertOrAssign(key, std::move(row));
    }
    return table;
}
