// The batch driver: through its process, one answer per input line, in
// order, whatever the line holds, within a fixed memory bound, and a failed
// read or write reported at once; and its line loop through a scripted
// stream. Every run of the process is bounded in time and leaves nothing
// running behind it (Shell).

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "axis.h"
#include "batch.h"
#include "scripted_stream.h"

namespace {

using namespace std::string_literals;

// A scratch folder of its own for each test, removed afterwards.
class Scratch {
public:
    Scratch() : dir_(std::filesystem::temp_directory_path() / folderName()) {
        std::filesystem::create_directories(dir_);
    }
    ~Scratch() { std::filesystem::remove_all(dir_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string path(const char* name) const { return (dir_ / name).string(); }

private:
    // One folder, not nested: a parameterised test's name holds a '/'.
    static std::string folderName() {
        const auto* test = ::testing::UnitTest::GetInstance();
        std::string name = "axiscalc_test_" + std::to_string(test->random_seed()) + "_" +
                           test->current_test_info()->test_suite_name() + "_" + test->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }
    std::filesystem::path dir_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A shell command, started through sh -c as std::system starts one, but in
// a process group of its own, with its standard input a pipe the test may
// feed, and with a deadline. Past the deadline the test fails and the whole
// group is killed; so is whatever of the group still runs when the object
// goes, after the command's end or when the test stops early. So a driver
// that hangs fails its test in bounded time and leaves no process behind.
// Declared after the Scratch whose folder the command uses, it goes first.
class Shell {
public:
    // No measure of speed, only a bound: the longest run, the memory test,
    // takes about two seconds natively; an emulator, a sanitizer or a busy
    // machine stretch that many times over and stay far within it.
    static constexpr std::chrono::seconds kDeadline{120};

    explicit Shell(std::string command)
        : command_(std::move(command)), deadline_(std::chrono::steady_clock::now() + kDeadline) {
        // A command that stops reading must not end the test with SIGPIPE:
        // the writes here see EPIPE instead. The command gets the default.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &oldPipe_);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        // The guard: a pipe whose writing end only this process holds. A
        // watcher in the command's group waits for its end, which comes
        // when this process ends however it ends, and then kills the group.
        int guard[2];
        if (pipe2(guard, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            ::close(fds[0]);
            ::close(fds[1]);
            return;
        }
        std::string sh = "sh", c = "-c";
        char* argv[] = {sh.data(), c.data(), command_.data(), nullptr};
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) startInChild(parent, fds[0], guard[0], guard[1], argv);  // does not return
        ::close(fds[0]);
        ::close(guard[0]);
        guard_ = guard[1];
        if (pid_ < 0) {
            ADD_FAILURE() << "cannot start sh: " << std::strerror(errno);
            pid_ = -1;
            ::close(fds[1]);
            return;
        }
        ::setpgid(pid_, pid_);  // as the child does: whichever runs first
        input_ = fds[1];
        fcntl(input_, F_SETFL, O_NONBLOCK);  // so that a full pipe cannot block past the deadline
    }
    ~Shell() {
        if (pid_ > 0) collect();
        closeInput();
        if (guard_ >= 0) ::close(guard_);
        sigaction(SIGPIPE, &oldPipe_, nullptr);
    }
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Writes bytes to the command's standard input; once the command has
    // stopped reading, the feeding ends quietly.
    void put(std::string_view bytes) {
        while (!bytes.empty() && input_ >= 0) {
            const auto written = ::write(input_, bytes.data(), bytes.size());
            if (written > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(written));
            } else if (written < 0 && errno == EAGAIN) {
                waitForRoom();
            } else if (written < 0 && errno != EINTR) {
                closeInput();  // EPIPE: nobody reads any more
            }
        }
    }
    // count times the pattern, a megabyte at a time.
    void repeat(std::string_view pattern, std::size_t count) {
        std::string block;
        for (std::size_t i = 0; i < (std::size_t{1} << 20) / pattern.size(); ++i) block += pattern;
        const std::size_t perBlock = block.size() / pattern.size();
        for (; count >= perBlock; count -= perBlock) put(block);
        put(std::string_view(block).substr(0, count * pattern.size()));
    }

    // Closes the command's input and waits for it: its wait status, as
    // std::system gives it, or -1 when the deadline stopped it.
    int finish() {
        closeInput();
        for (auto pause = std::chrono::milliseconds(1); pid_ > 0 && !ended();) {
            if (std::chrono::steady_clock::now() >= deadline_) {
                stopAtDeadline();
                break;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(2 * pause, std::chrono::milliseconds(50));
        }
        return pid_ > 0 ? collect() : -1;
    }

private:
    // In the new process, before it becomes sh: a group of its own, the
    // command's input from the pipe, SIGPIPE at its default, killed when
    // the test process ends (the kernel's parent-death signal; the parent
    // may have ended before it was set, hence the check), and the
    // guard's watcher for the processes the shell starts, which the death
    // signal does not reach. Only calls that are safe after fork.
    [[noreturn]] static void startInChild(pid_t parent, int input, int guardRead, int guardWrite, char** argv) {
        ::setpgid(0, 0);
        ::dup2(input, STDIN_FILENO);
        ::signal(SIGPIPE, SIG_DFL);
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(127);
        // The watcher, a grandchild that init adopts at once: it holds
        // nothing but the guard's reading end.
        const pid_t first = ::fork();
        if (first == 0) {
            if (::fork() == 0) {
                const int limit = static_cast<int>(std::min(::sysconf(_SC_OPEN_MAX), 65536L));
                for (int fd = 0; fd < limit; ++fd)
                    if (fd != guardRead) ::close(fd);
                char byte = 0;
                while (::read(guardRead, &byte, 1) < 0 && errno == EINTR) {
                }
                ::kill(0, SIGKILL);  // the whole group, the watcher with it
            }
            ::_exit(0);
        }
        if (first < 0) ::_exit(127);
        while (::waitpid(first, nullptr, 0) < 0 && errno == EINTR) {
        }
        ::close(guardWrite);
        ::execv("/bin/sh", argv);
        ::_exit(127);
    }

    // Whether the shell has ended; it stays unreaped, so that its process
    // group cannot be taken over by a new process before collect kills it.
    bool ended() const {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno != EINTR;
        return info.si_pid != 0;
    }
    void stopAtDeadline() {
        if (!stopped_) ADD_FAILURE() << "still running after " << kDeadline.count() << " s: " << command_;
        stopped_ = true;
        ::killpg(pid_, SIGKILL);
        closeInput();
    }
    void waitForRoom() {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now()).count();
        pollfd fd{input_, POLLOUT, 0};
        if (left <= 0 || ::poll(&fd, 1, static_cast<int>(left)) == 0) stopAtDeadline();
    }
    // Kills what is left of the group, which after a normal end is nothing,
    // and reaps the shell.
    int collect() {
        ::killpg(pid_, SIGKILL);
        int status = -1;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return stopped_ ? -1 : status;
    }
    void closeInput() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
    }

    std::string command_;
    std::chrono::steady_clock::time_point deadline_;
    struct sigaction oldPipe_ {};
    pid_t pid_ = -1;
    int input_ = -1;
    int guard_ = -1;  // the guard's writing end
    bool stopped_ = false;
};

std::vector<std::string> runDriver(const std::string& input) {
    const Scratch scratch;
    const auto in = scratch.path("in.jsonl");
    const auto out = scratch.path("out.jsonl");
    std::ofstream(in, std::ios::binary) << input;
    Shell driver(std::string("'") + AXISCALC_PATH + "' < '" + in + "' > '" + out + "'");
    EXPECT_EQ(driver.finish(), 0);
    return splitLines(readFile(out));
}

const std::string kStartup =
    R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "HTD-3M", "teeth": "16"})";
