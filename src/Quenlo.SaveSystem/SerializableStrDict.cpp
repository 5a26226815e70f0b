/*
 * Converts the save dictionary to and from JSON text. Writing goes through one template,
 * WriteJson, which serves both the pair list and the map, so the two give the same layout. Reading
 * parses a full document, rejects repeated names, then checks the root and each pair before moving
 * the strings out. Failures in reading come back as an empty optional with a reason in the error
 * argument, while invalid UTF-8 in writing is replaced and logged.
 */
#include "src/Quenlo.SaveSystem/SerializableStrDict.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Quenlo::Utils {

using Json = nlohmann::json;

// The list is created even for an empty map, so ToDict then gives an empty map and not nullopt.
SerializableStrDict::SerializableStrDict(const StrDict& dict) : Pairs(std::vector<StrKeyValuePair>{}) {
    Pairs->reserve(dict.size());
    for (auto& [key, value] : dict) Pairs->emplace_back(key, value);
}

std::optional<StrDict> SerializableStrDict::ToDict() const {
    if (!Pairs) return std::nullopt;
    StrDict dict;
    // Overwrites on a repeated key: pairs ("a", "1") and ("a", "2") leave "a" with "2".
    for (auto& pair : *Pairs) dict.insert_or_assign(pair.Key, pair.Value);
    return dict;
}

