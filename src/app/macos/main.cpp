// Velora on a Mac: the settings application and its engine over the macOS adapters.
#include <QApplication>
#include <QDir>
#include <memory>

#include "app/app_delegate.hpp"
#include "app/file_panels.hpp"
#include "app/macos/application_hooks.hpp"
#include "app/macos/desktop.hpp"
#include "platform/system_values.hpp"
#include "ui/qt_alerts.hpp"

int main(int argc, char** argv) {
    using namespace velora;
    // Before the application object, so that Qt hands the delegate messages on to it.
    MacApplicationHooks hooks;
    QApplication application(argc, argv);
    QApplication::setApplicationName("Velora");
    QApplication::setOrganizationDomain("velora.app");
    QApplication::setApplicationVersion(VELORA_VERSION);
    // Closing the settings window leaves the engine running; only Quit ends the application.
    QApplication::setQuitOnLastWindowClosed(false);

    // Made before the desktop, so that it outlives the event tap's threads: they hand every
    // event to it.
    QtMainQueue queue;
    QtAlerts alerts;
    MacAppDesktop desktop(alerts,
                          LRPluginLocations{defaultModulesFolder(QDir::homePath().toStdString()),
                                            bundleResourceFolder()});
    QtFilePanels panels;
    auto delegate = std::make_unique<AppDelegate>(desktop.ports(), queue, panels);
    hooks.setHandlers(
        ApplicationHookHandlers{.reopen = [&delegate] { delegate->handleReopen(); },
                                .openURLs =
                                    [&delegate](const std::vector<std::string>& urls) {
                                        if (auto url = answerURLOfBatch(urls))
                                            delegate->openURLs({*url});
                                    }});

    MacApplicationHooks::forceDarkAppearance();
    delegate->willFinishLaunching(application);
    delegate->didFinishLaunching();
    const int status = QApplication::exec();
    // As on every platform: let posted work run before the core goes, and the tap's
    // thread find no engine.
    QCoreApplication::processEvents();
    hooks.setHandlers({});
    delegate.reset();
    QCoreApplication::processEvents();
    return status;
}
