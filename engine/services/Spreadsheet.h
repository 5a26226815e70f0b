// The spreadsheet reader and writer of the authoring-time balance import. One interface, so an online
// service can replace the local one, which keeps each worksheet as a CSV file (row 0 the column names).
// A credential, when a service needs one, comes only from the environment and is never stored or logged.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A worksheet's cells as text. Columns are found by their name in row 0, rows by the text of their first cell.
class Worksheet {
public:
    Worksheet() = default;
    explicit Worksheet(std::string name, std::vector<std::vector<std::string>> rows);

    const std::string& Name() const { return name_; }
    const std::vector<std::vector<std::string>>& Rows() const { return rows_; }
    std::vector<std::string> ColumnNames() const;
    // The column's cells below row 0, in row order (a short row gives ""); nothing when no such column.
    std::optional<std::vector<std::string>> Column(std::string_view columnName) const;
    // Index of the first row (below row 0) whose first cell is `rowName`.
    std::optional<size_t> RowIndex(std::string_view rowName) const;
    std::optional<size_t> ColumnIndex(std::string_view columnName) const;
    std::optional<std::string> Cell(std::string_view rowName, std::string_view columnName) const;
    // False when the row or the column does not exist.
    bool SetCell(std::string_view rowName, std::string_view columnName, std::string value);

    // RFC 4180 text: fields with commas, quotes or line breaks are quoted, quotes doubled. Parsing never
    // throws; an unterminated quote ends at the end of the text.
    static std::vector<std::vector<std::string>> ParseCsv(std::string_view text);
    static std::string ToCsv(const std::vector<std::vector<std::string>>& rows);

private:
    std::string name_;
    std::vector<std::vector<std::string>> rows_;
};

// The secret a spreadsheet service signs in with. It can be handed on but not printed.
class SpreadsheetCredential {
public:
    static constexpr const char* EnvironmentVariable = "TILLBROOK_SPREADSHEET_CREDENTIAL";
    // The variable's value, or nothing when it is unset or empty.
    static std::optional<SpreadsheetCredential> FromEnvironment();
    const std::string& Secret() const { return secret_; }

private:
    explicit SpreadsheetCredential(std::string secret) : secret_(std::move(secret)) {}
    std::string secret_;
};

class Spreadsheet {
public:
    using ReadCallback = std::function<void(std::optional<Worksheet>)>;
    virtual ~Spreadsheet() = default;
    // Calls back with the worksheet, or nothing (with an error line) when it cannot be read.
    virtual void ReadWorksheet(std::string_view spreadsheetId, std::string_view worksheet, ReadCallback done) = 0;
    // Writes one cell back; false (with an error line) when the worksheet, row or column is missing.
    virtual bool WriteCell(std::string_view spreadsheetId, std::string_view worksheet, std::string_view rowName,
                           std::string_view columnName, std::string_view value) = 0;
};

// Worksheets as files root/<spreadsheetId>/<worksheet>.csv. Ids and names that are empty, absolute or
// climb out of the root are refused. Reads call back before returning; writes replace the file atomically.
class LocalSpreadsheet : public Spreadsheet {
public:
    explicit LocalSpreadsheet(std::filesystem::path root);

    void ReadWorksheet(std::string_view spreadsheetId, std::string_view worksheet, ReadCallback done) override;
    bool WriteCell(std::string_view spreadsheetId, std::string_view worksheet, std::string_view rowName,
                   std::string_view columnName, std::string_view value) override;

    const std::filesystem::path& Root() const { return root_; }
    // The file of a worksheet, or nothing when the id or name is refused.
    std::optional<std::filesystem::path> PathOf(std::string_view spreadsheetId, std::string_view worksheet) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
