// The cost of a key on a real terminal: the real binary on a pseudo-terminal
// of 80x25, paced keys, and for each key the CPU time, the involuntary
// context switches, the write() calls (all read from /proc of the child) and
// the bytes that reach the terminal. vim flipping pages in the same run is
// the yardstick. A benchmark: it prints figures and judges nothing.
//
//   tarvex_pty_bench [--tarvex PATH] [--vim PATH] [--keys N] [--pace-ms MS]
//                    [--strace PATH] [--strace-keys N]
//
// With --strace, each phase is run again for a few keys under strace -c to
// count the system calls per key.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run/run_state.h"
#include "session/list_load_save.h"
#include "support/sample_list.h"
#include "support/scripted_backend.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A value left at its default here is used as it stands. The tarvex path may be relative because
// main makes it absolute, vim is looked up through PATH by execvp, and an empty strace turns the
// system call counts off.
struct Options {
  std::string tarvex = "build/tarvex";
  std::string vim = "vim";
  std::string strace;
  int keys = 2000;
  int paceMs = 10;
  int straceKeys = 200;
};

// Ends through std::exit with status 2, so callers need no error path of their own after it. The
// forked children must not come here and leave with _exit instead.
[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "tarvex_pty_bench: %s\n", why.c_str());
  std::exit(2);
}

// What /proc tells of a process at one moment.
struct Sample {
  // All three are running totals since the process began, so a single sample says little. RunKeys
  // subtracts the one taken before a key from the one taken after it.
  long long cpuNs = 0;
  long long involuntary = 0;
  long long writes = 0;
};

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The name must include its colon, because atoll starts reading right behind it and skips the
// blanks before the number. A missing name gives -1; if it is missing in both samples of a key,
// the difference is still 0.
long long Field(const std::string& text, const std::string& name) {
  const std::size_t at = text.find(name);
  if (at == std::string::npos) return -1;
  return std::atoll(text.c_str() + at + name.size());
}

Sample Measure(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  Sample s;
  // schedstat: time on the CPU in nanoseconds, first field.
  s.cpuNs = std::atoll(ReadWhole(proc + "/schedstat").c_str());
  // The full name with its "non" is needed: the plain "voluntary_ctxt_switches:" is also a part of
  // this one, and a search for it could match either line.
  s.involuntary = Field(ReadWhole(proc + "/status"), "nonvoluntary_ctxt_switches:");
  s.writes = Field(ReadWhole(proc + "/io"), "syscw:");
  return s;
}

