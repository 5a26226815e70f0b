// What the balance import needs of a spreadsheet: read one worksheet, write one cell back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quenlo {

// A worksheet as the import reads it: rows of text, row 0 the column names.
class SheetWorksheet {
public:
    SheetWorksheet() = default;
    explicit SheetWorksheet(std::vector<std::vector<std::string>> rows) : rows_(std::move(rows)) {}

    // The column's cells from row 0 (its name) down, "" for a short row; nothing when there is no
    // column of that name.
    std::optional<std::vector<std::string>> Column(std::string_view name) const;
    const std::vector<std::vector<std::string>>& Rows() const { return rows_; }

private:
    std::vector<std::vector<std::string>> rows_;
};

class ISheetsService {
public:
    // Called with the worksheet, or with nothing when it cannot be read.
    using ReadDone = std::function<void(const SheetWorksheet*)>;
    virtual ~ISheetsService() = default;
    virtual void ReadWorksheet(std::string_view sheetId, std::string_view worksheet, ReadDone done) = 0;
    // The cell at (the row whose first cell is rowName, the column named columnName); false when absent.
    virtual bool WriteCell(std::string_view sheetId, std::string_view worksheet, std::string_view rowName,
                           std::string_view columnName, std::string_view value) = 0;
};

}  // namespace Quenlo
