/*
 * Validators for option values, and the rewording of the parser's own errors in the same style.
 * Each validator hands CLI11 an empty string to accept a value, or the refusal text that names the
 * value and what is allowed. The two number checks also rewrite the accepted text in place, so the
 * conversion that follows sees a plain decimal form. ParseRefusalText works from a finished parse
 * error: it looks up the command and option concerned in the app and falls back to CLI11's message
 * when nothing matches.
 */
#include "commands/option_checks.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <regex>

#include "price_files/stock_closes.h"

namespace tarvex {

namespace {

std::string NumberText(double value) {
  char text[32];
  // to_chars without a precision writes the shortest text that reads back as the same double, so
  // no digits are lost; 32 characters are enough for that form.
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

// The names of an option as they are typed, "-o/--output".
std::string OptionNames(const CLI::Option& option) {
  std::string names;
  for (const std::string& s : option.get_snames()) names += (names.empty() ? "-" : "/-") + s;
  for (const std::string& l : option.get_lnames()) names += (names.empty() ? "--" : "/--") + l;
  return names;
}

// "tarvex" or "tarvex export".
std::string CommandName(const CLI::App& command) {
  const CLI::App* parent = command.get_parent();
  // Recurses up to the root, so a subcommand's name comes out after those of its parents.
  return parent ? CommandName(*parent) + " " + command.get_name() : command.get_name();
}

// The options and the arguments a command takes, for the refusal of one it
// does not know.
std::string TakenText(const CLI::App& command) {
  std::vector<std::string> options;
  std::vector<std::string> arguments;
  const CLI::Option* help = command.get_help_ptr();
  for (const CLI::Option* option : command.get_options()) {
    // The help option is held back here and added after the loop, so it stands last in the list.
    if (option == help) continue;
    if (option->nonpositional()) {
      options.push_back(OptionNames(*option));
    } else {
      std::string name = option->get_name();
      // The cast to unsigned char is needed because toupper is undefined for negative char values.
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      arguments.push_back(name);
    }
  }
  if (help) options.push_back(OptionNames(*help));
  std::string text = CommandName(command) + " takes ";
  if (!arguments.empty()) text += ChoiceText(arguments) + " and ";
  text += "the options " + ChoiceText(options);
  return text;
}

// The command parsed last: the one the words after it belong to.
const CLI::App& ParsedCommand(const CLI::App& app) {
  // Without a filter CLI11 returns the subcommands that were parsed, in order, so an empty result
  // means no command was given and the app itself answers.
  const std::vector<CLI::App*> parsed = app.get_subcommands();
  return parsed.empty() ? app : *parsed.back();
}

std::string ExtrasText(const CLI::App& app) {
  // The argument true also collects the words left over in subcommands; only the first of them is
  // named in the refusal.
  const std::vector<std::string> extras = app.remaining(true);
  if (extras.empty()) return "";
  const std::string& word = extras.front();
  const CLI::App& command = ParsedCommand(app);
  // With no command parsed, a leftover word that does not start with a dash can only be a mistyped
  // command, so the known commands are listed. After a command, the same word is an unexpected
  // argument.
  if (&command == &app && (word.empty() || word.front() != '-')) {
    std::vector<std::string> names;
    // The empty filter makes CLI11 return all subcommands instead of just the parsed ones.
    for (const CLI::App* sub : app.get_subcommands({})) names.push_back(sub->get_name());
    return word + " is no command; the commands are " + ChoiceText(names);
  }
  if (!word.empty() && word.front() == '-') {
    return word + " is no option of " + CommandName(command) + "; " + TakenText(command);
  }
  return word + " is not expected; " + TakenText(command);
}

const CLI::Option* FindOption(const CLI::App& app, const std::string& name) {
  const CLI::App& command = ParsedCommand(app);
  // The parsed command is searched before the app, so its own option wins when both have one of
  // that name.
  for (const CLI::App* where : {&command, &app}) {
    for (const CLI::Option* option : where->get_options()) {
      if (option->check_name(name)) return option;
    }
  }
  return nullptr;
}

}  // namespace

std::string ChoiceText(const std::vector<std::string>& choices) {
  std::string text;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // Only the last item is joined by "and": for a, b, c the joints are ", " at i = 1 and " and "
    // at i = 2.
    if (i > 0) text += i + 1 == choices.size() ? " and " : ", ";
    text += choices[i];
  }
  return text;
}

CLI::Validator ListNumberCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // The text is compared as typed, so "01" or "+1" is refused although a number conversion
        // might take it.
        if (text == "1" || text == "2" || text == "3") return "";
        return text + " is no list; the lists are 1, 2 and 3";
      },
      "");
}