const std::string kStartupAnswer =
    R"({"memo1":["33.333 step/mm"],"memo2":["Steps/Umdrehung: 1600.000","mm/Umdrehung: 48.000"]})";

struct Row {
    std::string line;
    std::string answer;
};

// clang-format off
const Row kRows[] = {
    {kStartup, kStartupAnswer},
    {R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "screw", "belt": 0, "beltText": "HTD-3M", "teeth": "16"})",
     R"({"memo1":["1280.000 step/mm"],"memo2":["Steps/Umdrehung: 1600.000","mm/Umdrehung: 1.250"]})"},
    {R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1,25", "drive": "belt", "belt": 0, "beltText": "HTD-3M", "teeth": "16"})",
     R"({"error":"'1,25' ist kein gültiger Gleitkommawert","cleared":false})"},
    {R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": -1, "beltText": "Zähne", "teeth": "16"})",
     R"({"error":"'Zähne' ist kein gültiges Riemenprofil","cleared":true})"},
    // An index outside int is no entry at all.
    {R"({"steps": "200", "micro": 99999999999, "microText": "64x", "pitch": "1", "drive": "screw", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"memo1":["12800.000 step/mm"],"memo2":["Steps/Umdrehung: 12800.000","mm/Umdrehung: 1.000"]})"},
    {R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": -99999999999, "beltText": "", "teeth": "16"})",
     R"({"error":"'' ist kein gültiges Riemenprofil","cleared":true})"},
    // Nor is one whose low 32 bits would name an entry: -2^32 (0), 2^32 + 1 (1).
    {R"({"steps": "200", "micro": -4294967296, "microText": "8x", "pitch": "1.25", "drive": "screw", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"memo1":["1280.000 step/mm"],"memo2":["Steps/Umdrehung: 1600.000","mm/Umdrehung: 1.250"]})"},
    {R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 4294967297, "beltText": "GT2", "teeth": "16"})",
     R"({"error":"'GT2' ist kein gültiges Riemenprofil","cleared":true})"},
    // -0 is the first entry, 0.
    {R"({"steps": "200", "micro": -0, "microText": "8x", "pitch": "1.25", "drive": "screw", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"memo1":["160.000 step/mm"],"memo2":["Steps/Umdrehung: 200.000","mm/Umdrehung: 1.250"]})"},
    {R"({"steps": "20\u0000", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"error":"'20\u0000' ist kein gültiger Integerwert","cleared":false})"},
    // A repeated field counts with its last value; a nested one not at all.
    {R"({"steps": [1], "steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "screw", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"memo1":["1280.000 step/mm"],"memo2":["Steps/Umdrehung: 1600.000","mm/Umdrehung: 1.250"]})"},
    {R"({"axis": {"steps": "200"}, "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"invalid":"missing field 'steps'"})"},
    {"{not json", R"-({"invalid":"not valid JSON (byte 3)"})-"},
    {"", R"-({"invalid":"not valid JSON (byte 1)"})-"},
    {"{\"steps\": \"\xff\"}", R"-({"invalid":"not valid JSON (byte 12)"})-"},
    {R"({"steps": 200, "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"invalid":"field 'steps' must be a string"})"},
    {R"({"steps": {"value": "200"}, "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"invalid":"field 'steps' must be a string"})"},
    {R"({"steps": "200", "micro": [3], "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"invalid":"field 'micro' must be a whole number"})"},
    {R"({"steps": "200", "micro": 3.0, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"invalid":"field 'micro' must be a whole number"})"},
    {R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "", "teeth": null})",
     R"({"invalid":"field 'teeth' must be a string"})"},
    {R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": ""})",
     R"({"invalid":"missing field 'teeth'"})"},
    {R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "chain", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"invalid":"field 'drive' must be \"screw\" or \"belt\""})"},
    // One of the two words exactly: neither one between them nor one after both.
    {R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "screws", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"invalid":"field 'drive' must be \"screw\" or \"belt\""})"},
    // Nor one in another case (the start values otherwise).
    {R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "Belt", "belt": 0, "beltText": "HTD-3M", "teeth": "16"})",
     R"({"invalid":"field 'drive' must be \"screw\" or \"belt\""})"},
    // A number beyond a double, wherever it stands.
    {"1e400", R"({"invalid":"number too large for a double"})"},
    {"[1, -1e400]", R"({"invalid":"number too large for a double"})"},
    {R"({"steps": "200", "micro": 1e400, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"invalid":"number too large for a double in field 'micro'"})"},
    {R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": -1E400, "drive": "belt", "belt": 0, "beltText": "", "teeth": "16"})",
     R"({"invalid":"number too large for a double in field 'pitch'"})"},
    {R"({"note": [{"x": 1e999}], "steps": "200"})", R"({"invalid":"number too large for a double in field 'note'"})"},
    {"[1, 2]", R"({"invalid":"line is not a JSON object"})"},
    {R"("200")", R"({"invalid":"line is not a JSON object"})"},
    {kStartup, kStartupAnswer},  // the last line has no line break
};
// clang-format on

