// The Shortcuts tab: its boxes, rows and the records they edit.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <set>

#include "settings_fixture.hpp"
#include "ui/box_frame.hpp"
#include "ui/shortcut_actionable_configuration_view.hpp"
#include "ui/shortcut_field.hpp"
#include "ui/shortcuts_view.hpp"

namespace velora {

class ShortcutsViewTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::SettingsWorld> world;
    std::unique_ptr<ShortcutsView> view;

    static QStringList rowNames(const QWidget& box) {
        QStringList names;
        for (auto* row : box.findChildren<ShortcutActionableConfigurationView*>())
            names << row->objectName().mid(4);  // without "row:"
        return names;
    }

  private slots:
    void init() {
        world = std::make_unique<testing::SettingsWorld>();
        view = std::make_unique<ShortcutsView>(world->environment);
    }
    void cleanup() {
        view.reset();
        world.reset();
    }

    void sixBoxesInOrderWith165Rows() {
        const auto boxes = view->findChildren<BoxFrame*>(Qt::FindDirectChildrenOnly);
        QStringList titles;
        std::vector<qsizetype> counts;
        for (auto* box : boxes) {
            titles << box->objectName().mid(4);
            counts.push_back(box->findChildren<ShortcutActionableConfigurationView*>().size());
        }
        QCOMPARE(titles, (QStringList{"Edit", "Remove", "Mask", "Navigate", "Organize", "Manage"}));
        QCOMPARE(counts, (std::vector<qsizetype>{52, 8, 51, 20, 21, 13}));
        // Each header stands over its box's recorders.
        auto* header = boxes.front()->findChild<QWidget*>("header");
        QVERIFY(header);
        QStringList texts;
        for (auto* label : header->findChildren<QLabel*>()) texts << label->text();
        QCOMPARE(texts, (QStringList{"Edit", "Shortcut"}));
    }

    void everyMenuCommandButtonAndKeyOnceButNotTheActionsOwn() {
        std::multiset<QString> all;
        for (auto* row : view->findChildren<ShortcutActionableConfigurationView*>())
            all.insert(row->objectName().mid(4));
        QCOMPARE(all.size(), std::size_t{165});
        for (const auto item : allCases<LRMenuItem>())
            QCOMPARE(all.count("LRMenuItem." + QString::fromUtf8(rawValue(item))), std::size_t{1});
        for (const auto button : allCases<LRButton>())
            QCOMPARE(all.count("LRButton." + QString::fromUtf8(rawValue(button))), std::size_t{1});
        QCOMPARE(all.count("LRKey.return"), std::size_t{1});
        QCOMPARE(all.count("LRCheckbox.Constrain Crop"), std::size_t{0});
        QCOMPARE(all.count("LRPluginBasicCommand.aiDenoise"), std::size_t{0});
    }

    void removeHoldsOneMenuCommandThenPluginCommands() {
        auto* remove = view->findChild<BoxFrame*>("box:Remove");
        const QStringList names = rowNames(*remove);
        QCOMPARE(names.front(), QString("LRMenuItem.selectSpotRemovalTool"));
        for (qsizetype i = 1; i < names.size(); ++i)
            QVERIFY2(names[i].startsWith("LRPluginBasicCommand."), qPrintable(names[i]));
        // The menu command AI Denoise stands in Edit, after the aspect ratios.
        const QStringList edit = rowNames(*view->findChild<BoxFrame*>("box:Edit"));
        QCOMPARE(edit.indexOf("LRMenuItem.aiDenoise"), 8);
    }

    void rowsShowTitlesAndStoreWhatIsRecorded() {
        auto* row = view->findChild<ShortcutActionableConfigurationView*>("row:LRMenuItem.undo");
        QVERIFY(row);
        QCOMPARE(row->findChild<QLabel*>("rowTitle")->text(), QString("Undo"));
        QCOMPARE(row->field()->labelText(), QString("Type"));

        row->field()->startRecording();
        QVERIFY(row->field()->handleRecordingEvent(
            {RecordingEvent::Kind::keyDown, 6, ModifierFlag::command}));
        QCOMPARE(world->store.registrar(LRMenuItem::undo).value().shortcut,
                 std::optional(Shortcut(6, ModifierFlag::command)));
        QCOMPARE(row->field()->labelText(), QString("⌘Z"));
        world->queue.drain();
        QVERIFY(world->defaults.data("Menu Item - undo").has_value());
    }

    void aShortcutBoundAnywhereCannotBeGivenAgain_data() {
        QTest::addColumn<QString>("boundTo");
        QTest::newRow("a slider's increment") << "slider";
        QTest::newRow("a preset slot without a preset") << "preset";
        QTest::newRow("a command of another category") << "menu";
    }
    void aShortcutBoundAnywhereCannotBeGivenAgain() {
        QFETCH(QString, boundTo);
        const Shortcut taken(6, ModifierFlag::command | ModifierFlag::shift);
        if (boundTo == "slider")
            world->store.registrar(LRSlider::exposure)
                .setValue({std::nullopt, std::nullopt, taken});
        if (boundTo == "preset")
            world->store.registrar(LRDevelopPreset::preset7).setValue({std::nullopt, taken});
        if (boundTo == "menu") world->store.registrar(LRMenuItem::zoomIn).setValue({taken});

        auto* row = view->findChild<ShortcutActionableConfigurationView*>("row:LRMenuItem.undo");
        row->field()->startRecording();
        QVERIFY(row->field()->handleRecordingEvent(
            {RecordingEvent::Kind::keyDown, taken.keyCode, taken.modifierFlags}));
        QCOMPARE(world->beeps, 1);
        QVERIFY(row->field()->isRecording());
        QCOMPARE(world->store.registrar(LRMenuItem::undo).value().shortcut, std::nullopt);
    }

    void storedShortcutsShowInTheirRows() {
        world->store.registrar(LRCheckbox::invertSelectedMask).setValue({Shortcut(34, 0)});
        auto* row = view->findChild<ShortcutActionableConfigurationView*>(
            "row:LRCheckbox.Invert Selected Mask");
        QVERIFY(row);
        QCOMPARE(row->field()->labelText(), QString("I"));
    }
};

}  // namespace velora

QTEST_MAIN(velora::ShortcutsViewTest)
#include "shortcuts_view_test.moc"
