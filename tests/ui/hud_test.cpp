// The heads-up display: its panels, their place and look, and their one-second life.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "ui/heads_up_display.hpp"
#include "ui/hud_view.hpp"
#include "ui/hud_window.hpp"

namespace velora {
namespace {

struct ScheduledClose {
    std::chrono::milliseconds delay;
    std::function<void()> work;
};

}  // namespace

class HudTest final : public QObject {
    Q_OBJECT

    std::vector<ScheduledClose> scheduled;
    HeadsUpDisplay manualDisplay() {
        return HeadsUpDisplay([this](std::chrono::milliseconds delay, std::function<void()> work) {
            scheduled.push_back({delay, std::move(work)});
        });
    }

  private slots:
    void init() { scheduled.clear(); }

    void panelSaysTheStateUnderTheProductName_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("state");
        QTest::newRow("on") << true << "Activated";
        QTest::newRow("off") << false << "Deactivated";
    }
    void panelSaysTheStateUnderTheProductName() {
        QFETCH(bool, enabled);
        QFETCH(QString, state);
        auto display = manualDisplay();
        auto panel = display.announceEnabledState(enabled);
        QVERIFY(panel);
        auto* title = panel->findChild<QLabel*>("hudTitle");
        auto* stateLabel = panel->findChild<QLabel*>("hudState");
        QVERIFY(title && stateLabel);
        QCOMPARE(title->text(), QString("Velora"));
        QCOMPARE(stateLabel->text(), state);
        QCOMPARE(title->font().pixelSize(), 18);
        QVERIFY(!title->font().bold());
        QVERIFY(stateLabel->font().bold());
        // The state line stands below the title.
        QVERIFY(stateLabel->mapTo(panel, QPoint()).y() > title->mapTo(panel, QPoint()).y());
        panel->close();
    }

    void panelFloatsCentredWithoutFocusOrMouse() {
        auto* focusHolder = new QWidget;
        focusHolder->show();
        QApplication::setActiveWindow(focusHolder);
        auto display = manualDisplay();
        auto panel = display.announceEnabledState(true);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->size(), QSize(200, 100));

        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(panel->x(), area.x() + (area.width() - 200) / 2);
        QCOMPARE(panel->y(), area.y() + (area.height() - 100) / 2);

        const auto flags = panel->windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(flags.testFlag(Qt::WindowTransparentForInput));
        QVERIFY(panel->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(panel->testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(QApplication::activeWindow(), focusHolder);
        panel->close();
        delete focusHolder;
    }

    void panelIsADarkPlateWithRoundEnds() {
        auto display = manualDisplay();
        auto panel = display.announceEnabledState(true);
        const QImage image = panel->grab().toImage();
        QCOMPARE(image.size(), QSize(200, 100));
        // The corners are outside the round ends; the plate is grey 0.2 (51 of 255).
        QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
        QCOMPARE(qAlpha(image.pixel(198, 98)), 0);
        const QRgb plate = image.pixel(60, 10);
        QCOMPARE(qAlpha(plate), 255);
        QCOMPARE(qRed(plate), 51);
        QCOMPARE(qGreen(plate), 51);
        QCOMPARE(qBlue(plate), 51);
        panel->close();
    }

    void twoTogglesShowTwoPanelsEachClosingAfterASecond() {
        auto display = manualDisplay();
        auto first = display.announceEnabledState(false);
        auto second = display.announceEnabledState(true);
        QVERIFY(first && second && first != second);
        QVERIFY(first->isVisible() && second->isVisible());
        QCOMPARE(scheduled.size(), std::size_t{2});
        QCOMPARE(scheduled[0].delay, std::chrono::milliseconds(1000));
        QCOMPARE(scheduled[1].delay, std::chrono::milliseconds(1000));

        scheduled[0].work();
        QTRY_VERIFY(first.isNull());  // closed and freed; nothing else kept it
        QVERIFY(second && second->isVisible());
        scheduled[1].work();
        QTRY_VERIFY(second.isNull());
    }

    void aChangeShowsTitleOverValueOrReason() {
        auto display = manualDisplay();
        auto panel = display.showChange({"Exposure", "+0.35", false});
        auto* title = panel->findChild<QLabel*>("hudChangeTitle");
        auto* detail = panel->findChild<QLabel*>("hudChangeDetail");
        QVERIFY(title && detail);
        QCOMPARE(title->text(), QString("Exposure"));
        QCOMPARE(detail->text(), QString("+0.35"));
        QVERIFY(detail->font().bold());
        display.showChange({"Auto Tone", "not found: is the Develop module open?", true});
        QCOMPARE(detail->text(), QString("not found: is the Develop module open?"));
        QVERIFY(detail->wordWrap() && !detail->font().bold());
        display.showChange({"Undo", "", false});  // a command: its title alone
        QVERIFY(detail->isHidden());
        panel->close();
    }

    void aHeldKeyUpdatesOnePanelThatClosesASecondAfterTheLastRepeat() {
        auto display = manualDisplay();
        auto first = display.showChange({"Exposure", "+0.10", false});
        auto second = display.showChange({"Exposure", "+0.20", false});
        auto third = display.showChange({"Exposure", "+0.30", false});
        QVERIFY(first && first == second && second == third);
        QCOMPARE(first->findChild<QLabel*>("hudChangeDetail")->text(), QString("+0.30"));
        const auto windows = QApplication::topLevelWidgets();
        QCOMPARE(
            std::count_if(windows.begin(), windows.end(),
                          [](QWidget* w) { return w->objectName() == "hud" && w->isVisible(); }),
            1);
        QCOMPARE(scheduled.size(), std::size_t{3});
        scheduled[0].work();  // superseded by the later repeats
        scheduled[1].work();
        QVERIFY(first && first->isVisible());
        scheduled[2].work();
        QTRY_VERIFY(first.isNull());
        // The next change makes a new panel.
        auto next = display.showChange({"Contrast", "+5", false});
        QVERIFY(next && next->isVisible());
        next->close();
    }

    void aChangePanelIsTheSameFloatingPlate() {
        auto display = manualDisplay();
        auto panel = display.showChange({"A very long menu command title that cannot fit",
                                         "Lightroom is not responding", true});
        QCOMPARE(panel->size(), QSize(200, 100));
        QVERIFY(panel->windowFlags().testFlag(Qt::WindowTransparentForInput));
        auto* title = panel->findChild<QLabel*>("hudChangeTitle");
        QVERIFY(title->text().endsWith(QChar(0x2026)));  // elided, not clipped
        panel->close();
    }

    void theDefaultTimerClosesThePanel() {
        HeadsUpDisplay display;
        auto panel = display.announceEnabledState(true);
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(panel.isNull(), 10000);
    }
};

}  // namespace velora

QTEST_MAIN(velora::HudTest)
#include "hud_test.moc"
