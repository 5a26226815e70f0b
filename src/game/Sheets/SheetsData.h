// An older worksheet shell kept for its authored values: its two switches read the worksheet and do
// nothing with it.
#pragma once

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Schema.h"
#include "engine/services/Spreadsheet.h"

namespace Quenlo::Reedmoor {

class SheetsData : public engine::DataAsset {
public:
    std::string sheetURL;
    std::string associatedWorksheet;
    bool uploadData = false;
    bool downloadData = false;

    void UploadData(const engine::Worksheet&) {}
    void DownloadData(const engine::Worksheet&) {}
    // What the editor runs when the asset changes.
    void ValidateInEditor(engine::Spreadsheet& sheets);

    static void Describe(engine::Schema<SheetsData>& s);
};

}  // namespace Quenlo::Reedmoor
