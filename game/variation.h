// The nine variations and the layout record of the one being played.
//
// Each variation is one row of two constant tables: its rules (deck, deal pattern, pile counts,
// the three rule operations and the two flags) and its look (background picture, pile positions,
// button placement). ChooseVariation copies the look into the TableLayout; the deal of NewGame
// copies the rules. Nothing else writes the layout, except the card-set gap that a card set brings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace dh {

enum class Variation : uint8_t {
    Klondike = 0,
    Spider4 = 1,
    Spider1 = 2,
    Spider2 = 3,
    BlackWidow = 4,
    Spiderette = 5,
    BabySpiderette = 6,
    DoubleKlondike = 7,
    WillOTheWisp = 8,
};
inline constexpr uint32_t kVariationCount = 9;

// What a click on the stock does.
enum class StockAction : uint8_t { DrawOrRedeal, DealRow };
// What runs after every press and every drop.
enum class AfterMoveCheck : uint8_t { None, RemoveRunsSameSuit, RemoveRunsAnySuit };
// Which face-up cards from a clicked card upwards may be lifted together.
enum class LiftCheck : uint8_t { LiftAny, LiftSameSuitRun, LiftAnySuitRun };

enum class DeckKind : uint8_t { OneDeck, TwoDecks, SpiderOneSuit, SpiderTwoSuits };
enum class DealPattern : uint8_t {
    Staircase,  // pile i (1..n): i - 1 face down, 1 face up
    ThreeEach,  // every pile: 2 face down, 1 face up
    Spider,     // piles 1-4: 5 down + 1 up; piles 5-10: 4 down + 1 up
};

struct VariationRules {
    DeckKind deck;
    DealPattern pattern;
    uint8_t workPileCount;
    uint8_t targetCount;
    StockAction stockAction;
    LiftCheck liftCheck;
    AfterMoveCheck afterMoveCheck;
    bool alternateColours;
    bool kingOnEmpty;
};

// x0, y0, dy, dx of the six game buttons; x, y and vertical step of the two card-set buttons.
struct ButtonPlacement {
    uint32_t x0, y0, dy, dx, setX, setY, setStep;
    friend constexpr bool operator==(const ButtonPlacement&, const ButtonPlacement&) = default;
};

struct VariationLook {
    const char* background;
    uint32_t stockX;
    std::optional<uint32_t> targetsX;  // only where the variation has target piles
    uint32_t workX;
    uint32_t baseGap;
    ButtonPlacement buttons;
};

inline constexpr std::array<VariationRules, kVariationCount> kVariationRules{{
    {DeckKind::OneDeck, DealPattern::Staircase, 7, 4, StockAction::DrawOrRedeal, LiftCheck::LiftAny,
     AfterMoveCheck::None, true, true},
    {DeckKind::TwoDecks, DealPattern::Spider, 10, 0, StockAction::DealRow,
     LiftCheck::LiftSameSuitRun, AfterMoveCheck::RemoveRunsSameSuit, false, false},
    {DeckKind::SpiderOneSuit, DealPattern::Spider, 10, 0, StockAction::DealRow,
     LiftCheck::LiftSameSuitRun, AfterMoveCheck::RemoveRunsSameSuit, false, false},
    {DeckKind::SpiderTwoSuits, DealPattern::Spider, 10, 0, StockAction::DealRow,
     LiftCheck::LiftSameSuitRun, AfterMoveCheck::RemoveRunsSameSuit, false, false},
    {DeckKind::TwoDecks, DealPattern::Spider, 10, 0, StockAction::DealRow,
     LiftCheck::LiftAnySuitRun, AfterMoveCheck::RemoveRunsAnySuit, false, false},
    {DeckKind::OneDeck, DealPattern::Staircase, 7, 0, StockAction::DealRow,
     LiftCheck::LiftSameSuitRun, AfterMoveCheck::RemoveRunsSameSuit, false, false},
    {DeckKind::OneDeck, DealPattern::Staircase, 7, 0, StockAction::DealRow,
     LiftCheck::LiftAnySuitRun, AfterMoveCheck::RemoveRunsSameSuit, false, false},
    {DeckKind::TwoDecks, DealPattern::Staircase, 9, 8, StockAction::DrawOrRedeal,
     LiftCheck::LiftAny, AfterMoveCheck::None, true, true},
    {DeckKind::OneDeck, DealPattern::ThreeEach, 7, 0, StockAction::DealRow,
     LiftCheck::LiftSameSuitRun, AfterMoveCheck::RemoveRunsSameSuit, false, false},
}};

