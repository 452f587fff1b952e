#pragma once

// Thread-safety: main thread.

#include <filesystem>
#include <optional>
#include <string>

namespace velora {

// The system's open and save panels, each shown as a window of its own until it closes.
class FilePanels {
  public:
    virtual ~FilePanels() = default;
    // One existing file of any type; none when the user cancels.
    [[nodiscard]] virtual std::optional<std::filesystem::path> chooseFileToOpen(
        const std::string& title) = 0;
    // Where to save, proposing no name; none when the user cancels.
    [[nodiscard]] virtual std::optional<std::filesystem::path> chooseFileToSave(
        const std::string& title) = 0;
};

// The panels as Qt's file dialogs.
class QtFilePanels final : public FilePanels {
  public:
    [[nodiscard]] std::optional<std::filesystem::path> chooseFileToOpen(
        const std::string& title) override;
    [[nodiscard]] std::optional<std::filesystem::path> chooseFileToSave(
        const std::string& title) override;
};

}  // namespace velora