// Owns one child process and the master side of its terminal, and releases both in the destructor.
// Output is taken only when one of the reading methods runs, so a caller that stops reading leaves
// the child to fill the terminal's buffer and block. Copying is deleted because two owners would
// kill and close the same child and descriptor.
class PtyChild {
 public:
  PtyChild(const std::vector<std::string>& argv, const fs::path& dir) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) Fail("forkpty failed");
    if (pid_ == 0) {
      // From here to execvp the code runs in the forked copy. It leaves with _exit, so that
      // buffered output and exit handlers inherited from the benchmark do not run a second time.
      if (::chdir(dir.c_str()) != 0) _exit(126);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LANG", "C.UTF-8", 1);
      ::unsetenv("LC_ALL");
      std::vector<char*> args;
      // The pointers lead into the strings of argv, which stay alive until execvp replaces the
      // process. execvp needs the null pointer after the last one to find the end.
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~PtyChild() {
    // WaitExit sets pid_ to -1 once it has reaped the child. Without this test, kill(-1) would
    // signal every process the user may signal.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  pid_t Pid() const { return pid_; }

  void Send(const std::string& bytes) {
    // A short write counts as a failure too, since half a key sequence would put the program and
    // the script out of step.
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      Fail("cannot write to the terminal");
    }
  }

  // Reads the terminal's output for `ms`; returns the bytes read.
  std::size_t Pump(int ms) {
    // A fixed deadline, not a fresh timeout per read: a key that causes many small reads still
    // takes `ms` in all, which keeps the pace even. Less than one whole millisecond left rounds
    // down to 0 and ends the loop.
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    std::size_t got = 0;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (left.count() <= 0) break;
      got += ReadSome(static_cast<int>(left.count()));
    }
    return got;
  }

  // Reads until `text` has appeared in the output since the last call, or
  // fails after 15 s. Returns the time since the child was started.
  double WaitFor(const std::string& text) {
    const auto until = Clock::now() + std::chrono::seconds(15);
    // The text is searched in everything gathered so far, so it is found even when it is split
    // over two reads. Clearing afterwards also drops output that came behind the text, so the next
    // call must wait for something drawn later.
    while (seen_.find(text) == std::string::npos) {
      if (Clock::now() > until) Fail("\"" + text + "\" did not appear");
      ReadSome(100);
    }
    seen_.clear();
    return std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
  }
  // Milliseconds from the start to the first byte of output.
  double FirstByte() const { return firstByte_; }

  // Reads until the terminal has been quiet for `ms`.
  void Settle(int ms) {
    // Each read starts the quiet time anew, so this lasts as long as output keeps coming. The
    // clearing that follows keeps leftovers of the old screen from satisfying the next WaitFor.
    while (ReadSome(ms) > 0) {
    }
    seen_.clear();
  }

  // Waits for the child to end; when `question` appears meanwhile, sends
  // `answer` (once).
  bool WaitExit(int seconds, const std::string& question = "", const std::string& answer = "") {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    // Without a question there is nothing to answer, and an empty string would be found at once.
    bool answered = question.empty();
    while (Clock::now() < until) {
      // Reading goes on while waiting, so that a child still drawing its last screen cannot block
      // on a full terminal and never end.
      ReadSome(50);
      if (!answered && seen_.find(question) != std::string::npos) {
        Send(answer);
        answered = true;
      }
      int status = 0;
      // WNOHANG keeps the loop going for output and the question. On a match the child is reaped,
      // and pid_ must be forgotten because the system may give the number to another process.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
    }
    return false;
  }

 private:
  std::size_t ReadSome(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return 0;
    char buffer[65536];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    // On Linux, reading the master fails with EIO once the child's side is closed. Callers see
    // that as 0, the same as a timeout.
    if (n <= 0) return 0;
    if (firstByte_ < 0) {
      firstByte_ = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    }
    seen_.append(buffer, static_cast<std::size_t>(n));
    // RunKeys never clears seen_, so long phases would let it grow without end. Past 1 MiB only
    // the last 4096 bytes stay, enough for a searched text that is just arriving.
    if (seen_.size() > (1 << 20)) seen_.erase(0, seen_.size() - 4096);
    return static_cast<std::size_t>(n);
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::string seen_;
  // Set by its initializer, before the constructor's body calls forkpty, so the start times
  // include the fork and the exec.
  Clock::time_point started_ = Clock::now();
  // Negative until the first output arrives; ReadSome sets it once.
  double firstByte_ = -1;
};

// One kind of key within a phase.
struct KeyStats {
  std::string label;
  // One entry per key press in microseconds, so its size is also the key count. The other figures
  // are sums and are divided by that count when printed.
  std::vector<double> cpuUs;
  long long bytes = 0;
  long long writes = 0;
  long long involuntary = 0;
  std::size_t Count() const { return cpuUs.size(); }
  double MeanCpu() const {
    double sum = 0;
    for (double v : cpuUs) sum += v;
    return cpuUs.empty() ? 0 : sum / static_cast<double>(cpuUs.size());
  }
  double MedianCpu() const {
    if (cpuUs.empty()) return 0;
    std::vector<double> v = cpuUs;
    // Works on a copy because nth_element reorders its input, while cpuUs keeps the order of the
    // keys. With an even count this takes the upper of the two middle values: of 4 values, the
    // third smallest.
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  }
  void Add(const KeyStats& o) {
    cpuUs.insert(cpuUs.end(), o.cpuUs.begin(), o.cpuUs.end());
    bytes += o.bytes;
    writes += o.writes;
    involuntary += o.involuntary;
  }
};

struct Step {
  std::string bytes;
  std::string label;
};

