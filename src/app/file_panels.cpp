#include "app/file_panels.hpp"

#include <QApplication>
#include <QFileDialog>

namespace velora {
namespace {

std::optional<std::filesystem::path> chosen(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return std::filesystem::path(path.toStdString());
}

}  // namespace

std::optional<std::filesystem::path> QtFilePanels::chooseFileToOpen(const std::string& title) {
    return chosen(QFileDialog::getOpenFileName(nullptr, QString::fromStdString(title)));
}

std::optional<std::filesystem::path> QtFilePanels::chooseFileToSave(const std::string& title) {
    return chosen(QFileDialog::getSaveFileName(nullptr, QString::fromStdString(title)));
}

}  // namespace velora
