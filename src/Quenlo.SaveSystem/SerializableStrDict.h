// The save file's object graph: a string-to-string dictionary as a list of key-value pairs, and its one
// JSON form with a fixed schema ({"Pairs": [{"Key": ..., "Value": ...}, ...]}).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quenlo::Utils {

// The store's map; ordered, so the file lists its keys in a stable order.
using StrDict = std::map<std::string, std::string, std::less<>>;

class StrKeyValuePair {
public:
    StrKeyValuePair() = default;
    StrKeyValuePair(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}

    std::string Key;
    std::string Value;
};

class SerializableStrDict {
public:
    SerializableStrDict() = default;
    explicit SerializableStrDict(const StrDict& dict);

    // A new map with every pair; nothing when `Pairs` is missing. A later pair with the same key wins.
    std::optional<StrDict> ToDict() const;

    std::optional<std::vector<StrKeyValuePair>> Pairs;

    // Pretty-printed (indented across lines) or compact JSON text of the graph.
    std::string ToJson(bool pretty) const;
    // The same text for the graph that would be built from `dict`, without building it.
    static std::string ToJson(const StrDict& dict, bool pretty);

    // Reads only the fixed schema; anything else (malformed JSON, a missing or mistyped member, an unknown
    // member) gives nothing, with the reason and its place in the text in `error`.
    static std::optional<SerializableStrDict> FromJson(std::string_view text, std::string& error);
};

}  // namespace Quenlo::Utils
