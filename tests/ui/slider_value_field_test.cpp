// The amount field's text rules, in a full-stop and in a comma locale.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "ui/amount_formatter.hpp"
#include "ui/clear_button.hpp"
#include "ui/slider_value_field.hpp"

namespace velora {
namespace {

// A stored amount with a record of every write, standing in for a slider's stored value.
struct StoredAmount {
    Observable<std::optional<double>> value{std::nullopt};
    Binding<std::optional<double>> binding() { return Binding<std::optional<double>>::of(value); }
};

// Replaces the text as typing does, one keystroke at a time.
void type(QLineEdit* field, const QString& keys) {
    for (const QChar key : keys) QTest::keyClicks(field, QString(key));
}

}  // namespace

class SliderValueFieldTest final : public QObject {
    Q_OBJECT

    static void addLocales() {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("sep");  // the decimal separator
        QTest::newRow("full stop") << "en_US"
                                   << ".";
        QTest::newRow("comma") << "de_DE"
                               << ",";
    }

  private slots:
    void typedTextBecomesTheStoredAmount_data() {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<std::optional<double>>("stored");
        const std::optional<double> none;
        QTest::newRow("en: leading separator") << "en_US"
                                               << ".5"
                                               << "0.5" << std::optional(0.5);
        QTest::newRow("de: leading separator") << "de_DE"
                                               << ",5"
                                               << "0,5" << std::optional(0.5);
        QTest::newRow("en: letter refused") << "en_US"
                                            << "10a"
                                            << "10" << std::optional(10.0);
        QTest::newRow("de: letter refused") << "de_DE"
                                            << "10a"
                                            << "10" << std::optional(10.0);
        QTest::newRow("en: trailing zero kept") << "en_US"
                                                << "1.50"
                                                << "1.50" << std::optional(1.5);
        QTest::newRow("de: trailing zero kept") << "de_DE"
                                                << "1,50"
                                                << "1,50" << std::optional(1.5);
        QTest::newRow("de: full stop refused") << "de_DE"
                                               << "1.5"
                                               << "15" << std::optional(15.0);
        // "1," is no number yet, so a grouping separator cannot be typed.
        QTest::newRow("en: grouping refused") << "en_US"
                                              << "1,000"
                                              << "1000" << std::optional(1000.0);
        QTest::newRow("zero") << "en_US"
                              << "0"
                              << "0" << std::optional(0.0);
        QTest::newRow("blank") << "en_US"
                               << " "
                               << " " << none;
        QTest::newRow("exponent refused") << "en_US"
                                          << "1e5"
                                          << "15" << std::optional(15.0);
    }
    void typedTextBecomesTheStoredAmount() {
        QFETCH(QString, localeName);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(std::optional<double>, stored);
        StoredAmount amount;
        SliderValueField field(0.1, amount.binding(), QLocale(localeName));
        type(field.textField(), typed);
        QCOMPARE(field.textField()->text(), shown);
        QCOMPARE(amount.value.value(), stored);
    }

    void negativeAmountsAreTakenAsTyped() {
        StoredAmount amount;
        SliderValueField field(10, amount.binding(), QLocale("en_US"));
        type(field.textField(), "5");
        field.textField()->setCursorPosition(0);
        QTest::keyClicks(field.textField(), "-");
        QCOMPARE(field.textField()->text(), QString("-5"));
        QCOMPARE(amount.value.value(), std::optional(-5.0));
    }

    void deletingAllTextStoresNoAmountAndShowsTheDefaultStep_data() { addLocales(); }
    void deletingAllTextStoresNoAmountAndShowsTheDefaultStep() {
        QFETCH(QString, localeName);
        QFETCH(QString, sep);
        StoredAmount amount;
        amount.value.set(12);
        SliderValueField field(0.1, amount.binding(), QLocale(localeName));
        QCOMPARE(field.textField()->text(), QString("12"));
        QTest::keyClick(field.textField(), Qt::Key_Backspace);
        QCOMPARE(amount.value.value(), std::optional(1.0));
        QTest::keyClick(field.textField(), Qt::Key_Backspace);
        QCOMPARE(amount.value.value(), std::nullopt);
        QCOMPARE(field.textField()->text(), QString());
        QCOMPARE(field.placeholderString(), "0" + sep + "1");
    }

