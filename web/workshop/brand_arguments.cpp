#include "web/workshop/brand_arguments.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <optional>

#include "tools/art/end_screen.h"
#include "tools/art/wrap.h"
#include "tools/board/prebuilt_images.h"
#include "tools/picture/fit.h"
#include "tools/picture/import.h"

namespace workshop {
namespace {

// A check of one value: "" when it is good, else what is wrong.
using Check = std::function<std::string(const std::string&)>;
// Takes the last value given: "" when it took it, else what is wrong.
using Take = std::function<std::string(const std::string&)>;

struct Option {
  std::string name;  // "--logo"
  bool flag = false;
  Check check;
  Take take;
  std::vector<size_t> needs;
  std::vector<size_t> excludes;
  std::vector<std::string> values;
};

Check WholeNumberFrom(uint64_t floor, uint64_t ceiling) {
  return [floor, ceiling](const std::string& text) -> std::string {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < floor || value > ceiling) {
      return "expects a whole number from " + std::to_string(floor) + " to " + std::to_string(ceiling) + ", not '" +
             text + "'";
    }
    return {};
  };
}

std::string NonEmptyPath(const std::string& text) {
  return text.empty() ? "an empty path" : "";
}

Check OneOf(std::vector<std::string> names) {
  return [names](const std::string& text) -> std::string {
    std::string set;
    for (const std::string& name : names) {
      if (name == text) return {};
      set += (set.empty() ? "" : ",") + name;
    }
    return text + " not in {" + set + "}";
  };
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
std::string FlagResult(const std::string& value) {
  return value.empty() || value == "{}" ? "true" : value;
}

Take SetFlag(bool& flag) {
  return [&flag](const std::string& value) -> std::string {
    std::optional<bool> on = FlagValue(value);
    if (!on) return "unconverted";
    flag = *on;
    return {};
  };
}

Take OnFlag(std::function<void()> then) {
  return [then](const std::string& value) -> std::string {
    std::optional<bool> on = FlagValue(value);
    if (!on) return "unconverted";
    if (*on) then();
    return {};
  };
}

std::vector<Option> BoardOptions(tools::BoardSources& sources) {
  tools::FitOptions& fit = sources.pictureOptions.fit;
  tools::EndScreenOptions& screen = sources.endScreenOptions;
  std::vector<Option> options;
  auto add = [&options](Option option) {
    options.push_back(std::move(option));
    return options.size() - 1;
  };
  auto path = [](std::optional<std::string>& to) {
    return [&to](const std::string& value) -> std::string {
      to = value;
      return {};
    };
  };
  add({"--help", true, nullptr, [](const std::string&) { return std::string(); }, {}, {}, {}});
  add({"--board", false, NonEmptyPath, path(sources.board), {}, {}, {}});
  size_t logo = add({"--logo", false, NonEmptyPath, path(sources.logo), {}, {}, {}});
  sources.pictureOptions.names = {"--logo-colours", "--logo-size", "--logo-no-scale"};
  size_t fill = add({"--logo-fill", true, nullptr, OnFlag([&fit] { fit.scaling = tools::Scaling::Fill; }), {logo}, {}, {}});
  size_t noScale = add({"--logo-no-scale", true, nullptr, OnFlag([&fit] { fit.scaling = tools::Scaling::None; }),
                        {logo}, {fill}, {}});
  options[fill].excludes.push_back(noScale);
  add({"--logo-at", false,
       [](const std::string& at) {
         return tools::ParsePosition(at) ? std::string()
                                         : "takes X,Y in pixels, such as 0,20 or -100,0, not " + at;
       },
       [&fit](const std::string& at) {
         fit.at = tools::ParsePosition(at);
         return std::string();
       },
       {noScale}, {}, {}});
  size_t size = add({"--logo-size", false,
                     [](const std::string& box) {
                       return tools::ParseSize(box)
                                  ? std::string()
                                  : "takes WxH in pixels, at most 640x200, such as 320x100, not " + box;
                     },
                     [&fit](const std::string& box) {
                       fit.box = tools::ParseSize(box);
                       return std::string();
                     },
                     {logo}, {noScale}, {}});
  options[noScale].excludes.push_back(size);
  add({"--logo-under-text", true, nullptr, SetFlag(fit.underText), {logo}, {}, {}});
  add({"--logo-dither", true, nullptr, SetFlag(sources.pictureOptions.dither), {logo}, {}, {}});
  add({"--logo-colours", false, WholeNumberFrom(1, tools::MostColours),
       [&sources](const std::string& colours) {
         sources.pictureOptions.colours = std::stoi(colours);
         return std::string();
       },
       {logo}, {}, {}});
  add({"--logo-room", false, OneOf({"com", "exe"}),
       [&sources](const std::string& room) -> std::string {
         if (room == "exe") {
           sources.pictureOptions.dosRoom.reset();
           return {};
         }
         std::optional<size_t> com = tools::PrebuiltDosPictureRoom();
         if (!com) {
           return "--logo-room: com: BBSAD.COM's program image is not installed beside this program";
         }
         sources.pictureOptions.dosRoom = com;
         return {};
       },
       {logo}, {}, {}});
  add({"--pages", false, NonEmptyPath, path(sources.pages), {}, {}, {}});
  size_t endScreen = add({"--end-screen", false, NonEmptyPath, path(sources.endScreen), {}, {}, {}});
  add({"--end-screen-rows", false, WholeNumberFrom(0, tools::LargestFirstRowOrColumn),
       [&screen](const std::string& row) {
         screen.firstRow = std::stoll(row);
         return std::string();
       },
       {endScreen}, {}, {}});
  add({"--end-screen-columns", false, WholeNumberFrom(0, tools::LargestFirstRowOrColumn),
       [&screen](const std::string& column) {
         screen.firstColumn = std::stoll(column);
         return std::string();
       },
       {endScreen}, {}, {}});
  add({"--end-screen-ice", true, nullptr, SetFlag(screen.iceColours), {endScreen}, {}, {}});
  add({"--end-screen-wrap", false, OneOf({"immediate", "deferred"}),
       [&screen](const std::string& wrap) {
         screen.wrap = tools::WrapOfName(wrap);
         return std::string();
       },
       {endScreen}, {}, {}});
  add({"--end-screen-replace", true, nullptr, SetFlag(screen.replace), {endScreen}, {}, {}});
  return options;
}

Option* Named(std::vector<Option>& options, const std::string& name) {
  for (Option& option : options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// A character that may begin an option's name after its dashes.
bool BeginsName(char c) {
  return c != '-' && c != '!' && c != ' ' && c != '\n';
}

std::string Joined(const std::vector<std::string>& values) {
  std::string joined;
  for (const std::string& value : values) joined += (joined.empty() ? "" : ",") + value;
  return joined;
}

BrandArguments Refused(std::string problem) {
  return {BrandArguments::Outcome::Refused, std::move(problem)};
}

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
  std::vector<Option> options = BoardOptions(sources);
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
      if (const Option* option = Named(options, name); option != nullptr && !option->flag) {
        arguments.push_back(name);
        arguments.emplace_back();
        continue;
      }
    }
    arguments.push_back(argument);
  }

  // Each argument an option with its value, or one not expected.
  std::vector<std::string> unexpected;
  Option& help = options.front();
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
      std::string name = argument.substr(0, equals);
      std::string value = equals == std::string::npos ? "" : argument.substr(equals + 1);
      Option* option = Named(options, name);
      if (option == nullptr) {
        unexpected.push_back(argument);
      } else if (option->flag) {
        option->values.push_back(FlagResult(value));
      } else if (!value.empty()) {
        option->values.push_back(value);
      } else if (i + 1 < arguments.size()) {
        option->values.push_back(arguments[++i]);
      } else {
        return Refused(option->name + " needs a value");
      }
      continue;
    }
    if (argument.size() > 1 && argument[0] == '-' && BeginsName(argument[1]) && argument[1] == 'h') {
      // -h, and the letters after it as options of their own.
      help.values.push_back("true");
      if (argument.size() > 2) {
        std::string rest = "-" + argument.substr(2);
        arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
      }
      continue;
    }
    unexpected.push_back(argument);
  }

  // Each option given: its values checked, the last one taken.
  for (Option& option : options) {
    if (option.values.empty()) continue;
    if (!option.flag && option.check) {
      for (const std::string& value : option.values) {
        if (std::string problem = option.check(value); !problem.empty()) {
          return RefusedAsOneLine(option.name + ": " + problem);
        }
      }
    }
    if (std::string problem = option.take(option.values.back()); !problem.empty()) {
      return RefusedAsOneLine(option.flag ? "Could not convert: " + option.name + " = " + Joined(option.values) : problem);
    }
  }
  if (!help.values.empty()) {
    return {BrandArguments::Outcome::Help, ""};
  }
  for (const Option& option : options) {
    if (option.values.empty()) continue;
    for (size_t need : option.needs) {
      if (options[need].values.empty()) return RefusedAsOneLine(option.name + " requires " + options[need].name);
    }
    for (size_t excluded : option.excludes) {
      if (!options[excluded].values.empty()) return RefusedAsOneLine(option.name + " excludes " + options[excluded].name);
    }
  }
  if (!unexpected.empty()) {
    std::string list;
    for (auto at = unexpected.rbegin(); at != unexpected.rend(); ++at) list += (list.empty() ? "" : " ") + *at;
    return RefusedAsOneLine((unexpected.size() > 1 ? "The following arguments were not expected: "
                                          : "The following argument was not expected: ") +
                   list);
  }
  for (const Option& option : options) {
    if (!option.flag && option.values.size() > 1) {
      return Refused(option.name + " is given twice ('" + option.values[0] + "', then '" + option.values[1] +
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
