// The keyboard BIOS key queue: 15 keystrokes, scan code high, ASCII low.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

class Keyboard {
 public:
  static constexpr std::size_t Capacity = 15;

  // Queues a keystroke; false (and the key dropped) when the queue is full.
  bool Push(uint16_t key);
  bool Waiting() const { return count_ != 0; }
  // Takes the oldest keystroke; 0 when none is waiting.
  uint16_t Take();
  std::size_t Count() const { return count_; }

 private:
  std::array<uint16_t, Capacity> keys_{};
  std::size_t head_ = 0;  // the oldest keystroke
  std::size_t count_ = 0;
};

}  // namespace pc
