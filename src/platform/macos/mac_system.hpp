#pragma once

// Thread-safety: InputAccess, KeyboardLayout and SystemHotKeys on the main thread; Log on
// any thread.
//
// The small ports over C interfaces of the system: IOKit's HID access, the unified log,
// the keyboard layout and the symbolic hot keys.

#include <memory>

#include "platform/input_access.hpp"
#include "platform/keyboard_layout.hpp"
#include "platform/log.hpp"
#include "platform/system_hot_keys.hpp"

namespace velora::macos {

class MacInputAccess final : public InputAccess {
  public:
    [[nodiscard]] AccessType checkAccess() override;
    bool requestAccess() override;
    [[nodiscard]] SecureInput secureInput() override;
};

// One os_log handle for the category, made once.
class MacLog final : public Log {
  public:
    explicit MacLog(LogCategory category);
    ~MacLog() override;
    MacLog(const MacLog&) = delete;
    MacLog& operator=(const MacLog&) = delete;

    [[nodiscard]] bool isEnabled(LogLevel level) const override;
    void write(LogLevel level, std::string_view message) override;

  private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

class MacKeyboardLayout final : public KeyboardLayout {
  public:
    [[nodiscard]] std::string textOfKey(std::uint16_t keyCode) const override;
};

class MacSystemHotKeys final : public SystemHotKeys {
  public:
    [[nodiscard]] std::vector<HotKey> enabledHotKeys() const override;
};

}  // namespace velora::macos
