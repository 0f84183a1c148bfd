// A scratch folder that is also the home folder: HOME points into it and the XDG variables are
// unset (or set by the test), so shell integration and installations land there; everything is
// put back afterwards.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "tests/platform/file_fixture.h"

namespace dh::testing {

class TemporaryHome : public ScratchFolder {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
        home_ = (root_ / "home").string();
        std::filesystem::create_directories(home_);
        setenv("HOME", home_.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        ScratchFolder::TearDown();
    }

    std::string home_;

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace dh::testing
