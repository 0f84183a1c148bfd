// Tracking the pointer through the menus, and where the menus lie on the screen.
//
// MenuTracking is the pointer tracker of the screen update (gfx/screen.h). While the table is
// the open screen it only watches: the pointer in the title bar (screen rows 0..19) with no
// button held sets the menu-open mark, which the main loop finds at the end of its pass
// (MenuRunIfOpened, game/ui/screens/menu_poll.h). From then on, until the mark is cleared, it takes
// the pointer, so no window hears of it:
//   - the title under the pointer becomes the selected title; while the left button is held its
//     pull-down is open, otherwise the title stays selected but closed;
//   - the entry under the pointer becomes its list's selected entry; an entry with a list of its
//     own opens that list to the right, its first entry level with the selected one. A separator
//     (an entry without text) is never selected: under the pointer it leaves its list with no
//     selected entry and keeps its line;
//   - releasing the button over an entry of an open list chooses the command of the deepest
//     selected entry (none for a group entry such as "Klondike"); releasing it on a separator or
//     anywhere else, or leaving the title bar with no list open, closes the menu with no command.
// The mark is never set while a button is held, so cards dragged into the title bar do not open
// the menu and lose their release to it.
//
// The keyboard opens the same menu (OpenByKey, F10 on the table): the first title's pull-down
// opens with its first entry selected, and MenuKeyApply walks it: Left and Right between the
// titles, Up and Down along the innermost list with a selection (separators skipped), Right (or
// Enter) into the flyout of a selected entry that has one, Left (or Escape) back out of it, Enter
// chooses the deepest selected entry's command, Escape on the pull-down closes the menu. The
// lists stay open without a held button until the pointer moves or a button changes; from then on
// the pointer drives the menu as above.
//
// Geometry, in screen pixels: titles from x = 4, each (length + 1) x 8 wide; a pull-down at
// x = 8 + 8 x (the sum of length + 1 of the titles before it), y = 21, (longest text + 2) x 8
// wide, 16 pixels per entry.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/ui/menus/menu_tree.h"
#include "game/ui/open_screen.h"
#include "gfx/screen.h"

namespace dh {

inline constexpr int32_t kMenuBarHeight = 20;
inline constexpr int32_t kMenuTitleLeft = 4;
inline constexpr int32_t kMenuPulldownLeft = 8;
inline constexpr int32_t kMenuPulldownTop = 21;
inline constexpr int32_t kMenuEntryHeight = 16;
inline constexpr int32_t kMenuCharWidth = 8;
// Pull-down, group flyout, variation flyout, rules flyout.
inline constexpr size_t kMenuDepthMax = 4;

struct MenuBox {
    int32_t x = 0, y = 0, w = 0, h = 0;
    const MenuList* list = nullptr;

    bool Holds(int32_t px, int32_t py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }
};

// The open lists, outermost first.
struct MenuBoxes {
    std::array<MenuBox, kMenuDepthMax> boxes{};
    size_t count = 0;
};

// A title's place in the bar: [x, x + w).
struct MenuTitleSpan {
    int32_t x = 0, w = 0;
};
MenuTitleSpan MenuTitlePlace(const MenuTree& tree, size_t title);
// Where the title's pull-down opens (its width follows the texts shown now).
MenuBox MenuPulldownPlace(const MenuTree& tree, size_t title, const MenuTextState& texts);
// The list beside entry `entry` of `parent`.
MenuBox MenuFlyoutPlace(const MenuBox& parent, size_t entry, const MenuList& list,
                        const MenuTextState& texts);

// The keys the menu answers while the keyboard drives it.
enum class MenuKey : uint8_t { Left, Right, Up, Down, Enter, Escape };

// What lies under the pointer in the open lists.
enum class MenuSpot : uint8_t { Outside, Separator, Entry };

class MenuTracking : public PointerTracker {
  public:
    // `screen` tells whether the table is showing: only then does the title bar open the menu.
    explicit MenuTracking(const OpenScreen& screen) : screen_(screen) {}

    bool PointerTrack(const MouseState& mouse) override;
    // The same for a pointer at (x, y) with the left button held or not.
    bool PointerTrack(int32_t x, int32_t y, bool leftHeld);

    // Sets the menu-open mark from the keyboard while the table shows, with the pointer at
    // (x, y); the menu then stays open under the keys until the pointer moves away from there.
    void OpenByKey(int32_t x, int32_t y);
    // The keyboard drives the open menu (opened by key and the pointer still).
    bool KeyDriven() const { return keyboard_; }
    // One key of the keyboard-driven menu; choosing an entry clears the mark with its command.
    void MenuKeyApply(MenuKey key);

    // Whether the pointer asked for the menu to open (the menu-open mark), until it is cleared.
    bool OpenRequested() const { return marked_; }
    // Starts tracking the marked menu over `tree` with the texts of the moment; the sources
    // `texts` points at must last until the mark is cleared.
    void Begin(const MenuTree& tree, const MenuTextState& texts);
    // The command chosen when the mark was cleared (0: none), taken once.
    uint32_t ChosenTake();
    // Clears the mark and every selection with no command.
    void Close();

    const MenuTree* Tree() const { return tree_; }
    const MenuTextState& Texts() const { return texts_; }
    int32_t SelectedTitle() const { return title_; }
    bool PulldownOpen() const { return (held_ || keyboard_) && tree_ != nullptr && title_ >= 0; }
    // The selected entry of each open list, -1 for none.
    int16_t SelectedEntry(size_t level) const {
        return level < selected_.size() ? selected_[level] : int16_t{-1};
    }
    MenuBoxes Boxes() const;

  private:
    // The lists of the selected title and entries, whether or not the button holds them open.
    MenuBoxes BoxesSelected() const;
    uint32_t ChainCommand(const MenuBoxes& boxes) const;
    // Selects the entry under the pointer in the innermost of `boxes` that holds it (a separator
    // there clears that list's selection instead); what was under the pointer.
    MenuSpot EntrySelect(const MenuBoxes& boxes, int32_t x, int32_t y);
    // The keyboard's selection: the title `title` with its pull-down's first entry selected.
    void TitleSelectByKey(int32_t title);
    // The next entry of `list` from `from` in direction `step` (+1 or -1) that is not a
    // separator, wrapping round; -1 when the list has none.
    int16_t EntryNext(const MenuList& list, int32_t from, int32_t step) const;

    const OpenScreen& screen_;
    bool marked_ = false;
    bool held_ = false;
    bool keyboard_ = false;
    int32_t keyPointerX_ = 0, keyPointerY_ = 0;
    uint32_t chosen_ = 0;
    int32_t title_ = -1;
    std::array<int16_t, kMenuDepthMax> selected_{-1, -1, -1, -1};
    const MenuTree* tree_ = nullptr;
    MenuTextState texts_;
};

// What is open, for the headless driver: the selected title and entries as code page 437 bytes
// joined by " > ", and the entries of the innermost open list joined by " | " (empty when no list
// is open).
std::string MenuPathText(const MenuTracking& menu);
std::string MenuOpenListText(const MenuTracking& menu);

}  // namespace dh
