/*
 * Plays the program without a window, driven by a script or from a recorded replay. For a script,
 * run() turns the lines into a flat list of Steps; a Simulation then starts the program on a
 * headless host, and its onFrame callback feeds the steps in from inside the program's own loop,
 * as input or as prints and checks of the state. That state lives in globals, so it is reset
 * before play. Script faults and the frame limit leave the loop as exceptions, which become a
 * status. replay() uses no steps: it lets the Replay play, then prints the final state and may
 * write a picture.
 */
#include "sim/simulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <thread>
#include <utility>

#include "base/cp437.h"
#include "flow/main_flow.h"
#include "flow/program_reset.h"
#include "flow/replay_session.h"
#include "hosts/common/page_convert.h"
#include "hosts/headless/headless_host.h"
#include "machine/clock.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/palette.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "world/ball_state.h"
#include "world/data_file.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/state_line.h"
#include "world/where.h"

namespace veldrox::sim {
namespace {

// What one step does. click and type have no entry: compileLine breaks them up into Press,
// Release, Key and Wait.
enum class Op {
    Wait,
    Move,
    Press,
    Release,
    Key,
    FocusLost,
    Shot,
    Text,
    State,
    Balls,
    Blocks,
    Notes,
    Expect,
    Quit
};

// One compiled action; op decides which fields count. a is the frame count of Wait, the button bit
// of Press and Release and the code of Key; a and b are X and Y of Move. extended belongs to Key,
// text is the file of Shot, and expects holds the pairs of Expect. line is kept for messages.
struct Step {
    Op op = Op::Wait;
    int line = 0;
    long long a = 0, b = 0;
    bool extended = false;
    std::string text;
    std::vector<std::pair<std::string, std::string>> expects;
};

// Thrown for a bad line while compiling and for a picture that cannot be written while running;
// either way the run ends as ScriptError with the line number.
struct ScriptFault {
    int line;
    std::string message;
};
struct FramesRanOut {};

const std::map<std::string, std::pair<bool, int>>& namedKeys() {
    // name -> (extended, code): a character code, or a scan code after CHR$(0).
    static const std::map<std::string, std::pair<bool, int>> keys = {
        {"ESC", {false, 27}},
        {"ENTER", {false, 13}},
        {"BACKSPACE", {false, 8}},
        {"SPACE", {false, 32}},
        {"TAB", {false, 9}},
        {"F1", {true, scan::F1}},
        {"F2", {true, scan::F2}},
        {"F3", {true, scan::F3}},
        {"F4", {true, scan::F4}},
        {"F5", {true, scan::F5}},
        {"F6", {true, scan::F6}},
        {"F7", {true, scan::F7}},
        {"F8", {true, scan::F8}},
        {"F9", {true, scan::F9}},
        {"F10", {true, scan::F10}},
        {"F11", {true, scan::F11}},
        {"F12", {true, scan::F12}},
        {"LEFT", {true, scan::Left}},
        {"RIGHT", {true, scan::Right}},
        {"UP", {true, scan::Up}},
        {"DOWN", {true, scan::Down}},
        {"HOME", {true, scan::Home}},
        {"END", {true, scan::End}},
        {"DELETE", {true, scan::Delete}},
        {"INSERT", {true, scan::Insert}},
    };
    return keys;
}

// Decodes UTF-8 into code page 437 codes; a character the code page lacks is an error.
bool decodeText(const std::string& utf8, std::vector<int>& codes) {
    // The loop has no step of its own: nextCodePoint moves pos on. Codes already found stay in the
    // list when a later character fails, so callers use them only after true.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::int32_t c = nextCodePoint(utf8, pos);
        if (c < 0) return false;
        const int code = c < 128 ? static_cast<int>(c) : unicodeToCp437(static_cast<char32_t>(c));
        if (code < 0) return false;
        codes.push_back(code);
    }
    return true;
}

bool parseInteger(const std::string& word, long long& value) {
    if (word.empty()) return false;
    std::size_t used = 0;
    // stoll throws when there are no digits or the number overflows. Comparing used with the
    // length then refuses "12x", of which it reads just 12.
    try {
        value = std::stoll(word, &used);
    } catch (...) {
        return false;
    }
    return used == word.size();
}

std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

Step makeStep(Op op, int line) {
    Step step;
    step.op = op;
    step.line = line;
    return step;
}

void addKeyStep(std::vector<Step>& steps, int line, bool extended, int code) {
    Step step = makeStep(Op::Key, line);
    step.extended = extended;
    step.a = code;
    steps.push_back(step);
}

void addWait(std::vector<Step>& steps, int line, long long frames) {
    Step step = makeStep(Op::Wait, line);
    step.a = frames;
    steps.push_back(step);
}

int buttonBit(const std::string& word, int line) {
    if (word == "left") return 1;
    if (word == "right") return 2;
    throw ScriptFault{line, "unknown button '" + word + "' (left or right)"};
}

void compileLine(std::vector<Step>& steps, const std::string& raw, int line) {
    const auto first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || raw[first] == '#') return;
    const std::string body = raw.substr(first);
    // Only the first space is cut out and rest keeps the others, so two spaces after type make it
    // type a space first. words is the same text split at blanks, for commands with plain
    // arguments.
    const auto space = body.find(' ');
    const std::string command = body.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : body.substr(space + 1);
    const auto words = splitWords(rest);
    auto needWords = [&](std::size_t n) {
        if (words.size() != n)
            throw ScriptFault{line,
                              "'" + command + "' takes " + std::to_string(n) + " argument(s)"};
    };
    long long a = 0, b = 0;
    if (command == "wait") {
        needWords(1);
        if (!parseInteger(words[0], a) || a < 0)
            throw ScriptFault{line, "wait needs a frame count"};
        addWait(steps, line, a);
    } else if (command == "move") {
        needWords(2);
        if (!parseInteger(words[0], a) || !parseInteger(words[1], b))
            throw ScriptFault{line, "move needs X and Y"};
        Step step = makeStep(Op::Move, line);
        step.a = a;
        step.b = b;
        steps.push_back(step);
    } else if (command == "press" || command == "release") {
        needWords(1);
        Step step = makeStep(command == "press" ? Op::Press : Op::Release, line);
        step.a = buttonBit(words[0], line);
        steps.push_back(step);
    } else if (command == "click") {
        // With the press in frame N, the release comes in N + 2 and the next step in N + 4, so the
        // program has frames in which it can see the button down and then up.
        needWords(1);
        const int bit = buttonBit(words[0], line);
        Step press = makeStep(Op::Press, line);
        press.a = bit;
        steps.push_back(press);
        addWait(steps, line, 2);
        Step release = makeStep(Op::Release, line);
        release.a = bit;
        steps.push_back(release);
        addWait(steps, line, 2);
    } else if (command == "key") {
        if (rest.empty()) throw ScriptFault{line, "key needs a key"};
        // Names are tried before characters. A character is counted in codes, not bytes, so é, two
        // bytes of UTF-8, still counts as one.
        const auto named = namedKeys().find(rest);
        std::vector<int> codes;
        if (named != namedKeys().end()) {
            addKeyStep(steps, line, named->second.first, named->second.second);
        } else if (decodeText(rest, codes) && codes.size() == 1) {
            addKeyStep(steps, line, false, codes[0]);
        } else {
            throw ScriptFault{line, "unknown key '" + rest + "'"};
        }
    } else if (command == "type") {
        std::vector<int> codes;
        if (!decodeText(rest, codes))
            throw ScriptFault{line, "type: a character outside code page 437"};
        // One frame passes after each character: "type hi" puts h in frame N, i in N + 1 and the
        // next step in N + 2.
        for (const int code : codes) {
            addKeyStep(steps, line, false, code);
            addWait(steps, line, 1);
        }
    } else if (command == "focus-lost") {
        needWords(0);
        steps.push_back(makeStep(Op::FocusLost, line));
    } else if (command == "shot") {
        // The ending is checked here because writePixels writes a BMP for any name that does not
        // end in .ppm.
        needWords(1);
        if (!words[0].ends_with(".ppm") && !words[0].ends_with(".bmp"))
            throw ScriptFault{line, "shot writes .ppm or .bmp"};
        Step step = makeStep(Op::Shot, line);
        step.text = words[0];
        steps.push_back(step);
    } else if (command == "text" || command == "state" || command == "balls" ||
               command == "blocks" || command == "notes" || command == "quit") {
        needWords(0);
        // Quit is what remains when no other name matches, so a command added to the list above
        // needs an arm here too, or it would close the program.
        const Op op = command == "text"     ? Op::Text
                      : command == "state"  ? Op::State
                      : command == "balls"  ? Op::Balls
                      : command == "blocks" ? Op::Blocks
                      : command == "notes"  ? Op::Notes
                                            : Op::Quit;
        steps.push_back(makeStep(op, line));
    } else if (command == "expect") {
        if (words.empty()) throw ScriptFault{line, "expect needs NAME=VALUE pairs"};
        Step step = makeStep(Op::Expect, line);
        for (const auto& w : words) {
            // Split at the first =, so "a=b=c" wants a to be "b=c", and "a=" wants an empty value.
            // A value can hold no blank, since words end there.
            const auto eq = w.find('=');
            if (eq == std::string::npos || eq == 0)
                throw ScriptFault{line, "expect: '" + w + "' is not NAME=VALUE"};
            step.expects.emplace_back(w.substr(0, eq), w.substr(eq + 1));
        }
        steps.push_back(step);
    } else {
        throw ScriptFault{line, "unknown command '" + command + "'"};
    }
}

