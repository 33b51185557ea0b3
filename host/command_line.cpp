#include "host/command_line.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace host {
namespace {

// CLI11's messages, made into one line.
std::string OneLine(std::string message) {
  std::replace(message.begin(), message.end(), '\n', ' ');
  while (!message.empty() && message.back() == ' ') message.pop_back();
  return message;
}

// "--frames: 1 required UINT:N missing" names the option before the colon.
std::string OptionNamed(const std::string& message) {
  return message.substr(0, message.find(':'));
}

// Options that take exactly one value (not flags, not positionals, not the
// repeatable ones) keep every value given, so that a repeat can be named.
void KeepRepeats(CLI::App& app) {
  for (CLI::Option* option : app.get_options()) {
    if (!option->get_positional() && option->get_items_expected_max() == 1) {
      option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
  }
}

// The name the user typed: "--scale", "-o"; CLI11's own leaves out options
// of no group.
std::string NameOf(const CLI::Option& option) {
  if (!option.get_lnames().empty()) return "--" + option.get_lnames().front();
  if (!option.get_snames().empty()) return "-" + option.get_snames().front();
  return option.get_name(true);
}

std::string FirstRepeat(CLI::App& app) {
  for (CLI::Option* option : app.get_options()) {
    if (option->get_positional() || option->get_items_expected_max() != 1) continue;
    const CLI::results_t& values = option->results();
    if (values.size() > 1) {
      return NameOf(*option) + " is given twice ('" + values[0] + "', then '" + values[1] +
             "'): give it once";
    }
  }
  return {};
}

// CLI11 reads `--name=` as `--name` and takes the next argument as its value;
// for an option that takes a value, it is an empty value.
std::vector<std::string> WithEmptyValuesKept(const CLI::App& app, int argc,
                                             const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--") {
      arguments.insert(arguments.end(), argv + i, argv + argc);
      break;
    }
    if (argument.size() > 3 && argument.rfind("--", 0) == 0 &&
        argument.find('=') == argument.size() - 1) {
      const std::string name = argument.substr(0, argument.size() - 1);
      const CLI::Option* option = app.get_option_no_throw(name);
      if (option != nullptr && option->get_items_expected_max() >= 1) {
        arguments.push_back(name);
        arguments.emplace_back();
        continue;
      }
    }
    arguments.push_back(argument);
  }
  // CLI11 takes the arguments last to first.
  std::reverse(arguments.begin(), arguments.end());
  return arguments;
}

}  // namespace

CLI::Validator WholeNumberFrom(uint64_t floor, uint64_t ceiling) {
  return CLI::Validator(
      [floor, ceiling](std::string& text) -> std::string {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end || value < floor ||
            value > ceiling) {
          return "expects a whole number from " + std::to_string(floor) + " to " +
                 std::to_string(ceiling) + ", not '" + text + "'";
        }
        return {};
      },
      "N");
}

CLI::Validator NonEmptyPath() {
  return CLI::Validator(
      [](std::string& text) -> std::string { return text.empty() ? "an empty path" : ""; }, "PATH");
}

ArgumentsRead ReadArguments(CLI::App& app, int argc, const char* const* argv) {
  KeepRepeats(app);
  ArgumentsRead read;
  try {
    std::vector<std::string> arguments = WithEmptyValuesKept(app, argc, argv);
    app.parse(arguments);
  } catch (const CLI::CallForHelp&) {
    read.outcome = ArgumentsRead::Outcome::Help;
    return read;
  } catch (const CLI::CallForVersion&) {
    read.outcome = ArgumentsRead::Outcome::Version;
    return read;
  } catch (const CLI::ArgumentMismatch& error) {
    // With repeats kept, the one mismatch left is an option given no value.
    read.outcome = ArgumentsRead::Outcome::Refused;
    read.problem = OptionNamed(error.what()) + " needs a value";
    return read;
  } catch (const CLI::ParseError& error) {
    read.outcome = ArgumentsRead::Outcome::Refused;
    read.problem = OneLine(error.what());
    return read;
  }
  if (std::string repeat = FirstRepeat(app); !repeat.empty()) {
    read.outcome = ArgumentsRead::Outcome::Refused;
    read.problem = repeat;
  }
  return read;
}

}  // namespace host
