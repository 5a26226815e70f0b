// One problem found in authored content: the file, the JSON pointer inside it and the reason.
#pragma once

#include <string>

namespace engine {

struct ContentProblem {
    std::string file;     // relative to the content root ("scenes/Start.json")
    std::string pointer;  // JSON pointer into the file ("/objects/0/components/1/fields/speed")
    std::string reason;

    // "file: pointer: reason", the form every content tool prints.
    std::string Text() const { return file + ": " + pointer + ": " + reason; }
};

}  // namespace engine