// Low byte first, as BMP wants it: 54 goes out as 36 00 00 00 in hex.
void put32(std::ostream& o, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::ostream& o, std::uint16_t v) {
    o.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8));
}

// A picture of 0xAARRGGBB pixels, row after row from the top, as .ppm or .bmp.
bool writePixels(const std::string& path, const std::vector<std::uint32_t>& pixels, int width,
                 int height) {
    std::ofstream file(path, std::ios::binary);
    if (!file) return false;
    const auto channel = [](std::uint32_t p, int shift) {
        return static_cast<char>((p >> shift) & 0xFF);
    };
    if (path.ends_with(".ppm")) {
        file << "P6\n" << width << " " << height << "\n255\n";
        for (const std::uint32_t p : pixels)
            file.put(channel(p, 16)).put(channel(p, 8)).put(channel(p, 0));
        return static_cast<bool>(file);
    }
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(width) * 3;
    // BMP rows are filled up to a multiple of 4 bytes. A width of 5 makes 15 bytes and 1 of
    // padding; a width of 4 makes 12, where the outer % 4 turns 4 into 0.
    const std::uint32_t padding = (4 - rowBytes % 4) % 4;
    const std::uint32_t dataSize = (rowBytes + padding) * static_cast<std::uint32_t>(height);
    file.put('B').put('M');
    // 14 bytes of file header and 40 of picture header come before the pixels, hence 54. A 5 x 2
    // picture has 32 bytes of data and 86 in all.
    put32(file, 54 + dataSize);
    put32(file, 0);
    put32(file, 54);
    put32(file, 40);
    put32(file, static_cast<std::uint32_t>(width));
    put32(file, static_cast<std::uint32_t>(height));
    put16(file, 1);
    put16(file, 24);
    put32(file, 0);
    put32(file, dataSize);
    put32(file, 2835);
    put32(file, 2835);
    put32(file, 0);
    put32(file, 0);
    // With a positive height a BMP's bottom row comes first, so the rows go out in reverse, each
    // pixel as blue, green, red.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            file.put(channel(p, 0)).put(channel(p, 8)).put(channel(p, 16));
        }
        for (std::uint32_t i = 0; i < padding; ++i) file.put('\0');
    }
    return static_cast<bool>(file);
}

