/*
 * Fetches an asset's worksheet through the spreadsheet service and runs a step on it. Upload and
 * download share WithWorksheet and differ only in the step they pass, which calls the derived
 * class's override. The parsers and the column helper are static, so derived imports can use them
 * on the worksheet they receive.
 */
#include "src/game/Sheets/BaseSheetsData.h"

#include <charconv>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace Quenlo {

namespace {
std::string_view Trim(std::string_view text) {
    // Text made only of blanks gives an empty view, which Parse then turns down.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The whole trimmed text has to be a number: " +12 " gives 12, while "12a", "1,200" and a value
// out of range for N give nothing.
template <class N>
std::optional<N> Parse(std::string_view text) {
    text = Trim(text);
    // std::from_chars takes a leading minus but no plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    N value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

std::optional<int32_t> BaseSheetsData::ParseInteger(std::string_view text) { return Parse<int32_t>(text); }

std::optional<float> BaseSheetsData::ParseFloat(std::string_view text) { return Parse<float>(text); }

// The shared flag is set by the callback and read once the service returns. If the callback comes
// later, the step still runs, but the caller has already been given false.
bool BaseSheetsData::WithWorksheet(engine::Spreadsheet& sheets, std::function<void(const engine::Worksheet&)> step) {
    // The callback owns what it uses: a service may call it after this call has returned.
    auto read = std::make_shared<bool>(false);
    engine::Ref<BaseSheetsData> self(this);
    sheets.ReadWorksheet(sheetURL, associatedWorksheet,
                         [read, self, step = std::move(step)](std::optional<engine::Worksheet> worksheet) {
                             auto* data = self.Get();
                             // The steps passed in capture a raw this, so they may run only after
                             // the asset is found to be still there.
                             if (!data) return;
                             if (!worksheet) {
                                 engine::Log::Error("{}: could not read worksheet '{}' of '{}'.", data->Name(),
                                                    data->associatedWorksheet, data->sheetURL);
                                 return;
                             }
                             *read = true;
                             step(*worksheet);
                         });
    return *read;
}

std::optional<std::vector<std::string>> BaseSheetsData::ColumnFromRowZero(const engine::Worksheet& worksheet,
                                                                          const std::string& name) {
    auto below = worksheet.Column(name);
    if (!below) return std::nullopt;
    // Column gives the cells below the name; putting the name back makes an index equal to its
    // row. Cells {"5", "9"} under "P" become {"P", "5", "9"}, so "5" is at row 1.
    below->insert(below->begin(), name);
    return below;
}

bool BaseSheetsData::TryToUploadData(engine::Spreadsheet& sheets) {
    return WithWorksheet(sheets, [this](const engine::Worksheet& worksheet) { UploadData(worksheet); });
}

bool BaseSheetsData::TryToDownloadData(engine::Spreadsheet& sheets) {
    return WithWorksheet(sheets, [this](const engine::Worksheet& worksheet) { DownloadDataInternal(worksheet); });
}

void BaseSheetsData::Describe(engine::Schema<BaseSheetsData>& s) {
    s.Field("sheetURL", &BaseSheetsData::sheetURL).Field("associatedWorksheet", &BaseSheetsData::associatedWorksheet);
}

}  // namespace Quenlo

ENGINE_REGISTER_TYPE(Quenlo::BaseSheetsData, "Quenlo.BaseSheetsData", engine::DataAsset)
