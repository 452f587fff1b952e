// The settings window: where it opens, the on/off switch and the remembered tab.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "platform/simulated/memory_user_defaults.hpp"
#include "ui/defaults_binding.hpp"
#include "ui/main_window.hpp"
#include "ui/segmented_button.hpp"
#include "ui/segmented_control.hpp"
#include "ui/segmented_control_representable.hpp"
#include "ui/switch_button.hpp"

namespace velora {
namespace {

// Stand-ins for the three tabs: a label naming the tab.
QWidget* makeTab(int index) {
    auto* tab = new QLabel(MainView::tabTitles().at(index));
    tab->setObjectName("tab:" + MainView::tabTitles().at(index));
    return tab;
}

QString shownTab(const MainWindow& window) {
    auto* tab = window.mainView()->tabArea()->currentTab();
    return tab != nullptr ? tab->objectName() : QString();
}

std::vector<bool> highlighted(const MainWindow& window) {
    const auto& control = *window.mainView()->tabArea()->switcher()->control();
    std::vector<bool> result;
    for (qsizetype i = 0; i < control.segmentCount(); ++i)
        result.push_back(control.segment(i)->backgroundColor() ==
                         std::optional(control.selectedColor()));
    return result;
}

}  // namespace

class MainWindowTest final : public QObject {
    Q_OBJECT

    Observable<bool> engineEnabled{true};
    MemoryUserDefaults defaults;

    std::unique_ptr<MainWindow> makeWindow() {
        return std::make_unique<MainWindow>(
            Binding<bool>::of(engineEnabled),
            userDefaultsIntegerBinding(defaults, "SettingsTabSelection", 0), makeTab);
    }

  private slots:
    void init() {
        engineEnabled.set(true);
        defaults.remove("SettingsTabSelection");
    }

    void initialFrameFollowsTheVisibleArea() {
        QCOMPARE(MainWindow::initialFrame(QRect(0, 0, 1512, 1000)), QRect(100, 50, 600, 800));
        QCOMPARE(MainWindow::initialFrame(QRect(30, 25, 1280, 775)), QRect(130, 75, 600, 620));
        QCOMPARE(MainWindow::initialFrame(QRect()), QRect(100, 50, 600, 0));
    }

    void windowOpensOnTheScreenAt800Of1000() {
        // The test's screen (see main) has an available height of 1000.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().height(), 1000);
        auto window = makeWindow();
        window->show();
        QCOMPARE(window->windowTitle(), QString("Velora"));
        // The frame's corner is placed; the content keeps its 600 × 800.
        QCOMPARE(window->frameGeometry().topLeft(), QPoint(100, 50));
        QCOMPARE(window->geometry().size(), QSize(600, 800));
        QCOMPARE(window->mainView()->width(), 600);
    }

    void closingHidesWithoutDestroying() {
        auto window = makeWindow();
        QPointer<MainWindow> alive(window.get());
        window->show();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive);
        QVERIFY(!window->isVisible());
        window->show();
        QVERIFY(window->isVisible());
    }

    void switchAndEngineFlagFollowEachOther() {
        auto window = makeWindow();
        auto* toggle = window->mainView()->activateSwitch();
        QVERIFY(toggle->isChecked());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(engineEnabled.value(), false);
        engineEnabled.set(true);  // as Shift+Escape does from the engine
        QVERIFY(toggle->isChecked());
        engineEnabled.set(false);
        QVERIFY(!toggle->isChecked());
    }

    void firstStartShowsTheSlidersTab() {
        auto window = makeWindow();
        QCOMPARE(shownTab(*window), QString("tab:Sliders"));
        QCOMPARE(highlighted(*window), (std::vector<bool>{true, false, false}));
    }

    void storedSelectionOutsideTheTabsShowsNothingUntilChosen_data() {
        QTest::addColumn<int>("stored");
        QTest::newRow("3") << 3;
        QTest::newRow("-1") << -1;
    }
    void storedSelectionOutsideTheTabsShowsNothingUntilChosen() {
        QFETCH(int, stored);
        defaults.set("SettingsTabSelection", PropertyValue(std::int64_t{stored}));
        auto window = makeWindow();
        QCOMPARE(shownTab(*window), QString());
        QCOMPARE(highlighted(*window), (std::vector<bool>{false, false, false}));
        // The switcher stays whole: the area is tall enough for it.
        window->show();
        auto* area = window->mainView()->tabArea();
        QTRY_VERIFY(area->isVisible());
        QVERIFY(area->switcher()->geometry().bottom() < area->height());
        QVERIFY(area->switcher()->geometry().top() >= 0);

        auto* presets = window->findChild<SegmentedButton*>("segment:Presets");
        QVERIFY(presets);
        QTest::mouseClick(presets, Qt::LeftButton);
        QCOMPARE(shownTab(*window), QString("tab:Presets"));
        QCOMPARE(highlighted(*window), (std::vector<bool>{false, false, true}));
        QCOMPARE(defaults.integer("SettingsTabSelection"), std::optional<std::int64_t>(2));
    }

    void chosenTabIsRememberedAcrossLaunches() {
        {
            auto window = makeWindow();
            QTest::mouseClick(window->findChild<SegmentedButton*>("segment:Shortcuts"),
                              Qt::LeftButton);
            QCOMPARE(shownTab(*window), QString("tab:Shortcuts"));
        }
        QVERIFY(defaults.synchronizeCount() > 0);
        auto relaunched = makeWindow();
        QCOMPARE(shownTab(*relaunched), QString("tab:Shortcuts"));
    }

    void choosingTheShownTabAgainKeepsItsContent() {
        auto window = makeWindow();
        QPointer<QWidget> before = window->mainView()->tabArea()->currentTab();
        QTest::mouseClick(window->findChild<SegmentedButton*>("segment:Sliders"), Qt::LeftButton);
        QCOMPARE(window->mainView()->tabArea()->currentTab(), before.data());
    }

    void theWindowKeepsItsWidthAndIsNeverMaximized() {
        auto window = makeWindow();
        window->show();
        QCOMPARE(window->minimumWidth(), 600);
        QCOMPARE(window->maximumWidth(), 600);
        window->resize(900, 700);
        QCOMPARE(window->width(), 600);
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        window->showMaximized();
        QTRY_VERIFY(!window->isMaximized());
        window->showFullScreen();
        QTRY_VERIFY(!window->isFullScreen());
    }

    void switcherStands14AboveTheTabContent() {
        auto window = makeWindow();
        window->show();
        auto* area = window->mainView()->tabArea();
        QTRY_VERIFY(area->currentTab()->isVisible());
        const int contentTop = area->currentTab()->geometry().top();
        QCOMPARE(area->switcher()->geometry().top(), contentTop - 14);
    }
};

}  // namespace velora

int main(int argc, char** argv) {
    // An offscreen screen whose available height is 1000.
    QTemporaryDir dir;
    const QString config = dir.filePath("screens.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1512, "height": 1000,
                   "logicalDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    QApplication app(argc, argv);
    velora::MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "main_window_test.moc"