// The page at its own size.
bool writePicture(const std::string& path, const Page& page, const AttributeColours& colours) {
    std::vector<std::uint32_t> pixels(kPagePixels);
    convertPage(page, colours, pixels.data(), kScreenWidth);
    return writePixels(path, pixels, kScreenWidth, kScreenHeight);
}

// The page as a window of that size shows it: scaled as the window scales it, with
// black bars around.
bool writeWindowPicture(const std::string& path, const Page& page, const AttributeColours& colours,
                        int width, int height) {
    // The buffer starts as opaque black and only the picture's area is drawn over, which leaves
    // the bars. Drawing starts at the area's corner but steps by the window's width: with a width
    // of 1000 and a corner at x 10, y 20 it starts at pixel 20010.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF000000u);
    const PictureArea area = pictureArea(width, height);
    PagePicture picture;
    picture.setSize(area.width, area.height);
    picture.update(page, argbColours(colours), ChangedBoxes::whole(),
                   pixels.data() + static_cast<std::size_t>(area.y) * width + area.x, width);
    return writePixels(path, pixels, width, height);
}

// One script run. The program owns the loop and this class works from its frame callback; next_,
// waitFrames_ and buttons_ carry the script's position from one frame to the next. Good for a
// single run(), as nothing sets them back.
class Simulation {
  public:
    Simulation(const Options& options, std::vector<Step> steps, std::ostream& out)
        : options_(options), steps_(std::move(steps)), out_(out), host_(options.startTime) {}

