/*
 * Finds a worksheet column by exact match with its name in row 0, taking the first match, and pads
 * short rows so a cell's index equals its row index.
 */
#include "src/game/Sheets/SheetsService.h"

namespace Quenlo {

std::optional<std::vector<std::string>> SheetWorksheet::Column(std::string_view name) const {
    if (rows_.empty()) return std::nullopt;
    const auto& header = rows_.front();
    for (size_t c = 0; c < header.size(); ++c) {
        if (header[c] != name) continue;
        std::vector<std::string> cells;
        cells.reserve(rows_.size());
        for (auto& row : rows_) cells.push_back(c < row.size() ? row[c] : std::string());
        return cells;
    }
    return std::nullopt;
}

}  // namespace Quenlo
