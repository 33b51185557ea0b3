// Numbers as the tools print them for people: 31204 -> "31,204".
#pragma once

#include <string>

namespace tools {

std::string WithThousands(long long number);

}  // namespace tools