    int run() {
        // The simulator keeps its data file in the directory it runs in.
        setDataFilePath(kDataFileName);
        // Declared outside the try so that it lives until run() returns: when recording, the
        // program is given the host that record() hands back, otherwise host_ itself.
        std::unique_ptr<Recording> recording;
        if (!options_.recordPath.empty()) {
            // A replay holds only what the host tells the program; a seed of the
            // simulator's own would be missing from it.
            if (options_.seedGiven) {
                out_ << "cannot record: --seed is the simulator's, not the host's\n";
                return ScriptError;
            }
            std::string error;
            recording = Recording::create(options_.recordPath, error);
            if (!recording) {
                out_ << "cannot record: " << error << "\n";
                return ScriptError;
            }
        }
        // The order is reset, seed, callback, program: the seed is set on a state already at its
        // start, and no step is used up before the program runs.
        resetProgram(recording ? recording->record(host_) : host_);
        if (options_.seedGiven) overrideRandomSeed(options_.seed);
        host_.onFrame = [this] { onFrame(); };
        try {
            runProgram();
            // Reached only when the program ends normally; running out of frames or a script fault
            // skips it.
            if (recording) recording->finish();
        } catch (const FramesRanOut&) {
            out_ << "max frames ran out\n";
            return OutOfFrames;
        } catch (const ScriptFault& e) {
            out_ << "script error line " << e.line << ": " << e.message << "\n";
            return ScriptError;
        }
        // A failed expect does not stop the script, so its status comes last: running out of
        // frames or a script fault takes precedence.
        return expectFailed_ ? ExpectFailed : Ok;
    }

  private:
    void onFrame() {
        // Counted before the test: a limit of 3 lets three frames through and throws in the
        // fourth.
        if (++frames_ > options_.maxFrames) throw FramesRanOut{};
        // A wait of 2 set in frame N is counted down to 1 in N + 1, which returns, and to 0 in N +
        // 2, which goes on with the steps in that same frame.
        if (waitFrames_ > 0 && --waitFrames_ > 0) return;
        // Steps up to the next wait above 0 run within one frame. next_ moves on before the step
        // runs, so that Quit can set it to the end.
        while (next_ < steps_.size()) {
            const Step& step = steps_[next_++];
            if (step.op == Op::Wait) {
                waitFrames_ = step.a;
                if (waitFrames_ > 0) return;
                continue;
            }
            execute(step);
        }
        // The script is done: the window is closed, and again in each later frame until the
        // program ends.
        hostWindowClosed();
    }