CLI::Validator WholeNumberCheck(int low, int high, std::string allowed) {
  return CLI::Validator(
      [low, high, allowed](std::string& text) -> std::string {
        // This first pass accepts. Text that fails it is read again as a double below, just to
        // choose the fitting refusal.
        long value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (ec == std::errc() && stop == end && value >= low && value <= high) {
          // Given to the conversion as written here: "010" is ten.
          text = std::to_string(value);
          return "";
        }
        double number = 0;
        // A number too big for long still reads as a double, so twenty nines are called out of
        // range and not "not a number".
        const auto [stopped, failed] = std::from_chars(text.data(), end, number);
        const bool isNumber = failed == std::errc() && stopped == end && std::isfinite(number);
        const bool inRange = isNumber && number >= low && number <= high;
        // For 1 to 99: "abc" is not a number, "2.5" is not whole, "150" is out of range. "5.0" is
        // within range yet failed the integer pass because of its spelling, so inRange sends it to
        // "not a whole number" too.
        const char* fault = !isNumber                                 ? " is not a number; "
                            : number != std::floor(number) || inRange ? " is not a whole number; "
                                                                      : " is out of range; ";
        return text + fault + allowed;
      },
      "");
}

CLI::Validator NumberCheck(double low, double high, std::string allowed) {
  return CLI::Validator(
      [low, high, allowed](std::string& text) -> std::string {
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, ec] = std::from_chars(text.data(), end, value);
        // from_chars also reads "inf" and "nan", which the isfinite test turns away.
        if (ec != std::errc() || stop != end || !std::isfinite(value)) {
          return text + " is not a number; " + allowed;
        }
        if (!(value >= low && value <= high)) return text + " is out of range; " + allowed;
        // The option receives the normalised text: "1.50" becomes "1.5" and "1e1" becomes "10".
        text = NumberText(value);
        return "";
      },
      "");
}

CLI::Validator ChoiceCheck(std::vector<std::string> choices, std::string what, std::string plural) {
  // The strings are captured by value because the validator is used long after this call's
  // parameters are gone.
  return CLI::Validator(
      [choices, what, plural](std::string& text) -> std::string {
        for (const std::string& c : choices) {
          if (text == c) return "";
        }
        return text + " is no " + what + "; the " + plural + " are " + ChoiceText(choices);
      },
      "");
}

CLI::Validator DateCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (TypedCalendarDay(text)) return "";
        return text + " is not a date; give MM/DD/YYYY or YYYY-MM-DD";
      },
      "");
}

// Takes the error's type first and then matches CLI11's English message to pull out the names. The
// patterns depend on that wording: a message that does not match is returned unchanged at the end.
std::string ParseRefusalText(const CLI::App& app, const CLI::ParseError& error) {
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    if (std::string text = ExtrasText(app); !text.empty()) return text;
  }
  const std::string what = error.what();
  if (dynamic_cast<const CLI::RequiredError*>(&error)) {
    // Static, so the pattern is compiled once, on first use.
    static const std::regex required(R"(^(\S+) is required$)");
    std::smatch m;
    if (std::regex_match(what, m, required)) {
      // An option that cannot be found by the name in the message leaves CLI11's words in place.
      if (const CLI::Option* option = FindOption(app, m[1])) {
        return m[1].str() + " is required" +
               (option->nonpositional() ? ", " + option->get_type_name() : std::string()) + ": " +
               option->get_description();
      }
    }
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&error)) {
    static const std::regex excludes(R"(^(\S+) excludes (\S+)$)");
    std::smatch m;
    if (std::regex_match(what, m, excludes)) {
      return m[1].str() + " and " + m[2].str() + " exclude each other; give one of them";
    }
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    static const std::regex missing(R"(^(\S+): \d+ required \S+ missing$)");
    // The second group is the count received, which the refusal repeats as "is given 2 times".
    static const std::regex repeated(R"(^(\S+): At Most 1 required but received (\d+)$)");
    std::smatch m;
    if (std::regex_match(what, m, missing)) {
      const CLI::Option* option = FindOption(app, m[1]);
      if (option) {
        return m[1].str() + " needs a value, " + option->get_type_name() + ": " +
               option->get_description();
      }
    }
    if (std::regex_match(what, m, repeated)) {
      return m[1].str() + " is given " + m[2].str() + " times; give it once";
    }
  }
  return what;
}

}  // namespace tarvex
