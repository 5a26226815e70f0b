// An older worksheet shell kept for its authored values: its two switches read the worksheet and do
// nothing with it.
#pragma once

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Types.h"
#include "src/game/Sheets/SheetsService.h"

namespace Quenlo::Reedmoor {

class SheetsData : public engine::DataAsset {
public:
    std::string sheetURL;
    std::string associatedWorksheet;
    bool uploadData = false;
    bool downloadData = false;

    void UploadData(const Quenlo::SheetWorksheet&) {}
    void DownloadData(const Quenlo::SheetWorksheet&) {}
    // What the editor runs when the asset changes.
    void ValidateInEditor(Quenlo::ISheetsService& sheets);

    static void Describe(engine::Schema<SheetsData>& s);
};

}  // namespace Quenlo::Reedmoor
