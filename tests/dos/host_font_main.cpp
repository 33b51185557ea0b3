// host_font FILE: writes the 8 x 8 font that the software PC's video BIOS
// hands out (service 11h, function 30h, font 03h), the 2,048 bytes the show
// reads from it, to FILE; FONTTSR.COM gives DOSBox the same font.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/machine.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: host_font FILE\n");
    return 2;
  }
  constexpr int FontBytes = 2048;
  pc::Machine machine;
  uint32_t address = machine.GetFontAddress(0x03);
  auto segment = static_cast<uint16_t>(address >> 16);
  auto offset = static_cast<uint16_t>(address & 0xFFFF);
  std::vector<char> font(FontBytes);
  for (int i = 0; i < FontBytes; ++i) {
    font[i] = static_cast<char>(machine.ReadByte(segment, static_cast<uint16_t>(offset + i)));
  }

  std::filesystem::path target = argv[1];
  std::filesystem::path part = target;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary);
    out.write(font.data(), FontBytes);
    if (!out.flush()) {
      std::fprintf(stderr, "host_font: cannot write %s\n", part.c_str());
      std::filesystem::remove(part);
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(part, target, error);
  if (error) {
    std::fprintf(stderr, "host_font: cannot write %s: %s\n", target.c_str(),
                 error.message().c_str());
    std::filesystem::remove(part);
    return 1;
  }
  return 0;
}
