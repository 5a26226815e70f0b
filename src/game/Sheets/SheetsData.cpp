#include "src/game/Sheets/SheetsData.h"

#include "engine/core/Log.h"

namespace Quenlo::Reedmoor {

void SheetsData::ValidateInEditor(Quenlo::ISheetsService& sheets) {
    if (uploadData) {
        engine::Log::Info("Uploading data");
        uploadData = false;
        sheets.ReadWorksheet(sheetURL, associatedWorksheet, [](const Quenlo::SheetWorksheet*) {});
    }
    if (downloadData) {
        engine::Log::Info("Downloading data");
        downloadData = false;
        sheets.ReadWorksheet(sheetURL, associatedWorksheet, [](const Quenlo::SheetWorksheet*) {});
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