TEST(AxisCalcDriver, AnswersEveryLineInOrder) {
    std::string input;
    for (const auto& row : kRows) input += row.line + "\n";
    input.pop_back();
    const auto lines = runDriver(input);
    ASSERT_EQ(lines.size(), std::size(kRows));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], kRows[i].answer) << "line: " << kRows[i].line;
}

// A process's state from /proc (R, S, Z...), or 0 when it is gone.
char processState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto name = stat.rfind(')');  // the state follows the name in parentheses
    return name == std::string::npos || name + 2 >= stat.size() ? '\0' : stat[name + 2];
}

bool ended(pid_t pid) {
    const char state = processState(pid);
    return state == '\0' || state == 'Z' || state == 'X';
}

// Polls, within the deadline of a Shell, until done() holds; whether it did.
template <typename Done>
bool within(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + Shell::kDeadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(AxisCalcDriver, EndsWithTheProcessThatStartedItHoweverThatEnds) {
    const Scratch scratch;
    const std::string pidFile = scratch.path("driver.pid");
    // A process that stands for the test process: it starts a driver on
    // an endless input through a shell that forks it (so the driver is a
    // grandchild), and waits. Killed from outside, it takes the driver with it.
    const std::string command = "yes '" + kStartup + "' | '" + AXISCALC_PATH + "' > /dev/null & echo $! > '" + pidFile +
                                ".new' && mv '" + pidFile + ".new' '" + pidFile + "'; wait";
    const pid_t starter = ::fork();
    if (starter == 0) {
        const Shell shell(command);
        for (;;) ::pause();
    }
    ASSERT_GT(starter, 0) << std::strerror(errno);
    pid_t driver = 0;
    const bool started = within([&] {
        std::istringstream(readFile(pidFile)) >> driver;
        return driver > 0 && !ended(driver);
    });
    ::kill(starter, SIGKILL);
    while (::waitpid(starter, nullptr, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(started) << "the driver did not start: " << command;
    const bool gone = within([&] { return ended(driver); });
    if (!gone) ::kill(driver, SIGKILL);
    EXPECT_TRUE(gone) << "the driver " << driver << " outlived the process that started it";
}

TEST(AxisCalcDriver, NeverStopsEarly) {
    // A megabyte field, raw NUL bytes, control characters and a lone
    // surrogate escape: each line still gets its one answer, in order.
    const std::string big(1 << 20, '7');
    std::string input;
    input +=
        R"({"steps": ")" + big +
        R"(", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "", "teeth": "16"})"
        "\n";
    input += "{\"steps\": \"2\0\"}\n"s;
    input += "\0\0\0\n"s;
    input += R"({"steps": "\ud800"})"
             "\n";
    input += "\r\n";
    input += kStartup + "\n";
    const auto lines = runDriver(input);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], R"({"error":"')" + big + R"(' ist kein gültiger Integerwert","cleared":false})");
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(lines[i].rfind(R"({"invalid":)", 0), 0u) << i << ": " << lines[i];
    EXPECT_EQ(lines[5], kStartupAnswer);
}

