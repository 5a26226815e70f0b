// What a header needs to declare a type's authored fields: `static void Describe(engine::Schema<T>& s);` and
// the names of an enum (`DescribeEnum`). The .cpp that defines Describe or registers the type includes the
// full registry, engine/core/Types.h.
#pragma once

#include <utility>
#include <vector>

namespace engine {

template <class T>
class Schema;

template <class E>
using EnumNames = std::vector<std::pair<E, const char*>>;

}  // namespace engine
