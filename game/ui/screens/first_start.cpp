#include "game/ui/screens/first_start.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/dialogs/dialog_picture.h"
#include "game/ui/game_session.h"
#include "game/ui/install/install_run.h"
#include "game/ui/screens/dialog.h"
#include "game/ui/settings/settings.h"
#include "game/ui/texts/dialog_texts.h"
#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/image_load.h"
#include "platform/bytes.h"
#include "platform/cp437_utf8.h"
#include "platform/keyboard.h"
#include "platform/ticks.h"

namespace dh {

namespace {

constexpr char kParchment[] = "Pergament.bmp";
constexpr int32_t kQuestionYStep = 60;
constexpr int32_t kKeysBelowQuestion = 184;
constexpr int32_t kProgressYStep = 140;
constexpr uint32_t kProgressFrameMs = 16;
constexpr int32_t kFlagX = 60, kFlagGap = 65, kFlagY = 20;
// Where the destination goes when the player's data folder is unknown (no home folder).
constexpr char kFallbackDestination[] = "/tmp/Deckhaven/";
// Stands on the line for a character of the offered folder that code page 437 lacks: the check
// refuses it as a control character, so the player has to type what is meant.
constexpr uint8_t kUnshownCharacter = 0x7F;

struct Flag {
    Image normal;
    Image over;  // shown while the pointer is on the flag
    Language language;
    int32_t x = 0;  // in the picture
};

struct FirstStartDialog {
    OpenDialog& dialog;
    std::array<Flag, 2> flags;
    std::vector<uint8_t> path;  // code page 437, ended by the first zero
    LineEditField field;
    int32_t lineY = 0;
    int hovered = -1;  // the flag under the pointer, -1 for none
    bool refused = false;
    bool failed = false;  // an installation was tried and nothing could be installed
    // The file of the last progress frame (none before the first) and when it ended
    // (TickCountRead).
    std::optional<std::string> progressFile{};
    uint32_t progressAt = 0;
};

TextBytes PathShown(const FirstStartDialog& start) {
    return BytesBeforeZero(start.path);
}

// The master afresh from the picture file with the texts of the dialog's language; the y of the
// input line.
void TextsDraw(FirstStartDialog& start) {
    OpenDialog& dialog = start.dialog;
    if (Image fresh = DialogPictureLoad(kParchment);
        fresh && dialog.master && fresh.Bytes().size() == dialog.master.Bytes().size()) {
        dialog.master = std::move(fresh);
    }
    const Language language = dialog.session.settings.TextLanguage();
    const std::array<DialogTextRecord, 1> question = {
        DialogTextRecord{TextPick(DialogText::InstallQuestion, language), true, 0, kQuestionYStep}};
    start.lineY = DialogTextDraw(dialog, question);
    const std::array<DialogTextRecord, 1> keys = {DialogTextRecord{
        TextPick(DialogText::InstallKeys, language), true, 0, start.lineY + kKeysBelowQuestion}};
    DialogTextDraw(dialog, keys);
}

// The shown picture: the master, the flags (the hovered one in its bright form), the input line
// and, after a refused destination, the reason below it.
void ShownDraw(FirstStartDialog& start) {
    OpenDialog& dialog = start.dialog;
    DialogRefresh(dialog);
    if (!dialog.shown) return;
    std::array<uint8_t, 2 * kTableImageRecord + kTableEndMark> records{};
    DrawListWriter list(records);
    for (size_t i = 0; i < start.flags.size(); ++i) {
        const Flag& flag = start.flags[i];
        const Image& picture =
            static_cast<int>(i) == start.hovered && flag.over ? flag.over : flag.normal;
        if (!picture) continue;
        list.Image(static_cast<int16_t>(flag.x), kFlagY, picture.Width(), picture.Height(),
                   picture.Object(), 0);
    }
    DrawList(records, dialog.shown.View());
    DialogEditLineDraw(dialog, PathShown(start), start.field.cursor, start.lineY, 0);
    if (start.refused) {
        const Language language = dialog.session.settings.TextLanguage();
        const std::array<DialogTextRecord, 1> reason = {
            DialogTextRecord{TextPick(DialogText::InstallRefused, language), true, 0,
                             start.lineY + 2 * kDialogLineHeight}};
        DialogTextDraw(dialog.shown.View(), reason, dialog.session.dialogs.fonts);
    }
}

// The flag under the pointer (table-window coordinates), or -1.
int FlagAt(const FirstStartDialog& start, int32_t px, int32_t py) {
    for (size_t i = 0; i < start.flags.size(); ++i) {
        const Flag& flag = start.flags[i];
        if (!flag.normal) continue;
        const int32_t x = start.dialog.x + flag.x, y = start.dialog.y + kFlagY;
        if (px >= x && py >= y && px < x + static_cast<int32_t>(flag.normal.Width()) &&
            py < y + static_cast<int32_t>(flag.normal.Height())) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void FlagsLoad(FirstStartDialog& start) {
    start.flags[0] = Flag{ImageLoad("Deutsch_tiny.tga", 0), ImageLoad("DeutschOver_tiny.tga", 0),
                          Language::German, kFlagX};
    const int32_t width = start.flags[0].normal ? start.flags[0].normal.Width() : 32;
    start.flags[1] = Flag{ImageLoad("English_tiny.tga", 0), ImageLoad("EnglishOver_tiny.tga", 0),
                          Language::English, width + kFlagGap};
}

// The progress on the parchment: the text, then the file being copied, both centred. The copy
// reports every 64 KiB; a frame is shown when a file starts and then once the copy has had a
// frame's time since the last frame ended, so that a large file goes at the disk's pace and not
// one step per frame (where a frame takes longer than a step, every step would otherwise wait).
void ProgressShow(FirstStartDialog& start, const char* source) {
    OpenDialog& dialog = start.dialog;
    const char* file = source != nullptr ? source : "";
    if (start.progressFile && *start.progressFile == file &&
        TickCountRead() - start.progressAt < kProgressFrameMs) {
        return;
    }
    start.progressFile = file;
    start.progressAt = TickCountRead();
    DialogRefresh(dialog);
    if (!dialog.shown) return;
    // File names are UTF-8, the font draws code page 437.
    std::vector<uint8_t> name = Utf8ToCp437(file, '?');
    name.push_back(0);
    const Language language = dialog.session.settings.TextLanguage();
    const std::array<DialogTextRecord, 2> records = {
        DialogTextRecord{TextPick(DialogText::InstallProgress, language), true, 0, kProgressYStep},
        DialogTextRecord{name, true, 0, 0}};
    DialogTextDraw(dialog.shown.View(), records, dialog.session.dialogs.fonts);
    DialogFrame(dialog);
    start.progressAt = TickCountRead();
}

std::string DestinationDefault() {
    return InstallDefaultDestination().value_or(kFallbackDestination);
}

}  // namespace

FirstStartOutcome FirstStart(GameSession& session) {
    if (SettingsExists()) return FirstStartOutcome::Play;
    std::unique_ptr<BlankTable> blank = BlankTableMake();
    std::unique_ptr<OpenDialog> opened =
        DialogOpen(session, kParchment, "first-start", DialogBackdrop{blank->records});
    blank.reset();  // the still holds the cloth now
    FirstStartDialog start{.dialog = *opened, .flags = {}, .path = {}, .field = {}};
    FlagsLoad(start);
    TextsDraw(start);

    // The offer whole, with room for at least one zero behind it.
    const std::vector<uint8_t> destination = Utf8ToCp437(DestinationDefault(), kUnshownCharacter);
    start.path.assign(std::max(kInstallDestinationLimit, destination.size() + 1), 0);
    std::copy(destination.begin(), destination.end(), start.path.begin());
    start.field.text = start.path;
    start.field.visibleWidth = kInstallDestinationLimit;
    start.field.redraw = [&start] { ShownDraw(start); };
    ShownDraw(start);

    WindowObject& window = *session.window;
    bool install = false;
    for (;;) {
        if (!DialogFrame(start.dialog)) break;  // the run ends: nothing is installed
        const int hovered = FlagAt(start, window.pointerX, window.pointerY);
        bool redraw = hovered != start.hovered;
        start.hovered = hovered;
        DialogClickTake(start.dialog);  // presses only count on the flags, while held
        if (hovered >= 0 && window.buttons == 1) {
            const Language chosen = start.flags[static_cast<size_t>(hovered)].language;
            if (session.settings.TextLanguage() != chosen) {
                session.settings.TextLanguageSet(chosen);  // not saved by this copy
                TextsDraw(start);
                redraw = true;
            }
        }
        const uint8_t key = LineEditKey(start.field);
        if (key == kScanEscape) break;
        if (key == kScanEnter) {
            const std::string typed = Cp437ToUtf8(PathShown(start));
            if (InstallDestinationCheck(typed) == InstallDestinationProblem::None) {
                const InstallResult result =
                    InstallRun(typed, session.settings.TextLanguage(),
                               [&start](uint32_t, uint32_t, const char* source) {
                                   ProgressShow(start, source);
                               });
                if (result.recordCreated) {
                    install = true;
                    break;
                }
                start.failed = true;  // not even its record could be written: nothing went there
            }
            start.refused = true;  // the line stays for another destination
            redraw = true;
        } else if (key != 0 && start.refused) {
            start.refused = false;  // the player is correcting the line
            redraw = true;
        }
        if (redraw) ShownDraw(start);
    }
    DialogClose(std::move(opened));
    if (install) return FirstStartOutcome::Installed;
    return start.failed ? FirstStartOutcome::NotInstalled : FirstStartOutcome::Cancelled;
}

}  // namespace dh