TEST(AxisCalcDriver, MemoryStaysBoundedWhateverTheLine) {
    // Address space for the line cap plus 64 MiB. A sanitizer build maps
    // terabytes of shadow memory and cannot run under such a limit; there the
    // same lines run without it, the longest one shorter, and only the
    // answers are checked.
    constexpr std::size_t cap = talvero::kMaxLineBytes;
    const std::size_t longest = (AXISCALC_LIMIT_MEMORY ? std::size_t{600} : std::size_t{64}) << 20;
    const std::string limit =
        AXISCALC_LIMIT_MEMORY ? "ulimit -v " + std::to_string((cap >> 10) + (64 << 10)) + " || exit 99; " : "";
    const Scratch scratch;
    const auto out = scratch.path("out.jsonl");
    Shell feed("sh -c '" + limit + "exec \"$0\"' '" + AXISCALC_PATH + "' > '" + out + "'");
    // A line of the size, each followed by a valid one.
    const auto line = [&](std::string_view head, std::string_view fill, std::string_view tail, std::size_t size) {
        feed.put(head);
        feed.repeat(fill, (size - head.size() - tail.size()) / fill.size());
        feed.put(tail);
        feed.put("\n");
        feed.put(kStartup + "\n");
    };
    const std::string rest =
        R"(", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "", "teeth": "16"})";
    line(R"({"steps": ")", "7", rest, longest);
    line(R"({"steps": ")", "7", rest, cap + 1);
    // One array of two million elements, the line exactly at the cap.
    line(R"({"steps": [0)", ",0", "]}", cap);
    // The worst the JSON reader does: a cap-sized token in an error message.
    line(R"({"steps": ")", "7", "", cap);
    line(R"({"micro": )", "9", "}", cap);
    line(R"({")", "k", R"(": 1e400})", cap);
    line("", "[", "", cap);
    EXPECT_EQ(feed.finish(), 0);

    const auto answers = splitLines(readFile(out));
    ASSERT_EQ(answers.size(), 14u);
    const std::string tooLong = R"({"invalid":"line longer than )" + std::to_string(cap) + R"( bytes"})";
    const std::string cutOff = R"({"invalid":"not valid JSON (byte )" + std::to_string(cap + 1) + ")\"}";
    const std::string expected[] = {
        tooLong,
        tooLong,
        R"({"invalid":"field 'steps' must be a string"})",
        cutOff,
        R"({"invalid":"number too large for a double in field 'micro'"})",
        R"({"invalid":"number too large for a double in field ')" + std::string(cap - 11, 'k') + "'\"}",
        cutOff};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_TRUE(answers[2 * i] == expected[i]) << i << ": " << answers[2 * i].substr(0, 200);
        EXPECT_EQ(answers[2 * i + 1], kStartupAnswer) << i;
    }
}

