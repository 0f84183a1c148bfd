/*
 * Works out where the menu's titles and lists lie on the screen, and keeps the state of an open
 * menu as the pointer and the keys move through it. The boxes are never stored. BoxesSelected
 * rebuilds the chain of open boxes from the selected title and each level's selected entry, every
 * time it is asked, so widths follow the texts of the moment. PointerTrack and MenuKeyApply change
 * only the mark, the held and keyboard flags, the title and the selections, and both do nothing
 * with the lists until Begin has given a tree. Close resets everything, the chosen command
 * included, so a command is stored only after Close has run.
 */
#include "game/ui/menus/menu_tracking.h"

#include <algorithm>
#include <utility>

#include "platform/mouse.h"

namespace dh {

namespace {

// Two spare character cells are added to the longest current text: a longest text of 10 characters
// gives (10 + 2) x 8 = 96 pixels.
int32_t ListWidth(const MenuList& list, const MenuTextState& texts) {
    size_t longest = 0;
    for (const MenuEntry& entry : list.entries)
        longest = std::max(longest, MenuEntryText(entry, texts).size());
    return static_cast<int32_t>(longest + 2) * kMenuCharWidth;
}

int32_t ListHeight(const MenuList& list) {
    return static_cast<int32_t>(list.entries.size()) * kMenuEntryHeight;
}

// The sum of length + 1 of the titles before `title`, in characters.
int32_t TitleCellsBefore(const MenuTree& tree, size_t title) {
    // With titles of 1 and 5 characters, title 2 starts 2 + 6 = 8 cells in.
    int32_t cells = 0;
    for (size_t i = 0; i < title && i < tree.titles.size(); ++i)
        cells += static_cast<int32_t>(tree.titles[i].text.size()) + 1;
    return cells;
}

void Append(std::string& out, TextBytes text) {
    out.append(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace

MenuTitleSpan MenuTitlePlace(const MenuTree& tree, size_t title) {
    if (title >= tree.titles.size()) return {};
    // With 8 cells before it, the title spans x = 4 + 64 = 68 onwards; its width includes the
    // trailing blank, so neighbouring spans touch.
    return MenuTitleSpan{kMenuTitleLeft + TitleCellsBefore(tree, title) * kMenuCharWidth,
                         static_cast<int32_t>(tree.titles[title].text.size() + 1) * kMenuCharWidth};
}

MenuBox MenuPulldownPlace(const MenuTree& tree, size_t title, const MenuTextState& texts) {
    if (title >= tree.titles.size()) return {};
    const MenuList* list = tree.List(tree.titles[title].list);
    if (list == nullptr) return {};
    return MenuBox{kMenuPulldownLeft + TitleCellsBefore(tree, title) * kMenuCharWidth,
                   kMenuPulldownTop, ListWidth(*list, texts), ListHeight(*list), list};
}

MenuBox MenuFlyoutPlace(const MenuBox& parent, size_t entry, const MenuList& list,
                        const MenuTextState& texts) {
    // The flyout opens at the parent's right edge, level with the entry: entry 3 of a pull-down at
    // y = 21 opens at 21 + 48 = 69.
    return MenuBox{parent.x + parent.w, parent.y + static_cast<int32_t>(entry) * kMenuEntryHeight,
                   ListWidth(list, texts), ListHeight(list), &list};
}

bool MenuTracking::PointerTrack(const MouseState& mouse) {
    return PointerTrack(mouse.x, mouse.y, (mouse.buttons & kMouseButtonLeft) != 0);
}

bool MenuTracking::PointerTrack(int32_t x, int32_t y, bool leftHeld) {
    const bool inBar = y >= 0 && y < kMenuBarHeight;
    if (!marked_) {
        // chosen_ is cleared so that a command left from an earlier menu is not taken for this
        // one; returning false lets the pointer go on to the windows.
        if (inBar && !leftHeld && screen_.kind == OpenScreenKind::Table) {
            marked_ = true;
            chosen_ = 0;
        }
        return false;
    }
    if (tree_ == nullptr) return true;  // marked, not yet begun: nobody else hears the pointer
    if (keyboard_) {
        // The keys keep the menu until the pointer does something.
        if (x == keyPointerX_ && y == keyPointerY_ && !leftHeld) return true;
        // Any move or press ends the keyboard's hold, so from here the pull-down stays open only
        // while the button is held.
        keyboard_ = false;
    }

    const bool wasHeld = held_;
    held_ = leftHeld;
    if (inBar) {
        // Moving onto another title selects it and clears every list's selection; staying on the
        // same title keeps them.
        for (size_t t = 0; t < tree_->titles.size(); ++t) {
            const MenuTitleSpan span = MenuTitlePlace(*tree_, t);
            if (x >= span.x && x < span.x + span.w && static_cast<int32_t>(t) != title_) {
                title_ = static_cast<int32_t>(t);
                selected_.fill(-1);
            }
        }
    }
    // held_ is already set, so Boxes returns the open lists.
    if (leftHeld) {
        EntrySelect(Boxes(), x, y);
        return true;
    }
    if (wasHeld) {
        // The release, over the lists that were open while the button was held; on a separator
        // it chooses nothing, though the entry the separator's list flies out of has a command.
        const bool over = EntrySelect(BoxesSelected(), x, y) == MenuSpot::Entry;
        const uint32_t command = over ? ChainCommand(BoxesSelected()) : 0;
        // Close clears chosen_, so the command must be stored after it.
        Close();
        chosen_ = command;
        return true;
    }
    if (!inBar) Close();
    return true;
}

MenuSpot MenuTracking::EntrySelect(const MenuBoxes& boxes, int32_t x, int32_t y) {
    // The innermost list first: flyouts may lie over the lists they come from.
    for (size_t level = boxes.count; level-- > 0;) {
        const MenuBox& box = boxes.boxes[level];
        if (!box.Holds(x, y)) continue;
        // A pointer 40 pixels below the box's top lies on entry 2; the box is exactly as high as
        // its entries, so Holds keeps the row in range.
        const auto entry = static_cast<size_t>((y - box.y) / kMenuEntryHeight);
        // A separator is never selected: it keeps its line, and its list keeps no selection.
        const bool separator = entry < box.list->entries.size() &&
                               MenuEntryText(box.list->entries[entry], texts_).empty();
        selected_[level] = separator ? int16_t{-1} : static_cast<int16_t>(entry);
        // Clearing the deeper levels closes any flyout of the previously selected entry.
        for (size_t deeper = level + 1; deeper < selected_.size(); ++deeper)
            selected_[deeper] = -1;
        return separator ? MenuSpot::Separator : MenuSpot::Entry;
    }
    return MenuSpot::Outside;
}

MenuBoxes MenuTracking::Boxes() const {
    if (!PulldownOpen()) return MenuBoxes{};
    return BoxesSelected();
}

MenuBoxes MenuTracking::BoxesSelected() const {
    MenuBoxes out;
    if (tree_ == nullptr || title_ < 0) return out;
    MenuBox box = MenuPulldownPlace(*tree_, static_cast<size_t>(title_), texts_);
    // count grows before the checks, so the last box is kept; the chain ends at the depth limit,
    // an unselected level, or an entry without a flyout.
    while (box.list != nullptr && out.count < out.boxes.size()) {
        out.boxes[out.count] = box;
        const int16_t chosen = selected_[out.count];
        ++out.count;
        if (chosen < 0 || static_cast<size_t>(chosen) >= box.list->entries.size()) break;
        const MenuList* sub = tree_->List(box.list->entries[static_cast<size_t>(chosen)].submenu);
        if (sub == nullptr) break;
        box = MenuFlyoutPlace(box, static_cast<size_t>(chosen), *sub, texts_);
    }
    return out;
}

uint32_t MenuTracking::ChainCommand(const MenuBoxes& boxes) const {
    uint32_t command = 0;
    // Each level overwrites the command, so a group entry whose flyout has no selection yields 0.
    for (size_t level = 0; level < boxes.count; ++level) {
        const int16_t chosen = selected_[level];
        if (chosen < 0 || static_cast<size_t>(chosen) >= boxes.boxes[level].list->entries.size())
            break;
        command = boxes.boxes[level].list->entries[static_cast<size_t>(chosen)].command;
    }
    return command;
}

// The mark and the keyboard flag are kept; opened by key, the first title is selected at once.
void MenuTracking::Begin(const MenuTree& tree, const MenuTextState& texts) {
    tree_ = &tree;
    texts_ = texts;
    title_ = -1;
    held_ = false;
    selected_.fill(-1);
    if (keyboard_) TitleSelectByKey(0);
}

void MenuTracking::OpenByKey(int32_t x, int32_t y) {
    if (marked_ || screen_.kind != OpenScreenKind::Table) return;
    marked_ = true;
    keyboard_ = true;
    chosen_ = 0;
    keyPointerX_ = x;
    keyPointerY_ = y;
}

int16_t MenuTracking::EntryNext(const MenuList& list, int32_t from, int32_t step) const {
    const auto count = static_cast<int32_t>(list.entries.size());
    for (int32_t tried = 1; tried <= count; ++tried) {
        // The double modulo handles negative steps: with 5 entries, from 0 step -1 gives (-1 % 5 +
        // 5) % 5 = 4. Each entry is tried once, so a list of separators only returns -1.
        const int32_t at = ((from + step * tried) % count + count) % count;
        if (!MenuEntryText(list.entries[static_cast<size_t>(at)], texts_).empty())
            return static_cast<int16_t>(at);
    }
    return -1;
}

void MenuTracking::TitleSelectByKey(int32_t title) {
    if (tree_ == nullptr || tree_->titles.empty()) return;
    const auto count = static_cast<int32_t>(tree_->titles.size());
    // With 4 titles, -1 wraps to 3 and 4 wraps to 0.
    title_ = (title % count + count) % count;
    selected_.fill(-1);
    const MenuBox box = MenuPulldownPlace(*tree_, static_cast<size_t>(title_), texts_);
    if (box.list != nullptr) selected_[0] = EntryNext(*box.list, -1, 1);
}

void MenuTracking::MenuKeyApply(MenuKey key) {
    if (!marked_ || tree_ == nullptr || title_ < 0) return;
    const MenuBoxes boxes = BoxesSelected();
    if (boxes.count == 0) return;
    // The level the keys work on: the innermost list with a selection.
    size_t level = 0;
    while (level + 1 < boxes.count && selected_[level + 1] >= 0)
        ++level;
    const MenuList& list = *boxes.boxes[level].list;
    const int16_t chosen = selected_[level];
    // The flyout of the selected entry, when it has one (it is open as the box after `level`).
    const MenuList* flyout = level + 1 < boxes.count ? boxes.boxes[level + 1].list : nullptr;
    switch (key) {
        case MenuKey::Up:
        case MenuKey::Down:
            selected_[level] = EntryNext(list, chosen, key == MenuKey::Down ? 1 : -1);
            for (size_t deeper = level + 1; deeper < selected_.size(); ++deeper)
                selected_[deeper] = -1;
            return;
        case MenuKey::Right:
            if (flyout != nullptr) {
                selected_[level + 1] = EntryNext(*flyout, -1, 1);
            } else {
                TitleSelectByKey(title_ + 1);
            }
            return;
        case MenuKey::Left:
            if (level > 0) {
                // With this level cleared, the parent becomes the working level and its flyout
                // stays open.
                selected_[level] = -1;
            } else {
                TitleSelectByKey(title_ - 1);
            }
            return;
        case MenuKey::Escape:
            if (level > 0) {
                selected_[level] = -1;
            } else {
                Close();
            }
            return;
        case MenuKey::Enter: {
            if (chosen < 0) return;
            const uint32_t command = ChainCommand(boxes);
            // An entry with no command but with a flyout opens it, as Right does.
            if (command == 0 && flyout != nullptr) {
                selected_[level + 1] = EntryNext(*flyout, -1, 1);
                return;
            }
            if (command == 0) return;
            Close();
            chosen_ = command;
            return;
        }
    }
}

uint32_t MenuTracking::ChosenTake() {
    return std::exchange(chosen_, 0u);
}

void MenuTracking::Close() {
    marked_ = false;
    held_ = false;
    keyboard_ = false;
    chosen_ = 0;
    title_ = -1;
    selected_.fill(-1);
    tree_ = nullptr;
    texts_ = MenuTextState{};  // its sources lived as long as the opened menu
}

std::string MenuPathText(const MenuTracking& menu) {
    std::string out;
    const MenuTree* tree = menu.Tree();
    if (tree == nullptr || menu.SelectedTitle() < 0) return out;
    Append(out, tree->titles[static_cast<size_t>(menu.SelectedTitle())].text);
    // Only the lists shown now are followed, so a selected but closed title yields just its title.
    const MenuBoxes open = menu.Boxes();
    for (size_t level = 0; level < open.count; ++level) {
        const int16_t chosen = menu.SelectedEntry(level);
        if (chosen < 0 || static_cast<size_t>(chosen) >= open.boxes[level].list->entries.size())
            break;
        out += " > ";
        Append(out, MenuEntryText(open.boxes[level].list->entries[static_cast<size_t>(chosen)],
                                  menu.Texts()));
    }
    return out;
}

std::string MenuOpenListText(const MenuTracking& menu) {
    std::string out;
    const MenuBoxes open = menu.Boxes();
    if (open.count == 0) return out;
    // Separators appear as empty parts between the " | " joins.
    const MenuList& list = *open.boxes[open.count - 1].list;
    for (size_t i = 0; i < list.entries.size(); ++i) {
        if (i > 0) out += " | ";
        Append(out, MenuEntryText(list.entries[i], menu.Texts()));
    }
    return out;
}

}  // namespace dh
