/*
 * Draws the ranked score table and takes a finished game's score into it with a typed name.
 * highScoreEntry opens a place in highScores first, draws the table with that row highlighted,
 * then runs editTextField over the row's empty name cells. The field's state is shared through
 * world.textField: each pass reads a key, blinks the cursor, edits, clamps the position and
 * redraws on a change. The entry is saved both after Enter and when WindowClosed interrupts the
 * typing.
 */
#include "flow/high_scores.h"

#include <algorithm>
#include <cmath>

#include "base/conversions.h"
#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "machine/text.h"
#include "world/data_file.h"
#include "world/timed_step.h"
#include "world/where.h"
#include "world/world.h"

namespace veldrox {
namespace {

constexpr float kBlinkSeconds = 0.1f;
// Printing on these rows does not end the line, so the screen never scrolls.
constexpr int kLastEndingRow = 23;

// The characters a name may hold beside the codes below 32 and above 127 of
// acceptedInName.
constexpr std::string_view kNameCharacters =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz`1234567890-=~!@#$%^&*()_+[]\\{}|;':,./"
    "<>?\"";

// Taken unsigned, so that codes from 128 up do not compare as negative. Refused are 0 to 2, 7 to
// 13, 26, 28 to 31 and 255.
bool acceptedInName(unsigned char code) {
    if (kNameCharacters.find(static_cast<char>(code)) != std::string_view::npos) return true;
    return (code >= 3 && code <= 6) || (code >= 14 && code <= 25) || code == 27 || code == 127 ||
           (code >= 128 && code <= 254);
}

// Kept outside editTextField, so that highScoreEntry can still read the typed text after
// WindowClosed has left the field.
TextFieldState& textField = world.textField;

void refuseKey() {
    playTune(kRefusalTune);
}

void printAt(int row, int column, std::string_view text) {
    locate(row, column);
    printText(text);
}

// Works on the column where the cursor stood before this key, so it runs ahead of the edit. Phase
// 0 shows an underscore, or a blank where the text itself has one; phase 1 puts the character
// back. Enter does so too, or the cursor could stay on screen after the field returns.
void blinkCursor(int row, const std::string& key) {
    const float now = seconds();
    // The clock falls back to 0 at midnight; the blink goes on.
    if (hasPassed(now, textField.blinkTime, kBlinkSeconds)) {
        textField.blinkPhase = 1 - textField.blinkPhase;
        textField.blinkTime = now;
    }
    if (textField.blinkPhase == 0)
        printAt(row, textField.cursorColumn, textField.underCursor == '_' ? " " : "_");
    if (textField.blinkPhase == 1 || key == kKeyEnter)
        printAt(row, textField.cursorColumn,
                std::string(1, static_cast<char>(textField.underCursor)));
}

// p counts from 1, and length + 1 is the place behind the text. In "ABC" with p = 3, Backspace
// erases the B and p becomes 2; Delete erases the C and p stays. Left and Right step unchecked, so
// holdCursorInText must follow before p is used again.
void editText(const std::string& key, int maxLength) {
    std::string& text = textField.text;
    int& p = textField.p;
    const int length = static_cast<int>(text.size());
    if (key == kKeyBackspace) {
        if (p > 1) {
            text.erase(p - 2, 1);
            p -= 1;
        } else {
            refuseKey();
        }
    } else if (key == kKeyDelete) {
        if (p == length + 1) {
            refuseKey();
        } else {
            text.erase(p - 1, 1);
        }
    } else if (key.size() == 1 && acceptedInName(static_cast<unsigned char>(key[0]))) {
        if (length < maxLength) {
            text.insert(text.begin() + (p - 1), key[0]);
            p += 1;
        } else {
            refuseKey();
        }
    } else if (key == kKeyLeft) {
        p -= 1;
    } else if (key == kKeyRight) {
        p += 1;
    } else if (key == kKeyHome) {
        p = 1;
        textField.redraw = true;
    } else if (key == kKeyEnd) {
        p = length + 1;
    }
}

void holdCursorInText() {
    const int end = static_cast<int>(textField.text.size()) + 1;
    if (textField.p < 1) {
        textField.p = 1;
        refuseKey();
    }
    if (textField.p > end) {
        textField.p = end;
        refuseKey();
    }
}

// The blanks wipe what a longer text left behind. underCursor is read back after printing, at the
// new cursor column, so that blinkCursor restores the current character.
void drawTextField(int row, int column, int width) {
    const int blanks = std::max(0, width - static_cast<int>(textField.text.size()));
    printAt(row, column, textField.text);
    printText(std::string(blanks, ' '));
    textField.underCursor = charAt(row, textField.cursorColumn);
    textField.drawn = textField.text;
    textField.redraw = false;
}

// Stores a new entry at its place; -1 when the score beats no entry. An equal
// score does not displace an entry.
int insertHighScore() {
    const auto place = std::find_if(highScores.begin(), highScores.end(),
                                    [](const HighScoreEntry& e) { return e.score < game.score; });
    if (place == highScores.end()) return -1;
    // The last entry drops out. The search above relies on the order, highest first: with 900,
    // 500, 300 a new 500 lands at index 2.
    std::move_backward(place, highScores.end() - 1, highScores.end());
    *place = {game.score, game.level, ""};
    return static_cast<int>(place - highScores.begin());
}

void keepEntryAndSave(int place, std::string name) {
    highScores[place].name = std::move(name);
    selectPages(1, 0);
    saveDataFile();
}

}  // namespace

void printCentred(std::string_view text, int column) {
    // Rounded to the nearest column, halves to even.
    const double start = column - static_cast<double>(text.size()) / 2 + 1;
    // About column 40, 20 characters start at 31; 5 give 38.5 and start at 38.
    locate(0, std::max(1, roundHalfEven(start)));
    printText(text, cursorRow() <= kLastEndingRow);
}

void drawHighScoreTable(int row, int centre, int highlight, std::string_view title) {
    setTextColour(7);
    locate(row);
    printCentred(title, centre);
    locate(row + 2);
    printCentred("SCORE   LEVEL   NAME", centre);
    const int base = centre - 13;
    for (int i = 0; i < kHighScoreCount; ++i) {
        const int line = row + 3 + i;
        setTextColour(i == highlight ? 9 : 7);
        const std::string place = std::to_string(i + 1);
        // Right-aligned: with base 27, "1." starts at 28 and "10." at 27, so both dots stand in
        // 29.
        printAt(line, base + 2 - static_cast<int>(place.size()), place + ".");
        locate(line, base + 3);
        printNumber(highScores[i].score);
        locate(line, base + 13);
        printNumber(highScores[i].level);
        printAt(line, base + 20, highScores[i].name);
    }
}

void highScoreEntry() {
    const int place = insertHighScore();
    if (place < 0) return;
    // Cleared before the try block, so that a window closed before the field opens cannot store an
    // earlier entry's text.
    textField = TextFieldState{};
    std::string name;
    try {
        clearPage();
        setTextColour(7);
        drawHighScoreTable(9, 40, place, "YOU GOT A HIGH SCORE");
        showDrawingPage();
        // Drawn straight on the shown page, so the field's cursor is seen blinking.
        selectPages(0, 0);
        // Must match drawHighScoreTable: entries begin at row 9 + 3, names at column 40 - 13 + 20
        // = 47. The extra cell of width is for the cursor behind a full name.
        name = editTextField(12 + place, 47, maxNameLength, maxNameLength + 1, 9);
    } catch (const WindowClosed&) {
        // A high score is never lost: it keeps what was typed.
        keepEntryAndSave(place, textField.text.empty() ? "?" : textField.text);
        throw;
    }
    keepEntryAndSave(place, std::move(name));
}

std::string editTextField(int row, int column, int maxLength, int width, int colour) {
    WhereScope where("editTextField");
    setTextColour(colour);
    textField = TextFieldState{};
    textField.cursorColumn = column;
    textField.blinkTime = seconds();
    while (true) {
        const std::string key = readKey();
        const int columnBefore = textField.cursorColumn;
        blinkCursor(row, key);
        editText(key, maxLength);
        holdCursorInText();
        textField.cursorColumn = column + textField.p - 1;
        if (textField.text != textField.drawn || textField.cursorColumn != columnBefore ||
            textField.redraw)
            drawTextField(row, column, width);
        if (key == kKeyEnter && !textField.text.empty()) return textField.text;
        // One pass a frame: the field draws on the shown page, and nothing spins.
        frameTick();
    }
}

}  // namespace veldrox
