// The few C library routines that GCC may call even in freestanding code
// (block copies and clears of structs and arrays), on the .COM's one segment.
#include <stddef.h>

extern "C" {

void* memset(void* destination, int value, size_t count) {
  void* at = destination;
  asm volatile("rep stosb" : "+D"(at), "+c"(count) : "a"(value) : "memory");
  return destination;
}

void* memcpy(void* destination, const void* source, size_t count) {
  void* at = destination;
  asm volatile("rep movsb" : "+D"(at), "+S"(source), "+c"(count) : : "memory");
  return destination;
}

void* memmove(void* destination, const void* source, size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  if (to <= from) {
    return memcpy(destination, source, count);
  }
  // Overlapping with the destination above: copy from the end down.
  to += count - 1;
  from += count - 1;
  asm volatile("std\n\t"
               "rep movsb\n\t"
               "cld"
               : "+D"(to), "+S"(from), "+c"(count)
               :
               : "memory");
  return destination;
}

int memcmp(const void* first, const void* second, size_t count) {
  const auto* a = static_cast<const unsigned char*>(first);
  const auto* b = static_cast<const unsigned char*>(second);
  for (size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) {
      return a[i] < b[i] ? -1 : 1;
    }
  }
  return 0;
}

}  // extern "C"