    void clearButtonShowsOnlyWithAnAmountAndClearsIt() {
        StoredAmount amount;
        SliderValueField field(10, amount.binding(), QLocale("en_US"));
        field.show();
        QVERIFY(!field.clearButton()->isVisible());
        type(field.textField(), "3");
        QVERIFY(field.clearButton()->isVisible());
        QTest::mouseClick(field.clearButton(), Qt::LeftButton);
        QCOMPARE(amount.value.value(), std::nullopt);
        QCOMPARE(field.textField()->text(), QString());
        QVERIFY(!field.clearButton()->isVisible());
    }

    void escapeRestoresTheAmountHeldWhenFocusWasGained_data() { addLocales(); }
    void escapeRestoresTheAmountHeldWhenFocusWasGained() {
        QFETCH(QString, localeName);
        StoredAmount amount;
        amount.value.set(10);
        QWidget window;
        auto* field = new SliderValueField(10, amount.binding(), QLocale(localeName), &window);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->textField()->setFocus();
        QTRY_VERIFY(field->isTextFieldFocused());

        field->textField()->selectAll();
        type(field->textField(), "15");
        QCOMPARE(amount.value.value(), std::optional(15.0));
        QTest::keyClick(field->textField(), Qt::Key_Escape);
        QCOMPARE(field->textField()->text(), QString("10"));
        QCOMPARE(amount.value.value(), std::optional(10.0));
    }

    void returnEndsEditingOnTheNextTurn() {
        StoredAmount amount;
        QWidget window;
        auto* field = new SliderValueField(10, amount.binding(), QLocale("en_US"), &window);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->textField()->setFocus();
        QTRY_VERIFY(field->isTextFieldFocused());
        type(field->textField(), "7");
        QTest::keyClick(field->textField(), Qt::Key_Return);
        QVERIFY(field->isTextFieldFocused());  // not yet: after the current event
        QTRY_VERIFY(!field->isTextFieldFocused());
        QCOMPARE(amount.value.value(), std::optional(7.0));
    }

    void anAmountChangedElsewhereIsShown_data() {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<double>("external");
        QTest::addColumn<QString>("shown");
        QTest::newRow("en: two fraction digits") << "en_US" << 0.125 << "0.13";
        QTest::newRow("de: two fraction digits") << "de_DE" << 0.125 << "0,13";
        QTest::newRow("en: whole number") << "en_US" << 25.0 << "25";
        QTest::newRow("de: grouping") << "de_DE" << 1234.5 << "1.234,5";
    }
    void anAmountChangedElsewhereIsShown() {
        QFETCH(QString, localeName);
        QFETCH(double, external);
        QFETCH(QString, shown);
        StoredAmount amount;
        SliderValueField field(10, amount.binding(), QLocale(localeName));
        amount.value.set(external);
        QCOMPARE(field.textField()->text(), shown);
        // Showing the amount does not rewrite it.
        QCOMPARE(amount.value.value(), std::optional(external));
        amount.value.set(std::nullopt);
        QCOMPARE(field.textField()->text(), QString());
    }

    void formatterParsesOnlyNumbersOfItsLocale_data() {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("parsed");
        const std::optional<double> none;
        QTest::newRow("en plain") << "en_US"
                                  << "2.25" << std::optional(2.25);
        QTest::newRow("en trailing separator") << "en_US"
                                               << "2." << std::optional(2.0);
        QTest::newRow("en grouped") << "en_US"
                                    << "12,345.5" << std::optional(12345.5);
        QTest::newRow("en lone separator") << "en_US"
                                           << "." << none;
        QTest::newRow("en two separators") << "en_US"
                                           << "1.2.3" << none;
        QTest::newRow("en lone sign") << "en_US"
                                      << "-" << none;
        QTest::newRow("en group at start") << "en_US"
                                           << ",5" << none;
        QTest::newRow("de plain") << "de_DE"
                                  << "2,25" << std::optional(2.25);
        QTest::newRow("de grouped") << "de_DE"
                                    << "12.345,5" << std::optional(12345.5);
        QTest::newRow("empty") << "en_US"
                               << "" << none;
    }
    void formatterParsesOnlyNumbersOfItsLocale() {
        QFETCH(QString, localeName);
        QFETCH(QString, text);
        QFETCH(std::optional<double>, parsed);
        QCOMPARE(AmountFormatter(QLocale(localeName)).parse(text), parsed);
    }
};

}  // namespace velora

QTEST_MAIN(velora::SliderValueFieldTest)
#include "slider_value_field_test.moc"
