#include "web/workshop/brand_arguments.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>

#include "tools/art/end_screen.h"
#include "tools/art/wrap.h"
#include "tools/board/prebuilt_images.h"
#include "tools/picture/fit.h"
#include "tools/picture/import.h"

namespace workshop {
namespace {

// The options in the order bbsad-brand adds them, which is the order their
// values are checked and taken in and their needs and exclusions tested.
enum Id {
  Help,
  Board,
  Logo,
  Fill,
  NoScale,
  At,
  LogoSize,
  UnderText,
  Dither,
  Colours,
  Room,
  Pages,
  EndScreen,
  Rows,
  Columns,
  Ice,
  WrapAt,
  Replace,
  Count
};

struct Rule {
  const char* name;
  bool flag;
  int needs;        // an Id, or -1
  int excludes[2];  // Ids, or -1
};

constexpr Rule Rules[Count] = {
    {"--help", true, -1, {-1, -1}},
    {"--board", false, -1, {-1, -1}},
    {"--logo", false, -1, {-1, -1}},
    {"--logo-fill", true, Logo, {NoScale, -1}},
    {"--logo-no-scale", true, Logo, {Fill, LogoSize}},
    {"--logo-at", false, NoScale, {-1, -1}},
    {"--logo-size", false, Logo, {NoScale, -1}},
    {"--logo-under-text", true, Logo, {-1, -1}},
    {"--logo-dither", true, Logo, {-1, -1}},
    {"--logo-colours", false, Logo, {-1, -1}},
    {"--logo-room", false, Logo, {-1, -1}},
    {"--pages", false, -1, {-1, -1}},
    {"--end-screen", false, -1, {-1, -1}},
    {"--end-screen-rows", false, EndScreen, {-1, -1}},
    {"--end-screen-columns", false, EndScreen, {-1, -1}},
    {"--end-screen-ice", true, EndScreen, {-1, -1}},
    {"--end-screen-wrap", false, EndScreen, {-1, -1}},
    {"--end-screen-replace", true, EndScreen, {-1, -1}},
};

std::string WholeNumberFrom(uint64_t floor, uint64_t ceiling, const std::string& text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < floor || value > ceiling) {
    return "expects a whole number from " + std::to_string(floor) + " to " + std::to_string(ceiling) + ", not '" +
           text + "'";
  }
  return {};
}

std::string OneOf(const char* first, const char* second, const std::string& text) {
  if (text == first || text == second) return {};
  return text + " not in {" + first + "," + second + "}";
}

// What is wrong with a value of option `id`, or "".
std::string Check(int id, const std::string& value) {
  switch (id) {
    case Board:
    case Logo:
    case Pages:
    case EndScreen:
      return value.empty() ? "an empty path" : "";
    case At:
      return tools::ParsePosition(value) ? std::string() : "takes X,Y in pixels, such as 0,20 or -100,0, not " + value;
    case LogoSize:
      return tools::ParseSize(value) ? std::string()
                                     : "takes WxH in pixels, at most 640x200, such as 320x100, not " + value;
    case Colours:
      return WholeNumberFrom(1, tools::MostColours, value);
    case Room:
      return OneOf("com", "exe", value);
    case Rows:
    case Columns:
      return WholeNumberFrom(0, tools::LargestFirstRowOrColumn, value);
    case WrapAt:
      return OneOf("immediate", "deferred", value);
    default:
      return {};
  }
}

// A flag's value as the command line reads one: true, false, on, off, yes,
// no, enable, disable, a letter (t, y, +, f, n, -), or a number (more than
// zero is true); none for anything else.
std::optional<bool> FlagValue(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.size() == 1) {
    char c = lower[0];
    if (c >= '1' && c <= '9') return true;
    if (c == '0' || c == 'f' || c == 'n' || c == '-') return false;
    if (c == 't' || c == 'y' || c == '+') return true;
    return std::nullopt;
  }
  if (lower == "on" || lower == "yes" || lower == "enable") return true;
  if (lower == "off" || lower == "no" || lower == "disable") return false;
  // A number after any white space, its digits up to the first that is not.
  const char* start = lower.c_str();
  char* stop = nullptr;
  errno = 0;
  long long number = std::strtoll(start, &stop, 10);
  if (stop == start) return std::nullopt;
  if (errno == ERANGE) return text[0] != '-';
  return number > 0;
}