namespace {

// As nlohmann's dump writes the string; invalid UTF-8 gets its bytes replaced and sets `replaced`.
void AppendString(std::string& out, const std::string& s, bool& replaced) {
    // Text with no control characters, quotes, backslashes or bytes from 0x80 up needs no escaping
    // or UTF-8 check, so it can be copied between quotes without building a Json value.
    bool plain = true;
    for (unsigned char c : s)
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) {
            plain = false;
            break;
        }
    if (plain) {
        out += '"';
        out += s;
        out += '"';
        return;
    }
    try {
        out += Json(s).dump();
    } catch (const Json::type_error&) {
        // The strict dump throws before anything is appended, so the output holds no partial
        // string and the replacing dump can simply be added.
        replaced = true;
        out += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// The text nlohmann's dump gives for {"Pairs": [{"Key": ..., "Value": ...}, ...]}, written straight out:
// the autosave makes it on the main thread, and a document tree of every pair cost several times more.
template <class Range, class KeyOf, class ValueOf>
std::string WriteJson(const Range& pairs, size_t count, bool pretty, KeyOf keyOf, ValueOf valueOf) {
    // An empty array prints as [] on one line even when indented, so it cannot go through the
    // general path with its line breaks.
    if (count == 0) return pretty ? "{\n  \"Pairs\": []\n}" : "{\"Pairs\":[]}";
    std::string out;
    // A rough size guess to limit regrowth: 10 pretty pairs reserve 10 * 64 + 32 = 672 bytes.
    // Longer text still fits, as the string grows.
    out.reserve(count * (pretty ? 64 : 32) + 32);
    bool replaced = false;
    out += pretty ? "{\n  \"Pairs\": [\n" : "{\"Pairs\":[";
    bool first = true;
    for (auto& pair : pairs) {
        if (!first) out += pretty ? ",\n" : ",";
        first = false;
        out += pretty ? "    {\n      \"Key\": " : "{\"Key\":";
        AppendString(out, keyOf(pair), replaced);
        out += pretty ? ",\n      \"Value\": " : ",\"Value\":";
        AppendString(out, valueOf(pair), replaced);
        out += pretty ? "\n    }" : "}";
    }
    out += pretty ? "\n  ]\n}" : "]}";
    // Text that is not UTF-8 cannot be JSON; keep the rest of the store rather than lose the save.
    if (replaced)
        engine::Log::Warning("Save: a key or value is not UTF-8 text; its invalid bytes are replaced in the file.");
    return out;
}

}  // namespace

std::string SerializableStrDict::ToJson(bool pretty) const {
    // Stands in for a missing list, which is therefore written the same as an empty one. Both
    // branches below are const lvalues, so the reference binds without copying the list.
    static const std::vector<StrKeyValuePair> none;
    const auto& pairs = Pairs ? *Pairs : none;
    return WriteJson(
        pairs, pairs.size(), pretty, [](const StrKeyValuePair& p) -> const std::string& { return p.Key; },
        [](const StrKeyValuePair& p) -> const std::string& { return p.Value; });
}

std::string SerializableStrDict::ToJson(const StrDict& dict, bool pretty) {
    return WriteJson(
        dict, dict.size(), pretty, [](const StrDict::value_type& p) -> const std::string& { return p.first; },
        [](const StrDict::value_type& p) -> const std::string& { return p.second; });
}

namespace {

bool ReadPair(Json& item, size_t index, StrKeyValuePair& out, std::string& error) {
    const std::string at = "/Pairs/" + std::to_string(index);
    if (!item.is_object()) {
        error = at + ": expected an object with \"Key\" and \"Value\"";
        return false;
    }
    // Unknown members are refused before the required ones are looked up, so an object with both
    // problems reports the unknown name.
    for (auto it = item.begin(); it != item.end(); ++it)
        if (it.key() != "Key" && it.key() != "Value") {
            error = at + ": unknown member \"" + it.key() + "\"";
            return false;
        }
    auto key = item.find("Key");
    auto value = item.find("Value");
    if (key == item.end() || !key->is_string()) {
        error = at + "/Key: expected a string";
        return false;
    }
    if (value == item.end() || !value->is_string()) {
        error = at + "/Value: expected a string";
        return false;
    }
    // Moves the strings out of the parsed document, which is why the item is not const; it must
    // not be read again afterwards.
    out.Key = std::move(key->get_ref<std::string&>());
    out.Value = std::move(value->get_ref<std::string&>());
    return true;
}

}  // namespace

std::optional<SerializableStrDict> SerializableStrDict::FromJson(std::string_view text, std::string& error) {
    Json root;
    // The parser keeps the last of two same-named members; a save holding two is damaged, not merged.
    std::vector<std::vector<std::string>> keys;
    std::string duplicate;
    // Keeps one list of seen names per open object, innermost last. In
    // {"Pairs":[{"Key":"a","Key":"b"}]} the second "Key" is found in the inner list and recorded;
    // the same name in two neighbouring pairs is fine, since each object starts a fresh list.
    auto watch = [&keys, &duplicate](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            if (!keys.empty()) keys.pop_back();
        } else if (event == Json::parse_event_t::key && !keys.empty() && parsed.is_string()) {
            auto& seen = keys.back();
            const auto& key = parsed.get_ref<const std::string&>();
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
                if (duplicate.empty()) duplicate = key;
            } else {
                seen.push_back(key);
            }
        }
        // True keeps every parsed element; the callback only observes, and the duplicate is
        // reported after parsing.
        return true;
    };
    try {
        root = Json::parse(text.begin(), text.end(), watch);
    } catch (const Json::exception& e) {
        // Every JSON error, not only syntax: a number beyond the double range is an out_of_range error.
        error = e.what();
        return std::nullopt;
    }
    if (!duplicate.empty()) {
        error = "the member \"" + duplicate + "\" appears twice";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "expected an object with \"Pairs\"";
        return std::nullopt;
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "Pairs") {
            error = "unknown member \"" + it.key() + "\"";
            return std::nullopt;
        }
    auto pairs = root.find("Pairs");
    if (pairs == root.end() || !pairs->is_array()) {
        error = "/Pairs: expected an array";
        return std::nullopt;
    }
    SerializableStrDict dict;
    dict.Pairs.emplace();
    // Sized up front so each pair is filled in place by index, the same index that appears in
    // error paths such as /Pairs/3/Key.
    dict.Pairs->resize(pairs->size());
    // The first bad pair ends the read, and the pairs already filled are dropped with the local
    // list.
    for (size_t i = 0; i < pairs->size(); ++i)
        if (!ReadPair((*pairs)[i], i, (*dict.Pairs)[i], error)) return std::nullopt;
    return dict;
}

}  // namespace Quenlo::Utils