// Sends `keys` keys of the cycle, `pace` ms apart, and measures each.
std::vector<KeyStats> RunKeys(PtyChild& child, const std::vector<Step>& cycle, int keys,
                              int paceMs) {
  std::vector<KeyStats> stats;
  std::map<std::string, std::size_t> index;
  for (const Step& s : cycle) {
    // Steps with the same label share one entry, in the order of first appearance. The typing
    // cycle of eight steps thus gives two rows, "character" and "backspace".
    if (index.count(s.label) == 0) {
      index[s.label] = stats.size();
      stats.push_back(KeyStats{s.label, {}, 0, 0, 0});
    }
  }
  for (int i = 0; i < keys; ++i) {
    const Step& step = cycle[static_cast<std::size_t>(i) % cycle.size()];
    const Sample before = Measure(child.Pid());
    child.Send(step.bytes);
    // The whole pace time lies between the two samples, so work the child does on its own in that
    // time is charged to this key, and output that comes later is counted for the next one.
    const std::size_t bytes = child.Pump(paceMs);
    const Sample after = Measure(child.Pid());
    KeyStats& k = stats[index[step.label]];
    // Nanoseconds to microseconds: a rise from 5,000,000 to 5,250,000 gives 250.0.
    k.cpuUs.push_back(static_cast<double>(after.cpuNs - before.cpuNs) / 1000.0);
    k.bytes += static_cast<long long>(bytes);
    k.writes += after.writes - before.writes;
    k.involuntary += after.involuntary - before.involuntary;
  }
  return stats;
}

// System calls per key under strace -c, attached for `keys` keys.
std::string CountSyscalls(const Options& opt, PtyChild& child, const std::vector<Step>& cycle,
                          int keys, const fs::path& dir) {
  if (opt.strace.empty()) return {};
  const fs::path out = dir / "strace.txt";
  // Each phase uses the same file name. If strace fails to start, a table left from the phase
  // before would otherwise be read as this one's.
  fs::remove(out);
  const pid_t tracer = ::fork();
  if (tracer == 0) {
    const std::string pid = std::to_string(child.Pid());
    ::execlp(opt.strace.c_str(), opt.strace.c_str(), "-c", "-o", out.c_str(), "-p", pid.c_str(),
             static_cast<char*>(nullptr));
    _exit(127);
  }
  child.Pump(500);  // let strace attach
  // Whole cycles, so that the program ends where it started.
  const int n = std::max(1, keys / static_cast<int>(cycle.size())) * static_cast<int>(cycle.size());
  for (int i = 0; i < n; ++i) {
    child.Send(cycle[static_cast<std::size_t>(i) % cycle.size()].bytes);
    // Tracing stops the child at each system call, so the keys get three times the usual pace.
    child.Pump(opt.paceMs * 3);
  }
  ::kill(tracer, SIGINT);
  ::waitpid(tracer, nullptr, 0);
  // strace -c's table: "% time seconds usecs/call calls errors syscall".
  std::ifstream in(out);
  std::string line;
  long long total = 0;
  std::map<std::string, long long> calls;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    std::string w;
    while (fields >> w) f.push_back(w);
    // Drops the heading, which begins with a percent sign, and the dashed rules. A row without
    // errors has five fields, one with errors six; the calls are the fourth in both and the name
    // is the last.
    if (f.size() < 5 || !std::isdigit(static_cast<unsigned char>(f[0][0]))) continue;
    const std::string name = f.back();
    const long long count = std::atoll(f[3].c_str());
    if (name == "total") {
      total = count;
    } else {
      calls[name] = count;
    }
  }
  if (total == 0) return "  (strace counted nothing)\n";
  char text[256];
  std::snprintf(text, sizeof text, "  system calls per key (strace, %d keys): %.1f", n,
                static_cast<double>(total) / n);
  std::string report = text;
  for (const char* name : {"ppoll", "poll", "write", "read"}) {
    // Tested with count first, because calls[name] would add an entry of 0 and the report would
    // list calls that never happened.
    if (calls.count(name) == 0) continue;
    std::snprintf(text, sizeof text, ", %s %.1f", name, static_cast<double>(calls[name]) / n);
    report += text;
  }
  return report + "\n";
}

struct Phase {
  std::string name;
  std::vector<KeyStats> keys;
  KeyStats all;
  std::string syscalls;
};

Phase MakePhase(const std::string& name, std::vector<KeyStats> keys) {
  Phase p{name, std::move(keys), KeyStats{"all keys", {}, 0, 0, 0}, {}};
  // Goes through p.keys, not the parameter, which was moved from in the line above.
  for (const KeyStats& k : p.keys) p.all.Add(k);
  return p;
}

