// bbsad-embed IN OUT.inc: bytes -> a C++ initializer list to #include.
#include "tools/common/embed.h"
#include "tools/board/input_limits.h"
#include "tools/tool_main.h"

namespace {

// Adapts EmbedBytes to the converter's signature: a problem passes through unchanged, the text is
// copied character by character into the output bytes, and the second argument is not used.
tools::Result<tools::Bytes> Convert(const tools::Bytes& bytes, const std::string&) {
  tools::Result<std::string> text = tools::EmbedBytes(bytes);
  if (!text.ok()) {
    return text.problem();
  }
  return tools::Bytes(text.value().begin(), text.value().end());
}

}  // namespace

int main(int argc, char** argv) {
  // Convert is passed as the conversion step, and RunFileConverter's result is the exit code.
  return tools::RunFileConverter(
      {"bbsad-embed",
       "Writes a file's bytes as a C++ initializer list, 16 numbers a line, to be\n"
       "#included between the braces of an array definition.",
       "any non-empty file of at most 64 KiB", "the .inc text to write", Convert,
       tools::EmbeddedFileLimit},
      argc, argv);
}
