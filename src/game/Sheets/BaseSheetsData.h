// An asset whose values come from, or go to, one worksheet of a spreadsheet. Authoring time only: the
// balance import runs it; the game never does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Schema.h"
#include "engine/services/Spreadsheet.h"

namespace Quenlo {

class BaseSheetsData : public engine::DataAsset {
public:
    std::string sheetURL;
    std::string associatedWorksheet;

    // Each reads (sheetURL, associatedWorksheet) and runs its step on the worksheet; true when the
    // worksheet arrived within the call (a service that cannot read it logs an error).
    bool TryToUploadData(engine::Spreadsheet& sheets);
    bool TryToDownloadData(engine::Spreadsheet& sheets);
    void DownloadDataInternal(const engine::Worksheet& worksheet) { DownloadData(worksheet); }

    virtual void UploadData(const engine::Worksheet& worksheet) = 0;
    virtual void DownloadData(const engine::Worksheet& worksheet) = 0;

    // A cell's text as a decimal integer or number, blanks around it allowed; nothing for anything else.
    static std::optional<int32_t> ParseInteger(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    // A column's cells counted from row 0, its name; nothing when the worksheet has no such column.
    static std::optional<std::vector<std::string>> ColumnFromRowZero(const engine::Worksheet& worksheet,
                                                                     const std::string& name);

    static void Describe(engine::Schema<BaseSheetsData>& s);

protected:
    // Runs `step` on the worksheet; false when it could not be read.
    bool WithWorksheet(engine::Spreadsheet& sheets, std::function<void(const engine::Worksheet&)> step);
};

}  // namespace Quenlo