    void execute(const Step& step) {
        switch (step.op) {
            case Op::Move:
                // Held to the screen, as the driver holds it, before the numbers are narrowed.
                hostMouseMoved(
                    static_cast<int>(std::clamp<long long>(step.a, 0, kScreenWidth - 1)),
                    static_cast<int>(std::clamp<long long>(step.b, 0, kScreenHeight - 1)));
                break;
            case Op::Press:
                // The host is told the whole mask, so a press or release changes its own bit and
                // leaves the other: with both held (3), releasing left gives 2.
                buttons_ |= static_cast<int>(step.a);
                hostMouseButtons(buttons_);
                break;
            case Op::Release:
                buttons_ &= ~static_cast<int>(step.a);
                hostMouseButtons(buttons_);
                break;
            case Op::Key:
                // An extended key is sent both as a typed key and as a keyboard byte; a plain
                // character only as typed.
                if (step.extended) {
                    hostTypeExtended(static_cast<std::uint8_t>(step.a));
                    hostKeyboardByte(static_cast<std::uint8_t>(step.a));
                } else {
                    hostTypeCharacter(static_cast<std::uint8_t>(step.a));
                }
                break;
            case Op::FocusLost:
                hostFocusLost();
                break;
            case Op::Shot:
                writeShot(step);
                break;
            case Op::Text:
                printText();
                break;
            case Op::State:
                printState();
                break;
            case Op::Balls:
                printBalls();
                break;
            case Op::Blocks:
                printBlocks();
                break;
            case Op::Notes:
                printNotes();
                break;
            case Op::Expect:
                checkExpects(step);
                break;
            case Op::Quit:
                hostWindowClosed();
                next_ = steps_.size();
                break;
            case Op::Wait:
                break;
        }
    }

    void printState() { out_ << stateLine() << "\n"; }

    void checkExpects(const Step& step) {
        // Values are compared as text, so 8 and 08 differ, and a name the state lacks reads as
        // (none). The remaining pairs are still checked after a failure.
        const auto values = stateValues();
        for (const auto& [name, wanted] : step.expects) {
            std::string actual = "(none)";
            for (const auto& [n, v] : values)
                if (n == name) actual = v;
            if (actual != wanted) {
                out_ << "expect failed line " << step.line << ": " << name << "=" << actual
                     << " (wanted " << wanted << ")\n";
                expectFailed_ = true;
            }
        }
    }

    void printText() {
        const Page& page = shownPage();
        // Rows and columns count from 1. A cell for which glyphOnPage gives a negative code prints
        // as ?, so the line keeps its columns.
        for (int row = 1; row <= kTextRows; ++row) {
            char label[16];
            std::snprintf(label, sizeof label, "text %02d|", row);
            out_ << label;
            for (int col = 1; col <= kTextColumns; ++col) {
                const int code = glyphOnPage(page, row, col);
                out_ << (code < 0 ? std::string("?")
                                  : cp437ToUtf8(static_cast<std::uint8_t>(code)));
            }
            out_ << "|\n";
        }
    }

    void printBalls() {
        // swarmTag serves as an index here, so it has to be 0, 1 or 2; these print as nothing, 0
        // and 1.
        static const char* const tags[] = {"", "0", "1"};
        for (int i = 0; i < game.ballCount && i < kBallSlots; ++i) {
            out_ << "ball " << i << " kind=" << balls.kind[i] << " x=" << balls.x[i]
                 << " y=" << balls.y[i] << " dx=" << balls.dx[i] << " dy=" << balls.dy[i]
                 << " size=" << balls.size[i] << " width=" << balls.width[i]
                 << " height=" << balls.height[i] << " colour=" << balls.colour[i]
                 << " swarmTag=" << tags[static_cast<int>(balls.swarmTag[i])] << "\n";
        }
    }

    void printBlocks() {
        for (int s = 0; s < kBlockSlots; ++s) {
            // Used slots need not be adjacent: free ones are skipped, and s stays the real slot
            // number in the output.
            if (blocks.used[s] == 0) continue;
            out_ << "block " << s << " " << blocks.left[s] << " " << blocks.top[s] << " "
                 << blocks.right[s] << " " << blocks.bottom[s] << "\n";
        }
    }