// The value a flag gets from `--name=VALUE`: VALUE, or true without one.
std::string FlagResult(const std::string& value) { return value.empty() || value == "{}" ? "true" : value; }

// The field a path option fills, or none.
std::optional<std::string>* PathOf(int id, tools::BoardSources& sources) {
  std::optional<std::string>* paths[] = {&sources.board, &sources.logo, &sources.pages, &sources.endScreen};
  const int ids[] = {Board, Logo, Pages, EndScreen};
  for (int i = 0; i < 4; ++i) {
    if (ids[i] == id) return paths[i];
  }
  return nullptr;
}

// The switch a plain flag sets, or none.
bool* SwitchOf(int id, tools::BoardSources& sources) {
  bool* switches[] = {&sources.pictureOptions.fit.underText, &sources.pictureOptions.dither,
                      &sources.endScreenOptions.iceColours, &sources.endScreenOptions.replace};
  const int ids[] = {UnderText, Dither, Ice, Replace};
  for (int i = 0; i < 4; ++i) {
    if (ids[i] == id) return switches[i];
  }
  return nullptr;
}

// Takes the last value given (checked) into `sources`: "" when it took
// it, else what is wrong. --help takes any value.
std::string Take(int id, const std::string& value, tools::BoardSources& sources) {
  tools::FitOptions& fit = sources.pictureOptions.fit;
  tools::EndScreenOptions& screen = sources.endScreenOptions;
  std::optional<bool> on;
  if (Rules[id].flag && id != Help) {
    on = FlagValue(value);
    if (!on) return "Could not convert";
  }
  if (std::optional<std::string>* path = PathOf(id, sources)) {
    *path = value;
  } else if (bool* flag = SwitchOf(id, sources)) {
    *flag = *on;
  } else if (id == Fill || id == NoScale) {
    if (*on) fit.scaling = id == Fill ? tools::Scaling::Fill : tools::Scaling::None;
  } else if (id == At) {
    fit.at = tools::ParsePosition(value);
  } else if (id == LogoSize) {
    fit.box = tools::ParseSize(value);
  } else if (id == Colours) {
    sources.pictureOptions.colours = std::stoi(value);
  } else if (id == Rows || id == Columns) {
    (id == Rows ? screen.firstRow : screen.firstColumn) = std::stoll(value);
  } else if (id == WrapAt) {
    screen.wrap = tools::WrapOfName(value);
  } else if (id == Room && value == "exe") {
    sources.pictureOptions.dosRoom.reset();
  } else if (id == Room) {
    std::optional<size_t> com = tools::PrebuiltDosPictureRoom();
    if (!com) return "--logo-room: com: BBSAD.COM's program image is not installed beside this program";
    sources.pictureOptions.dosRoom = com;
  }
  return {};
}

int Named(const std::string& name) {
  for (int id = 0; id < Count; ++id) {
    if (name == Rules[id].name) return id;
  }
  return -1;
}

// A character that may begin an option's name after its dashes.
bool BeginsName(char c) { return c != '-' && c != '!' && c != ' ' && c != '\n'; }

std::string Joined(const std::vector<std::string>& values) {
  std::string joined;
  for (const std::string& value : values) joined += (joined.empty() ? "" : ",") + value;
  return joined;
}

BrandArguments Refused(std::string problem) { return {BrandArguments::Outcome::Refused, std::move(problem)}; }

// A refusal the command line's checks make, as one line: no line breaks,
// no spaces at its end.
BrandArguments RefusedAsOneLine(std::string problem) {
  for (char& c : problem) {
    if (c == '\n') c = ' ';
  }
  while (!problem.empty() && problem.back() == ' ') problem.pop_back();
  return Refused(std::move(problem));
}

}  // namespace

