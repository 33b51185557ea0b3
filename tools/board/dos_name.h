// Whether a file name can be a DOS program's: the 8.3 form (a name of 1..8
// characters and an extension of 1..3, of the characters DOS allows in
// names), and not one of DOS's devices (CON, NUL, COM1, ...), whose name
// DOS would open instead of the file, whatever its extension.
#pragma once

#include <optional>
#include <string>

namespace tools {

// Why `fileName` (the last part of a path) is no DOS program name, in words
// that follow "PATH: "; none if it is one.
std::optional<std::string> DosNameProblem(const std::string& fileName);

}  // namespace tools