    void printNotes() {
        host_.takeNotesBegun([this](const LoggedNote& n) {
            char line[96];
            // The length goes out in whole milliseconds: 0.25 seconds prints as 250.
            std::snprintf(line, sizeof line, "note %.3f %.0f %.0f", n.start, n.note.hz,
                          n.note.seconds * 1000.0);
            out_ << line << "\n";
        });
    }

    void writeShot(const Step& step) {
        // This runs inside the program's loop, so the fault unwinds through runProgram and ends
        // the whole run, unlike a failed expect.
        if (!writePicture(step.text, shownPage(), attributeColours()))
            throw ScriptFault{step.line, "cannot write " + step.text};
    }

    Options options_;
    std::vector<Step> steps_;
    std::ostream& out_;
    HeadlessHost host_;
    std::size_t next_ = 0;
    long long waitFrames_ = 0;
    long long frames_ = 0;
    int buttons_ = 0;
    bool expectFailed_ = false;
};

}  // namespace

// The script is compiled in full before a Simulation exists, so a faulty line stops the run before
// a recording is created or the program reset. i + 1 makes line numbers start at 1.
int run(const Options& options, const std::vector<std::string>& scriptLines, std::ostream& out) {
    std::vector<Step> steps;
    try {
        for (std::size_t i = 0; i < scriptLines.size(); ++i)
            compileLine(steps, scriptLines[i], static_cast<int>(i + 1));
    } catch (const ScriptFault& e) {
        out << "script error line " << e.line << ": " << e.message << "\n";
        return ScriptError;
    }
    Simulation simulation(options, std::move(steps), out);
    return simulation.run();
}

namespace {

// A host that shows and sounds nothing and waits on the real clock: what a replay at
// a speed waits on when nobody watches.
class RealClockHost final : public Host {
  public:
    double elapsed() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    double startTimeOfDay() override { return 0; }
    // t counts from the making of this host, like elapsed(). With t at 2.0 and 1.75 seconds gone
    // it sleeps 0.25; a time already past returns at once.
    void sleepUntil(double t) override {
        const double left = t - elapsed();
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    void present(const Page&, const AttributeColours&, const ChangedBoxes&) override {}
    void pumpInput() override {}
    void queueNote(const Note&) override {}
    int pendingNotes() override { return 0; }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

int replay(const ReplayRequest& request, std::ostream& out, std::ostream& errors) {
    const auto say = [&](const std::string& message) {
        errors << "veldrox-sim: " << request.path << ": " << message << "\n";
    };
    std::string error;
    const auto opened = Replay::open(request.path, error);
    if (!opened) {
        say(error);
        return kBadReplayStatus;
    }
    if (const std::string note = opened->versionNote(); !note.empty()) say(note);
    ReplayHost::Options options;
    options.holdAtFrame = replayHoldFrameFromEnvironment();
    // Made before play() and kept until the end, as options may hold a pointer to it.
    RealClockHost realClock;
    // A speed of 0 leaves the output and pace options at their defaults. Otherwise a clock given
    // by the caller comes before the real one.
    if (request.speed > 0) {
        options.output = request.clock != nullptr ? request.clock : &realClock;
        options.atRecordedSpeed = true;
        options.speed = request.speed;
    }
    const ReplayResult result = opened->play(options);
    // A bad file gives no state line and no picture; other outcomes go on to both, even when they
    // carry a message.
    if (result.outcome == ReplayOutcome::BadFile) {
        say(result.message);
        return kBadReplayStatus;
    }
    out << result.finalState << "\n";
    if (!result.message.empty()) say(result.message);
    // After play() the shown page is still the replay's last one, and that is what gets written. A
    // width above 0 asks for the window's view, bars included.
    if (!request.shotPath.empty()) {
        const bool wrote =
            request.shotWidth > 0
                ? writeWindowPicture(request.shotPath, shownPage(), attributeColours(),
                                     request.shotWidth, request.shotHeight)
                : writePicture(request.shotPath, shownPage(), attributeColours());
        if (!wrote) {
            errors << "veldrox-sim: cannot write " << request.shotPath << "\n";
            return kBadReplayStatus;
        }
    }
    return exitStatus(result.outcome);
}

}  // namespace veldrox::sim
