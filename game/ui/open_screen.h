// What covers the table at the moment: nothing, the menu, a message box or the pause. The modal
// screens set it while they run; the headless driver prints it, so that scripts and tests can see
// which screen their input reaches.
#pragma once

#include <cstdint>

namespace dh {

enum class OpenScreenKind : uint8_t { Table, Menu, Dialog, Pause };

struct OpenScreen {
    OpenScreenKind kind = OpenScreenKind::Table;
    // The message box's name while kind is Dialog ("logo", "about", "victory", ...).
    const char* dialog = "";
};

// Sets the open screen for its lifetime and puts the one before back afterwards.
class OpenScreenScope {
  public:
    OpenScreenScope(OpenScreen& slot, OpenScreenKind kind, const char* dialog = "")
        : slot_(slot), before_(slot) {
        slot_ = OpenScreen{kind, dialog};
    }
    ~OpenScreenScope() { slot_ = before_; }
    OpenScreenScope(const OpenScreenScope&) = delete;
    OpenScreenScope& operator=(const OpenScreenScope&) = delete;

  private:
    OpenScreen& slot_;
    OpenScreen before_;
};

}  // namespace dh
