// The contact sheet: every picture of the archive on one PNG for review, read back from the files
// the build wrote (so it shows the shipped bytes): the cards over the table as the game draws
// them, full-size cards, the buttons, the dialog pictures with sample text in the dialog style,
// flags, cursors with all their frames, and each font.
#pragma once

#include <string>

namespace dh::assets {

bool ContactSheetWrite(const std::string& outDir, const std::string& pngPath);

}  // namespace dh::assets