void PrintLine(const KeyStats& k, double vimCpu) {
  // A phase may hold no keys, for example --keys 2 with a cycle of 3; dividing by at least 1
  // prints zeros then.
  const double n = static_cast<double>(std::max<std::size_t>(1, k.Count()));
  std::printf(
      "  %-22s %5zu keys  CPU %7.1f us (median %7.1f)  %6.0f bytes  %5.2f writes  "
      "%5.2f invol.",
      k.label.c_str(), k.Count(), k.MeanCpu(), k.MedianCpu(), static_cast<double>(k.bytes) / n,
      static_cast<double>(k.writes) / n, static_cast<double>(k.involuntary) / n);
  // A vimCpu of 0 means there is no yardstick: main passes it for vim's own rows.
  if (vimCpu > 0) std::printf("  %5.2fx vim", k.MeanCpu() / vimCpu);
  std::printf("\n");
}

void WriteSampleList(const fs::path& dir) {
  tarvex::testing::ScriptedBackend backend;
  tarvex::RunState rs(backend, dir);
  rs.list.AllListsMode = true;  // written as it is, without the menu afterwards
  tarvex::testing::FillRichList(rs.list, 30, 52);
  rs.list.CurrentList = 1;
  tarvex::WriteList(rs);
}

void WriteVimFile(const fs::path& file) {
  std::ofstream out(file);
  for (int line = 1; line <= 200; ++line) {
    std::string text = "line " + std::to_string(line) + " ";
    while (text.size() < 79) text += static_cast<char>('a' + (text.size() + line) % 26);
    out << text << '\n';
  }
}

Options ParseOptions(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Each option takes a value, so this test comes before the name is looked at, and an unknown
    // last option is reported as missing its value.
    if (i + 1 >= argc) Fail("missing value after " + a);
    const std::string v = argv[++i];
    if (a == "--tarvex") {
      opt.tarvex = v;
    } else if (a == "--vim") {
      opt.vim = v;
    } else if (a == "--keys") {
      // atoi gives 0 for text that is no number, which becomes 1 here.
      opt.keys = std::max(1, std::atoi(v.c_str()));
    } else if (a == "--pace-ms") {
      opt.paceMs = std::max(1, std::atoi(v.c_str()));
    } else if (a == "--strace") {
      opt.strace = v;
    } else if (a == "--strace-keys") {
      opt.straceKeys = std::max(1, std::atoi(v.c_str()));
    } else {
      Fail("unknown option " + a);
    }
  }
  return opt;
}

}  // namespace