// A failed read or write, and bad usage: the run ends at once with one line
// on standard error, and what was answered before stays answered.
struct Failure {
    const char* name;
    const char* redirect;  // the driver's own redirection
    const char* tail;      // where the driver's group writes to
    int exitCode;
    const char* message;    // how the one line on standard error starts
    const char* firstLine;  // what reached the reader, if anything
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

// clang-format off
const Failure kFailures[] = {
    {"ClosedOutput", ">&-", R"(> "$OUT")", 1, "talvero-axiscalc: cannot write the answers: ", ""},
    {"FullDevice", ">/dev/full", R"(> "$OUT")", 1, "talvero-axiscalc: cannot write the answers: No space left on device\n", ""},
    {"ClosedPipe", "", R"(| head -n 1 > "$OUT")", 1, "talvero-axiscalc: cannot write the answers: Broken pipe\n", "first"},
    {"Directory", "< .", R"(> "$OUT")", 1, "talvero-axiscalc: cannot read the input: Is a directory\n", ""},
    {"Argument", "extra", R"(> "$OUT")", 2, "talvero-axiscalc: unexpected argument 'extra'", ""},
};
// clang-format on

class AxisCalcFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(AxisCalcFailure, EndsAtOnceWithOneLine) {
    const Failure& f = GetParam();
    const Scratch scratch;
    std::string input;
    for (int i = 0; i < 30000; ++i) input += kStartup + "\n";
    std::ofstream(scratch.path("in"), std::ios::binary) << input;
    // After the driver, wc reads on from where it stopped: what is left
    // shows how far it read.
    const std::string command = "IN='" + scratch.path("in") + "' OUT='" + scratch.path("out") + "' ERR='" +
                                scratch.path("err") + "' CODE='" + scratch.path("code") + "' REST='" +
                                scratch.path("rest") + "' AXISCALC='" + AXISCALC_PATH +
                                "' sh -c 'trap \"\" PIPE; { \"$AXISCALC\" " + f.redirect +
                                " 2> \"$ERR\"; echo $? > \"$CODE\"; wc -c > \"$REST\"; } < \"$IN\" " + f.tail + "'";
    Shell shell(command);
    ASSERT_EQ(shell.finish(), 0);
    EXPECT_EQ(std::stoi(readFile(scratch.path("code"))), f.exitCode);
    const auto err = readFile(scratch.path("err"));
    EXPECT_EQ(err.rfind(f.message, 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_GT(std::stoul(readFile(scratch.path("rest"))), input.size() / 2);
    EXPECT_EQ(readFile(scratch.path("out")), *f.firstLine ? kStartupAnswer + "\n" : "");
}

INSTANTIATE_TEST_SUITE_P(AxisCalcDriver, AxisCalcFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(AxisCalcLoop, AnswersAlikeHoweverTheInputArrives) {
    // Lines of the cap, one byte past it, far past it, empty, and a final
    // line without line break.
    const std::string fits = R"({"steps": "12345"})";
    const std::size_t cap = fits.size();
    const std::string input = fits + "\n" + fits + " \n" + std::string(1000, 'x') + "\n\n" + kStartup.substr(0, cap);
    const std::string expected = talvero::answerLine(fits) + "\n" + talvero::tooLongAnswer(cap) + "\n" +
                                 talvero::tooLongAnswer(cap) + "\n" + talvero::answerLine("") + "\n" +
                                 talvero::answerLine(kStartup.substr(0, cap)) + "\n";
    for (const std::size_t piece : std::vector<std::size_t>{1, 2, 7, cap, cap + 1, std::size_t{1} << 20}) {
        ScriptedStream stream(input, piece);
        EXPECT_EQ(talvero::runBatch(stream, cap), talvero::BatchEnd::InputDone) << piece;
        EXPECT_EQ(stream.output, expected) << piece;
    }
}

TEST(AxisCalcLoop, AnswersBeforeWaiting) {
    // Before each read, every line read so far is answered.
    ScriptedStream stream(kStartup + "\n" + kStartup + "\n", kStartup.size() + 1);
    EXPECT_EQ(talvero::runBatch(stream), talvero::BatchEnd::InputDone);
    EXPECT_EQ(stream.linesWrittenAtRead, (std::vector<std::size_t>{0, 1, 2}));
}

TEST(AxisCalcLoop, FailedReadKeepsTheAnswersSoFar) {
    ScriptedStream stream(kStartup + "\n" + kStartup + "\n" + kStartup, kStartup.size() + 1);
    stream.failingRead = 3;
    EXPECT_EQ(talvero::runBatch(stream), talvero::BatchEnd::ReadFailed);
    // The third line, cut off by the failure, gets no answer.
    EXPECT_EQ(stream.output, kStartupAnswer + "\n" + kStartupAnswer + "\n");
    EXPECT_FALSE(stream.calledAfterFailure);
}

TEST(AxisCalcLoop, FailedWriteEndsAtOnce) {
    std::string input;
    for (int i = 0; i < 5000; ++i) input += kStartup + "\n";
    ScriptedStream stream(input, 1000);
    stream.failingWrite = 2;
    EXPECT_EQ(talvero::runBatch(stream), talvero::BatchEnd::WriteFailed);
    EXPECT_FALSE(stream.calledAfterFailure);
    // What the first write took stays, whole lines only.
    ASSERT_FALSE(stream.output.empty());
    EXPECT_EQ(stream.output.back(), '\n');
}

// The command line for people, through the process: what it prints, on
// which stream, and its exit status.
struct ProcessRun {
    int code;
    std::string out;
    std::string err;
};

ProcessRun runOptions(const std::string& args) {
    const Scratch scratch;
    // The usage messages are the English ones whatever the machine's locale.
    std::string command = "LC_ALL=C LANGUAGE= '";
    command += AXISCALC_PATH;
    command += "' ";
    command += args;
    command += " < /dev/null > '";
    command += scratch.path("out");
    command += "' 2> '";
    command += scratch.path("err");
    command += "'";
    Shell shell(command);
    const int status = shell.finish();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(scratch.path("out")), readFile(scratch.path("err"))};
}

// An option line and the window's fields it stands for: the answer must be
// the core's for those fields.
struct OptionRow {
    const char* args;
    const char* steps;
    int micro;
    const char* microText;
    const char* pitch;
    talvero::Drive drive;
    int belt;
    const char* beltText;
    const char* teeth;
};

void PrintTo(const OptionRow& r, std::ostream* os) { *os << r.args; }

constexpr auto kScrew = talvero::Drive::LeadScrew;
constexpr auto kBelt = talvero::Drive::Belt;
// clang-format off
const OptionRow kOptionRows[] = {
    {"--steps 200 --micro 16x --belt GT2 --teeth 20", "200", 4, "16x", "1.25", kBelt, 1, "GT2", "20"},
    {"--steps 400 --micro 8x --screw 1.25", "400", 3, "8x", "1.25", kScrew, 0, "HTD-3M", "16"},
    {"--teeth 20", "200", 3, "8x", "1.25", kBelt, 0, "HTD-3M", "20"},
    {"--micro=64x --screw=2", "200", -1, "64x", "2", kScrew, 0, "HTD-3M", "16"},
    {"--micro 16X --belt gt2", "200", 4, "16X", "1.25", kBelt, 1, "gt2", "16"},
    {"--micro 10 --steps 0400", "0400", -1, "10", "1.25", kBelt, 0, "HTD-3M", "16"},
    {"--micro q", "200", -1, "q", "1.25", kBelt, 0, "HTD-3M", "16"},
    {"--screw 1,25", "200", 3, "8x", "1,25", kScrew, 0, "HTD-3M", "16"},
    {"--belt GT5", "200", 3, "8x", "1.25", kBelt, -1, "GT5", "16"},
    {"--teeth 0", "200", 3, "8x", "1.25", kBelt, 0, "HTD-3M", "0"},
    {"--steps=", "", 3, "8x", "1.25", kBelt, 0, "HTD-3M", "16"},
};
// clang-format on

class AxisCalcOptions : public ::testing::TestWithParam<OptionRow> {};

TEST_P(AxisCalcOptions, AnswerAsTheWindow) {
    const OptionRow& r = GetParam();
    const auto expected =
        talvero::calculate({r.steps, r.micro, r.microText, r.pitch, r.drive, r.belt, r.beltText, r.teeth});
    const ProcessRun run = runOptions(r.args);
    if (expected) {
        const auto& lines = expected.value();
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out, std::string(lines.grbl) + "\n" + std::string(lines.stepsPerRevolution) + "\n" +
                               std::string(lines.mmPerRevolution) + "\n");
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.code, 3);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, expected.error().message + ".\n");  // with the error box's full stop
    }
}

