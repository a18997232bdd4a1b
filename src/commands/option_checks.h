// Checks of the commands' option values. A refused value is named with
// what is allowed in its place: "--list: 4 is no list; the lists are 1, 2
// and 3".
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace tarvex {

// "a", "a and b", "a, b and c".
std::string ChoiceText(const std::vector<std::string>& choices);

// A list number: 1, 2 or 3.
CLI::Validator ListNumberCheck();

// A whole number from `low` to `high`; `allowed` says what the option
// takes ("an EPS rank is a whole number from 1 to 99").
CLI::Validator WholeNumberCheck(int low, int high, std::string allowed);

// A number from `low` to `high`, as `allowed` says.
CLI::Validator NumberCheck(double low, double high, std::string allowed);

// One of `choices`, exactly; `what` names one ("format": "xml is no
// format; the formats are text and csv").
CLI::Validator ChoiceCheck(std::vector<std::string> choices, std::string what, std::string plural);

// A date as the commands take one.
CLI::Validator DateCheck();

// The refusal of the command line's parser in the words above, for the
// errors whose value or place it names: an unknown command or option, an
// option without its value or given twice, one that is required (with
// what it is), two that exclude each other. `app` is the parsed command
// line; any other error keeps CLI11's words.
std::string ParseRefusalText(const CLI::App& app, const CLI::ParseError& error);

}  // namespace tarvex
