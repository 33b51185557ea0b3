/*
 * Picks one 256-colour table for a whole run of pictures. Offer reduces each picture to its set of
 * visible colours and counts how long that set repeats; ChooseFrom then builds the table. Once
 * chosen, the table stays fixed, and further calls to Offer or ChooseNow change nothing.
 */
#include "front/gif/gif_global_table.h"

#include <array>
#include <algorithm>
#include <cstring>

namespace front {

bool GifGlobalTable::Offer(const uint8_t* dots, size_t size, const GifColours& colours) {
  if (chosen_) return false;
  std::array<bool, 256> shown{};
  for (size_t at = 0; at < size; ++at) shown[dots[at]] = true;
  std::vector<uint32_t> set;
  for (unsigned index = 0; index < 256; ++index) {
    if (!shown[index]) continue;
    set.push_back(uint32_t(colours[index * 3]) << 16 | uint32_t(colours[index * 3 + 1]) << 8 |
                  colours[index * 3 + 2]);
  }
  // Sorted and without duplicates, the sets compare equal even when colours have moved to other
  // palette entries.
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
  // A screen of one colour (a black start) says nothing of the show's.
  steady_ = set.size() > 1 && set == lastShown_ ? steady_ + 1 : 0;
  // steady_ counts repeats, so seven of them make eight like pictures.
  const bool settled = steady_ + 1 >= SteadyPictures;
  ++offered_;
  last_ = colours;
  lastShown_ = std::move(set);
  if (!settled && offered_ < HeldPictures) return false;
  ChooseFrom(dots, size, colours);
  return true;
}

void GifGlobalTable::ChooseNow() {
  if (chosen_) return;
  // With no dots, no index counts as shown, and the palette is taken in its own order.
  ChooseFrom(nullptr, 0, last_);
}

void GifGlobalTable::ChooseFrom(const uint8_t* dots, size_t size, const GifColours& colours) {
  std::array<bool, 256> shown{};
  for (size_t at = 0; at < size; ++at) shown[dots[at]] = true;
  size_t entries = 0;
  auto add = [&](unsigned index) {
    for (size_t entry = 0; entry < entries; ++entry) {
      if (std::memcmp(&table_[entry * 3], &colours[index * 3], 3) == 0) return;
    }
    std::memcpy(&table_[entries * 3], &colours[index * 3], 3);
    ++entries;
  };
  // Skipped duplicates leave fewer than 256 entries; the rest stay black.
  table_.fill(0);
  for (unsigned index = 0; index < 256; ++index) {
    if (shown[index]) add(index);
  }
  for (unsigned index = 0; index < 256; ++index) {
    if (!shown[index]) add(index);
  }
  chosen_ = true;
}

}  // namespace front
