// The first start: a copy of the game that finds no settings file beside it has not been
// installed yet, so instead of a game it shows the first-start dialog and installs itself.
//
// The dialog stands on the parchment over the empty cloth: the question, an input line holding
// the destination (the player's data folder + "/Deckhaven/" to start with, at most 100
// characters, edited with the keyboard's line editor), the keys below, and two flags at the top
// that choose the language while the left button is held on them (the text is drawn anew in that
// language at once; nothing is saved, the installed copy gets the language in its settings file).
// Enter installs into the folder on the line, Escape leaves without installing anything. A
// destination the installation cannot take (too long, no absolute path, a control character or
// "%", a folder the player cannot write, one where not even the uninstall record can be written)
// is not installed into: the dialog says so and the line stays open for a correction. The line is
// code page 437, as typed and drawn; the folder gets the same characters in UTF-8. The offered
// destination is put on the line whole, however long: a line that shows less than the folder
// would install somewhere the player never saw, so an offer that is too long is refused like a
// typed one.
//
// While the files are copied the parchment names each one under the progress text. Either way the
// program then ends; the installed copy is what the player starts next.
#pragma once

namespace dh {

struct GameSession;

enum class FirstStartOutcome : unsigned char {
    Play,       // the settings file is there: the game starts
    Installed,  // the dialog ran and the files were installed
    Cancelled,  // the player left the dialog (Escape, or the window closed)
    // The player asked for an installation, none could be made, and the dialog was left: the
    // program ends as a failure.
    NotInstalled,
};

FirstStartOutcome FirstStart(GameSession& session);

}  // namespace dh
