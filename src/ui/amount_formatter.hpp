#pragma once

// Thread-safety: a value; use from one thread at a time.

#include <QLocale>
#include <QString>
#include <optional>

namespace velora {

// Decimal numbers in the user's locale, as the amount fields and the factor menus show them:
// the locale's decimal and grouping separators, at most two fraction digits, no trailing
// zeros. Parsing is strict: an optional sign, digits with grouping separators between them,
// and at most one decimal separator; anything else is not a number.
class AmountFormatter final {
  public:
    explicit AmountFormatter(QLocale locale = QLocale());

    [[nodiscard]] QString format(double value) const;
    // Empty for an empty value.
    [[nodiscard]] QString format(std::optional<double> value) const;
    [[nodiscard]] std::optional<double> parse(const QString& text) const;

    [[nodiscard]] QString decimalSeparator() const { return decimal_; }
    [[nodiscard]] const QLocale& locale() const { return locale_; }

  private:
    QLocale locale_;
    QString decimal_;
    QString group_;
};

}  // namespace velora
