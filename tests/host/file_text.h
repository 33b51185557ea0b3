// A file's whole text, and a file made with a text, for the host tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace host_test {

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void Put(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace host_test