inline constexpr ButtonPlacement kButtonsLeftColumn{20, 200, 80, 0, 935, 200, 80};
inline constexpr ButtonPlacement kButtonsTopRow{200, 20, 0, 80, 935, 20, 80};

inline constexpr std::array<VariationLook, kVariationCount> kVariationLooks{{
    {"Back.bmp", 170, 470, 123, 25, kButtonsLeftColumn},
    {"Blank.bmp", 17, std::nullopt, 17, 10, kButtonsTopRow},
    {"Blank.bmp", 17, std::nullopt, 17, 10, kButtonsTopRow},
    {"Blank.bmp", 17, std::nullopt, 17, 10, kButtonsTopRow},
    {"Blank.bmp", 17, std::nullopt, 17, 10, kButtonsTopRow},
    {"Back.bmp", 170, std::nullopt, 123, 25, kButtonsLeftColumn},
    {"Back.bmp", 170, std::nullopt, 123, 25, kButtonsLeftColumn},
    {"Blank.bmp", 17, 227, 88, 5, {10, 200, 80, 0, 945, 200, 80}},
    {"Back.bmp", 170, 470, 123, 25, kButtonsLeftColumn},
}};

constexpr const VariationRules& RulesOf(Variation v) {
    return kVariationRules[static_cast<uint8_t>(v)];
}
constexpr const VariationLook& LookOf(Variation v) {
    return kVariationLooks[static_cast<uint8_t>(v)];
}
constexpr bool IsKlondikeFamily(Variation v) {
    return RulesOf(v).targetCount != 0;
}

// Menu commands 18..26 choose the variations in this order (the menu lists Spider with two suits
// before the one-suit game).
inline constexpr std::array<Variation, kVariationCount> kVariationOfMenuCommand{
    Variation::Klondike,       Variation::Spider4,        Variation::Spider2,
    Variation::Spider1,        Variation::BlackWidow,     Variation::Spiderette,
    Variation::BabySpiderette, Variation::DoubleKlondike, Variation::WillOTheWisp};

struct TableRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    friend constexpr bool operator==(const TableRect&, const TableRect&) = default;
};

inline constexpr uint32_t kButtonCount = 8;

// The layout of the table being played. Before any variation is chosen it holds Klondike's values.
struct TableLayout {
    uint32_t stockX = 170;
    uint32_t targetsX = 470;
    uint32_t workX = 123;
    uint32_t cardSetGap = 0;  // 0 or 2, set by the card set's format
    uint32_t baseGap = 25;
    uint32_t workGap = 25;  // baseGap + cardSetGap
    uint32_t workPileCount = 7;
    uint32_t targetCount = 4;
    bool alternateColours = true;
    bool kingOnEmpty = true;
    StockAction stockAction = StockAction::DrawOrRedeal;
    AfterMoveCheck afterMoveCheck = AfterMoveCheck::None;
    LiftCheck liftCheck = LiftCheck::LiftAny;
    ButtonPlacement buttonPlacement = kButtonsLeftColumn;
    // Undo, Redo, Finish, New game, Pause, Exit, next card set, previous card set.
    std::array<TableRect, kButtonCount> buttonRects{};

    friend bool operator==(const TableLayout&, const TableLayout&) = default;
};

// Copies a variation's look into the layout and recomputes the work-pile gap and the eight button
// rectangles for buttons of the given size.
void LayoutApplyLook(TableLayout& layout, Variation v, uint32_t buttonWidth, uint32_t buttonHeight);
// A card set brings its extra gap (0 or 2); the gap in use follows at once.
void LayoutSetCardSetGap(TableLayout& layout, uint32_t cardSetGap);
// Copies a variation's rule fields into the layout (the first step of every deal).
void LayoutApplyRules(TableLayout& layout, Variation v);

}  // namespace dh
