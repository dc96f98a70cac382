#pragma once
// The high-score table on screen, the entry of a new high score and the one-line
// text field in which the name is typed.
#include <string>
#include <string_view>

namespace veldrox {

// The tune of a key the text field refuses.
inline constexpr std::string_view kRefusalTune = "MF T255 L64 MS O1 g";

// Prints text on the cursor's row, centred about column.
void printCentred(std::string_view text, int column);
// The title and the ten entries centred about column centre from text row row;
// entry highlight (-1 for none) in colour 9.
void drawHighScoreTable(int row, int centre, int highlight, std::string_view title);
// After a lost game: enters score and level with the player's name when they
// beat an entry, and saves the data file. A window closed meanwhile still keeps
// the entry, with the name typed so far ("?" for none).
void highScoreEntry();
// A one-line field at a text cell; returns its text once Enter is pressed on a
// text that is not empty.
std::string editTextField(int row, int column, int maxLength, int width, int colour);

}  // namespace veldrox
