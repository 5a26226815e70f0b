/*
 * Treats two bool fields as one-time requests: each validation looks at both, and one that is set
 * is logged, cleared and followed by a worksheet read.
 */
#include "src/game/Sheets/SheetsData.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace Quenlo::Reedmoor {

void SheetsData::ValidateInEditor(engine::Spreadsheet& sheets) {
    if (uploadData) {
        engine::Log::Info("Uploading data");
        // Cleared before the read, so a validation that happens during or after it does not start
        // the same request again.
        uploadData = false;
        sheets.ReadWorksheet(sheetURL, associatedWorksheet, [](std::optional<engine::Worksheet>) {});
    }
    // A separate test, not an else: with both flags set, one call handles the upload request first
    // and then this one.
    if (downloadData) {
        engine::Log::Info("Downloading data");
        downloadData = false;
        sheets.ReadWorksheet(sheetURL, associatedWorksheet, [](std::optional<engine::Worksheet>) {});
    }
}

void SheetsData::Describe(engine::Schema<SheetsData>& s) {
    s.Field("sheetURL", &SheetsData::sheetURL)
        .Field("associatedWorksheet", &SheetsData::associatedWorksheet)
        .Field("uploadData", &SheetsData::uploadData)
        .Field("downloadData", &SheetsData::downloadData);
}

}  // namespace Quenlo::Reedmoor

ENGINE_REGISTER_TYPE(Quenlo::Reedmoor::SheetsData, "Quenlo.Reedmoor.SheetsData", engine::DataAsset)
