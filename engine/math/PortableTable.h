// Every function of Portable.h over a fixed table of inputs, a line each: the function, its inputs'
// and its result's bits in hex. The desktop's and the page's must be the same text
// (tests/data/portable-maths.txt; the browser test asks the page for its own).
#pragma once

#include <string>

namespace engine::portable {

std::string Table();

}  // namespace engine::portable