int main(int argc, char** argv) {
  const Options opt = ParseOptions(argc, argv);
  // The child changes to the working directory before execvp, where a relative path would no
  // longer lead to the binary.
  const fs::path tarvex = fs::absolute(opt.tarvex);
  if (::access(tarvex.c_str(), X_OK) != 0) Fail("no tarvex binary at " + tarvex.string());
  // A writable array, since mkdtemp puts the final name in place of the X characters.
  char pattern[] = "/tmp/tarvex-pty-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) Fail("cannot make a working directory");
  const fs::path dir = pattern;
  WriteSampleList(dir);
  WriteVimFile(dir / "pages.txt");

  std::vector<Phase> phases;
  double firstByte = 0;
  double titleBox = 0;
  const std::string enter = "\r";
  {
    PtyChild child({tarvex.string()}, dir);
    titleBox = child.WaitFor("\xe2\x95\x94");  // the title box's corner
    firstByte = child.FirstByte();
    child.WaitFor("WHICH STOCK LIST");
    child.Settle(100);
    child.Send("1");
    child.WaitFor("ENTER CHOICE");
    child.Settle(100);

    // A cycle must end on the screen it began on, because RunKeys and CountSyscalls repeat it
    // blindly without looking at the output.
    const std::vector<Step> menu = {{"8", "list selection"}, {enter, "main menu"}};
    phases.push_back(
        MakePhase("main menu round trip (8, ENTER)", RunKeys(child, menu, opt.keys, opt.paceMs)));
    phases.back().syscalls = CountSyscalls(opt, child, menu, opt.straceKeys, dir);

    child.Send("3");
    child.WaitFor("ENTER # TO BE GRAPHED");
    child.Settle(100);
    // ENTER stands twice with different labels, so drawing the graph and returning to the stock
    // selection are measured apart. The key count is cut to whole cycles, 2000 to 1998, so that
    // the next phase starts at the prompt.
    const std::vector<Step> graph = {{"1", "echo"}, {enter, "graph"}, {enter, "stock selection"}};
    phases.push_back(MakePhase("performance graph (1, ENTER, ENTER)",
                               RunKeys(child, graph, opt.keys / 3 * 3, opt.paceMs)));
    phases.back().syscalls = CountSyscalls(opt, child, graph, opt.straceKeys, dir);

    // As many backspaces as characters, so the prompt is empty again after each cycle and the
    // ENTER sent after the phase leads back to the main menu.
    const std::vector<Step> typing = {
        {"1", "character"},    {"2", "character"},    {"3", "character"},    {"4", "character"},
        {"\x7f", "backspace"}, {"\x7f", "backspace"}, {"\x7f", "backspace"}, {"\x7f", "backspace"}};
    phases.push_back(MakePhase("typing at a prompt (4 characters, 4 backspaces)",
                               RunKeys(child, typing, opt.keys / 8 * 8, opt.paceMs)));
    phases.back().syscalls = CountSyscalls(opt, child, typing, opt.straceKeys, dir);
    child.Send(enter);
    child.WaitFor("ENTER CHOICE");
    child.Settle(100);

    const std::vector<Step> analysis = {{"5", "analysis choice"},
                                        {"1", "echo"},
                                        {enter, "first page"},
                                        {" ", "second page"},
                                        {enter, "main menu"}};
    phases.push_back(MakePhase("analysis pages (5, 1, ENTER, SPACE, ENTER)",
                               RunKeys(child, analysis, opt.keys / 5 * 5, opt.paceMs)));
    phases.back().syscalls = CountSyscalls(opt, child, analysis, opt.straceKeys, dir);

    // The analysis leaves the list's carried values changed, so the end
    // offers to save them: N.
    child.Send("\x1b");
    if (!child.WaitExit(10, "HAS UNSAVED CHANGES", "N")) Fail("tarvex did not end at ESC");
  }

  Phase vimPhase;
  {
    PtyChild child({opt.vim, "-u", "NONE", "pages.txt"}, dir);
    // No text is waited for here; a fixed time covers vim's start, and Settle then takes what is
    // left.
    child.Pump(1500);
    child.Settle(200);
    const std::vector<Step> flips = {{"\x06", "page down"}, {"\x02", "page up"}};
    vimPhase = MakePhase("vim -u NONE flipping pages (Ctrl-F, Ctrl-B)",
                         RunKeys(child, flips, opt.keys, opt.paceMs));
    vimPhase.syscalls = CountSyscalls(opt, child, flips, opt.straceKeys, dir);
    child.Send("\x1b:q!\r");
    // The result is not needed: a vim that has not ended after 10 s is killed by the destructor.
    child.WaitExit(10);
  }

  // Vim runs last but is printed first, so all phases are kept until its mean is known.
  const double vimCpu = vimPhase.all.MeanCpu();
  std::printf(
      "Keys %d ms apart on an 80x25 pseudo-terminal; CPU, bytes, write() calls and "
      "involuntary context switches per key.\n\n",
      opt.paceMs);
  std::printf("tarvex start: first byte after %.1f ms, the title box after %.1f ms\n\n", firstByte,
              titleBox);
  std::printf("%s\n", vimPhase.name.c_str());
  for (const KeyStats& k : vimPhase.keys) PrintLine(k, 0);
  PrintLine(vimPhase.all, 0);
  std::printf("%s\n", vimPhase.syscalls.c_str());
  for (const Phase& p : phases) {
    std::printf("%s\n", p.name.c_str());
    for (const KeyStats& k : p.keys) PrintLine(k, vimCpu);
    PrintLine(p.all, vimCpu);
    std::printf("%s\n", p.syscalls.c_str());
  }
  std::error_code ec;
  // With an error code, a directory that cannot be removed does not throw after the figures are
  // printed.
  fs::remove_all(dir, ec);
  return 0;
}