INSTANTIATE_TEST_SUITE_P(AxisCalcDriver, AxisCalcOptions, ::testing::ValuesIn(kOptionRows));

struct UsageRow {
    const char* args;
    const char* reason;
};

void PrintTo(const UsageRow& r, std::ostream* os) { *os << r.args; }

// clang-format off
const UsageRow kUsageRows[] = {
    {"--foo 1", "unknown option '--foo'"},
    {"--steps=1 --steps 2", "option '--steps' given twice"},
    {"--micro 8x --teeth", "option '--teeth' needs a value"},
    {"--steps --teeth", "option '--steps' needs a value"},  // another option's name is no value
    {"--help=1", "option '--help' takes no value"},
    {"-s 200", "unexpected argument '-s'"},
    {"--steps 200 16", "unexpected argument '16'"},
    {"--screw 2 --belt GT2", "options '--screw' and '--belt' exclude each other"},
};
// clang-format on

class AxisCalcUsage : public ::testing::TestWithParam<UsageRow> {};

TEST_P(AxisCalcUsage, IsBadUsageWithOneLine) {
    const ProcessRun run = runOptions(GetParam().args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "talvero-axiscalc: "s + GetParam().reason + "; see talvero-axiscalc --help\n");
}

INSTANTIATE_TEST_SUITE_P(AxisCalcDriver, AxisCalcUsage, ::testing::ValuesIn(kUsageRows));

TEST(AxisCalcDriver, HelpNamesBothWays) {
    const ProcessRun run = runOptions("--help");
    EXPECT_EQ(run.code, 0);
    for (const char* word : {"JSON", "--steps", "--micro", "--screw", "--belt", "--teeth", "--version", "3"}) {
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
}

}  // namespace
