// Message arguments: an array of boxed values. Enumerations travel as int (ArgEnum reads them back).
// A message without arguments is sent with NoArgs(), never with a fresh empty array.
#pragma once

#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/math/Math.h"

using Arg = std::variant<bool, int, float, double, engine::Vec3, engine::Node*>;
using Args = std::vector<Arg>;

inline const Args& NoArgs() {
    static const Args empty;
    return empty;
}

// Typed read of element i; a wrong type or a missing element is a programmer's mistake, logged in every
// build, and the handler gets the type's zero instead of reading past the array.
template <class T>
T ArgAs(const Args& args, std::size_t i) {
    if (i >= args.size() || !std::holds_alternative<T>(args[i])) {
        engine::Log::Error("A message's argument {0} is missing or of another type: read as zero", i);
        return T{};
    }
    return std::get<T>(args[i]);
}

template <class E>
E ArgEnum(const Args& args, std::size_t i) {
    return static_cast<E>(ArgAs<int>(args, i));
}

template <class E>
Arg EnumArg(E value) {
    return Arg{static_cast<int>(value)};
}