BrandArguments ReadBrandArguments(const std::vector<std::string>& given, tools::BoardSources& sources) {
  sources.pictureOptions.names = {"--logo-colours", "--logo-size", "--logo-no-scale"};
  // `--name=` of an option that takes a value is an empty value.
  std::vector<std::string> arguments;
  for (size_t i = 0; i < given.size(); ++i) {
    const std::string& argument = given[i];
    if (argument == "--") {
      arguments.insert(arguments.end(), given.begin() + static_cast<std::ptrdiff_t>(i), given.end());
      break;
    }
    if (argument.size() > 3 && argument.rfind("--", 0) == 0 && argument.find('=') == argument.size() - 1) {
      std::string name = argument.substr(0, argument.size() - 1);
      if (int id = Named(name); id >= 0 && !Rules[id].flag) {
        arguments.push_back(name);
        arguments.emplace_back();
        continue;
      }
    }
    arguments.push_back(argument);
  }

  // Each argument an option with its value, or one not expected.
  std::vector<std::string> values[Count];
  std::vector<std::string> unexpected;
  bool positionalsOnly = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (positionalsOnly) {
      unexpected.push_back(argument);
      continue;
    }
    if (argument == "--") {
      // Kept among the unexpected: the options take no positionals.
      positionalsOnly = true;
      unexpected.push_back(argument);
      continue;
    }
    if (argument.size() > 2 && argument.rfind("--", 0) == 0 && BeginsName(argument[2])) {
      size_t equals = argument.find('=');
      std::string value = equals == std::string::npos ? "" : argument.substr(equals + 1);
      int id = Named(argument.substr(0, equals));
      if (id < 0) {
        unexpected.push_back(argument);
      } else if (Rules[id].flag) {
        values[id].push_back(FlagResult(value));
      } else if (!value.empty()) {
        values[id].push_back(value);
      } else if (i + 1 < arguments.size()) {
        values[id].push_back(arguments[++i]);
      } else {
        return Refused(std::string(Rules[id].name) + " needs a value");
      }
      continue;
    }
    if (argument.size() > 1 && argument[0] == '-' && argument[1] == 'h') {
      // -h, and the letters after it as options of their own.
      values[Help].push_back("true");
      if (argument.size() > 2) {
        std::string rest = "-" + argument.substr(2);
        arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
      }
      continue;
    }
    unexpected.push_back(argument);
  }

  // Each option given: its values checked, the last one taken.
  for (int id = 0; id < Count; ++id) {
    if (values[id].empty()) continue;
    const std::string name = Rules[id].name;
    for (const std::string& value : values[id]) {
      if (std::string problem = Check(id, value); !problem.empty()) {
        return RefusedAsOneLine(name + ": " + problem);
      }
    }
    if (std::string problem = Take(id, values[id].back(), sources); !problem.empty()) {
      return RefusedAsOneLine(Rules[id].flag ? problem + ": " + name + " = " + Joined(values[id]) : problem);
    }
  }
  if (!values[Help].empty()) {
    return {BrandArguments::Outcome::Help, ""};
  }
  for (int id = 0; id < Count; ++id) {
    if (values[id].empty()) continue;
    const std::string name = Rules[id].name;
    if (int need = Rules[id].needs; need >= 0 && values[need].empty()) {
      return RefusedAsOneLine(name + " requires " + Rules[need].name);
    }
    for (int excluded : Rules[id].excludes) {
      if (excluded >= 0 && !values[excluded].empty()) {
        return RefusedAsOneLine(name + " excludes " + Rules[excluded].name);
      }
    }
  }
  if (!unexpected.empty()) {
    std::string list;
    for (auto at = unexpected.rbegin(); at != unexpected.rend(); ++at) list += (list.empty() ? "" : " ") + *at;
    return RefusedAsOneLine((unexpected.size() > 1 ? "The following arguments were not expected: "
                                                   : "The following argument was not expected: ") +
                            list);
  }
  for (int id = 0; id < Count; ++id) {
    if (!Rules[id].flag && values[id].size() > 1) {
      return Refused(std::string(Rules[id].name) + " is given twice ('" + values[id][0] + "', then '" + values[id][1] +
                     "'): give it once");
    }
  }
  return {};
}

void FitLogoToComRoom(tools::BoardSources& sources, const std::string& comName) {
  sources.pictureOptions.dosRoom = tools::PrebuiltDosPictureRoom();
  std::string stem = comName.substr(0, comName.rfind('.'));
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  sources.pictureOptions.exeName = stem + ".EXE";
}

}  // namespace workshop
