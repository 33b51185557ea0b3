/*
 * Fills the prebuilt page by cutting it at its title and its board slot and joining the pieces
 * around the new title and the encoded board. Both places are found by their literal tags and
 * checked before anything is joined. The size limit is tested on the finished page, so the message
 * can give the exact excess.
 */
#include "tools/board/page_image.h"

#include "tools/board/board_file.h"
#include "tools/common/figures.h"
#include "tools/pages/text_pages.h"

namespace tools {
namespace {

// These must match the image's tags byte for byte; another attribute order or spacing makes the
// slot count as missing.
constexpr std::string_view SlotStart = "<script type=\"application/x-bbsad-board\" id=\"board\">";
constexpr std::string_view SlotEnd = "</script>";
constexpr std::string_view TitleStart = "<title>";
constexpr std::string_view TitleEnd = "</title>";

// RFC 4648 base64, which the page's atob() reads.
std::string Base64(const Bytes& bytes) {
  static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t at = 0; at < bytes.size(); at += 3) {
    // Bytes past the end stay 0 in the group and their digits become equals signs: the single byte
    // 01h gives AQ==.
    uint32_t group = uint32_t{bytes[at]} << 16;
    if (at + 1 < bytes.size()) group |= uint32_t{bytes[at + 1]} << 8;
    if (at + 2 < bytes.size()) group |= bytes[at + 2];
    text += Alphabet[group >> 18 & 63];
    text += Alphabet[group >> 12 & 63];
    text += at + 1 < bytes.size() ? Alphabet[group >> 6 & 63] : '=';
    text += at + 2 < bytes.size() ? Alphabet[group & 63] : '=';
  }
  return text;
}

// The page's characters are printable ASCII; these three mean markup.
std::string EscapeHtml(std::string_view text) {
  // One pass over the input, so the ampersands it writes are not escaped again. Quotes stay as
  // they are, since the text goes between tags and not into an attribute.
  std::string escaped;
  for (char c : text) {
    escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  }
  return escaped;
}

Problem NotAnImage(const std::string& what) {
  return Problem{"", "is not a usable page image: " + what + " (rebuild it, or reinstall bbsad)"};
}

}  // namespace

std::string PageTitle(const Bytes& textPages) {
  for (size_t at = 0; at + PageLineWidth <= textPages.size(); at += PageLineWidth) {
    std::string_view line(reinterpret_cast<const char*>(textPages.data()) + at, PageLineWidth);
    size_t first = line.find_first_not_of(' ');
    if (first != std::string_view::npos) {
      // A line with two spaces, MY BOARD and more spaces has first 2 and last 9, so 9 - 2 + 1 = 8
      // characters are kept.
      return std::string(line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
  }
  return "bbsad";
}

Result<std::string> PlaceBoardInPageImage(const std::string& image, const Board& board) {
  size_t slot = image.find(SlotStart);
  size_t title = image.find(TitleStart);
  if (slot == std::string::npos || image.find(SlotStart, slot + 1) != std::string::npos) {
    return NotAnImage("it has no single board slot");
  }
  size_t slotEnd = image.find(SlotEnd, slot);
  // A missing title is passed on as a missing end, so one test below covers both. The title must
  // end before the slot because the pieces are joined in that order.
  size_t titleEnd = title == std::string::npos ? title : image.find(TitleEnd, title);
  if (slotEnd == std::string::npos || titleEnd == std::string::npos || titleEnd > slot) {
    return NotAnImage("its title or its board slot is not where a page image has them");
  }
  std::string page = image.substr(0, title + TitleStart.size());
  page += EscapeHtml(PageTitle(board.textPages));
  page += image.substr(titleEnd, slot + SlotStart.size() - titleEnd);
  // Base64 has no angle bracket, so the board's bytes cannot close the script element early.
  page += Base64(EncodeBoardFile(board));
  page += image.substr(slotEnd);
  if (page.size() > LargestPage) {
    return Problem{"", "the page would be " + Grouped(page.size()) + " bytes, more than its " +
                           Grouped(LargestPage) + ": " + Grouped(page.size() - LargestPage) +
                           " over; a logo of fewer colours or less detail makes it smaller"};
  }
  return page;
}

}  // namespace tools
