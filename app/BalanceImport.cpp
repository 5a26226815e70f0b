/*
 * Brings spreadsheet balance values back into the JSON content files. The content is loaded into a
 * runtime, the fields of its assets are captured, the sheet-backed assets read their worksheets,
 * and the fields are captured again. Assets whose two captures differ are then looked up by id in
 * the files on disk, and just the differing fields are written there. The captures have to stand
 * on either side of the sheet reading, as their difference is all that decides what gets
 * rewritten.
 */
#include "BalanceImport.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/services/Spreadsheet.h"
#include "engine/storage/Files.h"
#include "src/game/Sheets/BrackwellData.h"

namespace tillbrook {

namespace {

namespace fs = std::filesystem;

std::map<std::string, engine::Json> Snapshot(const engine::Runtime& runtime) {
    std::map<std::string, engine::Json> fields;
    // Assets without a registered type or a content id are left out: with no id there is nothing
    // to find them by in a file.
    for (auto& asset : runtime.Assets())
        if (auto* type = engine::TypeRegistry::Of(*asset); type && !asset->ContentId().empty())
            fields[asset->ContentId()] = type->WriteFields(*asset);
    return fields;
}

// Writes the changed fields into the asset's object; true when the document holds the asset.
bool Apply(engine::Json& doc, const std::string& id, const engine::Json& before, const engine::Json& after) {
    if (doc.is_array()) {
        for (auto& entry : doc)
            if (Apply(entry, id, before, after)) return true;
        return false;
    }
    // The order matters: operator[] with a key throws on a non-object, and on a missing key it
    // would insert a null "id" into the document.
    if (!doc.is_object() || !doc.contains("id") || doc["id"] != id) return false;
    // A missing "fields" is created here as null, which the next line turns into an object.
    auto& fields = doc["fields"];
    if (!fields.is_object()) fields = engine::Json::object();
    // With before {a: 5, b: 2} and after {a: 6, b: 2}, only a is written, so b stays as the file
    // has it.
    for (auto& [name, value] : after.items())
        if (!before.contains(name) || before[name] != value) fields[name] = value;
    return true;
}

std::optional<engine::Json> ReadJson(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off: bad JSON comes back as a discarded value.
    auto doc = engine::Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

}  // namespace

int ImportBalance(const fs::path& contentRoot, const fs::path& sheetsRoot) {
    engine::Runtime runtime;
    size_t errors = 0;
    auto counting = engine::Log::OnMessage().Add([&](engine::LogLevel level, const std::string&) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    if (!runtime.Service<engine::AssetDatabase>().LoadContent(contentRoot)) {
        std::fprintf(stderr, "tillbrook: the content of %s has problems; run --check-content\n",
                     contentRoot.string().c_str());
        return 1;
    }
    const auto before = Snapshot(runtime);
    engine::LocalSpreadsheet sheets(sheetsRoot);
    size_t sheetsRead = 0;
    for (auto& asset : runtime.Assets())
        if (auto* data = dynamic_cast<Quenlo::Tillbrook::BrackwellData*>(asset.get()))
            sheetsRead += data->TryToDownloadData(sheets) ? 1 : 0;
    const auto after = Snapshot(runtime);

    std::map<std::string, std::pair<engine::Json, engine::Json>> changed;
    for (auto& [id, fields] : after)
        if (auto it = before.find(id); it != before.end() && it->second != fields) changed[id] = {it->second, fields};

    // Assets live in assets/ and resources/; each changed one is found by its id.
    size_t filesWritten = 0;
    for (const char* folder : {"assets", "resources"}) {
        // The directory iterator throws on a folder that does not exist.
        if (!fs::is_directory(contentRoot / folder)) continue;
        for (auto& entry : fs::recursive_directory_iterator(contentRoot / folder)) {
            if (changed.empty() || !entry.is_regular_file() || entry.path().extension() != ".json") continue;
            auto doc = ReadJson(entry.path());
            if (!doc) continue;
            bool touched = false;
            // One file can hold several assets, so each one still pending is tried; a match is
            // erased and not sought in later files.
            for (auto it = changed.begin(); it != changed.end();) {
                if (Apply(*doc, it->first, it->second.first, it->second.second)) {
                    touched = true;
                    it = changed.erase(it);
                } else {
                    ++it;
                }
            }
            if (!touched) continue;
            if (!engine::Files::WritePath(entry.path(), doc->dump(2) + "\n")) continue;
            std::printf("%s\n", fs::relative(entry.path(), contentRoot).string().c_str());
            ++filesWritten;
        }
    }
    for (auto& [id, unused] : changed) engine::Log::Error("Balance import: no content file holds asset '{}'", id);
    // Removed only after the loop above, whose errors count toward the exit code.
    engine::Log::OnMessage().Remove(counting);
    std::fprintf(stderr, "tillbrook: %zu balance sheet%s read, %zu file%s rewritten\n", sheetsRead,
                 sheetsRead == 1 ? "" : "s", filesWritten, filesWritten == 1 ? "" : "s");
    return errors == 0 ? 0 : 1;
}

}  // namespace tillbrook
