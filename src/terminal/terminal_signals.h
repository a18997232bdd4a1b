// The signals the terminal program takes: SIGINT, SIGTERM and SIGHUP end
// it, SIGWINCH tells of a new terminal size, SIGTSTP asks it to stop (the
// backend gives the terminal back first) and SIGCONT tells that it runs
// again after a stop. Every other signal that would
// end the process (SIGQUIT, SIGABRT, SIGALRM, SIGUSR1 ...) first gives the
// terminal back in its handler and then ends it by its default action, core
// dump included; SIGPIPE and SIGXFSZ are ignored, so that the write fails.
//
// The handlers only note the signal and write a byte to a pipe, so that a
// wait blocked in poll() wakes up; the backend then acts outside the handler
// (it restores the terminal and ends the program by an exception). Should a
// second ending signal come before the first was acted on, the handler
// itself puts the terminal back as far as is safe in a handler (the saved
// terminal modes and a reset string written out) and exits at once.
#pragma once

#include <string_view>

#include <termios.h>

namespace tarvex::terminal_signals {

// Creates the pipe and installs the handlers (SIGPIPE is ignored; an ending
// signal that was ignored when the program started stays ignored). Must
// come before curses starts, so that curses leaves these signals to us.
void Install();
// Puts the default handlers back and closes the pipe.
void Uninstall();

// The end of the pipe to poll for reading.
int WakeFd();

struct News {
  int endSignal = 0;  // the first ending signal received, 0 if none
  bool resized = false;
  bool stopAsked = false;  // SIGTSTP came
  bool continued = false;  // SIGCONT came
};
// Empties the pipe and tells what came. A received ending signal stays
// noted (endSignal) until Uninstall.
News Take();
// The ending signal received, if any, without touching the pipe.
int EndSignal();

// Whether the program may stop: SIGTSTP was not ignored by whoever started
// it.
bool CanStop();
// Stops the process as SIGTSTP does by default; returns once it is
// continued. A no-op when it may not stop.
void StopHere();

// What the handler restores on a second ending signal.
void SetEmergencyRestore(const termios& modes, std::string_view resetBytes);
void ClearEmergencyRestore();
// Restores the terminal like the handler does (for a fatal end outside a
// handler, when curses can no longer be trusted).
void EmergencyRestore();

}  // namespace tarvex::terminal_signals
