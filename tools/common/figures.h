// Numbers in messages as people read them: 65,536.
#pragma once

#include <cstdint>
#include <string>

namespace tools {

std::string Grouped(uint64_t number);

}  // namespace tools
