/*
 * Parses CSV text into a grid of strings, finds and changes cells by name, and writes the grid
 * back. A local read runs from PathOf through ReadWhole and ParseCsv to the callback; a write
 * starts the same way, then runs through SetCell and ToCsv to a rewrite of the whole file. No
 * sheet is kept between calls, so each starts from the file on disk.
 */
#include "engine/services/Spreadsheet.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {

Worksheet::Worksheet(std::string name, std::vector<std::vector<std::string>> rows)
    : name_(std::move(name)), rows_(std::move(rows)) {}

std::vector<std::string> Worksheet::ColumnNames() const {
    return rows_.empty() ? std::vector<std::string>{} : rows_[0];
}

std::optional<size_t> Worksheet::ColumnIndex(std::string_view columnName) const {
    if (rows_.empty()) return std::nullopt;
    for (size_t c = 0; c < rows_[0].size(); ++c)
        if (rows_[0][c] == columnName) return c;
    return std::nullopt;
}

std::optional<size_t> Worksheet::RowIndex(std::string_view rowName) const {
    // Starts at row 1, so a row name that equals the first column's header can't select the header
    // row.
    for (size_t r = 1; r < rows_.size(); ++r)
        if (!rows_[r].empty() && rows_[r][0] == rowName) return r;
    return std::nullopt;
}

std::optional<std::vector<std::string>> Worksheet::Column(std::string_view columnName) const {
    auto c = ColumnIndex(columnName);
    if (!c) return std::nullopt;
    std::vector<std::string> cells;
    for (size_t r = 1; r < rows_.size(); ++r) cells.push_back(*c < rows_[r].size() ? rows_[r][*c] : std::string());
    return cells;
}

std::optional<std::string> Worksheet::Cell(std::string_view rowName, std::string_view columnName) const {
    auto r = RowIndex(rowName);
    auto c = ColumnIndex(columnName);
    // Nothing means an unknown row or column; an empty string can also mean that the row ends
    // before the column.
    if (!r || !c) return std::nullopt;
    return *c < rows_[*r].size() ? rows_[*r][*c] : std::string();
}

bool Worksheet::SetCell(std::string_view rowName, std::string_view columnName, std::string value) {
    auto r = RowIndex(rowName);
    auto c = ColumnIndex(columnName);
    if (!r || !c) return false;
    auto& row = rows_[*r];
    // Writing column index 3 of a row with one cell grows it to four, with empty cells between.
    if (row.size() <= *c) row.resize(*c + 1);
    row[*c] = std::move(value);
    return true;
}

std::vector<std::vector<std::string>> Worksheet::ParseCsv(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false, any = false;
    auto endCell = [&] {
        row.push_back(std::move(cell));
        cell.clear();
    };
    auto endRow = [&] {
        endCell();
        rows.push_back(std::move(row));
        row.clear();
        any = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (quoted) {
            // This test must come before the one for a closing quote, or a doubled quote would end
            // the quoted part.
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                cell += ch;
            }
            continue;
        }
        any = true;
        if (ch == '"')
            quoted = true;
        else if (ch == ',')
            endCell();
        else if (ch == '\n')
            endRow();
        else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        else
            cell += ch;
    }
    // Stores a last row that has no line break. After a final line break all four tests are false,
    // so no extra row appears, while a blank line inside the text gives a row of one empty cell.
    if (any || quoted || !cell.empty() || !row.empty()) endRow();
    return rows;
}

std::string Worksheet::ToCsv(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (auto& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c) out += ',';
            const std::string& cell = row[c];
            // Without quotes, ParseCsv would split a cell at its commas or line feeds and drop its
            // quote marks.
            if (cell.find_first_of(",\"\r\n") == std::string::npos) {
                out += cell;
                continue;
            }
            out += '"';
            for (char ch : cell) {
                if (ch == '"') out += '"';
                out += ch;
            }
            out += '"';
        }
        out += '\n';
    }
    return out;
}

std::optional<SpreadsheetCredential> SpreadsheetCredential::FromEnvironment() {
    const char* value = std::getenv(EnvironmentVariable);
    if (!value || !*value) return std::nullopt;
    // The value is copied into the credential here, as a later change to the environment may
    // invalidate the pointer from getenv.
    return SpreadsheetCredential(value);
}

LocalSpreadsheet::LocalSpreadsheet(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> LocalSpreadsheet::PathOf(std::string_view spreadsheetId,
                                                              std::string_view worksheet) const {
    // Both names come from authored assets: neither may lead outside the worksheet folder.
    if (!Files::IsRelativeInside(spreadsheetId) || !Files::IsRelativeInside(worksheet) ||
        worksheet.find('/') != std::string_view::npos) {
        Log::Error("Spreadsheet: refused the worksheet \"{}\" of \"{}\": names must stay inside {}", worksheet,
                   spreadsheetId, root_.string());
        return std::nullopt;
    }
    // The id may hold nested folders, as only the worksheet name is refused for a slash: id a/b
    // and worksheet Costs give root/a/b/Costs.csv.
    return root_ / std::filesystem::path(std::string(spreadsheetId)).lexically_normal() /
           (std::string(worksheet) + ".csv");
}

namespace {
std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    // Binary mode leaves line endings as they are in the file; ParseCsv handles CRLF itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}
}  // namespace

void LocalSpreadsheet::ReadWorksheet(std::string_view spreadsheetId, std::string_view worksheet, ReadCallback done) {
    auto path = PathOf(spreadsheetId, worksheet);
    std::optional<Worksheet> sheet;
    if (path) {
        if (auto text = ReadWhole(*path))
            sheet = Worksheet(std::string(worksheet), Worksheet::ParseCsv(*text));
        else
            Log::Error("Spreadsheet: cannot read the worksheet {}", path->string());
    }
    // Runs on failure too, with an empty result, so a caller waiting for an answer gets one.
    if (done) done(std::move(sheet));
}

bool LocalSpreadsheet::WriteCell(std::string_view spreadsheetId, std::string_view worksheet, std::string_view rowName,
                                 std::string_view columnName, std::string_view value) {
    auto path = PathOf(spreadsheetId, worksheet);
    if (!path) return false;
    auto text = ReadWhole(*path);
    if (!text) {
        Log::Error("Spreadsheet: cannot read the worksheet {}", path->string());
        return false;
    }
    Worksheet sheet(std::string(worksheet), Worksheet::ParseCsv(*text));
    if (!sheet.SetCell(rowName, columnName, std::string(value))) {
        Log::Error("Spreadsheet: the worksheet {} has no cell at row \"{}\", column \"{}\"", path->string(), rowName,
                   columnName);
        return false;
    }
    // Reached only once the cell was found, so a wrong name leaves the file untouched. The other
    // cells keep their text, but ToCsv ends rows with LF even if the file had CRLF.
    return Files::WritePath(*path, Worksheet::ToCsv(sheet.Rows()));
}

}  // namespace engine
